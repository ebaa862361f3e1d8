#pragma once

#include <cstdint>
#include <memory>

#include "platform/aax/AAX_CString.h"

// The rule between a host parameter's own value and the text the host shows or its user types.
template <typename T> class AAX_IDisplayDelegate {
public:
  virtual ~AAX_IDisplayDelegate() = default;
  virtual std::unique_ptr<AAX_IDisplayDelegate> Clone() const = 0;

  // Both return whether the text names the value; the text is set either way.
  virtual bool ValueToString(T value, AAX_CString* text) const = 0;
  // At most maxLength characters where the display applies a limit; a negative limit counts as 0.
  virtual bool ValueToString(T value, int32_t maxLength, AAX_CString* text) const = 0;
  // A text that names no value gives T{} (0 or false) and false.
  virtual bool StringToValue(const AAX_CString& text, T* value) const = 0;
};
