// The friendship checker's screen and its icons' life: the tap states that
// find a double tap, each icon's action towards or away from the stylus,
// and the movement step that finds the first wall or collision of each
// pass and bounces the icons off it.
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx.h"
#include "gx/gx_load.h"
#include "host/asset.h"
#include "os/os_init.h"

#include "f/friendship_checker.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/math_util.h"
#include "f/species_data.h"
#include "f/varc.h"
#include "f/voskel_icon.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

namespace {

// Runs the icons of the friendship checker: places and loads them, reads the stylus, picks each
// icon's action, and moves and bounces them. A start-up task fills the background and sprites,
// then starts Task_UpdateGraphics, which samples the touch, steps the tap state, runs the action
// of each icon that is not waiting and then moves the icons. Actions mostly set velocities, and
// UpdateIconPositions turns these into positions and collisions. During a double tap the movement
// step is skipped and the jump action places the sprites itself. All of it shares one Graphics
// block, where a touched index equal to the icon count means that no icon is touched.
void Task_InitGraphics(SysTask *, void *param);
void Task_FreeBackground(SysTask *, void *param);

struct InitialLocation {
  u16 x, y;
};

}  // namespace

// Ids, places, thresholds' partners and the layer come from the ROM.
QZ_MACHDATA static VosktchTaskTemplate sFrienshipCheckerTasks[3] = {
    {VOSKTCH_TASK_END, Task_InitGraphics, 0}, {VOSKTCH_TASK_END, Task_FreeBackground, 0}, {VOSKTCH_TASK_END, nullptr, 0}};
QZ_ASSET(QZ_GAME_CODE, "friendship_checker_graphics_sFrienshipCheckerTasks", sFrienshipCheckerTasks, "u32,ptr,u32")
QZ_MACHDATA static InitialLocation initialLocations[FRIENDSHIP_CHECKER_SLOTS];
QZ_ASSET(QZ_GAME_CODE, "friendship_checker_graphics_initialLocations", initialLocations, "u16*2")
QZ_MACHDATA static u8 sGatherSpeedFactors[4];
QZ_ASSET(QZ_GAME_CODE, "friendship_checker_graphics_HandleGatherAction.speedFactor", sGatherSpeedFactors, "u8")
QZ_MACHDATA static u8 sRunAwaySpeedFactors[4];
QZ_ASSET(QZ_GAME_CODE, "friendship_checker_graphics_HandleRunAwayAction.speedFactor", sRunAwaySpeedFactors, "u8")
QZ_MACHDATA static BgTemplate bgTemplate;
QZ_ASSET(QZ_GAME_CODE, "friendship_checker_graphics_Task_InitGraphics.bgTemplate", bgTemplate, "s32*2,u32*2,u8*8,u32")

namespace {

using Graphics = VosktchFriendshipCheckerGraphics;
using Icon = FriendshipCheckerIcon;

enum : u32 {
  MEMBER_ICON_CELLS = 5,
  MEMBER_ICON_ANIMS = 6,
  MEMBER_TILES = 7,
  MEMBER_ACTION_TILES = 35,
  MEMBER_ACTION_CELLS = 36,
  MEMBER_ACTION_ANIMS = 37,
  // The object tiles are laid out in bytes here but addressed in 32-byte tiles by the sprites:
  // 6144 / 32 = 192, and 1024 / 32 = 32 per icon. Six icon slots of 1024 bytes end at 6144, just
  // where the action tiles begin, so these four values must change together.
  ACTION_CHAR_BYTE = 6144,
  ACTION_CHAR_OFFSET = 192,
  ICON_CHAR_BYTES = 1024,
  ICON_CHAR_STEP = 32,
  GRAPHICS_TASK_PRIORITY = 2,
  UPDATE_TASK_PRIORITY = 1,
  LAYERS_SHOWN = 0x04 | 0x10,  // background 2 and sprites
  SEQUENCE_FACING_LEFT = 6,
  SEQUENCE_FACING_RIGHT = 7,
  SEQUENCE_SHADOW = 3,
  SPECIES_NO_TURN = 28,
  SE_JUMP = 1641,
  // Both tap limits compare with "greater than" after counting up, so the state gives up on the
  // seventh counted frame, not the sixth.
  TAP_FRAMES = 6,
  COLLISION_WAIT = 20,
  JUMP_STEP = 8,
  JUMP_SHADOW_ANGLE = 140,
  JUMP_TOP_ANGLE = 180,
  JUMP_HEIGHT = 20,
};

// Positions and velocities are fixed point with 12 fraction bits, so 4096 stands for 1.0 and a
// shift by 12 gives whole pixels.
constexpr FX_fx32 ONE = 4096;
// A frame is worth 16 units of time, so a velocity is a sixteenth of the distance covered per
// frame. A velocity of 256 moves 16 * 256 = 4096, one pixel a frame.
constexpr FX_fx32 STEP_BUDGET = 16 * ONE;
// These bound the icon's position value itself; no icon size is added or taken off when the walls
// are tested.
constexpr FX_fx32 BOX_LEFT = -10 * ONE, BOX_RIGHT = 217 * ONE, BOX_TOP = -22 * ONE, BOX_BOTTOM = 183 * ONE;
// Twice the 16 pixel radius within which SampleTouch counts an icon as touched.
constexpr FX_fx32 ICON_DIAMETER = 32 * ONE;
// Per frame, the speed limit of 768 is 768 * 16 / 4096 = 3 pixels, and the push speed of 410,
// about 0.1, is 1.6 pixels.
constexpr FX_fx32 SPEED_LIMIT = 768, SETTLE_DISTANCE = 1536, PUSH_SPEED = 410;
constexpr FX_fx32 ACTION_SPRITE_DY = 8 * ONE;

enum Event : u32 { EVENT_NONE, EVENT_WALL_X, EVENT_WALL_Y, EVENT_PAIR };

VosktchActiveTaskList *ActiveTasks(Graphics *g) { return (VosktchActiveTaskList *)g->activeTasks; }
Graphics *Owner(void *param) { return (Graphics *)VosktchTask_GetTaskData((VosktchTask *)param); }
void EndTask(void *param) { VosktchAppGraphics_EndTask<Graphics>(param); }
// Capped at the slot count because the result bounds each walk over the icons. It also serves as
// the "no icon" value of touched and previousTouched, so tests read touched < Count(g).
u32 Count(const Graphics *g) {
  return g->data->count < FRIENDSHIP_CHECKER_SLOTS ? g->data->count : FRIENDSHIP_CHECKER_SLOTS;
}
bool Held(const Graphics *g) { return g->data->touch.held != 0; }
const FriendshipCheckerVren &Vren(const Graphics *g, u32 i) { return g->data->vren[i]; }

// A sequence started only when it changes, so that a walk goes on.
void ShowSequence(VosktchAnimatedSprite *s, u32 sequence) {
  if (!s) return;
  if (s->cellAnimation.animCtrl.pAnimSequence == QVS_G2dGetAnimSequenceByIdx(s->animBank, (u16)sequence)) return;
  VosktchAnimation_UpdateAnimationIdx(s, sequence);
}

// The offset lifts only the icon. The action sprite ignores it and sits 8 pixels below the
// position, so the shadow stays on the ground while the icon jumps.
void PlaceSprites(Icon *c) {
  if (c->icon)
    VosktchAnimation_SetSpritePosition(c->icon, c->position.x + c->offset.x, c->position.y + c->offset.y);
  if (c->action) VosktchAnimation_SetSpritePosition(c->action, c->position.x, c->position.y + ACTION_SPRITE_DY);
}

// (touch − position) in whole pixels, squared, against r² (raw products
// kept in 64 bits).
bool Within(const Graphics *g, const Icon *c, s32 r) {
  const s64 dx = (s64)g->touchX * ONE - c->position.x, dy = (s64)g->touchY * ONE - c->position.y;
  return (dx >> 12) * dx + (dy >> 12) * dy < (s64)r * r * ONE;
}

VEC_Vec TouchPoint(const Graphics *g) { return {g->touchX * ONE, g->touchY * ONE, 0}; }

// The unit vector from `from` to `to`, each part times f / 100 / 16.
VEC_Vec ScaledUnitVector(const VEC_Vec &from, const VEC_Vec &to, u32 f) {
  const VEC_Vec d = {to.x - from.x, to.y - from.y, 0};
  VEC_Vec n;
  VEC_Normalize(&d, &n);
  return {n.x * (s32)f / 100 / 16, n.y * (s32)f / 100 / 16, 0};
}

// Each part is drawn from -32 to 31 and only the direction is kept, since normalising and dividing
// by 16 gives a speed of about 256, one pixel a frame.
void SetRandomVelocity(Icon *c) {
  const VEC_Vec raw = {((s32)(MTRNG_Next() & 63) - 32) * ONE, ((s32)(MTRNG_Next() & 63) - 32) * ONE, 0};
  VEC_Vec n;
  VEC_Normalize(&raw, &n);
  c->velocity = {n.x / 16, n.y / 16, 0};
}

// The left-facing sequence is also the choice for an icon without sideways speed, and for a
// species flagged noTurn whichever way it moves.
void UpdateIconDirection(Icon *c) {
  ShowSequence(c->icon, c->noTurn || c->velocity.x <= 0 ? SEQUENCE_FACING_LEFT : SEQUENCE_FACING_RIGHT);
}

// Every change of action after setup goes through here, so the jump fields and the offset start
// from zero and an icon can't stay lifted. A jump relies on this, as jumpPhase 0 is what makes
// HandleJumpAction play its opening step.
void UpdateIconAction(Graphics *g, u32 i, u8 action) {
  Icon *c = &g->icons[i];
  // Only the SHOW_LIKE picture is hidden on leaving; the jump hides its own shadow before it ends.
  if (c->actionID == FRIENDSHIP_ACTION_SHOW_LIKE && c->action) VosktchAnimation_HideSprite(c->action, TRUE);
  c->actionID = action;
  c->jumpPhase = c->jumpAngle = c->jumpState = 0;
  c->offset = {0, 0, 0};
  if (action == FRIENDSHIP_ACTION_SHOW_LIKE && Vren(g, i).mood == FRIENDSHIP_MOOD_FRIENDLY && c->action) {
    // The same sprite also serves as the jump's shadow with another priority, so each use sets
    // priority and sequence before showing it.
    VosktchAnimation_SetSpritePrority(g->animationManager, c->action, 0);
    // Intensities 0 and 1 both show sequence 0, 2 shows 1 and 3 shows 2. The test for 0 keeps the
    // subtraction from wrapping round.
    VosktchAnimation_UpdateAnimationIdx(c->action, Vren(g, i).intensity ? Vren(g, i).intensity - 1u : 0u);
    VosktchAnimation_HideSprite(c->action, FALSE);
  }
}

// Slows an icon by 4 percent a call instead of cutting it to the limit, so a fast one eases down:
// a length of 1000 becomes 960, then 921, until it is 768 or less. The direction is kept, as only
// the length of the unit vector changes.
void LimitIconSpeed(Icon *c) {
  const FX_fx32 length = VEC_Mag(&c->velocity);
  if (length <= SPEED_LIMIT) return;
  const FX_fx32 slower = (FX_fx32)((u32)length * 96u / 100u);
  VEC_Vec n;
  VEC_Normalize(&c->velocity, &n);
  c->velocity = {FX_Mul(n.x, slower), FX_Mul(n.y, slower), 0};
}

void HandleGatherAction(Graphics *g, u32 i);
void HandleRunAwayAction(Graphics *g, u32 i);

// Wandering never starts an icon that is at rest; it only slows fast ones or hands over to another
// action. With an icon under the stylus, only that icon reacts, once it is within 8 pixels. With
// none, each icon within 48 pixels either flees or gathers by its mood.
void HandleWanderAction(Graphics *g, u32 i) {
  Icon *c = &g->icons[i];
  if (!Held(g)) {
    LimitIconSpeed(c);
  } else if (g->touched < Count(g)) {
    if (g->touched != i || !Within(g, c, 8)) return;
    UpdateIconAction(g, i,
                     Vren(g, i).mood == FRIENDSHIP_MOOD_UNFRIENDLY ? (u8)FRIENDSHIP_ACTION_SHOW_DISLIKE
                                                                  : (u8)FRIENDSHIP_ACTION_SHOW_LIKE);
  } else if (Within(g, c, 48)) {
    if (Vren(g, i).mood == FRIENDSHIP_MOOD_UNFRIENDLY) {
      UpdateIconAction(g, i, FRIENDSHIP_ACTION_RUN_AWAY);
      // The new action runs at once, so the velocity is already right for this frame's movement
      // step.
      HandleRunAwayAction(g, i);
    } else {
      UpdateIconAction(g, i, FRIENDSHIP_ACTION_GATHER);
      HandleGatherAction(g, i);
    }
  }
}

// Gathering begins within 48 pixels but ends only beyond 64, so an icon near the edge does not
// flip between two actions each frame.
void HandleGatherAction(Graphics *g, u32 i) {
  Icon *c = &g->icons[i];
  if (!Held(g) || !Within(g, c, 64)) {
    UpdateIconAction(g, i, FRIENDSHIP_ACTION_WANDER);
  } else if (g->touched < Count(g) && g->touched != i) {
    // The stylus is on another icon, so this one keeps the velocity it last had and stops
    // steering.
    return;
  } else if (Within(g, c, 8)) {
    // Settled before the steering below, so the vector that gets normalised there is never shorter
    // than about 8 pixels.
    UpdateIconAction(g, i, FRIENDSHIP_ACTION_SHOW_LIKE);
  } else {
    c->velocity = ScaledUnitVector(c->position, TouchPoint(g), sGatherSpeedFactors[Vren(g, i).intensity & 3]);
  }
}

void HandleRunAwayAction(Graphics *g, u32 i) {
  Icon *c = &g->icons[i];
  if (Held(g) && Within(g, c, 64))
    c->velocity = ScaledUnitVector(TouchPoint(g), c->position, sRunAwaySpeedFactors[Vren(g, i).intensity & 3]);
  else
    UpdateIconAction(g, i, FRIENDSHIP_ACTION_WANDER);
}

void HandleShowLikeAction(Graphics *g, u32 i) {
  Icon *c = &g->icons[i];
  if (!Held(g)) {
    UpdateIconAction(g, i, FRIENDSHIP_ACTION_WANDER);
  } else if (Within(g, c, 8)) {
    const VEC_Vec t = TouchPoint(g), d = {t.x - c->position.x, t.y - c->position.y, 0};
    c->velocity = VEC_Mag(&d) > SETTLE_DISTANCE ? VEC_Vec{0, 0, 0} : VEC_Vec{d.x / 16, d.y / 16, 0};
  } else {
    // The icon has slipped from under the stylus: within 64 pixels it follows again, and farther
    // off it gives up.
    UpdateIconAction(g, i, Within(g, c, 64) ? (u8)FRIENDSHIP_ACTION_GATHER : (u8)FRIENDSHIP_ACTION_WANDER);
  }
}

void HandleShowDislikeAction(Graphics *g, u32 i) {
  Icon *c = &g->icons[i];
  if (Held(g)) {
    if (Within(g, c, 8))
      c->velocity = {0, 0, 0};
    else
      UpdateIconAction(g, i, Within(g, c, 64) ? (u8)FRIENDSHIP_ACTION_RUN_AWAY : (u8)FRIENDSHIP_ACTION_WANDER);
    return;
  }
  // Being held stopped the icon, and wandering would leave it standing, so it gets a new random
  // direction. One that still has speed keeps it.
  if (c->velocity.x == 0 && c->velocity.y == 0) SetRandomVelocity(c);
  UpdateIconAction(g, i, FRIENDSHIP_ACTION_WANDER);
}

// Runs once a frame through a half sine: the angle grows by 8 and the lift is 20 times its sine,
// highest near 90 degrees. The angle passes 140 on the 18th call, at 144, which hides the shadow,
// and passes 180 on the 23rd, at 184, which ends the jump.
void HandleJumpAction(Graphics *g, u32 i) {
  Icon *c = &g->icons[i];
  if (c->jumpPhase == 0) {
    c->velocity = {0, 0, 0};
    if (c->action) {
      VosktchAnimation_SetSpritePrority(g->animationManager, c->action, 2);
      VosktchAnimation_UpdateAnimationIdx(c->action, SEQUENCE_SHADOW);
      VosktchAnimation_HideSprite(c->action, FALSE);
    }
    VosktchSystem_PlaySoundEffect(SE_JUMP);
    c->jumpPhase = 1;
  }
  c->jumpAngle = (u8)(c->jumpAngle + JUMP_STEP);
  if (c->jumpState == 0 && c->jumpAngle > JUMP_SHADOW_ANGLE) {
    if (c->action) VosktchAnimation_HideSprite(c->action, TRUE);
    c->jumpState = 1;
  }
  // Set back to exactly 180, where the sine is zero, so the last frame puts the icon down on its
  // own place.
  if (c->jumpAngle > JUMP_TOP_ANGLE) c->jumpAngle = JUMP_TOP_ANGLE, c->jumpState = 2;
  c->offset = {0, -(s32)JUMP_HEIGHT * CalcSineDegrees(c->jumpAngle), 0};
  // The movement step, which otherwise places the sprites, does not run during a double tap.
  PlaceSprites(c);
  if (c->jumpState != 2) return;
  SetRandomVelocity(c);
  UpdateIconAction(g, i, FRIENDSHIP_ACTION_WANDER);
  // RunTapState waits for this count to reach zero before it leaves the double tap, so each jump
  // must take off exactly one.
  if (g->jumping) g->jumping--;
}

void TriggerJumpSequence(Graphics *g) {
  for (u32 i = 0; i < Count(g); i++) {
    UpdateIconAction(g, i, FRIENDSHIP_ACTION_JUMP);
    // A waiting icon's action is skipped, so a leftover collision wait would make it start its
    // jump later than the others.
    g->icons[i].wait = 0;
  }
  g->jumping = Count(g);
}

void RunIconAction(Graphics *g, u32 i) {
  switch (g->icons[i].actionID) {
    case FRIENDSHIP_ACTION_WANDER: HandleWanderAction(g, i); break;
    case FRIENDSHIP_ACTION_GATHER: HandleGatherAction(g, i); break;
    case FRIENDSHIP_ACTION_RUN_AWAY: HandleRunAwayAction(g, i); break;
    case FRIENDSHIP_ACTION_SHOW_LIKE: HandleShowLikeAction(g, i); break;
    case FRIENDSHIP_ACTION_SHOW_DISLIKE: HandleShowDislikeAction(g, i); break;
    case FRIENDSHIP_ACTION_JUMP: HandleJumpAction(g, i); break;
    default: break;
  }
}

void ChangeTapState(Graphics *g, u32 state) {
  g->tapState = state;
  g->tapCounter = 0;
}

// Needs SampleTouch to have run first in the frame, as it reads g->touching. A double tap is two
// short taps that both begin off the icons, the second soon after the first is released.
void RunTapState(Graphics *g) {
  const FriendshipCheckerTouch &t = g->data->touch;
  switch (g->tapState) {
    case FRIENDSHIP_TAP_IDLE:  // TapStateIdle
      if (t.tapped) g->firstTapOnIcon = g->touching, ChangeTapState(g, FRIENDSHIP_TAP_FIRST);
      break;
    case FRIENDSHIP_TAP_FIRST:  // TapStateFirstTap
      // A first tap that began on an icon goes back to idle, so stroking an icon can't lead into a
      // double tap.
      if (!t.held)
        ChangeTapState(g, g->firstTapOnIcon ? (u32)FRIENDSHIP_TAP_IDLE : (u32)FRIENDSHIP_TAP_RELEASED_FIRST);
      else if (++g->tapCounter > TAP_FRAMES)
        ChangeTapState(g, FRIENDSHIP_TAP_HELD_TOO_LONG);
      break;
    case FRIENDSHIP_TAP_HELD_TOO_LONG:  // TapStateHeldTooLong
      if (!t.held) ChangeTapState(g, FRIENDSHIP_TAP_IDLE);
      break;
    case FRIENDSHIP_TAP_RELEASED_FIRST:  // TapStateReleasedFirst
      // A second tap that lands on an icon does not complete the pair; it counts as a new first
      // tap.
      if (t.tapped && g->touching) {
        g->firstTapOnIcon = 1;
        ChangeTapState(g, FRIENDSHIP_TAP_FIRST);
      } else if (t.tapped) {
        ChangeTapState(g, FRIENDSHIP_TAP_DOUBLE);
      } else if (++g->tapCounter > TAP_FRAMES) {
        ChangeTapState(g, FRIENDSHIP_TAP_IDLE);
      }
      break;
    case FRIENDSHIP_TAP_DOUBLE:  // TapStateDoubleTap
      // Counter 0 marks the first frame in this state: the jumps are started once, and later
      // frames only wait for them to end.
      if (g->tapCounter == 0) {
        TriggerJumpSequence(g);
        g->tapCounter = 1;
      } else if (g->jumping == 0) {
        ChangeTapState(g, FRIENDSHIP_TAP_IDLE);
      }
      break;
    default: break;
  }
}

// The icon's overshoot past a wall over its speed: how much earlier than
// t it struck (the raw quotient, as the step has always counted it).
bool WallTime(FX_fx32 predicted, FX_fx32 wall, bool below, FX_fx32 speed, FX_fx32 t, FX_fx32 *hit) {
  if (speed == 0 || (below ? predicted >= wall : predicted <= wall)) return false;
  *hit = t - (predicted - wall) / speed;
  return true;
}

// Only a strictly earlier time replaces the one held, so on a tie the first offered stays: walls
// before pairs, and lower slots first.
void Offer(FX_fx32 candidate, FX_fx32 *t, u32 *event, u32 kind, u32 *a, u32 *b, u32 i, u32 j) {
  if (candidate >= *t) return;
  *t = candidate, *event = kind, *a = i, *b = j;
}

// Pushes `other` off the liked icon: straight away at 0.1 when at rest or
// already pushed, else back the way it came.
void PushAway(Icon *other, const Icon *liked) {
  if ((other->velocity.x == 0 && other->velocity.y == 0) || other->pushed) {
    const VEC_Vec d = {other->position.x - liked->position.x, other->position.y - liked->position.y, 0};
    VEC_Vec n;
    VEC_Normalize(&d, &n);
    other->velocity = {FX_Mul(n.x, PUSH_SPEED), FX_Mul(n.y, PUSH_SPEED), 0};
    other->pushed = 1;
  } else {
    other->velocity.x = -other->velocity.x, other->velocity.y = -other->velocity.y;
  }
  other->wait = COLLISION_WAIT;
}

// Two ordinary icons swap the parts of their velocities that lie along the line between them and
// keep the rest, like equal balls. Side by side with x speeds 256 and -256, the dot product is
// -512, and they leave with -256 and 256.
void ApplyPair(Graphics *g, u32 i, u32 j) {
  Icon *a = &g->icons[i], *b = &g->icons[j];
  if (b->actionID == FRIENDSHIP_ACTION_SHOW_LIKE) return PushAway(a, b);
  if (a->actionID == FRIENDSHIP_ACTION_SHOW_LIKE) return PushAway(b, a);
  const VEC_Vec d = {b->position.x - a->position.x, b->position.y - a->position.y, 0},
                dv = {b->velocity.x - a->velocity.x, b->velocity.y - a->velocity.y, 0};
  VEC_Vec n;
  VEC_Normalize(&d, &n);
  const FX_fx32 dot = VEC_DotProduct(&dv, &n), px = FX_Mul(dot, n.x), py = FX_Mul(dot, n.y);
  b->velocity.x -= px, b->velocity.y -= py;
  a->velocity.x += px, a->velocity.y += py;
  // The wait pauses the actions for 20 frames but not the movement; otherwise gathering or fleeing
  // would overwrite the bounce in the next frame.
  a->wait = b->wait = COLLISION_WAIT;
  a->pushed = b->pushed = 0;
}

void SampleTouch(Graphics *g) {
  const u32 count = Count(g);
  if (!Held(g)) {
    g->touching = 0;
    g->touched = g->previousTouched = count;
    return;
  }
  // The point is stored 8 pixels higher than the stylus, and all distance tests use this shifted
  // point.
  g->touchX = (s32)g->data->touch.x, g->touchY = (s32)g->data->touch.y - 8;
  g->touched = count;
  // Stops at the first hit, so where icons overlap the lowest slot is the touched one.
  for (u32 i = 0; i < count && g->touched == count; i++) {
    const s32 dx = g->touchX - (g->icons[i].position.x >> 12), dy = g->touchY - (g->icons[i].position.y >> 12);
    if (dx * dx + dy * dy < 256) g->touched = i;
  }
  g->touching = g->touched < count;
  // The cry plays only when the stylus comes onto a different icon. Lifting it resets
  // previousTouched, so touching the same icon again plays the cry again.
  if (g->touching && g->touched != g->previousTouched)
    VosktchSystem_PlayCry(Vren(g, g->touched).species, (u8)Vren(g, g->touched).form);
  g->previousTouched = g->touched;
}

// The order matters: the tap state needs this frame's touch, and a double tap found there must set
// the jump actions before the loop runs them.
void Task_UpdateGraphics(SysTask *, void *param) {
  auto *g = (Graphics *)param;
  SampleTouch(g);
  RunTapState(g);
  for (u32 i = 0; i < Count(g); i++) {
    if (g->icons[i].wait) {
      g->icons[i].wait--;
      continue;
    }
    RunIconAction(g, i);
  }
  if (g->tapState != FRIENDSHIP_TAP_DOUBLE) UpdateIconPositions(g);
}

// A whole icon member, its first 1024 character bytes at slot · 1024.
void LoadIcon(VARC *varc, u32 member, u32 slot) {
  const u32 size = VARC_GetMemberSize(varc, member);
  if (!size) return;
  void *file = Heap_Alloc(VOSKTCH_APP_HEAP, size);
  if (!file) return;
  VARC_ReadFromMember(varc, member, 0, size, file);
  G2dCharacterData *chars = nullptr;
  const u8 *end = (const u8 *)file + size;
  if (QVS_G2dGetUnpackedCharacterData(file, &chars) && chars && chars->pRawData) {
    const u8 *raw = (const u8 *)chars->pRawData;
    // The unpacked pointer is used only if it lies inside the loaded file, and the length is cut
    // both to one slot and to the bytes left in the file.
    if (raw >= (const u8 *)file && raw < end) {
      u32 bytes = chars->szByte < ICON_CHAR_BYTES ? chars->szByte : ICON_CHAR_BYTES;
      if (bytes > (u32)(end - raw)) bytes = (u32)(end - raw);
      // The data cache is written back first, as the load into video memory may read main memory
      // directly and would miss bytes still in the cache.
      DC_FlushRange(raw, bytes);
      GXS_LoadOBJ(raw, ICON_CHAR_BYTES * slot, bytes);
    }
  }
  Heap_Free(file);
}

VosktchAnimatedSprite *AddSprite(Graphics *g, const VosktchSpriteData *data, u32 slot, u8 sortPriority) {
  VosktchAnimationAnimData t = {};
  t.x = (FX_fx32)(initialLocations[slot].x << 12), t.y = (FX_fx32)(initialLocations[slot].y << 12);
  t.oamPriority = 2, t.sortPriority = sortPriority, t.affine = 1;
  return VosktchAnimation_SetupNewAnimatedSprite(g->animationManager, &t, data);
}

void SetupSprites(Graphics *g) {
  VosktchTask_LoadVoskelIconLuminancePalette(1);
  Graphics_LoadObjectTiles(VOSKTCH_ARCHIVE, MEMBER_ACTION_TILES, DS_SCREEN_SUB, ACTION_CHAR_BYTE, 0, TRUE,
                           VOSKTCH_APP_HEAP);
  VARC *varc = VARC_ctor(VOSK_ICON_ARCHIVE, VOSKTCH_APP_HEAP);
  for (u32 i = 0; i < Count(g); i++) {
    const FriendshipCheckerVren &v = Vren(g, i);
    Icon *c = &g->icons[i];
    if (varc) LoadIcon(varc, v.iconIndex, i);
    c->icon = AddSprite(g, &g->iconData, i, 1);
    if (c->icon) {
      // Matches the place LoadIcon wrote to: slot 2 starts at tile 64, which is byte 2048.
      VosktchAnimation_SetSpriteCharNo(c->icon, ICON_CHAR_STEP * i);
      VosktchAnimation_SetCParam(c->icon, VoskIconPaletteIndex(v.species, v.form, 0) + 1);
    }
    c->action = AddSprite(g, &g->actionData, i, 0);
    if (c->action) {
      VosktchAnimation_HideSprite(c->action, TRUE);
      VosktchAnimation_SetSpriteCharNo(c->action, ACTION_CHAR_OFFSET);
      VosktchAnimation_SetCParam(c->action, 0);
    }
    c->noTurn = (u8)SpeciesData_GetFormValue(v.species, v.form, SPECIES_NO_TURN);
    c->pushed = 0;
    c->position = {(FX_fx32)(initialLocations[i].x << 12), (FX_fx32)(initialLocations[i].y << 12), 0};
    c->offset = {0, 0, 0};
  }
  if (varc) VARC_dtor(varc);
}

// Started last by the set-up, once sprites and positions exist, because the update task it
// launches uses them from its first run. Setting touched and previousTouched to the count means
// that no icon is touched yet.
void SetupIconMovement(Graphics *g) {
  for (u32 i = 0; i < Count(g); i++) {
    Icon *c = &g->icons[i];
    SetRandomVelocity(c);
    UpdateIconDirection(c);
    c->actionID = FRIENDSHIP_ACTION_WANDER;
    c->wait = 0;
  }
  ChangeTapState(g, FRIENDSHIP_TAP_IDLE);
  g->touched = g->previousTouched = Count(g);
  g->updateTask = SysTask_Start(Task_UpdateGraphics, g, UPDATE_TASK_PRIORITY);
}

void Task_InitGraphics(SysTask *, void *param) {
  Graphics *g = Owner(param);
  Bg_InitFromTemplate(g->bgConfig, FRIENDSHIP_CHECKER_LAYER, &bgTemplate, BG_KIND_TEXT);
  Graphics_LoadTilesToBgLayer(VOSKTCH_ARCHIVE, MEMBER_TILES, g->bgConfig, FRIENDSHIP_CHECKER_LAYER, 0, 0, TRUE,
                              VOSKTCH_APP_HEAP);
  Bg_FillTilemap(g->bgConfig, FRIENDSHIP_CHECKER_LAYER, 0);
  VosktchGraphics_LoadActivePalette(0, 0);
  Bg_CopyTilemapBufferToVRAM(g->bgConfig, FRIENDSHIP_CHECKER_LAYER);
  SetupSprites(g);
  SetupIconMovement(g);
  // The layers are switched on only after tiles, tilemap and sprites are loaded, so half-loaded
  // graphics are not shown.
  GXLayers_EngineBToggleLayers(LAYERS_SHOWN, TRUE);
  EndTask(param);
}

void Task_FreeBackground(SysTask *, void *param) {
  Bg_FreeTilemapBuffer(Owner(param)->bgConfig, FRIENDSHIP_CHECKER_LAYER);
  EndTask(param);
}

}  // namespace

// One frame of movement: the icons run on to the first wall or other icon
// they meet, bounce, and go on with what is left of the frame.
void UpdateIconPositions(Graphics *g) {
  const u32 count = Count(g);
  FX_fx32 remaining = STEP_BUDGET;
  for (;;) {
    const FX_fx32 full = remaining;
    FX_fx32 t = full, hit = 0;
    u32 event = EVENT_NONE, a = 0, b = 0;
    for (u32 i = 0; i < count; i++) {
      const Icon &c = g->icons[i];
      g->predicted[i] = {c.position.x + FX_Mul(full, c.velocity.x), c.position.y + FX_Mul(full, c.velocity.y), 0};
    }
    for (u32 i = 0; i < count; i++) {
      const VEC_Vec &p = g->predicted[i], &v = g->icons[i].velocity;
      if (WallTime(p.x, BOX_LEFT, true, v.x, full, &hit)) Offer(hit, &t, &event, EVENT_WALL_X, &a, &b, i, i);
      if (WallTime(p.x, BOX_RIGHT, false, v.x, full, &hit)) Offer(hit, &t, &event, EVENT_WALL_X, &a, &b, i, i);
      if (WallTime(p.y, BOX_TOP, true, v.y, full, &hit)) Offer(hit, &t, &event, EVENT_WALL_Y, &a, &b, i, i);
      if (WallTime(p.y, BOX_BOTTOM, false, v.y, full, &hit)) Offer(hit, &t, &event, EVENT_WALL_Y, &a, &b, i, i);
    }
    for (u32 i = 0; i < count; i++)
      for (u32 j = 0; j < i; j++) {
        const VEC_Vec d = {g->predicted[j].x - g->predicted[i].x, g->predicted[j].y - g->predicted[i].y, 0};
        const FX_fx32 dist = VEC_Mag(&d);
        if (dist >= ICON_DIAMETER) continue;
        VEC_Normalize(&d, &g->scratch);
        const VEC_Vec dv = {g->icons[j].velocity.x - g->icons[i].velocity.x,
                            g->icons[j].velocity.y - g->icons[i].velocity.y, 0};
        const FX_fx32 dot = VEC_DotProduct(&dv, &g->scratch);
        // A negative dot product means the two are closing in. Overlapping icons that already move
        // apart are left alone, so they can separate, and the divisor is never zero.
        if (dot < 0) Offer(full - (ICON_DIAMETER - dist) / -dot, &t, &event, EVENT_PAIR, &a, &b, i, j);
      }
    // An event at or before the start of the pass leaves no time to move, so the step ends without
    // applying it.
    if (t <= 0) break;
    for (u32 i = 0; i < count; i++) {
      Icon &c = g->icons[i];
      c.position.x += FX_Mul(t, c.velocity.x), c.position.y += FX_Mul(t, c.velocity.y);
    }
    // Reaching a wall also clears the pushed mark, so the next meeting with a liked icon reverses
    // the icon again.
    if (event == EVENT_WALL_X) g->icons[a].velocity.x = -g->icons[a].velocity.x, g->icons[a].pushed = 0;
    if (event == EVENT_WALL_Y) g->icons[a].velocity.y = -g->icons[a].velocity.y, g->icons[a].pushed = 0;
    if (event == EVENT_PAIR) ApplyPair(g, a, b);
    remaining -= t;
    if (event == EVENT_NONE || remaining <= 0) break;
  }
  for (u32 i = 0; i < count; i++) {
    Icon *c = &g->icons[i];
    // Relies on the numeric order of the action ids: those above RUN_AWAY keep the facing they
    // had.
    if (c->actionID <= FRIENDSHIP_ACTION_RUN_AWAY) UpdateIconDirection(c);
    PlaceSprites(c);
  }
}

// The caller's slot is written only on success. On failure the block is freed here, as the caller
// never received a pointer to it.
BOOL VosktchFriendshipCheckerGraphics_New(Graphics **slot, const FriendshipCheckerData *data) {
  auto *g = VosktchAppGraphics_Alloc<Graphics>(8);
  if (!g) return FALSE;
  g->data = data;
  if (!VosktchAnimation_LoadSpriteFromVARC(&g->iconData, VOSKTCH_ARCHIVE, MEMBER_ICON_CELLS, MEMBER_ICON_ANIMS,
                                           VOSKTCH_APP_HEAP) ||
      !VosktchAnimation_LoadSpriteFromVARC(&g->actionData, VOSKTCH_ARCHIVE, MEMBER_ACTION_CELLS, MEMBER_ACTION_ANIMS,
                                           VOSKTCH_APP_HEAP)) {
    VosktchAnimation_FreeSpriteData(&g->iconData);
    Heap_Free(g);
    return FALSE;
  }
  *slot = g;
  return TRUE;
}

// The sprites go before the sprite data they were built from, and the update task is ended before
// the block it holds as its parameter is freed.
void VosktchFriendshipCheckerGraphics_Free(Graphics *g) {
  if (!g) return;
  for (auto &c : g->icons) {
    if (c.icon) VosktchAnimation_RemoveAnimatedSprite(g->animationManager, c.icon), c.icon = nullptr;
    if (c.action) VosktchAnimation_RemoveAnimatedSprite(g->animationManager, c.action), c.action = nullptr;
  }
  VosktchAnimation_FreeSpriteData(&g->iconData);
  VosktchAnimation_FreeSpriteData(&g->actionData);
  if (g->updateTask) SysTask_Done(g->updateTask);
  Heap_Free(g);
}

// The block itself is passed as the task's data, which is how Owner gets it back inside the tasks.
void VosktchFriendshipCheckerGraphics_StartTask(Graphics *g, u32 id) {
  VosktchTask_Start(sFrienshipCheckerTasks, id, g, g->data, ActiveTasks(g), GRAPHICS_TASK_PRIORITY, VOSKTCH_APP_HEAP);
}
BOOL VosktchFriendshipCheckerGraphics_TaskIsNotActive(Graphics *g, u32 id) {
  return VosktchTask_TaskIsNotActive(ActiveTasks(g), id);
}
BOOL VosktchFriendshipCheckerGraphics_NoActiveTasks(Graphics *g) {
  return VosktchTask_NoActiveTasks(ActiveTasks(g));
}

}  // namespace QZ_NS
