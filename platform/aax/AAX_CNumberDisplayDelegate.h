/*
 * Shows numbers as fixed-point text from AAX_FixedPointText with Precision decimals and SpaceAfter
 * trailing blanks, optionally cut to a length limit, and reads typed text back through
 * AAX_ReadDecimalNumber. Formatting always reports success. Parsing fails, leaving T{}, when the
 * text is not a number. For integer types the parsed number is truncated toward zero and held
 * within the type's limits before conversion.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/aax/AAX_IDisplayDelegate.h"
#include "platform/aax/AAX_NumberText.h"

// The value as a fixed-point number with Precision decimals, followed by SpaceAfter blanks.
template <typename T, int32_t Precision = 2, int32_t SpaceAfter = 0>
class AAX_CNumberDisplayDelegate final : public AAX_IDisplayDelegate<T> {
  static_assert(std::is_arithmetic_v<T>, "a number display shows numbers");
  static_assert(Precision >= 0 && SpaceAfter >= 0, "counts of characters");

public:
  std::unique_ptr<AAX_IDisplayDelegate<T>> Clone() const override {
    return std::make_unique<AAX_CNumberDisplayDelegate>(*this);
  }

  bool ValueToString(T value, AAX_CString* text) const override {
    text->Set(Text(value).c_str());
    return true;
  }

  bool ValueToString(T value, int32_t maxLength, AAX_CString* text) const override {
    // A zero or negative maxLength gives a limit of 0, which empties the text.
    const std::size_t limit = maxLength > 0 ? static_cast<std::size_t>(maxLength) : 0;
    std::string shown = Text(value);
    // The cut drops trailing blanks first, then digits, without rounding: "12.36" at limit 4 shows
    // "12.3".
    if (shown.size() > limit)
      shown.resize(limit);
    // A cut that ends at the decimal point shows the whole number without it.
    if (limit > 0 && shown.size() == limit && shown.back() == '.')
      shown.pop_back();
    text->Set(shown.c_str());
    return true;
  }

  bool StringToValue(const AAX_CString& text, T* value) const override {
    double number = 0.0;
    if (!AAX_ReadDecimalNumber(text.Str(), &number)) {
      *value = T{};
      return false;
    }
    if constexpr (std::is_integral_v<T>) {
      // Truncated toward zero; the limits keep the conversion defined.
      number = std::trunc(number);
      // For int8_t, 300.7 becomes 300 and then 127.
      if (number < static_cast<double>(std::numeric_limits<T>::min()))
        number = std::numeric_limits<T>::min();
      if (number > static_cast<double>(std::numeric_limits<T>::max()))
        number = std::numeric_limits<T>::max();
    }
    *value = static_cast<T>(number);
    return true;
  }

private:
  static std::string Text(T value) {
    return AAX_FixedPointText(static_cast<double>(value), Precision) + std::string(SpaceAfter, ' ');
  }
};
