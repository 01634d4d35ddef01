// The grid actors' movement process and their ground effects. An actor whose
// ground is not loaded yet keeps its refresh flags and waits with its
// movement code; the first frame with ground gives it its height, its tiles
// and the effects of standing there.
#include "m1/actor_terrain_effect.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/field_actor_grid.h"
#include "m1/fieldmap.h"
#include "m1/map_tile.h"

namespace QZ_NS {

// Runs an actor's frame on the grid: it retries missing height and tile data, lets commands or the
// movement code act, then starts the ground effects that the move flags ask for. Helpers in the
// first part handle one effect apiece, and the Apply functions combine them for standing, starting
// a step, ending a step, and the start and end of a jump. Each Apply function reads the tiles
// afresh into a parameter block and does nothing if they are not available. The refresh flags in
// moveFlags carry unfinished lookups from one frame to the next.
QZ_MACHDATA char actor_terrain_effect_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "actor_terrain_effect_sFileName", actor_terrain_effect_sFileName, "u8")
QZ_MACHDATA VEC_Vec DEEP_SAND_OFFSET;
QZ_ASSET(QZ_GAME_CODE, "actor_terrain_effect_DEEP_SAND_OFFSET", DEEP_SAND_OFFSET, "u32*3")

namespace {

enum : u32 {
  CLASS_PUDDLE = 2,
  CLASS_ICE = 16,
  CLASS_RIPPLE = 20,
  CLASS_SPLASH = 23,
  CLASS_MIRROR = 27,
  CLASS_SWAMP = 28,
  CLASS_MUD = 30,
  WINTER = 3,
  SPRING = 0,
  GRASS_STANDING = 0,
  GRASS_STEPPING = 1,
  DIR_UP = 0,
  DIR_DOWN = 1,
};

// Gives null when the actor's system has no field.
FieldEffects *EffectsOf(FldActor *actor) {
  Field *field = GetMMSysField(actor->system);
  return field ? Field_GetFieldEffects(field) : nullptr;
}

void GrassStill(FldActor *a, ActorTerrainEffectParam *p) {
  if (p->curFlags & TILE_FLAG_GRASS)
    GrassTask_Start(p->effects, a, GRASS_STANDING, ActorTerrainEffect_GetGrassKind(p->curClass, p->season));
}
void Grass(FldActor *a, ActorTerrainEffectParam *p, bool when) {
  if ((p->curFlags & TILE_FLAG_GRASS) && when)
    GrassTask_Start(p->effects, a, GRASS_STEPPING, ActorTerrainEffect_GetGrassKind(p->curClass, p->season));
}
void TallGrass(FldActor *a, ActorTerrainEffectParam *p) { Grass(a, p, a->motionDir != DIR_UP); }
// Walking up, the grass starts at the end of the step, through ActorTerrainEffect_ApplyMoveEnd;
// other directions start it at the beginning, through ActorTerrainEffect_ApplyAll. The two
// conditions exclude each other, so a step does not start it twice.
void TallGrassUp(FldActor *a, ActorTerrainEffectParam *p) { Grass(a, p, a->motionDir == DIR_UP); }
void TallGrassLanding(FldActor *a, ActorTerrainEffectParam *p) { Grass(a, p, true); }

void Splash(FldActor *a, ActorTerrainEffectParam *p) {
  if (p->curClass != CLASS_SPLASH) {
    FldAct_SetSplashed(a, FALSE);
    return;
  }
  // The flag keeps a second model from being added while the actor stays on splash tiles. Stepping
  // onto another class clears it, so the next splash tile starts anew.
  if (FldAct_IsSplashed(a)) return;
  FldeffSplash_AddModel(p->effects, a);
  FldAct_SetSplashed(a, TRUE);
}
void SplashOrSwamp(FldActor *a, ActorTerrainEffectParam *p) {
  if (p->curClass == CLASS_SPLASH)
    Splash(a, p);
  else if (p->curClass == CLASS_SWAMP)
    FldeffSwamp_Start(p->effects, a);
  else
    FldAct_SetSplashed(a, FALSE);
}
// Takes the unused parameter block to match the other effect helpers.
void ClearSplash(FldActor *a, ActorTerrainEffectParam *) { FldAct_SetSplashed(a, FALSE); }

void AddShadow(FldActor *a, ActorTerrainEffectParam *p) {
  if (!ActorTerrainEffect_IsShadowEnabled(a, p) || !ActorTerrainEffect_IsShadowTile(p)) return;
  // The shadow is started once and remembered by this flag. Tiles without a shadow later hide it
  // through UpdateShadowVisible instead of ending it.
  if (a->moveFlags & FLDACT_MV_SHADOW) return;
  FldeffShadow_Start(a, p->effects);
  a->moveFlags |= FLDACT_MV_SHADOW;
}
void UpdateShadowVisible(FldActor *a, ActorTerrainEffectParam *p) {
  if (!ActorTerrainEffect_IsShadowEnabled(a, p)) return;
  if (ActorTerrainEffect_IsShadowTile(p))
    a->moveFlags &= ~FLDACT_MV_SHADOW_HIDDEN;
  else
    a->moveFlags |= FLDACT_MV_SHADOW_HIDDEN;
}

void DeepSand(FldActor *a, ActorTerrainEffectParam *p) {
  // Actors with this status bit keep their draw offset untouched.
  if (FldAct_CheckStatusBitAttrOffsetOff(a)) return;
  const VEC_Vec none = {0, 0, 0};
  // The zero offset on other tiles is needed to undo the sand offset once the actor has left.
  FldAct_SetAttrDrawOffset(a, MapTile_IsDeepSand(p->curClass) ? &DEEP_SAND_OFFSET : &none);
}

// The reflection object itself is the reflection code's; here only whether
// the actor still stands where it reflects.
bool ReflectsBelow(FldActor *a) {
  // Looks at the tile below the actor, not the one it stands on; a tile value of 0 counts as not
  // reflecting.
  const u32 below = FldAct_GetTileTypeInDir(a, DIR_DOWN);
  return below && (GetTileFlags(below) & TILE_FLAG_REFLECT);
}
// Can clear the reflecting flag but does not set it, so an actor that is not reflecting is left
// alone.
void UpdateReflection(FldActor *a, ActorTerrainEffectParam *p) {
  if (!p->mdlInfo->bytes[NPC_MDL_HAS_REFLECTION] || !FldAct_CheckReflectingFlag(a)) return;
  if (!ReflectsBelow(a)) FldAct_SetReflectingFlag(a, FALSE);
}

// Works from the tile being left, since that is where the print stays. On puddles prints need
// winter, on mud spring or winter; elsewhere the season plays no part. The returned kind is
// meaningful only when *prints is true.
u32 FootprintKind(const ActorTerrainEffectParam *p, bool *prints) {
  const bool wide = p->mdlInfo->bytes[NPC_MDL_FOOTPRINT] == 2;
  *prints = true;
  switch (p->prevClass) {
    case CLASS_PUDDLE: *prints = p->season == WINTER; return wide ? 3 : 2;
    case CLASS_MUD: *prints = p->season == SPRING || p->season == WINTER; return wide ? 3 : 2;
    case 14:
    case 15: return wide ? 3 : 2;
    case 12: return 4;
    default: return wide ? 1 : 0;
  }
}
void Footmark(FldActor *a, ActorTerrainEffectParam *p) {
  if (!(p->prevFlags & TILE_FLAG_FOOTPRINT)) return;
  bool prints = false;
  const u32 kind = FootprintKind(p, &prints);
  if (prints) Footmark_SetActor(a, p->effects, kind);
}

// Uses the position the step began from, because the ripple belongs to the tile just left; Ripple
// uses the one reached.
void RippleOrigY(FldActor *a, ActorTerrainEffectParam *p) {
  if (p->prevClass == CLASS_RIPPLE) FldeffRipple_Start(p->effects, a->initialGrid[0], a->initialGrid[2], a->wpos.y);
}
void Ripple(FldActor *a, ActorTerrainEffectParam *p) {
  if (p->curClass == CLASS_RIPPLE) FldeffRipple_Start(p->effects, a->currentGrid[0], a->currentGrid[2], a->wpos.y);
}
void LandingDust(FldActor *a, ActorTerrainEffectParam *p) {
  if (!(p->curFlags & TILE_FLAG_WATER) && !FldAct_IsLandingDustDisabled(a)) FldeffDust_Start(a, p->effects);
}

// The tiles read again; false while the ground is not in or the actor not drawn.
bool Prepare(FldActor *actor, ActorTerrainEffectParam *param) {
  // The return value is not needed, as the refresh flag tested next tells whether the current tile
  // was found.
  FldAct_CacheTerrainInfo(actor);
  if ((actor->moveFlags & FLDACT_MV_TERRAIN_REFRESH) || !FldAct_IsDrawReady(actor)) return false;
  ActorTerrainEffect_InitParam(actor, param);
  return true;
}

} // namespace

// ---------------------------------------------------------------- the movement process
void FldAct_InitMoveProcGrid(FldActor *actor, u32 value) {
  FldAct_CallMoveInitProc(actor, value);
  FieldActorMovecode_InitEventTypeProcThunk(actor);
  actor->status |= FLDACT_MOVE_STARTED;
}

// Does nothing unless an earlier height lookup left its flag set; TRUE means the height has now
// been found.
BOOL FldAct_RecalcHeightIfError(FldActor *actor) {
  return (actor->moveFlags & FLDACT_MV_HEIGHT_REFRESH) ? CheckRecalcActorY(actor) : FALSE;
}

BOOL FldAct_CacheTerrainIfError(FldActor *actor) {
  if (!(actor->moveFlags & FLDACT_MV_TERRAIN_REFRESH)) return FALSE;
  if (!FldAct_CacheTerrainInfo(actor)) return FALSE;
  // Reached once the missing tile has come in. FldAct_UpdateMoveProcGrid calls
  // FldAct_ProcPendingMoveStart right after this, in the same frame.
  FldAct_SetMoveStart(actor);
  return TRUE;
}

void FldAct_StopAcmdWalkCodes(FldActor *actor) {
  // For the hide movement codes the movement procedure runs once here, ahead of the standing
  // effects; other codes are unaffected.
  if (actor->moveCode >= MOVE_CODE_HIDE_FIRST && actor->moveCode <= MOVE_CODE_HIDE_LAST) FldAct_CallMoveProc(actor);
}

void FldAct_ProcPendingMoveStart(FldActor *actor) {
  if (actor->moveFlags & FLDACT_MV_START) {
    FldAct_StopAcmdWalkCodes(actor);
    ActorTerrainEffect_ApplyOnSet(actor);
  }
  // Cleared before this frame's movement, so that FldAct_ProcMoveStartEffects sees just the starts
  // raised after this point.
  actor->moveFlags &= ~(FLDACT_MV_START | FLDACT_MV_JUMP_START);
}

// A move under way is not interrupted by missing ground. Otherwise an actor waits only for data it
// uses: with map attributes disabled, FldAct_CacheTerrainInfo leaves the terrain flag set for
// good, and without the check below such an actor would stay still.
BOOL FldAct_CanRunMoveProc(FldActor *actor) {
  const u32 mv = actor->moveFlags;
  if (mv & FLDACT_MV_MOVING) return TRUE;
  if (!(mv & (FLDACT_MV_TERRAIN_REFRESH | FLDACT_MV_HEIGHT_REFRESH))) return TRUE;
  if (actor->moveCode == MOVE_CODE_FOLLOW_B) return TRUE;
  const bool heightWaits = (mv & FLDACT_MV_HEIGHT_REFRESH) && !FldAct_IsHeightCalcDisabled(actor);
  const bool tileWaits = (mv & FLDACT_MV_TERRAIN_REFRESH) && !FldAct_IsMapAttrDisabled(actor);
  return !(heightWaits || tileWaits);
}

// A jump start takes precedence over a plain start. Both flags are cleared even if the effects
// were skipped for lack of ground, so the request is not repeated next frame.
void FldAct_ProcMoveStartEffects(FldActor *actor) {
  if (actor->moveFlags & FLDACT_MV_JUMP_START)
    ActorTerrainEffect_ApplyJumpBegin(actor);
  else if (actor->moveFlags & FLDACT_MV_START)
    ActorTerrainEffect_ApplyAll(actor);
  actor->moveFlags &= ~(FLDACT_MV_START | FLDACT_MV_JUMP_START);
}

// Follows the same rule as the start: the jump end wins, and both flags are dropped.
void FldAct_ProcMoveEndEffects(FldActor *actor) {
  if (actor->moveFlags & FLDACT_MV_JUMP_END)
    ActorTerrainEffect_ApplyJumpEnd(actor);
  else if (actor->moveFlags & FLDACT_MV_END)
    ActorTerrainEffect_ApplyMoveEnd(actor);
  actor->moveFlags &= ~(FLDACT_MV_END | FLDACT_MV_JUMP_END);
}

// The order matters: the ground is retried first so that waiting actors can move in this frame,
// and the effects come last because they react to flags set by the movement.
void FldAct_UpdateMoveProcGrid(FldActor *actor) {
  FldAct_RecalcHeightIfError(actor);
  FldAct_CacheTerrainIfError(actor);
  FldAct_ProcPendingMoveStart(actor);
  // A running command takes the place of the movement code and is not held back by missing ground
  // or disabled movement.
  if (actor->moveFlags & FLDACT_MV_ACMD_SET) {
    FieldAcmdTCB_RunCmds(actor);
  } else if (!IsActorMovementDisabled(actor) && FldAct_CanRunMoveProc(actor) &&
             !FieldActorMovecode_UpdateEventTypeProc(actor)) {
    // Reached only when the event type's procedure did not handle the frame itself.
    FldAct_CallMoveProc(actor);
  }
  FldAct_ProcMoveStartEffects(actor);
  FldAct_ProcMoveEndEffects(actor);
}

BOOL CheckRecalcActorY(FldActor *actor) {
  // Leaves the refresh flag as it is, so an actor on a rail keeps a pending request.
  if (actor->status & FLDACT_RAIL) return FALSE;
  if (FldAct_IsHeightCalcDisabled(actor)) {
    actor->moveFlags &= ~FLDACT_MV_HEIGHT_REFRESH;
    return FALSE;
  }
  FX_fx32 height = 0;
  if (!GetHeightFromMap(actor, &actor->wpos, &height)) {
    // The old height stays in use, and the flag makes FldAct_RecalcHeightIfError try again next
    // frame.
    actor->moveFlags |= FLDACT_MV_HEIGHT_REFRESH;
    return FALSE;
  }
  actor->wpos.y = height;
  // The former grid height has to be saved before the next line replaces it.
  actor->initialGrid[1] = actor->currentGrid[1];
  // One grid step is 65536 in raw height: 131072 >> 4 is 8192, which divided by 4096 gives 2.
  actor->currentGrid[1] = (s16)((height >> 4) / 4096);
  actor->moveFlags &= ~FLDACT_MV_HEIGHT_REFRESH;
  return TRUE;
}

BOOL FldAct_CacheTerrainInfo(FldActor *actor) {
  if (FldAct_IsMapAttrDisabled(actor)) {
    // With attributes disabled the flag stays set, which also makes Prepare refuse the ground
    // effects for this actor.
    actor->moveFlags |= FLDACT_MV_TERRAIN_REFRESH;
    return FALSE;
  }
  VEC_Vec prev;
  VecGPosToWPos(actor->initialGrid[0], actor->initialGrid[1], actor->initialGrid[2], &prev);
  u32 attr = 0;
  // Failure here is tolerated and keeps the earlier value; the result and the flag depend on the
  // current tile alone.
  if (GetTileTypeAtPosByActor(actor, &prev, &attr)) actor->cachedTileInitial = attr;
  // The current tile is looked up at the actor's real height, while the previous one uses the
  // height from its grid position.
  VEC_Vec cur = {0, actor->wpos.y, 0};
  ConvGXZToVector(actor->currentGrid[0], actor->currentGrid[2], &cur);
  if (GetTileTypeAtPosByActor(actor, &cur, &attr)) {
    actor->cachedTile = attr;
    actor->moveFlags &= ~FLDACT_MV_TERRAIN_REFRESH;
    return TRUE;
  }
  actor->moveFlags |= FLDACT_MV_TERRAIN_REFRESH;
  return FALSE;
}

// ---------------------------------------------------------------- the effect sets
void ActorTerrainEffect_InitParam(FldActor *actor, ActorTerrainEffectParam *p) {
  // The previous values describe the tile being left and the current ones the tile reached, so the
  // cache must be fresh; Prepare sees to that.
  p->prevAttr = (s32)actor->cachedTileInitial;
  p->curAttr = (s32)actor->cachedTile;
  p->prevClass = GetTileClass(actor->cachedTileInitial);
  p->curClass = GetTileClass(actor->cachedTile);
  p->prevFlags = GetTileFlags(actor->cachedTileInitial);
  p->curFlags = GetTileFlags(actor->cachedTile);
  // Points into the actor, so the block must not outlive it.
  p->mdlInfo = &actor->mdlInfo;
  p->effects = EffectsOf(actor);
  p->season = (u8)FieldEffects_GetSeason(p->effects);
}

// The reflection's start belongs to the reflection code, which is not here
// yet; the sets keep their other effects in order.
void ActorTerrainEffect_ApplyOnSet(FldActor *a) {
  ActorTerrainEffectParam p;
  if (!Prepare(a, &p)) return;
  GrassStill(a, &p);
  Splash(a, &p);
  AddShadow(a, &p);
  DeepSand(a, &p);
}
// Leaving the ground ends the splash state, so landing on a splash tile can start a new one.
void ActorTerrainEffect_ApplyJumpBegin(FldActor *a) {
  ActorTerrainEffectParam p;
  if (!Prepare(a, &p)) return;
  AddShadow(a, &p);
  ClearSplash(a, &p);
}
void ActorTerrainEffect_ApplyAll(FldActor *a) {
  ActorTerrainEffectParam p;
  if (!Prepare(a, &p)) return;
  TallGrass(a, &p);
  // Footmark and RippleOrigY act on the tile left behind, while the other effects of this set look
  // at the tile being entered.
  Footmark(a, &p);
  SplashOrSwamp(a, &p);
  AddShadow(a, &p);
  RippleOrigY(a, &p);
}
void ActorTerrainEffect_ApplyJumpEnd(FldActor *a) {
  ActorTerrainEffectParam p;
  if (!Prepare(a, &p)) return;
  DeepSand(a, &p);
  Ripple(a, &p);
  SplashOrSwamp(a, &p);
  UpdateReflection(a, &p);
  UpdateShadowVisible(a, &p);
  // Landing starts the grass in whichever direction the actor faces, as the start of the jump did
  // not.
  TallGrassLanding(a, &p);
  LandingDust(a, &p);
}
void ActorTerrainEffect_ApplyMoveEnd(FldActor *a) {
  ActorTerrainEffectParam p;
  if (!Prepare(a, &p)) return;
  DeepSand(a, &p);
  // Covers just the upward step; the remaining directions had their grass at the start.
  TallGrassUp(a, &p);
  Ripple(a, &p);
  SplashOrSwamp(a, &p);
  UpdateReflection(a, &p);
  UpdateShadowVisible(a, &p);
}

// Winter changes the kind for classes 5 and 7 only: 0 becomes 4 and 1 becomes 5. Unlisted classes
// share kind 0 with class 5 outside winter.
u32 ActorTerrainEffect_GetGrassKind(u32 tileClass, u32 season) {
  switch (tileClass) {
    case 33: return 6;
    case 34: return 7;
    case 7: return season == WINTER ? 5 : 1;
    case 5: return season == WINTER ? 4 : 0;
    case 6: return 1;
    case 8: return 2;
    case 9: return 3;
    default: return 0;
  }
}

// The actor system can switch shadows off as a whole, and the model must have one as well.
BOOL ActorTerrainEffect_IsShadowEnabled(FldActor *actor, const ActorTerrainEffectParam *param) {
  return FldActSys_AreShadowsEnabled(actor->system) && param->mdlInfo->bytes[NPC_MDL_HAS_SHADOW] != 0;
}

// Puddle tiles lose their shadow in winter even when their flag allows one.
BOOL ActorTerrainEffect_IsShadowTile(const ActorTerrainEffectParam *param) {
  return (param->curFlags & TILE_FLAG_SHADOW) && !(param->curClass == CLASS_PUDDLE && param->season == WINTER);
}

} // namespace QZ_NS
