// The battle camera: a perspective camera whose position and target walk to
// their goals tick by tick; a shake swings both together.
#include "m2/btlv_camera.h"

#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "host/asset.h"

#include "m2/g3d_camera.h"
#include "m2/heap.h"

namespace QZ_NS {

// Where the library camera is made looking from, at, and its up vector.
QZ_MACHDATA static VEC_Vec CAMERA_DEFAULT_POS = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_camera_CAMERA_DEFAULT_POS", CAMERA_DEFAULT_POS, "s32")
QZ_MACHDATA static VEC_Vec CAMERA_DEFAULT_TARGET = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_camera_CAMERA_DEFAULT_TARGET", CAMERA_DEFAULT_TARGET, "s32")
QZ_MACHDATA static VEC_Vec CAMERA_UP = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_camera_CAMERA_UP", CAMERA_UP, "s32")

namespace {

enum : s32 {
  FOV_SIN = 921,  // a half angle of 13 degrees
  FOV_COS = 3991,
  ASPECT = 5530,
  NEAR_CLIP = 4096,
  FAR_CLIP = 0x200000,
  SCALE_W = 4096,
};
// The place the record starts from and goes back to: (6.7, 6.7, 17.3)
// looking at (0, 2.6, 0).
constexpr VEC_Vec kDefaultPos = {27443, 27443, 70861};
constexpr VEC_Vec kDefaultTarget = {0, 10650, 0};

VEC_Vec Sub(const VEC_Vec &a, const VEC_Vec &b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
VEC_Vec Add(const VEC_Vec &a, const VEC_Vec &b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// Derives angles and distance from what the library camera holds, not from the record, as the
// vector from target to eye. Angles are 16-bit indices with 65536 to a full turn; an eye straight
// along +z has azimuth 0x4000.
void CalcAngles(BtlvCamera *c) {
  VEC_Vec pos, target;
  QJL_G3DCameraGetLookatPos(c->camera, &pos);
  QJL_G3DCameraGetLookatTarget(c->camera, &target);
  const VEC_Vec v = Sub(pos, target);
  c->elevation = FX_Atan2Idx(v.y, v.z);
  c->azimuth = FX_Atan2Idx(v.z, v.x);
  c->distance = VEC_Mag(&v);
}

// Leaves c->pos and c->target alone, so the caller can pass shaken values without disturbing the
// path of the move.
void Apply(BtlvCamera *c, const VEC_Vec &pos, const VEC_Vec &target) {
  QJL_G3DCameraSetLookatPos(c->camera, &pos);
  QJL_G3DCameraSetLookatTarget(c->camera, &target);
  QJL_G3DCameraFlush(c->camera);
  CalcAngles(c);
}

// Orbits the eye around the library camera's target at the stored distance. The u16 sums wrap, so
// a turn backwards is passed as 65536 minus its size. At elevation 0 and azimuth 0x4000 the eye
// ends up straight along +z from the target.
void RotatedPos(BtlvCamera *c, u16 elevation, u16 azimuth, VEC_Vec *pos, VEC_Vec *target) {
  c->elevation = (u16)(c->elevation + elevation);
  c->azimuth = (u16)(c->azimuth + azimuth);
  VEC_Vec t;
  QJL_G3DCameraGetLookatTarget(c->camera, &t);
  const FX_fx32 cosE = FX_CosIdx(c->elevation), sinE = FX_SinIdx(c->elevation);
  const FX_fx32 cosA = FX_CosIdx(c->azimuth), sinA = FX_SinIdx(c->azimuth);
  const VEC_Vec d = {FX_Mul(c->distance, FX_Mul(cosA, cosE)), FX_Mul(c->distance, sinE),
                     FX_Mul(c->distance, FX_Mul(sinA, cosE))};
  *pos = Add(t, d);
  *target = t;
}

// Halves a step once the brake runs out; a half of 0 keeps the step.
void Halve(FX_fx32 *v) {
  // The shift rounds down, so 1 would become 0 and is kept, while -1 stays -1. A step that reached
  // 0 would never arrive at its goal.
  if ((*v >> 1) != 0) *v >>= 1;
}

} // namespace

BtlvCamera *BtlvCamera_Create(QJL_TCBMgr *, HeapID heap) {
  BtlvCamera *c = (BtlvCamera *)QJL_HeapAlloc(heap, sizeof(BtlvCamera), TRUE);
  c->heap = heap;
  c->camera = QJL_G3DCameraCreate(QJL_G3D_PRJ_PERSP, FOV_SIN, FOV_COS, ASPECT, 0, NEAR_CLIP, FAR_CLIP, SCALE_W,
                                  &CAMERA_DEFAULT_POS, &CAMERA_UP, &CAMERA_DEFAULT_TARGET, heap);
  CalcAngles(c);
  QJL_G3DCameraFlush(c->camera);
  // Only the record gets this place; the library camera keeps the one it was created with until a
  // set, a rotation or a tick of a move or shake writes to it.
  c->pos = kDefaultPos;
  c->target = kDefaultTarget;
  return c;
}

void BtlvCamera_Delete(BtlvCamera *c) {
  QJL_G3DCameraFree(c->camera);
  QJL_HeapFree(c);
}

void BtlvCamera_GetDefaultPosTarget(VEC_Vec *pos, VEC_Vec *target) {
  *pos = kDefaultPos;
  *target = kDefaultTarget;
}

// Either pointer may be null to keep that half. A move under way is not cancelled: it goes on from
// the new place with its old step and goal.
void BtlvCamera_SetPosTarget(BtlvCamera *c, const VEC_Vec *pos, const VEC_Vec *target) {
  if (pos) {
    c->pos = *pos;
    QJL_G3DCameraSetLookatPos(c->camera, pos);
  }
  if (target) {
    c->target = *target;
    QJL_G3DCameraSetLookatTarget(c->camera, target);
  }
  QJL_G3DCameraFlush(c->camera);
  CalcAngles(c);
}

// Starts from the record's place, without any shake. The wait comes before the first step as well,
// so a wait of 2 steps on every third tick. The brake counts steps, not ticks: with 3, the third
// step is the first at half size, and 0 means no brake. Both are shared by position and target, so
// the latest call sets them for both.
void BtlvCamera_MoveTo(BtlvCamera *c, const VEC_Vec *pos, const VEC_Vec *target, s32 ticks, s32 wait, s32 brake) {
  c->brake = brake;
  c->wait = c->waitReload = wait;
  if (pos) {
    c->posGoal = *pos;
    BtlvEffTool_CalcStepVec(&c->pos, &c->posGoal, &c->posStep, ticks * 4096);
    c->moveFlags |= BTLV_CAMERA_MOVE_POS;
  }
  if (target) {
    c->targetGoal = *target;
    BtlvEffTool_CalcStepVec(&c->target, &c->targetGoal, &c->targetStep, ticks * 4096);
    c->moveFlags |= BTLV_CAMERA_MOVE_TARGET;
  }
}

// Does not move the camera, but the stored angles do advance, so a second call turns on from the
// first until the angles are next read back from the camera.
void BtlvCamera_CalcRotatedPos(BtlvCamera *c, u16 elevation, u16 azimuth, VEC_Vec *pos, VEC_Vec *target) {
  RotatedPos(c, elevation, azimuth, pos, target);
}

// Jumps at once. The angles need no recalculation, as RotatedPos has already stored the new ones.
void BtlvCamera_Rotate(BtlvCamera *c, u16 elevation, u16 azimuth) {
  RotatedPos(c, elevation, azimuth, &c->pos, &c->target);
  QJL_G3DCameraSetLookatPos(c->camera, &c->pos);
  QJL_G3DCameraFlush(c->camera);
}

// Direction 1 swings along x, any other value along y. The amplitude is spread over the count:
// 4096 over 4 gives a step of 1024. The swing has its own wait, but runs only on ticks that the
// wait in BtlvCamera_Main lets through.
void BtlvCamera_Shake(BtlvCamera *c, s32 direction, FX_fx32 amplitude, s32, s32 count, s32 wait, s32 cycles) {
  BtlvEffToolMove &m = c->shake;
  m.type = EFFTOOL_SWING;
  m.count = m.countReload = count;
  m.wait = 0;
  m.waitReload = wait;
  m.rest = {0, 0, 0};
  m.repetitions = cycles * 4;
  m.step = {0, 0, 0};
  // The count is a script's operand: the divider's rule holds for 0.
  const FX_fx32 step = FX_Div(amplitude, count * 4096);
  if (direction == 1) m.step.x = step;
  else m.step.y = step;
  c->moveFlags |= BTLV_CAMERA_SHAKE;
}

// Reads the library camera, so during a shake the result includes the offset, unlike c->pos and
// c->target.
void BtlvCamera_GetPosTarget(BtlvCamera *c, VEC_Vec *pos, VEC_Vec *target) {
  QJL_G3DCameraGetLookatPos(c->camera, pos);
  QJL_G3DCameraGetLookatTarget(c->camera, target);
}

BOOL BtlvCamera_IsMoving(BtlvCamera *c) { return c->moveFlags != 0; }

void BtlvCamera_Main(BtlvCamera *c) {
  if (!c->moveFlags) return;
  if (c->wait != 0) {
    c->wait--;
    return;
  }
  c->wait = c->waitReload;
  // Counts down once per step taken. The halving happens before this tick's step, and since the
  // brake then rests at 0 it happens only once per move.
  if (c->brake != 0 && --c->brake == 0) {
    for (FX_fx32 *v : {&c->posStep.x, &c->posStep.y, &c->posStep.z, &c->targetStep.x, &c->targetStep.y,
                       &c->targetStep.z})
      Halve(v);
  }
  // Starts TRUE for the steps to clear, and is not set again between the two blocks, so a position
  // still under way also keeps the target's flag up.
  BOOL finished = TRUE;
  if (c->moveFlags & BTLV_CAMERA_MOVE_POS) {
    BtlvEffTool_Step(&c->pos.x, c->posStep.x, c->posGoal.x, &finished);
    BtlvEffTool_Step(&c->pos.y, c->posStep.y, c->posGoal.y, &finished);
    BtlvEffTool_Step(&c->pos.z, c->posStep.z, c->posGoal.z, &finished);
    if (finished) c->moveFlags &= ~BTLV_CAMERA_MOVE_POS;
  }
  if (c->moveFlags & BTLV_CAMERA_MOVE_TARGET) {
    BtlvEffTool_Step(&c->target.x, c->targetStep.x, c->targetGoal.x, &finished);
    BtlvEffTool_Step(&c->target.y, c->targetStep.y, c->targetGoal.y, &finished);
    BtlvEffTool_Step(&c->target.z, c->targetStep.z, c->targetGoal.z, &finished);
    if (finished) c->moveFlags &= ~BTLV_CAMERA_MOVE_TARGET;
  }
  if ((c->moveFlags & BTLV_CAMERA_SHAKE) && BtlvEffTool_Move(&c->shake, &c->shakeOffset))
    c->moveFlags &= ~BTLV_CAMERA_SHAKE;
  // Runs on the last tick too, so the final place reaches the library camera. Adding the same
  // offset to eye and target shifts the picture without turning the view.
  Apply(c, Add(c->pos, c->shakeOffset), Add(c->target, c->shakeOffset));
}

} // namespace QZ_NS
