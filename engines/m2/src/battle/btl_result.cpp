// Who won a battle. An ordinary battle follows the creatures left on each
// side; a link battle that ends with both sides standing is judged by losses,
// then HP; a film battle follows its scene's scripted rule.
#include "m2/btl_result.h"

#include "host/divzero.h"

#include "m2/btl_main.h"
#include "m2/btl_records.h"
#include "m2/btl_services.h"
#include "m2/btl_svflow.h"
#include "m2/btl_vren.h"

namespace QZ_NS {

namespace {

// Reduces a finished battle to a win, a loss or a draw for the player. CalcBattleResult first
// tallies living and total creatures per side over the clients that exist, then takes the first
// path that applies: the scripted rule, one side wiped out, a draw outside link battles, and for
// link battles the loss and HP comparison or the record of the last faint.
// CheckScriptedBattleRules reads its rule straight from the bytes at studioRules, so those readers
// depend on its size check having passed. The flow's scriptedOutcome is the one thing written.
enum : u32 { RULE_SLOTS = 5 };

// A member that comes back null is not counted as fainted, though it still counts in the party's
// size.
u32 CountFaintedVrens(const BattleParty *party) {
  u32 n = 0;
  for (u32 i = 0; i < GetNumVrensInParty(party); i++) {
    const BattleVren *v = BattleParty_GetVren(party, i);
    if (v && IsFainted(v)) n++;
  }
  return n;
}

// An empty party counts as all fainted, since 0 equals 0, while a null member keeps the answer
// FALSE.
BOOL IsPartyAllFainted(const BattleParty *party) { return CountFaintedVrens(party) == GetNumVrensInParty(party); }

// Compares two truth values, so one loop serves both questions: with same FALSE, a fainted
// creature of another species gives FALSE == FALSE, which is a match.
BOOL HasFaintedVren(const BattleParty *party, u32 species, BOOL same) {
  for (u32 i = 0; i < GetNumVrensInParty(party); i++) {
    const BattleVren *v = BattleParty_GetVren(party, i);
    if (v && IsFainted(v) && (GetBattleVrenSpecies(v) == (u16)species) == (same != FALSE)) return TRUE;
  }
  return FALSE;
}
BOOL HasFaintedVrenOfSpecies(const BattleParty *party, u32 species) { return HasFaintedVren(party, species, TRUE); }
BOOL HasFaintedVrenOfOtherSpecies(const BattleParty *party, u32 species) {
  return HasFaintedVren(party, species, FALSE);
}

// One of the rule's fields; none when the file is too short to hold the rule.
BOOL HasRule(const BtlMainWork *work) { return work->studioRules && work->studioRulesSize >= STUDIO_RULE_END; }
// Call it only after HasRule has passed, as the offset is not checked here. The value is built
// byte by byte, low byte first, then sign-extended: 2C 01 reads as 300, FF FF as -1.
s32 RuleField(const BtlMainWork *work, u32 at) {
  const u8 *p = (const u8 *)work->studioRules + at;
  return (s16)(u16)(p[0] | p[1] << 8);
}

// The u16 cast undoes the sign extension of RuleField, so ids from 0x8000 up stay positive.
u32 GetRulesTargetSpecies(const BtlMainWork *work) {
  const u32 at = GetStudioMode(work) == 1 ? STUDIO_RULE_SPECIES_SHOOTING_AT : STUDIO_RULE_SPECIES_AT;
  return (u16)RuleField(work, at);
}

// The limit is inclusive: with a count of 5, turn count 4 goes on and 5 ends it. A fulfilled rule
// can't run out of turns; passing 0 for fulfilled leaves the bare turn test, which kinds 6 and 7
// use.
s32 CheckRulesTurnLimit(const BtlMainWork *work, s32 fulfilled) {
  if (fulfilled) return STUDIO_RULE_GOES_ON;
  return (s32)GetServerTurnCount(work) >= RuleField(work, STUDIO_RULE_COUNT_AT) ? STUDIO_RULE_TURN_LIMIT
                                                                                  : STUDIO_RULE_GOES_ON;
}

// Scans from the highest slot down, so a later check overrides an earlier one. This relies on
// STUDIO_RULE_GOES_ON being 0, the value of slots nobody filled.
s32 GetLastRuleOutcome(const s32 *slots) {
  for (u32 i = RULE_SLOTS; i-- > 0;)
    if (slots[i]) return slots[i];
  return STUDIO_RULE_GOES_ON;
}

// The HP and maximum HP of every member of every client on the side; the
// percentage left, whole.
void GetSideHP(BtlServerFlow *flow, u32 *hpSum, u32 *percent, u32 side) {
  // Both sums cover the whole side before the one division, so the percentage is no mean of the
  // creatures' own: 50 of 100 HP beside 0 of 300 gives 5000 / 400 = 12, not 25.
  u32 hp = 0, maxHp = 0;
  for (u32 c = 0; c < BTL_CLIENTS; c++) {
    if (!DoesClientExist(flow->mainModule, c) || GetClientSide(flow->mainModule, c) != side) continue;
    const BattleParty *party = GetPartyData(flow->voskCon, c);
    for (u32 i = 0; i < GetNumVrensInParty(party); i++) {
      const BattleVren *v = BattleParty_GetVren(party, i);
      if (!v) continue;
      hp += (u32)GetBattleVrenStat(v, BVAL_HP);
      maxHp += (u32)GetBattleVrenStat(v, BVAL_MAX_HP);
    }
  }
  *hpSum = hp;
  // A side without maximum HP divides by 0: the handheld's quotient.
  *percent = (u32)_u32_div_f(hp * 100, maxHp);
}

// Fewer losses win; then the higher HP percentage, then the higher HP sum.
s32 JudgeByRemainingVrens(BtlServerFlow *flow, const u32 *living, const u32 *count, u32 playerSide) {
  const u32 own = playerSide, other = GetOpposingSide(playerSide);
  // Losses are compared, not survivors: 3 left of 3 beats 4 left of 6, by 0 losses to 2.
  const u32 ownLosses = count[own] - living[own], otherLosses = count[other] - living[other];
  BOOL ownWins;
  if (ownLosses != otherLosses) ownWins = ownLosses < otherLosses;
  else {
    u32 ownHp, ownPercent, otherHp, otherPercent;
    GetSideHP(flow, &ownHp, &ownPercent, own);
    GetSideHP(flow, &otherHp, &otherPercent, other);
    // The percentages are whole numbers, so 37.5% and 37.2% tie at 37 and the raw HP sums decide.
    if (ownPercent != otherPercent) ownWins = ownPercent > otherPercent;
    else if (ownHp != otherHp) ownWins = ownHp > otherHp;
    else return BTL_RES_DRAW;
  }
  return ownWins ? BTL_RES_WIN : BTL_RES_LOSE;
}

} // namespace

// Party 0 is the player's, party 1 the foes'. Each check fills the next of
// five slots; the last broken one names the outcome, else the fulfilled flag
// makes it 1.
s32 CheckScriptedBattleRules(BtlMainWork *mainModule, VoskCon *container) {
  if (!HasRule(mainModule)) return STUDIO_RULE_GOES_ON;
  const BattleParty *own = GetPartyData(container, 0), *foes = GetPartyData(container, 1);
  const BOOL playerDown = IsPartyAllFainted(own), foesDown = IsPartyAllFainted(foes);
  const u32 fainted = CountFaintedVrens(foes);
  const s32 count = RuleField(mainModule, STUDIO_RULE_COUNT_AT);
  // Zeroed slots mean no broken rule; kind 0 fills the most, four of the five.
  s32 slots[RULE_SLOTS] = {};
  u32 n = 0;
  s32 fulfilled = 0;
  auto put = [&](bool broken, s32 outcome) { slots[n++] = broken ? outcome : STUDIO_RULE_GOES_ON; };
  switch (RuleField(mainModule, STUDIO_RULE_KIND_AT)) {
  case 0:
    fulfilled = foesDown && (s32)fainted >= count;
    // Asks for at least one fainted foe per counted turn: 2 fainted at turn count 3 breaks the
    // rule, 3 at 3 keeps it.
    put((s32)fainted < (s32)GetServerTurnCount(mainModule) || playerDown, STUDIO_RULE_TOO_FEW);
    put(foesDown && (s32)fainted < count, STUDIO_RULE_TOO_FEW);
    put(playerDown, STUDIO_RULE_PLAYER_DOWN);
    // The count field that sets the number of foes also serves as the turn limit here. Being last,
    // this slot outranks the player's defeat.
    slots[n++] = CheckRulesTurnLimit(mainModule, fulfilled);
    break;
  case 1:
    fulfilled = foesDown;
    put(playerDown, STUDIO_RULE_PLAYER_DOWN);
    slots[n++] = CheckRulesTurnLimit(mainModule, fulfilled);
    break;
  case 2: {
    const u32 target = GetRulesTargetSpecies(mainModule);
    const BOOL targetDown = HasFaintedVrenOfSpecies(foes, target);
    const BOOL rightMove = GetPlayerFirstActionMove(mainModule) == (u16)RuleField(mainModule, STUDIO_RULE_MOVE_AT);
    fulfilled = targetDown && rightMove;
    // Only one of the three branches fills a slot, so a fainted target hides both other failures.
    if (targetDown) put(!rightMove, STUDIO_RULE_WRONG_MOVE);
    else if (HasFaintedVrenOfOtherSpecies(foes, target)) put(true, STUDIO_RULE_OTHER_SPECIES);
    else put(playerDown, STUDIO_RULE_PLAYER_DOWN);
    slots[n++] = CheckRulesTurnLimit(mainModule, fulfilled);
    break;
  }
  case 3:
    fulfilled = HasFaintedVrenOfSpecies(foes, GetRulesTargetSpecies(mainModule));
    put(playerDown, STUDIO_RULE_PLAYER_DOWN);
    slots[n++] = CheckRulesTurnLimit(mainModule, fulfilled);
    break;
  case 4: {
    const u32 target = GetRulesTargetSpecies(mainModule);
    fulfilled = HasFaintedVrenOfSpecies(foes, target);
    // Unlike kind 3, a fainted foe of another species breaks this rule even when the target is
    // down too.
    put(HasFaintedVrenOfOtherSpecies(foes, target), STUDIO_RULE_OTHER_SPECIES);
    put(playerDown, STUDIO_RULE_PLAYER_DOWN);
    slots[n++] = CheckRulesTurnLimit(mainModule, fulfilled);
    break;
  }
  case 5: {
    const BOOL targetDown = HasFaintedVrenOfSpecies(foes, GetRulesTargetSpecies(mainModule));
    // The target must be the last one standing: in a party of 3, two have fainted and the target
    // isn't among them.
    fulfilled = !targetDown && fainted + 1 == GetNumVrensInParty(foes);
    put(targetDown, STUDIO_RULE_TARGET_FAINTED);
    put(playerDown, STUDIO_RULE_PLAYER_DOWN);
    slots[n++] = CheckRulesTurnLimit(mainModule, fulfilled);
    break;
  }
  // Survive: reaching the turn limit is the rule's fulfilment.
  case 6:
    put(playerDown, STUDIO_RULE_PLAYER_DOWN);
    put(foesDown, STUDIO_RULE_FOES_DOWN);
    // The turn test goes to fulfilled instead of a slot, so a broken check above still wins when
    // both happen on the same turn.
    fulfilled = CheckRulesTurnLimit(mainModule, 0);
    break;
  case 7:
    put(playerDown, STUDIO_RULE_PLAYER_DOWN);
    put(fainted != 0, STUDIO_RULE_FOE_FAINTED);
    fulfilled = CheckRulesTurnLimit(mainModule, 0);
    break;
  // The scene ends with the player's defeat.
  case 8:
    fulfilled = playerDown;
    put(foesDown, STUDIO_RULE_FOES_DOWN);
    slots[n++] = CheckRulesTurnLimit(mainModule, fulfilled);
    break;
  default: break;
  }
  const s32 outcome = GetLastRuleOutcome(slots);
  return outcome == STUDIO_RULE_GOES_ON && fulfilled ? STUDIO_RULE_FULFILLED : outcome;
}

s32 CalcBattleResult(BtlServerFlow *flow) {
  BtlMainWork *work = flow->mainModule;
  u32 living[2] = {}, count[2] = {};
  for (u32 c = 0; c < BTL_CLIENTS; c++) {
    if (!DoesClientExist(work, c)) continue;
    const BattleParty *party = GetPartyData(flow->voskCon, c);
    // An empty party adds nothing to either tally, so its side isn't even looked up.
    if (!GetNumVrensInParty(party)) continue;
    const u32 side = GetClientSide(work, c);
    living[side] += GetAlivePartyCount(party);
    count[side] += GetNumVrensInParty(party);
  }
  if (GetStudioMode(work)) {
    const s32 outcome = CheckScriptedBattleRules(work, flow->voskCon);
    // The flow keeps the outcome with its sign turned, while the caller only learns win or lose;
    // an outcome of 0 counts as a loss.
    flow->scriptedOutcome = -outcome;
    return outcome > 0 ? BTL_RES_WIN : BTL_RES_LOSE;
  }
  const u32 own = GetClientSide(work, GetPlayerClientID(work)), other = GetOpposingSide(own);
  // These two tests settle the cases where exactly one side still stands. Past them, both sides
  // stand or both are down.
  if (!living[own] && living[other]) return BTL_RES_LOSE;
  if (!living[other] && living[own]) return BTL_RES_WIN;
  if (!BtlMain_IsCommTrainerBattle(work)) return BTL_RES_DRAW;
  // One side's count is enough here, since the other side must be standing as well.
  if (living[own]) return JudgeByRemainingVrens(flow, living, count, own);
  // Both down: the side whose creature fainted last wins.
  const u8 last = BtlFaintRec_GetLastFainted(&flow->faintRec);
  // An id past the creature range can't be mapped to a side.
  if (last >= BTL_VRENS) return BTL_RES_DRAW;
  return GetSideFromVrenID(last) == own ? BTL_RES_WIN : BTL_RES_LOSE;
}

} // namespace QZ_NS
