#pragma once

#include "dsp/SignalPath.h"

// The parameter mapping: one parameter's current value into the signal path's settings.
// index: a ParamIndex; other indexes change nothing. A selector's value is truncated toward zero to
// its position; a value that selects no position changes nothing.
void ApplyParameterValue(SignalPath& path, int index, double value);
