// The spin trade's disc and eggs: turning, the bump and the eggs' jump, spin
// and shake, the fall onto the disc, the bonus hops, the egg in front of a
// console and the bonus areas. Angles are degrees with 12 fraction bits.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/key.h"
#include "m2/math.h"
#include "m2/snd.h"
#include "m2/spin_trade.h"

namespace QZ_NS {

// Animates the disc, the eggs and the button as small state machines and works out where things
// are drawn. The start functions arm a machine in the shared game work, and SpinTradeMain_RunTasks
// advances them all by one frame. SpinTradeMain_UpdateDisc and SpinTradeMain_UpdateObjects then
// combine those results with the state last received from the parent, so what is drawn follows
// g->state and not the parent's running angles. The game calls these two before the tasks, so a
// task's change shows on the next frame. Stored angles are kept from 0 to below a full turn by
// SpinTradeMain_AddAngle, and the wrap tests depend on that.
QZ_MACHDATA s32 sDiscAngleOffsets[6];
QZ_ASSET(QZ_GAME_CODE, "spin_trade_disc_sDiscAngleOffsets", sDiscAngleOffsets, "s32")
QZ_MACHDATA u16 sBonusAreaCounts[6];
// Indexed directly by player count, from 0 to 5.
QZ_ASSET(QZ_GAME_CODE, "spin_trade_disc_sBonusAreaCounts", sBonusAreaCounts, "u16")
QZ_MACHDATA u16 sBonusAreas2[8][2];
// Each row is a first and a last whole degree, both inside the area. An area that crosses 0 needs
// two rows, since a row whose start exceeds its end can never match.
QZ_ASSET(QZ_GAME_CODE, "spin_trade_disc_sBonusAreas2", sBonusAreas2, "u16")
QZ_MACHDATA u16 sBonusAreas3[8][2];
QZ_ASSET(QZ_GAME_CODE, "spin_trade_disc_sBonusAreas3", sBonusAreas3, "u16")
QZ_MACHDATA u16 sBonusAreas4[8][2];
QZ_ASSET(QZ_GAME_CODE, "spin_trade_disc_sBonusAreas4", sBonusAreas4, "u16")
QZ_MACHDATA u16 sBonusAreas5[8][2];
QZ_ASSET(QZ_GAME_CODE, "spin_trade_disc_sBonusAreas5", sBonusAreas5, "u16")
QZ_MACHDATA s32 sBonusHopHeights[16];
// One height per hop frame in whole units, scaled to 12 fraction bits when used.
QZ_ASSET(QZ_GAME_CODE, "spin_trade_disc_sBonusHopHeights", sBonusHopHeights, "s32")
QZ_MACHDATA u8 sSpinTradeButtonRects[8];
QZ_ASSET(QZ_GAME_CODE, "spin_trade_disc_sSpinTradeButtonRects", sSpinTradeButtonRects, "u8")

namespace {

// Lengths use 4096 for one unit and angles 4096 for one degree. Speeds are per frame, so changing
// one also changes how many frames a movement lasts.
enum : s32 {
  FX_ONE = 4096,
  DEG = (s32)SPIN_TRADE_DEGREE,
  TURN = (s32)SPIN_TRADE_FULL_TURN,
  RADIUS = 22 * FX_ONE,
  EGG_LIFT = 6 * FX_ONE,
  FALL_START = 192 * FX_ONE,
  FALL_SOUND_AT = 104 * FX_ONE,
  FALL_LAND_AT = 32 * FX_ONE,
  FALL_SPEED = 8 * FX_ONE,
  JUMP_VELOCITY = 4 * FX_ONE,
  JUMP_ACCEL = -1092,
  JUMP_HALF = 15,
  SPIN_SPEED = 24 * DEG,
  SPIN_LAST = 4 * DEG,
  SHAKE_AMPLITUDE = 30 * DEG,
  SHAKE_PHASE = 20 * DEG,
  BUMP_VELOCITY = 4 * FX_ONE,
  BUMP_DEPTH = -8 * FX_ONE,
  HOP_FRAMES = 16,
  HOP_REST = 15,
  MAX_AREAS = 8,
};

enum : u32 {
  SE_FALL = 1828,
  SE_BUMP = 1374,
  SE_BUMP_END = 1900,
  SE_BUTTON = 1831,
  SCREEN_BUTTON_NORMAL = 24,
  SCREEN_BUTTON_PRESSED = 25,
  SCREEN_BUTTON_HALF = 26,
};

// Limits the count to the array sizes, because the loops over eggs index with it.
u32 Players(const SpinTradeMainWork *g) { return g->players <= SPIN_TRADE_MACHINES ? g->players : SPIN_TRADE_MACHINES; }

s32 Whole(s32 angle) { return angle / DEG; }

const u16 (*AreaList(u32 players))[2] {
  switch (players) {
  case 2: return sBonusAreas2;
  case 3: return sBonusAreas3;
  case 4: return sBonusAreas4;
  case 5: return sBonusAreas5;
  default: return nullptr;
  }
}

BOOL InArea(u32 players, s32 degree) {
  const u16(*areas)[2] = AreaList(players);
  if (!areas) return FALSE;
  // The count comes from data, so it is capped at the eight rows each table has.
  const u32 n = sBonusAreaCounts[players] < (u32)MAX_AREAS ? (u32)sBonusAreaCounts[players] : (u32)MAX_AREAS;
  for (u32 i = 0; i < n; i++)
    if (degree >= areas[i][0] && degree <= areas[i][1]) return TRUE;
  return FALSE;
}

// The egg falls 8 units a frame from 192: the sound comes after 11 frames at 104 and the first
// stage ends after 20 at 32. It then slows by one unit a frame down to 1 and covers 32, 25, 19,
// 14, 10, 7, 5, 4, 3, 2, 1, 0 in 11 more frames.
void UpdateFall(SpinTradeMainWork *g, u32 p) {
  SpinTradeEggFall &f = g->falls[p];
  SpinTradeEgg &e = g->eggs[p];
  if (!f.active) return;
  if (f.state == 0) {
    e.height -= f.speed;
    // The flag keeps the sound to one per fall, since the height stays below the mark afterwards.
    if (!f.sounded && e.height <= FALL_SOUND_AT) {
      f.sounded = 1;
      QJL_SndSEPlay(SE_FALL);
    }
    if (e.height <= FALL_LAND_AT) {
      e.height = FALL_LAND_AT;
      f.state = 1;
    }
    return;
  }
  if (f.speed > FX_ONE) f.speed = f.speed - FX_ONE < FX_ONE ? FX_ONE : f.speed - FX_ONE;
  e.height -= f.speed;
  if (e.height > 0) return;
  e.height = 0;
  // The owner's name appears only now, so the names come up one by one as the eggs settle.
  SpinTradeMain_PrintName(g, e.nameWindow, e.owner);
  e.landed = 1;
  f.active = 0;
}

// One bump: the disc sinks 1 unit a frame to -8, rises 2 a frame, throws the eggs when it is level
// again, rattles, and then waits for the eggs. The bumping flag stays set throughout, which blocks
// a second bump and holds back the end of the game.
void UpdateBump(SpinTradeMainWork *g) {
  SpinTradeDiscBump &b = g->bump;
  switch (b.state) {
  case 1:
    b.velocity = BUMP_VELOCITY;
    b.frame = 0;
    // Falls into the next case so that the disc already moves in the frame the bump starts.
    b.state = 2;
    [[fallthrough]];
  case 2:
    g->disc.offset[1] -= FX_ONE;
    if (g->disc.offset[1] <= BUMP_DEPTH) b.state = 3;
    break;
  case 3:
    g->disc.offset[1] += 2 * FX_ONE;
    if (g->disc.offset[1] < 0) break;
    g->disc.offset[1] = 0;
    for (u32 i = 0; i < Players(g); i++)
      if (g->eggs[i].active) SpinTradeMain_StartEggJump(g, i);
    b.eggsInAir = 1;
    QJL_SndSEPlay(SE_BUMP);
    b.state = 4;
    break;
  case 4:
    // The rattle is written to its own field and its sign flips each frame, so it never shifts the
    // resting offset. It swings 4 units for four frames, 2 for four and 1 for four, then stops
    // after 12 frames.
    g->disc.shake[1] = b.velocity;
    b.velocity = -b.velocity;
    b.frame++;
    if (b.frame % 4 == 0) {
      if (b.velocity > FX_ONE || b.velocity < -FX_ONE) {
        b.velocity >>= 1;
      } else {
        g->disc.shake[1] = 0;
        b.state = 5;
      }
    }
    break;
  case 5: {
    BOOL jumping = FALSE;
    // The bump may only close when no jump is left, because the end of the game and the disc's
    // speed both depend on these flags.
    for (const SpinTradeEggJump &j : g->jumps) jumping |= j.active != 0;
    if (jumping) break;
    b.bumping = 0;
    b.eggsInAir = 0;
    b.state = 0;
    QJL_SndSEPlay(SE_BUMP_END);
    break;
  }
  default: break;
  }
}

void UpdateJump(SpinTradeMainWork *g, SpinTradeEggJump &j) {
  if (!j.active || j.egg >= SPIN_TRADE_MACHINES) return;
  SpinTradeEgg &e = g->eggs[j.egg];
  // Runs once per jump and starts the egg's spin along with it.
  if (j.state == 0) {
    SpinTradeMain_StartEggSpin(g, j.egg);
    j.velocity = JUMP_VELOCITY;
    j.accel = JUMP_ACCEL;
    j.state = 1;
  }
  // The rise adds 16384, 15292 and so on for 15 frames and reaches 131100, about 32 units. The
  // velocity then restarts at 0 with the same pull, which takes off 114660 in 15 frames; the last
  // 16440 goes when the jump is set to 0 below.
  e.jump += j.velocity;
  j.velocity += j.accel;
  if (++j.frame < JUMP_HALF) return;
  j.frame = 0;
  j.velocity = 0;
  if (!j.second) {
    j.second = 1;
    return;
  }
  e.jump = 0;
  SpinTradeMain_StartEggShake(g, j.egg);
  // Clearing the record frees the slot and lets the bump finish. The shake is started first
  // because it needs the egg number stored here.
  std::memset(&j, 0, sizeof j);
}

void UpdateSpin(SpinTradeMainWork *g, u32 i) {
  SpinTradeEggSpin &s = g->spins[i];
  if (!s.active) return;
  SpinTradeEgg &e = g->eggs[i];
  const s32 before = e.rot[1];
  e.rot[1] = SpinTradeMain_AddAngle(e.rot[1], s.speed);
  // Goes on only when the angle has just wrapped past 0. At 24 degrees a frame that takes 15
  // frames, at 12 it takes 30 and at 6 it takes 60; the next halving gives 3, below the limit of
  // 4, and the egg stops facing forward.
  if (e.rot[1] >= SPIN_LAST || e.rot[1] >= before) return;
  s.speed /= 2;
  if (s.speed >= SPIN_LAST) return;
  e.rot[1] = 0;
  std::memset(&s, 0, sizeof s);
}

void UpdateShake(SpinTradeMainWork *g, u32 i) {
  SpinTradeEggShake &s = g->shakes[i];
  if (!s.active) return;
  SpinTradeEgg &e = g->eggs[i];
  const s32 sine = QJL_MathSinDeg((u16)Whole(s.phase));
  // Whole degrees times a sine with 12 fraction bits already is an angle with 12 fraction bits, so
  // no shift follows. An amplitude of 30 at phase 90 gives 30 * 4096.
  e.rot[2] = SpinTradeMain_AddAngle(0, (s32)(((s64)Whole(s.amplitude) * sine)));
  const s32 before = s.phase;
  s.phase = SpinTradeMain_AddAngle(s.phase, s.phaseSpeed);
  if (s.phase >= before) return;
  // The phase moves 20 degrees a frame, so the swing halves every 18 frames. In whole degrees it
  // goes 30, 15, 7, 3, 1 and 0, while the record stays active until the raw amplitude is 0 as
  // well.
  s.amplitude = (s32)((u32)s.amplitude >> 1);
  if (s.amplitude) return;
  e.rot[2] = 0;
  std::memset(&s, 0, sizeof s);
}

// Shows the half-pressed screen for 2 frames, the pressed one for 4 and the half-pressed one for 2
// more before the normal one returns. The pressed flag falls only at the end, so a held touch
// cannot restart it midway.
void UpdateButton(SpinTradeMainWork *g) {
  SpinTradeButton &b = g->button;
  switch (b.state) {
  case 1:
    SpinTradeMain_LoadButtonScreen(g, SCREEN_BUTTON_HALF);
    QJL_SndSEPlay(SE_BUTTON);
    b.frame = 0;
    b.state = 2;
    break;
  case 2:
    if (++b.frame < 2) break;
    SpinTradeMain_LoadButtonScreen(g, SCREEN_BUTTON_PRESSED);
    b.state = 3, b.frame = 0;
    break;
  case 3:
    if (++b.frame < 4) break;
    SpinTradeMain_LoadButtonScreen(g, SCREEN_BUTTON_HALF);
    b.state = 4, b.frame = 0;
    break;
  case 4:
    if (++b.frame < 2) break;
    SpinTradeMain_LoadButtonScreen(g, SCREEN_BUTTON_NORMAL);
    b.state = 0, b.pressed = 0;
    break;
  default: break;
  }
}

void UpdateHop(SpinTradeMainWork *g, u32 i) {
  SpinTradeBonusHop &h = g->hops[i];
  if (h.state == 1) {
    // Sets the height outright, so the last table entry is held through the 15 frames of rest.
    // Nothing here ends the cycle; it repeats from state 1.
    g->eggs[i].height = sBonusHopHeights[h.frame] * FX_ONE;
    if (++h.frame >= HOP_FRAMES) h.state = 2, h.frame = 0;
  } else if (h.state == 2) {
    if (++h.frame >= HOP_REST) h.state = 1, h.frame = 0;
  }
}

} // namespace

s32 SpinTradeMain_AddAngle(s32 angle, s32 delta) {
  // Adds in 64 bits so the sum cannot overflow. Turning 10 degrees by -30 gives -20, which wraps
  // to 340.
  s64 a = (s64)angle + delta;
  while (a < 0) a += TURN;
  return (s32)(a % TURN);
}

// Leaves the eggs where they are, which is what the game needs while they are in the air above the
// disc.
void SpinTradeDisc_Turn(SpinTradeMainWork *g, s32 delta) { g->disc.angle = SpinTradeMain_AddAngle(g->disc.angle, delta); }

void SpinTradeMain_TurnEggs(SpinTradeMainWork *g, s32 delta) {
  for (u32 i = 0; i < Players(g); i++)
    if (g->eggs[i].active) g->eggs[i].angle = SpinTradeMain_AddAngle(g->eggs[i].angle, delta);
}

void SpinTradeMain_Turn(SpinTradeMainWork *g, s32 delta) {
  SpinTradeDisc_Turn(g, delta);
  SpinTradeMain_TurnEggs(g, delta);
}

u32 SpinTradeMain_FindFrontEgg(SpinTradeMainWork *g) {
  const u32 n = Players(g);
  const u32 row = n < 6 ? n : 5, own = g->ownPosition < SPIN_TRADE_MACHINES ? g->ownPosition : 0;
  const s32 reference = sEggAngles[row][own] * DEG;
  u32 order[SPIN_TRADE_MACHINES];
  s32 dist[SPIN_TRADE_MACHINES];
  for (u32 i = 0; i < n; i++) {
    // The distance is how far the egg still has to turn forward to reach this console's place.
    // With the place at 90, an egg at 80 has 10 to go and one at 100 has 350, so the first is in
    // front.
    s32 d = reference - g->eggs[i].angle;
    if (d < 0) d += TURN;
    dist[i] = Whole(d);
    order[i] = i;
  }
  // A stable insertion sort: on a tie the lower position stays in front.
  for (u32 i = 1; i < n; i++) {
    const u32 v = order[i];
    u32 j = i;
    for (; j > 0 && dist[order[j - 1]] > dist[v]; j--) order[j] = order[j - 1];
    order[j] = v;
  }
  return n ? order[0] : 0;
}

BOOL SpinTradeMain_IsBonusAngle(SpinTradeMainWork *g, s32 angle, u32 players) {
  if (players < 2 || players > 5) return FALSE;
  // Takes the disc's own turn and its base offset away, since the areas are painted on the disc
  // and turn with it.
  const s32 rel = SpinTradeMain_AddAngle(SpinTradeMain_AddAngle(angle, -g->disc.angle), -g->disc.baseOffset);
  // The egg has width, so two points are tested, 4 degrees before and 5 after. An egg at 100
  // counts if 96 or 105 lies in an area.
  const s32 a = Whole(SpinTradeMain_AddAngle(rel, -4 * DEG));
  const s32 b = Whole(SpinTradeMain_AddAngle(rel, 5 * DEG));
  return InArea(players, a) || InArea(players, b);
}

void SpinTradeMain_AddEgg(SpinTradeMainWork *g, u32 owner, u32 position, u32 nameWindow, u32 angle, u32 viewAngle) {
  if (position >= SPIN_TRADE_MACHINES) return;
  SpinTradeEgg &e = g->eggs[position];
  // A full clear drops any rotation, jump or landed flag left from earlier use of this position.
  std::memset(&e, 0, sizeof e);
  e.owner = owner;
  e.position = position;
  e.nameWindow = nameWindow;
  // Reduced to one turn before scaling, so a large angle cannot overflow the multiplication.
  e.angle = SpinTradeMain_AddAngle(0, (s32)(angle % 360) * DEG);
  e.viewAngle = SpinTradeMain_AddAngle(0, (s32)(viewAngle % 360) * DEG);
  e.active = 1;
  for (s32 &s : e.scale) s = FX_ONE;
  e.height = FALL_START;
  e.shown = 1;
  SpinTradeEggFall &f = g->falls[position];
  std::memset(&f, 0, sizeof f);
  f.active = 1;
  f.speed = FALL_SPEED;
}

BOOL SpinTradeMain_AllEggsLanded(const SpinTradeMainWork *g) {
  for (u32 i = 0; i < Players(g); i++)
    if (!g->eggs[i].active || !g->eggs[i].landed) return FALSE;
  return TRUE;
}

void SpinTradeMain_StartDiscBump(SpinTradeMainWork *g) {
  // A request during a bump is ignored, so presses neither pile up nor restart the movement.
  if (g->bump.bumping) return;
  g->bump.bumping = 1;
  g->bump.state = 1;
}

BOOL SpinTradeMain_IsDiscBumping(const SpinTradeMainWork *g) { return g->bump.bumping != 0; }
// Stays set from the throw until the last jump is over and the bump closes. The parent turns the
// disc alone during that time.
BOOL SpinTradeMain_AreEggsJumping(const SpinTradeMainWork *g) { return g->bump.eggsInAir != 0; }

void SpinTradeMain_PushButton(SpinTradeMainWork *g) {
  g->button.state = 1;
  g->button.pressed = 1;
}

BOOL SpinTradeMain_IsButtonPushed(const SpinTradeMainWork *g) { return g->button.pressed != 0; }

BOOL SpinTradeMain_IsButtonTouched(void) { return QJL_HIDGetTouchPressedRect(sSpinTradeButtonRects) == 0; }

void SpinTradeMain_StartBonuses(SpinTradeMainWork *g) {
  for (u32 i = 0; i < Players(g); i++) {
    const u32 owner = g->eggs[i].owner;
    // Bonus bits go by owner but hops by position. A value of 00100 makes the egg of console 2 hop
    // wherever it lies.
    if (owner < SPIN_TRADE_MACHINES && (g->bonus >> owner & 1)) {
      g->hops[i].state = 1;
      g->hops[i].frame = 0;
    }
  }
}

BOOL SpinTradeMain_CountGameFrame(SpinTradeMainWork *g) {
  // The counter stops at the limit, so the answer stays TRUE from the last game frame on.
  if (g->gameFrame < SPIN_TRADE_GAME_FRAMES) g->gameFrame++;
  return g->gameFrame >= SPIN_TRADE_GAME_FRAMES;
}

void SpinTradeMain_StartEggJump(SpinTradeMainWork *g, u32 egg) {
  // Jumps take the first free slot instead of one tied to the egg, and a request with no free slot
  // is dropped.
  for (SpinTradeEggJump &j : g->jumps) {
    if (j.active) continue;
    std::memset(&j, 0, sizeof j);
    j.active = 1;
    j.egg = egg;
    return;
  }
}

void SpinTradeMain_StartEggSpin(SpinTradeMainWork *g, u32 egg) {
  if (egg >= SPIN_TRADE_MACHINES) return;
  g->spins[egg].active = 1;
  // Starting again overrides a spin in progress, so each jump begins at full speed from angle 0.
  g->spins[egg].speed = SPIN_SPEED;
  g->eggs[egg].rot[1] = 0;
}

void SpinTradeMain_StartEggShake(SpinTradeMainWork *g, u32 egg) {
  if (egg >= SPIN_TRADE_MACHINES) return;
  SpinTradeEggShake &s = g->shakes[egg];
  s.active = 1;
  s.amplitude = SHAKE_AMPLITUDE;
  s.phaseSpeed = SHAKE_PHASE;
  s.phase = 0;
  g->eggs[egg].rot[2] = 0;
}

void SpinTradeMain_UpdateDisc(SpinTradeMainWork *g) {
  SpinTradeDisc &d = g->disc;
  // Uses the angle from the shared state, so the parent and the others draw the same disc. The
  // view angle then turns it to this console's seat.
  s32 t = SpinTradeMain_AddAngle(g->state.discAngle, d.viewAngle);
  t = SpinTradeMain_AddAngle(t, d.baseOffset);
  // The model turns against the angle, so 90 is drawn as 270. The outer remainder turns the 360
  // that angle 0 would give into 0.
  d.rot[1] = (u16)((360 - Whole(t)) % 360);
  for (u32 i = 0; i < 3; i++) d.pos[i] = d.base[i] + d.offset[i] + d.shake[i];
}

void SpinTradeMain_UpdateObjects(SpinTradeMainWork *g) {
  for (u32 i = 0; i < Players(g); i++) {
    SpinTradeEgg &e = g->eggs[i];
    if (!e.active) continue;
    const s32 phi = SpinTradeMain_AddAngle((s32)(g->state.eggAngles[i] % 360) * DEG, e.viewAngle);
    const s32 c = QJL_MathCosDeg((u16)Whole(phi)), s = QJL_MathSinDeg((u16)Whole(phi));
    // Places the egg on a circle of 22 units: at 90 degrees x adds 0 and z adds 22. Only the
    // disc's offset is added, not its shake, so the eggs sink with a bump but do not rattle.
    e.pos[0] = e.offsetX + g->disc.offset[0] + (s32)(((s64)RADIUS * c) >> 12);
    e.pos[1] = e.height + g->disc.offset[1] + g->state.jump - EGG_LIFT;
    e.pos[2] = e.offsetZ + g->disc.offset[2] + (s32)(((s64)RADIUS * s) >> 12);
    for (u32 k = 0; k < 3; k++) e.drawRot[k] = (u16)Whole(e.rot[k]);
  }
}

// The order matters: a bump starts jumps and a jump starts spins and shakes, and each of these
// runs its first frame at once because its loop comes later. All slots are walked, as inactive
// ones return immediately.
void SpinTradeMain_RunTasks(SpinTradeMainWork *g) {
  for (u32 i = 0; i < SPIN_TRADE_MACHINES; i++) UpdateFall(g, i);
  UpdateBump(g);
  for (SpinTradeEggJump &j : g->jumps) UpdateJump(g, j);
  for (u32 i = 0; i < SPIN_TRADE_MACHINES; i++) UpdateSpin(g, i);
  for (u32 i = 0; i < SPIN_TRADE_MACHINES; i++) UpdateShake(g, i);
  UpdateButton(g);
  for (u32 i = 0; i < SPIN_TRADE_MACHINES; i++) UpdateHop(g, i);
}

} // namespace QZ_NS
