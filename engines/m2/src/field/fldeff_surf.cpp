// The water side of the field effects. The surfing creature rides under the
// player, bobbing, with a wake that grows behind him while he moves on and
// shrinks while he stands; splashes follow it or play once where they are
// put; the fishing line hangs from the rod; bubbles rise from a diver. The
// surf start and the waterfall ride are plain tasks of the field.
#include "m2/fldeff_surf.h"

#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_mtx.h"
#include "host/asset.h"

#include "m2/comm_player.h"
#include "m2/field_acmd.h"
#include "m2/field_actor.h"
#include "m2/field_effects.h"
#include "m2/field_g3d_obj.h"
#include "m2/field_phenomena.h"
#include "m2/field_player.h"
#include "m2/field_rail_actor.h"
#include "m2/field_waterfall.h"
#include "m2/fieldmap.h"
#include "m2/g3d_object.h"
#include "m2/g3d_sys.h"
#include "m2/game_data.h"
#include "m2/map_tile.h"
#include "m2/math.h"
#include "m2/tcb.h"

namespace QZ_NS {

// Lengths are fixed point with 12 fraction bits, so ONE is 1.0 and a tile is 16.0 units. The bob
// runs between 1.0 and 4.0 in steps of 0.25, which makes 12 updates up and 12 down.
// WAKE_SCALE_UNIT is about a hundredth of WAKE_MAX, since 262144 / 2621 gives 100.
enum : FX_fx32 {
  ONE = 0x1000,
  TILE = 16 * ONE,
  BOB_LOW = ONE,
  BOB_HIGH = 4 * ONE,
  BOB_STEP = ONE / 4,
  WAKE_STEP = 4 * ONE,
  WAKE_MAX = 64 * ONE,
  WAKE_SCALE_UNIT = 2621,
};

// The MDL and ANM values, like FISHING_ANM_ID, are file indices in the effects' archive. OBJ_NONE
// marks a u16 object handle that holds no object, and every use of a handle that may be missing
// has to test for it.
enum : u32 {
  MDL_SURF_VOSKEL = 49,
  MDL_WAKE = 54,
  ANM_WAKE_A = 111,
  ANM_WAKE_B = 140,
  MDL_FISHING = 84,
  FISHING_ANM_ID = 107,
  OBJ_NONE = 0xFFFF,
  OBJCODE_TALL_RIDE_A = 160,
  OBJCODE_TALL_RIDE_B = 161,
  ACMD_SURF_JUMP = 52,
  ACMD_SURF_EDGE_JUMP = 56,
  BUBBLE_SPAWN_FRAMES = 120,
  BUBBLE_CHANGES = 4,
};

// The direction tables have one entry per facing. Throughout this code 0 points to -z, 1 to +z, 2
// to -x and 3 to +x, and readers mask the facing with 3 before indexing.
QZ_MACHDATA SurfDirAngles SURF_VOSKEL_ROTATIONS[4];
QZ_ASSET(QZ_GAME_CODE, "fldeff_surf_SURF_VOSKEL_ROTATIONS", SURF_VOSKEL_ROTATIONS, "u16*3")
QZ_MACHDATA VEC_Vec SURF_VOSKEL_WAKE_OFFSETS[4];
QZ_ASSET(QZ_GAME_CODE, "fldeff_surf_SURF_VOSKEL_WAKE_OFFSETS", SURF_VOSKEL_WAKE_OFFSETS, "fx32*3")
QZ_MACHDATA SurfDirAngles SURF_VOSKEL_WAKE_ROTATIONS[4];
QZ_ASSET(QZ_GAME_CODE, "fldeff_surf_SURF_VOSKEL_WAKE_ROTATIONS", SURF_VOSKEL_WAKE_ROTATIONS, "u16*3")
QZ_MACHDATA s8 FISHING_LINE_DEPTHS[2][4];
QZ_ASSET(QZ_GAME_CODE, "fldeff_surf_FISHING_LINE_DEPTHS", FISHING_LINE_DEPTHS, "s8*4")
QZ_MACHDATA u32 BUBBLE_FILE_IDS[3];
QZ_ASSET(QZ_GAME_CODE, "fldeff_surf_BUBBLE_FILE_IDS", BUBBLE_FILE_IDS, "u32")
QZ_MACHDATA u32 BUBBLE_MDL_INDEX;
QZ_ASSET(QZ_GAME_CODE, "fldeff_surf_BUBBLE_MDL_INDEX", BUBBLE_MDL_INDEX, "u32")
QZ_MACHDATA u32 BUBBLE_ANM_INDICES[2];
QZ_ASSET(QZ_GAME_CODE, "fldeff_surf_BUBBLE_ANM_INDICES", BUBBLE_ANM_INDICES, "u32")

// The splash types' models and their two animations.
QZ_MACHDATA static u16 SURF_SPLASH_FILES[SURF_SPLASH_TYPES][3] = {
    {55, 135, 112}, {58, 115, 103}, {57, 114, 102}, {59, 116, 104}, {56, 113, 101}};

namespace {

// Registers one model with its animations as a resource group and returns the group's handle. The
// animations keep the order of the array, and a count of 0 lets anims be null because the loop
// then reads nothing.
u16 AddGroup(FieldG3DObjSystem *objs, FieldEffects *effects, u32 model, const u16 *anims, u32 count) {
  FieldG3DObjResRequest req;
  FieldG3DObjResRequest_Clear(&req);
  QJL_ArcTool *arc = FieldEffects_GetArc(effects);
  FieldG3DObjResRequest_SetModel(&req, arc, model);
  FieldG3DObjResRequest_SetAnmArc(&req, arc);
  for (u32 i = 0; i < count; i++) FieldG3DObjResRequest_AddAnm(&req, anims[i]);
  return FieldG3DObjSystem_AddResGroup(objs, &req, FALSE);
}

// Writes straight into the object's transform, so the change holds until the next write. The scale
// is the same on all three axes, and an object without a transform is left alone.
void Place(FieldG3DObjSystem *objs, u16 obj, const SurfDirAngles &a, const VEC_Vec &pos, FX_fx32 scale) {
  QJL_G3DObjStatus *st = FieldG3DObjSystem_GetObjTransform(objs, obj);
  if (!st) return;
  MAT3_RotationEulerZYX(a.x, a.y, a.z, &st->rotate);
  st->trans = pos;
  st->scale = {scale, scale, scale};
}

} // namespace

// ---------------------------------------------------------------- kind 3: the surfing creature

struct SurfVoskelRes {
  FieldEffects *effects;
  FieldG3DObjSystem *objs;
  u16 creatureGroup, wakeGroup;
  u16 creature, wake;
};

// The start parameters, built on the stack by FldeffSurfVoskel_Start and copied whole into the
// task's work by the init, so nothing keeps a pointer to the local.
struct SurfVoskelStart {
  SurfVoskelRes *res;
  FieldActor *actor;
  u16 uid, zone;
  u32 dir;
  VEC_Vec pos;
  u32 mode;
};

// The wake is measured from two points. The anchor is where its far end lies, and last is the
// actor's position at the previous update, which tells whether he stood still. The scale comes
// from the distance between anchor and actor.
struct SurfWake {
  u16 hidden;
  u16 dir;
  VEC_Vec anchor;
  VEC_Vec last;
  u16 obj;
  FX_fx32 scale;
  VEC_Vec extra;
};

// The per-task state. The mode decides how far the creature follows the actor, and bobStep carries
// the direction of the bob in its sign.
struct SurfVoskelWork {
  u8 mode;
  u8 wakeDisabled;
  u16 facing;
  FX_fx32 bob, bobStep;
  u16 creature;
  SurfVoskelStart start;
  SurfWake wake;
};
// The work lives in a block of fixed size owned by the effect system, so a field added here must
// still fit or the build stops.
static_assert(sizeof(SurfVoskelWork) <= FIELD_EFFECT_WORK_SIZE, "the surfing creature's work");

void *FldeffSurfVoskel_Create(FieldEffects *effects, HeapID heap) {
  SurfVoskelRes *r = (SurfVoskelRes *)QJL_HeapAlloc(heap, sizeof(SurfVoskelRes), TRUE);
  r->effects = effects;
  r->objs = FieldEffects_GetFieldMapData(effects);
  // Set before the early return below, so that without an object system the later updates and
  // draws find OBJ_NONE and skip the models.
  r->creature = r->wake = OBJ_NONE;
  if (!r->objs) return r;
  const u16 wakeAnims[2] = {ANM_WAKE_A, ANM_WAKE_B};
  r->creatureGroup = AddGroup(r->objs, effects, MDL_SURF_VOSKEL, nullptr, 0);
  r->wakeGroup = AddGroup(r->objs, effects, MDL_WAKE, wakeAnims, 2);
  const VEC_Vec origin = {0, 0, 0};
  r->creature = FieldG3DObjSystem_AddObj(r->objs, r->creatureGroup, 0, &origin);
  r->wake = FieldG3DObjSystem_AddObj(r->objs, r->wakeGroup, 0, &origin);
  // With manual drawing both objects appear only when this effect's draw functions ask for them,
  // which lets the effect choose the moment and leave the wake out.
  FieldG3DObjSystem_SetObjectManualDraw(r->objs, r->creature, TRUE);
  FieldG3DObjSystem_SetObjectManualDraw(r->objs, r->wake, TRUE);
  // The wake stays hidden until an update has found a length worth showing.
  FieldG3DObjSystem_SetObjectHidden(r->objs, r->wake, TRUE);
  return r;
}

void FldeffSurfVoskel_Delete(FieldEffects *, void *data) {
  SurfVoskelRes *r = (SurfVoskelRes *)data;
  if (!r) return;
  if (r->objs) {
    // The objects go before the groups they were made from, because they use the groups' model and
    // animations.
    FieldG3DObjSystem_FreeObj(r->objs, r->creature);
    FieldG3DObjSystem_FreeObj(r->objs, r->wake);
    FieldG3DObjSystem_FreeResGroup(r->objs, r->creatureGroup);
    FieldG3DObjSystem_FreeResGroup(r->objs, r->wakeGroup);
  }
  QJL_HeapFree(r);
}

static void Bob(SurfVoskelWork *w) {
  w->bob += w->bobStep;
  // Both ends clamp before the step turns round, so the height cannot drift out of its range. From
  // 1.0 the twelfth step reaches 4.0 and flips bobStep to -0.25, and twelve more bring it back to
  // 1.0.
  if (w->bob > BOB_HIGH - 1) {
    w->bob = BOB_HIGH;
    w->bobStep = -w->bobStep;
  } else if (w->bob <= BOB_LOW) {
    w->bob = BOB_LOW;
    w->bobStep = -w->bobStep;
  }
}

// The wake behind the actor at A, along the facing axis (axis vector r on
// rails: the anchor moves by it and the length is the straight distance).
static void UpdateWake(SurfVoskelWork *w, SurfVoskelRes *res, const VEC_Vec &a, const VEC_Vec *rail) {
  SurfWake &k = w->wake;
  if (w->mode == SURF_FOLLOW_CARRIED || w->wakeDisabled) {
    // Clearing the direction makes the next full update see a turn and set a fresh anchor. Without
    // this the wake would stretch from where it lay before the pause to wherever the actor has
    // since been taken.
    k.dir = SURF_WAKE_NONE;
    // Only the disable switch hides the wake here. In the carried mode it keeps the visibility and
    // scale it last had.
    if (w->wakeDisabled) k.hidden = 1;
    return;
  }
  if (res->objs && res->wake != OBJ_NONE) FieldG3DObjSystem_StepObjAnmLoop(res->objs, res->wake, ONE);
  // Standing still means that all three coordinates equal those of the last update, so even a
  // change of height counts as movement.
  const BOOL still = a.x == k.last.x && a.y == k.last.y && a.z == k.last.z;
  // After a turn the old length lies along the wrong axis, so the anchor jumps to the actor. The
  // length is then 0 and the wake hides until he moves on.
  if (k.dir != w->facing) {
    k.dir = w->facing;
    k.anchor = a;
  } else if (still) {
    // Moves a value by step but not past the target, the sign of step telling from which side it
    // comes. With WAKE_STEP at 4.0 a full wake of 64.0 is gone after 16 updates of standing.
    auto toward = [](FX_fx32 v, FX_fx32 step, FX_fx32 target) {
      const FX_fx32 n = v + step;
      return step > 0 ? (n > target ? target : n) : (n < target ? target : n);
    };
    if (rail) {
      k.anchor.x = toward(k.anchor.x, FX_Mul(rail->x, WAKE_STEP), a.x);
      k.anchor.z = toward(k.anchor.z, FX_Mul(rail->z, WAKE_STEP), a.z);
      // The height follows the actor at once, so the distance measured below shrinks along the
      // level only.
      k.anchor.y = a.y;
    } else {
      switch (w->facing) {
      case 0: k.anchor.z = toward(k.anchor.z, -WAKE_STEP, a.z); break;
      case 1: k.anchor.z = toward(k.anchor.z, WAKE_STEP, a.z); break;
      case 2: k.anchor.x = toward(k.anchor.x, -WAKE_STEP, a.x); break;
      default: k.anchor.x = toward(k.anchor.x, WAKE_STEP, a.x); break;
      }
    }
  }
  FX_fx32 length;
  if (rail) {
    length = VEC_Distance(&k.anchor, &a);
  } else {
    // The signs are chosen so that the length is positive when the actor has moved the way he
    // faces. Facing 0 he moves to -z, so an anchor at z 40.0 and an actor at z 30.0 give 10.0.
    switch (w->facing) {
    case 0: length = k.anchor.z - a.z; break;
    case 1: length = a.z - k.anchor.z; break;
    case 2: length = k.anchor.x - a.x; break;
    default: length = a.x - k.anchor.x; break;
    }
  }
  // Past the limit the anchor is dragged along, exactly 64.0 behind the actor. If only the length
  // were clamped, the anchor would stay far back and the wake would not begin to shrink as soon as
  // he stops.
  if (length >= WAKE_MAX) {
    length = WAKE_MAX;
    if (rail) {
      k.anchor = {a.x - FX_Mul(rail->x, WAKE_MAX), a.y, a.z - FX_Mul(rail->z, WAKE_MAX)};
    } else {
      switch (w->facing) {
      case 0: k.anchor.z = a.z + WAKE_MAX; break;
      case 1: k.anchor.z = a.z - WAKE_MAX; break;
      case 2: k.anchor.x = a.x + WAKE_MAX; break;
      default: k.anchor.x = a.x - WAKE_MAX; break;
      }
    }
  }
  // On the grid the length turns negative when the actor moves against his facing, and the wake
  // then counts as having no length.
  if (length < 0) length = 0;
  // The division comes first and drops the remainder, so the scale moves in steps of 40. A length
  // of 4.0 is 16384, which gives 6 * 40 = 240, and the full 64.0 gives 100 * 40 = 4000, a little
  // under 1.0.
  k.scale = length / WAKE_SCALE_UNIT * 40;
  // On the grid one step of 40 is enough to show the wake, which takes a length of 2621. On rails
  // it takes two steps, a length of 5242.
  k.hidden = k.scale > (rail ? 40 : 39) ? 0 : 1;
  // Must stay the last step, as the standing test above compares with the position of the update
  // before.
  k.last = a;
}

// The rail's draw-offset direction for `dir`, level and of unit length.
static VEC_Vec RailDir(FieldActor *actor, u32 dir) {
  VEC_Fx16 d16 = {};
  RailActor_GetDrawOffsetByDir(actor, dir, &d16);
  VEC_Vec d = {d16.x, 0, d16.z};
  // The test keeps a zero vector away from the normalising, which has no direction to work with.
  // Callers then get zero and their offsets along it vanish.
  if (d.x || d.z) VEC_Normalize(&d, &d);
  return d;
}

// Runs in three stages: lift the player, derive the creature's position from his, then place both
// models. In the still mode the first two are skipped, so the creature stays at its start position
// with its start facing.
static void SurfVoskel_UpdateGrid(FldEffTask *t, void *work) {
  SurfVoskelWork *w = (SurfVoskelWork *)work;
  FieldActor *actor = w->start.actor;
  SurfVoskelRes *res = w->start.res;
  if (w->mode != SURF_FOLLOW_STILL && actor) {
    w->facing = (u16)GetActorFaceDir(actor);
    VEC_Vec outer;
    if (w->mode == SURF_FOLLOW_BOB) {
      Bob(w);
      const u16 code = FldAct_GetObjCode(actor);
      // The two listed object codes sit 7.0 higher than others. Their offset runs from 9.0 to 12.0
      // with the bob, where others get 2.0 to 5.0.
      const FX_fx32 lift = code == OBJCODE_TALL_RIDE_A || code == OBJCODE_TALL_RIDE_B ? 8 * ONE : ONE;
      outer = {0, w->bob + lift, 5 * ONE};
      FldAct_SetOuterDrawOffset(actor, &outer);
    } else {
      // In modes other than the bobbing one the actor's offset is read and left as it is, since
      // something else is in charge of it. It is still needed for the subtraction below.
      FldAct_GetOuterDrawOffset(actor, &outer);
    }
    VEC_Vec pos;
    CopyActorPosAllAdd(actor, &pos);
    // The actor's full position includes the lift just given to him, so it is taken out again.
    // Otherwise the creature would rise with the rider's offset and its own bob together.
    VEC_Subtract(&pos, &outer, &pos);
    // The bob starts at 1.0, so the creature moves between 0 and 3.0 above its base. The rider's
    // offset uses the same bob, which keeps the gap between them constant.
    if (w->mode != SURF_FOLLOW_CARRIED) pos.y += w->bob - ONE;
    FieldEffects_SetObjectPos(t, &pos);
    VEC_Vec a;
    CopyActorWPos(actor, &a);
    UpdateWake(w, res, a, nullptr);
  }
  // Tested only here, after the position and bob are updated, so that a splash following this
  // effect and callers asking for the bob height get live values without any model.
  if (!res->objs || res->creature == OBJ_NONE) return;
  VEC_Vec pos;
  FieldEffects_GetObjectPos(t, &pos);
  const u32 d = w->facing & 3;
  Place(res->objs, res->creature, SURF_VOSKEL_ROTATIONS[d], pos, ONE);
  // Returning before the placement leaves an old transform on the wake, which does no harm because
  // it is placed anew before it is shown again.
  if (w->wake.hidden) {
    FieldG3DObjSystem_SetObjectHidden(res->objs, res->wake, TRUE);
    return;
  }
  VEC_Vec at;
  VEC_Add(&pos, &w->wake.extra, &at);
  VEC_Add(&at, &SURF_VOSKEL_WAKE_OFFSETS[d], &at);
  Place(res->objs, res->wake, SURF_VOSKEL_WAKE_ROTATIONS[d], at, w->wake.scale);
  FieldG3DObjSystem_SetObjectHidden(res->objs, res->wake, FALSE);
}

// The rail variant of the update works out positions only. The models are turned and placed in
// SurfVoskel_DrawRail, since their rotation comes from the rail's direction and not from the
// tables.
static void SurfVoskel_UpdateRail(FldEffTask *t, void *work) {
  SurfVoskelWork *w = (SurfVoskelWork *)work;
  FieldActor *actor = w->start.actor;
  if (w->mode == SURF_FOLLOW_STILL || !actor) return;
  w->facing = (u16)GetActorFaceDir(actor);
  const VEC_Vec r0 = RailDir(actor, 0), r = RailDir(actor, w->facing);
  VEC_Vec outer = {0, 0, 0};
  if (w->mode == SURF_FOLLOW_BOB) {
    Bob(w);
    // Pushes the rider 7.0 against the rail's direction for facing 0, whichever way he faces. This
    // matches the grid, where the offset of 5.0 goes to +z at each facing.
    outer = {-FX_Mul(r0.x, 7 * ONE), w->bob + 5 * ONE, -FX_Mul(r0.z, 7 * ONE)};
    FldAct_SetOuterDrawOffset(actor, &outer);
  }
  VEC_Vec pos;
  CopyActorPosAllAdd(actor, &pos);
  VEC_Subtract(&pos, &outer, &pos);
  pos.y += w->bob - ONE;
  FieldEffects_SetObjectPos(t, &pos);
  VEC_Vec a;
  CopyActorWPos(actor, &a);
  UpdateWake(w, w->start.res, a, &r);
}

static void SurfVoskel_Init(FldEffTask *t, void *work) {
  SurfVoskelWork *w = (SurfVoskelWork *)work;
  std::memcpy(&w->start, FieldEffects_GetObjectParam(t), sizeof w->start);
  FieldEffects_SetObjectPos(t, &w->start.pos);
  w->mode = (u8)w->start.mode;
  w->facing = (u16)w->start.dir;
  w->bob = BOB_LOW;
  w->bobStep = BOB_STEP;
  w->creature = w->start.res->creature;
  w->wake = {};
  w->wake.hidden = 1;
  w->wake.dir = SURF_WAKE_NONE;
  w->wake.obj = w->start.res->wake;
  w->wake.scale = ONE;
  // Runs one update at once so that position and facing are set from the start. The rail test has
  // to agree with the one in FldeffSurfVoskel_Start that picks the task table.
  if (w->start.actor && (w->start.actor->status & FLDACT_RAIL))
    SurfVoskel_UpdateRail(t, work);
  else
    SurfVoskel_UpdateGrid(t, work);
}

static void SurfVoskel_Exit(FldEffTask *, void *work) {
  SurfVoskelWork *w = (SurfVoskelWork *)work;
  SurfVoskelRes *res = w->start.res;
  // The objects belong to the kind's resources and outlive the task, so the wake is hidden here
  // and not freed.
  if (res->objs && res->wake != OBJ_NONE) FieldG3DObjSystem_SetObjectHidden(res->objs, res->wake, TRUE);
}

static void SurfVoskel_DrawGrid(FldEffTask *, void *work) {
  SurfVoskelRes *res = ((SurfVoskelWork *)work)->start.res;
  if (!res->objs || res->creature == OBJ_NONE) return;
  FieldG3DObjSystem_DrawObj(res->objs, res->creature);
  // The wake's hidden flag was already set by the grid update, so it is not tested again.
  FieldG3DObjSystem_DrawObj(res->objs, res->wake);
}

static void SurfVoskel_DrawRail(FldEffTask *t, void *work) {
  SurfVoskelWork *w = (SurfVoskelWork *)work;
  SurfVoskelRes *res = w->start.res;
  if (!res->objs || res->creature == OBJ_NONE || !w->start.actor) return;
  // The creature looks along the rail and the wake is turned the opposite way, trailing out behind
  // it.
  const VEC_Vec r = RailDir(w->start.actor, w->facing), back = {-r.x, 0, -r.z};
  VEC_Vec pos;
  FieldEffects_GetObjectPos(t, &pos);
  QJL_G3DObjStatus *st = FieldG3DObjSystem_GetObjTransform(res->objs, res->creature);
  if (st) {
    MAT3_RotationDir(&r, &st->rotate);
    st->trans = pos;
    st->scale = {ONE, ONE, ONE};
  }
  FieldG3DObjSystem_DrawObj(res->objs, res->creature);
  if (w->wake.hidden) return;
  st = FieldG3DObjSystem_GetObjTransform(res->objs, res->wake);
  if (st) {
    MAT3_RotationDir(&back, &st->rotate);
    VEC_Add(&pos, &w->wake.extra, &st->trans);
    // Sets the wake 14.0 behind the creature and 4.0 below it. On the grid the offset table does
    // this job.
    st->trans.x -= FX_Mul(r.x, 14 * ONE);
    st->trans.y -= 4 * ONE;
    st->trans.z -= FX_Mul(r.z, 14 * ONE);
    st->scale = {w->wake.scale, w->wake.scale, w->wake.scale};
  }
  FieldG3DObjSystem_SetObjectHidden(res->objs, res->wake, FALSE);
  FieldG3DObjSystem_DrawObj(res->objs, res->wake);
}

QZ_MACHDATA static FldEffTaskVTable SURF_VOSKEL_TASK_VTABLE = {sizeof(SurfVoskelWork), SurfVoskel_Init, SurfVoskel_Exit,
                                                        SurfVoskel_UpdateGrid, SurfVoskel_DrawGrid};
QZ_MACHDATA static FldEffTaskVTable SURF_VOSKEL_RAIL_TASK_VTABLE = {sizeof(SurfVoskelWork), SurfVoskel_Init, SurfVoskel_Exit,
                                                             SurfVoskel_UpdateRail, SurfVoskel_DrawRail};

// The task table is picked once, from the actor's rail flag at the start, and holds for the life
// of the effect. The result is null without loaded resources or a position, and the setters and
// getters below accept that null.
FldEffTask *FldeffSurfVoskel_Start(FieldEffects *effects, u32 facing, const VEC_Vec *pos, FieldActor *actor, u32 value) {
  SurfVoskelRes *res = effects ? (SurfVoskelRes *)FieldEffects_GetHandleData(effects, FLDEFF_KIND_SURF_VOSKEL) : nullptr;
  if (!res || !pos) return nullptr;
  SurfVoskelStart s = {};
  s.res = res;
  s.actor = actor;
  s.uid = actor ? GetActorUID(actor) : 0;
  s.zone = actor ? GetActorZoneID(actor) : 0;
  s.dir = facing;
  s.pos = *pos;
  s.mode = value;
  const BOOL rail = actor && (actor->status & FLDACT_RAIL);
  return FieldEffects_TCBCreate(effects, rail ? &SURF_VOSKEL_RAIL_TASK_VTABLE : &SURF_VOSKEL_TASK_VTABLE, pos, 0, &s, 0);
}

void FldeffSurfVoskel_SetFollowMode(FldEffTask *effect, u32 mode) {
  if (effect) ((SurfVoskelWork *)FieldEffects_GetObjectWork(effect))->mode = (u8)mode;
}

void FldeffSurfVoskel_SetWakeEnabled(FldEffTask *effect, BOOL on) {
  // Only the value 1 enables the wake, any other value disables it. The change takes effect when
  // the next update reaches UpdateWake, and after enabling, the wake grows again from nothing.
  if (effect) ((SurfVoskelWork *)FieldEffects_GetObjectWork(effect))->wakeDisabled = on == 1 ? 0 : 1;
}

FX_fx32 FldeffSurfVoskel_GetBobHeight(FldEffTask *object) {
  return object ? ((SurfVoskelWork *)FieldEffects_GetObjectWork(object))->bob : 0;
}

// The scale is written even when the wake is hidden. The return value alone tells whether it
// shows.
BOOL FldeffSurfVoskel_GetWake(FldEffTask *object, FX_fx32 *scale) {
  if (!object) return FALSE;
  const SurfVoskelWork *w = (const SurfVoskelWork *)FieldEffects_GetObjectWork(object);
  if (scale) *scale = w->wake.scale;
  return !w->wake.hidden;
}

// ---------------------------------------------------------------- kind 8: splashes

struct SurfSplashRes {
  FieldEffects *effects;
  FieldG3DObjSystem *objs;
  u16 groups[SURF_SPLASH_TYPES];
};

// A splash either follows an effect or plays once, so oneShot is set exactly when followed is
// null.
struct SurfSplashStart {
  SurfSplashRes *res;
  u32 type;
  FldEffTask *followed;
  u32 oneShot;
};

struct SurfSplashWork {
  VEC_Vec offset;
  u32 finished;
  u16 obj;
  u32 oneShot;
  SurfSplashRes *res;
  u32 type;
  FldEffTask *followed;
};

// Only the resource groups are shared here. Each splash makes its own object from its type's
// group, so several can run at different frames.
void *FldeffSurfVoskelSplash_Create(FieldEffects *effects, HeapID heap) {
  SurfSplashRes *r = (SurfSplashRes *)QJL_HeapAlloc(heap, sizeof(SurfSplashRes), TRUE);
  r->effects = effects;
  r->objs = FieldEffects_GetFieldMapData(effects);
  for (u32 i = 0; r->objs && i < SURF_SPLASH_TYPES; i++)
    r->groups[i] = AddGroup(r->objs, effects, SURF_SPLASH_FILES[i][0], &SURF_SPLASH_FILES[i][1], 2);
  return r;
}

void FldeffSurfVoskelSplash_Delete(FieldEffects *, void *data) {
  SurfSplashRes *r = (SurfSplashRes *)data;
  if (!r) return;
  for (u32 i = 0; r->objs && i < SURF_SPLASH_TYPES; i++) FieldG3DObjSystem_FreeResGroup(r->objs, r->groups[i]);
  QJL_HeapFree(r);
}

static void Splash_Init(FldEffTask *t, void *work) {
  SurfSplashWork *w = (SurfSplashWork *)work;
  const SurfSplashStart *s = (const SurfSplashStart *)FieldEffects_GetObjectParam(t);
  w->res = s->res;
  w->type = s->type;
  w->followed = s->followed;
  w->oneShot = s->oneShot;
  w->offset = {0, 0, 0};
  if (w->followed) {
    // Type 2 sits 4.0 lower than the effect it follows. The offset is kept in the work and added
    // again at each update.
    if (w->type == 2) w->offset.y = -4 * ONE;
    VEC_Vec at;
    FieldEffects_GetObjectPos(w->followed, &at);
    VEC_Add(&at, &w->offset, &at);
    FieldEffects_SetObjectPos(t, &at);
  }
  VEC_Vec at;
  FieldEffects_GetObjectPos(t, &at);
  // An unknown type or a missing object system leaves OBJ_NONE, and the task runs on without a
  // model.
  w->obj = w->res->objs && w->type < SURF_SPLASH_TYPES ? FieldG3DObjSystem_AddObj(w->res->objs, w->res->groups[w->type], 0, &at)
                                                       : (u16)OBJ_NONE;
}

static void Splash_Exit(FldEffTask *, void *work) {
  SurfSplashWork *w = (SurfSplashWork *)work;
  if (w->obj != OBJ_NONE) FieldG3DObjSystem_FreeObj(w->res->objs, w->obj);
}

static void Splash_Update(FldEffTask *t, void *work) {
  SurfSplashWork *w = (SurfSplashWork *)work;
  // The finished flag is looked at before the animation steps, so a one-shot splash is deleted one
  // update after its animation ends. That leaves an update in which
  // FldeffSurfVoskelSplash_IsFinished can still be asked.
  if (w->oneShot && w->finished) {
    FieldEffects_DeleteObject(t);
    return;
  }
  if (w->obj != OBJ_NONE) {
    // Only type 0 plays to an end and sets the finished flag. The other types loop and run until
    // something else deletes them.
    if (w->type == 0) {
      if (!w->finished && !FieldG3DObjSystem_StepObjAnm(w->res->objs, w->obj, ONE)) w->finished = 1;
    } else {
      FieldG3DObjSystem_StepObjAnmLoop(w->res->objs, w->obj, ONE);
    }
  } else if (w->type == 0) {
    // Without a model there is no animation to wait for, so type 0 counts as finished at once and
    // a waiting caller is not held up.
    w->finished = 1;
  }
  // The followed effect is read at each update without a check that it still exists, so it must
  // outlive the splash.
  if (w->followed) {
    VEC_Vec at;
    FieldEffects_GetObjectPos(w->followed, &at);
    VEC_Add(&at, &w->offset, &at);
    FieldEffects_SetObjectPos(t, &at);
  }
}

static void Splash_Draw(FldEffTask *t, void *work) {
  SurfSplashWork *w = (SurfSplashWork *)work;
  if (w->obj == OBJ_NONE) return;
  VEC_Vec at;
  FieldEffects_GetObjectPos(t, &at);
  // Only moves the object. These objects were not set to manual drawing, so the object system
  // draws them itself.
  FieldG3DObjSystem_SetObjPosition(w->res->objs, w->obj, &at);
}

QZ_MACHDATA static FldEffTaskVTable SURF_SPLASH_TASK_VTABLE = {sizeof(SurfSplashWork), Splash_Init, Splash_Exit, Splash_Update,
                                                   Splash_Draw};

static FldEffTask *StartSplash(FieldEffects *effects, u32 type, FldEffTask *followed, const VEC_Vec *pos) {
  SurfSplashRes *res = effects ? (SurfSplashRes *)FieldEffects_GetHandleData(effects, FLDEFF_KIND_SURF_SPLASH) : nullptr;
  if (!res) return nullptr;
  SurfSplashStart s = {res, type, followed, followed ? 0u : 1u};
  VEC_Vec at = {0, 0, 0};
  if (pos) at = *pos;
  return FieldEffects_TCBCreate(effects, &SURF_SPLASH_TASK_VTABLE, &at, 0, &s, 1);
}

FldEffTask *FldeffSurfVoskelSplash_StartOnEffect(FieldEffects *effects, u32 type, FldEffTask *followed) {
  return followed ? StartSplash(effects, type, followed, nullptr) : nullptr;
}

FldEffTask *FldeffSurfVoskelSplash_StartAtPos(FieldEffects *effects, u32 type, const VEC_Vec *pos) {
  return pos ? StartSplash(effects, type, nullptr, pos) : nullptr;
}

BOOL FldeffSurfVoskelSplash_IsFinished(FldEffTask *splash) {
  return splash ? ((SurfSplashWork *)FieldEffects_GetObjectWork(splash))->finished != 0 : TRUE;
}

// ---------------------------------------------------------------- kind 12: the fishing line

struct FishingLineRes {
  FieldEffects *effects;
  QJL_G3DRes *mdlRes, *anmRes;
  QJL_G3DMdl *mdl;
  QJL_G3DAnm *anm;
  QJL_G3DActor *actor;
};

struct FishingLineStart {
  FishingLineRes *res;
};

struct FishingLineWork {
  FishingLineRes *res;
  u16 speed;
  u16 speedSet;
};

// Each step depends on the one before, and a failed load passes null down the chain. A model
// without its animation still gives an actor, made with no animations, and the line is then drawn
// but does not move.
void *FldeffFishing_Create(FieldEffects *effects, HeapID heap) {
  FishingLineRes *r = (FishingLineRes *)QJL_HeapAlloc(heap, sizeof(FishingLineRes), TRUE);
  r->effects = effects;
  QJL_ArcTool *arc = FieldEffects_GetArc(effects);
  r->mdlRes = arc ? QJL_G3DSysReadArcToolResource(arc, MDL_FISHING) : nullptr;
  if (r->mdlRes) QJL_G3DResUploadTexData(r->mdlRes);
  r->anmRes = arc ? QJL_G3DSysReadArcToolResource(arc, FISHING_ANM_ID) : nullptr;
  r->mdl = r->mdlRes ? QJL_G3DMdlCreate(r->mdlRes, 0, r->mdlRes) : nullptr;
  r->anm = r->mdl && r->anmRes ? QJL_G3DAnmCreate(r->mdl, r->anmRes, 0) : nullptr;
  if (r->mdl) r->actor = QJL_G3DActorCreate(r->mdl, &r->anm, r->anm ? 1 : 0);
  if (r->actor && r->anm) QJL_G3DActorBindAnm(r->actor, 0);
  return r;
}

void FldeffFishing_Delete(FieldEffects *, void *data) {
  FishingLineRes *r = (FishingLineRes *)data;
  if (!r) return;
  // Freed in the reverse order of creation, since the actor uses the animation and the model, and
  // these use the loaded resources.
  if (r->actor) QJL_G3DActorFree(r->actor);
  if (r->anm) QJL_G3DAnmFree(r->anm);
  if (r->mdl) QJL_G3DMdlFree(r->mdl);
  if (r->anmRes) QJL_G3DResFree(r->anmRes);
  if (r->mdlRes) QJL_G3DResFree(r->mdlRes);
  QJL_HeapFree(r);
}

static void Fishing_Init(FldEffTask *t, void *work) {
  FishingLineWork *w = (FishingLineWork *)work;
  w->res = ((const FishingLineStart *)FieldEffects_GetObjectParam(t))->res;
}
static void Fishing_Exit(FldEffTask *, void *) {}
static void Fishing_Update(FldEffTask *, void *work) {
  FishingLineWork *w = (FishingLineWork *)work;
  // Speed 0 advances one frame per update, speed 1 three and speed 2 five.
  if (w->res->actor && w->res->anm) QJL_G3DActorStepAnmFrameLoop(w->res->actor, 0, (2 * w->speed + 1) * ONE);
}
static void Fishing_Draw(FldEffTask *t, void *work) {
  FishingLineWork *w = (FishingLineWork *)work;
  if (!w->res->actor) return;
  QJL_G3DObjStatus st;
  FieldEffects_GetObjectPos(t, &st.trans);
  st.scale = {ONE, ONE, ONE};
  MTX_Identity33(&st.rotate);
  QJL_G3DSysDrawObjBBoxCull(w->res->actor, &st);
}

QZ_MACHDATA static FldEffTaskVTable FISHING_TASK_VTABLE = {sizeof(FishingLineWork), Fishing_Init, Fishing_Exit, Fishing_Update,
                                                    Fishing_Draw};

FldEffTask *FldeffFishing_Start(FieldEffects *effects, const VEC_Vec *pos, u32 dir, BOOL level) {
  FishingLineRes *res = effects ? (FishingLineRes *)FieldEffects_GetHandleData(effects, FLDEFF_KIND_FISHING) : nullptr;
  if (!res || !pos) return nullptr;
  VEC_Vec at = *pos;
  at.z += FISHING_LINE_DEPTHS[level ? 1 : 0][dir & 3] * ONE;
  FishingLineStart s = {res};
  return FieldEffects_TCBCreate(effects, &FISHING_TASK_VTABLE, &at, 0, &s, 0);
}

void FldeffFishing_SetAnimeSpeed(FldEffTask *line, u32 speed) {
  if (!line) return;
  FishingLineWork *w = (FishingLineWork *)FieldEffects_GetObjectWork(line);
  w->speed = (u16)speed;
  w->speedSet = 1;
}

// ---------------------------------------------------------------- kind 15: bubbles

struct DiveBubbleRes {
  FieldEffects *effects;
  QJL_G3DRes *res[3];
  QJL_G3DMdl *mdl;
  QJL_G3DAnm *anms[2];
  QJL_G3DActor *actor;
};

// A slot in a fixed pool. The position is set once at the spawn, so a bubble stays where it was
// released while the diver moves on.
struct DiveBubble {
  u32 inUse;
  FX_fx32 frame;
  VEC_Vec pos;
};

struct DiveBubbleStart {
  DiveBubbleRes *res;
  FieldActor *actor;
};

struct DiveBubbleWork {
  DiveBubbleRes *res;
  FieldActor *actor;
  u8 lastFinished;
  u8 changes;
  u8 timer;
  DiveBubble bubbles[SURF_BUBBLES];
};
static_assert(sizeof(DiveBubbleWork) <= FIELD_EFFECT_WORK_SIZE, "the bubbles' work");

void *FldeffBubble_CreateRes(FieldEffects *effects, HeapID heap) {
  DiveBubbleRes *r = (DiveBubbleRes *)QJL_HeapAlloc(heap, sizeof(DiveBubbleRes), TRUE);
  r->effects = effects;
  QJL_ArcTool *arc = FieldEffects_GetArc(effects);
  for (u32 i = 0; arc && i < 3; i++) {
    r->res[i] = QJL_G3DSysReadArcToolResource(arc, BUBBLE_FILE_IDS[i]);
    if (r->res[i] && QJL_G3DResGetTexData(r->res[i])) QJL_G3DResUploadTexData(r->res[i]);
  }
  // The index comes from a data table, so it is checked against the three files before use. A bad
  // index means no model, and then no actor.
  QJL_G3DRes *mdlRes = BUBBLE_MDL_INDEX < 3 ? r->res[BUBBLE_MDL_INDEX] : nullptr;
  r->mdl = mdlRes ? QJL_G3DMdlCreate(mdlRes, 0, mdlRes) : nullptr;
  for (u32 i = 0; r->mdl && i < 2; i++) {
    QJL_G3DRes *a = BUBBLE_ANM_INDICES[i] < 3 ? r->res[BUBBLE_ANM_INDICES[i]] : nullptr;
    r->anms[i] = a ? QJL_G3DAnmCreate(r->mdl, a, 0) : nullptr;
  }
  // Both animations are required, because the draw sets a frame on index 0 and on index 1.
  if (r->mdl && r->anms[0] && r->anms[1]) {
    r->actor = QJL_G3DActorCreate(r->mdl, r->anms, 2);
    for (u16 i = 0; r->actor && i < 2; i++) QJL_G3DActorBindAnm(r->actor, i);
  }
  return r;
}

void FldeffBubble_DeleteRes(FieldEffects *, void *data) {
  DiveBubbleRes *r = (DiveBubbleRes *)data;
  if (!r) return;
  if (r->actor) QJL_G3DActorFree(r->actor);
  for (QJL_G3DAnm *a : r->anms)
    if (a) QJL_G3DAnmFree(a);
  if (r->mdl) QJL_G3DMdlFree(r->mdl);
  for (QJL_G3DRes *res : r->res)
    if (res) QJL_G3DResFree(res);
  QJL_HeapFree(r);
}

static void SpawnBubble(DiveBubbleWork *w) {
  // Takes the first free slot. When the pool is full no bubble is made, and those already rising
  // are left alone.
  for (DiveBubble &b : w->bubbles) {
    if (b.inUse) continue;
    const u32 facing = GetActorFaceDir(w->actor);
    VEC_Vec f = {0, 0, 0};
    if (w->actor->status & FLDACT_RAIL) {
      f = RailDir(w->actor, facing);
    } else {
      switch (facing) {
      case 0: f.z = -ONE; break;
      case 1: f.z = ONE; break;
      case 2: f.x = -ONE; break;
      default: f.x = ONE; break;
      }
    }
    // The bubble starts 4.0 in front of the diver, or 14.0 when he faces 0, and in both cases 7.0
    // above his position.
    const FX_fx32 d = facing == 0 ? 14 * ONE : 4 * ONE;
    CopyActorWPos(w->actor, &b.pos);
    b.pos.x += FX_Mul(f.x, d);
    b.pos.y += 7 * ONE;
    b.pos.z += FX_Mul(f.z, d);
    b.frame = 0;
    b.inUse = 1;
    return;
  }
}

static void Bubble_Init(FldEffTask *t, void *work) {
  DiveBubbleWork *w = (DiveBubbleWork *)work;
  const DiveBubbleStart *s = (const DiveBubbleStart *)FieldEffects_GetObjectParam(t);
  w->res = s->res;
  w->actor = s->actor;
  // Starts above BUBBLE_CHANGES, so the first change counted already releases a bubble. After that
  // the count starts at 0 and it takes five changes.
  w->changes = 5;
  // Starting at the full count makes the first update release a bubble straight away instead of
  // after 120 updates.
  w->timer = BUBBLE_SPAWN_FRAMES;
  // Seeded with the actor's present state, so the first update does not take the starting value
  // for a change.
  w->lastFinished = w->actor && IsAllActorAcmdFinished(w->actor) ? 1 : 0;
}
static void Bubble_Exit(FldEffTask *, void *) {}

static void Bubble_Update(FldEffTask *, void *work) {
  DiveBubbleWork *w = (DiveBubbleWork *)work;
  if (!w->actor) return;
  // The timed bubbles come every 120 updates whether the diver moves or not. Those released by
  // movement do not reset this timer.
  if (w->timer >= BUBBLE_SPAWN_FRAMES) {
    SpawnBubble(w);
    w->timer = 0;
  }
  w->timer++;
  const u8 finished = IsAllActorAcmdFinished(w->actor) ? 1 : 0;
  // A movement command that starts and later ends counts as two changes, so five changes are about
  // two and a half steps.
  if (finished != w->lastFinished) {
    if (++w->changes > BUBBLE_CHANGES) {
      SpawnBubble(w);
      w->changes = 0;
    }
    w->lastFinished = finished;
  }
  // Without an actor the length stays 0, and each bubble is dropped in the update that made it,
  // since its frame of 1.0 is already past the end.
  FX_fx32 frames = 0;
  if (w->res->actor) QJL_G3DActorGetAnmFrameCount(w->res->actor, 0, &frames);
  for (DiveBubble &b : w->bubbles) {
    if (!b.inUse) continue;
    b.frame += ONE;
    // The first animation's length decides the lifetime. With a length of 30.0 the bubble is still
    // shown at frame 30.0 and its slot is freed at 31.0.
    if (b.frame > frames) b = {};
  }
}

static void Bubble_Draw(FldEffTask *, void *work) {
  DiveBubbleWork *w = (DiveBubbleWork *)work;
  if (!w->res->actor) return;
  for (const DiveBubble &b : w->bubbles) {
    if (!b.inUse) continue;
    // All bubbles share one actor, so the frames have to be set just before each draw. Setting
    // them in the update would show every bubble at the last one's frame.
    for (u16 i = 0; i < 2; i++) QJL_G3DActorSetAnmFrame(w->res->actor, i, &b.frame);
    QJL_G3DObjStatus st;
    st.trans = b.pos;
    st.scale = {ONE, ONE, ONE};
    MTX_Identity33(&st.rotate);
    QJL_G3DSysDrawObjBBoxCull(w->res->actor, &st);
  }
}

QZ_MACHDATA static FldEffTaskVTable BUBBLE_TASK_VTABLE = {sizeof(DiveBubbleWork), Bubble_Init, Bubble_Exit, Bubble_Update,
                                                   Bubble_Draw};

FldEffTask *FldeffBubble_Start(FieldActor *actor, FieldEffects *effects) {
  DiveBubbleRes *res = effects ? (DiveBubbleRes *)FieldEffects_GetHandleData(effects, FLDEFF_KIND_BUBBLE) : nullptr;
  if (!res || !actor) return nullptr;
  VEC_Vec at;
  CopyActorWPos(actor, &at);
  DiveBubbleStart s = {res, actor};
  return FieldEffects_TCBCreate(effects, &BUBBLE_TASK_VTABLE, &at, 0, &s, 0);
}

u32 FldeffBubble_GetLiveCount(FldEffTask *object) {
  if (!object) return 0;
  u32 n = 0;
  for (const DiveBubble &b : ((const DiveBubbleWork *)FieldEffects_GetObjectWork(object))->bubbles) n += b.inUse ? 1 : 0;
  return n;
}

// ---------------------------------------------------------------- the surf start task

struct SurfStartWork {
  u16 step;
  u16 frames;
  u16 done;
  u16 dir;
  u16 edge;
  Field *field;
  FieldPlayer *player;
  FieldPlayerGrid *grid;
};

// Puts the creature on the water, waits, makes the player jump onto it, then changes his form. One
// call handles one step, except that the end of the jump goes straight on to the form change.
static void FieldSurfTCB_Callback(QJL_TCB *, void *work) {
  SurfStartWork *w = (SurfStartWork *)work;
  FieldActor *actor = FieldPlayer_GetActor(w->player);
  switch (w->step) {
  case 0: {
    s32 gx, gy, gz;
    FieldPlayer_GetGPos(w->player, &gx, &gy, &gz);
    VEC_Vec p;
    FieldPlayer_GetWPos(w->player, &p);
    // Snaps to the middle of the player's tile before stepping ahead, so the creature lands
    // centred. Tile 5 gives 5 * 16 + 8 = 88.0.
    p.x = gx * TILE + TILE / 2;
    p.z = gz * TILE + TILE / 2;
    // From a surf edge the jump covers two tiles, so the creature has to wait one tile further
    // out. The command chosen in step 2 uses the same flag and must match this distance.
    const FX_fx32 ahead = w->edge ? 2 * TILE : TILE;
    switch (w->dir) {
    case 0: p.z -= ahead; break;
    case 1: p.z += ahead; break;
    case 2: p.x -= ahead; break;
    default: p.x += ahead; break;
    }
    FX_fx32 h = p.y;
    // If the map has no height there, the player's own height is kept.
    if (actor && GetHeightFromMap(actor, &p, &h)) p.y = h;
    FieldEffects *effects = Field_GetFieldEffects(w->field);
    // Started in the still mode, so the creature stays on its tile and does not follow the player
    // during the wait and the jump.
    FldEffTask *ride = FldeffSurfVoskel_Start(effects, w->dir, &p, actor, SURF_FOLLOW_STILL);
    FieldPlayer_SetRideEffect(w->player, ride);
    EncSys *enc = Field_GetEncountSystem(w->field);
    GameData *gd = w->field->gameData;
    // Dividing by TILE turns the position back into tile numbers. If a special encounter lies
    // where the creature was put, its effect is hidden.
    if (gd && EncountState_CheckSpecialEncountPos(GameData_GetEncountState(gd), p.x / TILE, p.y / TILE, p.z / TILE))
      EffectEncount_SetEffectHidden(enc, 1);
    w->step = 1;
    return;
  }
  case 1:
    if (++w->frames >= SURF_START_FRAMES) w->step = 2;
    return;
  case 2:
    if (actor) FldAct_SetAcmd(actor, (u16)GetAcmdForDir(w->dir, w->edge ? ACMD_SURF_EDGE_JUMP : ACMD_SURF_JUMP));
    w->step = 3;
    return;
  case 3:
    if (actor && !FldAct_CheckAcmdEnd(actor)) return;
    if (actor) FldAct_EndAcmd(actor);
    // The player has landed, so from here on the creature follows him and bobs. A null ride effect
    // is accepted.
    FldeffSurfVoskel_SetFollowMode(FieldPlayer_GetRideEffect(w->player), SURF_FOLLOW_BOB);
    FieldPlayer_SetSpecialSeq(w->player, PLAYER_SEQ_SURF);
    w->step = 4;
    [[fallthrough]];
  case 4:
    // Called again at each frame until it reports that the form change is complete.
    if (!FieldPlayer_StepFormChange(w->player)) return;
    FieldPlayer_SetGridHopLanded(w->player);
    w->done = 1;
    w->step = 5;
    return;
  default:
    return;
  }
}

// The task does not remove itself. The owner polls FieldSurfTCB_CheckEnd and then calls
// FieldSurfTCB_Free, which releases the work and the task.
void *FieldSurfTCB_Create(void *player, u16 direction, u32 tileType, HeapID heap) {
  FieldPlayer *p = (FieldPlayer *)player;
  Field *field = p ? FieldPlayer_GetField(p) : nullptr;
  QJL_TCBMgr *mgr = field ? Field_GetTCBMgr(field) : nullptr;
  if (!mgr) return nullptr;
  SurfStartWork *w = (SurfStartWork *)QJL_HeapAlloc((HeapID)(Field_GetHeapID(field) | HEAPID_TAIL), sizeof(SurfStartWork), TRUE);
  w->dir = direction;
  w->edge = MapTile_IsSurfEdge(GetTileClass(tileType)) ? 1 : 0;
  w->field = field;
  w->player = p;
  w->grid = FieldPlayer_GetGrid(p);
  QJL_TCB *task = QJL_TCBMgrAddTask(mgr, FieldSurfTCB_Callback, w, 0);
  // Without a task nobody else would hold the work, so it is freed here. The null result then
  // reads as ended in FieldSurfTCB_CheckEnd.
  if (!task) QJL_HeapFree(w);
  return task;
}

BOOL FieldSurfTCB_CheckEnd(void *task) {
  return task ? ((SurfStartWork *)QJL_TCBGetData((QJL_TCB *)task))->done != 0 : TRUE;
}

void FieldSurfTCB_Free(void *task) {
  if (!task) return;
  // The work is reached through the task, so it is fetched and freed before the task is removed.
  QJL_HeapFree(QJL_TCBGetData((QJL_TCB *)task));
  QJL_TCBRemove((QJL_TCB *)task);
}

// ---------------------------------------------------------------- the waterfall task

struct WaterfallRideTask {
  WaterfallTaskWork jump;
  FieldPlayerGrid *grid;
};

// Runs the climb or the descent, as chosen once when the task was created, and does nothing more
// after done is set.
static void FieldWaterfallTCB_Callback(QJL_TCB *, void *work) {
  WaterfallTaskWork *w = &((WaterfallRideTask *)work)->jump;
  if (w->done) return;
  if (!w->climbing) {
    FieldPlayerGrid_UpdateJumpDown(w);
    return;
  }
  // A handler that returns 1 lets the next one run in the same frame, any other result waits for
  // the next frame. A handler that returns 1 must therefore move the step on or set it out of
  // range, or it runs again at once.
  while (w->step >= 0 && (u32)w->step < WATERFALL_UP_STEPS && WATERFALL_UP_HANDLERS[w->step](w) == 1) {
  }
}

void *FieldWaterfallTCB_Create(void *player, u16 direction, u16, u16) {
  FieldPlayer *p = (FieldPlayer *)player;
  Field *field = p ? FieldPlayer_GetField(p) : nullptr;
  QJL_TCBMgr *mgr = field ? Field_GetTCBMgr(field) : nullptr;
  FieldActor *actor = p ? FieldPlayer_GetActor(p) : nullptr;
  if (!mgr || !actor) return nullptr;
  WaterfallRideTask *t = (WaterfallRideTask *)QJL_HeapAlloc((HeapID)(Field_GetHeapID(field) | HEAPID_TAIL), sizeof(WaterfallRideTask), TRUE);
  t->jump.player = p;
  t->jump.field = field;
  t->jump.direction = (s16)direction;
  t->grid = FieldPlayer_GetGrid(p);
  VEC_Vec at;
  CopyActorWPos(actor, &at);
  // Kept apart because the height at the actor is compared below with the height at the point two
  // tiles ahead.
  const FX_fx32 y = at.y;
  switch (direction) {
  case 0: at.z -= 2 * TILE; break;
  case 1: at.z += 2 * TILE; break;
  case 2: at.x -= 2 * TILE; break;
  default: at.x += 2 * TILE; break;
  }
  FX_fx32 h = y;
  GetHeightFromMap(actor, &at, &h);
  // Higher ground two tiles ahead means climbing, anything else means going down. From height 0
  // with 64.0 ahead the flag is 1. Since h starts as y, a lookup that leaves it unchanged gives
  // the descent.
  t->jump.climbing = y < h ? 1 : 0;
  QJL_TCB *task = QJL_TCBMgrAddTask(mgr, FieldWaterfallTCB_Callback, t, 0);
  if (!task) QJL_HeapFree(t);
  return task;
}

// A null task counts as ended, so a caller whose create failed does not wait for it.
BOOL FieldWaterfallTCB_CheckEnd(void *task) {
  return task ? ((WaterfallRideTask *)QJL_TCBGetData((QJL_TCB *)task))->jump.done != 0 : TRUE;
}

void FieldWaterfallTCB_Free(void *task) {
  if (!task) return;
  QJL_HeapFree(QJL_TCBGetData((QJL_TCB *)task));
  QJL_TCBRemove((QJL_TCB *)task);
}

} // namespace QZ_NS
