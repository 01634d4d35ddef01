// The party list's real frame loop through its process: the cursor's walk
// by keys, touch, the leaving buttons and the plates' hit points, status
// and eggs as the list draws them.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "battle_game_fixture.h"
#include "game_system_fixture.h"
#include "hid_frames.h"
#include "m2/cl_act.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/play_time.h"
#include "m2/proc.h"
#include "m2/vosk_list.h"
#include "m2/vsk.h"
#include "m2/wipe.h"

namespace vosk_list_test {
extern bool gRealList;
}

namespace vosk_list_run_test {

using namespace QZ_NS;

class PartyListRun : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    vosk_list_test::gRealList = true;
    gd_ = GSYS_GetGameData(&sys_);
    UseBagScreens();
    for (const char *a : {"a/0/7/5", "a/0/0/7"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    hid_ = m2test::QuietInput();
    mgr_ = QJL_ProcMgrCreate(GAMESYS_HEAP);
  }
  void TearDown() override {
    // The list ends only through its leaving states: time-up takes it there.
    for (int f = 0; mgr_ && mgr_->current && f < 200; f++) {
      if (Work() && Work()->seq >= 2 && Work()->seq != 19 && Work()->seq != 21) VoskList_TimeUp(Work());
      if (!Frame()) break;
    }
    if (mgr_) QJL_ProcMgrFree(mgr_);
    if (param_) QJL_HeapFree(param_);
    vosk_list_test::gRealList = false;
    CreatureGameSystemTest::TearDown();
  }
  void AddCreatures(u32 n) {
    for (u32 i = 0; i < n; i++) {
      PartyVsk *c = VoskParty_NewVsk((u16)(1 + i), 20, 1, 0, 0, 0);
      VoskParty_AddVsk(GameData_GetParty(gd_), c);
      QJL_HeapFree(c);
    }
  }
  VoskListWork *Work() { return mgr_->current ? (VoskListWork *)mgr_->current->work : nullptr; }
  void Open(u32 mode) {
    param_ = VoskListParam_Create(gd_, mode, GameData_GetParty(gd_), GAMESYS_EVENT_HEAP);
    QJL_ProcMgrQueueProc(mgr_, -1, &VOSKLIST_PROC_FUNCTIONS, param_);
    for (int f = 0; f < 120 && !(Work() && Work()->seq == 2); f++) Frame();
    ASSERT_TRUE(Work() && Work()->seq == 2) << "the list reaches its selection";
  }
  bool Frame(u32 keys = 0) {
    QJL_HIDSetPressedKeys(hid_, keys, keys);
    QJL_HIDSetTypedKeys(hid_, keys, keys);
    const bool running = QJL_ProcMgrUpdate(mgr_) != 0;
    QJL_WipeMain();
    QJL_HIDSetPressedKeys(hid_, 0, 0);
    QJL_HIDSetTypedKeys(hid_, 0, 0);
    return running && mgr_->current;
  }
  // Runs until the list has ended; false when it did not end.
  bool RunOut() {
    for (int f = 0; f < m2test::kBattleFrames / 100; f++)
      if (!Frame()) return true;
    return false;
  }
  QJL_HID *hid_ = nullptr;
  QJL_ProcMgr *mgr_ = nullptr;
  GameData *gd_ = nullptr;
  VoskListParam *param_ = nullptr;
};

// The cursor walks the plates holding creatures and wraps at the ends;
// empty places are skipped, and battle lists step onto their buttons.
TEST_F(PartyListRun, TheCursorWalksTheFilledPlatesAndWraps) {
  struct Case {
    const char *name;
    u32 creatures, mode;
    std::vector<u32> keys;
    s32 lands;
  } cases[] = {
      {"right from 5 wraps to 0", 6, VOSK_LIST_MODE_FIELD, {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT}, 0},
      {"left from 0 wraps to 5", 6, VOSK_LIST_MODE_FIELD, {KEY_LEFT}, 5},
      {"down from 2 skips the empty 4 and 5", 4, VOSK_LIST_MODE_FIELD, {KEY_DOWN, KEY_DOWN}, 0},
      {"three creatures: right twice", 3, VOSK_LIST_MODE_FIELD, {KEY_RIGHT, KEY_RIGHT}, 2},
      {"three creatures: right from 2 wraps", 3, VOSK_LIST_MODE_FIELD, {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT}, 0},
      {"one button: down from 4 is the confirm button", 6, VOSK_LIST_MODE_BATTLE, {KEY_DOWN, KEY_DOWN, KEY_DOWN}, 6},
      {"one button: up from it is the lowest right plate", 6, VOSK_LIST_MODE_BATTLE,
       {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_UP}, 5},
      {"battle, four: down from 2 is a button", 4, VOSK_LIST_MODE_BATTLE, {KEY_DOWN, KEY_DOWN}, 6},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    AddCreatures(c.creatures);
    Open(c.mode);
    for (u32 k : c.keys) Frame(k), Frame();
    EXPECT_EQ(Work()->cursor, c.lands);
    if (c.lands < 6) {
      EXPECT_TRUE(Work()->plates[c.lands]->selected);
    }
  }
}

// B leaves the field list by the back button; it does nothing in mode 1
// (one button) and in mode 21; X leaves by the exit button only where the
// field buttons show.
TEST_F(PartyListRun, TheLeavingKeysFollowTheMode) {
  struct Case {
    const char *name;
    u32 mode, key;
    bool leaves;
    u32 position;
  } cases[] = {
      {"B in the field", VOSK_LIST_MODE_FIELD, KEY_B, true, VOSK_LIST_POS_BACK},
      {"X in the field", VOSK_LIST_MODE_FIELD, KEY_X, true, VOSK_LIST_POS_EXIT},
      {"B in mode 1", VOSK_LIST_MODE_BATTLE, KEY_B, false, 0},
      {"B in mode 21", VOSK_LIST_MODE_SPIN_TRADE, KEY_B, false, 0},
      {"X in mode 3", VOSK_LIST_MODE_CHOOSE, KEY_X, false, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    AddCreatures(3);
    Open(c.mode);
    Frame(c.key);
    if (c.leaves) {
      EXPECT_TRUE(RunOut());
      EXPECT_EQ(param_->position, c.position);
      EXPECT_EQ(param_->result, (u32)VOSK_LIST_RESULT_NONE);
    } else {
      for (int f = 0; f < 30; f++) Frame();
      ASSERT_NE(Work(), nullptr) << "the list stays";
      EXPECT_EQ(Work()->seq, 2);
    }
  }
}

// Y toggles the shortcut mark in the field list; a touch on a plate picks it
// and the first key after it only shows the cursor.
TEST_F(PartyListRun, ShortcutAndTouch) {
  AddCreatures(3);
  Open(VOSK_LIST_MODE_FIELD);
  const u8 before = param_->shortcutRegistered;
  Frame(KEY_Y);
  EXPECT_EQ(param_->shortcutRegistered, (u8)!before);
  Work()->usingTouch = 1;
  ClActor_SetVisible(Work()->cursorActor, FALSE);
  Frame(KEY_RIGHT);
  EXPECT_EQ(Work()->cursor, 0) << "the first key only shows the cursor";
  EXPECT_TRUE(ClActor_IsVisible(Work()->cursorActor));
  Frame(KEY_RIGHT);
  EXPECT_EQ(Work()->cursor, 1);
}

// The plates: a fainted creature's plate turns to the fainted palette with
// and back when selected; an egg plate is marked as one; the
// hit-point animation moves by the hundredth of the change plus one.
TEST_F(PartyListRun, PlatesShowHitPointsStatusAndEggs) {
  AddCreatures(3);
  VoskParty *party = GameData_GetParty(gd_);
  PartyVsk *fainted = VoskParty_GetVsk(party, 1);
  u32 zero = 0;
  VoskParty_SetParam(fainted, 160, &zero);
  u32 egg = 1;
  VoskParty_SetParam(VoskParty_GetVsk(party, 2), 76, &egg);
  Open(VOSK_LIST_MODE_FIELD);
  VoskListWork *w = Work();
  EXPECT_EQ(w->plates[1]->palette, 4u) << "fainted, not selected";
  EXPECT_TRUE(w->plates[2]->isEgg);
  EXPECT_TRUE(VoskListPlate_IsEgg(w->plates[2]));
  Frame(KEY_RIGHT);
  EXPECT_EQ(w->plates[1]->palette, 7u) << "fainted and selected";

  struct Case {
    u16 from, to;
    s8 step;
  } cases[] = {{0, 250, 3}, {0, 50, 1}, {250, 0, -3}, {50, 0, -1}};
  PartyVsk *c = VoskParty_GetVsk(party, 0);
  for (const Case &k : cases) {
    VoskListPlate *p = w->plates[0];
    p->hpShown = k.from;
    u32 max = 300, to = k.to;
    VoskParty_SetParam(c, 161, &max);
    VoskParty_SetParam(c, 160, &to);
    VoskListPlate_StartHpChange(w, p);
    EXPECT_EQ(w->hpStep, k.step) << k.from << " to " << k.to;
    VoskListPlate_UpdateHpChange(w, p);
    EXPECT_EQ(p->hpShown, (u16)(k.from + k.step));
  }
}

}  // namespace vosk_list_run_test
