// The running game's state: pointers into the main save blocks, the live
// objects that mirror other blocks, and the run-time slots features share.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/field_status.h"
#include "m2/heap.h"
#include "m2/player_info.h"
#include "m2/save_control.h"
#include "m2/services.h"

namespace QZ_NS {

enum : u32 {
  GAMEDATA_PLAYERS = 5,
  GAMEDATA_OWN_PLAYER = 4,
  GAMEDATA_SECRET_CALLS = 3,
  GAMEDATA_PICK_VALUES = 15,
  GAMEDATA_SECRET_DRAWS = 102,
  GAMEDATA_COUNTER_MAX = 99,
  GAMEDATA_LENS_FLARE_START = 67,
  GAMEDATA_GIMMICK_SIZE = 148,
  ZONE_SPAWN_INFO_SIZE = 28,
  SLEEP_BLOCK_EXTRA_SAVE = 128,
  SOFT_RESET_BLOCK_SAVE = 2,
};

struct ZoneSpawnInfo;
struct BagCursor;
struct BagSaveData;
struct BoxSaveAccessor;
struct FldActSys;
struct MapMatrix;
struct EventData;
struct EncountState;
struct CommPlayerSupport;
struct BeaconStatus;
struct Calendar;
struct FieldFollowerCfg;
struct ResortWork;

struct PlayerState {
  u16 zoneId;
  u16 pad0;
  VEC_Vec pos;
  u8 rail[8];
  u16 rotation;
  u8 pad1;
  u8 onRail;
  u16 objCode;
  u16 pad2;
  PlayerInfo info;
  u32 exState;
};
static_assert(sizeof(PlayerState) == 68 && offsetof(PlayerState, rotation) == 24 &&
                  offsetof(PlayerState, info) == 32 && offsetof(PlayerState, exState) == 64,
              "the player state record");

struct GameData {
  SaveControl *save;
  PlayerState players[GAMEDATA_PLAYERS];
  EventData *eventData;
  void *playerSave;
  ZoneSpawnInfo *nowLocation;
  ZoneSpawnInfo *warpOutLocation;
  ZoneSpawnInfo *nextLocation;
  ZoneSpawnInfo *escapeLocation;
  u8 forestParent[ZONE_SPAWN_INFO_SIZE];
  BagCursor *bagCursor;
  BagSaveData *bag;
  VoskParty *party;
  void *trainerData;
  BoxSaveAccessor *boxAccessor;
  WifiList *wifiList;
  BGMInfo *bgmInfo;
  FldActSys *actors;
  EventWork *eventWork;
  MapMatrix *mapMatrix;
  FieldSnd *fieldSound;
  FieldStatus *fieldStatus;
  u32 lastBattleResult;
  u8 saveInProgress;
  u8 battleKeyCursor;
  u8 forestArea;
  u32 stepTotal;
  u8 season;
  u8 weather;
  u8 lastSubscreen;
  u8 fieldMenuItem;
  u8 haloxPowerRequest;
  u8 savedHaloxPowerRequest;
  u8 skipCounter;
  u8 mode30fps;
  u8 playerCount;
  u8 netId;
  u8 seasonSync;
  u8 beaconNetId;
  u8 counter;
  u8 passPower[4][16];
  u16 cityStates[2][2];
  EncountState *encount;
  u8 shortcutMenuPos[4];
  u8 gimmick[GAMEDATA_GIMMICK_SIZE];
  void *pleasureBoat;
  CommPlayerSupport *commPlayerSupport;
  void *subwayScrWork;
  BeaconStatus *beaconStatus;
  Calendar *calendar;
  u8 towerSave[16];
  void *trialHouse;
  void *musicalCommWork;
  void *tournament;
  void *filmStudio;
  void *playTime;
  FieldFollowerCfg *follower;
  u32 scrPluginNo;
  u32 secretCallZones[GAMEDATA_SECRET_CALLS];
  u32 lensFlareEntry;
  u8 lensFlareRequested;
  u8 medalBoxCursor;
  u8 avenueSeason;
  u8 festivalMission;
  void *avenuePersonList;
  ResortWork *avenueWork;
};

// The zones the secret calls are drawn from (the ROM's).
extern u16 sPickValues[GAMEDATA_PICK_VALUES];

GameData *GameData_Create(HeapID heap);
void GameData_Free(GameData *gd);
void GameData_LoadBackup(GameData *gd);
void GameData_SaveBackup(GameData *gd);

void GameData_StartSave(GameData *gd);
u32 GameData_UpdateSave(GameData *gd);
void GameData_CancelSave(GameData *gd);
void GameData_StartSaveBlock(GameData *gd, u32 extra);
u32 GameData_UpdateSaveBlock(GameData *gd, u32 extra);

SaveControl *GameData_GetSaveControl(GameData *gd);
SaveControl *GameData_GetSaveControl_(GameData *gd);
PlayerState *GameData_GetPlayerStateByNetID(GameData *gd, u32 id);
PlayerInfo *GetGameDataPlayerInfo(GameData *gd);
PlayerInfo *GameData_GetPlayerInfoByNetID(GameData *gd, u32 id);
void PlayerState_Init(PlayerState *state);
void PlayerState_SetZoneID(PlayerState *state, u16 zone);
void PlayerState_SetWPos(PlayerState *state, const VEC_Vec *pos);

ZoneSpawnInfo *GetGameDataNowSpawnZone(GameData *gd);
void SetGameDataNowSpawnZone(GameData *gd, const ZoneSpawnInfo *info);
ZoneSpawnInfo *GetOutboundWarpRememberSpawnInfo(GameData *gd);
void SetGameDataOutboundWarpRememberInfo(GameData *gd, const ZoneSpawnInfo *info);
ZoneSpawnInfo *GameData_GetNextZone(GameData *gd);
void GameData_SetNextZone(GameData *gd, const ZoneSpawnInfo *info);
ZoneSpawnInfo *GameData_GetEscapeRopeZone(GameData *gd);
void GameData_SetEscapeRopeZone(GameData *gd, const ZoneSpawnInfo *info);
ZoneSpawnInfo *GameData_GetTessariParentSpawnInfo(GameData *gd);
void GameData_SetTessariParentSpawnInfo(GameData *gd, const ZoneSpawnInfo *info);
void SetCurrentTeleportOrDeathZone(GameData *gd, u16 id);
u16 GetReturnLocationIdx(GameData *gd);

BagSaveData *GameData_GetBag(GameData *gd);
VoskParty *GameData_GetParty(GameData *gd);
void *GameData_GetBSubwayScoreData(GameData *gd);
void *GameData_GetBSubwayWifiData(GameData *gd);
void *GameData_GetRecords(GameData *gd);
void *getMusicalInfoBlkAddress(SaveControl *save);
void *GameData_GetHallOfFameTeam(GameData *gd);
void *GetTradedVoskelBlock(GameData *gd);
void *getTrainerCardDataBlkAddress(SaveControl *save);
void *GameData_GetKibletFriendList(GameData *gd);
void *getTimeSigSaveBlock(SaveControl *save);
void *GameData_GetSomnarWorldSave(GameData *gd);
void *getChatterDataAddress(SaveControl *save);

BagCursor *GameData_GetBagCursor(GameData *gd);
BoxSaveAccessor *GameData_GetBoxSaveAccessor(GameData *gd);
EventData *GameData_GetEventData(GameData *gd);
MapMatrix *GameData_GetMMSys(GameData *gd);
MapMatrix *GetMapMatrixSystem(GameData *gd);
Calendar *GetCalendar(GameData *gd);
EncountState *GameData_GetEncountState(GameData *gd);
FieldStatus *GameData_GetFieldStatus(GameData *gd);
BeaconStatus *GameData_GetBeaconStatus(GameData *gd);
CommPlayerSupport *GameData_GetCommPlayerSupport(GameData *gd);
void *GameData_GetPlayTime(GameData *gd);
FieldFollowerCfg *GetFieldFollowerCfg(GameData *gd);
FldActSys *GameData_GetActorSystem(GameData *gd);
void *GameData_GetOskarthSave(GameData *gd);
void *GameData_GetGimmickState(GameData *gd);
u8 *GameData_GetShortcutMenuPos(GameData *gd);

u8 *GameData_GetPassPowerLevels(GameData *gd, u32 i);
u8 *GameData_GetMyPassPowerLevels(GameData *gd);
u16 *GameData_GetCityState(GameData *gd, u32 i);
u16 *GameData_GetMyCityState(GameData *gd);
u16 GameData_GetMyCity(GameData *gd);

void GameData_SetSeason(GameData *gd, u32 season);
u32 GetNowWeather(GameData *gd);
void SetNowWeather(GameData *gd, u32 weather);
u32 GameData_GetLastSubscreen(GameData *gd);
void GameData_SetLastSubscreen(GameData *gd, u32 mode);
u32 GameData_GetFieldMenuItem(GameData *gd);
void GameData_SetFieldMenuItem(GameData *gd, u32 item);
u32 GameData_GetHaloxPowerRequest(GameData *gd);
void GameData_SetHaloxPowerRequest(GameData *gd, u32 request);
void GameData_SaveHaloxPowerRequest(GameData *gd);
void GameData_RestoreHaloxPowerRequest(GameData *gd);
u32 GameData_GetLastBattleResult(GameData *gd);
void GameData_SetLastBattleResult(GameData *gd, u32 result);
u32 GameData_GetBattleKeyCursor(GameData *gd);
void GameData_SetBattleKeyCursor(GameData *gd, u32 flag);
u32 GameData_GetPlayerCount(GameData *gd);
void GameData_SetPlayerCount(GameData *gd, u32 count);
u32 GameData_GetNetID(GameData *gd);
void GameData_SetNetID(GameData *gd, u32 id);
u32 GameData_GetSeasonSync(GameData *gd);
void GameData_SetSeasonSync(GameData *gd, u32 on);
BOOL GameData_IsForceSeasonSync(GameData *gd);
u32 GameData_GetBeaconNetID(GameData *gd);
void GameData_SetBeaconNetID(GameData *gd, u32 id);
u16 GameData_GetTotuskyForestArea(GameData *gd);
void GameData_SetTotuskyForestArea(GameData *gd, u32 area);
u32 getCurrentStepTotal(GameData *gd);
void setCurrentStepTotal(GameData *gd, u32 steps);
u32 GetScrPluginNo(GameData *gd);
void SetScrPluginNo(GameData *gd, u32 plugin);
u32 GameData_GetLensFlareEntry(GameData *gd);
void GameData_SetLensFlareEntry(GameData *gd, u32 entry);
u32 GameData_GetLensFlareRequested(GameData *gd);
void GameData_SetLensFlareRequested(GameData *gd, u32 on);
void GameData_SetRotadaMission(GameData *gd, BOOL on);
u32 GameData_GetMedalBoxCursor(GameData *gd);
void GameData_SetMedalBoxCursor(GameData *gd, u32 medal);
u32 GameData_GetAvenueSeason(GameData *gd);
void GameData_SetAvenueSeason(GameData *gd, u32 season);

void **GameData_GetPleasureBoatPtr(GameData *gd);
void **GetQuirrowWkPPtr(GameData *gd);
void **GameData_GetZalnSystemPtr(GameData *gd);
void **GameData_GetZuridovuSystemPtr(GameData *gd);
void *GameData_GetCinevraSystemPtr(GameData *gd);
void **GameData_GetDideDovuviPersonListPtr(GameData *gd);
ResortWork *GameData_GetResortWork(GameData *gd);
void *GameData_GetBSubwayScrWork(GameData *gd);
void GameData_SetBSubwayScrWork(GameData *gd, void *work);
void *GameData_GetMusicalCommWork(GameData *gd);
void GameData_SetMusicalCommWork(GameData *gd, void *work);

void GameData_SetHaloxOn(GameData *gd, BOOL on);
void GameData_SetKeyItemRegistration(GameData *gd, u32 id, BOOL on);
BOOL GameData_IsShortcutRegistered(GameData *gd, u32 id);

void GameData_Set30FPSMode(GameData *gd, BOOL on);
void GameData_ResetSkipFrame(GameData *gd);
u32 GameData_Is30FPSSkipFrame(GameData *gd);
BOOL GameData_Is30FPSMode(GameData *gd);
void GameData_IncCounter(GameData *gd);
void GameData_ResetCounter(GameData *gd);
u32 GameData_GetCounter(GameData *gd);
void GameData_UpdateTime(GameData *gd, u32 seconds);
void GameData_DrawSecretCallZones(GameData *gd);
BOOL GameData_IsSecretCallZone(GameData *gd, u32 zone);

// ---- services of other units the game data calls
u32 Season_GetRealTime(void);
BGMInfo *BGMInfo_Create(HeapID heap);
void BGMInfo_Free(BGMInfo *info);
EventData *EventData_Create(HeapID heap);
void EventData_Reset(EventData *data);
void EventData_Free(EventData *data);
MapMatrix *InitMapMatrix(HeapID heap);
void FreeMapMatrix(MapMatrix *matrix);
FldActSys *FldActSys_Create(HeapID heap, u32 actors, void *block);
void FldActSys_Free(FldActSys *system);
FieldSnd *FieldSnd_Create(GameData *data, HeapID heap);
void FieldSnd_Free(FieldSnd *sound);
BagCursor *BagCursor_Create(HeapID heap);
void BagCursor_SetFreeSpaceFilter(BagCursor *cursor, BOOL on);
void BagCursor_Free(BagCursor *cursor);
BoxSaveAccessor *BoxSaveAccessor_Create(SaveControl *save, HeapID heap);
void BoxSaveAccessor_Free(BoxSaveAccessor *accessor);
void copyWifilist(const void *from, void *to);
void CityState_Init(u16 *state);
void PlayTime_Copy(void *to, const void *from);
void PlayTime_SetLastSavedToNow(void *record);
void updateGameTime(void *record, u32 seconds);
void ShortcutMenuPos_Init(u8 *pos);
u8 *SaveControl_GetShortcutSave(SaveControl *save);
void ShortcutSave_SetKeyItemRegistration(u8 *list, u32 id, BOOL on);
BOOL ShortcutSave_IsRegistered(const u8 *list, u32 id);
CommPlayerSupport *CommPlayerSupport_Create(HeapID heap);
void CommPlayerSupport_Free(CommPlayerSupport *support);
BeaconStatus *BeaconStatus_Create(HeapID heap, HeapID workHeap);
void BeaconStatus_Free(BeaconStatus *status);
Calendar *Calendar_Create(GameData *gd, HeapID heap);
void Calendar_Free(Calendar *calendar);
ResortWork *ResortWork_Create(HeapID heap, SaveControl *save);
void ResortWork_Free(ResortWork *work);
void SaveControl_LoadPlayerState(SaveControl *save, PlayerState *state);
void SaveControl_SavePlayerState(SaveControl *save, const PlayerState *state);
void ActorSave_Load(void *block, FldActSys *actors);
void ActorSave_Save(void *block, FldActSys *actors);
void RudaRoziSave_GetLevels(void *block, u8 *levels);
void RudaRoziSave_SetLevels(void *block, const u8 *levels);
void FlaeftMolythSave_GetCityState(void *block, u16 *state);
void FlaeftMolythSave_SetCityState(void *block, const u16 *state);
void PlayerSave_LoadFieldStatus(void *block, FieldStatus *status);
void PlayerSave_SaveFieldStatus(void *block, FieldStatus *status);
u8 PlayerSave_LoadSeason(void *block);
void PlayerSave_SaveSeason(void *block, u8 season);
u8 PlayerSave_LoadWeather(void *block);
void PlayerSave_SaveWeather(void *block, u8 weather);
void PlayerSave_LoadFollowWk(void *block, FieldFollowerCfg *work);
void PlayerSave_SaveFollowWk(void *block, FieldFollowerCfg *work);
u16 *PlayerSave_GetReturnZoneIDPtr(void *block);
void RuderEdazuSave_Load(void *block, u8 *copy);
void RuderEdazuSave_Store(void *block, const u8 *copy);
u32 Config_GetHaloxOn(const void *options);
void Config_SetHaloxOn(void *options, u32 on);

} // namespace QZ_NS
