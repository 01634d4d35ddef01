// The three visitors: one figure after another flies its path and calls
// out, the screen coming back from full brightness before each and
// brightening as it leaves; during the third the map's second person
// briefly stands in its place while the first person and the player turn
// their heads. The screen then returns to normal.
#include <cstring>

#include "base/machine_mem.h"
#include "gx/g3.h"

#include "host/asset.h"

#include "f/field_cutscenes.h"
#include "f/field_map.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/map_object.h"
#include "f/math_util.h"
#include "f/movement_action.h"
#include "f/player_avatar.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/varc.h"

namespace QZ_NS {

namespace {

// A field effect task runs the scene as nested state machines over one shared VisitorScene. The
// outer state goes through arriving, flying, leaving and closing; while flying, ov6_0223F9F4 runs
// the current visitor's path by sequence and then a common last leg by flightStep. Paths set up a
// timed straight move with MoveTo and use it up with Step, often adding a summed cosine to make
// the figure sway. The frame field serves as countdown, move clock and pause counter in turn, so
// each phase depends on what the previous one left there.
constexpr FX_fx32 kOne = 1 << 12;
constexpr s32 BRIGHT = 16;  // master brightness: full white

enum : u32 {
  SCENE_HEAP = 4,
  SCENE_PRIORITY = 1024,
  STATE_ARRIVING = 0,
  STATE_FLYING = 1,
  STATE_LEAVING = 2,
  STATE_CLOSING = 3,
  START_TIMER = 30,
  SE_CALL = 1750,
  CRY_VOLUME = 100,
};

// Flying updates that pass before the screen starts to brighten, by visitor: with 68, the 69th
// update is the first to do so.
constexpr u32 kFlashIntervals[VISITORS] = {68, 38, 390};

struct Visitor {
  u32 modelMember;
  u32 animationMember;
  s32 startX;
  s32 endX, endZ;  // the third visitor's way out
};

}  // namespace

// Filled from the ROM: each visitor's figure in archive 172, where it
// appears, and where the third one leaves to (whole units).
QZ_MACHDATA static Visitor sVisitors[VISITORS];
QZ_ASSET(QZ_GAME_CODE, "three_visitors_sVisitors", sVisitors, "u32*2,s32*3")

namespace {

struct VisitorScene {
  u32 state;
  s16 brightness;
  // Reaches VISITORS once the last one has left; it must not index the visitor tables from then
  // on.
  u32 visitor;
  u32 flightStep;
  u32 sequence;
  // 0 means idle. The third path sets it to 1, and it stops after passing 50.
  u32 turnTimer;
  u32 flashCounter;
  Easy3DObject figure;
  Easy3DModel model;
  Easy3DAnim animation;
  FndAllocator allocator;
  bool loaded;
  s32 frame;
  // runningZ, xOffset and zOffset add up cosine terms from update to update, so a swaying leg must
  // set its own one afresh before it starts.
  FX_fx32 targetX, runningZ, xOffset, zOffset;
  LinearInterp x, z;
  MapObject *secondPerson, *firstPerson, *player;
};

// In C++ the remainder keeps the sign, so 360 is added before the second one: -90 becomes 270. The
// angle then fits the u16.
FX_fx32 Cos(s32 degrees) { return CalcCosineDegrees_Wraparound((u16)((degrees % 360 + 360) % 360)); }

void SetBrightness(VisitorScene *s, s32 level) {
  s->brightness = (s16)level;
  SetScreenMasterBrightness(SCREEN_FADE_MAIN, level);
}

// Brightness up by 2 a frame to full; true once there.
bool Brighten(VisitorScene *s) {
  // The call that reaches full still returns false. From 0, eight calls climb to 16 and the ninth
  // returns true, so full brightness is set one update before callers act on it.
  if (s->brightness >= BRIGHT) return true;
  SetBrightness(s, s->brightness + 2 > BRIGHT ? BRIGHT : s->brightness + 2);
  return false;
}

// Down by 1 a frame to normal; true once there.
bool Darken(VisitorScene *s) {
  if (s->brightness <= 0) return true;
  SetBrightness(s, s->brightness - 1);
  return false;
}

// Loads the figure of the current visitor, so visitor must be below VISITORS. The model comes
// first because both the figure and the animation are built on it.
void ov6_0223EA98(VisitorScene *s) {
  const Visitor &v = sVisitors[s->visitor];
  VARC *archive = VARC_ctor(CUTSCENE_ARCHIVE_FIGURES, SCENE_HEAP);
  ov6_0223FD60(&s->model, archive, v.modelMember, SCENE_HEAP);
  ov6_0223FDAC(&s->figure, &s->model);
  ov6_0223FD70(&s->animation, &s->model, archive, v.animationMember, SCENE_HEAP, &s->allocator);
  ov6_0223FDB4(&s->figure, &s->animation);
  VARC_dtor(archive);
  ov6_0223FDCC(&s->figure, 0, 0, 0);
  ov6_0223FDD4(&s->figure, kOne, kOne, kOne);
  ov6_0223FDC4(&s->figure, TRUE);
  ov6_0223FDA4(&s->animation, 0);
  s->loaded = true;
}

void ov6_0223EB34(VisitorScene *s) {
  // Both the leaving state and the end callback come here, so the flag keeps the same resources
  // from being released twice.
  if (!s->loaded) return;
  ov6_0223FD84(&s->animation, &s->allocator);
  ov6_0223FD68(&s->model);
  s->loaded = false;
}

VEC_Vec Position(const VisitorScene *s) {
  VEC_Vec at;
  Easy3DObject_GetPosition(&s->figure, &at.x, &at.y, &at.z);
  return at;
}

// Only x and z change; the height set on arrival is kept.
void Place(VisitorScene *s, FX_fx32 x, FX_fx32 z) {
  const VEC_Vec at = Position(s);
  ov6_0223FDCC(&s->figure, x, at.y, z);
}

void MoveTo(VisitorScene *s, FX_fx32 x, FX_fx32 z, s32 frames) {
  // The move starts from where the figure is now, including sway from the previous leg, so legs
  // join without a jump.
  const VEC_Vec at = Position(s);
  s->frame = 0;
  ov6_0223FD0C(&s->x, at.x, x, frames * kOne);
  ov6_0223FD0C(&s->z, at.z, z, frames * kOne);
}

// One frame of the move, placing the figure; true when both have arrived.
bool Step(VisitorScene *s) {
  // Both axes are advanced before the results are combined; calling them inside the && would leave
  // z behind while x is still under way.
  const BOOL ax = ov6_0223FD18(&s->x, s->frame * kOne);
  const BOOL az = ov6_0223FD18(&s->z, s->frame * kOne);
  s->frame++;
  Place(s, s->x.current, s->z.current);
  return ax && az;
}

// A path's end: the next visitor's path starts from its beginning.
BOOL End(VisitorScene *s) {
  s->sequence = 0;
  return TRUE;
}

void Cry(u16 species) { Sound_PlayDelayedVoskelCryEx(0, species, 0, CRY_VOLUME, SCENE_HEAP, 0, 0); }

BOOL ov6_0223EBDC(VisitorScene *s) {
  switch (s->sequence) {
  // Falling through takes the first step in the same update that sets the move up, so no update is
  // lost between legs.
  case 0: MoveTo(s, 573 * kOne, 360 * kOne, 20), s->sequence = 1; [[fallthrough]];
  case 1:
    if (Step(s)) Cry(480), s->sequence = 2;
    return FALSE;
  case 2: MoveTo(s, 444 * kOne, 360 * kOne, 20), s->runningZ = 360 * kOne, s->sequence = 3; [[fallthrough]];
  case 3: {
    // Step increments frame, so the value for the sway is taken beforehand.
    const s32 f = s->frame;
    const bool arrived = Step(s);
    // At 9 degrees a step the term is positive until f = 10, where it is 0, and then pulls z back.
    // The Place below replaces the z that Step has just set.
    s->runningZ += 3 * Cos(9 * f);
    Place(s, s->x.current, s->runningZ);
    if (arrived) s->sequence = 4;
    return FALSE;
  }
  case 4: MoveTo(s, 507 * kOne, 360 * kOne, 20), s->runningZ = 360 * kOne, s->sequence = 5; [[fallthrough]];
  case 5: {
    const s32 f = s->frame;
    const bool arrived = Step(s);
    // At 4 degrees a step the angle stays below 90 for this leg, so z moves one way only.
    s->runningZ -= 3 * Cos(4 * f);
    Place(s, s->x.current, s->runningZ);
    if (arrived) s->sequence = 6;
    return FALSE;
  }
  default: return End(s);
  }
}

BOOL ov6_0223F744(VisitorScene *s) {
  static constexpr s32 kStops[3][2] = {{606, 370}, {438, 442}, {504, 337}};
  if (s->sequence < 6) {
    // Even sequence values set a leg up and odd ones fly it: 3 is leg 1, on its way to 438, 442.
    const u32 leg = s->sequence / 2;
    if (s->sequence % 2 == 0) MoveTo(s, kStops[leg][0] * kOne, kStops[leg][1] * kOne, 8), s->sequence++;
    if (Step(s)) {
      if (leg == 1) Cry(482);
      s->sequence++;
    }
    return FALSE;
  }
  // The clock is not reset after the last leg, so the pause only fills what is left of 15 frames
  // after an 8-frame move.
  if (s->frame <= 15) {
    s->frame++;
    return FALSE;
  }
  return End(s);
}

void TurnHeads(VisitorScene *s, s32 dir, u32 movement) {
  // Either one is null when the field has no map objects or no avatar.
  if (s->firstPerson) MapObject_Face(s->firstPerson, dir);
  if (s->player) LocalMapObj_SetAnimationCode(s->player, movement);
}

BOOL ov6_0223EE5C(VisitorScene *s) {
  switch (s->sequence) {
  case 0: MoveTo(s, 555 * kOne, 347 * kOne, 32), s->zOffset = 0, s->sequence = 1; [[fallthrough]];
  case 1: {
    const bool arrived = Step(s);
    Place(s, s->x.current, s->z.current + s->zOffset);
    if (arrived) s->sequence = 2;
    return FALSE;
  }
  case 2: MoveTo(s, 507 * kOne, 347 * kOne, 32), s->runningZ = 347 * kOne, s->sequence = 3; [[fallthrough]];
  case 3: {
    const s32 f = s->frame;
    const bool arrived = Step(s);
    s->runningZ += 3 * Cos(5 * f);
    Place(s, s->x.current, s->runningZ);
    if (arrived) s->sequence = 4;
    return FALSE;
  }
  case 4: s->frame = 0, s->runningZ = Position(s).z, s->sequence = 5; [[fallthrough]];
  case 5:
    // 64 steps of 11 degrees make almost two full turns, so the figure bobs nearly on the spot.
    s->runningZ -= 2 * Cos(11 * s->frame);
    Place(s, Position(s).x, s->runningZ);
    if (++s->frame >= 64) s->sequence = 6;
    return FALSE;
  case 6: MoveTo(s, 465 * kOne, 498 * kOne, 32), s->xOffset = 0, s->sequence = 7; [[fallthrough]];
  case 7: {
    const s32 f = s->frame;
    const bool arrived = Step(s);
    s->xOffset -= 4 * Cos(5 * f + 5);
    Place(s, s->x.current + s->xOffset, s->z.current);
    if (arrived) s->sequence = 8;
    return FALSE;
  }
  case 8:
    TurnHeads(s, 2, 2);
    s->frame = 0, s->runningZ = Position(s).z, s->sequence = 9;
    [[fallthrough]];
  case 9:
    s->runningZ += Cos(11 * s->frame);
    Place(s, Position(s).x, s->runningZ);
    // Starts the head turns, which RunTurnTimer carries on beside the following legs; the first
    // comes 19 updates later.
    if (++s->frame >= 32) s->turnTimer = 1, s->sequence = 10;
    return FALSE;
  case 10: MoveTo(s, 503 * kOne, 505 * kOne, 32), s->zOffset = 0, s->sequence = 11; [[fallthrough]];
  case 11: {
    const s32 f = s->frame;
    const bool arrived = Step(s);
    s->zOffset += 2 * Cos(5 * f);
    Place(s, s->x.current, s->z.current + s->zOffset);
    if (arrived) s->sequence = 12;
    return FALSE;
  }
  case 12: MoveTo(s, 503 * kOne, 484 * kOne, 8), s->sequence = 13; [[fallthrough]];
  case 13: {
    const s32 f = s->frame;
    const bool arrived = Step(s);
    // The brightening starts on the fourth step, overlapping the end of the move; the next
    // sequence completes it.
    if (f >= 3 && s->brightness < BRIGHT) Brighten(s);
    if (arrived) s->sequence = 14;
    return FALSE;
  }
  case 14:
    if (Brighten(s)) {
      // The swap of figure and person waits for full brightness, which covers the change. The swap
      // back does the same.
      if (s->secondPerson) MapObject_SetHidden(s->secondPerson, FALSE);
      ov6_0223FDC4(&s->figure, FALSE);
      s->sequence = 15;
    }
    return FALSE;
  case 15:
    if (Darken(s)) Cry(481), s->frame = 0, s->sequence = 16;
    return FALSE;
  case 16:
    if (++s->frame >= 60) s->sequence = 17;
    return FALSE;
  case 17:
    if (Brighten(s)) {
      if (s->secondPerson) MapObject_SetHidden(s->secondPerson, TRUE);
      ov6_0223FDC4(&s->figure, TRUE);
      s->sequence = 18;
    }
    return FALSE;
  case 18: {
    const VEC_Vec at = Position(s);
    MoveTo(s, at.x, 349 * kOne, 32);
    // x has no travel of its own here, so the sway is added to the fixed starting x.
    s->targetX = at.x, s->xOffset = 0, s->sequence = 19;
    [[fallthrough]];
  }
  case 19: {
    const s32 f = s->frame;
    const bool arrived = Step(s);
    s->xOffset += 8 * Cos(5 * f + 5);
    Place(s, s->targetX + s->xOffset, s->z.current);
    if (s->brightness > 0) Darken(s);
    if (arrived) s->sequence = 20;
    return FALSE;
  }
  case 20: {
    const Visitor &v = sVisitors[2];
    MoveTo(s, v.endX * kOne, v.endZ * kOne, 20), s->sequence = 21;
    [[fallthrough]];
  }
  case 21:
    if (Step(s)) s->sequence = 22;
    return FALSE;
  default: return End(s);
  }
}

BOOL Path(VisitorScene *s) {
  switch (s->visitor) {
  case 0: return ov6_0223EBDC(s);
  case 1: return ov6_0223F744(s);
  default: return ov6_0223EE5C(s);
  }
}

// Once the visitor's own path ends, a common six-frame leg takes it to 504, 439. flightStep then
// stays at its end until the leaving state resets it.
BOOL ov6_0223F9F4(VisitorScene *s) {
  switch (s->flightStep) {
  case 0:
    if (Path(s)) s->flightStep = 1;
    return FALSE;
  case 1: MoveTo(s, 504 * kOne, 439 * kOne, 6), s->flightStep = 2; return FALSE;
  case 2:
    if (Step(s)) s->flightStep = 3;
    return FALSE;
  default: return TRUE;
  }
}

void ov6_0223EB4C(FieldEffectTask *, FieldSystem *fs, void *work) {
  auto *s = (VisitorScene *)work;
  // The clear also sets visitor, sequence, brightness and loaded to their starting values, so it
  // must come before the other fields are filled.
  std::memset(s, 0, sizeof *s);
  s->frame = START_TIMER;
  if (fs->mapObjMan) {
    s->secondPerson = MapObjMan_LocalMapObjByIndex(fs->mapObjMan, 1);
    s->firstPerson = MapObjMan_LocalMapObjByIndex(fs->mapObjMan, 0);
  }
  s->player = fs->playerAvatar ? PlayerAvatar_GetMapObject(fs->playerAvatar) : nullptr;
  // Must precede ov6_0223EA98, which passes this allocator to the animation.
  HeapExp_FndInitAllocator(&s->allocator, SCENE_HEAP, 32);
  ov6_0223EA98(s);
  SetBrightness(s, 0);
  s->state = STATE_ARRIVING;
}

// An ended scene lets go of the figure it still holds.
void ov6_0223EBD0(FieldEffectTask *, FieldSystem *, void *work) { ov6_0223EB34((VisitorScene *)work); }

void RunTurnTimer(VisitorScene *s) {
  if (s->turnTimer == 0 || s->turnTimer > 50) return;
  s->turnTimer++;
  // After 1 is set, the turns come at 20, 40 and 50; the first person's direction and the player's
  // movement code are separate numbers.
  if (s->turnTimer == 20) TurnHeads(s, 1, 1);
  else if (s->turnTimer == 40) TurnHeads(s, 2, 3);
  else if (s->turnTimer == 50) TurnHeads(s, 0, 0);
}

void ov6_0223FAF8(FieldEffectTask *, FieldSystem *, void *work) {
  auto *s = (VisitorScene *)work;
  RunTurnTimer(s);
  switch (s->state) {
  case STATE_ARRIVING:
    if (s->frame > 0) {
      s->frame--;
    } else if (s->brightness > 0) {
      Darken(s);
    } else {
      // The start position is set only after the wait and the darkening are over. The first leg's
      // MoveTo then measures from here.
      ov6_0223FDCC(&s->figure, sVisitors[s->visitor].startX * kOne, 99 * kOne, 320 * kOne);
      s->flashCounter = 0;
      s->state = STATE_FLYING;
    }
    break;
  case STATE_FLYING:
    if (!ov6_0223F9F4(s)) {
      // The counter stays above the limit while Brighten climbs, so the climb goes on each update
      // until full brightness resets it.
      if (++s->flashCounter > kFlashIntervals[s->visitor] && Brighten(s)) s->flashCounter = 0;
      break;
    }
    Sound_PlayEffect(SE_CALL);
    s->flashCounter = 0;
    s->state = STATE_LEAVING;
    [[fallthrough]];
  case STATE_LEAVING:
    if (!Brighten(s)) break;
    s->flightStep = 0;
    // The same countdown serves the next arrival or, after the last visitor, the closing.
    s->frame = START_TIMER;
    // The old figure goes before the index moves on, because the next load fills the same fields.
    ov6_0223EB34(s);
    if (++s->visitor >= VISITORS) {
      s->state = STATE_CLOSING;
    } else {
      ov6_0223EA98(s);
      s->state = STATE_ARRIVING;
    }
    break;
  default:
    // Closing: the timer runs out, then the screen comes back to normal
    // (never darker).
    if (s->state == VISITORS_FINISHED) break;
    // After the countdown, full brightness takes 16 updates to fall to 0, and the one after that
    // marks the scene finished.
    if (s->frame > 0) s->frame--;
    else if (Darken(s)) s->state = VISITORS_FINISHED;
    break;
  }
  // Drawing depends on the loaded figure, not on the state, so a scene closed early still shows
  // it. The push and pop keep the identity matrix from leaking into later drawing.
  if (s->visitor < VISITORS && s->loaded) {
    ov6_0223FD8C(&s->animation);
    G3_PushMtx();
    G3_Identity();
    ov6_0223FDBC(&s->figure);
    G3_PopMtx(1);
  }
}

void ov6_0223FCC0(FieldEffectTask *, FieldSystem *, void *) {}

}  // namespace

QZ_MACHDATA static FieldEffectTaskTemplate sThreeVisitorsTemplate = {SCENE_PRIORITY, sizeof(VisitorScene),
                                                                     ov6_0223EB4C, ov6_0223EBD0,
                                                                     ov6_0223FAF8, ov6_0223FCC0};

FieldEffectTask *ov6_0223FCCC(FieldSystem *fs) {
  return FieldCutscene_StartTask(fs, &sThreeVisitorsTemplate, sizeof(VisitorScene));
}

void ov6_0223FCE0(FieldEffectTask *task) { ov5_021D1BEC(task); }

void ov6_0223FCE8(FieldEffectTask *task) {
  // Closing early lets the current frame value run out first and leaves the figure loaded; the end
  // callback releases it.
  if (auto *s = (VisitorScene *)ov5_021D1C2C(task)) s->state = STATE_CLOSING;
}

u32 ov6_0223FCF4(FieldEffectTask *task) {
  const auto *s = (const VisitorScene *)ov5_021D1C2C(task);
  // A task without work memory counts as finished, so a caller waiting for that state is not held
  // up.
  return s ? s->state : VISITORS_FINISHED;
}

}  // namespace QZ_NS
