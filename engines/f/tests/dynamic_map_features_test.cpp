// The dispatch of the persisted map features by their stored id: the
// owner's init, free and collision functions, an id past the table as
// none, and the clock-hand jump only on the Soparon gym's map.
#include "f/dynamic_map_features.h"

#include "f/friend_lists.h"
#include "f/misc_save_block.h"
#include "f/services.h"
#include "field_fixture.h"

using namespace QZ_NS;

namespace f_dynamic_map_features_test {

class DynamicMapFeaturesTest : public ftest::FieldSaveTest {
 protected:
  void Store(u32 id) {
    auto *features = (PersistedMapFeatures *)MiscSaveBlock_GetPersistedMapFeatures(save_);
    PersistedMapFeatures_InitWithID(features, id);
    features->id = id;  // past the table too, as a damaged save holds it
  }
};

TEST_F(DynamicMapFeaturesTest, TheStoredIdPicksItsOwnersFunctionsAndNoneWhereItHasNone) {
  // With no map loaded here the inits place nothing. `decides`: its
  // collision hook answers for the tile (4, 5) on the ground; `answers`:
  // it may write an answer even when it leaves the tile to the terrain
  // (the riruv's is its "no").
  const struct {
    u32 id;
    bool decides, answers;
  } cases[] = {{1, false, true}, {2, false, false}, {3, true, true},  {4, false, false}, {5, false, false},
               {6, false, false}, {7, false, false}, {8, false, true}, {9, false, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.id);
    Store(c.id);
    ftest::gAsserts = 0;
    DynamicMapFeatures_Init(fieldSystem_);
    // The lift's own init: with no map loaded here it finds no lift.
    EXPECT_EQ(ftest::gAsserts, c.id == 7 ? 1u : 0u);
    DynamicMapFeatures_Free(fieldSystem_);
    BOOL collides = 7;
    BOOL handled = TRUE;
    handled = DynamicMapFeatures_CheckCollision(fieldSystem_, 4, 5, 0, &collides);
    EXPECT_EQ(handled, c.decides ? TRUE : FALSE) << "the tile is the terrain's unless the feature decides it";
    if (c.answers) {
      if (c.id != 1 && c.id != 8) {
        EXPECT_EQ(collides, FALSE);
      }
    } else {
      EXPECT_EQ(collides, 7) << "no answer written";
    }
  }
}

TEST_F(DynamicMapFeaturesTest, NoIdAndAnIdPastTheTableRunNothing) {
  for (u32 id : {0u, 11u, 12u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(id);
    Store(id);
    BOOL collides = FALSE;
    ftest::gAsserts = 0;
    DynamicMapFeatures_Init(fieldSystem_);
    DynamicMapFeatures_Free(fieldSystem_);
    EXPECT_FALSE(DynamicMapFeatures_CheckCollision(fieldSystem_, 1, 1, 0, &collides));
    EXPECT_EQ(collides, FALSE) << "untouched";
    EXPECT_EQ(ftest::gAsserts, 0u);
  }
}

// The kit's clock in state 0 has its jump tile at (11, 22), crossed west
// or east.
TEST_F(DynamicMapFeaturesTest, TheClockHandIsAskedOnlyOnTheSoparonGymsMap) {
  for (u32 id : {0u, 8u}) {
    SCOPED_TRACE(id);
    Store(id);
    fieldSystem_->location->mapId = (s32)MAP_HEADER_SOPARON_GYM;
    EXPECT_EQ(DynamicMapFeatures_WillPlayerJumpSoparonGymClock(fieldSystem_, 11, 22, 0, 2), id == 8);
    EXPECT_FALSE(DynamicMapFeatures_WillPlayerJumpSoparonGymClock(fieldSystem_, 11, 22, 0, 0)) << "along the hand";
    fieldSystem_->location->mapId = (s32)MAP_HEADER_SOPARON_GYM + 1;
    EXPECT_FALSE(DynamicMapFeatures_WillPlayerJumpSoparonGymClock(fieldSystem_, 11, 22, 0, 2));
  }
}

}  // namespace f_dynamic_map_features_test
