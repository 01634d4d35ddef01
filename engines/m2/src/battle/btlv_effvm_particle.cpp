// The effect script machine's particle commands: resources loaded by number
// (their textures uploaded in the vertical blank), emitters placed at the
// stage's positions, aimed at their targets and scaled by the script's
// factors, and motion works that carry emitters along arcs or around a
// centre. Resource files come from the ROM image and are checked by the
// particle library before any emitter reads them.
#include "m2/btlv_effvm_particle.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "g3d/g3d_glb.h"
#include "gx/gx_disp.h"
#include "host/asset.h"
#include "host/divzero.h"

#include "m2/btlv_core_ops.h"
#include "m2/btlv_effect.h"
#include "m2/btlv_mcss.h"
#include "m2/g3d_sys.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/particle.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// Whom a move's emitters reach from each attacker position of a triple
// battle: the defender for target kinds 5, 7, 9 and 13, for kind 11, and
// the place an emitter aims at for kinds 4, 5, 8 and 10.
QZ_MACHDATA static s32 EMITTER_DEFENDERS_A[BTLV_EFFVM_MAX_POSITIONS] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_effvm_particle_EMITTER_DEFENDERS_A", EMITTER_DEFENDERS_A, "s32")
QZ_MACHDATA static s32 EMITTER_DEFENDERS_B[BTLV_EFFVM_MAX_POSITIONS] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_effvm_particle_EMITTER_DEFENDERS_B", EMITTER_DEFENDERS_B, "s32")
QZ_MACHDATA static s32 EMITTER_TARGETS[BTLV_EFFVM_MAX_POSITIONS] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_effvm_particle_EMITTER_TARGETS", EMITTER_TARGETS, "s32")

namespace {

enum : s32 {
  STYLE_SINGLE = 0,
  STYLE_DOUBLE = 1,
  STYLE_TRIPLE = 2,
  STYLE_ROTATION = 3,
  FX_ONE = 1 << 12,
  FLAT_SCALE = 0xC00,
  RAISE_Z = 0x500,
  HALF_SCALE = 2048,
  BALL_SOURCE_ATTACKER = 9,
  BALL_SOURCE_ITEM = 8,
  BALL_DEFAULT = 4,
  BALL_LAST = 25,
  EFFECT_NO_SIDE_EMITTERS = 366,
  UPLOAD_LINE_FIRST = 192,
  UPLOAD_LINE_LAST = 200,
  UPLOAD_PRIORITY = 0,
  FIXED_POLYGON = 5,
  LOWEST_POLYGON = 6,
  HIGHEST_POLYGON = 54,
  FLAT_CAMERA_VALUE = 8192,
  TASK_GROUP = 1,
};

BtlvEffvmWork *W(VM *vm) { return (BtlvEffvmWork *)VM_GetWork(vm); }
BtlvEffvmWork *W(void *work) { return (BtlvEffvmWork *)work; }
HeapID Tail(const BtlvEffvmWork *w) { return (HeapID)(w->heap | HEAPID_TAIL); }
BtlvMcss *Mcss() { return BtlvEffect_GetMcss(); }
s32 Op(VM *vm) { return (s32)VM_Read32(vm); }
s32 Div(s32 a, s32 b) { return (s32)(u32)_s32_div_f(a, b); }
u32 Kind(const BtlvEffvmWork *w) { return w->param.bytes[0]; }
u32 BallItem(const BtlvEffvmWork *w) { return (u32)w->param.bytes[12] | (u32)w->param.bytes[13] << 8; }

// An entry of a table by attacker position; none for an attacker past it.
u32 ByAttacker(const s32 (&table)[BTLV_EFFVM_MAX_POSITIONS], u32 attacker) {
  return attacker < BTLV_EFFVM_MAX_POSITIONS ? (u32)table[attacker] : BTLV_EFFVM_NO_POS;
}

BOOL Present(u32 pos) { return BtlvEffect_CheckExist(pos); }
BOOL Shown(u32 pos) { return Present(pos) && BtlvMcss_GetVanish(Mcss(), pos) == 0; }

void Put(u32 pos, u32 *out, u32 *n) {
  if (*n < BTLV_EFFVM_MAX_POSITIONS) out[(*n)++] = pos;
}

struct UploadJob {
  BtlvEffvmWork *work;
  Particle *system;
  void *resource;
};

// Whenever the upload ends, finished or cut off with the script, the load's
// wait is over.
void UploadEnd(QJL_TCB *task) {
  if (UploadJob *job = (UploadJob *)QJL_TCBGetData(task)) job->work->flags &= ~EFFVM_PARTICLE_UPLOAD;
}

// The flat camera of commands that draw on the screen's plane: an
// orthographic view 8 by 6 units wide, as the projection to the screen
// assumes.
void SetFlatCamera(BtlvEffvmWork *w, Particle *system) {
  if (!system || Particle_GetCamera(system)) return;
  const QJL_G3DProjection ortho = {2, 3 * FX_ONE, -3 * FX_ONE, -4 * FX_ONE, 4 * FX_ONE, FX_ONE, 512 * FX_ONE, FX_ONE};
  const VEC_Vec zero = {0, 0, 0};
  Particle_SetCamera(system, &ortho, FLAT_CAMERA_VALUE, &zero, &zero, &zero, (HeapID)w->heap);
}

BtlvEffvmEmitterParam *NewRequest(const BtlvEffvmWork *w) {
  return (BtlvEffvmEmitterParam *)QJL_HeapAlloc(Tail(w), sizeof(BtlvEffvmEmitterParam), TRUE);
}

BOOL WorksFull(const BtlvEffvmWork *w, const char *what) {
  if (w->workCount < (s32)BTLV_EFFVM_WORKS) return FALSE;
  std::fprintf(stderr, "qzport: effect script has %u motion works already; %s not made\n", BTLV_EFFVM_WORKS, what);
  return TRUE;
}

void AddWork(BtlvEffvmWork *w, void *work) { w->works[w->workCount++] = work; }

// Creates one emitter of the slot's system for the request, which it hands
// over: the creation callback frees it, else it is freed here.
void CreateEmitter(BtlvEffvmWork *w, u32 slot, u32 emitter, BtlvEffvmEmitterParam *request) {
  Particle *system = slot < BTLV_EFFVM_PARTICLES ? w->particles[slot] : nullptr;
  // An index past the resource's emitters makes none.
  if (!system || emitter >= (u32)w->emitterCounts[slot] || (request->arcKind != 0 && WorksFull(w, "arc"))) {
    QJL_HeapFree(request);
    return;
  }
  SPLEmitter *e = Particle_CreateEmitterWithCallback(system, emitter, BtlvEffvm_InitEmitter, request);
  if (e == (SPLEmitter *)~(uintptr_t)0) QJL_HeapFree(request);
}

// The slot of a loaded resource for a command, none when it isn't loaded.
u32 LoadedSlot(BtlvEffvmWork *w, s32 number) {
  const u32 slot = BtlvEffvm_FindParticleId(w, BtlvEffvm_GetBallParticleId(w, number));
  return slot < BTLV_EFFVM_PARTICLES && w->particles[slot] ? slot : BTLV_EFFVM_NO_PARTICLE;
}

void ReadFactors(VM *vm, BtlvEffvmEmitterParam *r) {
  r->radiusFactor = Op(vm);
  r->lifeFactor = Op(vm);
  r->scaleFactor = Op(vm);
  r->velocityFactor = Op(vm);
}

// A double-battle place of codes 14-21; the codes from 18 stand further
// back, each by its own depth.
void PlaceOfSideCode(s32 code, VEC_Vec *out) {
  static const FX_fx32 kRaise[4] = {0x1A00, 0x2600, 0x600, 0x3900};
  if (code <= 17) {
    BtlvMcss_GetDefaultPosForStyle(out, (u32)(code - 12), STYLE_DOUBLE);
    return;
  }
  BtlvMcss_GetDefaultPosForStyle(out, (u32)(code - 16), STYLE_DOUBLE);
  out->z += kRaise[code - 18];
}

// The origin's place; the code as resolved (-1 for a place of its own).
s32 ResolveOrigin(VM *vm, s32 code, const VEC_Vec &point, VEC_Vec *out) {
  if (code == EFFVM_EMIT_POINT) {
    *out = point;
    return code;
  }
  if (code >= 14 && code <= 21) {
    PlaceOfSideCode(code, out);
    return EFFVM_EMIT_RESOLVED;
  }
  if (code == EFFVM_EMIT_ATTACKER) code = (s32)BtlvEffvm_GetTargetPosition(vm, 14);
  else if (code == EFFVM_EMIT_DEFENDER) code = (s32)BtlvEffvm_GetTargetPosition(vm, 16);
  BtlvMcss_GetDefaultPos(Mcss(), out, (u32)code);
  return code;
}

s32 ResolveTarget(VM *vm, s32 code, const VEC_Vec &point, VEC_Vec *out, s32 *reverse) {
  if (code == EFFVM_EMIT_POINT) {
    *out = point;
    return code;
  }
  if (code >= 14 && code <= 21) {
    PlaceOfSideCode(code, out);
    return EFFVM_EMIT_RESOLVED;
  }
  if (code == EFFVM_EMIT_DEFENDER || code == EFFVM_EMIT_DEFENDER_REVERSED) {
    if (code == EFFVM_EMIT_DEFENDER_REVERSED) *reverse = 1;
    u32 pos = BTLV_EFFVM_NO_POS;
    const s32 style = BtlvEffvm_GetDefenderForEmitter(vm, &pos);
    BtlvMcss_GetDefaultPosForStyle(out, pos, style);
    return EFFVM_EMIT_RESOLVED;
  }
  if (code == EFFVM_EMIT_ATTACKER || code == EFFVM_EMIT_ATTACKER_REVERSED) {
    if (code == EFFVM_EMIT_ATTACKER_REVERSED) *reverse = 1;
    code = (s32)BtlvEffvm_GetTargetPosition(vm, 14);
  }
  BtlvMcss_GetDefaultPos(Mcss(), out, (u32)code);
  return code;
}

VEC_Vec Normalised(FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  const VEC_Vec v = {x, y, z};
  VEC_Vec n;
  VEC_Normalize(&v, &n);
  return n;
}

void SetUpArc(BtlvEffvmWork *w, SPLEmitter *e, const BtlvEffvmEmitterParam *r, VEC_Vec *origin, VEC_Vec *target) {
  BtlvEffvmArcWork *a = (BtlvEffvmArcWork *)QJL_HeapAlloc(Tail(w), sizeof(BtlvEffvmArcWork), TRUE);
  AddWork(w, a);
  ParticleEmitter_SetUserData(e, a);
  ParticleEmitter_SetUpdateCallback(e, BtlvEffvm_MoveEmitterArc);
  const s32 kind = r->arcKind;
  a->arcKind = kind;
  a->framesLeft = r->arcFrames >> 12;
  a->projected = r->mode;
  // 3/8 or 1/2 of a turn over the move; a full turn per swing.
  a->step1 = FX_Div(kind == 3 ? 0x6000000 : 0x8000000, r->arcFrames);
  if (kind == 5 || kind == 6) a->step2 = FX_Mul(FX_Div(0x10000000, r->arcFrames), r->turns);
  if (a->step1 == 0) a->step1 = 1;
  a->halfDistance = VEC_Distance(origin, target) / 2;
  a->height = (kind == 1 || kind == 4) ? 0 : r->arcHeight;
  if (kind == 4) {
    const VEC_Vec from = *origin;
    *origin = *target;
    VEC_Add(&from, target, target);
  }
  VEC_Vec d;
  VEC_Subtract(target, origin, &d);
  const VEC_Vec dir = Normalised(d.x, d.y, d.z);
  const u16 angle = FX_AcosIdx(dir.x);  // the dot product with (1, 0, 0)
  const VEC_Vec unitX = {FX_ONE, 0, 0};
  VEC_Vec axis;
  VEC_CrossProduct(&unitX, &dir, &axis);
  axis = Normalised(axis.x, axis.y, axis.z);
  MTX_RotAxis43(&a->matrix, &axis, FX_SinIdx(angle), FX_CosIdx(angle));
  a->matrix.m[3][0] = origin->x;
  a->matrix.m[3][1] = origin->y;
  a->matrix.m[3][2] = origin->z;
}

// Turns the emitter's axis towards the target, seen from above.
void AimAxis(SPLEmitter *e, const VEC_Vec &origin, const VEC_Vec &target, s32 reverse) {
  VEC_Vec t;
  VEC_Subtract(&target, &origin, &t);
  ParticleEmitter_SetMagnetTarget(e, &t);
  ParticleEmitter_SetConvergenceTarget(e, &t);
  VEC_Fx16 a16;
  ParticleEmitter_GetAxis(e, &a16);
  const VEC_Vec a = {a16.x, a16.y, a16.z};
  const VEC_Vec v = Normalised(t.x, 0, t.z), d = Normalised(a.x, 0, a.z);
  const u16 angle = FX_AcosIdx(VEC_DotProduct(&d, &v));
  VEC_Vec r;
  VEC_CrossProduct(&d, &v, &r);
  r = Normalised(r.x, r.y, r.z);
  MTX_Mtx33 m;
  MTX_RotAxis33(&m, &r, FX_SinIdx(angle), FX_CosIdx(angle));
  VEC_Vec turned;
  MTX_MultVec33(&a, &m, &turned);
  VEC_Vec n = Normalised(turned.x, turned.y, turned.z);
  if (reverse) {
    n.x = -n.x;
    n.z = -n.z;
  }
  const bool along = angle < 0x2000 || (angle > 0x6000 && angle < 0xA000) || angle > 0xE000;
  ParticleEmitter_SetSpinAxis(e, along ? 0 : 2);
  const VEC_Fx16 axis = {(FX_fx16)n.x, (FX_fx16)n.y, (FX_fx16)n.z};
  ParticleEmitter_SetAxis(e, &axis);
}

void ApplyFactors(SPLEmitter *e, const BtlvEffvmEmitterParam *r) {
  if (FX_fx32 f = r->radiusFactor) {
    ParticleEmitter_SetRadius(e, FX_Mul(ParticleEmitter_GetRadius(e), f));
    ParticleEmitter_SetLength(e, FX_Mul(ParticleEmitter_GetLength(e), f));
  }
  if (FX_fx32 f = r->lifeFactor)
    ParticleEmitter_SetParticleLifeTime(e, (u16)(((s64)ParticleEmitter_GetParticleLifeTime(e) * f) >> 12));
  if (FX_fx32 f = r->scaleFactor) ParticleEmitter_SetBaseScale(e, FX_Mul(ParticleEmitter_GetBaseScale(e), f));
  if (FX_fx32 f = r->velocityFactor) {
    VEC_Vec v;
    Particle_GetCameraPos(e, &v);
    v = {FX_Mul(v.x, f), FX_Mul(v.y, f), FX_Mul(v.z, f)};
    Particle_SetCameraPos(e, &v);
    ParticleEmitter_SetInitVelPositionAmplifier(e, FX_Mul(ParticleEmitter_GetInitVelPositionAmplifier(e), f));
    ParticleEmitter_SetInitVelAxisAmplifier(e, FX_Mul(ParticleEmitter_GetInitVelAxisAmplifier(e), f));
  }
}

} // namespace

// ---------------------------------------------------------------- resources

u32 BtlvEffvm_FindParticleId(const BtlvEffvmWork *w, s32 number) {
  if (number < 0) return BTLV_EFFVM_NO_PARTICLE;  // -1 marks a free slot
  for (u32 i = 0; i < BTLV_EFFVM_PARTICLES; i++)
    if (w->particleNumbers[i] == number) return i;
  return BTLV_EFFVM_NO_PARTICLE;
}

u32 BtlvEffvm_FindOrAddParticleId(BtlvEffvmWork *w, s32 number) {
  const u32 found = BtlvEffvm_FindParticleId(w, number);
  if (found != BTLV_EFFVM_NO_PARTICLE || number < 0) return found;
  for (u32 i = 0; i < BTLV_EFFVM_PARTICLES; i++) {
    if (w->particleNumbers[i] != -1) continue;
    w->particleNumbers[i] = number;
    return i;
  }
  return BTLV_EFFVM_NO_PARTICLE;
}

s32 BtlvEffvm_GetBallParticleId(BtlvEffvmWork *w, s32 number) {
  const bool themed = number == 3 || number == 29 || (number >= 46 && number <= 49);
  if (!themed) return number;
  u32 ball;
  if (w->ballSource == BALL_SOURCE_ATTACKER) ball = BtlvMcss_GetBall(Mcss(), (u32)w->attacker);
  else if (w->ballSource == BALL_SOURCE_ITEM) ball = QVL_ItemGetVrensBallID(BallItem(w));
  else ball = BtlvMcss_GetBall(Mcss(), (u32)w->ballSource);
  if (ball == 0 || ball > BALL_LAST) ball = BALL_DEFAULT;
  const s32 b = (s32)ball;
  if (number == 3) return 3 + b - 1;
  if (number == 29) return b == BALL_LAST ? 29 + 16 : (b >= 16 ? 29 + 3 : 29 + b - 1);
  return number + 4 * (b - 1);
}

void BtlvEffvm_DeleteParticle(Particle *system) {
  if (!system) return;
  void *area = Particle_GetWork(system);
  Particle_DeleteSystem(system);
  QJL_HeapFree(area);
}

void BtlvEffvm_ParticleUploadTask(QJL_TCB *task, void *data) {
  const s32 line = GX_GetVCount();
  if (line < UPLOAD_LINE_FIRST || line > UPLOAD_LINE_LAST) return;
  UploadJob *job = (UploadJob *)data;
  Particle_UploadResource(job->system);
  job->work->flags &= ~EFFVM_PARTICLE_UPLOAD;
  if (BtlvEffect_GetInstance()) {
    BtlvEffect_EndTask(task);
  } else {
    QJL_HeapFree(job);
    QJL_TCBRemove(task);
  }
}

int BtlvEffvm_WaitParticleLoadNative(VM *vm, FieldScriptEnv *) {
  return (W(vm)->flags & EFFVM_PARTICLE_UPLOAD) ? 0 : 1;
}

u32 BtlvEffvm_CmdParticleLoad(VM *vm, void *work) {
  BtlvEffvmWork *w = W(work);
  const s32 operand = Op(vm);
  if (vm->overrun) return 1;
  const s32 number = BtlvEffvm_GetBallParticleId(w, operand);
  if (BtlvEffvm_FindParticleId(w, number) != BTLV_EFFVM_NO_PARTICLE) return 1;  // loaded once a script
  const u32 slot = BtlvEffvm_FindOrAddParticleId(w, number);
  if (slot == BTLV_EFFVM_NO_PARTICLE) {
    std::fprintf(stderr, "qzport: effect script loads a particle resource (%d) past its %u; not loaded\n", number,
                 BTLV_EFFVM_PARTICLES);
    return 1;
  }
  void *area = QJL_HeapAlloc(Tail(w), BTLV_EFFVM_PARTICLE_WORK, FALSE);
  void *resource = Particle_ReadResource(BTLV_EFFVM_PARTICLE_ARC, (u32)number, Tail(w));
  Particle *system = area && resource ? Particle_CreateSystemEx(area, BTLV_EFFVM_PARTICLE_WORK, FALSE, FIXED_POLYGON,
                                                                LOWEST_POLYGON, HIGHEST_POLYGON, (HeapID)w->heap)
                                      : nullptr;
  if (!system) {
    if (area) QJL_HeapFree(area);
    if (resource) QJL_HeapFree(resource);
    w->particleNumbers[slot] = -1;
    return 1;
  }
  const u16 emitters = Particle_GetResourceEmitterCount(resource);
  Particle_SetResourceNoUpload(system, resource);
  if (!system->resource) {
    // The system refused (and freed) a file whose tables don't fit it.
    BtlvEffvm_DeleteParticle(system);
    w->particleNumbers[slot] = -1;
    return 1;
  }
  w->particles[slot] = system;
  w->emitterCounts[slot] = emitters;
  w->flags |= EFFVM_PARTICLE_UPLOAD;
  UploadJob *job = (UploadJob *)QJL_HeapAlloc(Tail(w), sizeof(UploadJob), TRUE);
  *job = {w, system, resource};
  QJL_TCB *task = QJL_VBlankTCBAdd(BtlvEffvm_ParticleUploadTask, job, UPLOAD_PRIORITY);
  if (!task) {
    // No task to wait for: uploaded now rather than waited on forever.
    QJL_HeapFree(job);
    Particle_UploadResource(system);
    w->flags &= ~EFFVM_PARTICLE_UPLOAD;
    return 1;
  }
  BtlvEffect_AddTask(task, UploadEnd, TASK_GROUP);
  VM_SetNativeCallback(vm, BtlvEffvm_WaitParticleLoadNative);
  return 1;
}

u32 BtlvEffvm_CmdParticleDelete(VM *vm, void *work) {
  BtlvEffvmWork *w = W(work);
  const s32 number = Op(vm);
  if (vm->overrun) return (u32)w->yield;
  const u32 slot = BtlvEffvm_FindParticleId(w, BtlvEffvm_GetBallParticleId(w, number));
  if (slot == BTLV_EFFVM_NO_PARTICLE) return (u32)w->yield;
  BtlvEffvm_DeleteParticle(w->particles[slot]);
  w->particles[slot] = nullptr;
  w->particleNumbers[slot] = -1;
  w->emitterCounts[slot] = 0;
  return (u32)w->yield;
}

u32 BtlvEffvm_CmdSetBallSource(VM *vm, void *work) {
  const s32 source = Op(vm);
  if (!vm->overrun) W(work)->ballSource = source;
  return (u32)W(work)->yield;
}

// ---------------------------------------------------------------- places

u32 BtlvEffvm_GetDefenderPositions(BtlvEffvmWork *w, u32 *out) {
  const u32 atk = (u32)w->attacker, def = (u32)w->defender, kind = Kind(w);
  u32 n = 0;
  if (def != BTLV_EFFVM_NO_POS) {
    Put(def, out, &n);
    return n;
  }
  const s32 style = BtlvEffect_GetBattleStyle();
  if (style == STYLE_SINGLE || style == STYLE_ROTATION) {
    if (kind == 8 || kind == 10) Put(atk, out, &n);
    if (Present(atk ^ 1)) Put(atk ^ 1, out, &n);
    return n;
  }
  if (style != STYLE_DOUBLE && style != STYLE_TRIPLE) return 0;
  const bool triple = style == STYLE_TRIPLE;
  switch (kind) {
  case 4:
    if (triple && atk != 4 && atk != 5) {
      const u32 row = (atk & 1) + (atk > 3 ? 2 : 0);
      for (s32 p : vm_targets_b[row])
        if (Shown((u32)p)) Put((u32)p, out, &n);
    } else {
      for (u32 p = 2; p <= 7; p++)
        if (p != atk && Shown(p)) Put(p, out, &n);
    }
    break;
  case 5:
  case 7:
  case 9:
  case 13:
  case 11:
    if (!triple) Put((atk & 1) ? 0 : 1, out, &n);
    else if (atk == 4 || atk == 5) Put(atk ^ 1, out, &n);
    else Put(ByAttacker(kind == 11 ? EMITTER_DEFENDERS_B : EMITTER_DEFENDERS_A, atk), out, &n);
    break;
  case 6:
  case 12:
    for (u32 p = 2 + (atk & 1); p <= 7; p += 2)
      if (Shown(p)) Put(p, out, &n);
    break;
  case 8:
  case 10:
    for (u32 p = 2; p <= 7; p++)
      if (Shown(p)) Put(p, out, &n);
    break;
  default: break;
  }
  return n;
}

s32 BtlvEffvm_GetDefenderForEmitter(VM *vm, u32 *out) {
  BtlvEffvmWork *w = W(vm);
  const u32 atk = (u32)w->attacker, def = (u32)w->defender;
  const s32 style = BtlvEffect_GetBattleStyle();
  if (def != BTLV_EFFVM_NO_POS) {
    *out = def;
    return style;
  }
  if (style == STYLE_SINGLE || style == STYLE_ROTATION || (w->flags & EFFVM_EFFECT_SCRIPT)) {
    *out = atk ^ 1;
    return style;
  }
  const u32 opposite = (atk & 1) ? 0 : 1;
  switch (Kind(w)) {
  case 4:
  case 5:
  case 8:
  case 10:
    if (style == STYLE_DOUBLE) {
      *out = opposite;
      return STYLE_SINGLE;
    }
    if (atk == 4 || atk == 5) {
      *out = atk ^ 1;
      return STYLE_TRIPLE;
    }
    *out = ByAttacker(EMITTER_TARGETS, atk);
    return STYLE_DOUBLE;
  case 7:
  case 9:
  case 13: *out = atk ^ 1; return style;
  case 11: *out = opposite; return STYLE_SINGLE;
  case 6:
  case 12: *out = atk & 1; return STYLE_SINGLE;
  default: *out = BTLV_EFFVM_NO_POS; return style;
  }
}

// ---------------------------------------------------------------- emitters

void BtlvEffvm_AddEmitters(BtlvEffvmWork *w, const BtlvEffvmEmitterParam *request, u32 slot, u32 emitter) {
  const s32 code = request->originCode;
  BtlvEffvmEmitterParam base = *request;
  u32 codes[BTLV_EFFVM_MAX_POSITIONS];
  u32 n = 0;
  const bool same = code == request->targetCode;
  if (same && (code == EFFVM_EMIT_DEFENDER || code == EFFVM_EMIT_DEFENDER_REVERSED)) {
    // An emitter on every defender.
    if (code == EFFVM_EMIT_DEFENDER_REVERSED) base.reverse = 1;
    n = BtlvEffvm_GetDefenderPositions(w, codes);
  } else if (same && Kind(w) == 12 && !(w->flags & EFFVM_EFFECT_SCRIPT) && w->effect != EFFECT_NO_SIDE_EMITTERS &&
             (code == EFFVM_EMIT_ATTACKER || code == EFFVM_EMIT_ATTACKER_REVERSED)) {
    // An emitter on the attacker's side.
    if (code == EFFVM_EMIT_ATTACKER_REVERSED) base.reverse = 1;
    const u32 atk = (u32)w->attacker;
    const s32 style = BtlvEffect_GetBattleStyle();
    if (style == STYLE_DOUBLE) {
      Put(atk & 1, codes, &n);
    } else if (style == STYLE_TRIPLE) {
      Put((atk & 1) ? 19 : 18, codes, &n);
      Put((atk & 1) ? 21 : 20, codes, &n);
    } else {
      Put(atk, codes, &n);
    }
  } else {
    BtlvEffvmEmitterParam *copy = NewRequest(w);
    *copy = base;
    CreateEmitter(w, slot, emitter, copy);
    return;
  }
  for (u32 i = 0; i < n; i++) {
    BtlvEffvmEmitterParam *copy = NewRequest(w);
    *copy = base;
    copy->originCode = copy->targetCode = (s32)codes[i];
    CreateEmitter(w, slot, emitter, copy);
  }
}

void BtlvEffvm_InitEmitter(SPLEmitter *e) {
  BtlvEffvmEmitterParam *r = (BtlvEffvmEmitterParam *)Particle_GetCallbackParam();
  if (!r) return;
  VM *vm = r->vm;
  BtlvEffvmWork *w = W(vm);
  s32 reverse = r->reverse;
  VEC_Vec origin = {0, 0, 0}, target = {0, 0, 0};
  const s32 originCode = ResolveOrigin(vm, r->originCode, r->originPoint, &origin);
  const s32 targetCode = ResolveTarget(vm, r->targetCode, r->targetPoint, &target, &reverse);
  origin.z += RAISE_Z;
  target.z += RAISE_Z;
  VEC_Vec start = origin;
  switch (r->mode) {
  case EFFVM_EMIT_FLAT:
  case EFFVM_EMIT_FLAT_ALL:
    BtlvEffvm_ProjectToScreen(&origin, &r->offset);
    BtlvEffvm_ProjectToScreen(&target, &r->offset);
    break;
  case EFFVM_EMIT_FLAT_MOTION:
    BtlvEffvm_ProjectToScreen(&start, &r->offset);
    origin.y += r->offset.y;
    break;
  default: origin.y += r->offset.y; break;
  }
  target.y += r->offset.y;
  if (r->arcKind != 0 && w->workCount < (s32)BTLV_EFFVM_WORKS) SetUpArc(w, e, r, &origin, &target);
  if (originCode != EFFVM_EMIT_POINT && targetCode != EFFVM_EMIT_POINT && originCode != targetCode)
    AimAxis(e, origin, target, reverse);
  // A code of 8 counts as even, a place of its own (-1) as odd.
  if (!(r->mode == EFFVM_EMIT_FLAT && (originCode & 1) == 0)) ApplyFactors(e, r);
  ParticleEmitter_SetPosition(e, r->mode == EFFVM_EMIT_FLAT_MOTION ? &start : &origin);
  QJL_HeapFree(r);
}

void BtlvEffvm_MulVec44(const VEC_Vec *v, const MTX_Mtx44 *m, FX_fx32 out[4]) {
  for (u32 c = 0; c < 4; c++)
    out[c] = (FX_fx32)((((s64)v->x * m->m[0][c] + (s64)v->y * m->m[1][c] + (s64)v->z * m->m[2][c]) >> 12) +
                       m->m[3][c]);
}

void BtlvEffvm_ProjectToScreen(VEC_Vec *point, const VEC_Vec *offset) {
  MTX_Mtx44 camera, m;
  MTX_Copy43To44_(QVS_G3dGlbGetCameraMtx(), &camera);
  MTX_Concat44(&camera, QVS_G3dGlbGetProjectionMtx(), &m);
  VEC_Vec p = *point;
  if (offset) VEC_Add(&p, offset, &p);
  FX_fx32 v[4];
  BtlvEffvm_MulVec44(&p, &m, v);
  point->x = FX_Mul(FX_Div(v[0], v[3]), 4 * FX_ONE);
  point->y = FX_Mul(FX_Div(v[1], v[3]), 3 * FX_ONE);
  point->z = -v[2];
}

void BtlvEffvm_MoveEmitterArc(SPLEmitter *e, u32 flag) {
  BtlvEffvmArcWork *a = (BtlvEffvmArcWork *)ParticleEmitter_GetUserData(e);
  if (!a || a->framesLeft == 0 || flag == 0) return;
  if (a->arcKind == 3) {
    // The pauses between steps grow: the emitter slows to its stop.
    if (a->pauseCounter != 0) {
      a->pauseCounter--;
      return;
    }
    a->pauseIncrement += 12;
    a->pauseAccumulator += a->pauseIncrement;
    a->pauseCounter = a->pauseAccumulator >> 12;
  }
  a->framesLeft--;
  a->angle1 += a->step1;
  a->angle2 += a->step2;
  const u16 i1 = (u16)((a->angle1 >> 12) + 0xC000), i2 = (u16)((a->angle2 >> 12) + 0xC000);
  VEC_Vec p = {a->halfDistance + FX_Mul(FX_SinIdx(i1), a->halfDistance), 0, 0};
  if (a->arcKind == 6) p.z = FX_Mul(FX_CosIdx(i2), a->height);
  else if (a->arcKind == 5) p.y = FX_Mul(FX_CosIdx(i2), a->height);
  else p.y = FX_Mul(FX_CosIdx(i1), a->height);
  MTX_MultVec43(&p, &a->matrix, &p);
  if (a->projected) BtlvEffvm_ProjectToScreen(&p, nullptr);
  ParticleEmitter_SetPosition(e, &p);
}

// ---------------------------------------------------------------- orbits

void BtlvEffvm_AddCircleEmitter(VM *vm, BtlvEffvmWork *w, s32 flat) {
  const s32 number = Op(vm), emitter = Op(vm), centreCode = Op(vm), radiusX = Op(vm), radiusZ = Op(vm),
            yOffset = Op(vm), steps = Op(vm), framesPerStep = Op(vm);
  Op(vm);  // spare
  const s32 pause = Op(vm);
  if (vm->overrun || WorksFull(w, "orbit")) return;
  BtlvEffvmCircleWork *c = (BtlvEffvmCircleWork *)QJL_HeapAlloc(Tail(w), sizeof(BtlvEffvmCircleWork), TRUE);
  AddWork(w, c);
  c->centreCode = centreCode;
  c->radiusX = radiusX;
  c->radiusZ = radiusZ;
  c->stepsPerLap = c->stepsLeft = steps;
  c->framesPerStep = framesPerStep;
  c->pause = pause;
  c->step = Div(0x10000, steps);
  c->flat = flat;
  const u32 slot = LoadedSlot(w, number);
  if (slot == BTLV_EFFVM_NO_PARTICLE) return;  // the work goes with the list at the end
  if (flat) SetFlatCamera(w, w->particles[slot]);
  u32 pos = BTLV_EFFVM_NO_POS;
  if (centreCode == 0 || centreCode == 1) pos = BtlvEffvm_GetTargetPosition(vm, 14);
  else if (centreCode == 2 || centreCode == 3) pos = BtlvEffvm_GetTargetPosition(vm, 16);
  if (pos != BTLV_EFFVM_NO_POS) {
    BtlvMcss_GetDefaultPos(Mcss(), &c->centre, pos);
    if (pos & 1) c->angle = 0x8000;
  }
  c->centre.y += yOffset;
  if ((u32)emitter >= (u32)w->emitterCounts[slot]) return;
  Particle_CreateEmitterWithCallback(w->particles[slot], (u32)emitter, BtlvEffvm_InitCircleEmitter, c);
}

void BtlvEffvm_InitCircleEmitter(SPLEmitter *e) {
  BtlvEffvmCircleWork *c = (BtlvEffvmCircleWork *)Particle_GetCallbackParam();
  if (!c) return;
  // Behind the stage origin a flat orbit is drawn at half size.
  if (c->flat && c->centre.z < 0) ParticleEmitter_SetBaseScale(e, HALF_SCALE);
  ParticleEmitter_SetUserData(e, c);
  ParticleEmitter_SetUpdateCallback(e, BtlvEffvm_MoveCircleEmitter);
}

void BtlvEffvm_MoveCircleEmitter(SPLEmitter *e, u32 flag) {
  BtlvEffvmCircleWork *c = (BtlvEffvmCircleWork *)ParticleEmitter_GetUserData(e);
  if (!c || flag == 0) return;
  if (c->pauseLeft != 0) {
    c->pauseLeft--;
    return;
  }
  if (c->frameWait != 0) {
    c->frameWait--;
    return;
  }
  c->frameWait = c->framesPerStep;
  c->angle = (c->angle + ((c->centreCode & 1) ? -c->step : c->step)) & 0xFFFF;
  VEC_Vec p = {c->centre.x + FX_Mul(FX_SinIdx(c->angle), c->radiusX), c->centre.y,
               c->centre.z + FX_Mul(FX_CosIdx(c->angle), c->radiusZ)};
  if (c->flat) BtlvEffvm_ProjectToScreen(&p, nullptr);
  ParticleEmitter_SetPosition(e, &p);
  if (c->stepsLeft == 0) {
    c->stepsLeft = c->stepsPerLap;
    c->pauseLeft = c->pause;
  } else {
    c->stepsLeft--;
  }
}

// ---------------------------------------------------------------- commands

u32 BtlvEffvm_CmdEmitterAdd(VM *vm, void *work) {
  BtlvEffvmWork *w = W(work);
  BtlvEffvmEmitterParam r = {};
  r.vm = vm;
  const s32 number = Op(vm), emitter = Op(vm);
  r.originCode = Op(vm);
  r.targetCode = Op(vm);
  r.offset.y = Op(vm);
  Op(vm);  // spare
  Op(vm);  // skipped
  ReadFactors(vm, &r);
  const u32 slot = LoadedSlot(w, number);
  if (vm->overrun || slot == BTLV_EFFVM_NO_PARTICLE) return (u32)w->yield;
  if (r.targetCode == EFFVM_EMIT_POINT) r.targetCode = r.originCode;
  BtlvEffvm_AddEmitters(w, &r, slot, (u32)emitter);
  return (u32)w->yield;
}

u32 BtlvEffvm_CmdEmitterAddAt(VM *vm, void *work) {
  BtlvEffvmWork *w = W(work);
  const s32 number = Op(vm), emitter = Op(vm);
  BtlvEffvmEmitterParam r = {};
  r.vm = vm;
  r.originCode = r.targetCode = EFFVM_EMIT_POINT;
  r.originPoint = {Op(vm), Op(vm), Op(vm)};
  r.targetPoint = {Op(vm), Op(vm), Op(vm)};
  r.offset.y = Op(vm);
  Op(vm);  // spare
  Op(vm);  // skipped
  ReadFactors(vm, &r);
  const u32 slot = LoadedSlot(w, number);
  if (vm->overrun || slot == BTLV_EFFVM_NO_PARTICLE) return (u32)w->yield;
  BtlvEffvmEmitterParam *request = NewRequest(w);
  *request = r;
  CreateEmitter(w, slot, (u32)emitter, request);
  return (u32)w->yield;
}

u32 BtlvEffvm_CmdEmitterAddOrtho(VM *vm, void *work) {
  BtlvEffvmWork *w = W(work);
  BtlvEffvmEmitterParam r = {};
  r.vm = vm;
  const s32 number = Op(vm), emitter = Op(vm);
  r.originCode = Op(vm);
  r.targetCode = Op(vm);
  r.offset = {Op(vm), Op(vm), Op(vm)};
  ReadFactors(vm, &r);
  const u32 slot = LoadedSlot(w, number);
  if (vm->overrun || slot == BTLV_EFFVM_NO_PARTICLE) return (u32)w->yield;
  r.mode = EFFVM_EMIT_FLAT;
  if (r.originCode == EFFVM_EMIT_FLAT_ATTACKER) {
    r.originCode = EFFVM_EMIT_ATTACKER;
    r.mode = EFFVM_EMIT_FLAT_ALL;
  }
  if (r.targetCode == EFFVM_EMIT_POINT) r.targetCode = r.originCode;
  SetFlatCamera(w, w->particles[slot]);
  BtlvEffvm_AddEmitters(w, &r, slot, (u32)emitter);
  return (u32)w->yield;
}

u32 BtlvEffvm_CmdEmitterAddAll(VM *vm, void *work) {
  BtlvEffvmWork *w = W(work);
  BtlvEffvmEmitterParam r = {};
  r.vm = vm;
  const s32 number = Op(vm);
  r.originCode = Op(vm);
  r.targetCode = Op(vm);
  r.offset.y = Op(vm);
  Op(vm);  // spare
  const s32 flat = Op(vm);
  ReadFactors(vm, &r);
  const u32 slot = LoadedSlot(w, number);
  if (vm->overrun || slot == BTLV_EFFVM_NO_PARTICLE) return (u32)w->yield;
  if (flat) {
    SetFlatCamera(w, w->particles[slot]);
    r.mode = EFFVM_EMIT_FLAT_ALL;
  }
  if (r.targetCode == EFFVM_EMIT_POINT) r.targetCode = r.originCode;
  for (u32 i = 0; i < (u32)w->emitterCounts[slot]; i++) BtlvEffvm_AddEmitters(w, &r, slot, i);
  return (u32)w->yield;
}

namespace {

// Commands 12-15: an emitter travelling from its origin to its target.
u32 EmitterMove(VM *vm, BtlvEffvmWork *w, bool fromPoint, bool flat, bool scaleOperand) {
  BtlvEffvmEmitterParam r = {};
  r.vm = vm;
  const s32 number = Op(vm), emitter = Op(vm);
  r.arcKind = Op(vm);
  if (fromPoint) {
    r.originCode = EFFVM_EMIT_POINT;
    r.originPoint = {Op(vm), Op(vm), Op(vm)};
  } else {
    r.originCode = Op(vm);
  }
  r.targetCode = Op(vm);
  r.offset.y = Op(vm);
  r.arcFrames = Op(vm);
  r.arcHeight = Op(vm);
  r.lifeFactor = Op(vm);
  r.velocityFactor = Op(vm);
  const s32 last = Op(vm);
  const u32 slot = LoadedSlot(w, number);
  if (vm->overrun || slot == BTLV_EFFVM_NO_PARTICLE) return (u32)w->yield;
  r.radiusFactor = FX_ONE;
  if (scaleOperand) {
    r.scaleFactor = last;
  } else {
    r.turns = last != 0 ? last : FX_ONE;
    r.scaleFactor = r.radiusFactor = flat ? FLAT_SCALE : FX_ONE;
  }
  r.mode = flat ? EFFVM_EMIT_FLAT_MOTION : EFFVM_EMIT_PERSPECTIVE;
  if (flat) SetFlatCamera(w, w->particles[slot]);
  BtlvEffvmEmitterParam *request = NewRequest(w);
  *request = r;
  CreateEmitter(w, slot, (u32)emitter, request);
  return (u32)w->yield;
}

} // namespace

u32 BtlvEffvm_CmdEmitterMove(VM *vm, void *work) { return EmitterMove(vm, W(work), false, false, false); }
u32 BtlvEffvm_CmdEmitterMoveFrom(VM *vm, void *work) { return EmitterMove(vm, W(work), true, false, false); }
u32 BtlvEffvm_CmdEmitterMoveOrtho(VM *vm, void *work) { return EmitterMove(vm, W(work), false, true, false); }
u32 BtlvEffvm_CmdEmitterMoveFromOrtho(VM *vm, void *work) { return EmitterMove(vm, W(work), true, true, true); }

u32 BtlvEffvm_CmdOrbitEmitters(VM *vm, void *work) {
  BtlvEffvm_AddCircleEmitter(vm, W(work), 0);
  return (u32)W(work)->yield;
}

u32 BtlvEffvm_CmdOrbitEmittersAlt(VM *vm, void *work) {
  BtlvEffvm_AddCircleEmitter(vm, W(work), 1);
  return (u32)W(work)->yield;
}

} // namespace QZ_NS
