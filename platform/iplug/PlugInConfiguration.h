#pragma once

#include <cstdint>

namespace iplug {

// The plug-in's fixed identity and capabilities, handed to the framework at construction.
struct PlugInConfiguration {
  int32_t paramCount;
  int32_t presetCount;
  const char* channelIOText;
  const char* effectName;
  const char* productTitle;
  const char* makerName;
  int32_t versionCode;
  int32_t pluginCode;
  int32_t makerCode;
  int32_t startLatency;
  bool receivesMidi;
  bool sendsMidi;
  bool handlesMpe;
  bool savesChunks;
  int32_t pluginKind;
  bool hasEditor;
  int32_t editorWidth;
  int32_t editorHeight;
  int32_t editorMinWidth;
  int32_t editorMaxWidth;
  int32_t editorMinHeight;
  int32_t editorMaxHeight;
  bool hostResizes;
  const char* extraText;
};

// The host's per-instance record handed through the factory; nothing here reads it.
struct InstanceInfo {};

} // namespace iplug
