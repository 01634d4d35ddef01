// The field's particle holder. The particle library's manager exists only
// while a holder does; the 3D pass asks it to draw only then.
#include "m1/field_particle.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/g3d_camera.h"

namespace QZ_NS {

// Ties a particle system to the life of a field. A holder owns a work block and at most one system
// running in it; creating the holder starts the library, and freeing it shuts the library down.
// Resources are loaded through the holder and handed to the system, so the system has to be
// created between the two. A count of holders decides whether the shared draw call does anything.
QZ_MACHDATA char field_particle_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_particle_sFileName", field_particle_sFileName, "u8")

namespace {

constexpr FX_fx32 kCameraNear = 4096, kCameraFar = 3686400;  // 1.0 and 900.0

// Raised at the end of FieldParticle_Create and lowered by FieldParticle_Free; at zero the library
// is not asked to draw.
QZ_MACHBSS u32 sLiveHolders;

}  // namespace

FieldParticle *FieldParticle_Create(HeapID heap) {
  auto *fp = (FieldParticle *)QJL_HeapAllocate(heap, sizeof(FieldParticle), TRUE, field_particle_sFileName, __LINE__);
  fp->heapId = heap;
  Particle_Init(heap);
  fp->work = QJL_HeapAllocate(heap, FIELD_PARTICLE_WORK_SIZE, TRUE, field_particle_sFileName, __LINE__);
  sLiveHolders++;
  return fp;
}

ParticleSys *FieldParticle_CreateSystem(FieldParticle *fp) {
  if (!fp) return nullptr;
  fp->system = Particle_CreateSystem(fp->work, FIELD_PARTICLE_WORK_SIZE, TRUE, fp->heapId);
  if (fp->system) {
    QJL_G3DCamera *camera = Particle_GetCamera(fp->system);
    QJL_G3DCameraSetProjectionZNear(camera, &kCameraNear);
    QJL_G3DCameraSetProjectionZFar(camera, &kCameraFar);
  }
  return fp->system;
}

void FieldParticle_DeleteSystem(FieldParticle *fp) {
  if (!fp || !fp->system) return;
  Particle_DeleteSystem(fp->system);
  fp->system = nullptr;
}

// The caller holds the loaded resource until FieldParticle_SetResource, which takes it over even
// when there is no system.
void *FieldParticle_LoadResource(FieldParticle *fp, ARCID archive, u32 member) {
  return fp ? Particle_ReadResource(archive, member, fp->heapId) : nullptr;
}

// Without a system nobody would own the resource: it is let go here.
void FieldParticle_SetResource(FieldParticle *fp, void *resource, u32 flags, QJL_TCBMgr *tasks) {
  if (!resource) return;
  if (!fp || !fp->system) {
    QJL_HeapFree(resource);
    return;
  }
  Particle_SetResource(fp->system, resource, (BOOL)flags, tasks);
}

// No holder or no system counts as finished, so a caller waiting on this doesn't wait forever.
BOOL FieldParticle_IsFinished(FieldParticle *fp) {
  return !fp || !fp->system || Particle_GetEmitterCount(fp->system) == 0;
}

void FieldParticle_Free(FieldParticle *fp) {
  if (!fp) return;
  // The system goes first, while the library and the work block it was created in still exist.
  FieldParticle_DeleteSystem(fp);
  Particle_Free();
  QJL_HeapFree(fp->work);
  QJL_HeapFree(fp);
  sLiveHolders--;
}

void FieldParticle_DrawAndUpdateAll(void) {
  if (sLiveHolders) Particle_DrawAndUpdateAll();
}

}  // namespace QZ_NS
