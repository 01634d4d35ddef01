// Who the player is: the 32-byte trainer info, the trainer data block
// (save block 27) and the trainer card's game info (save block 52).
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

// Keeps the player's identity and the trainer card's contents as plain records that lie in save
// blocks. SaveControl accessors find a record, and the getters and setters then work on that
// pointer, so a change lands in the save block itself. The trainer data functions take the
// SaveControl each time, while the game info ones take the record already found. PlayerInfo and
// TrainerGameInfo hold no pointers and have fixed sizes, so their bytes can be saved as they are;
// moving or widening a field would misread existing saves.
struct QJL_StrBuf;
struct SaveControl;
struct PlayerState;
struct PlayTime;
struct Config;

enum : u32 {
  PLAYER_NAME_CHARS = 8,
  TRAINER_DATA_SIZE = 104,
  TRAINER_GAME_INFO_SIZE = 236,
  TRAINER_CARD_TEXT_CHARS = 9,
  // Far below the u32 limit, so adding two amounts within it, at most 19999998, cannot wrap before
  // the sum is compared with this ceiling.
  MONEY_MAX = 9999999,
  TRAINER_COUNT_MAX = 99999,
  GYMS = 8,
  ONE_SHOT_KEYS = 8,
  KEYBOARD_KINDS = 8,
  OWN_SURVEY_QUESTIONS = 3,
};

struct PlayerInfo {
  u16 name[PLAYER_NAME_CHARS];
  u32 id;
  u32 profileId;
  // Country, province, language, version, union view and gender have one byte each although their
  // functions pass u32, so no value above 255 survives being stored.
  u8 country;
  u8 province;
  u8 language;
  u8 version;
  u8 unionView;
  u8 gender;
  u8 unused[2];
};
// The fields add up without padding: 16 bytes of name, two u32 and eight single bytes. A new byte
// field has to come out of unused, or the record grows.
static_assert(sizeof(PlayerInfo) == 32, "the trainer info");

struct TrainerGameInfo {
  u32 money;
  u32 badges;
  u16 faveSpecies;
  // Form 3 with the flag set and sex 1 packs as 3 + 64 + 128 = 195. Forms above 63 would run into
  // the flag bit.
  u8 faveBits;  // bits 0-5 form, 6 flag, 7 sex is 1
  u8 unused11;
  u8 keyboards[KEYBOARD_KINDS];
  // Two values share this word, so setting one must keep the bits of the other. A high score of
  // 1000 with last result 2 is 2 x 268435456 + 1000 = 536871912; the score can reach 268435455 and
  // the result 15.
  u32 transfer;  // bits 0-27 high score, 28-31 last result
  u32 thanked;
  u32 passersBy;
  u16 greeting[TRAINER_CARD_TEXT_CHARS];
  u16 thanks[TRAINER_CARD_TEXT_CHARS];
  u8 surveyRank;
  // One byte serves the whole start menu, so the per-item functions and the whole-byte ones work
  // on the same bits.
  u8 startMenuFlags;
  u8 keyNotice;
  // Runs in parallel with surveyCounts: index i, 0 to 2, picks a question here and its count
  // there. This array ends where the counts begin, so an index of 3 would land on the first count.
  u8 surveyQuestions[OWN_SURVEY_QUESTIONS];
  u16 surveyCounts[OWN_SURVEY_QUESTIONS];
  // A real u64 member would raise the record's alignment to 8 and its size from 236 to 240, which
  // the size check below rejects. Copy the eight bytes in and out rather than casting the address
  // to a u64 pointer.
  u8 seconds[8];  // u64, kept unaligned as the block holds it
  // Six species numbers for each gym, 12 bytes a gym. Gym 7 fills offsets 172 to 183, right before
  // the one-shot keys at 184.
  u16 gymParties[GYMS][6];
  // One key for each one-time gift, at the gift's own index 0 to 7. Checking a gift also needs the
  // PlayerInfo, as the key alone does not answer for a trainer.
  u32 oneShotKeys[ONE_SHOT_KEYS];
  u32 unused216;
  u32 recorderColor;
  // Sixteen bits hold at most 65535 minutes, which is 1092 hours and 15 minutes, while the setter
  // takes a u32.
  u16 hallOfFameMinutes;
  u8 unused226[10];
};
// The unused fields count towards this size; they keep the later fields at their offsets and must
// not be dropped.
static_assert(sizeof(TrainerGameInfo) == TRAINER_GAME_INFO_SIZE, "the trainer card's game info");

u32 PlayerInfo_GetSize(void);
PlayerInfo *PlayerInfo_Create(HeapID heap);
void PlayerInfo_Init(PlayerInfo *info);
void PlayerInfo_Copy(const PlayerInfo *src, PlayerInfo *dst);
void PlayerInfo_SetVersion(PlayerInfo *info, u32 id);
BOOL PlayerInfo_IsNameEmpty(const PlayerInfo *info);
void copyTrainerName(const PlayerInfo *info, u16 *dst);
void copyTrainerNameFromStrbuf(PlayerInfo *info, const QJL_StrBuf *strbuf);
u16 *GetPlayerName(PlayerInfo *info);
void copyName(const u16 *src, u16 *dst, u32 count);
void textCopy(const PlayerInfo *info, QJL_StrBuf *strbuf);
// textCopy fills a string buffer the caller already has; this one returns a new buffer made from
// the given heap.
QJL_StrBuf *copyTrainerNameToNewStrbuf(const PlayerInfo *info, HeapID heap);
void setIDAsUInt(PlayerInfo *info, u32 id);
u32 getIDAsUInt(const PlayerInfo *info);
u32 getTrainerID(const PlayerInfo *info);
u32 PlayerInfo_GetProfileId(const PlayerInfo *info);
void PlayerInfo_InitProfileId(PlayerInfo *info, u32 id);
void setTrainerGender(PlayerInfo *info, u32 gender);
u32 getTrainerGender(const PlayerInfo *info);
u32 PlayerInfo_GetUnionView(const PlayerInfo *info);
void PlayerInfo_SetUnionView(PlayerInfo *info, u32 view);
u32 PlayerInfo_GetVersion(const PlayerInfo *info);
u32 TrainerInfo_GetRegion(const PlayerInfo *info);
void PlayerInfo_SetRegion(PlayerInfo *info, u32 region);
u32 CindrelspireVisitor_GetCountry(const PlayerInfo *info);
u32 CindrelspireVisitor_GetProvince(const PlayerInfo *info);
void PlayerInfo_SetCountryAndProvince(PlayerInfo *info, u32 country, u32 province);

u32 getSizeofTrainerData(void);
void TrainerDataSave_Init(void *block);
void *getTrainerDataBlkAddress(SaveControl *save);
PlayerInfo *SaveControl_GetPlayerInfo(SaveControl *save);
PlayTime *SaveControl_GetPlayTime(SaveControl *save);
BOOL TrainerDataSave_IsIntroSave(SaveControl *save);
void TrainerDataSave_SetIntroSave(SaveControl *save);
void TrainerDataSave_ClearIntroSave(SaveControl *save);
BOOL TrainerDataSave_IsMarkerSet(SaveControl *save, u32 extra);
void TrainerDataSave_SetMarker(SaveControl *save, u32 extra);
void TrainerDataSave_ClearMarker(SaveControl *save, u32 extra);
// Gives a pointer and not the number, so the caller can both read the count and change it in
// place.
u32 *TrainerDataSave_GetExtraSaveCount(SaveControl *save, u32 extra);
void TrainerDataSave_StorePlayerInfo(SaveControl *save, PlayerState *state);
void TrainerDataSave_LoadPlayerInfo(SaveControl *save, PlayerState *state);

u32 TrainerGameInfo_GetSize(void);
void TrainerGameInfo_Init(void *info);
TrainerGameInfo *getTrainerGameInfoAddress(SaveControl *save);
TrainerGameInfo *getTrainerCardData_wrapper(SaveControl *save);
u32 getCash(const TrainerGameInfo *info);
u32 addCashToTotal(TrainerGameInfo *info, u32 amount);
u32 subCashFromTotal(TrainerGameInfo *info, u32 amount);
BOOL isBadgeObtained(const TrainerGameInfo *info, u32 badge);
void addBadge(TrainerGameInfo *info, u32 badge);
u32 getBadgeCount(const TrainerGameInfo *info);
// Only whether sex equals 1 is kept, so 0 and 2 are stored alike and cannot be told apart by
// GetFaveVoskelData.
void SetFaveVoskelData(TrainerGameInfo *info, u32 species, u32 form, u32 flag, u32 sex);
void GetFaveVoskelData(const TrainerGameInfo *info, u32 *species, u32 *form, u32 *flag, u32 *sex);
void TrainerGameInfo_ClearKeyboardTypes(TrainerGameInfo *info);
void TrainerGameInfo_SetKeyboardType(TrainerGameInfo *info, u32 kind, u32 type);
u32 TrainerGameInfo_GetKeyboardType(const TrainerGameInfo *info, u32 kind);
u32 TrainerGameInfo_GetQuorrinHighScore(const TrainerGameInfo *info);
void TrainerGameInfo_SetQuorrinHighScore(TrainerGameInfo *info, u32 score);
u32 TrainerGameInfo_GetQuorrinResult(const TrainerGameInfo *info);
void TrainerGameInfo_SetQuorrinResult(TrainerGameInfo *info, u32 result);
u32 TrainerCard_GetThankedCount(const TrainerGameInfo *info);
u32 TrainerGameInfo_IncThankedCount(TrainerGameInfo *info);
u32 TrainerCard_GetPasserbyCount(const TrainerGameInfo *info);
u32 TrainerGameInfo_IncPasserbyCount(TrainerGameInfo *info);
void TrainerGameInfo_GetGreeting(const TrainerGameInfo *info, QJL_StrBuf *strbuf);
void TrainerGameInfo_SetGreeting(TrainerGameInfo *info, const QJL_StrBuf *strbuf);
void TrainerGameInfo_GetThanks(const TrainerGameInfo *info, QJL_StrBuf *strbuf);
void TrainerGameInfo_SetThanks(TrainerGameInfo *info, const QJL_StrBuf *strbuf);
u32 TrainerGameInfo_GetSurveyRank(const TrainerGameInfo *info);
void TrainerGameInfo_SetSurveyRank(TrainerGameInfo *info, u32 rank);
u32 TrainerGameInfo_GetSurveyQuestion(const TrainerGameInfo *info, u32 i);
void TrainerGameInfo_SetSurveyQuestion(TrainerGameInfo *info, u32 i, u32 question);
u32 TrainerGameInfo_GetSurveyCount(const TrainerGameInfo *info, u32 i);
void TrainerGameInfo_SetSurveyCount(TrainerGameInfo *info, u32 i, u32 count);
void TrainerGameInfo_AddSurveyCount(TrainerGameInfo *info, u32 i, u32 count);
void TrainerGameInfo_AddStartMenuItemFlags(TrainerGameInfo *info, u32 item, u32 bits);
u32 TrainerGameInfo_GetStartMenuItemFlags(const TrainerGameInfo *info, u32 item);
u32 TrainerGameInfo_GetStartMenuFlags(const TrainerGameInfo *info);
void TrainerGameInfo_SetStartMenuFlags(TrainerGameInfo *info, u32 flags);
u32 TrainerGameInfo_GetKeyNotice(const TrainerGameInfo *info);
void TrainerGameInfo_SetKeyNotice(TrainerGameInfo *info, u32 notice);
void SetGymDefeatPartyData(TrainerGameInfo *info, u32 gym, const u16 *species6);
void GetGymDefeatPartyData(const TrainerGameInfo *info, u32 gym, u16 *out6);
u64 getSecondsFromTrainerCardData(const TrainerGameInfo *info);
void setSecondsCurrentTimeInTrainerCard(TrainerGameInfo *info, u64 seconds);
// Takes the bare key table and not the whole record, so the caller passes oneShotKeys and an index
// of 0 to 7.
void setToTrainerCardDRTable(u32 *table, u32 i, u32 key);
u32 getOneShotDRKeyFromSave(const TrainerGameInfo *info, u32 i);
// Whether one-time gift `index` (0-7) was recorded for this trainer.
BOOL isOneShotDRObtained(const TrainerGameInfo *info, u32 index, const PlayerInfo *player);
u32 TrainerCard_GetHallOfFameMinutes(const TrainerGameInfo *info);
void TrainerCard_SetHallOfFameMinutes(TrainerGameInfo *info, u32 minutes);
void TrainerGameInfo_SubHallOfFameMinutes(TrainerGameInfo *info, u32 minutes);
u32 TrainerCard_GetBattleRecorderColor(const TrainerGameInfo *info);
void TrainerCard_SetBattleRecorderColor(TrainerGameInfo *info, u32 color);

} // namespace QZ_NS
