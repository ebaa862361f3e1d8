#pragma once

#include <cstdint>

#include "platform/igraphics/IGEditorDelegate.h"
#include "platform/iplug/PlugInConfiguration.h"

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
