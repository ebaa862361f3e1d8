/*
 * Implements a parameter's value mapping and display text. Constrain keeps a plain value on the
 * step and within [min, max]. The shape maps values to and from 0..1, and the normalised side is
 * clamped, so NaN or out-of-range input never reaches the stored value. Display texts are matched
 * by exact value, while the label is dropped when the value's whole part names one.
 */
#include "platform/iplug/IParam.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace iplug {

namespace {

void CopyText(char (&field)[kMaxParamTextLength], const char* text) {
  // A null text becomes empty, and snprintf cuts longer text to 31 characters plus the terminator.
  std::snprintf(field, sizeof field, "%s", text ? text : "");
}

// The number of decimals a step needs: how often it must be multiplied by 10 (at most 6 times)
// before it is a whole number.
int DecimalsOfStep(double step) {
  int decimals = 0;
  // A step of 0.25 becomes 2.5, then 25, giving 2 decimals; a step that never becomes whole stops
  // at 6.
  for (double scaled = step; decimals < 6 && scaled != std::floor(scaled); scaled *= 10.0)
    ++decimals;
  return decimals;
}

// Limits a normalised value to 0..1; NaN becomes 0, so it never reaches a stored value.
double ClampNormalized(double n) {
  // The negated test also catches NaN, which fails every comparison.
  if (!(n >= 0.0))
    return 0.0;
  return n > 1.0 ? 1.0 : n;
}

} // namespace

std::unique_ptr<IParam::Shape> IParam::ShapeLinear::Clone() const {
  return std::make_unique<ShapeLinear>(*this);
}

double IParam::ShapeLinear::NormalizedToValue(double n, double min, double max) const {
  return min + n * (max - min);
}

double IParam::ShapeLinear::ValueToNormalized(double v, double min, double max) const {
  return (v - min) / (max - min);
}

std::unique_ptr<IParam::Shape> IParam::ShapePowCurve::Clone() const {
  return std::make_unique<ShapePowCurve>(*this);
}

double IParam::ShapePowCurve::NormalizedToValue(double n, double min, double max) const {
  // With exponent 2 on 0..10, n 0.5 gives 2.5; the inverse takes the square root back to 0.5.
  return min + std::pow(n, mExponent) * (max - min);
}

double IParam::ShapePowCurve::ValueToNormalized(double v, double min, double max) const {
  return std::pow((v - min) / (max - min), 1.0 / mExponent);
}

IParam::IParam() : mShape(std::make_unique<ShapeLinear>()) {}

void IParam::InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                        const char* label, int flags, const char* group, const Shape& shape, int unit) {
  // Only an unset kind is changed, so the integer kind that InitInt sets first survives.
  if (mType == kTypeNone)
    mType = kTypeDouble;
  CopyText(mName, name);
  CopyText(mLabel, label);
  CopyText(mGroup, group);
  mMin = minVal;
  // The range always spans at least one step: min 5, max 5 and step 1 give max 6.
  mMax = std::max(maxVal, minVal + step);
  mStep = step;
  mDefault = defaultVal;
  mUnit = unit;
  mFlags = flags;
  mDisplayPrecision = DecimalsOfStep(step);
  // The shape is cloned, so a temporary passed as the default argument may go away.
  mShape = shape.Clone();
  // Done last, so the default is constrained against the new range and step.
  Set(defaultVal);
}

void IParam::InitInt(const char* name, int defaultVal, int minVal, int maxVal, const char* label, int flags,
                     const char* group) {
  if (mType == kTypeNone)
    mType = kTypeInt;
  // Step 1 gives display precision 0.
  InitDouble(name, defaultVal, minVal, maxVal, 1.0, label, flags | kFlagStepped, group, ShapeLinear(),
             kUnitCustom);
}

void IParam::SetDisplayText(double value, const char* text) {
  DisplayTextEntry entry{value, {}};
  CopyText(entry.mText, text);
  mDisplayTexts.push_back(entry);
}

double IParam::Set(double v) {
  double constrained = Constrain(v);
  // NaN passes Constrain unchanged and is stored as the minimum instead.
  if (std::isnan(constrained))
    constrained = mMin;
  mValue.exchange(constrained, std::memory_order_relaxed);
  return constrained;
}

double IParam::SetNormalized(double n) {
  const double constrained = FromNormalized(n);
  mValue.exchange(constrained, std::memory_order_relaxed);
  return constrained;
}

double IParam::Constrain(double v) const {
  if (Stepped())
    v = std::round(v / mStep) * mStep;
  if (v < mMin)
    return mMin;
  if (v > mMax)
    return mMax;
  return v;
}

double IParam::ToNormalized(double v) const {
  return ClampNormalized(mShape->ValueToNormalized(Constrain(v), mMin, mMax));
}

double IParam::FromNormalized(double n) const {
  return Constrain(mShape->NormalizedToValue(ClampNormalized(n), mMin, mMax));
}

std::string IParam::GetDisplay(double value) const {
  for (const DisplayTextEntry& entry : mDisplayTexts) {
    if (entry.mValue == value) {
      // The first entry with this value decides; an empty text ends the search, and the number is
      // printed instead.
      if (entry.mText[0] != '\0')
        return entry.mText;
      break;
    }
  }
  if (value == 0.0)
    value = 0.0; // a negative zero would print its sign
  char text[kMaxParamTextLength];
  if (mDisplayPrecision == 0) {
    const double rounded = std::round(value);
    // Values outside the int range print through %.0f instead.
    if (rounded >= INT_MIN && rounded <= INT_MAX)
      std::snprintf(text, sizeof text, "%d", static_cast<int>(rounded));
    else
      std::snprintf(text, sizeof text, "%.0f", rounded);
  } else {
    std::snprintf(text, sizeof text, "%.*f", mDisplayPrecision, value);
  }
  return text;
}

bool IParam::WholePartNamesDisplayText(double value) const {
  // For 2.7 the whole part is 2, so a non-empty entry at 2 makes this true.
  const double whole = std::trunc(value);
  for (const DisplayTextEntry& entry : mDisplayTexts) {
    if (entry.mValue == whole && entry.mText[0] != '\0')
      return true;
  }
  return false;
}

std::string IParam::GetDisplayWithLabel(double value) const {
  std::string text = GetDisplay(value);
  if (mLabel[0] != '\0' && !WholePartNamesDisplayText(value)) {
    text += ' ';
    text += mLabel;
  }
  return text;
}

const char* IParam::GetLabel() const {
  return WholePartNamesDisplayText(Value()) ? "" : mLabel;
}

const char* IParam::GetDisplayTextAtIdx(int i, double* value) const {
  if (i < 0 || i >= NDisplayTexts())
    return nullptr;
  const DisplayTextEntry& entry = mDisplayTexts[static_cast<std::size_t>(i)];
  if (value)
    *value = entry.mValue;
  return entry.mText;
}

} // namespace iplug
