#pragma once

#include <string>

#include "platform/aax/AAX.h"

// The SDK's name of a result code ("AAX_ERROR_NULL_OBJECT"), or null for a code it does not know.
const char* AAX_ResultName(AAX_Result result);
// Name and number for traces: "AAX_ERROR_NULL_OBJECT (-20004)"; "AAX_RESULT_UNKNOWN (-1)" for an unknown
// code.
std::string AAX_ResultText(AAX_Result result);
