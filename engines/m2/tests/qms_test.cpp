// The sentence input: its word tables over the kit's and crafted lists, the
// typed initials and the search, and the input run to its end by keys and
// by touch.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <filesystem>
#include <vector>

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "m2_test.h"

#include "host/asset.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/proc.h"
#include "m2/qms_data.h"
#include "m2/qms_input.h"
#include "m2/qms_iparam.h"
#include "m2/qms_view.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/voskzuv.h"
#include "m2/wipe.h"

namespace qms_test {
// The word window's knob as a test places it: where a touch lies against
// it and the first row its place stands for; the view's own otherwise.
struct Knob {
  bool active;
  u32 dir, row;
  std::vector<u32> placedAt;  // the ys it was moved to
} gKnob;
}  // namespace qms_test

extern "C" u32 __real__ZN3kav28QMSIView_GetWordWinScrollDirEPNS_8QMSIViewEjj(QZ_NS::QMSIView *, u32, u32);
extern "C" u32 __wrap__ZN3kav28QMSIView_GetWordWinScrollDirEPNS_8QMSIViewEjj(QZ_NS::QMSIView *v, u32 x, u32 y) {
  if (!qms_test::gKnob.active) return __real__ZN3kav28QMSIView_GetWordWinScrollDirEPNS_8QMSIViewEjj(v, x, y);
  return qms_test::gKnob.dir;
}
extern "C" void __real__ZN3kav29QMSIView_SetWordWinScrollBarYEPNS_8QMSIViewEj(QZ_NS::QMSIView *, u32);
extern "C" void __wrap__ZN3kav29QMSIView_SetWordWinScrollBarYEPNS_8QMSIViewEj(QZ_NS::QMSIView *v, u32 y) {
  if (qms_test::gKnob.active) qms_test::gKnob.placedAt.push_back(y);
  __real__ZN3kav29QMSIView_SetWordWinScrollBarYEPNS_8QMSIViewEj(v, y);
}
extern "C" u32 __real__ZN3kav31QMSIView_GetWordWinScrollBarPosEPNS_8QMSIViewEj(QZ_NS::QMSIView *, u32);
extern "C" u32 __wrap__ZN3kav31QMSIView_GetWordWinScrollBarPosEPNS_8QMSIViewEj(QZ_NS::QMSIView *v, u32 scrollMax) {
  if (!qms_test::gKnob.active) return __real__ZN3kav31QMSIView_GetWordWinScrollBarPosEPNS_8QMSIViewEj(v, scrollMax);
  return qms_test::gKnob.row < scrollMax ? qms_test::gKnob.row : scrollMax;
}

namespace qms_test {

using namespace QZ_NS;

constexpr HeapID kHeap = 43;
constexpr int kFrames = 600;

class QmsTest : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    QJL_HeapCreateChild(1, kHeap, 0x18000);
    GCTX_HIDSetUsingTouch(FALSE);
    save_ = GameData_GetSaveControl(GSYS_GetGameData(&sys_));
  }
  void TearDown() override {
    if (search_) QMSISearch_Delete(search_);
    if (data_) QMSIData_Delete(data_);
    if (param_) QMSIParam_Free(param_);
    QJL_HeapDelete(kHeap);
    CreatureGameSystemTest::TearDown();
  }
  void Build(u32 mode = QMSI_MODE_WORD, BOOL numbers = FALSE) {
    param_ = QMSIParam_Create(mode, 0, nullptr, numbers, save_, kHeap);
    data_ = QMSIData_Create(kHeap, param_);
    search_ = QMSISearch_Create(nullptr, data_, kHeap);
  }
  static u16 *Table(const char *name, u32 *size = nullptr) {
    u32 bytes = 0;
    u16 *t = (u16 *)PORT_AssetTestFind("KXCO", name, &bytes);
    if (size) *size = bytes / 2;
    return t;
  }
  std::vector<u16> Group(u32 g) {
    std::vector<u16> v;
    for (u32 i = 0; i < QMSIData_GetCategoryWordCount(data_, g); i++) v.push_back(QMSIData_GetCategoryWordCode(data_, g, i));
    return v;
  }
  std::string Text(QJL_StrBuf *b) {
    std::string s;
    for (u32 i = 0; i < QJL_StrBufGetCharCount(b); i++) s += (char)b->chars[i];
    return s;
  }
  SaveControl *save_ = nullptr;
  QMSIParam *param_ = nullptr;
  QMSIData *data_ = nullptr;
  QMSISearch *search_ = nullptr;
};

TEST_F(QmsTest, TheKitsGroupsListTheirWordsAndADuplicateGroupListsItsLastMember) {
  Build(QMSI_MODE_WORD, TRUE);
  std::vector<u16> seen;
  for (u16 sp = 1; sp <= 100; sp++)
    if (VoskZuv_IsSeen((VoskZuvSave *)QMSIParam_GetVoskZuv(param_), sp)) seen.push_back(sp);
  EXPECT_EQ(Group(0), seen) << "only the species the index has seen";
  EXPECT_EQ(QMSIData_GetCategoryWordCount(data_, 1), 184u);
  EXPECT_EQ(Group(3)[1], 601);
  const std::vector<u16> six = Group(6);
  ASSERT_EQ(six.size(), 10u);
  EXPECT_EQ(six[0], 1102) << "the group's last member is listed";
  for (u16 w : {1100, 1101, 1102}) EXPECT_TRUE(QMSIData_IsWordEnabled(data_, w)) << w;
  const std::vector<u16> numbers = Group(11);
  ASSERT_EQ(numbers.size(), 10u);
  EXPECT_EQ(numbers.front(), 0x801);
  EXPECT_EQ(numbers.back(), 0x80A);
  EXPECT_EQ(QMSIData_GetCategoryWordCode(data_, 3, 48), QMS_NONE) << "past the group";
  EXPECT_EQ(QMSIData_GetCategoryWordCount(data_, 12), 0u);
}

// Crafted ROM lists never take the walk past a list's room, the groups' 1,804
// words or the enable bits.
TEST_F(QmsTest, CraftedListsStayInsideTheirRooms) {
  u32 room = 0;
  u16 *g1 = Table("qms_input_data_sCategoryWords02", &room);
  u32 *countup = (u32 *)PORT_AssetTestFind("KXCO", "qms_input_data_sCategoryCountup", nullptr);
  ASSERT_TRUE(g1 && countup);
  ASSERT_EQ(room, 184u);
  struct Case {
    const char *what;
    std::vector<u16> list;
    u32 count;
    std::vector<u16> listed;
  } cases[] = {
      {"a count past the room", std::vector<u16>(184, 5), 5000, std::vector<u16>(184, 5)},
      {"n running past the end", [] { std::vector<u16> v(182, 7); v.push_back(0xFFFE); v.push_back(900); return v; }(),
       200, std::vector<u16>(182, 7)},
      {"code 2000 skipped", {2000, 9, 1807, 1808}, 4, {9, 1807}},
  };
  for (const Case &c : cases) {
    std::memset(g1, 0, room * 2);
    std::memcpy(g1, c.list.data(), c.list.size() * 2);
    // The row's count: the third field of row 1 as the host lays it out.
    struct Row { void *f; u16 *l; u32 n; };
    ((Row *)countup)[1].n = c.count;
    Build();
    EXPECT_EQ(Group(1), c.listed) << c.what;
    EXPECT_LE(data_->groupFirst[11] + data_->groupCount[11], (s32)QMSI_GROUP_WORDS) << c.what;
    QMSISearch_Delete(search_);
    QMSIData_Delete(data_);
    QMSIParam_Free(param_);
    search_ = nullptr, data_ = nullptr, param_ = nullptr;
  }
  // An initial list without its end marker ends at its room.
  u16 *x = Table("qms_input_data_sInitialWordsX", &room);
  ASSERT_EQ(room, 4u);
  for (u32 i = 0; i < 4; i++) x[i] = (u16)(1300 + i);
  Build();
  EXPECT_EQ(QMSIData_GetInitialWordCode(data_, 23, 3), 1303);
  EXPECT_EQ(QMSIData_GetInitialWordCode(data_, 23, 4), 0);
  EXPECT_EQ(QMSIData_GetInitialWordCode(data_, 27, 0), 0);
}

TEST_F(QmsTest, InitialSFindsAtMost264WordsAndTheLastIsWord264s) {
  Build();
  QMSISearch_AddChar(search_, 18);
  ASSERT_TRUE(QMSISearch_Search(search_));
  ASSERT_EQ(QMSISearch_GetResultCount(search_), 264u);
  EXPECT_EQ(QMSISearch_GetResultWord(search_, 263), 479);
  QJL_StrBuf *s = QJL_StrBufCreate(32, kHeap);
  QMSISearch_GetResultStr(search_, 263, s);
  EXPECT_EQ(Text(s), "W479") << "the index is taken whole";
  // S, T: only the "ST" lines.
  QMSISearch_AddChar(search_, 19);
  ASSERT_TRUE(QMSISearch_Search(search_));
  EXPECT_EQ(QMSISearch_GetResultCount(search_), 27u);
  EXPECT_EQ(QMSISearch_GetResultWord(search_, 0), 205);
  QMSISearch_GetInputStr(search_, s);
  EXPECT_EQ(Text(s), "ST");
  QJL_StrBufFree(s);
}

TEST_F(QmsTest, SearchesOfADuplicateGroupTheOtherInitialAndNothingTyped) {
  Build();
  EXPECT_FALSE(QMSISearch_Search(search_)) << "nothing typed";
  EXPECT_EQ(QMSIData_GetInitialWordCode(data_, 0, 0), 1102) << "a group's entry yields its last word";
  QMSISearch_AddChar(search_, 0);
  ASSERT_TRUE(QMSISearch_Search(search_));
  ASSERT_EQ(QMSISearch_GetResultCount(search_), 3u);
  EXPECT_EQ(QMSISearch_GetResultWord(search_, 0), 1101) << "the first enabled member";
  QMSISearch_Reset(search_);
  QMSISearch_AddChar(search_, 26);
  QMSISearch_AddChar(search_, 3);  // later initials do not narrow it
  ASSERT_TRUE(QMSISearch_Search(search_));
  ASSERT_EQ(QMSISearch_GetResultCount(search_), 5u);
  EXPECT_EQ(QMSISearch_GetResultWord(search_, 0), 1210) << "the excluded words are left out";
}

TEST_F(QmsTest, ThirteenTypedInitialsKeepTheLengthAtTwelve) {
  Build();
  for (u32 i = 0; i < 13; i++) QMSISearch_AddChar(search_, i);
  EXPECT_EQ(QMSISearch_GetInputLen(search_), 12u);
  QMSISearch_AddChar(search_, 20);
  EXPECT_EQ(search_->typed[12], 20) << "a 14th replaces the 13th";
  EXPECT_TRUE(QMSISearch_DelChar(search_));
  EXPECT_EQ(QMSISearch_GetInputLen(search_), 12u);
  EXPECT_EQ(search_->typed[12], QMSI_TYPED_NONE);
  EXPECT_TRUE(QMSISearch_DelChar(search_));
  EXPECT_EQ(QMSISearch_GetInputLen(search_), 11u);
  QMSISearch_Reset(search_);
  EXPECT_FALSE(QMSISearch_DelChar(search_));
}

TEST_F(QmsTest, TheWordWindowScrollsAsFarAsTheGroupNeeds) {
  Build();
  QMSInputWork w{};
  w.wordData = data_;
  w.search = search_;
  w.categoryCursor = 3;
  struct Case {
    s32 words;
    u16 scrollMax;
  } cases[] = {{12, 0}, {13, 1}, {14, 1}, {15, 2}, {48, 18}};
  for (const Case &c : cases) {
    data_->groupCount[3] = c.words;
    QMSInput_SetupWordWin(&w.wordWin, &w);
    EXPECT_EQ(w.wordWin.scrollMax, c.scrollMax) << c.words;
    EXPECT_EQ(w.wordWin.wordMax, c.words + 2) << c.words;
  }
  // 13 words: Down from row 5's right word scrolls and puts the cursor left.
  data_->groupCount[3] = 13;
  QMSInput_SetupWordWin(&w.wordWin, &w);
  w.wordWin.cursorY = 5;
  w.wordWin.cursorX = 1;
  w.repeatKeys = KEY_DOWN;
  EXPECT_EQ(QMSInput_WordWinCheckKey(&w), 3u);
  EXPECT_EQ(w.wordWin.top, 1);
  EXPECT_EQ(w.wordWin.cursorX, 0);
  w.repeatKeys = KEY_RIGHT;
  EXPECT_EQ(QMSInput_WordWinCheckKey(&w), 4u) << "word 13 does not exist";
  // 21 and 22 words: page down with the rows left.
  for (s32 words : {21, 22}) {
    data_->groupCount[3] = words;
    QMSInput_SetupWordWin(&w.wordWin, &w);
    w.repeatKeys = KEY_R;
    EXPECT_EQ(QMSInput_WordWinCheckKey(&w), 2u) << words;
    EXPECT_EQ(w.wordWin.top, w.wordWin.scrollMax) << words;
    EXPECT_EQ(w.wordWin.scrollVector, (s32)w.wordWin.scrollMax) << words;
  }
}

// The input as its process, on its own manager, driven by keys.
class QmsRun : public QmsTest {
 protected:
  void Start(QMSIParam *p) {
    // The view's graphics and font.
    for (const char *a : {"a/0/4/2", "a/0/2/3"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_TextRndInit(0);
    mgr_ = QJL_ProcMgrCreate(kHeap);
    QJL_ProcMgrQueueProc(mgr_, -1, &QMS_INPUT_PROC_FUNCTIONS, p);
    for (int f = 0; f < 30; f++) Frame();
  }
  void Frame(u32 keys = 0) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    Step();
    m2test::HoldKeys(0);
    GCTX_HIDUpdate();
  }
  // One frame of the game with the input as it stands.
  void Step() {
    QJL_ProcMgrUpdate(mgr_);
    QJL_WipeMain();  // as the main loop does after the game's frame
    QJL_VBlankUpdate();
    running_ = mgr_->current || mgr_->callPending;
  }
  // The key, then frames until the view's commands and the controller's
  // waits have been over for four frames: the controller reads no key while
  // they run, and it changes its area the frame after.
  void Press(u32 key) {
    Frame(key);
    Settle();
  }
  void Settle() {
    for (int f = 0, idle = 0; f < kFrames && running_ && idle < 4; f++) {
      Frame();
      idle = Busy() ? 0 : idle + 1;
    }
  }
  bool Busy() const {
    const QJL_Proc *p = mgr_->current;
    if (!p || p->state != PROC_STATE_MAIN || !p->work) return false;
    const QMSInputWork *w = (const QMSInputWork *)p->work;
    return w->subProc || !QMSIView_WaitCommandAll(w->view);
  }
  void TearDown() override {
    if (mgr_) Close();
    QmsTest::TearDown();
  }
  // Frames until the input has ended by itself.
  void Finish() {
    for (int f = 0; f < kFrames && running_; f++) Frame();
    EXPECT_FALSE(running_) << "the input did not end";
    Close();
  }
  // Ends the input however a case left it, so that the next case can build
  // its heaps: B backs out of every area and cancels; an input that still
  // runs (a case stopped by a failure mid-way) is sent to its exit.
  void Close() {
    for (int i = 0; i < 4 && running_; i++) Press(KEY_B);
    for (int f = 0; f < kFrames && running_; f++) {
      QJL_Proc *p = mgr_->current;
      if (p && p->state == PROC_STATE_MAIN && f >= 8) p->state = PROC_STATE_END, p->seq = 0;
      Step();
    }
    if (!mgr_->current) QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
    running_ = true;
  }
  // A new touch at (x, y), held for `held` frames with `keys` held too,
  // then lifted; then frames until the view is idle as after a key.
  void Touch(u32 x, u32 y, u32 held = 1, u32 keys = 0) {
    m2test::TouchAt((int)x, (int)y);
    for (u32 f = 0; f < held; f++) {
      m2test::HoldKeys(keys);
      GCTX_HIDUpdate();
      Step();
    }
    m2test::TouchAt(-1, -1);
    m2test::HoldKeys(0);
    GCTX_HIDUpdate();
    Settle();
  }
  QMSInputWork *Work() { return mgr_ && mgr_->current ? (QMSInputWork *)mgr_->current->work : nullptr; }
  // From the edit area into the initials with S and T typed and searched:
  // the word window over their 27 matches.
  void OpenSAndTMatches() {
    Press(KEY_A);
    Press(KEY_SELECT);
    Press(KEY_DOWN);
    Press(KEY_DOWN);
    Press(KEY_A);
    Press(KEY_RIGHT);
    Press(KEY_A);
    Press(KEY_START);
  }
  QJL_ProcMgr *mgr_ = nullptr;
  bool running_ = true;
};

TEST_F(QmsRun, AWordChosenIsStoredChangedOnlyWhenItDiffers) {
  for (u16 start : {(u16)QMS_NONE, (u16)601}) {
    QMSIParam *p = QMSIParam_Create(QMSI_MODE_WORD, 0, nullptr, FALSE, save_, 1);
    QMSIParam_SetWord(p, start);
    Start(p);
    m2test::gSounds.clear();
    Press(KEY_A);      // to the groups
    Press(KEY_DOWN);   // group 3
    Press(KEY_A);      // its words
    Press(KEY_RIGHT);  // the second
    Press(KEY_A);
    Press(KEY_START);  // the decide button
    Press(KEY_A);
    Finish();
    EXPECT_FALSE(QMSIParam_IsCanceled(p)) << start;
    EXPECT_EQ(QMSIParam_GetWord(p), 601) << start;
    EXPECT_EQ(QMSIParam_IsChanged(p), start == 601 ? 0 : 1) << start;
    QMSIParam_Free(p);
  }
}

TEST_F(QmsRun, ACancelledInputStoresNothingAndAnEmptyDecideIsRefused) {
  QMSIParam *p = QMSIParam_Create(QMSI_MODE_WORD, 0, nullptr, FALSE, save_, 1);
  Start(p);
  m2test::gSounds.clear();
  Press(KEY_START);
  Press(KEY_A);  // decide with nothing chosen
  EXPECT_EQ(m2test::gSounds.back(), 1367);
  Press(KEY_B);
  Finish();
  EXPECT_TRUE(QMSIParam_IsCanceled(p));
  EXPECT_EQ(QMSIParam_GetWord(p), QMS_NONE);
  QMSIParam_Free(p);
}

TEST_F(QmsRun, ASentenceFromAGroupWordAndTheFirstMatchOfSThenT) {
  QMSData start;
  QMSData_InitWithSentence(&start, 1, 0);
  QMSIParam *p = QMSIParam_Create(QMSI_MODE_SENTENCE, 0, nullptr, FALSE, save_, 1);
  QMSIParam_SetSentence(p, &start);
  Start(p);
  Press(KEY_RIGHT);
  Press(KEY_RIGHT);  // sentence 2 of the type: two slots
  Press(KEY_A);
  Press(KEY_DOWN);
  Press(KEY_A);
  Press(KEY_RIGHT);
  Press(KEY_A);  // slot 0: group 3's second word
  Press(KEY_DOWN);
  Press(KEY_A);
  Press(KEY_SELECT);  // initials
  Press(KEY_DOWN);
  Press(KEY_DOWN);
  Press(KEY_A);  // S
  Press(KEY_RIGHT);
  Press(KEY_A);  // T
  Press(KEY_START);
  Press(KEY_A);  // the first match
  Press(KEY_START);
  Press(KEY_A);
  Finish();
  ASSERT_FALSE(QMSIParam_IsCanceled(p));
  EXPECT_TRUE(QMSIParam_IsChanged(p));
  QMSData out;
  QMSIParam_GetSentence(p, &out);
  EXPECT_EQ(out.type, 1);
  EXPECT_EQ(out.id, 2);
  EXPECT_EQ(out.words[0], 601);
  EXPECT_EQ(out.words[1], 205);
  QMSIParam_Free(p);
}

// Touches in every area, on the kit's touch tables.
class QmsTouch : public QmsRun {
 protected:
  void TearDown() override {
    gKnob = {};
    QmsRun::TearDown();
  }
  QMSIParam *StartIn(u32 mode, BOOL touch, const QMSData *fixed = nullptr) {
    GCTX_HIDSetUsingTouch(touch);
    QMSIParam *p = QMSIParam_Create(mode, 0, fixed, FALSE, save_, 1);
    if (mode == QMSI_MODE_SENTENCE && !fixed) {
      QMSData start;
      QMSData_InitWithSentence(&start, 1, 0);
      QMSIParam_SetSentence(p, &start);
    }
    Start(p);
    m2test::gSounds.clear();
    return p;
  }
  bool InCategory() { return Work() && Work()->mainProc == QMSInput_MainProcCategory; }
  bool InWordWin() { return Work() && Work()->mainProc == QMSInput_MainProcWordWin; }
  bool InEditArea() { return Work() && Work()->mainProc == QMSInput_MainProcEditArea; }
};

TEST_F(QmsTouch, ATouchedSlotOpensTheCategoriesForThatSlot) {
  struct Case {
    u32 mode, x;
    u16 slot;
  } cases[] = {{QMSI_MODE_WORD, 100, 0}, {QMSI_MODE_TWO_WORDS, 60, 0}, {QMSI_MODE_TWO_WORDS, 200, 1}};
  for (const Case &c : cases) {
    QMSIParam *p = StartIn(c.mode, TRUE);
    Touch(c.x, 50);
    EXPECT_TRUE(InCategory()) << c.mode << " " << c.x;
    EXPECT_EQ(Work()->editCursor, c.slot) << c.mode << " " << c.x;
    EXPECT_EQ(m2test::gSounds.front(), 1356);
    Touch(220, 180);  // the return button
    EXPECT_TRUE(InEditArea());
    Touch(200, 170);  // cancel
    Finish();
    EXPECT_TRUE(QMSIParam_IsCanceled(p));
    QMSIParam_Free(p);
  }
}

TEST_F(QmsTouch, GroupsAndWordCellsByTouchAndTheModeKeptAtExit) {
  QMSIParam *p = StartIn(QMSI_MODE_WORD, TRUE);
  Touch(100, 50);
  ASSERT_EQ(QMSIData_GetCategoryWordCount(Work()->wordData, 2), 0u) << "moves are not allowed in a new game";
  m2test::gSounds.clear();
  Touch(200, 64);  // group 2
  EXPECT_TRUE(InCategory()) << "an empty group is refused";
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{1367});
  Touch(40, 88);  // group 3
  ASSERT_TRUE(InWordWin());
  EXPECT_EQ(Work()->categoryCursor, 3);
  EXPECT_EQ(Work()->wordWin.wordMax, 50);
  Touch(170, 48);  // row 1's right cell: word 3
  EXPECT_TRUE(InEditArea());
  EXPECT_EQ(Work()->words[0], 603);
  Touch(60, 170);  // decide
  Finish();
  EXPECT_FALSE(QMSIParam_IsCanceled(p));
  EXPECT_EQ(QMSIParam_GetWord(p), 603);
  EXPECT_TRUE(GCTX_HIDIsUsingTouch()) << "the next application starts in touch mode";
  QMSIParam_Free(p);
}

TEST_F(QmsTouch, InitialsTheirButtonsAndAWholeOneInitialList) {
  QMSIParam *p = StartIn(QMSI_MODE_WORD, TRUE);
  Touch(100, 50);
  m2test::gSounds.clear();
  Touch(20, 180);  // the mode button
  ASSERT_EQ(Work()->categoryMode, QMSI_CATEGORY_INITIAL);
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{1355});
  Touch(16, 104);  // S
  Touch(40, 104);  // T
  EXPECT_EQ(QMSISearch_GetInputLen(Work()->search), 2u);
  EXPECT_EQ(Work()->categoryCursor, 19);
  EXPECT_EQ(QMSISearch_GetResultCount(Work()->search), 27u);
  Touch(90, 148);  // delete
  EXPECT_EQ(QMSISearch_GetInputLen(Work()->search), 1u);
  EXPECT_EQ(Work()->categoryCursor, QMSI_CURSOR_DELETE);
  EXPECT_EQ(m2test::gSounds.back(), 1363);
  Touch(30, 148);  // search: every S word
  ASSERT_TRUE(InWordWin());
  EXPECT_EQ(Work()->wordWin.wordMax, 266) << "264 matches and the two";
  EXPECT_EQ(Work()->wordWin.scrollMax, 126);
  EXPECT_EQ(QMSInput_GetSearchResultCount(Work()), 264) << "the view hears the whole count";
  Touch(220, 180);  // the word window's return
  EXPECT_TRUE(InCategory());
  Touch(90, 148);  // delete S
  m2test::gSounds.clear();
  Touch(90, 148);  // nothing left to delete
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{1367});
  Touch(30, 148);  // a search of nothing
  EXPECT_TRUE(InCategory());
  EXPECT_EQ(m2test::gSounds.back(), 1367);
  Touch(160, 148);  // return
  EXPECT_TRUE(InEditArea());
  Touch(200, 170);
  Finish();
  QMSIParam_Free(p);
}

TEST_F(QmsTouch, TheModeButtonSwitchesWhileAKeyIsHeldWithoutTouchMode) {
  QMSIParam *p = StartIn(QMSI_MODE_WORD, FALSE);
  Press(KEY_A);
  ASSERT_TRUE(InCategory());
  Touch(20, 180, 1, KEY_L);
  EXPECT_EQ(Work()->categoryMode, QMSI_CATEGORY_INITIAL);
  EXPECT_EQ(Work()->keyMode, QMSI_KEYS);
  Press(KEY_B);
  Press(KEY_B);
  Finish();
  QMSIParam_Free(p);
}

TEST_F(QmsTouch, SentenceTabsAndArrowsAndAFixedStartSentence) {
  QMSIParam *p = StartIn(QMSI_MODE_SENTENCE, TRUE);
  Touch(77, 180);  // tab 3: type 2
  EXPECT_EQ(Work()->sentence.type, 2);
  EXPECT_EQ(Work()->sentence.id, 0);
  EXPECT_EQ(m2test::gSounds.back(), 1352);
  Touch(240, 20);  // next
  EXPECT_EQ(Work()->sentence.id, 1);
  EXPECT_EQ(m2test::gSounds.back(), 1636);
  Touch(10, 110);  // previous, twice: back over the type's start
  Touch(10, 110);
  EXPECT_EQ(Work()->sentence.type, 1);
  EXPECT_EQ(Work()->sentence.id, QMSData_GetSentenceCount(1) - 1);
  Touch(200, 150);  // cancel
  Finish();
  QMSIParam_Free(p);

  QMSData fixed;
  QMSData_InitWithSentence(&fixed, 3, 4);
  p = StartIn(QMSI_MODE_SENTENCE, TRUE, &fixed);
  for (const auto &at : {std::pair<u32, u32>{77, 180}, {240, 20}, {10, 110}}) {
    Touch(at.first, at.second);
    EXPECT_EQ(Work()->sentence.type, 3) << at.first;
    EXPECT_EQ(Work()->sentence.id, 4) << at.first;
  }
  EXPECT_TRUE(m2test::gSounds.empty());
  Touch(200, 150);
  Finish();
  QMSIParam_Free(p);
}

TEST_F(QmsTouch, TheKnobIsDraggedAndJumpedAndTheCellsPastTheListDoNothing) {
  QMSIParam *p = StartIn(QMSI_MODE_WORD, FALSE);
  OpenSAndTMatches();
  ASSERT_TRUE(InWordWin());
  const QMSIWordWin &ww = Work()->wordWin;
  ASSERT_EQ(ww.scrollMax, 8);  // 27 words
  for (int i = 0; i < 5; i++) Press(KEY_DOWN);
  Press(KEY_RIGHT);
  ASSERT_EQ(QMSInput_GetWordWinCursorPos(Work()), 11u);
  gKnob.active = true;

  // On the knob: a drag starts; held and moved, the rows follow it.
  gKnob.dir = 0;
  gKnob.row = 5;
  m2test::gSounds.clear();
  Touch(248, 60, 5);  // two frames of dragging, one changing the rows
  EXPECT_EQ(ww.top, 5);
  EXPECT_EQ(ww.scrollVector, 0);
  EXPECT_EQ(gKnob.placedAt.front(), 60u) << "the knob follows the finger";
  EXPECT_EQ(m2test::gSounds, (std::vector<u16>{1352, 1352})) << "the touch, and the one change of rows";
  EXPECT_EQ(Work()->scrollBarDrag, 0) << "lifted";
  EXPECT_EQ(ww.cursorX, 1);

  // Below the knob: it jumps to the end, and the cursor past the last
  // word goes to the left column.
  struct Case {
    u32 dir, row;
    u16 top;
    u8 cursorX;
    size_t sounds;
  } cases[] = {
      {2, 8, 8, 0, 1},  // the last rows: word 27 does not exist
      {2, 3, 8, 0, 0},  // at the end already: nothing more
      {1, 0, 0, 0, 1},  // above: to the top
      {1, 4, 0, 0, 0},  // at the top already
  };
  for (const Case &c : cases) {
    gKnob.dir = c.dir;
    gKnob.row = c.row;
    gKnob.placedAt.clear();
    m2test::gSounds.clear();
    Touch(248, 100);
    EXPECT_EQ(ww.top, c.top) << c.dir << " " << c.row;
    EXPECT_EQ(ww.cursorX, c.cursorX) << c.dir << " " << c.row;
    EXPECT_EQ(m2test::gSounds.size(), c.sounds) << c.dir << " " << c.row;
    EXPECT_EQ(gKnob.placedAt, std::vector<u32>{100}) << "the knob jumps to the touch";
  }

  // Cells: at the last rows, row 5's right cell is past the 27 words.
  gKnob.dir = 2;
  gKnob.row = 8;
  Touch(248, 100);
  ASSERT_EQ(ww.top, 8);
  Touch(170, 143);
  EXPECT_TRUE(InWordWin()) << "no word there";
  Touch(170, 48);  // row 1's right cell: match 19
  ASSERT_TRUE(InEditArea());
  EXPECT_EQ(Work()->words[0], 411);
  Touch(200, 170);
  Finish();
  QMSIParam_Free(p);
}

// Up and Down from the search, delete and return buttons go back to the
// initial last left when it lies over that button, else to the button's own.
TEST_F(QmsTouch, TheInitialCursorLeavesTheButtonsForTheInitialLastLeft) {
  struct Case {
    std::vector<u32> keys;
    u16 cursor;
  } cases[] = {
      {{KEY_DOWN, KEY_DOWN, KEY_DOWN}, QMSI_CURSOR_SEARCH},
      {{KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_UP}, 22},                         // left 18: not over search
      {{KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN}, 2},
      {{KEY_DOWN, KEY_DOWN, KEY_RIGHT, KEY_RIGHT, KEY_DOWN, KEY_UP}, 20},  // left 20
      {{KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_LEFT, KEY_UP}, 18},               // return: 18 is its own
      {{KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_RIGHT, KEY_DOWN}, 5},             // delete
      {{KEY_UP, KEY_DOWN}, 0},                                              // left 0 over search
      {{KEY_UP, KEY_RIGHT, KEY_RIGHT, KEY_DOWN}, 8},                        // return with 0 left
      {{KEY_UP, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT}, QMSI_CURSOR_SEARCH},      // the ring
      {{KEY_UP, KEY_LEFT}, QMSI_CURSOR_RETURN},
  };
  for (const Case &c : cases) {
    QMSIParam *p = StartIn(QMSI_MODE_WORD, FALSE);
    Press(KEY_A);
    Press(KEY_SELECT);
    ASSERT_EQ(Work()->categoryCursor, 0);
    std::string trace;
    for (u32 k : c.keys) {
      Press(k);
      trace += std::to_string(Work()->categoryCursor) + " ";
    }
    EXPECT_EQ(Work()->categoryCursor, c.cursor) << trace;
    Press(KEY_B);
    Press(KEY_B);
    Finish();
    QMSIParam_Free(p);
  }
}

// The eight language greetings are listed by their language bits; the other
// greetings always.
TEST_F(QmsTest, TheLanguageGreetingsFollowTheirBits) {
  u16 *files = Table("qms_data_sCategoryMsgFiles");
  u32 room = 0;
  u16 *greetings = Table("qms_input_data_sCategoryWords06", &room);
  struct Row { void *f; u16 *l; u32 n; };
  Row *countup = (Row *)PORT_AssetTestFind("KXCO", "qms_input_data_sCategoryCountup", nullptr);
  ASSERT_TRUE(files && greetings && countup);
  files[5] = 164;  // word bank 164 is the sixth: its words start at 650
  const u16 base = QMSWord_FromMessage(164, 0);
  ASSERT_EQ(base, 650);
  const std::vector<u16> list = {648, 649, 650, 651, 652, 653, 654, 655, 656, 657, 658};
  std::memset(greetings, 0, room * 2);
  std::memcpy(greetings, list.data(), list.size() * 2);
  countup[5].n = (u32)list.size();
  struct Case {
    u32 flags;
    std::vector<u16> listed;
  } cases[] = {
      {0, {648, 649, 658}},
      {0x09, {648, 649, 650, 653, 658}},
      {0xFF, list},
      {0x100, {648, 649, 658}},  // no ninth language
  };
  for (const Case &c : cases) {
    param_ = QMSIParam_Create(QMSI_MODE_WORD, 0, nullptr, FALSE, save_, kHeap);
    ((QMSWordSave *)QMSIParam_GetWordSave(param_))->languageFlags = c.flags;
    data_ = QMSIData_Create(kHeap, param_);
    EXPECT_EQ(Group(5), c.listed) << c.flags;
    QMSIData_Delete(data_);
    QMSIParam_Free(param_);
    data_ = nullptr, param_ = nullptr;
  }
}

} // namespace qms_test
