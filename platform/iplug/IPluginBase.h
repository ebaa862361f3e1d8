#pragma once

#include <cstdint>

#include "platform/igraphics/IGEditorDelegate.h"
#include "platform/iplug/PlugInConfiguration.h"
#include "platform/iplug/StateChunk.h"

namespace iplug {

// The plug-in's identity as the framework keeps it, over the editor delegate and its parameters.
class IPluginBase : public igraphics::IGEditorDelegate {
public:
  static constexpr int kMaxNameLength = 128;

  IPluginBase(const PlugInConfiguration& config);

  const char* GetPluginName() const { return mPluginName; }
  const char* GetProductName() const { return mProductName; }
  const char* GetMakerName() const { return mMakerName; }
  int32_t GetPluginVersion() const { return mVersion; }
  int32_t GetUniqueID() const { return mUniqueID; }
  int32_t GetMakerID() const { return mMakerID; }
  bool HasEditor() const { return mHasEditor; }
  bool DoesStateChunks() const { return mStateChunks; }

  // The saved state, on the thread of the host's chunk call. The defaults write and read the
  // parameter values alone. The reader gives the position after the last value read, or -1 when
  // the data ran out.
  virtual bool SerializeSessionState(StateChunk& chunk) const { return SerializeParams(chunk); }
  virtual int32_t UnserializeSessionState(const StateChunk& chunk, int32_t startPos) {
    return UnserializeParams(chunk, startPos);
  }
  // The editor's part of the state, for a plug-in that keeps one; the framework keeps none.
  virtual bool SerializeEditorGeometry(StateChunk& /*chunk*/) const { return true; }
  virtual int32_t UnserializeEditorGeometry(const StateChunk& /*chunk*/, int32_t startPos) {
    return startPos;
  }
  // Whether the stored run of little-endian float64 values (any alignment), from value startIdx
  // on, holds every parameter's current value; the default asks for exact equality.
  virtual bool CompareParamValues(const unsigned char* values, int32_t startIdx) const;

  // Appends every parameter's value as a float64 in index order, stopping at the first failed append.
  bool SerializeParams(StateChunk& chunk) const;
  // Reads one float64 per parameter in index order and stores it constrained, until a read fails:
  // that parameter gets its constrained 0.0 and the later ones keep theirs. Then every parameter's
  // change goes out with source Preset, whatever was read.
  int32_t UnserializeParams(const StateChunk& chunk, int32_t startPos);

private:
  char mPluginName[kMaxNameLength] = {};
  char mProductName[kMaxNameLength] = {};
  char mMakerName[kMaxNameLength] = {};
  int32_t mVersion;
  int32_t mUniqueID;
  int32_t mMakerID;
  bool mHasEditor;
  bool mStateChunks;
};

} // namespace iplug
