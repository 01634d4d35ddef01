// The entry events of a field run: the opening of a new game, the first
// start in the start town, and the continue of a saved game.
#pragma once
#include "base/qz_types.h"
#include "m2/game_system.h"
#include "m2/zone_data.h"

namespace QZ_NS {

struct PlayerInfo;
struct VoskParty;
struct SaveControl;

enum : u32 {
  START_MODE_OPENING = 0,
  START_MODE_CONTINUE = 1,
  START_MODE_FIRST = 2,
};

struct GameOpeningWork {
  GameSystem *system;
  GameSysProcData *startParam;
};

struct FieldFirstWork {
  GameSystem *system;
  GameData *gameData;
  ZoneSpawnInfo spawn;
};

struct FieldContinueWork {
  GameSystem *system;
  GameData *gameData;
  u32 zone;
  u32 respawn;
};

GameEvent *CreateGameEntryPointEvent(GameSystem *system, GameSysProcData *startParam);
GameEvent *EventGameOpening_Create(GameSystem *system, GameSysProcData *startParam);
GameEvent *EventFieldFirst_Create(GameSystem *system, GameSysProcData *startParam);
GameEvent *EventFieldContinue_Create(GameSystem *system, GameSysProcData *startParam);
BOOL EventGameOpening_Callback(GameEvent *event, int *seq, void *work);
BOOL EventFieldFirst_Callback(GameEvent *event, int *seq, void *work);
BOOL EventFieldContinue_Callback(GameEvent *event, int *seq, void *work);
void EventFieldFirst_SetupCity(GameSystem *system);
void EventFieldContinue_SetupCity(GameSystem *system);
void CityState_InitFromSave(u16 *cityState, PlayerInfo *playerInfo, SaveControl *save);
void ClearLCDCVram(void);

// Services of the game's other parts the entry events call.
void InitSomnarRadarFlagSave(GameData *gd);
void InitItemBag(GameData *gd, u32 heap);
GameEvent *EventSeasonBanner_CreateStandalone(GameSystem *system, u32 firstSeason, u32 lastSeason);
void GameBeacon_SetZone(u32 zone, GameData *gd);
void GameData_UpdatePartyForTimeOfDay(GameData *gd);
void VabaeloForm_RevertPartyAndRegister(GameData *gd, VoskParty *party);
struct FieldPlaceName;
void BeginContinuePlaceNameDisp(FieldPlaceName *placeName, u32 zone);

} // namespace QZ_NS
