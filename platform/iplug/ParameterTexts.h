#pragma once

#include <cstdint>

#include "platform/aax/AAX.h"
#include "platform/aax/AAX_IString.h"
#include "platform/aax/ACF.h"

namespace iplug {

// The display texts of the plug-in's parameters ("20Hz", "30Hz", ...), which the host parameters
// show as whole numbers, for hosts that offer what the editor shows (a command-line host).
// Reached from the effect parameters object by QueryInterface (IID_IParameterTexts); any
// non-audio thread, as the host parameter queries.
class IParameterTexts : public IACFUnknown {
public:
  // The display texts of the parameter behind a host parameter identifier; 0 for a parameter
  // without them, AAX_ERROR_INVALID_PARAMETER_ID for an identifier no parameter bears.
  virtual AAX_Result GetDisplayTextCount(AAX_CParamID id, int32_t* count) const = 0;
  // Entry index in the order added: its plain value and its text. AAX_ERROR_INVALID_ARGUMENT for
  // an index out of range or a null pointer.
  virtual AAX_Result GetDisplayText(AAX_CParamID id, int32_t index, double* value,
                                    AAX_IString* text) const = 0;

protected:
  ~IParameterTexts() = default;
};

constexpr acfIID IID_IParameterTexts{
    0x4F52560A, 0x000B, 0x4000, {0x80, 0x00, 0x4D, 0x72, 0x77, 0x71, 0x00, 0x0B}};

} // namespace iplug
