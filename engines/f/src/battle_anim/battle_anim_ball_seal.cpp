// The particles a creature's ball lets out as it opens: one particle system
// per seal on the creature's capsule, loaded two seals a frame and each
// started after a delay that grows with the seal's distance from the
// capsule's centre, or the plain burst of the ball without a capsule; a
// task frees each system once its emitters have ended.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx.h"
#include "host/asset.h"

#include "f/ball_seal_effect.h"
#include "f/battle_anim_system.h"
#include "f/battle_anim_util.h"
#include "f/battle_particle_util.h"
#include "f/capsule.h"
#include "f/heap.h"
#include "f/particle_system.h"
#include "f/services.h"
#include "f/small_save_blocks.h"
#include "f/spl.h"
#include "f/sys_task.h"
#include "f/varc.h"
#include "f/voskel.h"

namespace QZ_NS {

namespace {

// The member picks a particle resource from the ball particle archive; emitterCount is an upper
// bound that BallEffect_EmitterLimit clips to what the loaded resource holds.
struct BallOpening {
  s32 member;
  s32 emitterCount;
};

}  // namespace

// By ball index: the particles of a ball opened without a capsule.
QZ_MACHDATA static BallOpening sBallOpeningParticles[BALL_EFFECT_ROWS];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_ball_seal_sBallOpeningParticles", sBallOpeningParticles, "s32*2")
// A seal's start delay in frames by distance class.
QZ_MACHDATA static u8 sSealDelays[4];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_ball_seal_sSealDelays", sSealDelays, "u8")

namespace {

// Four load states of two slots visit capsule slots 0 to 7, which fits the nine system entries.
// LOADED lies outside the states 0 to 3, so it can share a field with them.
enum : u32 {
  SYSTEMS = 9,
  SLOTS_PER_LOAD = 2,
  LOAD_STATES = 4,
  LOADED = 255,
  LOAD_PRIORITY = 1000,
  SEAL_START_PRIORITY = 1001,
  TRACKING_PRIORITY = 1000,
  PROJECTION_ORTHO = 1,
  SEAL_TYPES = 81,
  DELAY_CLASS_LETTER = 1,
};

// The delay distance is measured from (190, 70), but a seal is placed relative to (190, 100), so
// the two heights are not interchangeable.
constexpr s32 kCentreX = 190, kCentreY = 70, kSealBaseY = 100;
constexpr FX_fx32 kPixel = 172;

struct SealStart;

// The arrays are indexed in load order, not by capsule slot: empty slots are passed over, so entry
// i of the systems, seals, started and starts arrays belongs to the same seal.
struct BallSealEffect {
  s32 heapID;
  s32 battlerType;
  s32 ballID;
  Voskel *creature;
  s32 systemCount;
  ParticleSystem *systems[SYSTEMS];
  BallSeal *seals[SYSTEMS];
  // Set once a system has had its chance to emit. Without it the tracking task could not tell a
  // seal still waiting out its delay from one whose emitters have ended.
  s32 started[SYSTEMS];
  SysTask *trackingTask;
  s32 tracking;
  VARC *archive;
  s32 loadState;
  s32 effectBall;
  s32 capsuleID;
  s32 hasCapsule;
  BallCapsule capsule;
  SysTask *loadTask;
  SealStart *starts[SYSTEMS];  // pending until their emitter is made
};

// One allocation per delayed seal, freed by its own task when the delay is over. The effect keeps
// a pointer to it so that an early teardown can free it instead.
struct SealStart {
  BallSealEffect *effect;
  s32 slot;
  s32 delay;
  s32 battlerType;
  SPLEmitterCallback callback;
  s32 *started;
  ParticleSystem *system;
  BallSeal *seal;
  SysTask *task;
};

// The world point the capsule's seal coordinates hang from, by battler
// type: the battler's place less an offset a little above and beside it.
void BallSealEffect_GetCapsuleOrigin(s32 battlerType, VEC_Vec *out) {
  BattleAnimUtil_GetBattlerTypeWorldPos((u32)battlerType, out, 0, PROJECTION_ORTHO);
  s32 dx, dy;
  switch (battlerType) {
    case 0: dx = 0, dy = -16; break;
    case 1: dx = -15, dy = -25; break;
    case 2:
    case 4: dx = -8, dy = -12; break;
    case 3: dx = -14, dy = -25; break;
    default: dx = -16, dy = -29; break;
  }
  // Type 0 has dx 0 and dy -16, so x drops by 10 * 172 = 1720 and y by 16 * 172 = 2752. Type 1 has
  // dx -15, so x grows by 860 instead.
  out->x -= (dx + 10) * kPixel;
  out->y -= (dy + 32) * kPixel;
}

void BallSealEffect_SealEmitterCallback(SPLEmitter *emitter) {
  // BallSealEffect_SealStartTask frees this record straight after creating the emitter, so the
  // callback may use it only during that creation call.
  auto *start = (SealStart *)ParticleSystem_GetEmitterCallbackParam();
  VEC_Vec v;
  BallSealEffect_GetCapsuleOrigin(start->battlerType, &v);
  // A seal at (200, 80) lands 10 * 172 = 1720 to the right of the origin and 20 * 172 = 3440 above
  // it; y is subtracted from the base because capsule y grows downward and world y upward.
  v.x += ((s32)BallSeal_GetX(start->seal) - kCentreX) * kPixel;
  v.y += (kSealBaseY - (s32)BallSeal_GetY(start->seal)) * kPixel;
  BattleParticleUtil_SetEmitterPosition(emitter, &v);
}

void BallSealEffect_BallEmitterCallback(SPLEmitter *emitter) {
  auto *effect = (BallSealEffect *)ParticleSystem_GetEmitterCallbackParam();
  VEC_Vec v;
  BallSealEffect_GetCapsuleOrigin(effect->battlerType, &v);
  BattleParticleUtil_SetEmitterPosition(emitter, &v);
}

const BallOpening &Opening(s32 ball) { return sBallOpeningParticles[BallEffect_GetBallIndex(ball)]; }

BallSealEffect *BallSealEffect_Alloc(s32 heapID) {
  auto *effect = (BallSealEffect *)Heap_Alloc((u32)heapID, sizeof(BallSealEffect));
  if (!effect) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // The null pointers and zero counts set here are what the loader, the tracking task and
  // ov12_02236428 test to know what exists.
  std::memset(effect, 0, sizeof *effect);
  effect->heapID = heapID;
  return effect;
}

void BallSealEffect_ReadCapsule(BallSealEffect *effect, const BallSealEffectParams *params) {
  effect->battlerType = params->kind;
  effect->ballID = params->ball;
  effect->creature = params->creature;
  Voskel *creature = params->creature;
  const u32 id = creature ? Voskel_GetValue(creature, VOSKEL_VALUE_BALL_CAPSULE_ID, nullptr) : 0;
  if (id > SEAL_CAPSULES) {
    // A saved number past the case: the ball opens as without a capsule.
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": capsule number %u is past the case; the plain ball opens\n", id);
    ErrorHandling_AssertFail();
  }
  // Capsule number 0 means no capsule, and a rejected number is turned into it, so the capsule
  // data is read only for a number inside the case.
  effect->capsuleID = id <= SEAL_CAPSULES ? (s32)id : 0;
  effect->hasCapsule = effect->capsuleID != 0;
  if (effect->hasCapsule) {
    Voskel_GetValue(creature, VOSKEL_VALUE_BALL_CAPSULE, &effect->capsule);
    return;
  }
  effect->effectBall = effect->ballID;
  // A ball of 0 in the parameters falls back to the ball stored with the creature. Without a
  // creature it stays 0, which BallEffect_GetBallIndex maps to row 3.
  if (effect->ballID == 0 && creature) effect->effectBall = (s32)Voskel_GetValue(creature, VOSKEL_VALUE_BALL, nullptr);
}

// Two capsule slots a run; the archive stays open between runs.
void BallSealEffect_LoadTask(SysTask *task, void *param) {
  auto *effect = (BallSealEffect *)param;
  if (effect->loadState == 0) effect->archive = VARC_ctor(BALL_PARTICLE_ARCHIVE, (u32)effect->heapID);
  for (u32 n = 0; n < SLOTS_PER_LOAD; n++) {
    // State 2 reads slots 4 and 5. The archive must be opened in state 0, as later runs reuse the
    // handle.
    BallSeal *seal = BallCapsule_GetBallSeals(&effect->capsule, (u32)effect->loadState * SLOTS_PER_LOAD + n);
    if (!seal) continue;
    const u32 kind = BallSeal_GetSealType(seal);
    if (kind == 0 || kind >= SEAL_TYPES) continue;
    // The count doubles as the next free entry and grows only after a system was made, so a failed
    // or empty seal leaves no gap.
    const s32 i = effect->systemCount;
    if (i >= (s32)SYSTEMS || effect->systems[i]) {
      ErrorHandling_AssertFail();
      continue;
    }
    ParticleSystem *ps = effect->archive ? BattleParticleUtil_CreateParticleSystemFromOpenVarc(
                                               effect->archive, (u32)effect->heapID,
                                               CapsuleMenu_GetSealParticleIndex(kind), 0)
                                         : nullptr;
    if (!ps) {
      // The seal shows no particles; the others go on.
      ErrorHandling_AssertFail();
      continue;
    }
    effect->seals[i] = seal;
    effect->systems[i] = ps;
    effect->systemCount++;
  }
  // The first three runs stop here; the fourth goes on to close the archive and mark the effect
  // loaded.
  if (effect->loadState + 1 < (s32)LOAD_STATES) {
    effect->loadState++;
    return;
  }
  if (effect->archive) VARC_dtor(effect->archive);
  effect->archive = nullptr;
  effect->loadState = LOADED;
  // Cleared before the task ends, so ov12_02236428 does not end it a second time. The task
  // argument is null when the loader is called without one.
  effect->loadTask = nullptr;
  if (task) SysTask_Done(task);
}

void BallSealEffect_SealStartTask(SysTask *task, void *param) {
  auto *start = (SealStart *)param;
  // A delay of 3 uses up three runs and the fourth makes the emitter; a delay of 0 starts on the
  // first run.
  if (start->delay > 0) {
    start->delay--;
    return;
  }
  *start->started = 1;
  ParticleSystem_CreateEmitterWithCallback(start->system, 0, start->callback, start);
  ParticleSystem_SetCameraProjection(start->system, PROJECTION_ORTHO);
  // The effect must forget the record before it is freed, or an early teardown would end this task
  // and free the record again.
  start->effect->starts[start->slot] = nullptr;
  SysTask_Done(task);
  Heap_Free(start);
}

void BallSealEffect_TrackingTask(SysTask *task, void *param) {
  auto *effect = (BallSealEffect *)param;
  bool goesOn = false;
  const s32 count = effect->systemCount <= (s32)SYSTEMS ? effect->systemCount : (s32)SYSTEMS;
  if (effect->systemCount > (s32)SYSTEMS) ErrorHandling_AssertFail();
  for (s32 i = 0; i < count; i++) {
    ParticleSystem *ps = effect->systems[i];
    if (!ps) continue;
    // A system is kept while it has live emitters or has not been started. Both tests are needed,
    // since a delayed seal has no emitters yet.
    if (ParticleSystem_GetActiveEmitterCount(ps) > 0 || !effect->started[i]) {
      goesOn = true;
      continue;
    }
    BattleParticleUtil_FreeParticleSystem(ps);
    // The null entry keeps later runs and ov12_02236428 from freeing the system twice.
    effect->systems[i] = nullptr;
    effect->started[i] = 0;
  }
  if (goesOn) return;
  effect->tracking = 0;
  effect->trackingTask = nullptr;
  SysTask_Done(task);
}

}  // namespace

// Ball 1 gives row 0 and ball 256 also gives row 0, up to row 19 for ball 275. Numbers outside
// both ranges, such as 0 and 255, and low balls past the table share row 3.
u32 BallEffect_GetBallIndex(s32 ball) {
  if (ball >= 1 && ball <= 254) return (u32)(ball - 1) < BALL_EFFECT_ROWS ? (u32)(ball - 1) : 3;
  if (ball >= 256 && ball <= 275) return (u32)(ball - 256);
  return 3;
}

// With 5 asked for and 3 in the resource the result is 3. A negative count, a null system or one
// without a manager gives 0, so callers can loop up to the result unchecked.
s32 BallEffect_EmitterLimit(ParticleSystem *system, s32 count) {
  const s32 has = system && system->manager ? (s32)system->manager->resCount : 0;
  return count < 0 ? 0 : count < has ? count : has;
}

u32 SealAnim_GetDistance(s16 x1, s16 y1, s16 x2, s16 y2) {
  const s64 dx = (s64)x1 - x2, dy = (s64)y2 - y1;
  const s64 sum = dx * dx + dy * dy;
  // The limit is 524287, the largest sum that still fits in 32 bits after the shift by 12. The
  // result is rounded down: offsets of 3 and 4 give exactly 5.
  if (sum <= (s64)(INT32_MAX >> 12)) return (u32)(FX_Sqrt((FX_fx32)(sum << 12)) / 4096);
  // Far points: the whole-number root without the fixed point's overflow.
  u64 r = 0;
  // Tries each bit from high to low and keeps those whose square still fits. Offsets of 600 and
  // 800 sum to 1000000 and give 1000; the largest possible root, about 92681, is below the
  // starting bit.
  for (u64 bit = 1ull << 20; bit; bit >>= 1)
    if ((r + bit) * (r + bit) <= (u64)sum) r += bit;
  return (u32)r;
}

u32 BallSealEffect_GetSealDistance(const BallSeal *seal) {
  return SealAnim_GetDistance((s16)BallSeal_GetX(seal), (s16)BallSeal_GetY(seal), kCentreX, kCentreY);
}

u32 BallSealEffect_GetSealDelay(const BallSeal *seal) {
  // Letters share one delay wherever they sit, so a written word appears together.
  if (CapsuleMenu_IsAlphabetSeal(BallSeal_GetSealType(seal))) return sSealDelays[DELAY_CLASS_LETTER];
  const u32 d = BallSealEffect_GetSealDistance(seal);
  // Distances 0 to 18 give class 0, 19 to 38 class 1, 39 to 55 class 2, and 56 upward class 3.
  const u32 c = d >= 56 ? 3 : (d + 1) / 20;
  return sSealDelays[c < 3 ? c : 3];
}

// Only reads the parameters. The caller then loads with ov12_02236320, waits for ov12_02236374,
// starts with ov12_022363B4, polls ov12_022363C4 and finally frees with ov12_02236428.
void *ov12_02236004(u32 heapId, const BallSealEffectParams *params) {
  BallSealEffect *effect = BallSealEffect_Alloc((s32)heapId);
  if (!effect) return nullptr;
  BallSealEffect_ReadCapsule(effect, params);
  return effect;
}

void ov12_02236320(void *p) {
  auto *effect = (BallSealEffect *)p;
  if (!effect) return;
  if (!effect->hasCapsule) {
    effect->systems[0] = BattleParticleUtil_CreateParticleSystemEx((u32)effect->heapID, BALL_PARTICLE_ARCHIVE,
                                                                   (u32)Opening(effect->effectBall).member, 0);
    if (!effect->systems[0]) ErrorHandling_AssertFail();
    effect->systemCount = effect->systems[0] ? 1 : 0;
    effect->loadState = LOADED;
    return;
  }
  effect->systemCount = 0;
  effect->loadState = 0;
  effect->loadTask = SysTask_Start(BallSealEffect_LoadTask, effect, LOAD_PRIORITY);
  SysTask *task = effect->loadTask;
  // The first pair of slots loads within this call; the task takes the remaining three runs.
  BallSealEffect_LoadTask(task, effect);
  // Without a task (the list full) the rest loads now rather than never.
  while (!task && effect->loadState != (s32)LOADED) BallSealEffect_LoadTask(nullptr, effect);
}

BOOL ov12_02236374(void *p) {
  auto *effect = (BallSealEffect *)p;
  return effect && effect->loadState == (s32)LOADED;
}

// The callback passed in serves only the ball without a capsule; seals use their own callback,
// which adds the seal's offset. Loading must be finished, as this reads the final system count.
void BallSealEffect_StartWithCallback(void *p, SPLEmitterCallback callback) {
  auto *effect = (BallSealEffect *)p;
  if (!effect) return;
  effect->tracking = 1;
  BattleAnimSystem_SetDefaultAlphaBlending();
  if (effect->hasCapsule) {
    for (s32 i = 0; i < effect->systemCount; i++) {
      auto *start = (SealStart *)Heap_Alloc((u32)effect->heapID, sizeof(SealStart));
      if (!start) {
        // This seal's particles never start; tracking lets them go.
        ErrorHandling_AssertFail();
        // Marked as started but without emitters, the system is freed by the next tracking run
        // instead of holding the effect open.
        effect->started[i] = 1;
        continue;
      }
      *start = {effect, i, (s32)BallSealEffect_GetSealDelay(effect->seals[i]), effect->battlerType,
                BallSealEffect_SealEmitterCallback, &effect->started[i], effect->systems[i], effect->seals[i], nullptr};
      effect->started[i] = 0;
      effect->starts[i] = start;
      start->task = SysTask_Start(BallSealEffect_SealStartTask, start, SEAL_START_PRIORITY);
      if (!start->task) effect->starts[i] = nullptr, effect->started[i] = 1, Heap_Free(start);
    }
  } else if (ParticleSystem *ps = effect->systems[0]) {
    const s32 n = BallEffect_EmitterLimit(ps, Opening(effect->effectBall).emitterCount);
    for (s32 e = 0; e < n; e++) ParticleSystem_CreateEmitterWithCallback(ps, (u32)e, callback, effect);
    effect->started[0] = 1;
    ParticleSystem_SetCameraProjection(ps, PROJECTION_ORTHO);
  }
  effect->trackingTask = SysTask_Start(BallSealEffect_TrackingTask, effect, TRACKING_PRIORITY);
  // Without a tracking task nothing would clear the flag, so it is dropped here to keep a polling
  // caller from waiting forever; the systems then stay until ov12_02236428.
  if (!effect->trackingTask) effect->tracking = 0;
}

void ov12_022363B4(void *effect) { BallSealEffect_StartWithCallback(effect, BallSealEffect_BallEmitterCallback); }

BOOL ov12_022363C4(void *p) {
  auto *effect = (BallSealEffect *)p;
  return effect ? effect->tracking : FALSE;
}

// Freed early (a battle ended mid-burst), the effect takes its tasks and
// systems with it rather than leave them running on freed memory.
void ov12_02236428(void *p) {
  auto *effect = (BallSealEffect *)p;
  if (!effect) return;
  if (effect->loadTask) SysTask_Done(effect->loadTask);
  if (effect->archive) VARC_dtor(effect->archive);
  if (effect->trackingTask) SysTask_Done(effect->trackingTask);
  for (u32 i = 0; i < SYSTEMS; i++) {
    // Entries are non-null only while a start is pending, so records already freed by their own
    // tasks are not touched.
    if (SealStart *start = effect->starts[i]) {
      if (start->task) SysTask_Done(start->task);
      Heap_Free(start);
    }
    if (effect->systems[i]) BattleParticleUtil_FreeParticleSystem(effect->systems[i]);
  }
  Heap_Free(effect);
}

}  // namespace QZ_NS
