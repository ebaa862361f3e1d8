#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace iplug {

// Bounded text fields: every name, label, group and display text holds at most 31 characters.
constexpr int kMaxParamTextLength = 32;
// The framework's "custom" unit code, which every parameter of this plug-in carries.
constexpr int kUnitCustom = 21;

// One parameter of the plug-in: kind, range, step, shape and display texts are fixed by its
// initialiser; afterwards only its value changes. The value is read and written whole from any
// thread (host threads, editor thread, audio thread).
class IParam {
public:
  enum EParamType { kTypeNone, kTypeBool, kTypeInt, kTypeEnum, kTypeDouble };
  enum EFlags { kFlagsNone = 0, kFlagCannotAutomate = 0x1, kFlagStepped = 0x2 };

  // How a value maps to the normalised 0..1 range that hosts and controls move in.
  struct Shape {
    virtual ~Shape() = default;
    virtual std::unique_ptr<Shape> Clone() const = 0;
    // Both take and give plain values within [min, max]; n is in 0..1.
    virtual double NormalizedToValue(double n, double min, double max) const = 0;
    virtual double ValueToNormalized(double v, double min, double max) const = 0;
  };
  struct ShapeLinear final : Shape {
    std::unique_ptr<Shape> Clone() const override;
    double NormalizedToValue(double n, double min, double max) const override;
    double ValueToNormalized(double v, double min, double max) const override;
  };
  struct ShapePowCurve final : Shape {
    explicit ShapePowCurve(double exponent) : mExponent(exponent) {}
    std::unique_ptr<Shape> Clone() const override;
    double NormalizedToValue(double n, double min, double max) const override;
    double ValueToNormalized(double v, double min, double max) const override;
    double mExponent;
  };

  struct DisplayTextEntry {
    double mValue;
    char mText[kMaxParamTextLength];
  };

  IParam();
  IParam(const IParam&) = delete;
  IParam& operator=(const IParam&) = delete;

  // Initialisers, called once by the plug-in's constructor before any other thread sees it.
  // Texts longer than 31 characters are cut.
  void InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                  const char* label = "", int flags = 0, const char* group = "",
                  const Shape& shape = ShapeLinear(), int unit = kUnitCustom);
  void InitInt(const char* name, int defaultVal, int minVal, int maxVal, const char* label = "",
               int flags = 0, const char* group = "");
  // Appends an entry; an entry with the same value is never replaced.
  void SetDisplayText(double value, const char* text);

  // Value, stored and read whole. A stored value is never NaN.
  double Value() const { return mValue.load(std::memory_order_relaxed); }
  // Constrains v and stores it with one atomic exchange; returns the stored value. NaN stores
  // the minimum.
  double Set(double v);
  // Takes a normalised value through the shape, constrains and stores it; returns the stored value.
  double SetNormalized(double n);
  double GetNormalized() const { return ToNormalized(Value()); }

  // Stepped parameters snap to the step (halves away from zero); then every value is clamped.
  // NaN passes through unchanged, so a caller can tell it from a value.
  double Constrain(double v) const;
  // v constrained, through the shape, clamped to 0..1; NaN gives 0.
  double ToNormalized(double v) const;
  // n clamped to 0..1 (NaN counts as 0, so it gives the minimum), through the shape, constrained.
  double FromNormalized(double n) const;

  // Display text of a value (at most 31 characters): a display-text entry when one matches
  // exactly, else the number at the display precision.
  std::string GetDisplay(double value) const;
  std::string GetDisplay() const { return GetDisplay(Value()); }
  // The display text followed by a blank and the label, unless the value names a display text.
  std::string GetDisplayWithLabel(double value) const;
  // The label as it applies to the current value: empty when the value's whole part names a
  // display text, else the parameter's label.
  const char* GetLabel() const;

  EParamType Type() const { return mType; }
  int Unit() const { return mUnit; }
  int Flags() const { return mFlags; }
  bool Stepped() const { return (mFlags & kFlagStepped) != 0; }
  bool CanAutomate() const { return (mFlags & kFlagCannotAutomate) == 0; }
  double GetMin() const { return mMin; }
  double GetMax() const { return mMax; }
  double GetStep() const { return mStep; }
  double GetDefault() const { return mDefault; }
  double GetDefaultNormalized() const { return ToNormalized(mDefault); }
  int GetDisplayPrecision() const { return mDisplayPrecision; }
  const char* GetName() const { return mName; }
  const char* GetRawLabel() const { return mLabel; }
  const char* GetGroup() const { return mGroup; }
  const Shape& GetShape() const { return *mShape; }
  int NDisplayTexts() const { return static_cast<int>(mDisplayTexts.size()); }
  // Text of entry i (nullptr when i is out of range); its value goes to *value when given.
  const char* GetDisplayTextAtIdx(int i, double* value = nullptr) const;

private:
  bool WholePartNamesDisplayText(double value) const;

  EParamType mType = kTypeNone;
  int mUnit = kUnitCustom;
  std::atomic<double> mValue{0.0};
  double mMin = 0.0;
  double mMax = 1.0;
  double mStep = 1.0;
  double mDefault = 0.0;
  int mDisplayPrecision = 0;
  int mFlags = 0;
  char mName[kMaxParamTextLength] = {};
  char mLabel[kMaxParamTextLength] = {};
  char mGroup[kMaxParamTextLength] = {};
  std::unique_ptr<Shape> mShape;
  std::vector<DisplayTextEntry> mDisplayTexts;
};

} // namespace iplug
