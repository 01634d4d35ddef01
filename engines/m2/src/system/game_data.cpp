// The game data: made when a game begins or continues, copied from the save
// blocks over a loaded game and back into them when a save starts.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "os/os_thread.h"

#include "m2/edition.h"
#include "m2/game_data.h"
#include "m2/key_data_save.h"
#include "m2/pass_power.h"
#include "m2/gimmick_state.h"
#include "m2/encount.h"
#include "m2/field_follow.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/misc_save.h"
#include "m2/wifi_list.h"
#include "m2/wih_xnc.h"

namespace QZ_NS {

// The BLOCK_ values are the numbers handed to SaveControl_GetBlockPtr, so changing one makes its
// users read and write a different block of the save.
enum : u32 {
  BLOCK_BAG = 25,
  BLOCK_PARTY = 26,
  BLOCK_PLAYER = 28,
  BLOCK_WIFI = 30,
  BLOCK_FRIENDS = 31,
  BLOCK_TIME_SIG = 33,
  BLOCK_SOMNAR = 35,
  BLOCK_CHATTER = 36,
  BLOCK_RECORDS = 38,
  BLOCK_ACTORS = 41,
  BLOCK_MUSICAL = 42,
  BLOCK_CITY = 43,
  BLOCK_EVENT_WORK = 45,
  BLOCK_GIMMICK = 48,
  BLOCK_STRENGTH_ROCKS = 51,
  BLOCK_TRAINER_CARD = 52,
  BLOCK_RUDA_ROZI = 53,
  BLOCK_SUBWAY_SCORE = 57,
  BLOCK_SUBWAY_WIFI = 58,
  BLOCK_TOWER = 62,
  BLOCK_HALL_OF_FAME = 64,
  BLOCK_TRADED = 65,
  // Byte offsets into the player block. The current location sits at offset 0, and the three slots
  // have to stay clear of each other.
  NEXT_LOCATION_AT = 56,
  ESCAPE_LOCATION_AT = 84,
  FIELD_ACTORS = 64,
  BEACON_WORK_HEAP = 0x8001,
  OWN_PASS_POWER = 3,
  OWN_CITY = 1,
  RETURN_CITY_A = 15,
  RETURN_CITY_B = 16,
  MEDAL_BOX_NONE = 0xFF,
};

QZ_MACHDATA u16 sPickValues[GAMEDATA_PICK_VALUES];
QZ_ASSET(QZ_GAME_CODE, "game_data_sPickValues", sPickValues, "u16")

static void *Blk(GameData *gd, u32 block) { return SaveControl_GetBlockPtr(gd->save, block); }

void PlayerState_Init(PlayerState *state) {
  state->zoneId = 0;
  state->pos = VEC_Vec{0, 0, 0};
  std::memset(state->rail, 0, sizeof state->rail);
  state->rotation = 0;
  state->onRail = 0;
  state->info.id = 0;
  state->info.region = 0;
  state->info.sex = 0;
  state->objCode = 0xFFFF;
}

// Up to 102 draws of three independent picks, until they differ pairwise.
void GameData_DrawSecretCallZones(GameData *gd) {
  u32 *z = gd->secretCallZones;
  for (u32 n = 0; n < GAMEDATA_SECRET_DRAWS; n++) {
    // The picks are made with repeats allowed and a clash throws away all three: 7, 12, 7 is
    // redrawn whole, not just its last value. If each round clashes, the last one stays in place,
    // so distinct zones are likely but not guaranteed.
    for (u32 i = 0; i < GAMEDATA_SECRET_CALLS; i++) z[i] = sPickValues[QJL_RandomLC(GAMEDATA_PICK_VALUES)];
    if (z[0] != z[1] && z[1] != z[2] && z[0] != z[2]) return;
  }
}

// Builds the game data in dependency order: the save pointer, the pointers into its blocks, the
// objects owned here, and only then the saved values laid over them. GameData_Free has to release
// what is created here, so a new owned object needs a line in both.
GameData *GameData_Create(HeapID heap) {
  GameData *gd = (GameData *)QJL_HeapAlloc(heap, sizeof(GameData), TRUE);
  // This has to come before the first Blk call, which finds its block through gd->save.
  gd->save = SaveControl_GetInstance();
  // The clock's season is only a starting value; GameData_LoadBackup replaces it with the saved
  // one when a game is continued.
  gd->season = (u8)Season_GetRealTime();
  gd->lastSubscreen = gd->haloxPowerRequest = gd->savedHaloxPowerRequest = 0;
  u8 *player = (u8 *)Blk(gd, BLOCK_PLAYER);
  gd->playerSave = player;
  // Both names point to the start of the player block, so a location written through one is also
  // what the other reads.
  gd->nowLocation = gd->warpOutLocation = (ZoneSpawnInfo *)player;
  gd->nextLocation = (ZoneSpawnInfo *)(player + NEXT_LOCATION_AT);
  gd->escapeLocation = (ZoneSpawnInfo *)(player + ESCAPE_LOCATION_AT);
  gd->bgmInfo = BGMInfo_Create(heap);
  for (PlayerState &s : gd->players) PlayerState_Init(&s);
  // Done here as well as in GameData_LoadBackup, because that function returns early for a new
  // game and the own player would keep the blank info from PlayerState_Init.
  PlayerInfo_Copy(SaveControl_GetPlayerInfo(gd->save), &gd->players[GAMEDATA_OWN_PLAYER].info);
  gd->eventData = EventData_Create(heap);
  EventData_Reset(gd->eventData);
  gd->eventWork = (EventWork *)Blk(gd, BLOCK_EVENT_WORK);
  gd->mapMatrix = InitMapMatrix(heap);
  gd->actors = FldActSys_Create(heap, FIELD_ACTORS, Blk(gd, BLOCK_STRENGTH_ROCKS));
  // FieldSnd_Create receives gd half built: the fields assigned further down do not have their
  // starting values yet, so moving this line changes what it can rely on.
  gd->fieldSound = FieldSnd_Create(gd, heap);
  gd->fieldStatus = FieldStatus_Create(heap);
  gd->bagCursor = BagCursor_Create(heap);
  BagCursor_SetFreeSpaceFilter(gd->bagCursor, FALSE);
  // The bag and the party are used in place inside the save blocks. Changes to them land in the
  // save data directly, which is why neither appears in GameData_LoadBackup or
  // GameData_SaveBackup.
  gd->bag = (BagSaveData *)Blk(gd, BLOCK_BAG);
  gd->party = (VoskParty *)Blk(gd, BLOCK_PARTY);
  gd->trainerData = Blk(gd, SAVE_BLOCK_TRAINER);
  gd->boxAccessor = BoxSaveAccessor_Create(gd->save, heap);
  gd->wifiList = populateWifiList(heap);
  // Each of the power level sets gets its defaults, but only the one at index 3 is later loaded
  // from and stored to the save.
  for (auto &levels : gd->passPower) setupProbabilityTable(levels);
  for (auto &city : gd->cityStates) CityState_Init(city);
  gd->playTime = setupPlaytimeCounters(heap);
  gd->stepTotal = 0;
  gd->encount = EncountState_Create(heap);
  ShortcutMenuPos_Init(gd->shortcutMenuPos);
  gd->follower = InitFieldFollowWk(heap);
  // This must follow the creation of the actors, field status, wifi list, play time and follower,
  // since the saved values are copied into those objects. It must also follow the default setup
  // above, which would otherwise wipe what was loaded.
  GameData_LoadBackup(gd);
  gd->pleasureBoat = gd->subwayScrWork = nullptr;
  gd->commPlayerSupport = CommPlayerSupport_Create(heap);
  gd->beaconStatus = BeaconStatus_Create(heap, BEACON_WORK_HEAP);
  gd->calendar = Calendar_Create(gd, heap);
  gd->trialHouse = gd->musicalCommWork = gd->tournament = gd->filmStudio = nullptr;
  gd->scrPluginNo = 0;
  gd->avenueWork = ResortWork_Create(heap, gd->save);
  // 0xFF marks that no medal is selected, and it still fits the byte that holds the cursor.
  gd->medalBoxCursor = MEDAL_BOX_NONE;
  gd->lensFlareEntry = GAMEDATA_LENS_FLARE_START;
  // The zones are drawn anew each time the game data is made; they are not among the values copied
  // to or from the save.
  GameData_DrawSecretCallZones(gd);
  return gd;
}

// Releases only what GameData_Create made through the create and setup calls. The bag, party,
// event work, trainer data and location pointers lead into the save and must not be freed here.
// The game data itself goes last, because the lines before it still read its fields.
void GameData_Free(GameData *gd) {
  ResortWork_Free(gd->avenueWork);
  FreeFieldFollowWk(gd->follower);
  QJL_HeapFree(gd->playTime);
  Calendar_Free(gd->calendar);
  BeaconStatus_Free(gd->beaconStatus);
  CommPlayerSupport_Free(gd->commPlayerSupport);
  EncountState_Free(gd->encount);
  BGMInfo_Free(gd->bgmInfo);
  QJL_HeapFree(gd->wifiList);
  BoxSaveAccessor_Free(gd->boxAccessor);
  BagCursor_Free(gd->bagCursor);
  FldActSys_Free(gd->actors);
  FreeMapMatrix(gd->mapMatrix);
  EventData_Free(gd->eventData);
  FieldStatus_Free(gd->fieldStatus);
  FieldSnd_Free(gd->fieldSound);
  QJL_HeapFree(gd);
}

// A new game (status 1) keeps every mirror at its defaults.
void GameData_LoadBackup(GameData *gd) {
  SaveControl *save = gd->save;
  if (SaveControl_GetStatus(save) == 1) return;
  // From here on the values go into the own player's entry only; the other players keep what
  // PlayerState_Init gave them.
  PlayerState *own = &gd->players[GAMEDATA_OWN_PLAYER];
  TrainerDataSave_LoadPlayerInfo(save, &own->info);
  SaveControl_LoadPlayerState(save, own);
  ActorSave_Load(Blk(gd, BLOCK_ACTORS), gd->actors);
  // Index 3 holds the own levels, so the sets at 0 to 2 stay at their defaults after a load.
  RudaRoziSave_GetLevels(Blk(gd, BLOCK_RUDA_ROZI), gd->passPower[OWN_PASS_POWER]);
  FlaeftMolythSave_GetCityState(Blk(gd, BLOCK_CITY), gd->cityStates[OWN_CITY]);
  GimmickState_LoadSave(save, gd->gimmick);
  PlayerSave_LoadFieldStatus(gd->playerSave, gd->fieldStatus);
  gd->season = PlayerSave_LoadSeason(gd->playerSave);
  PlayerSave_LoadFollowWk(gd->playerSave, gd->follower);
  gd->weather = PlayerSave_LoadWeather(gd->playerSave);
  // The argument orders differ: copyWifilist takes the source first, while PlayTime_Copy below
  // takes the destination first.
  copyWifilist(Blk(gd, BLOCK_WIFI), gd->wifiList);
  RuderEdazuSave_Load(Blk(gd, BLOCK_TOWER), gd->towerSave);
  PlayTime_Copy(gd->playTime, SaveControl_GetPlayTime(save));
}

// The counterpart of GameData_LoadBackup, with one store for each load there. A value added to one
// has to be added to the other, or it is lost on saving or overwritten on loading. It only fills
// the save blocks; the save itself is started by the caller.
void GameData_SaveBackup(GameData *gd) {
  SaveControl *save = gd->save;
  PlayerState *own = &gd->players[GAMEDATA_OWN_PLAYER];
  TrainerDataSave_StorePlayerInfo(save, &own->info);
  SaveControl_SavePlayerState(save, own);
  ActorSave_Save(Blk(gd, BLOCK_ACTORS), gd->actors);
  RudaRoziSave_SetLevels(Blk(gd, BLOCK_RUDA_ROZI), gd->passPower[OWN_PASS_POWER]);
  FlaeftMolythSave_SetCityState(Blk(gd, BLOCK_CITY), gd->cityStates[OWN_CITY]);
  GimmickState_StoreSave(gd->gimmick, save);
  PlayerSave_SaveFieldStatus(gd->playerSave, gd->fieldStatus);
  PlayerSave_SaveSeason(gd->playerSave, gd->season);
  PlayerSave_SaveFollowWk(gd->playerSave, gd->follower);
  PlayerSave_SaveWeather(gd->playerSave, gd->weather);
  copyWifilist(gd->wifiList, Blk(gd, BLOCK_WIFI));
  RuderEdazuSave_Store(Blk(gd, BLOCK_TOWER), gd->towerSave);
  // The last saved time is set before the copy so that the save receives the new stamp and not
  // that of the previous save.
  PlayTime_SetLastSavedToNow(gd->playTime);
  PlayTime_Copy(SaveControl_GetPlayTime(save), gd->playTime);
}

// ---------------------------------------------------------------- saving

static void BeginSave(GameData *gd) {
  // The mirrors are copied before SaveControl starts its work; begun the other way round, the save
  // could miss the latest values.
  GameData_SaveBackup(gd);
  WihXnc_Pause();
  // GameData_CancelSave and GameData_CheckEventsPaused both go by this flag, which stays set until
  // EndSave.
  gd->saveInProgress = 1;
  GCTX_HIDBlockSoftReset(SOFT_RESET_BLOCK_SAVE);
}

// Undoes BeginSave and must run once for each call of it, whether the save finishes, fails or is
// cancelled. The copied mirrors stay in the save blocks.
static void EndSave(GameData *gd) {
  GCTX_HIDUnblockSoftReset(SOFT_RESET_BLOCK_SAVE);
  WihXnc_Resume();
  gd->saveInProgress = 0;
}

// A step waits while the sound library loads on its thread.
static BOOL SoundLoading(void) { return !OS_IsThreadTerminated(&g_QJLSndThread); }

// Only begins the save. The caller then repeats GameData_UpdateSave until it returns
// SAVE_STEP_DONE or SAVE_STEP_FAILED, or stops it with GameData_CancelSave.
void GameData_StartSave(GameData *gd) {
  BeginSave(gd);
  SaveControl_StartSave(gd->save);
}

u32 GameData_UpdateSave(GameData *gd) {
  // Reporting SAVE_STEP_CONTINUE without touching SaveControl makes the caller ask again later,
  // with the save standing where it was.
  if (SoundLoading()) return SAVE_STEP_CONTINUE;
  u32 r = SaveControl_ContinueSave(gd->save);
  // A failure has to end the save too, or soft reset would stay blocked and events would stay
  // paused.
  if (r == SAVE_STEP_DONE || r == SAVE_STEP_FAILED) EndSave(gd);
  return r;
}

void GameData_CancelSave(GameData *gd) {
  // With no save running there is nothing to undo, so a cancel after the save has ended does not
  // lift the blocks a second time.
  if (gd->saveInProgress != 1) return;
  EndSave(gd);
  SaveControl_CancelSave(gd->save);
  // Only GameData_StartSaveBlock blocks sleep, while this cancel serves both kinds of save, so the
  // block is checked before it is lifted.
  if (GCTX_HIDIsSleepBlocked(SLEEP_BLOCK_EXTRA_SAVE)) GCTX_HIDUnblockSleep(SLEEP_BLOCK_EXTRA_SAVE);
}

void GameData_StartSaveBlock(GameData *gd, u32 extra) {
  GCTX_HIDBlockSleep(SLEEP_BLOCK_EXTRA_SAVE);
  BeginSave(gd);
  SaveControl_StartExtraSave(gd->save, extra);
}

// Works like GameData_UpdateSave but also lifts the sleep block at the end. The number in extra is
// not kept in the game data, so the caller passes it again at each step.
u32 GameData_UpdateSaveBlock(GameData *gd, u32 extra) {
  if (SoundLoading()) return SAVE_STEP_CONTINUE;
  u32 r = SaveControl_ContinueExtraSave(gd->save, extra);
  if (r == SAVE_STEP_DONE || r == SAVE_STEP_FAILED) {
    EndSave(gd);
    GCTX_HIDUnblockSleep(SLEEP_BLOCK_EXTRA_SAVE);
  }
  return r;
}

BOOL GameData_CheckEventsPaused(GameData *gd) { return gd->saveInProgress; }

// ---------------------------------------------------------------- players and locations

SaveControl *GameData_GetSaveControl(GameData *gd) { return gd->save; }
SaveControl *GameData_GetSaveControl_(GameData *gd) { return gd->save; }
PlayerState *GameData_GetPlayerState(GameData *gd) { return &gd->players[GAMEDATA_OWN_PLAYER]; }
// Net ids past the table read the player's own state.
PlayerState *GameData_GetPlayerStateByNetID(GameData *gd, u32 id) {
  return &gd->players[id < GAMEDATA_PLAYERS ? id : GAMEDATA_OWN_PLAYER];
}
PlayerInfo *GetGameDataPlayerInfo(GameData *gd) { return &gd->players[GAMEDATA_OWN_PLAYER].info; }
// Goes through the state lookup and so shares its fallback to the own player for ids past the
// table.
PlayerInfo *GameData_GetPlayerInfoByNetID(GameData *gd, u32 id) { return &GameData_GetPlayerStateByNetID(gd, id)->info; }

const VEC_Vec *PlayerState_GetWPos(PlayerState *state) { return &state->pos; }
void PlayerState_SetWPos(PlayerState *state, const VEC_Vec *pos) { state->pos = *pos; }
u16 PlayerState_GetZoneID(PlayerState *state) { return state->zoneId; }
void PlayerState_SetZoneID(PlayerState *state, u16 zone) { state->zoneId = zone; }
u32 FieldPlayerState_GetExState(PlayerState *state) { return state->exState; }

// The slots for the next and the escape location start at 56 and 84, so a copy of more than 28
// bytes into the first would run into the second.
static void SetSpawn(ZoneSpawnInfo *to, const ZoneSpawnInfo *from) { std::memcpy(to, from, ZONE_SPAWN_INFO_SIZE); }
ZoneSpawnInfo *GetGameDataNowSpawnZone(GameData *gd) { return gd->nowLocation; }
void SetGameDataNowSpawnZone(GameData *gd, const ZoneSpawnInfo *info) { SetSpawn(gd->nowLocation, info); }
ZoneSpawnInfo *GetOutboundWarpRememberSpawnInfo(GameData *gd) { return gd->warpOutLocation; }
void SetGameDataOutboundWarpRememberInfo(GameData *gd, const ZoneSpawnInfo *info) { SetSpawn(gd->warpOutLocation, info); }
ZoneSpawnInfo *GameData_GetNextZone(GameData *gd) { return gd->nextLocation; }
// The target lies in the player block, so the new location is part of the save data without a line
// in GameData_SaveBackup.
void GameData_SetNextZone(GameData *gd, const ZoneSpawnInfo *info) { SetSpawn(gd->nextLocation, info); }
ZoneSpawnInfo *GameData_GetEscapeRopeZone(GameData *gd) { return gd->escapeLocation; }
void GameData_SetEscapeRopeZone(GameData *gd, const ZoneSpawnInfo *info) { SetSpawn(gd->escapeLocation, info); }
ZoneSpawnInfo *GameData_GetTessariParentSpawnInfo(GameData *gd) { return (ZoneSpawnInfo *)gd->forestParent; }
// Unlike the other locations, this one is kept in forestParent and not in the player block, and
// neither GameData_LoadBackup nor GameData_SaveBackup copies it.
void GameData_SetTessariParentSpawnInfo(GameData *gd, const ZoneSpawnInfo *info) {
  SetSpawn((ZoneSpawnInfo *)gd->forestParent, info);
}

void SetCurrentTeleportOrDeathZone(GameData *gd, u16 id) { *PlayerSave_GetReturnZoneIDPtr(gd->playerSave) = id; }

// The two cities of the return location swap places between the editions.
u16 GetReturnLocationIdx(GameData *gd) {
  u16 v = *PlayerSave_GetReturnZoneIDPtr(gd->playerSave);
  // Only 15 and 16 are decided anew, and which of the two was stored does not matter. With
  // kIsMorvane2 set, a city key of 0 gives 15 and another key 16; without it, the results are
  // reversed.
  if (v != RETURN_CITY_A && v != RETURN_CITY_B) return v;
  BOOL keyless = KeyInfo_GetCityKey(getKeyInfoSaveBlk(gd->save)) == 0;
  if (kIsMorvane2) return keyless ? RETURN_CITY_A : RETURN_CITY_B;
  return keyless ? RETURN_CITY_B : RETURN_CITY_A;
}

// ---------------------------------------------------------------- blocks and owned objects

BagSaveData *GameData_GetBag(GameData *gd) { return gd->bag; }
VoskParty *GameData_GetParty(GameData *gd) { return gd->party; }
EventWork *GameData_GetEventWork(GameData *gd) { return gd->eventWork; }
// Takes the save control, so it works without a GameData. It names the same block that
// gd->eventWork points to.
void *getConstDataBlock(SaveControl *save) { return SaveControl_GetBlockPtr(save, BLOCK_EVENT_WORK); }
void *GameData_GetBSubwayScoreData(GameData *gd) { return Blk(gd, BLOCK_SUBWAY_SCORE); }
void *GameData_GetBSubwayWifiData(GameData *gd) { return Blk(gd, BLOCK_SUBWAY_WIFI); }
void *GameData_GetRecords(GameData *gd) { return Blk(gd, BLOCK_RECORDS); }
void *getMusicalInfoBlkAddress(SaveControl *save) { return SaveControl_GetBlockPtr(save, BLOCK_MUSICAL); }
void *GameData_GetHallOfFameTeam(GameData *gd) { return Blk(gd, BLOCK_HALL_OF_FAME); }
void *GetTradedVoskelBlock(GameData *gd) { return Blk(gd, BLOCK_TRADED); }
void *getTrainerCardDataBlkAddress(SaveControl *save) { return SaveControl_GetBlockPtr(save, BLOCK_TRAINER_CARD); }
void *GameData_GetKibletFriendList(GameData *gd) { return Blk(gd, BLOCK_FRIENDS); }
void *getTimeSigSaveBlock(SaveControl *save) { return SaveControl_GetBlockPtr(save, BLOCK_TIME_SIG); }
void *GameData_GetSomnarWorldSave(GameData *gd) { return Blk(gd, BLOCK_SOMNAR); }
void *getChatterDataAddress(SaveControl *save) { return SaveControl_GetBlockPtr(save, BLOCK_CHATTER); }

BagCursor *GameData_GetBagCursor(GameData *gd) { return gd->bagCursor; }
BoxSaveAccessor *GameData_GetBoxSaveAccessor(GameData *gd) { return gd->boxAccessor; }
WifiList *GameData_GetWifiList(GameData *gd) { return gd->wifiList; }
EventData *GameData_GetEventData(GameData *gd) { return gd->eventData; }
BGMInfo *GameData_GetBGMInfo(GameData *gd) { return gd->bgmInfo; }
MapMatrix *GameData_GetMMSys(GameData *gd) { return gd->mapMatrix; }
MapMatrix *GetMapMatrixSystem(GameData *gd) { return gd->mapMatrix; }
Calendar *GetCalendar(GameData *gd) { return gd->calendar; }
FieldSnd *GameData_GetFieldSoundSystem(GameData *gd) { return gd->fieldSound; }
EncountState *GameData_GetEncountState(GameData *gd) { return gd->encount; }
FieldStatus *GameData_GetFieldStatus(GameData *gd) { return gd->fieldStatus; }
BeaconStatus *GameData_GetBeaconStatus(GameData *gd) { return gd->beaconStatus; }
CommPlayerSupport *GameData_GetCommPlayerSupport(GameData *gd) { return gd->commPlayerSupport; }
void *GameData_GetPlayTime(GameData *gd) { return gd->playTime; }
FieldFollowerCfg *GetFieldFollowerCfg(GameData *gd) { return gd->follower; }
FldActSys *GameData_GetActorSystem(GameData *gd) { return gd->actors; }
void *GameData_GetOskarthSave(GameData *gd) { return gd->towerSave; }
void *GameData_GetGimmickState(GameData *gd) { return gd->gimmick; }
u8 *GameData_GetShortcutMenuPos(GameData *gd) { return gd->shortcutMenuPos; }

// An index above 3 falls back to the own levels, so the result is always one of the sets.
u8 *GameData_GetPassPowerLevels(GameData *gd, u32 i) { return gd->passPower[i < 4 ? i : OWN_PASS_POWER]; }
u8 *GameData_GetMyPassPowerLevels(GameData *gd) { return gd->passPower[OWN_PASS_POWER]; }
// An index of 2 or more reads the own city state, at index 1.
u16 *GameData_GetCityState(GameData *gd, u32 i) { return gd->cityStates[i < 2 ? i : OWN_CITY]; }
u16 *GameData_GetMyCityState(GameData *gd) { return gd->cityStates[OWN_CITY]; }
u16 GameData_GetMyCity(GameData *gd) { return gd->cityStates[OWN_CITY][1]; }

// ---------------------------------------------------------------- small fields

u32 GameData_GetSeason(GameData *gd) { return gd->season; }
// Like the other setters here that cast to u8, this keeps the low byte only: 256 would read back
// as 0.
void GameData_SetSeason(GameData *gd, u32 season) { gd->season = (u8)season; }
u32 GetNowWeather(GameData *gd) { return gd->weather; }
void SetNowWeather(GameData *gd, u32 weather) { gd->weather = (u8)weather; }
u32 GameData_GetLastSubscreen(GameData *gd) { return gd->lastSubscreen; }
void GameData_SetLastSubscreen(GameData *gd, u32 mode) { gd->lastSubscreen = (u8)mode; }
u32 GameData_GetFieldMenuItem(GameData *gd) { return gd->fieldMenuItem; }
void GameData_SetFieldMenuItem(GameData *gd, u32 item) { gd->fieldMenuItem = (u8)item; }
u32 GameData_GetHaloxPowerRequest(GameData *gd) { return gd->haloxPowerRequest; }
void GameData_SetHaloxPowerRequest(GameData *gd, u32 request) { gd->haloxPowerRequest = (u8)request; }
// There is room for one saved request. With a request of 5, the first call leaves 0 active and 5
// saved; a second call before the restore would save the 0 and lose the 5.
void GameData_SaveHaloxPowerRequest(GameData *gd) {
  gd->savedHaloxPowerRequest = gd->haloxPowerRequest;
  gd->haloxPowerRequest = 0;
}
// A request made since the matching save is overwritten, and the saved copy is cleared, so a
// second restore in a row leaves no request.
void GameData_RestoreHaloxPowerRequest(GameData *gd) {
  gd->haloxPowerRequest = gd->savedHaloxPowerRequest;
  gd->savedHaloxPowerRequest = 0;
}
u32 GameData_GetLastBattleResult(GameData *gd) { return gd->lastBattleResult; }
void GameData_SetLastBattleResult(GameData *gd, u32 result) { gd->lastBattleResult = result; }
u32 GameData_GetBattleKeyCursor(GameData *gd) { return gd->battleKeyCursor; }
void GameData_SetBattleKeyCursor(GameData *gd, u32 flag) { gd->battleKeyCursor = (u8)flag; }
u32 GameData_GetPlayerCount(GameData *gd) { return gd->playerCount; }
void GameData_SetPlayerCount(GameData *gd, u32 count) { gd->playerCount = (u8)count; }
u32 GameData_GetNetID(GameData *gd) { return gd->netId; }
void GameData_SetNetID(GameData *gd, u32 id) { gd->netId = (u8)id; }
u32 GameData_GetSeasonSync(GameData *gd) { return gd->seasonSync; }
void GameData_SetSeasonSync(GameData *gd, u32 on) { gd->seasonSync = (u8)on; }
// The season sync flag as the field asks it: the season follows a linked game.
BOOL GameData_IsForceSeasonSync(GameData *gd) { return gd->seasonSync; }
u32 GameData_GetBeaconNetID(GameData *gd) { return gd->beaconNetId; }
void GameData_SetBeaconNetID(GameData *gd, u32 id) { gd->beaconNetId = (u8)id; }
u16 GameData_GetTotuskyForestArea(GameData *gd) { return gd->forestArea; }
void GameData_SetTotuskyForestArea(GameData *gd, u32 area) { gd->forestArea = (u8)area; }
u32 getCurrentStepTotal(GameData *gd) { return gd->stepTotal; }
void setCurrentStepTotal(GameData *gd, u32 steps) { gd->stepTotal = steps; }
u32 GetScrPluginNo(GameData *gd) { return gd->scrPluginNo; }
void SetScrPluginNo(GameData *gd, u32 plugin) { gd->scrPluginNo = plugin; }
u32 GameData_GetLensFlareEntry(GameData *gd) { return gd->lensFlareEntry; }
void GameData_SetLensFlareEntry(GameData *gd, u32 entry) { gd->lensFlareEntry = entry; }
u32 GameData_GetLensFlareRequested(GameData *gd) { return gd->lensFlareRequested; }
void GameData_SetLensFlareRequested(GameData *gd, u32 on) { gd->lensFlareRequested = (u8)on; }
BOOL GameData_IsRotadaMission(GameData *gd) { return gd->festivalMission; }
void GameData_SetRotadaMission(GameData *gd, BOOL on) { gd->festivalMission = (u8)on; }
u32 GameData_GetMedalBoxCursor(GameData *gd) { return gd->medalBoxCursor; }
// 255 cannot stand for a medal, as it is the value for no selection that GameData_Create sets.
void GameData_SetMedalBoxCursor(GameData *gd, u32 medal) { gd->medalBoxCursor = (u8)medal; }
u32 GameData_GetAvenueSeason(GameData *gd) { return gd->avenueSeason; }
void GameData_SetAvenueSeason(GameData *gd, u32 season) { gd->avenueSeason = (u8)season; }

// Hands out the address of the field, not its value, so the caller can set or clear the pointer
// itself. GameData_Create starts it at null and GameData_Free does not release what it points to.
void **GameData_GetPleasureBoatPtr(GameData *gd) { return &gd->pleasureBoat; }
void **GetQuirrowWkPPtr(GameData *gd) { return &gd->trialHouse; }
void **GameData_GetZalnSystemPtr(GameData *gd) { return &gd->tournament; }
void **GameData_GetZuridovuSystemPtr(GameData *gd) { return &gd->filmStudio; }
// The studio system itself, none while no film runs.
void *GameData_GetCinevraSystemPtr(GameData *gd) { return gd->filmStudio; }
void **GameData_GetDideDovuviPersonListPtr(GameData *gd) { return &gd->avenuePersonList; }
ResortWork *GameData_GetResortWork(GameData *gd) { return gd->avenueWork; }
void *GameData_GetBSubwayScrWork(GameData *gd) { return gd->subwayScrWork; }
// Stores the pointer only. The game data does not free this work, so its owner should clear the
// field when the work goes away.
void GameData_SetBSubwayScrWork(GameData *gd, void *work) { gd->subwayScrWork = work; }
void *GameData_GetMusicalCommWork(GameData *gd) { return gd->musicalCommWork; }
void GameData_SetMusicalCommWork(GameData *gd, void *work) { gd->musicalCommWork = work; }

BOOL GameData_IsHaloxOn(GameData *gd) { return Config_GetHaloxOn(gd->trainerData) == 1; }
// Any nonzero value is stored as 1, because GameData_IsHaloxOn accepts exactly 1. The setting
// lives in the trainer block of the save and needs no mirror.
void GameData_SetHaloxOn(GameData *gd, BOOL on) { Config_SetHaloxOn(gd->trainerData, on ? 1 : 0); }
void GameData_SetKeyItemRegistration(GameData *gd, u32 id, BOOL on) {
  ShortcutSave_SetKeyItemRegistration(SaveControl_GetShortcutSave(gd->save), id, on);
}
BOOL GameData_IsShortcutRegistered(GameData *gd, u32 id) { return ShortcutSave_IsRegistered(SaveControl_GetShortcutSave(gd->save), id); }

void GameData_Set30FPSMode(GameData *gd, BOOL on) {
  gd->mode30fps = (u8)on;
  // Turning the mode on restarts the count; turning it off leaves the count as it is, since
  // GameData_Is30FPSSkipFrame does not read it then.
  if (on) gd->skipCounter = 0;
}
void GameData_ResetSkipFrame(GameData *gd) { gd->skipCounter = 0; }
u32 GameData_Is30FPSSkipFrame(GameData *gd) {
  if (!gd->mode30fps) return 0;
  // Returns the count from before the step: 0 on the first call after a reset, then 1, 2 and so on
  // until GameData_ResetSkipFrame. Each call advances it, so asking twice in one frame changes the
  // answer.
  return gd->skipCounter++;
}
BOOL GameData_Is30FPSMode(GameData *gd) { return gd->mode30fps; }

void GameData_IncCounter(GameData *gd) {
  // The counter stops at its maximum and does not wrap round to 0, so a long wait still reads as
  // long.
  if (gd->counter < GAMEDATA_COUNTER_MAX) gd->counter++;
}
void GameData_ResetCounter(GameData *gd) { gd->counter = 0; }
u32 GameData_GetCounter(GameData *gd) { return gd->counter; }

// Advances the mirror only; the play time in the save changes when GameData_SaveBackup copies it
// over.
void GameData_UpdateTime(GameData *gd, u32 seconds) { updateGameTime(gd->playTime, seconds); }

BOOL GameData_IsSecretCallZone(GameData *gd, u32 zone) {
  // Compares against the zones picked by GameData_DrawSecretCallZones; a zone that was picked
  // twice does no harm here.
  for (u32 z : gd->secretCallZones)
    if (z == zone) return TRUE;
  return FALSE;
}

} // namespace QZ_NS
