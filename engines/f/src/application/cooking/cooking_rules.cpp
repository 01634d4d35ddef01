// The stirring game's rules, run by the authority once a frame: a finger's
// stroke around the pot's centre, the strokes of all players turning the
// pot, the phases' clock, spills and burns, the stir order that changes
// direction and the bonus for stirring together.
#include "f/cooking.h"

#include <cstdlib>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx.h"

#include "f/gx_layers.h"
#include "f/math_util.h"
#include "f/services.h"
#include "f/system.h"

#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: a phase's stroke-to-speed coefficient (over 204)
// and the frames its order countdown adds to a random 0-59.
QZ_MACHDATA static u8 sSpeedCoefficients[COOKING_PHASES];
QZ_ASSET(QZ_GAME_CODE, "cooking_rules_sSpeedCoefficients", sSpeedCoefficients, "u8")
QZ_MACHDATA static u8 sOrderCountdownBase[COOKING_PHASES];
QZ_ASSET(QZ_GAME_CODE, "cooking_rules_sOrderCountdownBase", sOrderCountdownBase, "u8")

namespace {

// Speed lost every frame in each phase; later phases slow the pot more strongly.
constexpr u16 kFriction[COOKING_PHASES] = {64, 72, 80};
constexpr s32 kCentreX = 128, kCentreY = 96;

u32 AbsSpeed(s32 speed) { return (u32)std::abs(speed); }

// The last phase does not overflow, so full speed there causes no spill.
BOOL IsOverflowing(s32 speed, u32 phase) { return AbsSpeed(speed) >= COOKING_SPEED_MAX && phase != 2; }
BOOL IsTooSlow(s32 speed) { return AbsSpeed(speed) <= COOKING_SPEED_SLOW; }

// Direction 0 asks for positive speed and 1 for negative. A pot at rest goes against neither.
BOOL AgainstOrder(s32 speed, u32 direction) { return (speed < 0 && direction == 0) || (speed > 0 && direction == 1); }

u32 PhaseOf(u32 index) { return index < COOKING_PHASES ? index : COOKING_PHASES - 1; }

// An unused list entry falls back to net id 0's stroke, so the index stays within the states.
const CookingStroke &StrokeOf(const CookingExchange *exchange, u8 netId) {
  return exchange->states[netId < COOKING_PLAYERS ? netId : 0].stroke;
}

// Returns TRUE when the game has ended.
BOOL UpdatePhase(CookingGame *game) {
  CookingPhase *p = &game->phase;
  if (p->index >= COOKING_PHASES) return TRUE;
  // A phase ends on time or on turns, whichever comes first. Turns are counted after this check,
  // so the last one ends the phase a frame later.
  if (p->frames == COOKING_PHASE_FRAMES || game->pot.turns >= COOKING_PHASE_TURNS) {
    p->index++;
    p->frames = 0;
    if (p->index >= COOKING_PHASES) return TRUE;
    CookingPot_SetPhase(&game->pot, p->index);
  }
  const u32 left = COOKING_PHASE_FRAMES - p->frames;
  // The gauge is the smaller of two countdowns, each 31 until its end is near. With 30 frames
  // left, t is 30 * 31 / 60 = 15; with 2 turns missing, r is 2 * 31 / 5 = 12, so the gauge shows
  // 12.
  const s32 t = left > 60 ? 31 : (s32)(left * 31 / 60);
  const u32 missing = game->pot.turns < COOKING_PHASE_TURNS ? COOKING_PHASE_TURNS - game->pot.turns : 0;
  const s32 r = missing > 5 ? 31 : (s32)(missing * 31 / 5);
  p->gauge = t < r ? t : r;
  p->frames++;
  return FALSE;
}

// Averages all players' strokes, adds them to the speed, applies friction and the limit, then
// turns the pot. The player count divides here and must be at least 1.
void UpdatePot(CookingPot *pot, const CookingExchange *exchange, u32 playerCount, u32 direction) {
  pot->clean = 1;
  // The ring that counts grows with the batter, using the speed left from the previous frame.
  const s32 edge = (s32)CookingPot_BatterRadius(pot->speed) + 8;
  s32 sum = 0;
  for (u32 i = 0; i < playerCount; i++) {
    const CookingStroke &s = StrokeOf(exchange, exchange->players[i]);
    const s32 r = CalcDistance2D(kCentreX, kCentreY, s.x, s.y);
    s32 counted;
    // Near the centre a stroke counts half, and past the edge not at all. Either one clears the
    // flag that UpdateTogether needs.
    if (r < 16) {
      counted = s.magnitude / 2;
      pot->clean = 0;
    } else if (r > edge) {
      counted = 0;
      pot->clean = 0;
    } else {
      counted = s.magnitude;
    }
    sum += s.direction == 1 ? -counted : counted;
  }
  const s32 average = sum / (s32)playerCount;
  const u32 phase = PhaseOf(pot->phase);
  // The coefficient as a fraction of 204 in 20.12 fixed point: 102 gives 2048, so an average of
  // 1000 adds 500.
  const FX_fx32 c = FX_Div((FX_fx32)sSpeedCoefficients[phase] << 12, 204 << 12);
  pot->speed += (s32)(((s64)average * c) >> 12);
  // Friction stops at zero and does not push the pot backwards: in phase 0 a speed of 500 becomes
  // 436 and 50 becomes 0.
  if (pot->speed > 0) pot->speed = pot->speed > kFriction[phase] ? pot->speed - kFriction[phase] : 0;
  else if (pot->speed < 0) pot->speed = pot->speed < -(s32)kFriction[phase] ? pot->speed + kFriction[phase] : 0;
  if (pot->speed > (s32)COOKING_SPEED_MAX) pot->speed = COOKING_SPEED_MAX;
  if (pot->speed < -(s32)COOKING_SPEED_MAX) pot->speed = -(s32)COOKING_SPEED_MAX;
  const u16 before = (u16)pot->angle;
  pot->angle += (u32)CalcRadialAngle(68, pot->speed / 160);
  const u16 after = (u16)pot->angle;
  // A turn is a wrap of the low 16 bits in the ordered direction: 65000 plus 1000 leaves 464, so
  // before is greater than after.
  if (direction == 0 && pot->speed >= 0 && before > after) pot->turns++;
  if (direction == 1 && pot->speed < 0 && before < after) pot->turns++;
}

// Events last one frame and are cleared first. The fast and slow counts are not reset when the
// speed leaves their range, so interrupted stretches add up.
void UpdateMishaps(CookingMishaps *m, s32 speed, u32 phase) {
  m->burnEvent = 0;
  m->spillEvent = 0;
  if (IsOverflowing(speed, phase)) {
    if (++m->fastFrames >= 30) {
      // The results window prints four digits, hence the limit.
      if (m->spills < 9999) m->spills++;
      m->spillEvent = 1;
      m->fastFrames = 0;
    }
    m->warned = 0;
  } else if (IsTooSlow(speed)) {
    if (++m->slowFrames >= 90) {
      m->slowFrames = 0;
      // The first 90 slow frames only warn and the next 90 burn. Leaving the slow range clears the
      // warning.
      if (!m->warned) {
        m->burnEvent = 2;
        m->warned = 1;
      } else {
        m->burnEvent = 1;
        if (m->burns < 9999) m->burns++;
      }
    }
  } else {
    m->warned = 0;
  }
}

// Needs two or more players stirring hard, close together and with the order. Four such frames
// build up the run; the fifth and those after it give the event.
void UpdateTogether(CookingTogether *t, s32 speed, u32 phase, u32 clean, BOOL against, const CookingExchange *exchange,
                    u32 playerCount) {
  t->event = 0;
  if (IsTooSlow(speed) || IsOverflowing(speed, phase) || !clean || playerCount <= 1) {
    t->run = 0;
    t->together = 0;
    return;
  }
  // Turning the wrong way or stroking weakly pauses the run without resetting it.
  if (against) return;
  for (u32 i = 0; i < playerCount; i++)
    if (StrokeOf(exchange, exchange->players[i]).magnitude <= 600) return;
  const CookingStateBlock &b = exchange->states[0].block;
  const u8 first = exchange->players[0] < COOKING_PLAYERS ? exchange->players[0] : 0;
  for (u32 i = 1; i < playerCount; i++) {
    const u8 id = exchange->players[i] < COOKING_PLAYERS ? exchange->players[i] : 0;
    // Each player is measured against the first one in the list, not against every other.
    if (CalcDistance2D(b.touchX[first], b.touchY[first], b.touchX[id], b.touchY[id]) > 32) {
      t->run = 0;
      t->together = 0;
      return;
    }
  }
  if (t->run < 4) {
    t->run++;
    return;
  }
  t->event = 1;
  t->count++;
  t->together = 1;
}

// The countdown stands still while the pot goes against the order or the players stir together.
void UpdateOrder(StirOrder *o, u32 phase, s32 speed, u32 together) {
  o->decided = 0;
  if (AgainstOrder(speed, o->direction) || together) return;
  if (o->countdown < 0) {
    const u32 v = MTRNG_Next();
    // A bias of 2 gives direction 1 for draws 0 to 2 out of 0 to 4, three times in five. Repeating
    // a direction shifts the bias towards the other one.
    const u32 direction = (s32)(v % 5) <= o->bias ? 1u : 0u;
    o->decided = 1;
    if (direction == o->direction) {
      if (direction == 1 && o->bias > 0) o->bias--;
      else if (direction == 0 && o->bias < 4) o->bias++;
    } else {
      o->direction = direction;
      o->bias = 2;
    }
    // The same draw sets the wait: a base of 100 and v = 130 give 110 frames.
    o->countdown = (s32)(sOrderCountdownBase[PhaseOf(phase)] + v % 60);
  }
  o->countdown--;
}

}  // namespace

// ---------------------------------------------------------------- touch

void StirTouch_Init(StirTouch *touch) {
  std::memset(touch, 0, sizeof *touch);
  touch->x = touch->prevX = kCentreX;
  touch->y = touch->prevY = kCentreY;
}

void StirTouch_Update(StirTouch *touch) {
  if (!gSystem.touchHeld) {
    touch->stroke = 0;
    touch->touchedLastFrame = 0;
    return;
  }
  touch->x = gSystem.touchX;
  touch->y = gSystem.touchY;
  // A new touch starts from its own position, so putting the pen down elsewhere gives no stroke.
  if (!touch->touchedLastFrame) touch->prevX = touch->x, touch->prevY = touch->y;
  touch->stroke = ApproximateArcLength((s32)touch->prevX - kCentreX, (s32)touch->prevY - kCentreY,
                                       (s32)touch->x - kCentreX, (s32)touch->y - kCentreY) *
                  160;
  touch->prevX = touch->x;
  touch->prevY = touch->y;
  touch->touchedLastFrame = 1;
}

// Splits the signed stroke into a size and a direction, with 1 for negative, as UpdatePot reads
// it.
void StirTouch_PackStroke(CookingStroke *stroke, const StirTouch *touch) {
  stroke->x = (u8)touch->x;
  stroke->y = (u8)touch->y;
  stroke->magnitude = (u16)std::abs(touch->stroke);
  stroke->direction = touch->stroke < 0 ? 1 : 0;
}

// ---------------------------------------------------------------- the game

void CookingGame_Init(CookingGame *game) {
  std::memset(game, 0, sizeof *game);
  game->order.bias = 2;
  game->order.countdown = -1;
  game->order.direction = 0;
  game->phase.gauge = 31;
  // The countdown of -1 makes this call draw the first order at once, so the start block already
  // carries a decision.
  UpdateOrder(&game->order, 0, 0, 0);
}

BOOL CookingGame_Update(CookingGame *game, const CookingExchange *exchange, u32 playerCount) {
  // What divides and indexes is the player list's own length, 1-4.
  (void)playerCount;
  playerCount = CookingExchange_PlayerCount(exchange);
  if (UpdatePhase(game)) return TRUE;
  // Read before UpdateOrder may change it, so the whole frame is judged by the order in force when
  // it began.
  const u32 direction = game->order.direction;
  UpdatePot(&game->pot, exchange, playerCount, direction);
  const s32 speed = game->pot.speed;
  const u32 phase = game->phase.index;
  UpdateMishaps(&game->mishaps, speed, phase);
  UpdateTogether(&game->together, speed, phase, game->pot.clean, AgainstOrder(speed, direction), exchange,
                 playerCount);
  UpdateOrder(&game->order, phase, speed, game->together.together);
  game->playFrames++;
  return FALSE;
}

u32 CookingPot_GetAngle(const CookingPot *pot) { return pot->angle & 0xFFFF; }
s32 CookingPot_GetSpeed(const CookingPot *pot) { return pot->speed; }
u32 CookingPot_GetTurns(const CookingPot *pot) { return pot->turns; }

void CookingPot_SetPhase(CookingPot *pot, u32 phase) {
  if (phase > 2) {
    ErrorHandling_AssertFail();
    phase = 2;
  }
  pot->phase = phase;
  // Each phase counts its turns from zero; UpdatePhase relies on this.
  pot->turns = 0;
}

// 4096 is normal size. Each 2730 of speed above the slow limit adds 1024, a quarter, which takes
// the radius from 64 to 80.
s32 CookingPot_BatterScale(s32 speed) {
  const u16 s = (u16)AbsSpeed(speed);
  const s32 m = s > COOKING_SPEED_SLOW ? (s32)(s - COOKING_SPEED_SLOW) : 0;
  return 4096 + FX_Div(m * 1024, 2730 << 12);
}

u32 CookingPot_BatterRadius(s32 speed) { return (u32)(CookingPot_BatterScale(speed) * 64 / 4096); }

u32 CookingExchange_PlayerCount(const CookingExchange *exchange) {
  u32 n = 0;
  for (u8 id : exchange->players)
    if (id < COOKING_PLAYERS) n++;
  // At least 1, because the result is used as a divisor.
  return n < 1 ? 1 : n;
}

}  // namespace QZ_NS
