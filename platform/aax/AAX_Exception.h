#pragma once

#include <string>
#include <utility>

#include "platform/aax/AAX.h"

namespace AAX::Exception {

// The SDK's exceptions: every one carries a text for the host's trace.
class Any {
public:
  explicit Any(std::string text) : mText(std::move(text)) {}
  virtual ~Any() = default;
  const std::string& What() const { return mText; }

private:
  std::string mText;
};

// A host call or a description answered with a failure code.
class ResultError : public Any {
public:
  ResultError(AAX_Result result, std::string text) : Any(std::move(text)), mResult(result) {}
  AAX_Result Result() const { return mResult; }

private:
  AAX_Result mResult;
};

} // namespace AAX::Exception
