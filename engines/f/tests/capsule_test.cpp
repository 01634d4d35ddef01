// The capsule editor's capsules over a seal case and a party: the rows the
// creatures' capsule numbers make (past the case: none), a seal id past the
// kinds read as empty, a capsule without seals losing its creature, the
// swap of contents and wearers, the cursor over the grid, the states.
#include "f/capsule.h"

#include <cstring>
#include <vector>

#include "f/system.h"
#include "f/voskel.h"
#include "voskel_fixture.h"

using namespace QZ_NS;

namespace f_capsule_test {

class Capsules : public ftest::VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    std::memset(&seals_, 0, sizeof seals_);
    std::memset(&record_, 0, sizeof record_);
    args_ = CapsuleMenuArgs{};
    args_.sealCase = &seals_;
    for (u32 i = 0; i < 6; i++) Voskel_Init(&party_[i]), args_.party[i] = &party_[i];
    args_.partyCount = 6;
    record_.args = &args_;
    record_.sealCounts = seals_.stock;
  }
  void Wear(u32 slot, u8 capsule) { Voskel_SetValue(&party_[slot], VOSKEL_VALUE_BALL_CAPSULE_ID, &capsule); }
  u32 Worn(u32 slot) { return Voskel_GetValue(&party_[slot], VOSKEL_VALUE_BALL_CAPSULE_ID, nullptr); }
  void Decorate(u32 capsule, u8 seal) { seals_.capsules[capsule].seals[3] = {seal, 7, 9}; }
  SealCase seals_;
  Voskel party_[6];
  CapsuleMenuArgs args_;
  CapsuleManager record_;
};

TEST_F(Capsules, TheRowsFollowTheCreaturesCapsuleNumbersAndANumberPastTheCaseAttachesNothing) {
  Wear(0, 1), Wear(1, 12), Wear(2, 13), Wear(3, 255), Wear(4, 0);
  CapsuleManager_InitCapsuleRows(&record_);
  EXPECT_EQ(record_.rows[0].partySlot, 0);
  EXPECT_EQ(record_.rows[11].partySlot, 1);
  u32 attached = 0;
  for (const CapsuleSlot &r : record_.rows) attached += r.partySlot != (s32)CAPSULE_NO_SLOT;
  EXPECT_EQ(attached, 2u);
  EXPECT_EQ(record_.rows[5].capsule, &seals_.capsules[5]);
}

TEST_F(Capsules, ACapsuleWithoutSealsOrWithSealsPastTheKindsLosesItsCreatureAtTheRefresh) {
  Decorate(0, 80), Decorate(1, 81), Decorate(2, 200);
  Wear(0, 1), Wear(1, 2), Wear(2, 3), Wear(3, 4);
  CapsuleManager_InitCapsuleRows(&record_);
  CapsuleGraphics_SetCapsuleSpriteAnim(&record_);
  EXPECT_EQ(Worn(0), 1u);
  for (u32 slot : {1u, 2u, 3u}) EXPECT_EQ(Worn(slot), 0u) << slot;
  EXPECT_EQ(record_.rows[1].partySlot, (s32)CAPSULE_NO_SLOT);
  // The menu's cases: wearer and seals, neither, seals only, wearer only.
  EXPECT_EQ(CapsuleManager_CapsuleSelectionField(&record_, 0), 2u);
  EXPECT_EQ(CapsuleManager_CapsuleSelectionField(&record_, 1), 0u);
  Decorate(4, 5);
  record_.rows[6].partySlot = 5;
  record_.capsuleSprites[6] = {5, 0, nullptr};
  CapsuleGraphics_AssignCapsules(&record_);
  EXPECT_EQ(CapsuleManager_CapsuleSelectionField(&record_, 4), 1u);
  record_.capsuleSprites[6] = {5, 0, nullptr};
  EXPECT_EQ(CapsuleManager_CapsuleSelectionField(&record_, 6), 3u);
}

TEST_F(Capsules, ASwapExchangesTheContentsAndTheWearers) {
  Decorate(2, 10), Decorate(7, 20);
  Wear(4, 3);
  CapsuleManager_InitCapsuleRows(&record_);
  CapsuleGraphics_SwapCapsules(&record_, 2, 7);
  EXPECT_EQ(seals_.capsules[2].seals[3].type, 20);
  EXPECT_EQ(seals_.capsules[7].seals[3].type, 10);
  EXPECT_EQ(Worn(4), 8u);
  EXPECT_EQ(record_.rows[7].partySlot, 4);
  EXPECT_EQ(record_.rows[2].partySlot, (s32)CAPSULE_NO_SLOT);
}

TEST_F(Capsules, TheCursorStepsOverTheGridAndStopsAtItsTopAndBottom) {
  struct Case {
    s32 from;
    u32 keys;
    s32 to;
    BOOL moved;
  } cases[] = {
      {3, 0x10, 4, TRUE},  {11, 0x10, 0, TRUE}, {0, 0x20, 11, TRUE}, {5, 0x20, 4, TRUE}, {2, 0x40, 2, FALSE},
      {6, 0x40, 2, TRUE},  {9, 0x80, 9, FALSE}, {5, 0x80, 9, TRUE},  {5, 0x00, 5, FALSE},
      {5, 0x30, 6, TRUE},  // right is tried first
  };
  for (const Case &c : cases) {
    gSystem.repeatKeys = c.keys;
    s32 i = c.from;
    EXPECT_EQ(CapsuleManager_HandleCapsulePadMovement(&i), c.moved) << c.from << " " << c.keys;
    EXPECT_EQ(i, c.to) << c.from << " " << c.keys;
  }
  gSystem.repeatKeys = 0;
}

TEST_F(Capsules, AHandBackResumesTheStoredSubStateAndACancelRestoresCapsuleAndCounts) {
  CapsuleManager_UpdateStates(&record_, 1, 0, 3);
  record_.step = 4;
  EXPECT_EQ(record_.function, 1);
  EXPECT_EQ(record_.subState, 0u);
  CapsuleManager_UpdateStates(&record_, 0, 255, 0);
  EXPECT_EQ(record_.function, 0);
  EXPECT_EQ(record_.subState, 3u);
  EXPECT_EQ(record_.step, 0u);
  CapsuleManager_InitCapsuleRows(&record_);
  Decorate(5, 9);
  seals_.stock[8] = 4;
  record_.cursorCapsules[0] = 5;
  CapsuleManager_CopyToActiveCapsule(&record_);
  CapsuleManager_GetSealCounts(&record_);
  seals_.capsules[5].seals[3].type = 0, seals_.stock[8] = 5;
  CapsuleManager_CopyFromActiveCapsule(&record_);
  CapsuleManager_SetSealCounts(&record_);
  EXPECT_EQ(seals_.capsules[5].seals[3].type, 9);
  EXPECT_EQ(seals_.stock[8], 4);
}

}  // namespace f_capsule_test
