// The encounter effect and battle music: the pair chosen by battle type,
// trainer class, wild species and map (the species rule over the double
// rule, villains kept in doubles and links, facility leaders kept), the
// row's effect or the battle's own for 0xFFFF, the row's music, and an
// index past the table.
#include "f/enc_effects.h"

#include "f/field_battle_dto.h"
#include "f/party.h"
#include "f/voskel.h"

#include "field_fixture.h"
#include "fkit.h"

using namespace QZ_NS;

namespace f_enc_effects_test {
const FieldBattleDTO *gForBattle;
}  // namespace f_enc_effects_test
extern "C" u32 __wrap__ZN3kov22CutInEffects_ForBattleEPKNS_14FieldBattleDTOE(const FieldBattleDTO *dto) {
  f_enc_effects_test::gForBattle = dto;
  return 11;
}

namespace f_enc_effects_test {

using ftest::gAsserts;

class EncounterEffects : public ftest::FieldSystemTest {
 protected:
  void SetUp() override {
    FieldSystemTest::SetUp();
    dto_ = FieldBattleDTO_New(HEAP_FIELD, 0);
    gForBattle = nullptr;
    gAsserts = 0;
  }
  void TearDown() override {
    FieldBattleDTO_Free(dto_);
    FieldSystemTest::TearDown();
  }
  // A wild battle against `species` on `map`.
  u32 Wild(u32 type, u32 species, u32 map) {
    while (Party_GetCurrentCount(dto_->parties[1]) > 0) Party_RemoveVoskelBySlotIndex(dto_->parties[1], 0);
    Voskel *z = Voskel_New(HEAP_FIELD);
    Make(z, species, 10);
    Party_AddVoskel(dto_->parties[1], z);
    Heap_Free(z);
    dto_->battleType = type;
    dto_->mapHeaderID = (s32)map;
    return EncEffects_GetEffectPair(dto_);
  }
  u32 Trainer(u32 type, u32 trainerClass) {
    dto_->battleType = type;
    dto_->trainerData[1].trainerClass = (u8)trainerClass;
    return EncEffects_GetEffectPair(dto_);
  }
  FieldBattleDTO *dto_ = nullptr;
};

TEST_F(EncounterEffects, TheWildCreaturesSpeciesAndMapChooseTheRow) {
  struct Case {
    u32 type, species, map, pair;
  } const cases[] = {
      {0, fkit::kSpeciesMixed, 100, 34}, {0x02, fkit::kSpeciesMixed, 100, 30}, {0x02, 487, 100, 22},
      {0, 487, 100, 22},                 {0, 144, 100, 21},                    {0, 146, 251, 34},
      {0x02, 145, 251, 30},              {0, 377, 100, 23},                    {0, 379, 251, 34},
      {0, 479, 100, 19},                 {0, 491, 100, 19},                    {0, 480, 100, 16},
      {0, 482, 100, 16},                 {0, 481, 100, 17},                    {0, 483, 100, 15},
      {0, 484, 100, 15},                 {0, 488, 100, 20},                    {0, 492, 100, 14},
      {0, 493, 100, 18},                 {0, 490, 100, 34},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Wild(c.type, c.species, c.map), c.pair) << c.type << " " << c.species << " " << c.map;
}

TEST_F(EncounterEffects, TheTrainersClassAndTheBattlesKindChooseTheRow) {
  struct Case {
    u32 type, trainerClass, pair;
  } const cases[] = {
      {0x01, 79, 7},   {0x03, 79, 32},  {0x01, 62, 0},   {0x01, 63, 13},  {0x01, 78, 5},   {0x01, 50, 33},
      {0x03, 62, 29},  {0x05, 62, 28},  {0x07, 62, 29},  {0x03, 73, 24},  {0x05, 72, 25},  {0x03, 86, 26},
      {0x05, 89, 24},  {0x01, 88, 25},  {0x81, 97, 31},  {0x83, 102, 31}, {0x81, 62, 27},  {0x83, 62, 29},
      {0x81, 73, 27},  {0x83, 79, 29},  {0x01, 99, 31},  {0x03, 100, 29}, {0x05, 101, 28},
  };
  for (const Case &c : cases) EXPECT_EQ(Trainer(c.type, c.trainerClass), c.pair) << c.type << " " << c.trainerClass;
  for (u32 i = 0; i < 35; i++) EXPECT_EQ(EncEffects_Kreitrer(i), i >= 24 && i <= 26) << i;
}

// The row's effect and music; a row of 0xFFFF asks the battle's own effect
// of this set-up; an index past the 35 rows is reported and gives 0.
TEST_F(EncounterEffects, TheRowGivesTheEffectAndTheMusic) {
  Trainer(0x03, 79);
  EXPECT_EQ(EncEffects_CutInEffect(dto_), fkit::KitEncEffect(32));
  EXPECT_EQ(EncEffects_BGM(dto_), 4000u + 32);
  EXPECT_EQ(gForBattle, nullptr);
  Wild(0, fkit::kSpeciesMixed, 100);
  EXPECT_EQ(EncEffects_CutInEffect(dto_), 11u);
  EXPECT_EQ(gForBattle, dto_);
  EXPECT_EQ(EncEffects_BGM(dto_), 4000u + 34);
  EXPECT_EQ(gAsserts, 0u);
  EXPECT_EQ(EncEffects_CutInEffectForPair(35, dto_), 0u);
  EXPECT_EQ(EncEffects_BGMForPair(200), 0u);
  EXPECT_EQ(gAsserts, 2u);
}

}  // namespace f_enc_effects_test
