// Damage application: a damaging move's steps in their fixed order (start,
// hit count, absorbing targets, the multi-hit loop or the all-targets pass,
// recoil, end), and everything a hit sets off: HP loss and its messages,
// substitutes, the target's record, endure, flinch, drain, added effects,
// reactions and fainting.
#include "m2/btl_svflow.h"

#include "base/machine_mem.h"

#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {

enum : u32 {
  CMD_DAMAGE_RECORD = 45,
  CMD_MOVE_ANIMATION = 48,
  CMD_DAMAGE_DISPLAY = 51,
  CMD_EFFECT_AT = 77,
  CMD_EFFECT_BETWEEN = 78,
  CMD_SUBSTITUTE_HIT = 84,
  CMD_STANDARD_MSG = 90,
  CMD_VREN_MSG = 91,

  MSG_FAINTED = 0,
  MSG_HITS = 32,
  MSG_STRONG = 78,
  MSG_WEAK = 79,
  MSG_CRITICAL = 81,
  MSG_VREN_CRITICAL = 384,
  MSG_VREN_ENDURED = 514,
  MSG_SUBSTITUTE_HIT = 791,
  MSG_DRAINED = 899,
  MSG_RECOIL = 378,

  EV_DRAIN_CHECK = 48,
  EV_DRAIN = 49,
  EV_HIT_COUNT = 53,
  EV_BEFORE_DISPLAY = 68,
  EV_DETERMINED = 69,
  EV_REACTION_1 = 74,
  EV_REACTION_2 = 75,
  EV_REACTION_3 = 76,
  EV_AFTER_DAMAGE = 77,
  EV_RECOIL = 80,
  EV_FLINCH_CHANCE = 108,
  EV_FLINCH_CHECK = 109,
  EV_FLINCH_FAILED = 110,
  EV_ENDURE_USED = 117,
  EV_PROCESS_START = 129,
  EV_PROCESS_END_GUARD = 130,
  EV_PROCESS_END_HP = 131,
  EV_PROCESS_END_ANY_1 = 132,
  EV_PROCESS_END_ANY_2 = 133,
  EV_PROCESS_END_ANY_3 = 134,
  EV_PROCESS_END_HP_2 = 135,
  EV_PROCESS_END = 136,
  EV_DRAIN_AMOUNT = 140,
  EV_DRAIN_FINAL = 141,
  EV_ITEM_REACTION = 145,

  VAR_CREATURE = 2,
  VAR_ATTACKER = 3,
  VAR_TARGET = 4,
  VAR_COUNT = 5,
  // The first of a run of slots: creature i goes into VAR_IDS + i. Slots 6 to 17 are free for
  // this, twelve ids, before VAR_MOVE begins at 18.
  VAR_IDS = 6,
  VAR_MOVE = 18,
  VAR_CHOSEN_MOVE = 20,
  VAR_MOVE_TYPE = 22,
  VAR_CATEGORY = 26,
  VAR_AMOUNT = 32,
  VAR_OWN_CHANCE = 37,
  VAR_CHANCE = 38,
  VAR_MAX_HITS = 41,
  VAR_HITS = 42,
  VAR_REACTION_KIND = 46,
  VAR_DAMAGE = 50,
  VAR_RATIO = 53,
  VAR_RATIO_BONUS = 54,
  VAR_EFFECTIVENESS = 56,
  VAR_FAIL = 65,
  VAR_EACH_HIT = 66,
  // Slot 69 has two uses: the flinch chance event takes it as a request to double, the reaction
  // events as the critical flag.
  VAR_DOUBLE = 69,
  VAR_SUBSTITUTE = 70,
  VAR_BLOCKED = 71,
  VAR_SKIP = 72,
  VAR_DELAYED = 77,
  VAR_FLAG = 81,

  MOVE_CLASS = 1,
  MOVE_MAX_HITS = 8,
  MOVE_FLINCH = 10,
  MOVE_DRAIN = 25,
  MOVE_RECOIL_DAMAGE = 30,
  MOVE_RECOIL_MAX_HP = 31,
  CLASS_CONDITION = 4,
  CLASS_STAT_TARGET = 6,
  CLASS_STAT_USER = 7,
  CLASS_DRAIN = 8,

  // Codes above 3 count as strong and those below as weak. RATIO_SPREAD is three quarters in
  // 4096ths.
  EFF_NEUTRAL = 3,
  RATIO_ONE = 4096,
  RATIO_SPREAD = 3072,
  LIST_ALLIES = 0,
  LIST_OPPONENTS = 1,
  SET_ALLIES = 2,
  SET_OPPONENTS = 3,
  SET_DAMAGED = 4,
  HIT_HP = 1,
  FLAG_PER_TARGET = 1,
  FLAG_DELAYED = 2,
  EFFECT_TOOK_EFFECT = 1,
  EFFECT_ANIMATION_PUT = 2,
  STATUS_SLEEP = 2,
  STATUS_FREEZE = 3,
  TYPE_FIRE = 9,
  TURN_DAMAGED = 2,
  TURN_FLINCHED = 4,
  TURN_FLINCH_GUARD = 5,
  TURN_FLINCH_TAKEN = 6,
  REACTION_AFTER_DAMAGE = 1,
  RECORD_ALLY_HITS = 77,
  ENDURE_OWN = 1,
  EFFECT_SCENE_OFF_START = 638,
  EFFECT_SCENE_OFF_END = 657,
  STR_VREN = 2,
};

s32 Id(const BattleVren *creature) { return (s32)GetVrenID(creature); }
u32 Pos(BtlServerFlow *flow, const BattleVren *creature) { return GetBattlePos(&flow->posTable, GetVrenID(creature)); }
// The end mark closes the argument list and must come last in every message put on the queue.
void Message(BtlServerFlow *flow, u32 message) {
  BtlServerCmdQueue_PutMsg(flow->cmdQueue, CMD_STANDARD_MSG, message, (u32)BTL_MSG_END);
}
void VrenMessage(BtlServerFlow *flow, u32 message, const BattleVren *creature) {
  BtlServerCmdQueue_PutMsg(flow->cmdQueue, CMD_VREN_MSG, message, (u32)Id(creature), (u32)BTL_MSG_END);
}
u32 MoveClass(u16 move) { return QVL_MoveGetParam(move, MOVE_CLASS); }

// The single form: one message for the strongest verdict.
void EffectivenessMessage(BtlServerFlow *flow, const u8 *codes, u32 n) {
  // Strong hides weak: codes 4 and 2 together give only the strong message, and neutral codes
  // alone give none.
  BOOL strong = FALSE, weak = FALSE;
  for (u32 i = 0; i < n; i++) {
    strong |= codes[i] > EFF_NEUTRAL;
    weak |= codes[i] < EFF_NEUTRAL;
  }
  if (strong) Message(flow, MSG_STRONG);
  else if (weak) Message(flow, MSG_WEAK);
}

// The per-target form: the strong targets named together, then the weak.
void EffectivenessMessagePerTarget(BtlServerFlow *flow, BattleVren *const *vrens, const u8 *codes, u32 n) {
  // The first pass gathers the strong targets, the second the weak ones; neutral targets are not
  // named, and a pass without any puts no message.
  for (u32 pass = 0; pass < 2; pass++) {
    // Room for three names, which the loop's own limit keeps to.
    u32 ids[3], count = 0;
    for (u32 i = 0; i < n && count < 3; i++)
      if (pass == 0 ? codes[i] > EFF_NEUTRAL : codes[i] < EFF_NEUTRAL) ids[count++] = (u32)Id(vrens[i]);
    if (!count) continue;
    // The message numbers go up by 3 for each further name: 6, 9 and 12 for one to three strong
    // targets, 15, 18 and 21 for weak ones.
    const u32 message = (pass == 0 ? 6 : 15) + 3 * (count - 1);
    BtlServerCmdQueue *q = flow->cmdQueue;
    if (count == 1) BtlServerCmdQueue_PutMsg(q, CMD_VREN_MSG, message, ids[0], (u32)BTL_MSG_END);
    else if (count == 2) BtlServerCmdQueue_PutMsg(q, CMD_VREN_MSG, message, ids[0], ids[1], (u32)BTL_MSG_END);
    else BtlServerCmdQueue_PutMsg(q, CMD_VREN_MSG, message, ids[0], ids[1], ids[2], (u32)BTL_MSG_END);
  }
}

// Acts only for moves of the drain class. The amount is a share of the damage passed in, which for
// a substitute is what it really took, and the message appears only if HP was restored.
void DamageDrain(BtlServerFlow *flow, const MoveParam *param, BattleVren *attacker, BattleVren *target, u32 damage) {
  if (MoveClass(param->move) != CLASS_DRAIN) return;
  const u32 amount = MultiplyValueByRatio(damage, QVL_MoveGetParam(param->move, MOVE_DRAIN));
  if (ServerControl_DrainCore(flow, attacker, target, amount)) VrenMessage(flow, MSG_DRAINED, target);
}

// Works out the chance of a flinch and leaves the roll to ServerControl_FlinchCore.
void DamageFlinch(BtlServerFlow *flow, const MoveParam *param, BattleVren *attacker, BattleVren *target) {
  const u32 own = QVL_MoveGetParam(param->move, MOVE_FLINCH);
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ATTACKER, Id(attacker));
  BattleEventVar_SetConstValue(VAR_OWN_CHANCE, (s32)own);
  BattleEventVar_SetRewriteOnceValue(VAR_DOUBLE, 0);
  BattleEventVar_SetRewriteOnceValue(VAR_FAIL, 0);
  BattleEventVar_SetValue(VAR_CHANCE, 0);
  BattleEvent_CallHandlers(flow, EV_FLINCH_CHANCE);
  // A move with a chance of its own uses it unless VAR_FAIL cancels it; the handlers' chance
  // counts only for a move without one. The two are not added.
  u32 chance = own ? (BattleEventVar_GetValue(VAR_FAIL) ? 0 : own) : (u32)BattleEventVar_GetValue(VAR_CHANCE);
  // Doubling comes after the choice, so it works on either source: 30 becomes 60.
  if (BattleEventVar_GetValue(VAR_DOUBLE)) chance *= 2;
  BattleEventVar_Pop();
  if (chance) ServerControl_FlinchCore(flow, target, chance);
}

void DamageAdditionalEffect(BtlServerFlow *flow, const MoveParam *param, BattleVren *attacker, BattleVren *target,
                            BOOL substitute) {
  // A substitute shields its owner from conditions and stat changes, but a change to the user's
  // own stats still goes ahead.
  const u32 kind = MoveClass(param->move);
  if (kind == CLASS_CONDITION && !substitute) {
    u32 parameter = 0;
    // The roll comes before the faint test, so a target that has fainted still uses up its random
    // draw. Refusals of an added condition stay silent, hence the FALSE below.
    const u32 condition = ServerEvent_CheckMoveAddCondition(flow, param->move, attacker, target, &parameter);
    if (condition && !IsFainted(target))
      ServerControl_MoveConditionCore(flow, attacker, target, param->move, condition, parameter, FALSE);
  } else if ((kind == CLASS_STAT_TARGET && !substitute) || kind == CLASS_STAT_USER) {
    // For the user's class the creature changed is the attacker, and the faint test follows that
    // choice.
    BattleVren *changed = kind == CLASS_STAT_USER ? attacker : target;
    if (!IsFainted(changed) && ServerEvent_RollStatDropEffectChance(flow, param, attacker, changed))
      ServerControl_ApplyMoveStatChanges(flow, param, attacker, changed, FALSE);
  }
}

// A hit on a substitute: its messages, the damage it really took, and what
// still follows a hit through it.
u32 DamageSubstitute(BtlServerFlow *flow, const MoveParam *param, BattleVren *attacker, BattleVren *target, u32 damage,
                     u8 effectiveness, BOOL critical) {
  // The command and messages go out before the substitute loses anything, so a break is shown
  // after the hit that caused it.
  BtlServerCmdQueue_Put(flow->cmdQueue, CMD_SUBSTITUTE_HIT, (u32)Id(target), (u32)effectiveness, (u32)param->move);
  VrenMessage(flow, MSG_SUBSTITUTE_HIT, target);
  EffectivenessMessage(flow, &effectiveness, 1);
  if (critical) Message(flow, MSG_CRITICAL);
  // Passed by address, so the substitute can write back what it absorbed; drain, reaction and the
  // returned value all use that amount, not the calculated one.
  u16 taken = damage > 0xFFFF ? 0xFFFF : (u16)damage;
  if (BattleVren_DamageSubstitute(target, &taken)) ServerControl_BreakSubstitute(flow, target);
  DamageDrain(flow, param, attacker, target, taken);
  DamageAdditionalEffect(flow, param, attacker, target, TRUE);
  ServerControl_DamageReaction(flow, attacker, target, param, effectiveness, taken, critical, TRUE);
  return taken;
}

// Scratch of one application: the direct hits of the list being applied.
QZ_MACHBSS static BattleVren *sHitVrens[BTL_SET_MAX];
// These arrays run in parallel with the creatures above: one index is one hit. Each call of
// DamageListCore fills them again, so their contents must not be relied on once the next list is
// being applied.
QZ_MACHBSS static u16 sHitDamages[BTL_SET_MAX];
QZ_MACHBSS static u8 sHitEffectiveness[BTL_SET_MAX];
QZ_MACHBSS static u8 sHitCritical[BTL_SET_MAX];
QZ_MACHBSS static u8 sHitEndureCauses[BTL_SET_MAX];

u32 DamageListCore(BtlServerFlow *flow, const MoveParam *param, BattleVren *attacker, BtlFlowDamageList *list,
                   BtlFlowHitWork *hitWork, u32 flags) {
  BtlVrenSet *damaged = flow->targetSets[SET_DAMAGED];
  // Starts from the calculated sum and is corrected below for substitutes.
  u32 total = BtlFlowDamageList_GetTotalDamage(list);

  BattleVren *vrens[BTL_SET_MAX];
  u16 damages[BTL_SET_MAX];
  u8 codes[BTL_SET_MAX], critical[BTL_SET_MAX];
  // Substitute hits are finished completely before direct hits begin, so the local arrays can be
  // used again afterwards.
  const u32 subs = BtlFlowDamageList_GetSubstituteHits(list, flow->voskCon, vrens, damages, codes, critical);
  for (u32 i = 0; i < subs; i++) {
    // The substitute is tested again because it may have gone since the list was calculated.
    if (!vrens[i] || !IsSubstituteActive(vrens[i])) continue;
    const u32 taken = DamageSubstitute(flow, param, attacker, vrens[i], damages[i], codes[i], critical[i]);
    // TRUE marks the damage as taken by a substitute, which keeps it apart from HP damage when the
    // end stages choose their creatures.
    BtlVrenSet_AddDamage(damaged, vrens[i], taken, TRUE);
    // Replaces the calculated part with the real one: 120 calculated and 50 taken leave 50 of a
    // total of 120.
    total = total - damages[i] + taken;
  }

  // Once for each entry, substitute hits included, but only while no hit has been counted yet; the
  // later hits of a multi-hit move do not repeat it.
  if (BtlFlowHitWork_IsFirstHit(hitWork)) {
    const u32 n = BtlFlowDamageList_GetVrens(list, flow->voskCon, vrens);
    for (u32 i = 0; i < n; i++) {
      if (!vrens[i]) continue;
      BattleEventVar_Push();
      BattleEventVar_SetConstValue(VAR_ATTACKER, Id(attacker));
      BattleEventVar_SetConstValue(VAR_TARGET, Id(vrens[i]));
      BattleEventVar_SetConstValue(VAR_MOVE, param->move);
      BattleEventVar_SetConstValue(VAR_MOVE_TYPE, param->type);
      BattleEvent_CallHandlers(flow, EV_DETERMINED);
      BattleEventVar_Pop();
    }
  }
  // Has to come before the returns below: a hit that met only a substitute counts as done, and the
  // multi-hit loop ends when this number stands still.
  hitWork->hitsDone++;

  const u32 n = BtlFlowDamageList_GetDirectHits(list, flow->voskCon, sHitVrens, sHitDamages, sHitEffectiveness,
                                                sHitCritical, sHitEndureCauses);
  if (n == 0) return total;
  for (u32 i = 0; i < n; i++)
    if (!sHitVrens[i]) return total;

  // All direct targets are announced together, before any of them loses HP.
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ATTACKER, Id(attacker));
  BattleEventVar_SetConstValue(VAR_COUNT, (s32)n);
  for (u32 i = 0; i < n; i++) BattleEventVar_SetConstValue(VAR_IDS + i, Id(sHitVrens[i]));
  BattleEvent_CallHandlers(flow, EV_BEFORE_DISPLAY);
  BattleEventVar_Pop();

  BOOL strong = FALSE, weak = FALSE;
  for (u32 i = 0; i < n; i++) {
    // Every target's HP falls before the one display command, so that a move on several targets is
    // shown as a single blow.
    ServerDisplay_DecreaseHP(flow, sHitVrens[i], sHitDamages[i]);
    strong |= sHitEffectiveness[i] > EFF_NEUTRAL;
    weak |= sHitEffectiveness[i] == 1 || sHitEffectiveness[i] == 2;
  }
  // Strong wins over weak when targets differ: 2 for strong, 3 for weak, 1 for neither. The count
  // must equal the number of id bytes that follow.
  BtlServerCmdQueue_Put(flow->cmdQueue, CMD_DAMAGE_DISPLAY, n, strong ? 2u : weak ? 3u : 1u, (u32)param->move);
  for (u32 i = 0; i < n; i++) BtlServerCmdQueue_PutByte(flow->cmdQueue, GetVrenID(sHitVrens[i]));

  // A multi-hit move has one target, so index 0 stands for the whole hit. Its verdict is stored
  // and shown once after the last hit.
  if (BtlFlowHitWork_IsMultiHit(hitWork)) BtlFlowHitWork_SetEffectiveness(hitWork, sHitEffectiveness[0]);
  else if (flags & FLAG_PER_TARGET) EffectivenessMessagePerTarget(flow, sHitVrens, sHitEffectiveness, n);
  else EffectivenessMessage(flow, sHitEffectiveness, n);

  // Critical messages, unlike the verdict, are shown at each hit, and name the creature only when
  // there were several targets.
  for (u32 i = 0; i < n; i++) {
    if (!sHitCritical[i]) continue;
    if (flags & FLAG_PER_TARGET) VrenMessage(flow, MSG_VREN_CRITICAL, sHitVrens[i]);
    else Message(flow, MSG_CRITICAL);
  }

  const u32 attackerPos = Pos(flow, attacker);
  // The damage goes into the set for the end stages and into the target's own record, and the
  // command gives the clients the same details. All records are complete before endure and the
  // reactions below run.
  for (u32 i = 0; i < n; i++) {
    BattleVren *t = sHitVrens[i];
    BtlVrenSet_AddDamage(damaged, t, sHitDamages[i], FALSE);
    const BattleVrenDamageRecord record = {param->move, sHitDamages[i], param->type, GetVrenID(attacker),
                                           (u8)attackerPos, 0};
    BattleVren_AddDamageRecord(t, &record);
    BtlServerCmdQueue_Put(flow->cmdQueue, CMD_DAMAGE_RECORD, (u32)Id(t), (u32)Id(attacker), attackerPos,
                          (u32)param->type, (u32)param->move, (u32)sHitDamages[i]);
    BattleVren_SetTurnFlag(t, TURN_DAMAGED);
  }
  // The damage was already held down in the calculation; this only reports it, or lets the cause
  // act.
  for (u32 i = 0; i < n; i++)
    if (sHitEndureCauses[i]) ServerControl_Endure(flow, sHitVrens[i], sHitEndureCauses[i]);
  // For each target flinch comes first, then drain, added effect and reaction. This starts only
  // once every target has lost its HP and been recorded.
  for (u32 i = 0; i < n; i++) {
    BattleVren *t = sHitVrens[i];
    DamageFlinch(flow, param, attacker, t);
    DamageDrain(flow, param, attacker, t, sHitDamages[i]);
    DamageAdditionalEffect(flow, param, attacker, t, FALSE);
    ServerControl_DamageReaction(flow, attacker, t, param, sHitEffectiveness[i], sHitDamages[i], sHitCritical[i],
                                 FALSE);
  }
  // Fainting waits until all effects and reactions are through. The attacker is checked last and
  // always on this path, since drain, reactions or handlers may have touched its HP.
  for (u32 i = 0; i < n; i++) ServerControl_CheckFainted(flow, sHitVrens[i]);
  ServerControl_CheckFainted(flow, attacker);
  return total;
}

// One stage of the damage process's end: the creatures with damage of the
// stage's kind, offered to the guard event first.
void ProcessEndStage(BtlServerFlow *flow, const MoveParam *param, BattleVren *attacker, BtlVrenSet *damaged,
                     BOOL delayed, BOOL hpOnly, u32 event) {
  // Chooses the creatures afresh at each stage, because handlers of an earlier stage can have
  // added damage or changed the set.
  u32 ids[BTL_SET_MAX], n = 0, sum = 0;
  for (u32 i = 0; i < BtlVrenSet_GetCount(damaged); i++) {
    BattleVren *v = BtlVrenSet_Get(damaged, i);
    u32 d = 0;
    // The call gives both the answer and the amount; a creature without damage of the wanted kind
    // appears in neither the ids nor the sum.
    if (!(hpOnly ? BtlVrenSet_GetHpDamage(damaged, v, &d) : BtlVrenSet_GetTotalDamage(damaged, v, &d))) continue;
    ids[n++] = GetVrenID(v);
    sum += d;
  }
  // Without such a creature neither the guard nor the stage's own event is raised.
  if (n == 0) return;
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ATTACKER, Id(attacker));
  BattleEventVar_SetConstValue(VAR_DELAYED, delayed ? 1 : 0);
  BattleEventVar_SetConstValue(VAR_MOVE, param->move);
  BattleEventVar_SetConstValue(VAR_MOVE_TYPE, param->type);
  BattleEventVar_SetConstValue(VAR_COUNT, (s32)n);
  for (u32 i = 0; i < n; i++) BattleEventVar_SetConstValue(VAR_IDS + i, (s32)ids[i]);
  BattleEventVar_SetConstValue(VAR_DAMAGE, (s32)sum);
  // Both events share the frame, so VAR_BLOCKED set by the guard can still be read in the second.
  // VAR_SKIP withholds the second event, for this stage only, as each stage sets it anew.
  BattleEventVar_SetRewriteOnceValue(VAR_BLOCKED, 0);
  BattleEventVar_SetRewriteOnceValue(VAR_SKIP, 0);
  BattleEvent_CallHandlers(flow, EV_PROCESS_END_GUARD);
  if (!BattleEventVar_GetValue(VAR_SKIP)) BattleEvent_CallHandlers(flow, event);
  BattleEventVar_Pop();
}

} // namespace

// ---------------------------------------------------------------- the hit work

BOOL BtlFlowHitWork_IsMultiHit(const BtlFlowHitWork *hitWork) { return hitWork->multiHit != 0; }
// True until DamageListCore has counted a hit; the hit count check sets the counter back for the
// next move.
BOOL BtlFlowHitWork_IsFirstHit(const BtlFlowHitWork *hitWork) { return hitWork->hitsDone == 0; }
// The first code that is not neutral stays: hits with 3, 4 and 3 leave 4 for the closing message.
void BtlFlowHitWork_SetEffectiveness(BtlFlowHitWork *hitWork, u32 code) {
  if (hitWork->effectiveness == EFF_NEUTRAL) hitWork->effectiveness = (u8)code;
}

// ---------------------------------------------------------------- the steps of a damaging move

void ServerControl_DamageProcessStart(BtlServerFlow *flow, BattleVren *attacker, const MoveParam *param) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ATTACKER, Id(attacker));
  BattleEventVar_SetConstValue(VAR_MOVE, param->move);
  BattleEventVar_SetConstValue(VAR_MOVE_TYPE, param->type);
  BattleEvent_CallHandlers(flow, EV_PROCESS_START);
  BattleEventVar_Pop();
}

// Sets up the hit work from which the damage steps take their count, so it has to run before them.
// The return value tells whether the move is a multi-hit one.
BOOL ServerEvent_CheckMultihitHits(BtlServerFlow *flow, BattleVren *attacker, u16 move, BtlFlowHitWork *hitWork) {
  hitWork->hitsDone = 0;
  hitWork->effectiveness = EFF_NEUTRAL;
  const u32 maximum = QVL_MoveGetParam(move, MOVE_MAX_HITS);
  // A maximum of 0 or 1 is a single hit: no roll is made and no handler asked.
  if (maximum < 2) {
    hitWork->hitCount = 1;
    hitWork->checkEachHit = 0;
    hitWork->multiHit = 0;
    return FALSE;
  }
  // Rolled before the event, so handlers see a finished number of hits and may replace it.
  const u32 rolled = BtlCalc_RollHitCount(maximum);
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ATTACKER, Id(attacker));
  BattleEventVar_SetConstValue(VAR_MAX_HITS, (s32)maximum);
  BattleEventVar_SetValue(VAR_HITS, (s32)rolled);
  BattleEventVar_SetRewriteOnceValue(VAR_FLAG, 0);
  BattleEventVar_SetRewriteOnceValue(VAR_EACH_HIT, 0);
  BattleEvent_CallHandlers(flow, EV_HIT_COUNT);
  // The flag turns the roll into the maximum, so a move of up to 5 hits makes all 5, with no
  // accuracy check between them. A move with a higher maximum goes by VAR_HITS instead.
  if (maximum <= 5 && BattleEventVar_GetValue(VAR_FLAG)) {
    hitWork->hitCount = (u8)maximum;
    hitWork->checkEachHit = 0;
  } else {
    hitWork->hitCount = (u8)BattleEventVar_GetValue(VAR_HITS);
    hitWork->checkEachHit = BattleEventVar_GetValue(VAR_EACH_HIT) != 0;
  }
  BattleEventVar_Pop();
  hitWork->multiHit = 1;
  return TRUE;
}

void ServerControl_CheckDamageToRecover(BtlServerFlow *flow, BattleVren *attacker, const MoveParam *param,
                                        BtlVrenSet *targets) {
  // Works from a copy, because absorbing targets are removed from the set inside the loop and that
  // would upset its indexes.
  BattleVren *all[BTL_SET_MAX];
  const u32 n = BtlVrenSet_GetCount(targets);
  for (u32 i = 0; i < n; i++) all[i] = BtlVrenSet_Get(targets, i);
  for (u32 i = 0; i < n; i++) {
    BattleEventVar_Push();
    BattleEventVar_SetConstValue(VAR_ATTACKER, Id(attacker));
    BattleEventVar_SetConstValue(VAR_TARGET, Id(all[i]));
    BattleEventVar_SetConstValue(VAR_MOVE_TYPE, param->type);
    BattleEventVar_SetRewriteOnceValue(VAR_FLAG, 0);
    BattleEvent_CallHandlers(flow, EV_DRAIN_CHECK);
    // A target that absorbs the move still counts as the move having taken effect. The second
    // event runs in the same frame, so it finds the same attacker, target and type.
    if (BattleEventVar_GetValue(VAR_FLAG)) {
      flow->moveEffectState->flags |= EFFECT_TOOK_EFFECT;
      const u32 saved = PushState(&flow->handlerState);
      BattleEvent_CallHandlers(flow, EV_DRAIN);
      PopState(&flow->handlerState, saved);
      // Out of the set, the target gets no damage calculated later, while the set's highest count
      // still decides the spread ratio.
      BtlVrenSet_Remove(targets, all[i]);
    }
    BattleEventVar_Pop();
  }
}

u32 ServerControl_DamageMultiHit(BtlServerFlow *flow, const MoveParam *param, BattleVren *attacker,
                                 BtlVrenSet *targets, u32 *table) {
  // A multi-hit move is worked out against the first target only.
  BattleVren *target = BtlVrenSet_Get(targets, 0);
  BtlFlowHitWork *hitWork = flow->hitWork;
  BattleMoveEffectState *state = flow->moveEffectState;
  if (!target) return 0;
  // The target's faint is announced after the hit count, not by the faint check.
  flow->multiHitTargetId = GetVrenID(target);
  const u32 attackerPos = Pos(flow, attacker);
  BOOL sceneEffect = FALSE;
  if (IsBattleSceneOff(flow->mainModule) && Pos(flow, target) != BTL_POS_NONE) {
    BtlServerCmdQueue_Put(flow->cmdQueue, CMD_EFFECT_BETWEEN, attackerPos, Pos(flow, target), (u32)EFFECT_SCENE_OFF_START);
    sceneEffect = TRUE;
  }
  u32 total = 0, landed = 0;
  while (hitWork->hitsDone < hitWork->hitCount) {
    // Kept for each hit, to tell an attacker put to sleep by this hit from one that was asleep
    // already.
    const u32 statusBefore = GetBattleVrenStatus(attacker);
    // Every hit plays the move's animation; the first marks the move as taken effect.
    if (!(state->flags & EFFECT_TOOK_EFFECT)) state->flags |= EFFECT_TOOK_EFFECT | EFFECT_ANIMATION_PUT;
    BtlServerCmdQueue_Put(flow->cmdQueue, CMD_MOVE_ANIMATION, (u32)state->userPos, (u32)state->targetPos,
                          (u32)param->move, 0u);
    const u32 before = hitWork->hitsDone;
    BtlFlowDamageList *list = flow->damageLists[LIST_OPPONENTS];
    // Calculated again for each hit, so critical, random roll, endure and substitute are all
    // decided anew. A hit that breaks the substitute is followed by hits on the creature itself.
    ServerControl_CalcDamageList(flow, attacker, targets, param, table, RATIO_ONE, list);
    total += ServerControl_DamageList(flow, param, attacker, targets, list, hitWork, RATIO_ONE, 0);
    landed++;
    // An empty list returns without counting a hit; leaving here keeps the loop from running
    // without end.
    if (hitWork->hitsDone == before) break;
    if (IsFainted(target) || IsFainted(attacker)) break;
    // The held item may react between hits, after the faint tests, so its effect is in place when
    // the next hit is calculated.
    ServerControl_CheckItemReaction(flow, target, REACTION_AFTER_DAMAGE);
    // Sleep that came during this hit ends the move, but an attacker already asleep when the hit
    // began goes on.
    if (GetBattleVrenStatus(attacker) == STATUS_SLEEP && statusBefore != STATUS_SLEEP) break;
    // Only moves marked by the hit count check test accuracy again between hits; the others go on
    // to their full count.
    if (hitWork->checkEachHit && !ServerEvent_CheckHit(flow, attacker, target, param)) break;
  }
  // The verdict gathered over all hits is shown once, followed by the number of hits.
  if (landed) {
    EffectivenessMessage(flow, &hitWork->effectiveness, 1);
    BtlServerCmdQueue_PutMsg(flow->cmdQueue, CMD_STANDARD_MSG, MSG_HITS, landed, (u32)BTL_MSG_END);
  }
  if (IsFainted(target)) VrenMessage(flow, MSG_FAINTED, target);
  if (sceneEffect) BtlServerCmdQueue_Put(flow->cmdQueue, CMD_EFFECT_AT, attackerPos, (u32)EFFECT_SCENE_OFF_END);
  // Set back to none so that later faint checks of this creature announce it themselves again.
  flow->multiHitTargetId = BTL_VREN_NONE;
  return total;
}

// Splits the targets into allies and opponents of the attacker. Both lists are calculated before
// either is applied, so what happens to the allies cannot change the opponents' figures.
u32 ServerControl_DamageAllTargets(BtlServerFlow *flow, const MoveParam *param, BattleVren *attacker,
                                   BtlVrenSet *targets, u32 *table, u32 *reservedSlot, BOOL delayed) {
  // A spread move keeps its reduced ratio even when some of its targets
  // were removed before the damage.
  const u32 ratio = BtlVrenSet_GetCountMax(targets) == 1 ? RATIO_ONE : RATIO_SPREAD;
  // Goes by the targets still present, unlike the ratio: of three targets with two removed, the
  // last is hit at 3072 / 4096 but gets the unnamed messages.
  u32 flags = BtlVrenSet_GetCount(targets) > 1 ? (u32)FLAG_PER_TARGET : 0u;
  if (delayed) flags |= FLAG_DELAYED;
  BtlVrenSet *allies = flow->targetSets[SET_ALLIES], *opponents = flow->targetSets[SET_OPPONENTS];
  // Both sets belong to the flow and are filled again here, so they hold this move's split only.
  BtlVrenSet_CopyAllies(targets, attacker, allies);
  BtlVrenSet_CopyOpponents(targets, attacker, opponents);
  BtlFlowDamageList *allyList = flow->damageLists[LIST_ALLIES], *opponentList = flow->damageLists[LIST_OPPONENTS];
  ServerControl_CalcDamageList(flow, attacker, allies, param, table, ratio, allyList);
  ServerControl_CalcDamageList(flow, attacker, opponents, param, table, ratio, opponentList);
  // The move's animation comes later, into this slot, before every damage display.
  *reservedSlot = SCQUE_RESERVE_Pos(flow->cmdQueue, CMD_MOVE_ANIMATION);
  // The allies' damage is applied first. Either side may be empty, in which case its call returns
  // 0 and raises no event.
  u32 total = ServerControl_DamageList(flow, param, attacker, allies, allyList, flow->hitWork, ratio, flags);
  // The record goes up only for damage done to the attacker's own side, and only when the attacker
  // belongs to this machine's player.
  if (total && VrenIDToClientID(GetVrenID(attacker)) == GetPlayerClientID(flow->mainModule))
    IncRecord(flow->mainModule, RECORD_ALLY_HITS);
  total += ServerControl_DamageList(flow, param, attacker, opponents, opponentList, flow->hitWork, ratio, flags);
  return total;
}

// Applies one list and then raises one event with its total. The total has substitute damage
// already corrected, and an empty list leaves everything untouched, the hit counter included.
u32 ServerControl_DamageList(BtlServerFlow *flow, const MoveParam *param, BattleVren *attacker, BtlVrenSet *,
                             BtlFlowDamageList *list, BtlFlowHitWork *hitWork, u32, u32 flags) {
  if (BtlFlowDamageList_GetCount(list) == 0) return 0;
  const u32 total = DamageListCore(flow, param, attacker, list, hitWork, flags);
  const u32 saved = PushState(&flow->handlerState);
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ATTACKER, Id(attacker));
  BattleEventVar_SetConstValue(VAR_MOVE, param->move);
  BattleEventVar_SetConstValue(VAR_MOVE_TYPE, param->type);
  BattleEventVar_SetConstValue(VAR_DAMAGE, (s32)total);
  BattleEvent_CallHandlers(flow, EV_AFTER_DAMAGE);
  BattleEventVar_Pop();
  PopState(&flow->handlerState, saved);
  return total;
}

// The totals of all hits and targets go in together, so recoil comes once for the move, not once
// for each hit.
void ServerControl_CalcRecoil(BtlServerFlow *flow, BattleVren *attacker, u16 move, u32 totalDamage) {
  // A drain move uses its own share for healing, so it is left out here, as is an attacker that
  // has already fainted.
  if (IsFainted(attacker) || MoveClass(move) == CLASS_DRAIN) return;
  // A share of the damage comes first; the share of maximum HP is looked up only when that is
  // zero, and ofMaxHP remembers which base applies.
  u32 percent = QVL_MoveGetParam(move, MOVE_RECOIL_DAMAGE);
  BOOL ofMaxHP = FALSE;
  if (!percent) {
    percent = QVL_MoveGetParam(move, MOVE_RECOIL_MAX_HP);
    ofMaxHP = percent != 0;
  }
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ATTACKER, Id(attacker));
  BattleEventVar_SetValue(VAR_RATIO, (s32)percent);
  BattleEventVar_SetValue(VAR_RATIO_BONUS, 0);
  BattleEventVar_SetRewriteOnceValue(VAR_FAIL, 0);
  BattleEventVar_SetRewriteOnceValue(VAR_FLAG, 0);
  BattleEvent_CallHandlers(flow, EV_RECOIL);
  // VAR_FLAG forces the recoil: it overrides the block from VAR_FAIL and later skips the check
  // whether the damage is allowed.
  const BOOL always = BattleEventVar_GetValue(VAR_FLAG) != 0;
  const BOOL blocked = BattleEventVar_GetValue(VAR_FAIL) == 1;
  percent = (u8)(BattleEventVar_GetValue(VAR_RATIO) + BattleEventVar_GetValue(VAR_RATIO_BONUS));
  BattleEventVar_Pop();
  // Tested after the event, so handlers can give recoil to a move without any through the bonus.
  if ((!always && blocked) || percent == 0) return;
  // Recoil from damage needs damage done, while recoil from maximum HP falls due even when the
  // move did none.
  if (!ofMaxHP && totalDamage == 0) return;
  u32 amount = MultiplyValueByRatio(ofMaxHP ? (u32)GetBattleVrenStat(attacker, BVS_MAX_HP) : totalDamage, percent);
  // A small share can come out as zero; recoil that is due costs at least 1 HP.
  if (amount == 0) amount = 1;
  BattleHandler_StrSetup(&flow->handlerString, STR_VREN, MSG_RECOIL);
  BattleHandler_AddArg(&flow->handlerString, (u32)Id(attacker));
  if (!always && !ServerControl_CheckSimpleDamageEnabled(flow, attacker, amount)) return;
  ServerControl_SimpleDamageCore(flow, attacker, amount, &flow->handlerString);
}

void ServerControl_DamageProcessEnd(BtlServerFlow *flow, const MoveParam *param, BattleVren *attacker,
                                    BtlVrenSet *damaged, u32, BOOL delayed) {
  // A fire move thaws the frozen creatures it damaged, before any end stage runs. One still behind
  // a substitute stays frozen.
  if (param->type == TYPE_FIRE)
    for (u32 i = 0; i < BtlVrenSet_GetCount(damaged); i++) {
      BattleVren *v = BtlVrenSet_Get(damaged, i);
      if (GetBattleVrenStatus(v) == STATUS_FREEZE && !IsSubstituteActive(v))
        ServerControl_CureStatus(flow, v, STATUS_FREEZE, TRUE);
    }
  const u32 saved = PushState(&flow->handlerState);
  // The order of these stages is the order in which handlers act, and each stage runs the guard
  // event first. TRUE restricts a stage to creatures that lost HP themselves.
  ProcessEndStage(flow, param, attacker, damaged, delayed, FALSE, EV_PROCESS_END_ANY_1);
  ProcessEndStage(flow, param, attacker, damaged, delayed, TRUE, EV_PROCESS_END_HP);
  ProcessEndStage(flow, param, attacker, damaged, delayed, FALSE, EV_PROCESS_END_ANY_2);
  // Held items react between the second and third of the stages for any damage, so the last two
  // stages see what the items have done.
  for (u32 i = 0; i < BtlVrenSet_GetCount(damaged); i++) {
    BattleVren *v = BtlVrenSet_Get(damaged, i);
    u32 d = 0;
    if (BtlVrenSet_GetTotalDamage(damaged, v, &d)) ServerControl_CheckItemReaction(flow, v, REACTION_AFTER_DAMAGE);
  }
  ProcessEndStage(flow, param, attacker, damaged, delayed, FALSE, EV_PROCESS_END_ANY_3);
  ProcessEndStage(flow, param, attacker, damaged, delayed, TRUE, EV_PROCESS_END_HP_2);
  // Raised even when the set holds no damage, unlike the stages above.
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ATTACKER, Id(attacker));
  BattleEventVar_SetConstValue(VAR_DELAYED, delayed ? 1 : 0);
  BattleEventVar_SetConstValue(VAR_MOVE, param->move);
  BattleEvent_CallHandlers(flow, EV_PROCESS_END);
  BattleEventVar_Pop();
  PopState(&flow->handlerState, saved);
}

// ---------------------------------------------------------------- what a hit sets off

void ServerControl_CheckItemReaction(BtlServerFlow *flow, BattleVren *creature, u32 kind) {
  // Without a held item no event is raised. The kind tells handlers what set the check off: the
  // damage steps pass 1 here, the condition steps 3 or 0.
  if (!GetBattleVrenHeldItem(creature)) return;
  const u32 saved = PushState(&flow->handlerState);
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_CREATURE, Id(creature));
  BattleEventVar_SetConstValue(VAR_REACTION_KIND, (s32)kind);
  BattleEvent_CallHandlers(flow, EV_ITEM_REACTION);
  BattleEventVar_Pop();
  PopState(&flow->handlerState, saved);
}

void ServerControl_Endure(BtlServerFlow *flow, BattleVren *creature, u32 cause) {
  // Cause 1 is answered with a message alone; any other nonzero cause is left to the handlers of
  // the event, which are told only the creature.
  if (cause == ENDURE_OWN) {
    VrenMessage(flow, MSG_VREN_ENDURED, creature);
    return;
  }
  const u32 saved = PushState(&flow->handlerState);
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_CREATURE, Id(creature));
  BattleEvent_CallHandlers(flow, EV_ENDURE_USED);
  BattleEventVar_Pop();
  PopState(&flow->handlerState, saved);
}

// TRUE means that the attempt is settled, not that the target flinches: with the guard flag set it
// only marks the attempt as taken and returns TRUE without a roll.
BOOL ServerControl_FlinchCore(BtlServerFlow *flow, BattleVren *target, u32 chance) {
  if (GetTurnFlag(target, TURN_FLINCH_GUARD)) {
    BattleVren_SetTurnFlag(target, TURN_FLINCH_TAKEN);
    return TRUE;
  }
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_TARGET, Id(target));
  BattleEventVar_SetValue(VAR_CHANCE, (s32)chance);
  BattleEventVar_SetRewriteOnceValue(VAR_FAIL, 0);
  BattleEvent_CallHandlers(flow, EV_FLINCH_CHECK);
  const u8 percent = (u8)BattleEventVar_GetValue(VAR_CHANCE);
  const BOOL prevented = BattleEventVar_GetValue(VAR_FAIL) != 0;
  BattleEventVar_Pop();
  // Prevention and a zero chance are tested before the draw, so they use up no random number. With
  // 30, the draws 0 to 29 succeed.
  if (!prevented && percent && BattleRandom(100) < percent) {
    BattleVren_SetTurnFlag(target, TURN_FLINCHED);
    return TRUE;
  }
  // Looks at the chance passed in, not the one the handlers left, so the event reports only a
  // flinch that would have been certain without them.
  if (chance >= 100) {
    BattleEventVar_Push();
    BattleEventVar_SetValue(VAR_CREATURE, Id(target));
    BattleEvent_CallHandlers(flow, EV_FLINCH_FAILED);
    BattleEventVar_Pop();
  }
  return FALSE;
}

// Returns whether HP was restored, which decides the caller's message. The first event adjusts
// amount and ratio, the second the finished value; drained may be null and then appears as
// BTL_VREN_NONE.
BOOL ServerControl_DrainCore(BtlServerFlow *flow, BattleVren *drainer, BattleVren *drained, u32 amount) {
  const u32 saved = PushState(&flow->handlerState);
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ATTACKER, Id(drainer));
  BattleEventVar_SetConstValue(VAR_TARGET, drained ? Id(drained) : (s32)BTL_VREN_NONE);
  BattleEventVar_SetMulValue(VAR_RATIO, RATIO_ONE, 410, 131072);
  BattleEventVar_SetValue(VAR_AMOUNT, (s32)amount);
  BattleEvent_CallHandlers(flow, EV_DRAIN_AMOUNT);
  u32 value = (u32)BattleEventVar_GetValue(VAR_AMOUNT);
  // A zero amount skips the ratio, so the second event still sees zero and nothing is restored
  // unless a handler there sets a value.
  if (value) value = GetRatioOverZero(value, (u32)BattleEventVar_GetValue(VAR_RATIO));
  BattleEventVar_SetValue(VAR_AMOUNT, (s32)value);
  BattleEvent_CallHandlers(flow, EV_DRAIN_FINAL);
  value = (u32)BattleEventVar_GetValue(VAR_AMOUNT);
  BattleEventVar_Pop();
  BOOL restored = FALSE;
  // The check comes first, so no healing is tried on a creature that cannot be healed. All of this
  // happens before the handler state is restored.
  if (value && !ServerControl_RecoverHPCheckFail(flow, drainer)) restored = ServerControl_RecoverHP(flow, drainer, value, TRUE);
  PopState(&flow->handlerState, saved);
  return restored;
}

void ServerControl_DamageReaction(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, const MoveParam *param,
                                  u32 effectiveness, u32 damage, BOOL critical, BOOL substitute) {
  // The three events run in a fixed order within one frame, so what a handler of the first writes
  // to VAR_BLOCKED is there for the later two. Called for substitute hits as well, which
  // VAR_SUBSTITUTE marks.
  const u32 saved = PushState(&flow->handlerState);
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ATTACKER, Id(attacker));
  BattleEventVar_SetConstValue(VAR_TARGET, Id(target));
  BattleEventVar_SetConstValue(VAR_CHOSEN_MOVE, param->chosenMove);
  BattleEventVar_SetConstValue(VAR_MOVE, param->move);
  BattleEventVar_SetConstValue(VAR_EFFECTIVENESS, (s32)effectiveness);
  BattleEventVar_SetConstValue(VAR_MOVE_TYPE, param->type);
  BattleEventVar_SetConstValue(VAR_CATEGORY, (s32)param->category);
  BattleEventVar_SetConstValue(VAR_DAMAGE, (s32)damage);
  BattleEventVar_SetConstValue(VAR_DOUBLE, critical ? 1 : 0);
  BattleEventVar_SetConstValue(VAR_SUBSTITUTE, substitute ? 1 : 0);
  BattleEventVar_SetRewriteOnceValue(VAR_BLOCKED, 0);
  BattleEvent_CallHandlers(flow, EV_REACTION_1);
  BattleEvent_CallHandlers(flow, EV_REACTION_2);
  BattleEvent_CallHandlers(flow, EV_REACTION_3);
  BattleEventVar_Pop();
  PopState(&flow->handlerState, saved);
}

} // namespace QZ_NS
