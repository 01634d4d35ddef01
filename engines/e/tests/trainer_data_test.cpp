// The kit's opponent trainers: records and attributes, parties built with
// their seeded personalities and the game's random sequence untouched,
// the gender bias overrides, parties their members can't hold, messages.
#include <cstring>
#include <vector>

#include "e/battle_setup.h"
#include "e/heap.h"
#include "e/math_util.h"
#include "e/party.h"
#include "e/string_util.h"
#include "e/trainer_data.h"
#include "e/voskel.h"
#include "e/voskel_create.h"
#include "ekit.h"
#include "save_fixture.h"

using namespace QZ_NS;

namespace etest {
// Builds opponents' parties from the kit's trainer archives and checks the creatures, names and
// messages that come out. A test puts trainer ids into the battle setup, EnemyTrainerSet_Init
// fills the matching parties, and the results are compared with values worked out here by the same
// arithmetic. That arithmetic draws from the game's own random generator, so the generator's state
// has to be checked before Drawn is called.
extern u32 gAsserts;
}

namespace e_trainer_data_test {

using etest::gAsserts;

class Trainers : public etest::NewSaveTest {
 protected:
  void SetUp() override {
    NewSaveTest::SetUp();
    etest::CopyKitArchives({ekit::kSpeciesArchive, ekit::kGrowthArchive, ekit::kLearnsetArchive, ekit::kMoveArchive,
                            ekit::kMessageArchive, ekit::kTrainerArchive, ekit::kTrainerPartyArchive,
                            ekit::kTrainerMessageArchive, ekit::kTrainerOffsetsArchive});
    ASSERT_TRUE(Heap_Create(3, 11, 0x8000));
    // Zeroed before the parties are stored: a trainer id of 0 means no opponent in that place, so
    // a test sets just the ones it needs.
    std::memset(&setup_, 0, sizeof setup_);
    for (u32 i = 0; i < 4; i++) setup_.party[i] = SaveArray_Party_Alloc(11);
    gAsserts = 0;
  }
  void TearDown() override {
    // The parties live in heap 11 and have to be freed before it is destroyed.
    for (Party *p : setup_.party) Heap_Free(p);
    Heap_Destroy(11);
    NewSaveTest::TearDown();
  }
  std::vector<u32> Personalities(u32 opponent) {
    std::vector<u32> p;
    for (u32 s = 0; s < Party_GetCount(setup_.party[opponent]); s++)
      p.push_back(GetVrenData(Party_GetVrenByIndex(setup_.party[opponent], s), VREN_PERSONALITY, nullptr));
    return p;
  }
  // Restarts the global generator and returns the last of the draws, or the seed itself for 0
  // draws. Whatever sequence was running is lost.
  static u32 Drawn(u32 seed, u32 times) {
    SetLCRNGSeed(seed);
    u32 v = seed;
    for (u32 i = 0; i < times; i++) v = LCRandom();
    return v;
  }
  BattleSetup setup_;
};

TEST_F(Trainers, RecordsAndTheirAttributes) {
  EXPECT_EQ(TrainerData_GetAttr(1, TRATTR_CLASS), 5u);
  EXPECT_EQ(TrainerData_GetAttr(2, TRATTR_PARTY_FORMAT), 3u);
  EXPECT_EQ(TrainerData_GetAttr(2, TRATTR_ITEM1), 17u);
  EXPECT_EQ(TrainerData_GetAttr(1, TRATTR_BATTLE_TYPE), ekit::kTrainerBattleType);
  EXPECT_EQ(TrainerData_GetAttr(1, 10), 0u);
  EXPECT_EQ(TrainerClass_GetGenderOrTrainerCount(ekit::kFemaleClass), 1u);
  EXPECT_EQ(TrainerClass_GetGenderOrTrainerCount(5), 0u);
  EXPECT_EQ(TrainerClass_GetGenderOrTrainerCount(900), 0u);
}

TEST_F(Trainers, PartiesAreSeededRepeatableAndLeaveTheSequenceAlone) {
  setup_.trainerId[1] = 1, setup_.trainerId[3] = 2;
  SetLCRNGSeed(0xABCDEF);
  EnemyTrainerSet_Init(&setup_, save_, 11);
  EXPECT_EQ(GetLCRNGSeed(), 0xABCDEFu) << "the game's sequence as it was";
  EXPECT_EQ(setup_.battleType, ekit::kTrainerBattleType);
  EXPECT_EQ(Party_GetCount(setup_.party[0]), 0u) << "no trainer 0";
  ASSERT_EQ(Party_GetCount(setup_.party[1]), 2u);
  ASSERT_EQ(Party_GetCount(setup_.party[3]), 1u);
  // The name from bank 729, after the 20-byte record.
  const std::vector<u16> name = ekit::KitName(729, 1);
  u16 stored[8];
  // The record is a byte array, so the 16-bit name is copied out instead of being read through a
  // cast pointer.
  std::memcpy(stored, setup_.trainer[1] + 20, sizeof stored);
  EXPECT_EQ(std::vector<u16>(stored, stored + name.size()), name);
  EXPECT_EQ(stored[name.size()], CHAR_END);
  EXPECT_EQ(setup_.trainer[1][1], 5) << "the record before it";
  // Seed difficulty + level + species + trainer id, drawn class times;
  // the second's override 0x11 makes its bias 127 + 2 with bit 0 clear.
  const std::vector<u32> first = Personalities(1);
  // The first creature's seed is 100 + 10 + 1 + 1 = 112 and the second's 0 + 12 + 1 + 1 = 14.
  // Class 5 means the fifth draw is taken; it is shifted up by 8 bits and the bias fills the low
  // byte.
  EXPECT_EQ(first, (std::vector<u32>{Drawn(100 + 10 + 1 + 1, 5) * 256 + 136, Drawn(0 + 12 + 1 + 1, 5) * 256 + 128}));
  Vren *strong = Party_GetVrenByIndex(setup_.party[1], 0);
  // The difficulty of 0 to 255 is scaled to 0 to 31, rounding down: 3100 / 255 = 12. The other
  // trainer's 255 gives the full 31.
  EXPECT_EQ(GetVrenData(strong, VREN_HP_IV, nullptr), 100u * 31 / 255);
  EXPECT_EQ(GetVrenData(strong, VREN_LEVEL, nullptr), 10u);
  EXPECT_EQ(GetVrenData(strong, VREN_FRIENDSHIP, nullptr), 255u);
  EXPECT_FALSE(CalcShininessByOtIdAndPersonality(GetVrenData(strong, VREN_OT_ID, nullptr), first[0]));
  // The female class's bias, the held item and the moves of format 3.
  Vren *held = Party_GetVrenByIndex(setup_.party[3], 0);
  // Here the seed is 255 + 20 + 3 + 2 = 280, and the low byte is 120 where trainer 1's class
  // started from 136.
  EXPECT_EQ(GetVrenData(held, VREN_PERSONALITY, nullptr), Drawn(255 + 20 + 3 + 2, ekit::kFemaleClass) * 256 + 120);
  EXPECT_EQ(GetVrenData(held, VREN_HELD_ITEM, nullptr), 9u);
  EXPECT_EQ(GetVrenData(held, VREN_MOVE1 + 2, nullptr), 218u);
  EXPECT_EQ(GetVrenData(held, VREN_FRIENDSHIP, nullptr), 0u) << "it knows move 218";
  EXPECT_EQ(GetVrenData(held, VREN_HP_IV, nullptr), 31u);
  // A second build gives the same creatures.
  SetLCRNGSeed(0xABCDEF);
  EnemyTrainerSet_Init(&setup_, save_, 11);
  EXPECT_EQ(Personalities(1), first);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(Trainers, PartiesBuildOnlyTheWholeEntriesTheirMemberHolds) {
  // Trainer 3's record promises more entries than its party member has bytes for, and trainer 4
  // has a party format that isn't known.
  setup_.trainerId[1] = 3, setup_.trainerId[2] = 4;
  EnemyTrainerSet_Init(&setup_, save_, 11);
  EXPECT_EQ(Party_GetCount(setup_.party[1]), 3u) << "nine named, three there";
  EXPECT_EQ(Party_GetCount(setup_.party[2]), 0u) << "format 5 builds none";
}

TEST_F(Trainers, GenderBiasOverrides) {
  struct Case {
    u32 override;
    u8 before, after;
  };
  // The low digit picks the gender around the species' ratio of 127: 1 gives 127 + 2 = 129 and 2
  // gives 127 - 2 = 125. The high digit then sets bit 0: 1 clears it and 2 sets it. So 0x11 gives
  // 128, 0x21 gives 129, and 0x10 turns 137 into 136 with the gender part left alone.
  const Case cases[] = {{0, 136, 136}, {0x11, 136, 128}, {0x21, 136, 129}, {0x02, 120, 125}, {0x20, 120, 121},
                        {0x10, 137, 136}};
  for (const Case &c : cases) {
    u8 bias = c.before;
    TrVren_OverridePidGender(ekit::kSpeciesA, 0, c.override, &bias);
    EXPECT_EQ(bias, c.after) << c.override;
  }
}

TEST_F(Trainers, MessagesByTrainerAndKind) {
  // The arguments are trainer, kind and heap. The offsets say where a trainer's entries start, but
  // the entry found there must still carry that trainer's id.
  EXPECT_TRUE(TrainerMessageWithIdPairExists(1, 1, 11));
  EXPECT_TRUE(TrainerMessageWithIdPairExists(2, 0, 11));
  EXPECT_FALSE(TrainerMessageWithIdPairExists(1, 2, 11));
  EXPECT_FALSE(TrainerMessageWithIdPairExists(0, 0, 11)) << "its start is trainer 1's first entry";
  EXPECT_FALSE(TrainerMessageWithIdPairExists(3, 0, 11)) << "its start is the member's end";
  EXPECT_FALSE(TrainerMessageWithIdPairExists(90, 0, 11)) << "past the offsets";
  String *s = String_New(32, 11);
  GetTrainerMessageByIdPair(1, 1, s, 11);
  const std::vector<u16> text = ekit::KitName(728, 1);
  EXPECT_EQ(std::vector<u16>(String_cstr(s), String_cstr(s) + String_GetLength(s)), text);
  // The string still holds the last message, so length 0 shows that a pair without a message
  // empties it.
  GetTrainerMessageByIdPair(2, 5, s, 11);
  EXPECT_EQ(String_GetLength(s), 0u);
  String_Delete(s);
}

} // namespace e_trainer_data_test
