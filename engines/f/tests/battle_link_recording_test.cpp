// The link battle's roles and the recording's input streams: which machine
// runs the server and which stands on the other side, the inputs each
// battler's choices append, the packets the server sends of them and the
// client takes, and a playback's stop.
#include <cstring>
#include <memory>
#include <vector>

#include "battle_fixture.h"
#include "battle_rules_fixture.h"
#include "f/battle_command_selection.h"
#include "f/battle_commands.h"
#include "f/battle_controller.h"
#include "f/battle_link.h"
#include "f/battle_link_recording.h"
#include "f/battle_recording.h"
#include "f/battle_shared_rules.h"
#include "f/sound_waveout.h"
#include "link_fakes.h"

using namespace QZ_NS;

namespace f_battle_link_recording_test {

// One machine: its battle record and its current recording.
struct Machine {
  std::unique_ptr<BattleSystem> sys = std::make_unique<BattleSystem>();
  std::unique_ptr<BattleRecording> recording = std::make_unique<BattleRecording>();
  Machine(u32 type, u32 netId, bool server) {
    *sys = {}, *recording = {};
    sys->battleType = type, sys->netID = (u16)netId, sys->isServer = server;
  }
  // Makes this machine's recording the current one.
  BattleSystem *operator->() {
    gBattleRecording = recording.get();
    return sys.get();
  }
  const u8 *Stream(u32 b) const { return recording->body.streams[b]; }
};

class LinkRecording : public testing::Test {
 protected:
  void TearDown() override {
    gBattleRecording = nullptr;
    ftest::gLink = ftest::LinkFake();
  }
};

TEST_F(LinkRecording, TheHighestVersionRunsTheServerAndTheOthersStandOpposite) {
  struct Case {
    const char *what;
    u32 type, status, netId;
    s32 connected;
    u32 versions[4];
    s32 positions[4];
    bool server, remote;
  };
  const Case cases[] = {
      {"a playback", BT_LINK, BST_PLAYBACK, 1, 2, {320, 320}, {}, true, false},
      {"equal versions, net id 0", BT_LINK, 0, 0, 2, {320, 320}, {}, true, false},
      {"equal versions, net id 1", BT_LINK, 0, 1, 2, {320, 320}, {}, false, true},
      {"net id 1 newer", BT_LINK, 0, 1, 2, {300, 320}, {}, true, false},
      {"net id 0 behind net id 1", BT_LINK, 0, 0, 2, {300, 320}, {}, false, true},
      {"the lower of two newest", BT_LINK, 0, 2, 3, {300, 320, 320}, {}, false, true},
      {"a facility battle", BT_LINK | BT_FACILITY, 0, 1, 2, {320, 320}, {}, false, false},
      {"four parties, server at 2, own 1", BT_LINK | BT_FOUR_PARTIES, 0, 1, 4, {320, 320, 320, 320}, {2, 1, 3, 0},
       false, true},
      {"four parties, server at 2, own 3", BT_LINK | BT_FOUR_PARTIES, 0, 2, 4, {320, 320, 320, 320}, {2, 1, 3, 0},
       false, true},
      {"four parties, server at 2, own 0", BT_LINK | BT_FOUR_PARTIES, 0, 3, 4, {320, 320, 320, 320}, {2, 1, 3, 0},
       false, false},
      {"four parties, server at 1, own 3", BT_LINK | BT_FOUR_PARTIES, 0, 1, 4, {320, 320, 320, 320}, {1, 3, 0, 2},
       false, false},
      {"four parties, server past 3", BT_LINK | BT_FOUR_PARTIES, 0, 1, 4, {320, 320, 320, 320}, {4, 1, 0, 2},
       false, false},
      {"versions past the connected count are not looked at", BT_LINK, 0, 0, 2, {300, 300, 320}, {}, true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ftest::gLink.on = true, ftest::gLink.connected = c.connected;
    Machine m(c.type, c.netId, false);
    m->battleStatusMask = c.status;
    for (u32 i = 0; i < 4; i++) m->linkPositions[i] = c.positions[i];
    FieldBattleDTO dto{};
    for (u32 i = 0; i < 4; i++) dto.versions[i] = c.versions[i];
    BattleMain_AssignRecordingRoles(m.sys.get(), &dto);
    EXPECT_EQ(m->isServer != 0, c.server);
    EXPECT_EQ((m->battleStatusMask & BST_REMOTE_SIDE) != 0, c.remote);
  }
}

// The server records each battler's choices; its packet carries what is
// new, in battler order, and the client's streams take it at their own
// positions. A full stream keeps its first 1024 inputs.
TEST_F(LinkRecording, TheServersNewInputsReachTheClientsStreams) {
  Machine server(BT_LINK, 0, true), client(BT_LINK, 1, false);
  BattleSystem_Record(server.operator->(), 0, 'a');
  BattleSystem_Record(server.operator->(), 0, 'b');
  BattleSystem_Record(server.operator->(), 2, 'c');
  u8 packet[BATTLE_INPUT_PACKET_MAX] = {};
  u32 n = BattleSystem_CollectNewRecordedInputs(server.operator->(), packet);
  EXPECT_EQ(std::vector<u8>(packet, packet + n), (std::vector<u8>{0, 2, 'a', 'b', 2, 1, 'c'}));
  EXPECT_EQ(BattleSystem_CollectNewRecordedInputs(server.operator->(), packet), 0u) << "nothing new";

  BattleSystem_ReceiveRecordedInputs(client.operator->(), n, packet);
  EXPECT_EQ(std::vector<u8>(client.Stream(0), client.Stream(0) + 3), (std::vector<u8>{'a', 'b', 0}));
  EXPECT_EQ(client.Stream(2)[0], 'c');
  EXPECT_EQ(client->receivedCount[0], 2);
  BattleSystem_Record(server.operator->(), 0, 'd');
  n = BattleSystem_CollectNewRecordedInputs(server.operator->(), packet);
  BattleSystem_ReceiveRecordedInputs(client.operator->(), n, packet);
  EXPECT_EQ(client.Stream(0)[2], 'd') << "appended after the earlier inputs";
  EXPECT_EQ(client->recordedCount[0], 0) << "the client records nothing itself";

  // The server keeps its packets for the link; a machine outside a link
  // battle takes none either.
  const u8 other[] = {1, 1, 'x'};
  BattleSystem_ReceiveRecordedInputs(server.operator->(), sizeof other, other);
  EXPECT_EQ(server.Stream(1)[0], 0);
  Machine local(0, 0, false);
  BattleSystem_ReceiveRecordedInputs(local.operator->(), sizeof other, other);
  EXPECT_EQ(local.Stream(1)[0], 0);

  for (u32 i = 0; i < 1025; i++) BattleSystem_Record(server.operator->(), 3, (u8)(i + 1));
  EXPECT_EQ(server->recordedCount[3], 1024);
  EXPECT_EQ(server.Stream(3)[1023], (u8)1024);
}

// More new inputs than a packet holds: it is filled to 28 bytes and the
// rest goes with the next one, nothing lost.
TEST_F(LinkRecording, APacketNeverPassesItsSizeAndKeepsTheRest) {
  Machine server(BT_LINK, 0, true), client(BT_LINK, 1, false);
  for (u32 i = 0; i < 30; i++) BattleSystem_Record(server.operator->(), 0, (u8)(i + 1));
  for (u32 i = 0; i < 3; i++) BattleSystem_Record(server.operator->(), 1, (u8)(100 + i));
  u8 packet[64];
  std::vector<u32> lengths;
  for (u32 n; (n = BattleSystem_CollectNewRecordedInputs(server.operator->(), packet)) != 0;) {
    lengths.push_back(n);
    BattleSystem_ReceiveRecordedInputs(client.operator->(), n, packet);
  }
  EXPECT_EQ(lengths, (std::vector<u32>{28, 11}));
  for (u32 i = 0; i < 30; i++) EXPECT_EQ(client.Stream(0)[i], i + 1) << i;
  for (u32 i = 0; i < 3; i++) EXPECT_EQ(client.Stream(1)[i], 100 + i) << i;
}

// A packet from the link is read only as far as it holds together: a
// group for no battler or running past the end stops it; a stream that is
// full drops what comes after.
TEST_F(LinkRecording, ABadPacketStopsWhereItStopsMakingSense) {
  struct Case {
    const char *what;
    std::vector<u8> packet;
    std::vector<u8> stream0, stream1;
  };
  const Case cases[] = {
      {"a group for battler 4", {0, 1, 'a', 4, 1, 'b', 1, 1, 'c'}, {'a'}, {0}},
      {"a count past the end", {0, 1, 'a', 1, 5, 'b', 'c'}, {'a'}, {0}},
      {"a lone battler byte", {0, 1, 'a', 1}, {'a'}, {0}},
      {"an empty group", {0, 0, 1, 1, 'c'}, {0}, {'c'}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Machine client(BT_LINK, 1, false);
    BattleSystem_ReceiveRecordedInputs(client.operator->(), (u32)c.packet.size(), c.packet.data());
    EXPECT_EQ(std::vector<u8>(client.Stream(0), client.Stream(0) + c.stream0.size()), c.stream0);
    EXPECT_EQ(std::vector<u8>(client.Stream(1), client.Stream(1) + c.stream1.size()), c.stream1);
  }
  Machine client(BT_LINK, 1, false);
  client->receivedCount[0] = 1023;
  const u8 packet[] = {0, 2, 'y', 'z', 1, 1, 'w'};
  BattleSystem_ReceiveRecordedInputs(client.operator->(), sizeof packet, packet);
  EXPECT_EQ(client.Stream(0)[1023], 'y');
  EXPECT_EQ(client->receivedCount[0], 1024) << "the input past the end dropped";
  EXPECT_EQ(client.Stream(1)[0], 'w') << "the next group still read";
}

// A playback reads each battler's stream from the start; past its end it
// reports so and gives 255. Outside a playback nothing is read, and
// nothing is recorded during one.
TEST_F(LinkRecording, APlaybackReadsTheStreamsBackUntilTheyEnd) {
  Machine m(BT_TRAINER, 0, true);
  m.recording->body.streams[1][0] = 7;
  u8 out = 0;
  EXPECT_FALSE(BattleSystem_ReadNextRecordedInput(m.operator->(), 1, &out));
  EXPECT_EQ(out, 255) << "not a playback";
  m->battleStatusMask = BST_PLAYBACK;
  BattleSystem_Record(m.operator->(), 1, 9);
  EXPECT_EQ(m.Stream(1)[0], 7) << "a playback records nothing";
  EXPECT_FALSE(BattleSystem_ReadNextRecordedInput(m.operator->(), 1, &out));
  EXPECT_EQ(out, 7);
  EXPECT_FALSE(BattleSystem_ReadNextRecordedInput(m.operator->(), 1, &out));
  EXPECT_EQ(out, 0);
  m->recordedCount[1] = 1024;
  EXPECT_TRUE(BattleSystem_ReadNextRecordedInput(m.operator->(), 1, &out));
  EXPECT_EQ(out, 255);
}

using PlaybackStop = ftest::BattleRulesTest;

// Stopping a playback silences it once; at the end of the fight it can't
// be stopped; a battle that isn't a playback has nothing to stop.
TEST_F(PlaybackStop, StopsOnceAndNeverAtTheEndOfTheFight) {
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    const u32 status = sys->battleStatusMask;
    BattleSystem_SetStopRecording(sys, 1);
    EXPECT_FALSE(BattleSystem_GetRecordingStopped(sys)) << "not a playback";
    sys->battleStatusMask |= BST_PLAYBACK;
    EXPECT_TRUE(BattleSystem_IsPlaybackActive(sys));
    const u32 state = ctx->controlState, resume = ctx->resumeState;
    for (u32 *at : {&ctx->controlState, &ctx->resumeState}) {
      *at = BCS_END_FIGHT;
      EXPECT_FALSE(BattleSystem_IsPlaybackActive(sys));
      BattleSystem_SetStopRecording(sys, 1);
      EXPECT_FALSE(BattleSystem_GetRecordingStopped(sys)) << "the fight is ending";
      ctx->controlState = state, ctx->resumeState = resume;
    }
    BattleSystem_SetStopRecording(sys, 1);
    EXPECT_EQ(BattleSystem_GetRecordingStopped(sys), 1);
    EXPECT_FALSE(BattleSystem_IsPlaybackActive(sys));
    BattleSystem_SetStopRecording(sys, 2);
    EXPECT_EQ(BattleSystem_GetRecordingStopped(sys), 1);
    FinishScreenFade();  // the stop's fade works in the battle's heap
    sys->battleStatusMask = status, sys->recordingStopped = 0;
    Sound_SetMasterVolume(127);
  });
}

// A playback's menus answer from the player's stream: the command and the
// move's slot as recorded (a wild foe chooses again as it chose). An
// exhausted stream stops the playback.
TEST_F(PlaybackStop, APlaybacksMenusAnswerFromTheStreamsUntilTheyEnd) {
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    static BattleRecording image;
    image = {};
    BattleRecording *was = gBattleRecording;
    gBattleRecording = &image;
    const u8 streams[2][2] = {{1, 2}, {1, 1}};  // Fight, the second move; Fight, the first
    for (u32 b = 0; b < 2; b++) std::memcpy(image.body.streams[b], streams[b], 2);
    const u32 status = sys->battleStatusMask;
    sys->battleStatusMask |= BST_PLAYBACK;
    for (u32 b = 0; b < 2; b++) {
      BattlerData_SetTaskFuncs(sys, sys->battlers[b]);  // the kinds a playback gives
      sys->recordedCount[b] = 0;
      BattleSystem_InitBattleVren(sys, ctx, b, ctx->partySlot[b]);
      ASSERT_NE(ctx->battlers[b].moves[1], 0) << b;
    }
    ctx->turnCount = 0, ctx->resumeState = BCS_TURN_END;
    ctx->controlState = BCS_INIT_COMMAND_SELECTION;
    ASSERT_TRUE(ftest::BattleScriptTest::RunUntil(sys, ctx, BCS_CALC_TURN_ORDER));
    EXPECT_EQ(ctx->actions[0].state, (u32)BCS_FIGHT_COMMAND);
    EXPECT_EQ(ctx->chosenSlot[0], 1);
    EXPECT_EQ(sys->recordedCount[0], 2);

    sys->recordedCount[0] = sys->recordedCount[1] = RECORDING_STREAM_SIZE;
    ctx->controlState = BCS_INIT_COMMAND_SELECTION;
    ftest::BattleScriptTest::RunUntil(sys, ctx, BCS_CALC_TURN_ORDER, nullptr, 20);
    EXPECT_EQ(BattleSystem_GetRecordingStopped(sys), 1) << "the exhausted streams stopped the playback";
    FinishScreenFade();  // the stop's fade works in the battle's heap
    gBattleRecording = was;
    sys->battleStatusMask = status, sys->recordingStopped = 0;
    for (u32 b = 0; b < 2; b++) BattlerData_SetTaskFuncs(sys, sys->battlers[b]);  // the player's again
    Sound_SetMasterVolume(127);
  });
}

}  // namespace f_battle_link_recording_test
