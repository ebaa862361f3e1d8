/*
 * Keeps the plug-in's fixed identity from its configuration, and writes, reads and compares the
 * parameter values as a flat run of float64 values in index order.
 */
#include "platform/iplug/IPluginBase.h"

#include <cstddef>
#include <cstdio>

namespace iplug {

namespace {
void CopyName(char (&field)[IPluginBase::kMaxNameLength], const char* text) {
  // A name longer than 127 characters is cut to leave room for the terminator; a null name becomes
  // empty.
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

bool IPluginBase::SerializeParams(StateChunk& chunk) const {
  for (int i = 0; i < NParams(); ++i)
    if (!chunk.Put(GetParam(i)->Value()))
      return false;
  return true;
}

int32_t IPluginBase::UnserializeParams(const StateChunk& chunk, int32_t startPos) {
  int32_t pos = startPos;
  // The position is passed through each Get, so each value is read directly after the previous
  // one.
  for (int i = 0; i < NParams() && pos >= 0; ++i) {
    double value = 0.0;
    pos = chunk.Get(&value, pos);
    GetParam(i)->Set(value);
  }
  OnParamReset(ParamChangeSource::kPreset);
  return pos;
}

bool IPluginBase::CompareParamValues(const unsigned char* values, int32_t startIdx) const {
  for (int i = 0; i < NParams(); ++i) {
    // Value i sits at byte offset 8 × (startIdx + i): for startIdx 2, parameter 0's value starts
    // at byte 16.
    const std::size_t offset = sizeof(double) * static_cast<std::size_t>(startIdx + i);
    if (LoadLittleEndianDouble(values + offset) != GetParam(i)->Value())
      return false;
  }
  return true;
}

} // namespace iplug
