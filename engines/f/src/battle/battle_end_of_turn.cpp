// The turn's end: every timed condition ages and every end-of-turn effect
// applies, one visible event a call. Each of the three states walks its
// steps and battlers with a counter kept in the context, so the controller
// comes back to the same state after each event's script and goes on.
#include "f/battle_controller.h"

#include <initializer_list>

#include "f/battle_abilities.h"
#include "f/battle_commands.h"
#include "f/battle_context.h"
#include "f/battle_damage.h"
#include "f/battle_move_checks.h"
#include "f/battle_move_hit.h"
#include "f/battle_script.h"
#include "f/battle_shared_rules.h"
#include "f/battle_system.h"
#include "f/battle_type_chart.h"
#include "f/battler.h"
#include "f/battler_queries.h"

namespace QZ_NS {

namespace {

// The events' subscripts: the field's and the sides' ends and weathers,
constexpr u32 kSubSideEnds = 50, kSubSafeguardEnds = 110, kSubTailwindEnds = 233, kSubLuckyChantEnds = 250,
              kSubWish = 136, kSubWeather = 104, kSubRainEnds = 234, kSubSandEnds = 235, kSubSunEnds = 236,
              kSubHailEnds = 237, kSubGravityEnds = 238;
// each battler's,
constexpr u32 kSubIngrain = 137, kSubHealBlocked = 239, kSubRing = 169, kSubLeechSeed = 69, kSubPoison = 23,
              kSubBurn = 26, kSubNightmare = 94, kSubCurse = 98, kSubBound = 59, kSubFreed = 60, kSubBadDreams = 263,
              kSubWakes = 19, kSubUproarEnds = 241, kSubUproar = 240, kSubFatigue = 51, kSubDisableEnds = 72,
              kSubEncoreEnds = 74, kSubTauntEnds = 288, kSubMagnetRiseEnds = 242, kSubHealBlockEnds = 243,
              kSubEmbargoEnds = 244, kSubYawn = 18;
// and the delayed ones.
constexpr u32 kSubFutureAttack = 121, kSubPerish = 102, kSubTrickRoomEnds = 251;
constexpr u32 kMsgWish = 533, kMsgRain = 801, kMsgSand = 805, kMsgSun = 808, kMsgHail = 811, kMsgFog = 813,
              kMsgFutureAttack = 475;
constexpr u8 kTagNone = 0, kTagBattler = 2, kTagNameAndMove = 10;

// Side flags and their turn fields in sideTimers.
constexpr u32 kSideReflect = 0x1, kSideLightScreen = 0x2, kSideSafeguard = 0x8, kSideFutureAttack = 0x10,
              kSideMist = 0x40, kSideTailwind = 0x300, kSideLuckyChant = 0x7000;
// Field flags: the weathers (temporary | permanent), uproars, gravity,
// fog and Trick Room.
constexpr u32 kFieldUproar = 0x100, kFieldGravity = 0x7000, kFieldFog = 0x8000, kFieldTrickRoom = 0x70000;

// The toxic counter takes bits 8 to 11, so it can hold no more than 15.
constexpr u32 kStsSleep = 0x7, kStsPoison = 0x8, kStsBurn = 0x10, kStsToxic = 0x80, kStsToxicCounter = 0xF00;
// The wider masks are counters held inside the status word. One turn is the mask's lowest bit:
// 0x10 for an uproar, 0x400 for a rampage and 0x2000 for a bind.
constexpr u32 kVolConfusion = 0x7, kVolUproar = 0x70, kVolRampage = 0xC00, kVolBind = 0xE000,
              kVolNightmare = 0x8000000, kVolCurse = 0x10000000;
// The seeder mask holds the battler number, 0 to 3, that gains from the seed. Lock-on and yawn are
// two-bit counters, with 0x8 and 0x800 as one turn.
constexpr u32 kMefLeechSeed = 0x4, kMefSeeder = 0x3, kMefLockOn = 0x18, kMefPerish = 0x20, kMefCharged = 0x200,
              kMefIngrain = 0x400, kMefYawn = 0x1800, kMefRing = 0x1000000;
constexpr u32 kControlNoCount = 0x40;
constexpr u32 kMoveReflect = 115, kMoveLightScreen = 113, kMoveMist = 54, kMoveRing = 392;
constexpr u32 kAbilityMagicGuard = 98, kAbilityBadDreams = 123, kAbilitySoundproof = 43;
constexpr u32 kEffectSleep = 4, kCountLivingFoesMask = 4;
// The weather's end-of-turn effect: the abilities and types it looks at,
// the message numbers it leaves for its script, and the semi-invulnerable
// turns that hide a battler from it.
constexpr u32 kAbilitySandVeil = 8, kAbilityRainDish = 44, kAbilityIceShield = 81, kAbilityDrySkin = 87,
              kAbilityHydration = 93, kAbilitySolarPower = 94, kAbilityIceBody = 115;
constexpr u32 kTypeGround = 4, kTypeRock = 5, kTypeSteel = 8, kTypeIce = 15;
constexpr u32 kMsgSandHurts = 201, kMsgHailHurts = 258, kMefHidden = 0x80 | 0x40000;
constexpr u32 kWeatherRain = 19, kWeatherSand = 21, kWeatherSun = 22, kWeatherHail = 20, kWeatherFog = 18;

// A counter of moveEffects.bits.
struct Counter {
  u32 shift, width;
};
// The fields must not overlap, and their width caps the turns: 3 bits hold up to 7, 2 bits up to
// 3.
constexpr Counter kDisable{0, 3}, kEncore{3, 3}, kCharge{6, 2}, kTaunt{8, 3}, kPerish{13, 2}, kMagnetRise{45, 3},
    kHealBlock{48, 3}, kEmbargo{51, 3};

// With encore at bit 3 and 3 bits wide, a word of 0x28 reads as 5 turns.
u32 Get(const BattleVren &v, Counter c) { return (u32)(v.moveEffects.bits >> c.shift) & ((1u << c.width) - 1); }
void Set(BattleVren &v, Counter c, u32 n) {
  // Built in 64 bits because some fields start at bit 45 and above. The same mask trims n, so too
  // large a number can't spill into the next counter.
  const u64 mask = (u64)((1u << c.width) - 1) << c.shift;
  v.moveEffects.bits = (v.moveEffects.bits & ~mask) | ((u64)n << c.shift & mask);
}
// One turn less; true when this took it to 0.
bool CountDown(BattleVren &v, Counter c) {
  const u32 n = Get(v, c);
  // A counter already at 0 gives false, so a condition that isn't there never announces its end.
  // From 2 the calls give false, then true.
  if (!n) return false;
  Set(v, c, n - 1);
  return n == 1;
}

u32 Count(BattleSystem *sys) { return (u32)BattleSystem_GetMaxBattlers(sys); }
bool Alive(const BattleVren &v) { return v.curHP > 0; }
s32 Fraction(const BattleVren &v, s32 n) { return BattleSystem_Divide((s32)v.maxHP, n); }

// The faint, experience and battle-over checks that begin states 9 and 10;
// true when one of them started something.
bool CommonStart(BattleSystem *sys, BattleContext *ctx) {
  // The state itself is passed as the one to come back to. These checks run on every entry because
  // the last event's script may have made a battler faint.
  const u32 state = ctx->controlState;
  if (BattleControllerPlayer_AnyFainted(ctx, state, state, 1)) return true;
  if (BattleControllerPlayer_AnyExpPayout(ctx, state, state)) return true;
  return BattleControllerPlayer_CheckBattleOver(sys, ctx);
}

// The event's script, coming back to this state; the message box cleared.
void Fire(BattleSystem *sys, BattleContext *ctx, u32 subscript) {
  BattleController_EmitClearMessageBox(sys);
  PrepareSubroutineSequence(ctx, subscript);
}

// A side condition's turns, 3 bits of sideTimers: true when they ran out.
bool SideTurnsRunOut(BattleContext *ctx, u32 side, u32 shift) {
  u64 &timers = ctx->sideTimers[side];
  // A field that is already 0 also reports true, so the caller must test the side's flag first.
  u32 turns = (u32)(timers >> shift) & 7;
  if (turns) turns--;
  // The 7 must be 64 bits wide: the inverse of a 32-bit mask would wipe the upper half of the
  // timers.
  timers = (timers & ~(7ull << shift)) | ((u64)turns << shift);
  return turns == 0;
}

// A counter in a word, counted down by its lowest bit: true when this took
// it to 0.
bool WordCountDown(u32 &word, u32 mask) {
  if (!(word & mask)) return false;
  // The mask and its negative share just the lowest set bit, which is one turn: 0x7000 gives
  // 0x1000, so 0x2000 goes to 0x1000 and then to 0, where true is returned.
  word -= mask & (0u - mask);
  return !(word & mask);
}

void SetMessage(BattleContext *ctx, u32 id, u8 tag) {
  ctx->message.messageId = (u16)id;
  ctx->message.tagByte = tag;
}

// A weather step: true with the subscript when the weather is up.
struct Weather {
  // The mask covers both forms of a weather and permanent picks the one that does not age. The
  // animation number goes to the script in scriptParam.
  u32 mask, permanent, endSubscript, message, animation;
};
// The order is that of steps 7 to 11 of the field checks. Fog has the same value for mask and
// permanent, so it never ages and needs no ending subscript.
constexpr Weather kWeathers[5] = {{0x3, 0x2, kSubRainEnds, kMsgRain, kWeatherRain},
                                  {0xC, 0x8, kSubSandEnds, kMsgSand, kWeatherSand},
                                  {0x30, 0x20, kSubSunEnds, kMsgSun, kWeatherSun},
                                  {0xC0, 0x80, kSubHailEnds, kMsgHail, kWeatherHail},
                                  {kFieldFog, kFieldFog, 0, kMsgFog, kWeatherFog}};
bool AgeWeather(BattleContext *ctx, const Weather &w, u32 *subscript) {
  if (!(ctx->fieldFlags & w.mask)) return false;
  ctx->scriptParam = w.animation;
  if (!(ctx->fieldFlags & w.permanent)) {
    // A temporary weather whose count is already 0 ends at once, without wrapping round. While
    // turns are left, the weather's message and its subscript follow.
    if (ctx->weatherTurns) ctx->weatherTurns--;
    if (ctx->weatherTurns == 0) {
      *subscript = w.endSubscript;
      return true;
    }
  }
  SetMessage(ctx, w.message, kTagNone);
  *subscript = kSubWeather;
  return true;
}

bool KnowsMove(const BattleVren &v, u32 move) {
  for (u16 m : v.moves)
    if (m == move) return true;
  return false;
}

// A disabled or encored move: its turns end at once when it can't be
// held any more; at 0 it is let go (true), else one turn less.
bool MoveHoldEnds(BattleVren &v, Counter turns, u16 *move, bool held) {
  // Unlike CountDown, this reports the end one call after the count reaches 0: from 2, the calls
  // leave 1, then 0, and the third lets the move go. A move that isn't held ends in this call.
  if (!held) Set(v, turns, 0);
  if (Get(v, turns) == 0) {
    *move = 0;
    return true;
  }
  Set(v, turns, Get(v, turns) - 1);
  return false;
}

// One step of state 10 for battler b: true with the subscript when it
// fires (0 when its trigger already loaded one).
bool BattlerStep(BattleSystem *sys, BattleContext *ctx, u32 b, u32 *subscript) {
  BattleVren &v = ctx->battlers[b];
  // The step moves on before any work is done, so after an event's script the walk resumes with
  // the next one. Returning false makes the caller come straight back for that step.
  const u32 step = ctx->battlerCheckStep++;
  const bool hp = Alive(v), hurt = v.curHP < (s32)v.maxHP;
  const bool healBlocked = Get(v, kHealBlock) != 0;
  auto fire = [&](u32 s) {
    *subscript = s;
    return true;
  };
  switch (step) {
    case 0:
      if (!(v.moveEffectsMask & kMefIngrain) || !hurt || !hp) return false;
      ctx->scriptBattler = b;
      return fire(healBlocked ? kSubHealBlocked : kSubIngrain);
    case 1:
      if (!(v.moveEffectsMask & kMefRing) || !hurt || !hp) return false;
      ctx->scriptBattler = b;
      if (healBlocked) return fire(kSubHealBlocked);
      ctx->scriptMove = kMoveRing, ctx->hpChange = Fraction(v, 16);
      return fire(kSubRing);
    // The trigger has loaded its own script when it returns true, so 0 tells the caller to load
    // nothing over it.
    case 2: return BattleSystem_TriggerTurnEndAbility(sys, ctx, b) && fire(0);
    case 3: return BattleSystem_TriggerHeldItem(sys, ctx, b) && fire(0);
    case 4: return BattleSystem_TriggerLeftovers(sys, ctx, b) && fire(0);
    case 5: {
      // The seeder is a battler position. Nothing is drained while nobody is alive there to
      // receive it.
      const u32 seeder = v.moveEffectsMask & kMefSeeder;
      if (!(v.moveEffectsMask & kMefLeechSeed) || !Alive(ctx->battlers[seeder]) ||
          Battler_Ability(ctx, b) == kAbilityMagicGuard || !hp)
        return false;
      ctx->scriptBattler2 = seeder, ctx->scriptBattler3 = b;
      return fire(kSubLeechSeed);
    }
    case 6:
      if (!(v.status & kStsPoison) || !hp) return false;
      // Losses are negative: with 160 maximum HP this is -20.
      ctx->scriptBattler = b, ctx->hpChange = -Fraction(v, 8);
      return fire(kSubPoison);
    case 7: {
      if (!(v.status & kStsToxic) || !hp) return false;
      ctx->scriptBattler = b;
      u32 counter = (v.status & kStsToxicCounter) >> 8;
      // The counter rises before the loss is worked out, and the division comes first: with 160
      // maximum HP the turns cost 10, 20, 30 and so on, up to 15 times 10.
      if (counter != 15) counter++;
      v.status = (v.status & ~kStsToxicCounter) | counter << 8;
      ctx->hpChange = -Fraction(v, 16) * (s32)counter;
      return fire(kSubPoison);
    }
    case 8:
      if (!(v.status & kStsBurn) || !hp) return false;
      ctx->scriptBattler = b;
      return fire(kSubBurn);
    case 9:
      if (!(v.volatileStatus & kVolNightmare) || !hp) return false;
      // A nightmare lasts only as long as the sleep, so it is dropped silently once the battler is
      // awake.
      if (!(v.status & kStsSleep)) {
        v.volatileStatus &= ~kVolNightmare;
        return false;
      }
      ctx->scriptBattler = b;
      return fire(kSubNightmare);
    case 10:
      if (!(v.volatileStatus & kVolCurse) || !hp) return false;
      ctx->scriptBattler = b;
      return fire(kSubCurse);
    case 11: {
      if (!(v.volatileStatus & kVolBind) || !hp) return false;
      // The turn is taken off first, and the one that empties the count frees the battler without
      // damage: 0x4000 becomes 0x2000 and hurts, and the next turn frees.
      v.volatileStatus -= 0x2000;
      ctx->scriptMove = v.moveEffects.bindMove, ctx->scriptBattler = b;
      if (!(v.volatileStatus & kVolBind)) return fire(kSubFreed);
      ctx->hpChange = -Fraction(v, 16);
      return fire(kSubBound);
    }
    case 12: {
      // The count of foes with the ability is written for the script before the tests, so
      // scriptParam changes here even when the step doesn't fire.
      ctx->scriptParam = BattleSystem_CountAbility(sys, ctx, kCountLivingFoesMask, b, kAbilityBadDreams);
      if (!(v.status & kStsSleep) || Battler_Ability(ctx, b) == kAbilityMagicGuard || !hp || !ctx->scriptParam)
        return false;
      ctx->hpChange = -Fraction(v, 8), ctx->controlFlags |= kControlNoCount, ctx->scriptBattler = b;
      return fire(kSubBadDreams);
    }
    case 13: {
      if (!(v.volatileStatus & kVolUproar)) return false;
      // One sleeper is woken per event. The step is set back for it, so this search runs again
      // after the script until it finds none.
      for (u32 o = 0; o < Count(sys); o++) {
        const BattleVren &s = ctx->battlers[o];
        if ((s.status & kStsSleep) && Alive(s) && Battler_Ability(ctx, o) != kAbilitySoundproof) {
          // The uproar's own turn waits until nobody is left to wake.
          ctx->battlerCheckStep = step;
          ctx->scriptBattler = o;
          return fire(kSubWakes);
        }
      }
      v.volatileStatus -= 0x10;
      ctx->scriptBattler = b;
      if (BattleContext_MoveFailed(ctx, b) || !(v.volatileStatus & kVolUproar)) {
        // A failed move can leave turns in the count, so the whole field is cleared. The field
        // keeps one uproar bit per battler: battler 2 has 0x400.
        v.volatileStatus &= ~kVolUproar;
        ctx->fieldFlags &= ~(kFieldUproar << b);
        return fire(kSubUproarEnds);
      }
      return fire(kSubUproar);
    }
    case 14:
      if (!(v.volatileStatus & kVolRampage)) return false;
      v.volatileStatus -= 0x400;
      // A rampage broken by a failed move ends without fatigue. Otherwise the fatigue comes when
      // the last turn is used up, and not for a battler already confused.
      if (BattleContext_MoveFailed(ctx, b)) {
        v.volatileStatus &= ~kVolRampage;
        return false;
      }
      if ((v.volatileStatus & kVolRampage) || (v.volatileStatus & kVolConfusion)) return false;
      ctx->effectTarget = b;
      return fire(kSubFatigue);
    case 15:
      if (!v.moveEffects.disabledMove ||
          !MoveHoldEnds(v, kDisable, &v.moveEffects.disabledMove, KnowsMove(v, v.moveEffects.disabledMove)))
        return false;
      ctx->scriptBattler = b;
      return fire(kSubDisableEnds);
    case 16: {
      const u32 move = v.moveEffects.encoredMove;
      u32 slot = 0;
      while (slot < 4 && v.moves[slot] != move) slot++;
      // The move is held only while the battler still knows it and has PP for it. The slot is
      // tested before it indexes the PP, since 4 means that the move was not found.
      if (!move || !MoveHoldEnds(v, kEncore, &v.moveEffects.encoredMove, slot < 4 && v.pp[slot])) return false;
      ctx->scriptBattler = b;
      return fire(kSubEncoreEnds);
    }
    case 17:
      if (v.moveEffectsMask & kMefLockOn) v.moveEffectsMask -= 0x8;
      return false;
    case 18:
      // The flag is cleared whenever the count stands at 0, and no message is shown.
      CountDown(v, kCharge);
      if (!Get(v, kCharge)) v.moveEffectsMask &= ~kMefCharged;
      return false;
    case 19:
    case 20:
    case 21:
    case 22: {
      // Taunt, Magnet Rise, Heal Block and Embargo running out.
      static constexpr struct {
        Counter turns;
        u32 subscript;
      } kEnds[4] = {{kTaunt, kSubTauntEnds},
                    {kMagnetRise, kSubMagnetRiseEnds},
                    {kHealBlock, kSubHealBlockEnds},
                    {kEmbargo, kSubEmbargoEnds}};
      // The table must keep the order of the cases: step 20 looks up entry 1, Magnet Rise.
      if (!CountDown(v, kEnds[step - 19].turns)) return false;
      ctx->scriptBattler = b;
      return fire(kEnds[step - 19].subscript);
    }
    case 23:
      if (!WordCountDown(v.moveEffectsMask, kMefYawn)) return false;
      // Sleep sets in when the two-bit count runs out: 0x1000 becomes 0x800 on one turn and 0 on
      // the next.
      ctx->effectTarget = b, ctx->effectKind = kEffectSleep;
      return fire(kSubYawn);
    case 24: {
      u32 s = 0;
      if (!BattleSystem_TriggerHeldItemOnStatus(sys, ctx, b, &s)) return false;
      ctx->scriptBattler = b;
      return fire(s);
    }
    case 25: return BattleSystem_TriggerDetrimentalHeldItem(sys, ctx, b) && fire(0);
    default:
      // Past the last step the battler is finished: the next in speed order starts again at step
      // 0.
      ctx->battlerCheckStep = 0;
      ctx->battlerCheckIndex++;
      return false;
  }
}

// When nothing fired, the next step from its first side or battler.
void StepFieldConditionCheck(BattleContext *ctx, BOOL fired) {
  // After an event the index is kept, so the next call looks at the rest of the sides or battlers
  // of the same step.
  if (fired) return;
  ctx->fieldCheckStep++;
  ctx->fieldCheckIndex = 0;
}

}  // namespace

void BattleControllerPlayer_CheckFieldConditions(BattleSystem *sys, BattleContext *ctx) {
  if (CommonStart(sys, ctx)) return;
  struct SideStep {
    u32 flag, shift, move, subscript;
  };
  // Indexed by steps 0 to 3. The shift finds the condition's 3 turn bits in sideTimers, and a move
  // of 0 leaves scriptMove as it was.
  static constexpr SideStep kSideSteps[4] = {{kSideReflect, 2, kMoveReflect, kSubSideEnds},
                                             {kSideLightScreen, 7, kMoveLightScreen, kSubSideEnds},
                                             {kSideMist, 12, kMoveMist, kSubSideEnds},
                                             {kSideSafeguard, 17, 0, kSubSafeguardEnds}};
  // Goes round until an event fires or the steps run out: 0 to 5 for the sides, 6 for wishes, 7 to
  // 11 for the weathers, 12 for gravity.
  for (;;) {
    const u32 step = ctx->fieldCheckStep;
    u32 subscript = 0;
    bool fired = false;
    if (step <= 5) {
      while (!fired && ctx->fieldCheckIndex < 2) {
        // Moved on before the test, so that a side whose event fires is not aged a second time
        // when the state is entered again.
        const u32 side = ctx->fieldCheckIndex++;
        u32 &flags = ctx->sideFlags[side];
        if (step <= 3) {
          const SideStep &s = kSideSteps[step];
          if (!(flags & s.flag) || !SideTurnsRunOut(ctx, side, s.shift)) continue;
          flags &= ~s.flag;
          if (s.move) ctx->scriptMove = s.move;
          subscript = s.subscript;
        } else {
          if (!WordCountDown(flags, step == 4 ? kSideTailwind : kSideLuckyChant)) continue;
          subscript = step == 4 ? kSubTailwindEnds : kSubLuckyChantEnds;
        }
        ctx->scriptBattler = BattleSystem_SideToBattler(sys, ctx, side);
        fired = true;
      }
      StepFieldConditionCheck(ctx, fired);
    } else if (step == 6) {
      while (!fired && ctx->fieldCheckIndex < Count(sys)) {
        const u32 b = ctx->speedOrder[ctx->fieldCheckIndex++ & 3] & 3;
        // The count drops even when nobody alive is there, so such a wish is spent without
        // healing. A count of 0 means no wish and is left alone.
        if (!ctx->wishTurns[b] || --ctx->wishTurns[b] || !Alive(ctx->battlers[b])) continue;
        ctx->scriptBattler = b;
        SetMessage(ctx, kMsgWish, kTagBattler);
        // Battler and wisher's slot share one argument, the slot in the second byte: battler 1 and
        // slot 3 give 0x301.
        ctx->message.args[0] = (s32)(b | (u32)ctx->wishSlot[b] << 8);
        ctx->hpChange = Fraction(ctx->battlers[b], 2);
        subscript = kSubWish;
        fired = true;
      }
      StepFieldConditionCheck(ctx, fired);
    } else if (step <= 11) {
      // These steps have no sides or battlers to walk, so the step itself moves on before the
      // event, which keeps the weather from ageing twice in one turn.
      ctx->fieldCheckStep++;
      fired = AgeWeather(ctx, kWeathers[step - 7], &subscript);
    } else if (step == 12) {
      ctx->fieldCheckStep++;
      fired = WordCountDown(ctx->fieldFlags, kFieldGravity);
      subscript = kSubGravityEnds;
    } else {
      ctx->fieldCheckStep = 0;
      ctx->controlState = BCS_CHECK_VREN_CONDITIONS;
      return;
    }
    if (fired) return Fire(sys, ctx, subscript);
  }
}

void BattleControllerPlayer_CheckVrenConditions(BattleSystem *sys, BattleContext *ctx) {
  if (CommonStart(sys, ctx)) return;
  while (ctx->battlerCheckIndex < Count(sys)) {
    const u32 b = ctx->speedOrder[ctx->battlerCheckIndex & 3] & 3;
    // An absent battler is skipped whole, and the step is cleared so that the next one starts from
    // the beginning.
    if (ctx->absentMask & (1u << b)) {
      ctx->battlerCheckIndex++;
      ctx->battlerCheckStep = 0;
      continue;
    }
    u32 subscript = 0;
    if (!BattlerStep(sys, ctx, b, &subscript)) continue;
    BattleController_EmitClearMessageBox(sys);
    // A subscript of 0 means that a trigger has loaded its script already, and loading here would
    // replace it.
    if (subscript) PrepareSubroutineSequence(ctx, subscript);
    return;
  }
  // Both counters go back to 0 here because the next turn's walk starts from whatever they hold.
  ctx->battlerCheckIndex = ctx->battlerCheckStep = 0;
  ctx->controlState = BCS_CHECK_SIDE_CONDITIONS;
}

void BattleControllerPlayer_CheckSideConditions(BattleSystem *sys, BattleContext *ctx) {
  const u32 state = ctx->controlState;
  if (BattleControllerPlayer_AnyFainted(ctx, state, state, 1)) return;
  BattleController_EmitClearMessageBox(sys);
  // Step 0 lands the delayed attacks for all battlers before step 1 counts any perish turns. The
  // counters stay in the context, so each event's script returns to the next battler.
  while (ctx->sideCheckStep <= 1) {
    while (ctx->sideCheckIndex < Count(sys)) {
      const u32 b = ctx->speedOrder[ctx->sideCheckIndex++ & 3] & 3;
      if (ctx->absentMask & (1u << b)) continue;
      BattleVren &v = ctx->battlers[b];
      if (ctx->sideCheckStep == 0) {
        if (!ctx->futureTurns[b] || --ctx->futureTurns[b] || !Alive(v)) continue;
        ctx->sideFlags[BattleSystem_GetBattlerSide(sys, b) & 1] &= ~kSideFutureAttack;
        SetMessage(ctx, kMsgFutureAttack, kTagNameAndMove);
        ctx->message.args[0] = (s32)BattleSystem_NicknameTag(ctx, b);
        ctx->message.args[1] = ctx->futureMove[b];
        ctx->scriptBattler = b, ctx->scriptBattler2 = ctx->futureAttacker[b], ctx->scriptMove = ctx->futureMove[b];
        // The damage was stored along with the attack, so nothing is worked out afresh here.
        ctx->hpChange = ctx->futureDamage[b];
        PrepareSubroutineSequence(ctx, kSubFutureAttack);
        return;
      }
      if (!(v.moveEffectsMask & kMefPerish)) continue;
      // The number is shown before it is lowered, so a count of 3 gives 3, 2, 1 and 0 over four
      // turns, and on the 0 the battler loses all its remaining HP.
      const u32 count = Get(v, kPerish);
      ctx->scriptNumber = count;
      if (count == 0) {
        v.moveEffectsMask &= ~kMefPerish;
        ctx->hpChange = -v.curHP;
        ctx->controlFlags |= kControlNoCount;
      } else {
        Set(v, kPerish, count - 1);
      }
      ctx->scriptBattler = b;
      PrepareSubroutineSequence(ctx, kSubPerish);
      return;
    }
    ctx->sideCheckStep++;
    ctx->sideCheckIndex = 0;
  }
  // This has no step of its own and needs none: it returns only when the count has just reached 0,
  // and on the next entry an empty count gives false, so the state can end.
  if (WordCountDown(ctx->fieldFlags, kFieldTrickRoom)) return PrepareSubroutineSequence(ctx, kSubTrickRoomEnds);
  ctx->sideCheckStep = ctx->sideCheckIndex = 0;
  ctx->controlState = BCS_TURN_END;
}

// The script commands the turn end's weather subscript walks the battlers
// with: the battler at the walk's position, whether the position is still
// a battler, and the weather's effect on one battler.
u32 BtlCmd_GetVrenBySpeedOrder(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  u32 *var = BattleScript_VarAddress(sys, ctx, (u32)BattleScript_Read(ctx));
  *var = ctx->speedOrderIndex < BATTLERS_MAX ? (u32)ctx->speedOrder[ctx->speedOrderIndex] : (u32)BATTLE_NO_BATTLER;
  return 0;
}

u32 BtlCmd_GoToIfValidVren(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 v = *BattleScript_VarAddress(sys, ctx, (u32)BattleScript_Read(ctx));
  // Read before the test, so that the script stands after both arguments whether it jumps or not;
  // the jump counts from there.
  const s32 jump = BattleScript_Read(ctx);
  if (v < Count(sys)) BattleScript_Iter(ctx, jump);
  return 0;
}

u32 BtlCmd_EndOfTurnWeatherEffect(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 b = BattleScript_Battler(sys, ctx, (u32)BattleScript_Read(ctx));
  // Cleared first, so that a battler the weather doesn't touch leaves 0 for the script and not the
  // last battler's numbers.
  ctx->scriptParam = 0, ctx->hpChange = 0;
  if (!BattleSystem_WeatherCounts(sys, ctx) || !BattleScript_IsBattler(sys, b)) return 0;
  const BattleVren &v = ctx->battlers[b];
  const u32 ability = Battler_Ability(ctx, b), flags = ctx->fieldFlags;
  const bool exposed = Alive(v) && !(v.moveEffectsMask & kMefHidden);
  auto typed = [&](std::initializer_list<u32> types) {
    for (u32 t : types)
      if (Battler_VrenType(ctx, b, BVP_TYPE1) == t || Battler_VrenType(ctx, b, BVP_TYPE2) == t) return true;
    return false;
  };
  const bool hurt = v.curHP < (s32)v.maxHP;
  if (flags & FIELD_SANDSTORM) {
    if (exposed && !typed({kTypeGround, kTypeRock, kTypeSteel}) && ability != kAbilitySandVeil)
      ctx->scriptMove = kMsgSandHurts, ctx->hpChange = BattleSystem_Divide(-(s32)v.maxHP, 16);
  } else if (flags & FIELD_SUN) {
    // Both abilities lose an eighth, 20 of 160. The 2 put in scriptParam tells the script that it
    // was Solar Power.
    if (exposed && (ability == kAbilityDrySkin || ability == kAbilitySolarPower))
      ctx->hpChange = BattleSystem_Divide(-(s32)v.maxHP, 8);
    if (exposed && ability == kAbilitySolarPower) ctx->scriptParam = 2;
  } else if (flags & FIELD_HAIL) {
    if (exposed && ability == kAbilityIceBody && hurt)
      ctx->hpChange = BattleSystem_Divide((s32)v.maxHP, 16);
    else if (exposed && !typed({kTypeIce}) && ability != kAbilityIceShield)
      ctx->scriptMove = kMsgHailHurts, ctx->hpChange = BattleSystem_Divide(-(s32)v.maxHP, 16);
  } else if ((flags & FIELD_RAIN) && Alive(v)) {
    // Rain asks only that the battler be alive, so its effects reach one that is hidden as well.
    if (hurt && ability == kAbilityRainDish) ctx->hpChange = BattleSystem_Divide((s32)v.maxHP, 16);
    if (hurt && ability == kAbilityDrySkin) ctx->hpChange = BattleSystem_Divide((s32)v.maxHP, 8);
    if (ability == kAbilityHydration && (v.status & 0xFF)) {
      const u32 st = v.status;
      // Tells the script which condition is cured, the first match winning. A status of 0x180 has
      // no sleep bits but meets 0xF88, which covers poison, toxic and its counter, so it gives 1.
      ctx->scriptNumber = st & kStsSleep ? 0u : st & 0xF88u ? 1u : st & kStsBurn ? 2u : st & 0x40u ? 3u : 4u;
      ctx->scriptParam = 1;
    }
  }
  return 0;
}

}  // namespace QZ_NS
