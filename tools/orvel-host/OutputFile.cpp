/*
 * Path checks for output files. One refuses an output that is the same file as any named input.
 * The other resolves a symbolic link target and rejects folders and special files.
 */
#include "tools/orvel-host/OutputFile.h"

#include <filesystem>
#include <system_error>

#include "tools/orvel-host/FilePath.h"
#include "tools/orvel-host/HostError.h"

namespace orvel::host {

void RefuseOutputAmongInputs(const std::string& output,
                             const std::vector<std::pair<std::string, std::string>>& inputs) {
  for (const auto& [role, path] : inputs) {
    std::error_code error;
    // Empty input paths are skipped. The error_code overload of equivalent gives false when either
    // file is missing, so a new output is not refused.
    if (!path.empty() && std::filesystem::equivalent(SystemPath(output), SystemPath(path), error))
      throw UsageError("the output " + output + " is " + role + "; name another output");
  }
}

std::string WritableTarget(const std::string& target, const std::string& shown) {
  std::error_code error;
  std::string resolved = target;
  // weakly_canonical resolves the link even when its destination does not exist yet.
  if (std::filesystem::is_symlink(SystemPath(target), error)) {
    const std::filesystem::path followed = std::filesystem::weakly_canonical(SystemPath(target), error);
    if (error)
      throw HostError("cannot write " + shown + ": " + error.message());
    resolved = Utf8Path(followed);
  }
  // A missing target gets a not-found status, which passes both checks below, so a new file is
  // accepted.
  const std::filesystem::file_status status = std::filesystem::status(SystemPath(resolved), error);
  if (std::filesystem::is_directory(status))
    throw HostError("cannot write " + shown + ": it is a folder");
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    throw HostError("cannot write " + shown + ": it is not a regular file (a FIFO, a device or a socket)");
  return resolved;
}

} // namespace orvel::host
