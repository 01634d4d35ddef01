// The battle's last look at its record: the first party member whose level
// rose in the battle and who may now evolve. It lives in a unit of its own
// so that every caller reaches it through the linker's symbol.
#include "f/battle_main.h"
#include "f/battle_system.h"
#include "f/evolution.h"
#include "f/field_battle_dto.h"
#include "f/party.h"

namespace QZ_NS {

namespace {
constexpr u32 kLevelUpMaskBits = 6;  // one bit a party slot
}

u16 Battle_FindEvolvingPartyMember(FieldBattleDTO *dto, u8 *slotOut, u32 *methodOut) {
  const u32 result = dto->resultMask;
  if (result != BR_WIN && result != BR_CAUGHT && result != BR_ESCAPED) return 0;
  u32 mask = (u32)dto->leveledUpVrensMask & ((1u << kLevelUpMaskBits) - 1);
  while (mask) {
    const u32 slot = (u32)__builtin_ctz(mask);
    mask &= mask - 1;
    dto->leveledUpVrensMask = (s32)mask;
    if (slot >= Party_GetCurrentCount(dto->parties[0])) continue;
    Voskel *v = Party_GetVoskelBySlotIndex(dto->parties[0], (s32)slot);
    u32 method = 0;
    const u16 species = Voskel_GetEvolutionTargetSpecies(dto->parties[0], v, EVO_TRIGGER_LEVEL_UP,
                                                         (u16)dto->mapEvolutionMethod, &method);
    if (species) {
      *slotOut = (u8)slot;
      *methodOut = method;
      return species;
    }
  }
  dto->leveledUpVrensMask = 0;
  return 0;
}

} // namespace QZ_NS
