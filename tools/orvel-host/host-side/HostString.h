#pragma once

#include <string>
#include <utility>

#include "platform/aax/AAX_IString.h"

namespace orvel::host {

// The host's text for calls that fill or read an AAX_IString.
class HostString final : public AAX_IString {
public:
  HostString() = default;
  explicit HostString(std::string text) : mText(std::move(text)) {}
  const char* Get() const override { return mText.c_str(); }
  void Set(const char* text) override { mText = text ? text : ""; }
  const std::string& Text() const { return mText; }

private:
  std::string mText;
};

} // namespace orvel::host
