// Ability triggers.
#include "f/battle_abilities.h"

#include "base/machine_mem.h"
#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_move_checks.h"
#include "f/battle_script.h"
#include "f/battle_switch_in.h"
#include "f/battle_system.h"
#include "f/battle_type_chart.h"
#include "f/battler_queries.h"
#include "host/asset.h"

namespace QZ_NS {

namespace {

// Ability numbers as Battler_Ability returns them; the triggers below switch on these values or
// pass them to the counting helpers.
enum : u32 {
  kStench = 1, kDrizzle = 2, kSpeedBoost = 3, kDamp = 6, kLimber = 7, kStatic = 9, kVoltAbsorb = 10,
  kWaterAbsorb = 11, kOblivious = 12, kInsomnia = 15, kColorChange = 16, kImmunity = 17, kFlashFire = 18,
  kOwnTempo = 20, kShadowTag = 23, kRoughSkin = 24, kEffectSpore = 27, kSynchronize = 28, kPoisonPoint = 38,
  kMagmaArmor = 40, kWaterVeil = 41, kMagnetPull = 42, kSoundproof = 43, kPressure = 46, kFlameBody = 49,
  kCuteCharm = 56, kShedSkin = 61, kArenaTrap = 71, kVitalSpirit = 72, kMotorDrive = 78, kUnburden = 84,
  kDrySkin = 87, kNormalize = 96, kMagicGuard = 98, kAftermath = 106,
};
// Script numbers within BATTLE_SCRIPT_SUBSCRIPTS. Zero is not in the list, which lets the triggers
// use 0 for "no script". kSubAbsorb serves Volt Absorb, Water Absorb and Dry Skin alike.
enum : u32 {
  kSubStatChange = 12, kSubSleep = 18, kSubPoison = 22, kSubBurn = 25, kSubParalysis = 31, kSubInfatuation = 106,
  kSubAbsorb = 178, kSubFlashFire = 179, kSubSoundproof = 181, kSubMotorDrive = 182, kSubColorChange = 188,
  kSubRoughSkin = 189, kSubShedSkin = 190, kSubAftermath = 193, kSubCure = 221,
};

constexpr u32 kTypeNormal = 0, kTypeFire = 10, kTypeWater = 11, kTypeElectric = 13, kTypeSteel = 8;
constexpr u32 kTypeFlying = 2;
// Masks for the status word. Several cover more than one bit, so test them for nonzero, not for
// equality. Together their low bytes fill 0xFF, the mask Shed Skin uses for "has a status at all".
constexpr u32 kStsSleep = 0x7, kStsPoison = 0xF88, kStsBurn = 0x10, kStsFreeze = 0x20, kStsParalysis = 0x40;
constexpr u32 kVolConfusion = 0x7, kVolInfatuation = 0xF0000, kVolHeld = 0x400E000u, kMefIngrain = 0x400;
constexpr u32 kNoEffect = 0x801FDA49u, kSkipPowerless = 0x20, kNoStrikeBack = 0x10, kSynchronizeDue = 0x80;
constexpr u32 kMoveStruggle = 165, kMoveWillOWisp = 261;
constexpr u32 kMoveContact = 0x1;
constexpr u32 kEffectSpeedUp = 17, kKindAbility = 3, kKindItem = 5;
constexpr u32 kHoldShedShell = 123, kHoldIronBall = 106, kHoldDestinyKnot = 108;
constexpr u32 kGravity = 0x7000, kJustInfatuated = 0x4;
// The literal has to be 64 bits wide, since bit 54 lies beyond a 32-bit shift.
constexpr u64 kUnburdenBit = 1ull << 54;
constexpr u32 kStageSpeed = 3;

// Starts a subscript and notes where control goes once it is over. Callers that want to return to
// where they are pass ctx->controlState as `back`; it is evaluated before the call, so the old
// state survives the overwrite here.
void Run(BattleContext *ctx, u32 subscript, u32 back) {
  BattleSystem_LoadScript(ctx, BATTLE_SCRIPT_SUBSCRIPTS, subscript);
  ctx->resumeState = back;
  ctx->controlState = BCS_EXEC_SCRIPT;
}

// Normalize wins over everything else. Otherwise a nonzero ctx->moveType replaces the type in the
// move's record; zero means nothing was set.
u32 MoveType(BattleContext *ctx, u32 attacker) {
  if (Battler_Ability(ctx, attacker) == kNormalize) return kTypeNormal;
  return ctx->moveType ? ctx->moveType : BattleContext_MoveRecord(ctx, ctx->moveCurrent)->type;
}

u32 Power(BattleContext *ctx) { return BattleContext_MoveRecord(ctx, ctx->moveCurrent)->power; }
bool Contact(BattleContext *ctx) { return BattleContext_MoveRecord(ctx, ctx->moveCurrent)->flags & kMoveContact; }

bool HasType(BattleContext *ctx, u32 b, u32 type) {
  return Battler_VrenType(ctx, b, BVP_TYPE1) == type || Battler_VrenType(ctx, b, BVP_TYPE2) == type;
}

u32 CountAbilityTheirSide(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 ability) {
  return BattleSystem_CountAbility(sys, ctx, 3, battler, ability);
}

// The held item and gravity are tested first because they override the rest: a Flying type with
// the iron ball effect counts as grounded. After that Levitate, a nonzero three-bit field at bit
// 45 of the move effects, or the Flying type each lift the battler.
bool BattlerIsGrounded(BattleContext *ctx, u32 battler) {
  if (Battler_HeldItemEffect(ctx, battler) == (s32)kHoldIronBall || (ctx->fieldFlags & kGravity)) return true;
  const BattleVren &v = ctx->battlers[battler];
  return !(Battler_Ability(ctx, battler) == ABILITY_LEVITATE || ((v.moveEffects.bits >> 45) & 7) ||
           HasType(ctx, battler, kTypeFlying));
}

// Quarter of the defender's maximum HP, at least 1.
s32 Quarter(BattleContext *ctx, u32 defender) { return BattleSystem_Divide((s32)ctx->battlers[defender].maxHP, 4); }

// Turns a status word into the number the cure scripts get in scriptNumber. The numbering matches
// BattleSystem_RecoverStatusByAbility, where 4 is freeze; here 4 is whatever the earlier tests
// left over, so call it with a status present.
u32 StatusCode(u32 status) {
  if (status & kStsSleep) return 0;
  if (status & kStsPoison) return 1;
  if (status & kStsBurn) return 2;
  if (status & kStsParalysis) return 3;
  return 4;
}

}  // namespace

// The moves Soundproof blocks.
QZ_MACHDATA static u16 sSoundMoves[12];
QZ_ASSET(QZ_GAME_CODE, "battle_abilities_sSoundMoves", sSoundMoves, "u16")

u32 BattleSystem_TriggerImmunityAbility(BattleContext *ctx, u32 attacker, u32 defender) {
  // Returns the subscript for the defender's immunity, or 0, and leaves starting it to the caller.
  // Masking with 3 keeps both indexes within the four battlers.
  attacker &= 3, defender &= 3;
  const u32 type = MoveType(ctx, attacker);
  // Water moves need power to be absorbed, electric ones do not: a zero-power electric move still
  // sets off Volt Absorb, while a zero-power water move passes Water Absorb by.
  const bool powered = Power(ctx) != 0 && !(ctx->controlFlags & kSkipPowerless);
  const auto has = [&](u32 ability) { return Battler_IgnorableAbility(ctx, attacker, defender, ability); };
  u32 subscript = 0;
  if (type == kTypeElectric && attacker != defender && has(kVoltAbsorb)) {
    // Positive hpChange heals, in contrast to the negative amounts in
    // BattleSystem_TriggerAbilityOnHit. With 200 maximum HP this is 50.
    ctx->hpChange = Quarter(ctx, defender);
    subscript = kSubAbsorb;
  }
  if (type == kTypeWater && powered && has(kWaterAbsorb)) {
    ctx->hpChange = Quarter(ctx, defender);
    subscript = kSubAbsorb;
  }
  // A frozen defender gets no Flash Fire. Will-O-Wisp has no power of its own, so it is let in by
  // number next to the powered fire moves.
  if (type == kTypeFire && !(ctx->battlers[defender].status & kStsFreeze) && !(ctx->controlFlags & kSkipPowerless) &&
      (Power(ctx) || ctx->moveCurrent == kMoveWillOWisp) && has(kFlashFire))
    subscript = kSubFlashFire;
  // Sound moves are matched by number alone; neither type nor power matters.
  for (u16 m : sSoundMoves)
    if (m == ctx->moveCurrent && has(kSoundproof)) subscript = kSubSoundproof;
  if (type == kTypeElectric && attacker != defender && has(kMotorDrive)) subscript = kSubMotorDrive;
  if (type == kTypeWater && powered && has(kDrySkin)) {
    ctx->hpChange = Quarter(ctx, defender);
    subscript = kSubAbsorb;
  }
  return subscript;
}

BOOL BattleSystem_TriggerTurnEndAbility(BattleSystem *sys, BattleContext *ctx, u32 battler) {
  battler &= 3;
  BattleVren &v = ctx->battlers[battler];
  u32 subscript = 0;
  switch (Battler_Ability(ctx, battler)) {
    case kSpeedBoost:
      // An entryTurn one above turnCount holds the boost back: with turnCount 4, a battler whose
      // entryTurn is 5 gains nothing yet. The stage test keeps speed from rising past its maximum.
      if (v.curHP && v.statStages[kStageSpeed] < (s8)BATTLER_STAGE_MAX &&
          v.moveEffects.entryTurn != (s32)ctx->turnCount + 1) {
        ctx->effectId = kEffectSpeedUp, ctx->effectKind = kKindAbility, ctx->effectTarget = battler;
        subscript = kSubStatChange;
      }
      break;
    case kShedSkin:
      // The random number comes last, so it is drawn only for a living battler with a status;
      // moving it would shift the sequence for later rolls. Remainders 0, 1 and 2 pass, three in
      // ten.
      if ((v.status & 0xFF) && v.curHP && BattleSystem_RandNext(sys) % 10 < 3) {
        ctx->scriptNumber = StatusCode(v.status);
        ctx->scriptBattler = battler;
        subscript = kSubShedSkin;
      }
      break;
    default: break;
  }
  if (!subscript) return FALSE;
  // The current state is also the resume state, so the turn-end step is entered again after the
  // script.
  Run(ctx, subscript, ctx->controlState);
  return TRUE;
}

// Cures a status the battler's own ability rules out. With noScript the script fields are still
// filled and TRUE is returned, but the control state stays as it is and starting the script is up
// to the caller.
BOOL BattleSystem_RecoverStatusByAbility(BattleSystem *, BattleContext *ctx, u32 battler, BOOL noScript) {
  battler &= 3;
  BattleVren &v = ctx->battlers[battler];
  const u32 ability = Battler_Ability(ctx, battler);
  u32 number;
  // Each case yields the status number for the script, or 99 when there is nothing to cure. 0
  // cannot serve as "none" because it stands for sleep. Confusion (5) and infatuation (6) come
  // from volatileStatus, the others from status.
  switch (ability) {
    case kLimber: number = v.status & kStsParalysis ? 3 : 99; break;
    case kOblivious: number = v.volatileStatus & kVolInfatuation ? 6 : 99; break;
    case kInsomnia:
    case kVitalSpirit: number = v.status & kStsSleep ? 0 : 99; break;
    case kImmunity: number = v.status & kStsPoison ? 1 : 99; break;
    case kOwnTempo: number = v.volatileStatus & kVolConfusion ? 5 : 99; break;
    case kMagmaArmor: number = v.status & kStsFreeze ? 4 : 99; break;
    case kWaterVeil: number = v.status & kStsBurn ? 2 : 99; break;
    // Not a cure: this marks that the battler holds an item, and returns FALSE since no script is
    // due. Nothing here clears the bit when the item is gone.
    case kUnburden:
      if (v.heldItem) v.moveEffects.bits |= kUnburdenBit;
      return FALSE;
    default: return FALSE;
  }
  if (number == 99) return FALSE;
  ctx->scriptNumber = number;
  ctx->scriptBattler = battler;
  ctx->scriptAbility = ability;
  if (!noScript) Run(ctx, kSubCure, ctx->controlState);
  return TRUE;
}

// Decides whether the defender's ability answers a hit. On TRUE the script number is in *subscript
// and the context is filled in, and the caller must start the script; on FALSE *subscript is left
// untouched.
BOOL BattleSystem_TriggerAbilityOnHit(BattleSystem *sys, BattleContext *ctx, u32 *subscript) {
  // d stays unmasked so it can be compared with BATTLE_NO_BATTLER; it is masked wherever it
  // indexes an array.
  const u32 d = ctx->defender, a = ctx->attacker & 3;
  if (d == BATTLE_NO_BATTLER || Battler_SubstituteWasHit(ctx, d & 3)) return FALSE;
  const BattleVren &att = ctx->battlers[a], &def = ctx->battlers[d & 3];
  const bool damaged = ctx->actionInfo[d & 3][1] || ctx->actionInfo[d & 3][3];
  const bool contactHit = damaged && Contact(ctx);
  const bool failed = ctx->moveStatus & kNoEffect;
  const bool blocked = failed || (ctx->controlFlags & kSkipPowerless) || (ctx->controlFlags2 & kNoStrikeBack);
  const auto chance = [sys] { return BattleSystem_RandNext(sys) % 10 < 3; };
  // The status goes to the attacker, with the defender as the battler the script is about.
  const auto statusEffect = [&](u32 sub) {
    ctx->effectKind = kKindAbility, ctx->effectTarget = a, ctx->scriptBattler = d;
    *subscript = sub;
    return TRUE;
  };
  // Shared condition of the four status abilities: a living attacker without a status, and a
  // contact hit that did damage. Each case asks chance() after it, so no random number is used up
  // on an impossible effect.
  const bool touchable = att.curHP && !att.status && !blocked && contactHit;
  switch (Battler_Ability(ctx, d & 3)) {
    case kStatic:
      if (touchable && chance()) return statusEffect(kSubParalysis);
      break;
    case kPoisonPoint:
      if (touchable && chance()) return statusEffect(kSubPoison);
      break;
    case kFlameBody:
      if (touchable && chance()) return statusEffect(kSubBurn);
      break;
    case kEffectSpore:
      if (touchable && chance()) {
        // A second draw picks the status once the first has passed. With even draws each of the
        // three comes up one time in ten.
        const u32 kinds[3] = {kSubPoison, kSubParalysis, kSubSleep};
        return statusEffect(kinds[BattleSystem_RandNext(sys) % 3]);
      }
      break;
    case kColorChange: {
      const u32 type = MoveType(ctx, a);
      // Contact is not needed here, and `failed` and kNoStrikeBack are tested singly instead of
      // through `blocked`, so kSkipPowerless does not stop the change. A defender that already has
      // the type stays as it is.
      if (!HasType(ctx, d & 3, type) && def.curHP && !failed && ctx->moveCurrent != kMoveStruggle && damaged &&
          !(ctx->controlFlags2 & kNoStrikeBack) && Power(ctx)) {
        ctx->scriptNumber = type;
        *subscript = kSubColorChange;
        return TRUE;
      }
      break;
    }
    case kRoughSkin:
      // No roll and no look at the attacker's status: each damaging contact hit counts, unless
      // Magic Guard protects the attacker.
      if (att.curHP && Battler_Ability(ctx, a) != kMagicGuard && !blocked && contactHit) {
        // Negative, so it is taken as damage: an attacker with 160 maximum HP gets -20.
        ctx->hpChange = BattleSystem_Divide(-(s32)att.maxHP, 8);
        ctx->scriptBattler = a;
        *subscript = kSubRoughSkin;
        return TRUE;
      }
      break;
    case kCuteCharm:
      // Infatuation is volatile, so the attacker's main status does not stand in the way as it
      // does for the status abilities. Both battlers must still be standing.
      if (att.curHP && !(att.volatileStatus & kVolInfatuation) && !blocked && damaged && Contact(ctx) && def.curHP &&
          chance())
        return statusEffect(kSubInfatuation);
      break;
    case kAftermath:
      // Needs the defender to be the battler that just fainted, and a Damp count of zero.
      if (d == ctx->faintedBattler && Battler_Ability(ctx, a) != kMagicGuard &&
          !BattleSystem_CountAbility(sys, ctx, 8, 0, kDamp) && !(ctx->controlFlags2 & kNoStrikeBack) && att.curHP &&
          !failed && Contact(ctx)) {
        // A quarter this time: 160 maximum HP gives -40.
        ctx->hpChange = BattleSystem_Divide(-(s32)att.maxHP, 4);
        ctx->scriptBattler = a;
        *subscript = kSubAftermath;
        return TRUE;
      }
      break;
    default: break;
  }
  return FALSE;
}

// The same ability and status pairs as in BattleSystem_RecoverStatusByAbility, asked of a status
// word without touching the battle. Oblivious and Own Tempo are absent because what they prevent
// lives in volatileStatus.
BOOL Ability_ForbidsStatus(BattleContext *, u32 ability, u32 status) {
  switch (ability) {
    case kLimber: return (status & kStsParalysis) != 0;
    case kInsomnia:
    case kVitalSpirit: return (status & kStsSleep) != 0;
    case kImmunity: return (status & kStsPoison) != 0;
    case kMagmaArmor: return (status & kStsFreeze) != 0;
    case kWaterVeil: return (status & kStsBurn) != 0;
    default: return FALSE;
  }
}

// Passes a condition from the battler that got it to its opponent. Synchronize comes first, then a
// form change, then the Destiny Knot; the first that applies starts its script and returns TRUE.
BOOL BattleSystem_SynchronizeStatus(BattleSystem *sys, BattleContext *ctx, u32 resumeState) {
  const u32 d = ctx->defender, a = ctx->attacker & 3;
  bool matched = false;
  // effectTarget still names the battler that received the status, so it must be the Synchronize
  // holder itself. The test has to precede the assignment that turns effectTarget to the other
  // side.
  if (d != BATTLE_NO_BATTLER && Battler_Ability(ctx, d & 3) == kSynchronize && ctx->effectTarget == d &&
      (ctx->controlFlags & kSynchronizeDue)) {
    ctx->scriptBattler = d, ctx->effectTarget = a;
    matched = true;
  } else if (Battler_Ability(ctx, a) == kSynchronize && ctx->effectTarget == a &&
             (ctx->controlFlags & kSynchronizeDue)) {
    ctx->scriptBattler = a, ctx->effectTarget = d;
    matched = true;
  }
  if (matched) {
    // scriptBattler is the holder by now, so this reads the status to be passed on. Sleep and
    // freeze have no script in the choice below: sub stays 0 and the later checks get their turn.
    const u32 status = ctx->battlers[ctx->scriptBattler & 3].status;
    const u32 sub = status & kStsPoison ? (u32)kSubPoison
                    : status & kStsBurn ? (u32)kSubBurn
                    : status & kStsParalysis ? (u32)kSubParalysis : 0u;
    if (sub) {
      ctx->effectKind = kKindAbility;
      Run(ctx, sub, resumeState);
      return TRUE;
    }
  }
  u32 subscript = 0;
  if (BattleSystem_TriggerFormChange(sys, ctx, &subscript)) {
    Run(ctx, subscript, resumeState);
    return TRUE;
  }
  const auto knotted = [ctx](u32 b) {
    return Battler_HeldItemEffect(ctx, b & 3) == (s32)kHoldDestinyKnot && ctx->effectTarget == b &&
           (ctx->actionInfo[b & 3][5] & kJustInfatuated);
  };
  if (d != BATTLE_NO_BATTLER && knotted(d)) {
    ctx->scriptBattler = d, ctx->effectTarget = a;
  } else if (knotted(a)) {
    ctx->scriptBattler = a, ctx->effectTarget = d;
  } else {
    return FALSE;
  }
  // The kind tells this infatuation apart from Cute Charm's, which runs the same subscript as an
  // ability effect.
  ctx->effectKind = kKindItem;
  Run(ctx, kSubInfatuation, resumeState);
  return TRUE;
}

// The order carries the rule: the Shed Shell effect comes first and frees its holder even from a
// binding move or Ingrain, which in turn hold regardless of opposing abilities.
BOOL Battler_IsTrapped(BattleSystem *sys, BattleContext *ctx, u32 battler) {
  battler &= 3;
  if (Battler_HeldItemEffect(ctx, battler) == (s32)kHoldShedShell) return FALSE;
  const BattleVren &v = ctx->battlers[battler];
  if ((v.volatileStatus & kVolHeld) || (v.moveEffectsMask & kMefIngrain)) return TRUE;
  // Holding Shadow Tag oneself cancels the opponent's. Magnet Pull below needs a Steel type and
  // Arena Trap a grounded battler.
  if (Battler_Ability(ctx, battler) != kShadowTag && CountAbilityTheirSide(sys, ctx, battler, kShadowTag)) return TRUE;
  if (HasType(ctx, battler, kTypeSteel) && CountAbilityTheirSide(sys, ctx, battler, kMagnetPull)) return TRUE;
  return BattlerIsGrounded(ctx, battler) && CountAbilityTheirSide(sys, ctx, battler, kArenaTrap);
}

void BattleSystem_DecPPForPressure(BattleContext *ctx, u32 attacker, u32 defender) {
  if (defender == BATTLE_NO_BATTLER || Battler_Ability(ctx, defender & 3) != kPressure) return;
  const u32 slot = ctx->chosenSlot[attacker & 3];
  // Takes one PP from the chosen move when the defender has Pressure. The test for zero keeps an
  // empty slot from wrapping round, and a slot of 4 or more is ignored.
  if (slot < 4 && ctx->battlers[attacker & 3].pp[slot]) ctx->battlers[attacker & 3].pp[slot]--;
}

}  // namespace QZ_NS
