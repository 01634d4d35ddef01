// Creation, stats and levels; moves and learnsets; traits and the virus;
// forms.
#include "testsupport/capture.h"

#include "f/party.h"
#include "f/player.h"
#include "f/species_data.h"
#include "f/voskel_form.h"
#include "f/voskel_moves.h"
#include "f/voskel_traits.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::Bytes;
using ftest::VoskelTest;

namespace f_voskel_create_test {

// The expected stat before nature is worked out here apart from the tested code. Each division
// drops its remainder, so the order counts: base 49, individual value 31 and level 13 give 129 *
// 13 / 100 = 16, plus 5 is 21.
class VoskelCreate : public VoskelTest {
 protected:
  static u32 Stat(u32 base, u32 iv, u32 ev, u32 level) { return (2 * base + iv + ev / 4) * level / 100 + 5; }
};

// The nature is applied to the finished stat. Defense 21 becomes 21 * 110 / 100 = 23, and special
// attack goes from 25 to 25 * 90 / 100 = 22. Maximum hit points follow a formula of their own: 121
// * 13 / 100 = 15, plus the level and 10, is 38, and a new creature starts at full.
TEST_F(VoskelCreate, ACreatedCreatureCarriesItsSpeciesData) {
  Voskel z;
  // Nature 0x00A0B0C0 % 25 = 8: raises defense, lowers special attack.
  Make(&z, fkit::kSpeciesMixed, 13, 0x00A0B0C0, 31);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_SPECIES), fkit::kSpeciesMixed);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_LEVEL), 13u);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_EXPERIENCE), fkit::KitExp(0, 13));
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_FRIENDSHIP), 70u);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_OT_ID), 0x12345678u);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_BALL), 4u);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_MET_LEVEL), 13u);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_ORIGIN_GAME), fkit::kGameVersion);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_LANGUAGE), fkit::kGameLanguage);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_ABILITY), 65u);
  for (u32 i = 0; i < 6; i++) EXPECT_EQ(Get(&z, VOSKEL_VALUE_HP_IV + i), 31u);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_MAX_HP), (2 * 45 + 31) * 13 / 100 + 13 + 10);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_CURRENT_HP), Get(&z, VOSKEL_VALUE_MAX_HP));
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_ATTACK), Stat(49, 31, 0, 13));
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_DEFENSE), Stat(49, 31, 0, 13) * 110 / 100);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_SP_ATTACK), Stat(65, 31, 0, 13) * 90 / 100);
  // Six moves by level 13: the last four stay, the oldest pushed out.
  const u32 want[4] = {22, 73, 75, 77};
  for (u32 s = 0; s < 4; s++) {
    EXPECT_EQ(Get(&z, VOSKEL_VALUE_MOVE1 + s), want[s]);
    EXPECT_EQ(Get(&z, VOSKEL_VALUE_PP1 + s), fkit::KitMovePP(want[s]));
  }
  EXPECT_EQ(ftest::gAsserts, 0u);
}

// An individual value of 32, one past the highest, asks for random ones. With the personality
// given and no trainer id to draw, the first two draws after the seed are theirs: three fields of
// 5 bits from each. OTID_NOT_SET stores 0 and ignores the 55.
TEST_F(VoskelCreate, IndividualValuesAndTrainerIds) {
  Voskel z;
  LCRNG_SetSeed(99);
  Voskel_InitWith(&z, fkit::kSpeciesMixed, 5, 32, TRUE, 7, OTID_NOT_SET, 55);
  // Seeding again replays the same two draws, so the expected values come from the generator
  // itself.
  LCRNG_SetSeed(99);
  const u32 r = LCRNG_Next(), s = LCRNG_Next();
  const u32 want[6] = {r & 31, (r >> 5) & 31, (r >> 10) & 31, s & 31, (s >> 5) & 31, (s >> 10) & 31};
  for (u32 i = 0; i < 6; i++) EXPECT_EQ(Get(&z, VOSKEL_VALUE_HP_IV + i), want[i]) << i;
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_OT_ID), 0u);
  for (u32 seed = 0; seed < 40; seed++) {
    LCRNG_SetSeed(seed);
    // This personality is shiny for the id passed in, but OTID_RANDOM_NO_SHINY must end with an id
    // for which it is not.
    const u32 shinyFor = Voskel_FindShinyPersonality(0x12345678);
    Voskel_InitWith(&z, fkit::kSpeciesMixed, 5, 0, TRUE, shinyFor, OTID_RANDOM_NO_SHINY, 0x12345678);
    EXPECT_FALSE(Voskel_IsShiny(&z)) << seed;
  }
}

// Current hit points move by as much as the maximum does, so damage taken is kept, while a fainted
// creature stays at 0. Species 292 has a maximum of 1 and comes out with 1 whatever it had before.
// Only its rows use the want column; the others depend on the new maximum.
TEST_F(VoskelCreate, HitPointsFollowTheNewMaximum) {
  struct Case {
    u32 species;
    u16 oldMax, hp, want;
  } cases[] = {{fkit::kSpeciesMixed, 100, 40, 0}, {fkit::kSpeciesMixed, 100, 0, 0}, {292, 0, 0, 1}, {292, 50, 10, 1}};
  for (const Case &c : cases) {
    Voskel z;
    Make(&z, fkit::kSpeciesMixed, 30);
    // The species and both old hit point values must be in place before Voskel_CalcStats, which
    // reads the old maximum to find the difference.
    Set<u16>(&z, VOSKEL_VALUE_SPECIES, (u16)c.species);
    Set<u16>(&z, VOSKEL_VALUE_MAX_HP, c.oldMax);
    Set<u16>(&z, VOSKEL_VALUE_CURRENT_HP, c.hp);
    Voskel_CalcStats(&z);
    const u32 max = Get(&z, VOSKEL_VALUE_MAX_HP);
    if (c.species == 292) {
      EXPECT_EQ(max, 1u);
    }
    const u32 want = c.species == 292 ? c.want : c.hp == 0 ? 0 : c.hp + max - c.oldMax;
    EXPECT_EQ(Get(&z, VOSKEL_VALUE_CURRENT_HP), want) << c.species << " " << c.hp;
  }
}

// A raised stat is multiplied by 110 and a lowered one by 90 before the division by 100. The
// product is cut to 16 bits first, so 1000 gives 110000 - 65536 = 44464, then 444 and not 1100. A
// nature past the 25 has no effect, and index 0, hit points, is left alone.
TEST_F(VoskelCreate, NatureAdjustmentsAndLevelSteps) {
  EXPECT_EQ(Voskel_GetNatureStatValue(0, 100, 1), 100);  // nature 0 is neutral
  EXPECT_EQ(Voskel_GetNatureStatValue(1, 100, 1), 110);  // nature 1 raises stat 0 (attack, index 1)
  EXPECT_EQ(Voskel_GetNatureStatValue(5, 100, 1), 90);   // nature 5 lowers it
  EXPECT_EQ(Voskel_GetNatureStatValue(1, 100, 0), 100);
  EXPECT_EQ(Voskel_GetNatureStatValue(1, 1000, 1), (u16)(1000 * 110) / 100);  // kept in 16 bits first
  EXPECT_EQ(Voskel_GetStatAffinityOf(30, 1), 0);
  Voskel z;
  Make(&z, fkit::kSpeciesMixed, 100);
  // At level 100 there is no step left, and the experience is cut back to the most that level
  // allows.
  Set<u32>(&z, VOSKEL_VALUE_EXPERIENCE, 2000000);
  EXPECT_FALSE(Voskel_ShouldLevelUp(&z));
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_EXPERIENCE), 1000000u);
  Make(&z, fkit::kSpeciesMixed, 10);
  // 1331 is what level 11 needs. The call raises the stored level itself, so the second call finds
  // nothing more to do.
  Set<u32>(&z, VOSKEL_VALUE_EXPERIENCE, 1331);
  EXPECT_TRUE(Voskel_ShouldLevelUp(&z));
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_LEVEL), 11u);
  EXPECT_FALSE(Voskel_ShouldLevelUp(&z));
}

// The second draw must meet a gender, a nature and a letter at once. The letter is made from the
// low two bits of each personality byte, highest byte first, modulo 28; it is passed counting from
// 1, so 5 means a remainder of 4.
TEST_F(VoskelCreate, PersonalityDrawsWithANatureAndTheirRefusals) {
  Voskel z;
  sub_02074044(&z, fkit::kSpeciesMixed, 5, 10, 7);
  EXPECT_EQ(Voskel_GetNature(&z), 7);
  sub_02074088(&z, fkit::kSpeciesMixed, 5, 10, 1, 3, 5);
  const u32 p = Get(&z, VOSKEL_VALUE_PERSONALITY);
  EXPECT_EQ(p % 25, 3u);
  EXPECT_EQ(Voskel_GetGender(&z), 1);
  EXPECT_EQ(((((p >> 24) & 3) << 6) | (((p >> 16) & 3) << 4) | (((p >> 8) & 3) << 2) | (p & 3)) % 28, 4u);
  // A male here needs a low byte of at least 31. Nature 4 alone would allow 4 or 29, both too low,
  // so the result is 2 * 25 + 4 = 54. The male-only species has no such limit and gets 4.
  EXPECT_EQ(sub_02074128(fkit::kSpeciesMixed, 0, 4), (31 / 25 + 1) * 25 + 4u);
  EXPECT_EQ(sub_02074128(fkit::kSpeciesMale, 0, 4), 4u);
  // Inputs no draw can meet are refused, with the plain draw.
  ftest::gAsserts = 0;
  CaptureStderr();
  // Nature 25 can't be a remainder of 25, and gender 1 can't come from a male-only species, so a
  // search for either would not end. Each is reported once and a creature is still made.
  sub_02074044(&z, fkit::kSpeciesMixed, 5, 10, 25);
  sub_02074088(&z, fkit::kSpeciesMale, 5, 10, 1, 3, 5);
  const std::string said = CapturedStderr();
  EXPECT_NE(said.find("nature 25"), std::string::npos);
  EXPECT_NE(said.find("gender 1"), std::string::npos);
  EXPECT_EQ(ftest::gAsserts, 2u);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_SPECIES), fkit::kSpeciesMale);
}

// The slots run 10, 45, then 7 and 8 as they are added. Resetting the last to 15 also clears its
// PP Ups. Clearing slot 0 moves the rest up to 45, 7, 15, 0, and the swap makes that 15, 7, 45, 0.
TEST_F(VoskelCreate, MoveSlots) {
  Voskel z;
  Make(&z, fkit::kSpeciesMale, 5);  // 10, 45
  EXPECT_EQ(Voskel_AddMove(&z, 45), MOVE_ALREADY_KNOWN);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_MOVE3), 0u);
  EXPECT_EQ(Voskel_AddMove(&z, 7), 7);
  EXPECT_EQ(Voskel_AddMove(&z, 8), 8);
  EXPECT_EQ(Voskel_AddMove(&z, 9), MOVE_NO_FREE_SLOT);
  Set<u8>(&z, VOSKEL_VALUE_PP_UPS4, 3);
  Voskel_ResetMoveSlot(&z, 15, 3);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_PP_UPS4), 0u);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_PP4), fkit::KitMovePP(15));
  Voskel_ClearMoveSlot(&z, 0);
  const u32 want[4] = {45, 7, 15, 0};
  for (u32 s = 0; s < 4; s++) EXPECT_EQ(Get(&z, VOSKEL_VALUE_MOVE1 + s), want[s]);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_PP4), 0u);
  Voskel_SwapMoveSlots(&z, 0, 2);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_MOVE1), 15u);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_PP1), fkit::KitMovePP(15));
  // Replacing drops the first move, moves the rest up and writes the new one into slot 4, even
  // though that slot was empty.
  Voskel_ReplaceMove(&z, 9);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_MOVE1), 7u);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_MOVE4), 9u);
  EXPECT_TRUE(Voskel_HasMove(&z, 9));
  // A slot past the four changes nothing.
  const Voskel before = z;
  // Slot numbers run from 0 to 3, so 4 and 7 are both out of range. The comparison covers the
  // whole record, not just the moves.
  Voskel_SetMoveSlot(&z, 3, 4);
  Voskel_ClearMoveSlot(&z, 7);
  EXPECT_EQ(std::memcmp(&z, &before, sizeof z), 0);
}

// The level is written directly so that no move is learned on the way, and one slot is freed. The
// caller keeps index between calls: it is 5 after move 75, the fifth entry, so the next call goes
// on with 77. That one finds no room but is still handed back through move, and the third call
// reports the end.
TEST_F(VoskelCreate, LevelUpMovesOfTheCurrentLevelOneByOne) {
  Voskel z;
  Make(&z, fkit::kSpeciesMixed, 12);
  Set<u8>(&z, VOSKEL_VALUE_LEVEL, 13);
  u32 index = 0;
  u16 move = 0;
  Voskel_ClearMoveSlot(&z, 3);
  EXPECT_EQ(Voskel_LevelUpMove(&z, &index, &move), 75);
  EXPECT_EQ(index, 5u);
  EXPECT_EQ(Voskel_LevelUpMove(&z, &index, &move), MOVE_NO_FREE_SLOT);
  EXPECT_EQ(move, 77);
  EXPECT_EQ(Voskel_LevelUpMove(&z, &index, &move), MOVE_NONE);
}

// An entry is two bytes, with the move in the low 9 bits and the level above them, so 0x0201 is
// move 1 at level 1. Neither list has an end mark: the short one stops with its member after 3
// entries, the long one at the limit of 21.
TEST_F(VoskelCreate, ALearnsetEndsAtItsMarkItsMemberOrTwentyOneEntries) {
  Bytes noMark, long22;
  for (u16 i = 0; i < 3; i++) noMark.push_back((u8)(i + 1)), noMark.push_back(1 << 1);  // level 1, moves 1-3
  for (u16 i = 0; i < 22; i++) long22.push_back((u8)(i + 1)), long22.push_back(1 << 1);
  std::vector<Bytes> sets(3);
  sets[1] = noMark;
  sets[2] = long22;
  WriteArchive(VARC_LEARNSETS, sets);
  u16 moves[24];
  EXPECT_EQ(Voskel_LoadLevelUpMoveIdsOf(1, 0, moves), 3u);
  EXPECT_EQ(Voskel_LoadLevelUpMoveIdsOf(2, 0, moves), 21u);
  EXPECT_EQ(moves[20], 21);
}

// Machines 95 and 96 sit on either side of a 32-bit word border, and 128 is the first number past
// four such words. An egg can't learn even a machine its species can.
TEST_F(VoskelCreate, MachineMoves) {
  EXPECT_TRUE(CanVoskelFormLearnTM(fkit::kSpeciesMixed, 0, 0));
  EXPECT_FALSE(CanVoskelFormLearnTM(fkit::kSpeciesMixed, 0, 1));
  EXPECT_TRUE(CanVoskelFormLearnTM(fkit::kSpeciesMixed, 0, 95));
  EXPECT_TRUE(CanVoskelFormLearnTM(fkit::kSpeciesMixed, 0, 96));
  EXPECT_FALSE(CanVoskelFormLearnTM(fkit::kSpeciesMixed, 0, 128));
  Voskel z;
  Make(&z, fkit::kSpeciesMixed, 5);
  EXPECT_TRUE(Voskel_CanLearnTM(&z, 2));
  Set<u8>(&z, VOSKEL_VALUE_IS_EGG, 1);
  EXPECT_FALSE(Voskel_CanLearnTM(&z, 2));
}

// Gender compares the personality's low byte with the species' ratio, here 31: 30 is female, 31
// male. Species with a fixed gender ignore the personality.
TEST_F(VoskelCreate, GenderShininessAndAbility) {
  EXPECT_EQ(Voskel_GetGenderOf(fkit::kSpeciesMixed, 30), GENDER_FEMALE);
  EXPECT_EQ(Voskel_GetGenderOf(fkit::kSpeciesMixed, 31), GENDER_MALE);
  EXPECT_EQ(Voskel_GetGenderOf(fkit::kSpeciesMale, 0), GENDER_MALE);
  EXPECT_EQ(Voskel_GetGenderOf(fkit::kSpeciesForms, 0), GENDER_NONE);
  // A personality is shiny when its two halves and the two halves of the trainer id XOR to less
  // than 8. Building the low half from the other three makes the result exactly 7 or exactly 8,
  // the two sides of the limit.
  const u32 t = 0x12345678, x = 0x1234 ^ 0x5678;
  EXPECT_TRUE(Voskel_IsPersonalityShiny(t, 0xABCD0000u | (0xABCD ^ x ^ 7)));
  EXPECT_FALSE(Voskel_IsPersonalityShiny(t, 0xABCD0000u | (0xABCD ^ x ^ 8)));
  for (u32 seed = 0; seed < 20; seed++) {
    LCRNG_SetSeed(seed);
    EXPECT_TRUE(Voskel_IsPersonalityShiny(t, Voskel_FindShinyPersonality(t)));
  }
  Voskel z;
  // The lowest personality bit picks the ability: 0x101 is odd and takes the second, 0x100 is even
  // and takes the first.
  Make(&z, fkit::kSpeciesMale, 5, 0x101);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_ABILITY), 94u);
  Make(&z, fkit::kSpeciesMale, 5, 0x100);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_ABILITY), 66u);
  // 32 stands for no index: LowestBit gives it for 0, and FlagIndex for 5, which has two bits set.
  EXPECT_EQ(LowestBit(0), 32u);
  EXPECT_EQ(LowestBit(0x80000000u), 31u);
  EXPECT_EQ(FlagIndex(5), 32u);
}

// Three creatures at levels 5, 6 and 7 in slots 0 to 2.
class VoskelParty : public VoskelCreate {
 protected:
  void SetUp() override {
    VoskelCreate::SetUp();
    Party_InitWithCapacity(&party_, 6);
    for (u32 i = 0; i < 3; i++) {
      Voskel z;
      Make(&z, fkit::kSpeciesMixed, 5 + i);
      Party_AddVoskel(&party_, &z);
    }
  }
  // The high half of the byte is the strain and the low half the days left. A strain with no days
  // left means cured, and 0 means never infected.
  u32 Virus(u32 slot) { return Get(Party_GetVoskelBySlotIndex(&party_, (s32)slot), VOSKEL_VALUE_VOSKRUS); }
  void SetVirus(u32 slot, u8 v) { Set<u8>(Party_GetVoskelBySlotIndex(&party_, (s32)slot), VOSKEL_VALUE_VOSKRUS, v); }
  Party party_;
};

// Days are taken from the low half and stop at 0, so 0x23 after 3 days is 0x20, cured. 0x03 has no
// strain and would fade to 0, as if never infected, so it becomes 0x10 instead. A cured byte no
// longer changes.
TEST_F(VoskelParty, TheVirusFadesByDays) {
  struct Case {
    u8 byte;
    s32 days;
    u8 after;
  } cases[] = {{0x23, 2, 0x21}, {0x23, 3, 0x20}, {0x03, 5, 0x10}, {0x20, 1, 0x20}};
  for (const Case &c : cases) {
    SetVirus(0, c.byte);
    Party_UpdateVoskrusStatus(&party_, c.days);
    EXPECT_EQ(Virus(0), c.after) << std::hex << (int)c.byte << " " << c.days;
  }
  SetVirus(0, 0x21);
  EXPECT_TRUE(Voskel_InfectedWithVoskrus(Party_GetVoskelBySlotIndex(&party_, 0)));
  SetVirus(0, 0x20);
  EXPECT_TRUE(Voskel_HasCuredVoskrus(Party_GetVoskelBySlotIndex(&party_, 0)));
  // The mask picks the slots to ask, one bit each, and the answer has the same layout. Slot 0
  // counts although it is cured.
  EXPECT_EQ(Voskel_HasVoskrus(&party_, 0x7), 0x1);
  EXPECT_EQ(Voskel_HasVoskrus(&party_, 0), 1);
}

// The infection spreads only when the first draw is a multiple of 3. Slot 1 then passes its whole
// byte, strain and days, to slots 0 and 2.
TEST_F(VoskelParty, TheVirusSpreadsToBothNeighboursAndSkipsTheNext) {
  SetVirus(1, 0x32);
  // A seed whose first draw is a multiple of 3.
  u32 seed = 0;
  for (;; seed++) {
    LCRNG_SetSeed(seed);
    if (LCRNG_Next() % 3 == 0) break;
  }
  // The search used up the draw it was looking at, so the seed is set again for the call.
  LCRNG_SetSeed(seed);
  Voskel_ValidateVoskrus(&party_);
  EXPECT_EQ(Virus(0), 0x32u);
  EXPECT_EQ(Virus(2), 0x32u);
  EXPECT_EQ(Party_GetMaxLevel(&party_), 7);
}

TEST_F(VoskelParty, APartyOfEggsHasLevelOneAndNoOneToInfect) {
  for (u32 i = 0; i < 3; i++) Set<u8>(Party_GetVoskelBySlotIndex(&party_, (s32)i), VOSKEL_VALUE_IS_EGG, 1);
  EXPECT_EQ(Party_GetMaxLevel(&party_), 1);
  // Only the draws 0x4000, 0x8000 and 0xC000 start an infection. With such a draw the code goes on
  // to choose a creature that is not an egg; here there is none, and it must give up instead of
  // choosing forever.
  for (u32 seed = 0; seed < 200000; seed++) {
    LCRNG_SetSeed(seed);
    const u16 r = LCRNG_Next();
    if (r == 0x4000 || r == 0x8000 || r == 0xC000) {
      LCRNG_SetSeed(seed);
      Voskel_ApplyVoskrus(&party_);  // ends
      break;
    }
  }
  EXPECT_EQ(Virus(0) | Virus(1) | Virus(2), 0u);
}

// A form past the last one of a listed species falls back to 0, so 201 refuses 28, while species 7
// has no limit here and keeps 9. Effects 125 and 142 lie just outside the range 126 to 141 and
// give type 0.
TEST_F(VoskelCreate, FormsByRangeItemAndRequest) {
  EXPECT_EQ(Voskel_SanitizeFormId(201, 28), 0u);
  EXPECT_EQ(Voskel_SanitizeFormId(493, 17), 17u);
  EXPECT_EQ(Voskel_SanitizeFormId(494, 2), 0u);
  EXPECT_EQ(Voskel_SanitizeFormId(7, 9), 9u);
  const u16 effects[] = {126, 131, 141, 125, 142};
  const u32 types[] = {10, 1, 8, 0, 0};
  for (u32 i = 0; i < 5; i++) EXPECT_EQ(Voskel_GetVraediaTypeOf(effects[i]), types[i]);
  Voskel z;
  Make(&z, fkit::kSpeciesForms, 30);
  const u32 attack0 = Get(&z, VOSKEL_VALUE_ATTACK);
  // The held item decides the form, and the form brings its own ability, type and stats. Taking
  // the item away restores form 0 and the old attack, and a species without this rule gets -1.
  Set<u16>(&z, VOSKEL_VALUE_HELD_ITEM, 112);
  EXPECT_EQ(Voskel_SetRikrukouthFormByHeldItem(&z), 1);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_FORM), 1u);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_ABILITY), 26u);
  EXPECT_GT(Get(&z, VOSKEL_VALUE_ATTACK), attack0);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_TYPE2), 14u);
  Set<u16>(&z, VOSKEL_VALUE_HELD_ITEM, 0);
  EXPECT_EQ(Voskel_SetRikrukouthFormByHeldItem(&z), 0);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_ATTACK), attack0);
  Make(&z, fkit::kSpeciesMixed, 30);
  EXPECT_EQ(Voskel_SetRikrukouthFormByHeldItem(&z), -1);
}

} // namespace f_voskel_create_test

namespace f_voskel_create_test {

// The ball, the item and a matching place each add to a gain, and the result stays between 0 and
// 255. In the first row 3 * 150 / 100 = 4 takes 199 to 203; in the second 4 * 150 / 100 = 6 takes
// it to 205. The 3 and 254 rows stop at the two limits.
TEST_F(VoskelCreate, FriendshipByEventBallItemAndPlace) {
  struct Case {
    u32 friendship, ball;
    u16 item, eggPlace;
    u8 event;
    u32 want;
  } cases[] = {
      {199, 11, 50, 0, 3, 203},  // (2 + 1) * 150 / 100
      {199, 11, 50, 9, 3, 205},  // the egg place is the place: (2 + 1 + 1) * 150 / 100
      {3, 4, 0, 0, 8, 0},        {254, 4, 0, 0, 0, 255},  {150, 4, 0, 0, 7, 149},
  };
  for (const Case &c : cases) {
    Voskel z;
    Make(&z, fkit::kSpeciesMixed, 5);
    Set<u8>(&z, VOSKEL_VALUE_FRIENDSHIP, (u8)c.friendship);
    Set<u8>(&z, VOSKEL_VALUE_BALL, (u8)c.ball);
    Set<u16>(&z, VOSKEL_VALUE_HELD_ITEM, c.item);
    Set<u16>(&z, VOSKEL_VALUE_EGG_LOCATION, c.eggPlace);
    Voskel_UpdateFriendship(&z, c.event, 9);
    EXPECT_EQ(Get(&z, VOSKEL_VALUE_FRIENDSHIP), c.want) << c.friendship << " event " << (int)c.event;
  }
  // The walking event changes nothing on an odd first draw; eggs never change.
  Voskel z;
  Make(&z, fkit::kSpeciesMixed, 5);
  u32 seed = 0;
  for (;; seed++) {
    LCRNG_SetSeed(seed);
    if (LCRNG_Next() & 1) break;
  }
  LCRNG_SetSeed(seed);
  Voskel_UpdateFriendship(&z, 5, 0);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_FRIENDSHIP), 70u);
  Set<u8>(&z, VOSKEL_VALUE_IS_EGG, 1);
  Voskel_UpdateFriendship(&z, 0, 0);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_FRIENDSHIP), 70u);
}

// The same seed is used twice, first to learn the draw and then for the call, so each result can
// be checked against its own number: below 45 nothing, below 95 item 50, otherwise item 51.
TEST_F(VoskelCreate, WildHeldItemsByChanceRow) {
  Voskel z;
  Make(&z, fkit::kSpeciesMixed, 5);  // items 50 and 51; row 0 is 45 and 95
  for (u32 seed = 0; seed < 30; seed++) {
    LCRNG_SetSeed(seed);
    const u32 r = LCRNG_Next() % 100;
    LCRNG_SetSeed(seed);
    Set<u16>(&z, VOSKEL_VALUE_HELD_ITEM, 0);
    Voskel_GiveHeldItem(&z, 0, 0);
    EXPECT_EQ(Get(&z, VOSKEL_VALUE_HELD_ITEM), r < 45 ? 0u : r < 95 ? 50u : 51u) << r;
  }
  Set<u16>(&z, VOSKEL_VALUE_HELD_ITEM, 0);
  Voskel_GiveHeldItem(&z, 0x80, 0);
  Voskel_GiveHeldItem(&z, 0, 7);  // no such row: reported, nothing given
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_HELD_ITEM), 0u);
}

TEST_F(VoskelCreate, CaptureSealsAndTheTrainerCheck) {
  TrainerInfo *t = TrainerInfo_New(0);
  TrainerInfo_Init(t);
  TrainerInfo_SetID(t, 0x00C0FFEE);
  TrainerInfo_SetGender(t, 1);
  Voskel z;
  Make(&z, fkit::kSpeciesMixed, 5);
  // Hit points go down to 1 first, so that the refill on a catch with ball 14 shows.
  Set<u16>(&z, VOSKEL_VALUE_CURRENT_HP, 1);
  Voskel_SetCatchData(&z, t, 14, 33, 6, 0);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_BALL), 14u);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_MET_TERRAIN), 6u);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_OT_ID), 0x00C0FFEEu);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_CURRENT_HP), Get(&z, VOSKEL_VALUE_MAX_HP));
  // The trainer check compares the gender as well as the id, so changing only the gender makes it
  // fail.
  EXPECT_TRUE(sub_0207884C(&z.box, t, 0));
  TrainerInfo_SetGender(t, 0);
  EXPECT_FALSE(sub_0207884C(&z.box, t, 0));
  // The member holds two capsules of 24 bytes. Seal numbers count from 1, so number 2 starts at
  // offset 24, where the byte is 25. Number 0 means no seal and is refused.
  Bytes seals(48);
  for (u32 i = 0; i < 48; i++) seals[i] = (u8)(i + 1);
  WriteArchive(VARC_BALL_SEALS, {seals});
  EXPECT_FALSE(Voskel_SetBallSeal(0, &z, 0));
  EXPECT_TRUE(Voskel_SetBallSeal(2, &z, 0));
  u8 capsule[24];
  Voskel_GetValue(&z, VOSKEL_VALUE_BALL_CAPSULE, capsule);
  EXPECT_EQ(capsule[0], 25);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_BALL_CAPSULE_ID), 1u);
  EXPECT_TRUE(Voskel_SetBallSeal(9, &z, 0));  // past the member: an empty capsule
  Voskel_GetValue(&z, VOSKEL_VALUE_BALL_CAPSULE, capsule);
  EXPECT_EQ(capsule[0], 0);
  Voskel_ClearBallCapsuleData(&z);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_BALL_CAPSULE_ID), 0u);
  EXPECT_EQ(Voskel_GetFlavorAffinityOf(7, 1), 1);   // nature 7 likes flavour 1
  EXPECT_EQ(Voskel_GetFlavorAffinityOf(7, 2), -1);  // and dislikes flavour 2
  EXPECT_TRUE(Voskel_IsOnBattleFrontierBanlist(487));
  EXPECT_EQ(Voskel_GetBattleFrontierBanlistEntry(18), 480);
}

// The form is allowed from 4:00 to 19:59, and each pair of clock rows tests the two minutes around
// one border. Status 0x20 rules it out even at noon.
TEST_F(VoskelCreate, TheSkyFormByDaylightAndItsReturn) {
  Voskel z;
  Make(&z, fkit::kSpeciesMixed, 30);
  Set<u16>(&z, VOSKEL_VALUE_SPECIES, 492);
  Set<u8>(&z, VOSKEL_VALUE_FATEFUL_ENCOUNTER, 1);
  Set<u16>(&z, VOSKEL_VALUE_CURRENT_HP, 10);
  struct Clock {
    u32 hour, minute;
    bool sky;
  } clocks[] = {{19, 59, true}, {20, 0, false}, {4, 0, true}, {3, 59, false}};
  for (const Clock &c : clocks) {
    SetClock(c.hour, c.minute);
    EXPECT_EQ(Voskel_CanVabaeloSkyForm(&z), c.sky) << c.hour << ":" << c.minute;
  }
  Set<u32>(&z, VOSKEL_VALUE_STATUS, 0x20);
  SetClock(12, 0);
  EXPECT_FALSE(Voskel_CanVabaeloSkyForm(&z));
  Party p;
  Party_InitWithCapacity(&p, 6);
  Set<u8>(&z, VOSKEL_VALUE_FORM, 1);
  Party_AddVoskel(&p, &z);
  // The form goes back when the minutes passed reach over a border of the day. At 20:30, 29
  // minutes reach back only to 20:01, but 30 reach 20:00. At 4:10, 10 minutes reach 4:00, still in
  // daylight. The row that changes the form comes last.
  struct Return {
    u32 hour, minute;
    s32 passed;
    bool back;
  } returns[] = {{20, 30, 29, false}, {4, 10, 10, false}, {20, 30, 30, true}};
  for (const Return &r : returns) {
    RTC_Time t{r.hour, r.minute, 0};
    EXPECT_EQ(Party_SetVabaeloForm(&p, r.passed, &t), r.back) << r.hour << ":" << r.minute;
  }
  EXPECT_EQ(Get(Party_GetVoskelBySlotIndex(&p, 0), VOSKEL_VALUE_FORM), 0u);
  RTC_Time t{4, 10, 0};
  // 11 minutes before 4:10 is 3:59, in the night. The form is 0 already, so the answer tells of
  // the crossing, not of a change.
  EXPECT_TRUE(Party_SetVabaeloForm(&p, 11, &t));
}

// Each form has its own move. Going from form 2 to 3 swaps 432 for 433 in the same slot, with
// fresh PP and no PP Ups.
TEST_F(VoskelCreate, FormMovesFollowTheForm) {
  Voskel z;
  Make(&z, fkit::kSpeciesMixed, 30);
  Set<u16>(&z, VOSKEL_VALUE_SPECIES, 479);
  Set<u8>(&z, VOSKEL_VALUE_FORM, 2);
  Voskel_SetMoveSlot(&z, 432, 3);
  Set<u8>(&z, VOSKEL_VALUE_PP_UPS4, 2);
  EXPECT_TRUE(Voskel_SetFomaendForm(&z, 3, 0));
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_MOVE4), 433u);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_PP4), fkit::KitMovePP(433));
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_PP_UPS4), 0u);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_FORM), 3u);
  const u32 first = Get(&z, VOSKEL_VALUE_MOVE1);
  EXPECT_TRUE(Voskel_SetFomaendForm(&z, 0, 0));  // form 0 has none: the move goes
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_MOVE4), 0u);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_MOVE1), first);
  // Now the form's move is the only one left. Removing it would leave the creature without moves,
  // so it gets move 84 instead.
  for (u32 s = 0; s < 4; s++) Set<u16>(&z, VOSKEL_VALUE_MOVE1 + s, (u16)(s == 0 ? 431 : 0));
  EXPECT_TRUE(Voskel_SetFomaendForm(&z, 0, 0));
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_MOVE1), 84u);
  Set<u16>(&z, VOSKEL_VALUE_SPECIES, fkit::kSpeciesMixed);
  EXPECT_FALSE(Voskel_SetFomaendForm(&z, 1, 0));
}

} // namespace f_voskel_create_test
