// The recorder's record view run as screen 2 of the recorder's screen
// stack: the information page of a recording, the own record played at
// once, a saved video that is not secure asked first and saved, marked
// secure after a replay to its end, and a video by number fetched offline.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/host_services.h"
#include "xnc/xnc_offline.h"

#include "hid_frames.h"
#include "m2_test.h"
#include "m2/battle_rec.h"
#include "m2/br_proc_sys.h"
#include "m2/br_record.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/ovl.h"
#include "m2/qdz_rap.h"
#include "m2/save_control.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/wifibattlematch_util.h"

namespace br_record_test {

using m2test::M2Test;
using namespace QZ_NS;

// Plain malloc blocks, whatever the other two arguments say; they pair with free below, which
// needs no size.
void *BrRecordTestAlloc(s32, u32 size, s32) { return std::malloc(size); }
void BrRecordTestFree(s32, void *block, u32) { std::free(block); }

// What the core's Before hands the view, and what its After saw.
BrRecordParam gBrRecordTestParam;
// Copied out of the work by After, so a test can still read the result and the secure mark once
// the screen has ended.
BrRecordParam gBrRecordTestSeen;
u32 gBrRecordTestAfters;

// Copies the whole parameter block when the stack starts the screen, so later changes to
// gBrRecordTestParam don't reach a running view.
void BrRecordTestBefore(void *work, void *, void *, u32) { *(BrRecordParam *)work = gBrRecordTestParam; }
void BrRecordTestAfter(void *work, void *) {
  gBrRecordTestSeen = *(BrRecordParam *)work;
  ++gBrRecordTestAfters;
}

// Runs the real view on a real screen stack, with the test standing in for the recorder's core:
// Open fills the parameters and builds the stack, Frame advances it, View looks into the running
// work, and gBrRecordTestSeen holds what came back. Open must come before Frame, RunTo or View,
// since they use sys_ without a check.
class BrRecordView : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    for (const char *a : {"a/1/3/4", "a/0/2/3", "a/0/0/5", "a/1/9/5", "a/0/0/7", "a/1/3/7"}) UseKitArchive(a);
    QJL_TextRndInit(0);
    QJL_OvlManagerInit(0, 20, 4, 4);
    mainBackupSystemInit(0, nullptr, nullptr);
    SaveControl_Create(0);
    gd_ = GameData_Create(0);
    XNC_InitForProduction(nullptr, 0, BrRecordTestAlloc, BrRecordTestFree);
    hid_ = m2test::QuietInput();
    graphic_ = WifiBattleMatchGraphic_Create(1, 0);
    res_ = BrRes_Init(0, 1, 0);
    fade_ = BrFade_Init(0);
    BattleRec_Init(0);
    // Only row 2 gets a process; the other ten have null functions, so a stack in these tests may
    // start or resume only at screen 2.
    for (u32 i = 0; i < 11; i++) rows_[i] = {nullptr, 4, 0xFFFFFFFFu, nullptr, nullptr};
    rows_[2] = {&BR_RECORD_PROC_FUNCTIONS, sizeof(BrRecordParam), 0xFFFFFFFFu, BrRecordTestBefore, BrRecordTestAfter};
    gBrRecordTestParam = {};
    gBrRecordTestSeen = {};
    gBrRecordTestAfters = 0;
  }
  // The stack goes first, because the view's parameters point at the net, fade, resources and
  // graphics freed after it. A test that ends the stack itself must set sys_ back to null, or it
  // would be exited twice.
  void TearDown() override {
    if (sys_) BrProcSys_Exit(sys_);
    if (net_) BrNet_Exit(net_);
    BrFade_Exit(fade_);
    BrRes_Exit(res_);
    WifiBattleMatchGraphic_Free(graphic_);
    freeVSPlayerBlkClearPtr();
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  // The current recording: creatures at the given slots, mode index, value
  // and number.
  static void Recording(std::initializer_list<u32> slots, u32 modeIndex, u16 value, u64 id) {
    // Writes straight into the current header. A species of 0 marks an empty slot, so slot s gets
    // s + 1 and slot 0 still counts as filled. The stored mode is 3 * index + 1: index 0 gives 1,
    // index 22 gives 67.
    BattleRecHeader *h = BattleRec_GetHeader();
    std::memset(h->species, 0, sizeof h->species);
    for (u32 s : slots) h->species[s] = (u16)(s + 1);
    h->mode = (u16)(3 * modeIndex + 1);
    h->value = value;
    h->id = id;
  }
  // Saves the current recording as it stands, without initialising it first, so what Recording put
  // in the header reaches the slot. Returns 2 or 3 when the save finishes; the tests take 2 as
  // success.
  u32 SaveSlot(u32 slot) {
    u16 state = 0, substate = 0;
    u32 r = 0;
    for (int i = 0; i < 2000 && r != 2 && r != 3; i++)
      r = BattleRec_FinishAndSaveSlot(gd_, 0, 0, 7, slot, &state, &substate);
    return r;
  }
  // As the core's Before does for a saved video.
  void LoadSlot(u32 slot) {
    u32 result = 0;
    BattleRec_LoadToCurrent(GameData_GetSaveControl(gd_), 0, &result, slot);
    ASSERT_EQ(result, 1u);
  }
  // Fills the parameters, then builds the stack with screen 2 at its bottom. procSys can only be
  // filled in once BrProcSys_Init has returned, which is still in time because Before copies the
  // block at the first frame. replayFinished is passed as a pointer to a member, so it stays valid
  // after Open returns.
  void Open(u32 mode, u32 returned = 0, u32 replayFinished = 0) {
    replayFinished_ = replayFinished;
    BrRecordParam &p = gBrRecordTestParam;
    p.mode = mode;
    p.fade = fade_;
    p.res = res_;
    p.cellUnit = WifiBattleMatchGraphic_GetClActUnit(graphic_);
    p.net = net_;
    p.gameData = gd_;
    p.playVideoNumber = &playNumber_;
    p.returned = returned;
    p.replayFinished = &replayFinished_;
    sys_ = BrProcSys_Init(2, rows_, 11, nullptr, &recovery_, 0);
    p.procSys = sys_;
  }
  // Null between screens and after the end. The init function is compared before the cast, so the
  // work is only read as a BrRecordWork when it is one.
  BrRecordWork *View() {
    QJL_Proc *proc = sys_->procMgr->current;
    return proc && proc->funcs.init == BR_RECORD_PROC_FUNCTIONS.init ? (BrRecordWork *)proc->work : nullptr;
  }
  // The touch is set before the input update, so the view sees it in this same frame; x = -1 means
  // no touch. The net runs only in tests that made one.
  void Frame(int x = -1, int y = 0) {
    m2test::TouchAt(x, y);
    QJL_HIDUpdate(hid_);
    BrFade_Main(fade_);  // as the recorder's core runs them
    BrProcSys_Main(sys_);
    if (net_) BrNet_Main(net_);
    PORT_Sleep(0);
  }
  // Frames until the view waits in the step (or the stack ends).
  bool RunTo(BrSeqFunc step, u32 limit = 400) {
    // The step is tested before a frame is run, so a view already in that step returns at once.
    // After a touch, it is the two frames inside Touch that must have taken the view out of the
    // old step.
    for (u32 i = 0; i < limit; i++) {
      BrRecordWork *w = View();
      if (w && w->seq->step == step) return true;
      if (BrProcSys_IsEnd(sys_)) return false;
      Frame();
    }
    return false;
  }
  bool RunToEnd(u32 limit = 400) {
    for (u32 i = 0; i < limit && !BrProcSys_IsEnd(sys_); i++) Frame();
    return BrProcSys_IsEnd(sys_);
  }
  // One frame pressed and one released, so that two touches in a row count as separate presses.
  void Touch(int x, int y) {
    Frame(x, y);
    Frame();
  }
  // Turns the window's 16-bit text into plain characters for comparing. Codes 0xA2 to 0xAB become
  // '0' to '9', so 0xA5 gives '3'; other codes are cut to their low byte.
  static std::string TextOf(const BrMsgWin *w) {
    std::string s;
    const u16 *c = QJL_StrBufGetStringPtr(w->str);
    for (u32 i = 0; i < QJL_StrBufGetCharCount(w->str); i++)
      s += c[i] >= 0xA2 && c[i] <= 0xAB ? (char)('0' + c[i] - 0xA2) : (char)c[i];  // full-width digits
    return s;
  }
  GameData *gd_ = nullptr;
  QJL_HID *hid_ = nullptr;
  WifiBattleMatchGraphic *graphic_ = nullptr;
  BrRes *res_ = nullptr;
  BrFade *fade_ = nullptr;
  BrNet *net_ = nullptr;
  BrProcData rows_[11];
  BrProcSys *sys_ = nullptr;
  BrProcRecovery recovery_{};
  u64 playNumber_ = 0;
  u32 replayFinished_ = 0;
};

TEST_F(BrRecordView, TheInformationPageGroupsTheIconsAndSplitsTheNumber) {
  struct Case {
    std::initializer_list<u32> slots;
    u32 mode;
    u16 value;
    u64 id;
    const char *number, *counter;
    s32 places[12];
  };
  // The number is padded to twelve digits and split 2-5-5: 4321 becomes 000000004321 and shows as
  // 00-00000-04321. The counter is empty for mode 0 although its value is 5, and 12000 is cut to
  // 9999. In places, -1 means no icon.
  const Case cases[] = {
      // The first team's creatures in slots 0 and 4 take places 0 and 1.
      {{0, 4, 7}, 0, 5, 123456789012ull, "No 12-34567-89012", "", {0, 4, -1, -1, -1, -1, 7, -1, -1, -1, -1, -1}},
      // Small teams in four groups of three; mode 22 counts too.
      {{2, 3, 5, 11}, 22, 7, 4321, "No 00-00000-04321", "Count 7", {2, -1, -1, 3, 5, -1, -1, -1, -1, 11, -1, -1}},
      {{0}, 21, 12000, 100000, "No 00-00001-00000", "Count 9999", {0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
  };
  for (const Case &c : cases) {
    Recording(c.slots, c.mode, c.value, c.id);
    Open(BR_RECORD_MODE_OWN);
    ASSERT_TRUE(RunTo(BrRecord_SeqMain));
    BrRecordWork *w = View();
    EXPECT_EQ(TextOf(w->infoWin[2]), c.number);
    EXPECT_EQ(TextOf(w->infoWin[3]), c.counter);
    s32 places[12];
    BrRecord_IconPlaces(w->header, places);
    // The computed places and the icons really created must agree, so a place of -1 must also have
    // no icon.
    for (u32 i = 0; i < 12; i++) {
      EXPECT_EQ(places[i], c.places[i]) << c.id << " place " << i;
      EXPECT_EQ(w->icon[i] != nullptr, c.places[i] >= 0) << c.id << " place " << i;
    }
    EXPECT_EQ(BrRecord_IsSmallTeamMode(w->header), c.mode == 22);
    Touch(120, 168);  // back
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(gBrRecordTestSeen.result, 0u);
    BrProcSys_Exit(sys_);
    // The next case opens a new stack, and TearDown must not exit this one again.
    sys_ = nullptr;
  }
}

TEST_F(BrRecordView, TheOwnRecordPlaysAtOnceAndThePageTitleFlipsThePages) {
  Recording({0}, 0, 0, 1);
  BattleRec_GetHeader()->byte42 = 0;  // its secure byte does not matter
  Open(BR_RECORD_MODE_OWN);
  ASSERT_TRUE(RunTo(BrRecord_SeqMain));
  Touch(100, 30);
  ASSERT_TRUE(RunTo(BrRecord_SeqMain));
  // Each flip frees the windows or profile of the page it leaves, so the null checks here and
  // after the flip back show that the two pages don't pile up.
  EXPECT_EQ(View()->page, 1u);
  EXPECT_NE(View()->profile, nullptr);
  EXPECT_EQ(View()->infoWin[0], nullptr);
  EXPECT_EQ(TextOf(View()->msgWin[0]), "R114");
  Touch(100, 30);
  ASSERT_TRUE(RunTo(BrRecord_SeqMain));
  EXPECT_EQ(View()->page, 0u);
  EXPECT_EQ(View()->profile, nullptr);
  Touch(128, 88);
  ASSERT_TRUE(RunToEnd());
  // Result 1 means play, while the back button leaves 0. Playing interrupts the stack instead of
  // popping it, which is why the recovery block holds one id, that of this view.
  EXPECT_EQ(gBrRecordTestSeen.result, 1u);
  EXPECT_EQ(recovery_.count, 1u) << "the stack is kept for the return";
  EXPECT_EQ(recovery_.id[0], 2u);
}

TEST_F(BrRecordView, ASavedVideoThatIsNotSecureAsksSavesThenPlays) {
  Recording({0, 1}, 0, 0, 77);
  ASSERT_EQ(SaveSlot(1), 2u);
  LoadSlot(1);
  // Header value 5 is the secure mark; it must be 0 here or the view would play without asking.
  ASSERT_EQ(BattleRec_GetHeaderValue(BattleRec_GetHeader(), 5, 0), 0u);
  Open(1);
  ASSERT_TRUE(RunTo(BrRecord_SeqMain));
  EXPECT_EQ(View()->secure, 0u);
  Touch(128, 88);
  ASSERT_TRUE(RunTo(BrRecord_SeqConfirmPlay));
  // RunTo only knows the step. The question is built over several counters of that step, and
  // touches are answered only from counter 6 on.
  for (int i = 0; i < 400 && View()->seq->counter != 6; i++) Frame();
  ASSERT_EQ(View()->seq->counter, 6u);
  Touch(128, 88);  // outside both answers: nothing
  EXPECT_EQ(View()->seq->counter, 6u);
  Touch(180, 56);  // no
  // Refusing must take the question down and bring the information page back, ready for the same
  // touch to ask again.
  ASSERT_TRUE(RunTo(BrRecord_SeqMain));
  EXPECT_EQ(View()->confirmCreated, 0u);
  EXPECT_NE(View()->infoWin[0], nullptr);
  Touch(128, 88);
  ASSERT_TRUE(RunTo(BrRecord_SeqConfirmPlay));
  for (int i = 0; i < 400 && View()->seq->counter != 6; i++) Frame();
  Touch(60, 56);  // yes
  // Yes saves the video before it plays, so this run gets ten times the usual frames.
  ASSERT_TRUE(RunToEnd(4000));
  EXPECT_EQ(gBrRecordTestSeen.result, 1u);
  EXPECT_EQ(recovery_.count, 1u);
}

TEST_F(BrRecordView, AfterAReplayToItsEndASavedVideoIsMarkedSecureAndPlaysWithoutAQuestion) {
  Recording({0}, 0, 0, 91);
  ASSERT_EQ(SaveSlot(2), 2u);
  LoadSlot(2);
  // Returned from a replay that ran to its end: with both flags set the view starts in the secure
  // save instead of the information page.
  Open(2, 1, 1);
  // The stack starts the screen only while frames run, so View is null right after Open.
  for (int i = 0; i < 5 && !View(); i++) Frame();
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(View()->seq->step, BrRecord_SeqSecureSave);
  ASSERT_TRUE(RunTo(BrRecord_SeqMain, 4000));
  EXPECT_EQ(View()->secure, 1u);
  // The slot holds the mark.
  LoadSlot(2);
  EXPECT_EQ(BattleRec_GetHeaderValue(BattleRec_GetHeader(), 5, 0), 1u);
  Touch(128, 88);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(gBrRecordTestSeen.result, 1u);
  EXPECT_EQ(gBrRecordTestSeen.secure, 1u);
}

TEST_F(BrRecordView, AVideoByNumberOfflineShowsTheNoConnectionMessageAndATouchGoesBack) {
  // Made before Open, which copies the pointer into the parameters.
  net_ = BrNet_Init(gd_, 0, 0);
  Open(BR_RECORD_MODE_NUMBER);
  gBrRecordTestParam.videoNumber = 555;
  // The parameter was copied at the first frame; set it before that.
  ASSERT_TRUE(RunTo(BrRecord_SeqDownloadOutline));
  BrRecordWork *w = View();
  u32 frames = 0;
  // Counter 11 is where the error message waits for a touch; the generous limit covers the
  // connection attempt failing on its own.
  for (; frames < 30000 && w->seq->counter != 11; frames++) Frame();
  ASSERT_EQ(w->seq->counter, 11u);
  EXPECT_GT(frames, 96u) << "never shorter than the download wait";
  EXPECT_EQ(TextOf(w->text), "R" + std::to_string(283 + VOSK_NET_ERR_TOKEN));
  Touch(100, 100);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(gBrRecordTestSeen.result, 0u);
  // Going back pops the view, so unlike playing it leaves nothing in the recovery block.
  EXPECT_EQ(recovery_.count, 0u);
}

}  // namespace br_record_test
