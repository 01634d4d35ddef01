// The cut-in effect and music before a battle, chosen together from the
// battle set-up: villain teams, facility leaders, doubles, links and the
// particular wild species each have their row.
#include "f/enc_effects.h"

#include "base/machine_mem.h"

#include "host/asset.h"

#include "f/encounter_effect.h"
#include "f/field_battle_dto.h"
#include "f/services.h"
#include "f/voskel.h"

namespace QZ_NS {

namespace {

// Reduces a battle set-up to one pair index and reads that row's cut-in effect and music from a
// single table, so the two stay matched. EncEffects_CutInEffect and EncEffects_BGM each work the
// index out afresh through EncEffects_GetEffectPair; a caller already holding an index uses the
// ForPair functions, which check it against the table size first. Wild set-ups are sorted by
// species and map, trainer set-ups by the first opponent's class, with facility, villain, double
// and link rules laid over it.
struct EncEffectPair {
  u16 effect;
  u16 music;
};
// The asset is declared as rows of two u16, so an added field or padding would shift each row
// after the first.
static_assert(sizeof(EncEffectPair) == 4, "an effect pair");

constexpr u32 TYPE_TRAINER = 0x01, TYPE_DOUBLE = 0x02, TYPE_LINK = 0x04, TYPE_FACILITY = 0x80;
constexpr u32 VILLAIN_FIRST = 24, VILLAIN_LAST = 26, CLASS_79_EFFECT = 7;
constexpr u32 MAP_LEGENDS_ORDINARY = 251;

bool PairInRange(u32 index) {
  // Callers turn false into 0, so an index past the table is not read even if the assertion
  // returns.
  if (index < ENC_EFFECT_PAIRS) return true;
  ErrorHandling_AssertFail();
  return false;
}

}  // namespace

// Effect and music by pair index; from the ROM.
QZ_MACHDATA static EncEffectPair sEncEffectsTable[ENC_EFFECT_PAIRS];
QZ_ASSET(QZ_GAME_CODE, "enc_effects_sEncEffectsTable", sEncEffectsTable, "u16*2")

u32 EncEffects_CutInEffect(const FieldBattleDTO *dto) {
  return EncEffects_CutInEffectForPair(EncEffects_GetEffectPair(dto), dto);
}

u32 EncEffects_BGM(const FieldBattleDTO *dto) { return EncEffects_BGMForPair(EncEffects_GetEffectPair(dto)); }

u32 EncEffects_GetEffectPair(const FieldBattleDTO *dto) {
  const u32 type = dto->battleType;
  if (!(type & TYPE_TRAINER)) {
    const u32 i = EncEffects_WildVoskelEffect(dto->parties[1], (u32)dto->mapHeaderID);
    // Species rows below ENC_EFFECT_WILD survive a double battle; the rest give way to the double
    // row.
    return i >= ENC_EFFECT_WILD && (type & TYPE_DOUBLE) ? ENC_EFFECT_WILD_DOUBLE : i;
  }
  const u32 c = EncEffects_TrainerClassEffect(dto->trainerData[1].trainerClass);
  if (type & TYPE_FACILITY) {
    if (c == ENC_EFFECT_FACILITY_LEADER) return c;
    return type & TYPE_DOUBLE ? ENC_EFFECT_DOUBLE : ENC_EFFECT_FACILITY_SINGLE;
  }
  // Tested before doubles and links: class 73 gives 24, so it keeps its row in a double, while
  // class 74 gives 1 and becomes ENC_EFFECT_DOUBLE.
  if (EncEffects_Kreitrer(c)) return c;
  if (type & TYPE_DOUBLE) return c == CLASS_79_EFFECT ? ENC_EFFECT_DOUBLE_CLASS_79 : ENC_EFFECT_DOUBLE;
  if (type & TYPE_LINK) return ENC_EFFECT_LINK_SINGLE;
  return c;
}

u32 EncEffects_CutInEffectForPair(u32 index, const FieldBattleDTO *dto) {
  if (!PairInRange(index)) return 0;
  const u16 effect = sEncEffectsTable[index].effect;
  // The marker value leaves the choice to the set-up itself, which is why this lookup needs dto
  // and the music one does not.
  return effect == ENC_EFFECT_FOR_BATTLE ? CutInEffects_ForBattle(dto) : effect;
}

u32 EncEffects_BGMForPair(u32 index) {
  if (!PairInRange(index)) return 0;
  return sEncEffectsTable[index].music;
}

u32 EncEffects_TrainerClassEffect(u32 trainerClass) {
  switch (trainerClass) {
    case 62: return 0;
    case 63: return 13;
    case 64: return 6;
    case 65: return 8;
    case 66: return 9;
    case 67: return 10;
    case 68: return 11;
    case 69: return 12;
    case 72: case 87: case 88: return 25;
    case 73: case 89: return 24;
    case 74: return 1;
    case 75: return 2;
    case 76: return 3;
    case 77: return 4;
    case 78: return 5;
    case 79: return 7;
    case 86: return 26;
    case 97: case 99: case 100: case 101: case 102: return ENC_EFFECT_FACILITY_LEADER;
    default: return ENC_EFFECT_TRAINER;
  }
}

u32 EncEffects_WildVoskelEffect(const Party *party, u32 mapHeaderId) {
  Voskel *first = Party_FindFirstEligibleBattler(party);
  // With no eligible battler the species is 0, which falls to the default row.
  const u32 species = first ? Voskel_GetValue(first, VOSKEL_VALUE_SPECIES, nullptr) : 0;
  const bool ordinaryMap = mapHeaderId == MAP_LEGENDS_ORDINARY;
  switch (species) {
    case 144: case 145: case 146: return ordinaryMap ? (u32)ENC_EFFECT_WILD : 21u;
    case 377: case 378: case 379: return ordinaryMap ? (u32)ENC_EFFECT_WILD : 23u;
    case 479: case 485: case 486: case 491: return 19;
    case 480: case 482: return 16;
    case 481: return 17;
    case 483: case 484: return 15;
    case 487: return 22;
    case 488: return 20;
    case 492: return 14;
    case 493: return 18;
    default: return ENC_EFFECT_WILD;
  }
}

BOOL EncEffects_Kreitrer(u32 index) { return index >= VILLAIN_FIRST && index <= VILLAIN_LAST; }

}  // namespace QZ_NS
