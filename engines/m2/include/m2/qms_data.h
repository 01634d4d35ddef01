// Sentences: the 8-byte record of a sentence pattern with up to two word
// slots, the vocabulary's numbering over thirteen categories, equivalent
// words, validation of received sentences, and the sentence word save.
#pragma once
#include "base/qz_types.h"

#include "m2/heap.h"

namespace QZ_NS {

// Stores a sentence as numbers instead of text: a type and id choose the pattern, and each word
// slot holds a vocabulary index or a tagged number. To show one, a word is turned into a category
// and an entry, and the text is read from that category's message file. Sentences received from
// elsewhere go through the validation calls before use. The same 8-byte record is used in memory
// and in the save block.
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

enum : u16 {
  QMS_NONE = 0xFFFF,
  // Bit 11 marks a number and the low 11 bits carry the value: 0x805 is the number 5. QMS_NONE has
  // this bit set too, so test for an empty slot before testing for a number.
  QMS_NUMBER_BIT = 0x800,
  QMS_WORD_MASK = 0x7FF,
  QMS_BAD_WORD = 1697,
};

struct QMSData {
  u16 type;
  u16 id;
  u16 words[QMS_WORD_SLOTS];
};
// Two bytes each for type and id and four for the words; the saved block is built from this size.
static_assert(sizeof(QMSData) == 8, "the sentence record");

struct QMSWordSave {
  // Flags are reached by bit number in one u32, so the bit must be below 32.
  u32 languageFlags;
  u32 zero;
  QMSData sentences[QMS_SAVED_SENTENCES];
};
// 8 bytes of header and 20 sentences of 8 bytes. Changing the count changes the size of the saved
// data.
static_assert(sizeof(QMSWordSave) == 168, "the sentence word save");

struct QMSWordBank {
  u32 heap;
  u32 unused;
  // One file per category, in category order, so the category found for a word is the index here.
  QJL_MsgData *files[QMS_CATEGORIES];
};
static_assert(sizeof(QMSWordBank) == 112, "the word bank");

void QMSData_Clear(QMSData *sentence);
void QMSData_Init(QMSData *sentence, u32 type);
void QMSData_InitWithSentence(QMSData *sentence, u32 type, u32 number);
void QMSData_SetSentence(QMSData *sentence, u32 type, u32 number);
void QMSData_InitPreset(QMSData *sentence, u32 preset);
void QMSData_InitGreeting(QMSData *sentence);
BOOL QMSData_IsNotEmpty(const QMSData *sentence);
u32 QMSData_GetType(const QMSData *sentence);
u32 QMSData_GetID(const QMSData *sentence);
u16 QMSData_GetWord(const QMSData *sentence, u32 slot);
u16 QMSData_GetWordIndex(const QMSData *sentence, u32 slot);
void QMSData_SetWord(QMSData *sentence, u32 slot, u16 word);
BOOL QMSData_IsWordNumber(const QMSData *sentence, u32 slot);
BOOL QMSWord_IsNumber(u16 word);
u16 QMSWord_GetNumber(u16 word);
BOOL QMSData_Equals(const QMSData *a, const QMSData *b);
void QMSData_Copy(QMSData *destination, const QMSData *source);
u32 QMSData_GetSentenceCount(u32 type);
u32 GetSentenceWordCount(u32 type, u32 number, HeapID heap);
BOOL QMSData_IsComplete(const QMSData *sentence, HeapID heap);
void QMSData_ClearUnusedWords(QMSData *sentence, HeapID heap);

QJL_StrBuf *QMSData_ToString(const QMSData *sentence, HeapID heap);
QJL_StrBuf *QMSData_ToStringWithWords(const QMSData *sentence, HeapID heap, u32 slots);
QJL_StrBuf *QMSData_GetSentenceString(const QMSData *sentence, HeapID heap);
void loadSayingToString(u16 word, QJL_StrBuf *buffer, HeapID heap);

// Use category and entry only when this returns TRUE.
BOOL QMSWord_GetMessage(u16 word, u32 *category, u32 *entry);
u16 QMSWord_FromMessage(u32 file, u32 entry);
BOOL QMSWord_AreEquivalent(u16 a, u16 b);
QMSWordBank *QMSWordBank_Create(HeapID heap);
void QMSWordBank_Free(QMSWordBank *bank);
void QMSWordBank_LoadWord(QMSWordBank *bank, u16 word, QJL_StrBuf *buffer);

BOOL QMSData_IsValid(const QMSData *sentence, HeapID heap);
// Unlike QMSData_IsValid this takes a sentence it can change, so work on a copy if the original
// must be kept.
BOOL QMSData_Validate(QMSData *sentence, BOOL allowEmpty, HeapID heap);
// The word comes in by value, so a corrected word reaches the sentence only if the caller stores
// the result.
u16 QMSWord_Validate(u16 word, BOOL allowEmpty, BOOL allowNumber);
BOOL IsExcludedWord(u16 word);
u16 QMSNumber_Validate(u16 number, BOOL allowZero);

u32 QMSWordSave_GetSize(void);
void QMSWordSave_Init(void *save);
QMSData *QMSWordSave_GetSentence(QMSWordSave *save, u32 i);
void QMSWordSave_SetSentence(QMSWordSave *save, u32 i, const QMSData *sentence);
void QMSWordSave_SetLanguageFlag(QMSWordSave *save, u32 bit);
BOOL QMSWordSave_GetLanguageFlag(const QMSWordSave *save, u32 bit);
QMSWordSave *getZuvBlkAddress(SaveControl *save);

} // namespace QZ_NS
