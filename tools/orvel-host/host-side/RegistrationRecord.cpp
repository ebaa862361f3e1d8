/*
 * Lookups over what registration recorded: properties by number, procedures by id, the added
 * component for a channel count, and the main effect.
 */
#include "tools/orvel-host/host-side/RegistrationRecord.h"

namespace orvel::host {

std::optional<int32_t> ComponentRecord::PropertyValue(int32_t number) const {
  // When a number repeats, the first property recorded with it wins.
  for (const auto& [property, value] : properties)
    if (property == number)
      return value;
  return std::nullopt;
}

namespace {

int StemChannels(std::optional<int32_t> stemFormat) {
  // A missing property, or AAX_eStemFormat_None, counts as no channels.
  if (!stemFormat || *stemFormat == AAX_eStemFormat_None)
    return 0;
  // For example, 0x00010002 masked with 0xFFFF gives 2.
  return static_cast<int>(static_cast<uint32_t>(*stemFormat) & 0xFFFFu);
}

} // namespace

int ComponentRecord::InputChannels() const {
  return StemChannels(PropertyValue(AAX_eProperty_InputStemFormat));
}

int ComponentRecord::OutputChannels() const {
  return StemChannels(PropertyValue(AAX_eProperty_OutputStemFormat));
}

AAX_CCreateObjectProc EffectRecord::Procedure(int32_t id) const {
  for (const ProcedureRecord& procedure : procedures)
    if (procedure.id == id)
      return procedure.proc;
  return nullptr;
}

const ComponentRecord* EffectRecord::ComponentFor(int channels) const {
  for (const ComponentRecord& component : components)
    if (component.added && component.InputChannels() == channels && component.OutputChannels() == channels)
      return &component;
  return nullptr;
}

const EffectRecord* RegistrationRecord::MainEffect() const {
  for (const EffectRecord& effect : effects)
    if (effect.effectId)
      return &effect;
  // When no effect carries an id, this falls back to the first effect described.
  return effects.empty() ? nullptr : &effects.front();
}

} // namespace orvel::host
