// Script routines that carry an emitter the script made from one creature
// to the other (straight or on an arc), between a creature and the top of
// the particle view, or round a creature; the emitter goes once its path
// is done and its particles have died. Paths run in world units / 172.
#include "fx/fx_vec.h"
#include "host/divzero.h"

#include "f/battle_anim_funcs.h"
#include "f/battle_anim_motion.h"
#include "f/battle_anim_system.h"
#include "f/battle_anim_util.h"
#include "f/math_util.h"
#include "f/particle_system.h"
#include "f/services.h"
#include "f/spl.h"
#include "f/sys_task.h"

namespace QZ_NS {

namespace {

// A follow limit of 0 in the script variable is turned into 255, so 0 and 255 both mean the
// emitter follows its path to the end.
enum : s32 { WORLD_UNIT = 172, FOLLOW_ALWAYS = 255 };

s32 Var(BattleAnimSystem *system, u32 index) { return BattleAnimSystem_GetScriptVar(system, index); }

// Alive while the last of its particles has not reached its life span.
BOOL IsEmitterActive(SPLEmitter *emitter) {
  if (!emitter) return FALSE;
  // The walk goes to the tail of the list and judges by that one particle. A null emitter or an
  // empty list reads as not active.
  auto *p = (SPLParticle *)emitter->particles.first;
  if (!p) return FALSE;
  while (p->next) p = p->next;
  return p->lifeTime != p->age;
}

// Undoes the division in World, less what that cut off: a creature at 1000 becomes path place 5
// and comes back as 860.
void Place(SPLEmitter *emitter, const XYTransformContext *path) {
  SPLEmitter_SetPosX(emitter, path->x * WORLD_UNIT);
  SPLEmitter_SetPosY(emitter, path->y * WORLD_UNIT);
}

// The emitter deleted, and forgotten by the slot that held it, so nothing
// reaches it later.
void DeleteEmitter(BattleAnimSystem *system, ParticleSystem *ps, SPLEmitter *emitter) {
  // The loop variable is a reference, so the null lands in the system's own table. Slots are
  // cleared even when there is no particle system to delete from.
  for (SPLEmitter *&slot : system->context->emitters)
    if (slot == emitter) slot = nullptr;
  if (ps && emitter) ParticleSystem_DeleteEmitter(ps, emitter);
}

// One block per running routine. The task holds it as its parameter and reads path, delay and
// emitter from it until BattleAnimFuncs_EndTask frees it.
struct EmitterAnimationContext {
  s32 emitterIndex;
  u16 startDelay;
  u16 frames;
  s16 arcHeight;
  s16 offsetX;
  s16 offsetY;
  s32 direction;
  s32 startBattler;
  s32 endBattler;
  s32 followStep;
  s32 skipSteps;
  s32 followLimit;
  s32 delayCounter;
  s32 wobbleAngle;
  s32 wobble;
  ParticleSystem *particleSystem;
  SPLEmitter *emitter;
  BattleAnimCommonData common;
  XYTransformContext path[2];  // the straight path, and the arc of a parabolic one
};

bool EmitterAnimationContext_Init(BattleAnimSystem *system, EmitterAnimationContext *c) {
  c->emitterIndex = Var(system, 0);
  c->offsetX = (s16)Var(system, 1), c->offsetY = (s16)Var(system, 2);
  c->startDelay = (u16)Var(system, 3), c->frames = (u16)Var(system, 4);
  c->arcHeight = (s16)Var(system, 5);
  c->direction = Var(system, 6);
  // Variable 7 packs two numbers: 0x00030005 gives 3 skipped steps and a follow limit of 5.
  c->skipSteps = Var(system, 7) >> 16;
  c->followLimit = Var(system, 7) & 0xFFFF;
  if (c->followLimit == 0) c->followLimit = FOLLOW_ALWAYS;
  c->followStep = 0;
  c->wobble = Var(system, 8);
  BattleAnimSystem_GetCommonData(system, &c->common);
  c->particleSystem = BattleAnimSystem_GetCurrentParticleSystem(system);
  // The cast turns a negative index into a large one, so a single comparison rejects both ends of
  // the range.
  c->emitter = (u32)c->emitterIndex < BATTLE_ANIM_EMITTERS ? BattleAnimSystem_GetEmitter(system, (u32)c->emitterIndex)
                                                            : nullptr;
  const s32 attacker = BattleAnimSystem_GetAttacker(system), defender = BattleAnimSystem_GetDefender(system);
  // Direction 0 runs attacker to defender and 1 the reverse; with other values both ends are
  // battler 0.
  c->startBattler = c->direction == 0 ? attacker : c->direction == 1 ? defender : 0;
  c->endBattler = c->direction == 0 ? defender : c->direction == 1 ? attacker : 0;
  // On false the block still belongs to the caller, which has to free it.
  if (c->emitter) return true;
  ErrorHandling_AssertFail();
  return false;
}

s16 World(FX_fx32 v) { return (s16)(v / WORLD_UNIT); }

void BattleAnimTask_MoveEmitterA2BLinear(SysTask *task, void *param) {
  auto *c = (EmitterAnimationContext *)param;
  const BOOL active = IsEmitterActive(c->emitter);
  // The delay holds back the path, not the placing: StartPath has already put the emitter on its
  // spot.
  if (c->delayCounter < c->startDelay) {
    c->delayCounter++;
    return;
  }
  // The path update stands first so that it runs whether or not particles live; with the operands
  // swapped, living particles would stop the path. A finished path keeps its last place, so the
  // emitter waits there for its particles.
  if (!PosLerpContext_Update(&c->path[0]) && !active) {
    DeleteEmitter(c->common.system, c->particleSystem, c->emitter);
    BattleAnimFuncs_EndTask(c->common.system, task, c);
    return;
  }
  // The follow step is fixed at the start: only the unlimited form follows.
  if ((c->skipSteps <= c->followStep && c->followStep <= c->followLimit) || c->followLimit == FOLLOW_ALWAYS) {
    Place(c->emitter, &c->path[0]);
    if (c->wobble) {
      // One full circle over the path: 30 frames give 12 degrees a run. The wobble variable is
      // just a switch and does not scale the sine, which is added to Y in world units.
      c->wobbleAngle += (s32)(u32)_s32_div_f(360, c->frames);
      SPLEmitter_SetPosY(c->emitter, c->path[0].y * WORLD_UNIT + CalcSineDegrees_Wraparound((u16)c->wobbleAngle));
    }
  }
}

void BattleAnimTask_MoveEmitterA2BParabolic(SysTask *task, void *param) {
  auto *c = (EmitterAnimationContext *)param;
  const BOOL active = IsEmitterActive(c->emitter);
  // As in the linear task, the update must come before the particle test. This form looks at
  // neither the start delay nor the follow limit.
  if (XYTransformContext_UpdateParabolic(&c->path[0], &c->path[1]) || active) {
    Place(c->emitter, &c->path[0]);
    return;
  }
  DeleteEmitter(c->common.system, c->particleSystem, c->emitter);
  BattleAnimFuncs_EndTask(c->common.system, task, c);
}

// Steps the path `skip` times, fixes the follow step and puts the emitter
// on the path's place.
SysTask *StartPath(BattleAnimSystem *system, EmitterAnimationContext *c, bool arc) {
  // Skipped steps use up frames: 3 skips of a 10 frame path leave 7. Skipping past the end is
  // harmless, as a finished record no longer moves.
  for (s32 i = 0; i < c->skipSteps; i++) {
    if (arc)
      XYTransformContext_UpdateParabolic(&c->path[0], &c->path[1]);
    else
      PosLerpContext_Update(&c->path[0]);
  }
  // One above the limit makes the range test in the linear task fail, so with a limit of 5 the
  // step is 6 and the emitter stays where it is placed here.
  if (c->followLimit != FOLLOW_ALWAYS) c->followStep = c->followLimit + 1;
  Place(c->emitter, &c->path[0]);
  // BattleAnimFuncs_StartTask frees the block if no task starts, so the callers return its result
  // without cleaning up.
  return BattleAnimFuncs_StartTask(system, arc ? BattleAnimTask_MoveEmitterA2BParabolic : BattleAnimTask_MoveEmitterA2BLinear,
                                   c);
}

SysTask *StartA2B(BattleAnimSystem *system, bool arc) {
  auto *c = (EmitterAnimationContext *)BattleAnimUtil_Alloc(system, sizeof(EmitterAnimationContext));
  if (!c) return nullptr;
  if (!EmitterAnimationContext_Init(system, c)) {
    BattleAnimUtil_Free(c);
    return nullptr;
  }
  // The direction comes from the attacker even when the path starts at the defender, and it
  // multiplies both the X and the Y offset.
  const s32 dir = BattleAnimUtil_GetTransformDirectionX(system, BattleAnimSystem_GetAttacker(system));
  VEC_Vec s, e;
  BattleAnimUtil_GetBattlerWorldPos_Normal(system, (u32)c->startBattler, &s);
  BattleAnimUtil_GetBattlerWorldPos_Normal(system, (u32)c->endBattler, &e);
  // Offsets are added after the division, so they count in path units: 10 moves the end by 1720
  // world units.
  const s16 endX = (s16)(World(e.x) + c->offsetX * dir), endY = (s16)(World(e.y) + c->offsetY * dir);
  // The height is negated because the arc's cosine is negative: 32 becomes -131072, and at the
  // middle, times -1, it adds 32 to Y.
  if (arc)
    XYTransformContext_InitParabolic(&c->path[0], &c->path[1], World(s.x), endX, World(s.y), endY, c->frames,
                                     c->arcHeight * -4096);
  else
    PosLerpContext_Init(&c->path[0], World(s.x), endX, World(s.y), endY, c->frames);
  return StartPath(system, c, arc);
}

// ---------------------------------------------------------------- round a creature

struct RevolveEmitterData {
  // Script variables 0 to 8: emitter, start and end angle for X, the same for Y (degrees), X and Y
  // radius, frames, and which creature.
  s32 vars[9];
  s32 battler;
  SPLEmitter *emitter;
  ParticleSystem *particleSystem;
  BattleAnimCommonData common;
  RevolutionContext revolution;
  // Kept in undivided world units and read once at the start, so the circle does not follow a
  // creature that moves later.
  VEC_Vec centre;
};

void PlaceRevolving(RevolveEmitterData *d) {
  SPLEmitter_SetPosX(d->emitter, d->centre.x + d->revolution.x * WORLD_UNIT);
  SPLEmitter_SetPosY(d->emitter, d->centre.y + d->revolution.y * WORLD_UNIT);
}

void BattleAnimTask_RevolveEmitter(SysTask *task, void *param) {
  auto *d = (RevolveEmitterData *)param;
  const BOOL active = IsEmitterActive(d->emitter);
  if (RevolutionContext_Update(&d->revolution) || active) {
    PlaceRevolving(d);
    return;
  }
  DeleteEmitter(d->common.system, d->particleSystem, d->emitter);
  BattleAnimFuncs_EndTask(d->common.system, task, d);
}

// Scaling by 65535 keeps 360 degrees at 65535, where 65536 would wrap to 0 and a full turn would
// have no span. Larger angles wrap: 720 gives 65534.
u16 Angle(s32 degrees) { return (u16)(degrees * 65535 / 360); }

}  // namespace

SysTask *BattleAnimScriptFunc_MoveEmitterA2BLinear(BattleAnimSystem *system) { return StartA2B(system, false); }
SysTask *BattleAnimScriptFunc_MoveEmitterA2BParabolic(BattleAnimSystem *system) { return StartA2B(system, true); }

SysTask *BattleAnimScriptFunc_MoveEmitterViewportTop(BattleAnimSystem *system) {
  auto *c = (EmitterAnimationContext *)BattleAnimUtil_Alloc(system, sizeof(EmitterAnimationContext));
  if (!c) return nullptr;
  // Init reads the variables in the A2B layout; of these the emitter in variable 0 is kept, and
  // the fields that matter here are set again below.
  if (!EmitterAnimationContext_Init(system, c)) {
    BattleAnimUtil_Free(c);
    return nullptr;
  }
  // This routine's variables: 1 battler, 2 way, 3 frames, 4 delay, 5 skips
  // and follow limit; no offset, no wobble.
  const u32 battler = Var(system, 1) ? BattleAnimSystem_GetDefender(system) : BattleAnimSystem_GetAttacker(system);
  c->startBattler = c->endBattler = (s32)battler;
  c->offsetX = c->offsetY = 0;
  c->wobble = 0;
  c->frames = (u16)Var(system, 3);
  c->startDelay = (u16)Var(system, 4);
  c->skipSteps = Var(system, 5) >> 16;
  c->followLimit = Var(system, 5) & 0xFFFF;
  if (c->followLimit == 0) c->followLimit = FOLLOW_ALWAYS;
  VEC_Vec s, e, top;
  BattleAnimUtil_GetBattlerWorldPos_Normal(system, battler, &s);
  e = s;
  BattleAnimUtil_GetParticleViewportTopPosition(&top);
  // Taking the creature's X makes the path vertical. A nonzero way then runs from creature to top,
  // zero from top to creature.
  top.x = s.x;
  if (Var(system, 2))
    e = top;
  else
    s = top;
  PosLerpContext_Init(&c->path[0], World(s.x), World(e.x), World(s.y), World(e.y), c->frames);
  return StartPath(system, c, false);
}

SysTask *BattleAnimScriptFunc_RevolveEmitter(BattleAnimSystem *system) {
  auto *d = (RevolveEmitterData *)BattleAnimUtil_Alloc(system, sizeof(RevolveEmitterData));
  if (!d) return nullptr;
  BattleAnimSystem_GetCommonData(system, &d->common);
  for (u32 i = 0; i < 9; i++) d->vars[i] = Var(system, i);
  const u32 emitter = (u32)d->vars[0], ps = (u32)Var(system, 9);
  d->emitter = emitter < BATTLE_ANIM_EMITTERS ? BattleAnimSystem_GetEmitter(system, emitter) : nullptr;
  // A missing particle system is let through; at the end DeleteEmitter then just clears the slots.
  d->particleSystem = ps < BATTLE_ANIM_PARTICLE_SYSTEMS ? BattleAnimSystem_GetParticleSystem(system, ps) : nullptr;
  if (!d->emitter) {
    ErrorHandling_AssertFail();
    BattleAnimUtil_Free(d);
    return nullptr;
  }
  d->battler = (s32)(d->vars[8] ? BattleAnimSystem_GetDefender(system) : BattleAnimSystem_GetAttacker(system));
  BattleAnimUtil_GetBattlerWorldPos_Normal(system, (u32)d->battler, &d->centre);
  RevolutionContext_Init(&d->revolution, Angle(d->vars[1]), Angle(d->vars[2]), Angle(d->vars[3]), Angle(d->vars[4]),
                         d->vars[5] * 4096, d->vars[6] * 4096, d->vars[7]);
  // The record has no position until its first update, so one step is spent here before the
  // emitter is placed.
  RevolutionContext_Update(&d->revolution);
  PlaceRevolving(d);
  return BattleAnimFuncs_StartTask(system, BattleAnimTask_RevolveEmitter, d);
}

}  // namespace QZ_NS
