#pragma once

#include "dsp/SignalPath.h"
#include "platform/iplug/IPlugAAX.h"
#include "plugin/ParamIndex.h"

// The equaliser plug-in: one object per inserted instance, made by CreatePluginInstance and
// released by the host through its reference count.
class Orvel final : public iplug::IPlugAAX {
public:
  explicit Orvel(const iplug::InstanceInfo& info);

  // The identity and capabilities handed to the framework.
  static iplug::PlugInConfiguration Configuration();

  using iplug::IEditorDelegate::OnParamChange;
  // Host, editor or constructing thread: parameter paramIdx's value into the signal path's settings.
  void OnParamChange(int paramIdx) override;

  // Audio thread.
  void ProcessAudioBlock(double** inputs, double** outputs, int nFrames) override;
  void OnStreamReset() override;

  // The host's initialise call: the host parameters, the sample rate, the stream reset.
  AAX_Result SetUpHostParameters() override;
  // Any host thread: a host parameter update.
  AAX_Result OnHostParamUpdate(AAX_CParamID id, double normalized, AAX_EUpdateSource source) override;

  // The saved state: the editor geometry (width, height, draw scale), then every parameter's
  // plain value as a float64. Runs on the thread of the host's chunk call.
  static constexpr int32_t kEditorGeometryBytes = 12;
  bool SerializeSessionState(iplug::StateChunk& chunk) const override;
  int32_t UnserializeSessionState(const iplug::StateChunk& chunk, int32_t startPos) override;
  bool SerializeEditorGeometry(iplug::StateChunk& chunk) const override;
  int32_t UnserializeEditorGeometry(const iplug::StateChunk& chunk, int32_t startPos) override;
  // Within 1e-5 in single precision, so that values that passed through float32 still match.
  bool CompareParamValues(const unsigned char* values, int32_t startIdx) const override;

  // The host's chunk calls, from its non-audio threads: the saved state as the one chunk, 'ORV1'.
  // A restore copies at most this many bytes of a record; only the first 100 are ever read.
  static constexpr int32_t kMaxRestoredChunkBytes = 64 * 1024;
  AAX_Result ChunkIdAtIndex(int32_t index, AAX_CTypeID* chunkID) const override;
  AAX_Result ChunkByteSize(AAX_CTypeID chunkID, uint32_t* size) const override;
  AAX_Result WriteChunk(AAX_CTypeID chunkID, HostChunkRecord* chunk) const override;
  AAX_Result RestoreChunk(AAX_CTypeID chunkID, const HostChunkRecord* chunk) override;
  AAX_Result CompareChunkWithState(const HostChunkRecord* chunk, AAX_CBoolean* equal) const override;

  const SignalPath& GetSignalPath() const { return mSignalPath; }

private:
  SignalPath mSignalPath;
};
