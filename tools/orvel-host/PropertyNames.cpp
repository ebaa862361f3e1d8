/*
 * Maps a component property number to a setup record field name by a linear search through a fixed
 * table, and gives null for a number not in the table. Each number appears once in the table, so
 * the first match is the only match.
 */
#include "tools/orvel-host/PropertyNames.h"

#include <iterator>

namespace orvel::host {

namespace {

struct NamedProperty {
  int32_t number;
  const char* name;
};

constexpr NamedProperty kProperties[] = {
    {11, "mMakerCode"},
    {12, "mProductCode"},
    {13, "mTypeCode"},
    {14, "mSecondTypeCode"},
    {51, "mMainInputStemFormat"},
    {52, "mMainOutputStemFormat"},
    {56, "mProperty56Value"},
    {60, "mProperty60Flag"},
    {90, "mHybridOutputStemFormat"},
    {91, "mHybridInputStemFormat"},
    {116, "mSideChainOn"},
    {151, "mDeclareProperty151"},
    {304, "mOmitProperty304"},
    {306, "mTransportOn"},
};

} // namespace

const char* PropertyName(int32_t number) {
  for (const NamedProperty& property : kProperties)
    if (property.number == number)
      return property.name;
  return nullptr;
}

} // namespace orvel::host
