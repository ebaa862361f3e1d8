#include "platform/iplug/IPluginBase.h"

#include <cstdio>

namespace iplug {

namespace {
void CopyName(char (&field)[IPluginBase::kMaxNameLength], const char* text) {
  std::snprintf(field, sizeof field, "%s", text ? text : "");
}
} // namespace

IPluginBase::IPluginBase(const PlugInConfiguration& config)
    : IGEditorDelegate(config.paramCount), mVersion(config.versionCode), mUniqueID(config.pluginCode),
      mMakerID(config.makerCode), mHasEditor(config.hasEditor), mStateChunks(config.savesChunks) {
  CopyName(mPluginName, config.effectName);
  CopyName(mProductName, config.productTitle);
  CopyName(mMakerName, config.makerName);
  SetEditorSize(config.editorWidth, config.editorHeight);
  SetEditorSizeLimits(config.editorMinWidth, config.editorMaxWidth, config.editorMinHeight,
                      config.editorMaxHeight);
}

} // namespace iplug
