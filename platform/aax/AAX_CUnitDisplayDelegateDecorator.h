/*
 * Wraps its own clone of another display, appending the unit to whatever text the inner display
 * writes and removing a trailing unit from typed text before the inner display reads it. The inner
 * display's success flag is passed through, so text the inner display could not name still gets
 * the unit. Copying clones the inner display, so each decorator owns its own.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/aax/AAX_IDisplayDelegate.h"

// Another display's text followed directly by a unit ("dB"), which typed text may carry.
template <typename T> class AAX_CUnitDisplayDelegateDecorator final : public AAX_IDisplayDelegate<T> {
public:
  AAX_CUnitDisplayDelegateDecorator(const AAX_IDisplayDelegate<T>& inner, const char* unit)
      : mInner(inner.Clone()), mUnit(unit ? unit : "") {}
  AAX_CUnitDisplayDelegateDecorator(const AAX_CUnitDisplayDelegateDecorator& other)
      : mInner(other.mInner->Clone()), mUnit(other.mUnit) {}
  AAX_CUnitDisplayDelegateDecorator& operator=(const AAX_CUnitDisplayDelegateDecorator&) = delete;

  std::unique_ptr<AAX_IDisplayDelegate<T>> Clone() const override {
    return std::make_unique<AAX_CUnitDisplayDelegateDecorator>(*this);
  }

  bool ValueToString(T value, AAX_CString* text) const override {
    const bool named = mInner->ValueToString(value, text);
    text->Set((text->Str() + mUnit).c_str());
    return named;
  }

  // The unit follows only when all of it fits after the number.
  bool ValueToString(T value, int32_t maxLength, AAX_CString* text) const override {
    const bool named = mInner->ValueToString(value, maxLength, text);
    const std::size_t length = text->Str().size();
    const std::size_t limit = maxLength > 0 ? static_cast<std::size_t>(maxLength) : 0;
    // At limit 8, "-12.5" with unit " dB" fills it exactly and shows "-12.5 dB"; "-120.50" leaves
    // 1 place and shows no unit.
    if (length < limit && limit - length >= mUnit.size())
      text->Set((text->Str() + mUnit).c_str());
    return named;
  }

  bool StringToValue(const AAX_CString& text, T* value) const override {
    const std::string& typed = text.Str();
    // Only text longer than the unit is stripped, so something remains for the inner display: with
    // unit "dB", "3dB" becomes "3", while "dB" alone goes through unchanged.
    if (typed.size() > mUnit.size() && typed.ends_with(mUnit))
      return mInner->StringToValue(AAX_CString(typed.substr(0, typed.size() - mUnit.size()).c_str()), value);
    return mInner->StringToValue(text, value);
  }

private:
  std::unique_ptr<AAX_IDisplayDelegate<T>> mInner;
  std::string mUnit;
};
