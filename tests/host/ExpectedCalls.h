/*
 * Holds the recording host and the call lists that the component and effect tests expect. The host
 * names the framework's callbacks in its log, so pointer arguments appear as words.
 * PluginProperties gives the fixed property list, PluginComponentCalls wraps it in the full
 * declaration of one component, and OrvelDescriptionCalls chains two such components between the
 * effect's opening and closing calls.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/iplug/AAXProcedures.h"
#include "plugin/Factory.h"
#include "tools/orvel-host/host-side/RegistrationHost.h"

using orvel::host::Call;

// The shared recording host, with the framework's render callback and creation procedures named
// in its log as "render", "create-parameters" and "create-gui".
class RecordingHost : public orvel::host::RegistrationHost {
public:
  // Registered at construction, before any description runs, so every recorded pointer argument
  // can already be matched to its name.
  RecordingHost() {
    Log().NamePointer(reinterpret_cast<const void*>(&iplug::AAX_RenderAudio), "render");
    Log().NamePointer(
        reinterpret_cast<const void*>(&iplug::AAX_CreateEffectParametersProc<&iplug::CreatePluginInstance>),
        "create-parameters");
    Log().NamePointer(reinterpret_cast<const void*>(&iplug::AAX_CreateEffectGUI), "create-gui");
  }
};

// Every method of the component descriptor, to make them all fail.
inline const std::vector<std::string> kComponentMethods{
    "component.AddAudioIn",       "component.AddAudioOut",          "component.AddAudioBufferLength",
    "component.AddClock",         "component.AddSideChainIn",       "component.AddDataInPort",
    "component.AddAuxOutputStem", "component.AddPrivateData",       "component.AddMeters",
    "component.AddMIDINode",      "component.AddProcessProc_Native"};

// The properties that every component of this plug-in declares, in order.
inline std::vector<std::string> PluginProperties(int32_t stemFormat, AAX_CTypeID typeCode,
                                                 AAX_CTypeID secondTypeCode) {
  return {Call("map.AddProperty", 56, 0),
          Call("map.AddProperty", 51, stemFormat),
          Call("map.AddProperty", 52, stemFormat),
          Call("map.AddProperty", 60, 1),
          Call("map.AddProperty", 300, 1),
          Call("map.AddProperty", 306, 1),
          Call("map.AddProperty", 11, AAX_FourCC("Mrwq")),
          Call("map.AddProperty", 12, AAX_FourCC("ORV1")),
          Call("map.AddProperty", 13, typeCode),
          Call("map.AddProperty", 14, secondTypeCode)};
}

// Every call that declares one component of this plug-in, from the new descriptor to adding it.
inline std::vector<std::string> PluginComponentCalls(int component, int32_t stemFormat, AAX_CTypeID typeCode,
                                                     AAX_CTypeID secondTypeCode) {
  // Private data first fills field 6 and then fields 4 and 5, which the MIDI nodes use when they
  // are switched on. The transport node takes field 7.
  std::vector<std::string> calls{
      Call("effect.NewComponentDescriptor"), Call("component.AddPrivateData", 6, 4, 0),
      Call("component.AddPrivateData", 4, 4, 0), Call("component.AddPrivateData", 5, 4, 0),
      Call("component.AddMIDINode", 7, 3, "Transport", 0xFFFF)};
  for (int field = 8; field <= 22; ++field)
    calls.push_back(Call("component.AddPrivateData", field, 4, 0));
  // Field 24 is plain private data when there are no meters. The property map is made only after
  // every field is declared.
  for (const std::string& call :
       {Call("component.AddAudioIn", 0), Call("component.AddAudioOut", 1),
        Call("component.AddAudioBufferLength", 2), Call("component.AddClock", 3),
        Call("component.AddPrivateData", 24, 4, 0), Call("component.AddPrivateData", 23, 8, 0),
        Call("component.AddDataInPort", 25, 8, 1), Call("component.NewPropertyMap")})
    calls.push_back(call);
  for (const std::string& call : PluginProperties(stemFormat, typeCode, secondTypeCode))
    calls.push_back(call);
  calls.push_back(Call("component.AddProcessProc_Native", "render", 0, "null", "null", "null"));
  calls.push_back(Call("effect.AddComponent", component));
  return calls;
}

// Joins the parts end to end in the order given.
inline std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const std::vector<std::string>& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Everything the plug-in's own description says to a host that accepts every call.
inline std::vector<std::string> OrvelDescriptionCalls() {
  // The effect's names and category come first, then components 0 (mono, IEF1/IEA1) and 1 (stereo,
  // IEF2/IEA2), then both procedures. The collection calls come last.
  return Joined(
      {{Call("collection.NewDescriptor"), Call("effect.AddName", "Orvel"),
        Call("collection.AddPackageName", "Orvel"), Call("effect.AddCategory", 1)},
       PluginComponentCalls(0, 0x00000001, AAX_FourCC("IEF1"), AAX_FourCC("IEA1")),
       PluginComponentCalls(1, 0x00010002, AAX_FourCC("IEF2"), AAX_FourCC("IEA2")),
       {Call("effect.AddProcPtr", "create-parameters", 0), Call("effect.AddProcPtr", "create-gui", 1),
        Call("collection.AddEffect", "com.MorrowQuill.aax.Orvel", 0),
        Call("collection.SetManufacturerName", "Morrow Quill"),
        Call("collection.SetPackageVersion", 0x00010000)}});
}
