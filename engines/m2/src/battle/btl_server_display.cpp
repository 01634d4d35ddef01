// The server's small display producers (commands and messages every client
// replays) and the event services that raise one event each, in a frame of
// their own, and turn the handlers' answers into a result.
#include "m2/btl_server_display.h"

#include "m2/btl_calc.h"
#include "m2/btl_event.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_services.h"
#include "m2/btl_vren.h"

namespace QZ_NS {

namespace {
// The SC_ values are command ids that go into the queue, and the MSG_ values are message ids
// carried inside such a command. 90 and 91 carry no sound, 92 and 93 do.
enum : u32 {
  SC_OP_ADD_PP = 7,
  SC_OP_ADD_ORIGINAL_PP = 8,
  SC_CONFUSION_DAMAGE = 54,
  SC_USE_HELD_ITEM = 66,
  SC_ABILITY_POPUP_IN = 87,
  SC_ABILITY_POPUP_OUT = 88,
  SC_MSG_STD = 90,
  SC_MSG_SET = 91,
  SC_MSG_STD_SE = 92,
  SC_MSG_SET_SE = 93,
  MSG_CONFUSION_HIT = 80,
  MSG_DOESNT_AFFECT = 210,
  TYPE_FLYING = 2,
  FIELD_GRAVITY = 2,
  EFFECTIVENESS_NEUTRAL = 3,
  RESULT_SUCCEEDED = 2,
};

u32 Id(const BattleVren *creature) { return GetVrenID(creature); }

// A message with its first one to four arguments; any other count sends
// none. Message 92 and 93 carry their sound id before the arguments.
void PutMessage(BtlServerFlow *flow, u32 command, u16 message, BOOL withSound, s16 sound, u32 argc,
                const u32 *args) {
  // The queue gives 92 and 93 different layouts. For 92 the sound is a second 16-bit id, so one
  // argument makes 2 + 2 + 2 + 4 * 2 = 14 bytes with the terminator. For 93 the sound is the first
  // 32-bit value, which makes 2 + 2 + 4 * 3 = 16 bytes.
  BtlServerCmdQueue *q = flow->cmdQueue;
  const u32 end = BTL_MSG_END;
  // A bad count or a null list drops the arguments but not the message: with argc 5 the message
  // still goes out, with none of the five rather than the first four.
  if (argc < 1 || argc > 4 || !args) argc = 0;
  u32 a[4] = {end, end, end, end};
  for (u32 i = 0; i < argc; i++) a[i] = args[i];
  if (withSound) {
    // The cast stops sign extension, so a sound of -1 is passed as 65535 and not as 4294967295.
    const u32 s = (u16)sound;
    // The queue finds the end of the list by looking for BTL_MSG_END, so each call must pass it
    // last, and the count has to be spelled out as a separate call. An argument equal to
    // BTL_MSG_END would end the message early.
    switch (argc) {
    case 0: BtlServerCmdQueue_PutMsg(q, command, message, s, end); break;
    case 1: BtlServerCmdQueue_PutMsg(q, command, message, s, a[0], end); break;
    case 2: BtlServerCmdQueue_PutMsg(q, command, message, s, a[0], a[1], end); break;
    case 3: BtlServerCmdQueue_PutMsg(q, command, message, s, a[0], a[1], a[2], end); break;
    default: BtlServerCmdQueue_PutMsg(q, command, message, s, a[0], a[1], a[2], a[3], end); break;
    }
    return;
  }
  switch (argc) {
  case 0: BtlServerCmdQueue_PutMsg(q, command, message, end); break;
  case 1: BtlServerCmdQueue_PutMsg(q, command, message, a[0], end); break;
  case 2: BtlServerCmdQueue_PutMsg(q, command, message, a[0], a[1], end); break;
  case 3: BtlServerCmdQueue_PutMsg(q, command, message, a[0], a[1], a[2], end); break;
  default: BtlServerCmdQueue_PutMsg(q, command, message, a[0], a[1], a[2], a[3], end); break;
  }
}

BOOL HasType(const BattleVren *creature, u32 type) {
  const u16 pair = GetVoskType(creature);
  return VoskTypePair_GetType1(pair) == type || VoskTypePair_GetType2(pair) == type;
}
} // namespace

// ---------------------------------------------------------------- display producers

void ServerDisplay_ConfusionDamage(BtlServerFlow *flow, BattleVren *creature, u32 damage) {
  // Clients replay the queue in order, so this command goes in before the HP loss and the message
  // comes after both.
  BtlServerCmdQueue_Put(flow->cmdQueue, SC_CONFUSION_DAMAGE, Id(creature));
  ServerDisplay_DecreaseHP(flow, creature, damage);
  const u32 arg = Id(creature);
  ServerDisplay_StandardMessage(flow, MSG_CONFUSION_HIT, 1, &arg);
}

void ServerDisplay_DoesntAffect(BtlServerFlow *flow, BattleVren *creature) {
  // A local is enough here: PutMessage copies the arguments and the queue stores them as bytes, so
  // the pointer is not kept after the call.
  const u32 arg = Id(creature);
  ServerDisplay_SetMessage(flow, MSG_DOESNT_AFFECT, 1, &arg);
}

// Nothing here remembers that a popup is open; pairing this with ServerDisplay_AbilityPopupRemove
// is up to the caller.
void ServerDisplay_AbilityPopupAdd(BtlServerFlow *flow, BattleVren *creature) {
  BtlServerCmdQueue_Put(flow->cmdQueue, SC_ABILITY_POPUP_IN, Id(creature));
}
void ServerDisplay_AbilityPopupRemove(BtlServerFlow *flow, BattleVren *creature) {
  BtlServerCmdQueue_Put(flow->cmdQueue, SC_ABILITY_POPUP_OUT, Id(creature));
}
void ServerDisplay_UseHeldItem(BtlServerFlow *flow, BattleVren *creature) {
  BtlServerCmdQueue_Put(flow->cmdQueue, SC_USE_HELD_ITEM, Id(creature));
}

// Changes the creature on the server as well as queueing the command, so a caller must not add the
// PP itself. The one flag picks both the call and the command id, which keeps the replay on the
// same kind of PP. The queue masks the slot and amount to the field widths of the command's
// format.
void ServerDisplay_RecoverPP(BtlServerFlow *flow, BattleVren *creature, u32 slot, u32 amount, BOOL original) {
  if (original) Move_IncrementPP_Org(creature, slot, amount);
  else Move_IncrementPP(creature, slot, amount);
  BtlServerCmdQueue_Put(flow->cmdQueue, original ? SC_OP_ADD_ORIGINAL_PP : SC_OP_ADD_PP, Id(creature), slot, amount);
}

void ServerDisplay_SetMessage(BtlServerFlow *flow, u16 message, u32 argc, const u32 *args) {
  PutMessage(flow, SC_MSG_SET, message, FALSE, 0, argc, args);
}
void ServerDisplay_SetMessageEx(BtlServerFlow *flow, u16 message, s16 sound, u32 argc, const u32 *args) {
  PutMessage(flow, SC_MSG_SET_SE, message, TRUE, sound, argc, args);
}
void ServerDisplay_StandardMessageEx(BtlServerFlow *flow, u16 message, s16 sound, u32 argc, const u32 *args) {
  PutMessage(flow, SC_MSG_STD_SE, message, TRUE, sound, argc, args);
}

// ---------------------------------------------------------------- event services

// Raised without skip checks, so a temporary item acts even where held
// items are suppressed.
void ServerEvent_EquipTempItem(BtlServerFlow *flow, BattleVren *creature, u8 userId) {
  BattleEventVar_Push();
  BattleEventVar_SetValue(VAR_VREN_ID, (s32)Id(creature));
  BattleEventVar_SetValue(VAR_ATTACKER_ID, userId);
  BattleEvent_ForceCallHandlers(flow, EVENT_USE_TEMP_ITEM);
  BattleEventVar_Pop();
}

// Judges one defender type per call, so a defender with two types takes a call for each. A forced
// neutral result wins over everything and skips the type lookup.
u32 ServerEvent_CheckTypeEffectiveness(BtlServerFlow *flow, BattleVren *attacker, BattleVren *defender, u32 moveType,
                                       u32 defenderType) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ATTACKER_ID, (s32)Id(attacker));
  BattleEventVar_SetConstValue(VAR_DEFENDER_ID, (s32)Id(defender));
  BattleEventVar_SetConstValue(VAR_DEFENDER_TYPE, (s32)defenderType);
  BattleEventVar_SetConstValue(VAR_MOVE_TYPE, (s32)moveType);
  // Both flags are read back whether or not a handler answers, so they must start at 0.
  BattleEventVar_SetRewriteOnceValue(VAR_IGNORE_FLAG, 0);
  BattleEventVar_SetRewriteOnceValue(VAR_FORCE_NEUTRAL, 0);
  // This runs inside the frame, after the flags are set, so an answer it leaves there is read
  // below along with the handlers'.
  Condition_CheckTypeImmunity(flow, defender);
  BattleEvent_CallHandlers(flow, EVENT_CHECK_TYPE_EFFECTIVENESS);
  // The answers live in the frame, so they are copied to locals before the pop.
  const BOOL neutral = BattleEventVar_GetValue(VAR_FORCE_NEUTRAL) != 0;
  const BOOL ignore = BattleEventVar_GetValue(VAR_IGNORE_FLAG) != 0;
  BattleEventVar_Pop();
  if (neutral) return EFFECTIVENESS_NEUTRAL;
  const u32 e = GetTypeEffectiveness(moveType, defenderType);
  // The ignore flag lifts only a result of 0, which becomes 3; any other result stands even with
  // the flag set.
  return e == 0 && ignore ? (u32)EFFECTIVENESS_NEUTRAL : e;
}

BOOL ServerEvent_CheckFloating(BtlServerFlow *flow, BattleVren *creature, BOOL countFlyingType) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_VREN_ID, (s32)Id(creature));
  // The starting answer, which stands if nobody rewrites it: TRUE only for a Flying type when the
  // caller counts that type. With countFlyingType FALSE the types are not looked at.
  BattleEventVar_SetRewriteOnceValue(VAR_GENERAL_FLAG, countFlyingType && HasType(creature, TYPE_FLYING));
  BattleEventVar_SetRewriteOnceValue(VAR_FAIL_FLAG, 0);
  BattleEvent_CallHandlers(flow, EVENT_CHECK_FLOATING);
  Condition_CheckFloating(flow, creature);
  const BOOL fail = BattleEventVar_GetValue(VAR_FAIL_FLAG) != 0;
  const BOOL floating = BattleEventVar_GetValue(VAR_GENERAL_FLAG) != 0;
  BattleEventVar_Pop();
  // The fail flag is a veto: a creature that starts as floating through its type still gives FALSE
  // once the flag is set.
  return fail ? FALSE : floating;
}

BOOL ServerControl_CheckFloating(BtlServerFlow *flow, BattleVren *creature, BOOL countFlyingType) {
  // Gravity settles the answer before the event is raised, so no handler runs. Calling
  // ServerEvent_CheckFloating directly skips this test.
  if (IsFieldEffectActive(FIELD_GRAVITY)) return FALSE;
  return ServerEvent_CheckFloating(flow, creature, countFlyingType);
}

void ServerEvent_FloatingImmune(BtlServerFlow *flow, BattleVren *creature) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_VREN_ID, (s32)Id(creature));
  BattleEvent_CallHandlers(flow, EVENT_FLOATING_IMMUNE);
  BattleEventVar_Pop();
}

// A handler that shows its own message answers for the immunity; else the
// plain "doesn't affect".
void ServerControl_FloatingImmune(BtlServerFlow *flow, BattleVren *creature) {
  // The handler state is saved around the event, and the result must be read before PopState puts
  // the earlier state back. Any result other than RESULT_SUCCEEDED leads to the plain message.
  const u32 saved = PushState(&flow->handlerState);
  ServerEvent_FloatingImmune(flow, creature);
  const u32 result = BattleHandler_Result(flow);
  PopState(&flow->handlerState, saved);
  if (result != RESULT_SUCCEEDED) ServerDisplay_DoesntAffect(flow, creature);
}

// Lowers no PP itself; it only reports whether the general flag, which starts at 0, was set during
// the event.
BOOL ServerEvent_DecrementPP(BtlServerFlow *flow, BattleVren *creature, u32 slot) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_VREN_ID, (s32)Id(creature));
  BattleEventVar_SetConstValue(VAR_MOVE_SLOT, (s32)slot);
  BattleEventVar_SetRewriteOnceValue(VAR_GENERAL_FLAG, 0);
  BattleEvent_CallHandlers(flow, EVENT_DECREMENT_PP);
  const BOOL useItem = BattleEventVar_GetValue(VAR_GENERAL_FLAG) != 0;
  BattleEventVar_Pop();
  return useItem;
}

// TRUE means the item was refused, not accepted; with no answer from a handler the result is
// FALSE. ServerEvent_ItemSetFailed is a separate event that the caller has to raise.
BOOL ServerEvent_CheckItemSet(BtlServerFlow *flow, BattleVren *creature, u16 item) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_VREN_ID, (s32)Id(creature));
  BattleEventVar_SetConstValue(VAR_ITEM_ID, item);
  BattleEventVar_SetRewriteOnceValue(VAR_FAIL_FLAG, 0);
  BattleEvent_CallHandlers(flow, EVENT_CHECK_ITEM_SET);
  const BOOL fail = BattleEventVar_GetValue(VAR_FAIL_FLAG) != 0;
  BattleEventVar_Pop();
  return fail;
}

void ServerEvent_ItemSetFailed(BtlServerFlow *flow, BattleVren *creature) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_VREN_ID, (s32)Id(creature));
  BattleEvent_CallHandlers(flow, EVENT_ITEM_SET_FAILED);
  BattleEventVar_Pop();
}

// The condition is both input and output, so the pointer must be valid on entry. If no handler
// changes the value, the caller gets back the one it passed.
void ServerEvent_CheckSideEffectParam(BtlServerFlow *flow, u8 userId, u32 sideEffect, u32 side, u32 *condition) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_VREN_ID, userId);
  BattleEventVar_SetConstValue(VAR_SIDE, (s32)side);
  BattleEventVar_SetConstValue(VAR_SIDE_EFFECT, (s32)sideEffect);
  BattleEventVar_SetValue(VAR_CONDITION_VALUE, (s32)*condition);
  BattleEvent_CallHandlers(flow, EVENT_CHECK_SIDE_EFFECT_PARAM);
  *condition = (u32)BattleEventVar_GetValue(VAR_CONDITION_VALUE);
  BattleEventVar_Pop();
}

// Sets no variables: the handlers get an empty frame, and no answer is read back.
void ServerEvent_NotifyAirLock(BtlServerFlow *flow) {
  BattleEventVar_Push();
  BattleEvent_CallHandlers(flow, EVENT_NOTIFY_AIR_LOCK);
  BattleEventVar_Pop();
}

} // namespace QZ_NS
