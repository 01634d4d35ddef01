// The game beacon: the 96-byte record each game keeps on air and hears from
// passers-by, its checks and readers, the viewer's table of records, the
// system that keeps the send slot and the log, and the news broadcasts.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct GameData;
struct GameSystem;
struct QJL_StrBuf;
struct QJL_WordSet;

enum : u32 {
  GAME_BEACON_SIZE = 96,
  GAME_BEACON_NAME = 7,
  GAME_BEACON_GREETING = 8,
  GAME_BEACON_TEXT = 10,
  GAME_BEACON_TYPES = 104,
  GAME_BEACON_FORMATS = 19,
  GAME_BEACON_TYPE_FORMAT_ROWS = 60,
  GAME_BEACON_LOG = 30,
  GAME_BEACON_NONE = 30,
  GAME_BEACON_MASK_OPEN = 255,
  GAME_BEACON_MASK_SEQUEL = 252,
  GAME_BEACON_NO_PASS_POWER = 48,
  GAME_BEACON_RECENT_NONE = 5,
  GAME_BEACON_SPECIAL_SPECIES = 25,
  GAME_BEACON_ADVERT_KINDS = 7,
  GAME_BEACON_THANKED_MILESTONES = 5,
  GAME_BEACON_TRAINER_MAX = 813,
  GAME_BEACON_SPECIES_MAX = 649,
  GAME_BEACON_ITEM_MAX = 638,
  GAME_BEACON_MOVE_MAX = 559,
  GAME_BEACON_ZONE_LIMIT = 615,
  GAME_BEACON_COUNT_MAX = 99999,
};

// Little-endian, 96 bytes with no padding; the header words at 4 and 12 hold bit fields
// read through the accessors.
struct GameBeacon {
  u8 receiverMask;
  u8 country;
  u8 region;
  u8 passPowerGender;
  u8 word4[8];
  u8 word12[4];
  u16 trainerId;
  u16 name[GAME_BEACON_NAME];
  u16 greeting[GAME_BEACON_GREETING];
  u16 type;
  u16 subject;
  u8 payload[20];
  u16 recentHalox;
  u16 haloxWord1;
  u16 haloxWord2;
  u16 recentValue;
  u8 surveyAnswers[10];
  u8 medalCount;
  u8 lastMedal;
  u32 missionValue;
};
static_assert(sizeof(GameBeacon) == GAME_BEACON_SIZE && offsetof(GameBeacon, type) == 48 &&
                  offsetof(GameBeacon, recentHalox) == 72 && offsetof(GameBeacon, missionValue) == 92,
              "the game beacon");

struct GameBeaconInfoTable {
  GameBeacon beacons[GAME_BEACON_LOG];
  u16 times[GAME_BEACON_LOG];
  u8 start;
  u8 count;
};

struct GameBeaconHaloxRecord {
  u16 code3;
  u16 code5;
  u16 word1;
  u16 word2;
};

// ---------------------------------------------------------------- the record

GameBeacon *GameBeacon_Alloc(HeapID heap);
BOOL GameBeacon_IsInvalid(const GameBeacon *beacon);
BOOL GameBeacon_IsGiftType(const GameBeacon *beacon);
BOOL GameBeacon_IsGiftCheckValid(const GameBeacon *beacon);
BOOL GameBeacon_IsQZ1Incompatible(const GameBeacon *beacon, u32 fullForm);
BOOL GameBeacon_SetMessageWords(const GameBeacon *beacon, QJL_WordSet *words, HeapID heap);

void GameBeacon_GetName(const GameBeacon *beacon, QJL_StrBuf *buffer);
void GameBeacon_GetGreeting(const GameBeacon *beacon, QJL_StrBuf *buffer);
u32 GameBeacon_GetVersion(const GameBeacon *beacon);
u32 GameBeacon_GetLanguage(const GameBeacon *beacon);
u32 GameBeacon_GetCountry(const GameBeacon *beacon);
u32 GameBeacon_GetRegion(const GameBeacon *beacon);
u32 GameBeacon_GetJob(const GameBeacon *beacon);
u32 GameBeacon_GetHobby(const GameBeacon *beacon);
void GameBeacon_GetHaloxRecord(const GameBeacon *beacon, GameBeaconHaloxRecord *out);
u32 GameBeacon_GetSurveyRank(const GameBeacon *beacon);
u32 GameBeacon_GetFavoriteColor(const GameBeacon *beacon);
u32 GameBeacon_GetTrainerId(const GameBeacon *beacon);
u32 GameBeacon_GetGender(const GameBeacon *beacon);
u32 GameBeacon_GetPassPower(const GameBeacon *beacon);
u32 GameBeacon_GetZone(const GameBeacon *beacon);
u32 GameBeacon_GetParentZone(const GameBeacon *beacon);
u32 GameBeacon_GetThankedCount(const GameBeacon *beacon);
u32 GameBeacon_GetPasserbyCount(const GameBeacon *beacon);
u32 GameBeacon_GetFavoriteMedal(const GameBeacon *beacon);
u32 GameBeacon_GetMedalCount(const GameBeacon *beacon);
void GameBeacon_GetFavoriteColorRGB(u16 *out, const GameBeacon *beacon);
u32 GameBeacon_GetTrainerViewWithGender(const GameBeacon *beacon);
void GameBeacon_GetPlayTime(const GameBeacon *beacon, u32 *hours, u32 *minutes);
void GameBeacon_GetMessage(const GameBeacon *beacon, QJL_StrBuf *buffer);
void GameBeacon_GetTextMessage(const GameBeacon *beacon, QJL_StrBuf *buffer);
u32 GameBeacon_GetRecentKind(const GameBeacon *beacon);
u32 GameBeacon_GetRecentTrainer(const GameBeacon *beacon);
u32 GameBeacon_GetRecentSpecies(const GameBeacon *beacon);
u32 GameBeacon_GetType(const GameBeacon *beacon);
u32 GameBeacon_GetGiftPassPower(const GameBeacon *beacon);
u32 GameBeacon_GetTypeFormat(u32 type);
u32 GameBeacon_GetTypeIcon(u32 type);
BOOL GameBeacon_IsMissionType(const void *beacon);
BOOL GameBeacon_HasMissionInfo(const void *beacon);
u8 *GameBeacon_GetAvenuePayload(void *beacon);

u32 GameBeacon_GetTrainerID(const GameBeacon *beacon);
u32 GameBeacon_GetSpecies(const GameBeacon *beacon);
void GameBeacon_GetNickname(const GameBeacon *beacon, QJL_StrBuf *buffer);
u32 GameBeacon_GetItem(const GameBeacon *beacon);
u32 GameBeacon_GetNumber3(const GameBeacon *beacon);
u32 GameBeacon_GetNumber3Long(const GameBeacon *beacon);
u32 GameBeacon_GetGiftSpecies(const GameBeacon *beacon);
u32 GameBeacon_GetGiftItem(const GameBeacon *beacon);
u32 GameBeacon_GetMove(const GameBeacon *beacon);
u32 GameBeacon_GetNumber1(const GameBeacon *beacon);
u32 GameBeacon_GetBattleInstitute(const GameBeacon *beacon);
u32 GameBeacon_GetPassPowerArg(const GameBeacon *beacon);
u32 GameBeacon_GetZuridovuLine(const GameBeacon *beacon);
void GameBeacon_GetTournamentRound(const GameBeacon *beacon, u32 *type, u32 *round);
u32 GameBeacon_GetZoneAndNumber(const GameBeacon *beacon, u32 *zone);

// Header field writers shared by the system and the broadcasts.
void GameBeacon_SetPassPower(GameBeacon *beacon, u32 power);
void GameBeacon_SetGender(GameBeacon *beacon, u32 gender);
void GameBeacon_SetPasserbyCount(GameBeacon *beacon, u32 n);
void GameBeacon_SetZoneFields(GameBeacon *beacon, u32 zone, u32 mapZone);
void GameBeacon_SetLanguage(GameBeacon *beacon, u32 language);
void GameBeacon_SetThankedCount(GameBeacon *beacon, u32 n);
u32 GameBeacon_GetSerial(const GameBeacon *beacon);
void GameBeacon_SetSerial(GameBeacon *beacon, u32 serial);
void GameBeacon_SetVersion(GameBeacon *beacon, u32 version);
void GameBeacon_SetTrainerView(GameBeacon *beacon, u32 view);
void GameBeacon_SetSurveyRank(GameBeacon *beacon, u32 rank);
void GameBeacon_SetFavoriteColor(GameBeacon *beacon, u32 colour);
void GameBeacon_SetPlayTime(GameBeacon *beacon, u32 hours, u32 minutes);
void GameBeacon_SetHalox(GameBeacon *beacon, const GameBeaconHaloxRecord *record);
void GameBeacon_SetRecentKindRaw(GameBeacon *beacon, u32 kind);

// ---------------------------------------------------------------- the viewer's table

GameBeaconInfoTable *GameBeaconInfoTable_Alloc(HeapID heap);
u32 GameBeaconInfoTable_TakeNew(GameBeaconInfoTable *table);
u32 GameBeaconInfoTable_Add(GameBeaconInfoTable *table, const GameBeacon *entry, const u8 *time, BOOL overflow);
BOOL GameBeaconInfoTable_PopFront(GameBeaconInfoTable *table, GameBeacon *out, u16 *time);
void GameBeaconInfoTable_MarkAllNew(GameBeaconInfoTable *table);
u32 GameBeaconInfoTable_RingIndex(const GameBeaconInfoTable *table, s32 i);
u32 GameBeaconInfoTable_RingAdd(GameBeaconInfoTable *table, const GameBeacon *beacon, u16 time, BOOL *isNew);
BOOL GameBeaconInfoTable_RingGet(const GameBeaconInfoTable *table, GameBeacon *beacon, u16 *time, u32 position);
u32 GameBeaconInfoTable_GetCount(const GameBeaconInfoTable *table);

// ---------------------------------------------------------------- the system

struct GameBeaconSendSlot {
  GameBeacon beacon;
  u16 slotTimer;
  u8 changed;
};

void GameBeaconSys_Create(HeapID heap);
void GameBeaconSys_SetGameSystem(GameSystem *system);
void GameBeaconSys_SetGameData(GameData *data);
void GameBeaconSys_Update(void);
void GameBeaconSys_GetSendBeacon(GameBeacon *out);
void GameBeaconSys_ToggleKAVKXVOnly(void);
void GameBeaconSys_SendIfUpdated(void);
GameBeaconSendSlot *GameBeaconSys_GetSendSlot(void);

BOOL GameBeaconSys_Receive(const GameBeacon *beacon);
const GameBeacon *GameBeaconSys_GetLog(u32 slot, u8 *time);
const GameBeacon *GameBeaconSys_GetRecent(u32 n);
u32 GameBeaconSys_GetReceiveCount(void);
u32 GameBeaconSys_GetNextNew(u32 *cursor);
void GameBeaconSys_ClearNew(u32 slot);
BOOL GameBeaconSys_MarkNew(const GameBeacon *beacon);
u32 GameBeaconSys_GetAge(u32 trainerId);
void GameBeaconSys_SetNotice(u32 bit);
void GameBeaconSys_ClearNotice(u32 bit);
BOOL GameBeaconSys_CheckNotice(u32 bit);
BOOL GameBeaconSys_PopSurveyUpdated(void);

void GameBeaconSys_SetSurveyAnswers(const u8 *ownAnswers);
void GameBeaconSys_SetCountryRegion(u32 country, u32 region);
void GameBeaconSys_SetSurveyRank(u32 rank);
void GameBeaconSys_SetHaloxRecord(const void *sentence);
void GameBeaconSys_SetTrainerView(u32 view);
void GameBeaconSys_UpdateGreeting(GameData *gd);
void GameBeaconSys_SetMedalCount(u32 count);
void GameBeaconSys_SetFavoriteMedal(u32 medal);
void GameBeacon_SetZone(u32 zone, GameData *gd);
void GameBeacon_UpdateZone(GameBeacon *record, u32 zone, GameData *gd);
void GameBeaconSys_SetAvenuePeople(void *people);

BOOL GameBeaconSys_CanSendType(u32 type);
void GameBeaconSendSlot_Reset(GameBeaconSendSlot *slot);
void GameBeaconSendSlot_ResetKAVKXVOnly(GameBeaconSendSlot *slot);
void GameBeaconSendSlot_SetMission(GameBeaconSendSlot *slot, u32 type, u32 value);
void GameBeaconSendSlot_SetMissionEx(GameBeaconSendSlot *slot, u32 type, uintptr_t value, u32 extra);
u32 GameBeaconSys_AddMissionScore(u32 kind, u32 value);
BOOL GameBeacon_IsSpecialSpecies(u32 species);
void GameBeacon_StoreText(const QJL_StrBuf *text, u16 *dst);
void GameBeacon_StoreTextN(const QJL_StrBuf *text, u16 *dst, u32 n);
void GameBeacon_ClearRecent(GameBeacon *beacon);
void GameBeacon_SetRecentKind0(GameBeacon *beacon, u32 value);
void GameBeacon_SetRecentKind1(GameBeacon *beacon, u32 value);
void GameBeacon_SetRecentKind2(GameBeacon *beacon, u32 value);
void GameBeacon_SetRecentKind3(GameBeacon *beacon, u32 value);
void GameBeacon_SetRecentKind4(GameBeacon *beacon, u32 value);
void GameBeacon_FilterRecent(GameBeacon *beacon, BOOL keepSequel);

void GameBeaconSys_SendCapture(u16 species, BOOL optionA, BOOL optionB);
void GameBeaconSys_SendDefeatMission(u32 species, BOOL flagA, BOOL flagB);
void GameBeaconSys_SendNickname(const QJL_StrBuf *name);
void GameBeaconSys_SendEvolution(u32 species, const QJL_StrBuf *nickname);
void GameBeaconSys_SendItemUse(u16 item);
void GameBeaconSys_SendMission(void);

// ---------------------------------------------------------------- the broadcasts

void GameBeacon_BroadcastWildBattleStart(u32 species);
void GameBeacon_BroadcastWildBattleWin(u32 species);
void GameBeacon_BroadcastTrainerBattleStart(u32 trainerId);
void GameBeacon_BroadcastTrainerBattleWin(u32 trainerId);
void GameBeacon_BroadcastLeaderBattleStart(u32 trainerId);
void GameBeacon_BroadcastLeaderBattleWin(u32 trainerId);
void GameBeacon_BroadcastSpecialTrainerBattleStart(u32 trainerId);
void GameBeacon_BroadcastSpecialTrainerBattleWin(u32 trainerId);
void GameBeacon_BroadcastPassPower(u32 power);
void GameBeacon_BroadcastFoundItem(u16 item);
void GameBeacon_BroadcastVoskzuvComplete(void);
void GameBeacon_BroadcastThankedCount(u32 count);
void GameBeacon_BroadcastUnionRoomReception(void);
void GameBeacon_BroadcastBattleEscape(u32 species);
void GameBeacon_BroadcastLowHP(u32 species, QJL_StrBuf *name);
void GameBeacon_BroadcastLowPP(u32 species, QJL_StrBuf *name);
void GameBeacon_BroadcastFainted(u32 species, QJL_StrBuf *name);
void GameBeacon_BroadcastStatusCondition(QJL_StrBuf *name);
void GameBeacon_BroadcastFieldMove(u32 move);
void GameBeacon_BroadcastEggReceived(void);
void GameBeacon_BroadcastEggHatched(u32 species);
void GameBeacon_BroadcastShopping(void);
void GameBeacon_BroadcastBattleSubwayChallenge(void);
void GameBeacon_BroadcastBattleSubwayWinStreak(u16 streak);
void GameBeacon_BroadcastBattleSubwayTrophy(void);
void GameBeacon_BroadcastBattleInstituteChallenge(void);
void GameBeacon_BroadcastBattleInstituteRank(u16 rank);
void GameBeacon_BroadcastFerrisWheel(void);
void GameBeacon_BroadcastVoskTransfer(void);
void GameBeacon_BroadcastMusical(const QJL_StrBuf *name);
void GameBeacon_BroadcastReceivedPassPower(u32 power);
void GameBeacon_BroadcastThanks(GameData *gd, u32 trainerId);
void GameBeacon_BroadcastPhrase(const QJL_StrBuf *phrase, u32 kind);
void GameBeacon_BroadcastVoskstarShooting(u16 line);
void GameBeacon_BroadcastVoskstarWatching(u32 line);
void GameBeacon_BroadcastTournamentChallenge(u16 tournamentType);
void GameBeacon_BroadcastTournamentWin(u16 tournamentType, u16 round);
void GameBeacon_BroadcastTournamentLoss(u16 tournamentType, u16 round);
void GameBeacon_BroadcastDideDovuviShopping(void);
void GameBeacon_BroadcastAreaChallenge(u16 number, u16 zone);
void GameBeacon_BroadcastAreaCleared(u16 number, u16 zone);
void GameBeacon_BroadcastBattleLostMission(void);
void GameBeacon_BroadcastMission(u32 kind, u32 value);

void GameBeacon_FillVoskstar(GameBeacon *record, u32 line, u32 type);
void GameBeacon_FillTournament(GameBeacon *record, u32 tournamentType, u32 round, u32 type);
void GameBeacon_FillArea(GameBeacon *record, u32 number, u32 zone, u32 type);

} // namespace QZ_NS
