// The trade band's input and the choice that follows: box jumps, the
// scroll's wrap, the fling, a drag told from a tap, the key cursor brought
// back after touching, the letter search without a match; the refusal
// checks and their messages; and unlinked rounds through the real process
// from a pick to the trade scene or to leaving.
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "sound_system_fixture.h"

#include "gx/gx_g2.h"
#include "m2/box_save.h"
#include "m2/cl_act.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/text_rnd.h"
#include "m2/touch_bar.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/voskel_trade.h"
#include "m2/voskel_trade_band.h"
#include "m2/voskel_trade_views.h"
#include "m2/wipe.h"

using namespace QZ_NS;

namespace {

enum : u32 { P_BAD_EGG = 3, P_SPECIES = 5, P_ITEM = 6, P_EGG = 76, P_HP = 160, MAIL_ITEM = 137 };

class TradeBand : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    // The program always has its sound running: the scenes push the music.
    m2test::StartSoundLibrary();
    if (HasFatalFailure()) return;
    sound_ = true;
    gd_ = GSYS_GetGameData(&sys_);
    for (const char *a : {"a/0/2/3", "a/0/0/5", "a/1/9/5", "a/1/0/4", "a/1/0/5"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_TextRndInit(0);
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
  }
  void TearDown() override {
    if (proc_) {
      if (VoskelTradeWork *w = Running()) VoskelTrade_FadeOutToEnd(w);
      for (int i = 0; i < 200 && !done_; i++) Frame();
      QJL_ProcFree(proc_);
    }
    if (sound_) m2test::EndSoundLibrary();
    CreatureGameSystemTest::TearDown();
  }

  PartyVsk Creature(u16 species) {
    PartyVsk c{};
    VoskParty_CreateVsk(&c, species, 10, 0x1234, 0, 0x5678);
    return c;
  }
  void Frame() {
    GCTX_HIDUpdate();
    if (proc_ && !done_) done_ = QJL_ProcUpdate(proc_);
    QJL_WipeMain();
    QJL_VBlankUpdate();
  }
  VoskelTradeWork *Running() { return proc_ && !done_ ? (VoskelTradeWork *)proc_->work : nullptr; }
  template <class F> int Until(F ok, int most = 300) {
    int n = 0;
    for (; !ok() && n < most && !done_; n++) Frame();
    return n;
  }
  // Keys held for one frame, then let go for another.
  void Press(u32 keys) {
    m2test::HoldKeys(keys);
    Frame();
    m2test::HoldKeys(0);
    Frame();
  }
  // The infrared variant, unlinked, browsing its band.
  VoskelTradeWork *Browse() {
    param_.gameData = gd_;
    proc_ = QJL_ProcCreate(0, &VOSKELTRADE_IRC_PROC_FUNCTIONS, &param_, GAMESYS_HEAP);
    Frame();
    VoskelTradeWork *w = Running();
    if (!w) return nullptr;
    Until([&] { return w->step == VoskelTrade_StepBrowseGrid; });
    return w->step == VoskelTrade_StepBrowseGrid ? w : nullptr;
  }
  // A menu takes keys after its opening frames; A picks its first item.
  void ChooseFirstItem(VoskelTradeWork *w) {
    Until([&] { return w->taskMenu != nullptr; });
    for (int i = 0; i < 30; i++) Frame();
    Press(KEY_A);
  }

  GameData *gd_ = nullptr;
  VoskelTradeParam param_{};
  QJL_Proc *proc_ = nullptr;
  BOOL done_ = FALSE;
  bool sound_ = false;
};

// ---------------------------------------------------------------- scrolling

// R walks the box starts and wraps from the party to box 0; L from box 0
// jumps to the party, whose columns limit the cursor to row 2.
TEST_F(TradeBand, BoxJumpsWalkTheStartsAndWrapThroughTheParty) {
  VoskelTradeWork *w = Browse();
  ASSERT_NE(w, nullptr);
  const s32 boxes = w->boxCount;
  ASSERT_GE(boxes, 2);
  auto start = [](s32 i) { return 160 * i + 48; };  // the kit's starts
  w->scrollX = (s16)start(boxes);
  w->cursorRow = 4;
  Press(KEY_R);
  EXPECT_EQ(w->scrollX, start(0));
  EXPECT_EQ(w->cursorColumn, 2);
  Press(KEY_R);
  EXPECT_EQ(w->scrollX, start(1));
  EXPECT_EQ(w->cursorColumn, 8);  // box 1's first column
  Press(KEY_L);
  Press(KEY_L);
  EXPECT_EQ(w->scrollX, start(boxes));
  EXPECT_EQ(w->cursorColumn, 0);
  EXPECT_EQ(w->cursorRow, 2);
  EXPECT_EQ(w->peerScrollX, w->scrollX);  // unlinked, the partner's view follows
}

// One addition or subtraction of the band's width brings a position back.
TEST_F(TradeBand, TheScrollWrapsIntoTheBand) {
  VoskelTradeWork *w = Browse();
  ASSERT_NE(w, nullptr);
  const struct {
    s32 from, to;
  } cases[] = {{-8, w->gridWidth - 8}, {w->gridWidth, 0}, {w->gridWidth + 5, 5}, {47, 47}, {0, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE("from " + std::to_string(c.from));
    w->scrollX = (s16)c.from;
    VoskelTrade_Scroll(w, FALSE, TRUE);
    EXPECT_EQ(w->scrollX, c.to);
  }
}

// Dragging along the scroll bar moves the band by twice the finger's step;
// let go, the speed stays even and loses 2 a frame down to 0.
TEST_F(TradeBand, AFlingDecaysByTwoAFrame) {
  VoskelTradeWork *w = Browse();
  ASSERT_NE(w, nullptr);
  w->scrollX = 400;
  m2test::TouchAt(100, 175);
  Frame();
  m2test::TouchAt(105, 175);
  Frame();
  EXPECT_EQ(w->scrollSpeed, 10);
  EXPECT_EQ(w->scrollX, 390);
  m2test::TouchAt(-1, 0);
  s32 x = w->scrollX;
  for (s32 speed = 8; speed >= 0; speed -= 2) {
    Frame();
    EXPECT_EQ(w->scrollSpeed, speed);
    x -= speed;
    EXPECT_EQ(w->scrollX, x);
  }
  // Off the bar a held touch stops the band.
  w->scrollSpeed = 6;
  m2test::TouchAt(100, 100);
  Frame();
  Frame();
  EXPECT_EQ(w->scrollSpeed, 0);
}

// A held touch with a held key freezes the band for that frame; a key after
// touching brings the key cursor back into the visible columns first, and
// moves it no further.
TEST_F(TradeBand, KeysAfterTouchingBringTheCursorBack) {
  VoskelTradeWork *w = Browse();
  ASSERT_NE(w, nullptr);
  w->scrollSpeed = 6;
  w->scrollX = 400;
  m2test::TouchAt(100, 100);
  m2test::HoldKeys(KEY_UP);
  Frame();
  EXPECT_EQ(w->scrollSpeed, 6);
  EXPECT_EQ(w->scrollX, 400);
  m2test::TouchAt(-1, 0);
  m2test::HoldKeys(0);
  Frame();

  w->scrollSpeed = 0;
  w->scrollX = 96;  // columns 2 to 12 are the window
  w->cursorColumn = 30;
  w->cursorRow = 3;
  GCTX_HIDSetUsingTouch(TRUE);
  Press(KEY_DOWN);
  EXPECT_FALSE(GCTX_HIDIsUsingTouch());
  EXPECT_EQ(w->cursorColumn, 4);
  EXPECT_EQ(w->cursorRow, 3);
  Press(KEY_DOWN);
  EXPECT_EQ(w->cursorRow, 4);
  Press(KEY_DOWN);
  EXPECT_EQ(w->cursorRow, 0);  // a box column wraps past row 4
}

// ---------------------------------------------------------------- dragging

// From the grab point, more than 2 pixels on either axis is a move; the
// release is a tap only while the touch never was more than 6 pixels away
// from the icon's own position on both axes at once.
TEST_F(TradeBand, ADragIsToldFromATap) {
  VoskelTradeWork *w = Browse();
  ASSERT_NE(w, nullptr);
  VoskelTrade_SetState(w, nullptr);  // the band waits while the cases run
  ClActor *const icon = (ClActor *)&w->dragPos;  // only its presence is read
  const struct {
    s32 dx, dy;
    u8 moved, tap;
  } cases[] = {{2, 2, 0, 1}, {3, 0, 1, 1}, {0, -3, 1, 1}, {3, 3, 1, 0},    {7, 0, 1, 1},
               {7, 6, 1, 0}, {-7, 9, 1, 1}, {-10, -10, 1, 1}, {-11, -11, 1, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
    w->dragIcon = icon;
    w->dragStartPos[0] = 100, w->dragStartPos[1] = 60;
    w->dragGrabOffset[0] = -4, w->dragGrabOffset[1] = -4;  // grabbed at (104, 64)
    w->dragMoved = 0, w->dragIsTap = 1;
    m2test::TouchAt(104 + c.dx, 64 + c.dy);
    GCTX_HIDUpdate();
    VoskelTrade_UpdateDragState(w);
    EXPECT_EQ(w->dragMoved, c.moved);
    EXPECT_EQ(w->dragIsTap, c.tap);
  }
  w->dragIcon = nullptr;
  m2test::TouchAt(-1, 0);
}

// A release after a drag puts the touched creature up once its flight has
// ended, unless it is a party creature knowing a hidden-machine move;
// a release after a tap opens the pick instead.
TEST_F(TradeBand, AReleaseDropsOrTaps) {
  u32 hm = 0;
  for (u32 m = 1; m < 1000 && !hm; m++)
    if (QVL_MoveIsHM(m)) hm = m;
  PartyVsk plain = Creature(25), taught = Creature(4);
  if (hm) VoskParty_SetParam(&taught, 54, &hm);
  VoskParty_AddVsk(GameData_GetParty(gd_), &plain);
  VoskParty_AddVsk(GameData_GetParty(gd_), &taught);
  BoxSaveAccessor_InsertVskCore(GameData_GetBoxSaveAccessor(gd_), 0, VoskParty_GetBoxVsk(&taught));
  VoskelTradeWork *w = Browse();
  ASSERT_NE(w, nullptr);
  ClActor *const icon = (ClActor *)&w->dragPos;  // a drop and a tap only ask whether there is one
  const struct {
    const char *what;
    bool fromBox;
    s32 slot;
    u8 moved, tap;
    VoskelTradeStep next;
  } cases[] = {
      {"a dropped party creature", false, 0, 1, 0, VoskelTrade_StepBrowseGrid},
      {"a dropped party creature with a hidden-machine move", false, 1, 1, 0, VoskelTrade_StepWaitKeyAfterMessage},
      {"the same creature dropped from a box", true, 0, 1, 0, VoskelTrade_StepBrowseGrid},
      {"a tap", false, 0, 0, 1, VoskelTrade_StepOpenPeerSummary},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    if (!hm && c.next == VoskelTrade_StepWaitKeyAfterMessage) continue;
    VoskelTrade_SetState(w, VoskelTrade_StepBrowseGrid);
    VoskelTrade_ClearSideVren(w, 0);
    std::memset(w->sideVrens[0], 0, VoskParty_GetVskRawSize());
    w->chosenBox = w->chosenSlot = -1;
    w->touchBox = c.fromBox ? 0 : w->boxCount, w->touchSlot = c.slot;
    w->touchHeld = 1, w->dragMoved = c.moved, w->dragIsTap = c.tap, w->dragIcon = icon;
    Frame();
    Until([&] { return w->step == c.next; }, 120);
    EXPECT_EQ(w->step, c.next);
    if (c.next == VoskelTrade_StepBrowseGrid) {
      EXPECT_EQ(w->chosenBox, c.fromBox ? 0 : w->boxCount);
      EXPECT_EQ(w->chosenSlot, c.slot);
      const PartyVsk &up = c.fromBox ? taught : plain;
      EXPECT_EQ(VoskParty_GetParam(w->sideVrens[0], 5, nullptr), VoskParty_GetParam(const_cast<PartyVsk *>(&up), 5, nullptr));
      EXPECT_EQ(w->sideFromParty[0], c.fromBox ? 0u : 1u);
    } else if (c.tap) {
      EXPECT_EQ(w->pendingSlot, c.slot);  // the pick opens for it next
      w->dragIcon = nullptr;
    } else {
      EXPECT_EQ(w->chosenSlot, -1);
    }
    EXPECT_EQ(w->dragIcon, nullptr);
    VosktradeSave_CloseTaskMenu(w);
    VosktradeSave_CloseMessageWindow(w);
  }
}

// ---------------------------------------------------------------- letter search

// A letter no creature starts with keeps the search open, with the letter
// as the filter; the back icon's road closes it with the filter cleared.
TEST_F(TradeBand, TheLetterSearchWithoutAMatchStaysOpen) {
  VoskelTradeWork *w = Browse();
  ASSERT_NE(w, nullptr);
  VoskelTrade_SetState(w, VoskelTrade_StepBeginOpenSubScreen);
  EXPECT_LT(Until([&] { return w->step == VoskelTrade_StepSubScreenList; }), 5);
  Until([&] { return VosktradeSave_IsMessagePrintDone(w) != FALSE; }, 200);
  const s16 before = w->scrollX;
  m2test::TouchAt(16 + 32 + 5, 40 + 5);  // the kit's second letter
  Frame();
  m2test::TouchAt(-1, 0);
  Frame();
  EXPECT_EQ(w->subScreenFilter, 2);
  EXPECT_EQ(w->step, VoskelTrade_StepSubScreenList);
  EXPECT_EQ(w->scrollX, before);
  VoskelTrade_SetState(w, VoskelTrade_StepExitSubScreen);
  Frame();
  Frame();
  EXPECT_EQ(w->step, VoskelTrade_StepBrowseGrid);
}

// ---------------------------------------------------------------- refusals

// The first check that holds gives the code: the party's last able fighter
// (not when it comes from a box), a bad outgoing or incoming record
// (species past the tables or the bad-egg flag), held mail when the
// partner's mailbox is full and the partner's creature comes from a box.
TEST_F(TradeBand, TheRefusalChecksGiveTheirCodes) {
  VoskelTradeWork *w = (VoskelTradeWork *)QJL_HeapAlloc(GAMESYS_HEAP, sizeof(VoskelTradeWork), TRUE);
  PartyVsk sides[2];
  w->sideVrens[0] = &sides[0], w->sideVrens[1] = &sides[1];
  w->party = GameData_GetParty(gd_);
  PartyVsk only = Creature(25);
  VoskParty_AddVsk(w->party, &only);
  const u32 zero = 0, one = 1, bad = 900, mail = MAIL_ITEM;
  const struct {
    const char *what;
    u32 outParam, outValue, inParam, inValue, outFromParty, inFromParty, mailboxFull;
    u8 code;
  } cases[] = {
      {"a plain trade", P_ITEM, 0, P_ITEM, 0, 0, 0, 0, 2},
      {"the last fighter from the party", P_ITEM, 0, P_ITEM, 0, 1, 0, 0, 5},
      {"a fainted last fighter", P_HP, 0, P_ITEM, 0, 1, 0, 0, 2},
      {"an outgoing species 900", P_SPECIES, bad, P_ITEM, 0, 0, 0, 0, 7},
      {"an outgoing bad egg", P_BAD_EGG, one, P_ITEM, 0, 0, 0, 0, 7},
      {"an incoming species 900", P_ITEM, 0, P_SPECIES, bad, 0, 0, 0, 8},
      {"mail into a full mailbox", P_ITEM, mail, P_ITEM, 0, 0, 0, 1, 6},
      {"mail for a party creature", P_ITEM, mail, P_ITEM, 0, 0, 1, 1, 2},
      {"mail into a mailbox with room", P_ITEM, mail, P_ITEM, 0, 0, 0, 0, 2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    sides[0] = Creature(25), sides[1] = Creature(4);
    VoskParty_SetParam(&sides[0], c.outParam, &c.outValue);
    VoskParty_SetParam(&sides[1], c.inParam, &c.inValue);
    w->sideFromParty[0] = c.outFromParty, w->sideFromParty[1] = c.inFromParty;
    w->peerMailboxFull = (u8)c.mailboxFull;
    EXPECT_EQ(VoskelTrade_GetAnswerCode(w), c.code);
  }
  (void)zero;
  QJL_HeapFree(w);
}

// Own code against the partner's: a bad creature gives 100 to its owner
// and 99 to the partner, the last fighter 98 and 97 (and wins over the
// partner's bad record), mail 112 and 97, a change 103 and 97.
TEST_F(TradeBand, ResolutionMessagesAreSymmetric) {
  const struct {
    u32 own, partner, message;
  } cases[] = {{7, 8, 100}, {8, 7, 99}, {5, 2, 98}, {2, 5, 97}, {5, 7, 98}, {6, 2, 112},
               {2, 6, 97},  {3, 2, 103}, {2, 3, 97}, {3, 3, 97}, {2, 2, 0},  {7, 2, 100}};
  for (const auto &c : cases)
    EXPECT_EQ(VoskelTrade_GetResolutionMessage(c.own, c.partner), c.message) << c.own << " against " << c.partner;
}

// ---------------------------------------------------------------- unlinked rounds

// A picks the party's creature, the pick menu puts it up, the put-up menu
// answers trade, both ready codes are set locally, the trade question is
// answered trade and, unlinked, the answer always proceeds to the scene.
TEST_F(TradeBand, AnUnlinkedPickGoesToTheTradeScene) {
  PartyVsk mine = Creature(25), second = Creature(4);
  VoskParty_AddVsk(GameData_GetParty(gd_), &mine);
  VoskParty_AddVsk(GameData_GetParty(gd_), &second);
  VoskelTradeWork *w = Browse();
  ASSERT_NE(w, nullptr);
  w->cursorColumn = 0, w->cursorRow = 0;
  Press(KEY_A);
  EXPECT_EQ(w->step, VoskelTrade_StepPeerSummaryMenu);
  ChooseFirstItem(w);
  Until([&] { return w->step == VoskelTrade_StepMenuChoice; });
  ASSERT_EQ(w->step, VoskelTrade_StepMenuChoice);
  EXPECT_EQ(w->chosenBox, w->boxCount);
  EXPECT_EQ(w->chosenSlot, 0);
  EXPECT_EQ(std::memcmp(w->sideVrens[0], &mine, VoskParty_GetVskRawSize()), 0);
  EXPECT_EQ(w->sideFromParty[0], 1u);
  ChooseFirstItem(w);
  Until([&] { return w->step == VoskelTrade_StepMainMenuChoice; });
  ASSERT_EQ(w->step, VoskelTrade_StepMainMenuChoice);
  EXPECT_EQ(w->selectCode[0], 1);
  EXPECT_EQ(w->selectCode[1], 1);
  ChooseFirstItem(w);
  Until([&] { return w->demoWork != nullptr; });
  EXPECT_NE(w->demoWork, nullptr);  // the scene plays
  // Its end hands over to the completion, which brings the band back.
  Until([&] { return w->demoWork == nullptr && w->step == VoskelTrade_StepBrowseGrid; }, 4000);
  EXPECT_EQ(w->demoWork, nullptr);
  EXPECT_EQ(w->step, VoskelTrade_StepBrowseGrid);
  EXPECT_FALSE(done_);
}

// In the infrared trade a party creature knowing a hidden-machine move is
// refused (message 101) and nothing is put up; the same creature from a
// box goes up.
TEST_F(TradeBand, AHiddenMachineMoveBarsOnlyAPartyCreatureInInfrared) {
  u32 hm = 0;
  for (u32 m = 1; m < 1000 && !hm; m++)
    if (QVL_MoveIsHM(m)) hm = m;
  if (!hm) GTEST_SKIP() << "the kit's move list holds no hidden-machine move";
  PartyVsk taught = Creature(25), other = Creature(4);
  VoskParty_SetParam(&taught, 54, &hm);
  VoskParty_AddVsk(GameData_GetParty(gd_), &taught);
  VoskParty_AddVsk(GameData_GetParty(gd_), &other);
  BoxSaveAccessor_InsertVskCore(GameData_GetBoxSaveAccessor(gd_), 0, VoskParty_GetBoxVsk(&taught));
  VoskelTradeWork *w = Browse();
  ASSERT_NE(w, nullptr);
  for (const s32 column : {0, 2}) {  // the party's first slot, then box 0's
    SCOPED_TRACE(column ? "from a box" : "from the party");
    w->cursorColumn = column, w->cursorRow = 0;
    Press(KEY_A);
    ASSERT_EQ(w->step, VoskelTrade_StepPeerSummaryMenu);
    ChooseFirstItem(w);
    Until([&] { return w->step == VoskelTrade_StepWaitKeyAfterMessage || w->step == VoskelTrade_StepMenuChoice; });
    if (column == 0) {
      EXPECT_EQ(w->step, VoskelTrade_StepWaitKeyAfterMessage);
      EXPECT_EQ(w->chosenSlot, -1);
      Until([&] { return VosktradeSave_IsMessagePrintDone(w) != FALSE; });
      Press(KEY_B);
      EXPECT_EQ(w->step, VoskelTrade_StepBrowseGrid);
    } else {
      EXPECT_EQ(w->step, VoskelTrade_StepMenuChoice);
      EXPECT_EQ(w->chosenBox, 0);
      EXPECT_EQ(w->chosenSlot, 0);
    }
  }
}

// At the trade question, the summary item wipes the upper screen to the
// summary screen; the change item, unlinked, shows its message and the band
// comes back with nothing put up.
TEST_F(TradeBand, TheTradeQuestionsSummaryAndChange) {
  PartyVsk mine = Creature(25), second = Creature(4);
  VoskParty_AddVsk(GameData_GetParty(gd_), &mine);
  VoskParty_AddVsk(GameData_GetParty(gd_), &second);
  VoskelTradeWork *w = Browse();
  ASSERT_NE(w, nullptr);
  for (const u32 item : {1u, 2u}) {
    SCOPED_TRACE(item == 1 ? "summary" : "change");
    w->cursorColumn = 0, w->cursorRow = 0;
    Press(KEY_A);
    ChooseFirstItem(w);
    Until([&] { return w->step == VoskelTrade_StepMenuChoice; });
    ChooseFirstItem(w);
    Until([&] { return w->step == VoskelTrade_StepMainMenuChoice && w->taskMenu; });
    ASSERT_EQ(w->step, VoskelTrade_StepMainMenuChoice);
    for (int i = 0; i < 30; i++) Frame();
    for (u32 i = 0; i < item; i++) Press(KEY_DOWN);
    Press(KEY_A);
    if (item == 1) {
      EXPECT_LT(Until([&] { return w->step == VoskelTrade_StepMain; }), 60);
      EXPECT_EQ(w->cursorChoice, 0);
      VoskelTrade_SetState(w, VoskelTrade_StepReturnFromSummary);
      Until([&] { return w->step == VoskelTrade_StepOpenMainMenu; });
      Until([&] { return w->step == VoskelTrade_StepMainMenuChoice && w->taskMenu; });
      VosktradeSave_CloseTaskMenu(w);
      VosktradeSave_CloseMessageWindow(w);
      VoskelTrade_SetState(w, VoskelTrade_StepResetGrid);
      Until([&] { return w->step == VoskelTrade_StepBrowseGrid; });
    } else {
      Until([&] { return w->step == VoskelTrade_StepShowWaitMessageA; });
      ASSERT_EQ(w->step, VoskelTrade_StepShowWaitMessageA);
      Until([&] { return VosktradeSave_IsMessagePrintDone(w) != FALSE; });
      Press(KEY_B);
      Until([&] { return w->step == VoskelTrade_StepBrowseGrid; });
      EXPECT_EQ(w->step, VoskelTrade_StepBrowseGrid);
      EXPECT_EQ(w->chosenSlot, -1);
    }
  }
}

// Leaving the pick summary sends the page's cleared map to the lower
// screen's layer 6 at once, not at the next V-blank: its characters are
// freed for the next window.
TEST_F(TradeBand, LeavingThePickSummaryClearsItsPageOnTheLowerScreen) {
  PartyVsk mine = Creature(25), second = Creature(4);
  VoskParty_AddVsk(GameData_GetParty(gd_), &mine);
  VoskParty_AddVsk(GameData_GetParty(gd_), &second);
  VoskelTradeWork *w = Browse();
  ASSERT_NE(w, nullptr);
  // The page sits on the right half (columns 16-31), 18 rows.
  auto pageTiles = [] {
    const u16 *map = (const u16 *)G2S_GetBG2ScrPtr();
    u32 n = 0;
    for (u32 y = 0; y < 18; y++)
      for (u32 x = 16; x < 32; x++) n += map[y * 32 + x] != 0;
    return n;
  };
  w->cursorColumn = 0, w->cursorRow = 0;
  Press(KEY_A);
  ASSERT_EQ(w->step, VoskelTrade_StepPeerSummaryMenu);
  Until([&] { return w->taskMenu != nullptr; });
  for (int i = 0; i < 30; i++) Frame();
  ASSERT_GT(pageTiles(), 0u);  // the page is up
  Press(KEY_DOWN);
  // Back, decided in frames without their V-blank: the menu's own windows
  // go out at the V-blank, the page at once.
  for (int i = 0; i < 60 && w->step == VoskelTrade_StepPeerSummaryMenu; i++) {
    m2test::HoldKeys(i == 0 ? (u32)KEY_A : 0u);
    GCTX_HIDUpdate();
    done_ = QJL_ProcUpdate(proc_);
  }
  ASSERT_NE(w->step, VoskelTrade_StepPeerSummaryMenu);
  EXPECT_EQ(pageTiles(), 0u);
  Until([&] { return w->step == VoskelTrade_StepBrowseGrid; });
  EXPECT_EQ(w->step, VoskelTrade_StepBrowseGrid);
}

// The summary screen's windows are set at its first V-blank: until then its
// step takes no input, even with the wipe done.
TEST_F(TradeBand, TheSummaryScreenWaitsForItsWindows) {
  UseKitArchive("a/0/8/2");  // the bar's own back icon
  PartyVsk mine = Creature(25), second = Creature(4);
  VoskParty_AddVsk(GameData_GetParty(gd_), &mine);
  VoskParty_AddVsk(GameData_GetParty(gd_), &second);
  VoskelTradeWork *w = Browse();
  ASSERT_NE(w, nullptr);
  w->cursorColumn = 0, w->cursorRow = 0;
  Press(KEY_A);
  ChooseFirstItem(w);
  Until([&] { return w->step == VoskelTrade_StepMenuChoice; });
  ChooseFirstItem(w);
  Until([&] { return w->step == VoskelTrade_StepMainMenuChoice && w->taskMenu; });
  ASSERT_EQ(w->step, VoskelTrade_StepMainMenuChoice);
  for (int i = 0; i < 30; i++) Frame();
  Press(KEY_DOWN);
  Press(KEY_A);  // the summary
  Until([&] { return w->step == VoskelTrade_StepAfterSummaryWipe; });
  ASSERT_EQ(w->step, VoskelTrade_StepAfterSummaryWipe);
  // Frames without their V-blank.
  auto frameWithoutVBlank = [&](u32 keys) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    if (!done_) done_ = QJL_ProcUpdate(proc_);
    QJL_WipeMain();
  };
  for (int i = 0; i < 60 && w->step != VoskelTrade_StepMain; i++) frameWithoutVBlank(0);
  ASSERT_EQ(w->step, VoskelTrade_StepMain);
  for (int i = 0; i < 30; i++) frameWithoutVBlank(0);
  ASSERT_TRUE(QJL_WipeIsFinished());
  EXPECT_EQ(w->summaryScreenBusy, 1);
  frameWithoutVBlank(KEY_RIGHT);
  frameWithoutVBlank(0);
  EXPECT_EQ(w->cursorChoice, 0);  // held
  QJL_VBlankUpdate();
  EXPECT_EQ(w->summaryScreenBusy, 0);
  Press(KEY_RIGHT);
  EXPECT_EQ(w->cursorChoice, 1);
  // Its page on the upper screen's layer 3 is there until the bar's back
  // icon, hidden by the trade question and shown again here, leads back:
  // the step that closes the page sends its cleared map, before the trade
  // question's message comes.
  auto pageTiles = [] {
    const u16 *map = (const u16 *)G2_GetBG3ScrPtr();
    u32 n = 0;
    for (u32 i = 0; i < 32 * 24; i++) n += map[i] != 0;
    return n;
  };
  EXPECT_GT(pageTiles(), 0u);
  m2test::TouchAt(236, 172);
  Frame();
  m2test::TouchAt(-1, 0);
  Until([&] { return w->step == VoskelTrade_StepReturnFromSummary && QJL_WipeIsFinished(); });
  ASSERT_EQ(w->step, VoskelTrade_StepReturnFromSummary);
  frameWithoutVBlank(0);
  ASSERT_EQ(w->step, VoskelTrade_StepShowTradeSummary);
  EXPECT_EQ(pageTiles(), 0u);
}

// The trade's own bar icons draw with the trade's sprite set (its 25
// sequences), and touching the letter icon is decided once its press has
// played: the letter panel opens.
TEST_F(TradeBand, TheBarsOwnIconsUseTheTradesSpritesAndDecide) {
  for (const char *a : {"a/0/8/2", "a/1/0/3"}) UseKitArchive(a);
  VoskelTradeWork *w = Browse();
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w->touchBar, nullptr);
  for (u32 i = 0; i < w->touchBar->iconCount; i++) {
    const TouchBarIcon &icon = w->touchBar->icons[i];
    if (icon.item.id < 7) continue;
    SCOPED_TRACE(icon.item.id);
    ASSERT_NE(icon.actor, nullptr);
    EXPECT_EQ(ClActor_GetSequenceCount(icon.actor), 25);
  }
  m2test::TouchAt(16, 176);  // icon 7, left of the bar's middle
  Frame();
  m2test::TouchAt(-1, 0);
  EXPECT_LT(Until([&] { return w->step == VoskelTrade_StepSubScreenList; }), 60);
}

// The touch bar's back icon opens the quit prompt, whose first item ends an
// unlinked trade at once with result 3.
TEST_F(TradeBand, QuittingUnlinkedEndsWithResultThree) {
  UseKitArchive("a/0/8/2");  // the bar's own back icon
  VoskelTradeWork *w = Browse();
  ASSERT_NE(w, nullptr);
  m2test::TouchAt(236, 172);
  Frame();
  m2test::TouchAt(-1, 0);
  EXPECT_LT(Until([&] { return w->step == VoskelTrade_StepSummaryMenuChoice; }), 120);
  ChooseFirstItem(w);
  Press(KEY_A);  // the first key after touching only shows the menu's cursor
  Until([&] { return false; });
  EXPECT_TRUE(done_);
  EXPECT_EQ(param_.result, TRADE_RESULT_DONE);
}

} // namespace
