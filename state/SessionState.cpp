#include <cmath>
#include <cstddef>

#include "platform/igraphics/IGraphics.h"
#include "plugin/Orvel.h"

static_assert(Orvel::kEditorGeometryBytes == sizeof(int32_t) + sizeof(int32_t) + sizeof(float));

bool Orvel::SerializeSessionState(iplug::StateChunk& chunk) const {
  // A chunk that cannot grow keeps what fitted; the host is not told.
  SerializeEditorGeometry(chunk);
  SerializeParams(chunk);
  return true;
}

int32_t Orvel::UnserializeSessionState(const iplug::StateChunk& chunk, int32_t startPos) {
  return UnserializeParams(chunk, UnserializeEditorGeometry(chunk, startPos));
}

// The open editor's geometry, else the one remembered while it is closed.
bool Orvel::SerializeEditorGeometry(iplug::StateChunk& chunk) const {
  const iplug::EditorGeometry geometry = GetEditorGeometry();
  return chunk.Put(geometry.width) && chunk.Put(geometry.height) && chunk.Put(geometry.scale);
}

int32_t Orvel::UnserializeEditorGeometry(const iplug::StateChunk& chunk, int32_t startPos) {
  iplug::EditorGeometry geometry;
  int32_t pos = chunk.Get(&geometry.width, startPos);
  pos = chunk.Get(&geometry.height, pos);
  pos = chunk.Get(&geometry.scale, pos);
  // A NaN scale would pass the editor's limits unchanged; zero is the field's "nothing to apply".
  if (std::isnan(geometry.scale))
    geometry.scale = 0.0f;
  // An open editor follows only a complete geometry, at its thread's next tick; a closed one keeps
  // the values as they are, zeros and all, for its next opening.
  RestoreEditorGeometry(geometry);
  return pos;
}

bool Orvel::CompareParamValues(const unsigned char* values, int32_t startIdx) const {
  bool equal = true;
  for (int i = 0; i < NParams(); ++i) {
    const std::size_t offset = sizeof(double) * static_cast<std::size_t>(startIdx + i);
    const float stored = static_cast<float>(iplug::LoadLittleEndianDouble(values + offset));
    const float difference = static_cast<float>(GetParam(i)->Value()) - stored;
    // Written so that a NaN difference is a mismatch.
    if (!(std::fabs(static_cast<double>(difference)) < 0.00001))
      equal = false;
  }
  return equal;
}
