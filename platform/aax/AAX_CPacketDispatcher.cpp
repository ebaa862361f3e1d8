/*
 * Keeps a dirty flag per registered packet under a recursive lock. Dispatch collects the bytes of
 * every dirty packet under that lock, in key order and then registration order, and posts them to
 * the controller after releasing it.
 */
#include "platform/aax/AAX_CPacketDispatcher.h"

#include <utility>

#include "platform/aax/AAX_IController.h"

void AAX_CPacketDispatcher::RegisterPacket(AAX_CParamID identifier, AAX_CFieldIndex port,
                                           PacketSource source) {
  const std::lock_guard<std::recursive_mutex> hold(mLock);
  // A null identifier files under the empty key, matching SetDirty; registering twice adds a
  // second packet.
  mPackets[identifier ? identifier : ""].push_back(Packet{port, std::move(source), true});
}

AAX_Result AAX_CPacketDispatcher::SetDirty(AAX_CParamID identifier) {
  const std::lock_guard<std::recursive_mutex> hold(mLock);
  const auto found = mPackets.find(std::string_view(identifier ? identifier : ""));
  if (found != mPackets.end())
    for (Packet& packet : found->second)
      packet.mDirty = true;
  return AAX_SUCCESS;
}

AAX_Result AAX_CPacketDispatcher::Dispatch(AAX_IController& controller) {
  std::vector<std::pair<AAX_CFieldIndex, std::vector<uint8_t>>> due;
  {
    const std::lock_guard<std::recursive_mutex> hold(mLock);
    for (auto& entry : mPackets)
      for (Packet& packet : entry.second)
        if (packet.mDirty) {
          // Cleared before the source runs, so a source that marks its own identifier dirty leaves
          // the packet due for the next Dispatch.
          packet.mDirty = false;
          due.emplace_back(packet.mPort, packet.mSource());
        }
  }
  // The host is called without the lock: it may update parameters from inside.
  AAX_Result firstFailure = AAX_SUCCESS;
  for (const auto& [port, bytes] : due) {
    const AAX_Result result = controller.PostPacket(port, bytes.data(), static_cast<uint32_t>(bytes.size()));
    // Every collected packet is still posted after a failure; only the first failing code is kept.
    if (firstFailure == AAX_SUCCESS)
      firstFailure = result;
  }
  return firstFailure;
}
