// Position effects: a factor of the position kind per waiting effect, whose
// handler acts when its turn comes or a creature arrives, then removes it.
#include "m2/btl_pos_effect.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_event.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_services.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"

namespace QZ_NS {

namespace {
// Keeps effects that wait on a battle position until they are due. PosEventAdd finds the effect's
// row, refuses a second copy at the same position, adds a factor with that effect's handlers, and
// stores the parameters and the user in the factor's work values. The handlers later read those
// values back, look up who stands at the position at that moment, and push effect commands into
// the server flow. A handler that returns early leaves the factor waiting; one that reaches its
// end removes it, even when there was nothing to do.
enum : u32 {
  POS_PRIORITY = 1,  // after the move factors
  // Word numbers repeat between effects because a handler reads only its own effect's words.
  // PosEventAdd fills parameters from word 0 up, so a wish added with a non-zero first parameter
  // would skip its recording call.
  WORK_STARTED = 0,  // wish: the first call was seen
  WORK_TURN = 1,     // wish: the turn it was first seen
  WORK_LANDING = 0,  // delayed attack: its turn
  WORK_MOVE = 1,     // delayed attack: its move
  WORK_FROM = 0,     // baton pass: the leaving creature
  WORK_USER = 6,
  VREN_NONE = 31,
  // Positions run from 0 to 5. The same value also fills the destination of an effect that has
  // none.
  POS_NONE = 6,
  MSG_SET = 2,
  MSG_WISH = 700,
  MSG_FUTURE_SIGHT = 1080,
  MSG_LUNAR_DANCE = 694,
  MSG_HEALING_WISH = 697,
  EFFECT_LUNAR_DANCE = 640,
  EFFECT_HEALING_WISH = 639,
  CURE_ANY_STATUS = 36,
};

typedef const BattleEventHandlerRow *(*PosEffectListFunc)(u32 *count);

struct PosEventAddRow {
  u32 effect;
  PosEffectListFunc list;
};

u32 HP(const BattleVren *v) { return (u32)GetBattleVrenStat(v, BVS_HP); }
u32 MaxHP(const BattleVren *v) { return (u32)GetBattleVrenStat(v, BVS_MAX_HP); }

// The creature the event is about; 31 when the event carries none.
u32 EventVren() {
  s32 id = (s32)VREN_NONE;
  // Values outside 0 to 31, such as -1 or 40, also become 31, so the handlers need to test for one
  // value only.
  if (!BattleEventVar_GetValueIfExist(VAR_VREN_ID, &id) || id < 0 || id > (s32)VREN_NONE) return VREN_NONE;
  return (u32)id;
}

// The creature becomes the first argument. A caller may append more afterwards, as
// HandlerPosFutureSight does with the move.
void SetMessage(BtlHandlerString *m, u32 id, u32 creature) {
  BattleHandler_StrClear(m);
  BattleHandler_StrSetup(m, MSG_SET, id);
  BattleHandler_AddArg(m, creature);
}

void PushRecoverHp(BtlServerFlow *flow, u32 user, u32 target, u32 amount, u32 message) {
  auto *r = BattleHandler_Push<BtlEffRecoverHP>(flow, EFFCMD_RECOVER_HP, user);
  // Without a work block the recovery is dropped, and there is nothing to pop.
  if (!r) return;
  r->amount = (u16)amount;
  r->target = (u8)target;
  // Message 0 means a silent recovery. Otherwise the text names the user, not the creature that is
  // healed.
  if (message) SetMessage(&r->message, message, user);
  BattleHandler_PopWork(flow, &r->header);
}

// At a turn's end, on the field-wide call only; later calls wait for the next turn.
void HandlerPosWish(BattleEventItem *item, BtlServerFlow *flow, u8 pos, s32 *) {
  if (EventVren() != VREN_NONE || BtlServerFlow_CheckMatchup(flow)) return;
  const u32 turn = GetTurnCounter(flow);
  // A wish first seen on turn 5 stores 5 and stops here. Further calls on turn 5 fail the test
  // below, since 5 <= 5, and the first call on turn 6 heals.
  if (!BattleEventItem_GetWorkValue(item, WORK_STARTED)) {
    BattleEventItem_SetWorkValue(item, WORK_TURN, (s32)(u16)turn);
    BattleEventItem_SetWorkValue(item, WORK_STARTED, 1);
    return;
  }
  if (turn <= (u32)BattleEventItem_GetWorkValue(item, WORK_TURN)) return;
  const u32 user = (u32)BattleEventItem_GetWorkValue(item, WORK_USER);
  // The target is looked up now, so a creature that has switched in since receives the wish.
  const u32 target = BtlServerFlow_PosToVrenID(flow, pos);
  const BattleVren *v = GetBattleVren(flow, target);
  const BattleVren *wisher = GetBattleVren(flow, user);
  if (v && wisher && HP(v) < MaxHP(v)) {
    // The amount comes from the wisher's maximum HP, not the target's: 201 gives 100, and a
    // maximum of 1 gives 0, which is raised to 1.
    const u32 half = MaxHP(wisher) / 2;
    PushRecoverHp(flow, user, target, half ? half : 1, MSG_WISH);
  }
  // The wish is used up even if the position is empty or its creature has full HP.
  BattleEventItem_Remove(item);
}

// The landing turn is compared whole.
void HandlerPosFutureSight(BattleEventItem *item, BtlServerFlow *flow, u8 pos, s32 *) {
  if (EventVren() != VREN_NONE || BtlServerFlow_CheckMatchup(flow)) return;
  // The landing turn is absolute. With 7 stored, calls up to turn 6 leave the factor waiting, and
  // the first call on turn 7 or later goes on.
  if (GetTurnCounter(flow) < (u32)BattleEventItem_GetWorkValue(item, WORK_LANDING)) return;
  const u32 attacker = (u32)BattleEventItem_GetWorkValue(item, WORK_USER);
  const u16 move = (u16)BattleEventItem_GetWorkValue(item, WORK_MOVE);
  const u32 target = BtlServerFlow_PosToVrenID(flow, pos);
  const BattleVren *v = GetBattleVren(flow, target);
  // An attacker that now stands on the target position does not hit itself. In that case, as with
  // an empty position or a fainted creature, the attack is spent without a message.
  if (v && target != attacker && !IsFainted(v)) {
    // The message is pushed ahead of the damage so that it comes first. The two pushes are
    // independent: failing to get the message block does not cancel the damage.
    if (auto *m = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, attacker)) {
      SetMessage(&m->message, MSG_FUTURE_SIGHT, target);
      BattleHandler_AddArg(&m->message, move);
      BattleHandler_PopWork(flow, &m->header);
    }
    if (auto *d = BattleHandler_Push<BtlEffDelayMoveDamage>(flow, EFFCMD_DELAY_MOVE_DAMAGE, attacker)) {
      d->attacker = (u8)attacker;
      d->target = (u8)target;
      d->move = move;
      BattleHandler_PopWork(flow, &d->header);
    }
  }
  BattleEventItem_Remove(item);
}

// The first creature to arrive at the position uses the sacrifice up,
// healthy or not.
void Restore(BattleEventItem *item, BtlServerFlow *flow, u8 pos, bool lunar) {
  const u32 id = EventVren();
  // An arrival at another position leaves the factor waiting for its own.
  if (id >= VREN_NONE || BtlServerFlow_VrenIDToPos(flow, (u8)id) != pos) return;
  BattleVren *v = GetBattleVren(flow, id);
  if (!v) return;
  // What needs restoring is settled before the first push, because the animation and message come
  // ahead of the recoveries and must be left out when none will follow.
  const bool hurt = HP(v) < MaxHP(v), status = GetBattleVrenStatus(v) != STATUS_NONE;
  u8 used[BTL_MOVE_SLOTS] = {};
  bool ppUsed = false;
  // Without lunar the loop does not run, so used stays zero and the PP loop further down pushes
  // nothing.
  for (u32 slot = 0; lunar && slot < BTL_MOVE_SLOTS; slot++) {
    u8 pp = 0, maxPP = 0;
    // A move of 0 is an empty slot. A slot with 3 of 8 PP left records 5 to give back.
    if (BattleVren_GetMoveInfo(v, slot, &pp, &maxPP) != 0 && pp < maxPP) used[slot] = (u8)(maxPP - pp);
    ppUsed |= used[slot] != 0;
  }
  if (hurt || status || ppUsed) {
    if (auto *e = BattleHandler_Push<BtlEffEffectAtPos>(flow, EFFCMD_EFFECT_AT_POS, id)) {
      e->effect = (s16)(lunar ? EFFECT_LUNAR_DANCE : EFFECT_HEALING_WISH);
      e->from = pos;
      e->to = POS_NONE;
      e->hideWindowFirst = lunar;
      SetMessage(&e->message, lunar ? MSG_LUNAR_DANCE : MSG_HEALING_WISH, id);
      BattleHandler_PopWork(flow, &e->header);
    }
    // Exactly the missing HP is restored, 180 for a creature at 120 of 300. Message 0 keeps it
    // silent, as the text went out with the animation.
    if (hurt) PushRecoverHp(flow, id, id, MaxHP(v) - HP(v), 0);
    if (status) {
      if (auto *c = BattleHandler_Push<BtlEffCureCondition>(flow, EFFCMD_CURE_CONDITION, id)) {
        c->code = CURE_ANY_STATUS;
        c->ids[0] = (u8)id;
        c->count = 1;
        BattleHandler_PopWork(flow, &c->header);
      }
    }
    for (u32 slot = 0; slot < BTL_MOVE_SLOTS; slot++) {
      if (!used[slot]) continue;
      auto *p = BattleHandler_Push<BtlEffPP>(flow, EFFCMD_RECOVER_PP, id);
      // A failed push loses this slot's PP only; the remaining slots are still tried.
      if (!p) continue;
      p->amount = used[slot];
      p->target = (u8)id;
      p->slot = (u8)slot;
      BattleHandler_PopWork(flow, &p->header);
    }
  }
  BattleEventItem_Remove(item);
}
// The flag adds PP recovery to the HP and status recovery, and selects the animation and message.
void HandlerPosLunarDance(BattleEventItem *item, BtlServerFlow *flow, u8 pos, s32 *) { Restore(item, flow, pos, true); }
void HandlerPosHealingWish(BattleEventItem *item, BtlServerFlow *flow, u8 pos, s32 *) {
  Restore(item, flow, pos, false);
}

// The creature now standing at the position takes over the leaver's state.
void HandlerPosBatonPass(BattleEventItem *item, BtlServerFlow *flow, u8 pos, s32 *) {
  const u32 id = EventVren();
  // The arriving creature must be the one the position now holds. Any other arrival leaves the
  // state waiting.
  if (id >= VREN_NONE || BtlServerFlow_PosToVrenID(flow, pos) != id) return;
  if (auto *r = BattleHandler_Push<BtlEffBatonPass>(flow, EFFCMD_BATON_PASS, VREN_NONE)) {
    // The leaver's id was the first parameter given to PosEventAdd. It must be stored there
    // because the position already holds the newcomer.
    r->from = (u8)BattleEventItem_GetWorkValue(item, WORK_FROM);
    r->to = (u8)id;
    BattleHandler_PopWork(flow, &r->header);
  }
  BattleEventItem_Remove(item);
}
} // namespace

QZ_MACHDATA static BattleEventHandlerRow sHandlersPosWish[1] = {{0, HandlerPosWish}};
QZ_ASSET(QZ_GAME_CODE, "btl_pos_effect_sHandlersPosWish", sHandlersPosWish, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersPosLunarDance[2] = {{0, HandlerPosLunarDance}, {0, HandlerPosLunarDance}};
QZ_ASSET(QZ_GAME_CODE, "btl_pos_effect_sHandlersPosLunarDance", sHandlersPosLunarDance, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersPosHealingWish[2] = {{0, HandlerPosHealingWish},
                                                                       {0, HandlerPosHealingWish}};
QZ_ASSET(QZ_GAME_CODE, "btl_pos_effect_sHandlersPosHealingWish", sHandlersPosHealingWish, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersPosFutureSight[1] = {{0, HandlerPosFutureSight}};
QZ_ASSET(QZ_GAME_CODE, "btl_pos_effect_sHandlersPosFutureSight", sHandlersPosFutureSight, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersPosBatonPass[1] = {{0, HandlerPosBatonPass}};
QZ_ASSET(QZ_GAME_CODE, "btl_pos_effect_sHandlersPosBatonPass", sHandlersPosBatonPass, "u32,ptr")

namespace {
// The row count is deduced from the array itself, so the list and its count cannot disagree when
// rows are added.
template <u32 N> const BattleEventHandlerRow *List(const BattleEventHandlerRow (&rows)[N], u32 *count) {
  *count = N;
  return rows;
}
const BattleEventHandlerRow *EventAddPosWish(u32 *n) { return List(sHandlersPosWish, n); }
const BattleEventHandlerRow *EventAddPosLunarDance(u32 *n) { return List(sHandlersPosLunarDance, n); }
const BattleEventHandlerRow *EventAddPosHealingWish(u32 *n) { return List(sHandlersPosHealingWish, n); }
const BattleEventHandlerRow *EventAddPosFutureSight(u32 *n) { return List(sHandlersPosFutureSight, n); }
const BattleEventHandlerRow *EventAddPosBatonPass(u32 *n) { return List(sHandlersPosBatonPass, n); }
} // namespace

QZ_MACHDATA static PosEventAddRow sPosEventAddTable[BTL_POS_EFFECTS] = {
    {0, EventAddPosWish},        {0, EventAddPosLunarDance}, {0, EventAddPosHealingWish},
    {0, EventAddPosFutureSight}, {0, EventAddPosBatonPass},
};
QZ_ASSET(QZ_GAME_CODE, "btl_pos_effect_sPosEventAddTable", sPosEventAddTable, "u32,ptr")

BOOL IsPosEffectFreeCore(u32 effect, u32 pos) {
  // A position out of range counts as free here; PosEventAdd rejects such a position before it
  // asks.
  if (pos >= POS_NONE) return TRUE;
  for (BattleEventItem *i = BattleEvent_SeekItem(EVENT_FACTOR_POS, (u8)pos); i; i = BattleEvent_GetNextItem(i))
    if (BattleEventItem_GetSubID(i) == effect) return FALSE;
  return TRUE;
}
// The answer is the reverse of the core test: TRUE when the effect already waits at the position,
// FALSE when it does not or the position is out of range.
BOOL IsPosEffectFree(u32 effect, u32 pos) { return !IsPosEffectFreeCore(effect, pos); }

// Parameters past the fourth would reach the user's word: they are dropped.
BOOL PosEventAdd(u32 effect, u32 pos, u32 user, const u32 *params, u32 count) {
  if (effect >= BTL_POS_EFFECTS || pos >= POS_NONE) return FALSE;
  const PosEventAddRow *row = nullptr;
  for (const PosEventAddRow &r : sPosEventAddTable)
    if (r.effect == effect && r.list) {
      row = &r;
      break;
    }
  // One copy of an effect may wait per position, so a second wish fails until the first is
  // removed. Different effects can share a position.
  if (!row || !IsPosEffectFreeCore(effect, pos)) return FALSE;
  u32 rows = 0;
  const BattleEventHandlerRow *list = row->list(&rows);
  // The effect becomes the sub id and the position the factor's owner, the two values by which
  // IsPosEffectFreeCore finds it again.
  BattleEventItem *factor = BattleEvent_AddItem(EVENT_FACTOR_POS, (u16)effect, POS_PRIORITY, 0, (u8)pos, list, rows);
  if (!factor) return FALSE;
  for (u32 i = 0; params && i < count && i < BTL_POS_EFFECT_PARAMS; i++) BattleEventItem_SetWorkValue(factor, i, (s32)params[i]);
  // Written after the parameters so that the user's word holds the user whatever they contained.
  BattleEventItem_SetWorkValue(factor, WORK_USER, (s32)user);
  return TRUE;
}

} // namespace QZ_NS
