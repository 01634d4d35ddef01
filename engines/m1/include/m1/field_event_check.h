// The field's event providers: once per frame while no event runs, the
// player's state and keys are gathered into one check record and a fixed
// chain of checks runs; the first event one of them makes starts. Also the
// per-step counters the chain advances and the hop off the water.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m1/event_data.h"
#include "m1/field_rail.h"
#include "m1/field_subscreen.h"
#include "m1/game_system.h"
#include "m1/intrude_access.h"

namespace QZ_NS {

struct Field;
struct FieldPlayer;
struct FldActor;
struct GameData;
struct PartyVsk;
struct VoskParty;
struct FieldSubscreen;
struct FieldG3DMapper;
struct SaveControl;
struct GameCommSys;

// Bits of FieldInteractWk::flags, to be combined and tested with masks. Bit 8 has no name here,
// and the highest, 1 << 10, still fits the 16-bit field.
enum : u16 {
  FIELD_CHECK_TALK = 1 << 0,
  FIELD_CHECK_MENU = 1 << 1,
  FIELD_CHECK_STEP = 1 << 2,
  FIELD_CHECK_MOVE_END = 1 << 3,
  FIELD_CHECK_TURNING = 1 << 4,
  FIELD_CHECK_PUSH = 1 << 5,
  FIELD_CHECK_SHORTCUT = 1 << 6,
  FIELD_CHECK_NO_BUTTON = 1 << 7,
  FIELD_CHECK_VERTICAL_ONLY = 1 << 9,
  FIELD_CHECK_FREE = 1 << 10,
};

// FIELD_SCRIPT_NONE is 0xFFFF so that it fits the 16-bit reserveScript; "no script" must be tested
// against it and not against 0. PARTY_SLOT_NONE is one past the last of the slots 0 to 5, so a
// slot result has to be compared with it before it is used as an index.
enum : u32 {
  FIELD_SCRIPT_NONE = 0xFFFF,
  FIELD_ENV_TILE_ROWS = 13,
  PARTY_SLOT_NONE = 6,
  HAPPINESS_STEPS = 128,
  // An egg cycle is counted in fine parts: at 256 parts a step, 0x10000 parts make 65536 / 256 =
  // 256 steps. A different hatch speed can then change the parts added per step without touching
  // the length of the cycle.
  EGG_CYCLE_SUBSTEPS = 0x10000,
  EGG_SUBSTEPS_PER_STEP = 256,
  SCRIPT_PLEASURE_BOAT = 1,
  SCRIPT_EGG_HATCH = 2250,
  SCRIPT_SURF = 10002,
  SCRIPT_WATERFALL = 10006,
  SCRIPT_RUINS_DIVE = 10011,
  SCRIPT_WATERFALL_DOWN = 10015,
  SCRIPT_REPEL_ENDED = 10130,
  MOVE_SURF = 57,
  MOVE_WATERFALL = 127,
};

// One provider call's check record; cleared and filled on every call.
struct FieldInteractWk {
  u16 heapId;
  GSYS *gsys;
  GameData *gameData;
  EventData *eventData;
  u16 zoneId;
  Field *field;
  FieldPlayer *player;
  // The phase of a movement, while moveStatus tells its kind. Per-step work hangs on the value 3,
  // which lasts for one frame, so a step is counted once and not on every frame of the walk.
  s32 moveObserveStatus;  // 0 idle, 1 started, 2 moving, 3 ended this frame
  s32 moveStatus;         // 0 standing, 1 walking, 2 turning
  // Where the player looks, which can differ from keyDir, the direction being asked for. The
  // difference is what tells a turn or a push from plain standing.
  u16 faceDir;
  u16 reserveScript;
  // Keys that went down this frame, as opposed to heldKeys, which stay set while a key is down. A
  // check that should fire once per press must read this one.
  u32 pressedKeys;
  u32 heldKeys;
  u16 keyDir;  // from the held keys, 9 none
  // Refers to a position held elsewhere and is not a snapshot, so a check that wants to alter it
  // should work on its own copy.
  VEC_Vec *playerPos;
  u32 tileUnder;
  u16 flags;
};

// One row of the interactive environment tiles: the predicate is the
// program's, the facing and the script the ROM's.
typedef BOOL (*FieldEnvTilePredicate)(u32 tileClass);
// The two halves of a row come from different places and meet by row number, so both must keep the
// same order of the 13 rows. Moving a predicate alone would pair it with another row's facing and
// script.
struct FieldEnvTileRow {
  FieldEnvTilePredicate predicate;
  u32 dir;
  u32 script;
};

// The hop runs over several frames, while the check record is refilled on every provider call. The
// event therefore keeps its own direction and pointers here.
struct EventSurfExitWork {
  u16 dir;
  u16 edgeHop;
  GSYS *gsys;
  Field *field;
};

// Providers.
GameEvent *FieldEventProvider_Grid(GSYS *gsys, void *field);
// The inner half of the grid provider. Besides the event it reports through the two flags, so its
// caller can act on an opened menu or a cancelled phenomenon even when no event comes back.
GameEvent *FieldEventProvider_Grid_CheckForEvent(GSYS *gsys, Field *field, BOOL *cancelPhenomenon, BOOL *menuOpened);
// Has to run before any check of the call, as the checks read the record and not the keys or the
// player afresh.
void FieldEventProvider_InitCheckData(FieldInteractWk *w, GSYS *gsys, Field *field);
// The providers take the field as a void pointer so that they share one callback form. Each must
// be given a Field all the same.
GameEvent *FieldEventProvider_Hybrid(GSYS *gsys, void *field);
GameEvent *FieldEventProvider_NoGrid(GSYS *gsys, void *field);
GameEvent *FieldEventProvider_NoGrid_CheckForEvent(GSYS *gsys, Field *field);
GameEvent *FieldEventProvider_UnionRoom(GSYS *gsys, void *field);

// Step and trigger checks.
GameEvent *CheckReserveEventScriptCall(FieldInteractWk *w);
// Returns nothing and so cannot end the chain. The checks around it return an event or null, and
// null lets the next one run, so a counter placed behind a check is skipped on frames where that
// check starts an event.
void GameData_UpdateGlobalStepCounter(GameData *gd);
GameEvent *CheckNoneDirTriggerScrEvent(FieldInteractWk *w);
// The direction is an argument and not read from the record, so one function can serve the facing
// as well as the direction of movement.
GameEvent *CheckTriggerScrEvent(FieldInteractWk *w, u32 dir);
GameEvent *CheckQuicksandEvent(FieldInteractWk *w);
GameEvent *CheckMoveDirChangeTriggerScrEvent(FieldInteractWk *w);
GameEvent *CheckDirChangeTriggerScrEvent(FieldInteractWk *w);
GameEvent *CheckPerStepEvents(FieldInteractWk *w, Field *field);
GameEvent *CheckExternalPushMoveEvents(FieldInteractWk *w, Field *field);
GameEvent *CheckCallRandomEncounter(FieldInteractWk *w, GSYS *gsys, Field *field);
GameEvent *CheckTessariHubEdgeEvent(FieldInteractWk *w, GSYS *gsys, Field *field);

// Per-step functions.
GameEvent *CheckPhenomenonEvent(Field *field, GSYS *gsys, GameData *gd);
// Works in blocks of HAPPINESS_STEPS, which is 128, so most steps move the counter and leave the
// party as it was.
void UpdatePerStepHappiness(GameData *gd, Field *field);
GameEvent *UpdateSunkvaultRuinsSteps(GSYS *gsys, Field *field, u32 zone);
// The hatching event belongs to SCRIPT_EGG_HATCH. The egg helpers further down supply the step
// count and the test for readiness.
GameEvent *CheckEggHatchEvent(FieldInteractWk *w, Field *field, GSYS *gsys, GameData *gd);
GameEvent *CheckRepelEvent(Field *field, GSYS *gsys, GameData *gd);

// Warp checks.
GameEvent *CheckWarpMapChangeEvent(FieldInteractWk *w, Field *field, const VEC_Vec *pos);
GameEvent *CheckWallWarpEvent(FieldInteractWk *w, GSYS *gsys, Field *field);
// Gives an index into the zone's warps. It can stand for "no warp", so it goes through
// FieldEventCheck_IsValidWarp before a warp row is read.
u32 GetWarpForWalkIn(FieldInteractWk *w, const VEC_Vec *pos);
BOOL IsStepOnWarp(const ZoneWarp *warp);
// Takes the same index and position as CreateWarpMapChangeEvent. It has to do its work while the
// old zone is still current, since both values mean something in that zone alone.
void RememberOutboundWarp(FieldInteractWk *w, u32 warpIndex, const VEC_Vec *pos);
GameEvent *CreateWarpMapChangeEvent(FieldInteractWk *w, Field *field, u32 warpIndex, const VEC_Vec *pos);
BOOL CheckWarpDirectionMatch2(const ZoneWarp *warp, u32 dir);

// Talk checks.
FldActor *FindActorForInteraction(FieldInteractWk *w, Field *field);
// Looks for a row of the environment table whose predicate accepts the tile and whose facing fits,
// and answers with that row's script id.
u32 CheckFieldEnvInteraction(FieldInteractWk *w);
// Leaves the record untouched and writes the tile position ahead of the player to out.
void FieldInteractWk_CalcPlayerFrontPos(const FieldInteractWk *w, VEC_Vec *out);

// Land checks.
GameEvent *CheckSurfExitEvent(FieldInteractWk *w, GSYS *gsys, Field *field);
BOOL IsSurfExitPathClear(FieldInteractWk *w, Field *field);
// dir and edgeHop become the 16-bit fields of EventSurfExitWork. The path should have been tested
// with IsSurfExitPathClear beforehand, as this call is about the hop itself.
GameEvent *EventSurfExit_Create(FieldInteractWk *w, GSYS *gsys, Field *field, u32 dir, u32 edgeHop);
// Called again for each frame of the event, so progress has to live in *state or in the work;
// locals are lost between calls.
int EventSurfExit_Callback(GameEvent *event, int *state, void *work);
GameEvent *CheckAutoTileEvents(FieldInteractWk *w, GSYS *gsys, Field *field);
GameEvent *CheckPassPowerDepletedEvent(GSYS *gsys);

// The party.
u32 GameData_FindPartyVskByMove(GameData *gd, u32 move);
// Returns a number of members and not a slot, unlike GameData_FindPartyVskByMove above, whose
// result can be PARTY_SLOT_NONE.
u32 FieldEventProvider_CountAlivePartyMembers(GSYS *gsys);
u32 PortCheat_VoskParty_GetParam(PartyVsk *vsk, u32 param, void *buffer);
void GameData_UpdateEggCycles(GameData *gd, VoskParty *party);
void VoskParty_UtilUpdateHatchSteps(VoskParty *party);
// The number of parts a step is worth. At 256 a cycle lasts 256 steps; a larger value shortens it
// in proportion.
u32 VoskParty_UtilGetEggHatchSpeed(VoskParty *party);
BOOL isEggReadyToHatch(VoskParty *party);

void StopVocarindRinging(GSYS *gsys, Field *field);

// Rail and union-room checks.
GameEvent *CheckRailWarpMapChangeEvent(FieldInteractWk *w, GSYS *gsys, Field *field);
// The location in front is passed in, already worked out by the caller, where the grid version
// finds it from the record.
GameEvent *CheckRailWallWarpEvent(FieldInteractWk *w, GSYS *gsys, Field *field, const RailLocation *front);
GameEvent *CheckRailDiveEvent(FieldInteractWk *w, GSYS *gsys, Field *field);
FldActor *FindActorForInteractionRail(FieldInteractWk *w, Field *field);
BOOL CanMoveOnRail(FieldPlayer *player, const FieldInteractWk *w);
// The rail twin of RememberOutboundWarp: a RailLocation takes the place of the vector, because a
// place on a rail is not given by grid coordinates.
void RememberOutboundWarpRail(FieldInteractWk *w, u32 warpIndex, const RailLocation *loc);
GameEvent *CreateWarpMapChangeEventRail(FieldInteractWk *w, Field *field, u32 warpIndex, const RailLocation *loc);

// The two providers' shared steps.
GameEvent *FieldEventCheck_ScriptCall(FieldInteractWk *w, u32 script);
GameEvent *FieldEventCheck_TalkTo(FieldInteractWk *w, FldActor *actor);
void FieldEventCheck_AfterEvent(FieldInteractWk *w);
// Takes a const record, so it can be asked at any point of the chain without changing what later
// checks see.
BOOL FieldEventCheck_IsStill(const FieldInteractWk *w);
// The row in *out is for use after a TRUE answer; on FALSE there is no warp to read.
BOOL FieldEventCheck_IsValidWarp(FieldInteractWk *w, u32 index, const ZoneWarp **out);
// The shortcut, the link's error and the menu; *stop ends the frame's checks.
GameEvent *FieldEventCheck_Menus(FieldInteractWk *w, BOOL *menuOpened, BOOL *stop);

// Later units' services.
GameEvent *EventScriptCall_Create(GSYS *gsys, u32 script, FldActor *actor, HeapID heap);
// Unlike EventScriptCall_Create this names both actors, the player and the one addressed, so the
// script can work with the pair.
GameEvent *CreatePlayerXActorScriptCall(GSYS *gsys, Field *field, u32 script, FldActor *player, FldActor *actor,
                                        HeapID heap);
BOOL FieldScript_CheckSCRID(u32 script);
GameEvent *FieldScript_CheckSceneChangeEvent(GSYS *gsys, HeapID heap);
GameEvent *PleasureBoat_Update(GSYS *gsys, void *boat);
GameEvent *EventTrainerEye_CheckAll(Field *field);
GameEvent *EventSlopeSlip_Create(GameEvent *parent, GSYS *gsys, Field *field);
GameEvent *EventWaterCurrentMove_Create(GameEvent *parent, GSYS *gsys, Field *field);
BOOL IsTileSlopeSlip(u32 tileClass);
BOOL IsTileWaterCurrent(u32 tileClass);
GameEvent *CreateRandomPhenomenonEvent(void *encountSystem);
void UpdatePhenomenon(void *encountSystem);
BOOL EncountSystem_CancelPhenomenonIfActorHit(void *encountSystem);
GameEvent *CheckSunkvaultRuinsStepEvent(GSYS *gsys, Field *field);
// The kind is one of the ENC_KIND values of the encounter header, such as ENC_KIND_STEP for a
// battle met by walking.
GameEvent *EventWildBattleCall_CreateRandom(void *encountSystem, u32 kind);
GameEvent *EventWildBattleCall_CreateForest(void *encountSystem, void *townPopulation);
void *FieldG3DMapper_GetTownPopulation(FieldG3DMapper *mapper);
// The visitor town's residents as the 3D mapper loaded them: the list they
// came from (0 the town's first, 1 its second), the active ones of ten, the
// active resident of a type id (0-29) and its encounter block, a column a
// species, level and weight.
enum : u32 {
  // There are 30 type ids but ten slots, so at most a third of the types can be active together.
  FIELD_TOWN_RESIDENT_TYPES = 30,
  FIELD_TOWN_RESIDENT_SLOTS = 10,
  FIELD_TOWN_ENCOUNT_COLUMNS = 3,
  FIELD_TOWN_FIRST_LIST = 0,
  FIELD_TOWN_SECOND_LIST = 1,
};
// Stored by field and not by column: entry 1, for instance, is species[1], level[1] and weight[1]
// together. All three arrays share FIELD_TOWN_ENCOUNT_COLUMNS, and the block comes to 6 + 3 + 3 =
// 12 bytes.
struct FieldTownEncountBlock {
  u16 species[FIELD_TOWN_ENCOUNT_COLUMNS];
  u8 level[FIELD_TOWN_ENCOUNT_COLUMNS];
  u8 weight[FIELD_TOWN_ENCOUNT_COLUMNS];
};
u32 FieldTown_GetMode(const void *townPopulation);
u32 FieldTown_GetResidentCount(const void *townPopulation);
// Asks by type id, 0 to 29, and not by slot. To visit all active residents, go through the 30 ids;
// stopping at FieldTown_GetResidentCount would miss those with higher ids.
const void *FieldTown_GetResidentAt(const void *townPopulation, u32 typeId);
const FieldTownEncountBlock *FieldTown_GetResidentEncountBlock(const void *resident);
GameEvent *IntrudeField_CheckHubEdgeEvent(GSYS *gsys, Field *field, FieldPlayer *player, const VEC_Vec *pos, u32 facing,
                                          u32 moveDir);
BOOL IntrudeField_CheckLinkLost(GSYS *gsys, u32 zone);
GameEvent *EventIntrudeLinkLost_Create(GSYS *gsys, u32 kind);
BOOL IntrudeField_IsAtHome(void *linkWork);
GameEvent *EventIntrudeReturnHome_Create(GSYS *gsys, Field *field);
BOOL Intrude_TakeForestWarpRequest(void *linkWork, u32 zone);
GameEvent *EventTotuskyForestWarp_CreateToAnother(GSYS *gsys, u32 kind, BOOL slowFrames);
// *value counts after a TRUE answer and is then handed on to EventIntrudeActorEvent_Create. The
// talk check below pairs its index with EventIntrudeTalk_Create in the same way.
BOOL Intrude_GetPendingActorEvent(void *linkWork, u32 *value);
GameEvent *EventIntrudeActorEvent_Create(GSYS *gsys, Field *field, void *linkWork, FldActor *player, u32 value,
                                         HeapID heap);
GameEvent *IntrudeField_CheckMissionTargetEvent(GSYS *gsys, void *linkWork, FieldPlayer *player);
BOOL IntrudeField_FindTalkPartner(void *linkWork, FieldPlayer *player, u32 *index);
GameEvent *EventIntrudeTalk_Create(GSYS *gsys, Field *field, void *linkWork, FldActor *player, u32 index,
                                   HeapID heap);
void *getRudaRoziBlockAddress(SaveControl *save);
// The index found here is what EventLinkSpot_Create expects as its last argument.
u32 LinkSpot_FindAtGPos(void *linkBlock, u32 zone, s32 x, s32 y, s32 z);
GameEvent *EventLinkSpot_Create(GSYS *gsys, HeapID heap, u32 index);
BOOL GetSunkvaultRuinsDiveZoneID(Field *field, u16 *zone);
BOOL IsExistAnyYShortcut(GSYS *gsys);
BOOL HaloxSw_IsStartingVrd(void *panel);
void HaloxSw_StopRinging(void *panel);
GameEvent *CallYButtonShortcutMenu(GSYS *gsys, Field *field, HeapID heap);
GameEvent *EventCommError_Create(GSYS *gsys, Field *field);
GameEvent *EventFieldMenu_Create(GSYS *gsys, Field *field, HeapID heap);
GameEvent *EventFieldMenu_CreateUnionRoom(GSYS *gsys, Field *field, HeapID heap);
GameEvent *EventPassPowerDepleted_Create(GSYS *gsys);
GameEvent *CheckTessariForestFirstWarpEvent(Field *field, GSYS *gsys, FieldPlayer *player);
void *Field_GetQuentaraRush(Field *field);
void QuentaraRush_ClearBalloons(void *crowd);
GameEvent *EventMapChangeWarp_CreateLobbyWarp(GSYS *gsys, Field *field, const ZoneWarp *warp, u16 bits);
void FieldPlayer_SetGridHopLanded(FieldPlayer *player, BOOL landed);
GameEvent *EventRailSlipdown_CreatePlayer(GSYS *gsys, Field *field, u32 dir);
u32 UnionMain_GetAtCounter(void *unionWork);
BOOL UnionMain_GetExiting(void *unionWork);
void GameCommSys_ExitReq(GameCommSys *comm);
GameEvent *UnionOneself_CreateCommandEvent(GSYS *gsys, Field *field);
// Returns an event pointer despite its name, so a caller has to treat the result as the other
// checks' results, with null for no event.
GameEvent *UnionOneself_ReturnFalse(GSYS *gsys, Field *field);
BOOL UnionActor_IsId(u32 actorId);

}  // namespace QZ_NS
