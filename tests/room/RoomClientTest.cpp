/*
 * Checks what a RoomClient answers while it has no usable connection: requests made too early, a
 * connect or restore given up halfway, and a restore with nothing to restore. Answers come from
 * poll and not from inside the request, so the tests call, poll and then compare the recorder's
 * whole log.
 */
#include "RoomTestKit.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace roomtest;

TEST(RoomClientOffline, RequestsWhileNotConnectedAreRefusedOnTheNextPoll) {
  struct Case {
    const char* answer;
    std::function<void(room::RoomClient&)> request;
  };
  const Case cases[] = {
      {"join 5 ",
       [](room::RoomClient& c) {
         c.joinRoomWithProperties({{"a", 1}});
       }},
      {"join 5 7", [](room::RoomClient& c) { c.joinRoom("7"); }},
      {"create 5 ",
       [](room::RoomClient& c) {
         c.createTurnRoom("room", "admin", 2, {{"a", 1}}, 40);
       }},
      {"subscribe 5 7", [](room::RoomClient& c) { c.subscribeRoom("7"); }},
      {"leave 5", [](room::RoomClient& c) { c.leaveRoom("7"); }},
      {"chat 5", [](room::RoomClient& c) { c.sendChat("hi"); }},
      {"move 5", [](room::RoomClient& c) { c.sendMove("{}"); }},
      {"start 5", [](room::RoomClient& c) { c.startGame(); }},
  };
  auto service = room::LocalRoomService::create(testOptions());
  for (const auto& c : cases) {
    // A new peer for each request, so the log holds that request's answer alone.
    Peer peer(service->connector());
    c.request(peer.client);
    EXPECT_TRUE(peer.rec->lines.empty()) << "no answer inside the call: " << c.answer;
    peer.client.poll();
    EXPECT_EQ(peer.rec->lines, std::vector<std::string>{c.answer});
  }
  EXPECT_EQ(service->core().roomCount(), 0u);
}

TEST(RoomClientOffline, ADisconnectAbandonsAConnectOrRestoreUnderWay) {
  auto service = room::LocalRoomService::create(testOptions());
  Peer peer(service->connector());
  peer.client.connect("alice");
  peer.client.disconnect();
  // Several polls, so that a late answer to the abandoned connect would have shown up.
  for (int i = 0; i < 5; ++i)
    peer.client.poll();
  EXPECT_EQ(peer.rec->lines, std::vector<std::string>{"disconnect 0"});
  EXPECT_EQ(service->core().sessionCount(), 0u);

  peer.rec->lines.clear();
  peer.client.connect("alice");
  // Two polls bring the connect to its end, so that sever finds a session to cut.
  peer.client.poll();
  peer.client.poll();
  service->sever("alice");
  peer.client.poll();
  peer.client.restore();
  // Follows restore without a poll between, so the restore must end with neither success nor
  // failure reported.
  peer.client.disconnect();
  for (int i = 0; i < 5; ++i)
    peer.client.poll();
  EXPECT_EQ(peer.rec->lines, (std::vector<std::string>{"connect 0", "connect 9", "disconnect 0"}));
}

TEST(RoomClientOffline, RestoreWithNothingLostFails) {
  auto service = room::LocalRoomService::create(testOptions());
  Peer peer(service->connector());
  peer.client.restore();
  peer.client.poll();
  EXPECT_EQ(peer.rec->lines, std::vector<std::string>{"connect 5"});
}

} // namespace
