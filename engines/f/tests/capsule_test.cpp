// The capsule editor's capsules over a seal case and a party: the rows the
// creatures' capsule numbers make (past the case: none), a seal id past the
// kinds read as empty, a capsule without seals losing its creature, the
// swap of contents and wearers, the cursor over the grid, the states.
#include "f/capsule.h"

#include "f/application.h"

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

// The editor run as the field's capsule task runs it: its frame's template
// stepped a frame at a time with the keys of that frame.
class CapsuleEditor : public Capsules {
 protected:
  void SetUp() override {
    Capsules::SetUp();
    gSystem.pressedKeys = gSystem.repeatKeys = 0;
    gSystem.touchPressed = 0;
  }
  void TearDown() override {
    if (manager_) ApplicationManager_Free(manager_);
    gSystem.pressedKeys = gSystem.repeatKeys = 0;
    gSystem.touchPressed = 0;
    Capsules::TearDown();
  }
  void Start(u8 capsule) {
    args_.capsuleIndex = capsule;
    args_.action = 0xEE;
    manager_ = ApplicationManager_New(&kTemplate, &args_, 3);
    for (int i = 0; i < 6; i++) Frame(0);
  }
  // One frame; true once the editor's frame has ended.
  bool Frame(u32 keys, bool tap = false) {
    gSystem.pressedKeys = gSystem.repeatKeys = keys;
    gSystem.touchPressed = tap;
    const bool done = ApplicationManager_Exec(manager_);
    gSystem.pressedKeys = gSystem.repeatKeys = 0;
    gSystem.touchPressed = 0;
    if (done) ApplicationManager_Free(manager_), manager_ = nullptr;
    return done;
  }
  void Keys(std::initializer_list<u32> keys) {
    for (u32 k : keys) {
      ASSERT_FALSE(Frame(k)) << k;
      Frame(0);
    }
  }
  // Frames with no key until the editor ends; false if it keeps running.
  bool Leave() {
    if (Frame(0x2)) return true;
    for (int i = 0; i < 10; i++)
      if (Frame(0)) return true;
    return false;
  }
  const CapsuleManager *Record() { return (const CapsuleManager *)manager_->data; }
  static constexpr ApplicationManagerTemplate kTemplate = {CapsuleMenu_Init, CapsuleMenu_Main, CapsuleMenu_Exit, -1};
  ApplicationManager *manager_ = nullptr;
};

constexpr u32 A = 0x1, B = 0x2, RIGHT = 0x10, UP = 0x40, DOWN = 0x80;

TEST_F(CapsuleEditor, BLeavesWithActionZeroAndTheLastCursorAndTheCursorWrapsOverTheGrid) {
  Start(10);
  Keys({RIGHT, RIGHT, UP, UP, UP});  // 11, 0, top row stays
  EXPECT_EQ(Record()->cursorCapsules[0], 0);
  EXPECT_EQ(Record()->cursorCapsules[1], 0);
  ASSERT_TRUE(Leave());
  EXPECT_EQ(args_.action, 0);
  EXPECT_EQ(args_.capsuleIndex, 0);
}

TEST_F(CapsuleEditor, TheMenuRemovesTheCapsuleFromItsCreatureAndACancelledMenuGoesBackToTheGrid) {
  Decorate(4, 12);
  Wear(2, 5);
  Voskel_SetValue(&party_[2], VOSKEL_VALUE_BALL_CAPSULE, &seals_.capsules[4]);
  Start(4);
  Keys({A, B});  // the menu opened and cancelled
  EXPECT_EQ(Record()->function, 0);
  EXPECT_EQ(Record()->subState, 3u);
  EXPECT_EQ(Worn(2), 5u);
  Keys({A, A});  // remove is the first entry with a wearer and seals
  EXPECT_EQ(Record()->function, 3);
  EXPECT_EQ(Worn(2), 0u);
  EXPECT_EQ(Record()->rows[4].partySlot, (s32)CAPSULE_NO_SLOT);
  BallCapsule copy;
  Voskel_GetValue(&party_[2], VOSKEL_VALUE_BALL_CAPSULE, &copy);
  EXPECT_EQ(copy.seals[3].type, 12);  // the creature's copy stays
  Keys({0x800});                    // any key of the mask
  EXPECT_EQ(Record()->function, 0);
  EXPECT_EQ(Record()->subState, 3u);
  ASSERT_TRUE(Leave());
  EXPECT_EQ(args_.action, 0);
  EXPECT_EQ(args_.capsuleIndex, 4);
}

TEST_F(CapsuleEditor, ASwapWithAExchangesContentsAndWearersAndLeavesBothCursorsOnTheTarget) {
  Decorate(1, 30);
  Wear(0, 2);
  Start(0);
  Keys({A, DOWN, A});  // an empty capsule: edit, swap, close
  EXPECT_EQ(Record()->function, 4);
  Keys({RIGHT, A});
  EXPECT_EQ(seals_.capsules[0].seals[3].type, 30);
  EXPECT_EQ(seals_.capsules[1].seals[3].type, 0);
  EXPECT_EQ(Worn(0), 1u);
  EXPECT_EQ(Record()->cursorCapsules[0], 1);
  EXPECT_EQ(Record()->cursorCapsules[1], 1);
  Keys({B});  // any key ends the message
  EXPECT_EQ(Record()->function, 0);
  ASSERT_TRUE(Leave());
  EXPECT_EQ(args_.capsuleIndex, 1);
}

TEST_F(CapsuleEditor, ASwapWithBLeavesBothCursorsOnTheFirstCapsuleAndNothingMoved) {
  Decorate(1, 30);
  Start(1);
  Keys({A, DOWN, DOWN, A});  // seals only: give, edit, swap, close
  EXPECT_EQ(Record()->function, 4);
  Keys({RIGHT, RIGHT, B});
  EXPECT_EQ(Record()->function, 0);
  EXPECT_EQ(Record()->cursorCapsules[0], 1);
  EXPECT_EQ(Record()->cursorCapsules[1], 1);
  EXPECT_EQ(seals_.capsules[1].seals[3].type, 30);
  ASSERT_TRUE(Leave());
  EXPECT_EQ(args_.capsuleIndex, 1);
}

TEST_F(CapsuleEditor, GiveEndsTheEditorWithActionOneOnTheCapsuleAndCloseKeepsTheGrid) {
  Decorate(7, 3);
  Start(7);
  Keys({A, DOWN, DOWN, DOWN, A});  // close
  EXPECT_EQ(Record()->function, 0);
  EXPECT_EQ(Record()->subState, 3u);
  ASSERT_FALSE(Frame(A));
  bool done = Frame(A);  // give
  for (int i = 0; i < 10 && !done; i++) done = Frame(0);
  ASSERT_TRUE(done);
  EXPECT_EQ(args_.action, 1);
  EXPECT_EQ(args_.capsuleIndex, 7);
}

TEST_F(CapsuleEditor, ATapStartsEditingTheCapsuleUnderTheCursorWithoutTheMenu) {
  Decorate(2, 44);
  seals_.stock[43] = 6;
  Start(2);
  ASSERT_FALSE(Frame(0, true));
  EXPECT_EQ(Record()->function, 1);
  for (int i = 0; i < 6; i++) Frame(0);
  EXPECT_EQ(Record()->subState, 4u);  // editing, the touch screen's
  EXPECT_EQ(Record()->inputEnabled, 1u);
  EXPECT_EQ(Record()->backupCapsule.seals[3].type, 44);
  EXPECT_EQ(Record()->backupCounts[43], 6);
  EXPECT_FALSE(Frame(B));  // keys do not leave the editing
}

}  // namespace f_capsule_test
