// The infrared menu run by the process manager under the infrared event's
// work: the battle's questions and their back buttons, the battle box
// asked only when its first slot holds a creature, the trade refused with
// too few creatures, and the save before linking, finished or failed.
#include <cstring>
#include <vector>

#include "hid_frames.h"
#include "m2_test.h"
#include "m2/battle_box.h"
#include "m2/config.h"
#include "m2/event_irc.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/irc_menu.h"
#include "m2/main.h"
#include "m2/proc.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "m2/services.h"
#include "m2/text_speed.h"
#include "m2/vsk.h"
#include "m2/wipe.h"

namespace irc_menu_test {

using namespace QZ_NS;
using m2test::M2Test;

// Centres of the kit's touch areas: the main menu's four activities and
// back; the two-button menus' upper, lower and back; the battle types.
struct At {
  int x, y;
};
constexpr At kBattle{60, 30}, kTrade{180, 30}, kFriend{180, 80}, kBack{220, 180};
constexpr At kUpper{120, 70}, kLower{120, 130};
constexpr At kType[4] = {{120, 20}, {120, 60}, {120, 100}, {100, 140}};
constexpr At kYes{200, 130}, kNo{200, 160};

class IrcMenu : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    gd_ = Game();
    m2test::QuietInput();
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    sys_.gameData = gd_;
    sys_.commPaused = 1;  // no background communication to boot
    SaveFirst(false);
    event_ = CallIRC(&sys_, nullptr, nullptr, TRUE);
    w_ = (IrcEventWork *)event_->work;
    mgr_ = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr_, -1, &IRC_MENU_PROC, w_);
    Frames(40);  // the wipe in
  }
  void TearDown() override {
    GameEvent_Free(event_);
    GameData_Free(gd_);
    M2Test::TearDown();
  }
  virtual GameData *Game() { return StartGameData(); }
  IrcMenuWork *Menu() { return mgr_->current ? (IrcMenuWork *)mgr_->current->work : nullptr; }
  void Frame(int x = -1, int y = 0) {
    m2test::TouchAt(x, y);
    QJL_HIDUpdate(GCTX_HIDGetInstance());
    if (mgr_->current) QJL_ProcMgrUpdate(mgr_);
    QJL_WipeMain();
    QJL_VBlankUpdate();
  }
  void Frames(int n) {
    for (int i = 0; i < n; i++) Frame();
  }
  // A touch on a button, then the frames its animation and the next menu take.
  void Touch(At at) {
    Frame(at.x, at.y);
    Frames(3);
  }
  // Frames until the menu has handed its choice back, at most `max`.
  bool Ends(int max = 100) {
    for (int i = 0; i < max && mgr_->current; i++) Frame();

    return mgr_->current == nullptr;
  }
  void BoxHoldsACreature() {
    PartyVsk *c = VoskParty_NewVsk(1, 50, 1234, 0, 0, 0);
    copyVskIntoBattleBox(getBattleBox(GameData_GetSaveControl(gd_)), 0, 0, VoskParty_GetBoxVsk(c));
    QJL_HeapFree(c);
  }
  void SaveFirst(bool on) {
    Config_SetSaveBeforeIR(SaveControl_GetBlockPtr(GameData_GetSaveControl(gd_), OPTIONS_BLOCK), on ? 1 : 0);
  }
  GameData *gd_ = nullptr;
  GameSystem sys_{};
  GameEvent *event_ = nullptr;
  IrcEventWork *w_ = nullptr;
  QJL_ProcMgr *mgr_ = nullptr;
};

// Battle, two players, then each battle type: the type is the mode; with
// an empty battle box the party is used without asking.
TEST_F(IrcMenu, ABattleTypeIsTheModeAndAnEmptyBoxIsNotAsked) {
  Touch(kBattle);
  EXPECT_EQ(Menu()->mode, 1);
  Touch(kUpper);  // two players
  Touch(kType[2]);  // triple
  ASSERT_TRUE(Ends());
  EXPECT_EQ(w_->mode, 3u);
  EXPECT_EQ(w_->battleBox, 0u);
  EXPECT_EQ(QJL_HeapGetBase(IRC_MENU_HEAP), nullptr) << "the menu's heap is gone";
}

// Backing out of the battle types leaves mode 12 until a type is chosen;
// backing out of the battle box of a four-player battle puts mode 1 back.
TEST_F(IrcMenu, BackButtonsStepBackAndResetTheMode) {
  BoxHoldsACreature();
  Touch(kBattle);
  Touch(kUpper);
  Touch(kBack);  // out of the battle types
  EXPECT_EQ(Menu()->mode, 12);
  EXPECT_EQ(Menu()->touchTable, sTouchRects2) << "the player count again";
  Touch(kLower);  // four players
  EXPECT_EQ(Menu()->mode, 5);
  EXPECT_EQ(Menu()->touchTable, sBattleBoxTouchRects);
  Touch(kBack);
  EXPECT_EQ(Menu()->mode, 1);
  EXPECT_EQ(Menu()->touchTable, sTouchRects2);
  Touch(kUpper);
  Touch(kType[1]);  // double
  EXPECT_EQ(Menu()->touchTable, sBattleBoxTouchRects);
  Touch(kUpper);  // the battle box
  ASSERT_TRUE(Ends());
  EXPECT_EQ(w_->mode, 2u);
  EXPECT_EQ(w_->battleBox, 1u);
}

// A trade with fewer than two creatures that are not eggs is refused with
// its message; a touch goes back to the menu, where friend registration
// still leaves with its mode.
TEST_F(IrcMenu, ATradeWithTooFewCreaturesIsRefused) {
  Touch(kTrade);
  EXPECT_EQ(Menu()->msgId, 44u);
  Touch({100, 100});
  EXPECT_EQ(Menu()->msgId, 0u);
  EXPECT_EQ(Menu()->touchTable, sTouchRectsA);
  Touch(kFriend);
  ASSERT_TRUE(Ends());
  EXPECT_EQ(w_->mode, 7u);
}

// With saving before linking on, yes saves and the battle's questions
// follow; no goes back to the choice of activity with mode 12.
TEST_F(IrcMenu, TheSaveBeforeLinkingLeadsOnOrBack) {
  SaveFirst(true);
  Touch(kBattle);
  EXPECT_EQ(Menu()->msgId, 25u) << "the save question";
  EXPECT_EQ(Menu()->dimmed, 1);
  Frame(kYes.x, kYes.y);
  for (int i = 0; i < 2000 && Menu()->saving; i++) Frame();
  EXPECT_FALSE(Menu()->saving);
  Frames(2);
  EXPECT_EQ(Menu()->touchTable, sTouchRects2) << "on to the player count";
  EXPECT_EQ(Menu()->dimmed, 0);
  Touch(kBack);
  Touch(kBattle);
  Touch(kNo);
  EXPECT_EQ(Menu()->mode, 12);
  EXPECT_EQ(Menu()->dimmed, 0);
  EXPECT_EQ(Menu()->touchTable, sTouchRectsA);
  Touch(kBack);
  ASSERT_TRUE(Ends());
  EXPECT_EQ(w_->mode, 12u);
}

// The card's faults are told to callbacks that record them, as the save
// layer's own tests have it, so a failed write ends the save in failure.
std::vector<int> gCardFaults;
void CardFault(int kind) { gCardFaults.push_back(kind); }
class IrcMenuCardFault : public IrcMenu {
 protected:
  GameData *Game() override {
    gCardFaults.clear();
    GameData *gd = StartGameData();
    svsys->readError = CardFault;
    svsys->writeError = CardFault;
    return gd;
  }
};

// A save that ends in failure shows the failure message and, after a
// touch, returns to the choice of activity with mode 12.
TEST_F(IrcMenuCardFault, AFailedSaveSaysSoAndReturnsToTheChoice) {
  SaveFirst(true);
  Touch(kBattle);
  m2test::gCardResult = 1;  // every write of the card fails
  Frame(kYes.x, kYes.y);
  for (int i = 0; i < 2000 && Menu()->saving; i++) Frame();
  m2test::gCardResult = 0;
  EXPECT_FALSE(gCardFaults.empty());
  EXPECT_FALSE(Menu()->saving);
  Frames(2);
  EXPECT_EQ(Menu()->msgId, 29u) << "the save failure message";
  EXPECT_EQ(Menu()->touchTable, nullptr) << "waiting for a touch";
  EXPECT_EQ(Menu()->dimmed, 1);
  Touch({100, 100});
  EXPECT_EQ(Menu()->mode, 12);
  EXPECT_EQ(Menu()->dimmed, 0);
  EXPECT_EQ(Menu()->touchTable, sTouchRectsA) << "back to the choice";
  Touch(kFriend);  // the question again, answered no this time
  Touch(kNo);
  Touch(kBack);
  ASSERT_TRUE(Ends());
  EXPECT_EQ(w_->mode, 12u);
}

// The hub switched off for a low battery ends the menu with mode 12.
TEST_F(IrcMenu, ALowBatteryEndsTheMenu) {
  Touch(kBattle);
  sys_.flags |= GAMESYS_FLAG_LOW_BATTERY_HALOX_OFF;
  ASSERT_TRUE(Ends());
  EXPECT_EQ(w_->mode, 12u);
}

} // namespace irc_menu_test
