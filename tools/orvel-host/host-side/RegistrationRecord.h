#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/aax/AAX.h"
#include "platform/aax/AAX_ICollection.h"
#include "tools/orvel-host/host-side/CallLog.h"

namespace orvel::host {

// What the module declared during registration, as the host recorded it, call by call.

using Property = std::pair<int32_t, int32_t>; // number, value

struct ComponentRecord {
  std::vector<RecordedCall> declarations; // every call on the component descriptor, in order
  std::vector<Property> properties;       // of the map registered with the process procedure
  AAX_CProcessProc processProc = nullptr;
  bool added = false; // handed to the effect descriptor's AddComponent

  std::optional<int32_t> PropertyValue(int32_t number) const;
  // Channels of the main input and output stem formats (low 16 bits); 0 when undeclared.
  int InputChannels() const;
  int OutputChannels() const;
};

struct ProcedureRecord {
  int32_t id;
  AAX_CCreateObjectProc proc;
};

struct EffectRecord {
  std::optional<std::string> effectId; // set when the collection's AddEffect took it
  std::vector<std::string> names;
  std::vector<uint32_t> categories;
  std::vector<ProcedureRecord> procedures;
  std::vector<ComponentRecord> components; // in creation order

  AAX_CCreateObjectProc Procedure(int32_t id) const;
  // The first added component with these main input and output channels, or null.
  const ComponentRecord* ComponentFor(int channels) const;
};

struct RegistrationRecord {
  acfResult result = ACF_OK;
  bool definitionHandedOut = false;  // the out-pointer came back holding the host's definition
  std::vector<RecordedCall> calls;   // every call on the host's objects, in order
  std::vector<EffectRecord> effects; // in creation order
  std::optional<std::string> manufacturer;
  std::vector<std::string> packageNames;
  std::optional<uint32_t> packageVersion;

  // The effect that the collection took, else the first one described; null when none.
  const EffectRecord* MainEffect() const;
};

} // namespace orvel::host
