// The win record screen: which tournaments are listed and their capped
// counts and total, what a list result does, and the screen run as a
// process and from the tournament entrance's event: the button that closed
// it in the script variable, the touch mode it leaves, and nothing left.
#include <cstring>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>
#include "game_system_fixture.h"
#include "hid_frames.h"
#include "kit_field_process.h"
#include "gym_zone_fixture.h"
#include "m2/event_work.h"
#include "m2/script_event.h"
#include "m2_test.h"
#include "host/ovl.h"
#include "m2/fade.h"
#include "m2/frame_list.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/player_info.h"
#include "m2/proc.h"
#include "m2/save_control.h"
#include "m2/win_record.h"
#include "m2/wipe.h"
#include "m2/zaln.h"
#include "m2/zaln_save.h"
#include "m2/zaln_system.h"

namespace win_record_test {
namespace {

namespace qz = QZ_NS;

// Table position of a record: the kit's table holds record 28 - j at j.
constexpr u32 WinRecordAt(u32 record) { return 28 - record; }

struct WinRecordCase {
  const char *name;
  std::vector<u32> open;          // records open
  std::vector<std::pair<u32, u16>> wins;  // record, count
  u32 listed;
  bool isShort;
  u32 total;
};

// The ROM tables come with the game's start.
class WinRecordData : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
  }
};

TEST_F(WinRecordData, ListedRowsCountsAndTotalFollowTheOpenFlagsAndAreCapped) {
  const WinRecordCase cases[] = {
      {"nothing open lists record 18 alone", {}, {{18, 3}, {2, 50}}, 1, true, 3},
      {"six open with 18 is still short", {0, 1, 2, 3, 4, 18}, {{4, 7}}, 6, true, 7},
      {"seven make a long list", {0, 1, 2, 3, 4, 5, 6}, {}, 8, false, 0},
      {"a count of 10000 shows 9999", {5}, {{5, 10000}}, 2, true, 9999},
      {"a total over 9999 stays 9999", {5, 6}, {{5, 9000}, {6, 2000}, {18, 1}}, 3, true, 9999},
      {"a closed record counts toward nothing", {}, {{7, 500}}, 1, true, 0},
  };
  for (const WinRecordCase &c : cases) {
    SCOPED_TRACE(c.name);
    qz::ZalnSave save{};
    qz::ZalnWinRecordParam p{};
    p.save = &save;
    for (u32 r : c.open) p.open[r] = 1;
    for (auto [r, n] : c.wins) save.wins[r] = n;
    qz::WinRecordWork w{};
    w.param = &p;
    qz::WinRecord_InitWins(&w);
    EXPECT_EQ(w.listed, c.listed);
    EXPECT_EQ((w.flags & qz::WIN_RECORD_F_SHORT) != 0, c.isShort);
    EXPECT_EQ(w.total, c.total);
    for (auto [r, n] : c.wins) EXPECT_EQ((u32)w.counts[WinRecordAt(r)], n > 9999 ? 9999u : n) << "record " << r;
    // Rows in table order; record 18 always among them.
    bool has18 = false;
    for (u32 i = 0; i < w.listed; i++) {
      if (i) {
        EXPECT_LT(w.order[i - 1], w.order[i]);
      }
      has18 = has18 || w.order[i] == (s16)WinRecordAt(18);
    }
    EXPECT_TRUE(has18);
  }
}

TEST_F(WinRecordData, AListResultPressesAnArrowIsConsumedOrPassesOn) {
  struct Case {
    s32 result;
    bool consumed;
    u32 seq;
    u32 pressed;
  } cases[] = {
      {0, true, 100, 0},      {6, true, 100, 0},    {7, false, 100, 0},   {qz::FRAMELIST_FIRST_ROW, true, 120, 1},
      {qz::FRAMELIST_PAGE_UP, true, 120, 1},   {qz::FRAMELIST_LAST_ROW, true, 110, 2},
      {qz::FRAMELIST_PAGE_DOWN, true, 110, 2}, {qz::FRAMELIST_JUMP_TOP, true, 100, 0},
      {qz::FRAMELIST_MOVE, true, 100, 0},      {qz::FRAMELIST_NONE, false, 100, 0},
      {qz::FRAMELIST_DRAG, false, 100, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.result);
    qz::WinRecordWork w{};
    w.seq = qz::WIN_RECORD_SEQ_MAIN;
    EXPECT_EQ(qz::WinRecord_ListResult(&w, c.result) != FALSE, c.consumed);
    EXPECT_EQ(w.seq, c.seq);
    EXPECT_EQ(w.flags & 0xFu, c.pressed);
  }
}

// ---------------------------------------------------------------- the process

void WinRecordArchives() {
  for (const char *a : {"a/2/6/5", "a/0/0/2", "a/0/0/4", "a/0/0/3", "a/1/9/5"})
    if (!std::filesystem::exists(a)) m2test::M2Test::UseKitArchive(a);
}

class WinRecordApp : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    UseBagScreens();
    WinRecordArchives();
    hid_ = m2test::QuietInput();
    procs_ = qz::QJL_ProcMgrCreate(qz::GAMESYS_HEAP);
    free1_ = qz::QJL_HeapGetFreeSize(1);
    param_.save = &save_;
    param_.playerInfo = qz::GetGameDataPlayerInfo(qz::GSYS_GetGameData(&sys_));
    param_.resultVar = &var_;
  }
  void TearDown() override {
    qz::QJL_ProcMgrFree(procs_);
    CreatureGameSystemTest::TearDown();
  }
  bool Frame(u32 keys = 0, int touchX = -1, int touchY = 0) {
    qz::QJL_HIDSetPressedKeys(hid_, keys, keys);
    if (touchX >= 0) {
      qz::QJL_HIDSetTouchPos(hid_, (u16)touchX, (u16)touchY, (u16)touchX, (u16)touchY);
      qz::QJL_HIDSetTouchPressed(hid_, 1, 1);
    }
    const bool running = qz::QJL_ProcMgrUpdate(procs_) != 0;
    qz::QJL_WipeMain();
    qz::QJL_VBlankUpdate();
    qz::QJL_HIDSetPressedKeys(hid_, 0, 0);
    qz::QJL_HIDSetTouchPressed(hid_, 0, 0);
    return running;
  }
  qz::WinRecordWork *Work() { return procs_->current ? (qz::WinRecordWork *)procs_->current->work : nullptr; }
  void Start() {
    qz::QJL_ProcMgrQueueProc(procs_, -1, &qz::WIN_RECORD_PROC_FUNCTIONS, &param_);
    Frame();
  }
  bool RunTo(u32 seq) {
    for (int n = 0; n < 300; n++) {
      if (Work() && Work()->seq == seq) return true;
      if (!Frame()) return false;
    }
    return false;
  }
  bool Ends() {
    for (int n = 0; n < 300; n++)
      if (!Frame()) return true;
    if (Work()) ADD_FAILURE() << "step " << Work()->seq << ", flags " << std::hex << Work()->flags;
    return false;
  }
  qz::QJL_HID *hid_ = nullptr;
  qz::QJL_ProcMgr *procs_ = nullptr;
  u32 free1_ = 0;
  qz::ZalnSave save_{};
  qz::ZalnWinRecordParam param_{};
  u16 var_ = 7;
};

// Each closing input writes its result; a key leaves key mode, a touch
// touch mode; the heap, overlay and screen are gone each time.
TEST_F(WinRecordApp, TheClosingButtonIsWrittenAndTheInputModeFollowsIt) {
  struct Case {
    const char *name;
    u32 key;
    int x, y;
    u16 result;
    bool touchAfter;
  } cases[] = {
      {"X", qz::KEY_X, -1, 0, 1, false},
      {"B", qz::KEY_B, -1, 0, 0, false},
      {"the exit button touched", 0, 236, 178, 1, true},
      {"the return button touched", 0, 204, 178, 0, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    var_ = 7;
    qz::GCTX_HIDSetUsingTouch(FALSE);
    Start();
    ASSERT_NE(Work(), nullptr);
    EXPECT_TRUE(qz::QJL_HeapStatusCheck(qz::WIN_RECORD_HEAP));
    ASSERT_TRUE(RunTo(qz::WIN_RECORD_SEQ_MAIN));
    ASSERT_TRUE(Frame(c.key, c.x, c.y));
    EXPECT_EQ(Work()->seq, (u32)qz::WIN_RECORD_SEQ_CLOSE);
    // The other button pressed while the first plays is not taken.
    const u32 other = c.result ? 0x8u | qz::WIN_RECORD_F_RETURN : 0x4u | qz::WIN_RECORD_F_EXIT;
    ASSERT_TRUE(Frame(c.result ? (u32)qz::KEY_B : (u32)qz::KEY_X));
    EXPECT_EQ(Work()->flags & other, 0u);
    ASSERT_TRUE(Ends());
    EXPECT_EQ(var_, c.result);
    EXPECT_EQ(qz::GCTX_HIDIsUsingTouch() != FALSE, c.touchAfter);
    EXPECT_FALSE(qz::QJL_HeapStatusCheck(qz::WIN_RECORD_HEAP));
    EXPECT_FALSE(PortOvl_IsLoaded(139));
    EXPECT_EQ(qz::QJL_HeapGetFreeSize(1), free1_) << "heap 1 back whole";
  }
}

// With nothing open the one row makes a short list: knob and arrows hidden;
// seven open show them and the keys put the cursor on row 0 or row 5.
TEST_F(WinRecordApp, AShortListHidesTheScrollPartsAndALongOneMovesTheCursorByKeys) {
  Start();
  ASSERT_NE(Work(), nullptr);
  EXPECT_EQ(Work()->listed, 1u);
  for (u32 a : {0u, 1u, 4u}) {
    ASSERT_NE(Work()->actors[a], nullptr);
    EXPECT_FALSE(qz::ClActor_IsVisible(Work()->actors[a])) << "actor " << a;
  }
  ASSERT_TRUE(RunTo(qz::WIN_RECORD_SEQ_MAIN));
  ASSERT_TRUE(Frame(qz::KEY_B));
  ASSERT_TRUE(Ends());

  for (u32 r = 0; r < 7; r++) param_.open[r] = 1;
  Start();
  ASSERT_NE(Work(), nullptr);
  EXPECT_EQ(Work()->listed, 8u);
  for (u32 a : {0u, 1u, 4u}) EXPECT_TRUE(qz::ClActor_IsVisible(Work()->actors[a])) << "actor " << a;
  ASSERT_TRUE(RunTo(qz::WIN_RECORD_SEQ_MAIN));
  ASSERT_TRUE(Frame(qz::KEY_DOWN));
  for (int n = 0; n < 30 && Work()->seq != qz::WIN_RECORD_SEQ_MAIN; n++) Frame();
  EXPECT_EQ(qz::FrameList_GetCursor(Work()->list), 5);
  ASSERT_TRUE(Frame(qz::KEY_UP));
  for (int n = 0; n < 30 && Work()->seq != qz::WIN_RECORD_SEQ_MAIN; n++) Frame();
  EXPECT_EQ(qz::FrameList_GetCursor(Work()->list), 0);
  const s16 knobY = qz::ClActor_GetPosAxis(Work()->actors[4], 1);
  EXPECT_GE(knobY, 40);
  EXPECT_LE(knobY, 152);
  ASSERT_TRUE(Frame(qz::KEY_X));
  ASSERT_TRUE(Ends());
  EXPECT_EQ(var_, 1);
}

// ---------------------------------------------------------------- from the tournament entrance

class WinRecordFromTheEntrance : public m2test::KitFieldProcess {
 protected:
  void Tick(u32 keys) {
    m2test::HoldKeys(keys);
    qz::GCTX_HIDUpdate();
    qz::GSYS_Update(&sys_);
    qz::QJL_WipeMain();
    qz::QJL_FadeUpdate();
    qz::QJL_VBlankUpdate();
  }
};

// The entrance's setup builds the parameter from the save, its event runs
// the screen over the field and frees the parameter; X writes 1.
TEST_F(WinRecordFromTheEntrance, TheEntranceEventRunsTheScreenAndTheExitButtonWritesOne) {
  UseBagScreens();
  WinRecordArchives();
  qz::Field *field = Enter();
  ASSERT_NE(field, nullptr);
  qz::GameData *gd = qz::GSYS_GetGameData(&sys_);
  qz::QuirrowSave_GetZalnSave(qz::GameData_GetSaveControl(gd))->wins[18] = 12;
  u16 var = 7;
  const u32 eventFree = qz::QJL_HeapGetFreeSize(qz::GAMESYS_EVENT_HEAP);
  void *param = qz::ZalnSetup_CreateWinRecordParam((qz::HeapID)qz::GAMESYS_EVENT_HEAP, &sys_, &var);
  GSYS_SetNowEvent(&sys_, qz::ZalnScreen_CreateWinRecord(&sys_, param));
  bool opened = false;
  int shownFor = 0;
  for (int frames = 0; qz::GSYS_CheckNowEvent(&sys_) && frames < 1200; frames++) {
    const bool open = qz::QJL_HeapStatusCheck(qz::WIN_RECORD_HEAP) != 0;
    opened = opened || open;
    shownFor += open ? 1 : 0;
    Tick(open && shownFor > 60 && shownFor % 20 == 0 ? (u32)qz::KEY_X : 0u);
  }
  ASSERT_FALSE(qz::GSYS_CheckNowEvent(&sys_)) << "the screen never closed";
  EXPECT_TRUE(opened);
  EXPECT_EQ(var, 1);
  EXPECT_FALSE(qz::QJL_HeapStatusCheck(qz::WIN_RECORD_HEAP));
  EXPECT_EQ(qz::QJL_HeapGetFreeSize(qz::GAMESYS_EVENT_HEAP), eventFree) << "the parameter was freed";
  ASSERT_NE(qz::GSYS_GetField(&sys_), nullptr) << "the field is open again";
  Leave(qz::GSYS_GetField(&sys_));
}

// ---------------------------------------------------------------- from a script

// The stadium's script 3 (kit zone 326, the tournament's plug-in) shows
// the win record through its command; the script waits for the screen and
// goes on to its end with the closing button, X, in its work.
class WinRecordFromAScript : public m2test::GymZone {};

TEST_F(WinRecordFromAScript, TheTournamentsCommandShowsItAndTheScriptGetsTheButton) {
  UseBagScreens();
  WinRecordArchives();
  qz::Field *field = EnterZone(326);
  ASSERT_NE(field, nullptr);
  Wk(0x4010) = 7;
  GSYS_SetNowEvent(&sys_, qz::EventScriptCall_Create(&sys_, 3, nullptr));
  bool opened = false;
  int shownFor = 0;
  for (int frames = 0; qz::GSYS_CheckNowEvent(&sys_) && frames < 1200; frames++) {
    const bool open = qz::QJL_HeapStatusCheck(qz::WIN_RECORD_HEAP) != 0;
    opened = opened || open;
    shownFor += open ? 1 : 0;
    m2test::HoldKeys(open && shownFor > 60 && shownFor % 20 == 0 ? (u32)qz::KEY_X : 0u);
    qz::GCTX_HIDUpdate();
    qz::GSYS_Update(&sys_);
    qz::QJL_WipeMain();
    qz::QJL_FadeUpdate();
    qz::QJL_VBlankUpdate();
  }
  m2test::HoldKeys(0);
  ASSERT_FALSE(qz::GSYS_CheckNowEvent(&sys_)) << "the script never ended";
  EXPECT_TRUE(opened);
  EXPECT_EQ(Wk(0x4010), 1);
  EXPECT_FALSE(qz::QJL_HeapStatusCheck(qz::WIN_RECORD_HEAP));
  ASSERT_NE(qz::GSYS_GetField(&sys_), nullptr) << "the field is open again";
}

}  // namespace
}  // namespace win_record_test
