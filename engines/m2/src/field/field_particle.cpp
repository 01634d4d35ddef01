// The field's particle holder: the field creates it with the map, the 3D
// cut-ins run their particle system in it, and the field's 3D pass draws
// and updates every system.
#include "m2/field_particle.h"

#include "base/machine_mem.h"
#include "m2/g3d_camera.h"
#include "m2/particle.h"

namespace QZ_NS {

namespace {

enum : u32 { SYSTEM_WITH_CAMERA = 1 };
enum : FX_fx32 { CAMERA_NEAR = 4096, CAMERA_FAR = 3686400 };  // 1.0 and 900.0

// Holders alive: the library exists only while one does, so a 3D pass
// without a field's holder has nothing to draw.
QZ_MACHBSS u32 sHolders;

} // namespace

FieldParticle *FieldParticle_Create(HeapID heap) {
  FieldParticle *holder = (FieldParticle *)QJL_HeapAlloc(heap, sizeof(FieldParticle), TRUE);
  holder->heapId = heap;
  holder->work = QJL_HeapAlloc(heap, FIELD_PARTICLE_WORK_SIZE, TRUE);
  holder->system = nullptr;
  Particle_Init(heap);
  sHolders++;
  return holder;
}

Particle *FieldParticle_CreateSystem(FieldParticle *holder) {
  if (!holder) return nullptr;
  Particle *system = Particle_CreateSystem(holder->work, FIELD_PARTICLE_WORK_SIZE, SYSTEM_WITH_CAMERA,
                                           (HeapID)holder->heapId);
  if (system) {
    QJL_G3DCamera *camera = Particle_GetCamera(system);
    const FX_fx32 nearDistance = CAMERA_NEAR, farDistance = CAMERA_FAR;
    QJL_G3DCameraSetProjectionZNear(camera, &nearDistance);
    QJL_G3DCameraSetProjectionZFar(camera, &farDistance);
  }
  holder->system = system;
  return system;
}

void FieldParticle_DeleteSystem(FieldParticle *holder) {
  if (!holder || !holder->system) return;
  Particle_DeleteSystem(holder->system);
  holder->system = nullptr;
}

void *FieldParticle_LoadResource(FieldParticle *holder, ARCID arc, u32 file) {
  if (!holder) return nullptr;
  return Particle_ReadResource(arc, file, (HeapID)holder->heapId);
}

// The system takes the resource; without one it is let go here.
void FieldParticle_SetResource(FieldParticle *holder, void *resource, u32 option, QJL_TCBMgr *taskManager) {
  if (!resource) return;
  if (!holder || !holder->system) {
    QJL_HeapFree(resource);
    return;
  }
  Particle_SetResource(holder->system, resource, option, taskManager);
}

BOOL FieldParticle_IsFinished(FieldParticle *holder) {
  return !holder || !holder->system || Particle_GetEmitterCount(holder->system) == 0;
}

void FieldParticle_Free(FieldParticle *holder) {
  if (!holder) return;
  FieldParticle_DeleteSystem(holder);
  Particle_Free();
  sHolders--;
  QJL_HeapFree(holder->work);
  QJL_HeapFree(holder);
}

void FieldParticle_DrawAndUpdateAll(void) {
  if (sHolders) Particle_DrawAndUpdateAll();
}

} // namespace QZ_NS
