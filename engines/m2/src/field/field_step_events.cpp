// The checks the field providers run after a step, a push or a talk:
// counters, triggers, warps, slopes and currents, the party's per-step
// bookkeeping, grottoes, leaving the water and the tiles that act.
#include <cstring>
#include "host/asset.h"
#include "base/machine_mem.h"
#include "m2/field_slip_current.h"
#include "m2/field_event_check.h"
#include "m2/bag_save.h"
#include "m2/encount.h"
#include "m2/encount_save.h"
#include "m2/event_data.h"
#include "m2/field_acmd.h"
#include "m2/field_action.h"
#include "m2/field_actor.h"
#include "m2/field_chunk_accessor.h"
#include "m2/field_daycare.h"
#include "m2/field_g3d_mapper.h"
#include "m2/key.h"
#include "m2/field_move.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/friendship.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/gimmick_state.h"
#include "m2/hollow_rival.h"
#include "m2/link_festival.h"
#include "m2/main.h"
#include "m2/map_tile.h"
#include "m2/misc_save.h"
#include "m2/pass_power.h"
#include "m2/player_save.h"
#include "m2/record.h"
#include "m2/save_control.h"
#include "m2/script_event.h"
#include "m2/services.h"
#include "m2/vsk.h"
#include "m2/zone_data.h"

namespace QZ_NS {

// Decides what a step, a push or a talk sets off at the player's place, and does the bookkeeping
// that each step brings. The checks read position, facing, keys and request bits from
// FieldInteractWk and hand back a new event or a script number, or nullptr or FIELD_SCRIPT_NONE
// when nothing applies. Callers stop at the first hit, so the order of checks is also their
// priority, and a hit skips whatever counting comes after it. Map tiles are read through TileAt
// and party moves through GameData_FindPartyVskByMove. Leaving the water has its own event, a
// small state machine that plays the jump.
QZ_MACHDATA SpecialTileScript SPECIAL_TILE_SCRIPTS[SPECIAL_TILE_SCRIPT_ROWS];
QZ_ASSET(QZ_GAME_CODE, "field_step_events_SPECIAL_TILE_SCRIPTS", SPECIAL_TILE_SCRIPTS, "u16*2")

namespace {

enum : u32 {
  // One grid cell in 16.16 fixed point, so a shift right by 16 turns a position into a cell
  // number: 0x38000 gives cell 3.
  CELL = 0x10000,
  // Lies outside the real directions 0 to 3. It stands for any direction in trigger and table
  // lookups, and for no direction in the key checks.
  DIR_ANY = 9,
  PARAM_EGG_STEPS = 9,
  PARAM_ABILITY = 10,
  // First of four consecutive move parameters, 54 to 57, read as PARAM_MOVE1 plus the slot.
  PARAM_MOVE1 = 54,
  PARAM_IS_EGG = 76,
  ABILITY_HATCH_A = 49,
  ABILITY_HATCH_B = 40,
  EGG_STEPS_BASE = 256,
  HOLLOW_PERIOD = 256,
  HOLLOW_CHANCE = 5,
  PASS_POWER_NONE = 48,
  OVL_FEST_MISSION = 157,
  OVL_PASS_POWER = 156,
  EX_WALK = 0,
  EX_SURF = 2,
  GIMMICK_FLAPEGLISK = 7,
  GIMMICK_D06 = 13,
  GIMMICK_INSECT = 6,
  GIMMICK_NASKIAR = 38,
  GIMMICK_COASTER = 48,
};

// The row number in SPECIAL_TILE_SCRIPTS selects the tile test, so the order of the table data and
// of these cases must change together. A row past 12 matches nothing.
BOOL RowAccepts(u32 row, u32 c) {
  switch (row) {
  case 0: return MapTile_IsPC(c);
  case 1: return MapTile_IsUnused0xD7(c);
  case 2: return MapTile_IsTV(c);
  case 3: return MapTile_IsBookcaseA(c);
  case 4: return MapTile_IsBookcaseB(c);
  case 5: return MapTile_IsBookcaseC(c);
  case 6: return MapTile_IsBookcaseD(c);
  case 7: return MapTile_IsTrashCanA(c);
  case 8: return MapTile_IsTrashCanB(c);
  case 9: return MapTile_IsAssortmentA(c);
  case 10: return MapTile_IsAssortmentB(c);
  case 11: return MapTile_IsAssortmentC(c);
  case 12: return MapTile_IsVendingMachine(c);
  default: return FALSE;
  }
}

void *PlayerSaveOf(GameData *gd) { return SaveControl_GetPlayerSave(GameData_GetSaveControl(gd)); }

// Without terrain at the position the result is TILE_NONE and height is left unwritten, so a
// caller that passes height must check the tile first.
u32 TileAt(Field *field, const VEC_Vec *pos, FX_fx32 *height = nullptr) {
  MapTerrainBuf t;
  if (!FieldG3DMapper_GetTerrain(Field_GetG3DMapper(field), pos, &t)) return TILE_NONE;
  if (height) *height = t.height;
  return t.attr;
}

u32 FieldGimmickID(GameData *gd) { return (u32)GimmickState_GetID(GameData_GetGimmickState(gd)); }

// Directions are 0 for -z, 1 for +z, 2 for -x and 3 for +x. Other values, DIR_ANY among them,
// leave the position as it is.
void StepPos(VEC_Vec *p, u32 dir) {
  switch (dir) {
  case 0: p->z -= CELL; break;
  case 1: p->z += CELL; break;
  case 2: p->x -= CELL; break;
  case 3: p->x += CELL; break;
  default: break;
  }
}

ZoneWarp *ValidWarp(FieldInteractWk *w, u16 id) {
  if (id == WARP_NONE) return nullptr;
  ZoneWarp *warp = GetZoneWarpByID(w->eventData, id);
  return warp && !IsWarpZoneOrWarpID0xFFFF(warp) ? warp : nullptr;
}

GameEvent *ScriptCall(GameSystem *sys, u32 script) { return EventScriptCall_Create(sys, script, nullptr); }

BOOL IsEgg(PartyVsk *v) { return PortCheat_VoskParty_GetParam(v, PARAM_IS_EGG, nullptr) != 0; }

// The search returns a party slot from 0 to 5, or 6 when nobody knows the move.
BOOL PartyKnowsMove(GameData *gd, u32 move) { return GameData_FindPartyVskByMove(gd, move) < 6; }

} // namespace

// ---------------------------------------------------------------- counters

void GameData_UpdateGlobalStepCounter(GameData *gd) {
  RecordAddOne((RecordBlock *)GameData_GetRecords(gd), 0);
  u32 steps = getCurrentStepTotal(gd) + 1;
  // The step after STEP_TOTAL_MAX starts again at 0. hollowSet tests this total for multiples of
  // its period, and 0 counts as one.
  setCurrentStepTotal(gd, steps > STEP_TOTAL_MAX ? 0 : steps);
}

void GameData_UpdateUserStepCounter(GameData *gd) {
  void *ps = PlayerSaveOf(gd);
  if (PlayerSave_HasStepCounter(ps)) PlayerSave_IncrementStepCounter(ps);
}

// ---------------------------------------------------------------- triggers

GameEvent *CheckNoneDirTriggerScrEvent(FieldInteractWk *w) {
  // A quicksand check that lets the player pass does not end the search: the ordinary trigger
  // lookup still follows.
  if (GameEvent *ev = CheckQuicksandEvent(w)) return ev;
  return CheckTriggerScrEvent(w, DIR_ANY);
}

GameEvent *CheckMoveDirChangeTriggerScrEvent(FieldInteractWk *w) {
  if (GameEvent *ev = CheckTriggerScrEvent(w, w->faceDir)) return ev;
  // The second lookup runs just when the pressed direction differs from the facing, so the same
  // trigger is not looked up twice.
  if (w->keyMoveDir != DIR_ANY && w->keyMoveDir != w->faceDir) return CheckTriggerScrEvent(w, w->keyMoveDir);
  return nullptr;
}

GameEvent *CheckDirChangeTriggerScrEvent(FieldInteractWk *w) {
  u32 dir = DIR_ANY;
  // Up wins over down, then left, then right, so up and left held together give direction 0.
  if (w->heldKeys & KEY_UP) dir = 0;
  else if (w->heldKeys & KEY_DOWN) dir = 1;
  else if (w->heldKeys & KEY_LEFT) dir = 2;
  else if (w->heldKeys & KEY_RIGHT) dir = 3;
  if (dir == DIR_ANY || dir == w->faceDir || w->moveObserveStatus == 1 || w->moveObserveStatus == 2) return nullptr;
  return CheckTriggerScrEvent(w, dir);
}

GameEvent *CheckQuicksandEvent(FieldInteractWk *w) {
  if (!w->playerPos || !MapTile_IsQuicksand(GetTileClass(w->tileUnder))) return nullptr;
  ZoneTrigger *t = FindQuicksandTrigger(w->eventData, GameData_GetEventWork(w->gameData), w->playerPos, DIR_ANY);
  if (!t) return nullptr;
  s32 gx = w->playerPos->x >> 16, gz = w->playerPos->z >> 16;
  // Integer division picks one centre cell: a trigger at x 10 has its centre at 12 for a width of
  // 4 and of 5 alike.
  BOOL centre = gx == t->x + t->width / 2 && gz == t->z + t->depth / 2;
  if (!centre) {
    // Off the centre, a player in the walk state whose movement command is outside these two
    // ranges gets across. Dashing, or any other state, starts the script just as the centre does.
    u32 cmd = PortAcmd_GetGameAcmd(FieldPlayer_GetActor(w->player));
    BOOL dashing = (cmd >= 88 && cmd <= 91) || (cmd >= 163 && cmd <= 166);
    if (FieldPlayer_GetExState(w->player) == EX_WALK && !dashing) return nullptr;
  }
  return ScriptCall(w->gameSystem, t->script);
}

// ---------------------------------------------------------------- warps

BOOL IsStepOnWarp(const ZoneWarp *warp) {
  u32 t = GetWarpTransitionType(warp);
  return t == 0 || t == 5 || t == 6;
}

BOOL CheckWarpDirectionMatch2(const ZoneWarp *warp, u32 dir) { return CheckWarpDirectionMatch(warp, dir); }

// Gives the id only if the warp can be entered now: a step-on warp from any side, another kind
// when its direction matches the facing. Both the player's own cell and the one ahead are tested
// with it.
u16 GetWarpForWalkIn(FieldInteractWk *w, const VEC_Vec *pos) {
  u16 id = GetWarpAtPosition(w->eventData, pos);
  if (id == WARP_NONE) return WARP_NONE;
  ZoneWarp *warp = GetZoneWarpByID(w->eventData, id);
  if (!warp) return WARP_NONE;
  return IsStepOnWarp(warp) || CheckWarpDirectionMatch(warp, w->faceDir) ? id : (u16)WARP_NONE;
}

void RememberOutboundWarp(FieldInteractWk *w, u16 warpId, const VEC_Vec *pos) {
  ZoneSpawnInfo info;
  SetupZoneWarpArrivalGrid(&info, w->zoneId, warpId, 0, 0, pos->x, pos->y, pos->z);
  SetGameDataOutboundWarpRememberInfo(w->gameData, &info);
}

GameEvent *CreateWarpMapChangeEvent(FieldInteractWk *w, Field *field, u16 warpId, const VEC_Vec *pos) {
  ZoneWarp *warp = GetZoneWarpByID(w->eventData, warpId);
  if (!warp) return nullptr;
  return EventMapChangeWarp_CreateFromEntity(w->gameSystem, field, warp,
                                             pos ? ZoneWarp_CalcPosWeightBitsGrid(warp, pos) : 0);
}

GameEvent *CheckWarpMapChangeEvent(FieldInteractWk *w, Field *field, const VEC_Vec *playerPos) {
  if (!playerPos) return nullptr;
  u16 id = GetWarpForWalkIn(w, playerPos);
  ZoneWarp *warp = ValidWarp(w, id);
  // GetWarpForWalkIn also accepts directional warps. They are turned away here, since standing on
  // them is not enough, and are left to CheckWallWarpEvent, which wants a blocked tile ahead.
  if (!warp || !IsStepOnWarp(warp)) return nullptr;
  RememberOutboundWarp(w, id, playerPos);
  return CreateWarpMapChangeEvent(w, field, id, playerPos);
}

GameEvent *CheckWallWarpEvent(FieldInteractWk *w, GameSystem *, Field *field) {
  if (!w->playerPos) return nullptr;
  VEC_Vec front;
  FieldInteractWk_CalcPlayerFrontPos(w, &front);
  u32 ahead = TileAt(field, &front);
  if (!(GetTileFlags(ahead) & TILE_FLAG_BLOCKS)) return nullptr;
  // The player's own cell is tried first, and there transition type 1 alone counts. In the cell
  // ahead any valid warp that can be entered will do.
  u16 id = GetWarpForWalkIn(w, w->playerPos);
  ZoneWarp *warp = ValidWarp(w, id);
  if (warp && GetWarpTransitionType(warp) == 1) {
    RememberOutboundWarp(w, id, w->playerPos);
    return CreateWarpMapChangeEvent(w, field, id, w->playerPos);
  }
  id = GetWarpForWalkIn(w, &front);
  if (ValidWarp(w, id)) {
    // The way back is stored with the player's own position, as the cell ahead is a blocking tile.
    // The map change itself gets the cell where the warp lies.
    RememberOutboundWarp(w, id, w->playerPos);
    return CreateWarpMapChangeEvent(w, field, id, &front);
  }
  return nullptr;
}

// ---------------------------------------------------------------- push moves

GameEvent *CheckExternalPushMoveEvents(FieldInteractWk *w, Field *field) {
  u32 c = GetTileClass(w->tileUnder);
  // The slope test comes first and so wins for a class that is in both tables.
  if (IsTileSlopeSlip(c)) return EventSlopeSlip_Create(nullptr, w->gameSystem, field);
  if (IsTileWaterCurrent(c)) return EventWaterCurrentMove_Create(nullptr, w->gameSystem, field);
  return nullptr;
}

// ---------------------------------------------------------------- per step

GameEvent *CheckPhenomenonEvent(Field *field, GameSystem *, GameData *) {
  EncSys *enc = Field_GetEncountSystem(field);
  // A step that creates a phenomenon event returns before UpdatePhenomenon, so creation and update
  // do not happen on the same step.
  if (GameEvent *ev = CreateRandomPhenomenonEvent(enc)) return ev;
  UpdatePhenomenon(enc);
  return nullptr;
}

void UpdatePerStepHappiness(GameData *gd, Field *field) {
  void *ps = PlayerSaveOf(gd);
  u16 steps = (u16)(PlayerSave_GetHappinesStepCounter(ps) + 1);
  if (steps >= HAPPINESS_STEPS) {
    steps = 0;
    VoskParty *party = GameData_GetParty(gd);
    u32 zone = PlayerState_GetZoneID(GSYS_GetPlayerState(Field_GetGameSystem(field)));
    for (u32 i = 0; i < VoskParty_GetVskCount(party); i++)
      happinessAdd(VoskParty_GetVsk(party, i), zone, Field_GetHeapID(field));
  }
  // The count is stored on every step, either one higher or back at 0 after the whole party, eggs
  // included, went through happinessAdd.
  PlayerSave_SetHappinessStepCounter(ps, steps);
}

GameEvent *UpdateVelkrathRuinsSteps(GameSystem *system, Field *field, u32 zoneId) {
  if (!IsZoneZaredivRuinsInside(zoneId)) return nullptr;
  // The check runs before the counter is raised, so this step is not yet in the count. The counter
  // goes up even when an event is returned.
  GameEvent *ev = CheckVelkrathRuinsStepEvent(system, field);
  void *ps = PlayerSaveOf(GSYS_GetGameData(system));
  PlayerSave_SetZaredivRuinsStepCounter(ps, (u16)(PlayerSave_GetZaredivRuinsStepCounter(ps) + 1));
  return ev;
}

// One party member with either ability is enough, and a second adds nothing: the result is 1 or 2.
// Eggs are passed over, so an egg's own ability does not speed up hatching.
u32 VoskParty_UtilGetEggHatchSpeed(VoskParty *party) {
  for (u32 i = 0; i < VoskParty_GetVskCount(party); i++) {
    PartyVsk *v = VoskParty_GetVsk(party, i);
    if (IsEgg(v)) continue;
    u32 ability = PortCheat_VoskParty_GetParam(v, PARAM_ABILITY, nullptr);
    if (ability == ABILITY_HATCH_A || ability == ABILITY_HATCH_B) return 2;
  }
  return 1;
}

void VoskParty_UtilUpdateHatchSteps(VoskParty *party) {
  u32 speed = VoskParty_UtilGetEggHatchSpeed(party);
  for (u32 i = 0; i < VoskParty_GetVskCount(party); i++) {
    PartyVsk *v = VoskParty_GetVsk(party, i);
    if (!IsEgg(v)) continue;
    u32 left = PortCheat_VoskParty_GetParam(v, PARAM_EGG_STEPS, nullptr);
    // The values are unsigned, so the subtraction must stop at 0: with 1 left and a speed of 2 it
    // would wrap to a huge count and the egg would not hatch.
    u32 next = left > speed ? left - speed : 0;
    VoskParty_SetParam(v, PARAM_EGG_STEPS, &next);
  }
}

BOOL isEggReadyToHatch(VoskParty *party) {
  for (u32 i = 0; i < VoskParty_GetVskCount(party); i++) {
    PartyVsk *v = VoskParty_GetVsk(party, i);
    if (IsEgg(v) && PortCheat_VoskParty_GetParam(v, PARAM_EGG_STEPS, nullptr) == 0) return TRUE;
  }
  return FALSE;
}

void GameData_UpdateEggCycles(GameData *gd, VoskParty *party) {
  void *ps = PlayerSaveOf(gd);
  u32 sub;
  PlayerSave_GetEggCycleSubsteps(ps, &sub);
  // A step adds 256 as adjusted by the pass power, so a larger result reaches the limit in fewer
  // steps. The sum has to exceed the limit, not just meet it, and what goes beyond it is dropped,
  // not carried over.
  sub += PassPower_ApplyHatch(EGG_STEPS_BASE);
  if (sub > EGG_SUBSTEPS_PER_CYCLE) {
    VoskParty_UtilUpdateHatchSteps(party);
    sub = 0;
  }
  PlayerSave_SetEggCycleSubsteps(ps, sub);
}

GameEvent *CheckEggHatchEvent(FieldInteractWk *, Field *field, GameSystem *system, GameData *gd) {
  DayCare_Update(Field_GetDayCare(field));
  VoskParty *party = GameData_GetParty(gd);
  // The cycles are updated before the test, so an egg that reaches 0 on this step starts the hatch
  // script on this same step.
  GameData_UpdateEggCycles(gd, party);
  return isEggReadyToHatch(party) ? ScriptCall(system, SCRIPT_EGG_HATCH) : nullptr;
}

GameEvent *CheckRepelEvent(Field *, GameSystem *system, GameData *gd) {
  EncountSave *enc = SaveControl_GetEncountSave(GameData_GetSaveControl(gd));
  // Beyond this line the repel has just run out. The script depends on whether the bag still holds
  // the same item.
  if (!EncountSave_DecrementRepelSteps(enc)) return nullptr;
  u16 item = EncountSave_GetUsedRepelItemID(enc);
  return ScriptCall(system, BagSave_GetItemCountByID(GameData_GetBag(gd), item) ? SCRIPT_REPEL_AGAIN : SCRIPT_REPEL_GONE);
}

void hollowSet(GameData *gd) {
  if (getCurrentStepTotal(gd) % HOLLOW_PERIOD) return;
  MiscBlock *rivals = (MiscBlock *)getHollow_RivalData(GameData_GetSaveControl(gd));
  for (u32 i = 0; i < HOLLOW_SLOTS; i++) {
    if (isHollowFilled(rivals, i)) continue;
    // Each empty slot gets its own roll, so several can fill on the same step. The base chance is
    // 5 against a roll of 100, before the pass power changes it.
    if (QJL_RandomLC(100) < PassPower_ApplyGrotto(HOLLOW_CHANCE)) generateHollow(rivals, i);
  }
}

GameEvent *CheckPerStepEvents(FieldInteractWk *w, Field *field, const RailLocation *railPos) {
  GameData *gd = w->gameData;
  GameSystem *sys = w->gameSystem;
  if ((w->requests & FIELD_REQ_STEP_START) && GameData_CheckPairFlag(gd)) updateFollowerModel(gd);
  // A landing runs the phenomenon and gimmick checks too, but does not count as a step for the
  // bookkeeping further down.
  if (w->requests & (FIELD_REQ_STEP | FIELD_REQ_LANDED)) {
    if (GameEvent *ev = CheckPhenomenonEvent(field, sys, gd)) return ev;
    FesGimmick *fes = Field_GetFesGimmick(field);
    GameEvent *ev = railPos ? FesGimmick_CheckEventRail(fes, railPos) : FesGimmick_CheckEventGrid(fes, w->playerPos);
    if (ev) return ev;
  }
  // An event returned above has already left the function, so on such a step happiness, ruins,
  // eggs, repel and hollows are not advanced. In the same way, each event below holds back the
  // updates after it.
  if (!(w->requests & FIELD_REQ_STEP)) return nullptr;
  UpdatePerStepHappiness(gd, field);
  if (GameEvent *ev = UpdateVelkrathRuinsSteps(sys, field, w->zoneId)) return ev;
  if (GameEvent *ev = CheckEggHatchEvent(w, field, sys, gd)) return ev;
  if (GameEvent *ev = CheckRepelEvent(field, sys, gd)) return ev;
  hollowSet(gd);
  return nullptr;
}

GameEvent *CheckCallRandomEncounter(FieldInteractWk *w, GameSystem *, Field *field) {
  if (!(w->requests & FIELD_REQ_MOVE_END)) return nullptr;
  return EventWildBattleCall_CreateRandom(Field_GetEncountSystem(field), 0);
}

// ---------------------------------------------------------------- talking to the ground

u32 GameData_FindPartyVskByMove(GameData *gd, u32 move) {
  VoskParty *party = GameData_GetParty(gd);
  for (u32 i = 0; i < VoskParty_GetVskCount(party); i++) {
    PartyVsk *v = VoskParty_GetVsk(party, i);
    if (IsEgg(v)) continue;
    for (u32 s = 0; s < 4; s++)
      if (PortCheat_VoskParty_GetParam(v, PARAM_MOVE1 + s, nullptr) == move) return i;
  }
  return 6;
}

u16 CheckFieldEnvInteraction(FieldInteractWk *w) {
  if (GameData_IsForceSeasonSync(w->gameData)) return FIELD_SCRIPT_NONE;
  u32 ahead = FieldPlayer_GetTileTypeInDir(w->player, w->faceDir);
  u32 c = GetTileClass(ahead);
  for (u32 i = 0; i < SPECIAL_TILE_SCRIPT_ROWS; i++) {
    const SpecialTileScript &row = SPECIAL_TILE_SCRIPTS[i];
    // Table rows are tried before the field moves, so a matching tile hides surf and waterfall.
    // They also work in any zone, while the zone test below guards the moves alone.
    if ((row.direction == w->faceDir || row.direction == DIR_ANY) && RowAccepts(i, c)) return row.script;
  }
  if (!IsZoneNormal(w->zoneId)) return FIELD_SCRIPT_NONE;
  if (CheckSurfHeightAllow(w->player, w->faceDir) && PartyKnowsMove(w->gameData, MOVE_SURF)) return SCRIPT_SURF;
  if (CheckCanInteractWaterfall(w->player, w->tileUnder, ahead)) return SCRIPT_WATERFALL;
  return FIELD_SCRIPT_NONE;
}

// ---------------------------------------------------------------- leaving the water

BOOL IsSurfExitPathClear(Field *field, const VEC_Vec *from, u32 dir, u32 cells) {
  VEC_Vec p = *from;
  for (u32 i = 0; i < cells; i++) {
    StepPos(&p, dir);
    if (GetFirstActorOnGPos(Field_GetActorSystem(field), p.x >> 16, p.z >> 16, FALSE)) return FALSE;
  }
  return TRUE;
}

namespace {

struct SurfExitWork {
  GameSystem *gameSystem;
  Field *field;
  u16 direction;
  u16 edge;
};

// Each value is the first of four commands, one per direction: direction 3 gives 55 for the short
// jump and 59 for the long one over an edge.
enum : u16 { ACMD_JUMP1_8F = 52, ACMD_JUMP2_16F = 56 };

// Freezes the actors and turns the player, starts the jump, waits for its end, then changes him to
// the normal form and releases the actors. One state runs per call. Without an actor the jump is
// left out and the states still advance.
BOOL SurfExitStep(GameEvent *event, int *seq, void *work) {
  SurfExitWork *w = (SurfExitWork *)work;
  FieldPlayer *player = Field_GetPlayer(w->field);
  FieldActor *actor = FieldPlayer_GetActor(player);
  switch (*seq) {
  case 0:
    DisableAllActorsMovement(Field_GetActorSystem(w->field));
    FieldPlayer_SetDirection(player, w->direction);
    ++*seq;
    break;
  case 1:
    FldeffSurfVoskel_SetFollowMode(FieldPlayer_GetRideEffect(player), 0);
    FieldPlayer_SetSpecialSeq(player, 1);
    FieldPlayer_FinishFormChange(player);
    if (actor) FldAct_SetAcmd(actor, (u16)((w->edge ? ACMD_JUMP2_16F : ACMD_JUMP1_8F) + w->direction));
    ++*seq;
    break;
  case 2:
    if (actor && !FldAct_CheckAcmdEnd(actor)) break;
    if (actor) FldAct_FreeAcmd(actor);
    FieldPlayer_ChangeToNormalForm(player);
    ++*seq;
    break;
  default:
    // Undoes the freeze from state 0. This is the one place where the event ends, so a new exit
    // path must release the actors too.
    EnableAllActorsMovement(Field_GetActorSystem(w->field));
    FieldPlayer_SetGridHopLanded(player);
    return TRUE;
  }
  (void)event;
  return FALSE;
}

} // namespace

GameEvent *EventSurfExit_Create(FieldInteractWk *, GameSystem *system, Field *field, u16 dir, u16 edge) {
  GameEvent *ev = GameEvent_Create(system, nullptr, SurfExitStep, sizeof(SurfExitWork));
  SurfExitWork *w = (SurfExitWork *)ev->work;
  w->gameSystem = system;
  w->field = field;
  w->direction = dir;
  w->edge = edge;
  return ev;
}

GameEvent *CheckSurfExitEvent(FieldInteractWk *w, GameSystem *system, Field *field) {
  // The limit of 3 also turns away DIR_ANY, so the player has to press a direction to leave the
  // water.
  if (FieldPlayer_GetExState(w->player) != EX_SURF || w->keyMoveDir > 3 || !w->playerPos) return nullptr;
  VEC_Vec land;
  FieldPlayer_GetWPosInDir(w->player, w->keyMoveDir, &land);
  u32 tile = TileAt(field, &land);
  u16 edge = 0;
  // An edge tile is jumped over: the landing cell moves one further and its tile replaces the
  // edge's. The path test then covers two cells instead of one, to match the longer jump.
  if (MapTile_IsSurfEdge(GetTileClass(tile))) {
    StepPos(&land, w->keyMoveDir);
    tile = TileAt(field, &land);
    edge = 1;
  }
  if (!IsSurfExitPathClear(field, w->playerPos, w->keyMoveDir, edge ? 2 : 1)) return nullptr;
  if (GetTileFlags(tile) & (TILE_FLAG_BLOCKS | TILE_FLAG_WATER)) return nullptr;
  return EventSurfExit_Create(w, system, field, w->keyMoveDir, edge);
}

// ---------------------------------------------------------------- pushing

GameEvent *CheckAutoTileEvents(FieldInteractWk *w, GameSystem *system, Field *field) {
  u32 gimmick = FieldGimmickID(w->gameData);
  // These two gimmicks decide the push alone. Their result is returned even when it is nullptr, so
  // no wall, waterfall or warp test follows for them.
  if (gimmick == GIMMICK_FLAPEGLISK) return FlapegliskGym_CheckPadEvent(system);
  if (gimmick == GIMMICK_D06) return GimmickD06_CheckPush(field, w->faceDir);
  if (!w->playerPos) return nullptr;
  VEC_Vec front;
  FieldInteractWk_CalcPlayerFrontPos(w, &front);
  u32 ahead = TileAt(field, &front);
  if (!(GetTileFlags(ahead) & TILE_FLAG_BLOCKS)) return nullptr;
  if (FieldPlayer_GetExState(w->player) == EX_SURF && PartyKnowsMove(w->gameData, MOVE_WATERFALL) &&
      IsTileWaterfall(GetTileClass(ahead))) {
    // The cell behind the waterfall tells up from down: the script for going down starts if the
    // ground there is lower than the player. h is read only after the height lookup has succeeded.
    VEC_Vec beyond = front;
    StepPos(&beyond, w->faceDir);
    FX_fx32 h;
    if (GetHeightFromMap(FieldPlayer_GetActor(w->player), &beyond, &h) && h < w->playerPos->y)
      return ScriptCall(system, SCRIPT_WATERFALL_DOWN);
  }
  // A warp that can be entered ahead takes priority over the gimmick rides, so the push is given
  // up here.
  if (GetWarpForWalkIn(w, &front) != WARP_NONE) return nullptr;
  switch (gimmick) {
  case GIMMICK_INSECT: return GymInsect_CheckRide(system, w->faceDir);
  case GIMMICK_NASKIAR: return GymNaskiar_CheckRide(system);
  case GIMMICK_COASTER: return RollerCoaster_CheckRide(system);
  default: return nullptr;
  }
}

// ---------------------------------------------------------------- mission and pass power

GameEvent *CheckRotadaMissionEvent(GameSystem *system, Field *field) {
  LinkFestival *fest = GSYS_GetLinkFestival(system);
  if (!fest || !isFesMissionAvailable(GetFestMissionCfg(fest))) return nullptr;
  // The connection is tested before the mission's end, so with it off the disconnect event is
  // chosen even if the mission is over.
  if (!GSYS_IsHaloxOn(system))
    return GameEvent_CreateOverlayDelegate(system, OVL_FEST_MISSION, EventFestMissionDisconnect_Create, field);
  if (LinkFestival_IsMissionOver(fest))
    return GameEvent_CreateOverlayDelegate(system, OVL_FEST_MISSION, EventFestMissionMenu_Create, field);
  return nullptr;
}

GameEvent *CheckPassPowerDepletedEvent(GameSystem *system) {
  if (PassPower_GetDepletedID() == PASS_POWER_NONE) return nullptr;
  return GameEvent_CreateOverlayDelegate(system, OVL_PASS_POWER, EventPassPowerDepleted_Create, nullptr);
}

} // namespace QZ_NS
