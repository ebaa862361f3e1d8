#pragma once

#include <string>

#include "platform/aax/AAX_IString.h"

// The SDK's own text, usable wherever the host interface takes an AAX_IString.
class AAX_CString final : public AAX_IString {
public:
  AAX_CString() = default;
  explicit AAX_CString(const char* text) : mText(text ? text : "") {}
  const char* Get() const override { return mText.c_str(); }
  void Set(const char* text) override { mText = text ? text : ""; }
  const std::string& Str() const { return mText; }

private:
  std::string mText;
};
