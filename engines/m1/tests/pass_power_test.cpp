// Pass powers over the kit's 48 rows: turned on, counted down by the
// game's own frames until they run out, the two variants excluding each
// other, and what each effect changes, the restores on a party included.
#include <filesystem>

#include "m1_test.h"
#include "m1kit.h"
#include "m1/main.h"
#include "m1/pass_power.h"
#include "m1/vsk.h"

using namespace QZ_NS;

namespace m1_pass_power_test {

// The game started as after power-on, so its frames run the countdown.
class PassPower : public m1test::M1Test {
 protected:
  // The kit's data folder goes to the relative path "a" before StartUp runs, and the table is
  // loaded last, once the game is up. TearDown undoes this in reverse, so the table is freed
  // before the base class cleans up.
  void SetUp() override {
    M1Test::SetUp();
    std::filesystem::copy(m1test::Kit("/game/KXAO/a"), "a", std::filesystem::copy_options::recursive);
    StartUp();
    table_ = PassPowerData_Create(0);
  }
  void TearDown() override {
    PassPowerData_Free(table_);
    M1Test::TearDown();
  }
  static PartyVsk Make(u32 species, u32 level) {
    PartyVsk r;
    VoskParty_CreateVsk(&r, species, level, 0x00010002, 0, 0x00002000);
    return r;
  }
  static u32 Get(PartyVsk *r, u32 id) { return VoskParty_GetParam(r, id, nullptr); }
  static void Set(PartyVsk *r, u32 id, u64 v) { VoskParty_SetParam(r, id, v); }
  PassPowerRow *table_ = nullptr;
  m1test::ResetCaught reset_;
};

TEST_F(PassPower, RunsOutAfterItsMinutesOfFramesAndStaysReported) {
  EXPECT_EQ(PassPowerData_GetPrice(table_, 0), 500u);
  // The kit gives row n the effect n % 11, so row 47 carries 3. Row 48 is one past the last row
  // and costs 0.
  EXPECT_EQ(PassPowerData_GetEffect(table_, 47), 47u % 11);
  EXPECT_EQ(PassPowerData_GetPrice(table_, 48), 0u);
  EXPECT_EQ(PassPower_GetDepletedID(), (u32)PASS_POWER_NONE) << "the game starts with none on";
  PassPower_Activate(1, table_, TRUE);  // encounters, the second variant, 2 minutes
  EXPECT_EQ(PassPower_GetShownRemainingSeconds(), 120u);
  PassPower_Activate(0, table_, FALSE);  // the first variant, 1 minute: the second goes off
  EXPECT_EQ(PassPower_GetUsedIDByEffect(PASS_POWER_ENCOUNTER_2), (u32)PASS_POWER_NONE);
  // Row 0 is running with its own minute left, but it was activated with FALSE. The shown time
  // therefore drops to 0 and does not move over to row 0.
  EXPECT_EQ(PassPower_GetShownRemainingSeconds(), 0u) << "the shown one was switched off";
  EXPECT_EQ(PassPower_GetUsedIDByPassPower(0, table_), 0u);
  u32 frames = 0;
  // The bound of 4000 ends the loop if the power never runs out. One minute at 60 frames a second
  // is 3600 frames, and the report comes after 3599 passes.
  for (; frames < 4000 && PassPower_GetDepletedID() == PASS_POWER_NONE; frames++) QJLAppMainLoopPass();
  EXPECT_EQ(frames, 3599u);
  EXPECT_EQ(PassPower_GetRemainingSeconds(PASS_POWER_ENCOUNTER), 1u) << "at least a second while on";
  // Thirty more passes show that the report stays up and that time alone does not clear it. It
  // takes the Deactivate below to end the effect and the report.
  for (int i = 0; i < 30; i++) QJLAppMainLoopPass();
  EXPECT_EQ(PassPower_GetDepletedID(), 0u);
  EXPECT_EQ(PassPower_ApplyEncounter(50), 75u) << "still in effect until switched off";
  PassPower_Deactivate(0, table_);
  EXPECT_EQ(PassPower_GetDepletedID(), (u32)PASS_POWER_NONE);
  EXPECT_EQ(PassPower_ApplyEncounter(50), 50u);
}

TEST_F(PassPower, RowsOutsideTheTableOrItsKindsChangeNothing) {
  PassPower_Activate(48, table_, TRUE);
  PassPower_Activate(0xFFFFFFFF, table_, TRUE);
  // The damaged row is a copy, passed as a one-row table with index 0. The index is therefore
  // valid and only the kind is out of range.
  PassPowerRow damaged = table_[3];
  damaged.kind = 13;
  PassPower_Activate(0, &damaged, TRUE);
  PassPower_DeactivateEffect(13);
  for (u32 kind = 0; kind < PASS_POWER_KINDS; kind++) EXPECT_EQ(PassPower_GetUsedIDByEffect(kind), (u32)PASS_POWER_NONE);
  EXPECT_EQ(PassPower_GetUsedIDByEffect(13), (u32)PASS_POWER_NONE);
  EXPECT_EQ(PassPower_GetShownRemainingSeconds(), 0u);
}

TEST_F(PassPower, EachEffectScalesItsNumber) {
  struct Case {
    u32 row;
    u32 (*apply)(u32);
    // The expected results with no power on and with the row on.
    u32 in, off, on;
  } cases[] = {
      {0, PassPower_ApplyEncounter, 80, 80, 100},  // 150 % capped at 100
      {1, PassPower_ApplyEncounter, 40, 40, 80},
      {2, PassPower_ApplyHatch, 30, 30, 60},
      {4, PassPower_ApplyBargain, 1000, 1000, 900},
      {8, PassPower_ApplyEXP, 1000, 1000, 1500},
      {9, PassPower_ApplyEXP, 1000, 1000, 2000},
      {10, PassPower_ApplyPrizeMoney, 300, 300, 600},
      {11, PassPower_ApplyCapture, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF / 2 * 3 + 1},  // the product in 64 bits
  };
  for (const Case &c : cases) {
    // The powers live in the game's state, not in the table, so each case must first clear what
    // the one before it left on.
    PassPower_DeactivateAllEffects();
    EXPECT_EQ(c.apply(c.in), c.off) << c.row;
    PassPower_Activate(c.row, table_, FALSE);
    // For row 11, one and a half times 0xFFFFFFFF is 0x17FFFFFFE, and its low 32 bits are
    // 0x7FFFFFFE. A product cut to 32 bits before dividing by 100 would give 42949671.
    EXPECT_EQ(c.apply(c.in), c.on) << c.row;
  }
  PassPower_DeactivateAllEffects();
  EXPECT_EQ(PassPower_ApplyBefriend(2), 2);
  PassPower_Activate(3, table_, TRUE);
  EXPECT_EQ(PassPower_ApplyBefriend(2), 5);
  // Row 8 is still on when row 9 is activated, so that second activation itself has to switch it
  // off.
  PassPower_Activate(8, table_, FALSE);
  PassPower_Activate(9, table_, FALSE);
  EXPECT_EQ(PassPower_GetUsedIDByEffect(PASS_POWER_EXP), (u32)PASS_POWER_NONE) << "the experience variants exclude each other";
}

TEST_F(PassPower, RestoresReachTheFirstCreatureThatCanFightOnce) {
  VoskParty *party = VoskParty_Create(0);
  PartyVsk fainted = Make(1, 20), ready = Make(1, 20);
  // Parameter 160 is the current HP and 161 its maximum. With 0 HP the creature in slot 0 must be
  // passed over.
  Set(&fainted, 160, 0);
  const u32 maxHp = Get(&ready, 161);
  Set(&ready, 160, 3);
  // The full PP has to be read here, because the next line empties the same parameter.
  const u32 maxPp = Get(&ready, 58);
  Set(&ready, 58, 0);
  VoskParty_AddVsk(party, &fainted);
  VoskParty_AddVsk(party, &ready);
  EXPECT_EQ(PassPower_ApplyHPRestore(party), (u32)PASS_POWER_NO_SLOT) << "none on";
  PassPower_Activate(5, table_, FALSE);  // 20 HP
  EXPECT_EQ(PassPower_ApplyHPRestore(party), 1u);
  // 3 HP and the restored 20 make 23, unless the creature's maximum is lower. The value is read
  // from the party's slot, not from the local record.
  EXPECT_EQ(Get(VoskParty_GetVsk(party, 1), 160), maxHp < 23 ? maxHp : 23u);
  EXPECT_EQ(PassPower_ApplyHPRestore(party), (u32)PASS_POWER_NO_SLOT) << "used once";
  PassPower_Activate(7, table_, FALSE);  // 5 PP
  EXPECT_EQ(PassPower_ApplyPPRestore(party), 1u);
  EXPECT_EQ(Get(VoskParty_GetVsk(party, 1), 58), maxPp < 5 ? maxPp : 5u);
  EXPECT_EQ(PassPower_GetUsedIDByEffect(PASS_POWER_PP_RESTORE), (u32)PASS_POWER_NONE);
  PassPower_Activate(6, table_, FALSE);  // every creature whole
  // Row 6 also reaches the fainted creature, so the answer is slot 0 and its HP equals its
  // maximum.
  EXPECT_EQ(PassPower_ApplyHPRestore(party), 0u);
  EXPECT_EQ(Get(VoskParty_GetVsk(party, 0), 160), Get(VoskParty_GetVsk(party, 0), 161));
  QJL_HeapFree(party);
}

} // namespace m1_pass_power_test
