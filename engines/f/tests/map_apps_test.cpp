// The marking map and the berry searcher reached through the running field
// from the kit's watch save: markers dragged from the front of their pile
// and stored back, roamers shown where the watch map has their area, the
// ripe berry places marked once a place, and the refresh's mosaic.
#include "f/marking_map.h"

#include <vector>

#include "f/berry_patches.h"
#include "f/misc_save_block.h"
#include "f/special_encounters.h"
#include "f/vosktch_save.h"

#include "vosktch_field_fixture.h"

using namespace QZ_NS;

namespace f_map_apps_test {

constexpr u32 kMarkingMapApp = 11, kBerrySearcherApp = 12;

class MapAppsInField : public ftest::VosktchSystemInField {
 protected:
  void Open(u32 id) {
    GiveAndSwitchTo(id);
    ASSERT_NE(system_->appData, nullptr) << "the app's overlay registered it";
  }
  VosktchMarkingMap *Map() const { return (VosktchMarkingMap *)system_->appData; }
  VosktchBerrySearcher *Berries() const { return (VosktchBerrySearcher *)system_->appData; }
  static FX_fx32 SpriteX(VosktchAnimatedSprite *s) {
    FX_fx32 x = 0, y = 0;
    VosktchAnimation_GetSpritePosition(s, &x, &y);
    return x;
  }
  static void Moving(u32 frames) {
    for (u32 i = 0; i < frames; i++) {
      FieldSystem_SendVosktchEvent(QZ_NS::sFieldSystem, VOSKTCH_EVENT_PLAYER_MOVING, 0);
      QZ_NS::MainLoopPass();
    }
  }
  void Leave() {
    PressLower();
    ASSERT_LT(RunUntilState(VOSKTCH_STATE_APP_CHANGE), 60u);
    ASSERT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
  }
  BerryPatch *Patches() const { return (BerryPatch *)MiscSaveBlock_GetBerryPatches(QZ_NS::sFieldSystem->saveData); }
  void Ripen(u32 j, bool ripe) {
    Patches()[j].isGrowing = ripe ? 1 : 0;
    Patches()[j].growthStage = ripe ? 5 : 0;
  }
};

TEST_F(MapAppsInField, TheFrontMarkerIsDraggedAndStoredBack) {
  // Markers 0 and 1 on one place; 0 is in front.
  Vosktch_SetMapMarker(watch_, 0, 50, 50);
  Vosktch_SetMapMarker(watch_, 1, 50, 50);
  Open(kMarkingMapApp);
  VosktchMarkingMap *m = Map();
  EXPECT_EQ(m->map.markers[0].x, 66) << "kept relative to (16, 16)";
  Touch(70, 62);
  Frames(1);
  EXPECT_EQ(m->state, MARKING_MAP_STATE_MOVING);
  EXPECT_EQ(m->map.draggedMarker, 0u);
  EXPECT_TRUE(m->map.markers[0].lifted);
  Touch(100, 120);
  Frames(2);
  EXPECT_EQ(m->map.markers[0].x, 100);
  EXPECT_EQ(SpriteX(m->graphics->sprites[0]), 100 << 12);
  // Off the app screen: the drag ends at the last place inside.
  Touch(230, 120);
  Frames(2);
  Lift();
  Frames(1);
  EXPECT_EQ(m->state, MARKING_MAP_STATE_IDLE);
  EXPECT_EQ(m->map.markers[0].x, 100);
  EXPECT_FALSE(m->map.markers[0].lifted);
  // The one left behind comes to the front when taken.
  Touch(66, 66);
  Frames(1);
  EXPECT_EQ(m->map.draggedMarker, 1u);
  EXPECT_EQ(m->map.markers[1].rank, 0);
  EXPECT_EQ(m->map.markers[0].rank, 1);
  Lift();
  Frames(2);
  Leave();
  u8 x = 0, y = 0;
  Vosktch_MapMarkerPos(watch_, 0, &x, &y);
  EXPECT_EQ(x, 84);
  EXPECT_EQ(y, 104);
}

TEST_F(MapAppsInField, RoamersShowWhereTheMapHasTheirAreaOnceThePlayerWalks) {
  SpecialEncounter *e = SaveData_GetSpecialEncounters(QZ_NS::sFieldSystem->saveData);
  // Map 1 has a place on the watch map (10, 11); map 2 has none.
  for (u32 j : {0u, 1u}) {
    Roamer_SetData(SpecialEncounter_GetRoamer(e, j), ROAMER_DATA_ACTIVE, 1);
    Roamer_SetData(SpecialEncounter_GetRoamer(e, j), ROAMER_DATA_MAP, j + 1);
  }
  Open(kMarkingMapApp);
  VosktchMarkingMap *m = Map();
  VosktchAnimatedSprite *const *roamers = &m->graphics->sprites[MARKING_MAP_SPRITE_ROAMER];
  EXPECT_TRUE(roamers[0]->hidden) << "no area read before the walk";
  Moving(4);
  EXPECT_TRUE(roamers[0]->hidden);
  Moving(1);
  EXPECT_FALSE(roamers[0]->hidden);
  EXPECT_EQ(SpriteX(roamers[0]), 10 << 12);
  EXPECT_TRUE(roamers[1]->hidden) << "an area the map lacks";
  EXPECT_TRUE(roamers[2]->hidden);
  u32 x = 0, y = 0;
  VosktchMap_GetPositionOnMap(m->map.playerColumn, m->map.playerRow, &x, &y);
  EXPECT_EQ(SpriteX(m->graphics->sprites[MARKING_MAP_SPRITE_PLAYER]), (FX_fx32)(x << 12));
}

TEST_F(MapAppsInField, RipePlacesAreMarkedOnceAndATapRefreshesThem) {
  for (u32 j = 0; j < BERRY_SEARCHER_PATCHES; j++) Ripen(j, false);
  for (u32 j : {0u, 1u, 3u, 40u}) Ripen(j, true);
  Open(kBerrySearcherApp);
  VosktchBerrySearcher *b = Berries();
  // 0 and 1 share a place: one mark; 3 shares it again but not next to it.
  ASSERT_EQ(b->berries.count, 3u);
  EXPECT_EQ(b->berries.places[1][0], 0);
  EXPECT_EQ(b->berries.places[2][0], fkit::KitBerryColumn(40));
  EXPECT_EQ(b->berries.places[2][1], fkit::KitBerryRow(40));
  EXPECT_FALSE(b->graphics->berrySprites[2]->hidden);
  EXPECT_TRUE(b->graphics->berrySprites[3]->hidden);

  for (u32 j = 0; j < BERRY_SEARCHER_PATCHES; j++) Ripen(j, true);
  f_storage_box_test::gEffects.clear();
  Press(120, 100);
  EXPECT_EQ(f_storage_box_test::gEffects, std::vector<u16>{1656});
  EXPECT_EQ(b->berries.count, (u32)BERRY_SEARCHER_PLACES) << "64 places at most";
  EXPECT_FALSE(b->graphics->berrySprites[63]->hidden);
  EXPECT_EQ(b->graphics->mosaicSize, 6u) << "coarse at once";
  // A tap while it sharpens is not taken.
  for (u32 j = 0; j < BERRY_SEARCHER_PATCHES; j++) Ripen(j, false);
  Press(120, 100);
  EXPECT_EQ(b->berries.count, (u32)BERRY_SEARCHER_PLACES);
  EXPECT_LT(b->graphics->mosaicSize, 6u) << "sharpening";
  Frames(20);
  EXPECT_EQ(b->graphics->mosaicSize, 0u);
  EXPECT_TRUE(VosktchBerrySearcherGraphics_TaskIsNotActive(b->graphics, BERRY_SEARCHER_GFX_REFRESH));
  Press(120, 100);
  EXPECT_EQ(b->berries.count, 0u);
  Frames(1);
  Leave();
  EXPECT_NE(system_->appID, (s32)kBerrySearcherApp);
}

}  // namespace f_map_apps_test
