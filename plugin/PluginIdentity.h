#pragma once

#include <cstdint>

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
// 1.0.0 as (major << 16) | (minor << 8) | bug fix.
inline constexpr int32_t kVersionCode = 0x00010000;
// Mono, then stereo.
inline constexpr const char* kChannelIOText = "1-1 2-2";
