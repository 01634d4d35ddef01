// The visitor town over the kit's archive 154: a new town's picks, the
// daily fall and moving out, the lobby's people, the layout grid and the
// field's object set; then the continued game in the lobby, whose town a
// 30-day clock jump empties before the field draws it.
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "creature_test.h"
#include "m1_field_run.h"
#include "m1kit.h"
#include "m1/area_data.h"
#include "m1/event_data.h"
#include "m1/field_chunk.h"
#include "m1/field_prop.h"
#include "m1/g3d_sys.h"
#include "m1/land_data_patch.h"
#include "m1/zone_data.h"
#include "m1/adventure_data.h"
#include "m1/ev_time.h"
#include "m1/field_actor.h"
#include "m1/field_camera.h"
#include "m1/field_g3d_mapper.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/player_info.h"
#include "m1/resort.h"
#include "m1/strbuf.h"
#include "m1/wordset.h"
#include "romfix/kitfix.h"
#include "rtc/rtc.h"

namespace m1_resort_test {

using namespace QZ_NS;

// Zone ids for StandIn. In the daily cases below, a resident whose level runs out stays at 0 while
// the player stands in 210, and moves out while the player stands in 7.
constexpr u32 kInTown = 210, kOutside = 7;

// city_ points into the game data held by gd_, so a test can write the town through it and then
// call functions that take gd_; both work on the same state.
class Town : public m1test::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    city_ = (CityState *)GameData_GetMyCityState(gd_);
    // Filling the whole name with 0xFFFF first means the single letter written next is already
    // followed by a terminator.
    for (u16 &c : player_.name) c = 0xFFFF;
    player_.name[0] = 'A';
    player_.id = 0x01020304;
  }
  // Status 1 marks an occupied entry without an owner's name to check; the validity cases below
  // use 0x11 for one with a name. Id and level are cut to eight bits.
  static CityResident Resident(u32 id, u32 level) {
    CityResident r{};
    r.status = 1, r.id = (u8)id, r.level = (u8)level, r.flags = 0;
    return r;
  }
  // The town: set, kind 0, these residents and `departed` people moved out.
  void Fill(std::initializer_list<std::pair<u32, u32>> residents, u32 departed = 0) {
    // This wipes the kind and the owner as well as both lists, so a test that needs either must
    // set it after Fill, not before.
    std::memset(city_, 0, sizeof *city_);
    city_->set = 1;
    u32 i = 0;
    for (auto [id, level] : residents) city_->residents[i++] = Resident(id, level);
    // Moved-out people get ids from 20 up, clear of the resident ids the tests use. Nothing checks
    // the count against the array, so callers must stay within its length.
    for (u32 k = 0; k < departed; k++) city_->departed[k] = Resident(20 + k, 0);
  }
  // This sets the player's zone without running a zone entry. Tests call the update or departure
  // function themselves afterwards.
  void StandIn(u32 zone) { PlayerState_SetZoneID(GameData_GetPlayerState(gd_), (u16)zone); }
  CityState *city_ = nullptr;
  PlayerInfo player_{};
};

TEST_F(Town, ANewTownPicksThirteenDifferentPeopleByWeight) {
  CityState_FillForNewGame(city_, &player_, 1);
  EXPECT_EQ(city_->set, 1);
  EXPECT_EQ(city_->kind, 0) << "the first copy's edition";
  EXPECT_EQ(city_->owner, player_.id);
  EXPECT_EQ(CityState_CountResidents(city_, CITY_LIST_RESIDENTS), 10u);
  EXPECT_EQ(CityState_CountResidents(city_, CITY_LIST_DEPARTED), 3u);
  std::set<u32> ids;
  for (const CityResident &r : city_->residents) {
    ids.insert(r.id);
    EXPECT_EQ(r.level, m1kit::kTownLevelKind0Base + r.id) << "the kind-0 level of its record";
    EXPECT_EQ(CityResident_GetOwnerKind(&r), 1u) << "a kind-0 town names its owner";
    EXPECT_EQ(r.flags, CITY_DAILY_ALL);
  }
  for (u32 i = 0; i < 3; i++) {
    ids.insert(city_->departed[i].id);
    EXPECT_EQ(city_->departed[i].level, 0);
  }
  // Ten residents and three moved-out people share one set, so a repeated id in either list or
  // across both would leave fewer than 13.
  EXPECT_EQ(ids.size(), 13u) << "no id twice across both lists";
  // Records whose weights are all 0: nobody can be picked.
  std::vector<romfix::Bytes> members;
  for (u32 id = 0; id < CITY_RESIDENT_IDS; id++) {
    romfix::Bytes r = m1kit::KitTownResident(id);
    // Bytes 44 and 45 carry the pick weight. With both at 0 in each record, the fill has to finish
    // with empty lists instead of drawing on without end.
    r[44] = r[45] = 0;
    members.push_back(r);
  }
  ASSERT_TRUE(romfix::WriteFile(romfix::ArchivePath(CITY_RESIDENT_ARCHIVE), romfix::Varc(members)));
  CityState fresh{};
  CityState_FillForNewGame(&fresh, &player_, 1);
  EXPECT_EQ(CityState_CountResidents(&fresh, CITY_LIST_RESIDENTS), 0u);
  EXPECT_EQ(CityState_CountResidents(&fresh, CITY_LIST_DEPARTED), 0u);
}

// A day costs 5 levels, and the loss is capped at 105, which is 21 days. Level 100 after 20 days
// is exactly 0 and stays; after 21 it would be -5, so that resident moves out.
TEST_F(Town, EachDayLowersLevelsAndThoseBelowZeroMoveOut) {
  const struct {
    const char *what;
    int days;
    u32 zone;
    std::vector<std::pair<u32, u32>> residents;
    u32 departed;
    std::vector<std::pair<u32, u32>> after;  // list 1 as {id, level}
    u32 departedAfter;
    // Checked only when somebody leaves. In the second case resident 3 goes first and 4 after it;
    // each is put at the front of the list, so 4 is expected there.
    u32 firstDeparted;
  } cases[] = {
      {"no day counts as one", 0, kOutside, {{3, 50}}, 0, {{3, 45}}, 0, 0},
      {"30 days lower by 105, not 150", 30, kOutside, {{3, 100}, {4, 99}}, 0, {}, 2, 4},
      {"21 days lower by 105", 21, kOutside, {{3, 100}}, 0, {}, 1, 3},
      {"20 days lower by 100", 20, kOutside, {{3, 100}}, 0, {{3, 0}}, 0, 0},
      {"with 9 moved out one more goes, the next stays at 1", 30, kOutside, {{3, 10}, {4, 20}}, 9, {{4, 1}}, 10, 3},
      {"in the town they stay at 0", 30, kInTown, {{3, 10}}, 0, {{3, 0}}, 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    std::initializer_list<std::pair<u32, u32>> none{};
    // The case's residents are in a vector, which can't be passed as an initializer list, so Fill
    // clears the town and sets the moved-out people, and the next line writes the residents over
    // the empty entries.
    Fill(none, c.departed);
    for (u32 i = 0; i < c.residents.size(); i++) city_->residents[i] = Resident(c.residents[i].first, c.residents[i].second);
    StandIn(c.zone);
    CityState_DailyUpdate(gd_, c.days, 4);
    // Asserted because the loop below indexes by the expected count. Those left close up to the
    // front: with 9 moved out, resident 3 takes the tenth place, and resident 4 is then found at
    // index 0 with level 1.
    ASSERT_EQ(CityState_CountResidents(city_, CITY_LIST_RESIDENTS), c.after.size());
    for (u32 i = 0; i < c.after.size(); i++) {
      EXPECT_EQ(city_->residents[i].id, c.after[i].first);
      EXPECT_EQ(city_->residents[i].level, c.after[i].second);
    }
    EXPECT_EQ(CityState_CountResidents(city_, CITY_LIST_DEPARTED), c.departedAfter);
    if (c.departedAfter > c.departed) {
      EXPECT_EQ(city_->departed[0].id, c.firstDeparted) << "the last to leave is first";
    }
    for (u32 i = 0; i < CITY_VISITORS; i++) EXPECT_FALSE(CityVisitors_IsSet(GameData_GetCityVisitors(gd_), i));
  }
  // One who reached 0 in the town: flags 1, and the next zone entry outside takes it away.
  EXPECT_EQ(city_->residents[0].flags, CITY_DAILY_ACTION);
  // This continues from the table's last case, which leaves resident 3 at level 0 with the player
  // in the town. That case must stay last, or these checks start from another state.
  CityState_ApplyDepartures(gd_);
  EXPECT_EQ(CityState_CountResidents(city_, CITY_LIST_RESIDENTS), 1u) << "still in the town";
  StandIn(kOutside);
  CityState_ApplyDepartures(gd_);
  EXPECT_EQ(CityState_CountResidents(city_, CITY_LIST_RESIDENTS), 0u);
  EXPECT_EQ(city_->departed[0].id, 3);
}

TEST_F(Town, ALobbyEntryGivesTheVisitBonusOnceAndItsPeopleStandOnTheirPlaces) {
  Fill({{3, 50}, {7, 99}});
  for (CityResident &r : city_->residents) r.flags = CITY_DAILY_ALL;
  city_->residents[0].flags = CITY_DAILY_ALL;
  ZoneSpawnInfo lobby{};
  lobby.zone = 200;
  StandIn(200);
  auto *actors = (FldActSys *)GameData_GetFldActSys(gd_);
  // The zone's own actors are removed first, so the people looked up below must have been placed
  // by the city update.
  FldActSys_DeleteAllActors(actors);
  // The visit adds 3 levels: 50 becomes 53, while 99 would become 102 and is held at 100. The
  // repeated call below finds the bonus already used and changes nothing.
  GameData_UpdateCityForZone(gd_, &lobby);
  EXPECT_EQ(city_->residents[0].level, 53);
  EXPECT_EQ(city_->residents[1].level, 100) << "held at 100";
  GameData_UpdateCityForZone(gd_, &lobby);
  EXPECT_EQ(city_->residents[0].level, 53) << "once a day";
  for (u32 i = 0; i < 2; i++) {
    FldActor *a = FindFieldActor(actors, (u16)(CITY_UID_RESIDENT + city_->residents[i].id));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(CityActor_GetResidentIndex(a), city_->residents[i].id);
    EXPECT_EQ(a->objCode, m1kit::kTownObjCode);
    EXPECT_EQ(a->scriptId, m1kit::kTownScriptBase + 100 + city_->residents[i].id) << "kind 0 at home";
  }
  // A taken visitor slot keeps its first value for the day.
  CityVisitors *v = GameData_GetCityVisitors(gd_);
  // The slots are emptied first so that slot 4 is free and the count starts from 0. The refused
  // second value must then leave the count at 1.
  CityVisitors_Reset(v);
  EXPECT_TRUE(CityVisitors_SetSlot(v, 3001, 4));
  EXPECT_FALSE(CityVisitors_SetSlot(v, 3002, 4));
  EXPECT_EQ(CityVisitors_Get(v, 4), 3001);
  EXPECT_EQ(CityVisitors_Count(v), 1u);
}

TEST_F(Town, AKindOneTownDrawsItsVisitorsAndDailyValuesFromItsResidents) {
  Fill({{3, 90}, {7, 90}, {11, 90}});
  city_->kind = 1;
  StandIn(kOutside);
  std::set<u32> values;
  // The accepted values are built from the kit's saved resident ids, so the ids given to Fill
  // above must be among those for the checks to hold.
  for (u32 id : m1kit::kTownSavedResidents) values.insert(m1kit::kTownVisitorValueBase + id);
  u32 visitors = 0;
  // Eight single days at 5 levels each take 90 down to 50, so nobody moves out during the loop and
  // the same three residents can be drawn from on each day.
  for (int day = 0; day < 8; day++) {
    CityState_DailyUpdate(gd_, 1, 0);
    const CityVisitors *v = GameData_GetCityVisitors(gd_);
    for (u32 i = 0; i < CITY_VISITORS; i++) {
      if (!CityVisitors_IsSet(v, i)) continue;
      visitors++;
      EXPECT_TRUE(values.count((u32)CityVisitors_Get(v, i))) << "a resident's visitor";
    }
    const CityDaily *d = GameData_GetCityDaily(gd_);
    ASSERT_TRUE(values.count(CityDaily_GetA(d)));
    const u32 id = CityDaily_GetA(d) - m1kit::kTownVisitorValueBase;
    // B is laid out as three values for each id: id 7 has offsets 21 to 23 from the base. The
    // subtraction is unsigned, so a B below the resident's range wraps to a huge number and fails
    // the check as well.
    const u32 k = CityDaily_GetB(d) - m1kit::kTownDailyBBase - 3 * id;
    EXPECT_LT(k, 3u) << "B is one of the same resident's three candidates";
  }
  // Three residents over eight days give 24 chances at 50 percent; if the draws are independent,
  // about one run in 17 million would see no visitor.
  EXPECT_GT(visitors, 0u) << "each resident visits at its record's 50 percent";
  // Its pages: two residents a page, their two shown values each.
  u16 pairs[4];
  u32 count = 0;
  // The count is of values, not of residents. Page 0 holds residents 3 and 7, so index 2 is the
  // second one's id and index 3 is that id plus 100.
  CityState_GetResidentPagePairs(city_, pairs, &count, 0, 0);
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(pairs[2], 7);
  EXPECT_EQ(pairs[3], 107);
  CityState_GetResidentPagePairs(city_, pairs, &count, 1, 0);
  EXPECT_EQ(count, 2u) << "the third resident alone";
  EXPECT_EQ(pairs[0], 11);
}

// The kind is kept consistent with the set mark: an unset town loses its kind, and a set town
// whose kind is not usable gets one from the sender's version, 0 for 21 and 1 for 20.
TEST_F(Town, AReceivedTownIsMadeSafeToKeep) {
  const struct {
    const char *what;
    u16 set, kind;
    u8 version;
    u16 setAfter, kindAfter;
  } cases[] = {
      {"set past 1", 3, 0, 21, 1, 0},
      {"reset with a kind", 0, 1, 21, 0, CITY_KIND_UNSET},
      {"set without a kind, from Morvane", 1, 7, 21, 1, 0},
      {"set without a kind, from Lunvane", 1, CITY_KIND_UNSET, 20, 1, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    CityState town{};
    town.set = c.set, town.kind = c.kind;
    town.residents[0] = Resident(31, 10);
    town.residents[1] = Resident(4, 10);
    PlayerInfo sender{};
    sender.version = c.version;
    CityState_Sanitize(&town, &sender);
    EXPECT_EQ(town.set, c.setAfter);
    EXPECT_EQ(town.kind, c.kindAfter);
    // The bad entry is cleared in place and the list is not closed up, so resident 4 is still at
    // index 1.
    EXPECT_EQ(town.residents[0].status, 0) << "id 31 cleared";
    EXPECT_EQ(town.residents[1].id, 4);
  }
}

TEST_F(Town, RecordsAreValidOnlyWithAnIdLevelAndNameInRange) {
  const struct {
    const char *what;
    u8 status, id, level;
    bool terminated, valid;
  } cases[] = {
      {"empty", 0, 0, 0, false, true},
      {"plain", 1, 29, 100, false, true},
      {"id 30", 1, 30, 10, false, false},
      {"level 101", 1, 3, 101, false, false},
      {"owner with a name", 0x11, 3, 10, true, true},
      {"owner without a terminator", 0x11, 3, 10, false, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    CityResident r{};
    r.status = c.status, r.id = c.id, r.level = c.level;
    // The names start without a terminator. The plain case passes even so, since a status of 1
    // doesn't have its name checked; with 0x11 the same name makes the record invalid.
    for (u16 &ch : r.name) ch = 'x';
    if (c.terminated) r.name[7] = 0xFFFF;
    EXPECT_EQ(CityResident_IsValid(&r), c.valid);
    CityResident_Sanitize(&r);
    // Sanitizing must zero an invalid record and leave a valid one alone. An empty record is valid
    // but already zero, hence the second half of the condition.
    EXPECT_EQ(r.id == 0 && r.level == 0 && r.status == 0, !c.valid || c.status == 0);
  }
}

// ---------------------------------------------------------------- the layout

class TownLayout : public Town {
 protected:
  // The reader is needed for Setup alone and is closed before the grid is filled, so the generator
  // must by then hold what it needs. That also lets a test call FillGrid again later.
  void Generate(VisitorTownLayoutGen *gen, VisitorTownGrid *grid) {
    CityResidentData *reader = CityResidentData_Open(0, 0);
    VisitorTownLayoutGen_Clear(gen);
    VisitorTownLayoutGen_Setup(gen, city_, reader);
    CityResidentData_Close(reader);
    VisitorTownGrid_Clear(grid);
    VisitorTownLayoutGen_FillGrid(gen, pattern_.data(), grid);
  }
  // Cells are numbered by rows of eight, so cell 10 is column 2, row 1. The upper 16 bits of a
  // cell are its block; the lower ones hold the kind in bits 8 to 15 and the offset to the anchor
  // in the low byte.
  static u32 Block(const VisitorTownGrid &g, u32 cell) { return VisitorTownGrid_GetCell(&g, cell % 8, cell / 8) >> 16; }
  // The level a kit block stands for.
  static u32 Level(u32 block) { return block % 100 % 8; }
  // Held per test, so a test can change a cell's code before Generate reads it without affecting
  // others.
  romfix::Bytes pattern_ = m1kit::KitTownPattern(0);
};

TEST_F(TownLayout, BlocksFollowTheResidentsAndTheSameTownStandsTheSameWay) {
  using m1kit::KitTownBlock;
  const u32 anchor = m1kit::kTownAnchorCell, second = m1kit::kTownSecondAnchorCell;
  VisitorTownLayoutGen gen;
  VisitorTownGrid grid{};
  // No residents: range 1, level 0 everywhere, only the parity varies.
  Fill({});
  // The owner is set after Fill, which has just zeroed it.
  city_->owner = 77;
  Generate(&gen, &grid);
  EXPECT_EQ(gen.range, 1);
  EXPECT_EQ(Block(grid, anchor), KitTownBlock(0, VisitorTownLayoutGen_GetParity(0, anchor % 8, anchor / 8), 0));
  EXPECT_EQ(Block(grid, anchor + 1), Block(grid, anchor)) << "a block's second cell takes its anchor's block";
  // The low byte 1 says that this cell's anchor is one column to the left, so its block comes from
  // there.
  EXPECT_EQ(VisitorTownGrid_GetCell(&grid, (anchor + 1) % 8, anchor / 8) & 0xFFFF, 0x0001u);
  EXPECT_EQ(Block(grid, second), KitTownBlock(1, VisitorTownLayoutGen_GetParity(0, second % 8, second / 8), 0));
  EXPECT_EQ(VisitorTownGrid_GetCell(&grid, 0, 0), 0xFFFFFF00u) << "an empty code keeps the cleared cell";
  const u32 bad = m1kit::kTownBadKindCell;
  EXPECT_EQ(VisitorTownGrid_GetCell(&grid, bad % 8, bad / 8) >> 8 & 0xFF, RESORT_KIND_EMPTY) << "a kind past the tables";
  EXPECT_TRUE(VisitorTownGrid_Contains(&grid, 1, Block(grid, second)));
  EXPECT_FALSE(VisitorTownGrid_Contains(&grid, 0, Block(grid, second)));
  // Ten residents: 8 + a draw held at 7.
  Fill({{0, 50}, {1, 50}, {2, 50}, {3, 50}, {4, 50}, {5, 50}, {6, 50}, {7, 50}, {8, 50}, {9, 50}});
  Generate(&gen, &grid);
  // The ids 0 to 9 add up to 45.
  EXPECT_EQ(gen.idSum, 45);
  // The base of 8 is already past the top level, so the result is 7 whatever is drawn and can be
  // compared exactly.
  EXPECT_EQ(Level(Block(grid, anchor)), 7u);
  // Filling again from the same generator gives the same grid.
  const VisitorTownGrid first = grid;
  // There is no new Setup before this second fill. An equal grid shows that filling doesn't use up
  // or change the generator's state.
  VisitorTownLayoutGen_FillGrid(&gen, pattern_.data(), &grid);
  EXPECT_EQ(std::memcmp(&first, &grid, sizeof grid), 0);
}

TEST_F(TownLayout, AnAnchorOffsetOutsideTheGridMakesNoBlock) {
  // Cell 8 (row 1, column 0) points one cell left, past the grid's edge.
  pattern_[16] = 0x01, pattern_[17] = 0x00;
  Fill({});
  VisitorTownLayoutGen gen;
  VisitorTownGrid grid{};
  Generate(&gen, &grid);
  // A code takes two bytes, low byte first, so cell 8 is at bytes 16 and 17. Its offset of 1 would
  // put the anchor in column -1, and the cell keeps its cleared value.
  EXPECT_EQ(VisitorTownGrid_GetCell(&grid, 0, 1), 0xFFFFFF00u);
}

// ---------------------------------------------------------------- the object set

TEST_F(Town, TheObjectSetShowsTheTownAndWritesChangesBackOnlyAtHome) {
  Fill({{3, 50}, {7, 15}, {11, 90}});
  // Only resident 3 gets its daily flags, which the talk bonus below needs and uses up.
  city_->residents[0].flags = CITY_DAILY_ALL;
  ResortMap *map = ResortMap_Create(0);
  EXPECT_EQ(ResortMap_GetResidentCount(map), 0u) << "nothing loaded";
  ResortMap_Setup(map, city_, FALSE, 0);
  EXPECT_EQ(ResortMap_GetResidentCount(map), 3u);
  EXPECT_EQ(ResortMap_GetResidentSlot(map, 30), nullptr);
  // Id 4 is in range but not living here, while 30 is past the last id; both give null, so callers
  // must test the slot.
  EXPECT_EQ(ResortMap_GetResidentSlot(map, 4), nullptr);
  VisitorTownResidentSlot *slot = ResortMap_GetResidentSlot(map, 7);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->extra1, m1kit::kTownResidentX + 2) << "the second position";
  EXPECT_EQ(ResortMapSlot_GetResidentData(slot)[6], m1kit::kTownLevelKind0Base + 7);
  // The bonus is 10 levels, 50 to 60, and it reaches the town itself, not just the object set's
  // slot.
  ResortMap_RaiseResidentLevel(map, 3);
  EXPECT_EQ(city_->residents[0].level, 60) << "the talk bonus, written back";
  ResortMap_RaiseResidentLevel(map, 3);
  EXPECT_EQ(city_->residents[0].level, 60) << "once a day";
  EXPECT_TRUE(ResortMap_GetResidentFlag(map, 3));
  ResortMap_ClearResidentFlag(map, 3);
  EXPECT_FALSE(city_->residents[0].flags & CITY_DAILY_ACTION);
  ResortMap_RemoveResident(map, 7);
  EXPECT_EQ(CityState_CountResidents(city_, CITY_LIST_RESIDENTS), 2u);
  ResortMap_RemoveResident(map, 29);  // nobody's
  EXPECT_EQ(CityState_CountResidents(city_, CITY_LIST_RESIDENTS), 2u);
  // The owner's name into a word set slot, as the scripts ask for it.
  CityResident &owned = city_->residents[2];
  // Index 2 is still resident 11's entry although resident 7 has left index 1. The name is written
  // after Setup, so the lookup must read it from the town at the time of the call.
  owned.status = 0x11, owned.name[0] = 'Q', owned.name[1] = 'Z', owned.name[2] = 0xFFFF, owned.ownerId = 77;
  QJL_WordSet *words = QJL_WordSetSystemCreateDefault(0);
  ResortMap_SetResidentNameWord(map, words, 11, 2, 0);
  ASSERT_EQ(words->slots[2].text->length, 2);
  EXPECT_EQ(words->slots[2].text->chars[0], 'Q');
  EXPECT_EQ(words->slots[2].text->chars[1], 'Z');
  QJL_WordSetSystemFree(words);
  // A linked player's town: its moved-out list shown, nothing written.
  CityState other{};
  other.set = 1;
  other.departed[0] = Resident(5, 40);
  other.departed[0].flags = CITY_DAILY_ALL;
  ResortMap_Setup(map, &other, TRUE, 0);
  EXPECT_TRUE(ResortMap_IsLinkedWorld(map));
  EXPECT_NE(ResortMap_GetResidentSlot(map, 5), nullptr);
  // Resident 5 has level 40 and its daily flags set, so a raise would show in an own town. The
  // whole state is compared, which also covers the removal.
  const CityState before = other;
  ResortMap_RaiseResidentLevel(map, 5);
  ResortMap_RemoveResident(map, 5);
  EXPECT_EQ(std::memcmp(&before, &other, sizeof other), 0);
  ResortMap_Free(map);
}

TEST_F(Town, PeopleWhoseBuildingIsAbsentLeaveTheZoneButOneListedTwiceStaysForEither) {
  using m1kit::KitTownBlock;
  ResortMap *map = ResortMap_Create(0);
  EventData *events = EventData_Create(0);
  ZoneNPC people[3] = {};
  for (u16 i = 0; i < 3; i++) people[i].uniqueId = (u16)(50 + i);
  const auto run = [&](u32 block, BOOL linked) {
    events->persons = people, events->personCount = 3;
    // Hiding people moves those who stay to the front of this array and lowers the count, so ids
    // and count are set again for each run.
    for (u16 i = 0; i < 3; i++) people[i].uniqueId = (u16)(50 + i);
    ResortMap_Clear(map);
    VisitorTownGrid_SetCell(&map->grid, 1, 1, 0, (u16)block);
    ResortMap_HideAbsentEntities(map, events, linked, 0);
    std::vector<u16> left;
    for (u32 i = 0; i < events->personCount; i++) left.push_back(people[i].uniqueId);
    return left;
  };
  // Person 0 needs block (0, 2) or (1, 2); person 1 (0, 0) or (1, 0).
  EXPECT_EQ(run(KitTownBlock(0, 1, 2), FALSE), (std::vector<u16>{50, 52})) << "the second of person 0's blocks";
  EXPECT_EQ(run(KitTownBlock(0, 0, 0), FALSE), (std::vector<u16>{51, 52}));
  // Block 999 belongs to neither listed person, so both leave. Person 52 needs no building and
  // stays in each of the runs.
  EXPECT_EQ(run(999, FALSE), (std::vector<u16>{52}));
  EXPECT_EQ(run(999, TRUE), (std::vector<u16>{50, 51, 52})) << "nobody leaves a linked world";
  // The people are a local array of this test, so the event data is detached from it before being
  // freed.
  events->persons = nullptr, events->personCount = 0;
  EventData_Free(events);
  ResortMap_Free(map);
}

// A chunk of the lobby's plane grid: an anchor cell brings its patch's
// ground and buildings, a block's other cell no building, an empty cell
// nothing.
TEST_F(Town, TheLayoutsCellsPatchTheChunkTheyCover) {
  constexpr u32 kCell = LAND_PATCH_CELL_SIZE, kSide = 32;
  // The graphics system is set up before the props and the chunk, and taken down after both are
  // freed.
  QJL_G3DSysCreate(0, 1, 0, 1, 0, 0, nullptr);
  FieldPropSystem *props = FieldPropSystem_Create(0, nullptr, 0);
  AreaData *area = AreaData_Create(0, ZoneData_GetAreaID(m1kit::kZoneA), 0);
  FieldPropSystem_LoadArea(props, m1kit::kZoneA, area, nullptr);
  AreaData_Free(area);
  const FieldChunkParams p = {0x1000, 0, FIELD_CHUNK_VTABLES, nullptr, 0, FIELD_CHUNK_PROP_SLOTS};
  FieldChunk *chunk = FieldChunk_Create(&p, 0);
  // The 0xEE filling makes an untouched cell recognisable later. The header's first two bytes then
  // give the side length, 32, low byte first.
  std::vector<u8> grid(LAND_PATCH_GRID_HEADER + kSide * kSide * kCell, 0xEE);
  grid[0] = kSide, grid[1] = 0;
  ResortMap *map = ResortMap_Create(0);
  VisitorTownGrid_SetCell(&map->grid, 5, 2, 0x0000, 0);  // patch 0's anchor: ground and a building
  VisitorTownGrid_SetCell(&map->grid, 6, 2, 0x0001, 0);  // its second cell
  const auto cell = [&](u32 x, u32 z) { return grid[LAND_PATCH_GRID_HEADER + (x + z * kSide) * kCell]; };
  // The fifth argument is the next free prop slot, and the result is that slot after the call: an
  // empty cell returns 5 unchanged, the anchor with its building returns 6.
  EXPECT_EQ(ResortMap_ApplyCellToChunk(map, grid.data(), props, chunk, 5, 7, 2, 0), 5u) << "an empty cell";
  EXPECT_EQ(cell(24, 16), 0xEE);
  EXPECT_EQ(ResortMap_ApplyCellToChunk(map, grid.data(), props, chunk, 5, 5, 2, 0), 6u) << "the anchor's building";
  EXPECT_EQ(cell(8, 16), 1) << "the patch's first cell on the chunk's tile (8, 16)";
  // A layout cell covers 8 by 8 tiles and a chunk holds 4 by 4 such cells, so column 5, row 2
  // begins at tile (8, 16) and ends at (15, 23). The kit numbers the patch's tiles from 1 to 64.
  EXPECT_EQ(cell(15, 23), 64);
  EXPECT_EQ(ResortMap_ApplyCellToChunk(map, grid.data(), props, chunk, 6, 6, 2, 0), 6u) << "no building twice";
  ResortMap_Free(map);
  FieldChunk_Free(chunk);
  FieldPropSystem_Free(props);
  QJL_G3DSysFree();
}

// ---------------------------------------------------------------- the running game

// The kit's saved game in lobby zone 200 with the kit's town, its clock
// stamped at `stamp` (month, day at 17:50) of 2027.
class TownRun : public m1test::FieldRunTest {
 protected:
  void TearDown() override {
    // The variable belongs to the whole process and would otherwise still set the clock for tests
    // that run after this one.
    unsetenv("QZPORT_BENCH_CLOCK");
    FieldRunTest::TearDown();
  }
  static std::vector<romfix::Bytes> Saved(u32 month, u32 day, u16 kind = 0) {
    std::vector<romfix::Bytes> save = m1test::SavedGame();
    m1test::SavePut16(save[28], m1test::kSavedPlayerMirror, 200);
    save[43] = m1kit::KitSavedTown();
    m1test::SavePut16(save[27], 4 + 2 * 7, 0xFFFF);  // a name of seven, as the name entry gives
    // The town block was replaced as a whole above, so the kind has to be written after that.
    m1test::SavePut16(save[43], 2, kind);
    AdventureTime t{};
    t.valid = 1;
    t.date = {27, month, day, 0};
    t.time = {17, 50, 0};
    // The day number is derived from the date, so the date must be filled in first. The year
    // counts from 2000.
    t.day = (u32)RTC_ConvertDateToDay(&t.date);
    std::memcpy(save[37].data() + ADVENTURE_TIME_AT, &t, sizeof t);
    return save;
  }
  struct Seen {
    u32 residents = 0, camera = 0, level = 0;
    VisitorTownGrid grid{};
    CityState town{};
  };
  // The arguments are the date of the save; the clock stays fixed at 10 March. What the test needs
  // is copied out inside the callback, because the pointers belong to the running game.
  Seen Continue(u32 month, u32 day) {
    setenv("QZPORT_BENCH_CLOCK", "2027-03-10T17:50:30", 1);
    Seen s;
    // ASSERT_TRUE can't be used here because it returns without a value and this function returns
    // a Seen.
    EXPECT_TRUE(ContinueIntoTheField(
        [&](GSYS *gsys) {
          auto *field = (Field *)GSYS_GetField(gsys);
          ResortMap *map = FieldG3DMapper_GetVisitorTown(field->g3dMapper);
          s.residents = ResortMap_GetResidentCount(map);
          s.camera = (u32)FieldCamera_GetDefaultsIndex(field->camera);
          s.grid = map->grid;
          s.town = *(CityState *)GameData_GetMyCityState(GSYS_GetGameData(gsys));
        },
        0, nullptr, Saved(month, day)));
    return s;
  }
};

// The level of the kit block on the layout's first anchor.
static u32 AnchorLevel(const VisitorTownGrid &grid) {
  const u32 anchor = m1kit::kTownAnchorCell;
  // The block is the upper half of the cell; its last two digits modulo 8 give the level, so a
  // block of 315 would give 15 and then 7.
  return (VisitorTownGrid_GetCell(&grid, anchor % 8, anchor / 8) >> 16) % 100 % 8;
}

TEST_F(TownRun, OnTheSavedDayTheLobbyShowsTheSavedThree) {
  const Seen same = Continue(3, 10);
  EXPECT_EQ(same.residents, 3u);
  EXPECT_EQ(same.camera, m1kit::KitTownCamera(3));
  EXPECT_EQ(same.town.residents[0].level, m1kit::kTownSavedLevels[0]) << "no day passed";
  // The level includes a draw, so only a lower bound is checked.
  EXPECT_GE(AnchorLevel(same.grid), 2u) << "three residents: level 2 and up";
}

TEST_F(TownRun, AThirtyDayJumpMovesTheResidentsOutBeforeTheLobbyIsLaidOut) {
  // From 8 February to 10 March 2027 is 20 days plus 10, so 30. The capped loss of 105 would take
  // any level up to 100 below zero, so it is the full moved-out list of 10 that keeps the third
  // resident.
  const Seen jumped = Continue(2, 8);
  // 8 had moved out: two more go, the third stays at level 1.
  EXPECT_EQ(jumped.residents, 1u);
  EXPECT_EQ(jumped.town.residents[0].id, m1kit::kTownSavedResidents[2]);
  EXPECT_EQ(jumped.town.residents[0].level, 1);
  EXPECT_EQ(CityState_CountResidents(&jumped.town, CITY_LIST_DEPARTED), 10u);
  EXPECT_EQ(jumped.town.departed[0].id, m1kit::kTownSavedResidents[1]);
  EXPECT_EQ(jumped.camera, m1kit::KitTownCamera(1));
  EXPECT_LE(AnchorLevel(jumped.grid), 1u) << "one resident: level 0 or 1";
}

// A kind-1 town opens its edition's zones on the continue road; a new
// game's town, set up in the running game, closes them again with the
// first copy's kind 0.
TEST_F(TownRun, TheTownsKindOpensOrClosesItsEditionsZones) {
  setenv("QZPORT_BENCH_CLOCK", "2027-03-10T17:50:30", 1);
  u32 continued = 0, fresh = 0;
  CityState town{};
  CityDaily daily{};
  ASSERT_TRUE(ContinueIntoTheField(
      [&](GSYS *gsys) {
        // Read before the town is replaced, while the saved kind 1 still applies.
        continued = GetVersionedMapChangeZoneNum(10);
        // As a new game's game data holds it: no town yet.
        auto *own = (CityState *)GameData_GetMyCityState(GSYS_GetGameData(gsys));
        std::memset(own, 0, sizeof *own);
        // The cleared memory would read as kind 0, which is a real kind, so the unset mark has to
        // be written after the memset.
        own->kind = CITY_KIND_UNSET;
        EventFieldFirst_SetupCity(gsys);
        fresh = GetVersionedMapChangeZoneNum(10);
        // The town and the daily values are copied here because the checks run after the game has
        // ended.
        town = *(CityState *)GameData_GetMyCityState(GSYS_GetGameData(gsys));
        daily = *GameData_GetCityDaily(GSYS_GetGameData(gsys));
      },
      0, nullptr, Saved(3, 10, 1)));
  EXPECT_EQ(continued, 11u) << "the kit's replacement 10 -> 11";
  EXPECT_EQ(fresh, 10u);
  EXPECT_EQ(town.kind, 0);
  EXPECT_EQ(CityState_CountResidents(&town, CITY_LIST_RESIDENTS), 10u);
  EXPECT_EQ(CityState_CountResidents(&town, CITY_LIST_DEPARTED), 3u);
  EXPECT_EQ(daily.a, 0) << "a kind-0 town's daily values";
  EXPECT_EQ(daily.b, 10);
}

}  // namespace m1_resort_test
