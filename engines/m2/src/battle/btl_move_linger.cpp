// Moves that leave something behind: the position effects that wait for a
// later turn or the next creature at the position, the delayed attack, the
// parameters a move's condition carries (who feeds on the seed, which type
// an identified creature loses its immunity to, which move binds), the
// binding message by move, Whirlpool's reach under water, Aqua Ring and
// Perish Song's announcement. What the effects later do is the position
// effects' and the conditions' own.
#include "m2/btl_move_linger.h"

#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_main.h"
#include "m2/btl_move_wait.h"
#include "m2/btl_pos_effect.h"
#include "m2/btl_services.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"

namespace QZ_NS {

namespace {

enum : u32 {
  MSG_STANDARD = 1,
  MSG_SET = 2,
  MSG_FUTURE_SIGHT = 1074,
  MSG_DOOM_DESIRE = 1077,
  MSG_AQUA_RING = 601,
  MSG_PERISH_SONG = 119,
  DELAY_TURNS = 2,
  TYPE_GHOST = 7,
  TYPE_DARK = 16,
  SEMI_UNDERWATER = 4,
  RATIO_DOUBLE = 8192,
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }
bool Attacking(u8 owner) { return Var(VAR_ATTACKER_ID) == owner; }

BOOL AddPosEffect(BtlServerFlow *flow, u8 owner, u32 effect, u32 pos, std::initializer_list<u32> parameters) {
  auto *r = BattleHandler_Push<BtlEffAddPosEffect>(flow, EFFCMD_ADD_POS_EFFECT, owner);
  if (!r) return FALSE;
  r->effect = effect;
  r->pos = (u8)pos;
  for (u32 p : parameters)
    if (r->parameterCount < EFFCMD_POS_PARAMS) r->parameters[r->parameterCount++] = p;
  BattleHandler_PopWork(flow, &r->header);
  return TRUE;
}

void PushMessage(BtlServerFlow *flow, u8 owner, u32 kind, u32 id, BOOL namesUser) {
  auto *m = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, owner);
  if (!m) return;
  BattleHandler_StrSetup(&m->message, kind, id);
  if (namesUser) BattleHandler_AddArg(&m->message, owner);
  BattleHandler_PopWork(flow, &m->header);
}

// ---- waiting at the user's position

void HandlerWish(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Attacking(owner)) AddPosEffect(flow, owner, POS_WISH, BtlServerFlow_GetVrenBattlePos(flow, owner), {});
}

// The user gives itself up for whoever comes next; with nobody to come it
// keeps its place.
template <u32 Effect> void HandlerSacrifice(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Attacking(owner) || !BtlServerFlow_HasReserveVren(flow, owner)) return;
  AddPosEffect(flow, owner, Effect, BtlServerFlow_GetVrenBattlePos(flow, owner), {});
  if (auto *r = BattleHandler_Push<BtlEffFaint>(flow, EFFCMD_FAINT, owner)) {
    r->target = owner;
    BattleHandler_PopWork(flow, &r->header);
  }
}

// ---- the delayed attack: postponed to the turn after next at the chosen
// position, or the first one facing the user when none was chosen

void CommonDelayAttack(BattleEventItem *item, BtlServerFlow *flow, u8 owner) {
  if (!Attacking(owner) || !BattleEventVar_RewriteValue(VAR_GENERAL_FLAG, 1)) return;
  u32 pos = (u32)Var(VAR_TARGET_POS);
  if (pos == BTL_POS_NONE)
    pos = GetOpposingPosForStyle(BtlServerFlow_GetBattleStyle(flow), BtlServerFlow_GetVrenBattlePos(flow, owner), 0);
  AddPosEffect(flow, owner, POS_FUTURE_SIGHT, pos,
               {(u32)GetTurnCounter(flow) + DELAY_TURNS, (u32)BattleEventItem_GetSubID(item)});
}
void HandlerFutureSight(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) { CommonDelayAttack(item, flow, owner); }
void HandlerDoomDesire(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) { CommonDelayAttack(item, flow, owner); }
template <u32 Message> void HandlerDelayLand(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Attacking(owner)) PushMessage(flow, owner, MSG_SET, Message, TRUE);
}

// ---- conditions with a parameter

void SetConditionValue(u32 value) { BattleEventVar_RewriteValue(VAR_CONDITION_VALUE, (s32)value); }
void SetConditionParam(u32 param) {
  u32 value = (u32)Var(VAR_CONDITION_VALUE);
  Condition_SetParam(&value, param);
  SetConditionValue(value);
}

// The seed feeds whoever stands where its user stood.
void HandlerLeechSeed(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Attacking(owner)) SetConditionValue(MakeConditionParamPermanent(BtlServerFlow_GetVrenBattlePos(flow, owner)));
}
template <u32 Type> void HandlerIdentify(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Attacking(owner)) SetConditionParam(Type);
}
void HandlerBind(BattleEventItem *item, BtlServerFlow *, u8 owner, s32 *) {
  if (Attacking(owner)) SetConditionParam(BattleEventItem_GetSubID(item));
}

// The binding message names the target, then the user.
u32 BindMessage(u16 move) {
  switch (move) {
  case 20: return 803;
  case 35: return 810;
  case 83: return 827;
  case 128: return 817;
  case 250: return 824;
  case 328: return 833;
  case 463: return 830;
  default: return 0;
  }
}
void HandlerBindTextSet(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Attacking(owner) || Var(VAR_CONDITION_ID) != (s32)COND_BIND) return;
  const u32 message = BindMessage(BattleEventItem_GetSubID(item));
  const s32 at = Var(VAR_WORK_ADDRESS);
  if (!message || at < 0 || (u32)at + sizeof(BtlHandlerString) > sizeof(BtlServerFlow)) return;
  auto *m = reinterpret_cast<BtlHandlerString *>(reinterpret_cast<u8 *>(flow) + at);
  BattleHandler_StrClear(m);
  BattleHandler_StrSetup(m, MSG_SET, message);
  BattleHandler_AddArg(m, (u32)Var(VAR_DEFENDER_ID));
  BattleHandler_AddArg(m, owner);
}

void HandlerWhirlpoolDiveCheck(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Attacking(owner) && (u32)Var(VAR_SEMI_INVULN_FLAG) == SEMI_UNDERWATER) BattleEventVar_RewriteValue(VAR_AVOID_FLAG, 0);
}
void HandlerWhirlpoolPower(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Attacking(owner)) return;
  const u32 target = (u32)Var(VAR_DEFENDER_ID);
  const BattleVren *v = target < BTL_VRENS ? GetBattleVren(flow, target) : nullptr;
  if (v && GetAdditionalConditionFlag(v, CONDFLAG_UNDERWATER)) BattleEventVar_MulValue(VAR_RATIO, RATIO_DOUBLE);
}

// ---- the user's own

void HandlerAquaRing(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Attacking(owner)) return;
  const BattleVren *user = GetBattleVren(flow, owner);
  if (!user || CheckCondition(user, COND_AQUA_RING)) return;
  auto *r = BattleHandler_Push<BtlEffAddCondition>(flow, EFFCMD_ADD_CONDITION, owner);
  if (!r) return;
  r->condition = COND_AQUA_RING;
  r->value = MakeConditionPermanent();
  r->target = owner;
  BattleHandler_StrSetup(&r->message, MSG_SET, MSG_AQUA_RING);
  BattleHandler_AddArg(&r->message, owner);
  BattleHandler_PopWork(flow, &r->header);
}

// The song itself comes from the move's own condition.
void HandlerPerishSongStart(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_VREN_ID) == owner) PushMessage(flow, owner, MSG_STANDARD, MSG_PERISH_SONG, FALSE);
}

template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *count) {
  *count = (u32)N;
  return rows;
}

} // namespace

#define QZ_LINGER_LIST(Name, N, ...)                                             \
  QZ_MACHDATA static BattleEventHandlerRow sHandlers##Name[N] = {__VA_ARGS__};  \
  QZ_ASSET(QZ_GAME_CODE, "btl_move_linger_sHandlers" #Name, sHandlers##Name, "u32,ptr") \
  const BattleEventHandlerRow *MoveEventAdd##Name(u32 *count) { return List(sHandlers##Name, count); }

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
QZ_LINGER_LIST(Wish, 1, {0, HandlerWish})
QZ_LINGER_LIST(LunarDance, 1, {0, HandlerSacrifice<POS_LUNAR_DANCE>})
QZ_LINGER_LIST(HealingWish, 1, {0, HandlerSacrifice<POS_HEALING_WISH>})
QZ_LINGER_LIST(FutureSight, 2, {0, HandlerFutureSight}, {0, HandlerDelayLand<MSG_FUTURE_SIGHT>})
QZ_LINGER_LIST(DoomDesire, 2, {0, HandlerDoomDesire}, {0, HandlerDelayLand<MSG_DOOM_DESIRE>})
QZ_LINGER_LIST(LeechSeed, 1, {0, HandlerLeechSeed})
QZ_LINGER_LIST(Foresight, 2, {0, HandlerIdentify<TYPE_GHOST>}, {0, HandlerBypassSubstitute})
QZ_LINGER_LIST(MiracleEye, 2, {0, HandlerIdentify<TYPE_DARK>}, {0, HandlerBypassSubstitute})
QZ_LINGER_LIST(Bind, 2, {0, HandlerBind}, {0, HandlerBindTextSet})
QZ_LINGER_LIST(Whirlpool, 4, {0, HandlerBind}, {0, HandlerBindTextSet}, {0, HandlerWhirlpoolDiveCheck},
                {0, HandlerWhirlpoolPower})
QZ_LINGER_LIST(AquaRing, 1, {0, HandlerAquaRing})
QZ_LINGER_LIST(PerishSong, 2, {0, HandlerPerishSongStart}, {0, HandlerBypassSubstitute})

} // namespace QZ_NS
