// The sentence input parameter: start values by mode, the canceled and
// changed answers, and the result by mode.
#include <cstring>

#include "m2_test.h"
#include "m2/random.h"
#include "m2/ovl.h"
#include "m2/key.h"
#include "m2/qms_iparam.h"
#include "m2/services.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// The order in SetUp matters: what the save's blocks need while they are built has to be running
// before SaveControl_Create.
class SentenceInput : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    QJL_OvlManagerInit(0, 20, 4, 4);  // the outside stores load their overlay
    initTableArea(0);  // a new save's day care block draws its egg seed
    mainBackupSystemInit(0, nullptr, nullptr);
    save_ = SaveControl_Create(0);
    QJL_HIDInit(0, 0);  // the touch-mode flag lives in the input layer
  }
  SaveControl *save_ = nullptr;
};

// Eight different bytes, the size of one sentence. They are only stored and compared as raw
// memory, so they need not form a valid sentence.
const u8 kStart[8] = {1, 2, 3, 4, 5, 6, 7, 8};
const QMSData *S(const u8 *b) { return (const QMSData *)b; }

TEST_F(SentenceInput, StartValuesByMode) {
  // A new parameter counts as canceled until QMSIParam_SetResult is called, so leaving the input
  // without a result reads as a cancel.
  QMSIParam *p = QMSIParam_Create(QMSI_MODE_TWO_WORDS, 99, S(kStart), TRUE, save_, 0);
  EXPECT_TRUE(QMSIParam_IsCanceled(p));
  EXPECT_FALSE(QMSIParam_IsChanged(p));
  // Both words start empty. The 99 passed above does not end up in them.
  EXPECT_EQ(p->words[0], 0xFFFF);
  EXPECT_EQ(p->words[1], 0xFFFF);
  EXPECT_FALSE(QMSIParam_HasStartSentence(p));  // only a sentence has one
  EXPECT_TRUE(QMSIParam_HasNumbers(p));
  EXPECT_FALSE(QMSIParam_AreMovesEnabled(p));   // event flag 2400 is clear
  EXPECT_EQ(QMSIParam_GetWordSave(p), SaveControl_GetBlockPtr(save_, 54));
  EXPECT_EQ(QMSIParam_GetVoskZuv(p), getDudBlkAddress(save_));
  QMSIParam_Free(p);
  p = QMSIParam_Create(QMSI_MODE_SENTENCE, 0, S(kStart), FALSE, save_, 0);
  EXPECT_TRUE(QMSIParam_HasStartSentence(p));
  EXPECT_FALSE(QMSIParam_HasNumbers(p));
  EXPECT_EQ(std::memcmp(p->sentence, kStart, 8), 0);
  // In sentence mode the words start at 0, not at the empty value 0xFFFF of the word modes.
  EXPECT_EQ(p->words[0], 0);
  QMSIParam_Free(p);
  p = QMSIParam_Create(QMSI_MODE_SENTENCE, 0, nullptr, FALSE, save_, 0);
  EXPECT_FALSE(QMSIParam_HasStartSentence(p));
  EXPECT_EQ(QMSIParam_GetMode(p), 2u);
  QMSIParam_Free(p);
}

TEST_F(SentenceInput, TheStartValueAgainIsNotAChangeButNotCanceledEither) {
  QMSIParam *p = QMSIParam_Create(QMSI_MODE_SENTENCE, 0, S(kStart), FALSE, save_, 0);
  // Storing a result clears the canceled flag whatever its value. The changed flag comes from
  // comparing it with the start value. The words may be null in this mode.
  QMSIParam_SetResult(p, nullptr, S(kStart));
  EXPECT_FALSE(QMSIParam_IsCanceled(p));
  EXPECT_FALSE(QMSIParam_IsChanged(p));
  // Only the last byte differs, so the comparison must cover all eight.
  u8 other[8] = {1, 2, 3, 4, 5, 6, 7, 9}, out[8] = {};
  QMSIParam_SetResult(p, nullptr, S(other));
  EXPECT_TRUE(QMSIParam_IsChanged(p));
  u16 words[2] = {7, 7};
  QMSIParam_GetResult(p, words, (QMSData *)out);
  EXPECT_EQ(std::memcmp(out, other, 8), 0);
  EXPECT_EQ(words[0], 7);  // a sentence's result leaves the words
  QMSIParam_Free(p);
}

TEST_F(SentenceInput, OneWordIgnoresTheSecondAndTwoWordsCountBoth) {
  QMSIParam *p = QMSIParam_Create(QMSI_MODE_WORD, 0, nullptr, FALSE, save_, 0);
  // The first word equals the empty start value and the second does not. One-word mode therefore
  // sees no change, and two-word mode sees one.
  const u16 same[2] = {0xFFFF, 12};
  QMSIParam_SetResult(p, same, nullptr);
  EXPECT_FALSE(QMSIParam_IsChanged(p));
  u16 out[2] = {1, 1};
  QMSIParam_GetResult(p, out, nullptr);
  EXPECT_EQ(out[0], 0xFFFF);
  // The second place keeps the caller's 1, because one-word mode writes only the first.
  EXPECT_EQ(out[1], 1);
  QMSIParam_SetWord(p, 40);
  EXPECT_EQ(QMSIParam_GetWord(p), 40);
  QMSIParam_Free(p);
  p = QMSIParam_Create(QMSI_MODE_TWO_WORDS, 0, nullptr, FALSE, save_, 0);
  QMSIParam_SetResult(p, same, nullptr);
  EXPECT_TRUE(QMSIParam_IsChanged(p));
  QMSIParam_GetResult(p, out, nullptr);
  EXPECT_EQ(out[1], 12);
  // The setting must reach the input layer as well, since the game reads it there without the
  // parameter.
  QMSIParam_SetUsingTouch(p, TRUE);
  EXPECT_TRUE(QMSIParam_IsUsingTouch(p));
  EXPECT_TRUE(GCTX_HIDIsUsingTouch());
  QMSIParam_Free(p);
}

} // namespace
