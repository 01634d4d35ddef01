// What the game system, the game data and the field process events call of
// the field, communication, zone, sound and save-block units; the ones not
// built yet have their least bodies in port/pending_services.cpp and
// port/pending_save_blocks.cpp.
#pragma once
#include "base/qz_types.h"
#include "m1/field_snd.h"
#include "m1/game_system.h"
#include "m1/iss.h"
#include "m1/heap.h"
#include "m1/proc.h"
#include "m1/season_form.h"
#include "m1/intrude_access.h"

struct ZuraRizorAdapter;
struct ZuraRizorStoryData;

namespace QZ_NS {

struct GameData;
struct PlayerState;
struct SaveControl;
struct FieldStatus;
struct PlayTime;
struct GameCommSys;
struct ISS;
struct FieldSnd;
struct FldActSys;
struct ZoneSpawnInfo;
struct ZoneNPC;
struct EventWork;

// Communication and beacons.
void GameBeaconSys_SetGameData(GameData *gd);
GameCommSys *GameCommSys_Create(HeapID heap, GameData *gd);
void GameCommSys_Main(GameCommSys *comm);
BOOL GameCommSys_BootCheck(GameCommSys *comm);
void GameCommSys_ExitReq(GameCommSys *comm);
void GameCommSys_Boot(GameCommSys *comm, u32 kind, GSYS *gsys);
void FreeGameComm(GameCommSys *comm);
BOOL QJL_NetErrShow(u32 variant);
BOOL QJL_NetErrCheck(void);
void QJL_NetErrMarkShown(void);
void QJL_NetErrRecordWifi(u32 message);
void QJL_NetErrShowWifi(u32 message);
void QJL_NetErrShowScreen(void);
void QJL_NetErrClear(void);
void QJL_NetErrRecord(void);
void WihXnc_Pause(void);
void WihXnc_Resume(void);
// 0 while the player visits another's world with communication counted.

// Sound.
BOOL QJL_SndIsLoadThreadRunning(void);

// Zones.
void InitZoneDataSystem(HeapID heap);
void FreeZoneDataSystem(void);
BOOL IsZoneGameCommDisabled(u32 zone);
void SetAllowVersionSpecificZone(u32 index, BOOL on);

// The field map and its events.
int EventSave_Callback(GameEvent *event, int *state, void *work);
GameEvent *EventGameClear_GiveMonotypeMedals(GSYS *gsys, GameSysProcData *param);
GameEvent *CreateGameEntryPointEvent(GSYS *gsys, GameSysProcData *param);
void LoadFieldGlueOverlay(void);
void UnloadFieldGlueOverlay(void);
GameEvent *CallFieldMapEntranceOutTransitionDefault(GSYS *gsys, void *field, u32 a, u32 b);
GameEvent *CallFieldMapEntranceInTransition(GSYS *gsys, void *field, u32 a, u32 b, u32 c, u32 d, u32 e);
// 1-based into the respawn table; 0 when the zone is not a respawn zone.
u32 GetRespawnLocationIndexForRespawnZone(u32 zone);
void SetTeleportZoneDiscover(GameData *gd, u32 zone);
void ZoneChange_OnMapChange(GameData *gd, u32 zone);
void ZoneChange_OnGameStart(GameData *gd, u32 zone);
// Nearby players hear that an egg was received.
void GameBeacon_BroadcastEggReceived(void);
void GameBeacon_SetZone(u32 zone, GameData *gd);
// The zone that stands for a zone on the town map.
u32 GetZoneTownMapZone(GameData *gd, u32 zone);
void GameData_UpdateCityForZone(GameData *gd, const ZoneSpawnInfo *location);
// Resets the map-local flags and runs the zone's init scripts.
void FieldScript_CallOnZoneInit(GSYS *gsys, u32 kind);
void EventScriptCall_Start(GameEvent *event, u32 script, void *actor, u32 param, HeapID heap);
void *EncountState_Create(HeapID heap);
void EncountState_Free(void *state);
void *Calendar_Create(GameData *gd, HeapID heap);
void Calendar_Free(void *calendar);
void CityState_Init(u8 *state);
void CityState_ApplyZoneAccess(const u8 *state);

// The port's story and sweep hooks and engine M1's pilot adapter.
void PortStory_Hook(GSYS *gsys);
void PortQzSweep_Frame(GSYS *gsys);
int PortSaveFirst_Callback(GameEvent *event, int *state, void *work);
int PortQzSweep_Event(GameEvent *event, int *state, void *work);
void PortStory_Fill(::ZuraRizorStoryData *record, int withLists);
void PortStory_Cheat(GSYS *gsys);
// The game system the story hook last saw.
extern GSYS *sPortStoryGsys;
// A creature asked for by a script: its heap, species, form, level, held
// item, the three personality choices (ability, sex, rarity) and ball.
struct VskPartyRequest {
  HeapID heap;
  u16 species, form, level, item;
  u8 abilityMode, sexMode, rareMode;
  u16 ball;
};
// 0 when the party is full; else the creature joins it and the index, 1.
BOOL addVskToParty(GameData *gd, const VskPartyRequest *request);
// The field menu's type in a zone: 0, 2 and 3 are menus that may save.
u32 Field_GetMenuType(GameData *gd, EventWork *work, u32 zone);
// Field events the transition probe knows by identity.
int EventMapChangeCommWarp_Callback(GameEvent *event, int *state, void *work);
int EventTessariWarp_Callback(GameEvent *event, int *state, void *work);
int EventTessariWarpIn_Callback(GameEvent *event, int *state, void *work);
// A wild battle against the species at the level from the field's encounters.
GameEvent *EventWildBattleCall_CreateStatic(void *encountSystem, u16 species, u8 level, u32 flags);
extern ::ZuraRizorAdapter kZuraRizorGen5;
extern GSYS *sPortMapGsys;

// Save blocks the game data copies to and from.
u32 *TrainerDataSave_GetConfigWord(SaveControl *save);
void VandrellSave_GetLevels(SaveControl *save, u8 *levels);
void VandrellSave_SetLevels(SaveControl *save, const u8 *levels);
void CitySave_LoadCityState(void *block, u8 *state);
void CitySave_StoreCityState(void *block, const u8 *state);
void GimmickState_LoadSave(SaveControl *save, u8 *state);
void GimmickState_StoreSave(const u8 *state, SaveControl *save);
// Id -1 and the user words cleared; the flags stay.
void GimmickState_Reset(u8 *state);
// Reset, then the id; the user words are returned.
u8 *GimmickState_SetID(u8 *state, s32 id);
s32 GimmickState_GetID(const u8 *state);
void EncountSave_RerollSwarmLocation(SaveControl *save);
void CityState_DailyUpdate(GameData *gd, int days, HeapID heap);

} // namespace QZ_NS
