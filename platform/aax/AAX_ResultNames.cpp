/*
 * Maps each listed result code to its name in one switch, and builds the trace text around that
 * name, with a fallback for codes the switch does not list.
 */
#include "platform/aax/AAX_ResultNames.h"

#include <cstdio>

const char* AAX_ResultName(AAX_Result result) {
  switch (result) {
  case AAX_SUCCESS:
    return "AAX_SUCCESS";
  case AAX_ERROR_INVALID_PARAMETER_ID:
    return "AAX_ERROR_INVALID_PARAMETER_ID";
  case AAX_ERROR_INVALID_STRING_CONVERSION:
    return "AAX_ERROR_INVALID_STRING_CONVERSION";
  case AAX_ERROR_NULL_OBJECT:
    return "AAX_ERROR_NULL_OBJECT";
  case AAX_ERROR_INVALID_CHUNK_INDEX:
    return "AAX_ERROR_INVALID_CHUNK_INDEX";
  case AAX_ERROR_INVALID_CHUNK_ID:
    return "AAX_ERROR_INVALID_CHUNK_ID";
  case AAX_ERROR_INVALID_ARGUMENT:
    return "AAX_ERROR_INVALID_ARGUMENT";
  case AAX_ERROR_UNIMPLEMENTED:
    return "AAX_ERROR_UNIMPLEMENTED";
  case AAX_ERROR_UNKNOWN_EXCEPTION:
    return "AAX_ERROR_UNKNOWN_EXCEPTION";
  }
  // Any code without a case ends here; AAX_ResultText puts its fallback name in place of this
  // null.
  return nullptr;
}

std::string AAX_ResultText(AAX_Result result) {
  const char* name = AAX_ResultName(result);
  char text[96];
  // The longest name with the longest negative int stays near 50 characters, well inside 96. For
  // example, 7 gives "AAX_RESULT_UNKNOWN (7)".
  std::snprintf(text, sizeof text, "%s (%d)", name ? name : "AAX_RESULT_UNKNOWN", static_cast<int>(result));
  return text;
}
