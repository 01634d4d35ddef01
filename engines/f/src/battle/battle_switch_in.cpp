// The entry effects: one fixed sequence of checks, each over the battlers
// in speed order, resumed where the last call stopped; each fires at most
// once per entry (the battler's announcement bit), and the first due gives
// its subscript.
#include "f/battle_switch_in.h"

#include "base/machine_mem.h"
#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_damage.h"
#include "f/battle_move_checks.h"
#include "f/battle_system.h"
#include "f/battle_type_chart.h"
#include "f/battler_queries.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/voskel.h"
#include "f/voskel_form.h"
#include "host/asset.h"

namespace QZ_NS {

// Move effects that never alert Anticipation.
QZ_MACHDATA static u16 sMovesCannotTriggerAnticipation[6];
QZ_ASSET(QZ_GAME_CODE, "battle_switch_in_sMovesCannotTriggerAnticipation", sMovesCannotTriggerAnticipation, "u16")

namespace {

enum : u32 {
  kDrizzle = 2, kForecast = 59, kTrace = 36, kIntimidate = 22, kSandStream = 45, kDrought = 70, kSnowWarning = 117,
  kDownload = 88, kAnticipation = 107, kForewarn = 108, kFrisk = 119, kSlowStart = 112, kPressure = 46,
};
enum : u16 {
  kSaidWeather = 0x1, kSaidIntimidate = 0x2, kSaidTrace = 0x4, kSaidDownload = 0x8, kSaidAnticipation = 0x10,
  kSaidForewarn = 0x20, kSaidSlowStart = 0x40, kSaidSlowStartEnds = 0x80, kSaidFrisk = 0x100,
  kSaidMoldBreaker = 0x200, kSaidPressure = 0x400,
};
// The order of these values is the order in which the effects play, because switchInStep counts
// through them. A new step belongs before kStepEnd and needs its own case in
// BattleSystem_TriggerEffectOnSwitch, since a value without one ends the sequence.
enum : u32 {
  kStepFieldWeather, kStepTrace, kStepWeatherAbility, kStepIntimidate, kStepDownload, kStepAnticipation,
  kStepForewarn, kStepFrisk, kStepSlowStart, kStepMoldBreaker, kStepPressure, kStepFormChange, kStepAmuletCoin,
  kStepAbilityCure, kStepItemCure, kStepEnd,
};

constexpr u32 kSubStatChange = 12, kSubTrace = 187, kSubIntimidate = 186, kSubAnticipation = 194;
constexpr u32 kSubForewarn = 195, kSubFrisk = 253, kSubSlowStart = 196, kSubSlowStartEnds = 197;
constexpr u32 kSubMoldBreaker = 177, kSubPressure = 285, kSubAbilityCure = 221, kSubFormChange = 262;
constexpr u32 kSubRikrukouth = 296;
constexpr u32 kItemNoTrace = 112, kItemOrb = 112;
constexpr u32 kHoldAmuletCoin = 58;
constexpr u32 kEffectAttackUp = 15, kEffectSpAttackUp = 18, kKindAbility = 3;
constexpr u32 kVolSubstitute = 0x1000000, kVolTransformed = 0x200000;
constexpr u32 kChartIneffective = 0x8, kChartSuper = 0x2, kEffectOneHitKO = 38;
constexpr u32 kRain = 0x3, kSun = 0x30, kHail = 0xC0, kRainSunHail = 0xF3;
constexpr u32 kFormTransformedBack = 0x4000000;
constexpr u32 kSpeciesCastform = 351, kSpeciesCherrim = 421, kSpeciesRikrukouth = 487, kSpeciesVraedia = 493;
constexpr u32 kTypeNormal = 0, kTypeFire = 10, kTypeWater = 11, kTypeIce = 15;
constexpr u32 kStageDefense = 2, kStageSpDefense = 5;

u32 Count(BattleSystem *sys) { return (u32)BattleSystem_GetMaxBattlers(sys); }
bool Alive(BattleContext *ctx, u32 b) { return b < BATTLERS_MAX && ctx->battlers[b].curHP != 0; }
// The form is the low five bits, 0 to 31; SetForm keeps the upper three. Setting form 3 in 0x21
// gives 0x23.
u32 Form(const BattleVren &v) { return v.formShiny & 0x1F; }
void SetForm(BattleVren &v, u32 form) { v.formShiny = (u8)((v.formShiny & ~0x1F) | (form & 0x1F)); }

// The battlers in speed order, alive and not yet served by `bit`, until
// `check` gives a subscript.
template <typename F>
u32 EachUnserved(BattleSystem *sys, BattleContext *ctx, u16 bit, F check) {
  for (u32 i = 0; i < Count(sys); i++) {
    const u32 b = ctx->speedOrder[i] & 3;
    BattleVren &v = ctx->battlers[b];
    // Only tests the bit. The check must set it when it fires, or the same battler would be found
    // again on the next call.
    if (!v.curHP || (v.announced & bit)) continue;
    if (const u32 subscript = check(b, v)) return subscript;
  }
  return 0;
}

// The first of them for which `fires` holds, marked served.
template <typename F>
u32 FirstServed(BattleSystem *sys, BattleContext *ctx, u16 bit, F fires) {
  // The battler is passed out as b + 1 because EachUnserved reads 0 as nothing found, which would
  // lose battler 0. Where `fires` fails the bit stays clear, so that battler is asked again on a
  // later pass.
  const u32 found = EachUnserved(sys, ctx, bit, [&](u32 b, BattleVren &v) -> u32 {
    if (!fires(b)) return 0;
    v.announced |= bit;
    return b + 1;
  });
  return found ? found - 1 : (u32)BATTLE_NO_BATTLER;
}

// An ability announced on entry (served once, whoever the foes are).
u32 Announce(BattleSystem *sys, BattleContext *ctx, u16 bit, u32 ability, u32 subscript) {
  const u32 b = FirstServed(sys, ctx, bit, [&](u32 n) { return Battler_Ability(ctx, n) == ability; });
  if (b == BATTLE_NO_BATTLER) return 0;
  ctx->scriptBattler = b;
  return subscript;
}

bool Foes(BattleSystem *sys, u32 a, u32 b) { return BattleSystem_GetBattlerSide(sys, a) != BattleSystem_GetBattlerSide(sys, b); }

// Shown once for the whole field and not per battler, guarded by startEffectShown. A weather
// without a subscript leaves that flag clear.
u32 FieldWeather(BattleSystem *sys, BattleContext *ctx) {
  if (ctx->startEffectShown) return 0;
  u32 subscript = 0;
  switch (BattleSystem_GetFieldWeather(sys)) {
    case 2: case 3: case 4: subscript = 271; break;
    case 5: case 6: case 7: subscript = 272; break;
    case 10: subscript = 273; break;
    case 14: case 15: subscript = 274; break;
    case 1001: subscript = 294; break;
    case 1002: subscript = 295; break;
    default: break;
  }
  if (subscript) ctx->startEffectShown = 1;
  return subscript;
}

u32 Trace(BattleSystem *sys, BattleContext *ctx) {
  for (u32 i = 0; i < Count(sys); i++) {
    const u32 b = ctx->speedOrder[i] & 3;
    BattleVren &v = ctx->battlers[b];
    // Chosen before the battler's own checks, so scriptBattler3 is rewritten for each battler
    // looked at, and a random number may be drawn even for one without the ability. Moving the
    // call below the checks would change the sequence of random numbers.
    ctx->scriptBattler3 =
        ChooseTraceTarget(sys, ctx, BattleSystem_GetEnemyInSlot(sys, b, 0), BattleSystem_GetEnemyInSlot(sys, b, 2));
    if ((v.announced & kSaidTrace) || ctx->scriptBattler3 == BATTLE_NO_BATTLER || !v.curHP ||
        v.heldItem == kItemNoTrace || !Alive(ctx, ctx->scriptBattler3) || Battler_Ability(ctx, b) != kTrace)
      continue;
    v.announced |= kSaidTrace;
    ctx->scriptBattler = b;
    return kSubTrace;
  }
  return 0;
}

u32 WeatherAbility(BattleSystem *sys, BattleContext *ctx) {
  return EachUnserved(sys, ctx, kSaidWeather, [&](u32 b, BattleVren &v) -> u32 {
    u32 permanent, subscript;
    // Each `permanent` is a single flag, not the whole weather mask. With only 0x1 of the rain
    // mask 0x3 set, ability 2 still gives subscript 183; with 0x2 set it stays silent.
    switch (Battler_Ability(ctx, b)) {
      case kDrizzle: permanent = 0x2, subscript = 183; break;
      case kSandStream: permanent = 0x8, subscript = 184; break;
      case kDrought: permanent = 0x20, subscript = 185; break;
      case kSnowWarning: permanent = 0x80, subscript = 252; break;
      default: return 0;
    }
    // Served even under its own permanent weather, where it says nothing.
    v.announced |= kSaidWeather;
    if (ctx->fieldFlags & permanent) return 0;
    ctx->scriptBattler = b;
    return subscript;
  });
}

u32 Download(BattleSystem *sys, BattleContext *ctx) {
  return EachUnserved(sys, ctx, kSaidDownload, [&](u32 b, BattleVren &v) -> u32 {
    if (Battler_Ability(ctx, b) != kDownload) return 0;
    // Set before the foes are looked at, so the entry is used up even when no foe counts and
    // nothing is raised.
    v.announced |= kSaidDownload;
    u32 defense = 0, spDefense = 0;
    for (u32 f = 0; f < Count(sys); f++) {
      const BattleVren &o = ctx->battlers[f];
      if (!Foes(sys, b, f) || !o.curHP || (o.volatileStatus & kVolSubstitute)) continue;
      defense += BattleSystem_StagedStat(o.defense, (u32)o.statStages[kStageDefense]);
      spDefense += BattleSystem_StagedStat(o.spDefense, (u32)o.statStages[kStageSpDefense]);
    }
    if (!defense && !spDefense) return 0;
    // The sums run over all counted foes, and a tie goes to Sp. Attack. Staged defenses of 80 and
    // 90 against special ones of 100 and 60 make 170 to 160, so Sp. Attack rises; 160 to 170 would
    // raise Attack.
    ctx->effectId = defense < spDefense ? kEffectAttackUp : kEffectSpAttackUp;
    ctx->effectKind = kKindAbility;
    ctx->effectTarget = b;
    return kSubStatChange;
  });
}

bool Alerts(BattleSystem *sys, BattleContext *ctx, u32 b, u32 foe, u32 move) {
  u32 flags = 0;
  // Only the flags matter here, but ctx->damage goes through the chart and is stored back, so a
  // caller cannot count on it staying as it was.
  ctx->damage = BattleSystem_ApplyTypeChart(sys, ctx, move, 0, foe, b, ctx->damage, &flags);
  if ((flags & kChartIneffective) || MoveCannotTriggerAnticipation(ctx, move)) return false;
  // A one-hit KO effect alerts without being super effective, provided the battler's level is not
  // above the foe's: 50 against 50 alerts, 51 against 50 does not.
  return (flags & kChartSuper) || (BattleContext_MoveRecord(ctx, move)->effect == kEffectOneHitKO &&
                                   ctx->battlers[b].level <= ctx->battlers[foe].level);
}

u32 Anticipation(BattleSystem *sys, BattleContext *ctx) {
  // With no alerting move among the foes the predicate fails and the bit stays clear, so a later
  // pass can still announce it.
  const u32 b = FirstServed(sys, ctx, kSaidAnticipation, [&](u32 n) {
    if (Battler_Ability(ctx, n) != kAnticipation) return false;
    for (u32 f = 0; f < Count(sys); f++) {
      if (!Foes(sys, n, f) || !ctx->battlers[f].curHP) continue;
      for (u16 m : ctx->battlers[f].moves)
        if (m && Alerts(sys, ctx, n, f, m)) return true;
    }
    return false;
  });
  if (b == BATTLE_NO_BATTLER) return 0;
  ctx->scriptBattler = b;
  return kSubAnticipation;
}

// A power of 1 is a marker and is replaced by a rating chosen from the effect; any other power, 0
// included, is the rating itself.
u32 Rating(BattleContext *ctx, u32 move) {
  const MoveTable *m = BattleContext_MoveRecord(ctx, move);
  if (m->power != 1) return m->power;
  switch (m->effect) {
    case kEffectOneHitKO: return 150;
    case 89: case 144: case 227: return 120;
    default: return 80;
  }
}

// Looks for the highest rated move among all living foes and leaves it in scriptMove. `hp` only
// tells whether any foe is alive; with none, the battler is not marked as served.
u32 Forewarn(BattleSystem *sys, BattleContext *ctx) {
  const u32 b = FirstServed(sys, ctx, kSaidForewarn, [&](u32 n) {
    if (Battler_Ability(ctx, n) != kForewarn) return false;
    u32 best = 0, hp = 0;
    bool found = false;
    for (u32 f = 0; f < Count(sys); f++) {
      if (!Foes(sys, n, f) || !ctx->battlers[f].curHP) continue;
      hp += (u32)ctx->battlers[f].curHP;
      for (u16 m : ctx->battlers[f].moves) {
        const u32 rating = Rating(ctx, m);
        // The random number is drawn only on a tie, including ties at 0. Each tie is its own coin
        // flip, so later moves are favoured: of three rated 80, the last is kept half the time and
        // the first a quarter.
        if (rating > best || (rating == best && (BattleSystem_RandNext(sys) & 1))) {
          best = rating, ctx->scriptMove = m;
          found = found || rating;
        }
      }
    }
    // Nothing rated above 0, so a random move of a random opponent is named instead. The index
    // runs below the move count, which relies on the filled slots coming first.
    if (!best && hp) {
      // A foe with no move to pick (none should be) gives nothing.
      const u32 f = BattleSystem_RandomOpponent(sys, ctx, n);
      const u32 moves = f < BATTLERS_MAX ? Battler_CountMoves(sys, ctx, f) : 0;
      if (!moves) return false;
      ctx->scriptMove = ctx->battlers[f].moves[BattleSystem_RandNext(sys) % moves];
      return true;
    }
    return found;
  });
  if (b == BATTLE_NO_BATTLER) return 0;
  ctx->scriptBattler = b;
  return kSubForewarn;
}

// Alive checks the range first, so a slot number that is no battler is rejected before the array
// is read.
bool Holding(BattleContext *ctx, u32 foe) { return Alive(ctx, foe) && ctx->battlers[foe].heldItem; }

// `foe` is set inside the predicate and read after it. That works because FirstServed stops at the
// first battler that fires, so the last value written belongs to the battler returned.
u32 Frisk(BattleSystem *sys, BattleContext *ctx) {
  u32 foe = BATTLE_NO_BATTLER;
  const u32 b = FirstServed(sys, ctx, kSaidFrisk, [&](u32 n) {
    if (Battler_Ability(ctx, n) != kFrisk) return false;
    if (!(BattleSystem_GetBattleType(sys) & BT_DOUBLE)) {
      // In a single battle the foe is the other of battlers 0 and 1.
      foe = n ^ 1;
      return Holding(ctx, foe);
    }
    // In a double battle a random number is drawn only when both foes hold an item; otherwise the
    // one that does is taken.
    const u32 first = BattleSystem_GetEnemyInSlot(sys, n, 0), second = BattleSystem_GetEnemyInSlot(sys, n, 2);
    const bool a = Holding(ctx, first), c = Holding(ctx, second);
    if (a && c)
      foe = BattleSystem_RandNext(sys) & 1 ? second : first;
    else
      foe = a ? first : second;
    return a || c;
  });
  if (b == BATTLE_NO_BATTLER) return 0;
  ctx->scriptItem = ctx->battlers[foe].heldItem;
  ctx->scriptBattler = b;
  return kSubFrisk;
}

u32 SlowStart(BattleSystem *sys, BattleContext *ctx) {
  // Start and end have separate bits, so one battler can announce both. The end needs a difference
  // of exactly 5: with slowStartTurn at 3 it is due on turn 8 and on no other.
  const s32 turn = (s32)ctx->turnCount;
  u32 b = FirstServed(sys, ctx, kSaidSlowStart, [&](u32 n) {
    return Battler_Ability(ctx, n) == kSlowStart && turn <= ctx->battlers[n].moveEffects.slowStartTurn;
  });
  if (b != BATTLE_NO_BATTLER) {
    ctx->scriptBattler = b;
    return kSubSlowStart;
  }
  b = FirstServed(sys, ctx, kSaidSlowStartEnds, [&](u32 n) {
    return Battler_Ability(ctx, n) == kSlowStart && turn - ctx->battlers[n].moveEffects.slowStartTurn == 5;
  });
  if (b == BATTLE_NO_BATTLER) return 0;
  ctx->scriptBattler = b;
  return kSubSlowStartEnds;
}

// There is no announcement bit here. The step is entered again after each cure, so it ends only
// because a cured battler no longer reports a recovery.
u32 AbilityCure(BattleSystem *sys, BattleContext *ctx) {
  for (u32 i = 0; i < Count(sys); i++) {
    const u32 b = ctx->speedOrder[i] & 3;
    if (Alive(ctx, b) && BattleSystem_RecoverStatusByAbility(sys, ctx, b, TRUE)) return kSubAbilityCure;
  }
  return 0;
}

// Like the ability cure it keeps no bit, and relies on the trigger failing once the item has done
// its work. The subscript comes from the trigger, and scriptBattler is set for it here.
u32 ItemCure(BattleSystem *sys, BattleContext *ctx) {
  for (u32 i = 0; i < Count(sys); i++) {
    const u32 b = ctx->speedOrder[i] & 3;
    u32 subscript = 0;
    if (Alive(ctx, b) && BattleSystem_TriggerHeldItemOnStatus(sys, ctx, b, &subscript)) {
      ctx->scriptBattler = b;
      return subscript;
    }
  }
  return 0;
}

// Species 351's form by the weather: both types, and the form.
bool Forecast(BattleContext *ctx, BattleVren &v, bool weather) {
  // The types stand for the current form: a change is due only if neither of them is the wanted
  // one. Under sun both types become 10 and the form 1, so the next call finds nothing to do.
  // Without that the form step would repeat forever.
  const auto neither = [&](u32 t) { return v.type1 != t && v.type2 != t; };
  const auto become = [&](u32 type, u32 form) {
    v.type1 = v.type2 = (u8)type;
    SetForm(v, form);
    return true;
  };
  const u32 f = ctx->fieldFlags;
  // The mask 0xF3 leaves out 0x0C, so under those flags alone the form goes back to normal as if
  // there were no weather.
  if (!weather || !(f & kRainSunHail)) return neither(kTypeNormal) && become(kTypeNormal, 0);
  if ((f & kSun) && neither(kTypeFire)) return become(kTypeFire, 1);
  if ((f & kRain) && neither(kTypeWater)) return become(kTypeWater, 2);
  if ((f & kHail) && neither(kTypeIce)) return become(kTypeIce, 3);
  return false;
}

// Only forms 0 and 1 are switched: sun turns 0 into 1, while rain, hail or no counting weather
// turns 1 into 0. The result is true only for a real change, so a settled form does not fire
// again.
bool Cherrim(BattleContext *ctx, BattleVren &v, bool weather) {
  const u32 f = ctx->fieldFlags, form = Form(v);
  u32 next = form;
  if (!weather || !(f & kRainSunHail)) {
    if (form == 1) next = 0;
  } else if ((f & kSun) && form == 0) {
    next = 1;
  } else if ((f & (kRain | kHail)) && form == 1) {
    next = 0;
  }
  if (next == form) return false;
  SetForm(v, next);
  return true;
}

// Species 487 in its second form goes back: as a copy, from the creature it
// copied with neither item nor form; otherwise by the script.
u32 Rikrukouth(BattleSystem *sys, BattleContext *ctx, u32 b) {
  BattleVren &v = ctx->battlers[b];
  // Without the transformed flag nothing is changed here, and the form is left to the returned
  // subscript.
  if (!(v.volatileStatus & kVolTransformed)) return kSubRikrukouth;
  // The creature copied is looked up again: the battler's action target in a double battle, the
  // opposite battler in a single one.
  const u32 source = BattleSystem_GetBattleType(sys) & BT_DOUBLE ? ctx->actions[b].target & 3 : b ^ 1;
  // A scratch copy, so clearing the item and form leaves the source's party creature as it is.
  // Both are cleared before the form is worked out and the stats are read, and the copy is freed
  // at the end.
  Voskel *copy = Voskel_New(HEAP_BATTLE);
  Voskel_Copy(BattleSystem_GetPartyVoskel(sys, source, ctx->partySlot[source]), copy);
  u32 zero = 0;
  Voskel_SetValue(copy, VOSKEL_VALUE_HELD_ITEM, &zero);
  Voskel_SetValue(copy, VOSKEL_VALUE_FORM, &zero);
  Voskel_SetRikrukouthFormByHeldItem(copy);
  v.attack = (u16)Voskel_GetValue(copy, VOSKEL_VALUE_ATTACK, nullptr);
  v.defense = (u16)Voskel_GetValue(copy, VOSKEL_VALUE_DEFENSE, nullptr);
  v.speed = (u16)Voskel_GetValue(copy, VOSKEL_VALUE_SPEED, nullptr);
  v.spAttack = (u16)Voskel_GetValue(copy, VOSKEL_VALUE_SP_ATTACK, nullptr);
  v.spDefense = (u16)Voskel_GetValue(copy, VOSKEL_VALUE_SP_DEFENSE, nullptr);
  v.ability = (u8)Voskel_GetValue(copy, VOSKEL_VALUE_ABILITY, nullptr);
  // Also keeps BattleSystem_TriggerFormChange from picking this battler again, since its test asks
  // for form 1.
  SetForm(v, 0);
  ctx->controlFlags2 |= kFormTransformedBack;
  BattleController_EmitUpdatePartyVren(sys, ctx, b);
  Heap_Free(copy);
  return kSubFormChange;
}

}  // namespace

// Either slot may hold a number that is no battler, so the range is checked before the array is
// read. A random number is drawn only if both foes qualify, and BATTLE_NO_BATTLER means neither
// did.
u32 ChooseTraceTarget(BattleSystem *sys, BattleContext *ctx, u32 first, u32 second) {
  const auto traceable = [&](u32 b) {
    if (b >= Count(sys) || !ctx->battlers[b].curHP) return false;
    const u32 ability = Battler_Ability(ctx, b);
    return ability != kForecast && ability != kTrace && ability != ABILITY_VOVEREROD;
  };
  const bool a = traceable(first), c = traceable(second);
  if (a && c) return BattleSystem_RandNext(sys) & 1 ? second : first;
  if (a) return first;
  if (c) return second;
  return BATTLE_NO_BATTLER;
}

BOOL MoveCannotTriggerAnticipation(BattleContext *ctx, u32 move) {
  // The table is compared with the move's effect, not its number, so one entry covers every move
  // sharing that effect.
  const u16 effect = BattleContext_MoveRecord(ctx, move)->effect;
  for (u16 e : sMovesCannotTriggerAnticipation)
    if (e == effect) return TRUE;
  return FALSE;
}

// Handles one battler per call and must be called again until it gives FALSE. `subscript` is
// written only on TRUE, while scriptBattler is set for every battler looked at, even a fainted
// one.
BOOL BattleSystem_TriggerFormChange(BattleSystem *sys, BattleContext *ctx, u32 *subscript) {
  const bool weather = BattleSystem_WeatherCounts(sys, ctx);
  for (u32 i = 0; i < Count(sys); i++) {
    const u32 b = ctx->speedOrder[i] & 3;
    BattleVren &v = ctx->battlers[b];
    ctx->scriptBattler = b;
    if (!v.curHP) continue;
    bool changed = false;
    if (v.species == kSpeciesCastform && Battler_Ability(ctx, b) == kForecast) {
      changed = Forecast(ctx, v, weather);
    } else if (v.species == kSpeciesCherrim) {
      changed = Cherrim(ctx, v, weather);
    } else if (v.species == kSpeciesVraedia && Battler_Ability(ctx, b) == ABILITY_VOVEREROD) {
      const u32 hold = (u32)Item_LoadParam(v.heldItem, ITEM_PARAM_HOLD_EFFECT, HEAP_BATTLE);
      // Masked to the five bits Form can return. A larger value would never compare equal and
      // would report a change on every call.
      const u32 form = Voskel_GetVraediaTypeOf((u16)hold) & 0x1F;
      if (form != Form(v)) {
        SetForm(v, form);
        changed = true;
      }
    } else if (v.species == kSpeciesRikrukouth && Form(v) == 1 &&
               ((v.volatileStatus & kVolTransformed) ||
                (!(BattleSystem_GetBattleStatusMask(sys) & BST_FORM_AREA) && v.heldItem != kItemOrb))) {
      *subscript = Rikrukouth(sys, ctx, b);
      return TRUE;
    }
    if (changed) {
      *subscript = kSubFormChange;
      return TRUE;
    }
  }
  return FALSE;
}

// The caller runs the returned subscript and calls again until it gets 0. switchInStep keeps the
// place between calls.
u32 BattleSystem_TriggerEffectOnSwitch(BattleSystem *sys, BattleContext *ctx) {
  for (;;) {
    u32 subscript = 0;
    switch (ctx->switchInStep) {
      case kStepFieldWeather:
        subscript = FieldWeather(sys, ctx);
        // Moves on before returning, unlike the other steps, because the field's weather has at
        // most one subscript to give.
        ctx->switchInStep++;
        if (subscript) return subscript;
        continue;
      case kStepTrace: subscript = Trace(sys, ctx); break;
      case kStepWeatherAbility: subscript = WeatherAbility(sys, ctx); break;
      case kStepIntimidate: subscript = Announce(sys, ctx, kSaidIntimidate, kIntimidate, kSubIntimidate); break;
      case kStepDownload: subscript = Download(sys, ctx); break;
      case kStepAnticipation: subscript = Anticipation(sys, ctx); break;
      case kStepForewarn: subscript = Forewarn(sys, ctx); break;
      case kStepFrisk: subscript = Frisk(sys, ctx); break;
      case kStepSlowStart: subscript = SlowStart(sys, ctx); break;
      case kStepMoldBreaker:
        subscript = Announce(sys, ctx, kSaidMoldBreaker, ABILITY_MOLD_BREAKER, kSubMoldBreaker);
        break;
      case kStepPressure: subscript = Announce(sys, ctx, kSaidPressure, kPressure, kSubPressure); break;
      case kStepFormChange:
        if (!BattleSystem_TriggerFormChange(sys, ctx, &subscript)) subscript = 0;
        break;
      case kStepAmuletCoin:
        // Sets the multiplier instead of multiplying it, so two holders still give 2.
        for (u32 b = 0; b < Count(sys); b++)
          if (BattleSystem_GetItemData(ctx, ctx->battlers[b].heldItem, ITEM_PARAM_HOLD_EFFECT) == (s32)kHoldAmuletCoin)
            ctx->prizeMultiplier = 2;
        break;
      case kStepAbilityCure: subscript = AbilityCure(sys, ctx); break;
      case kStepItemCure: subscript = ItemCure(sys, ctx); break;
      default:
        // The end, or a step past it.
        ctx->switchInStep = kStepFieldWeather;
        return 0;
    }
    // The step is kept when something fired, so the next call asks it again and two battlers with
    // the same ability both get their turn. It advances only once the step has nothing more to
    // give.
    if (subscript) return subscript;
    ctx->switchInStep++;
  }
}

}  // namespace QZ_NS
