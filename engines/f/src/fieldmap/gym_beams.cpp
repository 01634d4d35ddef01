// The beams reach up to five tiles; between two table steps the offset and
// scale move by tenths of a tile.
#include "f/gym_beams.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/field_effect_manager.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/map_object.h"
#include "f/overworld_anim_manager.h"
#include "f/services.h"
#include "g3d/g3d_mdl.h"

namespace QZ_NS {

// Draws beams that reach out from trainers and shorten when something stands in their way, along
// with the static props that go with them. One context, made by ov5_021F47B0, owns the models and
// the animation, and each beam or prop draws from it, so it must outlive them. On each tick a beam
// scans the tiles ahead of its trainer and derives offset and scale from tables indexed by
// direction and step. The render callback then draws at the position which the tick stored in the
// manager.
QZ_MACHDATA static u32 Unk_ov5_0220079C[BEAM_MODELS];
QZ_ASSET(QZ_GAME_CODE, "gym_beams_Unk_ov5_0220079C", Unk_ov5_0220079C, "u32")
QZ_MACHDATA static u32 Unk_ov5_02200750[1];
QZ_ASSET(QZ_GAME_CODE, "gym_beams_Unk_ov5_02200750", Unk_ov5_02200750, "u32")
QZ_MACHDATA static VEC_Vec Unk_ov5_022008E0[BEAM_DIRECTIONS][BEAM_STEPS];
QZ_ASSET(QZ_GAME_CODE, "gym_beams_Unk_ov5_022008E0", Unk_ov5_022008E0, "s32*3")
QZ_MACHDATA static VEC_Vec Unk_ov5_022007C0[BEAM_DIRECTIONS][BEAM_STEPS];
QZ_ASSET(QZ_GAME_CODE, "gym_beams_Unk_ov5_022007C0", Unk_ov5_022007C0, "s32*3")
QZ_MACHDATA static BeamRotation Unk_ov5_0220077C[BEAM_DIRECTIONS];
QZ_ASSET(QZ_GAME_CODE, "gym_beams_Unk_ov5_0220077C", Unk_ov5_0220077C, "u16*4")

namespace {

enum : u32 { OUTSIDE_RANGE = 1, OTHER_OBJECT = 4 };
constexpr FX_fx32 kTile = 0x10000, kTenth = 0x1999;

// Wraps the direction so that it always fits the tables; the cast to unsigned keeps a negative
// value from giving a negative index.
u32 Dir(s32 d) { return (u32)d % BEAM_DIRECTIONS; }
s32 Clamp(s32 v, s32 lo, s32 hi) { return v < lo ? lo : v > hi ? hi : v; }

// Expects b->offset to be set already, as the position is the trainer's plus that offset.
void Common(OverworldAnimManager *anim, Beam *b, s32 d) {
  const BeamRotation &r = Unk_ov5_0220077C[Dir(d)];
  b->angles[0] = r.x, b->angles[1] = r.y, b->angles[2] = r.z;
  VEC_Vec at;
  MapObject_GetPosPtr(b->args.trainer, &at);
  VEC_Add(&at, &b->offset, &at);
  OverworldAnimManager_SetPosition(anim, &at);
}

void PlaceFromTables(OverworldAnimManager *anim, Beam *b, s32 d, s32 s) {
  b->offset = Unk_ov5_022008E0[Dir(d)][Clamp(s, 0, BEAM_STEPS - 1)];
  b->scale = Unk_ov5_022007C0[Dir(d)][Clamp(s, 0, BEAM_STEPS - 1)];
  Common(anim, b, d);
}

// Dividing before multiplying keeps the product small at the cost of a little precision: halfway
// from 0 to 65536 gives 6553 * 5 = 32765.
FX_fx32 Between(FX_fx32 a, FX_fx32 b, s32 tenths) { return a + (b - a) / 10 * tenths; }
VEC_Vec Between(const VEC_Vec &a, const VEC_Vec &b, s32 tenths) {
  return {Between(a.x, b.x, tenths), Between(a.y, b.y, tenths), Between(a.z, b.z, tenths)};
}

BOOL BeamInit(OverworldAnimManager *anim, void *work) {
  auto *b = (Beam *)work;
  b->args = *(const BeamArgs *)OverworldAnimManager_GetUserData(anim);
  b->direction = (s8)MapObject_GetFacingDir(b->args.trainer);
  b->animation = (Simple3DAnim *)FieldEffectManager_HeapAllocInit(b->args.manager, sizeof(Simple3DAnim), FALSE, 0);
  if (!b->animation) return FALSE;
  Simple3D_CreateRenderObject(&b->renderObj, &b->args.context->models[0]);
  FieldEffectManager_ApplyAnimCopyToModel(b->args.manager, b->animation, &b->args.context->models[0],
                                          &b->args.context->animation, 0);
  Simple3D_BindAnimToRenderObj(&b->renderObj, b->animation);
  // The step is read without being set here, so the work has to arrive zeroed. The beam then
  // starts at step 0 and the first tick stretches it.
  PlaceFromTables(anim, b, b->direction, b->step);
  return TRUE;
}

// Rescans every tick, so the beam follows a turning trainer and a moving obstacle. A clear path
// uses the table entry for the full reach; a blocked one blends two neighbouring entries by the
// distance to the hit.
void BeamTick(OverworldAnimManager *anim, void *work) {
  auto *b = (Beam *)work;
  const s32 f = MapObject_GetFacingDir(b->args.trainer);
  VEC_Vec p, hit;
  MapObject_GetPosPtr(b->args.trainer, &p);
  const s32 reach = b->args.reach;
  const s32 s = GymBeam_Scan(b->args.trainer, reach, &hit);
  b->direction = (s8)f, b->step = (s8)s;
  if (s == reach) {
    PlaceFromTables(anim, b, f, s);
  } else {
    FX_fx32 d = 0;
    switch (f) {
    case 0: d = p.z - hit.z; break;
    case 1: d = hit.z - p.z; break;
    case 2: d = p.x - hit.x; break;
    case 3: d = hit.x - p.x; break;
    default: break;
    }
    s32 n = d / kTile;
    n = Clamp(n < 0 ? -n : n, 0, reach);
    // The distance in whole tiles less one picks the first entry and the remainder picks its
    // neighbour. A hit 2.5 tiles away is 0x28000, so n is 2, a is 1, the remainder 0x8000 makes
    // bStep 2 and t is 5: halfway between entries 1 and 2.
    const s32 a = n - 1 < 0 ? 0 : n - 1;
    const FX_fx32 r = d % kTile;
    const s32 bStep = Clamp(r < 0 ? a - 1 : r > 0 ? a + 1 : a, 0, reach);
    s32 t = r / kTenth;
    if (t < 0) t = -t;
    const u32 dir = Dir(f);
    const s32 ai = Clamp(a, 0, BEAM_STEPS - 1), bi = Clamp(bStep, 0, BEAM_STEPS - 1);
    b->offset = Between(Unk_ov5_022008E0[dir][ai], Unk_ov5_022008E0[dir][bi], t);
    b->scale = Between(Unk_ov5_022007C0[dir][ai], Unk_ov5_022007C0[dir][bi], t);
    Common(anim, b, f);
  }
  Simple3D_UpdateAnim(b->animation, 4096, 1);
}

// Brings an angle into 0 to 359 degrees, reading it as signed. A stored 65446 is -90 and becomes
// 270; a plain modulo would give 286, because 65536 is not a multiple of 360. A positive 450
// becomes 90.
u16 Degrees(u16 v) {
  s32 a = (s16)v;
  if (a < 0) {
    while (a < 0) a += 360;
    return (u16)a;
  }
  return (u16)(v % 360);
}

void BeamRender(OverworldAnimManager *anim, void *work) {
  auto *b = (Beam *)work;
  VEC_Vec at;
  OverworldAnimManager_GetPosition(anim, &at);
  // Raises only the local copy by one tile, so the manager's position does not climb from frame to
  // frame.
  at.y += kTile;
  const u16 angles[3] = {Degrees(b->angles[0]), Degrees(b->angles[1]), Degrees(b->angles[2])};
  Simple3D_DrawRenderObjRotationAngles(&b->renderObj, &at, &b->scale, angles);
}

void BeamExit(OverworldAnimManager *, void *work) {
  auto *b = (Beam *)work;
  // The animation is null when BeamInit could not allocate it, and then there is nothing to
  // release.
  if (!b->animation) return;
  Simple3D_FreeAnimObject(b->animation);
  Heap_Free(b->animation);
  b->animation = nullptr;
}

BOOL PropInit(OverworldAnimManager *anim, void *work) {
  auto *p = (BeamProp *)work;
  p->kind = OverworldAnimManager_GetUserInt(anim);
  p->manager = (FieldEffectManager *)OverworldAnimManager_GetUserData(anim);
  p->context = (BeamContext *)FieldEffectManager_GetRendererContext(p->manager, BEAM_RENDERER_KIND);
  if (!p->context) return FALSE;
  // Model 0 is the beam itself, so prop kind 0 uses model 1 and so on.
  Simple3D_CreateRenderObject(&p->renderObj, &p->context->models[p->kind + 1]);
  return TRUE;
}

void PropNothing(OverworldAnimManager *, void *) {}

void PropRender(OverworldAnimManager *anim, void *work) {
  VEC_Vec at;
  OverworldAnimManager_GetPosition(anim, &at);
  Simple3D_DrawRenderObjWithPos(&((BeamProp *)work)->renderObj, &at);
}

} // namespace

// Work sizes from the ROM; the operations are the program's.
QZ_MACHDATA static OverworldAnimManagerFuncs Unk_ov5_02200754 = {(s32)sizeof(Beam), BeamInit, BeamExit, BeamTick,
                                                                 BeamRender};
QZ_ASSET(QZ_GAME_CODE, "gym_beams_Unk_ov5_02200754", Unk_ov5_02200754, "s32,ptr*4")
QZ_MACHDATA static OverworldAnimManagerFuncs Unk_ov5_02200768 = {(s32)sizeof(BeamProp), PropInit, PropNothing,
                                                                 PropNothing, PropRender};
QZ_ASSET(QZ_GAME_CODE, "gym_beams_Unk_ov5_02200768", Unk_ov5_02200768, "s32,ptr*4")

s32 GymBeam_Scan(MapObject *trainer, s32 reach, VEC_Vec *hit) {
  // Returns the number of free tiles ahead, or the full reach when nothing blocks. With the third
  // tile blocked it returns 2. hit is written on every path: the blocker's position, or the centre
  // of the last tile looked at.
  if (reach <= 0) {
    ErrorHandling_AssertFail();
    reach = 1;
  }
  s32 x = MapObject_GetX(trainer), y = MapObject_GetY(trainer), z = MapObject_GetZ(trainer);
  const s32 f = MapObject_GetFacingDir(trainer);
  VEC_Vec p;
  MapObject_GetPosPtr(trainer, &p);
  for (s32 i = 0; i < reach; i++) {
    x += MapObject_GetDxFromDir(f), z += MapObject_GetDzFromDir(f);
    const u32 flags = MapObject_CheckCollisionAt(trainer, &p, x, y, z, f);
    // A tile that is merely outside the trainer's movement range does not stop the beam.
    if (flags == 0 || flags == OUTSIDE_RANGE) continue;
    if (flags == OTHER_OBJECT) {
      MapObject *other = MapObjectMan_FindObjectAtCoords(MapObject_MapObjectManager(trainer), x, z, TRUE);
      // Uses the object's actual position and not its tile's centre, so the beam changes length
      // smoothly while the object walks.
      if (other) MapObject_GetPosPtr(other, hit);
      else ErrorHandling_AssertFail(), *hit = {x * kTile + 0x8000, 0, z * kTile + 0x8000};
      return i;
    }
    *hit = {x * kTile + 0x8000, 0, z * kTile + 0x8000};
    return i;
  }
  *hit = {x * kTile + 0x8000, 0, z * kTile + 0x8000};
  return reach;
}

void *ov5_021F47B0(FieldEffectManager *manager) {
  auto *c = (BeamContext *)FieldEffectManager_HeapAllocInit(manager, sizeof(BeamContext), FALSE, 0);
  if (!c) return nullptr;
  c->manager = manager;
  for (u32 i = 0; i < BEAM_MODELS; i++) FieldEffectManager_LoadModel(manager, &c->models[i], 0, Unk_ov5_0220079C[i], FALSE);
  // Fog is turned off for the beam's model only; the props keep their setting.
  if (c->models[0].model) QVS_G3dMdlSetMdlFogEnableFlagAll(c->models[0].model, 0);
  FieldEffectManager_LoadAnimation(manager, &c->animation, 0, Unk_ov5_02200750[0], FALSE);
  return c;
}

void ov5_021F47CC(void *context) {
  auto *c = (BeamContext *)context;
  if (!c) return;
  for (Simple3DModel &m : c->models) Simple3D_FreeModel(&m);
  Simple3D_FreeAnimation(&c->animation);
  FieldEffectManager_HeapFree(c);
}

OverworldAnimManager *ov5_021F4840(FieldEffectManager *manager, MapObject *trainer, s32 reach, u32 priorityOffset) {
  auto *c = (BeamContext *)FieldEffectManager_GetRendererContext(manager, BEAM_RENDERER_KIND);
  // The reach doubles as a table index when the path is clear, so it must stay below BEAM_STEPS.
  if (!c || reach <= 0 || reach >= (s32)BEAM_STEPS) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  BeamArgs args = {reach, manager, c, trainer};
  const u32 priority = MapObjectMan_GetTaskBasePriority(MapObject_MapObjectManager(trainer)) + priorityOffset;
  return FieldEffectManager_InitAnimManager(manager, &Unk_ov5_02200754, nullptr, 0, &args, priority);
}

// A kind past the eight props is a failed check and places nothing.
OverworldAnimManager *ov5_021F4CEC(FieldEffectManager *manager, s32 tileX, s32 tileZ, u32 kind) {
  if (kind >= BEAM_PROP_KINDS || !FieldEffectManager_GetRendererContext(manager, BEAM_RENDERER_KIND)) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  VEC_Vec at = {tileX * kTile + 0x8000, 0, tileZ * kTile + 0x8000};
  MapObject_RecalculatePositionHeight(FieldEffectManager_GetFieldSystem(manager), &at);
  // Sets the prop 3 units below the ground height and 4 units back along z from the tile's centre.
  at.y -= 0x3000;
  at.z -= 0x4000;
  return FieldEffectManager_InitAnimManager(manager, &Unk_ov5_02200768, &at, (s32)kind, manager, 0);
}

} // namespace QZ_NS
