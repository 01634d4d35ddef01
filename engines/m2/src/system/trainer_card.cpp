// The trainer game info block and the game records block's frame. Readers
// hold damaged values at their caps; counters saturate.
#include "m2/trainer_card.h"

#include <cstring>

#include "os/os_tick.h"

#include "m2/msgdata.h"
#include "m2/record.h"
#include "m2/save_blocks.h"
#include "m2/services.h"
#include "m2/strbuf.h"

namespace QZ_NS {

// Reads and writes the player's card block: money, badges, favourite creature, survey, greeting
// texts, counters and gym parties, plus the first setup of the separate game records block.
// Callers fetch the block from the save with getTrainerGameInfoAddress and pass it to the small
// accessors, which work on it in place. Several fields pack more than one value into a word or
// byte, so their setters rewrite just their own bits. Indexed accessors check the index: a bad
// write is dropped and a bad read gives a neutral value.
enum : u32 {
  CARD_TEXT_ARCHIVE = 3,
  CARD_TEXT_FILE = 51,
  CARD_GREETING = 337,
  CARD_THANKS = 345,
  CARD_TEXT_HEAP = 0,
  SURVEY_NONE = 255,
  PARK_SCORE_MASK = 0x0FFFFFFF,
  PARK_RESULT_SHIFT = 28,
  FAVOURITE_EGG = 0x40,
  FAVOURITE_FEMALE = 0x80,
  FAVOURITE_FORM = 0x3F,
};

u32 TrainerGameInfo_GetSize(void) { return sizeof(TrainerGameInfo); }

// The memset has to come first, since the default texts and the survey marks are laid over the
// zeroed block.
void TrainerGameInfo_Init(void *block) {
  TrainerGameInfo *info = (TrainerGameInfo *)block;
  std::memset(info, 0, sizeof *info);
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, CARD_TEXT_ARCHIVE, CARD_TEXT_FILE, CARD_TEXT_HEAP);
  QJL_MsgDataLoadRawStr(msg, CARD_GREETING, info->greeting, CARD_TEXT_CHARS);
  QJL_MsgDataLoadRawStr(msg, CARD_THANKS, info->thanks, CARD_TEXT_CHARS);
  QJL_MsgDataFree(msg);
  // Zero can be stored as an answer, so unanswered questions are marked with 255, the value
  // GetSurveyAnswer also returns for a bad index.
  std::memset(info->surveyAnswers, SURVEY_NONE, sizeof info->surveyAnswers);
}

TrainerGameInfo *getTrainerGameInfoAddress(SaveControl *save) {
  return (TrainerGameInfo *)SaveControl_GetBlockPtr(save, SAVE_BLOCK_TRAINER_GAME_INFO);
}
TrainerGameInfo *getTrainerCardData_wrapper(SaveControl *save) { return getTrainerGameInfoAddress(save); }

// ---------------------------------------------------------------- money and badges

u32 getCash(TrainerGameInfo *info) { return info->money > MONEY_MAX ? (u32)MONEY_MAX : info->money; }

// The sum is taken in 64 bits so that a large amount cannot wrap round to a small total. The held
// money is read through getCash, so a value above the cap is brought down to it before anything is
// added. Returns the new total.
u32 addCashToTotal(TrainerGameInfo *info, u32 amount) {
  const u64 sum = (u64)getCash(info) + amount;
  info->money = amount > (u32)MONEY_MAX || sum > (u64)MONEY_MAX ? (u32)MONEY_MAX : (u32)sum;
  return info->money;
}

// Stops at zero and does not refuse: taking 800 from 500 leaves 0. A caller that must know whether
// the player can pay has to compare with getCash beforehand.
u32 subCashFromTotal(TrainerGameInfo *info, u32 amount) {
  const u32 held = getCash(info);
  info->money = amount > held ? 0 : held - amount;
  return info->money;
}

// The range check comes before the shift, because shifting a 32-bit value by 32 or more is
// undefined.
BOOL isBadgeObtained(TrainerGameInfo *info, u32 badge) { return badge < 32 && (info->badges >> badge) & 1; }
void addBadge(TrainerGameInfo *info, u32 badge) {
  if (badge < 32) info->badges |= 1u << badge;
}
// Counts all 32 bits of the field, not just those below CARD_BADGES.
u32 getBadgeCount(void *block) { return (u32)__builtin_popcount(((TrainerGameInfo *)block)->badges); }

// ---------------------------------------------------------------- the card

void SetFaveVoskelData(TrainerGameInfo *info, u32 species, u32 form, u32 egg, u32 sex) {
  info->favouriteSpecies = (u16)species;
  // The form takes the low six bits, the egg mark 0x40 and the female mark 0x80. Form 3 of a
  // female that is not an egg gives 0x83. A form above 63 loses its high bits.
  info->favouriteBits = (u8)((form & FAVOURITE_FORM) | (egg ? (u32)FAVOURITE_EGG : 0u) | (sex == 1 ? (u32)FAVOURITE_FEMALE : 0u));
}

void GetFaveVoskelData(TrainerGameInfo *info, u32 *species, u32 *form, u32 *egg, u32 *female) {
  *species = info->favouriteSpecies;
  *form = info->favouriteBits & FAVOURITE_FORM;
  *egg = (info->favouriteBits & FAVOURITE_EGG) ? 1 : 0;
  *female = (info->favouriteBits & FAVOURITE_FEMALE) ? 1 : 0;
}

void TrainerGameInfo_SetKeyboardType(TrainerGameInfo *info, u32 use, u32 type) {
  if (use < CARD_KEYBOARD_USES) info->keyboards[use] = (u8)type;
}
u32 TrainerGameInfo_GetKeyboardType(TrainerGameInfo *info, u32 use) {
  return use < CARD_KEYBOARD_USES ? info->keyboards[use] : 0;
}

// The score shares parkGame with the result: the low 28 bits are the score and the top four the
// result. Each setter keeps the other's bits.
u32 TrainerGameInfo_GetVidArozHighScore(TrainerGameInfo *info) { return info->parkGame & PARK_SCORE_MASK; }
void TrainerGameInfo_SetVidArozHighScore(TrainerGameInfo *info, u32 score) {
  // A score too large for 28 bits is cut by the mask and not held at a maximum.
  info->parkGame = (info->parkGame & ~(u32)PARK_SCORE_MASK) | (score & PARK_SCORE_MASK);
}
u32 TrainerGameInfo_GetVidArozResult(TrainerGameInfo *info) { return info->parkGame >> PARK_RESULT_SHIFT; }
void TrainerGameInfo_SetVidArozResult(TrainerGameInfo *info, u32 result) {
  // The shift pushes out everything above the low four bits of the result, so 2 is stored as
  // 0x20000000 and 18 would be stored the same way.
  info->parkGame = (info->parkGame & PARK_SCORE_MASK) | (result << PARK_RESULT_SHIFT);
}

static u32 Capped(u32 n) { return n > CARD_COUNT_MAX ? (u32)CARD_COUNT_MAX : n; }
// Caps the stored number before counting, so a damaged value is also corrected in the block, where
// the plain getters merely return a capped copy.
static u32 Increment(u32 *count) {
  *count = Capped(*count);
  if (*count < CARD_COUNT_MAX) (*count)++;
  return *count;
}

u32 TrainerCard_GetThankedCount(TrainerGameInfo *info) { return Capped(info->thanked); }
u32 TrainerGameInfo_IncThankedCount(TrainerGameInfo *info) { return Increment(&info->thanked); }
u32 TrainerCard_GetPasserbyCount(TrainerGameInfo *info) { return Capped(info->passersBy); }
u32 TrainerGameInfo_IncPasserbyCount(TrainerGameInfo *info) { return Increment(&info->passersBy); }

// At most eight characters and the terminator; a longer text is cut.
static void StoreText(u16 *to, const u16 *text) {
  u32 i = 0;
  for (; i < CARD_TEXT_CHARS - 1 && text[i] != CHAR_EOM; i++) to[i] = text[i];
  // Fills the whole rest of the buffer with end marks, so nothing of a longer earlier text stays
  // behind it.
  for (; i < CARD_TEXT_CHARS; i++) to[i] = CHAR_EOM;
}

u16 *TrainerGameInfo_GetGreeting(TrainerGameInfo *info) { return info->greeting; }
void TrainerGameInfo_SetGreeting(TrainerGameInfo *info, const u16 *text) { StoreText(info->greeting, text); }
u16 *TrainerGameInfo_GetThanks(TrainerGameInfo *info) { return info->thanks; }
void TrainerGameInfo_SetThanks(TrainerGameInfo *info, const u16 *text) { StoreText(info->thanks, text); }

u32 TrainerGameInfo_GetSurveyRank(TrainerGameInfo *info) { return info->surveyRank; }
void TrainerGameInfo_SetSurveyRank(TrainerGameInfo *info, u32 rank) { info->surveyRank = (u8)rank; }

// Each entry owns two bits of the byte, so bits 1 for entry 2 sets 0x10. The bits are only added
// here; clearing one takes SetStartMenuFlags with the whole byte.
void TrainerGameInfo_AddStartMenuItemFlags(TrainerGameInfo *info, u32 entry, u32 bits) {
  if (entry < CARD_START_MENU_ENTRIES) info->startMenu = (u8)(info->startMenu | (bits & 3) << (2 * entry));
}
u32 TrainerGameInfo_GetStartMenuItemFlags(TrainerGameInfo *info, u32 entry) {
  return entry < CARD_START_MENU_ENTRIES ? (info->startMenu >> (2 * entry)) & 3 : 0;
}
u32 TrainerGameInfo_GetStartMenuFlags(TrainerGameInfo *info) { return info->startMenu; }
void TrainerGameInfo_SetStartMenuFlags(TrainerGameInfo *info, u32 flags) { info->startMenu = (u8)flags; }
u32 TrainerGameInfo_GetKeyNotice(TrainerGameInfo *info) { return info->keyNotice; }
void TrainerGameInfo_SetKeyNotice(TrainerGameInfo *info, u32 notice) { info->keyNotice = (u8)notice; }
u32 TrainerGameInfo_GetSurveyQuestion(TrainerGameInfo *info) { return info->surveyQuestion; }
void TrainerGameInfo_SetSurveyQuestion(TrainerGameInfo *info, u32 question) { info->surveyQuestion = (u8)question; }

u32 TrainerGameInfo_GetSurveyAnswer(TrainerGameInfo *info, u32 i) {
  return i < CARD_SURVEY_ANSWERS ? info->surveyAnswers[i] : (u32)SURVEY_NONE;
}
void TrainerGameInfo_SetSurveyAnswer(TrainerGameInfo *info, u32 i, u32 answer) {
  if (i < CARD_SURVEY_ANSWERS) info->surveyAnswers[i] = (u8)answer;
}
u32 TrainerGameInfo_GetSurveyCount(TrainerGameInfo *info, u32 i) {
  return i < CARD_SURVEY_ANSWERS ? info->surveyCounts[i] : 0;
}
void TrainerGameInfo_SetSurveyCount(TrainerGameInfo *info, u32 i, u32 count) {
  if (i < CARD_SURVEY_ANSWERS) info->surveyCounts[i] = (u16)count;
}
// Holds at 65535, where one more would wrap the 16-bit count to 0. SetSurveyCount, in contrast,
// keeps just the low 16 bits of what it is given.
void TrainerGameInfo_AddSurveyCount(TrainerGameInfo *info, u32 i) {
  if (i < CARD_SURVEY_ANSWERS && info->surveyCounts[i] < 0xFFFF) info->surveyCounts[i]++;
}

s64 getSecondsFromTrainerCardData(TrainerGameInfo *info) {
  s64 seconds;
  // Copied as bytes, which works whatever the alignment of the field in the block.
  std::memcpy(&seconds, info->seconds, sizeof seconds);
  return seconds;
}
void setSecondsCurrentTimeInTrainerCard(TrainerGameInfo *info, s64 seconds) {
  std::memcpy(info->seconds, &seconds, sizeof seconds);
}

// Copies a whole party row, so the caller's array must be as long as one row of gymParties even if
// fewer creatures took part.
void SetGymDefeatPartyData(TrainerGameInfo *info, u32 badge, const u16 *species) {
  if (badge < CARD_BADGES) std::memcpy(info->gymParties[badge], species, sizeof info->gymParties[badge]);
}
// A bad badge number clears the output, so the caller does not read an uninitialised array.
void GetGymDefeatPartyData(TrainerGameInfo *info, u32 badge, u16 *species) {
  if (badge < CARD_BADGES) std::memcpy(species, info->gymParties[badge], sizeof info->gymParties[badge]);
  else std::memset(species, 0, sizeof info->gymParties[0]);
}

void setToTrainerCardZvrTable(TrainerGameInfo *info, u32 i, u32 value) {
  if (i < CARD_MARKS) info->marks[i] = value;
}
u32 getOneShotZvrKeyFromSave(TrainerGameInfo *info, u32 i) { return i < CARD_MARKS ? info->marks[i] : 0; }

u32 TrainerCard_GetHallOfFameMinutes(TrainerGameInfo *info) { return info->hallOfFameMinutes; }
void TrainerCard_SetHallOfFameMinutes(TrainerGameInfo *info, u32 minutes) { info->hallOfFameMinutes = (u16)minutes; }
// Taking off more minutes than are held leaves 0 and does not wrap to a large 16-bit number.
void TrainerGameInfo_SubHallOfFameMinutes(TrainerGameInfo *info, u32 minutes) {
  info->hallOfFameMinutes = (u16)(minutes > info->hallOfFameMinutes ? 0 : info->hallOfFameMinutes - minutes);
}
u32 TrainerCard_GetBattleRecorderColor(TrainerGameInfo *info) { return info->recorderColour & 0xFF; }
void TrainerCard_SetBattleRecorderColor(TrainerGameInfo *info, u32 colour) { info->recorderColour = colour & 0xFF; }

// ---------------------------------------------------------------- game records

u32 GameRecords_GetSize(void) { return sizeof(RecordBlock); }

void initTrainerCardInfoBlk(void *block) {
  RecordBlock *records = (RecordBlock *)block;
  std::memset(records, 0, sizeof *records);
  const u32 first = OS_GetVBlankCount();
  const u32 second = OS_GetVBlankCount();
  // The key mixes two reads of the frame counter, the second moved up a byte, and keeps 16 bits:
  // two reads of 0x0123 give 0x2323. It is written after the memset, which would erase it, and
  // before EncryptRecordStorage is called on the block.
  records->key = (u16)(first | second << 8);
  EncryptRecordStorage(records, 1);
}

void *getTrainerCardInfoBlkAddress(SaveControl *save) { return SaveControl_GetBlockPtr(save, SAVE_BLOCK_GAME_RECORDS); }

} // namespace QZ_NS
