// Effect command records: what a handler pushes on the work stack, fills
// and hands back to be run. Each record starts with the header word.
#pragma once
#include "m2/btl_handler_state.h"
#include "m2/btl_svflow.h"

namespace QZ_NS {

enum : u32 {
  EFFCMD_USE_HELD_ITEM = 0,
  EFFCMD_USE_ITEM_ANIMATION = 1,
  EFFCMD_ABILITY_POPUP_ADD = 2,
  EFFCMD_ABILITY_POPUP_REMOVE = 3,
  EFFCMD_MESSAGE = 4,
  EFFCMD_RECOVER_HP = 5,
  EFFCMD_DRAIN = 6,
  EFFCMD_DAMAGE = 7,
  EFFCMD_CHANGE_HP = 8,
  EFFCMD_RECOVER_PP = 9,
  EFFCMD_DECREMENT_PP = 10,
  EFFCMD_CURE_CONDITION = 11,
  EFFCMD_ADD_CONDITION = 12,
  EFFCMD_STAT_CHANGE = 14,
  EFFCMD_SET_STAT_STAGES = 15,
  EFFCMD_RESET_STAT_STAGES = 16,
  EFFCMD_SET_STAT_VALUES = 17,
  EFFCMD_RECOVER_STAT_STAGES = 18,
  EFFCMD_FAINT = 19,
  EFFCMD_CHANGE_TYPE = 20,
  EFFCMD_SET_TURN_FLAG = 21,
  EFFCMD_RESET_TURN_FLAG = 22,
  EFFCMD_SET_CONTINUE_FLAG = 23,
  EFFCMD_RESET_CONTINUE_FLAG = 24,
  EFFCMD_ADD_SIDE_EFFECT = 25,
  EFFCMD_REMOVE_SIDE_EFFECTS = 26,
  EFFCMD_ADD_FIELD_EFFECT = 27,
  EFFCMD_REMOVE_FIELD_EFFECT = 28,
  EFFCMD_CHANGE_WEATHER = 29,
  EFFCMD_ADD_POS_EFFECT = 30,
  EFFCMD_CHANGE_ABILITY = 31,
  EFFCMD_SET_ITEM = 32,
  EFFCMD_CHECK_HELD_ITEM = 33,
  EFFCMD_FORCE_USE_ITEM = 34,
  EFFCMD_CONSUME_ITEM = 35,
  EFFCMD_SWAP_ITEM = 36,
  EFFCMD_UPDATE_MOVE = 37,
  EFFCMD_SET_COUNTER = 38,
  EFFCMD_DELAY_MOVE_DAMAGE = 39,
  EFFCMD_QUIT_BATTLE = 40,
  EFFCMD_SWITCH = 41,
  EFFCMD_BATON_PASS = 42,
  EFFCMD_FLINCH = 43,
  EFFCMD_REVIVE = 44,
  EFFCMD_SET_WEIGHT = 45,
  EFFCMD_FORCE_SWITCH = 46,
  EFFCMD_INTERRUPT_ACTION = 47,
  EFFCMD_INTERRUPT_MOVE = 48,
  EFFCMD_SEND_LAST = 49,
  EFFCMD_SWAP_POSITIONS = 50,
  EFFCMD_TRANSFORM = 51,
  EFFCMD_ILLUSION_BREAK = 52,
  EFFCMD_GRAVITY_CHECK = 53,
  EFFCMD_HIDE_TURN_CANCEL = 54,
  EFFCMD_EFFECT_AT_POS = 55,
  EFFCMD_REMOVE_MESSAGE_WINDOW = 56,
  EFFCMD_CHANGE_FORM = 57,
  EFFCMD_SET_MOVE_EFFECT_INDEX = 58,
  EFFCMD_ENABLE_MOVE_EFFECT = 59,
};

// Header bits past the size: the ability pop-up around the effect, run only
// when the command before succeeded, skip when the user has fainted.
enum : u32 {
  EFFCMD_FLAG_POPUP = 1u << 23,
  EFFCMD_FLAG_AFTER_SUCCESS = 1u << 24,
  EFFCMD_FLAG_USER_ALIVE = 1u << 25,
};

// No handler lists more creatures than a battle has positions; a count past
// that is cut to it.
enum : u32 { EFFCMD_IDS_MAX = 6, EFFCMD_POS_PARAMS = 4, EFFCMD_FLAG_SET_BYTES = 3 };

struct BtlEffMessage {
  BtlHandlerWorkHeader header;
  BtlHandlerString message;
};

struct BtlEffDrain {
  BtlHandlerWorkHeader header;
  s16 amount;
  u8 receiver;
  u8 source; // 31 none
  BtlHandlerString message;
};

struct BtlEffDamage {
  BtlHandlerWorkHeader header;
  u16 amount;
  u8 target;
  u8 options; // bit 0 fail on a semi-invulnerable target, bit 1 play the view effect
  s16 effect;
  u8 effectFrom;
  u8 effectTo;
  BtlHandlerString message;
};

struct BtlEffCureCondition {
  BtlHandlerWorkHeader header;
  u32 code;
  u8 ids[EFFCMD_IDS_MAX];
  u8 count;
  u8 ownMessage;
  BtlHandlerString message;
};

struct BtlEffAddCondition {
  BtlHandlerWorkHeader header;
  u32 condition;
  u32 value;
  u8 reportFailure;
  u8 noStandardMessage;
  u8 noItemReaction;
  u8 target;
  u8 overwriteMode;
  BtlHandlerString message;
};

struct BtlEffFaint {
  BtlHandlerWorkHeader header;
  u8 target;
  u8 evenIfFainted;
  BtlHandlerString message;
};

struct BtlEffCheckHeldItem {
  BtlHandlerWorkHeader header;
  u8 target;
  u32 cause;
};

struct BtlEffUseHeldItem {
  BtlHandlerWorkHeader header;
  u8 options; // bit 0 fail at full HP, bit 1 act even when fainted
};

struct BtlEffEffectAtPos {
  BtlHandlerWorkHeader header;
  s16 effect;
  u8 from;
  u8 to;
  s16 parameter;
  u8 option;
  u8 hideWindowFirst;
  BtlHandlerString message;
};

struct BtlEffRecoverHP {
  BtlHandlerWorkHeader header;
  u16 amount;
  u8 target;
  u8 ignoreHealBlock;
  BtlHandlerString message;
};

struct BtlEffChangeHP {
  BtlHandlerWorkHeader header;
  u8 count;
  u8 noGaugeUpdate;
  u8 noItemReaction;
  u8 ids[EFFCMD_IDS_MAX];
  s32 amounts[EFFCMD_IDS_MAX];
};

// Recovering and lowering PP share one layout.
struct BtlEffPP {
  BtlHandlerWorkHeader header;
  u8 amount;
  u8 target;
  u8 slot;
  u8 options; // recover: bit 0 the current move set, bit 1 even when unable to battle; lower: bit 1 even when fainted
  BtlHandlerString message;
};

struct BtlEffStatChange {
  BtlHandlerWorkHeader header;
  u32 stat;
  u32 cause;
  s8 stages;
  u8 noStandardMessage;
  u8 reportFailure;
  u8 count;
  u8 ids[EFFCMD_IDS_MAX];
  BtlHandlerString message;
};

struct BtlEffSetStatStages {
  BtlHandlerWorkHeader header;
  u8 target;
  u8 stages[7]; // stats 1 to 7, as the creature stores them
};

struct BtlEffResetStatStages {
  BtlHandlerWorkHeader header;
  u8 count;
  u8 ids[EFFCMD_IDS_MAX];
};

struct BtlEffSetStatValues {
  BtlHandlerWorkHeader header;
  s16 values[5]; // attack, defense, special attack, special defense, speed
  u8 target;
  u8 mask;       // bit n sets values[n]
  BtlHandlerString message;
};

// One target and nothing else: recovering stat stages.
struct BtlEffTarget {
  BtlHandlerWorkHeader header;
  u8 target;
};

struct BtlEffChangeType {
  BtlHandlerWorkHeader header;
  u16 typePair;
  u8 target;
  u8 noMessage;
};

// A turn flag or a condition flag, set or cleared.
struct BtlEffFlag {
  BtlHandlerWorkHeader header;
  u32 flag;
  u8 target;
};

struct BtlEffAddSideEffect {
  BtlHandlerWorkHeader header;
  u32 effect;
  u32 value;
  u8 side;
  BtlHandlerString message;
};

// A flag set: its length byte (itself included), then a bit per id.
struct BtlEffRemoveSideEffects {
  BtlHandlerWorkHeader header;
  u8 flags[EFFCMD_FLAG_SET_BYTES];
  u8 side;
};

struct BtlEffAddFieldEffect {
  BtlHandlerWorkHeader header;
  u32 effect;
  u32 value;
  u8 addAsDependent;
  BtlHandlerString message;
};

struct BtlEffRemoveFieldEffect {
  BtlHandlerWorkHeader header;
  u32 effect;
};

struct BtlEffChangeWeather {
  BtlHandlerWorkHeader header;
  u8 weather;
  u8 turns;
  u8 suppressionNotice;
  BtlHandlerString message;
};

struct BtlEffAddPosEffect {
  BtlHandlerWorkHeader header;
  u32 effect;
  u8 pos;
  u32 parameters[EFFCMD_POS_PARAMS];
  u8 parameterCount;
};

struct BtlEffChangeAbility {
  BtlHandlerWorkHeader header;
  u16 ability;
  u8 target;
  u8 evenIfUnchanged;
  BtlHandlerString message;
};

struct BtlEffSetItem {
  BtlHandlerWorkHeader header;
  u16 item; // 0 takes it away
  u8 target;
  u8 clearTargetConsumed;
  u8 clearOtherConsumed;
  u8 other;
  BtlHandlerString message;
};

struct BtlEffForceUseItem {
  BtlHandlerWorkHeader header;
  u8 target;
  u16 item;
};

struct BtlEffConsumeItem {
  BtlHandlerWorkHeader header;
  u32 silent;
  BtlHandlerString message;
};

struct BtlEffSwapItem {
  BtlHandlerWorkHeader header;
  u8 partner;
  BtlHandlerString messages[3];
};

struct BtlEffUpdateMove {
  BtlHandlerWorkHeader header;
  u8 target;
  u8 slot;
  u8 ppCap; // 0 none
  u8 permanent;
  u16 move;
};

struct BtlEffSetCounter {
  BtlHandlerWorkHeader header;
  u8 target;
  u8 counter;
  u8 value;
};

struct BtlEffDelayMoveDamage {
  BtlHandlerWorkHeader header;
  u8 attacker;
  u8 target;
  u16 move;
};

struct BtlEffSwitch {
  BtlHandlerWorkHeader header;
  BtlHandlerString messageBefore;
  BtlHandlerString messageAfter;
  u8 leaving;
  u8 noInterrupt;
};

struct BtlEffBatonPass {
  BtlHandlerWorkHeader header;
  u8 from;
  u8 to;
};

struct BtlEffFlinch {
  BtlHandlerWorkHeader header;
  u8 target;
  u8 chance;
};

struct BtlEffRevive {
  BtlHandlerWorkHeader header;
  u8 target;
  u16 hp;
  BtlHandlerString message;
};

struct BtlEffSetWeight {
  BtlHandlerWorkHeader header;
  u8 target;
  u16 weight;
  BtlHandlerString message;
};

struct BtlEffForceSwitch {
  BtlHandlerWorkHeader header;
  s16 switchOutEffect;
  u8 target;
  u8 mode; // low 4 bits the forced mode, high 4 bits the option passed on
  BtlHandlerString message;
};

// A target and its message: moving an action up or to the end, breaking an
// illusion.
struct BtlEffTargetMessage {
  BtlHandlerWorkHeader header;
  u8 target;
  BtlHandlerString message;
};

struct BtlEffInterruptMove {
  BtlHandlerWorkHeader header;
  u16 move;
};

struct BtlEffSwapPositions {
  BtlHandlerWorkHeader header;
  u8 first;
  u8 second;
  BtlHandlerString message;
};

struct BtlEffTransform {
  BtlHandlerWorkHeader header;
  u8 model;
  BtlHandlerString message;
};

struct BtlEffHideTurnCancel {
  BtlHandlerWorkHeader header;
  u8 target;
  u32 flag;
  BtlHandlerString message;
};

struct BtlEffChangeForm {
  BtlHandlerWorkHeader header;
  u8 target;
  u8 form;
  BtlHandlerString message;
};

struct BtlEffSetMoveEffectIndex {
  BtlHandlerWorkHeader header;
  u8 index;
};

// The program's own size of a record of the type (0 for none; only the
// header for a type whose record is not laid out here).
static constexpr u32 BtlHandlerWork_LayoutSize(u32 type) {
  switch (type) {
  case EFFCMD_USE_HELD_ITEM: return sizeof(BtlEffUseHeldItem);
  case EFFCMD_MESSAGE: return sizeof(BtlEffMessage);
  case EFFCMD_EFFECT_AT_POS: return sizeof(BtlEffEffectAtPos);
  case EFFCMD_RECOVER_HP: return sizeof(BtlEffRecoverHP);
  case EFFCMD_DRAIN: return sizeof(BtlEffDrain);
  case EFFCMD_DAMAGE: return sizeof(BtlEffDamage);
  case EFFCMD_CHANGE_HP: return sizeof(BtlEffChangeHP);
  case EFFCMD_RECOVER_PP:
  case EFFCMD_DECREMENT_PP: return sizeof(BtlEffPP);
  case EFFCMD_CURE_CONDITION: return sizeof(BtlEffCureCondition);
  case EFFCMD_ADD_CONDITION: return sizeof(BtlEffAddCondition);
  case EFFCMD_STAT_CHANGE: return sizeof(BtlEffStatChange);
  case EFFCMD_SET_STAT_STAGES: return sizeof(BtlEffSetStatStages);
  case EFFCMD_RESET_STAT_STAGES: return sizeof(BtlEffResetStatStages);
  case EFFCMD_SET_STAT_VALUES: return sizeof(BtlEffSetStatValues);
  case EFFCMD_RECOVER_STAT_STAGES: return sizeof(BtlEffTarget);
  case EFFCMD_FAINT: return sizeof(BtlEffFaint);
  case EFFCMD_CHANGE_TYPE: return sizeof(BtlEffChangeType);
  case EFFCMD_SET_TURN_FLAG:
  case EFFCMD_RESET_TURN_FLAG:
  case EFFCMD_SET_CONTINUE_FLAG:
  case EFFCMD_RESET_CONTINUE_FLAG: return sizeof(BtlEffFlag);
  case EFFCMD_ADD_SIDE_EFFECT: return sizeof(BtlEffAddSideEffect);
  case EFFCMD_REMOVE_SIDE_EFFECTS: return sizeof(BtlEffRemoveSideEffects);
  case EFFCMD_ADD_FIELD_EFFECT: return sizeof(BtlEffAddFieldEffect);
  case EFFCMD_REMOVE_FIELD_EFFECT: return sizeof(BtlEffRemoveFieldEffect);
  case EFFCMD_CHANGE_WEATHER: return sizeof(BtlEffChangeWeather);
  case EFFCMD_ADD_POS_EFFECT: return sizeof(BtlEffAddPosEffect);
  case EFFCMD_CHANGE_ABILITY: return sizeof(BtlEffChangeAbility);
  case EFFCMD_SET_ITEM: return sizeof(BtlEffSetItem);
  case EFFCMD_CHECK_HELD_ITEM: return sizeof(BtlEffCheckHeldItem);
  case EFFCMD_FORCE_USE_ITEM: return sizeof(BtlEffForceUseItem);
  case EFFCMD_CONSUME_ITEM: return sizeof(BtlEffConsumeItem);
  case EFFCMD_SWAP_ITEM: return sizeof(BtlEffSwapItem);
  case EFFCMD_UPDATE_MOVE: return sizeof(BtlEffUpdateMove);
  case EFFCMD_SET_COUNTER: return sizeof(BtlEffSetCounter);
  case EFFCMD_DELAY_MOVE_DAMAGE: return sizeof(BtlEffDelayMoveDamage);
  case EFFCMD_SWITCH: return sizeof(BtlEffSwitch);
  case EFFCMD_BATON_PASS: return sizeof(BtlEffBatonPass);
  case EFFCMD_FLINCH: return sizeof(BtlEffFlinch);
  case EFFCMD_REVIVE: return sizeof(BtlEffRevive);
  case EFFCMD_SET_WEIGHT: return sizeof(BtlEffSetWeight);
  case EFFCMD_FORCE_SWITCH: return sizeof(BtlEffForceSwitch);
  case EFFCMD_INTERRUPT_ACTION:
  case EFFCMD_SEND_LAST:
  case EFFCMD_ILLUSION_BREAK: return sizeof(BtlEffTargetMessage);
  case EFFCMD_INTERRUPT_MOVE: return sizeof(BtlEffInterruptMove);
  case EFFCMD_SWAP_POSITIONS: return sizeof(BtlEffSwapPositions);
  case EFFCMD_TRANSFORM: return sizeof(BtlEffTransform);
  case EFFCMD_HIDE_TURN_CANCEL: return sizeof(BtlEffHideTurnCancel);
  case EFFCMD_CHANGE_FORM: return sizeof(BtlEffChangeForm);
  case EFFCMD_SET_MOVE_EFFECT_INDEX: return sizeof(BtlEffSetMoveEffectIndex);
  case 13: return 0;
  default: return type < BTL_HANDLER_WORK_TYPES ? sizeof(BtlHandlerWorkHeader) : 0;
  }
}

// A record on the flow's work stack, or none; its pop runs it.
BtlHandlerWorkHeader *BattleHandler_PushWork(BtlServerFlow *flow, u32 type, u32 userId);
void BattleHandler_PopWork(BtlServerFlow *flow, BtlHandlerWorkHeader *record);
void BattleHandler_Execute(BtlServerFlow *flow, BtlHandlerWorkHeader *record);
// Push and run at once, for a command whose fields all stay 0.
void BattleHandler_PushRun(BtlServerFlow *flow, u32 type, u32 userId);
// 0 nothing ran in the current scope, 1 ran and none succeeded, 2 one did.
u32 BtlServerFlow_GetHandlerResult(BtlServerFlow *flow);
void BattleHandler_AddSoundEffect(BtlHandlerString *message, u32 sound);
BOOL BattleHandler_IsFlagSet(const u8 *set, u32 id);
// The next condition a cure code names for the creature, 0 when none is
// left; the code is updated for the next call.
u32 ConvertConditionCode(const BattleVren *creature, u32 *code);

// What the commands ask of the field, side and position effects and the end
// displays.
BattleEventItem *SideEffectEventAdd(u32 side, u32 effect, u32 value);
BOOL ServerDisplay_RemoveSideEffect(u32 side, u32 effect);
void ServerDisplay_SideEffectEnd(BtlServerFlow *flow, u32 effect, u32 side);
BOOL FieldStatusRemoveEffect(u32 effect);
void ServerControl_FieldEffectEnd(BtlServerFlow *flow, u32 effect);
BOOL PosEventAdd(u32 effect, u32 pos, u32 userId, const u32 *parameters, u32 count);

// A typed record, or none.
template <class Record> Record *BattleHandler_Push(BtlServerFlow *flow, u32 type, u32 userId) {
  return reinterpret_cast<Record *>(BattleHandler_PushWork(flow, type, userId));
}

} // namespace QZ_NS
