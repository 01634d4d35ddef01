// The field's particle holder: one particle system over its own work area,
// made by the weather tasks and the 3D cut-ins, drawn in render phase 2.
#pragma once
#include "base/qz_types.h"
#include "m1/arc.h"
#include "m1/heap.h"
#include "m1/particle.h"
#include "m1/tcb.h"

namespace QZ_NS {

enum : u32 { FIELD_PARTICLE_WORK_SIZE = 0x9000 };

struct FieldParticle {
  HeapID heapId;
  void *work;
  ParticleSys *system;  // none until created
};

// The holder and the library's manager live from the map load to the unload.
FieldParticle *FieldParticle_Create(HeapID heap);
void FieldParticle_Free(FieldParticle *fp);
// One system at a time, in the holder's work; deleting none does nothing.
ParticleSys *FieldParticle_CreateSystem(FieldParticle *fp);
void FieldParticle_DeleteSystem(FieldParticle *fp);
// A resource handed over with no system is freed.
void *FieldParticle_LoadResource(FieldParticle *fp, ARCID archive, u32 member);
void FieldParticle_SetResource(FieldParticle *fp, void *resource, u32 flags, QJL_TCBMgr *tasks);
// True without a system or with no emitter left.
BOOL FieldParticle_IsFinished(FieldParticle *fp);
void FieldParticle_DrawAndUpdateAll(void);

}  // namespace QZ_NS
