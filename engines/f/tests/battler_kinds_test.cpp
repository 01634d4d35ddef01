// Who answers a battler's requests: the kinds' rules by battle type,
// playback, battler type and machine; the answers of the trainer AI, of a
// recording played back (a byte no menu gives stops the playback and is
// never replied), and of the vid-aroz creature, each request sent by the
// battle's emitters and answered through the channel.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "f/battle_command_selection.h"
#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_io.h"
#include "f/battle_recording.h"
#include "f/battle_system.h"
#include "f/battler_data.h"
#include "f/battler_tasks.h"
#include "f/services.h"

#include "battle_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_battler_kinds_test {

TEST(BattlerKinds, TheFirstRuleThatAppliesPicksTheTasksAndTheBootState) {
  struct Case {
    u32 type, status;
    u8 battler, battlerType;
    u16 netId;
    BOOL server;
    SysTaskFunc command;
    u8 boot;
  } const cases[] = {
      {BT_AI_PARTNER | BT_DOUBLE, 0, 2, 2, 0, 1, Task_TrainerSetCommandSelection, BOOT_AI},
      {BT_AI_PARTNER | BT_DOUBLE, 0, 0, 2, 0, 1, Task_PlayerSetCommandSelection, BOOT_PLAYER},
      {BT_AI_PARTNER | BT_DOUBLE, BST_PLAYBACK, 0, 2, 0, 1, Task_RecordingSetCommandSelection, BOOT_PLAYER},
      {BT_FACILITY | BT_FOUR_PARTIES | BT_LINK, 0, 1, 3, 0, 1, Task_TrainerSetCommandSelection, BOOT_AI},
      {BT_FACILITY | BT_FOUR_PARTIES | BT_LINK, 0, 1, 3, 1, 0, Task_LinkSetCommandSelection, BOOT_LINK},
      {BT_FACILITY | BT_FOUR_PARTIES | BT_LINK, BST_PLAYBACK, 0, 2, 0, 1, Task_RecordingSetCommandSelection, 0},
      {BT_FACILITY | BT_FOUR_PARTIES | BT_LINK, 0, 2, 4, 1, 0, Task_PlayerSetCommandSelection, BOOT_PLAYER},
      {BT_FACILITY | BT_FOUR_PARTIES | BT_LINK, 0, 0, 2, 1, 0, Task_LinkSetCommandSelection, BOOT_LINK},
      {BT_FOUR_PARTIES | BT_LINK, 0, 1, 3, 1, 0, Task_PlayerSetCommandSelection, BOOT_PLAYER},
      {BT_FOUR_PARTIES | BT_LINK, 0, 0, 2, 1, 0, Task_LinkSetCommandSelection, BOOT_LINK},
      {BT_FOUR_PARTIES | BT_LINK, BST_PLAYBACK, 1, 3, 1, 0, Task_RecordingSetCommandSelection, BOOT_PLAYER},
      {BT_LINK, 0, 0, 0, 0, 1, Task_PlayerSetCommandSelection, BOOT_PLAYER},
      {BT_LINK, 0, 1, 1, 0, 1, Task_LinkSetCommandSelection, BOOT_LINK},
      {BT_LINK, BST_PLAYBACK, 1, 1, 0, 1, Task_RecordingSetCommandSelection, BOOT_PLAYER},
      {BT_PARK, 0, 1, 1, 0, 1, Task_VidArozVoskelSetCommandSelection, BOOT_AI},
      {BT_PARK, 0, 0, 0, 0, 1, Task_PlayerSetCommandSelection, BOOT_PLAYER},
      {BT_SAFARI, 0, 1, 1, 0, 1, Task_SafariVoskelSetCommandSelection, BOOT_AI},
      {BT_SAFARI, 0, 0, 0, 0, 1, Task_PlayerSetCommandSelection, BOOT_PLAYER},
      {BT_TRAINER, 0, 1, 1, 0, 1, Task_TrainerSetCommandSelection, BOOT_AI},
      {BT_TRAINER, 0, 0, 0, 0, 1, Task_PlayerSetCommandSelection, BOOT_PLAYER},
      {0, BST_PLAYBACK, 0, 0, 0, 1, Task_RecordingSetCommandSelection, BOOT_PLAYER},
  };
  auto sys = std::make_unique<BattleSystem>();
  BattlerData records[4] = {};
  // The battlers' types of a double battle: 2 and 3 on machine 0, 4 and 5
  // on machine 1.
  const u8 types[4] = {2, 3, 4, 5};
  for (u8 b = 0; b < 4; b++) records[b].battler = b, records[b].battlerType = types[b], sys->battlers[b] = &records[b];
  sys->maxBattlers = 4;
  for (const Case &c : cases) {
    const size_t row = &c - cases;
    sys->battleType = c.type, sys->battleStatusMask = c.status, sys->netID = c.netId, sys->isServer = c.server;
    BattlerData d{};
    d.battler = c.battler, d.battlerType = c.battlerType;
    EXPECT_EQ(BattlerData_SetTaskFuncs(sys.get(), &d), &d);
    EXPECT_EQ(d.commandSelectionTask, c.command) << "rule " << row + 1;
    EXPECT_EQ(BattlerData_GetBootState(&d), c.boot) << "rule " << row + 1;
  }
  // The wild creatures' rules fill one slot; the safari player's side asks
  // yes/no besides; the other sets fill all six.
  BattlerData d{};
  sys->battleType = BT_SAFARI, sys->battleStatusMask = 0;
  d.battlerType = 1;
  BattlerData_SetTaskFuncs(sys.get(), &d);
  EXPECT_EQ(d.moveSelectTask, nullptr);
  EXPECT_EQ(d.yesNoMenuTask, nullptr);
  d.battlerType = 0;
  BattlerData_SetTaskFuncs(sys.get(), &d);
  EXPECT_EQ(d.yesNoMenuTask, Task_PlayerShowYesNoMenu);
  EXPECT_EQ(d.partyMenuTask, nullptr);
  sys->battleType = BT_TRAINER, d.battlerType = 1;
  BattlerData_SetTaskFuncs(sys.get(), &d);
  EXPECT_EQ(d.yesNoMenuTask, Task_TrainerShowYesNoMenu);
  EXPECT_EQ(d.bagMenuTask, Task_TrainerShowBagMenu);
}

class BattlerAnswers : public ftest::BattleScriptTest {
 protected:
  static void Pump(BattleSystem *sys) {
    for (int i = 0; i < 8; i++) Deliver(sys);
  }
  // The battler's recorded stream holds these bytes and is read from its
  // start; an empty list leaves it exhausted.
  static void Record(BattleSystem *sys, BattleRecording *image, u32 b, const std::vector<u8> &bytes) {
    std::memset(image->body.streams[b], 0, sizeof image->body.streams[b]);
    if (!bytes.empty()) std::memcpy(image->body.streams[b], bytes.data(), bytes.size());
    sys->recordedCount[b] = bytes.empty() ? u16(RECORDING_STREAM_SIZE) : u16(0);
  }
  static u32 Reply(BattleContext *ctx, u32 b) {
    u32 v;
    std::memcpy(&v, ctx->ioBuffer[b], 4);
    return v;
  }
};

// The player's battler played back: each recorded byte a menu can give is
// the reply; one it can't stops the playback and the reply is the first
// valid answer. An exhausted stream stops it too (the stop keeps no
// reason, only that it stopped).
TEST_F(BattlerAnswers, ARecordedByteNoMenuGivesStopsThePlayback) {
  enum Menu { COMMAND, MOVE, TARGET, PARTY, YES_NO, BAG };
  struct Case {
    Menu menu;
    std::vector<u8> bytes;
    u32 reply, stopped, read;
  } const cases[] = {
      {COMMAND, {3}, 3, 0, 1},  {COMMAND, {7}, 1, 1, 1},    {COMMAND, {2}, 1, 1, 1},   {COMMAND, {}, 1, 1, 0},
      {MOVE, {1}, 1, 0, 1},     {MOVE, {2}, 1, 1, 1},       {MOVE, {5}, 1, 1, 1},      {TARGET, {2}, 2, 0, 1},
      {TARGET, {1}, 2, 1, 1},   {TARGET, {0}, 2, 1, 1},     {YES_NO, {255}, 255, 0, 1}, {YES_NO, {7}, 255, 1, 1},
      {PARTY, {1}, 2, 1, 1},    {PARTY, {2}, 2, 0, 1},      {PARTY, {7}, 2, 1, 1},
      {BAG, {0x11, 0x02, 0x23}, 0x00030211, 0, 3},
  };
  struct Got {
    u32 reply, stopped, read;
    bool empty;
  };
  std::vector<Got> got;
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    // A second creature to send in; only the first move slot holds one.
    Voskel *z = Voskel_New(HEAP_BATTLE);
    Make(z, fkit::kSpeciesMixed, 5);
    Party_AddVoskel(BattleSystem_GetParty(sys, 0), z);
    Heap_Free(z);
    for (u32 i = 1; i < 4; i++) ctx->battlers[0].moves[i] = 0;
    static BattleRecording image;
    image = {};
    BattleRecording *was = gBattleRecording;
    gBattleRecording = &image;
    sys->battleStatusMask |= BST_PLAYBACK;
    BattlerData_SetTaskFuncs(sys, sys->battlers[0]);
    for (const Case &c : cases) {
      sys->recordingStopped = 0;
      Record(sys, &image, 0, c.bytes);
      switch (c.menu) {
        case COMMAND: BattleController_EmitSetCommandSelection(sys, ctx, 0, 0); break;
        case MOVE: BattleController_EmitShowMoveSelectMenu(sys, ctx, 0); break;
        case TARGET: BattleCommand_EmitShowTargetSelectMenu(sys, ctx, 0, 0); break;
        case PARTY: BattleController_EmitShowPartyMenu(sys, ctx, 0, 0, 0, 6); break;
        case YES_NO: BattleController_EmitShowYesNoMenu(sys, ctx, 0, 0, 1, 0, 0); break;
        case BAG: BattleController_EmitShowBagMenu(sys, ctx, 0); break;
      }
      Pump(sys);
      got.push_back({Reply(ctx, 0), sys->recordingStopped, c.bytes.empty() ? 0u : sys->recordedCount[0], BattleIO_QueueIsEmpty(ctx) != 0});
    }
    sys->recordingStopped = 0;
    sys->battleStatusMask &= ~BST_PLAYBACK;
    gBattleRecording = was;
  });
  ASSERT_EQ(got.size(), std::size(cases));
  for (size_t i = 0; i < got.size(); i++) {
    EXPECT_EQ(got[i].reply, cases[i].reply) << "case " << i;
    EXPECT_EQ(got[i].stopped, cases[i].stopped) << "case " << i;
    EXPECT_EQ(got[i].read, cases[i].read) << "case " << i;
    EXPECT_TRUE(got[i].empty) << "reported done, case " << i;
  }
}

// The wild foe: its move picked among the usable ones and its target kept
// for the target menu; a stored target past the four is an assertion and
// the first opponent; the vid-aroz creature always runs.
TEST_F(BattlerAnswers, TheWildFoesAnswerByTheirRules) {
  u32 move = 0, target = 0, storedTarget = 0, badTarget = 0, asserts = 0, run = 0;
  std::string err;
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    ctx->battlers[1].moves[1] = ctx->battlers[1].moves[0];
    ctx->battlers[1].moves[2] = ctx->battlers[1].moves[3] = 0;
    ctx->battlers[1].pp[1] = 5, ctx->battlers[1].pp[0] = 0;
    BattleController_EmitShowMoveSelectMenu(sys, ctx, 1);
    Pump(sys);
    move = Reply(ctx, 1);
    storedTarget = BattleContext_Get(sys, ctx, BATTLE_CTX_AI_TARGET, 1);
    BattleCommand_EmitShowTargetSelectMenu(sys, ctx, 0, 1);
    Pump(sys);
    target = Reply(ctx, 1);
    BattleContext_Set(sys, ctx, BATTLE_CTX_AI_TARGET, 1, 7);
    gAsserts = 0;
    BattleCommand_EmitShowTargetSelectMenu(sys, ctx, 0, 1);
    Pump(sys);
    badTarget = Reply(ctx, 1);
    asserts = gAsserts;
    // No usable move at all: slot 1, with one line.
    ctx->battlers[1].pp[1] = 0;
    testing::internal::CaptureStderr();
    BattleController_EmitShowMoveSelectMenu(sys, ctx, 1);
    Pump(sys);
    err = testing::internal::GetCapturedStderr();
    sys->battleType |= BT_PARK;
    BattlerData_SetTaskFuncs(sys, sys->battlers[1]);
    BattleController_EmitSetCommandSelection(sys, ctx, 1, 0);
    Pump(sys);
    run = Reply(ctx, 1);
    sys->battleType &= ~BT_PARK;
    BattlerData_SetTaskFuncs(sys, sys->battlers[1]);
  });
  EXPECT_EQ(move, 2u) << "the one slot with PP";
  EXPECT_EQ(storedTarget, 0u);
  EXPECT_EQ(target, 1u);
  EXPECT_EQ(badTarget, 1u);
  EXPECT_EQ(asserts, 1u);
  EXPECT_NE(err.find("battler 1: a wild creature with no usable move: slot 1"), std::string::npos) << err;
  EXPECT_EQ(run, 4u);
}

}  // namespace f_battler_kinds_test
