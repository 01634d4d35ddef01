// The habitat screen, opened by the field's menu in the index's habitat
// start mode over the kit's area files: a place's creatures with their
// marks by season and type, save fields past their ranges, an unavailable
// type, the place-complete congratulation and the stamps it saves, the
// first seen stamp's explanation, the cursor's wrap over seven icons, and
// a creature chosen there opening the detail and coming back; and the road
// from the detail's map page to a place's habitat screen and back.
#include <gtest/gtest.h>

#include <vector>

#include "m2/cl_act.h"
#include "m2/event_work.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/save_control.h"
#include "m2/voskzuv.h"
#include "m2/voskzuv_app.h"
#include "m2/voskzuv_detail.h"
#include "m2/voskzuv_detail_map.h"
#include "m2/services.h"
#include "m2/voskzuv_habitat.h"
#include "m2/voskzuv_habitat_screen.h"
#include "m2_test.h"
#include "sound_system_fixture.h"
#include "voskzuv_fixture.h"

namespace voskzuv_habitat_test {

using namespace QZ_NS;

// Rows r of the kit's habitat table: flag 2300 + r, zone 100 + r, file r % 3
// (row 9 the seven-species file). The saved index has 1-10 seen, 1-4 caught.
constexpr u32 kFlag = 2300, kZone = 100;

class HabitatScreen : public m2test::VoskzuvFieldCall {
 protected:
  VoskzuvHabitatSave *Save2() { return SaveControl_GetVoskzuvHabitatSave(GameData_GetSaveControl(gd_)); }
  EventWork *Events() { return GameData_GetEventWork(gd_); }
  VoskzuvHabitatWork *Habitat() {
    VoskzuvWork *w = Index();
    QJL_Proc *p = w ? Running(w->procMgr, VoskzuvHabitat_ProcFunctions) : nullptr;
    return p ? (VoskzuvHabitatWork *)p->work : nullptr;
  }
  // The screen on the place of `zone`, the save's season and type written
  // once the index has started (its start sets them to the clock's season
  // and type 0); the screen once it rests in `sequence`, else null.
  VoskzuvHabitatWork *Open(u32 zone, u32 season, u32 type, u32 sequence = VOSKZUV_HABITAT_SEQ_LIST) {
    VoskzuvHabitatSave_SetZone(Save2(), zone);
    Call(8);
    for (int n = 0; n < m2test::kBattleFrames && !Index(); n++) Frame();
    VoskzuvHabitatSave_SetSeason(Save2(), season);
    VoskzuvHabitatSave_SetType(Save2(), type);
    return Until(sequence);
  }
  VoskzuvHabitatWork *Until(u32 sequence, u32 step = 0) {
    for (int n = 0; n < m2test::kBattleFrames; n++) {
      if (VoskzuvHabitatWork *w = Habitat(); w && w->sequence == sequence && w->step == step) return w;
      Frame();
    }
    return nullptr;
  }
  static std::vector<u32> Grid(const VoskzuvHabitatWork *w) {
    return std::vector<u32>(w->gridSpecies, w->gridSpecies + w->shownCount);
  }
  bool Visible(VoskzuvHabitatWork *w, u32 actor) {
    ClActor *a = VoskzuvHabitatGraphic_GetActor(&w->graphics, actor);
    return a && ClActor_IsVisible(a);
  }
  u32 Seq(VoskzuvHabitatWork *w, u32 actor) {
    ClActor *a = VoskzuvHabitatGraphic_GetActor(&w->graphics, actor);
    return a ? ClActor_GetSequence(a) : 999;
  }
  void Flags(std::initializer_list<u32> rows) {
    for (u32 r : rows) EventWork_FlagSet(Events(), (u16)(kFlag + r));
  }
};

// File 1 (zone 101): species 4 (caught) all year and 5 (seen) in season 1
// in type 0, which changes with the seasons; species 11 in type 1, never
// seen, and type 1 locked until its flag. The grid follows the season; the
// locked type's tab is hidden and Left, Right and its tab do nothing; once
// unlocked, its grid is empty but its sentence is the plain one. Y toggles
// shortcut 32. The place arrows hide with one place.
TEST_F(HabitatScreen, APlacesCreaturesFollowTheSeasonAndType) {
  Flags({1});
  VoskzuvHabitatSave_SetHabitatField(Save2(), 1, 0, 1);  // seen stamp held: nothing due
  VoskzuvHabitatWork *w = Open(kZone + 1, 1, 0);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->areaCount, 1);
  EXPECT_EQ(Grid(w), (std::vector<u32>{4, 5}));
  EXPECT_TRUE(Visible(w, VOSKZUV_HABITAT_ACT_MARK + 0));
  EXPECT_EQ(Seq(w, VOSKZUV_HABITAT_ACT_MARK + 0), 9u) << "caught";
  EXPECT_EQ(Seq(w, VOSKZUV_HABITAT_ACT_MARK + 1), 10u) << "seen";
  EXPECT_FALSE(Visible(w, VOSKZUV_HABITAT_ACT_MARK + 2));
  EXPECT_TRUE(Visible(w, VOSKZUV_HABITAT_ACT_SEASON_LEFT));
  EXPECT_FALSE(Visible(w, VOSKZUV_HABITAT_ACT_PLACE_UP));
  EXPECT_FALSE(Visible(w, VOSKZUV_HABITAT_ACT_TAB + 1)) << "type 1 is locked";
  EXPECT_EQ(w->typeAvailable[1], 0u);
  Press(KEY_RIGHT);
  Press(KEY_DOWN);
  Touch(120, 184);  // the locked tab
  for (int n = 0; n < 4; n++) Frame();
  EXPECT_EQ(w->sequence, (u32)VOSKZUV_HABITAT_SEQ_LIST);
  EXPECT_EQ(w->type, 0);
  Press(KEY_R);
  ASSERT_EQ(Until(VOSKZUV_HABITAT_SEQ_LIST), w);
  EXPECT_EQ(w->season, 2);
  EXPECT_EQ(Grid(w), (std::vector<u32>{4}));
  for (int i = 0; i < 2; i++) {
    Press(KEY_L);
    ASSERT_EQ(Until(VOSKZUV_HABITAT_SEQ_LIST), w);
  }
  EXPECT_EQ(w->season, 0) << "L steps back one season per press";
  const BOOL before = GameData_IsShortcutRegistered(gd_, 32);
  Press(KEY_Y);
  EXPECT_NE(GameData_IsShortcutRegistered(gd_, 32), before);
  EXPECT_TRUE(CloseAll());

  EventWork_FlagSet(Events(), 2439);
  w = Open(kZone + 1, 0, 1);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->type, 1);
  EXPECT_EQ(w->shownCount, 0) << "species 11 was never seen";
  EXPECT_EQ(w->nothingHere, 0u);
  EXPECT_TRUE(CloseAll());
}

// A season past 3 and a type past 2 in the save read as season 0 and type
// 0; a saved type that the place lacks shows the next one it has.
TEST_F(HabitatScreen, SaveFieldsPastTheirRangesReadTheirDefaults) {
  Flags({2});
  EventWork_FlagSet(Events(), 2437);
  VoskzuvHabitatSave_SetHabitatField(Save2(), 2, 2, 2);
  struct Case {
    u32 season, type;
    s32 wantSeason, wantType;
  } cases[] = {{7, 5, 0, 2}, {255, 255, 0, 2}, {3, 1, 3, 2}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.season << " " << c.type);
    VoskzuvHabitatWork *w = Open(kZone + 2, c.season, c.type);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->season, c.wantSeason);
    EXPECT_EQ(w->type, c.wantType) << "file 2 has type 2 only";
    EXPECT_EQ(w->chosenType, c.type > 2 ? 0u : c.type);
    EXPECT_EQ(Grid(w), (std::vector<u32>{6}));
    EXPECT_TRUE(CloseAll());
  }
}

// File 0 (zone 100) is all caught: the first opening congratulates (music
// pushed, message 59), A closes it, every type's level becomes 2 and the
// place bit is set; the current type's caught stamp then plays and the
// caught explanation is not shown, the congratulation having set its flag.
// File 1's first seen stamp shows explanation 57, once.
TEST_F(HabitatScreen, AwardsAPlaceThenItsStampsAndExplainsTheFirstSeenStamp) {
  m2test::StartSoundLibrary();  // the congratulation pushes the music
  if (HasFatalFailure()) return;
  struct Stop {
    ~Stop() { m2test::EndSoundLibrary(); }
  } stop;
  Flags({0, 1});
  VoskzuvHabitatWork *w = Open(kZone + 0, 0, 0, VOSKZUV_HABITAT_SEQ_AWARD);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->award, (u32)VOSKZUV_HABITAT_AWARD_PLACE);
  ASSERT_EQ(Until(VOSKZUV_HABITAT_SEQ_AWARD, 2), w) << w->sequence << " " << w->step;
  EXPECT_TRUE(VoskzuvHabitatSave_IsHabitatFlagSet(Save2(), 0));
  EXPECT_TRUE(VoskzuvHabitatSave_IsCaughtMessageShown(Save2()));
  Press(KEY_A);
  EXPECT_EQ(w->award, (u32)VOSKZUV_HABITAT_AWARD_CAUGHT);
  for (u32 t = 0; t < 3; t++) EXPECT_EQ(VoskzuvHabitatSave_GetHabitatField(Save2(), 0, t), 2u);
  EXPECT_EQ(Seq(w, VOSKZUV_HABITAT_ACT_STAMP), 26u);
  ASSERT_EQ(Until(VOSKZUV_HABITAT_SEQ_LIST), w) << "no explanation after the congratulation";
  EXPECT_FALSE(VoskzuvHabitatSave_IsSeenMessageShown(Save2()));
  EXPECT_TRUE(CloseAll());

  w = Open(kZone + 0, 0, 0);
  ASSERT_NE(w, nullptr) << "nothing is due the second time";
  EXPECT_TRUE(CloseAll());

  w = Open(kZone + 1, 0, 0, VOSKZUV_HABITAT_SEQ_AWARD);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->award, (u32)VOSKZUV_HABITAT_AWARD_SEEN);
  ASSERT_EQ(Until(VOSKZUV_HABITAT_SEQ_ALL_COMPLETE), w);
  EXPECT_EQ(Seq(w, VOSKZUV_HABITAT_ACT_STAMP), 27u);
  EXPECT_EQ(VoskzuvHabitatSave_GetHabitatField(Save2(), 1, 0), 1u);
  ASSERT_EQ(Until(VOSKZUV_HABITAT_SEQ_LIST), w);
  EXPECT_TRUE(VoskzuvHabitatSave_IsSeenMessageShown(Save2()));
  EXPECT_TRUE(CloseAll());
}

// Seven icons on rows 0 and 1 (row 9's file): the cursor's moves from A's
// position 0, each with the position it lands on.
TEST_F(HabitatScreen, TheCursorWrapsOverSevenIcons) {
  Flags({9});
  VoskzuvHabitatSave_SetHabitatField(Save2(), 9, 0, 2);
  VoskzuvHabitatSave_SetHabitatFlag(Save2(), 9);
  VoskzuvHabitatWork *w = Open(kZone + 9, 0, 0);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->shownCount, 7);
  Press(KEY_A);
  ASSERT_EQ(Until(VOSKZUV_HABITAT_SEQ_CURSOR, 2), w);
  EXPECT_EQ(w->cursor, 0);
  struct Move {
    u32 key;
    s32 to;
  } moves[] = {{KEY_DOWN, 5}, {KEY_LEFT, 6}, {KEY_RIGHT, 5}, {KEY_UP, 0},  {KEY_RIGHT, 1},
               {KEY_RIGHT, 2}, {KEY_RIGHT, 3}, {KEY_UP, 3},  {KEY_DOWN, 3}, {KEY_LEFT, 2}};
  for (const Move &m : moves) {
    Press(m.key);
    ASSERT_EQ(Until(VOSKZUV_HABITAT_SEQ_CURSOR, 2), w);
    EXPECT_EQ(w->cursor, m.to) << "key " << m.key;
  }
  Press(KEY_B);
  ASSERT_EQ(Until(VOSKZUV_HABITAT_SEQ_LIST), w);
  EXPECT_TRUE(Visible(w, VOSKZUV_HABITAT_ACT_TAB + 0));
  EXPECT_TRUE(CloseAll());
}

// A creature chosen on the grid: the save keeps the place, type and season,
// the index's last species is the creature, and the detail opens on its
// info page over the place's list; back from the detail returns here.
TEST_F(HabitatScreen, ChoosingACreatureOpensTheDetailAndBackReturns) {
  Flags({1});
  VoskzuvHabitatSave_SetHabitatField(Save2(), 1, 0, 1);
  VoskzuvHabitatWork *w = Open(kZone + 1, 1, 0);
  ASSERT_NE(w, nullptr);
  Touch(88, 56);  // position 1: species 5
  ASSERT_EQ(Until(VOSKZUV_HABITAT_SEQ_CURSOR, 2), w);
  EXPECT_EQ(w->cursor, 1);
  EXPECT_EQ(w->cursorShown, 0);
  Press(KEY_A);  // a key after a touch shows the cursor where it is
  ASSERT_EQ(Until(VOSKZUV_HABITAT_SEQ_CURSOR, 2), w);
  EXPECT_EQ(w->cursorShown, 1);
  Press(KEY_A);
  for (int n = 0; n < m2test::kBattleFrames && !Detail(); n++) Frame();
  ASSERT_NE(Detail(), nullptr);
  EXPECT_EQ(VoskZuv_GetLastSpecies(Save()), 5u);
  EXPECT_EQ(VoskzuvHabitatSave_GetZone(Save2()), kZone + 1);
  EXPECT_EQ(VoskzuvHabitatSave_GetSeason(Save2()), 1u);
  EXPECT_EQ(Index()->fromHabitat, 1u);
  EXPECT_EQ(Index()->habitatSpeciesCount, 2u);
  ASSERT_NE(UntilInfoInput(), nullptr);
  Press(KEY_B);
  EXPECT_EQ(UntilDetailEnds(), 2u);
  ASSERT_NE(Until(VOSKZUV_HABITAT_SEQ_LIST), nullptr);
  EXPECT_EQ(Habitat()->season, 1);
  Press(KEY_B);
  EXPECT_TRUE(CloseAll()) << "back leaves towards the area list, X closes it";
}

// From the field's menu to the detail's map page for species 2 in season 0:
// its areas, places 10-12; touching place 10 selects it and touching it
// again asks for its habitat screen, which opens on that one place (zone
// 30, file 0: species 1-3, all caught, its stamps already earned). A
// creature chosen there opens the detail on its info page; back returns to
// the habitat screen, and back again to the map page.
TEST_F(HabitatScreen, MapAndHabitatEndToEnd) {
  VoskZuv_EnableHabitatList(Save());
  EventWork_FlagSet(Events(), 2500);
  Flags({6});
  VoskzuvHabitatSave_SetHabitatFlag(Save2(), 6);
  for (u32 t = 0; t < 3; t++) VoskzuvHabitatSave_SetHabitatField(Save2(), 6, t, 2);
  VoskZuv_SetLastSpecies(Save(), 2);
  GameData_SetSeason(gd_, 0);
  PlayerState *player = GameData_GetPlayerState(gd_);
  const u16 fieldZone = PlayerState_GetZoneID(player);
  PlayerState_SetZoneID(player, 60);
  auto mapPage = [&]() -> VoskzuvDetailMapWork * {
    VoskzuvDetailWork *d = Detail();
    if (!d || !d->page || d->page->funcs != &VOSKZUV_DETAIL_MAP_PROC_FUNCS) return nullptr;
    return d->page->seq == 5 ? (VoskzuvDetailMapWork *)d->page->work : nullptr;
  };
  auto untilMap = [&]() {
    for (int n = 0; n < m2test::kBattleFrames && !(mapPage() && mapPage()->changeStep == 0); n++) Frame();
    return mapPage();
  };
  Call(3);
  VoskzuvDetailMapWork *map = untilMap();
  ASSERT_NE(map, nullptr);
  std::vector<u32> areas;
  for (u32 p = 0; p < VOSKZUV_DETAIL_MAP_PLACES; p++)
    if (map->areas[p] && ClActor_IsVisible(map->areas[p])) areas.push_back(p);
  EXPECT_EQ(areas, (std::vector<u32>{10, 11, 12}));
  const int x = 16, y = 16 + 18;  // place 10
  Touch(x, y);
  for (int n = 0; n < 4; n++) Frame();
  Touch(x, y);
  Touch(x, y);
  VoskzuvHabitatWork *w = Until(VOSKZUV_HABITAT_SEQ_LIST);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->areaCount, 1);
  EXPECT_EQ(w->param->areas[0].zone, 30u);
  EXPECT_EQ(Grid(w), (std::vector<u32>{1, 2, 3}));
  Press(KEY_A);
  ASSERT_EQ(Until(VOSKZUV_HABITAT_SEQ_CURSOR, 2), w);
  Press(KEY_RIGHT);
  ASSERT_EQ(Until(VOSKZUV_HABITAT_SEQ_CURSOR, 2), w);
  Press(KEY_A);
  ASSERT_NE(UntilInfoInput(), nullptr) << "the detail on page 1";
  EXPECT_EQ(VoskZuv_GetLastSpecies(Save()), 2u);
  Press(KEY_B);
  EXPECT_EQ(UntilDetailEnds(), 2u);
  w = Until(VOSKZUV_HABITAT_SEQ_LIST);
  ASSERT_NE(w, nullptr) << "back to the habitat screen";
  Press(KEY_B);
  map = untilMap();
  ASSERT_NE(map, nullptr) << "back again to the map page";
  EXPECT_EQ(Habitat(), nullptr);
  PlayerState_SetZoneID(player, fieldZone);
  EXPECT_TRUE(CloseAll());
}

}  // namespace voskzuv_habitat_test
