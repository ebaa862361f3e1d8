#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Decimal text both ways for the number displays, independent of the process locale.

// The value in fixed-point notation with the given decimals, as "%.*f" prints it.
std::string AAX_FixedPointText(double value, int32_t decimals);

// Reads the whole text as one finite decimal number; blanks around it are allowed. Anything else
// (letters, "inf", "nan", hexadecimal, trailing characters, an out-of-range number) fails and
// leaves *value as it was.
bool AAX_ReadDecimalNumber(std::string_view text, double* value);
