#pragma once

#include "platform/aax/AAX.h"

// Holds the result of a host call and accepts success only: any other code is traced to the host
// and raised as AAX::Exception::ResultError, so a run of declarations stops at the first failure.
class AAX_CheckedResult {
public:
  AAX_CheckedResult() = default;
  AAX_CheckedResult(AAX_Result result) { Check(result); }
  AAX_CheckedResult& operator=(AAX_Result result) {
    Check(result);
    return *this;
  }
  operator AAX_Result() const { return mResult; }

private:
  void Check(AAX_Result result);

  AAX_Result mResult = AAX_SUCCESS;
};
