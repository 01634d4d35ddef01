// Moves that lay a lasting effect on one side of the field: the screens, the
// shields and the wind on the user's own side, the hazards on the side of
// its opponents. The handlers only ask for the effect; what it does, how
// long it lasts once a holder's item has had its say, and how hazards stack
// are the side effects' own. A refused effect fails the command, so its
// message is never shown and the move reports its failure.
#include "m2/btl_move_side.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_main.h"
#include "m2/btl_side_effect.h"
#include "m2/btl_svflow.h"

namespace QZ_NS {

namespace {

// Turns eight moves into requests for a side effect. A handler chooses the effect, its length and
// its message; Own or Opposing derives the side from the owner's id; and CommonCreateSideEffect
// checks that the owner is the attacker, then pushes, fills and pops a single command. Nothing is
// remembered between calls, so using a move again sends the same request. The tables and
// MoveEventAdd functions at the end bind one handler to each move.
enum : u32 {
  MSG_STANDARD = 1,
  MSG_REFLECT = 124, MSG_LIGHT_SCREEN = 128, MSG_SAFEGUARD = 132, MSG_MIST = 136, MSG_TAILWIND = 140,
  MSG_SPIKES = 148, MSG_TOXIC_SPIKES = 152, MSG_STEALTH_ROCK = 156,
  // Starting lengths, packed by the handlers into the command's value.
  SCREEN_TURNS = 5, TAILWIND_TURNS = 4,
};

// `value` must arrive already packed, as a number of turns or as permanent; it is passed on
// untouched.
void CommonCreateSideEffect(BtlServerFlow *flow, u8 owner, u32 side, u32 effect, u32 value, u32 message) {
  // The only attacker test for these moves, so a handler that went round this function would also
  // answer for moves used by others.
  if (BattleEventVar_GetValue(VAR_ATTACKER_ID) != owner) return;
  auto *r = BattleHandler_Push<BtlEffAddSideEffect>(flow, EFFCMD_ADD_SIDE_EFFECT, owner);
  // Without a record there is nothing to fill or pop, and the effect is simply not asked for.
  if (!r) return;
  r->effect = effect;
  r->value = value;
  r->side = (u8)side;
  BattleHandler_StrSetup(&r->message, MSG_STANDARD, message);
  // The side fills the text's argument, so the message names a side of the field rather than a
  // creature.
  BattleHandler_AddArg(&r->message, side);
  BattleHandler_PopWork(flow, &r->header);
}

// The side is worked out before the attacker test, which comes only inside the call.
void Own(BtlServerFlow *flow, u8 owner, u32 effect, u32 value, u32 message) {
  CommonCreateSideEffect(flow, owner, GetSideFromVrenID(owner), effect, value, message);
}
// Takes no value because a hazard has no turn count: the condition is made permanent, and
// something other than time must end it.
void Opposing(BtlServerFlow *flow, u8 owner, u32 effect, u32 message) {
  CommonCreateSideEffect(flow, owner, GetSideFromOpposingVrenID(owner), effect, MakeConditionPermanent(), message);
}

// If the owner is the attacker, this ends as one command holding SIDE_REFLECT, the owner's side
// and 5 turns; if not, nothing is pushed.
void HandlerReflect(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  Own(flow, owner, SIDE_REFLECT, SetConditionTurns(SCREEN_TURNS), MSG_REFLECT);
}
void HandlerLightScreen(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  Own(flow, owner, SIDE_LIGHT_SCREEN, SetConditionTurns(SCREEN_TURNS), MSG_LIGHT_SCREEN);
}
// Safeguard and Mist share the screens' 5 turns, so changing SCREEN_TURNS alters all four moves.
void HandlerSafeguard(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  Own(flow, owner, SIDE_SAFEGUARD, SetConditionTurns(SCREEN_TURNS), MSG_SAFEGUARD);
}
void HandlerMist(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  Own(flow, owner, SIDE_MIST, SetConditionTurns(SCREEN_TURNS), MSG_MIST);
}
// The one timed effect with a length of its own, 4 turns.
void HandlerTailwind(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  Own(flow, owner, SIDE_TAILWIND, SetConditionTurns(TAILWIND_TURNS), MSG_TAILWIND);
}
// No layers are counted here; a second use sends an identical command.
void HandlerSpikes(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  Opposing(flow, owner, SIDE_SPIKES, MSG_SPIKES);
}
void HandlerToxicSpikes(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  Opposing(flow, owner, SIDE_TOXIC_SPIKES, MSG_TOXIC_SPIKES);
}
void HandlerStealthRock(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  Opposing(flow, owner, SIDE_STEALTH_ROCK, MSG_STEALTH_ROCK);
}

// The count comes from the array's type, so it follows the table if a row is added.
template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *count) {
  *count = (u32)N;
  return rows;
}

} // namespace

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
QZ_MACHDATA static BattleEventHandlerRow sHandlersReflect[1] = {{0, HandlerReflect}};
// The layout string follows the row's fields, an event id and then a handler pointer, and must
// change along with them.
QZ_ASSET(QZ_GAME_CODE, "btl_move_side_sHandlersReflect", sHandlersReflect, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersLightScreen[1] = {{0, HandlerLightScreen}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_side_sHandlersLightScreen", sHandlersLightScreen, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSafeguard[1] = {{0, HandlerSafeguard}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_side_sHandlersSafeguard", sHandlersSafeguard, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersMist[1] = {{0, HandlerMist}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_side_sHandlersMist", sHandlersMist, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersTailwind[1] = {{0, HandlerTailwind}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_side_sHandlersTailwind", sHandlersTailwind, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSpikes[1] = {{0, HandlerSpikes}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_side_sHandlersSpikes", sHandlersSpikes, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersToxicSpikes[1] = {{0, HandlerToxicSpikes}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_side_sHandlersToxicSpikes", sHandlersToxicSpikes, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersStealthRock[1] = {{0, HandlerStealthRock}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_side_sHandlersStealthRock", sHandlersStealthRock, "u32,ptr")

const BattleEventHandlerRow *MoveEventAddReflect(u32 *count) { return List(sHandlersReflect, count); }
// Returns a static table that stays valid for the whole run, and writes 1 to `count`.
const BattleEventHandlerRow *MoveEventAddLightScreen(u32 *count) { return List(sHandlersLightScreen, count); }
const BattleEventHandlerRow *MoveEventAddSafeguard(u32 *count) { return List(sHandlersSafeguard, count); }
const BattleEventHandlerRow *MoveEventAddMist(u32 *count) { return List(sHandlersMist, count); }
const BattleEventHandlerRow *MoveEventAddTailwind(u32 *count) { return List(sHandlersTailwind, count); }
const BattleEventHandlerRow *MoveEventAddSpikes(u32 *count) { return List(sHandlersSpikes, count); }
const BattleEventHandlerRow *MoveEventAddToxicSpikes(u32 *count) { return List(sHandlersToxicSpikes, count); }
const BattleEventHandlerRow *MoveEventAddStealthRock(u32 *count) { return List(sHandlersStealthRock, count); }

} // namespace QZ_NS
