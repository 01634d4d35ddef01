// Sentences: the 8-byte record of a sentence pattern with up to two words,
// the word numbering over thirteen categories, equivalent words, validation
// and repair of stored sentences, and the sentence word save block.
#pragma once
#include <cstddef>

#include "base/qz_types.h"

#include "m1/heap.h"

namespace QZ_NS {

// Stores a sentence as a pattern, chosen by type and id, plus up to two word numbers, so that text
// is looked up only when a string is needed. The same 8-byte record is used in the save block and
// in the input screen's parameters. Stored records can be checked, and the validating calls take
// them by writable pointer so that they can repair them in place. Words are 16-bit values that may
// also carry a plain number.
struct SaveControl;
struct QJL_StrBuf;
struct QJL_MsgData;

enum : u32 {
  QMS_TYPES = 7,
  QMS_WORD_SLOTS = 2,
  QMS_CATEGORIES = 13,
  QMS_WORD_GROUPS = 13,
  QMS_GROUP_WORDS = 4,
  QMS_EXCLUDED_WORDS = 12,
  QMS_LANGUAGES = 7,
  QMS_SAVED_SENTENCES = 20,
  QMS_SENTENCE_CHARS = 256,
  SAVE_BLOCK_SENTENCE_WORDS = 39,
};

// A word with bit 0x800 set is a number, and its low 11 bits are the value: 0x805 gives 5.
// QMS_NONE also has that bit set, so test for it before testing for a number.
enum : u16 {
  QMS_NONE = 0xFFFF,
  QMS_NUMBER_BIT = 0x800,
  QMS_WORD_MASK = 0x7FF,
  QMS_BAD_WORD = 1697,
};

struct QMSData {
  u16 type;
  u16 id;
  u16 words[QMS_WORD_SLOTS];
};
static_assert(sizeof(QMSData) == 8, "the sentence record");

struct QMSWordSave {
  u32 languageFlags;
  u32 zero;
  QMSData sentences[QMS_SAVED_SENTENCES];
};
// Two flag words of 4 bytes and 20 sentences of 8 bytes make 168. The block is stored in the save,
// so a changed size would shift its layout.
static_assert(sizeof(QMSWordSave) == 168, "the sentence word save");

struct QMSWordBank {
  HeapID heap;
  // One message file for each category, so that reading several words needn't open a file anew
  // each time.
  QJL_MsgData *files[QMS_CATEGORIES];
};

void QMSData_Clear(QMSData *s);
void QMSData_Init(QMSData *s, u32 type);
void QMSData_InitWithSentence(QMSData *s, u32 type, u32 id);
void QMSData_SetSentence(QMSData *s, u32 type, u32 id);
void QMSData_InitPreset(QMSData *s, u32 preset);
void QMSData_InitGreeting(QMSData *s);
BOOL QMSData_IsNotEmpty(const QMSData *s);
BOOL QMSData_IsComplete(const QMSData *s, HeapID heap);
u32 GetSentenceWordCount(u32 type, u32 id, HeapID heap);
u32 QMSData_GetType(const QMSData *s);
u32 QMSData_GetID(const QMSData *s);
u16 QMSData_GetWord(const QMSData *s, u32 i);
s32 QMSData_GetWordIndex(const QMSData *s, u32 i);
BOOL QMSData_IsWordNumber(const QMSData *s, u32 i);
void QMSData_SetWord(QMSData *s, u32 i, u16 word);
void QMSData_Copy(QMSData *dst, const QMSData *src);
BOOL QMSData_Equals(const QMSData *a, const QMSData *b);
u32 QMSData_GetSentenceCount(u32 type);
void QMSData_ClearUnusedWords(QMSData *s, HeapID heap);
BOOL QMSWord_IsNumber(u16 word);
u16 QMSWord_GetNumber(u16 word);
QJL_StrBuf *QMSData_GetSentenceString(const QMSData *s, HeapID heap);
QJL_StrBuf *QMSData_ToStringWithWords(const QMSData *s, HeapID heap, u32 count);
QJL_StrBuf *QMSData_ToString(const QMSData *s, HeapID heap);

BOOL QMSData_IsValid(const QMSData *s, HeapID heap);
// Unlike QMSData_IsValid, which takes a const record, this gets a writable pointer and can replace
// a bad word.
BOOL QMSWord_Validate(u16 *word, BOOL allowEmpty, BOOL allowNumbers);
BOOL QMSData_Validate(QMSData *s, BOOL allowEmpty, HeapID heap);
BOOL QMSNumber_Validate(u16 *number, BOOL allowZero);
BOOL IsExcludedWord(u16 word);

BOOL QMSWord_GetMessage(u16 word, u32 *category, u32 *index);
QMSWordBank *QMSWordBank_Create(HeapID heap);
void QMSWordBank_LoadWord(QMSWordBank *bank, u16 word, QJL_StrBuf *strbuf);
void QMSWordBank_Free(QMSWordBank *bank);
void loadSayingToString(u16 word, QJL_StrBuf *strbuf, HeapID heap);
// Goes the opposite way to QMSWord_GetMessage, but starts from a message file number where that
// call gives a category.
u16 QMSWord_FromMessage(u32 messageFile, u32 index);
BOOL QMSWord_AreEquivalent(u16 a, u16 b);

u32 QMSWordSave_GetSize(void);
void QMSWordSave_Init(void *save);
QMSWordSave *getZuvBlkAddress(SaveControl *save);
QMSData *QMSWordSave_GetSentence(QMSWordSave *save, u32 i);
void QMSWordSave_SetSentence(QMSWordSave *save, u32 i, const QMSData *sentence);
void QMSWordSave_SetLanguageFlag(QMSWordSave *save, u32 bit);
BOOL QMSWordSave_GetLanguageFlag(const QMSWordSave *save, u32 bit);

// The parameters of the sentence input: its mode, the two save blocks it
// reads, the start value and, once set, the result.
enum : u8 {
  QMSI_MODE_WORD = 0,
  QMSI_MODE_TWO_WORDS = 1,
  QMSI_MODE_SENTENCE = 2,
  // The options are separate bits at positions 0, 2 and 3; position 1 has no name here, so all
  // three together give 13.
  QMSI_OPT_MOVES = 1u << 0,
  QMSI_OPT_START_SENTENCE = 1u << 2,
  QMSI_OPT_NUMBERS = 1u << 3,
};

struct QMSIParam {
  u8 mode;
  u8 canceled;
  u8 changed;
  u8 options;
  u32 pad;
  void *voskZuv;
  void *wordSave;
  QMSData sentence;
  u16 words[QMS_WORD_SLOTS];
  u32 pad2;
};
// These figures need 8-byte pointers: 4 bytes of flags, 4 of padding and two pointers put the
// sentence at 24, and the sentence, words and final padding add 16 to reach 40.
static_assert(sizeof(QMSIParam) == 40 && offsetof(QMSIParam, sentence) == 24, "the sentence input parameters");

QMSIParam *QMSIParam_Create(u32 mode, u32 unused, const QMSData *startSentence, BOOL numbersAllowed, SaveControl *save,
                            HeapID heap);
void QMSIParam_Free(QMSIParam *p);
void QMSIParam_SetWord(QMSIParam *p, u16 word);
void QMSIParam_SetSentence(QMSIParam *p, const QMSData *sentence);
u16 QMSIParam_GetWord(const QMSIParam *p);
void QMSIParam_GetWords(const QMSIParam *p, u16 *words);
void QMSIParam_GetSentence(const QMSIParam *p, QMSData *sentence);
u32 QMSIParam_GetMode(const QMSIParam *p);
void *QMSIParam_GetVoskZuv(const QMSIParam *p);
void *QMSIParam_GetWordSave(const QMSIParam *p);
BOOL QMSIParam_AreMovesEnabled(const QMSIParam *p);
BOOL QMSIParam_HasStartSentence(const QMSIParam *p);
BOOL QMSIParam_HasNumbers(const QMSIParam *p);
BOOL QMSIParam_IsCanceled(const QMSIParam *p);
BOOL QMSIParam_IsChanged(const QMSIParam *p);
BOOL IsSameAsStart(const QMSIParam *p, const u16 *words, const QMSData *sentence);
void QMSIParam_SetResult(QMSIParam *p, const u16 *words, const QMSData *sentence);
void QMSIParam_GetResult(const QMSIParam *p, u16 *words, QMSData *sentence);
BOOL QMSIParam_IsUsingTouch(const QMSIParam *p);
void QMSIParam_SetUsingTouch(QMSIParam *p, BOOL on);

} // namespace QZ_NS
