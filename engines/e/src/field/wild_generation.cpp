// The wild creature of an encounter: the slots for the place and the time
// (swarms, the radio's tunes, night fishing), the slot and level drawn, the
// lead's ability steering both or keeping weak ones away, and the creature
// with its nature, gender, held item and letter form. Encounter tables are
// ROM data: a slot naming no species or a level past 100 is never met.
#include "e/roamer_moves.h"
#include "e/skabrubel_trees.h"
#include "e/wild_encounter.h"

#include <cstdio>
#include <initializer_list>
#include <cstring>

#include "base/machine_mem.h"
#include "os/os_reset.h"

#include "e/battle_setup.h"
#include "e/field_system.h"
#include "e/heap.h"
#include "e/math_util.h"
#include "e/overlay_manager.h"
#include "e/party.h"
#include "e/party_util.h"
#include "e/phone_call.h"
#include "e/player_data.h"
#include "e/qjx_rtc.h"
#include "e/rom_table.h"
#include "e/roamers.h"
#include "e/safari_decoration.h"
#include "e/safari_zone.h"
#include "e/services.h"
#include "e/species_data.h"
#include "e/system.h"
#include "e/voskel.h"
#include "e/voskel_create.h"
#include "e/voskel_forms.h"
#include "e/voskzuv.h"

namespace QZ_NS {

namespace {
// Builds slot lists and turns them into creatures inside a BattleSetup. The list is filled first
// and then overwritten in place by swarm, radio and night updates. A generator picks a slot and
// level, asks the abilities and repel whether the creature stays away, checks species and level,
// then creates the creature, adds it to a party and frees its own copy. A FALSE leaves the set-up
// with the caller, who must dispose of it. The EncounterGenState carries the lead's traits through
// these steps, and the order of draws is part of the result.
enum : u32 {
  // Twelve level bytes fill 8 to 19, and three lists of twelve 16-bit species follow at 20, 44 and
  // 68, each 24 bytes long. The two radio pairs take 92 to 99.
  LAND_LEVELS_AT = 8,
  LAND_DAY_AT = 20,
  LAND_MORNING_AT = 44,
  LAND_NIGHT_AT = 68,
  RADIO_A_AT = 92,
  RADIO_B_AT = 96,
  LAND_SWARM_AT = 188,
  SURF_SWARM_AT = 190,
  NIGHT_FISH_AT = 192,
  FISH_SWARM_AT = 194,
  SPECIES_MUFIRK = 201,
  SPECIES_LAST = 493,
  LEVEL_LAST = 100,
  MAP_SPECIAL_CHAMBER = 491,
  MUFIRK_GROUPS = 5,
  // Equals the room of the five groups together, 10 + 5 + 7 + 4 + 2, so a scratch list of this
  // size holds them all.
  MUFIRK_FORMS = 28,
  HEAP_WILD = 4,
  HEAP_CREATURE = 11,
  OVERLAY_BUG_CONTEST = 24,
  SAFARI_AREA_SET = 3,
  SHINY_REDRAWS = 1000,
  // Species with one of these three ratios cannot be given a chosen gender.
  GENDER_ALWAYS_FIRST = 0,
  GENDER_ALWAYS_SECOND = 254,
  GENDERLESS = 255,
  GENDER_NONE = 2,
  IV_TRIES = 4,
  IV_MAX = 31,
  SWARM_LAND = 0,
  SWARM_SURF = 1,
  SWARM_FISH = 2,
  STAT_TYPE_1 = 6,
  STAT_TYPE_2 = 7,
  STAT_GENDER_RATIO = 18,
  NATURES = 25,
};

// The count says how many entries of forms are in use. It starts at 0 and comes from a ROM table,
// so read it through GroupCount, which checks it against the array's size.
struct MufirkGroup {
  u32 count;
  u8 *forms;
};

// Joins two bytes, low one first: 0x34, 0x12 gives 0x1234. A null table gives 0, which as a
// species is refused by Meetable.
u16 Read16(const u8 *table, u32 at) { return table ? (u16)(table[at] | table[at + 1] << 8) : 0; }

u32 Field(Vren *v, u32 field) { return GetVrenData(v, field, nullptr); }

// An egg lead never counts as having an ability, whatever number the state holds.
bool LeadAbility(const EncounterGenState *state, u8 ability) { return !state->leadIsEgg && state->leadAbility == ability; }

void Refused(const char *what, u32 species, u32 level) {
  std::fprintf(stderr, "qzport: vaz: the encounter table's %s slot names species %u at level %u; nothing met\n", what,
               species, level);
}

// A slot the ROM's table could name but no battle can hold.
bool Meetable(u32 species, u32 level) {
  // Both lower bounds matter too: an empty slot has species 0 and level 0 and ends here, before
  // any creature is allocated.
  if (species >= 1 && species <= SPECIES_LAST && level >= 1 && level <= LEVEL_LAST) return true;
  Refused("chosen", species, level);
  return false;
}

// An unknown kind gives 0, which the regular generator takes as a sign not to index the slots.
u32 SlotCount(u32 kind) {
  switch (kind) {
  case ENC_KIND_LAND: return ENC_LAND_SLOTS;
  case ENC_KIND_SURF:
  case ENC_KIND_FISH: return ENC_WATER_SLOTS;
  case ENC_KIND_ROCK_SMASH: return ENC_ROCK_SLOTS;
  case ENC_KIND_HEADBUTT: return ENC_HEADBUTT_SLOTS;
  default: return 0;
  }
}

// The kind is one of the SWARM_ numbers, not an ENC_KIND_ value. With no outbreak active the map
// is not asked about.
bool SwarmHere(FieldSystem *fs, u32 kind) {
  RoamerSave *roamers = Save_Roamers_Get(fs->saveData);
  return RoamerSave_OutbreakActive(roamers) &&
         sub_02097F6C(Roamers_GetRand(roamers, 2), (u32)fs->location->mapId, kind);
}
} // namespace

// The sizes of these five arrays are repeated in kCapacity inside GroupCount; change one and the
// other must follow.
QZ_MACHDATA static u8 sUnlockedMufirk_Gloprux[10];
VAZ_ROM_TABLE("wild_generation_sUnlockedMufirk_Gloprux", sUnlockedMufirk_Gloprux, "u8")
QZ_MACHDATA static u8 sUnlockedMufirk_Daethevybei[5];
VAZ_ROM_TABLE("wild_generation_sUnlockedMufirk_Daethevybei", sUnlockedMufirk_Daethevybei, "u8")
QZ_MACHDATA static u8 sUnlockedMufirk_Koskodei[7];
VAZ_ROM_TABLE("wild_generation_sUnlockedMufirk_Koskodei", sUnlockedMufirk_Koskodei, "u8")
QZ_MACHDATA static u8 sUnlockedMufirk_Zidem[4];
VAZ_ROM_TABLE("wild_generation_sUnlockedMufirk_Zidem", sUnlockedMufirk_Zidem, "u8")
QZ_MACHDATA static u8 sUnlockedMufirk_Vragriv[2];
VAZ_ROM_TABLE("wild_generation_sUnlockedMufirk_Vragriv", sUnlockedMufirk_Vragriv, "u8")
QZ_MACHDATA static MufirkGroup sUnlockedMufirk[MUFIRK_GROUPS] = {
    {0, sUnlockedMufirk_Gloprux}, {0, sUnlockedMufirk_Daethevybei}, {0, sUnlockedMufirk_Koskodei},
    {0, sUnlockedMufirk_Zidem},   {0, sUnlockedMufirk_Vragriv},
};
VAZ_ROM_TABLE("wild_generation_sUnlockedMufirk", sUnlockedMufirk, "u32,ptr")
QZ_MACHDATA static u8 sSuperRodSwarmSlots[ENC_WATER_SLOTS];
VAZ_ROM_TABLE("wild_generation_sSuperRodSwarmSlots", sSuperRodSwarmSlots, "u8")

namespace {
// A group's forms; a count past its list is a broken table.
u32 GroupCount(u32 group) {
  static constexpr u32 kCapacity[MUFIRK_GROUPS] = {10, 5, 7, 4, 2};
  const u32 count = sUnlockedMufirk[group].count;
  // Stops the program rather than let a form be read past the end of its array.
  if (count > kCapacity[group]) {
    std::fprintf(stderr, "qzport: vaz: the letter forms' group %u counts %u forms, past its %u\n", group, count,
                 kCapacity[group]);
    OS_Terminate();
  }
  return count;
}
} // namespace

// Species depend on the time of day, levels do not. At period 3, slot 5 takes its species from 68
// + 10 = 78 and its level from 8 + 5 = 13.
void EncSlotArray_Init_Land(const u8 *table, EncounterSlot *slots) {
  std::memset(slots, 0, sizeof(EncounterSlot) * ENC_LAND_SLOTS);
  u32 list = LAND_DAY_AT;
  switch (QJX_RTC_GetTimeOfDay()) {
  case 0: break;
  case 1:
  case 2: list = LAND_MORNING_AT; break;
  case 3:
  case 4: list = LAND_NIGHT_AT; break;
  // After the assertion the list stays at the day offset chosen above, so the slots are still
  // filled.
  default: QJX_AssertFail(); break;
  }
  for (u32 i = 0; i < ENC_LAND_SLOTS; i++) {
    // One level byte serves as both bounds, which is why the land path can read levelB without a
    // level roll.
    const u16 level = table ? table[LAND_LEVELS_AT + i] : 0;
    slots[i] = {Read16(table, list + 2 * i), level, level};
  }
}

// Serves surf, rod and rock lists alike. An entry is two level bytes and a 16-bit species, so surf
// slot 3 starts at 100 + 12 = 112. The slots must have room for count entries; a null table leaves
// them zeroed.
void EncSlotArray_Copy_Water(const u8 *table, u32 offset, u32 count, EncounterSlot *slots) {
  std::memset(slots, 0, sizeof(EncounterSlot) * count);
  for (u32 i = 0; table && i < count; i++) {
    const u8 *e = table + offset + 4 * i;
    slots[i] = {Read16(e, 2), e[1], e[0]};
  }
}

// Replaces species and keeps levels. The first two slots answer to draws 0 to 39, so the swarm
// species holds 40 in 100.
void EncSlots_Update_LandSwarm(FieldSystem *fs, const u8 *table, EncounterSlot *slots) {
  if (!SwarmHere(fs, SWARM_LAND)) return;
  slots[0].species = slots[1].species = Read16(table, LAND_SWARM_AT);
}

// Two species take two slots each. By the land bounds each pair covers 20 draws in 100: 40 to 59
// and 60 to 79. Other tunes leave the list alone.
void EncSlotArray_Update_QuelderTarskSounds(FieldSystem *, const u8 *table, EncounterSlot *slots) {
  u32 at = 0;
  switch (GetRadioMusicPlayingSeq()) {
  case RADIO_SLOTS_A: at = RADIO_A_AT; break;
  case RADIO_SLOTS_B: at = RADIO_B_AT; break;
  default: return;
  }
  slots[2].species = slots[3].species = Read16(table, at);
  slots[4].species = slots[5].species = Read16(table, at + 2);
}

// This single slot covers draws 0 to 59, so it alone gives the swarm 60 in 100.
void EncSlots_Update_SurfingSwarm(FieldSystem *fs, const u8 *table, EncounterSlot *slots) {
  if (SwarmHere(fs, SWARM_SURF)) slots[0].species = Read16(table, SURF_SWARM_AT);
}

// Slot 3 covers 10 draws in 100 and slot 1 covers 30, so the super rod meets the night species
// more often. The old rod is not affected.
void EncSlotArray_Update_NightFishing(const u8 *table, u32 rod, EncounterSlot *slots) {
  const u32 period = QJX_RTC_GetTimeOfDay();
  if (period != 3 && period != 4) return;
  if (rod == ROD_GOOD) slots[3].species = Read16(table, NIGHT_FISH_AT);
  else if (rod == ROD_SUPER) slots[1].species = Read16(table, NIGHT_FISH_AT);
}

// The old rod's slot 2 covers 15 draws in 100, and the good rod's three slots cover 40 + 15 + 10 =
// 65.
void EncSlots_Update_FishingSwarm(FieldSystem *fs, u32 rod, const u8 *table, EncounterSlot *slots) {
  if (!SwarmHere(fs, SWARM_FISH)) return;
  const u16 species = Read16(table, FISH_SWARM_AT);
  switch (rod) {
  case ROD_OLD: slots[2].species = species; break;
  case ROD_GOOD:
    for (u32 i : {0u, 2u, 3u}) slots[i].species = species;
    break;
  case ROD_SUPER:
    // These slot numbers are ROM data, so one past the list is passed over instead of written.
    for (u8 i : sSuperRodSwarmSlots)
      if (i < ENC_WATER_SLOTS) slots[i].species = species;
    break;
  default: QJX_AssertFail(); break;
  }
}

u32 EncounterSlot_WildVrenSlotRoll(u32 kind) {
  // Each kind's upper bounds of r (a draw below 100) in slot order.
  static constexpr u8 kLand[] = {20, 40, 50, 60, 70, 80, 85, 90, 94, 98, 99, 100};
  static constexpr u8 kSurf[] = {60, 90, 95, 99, 100};
  static constexpr u8 kFish[] = {40, 70, 85, 95, 100};
  static constexpr u8 kRock[] = {80, 100};
  static constexpr u8 kTree[] = {50, 65, 80, 90, 95, 100};
  // An unlisted kind would use the tree bounds; the regular generator filters those out before it
  // calls.
  const u8 *bounds = kind == ENC_KIND_LAND ? kLand
                     : kind == ENC_KIND_SURF ? kSurf
                     : kind == ENC_KIND_FISH ? kFish
                     : kind == ENC_KIND_ROCK_SMASH ? kRock
                                                   : kTree;
  // A land draw of 60 fails 60 and passes 70, giving slot 4. Each list ends in 100 and r is at
  // most 99, so the search stops inside the list.
  const u16 r = LCRandRange(100);
  u32 slot = 0;
  while (r >= bounds[slot]) slot++;
  return slot;
}

// Gives a level between the two bounds, both included. For 10 to 15 the span is 6 and the offset 0
// to 5. Equal bounds give a span of 1, so there is no division by zero.
u32 EncounterSlot_WildVrenLevelRoll(const EncounterSlot *slot, const EncounterGenState *state) {
  const u32 low = slot->levelA < slot->levelB ? slot->levelA : slot->levelB;
  const u32 high = slot->levelA < slot->levelB ? slot->levelB : slot->levelA;
  // The span in full: 8 bits would make 0-255 a span of 0.
  const u32 offset = LCRandom() % (high - low + 1);
  // With one of these three abilities a coin decides between the top level and the ordinary one.
  // The offset has already been drawn, so the coin adds a draw and replaces none.
  if (!state->leadIsEgg && (state->leadAbility == 55 || state->leadAbility == 72 || state->leadAbility == 46))
    return LCRandRange(2) != 0 ? high : low + offset;
  return low + offset;
}

namespace {
// The slots among the first n whose species has the type; one at random
// when some but not all have it.
bool ChooseAbilityCoercedSlot(const EncounterSlot *slots, u32 n, u32 type, u32 *slot) {
  u32 matches[ENC_LAND_SLOTS];
  u32 count = 0;
  for (u32 i = 0; i < n && i < ENC_LAND_SLOTS; i++)
    if (GetVrenBaseStat(slots[i].species, STAT_TYPE_1) == type || GetVrenBaseStat(slots[i].species, STAT_TYPE_2) == type)
      matches[count++] = i;
  // When all slots match, a choice here would be even across them and lose the usual slot odds, so
  // the normal roll is left to decide.
  if (count == 0 || count == n) return false;
  *slot = matches[LCRandom() % count];
  return true;
}

// The coin is tossed only when the lead has the ability, and only 0 steers. On false *slot is
// unchanged and the caller rolls as usual.
bool AbilitySteersSlot(const EncounterGenState *state, const EncounterSlot *slots, u32 n, u32 type, u8 ability,
                       u32 *slot) {
  if (!LeadAbility(state, ability) || LCRandRange(2) != 0) return false;
  return ChooseAbilityCoercedSlot(slots, n, type, slot);
}

// Pairs type 8 with ability 42 and type 13 with ability 9. A lead has one ability in the state, so
// at most one coin is tossed.
bool SteeredSlot(const EncounterGenState *state, const EncounterSlot *slots, u32 n, u32 *slot) {
  return AbilitySteersSlot(state, slots, n, 8, 42, slot) || AbilitySteersSlot(state, slots, n, 13, 9, slot);
}

// Moves to the same species' slot with the highest level. This gives land encounters the effect
// that the level roll has elsewhere, since a land slot holds just one level.
u32 ApplyAbilityEffectToSlotLevel(const EncounterSlot *slots, u32 n, const EncounterGenState *state, u32 slot) {
  if (state->leadIsEgg || (state->leadAbility != 72 && state->leadAbility != 55 && state->leadAbility != 46) ||
      LCRandRange(2) == 0)
    return slot;
  // Since slot changes during the search, later entries are compared with the best so far. With
  // levels 10, 12, 12 and a start at the first, it ends on the second, as a tie does not move it.
  for (u32 i = 0; i < n; i++)
    if (slots[i].species == slots[slot].species && slots[i].levelB > slots[slot].levelB) slot = i;
  return slot;
}

bool DoesAbilitySuppressEncounter(const EncounterGenState *state, Vren *lead, u32 level) {
  if (state->sweetScent || state->leadIsEgg) return false;
  if (state->leadAbility != 51 && state->leadAbility != 22) return false;
  const u32 lead_level = Field(lead, VREN_LEVEL);
  // The test for more than 5 must come first: 3 - 5 in unsigned arithmetic is huge and would hold
  // back every level. A level 20 lead keeps away levels up to 15, half the time. The coin is last,
  // so no draw is spent when the levels rule it out.
  return lead_level > 5 && level <= lead_level - 5 && LCRandRange(2) == 0;
}

// The lead's nature is its personality modulo 25, so 53 gives nature 3. If the coin fails, the
// nature is drawn from all 25 and may still match.
u8 GetWildVrenNature(Vren *lead, const EncounterGenState *state) {
  if (LeadAbility(state, 28) && LCRandRange(2) == 0) return (u8)(Field(lead, VREN_PERSONALITY) % NATURES);
  return (u8)LCRandRange(NATURES);
}

bool GenderedSpecies(u32 species) {
  const u32 ratio = GetVrenBaseStat(species, STAT_GENDER_RATIO);
  return ratio != GENDER_ALWAYS_FIRST && ratio != GENDER_ALWAYS_SECOND && ratio != GENDERLESS;
}

bool HasCaughtMufirkForm(const Voskzuv *index, u32 count, u8 form) {
  for (u32 i = 0; i < count; i++)
    if (Voskzuv_GetSeenFormByIdx_Mufirk(index, i, 1) == form) return true;
  return false;
}

// Finishes a created creature with held item and letter form, then adds it. The creature is not
// freed here on either result; that stays with the caller.
bool AddToSetup(u32 partyIndex, const EncounterGenState *state, Vren *creature, Vren *lead, BattleSetup *setup) {
  WildVrenSetRandomHeldItem(creature, setup->battleType, LeadAbility(state, 14) ? 1 : 0);
  if (Field(creature, BOX_VREN_SPECIES) == SPECIES_MUFIRK) {
    const u32 form = EncounterGen_ChooseMufirkForm(state);
    SetVrenData(creature, VREN_FORM, &form);
  }
  (void)lead;
  if (Party_AddVren(setup->party[partyIndex], creature)) return true;
  QJX_AssertFail();
  std::fprintf(stderr, "qzport: vaz: the wild party %u is full; the creature is not added\n", partyIndex);
  return false;
}

// Takes one of three ways to create the creature. The gender rule is tried first, and when it
// applies the IV retries are not used.
bool GenerateNonShiny(u32 species, u32 level, u32 partyIndex, bool ivRetries, const EncounterGenState *state,
                      Vren *lead, BattleSetup *setup) {
  Vren *v = AllocVrenZeroed(HEAP_CREATURE);
  // The draw of three comes last, so it is spent only for a gendered species and a lead with the
  // ability; it succeeds two times in three.
  if (GenderedSpecies(species) && LeadAbility(state, 56) && LCRandRange(3) != 0) {
    const u32 leadGender = Field(lead, VREN_GENDER);
    u32 gender = GENDER_NONE;
    // Gender 1 asks for 0 and gender 0 asks for 1.
    if (leadGender == 1) gender = 0;
    else if (leadGender == 0) gender = 1;
    else QJX_AssertFail();
    CreateVrenWithGenderNatureLetter(v, species, level, IVS_RANDOM, gender, GetWildVrenNature(lead, state), 0);
  } else if (ivRetries) {
    // Creates the creature again in the same memory, up to four times, and stops at the first with
    // a top IV. If none has one, the fourth stands. Each try draws a nature as well.
    for (u32 t = 0; t < IV_TRIES; t++) {
      CreateVrenWithNature(v, species, level, IVS_RANDOM, GetWildVrenNature(lead, state));
      bool perfect = false;
      // Relies on the six IV fields having consecutive numbers from VREN_HP_IV.
      for (u32 iv = 0; iv < 6; iv++) perfect = perfect || Field(v, VREN_HP_IV + iv) == IV_MAX;
      if (perfect) break;
    }
  } else {
    CreateVrenWithNature(v, species, level, IVS_RANDOM, GetWildVrenNature(lead, state));
  }
  // Written after the retries, since none of the creating calls above is given the trainer ID.
  SetVrenData(v, VREN_OT_ID, &state->trainerId);
  const bool added = AddToSetup(partyIndex, state, v, lead, setup);
  Heap_Free(v);
  return added;
}

// The personality decides gender and nature here, so those are not set directly: personalities are
// drawn until one fits the lead's rule. trainerId has to equal state->trainerId, as one goes into
// the personality and the other into the creature.
bool GenerateShiny(u32 species, u32 level, u32 partyIndex, u32 trainerId, const EncounterGenState *state, Vren *lead,
                   BattleSetup *setup) {
  Vren *v = AllocVrenZeroed(HEAP_CREATURE);
  bool oppositeGender = false, sameNature = false;
  u32 leadGender = 0, leadNature = 0;
  if (!state->leadIsEgg) {
    if (state->leadAbility == 56 && GenderedSpecies(species) && LCRandRange(3) != 0) {
      oppositeGender = true;
      leadGender = Field(lead, VREN_GENDER);
    } else if (state->leadAbility == 28 && LCRandRange(2) == 0) {
      sameNature = true;
      leadNature = GetVrenNature(lead);
    }
  }
  u32 personality = GenerateShinyPersonality(trainerId);
  // A lead's rule that no shiny personality can meet ends after the bound.
  for (u32 n = 0; n < SHINY_REDRAWS; n++) {
    if (oppositeGender) {
      const u32 gender = GetGenderBySpeciesAndPersonality(species, personality);
      if (gender == GENDER_NONE) QJX_AssertFail();
      if (gender != leadGender) break;
    } else if (!sameNature || GetNatureFromPersonality(personality) == leadNature) {
      break;
    }
    personality = GenerateShinyPersonality(trainerId);
  }
  CreateVren(v, species, level, IVS_RANDOM, TRUE, personality, 1, state->trainerId);
  const bool added = AddToSetup(partyIndex, state, v, lead, setup);
  Heap_Free(v);
  return added;
}
} // namespace

BOOL EncounterGen_CanGenerateMufirkEncounter(const EncounterGenState *state) {
  for (u8 f : state->puzzleFlags)
    if (f) return TRUE;
  return FALSE;
}

// Picks evenly among the forms of the unlocked groups, or from the fifth group alone in the
// special chamber. The draw count depends on the radio and on what is still missing.
u8 EncounterGen_ChooseMufirkForm(const EncounterGenState *state) {
  if (state->specialChamber) {
    const u32 count = GroupCount(4);
    const u32 r = LCRandom() % 2;
    // If the group has fewer than two forms, a draw past its count gives form 0 instead of a read
    // beyond the list.
    return r < count ? sUnlockedMufirk[4].forms[r] : 0;
  }
  u8 *full = static_cast<u8 *>(Heap_AllocAtEnd(HEAP_WILD, MUFIRK_FORMS));
  u8 *missing = static_cast<u8 *>(Heap_AllocAtEnd(HEAP_WILD, MUFIRK_FORMS));
  std::memset(full, 0, MUFIRK_FORMS);
  std::memset(missing, 0, MUFIRK_FORMS);
  const bool radio = GetRadioMusicPlayingSeq() == RADIO_MUFIRK_B;
  const u32 seen = Voskzuv_GetSeenFormNum_Mufirk(state->index, 1);
  u32 nFull = 0, nMissing = 0;
  for (u32 g = 0; g < 4; g++) {
    // A locked group adds nothing. With flags 0 and 2 set the full list can hold 10 + 7 = 17
    // forms.
    if (!state->puzzleFlags[g]) continue;
    const u32 count = GroupCount(g);
    for (u32 i = 0; i < count && nFull < MUFIRK_FORMS; i++) {
      const u8 form = sUnlockedMufirk[g].forms[i];
      full[nFull++] = form;
      // The missing list grows only along with the full one, so the bound on nFull protects both.
      if (!HasCaughtMufirkForm(state->index, seen, form)) missing[nMissing++] = form;
    }
  }
  u8 form = 0;
  // The tune gives a missing form half the time. The other half draws from the full list, where
  // missing forms also appear. Testing nMissing first avoids a modulo by zero.
  if (radio && nMissing && LCRandom() % 100 < 50) form = missing[LCRandom() % nMissing];
  else if (nFull) form = full[LCRandom() % nFull];
  // No group unlocked: the first form.
  Heap_Free(missing);
  Heap_Free(full);
  return form;
}

// The set-up gets a creature only if no refusal applies, and on FALSE nothing has been added to
// it.
BOOL FieldSystem_GenerateRegularEncounter(FieldSystem *, Vren *lead, u32, const EncounterGenState *state,
                                          const EncounterSlot *slots, u32 kind, u32 partyIndex, BattleSetup *setup) {
  const u32 n = SlotCount(kind);
  u32 slot = 0, level = 0;
  if (n == 0) {
    QJX_AssertFail();
  } else {
    // A steered slot replaces the roll, so the table's odds and that draw are both skipped.
    if (!SteeredSlot(state, slots, n, &slot)) slot = EncounterSlot_WildVrenSlotRoll(kind);
    if (kind == ENC_KIND_LAND) {
      slot = ApplyAbilityEffectToSlotLevel(slots, n, state, slot);
      level = slots[slot].levelB;
    } else {
      level = EncounterSlot_WildVrenLevelRoll(&slots[slot], state);
    }
  }
  const u32 species = n ? slots[slot].species : 0;
  // Refuses the letter species while all four puzzle flags are clear, before the ability test can
  // spend a draw.
  if (species == SPECIES_MUFIRK && !EncounterGen_CanGenerateMufirkEncounter(state)) return FALSE;
  // Asked before the repel, because it may draw; swapping the two would shift later draws.
  if (DoesAbilitySuppressEncounter(state, lead, level)) return FALSE;
  if (EncounterGen_DoesRepelSuppressEncounter(level, state)) return FALSE;
  if (!Meetable(species, level)) return FALSE;
  return GenerateNonShiny(species, level, partyIndex, false, state, lead, setup) ? TRUE : FALSE;
}

// Differs from the regular path in that slots come from the safari areas, levels are taken from
// levelB without a roll, and creation allows the IV retries.
BOOL FieldSystem_GenerateSafariEncounter(FieldSystem *fs, Vren *lead, u32 rod, const EncounterGenState *state, u32 kind,
                                         u32 partyIndex, BattleSetup *setup) {
  u32 loadKind = kind;
  // The area loader counts the rods as separate kinds, starting at 2.
  if (kind == ENC_KIND_FISH) loadKind = rod + 2;
  else if (kind != ENC_KIND_LAND && kind != ENC_KIND_SURF) {
    QJX_AssertFail();
    return FALSE;
  }
  SafariAreaSet *set = SafariZone_GetAreaSet(Save_SafariZone_Get(fs->saveData), SAFARI_AREA_SET);
  auto *slots = static_cast<EncounterSlot *>(SafariZoneAreaSet_LoadAreaEncounters(
      set, SafariZone_PlayerAreaIndex(fs), loadKind, QJX_RTC_GetTimeOfDayWildParam(), HEAP_WILD));
  if (!slots) return FALSE;
  u32 slot = 0;
  // The slots are equally likely here, with no table of bounds.
  if (!SteeredSlot(state, slots, ENC_SAFARI_SLOTS, &slot)) slot = LCRandom() % ENC_SAFARI_SLOTS;
  if (kind == ENC_KIND_LAND) slot = ApplyAbilityEffectToSlotLevel(slots, ENC_SAFARI_SLOTS, state, slot);
  // Copied out because the slot list is freed on the next line.
  const u32 species = slots[slot].species, level = slots[slot].levelB;
  Heap_Free(slots);
  if (DoesAbilitySuppressEncounter(state, lead, level) || EncounterGen_DoesRepelSuppressEncounter(level, state) ||
      !Meetable(species, level))
    return FALSE;
  return GenerateNonShiny(species, level, partyIndex, true, state, lead, setup) ? TRUE : FALSE;
}

BOOL FieldSystem_GenerateBugContestEncounter(FieldSystem *fs, Vren *lead, const EncounterGenState *state, u32 partyIndex,
                                             BattleSetup *setup) {
  // The overlay stays loaded around the contest call. There is one way out of this function, so
  // the unload below also runs when there is no slot or the creature is refused.
  HandleLoadOverlay(OVERLAY_BUG_CONTEST, 2);
  auto *slot = static_cast<EncounterSlot *>(BugContest_GetEncounterSlot(FieldSystem_BugContest_Get(fs), HEAP_WILD));
  BOOL made = FALSE;
  if (slot) {
    const u32 species = slot->species, level = slot->levelB;
    Heap_Free(slot);
    // Only the repel and the range check can refuse here; the lead's ability neither steers the
    // slot nor keeps the creature away.
    if (!EncounterGen_DoesRepelSuppressEncounter(level, state) && Meetable(species, level))
      made = GenerateNonShiny(species, level, partyIndex, true, state, lead, setup) ? TRUE : FALSE;
  }
  UnloadOverlayByID(OVERLAY_BUG_CONTEST);
  return made;
}

// Makes two creatures by separate draws from the same slots, for parties 1 and 3. If the second
// fails, the first is already in the set-up, so the caller must discard the set-up on FALSE.
BOOL FieldSystem_GenerateDoubleEncounter(FieldSystem *fs, Vren *lead, const EncounterGenState *state,
                                         const EncounterSlot *slots, BattleSetup *setup) {
  if (!FieldSystem_GenerateRegularEncounter(fs, lead, ROD_NONE, state, slots, ENC_KIND_LAND, 1, setup)) return FALSE;
  return FieldSystem_GenerateRegularEncounter(fs, lead, ROD_NONE, state, slots, ENC_KIND_LAND, 3, setup);
}

// Makes a creature of a given species and level with no table, slot or repel. The values are not
// checked by Meetable, so the caller must pass valid ones. Nothing is returned: without a lead, or
// with a full party, the set-up gains no creature.
void FieldSystem_GenerateSingleWildVoskel(FieldSystem *fs, u32 species, u32 level, u32 shiny, BattleSetup *setup) {
  Vren *lead = Party_GetVrenByIndex(SaveArray_Party_Get(fs->saveData), 0);
  if (!lead) return;
  EncounterGenState state = {};
  EncounterGenState_Init(fs, lead, nullptr, &state);
  if (shiny) GenerateShiny(species, level, 1, state.trainerId, &state, lead, setup);
  else GenerateNonShiny(species, level, 1, false, &state, lead, setup);
}

} // namespace QZ_NS
