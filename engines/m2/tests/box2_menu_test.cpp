// The storage box's box menu, box jump and wallpaper menus, the marking
// panel and the release, opened by the PC script command and driven by
// touches: the save's boxes and party after each change.
#include <cstring>
#include <filesystem>
#include <vector>

#include "box2_fixture.h"
#include "game_system_fixture.h"
#include "hid_frames.h"
#include "scrcmd_fix.h"
#include "m2/box2.h"
#include "m2/box2_seq.h"
#include "m2/box_save.h"
#include "m2/cursor_move.h"
#include "m2/event_wifi.h"
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/proc.h"
#include "m2/scrcmd.h"
#include "m2/scrcmd_proc.h"
#include "m2/services.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/script_vm.h"
#include "m2/script_work.h"
#include "m2/text_rnd.h"
#include "m2/vm.h"
#include "m2/vsk.h"
#include "m2/wipe.h"

namespace box2_menu_test {

class Box2Menu : public m2test::Box2ScriptTest {
 protected:
  Box2Menu() {
    liftTouch_ = true;
    vblank_ = true;
  }
  void AddParty(u16 species, u32 hp = 20) {
    using namespace QZ_NS;
    PartyVsk *c = VoskParty_NewVsk(species, 10, 1, 0, 0x200 + species, 0);
    VoskParty_SetParam(c, QZ_NS::BOX2_P_HP, &hp);
    VoskParty_AddVsk(GameData_GetParty(gd_), c);
    QJL_HeapFree(c);
  }
  QZ_NS::BoxSaveAccessor *Boxes() { return QZ_NS::GameData_GetBoxSaveAccessor(gd_); }
  u32 BoxParam(u32 box, u32 slot, u32 id) { return QZ_NS::BoxSaveAccessor_GetVskParam(Boxes(), box, slot, id, nullptr); }
  u32 Wallpaper(u32 box) { return QZ_NS::getBoxNumFromIdx(Boxes(), box); }
};

constexpr int kArrange = 17, kWithdraw = 54, kDeposit = 59;
constexpr int kBoxMenu = 106, kJump = 109, kWallpapers = 113, kMarking = 98;

// The wallpaper menus as the unlock flags open them: each choice's level,
// the cursor's first place there, and the wallpaper the tray then keeps.
TEST_F(Box2Menu, WallpaperMenusFollowTheUnlockFlags) {
  using namespace QZ_NS;
  struct Choice {
    u32 place;
    u8 level;      // the menu shown after it
    u8 firstPlace; // the cursor's place when it opened a menu
    int wallpaper; // stored for tray 0, or -1 when the choice opened a menu
  };
  struct Case {
    u32 flags;
    u8 firstPlace;  // on the category list
    std::vector<Choice> choices;
  } cases[] = {
      // Five categories: the special one is unreachable, place 0 refused.
      {0, 1, {{0, 0, 1, -1}, {2, 2, 1, -1}, {3, 2, 0, 6}, {1, 2, 0, 4}}},
      // The special category's first page only: its fourth entry is 19.
      {1, 0, {{0, 5, 1, -1}, {4, 5, 0, 19}, {1, 5, 0, 16}}},
      // Both pages: next leads to 20-23 and previous back.
      {3, 0, {{0, 5, 0, -1}, {3, 5, 0, 19}, {4, 6, 0, -1}, {0, 6, 0, 20}, {3, 6, 0, 23}, {4, 5, 0, -1}, {0, 5, 0, 16}}},
  };
  Store(0, 0, 4);
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << c.flags);
    BoxSaveAccessor_SetFlags(Boxes(), c.flags);
    BoxSaveAccessor_SetWallpaper(Boxes(), 0, 0);
    Open(BOX2_MODE_ARRANGE, kArrange);
    TouchTo(30, kBoxMenu);
    EXPECT_EQ(CursorPos(), 0u);
    TouchTo(1, kWallpapers);
    EXPECT_EQ(w_->app->wallpaperMenu, 0u);
    EXPECT_EQ(CursorPos(), c.firstPlace);
    for (const Choice &ch : c.choices) {
      SCOPED_TRACE(testing::Message() << "place " << ch.place);
      TouchTo(ch.place, kWallpapers);
      EXPECT_EQ(w_->app->wallpaperMenu, ch.level);
      if (ch.wallpaper < 0) EXPECT_EQ(CursorPos(), ch.firstPlace);
      else EXPECT_EQ(Wallpaper(0), (u32)ch.wallpaper);
    }
    // B climbs to the category list, then closes onto the tray name.
    Frame(KEY_B);
    ASSERT_TRUE(RunTo(kWallpapers));
    EXPECT_EQ(w_->app->wallpaperMenu, 0u);
    Frame(KEY_B);
    ASSERT_TRUE(RunTo(kArrange));
    EXPECT_EQ(CursorPos(), 30u);
    EXPECT_FALSE(Box2Frame_IsMenuOnScreen(w_->app->frames));
    Frame(KEY_X);
    for (int f = 0; f < 400 && Box(); f++) Frame();
    ASSERT_EQ(Box(), nullptr);
  }
}

// The jump picks the box on screen (only its row lights), another box (the
// tray scrolls there and the jump stays open), scrolls the list by its arrow
// and closes onto the tray name of the withdraw mode.
TEST_F(Box2Menu, BoxJumpPicksRowsScrollsAndClosesOntoTheTrayName) {
  using namespace QZ_NS;
  Store(0, 0, 4);
  Store(2, 5, 7);
  Open(BOX2_MODE_WITHDRAW, kWithdraw);
  ASSERT_GE(w_->trayCount, 4u);
  TouchTo(30, kBoxMenu);
  TouchTo(0, kJump);
  EXPECT_EQ(w_->app->boxJumpActive, 1u);
  EXPECT_EQ(w_->listTop, 0u);
  EXPECT_EQ(CursorPos(), 1u);
  // The list's rows lie under its drag strip: keys pick them. The first
  // key brings the cursor back from touch.
  KeyTo(KEY_A, kJump);
  KeyTo(KEY_A, kJump);
  EXPECT_EQ(w_->tray, 0u) << "the box on screen only lights its row";
  // The rows link left and right; up and down are refused but on the edges.
  for (int i = 0; i < 2; i++) KeyTo(KEY_RIGHT, kJump);
  EXPECT_EQ(CursorPos(), 3u);
  KeyTo(KEY_A, kJump);
  EXPECT_EQ(w_->tray, 2u);
  EXPECT_EQ(w_->app->pickedListTray, 2u);
  EXPECT_EQ(w_->app->boxJumpActive, 1u) << "the jump stays open";
  // Up on the first row scrolls the list back by one box, wrapping.
  for (int i = 0; i < 2; i++) KeyTo(KEY_LEFT, kJump);
  KeyTo(KEY_DOWN, kJump);
  EXPECT_EQ(w_->listTop, 0u) << "down on the first row stays";
  KeyTo(KEY_UP, kJump);
  EXPECT_EQ(CursorPos(), 1u);
  EXPECT_EQ(w_->listTop, w_->trayCount - 1u);
  KeyTo(KEY_A, kJump);
  EXPECT_EQ(w_->tray, w_->trayCount - 1u);
  // Down on the fourth row scrolls it on by one.
  for (int i = 0; i < 3; i++) KeyTo(KEY_RIGHT, kJump);
  KeyTo(KEY_DOWN, kJump);
  EXPECT_EQ(CursorPos(), 4u);
  EXPECT_EQ(w_->listTop, 0u);
  KeyTo(KEY_B, kWithdraw);
  EXPECT_EQ(w_->app->boxJumpActive, 0u);
  EXPECT_EQ(CursorPos(), 30u);
  EXPECT_FALSE(Box2Frame_IsBoxListIn(w_->app->frames));
  // The menu's cancel closes it the same way.
  TouchTo(30, kBoxMenu);
  TouchTo(3, kWithdraw);
  EXPECT_EQ(CursorPos(), 30u);
}

// A drag on the box list's strip scrolls it a box for each 8 pixels moved,
// the owed scrolls following while the stylus rests; a move of 2 pixels or
// less owes nothing, and lifting returns to the jump.
TEST_F(Box2Menu, DraggingTheBoxListScrollsItByTheDistanceMoved) {
  using namespace QZ_NS;
  Store(0, 0, 4);
  Open(BOX2_MODE_WITHDRAW, kWithdraw);
  const u32 count = w_->trayCount;
  ASSERT_GE(count, 8u);
  TouchTo(30, kBoxMenu);
  TouchTo(0, kJump);
  ASSERT_EQ(w_->listTop, 0u);
  liftTouch_ = false;
  auto hold = [this](int y, int frames) {
    for (int f = 0; f < frames; f++) Frame(0, 220, y);
  };
  hold(100, 1);
  ASSERT_EQ(Step(), (int)BOX2_STEP_LIST_DRAG);
  struct Case {
    int y;
    u32 top;  // after the drag and the scrolls it owes
  };
  // Up 30: one scroll and three owed; down 10: one and one owed; 2 pixels
  // none; up 3: one; down 16: one and two owed.
  for (const Case &c : {Case{70, 4}, Case{80, 2}, Case{82, 2}, Case{79, 3}, Case{95, 0}}) {
    hold(c.y, 60);
    EXPECT_EQ(Step(), (int)BOX2_STEP_LIST_DRAG) << c.y;
    EXPECT_EQ(w_->listTop, c.top % count) << c.y;
  }
  // Down past the first box wraps to the last.
  hold(100, 60);
  EXPECT_EQ(w_->listTop, count - 1u);
  Frame();
  ASSERT_TRUE(RunTo(kJump));
  EXPECT_EQ(w_->app->releaseWork, nullptr) << "the drag work is freed";
  EXPECT_EQ(w_->tray, 0u) << "a drag picks no box";
  liftTouch_ = true;
  KeyTo(KEY_B, kWithdraw);
}

// Cancelling keeps the old marks; confirming writes the new ones.
TEST_F(Box2Menu, MarkingWritesItsMarksOnlyOnConfirm) {
  using namespace QZ_NS;
  Store(0, 0, 4);
  Open(BOX2_MODE_WITHDRAW, kWithdraw);
  TouchTo(0, kWithdraw);
  ASSERT_TRUE(Box2Frame_IsMenuOnScreen(w_->app->frames));
  TouchTo(37, kMarking);
  EXPECT_EQ(CursorPos(), 0u);
  for (u32 m : {0u, 2u, 5u}) TouchTo(m, kMarking);
  EXPECT_EQ(w_->app->markBits, 0x25u);
  TouchTo(7, kWithdraw);
  EXPECT_EQ(BoxParam(0, 0, 11), 0u);
  ASSERT_TRUE(Box2Frame_IsMenuOnScreen(w_->app->frames));
  TouchTo(37, kMarking);
  EXPECT_EQ(w_->app->markBits, 0u);
  for (u32 m : {1u, 4u, 4u, 3u}) TouchTo(m, kMarking);
  TouchTo(6, kWithdraw);
  EXPECT_EQ(BoxParam(0, 0, 11), 0x0Au);
}

// The second-to-last fighter goes and the party closes up; the last one is
// refused with a fainted creature still in the party.
TEST_F(Box2Menu, ReleaseOfTheSecondToLastFighterAgainstTheLast) {
  using namespace QZ_NS;
  AddParty(1);
  AddParty(4);
  AddParty(7, 0);
  Open(BOX2_MODE_DEPOSIT, kDeposit);
  TouchTo(0, kDeposit);
  ASSERT_TRUE(Box2Frame_IsMenuOnScreen(w_->app->frames));
  TouchTo(11, BOX2_STEP_YES_NO);
  SayYes();
  ASSERT_TRUE(RunTo(BOX2_STEP_TRG_WAIT)) << Step();
  EXPECT_EQ(PartyCount(), 3u) << "nothing changes before the two messages";
  Frame(KEY_A);
  ASSERT_TRUE(RunTo(BOX2_STEP_TRG_WAIT));
  Frame(KEY_A);
  ASSERT_TRUE(RunTo(kDeposit));
  ASSERT_EQ(PartyCount(), 2u);
  EXPECT_EQ(PartySpecies(0), 4u);
  EXPECT_EQ(PartySpecies(1), 7u);
  EXPECT_EQ(CursorPos(), 0u);
  EXPECT_EQ(w_->cursorPos, BOX2_POS_NONE);
  // Species 4 is now the only one able to fight.
  TouchTo(0, kDeposit);
  TouchTo(11, BOX2_STEP_TRG_WAIT);
  EXPECT_EQ(w_->app->yesNoMenu, nullptr);
  Frame(KEY_A);
  ASSERT_TRUE(RunTo(kDeposit));
  EXPECT_EQ(PartyCount(), 2u);
  EXPECT_TRUE(Box2Frame_IsMenuOnScreen(w_->app->frames)) << "the creature's menu opens again";
}

// A tray creature's release clears its slot in the save.
TEST_F(Box2Menu, ReleasingATrayCreatureClearsItsSlot) {
  using namespace QZ_NS;
  Store(0, 3, 4);
  Store(0, 4, 7);
  Open(BOX2_MODE_WITHDRAW, kWithdraw);
  TouchTo(3, kWithdraw);
  TouchTo(38, BOX2_STEP_YES_NO);
  SayYes();
  for (int i = 0; i < 2; i++) {
    ASSERT_TRUE(RunTo(BOX2_STEP_TRG_WAIT));
    Frame(KEY_A);
  }
  ASSERT_TRUE(RunTo(kWithdraw));
  EXPECT_EQ(BoxParam(0, 3, BOX2_P_EXISTS), 0u);
  EXPECT_EQ(BoxParam(0, 4, BOX2_P_SPECIES), 7u);
  EXPECT_EQ(CursorPos(), 3u);
}


// The companion-world pick, opened as the game sync event opens it: its own
// parameter with the selection block whose bit n lets species n be sent.
class Box2Pick : public Box2Menu {
 protected:
  static constexpr int kPick = 85;
  void OpenPick() {
    using namespace QZ_NS;
    call_.gameData = gd_;
    call_.boxes = GameData_GetBoxSaveAccessor(gd_);
    call_.party = GameData_GetParty(gd_);
    call_.bag = GameData_GetBag(gd_);
    call_.playerInfo = GetGameDataPlayerInfo(gd_);
    call_.trainerData = getTrainerDataBlkAddress(GameData_GetSaveControl(gd_));
    call_.selection = selection_;
    call_.mode = GAME_SYNC_BOX_MODE;
    call_.tray = call_.slot = GAME_SYNC_NONE_CHOSEN;
    GSYS_QueueProc(&sys_, WIFI_BOX_OVERLAY, &BOX2_PROC_FUNCTIONS, &call_);
    ASSERT_TRUE(RunTo(kPick)) << "step " << Step();
    w_ = Work();
  }
  void Allow(u16 species) { selection_[species / 8] |= (u8)(1u << species % 8); }
  // B asks whether to go on; B again says no and the box ends.
  void Leave() override {
    for (int f = 0; f < 400 && Box(); f++) Frame(f % 2 ? 0u : (u32)QZ_NS::KEY_B);
  }
  bool Ended(int frames = 400) {
    for (int f = 0; f < frames && Box(); f++) Frame();
    return !Box();
  }
  QZ_NS::GameSyncBoxCall call_{};
  u8 selection_[200] = {};
};

// Send asks about a creature the block allows and yes records its place;
// an egg and a species the block leaves out are refused and the box stays.
TEST_F(Box2Pick, SendRecordsAnAllowedCreatureAndRefusesEggsAndOtherSpecies) {
  using namespace QZ_NS;
  Store(1, 7, 4);
  Store(0, 2, 7);
  BoxVsk egg;
  QVL_CreateVsk(&egg, 4, 1, 1, 0, 0x105);
  const u32 isEgg = 1;
  QVL_VskSetParam(&egg, BOX2_P_EGG, &isEgg);
  ASSERT_TRUE(BoxSaveAccessor_SetVsk(Boxes(), 0, 5, &egg));
  Allow(4);
  OpenPick();
  ASSERT_NE(w_, nullptr);
  struct Case {
    u32 slot;
    bool asks;
  };
  for (const Case &c : {Case{2, false}, Case{5, false}}) {
    TouchTo(c.slot, kPick);
    ASSERT_TRUE(Box2Frame_IsMenuOnScreen(w_->app->frames)) << c.slot;
    EXPECT_EQ(CursorPos(), 34u) << "the cursor stands on send";
    TouchTo(34, BOX2_STEP_TRG_WAIT);
    EXPECT_EQ(w_->app->yesNoMenu, nullptr) << c.slot;
    Frame(KEY_A);
    ASSERT_TRUE(RunTo(kPick)) << c.slot;
    EXPECT_TRUE(Box2Frame_IsMenuOnScreen(w_->app->frames)) << "the menu opens again";
    EXPECT_EQ(Species(0, c.slot), c.slot == 2 ? 7u : 4u);
  }
  TouchTo(35, kPick);
  EXPECT_FALSE(Box2Frame_IsMenuOnScreen(w_->app->frames));
  // The tray name only clears the selection.
  TouchTo(30, kPick);
  EXPECT_FALSE(Box2Frame_IsMenuOnScreen(w_->app->frames));
  EXPECT_EQ(w_->tray, 0u);
  // The right arrow shows tray 1, whose slot 7 is allowed.
  TouchTo(32, kPick);
  ASSERT_EQ(w_->tray, 1u);
  TouchTo(7, kPick);
  TouchTo(34, BOX2_STEP_YES_NO);
  Frame(KEY_A);  // leaves touch
  Frame(KEY_A);
  ASSERT_TRUE(Ended());
  EXPECT_EQ(call_.tray, 1u);
  EXPECT_EQ(call_.slot, 7u);
  EXPECT_EQ(Species(1, 7), 4u) << "the pick leaves the creature in its box";
}

// No to the question comes back to the tray with nothing picked; the back
// button then records no place and asks whether to go on.
TEST_F(Box2Pick, NoAndTheBackButtonPickNothing) {
  using namespace QZ_NS;
  Store(0, 0, 4);
  Allow(4);
  OpenPick();
  ASSERT_NE(w_, nullptr);
  TouchTo(0, kPick);
  TouchTo(34, BOX2_STEP_YES_NO);
  Frame(KEY_DOWN);  // leaves touch
  Frame(KEY_DOWN);
  Frame(KEY_A);
  ASSERT_TRUE(RunTo(kPick));
  EXPECT_EQ(call_.tray, (u8)GAME_SYNC_NONE_CHOSEN);
  TouchTo(33, BOX2_STEP_YES_NO);
  EXPECT_EQ(call_.result, 0u);
  EXPECT_EQ(call_.tray, (u8)GAME_SYNC_NONE_CHOSEN);
  EXPECT_EQ(call_.slot, (u8)GAME_SYNC_NONE_CHOSEN);
  Frame(KEY_B);
  ASSERT_TRUE(Ended());
  EXPECT_EQ(call_.tray, (u8)GAME_SYNC_NONE_CHOSEN);
}

} // namespace box2_menu_test
