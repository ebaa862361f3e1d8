/*
 * Records calls with their named arguments and lets a test plan failures per call name. A planned
 * code replaces the recorded result on every call or on one chosen later call, and a planned
 * thrower runs after the call is recorded. One mutex guards the call list, the plans and the
 * pointer names. The readers copy the list under the lock and filter or format the copy outside
 * it.
 */
#include "tools/orvel-host/host-side/CallLog.h"

#include <cstdio>

namespace orvel::host {

namespace {

// Returns the first argument with that name holding the requested type; a same-named argument of
// another type is passed over, not treated as an error.
template <class Value> std::optional<Value> Argument(const RecordedCall& call, std::string_view name) {
  for (const auto& [argumentName, value] : call.arguments)
    if (argumentName == name && std::holds_alternative<Value>(value))
      return std::get<Value>(value);
  return std::nullopt;
}

} // namespace

// Doubles use %.17g, which has enough digits to read back as the same double; an integer list
// prints as [1 2 3] and an empty one as [].
std::string CallArgumentText(const CallArgument& argument) {
  if (const auto* integer = std::get_if<int64_t>(&argument))
    return std::to_string(*integer);
  if (const auto* number = std::get_if<double>(&argument)) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", *number);
    return text;
  }
  if (const auto* text = std::get_if<std::string>(&argument))
    return *text;
  std::string list;
  for (const int64_t item : std::get<std::vector<int64_t>>(argument))
    list += (list.empty() ? "" : " ") + std::to_string(item);
  return "[" + list + "]";
}

std::string RecordedCall::Text() const {
  std::string text = Name() + "(";
  bool first = true;
  // When set, the field number comes first, before the named arguments: field 3 with a gain of 0.5
  // gives (3, 0.5) after the name.
  if (field) {
    text += std::to_string(*field);
    first = false;
  }
  for (const auto& [name, value] : arguments) {
    text += (first ? "" : ", ") + CallArgumentText(value);
    first = false;
  }
  return text + ")";
}

std::optional<int64_t> RecordedCall::Integer(std::string_view name) const {
  return Argument<int64_t>(*this, name);
}

std::optional<double> RecordedCall::Number(std::string_view name) const {
  return Argument<double>(*this, name);
}

std::optional<std::string> RecordedCall::TextArgument(std::string_view name) const {
  return Argument<std::string>(*this, name);
}

std::optional<AAX_Result> CallLog::PlannedLocked(std::string_view name) {
  const auto plan = mPlans.find(name);
  if (plan == mPlans.end())
    return std::nullopt;
  // Counts every call of a planned name, then returns the first failure meant for every call (0)
  // or for this call's number. After Fail(name, code, 2) with 4 calls already seen, only the 6th
  // call fails.
  const int call = ++plan->second.calls;
  for (const auto& [onCall, code] : plan->second.failures)
    if (onCall == 0 || onCall == call)
      return code;
  return std::nullopt;
}

// The thrower is copied out and run only after the lock is released, so whatever it throws leaves
// the lock free and the call already logged.
RecordedCall CallLog::Record(RecordedCall call) {
  std::function<void()> thrower;
  {
    const std::lock_guard guard(mLock);
    const std::string name = call.Name();
    if (const std::optional<AAX_Result> planned = PlannedLocked(name))
      call.result = *planned;
    mCalls.push_back(call);
    if (const auto plan = mPlans.find(name); plan != mPlans.end())
      thrower = plan->second.thrower;
  }
  if (thrower)
    thrower();
  return call;
}

// Counts as a call for the plans but records nothing.
AAX_Result CallLog::Query(std::string_view name, AAX_Result own) {
  const std::lock_guard guard(mLock);
  return PlannedLocked(name).value_or(own);
}

void CallLog::Fail(const std::string& name, AAX_Result code, int onCall) {
  const std::lock_guard guard(mLock);
  Plan& plan = mPlans[name];
  // A new every-call failure replaces the old one; a numbered failure is made relative to the
  // calls seen so far, so onCall 1 means the next call.
  if (onCall == 0)
    std::erase_if(plan.failures, [](const auto& failure) { return failure.first == 0; });
  else
    onCall += plan.calls;
  plan.failures.emplace_back(onCall, code);
}

void CallLog::Throw(const std::string& name, std::function<void()> thrower) {
  const std::lock_guard guard(mLock);
  mPlans[name].thrower = std::move(thrower);
}

void CallLog::NamePointer(const void* pointer, std::string name) {
  const std::lock_guard guard(mLock);
  mPointerNames[pointer] = std::move(name);
}

std::string CallLog::PointerName(const void* pointer) const {
  const std::lock_guard guard(mLock);
  if (const auto named = mPointerNames.find(pointer); named != mPointerNames.end())
    return named->second;
  // An unnamed pointer prints only as null or non-null.
  return pointer ? "non-null" : "null";
}

std::vector<RecordedCall> CallLog::Calls() const {
  const std::lock_guard guard(mLock);
  return mCalls;
}

std::vector<RecordedCall> CallLog::CallsOf(std::string_view name) const {
  std::vector<RecordedCall> calls;
  for (RecordedCall& call : Calls())
    if (call.Name() == name)
      calls.push_back(std::move(call));
  return calls;
}

std::vector<std::string> CallLog::Lines() const {
  std::vector<std::string> lines;
  for (const RecordedCall& call : Calls())
    lines.push_back(call.Text());
  return lines;
}

std::vector<std::string> CallLog::LinesOf(std::string_view name) const {
  std::vector<std::string> lines;
  for (const RecordedCall& call : CallsOf(name))
    lines.push_back(call.Text());
  return lines;
}

// The plans and their call counts are kept, so relative Fail numbers go on counting from before
// the clear.
void CallLog::Clear() {
  const std::lock_guard guard(mLock);
  mCalls.clear();
}

} // namespace orvel::host
