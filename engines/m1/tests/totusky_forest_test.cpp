// The shared forest on the continued game: the layout its progress picks,
// the areas' zones and neighbours, the creatures of the area entered, and
// the keep toggle between lists.
#include <cstring>
#include <vector>

#include "m1_field_run.h"
#include "m1_test.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/survey_save.h"
#include "m1/totusky_forest.h"
#include "m1kit.h"

using namespace QZ_NS;

namespace m1_totusky_forest_test {

u32 Entry(u32 species, u32 form = 0) { return species | form << 23; }

// The block opened for a look or a change, closed again.
template <typename F>
void Opened(SymbolSave *block, F f) {
  SymbolSave_Decrypt(block);
  f(block);
  decryptNpcData(block);
}

class ForestAreasRun : public m1test::FieldRunTest {
 protected:
  static void OnField(const std::function<void(GSYS *, SymbolSave *)> &f) {
    ASSERT_TRUE(ContinueIntoTheField(
        [&](GSYS *gsys) { f(gsys, getAreaNPCData(GameData_GetSaveControl(GSYS_GetGameData(gsys)))); }, 0));
  }
};

TEST(ForestLayout, ZonesAndNeighbours) {
  const u8 *g = m1kit::kKitForestGrid;
  const struct {
    u32 area, zone;
  } zones[] = {{1, 281}, {5, 280}, {2, 282}, {3, 285}, {4, 283}, {6, 284}, {7, 286}, {8, 287}, {9, 288}, {15, 281}};
  for (const auto &z : zones) EXPECT_EQ(TotuskyForestLayout_GetAreaZone(g, z.area), z.zone) << "area " << z.area;
  EXPECT_EQ(TotuskyForestLayout_FindArea(g, 15), 1u) << "absent";
  const struct {
    u32 area, dir, want;
  } near[] = {{3, 0, 1}, {3, 1, 5}, {3, 2, 2}, {3, 3, 4}, {3, 7, 3}, {1, 0, 0}, {2, 2, 0}, {4, 3, 6}};
  for (const auto &n : near) EXPECT_EQ(TotuskyForestLayout_GetNeighbour(g, n.area, n.dir), n.want) << n.area << "/" << n.dir;
  EXPECT_TRUE(TotuskyForest_IsFirstArea(0));
  EXPECT_TRUE(TotuskyForest_IsExitArea(4));
  for (u32 i = 0; i < 6; i++) EXPECT_EQ(TotuskyForest_IsUpperRowArea(i), i >= 1 && i <= 3) << i;
}

// Group byte and deepest area pick the layout; a creature kept in list 2
// makes group 1, one in list 3 at entry 170 deepest area 1.
TEST_F(ForestAreasRun, TheSavesProgressPicksTheLayout) {
  OnField([](GSYS *gsys, SymbolSave *block) {
    u32 deepest = 9, group = 9;
    ASSERT_TRUE(TotuskyForest_GetLayoutIndices(gsys, &deepest, &group));
    EXPECT_EQ(deepest, 0u);
    EXPECT_EQ(group, 0u);
    ASSERT_NE(TotuskyForest_GetLayout(gsys), nullptr);
    EXPECT_EQ(TotuskyForest_GetLayout(gsys)[29], m1kit::kKitForestMarker + 0);
    SymbolSave_AddVoskel(block, 7, 0, 0, 0, 0, 2);
    EXPECT_EQ(TotuskyForest_GetLayout(gsys)[29], m1kit::kKitForestMarker + 7);
    SymbolSave_AddVoskel(block, 8, 0, 0, 0, 0, 3);
    EXPECT_EQ(SymbolSaveField_GetDeepestArea(block), 1u);
    EXPECT_EQ(TotuskyForest_GetLayout(gsys)[29], m1kit::kKitForestMarker + 8);
    EXPECT_EQ(TotuskyForest_GetAreaZone(gsys, 2), 285u);
    EXPECT_EQ(TotuskyForest_GetNeighbourArea(gsys, 2, 0), 0);
    EXPECT_EQ(TotuskyForest_GetNeighbourArea(gsys, 0, 0), -1) << "nothing above area 1";
    // A saved deepest area past 6 names no layout.
    Opened(block, [](SymbolSave *b) { b->deepestArea = 7; });
    EXPECT_EQ(TotuskyForest_GetLayout(gsys), nullptr);
    EXPECT_EQ(TotuskyForest_GetAreaZone(gsys, 2), 280u);
    EXPECT_EQ(TotuskyForest_GetNeighbourArea(gsys, 2, 0), 4);
  });
}

TEST_F(ForestAreasRun, TheAreasCreaturesFillTheSpawnList) {
  OnField([](GSYS *gsys, SymbolSave *block) {
    // The saved creature in entry 0, two more after it, two in 10-11, a gap
    // in between; area 2's run from 30 holds one.
    Opened(block, [](SymbolSave *b) {
      b->entries[1] = Entry(11), b->entries[2] = Entry(12);
      b->entries[10] = Entry(13, 2), b->entries[11] = Entry(14);
      b->entries[30] = Entry(15);
      b->deepestArea = 3, b->group2Added = 1;
    });
    GameData *gd = GSYS_GetGameData(gsys);
    GameData_SetTotuskyForestArea(gd, 0);
    u32 base = 99;
    ForestSpawnList *list = TotuskyForest_CreateSpawnList(0, gsys, &base);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(base, 0u);
    EXPECT_EQ(list->entries[0] & 0x7FF, m1kit::kSavedSymbolSpecies);
    EXPECT_EQ(list->entries[2], Entry(12));
    EXPECT_EQ(list->entries[3], 0u);
    EXPECT_EQ(list->entries[10], Entry(13, 2));
    EXPECT_EQ(list->entries[11], Entry(14));
    EXPECT_EQ(list->packed, 5u | 3u << 6 | 1u << 10 | 4u << 14 | 0u << 18);
    QJL_HeapFree(list);
    const struct {
      u8 area;
      u32 base, count;
    } areas[] = {{2, 30, 1}, {3, 40, 0}, {5, 70, 0}};
    for (const auto &a : areas) {
      GameData_SetTotuskyForestArea(gd, a.area);
      list = TotuskyForest_CreateSpawnList(0, gsys, &base);
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(base, a.base) << (int)a.area;
      EXPECT_EQ(list->packed & 0x3F, a.count) << (int)a.area;
      EXPECT_EQ(list->packed >> 18, a.area);
      QJL_HeapFree(list);
    }
  });
}

TEST_F(ForestAreasRun, KeepingMovesACreatureToItsPartnerList) {
  OnField([](GSYS *, SymbolSave *block) {
    Opened(block, [](SymbolSave *b) { b->entries[1] = Entry(11), b->entries[20] = Entry(21), b->entries[21] = Entry(22); });
    // List 0 to list 2: entry 0 goes to 50, entry 1 moves up.
    EXPECT_TRUE(TotuskyForest_ToggleKeepSlot(block, 0));
    Opened(block, [](SymbolSave *b) {
      EXPECT_EQ(b->entries[50] & 0x7FF, m1kit::kSavedSymbolSpecies);
      EXPECT_EQ(b->entries[0], Entry(11));
      EXPECT_EQ(b->entries[1] & 0x7FF, 0u);
      EXPECT_EQ(b->deepestArea, 0u);
    });
    // List 1 to list 3 raises the deepest area from entry 170.
    EXPECT_TRUE(TotuskyForest_ToggleKeepSlot(block, 20));
    Opened(block, [](SymbolSave *b) {
      EXPECT_EQ(b->entries[170], Entry(21));
      EXPECT_EQ(b->entries[20], Entry(22));
      EXPECT_EQ(b->deepestArea, 1u);
    });
    // List 3 full: nothing changes.
    Opened(block, [](SymbolSave *b) {
      for (u32 i = 170; i < SYMBOL_ENTRIES; i++) b->entries[i] = Entry(30);
    });
    std::vector<u32> before(SYMBOL_ENTRIES);
    Opened(block, [&](SymbolSave *b) { std::memcpy(before.data(), b->entries, sizeof b->entries); });
    EXPECT_FALSE(TotuskyForest_ToggleKeepSlot(block, 20));
    Opened(block, [&](SymbolSave *b) { EXPECT_EQ(std::memcmp(before.data(), b->entries, sizeof b->entries), 0); });
  });
}

}  // namespace m1_totusky_forest_test
