// The field's small map services: the shared forest's luminance table by
// world, owner, event flag, area and season; the avenue's shop patches
// split across chunks, their buildings and sign entities; the city state
// kept for the city and forest areas.
#include <filesystem>
#include <vector>

#include "game_system_fixture.h"
#include "m2/arc.h"
#include "m2/dide_dovuvi.h"
#include "m2/event_data.h"
#include "m2/event_work.h"
#include "m2/field_palace_resort.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/land_data_patch.h"
#include "m2/main.h"
#include "m2/resort.h"
#include "m2/zone_data.h"

using namespace QZ_NS;

namespace {

struct Fakes {
  bool on = false;
  u32 ownerClass = 0;
  u32 season = 0;
  struct Copy {
    u32 member, srcX, srcZ, dstX, dstZ, tiles, rows;
  };
  struct Place {
    u32 member, first, x, z;
  };
  std::vector<u32> read;
  std::vector<Copy> copies;
  std::vector<Place> places;
} gF;

// A patch stands for the member it was read from.
struct LandDataPatchFake {
  u32 member;
};
LandDataPatchFake gPatches[8];

}  // namespace

extern "C" u32 __real__ZN3kav32Intrude_GetAreaOwnerVersionClassEv();
extern "C" u32 __wrap__ZN3kav32Intrude_GetAreaOwnerVersionClassEv() {
  return gF.on ? gF.ownerClass : __real__ZN3kav32Intrude_GetAreaOwnerVersionClassEv();
}
extern "C" u32 __real__ZN3kav23getSeasonFromPlayerDataEPNS_11GameCommSysE(GameCommSys *comm);
extern "C" u32 __wrap__ZN3kav23getSeasonFromPlayerDataEPNS_11GameCommSysE(GameCommSys *comm) {
  return gF.on ? gF.season : __real__ZN3kav23getSeasonFromPlayerDataEPNS_11GameCommSysE(comm);
}
extern "C" LandDataPatch *__real__ZN3kav25ReadLandDataPatchA154DataEjt(u32 member, HeapID heap);
extern "C" LandDataPatch *__wrap__ZN3kav25ReadLandDataPatchA154DataEjt(u32 member, HeapID heap) {
  if (!gF.on) return __real__ZN3kav25ReadLandDataPatchA154DataEjt(member, heap);
  gF.read.push_back(member);
  gPatches[gF.read.size() % 8].member = member;
  return (LandDataPatch *)&gPatches[gF.read.size() % 8];
}
// The stand-in patches are the case's own: never freed.
extern "C" void __real__ZN3kav17FreeLandDataPatchEPNS_13LandDataPatchE(LandDataPatch *patch);
extern "C" void __wrap__ZN3kav17FreeLandDataPatchEPNS_13LandDataPatchE(LandDataPatch *patch) {
  if (!gF.on) __real__ZN3kav17FreeLandDataPatchEPNS_13LandDataPatchE(patch);
}
extern "C" void __real__ZN3kav27LandDataPatch_OverwriteAttrEPNS_13LandDataPatchEPvjjjjjj(LandDataPatch *, void *, u32,
                                                                                          u32, u32, u32, u32, u32);
extern "C" void __wrap__ZN3kav27LandDataPatch_OverwriteAttrEPNS_13LandDataPatchEPvjjjjjj(
    LandDataPatch *p, void *t, u32 sx, u32 sz, u32 dx, u32 dz, u32 tiles, u32 rows) {
  if (!gF.on) return __real__ZN3kav27LandDataPatch_OverwriteAttrEPNS_13LandDataPatchEPvjjjjjj(p, t, sx, sz, dx, dz, tiles, rows);
  gF.copies.push_back({((LandDataPatchFake *)p)->member, sx, sz, dx, dz, tiles, rows});
}
extern "C" u32 __real__ZN3kav26LoadLandDataPatchBuildingsEPNS_13LandDataPatchEPNS_15FieldPropSystemEPNS_10FieldChunkEjjj(
    LandDataPatch *, FieldPropSystem *, FieldChunk *, u32, u32, u32);
extern "C" u32 __wrap__ZN3kav26LoadLandDataPatchBuildingsEPNS_13LandDataPatchEPNS_15FieldPropSystemEPNS_10FieldChunkEjjj(
    LandDataPatch *p, FieldPropSystem *s, FieldChunk *c, u32 first, u32 x, u32 z) {
  if (!gF.on)
    return __real__ZN3kav26LoadLandDataPatchBuildingsEPNS_13LandDataPatchEPNS_15FieldPropSystemEPNS_10FieldChunkEjjj(
        p, s, c, first, x, z);
  gF.places.push_back({((LandDataPatchFake *)p)->member, first, x, z});
  return first + 2;  // two buildings a shop
}

namespace {

using Bytes = std::vector<u8>;

Bytes LzLiterals(const Bytes &plain) {
  Bytes out{0x10, (u8)plain.size(), (u8)(plain.size() >> 8), (u8)(plain.size() >> 16)};
  for (size_t i = 0; i < plain.size(); i += 8) {
    out.push_back(0);
    for (size_t k = i; k < i + 8 && k < plain.size(); k++) out.push_back(plain[k]);
  }
  while (out.size() % 4) out.push_back(0);
  return out;
}
Bytes U16s(std::initializer_list<u32> values) {
  Bytes b;
  for (u32 v : values) {
    b.push_back((u8)v);
    b.push_back((u8)(v >> 8));
  }
  return b;
}
// A luminance record: its keys and 32 bytes of one marker value.
Bytes Record(u8 area, u8 season, u8 marker) {
  Bytes r{area, season, 0, 0};
  r.resize(36, marker);
  return r;
}
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes b;
  for (const Bytes &p : parts) b.insert(b.end(), p.begin(), p.end());
  return b;
}
void Write(const char *path, const Bytes &file) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  ASSERT_TRUE(romfix::WriteFile(path, file));
}

constexpr u32 kTessariZone = 300;   // area 300: area key (300 - 2) / 4 + 1 = 75
constexpr u32 kTessariNoRow = 289;  // in the forest, no row of its own
constexpr u32 kFlagOf300 = 2410;
constexpr u32 kAvenue = 490;

class FieldMapServices : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    BuildVarcPathTable();
    QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
    UseKitArchive("a/0/1/2");
    FreeZoneDataSystem();
    InitZoneDataSystem(GAMESYS_HEAP);
    gd_ = GSYS_GetGameData(&sys_);
    gF = Fakes{};
    gF.on = true;
  }
  void TearDown() override {
    gF = Fakes{};
    GameSystemTest::TearDown();
  }
  GameData *gd_ = nullptr;
};

// Member m marks its records 16m + the record's number.
void WriteLuminanceFiles() {
  std::vector<Bytes> members;
  for (u8 m = 0; m < 3; m++)
    members.push_back(Join({Record(0, 0, (u8)(16 * m)), Record(200, 255, (u8)(16 * m + 1)),
                            Record(75, 2, (u8)(16 * m + 2)), Record(255, 255, (u8)(16 * m + 3))}));
  members.push_back(Record(75, 2, 48));  // only the default
  Write("a/2/1/9", romfix::Varc(members));
}

TEST_F(FieldMapServices, TheLuminanceTableByWorldOwnerFlagAreaAndSeason) {
  WriteLuminanceFiles();
  struct Case {
    u32 zone, ownerClass, season;
    bool flag, comm;
    s32 marker;  // -1: no table
  } cases[] = {
      {0, 2, 2, false, true, -1},                // outside the forest
      {kTessariZone, 2, 2, false, false, -1},    // no communication system
      {kTessariZone, 0, 2, false, true, -1},
      {kTessariZone, 3, 2, false, true, -1},
      {kTessariZone, 2, 2, false, true, 2},      // member 0, area and season match
      {kTessariZone, 2, 1, false, true, 3},      // the catch-all record
      {kTessariZone, 2, 2, true, true, 16 + 2},  // the zone's flag set: member 1
      {kTessariZone, 1, 2, false, true, 32 + 2},
      {kTessariNoRow, 1, 2, false, true, 48},    // no row counts as set: member 3, only its default
  };
  // The communication system is a stand-in: only whether it exists counts.
  GameCommSys *const saved = sys_.comm;
  alignas(8) static u8 commStandIn[64];
  GameCommSys *comm = (GameCommSys *)commStandIn;
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.zone << " class " << c.ownerClass << " season " << c.season);
    gF.ownerClass = c.ownerClass;
    gF.season = c.season;
    if (c.flag) EventWork_FlagSet(GameData_GetEventWork(gd_), kFlagOf300);
    else EventWork_FlagReset(GameData_GetEventWork(gd_), kFlagOf300);
    sys_.comm = c.comm ? comm : nullptr;
    FieldPalaceSys *palace = FieldPalaceSys_Create(GAMESYS_HEAP, &sys_, nullptr, c.zone);
    const u8 *table = FieldPalaceSys_GetLuminanceTable(palace);
    if (c.marker < 0) {
      EXPECT_EQ(table, nullptr);
    } else {
      ASSERT_NE(table, nullptr);
      EXPECT_EQ(table[0], c.marker);
      EXPECT_EQ(table[31], c.marker);
    }
    FieldPalaceSys_Free(palace);
  }
  sys_.comm = saved;
  EXPECT_EQ(FieldPalaceSys_CheckEventFlag(gd_, 0), 1u) << "outside the forest";
}

TEST_F(FieldMapServices, ALuminanceFileWithoutItsDefaultGivesNoTable) {
  Write("a/2/1/9", romfix::Varc({Bytes(35, 7)}));
  FieldPalaceSys palace{&sys_, nullptr, nullptr};
  FieldPalaceSys_LoadLuminanceTable(&palace, 0, kTessariZone, 0, GAMESYS_HEAP);
  EXPECT_EQ(palace.luminance, nullptr);
}

// The avenue: plot 0 at tile (35, 26) reaches into the second chunk row
// of tiles, plot 1 at (8, 2) lies in the first, plot 2 (empty) at (0, 40)
// in the second, plot 3 at (64, 70) in the third; the rest far off. Shop
// 1's land patch members are 11 (odd plots) and 21 (even), shop 2's 12 and
// 22.
class AvenuePatches : public FieldMapServices {
 protected:
  void SetUp() override {
    FieldMapServices::SetUp();
    Bytes layout = U16s({0, 35, 26, 0, 0, 8, 2, 1, 0, 0, 40, 2, 0, 64, 70, 3});
    for (u32 i = 4; i < 8; i++) {
      Bytes row = U16s({0, 0, 200, i});
      layout.insert(layout.end(), row.begin(), row.end());
    }
    Bytes shops;
    for (u32 s = 0; s < 3; s++) {
      Bytes row(RESORT_SHOP_COLUMNS * 2, 0);
      row[6 * 2] = (u8)(10 + s);
      row[7 * 2] = (u8)(20 + s);
      shops.insert(shops.end(), row.begin(), row.end());
    }
    Write("a/2/4/4", romfix::Varc({Bytes(), LzLiterals(shops), LzLiterals(Bytes(4, 0)), LzLiterals(layout)}));
    occupants_ = new DideDovuviOccupants{};
    for (u32 plot : {0u, 1u, 3u, 5u}) {
      DideDovuviPerson *p = DideDovuviOccupants_GetPerson(occupants_, plot);
      p->profile.version = 20;
      p->profile.name[0] = 'A';
      DideDovuviShop_SetField(DideDovuviPerson_GetShop(p), 0, plot == 1 ? 1 : 2);
    }
    map_ = ResortMapCreate_Create(GAMESYS_HEAP);
    ResortMapCreate_Setup(map_, kAvenue, nullptr, occupants_);
  }
  void TearDown() override {
    ResortMapCreate_Free(map_);
    delete occupants_;
    FieldMapServices::TearDown();
  }
  u32 Patch(u32 chunk, u32 props = 5) {
    gF.read.clear();
    gF.copies.clear();
    gF.places.clear();
    return ResortMapCreate_PatchChunk(map_, heightMap_, nullptr, nullptr, props, chunk, GAMESYS_HEAP);
  }
  DideDovuviOccupants *occupants_ = nullptr;
  ResortMapCreate *map_ = nullptr;
  u8 heightMap_[4] = {};
};

TEST_F(AvenuePatches, AShopSplitAcrossChunksCopiesItsRowsInBothAndBuildsInTheFirst) {
  EXPECT_EQ(Patch(0), 5u + 4) << "two shops start here";
  EXPECT_EQ(gF.read, (std::vector<u32>{22, 11}));
  ASSERT_EQ(gF.copies.size(), 2u);
  const Fakes::Copy first[] = {{22, 0, 0, 3, 26, 6, 6}, {11, 0, 0, 8, 2, 6, 7}};
  for (u32 i = 0; i < 2; i++) {
    SCOPED_TRACE(i);
    const Fakes::Copy &c = gF.copies[i], &e = first[i];
    EXPECT_EQ(c.member, e.member);
    EXPECT_EQ(c.srcX, e.srcX);
    EXPECT_EQ(c.srcZ, e.srcZ);
    EXPECT_EQ(c.dstX, e.dstX);
    EXPECT_EQ(c.dstZ, e.dstZ);
    EXPECT_EQ(c.tiles, e.tiles);
    EXPECT_EQ(c.rows, e.rows);
  }
  ASSERT_EQ(gF.places.size(), 2u);
  EXPECT_EQ(gF.places[0].first, 5u);
  EXPECT_EQ(gF.places[0].x, 3u);
  EXPECT_EQ(gF.places[0].z, 26u);
  EXPECT_EQ(gF.places[1].first, 7u);
  EXPECT_EQ(gF.places[1].z, 2u);

  // The next chunk gets plot 0's last row from patch row 6 and no
  // buildings; the empty plot 2 leaves the chunk as it is.
  EXPECT_EQ(Patch(1), 5u);
  ASSERT_EQ(gF.copies.size(), 1u);
  EXPECT_EQ(gF.copies[0].srcZ, 6u);
  EXPECT_EQ(gF.copies[0].dstZ, 0u);
  EXPECT_EQ(gF.copies[0].dstX, 3u);
  EXPECT_EQ(gF.copies[0].rows, 1u);
  EXPECT_TRUE(gF.places.empty());
  EXPECT_EQ(gF.read, (std::vector<u32>{22}));

  // Outside the avenue nothing is read.
  ResortMapCreate_Setup(map_, 0, nullptr, occupants_);
  EXPECT_EQ(Patch(0), 5u);
  EXPECT_TRUE(gF.read.empty());
}

TEST_F(AvenuePatches, SignsMoveToTheirShopsAndEmptyPlotsParkTheirsAtTheOrigin) {
  EventData *events = EventData_Create(GAMESYS_HEAP);
  BGEntity bgs[8] = {};
  for (u32 i = 0; i < 8; i++) bgs[i] = BGEntity{0, 0, 0, 0, 99, 99, 99 * 16};
  events->bgs = bgs;
  events->bgCount = 8;
  ResortMapCreate_MoveShopEntities(map_, events);
  // The kit's shop offset p is (p, -p); plot 0 is even (patch 22), plot 1
  // odd (patch 11).
  EXPECT_EQ(bgs[0].a, 35 + 22);
  EXPECT_EQ(bgs[0].b, 26 - 22);
  EXPECT_EQ(bgs[1].a, 8 + 11);
  EXPECT_EQ(bgs[1].b, 2 - 11);
  EXPECT_EQ(bgs[1].height, 0);
  for (u32 i : {2u, 4u}) {
    EXPECT_EQ(bgs[i].a, 0) << i;
    EXPECT_EQ(bgs[i].b, 0) << i;
    EXPECT_EQ(bgs[i].height, 0) << i;
  }
  events->bgs = nullptr;
  events->bgCount = 0;
  EventData_Free(events);
}

TEST_F(FieldMapServices, TheCityStateIsKeptOnlyForFlagZero) {
  FieldKZRT *kzrt = FieldKZRT_Create(GAMESYS_HEAP);
  u16 state[2] = {1, 0x1234};
  FieldKZRT_Setup(kzrt, state, 0, GAMESYS_HEAP);
  EXPECT_EQ(kzrt->kind, 0x34);
  EXPECT_EQ(kzrt->flag, 0);
  EXPECT_EQ(kzrt->cityState, state);
  FieldKZRT_Setup(kzrt, state, 1, GAMESYS_HEAP);
  EXPECT_EQ(kzrt->kind, 0x34);
  EXPECT_EQ(kzrt->flag, 1);
  EXPECT_EQ(kzrt->cityState, nullptr);
  FieldKZRT_Free(kzrt);
}

}  // namespace
