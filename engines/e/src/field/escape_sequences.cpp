// Leaving a place at once: the escape rope, dig and teleport spin the
// player (and the companion when it takes part) while the camera closes
// in and the screen fades, then hand over to the warp; at the other end
// the arrival spins the player in while the screen comes back.
#include <cstring>

#include "base/machine_mem.h"

#include "e/camera_tween.h"
#include "e/companion_placement.h"
#include "e/field_3d_trails.h"
#include "e/field_map.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/follow_vren_interact.h"
#include "e/heap.h"
#include "e/hm_cut_in.h"
#include "e/map_change.h"
#include "e/map_events.h"
#include "e/map_object.h"
#include "e/movement_command.h"
#include "e/party.h"
#include "e/party_util.h"
#include "e/player_avatar.h"
#include "e/player_data.h"
#include "e/rom_table.h"
#include "e/save_data.h"
#include "e/screen_fade.h"
#include "e/services.h"
#include "e/sound_effects.h"
#include "e/system.h"
#include "e/voskel.h"
#include "e/walking_companion.h"

namespace QZ_NS {

namespace {
// Shared row count for all six movement lists. A row is two u16 values, so each list takes 8 x 2 x
// 2 = 32 bytes.
enum : u32 { MOVEMENT_COMMANDS = 8 };
} // namespace

// The ROM's movement lists: departure, spin, arrival end, the companion's
// teleport lead-in, dig 1 and dig 2.
QZ_MACHDATA u16 sDepartureMovement[MOVEMENT_COMMANDS][2];
VAZ_ROM_TABLE("escape_sequences_sDepartureMovement", sDepartureMovement, "u16")
QZ_MACHDATA u16 sSpinMovement[MOVEMENT_COMMANDS][2];
VAZ_ROM_TABLE("escape_sequences_sSpinMovement", sSpinMovement, "u16")
QZ_MACHDATA u16 sArrivalEndMovement[MOVEMENT_COMMANDS][2];
VAZ_ROM_TABLE("escape_sequences_sArrivalEndMovement", sArrivalEndMovement, "u16")
QZ_MACHDATA u16 sCompanionLeadInMovement[MOVEMENT_COMMANDS][2];
VAZ_ROM_TABLE("escape_sequences_sCompanionLeadInMovement", sCompanionLeadInMovement, "u16")
QZ_MACHDATA u16 sDigMovement1[MOVEMENT_COMMANDS][2];
VAZ_ROM_TABLE("escape_sequences_sDigMovement1", sDigMovement1, "u16")
QZ_MACHDATA u16 sDigMovement2[MOVEMENT_COMMANDS][2];
VAZ_ROM_TABLE("escape_sequences_sDigMovement2", sDigMovement2, "u16")

namespace {

enum : u32 {
  // The kind goes to the warp along with the destination, and on arrival it selects the fade
  // colour.
  KIND_ESCAPE_ROPE = 0,
  KIND_DIG = 1,
  KIND_TELEPORT = 2,
  HEAP_EFFECTS = 4,
  CAMERA_CLOSE_IN = 1,
  CAMERA_BACK = 2,
  CAMERA_FRAMES = 15,
  CAMERA_ARRIVAL_FRAMES = 60,
  SE_ROPE_AND_DIG = 1538,
  SE_TELEPORT = 1613,
  DEPARTURE_SPINS = 7,
  ARRIVAL_SPINS = 3,
  TYPE_DIG = 4,
  TYPE_TELEPORT = 14,
  CUT_IN_STANDARD = 0,
  COMPANION_REACTION_HOP = 2,
  FADE_STEPS = 6,
};
// In fx32, with twelve fractional bits, this is -614400 / 4096 = -150.0.
constexpr FX_fx32 kCameraCloseIn = -614400;
constexpr u16 kWhite = 0x7FFF, kBlack = 0;

// A step's answer: stay for the next frame, go on now, or the sequence is over.
enum : u32 { STEP_WAIT, STEP_NEXT, STEP_DONE };

// The order here carries no meaning: the step tables below set the sequence, and RunStep switches
// on the value. S_ARRIVE_END has no case of its own and is handled by the default branch, so a new
// step needs its own case or it would run the arrival's ending.
enum : u8 {
  S_START,
  S_SPIN,
  S_SPIN_UNTIL_FADED,
  S_WARP,
  S_CUT_IN_START,
  S_CUT_IN_WAIT,
  S_DIG_START,
  S_DIG_SINK,
  S_DIG_SPIN,
  S_DIG_SPIN_UNTIL_FADED,
  S_DIG_WARP,
  S_TELEPORT_START,
  S_TELEPORT_SPIN,
  S_TELEPORT_SPIN_UNTIL_FADED,
  S_TELEPORT_WARP,
  S_COMPANION_HOP,
  S_COMPANION_LEAD_IN,
  S_COMPANION_JOIN,
  S_ARRIVE_FADE_IN,
  S_ARRIVE_ZOOM,
  S_ARRIVE_SPIN,
  S_ARRIVE_END,
};

// Each table ends in a step that answers STEP_DONE and starts the camera exactly once, because
// StartCamera overwrites the stored task without ending an earlier one.
constexpr u8 kEscapeRopeSteps[] = {S_START, S_SPIN, S_SPIN_UNTIL_FADED, S_WARP};
constexpr u8 kDigSteps[] = {S_CUT_IN_START, S_CUT_IN_WAIT, S_DIG_START, S_DIG_SINK, S_DIG_SPIN, S_DIG_SPIN_UNTIL_FADED, S_DIG_WARP};
// When the companion performs the move there is no cut-in. CreatureMove plays the companion's own
// lead-in before this table begins.
constexpr u8 kDigCompanionSteps[] = {S_DIG_START, S_DIG_SINK, S_DIG_SPIN, S_DIG_SPIN_UNTIL_FADED, S_DIG_WARP};
constexpr u8 kTeleportSteps[] = {S_CUT_IN_START, S_CUT_IN_WAIT, S_TELEPORT_START, S_TELEPORT_SPIN, S_TELEPORT_SPIN_UNTIL_FADED, S_TELEPORT_WARP};
// The camera and sound start with the companion's lead-in, so S_COMPANION_JOIN takes the place of
// S_TELEPORT_START and only adds the movements.
constexpr u8 kTeleportCompanionSteps[] = {S_COMPANION_HOP, S_COMPANION_LEAD_IN, S_COMPANION_JOIN, S_TELEPORT_SPIN, S_TELEPORT_SPIN_UNTIL_FADED, S_TELEPORT_WARP};
constexpr u8 kArrivalSteps[] = {S_ARRIVE_FADE_IN, S_ARRIVE_ZOOM, S_ARRIVE_SPIN, S_ARRIVE_END};

// One record per sequence, owned by the task and freed by RunSteps. It has to start zeroed: null
// task slots mean nothing is running, and step, spins and state all count from 0.
struct FieldMoveEnv {
  // Index into the table in use, not an S_ value.
  u32 step;
  u32 spins;
  u32 withCompanion;
  u32 kind;
  SysTask *playerMovement;
  SysTask *companionMovement;
  SysTask *cutIn;
  SysTask *camera;
  MapObject *player;
  FieldSystem *fs;
  Vren *creature;
  Field3dObjectTask *digTrail;
  // Phase of CreatureMove ahead of the step table; the rope and the arrival leave it at 0.
  u32 state;
};

MapObject *Companion(FieldMoveEnv *e) { return e->withCompanion ? FollowVren_GetMapObject(e->fs) : nullptr; }

// Replaces the movement in a slot. The old task is deleted first, since overwriting the slot would
// lose the only pointer to it. A null object leaves the slot null, which Finished reads as done,
// so a missing player or companion cannot stall a sequence.
void Move(SysTask **slot, MapObject *o, const u16 (*list)[2]) {
  if (*slot) EventObjectMovementMan_Delete(*slot);
  *slot = o ? EventObjectMovementMan_Create(o, list) : nullptr;
}
void MoveBoth(FieldMoveEnv *e, const u16 (*list)[2]) {
  Move(&e->playerMovement, e->player, list);
  if (e->withCompanion) Move(&e->companionMovement, Companion(e), list);
}
// An empty slot counts as finished, which lets steps wait on both movements even when the player
// is alone.
bool Finished(SysTask *movement) { return !movement || EventObjectMovementMan_IsFinish(movement); }
void DeleteMovements(FieldMoveEnv *e) {
  if (e->playerMovement) EventObjectMovementMan_Delete(e->playerMovement);
  if (e->companionMovement) EventObjectMovementMan_Delete(e->companionMovement);
  e->playerMovement = e->companionMovement = nullptr;
}

// The camera may be null afterwards; later users of the slot check for that and carry on without
// the zoom.
void StartCamera(FieldMoveEnv *e, s32 frames) {
  e->camera = ov01_021FCD2C(e->fs, HEAP_EFFECTS);
  if (e->camera) ov01_021FCD8C(e->camera, CAMERA_CLOSE_IN, kCameraCloseIn, frames);
}
void EndCamera(FieldMoveEnv *e) {
  if (e->camera) ov01_021FCD78(e->camera);
  e->camera = nullptr;
}

// Type 0 fades out on departure and type 1 fades in on arrival.
void Fade(u32 type, u16 colour) { BeginNormalPaletteFade(0, type, type, colour, FADE_STEPS, 1, HEAP_EFFECTS); }

// A spin restarted once it has finished; the eighth starts the fade.
u32 Spin(FieldMoveEnv *e, u16 colour) {
  if (!Finished(e->playerMovement) || !Finished(e->companionMovement)) return STEP_WAIT;
  MoveBoth(e, sSpinMovement);
  // With DEPARTURE_SPINS at 7, the passes that see 0 to 6 wait for another turn. The pass that
  // sees 7 has already started its spin above, so the figures keep turning as the fade begins.
  if (e->spins++ < DEPARTURE_SPINS) return STEP_WAIT;
  Fade(0, colour);
  return STEP_NEXT;
}

u32 SpinUntilFaded(FieldMoveEnv *e) {
  // Spins are restarted before the fade is tested, so nobody stands still while the screen is
  // still partly visible. Once the fade is over, the movements are deleted even in mid-turn.
  if (Finished(e->playerMovement) && Finished(e->companionMovement)) MoveBoth(e, sSpinMovement);
  if (!IsPaletteFadeFinished()) return STEP_WAIT;
  DeleteMovements(e);
  EndCamera(e);
  return STEP_NEXT;
}

LocalFieldData *Local(FieldMoveEnv *e) { return Save_LocalFieldData_Get(e->fs->saveData); }

u32 WarpTo(TaskManager *task, const Location &to, u32 kind) {
  TaskManager_JumpToEscapeWarp(task, &to, kind);
  return STEP_DONE;
}

u32 CutInStart(FieldMoveEnv *e) {
  e->cutIn = ov02_02249458(e->fs, CUT_IN_STANDARD, e->creature,
                           PlayerProfile_GetTrainerGender(Save_PlayerData_GetProfile(e->fs->saveData)));
  return STEP_NEXT;
}
u32 CutInWait(FieldMoveEnv *e) {
  // If no cut-in was created, the wait passes at once, but the call on the field system below
  // still runs.
  if (e->cutIn && !ov02_0224953C(e->cutIn)) return STEP_WAIT;
  if (e->cutIn) ov02_02249548(e->cutIn);
  e->cutIn = nullptr;
  ov01_02205D68(e->fs);
  return STEP_NEXT;
}

u32 RunStep(TaskManager *task, FieldMoveEnv *e, u8 step) {
  FieldSystem *fs = e->fs;
  switch (step) {
  case S_START:
    StartCamera(e, CAMERA_FRAMES);
    MoveBoth(e, sDepartureMovement);
    PlaySE(SE_ROPE_AND_DIG);
    return STEP_NEXT;
  case S_SPIN:
  case S_DIG_SPIN: return Spin(e, kWhite);
  case S_TELEPORT_SPIN: return Spin(e, kBlack);
  case S_SPIN_UNTIL_FADED:
  case S_TELEPORT_SPIN_UNTIL_FADED: return SpinUntilFaded(e);
  case S_DIG_SPIN_UNTIL_FADED: {
    const u32 r = SpinUntilFaded(e);
    // The trail is removed only once the screen is covered. It is null when the player was
    // surfing, as S_DIG_SINK creates none then.
    if (r == STEP_NEXT && e->digTrail) Field3dEffect_DeleteDigTrail(e->digTrail), e->digTrail = nullptr;
    return r;
  }
  // Rope and dig both leave for the escape destination held in the save; teleport overwrites that
  // same entry in S_TELEPORT_WARP.
  case S_WARP: return WarpTo(task, *LocalFieldData_GetSpecialSpawnWarpPtr(Local(e)), KIND_ESCAPE_ROPE);
  case S_DIG_WARP: return WarpTo(task, *LocalFieldData_GetSpecialSpawnWarpPtr(Local(e)), KIND_DIG);
  case S_CUT_IN_START: return CutInStart(e);
  case S_CUT_IN_WAIT: return CutInWait(e);
  case S_DIG_START:
    StartCamera(e, CAMERA_FRAMES);
    MoveBoth(e, sDigMovement1);
    PlaySE(SE_ROPE_AND_DIG);
    return STEP_NEXT;
  case S_DIG_SINK:
    // The first dig movement has to end before the second replaces it, because Move would cut it
    // short. Spin then waits for the second in the same way.
    if (!Finished(e->playerMovement) || !Finished(e->companionMovement)) return STEP_WAIT;
    MoveBoth(e, sDigMovement2);
    if (PlayerAvatar_GetState(fs->playerAvatar) != PLAYER_STATE_SURFING)
      e->digTrail = e->withCompanion ? Field3dEffect_CreateDigTrailWithCompanion(fs) : Field3dEffect_CreateDigTrail(fs);
    return STEP_NEXT;
  case S_TELEPORT_START:
    StartCamera(e, CAMERA_FRAMES);
    // Only the solo table uses this step, so the companion's slot stays empty and the spins wait
    // on the player alone.
    Move(&e->playerMovement, e->player, sDepartureMovement);
    PlaySE(SE_TELEPORT);
    return STEP_NEXT;
  case S_TELEPORT_WARP: {
    // The blackout spawn's fly destination, whose special warp becomes the
    // next escape destination.
    const u16 spawn = LocalFieldData_GetBlackoutSpawn(Local(e));
    Location fly, special;
    GetFlyWarpData(spawn, &fly);
    GetSpecialSpawnWarpData(spawn, &special);
    *LocalFieldData_GetSpecialSpawnWarpPtr(Local(e)) = special;
    return WarpTo(task, fly, KIND_TELEPORT);
  }
  case S_COMPANION_HOP:
    ov01_022060B8(fs, COMPANION_REACTION_HOP, 1);
    return STEP_NEXT;
  case S_COMPANION_LEAD_IN:
    StartCamera(e, CAMERA_FRAMES);
    Move(&e->companionMovement, Companion(e), sCompanionLeadInMovement);
    PlaySE(SE_TELEPORT);
    return STEP_NEXT;
  case S_COMPANION_JOIN:
    // The player stays put during the companion's lead-in; from here both depart together and spin
    // in step.
    if (!Finished(e->companionMovement)) return STEP_WAIT;
    MoveBoth(e, sDepartureMovement);
    return STEP_NEXT;
  case S_ARRIVE_FADE_IN:
    // Matches the departure colours: black for teleport, white for rope and dig.
    Fade(1, e->kind == KIND_TELEPORT ? kBlack : kWhite);
    // A single frame puts the camera close in straight away, so the picture fades in already
    // zoomed and can then draw back.
    StartCamera(e, 1);
    Move(&e->playerMovement, e->player, sSpinMovement);
    return STEP_NEXT;
  case S_ARRIVE_ZOOM:
    if (Finished(e->playerMovement)) Move(&e->playerMovement, e->player, sSpinMovement);
    if (!IsPaletteFadeFinished()) return STEP_WAIT;
    // The same camera task is given a new target of 0 over 60 frames, much slower than the 15
    // frames of the departure.
    if (e->camera) ov01_021FCD8C(e->camera, CAMERA_BACK, 0, CAMERA_ARRIVAL_FRAMES);
    return STEP_NEXT;
  case S_ARRIVE_SPIN:
    if (!Finished(e->playerMovement)) return STEP_WAIT;
    // The spin still running from the fade ends first. Passes that see 0, 1 and 2 then start three
    // more turns, and the pass that sees 3 starts the closing movement instead.
    if (e->spins++ >= ARRIVAL_SPINS) {
      Move(&e->playerMovement, e->player, sArrivalEndMovement);
      return STEP_NEXT;
    }
    Move(&e->playerMovement, e->player, sSpinMovement);
    return STEP_WAIT;
  default:
    // The closing movement and the camera's return run side by side, and the later of the two
    // decides when the arrival ends.
    if (!Finished(e->playerMovement) || (e->camera && !ov01_021FCD6C(e->camera))) return STEP_WAIT;
    EndCamera(e);
    DeleteMovements(e);
    return STEP_DONE;
  }
}

// Runs the table's steps for this frame; true once the record is freed.
template <size_t N> bool RunSteps(TaskManager *task, FieldMoveEnv *e, const u8 (&steps)[N]) {
  while (e->step < N) {
    switch (RunStep(task, e, steps[e->step])) {
    case STEP_WAIT: return false;
    case STEP_NEXT: e->step++; continue;
    default: Heap_Free(e); return true;
    }
  }
  Heap_Free(e);
  return true;
}

FieldMoveEnv *NewEnv(FieldSystem *fs, u32 heapId, u32 kind) {
  auto *e = static_cast<FieldMoveEnv *>(AllocZeroedFieldMoveEnv(heapId, sizeof(FieldMoveEnv)));
  if (!e) return nullptr;
  e->fs = fs, e->kind = kind;
  // Without an avatar the player stays null and its movements are skipped.
  e->player = fs->playerAvatar ? PlayerAvatar_GetMapObject(fs->playerAvatar) : nullptr;
  return e;
}

bool NotRiding(FieldSystem *fs) {
  const u32 state = PlayerAvatar_GetState(fs->playerAvatar);
  return state != PLAYER_STATE_CYCLING && state != PLAYER_STATE_SURFING;
}

// The companion digs or teleports itself when it is shown beside the
// player and is the creature that uses the move.
bool CompanionPerforms(FieldSystem *fs, u32 slot) { return ov01_02206268(fs) && ov01_022062CC(fs) == slot; }

// A departure whose record could not be made lets everyone go and ends.
BOOL EndWithout(TaskManager *task) {
  MapObjectManager_UnpauseAllMovement(TaskManager_GetFieldSystem(task)->mapObjectManager);
  return TRUE;
}

// Dig's and teleport's companion phase, then their step table.
template <size_t A, size_t W> BOOL CreatureMove(TaskManager *task, u32 type, const u8 (&alone)[A], const u8 (&with)[W]) {
  auto *e = static_cast<FieldMoveEnv *>(TaskManager_GetEnvironment(task));
  if (!e) return EndWithout(task);
  FieldSystem *fs = e->fs;
  switch (e->state) {
  case 0:
    // The state advances before the subtask is called, so the task resumes at the next phase
    // instead of calling it again.
    e->state = 1;
    if (e->withCompanion) TaskManager_Call(task, ov01_02205A60, nullptr);
    return FALSE;
  case 1:
    e->state = 2;
    if (e->withCompanion) {
      u32 hops = 1;
      // When this check passes for the move's type, mood rises by 1 if a mood record exists, and
      // the call below receives 2 instead of 1.
      if (ov02_02250780(fs, type)) {
        if (fs->companionMood) FieldSystem_UnkSub108_AddVrenMood(fs->companionMood, 1);
        hops = 2;
      }
      ov02_022507B4(fs, hops);
    }
    return FALSE;
  case 2:
    e->state = 3;
    if (e->withCompanion && e->creature)
      PlayCry((u16)GetVrenData(e->creature, BOX_VREN_SPECIES, nullptr), (u8)GetVrenData(e->creature, VREN_FORM, nullptr));
    return FALSE;
  default:
    // Non-zero while the cry still plays.
    if (e->withCompanion && IsCryFinished()) return FALSE;
    if (e->withCompanion) RunSteps(task, e, with);
    else RunSteps(task, e, alone);
    // FALSE even after the last step: by then the warp step has redirected this task, which has to
    // keep running to carry out the warp.
    return FALSE;
  }
}

} // namespace

// Callers must accept null: after the assertion the creators pass it on, and the tasks test for a
// missing record before using it.
void *AllocZeroedFieldMoveEnv(u32 heapId, u32 size) {
  void *block = Heap_AllocAtEnd(heapId, size);
  if (!block) {
    QJX_AssertFail();
    return nullptr;
  }
  std::memset(block, 0, size);
  return block;
}

void *CreateFieldEscapeRopeTaskEnv(FieldSystem *fs, u32 heapId) {
  FieldMoveEnv *e = NewEnv(fs, heapId, KIND_ESCAPE_ROPE);
  // The rope takes along any active companion, with no creature or slot to match, but not while
  // the player is cycling or surfing.
  if (e) e->withCompanion = NotRiding(fs) && FollowVren_IsActive(fs);
  return e;
}

BOOL Task_FieldEscapeRope(TaskManager *task) {
  auto *e = static_cast<FieldMoveEnv *>(TaskManager_GetEnvironment(task));
  if (!e) return EndWithout(task);
  RunSteps(task, e, kEscapeRopeSteps);
  return FALSE;
}

void *FieldMoveTask_CreateDigEnvironment(FieldSystem *fs, Vren *creature, u32 slot, u32 heapId) {
  FieldMoveEnv *e = NewEnv(fs, heapId, KIND_DIG);
  if (!e) return nullptr;
  e->creature = creature;
  // The slot decides who digs: a match with the companion shown selects the table without a
  // cut-in.
  e->withCompanion = CompanionPerforms(fs, slot);
  return e;
}

BOOL Task_FieldDig(TaskManager *task) { return CreatureMove(task, TYPE_DIG, kDigSteps, kDigCompanionSteps); }

void *FieldMoveTask_CreateTeleportEnvironment(FieldSystem *fs, Vren *creature, u32 slot, u32 heapId) {
  FieldMoveEnv *e = NewEnv(fs, heapId, KIND_TELEPORT);
  if (!e) return nullptr;
  e->creature = creature;
  // Teleport additionally requires that the player is neither cycling nor surfing; otherwise the
  // solo table with the cut-in runs.
  e->withCompanion = CompanionPerforms(fs, slot) && NotRiding(fs);
  return e;
}

BOOL Task_FieldTeleport(TaskManager *task) {
  return CreatureMove(task, TYPE_TELEPORT, kTeleportSteps, kTeleportCompanionSteps);
}

// withCompanion and the creature stay zero, so the arrival moves the player alone.
void *CreateFieldMoveArrivalTaskEnv(FieldSystem *fs, u32 heapId, u32 kind) { return NewEnv(fs, heapId, kind); }

BOOL Task_FieldMoveArrival(TaskManager *task) {
  auto *e = static_cast<FieldMoveEnv *>(TaskManager_GetEnvironment(task));
  if (!e) return TRUE;
  // Unlike the departures, the result is returned: no warp follows, so the task ends in the frame
  // that frees the record.
  return RunSteps(task, e, kArrivalSteps);
}

} // namespace QZ_NS
