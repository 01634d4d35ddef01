// The speed hooks read one host setting each; the windows log only their
// changes. A running step shortened to one frame would be missed by the
// player's move state, so it is noted here and reported once.
#include "e/player_avatar.h"
#include "e/port_speed.h"

#include <climits>
#include <cstdio>

#include "base/machine_mem.h"
#include "host/options.h"
#include "host/frame_hooks.h"
#include "host/ovl.h"
#include "host/speed.h"
#include "os/os_tick.h"

#include "e/field_save.h"
#include "e/field_system.h"
#include "e/map_events.h"
#include "e/field_task.h"
#include "e/save_data.h"
#include "e/services.h"
#include "e/vars_flags.h"

namespace QZ_NS {

namespace {

// Turns the host's speed settings into values for fades, text, steps and saves, and keeps a short
// memory of the player's movement. The window functions log a change of state and pass a speed or
// switch to the host. PortSpeed4_NoteRunStep fills sRunStep, and the other run-step functions
// judge its age by the vertical blank count. PortSpeed4_MoveLog prints position changes when an
// option enables it, and PortSave4_Frame tells the host whether saving is possible and carries out
// a save it asks for.
enum : u32 {
  STEP_1F_LIFETIME = 4,  // vertical blanks a one-frame step's note holds
  STEP_1F_STALE = 3,     // past this many the note is dropped at the next step
  TEXT_CHARS_INSTANT = 1024,
  MOVE_KIND_STEP_ENDED = 3,
};

// The object, animation, frame count and blank belong to the latest step noted, whatever its
// length. The from and to tiles are written only for a one-frame step and have meaning only while
// oneFrameStep is set.
struct RunStep {
  MapObject *object;
  s32 animation, frames;
  u32 vblank;
  BOOL oneFrameStep;
  s32 fromX, fromZ, toX, toZ;
};

struct MoveLogState {
  int level;  // -1 before QZPORT_MOVELOG4 is read
  int tileX, tileZ, followerX, followerZ;
  int pixelX, pixelZ, followerPixelX, followerPixelZ;
  u32 vblank;
  int ends;
};

} // namespace

QZ_MACHBSS static RunStep sRunStep;
QZ_MACHBSS static BOOL sTransitionOn, sSaveOn, sEncounterOn, sFollowerActive;
QZ_MACHDATA static MoveLogState sMoveLog = {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

static int SettingOf(const char *key) { return SIM_UISettingGet(key); }

void PortSpeed4_Fade(int *duration, int *framesPerStep) {
  const int setting = SettingOf("fadespeed");
  if (setting == 3) {
    *duration = *framesPerStep = 1;
    return;
  }
  if (setting != 1 && setting != 2) return;
  // One halving is made per setting level, on the frames per step first and on the duration once
  // those are down to 1. Setting 2 with a duration of 6 and 2 frames per step gives 1 frame per
  // step, then a duration of 3. Rounding up keeps both from reaching 0.
  for (int i = 0; i < setting; i++) {
    if (*framesPerStep > 1)
      *framesPerStep = (*framesPerStep + 1) / 2;
    else if (*duration > 1)
      *duration = (*duration + 1) / 2;
  }
}

static void LogChange(BOOL active, BOOL *on, const char *what, int speed, bool withSpeed) {
  // Both sides are reduced to true or false, so repeated calls with the same state print nothing.
  if ((active != 0) == (*on != 0)) return;
  if (withSpeed)
    std::fprintf(stderr, "qzport: %s %s (frame %u, speed %d)\n", what, active ? "start" : "end", OS_GetVBlankCount(),
                 speed);
  else
    std::fprintf(stderr, "qzport: %s %s (frame %u)\n", what, active ? "start" : "end", OS_GetVBlankCount());
  *on = active != 0;
}

void PortSpeed4_TransitionWindow(BOOL active) {
  const int fade = SettingOf("fadespeed");
  // Setting 1 gives speed 2 and any higher one gives 4. An inactive window or a setting below 1
  // sends 0 to the host, which the log shows as speed 1.
  const int speed = !active || fade < 1 ? 0 : fade == 1 ? 2 : 4;
  LogChange(active, &sTransitionOn, "transition", speed ? speed : 1, true);
  SIM_SetTransition(speed);
}

void PortSpeed4_SaveWindow(BOOL active) {
  const int value = active ? SettingOf("savespeed") : 0;
  LogChange(active, &sSaveOn, "save", value < 2 ? 1 : value, true);
  SIM_SetSave(value >= 2 ? value : 0);
}

void PortSpeed4_EncounterWindow(BOOL active) {
  LogChange(active, &sEncounterOn, "encounter effect", 0, false);
  PortOvl_SetEncounter(active != 0);
}

int PortSpeed4_TextChars(void) {
  switch (SettingOf("textspeed")) {
    case 3: return (int)TEXT_CHARS_INSTANT;
    default: return 0;  // 1 and 2 leave the printer's own speed
  }
}

int PortSpeed4_Steps(const char *key, int maximum) {
  const int v = SettingOf(key);
  // Settings 2 and 3 give one step, 4 and above give two, and the caller's maximum caps that:
  // surfing at setting 4 works out as 2 and returns 1.
  const int steps = v < 2 ? 0 : v < 4 ? 1 : 2;
  return steps < maximum ? steps : maximum;
}

int PortSpeed4_WalkSteps(void) { return PortSpeed4_Steps("walkspeed", 2); }
int PortSpeed4_SurfSteps(void) { return PortSpeed4_Steps("surfspeed", 1); }
int PortSpeed4_RunSteps(void) { return PortSpeed4_Steps("runspeed", 2); }

void PortSpeed4_SetFollower(BOOL active) { sFollowerActive = active != 0; }

BOOL PortSpeed4_FollowFast(void) {
  return sFollowerActive && (SettingOf("walkspeed") >= 2 || SettingOf("runspeed") >= 2);
}

int PortSpeed4_TrackLooks(void) { return PortSpeed4_RunSteps() == 2 ? 2 : 1; }

int PortSpeed4_FollowRunAdd(void) {
  switch (PortSpeed4_RunSteps()) {
    case 1: return 4;
    case 2: return 68;
    default: return 0;
  }
}

void PortSpeed4_NoteRunStep(MapObject *object, int animation, int frames, int fromX, int fromZ, int toX, int toZ) {
  RunStep &r = sRunStep;
  const u32 now = OS_GetVBlankCount();
  // A longer step refreshes vblank but leaves the flag alone, so an old flag has to go first or it
  // would look fresh again. After a one-frame step at blank 100, a longer step at 103 keeps the
  // flag and one at 104 drops it.
  if (now - r.vblank > STEP_1F_STALE) r.oneFrameStep = FALSE;
  if (frames == 1) {
    r.oneFrameStep = TRUE;
    r.fromX = fromX, r.fromZ = fromZ, r.toX = toX, r.toZ = toZ;
  }
  r.object = object;
  r.animation = animation;
  r.frames = frames;
  r.vblank = now;
}

BOOL PortSpeed4_TakeStep1F(void) {
  RunStep &r = sRunStep;
  const BOOL taken = r.oneFrameStep && OS_GetVBlankCount() - r.vblank < STEP_1F_LIFETIME;
  // The note can be taken once, and an expired one is cleared too. Noted at blank 100, it is still
  // good at 103 and gives FALSE at 104.
  r.oneFrameStep = FALSE;
  return taken;
}

void PortSpeed4_Step1FPrev(MapObject *object, int x, int z, int *previousX, int *previousZ) {
  const RunStep &r = sRunStep;
  // This reads the note without clearing it, so it has to run before PortSpeed4_TakeStep1F.
  if (!r.oneFrameStep || object != r.object) return;
  // The previous tile is rewritten only when it already equals the current one and that is where
  // the step ended. For a step from 5,7 to 6,7 with both at 6,7, the previous tile becomes 5,7 and
  // the movement shows again.
  if (x != r.toX || z != r.toZ || *previousX != x || *previousZ != z) return;
  *previousX = r.fromX;
  *previousZ = r.fromZ;
}

int PortSpeed4_RunStepAnim(MapObject *object, int status) {
  const RunStep &r = sRunStep;
  // The animation is held for twice the step's length, which bridges the gap to the next step: 8
  // frames noted at blank 100 count up to blank 115. A nonzero status takes precedence.
  if (status == 0 && object == r.object && r.frames > 0 && OS_GetVBlankCount() - r.vblank < 2u * (u32)r.frames)
    return r.animation;
  return status;
}

void PortSpeed4_MoveLog(int x, int z, int pixelX, int pixelZ, int followerX, int followerZ, int followerPixelX,
                        int followerPixelZ, int state, int moveKind) {
  MoveLogState &m = sMoveLog;
  // The option is read on the first call only, so a later change to it has no effect.
  if (m.level < 0) m.level = (int)QzOptionInt("QZPORT_MOVELOG4", 0, 0, INT_MAX);
  if (m.level == 0) return;
  const u32 vb = OS_GetVBlankCount();
  if (m.level >= 2 && (pixelX != m.pixelX || pixelZ != m.pixelZ || followerPixelX != m.followerPixelX ||
                       followerPixelZ != m.followerPixelZ))
    std::fprintf(stderr, "move4px: vb=%u px=%d,%d fpx=%d,%d\n", vb, pixelX, pixelZ, followerPixelX, followerPixelZ);
  m.pixelX = pixelX, m.pixelZ = pixelZ, m.followerPixelX = followerPixelX, m.followerPixelZ = followerPixelZ;
  // The count runs on from the start of logging and is never reset; a tile line shows the total so
  // far.
  if (moveKind == (int)MOVE_KIND_STEP_ENDED) m.ends++;
  if (x != m.tileX || z != m.tileZ) {
    std::fprintf(stderr, "move4: vb=%u tile=%d,%d dt=%u follower=%d,%d state=%d ends=%d\n", vb, x, z, vb - m.vblank,
                 followerX, followerZ, state, m.ends);
    // The blank is stored only when the tile changes, so dt in the next line is the time spent on
    // one tile.
    m.tileX = x, m.tileZ = z, m.vblank = vb;
  }
  if (followerX != m.followerX || followerZ != m.followerZ) {
    std::fprintf(stderr, "move4f: vb=%u follower=%d,%d player=%d,%d state=%d\n", vb, followerX, followerZ, x, z,
                 state);
    m.followerX = followerX, m.followerZ = followerZ;
  }
}

// ---------------------------------------------------------------- save first

BOOL PortSave4_Place(FieldSystem *fs) {
  u32 mode = fs->mapLoadMode;
  if (fs->location->mapId == 265) mode = MAP_LOAD_MODE_OVERWORLD;
  if (mode == MAP_LOAD_MODE_UNION_ROOM || mode == MAP_LOAD_MODE_COLOSSEUM) return FALSE;
  // Battle tower mode skips the mystery zone test; the flag and ownership checks below still apply
  // to it.
  if (mode != MAP_LOAD_MODE_BATTLE_TOWER && !FieldSystem_MapIsNotMysteryZone(fs)) return FALSE;
  VarsFlags *vars = Save_VarsFlags_Get(fs->saveData);
  return !Save_VarsFlags_CheckSafariSysFlag(vars) && !Save_VarsFlags_CheckBugContestFlag(vars) &&
         !Save_VarsFlags_CheckOskabelSysFlag(vars) && !FieldSystem_MapIsBattleTowerMultiPartnerSelectRoom(fs) &&
         !Save_FileDoesNotBelongToPlayer(fs->saveData);
}

void PortSave4_Frame(FieldSystem *fs) {
  // The pointer tests come first because PortSave4_Place reads through location and saveData
  // without checking them.
  const BOOL possible = fs && fs->applications && fs->playerAvatar && fs->location && fs->saveData &&
                        FieldSystem_IsPlayerMovementAllowed(fs) && PortSave4_Place(fs);
  // The host is told on every call, including when saving is not possible, so its view doesn't go
  // stale.
  PortSaveFirst_Can(possible);
  if (!possible) return;
  const u32 moveState = PlayerAvatar_GetPlayerMoveState(fs->playerAvatar);
  // This test comes before PortSaveFirst_Take, so a request is not taken up in the middle of a
  // step.
  if (moveState != 0 && moveState != MOVE_KIND_STEP_ENDED) return;
  if (!PortSaveFirst_Take()) return;
  const BOOL saved = Field_SaveGameNormal(fs);
  PortSaveFirst_Done(saved, "the game's sav");
}

} // namespace QZ_NS
