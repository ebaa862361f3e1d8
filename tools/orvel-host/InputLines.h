#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace orvel::host {

// The lines of a byte stream as its bytes arrive, each without its line end ("\n" or "\r\n"). A
// line longer than kLongestLine is dropped whole, with one notice, so memory stays the same
// whatever comes (a stream without line ends, such as /dev/zero, among it). Main thread.
class InputLines {
public:
  static constexpr size_t kLongestLine = 64 * 1024;

  // line runs for each complete line, tooLong once for each line dropped.
  void Add(std::string_view bytes, const std::function<void(const std::string&)>& line,
           const std::function<void()>& tooLong);

private:
  std::string mPending;
  bool mDropping = false; // the rest of a line already too long
};

} // namespace orvel::host
