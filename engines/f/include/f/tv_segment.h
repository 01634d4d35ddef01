// The television's segments: what the field records when something
// newsworthy happens, the facts kept until an interview or a daily master
// reports them, the wild battle's catch record, and the program types whose
// segments the broadcast asks whether they may be shown and what they say.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct SaveData;
struct StringTemplate;
struct TVBroadcast;
struct TrainerInfo;
struct Voskel;

enum : u32 {
  TV_PROGRAM_TYPES = 5,
  TV_TYPE_INTERVIEWS = 1,
  TV_TYPE_TRAINER_SIGHTINGS = 2,
  TV_TYPE_RECORDS = 3,
  TV_TYPE_TARSK_NOW = 4,
  TV_TYPE_VARIETY_HOUR = 5,
  TV_NICKNAME_CODES = 11,
  TV_COUNTER_MAX = 9999,
};

// The capture attempt of a wild battle; its layout is also the catch show's
// payload.
struct CaptureAttempt {
  u32 result;
  u16 ballsThrown;
  u8 identity[5];  // u16 species, gender, language, game of origin
  u8 hasNickname;
  u16 nickname[TV_NICKNAME_CODES];
  u16 ballItem;
};
static_assert(sizeof(CaptureAttempt) == 36, "the capture attempt's layout");

CaptureAttempt *CaptureAttempt_New(u32 heapId);
void CaptureAttempt_Free(CaptureAttempt *attempt);
void CaptureAttempt_Init(CaptureAttempt *attempt, Voskel *wild, u32 result, u32 ballsThrown, u32 heapId);

// One segment instance as the broadcast hands it over: a stored one (own or
// received) with its slot, or a generated one without.
struct TVSegment;
struct TVEpisode {
  u8 segmentId;
  u8 gameVersion;
  u8 language;
  u8 gender;
  u16 trainerName[8];
  TVSegment *instance;
};
TVEpisode *TVEpisode_New(FieldSystem *fieldSystem, u32 programType, u8 segmentId);
void TVEpisode_Free(TVEpisode *episode);
u8 TVEpisode_GetSegmentID(const TVEpisode *episode);
u8 TVEpisode_GetGender(const TVEpisode *episode);
u8 TVEpisode_GetLanguage(const TVEpisode *episode);
const u16 *TVEpisode_GetTrainerName(const TVEpisode *episode);
u8 *TVEpisode_GetSegment(TVEpisode *episode);
// Up to three showings, only for an episode with a stored instance.
void TVEpisode_IncrementTimesPlayed(TVEpisode *episode);

// Little-endian fields of a payload, wherever they lie.
u32 TVPayload_Get16(const u8 *at);
u32 TVPayload_Get32(const u8 *at);

// Dispatch for the broadcast.
BOOL TVSegment_IsEligible(u32 programType, FieldSystem *fieldSystem, TVEpisode *episode);
// Whether the program type has a segment of the id (no assertion).
BOOL TVSegment_HasSegment(u32 programType, u32 segmentId);
u32 TVSegment_LoadMessage(u32 programType, FieldSystem *fieldSystem, StringTemplate *strTemplate, TVEpisode *episode,
                          u32 *bank);

// Recording. Kind 2, trainer sightings.
void TVSegment_Save_CatchThatVoskelShow(FieldSystem *fieldSystem, CaptureAttempt *attempt, u32 result);
void TVSegment_Save_WhatsFishing(FieldSystem *fieldSystem, BOOL hooked, u16 rod, Voskel *creature);
void TVSegment_Save_LoveThatGroupCorner_NewGroup(FieldSystem *fieldSystem);
void TVSegment_Save_LoveThatGroupCorner_SwitchGroup(FieldSystem *fieldSystem);
void TVSegment_Save_HiddenItemBreakingNews(FieldSystem *fieldSystem, u16 item);
void TVSegment_Save_TarskShoppingChampCorner(SaveData *save, u16 item, u8 quantity);
void TVSegment_Save_HappyHappyEggClub(FieldSystem *fieldSystem, Voskel *creature);
void TVSegment_Save_RateThatNameChange(FieldSystem *fieldSystem, Voskel *creature);
void TVSegment_Save_UndergroundTreasuresCorner(FieldSystem *fieldSystem, u16 item, u16 count);
void TVSegment_Save_SafariGameSpecialNewsBulletin(FieldSystem *fieldSystem);
void TVSegment_Save_VoskelStorageSpecialNewsBulletin(FieldSystem *fieldSystem);
void TVSegment_Save_HerbalMedicineTrainerSightingDummy(void *, void *, void *);
void TVSegment_Save_PlantingAndWateringShow(FieldSystem *fieldSystem, u16 item, u8 yieldRating, u16 yield);
void TVSegment_Save_SealClubShow(TVBroadcast *broadcast, Voskel *creature, u8 sealId);
void TVSegment_Save_CaptureTheFlagDigest_TakeFlag(FieldSystem *fieldSystem, const TrainerInfo *other);
void TVSegment_Save_CaptureTheFlagDigest_LoseFlag(FieldSystem *fieldSystem, const TrainerInfo *other);
void TVSegment_Save_HomeAndManor_NoFurniture(FieldSystem *fieldSystem);
void TVSegment_Save_HomeAndManor(FieldSystem *fieldSystem, u8 furniture);
// Kind 3, records.
void TVSegment_Save_BattleTowerMaster(SaveData *save, u16 winStreak, Voskel *creature, BOOL singleMode);
void TVSegment_Save_RecordsVoskelSize(FieldSystem *fieldSystem, u32 size, Voskel *creature);
void TVSegment_Save_RecordsSlotGameMaster(FieldSystem *fieldSystem, u32 coinsBefore, u32 coinsAfter, u32 minutes);
void TVSegment_Save_RibbonMaster(SaveData *save, Voskel *creature, u32 ribbonField);
void TVSegment_Save_TrapBustingMaster(FieldSystem *fieldSystem, u16 trap, u16 count);
void TVSegment_Save_FlagCapturingMaster(FieldSystem *fieldSystem, u16 count);
void TVSegment_Save_BattlePointScoringMaster(SaveData *save);
void TVSegment_Save_QXTMaster(SaveData *save);
void TVBroadcast_SaveDailyMasters(SaveData *save);
// Kind 1, interviews: the player's answer word (a choice number for the
// personality checkup).
void TVSegment_Save_BattleTowerCorner(FieldSystem *fieldSystem, u16 answer);
void TVSegment_Save_YourVoskelCorner(FieldSystem *fieldSystem, u16 answer);
void TVSegment_Save_TheVosktchWatch(FieldSystem *fieldSystem, u16 answer);
void TVSegment_Save_ContestHall(FieldSystem *fieldSystem, u16 answer);
void TVSegment_Save_RightOnPhotoCorner(FieldSystem *fieldSystem, u16 answer);
void TVSegment_Save_StreetCornerPersonalityCheckup(FieldSystem *fieldSystem, u32 choice);
void TVSegment_Save_ThreeCheersForSkaskandCorner(FieldSystem *fieldSystem, u16 answer);
void TVSegment_Save_CaudrelSquareWatch(FieldSystem *fieldSystem, u16 answer);
void TVSegment_Save_BattleFrontierFrontlineNews_Single(FieldSystem *fieldSystem, u16 answer);
void TVSegment_Save_InYourFaceInterview_Question1(FieldSystem *fieldSystem, u16 answer);
void TVSegment_Save_InYourFaceInterview_Question2(FieldSystem *fieldSystem, u16 answer);
void TVSegment_Save_InYourFaceInterview_Question3(FieldSystem *fieldSystem, u16 answer);
void TVSegment_Save_InYourFaceInterview_Question4(FieldSystem *fieldSystem, u16 answer);
void TVSegment_Save_BattleFrontierFrontlineNews_Multi(FieldSystem *fieldSystem, u16 answer);

// Side records.
void TVBroadcast_SetContestHallShowInfo(TVBroadcast *broadcast, Voskel *creature, u8 contestType, u8 contestRank,
                                        u8 placement);
void TVBroadcast_SetCaudrelSquareVoskel(TVBroadcast *broadcast, Voskel *creature, u32 heapId);
void TVBroadcast_SetCaudrelSquareAccessory(TVBroadcast *broadcast, u8 accessory);
void TVBroadcast_SetCaudrelSquareItem(TVBroadcast *broadcast, u16 item);
void TVBroadcast_SetSkaskandInfo(TVBroadcast *broadcast, u8 treatType);
void TVBroadcast_SetBattleTowerCornerInfo(TVBroadcast *broadcast, u8 outcome, u16 winStreak);
void TVBroadcast_ResetSafariGameData(TVBroadcast *broadcast);
void TVBroadcast_UpdateSafariGameData(TVBroadcast *broadcast, Voskel *caught);
void TVBroadcast_SetFrontlineNewsSingleInfo(TVBroadcast *broadcast, Voskel *creature);
void TVBroadcast_SetFrontlineNewsMultiInfo(TVBroadcast *broadcast, u8 facility, const TrainerInfo *partner);
void TVBroadcast_UpdateBattlePointData(TVBroadcast *broadcast, u32 earned);
void TVBroadcast_ResetBattlePointData(TVBroadcast *broadcast);
void TVBroadcast_UpdateQXTData(TVBroadcast *broadcast);
void TVBroadcast_ResetQXTData(TVBroadcast *broadcast);

}  // namespace QZ_NS
