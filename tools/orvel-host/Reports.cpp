#include "tools/orvel-host/Reports.h"

#include <cctype>
#include <cstdio>
#include <iomanip>
#include <variant>

namespace orvel::host {

namespace {

std::string Hex32(int64_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(static_cast<uint32_t>(value)));
  return text;
}

// The four characters of a four-character identifier, when all are letters, digits or blanks.
std::optional<std::string> FourCharacters(int64_t value) {
  const auto bits = static_cast<uint32_t>(value);
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const auto character = static_cast<unsigned char>((bits >> shift) & 0xFFu);
    if (!std::isalnum(character) && character != ' ')
      return std::nullopt;
    text += static_cast<char>(character);
  }
  return text;
}

std::string ValueText(int64_t value) {
  std::string text = std::to_string(value) + " (" + Hex32(value);
  if (const auto characters = FourCharacters(value))
    text += " '" + *characters + "'";
  return text + ")";
}

std::string ArgumentText(const CallArgument& argument) {
  if (const auto* integer = std::get_if<int64_t>(&argument))
    return std::to_string(*integer);
  if (const auto* text = std::get_if<std::string>(&argument))
    return "\"" + *text + "\"";
  std::string list;
  for (const int64_t item : std::get<std::vector<int64_t>>(argument))
    list += (list.empty() ? "" : ",") + std::to_string(item);
  return "[" + list + "]";
}

std::string CallText(const RecordedCall& call) {
  std::string text = call.method;
  if (call.field)
    text += " field " + std::to_string(*call.field);
  for (const auto& [name, value] : call.arguments)
    text += " " + name + "=" + ArgumentText(value);
  if (call.result != AAX_SUCCESS)
    text += " -> " + std::to_string(call.result);
  return text;
}

template <class Items, class ToText>
std::string Joined(const Items& items, ToText toText) {
  std::string text;
  for (const auto& item : items)
    text += (text.empty() ? "" : ", ") + toText(item);
  return text.empty() ? "(none)" : text;
}

Json ComponentJson(const ComponentRecord& component) {
  Json json;
  json["added"] = component.added;
  json["inputChannels"] = component.InputChannels();
  json["outputChannels"] = component.OutputChannels();
  json["declarations"] = Json::array();
  for (const RecordedCall& call : component.declarations)
    json["declarations"].push_back(RecordedCallJson(call));
  json["properties"] = Json::array();
  for (const auto& [number, value] : component.properties)
    json["properties"].push_back(Json::array({number, value}));
  return json;
}

} // namespace

std::string ExactNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

Json RecordedCallJson(const RecordedCall& call) {
  Json json;
  json["call"] = call.Name();
  if (call.field)
    json["field"] = *call.field;
  for (const auto& [name, value] : call.arguments)
    std::visit([&, &key = name](const auto& item) { json[key] = item; }, value);
  if (call.result != AAX_SUCCESS)
    json["result"] = call.result;
  return json;
}

Json RegistrationJson(const RegistrationRecord& registration, const std::vector<TraceMessage>& traces,
                      const std::vector<AssertionReport>& assertions) {
  const EffectRecord* effect = registration.MainEffect();
  Json json;
  json["result"] = registration.result;
  json["definition"] = registration.definitionHandedOut;
  json["effectId"] = effect && effect->effectId ? Json(*effect->effectId) : Json(nullptr);
  json["names"] = effect ? Json(effect->names) : Json::array();
  json["categories"] = effect ? Json(effect->categories) : Json::array();
  json["procedures"] = Json::array();
  if (effect)
    for (const ProcedureRecord& procedure : effect->procedures)
      json["procedures"].push_back(procedure.id);
  json["manufacturer"] = registration.manufacturer ? Json(*registration.manufacturer) : Json(nullptr);
  json["packageNames"] = registration.packageNames;
  json["packageVersion"] = registration.packageVersion ? Json(*registration.packageVersion) : Json(nullptr);
  json["components"] = Json::array();
  if (effect)
    for (const ComponentRecord& component : effect->components)
      json["components"].push_back(ComponentJson(component));
  json["calls"] = Json::array();
  for (const RecordedCall& call : registration.calls)
    json["calls"].push_back(RecordedCallJson(call));
  json["traces"] = Json::array();
  for (const TraceMessage& trace : traces)
    json["traces"].push_back({{"priority", trace.priority}, {"message", trace.message}});
  json["assertions"] = Json::array();
  for (const AssertionReport& report : assertions)
    json["assertions"].push_back(
        {{"file", report.file}, {"line", report.line}, {"note", report.note}, {"flags", report.flags}});
  return json;
}

void PrintRegistration(std::ostream& out, const RegistrationRecord& registration) {
  const EffectRecord* effect = registration.MainEffect();
  const auto line = [&](const char* label, const std::string& value) {
    out << std::left << std::setw(18) << label << value << '\n';
  };
  line("result", std::to_string(registration.result) + (registration.result == ACF_OK ? " (success)" : " (failure)"));
  if (!effect) {
    line("effect", "(none described)");
    return;
  }
  line("effect", effect->effectId ? *effect->effectId : "(not added)");
  line("names", Joined(effect->names, [](const std::string& name) { return "\"" + name + "\""; }));
  line("categories", Joined(effect->categories, [](uint32_t category) { return std::to_string(category); }));
  line("procedures", Joined(effect->procedures, [](const ProcedureRecord& procedure) {
         return std::to_string(procedure.id) +
                (procedure.id == kAAX_ProcPtrID_Create_EffectParameters ? " (effect parameters)"
                 : procedure.id == kAAX_ProcPtrID_Create_EffectGUI      ? " (editor)"
                                                                        : "");
       }));
  line("manufacturer", registration.manufacturer ? "\"" + *registration.manufacturer + "\"" : "(none)");
  line("package names", Joined(registration.packageNames, [](const std::string& name) { return "\"" + name + "\""; }));
  line("package version", registration.packageVersion ? Hex32(*registration.packageVersion) : "(none)");
  for (size_t i = 0; i < effect->components.size(); ++i) {
    const ComponentRecord& component = effect->components[i];
    out << "component " << i << ": " << component.InputChannels() << " in, " << component.OutputChannels()
        << " out" << (component.added ? "" : " (not added)") << '\n';
    out << "  declarations\n";
    for (size_t d = 0; d < component.declarations.size(); ++d)
      out << "    " << std::right << std::setw(2) << d + 1 << "  " << CallText(component.declarations[d]) << '\n';
    out << "  properties\n";
    for (const auto& [number, value] : component.properties)
      out << "    " << std::right << std::setw(4) << number << "  " << ValueText(value) << '\n';
  }
}

Json ParametersJson(const std::vector<HostParameter>& parameters) {
  Json json = Json::array();
  for (const HostParameter& parameter : parameters)
    json.push_back({{"id", parameter.id},
                    {"name", parameter.name},
                    {"type", parameter.type},
                    {"steps", parameter.steps},
                    {"discrete", parameter.discrete},
                    {"automatable", parameter.automatable},
                    {"normalized", parameter.defaultNormalized},
                    {"text", parameter.defaultText}});
  return json;
}

void PrintParameters(std::ostream& out, const std::vector<HostParameter>& parameters) {
  out << std::left << std::setw(5) << "id" << std::setw(22) << "name" << std::setw(8) << "type" << std::setw(7)
      << "steps" << std::setw(12) << "kind" << std::setw(13) << "automatable" << std::setw(12) << "default"
      << "text\n";
  for (const HostParameter& parameter : parameters)
    out << std::left << std::setw(5) << ("\"" + parameter.id + "\"") << std::setw(22) << parameter.name
        << std::setw(8) << parameter.type << std::setw(7) << parameter.steps << std::setw(12)
        << (parameter.discrete ? "discrete" : "continuous") << std::setw(13) << (parameter.automatable ? "yes" : "no")
        << std::setw(12) << ExactNumber(parameter.defaultNormalized) << parameter.defaultText << '\n';
}

Json RenderSummaryJson(const RenderSummary& summary) {
  Json json;
  json["input"] = summary.input;
  json["output"] = summary.output;
  json["frames"] = summary.frames;
  json["sampleRate"] = summary.sampleRate;
  json["channels"] = summary.channels;
  json["latency"] = summary.latency;
  json["block"] = summary.block;
  json["raw"] = summary.raw;
  json["paramSource"] = summary.params.fromStateChunk ? "state chunk" : "normalized";
  json["params"] = Json::object();
  json["paramText"] = Json::object();
  for (const ParameterValue& value : summary.params.values) {
    json["params"][value.name] = value.value;
    json["paramText"][value.name] = value.text;
  }
  return json;
}

void PrintRenderSummary(std::ostream& out, const RenderSummary& summary) {
  const auto line = [&](const char* label, const std::string& value) {
    out << std::left << std::setw(12) << label << value << '\n';
  };
  line("input", summary.input);
  line("output", summary.output);
  line("frames", std::to_string(summary.frames));
  line("sampleRate", ExactNumber(summary.sampleRate));
  line("channels", std::to_string(summary.channels));
  line("latency", std::to_string(summary.latency) +
                      (summary.raw ? " (output as the plug-in gave it)" : " (output aligned to the input)"));
  line("block", std::to_string(summary.block));
  out << "params      "
      << (summary.params.fromStateChunk ? "plain values, from the saved state:"
                                        : "normalised values (the module gives no saved state):")
      << '\n';
  for (const ParameterValue& value : summary.params.values)
    out << "  " << std::left << std::setw(22) << value.name << std::setw(26) << ExactNumber(value.value) << value.text
        << '\n';
}

} // namespace orvel::host
