// The special creature commands from scripts: distributed creatures found
// in the party by kind, form and a move they must not know, the used mark,
// and an actor lifted to a height in equal steps.
#include <vector>

#include "plugin_script_fix.h"
#include "m2/field_actor.h"
#include "m2/player_info.h"
#include "m2/vsk.h"
#include "m2/vsk_met.h"

using namespace QZ_NS;
using m2kit::Script;

namespace {

// Runs short scripts against a party and an actor system prepared by SetUp, then checks work
// values, party queries and actor positions. Add puts creatures into the party in call order, so
// the order of the Add calls fixes the slots a search should answer. Find seeds both answers
// before it runs the search, which lets a test tell a slot that was written from one left alone.
// The height test steps the field events by hand and gathers the heights the actor passes through.
class SpecialCreatureCommands : public m2test::PluginScriptTest {
 protected:
  void SetUp() override {
    PluginScriptTest::SetUp();
    UseKitArchive("a/0/4/7");  // the model infos
    actors_ = GameData_GetActorSystem(gd_);
    FldActSys_AttachField(actors_, 0, gd_, nullptr, nullptr, nullptr, nullptr);
    party_ = GameData_GetParty(gd_);
    VoskParty_InitCore(party_, 6);
  }
  // A distributed creature: fateful, with a form and a first move.
  void Add(u32 species, u32 form, u32 move, u32 met = 0) {
    PartyVsk p;
    VoskParty_CreateVsk(&p, species, 50, 0x12345678, 0, 0);
    BoxVsk *b = VoskParty_GetBoxVsk(&p);
    Set(b, 109, 1);
    Set(b, 111, form);
    Set(b, 54, move);
    if (met) Set(b, 150, met);
    // A failed assertion returns from Add alone; the calling test runs on with that member absent.
    ASSERT_TRUE(VoskParty_AddVsk(party_, &p));
  }
  static void Set(BoxVsk *c, u32 p, u32 v) { QVL_VskSetParam(c, p, &v); }
  // Slot and result of a search, from 0xBEEF.
  std::pair<u16, u16> Find(u16 species, u16 checkMove) {
    Wk(0x4000) = Wk(0x4001) = 0xBEEF;
    EXPECT_TRUE(Run(Script().Cmd("VoskPartyFindEx", {species, checkMove, 0x4000, 0x4001}).Cmd("VMHalt")));
    return {Wk(0x4000), Wk(0x4001)};
  }
  FldActSys *actors_ = nullptr;
  VoskParty *party_ = nullptr;
};

using SlotResult = std::pair<u16, u16>;

TEST_F(SpecialCreatureCommands, FindingChecksKindFormAndTheForbiddenMove) {
  Add(648, 0, 547);  // slot 0 knows the move
  Add(648, 0, 33);   // slot 1 does not
  Add(647, 1, 33);   // wrong form
  Add(645, 0, 33);   // wrong form
  EXPECT_EQ(Find(648, 0), SlotResult(0, 1)) << "without the move check the first one";
  // With the check on, slot 0 is passed over because its first move is 547, so the answer is slot
  // 1.
  EXPECT_EQ(Find(648, 1), SlotResult(1, 1));
  EXPECT_EQ(Find(647, 0), SlotResult(0, 0)) << "form 1 is not form 0";
  EXPECT_EQ(Find(645, 0), SlotResult(0, 0)) << "form 0 is not form 1";
  // A listed species that is not found writes slot 0, so a script has to test the result before it
  // uses the slot.
  EXPECT_EQ(Find(1, 0), SlotResult(0xBEEF, 0)) << "a species outside the table leaves the slot";
  Add(647, 0, 33);  // slot 4
  Add(645, 1, 33);  // slot 5
  EXPECT_EQ(Find(647, 0), SlotResult(4, 1));
  EXPECT_EQ(Find(645, 0), SlotResult(5, 1));
}

TEST_F(SpecialCreatureCommands, OnlyTheTransferKindsAreMarkedUsed) {
  Add(251, 0, 33, MET_PLACE_TRANSFER_0);
  Add(649, 0, 33);
  PlayerInfo *me = GetGameDataPlayerInfo(gd_);
  ASSERT_TRUE(VoskParty_IsSpecialTransfer(VoskParty_GetVsk(party_, 0), 0, me));
  ASSERT_TRUE(Run(Script()
                      .Cmd("SetSpecialTransferUsed", {251, 0})
                      .Cmd("SetSpecialTransferUsed", {649, 1})
                      .Cmd("SetSpecialTransferUsed", {251, 7})
                      .Cmd("VMHalt")));
  EXPECT_FALSE(VoskParty_IsSpecialTransfer(VoskParty_GetVsk(party_, 0), 0, me));
  // The same creature still passes for kind 1, so the mark belongs to one kind and not to the
  // creature.
  EXPECT_TRUE(VoskParty_IsSpecialTransfer(VoskParty_GetVsk(party_, 0), 1, me));
  EXPECT_TRUE(VoskParty_IsSpecialTransfer(VoskParty_GetVsk(party_, 1), 6, me)) << "kind 6 has no used mark";
}

TEST_F(SpecialCreatureCommands, AnActorRisesInEqualStepsRoundedTowardZero) {
  // Each height comes from the whole distance, not from a repeated step: 0x8000 over 3 frames
  // gives 0x2AAA, then 0x5555, where adding 0x2AAA twice would give 0x5554. Zero frames arrive at
  // once, as one frame does.
  struct Case {
    s32 start;
    u16 frames;
    std::vector<s32> heights;
  } cases[] = {{0, 3, {0x2AAA, 0x5555, 0x8000}},
               {0x10000, 3, {0x10000 - 0x2AAA, 0x10000 - 0x5555, 0x8000}},  // down, toward zero too
               {0, 1, {0x8000}},
               {0, 0, {0x8000}}};
  for (const Case &c : cases) {
    FieldActor *a = CreateNewActorByParam(actors_, 3, 3, 1, 7, 3, 0, 0);
    ASSERT_NE(a, nullptr);
    VEC_Vec at{0x31000, c.start, 0x31000};
    SetActorWPosValue(a, &at);
    std::vector<s32> seen;
    Run(Script().Cmd("ActorMoveToHeight", {7, 1, c.frames}).Cmd("VMHalt"), 1);
    // The bound of 10 turns an event that never ends into a failed check below instead of a hang.
    for (int f = 0; f < 10 && GSYS_GetNowEvent(&sys_); f++) {
      VEC_Vec pos;
      CopyActorWPos(a, &pos);
      if (seen.empty() || seen.back() != pos.y) seen.push_back(pos.y);
      EXPECT_EQ(pos.x, 0x31000);
      GSYS_UpdateEvents_game(&sys_);
    }
    VEC_Vec end;
    CopyActorWPos(a, &end);
    if (seen.empty() || seen.back() != end.y) seen.push_back(end.y);
    // The first sample may be taken before the actor has moved, so the start height is dropped.
    if (!seen.empty() && seen.front() == c.start) seen.erase(seen.begin());
    EXPECT_EQ(seen, c.heights) << c.frames << " frames";
    EXPECT_EQ(GSYS_GetNowEvent(&sys_), nullptr);
    DeleteActor(a);
  }
  Wk(0x4000) = 1;
  EXPECT_TRUE(Run(Script().Cmd("ActorMoveToHeight", {99, 1, 3}).Cmd("VMHalt"))) << "no actor: nothing waits";
}

}  // namespace
