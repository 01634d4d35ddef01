// Zone headers and their one-zone cache, the substitutions and the tables
// over the kit's zone archives; the zone's entities with their warps,
// triggers and background events over small entity files.
#include <cstring>
#include <vector>

#include "m2_test.h"
#include "m2/event_data.h"
#include "m2/event_work.h"
#include "m2/zone_data.h"

using namespace QZ_NS;
using m2test::M2Test;
using romfix::Bytes;

// Hidden item i has flag 2820 + i when the cases ask for it (script 4 is
// item 0), else no flag.
namespace {
// The fixtures do not reset this, so a case that sets it has to put it back to false before it
// ends.
bool gHiddenFlags;
}  // namespace
extern "C" u32 __real__ZN3kav31GetHiddenItemEventFlagNoBySCRIDEj(u32 script);
extern "C" u32 __wrap__ZN3kav31GetHiddenItemEventFlagNoBySCRIDEj(u32 script) {
  return gHiddenFlags ? 2820 + script - 4 : __real__ZN3kav31GetHiddenItemEventFlagNoBySCRIDEj(script);
}

namespace {

// Appends the low byte first and drops anything above 16 bits, so 0xFFFF becomes FF FF.
void Put16(Bytes &b, std::initializer_list<int> v) {
  for (int x : v) {
    b.push_back((uint8_t)x);
    b.push_back((uint8_t)(x >> 8));
  }
}
// Low half first, which together with Put16 gives a little-endian 32-bit value.
void Put32(Bytes &b, std::initializer_list<int> v) {
  for (int x : v) {
    Put16(b, {x & 0xFFFF});
    Put16(b, {(x >> 16) & 0xFFFF});
  }
}

class Zones : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    // The archives have to be in place before InitZoneDataSystem, which builds the tables from
    // them.
    for (const char *a : {"a/0/1/2", "a/0/8/0", "a/0/8/1", "a/1/4/9", "a/1/2/6", "a/1/2/7", "a/0/5/6"}) UseKitArchive(a);
    InitZoneDataSystem(0);
  }
  void TearDown() override {
    FreeZoneDataSystem();
    M2Test::TearDown();
  }
};

// The kit's zone z: matrix z % 4, script 1000 + z, music 3000 + 4z + season,
// encounter z with z % 8 above, parent z / 2, place z shown as type 1,
// weather z % 64, flags 0x5400 | z % 32, fly position (z, z + 1, z + 2).
TEST_F(Zones, HeaderFields) {
  EXPECT_EQ(GetZoneMatrixId(7), 3u);
  EXPECT_FALSE(GetIsZoneMatrix0(7));
  EXPECT_EQ(ZoneData_GetScriptDatID(7), 1007u);
  // 3000 + 4 * 7 + 2 = 3030. Season 4 in the next check lies past the four seasons and answers 0.
  EXPECT_EQ(DecideZoneHeaderBGMID(7, 2), 3030);
  EXPECT_EQ(DecideZoneHeaderBGMID(7, 4), 0);
  EXPECT_EQ(GetZoneEncID(13), 13u);
  EXPECT_EQ(GetZoneEncIDHighest3Bits(13), 5u);
  EXPECT_EQ(GetZoneParentZone(13), 6);
  EXPECT_EQ(ZoneData_GetPlaceNameID(77), 77);
  EXPECT_EQ(GetZoneLocNameDispType(77), 1u);
  // 77 % 64 = 13 for the weather, and 77 % 32 = 13 for the transition effect held in the low bits
  // of the flags.
  EXPECT_EQ(GetZoneEnvFlagsWeather(77), 13u);
  EXPECT_EQ(GetMapTransitionEffectType(77), 13u);
  EXPECT_TRUE(GetZoneFlagsEnableCycling(77));
  EXPECT_TRUE(GetZoneFlagsEnableEscapeRope(77));
  EXPECT_TRUE(GetZoneFlagsEnableCycleSurfBGM(77));
  EXPECT_FALSE(GetZoneFlagsEnableFlyFrom(77));
  EXPECT_EQ(GetZoneEasyChallengeModeLevelAdjust(77), 5);
  VEC_Vec fly;
  LoadZoneFlyPosToVecFx32(9, &fly);
  // One tile is 1 << 16, so zone 9's fly position (9, 10, 11) is scaled by that.
  EXPECT_EQ(fly.x, 9 << 16);
  EXPECT_EQ(fly.z, 11 << 16);
  // Zones past the table read a zeroed header.
  EXPECT_EQ(ZoneData_GetScriptDatID(700), 0u);
}

// A mark put into the cache shows whether a header was read again.
TEST_F(Zones, OneZoneIsCachedAndZone615IsNever) {
  EXPECT_EQ(ZoneData_GetHeader(615)->script, 0);
  // Writes through the returned pointer into the cached header itself. Zone 5's file still says
  // 1005, so 0x77 can only come from the cache.
  ZoneData_GetHeader(5)->script = 0x77;
  EXPECT_EQ(ZoneData_GetScriptDatID(5), 0x77u);
  EXPECT_EQ(ZoneData_GetScriptDatID(615), 0x77u);  // the cache, not read
  // Reading zone 6 replaces the cached header, so the next read of zone 5 goes back to the archive
  // and the mark is gone.
  EXPECT_EQ(ZoneData_GetScriptDatID(6), 1006u);
  EXPECT_EQ(ZoneData_GetScriptDatID(5), 1005u);
}

TEST_F(Zones, Substitutions) {
  EXPECT_EQ(GetVersionedMapChangeZoneNum(10), 10u);
  EXPECT_EQ(ZoneData_GetScriptDatID(10), 1010u);
  SetAllowVersionSpecificZone(0, TRUE);
  EXPECT_EQ(GetVersionedMapChangeZoneNum(10), 20u);
  // Zone 10's own header was read just before the switch, so this also shows that the cached 1010
  // does not survive as the answer.
  EXPECT_EQ(ZoneData_GetScriptDatID(10), 1020u);
  // FALSE asks for the zone's own header, so the substitution is skipped even with the switch on.
  EXPECT_EQ(ZoneData_GetHeaderCore(10, FALSE)->script, 1010);
  // Zones and areas have separate switches: the zone switch is already on, yet the area stays 5
  // until its own is set.
  EXPECT_EQ(ZoneData_GetAreaID(5), 5u);
  SetAllowVersionSpecificArea(0, TRUE);
  EXPECT_EQ(ZoneData_GetAreaID(5), 6u);
  // The city state turns the zone switches off and on.
  u16 city[2];
  CityState_Init(city);
  EXPECT_EQ(CityState_ApplyVersionZones(city), 2u);
  EXPECT_EQ(GetVersionedMapChangeZoneNum(10), 20u);
  // With this word cleared, the next apply turns the switch off and zone 10 stands for itself
  // again.
  city[1] = 0;
  CityState_ApplyVersionZones(city);
  EXPECT_EQ(GetVersionedMapChangeZoneNum(10), 10u);
}

TEST_F(Zones, PlaceNamesSharedByTheEditions) {
  EXPECT_EQ(ZoneData_GetPlaceNameID(113), 112);
  EXPECT_EQ(ZoneData_GetPlaceNameID(112), 112);
  // The second argument chooses which of the pair 112 and 113 is answered, whichever was asked
  // for. Zone 114 is outside the pair and comes back unchanged.
  EXPECT_EQ(GetZoneLocationNameIdx(112, 22), 113u);
  EXPECT_EQ(GetZoneLocationNameIdx(113, 23), 112u);
  EXPECT_EQ(GetZoneLocationNameIdx(114, 22), 114u);
}

TEST_F(Zones, TablesAndTheirMissingAnswers) {
  EXPECT_EQ(GetZoneFogIndex(4), 8u);
  // The value for a missing entry differs by table: 0x0FFFFFFF for fog and static light, 0 for
  // flash flags, -1 for rails and 0xFFFF for cameras. Callers must test for the right one.
  EXPECT_EQ(GetZoneFogIndex(5), 0x0FFFFFFFu);
  EXPECT_EQ(GetZoneStaticLightDataIndex(3), 9u);
  EXPECT_EQ(GetZoneStaticLightDataIndex(4), 0x0FFFFFFFu);
  EXPECT_EQ(GetZoneFlashFlags(3), 0x40u);
  EXPECT_EQ(GetZoneFlashFlags(4), 0u);
  EXPECT_EQ(GetRailIDForZone(401), 1);
  EXPECT_EQ(GetRailIDForZone(5), -1);
  EXPECT_TRUE(GetZoneHasRailSystem(475));
  EXPECT_EQ(GetCameraIDForZone(470), 1u);
  EXPECT_EQ(GetCameraIDForZone(5), 0xFFFFu);
  EXPECT_TRUE(IsZoneZaredivRuinsInside(240));
  EXPECT_FALSE(IsZoneZaredivRuinsOutside(240));
  EXPECT_TRUE(IsZoneGameCommDisabled(151));
  EXPECT_TRUE(IsZoneGameCommDisabled(52));
  EXPECT_FALSE(IsZoneNormal(285));
  EXPECT_TRUE(IsZoneNormal(5));
}

// A light table of more than 255 entries is read whole.
TEST_F(Zones, LongTablesKeepTheirLastEntries) {
  // SetUp has already started the system, so it is stopped before the archive is replaced and
  // started again to read the new table. TearDown then frees this second start.
  FreeZoneDataSystem();
  Bytes light;
  for (int i = 0; i < 300; i++) Put16(light, {i, 1000 + i});
  ASSERT_TRUE(romfix::WriteFile("a/0/8/1", romfix::Varc({Bytes(), light})));
  InitZoneDataSystem(0);
  EXPECT_EQ(GetZoneStaticLightDataIndex(299), 1299u);
  // A count kept in 8 bits would turn 300 into 44 and lose this entry.
  EXPECT_EQ(GetZoneStaticLightDataIndex(256), 1256u);
}

TEST_F(Zones, SpawnRecords) {
  ZoneSpawnInfo s;
  LoadZoneSpawnInfoCheckRail(&s, 400);
  EXPECT_EQ(s.kind, 1u);
  EXPECT_EQ(s.warp, 0xFFFF);
  EXPECT_EQ(s.direction, 2);
  // An ASSERT, because the rail bytes read below mean something only for a rail zone. In them the
  // height comes last, after x and z.
  ASSERT_TRUE(GetZoneSpawnInfoIsRail(&s));
  u16 v[4];
  std::memcpy(v, s.rail, 8);
  EXPECT_EQ(v[0], 400);  // fly x
  EXPECT_EQ(v[2], 402);  // fly z
  EXPECT_EQ(v[3], 401);  // fly y
  // Byte 2 is the low half of v[1], the one value the checks above leave out.
  EXPECT_EQ(s.rail[2], 1);
  // The same record is filled again, so the rail state left by zone 400 must be overwritten.
  LoadZoneSpawnInfoCheckRail(&s, 7);
  EXPECT_FALSE(GetZoneSpawnInfoIsRail(&s));
  EXPECT_EQ(s.pos.y, 8 << 16);
  // Warp directions 1 to 4 map to 0 to 3 and back again. Values outside fall to direction 1: warp
  // 0 and 5 give 1, and direction 4 gives warp direction 2.
  const u32 warpToDir[] = {1, 0, 1, 2, 3, 1};
  for (u32 w = 0; w < 6; w++) EXPECT_EQ(ConvWarpDirToDir(w), warpToDir[w]) << w;
  const u32 dirToWarp[] = {1, 2, 3, 4, 2};
  for (u32 d = 0; d < 5; d++) EXPECT_EQ(ConvDirToWarpDir(d), dirToWarp[d]) << d;
}

TEST_F(M2Test, WithoutTheSystemHeadersReadAsNone) {
  // This case uses the plain fixture, which does not start the zone system. The header is null,
  // and the getters turn that into their own missing answers and do not read through it.
  EXPECT_EQ(ZoneData_GetHeaderCore(5, TRUE), nullptr);
  EXPECT_EQ(GetZoneMatrixId(5), 0u);
  EXPECT_EQ(GetZoneFogIndex(5), 0x0FFFFFFFu);
  EXPECT_EQ(GetVersionedMapChangeZoneNum(10), 10u);
}

// ---------------------------------------------------------------- zone entities

// An entity file of the given entries (each already laid out).
Bytes EntityFile(const std::vector<Bytes> &bgs, const std::vector<Bytes> &persons, const std::vector<Bytes> &warps,
                 const std::vector<Bytes> &triggers) {
  // The header is a 32-bit script offset followed by four one-byte counts. The entries follow in
  // the order of those counts, with nothing between the lists.
  Bytes f(8, 0);
  f[4] = (uint8_t)bgs.size();
  f[5] = (uint8_t)persons.size();
  f[6] = (uint8_t)warps.size();
  f[7] = (uint8_t)triggers.size();
  for (const auto *list : {&bgs, &persons, &warps, &triggers})
    for (const Bytes &e : *list) f.insert(f.end(), e.begin(), e.end());
  // The offset is counted from the end of its own four bytes. An empty file is 8 bytes long and
  // stores 4, which leads to file + 8.
  const u32 scripts = (u32)f.size() - 4;
  std::memcpy(f.data(), &scripts, 4);
  return f;
}

Bytes Trigger(int script, int value, int work, int kind, int x, int z, int w, int d, int h = 0, int form = 0) {
  Bytes t;
  // Eleven 16-bit values. The form goes before x, although it is the last argument here.
  Put16(t, {script, value, work, kind, form, x, z, w, d, h, 0});
  return t;
}

Bytes Bg(int script, int kind, int rule, int x, int z, int h) {
  Bytes b;
  // The fourth value, at byte 6, is the form: 0 places the event on the grid, and a case sets it
  // to 1 for a rail.
  Put16(b, {script, kind, rule, 0});
  Put32(b, {x, z, h});
  return b;
}

Bytes GridWarp(int zone, int warp, int side, int type, int x, int h, int z, int w, int d) {
  Bytes b;
  // Side and type share one 16-bit value, side in the low byte. Position is in world units, 16 to
  // a tile, so the centre of tile 1 is 24; the size is in tiles.
  Put16(b, {zone, warp, side | type << 8, 0, x, h, z, w, d, 3});
  return b;
}

Bytes Person(int form) {
  Bytes p;
  // The sixth value is the script, so an entry left alone reads script 6.
  Put16(p, {1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0});
  Put32(p, {form});
  Put16(p, {10, 11});
  Put32(p, {0});
  return p;
}

// A tile's position: x and z tiles, height in world units.
VEC_Vec At(int x, int z, int h = 0) { return VEC_Vec{x * 0x10000 + 0x8000, h << 12, z * 0x10000 + 0x8000}; }

class Entities : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    std::memset(&ed_, 0, sizeof ed_);
    work_.assign(EVENTWORK_SIZE, 0);
  }
  EventWork *W() { return (EventWork *)work_.data(); }
  // Cases pass a temporary file that is gone after the statement, so later reads depend on what
  // ed_ holds itself.
  bool Load(const Bytes &f) { return EventData_SetEntityFile(&ed_, f.data(), (u32)f.size()); }
  EventData ed_;
  std::vector<u8> work_;
};

TEST_F(Entities, NoWarpsAnswerNone) {
  ASSERT_TRUE(Load(EntityFile({}, {}, {}, {})));
  VEC_Vec p = At(1, 1);
  RailLocation r{};
  EXPECT_EQ(GetWarpAtPosition(&ed_, &p), 0xFFFF);
  EXPECT_EQ(GetWarpIDByPlayerPos(&ed_, &p, 0), 0xFFFF);
  EXPECT_EQ(GetWarpIDByPlayerPosRail(&ed_, &r), 0xFFFF);
  EXPECT_EQ(GetZoneWarpByID(&ed_, 0), nullptr);
  EXPECT_EQ(GetTriggerSCRIDAtPosGrid(&ed_, W(), &p, 8), 0xFFFF);
  EXPECT_EQ(CheckProxyEntityEvent(&ed_, W(), &p, 0), 0xFFFF);
  EXPECT_EQ(GetZoneInitScrPointer(&ed_), ed_.file + 8);
}

TEST_F(Entities, GridTriggers) {
  // Trigger 10 covers tiles (2, 3) and (3, 3), and 11 only (2, 3), so tile (3, 3) tests the width
  // and (2, 3) the order. Trigger 12 also needs work 0x4001 to equal 5.
  ASSERT_TRUE(Load(EntityFile({}, {}, {},
                              {Trigger(10, 0, 0, 0, 2, 3, 2, 1), Trigger(11, 0, 0, 0, 2, 3, 1, 1),
                               Trigger(12, 5, 0x4001, 2, 6, 6, 1, 1), Trigger(13, 0, 0, 6, 8, 8, 1, 1)})));
  VEC_Vec p = At(3, 3);
  EXPECT_EQ(GetTriggerSCRIDAtPosGrid(&ed_, W(), &p, 0), 0xFFFF);  // kind 0: only any direction finds it
  EXPECT_EQ(GetTriggerSCRIDAtPosGrid(&ed_, W(), &p, 8), 10);
  VEC_Vec q = At(2, 3);
  EXPECT_EQ(GetTriggerSCRIDAtPosGrid(&ed_, W(), &q, 8), 10);  // overlapping: the earlier wins
  // Two world units above the trigger on the same tile is enough to miss it.
  VEC_Vec high = At(2, 3, 2);
  EXPECT_EQ(GetTriggerSCRIDAtPosGrid(&ed_, W(), &high, 8), 0xFFFF);
  VEC_Vec r = At(6, 6);
  EXPECT_EQ(GetTriggerSCRIDAtPosGrid(&ed_, W(), &r, 1), 0xFFFF);  // work 0x4001 is 0, not 5
  *EventWork_GetWkPtr(W(), 0x4001) = 5;
  EXPECT_EQ(GetTriggerSCRIDAtPosGrid(&ed_, W(), &r, 1), 12);
  // The work value now fits, so only the direction is wrong: kind 2 answers to direction 1, not 0.
  EXPECT_EQ(GetTriggerSCRIDAtPosGrid(&ed_, W(), &r, 0), 0xFFFF);
  VEC_Vec s = At(8, 8);
  EXPECT_EQ(GetTriggerSCRIDAtPosGrid(&ed_, W(), &s, 8), 0xFFFF);  // collision areas are their own
  EXPECT_EQ(GetSCRIDOfCollidingTriggerAtLocation(&ed_, W(), &s), 13);
  VEC_Vec c;
  GetTriggerCenterPos(FindTriggerAtPosGrid(&ed_, W(), &p, 8), &c);
  // The trigger starts at tile 2 and is two wide, so its centre is the edge between tiles 2 and 3.
  // In z it is one tile deep, so the centre is half a tile in.
  EXPECT_EQ(c.x, 3 * 0x10000);
  EXPECT_EQ(c.z, 3 * 0x10000 + 0x8000);
}

TEST_F(Entities, BackgroundEventsByFacing) {
  ASSERT_TRUE(Load(EntityFile(
      {Bg(1, 0, 0, 4, 4, 0), Bg(2, 1, 5, 4, 4, 0), Bg(3, 3, 4, 4, 4, 0), Bg(4, 2, 0, 5, 5, 0), Bg(5, 0, 4, 5, 5, 0)}, {}, {},
      {})));
  VEC_Vec p = At(4, 4);
  EXPECT_EQ(CheckProxyEntityEvent(&ed_, W(), &p, 0), 1);
  EXPECT_EQ(CheckProxyEntityEvent(&ed_, W(), &p, 2), 2);  // the first does not apply facing left
  // Event 3 has rule 4, the same rule with which event 5 answers this facing below, so it is its
  // kind 3 that keeps it out.
  EXPECT_EQ(CheckProxyEntityEvent(&ed_, W(), &p, 1), 0xFFFF);
  VEC_Vec q = At(5, 5);
  gHiddenFlags = true;
  EXPECT_EQ(CheckProxyEntityEvent(&ed_, W(), &q, 1), 4);  // a hidden item not yet taken
  // The wrap gives script 4 the flag 2820 + 4 - 4 = 2820. Once it is set, the search passes over
  // the hidden item and goes on to the next event.
  EventWork_FlagSet(W(), 2820);
  EXPECT_EQ(CheckProxyEntityEvent(&ed_, W(), &q, 1), 5);  // taken: the sign on the same tile applies
  gHiddenFlags = false;
  VEC_Vec c;
  u32 n;
  GetBGEntityCenterPosGrid(&GetZoneProxiesAndCount(&ed_, &n)[0], &c);
  EXPECT_EQ(n, 5u);
  EXPECT_EQ(c.x, 4 * 0x10000 + 0x8000);
}

TEST_F(Entities, WarpsByPositionAndDirection) {
  // Warp 0 stepped on at tile (1, 1) leading nowhere; 1 stepped on at (1, 1);
  // 2 entered walking up (side 2) at (3, 0), two tiles wide.
  ASSERT_TRUE(Load(EntityFile({}, {}, {GridWarp(0xFFFF, 0, 1, 1, 24, 0, 24, 1, 1), GridWarp(7, 2, 1, 1, 24, 0, 24, 1, 1),
                                       GridWarp(8, 0, 2, 0, 56, 0, 8, 2, 1)},
                              {})));
  VEC_Vec p = At(1, 1);
  // This lookup goes by position alone and so finds warp 0. The next one passes over a warp whose
  // zone is 0xFFFF and answers 1.
  EXPECT_EQ(GetWarpAtPosition(&ed_, &p), 0);
  EXPECT_EQ(GetWarpIDByPlayerPos(&ed_, &p, 0), 1);
  // Warp 2 lies on tiles 3 and 4 of row 0. It is found from the row below while walking up,
  // direction 0, and not in direction 1.
  VEC_Vec below = At(4, 1);
  EXPECT_EQ(GetWarpIDByPlayerPos(&ed_, &below, 0), 2);
  EXPECT_EQ(GetWarpIDByPlayerPos(&ed_, &below, 1), 0xFFFF);
  VEC_Vec inside = At(4, 0);
  // The hex digits are direction, width and offset: side 2 is direction 1, the warp is 2 tiles
  // wide, and tile 4 is offset 1 from its first tile.
  EXPECT_EQ(ZoneWarp_CalcPosWeightBitsGrid(GetZoneWarpByID(&ed_, 2), &inside), 0x121u);
  ed_.zone = 33;
  ZoneSpawnInfo s;
  ASSERT_TRUE(SetupZoneWarpArrival(&ed_, &s, 2, 0x121));
  EXPECT_EQ(s.kind, 2u);
  EXPECT_EQ(s.zone, 33);
  EXPECT_EQ(s.warp, 2);
  EXPECT_EQ(s.offset, 0x121);
  EXPECT_EQ(s.pos.x, (56 << 12) + 0x10000);  // arriving at the same offset of a 2-tile warp
  // Three warps are loaded, so index 3 is one past the last and is refused.
  EXPECT_FALSE(SetupZoneWarpArrival(&ed_, &s, 3, 0x121));
}

TEST_F(Entities, ArrivalOffsets) {
  // Between widths the smaller span is centred on the larger: 2 tiles into 4 start at (4 - 2) / 2
  // = 1, so offsets 0 and 1 become 1 and 2. Results stay within the target, as the 3 to 1 cases
  // show. Mirrored, offset 0 of 3 becomes 2.
  const struct {
    u32 code, d, W;
    s32 want;
  } cases[] = {
      {0x030, 1, 1, 0}, {0x031, 1, 1, 0}, {0x032, 1, 1, 0},  // 3 tiles to 1
      {0x020, 1, 4, 1}, {0x021, 1, 4, 2},                    // 2 tiles to 4
      {0x020, 3, 2, 1}, {0x021, 3, 2, 0},                    // from direction 0 into 3: mirrored
      {0x130, 2, 3, 2}, {0x000, 2, 3, 0}, {0x033, 1, 5, 4},
  };
  for (const auto &c : cases) EXPECT_EQ(CalcWarpTransferAddend(c.code, c.d, FALSE, 3, c.W), c.want) << std::hex << c.code;
  EXPECT_EQ(CalcWarpTransferAddend(0x020, 1, TRUE, 2, 2), 1);  // a rail rule 2 mirrors
}

TEST_F(Entities, SettersKeepRailEntriesAndTheCounts) {
  Bytes railBg = Bg(5, 0, 0, 0, 0, 0);
  // Byte 6 is the low byte of the event's form, so this marks it as a rail entry, which the grid
  // setter must leave as it was.
  railBg[6] = 1;
  ASSERT_TRUE(Load(EntityFile({Bg(4, 0, 0, 1, 1, 0), railBg}, {Person(0), Person(1)}, {GridWarp(1, 1, 1, 1, 0, 0, 0, 1, 1)},
                              {})));
  SetBGEntityLocation(&ed_, 0, 7, 2, 9);
  EXPECT_EQ(ed_.bgs[0].a, 7);
  // The setter takes tiles and stores the height in world units: 2 * 16 = 32.
  EXPECT_EQ(ed_.bgs[0].height, 32);
  SetBGEntityLocation(&ed_, 1, 7, 2, 9);
  EXPECT_EQ(ed_.bgs[1].a, 0);
  SetZoneWarpLocation(&ed_, 0, 2, 1, 3);
  // A warp is stored by its tile's centre: 2 * 16 + 8 = 40, and 3 * 16 + 8 = 56.
  EXPECT_EQ(ed_.warps[0].x, 40);
  EXPECT_EQ(ed_.warps[0].z, 56);
  SetZoneNPCSCRID(&ed_, 0, 99);
  SetZoneNPCSCRID(&ed_, 1, 99);
  SetZoneNPCMdlID(&ed_, 2, 99);
  EXPECT_EQ(ed_.persons[0].script, 99);
  // Person 1 has form 1, a rail entry, so it keeps the script it was loaded with.
  EXPECT_EQ(ed_.persons[1].script, 6);
  // Taken after the valid changes. The calls that follow use an index equal to the list's count,
  // and comparing the whole buffer would show a write anywhere in it.
  std::vector<u8> before(ed_.file, ed_.file + ENTITY_FILE_MAX);
  SetZoneWarpLocation(&ed_, 1, 2, 1, 3);
  SetBGEntityLocation(&ed_, 2, 1, 1, 1);
  SetZoneNPCLocation(&ed_, 2, 1, 1, 1, 1);
  EXPECT_EQ(std::vector<u8>(ed_.file, ed_.file + ENTITY_FILE_MAX), before);
}

TEST_F(Entities, FilesTooLargeOrWithListsPastTheirEndAreRefused) {
  Bytes big = EntityFile({}, {}, {}, {});
  big.resize(ENTITY_FILE_MAX + 1);
  EXPECT_FALSE(Load(big));
  // A refused file leaves the counts at 0, so lookups afterwards find nothing and do not walk
  // stale lists.
  EXPECT_EQ(ed_.warpCount + ed_.triggerCount, 0);
  Bytes f = EntityFile({}, {}, {}, {Trigger(1, 0, 0, 0, 0, 0, 1, 1)});
  // Only the count is changed. At 22 bytes an entry, 200 triggers need 4400 bytes, and the file
  // holds one.
  f[7] = 200;  // claims 200 triggers
  EXPECT_FALSE(Load(f));
  EXPECT_EQ(ed_.triggers, nullptr);
  EXPECT_EQ(ed_.triggerCount, 0);
  Bytes g = EntityFile({}, {}, {}, {});
  const u32 far = 5000;
  std::memcpy(g.data(), &far, 4);
  // A script offset past the end does not refuse the file, since the entity lists are sound. Only
  // the script pointer becomes null, so its users must check for that.
  EXPECT_TRUE(Load(g));
  EXPECT_EQ(GetZoneInitScrPointer(&ed_), nullptr);
}

// The kit's zone 1 lists one warp and one trigger (script 77 on tile 2, 3).
TEST_F(Zones, AZoneLoadsItsEntities) {
  EventData *ed = EventData_Create(0);
  EventData_LoadZone(ed, 1, 0);
  EXPECT_TRUE(IsEncountDataLoaded(ed));
  EXPECT_EQ(ed->warpCount, 1);
  EXPECT_EQ(ed->savedCounts[3], 1);
  std::vector<u8> work(EVENTWORK_SIZE, 0);
  VEC_Vec p = At(2, 3);
  EXPECT_EQ(GetTriggerSCRIDAtPosGrid(ed, (EventWork *)work.data(), &p, 8), 77);
  // Loading into the same object has to replace zone 1's entities. The lookups below would still
  // find its warp if the old lists were kept.
  EventData_LoadZone(ed, 2, 0);  // file 0 lists nothing
  EXPECT_EQ(ed->warpCount, 0);
  EXPECT_EQ(GetZoneWarpByID(ed, 0), nullptr);
  EventData_Free(ed);
}

}  // namespace
