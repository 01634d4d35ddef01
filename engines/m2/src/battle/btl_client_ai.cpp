// A computer client's choices: before the trainer AI machine picks a move,
// the client's own rules decide whether to use a trainer item, to switch out
// or (in rotation battles) to rotate; it also sends replacements in. Every
// draw is from the client's own AI random context, so two clients made with
// the same context decide alike.
#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/btl_ability_absorb.h"
#include "m2/btl_action.h"
#include "m2/btl_calc.h"
#include "m2/btl_client.h"
#include "m2/btl_client_ai.h"
#include "m2/btl_client_check.h"
#include "m2/btl_client_select.h"
#include "m2/btl_client_replace.h"
#include "m2/btl_condition.h"
#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/btl_vren.h"
#include "m2/random.h"
#include "m2/tr_ai.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

enum : u32 {
  ITEM_FIELD_AI_HEAL = 41,
  ITEM_FIELD_CRIT_BOOST = 36,
  ABILITY_WONDER_GUARD = 25,
  ABILITY_NATURAL_CURE = 30,
  // GetHPRatio's scale makes 50 % equal to 50 * 4096 = 204800. The test that uses this constant
  // rejects values up to and including 204799, so a creature at exactly half HP still passes.
  HP_RATIO_HALF = 204799,  // 50 % with 12 fraction bits, less one
  STUDIO_MODE_FOLLOW = 1,
  STUDIO_FORCED_SLOT = 8,
  SELECT_SEQ_STARTED = 7,
  TRAI_ESCAPE = 4,
  SWITCH_FREE = 4,
  // The answer of StoreSelectableMoveFlag when no slot can be chosen.
  NO_SLOT = 4,
  // A damaging move whose listed power is below 10 is scored as if it had 60, so a tiny table
  // value does not push it under ordinary moves.
  POWER_LOW = 10,
  POWER_LOW_SCORE = 60,
  // The effectiveness steps rise from 0 to 5, with 1 a quarter and 5 fourfold, so >= and <=
  // compare them directly. A minimum of EFF_DOUBLE also admits fourfold, and a maximum of EFF_HALF
  // also admits a quarter and immunity.
  EFF_IMMUNE = 0,
  EFF_HALF = 2,
  EFF_NEUTRAL = 3,
  EFF_DOUBLE = 4,
};

// The trainer's party sizes up to which each item slot may be used.
QZ_MACHDATA static u8 sAIItemMaxVrens[AI_ITEM_SLOTS] = {6, 4, 2, 1};
// Each row pairs an item field with the stat that IsStatChangeValid is asked about for that item.
QZ_MACHDATA static AIItemRow sXItems[AI_X_ITEM_ROWS];
QZ_ASSET(QZ_GAME_CODE, "btl_client_ai_sXItems", sXItems, "u8,u8")
QZ_MACHDATA static AIItemRow sCureItems[AI_CURE_ITEM_ROWS];
// Each row pairs an item field with the condition it cures.
QZ_ASSET(QZ_GAME_CODE, "btl_client_ai_sCureItems", sCureItems, "u8,u8")
// Per client: how many rotation words precede this turn's move.
QZ_MACHBSS static u8 sExtraRotation[BTL_CLIENTS];

namespace {

// Gives 0 to range - 1 and moves aiRandom on. Adding, dropping or reordering a draw therefore
// changes later decisions, including those for other positions.
u32 Rand(BattleClient *client, u32 range) { return MATH_Rand32(&client->aiRandom, range); }

u32 Style(BattleClient *client) { return BtlSetup_GetBattleStyle(client->mainModule); }

// The first party index behind the client's front.
u32 BenchStart(BattleClient *client) { return GetNumVrensOnField(Style(client), client->positions); }

u32 PartySize(BattleClient *client) { return GetNumVrensInParty(client->party); }

// Compares only the move's listed type with the target's types. Abilities and held items play no
// part, which is why Wonder Guard and the absorbing abilities have rules of their own.
u32 Effectiveness(u16 move, const BattleVren *target) {
  return BtlCalc_GetTypePairEffectiveness(QVL_MoveGetType(move), GetVoskType(target));
}

u32 TypeOn(u32 type, const BattleVren *target) { return BtlCalc_GetTypePairEffectiveness(type, GetVoskType(target)); }

// The move a lock condition holds the creature to; 0 none.
u16 LockedMove(const BattleVren *v, u32 condition) {
  return (u16)Condition_GetParam(GetConditionContinuationParam(v, condition));
}

// Reads record 0 alone, the first of the records that the absorbing-ability rule walks through.
// The caller may use the record only when this returns TRUE.
BOOL HasPreviousDamage(const BattleVren *v, BattleVrenDamageRecord *record) { return GetDamageReceived(v, 1, 0, record); }

// The first usable move at its automatic target, for a client without a machine.
void FirstUsableMove(BattleClient *client, BattleVren *v, const u8 *flags, u32 *action) {
  // If no flag is set the search ends at 4, and slot 0 is used instead so that MoveGetID gets a
  // valid slot.
  u32 slot = 0;
  while (slot < 4 && !flags[slot]) slot++;
  const u16 move = MoveGetID(v, slot < 4 ? slot : 0);
  MATHRandContext32 saved;
  BattleAction_SetFightParam(action, move,
                             DecideMoveTargetAutoForClient(client->mainModule, client->container, v, move, &saved));
}

// ---- the reasons to switch, in the order they are tried; each true holds,
// a target left at AI_NO_SWITCH is picked afterwards

BOOL ShouldSwitchIfPerishSongLastTurn(BattleVren *v) {
  if (!CheckCondition(v, COND_PERISH_SONG)) return FALSE;
  // True on the last turn of the count: with a duration of 4 and a turn count of 3, 3 + 1 == 4.
  return BattleVren_GetConditionTurnCount(v, COND_PERISH_SONG) + 1 ==
         Condition_GetTurns(GetConditionContinuationParam(v, COND_PERISH_SONG));
}

// Applies to single battles against a Wonder Guard foe that the creature cannot hit for double.
// The bench is searched before the draw, so nothing is drawn when no member could do better;
// otherwise the client leaves on 0 or 1 out of 0 to 2, a 2 in 3 chance.
BOOL ShouldSwitchIfWonderGuard(BattleClient *client, BattleVren *v, BattleVren *foe) {
  if (Style(client) != BTL_STYLE_SINGLE || (u32)GetBattleVrenStat(foe, BVAL_ABILITY) != ABILITY_WONDER_GUARD)
    return FALSE;
  if (DoesVrenHaveSuperEffectiveMove(client, v, foe, EFF_DOUBLE)) return FALSE;
  return CheckIfVrenToSwitchToWithSEMove(client, foe, EFF_DOUBLE) && Rand(client, 3) <= 1;
}

// A bench member that hits the foe well: 2 in 3 for double, else 1 in 2 for neutral.
BOOL BenchHitsWell(BattleClient *client, BattleVren *foe) {
  // A lost draw here ends the rule. The neutral case below is tried only when no member hits for
  // double, not as a second chance.
  if (CheckIfVrenToSwitchToWithSEMove(client, foe, EFF_DOUBLE)) return Rand(client, 3) < 2;
  if (CheckIfVrenToSwitchToWithSEMove(client, foe, EFF_NEUTRAL)) return Rand(client, 2) == 0;
  return FALSE;
}

// Wants at least two damaging moves with the foe immune to all of them; a single one that
// connects, however weakly, keeps the creature in. PP and selectability are not looked at, and
// with one damaging move or none this rule does not fire.
BOOL ShouldSwitchIfNoEffectiveMoves(BattleClient *client, BattleVren *v, BattleVren *foe) {
  u32 damaging = 0;
  for (u32 slot = 0; slot < 4; slot++) {
    const u16 move = MoveGetID(v, slot);
    if (!move || !QVL_MoveIsDamaging(move)) continue;
    if (Effectiveness(move, foe) != EFF_IMMUNE) return FALSE;
    damaging++;
  }
  return damaging >= 2 && BenchHitsWell(client, foe);
}

BOOL ShouldSwitchIfChoicedIntoIneffectiveMove(BattleClient *client, BattleVren *v, BattleVren *foe) {
  if (!CheckCondition(v, COND_CHOICE_LOCK)) return FALSE;
  const u16 locked = LockedMove(v, COND_CHOICE_LOCK);
  if (!locked) return FALSE;
  // Being locked into a move that deals no damage is reason enough to leave half the time,
  // whatever the bench holds. A damaging move must meet an immune foe, and a bench member must hit
  // well.
  if (!QVL_MoveIsDamaging(locked)) return Rand(client, 2) == 0;
  return Effectiveness(locked, foe) == EFF_IMMUNE && BenchHitsWell(client, foe);
}

// Looks for a bench member whose ability absorbs a type the creature was recently hit by. It names
// the target itself, so AISwitchChecks skips its ranking. A creature with a double-damage move
// gives up here in 2 of 3 cases.
BOOL ShouldSwitchIfTypeAbsorbingAbility(BattleClient *client, BattleVren *v, BattleVren *foe, u8 *target) {
  if (DoesVrenHaveSuperEffectiveMove(client, v, foe, EFF_DOUBLE) && Rand(client, 3) != 0) return FALSE;
  const TypeAbsorbingAbilities *rows = GetTypeAbsorbingAbilities();
  BattleVrenDamageRecord record;
  // Walks the damage records until GetDamageReceived has no more to give; with no damage on record
  // the rule fails.
  for (u32 r = 0; GetDamageReceived(v, 1, r, &record); r++) {
    for (u32 row = 0; row < TYPE_ABSORBING_ROWS; row++) {
      if (rows[row].type != record.type) continue;
      // A zero ability ends a row's list early. A member that is found but loses its 1 in 2 draw
      // does not end the search: the next ability, row or record may still bring a switch.
      for (u32 a = 0; a < TYPE_ABSORBING_ABILITIES && rows[row].abilities[a]; a++) {
        u8 member;
        if (CheckVrensForTypeAbsorbingAbility(client, rows[row].abilities[a], &member) && Rand(client, 2) == 0) {
          *target = member;
          return TRUE;
        }
      }
    }
  }
  return FALSE;
}

// A sleeping or frozen creature with Natural Cure leaves while it still has half its HP or more,
// since switching out is what heals it.
BOOL ShouldSwitchIfAsleepWithNaturalCure(BattleClient *client, BattleVren *v, u8 *target) {
  if ((u32)GetBattleVrenStat(v, BVAL_ABILITY) != ABILITY_NATURAL_CURE) return FALSE;
  if (!CheckCondition(v, COND_SLEEP) && !CheckCondition(v, COND_FREEZE)) return FALSE;
  if (GetHPRatio(v) <= HP_RATIO_HALF) return FALSE;
  BattleVrenDamageRecord record;
  // With a damage record the answer rests wholly on finding a member that takes half or less from
  // that type, and no draw is made. Without one, a 1 in 2 draw decides and the target is left for
  // the ranking.
  if (HasPreviousDamage(v, &record)) return FindPartyVrenResistingType(client, record.type, EFF_HALF, target);
  return Rand(client, 2) == 0;
}

BOOL FinalSwitchChecks(BattleClient *client, BattleVren *v, BattleVren *foe, u8 *target) {
  // A creature that can already hit for double stays in 9 of 10 cases.
  if (DoesVrenHaveSuperEffectiveMove(client, v, foe, EFF_DOUBLE) && Rand(client, 10) != 0) return FALSE;
  u32 stages = 0;
  for (u32 stat = BVAL_ATTACK_STAGE; stat <= BVAL_EVASION_STAGE; stat++) stages += (u32)GetBattleVrenStat(v, stat);
  BattleVrenDamageRecord record;
  if (stages >= 4 || !HasPreviousDamage(v, &record)) return FALSE;
  // Takes the first member, in party order, that hits the foe for double, resists the last damage
  // type and wins its own draw. Immune members have a 1 in 2 chance, those taking half or a
  // quarter 1 in 3. A member that loses its draw is passed over and the search goes on.
  for (u32 i = BenchStart(client); i < PartySize(client); i++) {
    BattleVren *member = GetPartyVrenAt(client, i);
    if (!member || IsAISwitchReserved(client, i) || !DoesVrenHaveSuperEffectiveMove(client, member, foe, EFF_DOUBLE))
      continue;
    const u32 taken = TypeOn(record.type, member);
    if (taken > EFF_HALF) continue;
    if (Rand(client, taken == EFF_IMMUNE ? 2 : 3) == 0) {
      *target = (u8)i;
      return TRUE;
    }
  }
  return FALSE;
}

} // namespace

// ---------------------------------------------------------------- helpers

BattleVren *GetPartyVrenAt(BattleClient *client, u32 index) { return BattleParty_GetVren(client->party, index); }

void SetReturnData(BattleClient *client, const void *data, u32 length) { BattleClient_SetReturnData(client, data, length); }

// Records that this position is bringing in the given member, so a later position of the same turn
// does not pick it too. A position outside the array is ignored.
void ReserveAISwitch(BattleClient *client, u32 posIndex, u32 partyIndex) {
  if (posIndex < BTL_PARTY_MAX) client->aiReserved[posIndex] = (u8)partyIndex;
}

BOOL IsAISwitchReserved(const BattleClient *client, u32 partyIndex) {
  for (u8 r : client->aiReserved)
    if (r == partyIndex) return TRUE;
  return FALSE;
}

// Empty entries hold AI_NO_SWITCH rather than 0, because 0 is a real party index and would read as
// reserved. AISelectAction calls this before the first position is decided.
void ClearAISwitchReserved(BattleClient *client) {
  for (u8 &r : client->aiReserved) r = AI_NO_SWITCH;
}

// Fills out in party order and returns the count, so out needs room for the whole bench. Reserved
// members are included; AISwitchChecks filters them out afterwards.
u32 GetNumBattleReadyPartyVrens(BattleClient *client, u8 *out) {
  u32 n = 0;
  for (u32 i = BenchStart(client); i < PartySize(client); i++)
    if (CanVoskelBattle(GetPartyVrenAt(client, i))) out[n++] = (u8)i;
  return n;
}

BattleVren *PickRandomOpponent(BattleClient *client, u32 battlePos) {
  BattleVren *found[BTL_POSITIONS];
  u32 n = 0;
  // GetOpposingPos is asked slot by slot, and its first answer outside the field ends the list.
  // Empty positions are skipped, so the draw is even among the creatures actually there.
  for (u32 slot = 0; slot < BTL_POSITIONS; slot++) {
    const u32 pos = GetOpposingPos(client->mainModule, battlePos, slot);
    if (pos >= BTL_POSITIONS) break;
    BattleVren *v = VoskCon_GetPosVren(client->container, pos);
    if (v) found[n++] = v;
  }
  // Nobody facing: nothing drawn, nobody picked.
  return n ? found[Rand(client, n)] : nullptr;
}

// The threshold is the caller's: with EFF_NEUTRAL this also accepts moves of ordinary effect. A
// move counts only if it is selectable now, has PP and deals damage, so a creature held to one
// move is judged by that move. Missing or fainted creatures give FALSE.
BOOL DoesVrenHaveSuperEffectiveMove(BattleClient *client, BattleVren *creature, BattleVren *target, u32 minimum) {
  if (!creature || !target || IsFainted(creature)) return FALSE;
  u8 flags[4] = {};
  StoreSelectableMoveFlag(client, creature, flags);
  for (u32 slot = 0; slot < 4; slot++) {
    const u16 move = MoveGetID(creature, slot);
    if (flags[slot] && move && GetMovePP(creature, slot) && QVL_MoveIsDamaging(move) &&
        Effectiveness(move, target) >= minimum)
      return TRUE;
  }
  return FALSE;
}

// Members already reserved by another position do not count, so a rule does not fire on the
// strength of someone who is already coming in elsewhere.
BOOL CheckIfVrenToSwitchToWithSEMove(BattleClient *client, BattleVren *target, u32 minimum) {
  for (u32 i = BenchStart(client); i < PartySize(client); i++)
    if (!IsAISwitchReserved(client, i) && DoesVrenHaveSuperEffectiveMove(client, GetPartyVrenAt(client, i), target, minimum))
      return TRUE;
  return FALSE;
}

// Returns the first match in party order and writes out only on success, so a caller's preset
// target survives a failed search.
BOOL CheckVrensForTypeAbsorbingAbility(BattleClient *client, u32 ability, u8 *out) {
  for (u32 i = BenchStart(client); i < PartySize(client); i++) {
    BattleVren *v = GetPartyVrenAt(client, i);
    if (v && !IsAISwitchReserved(client, i) && !IsFainted(v) && (u32)GetBattleVrenStat(v, BVAL_ABILITY) == ability) {
      *out = (u8)i;
      return TRUE;
    }
  }
  return FALSE;
}

// The maximum is inclusive: EFF_HALF accepts members that are immune or take a quarter or a half.
// The first in party order wins, not the most resistant, and out is written only on success.
BOOL FindPartyVrenResistingType(BattleClient *client, u32 type, u32 maximum, u8 *out) {
  for (u32 i = BenchStart(client); i < PartySize(client); i++) {
    BattleVren *v = GetPartyVrenAt(client, i);
    if (v && !IsAISwitchReserved(client, i) && CanVoskelBattle(v) && TypeOn(type, v) <= maximum) {
      *out = (u8)i;
      return TRUE;
    }
  }
  return FALSE;
}

// Sorts list in place, best first, by each member's single strongest move against the foe. A move
// of power 80 at double scores 160 and beats one of 100 at neutral. Fainted members and those
// without a usable damaging move keep score 0 and stay in the list.
void PickBestVrenToSwitchInto(BattleClient *client, u8 *list, u32 count, BattleVren *foe) {
  u32 score[BTL_PARTY_MAX] = {};
  count = count < BTL_PARTY_MAX ? count : (u32)BTL_PARTY_MAX;
  for (u32 k = 0; k < count; k++) {
    BattleVren *v = GetPartyVrenAt(client, list[k]);
    if (!v || IsFainted(v)) continue;
    for (u32 slot = 0; slot < 4; slot++) {
      const u16 move = MoveGetID(v, slot);
      if (!move || !GetMovePP(v, slot) || !QVL_MoveIsDamaging(move)) continue;
      u32 power = QVL_MoveGetBasePower(move);
      // The low-power substitute goes in before the type factor, so a move listed at 1 that hits
      // for double scores 60 * 2 = 120.
      if (power < POWER_LOW) power = POWER_LOW_SCORE;
      switch (Effectiveness(move, foe)) {
      case 0: power = 0; break;
      case 1: power /= 4; break;
      case 2: power /= 2; break;
      case 4: power *= 2; break;
      case 5: power *= 4; break;
      default: break;
      }
      // Keeps the best move rather than a sum, so several middling moves do not outrank one strong
      // one.
      if (power > score[k]) score[k] = power;
    }
  }
  for (u32 i = 0; i < count; i++)
    for (u32 j = i + 1; j < count; j++)
      if (score[i] < score[j]) {
        // Score and party index are swapped together; the two arrays must stay paired for the
        // later comparisons to hold.
        const u32 s = score[i];
        score[i] = score[j];
        score[j] = s;
        const u8 m = list[i];
        list[i] = list[j];
        list[j] = m;
      }
}

// ---------------------------------------------------------------- items

BOOL IsXItem(u16 item, BattleVren *creature) {
  // One matching row whose stat can still change is enough. An item whose stats are all at their
  // limit is held back rather than wasted.
  for (const AIItemRow &row : sXItems)
    if (ItemGetParam(item, row.field) && IsStatChangeValid(creature, row.value, 1)) return TRUE;
  // A critical-hit booster is worth using only while the creature has no critical stage yet.
  return ItemGetParam(item, ITEM_FIELD_CRIT_BOOST) && BattleVren_GetCritStage(creature) == 0;
}

BOOL IsStatusCureItem(u16 item, BattleVren *creature) {
  for (const AIItemRow &row : sCureItems)
    if (ItemGetParam(item, row.field) && CheckCondition(creature, row.value)) return TRUE;
  return FALSE;
}

// Returns the item to use, or 0, trying the slots in order. The chosen slot is emptied at once, so
// a non-zero answer has spent the item and the caller must turn it into an action.
u16 AICheckItemUse(BattleClient *client, BattleVren *creature, BattleParty *party) {
  if (CheckCondition(creature, COND_EMBARGO)) return 0;
  for (u32 i = 0; i < AI_ITEM_SLOTS; i++) {
    // Returning instead of going on to the next slot is right because the limits fall from slot to
    // slot. With 3 members, slots 0 and 1 (limits 6 and 4) are open, slot 2 (limit 2) stops the
    // search, and slot 3 would fail as well.
    if (sAIItemMaxVrens[i] < GetNumVrensInParty(party)) return 0;
    const u16 item = client->aiItems[i];
    if (!item) continue;
    // Healing waits until HP is at a quarter of the maximum or below, for example 25 of 100.
    const BOOL heal = ItemGetParam(item, ITEM_FIELD_AI_HEAL) &&
                      (u32)GetBattleVrenStat(creature, BVAL_HP) <= DivideMaxHp(creature, 4);
    if (heal || IsXItem(item, creature) || IsStatusCureItem(item, creature)) {
      client->aiItems[i] = 0;
      return item;
    }
  }
  return 0;
}

// ---------------------------------------------------------------- switching

BOOL AISwitchChecks(BattleClient *client, BattleVren *creature, u32 posIndex, u8 *partyIndex) {
  u8 trapper = 0;
  u16 ability = 0;
  // Tested before anything is drawn, so a trapped creature uses up no random numbers here.
  if (CanVrenSwitch(client, creature, &trapper, &ability) != SWITCH_FREE) return FALSE;
  u32 able = 0;
  for (u32 i = 0; i < PartySize(client); i++) able += CanVoskelBattle(GetPartyVrenAt(client, i)) ? 1 : 0;
  // The count covers the whole party, front included, so it must exceed the positions to fill.
  // With 2 positions, 2 able members leave nobody spare, while 3 let the rules run.
  if (able <= client->positions) return FALSE;
  // One opponent is drawn and used for all the rules and for the ranking, so they agree on whom
  // the switch is meant to answer.
  BattleVren *foe =
      PickRandomOpponent(client, GetClientBattlePos(client->mainModule, client->clientId, posIndex));
  if (!foe) return FALSE;
  foe = GetIllusionDisguise(client->mainModule, client->container, foe);
  u8 target = AI_NO_SWITCH;
  // The chain stops at the first rule that holds, so the order sets both the priority and which
  // draws are made. Only the last three rules can name a target.
  const BOOL should = ShouldSwitchIfPerishSongLastTurn(creature) || ShouldSwitchIfWonderGuard(client, creature, foe) ||
                      ShouldSwitchIfNoEffectiveMoves(client, creature, foe) ||
                      ShouldSwitchIfChoicedIntoIneffectiveMove(client, creature, foe) ||
                      ShouldSwitchIfTypeAbsorbingAbility(client, creature, foe, &target) ||
                      ShouldSwitchIfAsleepWithNaturalCure(client, creature, &target) ||
                      FinalSwitchChecks(client, creature, foe, &target);
  if (!should) return FALSE;
  if (target == AI_NO_SWITCH) {
    u8 list[BTL_PARTY_MAX];
    const u32 n = GetNumBattleReadyPartyVrens(client, list);
    PickBestVrenToSwitchInto(client, list, n, foe);
    // Takes the best-ranked member that is not reserved. If two positions want to leave and one
    // member is spare, the first gets it; the second finds nobody and goes on to pick a move.
    for (u32 k = 0; k < n && target == AI_NO_SWITCH; k++)
      if (!IsAISwitchReserved(client, list[k])) target = list[k];
  }
  if (target == AI_NO_SWITCH) return FALSE;
  ReserveAISwitch(client, posIndex, target);
  *partyIndex = target;
  return TRUE;
}

// ---------------------------------------------------------------- rotation

u32 AIPickRotationPos(BattleClient *client) {
  u32 candidates[3] = {1};
  u32 n = 1;
  const BattleVren *second = GetPartyVrenAt(client, GetRotationInSlot(2));
  const BattleVren *third = GetPartyVrenAt(client, GetRotationInSlot(3));
  // Rotation is considered only when both members behind are alive; staying (1) and the two
  // directions then have equal chances of 1 in 3. Otherwise the answer is 1 and nothing is drawn.
  if (second && third && !IsFainted(second) && !IsFainted(third)) {
    candidates[n++] = 2;
    candidates[n++] = 3;
  }
  return n >= 2 ? candidates[Rand(client, n)] : 1;
}

// The last choice is fed back in to get the next one, so rotationChoice must persist between
// calls. The reply is that single byte.
BOOL BattleClient_AISelectRotation(BattleClient *client, u32 *) {
  client->rotationChoice = BattleClient_PickRotation(client->rotationChoice);
  SetReturnData(client, &client->rotationChoice, 1);
  return TRUE;
}

// ---------------------------------------------------------------- the action selection

namespace {

// Writes the action for one position, taking the first rule that applies: forced action, item,
// switch, rotation, locked move, Struggle, then a chosen move. TRUE means the action is complete.
// FALSE means the trainer AI machine has been started and step 3 must collect its answer.
BOOL DecideFor(BattleClient *client, u32 index, u32 *step) {
  const u32 id = client->clientId;
  u32 *action = &client->actions[index + sExtraRotation[id]];
  BattleVren *v = GetPartyVrenAt(client, index);
  // Kept in the client because step 3 may run in a later call and needs to know whose move was
  // chosen.
  client->selecting = v;
  // Written first, so a missing or fainted creature leaves a valid null action behind.
  BattleAction_SetNull(action);
  if (!v || IsFainted(v)) return TRUE;
  if (AutoSelectAction(client, v, action)) return TRUE;
  if (const u16 item = AICheckItemUse(client, v, client->party)) {
    BattleAction_SetItemParam(action, item, index, 0);
    return TRUE;
  }
  u8 to = 0;
  if (BtlSetup_GetBattleType(client->mainModule) != 0 && AISwitchChecks(client, v, index, &to)) {
    BattleAction_SetChangeParam(action, index, to);
    return TRUE;
  }
  if (Style(client) == BTL_STYLE_ROTATION) {
    const u32 direction = AIPickRotationPos(client);
    BattleVren *in = direction != 1 ? GetPartyVrenAt(client, GetRotationInSlot(direction)) : nullptr;
    // A rotation takes two words, the turn itself and then the move, so there must be room for the
    // second.
    if (in && index + 1 < BTL_CLIENT_ACTIONS) {
      BattleAction_SetRotationParam(action, direction);
      // Shifts the place where step 3 writes the move and lengthens the reply in step 4. Without
      // it the move would overwrite the rotation.
      sExtraRotation[id] = 1;
      action++;
      BattleAction_SetNull(action);
      // From here on the creature turning in is the one that acts: its locks, its moves and its PP
      // are used.
      v = in;
      client->selecting = v;
    }
  }
  // AutoSelectAction has already dealt with a lock on the creature in front, so this catches one
  // on the creature that has just been rotated in.
  if (CheckCondition(v, COND_MOVE_LOCK)) {
    const u16 move = LockedMove(v, COND_MOVE_LOCK);
    MATHRandContext32 saved;
    BattleAction_SetFightParam(action, move,
                               DecideMoveTargetAutoForClient(client->mainModule, client->container, v, move, &saved));
    return TRUE;
  }
  u8 flags[4] = {};
  if (StoreSelectableMoveFlag(client, v, flags) == NO_SLOT) {
    SetStruggleAction(action, client, v);
    return TRUE;
  }
  // A client made without a machine still chooses: its first usable move.
  if (!client->aiMachine) {
    FirstUsableMove(client, v, flags, action);
    return TRUE;
  }
  TrAI_Setup(client->aiMachine, flags, GetClientBattlePos(client->mainModule, client->clientId, index));
  *step = 3;
  return FALSE;
}

} // namespace

// A step machine that is called again until it returns TRUE. It waits if needed (0), resets the
// turn's state (1), decides a position (2), lets the machine think (3), then moves to the next
// position or sends the reply (4). The step lives with the caller, so work resumes where it
// stopped.
BOOL AISelectAction(BattleClient *client, u32 *step) {
  const u32 id = client->clientId;
  for (;;) {
    switch (*step) {
    case 0:
      if (GetStudioMode(client->mainModule) == STUDIO_MODE_FOLLOW && BattleClient_GetSelectSeq() <= SELECT_SEQ_STARTED)
        return FALSE;
      *step = 1;
      break;
    case 1:
      // The reset runs once per selection, not per position, since reservations must carry over
      // from one position to the next.
      ClearAISwitchReserved(client);
      client->currentIndex = 0;
      sExtraRotation[id] = 0;
      *step = 2;
      break;
    case 2:
      if (DecideFor(client, client->currentIndex, step)) *step = 4;
      break;
    case 3: {
      // TRUE means the machine is still thinking, so step 3 is entered again on the next call.
      if (TrAI_Think(client->aiMachine)) return FALSE;
      u32 *action = &client->actions[client->currentIndex + sExtraRotation[id]];
      BattleVren *v = client->selecting;
      u32 slot = TrAI_GetChosenMove(client->aiMachine);
      if (slot == TRAI_ESCAPE) {
        BattleAction_SetEscape(action);
      } else {
        const u8 *studio = GetStudioMode(client->mainModule) ? GetStudioWork(client->mainModule) : nullptr;
        // A studio byte below 4 replaces the machine's move slot; other values leave it alone. The
        // target remains the machine's.
        if (studio && studio[STUDIO_FORCED_SLOT] < 4) slot = studio[STUDIO_FORCED_SLOT];
        BattleAction_SetFightParam(action, MoveGetID(v, slot < 4 ? slot : 0), TrAI_GetChosenTarget(client->aiMachine));
      }
      *step = 4;
      break;
    }
    case 4:
      if (++client->currentIndex < client->positions) {
        *step = 2;
        break;
      }
      // Four bytes per action word. One position with a rotation sends 4 * (1 + 1) = 8 bytes.
      SetReturnData(client, client->actions, 4 * (client->positions + sExtraRotation[id]));
      sExtraRotation[id] = 0;
      *step = 5;
      return TRUE;
    default: return TRUE;
    }
  }
}

// ---------------------------------------------------------------- replacements

BOOL AISelectChangeVosk(BattleClient *client, u32 *) {
  const u32 n = CollectOwnChangePositions(client, client->replacePositions);
  // With no position to fill, a single null action is still sent as the reply.
  if (n == 0) {
    BattleAction_SetNull(&client->actions[0]);
    SetReturnData(client, client->actions, 4);
    return TRUE;
  }
  u8 list[BTL_PARTY_MAX];
  const u32 c = GetNumBattleReadyPartyVrens(client, list);
  if (c > 0) {
    // The ranking looks only at the foe facing the first empty position, and its order then serves
    // all of them. With no foe there, the list stays in party order.
    if (BattleVren *foe = PickRandomOpponent(client, client->replacePositions[0]))
      PickBestVrenToSwitchInto(client, list, c, foe);
    if (c < n && Style(client) == BTL_STYLE_ROTATION && RotateToLivingVren(client, &client->actions[0])) {
      SetReturnData(client, client->actions, 4);
      return TRUE;
    }
    // Pairs positions and members one to one up to the smaller count. With 2 empty positions and 1
    // ready member, one change is written and the reply is 4 bytes.
    const u32 k = c < n ? c : n;
    u32 written = 0;
    for (u32 i = 0; i < k && written < BTL_CLIENT_ACTIONS; i++)
      BattleAction_SetChangeParam(&client->actions[written++],
                                  GetPosIndexInClient(client->mainModule, client->replacePositions[i]), list[i]);
    SetReturnData(client, client->actions, 4 * written);
    return TRUE;
  }
  // Nobody on the bench can fight. If the rotation front has fainted, turning to a living creature
  // is tried first; the depleted action is sent when that does not apply or fails.
  if (!IsRotationFrontFainted(client) || !RotateToLivingVren(client, &client->actions[0]))
    BattleAction_SetChangeDepleteParam(&client->actions[0]);
  SetReturnData(client, client->actions, 4);
  return TRUE;
}

} // namespace QZ_NS
