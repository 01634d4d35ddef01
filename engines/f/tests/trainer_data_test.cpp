// Trainer data: the kit's trainers encountered (records, names, parties
// generated the same way each time, the generator's seed kept), the rival's
// name, the battle type taken from the last trainer, bad party sizes and
// offsets from the archives, the parameters and the message lookup.
#include <cstring>
#include <vector>

#include "f/heap.h"
#include "f/math_util.h"
#include "f/misc_save_block.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/string.h"
#include "f/trainer_data.h"
#include "f/voskel_moves.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::VoskelTest;
using ftest::gAsserts;
using romfix::FTrainer;
using romfix::FTrainerMon;

namespace f_trainer_data_test {

constexpr u32 kTrHeap = 0;

// The personality the trainer's entry gets: the generator drawn `draws`
// times from the entry's seed, shifted, plus the gender bias.
u32 ExpectedPersonality(u32 seed, u32 draws, bool female) {
  u32 r = seed;
  for (u32 i = 0; i < draws; i++) seed = seed * 1103515245u + 24691u, r = seed >> 16;
  return (r << 8) + (female ? 120 : 136);
}

class TrainerData_ : public VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    for (u32 archive : {57u, 58u, 59u, 137u}) UseKitFile(PathOf(archive).c_str());
    WriteSave(romfix::FSaveErased());
    save_ = SaveData_Init();
    std::memset(&dto_, 0, sizeof dto_);
    for (Party *&p : dto_.parties) {
      p = Party_New(kTrHeap);
      ASSERT_NE(p, nullptr);
    }
    gAsserts = 0;
  }
  void TearDown() override {
    for (Party *p : dto_.parties) Heap_Free(p);
    VoskelTest::TearDown();
  }
  // Replaces trainer `id`'s record and party in the case's archives.
  static void WriteTrainer(u32 id, const FTrainer &t, const romfix::Bytes &party) {
    std::vector<romfix::Bytes> records, parties;
    for (u32 i = 0; i < fkit::kKitTrainers; i++) {
      records.push_back(romfix::FTrainerMember(i == id ? t : fkit::KitTrainer(i)));
      parties.push_back(i == id ? party
                                : romfix::FTrainerPartyMember(fkit::KitTrainer(i).partyType, fkit::KitTrainerParty(i)));
    }
    WriteArchive(57, records);
    WriteArchive(58, parties);
  }
  std::vector<u32> Personalities(u32 slot) {
    std::vector<u32> out;
    for (u32 i = 0; i < Party_GetCurrentCount(dto_.parties[slot]); i++)
      out.push_back(Get(Party_GetVoskelBySlotIndex(dto_.parties[slot], (s32)i), VOSKEL_VALUE_PERSONALITY));
    return out;
  }
  SaveData *save_ = nullptr;
  FieldBattleDTO dto_;
};

TEST_F(TrainerData_, TheKitTrainerFieldsTheSameCreaturesEveryTime) {
  dto_.trainerIDs[0] = fkit::kKitTrainer;
  LCRNG_SetSeed(0xDEADBEEF);
  Trainer_Encounter(&dto_, save_, kTrHeap);
  EXPECT_EQ(LCRNG_GetSeed(), 0xDEADBEEFu);
  const TrainerData &t = dto_.trainerData[0];
  EXPECT_EQ(t.trainerClass, 5);
  EXPECT_EQ(t.items[1], 27);
  const u16 name[] = {'T', 'R', '1', 0xFFFF};
  EXPECT_EQ(std::memcmp(t.name, name, sizeof name), 0);
  EXPECT_EQ(dto_.battleType, 1u);

  Party *p = dto_.parties[0];
  ASSERT_EQ(Party_GetCurrentCount(p), 3u);
  const auto mons = fkit::KitTrainerParty(fkit::kKitTrainer);
  const u32 kIvs[] = {31, 15, 0};  // difficulty 255, 128, 0
  for (u32 i = 0; i < 3; i++) {
    Voskel *z = Party_GetVoskelBySlotIndex(p, (s32)i);
    const FTrainerMon &m = mons[i];
    const u32 seed = m.difficulty + m.level + (m.speciesWord & 0x3FF) + fkit::kKitTrainer;
    EXPECT_EQ(Get(z, VOSKEL_VALUE_PERSONALITY), ExpectedPersonality(seed, 5, true)) << i;  // class 5 is female
    EXPECT_EQ(Get(z, VOSKEL_VALUE_SPECIES), (u32)(m.speciesWord & 0x3FF)) << i;
    EXPECT_EQ(Get(z, VOSKEL_VALUE_LEVEL), m.level) << i;
    EXPECT_EQ(Get(z, VOSKEL_VALUE_HELD_ITEM), m.item) << i;
    EXPECT_EQ(Get(z, VOSKEL_VALUE_FORM), (u32)(m.speciesWord >> 10)) << i;
    EXPECT_EQ(Get(z, VOSKEL_VALUE_ATTACK_IV), kIvs[i]) << i;
    EXPECT_EQ(Get(z, VOSKEL_VALUE_MOVE1), m.moves[0]) << i;
    EXPECT_EQ(Get(z, VOSKEL_VALUE_SPEED_IV), kIvs[i]) << i;
  }
  // The trainer id drawn for each creature is fixed too: a second
  // encounter from another seed gives equal records.
  std::vector<u8> first(sizeof(Party));
  std::memcpy(first.data(), p, sizeof(Party));
  LCRNG_SetSeed(7);
  Trainer_Encounter(&dto_, save_, kTrHeap);
  EXPECT_EQ(std::memcmp(first.data(), p, sizeof(Party)), 0);
  EXPECT_EQ(LCRNG_GetSeed(), 7u);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(TrainerData_, ClassZeroDrawsNothingAndTheRivalCarriesTheSavedName) {
  String *rival = String_Init(8, kTrHeap);
  ASSERT_NE(rival, nullptr);
  for (u16 c : {'K', 'A', 'Z'}) String_AppendChar(rival, c);
  MiscSaveBlock_SetRivalName((MiscSaveBlock *)SaveData_MiscSaveBlock(save_), rival);
  String_Free(rival);
  dto_.battleType = 0x100;
  dto_.trainerIDs[0] = fkit::kKitTrainer;
  dto_.trainerIDs[1] = fkit::kKitRivalTrainer;
  dto_.trainerIDs[3] = fkit::kKitPlainTrainer;
  Trainer_Encounter(&dto_, save_, kTrHeap);
  // Only the last trainer's battle type (0) is added; slot 1's (2) is not.
  EXPECT_EQ(dto_.battleType, 0x100u);
  const u16 kaz[] = {'K', 'A', 'Z', 0xFFFF};
  EXPECT_EQ(std::memcmp(dto_.trainerData[1].name, kaz, sizeof kaz), 0);
  EXPECT_EQ(Party_GetCurrentCount(dto_.parties[2]), 0u);  // no trainer in slot 2
  const auto mons = fkit::KitTrainerParty(fkit::kKitPlainTrainer);
  std::vector<u32> want;
  for (const FTrainerMon &m : mons)
    want.push_back(ExpectedPersonality(m.difficulty + m.level + m.speciesWord + fkit::kKitPlainTrainer, 0, false));
  EXPECT_EQ(Personalities(3), want);

  // Two trainers alone: the setup takes the second's flags only.
  std::memset(dto_.trainerIDs, 0, sizeof dto_.trainerIDs);
  dto_.battleType = 0;
  dto_.trainerIDs[0] = fkit::kKitTrainer, dto_.trainerIDs[1] = fkit::kKitRivalTrainer;
  Trainer_Encounter(&dto_, save_, kTrHeap);
  EXPECT_EQ(dto_.battleType, 2u);
}

TEST_F(TrainerData_, PartyListsFromTheArchiveAreBounded) {
  FTrainer t;
  t.partyType = 0, t.trainerClass = 2, t.partySize = 1;
  // Species 1 with form 2: the seed uses 1 only.
  WriteTrainer(4, t, romfix::FTrainerPartyMember(0, {{0, 5, 0x0801}}));
  dto_.trainerIDs[0] = 4;
  Trainer_Encounter(&dto_, save_, kTrHeap);
  ASSERT_EQ(Party_GetCurrentCount(dto_.parties[0]), 1u);
  Voskel *z = Party_GetVoskelBySlotIndex(dto_.parties[0], 0);
  EXPECT_EQ(Get(z, VOSKEL_VALUE_SPECIES), 1u);
  EXPECT_EQ(Get(z, VOSKEL_VALUE_FORM), 2u);
  EXPECT_EQ(Get(z, VOSKEL_VALUE_PERSONALITY), ExpectedPersonality(0 + 5 + 1 + 4, 2, false));

  struct Case {
    const char *what;
    u8 type, size;
    u32 entries, expected;
  } const kCases[] = {
      {"size 9, two entries in the member", 0, 9, 2, 2},
      {"size 200, twenty entries", 0, 200, 20, 6},
      {"type 3, size 6, five entries", 3, 6, 5, 5},
      {"type 4 has no layout", 4, 3, 3, 0},
  };
  for (const Case &c : kCases) {
    t.partyType = c.type, t.partySize = c.size;
    std::vector<FTrainerMon> mons(c.entries, FTrainerMon{10, 7, 1});
    WriteTrainer(4, t, romfix::FTrainerPartyMember(c.type > 3 ? 0 : c.type, mons));
    Trainer_Encounter(&dto_, save_, kTrHeap);
    EXPECT_EQ(Party_GetCurrentCount(dto_.parties[0]), c.expected) << c.what;
  }
  // A record member longer than the record fills the record only.
  romfix::Bytes longRecord = romfix::FTrainerMember(t);
  longRecord.resize(200, 0xAB);
  std::vector<romfix::Bytes> records(fkit::kKitTrainers, longRecord);
  WriteArchive(57, records);
  TrainerData out[2];
  std::memset(out, 0x5A, sizeof out);
  Trainer_Load(4, &out[0]);
  EXPECT_EQ(out[1].type, 0x5A);
  EXPECT_EQ(out[0].rest[15], 0);  // the record's own last byte
}

TEST_F(TrainerData_, ParametersOfAFreshRecord) {
  const FTrainer k = fkit::KitTrainer(fkit::kKitTrainer);
  const u32 kWant[] = {k.partyType, k.trainerClass, k.param2, k.partySize, k.items[0], k.items[1],
                       k.items[2],  k.items[3],     k.param8, k.battleType, 0};
  for (u32 id = 0; id <= 10; id++) EXPECT_EQ(Trainer_LoadParam(fkit::kKitTrainer, id), kWant[id]) << id;
  EXPECT_EQ(TrainerClass_Gender(5), 1);
  EXPECT_EQ(TrainerClass_Gender(6), 0);
  EXPECT_EQ(TrainerClass_Gender(1000), 0);  // past the table
}

TEST_F(TrainerData_, MessageLookup) {
  // The kit's table: (1,0) (1,2) (2,0) (3,1).
  String *s = String_Init(16, kTrHeap);
  ASSERT_NE(s, nullptr);
  struct Case {
    u32 trainer, type;
    bool has;
    int message;  // -1: the string is left empty
  } const kCases[] = {
      {1, 2, true, 1}, {1, 0, true, 0}, {2, 0, true, 2}, {3, 1, true, 3},
      {1, 1, false, -1},  // stops at trainer 2's entry; the full scan finds no (1,1) either
      {2, 1, false, -1},  // has: stops at trainer 3; load: scans on and finds none
      {7, 0, false, -1},  // its offset is the table's end
      {60, 0, false, -1}, // past the offsets member
  };
  for (const Case &c : kCases) {
    EXPECT_EQ(Trainer_HasMessageType(c.trainer, c.type, kTrHeap), c.has) << c.trainer << "," << c.type;
    String_AppendChar(s, 'X');
    Trainer_LoadMessage(c.trainer, c.type, s, kTrHeap);
    if (c.message < 0) {
      EXPECT_EQ(String_Length(s), 0u) << c.trainer << "," << c.type;
    } else {
      const std::string want = "TMSG" + std::to_string(c.message);
      ASSERT_EQ(String_Length(s), want.size());
      for (u32 i = 0; i < want.size(); i++) EXPECT_EQ(String_GetData(s)[i], (u16)want[i]);
    }
  }
  // A trainer whose own entries are found only by the full scan: load
  // finds (2,1) after trainer 3's entry, has stops before it.
  romfix::Bytes table, offsets;
  romfix::FTrainerMessages({{}, {}, {0}, {1}}, &table, &offsets);
  for (u16 v : {(u16)2, (u16)1}) table.push_back((u8)v), table.push_back((u8)(v >> 8));
  // Trainer 3's offset past the table.
  offsets[6] = 0xFF, offsets[7] = 0x7F;
  WriteArchive(59, {table});
  WriteArchive(137, {offsets});
  EXPECT_FALSE(Trainer_HasMessageType(2, 1, kTrHeap));
  Trainer_LoadMessage(2, 1, s, kTrHeap);
  EXPECT_EQ(String_Length(s), 5u);  // message 2: "TMSG2"
  EXPECT_FALSE(Trainer_HasMessageType(3, 1, kTrHeap));
  String_Free(s);
  EXPECT_EQ(gAsserts, 0u);
}

} // namespace f_trainer_data_test
