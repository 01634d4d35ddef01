// The battle's working copy of each creature on the field: its values from
// the party plus what exists only in battle, read and written by id.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleContext;
struct BattleSystem;

// Parameter ids of BattleVren_Get, BattleVren_Set and BattleVren_AddVal.
enum : u32 {
  BVP_SPECIES = 0,
  BVP_ATTACK = 1,
  BVP_DEFENSE = 2,
  BVP_SPEED = 3,
  BVP_SP_ATTACK = 4,
  BVP_SP_DEFENSE = 5,
  BVP_MOVE1 = 6,
  BVP_HP_IV = 10,
  BVP_SP_DEFENSE_IV = 15,
  BVP_IS_EGG = 16,
  BVP_HAS_NICKNAME = 17,
  BVP_HP_STAGE = 18,
  BVP_EVASION_STAGE = 25,
  BVP_ABILITY = 26,
  BVP_TYPE1 = 27,
  BVP_TYPE2 = 28,
  BVP_GENDER = 29,
  BVP_IS_SHINY = 30,
  BVP_PP1 = 31,
  BVP_PP_UPS1 = 35,
  BVP_MAX_PP1 = 39,
  BVP_LEVEL = 43,
  BVP_FRIENDSHIP = 44,
  BVP_NICKNAME = 45,
  BVP_NICKNAME_STRING = 46,
  BVP_CUR_HP = 47,
  BVP_MAX_HP = 48,
  BVP_OT_NAME = 49,
  BVP_EXP = 50,
  BVP_PERSONALITY = 51,
  BVP_STATUS = 52,
  BVP_VOLATILE_STATUS = 53,
  BVP_OT_ID = 54,
  BVP_HELD_ITEM = 55,
  BVP_TIMES_HIT = 56,
  BVP_TRAINER_MESSAGE_FLAGS = 57,
  BVP_OT_GENDER = 58,
  BVP_MOVE_EFFECTS_MASK = 59,
  BVP_MOVE_EFFECTS_PREV = 60,
  BVP_DISABLE_TURNS = 61,
  BVP_QUICK_CLAW = 86,
  BVP_RECHARGE_TURN = 87,
  BVP_ENTRY_TURN = 88,
  BVP_SLOW_START_TURN = 89,
  BVP_SUBSTITUTE_HP = 90,
  BVP_TRANSFORMED_PERSONALITY = 91,
  BVP_DISABLED_MOVE = 92,
  BVP_ENCORED_MOVE = 93,
  BVP_BIND_MOVE = 94,
  BVP_ITEM_HP_RECOVERY = 95,
  BVP_SLOW_START_ANNOUNCED = 96,
  BVP_SLOW_START_FINISHED = 97,
  BVP_FORM = 98,
  BVP_INDIRECT = 100,
};

enum : u32 {
  BATTLER_STAGE_NEUTRAL = 6,
  BATTLER_STAGE_MAX = 12,
  BATTLER_NICKNAME_CHARS = 11,
  BATTLER_OT_NAME_CHARS = 8,
};

// Counters and values of the moves' effects, cleared as a whole on a
// switch and a faint. `bits` packs the small counters and marks.
struct BattleVrenMoveEffects {
  u64 bits;
  s32 rechargeTurn;
  s32 entryTurn;
  s32 slowStartTurn;
  s32 meFirstTurn;
  s32 substituteHP;
  u32 transformedPersonality;
  u16 disabledMove;
  u16 bindMove;
  u16 encoredMove;
  u16 encoredSlot;
  u16 lastResortMoves[4];
  u16 choiceLockedMove;
  u16 transformedGender;
  u32 itemHpRecovery;
};

struct BattleVren {
  u16 species;
  u16 attack, defense, speed, spAttack, spDefense;
  u16 moves[4];
  u32 ivs;  // six 5-bit values, then the egg and nickname bits
  s8 statStages[8];
  u32 weight;
  u8 type1, type2;
  u8 formShiny;  // form in bits 0-4, shiny in bit 5
  u8 ability;
  u16 announced;
  u8 pp[4];
  u8 ppUps[4];
  u8 level;
  u8 friendship;
  u16 nickname[BATTLER_NICKNAME_CHARS];
  s32 curHP;
  u32 maxHP;
  u16 otName[BATTLER_OT_NAME_CHARS];
  u32 exp;
  u32 personality;
  u32 status;
  u32 volatileStatus;
  u32 otId;
  u16 heldItem;
  u8 timesHit;
  u8 trainerMessageFlags;
  u8 genders;  // the creature's in bits 0-3, its first owner's in 4-7
  u8 ball;
  u32 moveEffectsMask;
  u32 moveEffectsPrev;
  BattleVrenMoveEffects moveEffects;
};

u32 BattleVren_Get(BattleContext *ctx, u32 battler, u32 id, void *buffer);
void BattleVren_Set(BattleContext *ctx, u32 battler, u32 id, const void *source);
void BattleVren_AddVal(BattleVren *vren, u32 id, s32 amount);
void Battler_AddVal(BattleContext *ctx, u32 battler, u32 id, s32 amount);
u8 Battler_VrenType(BattleContext *ctx, u32 battler, u32 id);
// Fills a battler's record from a creature of its party as it enters.
void BattleSystem_InitBattleVren(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 partySlot);
// Takes again what changes outside the battle rules (level, bag items).
void BattleSystem_ReloadVoskel(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 partySlot);
// Sends what the battle changed (HP, item, moves, status) back to the
// battler's party creature; with no item left the AI forgets the one it saw.
void BattleVren_CopyToParty(BattleSystem *sys, BattleContext *ctx, u32 battler);

}  // namespace QZ_NS
