/*
 * A host parameter whose value is an atomic T, converted through its own cloned taper and display.
 * Normalised values are limited by AAX_LimitNormalizedValue and turned into a real value by the
 * taper; text is produced and read by the display, going through the taper to or from normalised
 * values. With an automation delegate attached, SetNormalizedValue, Touch and Release only post
 * requests to it, and the stored value changes only when UpdateNormalizedValue is called.
 * SetAutomationDelegate registers the identifier with the delegate, and the destructor unregisters
 * it, so an attached delegate has to still exist when the parameter is destroyed.
 */
#pragma once

#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/aax/AAX_HostServices.h"
#include "platform/aax/AAX_IController.h"
#include "platform/aax/AAX_IDisplayDelegate.h"
#include "platform/aax/AAX_IParameter.h"
#include "platform/aax/AAX_ITaperDelegate.h"

// A host parameter holding a value of its own type (bool, int or double), with its own copies of
// a taper and a display.
template <typename T> class AAX_CParameter final : public AAX_IParameter {
public:
  // The default goes through the taper to a normalised value and back, so it is one the taper
  // can give. A new parameter has 128 steps and the continuous type.
  AAX_CParameter(AAX_CParamID identifier, const char* name, T defaultValue,
                 const AAX_ITaperDelegate<T>& taper, const AAX_IDisplayDelegate<T>& display, bool automatable)
      : mIdentifier(identifier ? identifier : ""), mName(name ? name : ""), mAutomatable(automatable),
        mTaper(taper.Clone()), mDisplay(display.Clone()),
        mDefaultValue(mTaper->NormalizedToReal(mTaper->RealToNormalized(defaultValue))),
        mValue(mDefaultValue) {}
  // A copy would unregister the same identifier from the same delegate a second time when
  // destroyed.
  AAX_CParameter(const AAX_CParameter&) = delete;
  AAX_CParameter& operator=(const AAX_CParameter&) = delete;
  ~AAX_CParameter() override { SetAutomationDelegate(nullptr); }

  AAX_CParamID Identifier() const override { return mIdentifier.c_str(); }
  const char* Name() const override { return mName.c_str(); }
  bool Automatable() const override { return mAutomatable; }

  int32_t GetNumberOfSteps() const override { return mNumberOfSteps; }
  void SetNumberOfSteps(int32_t numSteps) override {
    // A count of zero or less is reported to the host and then ignored, keeping the previous
    // count.
    AAX_ASSERT(0 < numSteps);
    if (0 < numSteps)
      mNumberOfSteps = numSteps;
  }
  AAX_EParameterType GetType() const override { return mType; }
  void SetType(AAX_EParameterType type) override { mType = type; }

  // The value itself, for the audio thread among others.
  T GetValue() const { return mValue.load(std::memory_order_relaxed); }
  // Through the taper: on a linear 0..10 taper the value 5 gives 0.5.
  double GetNormalizedValue() const override { return mTaper->RealToNormalized(GetValue()); }
  double GetNormalizedDefaultValue() const override { return mTaper->RealToNormalized(mDefaultValue); }

  bool GetValueString(AAX_CString* text) const override { return mDisplay->ValueToString(GetValue(), text); }
  bool GetValueString(int32_t maxLength, AAX_CString* text) const override {
    return mDisplay->ValueToString(GetValue(), maxLength, text);
  }
  bool GetStringFromNormalizedValue(double normalizedValue, int32_t maxLength,
                                    AAX_CString* text) const override {
    // NaN gives false and leaves the text as it was.
    if (std::isnan(normalizedValue))
      return false;
    return mDisplay->ValueToString(mTaper->NormalizedToReal(AAX_LimitNormalizedValue(normalizedValue)),
                                   maxLength, text);
  }
  bool GetNormalizedValueFromString(const AAX_CString& text, double* normalizedValue) const override {
    // T{} is the fallback if the display cannot read the text; a failure leaves normalizedValue
    // untouched.
    T value{};
    if (!mDisplay->StringToValue(text, &value))
      return false;
    *normalizedValue = mTaper->RealToNormalized(value);
    return true;
  }

  void UpdateNormalizedValue(double normalizedValue) override {
    if (std::isnan(normalizedValue))
      return;
    const double n = AAX_LimitNormalizedValue(normalizedValue);
    // The comparison uses the value after the taper's rounding, so two normalised inputs that
    // round to the same real value report no change. The limited n is what gets reported, not the
    // normalised form of the rounded value.
    const T value = mTaper->NormalizedToReal(n);
    // The exchange lets exactly one of two racing host threads report a change.
    if (mValue.exchange(value, std::memory_order_relaxed) != value && mAutomationDelegate)
      mAutomationDelegate->PostCurrentValue(Identifier(), n);
  }

  void SetNormalizedValue(double normalizedValue) override {
    if (std::isnan(normalizedValue))
      return;
    const double n = AAX_LimitNormalizedValue(normalizedValue);
    // With a delegate the stored value is left alone here; only the request is posted.
    if (mAutomationDelegate)
      mAutomationDelegate->PostSetValueRequest(Identifier(), n);
    else
      UpdateNormalizedValue(n);
  }

  // Without a delegate, touching and releasing do nothing.
  void Touch() override {
    if (mAutomationDelegate)
      mAutomationDelegate->PostTouchRequest(Identifier());
  }
  void Release() override {
    if (mAutomationDelegate)
      mAutomationDelegate->PostReleaseRequest(Identifier());
  }

  void SetAutomationDelegate(AAX_IAutomationDelegate* automationDelegate) override {
    // The old delegate is unregistered before the new one is registered, so passing the same
    // delegate re-registers it and passing null only detaches.
    if (mAutomationDelegate)
      mAutomationDelegate->UnregisterParameter(Identifier());
    mAutomationDelegate = automationDelegate;
    if (mAutomationDelegate)
      mAutomationDelegate->RegisterParameter(Identifier());
  }

private:
  const std::string mIdentifier;
  const std::string mName;
  const bool mAutomatable;
  int32_t mNumberOfSteps = 128;
  AAX_EParameterType mType = AAX_eParameterType_Continuous;
  const std::unique_ptr<const AAX_ITaperDelegate<T>> mTaper;
  const std::unique_ptr<const AAX_IDisplayDelegate<T>> mDisplay;
  // The default after the taper's round trip: 2.4 on a double taper over 0..10 at RealPrecision 1
  // is kept as 2.
  const T mDefaultValue;
  // Relaxed operations: readers get a whole value but no ordering with other members.
  std::atomic<T> mValue;
  AAX_IAutomationDelegate* mAutomationDelegate = nullptr;
};
