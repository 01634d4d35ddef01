// Moves that place, end or clear effects on the field and on a side. A room
// used while it lasts ends it instead of starting it again; the sports last
// while their user stays; the guards count in their user's protection chain
// only when they were placed. Defog and Rapid Spin sweep effects away, and
// Brick Break hits through the screens, then breaks those of the side it hit.
#include "m2/btl_move_field.h"

#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_field.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_main.h"
#include "m2/btl_move_protect.h"
#include "m2/btl_move_side.h"
#include "m2/btl_move_wait.h"
#include "m2/btl_side_effect.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"

namespace QZ_NS {

namespace {

// Three sorts of constant share this enum: message kinds (MSG_STANDARD, MSG_SET), message numbers,
// and plain settings such as turn counts. The kind goes to BattleHandler_StrSetup beside the
// number and also decides in AddFieldEffect whether the message gets an argument.
enum : u32 {
  MSG_STANDARD = 1,
  MSG_SET = 2,
  MSG_TRICK_ROOM = 857,
  MSG_WONDER_ROOM = 178,
  MSG_MAGIC_ROOM = 180,
  MSG_WATER_SPORT = 114,
  MSG_MUD_SPORT = 115,
  MSG_LUCKY_CHANT = 144,
  MSG_WIDE_GUARD = 160,
  MSG_QUICK_GUARD = 162,
  ROOM_TURNS = 5,
  LUCKY_CHANT_TURNS = 5,
  GUARD_TURNS = 1,
  // HandlerBrickBreakSkipCheck compares raw side effect ids with this bound, so it holds only
  // while the screens keep the lowest ids; another effect numbered below it would be skipped too.
  SCREENS_BELOW = 2,  // side effect ids below this are the two screens
  EFFECT_INDEX_BREAK = 1,
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }

// Queues one command that carries a flag per effect, so a whole sweep is a single request. It does
// not look whether the effects are there; callers that care test first. Fields must be filled
// between Push and PopWork, and a null Push drops the request quietly.
void RemoveFromSide(BtlServerFlow *flow, u8 owner, u32 side, std::initializer_list<u32> effects) {
  auto *r = BattleHandler_Push<BtlEffRemoveSideEffects>(flow, EFFCMD_REMOVE_SIDE_EFFECTS, owner);
  if (!r) return;
  BattleHandler_InitFlags(r->flags, EFFCMD_FLAG_SET_BYTES);
  for (u32 e : effects) BattleHandler_SetFlag(r->flags, e);
  r->side = (u8)side;
  BattleHandler_PopWork(flow, &r->header);
}

// The value is a condition already built by the caller: a turn count for the rooms, a tie to the
// user for the sports.
void AddFieldEffect(BtlServerFlow *flow, u8 owner, u32 effect, u32 value, u32 kind, u32 message) {
  auto *r = BattleHandler_Push<BtlEffAddFieldEffect>(flow, EFFCMD_ADD_FIELD_EFFECT, owner);
  if (!r) return;
  r->effect = effect;
  r->value = value;
  BattleHandler_StrSetup(&r->message, kind, message);
  // Only Trick Room comes here with MSG_SET, so only its message is given the user's id as an
  // argument.
  if (kind == MSG_SET) BattleHandler_AddArg(&r->message, owner);
  BattleHandler_PopWork(flow, &r->header);
}

// ---- rooms and sports

template <u32 Effect, u32 Kind, u32 Message> void HandlerRoom(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_ATTACKER_ID) != owner) return;
  // The room is a toggle: with Trick Room up, a use queues its removal and returns; the next use
  // finds it gone and places it for ROOM_TURNS, 5.
  if (IsFieldEffectActive(Effect)) {
    if (auto *r = BattleHandler_Push<BtlEffRemoveFieldEffect>(flow, EFFCMD_REMOVE_FIELD_EFFECT, owner)) {
      r->effect = Effect;
      BattleHandler_PopWork(flow, &r->header);
    }
    return;
  }
  AddFieldEffect(flow, owner, Effect, SetConditionTurns(ROOM_TURNS), Kind, Message);
}

// Unlike a room, a sport has no test for being active already: each use by the owner queues the
// effect again, and its value depends on the owner instead of counting turns.
template <u32 Effect, u32 Message> void HandlerSport(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_ATTACKER_ID) == owner)
    AddFieldEffect(flow, owner, Effect, MakeConditionDependVosk(owner), MSG_STANDARD, Message);
}

// ---- the user's side

void HandlerLuckyChant(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  CommonCreateSideEffect(flow, owner, GetSideFromVrenID(owner), SIDE_LUCKY_CHANT, SetConditionTurns(LUCKY_CHANT_TURNS),
                         MSG_LUCKY_CHANT);
}

// A guard placed is one more protection in its user's chain.
template <u32 Effect, u32 Message> void HandlerGuard(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_ATTACKER_ID) != owner) return;
  CommonCreateSideEffect(flow, owner, GetSideFromVrenID(owner), Effect, SetConditionTurns(GUARD_TURNS), Message);
  IncrementProtectCounter(flow, owner, TRUE);
}

// ---- clearing

void HandlerDefog(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_ATTACKER_ID) != owner) return;
  const u32 target = (u32)Var(VAR_TARGET_ID_1);
  // The target id comes from an event variable and may name no creature, so its range is tested
  // before the lookup.
  const BattleVren *v = target < BTL_VRENS ? GetBattleVren(flow, target) : nullptr;
  if (!v) return;
  // A substitute blocks only the evasion drop; the sweep of the target's side below happens either
  // way.
  if (!IsSubstituteActive(v)) {
    if (auto *r = BattleHandler_Push<BtlEffStatChange>(flow, EFFCMD_STAT_CHANGE, owner)) {
      r->stat = STAT_EVASION;
      r->stages = -1;
      r->reportFailure = 1;
      r->count = 1;
      r->ids[0] = (u8)target;
      BattleHandler_PopWork(flow, &r->header);
    }
  }
  RemoveFromSide(flow, owner, GetSideFromVrenID(target),
                 {SIDE_REFLECT, SIDE_LIGHT_SCREEN, SIDE_SAFEGUARD, SIDE_MIST, SIDE_SPIKES, SIDE_TOXIC_SPIKES,
                  SIDE_STEALTH_ROCK});
}

// While its damage is worked out, the screens' handlers are passed over.
BOOL HandlerBrickBreakSkipCheck(BattleEventItem *, BtlServerFlow *, u32 factor, u32, u16 subId, u8) {
  // Sub ids have meaning only within their factor: a move's item carries its move id there, so
  // without the factor test a move with id 0 or 1 would be passed over as if it were a screen.
  return factor == EVENT_FACTOR_SIDE && subId < SCREENS_BELOW;
}
// The check hangs on this move's own item from here until HandlerBrickBreakEnd takes it off; the
// two must stay paired, or the screens would go on being ignored after the damage.
void HandlerBrickBreakStart(BattleEventItem *item, BtlServerFlow *, u8 owner, s32 *) {
  if (Var(VAR_ATTACKER_ID) == owner) BattleEventItem_AttachSkipCheckHandler(item, HandlerBrickBreakSkipCheck);
}
void HandlerBrickBreakEnd(BattleEventItem *item, BtlServerFlow *, u8 owner, s32 *) {
  if (Var(VAR_ATTACKER_ID) == owner) BattleEventItem_DetachSkipCheckHandler(item);
}
void HandlerBrickBreakCheck(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_ATTACKER_ID) != owner) return;
  const u32 target = (u32)Var(VAR_DEFENDER_ID);
  if (target >= BTL_VRENS) return;
  const u32 side = GetSideFromVrenID(target);
  // One screen is enough to go on, and both flags are then sent. With neither up, nothing is
  // queued and the move effect index is left as it was.
  if (!BtlServerFlow_IsSideEffectSet(flow, side, SIDE_REFLECT) &&
      !BtlServerFlow_IsSideEffectSet(flow, side, SIDE_LIGHT_SCREEN))
    return;
  RemoveFromSide(flow, owner, side, {SIDE_REFLECT, SIDE_LIGHT_SCREEN});
  if (auto *r = BattleHandler_Push<BtlEffSetMoveEffectIndex>(flow, EFFCMD_SET_MOVE_EFFECT_INDEX, owner)) {
    r->index = EFFECT_INDEX_BREAK;
    BattleHandler_PopWork(flow, &r->header);
  }
}

// The command takes a list of creatures; here it holds just the owner, hence the count of 1.
void CureOwn(BtlServerFlow *flow, u8 owner, u32 condition) {
  auto *r = BattleHandler_Push<BtlEffCureCondition>(flow, EFFCMD_CURE_CONDITION, owner);
  if (!r) return;
  r->code = condition;
  r->ids[0] = owner;
  r->count = 1;
  BattleHandler_PopWork(flow, &r->header);
}

// The seed and the bind go, then the hazards of the user's own side.
void HandlerRapidSpin(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_ATTACKER_ID) != owner) return;
  const BattleVren *user = GetBattleVren(flow, owner);
  if (!user) return;
  // Each condition is tested first, so no cure is queued for one the user does not have.
  if (CheckCondition(user, COND_LEECH_SEED)) CureOwn(flow, owner, COND_LEECH_SEED);
  if (CheckCondition(user, COND_BIND)) CureOwn(flow, owner, COND_BIND);
  const u32 side = GetSideFromVrenID(owner);
  // The flags are gathered locally because a command should be pushed only once a hazard is known
  // to be present. With Spikes and Stealth Rock down, two flags are set and Toxic Spikes is left
  // out; with none, the handler ends before Push.
  u8 set[EFFCMD_FLAG_SET_BYTES];
  BattleHandler_InitFlags(set, EFFCMD_FLAG_SET_BYTES);
  BOOL any = FALSE;
  for (u32 e : {(u32)SIDE_SPIKES, (u32)SIDE_TOXIC_SPIKES, (u32)SIDE_STEALTH_ROCK}) {
    if (!BtlServerFlow_IsSideEffectSet(flow, side, e)) continue;
    BattleHandler_SetFlag(set, e);
    any = TRUE;
  }
  if (!any) return;
  auto *r = BattleHandler_Push<BtlEffRemoveSideEffects>(flow, EFFCMD_REMOVE_SIDE_EFFECTS, owner);
  if (!r) return;
  // The copy covers the whole flag set, so the command's own flags need no separate
  // initialisation.
  for (u32 i = 0; i < EFFCMD_FLAG_SET_BYTES; i++) r->flags[i] = set[i];
  r->side = (u8)side;
  BattleHandler_PopWork(flow, &r->header);
}

// Taking the array by reference lets the compiler supply N, so the count always matches the
// table's declared size.
template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *count) {
  *count = (u32)N;
  return rows;
}

} // namespace

// Defines a handler table, registers it as an asset under its name and emits the MoveEventAdd
// function that the move table refers to. N must equal the number of rows given: too many rows
// fail to compile, while too few leave zeroed rows, with null handlers, that List still counts.
#define QZ_FIELD_LIST(Name, N, ...)                                              \
  QZ_MACHDATA static BattleEventHandlerRow sHandlers##Name[N] = {__VA_ARGS__};  \
  QZ_ASSET(QZ_GAME_CODE, "btl_move_field_sHandlers" #Name, sHandlers##Name, "u32,ptr") \
  const BattleEventHandlerRow *MoveEventAdd##Name(u32 *count) { return List(sHandlers##Name, count); }

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
QZ_FIELD_LIST(TrickRoom, 1, {0, HandlerRoom<FIELD_TRICK_ROOM, MSG_SET, MSG_TRICK_ROOM>})
QZ_FIELD_LIST(WonderRoom, 1, {0, HandlerRoom<FIELD_WONDER_ROOM, MSG_STANDARD, MSG_WONDER_ROOM>})
QZ_FIELD_LIST(MagicRoom, 1, {0, HandlerRoom<FIELD_MAGIC_ROOM, MSG_STANDARD, MSG_MAGIC_ROOM>})
QZ_FIELD_LIST(WaterSport, 1, {0, HandlerSport<FIELD_WATER_SPORT, MSG_WATER_SPORT>})
QZ_FIELD_LIST(MudSport, 1, {0, HandlerSport<FIELD_MUD_SPORT, MSG_MUD_SPORT>})
QZ_FIELD_LIST(LuckyChant, 1, {0, HandlerLuckyChant})
QZ_FIELD_LIST(WideGuard, 4, {0, HandlerProtectStart}, {0, HandlerProtectCheckFail}, {0, HandlerProtectResetCounter},
               {0, HandlerGuard<SIDE_WIDE_GUARD, MSG_WIDE_GUARD>})
QZ_FIELD_LIST(QuickGuard, 4, {0, HandlerProtectStart}, {0, HandlerProtectCheckFail}, {0, HandlerProtectResetCounter},
               {0, HandlerGuard<SIDE_QUICK_GUARD, MSG_QUICK_GUARD>})
QZ_FIELD_LIST(Defog, 2, {0, HandlerDefog}, {0, HandlerBypassSubstitute})
QZ_FIELD_LIST(BrickBreak, 3, {0, HandlerBrickBreakStart}, {0, HandlerBrickBreakEnd}, {0, HandlerBrickBreakCheck})
QZ_FIELD_LIST(RapidSpin, 1, {0, HandlerRapidSpin})

} // namespace QZ_NS
