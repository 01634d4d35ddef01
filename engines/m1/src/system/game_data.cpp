// The game data: made when a game begins or continues, filled from the save
// blocks over a loaded game and written back into them when a save starts;
// the save flows that step the two-copy write a frame at a time.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/event_data.h"
#include "m1/wifi_list.h"
#include "m1/actor_save.h"
#include "m1/bag_save.h"
#include "m1/battle_box.h"
#include "m1/box_save.h"
#include "m1/halox_save.h"
#include "m1/player_info.h"
#include "m1/player_save.h"
#include "m1/event_work.h"
#include "m1/game_data.h"
#include "m1/cindrelspire.h"
#include "m1/game_services.h"
#include "m1/hall_of_fame.h"
#include "m1/map_matrix.h"
#include "m1/save_control.h"
#include "m1/ui.h"

namespace QZ_NS {

// Goes to the heap allocator together with the source line number when GameData is allocated.
QZ_MACHDATA char game_data_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "game_data_sFileName", game_data_sFileName, "u8")
QZ_MACHDATA u16 game_data_DIRECTION_TO_3D_ANGLE[4];
QZ_ASSET(QZ_GAME_CODE, "game_data_DIRECTION_TO_3D_ANGLE", game_data_DIRECTION_TO_3D_ANGLE, "u16")

enum : u32 {
  // The BLOCK_ values are block numbers for SaveControl_GetBlockPtr. They are not listed in strict
  // numeric order, 42 standing before 41, so look for a clash over the whole list before adding
  // one.
  BLOCK_BAG = 25,
  BLOCK_PARTY = 26,
  BLOCK_WIFI = 30,
  BLOCK_SOMNAR = 35,
  BLOCK_CHATTER = 36,
  BLOCK_RECORDS = 38,
  BLOCK_MUSICAL = 42,
  BLOCK_ACTORS = 41,
  BLOCK_CITY = 43,
  BLOCK_EVENT_WORK = 45,
  BLOCK_FIELD_ACTOR_AREA = 51,
  BLOCK_TRAINER_CARD = 52,
  BLOCK_SUBWAY_SCORE = 58,
  BLOCK_SUBWAY_WIFI = 59,
  BLOCK_HALL_OF_FAME = 66,
  BLOCK_TRADED = 67,
  // From here on the values are no longer block numbers. These two are byte offsets inside the
  // city block, and the next two are byte offsets inside the player save.
  MY_CITY_AT = 488,
  OTHER_CITY_AT = 508,
  NEXT_LOCATION_AT = 56,
  ESCAPE_LOCATION_AT = 84,
  BEACON_STATUS_HEAP = 0x8001,
  // Bit 10, so mask 0x400, of the config word kept in the trainer data save.
  HALOX_ON_BIT = 1u << 10,
  CITY_ZONE_ACCESS_AT = 2,
};

// The result points into the save's own block, so a write through it needs no copy step before
// saving, and it must not be freed with the game data.
static void *Blk(GameData *gd, u32 block) { return SaveControl_GetBlockPtr(gd->save, block); }

// ---------------------------------------------------------------- player state

void PlayerState_Init(PlayerState *state) {
  // Only some info bytes are cleared here: 16 to 19, 26 and 29. The rest of info keeps what it
  // held, and for the own player GameData_Create then copies the whole info from the save over it.
  state->zoneId = 0;
  state->pos = VEC_Vec{0, 0, 0};
  std::memset(state->rail, 0, sizeof state->rail);
  state->rotation = 0;
  state->onRail = 0;
  state->objCode = 0xFFFF;
  std::memset(state->info + 16, 0, 4);
  state->info[26] = 0;
  state->info[29] = 0;
}

void PlayerState_SetWPos(PlayerState *state, const VEC_Vec *pos) { state->pos = *pos; }
const VEC_Vec *PlayerState_GetWPos(PlayerState *state) { return &state->pos; }
// Copies as many bytes as the rail field holds, whatever the caller passes, so the source must be
// at least that long. The getter below asks the same of its destination.
void PlayerState_SetRailPos(PlayerState *state, const void *rail) { std::memcpy(state->rail, rail, sizeof state->rail); }
void PlayerState_GetRailPos(PlayerState *state, void *rail) { std::memcpy(rail, state->rail, sizeof state->rail); }
void PlayerState_SetIsRail(PlayerState *state, u8 onRail) { state->onRail = onRail; }
u8 PlayerState_IsRail(PlayerState *state) { return state->onRail; }
void PlayerState_SetZoneID(PlayerState *state, u16 zone) { state->zoneId = zone; }
u16 PlayerState_GetZoneID(PlayerState *state) { return state->zoneId; }
void PlayerState_SetRotation(PlayerState *state, u16 rotation) { state->rotation = rotation; }
u16 PlayerState_GetRotation(PlayerState *state) { return state->rotation; }
void PlayerState_SetRotationByDir(PlayerState *state, u32 dir) {
  // A direction of 4 or more leaves the rotation as it was, which also keeps the read inside the
  // four-entry table.
  if (dir < 4) state->rotation = game_data_DIRECTION_TO_3D_ANGLE[dir];
}

// Splits the 16-bit turn into quarters centred on 0, 0x4000, 0x8000 and 0xC000, answering 0, 2, 1
// and 3. The exact borders go to 0 and 1: 0x2000 gives 0, 0x2001 gives 2, 0x6000 and 0xA000 give
// 1, 0xE000 gives 0.
u32 PlayerState_CalcDirection(PlayerState *state) {
  const u32 r = state->rotation;
  if (r > 0x2000 && r < 0x6000) return 2;
  if (r >= 0x6000 && r <= 0xA000) return 1;
  if (r > 0xA000 && r < 0xE000) return 3;
  return 0;
}

u32 FieldPlayerState_GetExState(PlayerState *state) { return state->exState; }
void SetPlayerSpecialState(PlayerState *state, u32 exState) { state->exState = exState; }
void FieldPlayerState_SetObjCode(PlayerState *state, u16 objCode) { state->objCode = objCode; }
u16 FieldPlayerState_GetObjCode(PlayerState *state) { return state->objCode; }

// ---------------------------------------------------------------- creation

GameData *GameData_Create(HeapID heap) {
  // Builds the live state in dependency order: the save control first, because the block pointers
  // come from it, then the parts made on the heap, then the load over them. The caller releases
  // the result with GameData_Free.
  auto *gd = (GameData *)QJL_HeapAllocate(heap, sizeof(GameData), TRUE, game_data_sFileName, __LINE__);
  gd->save = SaveControl_GetInstance();
  // The clock's season is only the starting value; for a continued game GameData_LoadBackup
  // replaces it with the saved one.
  gd->season = (u8)Season_GetRealTime();
  gd->subscreenMode = 0;
  u8 *player = SaveControl_GetPlayerSave(gd->save);
  gd->playerSave = player;
  gd->spawnLocation = gd->warpOutLocation = player;
  // The next and escape locations are addresses inside the player save, so their setters change
  // save memory directly and GameData_SaveBackup has nothing to copy for them.
  gd->nextLocation = player + NEXT_LOCATION_AT;
  gd->escapeLocation = player + ESCAPE_LOCATION_AT;
  gd->bgmInfo = BGMInfo_Create(heap);
  // Each slot gets the defaults, the linked players' too; the next line then fills info for the
  // own slot alone.
  for (PlayerState &s : gd->players) PlayerState_Init(&s);
  std::memcpy(gd->players[GAMEDATA_OWN_PLAYER].info, SaveControl_GetPlayerInfo(gd->save), PLAYER_INFO_SIZE);
  gd->eventData = EventData_Create(heap);
  EventData_Reset(gd->eventData);
  // Event work is used in place in its save block, as are the bag, the party and the trainer data
  // below. That is why neither the load nor the save step copies them.
  gd->eventWork = (EventWork *)Blk(gd, BLOCK_EVENT_WORK);
  gd->mapMatrix = InitMapMatrix(heap);
  // The actor system is made here, but its save area is handed in from a block. The saved actors
  // themselves are read later, by GameData_LoadBackup.
  gd->actors = FldActSys_Create(heap, GAMEDATA_FIELD_ACTORS, Blk(gd, BLOCK_FIELD_ACTOR_AREA));
  gd->fieldSound = FieldSnd_Create(gd, heap);
  gd->fieldStatus = FieldStatus_Create(heap);
  gd->bagCursor = BagCursor_Create(heap);
  gd->bag = Blk(gd, BLOCK_BAG);
  gd->party = Blk(gd, BLOCK_PARTY);
  gd->trainerData = Blk(gd, SAVE_BLOCK_TRAINER_DATA);
  gd->boxAccessor = BoxSaveAccessor_Create(heap, gd->save);
  gd->wifiList = populateWifiList(heap);
  // Sets up the pass power of each slot, own and linked, and the next line does the same for the
  // city states. A load then replaces only the own entry of each.
  for (auto &levels : gd->passPower) setupProbabilityTable(levels);
  for (auto &city : gd->cityStates) CityState_Init(city);
  gd->playTime = setupPlaytimeCounters(heap);
  gd->word = 0;
  gd->encount = EncountState_Create(heap);
  ShortcutMenuPos_Init(gd->shortcutMenuPos);
  // Must come after the actors, field status, wifi list and play time are created, since it fills
  // those objects, and after the defaults above, which would otherwise wipe the loaded values.
  GameData_LoadBackup(gd);
  // Cleared after the load, so the ferry state starts at zero in a continued game as well.
  std::memset(gd->ferry, 0, sizeof gd->ferry);
  gd->subwayScrWork = nullptr;
  gd->commPlayerSupport = CommPlayerSupport_Create(heap);
  // Uses the fixed heap id 0x8001 for both arguments, not the heap the caller chose for the rest.
  gd->beaconStatus = BeaconStatus_Create(BEACON_STATUS_HEAP, BEACON_STATUS_HEAP);
  gd->calendar = Calendar_Create(gd, heap);
  gd->trialHouse = gd->musicalCommWork = nullptr;
  return gd;
}

// Frees only what GameData_Create made. The save control and the pointers into its blocks stay
// untouched, and so do the subway and musical work pointers, which outside code hands in through
// setters.
void GameData_Free(GameData *gd) {
  QJL_HeapFree(gd->playTime);
  Calendar_Free(gd->calendar);
  BeaconStatus_Free(gd->beaconStatus);
  CommPlayerSupport_Free(gd->commPlayerSupport);
  EncountState_Free(gd->encount);
  BGMInfo_Free((BGMInfo *)gd->bgmInfo);
  if (gd->wifiList) QJL_HeapFree(gd->wifiList);
  BoxSaveAccessor_Free(gd->boxAccessor);
  BagCursor_Free((BagCursor *)gd->bagCursor);
  FldActSys_Free((FldActSys *)gd->actors);
  FreeMapMatrix(gd->mapMatrix);
  EventData_Free(gd->eventData);
  FieldStatus_Free(gd->fieldStatus);
  FieldSnd_Free((FieldSnd *)gd->fieldSound);
  // Last, because each call above reads its pointer out of this record.
  QJL_HeapFree(gd);
}

// A new game (status 1) keeps every live copy at its defaults.
void GameData_LoadBackup(GameData *gd) {
  // Reads the save into the live copies, the mirror of GameData_SaveBackup. A field added to one
  // of the two needs its partner in the other, or it is lost on continue or never written.
  SaveControl *save = gd->save;
  if (SaveControl_GetStatus(save) == 1) return;
  PlayerState *own = &gd->players[GAMEDATA_OWN_PLAYER];
  TrainerDataSave_LoadPlayerInfo(save, own);
  SaveControl_LoadPlayerState(save, own);
  ActorSave_Load((FldActSys *)gd->actors, Blk(gd, BLOCK_ACTORS));
  // Only the own slot has a saved copy; the levels of linked players keep the defaults from
  // creation. The city state on the next line works the same way.
  VandrellSave_GetLevels(save, gd->passPower[GAMEDATA_OWN_PASS_POWER]);
  CitySave_LoadCityState(Blk(gd, BLOCK_CITY), gd->cityStates[GAMEDATA_OWN_CITY]);
  GimmickState_LoadSave(save, gd->gimmick);
  PlayerSave_LoadFieldStatus(gd->playerSave, gd->fieldStatus);
  gd->season = PlayerSave_LoadSeason(gd->playerSave);
  gd->weather = PlayerSave_LoadWeather(gd->playerSave);
  // The source comes first in copyWifilist, whereas PlayTime_Copy below takes the destination
  // first. Mind this when changing either call.
  if (gd->wifiList) copyWifilist(Blk(gd, BLOCK_WIFI), gd->wifiList);
  CindrelspireSave_Load(save, gd->towerSave);
  PlayTime_Copy(gd->playTime, SaveControl_GetPlayTime(save));
}

// Brings the save blocks up to date with the live copies. It writes no card data itself; BeginSave
// calls it so that the write that follows picks up the current state.
void GameData_SaveBackup(GameData *gd) {
  SaveControl *save = gd->save;
  PlayerState *own = &gd->players[GAMEDATA_OWN_PLAYER];
  TrainerDataSave_StorePlayerInfo(save, own);
  SaveControl_SavePlayerState(save, own);
  ActorSave_Save((FldActSys *)gd->actors, Blk(gd, BLOCK_ACTORS));
  VandrellSave_SetLevels(save, gd->passPower[GAMEDATA_OWN_PASS_POWER]);
  CitySave_StoreCityState(Blk(gd, BLOCK_CITY), gd->cityStates[GAMEDATA_OWN_CITY]);
  GimmickState_StoreSave(gd->gimmick, save);
  PlayerSave_SaveFieldStatus(gd->playerSave, gd->fieldStatus);
  PlayerSave_SaveSeason(gd->playerSave, gd->season);
  if (gd->wifiList) copyWifilist(gd->wifiList, Blk(gd, BLOCK_WIFI));
  PlayerSave_SaveWeather(gd->playerSave, gd->weather);
  CindrelspireSave_Store(gd->towerSave, save);
  // The stamp is set on the live play time before the copy, so the block and the running game both
  // carry the time of this save. Swapping the two lines would store the previous stamp.
  PlayTime_SetLastSavedToNow(gd->playTime);
  PlayTime_Copy(SaveControl_GetPlayTime(save), gd->playTime);
}

// ---------------------------------------------------------------- accessors

static void CopyLocation(void *dst, const void *src) { std::memcpy(dst, src, GAMEDATA_LOCATION_SIZE); }
// Ids outside the linked players fall back to the own player instead of reading past the array. As
// netId is unsigned, a negative value passed in also lands there.
static PlayerState *ByNetId(GameData *gd, u32 netId) {
  return &gd->players[netId < GAMEDATA_NET_PLAYERS ? netId : GAMEDATA_OWN_PLAYER];
}

SaveControl *GameData_GetSaveControl(GameData *gd) { return gd->save; }
SaveControl *GameData_GetSaveControl_(GameData *gd) { return gd->save; }
PlayerState *GameData_GetPlayerState(GameData *gd) { return &gd->players[GAMEDATA_OWN_PLAYER]; }
PlayerState *GameData_GetPlayerStateByNetID(GameData *gd, u32 netId) { return ByNetId(gd, netId); }
void *GetGameDataPlayerInfo(GameData *gd) { return gd->players[GAMEDATA_OWN_PLAYER].info; }
void *GameData_GetPlayerInfoByNetID(GameData *gd, u32 netId) { return ByNetId(gd, netId)->info; }
EventData *GameData_GetEventData(GameData *gd) { return gd->eventData; }
EventWork *GameData_GetEventWork(GameData *gd) { return gd->eventWork; }
// Works from the save control alone, for callers without a GameData; for the same save it gives
// the block that gd->eventWork points to.
EventWork *getConstDataBlock(SaveControl *save) { return (EventWork *)SaveControl_GetBlockPtr(save, BLOCK_EVENT_WORK); }
void *GetGameDataNowSpawnZone(GameData *gd) { return gd->spawnLocation; }
// The location setters copy the record, so the caller may drop its own afterwards. They return gd,
// like the other setters here, so that calls can be chained.
GameData *SetGameDataNowSpawnZone(GameData *gd, const void *location) {
  CopyLocation(gd->spawnLocation, location);
  return gd;
}
void *GetOutboundWarpRememberSpawnInfo(GameData *gd) { return gd->warpOutLocation; }
GameData *SetGameDataOutboundWarpRememberInfo(GameData *gd, const void *location) {
  CopyLocation(gd->warpOutLocation, location);
  return gd;
}
void *GameData_GetNextZone(GameData *gd) { return gd->nextLocation; }
GameData *GameData_SetNextZone(GameData *gd, const void *location) {
  CopyLocation(gd->nextLocation, location);
  return gd;
}
void *GameData_GetEscapeRopeZone(GameData *gd) { return gd->escapeLocation; }
GameData *GameData_SetEscapeRopeZone(GameData *gd, const void *location) {
  CopyLocation(gd->escapeLocation, location);
  return gd;
}
void *GameData_GetTessariParentSpawnInfo(GameData *gd) { return gd->tessariParent; }
// Unlike the next and escape locations, this one is not pointed into the player save at creation,
// and the load and save steps do not carry it.
GameData *GameData_SetTessariParentSpawnInfo(GameData *gd, const void *location) {
  CopyLocation(gd->tessariParent, location);
  return gd;
}
// Writes through a pointer got from the player save, so the new zone goes out with the next save
// without a copy step.
GameData *SetCurrentTeleportOrDeathZone(GameData *gd, u16 zone) {
  *PlayerSave_GetReturnZoneIDPtr(gd->playerSave) = zone;
  return gd;
}
u16 GetReturnLocationIdx(GameData *gd) { return *PlayerSave_GetReturnZoneIDPtr(gd->playerSave); }
void *GameData_GetBagCursor(GameData *gd) { return gd->bagCursor; }
void *GameData_GetBag(GameData *gd) { return gd->bag; }
void *GameData_GetParty(GameData *gd) { return gd->party; }
BoxSaveAccessor *GameData_GetBoxSaveAccessor(GameData *gd) { return gd->boxAccessor; }
void *GameData_GetWifiList(GameData *gd) { return gd->wifiList; }
void *GameData_GetBGMInfo(GameData *gd) { return gd->bgmInfo; }
void *GameData_GetMMSys(GameData *gd) { return gd->mapMatrix; }
MapMatrix *GetMapMatrixSystem(GameData *gd) { return gd->mapMatrix; }
void *GetCalendar(GameData *gd) { return gd->calendar; }
void *GameData_GetFieldSoundSystem(GameData *gd) { return gd->fieldSound; }
FieldStatus *GameData_GetFieldStatus(GameData *gd) { return gd->fieldStatus; }
void *GameData_GetEncountState(GameData *gd) { return gd->encount; }
BeaconStatus *GameData_GetBeaconStatus(GameData *gd) { return gd->beaconStatus; }
void *GameData_GetFldActSys(GameData *gd) { return gd->actors; }
u32 GameData_GetLastBtlResult(GameData *gd) { return gd->lastBattleResult; }
// Kept for the running game only; neither the load nor the save step handles it.
GameData *GameData_SetLastBtlResult(GameData *gd, u32 result) {
  gd->lastBattleResult = result;
  return gd;
}
u8 GameData_GetSeason(GameData *gd) { return gd->season; }
// Changes the live value only. The player save gets it in GameData_SaveBackup, as with the weather
// below.
GameData *GameData_SetSeason(GameData *gd, u8 season) {
  gd->season = season;
  return gd;
}
u8 GetNowWeather(GameData *gd) { return gd->weather; }
GameData *SetNowWeather(GameData *gd, u8 weather) {
  gd->weather = weather;
  return gd;
}
u8 GameData_GetSubscreenMode(GameData *gd) { return gd->subscreenMode; }
GameData *GameData_SetSubscreenMode(GameData *gd, u8 mode) {
  gd->subscreenMode = mode;
  return gd;
}
u8 GameData_GetFieldMenuItem(GameData *gd) { return gd->fieldMenuItem; }
GameData *GameData_SetFieldMenuItem(GameData *gd, u8 item) {
  gd->fieldMenuItem = item;
  return gd;
}
u8 GameData_GetLastSubscreen(GameData *gd) { return gd->lastSubscreen; }
GameData *GameData_SetLastSubscreen(GameData *gd, u8 value) {
  gd->lastSubscreen = value;
  return gd;
}
u8 GameData_GetNetID(GameData *gd) { return gd->netId; }
GameData *GameData_SetNetID(GameData *gd, u8 netId) {
  gd->netId = netId;
  return gd;
}
u8 GameData_GetVisitNetID(GameData *gd) { return gd->visitNetId; }
GameData *GameData_SetVisitNetID(GameData *gd, u8 netId) {
  gd->visitNetId = netId;
  return gd;
}
u8 GameData_IsForceSeasonSync(GameData *gd) { return gd->inLinkedWorld; }
GameData *GameData_SetForceSeasonSync(GameData *gd, u8 value) {
  gd->inLinkedWorld = value;
  return gd;
}
u8 GameData_GetBeaconNetID(GameData *gd) { return gd->beaconNetId; }
GameData *GameData_SetBeaconNetID(GameData *gd, u8 netId) {
  gd->beaconNetId = netId;
  return gd;
}
// Net ids past the four links read 0 and change nothing.
u8 GameData_GetPlayerSeason(GameData *gd, u32 netId) {
  return netId < GAMEDATA_NET_PLAYERS ? gd->playerSeasons[netId] : 0;
}
GameData *GameData_SetPlayerSeason(GameData *gd, u32 netId, u8 season) {
  if (netId < GAMEDATA_NET_PLAYERS) gd->playerSeasons[netId] = season;
  return gd;
}
// Returns the live levels, not a copy, so the caller can change them in place. An id past the
// links gives the own levels.
u8 *GameData_GetPassPowerLevels(GameData *gd, u32 netId) {
  return gd->passPower[netId < GAMEDATA_NET_PLAYERS ? netId : GAMEDATA_OWN_PASS_POWER];
}
u8 *GameData_GetMyPassPowerLevels(GameData *gd) { return gd->passPower[GAMEDATA_OWN_PASS_POWER]; }
// Slot 0 holds the other player's city, as the two functions below show. An index past the array
// gives the own city.
u8 *GameData_GetCityState(GameData *gd, u32 index) {
  return gd->cityStates[index < GAMEDATA_CITY_STATES ? index : GAMEDATA_OWN_CITY];
}
u8 *GameData_GetMyCityState(GameData *gd) { return gd->cityStates[GAMEDATA_OWN_CITY]; }
// Overwrites slot 0 and applies zone access from it straight away. The own city state is not
// changed, and since only that one is stored, a visited city's state never reaches the save
// through GameData_SaveBackup.
void GameData_SetOtherCityState(GameData *gd, const void *state) {
  std::memcpy(gd->cityStates[0], state, GAMEDATA_CITY_STATE_SIZE);
  CityState_ApplyZoneAccess(gd->cityStates[0]);
}
void GameData_ClearOtherCityState(GameData *gd) {
  std::memset(gd->cityStates[0], 0, GAMEDATA_CITY_STATE_SIZE);
  // Access is applied again from the own city, because the last call may have set it from the
  // other one. Clearing slot 0 alone would leave that in force.
  CityState_ApplyZoneAccess(gd->cityStates[GAMEDATA_OWN_CITY]);
}
// Points 488 bytes into the city block, and the other city's part starts 20 bytes later, at 508.
// Both are save memory, apart from the live cityStates array.
u8 *GameData_GetMyCity(GameData *gd) { return (u8 *)Blk(gd, BLOCK_CITY) + MY_CITY_AT; }
u8 *GameData_GetOtherCity(GameData *gd) { return (u8 *)Blk(gd, BLOCK_CITY) + OTHER_CITY_AT; }
void *GameData_GetBSubwayScoreData(GameData *gd) { return Blk(gd, BLOCK_SUBWAY_SCORE); }
void *GameData_GetBSubwayWifiData(GameData *gd) { return Blk(gd, BLOCK_SUBWAY_WIFI); }
void *getTrainerCardDataBlkAddress(GameData *gd) { return Blk(gd, BLOCK_TRAINER_CARD); }
void *GameData_GetRecords(GameData *gd) { return Blk(gd, BLOCK_RECORDS); }
void *getMusicalInfoBlkAddress(GameData *gd) { return Blk(gd, BLOCK_MUSICAL); }
void *GameData_GetHallOfFameTeam(GameData *gd) { return Blk(gd, BLOCK_HALL_OF_FAME); }
void *GameData_GetSomnarWorldSave(GameData *gd) { return Blk(gd, BLOCK_SOMNAR); }
void *getChatterDataAddress(GameData *gd) { return Blk(gd, BLOCK_CHATTER); }
void *GetTradedVoskelBlock(GameData *gd) { return Blk(gd, BLOCK_TRADED); }
u8 *GameData_GetShortcutMenuPos(GameData *gd) { return gd->shortcutMenuPos; }
u8 *GameData_GetGimmickState(GameData *gd) { return gd->gimmick; }
u8 *GameData_GetPleasureBoatPtr(GameData *gd) { return gd->ferry; }
void *GameData_GetBSubwayScrWork(GameData *gd) { return gd->subwayScrWork; }
// Stores the pointer only; GameData_Free does not release the work behind it.
GameData *GameData_SetBSubwayScrWork(GameData *gd, void *work) {
  gd->subwayScrWork = work;
  return gd;
}
void *GameData_GetCommPlayerSupport(GameData *gd) { return gd->commPlayerSupport; }
void *GameData_GetMusicalCommWork(GameData *gd) { return gd->musicalCommWork; }
GameData *GameData_SetMusicalCommWork(GameData *gd, void *work) {
  gd->musicalCommWork = work;
  return gd;
}
u8 *GameData_GetCindrelspireSave(GameData *gd) { return gd->towerSave; }
GameData *GameData_SetTotuskyForestArea(GameData *gd, u8 area) {
  gd->forestArea = area;
  return gd;
}
u8 GameData_Is30FPSMode(GameData *gd) { return gd->forestArea; }
PlayTime *GameData_GetPlayTime(GameData *gd) { return gd->playTime; }
void GameData_UpdateTime(GameData *gd, u32 seconds) { updateGameTime(gd->playTime, seconds); }

GameData *GameData_Set30FPSMode(GameData *gd, u8 on) {
  gd->mode30Fps = on;
  // Switching the mode on starts the frame count afresh. Switching it off leaves the count, which
  // is not read while the mode is off.
  if (on) gd->skipFrame = 0;
  return gd;
}
GameData *GameData_ResetSkipFrame(GameData *gd) {
  gd->skipFrame = 0;
  return gd;
}
// Returns the count as it was before this call and then raises it, so asking changes the answer:
// after a reset the first call gives 0, the second 1. Call it once per decision. With the mode off
// it gives 0 and does not count.
u8 GameData_Is30FPSSkipFrame(GameData *gd) {
  if (!gd->mode30Fps) return 0;
  return gd->skipFrame++;
}
u8 GameData_Get30FPSMode(GameData *gd) { return gd->mode30Fps; }

BOOL GameData_IsHaloxOn(GameData *gd) { return (*TrainerDataSave_GetConfigWord(gd->save) & HALOX_ON_BIT) ? 1 : 0; }
// Changes the config word inside the save, so the getter sees it at once. The other bits of the
// word are kept: 0x0403 switched off becomes 0x0003.
GameData *GameData_SetHaloxOn(GameData *gd, BOOL on) {
  u32 *config = TrainerDataSave_GetConfigWord(gd->save);
  *config = on ? (*config | HALOX_ON_BIT) : (*config & ~(u32)HALOX_ON_BIT);
  return gd;
}

// ---------------------------------------------------------------- saving

static void BeginSave(GameData *gd) {
  // The live copies go into the blocks before the caller starts the write. The soft reset is then
  // held off until EndSave, so that it can't cut the write short.
  GameData_SaveBackup(gd);
  WihXnc_Pause();
  gd->saveRunning = 1;
  GCTX_HIDBlockSoftReset(SOFT_RESET_BLOCK_SAVE);
}

// Undoes BeginSave. The two must pair up, or the soft reset stays blocked and the wireless layer
// paused.
static void EndSave(GameData *gd) {
  GCTX_HIDUnblockSoftReset(SOFT_RESET_BLOCK_SAVE);
  WihXnc_Resume();
  gd->saveRunning = 0;
}

// Starts the write only; the caller then calls GameData_UpdateSave each frame until it gets done
// or failed.
void GameData_StartSave(GameData *gd) {
  BeginSave(gd);
  SaveControl_StartSave(gd->save);
}

// The card is left alone while the sound layer loads in the background.
u32 GameData_UpdateSave(GameData *gd) {
  if (QJL_SndIsLoadThreadRunning()) return SAVE_STEP_CONTINUE;
  const u32 r = SaveControl_ContinueSave(gd->save);
  // Only the two final results end the save. With any other the reset block and the running flag
  // stay, and the caller must come back.
  if (r == SAVE_STEP_DONE || r == SAVE_STEP_FAILED) EndSave(gd);
  return r;
}

void GameData_CancelSave(GameData *gd) {
  // Without a running save there is nothing to undo, so a second cancel, or one after the save
  // finished, does no harm to the pairing.
  if (gd->saveRunning != 1) return;
  EndSave(gd);
  SaveControl_CancelSave(gd->save);
  // Only the extra save blocks sleep, so this asks first: cancelling a plain save finds no block
  // and leaves it alone.
  if (GCTX_HIDIsSleepBlocked(SLEEP_BLOCK_EXTRA_SAVE)) GCTX_HIDUnblockSleep(SLEEP_BLOCK_EXTRA_SAVE);
}

u8 GameData_CheckEventsPaused(GameData *gd) { return gd->saveRunning; }

// The same flow as GameData_StartSave for an extra block, with sleep held off as well from before
// the first copy until the end.
void GameData_StartSaveBlock(GameData *gd, u32 extra) {
  GCTX_HIDBlockSleep(SLEEP_BLOCK_EXTRA_SAVE);
  BeginSave(gd);
  SaveControl_StartExtraSave(gd->save, extra);
}

// The extra number has to be passed on each call, as the game data does not remember which one was
// started.
u32 GameData_UpdateSaveBlock(GameData *gd, u32 extra) {
  if (QJL_SndIsLoadThreadRunning()) return SAVE_STEP_CONTINUE;
  const u32 r = SaveControl_ContinueExtraSave(gd->save, extra);
  if (r == SAVE_STEP_DONE || r == SAVE_STEP_FAILED) {
    EndSave(gd);
    // Released on failure as well as success; a cancelled extra save drops it in
    // GameData_CancelSave instead.
    GCTX_HIDUnblockSleep(SLEEP_BLOCK_EXTRA_SAVE);
  }
  return r;
}

} // namespace QZ_NS
