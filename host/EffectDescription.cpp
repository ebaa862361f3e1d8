/*
 * Builds the effect's description for the host. RegisterEffectDescription gives the effect its
 * names and category, then parses the channel-I/O text into configurations. For each configuration
 * it keeps, it resets one shared PluginSetupInfo, fills it through FillSetupInfo and
 * StemFormatForBus, and hands it to DescribeComponent. Non-throwing failures are ORed into one
 * result, and the effect joins the collection only while that result is 0.
 */
#include "host/EffectDescription.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "host/ComponentDescription.h"
#include "platform/aax/AAX_HostServices.h"
#include "platform/aax/AAX_ICollection.h"
#include "platform/iplug/AAXProcedures.h"
#include "plugin/Factory.h"
#include "plugin/PluginIdentity.h"

namespace {

constexpr uint32_t kEffectCategoryEQ = 1;
constexpr const char* kMIDINodeLabel = "Orvel Midi";
constexpr uint32_t kMIDINodeMask = 1;

} // namespace

// Assigning a value-initialised record restores every default member initialiser, so no label,
// format or side-chain flag carries over from the configuration described before.
void InitSetupInfo(PluginSetupInfo& setupInfo) {
  setupInfo = PluginSetupInfo{};
}

// Codes follow (layout << 16) | channels, with the channel count in the low half: two channels
// give 0x00010002. Counts 11 to 15 and above 16 have no code and give AAX_eStemFormat_None.
int32_t StemFormatForBus(iplug::ERoute direction, int busIndex, const iplug::ChannelIOConfig& config) {
  switch (config.NChansOnBus(direction, busIndex)) {
  case 1:
    return 0x00000001;
  case 2:
    return 0x00010002;
  case 3:
    return 0x00020003;
  case 4:
    return 0x000E0004;
  case 5:
    return 0x00050005;
  case 6:
    return 0x00060006;
  case 7:
    return 0x000B0007;
  case 8:
    return 0x000C0008;
  case 9:
    return 0x00120009;
  case 10:
    return 0x000D000A;
  case 16:
    return 0x00130010;
  default:
    return AAX_eStemFormat_None;
  }
}

void FillSetupInfo(const iplug::ChannelIOConfig& config, AAX_CTypeID typeCode, AAX_CTypeID secondTypeCode,
                   PluginSetupInfo& setupInfo) {
  setupInfo.mMainInputStemFormat = StemFormatForBus(iplug::kInput, 0, config);
  setupInfo.mMainOutputStemFormat = StemFormatForBus(iplug::kOutput, 0, config);

  // Every output bus after the first is an auxiliary stem. The main-output call above has already
  // thrown if there is no output bus, so the count is at least 0. Three output buses give two
  // stems, labelled Output 2 and Output 3, because the main output is output 1. The loop writes at
  // most kMaxAuxOutputStems entries.
  setupInfo.mNumAuxOutputStems = config.NBuses(iplug::kOutput) - 1;
  for (int i = 0; i < setupInfo.mNumAuxOutputStems && i < kMaxAuxOutputStems; ++i) {
    setupInfo.mAuxStemFormats[static_cast<size_t>(i)] = StemFormatForBus(iplug::kOutput, i + 1, config);
    std::array<char, kAuxStemLabelSize>& label = setupInfo.mAuxStemLabels[static_cast<size_t>(i)];
    std::snprintf(label.data(), label.size(), "Output %i", i + 2);
  }

  setupInfo.mMakerCode = kMakerCode;
  setupInfo.mProductCode = kProductCode;
  setupInfo.mTypeCode = typeCode;
  setupInfo.mSecondTypeCode = secondTypeCode;
  setupInfo.mProperty60Flag = true;

  setupInfo.mInputMIDIOn = false;
  setupInfo.mInputMIDILabel = kMIDINodeLabel;
  setupInfo.mInputMIDIMask = kMIDINodeMask;
  setupInfo.mOutputMIDIOn = false;
  setupInfo.mOutputMIDILabel = kMIDINodeLabel;
  setupInfo.mOutputMIDIMask = kMIDINodeMask;

  setupInfo.mTransportOn = true;
  setupInfo.mProperty56Value = 0;
}

AAX_Result RegisterEffectDescription(AAX_ICollection* collection) {
  return RegisterEffectDescription(collection, kPluginName, kChannelIOText);
}

AAX_Result RegisterEffectDescription(AAX_ICollection* collection, const char* nameText,
                                     const char* channelIOText) {
  if (!collection)
    return AAX_ERROR_NULL_OBJECT;
  AAX_IEffectDescriptor* effect = collection->NewDescriptor();
  if (!effect)
    return AAX_ERROR_NULL_OBJECT;

  AAX_Result err = AAX_SUCCESS;
  // Names are taken line by line, and the first empty line ends them: "Orvel\nOrv" adds Orvel,
  // then Orv, while a null or empty text adds none. Only AddName's result counts toward err.
  std::string_view names(nameText ? nameText : "");
  while (true) {
    const size_t newline = names.find('\n');
    const std::string name(names.substr(0, newline));
    if (name.empty())
      break;
    err |= effect->AddName(name.c_str());
    collection->AddPackageName(name.c_str());
    if (newline == std::string_view::npos)
      break;
    names.remove_prefix(newline + 1);
  }
  err |= effect->AddCategory(kEffectCategoryEQ);

  iplug::ChannelIOMaxima maxima;
  const std::vector<iplug::ChannelIOConfig> configs = iplug::ParseChannelIOStr(channelIOText, maxima);
  // With a side-chain bus anywhere, only the configurations with one input bus become components.
  const bool sideChain = maxima.mMaxNInBuses > 1;
  PluginSetupInfo setupInfo;
  size_t described = 0;
  for (const iplug::ChannelIOConfig& config : configs) {
    if (sideChain && config.NBuses(iplug::kInput) != 1)
      continue;
    // Because described counts only configurations that were not skipped, skipped ones use no type
    // code. kTypeCodes.at throws std::out_of_range once more configurations are described than it
    // has entries.
    InitSetupInfo(setupInfo);
    FillSetupInfo(config, kTypeCodes.at(described), kSecondTypeCodes.at(described), setupInfo);
    setupInfo.mSideChainOn = sideChain;
    // DescribeComponent returns 0 or leaves by ResultError, so err changes here only through the
    // effect-level calls made before the loop.
    err |= DescribeComponent(effect, setupInfo);
    AAX_ASSERT(err == AAX_SUCCESS);
    ++described;
  }

  err |= effect->AddProcPtr(iplug::AAX_CreateEffectParametersProc<&iplug::CreatePluginInstance>,
                            kAAX_ProcPtrID_Create_EffectParameters);
  err |= effect->AddProcPtr(iplug::AAX_CreateEffectGUI, kAAX_ProcPtrID_Create_EffectGUI);

  // The effect is added only when every call above gave 0; otherwise the OR of the failing codes
  // is returned instead.
  if (err == AAX_SUCCESS)
    err = collection->AddEffect(kEffectID, effect);
  AAX_ASSERT(err == AAX_SUCCESS);

  // These two run whatever err holds.
  collection->SetManufacturerName(kManufacturerName);
  collection->SetPackageVersion(kVersionCode);
  return err;
}
