// The evolution's burst effect: particles while the pieces spiral, and a 3D
// burst that opens when they have returned, holds while the new form is
// revealed and closes while it fades in.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "host/asset.h"

#include "m2/evolution_demo.h"
#include "m2/g3d_mgr.h"
#include "m2/g3d_object.h"
#include "m2/g3d_sys.h"
#include "m2/particle.h"

namespace QZ_NS {

QZ_MACHDATA static EvolutionDemoParticleEvent sParticleEvents[EVO_PARTICLE_EVENTS] = {};
QZ_ASSET(QZ_GAME_CODE, "evolution_demo_effect_sParticleEvents", sParticleEvents, "u16,u8*2")
struct ParticleResource {
  u32 arc, file;
};
QZ_MACHDATA static ParticleResource sParticleResources[1] = {};
QZ_ASSET(QZ_GAME_CODE, "evolution_demo_effect_sParticleResources", sParticleResources, "u32*2")
QZ_MACHDATA static VEC_Vec sParticleCameraPosition = {};
QZ_ASSET(QZ_GAME_CODE, "evolution_demo_effect_sParticleCameraPosition", sParticleCameraPosition, "s32")
QZ_MACHDATA static VEC_Vec sParticleCameraUp = {};
QZ_ASSET(QZ_GAME_CODE, "evolution_demo_effect_sParticleCameraUp", sParticleCameraUp, "s32")

// The burst model: one model with its loop and its two burst animations.
enum : u32 { MODEL_RESOURCES = 4, MODEL_ANIMATIONS = 3 };
// The scene at the end of this group points at this table and at the actor, and the actor points
// at the animations, so each table must be declared ahead of the one that names it.
QZ_MACHDATA static QJL_G3DSceneRes sModelResources[MODEL_RESOURCES] = {};
QZ_ASSET(QZ_GAME_CODE, "evolution_demo_effect_sModelResources", sModelResources, "w32,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sModelAnimations[MODEL_ANIMATIONS] = {};
QZ_ASSET(QZ_GAME_CODE, "evolution_demo_effect_sModelAnimations", sModelAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sModelActors[1] = {{0, 0, 0, sModelAnimations, 0}};
QZ_ASSET(QZ_GAME_CODE, "evolution_demo_effect_sModelActors", sModelActors, "u16*3,ptr,u16")
QZ_MACHDATA static QJL_G3DScene sModelScene = {sModelResources, 0, sModelActors, 0};
QZ_ASSET(QZ_GAME_CODE, "evolution_demo_effect_sModelScene", sModelScene, "ptr,u16,ptr,u16")

namespace {
enum : u32 {
  // The update that enters the hold sets the counter to 3; the next three count it down to 0 and
  // the fourth starts the backward run.
  HOLD_FRAMES = 3,
  // Is3DReversing turns true at hold 1, two updates before the model starts to move back, so a
  // caller gets the signal slightly early.
  REVERSING_BELOW = 2,
  CANCEL_STOP = 30,
  MANAGER_RESOURCES = 4,
  MANAGER_ACTORS = 1,
  ANM_LOOP = 0,
  ANM_BURST_A = 1,
  ANM_BURST_B = 2,
  PARTICLE_FIXED_ID = 5,
  PARTICLE_LOW_ID = 6,
  PARTICLE_HIGH_ID = 59,
  // About 20 degrees, with 65536 as a full turn; the projection takes its sine and cosine.
  HALF_ANGLE = 3640,
  ASPECT = 5461,
  CAMERA_VALUE = 8192,
};
// With 4096 as one animation frame, the burst opens at 5 frames per update and closes at 2, while
// the loop runs at 1.
enum : s32 { FORWARD_STEP = 20480, BACKWARD_STEP = -8192, ONE = 4096 };
} // namespace

// ---------------------------------------------------------------- particles

EvolutionDemoParticle *EvolutionDemoParticle_Create(HeapID heap, u16 eventCount,
                                                    const EvolutionDemoParticleEvent *events) {
  EvolutionDemoParticle *p = (EvolutionDemoParticle *)QJL_HeapAlloc(heap, sizeof(EvolutionDemoParticle), TRUE);
  std::memset(p, 0, sizeof *p);
  p->eventCount = eventCount;
  p->events = events;
  // Zero would delete the emitters on the next update, so the cleared memory is not enough: a
  // negative timer is the off state.
  p->stopTimer = -1;
  Particle_Init(heap);
  p->work = QJL_HeapAlloc(heap, EVO_PARTICLE_WORK, TRUE);
  std::memset(p->work, 0, EVO_PARTICLE_WORK);
  p->system = Particle_CreateSystemEx(p->work, EVO_PARTICLE_WORK, TRUE, PARTICLE_FIXED_ID, PARTICLE_LOW_ID,
                                      PARTICLE_HIGH_ID, heap);
  // Without a system the object is still returned and usable: Update checks the pointer first and
  // uses up its events without effect.
  if (!p->system) return p;
  Particle_FreeCamera(p->system);
  const QJL_G3DProjection projection = {QJL_G3D_PRJ_PERSP, FX_SinIdx(HALF_ANGLE), FX_CosIdx(HALF_ANGLE), ASPECT, 0,
                                        ONE, 0x400000, 0};
  const VEC_Vec target = {0, 0, 0};
  Particle_SetCamera(p->system, &projection, CAMERA_VALUE, &sParticleCameraPosition, &sParticleCameraUp, &target,
                     heap);
  void *resource = Particle_ReadResource((ARCID)sParticleResources[0].arc, sParticleResources[0].file, heap);
  if (resource) {
    // If the resource can't be read, the count stays 0 from the memset and Update rejects every
    // emitter index.
    p->emitters = (u8)Particle_GetResourceEmitterCount(resource);
    Particle_SetResource(p->system, resource, 1, nullptr);
  } else {
    std::fprintf(stderr, "qzport: evolution particles %u/%u missing: none shown\n", (unsigned)sParticleResources[0].arc,
                 (unsigned)sParticleResources[0].file);
  }
  return p;
}

void EvolutionDemoParticle_Start(EvolutionDemoParticle *p) { p->running = 1; }

void EvolutionDemoParticle_SetStopTimer(EvolutionDemoParticle *p, s32 timer) { p->stopTimer = timer; }

// Stops the event clock only; emitters already made live on until the timer runs out. With 30, the
// timer reaches 0 after 30 updates and the 31st deletes them.
void EvolutionDemoParticle_Stop(EvolutionDemoParticle *p, s32 timer) {
  p->running = 0;
  EvolutionDemoParticle_SetStopTimer(p, timer);
}

// Events fire on an equal frame number, so the table must be sorted by frame. With frames 0, 0, 5
// the first update fires two events and the third waits until the clock reads 5; an entry with an
// earlier frame than its predecessor would never match and would block the rest.
void EvolutionDemoParticle_Update(EvolutionDemoParticle *p) {
  if (p->running) {
    while (p->nextEvent < p->eventCount && p->events[p->nextEvent].frame == p->frame) {
      const EvolutionDemoParticleEvent &e = p->events[p->nextEvent];
      // The scene has one system: events for other slots have nothing to run on.
      if (p->system && e.slot == 0 && e.emitter < p->emitters) {
        const VEC_Vec origin = {0, 0, 0};
        Particle_CreateEmitter(p->system, e.emitter, &origin);
      }
      // A rejected event moves the cursor too, or it would hold back all later ones.
      p->nextEvent++;
    }
    p->frame++;
  }
  if (p->stopTimer >= 0) {
    // Deletion happens once, because 0 then drops to -1. The countdown runs whether or not the
    // event clock does.
    if (p->stopTimer == 0 && p->system) Particle_DeleteAllEmitters(p->system);
    p->stopTimer--;
  }
}

void EvolutionDemoParticle_Draw(EvolutionDemoParticle *) { Particle_DrawAndUpdateAll(); }

void EvolutionDemoParticle_Free(EvolutionDemoParticle *p) {
  // The system was built in the work buffer, so the particle library has to let go of it before
  // that buffer is freed.
  Particle_Free();
  if (p->work) QJL_HeapFree(p->work);
  QJL_HeapFree(p);
}

// ---------------------------------------------------------------- burst

static QJL_G3DActor *MainActor(const EvolutionDemoEffect *e) {
  // Callers must handle null: it stands for a missing actor list, an index out of range or an
  // actor the manager can't supply.
  if (!e->actors || e->mainActor >= e->actorCount) return nullptr;
  return QJL_G3DMgrGetActor(e->manager, e->actors[e->mainActor].actor);
}

// Keeps one record for the model's actor, holding a manager index instead of a pointer, so the
// actor is looked up again at each use. The cleared position leaves it at the origin.
static void EvolutionDemoEffect_AddScene(EvolutionDemoEffect *e, HeapID heap) {
  e->scene = QJL_G3DMgrNewScene(e->manager, &sModelScene);
  e->actorCount = 1;
  e->actors = (EvolutionDemoActor *)QJL_HeapAlloc(heap, sizeof(EvolutionDemoActor), TRUE);
  std::memset(e->actors, 0, sizeof(EvolutionDemoActor));
  EvolutionDemoActor &a = e->actors[0];
  a.actor = QJL_G3DMgrGetSceneFirstActorIdx(e->manager, e->scene);
  a.scale = {ONE, ONE, ONE};
  MTX_Identity33(&a.rotation);
  a.draw = 1;
  e->mainActor = 0;
  for (u32 i = 0; i < e->actorCount; i++) {
    QJL_G3DActor *actor = QJL_G3DMgrGetActor(e->manager, e->actors[i].actor);
    if (actor) QJL_G3DActorBindAnm(actor, ANM_LOOP);
  }
  e->frame = 0;
  if (QJL_G3DActor *m = MainActor(e)) {
    const FX_fx32 zero = 0;
    QJL_G3DActorBindAnm(m, ANM_BURST_A);
    QJL_G3DActorBindAnm(m, ANM_BURST_B);
    // Both burst animations stay bound from the start and wait at frame 0; Update3D moves them
    // only while a burst runs.
    QJL_G3DActorSetAnmFrame(m, ANM_BURST_A, &zero);
    QJL_G3DActorSetAnmFrame(m, ANM_BURST_B, &zero);
  }
  e->burst = EVO_BURST_IDLE;
}

EvolutionDemoEffect *EvolutionDemoEffect_Create(HeapID heap, BOOL evolved) {
  EvolutionDemoEffect *e = (EvolutionDemoEffect *)QJL_HeapAlloc(heap, sizeof(EvolutionDemoEffect), TRUE);
  std::memset(e, 0, sizeof *e);
  e->heapId = (u16)heap;
  e->evolved = evolved ? 1 : 0;
  // EVO_EFFECT_EVOLVED is a resting state: Start, Start3D and Cancel leave it alone and Update has
  // no case for it, so neither events nor burst begin, though everything is allocated and the loop
  // animation still runs.
  e->state = evolved ? EVO_EFFECT_EVOLVED : EVO_EFFECT_CREATED;
  e->particles = EvolutionDemoParticle_Create(heap, EVO_PARTICLE_EVENTS, sParticleEvents);
  e->manager = QJL_G3DMgrCreate(MANAGER_RESOURCES, MANAGER_ACTORS, heap);
  EvolutionDemoEffect_AddScene(e, heap);
  return e;
}

void EvolutionDemoEffect_Free(EvolutionDemoEffect *e) {
  QJL_G3DMgrDeleteScene(e->manager, e->scene);
  if (e->actors) QJL_HeapFree(e->actors);
  QJL_G3DMgrFree(e->manager);
  EvolutionDemoParticle_Free(e->particles);
  QJL_HeapFree(e);
}

void EvolutionDemoEffect_Start(EvolutionDemoEffect *e) {
  if (e->state == EVO_EFFECT_EVOLVED) return;
  EvolutionDemoParticle_Start(e->particles);
  e->state = EVO_EFFECT_PARTICLES;
}

void EvolutionDemoEffect_Start3D(EvolutionDemoEffect *e) {
  // Only records the request; the next Update starts the burst. In any other state the call does
  // nothing, so repeating it can't restart a burst.
  if (e->state == EVO_EFFECT_PARTICLES) e->state = EVO_EFFECT_BURST_REQUESTED;
}

// A cancel still plays the burst if it was not yet asked for. A burst already under way runs on to
// its end.
void EvolutionDemoEffect_Cancel(EvolutionDemoEffect *e) {
  if (e->state == EVO_EFFECT_EVOLVED) return;
  EvolutionDemoParticle_Stop(e->particles, CANCEL_STOP);
  if (e->state == EVO_EFFECT_PARTICLES) e->state = EVO_EFFECT_BURST_REQUESTED;
}

BOOL EvolutionDemoEffect_Is3DHeld(const EvolutionDemoEffect *e) { return e->state == EVO_EFFECT_HELD; }

BOOL EvolutionDemoEffect_Is3DReversing(const EvolutionDemoEffect *e) {
  return (e->state == EVO_EFFECT_HELD && e->hold < REVERSING_BELOW) || e->state == EVO_EFFECT_BACKWARD;
}

static void EvolutionDemoEffect_Update3D(EvolutionDemoEffect *e) {
  for (u32 i = 0; i < e->actorCount; i++) {
    QJL_G3DActor *actor = QJL_G3DMgrGetActor(e->manager, e->actors[i].actor);
    if (actor) QJL_G3DActorStepAnmFrameLoop(actor, ANM_LOOP, ONE);
  }
  e->frame++;
  QJL_G3DActor *m = MainActor(e);
  if (e->burst == EVO_BURST_FORWARD || e->burst == EVO_BURST_BACKWARD) {
    const FX_fx32 step = e->burst == EVO_BURST_FORWARD ? FORWARD_STEP : BACKWARD_STEP;
    // Without the model the burst ends at once.
    const BOOL a = m ? QJL_G3DActorStepAnmFrame(m, ANM_BURST_A, step) : FALSE;
    // Both animations are stepped before the test, so neither is left behind when the other
    // finishes first.
    const BOOL b = m ? QJL_G3DActorStepAnmFrame(m, ANM_BURST_B, step) : FALSE;
    if (!a && !b) e->burst = e->burst == EVO_BURST_FORWARD ? EVO_BURST_AT_END : EVO_BURST_IDLE;
  }
}

// Takes the burst from requested through forward, held and backward to finished, at most one
// change per call. The state waits on the burst field, which Update3D sets when the animations run
// out.
void EvolutionDemoEffect_Update(EvolutionDemoEffect *e) {
  switch (e->state) {
  case EVO_EFFECT_BURST_REQUESTED:
    e->burst = EVO_BURST_FORWARD;
    e->state = EVO_EFFECT_FORWARD;
    break;
  case EVO_EFFECT_FORWARD:
    if (e->burst == EVO_BURST_AT_END) {
      e->state = EVO_EFFECT_HELD;
      e->hold = HOLD_FRAMES;
      // The particle update at the end of this same call sees the 0 and deletes the emitters. It
      // also replaces a countdown left by Cancel.
      EvolutionDemoParticle_SetStopTimer(e->particles, 0);
    }
    break;
  case EVO_EFFECT_HELD:
    if (e->hold > 0) {
      e->hold--;
    } else {
      e->burst = EVO_BURST_BACKWARD;
      e->state = EVO_EFFECT_BACKWARD;
    }
    break;
  case EVO_EFFECT_BACKWARD:
    if (e->burst == EVO_BURST_IDLE) e->state = EVO_EFFECT_FINISHED;
    break;
  default: break;
  }
  // Runs after the state change, so a new burst takes its first step in this call, while the end
  // of a burst is noticed one update later.
  EvolutionDemoEffect_Update3D(e);
  EvolutionDemoParticle_Update(e->particles);
}

static void EvolutionDemoEffect_Draw3D(EvolutionDemoEffect *e) {
  for (u32 i = 0; i < e->actorCount; i++) {
    const EvolutionDemoActor &a = e->actors[i];
    QJL_G3DActor *actor = QJL_G3DMgrGetActor(e->manager, a.actor);
    if (!a.draw || !actor) continue;
    QJL_G3DObjStatus status;
    status.trans = a.position;
    status.scale = a.scale;
    status.rotate = a.rotation;
    QJL_G3DSysDrawObj(actor, &status);
  }
}

void EvolutionDemoEffect_Draw(EvolutionDemoEffect *e) {
  EvolutionDemoEffect_Draw3D(e);
  EvolutionDemoParticle_Draw(e->particles);
}

} // namespace QZ_NS
