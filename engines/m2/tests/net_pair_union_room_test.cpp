// One side of a pair whose machines meet in the union room through its
// situation machine, on the kit's field, over the host's wireless manager
// and link: the child talks to the parent's figure and asks, the parent
// is asked and says yes to a trainer card exchange, the cards cross (each
// side checks the other's trainer in the card it got), both come back to
// choosing, the child then offers a trade the parent (one creature only)
// must answer no with message 40, and both leave the group and the room.
// In the second case ("union_colosseum") the child picks a battle in the
// rule menu, and both gather for the colosseum. This fixture runs the union
// command's event but not the events it chains, so the gathering happens on
// the room's field: the warp itself, the battle and the way back run on the
// game system's field process in net_pair_colosseum_test.cpp. Run by
// tests/pair/run_pair.sh (cases "union_room" and "union_colosseum").

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "beacon_search_rig.h"
#include "net_pair_side.h"
#include "printer_field_fixture.h"
#include "real_radio.h"
#include "union_pair.h"
#include "sim7/wmsp.h"
#include "m2/colosseum.h"
#include "m2/field_actor.h"
#include "m2/net_command.h"
#include "m2/field_player.h"
#include "m2/game_comm_sys.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/net_layer.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/trainer_card_sys.h"
#include "m2/union_actor.h"
#include "m2/union_main.h"
#include "m2/union_msg.h"
#include "m2/union_situ.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace net_pair_union_room_test {

using namespace QZ_NS;
using namespace m2pair;

constexpr int kWaitMs = 30000;
// Waits on the other process, which a loaded machine may hold back for
// seconds while this side's frames run on: the time bound is what counts.
constexpr u32 kOtherFrames = 20000;

class NetPairUnionRoom : public m2test::PrinterFieldTest {
 protected:
  void SetUp() override {
    PrinterFieldTest::SetUp();
    if (!*Role()) GTEST_SKIP() << "one side of a pair: run by the pair's script";
    for (const char *a : {"a/0/1/6", "a/0/1/7", "a/0/1/8", "a/0/2/1", "a/0/2/4", "a/3/0/2", "a/0/8/9", "a/0/9/0",
                          "a/0/9/1", "a/0/9/2"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    UseKitArchive("a/1/0/6");  // the regulations
    ASSERT_NO_FATAL_FAILURE(OpenWithPrinter({"a/0/0/2"}));
    QVL_PersonalInit(0);
    // Two creatures on the child's side, one on the parent's: the parent
    // can't take the trade it is offered.
    VoskParty *party = GameData_GetParty(GSYS_GetGameData(&sys_));
    VoskParty_Init(party);
    for (u32 n = 0; n < (IsParent() ? 1u : 2u); n++) {
      PartyVsk c;
      VoskParty_CreateVsk(&c, (u16)(1 + n), 10, 1, 0, 0x100 + n);  // two species: the battle rules allow no pair
      VoskParty_AddVsk(party, &c);
    }
    NameUnionTrainer(GSYS_GetGameData(&sys_));
    m2test::StartBeaconSearchServices(&sys_);
    MATH_InitRand32(&frame_.lc, IsParent() ? 1 : 2);
    m2test::gRealRadio = true;
    BringUpLink();
    AwaitOtherSide(kWaitMs);
    comm = GSYS_GetGameCommSystem(&sys_);
  }
  UnionWork *W() { return (UnionWork *)GameCommSys_GetWork(comm); }
  // A frame as the game runs it: the layer, the radio and the
  // communication, the field with the keys, then the room (or the union
  // command's event while one is set).
  void Frame(u32 keys = 0) {
    NetDefine_Update();
    SIM_WmStep();
    QJL_NetErrUpdate();
    GameCommSys_Main(comm);
    Tick(keys);
    if (UnionWork *w = W()) {
      if (!event_) event_ = UnionOneself_CreateCommandEvent(&sys_, field_);
      if (event_ && StepEvent(event_)) {
        GameEvent_Free(event_);
        event_ = nullptr;
      }
      if (!event_) UnionMain_Update(field_);
      (void)w;
    }
    // The ask's 600 frames are ten seconds of the handheld's: while it runs
    // the frames keep its pace, so a loaded machine's slow link still makes it.
    const u8 step = W() ? W()->situ.step : 0;
    PORT_Sleep(step == 5 || step == 6 ? 16 : 2);  // gives the link its turn, as a frame wait does
    frames_++;
  }
  // Frames, the keys pressed one in eight, until `done`; a failure names
  // the machine's state.
  template <class F> void Until(const char *what, F done, u32 frames, u32 keys = 0) {
    const auto start = std::chrono::steady_clock::now();
    for (u32 n = 0; !done(); n++) {
      if (n >= frames || std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kWaitMs)) {
        const UnionSituation *s = W() ? &W()->situ : nullptr;
        Fail(std::string("no ") + what + " within " + std::to_string(n) + " frames" +
             (s ? " (step " + std::to_string(s->step) + ", phase " + std::to_string(s->phase) + ", sequence " +
                      std::to_string(s->seq) + ", dissolve " + std::to_string(s->group.dissolve) + ", link step " +
                      std::to_string(W()->linkStep) + ", network " + std::to_string(W()->netState) + ")"
                : std::string()));
      }
      Frame(frames_ % 8 == 0 ? keys : 0u);
    }
  }
  bool At(u8 step) { return W()->situ.step == step && W()->situ.phase == UNION_PHASE_RUN; }
  std::string MessageText() {
    std::string t;
    if (W()->message)
      for (u32 i = 0; i < QJL_StrBufGetCharCount(W()->message); i++) t += (char)QJL_StrBufGetStringPtr(W()->message)[i];
    return t;
  }
  void Meet();
  void Room();
  void Colosseum();
  GameCommSys *comm = nullptr;
  GameEvent *event_ = nullptr;
  u32 frames_ = 0;
};

void NetPairUnionRoom::Meet() {
  UnionMain_Boot(&sys_);
  Until("union room", [&] { return W() && At(0); }, 600);
  // The other process may come up seconds later on a loaded machine.
  Until("other side's figure", [&] { return UnionOther(W()) != nullptr; }, kOtherFrames);
  if (!IsParent()) {
    // The child stands before the parent's figure and talks to it; an ask
    // that a loaded machine lets run out (600 frames) is asked again.
    for (int attempt = 0;; attempt++) {
      const UnionBeaconEntry *e = UnionOther(W());
      if (!e) Fail("the other side's entry went");
      const u32 id = UnionOneself_GetActorId(e, 0);
      Until("the other side's figure walking in", [&] { return UnionOneself_CanTalkTo(W(), id); }, kOtherFrames);
      FieldActor *figure = FindFieldActor(Field_GetActorSystem(field_), id);
      if (!figure) Fail("no figure");
      StandBefore(field_, figure);
      Frame(KEY_A);
      Until("the ask", [&] { return At(5); }, 10);
      Until("the main menu", [&] {
        return (At(7) && W()->situ.seq == 3) || (At(0) && W()->situ.prevStep == 5);
      }, kOtherFrames, KEY_A);
      if (At(7)) break;
      if (attempt == 2) Fail("three asks ran out");
      Say("asks again");
    }
    Say("asked and linked as the choosing side");
  }
}

void NetPairUnionRoom::Room() {
  Meet();
  if (IsParent()) {
    Until("being asked", [&] { return At(6); }, kOtherFrames);
    Until("the offer", [&] { return At(9) && W()->situ.seq == 4; }, kOtherFrames, KEY_A);
    Say("was asked and got the offer");
  }
  Until("the card exchange", [&] { return W()->situ.step == 13; }, kOtherFrames, KEY_A);
  Until("the other's card", [&] { return W()->partnerCard && W()->situ.group.cardReceived == 1; }, kOtherFrames, KEY_A);
  const TrainerCardData *card = (const TrainerCardData *)W()->partnerCard;
  const u32 otherId = OtherTrainerId();
  if (card->trainerId != (u16)otherId) Fail("the card's trainer is " + std::to_string(card->trainerId));
  if (card->name[1] != (IsParent() ? 0x133 : 0x132)) Fail("the card's name differs");
  Say("got the other's trainer card");
  const u8 choosing = IsParent() ? 9 : 7;
  Until("choosing again", [&] { return At(choosing); }, kOtherFrames, KEY_A);
  Say("came back to choosing");
  // The child offers a trade now (the menu's third line); the parent says
  // yes but has one creature only: its answer is no, with message 40.
  if (!IsParent()) {
    Until("the menu again", [&] { return At(7) && W()->situ.seq == 3; }, kOtherFrames);
    for (int i = 0; i < 20; i++) Frame();  // the menu's lines
    for (u32 k : {(u32)KEY_DOWN, 0u, (u32)KEY_DOWN, 0u, (u32)KEY_A}) Frame(k);
    Until("the offer sent", [&] { return W()->situ.step == 8; }, 60);
    if (W()->situ.group.activity != UNION_ACT_TRADE) Fail("offered " + std::to_string(W()->situ.group.activity));
    Until("the answer", [&] { return W()->situ.step == 39; }, kOtherFrames);
    if (W()->situ.group.answer != 0) Fail("the trade was answered " + std::to_string(W()->situ.group.answer));
    Say("offered a trade and was told no");
  } else {
    Until("the trade's offer", [&] { return At(9) && W()->situ.seq == 4; }, kOtherFrames, KEY_A);
    Until("the answer", [&] { return W()->situ.step == 39; }, kOtherFrames, KEY_A);
    if (MessageText() != "U40") Fail("the answer shows " + MessageText());
    Say("could not take the trade with one creature and said so");
  }
  Until("walking about", [&] { return At(0); }, kOtherFrames, KEY_A);
  Say("left the group and walks about");
  GameCommSys_ExitReq(comm);
  Until("end of the union room", [&] { return GameCommSys_BootCheck(comm) == 0; }, kOtherFrames);
  Say("ended the union room in order");
  Done();
}

// The child picks a two-player battle in the rule menu (the players page,
// then start on the two-player page: code 4); the parent accepts, the rules
// hold for both parties, and both run the colosseum's steps from the warp
// on (its map change left out here), gather and exchange member records
// and cards, and walk about.
void NetPairUnionRoom::Colosseum() {
  Meet();
  if (!IsParent()) {
    for (int i = 0; i < 20; i++) Frame();
    Frame(KEY_DOWN);  // the rule menu's line
    Frame();
    Frame(KEY_A);
    Until("the rule menu", [&] { return At(10) && W()->situ.seq == 2; }, 600);
    for (int i = 0; i < 20; i++) Frame();
    Frame(KEY_A);  // two players
    Until("the two-player page", [&] { return W()->situ.seq == 2 && W()->situ.stepValue == 1; }, 600);
    for (int i = 0; i < 20; i++) Frame();
    for (u32 k : {(u32)KEY_DOWN, 0u, (u32)KEY_DOWN, 0u, (u32)KEY_DOWN, 0u, (u32)KEY_A}) Frame(k);
    Until("the offer sent", [&] { return W()->situ.step == 8; }, 60);
    if (W()->situ.group.activity != 4) Fail("offered " + std::to_string(W()->situ.group.activity));
    Say("offered battle 4");
  } else {
    Until("being asked", [&] { return At(6); }, kOtherFrames);
    Until("the battle's offer", [&] { return At(9) && W()->situ.seq == 4; }, kOtherFrames, KEY_A);
    Say("was offered battle " + std::to_string(W()->situ.group.activity));
  }
  Until("the warp", [&] { return W()->situ.step == 15; }, kOtherFrames, KEY_A);
  Until("the colosseum's walk", [&] { return At(42); }, kOtherFrames);
  ColosseumWork *c = W()->colosseum;
  if (!c) Fail("no colosseum");
  const u32 other = QJL_NetGetHandleNetId(NetHandle_GetOwn()) ^ 1;
  PlayerInfo info;
  std::memcpy(&info, c->members[other].bytes, sizeof info);
  if (c->members[other].bytes[COLOSSEUM_MEMBER_VALID] != 1 || getIDAsUInt(&info) != OtherTrainerId())
    Fail("the other's member record is missing");
  if (!(c->flags & COLOSSEUM_STARTED)) Fail("the colosseum did not start");
  Say("walks about the colosseum with the other's member record");
  // Both leave together: the other's going is no error now.
  QJL_NetSetDisconnectError(0);
  NetHandle_SendTimingPair(NetHandle_GetOwn(), 90, 20);
  Until("the end's timing", [&] { return NetHandle_IsTimingPairRecv(NetHandle_GetOwn(), 90, 20) != 0; }, kOtherFrames);
  GameCommSys_ExitReq(comm);
  Until("end of the union room", [&] { return GameCommSys_BootCheck(comm) == 0; }, kOtherFrames);
  Say("ended the union room in order");
  Done();
}

TEST_F(NetPairUnionRoom, DISABLED_Parent) { Room(); }
TEST_F(NetPairUnionRoom, DISABLED_Child) { Room(); }

} // namespace net_pair_union_room_test

namespace net_pair_union_room_test {

class NetPairUnionColosseum : public NetPairUnionRoom {};
TEST_F(NetPairUnionColosseum, DISABLED_Parent) { Colosseum(); }
TEST_F(NetPairUnionColosseum, DISABLED_Child) { Colosseum(); }

} // namespace net_pair_union_room_test
