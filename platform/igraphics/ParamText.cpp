/*
 * Reads user text as a parameter value. It trims the blanks, matches display texts
 * case-insensitively, and otherwise reads a leading number with strtod.
 */
#include "platform/igraphics/ParamText.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/iplug/IParam.h"

namespace iplug::igraphics {

namespace {

std::string Trimmed(const char* text) {
  std::string s(text);
  // The argument is cast to unsigned char because std::isspace is undefined for negative char
  // values.
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!s.empty() && blank(static_cast<unsigned char>(s.back())))
    s.pop_back();
  std::size_t start = 0;
  while (start < s.size() && blank(static_cast<unsigned char>(s[start])))
    ++start;
  return s.substr(start);
}

bool EqualIgnoringCase(const std::string& a, const char* b) {
  const std::string other(b);
  if (a.size() != other.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(other[i])))
      return false;
  return true;
}

} // namespace

std::optional<double> ParseParamText(const IParam& param, const char* text) {
  if (!text)
    return std::nullopt;
  const std::string trimmed = Trimmed(text);
  for (int i = 0; i < param.NDisplayTexts(); ++i) {
    double value = 0.0;
    const char* displayText = param.GetDisplayTextAtIdx(i, &value);
    // Empty display texts are skipped, because trimmed blank input would otherwise match them.
    if (displayText && displayText[0] != '\0' && EqualIgnoringCase(trimmed, displayText))
      return value;
  }
  char* end = nullptr;
  // strtod reads the longest number at the start: "-6 dB" gives -6, while "dB" leaves end at the
  // start and yields nothing.
  const double number = std::strtod(trimmed.c_str(), &end);
  // strtod accepts "inf" and "nan"; isfinite rejects them.
  if (end == trimmed.c_str() || !std::isfinite(number))
    return std::nullopt;
  return number;
}

} // namespace iplug::igraphics
