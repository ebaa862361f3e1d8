#pragma once

#include <cstdint>

namespace orvel::host {

// The name of a component property by its number: the setup record's field that the plug-in's
// description declares it from ("mMainInputStemFormat" for 51); null for a number without one.
const char* PropertyName(int32_t number);

} // namespace orvel::host
