/*
 * Checks the parameter table at compile time and turns each definition into a framework parameter.
 * The static assertions reject three cases: a text that does not fit the framework's field, an
 * integer entry whose step is not 1 or whose default or bounds are not whole, and an
 * initialisation order that misses or repeats an index. InitialiseParameters then walks that
 * order, so every parameter is initialised exactly once.
 */
#include "plugin/ParameterTable.h"

#include <string_view>

namespace {

constexpr bool FitsTextField(const char* text) {
  // The test is strictly less than the limit, so a text of exactly kMaxParamTextLength characters
  // fails.
  return std::string_view(text).size() < iplug::kMaxParamTextLength;
}

constexpr bool IsWhole(double v) {
  // 3.0 passes; 2.5 casts to 2 and fails.
  return v == static_cast<double>(static_cast<int>(v));
}

constexpr bool TableIsWellFormed() {
  for (const ParameterDefinition& definition : kParameterTable) {
    if (!FitsTextField(definition.name) || !FitsTextField(definition.label))
      return false;
    for (const ParamDisplayText& entry : definition.displayTexts) {
      if (!FitsTextField(entry.text))
        return false;
    }
    if (definition.kind == iplug::IParam::kTypeInt &&
        !(definition.step == 1 && IsWhole(definition.defaultValue) && IsWhole(definition.minValue) &&
          IsWhole(definition.maxValue)))
      return false;
  }
  return true;
}

constexpr bool InitialisesEveryParameterOnce() {
  // Counts how often each index appears. A missing index leaves 0 and a repeated one 2 or more,
  // and either fails the check.
  std::array<int, kParamCount> seen{};
  for (ParamIndex index : kParameterInitialisationOrder)
    ++seen[static_cast<std::size_t>(index)];
  for (int count : seen) {
    if (count != 1)
      return false;
  }
  return true;
}

static_assert(TableIsWellFormed(), "texts must fit their fields; integer entries must be whole");
static_assert(InitialisesEveryParameterOnce());

void InitialiseParameter(iplug::IParam& param, const ParameterDefinition& definition) {
  // Integer parameters take no step or shape. The casts lose nothing because the assertion above
  // has made these values whole.
  if (definition.kind == iplug::IParam::kTypeInt) {
    param.InitInt(definition.name, static_cast<int>(definition.defaultValue),
                  static_cast<int>(definition.minValue), static_cast<int>(definition.maxValue),
                  definition.label);
  } else if (definition.shape == ParamShape::PowCurve) {
    param.InitDouble(definition.name, definition.defaultValue, definition.minValue, definition.maxValue,
                     definition.step, definition.label, 0, "",
                     iplug::IParam::ShapePowCurve(definition.shapeExponent));
  } else {
    param.InitDouble(definition.name, definition.defaultValue, definition.minValue, definition.maxValue,
                     definition.step, definition.label);
  }
  for (const ParamDisplayText& entry : definition.displayTexts)
    param.SetDisplayText(entry.value, entry.text);
}

} // namespace

void InitialiseParameters(const std::function<iplug::IParam*(int)>& paramAt) {
  for (ParamIndex index : kParameterInitialisationOrder)
    InitialiseParameter(*paramAt(index), kParameterTable[static_cast<std::size_t>(index)]);
}
