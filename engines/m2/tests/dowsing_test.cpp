// The dowsing panel through the running field: the nearest hidden item in
// the window around the player, its signal level, the full scan after the
// tracked item is picked up, items of a neighbouring zone, the pings on the
// spot, dimming while the field is busy and the return button.
#include <cstring>
#include <filesystem>

#include "subscreen_field_fixture.h"

#include "m2/dowsing.h"
#include "m2/edition.h"
#include "m2/event_work.h"
#include "m2/field_player.h"
#include "m2/field_subscreen.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/map_matrix.h"
#include "m2/zone_change.h"
#include "m2/zone_data.h"

#include "hid_frames.h"

namespace dowsing_test {

using namespace QZ_NS;

class DowsingPanel : public m2test::SubscreenFieldTest {
 protected:
  void SetUp() override {
    SubscreenFieldTest::SetUp();
    if (!std::filesystem::exists("a/1/9/2")) UseKitArchive("a/1/9/2");
    u32 count = 0;
    items_ = (DowsingItem *)(void *)GetHiddenItems(&count);
    ASSERT_EQ(count, (u32)HIDDEN_ITEM_COUNT);
    // Every row far away, with its flag clear.
    for (u32 i = 0; i < count; i++) items_[i] = DowsingItem{(u16)i, 0, 0, 0xFFFE, 0, 0};
    player_ = Field_GetPlayer(field_);
    ASSERT_NE(player_, nullptr);
    MoveTo(40, 40);
    zone_ = Zone();
    ASSERT_NE(zone_, 0xFFFF) << "the kit's field has a zone at tile (40, 40)";
  }
  void MoveTo(s32 x, s32 z) {
    const VEC_Vec pos = {x * 16 * 4096 + 8 * 4096, 0, z * 16 * 4096 + 8 * 4096};
    FieldPlayer_SetWPos(player_, &pos);
  }
  u32 Zone() {
    VEC_Vec pos;
    FieldPlayer_GetWPos(player_, &pos);
    MapMatrix *m = GameData_GetMMSys(GSYS_GetGameData(&sys_));
    return m && RangeCheckChunkCoordinateWorld(m, pos.x, pos.z) ? GetZoneIDAtMatrixXZWorld(m, pos.x, pos.z) : 0xFFFF;
  }
  void Put(u32 row, s32 x, s32 z, u32 zone = 0xFFFFFFFF, u8 crossZone = 0) {
    items_[row] = DowsingItem{(u16)row, crossZone, 0, (u16)(zone == 0xFFFFFFFF ? zone_ : zone), (u16)x, (u16)z};
  }
  Dowsing *Open() {
    FieldSubscreen_ChangeImm(sub_, 6);
    return (Dowsing *)sub_->work;
  }
  // One field frame: its update and its drawing half.
  void Step(u32 keys = 0) {
    Tick(keys);
    Tick();
  }
  EventWork *Events() { return GameData_GetEventWork(GSYS_GetGameData(&sys_)); }
  DowsingItem *items_ = nullptr;
  FieldPlayer *player_ = nullptr;
  u32 zone_ = 0xFFFF;
};

// The nearest reachable item wins, at equal distance the row tested first;
// an item where the signal map reads 9 is never found, however near.
TEST_F(DowsingPanel, TheNearestItemInTheWindowIsTheTarget) {
  Put(5, 42, 40);   // 2 right: the map reads 9 there
  Put(8, 40, 43);   // 3 down, level 3
  Put(9, 43, 40);   // 3 right, the same distance: row 8 came first
  Put(12, 60, 40);  // outside the window
  Dowsing *d = Open();
  ASSERT_NE(d, nullptr);
  Step();
  EXPECT_EQ(d->current.kind, (u32)DOWSING_KIND_ITEM);
  EXPECT_EQ(d->current.item.flag, 8);
  EXPECT_EQ(d->level, 3u);
  for (int i = 0; i < 15; i++) Step();
  EXPECT_EQ(d->current.item.flag, 8) << "the tracked item keeps slot 0 against an equal one";
  // The drawing side shows the level's icon 2 place.
  EXPECT_EQ(d->shownLevel, 3u);
  FieldSubscreen_ChangeImm(sub_, 0);
}

// Picking up the tracked item: that frame shows no target and the next
// scans the whole table again, finding the other item at once.
TEST_F(DowsingPanel, PickingUpTheTrackedItemScansAgain) {
  Put(3, 41, 40);
  Put(200, 44, 44);
  Dowsing *d = Open();
  Step();
  ASSERT_EQ(d->current.item.flag, 3);
  EventWork_FlagSet(Events(), HIDDEN_ITEM_FLAG_BASE + 3);
  Step();
  EXPECT_EQ(d->current.kind, (u32)DOWSING_KIND_NONE);
  EXPECT_EQ(d->level, (u32)DOWSING_LEVEL_NOTHING);
  EXPECT_EQ(d->fullScan, 1u);
  Step();
  EXPECT_EQ(d->current.item.flag, 200) << "the full scan reaches the table's end in one frame";
  FieldSubscreen_ChangeImm(sub_, 0);
}

// An item of another zone counts only with its cross-zone flag on matrix 0,
// outside the forest zones and the edition's excluded zone; outside the
// map matrix nothing is found.
TEST_F(DowsingPanel, NeighbouringZonesAndTheMatrixEdge) {
  const u32 other = zone_ + 1, excluded = QZ_NS::kIsMorvane2 ? 551 : 326;
  struct Case {
    const char *what;
    u32 zone;
    u8 cross;
    bool found;
  } cases[] = {
      {"own zone", zone_, 0, true},
      {"other zone, no flag", other, 0, false},
      {"other zone, flag", other, 1, GetIsZoneMatrix0(zone_) && !GetZoneIsTessariAny(other) && other != excluded},
      {"the excluded zone", excluded, 1, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Put(7, 41, 41, c.zone, c.cross);
    Dowsing *d = Open();
    Step();
    EXPECT_EQ(d->current.kind == DOWSING_KIND_ITEM, c.found);
    FieldSubscreen_ChangeImm(sub_, 0);
  }
  Put(7, 41, 41);
  Dowsing *d = Open();
  MoveTo(-4000, -4000);
  ASSERT_EQ(Zone(), 0xFFFFu);
  Step();
  EXPECT_EQ(d->current.kind, (u32)DOWSING_KIND_NONE);
  FieldSubscreen_ChangeImm(sub_, 0);
}

// On the item the pitched ping repeats: each ping, then a pause of six
// frames once its sound has ended; the hit animation is asked for each.
TEST_F(DowsingPanel, StandingOnTheItemRepeatsThePing) {
  Put(4, 40, 40);
  Dowsing *d = Open();
  int pings = 0, hits = 0;
  for (int i = 0; i < 22; i++) {
    for (int half = 0; half < 2; half++) {
      Tick();
      if (d->hitRequest) hits++;
    }
    ASSERT_EQ(d->level, (u32)DOWSING_LEVEL_ON_SPOT);
    if (d->pingCountdown == 6) pings++;
  }
  // Frames 1, 7, 13, 19: a ping, its end, then 5 ... 0 counted down.
  EXPECT_EQ(pings, 4);
  EXPECT_EQ(hits, 4) << "each ping asks for the hit animation, which the drawing half takes";
  EXPECT_EQ(d->hitRequest, 0u);
  FieldSubscreen_ChangeImm(sub_, 0);
}

// While the field is busy the panel dims once and its icons stand still,
// the search waits; once the field is free again it brightens.
TEST_F(DowsingPanel, ABusyFieldDimsThePanel) {
  Put(4, 41, 40);
  Dowsing *d = Open();
  Step();
  ASSERT_EQ(d->current.item.flag, 4);
  Put(5, 40, 40);  // nearer, but not looked for while busy
  Dowsing_Update(d, FALSE);
  Dowsing_UpdateAltFrame(d, FALSE);
  EXPECT_EQ(d->dimmed, 1u);
  EXPECT_EQ(d->current.item.flag, 4);
  for (int i = 0; i < 20; i++) Dowsing_UpdateAltFrame(d, FALSE);  // the fade runs out
  Dowsing_Update(d, TRUE);
  Dowsing_UpdateAltFrame(d, TRUE);
  EXPECT_EQ(d->dimmed, 0u);
  FieldSubscreen_ChangeImm(sub_, 0);
}

// The X button and a touch on the button both switch the lower screen back
// to mode 0 once the press has played; elsewhere a touch does nothing.
TEST_F(DowsingPanel, TheReturnButtonSwitchesBack) {
  struct Case {
    const char *what;
    u32 keys;
    int x, y;
    bool back;
  } cases[] = {{"X", KEY_X, -1, 0, true}, {"touch", 0, 240, 180, true}, {"a touch elsewhere", 0, 100, 100, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Dowsing *d = Open();
    Step();
    m2test::TouchAt(c.x, c.y);
    Step(c.keys);
    m2test::TouchAt(-1, 0);
    for (int i = 0; i < 30 && d->buttonState != DOWSING_BUTTON_DONE; i++) Step();
    EXPECT_EQ(d->buttonState == DOWSING_BUTTON_DONE, c.back);
    if (c.back) {
      EXPECT_EQ(sub_->nextMode, 0u);
    }
    FieldSubscreen_ChangeImm(sub_, 0);
  }
}

}  // namespace dowsing_test
