#pragma once

// A text passed across the module boundary; the side that creates it owns it.
struct AAX_IString {
  virtual const char* Get() const = 0;
  virtual void Set(const char* text) = 0;

protected:
  ~AAX_IString() = default;
};
