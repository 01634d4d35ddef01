// The town map's places from the kit's table: which entries become places,
// the player's place, the touch capsules and pull radii, the markers, and
// the cursor's key steps.
#include <algorithm>
#include <vector>

#include "kit_field_process.h"
#include "m2_test.h"
#include "romfix/romfix.h"

#include "m2/arc.h"
#include "m2/event_work.h"
#include "m2/fade.h"
#include "m2/field_proc_link.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/record.h"
#include "m2/text_rnd.h"
#include "m2/town_map.h"
#include "m2/town_map_data.h"
#include "m2/zone_data.h"

namespace town_map_test {

using namespace QZ_NS;
using m2test::M2Test;

// The kit's zone z has parent z / 2; its table's entry i (x 16 + 24 (i % 10),
// y 16 + 18 (i / 10)) is zone 20 + i but for entries 0-6.
class TownMapPlacesKit : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    for (const char *a : {"a/0/1/2", "a/0/8/0", "a/0/8/1", "a/1/4/9", "a/1/2/6", "a/1/2/7", "a/0/5/6", "a/0/8/5"})
      UseKitArchive(a);
    InitZoneDataSystem(0);
    gd_ = StartGameData();
    data_ = TownMapData_Load(0);
  }
  void TearDown() override {
    if (places_.place) TownMapPlaces_Exit(&places_);
    TownMapData_Free(data_);
    FreeZoneDataSystem();
    M2Test::TearDown();
  }
  void Build(u16 playerZone) {
    if (places_.place) TownMapPlaces_Exit(&places_);
    TownMapPlaces_Init(&places_, data_, gd_, playerZone, 0);
  }
  // The place of a table entry, or none.
  const TownMapPlace *OfEntry(u16 entry) const {
    for (u32 i = 0; i < places_.count; i++)
      if (places_.place[i].entry == entry) return &places_.place[i];
    return nullptr;
  }
  GameData *gd_ = nullptr;
  TownMapData *data_ = nullptr;
  TownMapPlaces places_{};
};

TEST_F(TownMapPlacesKit, EveryEntryButZone424MakesAPlaceAndTheOtherCityTakesZone0sSlot) {
  Build(60);
  ASSERT_EQ(places_.count, (u32)TOWN_MAP_PLACES);
  EXPECT_EQ(places_.place[0].entry, 0);
  EXPECT_EQ(OfEntry(1), nullptr) << "zone 424 is no place of its own";
  EXPECT_EQ(places_.place[1].entry, 2);
  EXPECT_EQ(places_.place[83].entry, 84);
  ASSERT_NE(places_.player.place, nullptr);
  EXPECT_EQ(places_.player.place->entry, 10) << "zone 60's town map zone is 30";
  TownMapCursor cursor;
  TownMapCursor_Init(&cursor, &places_);
  EXPECT_EQ(cursor.x, 16);
  EXPECT_EQ(cursor.y, 36) << "the cursor starts on the player's place";

  GameData_GetMyCityState(gd_)[1] = 1;
  Build(60);
  ASSERT_EQ(places_.count, (u32)TOWN_MAP_PLACES);
  EXPECT_EQ(places_.place[0].entry, 1) << "the stand-in entry in zone 0's slot";
  EXPECT_EQ(places_.place[0].pos[TOWN_MAP_POS_MARKER_X], 20);
  EXPECT_EQ(places_.place[1].entry, 2);
}

TEST_F(TownMapPlacesKit, AZoneWithoutAPlaceHidesThePlayerAndStartsTheCursorMidMap) {
  Build(50);  // town map zone 25: no entry has it
  EXPECT_EQ(places_.player.place, nullptr);
  TownMapCursor cursor;
  TownMapCursor_Init(&cursor, &places_);
  EXPECT_EQ(cursor.x, 118);
  EXPECT_EQ(cursor.y, 78);
}

// A table of 85 places without a zone 424 entry still gives the 84 slots.
TEST_F(TownMapPlacesKit, ATableOfMorePlacesThanSlotsFillsOnlyTheSlots) {
  romfix::Bytes b;
  for (u32 e = 0; e < TOWN_MAP_DATA_ENTRIES; e++)
    for (u32 f = 0; f < TOWN_MAP_DATA_FIELDS; f++) {
      const u16 v = f == 0 ? (u16)(300 + e) : (u16)(f == 15 || f == 16 ? 0xFFFF : 8);
      b.push_back((u8)v), b.push_back((u8)(v >> 8));
    }
  ASSERT_TRUE(romfix::WriteFile("a/0/8/5", romfix::Varc({b})));
  TownMapData_Free(data_);
  data_ = TownMapData_Load(0);
  Build(60);
  EXPECT_EQ(places_.count, (u32)TOWN_MAP_PLACES);
  EXPECT_EQ(places_.place[83].entry, 83);
}

TEST_F(TownMapPlacesKit, HitsFollowTheCapsulesAndHiddenPlacesNeverHit) {
  Build(60);
  struct Case {
    s16 x, y;
    s32 entry;  // -1: nothing
  } cases[] = {
      {40 + 24 * 0 + 4, 16, -1},  // entry 1 is no place; entry 0 at x 16
      {16, 16, 0},                // the middle of entry 0's capsule
      {16 - 4, 16 + 5, 0},        // its first end, the radius below
      {16 + 4, 16 + 6, -1},       // past the radius
      {16 + 9, 16, -1},           // past the second end
      {16 + 4, 16, 0},            // the second end itself
      {108, 16, 4},               // entry 4's capsule has no length: a circle round (108, 16)
      {108 + 6, 16, 4},
      {108, 16 - 6, 4},
      {108 + 5, 16 + 5, -1},
      {64, 16, -1},  // entry 2, hidden
  };
  for (const Case &c : cases) {
    const TownMapPlace *p = TownMapPlaces_GetHit(&places_, c.x, c.y);
    EXPECT_EQ(p ? (s32)p->entry : -1, c.entry) << "(" << c.x << ", " << c.y << ")";
  }
  EXPECT_EQ(TownMapPlaces_GetNearest(&places_, 64, 18), nullptr) << "a hidden place pulls nothing";
  EXPECT_FALSE(TownMapPlace_IsMarkerShown(OfEntry(2)));
  EventWork_FlagSet(GameData_GetEventWork(gd_), 2400);
  Build(60);
  const TownMapPlace *shown = TownMapPlaces_GetHit(&places_, 64, 16);
  ASSERT_NE(shown, nullptr) << "the flag shows the place";
  EXPECT_EQ(shown->entry, 2);
  EXPECT_EQ(TownMapPlaces_GetNearest(&places_, 64, 18), shown);
}

TEST_F(TownMapPlacesKit, TheNearestPlaceIsStrictlyInsideItsRadiusWhichTheZoomWidens) {
  Build(60);
  // Entry 13's cursor point (88, 36), radius 10.
  struct Case {
    s16 x, y;
    s32 entry;
  } cases[] = {{88, 36, 13}, {88 + 9, 36, 13}, {88 + 10, 36, -1}, {88 + 6, 36 + 8, -1}, {88 + 6, 36 + 7, 13}};
  for (const Case &c : cases) {
    const TownMapPlace *p = TownMapPlaces_GetNearest(&places_, c.x, c.y);
    EXPECT_EQ(p ? (s32)p->entry : -1, c.entry) << "(" << c.x << ", " << c.y << ")";
  }
  // Zoomed twice: the radius reaches twice as far (r² × 2), and the scaled
  // points move away from the centre (128, 96).
  for (u32 i = 0; i < places_.count; i++) TownMapPlace_SetScale(&places_.place[i], 8192);
  const TownMapPlace *p13 = OfEntry(13);
  EXPECT_EQ(p13->pos[TOWN_MAP_POS_CURSOR_X], 128 + (88 - 128) * 2);
  EXPECT_EQ(p13->pos[TOWN_MAP_POS_CURSOR_Y], 96 + (36 - 96) * 2);
  const TownMapPlace *near = TownMapPlaces_GetNearest(&places_, (s16)(48 + 14), (s16)-24);
  ASSERT_NE(near, nullptr) << "14 pixels off: inside 10 × √2";
  EXPECT_EQ(near->entry, 13);
}

TEST_F(TownMapPlacesKit, MarkersByTypeVisitAndHiding) {
  Build(60);
  EXPECT_TRUE(OfEntry(3)->visited) << "type 2 always counts as visited";
  EXPECT_TRUE(OfEntry(3)->destination);
  EXPECT_FALSE(TownMapPlace_IsMarkerShown(OfEntry(8))) << "type 2 deselected has no sequence";
  EXPECT_TRUE(TownMapPlace_IsMarkerShown(OfEntry(10))) << "type 4 shows unvisited";
  EXPECT_TRUE(TownMapPlace_IsMarkerShown(OfEntry(11))) << "type 5 shows unvisited";
  EXPECT_EQ(OfEntry(11)->seqCurrent, 16);
  EXPECT_FALSE(TownMapPlace_IsMarkerShown(OfEntry(12))) << "type 0 unvisited";
  const TownMapPlace *past = OfEntry(7);
  EXPECT_EQ(past->seqDeselected, (u8)TOWN_MAP_SEQ_NONE) << "a type past 5 draws no marker";
  EXPECT_EQ(past->seqSelected, (u8)TOWN_MAP_SEQ_NONE);
  TownMapPlaces_Select(&places_, past);
  EXPECT_FALSE(TownMapPlace_IsMarkerShown(past));
  TownMapPlaces_Select(&places_, OfEntry(8));
  EXPECT_TRUE(TownMapPlace_IsMarkerShown(OfEntry(8))) << "selected: sequence 3";
  EXPECT_EQ(TownMapPlace_ResultZone(OfEntry(5)), 326) << "the avenue";
  EXPECT_EQ(TownMapPlace_ResultZone(OfEntry(3)), 11);
}

// A zoom runs eleven frames: the scale in tenths of the way (rounded
// down), the offset within limits that widen as it goes, and the places
// rescaled with their scroll at minus the offset; the last frame lands on
// the targets.
TEST_F(TownMapPlacesKit, AZoomInAndOutLandsOnItsTargetsInElevenFrames) {
  Build(60);
  TownMapMap map;
  TownMapMap_Init(&map);
  TownMapMap_StartZoom(&map, TOWN_MAP_SCALE_ZOOMED, 128, 96, 200, 150);
  struct Frame {
    s32 scale, x, y;
    s16 minX, maxY;
  } const frames[] = {{4096, 0, 0, 0, 0}, {4096 + 409 * 5, 36, 27, -60, 35}, {8192, 72, 54, -128, 72}};
  const u32 at[] = {0, 5, 10};
  u32 frame = 0;
  for (u32 k = 0; k < 3; k++) {
    for (; frame <= at[k]; frame++) {
      EXPECT_TRUE(map.moving) << "frame " << frame;
      TownMapMap_Main(&map, &places_);
    }
    SCOPED_TRACE(at[k]);
    EXPECT_EQ(map.scale, frames[k].scale);
    EXPECT_EQ(map.x, frames[k].x);
    EXPECT_EQ(map.y, frames[k].y);
    EXPECT_EQ(map.minX, frames[k].minX);
    EXPECT_EQ(map.maxY, frames[k].maxY);
    EXPECT_EQ(places_.scrollX, -frames[k].x);
    EXPECT_EQ(places_.scrollY, -frames[k].y);
    EXPECT_EQ(map.finished, k == 2);
  }
  EXPECT_FALSE(map.moving);
  const TownMapPlace *p13 = OfEntry(13);
  EXPECT_EQ(p13->scale, 8192);
  EXPECT_EQ(p13->pos[TOWN_MAP_POS_CURSOR_X], 48);
  // A point on the zoomed map hits the place where it is drawn.
  const TownMapPlace *hit = TownMapPlaces_GetHit(&places_, 128 + (208 - 128) * 2 - 72, 96 + (142 - 96) * 2 - 54);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->entry, 78) << "entry 78's capsule round (208, 142), zoomed";
  const TownMapPlace *old = TownMapPlaces_GetHit(&places_, 16, 16);
  EXPECT_TRUE(!old || old->entry != 0) << "entry 0 is no longer where it was";
  TownMapMap_Main(&map, &places_);
  EXPECT_FALSE(map.finished) << "only the frame that ends it";

  TownMapMap_StartZoom(&map, TOWN_MAP_SCALE_ONE, map.x + 128, map.y + 96, 128, 96);
  TownMapMap_Main(&map, &places_);
  TownMapMap_Main(&map, &places_);
  EXPECT_EQ(map.minX, -128 + 12) << "the limits narrow going out";
  for (int i = 0; i < 9; i++) TownMapMap_Main(&map, &places_);
  EXPECT_TRUE(map.finished);
  EXPECT_EQ(map.scale, 4096);
  EXPECT_EQ(map.x, 0);
  EXPECT_EQ(map.maxX, 0);
  EXPECT_EQ(places_.scrollX, 0);
  EXPECT_EQ(OfEntry(13)->pos[TOWN_MAP_POS_CURSOR_X], 88);
}

// The main step's choosing: a place is selected first, then chosen by a
// decided cursor on it when it is a destination and the map is for choosing.
class TownMapChoosing : public TownMapPlacesKit {
 protected:
  void SetUp() override {
    TownMapPlacesKit::SetUp();
    Build(60);
    TownMapCursor_Init(&cursor_, &places_);
    TownMapMap_Init(&map_);
    state_ = {&param_, &places_, &cursor_, &map_, nullptr, FALSE, FALSE};
    m2test::gSounds.clear();
  }
  // A frame with the cursor at (x, y), decided or not.
  BOOL Frame(s16 x, s16 y, BOOL decided) {
    cursor_.x = x, cursor_.y = y, cursor_.decided = decided;
    return TownMapState_Select(&state_);
  }
  TownMapParam param_{};
  TownMapCursor cursor_;
  TownMapMap map_;
  TownMapState state_;
};

TEST_F(TownMapChoosing, ADecidedCursorOnTheSelectedDestinationChoosesIt) {
  struct Case {
    const char *what;
    u32 mode;
    s16 x, y;
    BOOL chosen;
    u16 zone;
    u32 d1, d2;
  } cases[] = {
      {"a destination", 0, 88, 16, TRUE, 11, 5, 6},
      {"the avenue", 0, 136, 16, TRUE, 326, 105, 205},
      {"looking only", 1, 88, 16, FALSE, 0, 0, 0},
      {"no destination", 0, 64 + 24 * 5, 34, FALSE, 0, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    param_ = TownMapParam{};
    param_.mode = c.mode;
    param_.zone = 60;
    TownMapState_DropCurrent(&state_);
    m2test::gSounds.clear();
    EXPECT_FALSE(Frame(c.x, c.y, TRUE)) << "the first decision only selects";
    ASSERT_NE(state_.current, nullptr);
    EXPECT_EQ(cursor_.ringPlace, state_.current);
    EXPECT_EQ(Frame(c.x, c.y, TRUE), c.chosen);
    EXPECT_EQ(param_.result, c.chosen ? (u32)TOWN_MAP_RESULT_CHOSEN : 0u);
    EXPECT_EQ(param_.zone, c.chosen ? c.zone : 60);
    EXPECT_EQ(param_.destination1, c.d1);
    EXPECT_EQ(param_.destination2, c.d2);
    const std::vector<u16> sounds = c.chosen ? std::vector<u16>{1352, 1356} : std::vector<u16>{1352};
    EXPECT_EQ(m2test::gSounds, sounds);
  }
}

TEST_F(TownMapChoosing, KeysSelectEveryFrameTouchOnlyOnADecidedOne) {
  EXPECT_FALSE(Frame(88, 16, FALSE));
  ASSERT_NE(state_.current, nullptr) << "with keys the place under the cursor is selected at once";
  EXPECT_EQ(state_.current->entry, 3);
  EXPECT_FALSE(Frame(88, 16, FALSE)) << "the ringed place without a decision";
  Frame(100, 60, FALSE);
  EXPECT_EQ(state_.current, nullptr) << "nothing under the cursor drops the selection";
  EXPECT_EQ(cursor_.ringPlace, nullptr);
  state_.touchMode = TRUE;
  Frame(88, 16, FALSE);
  EXPECT_EQ(state_.current, nullptr) << "a touch selects only when it decides";
  Frame(88, 16, TRUE);
  EXPECT_NE(state_.current, nullptr);
  EXPECT_TRUE(Frame(88, 16, TRUE)) << "touching it again chooses it";
}

TEST_F(TownMapChoosing, ZoomingDropsTheSelectionAndTheButtonWaitsForTheMap) {
  Frame(88, 16, FALSE);
  ASSERT_NE(state_.current, nullptr);
  m2test::gSounds.clear();
  TownMapState_Zoom(&state_);
  EXPECT_EQ(state_.current, nullptr);
  EXPECT_FALSE(OfEntry(3)->selected);
  EXPECT_TRUE(state_.zoomed);
  EXPECT_TRUE(map_.moving);
  TownMapState_Zoom(&state_);
  EXPECT_TRUE(state_.zoomed) << "ignored while moving";
  for (u32 i = 0; i <= TOWN_MAP_ZOOM_STEPS; i++) TownMapMap_Main(&map_, &places_);
  EXPECT_EQ(map_.scale, 8192);
  EXPECT_EQ(map_.x, 88 - 128) << "towards the cursor";
  TownMapState_Zoom(&state_);
  EXPECT_FALSE(state_.zoomed);
  EXPECT_EQ(m2test::gSounds, (std::vector<u16>{1608, 1609}));
}

// With no place near, keys move the cursor 3 pixels on a straight axis; a
// diagonal, rounded down, 3 going left or up and 2 going right or down.
TEST_F(TownMapPlacesKit, KeyStepsOfThreeAndTwoWithinTheMap) {
  romfix::Bytes none;
  ASSERT_TRUE(romfix::WriteFile("a/0/8/5", romfix::Varc({none})));
  TownMapData_Free(data_);
  data_ = TownMapData_Load(0);
  Build(60);
  ASSERT_EQ(places_.count, 0u);
  struct Case {
    u32 keys;
    s16 x, y, dx, dy;
  } cases[] = {
      {KEY_RIGHT, 100, 80, 3, 0},          {KEY_LEFT, 100, 80, -3, 0},         {KEY_UP, 100, 80, 0, -3},
      {KEY_DOWN, 100, 80, 0, 3},           {KEY_UP | KEY_RIGHT, 100, 80, 2, -3}, {KEY_DOWN | KEY_LEFT, 100, 80, -3, 2},
      {KEY_DOWN | KEY_RIGHT, 100, 80, 2, 2}, {KEY_LEFT | KEY_RIGHT, 100, 80, 0, 0}, {KEY_RIGHT, 247, 80, 1, 0},
      {KEY_UP, 100, 9, 0, -1},             {KEY_DOWN, 100, 167, 0, 1},        {KEY_LEFT, 1, 80, -1, 0},
  };
  for (const Case &c : cases) {
    TownMapCursor cursor;
    TownMapCursor_Init(&cursor, &places_);
    cursor.x = c.x, cursor.y = c.y;
    BOOL touch = TRUE;
    TownMapCursor_Step(&cursor, &places_, c.keys, 0, FALSE, 0, 0, &touch);
    EXPECT_EQ(cursor.x - c.x, c.dx) << "keys " << c.keys << " at (" << c.x << ", " << c.y << ")";
    EXPECT_EQ(cursor.y - c.y, c.dy) << "keys " << c.keys << " at (" << c.x << ", " << c.y << ")";
    EXPECT_FALSE(touch) << "a key leaves touch mode";
    EXPECT_FALSE(cursor.decided);
  }
  // A touch inside the map moves the cursor there and decides; below it
  // only enters touch mode.
  TownMapCursor cursor;
  TownMapCursor_Init(&cursor, &places_);
  BOOL touch = FALSE;
  TownMapCursor_Step(&cursor, &places_, 0, 0, TRUE, 40, 50, &touch);
  EXPECT_TRUE(touch);
  EXPECT_TRUE(cursor.decided);
  EXPECT_EQ(cursor.x, 40);
  TownMapCursor_Step(&cursor, &places_, 0, 0, TRUE, 40, 180, &touch);
  EXPECT_FALSE(cursor.decided);
  EXPECT_EQ(cursor.y, 50);
}

// The kit's zone 0 through the game system's field process, with the town
// map's graphics, table, texts and the common UI archive; the party list,
// not built yet, stands in choosing fly on creature 2.
constexpr HeapID kMapHeap = 68;  // the town map's own heap
int ListChoosesFly(QJL_Proc *, int *, void *param, void *) {
  VoskListParam *list = (VoskListParam *)param;
  list->result = 15;
  list->position = 2;
  return 1;
}
int ListEnds(QJL_Proc *, int *, void *, void *) { return 1; }

class TownMapFromTheField : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    for (const char *a : {"a/0/8/4", "a/0/8/5", "a/0/2/3", "a/0/0/2", "a/0/8/2"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    savedList_ = VOSKLIST_PROC_FUNCTIONS;
    VOSKLIST_PROC_FUNCTIONS = {ListChoosesFly, ListEnds, ListEnds};
    QJL_TextRndInit(0);  // as the game's start-up does
    m2test::gSounds.clear();
  }
  void TearDown() override {
    VOSKLIST_PROC_FUNCTIONS = savedList_;
    m2test::HoldKeys(0);
    KitFieldProcess::TearDown();
  }
  // One frame as the main loop runs it: input, the game, fades, V-blank.
  void Tick(u32 keys, int touchX = -1, int touchY = 0) {
    m2test::HoldKeys(keys);
    m2test::TouchAt(touchX, touchY);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
  }
  bool Played(u16 se) const {
    return std::find(m2test::gSounds.begin(), m2test::gSounds.end(), se) != m2test::gSounds.end();
  }
  // The chain from the field's application call: frames until the town map
  // runs, false when it never did.
  bool StartChain(FieldProcLinkParam *r, Field *field, s32 first) {
    *r = {};
    r->system = &sys_;
    r->field = field;
    r->firstApp = first;
    r->argument = -1;
    r->outcome = -1;
    GSYS_SetNowEvent(&sys_, EventFieldAppCall_Create(r, GAMESYS_EVENT_HEAP));
    for (int n = 0; n < 300 && GSYS_CheckNowEvent(&sys_) && !QJL_HeapStatusCheck(kMapHeap); n++) Tick(0);
    return QJL_HeapStatusCheck(kMapHeap);
  }
  // Frames until the chain has ended; false when it did not.
  bool EndChain() {
    for (int n = 0; n < 300 && GSYS_CheckNowEvent(&sys_); n++) Tick(0);
    return !GSYS_CheckNowEvent(&sys_);
  }
  PROC_FUNCTIONS savedList_{};
};

// Fly from the party list opens the map to choose, its cursor on the
// player's place (entry 0); Right walks it past the hidden entry 2 to the
// destination of entry 3, and A there flies to its zone and warp.
TEST_F(TownMapFromTheField, FlyOpensTheMapOnThePlayersPlaceAndPicksADestination) {
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  RecordBlock *records = (RecordBlock *)GameData_GetRecords(GSYS_GetGameData(&sys_));
  const u32 flights = RecordGet(records, FPL_RECORD_FLIGHTS);
  FieldProcLinkParam r;
  ASSERT_TRUE(StartChain(&r, field, FPL_APP_VOSK_LIST)) << "the town map never started";
  // Right held until a place is newly selected: entry 0 is where it started.
  for (int n = 0; n < 120 && !Played(1352); n++) Tick(KEY_RIGHT);
  ASSERT_TRUE(Played(1352)) << "no place was reached";
  for (int i = 0; i < 10; i++) Tick(0);  // the pull settles the cursor on the place's point
  Tick(KEY_A);
  ASSERT_TRUE(EndChain()) << "the chain never ended";
  EXPECT_TRUE(Played(1356)) << "the decide sound";
  EXPECT_FALSE(QJL_HeapStatusCheck(kMapHeap));
  EXPECT_EQ(r.outcome, FPL_RESULT_FIELD_MOVE);
  EXPECT_EQ(r.outcomeValue, 4);
  EXPECT_EQ(r.partyPos, 2);
  EXPECT_EQ(r.moveArgs[0], 11);  // entry 3's zone and its two warp fields
  EXPECT_EQ(r.moveArgs[1], 5);
  EXPECT_EQ(r.moveArgs[2], 6);
  EXPECT_EQ(RecordGet(records, FPL_RECORD_FLIGHTS), flights + 1);
  field = GSYS_GetField(&sys_);
  ASSERT_NE(field, nullptr) << "the field is back";
  Leave(field);
}

// Opened from the menu the map only looks: A on a destination picks
// nothing, and its two icons leave back to the menu or closing it.
TEST_F(TownMapFromTheField, FromTheMenuTheMapOnlyLooksAndItsIconsLeave) {
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  struct Case {
    const char *what;
    u32 keys;
    int x, y;
    s32 outcome;
  } cases[] = {
      {"the return icon", 0, 236, 172, FPL_RESULT_BACK_TO_MENU},
      {"the close icon's B", KEY_B, -1, 0, FPL_RESULT_CLOSE_MENU},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    FieldProcLinkParam r;
    ASSERT_TRUE(StartChain(&r, GSYS_GetField(&sys_), FPL_APP_TOWNMAP));
    for (int n = 0; n < 20; n++) Tick(0);  // the fade in
    m2test::gSounds.clear();
    for (int n = 0; n < 120 && !Played(1352); n++) Tick(KEY_RIGHT);
    ASSERT_TRUE(Played(1352)) << "no place was reached";
    for (int i = 0; i < 10; i++) Tick(0);
    for (int i = 0; i < 2; i++) Tick(KEY_A), Tick(0);
    EXPECT_TRUE(QJL_HeapStatusCheck(kMapHeap)) << "A chose the destination";
    EXPECT_FALSE(Played(1356));
    Tick(c.keys, c.x, c.y);
    ASSERT_TRUE(EndChain()) << "the chain never ended";
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_FALSE(QJL_HeapStatusCheck(kMapHeap));
    ASSERT_NE(GSYS_GetField(&sys_), nullptr) << "the field is back";
  }
  Leave(GSYS_GetField(&sys_));
}

}  // namespace town_map_test
