// The script commands that carry the moves' rules: damage and critical
// hits, multi-hit counts, stat stages, screens and Mist, one-hit
// knock-outs, the moves that copy, disable or drain other moves, type
// changes, Counter and Mirror Coat, Flail's power, the party cure, and the
// money and experience at a battler's fall. Failures jump; results stay in
// the context for the script to read.
#include "f/btlcmd_moves.h"

#include <initializer_list>
#include <iterator>

#include "base/machine_mem.h"

#include "f/app_util.h"
#include "f/battle_command_selection.h"
#include "f/battle_commands.h"
#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_damage.h"
#include "f/battle_move_checks.h"
#include "f/battle_script.h"
#include "f/battle_shared_rules.h"
#include "f/battle_system.h"
#include "f/battle_type_chart.h"
#include "f/battler.h"
#include "f/battler_queries.h"
#include "f/item.h"
#include "f/move_table.h"
#include "f/party.h"
#include "f/player.h"
#include "f/services.h"
#include "f/species_data.h"
#include "f/voskel.h"

#include "host/asset.h"

namespace QZ_NS {

// HP gauge pixels and the power they give, rising by pixels.
QZ_MACHDATA static u8 sHPPixelsToFlailPower[6][2];
// Column 0 is the highest pixel count a row covers and column 1 its power, so rows must stay
// sorted by pixels for the search in BtlCmd_CalcFlailPower.
QZ_ASSET(QZ_GAME_CODE, "btlcmd_moves_sHPPixelsToFlailPower", sHPPixelsToFlailPower, "u8")

namespace {

constexpr u32 kVolFocusEnergy = 0x100000, kVolTransformed = 0x200000, kVolSubstitute = 0x1000000;
constexpr u32 kVolNightmare = 0x8000000;
constexpr u32 kMefLockOn = 0x18;
// These are field ids for BattleVren_Get and BattleVren_Set, unlike the neighbouring constants
// that are bit masks.
constexpr u32 kBvpDisableTurns = 61, kBvpLockOnTarget = 74, kBvpMimickedSlots = 75, kBvpLastResortCount = 78;
constexpr u32 kBvpMetronomeCount = 83;
constexpr u64 kMeFirstBoost = 1ull << 62;
constexpr u32 kMoveStatusFailed = 0x40, kMoveStatusOHKO = 0x20, kMoveStatusMissed = 0x1;
constexpr u32 kMoveStatusLevelTooLow = 0x1000, kMoveStatusSureHit = 0x400, kMoveStatusSturdy = 0x80000;
constexpr u32 kControlStageUnchanged = 0x20000, kControlHitDecided = 0x400;
constexpr u32 kEffectFlagDirectLowering = 0x8000000;
constexpr u32 kSideReflect = 0x1, kSideLightScreen = 0x2, kSideMist = 0x40;
constexpr u32 kAbilityNormalize = 96, kAbilitySkillLink = 92, kAbilityMultitype = 121, kAbilitySturdy = 5;
constexpr u32 kAbilityNoGuard = 99, kAbilitySimple = 19, kAbilityClearBody = 29, kAbilityWhiteSmoke = 73;
constexpr u32 kAbilityKeenEye = 51, kAbilityHyperCutter = 52, kAbilitySoundproof = 43;
constexpr s32 kItemStageBoost = 98, kItemRepeatBoost = 105, kItemScreenLonger = 97, kItemExpShare = 51;
constexpr u32 kMoveSketch = 166, kMoveMimic = 102, kMoveFallback = 165, kMoveSketchBanned = 448;
constexpr u32 kMoveLastResort = 387, kMoveConversionSkip = 160, kMoveHealBell = 215;
constexpr u32 kMetronomeMoves = 467;
constexpr u32 kMoveFocusPunch = 264, kMoveBide = 253, kMoveUproarBanned = 448;
constexpr u32 kVolMoveLocked = 0x1000;
constexpr u32 kBvpEncoreTurns = 62;
constexpr u32 kTypeMystery = 9, kTypeGhost = 7, kTypeNormal = 0;
constexpr u32 kBattlerNone = BATTLE_NO_BATTLER;
constexpr u32 kSubNoTarget = 281;

u32 Read(BattleContext *ctx) { return (u32)BattleScript_Read(ctx); }

// The jump is an offset from where the script stands now, applied with the same call that steps
// over a command word. A command must therefore read all its operands before jumping, or it lands
// in the wrong place.
void Jump(BattleContext *ctx, s32 jump) { BattleScript_Iter(ctx, jump); }

// A command whose one operand is its failure jump: stepped over, the jump.
s32 FailJump(BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  return BattleScript_Read(ctx);
}

// A jump is an ordinary outcome, so the result is 0 just as on success; a failure shows in where
// the script goes on.
u32 Fail(BattleContext *ctx, s32 jump) {
  Jump(ctx, jump);
  return 0;
}

u32 Side(BattleSystem *sys, u32 b) { return BattleSystem_GetBattlerSide(sys, b) & 1; }

const MoveTable *Move(BattleContext *ctx, u32 move) { return BattleContext_MoveRecord(ctx, move); }

u32 Get(BattleContext *ctx, u32 b, u32 id) { return BattleVren_Get(ctx, b, id, nullptr); }

void Set(BattleContext *ctx, u32 b, u32 id, u32 value) { BattleVren_Set(ctx, b, id, &value); }

// Empty slots hold 0, so move 0 counts as known by a battler with a free slot. Callers that copy
// moves test for 0 themselves.
bool Knows(const BattleVren &v, u32 move) {
  for (u16 m : v.moves)
    if (m == move) return true;
  return false;
}

void Buffer(BattleContext *ctx, u32 id, u32 tag, std::initializer_list<s32> args) {
  BtlCmd_BufferMessage(ctx, id, tag, args);
}

s32 Name(BattleContext *ctx, u32 b) { return (s32)BattleSystem_NicknameTag(ctx, b); }

// The message set-ups of the stat commands; each names `effectTarget`.
void SetupNicknameStatMsg(BattleContext *ctx, u32 id, u32 stat) {
  // `stat` counts from 0 in these helpers, while the message argument counts from 1 like the index
  // into statStages.
  Buffer(ctx, id, 12, {Name(ctx, ctx->effectTarget), (s32)stat + 1});
}
void SetupNicknameAbilityStatMsg(BattleContext *ctx, u32 id, u32 stat) {
  const u32 t = ctx->effectTarget & 3;
  Buffer(ctx, id, 39, {Name(ctx, t), ctx->battlers[t].ability, (s32)stat + 1});
}
void SetupNicknameAbilityNicknameAbilityMsg(BattleContext *ctx, u32 id) {
  const u32 t = ctx->effectTarget & 3, a = ctx->attacker & 3;
  Buffer(ctx, id, 53, {Name(ctx, t), ctx->battlers[t].ability, Name(ctx, a), ctx->battlers[a].ability});
}
bool AbilityBlocksSpecificStatReduction(BattleContext *ctx, u32 stat, u32 ability, u32 blockedStat) {
  // blockedStat counts from 1 and stat from 0: a blockedStat of 6 matches stat 5.
  return Battler_IgnorableAbility(ctx, ctx->attacker, ctx->effectTarget, ability) == 1 && stat + 1 == blockedStat;
}

// The current move's damage before the spread: the move's type (none under
// Normalize), the critical multiplier and the attacker's boosts.
s32 CalcMoveDamage(BattleSystem *sys, BattleContext *ctx) {
  const u32 a = ctx->attacker & 3, d = ctx->defender & 3;
  // A moveType of 0 means that none was set, and the type then comes from the move's own record.
  u32 type = ctx->moveType ? ctx->moveType : Move(ctx, ctx->moveCurrent)->type;
  if (Battler_Ability(ctx, a) == kAbilityNormalize) type = kTypeNormal;
  // The critical multiplier is used twice: the formula receives it as an argument, and its result
  // is multiplied by it here. A result of 40 with a multiplier of 2 gives 80.
  s32 damage = BattleSystem_CalcMoveDamage(sys, ctx, ctx->moveCurrent, ctx->sideFlags[Side(sys, d)], ctx->fieldFlags,
                                           (u16)ctx->movePower, (u8)type, (u8)a, (u8)d, (u8)ctx->critMultiplier) *
               (s32)ctx->critMultiplier;
  const s32 item = Battler_HeldItemEffect(ctx, a);
  // The item's power is a percentage on top: 80 damage with a power of 10 becomes 80 * 110 / 100 =
  // 88, rounded down like the steps below.
  if (item == kItemStageBoost) damage = damage * (100 + Battler_HeldItemPower(ctx, a, 0)) / 100;
  // Each count adds a tenth of the damage: 80 with a count of 3 becomes 80 * 13 / 10 = 104.
  if (item == kItemRepeatBoost) damage = damage * (10 + (s32)Get(ctx, a, kBvpMetronomeCount)) / 10;
  BattleVrenMoveEffects &effects = ctx->battlers[a].moveEffects;
  if (effects.bits & kMeFirstBoost) {
    // Moving the mark back on its own turn makes the boost end with that turn. A mark of 5 used on
    // turn 5 becomes 4: the difference is 1, so further hits this turn are boosted too, and turn 6
    // clears the flag. A mark of 5 first used on turn 6 still boosts, and turn 7 clears it.
    if ((s32)ctx->turnNumber == effects.meFirstTurn) effects.meFirstTurn--;
    if ((s32)ctx->turnNumber - effects.meFirstTurn >= 2)
      effects.bits &= ~kMeFirstBoost;
    else
      damage = damage * 15 / 10;
  }
  return damage;
}

// A screen on the attacker's side: the flag, its turns (items lengthen
// them, in a 3-bit field) and who raised it, and the message by how many
// of the side stand.
void RaiseScreen(BattleSystem *sys, BattleContext *ctx, u32 flag, u32 battlerShift, u32 one, u32 both) {
  // The caller has already stepped over the command word; the failure jump is read here.
  const s32 jump = BattleScript_Read(ctx);
  const u32 a = ctx->attacker & 3, s = Side(sys, a);
  // A screen that is already up fails the move and keeps its remaining turns, so repeating the
  // move doesn't renew it.
  if (ctx->sideFlags[s] & flag) {
    Jump(ctx, jump);
    ctx->moveStatus |= kMoveStatusFailed;
    return;
  }
  ctx->sideFlags[s] |= flag;
  u32 turns = 5;
  if (Battler_HeldItemEffect(ctx, a) == kItemScreenLonger) turns += (u32)Battler_HeldItemPower(ctx, a, 0);
  u64 &timers = ctx->sideTimers[s];
  // The five-bit field holds the battler in its low two bits and the turns in the next three.
  // Battler 2 with 5 turns is 2 + 5 * 4 = 22. The old field is cleared first because OR alone
  // would mix both values.
  timers &= ~(0x1Full << battlerShift);
  timers |= (u64)(a & 3) << battlerShift | (u64)(turns & 7) << (battlerShift + 2);
  const u32 id = BattleSystem_CountAliveBattlers(sys, ctx, 1, a) == 2 ? both : one;
  Buffer(ctx, id, 20, {(s32)ctx->moveCurrent, Name(ctx, a)});
}

// The stage change's failure: the stage could not move.
void StageUnchanged(BattleContext *ctx, u32 kind, u32 stat, s32 jumpA, s32 jumpB, u32 id) {
  ctx->controlFlags |= kControlStageUnchanged;
  // Kinds 2 and 3 leave silently through jumpB; the others set up a message and take jumpA.
  if (kind == 2 || kind == 3) {
    Jump(ctx, jumpB);
  } else {
    SetupNicknameStatMsg(ctx, id, stat);
    Jump(ctx, jumpA);
  }
}

// Counter and Mirror Coat: twice the physical (base 1) or special (base 7)
// damage taken from the last such attacker this turn.
void ReturnDamage(BattleSystem *sys, BattleContext *ctx, u32 base) {
  // This command has no jump operand. Failure is reported through actionInfo and moveStatus, and
  // the script simply goes on.
  BattleScript_Iter(ctx, 1);
  const u32 a = ctx->attacker & 3;
  // From `base` there are four words of damage, one per battler, and the word at base + 4 names
  // the attacker to answer. Base 1 reads words 1 to 4 and 5, base 7 reads words 7 to 10 and 11.
  const u32 from = ctx->turnInfo[a][base + 4] & 3;
  const s32 taken = (s32)ctx->turnInfo[a][base + from];
  // Nothing is returned without damage, to a battler of the user's own side, or to one that has
  // fallen.
  if (!taken || Side(sys, from) == Side(sys, a) || !ctx->battlers[from].curHP) {
    ctx->actionInfo[a][0] |= 0x1;
    ctx->moveStatus |= kMoveStatusFailed;
    return;
  }
  ctx->damage = taken * 2;
  const u32 fromSide = Side(sys, from);
  const u64 timers = ctx->sideTimers[fromSide];
  // Bit 20 of the side's timers says that a battler there draws moves to itself, and bits 21 and
  // 22 say which. While it stands it is hit in place of the battler that dealt the damage.
  const u32 drawer = (u32)(timers >> 21) & 3;
  ctx->defender = (timers & (1ull << 20)) && ctx->battlers[drawer].curHP ? drawer : from;
  if (!ctx->battlers[ctx->defender & 3].curHP) {
    ctx->defender = BattleSystem_RandomOpponent(sys, ctx, a);
    if (!ctx->battlers[ctx->defender & 3].curHP) {
      ctx->resumeState = BCS_UPDATE_MOVE_BUFFERS;  // no one to hit back
      BattleScript_Jump(ctx, BATTLE_SCRIPT_SUBSCRIPTS, kSubNoTarget);
    }
  }
  // The PP charge depends on the target, so it waits until the defender is settled.
  BattleSystem_DecPPForPressure(ctx, a, ctx->defender);
}

// A status cure of one battler: the condition and the nightmare it feeds.
void Cure(BattleContext *ctx, u32 b) {
  // The whole status word is cleared, but just one bit of the volatile conditions; the rest stay.
  ctx->battlers[b].status = 0;
  ctx->battlers[b].volatileStatus &= ~kVolNightmare;
}

}  // namespace

// Clearing the record first keeps arguments of an earlier message from showing through when this
// one has fewer. Arguments beyond BMSG_ARGS are dropped, the id is cut to 16 bits and the tag to
// 8.
void BtlCmd_BufferMessage(BattleContext *ctx, u32 id, u32 tag, std::initializer_list<s32> args) {
  BattleMessage &m = ctx->message;
  m = BattleMessage{};
  m.messageId = (u16)id;
  m.tagByte = (u8)tag;
  u32 i = 0;
  for (s32 a : args)
    if (i < BMSG_ARGS) m.args[i++] = a;
}

u32 BtlCmd_CalcDamage(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  // The random variance comes after all the boosts. The result is stored as a change of HP, so 40
  // damage becomes -40.
  ctx->damage = -BattleSystem_CalcDamageVariance(sys, ctx, CalcMoveDamage(sys, ctx));
  return 0;
}

// Same calculation and sign as BtlCmd_CalcDamage without the random variance, so equal inputs give
// equal damage.
u32 BtlCmd_CalcMaxDamage(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  ctx->damage = -CalcMoveDamage(sys, ctx);
  return 0;
}

u32 BtlCmd_CalcCrit(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  // These battles skip the critical calculation altogether. The multiplier still has to be stored,
  // because CalcMoveDamage multiplies by it and would otherwise use the value of an earlier hit.
  if ((BattleSystem_GetBattleType(sys) & BT_TUTORIAL) || (BattleSystem_GetBattleStatusMask(sys) & BST_NO_CRITICALS)) {
    ctx->critMultiplier = 1;
    return 0;
  }
  const u32 d = ctx->defender & 3;
  ctx->critMultiplier = (u32)BattleSystem_CalcCriticalMulti(sys, ctx, ctx->attacker, d, ctx->critBoost,
                                                            BattleContext_Get(sys, ctx, BATTLE_CTX_SIDE_CONDITIONS, d));
  return 0;
}

// The experience of a fallen foe, shared by the participants, or half to
// them and half to the holders of the sharing item.
u32 BtlCmd_CalcExpGain(BattleSystem *sys, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const u32 f = ctx->faintedBattler & 3;
  // Experience is given just for a fallen battler on side 1, and in none of the listed battle
  // types.
  if (!Side(sys, f) || (BattleSystem_GetBattleType(sys) & (BT_LINK | BT_SAFARI | BT_FACILITY | BT_PARK)))
    return Fail(ctx, jump);
  // The participants are kept per foe position: battler 1 selects entry 0 and battler 3 entry 1.
  const u32 participantsMask = ctx->expParticipants[(ctx->faintedBattler >> 1) & 1];
  u32 holders = 0, participants = 0;
  Party *party = BattleSystem_GetParty(sys, 0);
  for (u32 i = 0; i < (u32)Party_GetCurrentCount(party); i++) {
    Voskel *z = Party_GetVoskelBySlotIndex(party, i);
    // Fallen members and empty records count neither as participants nor as holders, so the shares
    // are divided among the living.
    if (!Voskel_GetValue(z, VOSKEL_VALUE_SPECIES, nullptr) || !Voskel_GetValue(z, VOSKEL_VALUE_CURRENT_HP, nullptr))
      continue;
    // The two counts are independent: a member that fought and holds the sharing item is counted
    // in both.
    if (participantsMask & (1u << i)) participants++;
    const u32 item = Voskel_GetValue(z, VOSKEL_VALUE_HELD_ITEM, nullptr);
    if (BattleSystem_GetItemData(ctx, item, ITEM_PARAM_HOLD_EFFECT) == kItemExpShare) holders++;
  }
  // A base value of 64 at level 21 gives 64 * 21 / 7 = 192.
  const u16 v =
      (u16)(SpeciesData_GetSpeciesValue(ctx->battlers[f].species, SPECIES_DATA_BASE_EXP) * ctx->battlers[f].level / 7);
  // No living participant (all fell with the foe) shares nothing.
  const auto share = [](u32 total, u32 count) { return count ? (total / count ? total / count : 1) : 0; };
  // With 192 to share, two participants and one holder, each half is 96: 48 per participant and 96
  // for the holder. Without holders each participant gets 96. A share that would round down to 0
  // becomes 1 as long as somebody is counted.
  if (holders) {
    ctx->expShare = share(v / 2, participants);
    ctx->expShareHolder = share(v / 2, holders);
  } else {
    ctx->expShare = share(v, participants);
    ctx->expShareHolder = 0;
  }
  return 0;
}

u32 BtlCmd_SetMultiHit(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 count = Read(ctx), skip = Read(ctx);
  // A hit count already set means the hits are under way. The operands have been read by then, so
  // later passes go by without drawing a new number.
  if (ctx->hitCount) return 0;
  u32 hits = count;
  if (!hits) {
    if (Battler_Ability(ctx, ctx->attacker) == kAbilitySkillLink) {
      hits = 5;
    } else {
      // Half the first rolls settle on 2 or 3 hits, and the other half roll again for 2 to 5. That
      // makes 2 and 3 come up three times in eight each, 4 and 5 once in eight each.
      const u32 r = BattleSystem_RandNext(sys) & 3;
      hits = r < 2 ? r + 2 : (BattleSystem_RandNext(sys) & 3) + 2;
    }
  }
  ctx->hitsLeft = ctx->hitCount = (u8)hits;
  ctx->loopCheckSkip = skip;
  return 0;
}

// The effect number gives the stat and the step, and effectKind the messages and exits. jumpA
// serves a blocked change that has a message, jumpB the silent failures of some kinds, jumpC a
// target behind a substitute for kind 1. A change that is made goes on without a jump.
u32 BtlCmd_ChangeStatStage(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const s32 jumpA = BattleScript_Read(ctx), jumpB = BattleScript_Read(ctx), jumpC = BattleScript_Read(ctx);
  // The flag tells the script about this change alone, so what an earlier one left is cleared
  // first.
  ctx->controlFlags &= ~kControlStageUnchanged;
  const u32 t = ctx->effectTarget;
  // effectTarget may name no battler, and it indexes the battler array below, so it is checked
  // first.
  if (!BattleScript_IsBattler(sys, t)) return 0;
  const u32 e = ctx->effectId, k = ctx->effectKind;
  u32 stat;
  s32 change;
  // The ranges are tested from the top down, so each branch needs just its lower bound. Effect 40
  // is stat 1 raised by 2, effect 22 is stat 0 lowered by 1. An effect between ranges, such as 30,
  // gives stat 8 and is refused below; one under 15 wraps to a huge unsigned number and is refused
  // as well.
  if (e >= 46)
    stat = e - 46, change = -2, ctx->scriptParam = 13;
  else if (e >= 39)
    stat = e - 39, change = 2, ctx->scriptParam = 12;
  else if (e >= 22)
    stat = e - 22, change = -1, ctx->scriptParam = 13;
  else
    stat = e - 15, change = 1, ctx->scriptParam = 12;
  // Effects outside the seven stats change nothing: no stage past the record.
  if (stat >= 7) return 0;
  BattleVren &tv = ctx->battlers[t];
  // Stages run from 0 to 12 with 6 as neutral, and the seven stats start at index 1.
  s8 &stage = tv.statStages[stat + 1];
  if (change > 0) {
    if (stage >= 12) {
      StageUnchanged(ctx, k, stat, jumpA, jumpB, 142);
      return 0;
    }
    // The message depends on the source of the rise: kind 3 names an ability, kind 5 the item in
    // scriptItem, and the others just the stat.
    if (k == 3)
      SetupNicknameAbilityStatMsg(ctx, 622, stat);
    else if (k == 5)
      Buffer(ctx, 756, 45, {Name(ctx, t), (s32)ctx->scriptItem, (s32)stat + 1});
    else
      SetupNicknameStatMsg(ctx, change == 1 ? 750 : 753, stat);
    // A rise of 2 from stage 11 stops at 12.
    stage = (s8)(stage + change > 12 ? 12 : stage + change);
    return 0;
  }
  // With this flag set, Mist, the protecting abilities, the substitute and the test for the lowest
  // stage are all passed over; the clamp at the end still keeps the stage from going below 0.
  if (!(ctx->effectFlags & kEffectFlagDirectLowering)) {
    // `m` collects the verdict: 0 lets the drop through, 1 blocks it, 2 means a substitute stands
    // in the way.
    u32 m = 0;
    if (t != ctx->attacker) {
      // Bits 12 to 14 are the turns that BtlCmd_TryMist writes. Mist and the abilities are tested
      // before the stage itself, so a protected target already at 0 gets the message of its
      // protection. A battler lowering its own stat skips them.
      const u64 mistTurns = (ctx->sideTimers[Side(sys, t)] >> 12) & 7;
      if (mistTurns) {
        Buffer(ctx, 273, 2, {Name(ctx, t)});
        m = 1;
      } else if (Battler_IgnorableAbility(ctx, ctx->attacker, t, kAbilityClearBody) == 1 ||
                 Battler_IgnorableAbility(ctx, ctx->attacker, t, kAbilityWhiteSmoke) == 1) {
        if (k == 3)
          SetupNicknameAbilityNicknameAbilityMsg(ctx, 727);
        else
          Buffer(ctx, 669, 11, {Name(ctx, t), tv.ability});
        m = 1;
      } else if (AbilityBlocksSpecificStatReduction(ctx, stat, kAbilityKeenEye, 6) ||
                 AbilityBlocksSpecificStatReduction(ctx, stat, kAbilityHyperCutter, 1)) {
        if (k == 3)
          SetupNicknameAbilityNicknameAbilityMsg(ctx, 727);
        else
          SetupNicknameAbilityStatMsg(ctx, 704, stat);
        m = 1;
      } else if (stage != 0) {
        // The ability case comes first and counts as a plain block for kind 2; otherwise a
        // substitute decides.
        m = Battler_Ability(ctx, t) == kAbilitySimple && k == 2 ? 1 : (tv.volatileStatus & kVolSubstitute) ? 2 : 0;
      } else {
        StageUnchanged(ctx, k, stat, jumpA, jumpB, 145);
        return 0;
      }
    } else if (stage == 0) {
      StageUnchanged(ctx, k, stat, jumpA, jumpB, 145);
      return 0;
    }
    // Just kind 1 has its own exit for a substitute. With the same verdict, kind 2 takes jumpB and
    // the other kinds jumpA.
    if (m == 2 && k == 1) {
      Jump(ctx, jumpC);
      return 0;
    }
    if (m && k == 2) {
      Jump(ctx, jumpB);
      return 0;
    }
    if (m) {
      Jump(ctx, jumpA);
      return 0;
    }
  }
  const u32 a = ctx->attacker & 3;
  if (k == 3)
    Buffer(ctx, 662, 54, {Name(ctx, a), ctx->battlers[a].ability, Name(ctx, t), (s32)stat + 1});
  else
    SetupNicknameStatMsg(ctx, change == -1 ? 762 : 765, stat);
  // A drop of 2 from stage 1 stops at 0.
  stage = (s8)(stage + change < 0 ? 0 : stage + change);
  return 0;
}

u32 BtlCmd_ResetAllStatChanges(BattleSystem *, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  for (BattleVren &v : ctx->battlers) {
    // 6 is the neutral stage. All battler records are reset, whether or not their battler is on
    // the field.
    for (u32 s = 0; s < 8; s++) v.statStages[s] = 6;
    v.volatileStatus &= ~kVolFocusEnergy;
  }
  return 0;
}

u32 BtlCmd_PayPrizeMoney(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  TrainerInfo *player = BattleSystem_GetTrainerInfo(sys, 0);
  u32 amount;
  // The result must equal the win value exactly; any other result takes the branch where the
  // player loses money.
  if (BattleSystem_GetResultMask(sys) == BR_WIN) {
    amount = BattleScript_CalcPrizeMoney(sys, ctx, 1);
    const u32 type = BattleSystem_GetBattleType(sys);
    // A second foe adds the prize reckoned for battler 3. The comparison with 75 is against the
    // whole type value, not a flag test.
    if ((type & BT_TWO_FOES) || type == 75) amount += BattleScript_CalcPrizeMoney(sys, ctx, 3);
    TrainerInfo_GiveMoney(player, amount);
  } else {
    amount = BattleSystem_CalcMoneyPenalty(BattleSystem_GetParty(sys, 0), player);
    TrainerInfo_TakeMoney(player, amount);
  }
  // The script gets the computed amount for its message, whether it was gained or lost.
  ctx->scriptNumber = amount;
  return 0;
}

// The attacker takes the type of one of its moves that it isn't already.
u32 BtlCmd_TryConversion(BattleSystem *sys, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const u32 a = ctx->attacker & 3;
  BattleVren &av = ctx->battlers[a];
  if (Battler_Ability(ctx, a) == kAbilityMultitype) return Fail(ctx, jump);
  const u32 t1 = Get(ctx, a, BVP_TYPE1), t2 = Get(ctx, a, BVP_TYPE2);
  // A move of the mystery type counts as ghost for a user that is part ghost and as normal for
  // others. For the ghost user that is a type it already has, so such a move can't be chosen.
  const auto typeOf = [&](u32 slot) {
    u32 type = Move(ctx, av.moves[slot])->type;
    if (type == kTypeMystery) type = t1 == kTypeGhost || t2 == kTypeGhost ? kTypeGhost : kTypeNormal;
    return type;
  };
  const auto fits = [&](u32 slot) {
    const u32 type = typeOf(slot);
    return av.moves[slot] != kMoveConversionSkip && type != t1 && type != t2;
  };
  // Moves are packed from slot 0, so the first empty slot ends the count.
  u32 n = 0;
  while (n < 4 && av.moves[n]) n++;
  // At least one slot must fit before the random pick below, which repeats until it finds one.
  // This also rules out n being 0, which would divide by zero.
  bool any = false;
  for (u32 i = 0; i < n; i++) any = any || fits(i);
  if (!any) return Fail(ctx, jump);
  u32 slot;
  do slot = (BattleSystem_RandNext(sys) & 0xFFFF) % n;
  while (!fits(slot));
  // Both types are set to the same value, leaving the battler with a single type.
  av.type1 = av.type2 = (u8)typeOf(slot);
  ctx->scriptNumber = av.type1;
  return 0;
}

u32 BtlCmd_AddPayDayMoney(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 amount = ctx->payDayMoney * ctx->prizeMultiplier;
  // Dividing the product back shows whether it wrapped past 32 bits, and the multiplier is tested
  // first to avoid dividing by zero. 500 times 2 gives 1000; 40000 times 2 is 80000 and is cut to
  // 65535.
  ctx->scriptNumber =
      amount > 65535 || (ctx->prizeMultiplier && amount / ctx->prizeMultiplier != ctx->payDayMoney) ? 65535 : amount;
  TrainerInfo_GiveMoney(BattleSystem_GetTrainerInfo(sys, 0), ctx->scriptNumber);
  return 0;
}

u32 BtlCmd_TryLightScreen(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  // Shift 5 uses bits 5 to 9 of the side's timers, above the bits 0 to 4 of the other screen, so
  // both can run at once.
  RaiseScreen(sys, ctx, kSideLightScreen, 5, 190, 192);
  return 0;
}

u32 BtlCmd_TryReflect(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  RaiseScreen(sys, ctx, kSideReflect, 0, 194, 196);
  return 0;
}

u32 BtlCmd_TryMist(BattleSystem *sys, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const u32 a = ctx->attacker & 3, s = Side(sys, a);
  if (ctx->sideFlags[s] & kSideMist) {
    Jump(ctx, jump);
    ctx->moveStatus |= kMoveStatusFailed;
    return 0;
  }
  ctx->sideFlags[s] |= kSideMist;
  // Bits 10 and 11 hold the user and bits 12 to 14 the five turns. No item lengthens them, unlike
  // the screens. BtlCmd_ChangeStatStage reads the turns.
  ctx->sideTimers[s] = (ctx->sideTimers[s] & ~(0x1Full << 10)) | (u64)a << 10 | 5ull << 12;
  return 0;
}

u32 BtlCmd_TryOHKOMove(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 a = ctx->attacker & 3, d = ctx->defender & 3;
  const BattleVren &av = ctx->battlers[a], &dv = ctx->battlers[d];
  // Set before the ability check, so it holds even when the move is stopped there.
  ctx->controlFlags |= kControlHitDecided;
  if (Battler_IgnorableAbility(ctx, a, d, kAbilitySturdy) == 1) {
    ctx->moveStatus |= kMoveStatusSturdy;
    return 0;
  }
  const bool levelOk = av.level >= dv.level;
  const auto hitTest = [&] {
    // Level 50 against 40 with an accuracy of 30 gives a chance of 40, so rolls 0 to 39 hit. A
    // lower-level attacker could make the sum negative, which wraps to a large u16; the level test
    // in the return line keeps that from counting as a hit.
    const u16 chance = (u16)(Move(ctx, ctx->moveCurrent)->accuracy + av.level - dv.level);
    return (u16)BattleSystem_RandNext(sys) % 100 < chance && levelOk;
  };
  const bool lockOn = dv.moveEffectsMask & kMefLockOn;
  const bool noGuard = Battler_Ability(ctx, a) == kAbilityNoGuard || Battler_Ability(ctx, d) == kAbilityNoGuard;
  bool hit;
  if (lockOn || noGuard) {
    ctx->moveStatus |= kMoveStatusSureHit;
    // A lock-on helps just the battler that set it up: the target's record must name this
    // attacker.
    const bool sure = noGuard || (lockOn && Get(ctx, d, kBvpLockOnTarget) == a);
    // Even a sure hit needs the level. Without it the ordinary test runs, which spends a random
    // number and then misses.
    hit = sure && levelOk ? true : hitTest();
  } else {
    hit = hitTest();
  }
  if (hit) {
    // The damage is exactly the HP the target has left, so the amount doesn't depend on the damage
    // formula.
    ctx->damage = -dv.curHP;
    ctx->moveStatus |= kMoveStatusOHKO;
  } else {
    // A miss through level gets its own status, so it can be told apart from a bad roll.
    ctx->moveStatus |= levelOk ? kMoveStatusMissed : kMoveStatusLevelTooLow;
  }
  return 0;
}

u32 BtlCmd_TryDisable(BattleSystem *sys, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const u32 d = ctx->defender & 3;
  BattleVren &dv = ctx->battlers[d];
  const u32 move = ctx->movePrevious[d];
  const u32 slot = Battler_SlotForMove(&dv, move);
  // One move can be disabled at a time. A slot of 4 or more means the battler no longer knows the
  // move, and it must be ruled out before the PP is looked up.
  if (dv.moveEffects.disabledMove || slot >= 4 || !dv.pp[slot] || !move) return Fail(ctx, jump);
  ctx->scriptMove = dv.moveEffects.disabledMove = (u16)move;
  // The turns come out between 3 and 6.
  Set(ctx, d, kBvpDisableTurns, (BattleSystem_RandNext(sys) & 3) + 3);
  return 0;
}

u32 BtlCmd_Counter(BattleSystem *sys, BattleContext *ctx) {
  ReturnDamage(sys, ctx, 1);
  return 0;
}

u32 BtlCmd_MirrorCoat(BattleSystem *sys, BattleContext *ctx) {
  ReturnDamage(sys, ctx, 7);
  return 0;
}

// The attacker takes a type that resists the type of the move that last
// targeted it: random chart entries first, then the chart in order.
u32 BtlCmd_TryConversion2(BattleSystem *sys, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const u32 a = ctx->attacker & 3;
  BattleVren &av = ctx->battlers[a];
  const u32 move = ctx->moveTargetedBy[a], by = ctx->battlerTargetedBy[a];
  // `by` is compared with the no-battler value before it is masked for indexing. A foe still
  // locked into a multi-turn move can't be answered either.
  if (Battler_Ability(ctx, a) == kAbilityMultitype || !move || by == kBattlerNone ||
      (Move_IsMultiTurn(ctx, move) && (ctx->battlers[by & 3].volatileStatus & kVolMoveLocked)))
    return Fail(ctx, jump);
  const u32 c = ctx->moveTargetedByType[a], t1 = Get(ctx, a, BVP_TYPE1), t2 = Get(ctx, a, BVP_TYPE2);
  u8 attacking = 0, defending = 0, multiplier = 0;
  // An entry fits when it has the right attacking type, a multiplier of 5 or less, which includes
  // 0, and a defending type the user doesn't have.
  const auto fits = [&] { return attacking == c && multiplier <= 5 && defending != t1 && defending != t2; };
  bool found = false;
  // 0xFFFF asks for a random chart entry. After 1000 tries without luck the search below takes
  // over, so the command ends even when nothing fits.
  for (u32 i = 0; i < 1000 && !found; i++) {
    BattleSystem_TypeMatchup(sys, 0xFFFF, &attacking, &defending, &multiplier);
    found = fits();
  }
  for (u32 i = 0; !found; i++) {
    BattleSystem_TypeMatchup(sys, i, &attacking, &defending, &multiplier);
    // Failure is certain only here, once the ordered walk has reached the end marker without a
    // match.
    if (attacking == TYPE_CHART_END) {
      Jump(ctx, jump);
      return 0;
    }
    found = fits();
  }
  av.type1 = av.type2 = (u8)defending;
  ctx->scriptNumber = defending;
  return 0;
}

// The defender's last move copied for good over the attacker's Sketch slot.
u32 BtlCmd_TrySketch(BattleSystem *sys, BattleContext *ctx) {
  // The refusals cover a transformed user, no move to copy, three moves that can't be copied, and
  // a move the user already knows.
  const s32 jump = FailJump(ctx);
  const u32 a = ctx->attacker & 3, move = ctx->sketchMove[ctx->defender & 3];
  BattleVren &av = ctx->battlers[a];
  const u32 slot = Battler_SlotForMove(&av, kMoveSketch);
  // Called by another move, the attacker may hold no Sketch slot to write.
  if ((av.volatileStatus & kVolTransformed) || !move || move == kMoveFallback || move == kMoveSketch ||
      move == kMoveSketchBanned || Knows(av, move) || slot >= 4)
    return Fail(ctx, jump);
  av.moves[slot] = (u16)move;
  // The copy starts with the PP from the move's record, where BtlCmd_TryMimic gives at most 5.
  av.pp[slot] = Move(ctx, move)->pp;
  // The update goes out after the slot has been rewritten; this is what makes the move outlast the
  // battle record.
  BattleController_EmitUpdatePartyVren(sys, ctx, a);
  ctx->scriptMove = move;
  if (move == kMoveLastResort) Set(ctx, a, kBvpLastResortCount, 0);
  return 0;
}

// The move the attacker's mirror saw last (in a double battle, any foe's
// seen move when none is its own) becomes the action.
u32 BtlCmd_SetMirrorMove(BattleSystem *sys, BattleContext *ctx) {
  // There is no jump operand: failure sets a bit in actionInfo and the script goes on.
  BattleScript_Iter(ctx, 1);
  const u32 a = ctx->attacker & 3;
  u32 move = ctx->mirrorMove[a];
  if (!move && (BattleSystem_GetBattleType(sys) & BT_DOUBLE)) {
    // The random pick below repeats until it meets a move, so there must be at least one. Empty
    // entries are drawn again, which gives the filled ones equal chances.
    bool any = false;
    for (u16 m : ctx->mirrorMoveBy[a]) any = any || m;
    while (any && !move) move = ctx->mirrorMoveBy[a][BattleSystem_RandNext(sys) & 3];
  }
  if (!move || Move_CanBeEncored(ctx, move) != 1) {
    ctx->actionInfo[a][0] |= 0x1;
    return 0;
  }
  ctx->controlFlags &= ~(0x1u | 0x4000u);
  ctx->moveCurrent = move;
  // The target is chosen anew for the copied move, since the one picked for the original action
  // may not suit it.
  ctx->defender = BattleSystem_Defender(sys, ctx, a, move, TRUE, 0);
  if (ctx->defender == kBattlerNone) {
    // The state to resume is set before the script is switched to the subscript for a missing
    // target.
    ctx->resumeState = BCS_UPDATE_MOVE_BUFFERS;
    BattleScript_Jump(ctx, BATTLE_SCRIPT_SUBSCRIPTS, kSubNoTarget);
  } else {
    ctx->actions[a].target = ctx->defender;
    // The copied move's own script takes over from here, with the action's target already updated.
    BattleScript_Jump(ctx, BATTLE_SCRIPT_MOVES, move);
  }
  return 0;
}

namespace {

// The selected battler's move choice locked or released; no battler, no
// change.
u32 MoveChoice(BattleSystem *sys, BattleContext *ctx, bool lock) {
  BattleScript_Iter(ctx, 1);
  const u32 b = BattleScript_Battler(sys, ctx, Read(ctx));
  // The selector may name no battler, so the number is checked before it is passed on.
  if (!BattleScript_IsBattler(sys, b)) return 0;
  if (lock)
    Battler_LockMoveChoice(sys, ctx, b);
  else
    Battler_UnlockMoveChoice(sys, ctx, b);
  return 0;
}

}  // namespace

u32 BtlCmd_LockMoveChoice(BattleSystem *sys, BattleContext *ctx) { return MoveChoice(sys, ctx, true); }

u32 BtlCmd_UnlockMoveChoice(BattleSystem *sys, BattleContext *ctx) { return MoveChoice(sys, ctx, false); }

// The defender's last move copied over the attacker's Mimic slot.
u32 BtlCmd_TryMimic(BattleSystem *sys, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const u32 a = ctx->attacker & 3, d = ctx->defender & 3, move = ctx->movePrevious[d];
  BattleVren &av = ctx->battlers[a];
  // The refusals below also cover a target behind a substitute and a user that is transformed.
  const u32 slot = Battler_SlotForMove(&av, kMoveMimic);
  // Called by another move, the attacker may hold no Mimic slot to write.
  if (!Move_CanBeMimicked(move) || (av.volatileStatus & kVolTransformed) ||
      (ctx->battlers[d].volatileStatus & kVolSubstitute) || !move || Knows(av, move) || slot >= 4)
    return Fail(ctx, jump);
  ctx->scriptMove = move;
  av.moves[slot] = (u16)move;
  const u32 pp = Move(ctx, move)->pp;
  // A move with fewer than 5 PP gives its own number; the others are cut to 5.
  av.pp[slot] = (u8)(pp < 5 ? pp : 5);
  // One bit per slot remembers which moves are borrowed. No party update is sent, in contrast to
  // BtlCmd_TrySketch.
  Set(ctx, a, kBvpMimickedSlots, Get(ctx, a, kBvpMimickedSlots) | 1u << slot);
  if (move == kMoveLastResort) Set(ctx, a, kBvpLastResortCount, 0);
  return 0;
}

u32 BtlCmd_Metronome(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 a = ctx->attacker & 3;
  u32 move;
  // Draws run from 1 to 467 and are repeated while the user knows the move or it isn't allowed, so
  // the loop relies on some allowed move existing.
  do move = (u16)BattleSystem_RandNext(sys) % kMetronomeMoves + 1;
  while (Knows(ctx->battlers[a], move) || !Move_CanBeMetronomed(sys, ctx, a, move));
  ctx->scriptMove = move;
  return 0;
}

u32 BtlCmd_TryEncore(BattleSystem *sys, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const u32 d = ctx->defender & 3, move = ctx->movePrevious[d];
  BattleVren &dv = ctx->battlers[d];
  u32 slot = Battler_SlotForMove(&dv, move);
  // A move that can't be repeated is given the slot number of an unknown move, so the single test
  // below handles both.
  if (!Move_CanBeEncored(ctx, move)) slot = 4;
  if (dv.moveEffects.encoredMove || slot >= 4 || !dv.pp[slot] || !move) {
    ctx->moveStatus |= kMoveStatusFailed;
    return Fail(ctx, jump);
  }
  ctx->scriptMove = dv.moveEffects.encoredMove = (u16)move;
  dv.moveEffects.encoredSlot = (u16)slot;
  // The turns come out between 3 and 7.
  Set(ctx, d, kBvpEncoreTurns, (u16)BattleSystem_RandNext(sys) % 5 + 3);
  return 0;
}

// One of the attacker's other moves, picked while it sleeps.
u32 BtlCmd_TrySleepTalk(BattleSystem *sys, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const u32 a = ctx->attacker & 3;
  const BattleVren &av = ctx->battlers[a];
  // One bit per move slot, set for those that can't be picked.
  u32 excluded = 0;
  for (u32 i = 0; i < 4; i++) {
    const u32 m = av.moves[i];
    if (Move_IsInvoker(m) || m == kMoveFocusPunch || m == kMoveBide || m == kMoveUproarBanned ||
        Move_IsMultiTurn(ctx, m))
      excluded |= 1u << i;
  }
  // The general move checks add their own exclusions to the mask passed in. The last argument has
  // all bits set but bit 1, so one check is left out.
  excluded = BattleSystem_CheckInvalidMoves(sys, ctx, a, excluded, 0xFFFFFFFDu);
  // With all four slots excluded the pick below would never end, so this must come first.
  if ((excluded & 0xF) == 0xF) return Fail(ctx, jump);
  u32 slot;
  do slot = BattleSystem_RandNext(sys) & 3;
  while (excluded & (1u << slot));
  ctx->scriptMove = av.moves[slot];
  return 0;
}

u32 BtlCmd_CalcFlailPower(BattleSystem *, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const BattleVren &av = ctx->battlers[ctx->attacker & 3];
  // No maximum HP (no valid creature) takes the last row, as a gauge past
  // the table does.
  const u32 rows = std::size(sHPPixelsToFlailPower);
  // The gauge is reckoned as 64 pixels wide whatever size is drawn. The zero test also keeps a
  // maximum of 0 out of the pixel calculation.
  const u32 pixels = av.maxHP ? App_PixelCount((u32)av.curHP, av.maxHP, 64) : 0xFF;
  // The walk stops at the first row whose limit is not below the pixel count, and the bound on the
  // row keeps it from stepping past the table.
  u32 row = 0;
  while (row + 1 < rows && sHPPixelsToFlailPower[row][0] < pixels) row++;
  ctx->movePower = sHPPixelsToFlailPower[row][1];
  return 0;
}

u32 BtlCmd_TrySpite(BattleSystem *sys, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  const u32 d = ctx->defender & 3, move = ctx->movePrevious[d];
  BattleVren &dv = ctx->battlers[d];
  const u32 slot = Battler_SlotForMove(&dv, move);
  if (!move || slot >= 4 || !dv.pp[slot]) return Fail(ctx, jump);
  // Up to 4 PP are taken: a move with 3 left loses 3 and ends at 0, so the subtraction can't wrap.
  const u32 n = dv.pp[slot] < 4 ? dv.pp[slot] : 4;
  ctx->scriptMove = move;
  ctx->scriptNumber = n;
  dv.pp[slot] = (u8)(dv.pp[slot] - n);
  // The party record is brought up to date after the PP has changed, so the loss isn't confined to
  // the battler.
  BattleVren_CopyToParty(sys, ctx, d);
  return 0;
}

u32 BtlCmd_TryPartyStatusRefresh(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 a = ctx->attacker & 3;
  const bool doubles = BattleSystem_GetBattleType(sys) & BT_DOUBLE;
  const u32 partner = BattleScript_Battler(sys, ctx, 16);
  // The order of the tests matters: the partner's number is used as a shift only after it is known
  // to be a battler.
  const bool partnerHere = doubles && BattleScript_IsBattler(sys, partner) && !(ctx->absentMask & (1u << partner));
  // calcWork tells the script who was passed over: 5 for the user, 10 for the partner, 8 when
  // there is no partner in a single battle. A double battle in which both are soundproof gives 5 |
  // 10 = 15.
  ctx->calcWork = 0;
  if (ctx->moveCurrent == kMoveHealBell) {
    ctx->scriptMove = kMoveHealBell;
    // The user's own ability is read directly, while the partner's goes through the query that
    // takes the attacker into account.
    if (Battler_Ability(ctx, a) == kAbilitySoundproof)
      ctx->calcWork |= 5;
    else
      Cure(ctx, a);
    if (partnerHere) {
      if (Battler_IgnorableAbility(ctx, a, partner, kAbilitySoundproof) == 1) {
        ctx->scriptBattler = partner;
        ctx->calcWork |= 10;
      } else {
        Cure(ctx, partner);
      }
    } else if (!doubles) {
      ctx->calcWork |= 8;
    }
  } else {
    // Without the sound rule nobody on the field is left out, so just the missing partner of a
    // single battle is reported.
    Cure(ctx, a);
    if (partnerHere) Cure(ctx, partner);
    if (!doubles) ctx->calcWork = 8;
  }
  // The battlers on the field are cured above. The party refresh is requested afterwards and is
  // told the move, since the two moves follow different rules.
  BattleController_EmitRefreshPartyStatus(sys, ctx, a, ctx->moveCurrent);
  return 0;
}

}  // namespace QZ_NS
