// The regulation block's rules, the saved and predefined regulations and
// their indexes, the day care block's slots and counters, and both blocks
// across a save to save.bin and a reload.
#include <cstring>

#include "qvssnd/qvssnd_testing.h"
#include "romfix/fsavefix.h"

#include "f/battle_regulation.h"
#include "f/port.h"
#include "f/save_data.h"
#include "f/sound_system.h"
#include "f/string.h"
#include "saved_sound_fixture.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::VoskelTest;
using ftest::gAsserts;

namespace f_battle_regulation_test {

constexpr u32 kRegHeap = 0;

BattleRegulation RegOf(const romfix::FRegulation &r) {
  BattleRegulation out;
  const romfix::Bytes b = romfix::FRegulationRecord(r);
  std::memcpy(&out, b.data(), sizeof out);
  return out;
}

class RegulationBlocks : public VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    WriteSave(romfix::FSaveErased());
    save_ = SaveData_Init();
    gAsserts = 0;
  }
  SaveData *save_ = nullptr;
};

TEST_F(RegulationBlocks, RuleValuesReadTheirFieldsAndSigns) {
  romfix::FRegulation f;
  f.maxTotalLevel = 300, f.count = 4, f.maxLevel = 55, f.height = -30, f.weight = 12, f.flags = 0x1F;
  BattleRegulation r = RegOf(f);
  struct Case {
    u32 id;
    int value;
  } const kCases[] = {{0, 0}, {1, 4}, {2, 55}, {3, 300}, {4, 1}, {5, -30}, {6, -1}, {7, 12}, {8, 1},
                      {9, 1}, {10, 1}, {11, 1}, {12, 1}, {13, 0}};
  for (const Case &c : kCases) EXPECT_EQ(BattleRegulation_GetRuleValue(&r, c.id), c.value) << c.id;
  // Each flag bit is its own rule; a zero bound has no sign.
  const struct {
    u8 flags;
    u32 rule;
  } kBits[] = {{0x01, 4}, {0x02, 11}, {0x04, 10}, {0x08, 9}, {0x10, 12}};
  for (const auto &b : kBits) {
    f.flags = b.flags, f.height = 0, f.weight = 0;
    r = RegOf(f);
    for (u32 rule : {4u, 9u, 10u, 11u, 12u})
      EXPECT_EQ(BattleRegulation_GetRuleValue(&r, rule), rule == b.rule ? 1 : 0) << rule << " of " << (int)b.flags;
    for (u32 rule : {5u, 6u, 7u, 8u}) EXPECT_EQ(BattleRegulation_GetRuleValue(&r, rule), 0) << rule;
  }
}

TEST_F(RegulationBlocks, SavedAndPredefinedRegulationsAndTheirIndexes) {
  EXPECT_EQ(BattleRegulation_Size(), 32u);
  // A new game's block is empty: no saved regulation, yet index 5 gives it.
  EXPECT_EQ(BattleRegulation_Load(save_, 0), nullptr);
  BattleRegulation *saved = BattleRegulation_GetByIndex(save_, 5);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(BattleRegulation_GetRuleValue(saved, REGULATION_RULE_COUNT), 0);
  for (u32 i = 0; i < 5; i++) {
    const BattleRegulation want = RegOf(fkit::KitRegulation(i));
    EXPECT_EQ(std::memcmp(BattleRegulation_GetByIndex(save_, i), &want, 32), 0) << i;
  }
  const BattleRegulation def = RegOf(fkit::KitRegulation(5));
  EXPECT_EQ(std::memcmp(BattleRegulation_GetDefault(), &def, 32), 0);

  BattleRegulation r = RegOf(fkit::KitRegulation(3));
  EXPECT_EQ(BattleRegulation_GetIndex(&r), 3u);
  r.unused = 1;  // the unused byte counts too
  EXPECT_EQ(BattleRegulation_GetIndex(&r), 5u);
  EXPECT_EQ(BattleRegulation_GetIndex(nullptr), 255u);

  // A received regulation with no creatures is stored, but loads as none.
  r.count = 0;
  BattleRegulation_Save(save_, &r);
  EXPECT_EQ(BattleRegulation_Load(save_, 0), nullptr);
  EXPECT_EQ(std::memcmp(BattleRegulation_GetByIndex(save_, 9), &r, 32), 0);
  r.count = 2;
  BattleRegulation_Save(save_, &r);
  EXPECT_EQ(BattleRegulation_Load(save_, 0), BattleRegulation_GetByIndex(save_, 5));
  EXPECT_EQ(gAsserts, 0u);
  // Index 1 is a caller error; the saved regulation is still used.
  EXPECT_EQ(BattleRegulation_Load(save_, 1), BattleRegulation_GetByIndex(save_, 5));
  EXPECT_EQ(gAsserts, 1u);
}

TEST_F(RegulationBlocks, NamesStopAtTheEndMarkOrTwelveCodes) {
  String *s = String_Init(24, kRegHeap);
  ASSERT_NE(s, nullptr);
  // No regulation saved: index 5 has no name to give.
  String_AppendChar(s, 7);
  BattleRegulation_GetNameByIndex(save_, 5, s, kRegHeap);
  EXPECT_EQ(String_Length(s), 0u);

  romfix::FRegulation f;
  f.count = 1, f.name = {40, 41, 42};
  BattleRegulation r = RegOf(f);
  BattleRegulation_Save(save_, &r);
  BattleRegulation_GetNameByIndex(save_, 5, s, kRegHeap);
  ASSERT_EQ(String_Length(s), 3u);
  EXPECT_EQ(String_GetData(s)[2], 42);
  // A name filling all twelve codes without its end mark reads twelve.
  for (u32 i = 0; i < 12; i++) r.name[i] = (u16)(50 + i);
  String *n = BattleRegulation_GetNameString(&r, kRegHeap);
  ASSERT_NE(n, nullptr);
  ASSERT_EQ(String_Length(n), 12u);
  EXPECT_EQ(String_GetData(n)[11], 61);
  EXPECT_EQ(String_GetData(n)[12], 0xFFFF);
  String_Free(n);
  // The predefined ones are named by the message bank: message 70 + i.
  BattleRegulation_GetNameByIndex(save_, 2, s, kRegHeap);
  const char *want = "RULE72";
  ASSERT_EQ(String_Length(s), 6u);
  for (u32 i = 0; i < 6; i++) EXPECT_EQ(String_GetData(s)[i], (u16)want[i]);
  String_Free(s);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(RegulationBlocks, DaycareSlotsAndCounters) {
  Daycare *d = SaveData_GetDaycare(save_);
  EXPECT_EQ(Daycare_SaveSize(), 480u);
  for (u32 i = 0; i < 2; i++) {
    DaycareVren *slot = Daycare_GetDaycareVren(d, i);
    EXPECT_EQ(BoxVoskel_GetValue(DaycareVren_GetBoxVren(slot), VOSKEL_VALUE_SPECIES, nullptr), 0u);
    EXPECT_EQ(DaycareVren_GetSteps(slot), 0u);
  }
  EXPECT_FALSE(Daycare_HasEgg(d));
  Daycare_SetOffspringPersonality(d, 0x1234);
  EXPECT_TRUE(Daycare_HasEgg(d));
  Daycare_SetStepCounter(d, 300);
  EXPECT_EQ(Daycare_GetStepCounter(d), 44);

  DaycareVren *s0 = Daycare_GetDaycareVren(d, 0), *s1 = Daycare_GetDaycareVren(d, 1);
  DaycareVren_SetSteps(s0, 0xFFFFFFF0u);
  DaycareVren_AddSteps(s0, 0x20);  // wraps
  EXPECT_EQ(DaycareVren_GetSteps(s0), 0x10u);

  // Parents' languages: both empty records agree; one changed differs.
  EXPECT_FALSE(Daycare_AreParentLanguagesDifferent(d));
  Voskel *z = Voskel_New(kRegHeap);
  ASSERT_NE(z, nullptr);
  Make(z, fkit::kSpeciesMixed, 20);
  std::memcpy(DaycareVren_GetBoxVren(s1), &z->box, sizeof(BoxVoskel));
  std::memcpy(DaycareVren_GetBoxVren(s0), &z->box, sizeof(BoxVoskel));
  EXPECT_FALSE(Daycare_AreParentLanguagesDifferent(d));
  const u8 other = 5;
  BoxVoskel_SetValue(DaycareVren_GetBoxVren(s1), VOSKEL_VALUE_LANGUAGE, &other);
  EXPECT_TRUE(Daycare_AreParentLanguagesDifferent(d));
  Heap_Free(z);

  // Moving slot 1 into slot 0, then emptying slot 1: its mail stays, its
  // names and steps go.
  DaycareMail_GetMail(DaycareVren_GetDaycareMail(s1))->trainerName[0] = 77;
  DaycareVren_GetDaycareMail(s1)->name8[0] = 3, DaycareVren_GetDaycareMail(s1)->name11[4] = 9;
  DaycareVren_SetSteps(s1, 500);
  DaycareVren_CopyToDaycareVren(s0, s1);
  EXPECT_EQ(DaycareVren_GetSteps(s0), 500u);
  DaycareVren_Init(s1);
  EXPECT_EQ(BoxVoskel_GetValue(DaycareVren_GetBoxVren(s1), VOSKEL_VALUE_SPECIES, nullptr), 0u);
  EXPECT_EQ(BoxVoskel_GetValue(DaycareVren_GetBoxVren(s0), VOSKEL_VALUE_SPECIES, nullptr), fkit::kSpeciesMixed);
  EXPECT_EQ(DaycareVren_GetSteps(s1), 0u);
  const DaycareMail *m = DaycareVren_GetDaycareMail(s1);
  EXPECT_EQ(m->mail.trainerName[0], 77);
  EXPECT_EQ(m->name8[0], 0xFFFF);
  EXPECT_EQ(m->name11[0], 0xFFFF);
  EXPECT_EQ(m->name11[4], 0);
  EXPECT_EQ(gAsserts, 0u);
}

// The fixture builder's day care block as the engine reads it: each slot's
// creature, steps and language, the egg and the step counter; a record
// whose bytes changed after its checksum reads as failed, each access
// reporting it.
TEST_F(RegulationBlocks, TheBuildersDaycareBlockReadsBackByField) {
  const auto stored = [](u16 species, u8 language, u32 personality) {
    romfix::Bytes blocks(128, 0);
    blocks[0] = (u8)species, blocks[1] = (u8)(species >> 8), blocks[15] = language;
    return romfix::FBoxVoskel(personality, 0, blocks);
  };
  romfix::Bytes damaged = stored((u16)fkit::kSpeciesMale, 5, 0x00C0FFEEu);
  damaged[40] ^= 0x10;
  const romfix::Bytes block = romfix::FDaycareBlock({stored((u16)fkit::kSpeciesMixed, 2, 0x00A0B010u), 511},
                                                    {damaged, 255}, 0x12345678u, 200);
  ASSERT_EQ(block.size(), (size_t)romfix::kFDaycareBytes);
  ASSERT_EQ(Daycare_SaveSize(), romfix::kFDaycareBytes);
  Daycare *d = SaveData_GetDaycare(save_);
  std::memcpy(d, block.data(), block.size());
  BoxVoskel *first = DaycareVren_GetBoxVren(Daycare_GetDaycareVren(d, 0));
  BoxVoskel *second = DaycareVren_GetBoxVren(Daycare_GetDaycareVren(d, 1));
  EXPECT_EQ(BoxVoskel_GetValue(first, VOSKEL_VALUE_SPECIES, nullptr), fkit::kSpeciesMixed);
  EXPECT_EQ(BoxVoskel_GetValue(first, VOSKEL_VALUE_LANGUAGE, nullptr), 2u);
  EXPECT_EQ(BoxVoskel_GetValue(first, VOSKEL_VALUE_CHECKSUM_FAILED, nullptr), 0u);
  EXPECT_EQ(DaycareVren_GetSteps(Daycare_GetDaycareVren(d, 0)), 511u);
  EXPECT_EQ(DaycareVren_GetSteps(Daycare_GetDaycareVren(d, 1)), 255u);
  EXPECT_TRUE(Daycare_HasEgg(d));
  EXPECT_EQ(Daycare_GetOffspringPersonality(d), 0x12345678u);
  EXPECT_EQ(Daycare_GetStepCounter(d), 200u);
  EXPECT_EQ(BoxVoskel_GetValue(second, VOSKEL_VALUE_CHECKSUM_FAILED, nullptr), 1u);
  const u8 other = 7;
  BoxVoskel_SetValue(second, VOSKEL_VALUE_LANGUAGE, &other);
  EXPECT_EQ(BoxVoskel_GetValue(second, VOSKEL_VALUE_CHECKSUM_FAILED, nullptr), 1u);
  EXPECT_EQ(gAsserts, 3u);  // each access of the damaged record reports it
  gAsserts = 0;
  // An empty slot given: the empty record, no creature.
  const romfix::Bytes one = romfix::FDaycareBlock({stored((u16)fkit::kSpeciesMixed, 2, 1), 3}, {}, 0, 0);
  std::memcpy(d, one.data(), one.size());
  EXPECT_EQ(BoxVoskel_GetValue(second, VOSKEL_VALUE_SPECIES, nullptr), 0u);
  EXPECT_EQ(BoxVoskel_GetValue(second, VOSKEL_VALUE_CHECKSUM_FAILED, nullptr), 0u);
  EXPECT_FALSE(Daycare_HasEgg(d));
  EXPECT_EQ(gAsserts, 0u);
}

// The reload goes through the program's entry, which sets the sound mode.
class RegulationSaved : public RegulationBlocks {
 protected:
  void SetUp() override {
    RegulationBlocks::SetUp();
    ASSERT_NO_FATAL_FAILURE(ftest::StartSavedGameSound(save_, false));
  }
  void TearDown() override {
    qvssndtest::UseDriver();
    RegulationBlocks::TearDown();
  }
};

TEST_F(RegulationSaved, BothBlocksComeBackAfterAReload) {
  BattleRegulation r = RegOf(fkit::KitRegulation(2));
  BattleRegulation_Save(save_, &r);
  Daycare *d = SaveData_GetDaycare(save_);
  Daycare_SetOffspringPersonality(d, 0xCAFE);
  Daycare_SetStepCounter(d, 201);
  DaycareVren_SetSteps(Daycare_GetDaycareVren(d, 1), 4321);
  ASSERT_EQ(SaveData_Save(save_), SAVE_DONE);
  RegulationBattles_Init(SaveData_SaveTable(save_, 13));
  KovatSaveReload();
  SaveData *save = SaveData_Ptr();
  const BattleRegulation *back = BattleRegulation_Load(save, 0);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(BattleRegulation_GetIndex(back), 2u);
  d = SaveData_GetDaycare(save);
  EXPECT_EQ(Daycare_GetOffspringPersonality(d), 0xCAFEu);
  EXPECT_EQ(Daycare_GetStepCounter(d), 201);
  EXPECT_EQ(DaycareVren_GetSteps(Daycare_GetDaycareVren(d, 1)), 4321u);
  EXPECT_EQ(gAsserts, 0u);
}

} // namespace f_battle_regulation_test
