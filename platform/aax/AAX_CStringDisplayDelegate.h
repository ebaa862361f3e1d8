/*
 * Translates between values and texts by linear search over value–text pairs kept in the order
 * given. An unknown value is shown as "String Not Found" and reports false. Parsing needs an
 * exact, case-sensitive match of the whole text; otherwise it writes T{} and reports false. When
 * two entries share a text, parsing takes the earlier one.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/aax/AAX_IDisplayDelegate.h"

// A fixed list of texts, one per value. No limit is applied to a text.
template <typename T> class AAX_CStringDisplayDelegate final : public AAX_IDisplayDelegate<T> {
public:
  using Entry = std::pair<T, std::string>;

  // Of entries with the same value the first one counts.
  explicit AAX_CStringDisplayDelegate(const std::vector<Entry>& entries) {
    // Entries {(0, "Off"), (0, "Zero")} keep only "Off".
    for (const Entry& entry : entries)
      if (!FindValue(entry.first))
        mEntries.push_back(entry);
  }

  std::unique_ptr<AAX_IDisplayDelegate<T>> Clone() const override {
    return std::make_unique<AAX_CStringDisplayDelegate>(*this);
  }

  bool ValueToString(T value, AAX_CString* text) const override {
    const Entry* const entry = FindValue(value);
    text->Set(entry ? entry->second.c_str() : "String Not Found");
    return entry != nullptr;
  }

  // The length is ignored; the full text is always given.
  bool ValueToString(T value, int32_t /*maxLength*/, AAX_CString* text) const override {
    return ValueToString(value, text);
  }

  bool StringToValue(const AAX_CString& text, T* value) const override {
    const auto entry = std::find_if(mEntries.begin(), mEntries.end(),
                                    [&](const Entry& candidate) { return candidate.second == text.Str(); });
    *value = entry != mEntries.end() ? entry->first : T{};
    return entry != mEntries.end();
  }

private:
  const Entry* FindValue(T value) const {
    const auto entry = std::find_if(mEntries.begin(), mEntries.end(),
                                    [&](const Entry& candidate) { return candidate.first == value; });
    return entry != mEntries.end() ? &*entry : nullptr;
  }

  std::vector<Entry> mEntries;
};
