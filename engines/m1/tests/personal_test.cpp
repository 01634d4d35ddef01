// Species data and move data: form records, the one-record cache, short
// and endless members, growth tables, the regional table, the resident
// names; move properties, PP and the move cache.
#include <cstring>

#include "testsupport/capture.h"
#include "creature_test.h"
#include "m1/save_control.h"

using namespace QZ_NS;

namespace m1_personal_test {

class SpeciesData : public m1test::CreatureTest {};

TEST_F(SpeciesData, FormsMapToTheirRecordsAndEggsToRecordZero) {
  // Species 3 has records of its own for forms 1 and 2, and form 3 falls back to the species'
  // record. Species 1 has none, so its form 2 reads record 1. The numbers 650 and 651 give record
  // 0 whatever the form.
  struct Case {
    u32 species, form, record;
  } cases[] = {{1, 0, 1}, {1, 2, 1}, {3, 0, 3}, {3, 1, 700}, {3, 2, 701}, {3, 3, 3}, {650, 0, 0}, {651, 1, 0}};
  for (const Case &c : cases) EXPECT_EQ(QVL_PersonalGetDatID(c.species, c.form), c.record) << c.species << "/" << c.form;
  // The two forms answer with different abilities, so the form's record is read and not only its
  // number worked out.
  EXPECT_EQ(QVL_PersonalGetParamSingle(3, 1, PERSONAL_ABILITY_1), 21u);
  EXPECT_EQ(QVL_PersonalGetParamSingle(3, 2, PERSONAL_ABILITY_1), 22u);
  EXPECT_EQ(QVL_PersonalGetParamSingle(1, 0, PERSONAL_SEX_RATIO), 31u);
  EXPECT_EQ(QVL_PersonalGetParamSingle(1, 0, 9), 64u);  // base experience at byte 34
  EXPECT_EQ(QVL_PersonalGetParamSingle(1, 0, 42), 0x80000000u);
  EXPECT_EQ(QVL_PersonalGetParamSingle(1, 0, 44), 0u);
  EXPECT_EQ(GetPersonalAbilCount(QVL_PersonalLoadQZ2(2, 0)), 2u);
  EXPECT_EQ(GetPersonalAbilCount(QVL_PersonalLoadQZ2(1, 0)), 1u);
}

TEST_F(SpeciesData, TheCacheKeepsOneSpeciesAndRereadsOnlyForAnother) {
  // This pointer is the shared cached record itself, so a write through it shows in later reads
  // and the test does not free it.
  QVL_Personal *p = QVL_PersonalLoadQZ2(1, 0);
  p->bytes[0] = 200;  // seen only while the cache holds species 1
  EXPECT_EQ(QVL_PersonalGetParamSingle(1, 0, 0), 200u);
  EXPECT_EQ(QVL_PersonalGetParamSingle(2, 0, 0), 60u);
  // Species 2 has pushed the changed record out, so species 1 is read again from the archive and
  // has its own 45 back.
  EXPECT_EQ(QVL_PersonalGetParamSingle(1, 0, 0), 45u);
  // Unlike the cached record, this one belongs to the caller, who must free it.
  QVL_Personal *own = QVL_PersonalLoad(3, 1, 0);
  EXPECT_EQ(QVL_PersonalGetParam(own, PERSONAL_ABILITY_HIDDEN), 23u);
  QVL_PersonalFree(own);
}

TEST_F(SpeciesData, AShortRecordReadsClearedAndIsNamed) {
  QVL_Personal *p = QVL_PersonalLoad(m1kit::kShortPersonal, 0, 0);
  // The fill makes any byte the fetch leaves untouched show up as 0xEE.
  std::memset(p->bytes, 0xEE, sizeof p->bytes);
  // Capturing starts after the load above, so the message checked below comes from the fetch.
  CaptureStderr();
  QVL_PersonalFetchQZ2(m1kit::kShortPersonal, 0, p);
  const std::string err = CapturedStderr();
  // The whole record must be zero, including the part that the 20 bytes present would have filled.
  for (u8 b : p->bytes) EXPECT_EQ(b, 0);
  EXPECT_NE(err.find("qzport: archive 16 record 600 holds 20 of its 60 bytes"), std::string::npos) << err;
  QVL_PersonalFree(p);
}

TEST_F(SpeciesData, GrowthLevelsAndLearnsets) {
  EXPECT_EQ(QVL_GrowTblGetLvExp(0, 10), 1000u);
  EXPECT_EQ(QVL_GrowTblGetLvExp(1, 10), 800u);
  // Species 1 needs the cube of the level: 7 is one short of 2 * 2 * 2, and 999999 one short of
  // 100 * 100 * 100. Anything beyond that stays at level 100.
  struct Case {
    u32 exp, level;
  } levels[] = {{0, 1}, {7, 1}, {8, 2}, {999999, 99}, {1000000, 100}, {5000000, 100}};
  for (const Case &c : levels) EXPECT_EQ(CalcLevelByExp(1, 0, c.exp), c.level) << c.exp;
  u32 learnset[LEARNSET_ENTRIES];
  QVL_LearnsetLvUpLoad(1, 0, learnset);
  EXPECT_EQ(LearnsetEntry_GetLevel(learnset[2]), 5u);
  EXPECT_EQ(LearnsetEntry_GetMove(learnset[2]), 3u);
  EXPECT_TRUE(LearnsetEntry_IsEnd(learnset[9]));
  // 30 entries and no end: 25 entries and the end in the 104 bytes.
  CaptureStderr();
  QVL_LearnsetLvUpLoad(m1kit::kEndlessLearnset, 0, learnset);
  EXPECT_NE(CapturedStderr().find("learnset 29 holds 120 bytes"), std::string::npos);
  // An entry holds the level in its upper 16 bits and the move in its lower ones, so this is move
  // 44 at level 1.
  EXPECT_EQ(learnset[24], 1u << 16 | 44);
  // The data brings no end of its own, so the loader has to put one in the last of the 26 entries,
  // or a reader looking for the end would run past the array.
  EXPECT_TRUE(LearnsetEntry_IsEnd(learnset[25]));
}

TEST_F(SpeciesData, TheRegionalTableCountsAllBut999AndNamesStayLoaded) {
  u32 count = 0;
  u16 *t = QVL_PersonalLoadRegionalZuvTable(0, &count);
  // The table has 650 entries, and 217 of them hold 999, which marks a species without a regional
  // number. That leaves 433.
  EXPECT_EQ(count, 650u - 217u);
  EXPECT_EQ(t[0], 999);
  EXPECT_EQ(t[4], 4);
  QJL_HeapFree(t);
  u16 name[VSK_NAME_CHARS];
  VskData_SpeciesName(12, name);
  EXPECT_EQ(name[0], 'S');
  EXPECT_EQ(name[3], '2');
  // Names end with 0xFFFF, not with zero.
  EXPECT_EQ(name[4], 0xFFFF);
  EXPECT_TRUE(QVL_VskIsLegendNational(251));
  EXPECT_FALSE(QVL_VskIsLegendNational(1));
  for (u32 s : {0u, 650u, 651u}) EXPECT_TRUE(QVL_VskIsBadVrensNo(s));
  EXPECT_FALSE(QVL_VskIsBadVrensNo(649));
}

TEST_F(SpeciesData, MovePropertiesReadByNumber) {
  struct Case {
    u32 property, value;
  } cases[] = {
      {4, 100},  {7, 0},   {6, (u32)-3}, {8, 2},  {9, 5},  {16, 1}, {17, (u32)-2}, {19, 4}, {20, 1},
      {21, 30},  {25, 0},  {30, 25},     {26, 40}, {31, 0}, {28, 0x1234}, {29, 0}, {32, 0},
  };
  // Signed properties come back widened to u32, so a stored -3 reads as 0xFFFFFFFD, hence the
  // casts in the table.
  for (const Case &c : cases) EXPECT_EQ(QVL_MoveGetParam(m1kit::kMoveSurely, c.property), c.value) << c.property;
  EXPECT_TRUE(QVL_MoveIsAlwaysHit(m1kit::kMoveSurely));
  EXPECT_TRUE(QVL_MoveIsAlwaysCrit(m1kit::kMoveSurely));
  EXPECT_FALSE(QVL_MoveIsAlwaysHit(3));
  EXPECT_EQ(QVL_MoveGetConditionParam(m1kit::kMoveSurely), 0x1C53);
  EXPECT_EQ(QVL_MoveGetConditionParam(3), 0);
  EXPECT_TRUE(getMoveFlag(m1kit::kMoveSurely, 31));
  EXPECT_TRUE(getMoveFlag(m1kit::kMoveSurely, 32));  // bit 32 is bit 0
  EXPECT_FALSE(getMoveFlag(m1kit::kMoveSurely, 1));
  EXPECT_EQ(QVL_MoveGetStatChangeStat(m1kit::kMoveSurely), 2u);
  // The start value 9 is neither of the expected results, so it shows that the stage is written,
  // also for the unused entry 2, where it becomes 0.
  s32 stage = 9;
  EXPECT_EQ(QVL_MoveGetStatChangeStage(m1kit::kMoveSurely, 0, &stage), 1u);
  EXPECT_EQ(stage, -2);
  EXPECT_EQ(QVL_MoveGetStatChangeStage(m1kit::kMoveSurely, 2, &stage), 0u);
  EXPECT_EQ(stage, 0);
  EXPECT_FALSE(QVL_MoveIsDamaging(7));
  EXPECT_TRUE(QVL_MoveIsDamaging(8));
  // Each PP up adds a fifth of the base: 5 with 2 ups gives 7, with 3 gives 8. More than 3 ups
  // count as 3, so 9 also gives 8.
  for (auto [ups, pp] : {std::pair{0u, 5u}, {2u, 7u}, {3u, 8u}, {9u, 8u}})
    EXPECT_EQ(QVL_MoveGetMaxPP(m1kit::kMoveFivePP, ups), pp) << ups;
  EXPECT_EQ(GetMoveWeather(241), 1u);
  EXPECT_EQ(GetMoveWeather(201), 4u);
  EXPECT_EQ(GetMoveWeather(1), 0u);
}

TEST_F(SpeciesData, AFullMoveCacheReusesItsLastSlot) {
  // Without a cache each call refills the same record, so a pointer from an earlier call then
  // shows the newer move.
  const u8 *uncached = QVL_MoveGetData(10);
  EXPECT_EQ(QVL_MoveGetData(20), uncached);  // one static record
  QVL_MoveInitDataCache(2, 0);
  ASSERT_TRUE(QVL_MoveIsDataCachePresent());
  // Moves 10 and 20 fill the two slots and move 30 overwrites the last one. From here on twenty
  // points at the data of move 30, while ten is still good.
  const u8 *ten = QVL_MoveGetData(10), *twenty = QVL_MoveGetData(20), *thirty = QVL_MoveGetData(30);
  EXPECT_NE(ten, twenty);
  EXPECT_EQ(thirty, twenty);
  EXPECT_EQ(QVL_MoveGetData(10), ten);
  EXPECT_EQ(ten[5], m1kit::KitMove(10).pp);
  EXPECT_EQ(thirty[5], m1kit::KitMove(30).pp);
  QVL_MoveFreeDataCache();
  EXPECT_FALSE(QVL_MoveIsDataCachePresent());
}

// The game's start-up in the kit's folder without a save: the names and the
// personal archive are opened for the run, and the new save's party block
// is an empty party.
class CreatureStartUp : public m1test::M1Test {};

TEST_F(CreatureStartUp, TheGamesStartUpOpensTheSpeciesDataAndTheNewSaveHasAnEmptyParty) {
  // Existing files are overwritten, since the working folder may already hold some of them.
  std::filesystem::copy(m1test::Kit("/game/KXAO"), ".",
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  SystemInit();
  QJLAppInit();
  GameInit();
  // The names must be resident before one is read, so the test stops here if they are not.
  ASSERT_NE(g_QVLSpeciesNamesResident, nullptr);
  u16 name[VSK_NAME_CHARS];
  VskData_SpeciesName(651, name);
  EXPECT_EQ(name[0], 'B');
  EXPECT_EQ(QVL_PersonalGetParamSingle(3, 1, PERSONAL_ABILITY_1), 21u);
  VoskParty *party = SaveControl_GetVoskPartySave(SaveControl_GetInstance());
  ASSERT_NE(party, nullptr);
  EXPECT_EQ(VoskParty_GetCapacity(party), 6);
  EXPECT_EQ(VoskParty_GetVskCount(party), 0);
  // The slots of an empty party can still be read. Parameter 3 at 0 means that the record passed
  // its checksum, so an empty slot is a valid record and not just cleared memory.
  for (s32 slot = 0; slot < 6; slot++) {
    EXPECT_EQ(VoskParty_GetParam(VoskParty_GetVsk(party, slot), 5, nullptr), 0u);
    EXPECT_EQ(VoskParty_GetParam(VoskParty_GetVsk(party, slot), 3, nullptr), 0u);  // opens with its checksum
  }
}

} // namespace m1_personal_test
