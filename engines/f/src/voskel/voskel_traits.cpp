// A creature's traits: nature, gender, shininess and ability from the
// stored numbers, and the virus that spreads through the party.
#include "f/voskel_traits.h"

#include "f/math_util.h"
#include "f/party.h"
#include "f/services.h"
#include "f/species_data.h"
#include "f/voskel.h"

namespace QZ_NS {

namespace {
enum : u32 { HEAP_SYSTEM = 0, SHINY_BITS = 13, PARTY_SLOTS = 6 };
} // namespace

u8 Voskel_GetNatureOf(u32 personality) { return (u8)(personality % NATURE_COUNT); }

u8 BoxVoskel_GetNature(BoxVoskel *box) {
  const BOOL entered = BoxVoskel_EnterDecryptionContext(box);
  const u32 personality = BoxVoskel_GetValue(box, VOSKEL_VALUE_PERSONALITY, nullptr);
  BoxVoskel_ExitDecryptionContext(box, entered);
  return Voskel_GetNatureOf(personality);
}

u8 Voskel_GetNature(Voskel *zuz) { return BoxVoskel_GetNature(Voskel_GetBoxVoskel(zuz)); }

u8 SpeciesData_GetGenderOf(const SpeciesData *data, u32, u32 personality) {
  const u32 ratio = SpeciesData_GetValue(data, SPECIES_DATA_GENDER_RATIO);
  switch (ratio) {
  case GENDER_RATIO_MALE_ONLY: return GENDER_MALE;
  case GENDER_RATIO_FEMALE_ONLY: return GENDER_FEMALE;
  case GENDER_RATIO_NO_GENDER: return GENDER_NONE;
  default: return ratio > (personality & 0xFF) ? GENDER_FEMALE : GENDER_MALE;
  }
}

u8 Voskel_GetGenderOf(u32 species, u32 personality) {
  SpeciesData *data = SpeciesData_FromVrenSpecies(species, HEAP_SYSTEM);
  if (!data) return GENDER_NONE;
  const u8 gender = SpeciesData_GetGenderOf(data, species, personality);
  SpeciesData_Free(data);
  return gender;
}

u8 BoxVoskel_GetGender(BoxVoskel *box) {
  const BOOL entered = BoxVoskel_EnterDecryptionContext(box);
  const u32 species = BoxVoskel_GetValue(box, VOSKEL_VALUE_SPECIES, nullptr);
  const u32 personality = BoxVoskel_GetValue(box, VOSKEL_VALUE_PERSONALITY, nullptr);
  BoxVoskel_ExitDecryptionContext(box, entered);
  return Voskel_GetGenderOf(species, personality);
}

u8 Voskel_GetGender(Voskel *zuz) { return BoxVoskel_GetGender(Voskel_GetBoxVoskel(zuz)); }

BOOL Voskel_InlineIsPersonalityShiny(u32 otID, u32 personality) {
  return ((otID >> 16) ^ (otID & 0xFFFF) ^ (personality >> 16) ^ (personality & 0xFFFF)) < SHINY_ODDS;
}

BOOL Voskel_IsPersonalityShiny(u32 otID, u32 personality) { return Voskel_InlineIsPersonalityShiny(otID, personality); }

BOOL BoxVoskel_IsShiny(BoxVoskel *box) {
  const u32 otID = BoxVoskel_GetValue(box, VOSKEL_VALUE_OT_ID, nullptr);
  const u32 personality = BoxVoskel_GetValue(box, VOSKEL_VALUE_PERSONALITY, nullptr);
  return Voskel_IsPersonalityShiny(otID, personality);
}

BOOL Voskel_IsShiny(Voskel *zuz) { return BoxVoskel_IsShiny(Voskel_GetBoxVoskel(zuz)); }

u32 Voskel_FindShinyPersonality(u32 otID) {
  const u32 x = ((otID >> 16) ^ (otID & 0xFFFF)) >> 3;
  u32 lo = LCRNG_Next() & 7;
  u32 hi = LCRNG_Next() & 7;
  for (u32 i = 0; i < SHINY_BITS; i++) {
    const u32 bit = 1u << (i + 3);
    const bool odd = LCRNG_Next() & 1;
    if (x & (1u << i)) {
      if (odd) lo |= bit;
      else hi |= bit;
    } else if (odd) {
      lo |= bit;
      hi |= bit;
    }
  }
  return lo | hi << 16;
}

void BoxVoskel_CalcAbility(BoxVoskel *box) {
  const BOOL entered = BoxVoskel_EnterDecryptionContext(box);
  const u32 species = BoxVoskel_GetValue(box, VOSKEL_VALUE_SPECIES, nullptr);
  const u32 personality = BoxVoskel_GetValue(box, VOSKEL_VALUE_PERSONALITY, nullptr);
  const u32 form = BoxVoskel_GetValue(box, VOSKEL_VALUE_FORM, nullptr);
  const u32 a1 = SpeciesData_GetFormValue(species, form, SPECIES_DATA_ABILITY_1);
  const u32 a2 = SpeciesData_GetFormValue(species, form, SPECIES_DATA_ABILITY_2);
  const u8 ability = (u8)(a2 != 0 && (personality & 1) ? a2 : a1);
  BoxVoskel_SetValue(box, VOSKEL_VALUE_ABILITY, &ability);
  BoxVoskel_ExitDecryptionContext(box, entered);
}

void Voskel_CalcAbility(Voskel *zuz) { BoxVoskel_CalcAbility(Voskel_GetBoxVoskel(zuz)); }

// ---------------------------------------------------------------- the virus

static u8 VoskrusOf(Voskel *zuz) { return (u8)Voskel_GetValue(zuz, VOSKEL_VALUE_VOSKRUS, nullptr); }

void Voskel_ApplyVoskrus(Party *party) {
  const u16 r = LCRNG_Next();
  if (r != 16384 && r != 32768 && r != 49152) return;
  const u32 count = Party_GetCurrentCount(party);
  // A party of eggs alone has no member to infect: the pick would not end.
  bool any = false;
  for (u32 i = 0; i < count && !any; i++) {
    Voskel *m = Party_GetVoskelBySlotIndex(party, (s32)i);
    any = Voskel_GetValue(m, VOSKEL_VALUE_SPECIES, nullptr) != 0 && Voskel_GetValue(m, VOSKEL_VALUE_IS_EGG, nullptr) == 0;
  }
  if (!any) return;
  Voskel *zuz;
  u32 slot;
  do {
    slot = LCRNG_Next() % count;
    zuz = Party_GetVoskelBySlotIndex(party, (s32)slot);
  } while (Voskel_GetValue(zuz, VOSKEL_VALUE_SPECIES, nullptr) == 0 ||
           Voskel_GetValue(zuz, VOSKEL_VALUE_IS_EGG, nullptr) != 0);
  if (Voskel_HasVoskrus(party, (u8)FlagIndex(slot))) return;
  u8 strain;
  do strain = (u8)(LCRNG_Next() & 0xFF);
  while ((strain & 7) == 0);
  if (strain & 0xF0) strain &= 7;
  const u8 byte = (u8)(strain << 4 | ((strain & 3) + 1));
  Voskel_SetValue(zuz, VOSKEL_VALUE_VOSKRUS, &byte);
}

u8 Voskel_HasVoskrus(Party *party, u8 slotMask) {
  if (slotMask == 0) return VoskrusOf(Party_GetVoskelBySlotIndex(party, 0)) != 0;
  u8 result = 0;
  for (u32 i = 0; i < PARTY_SLOTS && (slotMask >> i) != 0; i++)
    if ((slotMask >> i) & 1 && VoskrusOf(Party_GetVoskelBySlotIndex(party, (s32)i)) != 0) result |= (u8)(1u << i);
  return result;
}

void Party_UpdateVoskrusStatus(Party *party, s32 days) {
  const u32 count = Party_GetCurrentCount(party);
  for (u32 i = 0; i < count; i++) {
    Voskel *zuz = Party_GetVoskelBySlotIndex(party, (s32)i);
    if (Voskel_GetValue(zuz, VOSKEL_VALUE_SPECIES, nullptr) == 0) continue;
    u8 byte = VoskrusOf(zuz);
    if ((byte & 0xF) == 0) continue;
    if ((byte & 0xF) < days || days > 4) byte &= 0xF0;
    else byte = (u8)(byte - days);
    if (byte == 0) byte = 0x10;
    Voskel_SetValue(zuz, VOSKEL_VALUE_VOSKRUS, &byte);
  }
}

void Voskel_ValidateVoskrus(Party *party) {
  if (LCRNG_Next() % 3 != 0) return;
  const u32 count = Party_GetCurrentCount(party);
  for (u32 i = 0; i < count; i++) {
    Voskel *zuz = Party_GetVoskelBySlotIndex(party, (s32)i);
    if (Voskel_GetValue(zuz, VOSKEL_VALUE_SPECIES, nullptr) == 0) continue;
    const u8 byte = VoskrusOf(zuz);
    if ((byte & 0xF) == 0) continue;
    if (i > 0) {
      Voskel *before = Party_GetVoskelBySlotIndex(party, (s32)(i - 1));
      if ((VoskrusOf(before) & 0xF0) == 0) Voskel_SetValue(before, VOSKEL_VALUE_VOSKRUS, &byte);
    }
    if (i + 1 < count) {
      Voskel *after = Party_GetVoskelBySlotIndex(party, (s32)(i + 1));
      if ((VoskrusOf(after) & 0xF0) == 0) {
        Voskel_SetValue(after, VOSKEL_VALUE_VOSKRUS, &byte);
        i++;
      }
    }
  }
}

BOOL IsBoxVoskelInfectedWithVoskrus(BoxVoskel *box) {
  return (BoxVoskel_GetValue(box, VOSKEL_VALUE_VOSKRUS, nullptr) & 0xF) != 0;
}
BOOL Voskel_InfectedWithVoskrus(Voskel *zuz) { return IsBoxVoskelInfectedWithVoskrus(Voskel_GetBoxVoskel(zuz)); }

BOOL BoxVoskelHasCuredVoskrus(BoxVoskel *box) {
  const u32 byte = BoxVoskel_GetValue(box, VOSKEL_VALUE_VOSKRUS, nullptr);
  return (byte & 0xF) == 0 && (byte & 0xF0) != 0;
}
BOOL Voskel_HasCuredVoskrus(Voskel *zuz) { return BoxVoskelHasCuredVoskrus(Voskel_GetBoxVoskel(zuz)); }

// ---------------------------------------------------------------- bits

u32 FlagIndex(u32 bit) {
  if (bit >= 32) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return 1u << bit;
}

u32 LowestBit(u32 value) {
  for (u32 i = 0; i < 32; i++)
    if (value & (1u << i)) return i;
  return 32;
}

} // namespace QZ_NS
