// The trainer's game info block (money, badges and the trainer card's
// records) and the frame of the game records block.
#pragma once
#include <cstddef>

#include "base/qz_types.h"

namespace QZ_NS {

struct SaveControl;

enum : u32 {
  TRAINER_GAME_INFO_SIZE = 240,
  SAVE_BLOCK_GAME_RECORDS = 38,
  SAVE_BLOCK_TRAINER_GAME_INFO = 52,
  MONEY_MAX = 9999999,
  // Too large for a u16, which ends at 65535, so this limit can bound the u32 counters but not
  // surveyCounts.
  CARD_COUNT_MAX = 99999,
  CARD_TEXT_CHARS = 9,
  CARD_KEYBOARD_USES = 12,
  CARD_SURVEY_ANSWERS = 3,
  CARD_BADGES = 8,
  CARD_PARTY = 6,
  CARD_MARKS = 8,
  CARD_START_MENU_ENTRIES = 4,
};

// The fields follow each other without hidden padding and add up to exactly 240 bytes. The
// assertion below checks only some of the offsets, so a field resized between two checked ones can
// still move its neighbours unnoticed if another makes up the difference.
struct TrainerGameInfo {
  u32 money;
  u32 badges;
  u16 favouriteSpecies;
  // Form, egg and sex have no fields of their own, so they share this byte beside the species;
  // change them through the setter that takes all four values.
  u8 favouriteBits;
  u8 keyNotice;
  u8 keyboards[CARD_KEYBOARD_USES];
  u32 parkGame;
  u32 thanked;
  u32 passersBy;
  // Nine u16 units, 18 bytes from offset 36 to 53. The thanks text begins right behind at 54, so a
  // longer greeting would run into it.
  u16 greeting[CARD_TEXT_CHARS];
  u16 thanks[CARD_TEXT_CHARS];
  u8 surveyRank;
  // One byte for the flags of all CARD_START_MENU_ENTRIES entries, so setting one entry's bits
  // must keep those of the others.
  u8 startMenu;
  u8 surveyQuestion;
  u8 surveyAnswers[CARD_SURVEY_ANSWERS];
  u16 surveyCounts[CARD_SURVEY_ANSWERS];
  // The offset is 84, and 84 modulo 8 is 4: a real s64 here would be pushed to 88 where it needs
  // 8-byte alignment, and gymParties would no longer start at 92. Copy the bytes to and from a
  // local s64 instead of casting the pointer.
  u8 seconds[8];  // an s64, at an offset it can't be aligned at
  // One row of six species for each badge, 12 bytes a row: the row of badge 2 starts at 92 + 2 *
  // 12 = 116.
  u16 gymParties[CARD_BADGES][CARD_PARTY];
  u32 marks[CARD_MARKS];
  // Holds recorderColour at 224. Offset 220 is already aligned for a u32, so the compiler would
  // not leave this gap by itself.
  u8 reserved0[4];
  u32 recorderColour;
  // A u16 of minutes reaches 65535, which is 1092 hours and 15 minutes; the setter's u32 argument
  // can be larger than that.
  u16 hallOfFameMinutes;
  u8 reserved1[10];
};
static_assert(sizeof(TrainerGameInfo) == TRAINER_GAME_INFO_SIZE && offsetof(TrainerGameInfo, greeting) == 36 &&
                  offsetof(TrainerGameInfo, surveyCounts) == 78 && offsetof(TrainerGameInfo, gymParties) == 92 &&
                  offsetof(TrainerGameInfo, marks) == 188 && offsetof(TrainerGameInfo, recorderColour) == 224,
              "the trainer game info block");

u32 TrainerGameInfo_GetSize(void);
void TrainerGameInfo_Init(void *block);
TrainerGameInfo *getTrainerGameInfoAddress(SaveControl *save);
TrainerGameInfo *getTrainerCardData_wrapper(SaveControl *save);
u32 getCash(TrainerGameInfo *info);
// With the total at MONEY_MAX, the u32 sum wraps only for an amount above 4284967296, so a cap
// applied after the addition works for ordinary amounts.
u32 addCashToTotal(TrainerGameInfo *info, u32 amount);
// Money is unsigned: 100 less 300 would come out as 4294967096, so the amount has to be compared
// with the total before subtracting.
u32 subCashFromTotal(TrainerGameInfo *info, u32 amount);
BOOL isBadgeObtained(TrainerGameInfo *info, u32 badge);
void addBadge(TrainerGameInfo *info, u32 badge);
// Takes an untyped pointer, unlike its neighbours, so the compiler accepts a pointer to some other
// block without complaint.
u32 getBadgeCount(void *info);
void SetFaveVoskelData(TrainerGameInfo *info, u32 species, u32 form, u32 egg, u32 sex);
// The last result is a female flag, while the setter takes a sex; don't assume that a value read
// here can be handed back unchanged.
void GetFaveVoskelData(TrainerGameInfo *info, u32 *species, u32 *form, u32 *egg, u32 *female);
void TrainerGameInfo_SetKeyboardType(TrainerGameInfo *info, u32 use, u32 type);
u32 TrainerGameInfo_GetKeyboardType(TrainerGameInfo *info, u32 use);
u32 TrainerGameInfo_GetVidArozHighScore(TrainerGameInfo *info);
void TrainerGameInfo_SetVidArozHighScore(TrainerGameInfo *info, u32 score);
u32 TrainerGameInfo_GetVidArozResult(TrainerGameInfo *info);
void TrainerGameInfo_SetVidArozResult(TrainerGameInfo *info, u32 result);
u32 TrainerCard_GetThankedCount(TrainerGameInfo *info);
u32 TrainerGameInfo_IncThankedCount(TrainerGameInfo *info);
u32 TrainerCard_GetPasserbyCount(TrainerGameInfo *info);
u32 TrainerGameInfo_IncPasserbyCount(TrainerGameInfo *info);
u16 *TrainerGameInfo_GetGreeting(TrainerGameInfo *info);
void TrainerGameInfo_SetGreeting(TrainerGameInfo *info, const u16 *text);
u16 *TrainerGameInfo_GetThanks(TrainerGameInfo *info);
void TrainerGameInfo_SetThanks(TrainerGameInfo *info, const u16 *text);
u32 TrainerGameInfo_GetSurveyRank(TrainerGameInfo *info);
void TrainerGameInfo_SetSurveyRank(TrainerGameInfo *info, u32 rank);
void TrainerGameInfo_AddStartMenuItemFlags(TrainerGameInfo *info, u32 entry, u32 bits);
u32 TrainerGameInfo_GetStartMenuItemFlags(TrainerGameInfo *info, u32 entry);
u32 TrainerGameInfo_GetStartMenuFlags(TrainerGameInfo *info);
void TrainerGameInfo_SetStartMenuFlags(TrainerGameInfo *info, u32 flags);
u32 TrainerGameInfo_GetKeyNotice(TrainerGameInfo *info);
void TrainerGameInfo_SetKeyNotice(TrainerGameInfo *info, u32 notice);
u32 TrainerGameInfo_GetSurveyQuestion(TrainerGameInfo *info);
void TrainerGameInfo_SetSurveyQuestion(TrainerGameInfo *info, u32 question);
u32 TrainerGameInfo_GetSurveyAnswer(TrainerGameInfo *info, u32 i);
void TrainerGameInfo_SetSurveyAnswer(TrainerGameInfo *info, u32 i, u32 answer);
u32 TrainerGameInfo_GetSurveyCount(TrainerGameInfo *info, u32 i);
void TrainerGameInfo_SetSurveyCount(TrainerGameInfo *info, u32 i, u32 count);
void TrainerGameInfo_AddSurveyCount(TrainerGameInfo *info, u32 i);
s64 getSecondsFromTrainerCardData(TrainerGameInfo *info);
void setSecondsCurrentTimeInTrainerCard(TrainerGameInfo *info, s64 seconds);
// The species pointer has no length; it must lead to CARD_PARTY entries, one full row of
// gymParties.
void SetGymDefeatPartyData(TrainerGameInfo *info, u32 badge, const u16 *species);
void GetGymDefeatPartyData(TrainerGameInfo *info, u32 badge, u16 *species);
void setToTrainerCardZvrTable(TrainerGameInfo *info, u32 i, u32 value);
u32 getOneShotZvrKeyFromSave(TrainerGameInfo *info, u32 i);
u32 TrainerCard_GetHallOfFameMinutes(TrainerGameInfo *info);
void TrainerCard_SetHallOfFameMinutes(TrainerGameInfo *info, u32 minutes);
void TrainerGameInfo_SubHallOfFameMinutes(TrainerGameInfo *info, u32 minutes);
u32 TrainerCard_GetBattleRecorderColor(TrainerGameInfo *info);
void TrainerCard_SetBattleRecorderColor(TrainerGameInfo *info, u32 colour);

u32 GameRecords_GetSize(void);
// No struct here describes this block, so its size has to come from GameRecords_GetSize.
void initTrainerCardInfoBlk(void *block);
void *getTrainerCardInfoBlkAddress(SaveControl *save);

} // namespace QZ_NS
