// Status moves that act on their user or on every creature at once: Rest
// and its causes of failure in their order, Refresh, the weather-dependent
// heal, Belly Drum, Acupressure, Memento, Haze, Splash, Magnet Rise and
// Roost. A random stat that cannot rise picks nothing.
#include "m2/btl_move_self.h"

#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_calc.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_main.h"
#include "m2/btl_move_wait.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"

namespace QZ_NS {

// The stats Acupressure raises one of: the ROM's.
QZ_MACHDATA static u32 sAcupressureStats[ACUPRESSURE_STATS];
// HandlerAcupressure walks the whole array and sizes its own list by the same constant, so that
// list cannot overflow.
QZ_ASSET(QZ_GAME_CODE, "btl_move_self_sAcupressureStats", sAcupressureStats, "u32")

namespace {

enum : u32 {
  MSG_SET = 2, MSG_STANDARD = 1,
  MSG_REST = 638, MSG_BELLY_DRUM = 613, MSG_MAGNET_RISE = 658, MSG_HAZE = 101, MSG_SPLASH = 102,
  // Causes and abilities are separate numberings: FAIL_ABILITY and ABILITY_NO_REST_1 are both 15
  // but have nothing to do with each other.
  FAIL_PLAIN = 26, FAIL_HEAL_BLOCK = 13, FAIL_FULL_HP = 14, FAIL_ABILITY = 15,
  ABILITY_NO_REST_1 = 15, ABILITY_NO_REST_2 = 72,
  REST_TURNS = 3, MAGNET_RISE_TURNS = 5, ROOST_PARAM = 2,
  RATIO_SUN = 2732, RATIO_BAD_WEATHER = 1024, RATIO_PLAIN = 2048,
  ITEM_CAUSE_REST = 3, ITEM_CAUSE_HP = 1,
  POS_ALL = 8,
  MSG_AROMATHERAPY = 112, MSG_HEAL_BELL = 111, CURE_ANY_STATUS = 36, CURE_LIST_MAX = 12,
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }
// For events that name an attacker. The checks for failure, the healing ratio and Roost compare
// VAR_VREN_ID with the owner instead.
bool Mine(u8 owner) { return Var(VAR_ATTACKER_ID) == owner; }

// Takes no arguments, so it suits only texts that name no creature; those that do are set up by
// their handlers.
void PushStandard(BtlServerFlow *flow, u8 owner, u32 id) {
  if (auto *m = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, owner)) {
    BattleHandler_StrSetup(&m->message, MSG_STANDARD, id);
    BattleHandler_PopWork(flow, &m->header);
  }
}
// Has the owner's held item looked at again at a moment the handler picks. Rest and Belly Drum
// call it last, once their HP changes are queued.
void PushCheckItem(BtlServerFlow *flow, u8 owner, u32 cause, u32 extraFlags) {
  if (auto *r = BattleHandler_Push<BtlEffCheckHeldItem>(flow, EFFCMD_CHECK_HELD_ITEM, owner)) {
    r->header.bits |= extraFlags;
    r->target = owner;
    r->cause = cause;
    BattleHandler_PopWork(flow, &r->header);
  }
}
// Returns the record still open, so the caller can set more fields and must then pop it itself.
// Null means no record was given, and there is nothing to pop.
BtlEffStatChange *StatChange(BtlServerFlow *flow, u8 owner, u8 target, u32 stat, s8 stages) {
  auto *r = BattleHandler_Push<BtlEffStatChange>(flow, EFFCMD_STAT_CHANGE, owner);
  if (!r) return nullptr;
  r->stat = stat;
  r->stages = stages;
  r->count = 1;
  r->ids[0] = target;
  return r;
}

// The first cause that holds, and only when no earlier handler gave one.
void HandlerRestCheckFail(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_VREN_ID) != owner || Var(VAR_FAIL_CAUSE) != 0) return;
  const BattleVren *v = GetBattleVren(flow, owner);
  const s32 ability = GetBattleVrenStat(v, BVAL_ABILITY);
  u32 cause = 0;
  // The order decides which cause is reported: a sleeping user at full HP gets 26, not 14, and one
  // at full HP with ability 72 gets 14, not 15.
  if (CheckCondition(v, COND_SLEEP)) cause = FAIL_PLAIN;
  else if (CheckCondition(v, COND_HEAL_BLOCK)) cause = FAIL_HEAL_BLOCK;
  else if (IsVrenFullHP(v)) cause = FAIL_FULL_HP;
  else if (ability == (s32)ABILITY_NO_REST_1 || ability == (s32)ABILITY_NO_REST_2) cause = FAIL_ABILITY;
  if (cause) BattleEventVar_RewriteValue(VAR_FAIL_CAUSE, (s32)cause);
}

// Sleep overwrites a status the user has; the heal and the item check come
// only with the sleep.
void HandlerRest(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Mine(owner)) return;
  const BattleVren *v = GetBattleVren(flow, owner);
  // A user at full HP leaves before anything is pushed, and VAR_GENERAL_FLAG keeps its value. Past
  // this point the heal below is above zero.
  if (IsVrenFullHP(v)) return;
  if (auto *r = BattleHandler_Push<BtlEffAddCondition>(flow, EFFCMD_ADD_CONDITION, owner)) {
    r->condition = COND_SLEEP;
    r->value = BtlCalc_MakeTurnCondition(REST_TURNS);
    r->reportFailure = 1;
    // The item's reaction is held back here because the check pushed at the end asks for it after
    // the heal.
    r->noItemReaction = 1;
    r->overwriteMode = 1;
    r->target = owner;
    BattleHandler_StrSetup(&r->message, MSG_SET, MSG_REST);
    BattleHandler_AddArg(&r->message, owner);
    BattleHandler_PopWork(flow, &r->header);
  }
  if (auto *r = BattleHandler_Push<BtlEffRecoverHP>(flow, EFFCMD_RECOVER_HP, owner)) {
    // Ties the heal to the sleep pushed just before it, so the order of these commands must stay.
    r->header.bits |= EFFCMD_FLAG_AFTER_SUCCESS;
    // The HP missing at this moment: with a maximum of 200 and 60 left, the amount is 140.
    r->amount = (u16)(GetBattleVrenStat(v, BVAL_MAX_HP) - GetBattleVrenStat(v, BVAL_HP));
    r->target = owner;
    BattleHandler_PopWork(flow, &r->header);
  }
  PushCheckItem(flow, owner, ITEM_CAUSE_REST, EFFCMD_FLAG_AFTER_SUCCESS);
  BattleEventVar_RewriteValue(VAR_GENERAL_FLAG, 0);
}

void HandlerRefresh(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Mine(owner)) return;
  const u32 status = GetBattleVrenStatus(GetBattleVren(flow, owner));
  // Paralysis, burn and poison only; a user with another status, or none, gets no command.
  if (status != STATUS_PARALYSIS && status != STATUS_BURN && status != STATUS_POISON) return;
  if (auto *c = BattleHandler_Push<BtlEffCureCondition>(flow, EFFCMD_CURE_CONDITION, owner)) {
    // The status value serves as the cure code too, so just the status found is lifted.
    c->code = status;
    c->ids[0] = owner;
    c->count = 1;
    BattleHandler_PopWork(flow, &c->header);
  }
}

// The members with a major status, in party order, from index `at` on, the
// list stopping at `limit` ids; how many it added.
u32 CheckVrenStatus(const BattleParty *party, u32 at, u32 limit, u8 *list) {
  u32 added = 0;
  // A null party counts as empty and adds nothing.
  const u32 n = party ? GetNumVrensInParty(party) : 0;
  // The bound counts the entries already in the list: from `at` = 6 with a limit of 12, at most 6
  // more are written.
  for (u32 i = 0; i < n && at + added < limit; i++) {
    const BattleVren *v = GetBattleVrenFromParty(party, i);
    if (v && GetBattleVrenStatus(v) != STATUS_NONE) list[at + added++] = GetVrenID(v);
  }
  return added;
}

// The command holds as many ids as a battle has positions, so a longer list
// goes in several commands, in order.
void CommonCureAllyVrenStatus(BtlServerFlow *flow, u8 owner, u32 message) {
  if (!Mine(owner)) return;
  // The message goes ahead of the cures and is pushed even when nobody has a status.
  PushStandard(flow, owner, message);
  u8 list[CURE_LIST_MAX];
  u32 n = CheckVrenStatus(BtlServerFlow_GetVrenParty(flow, owner), 0, CURE_LIST_MAX, list);
  // The ally's members are written after the user's own. With 4 found in the first party, writing
  // starts at index 4, and the number added brings n to the full total.
  n += CheckVrenStatus(BtlServerFlow_GetAllyParty(flow, owner), n, CURE_LIST_MAX, list);
  for (u32 first = 0; first < n; first += EFFCMD_IDS_MAX) {
    auto *c = BattleHandler_Push<BtlEffCureCondition>(flow, EFFCMD_CURE_CONDITION, owner);
    if (!c) return;
    // One code for every status, as the members in a command may have different ones.
    c->code = CURE_ANY_STATUS;
    // The last command takes what is left: if a command held 6 ids, a list of 8 would go as 6 and
    // then 2.
    c->count = (u8)(n - first < EFFCMD_IDS_MAX ? n - first : EFFCMD_IDS_MAX);
    for (u32 i = 0; i < c->count; i++) c->ids[i] = list[first + i];
    BattleHandler_PopWork(flow, &c->header);
  }
}

void HandlerAromatherapy(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  CommonCureAllyVrenStatus(flow, owner, MSG_AROMATHERAPY);
}
void HandlerHealBell(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  CommonCureAllyVrenStatus(flow, owner, MSG_HEAL_BELL);
}

// Sets only the share to be healed. Sun gives about 4/3 of the plain ratio (2732 against 2048),
// while rain, hail and sandstorm give half of it (1024). Any other weather keeps the plain ratio.
void HandlerMorningSun(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_VREN_ID) != owner) return;
  s32 ratio = RATIO_PLAIN;
  switch (GetWeather(flow)) {
  case BTL_WEATHER_SUN: ratio = RATIO_SUN; break;
  case BTL_WEATHER_RAIN: case BTL_WEATHER_HAIL: case BTL_WEATHER_SANDSTORM: ratio = RATIO_BAD_WEATHER; break;
  default: break;
  }
  BattleEventVar_RewriteValue(VAR_RATIO, ratio);
}

void HandlerBellyDrum(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Mine(owner)) return;
  const BattleVren *v = GetBattleVren(flow, owner);
  // Half is rounded down, so a maximum of 151 costs 75. A maximum of 1 would give 0, hence the
  // floor of 1.
  const s32 half = GetBattleVrenStat(v, BVAL_MAX_HP) / 2, cost = half > 0 ? half : 1;
  const u32 room = BattleVren_GetStatRaiseRoom(v, STAT_ATTACK);
  // The user must outlive the cost: with a maximum of 100, 50 HP is refused and 51 HP leaves 1.
  // Attack with no room to rise also ends the move here, before any HP is taken.
  if (cost >= GetBattleVrenStat(v, BVAL_HP) || room == 0) return;
  if (auto *hp = BattleHandler_Push<BtlEffChangeHP>(flow, EFFCMD_CHANGE_HP, owner)) {
    hp->count = 1;
    // Keeps the held item from answering between the loss and the boost; the check at the end of
    // the handler lets it answer afterwards.
    hp->noItemReaction = 1;
    hp->ids[0] = owner;
    // A loss is a negative amount.
    hp->amounts[0] = -cost;
    BattleHandler_PopWork(flow, &hp->header);
  }
  // The whole room goes in as one change, which takes Attack to its top from wherever it stands:
  // from -2 to +6 would be 8 stages.
  if (auto *r = StatChange(flow, owner, owner, STAT_ATTACK, (s8)room)) {
    // The move's own message below takes the place of the usual one.
    r->noStandardMessage = 1;
    r->reportFailure = 1;
    BattleHandler_PopWork(flow, &r->header);
  }
  if (auto *m = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, owner)) {
    BattleHandler_StrSetup(&m->message, MSG_SET, MSG_BELLY_DRUM);
    BattleHandler_AddArg(&m->message, owner);
    BattleHandler_PopWork(flow, &m->header);
  }
  PushCheckItem(flow, owner, ITEM_CAUSE_HP, 0);
}

void HandlerAcupressure(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Mine(owner)) return;
  const u8 target = (u8)Var(VAR_TARGET_ID_1);
  // An id of -1 became 255 in the cast above, so testing the upper bound is enough.
  const BattleVren *v = target < BTL_VRENS ? GetBattleVren(flow, target) : nullptr;
  if (!v) return;
  u32 open[ACUPRESSURE_STATS], n = 0;
  for (u32 stat : sAcupressureStats)
    if (IsStatChangeValid(v, stat, 2)) open[n++] = stat;
  // Must come before the draw, since a draw among zero stats has no valid index.
  if (n == 0) return;
  // The draw is among the stats that can still rise by 2, not the whole table. If two of them are
  // open, n is 2 and the index is 0 or 1.
  if (auto *r = StatChange(flow, owner, target, open[BattleRandom(n)], 2)) BattleHandler_PopWork(flow, &r->header);
}

// The user faints whether or not the drops were taken.
void HandlerMemento(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Mine(owner)) return;
  const u8 target = (u8)Var(VAR_TARGET_ID_1);
  // One serial taken before the loop marks both drops as coming from the same cause.
  const u32 serial = BtlServerFlow_GetNextSerial(flow);
  for (u32 stat : {(u32)STAT_ATTACK, (u32)STAT_SP_ATTACK})
    if (auto *r = StatChange(flow, owner, target, stat, -2)) {
      r->cause = serial;
      r->reportFailure = 1;
      BattleHandler_PopWork(flow, &r->header);
    }
  // Pushed after both drops, so the user is still standing when they are queued.
  if (auto *f = BattleHandler_Push<BtlEffFaint>(flow, EFFCMD_FAINT, owner)) {
    f->target = owner;
    BattleHandler_PopWork(flow, &f->header);
  }
}

void HandlerHaze(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Mine(owner)) return;
  u8 ids[BTL_VRENS];
  // The shift binds before the OR, so the high byte says which positions are wanted and the low
  // byte holds the user's own: at position 3 the value is 2051.
  const u32 n = HandlerGetAlivePartyCount(flow, POS_ALL << 8 | BtlServerFlow_GetVrenBattlePos(flow, owner), ids);
  if (auto *r = BattleHandler_Push<BtlEffResetStatStages>(flow, EFFCMD_RESET_STAT_STAGES, owner)) {
    // The count is cut to what the command can hold, which also bounds the copy below.
    r->count = (u8)(n < EFFCMD_IDS_MAX ? n : EFFCMD_IDS_MAX);
    for (u32 i = 0; i < r->count; i++) r->ids[i] = ids[i];
    BattleHandler_PopWork(flow, &r->header);
  }
  PushStandard(flow, owner, MSG_HAZE);
}

void HandlerSplash(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Mine(owner)) PushStandard(flow, owner, MSG_SPLASH);
}

// Either condition alone is enough, and both report the same plain cause.
void HandlerMagnetRiseCheckFail(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_VREN_ID) != owner) return;
  const BattleVren *v = GetBattleVren(flow, owner);
  if (CheckCondition(v, COND_INGRAIN) || CheckCondition(v, COND_SMACKED_DOWN))
    BattleEventVar_RewriteValue(VAR_FAIL_CAUSE, FAIL_PLAIN);
}

void HandlerMagnetRise(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Mine(owner)) return;
  if (auto *r = BattleHandler_Push<BtlEffAddCondition>(flow, EFFCMD_ADD_CONDITION, owner)) {
    r->condition = COND_MAGNET_RISE;
    // The message is attached to the condition's own record rather than pushed as a separate
    // command.
    r->value = BtlCalc_MakeTurnCondition(MAGNET_RISE_TURNS);
    r->target = owner;
    BattleHandler_StrSetup(&r->message, MSG_SET, MSG_MAGNET_RISE);
    BattleHandler_AddArg(&r->message, owner);
    BattleHandler_PopWork(flow, &r->header);
  }
}

void HandlerRoost(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_VREN_ID) != owner) return;
  if (auto *r = BattleHandler_Push<BtlEffAddCondition>(flow, EFFCMD_ADD_CONDITION, owner)) {
    // Built in a local because the flag is set through a pointer after the turn and the parameter
    // are packed; the finished value is then stored in the record.
    u32 value = AddTurnCondition(1, ROOST_PARAM);
    SetConditionFlag(&value, TRUE);
    r->condition = COND_ROOST;
    r->value = value;
    // No text is set up in this record either, so the condition comes without a message.
    r->noStandardMessage = 1;
    r->target = owner;
    BattleHandler_PopWork(flow, &r->header);
  }
}

// Taking the array by reference keeps its length, which a plain pointer would lose.
template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *count) {
  *count = (u32)N;
  return rows;
}

} // namespace

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
#define QZ_MOVE_LIST(Name, N, ...)                                                       \
  QZ_MACHDATA static BattleEventHandlerRow sHandlers##Name[N] = {__VA_ARGS__};           \
  QZ_ASSET(QZ_GAME_CODE, "btl_move_self_sHandlers" #Name, sHandlers##Name, "u32,ptr") \
  const BattleEventHandlerRow *MoveEventAdd##Name(u32 *count) { return List(sHandlers##Name, count); }

// The number must equal the rows listed, or List counts empty ones. Aromatherapy and Heal Bell
// borrow two Helping Hand handlers ahead of their own, so a change to those reaches these moves
// too.
QZ_MOVE_LIST(Rest, 2, {0, HandlerRestCheckFail}, {0, HandlerRest})
QZ_MOVE_LIST(Refresh, 1, {0, HandlerRefresh})
QZ_MOVE_LIST(Aromatherapy, 3, {0, HandlerHelpingHandSkip}, {0, HandlerHelpingHandCheckInvuln}, {0, HandlerAromatherapy})
QZ_MOVE_LIST(HealBell, 3, {0, HandlerHelpingHandSkip}, {0, HandlerHelpingHandCheckInvuln}, {0, HandlerHealBell})
QZ_MOVE_LIST(MorningSun, 1, {0, HandlerMorningSun})
QZ_MOVE_LIST(BellyDrum, 1, {0, HandlerBellyDrum})
QZ_MOVE_LIST(Acupressure, 1, {0, HandlerAcupressure})
QZ_MOVE_LIST(Memento, 1, {0, HandlerMemento})
QZ_MOVE_LIST(Haze, 1, {0, HandlerHaze})
QZ_MOVE_LIST(Splash, 1, {0, HandlerSplash})
QZ_MOVE_LIST(MagnetRise, 2, {0, HandlerMagnetRiseCheckFail}, {0, HandlerMagnetRise})
QZ_MOVE_LIST(Roost, 1, {0, HandlerRoost})

#undef QZ_MOVE_LIST

} // namespace QZ_NS
