#pragma once

#include <filesystem>
#include <string>

namespace orvel::host {

// Paths travel as UTF-8 texts; the file system takes them wide on Windows.
inline std::filesystem::path SystemPath(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8Path(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

} // namespace orvel::host
