/*
 * Tests the plugin object on its own, created directly rather than through the host and owned by a
 * smart pointer whose deleter goes through the reference count. It checks every parameter's
 * default and the signal-path settings those defaults produce, and the identity and editor sizes
 * the object reports. It also checks that a change notification applies only the mapping of the
 * named index. Finally, rendering a block must report the chain's latency to the framework.
 */
#include "plugin/Orvel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/aax/AAX.h"

namespace {

// Instances are normally released through their reference count; a test owns one outright.
struct OrvelDeleter {
  // One AddRef paired with one Release hands the object back through its reference counting
  // instead of deleting it directly.
  void operator()(Orvel* plug) const {
    plug->AddRef();
    plug->Release();
  }
};
using OrvelPtr = std::unique_ptr<Orvel, OrvelDeleter>;

OrvelPtr MakeOrvel() {
  return OrvelPtr(new Orvel(iplug::InstanceInfo{}));
}

TEST(Orvel, NewObjectHoldsEveryDefaultAndTheSettingsTheyGive) {
  const OrvelPtr plug = MakeOrvel();
  ASSERT_EQ(plug->NParams(), kParamCount);
  for (int i = 0; i < kParamCount; ++i) {
    // High Bandwidth, High Atten Frequency and Bypass have non-zero defaults; all others start at
    // zero.
    const double expected = i == kHighBandwidth        ? 10.0
                            : i == kHighAttenFrequency ? 2.0
                            : i == kBypass             ? 1.0
                                                       : 0.0;
    EXPECT_EQ(plug->GetParam(i)->Value(), expected) << plug->GetParam(i)->GetName();
  }

  const SignalPathSettings s = plug->GetSignalPath().Settings();
  EXPECT_EQ(s.lowBoost, 0.0);
  EXPECT_EQ(s.lowAtten, 0.0);
  EXPECT_EQ(s.highBoostDb, 0.0);
  EXPECT_EQ(s.highAttenDb, 0.0);
  EXPECT_TRUE(std::signbit(s.highAttenDb)) << "0 x -2.0 is negative zero";
  EXPECT_EQ(s.bandwidthQ, 0.4);
  EXPECT_EQ(s.outputGain, 1.0);
  EXPECT_EQ(s.lowBoostFrequency, 420.0);
  EXPECT_EQ(s.lowAttenFrequency, 1450.0);
  // The bell and shelf frequencies are whole numbers, unlike the double low-band frequencies.
  EXPECT_EQ(s.bellFrequency, 2963);
  EXPECT_EQ(s.shelfFrequency, 7000);
  EXPECT_EQ(s.engaged, 1);
  EXPECT_EQ(s.oversamplingFactor, 0);
  EXPECT_EQ(s.latencyWhenEngaged, 16);
}

TEST(Orvel, CarriesItsIdentityAndStartsAsTheFrameworkDoes) {
  const OrvelPtr plug = MakeOrvel();
  EXPECT_EQ(static_cast<AAX_CTypeID>(plug->GetUniqueID()), AAX_FourCC("ORV1"));
  EXPECT_EQ(static_cast<AAX_CTypeID>(plug->GetMakerID()), AAX_FourCC("Mrwq"));
  EXPECT_STREQ(plug->GetPluginName(), "Orvel");
  EXPECT_STREQ(plug->GetMakerName(), "MorrowQuill");
  EXPECT_EQ(plug->GetPluginVersion(), 0x10000);
  // No latency is reported until a block has been processed.
  EXPECT_EQ(plug->GetLatency(), 0);
  EXPECT_EQ(plug->GetSampleRate(), 48000.0);
  EXPECT_EQ(plug->GetBlockSize(), 512);
  // Editor limits run from about half to double the default size of 1025 by 351.
  EXPECT_EQ(plug->GetEditorWidth(), 1025);
  EXPECT_EQ(plug->GetEditorHeight(), 351);
  EXPECT_EQ(plug->GetMinWidth(), 512);
  EXPECT_EQ(plug->GetMaxWidth(), 2050);
  EXPECT_EQ(plug->GetMinHeight(), 175);
  EXPECT_EQ(plug->GetMaxHeight(), 702);
  const iplug::EditorGeometry remembered = plug->GetRememberedGeometry();
  EXPECT_EQ(remembered.width, 0);
  EXPECT_EQ(remembered.height, 0);
  EXPECT_EQ(remembered.scale, 0.0f);
}

TEST(Orvel, ChangeDispatchRunsTheMappingOfTheNamedParameterOnly) {
  const OrvelPtr plug = MakeOrvel();
  // Set stores values without notifying, so only the OnParamChange call for Output applies a
  // mapping.
  plug->GetParam(kOutput)->Set(12.0);
  plug->GetParam(kHighBoost)->Set(10.0);
  plug->OnParamChange(kOutput, iplug::ParamChangeSource::kHost, -1);
  SignalPathSettings s = plug->GetSignalPath().Settings();
  EXPECT_NEAR(s.outputGain, 3.98107170553, 1e-11);
  EXPECT_EQ(s.highBoostDb, 0.0) << "High Boost was stored but not dispatched";

  // Indices just outside 0 to kParamCount - 1 are ignored and leave the settings unchanged.
  for (int index : {-1, static_cast<int>(kParamCount)})
    plug->OnParamChange(index, iplug::ParamChangeSource::kUI, -1);
  s = plug->GetSignalPath().Settings();
  EXPECT_NEAR(s.outputGain, 3.98107170553, 1e-11);
  EXPECT_EQ(s.highBoostDb, 0.0);
}

TEST(Orvel, BlockReportsTheChainsLatencyOnceThroughTheFramework) {
  const OrvelPtr plug = MakeOrvel();
  double in[2][8] = {};
  double out[2][8] = {};
  double* inputs[2] = {in[0], in[1]};
  double* outputs[2] = {out[0], out[1]};

  // Even a zero-frame block reports the engaged latency of 16.
  plug->ProcessAudioBlock(inputs, outputs, 0);
  EXPECT_EQ(plug->GetLatency(), 16) << "reported even for an empty block";

  plug->GetParam(kOversampling)->Set(1.0);
  // Turning oversampling on raises the chain's latency to 80.
  plug->OnParamChange(kOversampling, iplug::ParamChangeSource::kHost, -1);
  plug->ProcessAudioBlock(inputs, outputs, 8);
  EXPECT_EQ(plug->GetLatency(), 80);

  plug->GetParam(kBypass)->Set(0.0);
  // Disengaging through Bypass reports zero latency.
  plug->OnParamChange(kBypass, iplug::ParamChangeSource::kHost, -1);
  plug->ProcessAudioBlock(inputs, outputs, 8);
  EXPECT_EQ(plug->GetLatency(), 0);
  EXPECT_EQ(out[0][0], -1e-15) << "the dry output is the input minus the offset";
}

} // namespace
