// The sentence input parameters: cancelled until a result is stored, changed
// when that result differs from the start value.
#include <cstring>

#include "m1/event_work.h"
#include "m1/game_data.h"
#include "m1/qms_data.h"
#include "m1/save_control.h"
#include "m1/ui.h"
#include "m1/voskzuv.h"

namespace QZ_NS {

// Carries a word or sentence request into an input screen and its outcome back out. Creation
// zeroes the object, records the save pointers and options and fills in the start value for the
// mode. SetResult compares the entry with that start value and then overwrites it, since both live
// in the same fields. GetResult copies out just the part the mode uses.
enum : u32 { FLAG_MOVE_WORDS = 2400 };

QMSIParam *QMSIParam_Create(u32 mode, u32, const QMSData *startSentence, BOOL numbersAllowed, SaveControl *save,
                            HeapID heap) {
  QMSIParam *p = (QMSIParam *)QJL_HeapAllocate(heap, sizeof(QMSIParam), TRUE, __FILE__, __LINE__);
  std::memset(p, 0, sizeof *p);
  p->mode = (u8)mode;
  p->voskZuv = getVoskzuvSaveAddress(save);
  p->wordSave = getZuvBlkAddress(save);
  if (EventWork_FlagGet(getConstDataBlock(save), FLAG_MOVE_WORDS)) p->options |= QMSI_OPT_MOVES;
  // Stays set until SetResult runs, so a screen left early reads as cancelled with the start value
  // intact.
  p->canceled = 1;
  if (numbersAllowed) p->options |= QMSI_OPT_NUMBERS;
  if (mode == QMSI_MODE_WORD || mode == QMSI_MODE_TWO_WORDS) {
    // The word modes always begin empty; a start word has to be put in afterwards with SetWord,
    // which fills the first word alone.
    p->words[0] = p->words[1] = QMS_NONE;
  } else if (mode == QMSI_MODE_SENTENCE) {
    if (startSentence) {
      QMSData_Copy(&p->sentence, startSentence);
      p->options |= QMSI_OPT_START_SENTENCE;
    } else {
      // Without a start sentence the option bit stays clear, so HasStartSentence can tell an empty
      // beginning from a supplied one.
      QMSData_Init(&p->sentence, 0);
    }
  }
  return p;
}

void QMSIParam_Free(QMSIParam *p) { QJL_HeapFree(p); }
void QMSIParam_SetWord(QMSIParam *p, u16 word) { p->words[0] = word; }
void QMSIParam_SetSentence(QMSIParam *p, const QMSData *sentence) { QMSData_Copy(&p->sentence, sentence); }
u16 QMSIParam_GetWord(const QMSIParam *p) { return p->words[0]; }
void QMSIParam_GetWords(const QMSIParam *p, u16 *words) {
  words[0] = p->words[0];
  words[1] = p->words[1];
}
void QMSIParam_GetSentence(const QMSIParam *p, QMSData *sentence) { QMSData_Copy(sentence, &p->sentence); }
u32 QMSIParam_GetMode(const QMSIParam *p) { return p->mode; }
void *QMSIParam_GetVoskZuv(const QMSIParam *p) { return p->voskZuv; }
void *QMSIParam_GetWordSave(const QMSIParam *p) { return p->wordSave; }
BOOL QMSIParam_AreMovesEnabled(const QMSIParam *p) { return (p->options & QMSI_OPT_MOVES) != 0; }
BOOL QMSIParam_HasStartSentence(const QMSIParam *p) { return (p->options & QMSI_OPT_START_SENTENCE) != 0; }
BOOL QMSIParam_HasNumbers(const QMSIParam *p) { return (p->options & QMSI_OPT_NUMBERS) != 0; }
BOOL QMSIParam_IsCanceled(const QMSIParam *p) { return p->canceled; }
BOOL QMSIParam_IsChanged(const QMSIParam *p) { return p->changed; }

// What a mode does not enter may be left out (null).
BOOL IsSameAsStart(const QMSIParam *p, const u16 *words, const QMSData *sentence) {
  switch (p->mode) {
  // One-word mode ignores the second word, so a difference there does not count as a change.
  case QMSI_MODE_WORD: return !words || words[0] == p->words[0];
  case QMSI_MODE_TWO_WORDS: return !words || (words[0] == p->words[0] && words[1] == p->words[1]);
  case QMSI_MODE_SENTENCE: return !sentence || QMSData_Equals(sentence, &p->sentence);
  default: return TRUE;
  }
}

void QMSIParam_SetResult(QMSIParam *p, const u16 *words, const QMSData *sentence) {
  // Must come before the copies below: they overwrite the start value, and the comparison would
  // then find no difference.
  p->changed = IsSameAsStart(p, words, sentence) ? 0 : 1;
  p->canceled = 0;
  if (words) {
    // Both words are read whatever the mode, so a caller in one-word mode must still pass two.
    p->words[0] = words[0];
    p->words[1] = words[1];
  }
  if (sentence) QMSData_Copy(&p->sentence, sentence);
}

void QMSIParam_GetResult(const QMSIParam *p, u16 *words, QMSData *sentence) {
  // The pointer for the current mode must be valid; the other is not touched. One-word mode writes
  // words[0] alone.
  switch (p->mode) {
  case QMSI_MODE_WORD: words[0] = p->words[0]; break;
  case QMSI_MODE_TWO_WORDS: QMSIParam_GetWords(p, words); break;
  case QMSI_MODE_SENTENCE: QMSIParam_GetSentence(p, sentence); break;
  default: break;
  }
}

BOOL QMSIParam_IsUsingTouch(const QMSIParam *) { return GCTX_HIDIsUsingTouch(); }
void QMSIParam_SetUsingTouch(QMSIParam *, BOOL on) { GCTX_HIDSetUsingTouch(on); }

} // namespace QZ_NS
