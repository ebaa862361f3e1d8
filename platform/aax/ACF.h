/*
 * Declares the result codes, the 16-byte interface identifier with its equality, the base
 * interface of every host and module object, and the identifiers that QueryInterface tells apart.
 * Objects are reached only through QueryInterface and are kept alive with AddRef and Release.
 */
#pragma once

#include <cstdint>
#include <cstring>

// The component ABI between host and module: interfaces of virtual functions with
// reference counting and interface identifiers.

using acfResult = int32_t;
using acfUInt32 = uint32_t;

constexpr acfResult ACF_OK = 0;
// A success code other than ACF_OK; ACFCanUnloadNow answers it while objects of the module are
// alive.
constexpr acfResult ACF_FALSE = 1;
constexpr acfResult ACF_E_NOINTERFACE = static_cast<acfResult>(0x80004002u);
constexpr acfResult ACF_E_POINTER = static_cast<acfResult>(0x80004003u);
constexpr acfResult ACF_E_INVALIDARG = static_cast<acfResult>(0x80070057u);
constexpr acfResult ACF_E_UNEXPECTED = static_cast<acfResult>(0x8000FFFFu);
// The same value under a second name; the entry points return it when registration throws.
constexpr acfResult E_UNEXPECTED = ACF_E_UNEXPECTED;

struct acfIID {
  uint32_t data1;
  uint16_t data2;
  uint16_t data3;
  uint8_t data4[8];
  // Compares member by member, so equality rests on the four fields alone and not on the object's
  // bytes.
  friend bool operator==(const acfIID& a, const acfIID& b) {
    return a.data1 == b.data1 && a.data2 == b.data2 && a.data3 == b.data3 &&
           std::memcmp(a.data4, b.data4, sizeof a.data4) == 0;
  }
};

struct IACFUnknown {
  virtual acfResult QueryInterface(const acfIID& iid, void** out) = 0;
  virtual acfUInt32 AddRef() = 0;
  virtual acfUInt32 Release() = 0;

protected:
  // Protected and non-virtual, so nothing can delete an object through an interface pointer; an
  // object ends only through its own Release.
  ~IACFUnknown() = default;
};

// Interface identifiers.
constexpr acfIID IID_IACFUnknown{
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// What the host's collection hands back from registration.
constexpr acfIID IID_IACFPluginDefinition{
    0x00EEF015, 0x7FD0, 0x11D6, {0x84, 0x85, 0x00, 0x30, 0x65, 0x42, 0xA0, 0x24}};
constexpr acfIID IID_AAX_ICollection{
    0x4F52560A, 0x0001, 0x4000, {0x80, 0x00, 0x4D, 0x72, 0x77, 0x71, 0x00, 0x01}};
constexpr acfIID IID_AAX_IHostServices{
    0x4F52560A, 0x0002, 0x4000, {0x80, 0x00, 0x4D, 0x72, 0x77, 0x71, 0x00, 0x02}};
constexpr acfIID IID_AAX_IController{
    0x4F52560A, 0x0003, 0x4000, {0x80, 0x00, 0x4D, 0x72, 0x77, 0x71, 0x00, 0x03}};
constexpr acfIID IID_AAX_IAutomationDelegate{
    0x4F52560A, 0x0004, 0x4000, {0x80, 0x00, 0x4D, 0x72, 0x77, 0x71, 0x00, 0x04}};
constexpr acfIID IID_AAX_ITransport{
    0x4F52560A, 0x0005, 0x4000, {0x80, 0x00, 0x4D, 0x72, 0x77, 0x71, 0x00, 0x05}};
// AAX_IEffectParameters answers this identifier and IID_IACFUnknown with the same pointer.
constexpr acfIID IID_AAX_IEffectParameters{
    0x4F52560A, 0x0006, 0x4000, {0x80, 0x00, 0x4D, 0x72, 0x77, 0x71, 0x00, 0x06}};
constexpr acfIID IID_AAX_IEffectGUI{
    0x4F52560A, 0x0007, 0x4000, {0x80, 0x00, 0x4D, 0x72, 0x77, 0x71, 0x00, 0x07}};
constexpr acfIID IID_AAX_IViewContainer{
    0x4F52560A, 0x0008, 0x4000, {0x80, 0x00, 0x4D, 0x72, 0x77, 0x71, 0x00, 0x08}};
