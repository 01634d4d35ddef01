// The creature record and its values by field id: windows, block orders,
// a record the kit scrambles read by id, damaged records as bad eggs, the
// increase rules, locations, gender repair, the compact copy and a new
// personality value.
#include <vector>

#include "f/species_data.h"
#include "f/string.h"
#include "f/voskel.h"
#include "battle_menu_player.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::Bytes;
using ftest::VoskelTest;

namespace ftest {
// Counts assertion reports through the wrapper below, so a case can check that misuse or damage
// was reported and how many times.
u32 gAsserts;
void ResetBattleMenuPlayer() { BattleMenuPlayer::Reset(); }
// While this is true the clock wrapper answers with gClock. A case that sets it must clear it
// again, or later cases would read the fixed time.
bool gClockSet;
RTC_Time gClock;
} // namespace ftest

// These names follow the linker's wrap option: calls to the mangled symbol land in __wrap_, and
// __real_ reaches the wrapped function. The mangled part spells out namespace and parameter type,
// so changing either in the declaration means changing both names here.
extern "C" void __real__ZN3kov18RTC_GetCurrentTimeEP8RTC_Time(RTC_Time *time);
extern "C" void __wrap__ZN3kov18RTC_GetCurrentTimeEP8RTC_Time(RTC_Time *time) {
  if (ftest::gClockSet) *time = ftest::gClock;
  else __real__ZN3kov18RTC_GetCurrentTimeEP8RTC_Time(time);
}

extern "C" void __real__ZN3kov24ErrorHandling_AssertFailEv(void);
// Counts first and then still runs the real handler, so the engine goes on after a report just as
// it would without the wrapper.
extern "C" void __wrap__ZN3kov24ErrorHandling_AssertFailEv(void) {
  ftest::gAsserts++;
  __real__ZN3kov24ErrorHandling_AssertFailEv();
}

namespace f_voskel_test {

class Voskels : public VoskelTest {};

// The fields read as empty while the raw bytes are not all zero, which shows that initialising
// leaves the blocks scrambled. The assert count of 0 shows that the checksum already fits the
// empty data.
TEST_F(Voskels, AnInitialisedRecordIsEmptyScrambledAndSound) {
  Voskel z;
  Voskel_Init(&z);
  bool allZero = true;
  for (u8 b : z.box.blocks) allZero &= b == 0;
  EXPECT_FALSE(allZero);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_SPECIES), 0u);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_CHECKSUM_FAILED), 0u);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_SPECIES_OR_EGG), 0u);
  EXPECT_EQ(ftest::gAsserts, 0u);
}

// Entering returns TRUE just for the call that opened the window. The caller hands that result
// back on exit, so the inner FALSE leaves the blocks in the clear and the outer TRUE scrambles
// them. The final byte comparison proves that opening and closing without a write changes nothing.
TEST_F(Voskels, NestedWindowsLeaveOnlyTheOutermostToScramble) {
  Voskel z;
  Make(&z, fkit::kSpeciesMixed, 5);
  const Voskel before = z;
  ASSERT_TRUE(Voskel_EnterDecryptionContext(&z));
  EXPECT_FALSE(Voskel_EnterDecryptionContext(&z));
  EXPECT_EQ(Voskel_GetDataInternal(&z, VOSKEL_VALUE_SPECIES, nullptr), fkit::kSpeciesMixed);
  EXPECT_FALSE(Voskel_ExitDecryptionContext(&z, FALSE));
  // Both low flag bits are still set after the inner exit: the window is open until the outer one
  // closes it.
  EXPECT_EQ(z.box.flags & 3, 3);
  EXPECT_TRUE(Voskel_ExitDecryptionContext(&z, TRUE));
  EXPECT_EQ(z.box.flags, 0);
  EXPECT_EQ(std::memcmp(&z, &before, sizeof z), 0);
}

// A party window over an open box window is reported and leaves the
// blocks as they are, not scrambled a second time.
TEST_F(Voskels, APartyWindowOverABoxWindowKeepsTheBlocksInTheClear) {
  Voskel z;
  Make(&z, fkit::kSpeciesMixed, 5);
  const Voskel before = z;
  // Opens the box part alone, so the party window that follows finds the blocks already in the
  // clear while the party values are still scrambled.
  ASSERT_TRUE(BoxVoskel_EnterDecryptionContext(&z.box));
  ASSERT_TRUE(Voskel_EnterDecryptionContext(&z));
  EXPECT_EQ(ftest::gAsserts, 1u);
  EXPECT_EQ(Voskel_GetDataInternal(&z, VOSKEL_VALUE_SPECIES, nullptr), fkit::kSpeciesMixed);
  EXPECT_EQ(Voskel_GetDataInternal(&z, VOSKEL_VALUE_LEVEL, nullptr), 5u);
  EXPECT_TRUE(Voskel_ExitDecryptionContext(&z, TRUE));
  // The party exit has already closed the box window too, so this exit finds nothing to do and
  // returns FALSE. Scrambling again here would break the byte comparison below.
  EXPECT_FALSE(BoxVoskel_ExitDecryptionContext(&z.box, TRUE));
  EXPECT_EQ(std::memcmp(&z, &before, sizeof z), 0);
}

// The order is taken from the personality from bit 13 up. Order 27 is 24 past 3 and must place the
// blocks as 3 does. The mask 0xFFC01FFF sets bits 0-12 and 22-31, which must not move a block.
TEST_F(Voskels, OrdersRepeatPastTwentyFourAndIgnoreOtherBits) {
  BoxVoskel b{};
  // Turns the block pointer into a byte offset, so that places can be compared between
  // personalities.
  const auto at = [&](u32 p, u32 letter) { return (u8 *)BoxVoskel_GetDataBlock(&b, p, letter) - b.blocks; };
  for (u32 letter = 0; letter < 4; letter++) {
    EXPECT_EQ(at(3u << 13, letter), at(27u << 13, letter));
    EXPECT_EQ(at(5u << 13, letter), at(5u << 13 | 0xFFC01FFF, letter));
  }
  // Every order places the four blocks at four different positions.
  for (u32 order = 0; order < 24; order++) {
    // Each block is 32 bytes, so offset / 32 is a position from 0 to 3. Four different positions
    // set bits 0-3 and give 0xF; two blocks at one position would leave a bit clear.
    u32 seen = 0;
    for (u32 letter = 0; letter < 4; letter++) seen |= 1u << (at(order << 13, letter) / 32);
    EXPECT_EQ(seen, 0xFu) << order;
  }
}

// The record as the save and peers carry it: made by the kit, read here.
TEST_F(Voskels, ARecordScrambledByTheKitReadsByFieldId) {
  // The four 32-byte blocks are laid out here in plain A, B, C, D order; the kit moves them to
  // their places and scrambles them.
  Bytes blocks(128, 0);
  blocks[0] = 4, blocks[2] = 17;                                  // A: species 4, item 17
  // 10000 is 0x2710, stored low byte first.
  blocks[8] = 0x10, blocks[9] = 0x27;                             // A: 10000 experience
  blocks[32] = 52;                                                // B: move 52 in slot 1
  // IVs are packed five bits each: 31 fills bits 0-4 and 7 fills bits 5-7, together 255, so one
  // byte is enough here.
  blocks[32 + 16] = 31 | 7 << 5;                                  // B: HP and attack IVs 31 and 7
  blocks[64] = 0x41, blocks[65] = 0x01, blocks[66] = 0xFF, blocks[67] = 0xFF;  // C: nickname
  blocks[96 + 27] = 11;                                           // D: ball 11
  // 0x2E000 >> 13 is 23, and the 17 lies below bit 13, so it does not change the order.
  const u32 personality = 0x0002E000 | 17;                        // order 23
  Bytes rec = romfix::FBoxVoskel(personality, 0, blocks);
  BoxVoskel b;
  std::memcpy(&b, rec.data(), sizeof b);
  EXPECT_EQ(BoxVoskel_GetValue(&b, VOSKEL_VALUE_SPECIES, nullptr), 4u);
  EXPECT_EQ(BoxVoskel_GetValue(&b, VOSKEL_VALUE_HELD_ITEM, nullptr), 17u);
  EXPECT_EQ(BoxVoskel_GetValue(&b, VOSKEL_VALUE_EXPERIENCE, nullptr), 10000u);
  EXPECT_EQ(BoxVoskel_GetValue(&b, VOSKEL_VALUE_MOVE1, nullptr), 52u);
  EXPECT_EQ(BoxVoskel_GetValue(&b, VOSKEL_VALUE_HP_IV, nullptr), 31u);
  EXPECT_EQ(BoxVoskel_GetValue(&b, VOSKEL_VALUE_ATTACK_IV, nullptr), 7u);
  EXPECT_EQ(BoxVoskel_GetValue(&b, VOSKEL_VALUE_BALL, nullptr), 11u);
  EXPECT_EQ(BoxVoskel_GetValue(&b, VOSKEL_VALUE_CHECKSUM_FAILED, nullptr), 0u);
  // The level of a stored record comes from species and experience: rate 1, 4/5 of the cube.
  EXPECT_EQ(BoxVoskel_GetValue(&b, VOSKEL_VALUE_LEVEL, nullptr), 23u);
  // And a write leaves it as the kit reads it.
  const u16 move = 45;
  BoxVoskel_SetValue(&b, VOSKEL_VALUE_MOVE2, &move);
  const Bytes back = romfix::FBoxVoskelBlocks(Bytes((u8 *)&b, (u8 *)&b + sizeof b));
  // Byte 34 is block B's start at 32 plus 2, the low byte of the second move. Byte 0 shows that
  // block A came through the write unharmed.
  EXPECT_EQ(back[34], 45);
  EXPECT_EQ(back[0], 4);
}

TEST_F(Voskels, AFlippedByteMakesABadEggThatTakesNoWrites) {
  Voskel z;
  Make(&z, fkit::kSpeciesMixed, 5);
  // Changes a single scrambled bit without touching the stored checksum, so the next read finds
  // that the two disagree.
  z.box.blocks[40] ^= 0x01;
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_SPECIES), 494u);
  EXPECT_EQ(ftest::gAsserts, 1u);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_CHECKSUM_FAILED), 1u);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_IS_EGG), 1u);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_SPECIES_OR_EGG), 494u);
  EXPECT_EQ(ftest::gAsserts, 4u);  // every access reports again
  // Copied after the reads above, so the comparison covers just the two writes that follow,
  // whatever the reads marked in the record.
  const Voskel damaged = z;
  Set<u16>(&z, VOSKEL_VALUE_HELD_ITEM, 9);
  Voskel_IncreaseValue(&z, VOSKEL_VALUE_FRIENDSHIP, 5);
  EXPECT_EQ(std::memcmp(&z, &damaged, sizeof z), 0);
}

// Most fields stop at their limits, but effort values wrap as a byte: 250 + 10 = 260 leaves 4.
// Friendship stops at 0 and 255, conditions at 255, PP Ups at 3 and IVs at 31.
TEST_F(Voskels, IncreasesFollowEachFieldsRule) {
  struct Case {
    u32 id;
    u32 start;
    s32 amount;
    // A result of 0xFFFF stands for the record's own max HP, which is known only once the record
    // is made.
    u32 result;
  } cases[] = {
      {VOSKEL_VALUE_FRIENDSHIP, 250, 10, 255}, {VOSKEL_VALUE_FRIENDSHIP, 10, -20, 0},
      {VOSKEL_VALUE_HP_EV, 250, 10, 4},        {VOSKEL_VALUE_CONDITION1, 250, 10, 255},
      {VOSKEL_VALUE_PP_UPS1, 2, 5, 3},         {VOSKEL_VALUE_HP_IV, 30, 5, 31},
      {VOSKEL_VALUE_CURRENT_HP, 5, -20, 0},    {VOSKEL_VALUE_CURRENT_HP, 5, 1000, 0xFFFF},  // capped at max HP
  };
  for (const Case &c : cases) {
    Voskel z;
    Make(&z, fkit::kSpeciesMixed, 5);
    Set<u32>(&z, c.id, c.start);
    Voskel_IncreaseValue(&z, c.id, c.amount);
    const u32 want = c.result == 0xFFFF ? Get(&z, VOSKEL_VALUE_MAX_HP) : c.result;
    EXPECT_EQ(Get(&z, c.id), want) << c.id << " " << c.start << " " << c.amount;
  }
  Voskel z;
  Make(&z, fkit::kSpeciesMixed, 5);
  // Far more than any level needs, so the total must stop at what growth rate 0 asks for level
  // 100.
  Voskel_IncreaseValue(&z, VOSKEL_VALUE_EXPERIENCE, 10000000);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_EXPERIENCE), fkit::KitExp(0, 100));
  Set<u16>(&z, VOSKEL_VALUE_MOVE1, 7);  // base PP 40
  Voskel_IncreaseValue(&z, VOSKEL_VALUE_PP1, 200);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_PP1), 40u);
  // Cleared so that the count below holds only the two increases that must be refused. Each is
  // reported, and the species stays as it was.
  ftest::gAsserts = 0;
  Voskel_IncreaseValue(&z, VOSKEL_VALUE_SPECIES, 1);
  Voskel_IncreaseValue(&z, VOSKEL_VALUE_MAX_HP, 1);
  EXPECT_EQ(ftest::gAsserts, 2u);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_SPECIES), fkit::kSpeciesMixed);
}

TEST_F(Voskels, LocationsTheOlderFormatLacksStandAs3002) {
  Voskel z;
  Make(&z, fkit::kSpeciesMixed, 5);
  Set<u16>(&z, VOSKEL_VALUE_MET_LOCATION, 200);
  // The block pointers below reach straight into the record, so the window must be open or they
  // would show scrambled bytes.
  ASSERT_TRUE(Voskel_EnterDecryptionContext(&z));
  auto *b = (VoskelBlockB *)BoxVoskel_GetDataBlock(&z.box, z.box.personality, VOSKEL_BLOCK_B);
  auto *d = (VoskelBlockD *)BoxVoskel_GetDataBlock(&z.box, z.box.personality, VOSKEL_BLOCK_D);
  EXPECT_EQ(d->metLocationOld, 3002);
  EXPECT_EQ(b->metLocation, 200);
  Voskel_ExitDecryptionContext(&z, TRUE);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_MET_LOCATION), 200u);
  Set<u16>(&z, VOSKEL_VALUE_EGG_LOCATION2, 100);
  Voskel_EnterDecryptionContext(&z);
  b = (VoskelBlockB *)BoxVoskel_GetDataBlock(&z.box, z.box.personality, VOSKEL_BLOCK_B);
  d = (VoskelBlockD *)BoxVoskel_GetDataBlock(&z.box, z.box.personality, VOSKEL_BLOCK_D);
  EXPECT_EQ(d->eggLocationOld, 100);
  EXPECT_EQ(b->eggLocation, 100);
  Voskel_ExitDecryptionContext(&z, TRUE);
}

TEST_F(Voskels, GenderIsRecomputedAndRepairedWithTheChecksum) {
  Voskel z;
  Make(&z, fkit::kSpeciesMixed, 5, 0x00A0B01E);  // low byte 30 below ratio 31: female
  Voskel_EnterDecryptionContext(&z);
  auto *b = (VoskelBlockB *)BoxVoskel_GetDataBlock(&z.box, z.box.personality, VOSKEL_BLOCK_B);
  // The gender sits in bits 1-2, so 2 << 1 stores 4. The plain assignment also clears the other
  // bits of this byte.
  b->fatefulGenderForm = 2 << 1;  // stored as genderless
  // Closing the window writes a checksum that fits the altered block. Without that the next read
  // would see a bad egg instead of a wrong gender.
  Voskel_ExitDecryptionContext(&z, TRUE);
  // This read does the repair: it works the gender out from the personality and also writes it
  // back, which the window below confirms.
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_GENDER), 1u);
  Voskel_EnterDecryptionContext(&z);
  b = (VoskelBlockB *)BoxVoskel_GetDataBlock(&z.box, z.box.personality, VOSKEL_BLOCK_B);
  EXPECT_EQ((b->fatefulGenderForm >> 1) & 3, 1);
  // The checksum is taken over blocks in the clear, so it has to be compared while the window is
  // open.
  EXPECT_EQ(Voskel_GetDataChecksum(z.box.blocks, VOSKEL_BLOCKS_SIZE), z.box.checksum);
  Voskel_ExitDecryptionContext(&z, TRUE);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_CHECKSUM_FAILED), 0u);
}

TEST_F(Voskels, DerivedIdsEggsRibbonsAndNames) {
  Voskel z;
  Make(&z, fkit::kSpeciesMixed, 5);
  // An egg hides its species only from the combined id; the plain species field still gives the
  // real one.
  Set<u8>(&z, VOSKEL_VALUE_IS_EGG, 1);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_SPECIES_OR_EGG), 494u);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_SPECIES), fkit::kSpeciesMixed);
  Set<u8>(&z, VOSKEL_VALUE_RIBBON3_BIT20, 1);
  Voskel_EnterDecryptionContext(&z);
  auto *c = (VoskelBlockC *)BoxVoskel_GetDataBlock(&z.box, z.box.personality, VOSKEL_BLOCK_C);
  EXPECT_EQ(c->ribbons3[0], 1u << 20);
  EXPECT_EQ(c->ribbons3[1], 0u);
  Voskel_ExitDecryptionContext(&z, TRUE);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_RIBBON3_BIT20), 1u);
  // The ribbon ids run on bit by bit, so BIT0 + 19 is the neighbour of the ribbon set above and
  // must stay clear.
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_RIBBON3_BIT0 + 19), 0u);
  // Types of the stored form, and a trainer name that is always ended.
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_TYPE1), 12u);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_TYPE2), 3u);
  // Eight characters with no end mark. The field holds seven and the mark, so the eighth is
  // dropped and the read returns a length of 7.
  const u16 name[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  Voskel_SetValue(&z, VOSKEL_VALUE_OT_NAME, name);
  u16 out[8];
  EXPECT_EQ(Voskel_GetValue(&z, VOSKEL_VALUE_OT_NAME, out), 7u);
  EXPECT_EQ(out[6], 7);
  EXPECT_EQ(out[7], 0xFFFF);
  String *s = String_Init(8, 0);
  for (u16 ch = 1; ch <= 7; ch++) String_AppendChar(s, ch);
  Voskel_SetValue(&z, VOSKEL_VALUE_OT_NAME_STRING, s);
  String *t = String_Init(16, 0);
  Voskel_GetValue(&z, VOSKEL_VALUE_OT_NAME_STRING, t);
  EXPECT_EQ(String_Compare(s, t), 0u);
  // A boxed record has no party values.
  EXPECT_EQ(BoxVoskel_GetValue(&z.box, VOSKEL_VALUE_MAX_HP, nullptr), 0u);
}

TEST_F(Voskels, NicknamesWithTheirFlagAndTheFieldsLimit) {
  Voskel z;
  Make(&z, fkit::kSpeciesMixed, 5);
  // The species' name as the message bank gives it (here: empty).
  u16 name[11];
  Voskel_GetValue(&z, VOSKEL_VALUE_SPECIES_NAME, name);
  // Setting the name with its flag compares it with the species' name: the same name clears the
  // flag, and a different one, as below, sets it.
  Voskel_SetValue(&z, VOSKEL_VALUE_NICKNAME_AND_FLAG, name);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_HAS_NICKNAME), 0u);
  const u16 nick[11] = {5, 6, 7, 0xFFFF, 0, 0, 0, 0, 0, 0, 0};
  Voskel_SetValue(&z, VOSKEL_VALUE_NICKNAME_AND_FLAG, nick);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_HAS_NICKNAME), 1u);
  String *s = String_Init(16, 0);
  EXPECT_EQ(Voskel_GetValue(&z, VOSKEL_VALUE_NICKNAME_STRING_AND_FLAG, s), 1u);
  EXPECT_EQ(String_Length(s), 3u);
  for (u16 c = 1; c <= 8; c++) String_AppendChar(s, c);  // 11 characters: one too many
  // The field takes at most 10 characters. Since 3 + 8 = 11, the write is refused as a whole and
  // the old three-character name stays, rather than a shortened one.
  Voskel_SetValue(&z, VOSKEL_VALUE_NICKNAME_STRING, s);
  String *back = String_Init(16, 0);
  Voskel_GetValue(&z, VOSKEL_VALUE_NICKNAME_STRING, back);
  EXPECT_EQ(String_Length(back), 3u);
  // A bad egg's name is the bad egg's species name.
  z.box.blocks[3] ^= 0x40;
  u16 out[11];
  EXPECT_EQ(Voskel_GetValue(&z, VOSKEL_VALUE_NICKNAME, out), 0u);
  std::vector<u16> badEgg = fkit::KitSpeciesName(SPECIES_BAD_EGG);
  badEgg.push_back(0xFFFF);
  EXPECT_EQ(std::vector<u16>(out, out + badEgg.size()), badEgg);
}

TEST_F(Voskels, ABoxedRecordBecomesAPartyRecordAtFullHealth) {
  Voskel z;
  Make(&z, fkit::kSpeciesMixed, 20);
  // One hit point is far from full, so a current HP carried over by mistake would show in the
  // comparison with max HP.
  Set<u16>(&z, VOSKEL_VALUE_CURRENT_HP, 1);
  BoxVoskel b;
  BoxVoskel_FromVoskel(&z, &b);
  Voskel p;
  // Filled with a pattern so that a party value the conversion forgets to write does not pass as
  // zero.
  std::memset(&p, 0xAB, sizeof p);
  Voskel_FromBoxVoskel(&b, &p);
  for (u32 id : {VOSKEL_VALUE_SPECIES, VOSKEL_VALUE_EXPERIENCE, VOSKEL_VALUE_MOVE1, VOSKEL_VALUE_OT_ID,
                 VOSKEL_VALUE_LEVEL, VOSKEL_VALUE_MAX_HP, VOSKEL_VALUE_ATTACK, VOSKEL_VALUE_SP_DEFENSE})
    EXPECT_EQ(Get(&p, id), Get(&z, id)) << id;
  EXPECT_EQ(Get(&p, VOSKEL_VALUE_CURRENT_HP), Get(&z, VOSKEL_VALUE_MAX_HP));
  EXPECT_EQ(Get(&p, VOSKEL_VALUE_STATUS), 0u);
}

TEST_F(Voskels, TheCompactCopyKeepsItsFieldsAndLosesTheRest) {
  Voskel z;
  Make(&z, fkit::kSpeciesMixed, 20);
  // These values differ from zero so that keeping and losing can be told apart: item 17 and the
  // status must come back, while markings 5 must read 0.
  Set<u16>(&z, VOSKEL_VALUE_HELD_ITEM, 17);
  Set<u8>(&z, VOSKEL_VALUE_MARKINGS, 5);
  Set<u8>(&z, VOSKEL_VALUE_HAS_NICKNAME, 1);
  Set<u32>(&z, VOSKEL_VALUE_STATUS, 0x20);
  RecordedVoskel rec{};
  sub_02078B40(&z, &rec);
  Voskel back;
  sub_02078E0C(&rec, &back);
  for (u32 id : {VOSKEL_VALUE_PERSONALITY, VOSKEL_VALUE_SPECIES, VOSKEL_VALUE_HELD_ITEM, VOSKEL_VALUE_OT_ID,
                 VOSKEL_VALUE_EXPERIENCE, VOSKEL_VALUE_FRIENDSHIP, VOSKEL_VALUE_ABILITY, VOSKEL_VALUE_MOVE4,
                 VOSKEL_VALUE_PP1, VOSKEL_VALUE_COMBINED_IVS, VOSKEL_VALUE_HAS_NICKNAME, VOSKEL_VALUE_BALL,
                 VOSKEL_VALUE_LANGUAGE, VOSKEL_VALUE_STATUS, VOSKEL_VALUE_LEVEL, VOSKEL_VALUE_CURRENT_HP,
                 VOSKEL_VALUE_SPEED})
    EXPECT_EQ(Get(&back, id), Get(&z, id)) << id;
  EXPECT_EQ(Get(&back, VOSKEL_VALUE_MARKINGS), 0u);
  EXPECT_EQ(Get(&back, VOSKEL_VALUE_MET_LEVEL), 0u);
  EXPECT_EQ(Get(&back, VOSKEL_VALUE_ORIGIN_GAME), 0u);
  EXPECT_EQ(Get(&back, VOSKEL_VALUE_CHECKSUM_FAILED), 0u);
}

TEST_F(Voskels, ANewPersonalityMovesTheBlocksAndKeepsTheData) {
  Voskel z;
  // Personality 0 gives order 0, and the new value below gives order 13, so the blocks have to be
  // laid out again and not merely scrambled with another key.
  Make(&z, fkit::kSpeciesMixed, 20, 0);
  const u32 exp = Get(&z, VOSKEL_VALUE_EXPERIENCE), move = Get(&z, VOSKEL_VALUE_MOVE3), hp = Get(&z, VOSKEL_VALUE_MAX_HP);
  sub_020780C4(&z, 13u << 13 | 7);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_PERSONALITY), 13u << 13 | 7);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_EXPERIENCE), exp);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_MOVE3), move);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_MAX_HP), hp);
  // No report means that each read found a checksum that fits the moved blocks.
  EXPECT_EQ(ftest::gAsserts, 0u);
}

} // namespace f_voskel_test
