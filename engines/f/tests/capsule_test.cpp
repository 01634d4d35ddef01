// The capsule editor's capsules over a seal case and a party: the rows the
// creatures' capsule numbers make (past the case: none), a seal id past the
// kinds read as empty, a capsule without seals losing its creature, the
// swap of contents and wearers, the cursor over the grid, the states.
#include "f/capsule.h"

#include "f/application.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "f/save_data.h"
#include "f/screen_fade.h"
#include "f/sprite_system.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/voskel.h"
#include "f/voskel_sprite.h"
#include "f/sound_bgm.h"
#include "f/sound_system.h"
#include "qvssnd/qvssnd_testing.h"
#include "f/heap.h"
#include "f/bg_config.h"
#include "voskel_fixture.h"

using namespace QZ_NS;

namespace f_storage_box_test {
extern std::vector<u16> gEffects;
}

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
    for (u32 archive : {14u, 19u, 38u, fkit::kCapsuleArchive, fkit::kVoskelPicArchive, 94u, 117u,
                        fkit::kHallOfFameAnimArchive})
      UseKitFile(PathOf(archive).c_str());
    UseKitFile("data/sprite/default_anim.bin");
    // The editor plays its scene's music.
    ASSERT_TRUE(qvssndtest::UseRunner());
    UseKitFile(fkit::kSoundArchivePath);
    SoundSystem_Init(&cry_, &options_);
    tasks_.assign(SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS), 0);
    gSystem.mainTaskMgr = SysTaskManager_Init(SYSTEM_MAIN_TASKS, tasks_.data());
    args_.saveData = SaveData_Init();  // the confirm's game records
    gSystem.pressedKeys = gSystem.repeatKeys = 0;
    gSystem.touchPressed = gSystem.touchHeld = 0;
  }
  void TearDown() override {
    if (manager_) ApplicationManager_Free(manager_);
    gSystem.mainTaskMgr = nullptr;
    gSystem.pressedKeys = gSystem.repeatKeys = 0;
    gSystem.touchPressed = gSystem.touchHeld = 0;
    qvssndtest::UseDriver();
    Capsules::TearDown();
  }
  void Start(u8 capsule) {
    args_.capsuleIndex = capsule;
    args_.action = 0xEE;
    manager_ = ApplicationManager_New(&kTemplate, &args_, 3);
    // Through the fade in to the grid's idle state.
    for (int i = 0; i < 30; i++) {
      if (Frame(0)) return;
      if (Record()->function == 0 && Record()->subState == 3) return;
    }
  }
  // One frame; true once the editor's frame has ended.
  bool Frame(u32 keys, bool tap = false) {
    gSystem.pressedKeys = gSystem.repeatKeys = keys;
    gSystem.touchPressed = tap;
    const bool done = ApplicationManager_Exec(manager_);
    SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
    ExecScreenFade();
    gSystem.pressedKeys = gSystem.repeatKeys = 0;
    gSystem.touchPressed = 0;
    if (done) ApplicationManager_Free(manager_), manager_ = nullptr;
    return done;
  }
  // One frame with the stylus on (x, y), newly put down when `press`.
  void Touch(u32 x, u32 y, bool press = false) {
    gSystem.touchX = (u16)x, gSystem.touchY = (u16)y;
    gSystem.touchHeld = 1;
    Frame(0, press);
  }
  // One frame with the stylus lifted.
  void Lift() {
    gSystem.touchHeld = 0;
    Frame(0);
  }
  // The edit view of `capsule`, opened by a tap, ready for the stylus.
  void Edit(u8 capsule) {
    Start(capsule);
    Frame(0, true);
    for (int i = 0; i < 60 && Record()->subState != 4; i++) Frame(0);
    ASSERT_EQ(Record()->subState, 4u);
    f_storage_box_test::gEffects.clear();
  }
  // A tap in the middle of touch box `box` of the kit's.
  void Tap(u32 box) {
    Touch(fkit::KitCapsuleSlotX(box), fkit::KitCapsuleSlotY(box), true);
    Lift();
  }
  // List slot `slot`'s seal taken and dropped at (x, y).
  void Place(u32 slot, u32 x, u32 y) {
    Touch(fkit::KitCapsuleSlotX(slot), fkit::KitCapsuleSlotY(slot), true);
    Touch(x, y);
    Lift();
  }
  // Confirms the edit and runs back to the grid.
  void Confirm() {
    Tap(11);
    for (int i = 0; i < 60 && Record()->function != 0; i++) Frame(0);
    ASSERT_EQ(Record()->function, 0);
  }
  const SealPlacementEntry &Seal(u32 k) { return Record()->sealEntries[k]; }
  std::vector<u16> &Effects() { return f_storage_box_test::gEffects; }
  void Keys(std::initializer_list<u32> keys) {
    for (u32 k : keys) {
      ASSERT_FALSE(Frame(k)) << k;
      Frame(0);
    }
  }
  // Frames with no key until the editor ends; false if it keeps running.
  bool Leave() {
    if (Frame(0x2)) return true;
    for (int i = 0; i < 30; i++)
      if (Frame(0)) return true;
    return false;
  }
  const CapsuleManager *Record() { return (const CapsuleManager *)manager_->data; }
  static constexpr ApplicationManagerTemplate kTemplate = {CapsuleMenu_Init, CapsuleMenu_Main, CapsuleMenu_Exit, -1};
  ApplicationManager *manager_ = nullptr;
  std::vector<u8> tasks_;
  TislouthCry cry_ = {};
  Options options_ = 0;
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
  for (int i = 0; i < 30 && !done; i++) done = Frame(0);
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
  for (int i = 0; i < 40; i++) Frame(0);  // the slide and the fades
  EXPECT_EQ(Record()->subState, 4u);  // editing, the touch screen's
  EXPECT_EQ(Record()->inputEnabled, 1u);
  EXPECT_EQ(Record()->backupCapsule.seals[3].type, 44);
  EXPECT_EQ(Record()->backupCounts[43], 6);
  EXPECT_FALSE(Frame(B));  // keys do not leave the editing
}

TEST_F(CapsuleEditor, ASealDraggedOntoTheCapsuleAndConfirmedIsStoredAndLeavesTheCase) {
  seals_.stock[9] = 3;  // seal 10, the list's only kind
  Edit(0);
  EXPECT_EQ(Record()->pageSeals[0], 10);
  Touch(fkit::KitCapsuleSlotX(0), fkit::KitCapsuleSlotY(0), true);
  EXPECT_EQ(Record()->draggedSeal, 0u);
  EXPECT_EQ(seals_.stock[9], 2) << "taken from the case at once";
  Touch(251, 70);  // outside: drawn translucent
  EXPECT_EQ(Seal(0).sprite->sprite->oamMode, 1u);
  Touch(200, 80);
  EXPECT_EQ(Seal(0).sprite->sprite->oamMode, 0u);
  Lift();
  EXPECT_EQ(Record()->draggedSeal, (u32)CAPSULE_NO_SLOT);
  EXPECT_EQ(Effects(), (std::vector<u16>{1515, 1514}));
  EXPECT_EQ(seals_.capsules[0].seals[0].type, 0) << "stored only by the confirm";
  Confirm();
  const BallSeal stored = seals_.capsules[0].seals[0];
  EXPECT_EQ(stored.type, 10);
  EXPECT_EQ(stored.x, 200);
  EXPECT_EQ(stored.y, 80);
  EXPECT_EQ(seals_.stock[9], 2);
}

// The integer distance from the capsule's centre decides: 60 stays, 61
// goes back to the case.
TEST_F(CapsuleEditor, ASealDroppedPastTheCapsulesRadiusGoesBackToTheCase) {
  struct Case {
    u32 x, y;
    bool stays;
  } cases[] = {{250, 70, true}, {226, 118, true}, {233, 113, true}, {251, 70, false}, {190, 131, false}};
  for (const Case &c : cases) {
    seals_.stock[9] = 3;
    Edit(0);
    Place(0, c.x, c.y);
    EXPECT_EQ(Seal(0).active, c.stays ? 1u : 0u) << c.x << "," << c.y;
    EXPECT_EQ(seals_.stock[9], c.stays ? 2 : 3) << c.x << "," << c.y;
    EXPECT_EQ(Record()->touchBoxes[13][0], c.stays ? (u8)(c.y - 10) : 0) << "a freed seal's box hits nothing";
    ApplicationManager_Free(manager_), manager_ = nullptr;
  }
}

TEST_F(CapsuleEditor, AFullCapsuleOrAnEmptyKindRefusesThePress) {
  for (u8 k = 0; k < 8; k++) seals_.capsules[0].seals[k] = {(u8)(2 + k), (u8)(160 + 4 * k), 70};
  seals_.stock[20] = 0;  // seal 21, listed for being on capsule 3
  seals_.capsules[3].seals[0] = {21, 190, 70};
  Edit(0);
  EXPECT_EQ(Record()->pageSeals[7], 9);
  Tap(0);
  Tap(7);  // even a slot without a seal
  EXPECT_EQ(Effects(), (std::vector<u16>{1522, 1522}));
  EXPECT_EQ(Record()->draggedSeal, (u32)CAPSULE_NO_SLOT);
  ApplicationManager_Free(manager_), manager_ = nullptr;
  Edit(1);
  EXPECT_EQ(Record()->pageCount, 2u);
  Tap(9);  // page 1: seal 21 alone
  ASSERT_EQ(Record()->pageSeals[0], 21);
  Effects().clear();
  Tap(0);
  EXPECT_EQ(Effects(), (std::vector<u16>{1522}));
  EXPECT_FALSE(Seal(0).active);
  EXPECT_EQ(seals_.stock[20], 0);
}

TEST_F(CapsuleEditor, ThePageArrowsWrapAndDoNothingWithoutAPage) {
  for (u32 n = 0; n < 17; n++) seals_.stock[n + 2] = 1;  // seals 3-19: three pages
  Edit(0);
  EXPECT_EQ(Record()->pageCount, 3u);
  Tap(8);
  EXPECT_EQ(Record()->page, 2u);
  EXPECT_EQ(Record()->pageSeals[0], 19);
  EXPECT_EQ(Record()->pageSeals[1], 0);
  Tap(9);
  EXPECT_EQ(Record()->page, 0u);
  EXPECT_EQ(Record()->pageSeals[7], 10);
  EXPECT_EQ(Effects(), (std::vector<u16>{1733, 1733}));
  ApplicationManager_Free(manager_), manager_ = nullptr;
  std::memset(seals_.stock, 0, sizeof seals_.stock);
  Edit(0);
  EXPECT_EQ(Record()->pageCount, 0u);
  Tap(8);
  Tap(9);
  EXPECT_EQ(Record()->page, 0u);
  EXPECT_TRUE(Effects().empty());
}

// The seal touched last is drawn in front, the others keep their order,
// and the next store puts them front first.
TEST_F(CapsuleEditor, TheSealTouchedLastIsInFrontAndStoredFirst) {
  for (u32 n : {9u, 10u, 11u}) seals_.stock[n] = 1;  // seals 10, 11, 12
  Edit(0);
  Place(0, 160, 70);
  Place(1, 190, 70);
  Place(2, 220, 70);
  Touch(160, 70, true);  // the first one again
  Touch(165, 72);
  Lift();
  std::vector<u32> priorities;
  for (u32 k = 0; k < 3; k++) priorities.push_back(ManagedSprite_GetPriority(Seal(k).sprite));
  EXPECT_EQ(priorities, (std::vector<u32>{0, 3, 1}));
  Confirm();
  EXPECT_EQ(seals_.capsules[0].seals[1].type, 11) << "confirmed as placed";
  Keys({RIGHT});  // leaving the capsule stores it in draw order
  std::vector<u8> order;
  for (const BallSeal &s : seals_.capsules[0].seals) order.push_back(s.type);
  EXPECT_EQ(order, (std::vector<u8>{10, 12, 11, 0, 0, 0, 0, 0}));
  EXPECT_EQ(seals_.capsules[0].seals[0].x, 165);
}

// The preview throws the ball with the seals as they are now (saved or
// not) on a copy of the creature, grows it to full size, calls it back and
// leaves the editing as it was; without a creature the ball plays alone.
TEST_F(CapsuleEditor, ThePreviewPlaysTheUnsavedSealsAndGoesBackToEditing) {
  for (bool creature : {true, false}) {
    SCOPED_TRACE(creature ? "with a creature" : "without one");
    std::memset(&seals_, 0, sizeof seals_);
    Decorate(0, 2);
    seals_.stock[9] = 1;
    for (Voskel &v : party_) Voskel_Init(&v);
    if (creature) {
      Make(&party_[0], 1, 5);
      Wear(0, 1);
      Voskel_SetValue(&party_[0], VOSKEL_VALUE_BALL_CAPSULE, &seals_.capsules[0]);
    }
    Edit(0);
    Place(1, 190, 70);  // seal 10, after seal 2; not confirmed
    const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_CAPSULE);
    Tap(10);
    ASSERT_EQ(Record()->subState, 5u);
    s32 largest = -1;
    u32 frames = 0;
    for (; frames < 200 && Record()->subState == 5; frames++) {
      Frame(0);
      if (auto *sprite = (VoskelSprite *)Record()->previewCreatureSprite)
        largest = std::max(largest, VoskelSprite_GetAttribute(sprite, VOSKEL_SPRITE_ATTR_SCALE_X));
    }
    EXPECT_EQ(Record()->subState, 4u) << "step " << Record()->step;
    EXPECT_EQ(Record()->inputEnabled, 1u);
    EXPECT_EQ(Record()->previewCreatureSprite, nullptr);
    EXPECT_EQ(largest, creature ? 256 : -1);
    EXPECT_GE(frames, 30u) << "the creature is out for half a second";
    EXPECT_EQ(std::count(Effects().begin(), Effects().end(), 1734), 1);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_CAPSULE), free) << "the ball and the effect freed";
    BallCapsule shown = {}, worn = {};
    Voskel_GetValue(Record()->previewCreature, VOSKEL_VALUE_BALL_CAPSULE, &shown);
    EXPECT_EQ(Voskel_GetValue(Record()->previewCreature, VOSKEL_VALUE_BALL_CAPSULE_ID, nullptr), 1u);
    EXPECT_EQ(shown.seals[0].type, 10);
    EXPECT_EQ(shown.seals[3].type, 2);
    Voskel_GetValue(&party_[0], VOSKEL_VALUE_BALL_CAPSULE, &worn);
    EXPECT_EQ(worn.seals[0].type, 0) << "the party's creature keeps its capsule";
    ApplicationManager_Free(manager_), manager_ = nullptr;
  }
}

// The capsule and its seals slide 56 right and 16 up into the edit view
// over four frames of the background, the seals two frames sooner, and
// back when the editing ends.
TEST_F(CapsuleEditor, TheSlideMovesTheCapsuleIntoTheEditViewAndBack) {
  seals_.capsules[0].seals[0] = {10, 150, 60};
  Start(0);
  s16 x, y;
  ManagedSprite_GetPositionXY(Seal(0).sprite, &x, &y);
  EXPECT_EQ(x * 1000 + y, 94 * 1000 + 76) << "shown at the selection's offset";
  Frame(0, true);
  std::vector<s32> layer;
  std::vector<s16> seal;
  for (int i = 0; i < 8 && (layer.empty() || Record()->slideRunning); i++) {
    Frame(0);
    layer.push_back(Bg_GetXOffset(Record()->bgConfig, 5));
    ManagedSprite_GetPositionXY(Seal(0).sprite, &x, &y);
    seal.push_back(x);
  }
  EXPECT_EQ(layer, (std::vector<s32>{-14, -28, -42, -56, -56}));
  EXPECT_EQ(seal, (std::vector<s16>{136, 150, 150, 150, 150}));
  EXPECT_EQ(Bg_GetYOffset(Record()->bgConfig, 5), 16);
  for (int i = 0; i < 60 && Record()->subState != 4; i++) Frame(0);
  Confirm();
  EXPECT_EQ(Bg_GetXOffset(Record()->bgConfig, 5), 0);
  EXPECT_EQ(Bg_GetYOffset(Record()->bgConfig, 5), 0);
  ManagedSprite_GetPositionXY(Seal(0).sprite, &x, &y);
  EXPECT_EQ(x * 1000 + y, 94 * 1000 + 76);
}

// The grid: each capsule's look by its seals, the wearers' icons beside
// their capsules, the swap's cursor hidden; the edit view's buttons and
// labels hidden until editing, their touch boxes around them.
TEST_F(CapsuleEditor, TheGridShowsTheCapsulesWearersAndHidesTheEditViewsSprites) {
  Decorate(5, 20);
  Make(&party_[2], 1, 5);
  Wear(2, 6);
  Start(0);
  EXPECT_EQ(ManagedSprite_GetActiveAnim(Record()->capsuleSprites[5].sprite), 1u);
  EXPECT_EQ(ManagedSprite_GetActiveAnim(Record()->capsuleSprites[4].sprite), 0u);
  ASSERT_NE(Record()->icons[2], nullptr);
  s16 x, y;
  ManagedSprite_GetPositionXY(Record()->icons[2], &x, &y);
  EXPECT_EQ(x * 1000 + y, (96 - 16) * 1000 + 80 + 12) << "capsule 5: column 1, row 1";
  EXPECT_TRUE(ManagedSprite_GetDrawFlag(Record()->icons[2]));
  EXPECT_FALSE(ManagedSprite_GetDrawFlag(Record()->icons[0])) << "wears none";
  EXPECT_FALSE(ManagedSprite_GetDrawFlag(Record()->cursors[1]));
  for (u32 i = 8; i <= 12; i++) {
    ASSERT_NE(Record()->listSprites[i], nullptr) << i;
    EXPECT_FALSE(ManagedSprite_GetDrawFlag(Record()->listSprites[i])) << i;
    EXPECT_EQ(std::vector<u8>(Record()->touchBoxes[i], Record()->touchBoxes[i] + 4),
              std::vector<u8>(fkit::kCapsuleUIRects[i], fkit::kCapsuleUIRects[i] + 4))
        << i;
  }
  Frame(0, true);
  for (int i = 0; i < 60 && Record()->subState != 4; i++) Frame(0);
  EXPECT_TRUE(ManagedSprite_GetDrawFlag(Record()->listSprites[11]));
}

// The start: a page per eight kinds held (in the case or on a capsule),
// at most ten; a capsule two creatures claim is the later slot's; the
// cursor on the capsule asked for; the scene's music.
TEST_F(CapsuleEditor, TheStartCountsPagesByKindsHeldAndALaterWearerOwnsASharedCapsule) {
  struct Case {
    u32 kinds, pages;
  };
  for (const Case c : {Case{0, 1}, Case{16, 2}, Case{17, 3}, Case{80, 10}}) {
    std::memset(seals_.stock, 0, sizeof seals_.stock);
    for (u32 k = 0; k < c.kinds; k++) seals_.stock[k] = k == 16 ? 0 : 1;
    if (c.kinds > 16) seals_.capsules[11].seals[0] = {17, 5, 5};  // kind 17 only on a capsule
    Decorate(3, 12);  // kind 12, held on capsule 4 in every case
    Wear(1, 4), Wear(3, 4), Wear(4, 0);
    Start(7);
    ASSERT_NE(manager_, nullptr);
    EXPECT_EQ(Record()->pageCount, c.pages) << c.kinds;
    EXPECT_EQ(Record()->rows[3].partySlot, 3) << "capsule 4: slots 1 and 3";
    EXPECT_EQ(std::count_if(std::begin(Record()->rows), std::end(Record()->rows),
                            [](const CapsuleSlot &r) { return r.partySlot != (s32)CAPSULE_NO_SLOT; }),
              1);
    EXPECT_EQ(Record()->cursorCapsules[0], 7);
    EXPECT_EQ(SoundSystem_Get()->subScene, 59);
    ASSERT_TRUE(Leave());
    EXPECT_EQ(args_.capsuleIndex, 7);
    seals_.capsules[11].seals[0] = {};
  }
}

// The grid's two button labels are printed and made text sprites on the
// lower screen, each with its own characters.
TEST_F(CapsuleEditor, TheGridsButtonLabelsAreMadeAtTheStart) {
  Start(0);
  for (u32 i = 0; i < 2; i++) {
    EXPECT_NE(Record()->buttonLabels[i], nullptr) << i;
    EXPECT_GT(Record()->labelRanges[i].size, 0u) << i;
  }
  ASSERT_TRUE(Leave());
}

// The seal kinds' table by the kind's low byte, as the kit fills it.
TEST_F(Capsules, TheSealKindsTableReadsByTheKindsLowByte) {
  for (u32 kind : {1u, 20u, 54u, 55u, 80u, 256u + 30u}) {
    const u32 k = kind & 0xFF;
    EXPECT_EQ(CapsuleMenu_GetSealMemberIdx(kind), k);
    EXPECT_EQ(CapsuleMenu_GetSealNameIndex(kind), k);
    EXPECT_EQ(CapsuleMenu_GetSealParticleIndex(kind), fkit::kKitSealParticleMember);
    EXPECT_EQ(CapsuleMenu_IsAlphabetSeal(kind), k >= fkit::kKitFirstLetterSeal ? 1u : 0u) << kind;
    EXPECT_EQ(CapsuleMenu_GetSealPrice(kind), fkit::KitSealPrice(k)) << kind;
  }
}

}  // namespace f_capsule_test
