// Sentence records, their patterns and words, the checks and repair of
// stored sentences, and the sentence word save block.
#include "m1/qms_data.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m1/msgdata.h"
#include "m1/personal.h"
#include "m1/save_control.h"
#include "m1/strbuf.h"
#include "m1/wordset.h"

namespace QZ_NS {

// Builds, checks, repairs and prints short sentences made of a pattern and up to two words. A type
// and an id select the pattern from a message file, and each word slot holds a vocabulary number,
// a flagged plain number or QMS_NONE. Vocabulary numbers run on through all the categories, so a
// lookup walks the category sizes to find the message file and line. The checks come in two kinds:
// some only answer, others also replace what they reject. The save block keeps a fixed set of
// sentences and a word of language flags.
enum : u32 { NUMBER_MAX = 10, HOME_LANGUAGE = 2 };

// Pairs a language code with the number of its bit in the save's languageFlags; the bit is an
// index to shift by, not a mask.
struct LanguageRow {
  u16 code;
  u16 bit;
};

QZ_MACHDATA char qms_data_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "qms_data_sFileName", qms_data_sFileName, "u8")
QZ_MACHDATA static u16 sSentenceMsgFiles[QMS_TYPES];
QZ_ASSET(QZ_GAME_CODE, "qms_data_sSentenceMsgFiles", sSentenceMsgFiles, "u16")
QZ_MACHDATA static u8 sSentenceCounts[QMS_TYPES];
// Runs parallel to sSentenceMsgFiles: the same type indexes both, and ids below this count exist.
QZ_ASSET(QZ_GAME_CODE, "qms_data_sSentenceCounts", sSentenceCounts, "u8")
QZ_MACHDATA static u16 sCategoryMsgFiles[QMS_CATEGORIES];
QZ_ASSET(QZ_GAME_CODE, "qms_data_sCategoryMsgFiles", sCategoryMsgFiles, "u16")
QZ_MACHDATA static u16 sCategoryWordCounts[QMS_CATEGORIES];
// The running totals of these counts define the word numbers. Changing a count or the order of the
// categories renumbers the words after it, including those in stored sentences.
QZ_ASSET(QZ_GAME_CODE, "qms_data_sCategoryWordCounts", sCategoryWordCounts, "u16")
QZ_MACHDATA static u16 sExcludedWords[QMS_EXCLUDED_WORDS];
QZ_ASSET(QZ_GAME_CODE, "qms_data_sExcludedWords", sExcludedWords, "u16")
// Each group a row of words, unused places 0xFFFF.
QZ_MACHDATA static u16 sEquivalentWords[QMS_WORD_GROUPS][QMS_GROUP_WORDS];
QZ_ASSET(QZ_GAME_CODE, "qms_data_sEquivalentWords", sEquivalentWords, "u16")
QZ_MACHDATA static LanguageRow sLanguages[QMS_LANGUAGES];
QZ_ASSET(QZ_GAME_CODE, "qms_data_sLanguages", sLanguages, "u16*2")

// ---------------------------------------------------------------- records

void QMSData_Clear(QMSData *s) { s->type = s->words[0] = s->words[1] = QMS_NONE; }

// Empties both word slots, unlike QMSData_SetSentence, which changes the pattern and keeps the
// chosen words.
void QMSData_InitWithSentence(QMSData *s, u32 type, u32 id) {
  s->type = (u16)type;
  s->id = (u16)id;
  s->words[0] = s->words[1] = QMS_NONE;
}
void QMSData_Init(QMSData *s, u32 type) { QMSData_InitWithSentence(s, type, 0); }
void QMSData_SetSentence(QMSData *s, u32 type, u32 id) {
  s->type = (u16)type;
  s->id = (u16)id;
}

// Each row is type, id and first word: preset 3 gives type 2, id 13 and word 1395, with the second
// slot empty. A preset of 4 or more leaves the record as it was.
void QMSData_InitPreset(QMSData *s, u32 preset) {
  static constexpr u16 kPresets[4][3] = {{1, 0, 1490}, {2, 0, 1485}, {3, 0, 1639}, {2, 13, 1395}};
  if (preset >= 4) return;
  QMSData_InitWithSentence(s, kPresets[preset][0], kPresets[preset][1]);
  s->words[0] = kPresets[preset][2];
}

void QMSData_InitGreeting(QMSData *s) {
  QMSData_InitWithSentence(s, 0, 1);
  s->words[0] = 1423;
}

// Only the type decides. QMSData_Clear marks a record empty through it and leaves the id alone, so
// the id of an empty record means nothing.
BOOL QMSData_IsNotEmpty(const QMSData *s) { return s->type != QMS_NONE; }
u32 QMSData_GetType(const QMSData *s) { return s->type; }
u32 QMSData_GetID(const QMSData *s) { return s->id; }
u16 QMSData_GetWord(const QMSData *s, u32 i) { return i < QMS_WORD_SLOTS ? s->words[i] : (u16)QMS_NONE; }
// Removes the flag bits, so a number word and a vocabulary word can give the same result;
// QMSData_IsWordNumber tells them apart.
s32 QMSData_GetWordIndex(const QMSData *s, u32 i) {
  const u16 w = QMSData_GetWord(s, i);
  return w == QMS_NONE ? -1 : (s32)(w & QMS_WORD_MASK);
}
void QMSData_SetWord(QMSData *s, u32 i, u16 word) {
  if (i < QMS_WORD_SLOTS) s->words[i] = word;
}
// QMS_NONE is ruled out first, so that an empty slot is not taken for a number because of the bits
// in its value.
BOOL QMSWord_IsNumber(u16 word) { return word != QMS_NONE && (word & QMS_NUMBER_BIT) != 0; }
u16 QMSWord_GetNumber(u16 word) { return (u16)(word & QMS_WORD_MASK); }
BOOL QMSData_IsWordNumber(const QMSData *s, u32 i) { return QMSWord_IsNumber(QMSData_GetWord(s, i)); }
void QMSData_Copy(QMSData *dst, const QMSData *src) { std::memcpy(dst, src, sizeof *dst); }
// Both slots are compared even if the pattern uses fewer, so a leftover word makes two sentences
// differ that read the same. QMSData_ClearUnusedWords removes such leftovers.
BOOL QMSData_Equals(const QMSData *a, const QMSData *b) {
  return a->type == b->type && a->id == b->id && a->words[0] == b->words[0] && a->words[1] == b->words[1];
}
u32 QMSData_GetSentenceCount(u32 type) { return type < QMS_TYPES ? sSentenceCounts[type] : 0; }

// ---------------------------------------------------------------- patterns

static BOOL SentenceExists(u32 type, u32 id) { return type < QMS_TYPES && id < sSentenceCounts[type]; }

// The pattern of a sentence; empty for one that does not exist.
static QJL_StrBuf *Pattern(u32 type, u32 id, HeapID heap) {
  // Created before the checks so that each path returns a buffer; callers can use and free it
  // without telling the cases apart.
  QJL_StrBuf *text = QJL_StrBufCreate(QMS_SENTENCE_CHARS, heap);
  if (!SentenceExists(type, id)) return text;
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, ARC_MESSAGES, sSentenceMsgFiles[type], heap);
  if (!msg) return text;
  QJL_MsgDataLoadStrbuf(msg, id, text);
  QJL_MsgDataFree(msg);
  return text;
}

// At most two words: a pattern with more marks takes the first two.
u32 GetSentenceWordCount(u32 type, u32 id, HeapID heap) {
  // Loads the pattern's message on each call just to count its marks, so keep the result instead
  // of calling this in a loop.
  QJL_StrBuf *text = Pattern(type, id, heap);
  const u32 n = QJL_StrCmdGetWordSetCommandCount(text);
  QJL_StrBufFree(text);
  return n < QMS_WORD_SLOTS ? n : QMS_WORD_SLOTS;
}

// Does not ask whether the sentence or its words exist, only whether the slots in use are filled;
// QMSData_IsValid makes the other checks.
BOOL QMSData_IsComplete(const QMSData *s, HeapID heap) {
  const u32 used = GetSentenceWordCount(s->type, s->id, heap);
  for (u32 i = 0; i < used; i++)
    if (s->words[i] == QMS_NONE) return FALSE;
  return TRUE;
}

// Starts at the first slot the pattern does not use: with one mark, words[0] stays and words[1] is
// emptied.
void QMSData_ClearUnusedWords(QMSData *s, HeapID heap) {
  for (u32 i = GetSentenceWordCount(s->type, s->id, heap); i < QMS_WORD_SLOTS; i++) s->words[i] = QMS_NONE;
}

QJL_StrBuf *QMSData_GetSentenceString(const QMSData *s, HeapID heap) { return Pattern(s->type, s->id, heap); }

// Each of the first `count` words in its slot: a missing word leaves mark 1,
// a number word its number, so the drawer finds the gap they leave.
QJL_StrBuf *QMSData_ToStringWithWords(const QMSData *s, HeapID heap, u32 count) {
  QJL_WordSet *set = QJL_WordSetSystemCreateDefault(heap);
  for (u32 i = 0; i < count && i < QMS_WORD_SLOTS; i++) {
    const u16 word = s->words[i];
    if (word == QMS_NONE) WordSet_SetSlotMarkerFlag(set, i, 1);
    else if (QMSWord_IsNumber(word)) WordSet_SetSlotMarkerFlag(set, i, QMSWord_GetNumber(word));
    else loadSayingForDisplay(set, i, word);
  }
  QJL_StrBuf *pattern = Pattern(s->type, s->id, heap);
  QJL_StrBuf *out = QJL_StrBufCreate(QMS_SENTENCE_CHARS, heap);
  // The words are put into the pattern's marks here, so the set and the pattern must live until
  // this call is done. Only the result is left for the caller to free.
  QJL_WordSetFormatStrbuf(set, out, pattern);
  QJL_StrBufFree(pattern);
  QJL_WordSetSystemFree(set);
  return out;
}

QJL_StrBuf *QMSData_ToString(const QMSData *s, HeapID heap) { return QMSData_ToStringWithWords(s, heap, QMS_WORD_SLOTS); }

// ---------------------------------------------------------------- words

BOOL QMSWord_GetMessage(u16 word, u32 *category, u32 *index) {
  // The mask drops the number flag, so a plain number would be found as an ordinary word; callers
  // that accept numbers must test QMSWord_IsNumber first.
  const u32 w = word & QMS_WORD_MASK;
  u32 before = 0;
  for (u32 c = 0; c < QMS_CATEGORIES; c++) {
    // The total in before is the number of the category's first word. If the first two categories
    // held 10 and 5 words, word 12 would fail 12 < 10, pass 12 < 15 and give category 1, index 2.
    if (w < before + sCategoryWordCounts[c]) {
      *category = c;
      *index = w - before;
      return TRUE;
    }
    before += sCategoryWordCounts[c];
  }
  // The outputs are not written on this path, so callers must not use them after FALSE.
  return FALSE;
}

// The inverse of QMSWord_GetMessage, starting from a message file. The index is not compared with
// the category's size, so it must lie within it, or the number falls into a later category.
u16 QMSWord_FromMessage(u32 messageFile, u32 index) {
  u32 before = 0;
  for (u32 c = 0; c < QMS_CATEGORIES; c++) {
    if (sCategoryMsgFiles[c] == messageFile) return (u16)(before + index);
    before += sCategoryWordCounts[c];
  }
  return QMS_NONE;
}

static s32 GroupOf(u16 word) {
  for (u32 g = 0; g < QMS_WORD_GROUPS; g++)
    for (u16 w : sEquivalentWords[g])
      if (w != QMS_NONE && w == word) return (s32)g;
  return -1;
}

// Two words outside the groups both give -1, so the test for g >= 0 keeps them from counting as
// equivalent. The first comparison lets such a word still match itself.
BOOL QMSWord_AreEquivalent(u16 a, u16 b) {
  if (a == b) return TRUE;
  const s32 g = GroupOf(a);
  return g >= 0 && g == GroupOf(b);
}

// Opens the message data of all categories at once, for callers that show many words. A load may
// give null; the other bank functions test for that.
QMSWordBank *QMSWordBank_Create(HeapID heap) {
  QMSWordBank *bank = (QMSWordBank *)QJL_HeapAllocate(heap, sizeof(QMSWordBank), TRUE, __FILE__, __LINE__);
  bank->heap = heap;
  for (u32 c = 0; c < QMS_CATEGORIES; c++)
    bank->files[c] = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, ARC_MESSAGES, sCategoryMsgFiles[c], heap);
  return bank;
}

// The message data goes first, because the pointers to it are inside the bank.
void QMSWordBank_Free(QMSWordBank *bank) {
  for (QJL_MsgData *m : bank->files)
    if (m) QJL_MsgDataFree(m);
  QJL_HeapFree(bank);
}

// Cleared first, so an empty slot, an unknown word or an unloaded category gives an empty string
// and not the previous word.
void QMSWordBank_LoadWord(QMSWordBank *bank, u16 word, QJL_StrBuf *strbuf) {
  QJL_StrBufClear(strbuf);
  u32 category, index;
  if (word != QMS_NONE && QMSWord_GetMessage(word, &category, &index) && bank->files[category])
    QJL_MsgDataLoadStrbuf(bank->files[category], index, strbuf);
}

// Does the same without a bank by loading and freeing one category file per call, which suits a
// single word.
void loadSayingToString(u16 word, QJL_StrBuf *strbuf, HeapID heap) {
  QJL_StrBufClear(strbuf);
  u32 category, index;
  if (word == QMS_NONE || !QMSWord_GetMessage(word, &category, &index)) return;
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, ARC_MESSAGES, sCategoryMsgFiles[category], heap);
  if (!msg) return;
  QJL_MsgDataLoadStrbuf(msg, index, strbuf);
  QJL_MsgDataFree(msg);
}

// ---------------------------------------------------------------- validation

static BOOL WordExists(u16 word) {
  u32 category, index;
  return QMSWord_GetMessage(word, &category, &index);
}

BOOL IsExcludedWord(u16 word) {
  for (u16 w : sExcludedWords)
    if (w == word) return TRUE;
  return FALSE;
}

// Only answers and changes nothing. Slots beyond the pattern's marks are ignored, and the list of
// excluded words is not consulted, unlike in QMSWord_Validate.
BOOL QMSData_IsValid(const QMSData *s, HeapID heap) {
  if (!SentenceExists(s->type, s->id)) return FALSE;
  const u32 used = GetSentenceWordCount(s->type, s->id, heap);
  for (u32 i = 0; i < used; i++) {
    const u16 w = s->words[i];
    // Has to come before the vocabulary check, which ignores the number flag. Numbers 1 to 10
    // pass; 0 and 11 fail.
    if (QMSWord_IsNumber(w)) {
      if (QMSWord_GetNumber(w) < 1 || QMSWord_GetNumber(w) > NUMBER_MAX) return FALSE;
    } else if (w == QMS_NONE || !WordExists(w)) {
      return FALSE;
    }
  }
  return TRUE;
}

BOOL QMSWord_Validate(u16 *word, BOOL allowEmpty, BOOL allowNumbers) {
  BOOL ok;
  if (*word == QMS_NONE) ok = allowEmpty;
  else if (QMSWord_IsNumber(*word)) ok = allowNumbers && QMSWord_GetNumber(*word) >= 1 && QMSWord_GetNumber(*word) <= NUMBER_MAX;
  else ok = !IsExcludedWord(*word) && WordExists(*word);
  // The rejected word is overwritten in place, so the caller's sentence is changed even if it
  // ignores the result.
  if (!ok) *word = QMS_BAD_WORD;
  return ok;
}

// Repairs the record as it checks it. FALSE means that something was replaced, not that the
// sentence is still unusable.
BOOL QMSData_Validate(QMSData *s, BOOL allowEmpty, HeapID heap) {
  BOOL ok = TRUE;
  if (!SentenceExists(s->type, s->id)) {
    s->type = 0;
    s->id = 0;
    ok = FALSE;
  }
  // Counted after the type and id are settled, since a replaced sentence can have a different
  // number of slots.
  const u32 used = GetSentenceWordCount(s->type, s->id, heap);
  // Goes on after a failure, so that every bad word in use is replaced and not just the first.
  for (u32 i = 0; i < used; i++)
    if (!QMSWord_Validate(&s->words[i], allowEmpty, TRUE)) ok = FALSE;
  return ok;
}

// A rejected number becomes 1: 11 does so in any case, and 0 does when allowZero is FALSE.
BOOL QMSNumber_Validate(u16 *number, BOOL allowZero) {
  if ((*number == 0 && allowZero) || (*number >= 1 && *number <= NUMBER_MAX)) return TRUE;
  *number = 1;
  return FALSE;
}

// ---------------------------------------------------------------- the word save

u32 QMSWordSave_GetSize(void) { return sizeof(QMSWordSave); }

void QMSWordSave_Init(void *block) {
  QMSWordSave *save = (QMSWordSave *)block;
  std::memset(save, 0, sizeof *save);
  // The memset leaves 0, which is an ordinary word number, so the slots need the empty value
  // written to them.
  for (QMSData &s : save->sentences) s.words[0] = s.words[1] = QMS_NONE;
  // Finds the bit for language code 2 in the table, so the flag follows the table's numbering;
  // without such a row no flag is set.
  for (const LanguageRow &row : sLanguages)
    if (row.code == HOME_LANGUAGE) {
      QMSWordSave_SetLanguageFlag(save, row.bit);
      break;
    }
}

QMSWordSave *getZuvBlkAddress(SaveControl *save) {
  return (QMSWordSave *)SaveControl_GetBlockPtr(save, SAVE_BLOCK_SENTENCE_WORDS);
}

// The pointer leads into the save block, so edits take effect there; callers must handle null for
// an index out of range.
QMSData *QMSWordSave_GetSentence(QMSWordSave *save, u32 i) {
  return i < QMS_SAVED_SENTENCES ? &save->sentences[i] : nullptr;
}

void QMSWordSave_SetSentence(QMSWordSave *save, u32 i, const QMSData *sentence) {
  if (i < QMS_SAVED_SENTENCES) QMSData_Copy(&save->sentences[i], sentence);
}

// Bits past the word's 32 are neither set nor held.
void QMSWordSave_SetLanguageFlag(QMSWordSave *save, u32 bit) {
  if (bit < 32) save->languageFlags |= 1u << bit;
}
BOOL QMSWordSave_GetLanguageFlag(const QMSWordSave *save, u32 bit) { return bit < 32 && (save->languageFlags >> bit) & 1; }

} // namespace QZ_NS
