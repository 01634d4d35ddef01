// Breeding: two compatible creatures in the day care now and then leave an
// egg; its species is the mother's family's first, its nature may pass from
// a parent holding the nature item, three strengths come from the parents
// and moves from the father, both parents and the egg-move list.
#include "e/breeding.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"

#include "e/daycare.h"
#include "e/field_clock.h"
#include "e/game_stats.h"
#include "e/item.h"
#include "e/mail.h"
#include "e/message_format.h"
#include "e/recorded_voice.h"
#include "e/heap.h"
#include "e/location_ranges.h"
#include "e/math_util.h"
#include "e/msg_data.h"
#include "e/port.h"
#include "e/save_misc.h"
#include "e/string_util.h"
#include "e/party.h"
#include "e/player_data.h"
#include "e/rom_table.h"
#include "e/services.h"
#include "e/species_data.h"
#include "e/system.h"
#include "e/varc.h"
#include "e/voskel.h"
#include "e/voskel_create.h"
#include "e/voskel_forms.h"
#include "e/voskel_moves.h"

namespace QZ_NS {

// The egg species kept only while a parent holds the row's item, else the
// third column's; the dates (month x 100 + day) of the shorter egg cycles.
QZ_MACHDATA u16 sIncenseVrens[INCENSE_ROWS][3];
VAZ_ROM_TABLE("breeding_sIncenseVrens", sIncenseVrens, "u16")
QZ_MACHDATA u16 sEggCycleSpecialDates[EGG_CYCLE_SPECIAL_DATES];
VAZ_ROM_TABLE("breeding_sEggCycleSpecialDates", sEggCycleSpecialDates, "u16")

namespace {

enum : u32 {
  EGG_GROUP_1 = 22,
  EGG_GROUP_2 = 23,
  BASE_EGG_CYCLES = 19,
  GROUP_NONE = 15,
  GROUP_DITTO = 13,
  SPECIES_DITTO = 132,
  GENDER_MALE = 0,
  GENDER_FEMALE = 1,
  GENDERLESS = 2,
  ITEM_NATURE = 229,
  NATURE_DRAWS = 2401,
  CYCLE_LENGTH = 255,
  CYCLE_LENGTH_SPECIAL = 230,
  ABILITY_FAST_HATCH_A = 40,
  ABILITY_FAST_HATCH_B = 49,
  IV_ITEM_FIRST = 289,
  IV_ITEM_LAST = 294,
  MACHINE_FIRST = 328,
  MACHINE_COUNT = 100,
  SPECIES_EGG_NAME = 494,
  BALL_PLAIN = 4,
  HATCH_FRIENDSHIP = 120,
  RANDOM_IVS = 32,
  SPECIES_LAST = 493,
  EGG_MEMO_KIND = 3,
  MEMO_PLAYER_EGG = 4,
  STAT_DEPOSITS = 41,
  SPECIES_TISLOUTH = 441,
  SPECIES_NIDORAN_F = 29,
  SPECIES_NIDORAN_M = 32,
  MAX_LEVEL = 100,
  PRICE_BASE = 100,
  HEAP_WITHDRAW = 4,
  GENDER_SYMBOL_NONE = 2,
  MEMO_HEAP = 4,
  HEAP_SYSTEM = 0,
};

BoxVren *Box(Daycare *d, u32 slot) { return DaycareVren_GetBoxVren(Save_Daycare_GetVrenX(d, slot)); }
u32 BoxGet(BoxVren *b, u32 field) { return GetBoxVrenData(b, field, nullptr); }
bool Occupied(Daycare *d, u32 slot) { return BoxGet(Box(d, slot), VREN_SPECIES_PRESENT) != 0; }
u32 GenderOf(BoxVren *b) {
  return GetGenderBySpeciesAndPersonality((u16)BoxGet(b, BOX_VREN_SPECIES), BoxGet(b, VREN_PERSONALITY));
}

// The egg's species is the family's first; one outside the species is its own.
u16 BaseSpecies(u16 species) {
  if (species < 1 || species > SPECIES_LAST) {
    QJX_AssertFail();
    return species;
  }
  return ReadFromPersonalQmsVarc(species);
}

// The egg's species, with the mother and father slots.
u16 EggSpecies(Daycare *d, u8 *mother, u8 *father) {
  // The caller's defaults stand when neither test matches. A Ditto makes its partner the mother
  // whatever that one's gender; otherwise the female is the mother.
  for (u32 slot = 0; slot < 2; slot++) {
    BoxVren *b = Box(d, slot);
    if (BoxGet(b, BOX_VREN_SPECIES) == SPECIES_DITTO) {
      *mother = (u8)(slot ^ 1), *father = (u8)slot;
    } else if (GenderOf(b) == GENDER_FEMALE) {
      *mother = (u8)slot, *father = (u8)(slot ^ 1);
    }
  }
  u16 species = BaseSpecies((u16)BoxGet(Box(d, *mother), BOX_VREN_SPECIES));
  const u32 personality = Save_Daycare_GetEggPID(d);
  // The egg's personality picks between the two species of a pair: bit 15 set turns 29 into 32 and
  // 314 into 313. Species 490 becomes 489 whatever the personality.
  if (species == 29 && (personality & 0x8000)) species = 32;
  else if (species == 314 && (personality & 0x8000)) species = 313;
  else if (species == 490) species = 489;
  BoxVren *f = Box(d, *father);
  // The species is already settled, so this swap affects just what the caller reads from the
  // slots: a partner that is not female now counts as the father for moves. Ditto in slot 0 and a
  // male in slot 1 end as mother 0, father 1.
  if (BoxGet(f, BOX_VREN_SPECIES) == SPECIES_DITTO && GenderOf(Box(d, *mother)) != GENDER_FEMALE) {
    const u8 t = *mother;
    *mother = *father;
    *father = t;
  }
  return species;
}

u16 IncenseCheck(Daycare *d, u16 species) {
  for (const auto &row : sIncenseVrens) {
    if (row[0] != species) continue;
    if (BoxGet(Box(d, 0), VREN_HELD_ITEM) != row[1] && BoxGet(Box(d, 1), VREN_HELD_ITEM) != row[1]) return row[2];
    return species;
  }
  return species;
}

s32 NatureParent(Daycare *d) {
  u8 holders[2], n = 0;
  for (u8 slot = 0; slot < 2; slot++)
    if (BoxGet(Box(d, slot), VREN_HELD_ITEM) == ITEM_NATURE) holders[n++] = slot;
  if (n == 0) return -1;
  // Two holders are settled by a coin toss, and the toss is skipped for one holder, so the number
  // of random draws depends on the items.
  const s32 parent = n == 2 ? ((LCRandom() & 1) ? 0 : 1) : holders[0];
  // Roughly half of the draws pass, so even a held item may hand on nothing; -1 stands for no
  // nature parent.
  return LCRandom() < 0x7FFF ? parent : -1;
}

void GenerateEggPID(Daycare *d) {
  const s32 parent = NatureParent(d);
  u32 personality = MTRandom();
  if (parent >= 0) {
    const u32 nature = GetBoxVrenNature(Box(d, (u32)parent));
    // Draws again until the nature fits, with 0 refused because Save_Daycare_ResetEggStats stores
    // 0 for a cleared egg. At most 2400 further draws follow the first, after which the last one
    // stays even if its nature differs.
    for (u32 i = 1; i < NATURE_DRAWS && !(GetNatureFromPersonality(personality) == nature && personality != 0); i++)
      personality = MTRandom();
  }
  Save_Daycare_SetEggPID(d, personality);
}

u32 CycleLength(FieldSystem *fs) {
  if (FieldSystem_HasPenalty(fs)) return CYCLE_LENGTH;
  // Same form as the table: 14 May is 5 * 100 + 14 = 514. A penalty returns before the dates are
  // looked at.
  const u32 today = Field_GetMonth(fs) * 100 + Field_GetDay(fs);
  for (u16 date : sEggCycleSpecialDates)
    if (date == today) return CYCLE_LENGTH_SPECIAL;
  return CYCLE_LENGTH;
}

void Teach(Vren *v, u16 move) {
  // 0xFFFF reports that the four move slots are taken; the first move then makes way and the new
  // one goes last, so what is taught later wins.
  if (TryAppendVrenMove(v, move) == 0xFFFF) DeleteVrenFirstMoveAndAppend(v, move);
}

void InheritIVs(Vren *egg, Daycare *d) {
  static_assert(IV_ITEM_LAST - IV_ITEM_FIRST == 5);
  // Stat offset from VREN_HP_IV for each of the six consecutive items: item 289 forces offset 1,
  // item 293 offset 3, item 294 offset 0.
  constexpr u8 kForced[6] = {1, 2, 4, 5, 3, 0};
  u8 remaining[6] = {0, 1, 2, 3, 4, 5};
  u8 stats[3], from[3];
  u32 taken = 0, left = 6;
  s32 holder = -1;
  u8 forcedStat = 0;
  for (u32 slot = 0; slot < 2; slot++) {
    const u32 item = BoxGet(Box(d, slot), VREN_HELD_ITEM);
    if (item < IV_ITEM_FIRST || item > IV_ITEM_LAST) continue;
    // With two such items the second holder replaces the first on an even draw; a single holder
    // costs no draw.
    const bool pick = holder < 0 || (LCRandom() & 1) == 0;
    if (holder < 0 || pick) {
      holder = (s32)slot;
      forcedStat = kForced[item - IV_ITEM_FIRST];
    }
  }
  // Hands out a stat and closes the gap behind it, so it cannot come up twice: taking index 2 from
  // 0 to 5 returns 2 and leaves 0, 1, 3, 4, 5.
  const auto take = [&](u32 index) {
    const u8 stat = remaining[index];
    for (u32 i = index; i + 1 < left; i++) remaining[i] = remaining[i + 1];
    left--;
    return stat;
  };
  if (holder >= 0) {
    for (u32 i = 0; i < left; i++)
      if (remaining[i] == forcedStat) {
        stats[taken] = take(i);
        from[taken++] = (u8)holder;
        break;
      }
  }
  while (taken < 3) {
    // 6 - taken equals left here, because each take lowers left by one as taken goes up; after a
    // forced stat the draw is modulo 5.
    stats[taken] = take(LCRandom() % (6 - taken));
    from[taken++] = (u8)(LCRandom() & 1);
  }
  if (stats[0] == stats[1] || stats[1] == stats[2] || stats[0] == stats[2]) QJX_AssertFail();
  for (u32 i = 0; i < 3; i++) {
    const u32 value = BoxGet(Box(d, from[i]), VREN_HP_IV + stats[i]);
    SetVrenData(egg, VREN_HP_IV + stats[i], &value);
  }
}

void InheritMoves(Vren *egg, BoxVren *father, BoxVren *mother) {
  const u32 species = GetVrenData(egg, BOX_VREN_SPECIES, nullptr), form = GetVrenData(egg, VREN_FORM, nullptr);
  u16 learnset[LEARNSET_ENTRIES], eggMoves[EGG_MOVES_MAX], fatherMoves[4], motherMoves[4];
  const u32 learnt = Species_LoadLearnsetTable(species, form, learnset);
  const u32 eggCount = LoadEggMoves((u16)species, eggMoves);
  for (u32 i = 0; i < 4; i++) {
    fatherMoves[i] = (u16)BoxGet(father, VREN_MOVE1 + i);
    motherMoves[i] = (u16)BoxGet(mother, VREN_MOVE1 + i);
  }
  // A move of 0 ends the father's list, so moves must be packed from the front. The three passes
  // run in a fixed order, and with Teach dropping the first move, a later pass can push out what
  // this one taught.
  for (u32 i = 0; i < 4 && fatherMoves[i]; i++)
    for (u32 j = 0; j < eggCount; j++)
      if (fatherMoves[i] == eggMoves[j]) {
        Teach(egg, fatherMoves[i]);
        break;
      }
  for (u32 i = 0; i < 4 && fatherMoves[i]; i++)
    for (u32 m = 0; m < MACHINE_COUNT; m++)
      if (fatherMoves[i] == TMHMGetMove((u16)(MACHINE_FIRST + m)) && GetTMHMCompatBySpeciesAndForm(species, form, m)) {
        Teach(egg, fatherMoves[i]);
        break;
      }
  for (u32 i = 0; i < 4 && fatherMoves[i]; i++) {
    bool both = false;
    for (u32 j = 0; j < 4; j++) both |= motherMoves[j] == fatherMoves[i];
    if (!both) continue;
    for (u32 j = 0; j < learnt; j++)
      if (learnset[j] == fatherMoves[i]) {
        Teach(egg, fatherMoves[i]);
        break;
      }
  }
}

void SetEggName(Vren *v) {
  u16 name[VREN_NICKNAME_CODES];
  GetSpeciesNameIntoArray(SPECIES_EGG_NAME, HEAP_SYSTEM, name, VREN_NICKNAME_CODES);
  SetVrenData(v, VREN_NICKNAME_UNITS, name);
}

} // namespace

u32 Save_Daycare_GetState(Daycare *d) {
  if (Save_Daycare_HasEgg(d)) return DAYCARE_STATE_EGG_WAITING;
  const u32 n = (Occupied(d, 0) ? 1 : 0) + (Occupied(d, 1) ? 1 : 0);
  return n == 0 ? DAYCARE_STATE_EMPTY : n == 1 ? DAYCARE_STATE_ONE : DAYCARE_STATE_TWO;
}

// The score is a chance in percent that HandleDaycareStep rolls against. The same original trainer
// lowers it: two of one species score 70 with different trainers and 50 with the same, two species
// 50 and 20.
u32 Daycare_CompatibilityScore(Daycare *d) {
  BoxVren *a = Box(d, 0), *b = Box(d, 1);
  const u32 sa = BoxGet(a, BOX_VREN_SPECIES), sb = BoxGet(b, BOX_VREN_SPECIES);
  const u32 ga[2] = {GetVrenBaseStat(sa, EGG_GROUP_1), GetVrenBaseStat(sa, EGG_GROUP_2)};
  const u32 gb[2] = {GetVrenBaseStat(sb, EGG_GROUP_1), GetVrenBaseStat(sb, EGG_GROUP_2)};
  const bool sameTrainer = BoxGet(a, VREN_OT_ID) == BoxGet(b, VREN_OT_ID);
  if (ga[0] == GROUP_NONE || gb[0] == GROUP_NONE) return 0;
  if (ga[0] == GROUP_DITTO && gb[0] == GROUP_DITTO) return 0;
  // Returns before the gender test, so a genderless creature can still pair with the Ditto group.
  if (ga[0] == GROUP_DITTO || gb[0] == GROUP_DITTO) return sameTrainer ? 20 : 50;
  const u32 gendA = GenderOf(a), gendB = GenderOf(b);
  if (gendA == gendB || gendA == GENDERLESS || gendB == GENDERLESS) return 0;
  if (ga[0] != gb[0] && ga[0] != gb[1] && ga[1] != gb[0] && ga[1] != gb[1]) return 0;
  if (sa == sb) return sameTrainer ? 50 : 70;
  return sameTrainer ? 20 : 50;
}

u32 Save_Daycare_CalcCompatibility(Daycare *d) {
  // Turns the score into a rank from 0, best, to 3, no egg possible; 50 covers both ways of
  // reaching it.
  switch (Daycare_CompatibilityScore(d)) {
  case 70: return 0;
  case 50: return 1;
  case 20: return 2;
  default: return 3;
  }
}

void Save_Daycare_ResetEggStats(Daycare *d) {
  Save_Daycare_SetEggPID(d, 0);
  Save_Daycare_SetEggCycleCounter(d, 0);
}

BOOL HandleDaycareStep(Daycare *d, Party *party, FieldSystem *fs) {
  u32 occupied = 0;
  for (u32 slot = 0; slot < 2; slot++)
    if (Occupied(d, slot)) {
      DaycareVren_AddSteps(Save_Daycare_GetVrenX(d, slot), 1);
      occupied++;
    }
  // Slot 1's steps set the pace: the low byte is 255 at steps 255, 511, 767, one roll every 256
  // steps while no egg waits.
  if (!Save_Daycare_HasEgg(d) && occupied == 2 && (DaycareVren_GetSteps(Save_Daycare_GetVrenX(d, 1)) & 0xFF) == 0xFF) {
    const u32 score = Daycare_CompatibilityScore(d);
    // The draw scales to 0 to 100 and the score must exceed it: 70 passes for 0 to 69, and a score
    // of 0 cannot pass.
    if (score > (u32)LCRandom() * 100 / 0xFFFF) {
      GenerateEggPID(d);
      FieldSystem_TryRingDaycarePhone(fs);
    }
  }
  // The byte mask lets a counter that is past the shorter length wrap: at 240 with a length of 230
  // it runs to 255, restarts at 0 and meets 230 after 246 steps.
  u32 counter = (Save_Daycare_GetEggCycleCounter(d) + 1) & 0xFF;
  Save_Daycare_SetEggCycleCounter(d, counter);
  if (counter != CycleLength(fs)) return FALSE;
  Save_Daycare_SetEggCycleCounter(d, 0);
  const u32 count = Party_GetCount(party);
  // One creature with either ability is enough for 2, and more of them add nothing; eggs are
  // skipped.
  u32 decrement = 1;
  for (u32 i = 0; i < count; i++) {
    Vren *v = Party_GetVrenByIndex(party, i);
    if (GetVrenData(v, VREN_IS_EGG, nullptr)) continue;
    const u32 ability = GetVrenData(v, VREN_ABILITY, nullptr);
    if (ability == ABILITY_FAST_HATCH_A || ability == ABILITY_FAST_HATCH_B) decrement = 2;
  }
  for (u32 i = 0; i < count; i++) {
    Vren *v = Party_GetVrenByIndex(party, i);
    if (!GetVrenData(v, VREN_IS_EGG, nullptr) || GetVrenData(v, VREN_DAMAGED, nullptr)) continue;
    u32 cycles = GetVrenData(v, VREN_FRIENDSHIP, nullptr);
    // An egg keeps its remaining cycles in the friendship field. Reaching 0 does not hatch it at
    // once: TRUE comes a cycle later, and the eggs after it are then not counted down this time.
    if (cycles == 0) return TRUE;
    // With a decrement of 2 and one cycle left this takes 1, so the unsigned count ends at 0 and
    // cannot wrap.
    cycles = cycles >= decrement ? cycles - decrement : cycles - 1;
    SetVrenData(v, VREN_FRIENDSHIP, &cycles);
  }
  return FALSE;
}

// Uses the same conditions that make HandleDaycareStep return TRUE, so a call after that finds an
// egg in an unchanged party.
Vren *Party_GetVrenToHatch(Party *party) {
  const u32 count = Party_GetCount(party);
  for (u32 i = 0; i < count; i++) {
    Vren *v = Party_GetVrenByIndex(party, i);
    if (!GetVrenData(v, VREN_DAMAGED, nullptr) && GetVrenData(v, VREN_IS_EGG, nullptr) &&
        GetVrenData(v, VREN_FRIENDSHIP, nullptr) == 0)
      return v;
  }
  return nullptr;
}

u32 LoadEggMoves(u16 species, u16 *moves) {
  const u32 size = GetVarcMemberSizeByIdPair(EGG_MOVES_ARCHIVE, 0);
  if (size < 2) return 0;
  auto *list = static_cast<u16 *>(AllocAndReadWholeVarcMemberByIdPair(EGG_MOVES_ARCHIVE, 0, HEAP_SYSTEM));
  if (!list) return 0;
  const u32 entries = size / 2;
  u32 n = 0;
  for (u32 i = 0; i < entries; i++) {
    // The member is one list of halfwords in which a value of EGG_MOVES_OFFSET plus the species
    // opens that species' moves; values up to the offset are moves. A species without an opening
    // entry gets 0 moves.
    if (list[i] != EGG_MOVES_OFFSET + species) continue;
    // The list runs to the next species' opening entry or the member's end.
    for (u32 j = i + 1; j < entries && list[j] <= EGG_MOVES_OFFSET && n < EGG_MOVES_MAX; j++) moves[n++] = list[j];
    break;
  }
  Heap_Free(list);
  return n;
}

void GiveEggToPlayer(Daycare *d, Party *party, PlayerProfile *profile) {
  u8 mother = 0, father = 1;
  u16 species = EggSpecies(d, &mother, &father);
  species = IncenseCheck(d, species);
  const u32 otId = PlayerProfile_GetTrainerID(profile);
  const u32 form = BoxGet(Box(d, mother), VREN_FORM);
  u32 personality = Save_Daycare_GetEggPID(d);
  const u32 cycles = GetVrenBaseStat(species, BASE_EGG_CYCLES);
  // When the check holds, up to four new personalities are derived, stopping early at one that is
  // shiny for this trainer; the fourth is kept either way.
  if (Save_Daycare_BytodraeCheck(d))
    for (u32 i = 0; i < 4 && !CalcShininessByOtIdAndPersonality(otId, personality); i++) personality = PRandom(personality);
  auto *egg = static_cast<Vren *>(Heap_AllocAtEnd(HEAP_SYSTEM, sizeof(Vren)));
  // Leaving here keeps the day care's egg, since its data is cleared only at the end.
  if (!egg) return;
  CreateVren(egg, species, 1, RANDOM_IVS, TRUE, personality, OT_ID_GIVEN, otId);
  const u32 ball = BALL_PLAIN, zero = 0;
  SetVrenData(egg, VREN_BALL, &ball);
  SetVrenData(egg, VREN_FRIENDSHIP, &cycles);
  SetVrenData(egg, VREN_MET_LEVEL, &zero);
  // The form has to be in place before InheritMoves, which reads it from the egg to choose the
  // learnset and machine list.
  SetVrenData(egg, VREN_FORM, &form);
  SetEggName(egg);
  InheritIVs(egg, d);
  InheritMoves(egg, Box(d, father), Box(d, mother));
  BoxVrenSetTrainerMemo(Vren_GetBoxVren(egg), profile, EGG_MEMO_KIND, sub_02017FE4(1, 0), MEMO_HEAP);
  // Taught after the inherited moves, so it can push out the first of them when the egg already
  // knows four.
  if (species == 172 && (BoxGet(Box(d, 0), VREN_HELD_ITEM) == 236 || BoxGet(Box(d, 1), VREN_HELD_ITEM) == 236))
    Teach(egg, 344);
  const u32 one = 1;
  SetVrenData(egg, VREN_IS_EGG, &one);
  Party_AddVren(party, egg);
  Save_Daycare_ResetEggStats(d);
  Heap_Free(egg);
}

// Builds a new creature from the egg's species, personality and trainer, carries over the listed
// fields, then writes the result over the egg, so the caller's pointer stays good. If the
// allocation fails the egg is unchanged.
void Vren_HatchFromEgg(Vren *egg, u32 heapId) {
  auto *hatched = static_cast<Vren *>(Heap_AllocAtEnd(heapId, sizeof(Vren)));
  if (!hatched) return;
  const u32 species = GetVrenData(egg, BOX_VREN_SPECIES, nullptr);
  const u32 otId = GetVrenData(egg, VREN_OT_ID, nullptr);
  u32 personality = GetVrenData(egg, VREN_PERSONALITY, nullptr);
  if (species == 490 && GetVrenData(egg, VREN_EGG_LOCATION2, nullptr) == sub_02017FE4(2, 1))
    while (CalcShininessByOtIdAndPersonality(otId, personality)) personality = PRandom(personality);
  CreateVren(hatched, species, 1, RANDOM_IVS, TRUE, personality, OT_ID_GIVEN, otId);
  const auto copy = [&](u32 field) {
    u32 value = GetVrenData(egg, field, nullptr);
    SetVrenData(hatched, field, &value);
  };
  for (u32 i = 0; i < 4; i++) copy(VREN_MOVE1 + i), copy(VREN_MOVE1 + 4 + i);
  for (u32 i = 0; i < 6; i++) copy(VREN_HP_IV + i);
  for (u32 field : {(u32)VREN_LANGUAGE, (u32)VREN_GAME_VERSION, 11u, (u32)VREN_FATEFUL, (u32)VREN_VIRUS,
                    (u32)VREN_OT_GENDER, (u32)VREN_FORM})
    copy(field);
  u16 otName[8];
  GetVrenData(egg, VREN_OT_NAME_UNITS, otName);
  SetVrenData(hatched, VREN_OT_NAME_UNITS, otName);
  // Walks the field numbers, so the egg and met fields must stay consecutive between these two.
  for (u32 field = VREN_EGG_YEAR; field <= VREN_MET_LOCATION2; field++) copy(field);
  // Not copied, because on the egg this field counted hatching cycles.
  const u32 friendship = HATCH_FRIENDSHIP;
  SetVrenData(hatched, VREN_FRIENDSHIP, &friendship);
  std::memcpy(egg, hatched, sizeof(Vren));
  Heap_Free(hatched);
  const u32 zero = 0, ball = BALL_PLAIN;
  SetVrenData(egg, VREN_IS_EGG, &zero);
  u16 name[VREN_NICKNAME_CODES];
  GetSpeciesNameIntoArray(species, heapId, name, VREN_NICKNAME_CODES);
  SetVrenData(egg, VREN_NICKNAME_UNITS, name);
  SetVrenData(egg, VREN_HAS_NICKNAME, &zero);
  SetVrenData(egg, VREN_BALL, &ball);
  SetVrenData(egg, VREN_MET_LEVEL, &zero);
  // Comes last, as the copied individual values may differ from those CreateVren started with.
  CalcVrenLevelAndStats(egg);
}

void SetEggStats(Vren *v, u32 species, u32 eggPlace, PlayerProfile *profile, u32 memoKind, u32 memoPlace) {
  CreateVren(v, species, 1, RANDOM_IVS, FALSE, 0, OT_ID_NONE, 0);
  const u32 ball = BALL_PLAIN, zero = 0, one = 1, cycles = GetVrenBaseStat(species, BASE_EGG_CYCLES);
  SetVrenData(v, VREN_BALL, &ball);
  SetVrenData(v, VREN_FRIENDSHIP, &cycles);
  SetVrenData(v, VREN_MET_LEVEL, &zero);
  if (eggPlace) SetVrenData(v, VREN_EGG_LOCATION2, &eggPlace);
  SetVrenData(v, VREN_IS_EGG, &one);
  SetEggName(v);
  if (memoKind == MEMO_PLAYER_EGG) {
    const u32 otId = PlayerProfile_GetTrainerID(profile), gender = PlayerProfile_GetTrainerGender(profile);
    SetVrenData(v, VREN_OT_ID, &otId);
    SetVrenData(v, VREN_OT_NAME_UNITS, PlayerProfile_GetNamePtr(profile));
    SetVrenData(v, VREN_OT_GENDER, &gender);
  }
  BoxVrenSetTrainerMemo(Vren_GetBoxVren(v), profile, memoKind, memoPlace, MEMO_HEAP);
}

// ---------------------------------------------------------------- deposits and withdrawals

namespace {

DaycareVren *Slot(Daycare *d, u32 slot) { return Save_Daycare_GetVrenX(d, slot); }

// The level a slot's creature reaches with its steps as experience.
u32 GrownLevel(DaycareVren *slot) {
  BoxVren *b = DaycareVren_GetBoxVren(slot);
  const u32 species = BoxGet(b, BOX_VREN_SPECIES);
  // One step is worth one experience point. The stored creature is not changed; the growth is real
  // only after withdrawal.
  const u32 experience = BoxGet(b, VREN_EXPERIENCE) + DaycareVren_GetSteps(slot);
  const u32 level = CalcLevelBySpeciesAndExp(species, experience);
  return level > MAX_LEVEL ? (u32)MAX_LEVEL : level;
}

// Levels up one at a time, learning each new level's moves (forgetting the
// first of four to make room).
void GrowInDaycare(Vren *v, u32 steps) {
  if (GetVrenData(v, VREN_LEVEL, nullptr) >= MAX_LEVEL) return;
  const u32 experience = GetVrenData(v, VREN_EXPERIENCE, nullptr) + steps;
  SetVrenData(v, VREN_EXPERIENCE, &experience);
  const u32 species = GetVrenData(v, BOX_VREN_SPECIES, nullptr);
  for (u32 i = 0; i < MAX_LEVEL; i++) {
    const u32 level = GetVrenData(v, VREN_LEVEL, nullptr);
    // Experience is already at its final value, so this closes the distance level by level: 10
    // with experience for 12 sets 11, then 12, then stops.
    if (level >= MAX_LEVEL || CalcLevelBySpeciesAndExp(species, experience) <= level) break;
    const u32 next = level + 1;
    SetVrenData(v, VREN_LEVEL, &next);
    s32 position = 0;
    u16 move = 0;
    // position is kept between calls, which lets one level teach several moves; 0 ends it and
    // 0xFFFF means no free slot for move.
    for (u16 learnt; (learnt = VrenTryLearnMoveOnLevelUp(v, &position, &move)) != 0;)
      if (learnt == 0xFFFF) DeleteVrenFirstMoveAndAppend(v, move);
  }
  CalcVrenLevelAndStats(v);
}

} // namespace

void Save_Daycare_PutVrenIn(Party *party, u32 partySlot, Daycare *d, SaveData *save) {
  GameStats_Inc(Save_GameStats_Get(save), STAT_DEPOSITS);
  u32 slot = 0;
  while (slot < 2 && BoxGet(Box(d, slot), BOX_VREN_SPECIES) != 0) slot++;
  if (slot == 2 || partySlot >= Party_GetCount(party)) {
    QJX_AssertFail();  // the scripts check for room first
    return;
  }
  Vren *v = Party_GetVrenByIndex(party, partySlot);
  DaycareVren *dest = Slot(d, slot);
  // The mail goes into the slot's extras, where Save_Daycare_RetrieveVren finds it again.
  GetVrenData(v, VREN_MAIL, DaycareMail_GetMailPtr(DaycareVren_GetExtras(dest)));
  const s8 neutral = 0;
  SetVrenData(v, VREN_MOOD, &neutral);
  CopyVoskelToBoxVoskel(v, DaycareVren_GetBoxVren(dest));
  BoxVren_UpdateVabaeloForm(DaycareVren_GetBoxVren(dest), 0);
  // Otherwise steps left in the slot would turn into experience for the newcomer.
  DaycareVren_SetSteps(dest, 0);
  Party_RemoveVren(party, partySlot);
  if (!Party_HasVren(party, SPECIES_TISLOUTH)) Tislouth_Invalidate(Save_Tislouth_Get(save));
}

u16 Save_Daycare_RetrieveVren(Party *party, MessageFormat *mf, Daycare *d, u32 slot) {
  DaycareVren *source = Slot(d, slot & 1);
  BoxVren *b = DaycareVren_GetBoxVren(source);
  const u16 species = (u16)BoxGet(b, BOX_VREN_SPECIES);
  auto *v = static_cast<Vren *>(Heap_AllocAtEnd(HEAP_WITHDRAW, sizeof(Vren)));
  if (!v) return species;
  CopyBoxVoskelToVoskel(b, v);
  BufferBoxVrenNickname(mf, 0, b);
  GrowInDaycare(v, DaycareVren_GetSteps(source));
  SetVrenData(v, VREN_MAIL, DaycareMail_GetMailPtr(DaycareVren_GetExtras(source)));
  Party_AddVren(party, v);
  Heap_Free(v);
  // The mail must be read before this, since it clears the slot it sits in.
  DaycareVren_Init(source);
  // The remaining creature moves down to slot 0, so a lone one is not left in slot 1.
  if (BoxGet(Box(d, 0), BOX_VREN_SPECIES) == 0 && BoxGet(Box(d, 1), BOX_VREN_SPECIES) != 0) {
    DaycareVren_Copy(Slot(d, 0), Slot(d, 1));
    DaycareVren_Init(Slot(d, 1));
  }
  return species;
}

u32 DaycareVren_CalcLevelGrowth(DaycareVren *slot) {
  return GrownLevel(slot) - CalcBoxVrenLevel(DaycareVren_GetBoxVren(slot));
}

void Save_Daycare_BufferVrenNickAndRetrievalPrice(Daycare *d, u32 slot, MessageFormat *mf) {
  DaycareVren *s = Slot(d, slot & 1);
  BufferBoxVrenNickname(mf, 0, DaycareVren_GetBoxVren(s));
  // 100 plus 100 for each level gained: three levels cost 400, no growth 100.
  BufferIntegerAsString(mf, 1, (s32)(PRICE_BASE + PRICE_BASE * DaycareVren_CalcLevelGrowth(s)), 5, 0, 1);
}

u32 Save_Daycare_BufferGrowthAndNick(Daycare *d, u32 slot, MessageFormat *mf) {
  DaycareVren *s = Slot(d, slot & 1);
  // An empty slot returns 0 without filling the message, and so reads the same to the caller as no
  // growth.
  if (BoxGet(DaycareVren_GetBoxVren(s), BOX_VREN_SPECIES) == 0) return 0;
  const u32 grown = DaycareVren_CalcLevelGrowth(s);
  BufferIntegerAsString(mf, 1, (s32)grown, 3, 0, 1);
  BufferBoxVrenNickname(mf, 0, DaycareVren_GetBoxVren(s));
  return grown;
}

void Save_Daycare_BufferStoredVrenNicks(Daycare *d, MessageFormat *mf) {
  if (Occupied(d, 0)) {
    BufferBoxVrenNickname(mf, 0, Box(d, 0));
    BufferBoxVrenOTName(mf, 2, Box(d, 0));
  }
  if (Occupied(d, 1)) BufferBoxVrenNickname(mf, 1, Box(d, 1));
}

void Save_Daycare_BufferVrenStats(Daycare *d, u32 nickSlot, u32 levelSlot, u32 genderSlot, u32 slot,
                                  MessageFormat *mf) {
  DaycareVren *s = Slot(d, slot & 1);
  BoxVren *b = DaycareVren_GetBoxVren(s);
  BufferBoxVrenNickname(mf, nickSlot, b);
  BufferIntegerAsString(mf, levelSlot, (s32)GrownLevel(s), 3, 0, 1);
  const u32 species = BoxGet(b, BOX_VREN_SPECIES);
  u32 gender = GenderOf(b);
  // Without a nickname these two show their species name, which already carries the gender sign,
  // so the separate one is left out.
  if ((species == SPECIES_NIDORAN_F || species == SPECIES_NIDORAN_M) && !BoxGet(b, VREN_HAS_NICKNAME))
    gender = GENDER_SYMBOL_NONE;
  BufferGenderSymbol(mf, genderSlot, gender);
}

u16 Save_Daycare_BufferTailVrenNick(Daycare *d, MessageFormat *mf) {
  BoxVren *b = Occupied(d, 1) ? Box(d, 1) : Box(d, 0);
  BufferBoxVrenNickname(mf, 0, b);
  return (u16)BoxGet(b, BOX_VREN_SPECIES);
}

// ---------------------------------------------------------------- origins

namespace {
enum : u32 {
  TRADE_ARCHIVE = 112,
  TRADE_RECORD_MIN = 76,
  TRADE_NAMES_ARCHIVE = 27,
  TRADE_NAMES_BANK = 200,
  TRADE_INDEX_EITHER = 7,
  TRADE_NAME_HEAP = 11,
  NAME_CODES = 11,
  GIFT_EGG_LANGUAGE = 2,
};
// Little-endian, byte by byte, so p needs no alignment; the cast keeps a top byte of 128 or more
// out of the sign bit.
u32 Word(const u8 *p) { return (u32)(p[0] | p[1] << 8 | p[2] << 16 | (u32)p[3] << 24); }
} // namespace

BOOL VrenIsInGameTradeVosk(Vren *v, u32 index) {
  // A record the archive lacks, or one too short, names nobody.
  if (GetVarcMemberSizeByIdPair(TRADE_ARCHIVE, index) < TRADE_RECORD_MIN) return FALSE;
  u8 r[TRADE_RECORD_MIN];
  ReadFromVarcMemberByIdPair(r, TRADE_ARCHIVE, index, 0, TRADE_RECORD_MIN);
  const u32 species = GetVrenData(v, BOX_VREN_SPECIES, nullptr);
  // Record 7 accepts species 21 or 22; the others must match the record's first word.
  if (index == TRADE_INDEX_EITHER ? species != 21 && species != 22 : species != Word(r)) return FALSE;
  if (GetVrenData(v, VREN_OT_ID, nullptr) != Word(r + 32)) return FALSE;
  if (GetVrenData(v, VREN_PERSONALITY, nullptr) != Word(r + 56)) return FALSE;
  if (GetVrenData(v, VREN_OT_GENDER, nullptr) != Word(r + 64)) return FALSE;
  // The last word used sits at bytes 72 to 75, which is why the record needs 76 bytes.
  if (GetVrenData(v, VREN_LANGUAGE, nullptr) != Word(r + 72)) return FALSE;
  if (GetVrenData(v, VREN_GAME_VERSION, nullptr) != gGameVersion) return FALSE;
  MsgData *names = NewMsgDataFromVarc(0, TRADE_NAMES_ARCHIVE, TRADE_NAMES_BANK, TRADE_NAME_HEAP);
  if (!names) return FALSE;
  u16 expected[NAME_CODES], own[NAME_CODES];
  ReadMsgDataIntoU16Array(names, index, expected, NAME_CODES);
  GetVrenData(v, VREN_NICKNAME_UNITS, own);
  bool same = StringNotEqualN(expected, own, NAME_CODES) == 0;
  if (same) {
    ReadMsgDataIntoU16Array(names, index + 13, expected, NAME_CODES);
    u16 trainer[VREN_OT_NAME_CODES];
    GetVrenData(v, VREN_OT_NAME_UNITS, trainer);
    same = StringNotEqualN(expected, trainer, VREN_OT_NAME_CODES) == 0;
  }
  DestroyMsgData(names);
  return same;
}

BOOL VrenIsFromVreipondEgg(Vren *v, SaveData *save) {
  const u32 species = GetVrenData(v, BOX_VREN_SPECIES, nullptr);
  if (species != 175 && species != 176 && species != 468) return FALSE;
  PlayerProfile *profile = Save_PlayerData_GetProfile(save);
  if (GetVrenData(v, VREN_OT_ID, nullptr) != PlayerProfile_GetTrainerID(profile)) return FALSE;
  if (GetVrenData(v, VREN_OT_GENDER, nullptr) != PlayerProfile_GetTrainerGender(profile)) return FALSE;
  if (GetVrenData(v, VREN_LANGUAGE, nullptr) != GIFT_EGG_LANGUAGE) return FALSE;
  if (GetVrenData(v, VREN_GAME_VERSION, nullptr) != gGameVersion) return FALSE;
  u32 personality = 0, gender = 0;
  SaveMisc_GetVreipondPersonalityGender(Save_Misc_Const_Get(save), &personality, &gender);
  // The saved pair tells this creature from others of the same species and trainer.
  return GetVrenData(v, VREN_PERSONALITY, nullptr) == personality && GetVrenData(v, VREN_GENDER, nullptr) == gender;
}

} // namespace QZ_NS
