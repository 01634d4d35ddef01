// The surfing creature and the surf splash. Creature and wake are two 3D
// objects every surf object shares, drawn by the effect itself; the
// creature bobs under the player, and the wake grows behind him while he
// moves on, up to 64 units, and shrinks by 4 a frame while he stands.
#include "m1/fldeff_surf.h"

#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/field_g3d_obj.h"
#include "m1/math.h"

namespace QZ_NS {

QZ_MACHDATA char fldeff_surf_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "fldeff_surf_sFileName", fldeff_surf_sFileName, "u8")
QZ_MACHDATA u16 SURF_CREATURE_ANGLES[4][3];
QZ_ASSET(QZ_GAME_CODE, "fldeff_surf_SURF_CREATURE_ANGLES", SURF_CREATURE_ANGLES, "u16")
QZ_MACHDATA u16 SURF_WAKE_ANGLES[4][3];
QZ_ASSET(QZ_GAME_CODE, "fldeff_surf_SURF_WAKE_ANGLES", SURF_WAKE_ANGLES, "u16")
QZ_MACHDATA VEC_Vec SURF_WAKE_OFFSETS[4];
QZ_ASSET(QZ_GAME_CODE, "fldeff_surf_SURF_WAKE_OFFSETS", SURF_WAKE_OFFSETS, "s32*3")

namespace {

// Lengths are fx32, 4096 to the unit. BOB_TOP is one below BOB_MAX, so the test bob > BOB_TOP is
// already true when the bob reaches 4 units exactly.
enum : s32 {
  FX_ONE = 4096,
  BOB_MIN = FX_ONE,
  BOB_TOP = 0x3FFF,
  BOB_MAX = 4 * FX_ONE,
  BOB_STEP = FX_ONE / 4,
  WAKE_STEP = 4 * FX_ONE,
  WAKE_LENGTH = 64 * FX_ONE,
  WAKE_SCALE_UNIT = 2621,
  WAKE_SCALE_STEP = 40,
  ACTOR_FLAG_RAIL = 0x2000,
  DIR_UP = 0,
  DIR_DOWN = 1,
  DIR_LEFT = 2,
  DIR_RIGHT = 3,
};

// The splash types' models and their two animations.
constexpr u16 kSplashMembers[SURF_SPLASH_TYPES][3] = {
    {55, 128, 108}, {58, 111, 99}, {57, 110, 98}, {59, 112, 100}, {56, 109, 97}};

template <typename T>
T *Allocate(HeapID heap, u16 line) {
  return (T *)QJL_HeapAllocate(heap, sizeof(T), TRUE, fldeff_surf_sFileName, line);
}

FieldG3DObjSystem *G3D(FieldEffects *m) { return FieldEffects_GetG3DObjSystem(m); }

// The animation list may be empty, as for the creature; the request then gets no animation
// archive.
u16 AddGroup(FieldEffects *m, u32 model, std::initializer_list<u32> anims) {
  FieldG3DObjSystem *g3d = G3D(m);
  if (!g3d) return G3D_OBJ_NO_GROUP;
  FieldG3DObjResRequest r;
  FieldG3DObjResRequest_Clear(&r);
  FieldG3DObjResRequest_SetModel(&r, FieldEffects_GetArc(m), model);
  if (anims.size()) FieldG3DObjResRequest_SetAnmArc(&r, FieldEffects_GetArc(m));
  for (u32 a : anims) FieldG3DObjResRequest_AddAnm(&r, a);
  return FieldG3DObjSystem_AddResGroup(g3d, &r, TRUE);
}

// Manual draw keeps the system from showing the object by itself, so it appears just where an
// effect draws it. The marker is returned when there is no system or no group.
u16 AddManualObj(FieldEffects *m, u16 group) {
  FieldG3DObjSystem *g3d = G3D(m);
  if (!g3d || group == G3D_OBJ_NO_GROUP) return G3D_OBJ_NO_GROUP;
  const VEC_Vec origin = {0, 0, 0};
  const u16 obj = FieldG3DObjSystem_AddObj(g3d, group, 0, &origin);
  FieldG3DObjSystem_SetObjectManualDraw(g3d, obj, TRUE);
  return obj;
}

// The marker is accepted and ignored, so deletes and exits can pass on what a failed create left
// behind.
void FreeObj(FieldEffects *m, u16 obj) {
  if (G3D(m) && obj != G3D_OBJ_NO_GROUP) FieldG3DObjSystem_FreeObj(G3D(m), obj);
}
void FreeGroup(FieldEffects *m, u16 group) {
  if (G3D(m) && group != G3D_OBJ_NO_GROUP) FieldG3DObjSystem_FreeResGroup(G3D(m), group);
}

// ---------------------------------------------------------------- the creature

void Bob(FldeffSurfWork *w) {
  // The bob runs between 1 and 4 units in quarter units: 12 updates up, 12 down. Both ends clamp
  // the value and flip the step, so the next update moves away from the limit and cannot flip it
  // again.
  w->bob += w->bobStep;
  if (w->bob > BOB_TOP) {
    w->bob = BOB_MAX;
    w->bobStep = -w->bobStep;
  } else if (w->bob <= BOB_MIN) {
    w->bob = BOB_MIN;
    w->bobStep = -w->bobStep;
  }
}

// The wake's scale from its length; shown from `shown` on.
void ScaleWake(FldeffSurfWork *w, s32 length, bool strictly) {
  // The length is capped and cut to whole units of 2621: 4 units are 16384, which gives 6 and a
  // scale of 240; the full 64 units give 100 and 4000, just under 1.0. A negative length gives no
  // positive scale and so hides the wake.
  const s32 scale = ((length < WAKE_LENGTH ? length : (s32)WAKE_LENGTH) / WAKE_SCALE_UNIT) * WAKE_SCALE_STEP;
  // The grid shows the wake from a scale of 40 on, the rail from 80 on. That is a length of 2621
  // against 5242.
  const bool shown = strictly ? scale > WAKE_SCALE_STEP : scale >= WAKE_SCALE_STEP;
  w->wakeHidden = shown ? 0 : 1;
  // A hidden wake keeps its last scale, which is not used until it is shown again.
  if (shown) w->wakeScale = {scale, scale, scale};
}

// The distance the player has moved from the anchor along his facing, positive when he is ahead of
// it. Facing up means toward smaller z, so with the anchor at z 100 and the player at z 70 the
// length is 30. The other axes are ignored.
s32 FldeffSurfVoskel_GetWakeLength(u32 dir, const VEC_Vec &anchor, const VEC_Vec &p) {
  switch (dir) {
    case DIR_UP: return anchor.z - p.z;
    case DIR_DOWN: return p.z - anchor.z;
    case DIR_LEFT: return anchor.x - p.x;
    default: return p.x - anchor.x;
  }
}

// The anchor is the point where the wake begins. It stays put while the player moves, which makes
// the wake longer, and a turn brings it back to him, so a new wake starts at length 0.
void GridWake(FldeffSurfWork *w) {
  FieldG3DObjSystem_StepObjAnmLoop(G3D(w->p.block->manager), w->wakeObj, FX_ONE);
  VEC_Vec p;
  CopyActorWPos(w->p.actor, &p);
  VEC_Vec &a = w->anchor;
  // Init stores SURF_WAKE_NONE as the wake's direction, so the first call comes through here and
  // the last position is not compared before it has been written.
  if (w->dir != w->wakeDir) {
    w->wakeDir = w->dir;
    a = p;
  } else if (p.x == w->lastPos.x && p.y == w->lastPos.y && p.z == w->lastPos.z) {
    // While the player stands, the anchor closes in by 4 units and stops at his position, so a
    // full wake of 64 units is gone after 16 frames. Without the stop it would pass him and the
    // length would turn negative.
    switch (w->dir) {
      case DIR_UP: a.z = a.z - WAKE_STEP < p.z ? p.z : a.z - WAKE_STEP; break;
      case DIR_DOWN: a.z = a.z + WAKE_STEP > p.z ? p.z : a.z + WAKE_STEP; break;
      case DIR_LEFT: a.x = a.x - WAKE_STEP < p.x ? p.x : a.x - WAKE_STEP; break;
      default: a.x = a.x + WAKE_STEP > p.x ? p.x : a.x + WAKE_STEP; break;
    }
  }
  const s32 length = FldeffSurfVoskel_GetWakeLength(w->dir, a, p);
  // Once the wake is full, the anchor is pulled along 64 units behind the player. That way it
  // begins to shrink at once when he stops, however far he has come.
  if (length >= WAKE_LENGTH) {
    switch (w->dir) {
      case DIR_UP: a.z = p.z + WAKE_LENGTH; break;
      case DIR_DOWN: a.z = p.z - WAKE_LENGTH; break;
      case DIR_LEFT: a.x = p.x + WAKE_LENGTH; break;
      default: a.x = p.x - WAKE_LENGTH; break;
    }
  }
  ScaleWake(w, length, false);
  w->lastPos = p;
}

void FldeffSurfVoskel_PlaceObjects(FieldTerrainEffectTCB *o, FldeffSurfWork *w) {
  FieldG3DObjSystem *g3d = G3D(w->p.block->manager);
  // The mask keeps the direction inside the four rows of the angle and offset tables.
  const u32 d = w->dir & 3;
  VEC_Vec pos;
  FieldEffects_GetObjectPos(o, &pos);
  QJL_G3DObjStatus *creature = FieldG3DObjSystem_GetObjTransform(g3d, w->creatureObj);
  if (creature) {
    MAT3_RotationEulerZYX(SURF_CREATURE_ANGLES[d][0], SURF_CREATURE_ANGLES[d][1], SURF_CREATURE_ANGLES[d][2],
                          &creature->rotate);
    creature->trans = pos;
  }
  // A hidden wake needs no transform, so its old one is left alone.
  if (w->wakeHidden) {
    FieldG3DObjSystem_SetObjectHidden(g3d, w->wakeObj, TRUE);
    return;
  }
  if (QJL_G3DObjStatus *wake = FieldG3DObjSystem_GetObjTransform(g3d, w->wakeObj)) {
    MAT3_RotationEulerZYX(SURF_WAKE_ANGLES[d][0], SURF_WAKE_ANGLES[d][1], SURF_WAKE_ANGLES[d][2], &wake->rotate);
    VEC_Add(&pos, &SURF_WAKE_OFFSETS[d], &wake->trans);
    wake->scale = w->wakeScale;
  }
  // Shown last, after the rotation, place and scale are set for this frame.
  FieldG3DObjSystem_SetObjectHidden(g3d, w->wakeObj, FALSE);
}

void FldeffSurfVoskel_UpdateGrid(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (FldeffSurfWork *)work;
  // A still creature keeps its direction, place and wake, but the objects are placed again below
  // all the same.
  if (w->followMode != SURF_FOLLOW_STILL) {
    FldActor *actor = w->p.actor;
    w->dir = (u16)GetActorFaceDir(actor);
    VEC_Vec offset = {0, 0, 0};
    if (w->followMode == SURF_FOLLOW_BOBBING) {
      Bob(w);
      const u16 code = FldAct_GetObjCode(actor);
      // The rider's draw offset carries the bob, so he goes up and down with the creature. Object
      // codes 160 and 161 sit 7 units higher than others: at the lowest bob the lift is 9 units
      // against 2. All are moved 5 units along z.
      offset = {0, (code == 160 || code == 161 ? w->bob + 8 * FX_ONE : w->bob + FX_ONE), 5 * FX_ONE};
      FldAct_SetOuterDrawOffset(actor, &offset);
    } else if (w->followMode == SURF_FOLLOW_FLAT) {
      FldAct_GetOuterDrawOffset(actor, &offset);
    }
    VEC_Vec pos;
    CopyActorPosAllAdd(actor, &pos);
    // Takes the rider's own offset back out of the position, or the creature would be lifted along
    // with the lift meant for him.
    VEC_Subtract(&pos, &offset, &pos);
    // The bob starts at 1 unit, so taking 1 off moves the creature between 0 and 3 units over its
    // base.
    if (w->followMode != SURF_FOLLOW_FLAT) pos.y += w->bob - FX_ONE;
    FieldEffects_SetObjectPos(o, &pos);
    if (w->followMode == SURF_FOLLOW_FLAT || w->wakeOff) {
      // Forgetting the direction makes the next wake start fresh at the player, not at an anchor
      // left from before. Flat following does not hide a wake that is already showing; switching
      // the wake off does.
      w->wakeDir = SURF_WAKE_NONE;
      if (w->wakeOff) w->wakeHidden = 1;
    } else {
      GridWake(w);
    }
  }
  FldeffSurfVoskel_PlaceObjects(o, w);
}

// Both objects are set to manual draw and appear through these calls. The wake is passed on even
// when hidden, as PlaceObjects has set its hidden flag in the update.
void FldeffSurfVoskel_DrawGrid(FieldTerrainEffectTCB *, void *work) {
  auto *w = (FldeffSurfWork *)work;
  FieldG3DObjSystem *g3d = G3D(w->p.block->manager);
  FieldG3DObjSystem_DrawObj(g3d, w->creatureObj);
  FieldG3DObjSystem_DrawObj(g3d, w->wakeObj);
}

// The rail's direction for `dir` in the ground plane, as fx32.
VEC_Vec RailDir(FldActor *actor, u32 dir, bool normalise) {
  VEC_Fx16 v16;
  RailActor_GetDrawOffsetByDir(actor, dir, &v16);
  // The fx16 and fx32 forms share their 12 fraction bits, so the parts copy over unscaled. The y
  // part is dropped to keep the direction level.
  VEC_Vec v = {v16.x, 0, v16.z};
  if (normalise) VEC_Normalize(&v, &v);
  return v;
}

// Moves `a` toward `p` by `step`, stopping at `p`.
FX_fx32 Approach(FX_fx32 a, FX_fx32 p, FX_fx32 step) {
  // The sign of the step tells which side the target lies on: from 10 toward 12 by 4 gives 12,
  // from 10 toward 20 gives 14. A value already past the target in the step's direction snaps back
  // to it, and a step of 0 changes nothing.
  const FX_fx32 next = a + step;
  if (step > 0 && next > p) return p;
  if (step < 0 && next < p) return p;
  return next;
}

// The grid's update redone for a path in a free direction: distances are measured along the rail's
// vector instead of one axis. It does not place the objects, which the rail's draw does, so a
// still creature can return at once.
void FldeffSurfVoskel_UpdateRail(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (FldeffSurfWork *)work;
  if (w->followMode == SURF_FOLLOW_STILL) return;
  FldActor *actor = w->p.actor;
  w->dir = (u16)GetActorFaceDir(actor);
  // Both are unit vectors, so multiplying by a length gives exactly that length along the rail.
  // The first is the rail's direction 0, used for the rider's offset; the second is the way he
  // faces.
  const VEC_Vec s = RailDir(actor, 0, true), v = RailDir(actor, w->dir, true);
  VEC_Vec offset = {0, 0, 0};
  if (w->followMode == SURF_FOLLOW_BOBBING) {
    Bob(w);
    // The rider is shifted 7 units against the rail's direction 0 whichever way he faces, and
    // lifted 5 units plus the bob.
    offset = {-FX_Mul(s.x, 7 * FX_ONE), w->bob + 5 * FX_ONE, -FX_Mul(s.z, 7 * FX_ONE)};
    FldAct_SetOuterDrawOffset(actor, &offset);
  }
  VEC_Vec pos;
  CopyActorPosAllAdd(actor, &pos);
  VEC_Subtract(&pos, &offset, &pos);
  pos.y += w->bob - FX_ONE;
  FieldEffects_SetObjectPos(o, &pos);
  if (w->followMode == SURF_FOLLOW_FLAT || w->wakeOff) {
    // As on the grid, the next wake starts anew at the player.
    w->wakeDir = SURF_WAKE_NONE;
    if (w->wakeOff) w->wakeHidden = 1;
    return;
  }
  FieldG3DObjSystem_StepObjAnmLoop(G3D(w->p.block->manager), w->wakeObj, FX_ONE);
  VEC_Vec p;
  CopyActorWPos(actor, &p);
  VEC_Vec &a = w->anchor;
  if (w->dir != w->wakeDir) {
    w->wakeDir = w->dir;
    a = p;
  } else if (p.x == w->lastPos.x && p.y == w->lastPos.y && p.z == w->lastPos.z) {
    // The wake's step of 4 units is split over x and z by the facing, and each part stops at the
    // player on its own axis.
    a.x = Approach(a.x, p.x, FX_Mul(v.x, WAKE_STEP));
    a.z = Approach(a.z, p.z, FX_Mul(v.z, WAKE_STEP));
    // The distance below counts height too, so on a slope a leftover difference in y would keep
    // the wake from shrinking to nothing.
    a.y = p.y;
  }
  const s32 length = VEC_Distance(&p, &a);
  if (length >= WAKE_LENGTH) {
    // Puts the anchor 64 units behind the player along his facing. The measured length may be
    // greater at this point, but ScaleWake caps it.
    a.x = p.x - FX_Mul(v.x, WAKE_LENGTH);
    a.z = p.z - FX_Mul(v.z, WAKE_LENGTH);
  }
  ScaleWake(w, length, true);
  w->lastPos = p;
}

void FldeffSurfVoskel_DrawRail(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (FldeffSurfWork *)work;
  FieldG3DObjSystem *g3d = G3D(w->p.block->manager);
  // Taken as the rail gives it, without normalising, so the 14 units behind the creature scale
  // with the vector's length.
  const VEC_Vec v = RailDir(w->p.actor, w->dir, false);
  VEC_Vec pos;
  FieldEffects_GetObjectPos(o, &pos);
  if (QJL_G3DObjStatus *creature = FieldG3DObjSystem_GetObjTransform(g3d, w->creatureObj)) {
    MAT3_RotationDir(&v, &creature->rotate);
    creature->trans = pos;
  }
  if (w->wakeHidden) {
    FieldG3DObjSystem_SetObjectHidden(g3d, w->wakeObj, TRUE);
  } else if (QJL_G3DObjStatus *wake = FieldG3DObjSystem_GetObjTransform(g3d, w->wakeObj)) {
    FieldG3DObjSystem_SetObjectHidden(g3d, w->wakeObj, FALSE);
    // The wake is turned to face backwards, away from the creature, and lies 14 units behind and 4
    // units below it.
    const VEC_Vec back = {-v.x, 0, -v.z};
    MAT3_RotationDir(&back, &wake->rotate);
    wake->trans = {pos.x - FX_Mul(v.x, 14 * FX_ONE), pos.y - 4 * FX_ONE, pos.z - FX_Mul(v.z, 14 * FX_ONE)};
    wake->scale = w->wakeScale;
  }
  // Drawn right after being placed, since the two objects are shared and another surf object may
  // move them.
  FieldG3DObjSystem_DrawObj(g3d, w->creatureObj);
  FieldG3DObjSystem_DrawObj(g3d, w->wakeObj);
}

void FldeffSurfVoskel_Init(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (FldeffSurfWork *)work;
  w->p = *(const FldeffSurfParam *)FieldEffects_GetObjectParam(o);
  FieldEffects_SetObjectPos(o, &w->p.pos);
  w->dir = w->p.dir;
  w->creatureObj = w->p.block->creatureObj;
  // The start passes the follow mode as the object's mode; SetFollowMode can change it later.
  w->followMode = (u8)FieldEffects_GetObjectMode(o);
  w->bob = FX_ONE;
  w->bobStep = BOB_STEP;
  w->wakeObj = w->p.block->wakeObj;
  w->wakeHidden = 1;
  w->wakeDir = SURF_WAKE_NONE;
  w->wakeScale = {FX_ONE, FX_ONE, FX_ONE};
  // Both objects are needed, and this has to come before the update, which uses the wake's object
  // without testing it.
  if (w->creatureObj == G3D_OBJ_NO_GROUP || w->wakeObj == G3D_OBJ_NO_GROUP) {
    FieldEffects_DeleteObject(o);
    return;
  }
  // Gives the object its followed position before the first draw. When bobbing, it also takes the
  // first step, from 1 to 1.25 units.
  o->header.update(o, w);
}

void NoOp(FieldTerrainEffectTCB *, void *) {}

// ---------------------------------------------------------------- the splash

struct SplashParam {
  u32 atPos;
  FldeffSurfSplashBlock *block;
  u32 type;
  FieldTerrainEffectTCB *target;
};
// Unlike the creature and the wake, each splash owns its object; the group it comes from belongs
// to the block.
struct SplashWork {
  VEC_Vec offset;
  u32 finished;
  u16 object;
  SplashParam p;
};
static_assert(sizeof(SplashWork) <= FIELD_EFFECT_WORK_SIZE);

void FollowTarget(FieldTerrainEffectTCB *o, SplashWork *w) {
  // Without a target, or when the target's slot is no longer in use, the splash stays where it
  // was.
  if (!w->p.target || !w->p.target->inUse) return;
  VEC_Vec pos;
  FieldEffects_GetObjectPos(w->p.target, &pos);
  VEC_Add(&pos, &w->offset, &pos);
  FieldEffects_SetObjectPos(o, &pos);
}

void SplashInit(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (SplashWork *)work;
  w->p = *(const SplashParam *)FieldEffects_GetObjectParam(o);
  FieldG3DObjSystem *g3d = G3D(w->p.block->manager);
  const u16 group = w->p.block->groups[w->p.type];
  // Type 2 sits 4 units below the effect it follows. The other types use the offset as it stands
  // in the work, so it has to start at zero.
  if (w->p.target && w->p.type == 2) w->offset = {0, -4 * FX_ONE, 0};
  // Done before the object is added, so that the object starts at the target's place and not at
  // the one given by the create call.
  FollowTarget(o, w);
  VEC_Vec pos;
  FieldEffects_GetObjectPos(o, &pos);
  w->object = g3d && group != G3D_OBJ_NO_GROUP ? FieldG3DObjSystem_AddObj(g3d, group, 0, &pos) : (u16)G3D_OBJ_NO_GROUP;
  if (w->object == G3D_OBJ_NO_GROUP) {
    w->finished = 1;
    FieldEffects_DeleteObject(o);
  }
}

void SplashUpdate(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (SplashWork *)work;
  // A splash at a fixed place has no one to end it, so it deletes itself one update after
  // finishing. One that follows an effect stays until its starter deletes it.
  if (w->finished && w->p.atPos == 1) {
    FieldEffects_DeleteObject(o);
    return;
  }
  FieldG3DObjSystem *g3d = G3D(w->p.block->manager);
  // Type 0 plays once and then reports itself finished; the others loop and do not finish by
  // themselves.
  if (w->p.type != 0) {
    FieldG3DObjSystem_StepObjAnmLoop(g3d, w->object, FX_ONE);
  } else if (!w->finished && !FieldG3DObjSystem_StepObjAnm(g3d, w->object, FX_ONE)) {
    w->finished = 1;
  }
  FollowTarget(o, w);
}

// Passes on the position and nothing else: the object is not set to manual draw, so the 3D object
// system draws it.
void SplashDraw(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (SplashWork *)work;
  VEC_Vec pos;
  FieldEffects_GetObjectPos(o, &pos);
  FieldG3DObjSystem_SetObjPosition(G3D(w->p.block->manager), w->object, &pos);
}

void SplashExit(FieldTerrainEffectTCB *, void *work) {
  auto *w = (SplashWork *)work;
  FreeObj(w->p.block->manager, w->object);
}

}  // namespace

// The grid and the rail share an init and have no exit work, as the creature and the wake belong
// to the block.
QZ_MACHDATA FieldEffectObjHeader SURF_GRID_TASK_VTABLE = {0, FldeffSurfVoskel_Init, NoOp, FldeffSurfVoskel_UpdateGrid,
                                                          FldeffSurfVoskel_DrawGrid};
QZ_ASSET(QZ_GAME_CODE, "fldeff_surf_SURF_GRID_TASK_VTABLE", SURF_GRID_TASK_VTABLE, "u32,ptr*4")
QZ_MACHDATA FieldEffectObjHeader SURF_RAIL_TASK_VTABLE = {0, FldeffSurfVoskel_Init, NoOp, FldeffSurfVoskel_UpdateRail,
                                                          FldeffSurfVoskel_DrawRail};
QZ_ASSET(QZ_GAME_CODE, "fldeff_surf_SURF_RAIL_TASK_VTABLE", SURF_RAIL_TASK_VTABLE, "u32,ptr*4")
QZ_MACHDATA FieldEffectObjHeader SURF_SPLASH_TASK_VTABLE = {0, SplashInit, SplashExit, SplashUpdate, SplashDraw};
QZ_ASSET(QZ_GAME_CODE, "fldeff_surf_SURF_SPLASH_TASK_VTABLE", SURF_SPLASH_TASK_VTABLE, "u32,ptr*4")

void *FldeffSurfVoskel_Create(FieldEffects *m, HeapID heap) {
  auto *b = Allocate<FldeffSurfBlock>(heap, __LINE__);
  b->manager = m;
  b->creatureGroup = AddGroup(m, SURF_CREATURE_MODEL, {});
  b->creatureObj = AddManualObj(m, b->creatureGroup);
  b->wakeGroup = AddGroup(m, SURF_WAKE_MODEL, {SURF_WAKE_ANIM_A, SURF_WAKE_ANIM_B});
  b->wakeObj = AddManualObj(m, b->wakeGroup);
  return b;
}

void FldeffSurfVoskel_Delete(FieldEffects *m, void *block) {
  auto *b = (FldeffSurfBlock *)block;
  if (!b) return;
  // The objects are freed before the groups they were made from. Surf objects hold copies of both
  // numbers, so they must have ended by now.
  FreeObj(m, b->creatureObj);
  FreeObj(m, b->wakeObj);
  FreeGroup(m, b->creatureGroup);
  FreeGroup(m, b->wakeGroup);
  QJL_HeapFree(b);
}

void *FldeffSurfVoskelSplash_Create(FieldEffects *m, HeapID heap) {
  auto *b = Allocate<FldeffSurfSplashBlock>(heap, __LINE__);
  b->manager = m;
  // Each row holds the type's model first and its two animations after it. A type whose group
  // fails keeps the marker and does not affect the others.
  for (u32 t = 0; t < SURF_SPLASH_TYPES; t++)
    b->groups[t] = AddGroup(m, kSplashMembers[t][0], {kSplashMembers[t][1], kSplashMembers[t][2]});
  return b;
}

// The splashes' own objects come from these groups, so their exits have to run before this.
void FldeffSurfVoskelSplash_Delete(FieldEffects *m, void *block) {
  auto *b = (FldeffSurfSplashBlock *)block;
  if (!b) return;
  for (u16 group : b->groups) FreeGroup(m, group);
  QJL_HeapFree(b);
}

FieldTerrainEffectTCB *FldeffSurfVoskel_Start(FieldEffects *m, u32 dir, const VEC_Vec *pos, FldActor *actor,
                                              u32 mode) {
  auto *block = (FldeffSurfBlock *)FieldEffects_GetHandleData(m, FLDEFF_SURF);
  if (!block) return nullptr;
  // The actor and the position are read without a null test, so both must be given.
  const FldeffSurfParam p = {block, actor, GetActorUID(actor), actor->zoneId, (u16)dir, *pos};
  const FieldEffectObjHeader *header =
      CheckActorFlag(actor, ACTOR_FLAG_RAIL) ? &SURF_RAIL_TASK_VTABLE : &SURF_GRID_TASK_VTABLE;
  return FieldEffects_TCBCreate(m, header, pos, mode, &p, 0);
}

void FldeffSurfVoskel_SetFollowMode(FieldTerrainEffectTCB *o, u32 mode) {
  if (auto *w = (FldeffSurfWork *)FieldEffects_GetObjectWork(o)) w->followMode = (u8)mode;
}

// Exactly 1 switches the wake on; 0 and other values switch it off. The change shows at the next
// update that follows the actor, so not while the mode is still.
void FldeffSurfVoskel_SetWakeEnabled(FieldTerrainEffectTCB *o, BOOL on) {
  if (auto *w = (FldeffSurfWork *)FieldEffects_GetObjectWork(o)) w->wakeOff = on == 1 ? 0 : 1;
}

// Follows the target until the starter deletes it. The type is checked here because it indexes the
// block's groups in init.
FieldTerrainEffectTCB *FldeffSurfVoskelSplash_StartOnEffect(FieldEffects *m, u32 type, FieldTerrainEffectTCB *target) {
  auto *block = (FldeffSurfSplashBlock *)FieldEffects_GetHandleData(m, FLDEFF_SURF_SPLASH);
  if (!block || type >= SURF_SPLASH_TYPES) return nullptr;
  const SplashParam p = {0, block, type, target};
  return FieldEffects_TCBCreate(m, &SURF_SPLASH_TASK_VTABLE, nullptr, 0, &p, 1);
}

// Stays at the given position. Type 0 removes itself after one play, while the looping types have
// to be deleted by the starter.
FieldTerrainEffectTCB *FldeffSurfVoskelSplash_StartAtPos(FieldEffects *m, u32 type, const VEC_Vec *pos) {
  auto *block = (FldeffSurfSplashBlock *)FieldEffects_GetHandleData(m, FLDEFF_SURF_SPLASH);
  if (!block || type >= SURF_SPLASH_TYPES) return nullptr;
  const SplashParam p = {1, block, type, nullptr};
  return FieldEffects_TCBCreate(m, &SURF_SPLASH_TASK_VTABLE, pos, 0, &p, 1);
}

// An object without work counts as finished. For the looping types this stays false while they
// run, so it is no use waiting on them.
BOOL FldeffSurfVoskelSplash_IsFinished(FieldTerrainEffectTCB *o) {
  auto *w = (SplashWork *)FieldEffects_GetObjectWork(o);
  return w ? w->finished : TRUE;
}

}  // namespace QZ_NS
