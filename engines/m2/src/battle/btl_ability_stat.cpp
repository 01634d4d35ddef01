// Abilities around stat stages: guards against lowering by others, Simple
// and Contrary on the amount, and the abilities that raise or lower stats on
// entry, on a hit, a flinch or a lowering, after a faint and at turn end.
#include "m2/btl_ability_stat.h"

#include "base/machine_mem.h"
#include "m2/btl_ability_event.h"
#include "host/asset.h"
#include "m2/btl_calc.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_main.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"

namespace QZ_NS {

namespace {
// Reacts to stat changes, entries, hits and turn ends by rewriting event variables or by queueing
// stat change commands. Handlers first check that the event concerns their owner, then describe
// the change in a StatChange, which PushStat turns into a command for one or more creatures. The
// lowering guards work in two steps: a check refuses the change and leaves a mark in the item's
// work words, and a later handler reads that mark to show the message. Abilities that queue
// several commands, or hit several targets, open and close the ability popup around them.
enum : u32 {
  STAT_ANY = 8,
  ST_ATTACK = 1,
  ST_DEFENSE = 2,
  ST_SP_ATTACK = 3,
  ST_SPEED = 5,
  ST_ACCURACY = 6,
  ST_LAST = 7,
  TYPE_BUG = 6,
  TYPE_GHOST = 7,
  TYPE_DARK = 16,
  CAT_PHYSICAL = 1,
  FAIL_CAUSE_FLINCH = 6,
  POS_GROUP_OPPONENTS = 1,
  MSG_CLEAR_BODY = 198,
  MSG_HYPER_CUTTER = 201,
  MSG_BIG_PECKS = 204,
  MSG_KEEN_EYE = 207,
  MSG_ANGER_POINT = 481,
  WORK_REFUSED = 0,
  WORK_CAUSE = 1,
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }
bool Is(u32 var, u8 owner) { return Var(var) == (s32)owner; }

// Callers fill this by position, so the order of the fields matters: {ST_ATTACK, -1, true, false}
// means one stage down, report a failure, no popup of its own. Fields left out keep the defaults,
// so {ST_SPEED, 1} shows the popup and does not report a failure.
struct StatChange {
  u32 stat;
  s32 stages;
  bool reportFailure = false, popup = true, noStandardMessage = false;
  u32 message = 0;
};
// Queues one command that applies the same change to each listed creature. The owner is the source
// of the change and is affected only if its ID is in the list.
void PushStat(BtlServerFlow *flow, u8 owner, const StatChange &c, const u8 *ids, u32 count) {
  auto *r = BattleHandler_Push<BtlEffStatChange>(flow, EFFCMD_STAT_CHANGE, owner);
  if (!r) return;
  if (c.popup) r->header.bits |= EFFCMD_FLAG_POPUP;
  r->stat = c.stat;
  r->stages = (s8)c.stages;
  r->reportFailure = c.reportFailure ? 1 : 0;
  r->noStandardMessage = c.noStandardMessage ? 1 : 0;
  // The list is clipped to what the command can hold, and the copy below runs on the clipped
  // count, so a longer list loses its tail instead of writing past ids.
  r->count = (u8)(count < EFFCMD_IDS_MAX ? count : EFFCMD_IDS_MAX);
  for (u32 i = 0; i < r->count; i++) r->ids[i] = ids[i];
  // A message of 0 means none was asked for, and the command's message is then left as the push
  // made it.
  if (c.message) AbilityWindow_SetMessage(&r->message, c.message, owner);
  BattleHandler_PopWork(flow, &r->header);
}
void PushSelfStat(BtlServerFlow *flow, u8 owner, const StatChange &c) { PushStat(flow, owner, c, &owner, 1); }

// Another's lowering only; the owner's own passes.
void CommonStatDropGuardCheck(u8 owner, BattleEventItem *item, u32 stat) {
  if (!Is(VAR_VREN_ID, owner) || Is(VAR_ATTACKER_ID, owner)) return;
  // STAT_ANY lies above the last real stat, 7, and skips the comparison, which is how Clear Body
  // covers all stats with the same check.
  if (stat != STAT_ANY && Var(VAR_STAT_ID) != (s32)stat) return;
  if (Var(VAR_AMOUNT) >= 0) return;
  // Records whether the rewrite took hold, not merely that it was tried, so no message is shown
  // for a refusal that did not go through.
  BattleEventItem_SetWorkValue(item, WORK_REFUSED, BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1) ? 1 : 0);
}
// One message per run of refusals with one nonzero cause.
void CommonStatDropGuardFixed(BtlServerFlow *flow, u8 owner, BattleEventItem *item, u32 message) {
  if (!Is(VAR_VREN_ID, owner) || BattleEventItem_GetWorkValue(item, WORK_REFUSED) == 0) return;
  const s32 cause = Var(VAR_STAT_CHANGE_CAUSE);
  // With causes 3, 3, 0, 3 in turn, the first is announced and the second is not; the 0 is
  // announced and replaces the stored cause, so the last 3 is announced again.
  if (cause == 0 || cause != BattleEventItem_GetWorkValue(item, WORK_CAUSE)) {
    AbilityWindow_Push(flow, owner, EFFCMD_ABILITY_POPUP_ADD);
    if (auto *r = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, owner)) {
      AbilityWindow_SetMessage(&r->message, message, owner);
      BattleHandler_PopWork(flow, &r->header);
    }
    AbilityWindow_Push(flow, owner, EFFCMD_ABILITY_POPUP_REMOVE);
    BattleEventItem_SetWorkValue(item, WORK_CAUSE, cause);
  }
  // Cleared even when the message was held back; otherwise the mark would outlive its refusal and
  // a later event could announce one that never happened.
  BattleEventItem_SetWorkValue(item, WORK_REFUSED, 0);
}

// Makes the check and message handlers for one ability, so the four guards differ only in stat and
// message. The parameter named stat is substituted as an argument only; the name is pasted into
// both handler names.
#define QZ_GUARD(name, stat, message)                                                      \
  void Handler##name##Check(BattleEventItem *item, BtlServerFlow *, u8 owner, s32 *) {      \
    CommonStatDropGuardCheck(owner, item, stat);                                           \
  }                                                                                        \
  void Handler##name##Guard(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) { \
    CommonStatDropGuardFixed(flow, owner, item, message);                                  \
  }
QZ_GUARD(HyperCutter, ST_ATTACK, MSG_HYPER_CUTTER)
QZ_GUARD(KeenEye, ST_ACCURACY, MSG_KEEN_EYE)
QZ_GUARD(ClearBody, STAT_ANY, MSG_CLEAR_BODY)
QZ_GUARD(BigPecks, ST_DEFENSE, MSG_BIG_PECKS)
#undef QZ_GUARD

void HandlerSimple(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  // Doubles in both directions, as the sign is kept: 1 becomes 2 and -2 becomes -4.
  if (Is(VAR_VREN_ID, owner)) BattleEventVar_RewriteValue(VAR_AMOUNT, Var(VAR_AMOUNT) * 2);
}
void HandlerContrary(BattleEventItem *item, BtlServerFlow *, u8 owner, s32 *) {
  // Turns a raise into a lowering of the same size and the reverse, so 2 becomes -2. Work word 0
  // notes whether the rewrite took hold.
  if (Is(VAR_VREN_ID, owner))
    BattleEventItem_SetWorkValue(item, 0, BattleEventVar_RewriteValue(VAR_AMOUNT, -Var(VAR_AMOUNT)) ? 1 : 0);
}
void HandlerDefiant(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  const s32 causer = Var(VAR_ATTACKER_ID);
  // Only a lowering counts, and the causer's ID must be in range before it is cast for the side
  // lookup.
  if (!Is(VAR_VREN_ID, owner) || Var(VAR_AMOUNT) >= 0 || causer < 0 || causer >= (s32)BTL_VRENS) return;
  // A drop caused by the owner itself or by an ally stops here, since both are on the owner's
  // side.
  if (GetSideFromVrenID((u32)causer) == GetSideFromVrenID(owner)) return;
  PushSelfStat(flow, owner, {ST_ATTACK, 2, true});
}

void HandlerIntimidateMemberIn(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Is(VAR_VREN_ID, owner)) return;
  const u32 pos = BtlServerFlow_GetVrenBattlePos(flow, owner);
  if (pos == BTL_POS_NONE) return;
  // The target list lives in work memory borrowed from the flow, with one byte for each battle
  // position.
  u8 *targets = static_cast<u8 *>(BtlServerFlow_GetHandlerWork(flow, BTL_POSITIONS));
  if (!targets) return;
  // Packs the group into the high byte and the position into the low one: position 2 gives 0x102.
  const u32 n = HandlerGetAlivePartyCount(flow, POS_GROUP_OPPONENTS << 8 | pos, targets);
  // Leaves before the popup is opened, so an entry with nobody to intimidate shows nothing.
  if (n == 0) return;
  AbilityWindow_Push(flow, owner, EFFCMD_ABILITY_POPUP_ADD);
  // One command carries all the targets. Its own popup is off because the pair of window commands
  // around it already shows the ability.
  PushStat(flow, owner, {ST_ATTACK, -1, true, false}, targets, n);
  AbilityWindow_Push(flow, owner, EFFCMD_ABILITY_POPUP_REMOVE);
}
// The weaker of the foes' summed defenses decides; a tie raises special attack.
void HandlerDownload(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Is(VAR_VREN_ID, owner)) return;
  u8 foes[BTL_POSITIONS];
  const u32 n = BtlServerFlow_GetOpposingVrenIDs(flow, owner, foes);
  if (n == 0) return;
  u16 defense = 0, spDefense = 0;
  for (u32 i = 0; i < n && i < BTL_POSITIONS; i++) {
    BattleVren *v = GetBattleVren(flow, foes[i]);
    if (!v) continue;
    defense = (u16)(defense + GetBattleVrenStat(v, BVAL_DEFENSE));
    spDefense = (u16)(spDefense + GetBattleVrenStat(v, BVAL_SP_DEFENSE));
  }
  // Foes with defenses of 100 and 80 against special defenses of 90 and 95 give 180 < 185, so
  // attack is raised.
  PushSelfStat(flow, owner, {defense < spDefense ? (u32)ST_ATTACK : (u32)ST_SP_ATTACK, 1, false});
}

// A hit taken by a substitute does not count as striking the owner; the four hit reactions below
// depend on this.
bool Struck(u8 owner) { return Is(VAR_DEFENDER_ID, owner) && Var(VAR_SUBSTITUTE_HIT_FLAG) == 0; }
void HandlerAngerPoint(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Struck(owner) || Var(VAR_CRITICAL_FLAG) == 0) return;
  BattleVren *v = GetBattleVren(flow, owner);
  // Asks how many stages are left instead of pushing a fixed large number, so the raise lands
  // exactly on the maximum. With no room left nothing is queued, and neither popup nor message
  // appears.
  const u32 room = v ? BattleVren_GetStatRaiseRoom(v, ST_ATTACK) : 0;
  // The standard stat message is turned off because the ability's own text replaces it.
  if (room > 0) PushSelfStat(flow, owner, {ST_ATTACK, (s32)room, true, true, true, MSG_ANGER_POINT});
}
void HandlerJustified(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Struck(owner) && Var(VAR_MOVE_TYPE) == (s32)TYPE_DARK) PushSelfStat(flow, owner, {ST_ATTACK, 1});
}
void HandlerRattled(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  const s32 type = Var(VAR_MOVE_TYPE);
  if (Struck(owner) && (type == (s32)TYPE_BUG || type == (s32)TYPE_GHOST || type == (s32)TYPE_DARK))
    PushSelfStat(flow, owner, {ST_SPEED, 1});
}
void HandlerWeakArmor(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Struck(owner) || Var(VAR_MOVE_CATEGORY) != (s32)CAT_PHYSICAL) return;
  BattleVren *v = GetBattleVren(flow, owner);
  if (!v || IsFainted(v)) return;
  // Gives up only if neither change is possible. If just one is, both are still queued, and the
  // impossible one reports its failure.
  if (!IsStatChangeValid(v, ST_DEFENSE, -1) && !IsStatChangeValid(v, ST_SPEED, 1)) return;
  AbilityWindow_Push(flow, owner, EFFCMD_ABILITY_POPUP_ADD);
  PushSelfStat(flow, owner, {ST_DEFENSE, -1, true, false});
  PushSelfStat(flow, owner, {ST_SPEED, 1, true, false});
  AbilityWindow_Push(flow, owner, EFFCMD_ABILITY_POPUP_REMOVE);
}
void HandlerSteadfast(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  // Other causes of a lost action leave speed alone; only a flinch raises it.
  if (Is(VAR_VREN_ID, owner) && Var(VAR_FAIL_CAUSE) == (s32)FAIL_CAUSE_FLINCH) PushSelfStat(flow, owner, {ST_SPEED, 1});
}
// Each fainted target raises attack once.
void HandlerMoxie(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Is(VAR_ATTACKER_ID, owner)) return;
  const s32 count = Var(VAR_TARGET_COUNT);
  for (s32 i = 0; i < count && i < (s32)BTL_POSITIONS; i++) {
    // The target IDs sit in consecutive variables starting at VAR_TARGET_ID_1, so i picks the
    // slot. An ID out of range is treated as no creature, and the loop goes on to the next.
    const s32 id = Var(VAR_TARGET_ID_1 + (u32)i);
    BattleVren *v = id >= 0 && id < (s32)BTL_VRENS ? GetBattleVren(flow, (u32)id) : nullptr;
    // Queued inside the loop, so two fainted targets give two separate one-stage raises.
    if (v && IsFainted(v)) PushSelfStat(flow, owner, {ST_ATTACK, 1});
  }
}
// The turn it came in on does not count.
void HandlerSpeedBoost(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Is(VAR_VREN_ID, owner)) return;
  BattleVren *v = GetBattleVren(flow, owner);
  if (v && GetAdditionalConditionFlag(v, CONDFLAG_ACTED)) PushSelfStat(flow, owner, {ST_SPEED, 1});
}

// A random pair of a stat to raise and another to lower; one list empty, a
// pick from the other alone; an empty pick picks nothing.
void HandlerMoody(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Is(VAR_VREN_ID, owner)) return;
  BattleVren *v = GetBattleVren(flow, owner);
  if (!v) return;
  u8 raise[ST_LAST], lower[ST_LAST];
  u32 nr = 0, nl = 0;
  // Stats are numbered from 1 to 7, which leaves 0 free to mean no pick. A stat can enter both
  // lists, as one between its limits can go either way.
  for (u32 k = 1; k <= ST_LAST; k++) {
    if (IsStatChangeValid(v, k, 1)) raise[nr++] = (u8)k;
    if (IsStatChangeValid(v, k, -1)) lower[nl++] = (u8)k;
  }
  u32 up = 0, down = 0;
  if (nr && nl) {
    // Room for 7 x 7 pairs. A stat is never paired with itself, so at most 42 are filled.
    u8 pairs[ST_LAST * ST_LAST][2];
    u32 np = 0;
    for (u32 r = 0; r < nr; r++)
      for (u32 l = 0; l < nl; l++)
        if (raise[r] != lower[l]) pairs[np][0] = raise[r], pairs[np][1] = lower[l], np++;
    // Both lists may hold the same single stat; then no pair exists and neither up nor down is
    // set.
    if (np) {
      // A single draw over the pairs settles both stats at once. Two separate draws could land on
      // the same stat and would use the random sequence differently.
      const u32 pick = BattleRandom(np);
      if (pick < np) up = pairs[pick][0], down = pairs[pick][1];
    }
  } else if (nr) {
    const u32 pick = BattleRandom(nr);
    if (pick < nr) up = raise[pick];
  } else if (nl) {
    const u32 pick = BattleRandom(nl);
    if (pick < nl) down = lower[pick];
  }
  AbilityWindow_Push(flow, owner, EFFCMD_ABILITY_POPUP_ADD);
  // The raise is two stages and the lowering one, queued in that order; a pick left at 0 is
  // skipped.
  if (up) PushSelfStat(flow, owner, {up, 2, false, false});
  if (down) PushSelfStat(flow, owner, {down, -1, false, false});
  AbilityWindow_Push(flow, owner, EFFCMD_ABILITY_POPUP_REMOVE);
}
} // namespace

// Builds the table and its accessor as one unit; the count written through word follows from the
// array's size, so rows can be added without further edits.
#define QZ_ABILITY_LIST(name, ...)                                                         \
  QZ_MACHDATA static BattleEventHandlerRow sHandlers##name[] = {__VA_ARGS__};             \
  QZ_ASSET(QZ_GAME_CODE, "btl_ability_stat_sHandlers" #name, sHandlers##name, "u32,ptr") \
  const BattleEventHandlerRow *AbilityEventAdd_##name(u32 *word) {                        \
    *word = sizeof sHandlers##name / sizeof sHandlers##name[0];                           \
    return sHandlers##name;                                                               \
  }

// The check and the message handler belong in the same table, since the second reads the work word
// the first one sets.
QZ_ABILITY_LIST(HyperCutter, {0, HandlerHyperCutterCheck}, {0, HandlerHyperCutterGuard})
QZ_ABILITY_LIST(KeenEye, {0, HandlerKeenEyeCheck}, {0, HandlerKeenEyeGuard})
QZ_ABILITY_LIST(ClearBody, {0, HandlerClearBodyCheck}, {0, HandlerClearBodyGuard})
QZ_ABILITY_LIST(BigPecks, {0, HandlerBigPecksCheck}, {0, HandlerBigPecksGuard})
QZ_ABILITY_LIST(Simple, {0, HandlerSimple})
QZ_ABILITY_LIST(Contrary, {0, HandlerContrary})
QZ_ABILITY_LIST(Defiant, {0, HandlerDefiant})
QZ_ABILITY_LIST(Intimidate, {0, HandlerIntimidateMemberIn}, {0, HandlerIntimidateMemberIn})
QZ_ABILITY_LIST(Download, {0, HandlerDownload}, {0, HandlerDownload})
QZ_ABILITY_LIST(AngerPoint, {0, HandlerAngerPoint})
QZ_ABILITY_LIST(Justified, {0, HandlerJustified})
QZ_ABILITY_LIST(Rattled, {0, HandlerRattled})
QZ_ABILITY_LIST(WeakArmor, {0, HandlerWeakArmor})
QZ_ABILITY_LIST(Steadfast, {0, HandlerSteadfast})
QZ_ABILITY_LIST(Moxie, {0, HandlerMoxie})
QZ_ABILITY_LIST(SpeedBoost, {0, HandlerSpeedBoost})
QZ_ABILITY_LIST(Moody, {0, HandlerMoody})

} // namespace QZ_NS
