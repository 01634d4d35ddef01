// The detail's map page, opened by the field's menu on the index's detail
// page 2 over the kit's saved index and habitat files: the areas of a
// creature's season, the season switch, unknown and short habitat files,
// hidden places, the player's marker on and off the map, and the place
// selection whose second touch of a place leads out to its habitat screen.
#include <gtest/gtest.h>

#include <vector>

#include "m2/cl_act.h"
#include "m2/event_work.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/services.h"
#include "m2/voskzuv.h"
#include "m2/voskzuv_app.h"
#include "m2/voskzuv_detail.h"
#include "m2/voskzuv_detail_map.h"
#include "m2/voskzuv_habitat.h"
#include "m2_test.h"
#include "voskzuv_fixture.h"

namespace voskzuv_detail_map_test {

using namespace QZ_NS;

// The kit's town map: place i at (16 + 24 (i % 10), 16 + 18 (i / 10)),
// zone 20 + i from place 7 on; places 10-19 listed behind flags 2500-2509.
// The kit's zone z lies in z / 2 on the map: the player in zone 60 stands
// on place 10.
constexpr int PlaceX(int i) { return 16 + (i % 10) * 24; }
constexpr int PlaceY(int i) { return 16 + (i / 10) * 18; }

class MapPage : public m2test::VoskzuvFieldCall {
 protected:
  // The detail straight on its map page at `species`, in season 0, until
  // the page takes input; null when it never does.
  VoskzuvDetailMapWork *OpenOn(u32 species, u16 playerZone = 60) {
    VoskZuv_SetLastSpecies(Save(), species);
    GameData_SetSeason(gd_, 0);
    PlayerState *player = GameData_GetPlayerState(gd_);
    fieldZone_ = PlayerState_GetZoneID(player);
    PlayerState_SetZoneID(player, playerZone);
    Call(3);
    for (int n = 0; n < m2test::kBattleFrames; n++) {
      if (VoskzuvDetailMapWork *w = Page(); w && Detail()->page->seq == 5 && w->changeStep == 0) return w;
      Frame();
    }
    return nullptr;
  }
  VoskzuvDetailMapWork *Page() {
    VoskzuvDetailWork *d = Detail();
    if (!d || !d->page || d->page->funcs != &VOSKZUV_DETAIL_MAP_PROC_FUNCS) return nullptr;
    return (VoskzuvDetailMapWork *)d->page->work;
  }
  // Frames until the map state is back at rest.
  void Settle(VoskzuvDetailMapWork *w) {
    for (int n = 0; n < 16 && (w->changeStep != 0 || w->arrow != VOSKZUV_DETAIL_MAP_NO_ARROW); n++) Frame();
  }
  // The Map bar's return item back to the view, then X until the call ends.
  bool LeaveAll(VoskzuvDetailMapWork *w) {
    if (w->state != VOSKZUV_DETAIL_MAP_VIEW) Touch(208, 170);
    for (int n = 0; n < 16 && w->state != VOSKZUV_DETAIL_MAP_VIEW; n++) Frame();
    EXPECT_EQ(w->state, VOSKZUV_DETAIL_MAP_VIEW) << "the return item closes the selection";
    // The field comes back in the zone it was left in.
    PlayerState_SetZoneID(GameData_GetPlayerState(gd_), fieldZone_);
    return CloseAll();
  }
  u16 fieldZone_ = 0;
  static std::vector<u32> ShownAreas(const VoskzuvDetailMapWork *w) {
    std::vector<u32> out;
    for (u32 p = 0; p < VOSKZUV_DETAIL_MAP_PLACES; p++)
      if (w->areas[p] && ClActor_IsVisible(w->areas[p])) out.push_back(p);
    return out;
  }
  static bool Visible(const ClActor *a) { return a && ClActor_IsVisible(a); }
  static bool SignShown(const VoskzuvDetailMapWork *w) { return Visible(w->actors[VOSKZUV_DETAIL_MAP_ACT_UNKNOWN]); }
};

// Species 2 in season 0 lights places 10-12 with the season controls up;
// R to season 1 (unknown) hides them behind the sign; R again shows season
// 2's place 13; L twice wraps back round to season 0... and then to 3.
TEST_F(MapPage, SeasonsShowTheirAreasAndTheUnknownSign) {
  VoskzuvDetailMapWork *w = OpenOn(2);
  ASSERT_NE(w, nullptr) << "the map page never took input";
  EXPECT_TRUE(w->seasonal);
  EXPECT_TRUE(w->known);
  EXPECT_EQ(w->season, 0u);
  EXPECT_EQ(ShownAreas(w), (std::vector<u32>{10, 11, 12}));
  EXPECT_FALSE(SignShown(w));
  for (u32 a : {VOSKZUV_DETAIL_MAP_ACT_FRAME, VOSKZUV_DETAIL_MAP_ACT_LEFT, VOSKZUV_DETAIL_MAP_ACT_RIGHT})
    EXPECT_TRUE(Visible(w->actors[a])) << a;
  EXPECT_TRUE(Visible(w->actors[VOSKZUV_DETAIL_MAP_ACT_PLAYER])) << "the player stands on place 10";

  struct Step {
    u32 key;
    u8 season;
    bool known;
    std::vector<u32> areas;
  } steps[] = {{KEY_R, 1, false, {}}, {KEY_R, 2, true, {13}}, {KEY_L, 1, false, {}}, {KEY_L, 0, true, {10, 11, 12}},
               {KEY_L, 3, true, {14}}};
  for (const Step &s : steps) {
    SCOPED_TRACE(testing::Message() << "to season " << (int)s.season);
    Press(s.key);
    Settle(w);
    EXPECT_EQ(w->season, s.season);
    EXPECT_EQ((bool)w->known, s.known);
    EXPECT_EQ(ShownAreas(w), s.areas);
    EXPECT_EQ(SignShown(w), !s.known);
    EXPECT_EQ(Visible(w->actors[VOSKZUV_DETAIL_MAP_ACT_PLAYER]), s.known);
    EXPECT_EQ(w->state, VOSKZUV_DETAIL_MAP_VIEW);
  }
}

// Files of one block: all the year (the hidden place 2 stays dark), not
// known, and cut short inside the block (read as unknown, under ASan);
// none shows the season controls, and A on an unknown one selects nothing.
TEST_F(MapPage, OneBlockUnknownAndShortFiles) {
  struct Case {
    u32 species;
    bool known;
    std::vector<u32> areas;
  } cases[] = {{1, true, {0, 10}}, {3, false, {}}, {4, false, {}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.species);
    VoskzuvDetailMapWork *w = OpenOn(c.species);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->seasonal);
    EXPECT_EQ((bool)w->known, c.known);
    EXPECT_EQ(ShownAreas(w), c.areas);
    EXPECT_EQ(SignShown(w), !c.known);
    EXPECT_EQ(w->places[2].kind, VOSKZUV_DETAIL_MAP_PLACE_HIDDEN) << "flag 2400 is unset";
    EXPECT_FALSE(Visible(w->actors[VOSKZUV_DETAIL_MAP_ACT_FRAME]));
    EXPECT_FALSE(Visible(w->actors[VOSKZUV_DETAIL_MAP_ACT_RIGHT]));
    Press(KEY_A);
    Frame();
    EXPECT_EQ(w->state, c.known ? VOSKZUV_DETAIL_MAP_SELECT : VOSKZUV_DETAIL_MAP_VIEW);
    ASSERT_TRUE(LeaveAll(w));
  }
}

// A player in a zone off the map (300, in 150) has no marker; the page still lights
// the creature's places. Columns past the file and place 85 read nothing.
TEST_F(MapPage, APlayerOffTheMapAndPlacesPastTheTable) {
  VoskzuvDetailMapWork *w = OpenOn(2, 300);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(ShownAreas(w), (std::vector<u32>{10, 11, 12}));
  EXPECT_FALSE(Visible(w->actors[VOSKZUV_DETAIL_MAP_ACT_PLAYER]));
  EXPECT_EQ(VoskzuvDetailMap_GetKinds(w, 85), 0u);
  EXPECT_EQ(VoskzuvDetailMap_GetKinds(w, 0xFFFF), 0u);
  EXPECT_EQ(VoskzuvDetailMap_FindTouchedPlace(w, 250, 160), (u32)VOSKZUV_DETAIL_MAP_NO_PLACE);
  EXPECT_EQ(VoskzuvDetailMap_FindNearestPlace(w, PlaceX(11), PlaceY(11) + 2), 11u);
  // Touching where no place is opens the selection on no place.
  Touch(250, 160);
  Frame();
  EXPECT_EQ(w->state, VOSKZUV_DETAIL_MAP_SELECT);
  EXPECT_EQ(w->place, VOSKZUV_DETAIL_MAP_NO_PLACE);
  EXPECT_EQ(((VoskzuvDetailParam *)Index()->subParam)->placeZone, 0u);
}

// A touch on place 10 opens the selection there with the button inactive;
// touching it selects it (zone 30 qualifies once its flag is set), and
// touching it again pushes the button: the detail ends with result 0 and
// zone 30, and the habitat save holds zone 30, season 0 and kind 0.
TEST_F(MapPage, TouchingAPlaceTwiceAsksForItsHabitat) {
  VoskZuv_EnableHabitatList(Save());
  EventWork_FlagSet(GameData_GetEventWork(gd_), 2500);
  VoskzuvDetailMapWork *w = OpenOn(2);
  ASSERT_NE(w, nullptr);
  auto *param = (VoskzuvDetailMapParam *)Detail()->pageParam;
  Touch(PlaceX(10), PlaceY(10));
  for (int n = 0; n < 4; n++) Frame();
  ASSERT_EQ(w->state, VOSKZUV_DETAIL_MAP_SELECT);
  EXPECT_EQ(w->place, VOSKZUV_DETAIL_MAP_NO_PLACE) << "the first place shown counts as none";
  EXPECT_EQ(param->placeZone, VOSKZUV_DETAIL_PLACE_NONE);
  Touch(PlaceX(10), PlaceY(10));
  EXPECT_EQ(w->place, 10u);
  EXPECT_EQ(param->placeZone, 30u);
  Touch(PlaceX(10), PlaceY(10));
  EXPECT_EQ(UntilDetailEnds(), 0u);
  VoskzuvHabitatSave *save = SaveControl_GetVoskzuvHabitatSave(GameData_GetSaveControl(gd_));
  EXPECT_EQ(VoskzuvHabitatSave_GetZone(save), 30u);
  EXPECT_EQ(VoskzuvHabitatSave_GetSeason(save), 0u);
  EXPECT_EQ(VoskzuvHabitatSave_GetType(save), 0u);
}

// Kind bits of kind 1 alone (place 11) qualify only with flag 2439 set.
TEST_F(MapPage, AKindOnePlaceQualifiesOnlyWithItsFlag) {
  VoskZuv_EnableHabitatList(Save());
  EventWork_FlagSet(GameData_GetEventWork(gd_), 2501);
  for (bool flag : {false, true}) {
    SCOPED_TRACE(flag);
    if (flag) EventWork_FlagSet(GameData_GetEventWork(gd_), 2439);
    VoskzuvDetailMapWork *w = OpenOn(2);
    ASSERT_NE(w, nullptr);
    auto *param = (VoskzuvDetailMapParam *)Detail()->pageParam;
    Touch(PlaceX(11), PlaceY(11));
    for (int n = 0; n < 4; n++) Frame();
    Touch(PlaceX(11), PlaceY(11));
    EXPECT_EQ(w->place, 11u);
    EXPECT_EQ(param->placeZone, flag ? 31u : (u32)VOSKZUV_DETAIL_PLACE_NONE);
    ASSERT_TRUE(LeaveAll(w));
  }
}

}  // namespace voskzuv_detail_map_test
