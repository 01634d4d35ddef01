// The battler records' values by id: each id names a field (or a few bits
// of one) with its width, its sign and the rule an addition follows.
#include "f/battler.h"

#include <cstring>

#include "f/battle_context.h"
#include "f/battler_queries.h"
#include "f/item.h"
#include "f/move_table.h"
#include "f/services.h"
#include "f/string.h"
#include "f/voskel.h"
#include "f/voskel_traits.h"
#include "f/voskzuv_data.h"

namespace QZ_NS {

namespace {

enum AddRule : u8 {
  ADD_NONE,   // an addition is refused
  ADD_KEEP,   // added and cut to the field's width
  ADD_STAGE,  // clamped to the stages' range
  ADD_PP,     // at most the slot's maximum
  ADD_HP,     // at most the maximum HP
  ADD_BYTE,   // clamped to 0..255
};

// Where one id's value lives: `bytes` of the record at `at`, of which
// `bits` from `shift` (0 bits: all of them).
struct Field {
  // Points into the battler's record itself, so a Field is of use only while that record stays in
  // place.
  u8 *at = nullptr;
  u8 bytes = 0, shift = 0, bits = 0;
  bool isSigned = false;
  AddRule add = ADD_NONE;
  u8 slot = 0;
};

// The move-effect counters and marks packed in the effects word, ids
// BVP_DISABLE_TURNS on: shift, width.
constexpr u8 kEffectBits[][2] = {
    {0, 3},  {3, 3},  {6, 2},  {8, 3},  {11, 2}, {13, 2}, {15, 3}, {18, 3}, {21, 3},
    {24, 3}, {27, 3}, {30, 1}, {31, 1}, {32, 2}, {34, 4}, {38, 2}, {40, 2}, {42, 3},
    {45, 3}, {48, 3}, {51, 3}, {54, 1}, {55, 4}, {59, 1}, {60, 1}, {61, 1},
};

template <typename T>
Field Whole(T &value, AddRule add, bool isSigned = false) {
  Field f;
  f.at = (u8 *)&value, f.bytes = sizeof(T), f.add = add, f.isSigned = isSigned;
  return f;
}
template <typename T>
Field Bits(T &word, u8 shift, u8 bits, AddRule add) {
  Field f = Whole(word, add);
  f.shift = shift, f.bits = bits;
  return f;
}

// The field of `id`; a null `at` when the id names none.
Field FieldOf(BattleVren &v, u32 id) {
  if (id >= BVP_MOVE1 && id < BVP_MOVE1 + 4) return Whole(v.moves[id - BVP_MOVE1], ADD_NONE);
  // Five bits per value in id order: the first sits at bit 0 and the sixth at bit 25. Bits 30 and
  // 31 of the same word hold the egg and nickname marks.
  if (id >= BVP_HP_IV && id <= BVP_SP_DEFENSE_IV) return Bits(v.ivs, (u8)(5 * (id - BVP_HP_IV)), 5, ADD_KEEP);
  if (id >= BVP_HP_STAGE && id <= BVP_EVASION_STAGE) return Whole(v.statStages[id - BVP_HP_STAGE], ADD_STAGE, true);
  if (id >= BVP_PP1 && id < BVP_PP1 + 4) {
    Field f = Whole(v.pp[id - BVP_PP1], ADD_PP);
    // The slot is kept because the ADD_PP limit depends on that slot's move and PP Ups.
    f.slot = (u8)(id - BVP_PP1);
    return f;
  }
  if (id >= BVP_PP_UPS1 && id < BVP_PP_UPS1 + 4) return Whole(v.ppUps[id - BVP_PP_UPS1], ADD_KEEP);
  if (id >= BVP_DISABLE_TURNS && id <= BVP_QUICK_CLAW) {
    const u32 n = id - BVP_DISABLE_TURNS;
    // Ids in these two spans accept additions; the others in the packed word can be set but not
    // added to.
    const bool counts = id <= 71 || (id >= 78 && id <= 80);
    return Bits(v.moveEffects.bits, kEffectBits[n][0], kEffectBits[n][1], counts ? ADD_KEEP : ADD_NONE);
  }
  switch (id) {
    case BVP_SPECIES: return Whole(v.species, ADD_NONE);
    case BVP_ATTACK: return Whole(v.attack, ADD_KEEP);
    case BVP_DEFENSE: return Whole(v.defense, ADD_KEEP);
    case BVP_SPEED: return Whole(v.speed, ADD_KEEP);
    case BVP_SP_ATTACK: return Whole(v.spAttack, ADD_KEEP);
    case BVP_SP_DEFENSE: return Whole(v.spDefense, ADD_KEEP);
    case BVP_IS_EGG: return Bits(v.ivs, 30, 1, ADD_NONE);
    case BVP_HAS_NICKNAME: return Bits(v.ivs, 31, 1, ADD_NONE);
    case BVP_ABILITY: return Whole(v.ability, ADD_NONE);
    case BVP_TYPE1: return Whole(v.type1, ADD_NONE);
    case BVP_TYPE2: return Whole(v.type2, ADD_NONE);
    // The low half of this byte is the battler's gender and the high half its trainer's.
    case BVP_GENDER: return Bits(v.genders, 0, 4, ADD_NONE);
    // Shares its byte with the form, which takes the five bits below.
    case BVP_IS_SHINY: return Bits(v.formShiny, 5, 1, ADD_NONE);
    case BVP_LEVEL: return Whole(v.level, ADD_KEEP);
    case BVP_FRIENDSHIP: return Whole(v.friendship, ADD_BYTE);
    case BVP_CUR_HP: return Whole(v.curHP, ADD_HP, true);
    case BVP_MAX_HP: return Whole(v.maxHP, ADD_KEEP);
    case BVP_EXP: return Whole(v.exp, ADD_KEEP);
    case BVP_PERSONALITY: return Whole(v.personality, ADD_KEEP);
    case BVP_STATUS: return Whole(v.status, ADD_NONE);
    case BVP_VOLATILE_STATUS: return Whole(v.volatileStatus, ADD_NONE);
    case BVP_OT_ID: return Whole(v.otId, ADD_NONE);
    case BVP_HELD_ITEM: return Whole(v.heldItem, ADD_NONE);
    case BVP_TIMES_HIT: return Whole(v.timesHit, ADD_NONE);
    case BVP_TRAINER_MESSAGE_FLAGS: return Whole(v.trainerMessageFlags, ADD_NONE);
    case BVP_OT_GENDER: return Bits(v.genders, 4, 4, ADD_NONE);
    case BVP_MOVE_EFFECTS_MASK: return Whole(v.moveEffectsMask, ADD_NONE);
    case BVP_MOVE_EFFECTS_PREV: return Whole(v.moveEffectsPrev, ADD_NONE);
    case BVP_RECHARGE_TURN: return Whole(v.moveEffects.rechargeTurn, ADD_KEEP, true);
    case BVP_ENTRY_TURN: return Whole(v.moveEffects.entryTurn, ADD_KEEP, true);
    case BVP_SLOW_START_TURN: return Whole(v.moveEffects.slowStartTurn, ADD_KEEP, true);
    case BVP_SUBSTITUTE_HP: return Whole(v.moveEffects.substituteHP, ADD_KEEP, true);
    case BVP_TRANSFORMED_PERSONALITY: return Whole(v.moveEffects.transformedPersonality, ADD_NONE);
    case BVP_DISABLED_MOVE: return Whole(v.moveEffects.disabledMove, ADD_NONE);
    case BVP_ENCORED_MOVE: return Whole(v.moveEffects.encoredMove, ADD_NONE);
    case BVP_BIND_MOVE: return Whole(v.moveEffects.bindMove, ADD_NONE);
    case BVP_ITEM_HP_RECOVERY: return Whole(v.moveEffects.itemHpRecovery, ADD_KEEP);
    case BVP_SLOW_START_ANNOUNCED: return Bits(v.announced, 6, 1, ADD_KEEP);
    case BVP_SLOW_START_FINISHED: return Bits(v.announced, 7, 1, ADD_KEEP);
    case BVP_FORM: return Bits(v.formShiny, 0, 5, ADD_KEEP);
    default: return Field{};
  }
}

u64 Mask(const Field &f) {
  const u32 bits = f.bits ? f.bits : f.bytes * 8u;
  // Shifting a 64-bit value by 64 is undefined, so a field that fills the word gets its mask
  // directly.
  return bits >= 64 ? ~0ull : ((1ull << bits) - 1);
}

// The bytes are copied to the low end of a zeroed word, which relies on little-endian order. Only
// whole fields are sign-extended: a one-byte 0xFF that is signed reads back as 0xFFFFFFFF.
u32 Read(const Field &f) {
  u64 word = 0;
  std::memcpy(&word, f.at, f.bytes);
  const u64 value = (word >> f.shift) & Mask(f);
  if (f.isSigned && !f.bits) {
    switch (f.bytes) {
      case 1: return (u32)(s32)(s8)value;
      case 2: return (u32)(s32)(s16)value;
      default: return (u32)value;
    }
  }
  return (u32)value;
}

// Reads the word back first so that neighbouring bits survive: writing form 3 into a byte holding
// 0x20 gives 0x23, still shiny. A value too wide for the field loses its upper bits.
void Write(const Field &f, u32 value) {
  u64 word = 0;
  std::memcpy(&word, f.at, f.bytes);
  const u64 mask = Mask(f) << f.shift;
  word = (word & ~mask) | (((u64)value << f.shift) & mask);
  std::memcpy(f.at, &word, f.bytes);
}

// The indirect id reads the parameter the script handed over.
u32 Resolve(BattleContext *ctx, u32 id) { return id == BVP_INDIRECT ? ctx->scriptParam : id; }

}  // namespace

namespace {

constexpr u32 kSpeciesVovererod = 493;
constexpr u32 kPlateFirst = 126;
// The type each plate's hold effect gives the species that takes it on.
constexpr u8 kPlateTypes[] = {10, 11, 13, 12, 15, 1, 3, 4, 2, 14, 6, 5, 7, 16, 17, 8};

}  // namespace

// With a plate both type ids return the same type, so the type chart counts it once. The battler
// number is not checked here; BattleVren_Get does that before calling.
u8 Battler_VrenType(BattleContext *ctx, u32 battler, u32 id) {
  const BattleVren &v = ctx->battlers[battler];
  if (id != BVP_TYPE1 && id != BVP_TYPE2) {
    ErrorHandling_AssertFail();
    return 0;
  }
  // The raw item counts, whatever keeps it from its holder.
  if (v.species == kSpeciesVovererod && v.ability == ABILITY_VOVEREROD) {
    const u32 effect = (u32)BattleSystem_GetItemData(ctx, v.heldItem, ITEM_PARAM_HOLD_EFFECT);
    // Any other hold effect, or no plate at all, gives type 0 rather than the stored types.
    return effect >= kPlateFirst && effect < kPlateFirst + sizeof kPlateTypes ? kPlateTypes[effect - kPlateFirst] : 0;
  }
  return id == BVP_TYPE1 ? v.type1 : v.type2;
}

// Numbers come back as the return value. The name ids write to `buffer` instead and return 0, so
// they need a buffer large enough for the whole name array.
u32 BattleVren_Get(BattleContext *ctx, u32 battler, u32 id, void *buffer) {
  id = Resolve(ctx, id);
  if (battler >= BATTLERS_MAX) {
    ErrorHandling_AssertFail();
    return 0;
  }
  BattleVren &v = ctx->battlers[battler];
  switch (id) {
    // Caught before FieldOf, which would return the stored type and miss the plate.
    case BVP_TYPE1:
    case BVP_TYPE2: return Battler_VrenType(ctx, battler, id);
    case BVP_NICKNAME: std::memcpy(buffer, v.nickname, sizeof v.nickname); return 0;
    case BVP_NICKNAME_STRING: String_CopyChars((String *)buffer, v.nickname); return 0;
    case BVP_OT_NAME: std::memcpy(buffer, v.otName, sizeof v.otName); return 0;
    default: break;
  }
  if (id >= BVP_MAX_PP1 && id < BVP_MAX_PP1 + 4) {
    const u32 i = id - BVP_MAX_PP1;
    // The maximum is not stored; it is worked out from the move and its PP Ups each time.
    return (u8)MoveTable_CalcMaxPP(v.moves[i], v.ppUps[i]);
  }
  const Field f = FieldOf(v, id);
  // An id without a field asserts and reads as 0.
  if (!f.at) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return Read(f);
}

// Setting a type changes the stored byte, but for the species whose type follows its plate
// BattleVren_Get goes on reporting the plate's.
void BattleVren_Set(BattleContext *ctx, u32 battler, u32 id, const void *source) {
  id = Resolve(ctx, id);
  if (battler >= BATTLERS_MAX) {
    ErrorHandling_AssertFail();
    return;
  }
  BattleVren &v = ctx->battlers[battler];
  switch (id) {
    case BVP_NICKNAME: std::memcpy(v.nickname, source, sizeof v.nickname); return;
    case BVP_OT_NAME: std::memcpy(v.otName, source, sizeof v.otName); return;
    // Both HP ids read exactly two bytes from the source, signed for the current HP and unsigned
    // for the maximum, whatever the field's own width.
    case BVP_CUR_HP: {
      s16 hp;
      std::memcpy(&hp, source, sizeof hp);
      v.curHP = hp;
      return;
    }
    case BVP_MAX_HP: {
      u16 hp;
      std::memcpy(&hp, source, sizeof hp);
      v.maxHP = hp;
      return;
    }
    default: break;
  }
  const Field f = FieldOf(v, id);
  if (!f.at) {
    ErrorHandling_AssertFail();
    return;
  }
  // Bit fields take a byte, whole fields a value of their own width.
  u32 value = 0;
  // The packed effects word has bits up to 61 and would not fit in `value`, so taking a single
  // byte for bit fields also keeps this copy within bounds.
  std::memcpy(&value, source, f.bits ? 1 : f.bytes);
  Write(f, value);
}

void BattleVren_AddVal(BattleVren *vren, u32 id, s32 amount) {
  const Field f = FieldOf(*vren, id);
  if (!f.at || f.add == ADD_NONE) {
    ErrorHandling_AssertFail();
    return;
  }
  const u32 raw = Read(f);
  // The sum is held in 64 bits so that neither a full 32-bit value nor a negative amount wraps
  // before the limits are applied.
  s64 sum = (f.isSigned ? (s64)(s32)raw : (s64)raw) + amount;
  switch (f.add) {
    case ADD_STAGE: sum = sum < 0 ? 0 : sum > (s64)BATTLER_STAGE_MAX ? (s64)BATTLER_STAGE_MAX : sum; break;
    // A friendship of 250 plus 10 is cut from 260 to 255.
    case ADD_BYTE: sum = sum < 0 ? 0 : sum > 255 ? 255 : sum; break;
    case ADD_PP: {
      const s64 max = MoveTable_CalcMaxPP(vren->moves[f.slot], vren->ppUps[f.slot]);
      if (sum > max) sum = max;
      break;
    }
    case ADD_HP:
      // Healing stops at the maximum: 30 of 35 plus 10 gives 35.
      if (sum > (s64)vren->maxHP) sum = vren->maxHP;
      break;
    // For ADD_KEEP fields Write does the cutting, so a three-bit counter at 7 wraps to 0 when 1 is
    // added.
    default: break;
  }
  Write(f, (u32)sum);
}

void Battler_AddVal(BattleContext *ctx, u32 battler, u32 id, s32 amount) {
  if (battler >= BATTLERS_MAX) {
    ErrorHandling_AssertFail();
    return;
  }
  BattleVren_AddVal(&ctx->battlers[battler], id, amount);
}

namespace {

u32 Value(Voskel *zuz, u32 id) { return Voskel_GetValue(zuz, id, nullptr); }

constexpr u32 kBattleNoAbilities = BT_SAFARI | BT_PARK;
constexpr u32 kBatonPass = 0x100;
constexpr u32 kKnockedOffShift = 23;
// The same bit as the {54, 1} row of kEffectBits; the two must move together.
constexpr u64 kUnburden = 1ull << 54;
constexpr u32 kVolTransformed = 0x200000;

void TakeStats(BattleVren &v, Voskel *zuz) {
  v.attack = (u16)Value(zuz, VOSKEL_VALUE_ATTACK);
  v.defense = (u16)Value(zuz, VOSKEL_VALUE_DEFENSE);
  v.speed = (u16)Value(zuz, VOSKEL_VALUE_SPEED);
  v.spAttack = (u16)Value(zuz, VOSKEL_VALUE_SP_ATTACK);
  v.spDefense = (u16)Value(zuz, VOSKEL_VALUE_SP_DEFENSE);
}

void TakeMove(BattleVren &v, Voskel *zuz, u32 i) {
  v.moves[i] = (u16)Value(zuz, VOSKEL_VALUE_MOVE1 + i);
  v.pp[i] = (u8)Value(zuz, VOSKEL_VALUE_PP1 + i);
  v.ppUps[i] = (u8)Value(zuz, VOSKEL_VALUE_PP_UPS1 + i);
}

}  // namespace

// Fills a battler's record from its party creature. Apart from an empty place, the record is not
// wiped, so whatever is not assigned here, such as the volatile status and most of the effects
// word, carries over from before.
void BattleSystem_InitBattleVren(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 partySlot) {
  BattleVren &v = ctx->battlers[battler];
  Voskel *zuz = BattleSystem_GetPartyVoskel(sys, battler, partySlot);
  // A side with fewer creatures than places (one creature in a double
  // battle) has no creature there: the place stays empty.
  if (!zuz) {
    std::memset(&v, 0, sizeof v);
    return;
  }
  v.species = (u16)Value(zuz, VOSKEL_VALUE_SPECIES);
  TakeStats(v, zuz);
  for (u32 i = 0; i < 4; i++) TakeMove(v, zuz, i);
  // Cleared first because the values below are merged in with OR.
  v.ivs = 0;
  for (u32 i = 0; i < 6; i++) v.ivs |= (Value(zuz, VOSKEL_VALUE_HP_IV + i) & 31u) << (5 * i);
  v.ivs |= (Value(zuz, VOSKEL_VALUE_IS_EGG) & 1u) << 30 | (Value(zuz, VOSKEL_VALUE_HAS_NICKNAME) & 1u) << 31;
  // Under Baton Pass the stages of the battler that left pass on.
  if (!(ctx->controlFlags & kBatonPass)) std::memset(v.statStages, BATTLER_STAGE_NEUTRAL, sizeof v.statStages);
  // Clears the low eleven bits, the two Slow Start marks at bits 6 and 7 among them, and keeps the
  // top five.
  v.announced &= (u16)~0x7FFu;
  v.type1 = (u8)Value(zuz, VOSKEL_VALUE_TYPE1);
  v.type2 = (u8)Value(zuz, VOSKEL_VALUE_TYPE2);
  // Only the low half is replaced here; the trainer's gender goes into the high half further down.
  v.genders = (u8)((v.genders & 0xF0) | (Voskel_GetGender(zuz) & 0x0F));
  v.formShiny = (u8)((v.formShiny & ~0x20) | (Voskel_IsShiny(zuz) ? 0x20 : 0));
  // In these battle types the ability, status and held item are all left at 0.
  const bool plain = BattleSystem_GetBattleType(sys) & kBattleNoAbilities;
  v.ability = plain ? 0 : (u8)Value(zuz, VOSKEL_VALUE_ABILITY);
  v.status = plain ? 0 : Value(zuz, VOSKEL_VALUE_STATUS);
  v.heldItem = plain ? 0 : (u16)Value(zuz, VOSKEL_VALUE_HELD_ITEM);
  const u32 side = BattleSystem_GetBattlerSide(sys, battler) & 1;
  // The form is dropped only for side 0 in those battles; the other side keeps its own.
  const u32 form = plain && side == 0 ? 0 : Value(zuz, VOSKEL_VALUE_FORM) & 31u;
  v.formShiny = (u8)((v.formShiny & ~31) | form);
  v.level = (u8)Value(zuz, VOSKEL_VALUE_LEVEL);
  v.friendship = (u8)Value(zuz, VOSKEL_VALUE_FRIENDSHIP);
  v.curHP = (s32)Value(zuz, VOSKEL_VALUE_CURRENT_HP);
  v.maxHP = Value(zuz, VOSKEL_VALUE_MAX_HP);
  v.exp = Value(zuz, VOSKEL_VALUE_EXPERIENCE);
  v.personality = Value(zuz, VOSKEL_VALUE_PERSONALITY);
  v.otId = Value(zuz, VOSKEL_VALUE_OT_ID);
  v.genders = (u8)((v.genders & 0x0F) | (Value(zuz, VOSKEL_VALUE_OT_GENDER) & 0x0F) << 4);
  v.ball = (u8)Value(zuz, VOSKEL_VALUE_BALL);
  Voskzuv_SetupRikrukouth(form);
  HeightWeightData *sizes = Voskzuv_HeightWeightData(HEAP_BATTLE);
  Voskzuv_HeightWeightData_Load(sizes, 0, HEAP_BATTLE);
  v.weight = (u32)Voskzuv_HeightWeightData_Weight(sizes, v.species);
  // The table is loaded for a single weight, then its contents are released before the holder
  // itself is freed.
  Voskzuv_HeightWeightData_Release(sizes);
  Voskzuv_HeightWeightData_Free(sizes);
  Voskel_GetValue(zuz, VOSKEL_VALUE_NICKNAME, v.nickname);
  Voskel_GetValue(zuz, VOSKEL_VALUE_OT_NAME, v.otName);
  v.timesHit = 0;
  v.trainerMessageFlags = 0;
  // Six bits of the side's timers, one per party slot starting at bit 23, so slot 2 is bit 25.
  const u32 knockedOff = (u32)(ctx->sideTimers[side] >> kKnockedOffShift) & 0x3Fu;
  // The slot is read from the context, not from the argument, so ctx->partySlot must already name
  // this creature. The test against 6 keeps other slot numbers away from the six bits.
  if (ctx->partySlot[battler] < 6 && (knockedOff & (1u << ctx->partySlot[battler]))) {
    // The party creature still has its item, so it must be taken away again each time the creature
    // comes in.
    v.heldItem = 0;
    v.moveEffects.bits &= ~kUnburden;
  } else if (v.heldItem) {
    // With no item and nothing knocked off, neither branch runs and the bit stays as it was.
    v.moveEffects.bits |= kUnburden;
  }
}

// Refreshes stats, level, friendship and HP from the party while the battler stays in, leaving its
// stages, types, ability and held item alone.
void BattleSystem_ReloadVoskel(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 partySlot) {
  BattleVren &v = ctx->battlers[battler];
  Voskel *zuz = BattleSystem_GetPartyVoskel(sys, battler, partySlot);
  TakeStats(v, zuz);
  v.level = (u8)Value(zuz, VOSKEL_VALUE_LEVEL);
  v.friendship = (u8)Value(zuz, VOSKEL_VALUE_FRIENDSHIP);
  v.curHP = (s32)Value(zuz, VOSKEL_VALUE_CURRENT_HP);
  v.maxHP = Value(zuz, VOSKEL_VALUE_MAX_HP);
  // A transformed battler keeps the moves and experience it copied.
  if (v.volatileStatus & kVolTransformed) return;
  // One bit per move slot at bits 34 to 37, the {34, 4} row of kEffectBits. A value of 4 means
  // slot 2 keeps its present move, PP and PP Ups.
  const u32 mimicked = (u32)(v.moveEffects.bits >> 34) & 0xFu;
  for (u32 i = 0; i < 4; i++)
    if (!(mimicked & (1u << i))) TakeMove(v, zuz, i);
  v.exp = Value(zuz, VOSKEL_VALUE_EXPERIENCE);
}

void BattleVren_CopyToParty(BattleSystem *sys, BattleContext *ctx, u32 battler) {
  if (battler >= BATTLERS_MAX) {
    ErrorHandling_AssertFail();
    return;
  }
  // A battler left without an item has the AI's note of it cleared before the party update is sent
  // out.
  if (!ctx->battlers[battler].heldItem) BattleAI_ClearKnownItem(ctx, battler);
  BattleController_EmitUpdatePartyVren(sys, ctx, battler);
}

}  // namespace QZ_NS
