// Condition values: bits 0-2 say how the condition ends. Kinds 1-3 keep a
// 6-bit field in bits 3-8 (counter cap, turn count or creature id), the
// 16-bit parameter in bits 9-24 and the flag in bit 25; kind 4 keeps its
// turns in bits 3-8, its creature in bits 9-14, the parameter in bits 15-30
// and the flag in bit 31. The type pair keeps its first type in the high
// byte.
#include "m2/btl_condition.h"

#include "m2/btl_calc.h"
#include "m2/btl_rule_lists.h"
#include "m2/btl_services.h"
#include "m2/btl_svflow.h"

namespace QZ_NS {

namespace {
enum : u32 {
  KIND_MASK = 7,
  FIELD_SHIFT = 3,
  FIELD_MASK = 0x3F,
  PARAM_SHIFT = 9,
  FLAG_BIT = 25,
  // The creature id starts at the same bit as the other kinds' parameter, so bits 9 and up can't
  // be read until the kind is known.
  BOUND_ID_SHIFT = 9,
  BOUND_PARAM_SHIFT = 15,
  BOUND_FLAG_BIT = 31,
  // This is 15 << 3 | 1, which is kind 1 with 15 in its field.
  BADLY_POISONED = 121,
  // A count already this high no longer moves.
  TURNS_FROZEN = 8,
  MENTAL_HERB_MAX = BTL_CONDITIONS,
};

u32 Kind(u32 v) { return v & KIND_MASK; }
bool HasTurns(u32 v) { return Kind(v) == COND_KIND_TURNS || Kind(v) == COND_KIND_VREN_TURNS; }
// This is a range test, so the kinds' values must stay consecutive from COND_KIND_PERMANENT to
// COND_KIND_VREN_TURNS. The parameter and flag accessors ask it first and leave other values
// alone.
bool CarriesParam(u32 v) { return Kind(v) >= COND_KIND_PERMANENT && Kind(v) <= COND_KIND_VREN_TURNS; }
u32 Field(u32 v) { return v >> FIELD_SHIFT & FIELD_MASK; }
// The field is cut to six bits, so 64 becomes 0 instead of running into bit 9. The kind and the
// bits above the field are kept.
u32 WithField(u32 v, u32 field) { return (v & ~(FIELD_MASK << FIELD_SHIFT)) | (field & FIELD_MASK) << FIELD_SHIFT; }
} // namespace

// ---------------------------------------------------------------- makers

u32 ZeroConditionTurns(void) { return 0; }
u32 MakeConditionPermanent(void) { return COND_KIND_PERMANENT; }
u32 MakeConditionParamPermanent(u32 param) { return COND_KIND_PERMANENT | (param & 0xFFFF) << PARAM_SHIFT; }
u32 MakeConditionPermanentTurnsParam(u32 cap, u32 param) {
  return WithField(MakeConditionParamPermanent(param), cap);
}
u32 MakeConditionBadlyPoisoned(void) { return BADLY_POISONED; }
u32 SetConditionTurns(u32 turns) { return WithField(COND_KIND_TURNS, turns); }
u32 BtlCalc_MakeTurnCondition(u32 turns) { return SetConditionTurns(turns); }
// A plain OR is enough for the parameter, because SetConditionTurns leaves bits 9 and up clear.
u32 AddTurnCondition(u32 turns, u32 param) { return SetConditionTurns(turns) | (param & 0xFFFF) << PARAM_SHIFT; }
u32 MakeConditionDependVosk(u32 id) { return WithField(COND_KIND_VREN, id); }
u32 BtlCalc_MakeVoskCondition(u32 id) { return MakeConditionDependVosk(id); }
// Id 5 for 3 turns gives 5 << 9 | 3 << 3 | 4 = 2588. The turns stay in the common field, so
// Condition_GetTurns reads both turn kinds the same way.
u32 MakeConditionDependVoskTurns(u32 id, u32 turns) {
  return WithField(COND_KIND_VREN_TURNS, turns) | (id & FIELD_MASK) << BOUND_ID_SHIFT;
}

// ---------------------------------------------------------------- accessors

BOOL Condition_IsNull(u32 value) { return Kind(value) == COND_KIND_NONE; }
// Other kinds keep a cap or a creature id in the same six bits, so without the kind test those
// would be read as turns.
u32 Condition_GetTurns(u32 value) { return HasTurns(value) ? Field(value) : 0; }

u32 Condition_GetVrenID(u32 value) {
  if (Kind(value) == COND_KIND_VREN) return Field(value);
  if (Kind(value) == COND_KIND_VREN_TURNS) return value >> BOUND_ID_SHIFT & FIELD_MASK;
  return BTL_VREN_NONE;
}
// Changes only the two kinds tied to a creature; for the rest the call does nothing. An id above
// 63 loses its high bits.
void Condition_SetVrenID(u32 *value, u32 id) {
  if (Kind(*value) == COND_KIND_VREN) *value = WithField(*value, id);
  else if (Kind(*value) == COND_KIND_VREN_TURNS)
    *value = (*value & ~(FIELD_MASK << BOUND_ID_SHIFT)) | (id & FIELD_MASK) << BOUND_ID_SHIFT;
}

u32 Condition_GetParam(u32 value) {
  if (!CarriesParam(value)) return 0;
  return value >> (Kind(value) == COND_KIND_VREN_TURNS ? BOUND_PARAM_SHIFT : PARAM_SHIFT) & 0xFFFF;
}
void Condition_SetParam(u32 *value, u32 param) {
  if (!CarriesParam(*value)) return;
  // With a shift of 15 the mask covers bits 15-30, so the flag in bit 31 survives a parameter
  // change; with 9 it stops below bit 25.
  const u32 shift = Kind(*value) == COND_KIND_VREN_TURNS ? BOUND_PARAM_SHIFT : PARAM_SHIFT;
  *value = (*value & ~(0xFFFFu << shift)) | (param & 0xFFFF) << shift;
}

void SetConditionFlag(u32 *value, BOOL flag) {
  if (!CarriesParam(*value)) return;
  // The constant is unsigned because the flag of the fourth kind is bit 31, the sign bit of an
  // int.
  const u32 bit = 1u << (Kind(*value) == COND_KIND_VREN_TURNS ? BOUND_FLAG_BIT : FLAG_BIT);
  *value = flag ? *value | bit : *value & ~bit;
}
BOOL GetConditionFlag(u32 value) {
  if (!CarriesParam(value)) return FALSE;
  return value >> (Kind(value) == COND_KIND_VREN_TURNS ? BOUND_FLAG_BIT : FLAG_BIT) & 1;
}

// The limit is tested before adding, so 7 + 1 is stored as 8 and later calls change nothing. A
// larger n can carry the count past 8 in one step.
void IncrementTurn(u32 *value, u32 n) {
  if (HasTurns(*value) && Field(*value) < TURNS_FROZEN) *value = WithField(*value, Field(*value) + n);
}
// The test is on the old count, not the new one: a count below 8 can be set to 8 or more, and is
// then fixed for both setters.
void SetTurns(u32 *value, u32 turns) {
  if (HasTurns(*value) && Field(*value) < TURNS_FROZEN) *value = WithField(*value, turns);
}

// Compares the kind and the whole field at once and ignores parameter and flag, so a kind 1 value
// with cap 15 matches whatever its parameter is.
BOOL Condition_IsBadlyPoisoned(u32 value) { return (value & 0x1FF) == BADLY_POISONED; }

// ---------------------------------------------------------------- the calculator's makers

// A move's condition code: bits 0-3 the kind, 4-9 value A, 10-15 value B.
void BtlCalc_MakeMoveCondition(u16 code, BattleVren *creature, u32 *out) {
  // For example, 5154 is 5 << 10 | 2 << 4 | 2: kind 2, A = 2 and B = 5, so the turns are drawn
  // with the bounds 2 and 5.
  const u32 a = code >> 4 & 0x3F, b = code >> 10 & 0x3F;
  const u32 id = GetVrenID(creature);
  switch (code & 0xF) {
  // The two values swap places here: B is the cap and A the parameter. In the turn kinds they are
  // the lower and upper bound of the draw.
  case COND_KIND_PERMANENT: *out = MakeConditionPermanentTurnsParam(b, a); break;
  case COND_KIND_TURNS: *out = SetConditionTurns(BtlCalc_RandomRange(a, b)); break;
  case COND_KIND_VREN: *out = MakeConditionDependVosk(id); break;
  case COND_KIND_VREN_TURNS: *out = MakeConditionDependVoskTurns(id, BtlCalc_RandomRange(a, b)); break;
  // Any other kind leaves *out as it was, so the caller has to give it a value beforehand.
  default: break;
  }
}

u32 BtlCalc_MakeStatusCondition(u32 status) {
  switch (status) {
  case COND_PARALYSIS:
  case COND_FREEZE:
  case COND_BURN:
  case COND_POISON: return MakeConditionPermanent();
  case COND_SLEEP: return SetConditionTurns(BtlCalc_RandomRange(2, 4));
  // A condition outside the five statuses gets 0, the same value as ZeroConditionTurns.
  default: return 0;
  }
}

void BtlCalc_MakeDefaultCondition(u32 condition, BattleVren *creature, u32 *out) {
  // Statuses go first; of the rest, only confusion and attraction have a natural end. The creature
  // is read for attraction alone, whose value is tied to its id.
  if (IsBasicStatus(condition)) *out = BtlCalc_MakeStatusCondition(condition);
  else if (condition == COND_CONFUSION) *out = SetConditionTurns(BtlCalc_RandomRange(2, 5));
  else if (condition == COND_ATTRACT) *out = MakeConditionDependVosk(GetVrenID(creature));
  else *out = MakeConditionPermanent();
}

// Relies on the statuses being numbered below COND_CONFUSION. 0 passes as well, and
// BtlCalc_MakeStatusCondition then answers 0 for it.
BOOL IsBasicStatus(u32 condition) { return condition < COND_CONFUSION; }

// The list comes from the ROM; one without its end stops at the conditions' count.
u32 BtlCalc_FindMentalHerbCondition(const BattleVren *creature) {
  for (u32 i = 0; i < MENTAL_HERB_MAX; i++) {
    const u32 condition = GetMentalHerbCondition(i);
    if (condition == 0) break;
    // The list's order decides which condition is reported when the creature has several of them.
    if (CheckCondition(creature, condition)) return condition;
  }
  return 0;
}

// ---------------------------------------------------------------- type pairs

namespace {
// A type read from a record or the ROM past the last one is no type.
u32 BoundType(u32 type) { return type > BTL_TYPE_NONE ? (u32)BTL_TYPE_NONE : type; }
} // namespace

// Both types are bounded before packing, so a large first or second type can't disturb the other
// byte. Types 3 and 4 give 0x0304.
u16 VoskTypePair_Make(u32 type1, u32 type2) { return (u16)(BoundType(type1) << 8 | BoundType(type2)); }
u16 VoskTypePair_MakeMonotype(u32 type) { return VoskTypePair_Make(type, type); }
u32 VoskTypePair_GetType1(u16 pair) { return BoundType(pair >> 8); }
u32 VoskTypePair_GetType2(u16 pair) { return BoundType(pair & 0xFF); }
void VoskTypePair_Split(u16 pair, u8 *type1, u8 *type2) {
  *type1 = (u8)VoskTypePair_GetType1(pair);
  *type2 = (u8)VoskTypePair_GetType2(pair);
}
// The type asked for is not bounded, so a number above BTL_TYPE_NONE matches no pair, while
// BTL_TYPE_NONE itself matches a pair with an empty half.
BOOL VoskTypePair_IsMatch(u16 pair, u32 type) {
  return VoskTypePair_GetType1(pair) == type || VoskTypePair_GetType2(pair) == type;
}
// True when the pairs share at least one type in either position; a shared BTL_TYPE_NONE counts
// too.
BOOL VoskTypePair_IsMatchEither(u16 a, u16 b) {
  return VoskTypePair_IsMatch(b, VoskTypePair_GetType1(a)) || VoskTypePair_IsMatch(b, VoskTypePair_GetType2(a));
}
// The halves are compared after bounding, so two different numbers past the last type count as
// equal.
BOOL VoskTypePair_IsMonotype(u16 pair) { return VoskTypePair_GetType1(pair) == VoskTypePair_GetType2(pair); }

} // namespace QZ_NS
