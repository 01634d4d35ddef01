// The dispatch of the persisted map features by their stored id: which of
// the owner's init, free and collision functions runs (their stand-ins
// record id * 10 + kind; the water gym's, the tram's and the lift's are
// their own), an id past the
// table as none, and the clock-hand test asked only on the Soparon gym's
// map.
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
  // What one entry point ran: the stand-in's record, 0 for none.
  template <typename F>
  u32 Ran(F call) {
    gFieldLeastFeatureCall = 0;
    call();
    return gFieldLeastFeatureCall;
  }
};

TEST_F(DynamicMapFeaturesTest, TheStoredIdPicksItsOwnersFunctionsAndNoneWhereItHasNone) {
  // `own`: the feature's functions are its own, not stand-ins; with no map
  // loaded here their inits place nothing. `decides`: its collision hook
  // answers for the tile (4, 5) on the ground.
  const struct {
    u32 id;
    bool free, collision, own, decides;
  } cases[] = {{1, false, true, true, false},  {2, true, false, false, false}, {3, true, true, true, true},
               {4, true, true, false, false},  {5, true, true, true, false},   {6, false, false, true, false},
               {7, false, false, true, false}, {8, true, true, false, false},  {9, true, true, false, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.id);
    Store(c.id);
    ftest::gAsserts = 0;
    EXPECT_EQ(Ran([&] { DynamicMapFeatures_Init(fieldSystem_); }), c.own ? 0 : c.id * 10 + 1);
    // The lift's own init: with no map loaded here it finds no lift.
    EXPECT_EQ(ftest::gAsserts, c.id == 7 ? 1u : 0u);
    EXPECT_EQ(Ran([&] { DynamicMapFeatures_Free(fieldSystem_); }), c.free && !c.own ? c.id * 10 + 2 : 0);
    BOOL collides = 7;
    BOOL handled = TRUE;
    EXPECT_EQ(Ran([&] { handled = DynamicMapFeatures_CheckCollision(fieldSystem_, 4, 5, 0, &collides); }),
              c.collision && !c.own ? c.id * 10 + 3 : 0);
    EXPECT_EQ(handled, c.decides ? TRUE : FALSE) << "the tile is the terrain's unless the feature decides it";
    if (c.decides) {
      EXPECT_EQ(collides, FALSE);
    } else if (c.id != 1) {
      EXPECT_EQ(collides, 7) << "no answer written";
    }
  }
}

TEST_F(DynamicMapFeaturesTest, NoIdAndAnIdPastTheTableRunNothing) {
  for (u32 id : {0u, 11u, 12u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(id);
    Store(id);
    BOOL collides = FALSE;
    EXPECT_EQ(Ran([&] { DynamicMapFeatures_Init(fieldSystem_); }), 0u);
    EXPECT_EQ(Ran([&] { DynamicMapFeatures_Free(fieldSystem_); }), 0u);
    EXPECT_EQ(Ran([&] { EXPECT_FALSE(DynamicMapFeatures_CheckCollision(fieldSystem_, 1, 1, 0, &collides)); }), 0u);
  }
}

TEST_F(DynamicMapFeaturesTest, TheClockHandIsAskedOnlyOnTheSoparonGymsMap) {
  for (u32 id : {0u, 8u}) {
    Store(id);
    fieldSystem_->location->mapId = (s32)MAP_HEADER_SOPARON_GYM;
    EXPECT_EQ(Ran([&] { DynamicMapFeatures_WillPlayerJumpSoparonGymClock(fieldSystem_, 3, 4, 0, 2); }), 84u);
    fieldSystem_->location->mapId = (s32)MAP_HEADER_SOPARON_GYM + 1;
    EXPECT_EQ(Ran([&] { EXPECT_FALSE(DynamicMapFeatures_WillPlayerJumpSoparonGymClock(fieldSystem_, 3, 4, 0, 2)); }),
              0u);
  }
}

}  // namespace f_dynamic_map_features_test
