/*
 * Splits incoming chunks at '\n' and carries an unfinished line in mPending across calls. Once a
 * line would pass kLongestLine, the rest of its bytes are skipped up to its newline, which resets
 * the state.
 */
#include "tools/orvel-host/InputLines.h"

namespace orvel::host {

void InputLines::Add(std::string_view bytes, const std::function<void(const std::string&)>& line,
                     const std::function<void()>& tooLong) {
  while (!bytes.empty()) {
    const size_t end = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, end);
    if (!mDropping) {
      // Checked before appending, so mPending never holds more than kLongestLine bytes.
      if (mPending.size() + piece.size() > kLongestLine) {
        mPending.clear();
        mDropping = true;
        tooLong();
      } else {
        mPending.append(piece);
      }
    }
    if (end == std::string_view::npos)
      return;
    if (!mDropping) {
      // Also covers a '\r' that came at the end of an earlier chunk: "ab\r" and then "\n" gives
      // "ab".
      if (!mPending.empty() && mPending.back() == '\r')
        mPending.pop_back();
      line(mPending);
    }
    mPending.clear();
    mDropping = false;
    bytes.remove_prefix(end + 1);
  }
}

} // namespace orvel::host
