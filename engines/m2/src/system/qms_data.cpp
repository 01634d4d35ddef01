// Sentence records, their texts and words, the checks of sentences received
// from another machine, and the sentence word save block.
#include "m2/qms_data.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/msgdata.h"
#include "m2/save_blocks.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Handles sentences made of a type, a number within that type and two word slots, and turns them
// into text. Words are numbered in one run through the categories: QMSWord_GetMessage splits a
// word into category and entry, and QMSWord_FromMessage goes the other way. The sentence's own
// text decides how many slots count, so completeness, cleaning and validation first load it
// through GetSentenceWordCount. Validation comes in two forms: QMSData_IsValid reports,
// QMSData_Validate repairs.
enum : u32 { NUMBER_MAX = 10, HOME_LANGUAGE = 2 };

// GroupHas reads at most QMS_GROUP_WORDS entries, even if length says more.
struct WordGroup {
  u16 *words;
  u32 length;
};
// Maps a language code to its bit position in the save's languageFlags.
struct LanguageFlag {
  u8 code;
  u8 bit;
};

QZ_MACHDATA static u16 sSentenceMsgFiles[QMS_TYPES];
QZ_MACHDATA static u16 sSentenceCounts[QMS_TYPES];
// These sizes and their order fix the word numbers: a word is its entry plus the sizes of the
// categories before it.
QZ_MACHDATA static u16 sCategoryWordCounts[QMS_CATEGORIES];
QZ_MACHDATA static u16 sCategoryMsgFiles[QMS_CATEGORIES];
QZ_MACHDATA static u16 sExcludedWords[QMS_EXCLUDED_WORDS];
QZ_MACHDATA static LanguageFlag sLanguageFlags[QMS_LANGUAGES];
QZ_ASSET(QZ_GAME_CODE, "qms_data_sSentenceMsgFiles", sSentenceMsgFiles, "u16")
QZ_ASSET(QZ_GAME_CODE, "qms_data_sSentenceCounts", sSentenceCounts, "u16")
QZ_ASSET(QZ_GAME_CODE, "qms_data_sCategoryWordCounts", sCategoryWordCounts, "u16")
QZ_ASSET(QZ_GAME_CODE, "qms_data_sCategoryMsgFiles", sCategoryMsgFiles, "u16")
QZ_ASSET(QZ_GAME_CODE, "qms_data_sExcludedWords", sExcludedWords, "u16")
QZ_ASSET(QZ_GAME_CODE, "qms_data_sLanguageFlags", sLanguageFlags, "u8*2")

#define QZ_WORD_GROUP_(n)                                   \
  QZ_MACHDATA static u16 sWordGroup##n[QMS_GROUP_WORDS];    \
  QZ_ASSET(QZ_GAME_CODE, "qms_data_sWordGroup" #n, sWordGroup##n, "u16")
QZ_WORD_GROUP_(0)
QZ_WORD_GROUP_(1)
QZ_WORD_GROUP_(2)
QZ_WORD_GROUP_(3)
QZ_WORD_GROUP_(4)
QZ_WORD_GROUP_(5)
QZ_WORD_GROUP_(6)
QZ_WORD_GROUP_(7)
QZ_WORD_GROUP_(8)
QZ_WORD_GROUP_(9)
QZ_WORD_GROUP_(10)
QZ_WORD_GROUP_(11)
QZ_WORD_GROUP_(12)
#undef QZ_WORD_GROUP_
// The lists are the program's; their lengths come from the ROM.
QZ_MACHDATA static WordGroup sWordGroups[QMS_WORD_GROUPS] = {
    {sWordGroup0, 0}, {sWordGroup1, 0}, {sWordGroup2, 0},   {sWordGroup3, 0},  {sWordGroup4, 0},
    {sWordGroup5, 0}, {sWordGroup6, 0}, {sWordGroup7, 0},   {sWordGroup8, 0},  {sWordGroup9, 0},
    {sWordGroup10, 0}, {sWordGroup11, 0}, {sWordGroup12, 0}};
QZ_ASSET(QZ_GAME_CODE, "qms_data_sWordGroups", sWordGroups, "ptr,u32")

// ---------------------------------------------------------------- records

void QMSData_Clear(QMSData *sentence) {
  // The type alone marks a sentence as empty; id keeps its old value, which QMSData_Equals still
  // compares.
  sentence->type = QMS_NONE;
  sentence->words[0] = sentence->words[1] = QMS_NONE;
}

void QMSData_Init(QMSData *sentence, u32 type) { QMSData_InitWithSentence(sentence, type, 0); }

void QMSData_InitWithSentence(QMSData *sentence, u32 type, u32 number) {
  sentence->type = (u16)type;
  sentence->id = (u16)number;
  sentence->words[0] = sentence->words[1] = QMS_NONE;
}

void QMSData_SetSentence(QMSData *sentence, u32 type, u32 number) {
  // The words stay as they were; QMSData_ClearUnusedWords drops those the new text has no place
  // for.
  sentence->type = (u16)type;
  sentence->id = (u16)number;
}

void QMSData_InitPreset(QMSData *sentence, u32 preset) {
  // Type, sentence number and first word: preset 3 is sentence 13 of type 2 with word 1395 and an
  // empty second slot. A preset of 4 or more leaves the sentence untouched.
  static constexpr u16 kPresets[4][3] = {{1, 0, 1490}, {2, 0, 1485}, {3, 0, 1639}, {2, 13, 1395}};
  if (preset >= 4) return;
  QMSData_InitWithSentence(sentence, kPresets[preset][0], kPresets[preset][1]);
  sentence->words[0] = kPresets[preset][2];
}

void QMSData_InitGreeting(QMSData *sentence) {
  QMSData_InitWithSentence(sentence, 0, 1);
  sentence->words[0] = 1423;
}

BOOL QMSData_IsNotEmpty(const QMSData *sentence) { return sentence->type != QMS_NONE; }
u32 QMSData_GetType(const QMSData *sentence) { return sentence->type; }
u32 QMSData_GetID(const QMSData *sentence) { return sentence->id; }
u16 QMSData_GetWord(const QMSData *sentence, u32 slot) { return slot < QMS_WORD_SLOTS ? sentence->words[slot] : (u16)QMS_NONE; }

u16 QMSData_GetWordIndex(const QMSData *sentence, u32 slot) {
  const u16 w = QMSData_GetWord(sentence, slot);
  // Tested before masking, which would turn the empty mark into an ordinary-looking index.
  return w == QMS_NONE ? (u16)QMS_NONE : (u16)(w & QMS_WORD_MASK);
}

void QMSData_SetWord(QMSData *sentence, u32 slot, u16 word) {
  if (slot < QMS_WORD_SLOTS) sentence->words[slot] = word;
}

BOOL QMSWord_IsNumber(u16 word) { return word != QMS_NONE && (word & QMS_NUMBER_BIT) != 0; }
u16 QMSWord_GetNumber(u16 word) { return (u16)(word & QMS_WORD_MASK); }
BOOL QMSData_IsWordNumber(const QMSData *sentence, u32 slot) { return QMSWord_IsNumber(QMSData_GetWord(sentence, slot)); }

BOOL QMSData_Equals(const QMSData *a, const QMSData *b) {
  return a->type == b->type && a->id == b->id && a->words[0] == b->words[0] && a->words[1] == b->words[1];
}

void QMSData_Copy(QMSData *destination, const QMSData *source) { std::memcpy(destination, source, sizeof(QMSData)); }

u32 QMSData_GetSentenceCount(u32 type) { return type < QMS_TYPES ? sSentenceCounts[type] : 0; }

// ---------------------------------------------------------------- texts

static BOOL SentenceExists(u32 type, u32 number) { return type < QMS_TYPES && number < sSentenceCounts[type]; }

// The sentence's text without its words; empty for a sentence that does not exist.
static QJL_StrBuf *SentenceText(u32 type, u32 number, HeapID heap) {
  // The buffer is made even for a missing sentence, so callers free the result in either case.
  QJL_StrBuf *text = QJL_StrBufCreate(QMS_SENTENCE_CHARS, heap);
  if (!SentenceExists(type, number)) return text;
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, sSentenceMsgFiles[type], heap);
  QJL_MsgDataLoadStrbuf(msg, number, text);
  QJL_MsgDataFree(msg);
  return text;
}

u32 GetSentenceWordCount(u32 type, u32 number, HeapID heap) {
  QJL_StrBuf *text = SentenceText(type, number, heap);
  // Counts the places in the text that take a word, capped at the slots a sentence has.
  const u32 n = QJL_StrCmdGetWordSetCommandCount(text);
  QJL_StrBufFree(text);
  return n < QMS_WORD_SLOTS ? n : QMS_WORD_SLOTS;
}

BOOL QMSData_IsComplete(const QMSData *sentence, HeapID heap) {
  // A missing sentence has an empty text and so no slots to fill, which makes it complete here;
  // QMSData_IsValid turns it down.
  const u32 used = GetSentenceWordCount(sentence->type, sentence->id, heap);
  for (u32 i = 0; i < used; i++)
    if (sentence->words[i] == QMS_NONE) return FALSE;
  return TRUE;
}

void QMSData_ClearUnusedWords(QMSData *sentence, HeapID heap) {
  // Starts at the first slot the text does not use: with one place in the text, slot 0 stays and
  // slot 1 is emptied.
  for (u32 i = GetSentenceWordCount(sentence->type, sentence->id, heap); i < QMS_WORD_SLOTS; i++)
    sentence->words[i] = QMS_NONE;
}

QJL_StrBuf *QMSData_ToString(const QMSData *sentence, HeapID heap) {
  return QMSData_ToStringWithWords(sentence, heap, QMS_WORD_SLOTS);
}

QJL_StrBuf *QMSData_ToStringWithWords(const QMSData *sentence, HeapID heap, u32 slots) {
  QJL_WordSet *set = QJL_WordSetSystemCreateDefault(heap);
  for (u32 i = 0; i < slots && i < QMS_WORD_SLOTS; i++) {
    // Numbers have to be sorted out before the saying is loaded, since the word lookup masks its
    // input and would take number 5 for word 5. An empty slot gets marker 1.
    const u16 w = sentence->words[i];
    if (w == QMS_NONE) WordSet_SetSlotMarkerFlag(set, i, 1);
    else if (QMSWord_IsNumber(w)) WordSet_SetSlotMarkerFlag(set, i, QMSWord_GetNumber(w));
    else loadSayingForDisplay(set, i, w);
  }
  QJL_StrBuf *text = SentenceText(sentence->type, sentence->id, heap);
  QJL_StrBuf *out = QJL_StrBufCreate(QMS_SENTENCE_CHARS, heap);
  QJL_WordSetFormatStrbuf(set, out, text);
  QJL_StrBufFree(text);
  QJL_WordSetSystemFree(set);
  return out;
}

QJL_StrBuf *QMSData_GetSentenceString(const QMSData *sentence, HeapID heap) {
  return SentenceText(sentence->type, sentence->id, heap);
}

void loadSayingToString(u16 word, QJL_StrBuf *buffer, HeapID heap) {
  // Cleared first, so that an empty or unknown word gives an empty text.
  QJL_StrBufClear(buffer);
  u32 category, entry;
  if (word == QMS_NONE || !QMSWord_GetMessage(word, &category, &entry)) return;
  // The category's file is opened and closed for this one word; a QMSWordBank keeps the files
  // loaded for repeated use.
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, sCategoryMsgFiles[category], heap);
  QJL_MsgDataLoadStrbuf(msg, entry, buffer);
  QJL_MsgDataFree(msg);
}

// ---------------------------------------------------------------- words

BOOL QMSWord_GetMessage(u16 word, u32 *category, u32 *entry) {
  // Walks the categories until the word falls below the running total. If the sizes were 100 and
  // 50, word 120 would be past the first and give category 1, entry 20. A word past the last
  // category gives FALSE and leaves the outputs unset.
  const u32 w = word & QMS_WORD_MASK;
  u32 before = 0;
  for (u32 c = 0; c < QMS_CATEGORIES; c++) {
    if (w < before + sCategoryWordCounts[c]) {
      *category = c;
      *entry = w - before;
      return TRUE;
    }
    before += sCategoryWordCounts[c];
  }
  return FALSE;
}

u16 QMSWord_FromMessage(u32 file, u32 entry) {
  u32 before = 0;
  for (u32 c = 0; c < QMS_CATEGORIES; c++) {
    // With sizes 100 and 50, entry 20 of the second category's file gives word 120. The entry is
    // not checked here: it must be below the category's size, or the number falls in a later
    // category.
    if (sCategoryMsgFiles[c] == file) return (u16)(before + entry);
    before += sCategoryWordCounts[c];
  }
  return QMS_NONE;
}

static BOOL GroupHas(const WordGroup &g, u16 word) {
  const u32 n = g.length < QMS_GROUP_WORDS ? g.length : QMS_GROUP_WORDS;
  for (u32 i = 0; i < n; i++)
    if (g.words[i] == word) return TRUE;
  return FALSE;
}

BOOL QMSWord_AreEquivalent(u16 a, u16 b) {
  if (a == b) return TRUE;
  // The first group holding a decides and later ones are not searched, so a word should stand in
  // one group only.
  for (const WordGroup &g : sWordGroups)
    if (GroupHas(g, a)) return GroupHas(g, b);
  return FALSE;
}

QMSWordBank *QMSWordBank_Create(HeapID heap) {
  QMSWordBank *bank = (QMSWordBank *)QJL_HeapAlloc(heap, sizeof(QMSWordBank), TRUE);
  bank->heap = heap;
  for (u32 c = 0; c < QMS_CATEGORIES; c++)
    bank->files[c] = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, sCategoryMsgFiles[c], heap);
  return bank;
}

void QMSWordBank_Free(QMSWordBank *bank) {
  // The files are freed before the bank, which holds the pointers to them.
  for (QJL_MsgData *m : bank->files) QJL_MsgDataFree(m);
  QJL_HeapFree(bank);
}

void QMSWordBank_LoadWord(QMSWordBank *bank, u16 word, QJL_StrBuf *buffer) {
  QJL_StrBufClear(buffer);
  u32 category, entry;
  if (word != QMS_NONE && QMSWord_GetMessage(word, &category, &entry))
    QJL_MsgDataLoadStrbuf(bank->files[category], entry, buffer);
}

// ---------------------------------------------------------------- validation

static BOOL WordExists(u16 word) {
  u32 category, entry;
  return QMSWord_GetMessage(word, &category, &entry);
}

BOOL IsExcludedWord(u16 word) {
  for (u16 w : sExcludedWords)
    if (w == word) return TRUE;
  return FALSE;
}

BOOL QMSData_IsValid(const QMSData *sentence, HeapID heap) {
  // Without this test a missing sentence, having no slots to check, would pass.
  if (!SentenceExists(sentence->type, sentence->id)) return FALSE;
  const u32 used = GetSentenceWordCount(sentence->type, sentence->id, heap);
  for (u32 i = 0; i < used; i++) {
    const u16 w = sentence->words[i];
    // Numbers must be 1 to 10 and words must exist. Excluded words pass here, though
    // QMSWord_Validate turns them away.
    if (QMSWord_IsNumber(w)) {
      const u16 n = QMSWord_GetNumber(w);
      if (n < 1 || n > NUMBER_MAX) return FALSE;
    } else if (w == QMS_NONE || !WordExists(w)) {
      return FALSE;
    }
  }
  return TRUE;
}

BOOL QMSData_Validate(QMSData *sentence, BOOL allowEmpty, HeapID heap) {
  BOOL ok = TRUE;
  if (!SentenceExists(sentence->type, sentence->id)) {
    sentence->type = 0;
    sentence->id = 0;
    ok = FALSE;
  }
  // Counted after the repair, so the words are checked against the sentence now in the record.
  // Slots its text does not use are left alone.
  const u32 used = GetSentenceWordCount(sentence->type, sentence->id, heap);
  for (u32 i = 0; i < used; i++) {
    const u16 w = QMSWord_Validate(sentence->words[i], allowEmpty, TRUE);
    if (w != sentence->words[i]) ok = FALSE;
    sentence->words[i] = w;
  }
  return ok;
}

// Gives the word back if it passes and QMS_BAD_WORD if not, so QMSData_Validate sees a failure as
// a changed word.
u16 QMSWord_Validate(u16 word, BOOL allowEmpty, BOOL allowNumber) {
  if (word == QMS_NONE) return allowEmpty ? word : (u16)QMS_BAD_WORD;
  if (QMSWord_IsNumber(word)) {
    const u16 n = QMSWord_GetNumber(word);
    return allowNumber && n >= 1 && n <= NUMBER_MAX ? word : (u16)QMS_BAD_WORD;
  }
  return WordExists(word) && !IsExcludedWord(word) ? word : (u16)QMS_BAD_WORD;
}

u16 QMSNumber_Validate(u16 number, BOOL allowZero) {
  // 0 is kept if allowed; other values outside 1 to 10 become 1, so 11 gives 1.
  if (number == 0 && allowZero) return 0;
  return number >= 1 && number <= NUMBER_MAX ? number : 1;
}

// ---------------------------------------------------------------- the word save

u32 QMSWordSave_GetSize(void) { return sizeof(QMSWordSave); }

void QMSWordSave_Init(void *block) {
  QMSWordSave *save = (QMSWordSave *)block;
  std::memset(save, 0, sizeof *save);
  // Zero is itself a word number, so the cleared slots must be marked empty separately.
  for (QMSData &s : save->sentences) s.words[0] = s.words[1] = QMS_NONE;
  for (const LanguageFlag &f : sLanguageFlags)
    if (f.code == HOME_LANGUAGE) {
      QMSWordSave_SetLanguageFlag(save, f.bit);
      break;
    }
}

// The pointer reaches into the block itself, so writes through it change the saved sentence; an
// index past the last one gives null.
QMSData *QMSWordSave_GetSentence(QMSWordSave *save, u32 i) {
  return i < QMS_SAVED_SENTENCES ? &save->sentences[i] : nullptr;
}

void QMSWordSave_SetSentence(QMSWordSave *save, u32 i, const QMSData *sentence) {
  if (i < QMS_SAVED_SENTENCES) QMSData_Copy(&save->sentences[i], sentence);
}

void QMSWordSave_SetLanguageFlag(QMSWordSave *save, u32 bit) {
  // Shifting a 32-bit value by 32 or more is undefined, so such bits are ignored here and read
  // back as FALSE.
  if (bit < 32) save->languageFlags |= 1u << bit;
}

BOOL QMSWordSave_GetLanguageFlag(const QMSWordSave *save, u32 bit) {
  return bit < 32 && (save->languageFlags >> bit) & 1;
}

QMSWordSave *getZuvBlkAddress(SaveControl *save) {
  return (QMSWordSave *)SaveControl_GetBlockPtr(save, SAVE_BLOCK_SENTENCE_WORDS);
}

} // namespace QZ_NS
