/*
 * Checks how a parsed channel-IO configuration and two type codes become a setup record.
 * InitSetupInfo restores the defaults. FillSetupInfo sets stem formats, codes, MIDI and transport
 * fields, and turns output buses after the first into numbered auxiliary stems. StemFormatForBus
 * maps one bus's channel count to a stem format. Configurations come from iPlug's channel-IO
 * parser through Config, and type codes from the kTypeCodes and kSecondTypeCodes tables.
 */
#include <cstring>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "host/EffectDescription.h"

namespace {

// Each test string must parse to exactly one configuration. On a parse failure the default
// configuration is returned, so the test reports the failure instead of reading an empty vector.
iplug::ChannelIOConfig Config(const char* text) {
  iplug::ChannelIOMaxima maxima;
  const std::vector<iplug::ChannelIOConfig> configs = iplug::ParseChannelIOStr(text, maxima);
  EXPECT_EQ(configs.size(), 1u) << text;
  return configs.empty() ? iplug::ChannelIOConfig{} : configs.front();
}

// Fields set by FillSetupInfo and fields changed by hand must both return to the defaults, so Init
// cannot rely on a fresh record.
TEST(SetupInfo, InitResetsAFilledRecordToTheDefaults) {
  PluginSetupInfo setupInfo;
  FillSetupInfo(Config("2-2.1.1"), AAX_FourCC("IEF2"), AAX_FourCC("IEA2"), setupInfo);
  setupInfo.mSideChainOn = true;
  setupInfo.mOmitProperty304 = false;
  setupInfo.mHybridInputStemFormat = 2;
  InitSetupInfo(setupInfo);

  EXPECT_FALSE(setupInfo.mGlobalMIDIOn);
  EXPECT_STREQ(setupInfo.mGlobalMIDILabel, "GlobalMIDI");
  EXPECT_EQ(setupInfo.mGlobalMIDIMask, 0xFFFFu);
  EXPECT_FALSE(setupInfo.mInputMIDIOn);
  EXPECT_STREQ(setupInfo.mInputMIDILabel, "InputMIDI");
  EXPECT_EQ(setupInfo.mInputMIDIMask, 0xFFFFu);
  EXPECT_EQ(setupInfo.mNumAdditionalInputMIDINodes, 0);
  EXPECT_FALSE(setupInfo.mOutputMIDIOn);
  EXPECT_STREQ(setupInfo.mOutputMIDILabel, "OutputMIDI");
  EXPECT_EQ(setupInfo.mOutputMIDIMask, 0xFFFFu);
  EXPECT_FALSE(setupInfo.mTransportOn);
  EXPECT_STREQ(setupInfo.mTransportLabel, "Transport");
  EXPECT_EQ(setupInfo.mMeterCount, 0);
  EXPECT_EQ(setupInfo.mMeterList, nullptr);
  EXPECT_EQ(setupInfo.mNumAuxOutputStems, 0);
  // Every auxiliary slot, not only those Fill used, is reset to an empty label and format 1.
  for (int i = 0; i < kMaxAuxOutputStems; ++i) {
    EXPECT_STREQ(setupInfo.mAuxStemLabels[static_cast<size_t>(i)].data(), "") << i;
    EXPECT_EQ(setupInfo.mAuxStemFormats[static_cast<size_t>(i)], 1) << i;
  }
  EXPECT_EQ(setupInfo.mHybridInputStemFormat, AAX_eStemFormat_None);
  EXPECT_EQ(setupInfo.mHybridOutputStemFormat, AAX_eStemFormat_None);
  EXPECT_EQ(setupInfo.mMainInputStemFormat, 1);
  EXPECT_EQ(setupInfo.mMainOutputStemFormat, 1);
  EXPECT_FALSE(setupInfo.mDeclareProperty151);
  EXPECT_TRUE(setupInfo.mProperty60Flag);
  EXPECT_FALSE(setupInfo.mSideChainOn);
  EXPECT_EQ(setupInfo.mMakerCode, AAX_FourCC("none"));
  EXPECT_EQ(setupInfo.mProductCode, AAX_FourCC("none"));
  EXPECT_EQ(setupInfo.mTypeCode, AAX_FourCC("none"));
  EXPECT_EQ(setupInfo.mSecondTypeCode, AAX_FourCC("none"));
  EXPECT_TRUE(setupInfo.mOmitProperty304);
  EXPECT_EQ(setupInfo.mProperty56Value, 0);
}

TEST(SetupInfo, FillDescribesTheMonoConfiguration) {
  PluginSetupInfo setupInfo;
  // A 1-in, 1-out configuration with the first pair of type codes. The MIDI labels and masks are
  // set although the MIDI nodes stay off, and transport is on.
  FillSetupInfo(Config("1-1"), kTypeCodes[0], kSecondTypeCodes[0], setupInfo);
  EXPECT_EQ(setupInfo.mMainInputStemFormat, 0x00000001);
  EXPECT_EQ(setupInfo.mMainOutputStemFormat, 0x00000001);
  EXPECT_EQ(setupInfo.mNumAuxOutputStems, 0);
  EXPECT_EQ(setupInfo.mMakerCode, AAX_FourCC("Mrwq"));
  EXPECT_EQ(setupInfo.mProductCode, AAX_FourCC("ORV1"));
  EXPECT_EQ(setupInfo.mTypeCode, AAX_FourCC("IEF1"));
  EXPECT_EQ(setupInfo.mSecondTypeCode, AAX_FourCC("IEA1"));
  EXPECT_TRUE(setupInfo.mProperty60Flag);
  EXPECT_FALSE(setupInfo.mInputMIDIOn);
  EXPECT_STREQ(setupInfo.mInputMIDILabel, "Orvel Midi");
  EXPECT_EQ(setupInfo.mInputMIDIMask, 1u);
  EXPECT_FALSE(setupInfo.mOutputMIDIOn);
  EXPECT_STREQ(setupInfo.mOutputMIDILabel, "Orvel Midi");
  EXPECT_EQ(setupInfo.mOutputMIDIMask, 1u);
  EXPECT_TRUE(setupInfo.mTransportOn);
  EXPECT_EQ(setupInfo.mProperty56Value, 0);
  // Left as InitSetupInfo set them.
  EXPECT_FALSE(setupInfo.mGlobalMIDIOn);
  EXPECT_FALSE(setupInfo.mSideChainOn);
  EXPECT_TRUE(setupInfo.mOmitProperty304);
}

TEST(SetupInfo, ExtraOutputBusesBecomeNamedAuxiliaryStems) {
  PluginSetupInfo setupInfo;
  // Output buses after the main one are numbered from 2, since the main bus counts as Output 1.
  // The 1-channel and 6-channel buses become "Output 2" and "Output 3", each with its own format,
  // and slot 2 keeps its default.
  FillSetupInfo(Config("2-2.1.6"), kTypeCodes[1], kSecondTypeCodes[1], setupInfo);
  EXPECT_EQ(setupInfo.mMainInputStemFormat, 0x00010002);
  EXPECT_EQ(setupInfo.mMainOutputStemFormat, 0x00010002);
  ASSERT_EQ(setupInfo.mNumAuxOutputStems, 2);
  EXPECT_STREQ(setupInfo.mAuxStemLabels[0].data(), "Output 2");
  EXPECT_EQ(setupInfo.mAuxStemFormats[0], 0x00000001);
  EXPECT_STREQ(setupInfo.mAuxStemLabels[1].data(), "Output 3");
  EXPECT_EQ(setupInfo.mAuxStemFormats[1], 0x00060006);
  EXPECT_STREQ(setupInfo.mAuxStemLabels[2].data(), "");
  EXPECT_EQ(setupInfo.mAuxStemFormats[2], 1);
}

TEST(SetupInfo, TheLastAuxiliaryStemLabelFitsItsBuffer) {
  // Fills every auxiliary slot with a 2-channel bus, so the last label carries the highest,
  // longest bus number.
  std::string text = "1-1";
  for (int bus = 0; bus < kMaxAuxOutputStems; ++bus)
    text += ".2";
  PluginSetupInfo setupInfo;
  FillSetupInfo(Config(text.c_str()), kTypeCodes[0], kSecondTypeCodes[0], setupInfo);
  ASSERT_EQ(setupInfo.mNumAuxOutputStems, kMaxAuxOutputStems);
  // Slot kMaxAuxOutputStems - 1 is output bus kMaxAuxOutputStems + 1, labelled "Output 33" here.
  // The label must arrive whole, not cut short by its buffer.
  EXPECT_STREQ(setupInfo.mAuxStemLabels[kMaxAuxOutputStems - 1].data(), "Output 33");
  EXPECT_EQ(setupInfo.mAuxStemFormats[kMaxAuxOutputStems - 1], 0x00010002);
}

TEST(SetupInfo, AConfigurationWithoutAMainBusIsRefused) {
  PluginSetupInfo setupInfo;
  // A configuration missing its main bus throws std::out_of_range, on either side.
  EXPECT_THROW(FillSetupInfo(Config("0-2"), kTypeCodes[0], kSecondTypeCodes[0], setupInfo),
               std::out_of_range);
  EXPECT_THROW(FillSetupInfo(Config("2-0"), kTypeCodes[0], kSecondTypeCodes[0], setupInfo),
               std::out_of_range);
}

TEST(StemFormat, MapsEveryChannelCountOfEitherDirection) {
  struct Case {
    int channels;
    int32_t format;
  };
  // Counts 11 to 15, 17, zero and the wildcard have no stem format and give AAX_eStemFormat_None;
  // 16 is the only count above 10 that has one.
  const Case cases[] = {{1, 0x00000001},
                        {2, 0x00010002},
                        {3, 0x00020003},
                        {4, 0x000E0004},
                        {5, 0x00050005},
                        {6, 0x00060006},
                        {7, 0x000B0007},
                        {8, 0x000C0008},
                        {9, 0x00120009},
                        {10, 0x000D000A},
                        {11, AAX_eStemFormat_None},
                        {12, AAX_eStemFormat_None},
                        {13, AAX_eStemFormat_None},
                        {14, AAX_eStemFormat_None},
                        {15, AAX_eStemFormat_None},
                        {16, 0x00130010},
                        {17, AAX_eStemFormat_None},
                        {0, AAX_eStemFormat_None},
                        {iplug::kWildcardNChans, AAX_eStemFormat_None}};
  for (const Case& c : cases) {
    // The bus under test sits second on its side, behind a stereo bus, and the other side differs.
    iplug::ChannelIOConfig config;
    // Bus 0 differs from bus 1 and between sides (2 channels in, 1 out). A lookup that read the
    // wrong bus or direction would fail the bus-0 checks.
    config.mBuses[iplug::kInput] = {{iplug::kInput, 2}, {iplug::kInput, c.channels}};
    config.mBuses[iplug::kOutput] = {{iplug::kOutput, 1}, {iplug::kOutput, c.channels}};
    EXPECT_EQ(StemFormatForBus(iplug::kInput, 1, config), c.format) << c.channels;
    EXPECT_EQ(StemFormatForBus(iplug::kOutput, 1, config), c.format) << c.channels;
    EXPECT_EQ(StemFormatForBus(iplug::kInput, 0, config), 0x00010002);
    EXPECT_EQ(StemFormatForBus(iplug::kOutput, 0, config), 0x00000001);
  }
  // A wildcard main input gives no stem format either.
  EXPECT_EQ(StemFormatForBus(iplug::kInput, 0, Config("*-2")), AAX_eStemFormat_None);
}

} // namespace
