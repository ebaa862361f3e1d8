#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/aax/AAX.h"

namespace orvel::host {

using CallArgument = std::variant<int64_t, double, std::string, std::vector<int64_t>>;

// One call that the module made on one of the host's objects.
struct RecordedCall {
  std::string object;                   // "collection", "effect", "component", "map", "services",
                                        // "controller", "automation"
  std::string method;                   // e.g. "AddPrivateData"
  std::optional<AAX_CFieldIndex> field; // the render-info field, for calls that take one
  std::vector<std::pair<std::string, CallArgument>> arguments; // in the call's order
  AAX_Result result = AAX_SUCCESS;                             // what the host answered

  // "component.AddPrivateData"
  std::string Name() const { return object + "." + method; }
  // "component.AddPrivateData(6, 4, 0)": the field first, then every argument's value.
  std::string Text() const;
  std::optional<int64_t> Integer(std::string_view name) const;
  std::optional<double> Number(std::string_view name) const;
  std::optional<std::string> TextArgument(std::string_view name) const;
};

// A value as a call's text shows it: integers in decimal, numbers with enough digits to read
// back, texts as they are, lists as "[1 2]".
std::string CallArgumentText(const CallArgument& argument);

template <class Value> CallArgument ToCallArgument(const Value& value) {
  if constexpr (std::is_integral_v<Value> || std::is_enum_v<Value>)
    return static_cast<int64_t>(value);
  else if constexpr (std::is_floating_point_v<Value>)
    return static_cast<double>(value);
  else if constexpr (std::is_same_v<Value, std::vector<int64_t>>)
    return value;
  else if constexpr (std::is_pointer_v<Value>)
    return std::string(value ? value : "null");
  else
    return std::string(value);
}

// The text that RecordedCall::Text() gives for such a call: Call("map.AddProperty", 56, 0) is
// "map.AddProperty(56, 0)".
template <class... Values> std::string Call(const std::string& name, const Values&... values) {
  const CallArgument arguments[] = {CallArgument{}, ToCallArgument(values)...};
  std::string text = name + "(";
  for (size_t i = 1; i < std::size(arguments); ++i)
    text += (i > 1 ? ", " : "") + CallArgumentText(arguments[i]);
  return text + ")";
}

// The host's record of calls, one sequence across all the objects that share it, and the plans
// that make chosen calls fail. Any thread may call.
class CallLog {
public:
  // Keeps the call with the host's answer, or the planned one in its place, runs a planned throw
  // and returns the call as answered.
  RecordedCall Record(RecordedCall call);
  // A query the log does not keep (the getters): the planned answer, else the host's own.
  AAX_Result Query(std::string_view name, AAX_Result own = AAX_SUCCESS);

  // Makes calls of a method ("component.AddAudioIn") answer code: every call, or only the
  // onCall-th one after this plan (counted from 1). A creating call that fails answers null.
  void Fail(const std::string& name, AAX_Result code, int onCall = 0);
  void AnswerNull(const std::string& name, int onCall = 0) { Fail(name, AAX_ERROR_NULL_OBJECT, onCall); }
  // Runs thrower on every call of the method, after logging it.
  void Throw(const std::string& name, std::function<void()> thrower);

  // How a pointer argument shows in the log; unnamed ones show as "non-null" or "null".
  void NamePointer(const void* pointer, std::string name);
  std::string PointerName(const void* pointer) const;

  std::vector<RecordedCall> Calls() const;
  std::vector<RecordedCall> CallsOf(std::string_view name) const;
  // The calls' texts, all or of one method.
  std::vector<std::string> Lines() const;
  std::vector<std::string> LinesOf(std::string_view name) const;
  // Forgets the calls; the plans stay.
  void Clear();

private:
  struct Plan {
    std::vector<std::pair<int, AAX_Result>> failures; // (call number or 0 for every call, code)
    int calls = 0;
    std::function<void()> thrower;
  };

  std::optional<AAX_Result> PlannedLocked(std::string_view name);

  mutable std::mutex mLock;
  std::vector<RecordedCall> mCalls;
  std::map<std::string, Plan, std::less<>> mPlans;
  std::map<const void*, std::string> mPointerNames;
};

} // namespace orvel::host
