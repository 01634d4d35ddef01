// The code input run as its process, typed on with keys and by touch: the
// twelve-digit code handed back, backspace across groups, L wrapping to the
// last group, the limit's error and its way back, blanks written as 0, the
// single group without separators, and groups asking for more digits than
// the row or the result holds.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game_system_fixture.h"
#include "hid_frames.h"

#include "m2/app_params.h"
#include "m2/arc.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/code_input.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/proc.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/wipe.h"
#include "m2/wordset.h"

namespace code_input_test {

using namespace QZ_NS;

// The kit's keypad: the cell of each key and its centre.
struct Cell {
  s16 column, row;
};
Cell CellOf(u32 key) {
  if (key >= 1 && key <= 5) return {(s16)(key - 1), 0};
  if (key >= 6 && key <= 9) return {(s16)(key - 6), 1};
  if (key == 0) return {4, 1};
  return {(s16)(key == CODEIN_KEY_BACK ? 0 : 3), 2};
}
void CentreOf(u32 key, int *x, int *y) {
  const Cell c = CellOf(key);
  *x = key == CODEIN_KEY_BACK ? 80 : key == CODEIN_KEY_OK ? 200 : 32 + 48 * c.column;
  *y = 96 + 32 * c.row;
}

// The result string read back as decimal digits ('?' for anything else).
std::string Digits(const QJL_StrBuf *s) {
  QJL_StrBuf *d = QJL_StrBufCreate(4, 0);
  std::vector<u16> codes;
  for (s32 v = 0; v < 10; v++) {
    QJL_WordSetFormatNumber(d, v, 1, NUMBER_ZEROS, FALSE);
    codes.push_back(d->chars[0]);
  }
  QJL_StrBufFree(d);
  std::string out;
  for (u32 i = 0; i < QJL_StrBufGetCharCount(s); i++) {
    char c = '?';
    for (u32 v = 0; v < 10; v++)
      if (s->chars[i] == codes[v]) c = (char)('0' + v);
    out += c;
  }
  return out;
}

class CodeInput : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    BuildVarcPathTable();
    QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
    for (const char *a : {"a/0/0/2", "a/0/2/3", "a/0/0/5", "a/0/5/0", "a/0/5/8"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
    m2test::QuietInput();
  }
  void TearDown() override {
    if (mgr_) QJL_ProcMgrFree(mgr_);
    if (param_) CodeInParam_Free(param_);
    m2test::QuietInput();
    GameSystemTest::TearDown();
  }
  void Open(u32 kind, u32 maxValue, u32 length, std::vector<u32> groups) {
    groups.resize(3, 0);
    param_ = CodeInParam_Create(0, kind, maxValue, length, groups.data());
    mgr_ = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr_, -1, &CODEIN_PROC_FUNCTIONS, param_);
    Settle();
    ASSERT_NE(W(), nullptr);
    ASSERT_EQ(W()->state, (s32)CODEIN_STATE_INPUT);
  }
  CodeInWork *W() { return mgr_ && mgr_->current ? (CodeInWork *)mgr_->current->work : nullptr; }
  void Frame(u32 keys = 0, int x = -1, int y = 0) {
    m2test::HoldKeys(keys);
    m2test::TouchAt(x, y);
    GCTX_HIDUpdate();
    running_ = QJL_ProcMgrUpdate(mgr_) != 0;
    QJL_WipeMain();
    QJL_VBlankUpdate();
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
  }
  // Frames until the screen waits for input with nothing pending.
  void Settle() {
    for (int i = 0; i < 120 && running_; i++) {
      Frame();
      CodeInWork *w = W();
      if (w && w->state == (s32)CODEIN_STATE_INPUT && w->stateStep == 1 && w->pendingAction == CODEIN_ACTION_NONE)
        return;
    }
  }
  void Press(u32 keys) {
    Frame(keys);
    Settle();
  }
  void Touch(u32 key) {
    int x, y;
    CentreOf(key, &x, &y);
    Frame(0, x, y);
    Settle();
  }
  // Walks the key cursor to the key with the pad, then presses A.
  void Type(u32 key) {
    const Cell c = CellOf(key);
    for (int i = 0; i < 4 && W()->keyCursor.row != c.row; i++) Press(KEY_DOWN);
    for (int i = 0; i < 6 && W()->keyCursor.column != c.column; i++) Press(KEY_RIGHT);
    ASSERT_EQ(W()->keyCursor.row, c.row);
    ASSERT_EQ(W()->keyCursor.column, c.column);
    Press(KEY_A);
  }
  std::string Row() {
    std::string s;
    for (s32 i = 0; i < W()->digitCount; i++) s += W()->digits[i].value ? (char)('0' + W()->digits[i].value - 1) : '_';
    return s;
  }
  void Finish() {
    for (int i = 0; i < 60 && running_; i++) Frame();
    EXPECT_FALSE(running_) << "the screen ends";
  }
  QJL_ProcMgr *mgr_ = nullptr;
  CodeInParam *param_ = nullptr;
  bool running_ = true;
};

TEST_F(CodeInput, KeysTypeTwelveDigitsAcrossThreeGroupsAndOkHandsThemBack) {
  Open(0, 0, 12, {4, 4, 4});
  const CodeInWork *w = W();
  EXPECT_EQ(w->digitCount, 12);
  Press(KEY_RIGHT);
  EXPECT_EQ(w->touchMode, 0u);
  EXPECT_EQ(w->keyCursor.column, 0) << "the first key while touching only shows the cursor";
  const std::string code = "314159265358";
  for (size_t i = 0; i < code.size(); i++) {
    Type((u32)(code[i] - '0'));
    if (i == 3) {
      EXPECT_EQ(w->focusGroup, 2) << "the fifth digit is in the second group";
    }
  }
  EXPECT_EQ(Row(), code);
  EXPECT_EQ(w->focusGroup, 0) << "every digit typed";
  EXPECT_EQ(w->keyCursor.row, 2);
  EXPECT_EQ(w->keyCursor.column, 3) << "the cursor waits on OK";
  Frame(KEY_A);
  Finish();
  EXPECT_EQ(Digits(param_->result), code);
}

TEST_F(CodeInput, BackspaceStepsBackAcrossGroupsAndLWrapsToTheLastGroup) {
  Open(0, 0, 12, {4, 4, 4});
  CodeInWork *w = W();
  Press(KEY_A);  // leaves touch mode
  for (u32 d : {1u, 2u, 3u, 4u, 5u}) Type(d);
  EXPECT_EQ(w->codeCursor.index, 5);
  Press(KEY_B);  // clears the blank under the cursor and steps back
  EXPECT_EQ(Row(), "12345_______") << "the digit typed last stays";
  EXPECT_EQ(w->codeCursor.index, 4);
  Press(KEY_B);
  EXPECT_EQ(Row(), "1234________");
  EXPECT_EQ(w->focusGroup, 1) << "back into the first group";
  EXPECT_EQ(w->codeCursor.index, 3) << "on its last digit";
  // To the first digit, then L wraps to the last group's last digit.
  for (int i = 0; i < 3; i++) Press(KEY_L);
  EXPECT_EQ(w->codeCursor.index, 0);
  Press(KEY_L);
  EXPECT_EQ(w->focusGroup, 3);
  EXPECT_EQ(w->codeCursor.index, 11);
  Press(KEY_R);
  EXPECT_EQ(w->focusGroup, 1);
  EXPECT_EQ(w->codeCursor.index, 0);
  // Backspace on the first digit clears it and stays.
  Press(KEY_B);
  EXPECT_EQ(Row(), "_234________");
  EXPECT_EQ(w->codeCursor.index, 0);
  EXPECT_TRUE(running_) << "B never leaves";
}

TEST_F(CodeInput, TouchAboveTheLimitShowsTheErrorThenTheDigitsStay) {
  Open(1, 25, 2, {2});
  CodeInWork *w = W();
  for (const CodeInSeparator &s : w->separators) {
    ASSERT_NE(s.actor, nullptr);
    EXPECT_FALSE(ClActor_IsVisible(s.actor)) << "one group, no separators";
  }
  const QJL_Bitmap *window = BmpWin_GetBitmap(w->messageWindow);
  const std::vector<u8> prompt(QJL_BitmapGetPixelData(window),
                               QJL_BitmapGetPixelData(window) + QJL_BitmapCalcPixelDataSize(window));
  Touch(2);
  Touch(6);
  EXPECT_EQ(Row(), "26");
  EXPECT_EQ(w->focusGroup, 0);
  Touch(CODEIN_KEY_OK);
  Frame();
  ASSERT_EQ(w->state, (s32)CODEIN_STATE_ERROR);
  EXPECT_NE(std::memcmp(prompt.data(), QJL_BitmapGetPixelData(window), prompt.size()), 0) << "the error is drawn";
  Frame(0, 150, 40);  // a touch anywhere
  Settle();
  EXPECT_EQ(w->state, (s32)CODEIN_STATE_INPUT);
  EXPECT_EQ(std::memcmp(prompt.data(), QJL_BitmapGetPixelData(window), prompt.size()), 0) << "the prompt is back";
  EXPECT_EQ(Row(), "26");
  // Backspace with every digit typed goes back to the last one without
  // clearing it; typing over it gives a number within the limit.
  Touch(CODEIN_KEY_BACK);
  EXPECT_EQ(w->focusGroup, 1);
  EXPECT_EQ(w->codeCursor.index, 1);
  EXPECT_EQ(Row(), "26");
  Touch(5);
  Touch(CODEIN_KEY_OK);
  Finish();
  EXPECT_EQ(Digits(param_->result), "25");
}

TEST_F(CodeInput, BlanksCountAndAreWrittenAsZero) {
  Open(1, 25, 2, {2});
  Touch(2);
  Touch(CODEIN_KEY_OK);  // 2 and a blank: 20
  Finish();
  EXPECT_EQ(Digits(param_->result), "20");
}

TEST_F(CodeInput, GroupsPastTwelveDigitsAndAShortResultAreCapped) {
  testing::internal::CaptureStderr();
  Open(0, 0, 3, {6, 6, 6});
  CodeInWork *w = W();
  EXPECT_EQ(w->digitCount, 12);
  EXPECT_EQ(w->groupRanges[1].end, 12);
  EXPECT_EQ(w->groupRanges[2].first, w->groupRanges[2].end) << "no room is left for the third group";
  for (u32 d : {7u, 8u, 9u, 1u}) Touch(d);
  Touch(CODEIN_KEY_OK);
  Finish();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Digits(param_->result), "789") << "the result holds its length";
  EXPECT_NE(err.find("code input: groups 6, 6, 6 are capped at 12 digits"), std::string::npos) << err;
  EXPECT_NE(err.find("code input: 12 digits are cut to the result's 3"), std::string::npos) << err;
}

}  // namespace code_input_test
