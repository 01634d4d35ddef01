// The speed hooks read one host setting each; the windows log only their
// changes. A running step shortened to one frame would be missed by the
// player's move state, so it is noted here and reported once.
#include "f/battle_tower_field.h"
#include "f/port_speed.h"

#include <cstdio>
#include <cstdlib>

#include "base/machine_mem.h"
#include "host/options.h"
#include "host/ovl.h"
#include "host/speed.h"
#include "os/os_tick.h"
#include "host/frame_hooks.h"

#include "f/field_system.h"
#include "f/field_task.h"
#include "f/overworld_state.h"
#include "f/save_data.h"
#include "f/player_avatar.h"
#include "f/services.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"

namespace QZ_NS {

namespace {

// Turns the host's speed settings into step counts, fade lengths and window speeds, and runs saves
// the host asks for. The window functions pass their state on at each call but log only when it
// flips. PortSpeed4_NoteRunStep records the latest running step, and the functions after it use
// that record to report a one-frame step, rebuild its previous tile or hold its animation.
// PortSave4_Frame takes a pending save request only when the field is idle and the place allows
// it.
enum : u32 {
  STEP_1F_LIFETIME = 4,  // vertical blanks a one-frame step's note holds
  TEXT_SPEED_INSTANT = 3,
  TEXT_CHARS_INSTANT = 1024,
  MOVE_STATE_STEP_ENDED = 3,
};

// The values last seen, kept so that the log prints changes only. The count of ended steps is a
// running total.
struct MoveLogState {
  int mode;  // -1 before QZPORT_MOVELOG4 is read
  int tileX, tileZ, pixelX, pixelZ;
  int followerTileX, followerTileZ, followerPixelX, followerPixelZ;
  u32 vblank;
  int ends;
};

} // namespace

// Set while a one-frame step waits to be reported; the tiles below are its start and its goal.
QZ_MACHBSS static BOOL sStep1F;
QZ_MACHBSS static int sStep1FFromX, sStep1FFromZ, sStep1FToX, sStep1FToZ;
// The latest running step of whatever length. Its time stamp also serves as the age of the
// one-frame note.
QZ_MACHBSS static MapObject *sRunObj;
QZ_MACHBSS static int sRunAnim, sRunFrames;
QZ_MACHBSS static u32 sRunVBlank;
QZ_MACHBSS static BOOL sTransitionOn, sSaveOn, sEncounterOn;
QZ_MACHDATA static MoveLogState sMoveLog = {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Rounds up, so 5 becomes 3 and a count of 1 never falls to 0.
static int HalveUp(int n) { return (n + 1) / 2; }

// One call shortens one value: the frames per step until they reach 1, then the steps.
static void Halve(int *steps, int *frames) {
  if (*frames >= 2)
    *frames = HalveUp(*frames);
  else if (*steps >= 2)
    *steps = HalveUp(*steps);
}

void PortSpeed4_Fade(int *steps, int *framesPerStep) {
  switch (SIM_UISettingGet("fadespeed")) {
    case 3: *steps = *framesPerStep = 1; break;
    // Two halvings can fall on different values: 6 steps of 2 frames become 6 of 1, then 3 of 1.
    case 2: Halve(steps, framesPerStep); Halve(steps, framesPerStep); break;
    case 1: Halve(steps, framesPerStep); break;
    default: break;
  }
}

void PortSpeed4_TransitionWindow(BOOL active) {
  const int fade = SIM_UISettingGet("fadespeed");
  // An inactive window or a setting below 1 gives 0, setting 1 gives 2, and higher ones give 4.
  // The log writes 0 as speed 1.
  const int speed = !active || fade < 1 ? 0 : fade == 1 ? 2 : 4;
  // Both sides are reduced to true or false first, since a BOOL may hold another nonzero value.
  if ((active != 0) != (sTransitionOn != 0)) {
    std::fprintf(stdout, "qzport: transition %s (frame %u, speed %d)\n", active ? "start" : "end", OS_GetVBlankCount(),
                 speed ? speed : 1);
    sTransitionOn = active != 0;
  }
  SIM_SetTransition(speed);
}

void PortSpeed4_SaveWindow(BOOL active) {
  const int speed = active ? SIM_UISettingGet("savespeed") : 0;
  if ((active != 0) != (sSaveOn != 0)) {
    std::fprintf(stdout, "qzport: save %s (frame %u, speed %d)\n", active ? "start" : "end", OS_GetVBlankCount(),
                 speed < 2 ? 1 : speed);
    sSaveOn = active != 0;
  }
  // Settings below 2 are passed on as 0, though the log shows them as speed 1.
  SIM_SetSave(speed < 2 ? 0 : speed);
}

void PortSpeed4_EncounterWindow(BOOL active) {
  if ((active != 0) != (sEncounterOn != 0)) {
    std::fprintf(stderr, "qzport: encounter %s (frame %u)\n", active ? "start" : "end", OS_GetVBlankCount());
    sEncounterOn = active != 0;
  }
  PortOvl_SetEncounter(active != 0);
}

int PortSpeed4_TextChars(void) {
  return SIM_UISettingGet("textspeed") == (int)TEXT_SPEED_INSTANT ? (int)TEXT_CHARS_INSTANT : 0;
}

static int PortSpeed4_Steps(const char *key, int maximum) {
  const int v = SIM_UISettingGet(key);
  // Settings 0 and 1 give 0, 2 and 3 give 1, and 4 or more gives 2, before the cap. Surfing is
  // capped at 1, so its setting 4 still gives 1.
  const int steps = v < 2 ? 0 : v < 4 ? 1 : 2;
  return steps < maximum ? steps : maximum;
}

int PortSpeed4_WalkSteps(void) { return PortSpeed4_Steps("walkspeed", 2); }
int PortSpeed4_RunSteps(void) { return PortSpeed4_Steps("runspeed", 2); }
int PortSpeed4_SurfSteps(void) { return PortSpeed4_Steps("surfspeed", 1); }

int PortSpeed4_TrackLooks(void) { return PortSpeed4_RunSteps() == 2 ? 2 : 1; }

// Derived from the run steps rather than from the setting, so it changes at the same thresholds as
// the player's run.
int PortSpeed4_FollowRunAdd(void) {
  switch (PortSpeed4_RunSteps()) {
    case 1: return 4;
    case 2: return 68;
    default: return 0;
  }
}

void PortSpeed4_NoteRunStep(MapObject *object, int anim, int frames, int fromX, int fromZ, int toX, int toZ) {
  const u32 now = OS_GetVBlankCount();
  // The old note's age must be judged before the time stamp is replaced below. Unsigned
  // subtraction keeps this right when the counter wraps. A longer step within four blanks keeps
  // the note and renews its age: noted at 100 and followed at 102, it holds through 105.
  if (now - sRunVBlank >= STEP_1F_LIFETIME) sStep1F = FALSE;
  if (frames == 1) {
    sStep1F = TRUE;
    sStep1FFromX = fromX;
    sStep1FFromZ = fromZ;
    sStep1FToX = toX;
    sStep1FToZ = toZ;
  }
  sRunObj = object;
  sRunAnim = anim;
  sRunFrames = frames;
  sRunVBlank = now;
}

BOOL PortSpeed4_TakeStep1F(void) {
  const BOOL taken = sStep1F && OS_GetVBlankCount() - sRunVBlank < STEP_1F_LIFETIME;
  // Cleared even when it has expired, so a step is reported at most once.
  sStep1F = FALSE;
  return taken;
}

// Acts only when the object stands on the step's goal and its previous tile is already the same,
// meaning the move went unseen. After a step from (4,7) to (5,7), a previous tile of (5,7) goes
// back to (4,7). It reads the note without clearing it, so it must come before
// PortSpeed4_TakeStep1F.
void PortSpeed4_Step1FPrev(MapObject *object, int x, int z, int *prevX, int *prevZ) {
  if (!sStep1F || object != sRunObj) return;
  if (x != sStep1FToX || z != sStep1FToZ) return;
  if (*prevX != x || *prevZ != z) return;
  *prevX = sStep1FFromX;
  *prevZ = sStep1FFromZ;
}

int PortSpeed4_RunStepAnim(MapObject *object, int status) {
  // A zero status is covered for two blanks per frame of the step: a 4-frame step keeps its
  // animation for 8 blanks from its note.
  if (status == 0 && object == sRunObj && OS_GetVBlankCount() - sRunVBlank < 2u * (u32)sRunFrames) return sRunAnim;
  return status;
}

void PortSpeed4_MoveLog(int tileX, int tileZ, int pixelX, int pixelZ, int followerTileX, int followerTileZ,
                        int followerPixelX, int followerPixelZ, int state, int moveState) {
  MoveLogState &m = sMoveLog;
  if (m.mode < 0) {
    const char *env = QzOptionText("QZPORT_MOVELOG4");
    m.mode = env ? std::atoi(env) : 0;
    // A negative setting becomes 0, or the option would be read again on each call.
    if (m.mode < 0) m.mode = 0;
  }
  if (m.mode == 0) return;
  const u32 vb = OS_GetVBlankCount();
  // Pixel lines need mode 2 or more; mode 1 logs only tile changes.
  if (m.mode >= 2 && (pixelX != m.pixelX || pixelZ != m.pixelZ || followerPixelX != m.followerPixelX ||
                      followerPixelZ != m.followerPixelZ))
    std::fprintf(stderr, "move4px: vb=%u px=%d,%d fpx=%d,%d\n", vb, pixelX, pixelZ, followerPixelX, followerPixelZ);
  m.pixelX = pixelX, m.pixelZ = pixelZ, m.followerPixelX = followerPixelX, m.followerPixelZ = followerPixelZ;
  // Counted before the tile line is printed, so a step ending in this call is in its total.
  if (moveState == (int)MOVE_STATE_STEP_ENDED) m.ends++;
  if (tileX != m.tileX || tileZ != m.tileZ) {
    std::fprintf(stderr, "move4: vb=%u tile=%d,%d dt=%u follower=%d,%d state=%d ends=%d\n", vb, tileX, tileZ,
                 vb - m.vblank, followerTileX, followerTileZ, state, m.ends);
    m.tileX = tileX, m.tileZ = tileZ, m.vblank = vb;
  }
  if (followerTileX != m.followerTileX || followerTileZ != m.followerTileZ) {
    std::fprintf(stderr, "move4f: vb=%u follower=%d,%d player=%d,%d state=%d\n", vb, followerTileX, followerTileZ,
                 tileX, tileZ, state);
    m.followerTileX = followerTileX, m.followerTileZ = followerTileZ;
  }
}

namespace {
// Saving is allowed here: a named field map or the tower, outside the
// safari game, the park and the salon, and with no other save in the way.
BOOL PortSave4_Place(FieldSystem *fs) {
  // This one map counts as a field whatever its load type says, but must still pass the location
  // test, which the tower type skips.
  const u32 type = fs->location->mapId == (s32)MAP_ALWAYS_FIELD_INPUT ? MAP_LOAD_TYPE_FIELD : fs->mapLoadType;
  if (!((type == MAP_LOAD_TYPE_FIELD && FieldSystem_IsInValidLocation(fs)) || type == MAP_LOAD_TYPE_BATTLE_TOWER))
    return FALSE;
  VarsFlags *vars = SaveData_GetVarsFlags(fs->saveData);
  return !SystemFlag_CheckSafariGameActive(vars) && !SystemFlag_CheckInOmbrisk(vars) &&
         !FieldSystem_IsInBattleTowerSalon(fs) && !SaveData_OverwriteCheck(fs->saveData);
}
} // namespace

void PortSave4_Frame(FieldSystem *fs) {
  if (!fs || !fs->processManager || !fs->playerAvatar || !fs->location || !fs->saveData) return;
  if (!fs->processManager->parent || !fs->runningFieldMap) return;
  // Up to here nothing is reported, so the host keeps the last answer it was given.
  if (fs->processManager->paused || FieldSystem_IsRunningTask(fs)) return;
  const BOOL can = PortSave4_Place(fs);
  PortSaveFirst_Can(can);
  if (!can) return;
  const u32 moveState = PlayerAvatar_GetPlayerMoveState(fs->playerAvatar);
  // Between tiles the request is left untaken, so it waits for the step to end instead of being
  // lost.
  if (moveState != 0 && moveState != MOVE_STATE_STEP_ENDED) return;
  // Taking the request comes last, after the checks that could put it off; from here on its
  // outcome is reported either way.
  if (!PortSaveFirst_Take()) return;
  const BOOL ok = FieldSystem_Save(fs);
  PortSaveFirst_Done(ok, ok ? "" : "the game could not be saved");
}

} // namespace QZ_NS
