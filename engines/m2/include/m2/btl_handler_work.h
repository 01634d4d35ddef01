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
  EFFCMD_RECOVER_PP = 9,
  EFFCMD_CURE_CONDITION = 11,
  EFFCMD_ADD_CONDITION = 12,
  EFFCMD_FAINT = 19,
  EFFCMD_REMOVE_SIDE_EFFECTS = 26,
  EFFCMD_CHECK_HELD_ITEM = 33,
  EFFCMD_DELAY_MOVE_DAMAGE = 39,
  EFFCMD_BATON_PASS = 42,
  EFFCMD_EFFECT_AT_POS = 55,
};

// Header bits past the size: the ability pop-up around the effect, run only
// when the command before succeeded, skip when the user has fainted.
enum : u32 {
  EFFCMD_FLAG_POPUP = 1u << 23,
  EFFCMD_FLAG_AFTER_SUCCESS = 1u << 24,
  EFFCMD_FLAG_USER_ALIVE = 1u << 25,
};

enum : u32 { EFFCMD_IDS_MAX = 6 };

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

struct BtlEffRecoverHp {
  BtlHandlerWorkHeader header;
  u16 amount;
  u8 target;
  u8 ignoreHealBlock;
  BtlHandlerString message;
};

struct BtlEffRecoverPp {
  BtlHandlerWorkHeader header;
  u8 amount;
  u8 target;
  u8 slot;
  u8 options; // bit 0 the current move set, bit 1 even if the target cannot battle
  BtlHandlerString message;
};

// The side effects to remove, as a flag set: byte 0 its length, then a bit per id.
struct BtlEffRemoveSideEffects {
  BtlHandlerWorkHeader header;
  u8 flags[3];
  u8 side;
};

struct BtlEffDelayMoveDamage {
  BtlHandlerWorkHeader header;
  u8 attacker;
  u8 target;
  u16 move;
};

struct BtlEffBatonPass {
  BtlHandlerWorkHeader header;
  u8 from;
  u8 to;
};

struct BtlEffEffectAtPos {
  BtlHandlerWorkHeader header;
  s16 effect;
  u8 from;
  u8 to;
  s16 parameter;
  u8 option;
  u8 hideMessageFirst;
  BtlHandlerString message;
};

// The program's own size of a record of the type (0 for none; only the
// header for a type whose record is not laid out here).
constexpr u32 BtlHandlerWork_LayoutSize(u32 type) {
  switch (type) {
  case EFFCMD_MESSAGE: return sizeof(BtlEffMessage);
  case EFFCMD_DRAIN: return sizeof(BtlEffDrain);
  case EFFCMD_DAMAGE: return sizeof(BtlEffDamage);
  case EFFCMD_CURE_CONDITION: return sizeof(BtlEffCureCondition);
  case EFFCMD_ADD_CONDITION: return sizeof(BtlEffAddCondition);
  case EFFCMD_FAINT: return sizeof(BtlEffFaint);
  case EFFCMD_CHECK_HELD_ITEM: return sizeof(BtlEffCheckHeldItem);
  case EFFCMD_RECOVER_HP: return sizeof(BtlEffRecoverHp);
  case EFFCMD_RECOVER_PP: return sizeof(BtlEffRecoverPp);
  case EFFCMD_REMOVE_SIDE_EFFECTS: return sizeof(BtlEffRemoveSideEffects);
  case EFFCMD_DELAY_MOVE_DAMAGE: return sizeof(BtlEffDelayMoveDamage);
  case EFFCMD_BATON_PASS: return sizeof(BtlEffBatonPass);
  case EFFCMD_EFFECT_AT_POS: return sizeof(BtlEffEffectAtPos);
  case 13: return 0;
  default: return type < BTL_HANDLER_WORK_TYPES ? sizeof(BtlHandlerWorkHeader) : 0;
  }
}

// A record on the flow's work stack, or none; its pop runs it.
BtlHandlerWorkHeader *BattleHandler_PushWork(BtlServerFlow *flow, u32 type, u32 userId);
void BattleHandler_PopWork(BtlServerFlow *flow, BtlHandlerWorkHeader *record);
void BattleHandler_Execute(BtlServerFlow *flow, BtlHandlerWorkHeader *record);

// A typed record, or none.
template <class Record> Record *BattleHandler_Push(BtlServerFlow *flow, u32 type, u32 userId) {
  return reinterpret_cast<Record *>(BattleHandler_PushWork(flow, type, userId));
}

} // namespace QZ_NS
