// The bridges' traffic: each object runs its motion curve, waits a random
// time at the end and runs again, carrying its 3D sound. Curve positions
// survive a field rebuild in the gimmick state's user words.
#include "m2/bridge_traffic.h"

#include <cstdio>
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/arc.h"
#include "m2/field_camera.h"
#include "m2/field_exp_obj.h"
#include "m2/field_player.h"
#include "m2/field_sound_emitter.h"
#include "m2/fieldmap.h"
#include "m2/g3d_camera.h"
#include "m2/g3d_mgr.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/gimmick_scene_models.h"
#include "m2/gimmick_state.h"
#include "m2/iss.h"
#include "m2/main.h"
#include "m2/snd.h"

namespace QZ_NS {

namespace {

// Moves the objects of two bridges along their curves, with a random pause between runs, and feeds
// their sounds. Each setup loads the scene, makes one emitter per actor and takes up the saved
// curve frames; each update places the listener at the camera and steps the objects; each end
// saves the frames before it frees the emitters and the work block. InitObjects, StepObjects and
// the other shared helpers work on parallel arrays indexed by object. The Klotebynd bridge also
// sets the volume of some BGM tracks by the eye's height and plays a passing sound when the camera
// drops across a line.
enum : u32 { KLOTEBYND_RES = 4, LYKREZEM_RES = 4, NO_UNIT = 0xFFFFFFFF, CURVE_PRELOAD = 10, WORK_TAG = 0 };

// Ties a scene actor to its sound unit and to its files in the bridge's archive. The params file
// is read only for a row with a unit, so the 0 in a NO_UNIT row names no file.
struct BridgeObject {
  u32 instance, unit, paramsFile, curveFile;
};

// The row {0, 8, 1, 3} is actor 0 with unit 8, params file 1 and curve file 3. The row order also
// indexes the wait files and the saved frames, so moving a row means moving its wait file too.
constexpr BridgeObject kKlotebyndObjects[KLOTEBYND_OBJECTS] = {
    {0, 8, 1, 3}, {1, NO_UNIT, 0, 5}, {2, 9, 6, 8}, {3, NO_UNIT, 0, 10}, {4, 7, 12, 11}};
constexpr BridgeObject kLykrezemObjects[LYKREZEM_OBJECTS] = {{0, 8, 1, 3}, {1, 9, 2, 4}};

// Fixed point with 12 fraction bits: the lines lie at z 1816, 1980 and 1884, and the drop needed
// is 100.
constexpr FX_fx32 PASSING_STOP_Z = 0x718000;
constexpr FX_fx32 PASSING_Z_SPECIAL = 0x7BC000;
constexpr FX_fx32 PASSING_Z_WALK = 0x75C000;
constexpr FX_fx32 PASSING_DESCENT = 0x64000;

}  // namespace

QZ_MACHDATA static QJL_G3DSceneRes sKlotebyndResources[KLOTEBYND_RES];
QZ_ASSET(QZ_GAME_CODE, "bridge_traffic_sKlotebyndResources", sKlotebyndResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sKlotebyndAnimations[1];
QZ_ASSET(QZ_GAME_CODE, "bridge_traffic_sKlotebyndAnimations", sKlotebyndAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sKlotebyndActors[KLOTEBYND_OBJECTS] = {
    {0, 0, 0, nullptr, 0}, {0, 0, 0, nullptr, 0}, {0, 0, 0, nullptr, 0},
    {0, 0, 0, nullptr, 0}, {0, 0, 0, sKlotebyndAnimations, 0}};
// Only actor 4 has an animation, the one that KlotebyndBridge_Setup starts.
QZ_ASSET(QZ_GAME_CODE, "bridge_traffic_sKlotebyndActors", sKlotebyndActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sKlotebyndSceneSetup = {sKlotebyndResources, 0, sKlotebyndActors, 0};
QZ_ASSET(QZ_GAME_CODE, "bridge_traffic_sKlotebyndSceneSetup", sKlotebyndSceneSetup, "ptr,u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DSceneRes sLykrezemResources[LYKREZEM_RES];
QZ_ASSET(QZ_GAME_CODE, "bridge_traffic_sLykrezemResources", sLykrezemResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneActor sLykrezemActors[LYKREZEM_OBJECTS];
QZ_ASSET(QZ_GAME_CODE, "bridge_traffic_sLykrezemActors", sLykrezemActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sLykrezemSceneSetup = {sLykrezemResources, 0, sLykrezemActors, 0};
QZ_ASSET(QZ_GAME_CODE, "bridge_traffic_sLykrezemSceneSetup", sLykrezemSceneSetup, "ptr,u16*4,ptr,u16*4")

// The wait-range files of the objects, and the two constants of the BGM
// target (the eye height's divisor and the volume's multiplier).
QZ_MACHDATA static u32 sKlotebyndWaitFiles[KLOTEBYND_OBJECTS];
QZ_ASSET(QZ_GAME_CODE, "bridge_traffic_sKlotebyndWaitFiles", sKlotebyndWaitFiles, "u32")
QZ_MACHDATA static u32 sLykrezemWaitFiles[LYKREZEM_OBJECTS];
QZ_ASSET(QZ_GAME_CODE, "bridge_traffic_sLykrezemWaitFiles", sLykrezemWaitFiles, "u32")
QZ_MACHDATA static float sBGMHeightDivisor;
QZ_ASSET(QZ_GAME_CODE, "bridge_traffic_sBGMHeightDivisor", sBGMHeightDivisor, "u32")
QZ_MACHDATA static float sBGMVolumeMultiplier;
QZ_ASSET(QZ_GAME_CODE, "bridge_traffic_sBGMVolumeMultiplier", sBGMVolumeMultiplier, "u32")

namespace {

// A small file of the bridge's archive into `out`; a missing or short one
// reads as zeros and says so.
void ReadSmall(u32 arc, u32 member, void *out, u32 size) {
  std::memset(out, 0, size);
  // A longer file is fine; just its first `size` bytes are read.
  if (QJL_ArcSysGetDataLength(arc, member) < size) {
    std::fprintf(stderr, "qzport: bridge file %u of archive %u is shorter than its %u bytes; read as zeros\n",
                 (unsigned)member, (unsigned)arc, (unsigned)size);
    return;
  }
  QJL_ArcSysReadRange(out, arc, member, 0, size);
}

// Points into the gimmick state itself, under the state's current id, so a write through it is the
// save.
u32 *UserWords(Field *field) {
  void *state = GameData_GetGimmickState(GSYS_GetGameData(Field_GetGameSystem(field)));
  return (u32 *)GimmickState_GetUserData(state, (u32)GimmickState_GetID(state));
}

ISS3DSoundSys *SoundOf(Field *field) { return ISS_Get3DSoundSys(GameSystem_GetISS(Field_GetGameSystem(field))); }

// The members' shared shape: the emitters, their waits and ranges.
template <u32 N>
void InitObjects(Field *field, u32 arc, const BridgeObject (&objects)[N], const u32 (&waitFiles)[N],
                 FieldSoundEmitter **emitters, s32 *wait, s32 *waitMin, s32 *waitMax) {
  // N comes from the object table, and the wait files must have the same length to match. The
  // scene has to be in its slot already, because the emitters are made on its actors' statuses.
  FieldExpObj *set = Field_GetExpObjSystem(field);
  for (u32 i = 0; i < N; i++) {
    QJL_G3DObjStatus *target = FieldExpObj_GetActorMatrixPtr(set, GIMMICK_SCENE_SLOT, objects[i].instance);
    if (objects[i].unit == NO_UNIT) {
      emitters[i] = FieldSoundEmitter_Create(field, target);
    } else {
      u32 params[2];
      ReadSmall(arc, objects[i].paramsFile, params, sizeof params);
      // The first word is a whole number and is scaled to fixed point, so 300 becomes 1228800; the
      // second is passed as it is.
      emitters[i] = FieldSoundEmitter_CreateAndSet(field, target, objects[i].unit, (FX_fx32)(params[0] * 4096),
                                                   (s32)params[1]);
    }
    // An object without a sound unit gets its curve as well, since the emitter is also what moves
    // it.
    FieldSoundEmitter_BindMotionCurve(emitters[i], arc, objects[i].curveFile, CURVE_PRELOAD);
    // A wait of 0 means running, so the objects move from the first update on.
    wait[i] = 0;
    s32 range[2];
    ReadSmall(arc, waitFiles[i], range, sizeof range);
    waitMin[i] = range[0];
    waitMax[i] = range[1];
  }
}

// Saved words are whole frames and go back to fixed point here. Waits are not saved, so an object
// that was pausing runs on from its saved frame. Needs the curves bound by InitObjects.
void LoadFrames(Field *field, FieldSoundEmitter **emitters, u32 n) {
  const u32 *words = UserWords(field);
  for (u32 i = 0; i < n; i++) FieldSoundEmitter_SetAnimFrame(emitters[i], (s32)(words[i] * 4096));
}

void SaveFrames(Field *field, FieldSoundEmitter **emitters, u32 n) {
  u32 *words = UserWords(field);
  // The fraction is dropped: frame 37.5 is held as 153600, saved as 37 and comes back as 151552.
  for (u32 i = 0; i < n; i++) words[i] = (u32)(FieldSoundEmitter_GetAnimFrame(emitters[i]) / 4096);
}

// Both ends of the range can come up: 30 to 90 gives a span of 61 values. A maximum below the
// minimum gives the minimum, and a range read as zeros gives no wait, so the curve simply runs on.
void StartWait(s32 *wait, const s32 *waitMin, const s32 *waitMax, u32 i) {
  const s32 span = waitMax[i] - waitMin[i] + 1;
  wait[i] = waitMin[i] + (span > 0 ? (s32)QJL_RandomLCAlt((u32)span) : 0);
}

void Restart(FieldSoundEmitter **emitters, u32 i) { FieldSoundEmitter_SetAnimFrame(emitters[i], 0); }

// One frame of every object: a wait that runs out restarts the curve; a
// running object steps and starts its wait when its curve wraps.
template <typename W, typename OnRestart>
void StepObjects(W *w, u32 n, OnRestart onRestart) {
  for (u32 i = 0; i < n; i++) {
    // A wait of 2 drops to 1 on the first call; on the second it reaches 0, the curve restarts and
    // takes its first step in that same call. The callback may set the wait of a later object to
    // 1, which this loop then counts down to 0 before it ends, so both restart in one frame.
    if (w->wait[i] > 0 && --w->wait[i] == 0) {
      Restart(w->emitters, i);
      onRestart(i);
    }
    // The step is one whole frame, 4096 in fixed point.
    if (w->wait[i] <= 0 && FieldSoundEmitter_StepTransRot(w->emitters[i], 4096))
      StartWait(w->wait, w->waitMin, w->waitMax, i);
  }
}

template <typename W>
void FreeObjects(W *w, u32 n) {
  for (u32 i = 0; i < n; i++) FieldSoundEmitter_Free(w->emitters[i]);
}

// Both bridges use the same work tag, so the gimmick id is what keeps the block from being cast to
// the wrong type.
KlotebyndBridgeWork *KlotebyndOf(Field *field) {
  return Field_CheckGimmickID(field, KLOTEBYND_BRIDGE_GIMMICK)
             ? (KlotebyndBridgeWork *)Field_GetGimmickWorkBlock(field, WORK_TAG)
             : nullptr;
}
LykrezemBridgeWork *LykrezemOf(Field *field) {
  return Field_CheckGimmickID(field, LYKREZEM_BRIDGE_GIMMICK)
             ? (LykrezemBridgeWork *)Field_GetGimmickWorkBlock(field, WORK_TAG)
             : nullptr;
}

// Moves at most 16 per call and stops on the target: from 0 towards 40 it goes 16, 32, 40. A full
// rise from 0 to 127 takes 8 calls.
void KlotebyndBridge_UpdateBGMVolume(KlotebyndBridgeWork *w, FX_fx32 eyeY) {
  const s32 target = KlotebyndBridge_GetTargetBGMVolume(w, eyeY);
  if (w->bgmVolume < target) w->bgmVolume = w->bgmVolume + 16 > target ? target : w->bgmVolume + 16;
  else if (w->bgmVolume > target) w->bgmVolume = w->bgmVolume - 16 < target ? target : w->bgmVolume - 16;
}

// Touches only the tracks in the mask from the bridge's file; the rest of the BGM keeps its
// volume.
void KlotebyndBridge_ApplyBGMVolume(KlotebyndBridgeWork *w) { QJL_SndBGMSetVolume(w->bgm.trackMask, w->bgmVolume); }

}  // namespace

s32 KlotebyndBridge_GetTargetBGMVolume(const KlotebyndBridgeWork *w, FX_fx32 eyeY) {
  // A divisor of 0 puts every height past the top: the clamp's end value.
  if (sBGMHeightDivisor == 0.0f) return 127;
  const float h = (float)eyeY / sBGMHeightDivisor;
  // Written as a negated test so that a height that is not a number also gives 0.
  if (!(h > w->bgm.low)) return 0;
  if (h > w->bgm.high) return 127;
  // Past the two tests above, h lies over low and not over high, so the divisor is greater than 0.
  // With low 100, high 200, a multiplier of 127 and h at 150 this is 63.5, which is returned as
  // 63.
  const float v = sBGMVolumeMultiplier * (h - w->bgm.low) / (w->bgm.high - w->bgm.low);
  // ROM constants out of range still give a volume of the tracks' range.
  if (!(v > 0.0f)) return 0;
  return v >= 127.0f ? 127 : (s32)v;
}

// The zeroed previous z can make the first update look like a crossing, but the only height held
// then is the current one, so the drop is 0 and nothing plays.
void PassingSE_Init(PassingSE *s) { std::memset(s, 0, sizeof *s); }

// State 0 is idle, 1 is playing and 2 is fading out. Each call first brings a running sound up to
// date, then records the eye's height, then looks for a crossing that starts a new one.
void PassingSE_Update(PassingSE *s, FieldCamera *camera, FieldPlayer *player) {
  if (s->state == 1 || s->state == 2) {
    if (!QJL_SndPlayerIsActive(QJL_SndSeqGetPlayerIndex(PASSING_SE_TRACK))) s->state = 0;
    if (s->state == 2) {
      // From 127 the volume goes 111, 95 and so on to 15; the eighth step falls below 0 and stops
      // the player.
      s->fadeVolume = (s16)(s->fadeVolume - 16);
      const u32 index = QJL_SndSeqGetPlayerIndex(s->sound);
      if (s->fadeVolume < 0) {
        QJL_SndPlayerStop(index);
        s->state = 0;
      } else {
        QJL_SndPlayerSetVolume(index, s->fadeVolume);
      }
    }
  }
  VEC_Vec eye;
  FieldCamera_CoordsGetEye(camera, &eye);
  // Heights are kept only while the eye moves in z. Until the ring is full they are appended;
  // after that the oldest is overwritten and head moves on, so heights[head] is the oldest one
  // held.
  if (eye.z != s->prevEyeZ) {
    if (s->count < (s16)PASSING_SE_HEIGHTS) {
      s->heights[(s->head + s->count) % PASSING_SE_HEIGHTS] = eye.y;
      s->count++;
    } else {
      s->heights[s->head] = eye.y;
      s->head = (s16)((s->head + 1) % PASSING_SE_HEIGHTS);
    }
  } else {
    // A frame without z movement empties the history, so a drop is measured within one unbroken
    // movement.
    s->head = 0;
    s->count = 0;
    // Standing still beyond the stop line fades the sound out instead of cutting it off.
    if (s->state == 1 && eye.z > PASSING_STOP_Z) {
      s->state = 2;
      s->fadeVolume = 127;
    }
  }
  // A count above 0 also means the eye moved in z this frame, as the branch above clears it
  // otherwise.
  if (s->count > 0) {
    // Without a player the walking line and sound are used.
    const bool special = player && FieldPlayer_DeriveExState(player) != 0;
    const FX_fx32 threshold = special ? PASSING_Z_SPECIAL : PASSING_Z_WALK;
    const u16 se = special ? PASSING_SE_TRACK : PASSING_SE_WALK;
    const bool crossed = (s->prevEyeZ > threshold && eye.z < threshold) ||
                         (s->prevEyeZ < threshold && eye.z > threshold);
    // The line may be crossed in either direction, but the eye must be at least 100 lower than at
    // the oldest height held. A level or climbing pass stays silent.
    if (crossed && s->heights[s->head] - eye.y >= PASSING_DESCENT) {
      QJL_SndSEPlay(se);
      s->state = 1;
      s->sound = se;
    }
  }
  // Stored last, because both the movement test and the crossing test compare with the previous
  // frame's z.
  s->prevEyeZ = eye.z;
}

// ---------------------------------------------------------------- Klotebynd

void KlotebyndBridge_Setup(Field *field) {
  FieldExpObj *set = Field_GetExpObjSystem(field);
  // Comes before InitObjects, which looks up the actors of this scene.
  LoadFieldExpandObjData(set, &sKlotebyndSceneSetup, GIMMICK_SCENE_SLOT);
  GimmickScene_PlayAnimation(set, 4, 0, TRUE, 0);
  auto *w = (KlotebyndBridgeWork *)Field_AllocGimmickWorkBlock(field, WORK_TAG, Field_GetHeapID(field),
                                                                sizeof(KlotebyndBridgeWork));
  if (!w) return;
  w->heapId = (u16)Field_GetHeapID(field);
  w->sound = SoundOf(field);
  InitObjects(field, KLOTEBYND_ARC, kKlotebyndObjects, sKlotebyndWaitFiles, w->emitters, w->wait, w->waitMin,
              w->waitMax);
  // File 0 holds the track mask with the low and high heights. If it is too short it reads as
  // zeros, and the mask then names no track.
  ReadSmall(KLOTEBYND_ARC, 0, &w->bgm, sizeof w->bgm);
  // Starts silent; the updates raise it towards the target step by step.
  w->bgmVolume = 0;
  PassingSE_Init(&w->passing);
  LoadFrames(field, w->emitters, KLOTEBYND_OBJECTS);
  if (w->sound) ISS3DSoundSys_ReqChangeMasterVolume(w->sound, 127);
}

// The frames are read from the emitters, so they are saved before these are freed, and the block
// that holds the emitters goes last. The sound system and the BGM tracks are turned down to 0 on
// the way out.
void KlotebyndBridge_End(Field *field) {
  KlotebyndBridgeWork *w = KlotebyndOf(field);
  if (!w) return;
  if (w->sound) ISS3DSoundSys_ReqChangeMasterVolume(w->sound, 0);
  QJL_SndBGMSetVolume(w->bgm.trackMask, 0);
  SaveFrames(field, w->emitters, KLOTEBYND_OBJECTS);
  FreeObjects(w, KLOTEBYND_OBJECTS);
  Field_DeleteGimmickWorkBlock(field, WORK_TAG);
}

void KlotebyndBridge_Update(Field *field) {
  KlotebyndBridgeWork *w = KlotebyndOf(field);
  if (!w) return;
  FieldCamera *camera = Field_GetCameraSystem(field);
  VEC_Vec eye, target;
  FieldCamera_CoordsGetEye(camera, &eye);
  FieldCamera_CoordsGetTarget(camera, &target);
  // Set before the objects are stepped, so the sounds are heard from this frame's camera.
  if (w->sound) ISS3DSoundSys_SetListener(w->sound, &eye, &target);
  // Objects 1 and 3 restart with their partners 0 and 2.
  StepObjects(w, KLOTEBYND_OBJECTS, [w](u32 i) {
    // Works within the same frame because the partner has the higher index and is still to come in
    // the loop. It restarts the partner even if that is in the middle of its curve.
    if (i == 0) w->wait[1] = 1;
    if (i == 2) w->wait[3] = 1;
  });
  KlotebyndBridge_UpdateBGMVolume(w, eye.y);
  KlotebyndBridge_ApplyBGMVolume(w);
  FieldExpObj_StepAllAnimations(Field_GetExpObjSystem(field));
  PassingSE_Update(&w->passing, camera, Field_GetPlayer(field));
}

// ---------------------------------------------------------------- Lykrezem

void LykrezemBridge_Setup(Field *field) {
  // None of these actors has an animation row here, so no animation is started, and the update
  // steps none.
  FieldExpObj_AddScene(Field_GetExpObjSystem(field), &sLykrezemSceneSetup, GIMMICK_SCENE_SLOT);
  auto *w = (LykrezemBridgeWork *)Field_AllocGimmickWorkBlock(field, WORK_TAG, Field_GetHeapID(field),
                                                               sizeof(LykrezemBridgeWork));
  if (!w) return;
  w->heapId = (u16)Field_GetHeapID(field);
  w->sound = SoundOf(field);
  InitObjects(field, LYKREZEM_ARC, kLykrezemObjects, sLykrezemWaitFiles, w->emitters, w->wait, w->waitMin,
              w->waitMax);
  LoadFrames(field, w->emitters, LYKREZEM_OBJECTS);
  if (w->sound) ISS3DSoundSys_ReqChangeMasterVolume(w->sound, 127);
}

// Keeps the order of the other bridge: save the frames, free the emitters, then delete the block.
void LykrezemBridge_End(Field *field) {
  LykrezemBridgeWork *w = LykrezemOf(field);
  if (!w) return;
  if (w->sound) ISS3DSoundSys_ReqChangeMasterVolume(w->sound, 0);
  SaveFrames(field, w->emitters, LYKREZEM_OBJECTS);
  FreeObjects(w, LYKREZEM_OBJECTS);
  Field_DeleteGimmickWorkBlock(field, WORK_TAG);
}

void LykrezemBridge_Update(Field *field) {
  LykrezemBridgeWork *w = LykrezemOf(field);
  if (!w) return;
  VEC_Vec eye, target;
  // Takes eye and target from the field's 3D camera, where the other bridge asks the field camera.
  QJL_G3DCameraGetLookatPos(field->g3dCamera, &eye);
  QJL_G3DCameraGetLookatTarget(field->g3dCamera, &target);
  if (w->sound) ISS3DSoundSys_SetListener(w->sound, &eye, &target);
  // The two objects restart independently of each other, so the callback has nothing to do.
  StepObjects(w, LYKREZEM_OBJECTS, [](u32) {});
}

}  // namespace QZ_NS
