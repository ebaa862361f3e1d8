#pragma once

#include <array>
#include <cstdint>

#include "platform/aax/AAX.h"
#include "platform/iplug/ChannelIO.h"

struct AAX_ICollection;

// The description of the effect to the host: one component per channel configuration. All of it
// runs on the host thread that registers the module, and keeps nothing afterwards.

constexpr int kMaxAdditionalMIDINodes = 15;
constexpr int kMaxAuxOutputStems = 32;
// Room for "Output " and any int.
constexpr int kAuxStemLabelSize = 20;
constexpr AAX_CTypeID kNoTypeCode = AAX_FourCC("none");

namespace detail {
constexpr std::array<int32_t, kMaxAuxOutputStems> MonoStemFormats() {
  std::array<int32_t, kMaxAuxOutputStems> formats{};
  formats.fill(1);
  return formats;
}
} // namespace detail

// One channel configuration's description, handed to DescribeComponent. Texts point to constants,
// except the auxiliary stem labels, which the record holds itself.
struct PluginSetupInfo {
  bool mGlobalMIDIOn = false;
  const char* mGlobalMIDILabel = "GlobalMIDI";
  uint32_t mGlobalMIDIMask = 0xFFFF;
  bool mInputMIDIOn = false;
  const char* mInputMIDILabel = "InputMIDI";
  uint32_t mInputMIDIMask = 0xFFFF;
  int32_t mNumAdditionalInputMIDINodes = 0;
  bool mOutputMIDIOn = false;
  const char* mOutputMIDILabel = "OutputMIDI";
  uint32_t mOutputMIDIMask = 0xFFFF;
  bool mTransportOn = false;
  const char* mTransportLabel = "Transport";
  int32_t mMeterCount = 0;
  const AAX_CTypeID* mMeterList = nullptr;
  int32_t mNumAuxOutputStems = 0;
  std::array<std::array<char, kAuxStemLabelSize>, kMaxAuxOutputStems> mAuxStemLabels{};
  std::array<int32_t, kMaxAuxOutputStems> mAuxStemFormats = detail::MonoStemFormats();
  int32_t mHybridInputStemFormat = AAX_eStemFormat_None;
  int32_t mHybridOutputStemFormat = AAX_eStemFormat_None;
  int32_t mMainInputStemFormat = 1;
  int32_t mMainOutputStemFormat = 1;
  bool mDeclareProperty151 = false;
  bool mProperty60Flag = true;
  bool mSideChainOn = false;
  AAX_CTypeID mMakerCode = kNoTypeCode;
  AAX_CTypeID mProductCode = kNoTypeCode;
  AAX_CTypeID mTypeCode = kNoTypeCode;
  AAX_CTypeID mSecondTypeCode = kNoTypeCode;
  bool mOmitProperty304 = true;
  int32_t mProperty56Value = 0;
};

// Entry i belongs to the i-th described configuration: one entry per configuration of kChannelIOText.
inline constexpr std::array<AAX_CTypeID, 2> kTypeCodes{AAX_FourCC("IEF1"), AAX_FourCC("IEF2")};
inline constexpr std::array<AAX_CTypeID, 2> kSecondTypeCodes{AAX_FourCC("IEA1"), AAX_FourCC("IEA2")};

void InitSetupInfo(PluginSetupInfo& setupInfo);
void FillSetupInfo(const iplug::ChannelIOConfig& config, AAX_CTypeID typeCode, AAX_CTypeID secondTypeCode,
                   PluginSetupInfo& setupInfo);
// The host's stem-format code for the bus's channel count; AAX_eStemFormat_None for a count without
// one. Throws std::out_of_range when the bus does not exist.
int32_t StemFormatForBus(iplug::ERoute direction, int busIndex, const iplug::ChannelIOConfig& config);

// Declares the effect "Orvel" with its mono and stereo components; 0 on success, -20004 without an
// effect descriptor, else the OR of the failing declarations' codes or the failing add-effect code.
// A failure inside a component's declaration leaves by AAX::Exception::ResultError.
AAX_Result RegisterEffectDescription(AAX_ICollection* collection);
// The same from other name and channel-I/O texts. The name text holds one name per line; more
// described configurations than kTypeCodes has entries, or one without an input or an output bus,
// throw std::out_of_range.
AAX_Result RegisterEffectDescription(AAX_ICollection* collection, const char* nameText,
                                     const char* channelIOText);
