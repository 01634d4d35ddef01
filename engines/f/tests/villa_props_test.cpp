// The villa's furniture: only bought items' solid entries block their
// tiles, up to the last ones; the interaction starts the covering item's
// script, the passed-over script only facing up, and nothing off the villa.
#include "f/villa_props.h"

#include "f/dynamic_map_features.h"
#include "f/friend_lists.h"
#include "f/misc_save_block.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"
#include "field_fixture.h"

using namespace QZ_NS;

namespace f_villa_props_test {

class VillaFurnitureTest : public ftest::FieldSaveTest {
 protected:
  void SetUp() override {
    FieldSaveTest::SetUp();
    PersistedMapFeatures_InitWithID((PersistedMapFeatures *)MiscSaveBlock_GetPersistedMapFeatures(save_), 10);
  }
  void Buy(u32 item) { SystemFlag_HandleOwnsVillaFurniture(SaveData_GetVarsFlags(save_), SYSTEM_FLAG_OP_SET, item); }
  int Collides(s32 x, s32 z) {
    BOOL collides = 7;
    const BOOL handled = Villa_DynamicMapFeaturesCheckCollision(fieldSystem_, x, z, 0, &collides);
    EXPECT_EQ(handled, collides);
    return collides;
  }
};

TEST_F(VillaFurnitureTest, OnlyBoughtSolidEntriesBlockTheirTiles) {
  EXPECT_EQ(Collides(2, 4), 0);  // not bought
  Buy(0);
  Buy(2);
  const struct {
    s32 x, z;
    int blocks;
  } cases[] = {{2, 4, 1}, {3, 4, 1}, {4, 4, 0}, {1, 4, 0}, {2, 5, 0},  // item 0; its open entry
               {8, 2, 1}, {9, 2, 1}, {10, 2, 0}, {8, 3, 0},            // item 2
               {6, 6, 0}, {30, 30, 0}};                                  // not bought; the open rows
  for (const auto &c : cases) EXPECT_EQ(Collides(c.x, c.z), c.blocks) << c.x << "," << c.z;
  // The dispatch of the stored id reaches the villa's.
  BOOL collides = FALSE;
  EXPECT_TRUE(DynamicMapFeatures_CheckCollision(fieldSystem_, 3, 4, 0, &collides));
  EXPECT_TRUE(collides);
}

TEST_F(VillaFurnitureTest, TheInteractionPassesOverItsScriptUnlessFacingUp) {
  Buy(1);
  for (s32 facing : {1, 2, 3}) EXPECT_FALSE(FieldSystem_TrySetVillaFurnitureScript(fieldSystem_, 6, 6, facing));
  EXPECT_EQ(fieldSystem_->task, nullptr);
  EXPECT_TRUE(FieldSystem_TrySetVillaFurnitureScript(fieldSystem_, 6, 6, 0));
  EXPECT_FALSE(FieldSystem_TrySetVillaFurnitureScript(fieldSystem_, 7, 6, 0));
}

TEST_F(VillaFurnitureTest, OffTheVillaTheInteractionFindsNothing) {
  Buy(0);
  PersistedMapFeatures_InitWithID((PersistedMapFeatures *)MiscSaveBlock_GetPersistedMapFeatures(save_), 9);
  EXPECT_FALSE(FieldSystem_TrySetVillaFurnitureScript(fieldSystem_, 2, 4, 0));
  EXPECT_EQ(fieldSystem_->task, nullptr);
}

} // namespace f_villa_props_test
