#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/aax/AAX.h"

struct AAX_IController;

// Packets of data that a plug-in sends to data-in ports of its render-info record, each keyed by
// the host parameter identifier whose changes make it stale. Host threads mark packets and take
// the dirty ones under the dispatcher's own lock, which the owning thread may take again (a packet
// source may mark packets dirty while it runs); the host is called without it.
class AAX_CPacketDispatcher {
public:
  // Gives the packet's current bytes.
  using PacketSource = std::function<std::vector<uint8_t>()>;

  // A packet for the port, stale whenever the identified parameter changes; dirty at first.
  void RegisterPacket(AAX_CParamID identifier, AAX_CFieldIndex port, PacketSource source);
  // Marks every packet registered under the identifier dirty. Always AAX_SUCCESS.
  AAX_Result SetDirty(AAX_CParamID identifier);
  // Posts every dirty packet to its port through the controller and marks it clean; gives the
  // first failure the controller reports, else AAX_SUCCESS.
  AAX_Result Dispatch(AAX_IController& controller);

private:
  struct Packet {
    AAX_CFieldIndex mPort;
    PacketSource mSource;
    bool mDirty;
  };

  std::recursive_mutex mLock;
  std::map<std::string, std::vector<Packet>, std::less<>> mPackets;
};
