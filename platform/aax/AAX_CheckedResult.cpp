/*
 * Stores a success code; any other code is traced at critical priority with its name and thrown as
 * a ResultError carrying that name.
 */
#include "platform/aax/AAX_CheckedResult.h"

#include <string>

#include "platform/aax/AAX_Exception.h"
#include "platform/aax/AAX_HostServices.h"
#include "platform/aax/AAX_ResultNames.h"

void AAX_CheckedResult::Check(AAX_Result result) {
  if (result == AAX_SUCCESS) {
    // mResult changes only here, so it never holds a failure.
    mResult = result;
    return;
  }
  std::string text = AAX_ResultText(result);
  AAX_CHostServices::Trace(kAAX_Trace_Priority_Critical, "AAX_CheckedResult - throwing %s", text.c_str());
  throw AAX::Exception::ResultError(result, std::move(text));
}
