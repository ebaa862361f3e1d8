#pragma once

#include <cstdint>

#include "OrvelVersion.h"
#include "platform/aax/AAX.h"

// The plug-in's fixed identity, shared by its configuration record and its description to the host.
inline constexpr const char* kPluginName = "Orvel";
inline constexpr const char* kProductName = "Orvel";
inline constexpr const char* kMakerName = "MorrowQuill";
// The maker as the host displays it.
inline constexpr const char* kManufacturerName = "Morrow Quill";
inline constexpr const char* kEffectID = "com.MorrowQuill.aax.Orvel";
inline constexpr AAX_CTypeID kMakerCode = AAX_FourCC("Mrwq");
inline constexpr AAX_CTypeID kProductCode = AAX_FourCC("ORV1");
// The project's version as (major << 16) | (minor << 8) | bug fix.
static_assert(kOrvelVersionMinor < 256 && kOrvelVersionPatch < 256, "minor and bug fix take 8 bits each");
inline constexpr int32_t kVersionCode =
    (kOrvelVersionMajor << 16) | (kOrvelVersionMinor << 8) | kOrvelVersionPatch;
static_assert(kVersionCode == 0x00010000, "the configuration record carries version 1.0.0");
// Mono, then stereo.
inline constexpr const char* kChannelIOText = "1-1 2-2";
