// The emotion bubble. It hops 6, 10, 12, 12, 10, 6, 0 units over its base
// height, holds 30 frames, and rises along the screen's up direction
// whatever the camera's turn; it is drawn with the depth pulled 4 units
// toward the camera so that nearby geometry does not hide it.
#include "m1/fldeff_emotion.h"

#include "base/machine_mem.h"
#include "fx/fx_mtx.h"
#include "g3d/g3d_glb.h"
#include "host/asset.h"
#include "m1/field_camera.h"
#include "m1/fieldmap.h"
#include "m1/g3d_camera.h"
#include "m1/snd.h"

namespace QZ_NS {

// Passed with __LINE__ to QJL_HeapAllocate, so the heap gets the place each block was requested
// from.
QZ_MACHDATA char fldeff_emotion_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "fldeff_emotion_sFileName", fldeff_emotion_sFileName, "u8")
QZ_MACHDATA u16 EMOTION_BUBBLE_MEMBERS[EMOTION_BUBBLE_TYPES];
QZ_ASSET(QZ_GAME_CODE, "fldeff_emotion_EMOTION_BUBBLE_MEMBERS", EMOTION_BUBBLE_MEMBERS, "u16")

namespace {

// Heights are fx32 with 12 fraction bits, so 4096 is one unit. HOP_VELOCITY is the first step up
// and HOP_SLOWDOWN is taken off it after each step of the hop; changing one without the other can
// make the height step past 0, and StepAnimation ends the hop only on exactly 0.
enum : s32 { FX_ONE = 4096, HOP_VELOCITY = 6 * FX_ONE, HOP_SLOWDOWN = 2 * FX_ONE, BASE_HEIGHT = 22 * FX_ONE };

// The work lives in the effect object's fixed work area, so a larger struct has to fail the build.
static_assert(sizeof(FldeffEmotionWork) <= FIELD_EFFECT_WORK_SIZE);

// The offset turned by the inverse of the camera's look-at rotation.
VEC_Vec FldeffEmotionBubble_RotateByCamera(Field *field, const VEC_Vec &offset) {
  // With no field, camera system or 3D camera the offset comes back unturned, and the bubble then
  // rises along the world's y axis.
  FieldCamera *camera = field ? Field_GetCameraSystem(field) : nullptr;
  QJL_G3DCamera *g3d = camera ? FieldCamera_GetG3DCamera(camera) : nullptr;
  if (!g3d) return offset;
  VEC_Vec pos, up, target;
  QJL_G3DCameraGetLookatPos(g3d, &pos);
  QJL_G3DCameraGetLookatUpVector(g3d, &up);
  QJL_G3DCameraGetLookatTarget(g3d, &target);
  MTX_Mtx43 lookAt;
  MTX_LookAt(&pos, &up, &target, &lookAt);
  MTX_Mtx33 rot, inverse;
  // Only the rotation part is copied. The look-at matrix also carries the camera's position, which
  // must not shift an offset.
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++) rot.m[r][c] = lookAt.m[r][c];
  // The look-at rotation takes world directions to view directions, so its inverse takes the
  // view's up back into the world. A rotation that cannot be inverted leaves the offset as it was.
  if (MTX_Inverse33(&rot, &inverse) != 0) return offset;
  VEC_Vec out;
  MTX_MultVec33(&offset, &inverse, &out);
  return out;
}

// One frame of the bubble: phase 0 hops, phase 1 counts the hold, phase 2 does nothing more but
// still follows the actor. Both update callbacks come here after checking the actor's identity,
// because the actor is read without a further test.
void FldeffEmotionBubble_StepAnimation(FieldTerrainEffectTCB *o, FldeffEmotionWork *w) {
  if (w->phase == 0) {
    w->height += w->velocity;
    // The velocity drops after the height moves: 6, 4, 2, 0, -2, -4, -6 give heights 6, 10, 12,
    // 12, 10, 6, 0. The return to 0 on the seventh step starts the hold.
    if (w->height != 0) {
      w->velocity -= HOP_SLOWDOWN;
    } else {
      w->velocity = 0;
      w->phase = 1;
    }
  } else if (w->phase == 1 && ++w->holdCount >= EMOTION_HOLD_FRAMES) {
    w->phase = 2;
    w->finished = 1;
  }
  // The base height is added before turning, so the whole lift follows the screen's up: 28 units
  // on the first step, 34 at the top of the hop, 22 during the hold.
  const VEC_Vec offset = FldeffEmotionBubble_RotateByCamera(w->p.field, {0, w->height + BASE_HEIGHT, 0});
  VEC_Vec pos;
  CopyActorWPos(w->p.actor, &pos);
  VEC_Add(&pos, &offset, &pos);
  FieldEffects_SetObjectPos(o, &pos);
}

// This update never deletes the object. Once finished is set the bubble stays over its actor until
// the starter removes it; if the actor is lost, the bubble stops where it last was and reports
// itself finished.
void FldeffEmotionBubble_UpdateHeldTask(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (FldeffEmotionWork *)work;
  if (FldAct_CheckIdentity(w->p.actor, w->p.identity))
    FldeffEmotionBubble_StepAnimation(o, w);
  else
    w->finished = 1;
}

// This update removes the object by itself, one update after finished was set, so the last held
// frame can still be drawn. A lost actor ends it at once.
void FldeffEmotionBubble_UpdateTask(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (FldeffEmotionWork *)work;
  if (w->finished || !FldAct_CheckIdentity(w->p.actor, w->p.identity)) {
    FieldEffects_DeleteObject(o);
    return;
  }
  FldeffEmotionBubble_StepAnimation(o, w);
}

// Sets the param and the velocity alone, so the height, phase, hold count and finished flag have
// to be zero in the work already.
void FldeffEmotionBubble_InitHeldTask(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (FldeffEmotionWork *)work;
  w->p = *(const FldeffEmotionParam *)FieldEffects_GetObjectParam(o);
  w->velocity = HOP_VELOCITY;
  // Running the header's own update here gives the object a position before its first draw. It
  // also spends the first hop step, so the bubble appears at height 6 and not at 0.
  o->header.update(o, w);
}

// The work owns nothing: actors, models and resources belong to the block and serve all bubbles of
// a type.
void FldeffEmotionBubble_DeleteTask(FieldTerrainEffectTCB *, void *) {}

void FldeffEmotionBubble_DrawTask(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (FldeffEmotionWork *)work;
  QJL_G3DActor *actor = w->p.block->actors[w->p.type];
  // A type whose archive member could not be loaded has no actor. Its bubble still runs and
  // finishes, but draws nothing.
  if (!actor) return;
  // A copy and not a pointer, since the matrix set below would otherwise replace the values needed
  // for the restore.
  const MTX_Mtx44 p = *QVS_G3dGlbGetProjectionMtx();
  MTX_Mtx44 pulled = p;
  // Clip z is z * m[2][2] + m[3][2], so adding m[2][2] * 4 gives the depth of a point 4 units
  // nearer. Clip x, y and w stay as they are, and with them the bubble's place and size on screen.
  pulled.m[3][2] += FX_Mul(p.m[2][2], (FX_fx32)w->p.block->depthBias * FX_ONE);
  QVS_G3dGlbSetProjectionMtx(&pulled);
  QVS_G3dGlbFlushP();
  QJL_G3DObjStatus status;
  FieldEffects_GetObjectPos(o, &status.trans);
  status.scale = {FX_ONE, FX_ONE, FX_ONE};
  MTX_Identity33(&status.rotate);
  QJL_G3DSysDrawObjBBoxCull(actor, &status);
  // The projection is shared global state, so it is put back and flushed again before anything
  // else draws.
  QVS_G3dGlbSetProjectionMtx(&p);
  QVS_G3dGlbFlushP();
}

// Shared by both public starts, which differ just in the header and so in who ends the bubble.
FieldTerrainEffectTCB *Start(FieldEffects *m, FldActor *actor, u32 type, BOOL playSound,
                             const FieldEffectObjHeader *header) {
  auto *block = (FldeffEmotionBlock *)FieldEffects_GetHandleData(m, FLDEFF_EMOTION);
  // The type indexes the block's actors in the draw, so it is checked here, once, before an object
  // exists.
  if (!block || type >= EMOTION_BUBBLE_TYPES) return nullptr;
  FldeffEmotionParam p = {type, playSound ? 1u : 0u, block, actor, {0, 0, 0, 0}, FieldEffects_GetField(m)};
  // The identity is stored beside the pointer so that later frames can tell whether the pointer
  // still means the same actor.
  FldAct_GetIdentity(actor, p.identity);
  if (playSound == 1) FldeffEmotionBubble_PlaySe(type);
  // The param is a local of this call, which is why the init callback copies it into the work.
  return FieldEffects_TCBCreate(m, header, nullptr, 0, &p, 0);
}

}  // namespace

QZ_MACHDATA FieldEffectObjHeader EMOTION_HELD_TASK_VTABLE = {0, FldeffEmotionBubble_InitHeldTask,
                                                             FldeffEmotionBubble_DeleteTask,
                                                             FldeffEmotionBubble_UpdateHeldTask,
                                                             FldeffEmotionBubble_DrawTask};
QZ_ASSET(QZ_GAME_CODE, "fldeff_emotion_EMOTION_HELD_TASK_VTABLE", EMOTION_HELD_TASK_VTABLE, "u32,ptr*4")
QZ_MACHDATA FieldEffectObjHeader EMOTION_TASK_VTABLE = {0, FldeffEmotionBubble_InitHeldTask,
                                                        FldeffEmotionBubble_DeleteTask, FldeffEmotionBubble_UpdateTask,
                                                        FldeffEmotionBubble_DrawTask};
QZ_ASSET(QZ_GAME_CODE, "fldeff_emotion_EMOTION_TASK_VTABLE", EMOTION_TASK_VTABLE, "u32,ptr*4")

void *FldeffEmotionBubble_Create(FieldEffects *m, HeapID heap) {
  auto *b = (FldeffEmotionBlock *)QJL_HeapAllocate(heap, sizeof(FldeffEmotionBlock), TRUE, fldeff_emotion_sFileName,
                                                    __LINE__);
  b->manager = m;
  b->depthBias = 4;
  QJL_ArcTool *arc = FieldEffects_GetArc(m);
  for (u32 t = 0; t < EMOTION_BUBBLE_TYPES; t++) {
    const u32 member = EMOTION_BUBBLE_MEMBERS[t];
    // A type with a missing, out-of-range or empty member is skipped and the others still load.
    // The skipped slots have to read as null, since the draw and the delete test them.
    if (!arc || member >= QJL_ArcToolGetDataMax(arc) || !QJL_ArcToolGetMemberBytes(arc, member)) continue;
    b->resources[t] = QJL_G3DSysReadArcToolResource(arc, member);
    if (!b->resources[t]) continue;
    QJL_G3DResUploadTexData(b->resources[t]);
    b->models[t] = QJL_G3DMdlCreate(b->resources[t], 0, nullptr);
    b->actors[t] = QJL_G3DActorCreate(b->models[t], nullptr, 0);
  }
  return b;
}

// Running bubbles reach their actor through this block, so none may outlive it. Each type is torn
// down from the actor to the model to the resource, the reverse of how it was built.
void FldeffEmotionBubble_Delete(FieldEffects *, void *block) {
  auto *b = (FldeffEmotionBlock *)block;
  if (!b) return;
  for (u32 t = 0; t < EMOTION_BUBBLE_TYPES; t++) {
    if (b->actors[t]) QJL_G3DActorFree(b->actors[t]);
    if (b->models[t]) QJL_G3DMdlFree(b->models[t]);
    if (b->resources[t]) {
      QJL_G3DResFreeTexData(b->resources[t]);
      QJL_G3DResFree(b->resources[t]);
    }
  }
  QJL_HeapFree(b);
}

// The starter owns the end of this bubble: it polls IsFinished and then deletes the object.
FieldTerrainEffectTCB *FldeffEmotionBubble_SetActor(FieldEffects *m, FldActor *actor, u32 type, BOOL playSound) {
  return Start(m, actor, type, playSound, &EMOTION_HELD_TASK_VTABLE);
}

// This bubble deletes itself after its hold, so the starter must not count on the object once it
// has finished.
FieldTerrainEffectTCB *FldeffEmotionBubble_StartHeld(FieldEffects *m, FldActor *actor, u32 type, BOOL playSound) {
  return Start(m, actor, type, playSound, &EMOTION_TASK_VTABLE);
}

// An object without work counts as finished, so a caller waiting on it does not hang.
BOOL FldeffEmotionBubble_IsFinished(FieldTerrainEffectTCB *o) {
  auto *w = (FldeffEmotionWork *)FieldEffects_GetObjectWork(o);
  return w ? w->finished : TRUE;
}

void FldeffEmotionBubble_PlaySe(u32 type) {
  static constexpr u16 kSounds[3] = {1656, 1840, 1841};
  // Type 3 is silent. Types 0 to 2 take their entry of the table, and a type above 3 asks for
  // sound 0.
  if (type == 3) return;
  QJL_SndSEPlay(type < 3 ? kSounds[type] : 0);
}

}  // namespace QZ_NS
