// The field's event providers and the checks they run each frame: the
// interaction work of one frame, the ordered provider lists, and the
// step, warp, trigger, push and talk checks.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "m2/heap.h"
#include "m2/zone_data.h"

namespace QZ_NS {

// Pointers are the only use of these types here, so the names are enough and their headers stay
// out. A member or parameter held by value would need the full definition.
struct EventData;
struct EncSys;
struct Field;
struct FieldActor;
struct FieldPlayer;
struct GameData;
struct GameEvent;
struct GameSystem;
struct PartyVsk;
struct RailLocation;
struct VoskParty;
struct ZoneWarp;

// Request bits of one frame.
enum : u16 {
  // Each request has its own bit, so several can stand in one u16 during a frame: a step together
  // with a push is 0x4 | 0x40 = 0x44. Test them with &, since an equality test fails as soon as a
  // second bit is set. The value 0x200 has no name in this list.
  FIELD_REQ_TALK = 0x1,
  FIELD_REQ_MENU = 0x2,
  FIELD_REQ_STEP = 0x4,
  FIELD_REQ_STEP_START = 0x8,
  FIELD_REQ_MOVE_END = 0x10,
  FIELD_REQ_TURNING = 0x20,
  FIELD_REQ_PUSH = 0x40,
  FIELD_REQ_SHORTCUT = 0x80,
  FIELD_REQ_FREE = 0x100,
  FIELD_REQ_LANDED = 0x400,
  FIELD_REQ_STILL = 0x800,
};

enum : u32 {
  // This fills a u16 exactly, like the script fields below. Keep such a value unsigned: held in an
  // s16 it reads back as -1, which no longer equals 0xFFFF when widened to this u32 enumeration.
  FIELD_SCRIPT_NONE = 0xFFFF,
  // It sizes SPECIAL_TILE_SCRIPTS, whose valid rows are therefore 0 to 12. A new row needs a
  // larger count here as well as a tile test for its index.
  SPECIAL_TILE_SCRIPT_ROWS = 13,
  STEP_TOTAL_MAX = 9999,
  // One more than a u16 can hold. A sum compared with this needs a wider type, because 65535 + 1
  // stored in 16 bits becomes 0 and the limit is never seen.
  EGG_SUBSTEPS_PER_CYCLE = 65536,
  HAPPINESS_STEPS = 128,
  HOLLOW_SLOTS = 20,
  // The script numbers here all fit in the u16 used for scripts and stay clear of
  // FIELD_SCRIPT_NONE.
  SCRIPT_EGG_HATCH = 2250,
  SCRIPT_REPEL_AGAIN = 10144,
  SCRIPT_REPEL_GONE = 10130,
  SCRIPT_SURF = 10002,
  SCRIPT_WATERFALL = 10006,
  SCRIPT_WATERFALL_DOWN = 10015,
  SCRIPT_RUINS_DIVE = 10011,
  MOVE_SURF = 57,
  MOVE_WATERFALL = 127,
};

// The checks share this record in place of long parameter lists. FieldEventProvider_InitCheckData
// receives it with the system and the field, so it has to run before a check reads the members.
// What a check needs beyond it, such as a rail location, comes as a separate argument.
struct FieldInteractWk {
  u16 heapId;
  GameSystem *gameSystem;
  GameData *gameData;
  EventData *eventData;
  u16 zoneId;
  Field *field;
  FieldPlayer *player;
  u32 moveObserveStatus;
  u32 moveStatus;
  u16 faceDir;
  // Sixteen bits wide, so FIELD_SCRIPT_NONE can be stored without loss; 0 is an ordinary value by
  // comparison and is not that marker.
  u16 reserveScript;
  u32 pressedKeys;
  u32 heldKeys;
  u16 keyMoveDir;
  // This points at a position kept elsewhere, so the vector must outlive the record, and a change
  // to it shows through at once. The const stops a check from moving the player by this route.
  const VEC_Vec *playerPos;
  u32 tileUnder;
  // Holds a set of FIELD_REQ bits; the highest one, 0x800, still fits in the u16.
  u16 requests;
};

// A row of the special tiles' scripts: the row's tile test is fixed by
// its index; the direction (9 any) and the script come from the ROM.
struct SpecialTileScript {
  u16 direction;
  u16 script;
};
// Row order carries meaning here: a row's index picks its tile test, so moving a row ties its
// direction and script to another kind of tile.
extern SpecialTileScript SPECIAL_TILE_SCRIPTS[SPECIAL_TILE_SCRIPT_ROWS];

// ---- providers
GameEvent *FieldEventProvider_Grid(GameSystem *system, void *field);
// The providers for grid, rail, mixed and union room maps share one signature, with the field as
// void *, so a single function pointer type can hold any of the four. Changing one alone breaks
// that.
GameEvent *FieldEventProvider_NoGrid(GameSystem *system, void *field);
GameEvent *FieldEventProvider_Hybrid(GameSystem *system, void *field);
GameEvent *FieldEventProvider_UnionRoom(GameSystem *system, void *field);
// Besides the event, this reports through two BOOL pointers, so the caller has to supply storage
// for both.
GameEvent *FieldEventProvider_Grid_CheckForEvent(FieldInteractWk *work, BOOL *interrupting, BOOL *menuOpen);
// The rail form takes the location in front of the player as an argument, since the shared record
// has only a VEC_Vec position and no rail location.
GameEvent *FieldEventProvider_NoGrid_CheckForEvent(FieldInteractWk *work, const RailLocation *front);
void FieldEventProvider_InitCheckData(FieldInteractWk *work, GameSystem *system, Field *field);

GameEvent *CheckReserveEventScriptCall(FieldInteractWk *work);
GameEvent *CheckTriggerScrEvent(FieldInteractWk *work, u32 dir);
FieldActor *FindActorForInteraction(FieldInteractWk *work, Field *field);
FieldActor *FindActorForInteractionRail(FieldInteractWk *work, Field *field);
// The work is const and the result goes to out, so asking for the cell ahead leaves the player's
// own position as it was.
void FieldInteractWk_CalcPlayerFrontPos(const FieldInteractWk *work, VEC_Vec *out);
void StopVocarindRinging(GameSystem *system, Field *field);
u32 FieldEventProvider_CountAlivePartyMembers(GameSystem *system);
u32 PortCheat_VoskParty_GetParam(PartyVsk *creature, u32 param, void *buffer);

GameEvent *CheckRailWarpMapChangeEvent(FieldInteractWk *work, GameSystem *system, Field *field);
BOOL CanMoveOnRail(FieldPlayer *player, const FieldInteractWk *work);
GameEvent *CheckRailWallWarpEvent(FieldInteractWk *work, GameSystem *system, Field *field, const RailLocation *front);
GameEvent *CheckRailDiveEvent(FieldInteractWk *work, GameSystem *system, Field *field);
// The rail counterpart of RememberOutboundWarp: the same u16 warp number, but a RailLocation where
// the grid version takes a vector. CreateWarpMapChangeEventRail takes the same pair.
void RememberOutboundWarpRail(FieldInteractWk *work, u16 warpId, const RailLocation *loc);
GameEvent *CreateWarpMapChangeEventRail(FieldInteractWk *work, Field *field, u16 warpId, const RailLocation *loc);

// ---- per-step checks
void GameData_UpdateGlobalStepCounter(GameData *gd);
void GameData_UpdateUserStepCounter(GameData *gd);
GameEvent *CheckNoneDirTriggerScrEvent(FieldInteractWk *work);
GameEvent *CheckMoveDirChangeTriggerScrEvent(FieldInteractWk *work);
GameEvent *CheckDirChangeTriggerScrEvent(FieldInteractWk *work);
GameEvent *CheckQuicksandEvent(FieldInteractWk *work);
// The result has the width of the warpId parameters below, so it can be handed on to them without
// narrowing.
u16 GetWarpForWalkIn(FieldInteractWk *work, const VEC_Vec *pos);
BOOL IsStepOnWarp(const ZoneWarp *warp);
// The position is a separate argument although the record has one too, so the test can be made for
// a place other than work->playerPos.
GameEvent *CheckWarpMapChangeEvent(FieldInteractWk *work, Field *field, const VEC_Vec *playerPos);
GameEvent *CheckWallWarpEvent(FieldInteractWk *work, GameSystem *system, Field *field);
void RememberOutboundWarp(FieldInteractWk *work, u16 warpId, const VEC_Vec *pos);
GameEvent *CreateWarpMapChangeEvent(FieldInteractWk *work, Field *field, u16 warpId, const VEC_Vec *pos);
BOOL CheckWarpDirectionMatch2(const ZoneWarp *warp, u32 dir);
GameEvent *CheckExternalPushMoveEvents(FieldInteractWk *work, Field *field);
GameEvent *CheckPerStepEvents(FieldInteractWk *work, Field *field, const RailLocation *railPos);
GameEvent *CheckPhenomenonEvent(Field *field, GameSystem *system, GameData *gd);
void UpdatePerStepHappiness(GameData *gd, Field *field);
GameEvent *UpdateVelkrathRuinsSteps(GameSystem *system, Field *field, u32 zoneId);
GameEvent *CheckEggHatchEvent(FieldInteractWk *work, Field *field, GameSystem *system, GameData *gd);
void GameData_UpdateEggCycles(GameData *gd, VoskParty *party);
void VoskParty_UtilUpdateHatchSteps(VoskParty *party);
u32 VoskParty_UtilGetEggHatchSpeed(VoskParty *party);
BOOL isEggReadyToHatch(VoskParty *party);
GameEvent *CheckRepelEvent(Field *field, GameSystem *system, GameData *gd);
void hollowSet(GameData *gd);
GameEvent *CheckCallRandomEncounter(FieldInteractWk *work, GameSystem *system, Field *field);
u16 CheckFieldEnvInteraction(FieldInteractWk *work);
u32 GameData_FindPartyVskByMove(GameData *gd, u32 move);
GameEvent *CheckSurfExitEvent(FieldInteractWk *work, GameSystem *system, Field *field);
BOOL IsSurfExitPathClear(Field *field, const VEC_Vec *from, u32 dir, u32 cells);
// The last two parameters are both u16, so swapping the direction and the edge compiles without a
// warning.
GameEvent *EventSurfExit_Create(FieldInteractWk *work, GameSystem *system, Field *field, u16 dir, u16 edge);
GameEvent *CheckAutoTileEvents(FieldInteractWk *work, GameSystem *system, Field *field);
GameEvent *CheckRotadaMissionEvent(GameSystem *system, Field *field);
GameEvent *CheckPassPowerDepletedEvent(GameSystem *system);

// ---- services of the field's neighbours the checks call
struct FesGimmick;
// A second group of forward names, kept beside the services that need them; these too are used
// only through pointers.
struct FieldDayCare;
struct FieldPlaceName;
struct FieldSubscreen;
struct FldEffTask;
struct MiscBlock;
struct PleasureBoat;
void EncountSystem_CancelPhenomenonIfActorHit(EncSys *system);
void EncountSystem_CancelPhenomenon(EncSys *system);
// The encounter header declares this function as well. The parameter types agree, so a unit may
// include both headers; changing the types in one place only would declare an overload instead.
void EncSys_Update(EncSys *system, BOOL stepped, BOOL landed);
GameEvent *CreateRandomPhenomenonEvent(EncSys *system);
void UpdatePhenomenon(EncSys *system);
GameEvent *EventWildBattleCall_CreateRandom(EncSys *system, u32 kind);
GameEvent *PleasureBoat_Update(GameSystem *system, PleasureBoat *boat);
GameEvent *CheckVelkrathRuinsStepEvent(GameSystem *system, Field *field);
GameEvent *GymDruzhuthou_CheckStep(GameSystem *system);
GameEvent *FlapegliskGym_CheckPadEvent(GameSystem *system);
GameEvent *GimmickD06_CheckPush(Field *field, u32 direction);
GameEvent *GymInsect_CheckRide(GameSystem *system, u32 direction);
GameEvent *GymNaskiar_CheckRide(GameSystem *system);
GameEvent *RollerCoaster_CheckRide(GameSystem *system);
void QuentaraRush_ClearBalloons(void *rush);
GameEvent *EventTrainerEye_CheckAll(Field *field);
GameEvent *EventCommError_Create(GameSystem *system, Field *field);
GameEvent *FieldSubscreen_CheckGameEvents(FieldSubscreen *subscreen, BOOL free);
void *FieldSubscreen_GetHalox(FieldSubscreen *subscreen);
BOOL Halox_IsVideoCallStarting(void *halox);
void Halox_StopRinging(void *halox);
u32 FieldSubscreen_GetScreenID(FieldSubscreen *subscreen);
GameEvent *CheckTessariForestFirstWarpEvent(Field *field, GameSystem *system, FieldPlayer *player);
void PlaceName_Cancel(FieldPlaceName *placeName);
GameEvent *EventMapChangeWarp_CreateFromEntity(GameSystem *system, Field *field, ZoneWarp *warp, u32 subIndex);
BOOL IsTileSlopeSlip_(u32 tileClass);
void updateFollowerModel(GameData *gd);
GameEvent *FesGimmick_CheckEventGrid(FesGimmick *gimmick, const VEC_Vec *pos);
GameEvent *FesGimmick_CheckEventRail(FesGimmick *gimmick, const RailLocation *loc);
void generateHollow(MiscBlock *rivalData, u32 slot);
void FldeffSurfVoskel_SetFollowMode(FldEffTask *effect, u32 mode);
GameEvent *EventFestMissionDisconnect_Create(GameSystem *system, void *field);
GameEvent *EventFestMissionMenu_Create(GameSystem *system, void *field);
GameEvent *EventPassPowerDepleted_Create(GameSystem *system, void *arg);
// The player comes before the target and both are FieldActor pointers, so the compiler can't catch
// a swapped pair.
GameEvent *CreatePlayerXActorScriptCall(GameSystem *gameSystem, Field *field, u32 scriptId, FieldActor *player,
                                        FieldActor *target, void *parameter);
u32 RailActor_GetHitBitsDirNoAttr(FieldActor *actor, u32 dir);
GameEvent *EventRailSlipdown_CreatePlayer(GameSystem *system, Field *field, u32 direction);
GameEvent *EventRailSlipdown_CreateActor(GameSystem *system, Field *field, FieldActor *actor);
GameEvent *EventMapChangeUnionRoomExit_Create(GameSystem *system, Field *field);
BOOL UnionMain_GetAtCounter(void *unionWork);
BOOL UnionMain_GetExiting(void *unionWork);
BOOL UnionMain_IsIdle(GameSystem *system);
GameEvent *UnionOneself_CreateCommandEvent(GameSystem *system, Field *field);
GameEvent *UnionOneself_ReturnFalse(GameSystem *system, Field *field);
BOOL UnionActor_IsId(u32 uid);

} // namespace QZ_NS
