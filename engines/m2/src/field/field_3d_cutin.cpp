// The field's 3D cut-in system: its cameras and scene, the per-frame
// updates of particles, models, sound and brightness keys, the display's
// capture and restore, and the picture conversions into the scene's
// textures.
#include "m2/field_3d_cutin.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx.h"
#include "fx/fx_trig.h"
#include "g2d/g2d_data.h"
#include "g3d/g3d_res.h"
#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "gx/gx_tex.h"
#include "gx/gx_vram.h"
#include "host/asset.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/fade.h"
#include "m2/field_particle.h"
#include "m2/g2d_io.h"
#include "m2/g3d_camera.h"
#include "m2/g3d_object.h"
#include "m2/main.h"
#include "m2/particle.h"
#include "m2/snd.h"
#include "m2/spl.h"

namespace QZ_NS {

// Runs a cut-in from archive data to screen. A scene template is decoded into lists of models and
// animations, the manager builds a scene from them, and per-frame updates count down delays, step
// animations and fire the sound and fade keys due on the current frame. All of this shares one
// system block, whose scene index decides whether there are objects to draw or step. Captures and
// converted pictures reach the hardware through one-shot vertical blank tasks, while a fade keeps
// its own task until it is freed.
enum : s32 { ONE = 0x1000, ONE_SHIFT = 12 };
// Lengths are 20.12 fixed point: the aspect 5461 is about 1.333, the far plane 1024.0. The
// field-of-view index counts 65536 steps to a circle, so 3640 is about 20 degrees. The flat camera
// sees 128 by 96 units, which is the same 4:3 shape.
enum : u32 {
  CAMERA_FOV_INDEX = 3640,
  CAMERA_ASPECT = 5461,
  CAMERA_NEAR = ONE,
  CAMERA_FAR = 0x400000,
  FLAT_TOP = 48 * ONE,
  FLAT_RIGHT = 64 * ONE,
  ARC_PARTICLES = 116,
  CAPTURE_VALUE = 0x81330010,
  TASK_PRIORITY = 0,
  FADE_TASK_PRIORITY = 1,
  EMITTER_LIFT = 64,  // raw 20.12 units towards the camera
  LEVEL_MAX = 16,
};
enum : s32 { WHITE_FADE_SPEED = -1 };

// Position, target and up of the default camera, then of the flat one.
QZ_MACHDATA static VEC_Vec FLD3DCI_CAMERA_VECTORS[6];
QZ_ASSET(QZ_GAME_CODE, "field_3d_cutin_FLD3DCI_CAMERA_VECTORS", FLD3DCI_CAMERA_VECTORS, "fx32*3")
QZ_MACHDATA static Fld3DCiSoundKey FLD3DCI_SOUND_KEYS[FLD3DCI_KEY_ROWS][FLD3DCI_SOUND_KEYS_PER_ROW];
QZ_ASSET(QZ_GAME_CODE, "field_3d_cutin_FLD3DCI_SOUND_KEYS", FLD3DCI_SOUND_KEYS, "s32,u32")
QZ_MACHDATA static Fld3DCiFadeKey FLD3DCI_FADE_KEYS[FLD3DCI_KEY_ROWS][FLD3DCI_FADE_KEYS_PER_ROW];
QZ_ASSET(QZ_GAME_CODE, "field_3d_cutin_FLD3DCI_FADE_KEYS", FLD3DCI_FADE_KEYS, "s32,u16,s16*2,u8*2")

static u32 Rd16(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8; }
// Joins two little-endian halves byte by byte, so the source needs no alignment. The bytes 00 10
// 00 00 give 0x1000, which is 1.0.
static s32 Rd32(const u8 *p) { return (s32)(Rd16(p) | Rd16(p + 2) << 16); }

// ---- the system

static void ResetStatus(QJL_G3DObjStatus *s) {
  s->trans = {0, 0, 0};
  s->scale = {ONE, ONE, ONE};
  MTX_Identity33(&s->rotate);
}

// The particles pointer is borrowed: the system uses it but Fld3DCi_Free does not free it. The
// scene index has to be set to its "none" value here, because HasScene tests for that value and
// index 0 could be a real scene.
Fld3DCi *Fld3DCi_Create(HeapID heap, FieldParticle *particles) {
  Fld3DCi *sys = (Fld3DCi *)QJL_HeapAlloc(heap, sizeof(Fld3DCi), TRUE);
  sys->particles = particles;
  sys->heapId = heap;
  const VEC_Vec *v = FLD3DCI_CAMERA_VECTORS;
  // The table stores position, target, up, but the camera call takes up before target, hence the
  // order 0, 2, 1 here and 3, 5, 4 for the flat camera.
  sys->camera = QJL_G3DCameraCreate(QJL_G3D_PRJ_PERSP, FX_SinIdx(CAMERA_FOV_INDEX), FX_CosIdx(CAMERA_FOV_INDEX),
                                    CAMERA_ASPECT, 0, CAMERA_NEAR, CAMERA_FAR, 0, &v[0], &v[2], &v[1], heap);
  sys->flatCamera = QJL_G3DCameraCreate(QJL_G3D_PRJ_ORTHO, FLAT_TOP, -(FX_fx32)FLAT_TOP, -(FX_fx32)FLAT_RIGHT,
                                        FLAT_RIGHT, CAMERA_NEAR, CAMERA_FAR, 0, &v[3], &v[5], &v[4], heap);
  sys->mgr = QJL_G3DMgrCreate(FLD3DCI_SCENE_RESOURCES, FLD3DCI_SCENE_OBJECTS, heap);
  sys->sceneIndex = FLD3DCI_NO_SCENE;
  ResetStatus(&sys->status);
  return sys;
}

static BOOL HasScene(const Fld3DCi *sys) { return sys && sys->mgr && sys->sceneIndex != FLD3DCI_NO_SCENE; }

// Goes from the inside out: the scene needs its manager to be deleted, and everything is reached
// through the block freed last. The objects behind sys->particles and sys->fade are left alone.
void Fld3DCi_Free(Fld3DCi *sys) {
  if (!sys) return;
  if (HasScene(sys)) QJL_G3DMgrDeleteScene(sys->mgr, sys->sceneIndex);
  if (sys->mgr) QJL_G3DMgrFree(sys->mgr);
  if (sys->camera) QJL_G3DCameraFree(sys->camera);
  if (sys->flatCamera) QJL_G3DCameraFree(sys->flatCamera);
  QJL_HeapFree(sys);
}

// Turns an index within the scene into the manager's own numbering. If the scene's first actor is
// 3, index 1 is actor 4. The count check stops an index past the end from reaching an actor of
// some other scene; callers get null and skip it.
static QJL_G3DActor *Object(const Fld3DCi *sys, u32 index) {
  if (!HasScene(sys) || index >= QJL_G3DSceneGetNodeActorCount(sys->mgr, sys->sceneIndex)) return nullptr;
  return QJL_G3DMgrGetActor(sys->mgr, (u16)(QJL_G3DMgrGetSceneFirstActorIdx(sys->mgr, sys->sceneIndex) + index));
}

// The camera is flushed before the objects so that they are drawn with its matrices. All objects
// share one status, so moving, turning or scaling it affects the whole scene.
void Fld3DCi_Draw(Fld3DCi *sys) {
  if (!sys) return;
  if (QJL_G3DCamera *camera = sys->useFlatCamera ? sys->flatCamera : sys->camera) QJL_G3DCameraFlush(camera);
  for (u32 i = 0; i < FLD3DCI_SCENE_OBJECTS; i++)
    if (QJL_G3DActor *actor = Object(sys, i)) QJL_G3DSysDrawObj(actor, &sys->status);
}

// The index follows the order of the template's resource list: the models that exist come first,
// then the animations. The result is null without a scene or past its last resource.
QJL_G3DRes *Fld3DCi_GetSceneResource(Fld3DCi *sys, u32 index) {
  if (!HasScene(sys) || index >= QJL_G3DMgrGetSceneResCount(sys->mgr, sys->sceneIndex)) return nullptr;
  return QJL_G3DMgrGetResource(sys->mgr, (u16)(sys->mgr->scenes[sys->sceneIndex].firstRes + index));
}

// ---- the scene

// Only the first three animation entries of an object are placed in the
// resource list, so only they are counted: a fourth would make the scene
// one resource longer than its list.
void Fld3DCi_LoadG3DSceneTemplate(Fld3DCiSceneTemplate *t, u8 kind, HeapID heap) {
  *t = {};
  // Set before the length check, so a template that is too short still reads as having no
  // particles. Its resource count stays 0, which Fld3DCi_LoadG3DScene takes as no scene.
  t->particleId = 0xFFFF;
  const u32 length = QJL_ArcSysGetDataLength(ARC_FLD3DCI_SCENES, kind);
  if (length < FLD3DCI_SCENE_BYTES) {
    std::fprintf(stderr, "qzport: cut-in %u's scene template is %u bytes, under %u; no scene\n", (unsigned)kind,
                 (unsigned)length, (unsigned)FLD3DCI_SCENE_BYTES);
    return;
  }
  u8 raw[FLD3DCI_SCENE_BYTES];
  QJL_ArcSysReadRange(raw, ARC_FLD3DCI_SCENES, kind, 0, sizeof(raw));
  t->particleId = (u16)Rd16(raw);
  // The fields lie in pairs, one per object, each two bytes. For the second object the emitter
  // delay is at byte 6, the model at 10, the object delay at 14 and the animations start at 24.
  for (u32 i = 0; i < 2; i++) {
    t->emitterDelay[i] = (u16)Rd16(raw + 4 + 2 * i);
    t->modelFile[i] = (u16)Rd16(raw + 8 + 2 * i);
    t->objectDelay[i] = (u16)Rd16(raw + 12 + 2 * i);
    for (u32 a = 0; a < FLD3DCI_ANIM_ENTRIES; a++) t->animFile[i][a] = (u16)Rd16(raw + 16 + 8 * i + 2 * a);
  }
  t->dimCapture = (u16)Rd16(raw + 32);
  t->row = (u16)Rd16(raw + 34);

  u16 files[FLD3DCI_SCENE_RESOURCES];
  // Both models go in before any animation, so animation references start at t->models. If only
  // object 2 exists and has two animations, the list is model, animation, animation: count is 3,
  // models is 1 and the references are 1 and 2.
  u16 count = 0;
  for (u32 i = 0; i < 2; i++)
    if (t->modelFile[i] != 0xFFFF) files[count++] = t->modelFile[i];
  t->models = count;
  for (u32 i = 0; i < 2; i++)
    for (u32 a = 0; a < FLD3DCI_ANIMS_LISTED; a++)
      if (t->animFile[i][a] != 0xFFFF) {
        files[count++] = t->animFile[i][a];
        t->animCount[i]++;
      }
  if (!count) return;
  t->res = (QJL_G3DSceneRes *)QJL_HeapAlloc(heap, count * sizeof(QJL_G3DSceneRes), TRUE);
  for (u16 i = 0; i < count; i++) {
    t->res[i].arcId = ARC_PARTICLES;
    t->res[i].dataId = files[i];
    t->res[i].kind = G3D_SCENE_RES_ARCSYS;
  }
  u16 next = t->models;
  for (u32 i = 0; i < 2; i++) {
    if (!t->animCount[i]) continue;
    t->anims[i] = (QJL_G3DSceneAnm *)QJL_HeapAlloc(heap, t->animCount[i] * sizeof(QJL_G3DSceneAnm), TRUE);
    for (u16 a = 0; a < t->animCount[i]; a++) t->anims[i][a] = {next++, 0};
  }
  if (t->models) {
    t->actors = (QJL_G3DSceneActor *)QJL_HeapAlloc(heap, t->models * sizeof(QJL_G3DSceneActor), TRUE);
    u16 m = 0;
    for (u32 i = 0; i < 2; i++) {
      if (t->modelFile[i] == 0xFFFF) continue;
      // m counts only the models present, so it matches the model's place in the resource list.
      // The animations are still picked by i, the object's own number, which differs from m when
      // object 1 is absent.
      t->actors[m] = {m, 0, m, t->anims[i], t->animCount[i]};
      m++;
    }
  }
  // The scene points at the arrays allocated above and does not own them;
  // Fld3DCi_FreeSceneTemplate frees them through the template.
  t->scene = {t->res, count, t->actors, t->models};
}

// The pointers are cleared after freeing, so a second call does nothing. The delays, file numbers
// and row stay readable.
void Fld3DCi_FreeSceneTemplate(Fld3DCiSceneTemplate *t) {
  if (!t) return;
  if (t->res) QJL_HeapFree(t->res);
  if (t->actors) QJL_HeapFree(t->actors);
  for (QJL_G3DSceneAnm *a : t->anims)
    if (a) QJL_HeapFree(a);
  t->res = nullptr;
  t->actors = nullptr;
  t->anims[0] = t->anims[1] = nullptr;
  t->scene = {};
}

// Overwrites the scene index without deleting what it referred to, so an earlier scene must go
// through Fld3DCi_FreeG3D first. With a null or empty template the system is left with no scene,
// and drawing then does nothing.
void Fld3DCi_LoadG3DScene(Fld3DCi *sys, Fld3DCiSceneTemplate *t) {
  if (!sys) return;
  sys->sceneIndex = FLD3DCI_NO_SCENE;
  if (sys->mgr && t && t->scene.resCount) sys->sceneIndex = QJL_G3DMgrNewScene(sys->mgr, &t->scene);
  // Object 2 is the scene's first when there is no object 1.
  sys->objectIndex[0] = 0;
  sys->objectIndex[1] = t && t->modelFile[0] == 0xFFFF ? 0 : 1;
  ResetStatus(&sys->status);
  // Every animation of every object runs from its first frame.
  for (u32 i = 0; i < FLD3DCI_SCENE_OBJECTS; i++)
    if (QJL_G3DActor *actor = Object(sys, i))
      for (u16 slot = 0; slot < QJL_G3DActorGetAnmCount(actor); slot++) QJL_G3DActorBindAnm(actor, slot);
}

// The template is freed even when there is no system. The cameras and the manager stay for the
// next scene. Clearing particleSystem keeps Fld3DCi_UpdateParticles from starting an emitter in a
// system that has been deleted.
void Fld3DCi_FreeG3D(Fld3DCi *sys, Fld3DCiSceneTemplate *t) {
  Fld3DCi_FreeSceneTemplate(t);
  if (!sys) return;
  if (HasScene(sys)) QJL_G3DMgrDeleteScene(sys->mgr, sys->sceneIndex);
  sys->sceneIndex = FLD3DCI_NO_SCENE;
  FieldParticle_DeleteSystem(sys->particles);
  sys->particleSystem = nullptr;
}

// ---- the per-frame updates

void Fld3DCi_FollowTargetCallback(SPLEmitter *emitter) {
  VEC_Vec at = {0, 0, 0};
  if (emitter->resource && emitter->resource->header) {
    const u8 *h = emitter->resource->header;
    at = {Rd32(h + 4), Rd32(h + 8), Rd32(h + 12)};
  }
  at.z += EMITTER_LIFT;
  emitter->position = at;
}

// An emitter starts on the call that brings its delay to zero: with a delay of 3 that is the third
// call, with 0 the first. Until both have started the result is FALSE, also on the call that
// starts the last one. The flags are set even without a particle system, so the wait still ends.
BOOL Fld3DCi_UpdateParticles(Fld3DCi *sys) {
  if (!sys->particlesStarted) {
    for (u32 i = 0; i < 2; i++) {
      if (sys->emitterFlags[i]) continue;
      if (sys->emitterDelay[i]) sys->emitterDelay[i]--;
      if (sys->emitterDelay[i]) continue;
      if (sys->particleSystem) Particle_CreateEmitterWithCallback(sys->particleSystem, i, Fld3DCi_FollowTargetCallback, sys);
      sys->emitterFlags[i] = 1;
    }
    if (sys->emitterFlags[0] && sys->emitterFlags[1]) sys->particlesStarted = 1;
    return FALSE;
  }
  return FieldParticle_IsFinished(sys->particles);
}

// TRUE means there is nothing more to wait for. A delay of 3 gives three waiting calls and the
// first animation step on the fourth, one call later than an emitter with the same delay. A
// missing actor or one without animations counts as finished, but only after the delay.
static BOOL UpdateObject(Fld3DCi *sys, u32 object) {
  if (!sys->objectAnimates[object]) return TRUE;
  if (sys->objectDelay[object]) {
    sys->objectDelay[object]--;
    return FALSE;
  }
  QJL_G3DActor *actor = Object(sys, sys->objectIndex[object]);
  const u16 count = actor ? QJL_G3DActorGetAnmCount(actor) : 0;
  if (!count) return TRUE;
  BOOL stepped = FALSE;
  for (u16 slot = 0; slot < count; slot++) stepped = QJL_G3DActorStepAnmFrame(actor, slot, ONE);
  return !stepped;
}

BOOL Fld3DCi_UpdateActor1(Fld3DCi *sys) { return UpdateObject(sys, 0); }
BOOL Fld3DCi_UpdateActor2(Fld3DCi *sys) { return UpdateObject(sys, 1); }

// Keys are taken in order, at most one per call, and only on an exact frame match. They must
// therefore be sorted by frame, and the function must run on every frame: a key whose frame was
// missed would hold back those behind it. A sound of -1 ends the row.
void Fld3DCi_UpdateSound(Fld3DCi *sys, u32 row) {
  if (row >= FLD3DCI_KEY_ROWS || sys->nextSound >= FLD3DCI_SOUND_KEYS_PER_ROW) return;
  const Fld3DCiSoundKey &key = FLD3DCI_SOUND_KEYS[row][sys->nextSound];
  if (key.se == -1 || key.frame != sys->frame) return;
  QJL_SndSEPlay((u16)key.se);
  sys->nextSound++;
}

void Fld3DCi_UpdateFade(Fld3DCi *sys, u32 row) {
  if (row >= FLD3DCI_KEY_ROWS || sys->nextFade >= FLD3DCI_FADE_KEYS_PER_ROW) return;
  const Fld3DCiFadeKey &key = FLD3DCI_FADE_KEYS[row][sys->nextFade];
  if (key.frame == -1 || (u32)key.frame != sys->frame) return;
  if (sys->fade) Fld3DCiFadeState_Set(sys->fade, key.mask, key.start, key.end, key.duration);
  // The key is used up even when no fade is attached, so the later keys still come due.
  sys->nextFade++;
}

// ---- the fade state

Fld3DCiFade *Fld3DCiFade_Create(HeapID heap) {
  Fld3DCiFade *fade = (Fld3DCiFade *)QJL_HeapAlloc(heap, sizeof(Fld3DCiFade), TRUE);
  fade->task = QJL_VBlankTCBAdd(Fld3DCi_AllFadeTCB, fade, FADE_TASK_PRIORITY);
  return fade;
}

// The level is cut to whole steps, so 8.5 shows as 8. Black bits send it negated and white bits as
// it is. If both are set for one screen, white is written last and wins.
void Fld3DCiFadeState_Apply(Fld3DCiFade *fade) {
  const s32 level = fade->level >> ONE_SHIFT;
  if (fade->mask & FLD3DCI_FADE_MAIN_BLACK) GX_SetMasterBrightness(-level);
  if (fade->mask & FLD3DCI_FADE_SUB_BLACK) GXS_SetMasterBrightness(-level);
  if (fade->mask & FLD3DCI_FADE_MAIN_WHITE) GX_SetMasterBrightness(level);
  if (fade->mask & FLD3DCI_FADE_SUB_WHITE) GXS_SetMasterBrightness(level);
}

// A key of no frames goes to its end level at once and leaves the state
// idle: the step would divide by the duration.
void Fld3DCiFadeState_Set(Fld3DCiFade *fade, u32 mask, s32 start, s32 end, u32 duration) {
  if (!fade) return;
  fade->mask = mask;
  fade->level = start * ONE;
  fade->target = end * ONE;
  fade->duration = duration;
  fade->framesDone = 0;
  if (!duration) {
    fade->level = fade->target;
    fade->step = 0;
    Fld3DCiFadeState_Apply(fade);
    fade->mask = 0;
    return;
  }
  // The division works on a positive distance and the sign is put back afterwards. From 16 to 0
  // over 8 frames the step is -2.0.
  const s32 distance = start > end ? start - end : end - start;
  fade->step = FX_Div(distance * ONE, (FX_fx32)duration * ONE);
  if (end < start) fade->step = -fade->step;
  // Shows the start level at once; the task makes the first step at its next run.
  Fld3DCiFadeState_Apply(fade);
}

void Fld3DCi_AllFadeTCB(QJL_TCB *, void *work) {
  Fld3DCiFade *fade = (Fld3DCiFade *)work;
  if (!fade->mask) return;
  fade->level += fade->step;
  fade->framesDone++;
  const BOOL passed = fade->step < 0 ? fade->level <= fade->target : fade->level >= fade->target;
  // Landing exactly on the target makes up for a rounded step. From 0 to 16 over 3 frames the step
  // is 21845, which sums to 65535 and would show as 15; the frame count forces 65536. The mask is
  // cleared only after this level is applied, because applying needs it.
  if (passed || fade->framesDone >= fade->duration) fade->level = fade->target;
  Fld3DCiFadeState_Apply(fade);
  if (fade->level == fade->target) fade->mask = 0;
}

BOOL Fld3DCiFade_IsRunning(Fld3DCiFade *fade) { return fade && fade->mask != 0; }

// The task holds a pointer to this block, so it has to be removed before the block is freed.
void Fld3DCiFade_Free(Fld3DCiFade *fade) {
  if (!fade) return;
  if (fade->task) QJL_TCBRemove(fade->task);
  QJL_HeapFree(fade);
}

// ---- the display

void Fld3DCi_BackupBGPriorities(Fld3DCi *sys) {
  for (u32 i = 0; i < 4; i++) sys->savedPriorities[i] = (u8)QJL_BGSysGetBGPriority(i);
}
void Fld3DCi_BackupScreenDispA(Fld3DCi *sys) { sys->savedBgMask = QJL_BGSysGetEnabledBGsA(); }
// Writes back whatever Fld3DCi_BackupBGPriorities stored, so the backup has to come first.
void Fld3DCi_RestoreBGPriorities(Fld3DCi *sys) {
  for (u32 i = 0; i < 4; i++) QJL_BGSysSetBGPriority(i, sys->savedPriorities[i]);
}
void Fld3DCi_RestoreScreenDispA(Fld3DCi *sys) { QJL_BGSysSetEnabledBGsA(sys->savedBgMask); }

void Fld3DCi_ScreenCapTCB(QJL_TCB *task, void *work) {
  Fld3DCi *sys = (Fld3DCi *)work;
  GXi_Reg32(GX_REG_DISPCAPCNT) = CAPTURE_VALUE;
  sys->captureDone = 1;
  QJL_TCBRemove(task);
}

// captureDone is cleared before the task is queued, so a caller can poll it. Bank D is mapped for
// direct access because the capture hardware writes only to banks mapped that way. The task keeps
// the sys pointer, so the system must outlive it.
void Fld3DCi_RequestScreenCap(Fld3DCi *sys) {
  sys->captureDone = 0;
  GX_SetBankForLCDC(GX_VRAM_D);
  QJL_VBlankTCBAdd(Fld3DCi_ScreenCapTCB, sys, TASK_PRIORITY);
}

void Fld3DCi_DisplayRestoreTask(QJL_TCB *task, void *work) {
  Fld3DCi *sys = (Fld3DCi *)work;
  QJL_BGSysSetBGEnabledA(PLANE_BG0, TRUE);
  const QJL_BGSysLCDConfig none = {0, 0, 0, 0};
  QJL_BGSysSetLCDConfig(&none);
  sys->restoreDone = 1;
  QJL_TCBRemove(task);
}

// Halves each component of the captured colours, keeping the top bit.
void EventFieldEffect_DimCaptureColor(u16 *colours, u32 count) {
  for (u32 i = 0; i < count; i++) {
    const u16 c = colours[i];
    // Each component is shifted on its own so that its low bit cannot slip into the one below.
    // White, 0x7FFF, has three components of 31, which become 15 and give 0x3DEF.
    colours[i] = (u16)((c & 0x8000) | ((c & 0x1F) >> 1) | ((((c >> 5) & 0x1F) >> 1) << 5) |
                       ((((c >> 10) & 0x1F) >> 1) << 10));
  }
}

// ---- fades of the whole cut-in

static BOOL FadeEvent(int *seq, u32 mode, s32 from, s32 to, s32 speed) {
  // The first call starts the fade and moves seq on, and later calls only wait. The fade is
  // therefore not polled on the call that starts it, and the caller must keep seq between calls.
  if (*seq == 0) {
    QJL_FadeSet(mode, from, to, speed);
    *seq = 1;
    return FALSE;
  }
  return !QJL_FadeIsRunning();
}

BOOL EventFieldEffectFadeInAllBlack_Callback(GameEvent *, int *seq, void *) {
  return FadeEvent(seq, FADE_MAIN_BLACK | FADE_SUB_BLACK, 16, 0, 0);
}
BOOL EventFieldEffectFadeInWhiteTop_Callback(GameEvent *, int *seq, void *) {
  return FadeEvent(seq, FADE_MAIN_WHITE, 16, 0, WHITE_FADE_SPEED);
}

// ---- picture conversions

// The texels and the palette, copied so the read files can go at once;
// the task frees the block after the transfer.
struct ConvTransfer {
  u32 texAddress;
  u32 plttAddress;
  u32 texBytes;
  QJL_TCB *task;
  u8 palette[FLD3DCI_CONV_PALETTE_BYTES];
  // The start of a tail of texBytes bytes. The block is allocated with that much room beyond the
  // struct's size.
  u8 texels[1];
};

// The begin and end calls bracket each upload because texture memory cannot be written by the
// processor while the 3D hardware has it mapped. The task removes itself before freeing the block
// that is its work pointer.
static void ConvTransferTask(QJL_TCB *task, void *work) {
  ConvTransfer *t = (ConvTransfer *)work;
  GX_BeginLoadTex();
  GX_LoadTex(t->texels, t->texAddress, t->texBytes);
  GX_EndLoadTex();
  GX_BeginLoadTexPltt();
  GX_LoadTexPltt(t->palette, t->plttAddress, FLD3DCI_CONV_PALETTE_BYTES);
  GX_EndLoadTexPltt();
  QJL_TCBRemove(task);
  QJL_HeapFree(t);
}

// Pads the name with zeros to the full field, as dictionary names are compared at fixed width.
// Longer names are cut and a null one becomes all zeros.
static G3dResName NameOf(const char *s) {
  G3dResName n{};
  for (u32 i = 0; s && i < sizeof(n.name) && s[i]; i++) n.name[i] = s[i];
  return n;
}

// The named texture's and palette's addresses, false when either name is
// not in the block.
static BOOL FindAddresses(const G3dTextureBlock *tex, const char *textureName, const char *paletteName, u32 *texAddress,
                          u32 *plttAddress) {
  // Both addresses count in units of 8 bytes: the entry's offset plus the low half of the key.
  // Offset 0x10 with key 0x200 gives 0x80 + 0x1000 = 0x1080. The outputs are written only when
  // both names are found.
  const G3dResName texName = NameOf(textureName);
  const u8 *texEntry = (const u8 *)QVS_G3dGetResDataByName(&tex->dict, &texName);
  if (!texEntry || !tex->ofsPlttDict) return FALSE;
  const G3dResName plttName = NameOf(paletteName);
  const u8 *plttEntry =
      (const u8 *)QVS_G3dGetResDataByName((const G3dNameDict *)((const u8 *)tex + tex->ofsPlttDict), &plttName);
  if (!plttEntry) return FALSE;
  *texAddress = (Rd16(texEntry) * 8) + (tex->texKey & 0xFFFF) * 8;
  *plttAddress = Rd16(plttEntry) * 8 + (tex->plttKey & 0xFFFF) * 8;
  return TRUE;
}

// Width, height, stride and first all count tiles, and a width or height of 0 takes the default.
// TRUE means the transfer is queued, not that the texture has changed yet.
BOOL Fld3DCi_ConvG2DToG3D(Fld3DCi *sys, const char *textureName, const char *paletteName, u32 characterFile,
                          u32 paletteFile, u32 width, u32 height, u32 resource, u32 paletteOffset, u32 stride,
                          u32 first) {
  if (!sys) return FALSE;
  if (!width) width = FLD3DCI_CONV_DEFAULT_TILES;
  if (!height) height = FLD3DCI_CONV_DEFAULT_TILES;
  QJL_G3DRes *res = Fld3DCi_GetSceneResource(sys, resource);
  const G3dTextureBlock *tex = res ? QJL_G3DResGetTexData(res) : nullptr;
  u32 texAddress = 0, plttAddress = 0;
  if (!tex || !FindAddresses(tex, textureName, paletteName, &texAddress, &plttAddress)) {
    std::fprintf(stderr, "qzport: cut-in picture %.16s / %.16s is not in the scene's resource %u; not converted\n",
                 textureName ? textureName : "", paletteName ? paletteName : "", (unsigned)resource);
    return FALSE;
  }
  const HeapID heap = sys->heapId;
  G2dCharacterData *chars = nullptr;
  G2dPaletteData *palette = nullptr;
  void *charFile = QJL_G2DIOReadBGVCGR(ARC_FLD3DCI_PICTURES, characterFile, FALSE, &chars, heap);
  void *plttFile = QJL_G2DIOReadVCLR(ARC_FLD3DCI_PICTURES, paletteFile, &palette, heap);
  BOOL done = FALSE;
  // Tiles past the characters and colours past the palette are never read.
  const u32 tiles = chars && chars->pRawData ? chars->szByte / FLD3DCI_CONV_TILE_BYTES : 0;
  // The bottom right tile has the highest index, so checking it covers the whole rectangle. For 4
  // by 4 tiles from 10 with a stride of 32 it is 10 + 96 + 3 = 109, so at least 110 tiles are
  // needed.
  const u32 lastTile = first + (height - 1) * stride + (width - 1);
  const BOOL paletteFits = palette && palette->pRawData && paletteOffset + FLD3DCI_CONV_PALETTE_BYTES <= palette->szByte;
  if (lastTile < tiles && paletteFits) {
    QJL_Bitmap *bitmap = QJL_BitmapCreate(width, height, FLD3DCI_CONV_TILE_BYTES, heap);
    u8 *pixels = QJL_BitmapGetPixelData(bitmap);
    const u8 *source = (const u8 *)chars->pRawData;
    for (u32 row = 0; row < height; row++)
      for (u32 col = 0; col < width; col++)
        std::memcpy(pixels + (row * width + col) * FLD3DCI_CONV_TILE_BYTES,
                    source + (first + row * stride + col) * FLD3DCI_CONV_TILE_BYTES, FLD3DCI_CONV_TILE_BYTES);
    // The copy above packs the rectangle tile after tile, while a texture is stored in rows of
    // pixels. The pixel pointer is fetched again afterwards instead of reusing the earlier one.
    QJL_BitmapMakeLinear(bitmap, FALSE, heap);
    const u32 texBytes = width * height * FLD3DCI_CONV_TILE_BYTES;
    ConvTransfer *t = (ConvTransfer *)QJL_HeapAlloc(heap, sizeof(ConvTransfer) + texBytes, FALSE);
    t->texAddress = texAddress;
    t->plttAddress = plttAddress;
    t->texBytes = texBytes;
    std::memcpy(t->palette, (const u8 *)palette->pRawData + paletteOffset, FLD3DCI_CONV_PALETTE_BYTES);
    std::memcpy(t->texels, QJL_BitmapGetPixelData(bitmap), texBytes);
    t->task = QJL_VBlankTCBAdd(ConvTransferTask, t, TASK_PRIORITY);
    QJL_BitmapFree(bitmap);
    done = TRUE;
  } else {
    std::fprintf(stderr,
                 "qzport: cut-in picture %u (tiles %u-%u of %u) or palette %u (from byte %u) is short; not "
                 "converted\n",
                 (unsigned)characterFile, (unsigned)first, (unsigned)lastTile, (unsigned)tiles, (unsigned)paletteFile,
                 (unsigned)paletteOffset);
  }
  if (charFile) QJL_HeapFree(charFile);
  if (plttFile) QJL_HeapFree(plttFile);
  return done;
}

// The first byte is the count and the entries follow the header. The caller frees the array, which
// is null whenever 0 is returned. A count larger than the member can hold is cut to the entries
// that fit.
u32 Fld3DCi_ReadConversions(u8 kind, Fld3DCiConvEntry **entries, HeapID heap) {
  *entries = nullptr;
  const u32 length = QJL_ArcSysGetDataLength(ARC_FLD3DCI_CONVERSIONS, kind);
  if (length < FLD3DCI_CONV_HEADER) return 0;
  u8 count = 0;
  QJL_ArcSysReadRange(&count, ARC_FLD3DCI_CONVERSIONS, kind, 0, 1);
  const u32 fits = (length - FLD3DCI_CONV_HEADER) / sizeof(Fld3DCiConvEntry);
  if (count > fits) {
    std::fprintf(stderr, "qzport: cut-in %u lists %u picture conversions, its member holds %u\n", (unsigned)kind,
                 (unsigned)count, (unsigned)fits);
    count = (u8)fits;
  }
  if (!count) return 0;
  *entries = (Fld3DCiConvEntry *)QJL_HeapAlloc(heap, count * sizeof(Fld3DCiConvEntry), FALSE);
  QJL_ArcSysReadRange(*entries, ARC_FLD3DCI_CONVERSIONS, kind, FLD3DCI_CONV_HEADER, count * sizeof(Fld3DCiConvEntry));
  // The last byte of both names is forced to zero, so code that reads them as strings stops within
  // the field.
  for (u32 i = 0; i < count; i++) {
    (*entries)[i].texture[FLD3DCI_CONV_NAME - 1] = 0;
    (*entries)[i].palette[FLD3DCI_CONV_NAME - 1] = 0;
  }
  return count;
}

// Converts one picture per call to spread the work over frames. With three entries the first two
// calls return FALSE and the third returns TRUE; with none the first call is also the last. A
// picture that fails is skipped and the rest go on. The entries are freed on the last call.
BOOL EventFld3DCiBitmapConv_Callback(GameEvent *, int *seq, void *work) {
  Fld3DCiBitmapConvWork *w = (Fld3DCiBitmapConvWork *)work;
  Fld3DCi *sys = w->system;
  if (!sys) return TRUE;
  if (*seq == 0) {
    const u32 read = Fld3DCi_ReadConversions(sys->kind, &sys->convEntries, sys->heapId);
    sys->convCount = (u8)(w->count < read ? w->count : read);
    sys->convNext = 0;
    sys->convKind = sys->kind;
    *seq = 1;
  }
  if (sys->convNext < sys->convCount) {
    const Fld3DCiConvEntry &e = sys->convEntries[sys->convNext++];
    Fld3DCi_ConvG2DToG3D(sys, e.texture, e.palette, e.characterFile, e.paletteFile, e.width, e.height, e.resource,
                         e.paletteOffset, e.stride, e.first);
  }
  if (sys->convNext < sys->convCount) return FALSE;
  if (sys->convEntries) QJL_HeapFree(sys->convEntries);
  sys->convEntries = nullptr;
  sys->convCount = sys->convNext = 0;
  return TRUE;
}

} // namespace QZ_NS
