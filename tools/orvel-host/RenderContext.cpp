/*
 * Builds the render-info record that the component's process procedure reads, and drives blocks
 * through it. The constructor walks the component's recorded declarations and, for each usable
 * one, stores into the record a pointer to storage the host owns. Render fills that storage for a
 * block, calls the procedure once with a single record, then advances the clock and transport.
 */
#include "tools/orvel-host/RenderContext.h"

#include <cstring>
#include <string>

#include "tools/orvel-host/HostError.h"

namespace orvel::host {

namespace {

std::string FieldText(AAX_CFieldIndex field) {
  return "field " + std::to_string(field);
}

} // namespace

RenderContext::RenderContext(Instance& instance, const ComponentRecord& component)
    : mInstance(instance), mProcess(component.processProc) {
  if (!mProcess)
    throw HostError("the component registered no process procedure");
  for (const RecordedCall& call : component.declarations) {
    // Declarations without a field, failed declarations and aux output stems take no slot in the
    // record.
    if (!call.field || call.result != AAX_SUCCESS || call.method == "AddAuxOutputStem")
      continue;
    const AAX_CFieldIndex field = *call.field;
    if (call.method == "AddAudioIn") {
      // The vector is sized once here and never resized, so the pointer array stored in the record
      // stays valid while Render swaps the channel pointers inside it.
      mInputs.assign(static_cast<size_t>(component.InputChannels()), nullptr);
      Point(field, mInputs.data());
    } else if (call.method == "AddAudioOut") {
      mOutputs.assign(static_cast<size_t>(component.OutputChannels()), nullptr);
      Point(field, mOutputs.data());
    } else if (call.method == "AddAudioBufferLength") {
      Point(field, &mFrameCount);
    } else if (call.method == "AddClock") {
      Point(field, &mClock);
    } else if (call.method == "AddMIDINode") {
      // Only the transport node has anything behind it; other nodes get an empty block.
      if (call.Integer("nodeType") == AAX_eMIDINodeType_Transport)
        Point(field, static_cast<AAX_IMIDINode*>(&mInstance.Services().TransportNode()));
      else
        Point(field, NewBlock(8));
    } else if (call.method == "AddPrivateData") {
      // Private data is sized as declared and filled by the effect's ResetFieldData before the
      // record points at it.
      const int64_t size = *call.Integer("size");
      uint64_t* block = NewBlock(size);
      const AAX_Result result = mInstance.Effect().ResetFieldData(field, block, static_cast<uint32_t>(size));
      if (result != AAX_SUCCESS)
        throw HostError("ResetFieldData of " + FieldText(field) + " failed with result " +
                        std::to_string(result));
      Point(field, block);
    } else if (call.method == "AddDataInPort") {
      const auto size = static_cast<uint32_t>(*call.Integer("packetSize"));
      mPorts.push_back({field, size, NewBlock(size)});
      Point(field, mPorts.back().block);
    } else if (call.method == "AddMeters") {
      const auto& ids = std::get<std::vector<int64_t>>(call.arguments.front().second);
      Point(field, NewBlock(static_cast<int64_t>(ids.size() * sizeof(float))));
    } else if (call.method == "AddSideChainIn") {
      Point(field, NewBlock(sizeof(int32_t)));
    }
  }
  // A record without audio pointers or a buffer length cannot be processed, so construction fails.
  if (mInputs.empty() || mOutputs.empty() || !mDeclared[kField_FrameCount])
    throw HostError("the component declares no audio input or output with channels, or no buffer length");
}

void RenderContext::Point(AAX_CFieldIndex field, void* target) {
  if (mDeclared[static_cast<size_t>(field)])
    throw HostError("the component declares " + FieldText(field) + " twice");
  mDeclared[static_cast<size_t>(field)] = true;
  // Treats the record as an array of 8-byte slots, so field 3 lands at byte 24. The flag check
  // above makes a second declaration of a field an error rather than a silent overwrite.
  std::memcpy(reinterpret_cast<unsigned char*>(&mRecord) + 8 * field, &target, sizeof target);
}

uint64_t* RenderContext::NewBlock(int64_t bytes) {
  // Rounds up to whole 8-byte words and allocates at least one: 13 bytes give 2 words and 0 bytes
  // give 1. mBlocks owns every block, so the record's pointers last as long as the context.
  const auto words = static_cast<size_t>((bytes + 7) / 8);
  mBlocks.push_back(std::make_unique<uint64_t[]>(words == 0 ? 1 : words));
  return mBlocks.back().get();
}

void RenderContext::Render(float* const* inputs, float* const* outputs, int32_t frames) {
  for (size_t c = 0; c < mInputs.size(); ++c)
    mInputs[c] = inputs[c];
  for (size_t c = 0; c < mOutputs.size(); ++c)
    mOutputs[c] = outputs[c];
  mFrameCount = frames;
  // Each data port receives the controller's latest packet before the procedure runs.
  for (const DataPort& port : mPorts)
    mInstance.Controller().LatestPacket(port.field, port.block, port.size);

  AAXRenderInfo* const instances[] = {&mRecord};
  mProcess(instances, instances + 1);

  // Clock and transport move only after processing, so the procedure sees the position at the
  // block's start.
  mClock += frames;
  mInstance.Services().Transport().Advance(frames);
}

} // namespace orvel::host
