// The battle's particle systems and the placement callbacks of its
// emitters: the particle library calls one while it creates an emitter,
// and it puts the emitter at the battlers, turns its axis toward the
// target and aims its convergence or magnet force, mirrored for the
// enemy's side. Further values come from parameter blocks after the
// script's emitter command.
#include "f/battle_particle_util.h"

#include <cstdio>

#include "base/machine_mem.h"
#include "fx/fx_vec.h"
#include "host/asset.h"

#include "f/battle_anim_util.h"
#include "f/camera.h"
#include "f/heap.h"
#include "f/particle_helper.h"
#include "f/particle_system.h"
#include "f/services.h"
#include "f/spl.h"
#include "f/varc.h"

namespace QZ_NS {

// SetPosBasedOnBattlers' X and Y coefficients by attacker and defender type.
QZ_MACHDATA static s16 sEmitterPosCoefficients[2][6][6];
// The first index picks the coordinate, 0 for X and 1 for Y; the second is the attacker's type and
// the third the defender's.
QZ_ASSET(QZ_GAME_CODE, "battle_particle_util_sEmitterPosCoefficients", sEmitterPosCoefficients, "s16")

namespace {

constexpr u8 kParticleFlags = 2 | 8;
// Both are in the fixed-point units of the positions. kCentreY serves twice: as the height of the
// centre target in SetTarget, and as the mark of an unmirrored position in
// BattleParticleUtil_SetEmitterAxisPosEx.
constexpr FX_fx32 kCentreY = 3200, kPixel = 172;
enum : u32 { kSidePlayer = 3 };
enum : u32 { kNoTarget, kConvergence, kMagnet };

// The parameter is the animSystem that BattleParticleUtil_CreateEmitter hands to the library along
// with the callback, so this is meant for use inside a callback.
BattleAnimSystem *Anim() { return (BattleAnimSystem *)ParticleSystem_GetEmitterCallbackParam(); }

// With no current particle system the projection counts as 0; otherwise only the low byte of the
// camera's value is kept.
u32 Projection(BattleAnimSystem *s) {
  ParticleSystem *ps = BattleAnimSystem_GetCurrentParticleSystem(s);
  return ps ? (u32)(ParticleSystem_GetCameraProjection(ps) & 0xFF) : 0;
}

// Every callback that places its emitter ends up here, so the resource's own offset is added in
// one place and callers pass plain world positions.
void SetPos(SPLEmitter *e, const VEC_Vec &v) { BattleParticleUtil_SetEmitterPosition(e, &v); }

VEC_Vec WorldPos(BattleAnimSystem *s, u32 battler) {
  VEC_Vec v = {0, 0, 0};
  BattleAnimUtil_GetBattlerWorldPos_Normal(s, battler, &v);
  return v;
}

// Takes over ps: when the resource is null the system is freed here and null returned, so callers
// can return the result as it is and must not touch ps afterwards.
ParticleSystem *WithResource(ParticleSystem *ps, void *resource, u32 uploadNow) {
  if (!resource) {
    // A member that can't be read: the system would run without one.
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": a battle particle resource can't be read; no particle system\n");
    ParticleHelper_FreeParticleSystem(ps);
    return nullptr;
  }
  // Only the value 1 asks for the upload now; any other number, not just 0, counts as no.
  ParticleSystem_SetResource(ps, resource, kParticleFlags, uploadNow == 1);
  return ps;
}

// ---------------------------------------------------------------- callbacks

void Cb_Nop(SPLEmitter *) {}

void Cb_AtBattler(SPLEmitter *e, BOOL defender) {
  BattleAnimSystem *s = Anim();
  SetPos(e, WorldPos(s, defender ? BattleAnimSystem_GetDefender(s) : BattleAnimSystem_GetAttacker(s)));
}
void Cb_SetPosToAttacker(SPLEmitter *e) { Cb_AtBattler(e, FALSE); }
void Cb_SetPosToDefender(SPLEmitter *e) { Cb_AtBattler(e, TRUE); }

// Places the emitter by side and not by battler: the player's side reads the position of battler
// type 0, every other side that of type 1, whichever battler is acting.
void Cb_AtSide(SPLEmitter *e, BOOL defender) {
  BattleAnimSystem *s = Anim();
  const u32 b = defender ? BattleAnimSystem_GetDefender(s) : BattleAnimSystem_GetAttacker(s);
  VEC_Vec v = {0, 0, 0};
  BattleAnimUtil_GetBattlerTypeWorldPos_Normal(BattleAnimUtil_GetBattlerSide(s, b) == kSidePlayer ? 0 : 1, &v,
                                               BattleAnimSystem_IsContest(s), Projection(s));
  SetPos(e, v);
}
void Cb_SetPosToAttackerSide(SPLEmitter *e) { Cb_AtSide(e, FALSE); }
void Cb_SetPosToDefenderSide(SPLEmitter *e) { Cb_AtSide(e, TRUE); }

void Cb_SetPosBasedOnBattlers(SPLEmitter *e) {
  BattleAnimSystem *s = Anim();
  const u32 a = BattleAnimUtil_GetBattlerType(s, BattleAnimSystem_GetAttacker(s));
  const u32 d = BattleAnimUtil_GetBattlerType(s, BattleAnimSystem_GetDefender(s));
  // Types past the table read its first row and column.
  const u32 ra = a < 6 ? a : 0, rd = d < 6 ? d : 0;
  // The coefficients are whole steps of kPixel: a coefficient of -20 gives -20 * 172 = -3440.
  // Depth is 0 before the resource's offset is added.
  SetPos(e, {sEmitterPosCoefficients[0][ra][rd] * kPixel, sEmitterPosCoefficients[1][ra][rd] * kPixel, 0});
}

void Cb_SetPosToPlayer1(SPLEmitter *e) {
  BattleAnimSystem *s = Anim();
  SetPos(e, WorldPos(s, 0));
  VEC_Vec up;
  BattleAnimUtil_GetUpVectorForBattler(BattleAnimSystem_GetDefender(s), &up);
  // The emitter is already placed by now, so without a current particle system only the change of
  // the camera's up vector is left out.
  if (ParticleSystem *ps = BattleAnimSystem_GetCurrentParticleSystem(s)) ParticleSystem_SetCameraUp(ps, &up);
}

void Cb_SetPosToEnemy1(SPLEmitter *e) {
  BattleAnimSystem *s = Anim();
  VEC_Vec v = {0, 0, 0};
  // On the player's side battler 1 gives its own world position. On the other side the position is
  // looked up by type instead, using the type that opposes battler 1's.
  if (BattleAnimUtil_GetBattlerSide(s, 1) == kSidePlayer) {
    v = WorldPos(s, 1);
  } else {
    BattleAnimUtil_GetBattlerTypeWorldPos_Normal(BattleAnimUtil_GetOpposingBattlerType(BattleAnimUtil_GetBattlerType(s, 1)),
                                                 &v, BattleAnimSystem_IsContest(s), Projection(s));
  }
  SetPos(e, v);
  ParticleSystem *ps = BattleAnimSystem_GetCurrentParticleSystem(s);
  if (Camera *camera = ps ? ParticleSystem_GetCamera(ps) : nullptr) {
    // The angle handed back is the one just read from the camera, so no new angle is introduced
    // here.
    const CameraAngle angle = Camera_GetAngle(camera);
    Camera_SetAngleAroundTarget(&angle, camera);
  }
}

// Kind and mode are template parameters because a callback receives nothing but the emitter: each
// table entry becomes a plain function with its two values built in.
template <u32 kind, u32 mode>
void Cb_AxisAndPos(SPLEmitter *e) {
  BattleAnimSystem *s = Anim();
  BattleParticleUtil_SetEmitterAxisPosEx(s, e, BattleAnimSystem_GetAttacker(s), BattleAnimSystem_GetDefender(s), kind, mode);
}

void Cb_SetAxisAndPosReverse(SPLEmitter *e) {
  BattleAnimSystem *s = Anim();
  // Source and target change places, so the defender's type now picks the axis row and the sign,
  // and the emitter sits at the defender unless the parameters give a position.
  BattleParticleUtil_SetEmitterAxisPosEx(s, e, BattleAnimSystem_GetDefender(s), BattleAnimSystem_GetAttacker(s), kNoTarget, 0);
}

// The index is the callback number in the script's command, so entries must keep their places.
// Numbers 12 to 16 repeat the target modes of 7 to 11 for a magnet force.
QZ_MACHDATA BattleAnimEmitterCallback sEmitterCallbackTable[BATTLE_EMITTER_CALLBACKS] = {
    Cb_Nop,                                // 0
    Cb_SetPosToEnemy1,                     // 1
    Cb_SetPosToPlayer1,                    // 2
    Cb_SetPosToAttacker,                   // 3
    Cb_SetPosToDefender,                   // 4
    Cb_AxisAndPos<kNoTarget, 0>,           // 5
    Cb_SetAxisAndPosReverse,               // 6
    Cb_AxisAndPos<kConvergence, 1>,        // 7 default
    Cb_AxisAndPos<kConvergence, 2>,        // 8 centre
    Cb_AxisAndPos<kConvergence, 3>,        // 9 defender
    Cb_AxisAndPos<kConvergence, 4>,        // 10 attacker
    Cb_AxisAndPos<kConvergence, 5>,        // 11 explicit
    Cb_AxisAndPos<kMagnet, 1>,             // 12
    Cb_AxisAndPos<kMagnet, 2>,             // 13
    Cb_AxisAndPos<kMagnet, 3>,             // 14
    Cb_AxisAndPos<kMagnet, 4>,             // 15
    Cb_AxisAndPos<kMagnet, 5>,             // 16
    BattleAnimEmitterCb_Generic,           // 17
    Cb_SetPosBasedOnBattlers,              // 18
    Cb_SetPosToAttackerSide,               // 19
    Cb_SetPosToDefenderSide,               // 20
    Cb_SetPosToAttacker,                   // 21
    Cb_Nop,                                // 22
};

// The target of a convergence or magnet force, relative to the emitter.
void SetTarget(BattleAnimSystem *s, SPLEmitter *e, u32 kind, u32 source, u32 target, u32 mode, s32 sign,
               const VEC_Vec &position) {
  VEC_Vec t = {0, 0, 0};
  switch (mode) {
  case 1:
    if (kind == kConvergence) ParticleSystem_GetEmitterConvergenceTarget(e, &t);
    else ParticleSystem_GetEmitterMagnetTarget(e, &t);
    // Mode 1 keeps the target the emitter already has and mirrors it on all three axes, where the
    // explicit target of mode 5 flips only the axes its mask names.
    t = {t.x * sign, t.y * sign, t.z * sign};
    break;
  case 2: t = {0, sign * kCentreY, 0}; break;
  case 3: t = WorldPos(s, target); break;
  case 4: t = WorldPos(s, source); break;
  case 5: {
    s32 block[4] = {};
    // Three coordinates and then the mask that tells which of them are mirrored. If the parameters
    // can't be had, the target stays at the world origin.
    if (BattleAnimSystem_GetExtraParams(s, block, 4)) {
      t = {block[0], block[1], block[2]};
      BattleParticleUtil_ApplySignToVector((u32)block[3], sign, &t);
    }
    break;
  }
  default: break;
  }
  // The targets above are absolute; the force wants them from the emitter. A target x of 5000 with
  // the emitter at 2000 becomes 3000. The position used is the one given to SetPos, without the
  // resource's offset.
  t = {t.x - position.x, t.y - position.y, t.z - position.z};
  if (kind == kConvergence) ParticleSystem_SetEmitterConvergenceTarget(e, &t);
  else ParticleSystem_SetEmitterMagnetTarget(e, &t);
}

}  // namespace

// The library's setters put the emitter at its resource's own offset from
// the value given.
void BattleParticleUtil_SetEmitterPosition(SPLEmitter *e, const VEC_Vec *v) {
  VEC_Vec offset = {0, 0, 0};
  if (e->resource && e->resource->header) offset = e->resource->header->emitterOffset;
  e->position = {v->x + offset.x, v->y + offset.y, v->z + offset.z};
}

// ---------------------------------------------------------------- systems

ParticleSystem *BattleParticleUtil_CreateParticleSystem(u32 heapID, u32 member, u32 uploadNow) {
  return BattleParticleUtil_CreateParticleSystemEx(heapID, BATTLE_PARTICLE_ARCHIVE, member, uploadNow);
}

// A work block that can't be had makes no system (the command then does
// nothing on its slot).
ParticleSystem *BattleParticleUtil_CreateParticleSystemEx(u32 heapID, u32 archive, u32 member, u32 uploadNow) {
  ParticleSystem *ps = ParticleHelper_CreateParticleSystem(heapID);
  if (!ps) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": no memory for a battle particle system of archive %u, member %u\n",
                 archive, member);
    return nullptr;
  }
  return WithResource(ps, ParticleSystem_LoadResourceFromVARC(archive, member, heapID), uploadNow);
}

void *BattleParticleUtil_ReadMemberFromVARC(VARC *varc, u32 member, u32 heapID) {
  return VARC_AllocAndReadWholeMember(varc, member, heapID);
}

ParticleSystem *BattleParticleUtil_CreateParticleSystemFromOpenVarc(VARC *varc, u32 heapID, u32 member, u32 uploadNow) {
  ParticleSystem *ps = ov11_0221F888(heapID);
  // No system means no read: the member is loaded only once there is a system to own it.
  if (!ps) return nullptr;
  return WithResource(ps, BattleParticleUtil_ReadMemberFromVARC(varc, member, heapID), uploadNow);
}

// Null stands for a number past the table; BattleParticleUtil_CreateEmitter turns that into a
// refusal of the script.
BattleAnimEmitterCallback BattleParticleUtil_GetEmitterCallback(u32 number) {
  return number < BATTLE_EMITTER_CALLBACKS ? sEmitterCallbackTable[number] : nullptr;
}

SPLEmitter *BattleParticleUtil_CreateEmitter(ParticleSystem *ps, u32 emitterIndex, u32 callbackNumber,
                                             BattleAnimSystem *animSystem) {
  BattleAnimEmitterCallback cb = BattleParticleUtil_GetEmitterCallback(callbackNumber);
  if (!cb) {
    // The number is the script's: past the table it would call anything.
    BattleAnimScript_Refuse(animSystem, "names an emitter callback past its table");
    return nullptr;
  }
  return ParticleSystem_CreateEmitterWithCallback(ps, emitterIndex, cb, animSystem);
}

void BattleParticleUtil_FreeParticleSystem(ParticleSystem *ps) { ParticleHelper_FreeParticleSystem(ps); }

// ---------------------------------------------------------------- shared steps

s32 BattleParticleUtil_GetSignFromBattler(BattleAnimSystem *s, u32 first, u32) {
  const u32 type = BattleAnimUtil_GetBattlerType(s, first);
  // Types 1, 3 and 5 are mirrored; all others, including those above 5, keep their sign.
  return type == 1 || type == 3 || type == 5 ? -1 : 1;
}

BOOL BattleParticleUtil_GetExtraParamVec3(BattleAnimSystem *s, VEC_Vec *out) {
  s32 v[3] = {};
  // out is written even when the read fails; the array starts at zero so that the vector is then
  // not left undefined.
  const BOOL ok = BattleAnimSystem_GetExtraParams(s, v, 3);
  *out = {v[0], v[1], v[2]};
  return ok;
}

void BattleParticleUtil_ApplySignToVector(u32 mask, s32 sign, VEC_Vec *v) {
  // The mask is a number from a list, not a set of bits: 3 flips only z, 4 flips x and y, and 7
  // flips all three. From 8 on nothing is flipped.
  static constexpr u8 kAxes[8] = {0, 1, 2, 4, 1 | 2, 1 | 4, 2 | 4, 1 | 2 | 4};
  const u8 axes = mask < 8 ? kAxes[mask] : 0;
  if (axes & 1) v->x *= sign;
  if (axes & 2) v->y *= sign;
  if (axes & 4) v->z *= sign;
}

void BattleParticleUtil_SetEmitterAxisPosEx(BattleAnimSystem *s, SPLEmitter *e, u32 source, u32 target, u32 kind,
                                            u32 mode) {
  VEC_Vec axes[7];
  // All seven axes are read although one is used. The reads name no place in the parameters, so
  // their order counts: seven axes, then the position, then the four values of an explicit target.
  for (VEC_Vec &a : axes) BattleParticleUtil_GetExtraParamVec3(s, &a);
  // The axis by source type (row) and target type 2, 3, 5 or any other;
  // a negative entry is the negated axis of its number.
  static constexpr s8 kAxis[6][4] = {{1, 1, 1, 1},     {-1, -1, -1, -1}, {4, 2, 3, 4},
                                     {-2, -5, -4, -5}, {7, 5, 6, 7},     {-3, -7, -6, -6}};
  const u32 st = BattleAnimUtil_GetBattlerType(s, source), tt = BattleAnimUtil_GetBattlerType(s, target);
  // Source type 2 against target type 5 takes column 2 and entry 3, the third axis. Source type 3
  // against target type 2 takes entry -2, the second axis negated.
  const u32 column = tt == 2 ? 0 : tt == 3 ? 1 : tt == 5 ? 2 : 3;
  const s32 pick = st < 6 ? kAxis[st][column] : 1;
  // Entries count from 1, because a zero could not carry a sign; hence the subtraction. A source
  // type past the table takes the first axis.
  VEC_Vec axis = axes[(pick < 0 ? -pick : pick) - 1];
  if (pick < 0) axis = {-axis.x, -axis.y, -axis.z};

  s32 sign = BattleParticleUtil_GetSignFromBattler(s, source, target);
  VEC_Vec p = {0, 0, 0};
  BattleParticleUtil_GetExtraParamVec3(s, &p);
  const VEC_Vec w = WorldPos(s, source);
  VEC_Vec position = w;
  // An all-zero position means the source's own place. Otherwise x and y come from the parameters
  // and the depth from the source: for type 1, (1000, 500) becomes (-1000, -500) with the depth
  // negated too.
  if (p.x != 0 || p.y != 0 || p.z != 0) {
    // The screen's centre line is never mirrored.
    if (p.x == 0 && p.y == kCentreY) sign = 1;
    position = {sign * p.x, sign * p.y, sign * w.z};
  }
  SetPos(e, position);
  // Runs after the centre-line test, so a sign reset to 1 there also leaves the target unmirrored.
  if (kind == kConvergence || kind == kMagnet) SetTarget(s, e, kind, source, target, mode, sign, position);
  // The axis is stored in 16-bit components, so the script's values have to fit that range.
  e->axis = {(FX_fx16)axis.x, (FX_fx16)axis.y, (FX_fx16)axis.z};
}

}  // namespace QZ_NS
