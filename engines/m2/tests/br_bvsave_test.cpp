// The recorder's video save run as screen 10 of the recorder's screen stack
// over the offline online service: a failed download leaves with its
// message; a fetched video (placed where the download puts it) goes into an
// empty slot without a question, into an occupied one after Yes, back to the
// slot choice after No, nowhere after cancel, and a failed write keeps the
// saved flag clear and reports nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/host_services.h"
#include "xnc/xnc_offline.h"

#include "hid_frames.h"
#include "m2_test.h"
#include "m2/battle_rec.h"
#include "m2/br_bvsave.h"
#include "m2/br_proc_sys.h"
#include "m2/br_record.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/ovl.h"
#include "m2/qdz_profile.h"
#include "m2/qdz_rap.h"
#include "m2/save_control.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/wifibattlematch_util.h"

namespace br_bvsave_test {

using m2test::M2Test;
using namespace QZ_NS;

// Memory for the online library comes straight from the C heap. Only the size is used, so the
// block has to go back through BrBvSaveTestFree.
void *BrBvSaveTestAlloc(s32, u32 size, s32) { return std::malloc(size); }
void BrBvSaveTestFree(s32, void *block, u32) { std::free(block); }
int gBrBvSaveTestCardErrors;
void BrBvSaveTestOnCardError(int) { ++gBrBvSaveTestCardErrors; }

BrBvSaveParam gBrBvSaveTestParam;
BrBvSaveParam gBrBvSaveTestSeen;

// Copies the prepared parameters into the screen's own parameter block when the stack starts it.
// BrBvSaveTestAfter copies them back out at the end, so the tests can still read saved and
// savedSlot once the screen is gone.
void BrBvSaveTestBefore(void *work, void *, void *, u32) { *(BrBvSaveParam *)work = gBrBvSaveTestParam; }
void BrBvSaveTestAfter(void *work, void *) { gBrBvSaveTestSeen = *(BrBvSaveParam *)work; }

class BrBvSaveScreen : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    for (const char *a : {"a/1/3/4", "a/0/2/3", "a/0/0/5", "a/1/9/5", "a/0/0/7", "a/1/3/7"}) UseKitArchive(a);
    QJL_TextRndInit(0);
    QJL_OvlManagerInit(0, 20, 4, 4);
    mainBackupSystemInit(0, nullptr, nullptr);
    // A failed write is this screen's to show, not the machine's error screen.
    svsys->writeError = BrBvSaveTestOnCardError;
    gBrBvSaveTestCardErrors = 0;
    SaveControl_Create(0);
    gd_ = GameData_Create(0);
    XNC_InitForProduction(nullptr, 0, BrBvSaveTestAlloc, BrBvSaveTestFree);
    hid_ = m2test::QuietInput();
    graphic_ = WifiBattleMatchGraphic_Create(1, 0);
    res_ = BrRes_Init(0, 0, 0);
    fade_ = BrFade_Init(0);
    net_ = BrNet_Init(gd_, 0, 0);
    BattleRec_Init(0);
    // Rows 0 to 9 are blank fillers without functions. They only put the video save at index 10,
    // the id that Open starts with.
    for (u32 i = 0; i < 11; i++) rows_[i] = {nullptr, 4, 0xFFFFFFFFu, nullptr, nullptr};
    rows_[10] = {&BR_BVSAVE_PROC_FUNCTIONS, sizeof(BrBvSaveParam), 0xFFFFFFFFu, BrBvSaveTestBefore,
                 BrBvSaveTestAfter};
    gBrBvSaveTestParam = {};
    gBrBvSaveTestSeen = {};
    info_ = {};
  }
  void TearDown() override {
    // The screen stack goes first, because the running screen still points at the net, fade,
    // resource and graphic objects freed below. It is null when a test ended before Open.
    if (sys_) BrProcSys_Exit(sys_);
    BrNet_Exit(net_);
    for (QJL_StrBuf *n : info_.name)
      if (n) QJL_StrBufFree(n);
    BrFade_Exit(fade_);
    BrRes_Exit(res_);
    WifiBattleMatchGraphic_Free(graphic_);
    freeVSPlayerBlkClearPtr();
    GameData_Free(gd_);
    SaveControl_Free();
    // Put back here as well, since an assertion can end the failed-write test before it restores
    // the value itself.
    m2test::gCardResult = 0;
    M2Test::TearDown();
  }
  // Slot `slot` holds a recording, as the record summary then says.
  void Store(u32 slot) {
    // The save is a state machine that keeps its place in state and substate between calls, so
    // both live outside the loop. It is stepped until it answers 2 or 3, and only 2 is accepted as
    // written.
    u16 state = 0, substate = 0;
    u32 r = 0;
    for (int i = 0; i < 2000 && r != 2 && r != 3; i++)
      r = BattleRec_FinishAndSaveSlot(gd_, 0, 0, 7, slot, &state, &substate);
    ASSERT_EQ(r, 2u);
    info_.present[slot] = 1;
    info_.name[slot] = QJL_StrBufCreate(8, 0);
    // Slot 2 gets 1002, for example, so a stored number never equals one of the fetched numbers
    // 555 to 558.
    info_.videoNumber[slot] = 1000 + slot;
  }
  // The fetched video: a valid recording in the current buffer, numbered.
  void Fetched(u64 number) {
    u32 result = 0;
    // Slot 3 serves as scratch space: a recording is written there, loaded into the current buffer
    // and given its number. Clearing present makes the summary call the slot empty again, although
    // the save still holds the recording.
    Store(3);
    BattleRec_LoadToCurrent(GameData_GetSaveControl(gd_), 0, &result, 3);
    ASSERT_EQ(result, 1u);
    info_.present[3] = 0;
    BattleRec_GetHeader()->id = number;
  }
  void Open(s32 secure = 0) {
    BrBvSaveParam &p = gBrBvSaveTestParam;
    p.fade = fade_;
    p.res = res_;
    p.clunit = WifiBattleMatchGraphic_GetClActUnit(graphic_);
    p.net = net_;
    p.gameData = gd_;
    p.recInfo = &info_;
    p.videoNumber = 4242;
    p.secure = secure;
    sys_ = BrProcSys_Init(10, rows_, 11, nullptr, &recovery_, 0);
    // The stack exists only once Init has returned, so its pointer is filled in last.
    // BrBvSaveTestBefore must copy the parameters after this point for the screen to receive it.
    p.procSys = sys_;
  }
  // The work of the current process, but only while that process is the video save, recognised by
  // its init function; otherwise null. The pointer must not be used after the screen has ended.
  BrBvSaveWork *Screen() {
    QJL_Proc *proc = sys_->procMgr->current;
    return proc && proc->funcs.init == BR_BVSAVE_PROC_FUNCTIONS.init ? (BrBvSaveWork *)proc->work : nullptr;
  }
  // One frame of the machine. The touch is set before the input update so that this same frame
  // sees it; an x of -1 means no touch.
  void Frame(int x = -1, int y = 0) {
    m2test::TouchAt(x, y);
    QJL_HIDUpdate(hid_);
    BrFade_Main(fade_);
    BrProcSys_Main(sys_);
    BrNet_Main(net_);
    PORT_Sleep(0);
  }
  // Frames until the screen is in the step at the given counter.
  bool RunTo(BrSeqFunc step, u32 counter, u32 limit = 30000) {
    for (u32 i = 0; i < limit; i++) {
      BrBvSaveWork *w = Screen();
      // Checked before a frame is run, so a step that is already reached costs no frame and is not
      // run past.
      if (w && w->seq->step == step && w->seq->counter == counter) return true;
      if (BrProcSys_IsEnd(sys_)) return false;
      Frame();
      if (i > 400) PORT_Sleep(1);  // the client's thread, offline
    }
    return false;
  }
  bool RunToEnd(u32 limit = 2000) {
    for (u32 i = 0; i < limit && !BrProcSys_IsEnd(sys_); i++) Frame();
    return BrProcSys_IsEnd(sys_);
  }
  // One frame down and one frame released, so the next Touch counts as a new press.
  void Touch(int x, int y) {
    Frame(x, y);
    Frame();
  }
  // Past the offline download to the point where a video was taken: the
  // service's answer is what the test places.
  void DownloadGives(u64 number) {
    ASSERT_TRUE(RunTo(BrBvSave_SeqDownload, 5));
    QdzRap_ClearResult(&net_->rap);
    Fetched(number);
    // Left alone, the offline download goes on to counter 9 with an error message. Moving the
    // counter by hand takes the path of a successful download instead, which leads to the slot
    // choice.
    Screen()->seq->counter = 6;
  }
  static std::string TextOf(const BrMsgWin *w) {
    if (!w) return "<none>";
    std::string s;
    const u16 *c = QJL_StrBufGetStringPtr(w->str);
    for (u32 i = 0; i < QJL_StrBufGetCharCount(w->str); i++) s += (char)c[i];
    return s;
  }
  u32 SlotStatus(u32 slot) {
    u32 status = 9;
    BattleRec_IsSlotValid(GameData_GetSaveControl(gd_), 0, &status, slot);
    return status;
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
  // Filled by hand in Store and Fetched, so it can differ from what the save really holds.
  BrRecordInfo info_{};
};

TEST(BrBvSaveStored, OnlyTheSavedSlotsAreComparedWithTheVideosNumber) {
  BrRecordInfo info{};
  info.videoNumber[0] = 5;
  info.videoNumber[2] = 7;
  info.videoNumber[3] = 0xFFFFFFFFFFull;
  // The whole 64-bit number has to match: 0xFFFFFFFF equals the low half of slot 3's number and
  // still finds nothing. An answer of 0 also stands for not found, as 8 shows, so the 5 at index 0
  // cannot be told from a miss.
  const struct {
    u64 number;
    u32 slot;
  } cases[] = {{5, 0}, {7, 2}, {0xFFFFFFFFFFull, 3}, {0xFFFFFFFFull, 0}, {8, 0}};
  for (const auto &c : cases) EXPECT_EQ(BrBvSave_FindStored(&info, c.number), c.slot) << c.number;
  EXPECT_EQ(BrBvSave_FindStored(nullptr, 5), 0u);
}

TEST_F(BrBvSaveScreen, AnOfflineDownloadShowsItsMessageAndLeavesWithoutSaving) {
  Open();
  ASSERT_TRUE(RunTo(BrBvSave_SeqDownload, 9));
  BrBvSaveWork *w = Screen();
  EXPECT_GT(w->counter, 96u) << "the busy indicator never stops early";
  // The message number is 283 plus the error code, and the text reads as R followed by that
  // number.
  EXPECT_EQ(TextOf(w->text), "R" + std::to_string(283 + VOSK_NET_ERR_TOKEN));
  EXPECT_EQ(net_->param[0], 4242u) << "the video asked for";
  Touch(100, 100);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(gBrBvSaveTestSeen.saved, 0);
  EXPECT_EQ(SlotStatus(1), (u32)BATTLE_REC_LOAD_NONE);
}

TEST_F(BrBvSaveScreen, AnEmptySlotIsWrittenWithoutAQuestionAndTheServiceIsTold) {
  Store(1);
  Open(0x101);  // the secure flag's low byte counts
  DownloadGives(555);
  ASSERT_TRUE(RunTo(BrBvSave_SeqSelect, 3));
  BrBvSaveWork *w = Screen();
  EXPECT_EQ(TextOf(w->text).rfind("From ", 0), 0u);
  // Three slots and cancel, 40 lines apart: touches at y 40, 80 and 120 choose slots 1 to 3, and
  // 160 cancels.
  for (u32 i = 0; i < 4; i++) ASSERT_NE(w->btn[i], nullptr) << i;
  Touch(100, 120);  // slot 3, empty
  ASSERT_TRUE(RunTo(BrBvSave_SeqSave, 4, 4000));
  // Read from the running screen's parameters, because gBrBvSaveTestSeen is filled only when the
  // screen ends. The flag is already set at counter 4, before the report to the service is checked
  // at counter 6.
  BrBvSaveParam *p = (BrBvSaveParam *)sys_->now.work;
  EXPECT_EQ(p->saved, 1);
  EXPECT_EQ(p->savedSlot, 3);
  ASSERT_TRUE(RunTo(BrBvSave_SeqSave, 6, 30000));
  EXPECT_EQ(net_->kind, (u32)BR_NET_FAVOURITE);
  EXPECT_EQ(net_->param[0], 555u) << "the saved video's number is reported";
  EXPECT_GT(w->counter, 96u);
  EXPECT_GT(w->counter2, 60u);
  EXPECT_EQ(TextOf(w->text), "R320");
  Touch(100, 100);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(gBrBvSaveTestSeen.saved, 1);
  EXPECT_EQ(gBrBvSaveTestSeen.savedSlot, 3);
  EXPECT_EQ(SlotStatus(3), (u32)BATTLE_REC_LOAD_OK);
  u32 result = 0;
  BattleRec_LoadToCurrent(GameData_GetSaveControl(gd_), 0, &result, 3);
  ASSERT_EQ(result, 1u);
  // The number proves the write. A valid status alone would not, since Fetched had already left a
  // recording in slot 3.
  EXPECT_EQ(BattleRec_GetHeaderValue(BattleRec_GetHeader(), 4, 0), 555u);
  EXPECT_EQ(BattleRec_GetHeaderValue(BattleRec_GetHeader(), 5, 0), 1u) << "stored secure";
}

TEST_F(BrBvSaveScreen, AnOccupiedSlotAsksNoReturnsToTheChoiceYesOverwrites) {
  Store(2);
  Open();
  DownloadGives(556);
  ASSERT_TRUE(RunTo(BrBvSave_SeqSelect, 3));
  Touch(100, 80);  // slot 2
  ASSERT_TRUE(RunTo(BrBvSave_SeqConfirm, 3));
  BrBvSaveWork *w = Screen();
  // chosen counts from 0 while savedSlot counts from 1, so slot 2 is 1 here and 2 at the end.
  EXPECT_EQ(w->chosen, 1);
  EXPECT_EQ(TextOf(w->text), "Replace ");
  ASSERT_NE(w->confirmWin[0], nullptr);
  Touch(128, 56);  // between the answers: nothing
  EXPECT_EQ(w->seq->counter, 3u);
  Touch(180, 56);  // no
  ASSERT_TRUE(RunTo(BrBvSave_SeqSelect, 3));
  EXPECT_EQ(w->confirmWin[0], nullptr);
  for (u32 i = 0; i < 4; i++) EXPECT_NE(w->btn[i], nullptr) << "the same choice again, button " << i;
  Touch(100, 80);
  ASSERT_TRUE(RunTo(BrBvSave_SeqConfirm, 3));
  Touch(60, 56);  // yes
  ASSERT_TRUE(RunTo(BrBvSave_SeqSave, 6, 30000));
  Touch(100, 100);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(gBrBvSaveTestSeen.saved, 1);
  EXPECT_EQ(gBrBvSaveTestSeen.savedSlot, 2);
  u32 result = 0;
  BattleRec_LoadToCurrent(GameData_GetSaveControl(gd_), 0, &result, 2);
  ASSERT_EQ(result, 1u);
  EXPECT_EQ(BattleRec_GetHeaderValue(BattleRec_GetHeader(), 4, 0), 556u);
  EXPECT_EQ(BattleRec_GetHeaderValue(BattleRec_GetHeader(), 5, 0), 0u);
}

TEST_F(BrBvSaveScreen, CancelLeavesWithoutWriting) {
  Open();
  DownloadGives(557);
  ASSERT_TRUE(RunTo(BrBvSave_SeqSelect, 3));
  Touch(100, 160);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(gBrBvSaveTestSeen.saved, 0);
  // Slot 3 is left out because Fetched itself wrote a recording there.
  for (u32 s = 1; s <= 2; s++) EXPECT_EQ(SlotStatus(s), (u32)BATTLE_REC_LOAD_NONE) << s;
}

TEST_F(BrBvSaveScreen, AFailedWriteShowsItsMessageKeepsTheFlagClearAndReportsNothing) {
  Open();
  DownloadGives(558);
  ASSERT_TRUE(RunTo(BrBvSave_SeqSelect, 3));
  // Set only now, because DownloadGives has to write slot 3 successfully first.
  m2test::gCardResult = 6;  // every write fails from here
  Touch(100, 40);
  ASSERT_TRUE(RunTo(BrBvSave_SeqSave, 6, 4000));
  BrBvSaveWork *w = Screen();
  EXPECT_EQ(TextOf(w->text), "R" + std::to_string(BR_BVSAVE_MSG_SAVE_FAILED));
  EXPECT_NE(net_->kind, (u32)BR_NET_FAVOURITE) << "nothing reported";
  EXPECT_EQ(BattleRec_GetHeaderValue(BattleRec_GetHeader(), 4, 0), 558u) << "the video stays in view";
  m2test::gCardResult = 0;
  EXPECT_GT(gBrBvSaveTestCardErrors, 0);
  Touch(100, 100);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(gBrBvSaveTestSeen.saved, 0);
  EXPECT_EQ(SlotStatus(1), (u32)BATTLE_REC_LOAD_NONE);
}

}  // namespace br_bvsave_test
