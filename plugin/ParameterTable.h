#pragma once

#include <array>
#include <functional>
#include <span>

#include "platform/iplug/IParam.h"
#include "plugin/ParamIndex.h"

// The single source of truth for the eleven parameters: the constructor initialises them from
// it, and the host layer, the saved state and the editor read the parameters it made.

struct ParamDisplayText {
  double value;
  const char* text;
};

enum class ParamShape { Linear, PowCurve };

struct ParameterDefinition {
  const char* name;
  iplug::IParam::EParamType kind; // kTypeInt or kTypeDouble
  double defaultValue;
  double minValue;
  double maxValue;
  double step; // 1 for the integer parameters
  const char* label;
  ParamShape shape;
  double shapeExponent; // of the power curve; unused by the linear shape
  std::span<const ParamDisplayText> displayTexts;
};

inline constexpr ParamDisplayText kLowFrequencyTexts[] = {
    {0, "20Hz"}, {1, "30Hz"}, {2, "60Hz"}, {3, "100Hz"}};
inline constexpr ParamDisplayText kHighFrequencyTexts[] = {
    {0, "3kHz"}, {1, "4kHz"}, {2, "5kHz"}, {3, "8kHz"}, {4, "10kHz"}, {5, "12kHz"}, {6, "16kHz"}};
inline constexpr ParamDisplayText kHighAttenFrequencyTexts[] = {{0, "5kHz"}, {1, "10kHz"}, {2, "20kHz"}};
inline constexpr ParamDisplayText kOversamplingTexts[] = {{0, "Oversampling Off"}, {1, "Oversampling On"}};

// By ParamIndex.
inline constexpr std::array<ParameterDefinition, kParamCount> kParameterTable{{
    {"Low Boost", iplug::IParam::kTypeDouble, 0, 0, 10, 0.1, "", ParamShape::PowCurve, 1.5, {}},
    {"Low Atten", iplug::IParam::kTypeDouble, 0, 0, 10, 0.1, "", ParamShape::Linear, 0, {}},
    {"High Boost", iplug::IParam::kTypeDouble, 0, 0, 10, 0.1, "", ParamShape::Linear, 0, {}},
    {"High Atten", iplug::IParam::kTypeDouble, 0, 0, 10, 0.1, "", ParamShape::Linear, 0, {}},
    {"High Bandwidth", iplug::IParam::kTypeDouble, 10, 0, 10, 0.1, "", ParamShape::Linear, 0, {}},
    {"Output", iplug::IParam::kTypeDouble, 0, -12, 12, 0.1, "dB", ParamShape::Linear, 0, {}},
    {"Low Frequency", iplug::IParam::kTypeInt, 0, 0, 3, 1, "", ParamShape::Linear, 0, kLowFrequencyTexts},
    {"High Freqency", iplug::IParam::kTypeInt, 0, 0, 6, 1, "", ParamShape::Linear, 0, kHighFrequencyTexts},
    {"High Atten Freqency", iplug::IParam::kTypeInt, 2, 0, 2, 1, "", ParamShape::Linear, 0,
     kHighAttenFrequencyTexts},
    {"Bypass", iplug::IParam::kTypeInt, 1, 0, 1, 1, "", ParamShape::Linear, 0, {}},
    {"Oversampling", iplug::IParam::kTypeInt, 0, 0, 1, 1, "", ParamShape::Linear, 0, kOversamplingTexts},
}};

// The order in which the constructor initialises the parameters.
inline constexpr std::array<ParamIndex, kParamCount> kParameterInitialisationOrder{
    kBypass,    kOversampling,  kLowBoost,      kLowAtten,           kLowFrequency, kHighBoost,
    kHighAtten, kHighBandwidth, kHighFrequency, kHighAttenFrequency, kOutput};

// Initialises the parameter that paramAt(index) gives for every index, in the order above, each
// followed at once by its display texts. Runs on the constructing thread, before any other
// thread sees the parameters.
void InitialiseParameters(const std::function<iplug::IParam*(int)>& paramAt);
