// The generic emitter placement: six words after the emitter command pick
// how the new emitter is placed, which way its axis points, which of its
// behaviours are aimed at the battlers, how the particle camera turns and
// at which depth it draws, every step mirrored for the enemy's battlers.
// Each step's further values follow in the script in the order it reads.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/battle_anim_util.h"
#include "f/battle_particle_util.h"
#include "f/camera.h"
#include "f/heap.h"
#include "f/particle_system.h"
#include "f/services.h"
#include "f/spl.h"

namespace QZ_NS {

// Axes by source and target type, eight sets; axis modes 6 and 7's seven
// records (x, y, z, flag) and the contest's; axis mode 24's pairs by the
// source's type; the position pairs of modes 30 (seventh for contests),
// 31 and 32; six camera angles; the behaviour flags, ended by 0xFEFE.
QZ_MACHDATA static s32 sEmitterAxisConfigs[8][6][6][3];
QZ_ASSET(QZ_GAME_CODE, "battle_emitter_generic_sEmitterAxisConfigs", sEmitterAxisConfigs, "s32")
QZ_MACHDATA static s32 sAxisRecords[8][4];
QZ_ASSET(QZ_GAME_CODE, "battle_emitter_generic_sAxisRecords", sAxisRecords, "s32")
QZ_MACHDATA static s32 sAxisPairs[6][2];
QZ_ASSET(QZ_GAME_CODE, "battle_emitter_generic_sAxisPairs", sAxisPairs, "s32")
QZ_MACHDATA static s32 sPositionPairs30[7][2];
QZ_ASSET(QZ_GAME_CODE, "battle_emitter_generic_sPositionPairs30", sPositionPairs30, "s32")
QZ_MACHDATA static s32 sPositionPairs31[6][2];
QZ_ASSET(QZ_GAME_CODE, "battle_emitter_generic_sPositionPairs31", sPositionPairs31, "s32")
QZ_MACHDATA static s32 sPositionPairs32[7][2];
QZ_ASSET(QZ_GAME_CODE, "battle_emitter_generic_sPositionPairs32", sPositionPairs32, "s32")
QZ_MACHDATA static u16 sCameraAngles[6][4];
QZ_ASSET(QZ_GAME_CODE, "battle_emitter_generic_sCameraAngles", sCameraAngles, "u16")
QZ_MACHDATA static u32 sBehaviorFlags[15];
QZ_ASSET(QZ_GAME_CODE, "battle_emitter_generic_sBehaviorFlags", sBehaviorFlags, "u32")

namespace {

using Data = GenericEmitterCallbackData;
constexpr u32 kFlagsEnd = 0xFEFE, kSidePlayer = 3;

u32 TypeOf(Data *d, s32 battler) { return BattleAnimUtil_GetBattlerType(d->system, (u32)battler); }
s8 DirectionOf(Data *d) {
  const u32 t = TypeOf(d, d->source);
  return t == 1 || t == 3 || t == 5 ? -1 : 1;
}
BOOL Contest(Data *d) { return BattleAnimSystem_IsContest(d->system) != 0; }

// A block of n words, zeros when it has the wrong count.
void Block(Data *d, s32 *out, u32 n) {
  std::memset(out, 0, n * sizeof *out);
  BattleAnimSystem_GetExtraParams(d->system, out, n);
}

// A flagged block's direction: flag 1 keeps it +1.
s8 Directed(Data *d, s32 flag) { return d->direction = flag == 1 ? 1 : DirectionOf(d); }

void Offset(Data *d, VEC_Vec *p) {
  s32 b[4];
  Block(d, b, 4);
  const s32 dir = Directed(d, b[0]);
  p->x += dir * b[1], p->y += dir * b[2], p->z += dir * b[3];
}

typedef VEC_Vec *(*WorldPosFunc)(BattleAnimSystem *, u32, VEC_Vec *);
#define KIND(kind) BattleAnimUtil_GetBattlerWorldPos_##kind,
QZ_MACHDATA WorldPosFunc sWorldPos[] = {BATTLE_ANIM_WORLD_POS_LIST(KIND)};
#undef KIND
enum { kNormal, kBeam1, kBeam2, kBeam3, kHypnosis, kTriAttack, kHydroCannon, kHyperVoice, kGrassWhistle,
       kDragonPulse, kCameraLookAt, kHydroPump };

VEC_Vec World(Data *d, u32 kind, s32 battler) {
  VEC_Vec v = {0, 0, 0};
  sWorldPos[kind](d->system, (u32)battler, &v);
  return v;
}

VEC_Vec SidePlace(Data *d, u32 battler) {
  VEC_Vec v = {0, 0, 0};
  ParticleSystem *ps = d->particleSystem;
  BattleAnimUtil_GetBattlerTypeWorldPos_Normal(BattleAnimUtil_GetBattlerSide(d->system, battler) == kSidePlayer ? 0 : 1,
                                               &v, Contest(d), ps ? (u32)(ParticleSystem_GetCameraProjection(ps) & 0xFF) : 0);
  return v;
}

// ---------------------------------------------------------------- position

void ApplyPosition(SPLEmitter *e, Data *d) {
  const s32 mode = d->params[2];
  VEC_Vec p = {0, 0, 0};
  // Odd modes 7-27 take the target, even ones the source.
  static constexpr u8 kByPair[] = {kBeam1, kHydroPump, kBeam2, 0, kBeam3, kHypnosis, kTriAttack, kHydroCannon,
                                   kHyperVoice, kGrassWhistle, kDragonPulse};
  if (mode >= 6 && mode <= 27 && mode != 12 && mode != 13) {
    p = World(d, kByPair[(mode - 6) / 2], mode % 2 ? d->target : d->source);
  } else {
    const u32 type = TypeOf(d, d->source);
    const u32 row = type < 6 ? type : 0;
    switch (mode) {
    case 1:
    case 34: p = World(d, kNormal, d->source); break;
    case 2: p = World(d, kNormal, d->target); break;
    case 3: {
      s32 b[4];
      Block(d, b, 4);
      const s32 dir = Directed(d, b[0]);
      p = {dir * b[1], dir * b[2], b[3]};
      break;
    }
    case 4: p = World(d, kNormal, d->source), Offset(d, &p); break;
    case 5: p = World(d, kNormal, d->target), Offset(d, &p); break;
    case 12: p = SidePlace(d, BattleAnimSystem_GetAttacker(d->system)), Offset(d, &p); break;
    case 13: p = SidePlace(d, BattleAnimSystem_GetDefender(d->system)), Offset(d, &p); break;
    case 28: p = {11488, 0, 0}; break;
    case 30: p = {sPositionPairs30[Contest(d) ? 6 : row][0], sPositionPairs30[Contest(d) ? 6 : row][1], 0}; break;
    case 31: p = {sPositionPairs31[row][0], sPositionPairs31[row][1], 0}; break;
    case 32: p = {sPositionPairs32[Contest(d) ? 6 : row][0], sPositionPairs32[Contest(d) ? 6 : row][1], 0}; break;
    case 33: p = {-5000, -6000, 0}; break;
    case 100:
    case 101: {
      const s32 who = mode == 100 ? d->source : d->target;
      p = World(d, kNormal, who);
      // All six are read; the battler's type's applies.
      const u32 t = TypeOf(d, who);
      for (u32 i = 0; i < 6; i++) {
        VEC_Vec add = {0, 0, 0};
        Offset(d, &add);
        if (i == t) p.x += add.x, p.y += add.y, p.z += add.z;
      }
      break;
    }
    default: break;
    }
  }
  d->position = p;
  BattleParticleUtil_SetEmitterPosition(e, &p);
}

// ---------------------------------------------------------------- axis

VEC_Vec Record(u32 n, bool contest) {
  const s32 *r = sAxisRecords[contest ? 7 : n];
  return {r[0], r[1], r[2]};
}
// R when F's flag is 1, −R otherwise (`flip` the other way round).
VEC_Vec If(u32 r, u32 f, bool contest, bool flip = false) {
  VEC_Vec v = Record(r, contest);
  const bool plus = (sAxisRecords[contest ? 7 : f][3] == 1) != flip;
  return plus ? v : VEC_Vec{-v.x, -v.y, -v.z};
}

VEC_Vec RecordAxis(Data *d) {
  const bool c = Contest(d);
  const u32 s = TypeOf(d, d->source), t = TypeOf(d, d->target);
  const u32 col = t == 2 ? 0 : t == 3 ? 1 : t == 5 ? 2 : 3;
  static constexpr u8 kType2[4] = {2, 1, 3, 2}, kType4[4] = {4, 5, 6, 4}, kType5[4] = {3, 4, 6, 6};
  switch (s) {
  case 1: return If(0, 0, c);
  case 2: return Record(kType2[col], c);
  case 3: {
    if (col == 0) return If(1, 1, c);
    if (col == 2) return If(4, 2, c, true);
    return If(5, 5, c);
  }
  case 4: return Record(kType4[col], c);
  case 5: return If(kType5[col], 1, c);
  default: return Record(0, c);
  }
}

VEC_Vec Config(Data *d, u32 set, bool halve) {
  const u32 s = TypeOf(d, d->source), t = TypeOf(d, d->target);
  const s32 *c = sEmitterAxisConfigs[set][s < 6 ? s : 0][t < 6 ? t : 0];
  return {c[0], c[1], halve ? c[2] / 2 : c[2]};
}

void ApplyAxis(SPLEmitter *e, Data *d) {
  const s32 mode = d->params[3];
  const bool contest = Contest(d), order2 = d->params[1] == 2;
  VEC_Vec a = {0, 0, 0};
  switch (mode) {
  case 1:
  case 2:
    a = contest ? (order2 ? VEC_Vec{-3336, 1840, 736} : VEC_Vec{2336, -1440, 736}) : Config(d, 0, true);
    break;
  case 3: a = {-800, 1200, 500}; break;
  case 4:
  case 5:
    if (contest) {
      a = Config(d, 0, true);
      a.x = -a.x;
    } else if (BattleAnimUtil_GetBattlerSide(d->system, (u32)d->source) == BattleAnimUtil_GetBattlerSide(d->system, (u32)d->target)) {
      a = Config(d, 0, true);
    } else {
      a = BattleAnimUtil_GetBattlerSide(d->system, (u32)d->source) == kSidePlayer ? VEC_Vec{3776, 2112, 1532}
                                                                                   : VEC_Vec{-4228, -2728, 1532};
    }
    break;
  case 6:
  case 7: a = RecordAxis(d); break;
  case 8:
  case 9: a = contest ? (order2 ? VEC_Vec{-2336, 1440, 736} : VEC_Vec{2336, -1440, 736}) : Config(d, 1, true); break;
  case 10:
  case 11: a = contest ? VEC_Vec{-2336, 1440, 736} : Config(d, 2, true); break;
  case 12:
  case 13: a = contest ? VEC_Vec{-2936, 1440, 736} : Config(d, 3, false); break;
  case 14:
  case 15:
  case 16:
  case 17:
  case 18:
  case 19: a = contest ? VEC_Vec{-2336, 1440, 736} : Config(d, (u32)(4 + (mode - 14) / 2), false); break;
  case 20:
  case 21: a = contest ? VEC_Vec{-4336, 1440, 736} : Config(d, 7, false); break;
  case 22: a = {-3410, -2644, 0}; break;
  case 24: {
    const u32 s = TypeOf(d, d->source);
    a = {sAxisPairs[s < 6 ? s : 0][0], sAxisPairs[s < 6 ? s : 0][1], 0};
    break;
  }
  case 25: a = {-3440, 1952, 0}; break;
  case 26:
    a = BattleAnimUtil_GetBattlerSide(d->system, (u32)d->source) == kSidePlayer ? VEC_Vec{3776, 2112, 0}
                                                                                 : VEC_Vec{-6000, -2200, 0};
    break;
  default: break;
  }
  e->axis = {(FX_fx16)a.x, (FX_fx16)a.y, (FX_fx16)a.z};
}

// ---------------------------------------------------------------- behaviours

struct Behaviour {
  s32 mode, a, b, c;
  s32 dir;
};
Behaviour Read(Data *d) {
  s32 v[5];
  Block(d, v, 5);
  return {v[0], v[2], v[3], v[4], Directed(d, v[1])};
}
VEC_Vec Scaled(const VEC_Vec &v, s32 k) { return {v.x * k, v.y * k, v.z * k}; }
VEC_Vec Less(const VEC_Vec &v, const VEC_Vec &p) { return {v.x - p.x, v.y - p.y, v.z - p.z}; }

void B_None(SPLEmitter *, Data *) {}

void B_GravityMag(SPLEmitter *e, Data *d) {
  const Behaviour b = Read(d);
  const VEC_Vec g = b.mode == 1 ? VEC_Vec{b.a * b.dir, b.b * b.dir, b.c * b.dir} : Scaled(d->position, -1);
  const VEC_Fx16 m = {(FX_fx16)g.x, (FX_fx16)g.y, (FX_fx16)g.z};
  ParticleSystem_SetEmitterGravityMagnitude(e, &m);
}

// The target of a magnet or convergence, relative to the emitter.
VEC_Vec Aim(SPLEmitter *e, Data *d, const Behaviour &b, bool magnet) {
  VEC_Vec t = {0, 0, 0};
  switch (b.mode) {
  case 0:
    if (magnet) ParticleSystem_GetEmitterMagnetTarget(e, &t);
    else ParticleSystem_GetEmitterConvergenceTarget(e, &t);
    t = Scaled(t, b.dir);
    break;
  case 1: t = {b.a * b.dir, b.b * b.dir, b.c * b.dir}; break;
  case 2: t = World(d, kNormal, d->source); break;
  case 3: t = World(d, kNormal, d->target); break;
  case 4:
    if (!magnet) {
      // A divisor of 0 acts as 1.
      const s32 div = b.b ? b.b : 1;
      t = World(d, kNormal, d->target);
      t = {t.x * b.a / div, t.y * b.a / div, t.z * b.a / div};
    }
    break;
  default: break;
  }
  return Less(t, d->position);
}

void B_MagnetPos(SPLEmitter *e, Data *d) {
  const Behaviour b = Read(d);
  const VEC_Vec t = Aim(e, d, b, true);
  ParticleSystem_SetEmitterMagnetTarget(e, &t);
}
void B_ConvergenceTarget(SPLEmitter *e, Data *d) {
  const Behaviour b = Read(d);
  const VEC_Vec t = Aim(e, d, b, false);
  ParticleSystem_SetEmitterConvergenceTarget(e, &t);
}

// A value kept (mode 0, times the direction), given (mode 1) or 0.
s32 Value(const Behaviour &b, s32 current, bool signed_) {
  if (b.mode == 0) return signed_ ? current * b.dir : current;
  if (b.mode == 1) return signed_ ? b.a * b.dir : b.a;
  return 0;
}
void B_MagnetForce(SPLEmitter *e, Data *d) {
  const Behaviour b = Read(d);
  ParticleSystem_SetEmitterMagnetForce(e, (FX_fx16)Value(b, ParticleSystem_GetEmitterMagnetForce(e), true));
}
void B_SpinAngle(SPLEmitter *e, Data *d) {
  const Behaviour b = Read(d);
  ParticleSystem_SetEmitterSpinAngle(e, (u16)Value(b, ParticleSystem_GetEmitterSpinAngle(e), true));
}
void B_SpinAxis(SPLEmitter *e, Data *d) {
  const Behaviour b = Read(d);
  ParticleSystem_SetEmitterSpinAxis(e, (u16)Value(b, ParticleSystem_GetEmitterSpinAxis(e), false));
}
void B_ConvergenceForce(SPLEmitter *e, Data *d) {
  const Behaviour b = Read(d);
  ParticleSystem_SetEmitterConvergenceForce(e, (FX_fx16)Value(b, ParticleSystem_GetEmitterConvergenceForce(e), true));
}

typedef void (*BehaviourFunc)(SPLEmitter *, Data *);
QZ_MACHDATA BehaviourFunc sBehaviorFunctions[14] = {B_None,      B_GravityMag, B_None, B_None,  B_MagnetPos,
                                                    B_MagnetForce, B_SpinAngle, B_SpinAxis, B_None, B_None,
                                                    B_None,        B_None,      B_ConvergenceTarget, B_ConvergenceForce};

void ApplyBehavior(SPLEmitter *e, Data *d) {
  const u32 n = GenericEmitterCallback_GetBehaviorValueCount();
  for (u32 i = 0; i < n && i < 14; i++)
    if (BattleAnimUtil_IsMaskSet((u32)d->params[4], GenericEmitterCallback_GetBehaviorFlag(i))) sBehaviorFunctions[i](e, d);
}

// ---------------------------------------------------------------- camera and depth

void Angle(Camera *camera, u16 x, u16 y, u16 z) {
  CameraAngle angle = {};
  angle.x = x, angle.y = y, angle.z = z;
  Camera_SetAngleAroundTarget(&angle, camera);
}
void TableAngle(Data *d, Camera *camera, u32 row) {
  ParticleSystem_SetCameraProjection(d->particleSystem, 1);
  Angle(camera, sCameraAngles[row][0], sCameraAngles[row][1], sCameraAngles[row][2]);
}

void ApplyCamera(SPLEmitter *, Data *d) {
  Camera *camera = d->particleSystem ? ParticleSystem_GetCamera(d->particleSystem) : nullptr;
  if (!camera) return;
  switch (d->params[5]) {
  case 0: Angle(camera, 0, 0, 0); break;
  case 1: TableAngle(d, camera, 0); break;
  case 2: {
    s32 b[4];
    Block(d, b, 4);
    Angle(camera, (u16)b[1], (u16)b[2], (u16)b[3]);
    break;
  }
  case 3: TableAngle(d, camera, 1); break;
  case 4: TableAngle(d, camera, Contest(d) ? 2 : 3); break;
  case 5: TableAngle(d, camera, 4); break;
  case 6: TableAngle(d, camera, 5); break;
  case 7:
  case 8: {
    const VEC_Vec t = World(d, kCameraLookAt, d->params[5] == 7 ? d->source : d->target);
    Camera_SetTarget(&t, camera);
    break;
  }
  default: break;
  }
}

void ApplyPriority(SPLEmitter *e, Data *d) {
  const bool front = TypeOf(d, d->target) == 0;
  FX_fx32 z = 0;
  if (d->params[0] == 1) z = front ? 256 : -5120;
  else if (d->params[0] == 2) z = front ? 0 : -5376;
  VEC_Vec offset = {0, 0, 0};
  if (e->resource && e->resource->header) offset = e->resource->header->emitterOffset;
  e->position.z = z + offset.z;
}

}  // namespace

u32 GenericEmitterCallback_GetBehaviorFlag(u32 index) { return index < 15 ? sBehaviorFlags[index] : kFlagsEnd; }

u32 GenericEmitterCallback_GetBehaviorValueCount(void) {
  for (u32 i = 0; i < 15; i++)
    if (sBehaviorFlags[i] == kFlagsEnd) return i + 1;
  return 0;
}

void BattleAnimEmitterCb_Generic(SPLEmitter *e) {
  auto *system = (BattleAnimSystem *)ParticleSystem_GetEmitterCallbackParam();
  if (!system) return;
  // Zeroed, so a block of the wrong count leaves every word 0.
  auto *d = (Data *)BattleAnimUtil_Alloc(system, sizeof(Data));
  if (!d) return;
  d->system = system;
  d->particleSystem = BattleAnimSystem_GetCurrentParticleSystem(system);
  BattleAnimSystem_GetExtraParams(system, d->params, 6);
  const bool swap = d->params[1] == 1 || d->params[1] == 3;
  d->source = swap ? BattleAnimSystem_GetDefender(system) : BattleAnimSystem_GetAttacker(system);
  d->target = swap ? BattleAnimSystem_GetAttacker(system) : BattleAnimSystem_GetDefender(system);
  d->direction = DirectionOf(d);
  if (d->params[2]) ApplyPosition(e, d);
  if (d->params[3]) ApplyAxis(e, d);
  if (d->params[4]) ApplyBehavior(e, d);
  ApplyCamera(e, d);
  if (d->params[0]) ApplyPriority(e, d);
  BattleAnimUtil_Free(d);
}

}  // namespace QZ_NS
