// The particle systems: up to 16 particle managers, each with its own
// arena, camera, loaded particle file and VRAM bookkeeping, updated and
// drawn together; and the accessors battle effects steer emitters with.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"

#include "e/camera.h"
#include "e/spl.h"

namespace QZ_NS {

enum : u32 {
  PARTICLE_SYSTEM_MAX = 16,
  PARTICLE_SYSTEM_KEYS = 16,
  PARTICLE_SYSTEM_EMITTERS = 20,
  PARTICLE_SYSTEM_PARTICLES = 200,
};

// vramMode bits.
enum : u8 {
  PARTICLE_VRAM_TEX_FRAME = 1 << 0,
  PARTICLE_VRAM_TEX_KEYS = 1 << 1,
  PARTICLE_VRAM_PLTT_FRAME = 1 << 2,
  PARTICLE_VRAM_PLTT_KEYS = 1 << 3,
};

struct ParticleSystem {
  SPLManager *manager;
  void *resourceData;
  SPLEmitter *lastEmitter;
  void **workBlock;
  u8 *arenaNext;
  u8 *arenaEnd;
  SPLVramAllocFunc textureAllocator;
  SPLVramAllocFunc paletteAllocator;
  Camera *camera;
  u16 perspectiveAngle;
  VEC_Vec cameraPosition;
  VEC_Vec cameraUp;
  VEC_Vec cameraTarget;
  u32 textureKeys[PARTICLE_SYSTEM_KEYS];
  u32 paletteKeys[PARTICLE_SYSTEM_KEYS];
  u8 vramMode;
  u8 slot;
  u8 projectionType;
};

// The registry.
void sub_02014DA0(void);
// Null when the registry is full, the heap is short, or no camera is asked
// for (every system draws through its own camera).
ParticleSystem *sub_02014DB4(SPLVramAllocFunc textureAllocator, SPLVramAllocFunc paletteAllocator, void *workBlock,
                             u32 size, BOOL hasCamera, u32 heapId);
void sub_02014EBC(ParticleSystem *system);
void sub_02014F84(void);
u32 sub_02015420(void);
u32 sub_02015460(void);
u32 sub_0201543C(void);
void sub_02015414(ParticleSystem *system);
void sub_020153D8(ParticleSystem *system);
void *sub_020154D0(ParticleSystem *system);
// Null once the arena is used up.
void *ParticleSystem_AllocMemory(ParticleSystem *system, u32 size);
void *sub_02014FA4(u32 size);
void *sub_02014FD0(u32 size);
void *sub_02014FFC(u32 size);
void *sub_02015028(u32 size);
void *sub_02015054(u32 size);
void *sub_02015080(u32 size);
void *sub_020150AC(u32 size);
void *sub_020150D8(u32 size);
void *sub_02015104(u32 size);
void *sub_02015130(u32 size);
void *sub_0201515C(u32 size);
void *sub_02015188(u32 size);
void *sub_020151B4(u32 size);
void *sub_020151E0(u32 size);
void *sub_0201520C(u32 size);
void *sub_02015238(u32 size);

// Resources.
void *sub_02015264(u32 archiveId, u32 memberId, u32 heapId);
// `file` is a heap block the system then owns; its size bounds the reads.
void sub_0201526C(ParticleSystem *system, void *file, u8 vramMode, BOOL immediate);
void sub_02015300(ParticleSystem *system);
void sub_02015354(u32 textureKey);
void sub_02015394(u32 paletteKey);

// Emitters.
SPLEmitter *sub_02015484(ParticleSystem *system, u32 resourceIndex, const VEC_Vec *position);
SPLEmitter *sub_02015494(ParticleSystem *system, u32 resourceIndex, SPLEmitterCallback callback, void *argument);
void *sub_02015504(void);
u32 sub_020154B0(ParticleSystem *system);
void sub_020154B8(ParticleSystem *system);
void sub_020154C4(ParticleSystem *system, SPLEmitter *emitter);
void sub_02015538(const SPLEmitter *emitter, VEC_Fx16 *axis);

// Camera.
Camera *sub_02015524(ParticleSystem *system);
void sub_02015528(ParticleSystem *system, u8 projectionType);
u8 sub_02015530(ParticleSystem *system);
void sub_020154E4(ParticleSystem *system, const VEC_Vec *up);
void sub_020154D4(ParticleSystem *system, VEC_Vec *up);
void sub_02015510(VEC_Vec *up);

// Behaviour parameters of an emitter's resource, shared by all its emitters.
void *sub_02015550(const SPLEmitter *emitter, u32 kind);
void sub_0201560C(const SPLEmitter *emitter, const VEC_Fx16 *gravity);
void sub_02015628(const SPLEmitter *emitter, const VEC_Vec *target);
void sub_02015640(const SPLEmitter *emitter, VEC_Vec *target);
void sub_02015674(const SPLEmitter *emitter, const FX_fx16 *force);
void sub_0201568C(const SPLEmitter *emitter, FX_fx16 *force);
void sub_020156A8(const SPLEmitter *emitter, const u16 *angle);
void sub_020156BC(const SPLEmitter *emitter, u16 *angle);
void sub_020156D8(const SPLEmitter *emitter, const u16 *axis);
void sub_020156EC(const SPLEmitter *emitter, u16 *axis);
void sub_02015708(const SPLEmitter *emitter, const VEC_Vec *target);
void sub_02015720(const SPLEmitter *emitter, VEC_Vec *target);
void sub_02015754(const SPLEmitter *emitter, const FX_fx16 *force);
void sub_0201576C(const SPLEmitter *emitter, FX_fx16 *force);

} // namespace QZ_NS
