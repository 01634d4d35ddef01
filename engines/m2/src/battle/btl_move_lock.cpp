// Moves that lock their user in: a rampage of 2 or 3 turns ending in
// confusion, an uproar of 3 that wakes and keeps everyone awake, and a
// roll that doubles each hit up to 5. The first use adds the lock and marks
// the move item persistent; the item counts the turns in its work words and
// ends the lock itself. Struggle is typeless and its recoil always taken.
#include "m2/btl_move_lock.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_move_common.h"
#include "m2/btl_move_event.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"

namespace QZ_NS {

namespace {

// Keeps a user on one move over several turns by means of two separate things: a COND_MOVE_LOCK
// condition holding the turns and the move, and the move's event item, whose work words say
// whether the lock is under way and how far it has come. Start handlers do nothing while either is
// present, so a repeated use continues the count and doesn't restart it. PushUnlock ends the
// condition and RemoveForce or RemoveHandlerForce ends the item, so an early stop has to see to
// both. Struggle uses the same event variables but keeps no state.
enum : u32 {
  MSG_SET = 2,
  MSG_RAMPAGE_CONFUSED = 360,
  MSG_UPROAR = 703,
  MSG_UPROAR_WAKES = 706,
  MSG_UPROAR_KEEPS_AWAKE = 709,
  MSG_UPROAR_OWN_AWAKE = 712,
  MSG_UPROAR_GOES_ON = 715,
  MSG_UPROAR_CALMS = 718,
  MSG_STRUGGLE = 836,
  UPROAR_TURNS = 3,
  ROLLOUT_HITS = 5,
  POS_KIND_ALL = 5,
  WORK_TURNS = 0,  // rampage: turns left; roll: hits so far
  WORK_LIMIT = 1,  // roll: the hit limit
  // One word does two jobs: setting it marks the move as under way and makes the item persistent,
  // and clearing it gives up both.
  WORK_ON = MOVE_ITEM_WORK_PERSISTENT,
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }
bool Is(u32 var, u8 owner) { return Var(var) == owner; }
u16 Move(BattleEventItem *item) { return BattleEventItem_GetSubID(item); }

void SetMessage(BtlHandlerString *m, u32 id, u8 arg) {
  BattleHandler_StrSetup(m, MSG_SET, id);
  BattleHandler_AddArg(m, arg);
}
void PushMessage(BtlServerFlow *flow, u8 owner, u32 id, u8 arg) {
  auto *m = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, owner);
  if (!m) return;
  SetMessage(&m->message, id, arg);
  BattleHandler_PopWork(flow, &m->header);
}
// The move number is stored in the condition's value beside the turn count, so the lock itself
// knows which move it holds the user to.
void PushLock(BtlServerFlow *flow, u8 owner, u32 turns, u16 move) {
  auto *r = BattleHandler_Push<BtlEffAddCondition>(flow, EFFCMD_ADD_CONDITION, owner);
  if (!r) return;
  r->condition = COND_MOVE_LOCK;
  r->value = AddTurnCondition(turns, move);
  r->reportFailure = 0;
  r->target = owner;
  BattleHandler_PopWork(flow, &r->header);
}
// Hands back a record that is filled in but not yet popped, so that a caller can add its own
// message. Whoever gets a non-null record must pass it to PopWork.
BtlEffCureCondition *PushCureRecord(BtlServerFlow *flow, u8 owner, u32 condition, u8 target) {
  auto *r = BattleHandler_Push<BtlEffCureCondition>(flow, EFFCMD_CURE_CONDITION, owner);
  if (!r) return nullptr;
  r->code = condition;
  r->ids[0] = target;
  r->count = 1;
  return r;
}
void PushUnlock(BtlServerFlow *flow, u8 owner) {
  if (auto *r = PushCureRecord(flow, owner, COND_MOVE_LOCK, owner)) BattleHandler_PopWork(flow, &r->header);
}
bool Locked(BtlServerFlow *flow, u8 owner) { return CheckCondition(GetBattleVren(flow, owner), COND_MOVE_LOCK); }

// ---- the rampage

void HandlerThrash(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *work) {
  if (!Is(VAR_VREN_ID, owner) || Locked(flow, owner) || work[WORK_ON]) return;
  // The random part is 0 or 1, giving 2 or 3 turns. The same number goes into the lock and into
  // WORK_TURNS so that both run out together.
  const u32 turns = 2 + BattleRandom(2);
  PushLock(flow, owner, turns, Move(item));
  work[WORK_ON] = 1;
  work[WORK_TURNS] = (s32)turns;
}
// A use not carried out cuts the rampage short; confusion only follows the
// last turn.
void HandlerThrashEnd(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *work) {
  if (!Is(VAR_VREN_ID, owner) || !work[WORK_ON]) return;
  // The first use counts too. With 2 turns, the first end event leaves 1 and the second leaves 0,
  // which brings the confusion. The test keeps the count from going below 0.
  if (work[WORK_TURNS]) work[WORK_TURNS]--;
  bool over = false;
  if (!Var(VAR_GENERAL_FLAG)) {
    PushUnlock(flow, owner);
    over = true;
  }
  // Tested apart from the flag above: a use not carried out on the last turn has still brought the
  // count to 0, so it unlocks and confuses as well.
  if (!work[WORK_TURNS]) {
    BattleVren *user = GetBattleVren(flow, owner);
    if (auto *r = BattleHandler_Push<BtlEffAddCondition>(flow, EFFCMD_ADD_CONDITION, owner)) {
      r->condition = COND_CONFUSION;
      BtlCalc_MakeDefaultCondition(COND_CONFUSION, user, &r->value);
      // The rampage has its own text for the confusion, set below, so the usual one is turned off
      // to avoid announcing it twice.
      r->noStandardMessage = 1;
      r->target = owner;
      SetMessage(&r->message, MSG_RAMPAGE_CONFUSED, owner);
      BattleHandler_PopWork(flow, &r->header);
    }
    over = true;
  }
  // The item goes last, after its work words have been read for the final time.
  if (over) RemoveForce(GetBattleVren(flow, owner), Move(item));
}
void HandlerThrashTurnCheck(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  // A user found asleep loses both lock and item at once, whatever turns are left, and isn't
  // confused.
  if (!Is(VAR_VREN_ID, owner) || !CheckCondition(GetBattleVren(flow, owner), COND_SLEEP)) return;
  PushUnlock(flow, owner);
  RemoveForce(GetBattleVren(flow, owner), Move(item));
}

// ---- the uproar

void HandlerUproar(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *work) {
  if (!Is(VAR_ATTACKER_ID, owner) || Locked(flow, owner) || work[WORK_ON]) return;
  PushLock(flow, owner, UPROAR_TURNS, Move(item));
  PushMessage(flow, owner, MSG_UPROAR, owner);
  struct Alive {
    u8 ids[BTL_POSITIONS];
  };
  // The list of ids is kept in the flow's handler work area, viewed as a struct with room for one
  // id per position.
  u8 *ids = BtlServerFlow_GetHandlerWorkAs<Alive>(flow)->ids;
  // The second argument packs the kind of positions into the high byte and the user's position
  // into the low one: from position 2 it is 5 << 8 | 2 = 0x502. The ids are written to the work
  // area and n says how many are valid.
  const u32 n = HandlerGetAlivePartyCount(flow, POS_KIND_ALL << 8 | BtlServerFlow_GetVrenBattlePos(flow, owner), ids);
  for (u32 i = 0; i < n; i++) {
    if (!CheckCondition(GetBattleVren(flow, ids[i]), COND_SLEEP)) continue;
    BtlEffCureCondition *r = PushCureRecord(flow, owner, COND_SLEEP, ids[i]);
    // A record that can't be had skips this sleeper only; the rest are still woken.
    if (!r) continue;
    r->ownMessage = 1;
    SetMessage(&r->message, MSG_UPROAR_WAKES, ids[i]);
    BattleHandler_PopWork(flow, &r->header);
  }
  // From here on the sleep and yawn handlers take effect, since this word is what they go by.
  work[WORK_ON] = 1;
}
void HandlerUproarEnd(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  // Lifts only the lock. The item stays until HandlerUproarUnlock finds the lock gone, announces
  // the end and removes it.
  if (Is(VAR_VREN_ID, owner) && !Var(VAR_GENERAL_FLAG)) PushUnlock(flow, owner);
}
void HandlerUproarUnlock(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *work) {
  if (!Is(VAR_VREN_ID, owner) || !work[WORK_ON]) return;
  BattleVren *user = GetBattleVren(flow, owner);
  if (IsFainted(user)) return;
  // The uproar keeps no turn count of its own; the lock's presence decides between going on and
  // calming down.
  if (CheckCondition(user, COND_MOVE_LOCK)) {
    PushMessage(flow, owner, MSG_UPROAR_GOES_ON, owner);
    return;
  }
  PushMessage(flow, owner, MSG_UPROAR_CALMS, owner);
  RemoveForce(user, Move(item));
}
// Anyone's sleep, while the uproar lasts.
void HandlerUproarPreventSleep(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *work) {
  // The owner isn't compared with anyone here, because the uproar guards every creature's sleep
  // and not just its user's.
  if (!work[WORK_ON] || (u32)Var(VAR_CONDITION_ID) != COND_SLEEP) return;
  // If the fail flag can't be rewritten, no text is shown, so the uproar doesn't claim a sleep it
  // didn't prevent.
  if (!BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1)) return;
  const u8 target = (u8)Var(VAR_DEFENDER_ID);
  PushMessage(flow, owner, target == owner ? MSG_UPROAR_OWN_AWAKE : MSG_UPROAR_KEEPS_AWAKE, target);
}
void HandlerUproarYawnCheck(BattleEventItem *, BtlServerFlow *, u8, s32 *work) {
  // Sets the same fail flag as the sleep handler, but without a text and without asking who is
  // concerned.
  if (work[WORK_ON]) BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1);
}

// ---- the roll

void RolloutUnlock(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *work) {
  PushUnlock(flow, owner);
  // Cleared before the handler is removed, while the work words still belong to a live item; this
  // also ends its persistence.
  work[WORK_ON] = 0;
  RemoveHandlerForce(owner, Move(item));
}
void HandlerRolloutStart(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *work) {
  if (!Is(VAR_VREN_ID, owner) || work[WORK_ON]) return;
  const BattleVren *user = GetBattleVren(flow, owner);
  // With a lock already held or the user asleep, neither the lock nor the item's count is started.
  if (CheckCondition(user, COND_MOVE_LOCK) || CheckCondition(user, COND_SLEEP)) return;
  PushLock(flow, owner, ROLLOUT_HITS, Move(item));
  work[WORK_TURNS] = 0;
  work[WORK_LIMIT] = ROLLOUT_HITS;
  work[WORK_ON] = 1;
}
// The table lists this handler twice, so two events can break the roll. It doesn't look at
// VAR_GENERAL_FLAG, unlike HandlerRolloutEnd, which breaks it only when that flag is 0.
void HandlerRolloutMiss(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *work) {
  if (Is(VAR_VREN_ID, owner)) RolloutUnlock(item, flow, owner, work);
}
void HandlerRolloutEnd(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *work) {
  if (Is(VAR_VREN_ID, owner) && !Var(VAR_GENERAL_FLAG)) RolloutUnlock(item, flow, owner, work);
}
// The lock runs out with its own turns; the item goes at the last hit.
void HandlerRolloutPower(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *work) {
  if (!Is(VAR_ATTACKER_ID, owner)) return;
  const u32 k = (u32)work[WORK_TURNS];
  const bool curled = GetAdditionalConditionFlag(GetBattleVren(flow, owner), CONDFLAG_CURLED);
  // The hits so far are the exponent: five hits in a row multiply by 1, 2, 4, 8 and 16. A curled
  // user is one doubling ahead throughout, from 2 up to 32.
  MultiplyBasePower(1u << (curled ? k + 1 : k));
  work[WORK_TURNS] = (s32)(k + 1);
  // The count was raised after use, so the first hit saw 0. On the fifth, 4 becomes 5, which meets
  // the limit of 5 and removes the item.
  if (work[WORK_TURNS] >= work[WORK_LIMIT]) RemoveHandlerForce(owner, Move(item));
}

// ---- Struggle

void HandlerStruggleStart(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Is(VAR_ATTACKER_ID, owner)) PushMessage(flow, owner, MSG_STRUGGLE, owner);
}
void HandlerStruggleMoveParam(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Is(VAR_VREN_ID, owner)) BattleEventVar_RewriteValue(VAR_IGNORE_FLAG, 1);
}
void HandlerStruggleRecoil(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  // The flag is forced to 1 with no condition but that the owner is attacking, so the recoil
  // doesn't hang on anything worked out earlier.
  if (Is(VAR_ATTACKER_ID, owner)) BattleEventVar_RewriteValue(VAR_GENERAL_FLAG, 1);
}

template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *count) {
  *count = (u32)N;
  return rows;
}

} // namespace

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
QZ_MACHDATA static BattleEventHandlerRow sHandlersThrash[3] = {
    {0, HandlerThrash}, {0, HandlerThrashEnd}, {0, HandlerThrashTurnCheck}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_lock_sHandlersThrash", sHandlersThrash, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersUproar[5] = {{0, HandlerUproar}, {0, HandlerUproarEnd},
                                                               {0, HandlerUproarUnlock}, {0, HandlerUproarPreventSleep},
                                                               {0, HandlerUproarYawnCheck}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_lock_sHandlersUproar", sHandlersUproar, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersRollout[5] = {{0, HandlerRolloutStart}, {0, HandlerRolloutMiss},
                                                                {0, HandlerRolloutMiss}, {0, HandlerRolloutEnd},
                                                                {0, HandlerRolloutPower}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_lock_sHandlersRollout", sHandlersRollout, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersStruggle[3] = {
    {0, HandlerStruggleStart}, {0, HandlerStruggleMoveParam}, {0, HandlerStruggleRecoil}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_lock_sHandlersStruggle", sHandlersStruggle, "u32,ptr")

const BattleEventHandlerRow *MoveAddThrash(u32 *count) { return List(sHandlersThrash, count); }
const BattleEventHandlerRow *MoveAddUproar(u32 *count) { return List(sHandlersUproar, count); }
const BattleEventHandlerRow *MoveAddRollout(u32 *count) { return List(sHandlersRollout, count); }
// The tables are static, so the returned pointer stays valid and each caller gets the same rows,
// not a copy.
const BattleEventHandlerRow *MoveAddStruggle(u32 *count) { return List(sHandlersStruggle, count); }

} // namespace QZ_NS
