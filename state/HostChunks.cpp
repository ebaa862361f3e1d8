#include <algorithm>
#include <cstring>

#include "plugin/Orvel.h"

namespace {

unsigned char* DataOf(HostChunkRecord* record) {
  return reinterpret_cast<unsigned char*>(record) + kHostChunkHeaderSize;
}
const unsigned char* DataOf(const HostChunkRecord* record) {
  return reinterpret_cast<const unsigned char*>(record) + kHostChunkHeaderSize;
}

} // namespace

AAX_Result Orvel::ChunkIdAtIndex(int32_t index, AAX_CTypeID* chunkID) const {
  if (!chunkID)
    return AAX_ERROR_NULL_OBJECT;
  *chunkID = index == 0 ? static_cast<AAX_CTypeID>(GetUniqueID()) : 0;
  return index == 0 ? AAX_SUCCESS : AAX_ERROR_INVALID_CHUNK_INDEX;
}

AAX_Result Orvel::ChunkByteSize(AAX_CTypeID chunkID, uint32_t* size) const {
  if (!size)
    return AAX_ERROR_NULL_OBJECT;
  *size = 0;
  if (chunkID != static_cast<AAX_CTypeID>(GetUniqueID()))
    return AAX_ERROR_INVALID_CHUNK_ID;
  iplug::StateChunk state;
  SerializeSessionState(state);
  *size = static_cast<uint32_t>(state.Size());
  return AAX_SUCCESS;
}

AAX_Result Orvel::WriteChunk(AAX_CTypeID chunkID, HostChunkRecord* chunk) const {
  if (chunkID != static_cast<AAX_CTypeID>(GetUniqueID()))
    return AAX_ERROR_INVALID_CHUNK_ID;
  if (!chunk)
    return AAX_ERROR_NULL_OBJECT;
  iplug::StateChunk state;
  SerializeSessionState(state);
  // The host made room for the size it was given, and every serialisation has the same length.
  chunk->mSize = state.Size();
  std::memcpy(DataOf(chunk), state.GetData(), static_cast<std::size_t>(state.Size()));
  return AAX_SUCCESS;
}

AAX_Result Orvel::RestoreChunk(AAX_CTypeID chunkID, const HostChunkRecord* chunk) {
  if (chunkID != static_cast<AAX_CTypeID>(GetUniqueID()))
    return AAX_ERROR_INVALID_CHUNK_ID;
  if (!chunk)
    return AAX_ERROR_NULL_OBJECT;

  // A negative size holds no data, and a huge one is not worth its copy: reading stops after
  // 100 bytes. A copy that finds no memory leaves the chunk empty, which reads as size 0.
  iplug::StateChunk state;
  const int32_t size = std::clamp(chunk->mSize, int32_t{0}, kMaxRestoredChunkBytes);
  state.PutBytes(DataOf(chunk), static_cast<std::size_t>(size));
  UnserializeSessionState(state, 0);

  // Before the host's initialise there are no host parameters to tell.
  for (int i = 0; i < NParams(); ++i)
    if (const char* id = ParamID(i))
      SetParameterNormalizedValue(id, GetParam(i)->GetNormalized());
  OnRestoreState();
  CountChange();
  return AAX_SUCCESS;
}

AAX_Result Orvel::CompareChunkWithState(const HostChunkRecord* chunk, AAX_CBoolean* equal) const {
  if (!chunk || !equal)
    return AAX_ERROR_NULL_OBJECT;
  if (chunk->mChunkID != static_cast<AAX_CTypeID>(GetUniqueID())) {
    *equal = 1;
    return AAX_SUCCESS;
  }
  // Only what the record says it holds is read: a record too short for every value differs.
  const int32_t stateBytes = kEditorGeometryBytes + static_cast<int32_t>(sizeof(double)) * NParams();
  *equal = chunk->mSize >= stateBytes && CompareParamValues(DataOf(chunk) + kEditorGeometryBytes, 0) ? 1 : 0;
  return AAX_SUCCESS;
}
