// The union room's situation machine through the room's update on the kit's
// field and the scripted radio: a crafted beacon asking this machine starts
// the asked step (and only while idle), an unanswered ask gives up after 600
// frames on both sides, B cancels, talking to a busy player's figure prints
// its activity's chat, joining a group activity asks first and gives up
// when its leader never links, the greeting icon's sentence is advertised,
// and the union command's event sets and restores the activity of its row.
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "beacon_search_rig.h"
#include "kit_net.h"
#include "printer_field_fixture.h"
#include "m2/field_actor.h"
#include "m2/field_player.h"
#include "m2/game_comm_sys.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/player_info.h"
#include "m2/union_actor.h"
#include "m2/qms_select.h"
#include "m2/strbuf.h"
#include "m2/union_main.h"
#include "m2/union_msg.h"
#include "m2/union_situ.h"
#include "m2/zone_data.h"
#include "os/os_system.h"

namespace union_situ_test {

using namespace QZ_NS;

constexpr u32 kOwnId = 0x00051E77;

std::vector<u8> Mac(u8 last) { return {2, 0, 0, 0, 0x10, last}; }

class UnionSitu : public m2test::PrinterFieldTest {
 protected:
  void SetUp() override {
    PrinterFieldTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenWithPrinter({"a/0/0/2"}));
    m2test::StartBeaconSearchServices(&sys_);
    setIDAsUInt(GetGameDataPlayerInfo(GSYS_GetGameData(&sys_)), kOwnId);
    comm_ = GSYS_GetGameCommSystem(&sys_);
    UnionMain_Boot(&sys_);
    for (int i = 0; i < 300 && !(comm_->step == GAMECOMM_STEP_MAIN && !comm_->stepChanged); i++)
      m2test::ScriptedRadioFrame(comm_);
    ASSERT_NE(W(), nullptr);
    ASSERT_EQ(W()->netState, UNION_NET_RUNNING);
    // The start step hands over to walking about.
    RunUntil([&] { return W()->situ.step == 0 && W()->situ.phase == UNION_PHASE_RUN; }, 10);
    ASSERT_EQ(W()->situ.step, 0);
    ASSERT_EQ(W()->situ.phase, UNION_PHASE_RUN);
  }
  void TearDown() override {
    if (W()) UnionMsg_FreeAll(W());
    PrinterFieldTest::TearDown();
  }
  UnionWork *W() { return (UnionWork *)GameCommSys_GetWork(comm_); }
  // One room frame: the radio and the communication, the field with the
  // keys pressed, then the room's update.
  void Step(u32 keys = 0) {
    m2test::ScriptedRadioFrame(comm_);
    Tick(keys);
    UnionMain_Update(field_);
  }
  void Run(int frames, u32 keys = 0) {
    for (int i = 0; i < frames; i++) Step(keys);
  }
  template <class F> bool RunUntil(F done, int frames = 2000) {
    for (int i = 0; i < frames; i++) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  // The text the room printed last ("U<n>" in the kit's message file).
  std::string Printed() {
    std::string s;
    if (!W()->message) return s;
    for (u32 i = 0; i < QJL_StrBufGetCharCount(W()->message); i++)
      s += (char)QJL_StrBufGetStringPtr(W()->message)[i];
    return s;
  }
  static std::string U(u32 n) { return "U" + std::to_string(n); }
  // The sender lists itself as member 0, as every machine's beacon does.
  UnionBeaconEntry *Add(m2kit::UnionBeaconSpec spec, u8 macLast) {
    UnionBeacon b;
    std::memcpy(spec.members[0].mac, Mac(macLast).data(), 6);
    spec.members[0].flags |= UNION_MEMBER_VALID;
    const std::vector<uint8_t> bytes = m2kit::UnionBeaconBytes(spec);
    std::memcpy(b.bytes, bytes.data(), sizeof b.bytes);
    UnionComm_AddBeacon(W(), &b, Mac(macLast).data());
    for (UnionBeaconEntry &e : W()->entries)
      if ((UnionBeacon_GetFlags(&e.beacon) & UNION_FLAG_VALID) && e.mac[5] == macLast) return &e;
    return nullptr;
  }
  // A beacon whose sender is asking this machine for a link.
  m2kit::UnionBeaconSpec Asking() {
    m2kit::UnionBeaconSpec spec;
    spec.step = 5;
    OS_GetMacAddress(spec.linkMac);
    return spec;
  }
  // Waits for the room's own figure of the entry's sender to walk in, then
  // puts the player on the square that faces it.
  void StandBefore(const UnionBeaconEntry *e) {
    const u32 id = UnionOneself_GetActorId(e, 0);
    ASSERT_TRUE(RunUntil([&] { return UnionOneself_CanTalkTo(W(), id); }, 120));
    FieldActor *figure = FindFieldActor(Field_GetActorSystem(field_), id);
    ASSERT_NE(figure, nullptr);
    FieldActor *player = FieldPlayer_GetActor(Field_GetPlayer(field_));
    s32 x, y, z;
    FieldPlayer_GetGPosInFront(Field_GetPlayer(field_), &x, &y, &z);
    const s32 dx = x - GetGPosX(player), dz = z - GetGPosZ(player);
    SetActorGPos(player, GetGPosX(figure) - dx, FldAct_GetGPosY(player), GetGPosZ(figure) - dz,
                 GetActorFaceDir(player));
  }
  // Lets every beacon run out unrefreshed and its figures leave, so that
  // the next case starts in an empty room.
  void Empty() {
    auto empty = [&] {
      for (const UnionBeaconEntry &e : W()->entries)
        if (UnionBeacon_GetFlags(&e.beacon) & UNION_FLAG_VALID) return false;
      for (const UnionActorSlot &s : W()->actors)
        if (s.inUse) return false;
      return true;
    };
    ASSERT_TRUE(RunUntil(empty, UNION_BEACON_LIFE + 200));
  }
  GameCommSys *comm_ = nullptr;
};

TEST_F(UnionSitu, AnAskingBeaconStartsTheAskedStepOnlyWhileIdle) {
  UnionBeaconEntry *asker = Add(Asking(), 0x21);
  ASSERT_NE(asker, nullptr);
  // Another machine's beacon that asks someone else is only a chat line.
  m2kit::UnionBeaconSpec other = Asking();
  other.linkMac[0] ^= 0x40;
  UnionBeaconEntry *stranger = Add(other, 0x22);
  Step();
  EXPECT_EQ(asker->newFlag, 0);
  EXPECT_EQ(stranger->newFlag, 0);
  ASSERT_TRUE(RunUntil([&] { return W()->situ.step == 6 && W()->situ.phase == UNION_PHASE_RUN; }, 5));
  EXPECT_EQ(W()->situ.group.slots[2], asker);
  EXPECT_EQ(W()->situ.group.slots[0], asker);
  EXPECT_EQ(W()->updateDisabled, 1);
  EXPECT_EQ(Printed(), U(7));
  // A second machine asking while this one is busy is ignored, its new
  // flag cleared all the same.
  UnionBeaconEntry *second = Add(Asking(), 0x23);
  Run(3);
  EXPECT_EQ(second->newFlag, 0);
  EXPECT_EQ(W()->situ.group.slots[2], asker);
  EXPECT_EQ(W()->situ.step, 6);
}

TEST_F(UnionSitu, AnUnansweredAskGivesUpAfterSixHundredFramesOnBothSides) {
  struct Case {
    bool asked;  // this machine was asked (else it asked)
    bool cancel;
    u32 message;
  };
  const u32 ownNoReply = UnionMsg_GetNoReplyMessage(W());
  for (const Case c : {Case{true, false, 8}, Case{true, true, 10}, Case{false, false, ownNoReply},
                       Case{false, true, 10}}) {
    SCOPED_TRACE(std::string(c.asked ? "asked" : "asking") + (c.cancel ? ", B" : ", time-out"));
    ASSERT_NO_FATAL_FAILURE(Empty());
    const u8 step = c.asked ? 6 : 5;
    if (c.asked) {
      Add(Asking(), 0x31);
    } else {
      UnionBeaconEntry *idle = Add({}, 0x32);
      ASSERT_NE(idle, nullptr);
      ASSERT_NO_FATAL_FAILURE(StandBefore(idle));
      Step(KEY_A);
    }
    ASSERT_TRUE(RunUntil([&] { return W()->situ.step == step && W()->situ.phase == UNION_PHASE_RUN; }, 10));
    if (!c.asked) {
      EXPECT_EQ(Printed(), U(226));
    }
    ASSERT_TRUE(RunUntil([&] { return UnionMsg_IsPrintDone(W()); }, 600));
    if (c.cancel) {
      Step(KEY_B);
      Step();
    } else {
      // Up to the limit nothing gives.
      RunUntil([&] { return W()->situ.wait >= 600; }, 700);
      EXPECT_EQ(W()->situ.nextStep, 0);
      EXPECT_FALSE(UnionComm_IsLinkRequested(W()));
      Run(2);
    }
    EXPECT_EQ(Printed(), U(c.message));
    EXPECT_EQ(W()->situ.group.slots[c.asked ? 2 : 1], nullptr);
    EXPECT_EQ(W()->linkKind, UNION_LINK_RESTART);
    // The message stays until the link has restarted and a key is pressed.
    ASSERT_TRUE(RunUntil([&] { return !UnionComm_IsLinkRequested(W()) && UnionMsg_IsPrintDone(W()); }, 600));
    Run(3);
    EXPECT_EQ(W()->situ.step, step);
    Step(KEY_A);
    Run(3);
    EXPECT_EQ(W()->situ.step, 0);
    EXPECT_EQ(W()->updateDisabled, 0);
  }
}

TEST_F(UnionSitu, TalkingToABusyPlayerPrintsItsActivitysChat) {
  // Some chats pick one of several lines: what the getter can answer.
  auto Lines = [](u32 (*getter)(u32)) {
    std::set<std::string> lines;
    for (int i = 0; i < 64; i++) lines.insert(U(getter(0)));
    return lines;
  };
  const std::set<std::string> none = {U(337)};
  struct Case {
    u8 activity;
    std::set<std::string> lines;
  } cases[] = {
      {1, Lines(UnionMsg_GetBusyTrainerMessage)}, {2, Lines(UnionMsg_GetCardChatMessage)},
      {9, Lines(UnionMsg_GetBattleChatMessage)},  {24, Lines(UnionMsg_GetTradeChatMessage)},
      {26, none},                                 {27, none},
      {200, none},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.activity);
    ASSERT_NO_FATAL_FAILURE(Empty());
    m2kit::UnionBeaconSpec spec;
    spec.activity = c.activity;
    UnionBeaconEntry *busy = Add(spec, (u8)(0x40 + c.activity % 16));
    ASSERT_NE(busy, nullptr);
    ASSERT_NO_FATAL_FAILURE(StandBefore(busy));
    Step(KEY_A);
    ASSERT_TRUE(RunUntil([&] { return W()->situ.step == 11 && W()->situ.seq == 2; }, 10));
    EXPECT_EQ(W()->updateDisabled, 1);
    EXPECT_EQ(c.lines.count(Printed()), 1u) << Printed();
    EXPECT_EQ(W()->situ.group.slots[0], busy);
    EXPECT_EQ(W()->situ.group.activity, c.activity);
    ASSERT_TRUE(RunUntil([&] { return UnionMsg_IsPrintDone(W()); }, 600));
    Step(KEY_A);
    Run(3);
    EXPECT_EQ(W()->situ.step, 0);
  }
}

TEST_F(UnionSitu, JoiningAGroupActivityAsksFirstAndGivesUpWhenTheLeaderNeverLinks) {
  // A drawing with room left, and a spin trade this party (no eggs) can't join.
  struct Case {
    u8 activity;
    bool joins;
  } cases[] = {{3, true}, {25, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.activity);
    ASSERT_NO_FATAL_FAILURE(Empty());
    m2kit::UnionBeaconSpec spec;
    spec.activity = c.activity;
    spec.negotiated = 1;
    UnionBeaconEntry *leader = Add(spec, 0x50);
    ASSERT_NE(leader, nullptr);
    ASSERT_NO_FATAL_FAILURE(StandBefore(leader));
    Step(KEY_A);
    ASSERT_TRUE(RunUntil([&] { return W()->situ.step == 11 && W()->situ.seq == 11; }, 600));
    EXPECT_EQ(Printed(), U(c.activity == 3 ? UnionMsg_GetJoinDrawMessage(0) : UnionMsg_GetJoinSpinTradeMessage(0)));
    Run(20);
    Step(KEY_A);  // yes
    ASSERT_TRUE(RunUntil([&] { return W()->situ.seq != 11; }, 20));
    if (!c.joins) {
      EXPECT_EQ(Printed(), U(UnionMsg_GetNoEggMessage(0)));
      EXPECT_EQ(W()->situ.nextStep, 0);
    } else {
      EXPECT_EQ(Printed(), U(UnionMsg_GetDrawAcceptMessage(0)));
      ASSERT_TRUE(RunUntil([&] { return W()->situ.step == 38 && W()->situ.phase == UNION_PHASE_RUN; }, 600));
      Step();
      EXPECT_TRUE(W()->situ.group.flags & UNION_GROUP_SAME_APP);
      // Nobody links: after 600 frames the join is given up with the busy
      // message and a restart.
      ASSERT_TRUE(RunUntil([&] { return W()->situ.wait > 600; }, 1300));
      ASSERT_TRUE(RunUntil([&] { return W()->situ.seq == 3; }, 600));
      EXPECT_EQ(Printed(), U(UnionMsg_GetDrawBusyMessage(0)));
      EXPECT_FALSE(W()->situ.group.flags & UNION_GROUP_SAME_APP);
    }
    ASSERT_TRUE(RunUntil([&] { return UnionMsg_IsPrintDone(W()); }, 600));
    for (int i = 0; i < 5 && W()->situ.step != 0; i++) Step(i % 2 ? 0u : (u32)KEY_A);
    ASSERT_TRUE(RunUntil([&] { return W()->situ.step == 0 && W()->situ.phase == UNION_PHASE_RUN; }, 10));
  }
}

TEST_F(UnionSitu, TheCommandEventSetsAndRestoresItsRowsActivity) {
  // No command: the provider has no event; the talk hook never has one.
  EXPECT_EQ(UnionOneself_CreateCommandEvent(&sys_, field_), nullptr);
  EXPECT_EQ(UnionOneself_ReturnFalse(&sys_, field_), nullptr);
  struct Case {
    u32 command;
    u8 before, during, after;
  } cases[] = {
      {UNION_CMD_TRAINER_CARD, 1, 2, 1},   // the card shows its activity, then talking again
      {UNION_CMD_COLOSSEUM_CARD, 9, 9, 9},  // a row of 27s leaves the activity alone
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.command);
    W()->situ.activity = c.before;
    UnionCommand_Set(W(), c.command, nullptr);
    EXPECT_TRUE(UnionCommand_IsActive(W()));
    // While a command waits the machine does not run.
    const UnionSituation before = W()->situ;
    UnionMain_Update(field_);
    EXPECT_EQ(std::memcmp(&before, &W()->situ, sizeof before), 0);
    GameEvent *event = UnionOneself_CreateCommandEvent(&sys_, field_);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(W()->command.active, 1u);
    EXPECT_EQ(UnionOneself_CreateCommandEvent(&sys_, field_), nullptr);  // one at a time
    int chained = 0;
    EXPECT_FALSE(StepEvent(event, &chained));
    EXPECT_EQ(chained, 1);  // the card screen's event
    EXPECT_EQ(W()->situ.activity, c.during);
    BOOL done = FALSE;
    for (int i = 0; i < 4 && !done; i++) done = StepEvent(event, &chained);
    EXPECT_TRUE(done);
    EXPECT_EQ(chained, 1);
    EXPECT_EQ(W()->situ.activity, c.after);
    EXPECT_FALSE(UnionCommand_IsActive(W()));
    EXPECT_EQ(W()->command.command, 0u);
    GameEvent_Free(event);
  }
}

TEST_F(UnionSitu, TheGreetingIconChoosesTheAdvertisedSentence) {
  const u16 counter = W()->situ.counter;
  W()->greetingPending = 1;  // as the lower screen's greeting icon sets it
  ASSERT_TRUE(RunUntil([&] { return UnionCommand_IsActive(W()); }, 10));
  EXPECT_EQ(W()->situ.step, 4);
  EXPECT_EQ(W()->greetingPending, 0);
  EXPECT_EQ(W()->command.command, UNION_CMD_QMS_SELECT);
  QMSSelectParam *p = (QMSSelectParam *)W()->command.param;
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->saveControl, GameData_GetSaveControl(GSYS_GetGameData(&sys_)));
  GameEvent *event = UnionOneself_CreateCommandEvent(&sys_, field_);
  ASSERT_NE(event, nullptr);
  int chained = 0;
  StepEvent(event, &chained);
  EXPECT_EQ(chained, 1);
  // The sentence screen's answer.
  static QMSData chosen = {3, 7, {0x101, 0x102}};
  p->cancel = 0;
  p->sentence = &chosen;
  while (!StepEvent(event, &chained)) {
  }
  GameEvent_Free(event);
  ASSERT_TRUE(RunUntil([&] { return W()->situ.step == 0; }, 10));
  EXPECT_EQ(std::memcmp(&W()->situ.sentence, &chosen, sizeof chosen), 0);
  EXPECT_EQ(W()->situ.counter, (u16)(counter + 1));
  EXPECT_EQ(W()->commandParam, nullptr);
}

}  // namespace union_situ_test
