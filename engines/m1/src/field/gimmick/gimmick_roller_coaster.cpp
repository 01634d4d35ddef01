// The roller-coaster gym. The cars' frames and switch states are the
// gimmick's user words, so a rebuilt field restarts them where they were;
// the rides keep their state in the work block only.
#include "m1/gimmick_roller_coaster.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "g3d/g3d_member.h"
#include "g3d/g3d_obj.h"
#include "host/asset.h"
#include "m1/field_actor.h"
#include "m1/field_event_check.h"
#include "m1/field_exp_obj.h"
#include "m1/field_gimmick.h"
#include "m1/field_player.h"
#include "m1/field_snd.h"
#include "m1/fieldmap.h"
#include "m1/g3d_curve.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/hall_of_fame.h"
#include "m1/key.h"
#include "m1/snd.h"
#include "m1/tcb.h"

namespace QZ_NS {

namespace {

// Runs the cars, their track switches and the player's rides. RollerCoaster_Init builds the scene
// from the saved words and adds a task that applies waiting switches, halts and releases cars at
// stations, and either sets the ambience volume or carries the player along. RollerCoaster_Update
// steps the animations and copies the cars' frames back to the save. RollerCoaster_CheckRide and
// RollerCoaster_CreateSwitchEvent mark a car in the work block and return an event that plays out
// over many frames. Events and task work together through that block: ridePath, heldCar, riding
// and switchCar say who controls what, with COASTER_NONE for nothing.
enum : u32 {
  SLOT = 0,
  RESOURCES = 2,
  OBJECTS = 12,
  CAR_ANIMS = 9,
  SWITCH_ANIMS = 2,
  SWITCH_FIRST = 4,
  SECOND_SWITCH_FIRST = 8,
  JOINT_OFFSETS = 20,
  VOLUME_FULL = 127,
  FACE_UP = 0,
  FACE_DOWN = 1,
  KEY_HELD_DOWN = 0x80,
  SE_BOARDING = 1671,
  SE_SWITCH = 1673,
  SE_DROP = 1675,
  SE_SPLASH = 1676,
  SE_TUNNEL = 1746,
  SCRIPT_INTRO_BOARDED = 7,
  SCRIPT_INTRO_END = 8,
  SCRIPT_RIDE_BOARDED = 13,
  SCRIPT_RIDE_ALIGHTED = 14,
  SCRIPT_INTRO_START = 15,
  SCRIPT_HEAP = 4,
  CUE_STOP = 1,
  CUE_PLAY = 2,
};

// Positions and animation frames are both fixed point with 12 fraction bits, so ONE is one unit or
// one frame.
constexpr FX_fx32 ONE = 4096;
constexpr FX_fx32 TILE = 0x10000;
// Six tiles, the distance within which a car is heard.
constexpr FX_fx32 NEAR = 0x60000;
// Frame 15 (15 * 4096), where the boarding animation is halted for a script.
constexpr FX_fx32 BOARDED_FRAME = 61440;
// One less than BOARDED_FRAME because the intro tests with <=; both events therefore halt at frame
// 15.
constexpr FX_fx32 INTRO_BOARDED_FRAME = 0xEFFF;

}  // namespace

// The scene of slot 0 (cars, then each car's two switch objects) and the
// tables that tie the paths, stations and spots together, from the ROM.
QZ_MACHDATA static QJL_G3DSceneRes gimmick_roller_coaster_sResources[RESOURCES];
QZ_ASSET(QZ_GAME_CODE, "gimmick_roller_coaster_sResources", gimmick_roller_coaster_sResources, "u32*2,u16*2,u32")
// One list the objects share: the cars take all nine, the switches the first two.
QZ_MACHDATA static QJL_G3DSceneAnm gimmick_roller_coaster_sAnims[CAR_ANIMS];
QZ_ASSET(QZ_GAME_CODE, "gimmick_roller_coaster_sAnims", gimmick_roller_coaster_sAnims, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor gimmick_roller_coaster_sActors[OBJECTS];
QZ_ASSET(QZ_GAME_CODE, "gimmick_roller_coaster_sActors", gimmick_roller_coaster_sActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene gimmick_roller_coaster_sSceneSetup;
QZ_ASSET(QZ_GAME_CODE, "gimmick_roller_coaster_sSceneSetup", gimmick_roller_coaster_sSceneSetup, "ptr,u16*4,ptr,u16*4")
QZ_MACHDATA static RollerCoasterSpot gimmick_roller_coaster_sSpots[COASTER_SPOTS];
// Spots are in whole tiles, the form to which RollerCoaster_CheckRide reduces the player's
// position.
QZ_ASSET(QZ_GAME_CODE, "gimmick_roller_coaster_sSpots", gimmick_roller_coaster_sSpots, "u16*2")
QZ_MACHDATA static u8 gimmick_roller_coaster_sSpotCars[COASTER_SPOTS];
QZ_ASSET(QZ_GAME_CODE, "gimmick_roller_coaster_sSpotCars", gimmick_roller_coaster_sSpotCars, "u8")
QZ_MACHDATA static FX_fx32 gimmick_roller_coaster_sStationFrames[COASTER_PATHS][2];
// Two stops for each path, as fixed-point frames; the entry at the same place in sStationSpots
// names the spot where the car then stands.
QZ_ASSET(QZ_GAME_CODE, "gimmick_roller_coaster_sStationFrames", gimmick_roller_coaster_sStationFrames, "s32*2")
QZ_MACHDATA static u8 gimmick_roller_coaster_sStationSpots[COASTER_PATHS][2];
QZ_ASSET(QZ_GAME_CODE, "gimmick_roller_coaster_sStationSpots", gimmick_roller_coaster_sStationSpots, "u8*2")
QZ_MACHDATA static VEC_Vec gimmick_roller_coaster_sCarOffsets[COASTER_CARS];
// Added to what the path animation or the ride curve gives, to get a position comparable with the
// player's.
QZ_ASSET(QZ_GAME_CODE, "gimmick_roller_coaster_sCarOffsets", gimmick_roller_coaster_sCarOffsets, "s32*3")
QZ_MACHDATA static u16 gimmick_roller_coaster_sSwitchFrames[COASTER_CARS];
// Whole frames, unlike the station frames, so they are multiplied by ONE before use.
QZ_ASSET(QZ_GAME_CODE, "gimmick_roller_coaster_sSwitchFrames", gimmick_roller_coaster_sSwitchFrames, "u16")
QZ_MACHDATA static u32 gimmick_roller_coaster_sRideCurves[COASTER_PATHS];
QZ_ASSET(QZ_GAME_CODE, "gimmick_roller_coaster_sRideCurves", gimmick_roller_coaster_sRideCurves, "u32")

// ---------------------------------------------------------------- joint translations

FX_fx32 RollerCoaster_GetTransData(const void *data, u32 info, u32 offset, FX_fx32 frame) {
  // Reads one axis of a joint's translation. In info, bits 16 to 28 give the last frame covered by
  // thinned keys, bit 29 says that values are 16 bits wide, bit 30 that every second frame is
  // stored and bit 31 every fourth. With neither of the top two set, each frame has its own value.
  const g3dm::Member res(data, "joint animation");
  // The fraction of the frame is dropped; blending happens only between stored keys.
  const u32 i = (u32)frame / ONE, last = (info >> 16) & 0x1FFF;
  const bool small = info & (1u << 29);
  auto value = [&](u32 k) -> s32 {
    return small ? (s32)res.RdS16(offset + 2 * (u64)k) : (s32)res.Rd32(offset + 4 * (u64)k);
  };
  // Two 16-bit values can be summed first, but 32-bit ones are halved before adding so that the
  // sum cannot overflow. That loses the low bits: 3 and 5 give 4 when small and 3 when large.
  auto mean = [&](s32 a, s32 b) -> s32 { return small ? (a + b) >> 1 : (a >> 1) + (b >> 1); };
  auto quarter = [](s32 near, s32 far) -> s32 { return (s32)((3 * (s64)near + far) >> 2); };
  if (!(info & (3u << 30))) return value(i);
  if (info & (1u << 30)) {
    if (!(i & 1)) return value(i / 2);
    // Odd frames lie midway between two keys, so frame 3 is the mean of values 1 and 2. Past the
    // last thinned frame the value is stored outright: with last 8, values 0 to 4 serve frames 0
    // to 8 and value 5 is frame 9.
    return last >= i ? mean(value(i / 2), value(i / 2 + 1)) : value(last / 2 + 1);
  }
  if (!(i & 3)) return value(i / 4);
  // The frames after the last key are stored one by one. With last 8, values 0 to 2 are frames 0,
  // 4 and 8, and frames 9, 10 and 11 use values 3, 4 and 5.
  if (i > last) return value(last / 4 + i % 4);
  const s32 a = value(i / 4), b = value(i / 4 + 1);
  // Between keys 0 and 100 the three frames come out as 25, 50 and 75; the third swaps the
  // arguments so that the later key weighs more.
  switch (i % 4) {
    case 2: return mean(a, b);
    case 1: return quarter(a, b);
    default: return quarter(b, a);
  }
}

// Writes only the axes it reads and leaves the rest of out alone, also when it returns early, so
// the caller must fill out beforehand.
void RollerCoaster_GetJointTrans(const void *data, u32 joint, FX_fx32 frame, VEC_Vec *out) {
  if (!data || frame < 0) return;
  const g3dm::Member res(data, "joint animation");
  if (!res.Has(JOINT_OFFSETS + 2 * (u64)joint, 2)) return;
  // The table after the header holds one 16-bit offset per joint, counted from the start of the
  // data.
  const u64 entry = res.Rd16(JOINT_OFFSETS + 2 * (u64)joint);
  const u32 flags = res.Rd32(entry);
  if (flags & (2u | 4u)) return;
  u64 at = entry + 4;
  FX_fx32 *axes[3] = {&out->x, &out->y, &out->z};
  for (u32 axis = 0; axis < 3; axis++) {
    if (flags & (8u << axis)) continue;
    *axes[axis] = RollerCoaster_GetTransData(data, res.Rd32(at), res.Rd32(at + 4), frame);
    at += 8;
  }
}

namespace {

// Any missing link gives null, which RollerCoaster_GetJointTrans ignores; JointAt then answers
// with the origin.
const void *AnmData(const FieldExpObjAnm *anm) {
  const QVS_G3dAnmObj *o = anm && anm->anm ? QJL_G3DAnmGetRenderObj(anm->anm) : nullptr;
  return o ? o->resAnm : nullptr;
}

VEC_Vec JointAt(const FieldExpObjAnm *anm, FX_fx32 frame) {
  VEC_Vec v = {0, 0, 0};
  RollerCoaster_GetJointTrans(AnmData(anm), 0, frame, &v);
  return v;
}

FieldExpObjAnm *Anm(FieldExpObj *scene, u32 object, u32 anm) { return FieldExpObj_GetAnmInfo(scene, SLOT, object, anm); }
FX_fx32 Frame(FieldExpObj *scene, u32 object, u32 anm) { return FieldExpObj_GetAnmFrame(scene, SLOT, object, anm); }
void SetFrame(FieldExpObj *scene, u32 object, u32 anm, FX_fx32 f) { FieldExpObj_SetAnmFrame(scene, SLOT, object, anm, f); }
void SetPaused(FieldExpObj *scene, u32 object, u32 anm, BOOL paused) {
  if (FieldExpObjAnm *a = Anm(scene, object, anm)) FieldExpObjAnm_SetPaused(a, paused);
}
// Car c owns paths 2c and 2c + 1, picked by its switch state, and path p is played by animation p
// + 1. Car 2 with switch state 1 is on path 5, animation 6.
u32 PathAnm(u32 path) { return path + 1; }

}  // namespace

// Speed is the distance the joint covers from this frame to the next, so it needs no stored state
// and a paused car reports the speed of the frame it stands on.
FX_fx32 RollerCoaster_GetCarSpeed(FieldExpObj *scene, u32 object, u32 anm) {
  const FieldExpObjAnm *a = Anm(scene, object, anm);
  if (!a) return 0;
  const FX_fx32 f = Frame(scene, object, anm);
  // The path is a loop: with last frame 100, frame 99 is measured against frame 0.
  const FX_fx32 next = f + ONE >= FieldExpObjAnm_GetLastFrame(a) ? 0 : f + ONE;
  const VEC_Vec p = JointAt(a, f), q = JointAt(a, next);
  VEC_Vec d;
  VEC_Subtract(&p, &q, &d);
  return VEC_Mag(&d);
}

// Paths 2 to 5 are both paths of cars 1 and 2.
BOOL RollerCoaster_IsTunnelPath(u32 path) { return path >= 2 && path <= 5; }

// Null for a null field or while another gimmick is current, so the events and checks can call it
// first and stop on null.
RollerCoasterWork *RollerCoaster_GetWork(Field *field) {
  if (!field || !Field_CheckGimmickID(field, COASTER_GIMMICK)) return nullptr;
  return (RollerCoasterWork *)Field_GetGimmickWorkBlock(field, COASTER_WORK_KEY);
}

// The words lie in the game data, not in the work block, and so outlive RollerCoaster_End.
RollerCoasterSave *RollerCoaster_GetSave(Field *field) {
  if (!field) return nullptr;
  return (RollerCoasterSave *)GimmickState_GetUserData(GameData_GetGimmickState(GSYS_GetGameData(Field_GetGameSystem(field))));
}

// ---------------------------------------------------------------- cars, switches, stations

namespace {

FieldSnd *Sound(Field *field) { return (FieldSnd *)GameData_GetFieldSoundSystem(GSYS_GetGameData(Field_GetGameSystem(field))); }
Field *FieldOf(GSYS *gsys) { return gsys ? (Field *)GSYS_GetField(gsys) : nullptr; }

void FreeCurve(RollerCoasterWork *w) {
  if (w->curve) QJL_G3DCurveFree(w->curve);
  w->curve = nullptr;
}

void LoadCurve(Field *field, RollerCoasterWork *w, u32 path) {
  // All ride curves load into the one buffer in the work block, so the old curve has to go before
  // the next is read.
  FreeCurve(w);
  if (path >= COASTER_PATHS) return;
  const u32 file = gimmick_roller_coaster_sRideCurves[path] & 0xFFFF;
  w->curve = QJL_G3DCurveCreateToLoadBufferEntire(Field_GetHeapID(field), COASTER_CURVE_ARCHIVE, file, w->curveBuffer,
                                                  sizeof w->curveBuffer);
  // A curve without frames has no position to give; with curve null the task leaves the player
  // where he is.
  if (w->curve && QJL_G3DCurveGetFrameCount(w->curve) == 0) {
    std::fprintf(stderr, "qzport: roller coaster: ride curve %u has no frames\n", file);
    FreeCurve(w);
  }
}

// Shows both switch objects already at rest in the given state by jumping to the last frame,
// without playing the movement.
void RollerCoaster_ShowSwitchState(FieldExpObj *scene, u32 car, u32 state) {
  for (u32 object : {SWITCH_FIRST + car, SECOND_SWITCH_FIRST + car}) {
    FieldExpObj_SetAnm(scene, SLOT, object, state, TRUE);
    // Both animations must stop at their end: RollerCoaster_SwitchEvent waits for playback to
    // finish, which a looping one would not do.
    for (u32 k = 0; k < SWITCH_ANIMS; k++)
      if (FieldExpObjAnm *a = Anm(scene, object, k)) FieldExpObjAnm_SetLooped(a, FALSE);
    if (FieldExpObjAnm *a = Anm(scene, object, state)) SetFrame(scene, object, state, FieldExpObjAnm_GetLastFrame(a));
  }
}

// The car moves to the other path's animation at the same frame, paused as it was.
void RollerCoaster_SwitchPath(FieldExpObj *scene, u32 car, u32 old) {
  // For car 1 leaving state 0, this goes from path 2 (animation 3) to path 3 (animation 4).
  const u32 from = PathAnm(2 * car + old), to = PathAnm(2 * car + 1 - old);
  const FX_fx32 f = Frame(scene, car, from);
  const FieldExpObjAnm *a = Anm(scene, car, from);
  // Frame and pause state are read while the old animation is still bound, then carried over, so a
  // car halted at a station stays halted.
  const BOOL paused = a ? FieldExpObjAnm_IsPaused(a) : FALSE;
  FieldExpObj_SetAnm(scene, SLOT, car, from, FALSE);
  FieldExpObj_SetAnm(scene, SLOT, car, to, TRUE);
  SetFrame(scene, car, to, f);
  SetPaused(scene, car, to, paused);
}

BOOL RollerCoaster_IsBeforeSwitch(FieldExpObj *scene, const RollerCoasterWork *w, u32 car) {
  // The switch frame itself still counts as before the switch.
  return Frame(scene, car, PathAnm(w->path[car])) <= (FX_fx32)gimmick_roller_coaster_sSwitchFrames[car] * ONE;
}

// The saved state flips at once, but the car may follow later: past the switch point it finishes
// its present path, and PendingSwitches moves it at frame 0. Until then w->path and the saved
// switch disagree, so code that needs the path being driven must read w->path.
void RollerCoaster_ToggleSwitch(Field *field, RollerCoasterWork *w, RollerCoasterSave *save, u32 car) {
  FieldExpObj *scene = Field_GetExpObjSystem(field);
  const u32 old = save->sw[car];
  save->sw[car] = (u8)(1 - old);
  if (RollerCoaster_IsBeforeSwitch(scene, w, car)) {
    RollerCoaster_SwitchPath(scene, car, old);
    w->path[car] = (u8)(2 * car + save->sw[car]);
  } else {
    // Flipped twice before the car next starts its path, nothing changes.
    w->switchPending[car] ^= 1;
  }
}

// Speed is distance per frame, with steps at half a tile, one, one and a half and two tiles. A
// speed of 0x14000, one and a quarter tiles, gives 90 here and 60 in RideVolume.
s32 AmbienceVolume(FX_fx32 v) {
  if (v >= 0x20000) return 127;
  if (v >= 0x18000) return 120;
  if (v > 0xFFFF) return 90;
  if (v > 0x7FFF) return 60;
  return 0;
}

s32 RideVolume(FX_fx32 v) {
  if (v >= 0x20000) return 127;
  if (v >= 0x18000) return 90;
  if (v > 0xFFFF) return 60;
  if (v > 0x7FFF) return 30;
  return 0;
}

// Only the nearest car is heard: its distance decides whether there is sound, its speed how loud.
void RollerCoaster_UpdateAmbience(Field *field, RollerCoasterWork *w) {
  FieldExpObj *scene = Field_GetExpObjSystem(field);
  VEC_Vec player;
  FieldPlayer_GetWPos(Field_GetPlayer(field), &player);
  u32 nearest = 0;
  FX_fx32 best = 0;
  for (u32 c = 0; c < COASTER_CARS; c++) {
    const u32 anm = PathAnm(w->path[c]);
    VEC_Vec at = JointAt(Anm(scene, c, anm), Frame(scene, c, anm)), d;
    VEC_Add(&at, &gimmick_roller_coaster_sCarOffsets[c], &at);
    VEC_Subtract(&at, &player, &d);
    const FX_fx32 distance = VEC_Mag(&d);
    // Car 0 is taken unconditionally, because best holds no real distance before it.
    if (c == 0 || distance < best) best = distance, nearest = c;
  }
  const s32 volume = best < NEAR ? AmbienceVolume(RollerCoaster_GetCarSpeed(scene, nearest, PathAnm(w->path[nearest]))) : 0;
  FieldSnd_SetAmbienceVolume(Sound(field), COASTER_AMBIENCE, volume);
}

void PendingSwitches(Field *field, RollerCoasterWork *w, const RollerCoasterSave *save) {
  FieldExpObj *scene = Field_GetExpObjSystem(field);
  for (u32 c = 0; c < COASTER_CARS; c++) {
    if (!w->switchPending[c]) continue;
    // The saved state was already flipped when the switch was thrown, so its opposite is the path
    // still being driven.
    const u32 old = 1 - save->sw[c];
    // Frame 0 is the one point past the switch at which the car may change paths; the test is
    // exact.
    if (Frame(scene, c, PathAnm(2 * c + old)) != 0) continue;
    RollerCoaster_SwitchPath(scene, c, old);
    w->path[c] = (u8)(2 * c + save->sw[c]);
    // If the player's car has changed path, the ride must follow with the new path's curve, or he
    // would be carried along the track the car has left.
    if (w->ridePath != COASTER_NONE && w->ridePath / 2u == c && w->ridePath != w->path[c]) {
      w->ridePath = w->path[c];
      LoadCurve(field, w, w->ridePath);
    }
    w->switchPending[c] = 0;
  }
}

void StopRideSounds(Field *field) {
  FieldSnd_StopAmbience(Sound(field), COASTER_AMBIENCE);
  QJL_SndStop();
}

void StartRideSounds(Field *field) {
  FieldSnd_PlayAmbience(Sound(field), COASTER_AMBIENCE);
  QJL_SndSEPlay(COASTER_SE_RIDE);
  // Starts silent; RideSounds raises the volume to suit the car's speed.
  QJL_SndPlayerSetVolume(QJL_SndSeqGetPlayerIndex(COASTER_SE_RIDE), 0);
  FieldSnd_SetAmbienceVolume(Sound(field), COASTER_AMBIENCE, VOLUME_FULL);
}

// None while boarding or alighting: ridePath is then set but riding is 0, so stops of that car
// leave the ride sounds alone.
u32 RiddenCar(const RollerCoasterWork *w) { return w->riding && w->ridePath != COASTER_NONE ? w->ridePath / 2u : COASTER_NONE; }

// A car with stopTimer 0 is running and is checked against its path's two stations; any other
// value means it is halted and counting down. While halted, spot names the place where it can be
// boarded or left.
void Stations(Field *field, RollerCoasterWork *w) {
  FieldExpObj *scene = Field_GetExpObjSystem(field);
  for (u32 c = 0; c < COASTER_CARS; c++) {
    const u32 p = w->path[c];
    if (w->stopTimer[c] == 0) {
      const FX_fx32 f = Frame(scene, c, PathAnm(p));
      for (u32 k = 0; k < 2; k++) {
        // The frame must match exactly, so a car is caught only when its animation lands on the
        // station frame.
        if (f != gimmick_roller_coaster_sStationFrames[p][k]) continue;
        SetPaused(scene, c, PathAnm(p), TRUE);
        if (c == RiddenCar(w)) StopRideSounds(field);
        w->stopTimer[c] = COASTER_STATION_WAIT;
        w->spot[c] = gimmick_roller_coaster_sStationSpots[p][k];
        break;
      }
    } else if (c != w->heldCar && --w->stopTimer[c] == 0) {
      SetPaused(scene, c, PathAnm(p), FALSE);
      if (c == RiddenCar(w)) StartRideSounds(field);
      w->spot[c] = COASTER_NONE;
    }
  }
}

void RollerCoaster_Task(QJL_TCB *, void *data) {
  Field *field = (Field *)data;
  RollerCoasterWork *w = RollerCoaster_GetWork(field);
  RollerCoasterSave *save = RollerCoaster_GetSave(field);
  if (!w || !save) return;
  // Switches go first because Stations looks up frames and stops by w->path, which this may
  // change.
  PendingSwitches(field, w, save);
  Stations(field, w);
  if (!w->riding) {
    RollerCoaster_UpdateAmbience(field, w);
    return;
  }
  if (!w->curve || w->ridePath == COASTER_NONE) return;
  const u32 car = w->ridePath / 2u;
  // The curve is sampled at the whole frame the car's animation shows, so player and car cannot
  // drift apart.
  const FX_fx32 f = Frame(Field_GetExpObjSystem(field), car, PathAnm(w->ridePath));
  VEC_Vec pos;
  if (!QJL_G3DCurveGetNowTranslationLoop(w->curve, &pos, (u32)(f / ONE))) return;
  VEC_Add(&pos, &gimmick_roller_coaster_sCarOffsets[car], &pos);
  FieldPlayer_SetWPos(Field_GetPlayer(field), &pos);
}

// A saved switch state past 1 would bind another car's path; a saved frame
// past the path's end stands the car there for good.
void CheckSave(Field *field, RollerCoasterSave *save) {
  // Needs the scene loaded, since the last frames come from its animations, and has to run before
  // RollerCoaster_Init uses the saved values.
  FieldExpObj *scene = Field_GetExpObjSystem(field);
  for (u32 c = 0; c < COASTER_CARS; c++) {
    if (save->sw[c] > 1) {
      std::fprintf(stderr, "qzport: roller coaster: car %u's saved switch %u is not 0 or 1; starts on path 0\n", c,
                   save->sw[c]);
      save->sw[c] = 0;
      // The frame belonged to a path that cannot be named, so it goes too. The switch is put right
      // before the frame check, which picks the path by it.
      save->frame[c] = 0;
    }
    const FieldExpObjAnm *a = Anm(scene, c, PathAnm(2 * c + save->sw[c]));
    if (a && (save->frame[c] < 0 || save->frame[c] > FieldExpObjAnm_GetLastFrame(a))) {
      std::fprintf(stderr, "qzport: roller coaster: car %u's saved frame %d lies past its path; starts at 0\n", c,
                   (int)save->frame[c]);
      save->frame[c] = 0;
    }
  }
}

// Ties the separate tables together by pointer; the scene cannot be loaded until this is done.
void SetupScene() {
  gimmick_roller_coaster_sSceneSetup.res = gimmick_roller_coaster_sResources;
  gimmick_roller_coaster_sSceneSetup.actors = gimmick_roller_coaster_sActors;
  for (QJL_G3DSceneActor &a : gimmick_roller_coaster_sActors) a.anms = gimmick_roller_coaster_sAnims;
}

}  // namespace

void RollerCoaster_Init(Field *field) {
  auto *w = (RollerCoasterWork *)Field_AllocGimmickWorkBlock(field, COASTER_WORK_KEY, Field_GetHeapID(field),
                                                              sizeof(RollerCoasterWork));
  RollerCoasterSave *save = RollerCoaster_GetSave(field);
  if (!w || !save) return;
  std::memset(w, 0, sizeof *w);
  FieldExpObj *scene = Field_GetExpObjSystem(field);
  SetupScene();
  LoadFieldExpandObjData(scene, &gimmick_roller_coaster_sSceneSetup, SLOT);
  for (u32 o = 0; o < OBJECTS; o++)
    if (QJL_G3DObjStatus *st = FieldExpObj_GetActorMatrixPtr(scene, SLOT, o)) st->trans = {0, 0, 0};
  CheckSave(field, save);
  for (u32 c = 0; c < COASTER_CARS; c++) {
    const u32 anm = PathAnm(2 * c + save->sw[c]);
    FieldExpObj_SetAnm(scene, SLOT, c, anm, TRUE);
    // The boarding animation is bound beside the path animation and rests paused until
    // StartBoarding. It must not loop, or BoardingDone would never come true.
    FieldExpObj_SetAnm(scene, SLOT, c, COASTER_BOARDING_ANM, TRUE);
    if (FieldExpObjAnm *board = Anm(scene, c, COASTER_BOARDING_ANM)) {
      FieldExpObjAnm_SetPaused(board, TRUE);
      FieldExpObjAnm_SetLooped(board, FALSE);
    }
    SetFrame(scene, c, anm, save->frame[c]);
    RollerCoaster_ShowSwitchState(scene, c, save->sw[c]);
  }
  w->task = QJL_TCBMgrAddTask(Field_GetTCBMgr(field), RollerCoaster_Task, field, 0);
  for (u32 c = 0; c < COASTER_CARS; c++) {
    w->switchPending[c] = 0;
    w->path[c] = (u8)(2 * c + save->sw[c]);
    w->spot[c] = COASTER_NONE;
  }
  // Zero would mean path 0 or car 0, so the cleared block is not enough: these need COASTER_NONE,
  // and without it RollerCoaster_CheckRide would refuse every ride.
  w->ridePath = w->switchCar = w->heldCar = COASTER_NONE;
  FieldSnd_PlayAmbienceEx(Sound(field), COASTER_AMBIENCE, 0);
}

void RollerCoaster_End(Field *field) {
  RollerCoasterWork *w = RollerCoaster_GetWork(field);
  if (!w) return;
  FieldSnd_StopAmbience(Sound(field), COASTER_AMBIENCE);
  // The task goes before the curve and the work block, both of which it uses.
  if (w->task) QJL_TCBRemove(w->task);
  FreeCurve(w);
  Field_DeleteGimmickWorkBlock(field, COASTER_WORK_KEY);
  FieldExpObj_FreeScene(Field_GetExpObjSystem(field), SLOT);
}

void RollerCoaster_Update(Field *field) {
  RollerCoasterWork *w = RollerCoaster_GetWork(field);
  RollerCoasterSave *save = RollerCoaster_GetSave(field);
  if (!w || !save) return;
  FieldExpObj *scene = Field_GetExpObjSystem(field);
  FieldExpObj_StepAllAnimations(scene);
  // Copied after the step, so a rebuilt field resumes from the frame last reached.
  for (u32 c = 0; c < COASTER_CARS; c++) save->frame[c] = Frame(scene, c, PathAnm(w->path[c]));
}

// ---------------------------------------------------------------- events

namespace {

struct EventWork {
  GSYS *gsys;
  Field *field;
};

// The field is looked up once and kept, so the event must not outlive it.
GameEvent *Create(GSYS *gsys, GameEventFunc step) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, step, sizeof(EventWork));
  *(EventWork *)GameEvent_GetData(event) = {gsys, FieldOf(gsys)};
  return event;
}

void StartScript(GameEvent *event, GSYS *gsys, u32 script) {
  GameEvent_ChainNext(event, EventScriptCall_Create(gsys, script, nullptr, SCRIPT_HEAP));
}

// The first step plays the movement on both of the car's switch objects; later steps wait until
// both have finished, and only then does the car's path change. It finishes at once unless
// RollerCoaster_CreateSwitchEvent has set switchCar.
int RollerCoaster_SwitchEvent(GameEvent *, int *seq, void *data) {
  Field *field = ((EventWork *)data)->field;
  RollerCoasterWork *w = RollerCoaster_GetWork(field);
  RollerCoasterSave *save = RollerCoaster_GetSave(field);
  if (!w || !save || w->switchCar >= COASTER_CARS) return GAME_EVENT_FINISHED;
  FieldExpObj *scene = Field_GetExpObjSystem(field);
  const u32 c = w->switchCar;
  if (*seq == 0) {
    const u32 s = save->sw[c];
    for (u32 object : {SWITCH_FIRST + c, SECOND_SWITCH_FIRST + c}) {
      FieldExpObj_SetAnm(scene, SLOT, object, s, FALSE);
      FieldExpObj_SetAnm(scene, SLOT, object, 1 - s, TRUE);
      SetFrame(scene, object, 1 - s, 0);
      SetPaused(scene, object, 1 - s, FALSE);
    }
    // Kept in the work block because the saved state does not change until the end and later steps
    // need to know which animation to wait for.
    w->switchAnm = (u8)(1 - s);
    QJL_SndSEPlay(SE_SWITCH);
    (*seq)++;
    return GAME_EVENT_CONTINUE;
  }
  for (u32 object : {SWITCH_FIRST + c, SECOND_SWITCH_FIRST + c})
    if (const FieldExpObjAnm *a = Anm(scene, object, w->switchAnm); a && !FieldExpObjAnm_IsPlaybackFinished(a))
      return GAME_EVENT_CONTINUE;
  RollerCoaster_ToggleSwitch(field, w, save, c);
  w->switchCar = COASTER_NONE;
  return GAME_EVENT_FINISHED;
}

// Plays from the start, while ResumeBoarding goes on from the frame where a script interrupted it.
void StartBoarding(FieldExpObj *scene, u32 car) {
  SetFrame(scene, car, COASTER_BOARDING_ANM, 0);
  SetPaused(scene, car, COASTER_BOARDING_ANM, FALSE);
  QJL_SndSEPlay(SE_BOARDING);
}
void ResumeBoarding(FieldExpObj *scene, u32 car) {
  SetPaused(scene, car, COASTER_BOARDING_ANM, FALSE);
  QJL_SndSEPlay(SE_BOARDING);
}
bool BoardingAt(FieldExpObj *scene, u32 car, FX_fx32 f) { return Frame(scene, car, COASTER_BOARDING_ANM) >= f; }
bool BoardingDone(FieldExpObj *scene, u32 car) {
  const FieldExpObjAnm *a = Anm(scene, car, COASTER_BOARDING_ANM);
  // A missing animation counts as finished, so that an event cannot wait on it for ever.
  return !a || FieldExpObjAnm_IsPlaybackFinished(a);
}
// The boarding animation rests and the car leaves.
void ReleaseCar(FieldExpObj *scene, RollerCoasterWork *w, u32 car) {
  SetPaused(scene, car, COASTER_BOARDING_ANM, TRUE);
  SetPaused(scene, car, PathAnm(w->path[car]), FALSE);
  // Timer 0 means running to Stations. heldCar is left to the caller: the ride clears it, the
  // intro does not.
  w->stopTimer[car] = 0;
  w->spot[car] = COASTER_NONE;
}

// Something to do when a car is on one whole frame of one path. CUE_STOP silences the ride before
// the effect plays; CUE_PLAY adds only the effect.
struct TunnelCue {
  u8 path;
  u16 frame;
  u8 action;
  u16 se;  // 0 none
};
// On path 2 the ride falls silent with the drop effect at frame 191, is stopped again at 235 and
// gets the splash at 255. Path 3 runs the same way at its own frames, and paths 4 and 5 have one
// cue each.
constexpr TunnelCue kTunnelCues[] = {
    {2, 191, CUE_STOP, SE_DROP}, {2, 235, CUE_STOP, 0}, {2, 255, CUE_PLAY, SE_SPLASH}, {3, 264, CUE_STOP, SE_DROP},
    {3, 305, CUE_STOP, 0},       {3, 328, CUE_PLAY, SE_SPLASH}, {4, 177, CUE_STOP, SE_TUNNEL}, {5, 182, CUE_STOP, SE_TUNNEL},
};

void RideSounds(Field *field, RollerCoasterWork *w) {
  if (w->ridePath >= COASTER_PATHS) return;
  FieldExpObj *scene = Field_GetExpObjSystem(field);
  const u32 p = w->ridePath, car = p / 2u;
  const FX_fx32 f = Frame(scene, car, PathAnm(p));
  if (RollerCoaster_IsTunnelPath(p))
    for (const TunnelCue &cue : kTunnelCues) {
      if (cue.path != p || f != (FX_fx32)cue.frame * ONE) continue;
      if (cue.action == CUE_STOP) StopRideSounds(field);
      if (cue.se) QJL_SndSEPlay(cue.se);
    }
  QJL_SndPlayerSetVolume(QJL_SndSeqGetPlayerIndex(COASTER_SE_RIDE), RideVolume(RollerCoaster_GetCarSpeed(scene, car, PathAnm(p))));
}

// Steps 0 to 3 play the boarding animation, broken at frame 15 for a script, then hide the player
// and let the car go. Step 4 is the ride itself, which lasts until he asks to get off at a
// station. Steps 5 to 9 hold the car, play the same animation again, put him down and tidy up.
// RollerCoaster_CheckRide must have set ridePath and heldCar first.
int RollerCoaster_RideEvent(GameEvent *event, int *seq, void *data) {
  auto *e = (EventWork *)data;
  Field *field = e->field;
  RollerCoasterWork *w = RollerCoaster_GetWork(field);
  if (!w || w->ridePath >= COASTER_PATHS) return GAME_EVENT_FINISHED;
  FieldExpObj *scene = Field_GetExpObjSystem(field);
  FieldPlayer *player = Field_GetPlayer(field);
  FldActor *actor = FieldPlayer_GetActor(player);
  const u32 car = w->ridePath / 2u;
  switch (*seq) {
    case 0:
      LoadCurve(field, w, w->ridePath);
      StartBoarding(scene, car);
      *seq = 1;
      break;
    case 1:
      if (!BoardingAt(scene, car, BOARDED_FRAME)) break;
      SetPaused(scene, car, COASTER_BOARDING_ANM, TRUE);
      StartScript(event, e->gsys, SCRIPT_RIDE_BOARDED);
      *seq = 2;
      return GAME_EVENT_CONTINUE;
    case 2:
      ResumeBoarding(scene, car);
      *seq = 3;
      break;
    case 3:
      if (!BoardingDone(scene, car)) break;
      SetActorHidden(actor, TRUE);
      ReleaseCar(scene, w, car);
      // From here the car keeps its timetable again, halting and leaving by its timer with the
      // player aboard.
      w->heldCar = COASTER_NONE;
      StartRideSounds(field);
      // Hands the player's position to the task, which moves him with the car until riding is 0
      // again.
      w->riding = 1;
      *seq = 4;
      break;
    case 4:
      // The spot is set only while the car is halted, so holding Down between stations does
      // nothing.
      if (w->spot[car] != COASTER_NONE && (GCTX_HIDGetHeldKeys() & KEY_HELD_DOWN)) *seq = 5;
      break;
    case 5:
      // Held again, so that the station timer cannot send the car off while the player gets out.
      w->heldCar = (u8)car;
      SetPaused(scene, car, PathAnm(w->path[car]), TRUE);
      StartBoarding(scene, car);
      CheckSetActorFaceDir(actor, FACE_DOWN);
      SetActorHidden(actor, FALSE);
      *seq = 6;
      break;
    case 6:
      if (!BoardingAt(scene, car, BOARDED_FRAME)) break;
      SetPaused(scene, car, COASTER_BOARDING_ANM, TRUE);
      if (w->spot[car] < COASTER_SPOTS) {
        const RollerCoasterSpot &s = gimmick_roller_coaster_sSpots[w->spot[car]];
        // The middle of the tile in x, and one and a half tiles below the tile's edge in z. Spot
        // (10, 20) gives x 10.5 and z 18.5 tiles.
        const VEC_Vec at = {s.x * TILE + TILE / 2, 0, s.z * TILE - 0x18000};
        FieldPlayer_SetWPos(player, &at);
      }
      // Cleared in the same step that places him; otherwise the task would pull him back onto the
      // curve.
      w->riding = 0;
      *seq = 7;
      break;
    case 7:
      StartScript(event, e->gsys, SCRIPT_RIDE_ALIGHTED);
      *seq = 8;
      return GAME_EVENT_CONTINUE;
    case 8:
      ResumeBoarding(scene, car);
      *seq = 9;
      break;
    default:
      if (!BoardingDone(scene, car)) break;
      ReleaseCar(scene, w, car);
      FreeCurve(w);
      // ridePath must be cleared as well, because RollerCoaster_CheckRide turns down every ride
      // while it is set.
      w->heldCar = w->ridePath = COASTER_NONE;
      FieldSnd_PlayAmbienceEx(Sound(field), COASTER_AMBIENCE, 0);
      QJL_SndPlayerStop(QJL_SndSeqGetPlayerIndex(COASTER_SE_RIDE));
      return GAME_EVENT_FINISHED;
  }
  RideSounds(field, w);
  return GAME_EVENT_CONTINUE;
}

// Plays the boarding between three scripts but carries nobody: riding stays 0 and no curve is
// loaded, so the car leaves without the player. It does not mark the intro as seen; until
// RollerCoaster_SetCarIntroSeen is called, boarding that car brings the intro again.
int RollerCoaster_IntroEvent(GameEvent *event, int *seq, void *data) {
  auto *e = (EventWork *)data;
  Field *field = e->field;
  RollerCoasterWork *w = RollerCoaster_GetWork(field);
  if (!w || w->ridePath >= COASTER_PATHS) return GAME_EVENT_FINISHED;
  FieldExpObj *scene = Field_GetExpObjSystem(field);
  const u32 car = w->ridePath / 2u;
  switch (*seq) {
    case 0:
      StartScript(event, e->gsys, SCRIPT_INTRO_START);
      *seq = 1;
      return GAME_EVENT_CONTINUE;
    case 1:
      StartBoarding(scene, car);
      *seq = 2;
      break;
    case 2:
      if (Frame(scene, car, COASTER_BOARDING_ANM) <= INTRO_BOARDED_FRAME) break;
      SetPaused(scene, car, COASTER_BOARDING_ANM, TRUE);
      StartScript(event, e->gsys, SCRIPT_INTRO_BOARDED);
      *seq = 3;
      return GAME_EVENT_CONTINUE;
    case 3:
      ResumeBoarding(scene, car);
      *seq = 4;
      break;
    default:
      if (!BoardingDone(scene, car)) break;
      // The held car stays held: it halts at its next station until the
      // player boards a car again.
      ReleaseCar(scene, w, car);
      // Cleared before the closing script takes this event's place, since no later step would do
      // it.
      w->ridePath = COASTER_NONE;
      GameEvent_Replace(event, EventScriptCall_Create(e->gsys, SCRIPT_INTRO_END, nullptr, SCRIPT_HEAP));
      return GAME_EVENT_CONTINUE;
  }
  RideSounds(field, w);
  return GAME_EVENT_CONTINUE;
}

}  // namespace

// Returns an event only if no ride is on, the player faces up on a boarding spot, and that spot's
// car is halted there now. On success the car is already claimed, so the returned event has to be
// run.
GameEvent *RollerCoaster_CheckRide(GSYS *gsys) {
  Field *field = FieldOf(gsys);
  RollerCoasterWork *w = RollerCoaster_GetWork(field);
  RollerCoasterSave *save = RollerCoaster_GetSave(field);
  if (!w || !save || w->ridePath != COASTER_NONE) return nullptr;
  FieldPlayer *player = Field_GetPlayer(field);
  if (FieldPlayer_GetFaceDir(player) != (s32)FACE_UP) return nullptr;
  VEC_Vec pos;
  FieldPlayer_GetWPos(player, &pos);
  // Whole tiles: 0xA8000, the middle of tile 10, divides to 10.
  const s32 x = pos.x / TILE, z = pos.z / TILE;
  u32 spot = 0;
  while (spot < COASTER_SPOTS && !(gimmick_roller_coaster_sSpots[spot].x == x && gimmick_roller_coaster_sSpots[spot].z == z))
    spot++;
  if (spot == COASTER_SPOTS) return nullptr;
  const u32 car = gimmick_roller_coaster_sSpotCars[spot];
  // A car serves several places, so it must be standing at this very spot; Stations sets and
  // clears that.
  if (car >= COASTER_CARS || w->spot[car] != spot) return nullptr;
  w->ridePath = w->path[car];
  SetPaused(Field_GetExpObjSystem(field), car, PathAnm(w->ridePath), TRUE);
  // Stops the station timer for this car. If another car was still held after an intro, it is held
  // no longer and counts down again.
  w->heldCar = (u8)car;
  // Only cars 1 and 2 have an intro, which is why the flags are indexed by car - 1.
  const bool intro = (car == 1 || car == 2) && save->introSeen[car - 1] == 0;
  return Create(gsys, intro ? RollerCoaster_IntroEvent : RollerCoaster_RideEvent);
}

GameEvent *RollerCoaster_CreateSwitchEvent(GSYS *gsys, u16 car) {
  RollerCoasterWork *w = RollerCoaster_GetWork(FieldOf(gsys));
  if (!w || car >= COASTER_CARS) return nullptr;
  // Names the car for the event, which clears the mark once the switch has been thrown.
  w->switchCar = (u8)car;
  return Create(gsys, RollerCoaster_SwitchEvent);
}

void RollerCoaster_SetIntroSeen(RollerCoasterSave *save, u16 car) {
  // Other cars have no flag, so their numbers are ignored, as is a missing save.
  if (save && (car == 1 || car == 2)) save->introSeen[car - 1] = 1;
}

void RollerCoaster_SetCarIntroSeen(GSYS *gsys, u16 car) { RollerCoaster_SetIntroSeen(RollerCoaster_GetSave(FieldOf(gsys)), car); }

void RollerCoaster_StartAmbience(GSYS *gsys) {
  if (Field *field = FieldOf(gsys)) FieldSnd_PlayAmbienceEx(Sound(field), COASTER_AMBIENCE, 0);
}

}  // namespace QZ_NS
