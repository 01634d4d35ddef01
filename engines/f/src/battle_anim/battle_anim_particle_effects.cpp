// A holder of up to 16 stand-alone particle effects of the battle particle
// archive, each played once with all its emitters and its system freed
// when they have ended; the battle's opening transition plays its two
// flashes through it.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/battle_anim_system.h"
#include "f/battle_display.h"
#include "f/heap.h"
#include "f/particle_system.h"
#include "f/services.h"
#include "f/spl.h"
#include "f/sys_task.h"

namespace QZ_NS {

enum : u32 {
  EFFECT_FIRST_MEMBER = 5,
  EFFECT_MEMBERS = 22,  // members 5-26
};

// Emitters of the battle particle archive's members 5-26.
QZ_MACHDATA static u8 sParticleEffectEmitterCounts[EFFECT_MEMBERS];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_particle_effects_sParticleEffectEmitterCounts", sParticleEffectEmitterCounts, "u8")

namespace {

enum : u32 {
  LIST_SLOTS = 16,
  TRACKING_PRIORITY = 1000,
};

}  // namespace

// An effect keeps its slot after it has played; the system and task pointers then go back to null
// and active to 0, which lets a later stop or free pass over them.
struct ParticleEffect {
  s32 slot;
  s32 heapID;
  ParticleEffectParams params;
  ParticleSystem *system;
  SysTask *task;
  s32 emitterCount;
  s32 active;
};

struct ParticleEffectList {
  s32 heapID;
  u32 param;
  ParticleEffect *effects[LIST_SLOTS];
};

namespace {

// The emitter stays where its resource puts it.
void ParticleEffect_EmitterCallback(SPLEmitter *) {}

void ParticleEffect_Task(SysTask *task, void *param) {
  auto *effect = (ParticleEffect *)param;
  // The task polls until no emitter is active. An effect without a system ends on the first run.
  if (effect->system && ParticleSystem_GetActiveEmitterCount(effect->system) > 0) return;
  effect->active = 0;
  if (effect->system) BattleParticleUtil_FreeParticleSystem(effect->system);
  effect->system = nullptr;
  effect->task = nullptr;
  SysTask_Done(task);
}

void ParticleEffect_Stop(ParticleEffect *effect) {
  if (effect->system) BattleParticleUtil_FreeParticleSystem(effect->system);
  effect->system = nullptr;
  // A task that has ended by itself has already cleared these fields, so it is not ended a second
  // time, and calling this twice does nothing more.
  if (effect->active && effect->task) SysTask_Done(effect->task);
  effect->task = nullptr;
  effect->active = 0;
}

}  // namespace

ParticleEffectList *ParticleEffectList_New(u32 heapId, const void *param) {
  auto *list = (ParticleEffectList *)Heap_Alloc(heapId, sizeof(ParticleEffectList));
  if (!list) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  BattleAnimSystem_SetDefaultAlphaBlending();
  list->heapID = (s32)heapId;
  list->param = 0;
  // Takes exactly the first four bytes behind the pointer; a null pointer leaves the value 0.
  if (param) std::memcpy(&list->param, param, sizeof list->param);
  // Heap memory is not taken to be clear: Add reads a null entry as a free slot, and Free releases
  // the entries that are not null.
  for (ParticleEffect *&e : list->effects) e = nullptr;
  return list;
}

ParticleEffect *ParticleEffect_New(u32 heapId, const ParticleEffectParams *params) {
  auto *effect = (ParticleEffect *)Heap_Alloc(heapId, sizeof(ParticleEffect));
  if (!effect) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  std::memset(effect, 0, sizeof *effect);
  effect->heapID = (s32)heapId;
  effect->params = *params;
  // Member 5 gives index 0 and member 26 gives 21. A member below 5 wraps to a huge unsigned
  // index, which the test below turns away before the table is read.
  const u32 index = params->member - EFFECT_FIRST_MEMBER;
  if (params->member < EFFECT_FIRST_MEMBER || index >= EFFECT_MEMBERS) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": particle effect member %u has no emitter count; it plays none\n",
                 params->member);
    ErrorHandling_AssertFail();
  } else {
    // A member outside the range keeps the 0 from the memset, so Start creates no emitters for it.
    effect->emitterCount = sParticleEffectEmitterCounts[index];
  }
  effect->system = BattleParticleUtil_CreateParticleSystem(heapId, params->member, 1);
  return effect;
}

ParticleEffect *ParticleEffectList_Add(ParticleEffectList *list, const ParticleEffectParams *params) {
  if (!list) return nullptr;
  // Takes the lowest free slot. Slots are not given back when an effect ends, so a list accepts 16
  // effects over its whole life, not 16 at a time.
  for (u32 i = 0; i < LIST_SLOTS; i++) {
    if (list->effects[i]) continue;
    ParticleEffect *effect = ParticleEffect_New((u32)list->heapID, params);
    if (!effect) return nullptr;
    effect->slot = (s32)i;
    list->effects[i] = effect;
    return effect;
  }
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": the particle effect list is full; member %u not added\n", params->member);
  ErrorHandling_AssertFail();
  return nullptr;
}

void ParticleEffect_Start(ParticleEffect *effect) {
  if (!effect) return;
  effect->active = 1;
  if (effect->system) {
    // The emitters are created before the task starts, because the task takes a count of 0 active
    // emitters for the end of the effect and would free the system.
    for (s32 e = 0; e < effect->emitterCount; e++)
      ParticleSystem_CreateEmitterWithCallback(effect->system, (u32)e, ParticleEffect_EmitterCallback, effect);
    ParticleSystem_SetCameraProjection(effect->system, (u8)effect->params.projection);
  }
  effect->task = SysTask_Start(ParticleEffect_Task, effect, TRACKING_PRIORITY);
  // Without a task nothing would notice the end, so the effect is stopped at once and
  // ParticleEffect_IsActive answers FALSE instead of staying set forever.
  if (!effect->task) ParticleEffect_Stop(effect);
}

BOOL ParticleEffect_IsActive(ParticleEffect *effect) { return effect ? effect->active : FALSE; }

void ParticleEffectList_StopAll(ParticleEffectList *list) {
  if (!list) return;
  for (ParticleEffect *effect : list->effects)
    if (effect) ParticleEffect_Stop(effect);
}

// What still runs is stopped first: a list freed mid-effect (the battle
// ended) leaves no task on freed memory and no system behind.
void ParticleEffectList_Free(ParticleEffectList *list) {
  if (!list) return;
  ParticleEffectList_StopAll(list);
  for (ParticleEffect *&effect : list->effects) {
    if (effect) Heap_Free(effect);
    effect = nullptr;
  }
  Heap_Free(list);
}

}  // namespace QZ_NS
