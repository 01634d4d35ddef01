// The sentence input application's parameter record: what is entered, the
// start value, the word groups offered, and the result.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

// Carries a request into the input screen and its answer back in one heap record, which the caller
// creates, reads the flags and the words or sentence from, and then frees.
struct SaveControl;
struct QMSData;

enum : u8 { QMSI_MODE_WORD = 0, QMSI_MODE_TWO_WORDS = 1, QMSI_MODE_SENTENCE = 2 };
// Bits that combine in options: 12 means a start sentence plus numbers, with moves off.
enum : u8 { QMSI_OPT_MOVES = 1 << 0, QMSI_OPT_START_SENTENCE = 1 << 2, QMSI_OPT_NUMBERS = 1 << 3 };
enum : u16 { QMSI_WORD_NONE = 0xFFFF };

struct QMSIParam {
  u8 mode;
  u8 canceled;
  u8 changed;
  u8 options;
  void *wordSave;
  void *creatureIndex;
  // QMSData is only declared in this header, so the sentence is kept as raw bytes and has to fit
  // in eight.
  u8 sentence[8];
  u16 words[2];
};

QMSIParam *QMSIParam_Create(u32 mode, u32 ignored, const QMSData *startSentence, BOOL numbers, SaveControl *save,
                            HeapID heap);
void QMSIParam_Free(QMSIParam *param);
void QMSIParam_SetWord(QMSIParam *param, u16 word);
void QMSIParam_SetSentence(QMSIParam *param, const QMSData *sentence);
BOOL QMSIParam_IsCanceled(const QMSIParam *param);
BOOL QMSIParam_IsChanged(const QMSIParam *param);
u16 QMSIParam_GetWord(const QMSIParam *param);
// Takes no length; the record holds two words, so out needs room for both.
void QMSIParam_GetWords(const QMSIParam *param, u16 *out);
void QMSIParam_GetSentence(const QMSIParam *param, QMSData *out);
u32 QMSIParam_GetMode(const QMSIParam *param);
void *QMSIParam_GetVoskZuv(const QMSIParam *param);
void *QMSIParam_GetWordSave(const QMSIParam *param);
BOOL QMSIParam_AreMovesEnabled(const QMSIParam *param);
BOOL QMSIParam_HasStartSentence(const QMSIParam *param);
BOOL QMSIParam_HasNumbers(const QMSIParam *param);
void QMSIParam_GetResult(const QMSIParam *param, u16 *outWords, QMSData *outSentence);
void QMSIParam_SetResult(QMSIParam *param, const u16 *words, const QMSData *sentence);
BOOL QMSIParam_IsUsingTouch(const QMSIParam *param);
void QMSIParam_SetUsingTouch(QMSIParam *param, BOOL on);

} // namespace QZ_NS
