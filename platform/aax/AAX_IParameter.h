#pragma once

#include <cstdint>

#include "platform/aax/AAX.h"
#include "platform/aax/AAX_CString.h"

struct AAX_IAutomationDelegate;

// A host parameter: what the host sees of one control of the plug-in. Identifier, name, taper,
// display and automation delegate are set on the initialising thread before any other thread
// sees the parameter; afterwards the value may be updated from several host threads at once
// while the audio thread reads it.
class AAX_IParameter {
public:
  virtual ~AAX_IParameter() = default;

  virtual AAX_CParamID Identifier() const = 0;
  virtual const char* Name() const = 0;
  virtual bool Automatable() const = 0;

  // The host's count of positions over the range; a count below 1 is refused (and reported to the
  // host's assertion service where one is installed), and the parameter keeps its count.
  virtual int32_t GetNumberOfSteps() const = 0;
  virtual void SetNumberOfSteps(int32_t numSteps) = 0;
  virtual AAX_EParameterType GetType() const = 0;
  virtual void SetType(AAX_EParameterType type) = 0;

  virtual double GetNormalizedValue() const = 0;
  virtual double GetNormalizedDefaultValue() const = 0;

  // The current value's text, unlimited or of at most maxLength characters (where the display
  // applies limits); true when the display names the value.
  virtual bool GetValueString(AAX_CString* text) const = 0;
  virtual bool GetValueString(int32_t maxLength, AAX_CString* text) const = 0;
  // The text of the value a normalised value stands for; false for NaN.
  virtual bool GetStringFromNormalizedValue(double normalizedValue, int32_t maxLength,
                                            AAX_CString* text) const = 0;
  // The normalised value of a typed text; false (and *normalizedValue untouched) when the text
  // names no value.
  virtual bool GetNormalizedValueFromString(const AAX_CString& text, double* normalizedValue) const = 0;

  // In the paths below a normalised value outside 0..1 is limited to it first, and NaN changes
  // nothing, so a held value never leaves its range.

  // The host's update: the taper turns n into the parameter's value; a value other than the one
  // held is stored and reported with n to the automation delegate as the current value.
  virtual void UpdateNormalizedValue(double normalizedValue) = 0;
  // A request for a new value: through the automation delegate when one is attached (the host
  // answers with an update), else applied as an update at once.
  virtual void SetNormalizedValue(double normalizedValue) = 0;
  // The start and end of a gesture, told to the automation delegate.
  virtual void Touch() = 0;
  virtual void Release() = 0;

  // Detaching (or destroying the parameter) unregisters the identifier from the delegate it was
  // attached to; attaching registers it. The delegate must outlive the attachment.
  virtual void SetAutomationDelegate(AAX_IAutomationDelegate* automationDelegate) = 0;
};

// Limits a host's normalised value to 0..1. NaN passes unchanged, for the caller to refuse.
constexpr double AAX_LimitNormalizedValue(double normalizedValue) {
  return normalizedValue < 0.0 ? 0.0 : (normalizedValue > 1.0 ? 1.0 : normalizedValue);
}
