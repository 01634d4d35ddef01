// The ground's step effects. Grass and dust stay where they were made; the
// ripple follows its map object every frame.
#include "f/ground_step_effects.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/billboard.h"
#include "f/field_effect_manager.h"
#include "f/field_effect_objects.h"
#include "f/field_system.h"
#include "f/map_object.h"
#include "f/overworld_anim_manager.h"
#include "f/radar_chain.h"
#include "f/services.h"

namespace QZ_NS {

// The special world's landing dust: an offset and a billboard set by variant.
QZ_MACHDATA static VEC_Vec sUmbWorldDustOffsets[UMB_WORLD_DUST_VARIANTS];
QZ_ASSET(QZ_GAME_CODE, "ground_step_effects_sUmbWorldDustOffsets", sUmbWorldDustOffsets, "s32*3")
QZ_MACHDATA static u32 sLandingDustSets[UMB_WORLD_DUST_VARIANTS];
QZ_ASSET(QZ_GAME_CODE, "ground_step_effects_sLandingDustSets", sLandingDustSets, "u32")

namespace {

// Positions are fixed point with 4096 to the unit, so a tile measures 16 units and half a tile 8.
constexpr FX_fx32 kTile = 0x10000, kHalfTile = 0x8000;
// These are whole animation frames. The ticks advance one frame each, so from frame 0 they also
// count ticks.
constexpr s32 kGrassThreshold = 12, kMudGrassThreshold = 2, kRippleFrames = 12, kDustFrames = 9;

enum GrassKind : u32 { TALL, VERY_TALL, MUD };

// What sets one kind of grass apart: the renderer that must be present, the billboard set to draw,
// the frame at which swaying stops, and the offset from the tile's corner.
struct GrassKindInfo {
  u32 renderer, set;
  s32 threshold;
  VEC_Vec offset;
};

GrassKindInfo Kind(u32 kind) {
  switch (kind) {
  // The offset is 8 units in x and 18 in z, which lies 2 units past the tile's far edge.
  case VERY_TALL: return {VERY_TALL_GRASS_RENDERER_KIND, 9, kGrassThreshold, {0x8000, 0, 0x12000}};
  // Mud grass sits 8 units lower than the ground height found for it, and its sway stops after 2
  // frames where the other kinds take 12.
  case MUD: return {MUD_GRASS_RENDERER_KIND, 10, kMudGrassThreshold, {0x7800, -0x8000, 0xD000}};
  default: return {GRASS_RENDERER_KIND, 0, kGrassThreshold, {0x8000, 0, 0x12000}};
  }
}

s32 OwnerMap(const MapObject *o) { return (s32)FieldEffectObject_OwnerMapID(o); }
// An effect keeps a bare pointer to its map object, so the ids noted at init are compared before
// the pointer is relied on. A mismatch means that it no longer stands for the same object, and the
// effect ends.
bool SameGraphics(const MapObject *o, s32 gfx, s32 local, s32 map) {
  return MapObject_IsGraphicsLocalIDInMap(o, (u32)gfx, (u32)local, (u32)map);
}
bool SameObject(const MapObject *o, s32 local, s32 map) { return MapObject_IsLocalIDInMap(o, (u32)local, (u32)map); }
// Drops the fraction of a frame: 49152 gives 12, while 49151 still gives 11.
s32 WholeFrame(const Billboard *b) { return (s32)(Billboard_GetAnimFrameNum(b) / 4096); }

// The corner with the lowest x and z of the tile, so tile 3 starts at 0x30000. The offsets in Kind
// are measured from here.
VEC_Vec Corner(const GrassArgs &a, FX_fx32 y) { return {a.tileX * kTile, y, a.tileZ * kTile}; }

BOOL GrassInit(OverworldAnimManager *anim, void *work, u32 kind) {
  auto *g = (GrassEffect *)work;
  // The arguments are copied into the work because Grass builds them in a local variable, which is
  // gone by the time the ticks run.
  g->args = *(const GrassArgs *)OverworldAnimManager_GetUserData(anim);
  g->graphicsID = (s32)MapObject_GetEffectiveGraphicsID(g->args.object);
  g->localID = (s32)MapObject_GetLocalID(g->args.object);
  g->mapID = OwnerMap(g->args.object);
  VEC_Vec at = Corner(g->args, MapObject_GetPosY(g->args.object));
  // The height is looked up at the tile's corner, before the offset is added. With the z offset of
  // 0x12000 already in place, the lookup would fall on the next tile. A failed lookup is
  // remembered and GrassTick tries again.
  g->heightFound = MapObject_RecalculatePositionHeight(g->args.fieldSystem, &at);
  const GrassKindInfo info = Kind(kind);
  VEC_Add(&at, &info.offset, &at);
  OverworldAnimManager_SetPosition(anim, &at);
  g->billboard = ov5_021DF84C(g->args.manager, info.set, &at);
  // A nonzero user value is steppedIn, which plays the sway first. Zero goes straight to the
  // resting frame.
  g->state = OverworldAnimManager_GetUserInt(anim) ? GRASS_SWAY : GRASS_HOLD;
  return TRUE;
}

// Runs sway, hold and watch in that order. While swaying it returns early, so the sway plays to
// its end even if the object has left the tile. Hold is passed through in a single tick and goes
// on into the tile check below.
void GrassTick(OverworldAnimManager *anim, void *work, u32 kind) {
  auto *g = (GrassEffect *)work;
  if (!SameGraphics(g->args.object, g->graphicsID, g->localID, g->mapID)) {
    FieldEffectManager_FinishAnimManager(anim);
    return;
  }
  // Repeated on later ticks until the ground height is known, then not done again. The probe uses
  // the corner once more, while the stored x and z keep their offset.
  if (!g->heightFound) {
    VEC_Vec probe = Corner(g->args, MapObject_GetPosY(g->args.object));
    if (MapObject_RecalculatePositionHeight(g->args.fieldSystem, &probe)) {
      VEC_Vec at;
      OverworldAnimManager_GetPosition(anim, &at);
      at.y = probe.y;
      OverworldAnimManager_SetPosition(anim, &at);
      g->heightFound = TRUE;
    }
  }
  const GrassKindInfo info = Kind(kind);
  if (g->state == GRASS_SWAY) {
    Billboard_AdvanceAnim(g->billboard, 4096);
    // Mud grass starting at frame 0 reaches frame 2 on the second tick. The third tick then pins
    // it there and begins to watch the tile.
    if (WholeFrame(g->billboard) >= info.threshold) g->state = GRASS_HOLD;
    return;
  }
  if (g->state == GRASS_HOLD) {
    // Sets the exact resting frame, which also serves grass made without a sway that has not
    // advanced at all.
    Billboard_SetFrameNum(g->billboard, (u32)(info.threshold * 4096));
    if (kind != TALL) Billboard_AdvanceAnim(g->billboard, 0);
    g->state = GRASS_WATCH;
  }
  // The grass lasts as long as the object's tile is the one it was made for; a change in either
  // coordinate ends it.
  if (MapObject_GetX(g->args.object) != g->args.tileX || MapObject_GetZ(g->args.object) != g->args.tileZ)
    FieldEffectManager_FinishAnimManager(anim);
}

void GrassRender(OverworldAnimManager *anim, void *work, u32 kind) {
  auto *g = (GrassEffect *)work;
  // Mud grass leaves the graphics out of this comparison. GrassTick still compares them for all
  // three kinds.
  const bool same = kind == MUD ? SameObject(g->args.object, g->localID, g->mapID)
                                : SameGraphics(g->args.object, g->graphicsID, g->localID, g->mapID);
  if (!same) {
    FieldEffectManager_FinishAnimManager(anim);
    return;
  }
  VEC_Vec at;
  OverworldAnimManager_GetPosition(anim, &at);
  Billboard_SetPos(g->billboard, &at);
}

void GrassExit(OverworldAnimManager *, void *work) {
  auto *g = (GrassEffect *)work;
  // The pointer can be null if no billboard was made, and it is cleared so that a second exit
  // would delete nothing.
  if (g->billboard) Billboard_Delete(g->billboard);
  g->billboard = nullptr;
}

// The manager's callbacks have no parameter for the kind, so each kind gets its own thin set that
// passes it on. The exit needs no kind and is shared.
BOOL TallInit(OverworldAnimManager *a, void *w) { return GrassInit(a, w, TALL); }
void TallTick(OverworldAnimManager *a, void *w) { GrassTick(a, w, TALL); }
void TallRender(OverworldAnimManager *a, void *w) { GrassRender(a, w, TALL); }
BOOL VeryTallInit(OverworldAnimManager *a, void *w) { return GrassInit(a, w, VERY_TALL); }
void VeryTallTick(OverworldAnimManager *a, void *w) { GrassTick(a, w, VERY_TALL); }
void VeryTallRender(OverworldAnimManager *a, void *w) { GrassRender(a, w, VERY_TALL); }
BOOL MudInit(OverworldAnimManager *a, void *w) { return GrassInit(a, w, MUD); }
void MudTick(OverworldAnimManager *a, void *w) { GrassTick(a, w, MUD); }
void MudRender(OverworldAnimManager *a, void *w) { GrassRender(a, w, MUD); }

BOOL RippleInit(OverworldAnimManager *anim, void *work) {
  auto *r = (RippleEffect *)work;
  r->args = *(const FollowerArgs *)OverworldAnimManager_GetUserData(anim);
  r->graphicsID = (s32)MapObject_GetEffectiveGraphicsID(r->args.object);
  r->localID = (s32)MapObject_GetLocalID(r->args.object);
  r->mapID = OwnerMap(r->args.object);
  const VEC_Vec zero = {0, 0, 0};
  // Zero is only a placeholder. RippleRender takes the position from the map object each time and
  // never reads this one.
  OverworldAnimManager_SetPosition(anim, &zero);
  r->billboard = ov5_021DF84C(r->args.manager, 3, &zero);
  return TRUE;
}

// The user value sets how long the ripple lives. Mode 0 plays once and ends at frame 12. Any other
// mode rewinds to frame 0 and repeats, and mode 1 also ends as soon as the object stops showing
// its ripple.
void RippleTick(OverworldAnimManager *anim, void *work) {
  auto *r = (RippleEffect *)work;
  const s32 mode = OverworldAnimManager_GetUserInt(anim);
  if (!SameGraphics(r->args.object, r->graphicsID, r->localID, r->mapID) ||
      (mode == 1 && !MapObject_IsRippleShown(r->args.object))) {
    FieldEffectManager_FinishAnimManager(anim);
    return;
  }
  Billboard_AdvanceAnim(r->billboard, 4096);
  if (WholeFrame(r->billboard) < kRippleFrames) return;
  if (mode == 0) FieldEffectManager_FinishAnimManager(anim);
  else Billboard_SetFrameNum(r->billboard, 0);
}

void RippleRender(OverworldAnimManager *anim, void *work) {
  auto *r = (RippleEffect *)work;
  if (!SameGraphics(r->args.object, r->graphicsID, r->localID, r->mapID)) {
    FieldEffectManager_FinishAnimManager(anim);
    return;
  }
  VEC_Vec at;
  MapObject_GetPosPtr(r->args.object, &at);
  // Moves the ripple half a tile along z from the object's own position. It is added to a local
  // copy, so the object does not move.
  at.z += kHalfTile;
  Billboard_SetPos(r->billboard, &at);
}

void RippleExit(OverworldAnimManager *, void *work) {
  auto *r = (RippleEffect *)work;
  if (r->billboard) Billboard_Delete(r->billboard);
  r->billboard = nullptr;
}

BOOL DustInit(OverworldAnimManager *anim, void *work) {
  auto *d = (LandingDustEffect *)work;
  d->args = *(const FollowerArgs *)OverworldAnimManager_GetUserData(anim);
  d->localID = (s32)MapObject_GetLocalID(d->args.object);
  d->mapID = OwnerMap(d->args.object);
  const u32 variant = (u32)OverworldAnimManager_GetUserInt(anim);
  VEC_Vec at;
  OverworldAnimManager_GetPosition(anim, &at);
  // The modulo keeps the index inside the table for any user value. The position was worked out by
  // Dust and handed over through the manager.
  d->billboard = ov5_021DF84C(d->args.manager, sLandingDustSets[variant % UMB_WORLD_DUST_VARIANTS], &at);
  return TRUE;
}

// Unlike grass and ripple, the dust does not look at its object again: it plays nine frames where
// it was made and ends, even if the object has moved on.
void DustTick(OverworldAnimManager *anim, void *work) {
  auto *d = (LandingDustEffect *)work;
  Billboard_AdvanceAnim(d->billboard, 4096);
  if (WholeFrame(d->billboard) >= kDustFrames) FieldEffectManager_FinishAnimManager(anim);
}

void DustRender(OverworldAnimManager *anim, void *work) {
  VEC_Vec at;
  OverworldAnimManager_GetPosition(anim, &at);
  Billboard_SetPos(((LandingDustEffect *)work)->billboard, &at);
}

void DustExit(OverworldAnimManager *, void *work) {
  auto *d = (LandingDustEffect *)work;
  if (d->billboard) Billboard_Delete(d->billboard);
  d->billboard = nullptr;
}

// Does not set stopped or finished, so the work has to arrive zeroed or PatchTick would never
// start the animation.
BOOL PatchInit(OverworldAnimManager *anim, void *work) {
  auto *p = (RadarGrassPatch *)work;
  p->args = *(const RadarGrassPatchArgs *)OverworldAnimManager_GetUserData(anim);
  p->kind = OverworldAnimManager_GetUserInt(anim);
  // The patch stands at the tile's centre in x and 9 units into it in z. Tile 2 gives an x of
  // 0x28000 and a z of 0x29000.
  VEC_Vec at = {p->args.tileX * kTile + kHalfTile, 0, p->args.tileZ * kTile + 0x9000};
  MapObject_RecalculatePositionHeight(p->args.fieldSystem, &at);
  // Lifts the patch one unit above the ground height.
  at.y += 4096;
  OverworldAnimManager_SetPosition(anim, &at);
  p->billboard = ov5_021DF84C(p->args.manager, p->kind == 0 ? 5 : p->kind == 1 ? 6 : 7, &at);
  return TRUE;
}

void PatchTick(OverworldAnimManager *, void *work) {
  auto *p = (RadarGrassPatch *)work;
  if (p->stopped) return;
  // The patch does not end itself when its animation is over. It stays in place with finished set,
  // which ov5_021F31A8 reports, so whoever started it has to remove it.
  if (Billboard_AdvanceAnim(p->billboard, 4096)) p->finished = p->stopped = TRUE;
}

void PatchRender(OverworldAnimManager *anim, void *work) {
  VEC_Vec at;
  OverworldAnimManager_GetPosition(anim, &at);
  Billboard_SetPos(((RadarGrassPatch *)work)->billboard, &at);
}

void PatchExit(OverworldAnimManager *, void *work) {
  auto *p = (RadarGrassPatch *)work;
  if (p->billboard) Billboard_Delete(p->billboard);
  p->billboard = nullptr;
}

} // namespace

// Work sizes from the ROM; the operations are the program's. The splashes
// are the one-shot animated model's.
QZ_MACHDATA static OverworldAnimManagerFuncs Unk_ov5_022004EC = {(s32)sizeof(GrassEffect), TallInit, GrassExit,
                                                                 TallTick, TallRender};
// The entries run work size, init, exit, tick, render. The last three share one signature, so
// swapping them would still compile. The size has to match the struct that the callbacks cast
// their work to.
QZ_ASSET(QZ_GAME_CODE, "ground_step_effects_Unk_ov5_022004EC", Unk_ov5_022004EC, "s32,ptr*4")
QZ_MACHDATA static OverworldAnimManagerFuncs Unk_ov5_02200620 = {(s32)sizeof(GrassEffect), VeryTallInit, GrassExit,
                                                                 VeryTallTick, VeryTallRender};
QZ_ASSET(QZ_GAME_CODE, "ground_step_effects_Unk_ov5_02200620", Unk_ov5_02200620, "s32,ptr*4")
QZ_MACHDATA static OverworldAnimManagerFuncs Unk_ov5_0220064C = {(s32)sizeof(GrassEffect), MudInit, GrassExit,
                                                                 MudTick, MudRender};
QZ_ASSET(QZ_GAME_CODE, "ground_step_effects_Unk_ov5_0220064C", Unk_ov5_0220064C, "s32,ptr*4")
QZ_MACHDATA static OverworldAnimManagerFuncs Unk_ov5_02200588 = {(s32)sizeof(RippleEffect), RippleInit, RippleExit,
                                                                 RippleTick, RippleRender};
QZ_ASSET(QZ_GAME_CODE, "ground_step_effects_Unk_ov5_02200588", Unk_ov5_02200588, "s32,ptr*4")
QZ_MACHDATA static OverworldAnimManagerFuncs Unk_ov5_022005C4 = {(s32)sizeof(LandingDustEffect), DustInit, DustExit,
                                                                 DustTick, DustRender};
QZ_ASSET(QZ_GAME_CODE, "ground_step_effects_Unk_ov5_022005C4", Unk_ov5_022005C4, "s32,ptr*4")
QZ_MACHDATA static OverworldAnimManagerFuncs Unk_ov5_02200514 = {(s32)sizeof(RadarGrassPatch), PatchInit, PatchExit,
                                                                 PatchTick, PatchRender};
QZ_ASSET(QZ_GAME_CODE, "ground_step_effects_Unk_ov5_02200514", Unk_ov5_02200514, "s32,ptr*4")

namespace {

// Plays a one-shot model and returns null when the manager or the renderer is absent. Despite its
// name, lift is added to z and not to the height.
OverworldAnimManager *Splash(MapObject *object, u32 kind, s32 tileX, s32 tileY, s32 tileZ, FX_fx32 lift) {
  FieldEffectManager *manager = MapObject_GetFieldEffectManager(object);
  if (!manager || !FieldEffectManager_HasRenderer(manager, kind)) return nullptr;
  FieldEffectOneShotArgs args = {manager,
                                 (FieldEffectModelAnimContext *)FieldEffectManager_GetRendererContext(manager, kind)};
  // y steps of the tile raise z by 1/512 of a unit each; y itself is the
  // object's previous height less one step, whichever tile was passed.
  const VEC_Vec at = {tileX * kTile + kHalfTile, MapObject_GetYPrev(object) * kHalfTile - kHalfTile,
                      tileZ * kTile + kHalfTile + tileY * 8 + lift};
  return FieldEffectManager_InitAnimManager(manager, &sFieldEffectOneShotFuncs, &at, 0, &args,
                                            MapObject_CalculateTaskPriority(object, 2));
}

// No position is passed, since GrassInit works it out from the tile in the arguments. steppedIn
// travels as the user value. Null comes back when the manager or this kind's renderer is absent.
OverworldAnimManager *Grass(MapObject *object, u32 steppedIn, u32 kind, const OverworldAnimManagerFuncs *funcs) {
  FieldEffectManager *manager = MapObject_GetFieldEffectManager(object);
  const u32 renderer = Kind(kind).renderer;
  if (!manager || !FieldEffectManager_HasRenderer(manager, renderer)) return nullptr;
  GrassArgs args = {MapObject_GetX(object),
                    MapObject_GetY(object),
                    MapObject_GetZ(object),
                    MapObject_FieldSystem(object),
                    manager,
                    FieldEffectManager_GetRendererContext(manager, renderer),
                    object};
  return FieldEffectManager_InitAnimManager(manager, funcs, nullptr, (s32)steppedIn, &args,
                                            MapObject_CalculateTaskPriority(object, 2));
}

OverworldAnimManager *Dust(MapObject *object, const VEC_Vec &lift, u32 variant) {
  FieldEffectManager *manager = MapObject_GetFieldEffectManager(object);
  if (!manager || !FieldEffectManager_HasRenderer(manager, LANDING_DUST_RENDERER_KIND)) return nullptr;
  FollowerArgs args = {MapObject_FieldSystem(object), manager,
                       FieldEffectManager_GetRendererContext(manager, LANDING_DUST_RENDERER_KIND), object};
  VEC_Vec at;
  MapObject_GetPosPtr(object, &at);
  // The object's tile coordinates are written over its current position before the lift is added,
  // so the offset counts from the tile and not from a point between two tiles.
  VecFx32_SetPosFromMapCoords(MapObject_GetX(object), MapObject_GetZ(object), &at);
  VEC_Add(&at, &lift, &at);
  return FieldEffectManager_InitAnimManager(manager, &Unk_ov5_022005C4, &at, (s32)variant, &args,
                                            MapObject_CalculateTaskPriority(object, 2));
}

} // namespace

OverworldAnimManager *ov5_021F2AE4(MapObject *object, s32 tileX, s32 tileY, s32 tileZ) {
  // The puddle splash is drawn one unit further along z than the mud splash, which passes 0.
  return Splash(object, PUDDLE_SPLASH_RENDERER_KIND, tileX, tileY, tileZ, 4096);
}
OverworldAnimManager *ov5_021F2C38(MapObject *object, s32 tileX, s32 tileY, s32 tileZ) {
  return Splash(object, MUD_SPLASH_RENDERER_KIND, tileX, tileY, tileZ, 0);
}
OverworldAnimManager *ov5_021F2EA4(MapObject *object, u32 steppedIn) {
  return Grass(object, steppedIn, TALL, &Unk_ov5_022004EC);
}
OverworldAnimManager *ov5_021F3844(MapObject *object, u32 steppedIn) {
  return Grass(object, steppedIn, VERY_TALL, &Unk_ov5_02200620);
}
OverworldAnimManager *ov5_021F3AEC(MapObject *object, u32 steppedIn) {
  return Grass(object, steppedIn, MUD, &Unk_ov5_0220064C);
}

OverworldAnimManager *ov5_021F331C(MapObject *object, u32 mode) {
  FieldEffectManager *manager = MapObject_GetFieldEffectManager(object);
  if (!manager || !FieldEffectManager_HasRenderer(manager, RIPPLE_RENDERER_KIND)) return nullptr;
  FollowerArgs args = {MapObject_FieldSystem(object), manager,
                       FieldEffectManager_GetRendererContext(manager, RIPPLE_RENDERER_KIND), object};
  const VEC_Vec zero = {0, 0, 0};
  // The mode becomes the user value that RippleTick reads on each tick.
  return FieldEffectManager_InitAnimManager(manager, &Unk_ov5_02200588, &zero, (s32)mode, &args,
                                            MapObject_CalculateTaskPriority(object, 2));
}

// Plain landing dust: variant 0, moved half a tile along z. It skips the special-world check that
// ov5_021F3678 makes.
OverworldAnimManager *ov5_021F3638(MapObject *object) { return Dust(object, {0, 0, kHalfTile}, 0); }

OverworldAnimManager *ov5_021F3678(MapObject *object, u32 variant) {
  FieldEffectManager *manager = MapObject_GetFieldEffectManager(object);
  auto *context = manager ? (FieldEffectBillboardContext *)FieldEffectManager_GetRendererContext(
                                manager, LANDING_DUST_RENDERER_KIND)
                          : nullptr;
  // The variant indexes the offset table below directly, so it must be checked here. The offsets
  // also need a context made with the special world's sets; otherwise the check fails and nothing
  // is placed.
  if (!context || !context->withUmbWorld || variant >= UMB_WORLD_DUST_VARIANTS) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  return Dust(object, sUmbWorldDustOffsets[variant], variant);
}

OverworldAnimManager *ov5_021F3154(FieldSystem *fieldSystem, s32 tileX, s32 tileZ, s32 kind) {
  auto *manager = (FieldEffectManager *)fieldSystem->fieldEffMan;
  if (!manager || !FieldEffectManager_HasRenderer(manager, GRASS_RENDERER_KIND)) return nullptr;
  RadarGrassPatchArgs args = {tileX, tileZ, fieldSystem, manager,
                         FieldEffectManager_GetRendererContext(manager, GRASS_RENDERER_KIND)};
  const VEC_Vec at = {tileX * kTile + kHalfTile, 0, tileZ * kTile + 0x9000};
  // There is no map object to derive a priority from, so a fixed 255 is used. PatchInit replaces
  // this position with one at ground height.
  return FieldEffectManager_InitAnimManager(manager, &Unk_ov5_02200514, &at, kind, &args, 255);
}

BOOL ov5_021F31A8(OverworldAnimManager *patch) {
  // A null patch counts as not finished. A caller that waits for the end has to handle the null
  // returned when the grass renderer is absent, or it would wait forever.
  return patch ? ((RadarGrassPatch *)OverworldAnimManager_GetFuncsContext(patch))->finished : FALSE;
}

// The radar's names for its shaking patches.
OverworldAnimManager *RadarPatch_StartShakeAnim(FieldSystem *fieldSystem, s32 x, s32 z, u32 style) {
  return ov5_021F3154(fieldSystem, x, z, (s32)style);
}
BOOL RadarPatch_IsShakeAnimDone(OverworldAnimManager *anim) { return ov5_021F31A8(anim); }

} // namespace QZ_NS
