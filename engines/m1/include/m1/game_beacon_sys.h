// The player's own beacon, built from the save and changed when something
// worth telling happens, and the ring log of the last 30 beacons heard from
// other players.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct GameData;
struct QJL_StrBuf;

enum : u32 {
  GAME_BEACON_SIZE = 92,
  GAME_BEACON_NAME_CHARS = 7,
  GAME_BEACON_GREETING_CHARS = 8,
  GAME_BEACON_TEXT_CHARS = 10,
  GAME_BEACON_LOG_SLOTS = 30,
  GAME_BEACON_TYPES = 52,
  GAME_BEACON_SPECIAL_SPECIES = 14,
  GAME_BEACON_NO_SLOT = 30,
  GAME_BEACON_SYS_SIZE = 3000,
};

// Beacon types this unit writes or checks.
enum : u16 {
  GBTYPE_FRESH = 0,
  GBTYPE_IDLE = 1,
  GBTYPE_CAPTURE_WILD = 14,
  GBTYPE_CAPTURE_SPECIAL = 15,
  GBTYPE_NICKNAME = 16,
  GBTYPE_EVOLUTION = 17,
  GBTYPE_PLAY_TIME = 20,
  GBTYPE_ADDRESSED = 24,
  GBTYPE_DISTRIBUTION_A = 25,
  GBTYPE_DISTRIBUTION_B = 26,
  GBTYPE_DISTRIBUTION_C = 27,
  GBTYPE_ITEM_USE = 35,
  GBTYPE_MUSICAL = 47,
  GBTYPE_DISTRIBUTION_D = 50,
  GBTYPE_LAST_RECEIVED = 50,
};

enum : u8 { GBRECENT_NONE = 5 };

struct GameBeacon {
  u8 editions;   // own beacons 0xFF; a receiver needs its edition's bit
  u8 country;
  u8 region;
  u8 marker;     // bits 0-6 the value 48, bit 7 the gender
  u32 counts;    // bits 0-16 passers-by, 17-26 zone, 27-31 the value 2
  u32 counts2;   // bits 0-16 thanks, 17-21 sequence, 22-31 town-map zone
  u32 status;    // bits 0-5 version, 6-8 view, 9-11 rank, 12-15 colour, 16-25 hours, 26-31 minutes
  u16 trainerId;
  u16 name[GAME_BEACON_NAME_CHARS];
  u16 greeting[GAME_BEACON_GREETING_CHARS];
  u16 type;
  u16 param;
  u8 payload[20];  // the check word at 8, the addressed trainer id at 18
  u16 hub;         // bits 0-7 recent kind, 8-10 sentence type, 11-15 sentence id
  u16 hubWords[2];
  u16 recentValue;
  u8 survey[10];
  u8 zero[2];
};
static_assert(sizeof(GameBeacon) == GAME_BEACON_SIZE, "the game beacon");

struct GameBeaconSlot {
  GameBeacon beacon;
  u16 timer;  // frames of the current type (send slot) or age (log)
  u8 pending;
  u8 spare;
};
static_assert(sizeof(GameBeaconSlot) == 96, "a beacon slot");

struct GameBeaconSys {
  GameData *gameData;
  GameBeaconSlot send;
  GameBeaconSlot log[GAME_BEACON_LOG_SLOTS];
  u32 newBits;
  u32 total;
  s8 oldest;
  s8 newest;
  s8 used;
  u8 surveyUpdated;
  u16 hours;
  u8 spare[2];
};
static_assert(sizeof(GameBeaconSys) == GAME_BEACON_SYS_SIZE, "the beacon system");

// Filled from the ROM: bits 0-7 priority, 8-31 lifetime in frames.
extern u32 game_beacon_sys_TYPE_INFO[GAME_BEACON_TYPES];
extern u16 game_beacon_sys_SPECIAL_SPECIES[GAME_BEACON_SPECIAL_SPECIES];
extern GameBeaconSys *game_beacon_sys_sInstance;

void GameBeaconSys_Create(HeapID heap);
void GameBeaconSys_SetGameData(GameData *gd);
void GameBeaconSys_Update(void);

void GameBeacon_Init(GameBeacon *beacon, GameData *gd);
void GameBeaconSendSlot_ResetHeader(GameBeaconSlot *slot);
void GameBeaconSendSlot_UpdateTimer(GameBeaconSlot *slot);

BOOL GameBeaconSys_CanSendType(u32 type);
BOOL GameBeacon_IsSpecialSpecies(u32 species);
void GameBeaconSys_SendCapture(u32 species);
void GameBeaconSys_SendCaptureSpecial(u32 species);
void GameBeaconSys_SendCaptureWild(u32 species);
void GameBeaconSys_SendNickname(const QJL_StrBuf *name);
void GameBeaconSys_SendEvolution(u32 species, const QJL_StrBuf *name);
void GameBeaconSys_SendPlayTime(u32 hours);
void GameBeaconSys_SendItemUse(u32 item);
// A creature of the player's goes on the musical's stage.
void GameBeaconSys_SendMusical(const QJL_StrBuf *name);

void GameBeaconSys_SetSurveyAnswers(const u8 *answers);
void GameBeaconSys_SetCountryRegion(u32 country, u32 region);
void GameBeaconSys_SetSurveyRank(u32 rank);
void GameBeaconSys_SetTrainerView(u32 view);
void GameBeaconSys_UpdateGreeting(void);
void GameBeaconSys_SetHaloxRecord(const void *phrase);
void GameBeacon_SetZone(u32 zone, GameData *gd);

void GameBeacon_SetCaptureWild(GameBeacon *beacon, u32 species);
void GameBeacon_SetCaptureSpecial(GameBeacon *beacon, u32 species);
void GameBeacon_SetNickname(GameBeacon *beacon, const QJL_StrBuf *name);
void GameBeacon_SetEvolution(GameBeacon *beacon, u32 species, const QJL_StrBuf *name);
void GameBeacon_SetPlayTime(GameBeacon *beacon, u32 hours);
void GameBeacon_SetItemUse(GameBeacon *beacon, u32 item);
void GameBeacon_UpdateZone(GameBeacon *beacon, u32 zone, GameData *gd);
void GameBeacon_SetRecentKind0(GameBeacon *beacon, u32 value);
void GameBeacon_SetRecentKind1(GameBeacon *beacon, u32 value);
void GameBeacon_SetRecentKind2(GameBeacon *beacon, u32 value);
void GameBeacon_SetRecentKind3(GameBeacon *beacon, u32 value);
void GameBeacon_SetRecentKind4(GameBeacon *beacon, u32 value);
void GameBeacon_ClearRecent(GameBeacon *beacon);
void GameBeacon_StoreTextN(const QJL_StrBuf *text, u16 *dst);
void GameBeacon_StoreHaloxRecord(GameBeacon *beacon, const void *phrase);
void GameBeacon_SetMyHaloxRecord(GameBeacon *beacon, GameData *gd);

void GameBeaconSys_GetSendBeacon(GameBeacon *dst);
void GameBeaconSys_SendIfUpdated(void);
BOOL GameBeaconSys_Receive(const GameBeacon *beacon);
void GameBeaconSys_AddLog(GameBeaconSys *sys, const GameBeacon *beacon);

GameBeaconSlot *GameBeaconSys_GetLog(u32 i);
GameBeaconSlot *GameBeaconSys_GetLogEntry(GameBeaconSys *sys, u32 i);
GameBeaconSlot *GameBeaconSys_GetRecent(u32 n);
GameBeaconSlot *GameBeaconSys_GetRecentEntry(GameBeaconSys *sys, u32 n);
u32 GameBeaconSys_GetReceiveCount(void);
u32 GameBeaconSys_GetNextNew(u32 *iter);
void GameBeaconSys_ClearNew(u32 i);
BOOL GameBeaconSys_MarkNew(const GameBeacon *beacon);
u16 GameBeaconSys_GetAge(u32 trainerId);
u8 GameBeaconSys_PopSurveyUpdated(void);

} // namespace QZ_NS
