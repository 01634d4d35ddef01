// The survey block and the forest creature block.
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/survey_save.h"

#include <cstring>

#include "m2/gift_save.h"
#include "m2/save_blocks.h"
#include "m2/save_control.h"
#include "m2/services.h"

namespace QZ_NS {

// Keeps survey answers and counters in one save block and a list of packed forest creatures in
// another. A question table tells where an answer's bits lie and where its counters begin, and the
// day's counts are folded into capped totals when the day is finished. The creature block rests in
// scrambled form: functions that work on it in place unscramble it, call the static helpers and
// scramble it again. Those helpers therefore expect plain data and must not be called outside such
// a pair.
enum : u32 {
  TODAY_MAX = 9999,
  TODAY_ANSWER_MAX = 99,
  TOTAL_MAX = 999999,
  TOTAL_ANSWER_MAX = 9999,
  SPECIES_MASK = 0x7FF,
  FORM_SHIFT = 23,
  FORM_MASK = 0x3Fu << FORM_SHIFT,
  DEEPEST_KIND = 3,
  FIRST_DEEP_SLOT = 170,
  AREA_MAX = 6,
};

// Half-open: end is the first slot after the range.
struct SlotRange {
  u16 first, end;
};

// For each question, byte 0 holds a flag in bit 0, byte 1 the number of answer bits, byte 2 the
// first answer counter and byte 3 the first answer bit.
QZ_MACHDATA static u8 sQuestions[SURVEY_QUESTIONS][4];
QZ_MACHDATA static SlotRange sSlotRanges[SYMBOL_KINDS];
QZ_MACHBSS static SaveControl *sSaveControl;
QZ_ASSET(QZ_GAME_CODE, "survey_save_sQuestions", sQuestions, "u8*4")
QZ_ASSET(QZ_GAME_CODE, "survey_save_sSlotRanges", sSlotRanges, "u16*2")

// ---------------------------------------------------------------- questions

u32 SurveyQuestion_GetBitCount(u32 q) { return q < SURVEY_QUESTIONS ? sQuestions[q][1] : 0; }
u32 SurveyQuestion_GetFirstAnswer(u32 q) { return q < SURVEY_QUESTIONS ? sQuestions[q][2] : 0; }
u32 SurveyQuestion_GetFirstBit(u32 q) { return q < SURVEY_QUESTIONS ? sQuestions[q][3] : 0; }
// A question past the table counts as new, unlike the other look-ups, which give 0.
BOOL SurveyQuestion_IsNewInKAVKXV(u32 q) { return q >= SURVEY_QUESTIONS || (sQuestions[q][0] & 1) != 0; }

// The answer counter of answer a of question q, or none for answer 0 or an
// index the table puts past the counters.
static s32 AnswerIndex(u32 q, u32 a) {
  if (a == 0) return -1;
  // Answers count from 1, so with a first counter of 5, answer 3 uses counter 7.
  const u32 i = SurveyQuestion_GetFirstAnswer(q) + a - 1;
  return i < SURVEY_ANSWERS ? (s32)i : -1;
}

// ---------------------------------------------------------------- survey block

u32 SurveySave_GetSize(void) { return sizeof(SurveySave); }

// The followed questions start as 0, 8 and 29; all the counters start at zero.
void SurveySave_Init(void *block) {
  SurveySave *s = (SurveySave *)block;
  std::memset(s, 0, sizeof *s);
  s->followed[0] = 0;
  s->followed[1] = 8;
  s->followed[2] = 29;
}

SurveySave *SurveySave_Get(SaveControl *control) { return (SurveySave *)SaveControl_GetBlockPtr(control, SAVE_BLOCK_SURVEY); }
u8 *SurveySave_GetOwnAnswers(SurveySave *block) { return block->own; }

// Bits past the area's 80 are neither read nor written.
u32 SurveySave_ReadAnswer(const u8 *own, u32 q) {
  const u32 first = SurveyQuestion_GetFirstBit(q), bits = SurveyQuestion_GetBitCount(q);
  u32 v = 0;
  // Gathers the answer lowest bit first, and it may cross bytes: 4 bits from bit 6 are bits 6 and
  // 7 of byte 0, then bits 0 and 1 of byte 1.
  for (u32 i = 0; i < bits && first + i < 80; i++) v |= (u32)(own[(first + i) >> 3] >> ((first + i) & 7) & 1) << i;
  return v;
}

// Changes one bit at a time, so neighbouring answers in the same byte survive. Answer bits beyond
// the question's width are dropped.
void SurveySave_WriteAnswer(u8 *own, u32 q, u32 answer) {
  const u32 first = SurveyQuestion_GetFirstBit(q), bits = SurveyQuestion_GetBitCount(q);
  for (u32 i = 0; i < bits && first + i < 80; i++) {
    u8 &b = own[(first + i) >> 3];
    const u8 mask = (u8)(1u << ((first + i) & 7));
    b = (u8)(answer >> i & 1 ? b | mask : b & ~mask);
  }
}

void SurveySave_SetQuestion(SurveySave *block, u32 question, u32 position) {
  if (position < SURVEY_FOLLOWED) block->followed[position] = (u8)question;
}
u32 SurveySave_GetQuestion(const SurveySave *block, u32 position) {
  return position < SURVEY_FOLLOWED ? block->followed[position] : 0;
}

u32 SurveySave_GetTodayCount(const SurveySave *block, u32 q) { return q < SURVEY_QUESTIONS ? block->today[q] : 0; }
void SurveySave_AddTodayCount(SurveySave *block, u32 q, u32 n) {
  if (q >= SURVEY_QUESTIONS) return;
  const u32 v = block->today[q] + n;
  // n is tested by itself since the sum could wrap for a huge n. 9990 plus 20 stops at 9999.
  block->today[q] = (u16)(n > TODAY_MAX || v > TODAY_MAX ? TODAY_MAX : v);
}
u32 SurveySave_GetTotalCount(const SurveySave *block, u32 q) { return q < SURVEY_QUESTIONS ? block->total[q] : 0; }

u32 SurveySave_GetTodayAnswerCount(const SurveySave *block, u32 q, u32 a) {
  const s32 i = AnswerIndex(q, a);
  return i < 0 ? 0 : block->todayAnswers[i];
}
void SurveySave_AddTodayAnswerCount(SurveySave *block, u32 q, u32 a, u32 n) {
  const s32 i = AnswerIndex(q, a);
  if (i < 0) return;
  const u32 v = block->todayAnswers[i] + n;
  // The cap of 99 also keeps the counter within its byte, and it is the value
  // SurveySave_IsTodayAnswerFull looks for.
  block->todayAnswers[i] = (u8)(n > TODAY_ANSWER_MAX || v > TODAY_ANSWER_MAX ? TODAY_ANSWER_MAX : v);
}
BOOL SurveySave_IsTodayAnswerFull(const SurveySave *block, u32 q, u32 a) {
  return SurveySave_GetTodayAnswerCount(block, q, a) == TODAY_ANSWER_MAX;
}
u32 SurveySave_GetTotalAnswerCount(const SurveySave *block, u32 q, u32 a) {
  const s32 i = AnswerIndex(q, a);
  return i < 0 ? 0 : block->totalAnswers[i];
}

// Each daily counter is zeroed once added, so a second call adds nothing. Totals stop at 999999
// per question and 9999 per answer.
void SurveySave_FinishDay(SurveySave *block) {
  for (u32 q = 0; q < SURVEY_QUESTIONS; q++) {
    const u32 t = block->total[q] + block->today[q];
    block->total[q] = t > TOTAL_MAX ? (u32)TOTAL_MAX : t;
    block->today[q] = 0;
  }
  for (u32 i = 0; i < SURVEY_ANSWERS; i++) {
    const u32 t = block->totalAnswers[i] + block->todayAnswers[i];
    block->totalAnswers[i] = (u16)(t > TOTAL_ANSWER_MAX ? TOTAL_ANSWER_MAX : t);
    block->todayAnswers[i] = 0;
  }
}

// ---------------------------------------------------------------- forest creatures

u32 getSizeofNpcData(void) { return sizeof(SymbolSave); }

void initNpcData(void *block) {
  std::memset(block, 0, sizeof(SymbolSave));
  // The zeroed block is scrambled at once, because the functions that use it begin by
  // unscrambling.
  decryptNpcData((SymbolSave *)block);
}

SymbolSave *getAreaNPCData(SaveControl *control) { return (SymbolSave *)SaveControl_GetBlockPtr(control, SAVE_BLOCK_SYMBOL); }
void SymbolSave_Decrypt(SymbolSave *block) { UnscrambleWithSumKey(block, sizeof *block); }
// Applies the scrambling, and so is the closing step after SymbolSave_Decrypt. Swapping the two
// would garble the block.
void decryptNpcData(SymbolSave *block) { ScrambleWithSumKey(block, sizeof *block); }

// A kind's slots, kept inside the 530 whatever the table says.
static void Range(u32 kind, u32 *first, u32 *end) {
  *first = kind < SYMBOL_KINDS ? sSlotRanges[kind].first : 0;
  *end = kind < SYMBOL_KINDS ? sSlotRanges[kind].end : 0;
  if (*end > SYMBOL_SLOTS) *end = SYMBOL_SLOTS;
  // Turns an inverted or outlying range into an empty one: 600 to 700 becomes 530 to 530, and
  // loops over it do nothing.
  if (*first > *end) *first = *end;
}

// Takes the first kind whose end lies past the slot, which relies on the table being in ascending
// order. The slot may still lie before that kind's first slot.
u32 SymbolSave_GetKindOfSlot(u32 slot) {
  for (u32 k = 0; k < SYMBOL_KINDS; k++)
    if (sSlotRanges[k].end > slot) return k;
  return DEEPEST_KIND;
}

// A slot is free when its species bits are zero, whatever its other bits hold.
static u32 FreeSlot(const SymbolSave *b, u32 kind) {
  u32 first, end;
  Range(kind, &first, &end);
  for (u32 n = first; n < end; n++)
    if ((b->slots[n] & SPECIES_MASK) == 0) return n;
  return SYMBOL_NO_SLOT;
}

u32 SymbolSave_FindFreeSlot(SymbolSave *block, u32 kind) {
  SymbolSave_Decrypt(block);
  const u32 n = FreeSlot(block, kind);
  // Must run on every path after the unscrambling, so these functions do not return in between.
  decryptNpcData(block);
  return n;
}

// Closes the gap by moving the kind's later slots down one. In a range of 50 to 53, removing 51
// moves 52 into it and frees 52. Other kinds are not shifted.
static void Remove(SymbolSave *b, u32 slot) {
  if (slot >= SYMBOL_SLOTS) return;
  u32 first, end;
  Range(SymbolSave_GetKindOfSlot(slot), &first, &end);
  // The kind look-up does not check the range's start, so a slot between ranges is turned away
  // here.
  if (slot < first || slot >= end) return;
  for (u32 n = slot; n + 1 < end; n++) b->slots[n] = b->slots[n + 1];
  b->slots[end - 1] &= ~(u32)SPECIES_MASK;
}

void SymbolSave_RemoveSlot(SymbolSave *block, u32 slot) {
  SymbolSave_Decrypt(block);
  Remove(block, slot);
  decryptNpcData(block);
}

static void DeepestArea(SymbolSave *b, u32 slot) {
  if (slot < FIRST_DEEP_SLOT || slot >= SYMBOL_SLOTS) return;
  // From slot 170 on, each 60 slots make an area: 170 to 229 give 1, 230 gives 2, and 529 gives 6.
  const u32 area = (slot - 50) / 60 - 1;
  b->deepestArea = (u8)(area < AREA_MAX ? area : AREA_MAX);
}

void SymbolSave_UpdateDeepestArea(SymbolSave *block, u32 slot) {
  SymbolSave_Decrypt(block);
  DeepestArea(block, slot);
  decryptNpcData(block);
}

// When the kind's range is full, its first entry is dropped, the rest move down and the new one
// takes the last slot. An empty range adds nothing.
void SymbolSave_AddVoskel(SymbolSave *block, u32 species, u32 value10, u32 sex, u32 form, u32 value3, u32 kind) {
  SymbolSave_Decrypt(block);
  u32 first, end;
  Range(kind, &first, &end);
  if (first < end) {
    u32 slot = FreeSlot(block, kind);
    const bool full = slot == SYMBOL_NO_SLOT;
    if (full) {
      Remove(block, first);
      slot = end - 1;
    }
    // The fields fill all 32 bits: species in 0-10, value10 in 11-20, sex in 21-22, form in 23-28
    // and value3 in 29-31. Larger values are cut to their field.
    block->slots[slot] = (species & SPECIES_MASK) | (value10 & 0x3FF) << 11 | (sex & 3) << 21 | (form & 0x3F) << 23 |
                         (value3 & 7) << 29;
    // Moves the value from 0 to 1 and leaves any other value alone.
    if (kind == 2 && block->kind2Added == 0) block->kind2Added = 1;
    if (kind == DEEPEST_KIND && !full) DeepestArea(block, slot);
  }
  decryptNpcData(block);
}

// Searches copies read from the save, so the live block stays scrambled and unsaved changes to it
// are not seen. Mode 1 compares species and form, and other modes the whole word.
BOOL SymbolSave_HasVoskel(SaveControl *control, u32 value, HeapID heap, u32 mode) {
  auto *copy = (SymbolSave *)QJL_HeapAlloc(heap, sizeof(SymbolSave), FALSE);
  const u32 mask = mode == 1 ? (u32)(SPECIES_MASK | FORM_MASK) : 0xFFFFFFFFu;
  BOOL found = FALSE;
  for (u32 c = 0; c < 2 && !found; c++) {
    // A copy that cannot be read is skipped, and the other one can still give a match.
    if (!SaveControl_ReadBlockCopy(control, SAVE_BLOCK_SYMBOL, c, copy, sizeof *copy)) continue;
    SymbolSave_Decrypt(copy);
    for (u32 n = 0; n < SYMBOL_SLOTS && !found; n++) found = (copy->slots[n] & mask) == (value & mask);
  }
  QJL_HeapFree(copy);
  return found;
}

// Kept for the text speed look-ups of the system library.
void saveMainSaveAreaAddress(SaveControl *save) { sSaveControl = save; }

} // namespace QZ_NS
