/*
 * Formats numbers with snprintf after measuring their length, and reads them with from_chars after
 * trimming blanks and an optional plus sign.
 */
#include "platform/aax/AAX_NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

std::string AAX_FixedPointText(double value, int32_t decimals) {
  // The null-buffer call only counts characters: 2.5 with 3 decimals gives 5, for "2.500". A
  // failure gives a negative count and an empty text.
  const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
  if (length <= 0)
    return {};
  std::string text(static_cast<std::size_t>(length), '\0');
  // size() + 1 lets snprintf put its terminator in the string's closing null, so no printed
  // character is cut.
  std::snprintf(text.data(), text.size() + 1, "%.*f", decimals, value);
  return text;
}

bool AAX_ReadDecimalNumber(std::string_view text, double* value) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos)
    return false;
  // Keeps the text from its first to its last non-blank character, so " +2.5 " becomes "+2.5".
  text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
  // from_chars takes no plus sign; "+-1" must still fail.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-')
    text.remove_prefix(1);

  double parsed = 0.0;
  const char* const end = text.data() + text.size();
  const std::from_chars_result result = std::from_chars(text.data(), end, parsed);
  // ptr must reach end, so "2.5x" fails. from_chars accepts "inf" and "nan", which isfinite
  // refuses, and an overflowing number sets ec.
  if (result.ec != std::errc() || result.ptr != end || !std::isfinite(parsed))
    return false;
  *value = parsed;
  return true;
}
