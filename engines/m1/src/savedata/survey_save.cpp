// The survey block, the hidden-creature symbol block and the save control
// the configuration readers reach. Question, answer and entry numbers past
// their tables read 0 and change nothing; the symbol block stays scrambled
// between calls.
#include "m1/survey_save.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/gift_save.h"
#include "m1/save_control.h"
#include "m1/trainer_card_sys.h"

namespace QZ_NS {

// Each maximum fits the field it caps: 99 in a byte, 9999 in 16 bits, 999999 in 32. Raising one
// past its field's range would make the capped sum wrap when it is cast back.
constexpr u32 TODAY_QUESTION_MAX = 9999, TODAY_ANSWER_MAX = 99, TOTAL_QUESTION_MAX = 999999, TOTAL_ANSWER_MAX = 9999,
              DEEPEST_MAX = 6;
enum : u32 {
  BLOCK_SURVEY = 63,
  BLOCK_SYMBOL = 61,
  ANSWER_BITS = 8 * SURVEY_ANSWER_BYTES,
  // The length handed to the scrambler stops four bytes short of the block's end.
  SYMBOL_BODY = SYMBOL_SAVE_SIZE - 4,
  SPECIES_BITS = 0x7FF,
  // Six bits at bit 23, the place where SymbolSave_AddVoskel packs the form. The two must move
  // together or matching by species and form compares the wrong bits.
  FORM_BITS = 0x3Fu << 23,
  DEEP_GROUP = 3,
  DEEP_FIRST = 170,
  DEEP_LAST = 530,
};

// Each group's {first, end} entry; the ROM's values, held to the entries.
struct SymbolGroup {
  u16 first, end;
};
QZ_MACHDATA static SymbolGroup sSymbolGroups[SYMBOL_GROUPS];
QZ_ASSET(QZ_GAME_CODE, "survey_save_sSymbolGroups", sSymbolGroups, "u16*2")

QZ_MACHBSS static SaveControl *sMainSaveArea;

// Only the pointer is kept, so the control must outlive its use through PortMainSaveArea, which
// gives null until this has been called.
void saveMainSaveAreaAddress(SaveControl *save) { sMainSaveArea = save; }
SaveControl *PortMainSaveArea(void) { return sMainSaveArea; }

// ---------------------------------------------------------------- survey

u32 SurveySave_GetSize(void) { return SURVEY_SAVE_SIZE; }
// Clears the counters and answers, then makes questions 0, 8 and 29 the current ones.
void SurveySave_Init(void *block) {
  auto *s = (SurveySave *)block;
  std::memset(s, 0, sizeof *s);
  const u8 first[SURVEY_CURRENT] = {0, 8, 29};
  std::memcpy(s->current, first, sizeof first);
}
SurveySave *SurveySave_GetBlock(SaveControl *save) { return (SurveySave *)SaveControl_GetBlockPtr(save, BLOCK_SURVEY); }
u8 *SurveySave_GetMyAnswers(SurveySave *block) { return block->myAnswers; }

// Bit `n` of the answers, least significant first; bits past the 80 are none.
u32 SurveyQuestion_GetAnswer(const u8 *answers, u32 q) {
  const u32 at = SurveyQuestion_GetBitPos(q), width = SurveyQuestion_GetBitCount(q);
  u32 value = 0;
  for (u32 n = 0; n < width && at + n < ANSWER_BITS; n++) value |= (u32)(answers[(at + n) / 8] >> ((at + n) % 8) & 1) << n;
  return value;
}
// Writes the low `width` bits of value and clears the zero ones too, so an earlier answer is fully
// replaced while its neighbours keep their bits. A 3-bit answer 5 at position 6 sets bit 6 of byte
// 0, clears bit 7 and sets bit 0 of byte 1.
void SurveyQuestion_SetAnswer(u8 *answers, u32 q, u32 value) {
  const u32 at = SurveyQuestion_GetBitPos(q), width = SurveyQuestion_GetBitCount(q);
  for (u32 n = 0; n < width && at + n < ANSWER_BITS; n++) {
    const u8 bit = (u8)(1u << ((at + n) % 8));
    if (value >> n & 1)
      answers[(at + n) / 8] |= bit;
    else
      answers[(at + n) / 8] &= (u8)~bit;
  }
}
// Answers count from 1, so answer 1 lands on the question's first message. With a first message of
// 12, answer 3 gives 14. Answer 0 would fall one short, which is why Counter refuses it
// beforehand.
u32 SurveyQuestion_GetAnswerIndex(u32 q, u32 a) { return SurveyQuestion_GetFirstAnswerMsg(q) + a - 1; }

// The counter of answer a, or none for answer 0 and indexes past the 150.
static s32 Counter(u32 q, u32 a) {
  if (a == 0 || q >= SURVEY_QUESTIONS) return -1;
  const u32 i = SurveyQuestion_GetAnswerIndex(q, a);
  return i < SURVEY_ANSWERS ? (s32)i : -1;
}

// An index past the current questions gives SURVEY_NO_QUESTION. 0 is itself a question number, the
// first that SurveySave_Init stores.
u32 SurveySave_GetQuestion(const SurveySave *block, u32 i) { return i < SURVEY_CURRENT ? block->current[i] : (u32)SURVEY_NO_QUESTION; }
void SurveySave_SetQuestion(SurveySave *block, u32 q, u32 i) {
  if (i < SURVEY_CURRENT) block->current[i] = (u8)q;
}
u32 SurveySave_GetTodayQuestionCount(const SurveySave *block, u32 q) {
  return q < SURVEY_QUESTIONS ? block->todayQuestions[q] : 0;
}
void SurveySave_AddTodayQuestionCount(SurveySave *block, u32 q, u32 n) {
  if (q >= SURVEY_QUESTIONS) return;
  // The sum is taken in 64 bits so that a huge n is capped instead of wrapping: 9990 plus 20 is
  // stored as 9999.
  const u64 sum = (u64)block->todayQuestions[q] + n;
  block->todayQuestions[q] = (u16)(sum > TODAY_QUESTION_MAX ? TODAY_QUESTION_MAX : sum);
}
u32 SurveySave_GetTotalQuestionCount(const SurveySave *block, u32 q) {
  return q < SURVEY_QUESTIONS ? block->totalQuestions[q] : 0;
}
u32 SurveySave_GetTodayAnswerCount(const SurveySave *block, u32 q, u32 a) {
  const s32 i = Counter(q, a);
  return i < 0 ? 0 : block->todayAnswers[i];
}
u32 SurveySave_GetTotalAnswerCount(const SurveySave *block, u32 q, u32 a) {
  const s32 i = Counter(q, a);
  return i < 0 ? 0 : block->totalAnswers[i];
}
void SurveySave_AddTodayAnswerCount(SurveySave *block, u32 q, u32 a, u32 n) {
  const s32 i = Counter(q, a);
  if (i < 0) return;
  const u64 sum = (u64)block->todayAnswers[i] + n;
  block->todayAnswers[i] = (u8)(sum > TODAY_ANSWER_MAX ? TODAY_ANSWER_MAX : sum);
}
// True from 99 on, the cap that SurveySave_AddTodayAnswerCount holds. An answer without a counter
// reads 0 and so is not full.
BOOL SurveySave_IsTodayAnswerFull(const SurveySave *block, u32 q, u32 a) {
  return SurveySave_GetTodayAnswerCount(block, q, a) > TODAY_ANSWER_MAX - 1;
}

// Moves the day's counts into the totals and zeroes them, which makes a second call in a row
// change nothing. The current questions and the player's own answers stay as they are.
void SurveySave_FinishDay(void *block) {
  auto *s = (SurveySave *)block;
  for (u32 q = 0; q < SURVEY_QUESTIONS; q++) {
    const u64 sum = (u64)s->totalQuestions[q] + s->todayQuestions[q];
    s->totalQuestions[q] = (u32)(sum > TOTAL_QUESTION_MAX ? TOTAL_QUESTION_MAX : sum);
    s->todayQuestions[q] = 0;
  }
  for (u32 i = 0; i < SURVEY_ANSWERS; i++) {
    // A 16-bit and an 8-bit count cannot overflow 32 bits, so no wider sum is needed here.
    const u32 sum = (u32)s->totalAnswers[i] + s->todayAnswers[i];
    s->totalAnswers[i] = (u16)(sum > TOTAL_ANSWER_MAX ? TOTAL_ANSWER_MAX : sum);
    s->todayAnswers[i] = 0;
  }
}

// ---------------------------------------------------------------- symbol block

// Group g's entries [first, end), inside the 530.
static u32 GroupEnd(u32 g) { return sSymbolGroups[g].end < SYMBOL_ENTRIES ? (u32)sSymbolGroups[g].end : (u32)SYMBOL_ENTRIES; }
// Holding first to the clamped end turns a bad row into an empty group. A row of 540 to 600
// becomes 530 to 530, and loops over it do not run.
static u32 GroupFirst(u32 g) { return sSymbolGroups[g].first < GroupEnd(g) ? sSymbolGroups[g].first : GroupEnd(g); }

u32 getSizeofNpcData(void) { return SYMBOL_SAVE_SIZE; }
// The cleared block is scrambled at once because the slot functions begin by unscrambling; a plain
// block would be turned into noise by the first of them.
void initNpcData(void *block) {
  std::memset(block, 0, SYMBOL_SAVE_SIZE);
  decryptNpcData((SymbolSave *)block);
}
SymbolSave *getAreaNPCData(SaveControl *save) { return (SymbolSave *)SaveControl_GetBlockPtr(save, BLOCK_SYMBOL); }

// This is the scrambling direction, whatever its name: it closes what SymbolSave_Decrypt opens.
// The two must alternate, with the static helpers below working on the block in between.
void decryptNpcData(SymbolSave *block) { ScrambleTrailed(block, SYMBOL_BODY); }
void SymbolSave_Decrypt(SymbolSave *block) { UnscrambleTrailed(block, SYMBOL_BODY); }

// Takes the first group whose end lies beyond the index, which relies on the ends rising from
// group to group. An index past them all counts as the deep group.
u32 SymbolSave_GetKindOfSlot(u32 index) {
  for (u32 g = 0; g < SYMBOL_GROUPS; g++)
    if (GroupEnd(g) > index) return g;
  return DEEP_GROUP;
}

// A slot is free when its species bits are 0, whatever its other bits hold. The block must be
// unscrambled.
static u32 FreeSlot(const SymbolSave *block, u32 group) {
  if (group >= SYMBOL_GROUPS) return SYMBOL_NO_SLOT;
  for (u32 i = GroupFirst(group); i < GroupEnd(group); i++)
    if ((block->entries[i] & SPECIES_BITS) == 0) return i;
  return SYMBOL_NO_SLOT;
}
// Closes the gap by moving the rest of the group down one, so order is kept and other groups are
// untouched. The last slot keeps a stale copy of its upper bits; clearing its species is enough to
// free it.
static void RemoveSlot(SymbolSave *block, u32 index) {
  const u32 end = GroupEnd(SymbolSave_GetKindOfSlot(index));
  if (index >= end) return;
  std::memmove(&block->entries[index], &block->entries[index + 1], (end - 1 - index) * sizeof(u32));
  block->entries[end - 1] &= ~(u32)SPECIES_BITS;
}
// From index 170 on, each 60 slots are one area: 170 to 229 give 1, 230 gives 2, and 470 upwards
// gives 6, the cap. Other indexes leave the stored area alone.
static void UpdateDeepestArea(SymbolSave *block, u32 index) {
  if (index < DEEP_FIRST || index > DEEP_LAST) return;
  const u32 area = (index - 50) / 60 - 1;
  block->deepestArea = (u8)(area < DEEPEST_MAX ? area : DEEPEST_MAX);
}

u32 SymbolSave_FindFreeSlot(SymbolSave *block, u32 group) {
  SymbolSave_Decrypt(block);
  const u32 slot = FreeSlot(block, group);
  decryptNpcData(block);
  return slot;
}
void SymbolSave_RemoveSlot(SymbolSave *block, u32 index) {
  SymbolSave_Decrypt(block);
  RemoveSlot(block, index);
  decryptNpcData(block);
}
void SymbolSave_UpdateDeepestArea(SymbolSave *block, u32 index) {
  SymbolSave_Decrypt(block);
  UpdateDeepestArea(block, index);
  decryptNpcData(block);
}

void SymbolSave_AddVoskel(SymbolSave *block, u32 species, u32 value10, u32 gender, u32 form, u32 value3, u32 group) {
  // This check comes before the unscrambling, so leaving early keeps the block scrambled. An empty
  // group would otherwise have no last slot to write.
  if (group >= SYMBOL_GROUPS || GroupFirst(group) == GroupEnd(group)) return;
  SymbolSave_Decrypt(block);
  const u32 free = FreeSlot(block, group);
  u32 at = free;
  // A full group drops its first entry and the new one goes last: A, B, C becomes B, C, new.
  if (free == SYMBOL_NO_SLOT) {
    RemoveSlot(block, GroupFirst(group));
    at = GroupEnd(group) - 1;
  }
  // The five fields take 11, 10, 2, 6 and 3 bits and fill the word exactly. Each is masked first
  // so that an oversized value cannot spill into the next.
  block->entries[at] = (species & SPECIES_BITS) | (value10 & 0x3FF) << 11 | (gender & 3) << 21 | (form & 0x3F) << 23 |
                       (value3 & 7) << 29;
  if (group == 2 && block->group2Added == 0) block->group2Added = 1;
  if (group == DEEP_GROUP) UpdateDeepestArea(block, free);
  decryptNpcData(block);
}

// Searches what is on the card, not the block in memory, so changes not yet saved are not seen.
// Both stored copies are tried until one matches, and a failed allocation counts as not found.
BOOL SymbolSave_HasVoskel(SaveControl *save, u32 entry, HeapID heap, u32 mode) {
  auto *copy = (SymbolSave *)QJL_HeapAllocate(heap, SYMBOL_SAVE_SIZE, TRUE, __FILE_NAME__, __LINE__);
  if (!copy) return FALSE;
  // Any mode other than SYMBOL_MATCH_SPECIES_FORM compares all 32 bits.
  const u32 mask = mode == SYMBOL_MATCH_SPECIES_FORM ? (u32)(SPECIES_BITS | FORM_BITS) : 0xFFFFFFFFu;
  BOOL found = FALSE;
  for (u32 c = 0; c < 2 && !found; c++) {
    if (!SaveControl_ReadBlockFromCard(save, BLOCK_SYMBOL, c, copy, SYMBOL_SAVE_SIZE)) continue;
    // The heap copy is thrown away afterwards, so it need not be scrambled again.
    SymbolSave_Decrypt(copy);
    for (u32 e : copy->entries)
      if ((e & mask) == (entry & mask)) {
        found = TRUE;
        break;
      }
  }
  QJL_HeapFree(copy);
  return found;
}

}  // namespace QZ_NS
