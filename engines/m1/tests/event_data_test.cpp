// The zone event file read from archive 125: its tables and init scripts,
// the files that don't fit, and the searches over background entities,
// triggers and warps with the setters that change the loaded copy.
#include <cstring>
#include <string>
#include <vector>

#include "creature_test.h"
#include "romfix/mapfix.h"
#include "m1/event_data.h"
#include "m1/event_work.h"
#include "m1/zone_data.h"

using namespace QZ_NS;

namespace m1_event_data_test {

// A temporary's address, good for the full expression it stands in.
template <class T> static const T *Addr(const T &v) { return &v; }

using romfix::Bytes;
using romfix::ZoneEventBg;
using romfix::ZoneEventTrigger;
using romfix::ZoneEventWarp;

// A grid position in world units.
VEC_Vec At(s32 x, s32 y, s32 z) { return {x * 4096, y * 4096, z * 4096}; }
// The centre of a tile at a height in world units.
VEC_Vec Tile(s32 tx, s32 y, s32 tz) { return At(tx * 16 + 8, y, tz * 16 + 8); }

// Each test builds a zone event file in memory, loads it as zone A's and searches the loaded copy.
// The event work starts at zero, so every flag is clear and a condition on a nonzero value is
// unmet until the test sets it.
class EventDataTest : public m1test::CreatureTest {
 protected:
  // The zone data system has to be up before a file is loaded, since Load asks it for zone A's
  // member number.
  void SetUp() override {
    CreatureTest::SetUp();
    InitZoneDataSystem(0);
    std::memset(&work_, 0, sizeof work_);
  }
  // Undone in the reverse order of the set-up. The event data is null when a test loaded nothing.
  void TearDown() override {
    if (ed_) EventData_Free(ed_);
    FreeZoneDataSystem();
    CreatureTest::TearDown();
  }
  // The file stands as the member zone A names.
  void Load(const Bytes &file) {
    // The archive holds the same file id + 1 times, so the member numbered id exists: for id 3,
    // members 0 to 3.
    romfix::WriteFile(romfix::ArchivePath(EVENT_DATA_ARC_ENTITIES),
                      romfix::Varc(std::vector<Bytes>(GetZoneEntitiesID(m1kit::kZoneA) + 1, file)));
    // A test may load several files in turn; the previous event data is freed first so that it
    // doesn't leak.
    if (ed_) EventData_Free(ed_);
    ed_ = EventData_Create(0);
    EventData_Reset(ed_);
    EventData_LoadZone(ed_, m1kit::kZoneA, 0);
  }
  void LoadTriggers(const std::vector<ZoneEventTrigger> &t) { Load(romfix::ZoneEventFile({}, {}, {}, t)); }
  EventData *ed_ = nullptr;
  EventWork work_;
};

TEST_F(EventDataTest, TheFilesTablesPeopleAndInitScriptsAreLoaded) {
  // The record is 36 bytes with little-endian fields, so setting the low byte is enough: byte 0
  // the id, 10 the script, 28 and 30 the grid x and z.
  Bytes person(36, 0);
  person[0] = 5, person[10] = 0x21, person[28] = 4, person[30] = 6;
  // One entry in each table, so every count below must read 1; the last argument is the init
  // script's bytes.
  Load(romfix::ZoneEventFile({{11, 0, 4, 0, 3, 4, 0}}, {person}, {{m1kit::kZoneB, 0, 2, 0, 0, 40, 0, 56, 1, 1, 0}},
                             {{12, 0, 0, 0, 0, 2, 2, 1, 1, 0}}, Bytes{0x34, 0x12, 0, 0}));
  EXPECT_EQ(ed_->zone, (s16)m1kit::kZoneA);
  EXPECT_EQ(ed_->bgCount, 1);
  EXPECT_EQ(GetZoneNPCsCount(ed_), 1u);
  // It is given no position: with the file's single warp loaded it answers 1.
  EXPECT_EQ(GetWarpAtPosition(ed_), 1u);
  EXPECT_EQ(ed_->triggerCount, 1);
  EXPECT_EQ(ed_->savedCounts[2], 1);
  const ZoneNPC *p = GetZoneNPCs(ed_);
  EXPECT_EQ(p->uniqueId, 5);
  EXPECT_EQ(p->scriptId, 0x21);
  EXPECT_EQ(p->gx, 4);
  EXPECT_EQ(p->gz, 6);
  ASSERT_NE(GetZoneInitScrPointer(ed_), nullptr);
  EXPECT_EQ(GetZoneInitScrPointer(ed_)[0], 0x34);
  EXPECT_EQ(GetZoneWarpByID(ed_, 0)->destZone, m1kit::kZoneB);
  // Ids count from 0, so with one warp id 1 is already past the end and gives null.
  EXPECT_EQ(GetZoneWarpByID(ed_, 1), nullptr);
  EXPECT_TRUE(IsEncountDataLoaded(ed_));
  // The setters change the loaded copy; a reload brings the file's values back.
  SetZoneNPCSCRID(ed_, 0, 99);
  // Index 1 is past the single person; person 0 must still read 99 afterwards.
  SetZoneNPCSCRID(ed_, 1, 98);
  // The arguments after the index are direction, x, height and z; 0x20000 is 32.0 in fixed point.
  SetZoneNPCLocation(ed_, 0, 3, 7, 0x20000, 8);
  EXPECT_EQ(p->scriptId, 99);
  EXPECT_EQ(p->gx, 7);
  EXPECT_EQ(p->dir, 3);
  EventData_LoadEntities(ed_, m1kit::kZoneA);
  // The table is asked for again after the reload instead of trusting the old pointer.
  EXPECT_EQ(GetZoneNPCs(ed_)->scriptId, 0x21);
  EXPECT_EQ(GetZoneNPCs(ed_)->gx, 4);
  // A reset leaves no tables and no init scripts until the next load.
  EventData_Reset(ed_);
  EXPECT_EQ(GetZoneNPCsCount(ed_), 0u);
  EXPECT_EQ(GetZoneWarpByID(ed_, 0), nullptr);
  EXPECT_EQ(GetZoneInitScrPointer(ed_), nullptr);
  EXPECT_FALSE(IsEncountDataLoaded(ed_));
}

TEST_F(EventDataTest, AFileThatDoesNotFitLeavesTheZoneWithoutEntities) {
  // A background entity lists script, kind, facing rule, rail mark, x, z and height: script 11 on
  // tile 3, 4 at height 0.
  const Bytes good = romfix::ZoneEventFile({{11, 0, 4, 0, 3, 4, 0}}, {}, {}, {});
  Bytes overLong = good;
  // One byte over the limit; the case of exactly EVENT_FILE_MAX bytes must still load.
  overLong.resize(EVENT_FILE_MAX + 1, 0);
  Bytes tablesPast = good;
  tablesPast[6] = 3;  // three warps the file doesn't hold
  Bytes initPast = good;
  // The first bytes are the init scripts' offset, low byte first: 0x0FF0, or 4080, lies far past
  // this small file.
  initPast[0] = 0xF0, initPast[1] = 0x0F;
  const struct {
    const char *what;
    Bytes file;
    bool refused;
  } cases[] = {{"fits", good, false},
               {"the whole buffer", [&] { Bytes b = good; b.resize(EVENT_FILE_MAX, 0); return b; }(), false},
               {"longer than the buffer", overLong, true},
               {"tables past its end", tablesPast, true},
               {"init offset past its end", initPast, true},
               {"shorter than its head", Bytes{0, 0, 0, 0, 1}, true}};
  for (const auto &c : cases) {
    testing::internal::CaptureStderr();
    Load(c.file);
    const std::string err = testing::internal::GetCapturedStderr();
    // A refused file gives nothing at all: the one with too many warps has a good background
    // table, yet its count must read 0 too.
    EXPECT_EQ(ed_->bgCount, c.refused ? 0 : 1) << c.what;
    EXPECT_EQ(GetZoneInitScrPointer(ed_) == nullptr, c.refused) << c.what;
    EXPECT_EQ(CheckProxyEntityEventGrid(ed_, &work_, Addr(Tile(3, 0, 4)), 0), c.refused ? (u16)EVENT_NONE : (u16)11) << c.what;
    // The message is checked both ways, so a file that fits must not print it.
    EXPECT_EQ(err.find("the zone has no entities") != std::string::npos, c.refused) << c.what << ": " << err;
  }
}

TEST_F(EventDataTest, TriggersMatchByDirectionConditionAndArea) {
  // 0: direction-free at tiles 2-3 x 5 at height 16; 1: facing up,
  // conditioned on 0x4001 = 7; 2: a touch trigger; 3: a rail trigger.
  LoadTriggers({{100, 0, 0, 0, 0, 2, 5, 2, 1, 16},
                {101, 7, 0x4001, 1, 0, 8, 8, 1, 1, 0},
                {102, 0, 0, TRIGGER_DIR_TOUCH, 0, 12, 12, 1, 1, 0},
                {103, 2, 0x4002, 0, 1, 4, 10, (u16)-2, 5, 3}});
  // The height test is half-open around the trigger's 16: 16 - 2 = 14 is in, 16 + 2 = 18 is out.
  // Tiles work the same way, so x 2 with width 2 covers 2 and 3.
  const struct {
    const char *what;
    VEC_Vec pos;
    u32 direction;
    u16 script;
  } cases[] = {
      {"direction-free, asked for with 9", Tile(2, 16, 5), TRIGGER_DIR_ANY, 100},
      {"direction-free, never for a direction", Tile(2, 16, 5), 0, EVENT_NONE},
      {"its last tile", Tile(3, 16, 5), TRIGGER_DIR_ANY, 100},
      {"x + width is out", Tile(4, 16, 5), TRIGGER_DIR_ANY, EVENT_NONE},
      {"height 14 in", Tile(2, 14, 5), TRIGGER_DIR_ANY, 100},
      {"height 17 in", Tile(2, 17, 5), TRIGGER_DIR_ANY, 100},
      {"height 18 out", Tile(2, 18, 5), TRIGGER_DIR_ANY, EVENT_NONE},
      {"height 13 out", Tile(2, 13, 5), TRIGGER_DIR_ANY, EVENT_NONE},
      {"condition unmet", Tile(8, 0, 8), 0, EVENT_NONE},
      {"a touch trigger is no directional one", Tile(12, 0, 12), TRIGGER_DIR_ANY, EVENT_NONE},
  };
  for (const auto &c : cases) EXPECT_EQ(GetTriggerSCRIDAtPosGrid(ed_, &work_, &c.pos, c.direction), c.script) << c.what;
  *EventWork_GetWkPtr(&work_, 0x4001) = 6;
  EXPECT_EQ(GetTriggerSCRIDAtPosGrid(ed_, &work_, Addr(Tile(8, 0, 8)), 0), EVENT_NONE) << "6 is not 7";
  *EventWork_GetWkPtr(&work_, 0x4001) = 7;
  // Trigger 101 stores direction 1 but answers to 0, facing up: a stored 0 means direction-free,
  // so the stored values are not the ones asked with.
  EXPECT_EQ(GetTriggerSCRIDAtPosGrid(ed_, &work_, Addr(Tile(8, 0, 8)), 0), 101);
  EXPECT_EQ(GetTriggerSCRIDAtPosGrid(ed_, &work_, Addr(Tile(8, 0, 8)), 1), EVENT_NONE) << "facing down";
  // Touch triggers: found by position alone; their condition isn't asked by the cover test.
  EXPECT_EQ(GetSCRIDOfCollidingTriggerAtLocation(ed_, &work_, Addr(Tile(12, 0, 12))), 102);
  EXPECT_TRUE(EventData_CheckTouchTriggerAtPos(ed_, Addr(Tile(12, 0, 12))));
  // Trigger 100 does cover this spot, but it is not a touch trigger.
  EXPECT_FALSE(EventData_CheckTouchTriggerAtPos(ed_, Addr(Tile(2, 16, 5))));
  // The quicksand search has no height test.
  EXPECT_EQ(FindQuicksandTrigger(ed_, &work_, Addr(Tile(2, 40, 5)), TRIGGER_DIR_ANY)->script, 100);
  // Rail: index 4, front 10-14, side -2 to 0, always conditioned.
  RailLocation loc{4, RAIL_AT_LINE, 0, -2, 14};
  // The place is inside the area, but work 0x4002 is still 0 and the trigger wants 2.
  EXPECT_EQ(GetTriggerSCRIDAtPosRail(ed_, &work_, &loc), EVENT_NONE);
  *EventWork_GetWkPtr(&work_, 0x4002) = 2;
  // Both values sit on an edge that counts: side -2 is the first in, front 14 the last (10 + 5 -
  // 1).
  EXPECT_EQ(GetTriggerSCRIDAtPosRail(ed_, &work_, &loc), 103);
  loc.progress = 15;
  // Front 10 with length 5 ends before 15.
  EXPECT_EQ(GetTriggerSCRIDAtPosRail(ed_, &work_, &loc), EVENT_NONE);
  loc = {4, RAIL_AT_LINE, 0, 1, 10};
  EXPECT_EQ(GetTriggerSCRIDAtPosRail(ed_, &work_, &loc), EVENT_NONE) << "side -2 + 3 is out";
  VEC_Vec centre;
  // The centre is the corner plus half the size: x is 32 + 16 = 48 units for two tiles, z is 80 +
  // 8 = 88, and the height is taken over unchanged.
  GetTriggerCenterPos(&ed_->triggers[0], &centre);
  EXPECT_EQ(centre.x, (2 * 16 + 2 * 8) * 4096);
  EXPECT_EQ(centre.z, (5 * 16 + 8) * 4096);
  EXPECT_EQ(centre.y, 16 * 4096);
}

TEST_F(EventDataTest, BackgroundEntitiesNeedTheirFacingAndHiddenItemsTheirFlag) {
  Load(romfix::ZoneEventFile({{20, 0, 1, 0, 3, 3, 16},
                              {21, BG_KIND_HIDDEN_ITEM, 0, 0, 5, 5, 0},
                              {22, 0, 7, 0, 6, 6, 0},
                              {23, 0, 4, 1, 4 | 9 << 16, (u16)-1, 0},
                              {24, 0, 5, 0, 7, 7, 0}},
                             {}, {}, {}));
  const struct {
    const char *what;
    VEC_Vec pos;
    u32 facing;
    u16 script;
  } cases[] = {
      {"rule 1 facing right", Tile(3, 16, 3), 3, 20},     {"rule 1 facing left", Tile(3, 16, 3), 2, EVENT_NONE},
      {"rule 1 facing up", Tile(3, 16, 3), 0, EVENT_NONE}, {"height 14 in", Tile(3, 14, 3), 3, 20},
      {"height 18 out", Tile(3, 18, 3), 3, EVENT_NONE},    {"hidden item facing up", Tile(5, 0, 5), 0, 21},
      {"hidden item facing down", Tile(5, 0, 5), 1, 21},  {"rule 7 never", Tile(6, 0, 6), 0, EVENT_NONE},
      {"rule 7 never, down", Tile(6, 0, 6), 1, EVENT_NONE}, {"rule 5 left", Tile(7, 0, 7), 2, 24},
      {"rule 5 not up", Tile(7, 0, 7), 0, EVENT_NONE},
  };
  // The facings are 0 up, 1 down, 2 left, 3 right. Each pair of rows for a rule has one facing
  // that must match and one that must not, except rule 7, which matches neither facing tried.
  for (const auto &c : cases) EXPECT_EQ(CheckProxyEntityEventGrid(ed_, &work_, &c.pos, c.facing), c.script) << c.what;
  // The flag's number is derived from the script id. It is set only after the table has run, as
  // the table expects the item to be there.
  EventWork_FlagSet(&work_, GetHiddenItemEventFlagNoBySCRID(21));
  EXPECT_EQ(CheckProxyEntityEventGrid(ed_, &work_, Addr(Tile(5, 0, 5)), 0), EVENT_NONE) << "found";
  const RailLocation rail{4, RAIL_AT_LINE, 0, -1, 9};
  EXPECT_EQ(CheckProxyEntityEventRail(ed_, &work_, &rail, 1), 23);
  const RailLocation elsewhere{4, RAIL_AT_LINE, 0, 0, 9};
  // Line and front agree but side 0 is not -1, so the whole place has to match.
  EXPECT_EQ(CheckProxyEntityEventRail(ed_, &work_, &elsewhere, 1), EVENT_NONE);
  // The setter moves grid entities (height in tiles) and leaves rail ones.
  SetBGEntityLocation(ed_, 0, 9, 1, 10);
  // One tile of height is stored as 16 units, and rule 1 still asks for facing right.
  EXPECT_EQ(CheckProxyEntityEventGrid(ed_, &work_, Addr(Tile(9, 16, 10)), 3), 20);
  // Writing a tile x here would overwrite the packed line and front, so the entity must still be
  // found at its old place.
  SetBGEntityLocation(ed_, 3, 1, 1, 1);
  EXPECT_EQ(CheckProxyEntityEventRail(ed_, &work_, &rail, 1), 23);
  SetBGEntityLocation(ed_, 5, 1, 1, 1);  // past the count: nothing
}

TEST_F(EventDataTest, TheWarpSettersChangeGridWarpsWithinTheCount) {
  Load(romfix::ZoneEventFile({}, {}, {{9, 1, 2, 0, 0, 40, 0, 56, 1, 1, 0}, {9, 2, 2, 0, 1, 3, 4, 5, 2, 2, 0}}, {}));
  // Tiles become units at the tile's centre for x and z (3 * 16 + 8 = 56, 4 * 16 + 8 = 72), but
  // the height is a plain multiple, 1 * 16.
  SetZoneWarpLocation(ed_, 0, 3, 1, 4);
  const ZoneWarp *grid = GetZoneWarpByID(ed_, 0);
  EXPECT_EQ(grid->x, 3 * 16 + 8);
  EXPECT_EQ(grid->height, 16);
  EXPECT_EQ(grid->z, 4 * 16 + 8);
  // The second warp is marked as a rail one, so its 3, 4, 5 must stay as the file gave them.
  SetZoneWarpLocation(ed_, 1, 7, 7, 7);
  const ZoneWarp *rail = GetZoneWarpByID(ed_, 1);
  EXPECT_EQ(rail->x, 3);
  EXPECT_EQ(rail->height, 4);
  EXPECT_EQ(rail->z, 5);
  EXPECT_FALSE(IsWarpZoneOrWarpID0xFFFF(rail));
  // Unlike the location setter, this one does act on a rail warp. It changes the loaded entry in
  // place, so the pointer taken before sees it.
  EventData_DisableWarp(ed_, 1);
  // With two warps, index 2 is the first past the count.
  EventData_DisableWarp(ed_, 2);
  EXPECT_TRUE(IsWarpZoneOrWarpID0xFFFF(rail));
  EXPECT_EQ(rail->destZone, EVENT_NONE);
  // Disabling one warp must leave its neighbour usable.
  EXPECT_FALSE(IsWarpZoneOrWarpID0xFFFF(grid));
}

}  // namespace m1_event_data_test
