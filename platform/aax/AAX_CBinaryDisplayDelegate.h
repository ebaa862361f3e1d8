/*
 * A display delegate for two-state host parameters that shows and parses one fixed text per state.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/aax/AAX_IDisplayDelegate.h"

// One text for false and one for true ("bypass" and "on"). No limit is applied to a text.
template <typename T> class AAX_CBinaryDisplayDelegate final : public AAX_IDisplayDelegate<T> {
public:
  // Null texts become empty strings, which then match an empty input in StringToValue.
  AAX_CBinaryDisplayDelegate(const char* falseText, const char* trueText)
      : mFalseText(falseText ? falseText : ""), mTrueText(trueText ? trueText : "") {}

  std::unique_ptr<AAX_IDisplayDelegate<T>> Clone() const override {
    return std::make_unique<AAX_CBinaryDisplayDelegate>(*this);
  }

  bool ValueToString(T value, AAX_CString* text) const override {
    text->Set(value ? mTrueText.c_str() : mFalseText.c_str());
    return true;
  }

  // maxLength is ignored, and the whole text is given even when it is longer.
  bool ValueToString(T value, int32_t /*maxLength*/, AAX_CString* text) const override {
    return ValueToString(value, text);
  }

  // The match is exact and case-sensitive: the true text gives true and the false text gives
  // false. Any other text writes false and returns false.
  bool StringToValue(const AAX_CString& text, T* value) const override {
    *value = text.Str() == mTrueText;
    return *value || text.Str() == mFalseText;
  }

private:
  std::string mFalseText;
  std::string mTrueText;
};
