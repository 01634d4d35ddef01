// The field's holder for one particle system: the work area it lives in
// and the particle library for the field's particle heap.
#pragma once
#include "base/qz_types.h"
#include "m2/arc.h"
#include "m2/heap.h"

namespace QZ_NS {

struct Particle;
struct QJL_TCBMgr;

enum : u32 { FIELD_PARTICLE_WORK_SIZE = 0x9000 };

struct FieldParticle {
  u32 heapId;
  void *work;  // FIELD_PARTICLE_WORK_SIZE bytes
  Particle *system;
};

FieldParticle *FieldParticle_Create(HeapID heap);
Particle *FieldParticle_CreateSystem(FieldParticle *holder);
void FieldParticle_DeleteSystem(FieldParticle *holder);
void *FieldParticle_LoadResource(FieldParticle *holder, ARCID arc, u32 file);
void FieldParticle_SetResource(FieldParticle *holder, void *resource, u32 option, QJL_TCBMgr *taskManager);
BOOL FieldParticle_IsFinished(FieldParticle *holder);
void FieldParticle_Free(FieldParticle *holder);
void FieldParticle_DrawAndUpdateAll(void);

} // namespace QZ_NS
