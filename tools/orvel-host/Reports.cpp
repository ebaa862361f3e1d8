/*
 * Formats registration records, parameter lists, render summaries and state summaries either as
 * JSON or as aligned text columns. JSON output first passes through Safe, which rebuilds every
 * string and key with SafeText so that invalid UTF-8 bytes appear as \xNN escapes. Text output
 * uses fixed setw widths and shared helpers: Joined for comma lists, ValueText for property values
 * and PrintValues for final parameter values. Absent optional data becomes null in JSON and a
 * placeholder such as "(none)" in text.
 */
#include "tools/orvel-host/Reports.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <variant>

#include "tools/orvel-host/PropertyNames.h"

namespace orvel::host {

namespace {

// The length of the valid UTF-8 sequence at the start of text, or 0.
size_t SequenceLength(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  // The bounds check comes first, so a sequence cut off at the end of text gives 0 instead of
  // reading past it.
  const auto continues = [&](size_t i, unsigned char low = 0x80, unsigned char high = 0xBF) {
    return i < text.size() && byte(i) >= low && byte(i) <= high;
  };
  // Follows UTF-8's well-formed byte ranges. A byte below 0x80 stands alone, while 0xC0, 0xC1 and
  // lead bytes above 0xF4 never start a valid sequence. After 0xE0 and 0xF0 the second byte's
  // floor is raised to refuse overlong forms. After 0xED its ceiling is lowered to refuse
  // surrogates, and after 0xF4 to stay at or below U+10FFFF.
  const unsigned char lead = byte(0);
  if (lead < 0x80)
    return 1;
  if (lead >= 0xC2 && lead <= 0xDF)
    return continues(1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
    return continues(1, low, high) && continues(2) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
    return continues(1, low, high) && continues(2) && continues(3) ? 4 : 0;
  }
  return 0;
}

Json Safe(const Json& json) {
  // Recurses through arrays and objects, escaping keys as well as string values; numbers, booleans
  // and null pass through unchanged.
  if (json.is_string())
    return SafeText(json.get_ref<const std::string&>());
  if (json.is_array()) {
    Json array = Json::array();
    for (const Json& item : json)
      array.push_back(Safe(item));
    return array;
  }
  if (json.is_object()) {
    Json object = Json::object();
    for (const auto& item : json.items())
      object[SafeText(item.key())] = Safe(item.value());
    return object;
  }
  return json;
}

std::string Hex32(int64_t value) {
  char text[16];
  // Only the low 32 bits are printed, so -1 prints as 0xFFFFFFFF.
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(static_cast<uint32_t>(value)));
  return text;
}

// The four characters of a four-character identifier, when all are letters, digits or blanks.
std::optional<std::string> FourCharacters(int64_t value) {
  const auto bits = static_cast<uint32_t>(value);
  std::string text;
  // Reads from the most significant byte down, and any byte other than a letter, digit or blank
  // rejects the whole value.
  for (int shift = 24; shift >= 0; shift -= 8) {
    const auto character = static_cast<unsigned char>((bits >> shift) & 0xFFu);
    if (!std::isalnum(character) && character != ' ')
      return std::nullopt;
    text += static_cast<char>(character);
  }
  return text;
}

std::string ValueText(int64_t value) {
  // ValueText(1094861636) gives 1094861636 (0x41424344 'ABCD'), while a value with any other byte
  // gets no quoted part.
  std::string text = std::to_string(value) + " (" + Hex32(value);
  if (const auto characters = FourCharacters(value))
    text += " '" + *characters + "'";
  return text + ")";
}

template <class Items, class ToText> std::string Joined(const Items& items, ToText toText) {
  std::string text;
  for (const auto& item : items)
    text += (text.empty() ? "" : ", ") + toText(item);
  // An empty range yields "(none)", so a text line never ends blank.
  return text.empty() ? "(none)" : text;
}

Json PropertyJson(const Property& property) {
  const char* name = PropertyName(property.first);
  // The name is null for a number the property table does not hold.
  return {
      {"number", property.first}, {"name", name ? Json(name) : Json(nullptr)}, {"value", property.second}};
}

Json ComponentJson(const ComponentRecord& component) {
  Json json;
  json["added"] = component.added;
  json["inputChannels"] = component.InputChannels();
  json["outputChannels"] = component.OutputChannels();
  json["declarations"] = Json::array();
  // Declarations and properties keep their recorded order.
  for (const RecordedCall& call : component.declarations)
    json["declarations"].push_back(RecordedCallJson(call));
  json["properties"] = Json::array();
  for (const Property& property : component.properties)
    json["properties"].push_back(PropertyJson(property));
  return json;
}

Json ValuesJson(const FinalValues& values) {
  Json json = Json::array();
  for (const ParameterValue& value : values.values)
    json.push_back({{"name", value.name},
                    {"text", value.text},
                    {"normalized", value.normalized},
                    {"value", value.value}});
  return json;
}

// The peak in decibels relative to full scale, rounded to hundredths.
double PeakDbfs(float peak) {
  // Computes 20 * log10 and rounds it to hundredths by scaling with 2000: a peak of 0.5 gives
  // -602.06, rounded to -602, so -6.02. The summaries show the result only for a peak above zero,
  // where the logarithm is finite.
  return std::round(2000.0 * std::log10(static_cast<double>(peak))) / 100.0;
}

void PrintValues(std::ostream& out, const FinalValues& values) {
  // The heading tells whether the values are plain values from the state chunk or normalised ones.
  out << "params      "
      << (values.fromStateChunk ? "plain values:" : "normalised values (the module gives no saved state):")
      << '\n';
  for (const ParameterValue& value : values.values)
    out << "  " << std::left << std::setw(22) << value.name << std::setw(12) << value.text
        << ExactNumber(value.value) << '\n';
}

} // namespace

std::string SafeText(std::string_view text) {
  std::string safe;
  while (!text.empty()) {
    // Copies each valid sequence whole, replaces one bad byte with \xNN and resumes at the next
    // byte: "a", the byte 0xFF, then "b" becomes a\xFFb.
    const size_t length = SequenceLength(text);
    if (length == 0) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X",
                    static_cast<unsigned>(static_cast<unsigned char>(text[0])));
      safe += escaped;
      text.remove_prefix(1);
    } else {
      safe.append(text.substr(0, length));
      text.remove_prefix(length);
    }
  }
  return safe;
}

std::string DumpJson(const Json& json) {
  // Indents by two spaces and keeps non-ASCII as UTF-8 instead of escaping it; the replace handler
  // is a backstop, since Safe has already escaped invalid bytes.
  return Safe(json).dump(2, ' ', false, Json::error_handler_t::replace);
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
  // Without a main effect every effect field is null or an empty array, while the manufacturer,
  // package, call, trace and assertion data are still reported.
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
  line("result",
       std::to_string(registration.result) + (registration.result == ACF_OK ? " (success)" : " (failure)"));
  // With no main effect only the result line is printed.
  if (!effect) {
    line("effect", "(none described)");
    return;
  }
  line("effect", effect->effectId ? *effect->effectId : "(not added)");
  line("names", Joined(effect->names, [](const std::string& name) { return "\"" + name + "\""; }));
  line("categories", Joined(effect->categories, [](uint32_t category) { return std::to_string(category); }));
  line("procedures", Joined(effect->procedures, [](const ProcedureRecord& procedure) {
         // Two procedure ids get a readable label, and every other id prints as a bare number.
         return std::to_string(procedure.id) +
                (procedure.id == kAAX_ProcPtrID_Create_EffectParameters ? " (effect parameters)"
                 : procedure.id == kAAX_ProcPtrID_Create_EffectGUI      ? " (editor)"
                                                                        : "");
       }));
  line("manufacturer", registration.manufacturer ? "\"" + *registration.manufacturer + "\"" : "(none)");
  line("package names",
       Joined(registration.packageNames, [](const std::string& name) { return "\"" + name + "\""; }));
  line("package version", registration.packageVersion ? Hex32(*registration.packageVersion) : "(none)");
  for (size_t i = 0; i < effect->components.size(); ++i) {
    const ComponentRecord& component = effect->components[i];
    // A component that was never added is still listed, marked "(not added)".
    out << "component " << i << ": " << component.InputChannels() << " in, " << component.OutputChannels()
        << " out" << (component.added ? "" : " (not added)") << '\n';
    out << "  declarations\n";
    for (size_t d = 0; d < component.declarations.size(); ++d) {
      const RecordedCall& call = component.declarations[d];
      // Declarations are numbered from 1, and a failing one shows its result after an arrow.
      out << "    " << std::right << std::setw(2) << d + 1 << "  " << call.Text()
          << (call.result == AAX_SUCCESS ? "" : " -> " + std::to_string(call.result)) << '\n';
    }
    out << "  properties\n";
    for (const auto& [number, value] : component.properties) {
      const char* name = PropertyName(number);
      // Property numbers without a table name print as (unnamed); values show decimal, hexadecimal
      // and, when all four bytes qualify, four characters.
      out << "    " << std::right << std::setw(4) << number << "  " << std::left << std::setw(25)
          << (name ? name : "(unnamed)") << ValueText(value) << '\n';
    }
  }
}

namespace {

Json ValueTextsJson(const HostParameter& parameter) {
  Json json = Json::array();
  // One entry per value text, pairing the shown value with its text.
  for (const HostParameter::ValueText& value : parameter.valueTexts)
    json.push_back({{"value", value.shown}, {"text", value.text}});
  return json;
}

} // namespace

Json ParametersJson(const AAX_IACFEffectParameters& effect, const std::vector<HostParameter>& parameters) {
  Json json = Json::array();
  for (const HostParameter& parameter : parameters)
    json.push_back({{"id", parameter.id},
                    {"name", parameter.name},
                    {"type", parameter.type},
                    {"steps", parameter.steps},
                    {"discrete", parameter.discrete},
                    {"automatable", parameter.automatable},
                    {"switch", parameter.IsSwitch()},
                    {"min", parameter.minText},
                    {"max", parameter.maxText},
                    {"minValue", parameter.minNumber ? Json(*parameter.minNumber) : Json(nullptr)},
                    {"maxValue", parameter.maxNumber ? Json(*parameter.maxNumber) : Json(nullptr)},
                    {"unit", parameter.unit},
                    {"default", parameter.defaultText},
                    {"defaultNormalized", parameter.defaultNormalized},
                    {"text", CurrentText(effect, parameter)},
                    {"normalized", CurrentNormalized(effect, parameter)},
                    {"valueTexts", ValueTextsJson(parameter)}});
  return json;
}

void PrintParameters(std::ostream& out, const AAX_IACFEffectParameters& effect,
                     const std::vector<HostParameter>& parameters) {
  // The header widths match the row widths below, so the columns line up; setw never truncates, so
  // a value wider than its column pushes the rest of its row right.
  out << std::left << std::setw(5) << "id" << std::setw(21) << "name" << std::setw(22) << "range"
      << std::setw(6) << "unit" << std::setw(10) << "default" << std::setw(10) << "current" << std::setw(7)
      << "steps"
      << "kind\n";
  for (const HostParameter& parameter : parameters) {
    const std::string kind = parameter.discrete ? "discrete" : "continuous";
    out << std::left << std::setw(5) << ("\"" + parameter.id + "\"") << std::setw(21) << parameter.name
        << std::setw(22) << (parameter.minText + " .. " + parameter.maxText) << std::setw(6)
        << (parameter.unit.empty() ? "-" : parameter.unit) << std::setw(10) << parameter.defaultText
        << std::setw(10) << CurrentText(effect, parameter) << std::setw(7) << parameter.steps << kind
        << (parameter.IsSwitch() ? ", on/off" : "") << '\n';
    // Only parameters with value texts get the extra values line.
    if (!parameter.valueTexts.empty()) {
      out << std::string(5, ' ') << "values:";
      for (const HostParameter::ValueText& value : parameter.valueTexts)
        out << "  " << value.shown << ' ' << value.text;
      out << '\n';
    }
  }
}

Json RenderSummaryJson(const RenderSummary& summary) {
  Json json;
  json["input"] = summary.input;
  json["output"] = summary.output;
  json["inputFormat"] = summary.inputFormat;
  json["outputFormat"] = summary.outputFormat;
  json["state"] = summary.state.empty() ? Json(nullptr) : Json(summary.state);
  json["frames"] = summary.frames;
  json["sampleRate"] = summary.sampleRate;
  json["channels"] = summary.channels;
  json["latency"] = summary.latency;
  json["block"] = summary.block;
  json["raw"] = summary.raw;
  // Null for silent output, since a peak of zero has no finite decibel value.
  json["peakDbfs"] = summary.peak > 0.0f ? Json(PeakDbfs(summary.peak)) : Json(nullptr);
  json["limitedSamples"] = summary.limited ? Json(*summary.limited) : Json(nullptr);
  json["paramSource"] = summary.params.fromStateChunk ? "state chunk" : "normalized";
  json["params"] = Json::object();
  json["paramText"] = Json::object();
  for (const ParameterValue& value : summary.params.values) {
    // Keyed by parameter name, so a later parameter with the same name replaces an earlier one.
    json["params"][value.name] = value.value;
    json["paramText"][value.name] = value.text;
  }
  return json;
}

void PrintRenderSummary(std::ostream& out, const RenderSummary& summary) {
  const auto line = [&](const char* label, const std::string& value) {
    out << std::left << std::setw(12) << label << value << '\n';
  };
  line("input", summary.input + " (" + summary.inputFormat + ")");
  line("output", summary.output + " (" + summary.outputFormat + ")");
  if (!summary.state.empty())
    line("state", summary.state);
  line("frames", std::to_string(summary.frames));
  line("sampleRate", ExactNumber(summary.sampleRate));
  line("channels", std::to_string(summary.channels));
  line("latency", std::to_string(summary.latency) +
                      (summary.raw ? " (output as the plug-in gave it)" : " (output aligned to the input)"));
  line("block", std::to_string(summary.block));
  char peak[32];
  // The text is formatted even for silent output, but shown only when the peak is above zero.
  std::snprintf(peak, sizeof peak, "%.2f dBFS", PeakDbfs(summary.peak));
  line("peak", summary.peak > 0.0f ? peak : "silent");
  if (summary.limited)
    line("limited", std::to_string(*summary.limited) + " samples to full scale");
  PrintValues(out, summary.params);
}

Json StateSummaryJson(const StateSummary& summary) {
  Json json;
  json["file"] = summary.file;
  json["bytes"] = summary.bytes;
  // Unlike the render summary, params here is an array, which keeps the order and any duplicate
  // names.
  json["paramSource"] = summary.params.fromStateChunk ? "state chunk" : "normalized";
  json["params"] = ValuesJson(summary.params);
  return json;
}

void PrintStateSummary(std::ostream& out, const StateSummary& summary) {
  out << std::left << std::setw(12) << "state" << summary.file << " (" << summary.bytes << " bytes)\n";
  PrintValues(out, summary.params);
}

} // namespace orvel::host
