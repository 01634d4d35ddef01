// The tournament download screens: the list result's meaning, the detail
// pages' counts, the buttons' pending presses, and the application run as
// a process: a received tournament stored into the free slot 0 and chosen
// back from the slot in select mode, and a store whose write fails.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "game_system_fixture.h"
#include "hid_frames.h"
#include "kit_zaln_download.h"
#include "m2/frame_list.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/proc.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "m2/strbuf.h"
#include "m2_test.h"
#include "m2/t_download.h"
#include "m2/wipe.h"
#include "m2/zaln_system.h"

namespace t_download_test {
namespace {

namespace qz = QZ_NS;

m2kit::ZalnDownload TDownloadAppRecord(uint16_t id, size_t items) {
  m2kit::ZalnDownload d;
  d.editionKind = 2;
  d.state = 2;
  d.id = id;
  d.title = u"Cup";
  for (size_t i = 0; i < items; i++) d.items.push_back((uint16_t)(1 + i));
  d.move = 33;
  return d;
}

// ---------------------------------------------------------------- the toolkit on a bare work record

class TDownloadToolkit : public ::testing::Test {
 protected:
  qz::TDownloadWork w_{};
};

TEST_F(TDownloadToolkit, TheListResultMapsToMovingArrowsDecidedOrJumped) {
  struct Case {
    s32 result, mapped;
    u32 pressed;  // the pending button bit the result leaves
    bool changed;
  };
  const Case cases[] = {
      {qz::FRAMELIST_MOVE, qz::TDOWNLOAD_LIST_MOVING, 0, false},
      {qz::FRAMELIST_SCROLL, qz::TDOWNLOAD_LIST_MOVING, 0, false},
      {qz::FRAMELIST_PAGE_UP, qz::TDOWNLOAD_LIST_ARROW, 0x1, false},
      {qz::FRAMELIST_FIRST_ROW, qz::TDOWNLOAD_LIST_ARROW, 0x1, false},
      {qz::FRAMELIST_PAGE_DOWN, qz::TDOWNLOAD_LIST_ARROW, 0x2, false},
      {qz::FRAMELIST_LAST_ROW, qz::TDOWNLOAD_LIST_ARROW, 0x2, false},
      {qz::FRAMELIST_JUMP_TOP, qz::TDOWNLOAD_LIST_JUMPED, 0, true},
      {qz::FRAMELIST_JUMP_BOTTOM, qz::TDOWNLOAD_LIST_JUMPED, 0, true},
      {0, qz::TDOWNLOAD_LIST_DECIDED, 0, true},
      {5, qz::TDOWNLOAD_LIST_DECIDED, 0, true},  // the sixth visible row too
      {6, qz::TDOWNLOAD_LIST_NOTHING, 0, false},
      {qz::FRAMELIST_NONE, qz::TDOWNLOAD_LIST_NOTHING, 0, false},
      {qz::FRAMELIST_DRAG, qz::TDOWNLOAD_LIST_NOTHING, 0, false},
  };
  for (const Case &c : cases) {
    w_.widgetFlags = 0;
    EXPECT_EQ(qz::TDownloadUtil_ListResult(&w_, c.result), c.mapped) << c.result;
    EXPECT_EQ(w_.widgetFlags & qz::TDOWNLOAD_WIDGET_PRESSED, c.pressed) << c.result;
    EXPECT_EQ((w_.widgetFlags & qz::TDOWNLOAD_WIDGET_LIST_CHANGED) != 0, c.changed) << c.result;
  }
}

TEST_F(TDownloadToolkit, ATabsPagesHoldTenEntriesAndAnEmptyTabHasOnePage) {
  const struct {
    size_t items;
    s32 pages;
  } cases[] = {{0, 1}, {1, 1}, {10, 1}, {11, 2}, {20, 2}, {21, 3}, {30, 3}};
  for (const auto &c : cases) {
    std::vector<uint8_t> r = m2kit::ZalnDownloadRecord(TDownloadAppRecord(1, c.items));
    w_.tournaments[0] = r.data();
    w_.detailCounts[7] = 5;
    qz::TDownloadUtil_CountDetails(&w_, FALSE, 0);
    EXPECT_EQ(w_.detailCounts[1], (s32)c.items) << c.items;
    EXPECT_EQ(w_.detailCounts[4], c.pages) << c.items;
    EXPECT_EQ(w_.detailCounts[7], 0) << "the page starts at 0";
    w_.tournaments[0] = nullptr;
  }
}

TEST_F(TDownloadToolkit, PendingPressesFinishLowestFirstAndOnlyTheCloseButtonSetsTheCloseFlag) {
  qz::TDownloadUtil_PressButton(&w_, 3, 0);
  qz::TDownloadUtil_PressButton(&w_, 2, 0);
  qz::TDownloadUtil_PressButton(&w_, 4, -1);  // shown normal: no press pending
  qz::TDownloadUtil_PressButton(&w_, 9, 0);   // no such button
  EXPECT_EQ(w_.widgetFlags, 0xCu);
  EXPECT_TRUE(qz::TDownloadUtil_IsButtonDone(&w_, TRUE));  // button 2 kept: no close
  EXPECT_EQ(w_.widgetFlags, 0x8u);
  EXPECT_TRUE(qz::TDownloadUtil_IsButtonDone(&w_, FALSE));
  EXPECT_EQ(w_.widgetFlags, 0u) << "button 3 is not the close button";
  EXPECT_FALSE(qz::TDownloadUtil_IsButtonDone(&w_, FALSE));
  qz::TDownloadUtil_PressButton(&w_, 2, 0);
  EXPECT_TRUE(qz::TDownloadUtil_IsButtonDone(&w_, FALSE));
  EXPECT_EQ(w_.widgetFlags, (u32)qz::TDOWNLOAD_WIDGET_CLOSE);
  // Arrows wait while one of their pair has a press pending.
  qz::TDownloadUtil_PressButton(&w_, 0, 0);
  qz::TDownloadUtil_UpdateArrows(&w_, 0, 0, 3, 0);
  EXPECT_EQ(w_.widgetFlags & 0x3u, 0x1u);
}

TEST_F(TDownloadToolkit, APositionPastTheTableReadsZero) {
  s16 positions[qz::TDOWNLOAD_POSITIONS];
  for (int i = 0; i < (int)qz::TDOWNLOAD_POSITIONS; i++) positions[i] = (s16)(i + 1);
  w_.positions = positions;
  EXPECT_EQ(qz::TDownloadUtil_GetPosition(&w_, 59), 60);
  EXPECT_EQ(qz::TDownloadUtil_GetPosition(&w_, 60), 0);
  EXPECT_EQ(qz::TDownloadUtil_GetPosition(&w_, 0xFFFFFFFFu), 0);
}

// ---------------------------------------------------------------- the application as a process

class TDownloadApp : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    UseBagScreens();
    for (const char *a : {"a/2/6/6", "a/0/0/2", "a/0/0/4", "a/0/0/3", "a/1/9/5"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    hid_ = m2test::QuietInput();
    qz::GCTX_HIDSetUsingTouch(FALSE);
    procs_ = qz::QJL_ProcMgrCreate(qz::GAMESYS_HEAP);
    free1_ = qz::QJL_HeapGetFreeSize(1);
  }
  void TearDown() override {
    qz::QJL_ProcMgrFree(procs_);
    m2test::gCardResult = 0;
    CreatureGameSystemTest::TearDown();
  }
  bool Frame(u32 keys = 0) {
    qz::QJL_HIDSetPressedKeys(hid_, keys, keys);
    qz::QJL_HIDSetTypedKeys(hid_, keys, keys);
    const bool running = qz::QJL_ProcMgrUpdate(procs_) != 0;
    qz::QJL_WipeMain();
    qz::QJL_VBlankUpdate();
    qz::QJL_HIDSetPressedKeys(hid_, 0, 0);
    qz::QJL_HIDSetTypedKeys(hid_, 0, 0);
    return running;
  }
  // The work of the running application.
  qz::TDownloadWork *Work() { return procs_->current ? (qz::TDownloadWork *)procs_->current->work : nullptr; }
  void Start(qz::ZalnDownloadParam *p) {
    qz::QJL_ProcMgrQueueProc(procs_, -1, &qz::T_DOWNLOAD_PROC_FUNCTIONS, p);
    Frame();
  }
  // Frames without keys until the state is reached (or the run ends).
  bool RunTo(u32 state, int frames = 600) {
    for (int n = 0; n < frames; n++) {
      qz::TDownloadWork *w = Work();
      if (w && w->state == state) return true;
      if (!Frame()) return false;
    }
    if (Work()) ADD_FAILURE() << "in state " << Work()->state << " of mode " << Work()->mode << ", not " << state;
    return false;
  }
  // A key pressed once in the given state, then frames up to the next.
  bool Key(u32 state, u32 key, u32 next) {
    if (!RunTo(state)) return false;
    for (int n = 0; n < 600; n++) {
      qz::TDownloadWork *w = Work();
      if (w && w->state == next) return true;
      if (!Frame(w && w->state == state && n % 10 == 0 ? key : 0u)) return false;
    }
    if (Work()) ADD_FAILURE() << "in state " << Work()->state << " of mode " << Work()->mode << ", not " << next;
    return false;
  }
  // A streamed message read to its end with A.
  bool Read(u32 state, u32 next) {
    for (int n = 0; n < 600; n++) {
      qz::TDownloadWork *w = Work();
      if (w && w->state == next) return true;
      if (!Frame(w && w->state == state && n % 8 == 7 ? (u32)qz::KEY_A : 0u)) return false;
    }
    return false;
  }
  bool StreamedIs(const std::u16string &text) {
    qz::QJL_StrBuf *want = qz::QJL_StrBufCreate(64, qz::GAMESYS_HEAP);
    std::vector<u16> chars(text.begin(), text.end());
    chars.push_back(0xFFFF);
    qz::QJL_StrBufLoadString(want, chars.data());
    const bool same = qz::QJL_StrBufCmp(Work()->streamed, want) != FALSE;
    qz::QJL_StrBufFree(want);
    return same;
  }
  // B pressed once in state 100, then frames until the mode is reached.
  bool BackTo(s32 mode) {
    if (!RunTo(100)) return false;
    Frame(qz::KEY_B);
    for (int n = 0; n < 300; n++) {
      if (Work()->mode == mode && Work()->state == 100) return true;
      Frame();
    }
    ADD_FAILURE() << "in state " << Work()->state << " of mode " << Work()->mode;
    return false;
  }
  // Runs to the end of the process with no keys.
  bool Ends(int frames = 600) {
    for (int n = 0; n < frames; n++)
      if (!Frame()) return true;
    return false;
  }
  qz::QJL_HID *hid_ = nullptr;
  qz::QJL_ProcMgr *procs_ = nullptr;
  u32 free1_ = 0;
};

TEST_F(TDownloadApp, AReceivedTournamentIsStoredInTheFreeSlotAndChosenBackInSelectMode) {
  // One valid record among twelve: eleven that fail their checks.
  std::vector<std::vector<uint8_t>> records;
  records.push_back(m2kit::ZalnDownloadRecord(TDownloadAppRecord(77, 12)));
  for (int i = 0; i < 11; i++) {
    m2kit::ZalnDownload bad = TDownloadAppRecord((uint16_t)(100 + i), 1);
    bad.crcOk = false;
    records.push_back(m2kit::ZalnDownloadRecord(bad));
  }
  const std::vector<uint8_t> file = m2kit::ZalnDownloadFile(records);
  u16 closed = 9, chosen = 9;
  qz::ZalnDownloadParam received{&sys_, file.data(), (u32)qz::TDOWNLOAD_MODE_RECEIVED, &closed, &chosen};
  Start(&received);
  ASSERT_NE(Work(), nullptr);
  EXPECT_EQ(Work()->receivedCount, 1);
  ASSERT_TRUE(Read(10, 100)) << "the opening message";
  ASSERT_TRUE(Key(100, qz::KEY_A, 210)) << "the row chosen: store, details, cancel";
  ASSERT_TRUE(Key(210, qz::KEY_A, 500)) << "store into the free slot at once";
  EXPECT_EQ(Work()->mode, qz::TDOWNLOAD_MODE_SAVED);
  ASSERT_TRUE(RunTo(510)) << "the store ends";
  EXPECT_EQ(Work()->savedCursor, 0);
  EXPECT_EQ(Work()->slotFlags & 0x70u, 0x10u);
  ASSERT_TRUE(Read(510, 100)) << "message 12";
  EXPECT_TRUE(Work()->flags & 0x20000u);
  // B goes back to the list without a question; the row is now stored.
  ASSERT_TRUE(BackTo(qz::TDOWNLOAD_MODE_RECEIVED));
  EXPECT_TRUE(qz::TDownloadSave_IsSaved(Work(), 0));
  ASSERT_TRUE(RunTo(100));
  ASSERT_TRUE(Key(100, qz::KEY_B, 115));
  ASSERT_TRUE(Key(115, qz::KEY_A, qz::TDOWNLOAD_STATE_END)) << "yes: leave";
  ASSERT_TRUE(Ends());
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(chosen, 0);

  // Select mode reads slot 0 back and chooses it.
  qz::ZalnDownloadParam select{&sys_, nullptr, (u32)qz::TDOWNLOAD_MODE_SELECT, &closed, &chosen};
  Start(&select);
  ASSERT_NE(Work(), nullptr);
  EXPECT_EQ(Work()->highestSlot, 0);
  ASSERT_NE(Work()->tournaments[0], nullptr);
  EXPECT_EQ(std::memcmp(Work()->tournaments[0], records[0].data(), qz::TOURNAMENT_RECORD_SIZE), 0);
  ASSERT_TRUE(Read(10, 100));
  ASSERT_TRUE(Key(100, qz::KEY_A, 210)) << "choose, details, cancel";
  ASSERT_TRUE(Key(210, qz::KEY_A, qz::TDOWNLOAD_STATE_END));
  ASSERT_TRUE(Ends());
  EXPECT_EQ(chosen, 1) << "slot 0 chosen";
  EXPECT_EQ(qz::QJL_HeapGetFreeSize(1), free1_) << "the heap went back whole";
}

TEST_F(TDownloadApp, AFailedStoreShowsItsOwnMessageAndClaimsNoSlot) {
  const std::vector<uint8_t> file =
      m2kit::ZalnDownloadFile({m2kit::ZalnDownloadRecord(TDownloadAppRecord(5, 3))});
  qz::ZalnDownloadParam received{&sys_, file.data(), (u32)qz::TDOWNLOAD_MODE_RECEIVED, nullptr, nullptr};
  Start(&received);
  ASSERT_TRUE(Read(10, 100));
  ASSERT_TRUE(Key(100, qz::KEY_A, 210));
  // A backup system without the game's error screens, so the failure returns.
  qz::svsys = nullptr;
  qz::mainBackupSystemInit(7, nullptr, nullptr);
  m2test::gCardResult = 6;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(Key(210, qz::KEY_A, 510));
  testing::internal::GetCapturedStderr();
  m2test::gCardResult = 0;
  EXPECT_EQ(Work()->saveFailed, 1u);
  EXPECT_EQ(Work()->slotFlags & 0x70u, 0u);
  EXPECT_EQ(Work()->highestSlot, -1);
  ASSERT_NE(Work()->streamed, nullptr);
  EXPECT_TRUE(StreamedIs(u"Not stored.")) << "not the stored message";
  ASSERT_TRUE(Read(510, 100));
  EXPECT_FALSE(Work()->flags & 0x20000u) << "nothing was stored this visit";
  // B asks before it goes back, as with nothing stored; no goes on.
  ASSERT_TRUE(Key(100, qz::KEY_B, 115));
  ASSERT_TRUE(RunTo(115));
  Frame(qz::KEY_A);
  for (int n = 0; n < 300 && Work()->mode != qz::TDOWNLOAD_MODE_RECEIVED; n++) Frame();
  EXPECT_EQ(Work()->mode, qz::TDOWNLOAD_MODE_RECEIVED);
  EXPECT_FALSE(qz::TDownloadSave_IsSaved(Work(), 0));
}

} // namespace
} // namespace t_download_test
