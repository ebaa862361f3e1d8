/*
 * Moves a plug-in's saved state between an instance's first chunk and a file of raw bytes.
 * SavedChunk and RestoreSavedChunk wrap the bytes in a ChunkStorage, a HostChunkRecord header
 * followed by the data, for WriteChunk and RestoreChunk. ReadStateFile and WriteStateFile check
 * the bytes and move them to and from disk. RestoreStateFile reads and restores, then compares the
 * length with what the counted parameters need and warns about any difference. Failures throw
 * HostError, except in SavedChunk, which returns nothing.
 */
#include "tools/orvel-host/StateChunk.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <system_error>

#include "platform/aax/HostChunkRecord.h"
#include "tools/orvel-host/FilePath.h"
#include "tools/orvel-host/HostError.h"
#include "tools/orvel-host/OutputFile.h"

namespace orvel::host {

namespace {

// A chunk record with room for size data bytes after its header.
struct ChunkStorage {
  // The data area is at least four bytes, even for an empty chunk. The record is constructed in
  // place at the start of bytes, so record stays valid only while this storage owns bytes; the
  // data begins kHostChunkHeaderSize bytes in.
  explicit ChunkStorage(size_t size)
      : bytes(std::make_unique<unsigned char[]>(kHostChunkHeaderSize +
                                                std::max<size_t>(size, sizeof(int32_t)))),
        record(new (bytes.get()) HostChunkRecord{}) {}
  std::unique_ptr<unsigned char[]> bytes;
  HostChunkRecord* record;
};

// Only the chunk at index 0 is used. No chunks, or a failing call, gives nothing.
std::optional<AAX_CTypeID> FirstChunkId(const AAX_IACFEffectParameters& effect) {
  int32_t chunks = 0;
  AAX_CTypeID id = 0;
  if (effect.GetNumberOfChunks(&chunks) != AAX_SUCCESS || chunks < 1 ||
      effect.ChunkIdAtIndex(0, &id) != AAX_SUCCESS)
    return std::nullopt;
  return id;
}

// Reads errno as it is at the moment of the call, so it must be called right after the failing
// operation.
std::string SystemReason() {
  return std::strerror(errno);
}

// The kind of audio file whose first bytes these are, or null.
const char* AudioContainerOf(const std::vector<unsigned char>& bytes) {
  // Each entry pairs a leading signature with the words used in the message. A file shorter than a
  // signature never matches it.
  static const std::pair<const char*, const char*> kMagic[] = {
      {"RIFF", "a WAV"}, {"RF64", "an RF64"}, {"riff", "a Wave64"}, {"FORM", "an AIFF"}, {"fLaC", "a FLAC"},
      {"caff", "a CAF"}, {".snd", "an AU"},   {"OggS", "an Ogg"},   {"ID3", "an MP3"}};
  for (const auto& [magic, kind] : kMagic) {
    const size_t length = std::strlen(magic);
    if (bytes.size() >= length && std::equal(magic, magic + length, bytes.begin()))
      return kind;
  }
  return nullptr;
}

} // namespace

std::optional<std::vector<unsigned char>> SavedChunk(const AAX_IACFEffectParameters& effect) {
  const std::optional<AAX_CTypeID> id = FirstChunkId(effect);
  uint32_t size = 0;
  // A chunk larger than kLargestStateFile is dropped here, so a saved chunk never exceeds the size
  // limit ReadStateFile applies.
  if (!id || effect.ChunkByteSize(*id, &size) != AAX_SUCCESS || size > kLargestStateFile)
    return std::nullopt;
  ChunkStorage storage(size);
  // mSize goes in as the capacity. After WriteChunk it must hold the written length, between 0 and
  // that capacity. With ChunkByteSize 300 and a write reporting 280, the first 280 data bytes are
  // returned.
  storage.record->mSize = static_cast<int32_t>(size);
  storage.record->mChunkID = *id;
  if (effect.WriteChunk(*id, storage.record) != AAX_SUCCESS || storage.record->mSize < 0 ||
      static_cast<uint32_t>(storage.record->mSize) > size)
    return std::nullopt;
  const unsigned char* data = storage.bytes.get() + kHostChunkHeaderSize;
  return std::vector<unsigned char>(data, data + storage.record->mSize);
}

void RestoreSavedChunk(AAX_IACFEffectParameters& effect, const std::vector<unsigned char>& bytes) {
  const std::optional<AAX_CTypeID> id = FirstChunkId(effect);
  if (!id)
    throw HostError("the plug-in keeps no saved state to restore");
  ChunkStorage storage(bytes.size());
  storage.record->mSize = static_cast<int32_t>(bytes.size());
  storage.record->mChunkID = *id;
  std::copy(bytes.begin(), bytes.end(), storage.bytes.get() + kHostChunkHeaderSize);
  const AAX_Result result = effect.RestoreChunk(*id, storage.record);
  if (result != AAX_SUCCESS)
    throw HostError("the plug-in refused the saved state with result " + std::to_string(result));
  // Runs only after RestoreChunk succeeded, so a failure here throws once the plug-in has already
  // taken the state.
  const AAX_Result coefficients = effect.GenerateCoefficients();
  if (coefficients != AAX_SUCCESS)
    throw HostError("GenerateCoefficients after the restore failed with result " +
                    std::to_string(coefficients));
}

std::vector<unsigned char> ReadStateFile(const std::string& path) {
  std::error_code error;
  // The error_code overload reports a missing path through the returned status instead of
  // throwing.
  const std::filesystem::file_status status = std::filesystem::status(SystemPath(path), error);
  if (!std::filesystem::exists(status))
    throw HostError("cannot read the state " + path + ": no such file");
  if (std::filesystem::is_directory(status))
    throw HostError("cannot read the state " + path + ": it is a folder, not a file");
  std::ifstream file(SystemPath(path), std::ios::binary);
  if (!file)
    throw HostError("cannot read the state " + path + ": " + SystemReason());
  std::vector<unsigned char> bytes;
  char buffer[65536];
  // Reads up to 64 KiB at a time. The gcount test keeps the last, short read, which sets failbit.
  // An empty file leaves the loop at once and gives no bytes.
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    // The audio signatures are checked only against the first read's bytes, and the size limit
    // after every read. A file over 1 MiB is therefore stopped within one buffer past the limit,
    // and exactly 1 MiB is accepted.
    const bool first = bytes.empty();
    bytes.insert(bytes.end(), buffer, buffer + file.gcount());
    if (const char* container = first ? AudioContainerOf(bytes) : nullptr)
      throw HostError("not a state file: " + path + " starts as " + container + " audio file does");
    if (bytes.size() > kLargestStateFile)
      throw HostError("cannot read the state " + path +
                      ": it holds more than the 1 MiB a saved state may have");
  }
  // bad marks a read error; the failbit and eofbit left at the end of the file are expected.
  if (file.bad())
    throw HostError("cannot read the state " + path + ": " + SystemReason());
  return bytes;
}

void WriteStateFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  OutputFile output(path, "the state " + path);
  {
    // The stream lives in its own scope, so it is closed and checked before Commit. Checking after
    // close catches failed writes and a failed flush alike.
    std::ofstream file(SystemPath(output.TemporaryPath()), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file)
      throw HostError("cannot write the state " + path + ": " + SystemReason());
  }
  output.Commit();
}

size_t RestoreStateFile(AAX_IACFEffectParameters& effect, const std::vector<HostParameter>& parameters,
                        const std::string& path, const Console& console) {
  const std::vector<unsigned char> bytes = ReadStateFile(path);
  std::vector<std::string> names;
  for (const HostParameter& parameter : parameters)
    if (!parameter.masterBypass)
      names.push_back(parameter.name);
  // Master bypass parameters are left out of the count, so five counted parameters make a complete
  // state of 12 + 8 × 5 = 52 bytes.
  const size_t complete = kStateHeadBytes + 8 * names.size();
  // The restore runs before the length is judged, so a short or long file still reaches the
  // plug-in; only the warning differs.
  RestoreSavedChunk(effect, bytes);
  if (bytes.size() == complete)
    return bytes.size();
  std::string what = "the state " + path + " holds " + std::to_string(bytes.size()) + " bytes, not the " +
                     std::to_string(complete) + " of a saved state: ";
  if (bytes.size() > complete) {
    console.Warn(what + "the " + std::to_string(bytes.size() - complete) + " bytes after them were ignored");
    return bytes.size();
  }
  // A file shorter than the head names the fields from bytes.size() / 4 on, so 5 bytes name the
  // height and the draw scale.
  if (bytes.size() < kStateHeadBytes) {
    static const char* const kHead[] = {"the editor's width", "height", "draw scale"};
    std::string unread;
    for (size_t field = bytes.size() / 4; field < 3; ++field)
      unread += std::string(unread.empty() ? "" : ", ") + kHead[field];
    console.Warn(what + unread + " read as 0; every parameter kept its value");
    return bytes.size();
  }
  // read counts the parameters whose eight bytes are all present. names[read] always exists here
  // because the file is shorter than complete. With three parameters and 23 bytes, read is 1: the
  // second name is reported as 0 and the third as keeping its value.
  const size_t read = (bytes.size() - kStateHeadBytes) / 8;
  std::string kept;
  for (size_t i = read + 1; i < names.size(); ++i)
    kept += std::string(kept.empty() ? "" : ", ") + "\"" + names[i] + "\"";
  what += "\"" + names[read] + "\" was set to 0";
  // read + 2 equal to names.size() means exactly one name follows, hence the singular wording.
  console.Warn(what + (kept.empty() ? ""
                                    : "; " + kept + " kept " +
                                          (read + 2 == names.size() ? "its value" : "their values")));
  return bytes.size();
}

} // namespace orvel::host
