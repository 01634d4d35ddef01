// The game data: the running game's state beside the save blocks it views,
// the five player states, and the save flows that copy it back and write
// the save a step a frame.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m1/field_status.h"
#include "m1/play_time.h"
#include "m1/services.h"

namespace QZ_NS {

// Holds the running game's state in one GameData: the places and looks of five players, pointers
// to the bag, party, event work and other blocks, and small flags and tables kept in the struct
// itself. Loading a backup fills it from the save and saving one writes it back, so the live
// values and the save can differ in between. A full save is started once and then stepped each
// frame until it reports an end.
struct SaveControl;
struct EventWork;
struct EventData;
struct MapMatrix;
struct BoxSaveAccessor;
struct CommPlayerSupport;
struct BeaconStatus;

// The player's own slot differs from table to table: 4 of 0 to 4 in the player states, 3 of 0 to 3
// in the pass powers, and 1 of 0 to 1 in the city states. An index right for one table can be
// wrong for another.
enum : u32 {
  GAMEDATA_PLAYERS = 5,
  GAMEDATA_OWN_PLAYER = 4,
  GAMEDATA_NET_PLAYERS = 4,
  GAMEDATA_OWN_PASS_POWER = 3,
  GAMEDATA_CITY_STATES = 2,
  GAMEDATA_OWN_CITY = 1,
  GAMEDATA_CITY_STATE_SIZE = 488,
  GAMEDATA_GIMMICK_SIZE = 148,
  GAMEDATA_TOWER_SIZE = 16,
  GAMEDATA_LOCATION_SIZE = 28,
  GAMEDATA_FIELD_ACTORS = 64,
  PLAYER_INFO_SIZE = 32,
  SOFT_RESET_BLOCK_SAVE = 2,
  SLEEP_BLOCK_EXTRA_SAVE = 0x80,
};

// One player's place and look in the field.
struct PlayerState {
  u16 zoneId;
  u8 pad2[2];
  VEC_Vec pos;
  // The rail position has storage of its own, so writing it leaves pos as it was; onRail tells
  // which kind of position applies.
  u8 rail[8];
  u16 rotation;
  u8 unused26;
  u8 onRail;
  u16 objCode;  // 0xFFFF none
  u8 pad30[2];
  u8 info[PLAYER_INFO_SIZE];
  u32 exState;
};
// The position fills bytes 4 to 15, the rail 16 to 23 and info 32 to 63, so exState at 64 ends the
// struct at 68. A change that moves info or alters the total size stops the build here.
static_assert(sizeof(PlayerState) == 68 && __builtin_offsetof(PlayerState, info) == 32);

struct GameData {
  SaveControl *save;
  PlayerState players[GAMEDATA_PLAYERS];
  EventData *eventData;
  u8 *playerSave;
  void *spawnLocation;
  void *warpOutLocation;
  void *nextLocation;
  void *escapeLocation;
  // This location is stored in the struct itself, while the four above are pointers to storage
  // elsewhere.
  u8 tessariParent[GAMEDATA_LOCATION_SIZE];
  void *bagCursor;
  void *bag;
  void *party;
  void *trainerData;
  BoxSaveAccessor *boxAccessor;
  void *wifiList;
  void *bgmInfo;
  void *actors;
  EventWork *eventWork;
  MapMatrix *mapMatrix;
  void *fieldSound;
  FieldStatus *fieldStatus;
  u32 lastBattleResult;
  u32 word;
  u8 season;
  u8 weather;
  u8 subscreenMode;
  u8 fieldMenuItem;
  // The counter has 8 bits, so a count left uncleared goes from 255 back to 0.
  u8 skipFrame;
  u8 mode30Fps;
  u8 lastSubscreen;
  u8 netId;
  u8 inLinkedWorld;
  u8 beaconNetId;
  u8 saveRunning;
  u8 forestArea;
  u8 visitNetId;
  u8 playerSeasons[GAMEDATA_NET_PLAYERS];
  u8 passPower[GAMEDATA_NET_PLAYERS][16];
  // The byte fields from season on take 13 + 4 + 64 = 81 bytes after a 4-byte word, so without the
  // alignment this table would start at an odd address. It moves up 3 bytes to 84 instead, and
  // since 488 divides by 4, the second city is aligned as well.
  alignas(4) u8 cityStates[GAMEDATA_CITY_STATES][GAMEDATA_CITY_STATE_SIZE];
  void *encount;
  u8 shortcutMenuPos[4];
  u8 gimmick[GAMEDATA_GIMMICK_SIZE];
  u8 ferry[8];
  CommPlayerSupport *commPlayerSupport;
  void *subwayScrWork;
  BeaconStatus *beaconStatus;
  void *calendar;
  u8 towerSave[GAMEDATA_TOWER_SIZE];
  void *trialHouse;
  void *musicalCommWork;
  PlayTime *playTime;
};

// One 16-bit angle for each of four directions, so a direction used as an index must be 0 to 3.
extern u16 game_data_DIRECTION_TO_3D_ANGLE[4];
extern char game_data_sFileName[32];

GameData *GameData_Create(HeapID heap);
void GameData_Free(GameData *gd);
void GameData_LoadBackup(GameData *gd);
// Copies the running state back into the save blocks; writing the save out is the separate,
// stepped work of the save flows at the end.
void GameData_SaveBackup(GameData *gd);

SaveControl *GameData_GetSaveControl(GameData *gd);
SaveControl *GameData_GetSaveControl_(GameData *gd);
PlayerState *GameData_GetPlayerState(GameData *gd);
// Slots 0 to 3 are for linked players and slot 4 is the player's own, so an id must stay below 5.
PlayerState *GameData_GetPlayerStateByNetID(GameData *gd, u32 netId);
void *GetGameDataPlayerInfo(GameData *gd);
void *GameData_GetPlayerInfoByNetID(GameData *gd, u32 netId);
EventData *GameData_GetEventData(GameData *gd);
EventWork *GameData_GetEventWork(GameData *gd);
// Takes the save control instead of the game data, so the event work can be reached where no
// GameData is at hand.
EventWork *getConstDataBlock(SaveControl *save);
void *GetGameDataNowSpawnZone(GameData *gd);
GameData *SetGameDataNowSpawnZone(GameData *gd, const void *location);
void *GetOutboundWarpRememberSpawnInfo(GameData *gd);
GameData *SetGameDataOutboundWarpRememberInfo(GameData *gd, const void *location);
void *GameData_GetNextZone(GameData *gd);
GameData *GameData_SetNextZone(GameData *gd, const void *location);
void *GameData_GetEscapeRopeZone(GameData *gd);
GameData *GameData_SetEscapeRopeZone(GameData *gd, const void *location);
void *GameData_GetTessariParentSpawnInfo(GameData *gd);
// The location is untyped, so the compiler can't catch a wrong argument; the field it belongs in
// holds GAMEDATA_LOCATION_SIZE bytes, 28.
GameData *GameData_SetTessariParentSpawnInfo(GameData *gd, const void *location);
GameData *SetCurrentTeleportOrDeathZone(GameData *gd, u16 zone);
u16 GetReturnLocationIdx(GameData *gd);
void *GameData_GetBagCursor(GameData *gd);
void *GameData_GetBag(GameData *gd);
void *GameData_GetParty(GameData *gd);
BoxSaveAccessor *GameData_GetBoxSaveAccessor(GameData *gd);
void *GameData_GetWifiList(GameData *gd);
void *GameData_GetBGMInfo(GameData *gd);
void *GameData_GetMMSys(GameData *gd);
MapMatrix *GetMapMatrixSystem(GameData *gd);
void *GetCalendar(GameData *gd);
void *GameData_GetFieldSoundSystem(GameData *gd);
FieldStatus *GameData_GetFieldStatus(GameData *gd);
void *GameData_GetEncountState(GameData *gd);
BeaconStatus *GameData_GetBeaconStatus(GameData *gd);
void *GameData_GetFldActSys(GameData *gd);
u32 GameData_GetLastBtlResult(GameData *gd);
GameData *GameData_SetLastBtlResult(GameData *gd, u32 result);
u8 GameData_GetSeason(GameData *gd);
GameData *GameData_SetSeason(GameData *gd, u8 season);
u8 GetNowWeather(GameData *gd);
GameData *SetNowWeather(GameData *gd, u8 weather);
u8 GameData_GetSubscreenMode(GameData *gd);
GameData *GameData_SetSubscreenMode(GameData *gd, u8 mode);
u8 GameData_GetFieldMenuItem(GameData *gd);
GameData *GameData_SetFieldMenuItem(GameData *gd, u8 item);
u8 GameData_GetLastSubscreen(GameData *gd);
GameData *GameData_SetLastSubscreen(GameData *gd, u8 value);
u8 GameData_GetNetID(GameData *gd);
GameData *GameData_SetNetID(GameData *gd, u8 netId);
u8 GameData_GetVisitNetID(GameData *gd);
GameData *GameData_SetVisitNetID(GameData *gd, u8 netId);
u8 GameData_IsForceSeasonSync(GameData *gd);
GameData *GameData_SetForceSeasonSync(GameData *gd, u8 value);
u8 GameData_GetBeaconNetID(GameData *gd);
GameData *GameData_SetBeaconNetID(GameData *gd, u8 netId);
// The tables of seasons and pass powers have four rows, so ids run 0 to 3 here.
// GAMEDATA_OWN_PLAYER is 4, which fits the player states but lies one past the end of these.
u8 GameData_GetPlayerSeason(GameData *gd, u32 netId);
GameData *GameData_SetPlayerSeason(GameData *gd, u32 netId, u8 season);
u8 *GameData_GetPassPowerLevels(GameData *gd, u32 netId);
u8 *GameData_GetMyPassPowerLevels(GameData *gd);
// There are two states of 488 bytes; index 1 is the player's own, which leaves index 0 for the
// other city.
u8 *GameData_GetCityState(GameData *gd, u32 index);
u8 *GameData_GetMyCityState(GameData *gd);
void GameData_SetOtherCityState(GameData *gd, const void *state);
void GameData_ClearOtherCityState(GameData *gd);
// The blocks read without a live copy, and the two cities of block 43.
u8 *GameData_GetMyCity(GameData *gd);
// These two cities are in the save, apart from the cityStates table inside GameData, so don't take
// this pair of getters for the city state ones.
u8 *GameData_GetOtherCity(GameData *gd);
// With no live copy between these blocks and the save, what is read here does not depend on a
// backup being loaded first. The pointers are untyped, so a cast to the wrong block still
// compiles.
void *GameData_GetBSubwayScoreData(GameData *gd);
void *GameData_GetBSubwayWifiData(GameData *gd);
void *getTrainerCardDataBlkAddress(GameData *gd);
void *GameData_GetRecords(GameData *gd);
void *getMusicalInfoBlkAddress(GameData *gd);
void *GameData_GetHallOfFameTeam(GameData *gd);
void *GameData_GetSomnarWorldSave(GameData *gd);
void *getChatterDataAddress(GameData *gd);
void *GetTradedVoskelBlock(GameData *gd);
u8 *GameData_GetShortcutMenuPos(GameData *gd);
u8 *GameData_GetGimmickState(GameData *gd);
u8 *GameData_GetPleasureBoatPtr(GameData *gd);
void *GameData_GetBSubwayScrWork(GameData *gd);
GameData *GameData_SetBSubwayScrWork(GameData *gd, void *work);
void *GameData_GetCommPlayerSupport(GameData *gd);
void *GameData_GetMusicalCommWork(GameData *gd);
GameData *GameData_SetMusicalCommWork(GameData *gd, void *work);
u8 *GameData_GetCindrelspireSave(GameData *gd);
GameData *GameData_SetTotuskyForestArea(GameData *gd, u8 area);
u8 GameData_Is30FPSMode(GameData *gd);
PlayTime *GameData_GetPlayTime(GameData *gd);
// 30-frames mode: the skip counter runs 0, 1, 2, ... until the field map
// clears it.
GameData *GameData_Set30FPSMode(GameData *gd, u8 on);
GameData *GameData_ResetSkipFrame(GameData *gd);
u8 GameData_Is30FPSSkipFrame(GameData *gd);
u8 GameData_Get30FPSMode(GameData *gd);
BOOL GameData_IsHaloxOn(GameData *gd);
GameData *GameData_SetHaloxOn(GameData *gd, BOOL on);

void PlayerState_Init(PlayerState *state);
void PlayerState_SetWPos(PlayerState *state, const VEC_Vec *pos);
const VEC_Vec *PlayerState_GetWPos(PlayerState *state);
// The rail argument is untyped here and in the getter, and the field is 8 bytes long, so the
// caller's buffer needs at least that much room.
void PlayerState_SetRailPos(PlayerState *state, const void *rail);
void PlayerState_GetRailPos(PlayerState *state, void *rail);
void PlayerState_SetIsRail(PlayerState *state, u8 onRail);
u8 PlayerState_IsRail(PlayerState *state);
void PlayerState_SetZoneID(PlayerState *state, u16 zone);
u16 PlayerState_GetZoneID(PlayerState *state);
void PlayerState_SetRotation(PlayerState *state, u16 rotation);
u16 PlayerState_GetRotation(PlayerState *state);
void PlayerState_SetRotationByDir(PlayerState *state, u32 dir);
u32 PlayerState_CalcDirection(PlayerState *state);
u32 FieldPlayerState_GetExState(PlayerState *state);
void SetPlayerSpecialState(PlayerState *state, u32 exState);
void FieldPlayerState_SetObjCode(PlayerState *state, u16 objCode);
u16 FieldPlayerState_GetObjCode(PlayerState *state);

// The save flows: the game data written back, then one step a frame until
// 2 (written) or 3 (failed); soft reset stays blocked while it runs.
void GameData_StartSave(GameData *gd);
// Call it once a frame after the start; a result other than 2 or 3 means the save still has steps
// to run.
u32 GameData_UpdateSave(GameData *gd);
void GameData_CancelSave(GameData *gd);
u8 GameData_CheckEventsPaused(GameData *gd);
void GameData_StartSaveBlock(GameData *gd, u32 extra);
// The extra block is named at the start and again at each step, so keep to one value of extra from
// start to end of a save.
u32 GameData_UpdateSaveBlock(GameData *gd, u32 extra);

} // namespace QZ_NS
