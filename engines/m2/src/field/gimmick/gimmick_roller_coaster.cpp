// The roller coaster's machinery that runs all the time: four cars looping
// on their path animations, stopping at their stations, switching paths
// when a script throws their switch, and the ambient noise of the nearest
// car.
#include "m2/gimmick_roller_coaster.h"

#include <cstdio>
#include <initializer_list>

#include "host/asset.h"
#include "base/machine_mem.h"
#include "g3d/g3d_member.h"

#include "m2/field_player.h"
#include "m2/field_snd.h"
#include "m2/fieldmap.h"
#include "m2/g3d_mgr.h"
#include "m2/g3d_object.h"
#include "m2/game_data.h"
#include "m2/gimmick_state.h"
#include "m2/services.h"
#include "m2/snd.h"

namespace QZ_NS {

// Actor numbers run cars 0-3, levers 4-7, track pieces 8-11, so switch 2 owns actors 6 and 10.
// STATION_WAIT counts runs of the task.
enum : u32 {
  RESOURCES = 4,
  ACTORS = 12,
  CAR_ANIMATIONS = 9,
  SWITCH_ANIMATIONS = 2,
  LEVER_FIRST = 4,
  TRACK_FIRST = 8,
  STATION_WAIT = 90,
  SE_SWITCH = 1673,
  VOLUME_FULL = 127,
  JOINT_HEADER = 20,
};

// One whole animation frame in 20.12 fixed point. Frame numbers kept as plain integers must be
// multiplied by it before they are compared with an animation frame.
constexpr FX_fx32 ONE = 1 << 12;
// 96 units in 20.12, which is six cells of 0x10000. From this distance on, the cars' noise is
// silent at any speed.
constexpr FX_fx32 NEAR_DISTANCE = 0x60000;

// The scene of slot 0: cars 0-3, their switch levers and track pieces.
QZ_MACHDATA static QJL_G3DSceneRes sResources[RESOURCES];
QZ_ASSET(QZ_GAME_CODE, "gimmick_roller_coaster_sResources", sResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sCarAnimations[CAR_ANIMATIONS];
QZ_ASSET(QZ_GAME_CODE, "gimmick_roller_coaster_sCarAnimations", sCarAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sSwitch0Animations[SWITCH_ANIMATIONS];
QZ_ASSET(QZ_GAME_CODE, "gimmick_roller_coaster_sSwitch0Animations", sSwitch0Animations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sSwitch1Animations[SWITCH_ANIMATIONS];
QZ_ASSET(QZ_GAME_CODE, "gimmick_roller_coaster_sSwitch1Animations", sSwitch1Animations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sSwitch2Animations[SWITCH_ANIMATIONS];
QZ_ASSET(QZ_GAME_CODE, "gimmick_roller_coaster_sSwitch2Animations", sSwitch2Animations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sSwitch3Animations[SWITCH_ANIMATIONS];
QZ_ASSET(QZ_GAME_CODE, "gimmick_roller_coaster_sSwitch3Animations", sSwitch3Animations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sTrack0Animations[SWITCH_ANIMATIONS];
QZ_ASSET(QZ_GAME_CODE, "gimmick_roller_coaster_sTrack0Animations", sTrack0Animations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sTrack1Animations[SWITCH_ANIMATIONS];
QZ_ASSET(QZ_GAME_CODE, "gimmick_roller_coaster_sTrack1Animations", sTrack1Animations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sTrack2Animations[SWITCH_ANIMATIONS];
QZ_ASSET(QZ_GAME_CODE, "gimmick_roller_coaster_sTrack2Animations", sTrack2Animations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sTrack3Animations[SWITCH_ANIMATIONS];
QZ_ASSET(QZ_GAME_CODE, "gimmick_roller_coaster_sTrack3Animations", sTrack3Animations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sActors[ACTORS] = {
    {0, 0, 0, sCarAnimations, 0},     {0, 0, 0, sCarAnimations, 0},     {0, 0, 0, sCarAnimations, 0},
    {0, 0, 0, sCarAnimations, 0},     {0, 0, 0, sSwitch0Animations, 0}, {0, 0, 0, sSwitch1Animations, 0},
    {0, 0, 0, sSwitch2Animations, 0}, {0, 0, 0, sSwitch3Animations, 0}, {0, 0, 0, sTrack0Animations, 0},
    {0, 0, 0, sTrack1Animations, 0},  {0, 0, 0, sTrack2Animations, 0},  {0, 0, 0, sTrack3Animations, 0}};
// The actor order is what ties the numbers together: the code reaches a car's lever at 4 + car and
// its track piece at 8 + car, so a row can't move alone. The four cars share one animation table,
// in which path p is animation p + 1.
QZ_ASSET(QZ_GAME_CODE, "gimmick_roller_coaster_sActors", sActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sSceneSetup = {sResources, 0, sActors, 0};
QZ_ASSET(QZ_GAME_CODE, "gimmick_roller_coaster_sSceneSetup", sSceneSetup, "ptr,u16*4,ptr,u16*4")

QZ_MACHDATA static u32 sRideCurves[ROLLER_COASTER_PATHS];
// Indexed by path; the value is the data number handed to the curve loader.
QZ_ASSET(QZ_GAME_CODE, "gimmick_roller_coaster_sRideCurves", sRideCurves, "u32")
QZ_MACHDATA static VEC_Vec sCarOrigins[ROLLER_COASTER_CARS];
// Joint tracks and ride curves are both relative to their car's origin. A world position needs
// this vector added, for the noise as for the rider.
QZ_ASSET(QZ_GAME_CODE, "gimmick_roller_coaster_sCarOrigins", sCarOrigins, "fx32*3")
QZ_MACHDATA static s32 sStationFrames[2 * ROLLER_COASTER_PATHS];
// Two stations for each path, at 2 * path and 2 * path + 1. The values are compared directly with
// animation frames, so they are in 20.12, unlike sSwitchFrames.
QZ_ASSET(QZ_GAME_CODE, "gimmick_roller_coaster_sStationFrames", sStationFrames, "s32")
QZ_MACHDATA static u8 sStationSpots[2 * ROLLER_COASTER_PATHS];
// Runs parallel to sStationFrames: the same index gives the spot where a car stopped at that frame
// can be boarded.
QZ_ASSET(QZ_GAME_CODE, "gimmick_roller_coaster_sStationSpots", sStationSpots, "u8")
QZ_MACHDATA static u16 sSwitchFrames[ROLLER_COASTER_CARS];
// The last whole frame at which a car can still change path at once; indexed by car and scaled by
// ONE where it is used.
QZ_ASSET(QZ_GAME_CODE, "gimmick_roller_coaster_sSwitchFrames", sSwitchFrames, "u16")
QZ_MACHDATA static u8 sSpotCars[ROLLER_COASTER_SPOTS];
QZ_ASSET(QZ_GAME_CODE, "gimmick_roller_coaster_sSpotCars", sSpotCars, "u8")
QZ_MACHDATA static RollerCoasterSpot sSpots[ROLLER_COASTER_SPOTS];
QZ_ASSET(QZ_GAME_CODE, "gimmick_roller_coaster_sSpots", sSpots, "u16*2")

// ---------------------------------------------------------------- shared with the ride

RollerCoasterWork *RollerCoaster_GetWork(Field *field) {
  // Null outside the roller coaster's field. The event and task code relies on this to end quietly
  // once the work is gone.
  if (!field || !Field_CheckGimmickID(field, ROLLER_COASTER_GIMMICK)) return nullptr;
  return (RollerCoasterWork *)Field_GetGimmickWorkBlock(field, ROLLER_COASTER_WORK_TAG);
}

// Lives in the game data's gimmick state rather than in the field's work block, so switches and
// car frames outlast RollerCoaster_End.
RollerCoasterSave *RollerCoaster_GetSave(GameSystem *gameSystem) {
  GameData *gd = gameSystem ? GSYS_GetGameData(gameSystem) : nullptr;
  if (!gd) return nullptr;
  return (RollerCoasterSave *)GimmickState_GetUserData(GameData_GetGimmickState(gd), ROLLER_COASTER_GIMMICK);
}

// This and the next three wrappers fix the scene slot. For a car's path the animation number is
// path + 1, not the path itself.
FX_fx32 RollerCoaster_GetAnmFrame(FieldExpObj *set, u32 actor, u32 anm) {
  return FieldExpObj_GetAnmFrame(set, ROLLER_COASTER_SLOT, actor, anm);
}
void RollerCoaster_SetAnmFrame(FieldExpObj *set, u32 actor, u32 anm, FX_fx32 frame) {
  FieldExpObj_SetAnmFrame(set, ROLLER_COASTER_SLOT, actor, anm, frame);
}
FieldExpObjAnm *RollerCoaster_GetAnm(FieldExpObj *set, u32 actor, u32 anm) {
  return FieldExpObj_GetAnmInfo(set, ROLLER_COASTER_SLOT, actor, anm);
}
void RollerCoaster_SetAnmPaused(FieldExpObj *set, u32 actor, u32 anm, BOOL paused) {
  // An animation that isn't there is skipped, so callers can pause and resume without checking.
  if (FieldExpObjAnm *a = RollerCoaster_GetAnm(set, actor, anm)) FieldExpObjAnm_SetPaused(a, paused);
}
// Car c runs on path 2 * c or 2 * c + 1. While a switch change is pending this is still the old
// path, which may differ from the saved switch.
u32 RollerCoaster_GetCarPath(const RollerCoasterWork *work, u32 car) { return work->path[car]; }

const RollerCoasterSpot *RollerCoaster_GetSpotCell(u32 spot) {
  return spot < ROLLER_COASTER_SPOTS ? &sSpots[spot] : nullptr;
}
u32 RollerCoaster_GetSpotCarEntry(u32 spot) {
  return spot < ROLLER_COASTER_SPOTS ? (u32)sSpotCars[spot] : (u32)ROLLER_COASTER_NONE;
}
// The station is 0 or 1 within the path. Both indices are checked, since a station of 2 would read
// the next path's entry.
u32 RollerCoaster_GetStationSpot(u32 path, u32 station) {
  return path < ROLLER_COASTER_PATHS && station < 2 ? (u32)sStationSpots[2 * path + station]
                                                   : (u32)ROLLER_COASTER_NONE;
}

// ---------------------------------------------------------------- joint translations

namespace {

// One value of an axis's track: i whole frames in, values of 32 or 16
// bits thinned by 1, 2 or 4 with the frames past L taken as they are.
FX_fx32 RollerCoaster_GetTransData(u32 frame, u32 info, u32 dataOffset, const g3dm::Member &res) {
  // The fraction is dropped, so a joint moves in whole-frame steps here: frames 7.0 and 7.9 give
  // the same value.
  const u32 i = frame >> 12;
  const bool small = info & (1u << 29);
  // With both top bits clear each frame is stored; bit 30 means every second frame, and bit 31
  // alone every fourth.
  const u32 step = !(info & (3u << 30)) ? 1 : (info & (1u << 30)) ? 2 : 4;
  // The last frame of the thinned part. Frames after it are stored one by one behind the thinned
  // values.
  const u32 last = (info >> 16) & 0x1FFF;
  auto value = [&](u32 k) -> s32 {
    return small ? (s32)res.RdS16((u64)dataOffset + 2 * (u64)k) : (s32)res.Rd32((u64)dataOffset + 4 * (u64)k);
  };
  // The 32-bit form halves before adding so the sum can't overflow, at the price of the low bits:
  // 3 and 5 give 1 + 2 = 3. The 16-bit form has room to add first.
  auto mean = [&](s32 a, s32 b) -> s32 { return small ? (a + b) >> 1 : (a >> 1) + (b >> 1); };
  // Three parts a to one part b, widened to 64 bits because 3 * a may not fit in 32. With a = 0
  // and b = 16 it gives 4.
  auto quarter = [&](s32 a, s32 b) -> s32 { return (s32)((3 * (s64)a + b) >> 2); };
  if (step == 1) return value(i);
  if (step == 2) {
    if (!(i & 1)) return value(i / 2);
    // Odd frames lie between two stored values: frame 7 is the mean of values 3 and 4. Past the
    // end there is nothing to average: with last = 10, values 0-5 hold frames 0-10 and frame 11 is
    // value 6.
    return i <= last ? mean(value(i / 2), value(i / 2 + 1)) : value(last / 2 + 1);
  }
  if (!(i & 3)) return value(i / 4);
  // With last = 8, values 0-2 hold frames 0, 4 and 8, so frame 9 is value 2 + 1 = 3 and frame 10
  // is value 4.
  if (i > last) return value(last / 4 + i % 4);
  const s32 a = value(i / 4), b = value(i / 4 + 1);
  // Frame 5 is a quarter of the way from value 1 to value 2 and weighs the first three to one;
  // frame 7 swaps the two for the opposite weights; frame 6 is the plain mean.
  switch (i % 4) {
  case 2: return mean(a, b);
  case 1: return quarter(a, b);
  default: return quarter(b, a);
  }
}

}  // namespace

namespace {

// Leaves the output untouched when the joint is out of range or its tag rules it out, so the
// caller must set a default first. It returns early in several places and is kept apart from
// RollerCoaster_GetJointTrans, which still has to reset the length afterwards.
void ReadJointTrans(const void *resource, u32 joint, FX_fx32 frame, VEC_Vec *out) {
  const g3dm::Member res(resource, "joint animation");
  // The joint count is the u16 at offset 6, and a table of u16 offsets, one for each joint, starts
  // at byte 20. The entry itself is checked to lie inside the resource before it is read.
  if (joint >= res.Rd16(6) || !res.Has(JOINT_HEADER + 2 * (u64)joint, 2)) return;
  const u64 tagAt = res.Rd16(JOINT_HEADER + 2 * (u64)joint);
  const u32 tag = res.Rd32(tagAt);
  // Either of bits 1 and 2 means there is no translation track to read here.
  if (tag & (3u << 1)) return;
  u64 at = tagAt + 4;
  FX_fx32 *axes[3] = {&out->x, &out->y, &out->z};
  for (u32 axis = 0; axis < 3; axis++) {
    // A constant axis takes one word, an animated one two: its info and the offset of its data.
    // The cursor must advance by the right amount or the next axis is misread: with only y
    // constant, z starts 8 + 4 = 12 bytes after x.
    if (tag & (1u << (3 + axis))) {
      *axes[axis] = (FX_fx32)res.Rd32(at);
      at += 4;
    } else {
      *axes[axis] = RollerCoaster_GetTransData((u32)frame, res.Rd32(at), res.Rd32(at + 4), res);
      at += 8;
    }
  }
}

}  // namespace

void RollerCoaster_GetJointTrans(const void *resource, u32 length, u32 joint, FX_fx32 frame, VEC_Vec *out) {
  // A negative frame would turn into a huge index once cast to u32 for the track lookup.
  if (!resource || frame < 0) return;
  // A length given for this read is forgotten on every way out.
  if (length) QVS_G3dAnmSetMemberLength(resource, length);
  ReadJointTrans(resource, joint, frame, out);
  if (length) QVS_G3dAnmSetMemberLength(resource, 0);
}

namespace {

// The joint animation resource of an animation, or null.
const void *AnmResource(FieldExpObjAnm *anm) {
  // Each link may be missing: the animation, its inner object, or the render object behind it.
  const QVS_G3dAnmObj *o = anm && anm->anm ? QJL_G3DAnmGetRenderObj(anm->anm) : nullptr;
  return o ? o->resAnm : nullptr;
}

// The car's position relative to its origin, read from joint 0. It stays zero if the resource is
// missing or has no such track.
VEC_Vec JointAt(FieldExpObjAnm *anm, FX_fx32 frame) {
  VEC_Vec v = {0, 0, 0};
  RollerCoaster_GetJointTrans(AnmResource(anm), 0, 0, frame, &v);
  return v;
}

}  // namespace

FX_fx32 RollerCoaster_GetCarSpeed(FieldExpObj *set, u32 car, u32 path) {
  FieldExpObjAnm *anm = RollerCoaster_GetAnm(set, car, path + 1);
  if (!anm) return 0;
  const FX_fx32 f = RollerCoaster_GetAnmFrame(set, car, path + 1);
  // The path loops, so the step that reaches the last frame is measured against frame 0: with a
  // last frame of 100, frame 99 compares with 0 and not with 100.
  const FX_fx32 next = f + ONE >= FieldExpObjAnm_GetLastFrame(anm) ? 0 : f + ONE;
  const VEC_Vec a = JointAt(anm, f), b = JointAt(anm, next);
  VEC_Vec d;
  VEC_Subtract(&a, &b, &d);
  return VEC_Mag(&d);
}

// ---------------------------------------------------------------- ride curves

void RollerCoaster_FreeRideCurve(RollerCoasterWork *work) {
  // Clearing the pointer makes a second call harmless; both the loader and RollerCoaster_End call
  // this without checking.
  if (work->curve) QJL_G3DCurveFree(work->curve);
  work->curve = nullptr;
}

void RollerCoaster_LoadRideCurve(Field *field, RollerCoasterWork *work, u32 path) {
  // The old curve has to go first, because the new one is loaded into the same curveBuffer.
  RollerCoaster_FreeRideCurve(work);
  if (path >= ROLLER_COASTER_PATHS) return;
  const HeapID heap = (HeapID)(Field_GetHeapID(field) | HEAPID_TAIL);
  work->curve = QJL_G3DCurveCreateToLoadBufferEntire(heap, ROLLER_COASTER_RIDE_CURVE_ARC, sRideCurves[path],
                                                     work->curveBuffer, sizeof work->curveBuffer);
  // A curve without frames is dropped. The task then finds no curve and leaves the player where
  // they are, while the rest of the ride goes on.
  if (work->curve && QJL_G3DCurveGetFrameCount(work->curve) == 0) {
    std::fprintf(stderr, "qzport: roller coaster: ride curve %u has no frames; not loaded\n", sRideCurves[path]);
    RollerCoaster_FreeRideCurve(work);
  }
}

// ---------------------------------------------------------------- cars and switches

namespace {

FieldSnd *Sound(Field *field) { return GameData_GetFieldSoundSystem(GSYS_GetGameData(Field_GetGameSystem(field))); }

// The animation of a car's path for a switch state: car 2 with switch 1 gives 6, which is path 5
// plus one.
u32 PathAnm(u32 car, u32 sw) { return 2 * car + 1 + sw; }

// Puts lever and track piece straight into their resting pose by jumping to the last frame of the
// state's animation. Looping is turned off so they stay there instead of starting over.
void RollerCoaster_ShowSwitchState(FieldExpObj *set, u32 sw, u32 state) {
  for (u32 actor : {LEVER_FIRST + sw, TRACK_FIRST + sw}) {
    FieldExpObjAnm *a = FieldExpObj_SetAnm(set, ROLLER_COASTER_SLOT, actor, state, TRUE);
    if (!a) continue;
    FieldExpObjAnm_SetLooped(a, FALSE);
    FieldExpObj_SetAnmFrame(set, ROLLER_COASTER_SLOT, actor, state, FieldExpObjAnm_GetLastFrame(a));
  }
}

// Changes a car from one of its two path animations to the other: car 1 goes from 3 to 4 when old
// is 0 and from 4 to 3 when it is 1. The frame is carried over, so this is for places where both
// paths run together, before the switch point or at frame 0; elsewhere the car would jump.
void RollerCoaster_SwitchPath(FieldExpObj *set, u32 old, u32 car) {
  const u32 from = 2 * car + 1 + old, to = 2 * car + 2 - old;
  const FX_fx32 frame = RollerCoaster_GetAnmFrame(set, car, from);
  FieldExpObjAnm *a = FieldExpObj_SetAnm(set, ROLLER_COASTER_SLOT, car, from, FALSE);
  FieldExpObjAnm *b = FieldExpObj_SetAnm(set, ROLLER_COASTER_SLOT, car, to, TRUE);
  RollerCoaster_SetAnmFrame(set, car, to, frame);
  // A car waiting at a station must stay stopped on the new path too.
  if (a && b) FieldExpObjAnm_SetPaused(b, FieldExpObjAnm_IsPaused(a));
}

BOOL RollerCoaster_IsBeforeSwitch(FieldExpObj *set, const RollerCoasterWork *w, u32 car) {
  // The switch frame itself still counts as before the switch.
  return RollerCoaster_GetAnmFrame(set, car, w->path[car] + 1) <= (FX_fx32)sSwitchFrames[car] * ONE;
}

// Flips the saved switch at once, but moves the car only if it hasn't passed the switch point.
// Otherwise the change is left to PendingSwitches. Without a pending change, path[c] equals 2 * c
// + sw[c].
void RollerCoaster_ToggleSwitch(Field *field, RollerCoasterWork *w, RollerCoasterSave *save) {
  const u32 s = w->thrownSwitch;
  if (s >= ROLLER_COASTER_CARS) return;
  FieldExpObj *set = Field_GetExpObjSystem(field);
  const u32 old = save->sw[s];
  save->sw[s] = (u8)(1 - old);
  if (RollerCoaster_IsBeforeSwitch(set, w, s)) {
    RollerCoaster_SwitchPath(set, old, s);
    w->path[s] = (u8)(2 * s + save->sw[s]);
  } else {
    // Toggled rather than set, so a second throw before the car comes round cancels the first.
    // From switch 0, two throws bring the saved state back to 0 with nothing pending, and the car
    // is still on the matching path.
    w->pending[s] ^= 1;
  }
}

// The speed's volume steps of the cars' noise.
s32 AmbienceVolume(FX_fx32 speed) {
  // The steps are 32, 24, 16 and 8 units per frame: a speed of 0x14000, or 20 units, gives 90.
  if (speed >= 0x20000) return 127;
  if (speed >= 0x18000) return 120;
  if (speed >= 0x10000) return 90;
  if (speed >= 0x8000) return 60;
  return 0;
}

// Looks for the car closest to the player, height included, and sets the noise by that car's
// speed. Runs while nobody is riding, since a ride sets this volume itself.
void RollerCoaster_UpdateAmbience(Field *field, RollerCoasterWork *w) {
  FieldExpObj *set = Field_GetExpObjSystem(field);
  VEC_Vec player;
  FieldPlayer_GetWPos(Field_GetPlayer(field), &player);
  u32 nearest = 0;
  FX_fx32 best = 0;
  for (u32 c = 0; c < ROLLER_COASTER_CARS; c++) {
    const u32 anm = w->path[c] + 1;
    VEC_Vec pos = JointAt(RollerCoaster_GetAnm(set, c, anm), RollerCoaster_GetAnmFrame(set, c, anm));
    VEC_Add(&pos, &sCarOrigins[c], &pos);
    VEC_Vec d;
    VEC_Subtract(&pos, &player, &d);
    const FX_fx32 distance = VEC_Mag(&d);
    // Car 0 seeds the minimum, so the initial 0 in best is not compared. On a tie the lower car is
    // kept.
    if (c == 0 || distance < best) {
      best = distance;
      nearest = c;
    }
  }
  const s32 volume = best >= NEAR_DISTANCE ? 0 : AmbienceVolume(RollerCoaster_GetCarSpeed(set, nearest, w->path[nearest]));
  FieldSnd_SetAmbienceVolume(Sound(field), ROLLER_COASTER_AMBIENCE, volume);
}

// The car leaves the pending switch's old path when its animation is back
// at frame 0; a ride on it follows onto the new path's curve.
void PendingSwitches(Field *field, RollerCoasterWork *w, const RollerCoasterSave *save) {
  FieldExpObj *set = Field_GetExpObjSystem(field);
  for (u32 c = 0; c < ROLLER_COASTER_CARS; c++) {
    if (!w->pending[c]) continue;
    // The saved switch already holds the new state, so the path the car is still on is the
    // opposite one.
    const u32 old = 1 - save->sw[c];
    // The frame has to be exactly 0; at any other value the change waits for another run.
    if (RollerCoaster_GetAnmFrame(set, c, PathAnm(c, old)) != 0) continue;
    RollerCoaster_SwitchPath(set, old, c);
    w->path[c] = (u8)(2 * c + save->sw[c]);
    // The rider is placed from the curve and not from the car, so a changed path needs its own
    // curve, or car and player would part.
    if (w->riddenPath != ROLLER_COASTER_NONE && w->riddenPath / 2 == c && w->riddenPath != w->path[c]) {
      w->riddenPath = w->path[c];
      RollerCoaster_LoadRideCurve(field, w, w->path[c]);
    }
    w->pending[c] = 0;
  }
}

// A countdown of 0 means the car is moving and is checked against its two stations; anything else
// means it is standing. RollerCoaster_Task runs this after PendingSwitches, so a car that has just
// changed is checked against its new path.
void Stations(Field *field, RollerCoasterWork *w) {
  FieldExpObj *set = Field_GetExpObjSystem(field);
  const u32 riddenCar = w->riddenPath == ROLLER_COASTER_NONE ? ROLLER_COASTER_NONE : w->riddenPath / 2u;
  for (u32 c = 0; c < ROLLER_COASTER_CARS; c++) {
    const u32 p = w->path[c];
    if (w->countdown[c] == 0) {
      const FX_fx32 frame = RollerCoaster_GetAnmFrame(set, c, p + 1);
      for (u32 k = 0; k < 2; k++) {
        // An exact match. A released car must have stepped off the station frame by the next run,
        // or it would stop again for another full wait.
        if (frame != sStationFrames[2 * p + k]) continue;
        RollerCoaster_SetAnmPaused(set, c, p + 1, TRUE);
        // Stopping the car the player rides silences the noise and the ride sound; both are
        // started again on departure.
        if (c == riddenCar) {
          FieldSnd_StopAmbience(Sound(field), ROLLER_COASTER_AMBIENCE);
          QJL_SndStop();
        }
        w->countdown[c] = STATION_WAIT;
        w->spot[c] = sStationSpots[2 * p + k];
        break;
      }
    } else if (c != w->heldCar && --w->countdown[c] == 0) {
      // A held car is left out before its countdown is touched, so it waits as long as an event
      // holds it. Any other car goes on from 90 and leaves 90 runs after it stopped.
      RollerCoaster_SetAnmPaused(set, c, p + 1, FALSE);
      if (c == riddenCar) {
        FieldSnd_PlayAmbience(Sound(field), ROLLER_COASTER_AMBIENCE);
        QJL_SndSEPlay(ROLLER_COASTER_SE_RIDE);
        FieldSnd_SetAmbienceVolume(Sound(field), ROLLER_COASTER_AMBIENCE, VOLUME_FULL);
        // The ride sound starts mute and is brought up by speed in the ride event's RideSounds.
        QJL_SndPlayerSetVolume(QJL_SndSeqGetPlayerIndex(ROLLER_COASTER_SE_RIDE), 0);
      }
      // Once the spot is cleared the car can no longer be boarded or left.
      w->spot[c] = ROLLER_COASTER_NONE;
    }
  }
}

// Runs switches first, then stations, then either the noise or the rider's position. The frames it
// reads are advanced by RollerCoaster_Update.
void RollerCoaster_Task(QJL_TCB *, void *data) {
  Field *field = (Field *)data;
  RollerCoasterWork *w = RollerCoaster_GetWork(field);
  RollerCoasterSave *save = RollerCoaster_GetSave(Field_GetGameSystem(field));
  if (!w || !save) return;
  PendingSwitches(field, w, save);
  Stations(field, w);
  if (!w->riding) {
    RollerCoaster_UpdateAmbience(field, w);
    return;
  }
  // Without a curve the player isn't moved, though the car goes on.
  if (!w->curve || w->riddenPath == ROLLER_COASTER_NONE) return;
  const u32 car = w->riddenPath / 2u;
  const FX_fx32 frame = RollerCoaster_GetAnmFrame(Field_GetExpObjSystem(field), car, w->riddenPath + 1);
  VEC_Vec pos;
  // The curve is looked up by the car animation's whole frame, which keeps the player in step with
  // the car, including while it is paused at a station.
  if (!QJL_G3DCurveGetNowTranslationLoop(w->curve, &pos, (u32)(frame / ONE))) return;
  VEC_Add(&pos, &sCarOrigins[car], &pos);
  FieldPlayer_SetWPos(Field_GetPlayer(field), &pos);
}

// Plays the lever and track piece into the other state, waits for both, then flips the switch
// through RollerCoaster_ToggleSwitch. The saved state is unchanged until the animations are done.
BOOL RollerCoaster_SwitchEvent(GameEvent *event, int *seq, void *) {
  Field *field = GSYS_GetField(event->system);
  RollerCoasterWork *w = RollerCoaster_GetWork(field);
  RollerCoasterSave *save = RollerCoaster_GetSave(event->system);
  if (!w || !save || w->thrownSwitch >= ROLLER_COASTER_CARS) return TRUE;
  FieldExpObj *set = Field_GetExpObjSystem(field);
  const u32 s = w->thrownSwitch;
  switch (*seq) {
  case 0: {
    const u32 t = save->sw[s];
    for (u32 actor : {LEVER_FIRST + s, TRACK_FIRST + s}) {
      // The old state's animation is taken off before the other one is put on and started from
      // frame 0.
      FieldExpObj_SetAnm(set, ROLLER_COASTER_SLOT, actor, t, FALSE);
      if (FieldExpObjAnm *a = FieldExpObj_SetAnm(set, ROLLER_COASTER_SLOT, actor, 1 - t, TRUE))
        FieldExpObjAnm_SetPaused(a, FALSE);
      FieldExpObj_SetAnmFrame(set, ROLLER_COASTER_SLOT, actor, 1 - t, 0);
    }
    // Kept so that the waiting step asks about the same animation that was started here.
    w->switchAnm = (u8)(1 - t);
    QJL_SndSEPlay(SE_SWITCH);
    (*seq)++;
    return FALSE;
  }
  default: {
    FieldExpObjAnm *lever = RollerCoaster_GetAnm(set, LEVER_FIRST + s, w->switchAnm);
    FieldExpObjAnm *track = RollerCoaster_GetAnm(set, TRACK_FIRST + s, w->switchAnm);
    // A missing animation counts as finished; otherwise the event would wait for ever.
    if ((lever && !FieldExpObjAnm_IsPlaybackFinished(lever)) || (track && !FieldExpObjAnm_IsPlaybackFinished(track)))
      return FALSE;
    RollerCoaster_ToggleSwitch(field, w, save);
    // Cleared after the toggle, which reads this field to know which switch to flip.
    w->thrownSwitch = ROLLER_COASTER_NONE;
    return TRUE;
  }
  }
}

// A saved frame past its path, or a switch state past 1, reads as the
// fresh state.
void CheckSave(Field *field, RollerCoasterSave *save) {
  // Needs the scene loaded already, because the upper limit of a saved frame comes from the
  // animation itself.
  FieldExpObj *set = Field_GetExpObjSystem(field);
  for (u32 c = 0; c < ROLLER_COASTER_CARS; c++) {
    // Checked before the frame, since the switch selects the animation to measure: car 0 with
    // switch 3 would give animation 4, which belongs to car 1.
    if (save->sw[c] > 1) {
      std::fprintf(stderr, "qzport: roller coaster: car %u's saved switch %u is not 0 or 1; starts fresh\n", c,
                   save->sw[c]);
      save->sw[c] = 0;
      save->frame[c] = 0;
    }
    FieldExpObjAnm *anm = RollerCoaster_GetAnm(set, c, PathAnm(c, save->sw[c]));
    // With no animation the limit is 0, so frame 0 alone is accepted. With one, the last frame
    // itself is still valid.
    const FX_fx32 last = anm ? FieldExpObjAnm_GetLastFrame(anm) : 0;
    if (save->frame[c] < 0 || save->frame[c] > last) {
      std::fprintf(stderr, "qzport: roller coaster: car %u's saved frame %d lies past its path; starts fresh\n", c,
                   (int)save->frame[c]);
      save->frame[c] = 0;
    }
  }
}

}  // namespace

void RollerCoaster_Init(Field *field) {
  RollerCoasterSave *save = RollerCoaster_GetSave(Field_GetGameSystem(field));
  auto *w = (RollerCoasterWork *)Field_AllocGimmickWorkBlock(field, ROLLER_COASTER_WORK_TAG, Field_GetHeapID(field),
                                                              ROLLER_COASTER_WORK_SIZE);
  if (!w || !save) return;
  FieldExpObj *set = Field_GetExpObjSystem(field);
  // The scene comes before CheckSave and the animation setup, which both work on its actors.
  LoadFieldExpandObjData(set, &sSceneSetup, ROLLER_COASTER_SLOT);
  for (u32 a = 0; a < ACTORS; a++)
    if (QJL_G3DObjStatus *status = FieldExpObj_GetActorMatrixPtr(set, ROLLER_COASTER_SLOT, a))
      status->trans = VEC_Vec{0, 0, 0};
  CheckSave(field, save);
  for (u32 c = 0; c < ROLLER_COASTER_CARS; c++) {
    const u32 path = PathAnm(c, save->sw[c]);
    FieldExpObj_SetAnm(set, ROLLER_COASTER_SLOT, c, path, TRUE);
    // The boarding animation is put on next to the path animation and kept paused until a ride
    // starts it. It must not loop, or waiting for its end would not work.
    if (FieldExpObjAnm *board = FieldExpObj_SetAnm(set, ROLLER_COASTER_SLOT, c, ROLLER_COASTER_BOARDING_ANM, TRUE)) {
      FieldExpObjAnm_SetPaused(board, TRUE);
      FieldExpObjAnm_SetLooped(board, FALSE);
    }
    RollerCoaster_SetAnmFrame(set, c, path, save->frame[c]);
    RollerCoaster_ShowSwitchState(set, c, save->sw[c]);
  }
  w->task = QJL_TCBMgrAddTask(Field_GetTCBMgr(field), RollerCoaster_Task, field, 0);
  for (u32 c = 0; c < ROLLER_COASTER_CARS; c++) {
    w->pending[c] = 0;
    // A pending change isn't carried over: the car starts directly on the path its saved switch
    // names.
    w->path[c] = (u8)(2 * c + save->sw[c]);
    w->spot[c] = ROLLER_COASTER_NONE;
  }
  w->thrownSwitch = ROLLER_COASTER_NONE;
  w->heldCar = ROLLER_COASTER_NONE;
  w->riddenPath = ROLLER_COASTER_NONE;
  FieldSnd_PlayAmbience(Sound(field), ROLLER_COASTER_AMBIENCE);
  // Starts silent; the task raises the volume once it has measured the nearest car.
  FieldSnd_SetAmbienceVolume(Sound(field), ROLLER_COASTER_AMBIENCE, 0);
}

void RollerCoaster_End(Field *field) {
  RollerCoasterWork *w = RollerCoaster_GetWork(field);
  if (!w) return;
  FieldSnd_StopAmbience(Sound(field), ROLLER_COASTER_AMBIENCE);
  // The task and the curve go before the work block, which holds the pointers to both.
  if (w->task) QJL_TCBRemove(w->task);
  RollerCoaster_FreeRideCurve(w);
  Field_DeleteGimmickWorkBlock(field, ROLLER_COASTER_WORK_TAG);
  FieldExpObj_FreeScene(Field_GetExpObjSystem(field), ROLLER_COASTER_SLOT);
}

void RollerCoaster_Update(Field *field) {
  RollerCoasterWork *w = RollerCoaster_GetWork(field);
  RollerCoasterSave *save = RollerCoaster_GetSave(Field_GetGameSystem(field));
  if (!w || !save) return;
  FieldExpObj *set = Field_GetExpObjSystem(field);
  FieldExpObj_StepAllAnimations(set);
  // Taken after the step so the save has the current frame, and from the path the car is really
  // on, which can differ from the saved switch while a change is pending.
  for (u32 c = 0; c < ROLLER_COASTER_CARS; c++) save->frame[c] = RollerCoaster_GetAnmFrame(set, c, w->path[c] + 1);
}

// The event gets no data of its own; it finds its switch in thrownSwitch. There is one such field,
// so one throw has to finish before the next event is made.
GameEvent *RollerCoaster_CreateSwitchEvent(GameSystem *gameSystem, u16 sw) {
  if (sw >= ROLLER_COASTER_CARS) return nullptr;
  RollerCoasterWork *w = RollerCoaster_GetWork(gameSystem ? GSYS_GetField(gameSystem) : nullptr);
  if (!w) return nullptr;
  GameEvent *event = GameEvent_Create(gameSystem, nullptr, RollerCoaster_SwitchEvent, 0);
  w->thrownSwitch = (u8)sw;
  return event;
}

void RollerCoaster_StartAmbience(GameSystem *gameSystem) {
  Field *field = gameSystem ? GSYS_GetField(gameSystem) : nullptr;
  if (!RollerCoaster_GetWork(field)) return;
  FieldSnd_PlayAmbience(Sound(field), ROLLER_COASTER_AMBIENCE);
  // Restarted at volume 0; while nobody rides, the task's next run sets the level by distance and
  // speed.
  FieldSnd_SetAmbienceVolume(Sound(field), ROLLER_COASTER_AMBIENCE, 0);
}

}  // namespace QZ_NS
