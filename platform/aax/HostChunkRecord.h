#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/aax/AAX.h"

// The host's chunk record. The host allocates it with room for at least the reported size
// of data bytes after the header.
struct HostChunkRecord {
  int32_t mSize; // number of data bytes
  int32_t mVersion;
  AAX_CTypeID mManufacturerID;
  AAX_CTypeID mProductID;
  AAX_CTypeID mPlugInID;
  AAX_CTypeID mChunkID; // byte 20
  char mName[32];
  unsigned char mData[4]; // byte 56 on; the data area extends past the struct
};

constexpr std::size_t kHostChunkHeaderSize = 56;
static_assert(offsetof(HostChunkRecord, mChunkID) == 20);
static_assert(offsetof(HostChunkRecord, mData) == kHostChunkHeaderSize);
