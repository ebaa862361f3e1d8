/*
 * Tests AAX_CPacketDispatcher. Packets are registered under a parameter identifier with a packet
 * index and a source callback that builds the payload. SetDirty marks the packets of an
 * identifier, and Dispatch posts the marked ones to the host controller. The InstanceServices log
 * records each post.
 */
#include <cstdint>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/aax/AAX_CPacketDispatcher.h"
#include "tools/orvel-host/host-side/InstanceServices.h"

namespace {

using orvel::host::Call;
using orvel::host::InstanceServices;
using testing::ElementsAre;
using testing::IsEmpty;

class PacketDispatcher : public testing::Test {
protected:
  PacketDispatcher() {
    mDispatcher.RegisterPacket("5", 3, [] { return std::vector<uint8_t>{1, 2}; });
    mDispatcher.RegisterPacket("5", 4, [] { return std::vector<uint8_t>{1, 2, 3}; });
    mDispatcher.RegisterPacket("6", 7, [] { return std::vector<uint8_t>(8); });
    // Dispatching once and then clearing the log means each test sees only the calls it causes
    // itself.
    EXPECT_EQ(mDispatcher.Dispatch(mHost.Controller()), AAX_SUCCESS);
    mHost.Log().Clear();
  }
  InstanceServices mHost;
  AAX_CPacketDispatcher mDispatcher;
};

TEST_F(PacketDispatcher, SendsEveryPacketOfADirtyIdentifierOnce) {
  EXPECT_EQ(mDispatcher.SetDirty("5"), AAX_SUCCESS);
  EXPECT_EQ(mDispatcher.Dispatch(mHost.Controller()), AAX_SUCCESS);
  EXPECT_EQ(mDispatcher.Dispatch(mHost.Controller()), AAX_SUCCESS);
  // Each logged call gives the packet index and the payload size: index 3 with 2 bytes and index 4
  // with 3 bytes. The second Dispatch adds nothing, because a packet is sent once per marking.
  EXPECT_THAT(mHost.Log().Lines(),
              ElementsAre(Call("controller.PostPacket", 3, 2), Call("controller.PostPacket", 4, 3)));
}

TEST_F(PacketDispatcher, IdentifiersWithoutPacketsMarkNothing) {
  EXPECT_EQ(mDispatcher.SetDirty("1"), AAX_SUCCESS);
  EXPECT_EQ(mDispatcher.SetDirty(""), AAX_SUCCESS);
  EXPECT_EQ(mDispatcher.SetDirty(nullptr), AAX_SUCCESS);
  EXPECT_EQ(mDispatcher.Dispatch(mHost.Controller()), AAX_SUCCESS);
  EXPECT_THAT(mHost.Log().Lines(), IsEmpty());
}

TEST_F(PacketDispatcher, ReportsTheHostsFailureAndStillSendsTheRest) {
  mHost.Log().Fail("controller.PostPacket", AAX_ERROR_INVALID_ARGUMENT);
  mDispatcher.SetDirty("5");
  mDispatcher.SetDirty("6");
  // Every post fails, yet all three packets (indices 3, 4 and 7) are still posted, and Dispatch
  // returns the host's error.
  EXPECT_EQ(mDispatcher.Dispatch(mHost.Controller()), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(mHost.Log().Lines().size(), 3u);
}

TEST(PacketDispatcherLock, ASourceMayMarkPacketsWhileBeingSent) {
  InstanceServices host;
  AAX_CPacketDispatcher dispatcher;
  int sent = 0;
  dispatcher.RegisterPacket("1", 2, [&] {
    ++sent;
    dispatcher.SetDirty("1"); // the same thread takes the lock again
    return std::vector<uint8_t>{0};
  });
  // The source marks "1" again while it is being sent, so the second Dispatch sends it once more.
  // A mark made during sending is therefore kept, not wiped by the send.
  dispatcher.Dispatch(host.Controller());
  dispatcher.Dispatch(host.Controller());
  EXPECT_EQ(sent, 2);
}

} // namespace
