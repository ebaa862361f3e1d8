#pragma once

#include <optional>

namespace iplug {
class IParam;
}

namespace iplug::igraphics {

// The value a user's text names for a parameter: the value of a display text that equals it
// (ignoring case and surrounding blanks), else the number the text starts with (a label after it,
// such as "dB", is ignored). Nothing for text that is neither, or for a number that is not finite.
// The value is not yet constrained.
std::optional<double> ParseParamText(const IParam& param, const char* text);

} // namespace iplug::igraphics
