// The sentence input parameter: canceled until a result is stored, changed
// when that result differs from the start value.
#include "m2/qms_iparam.h"

#include "m2/key.h"
#include "m2/services.h"

namespace QZ_NS {

enum : u32 { SAVE_BLOCK_SENTENCE_WORDS = 54, FLAG_MOVES_OFFERED = 2400 };

// The sentence lives as raw storage inside the parameter; these two overloads give a typed view of
// it, one of them const.
static QMSData *Sentence(QMSIParam *p) { return (QMSData *)p->sentence; }
static const QMSData *Sentence(const QMSIParam *p) { return (const QMSData *)p->sentence; }

// The caller owns the result and releases it with QMSIParam_Free. The block starts zeroed, so
// changed and options are clear, and the unnamed second argument is ignored.
QMSIParam *QMSIParam_Create(u32 mode, u32, const QMSData *startSentence, BOOL numbers, SaveControl *save,
                            HeapID heap) {
  QMSIParam *p = (QMSIParam *)QJL_HeapAlloc(heap, sizeof(QMSIParam), TRUE);
  p->mode = (u8)mode;
  // Starting as canceled means that closing the input without QMSIParam_SetResult reads as a
  // cancel.
  p->canceled = 1;
  // These pointers lead into the save data and are borrowed; QMSIParam_Free does not release them.
  p->wordSave = SaveControl_GetBlockPtr(save, SAVE_BLOCK_SENTENCE_WORDS);
  p->creatureIndex = getDudBlkAddress(save);
  if (EventWork_FlagGet((EventWork *)getConstDataBlock(save), FLAG_MOVES_OFFERED)) p->options |= QMSI_OPT_MOVES;
  if (numbers) p->options |= QMSI_OPT_NUMBERS;
  if (mode == QMSI_MODE_WORD || mode == QMSI_MODE_TWO_WORDS) {
    // Both words are set even for a single word, so the second never reads as word 0.
    p->words[0] = p->words[1] = QMSI_WORD_NONE;
  } else if (mode == QMSI_MODE_SENTENCE) {
    if (startSentence) {
      // The start sentence is stored in the parameter and later serves as the value
      // QMSIParam_SetResult compares with.
      QMSData_Copy(Sentence(p), startSentence);
      p->options |= QMSI_OPT_START_SENTENCE;
    } else {
      QMSData_Init(Sentence(p), 0);
    }
  }
  return p;
}

void QMSIParam_Free(QMSIParam *p) { QJL_HeapFree(p); }
void QMSIParam_SetWord(QMSIParam *p, u16 word) { p->words[0] = word; }
void QMSIParam_SetSentence(QMSIParam *p, const QMSData *sentence) { QMSData_Copy(Sentence(p), sentence); }
BOOL QMSIParam_IsCanceled(const QMSIParam *p) { return p->canceled; }
BOOL QMSIParam_IsChanged(const QMSIParam *p) { return p->changed; }
u16 QMSIParam_GetWord(const QMSIParam *p) { return p->words[0]; }

// Writes two entries, so out needs room for both.
void QMSIParam_GetWords(const QMSIParam *p, u16 *out) {
  out[0] = p->words[0];
  out[1] = p->words[1];
}

void QMSIParam_GetSentence(const QMSIParam *p, QMSData *out) { QMSData_Copy(out, Sentence(p)); }
u32 QMSIParam_GetMode(const QMSIParam *p) { return p->mode; }
void *QMSIParam_GetVoskZuv(const QMSIParam *p) { return p->creatureIndex; }
void *QMSIParam_GetWordSave(const QMSIParam *p) { return p->wordSave; }
BOOL QMSIParam_AreMovesEnabled(const QMSIParam *p) { return (p->options & QMSI_OPT_MOVES) != 0; }
BOOL QMSIParam_HasStartSentence(const QMSIParam *p) { return (p->options & QMSI_OPT_START_SENTENCE) != 0; }
BOOL QMSIParam_HasNumbers(const QMSIParam *p) { return (p->options & QMSI_OPT_NUMBERS) != 0; }

// Writes only the output that the mode uses; the other pointer is not touched and may be null.
void QMSIParam_GetResult(const QMSIParam *p, u16 *outWords, QMSData *outSentence) {
  switch (p->mode) {
    case QMSI_MODE_WORD: outWords[0] = p->words[0]; break;
    case QMSI_MODE_TWO_WORDS: QMSIParam_GetWords(p, outWords); break;
    case QMSI_MODE_SENTENCE: QMSIParam_GetSentence(p, outSentence); break;
    default: break;
  }
}

// What a mode does not enter may be left out (null) and is kept.
void QMSIParam_SetResult(QMSIParam *p, const u16 *words, const QMSData *sentence) {
  // The comparison must come before the store below, which overwrites the start value. Entering
  // word 12 over a start of 12 gives changed 0 and canceled 0.
  BOOL changed = FALSE;
  switch (p->mode) {
    case QMSI_MODE_WORD: changed = words && words[0] != p->words[0]; break;
    case QMSI_MODE_TWO_WORDS: changed = words && (words[0] != p->words[0] || words[1] != p->words[1]); break;
    case QMSI_MODE_SENTENCE: changed = sentence && !QMSData_Equals(sentence, Sentence(p)); break;
    default: break;
  }
  p->changed = changed ? 1 : 0;
  // Any call counts as a confirmed input, even one with both pointers null.
  p->canceled = 0;
  // Both entries are read whatever the mode, so words must point to two values even when a single
  // word was entered.
  if (words) {
    p->words[0] = words[0];
    p->words[1] = words[1];
  }
  if (sentence) QMSData_Copy(Sentence(p), sentence);
}

// The touch state is global to the input system; the parameter is not used, so all instances share
// one setting.
BOOL QMSIParam_IsUsingTouch(const QMSIParam *) { return GCTX_HIDIsUsingTouch(); }
void QMSIParam_SetUsingTouch(QMSIParam *, BOOL on) { GCTX_HIDSetUsingTouch(on); }

} // namespace QZ_NS
