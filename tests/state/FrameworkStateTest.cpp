// The framework's own state writer and reader, which a plug-in without editor state keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StateTestSupport.h"
#include "platform/iplug/IPluginBase.h"

namespace {

using iplug::ParamChangeSource;
using state_test::Hex;

// A plug-in with two parameters and no editor state. It records each change callback as text, so
// tests can check which callbacks the default reader makes and in what order.
class PlainPlug final : public iplug::IPluginBase {
public:
  PlainPlug() : IPluginBase(Configuration()) {
    GetParam(0)->InitDouble("Gain", 0.0, -10.0, 10.0, 0.5);
    GetParam(1)->InitInt("Mode", 1, 0, 3);
  }

  using IEditorDelegate::OnParamChange;
  // Logs the value the parameter holds when called, so a test sees the constrained value rather
  // than the stored one.
  void OnParamChange(int paramIdx) override {
    mEvents.push_back("change " + std::to_string(paramIdx) + " " +
                      std::to_string(GetParam(paramIdx)->Value()));
  }
  void OnParamChangeUI(int paramIdx, ParamChangeSource source) override {
    mEvents.push_back("ui " + std::to_string(paramIdx) + " source " +
                      std::to_string(static_cast<int>(source)));
  }

  std::vector<std::string> mEvents;

private:
  static iplug::PlugInConfiguration Configuration() {
    iplug::PlugInConfiguration config{};
    config.paramCount = 2;
    return config;
  }
};

// The chunk is 16 bytes: one double per parameter, in index order, with no header or geometry.
TEST(FrameworkState, TheDefaultWriterHoldsTheParameterValuesAlone) {
  PlainPlug plug;
  plug.GetParam(0)->Set(2.5);
  plug.GetParam(1)->Set(3.0);
  iplug::StateChunk chunk;
  EXPECT_TRUE(plug.SerializeSessionState(chunk));
  EXPECT_EQ(Hex({chunk.GetData(), chunk.GetData() + chunk.Size()}),
            "00 00 00 00 00 00 04 40 00 00 00 00 00 00 08 40");
}

TEST(FrameworkState, TheDefaultReaderConstrainsThenDispatchesEveryParameterAsAPreset) {
  PlainPlug plug;
  iplug::StateChunk chunk;
  chunk.Put(12.0);
  chunk.Put(2.6);
  // Gain 12.0 is constrained to its maximum 10.0, and Mode 2.6 to 3. Each change callback is
  // followed by a UI callback with source 2. The returned 16 is the position after the two
  // doubles.
  EXPECT_EQ(plug.UnserializeSessionState(chunk, 0), 16);
  EXPECT_EQ(plug.mEvents, (std::vector<std::string>{"change 0 10.000000", "ui 0 source 2",
                                                    "change 1 3.000000", "ui 1 source 2"}));

  plug.mEvents.clear();
  iplug::StateChunk shortChunk;
  shortChunk.Put(-4.0);
  // The chunk holds one double, so reading Mode fails: Mode still gets its constrained 0.0, both
  // parameters are still dispatched, and -1 is returned.
  EXPECT_EQ(plug.UnserializeSessionState(shortChunk, 0), -1);
  EXPECT_EQ(plug.mEvents, (std::vector<std::string>{"change 0 -4.000000", "ui 0 source 2",
                                                    "change 1 0.000000", "ui 1 source 2"}))
      << "the value where the data ran out is its constrained 0.0";
}

} // namespace
