// The pilot's map adapter filling its model from the kit's zone 0 opened by
// the field process: the start tile's neighbours (wall, ledge, water,
// grass), the ledge hop, the people, the warp and the zone matrix.
#include <memory>

#include "kit_field_process.h"

#include "m2/pilot_map.h"

using m2test::KitFieldProcess;
using namespace QZ_NS;

namespace {

const ZuraRizorCell &At(const ZuraRizorMap &m, s32 x, s32 z) {
  return m.cells[(z - m.originZ) * ZR_MAP_SIZE + (x - m.originX)];
}

TEST_F(KitFieldProcess, TheMapAdapterFillsTheWindowFromTheRunningField) {
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  sPortMapGsys = &sys_;
  auto map = std::make_unique<ZuraRizorMap>();
  PortMap_Fill(map.get());
  ASSERT_EQ(map->ok, 1);
  EXPECT_EQ(map->x, 4);
  EXPECT_EQ(map->z, 4);
  EXPECT_EQ(map->originX, 4 - 64);
  EXPECT_EQ(map->originZ, 4 - 64);
  EXPECT_EQ(map->zone, 0u);
  EXPECT_EQ(map->surfing, 0);
  EXPECT_GT(map->matrixW, 0u);
  EXPECT_GT(map->matrixH, 0u);

  struct Tile {
    s32 x, z;
    char kind;
    u8 pass;
  } tiles[] = {
      // Up is water (not surfing), the others open ground or grass.
      {4, 4, '.', 0xE},
      {6, 4, '#', 0},
      {5, 5, 'v', 0},  // a ledge has no way out of its own
      {4, 3, '~', 0},
      {3, 4, ',', 0xF},
  };
  for (const Tile &t : tiles) {
    SCOPED_TRACE(testing::Message() << t.x << "," << t.z);
    EXPECT_EQ(At(*map, t.x, t.z).kind, t.kind);
    EXPECT_EQ(At(*map, t.x, t.z).pass, t.pass);
    EXPECT_EQ(At(*map, t.x, t.z).zoneId, 0);
  }
  EXPECT_EQ(At(*map, 5, 5).tileClass, 117);
  // The tile under the ledge is reached by the jump: walkable both ways
  // along the row.
  EXPECT_EQ(At(*map, 5, 6).kind, '.');
  EXPECT_NE(At(*map, 5, 6).pass & 0xC, 0);

  // The talker is listed with its tile and code; the player is not.
  bool talker = false;
  for (int i = 0; i < map->nActors; i++) {
    const ZuraRizorActor &a = map->actors[i];
    EXPECT_FALSE(a.x == 4 && a.z == 4) << "the player is not among the people";
    if (a.uid != 1) continue;
    talker = true;
    EXPECT_EQ(a.x, 3);
    EXPECT_EQ(a.z, 5);
    EXPECT_EQ(a.code, 3);
    EXPECT_EQ(a.hasY, 1);
    EXPECT_EQ(a.onRail, 0);
  }
  EXPECT_TRUE(talker);

  // The step-on warp to zone 3, stored in sixteenths of a tile.
  ASSERT_EQ(map->nWarps, 1);
  const ZuraRizorWarp &w = map->warps[0];
  EXPECT_EQ(w.onRail, 0);
  EXPECT_EQ(w.x, 4);
  EXPECT_EQ(w.z, 17);
  EXPECT_EQ(w.w, 1);
  EXPECT_EQ(w.h, 1);
  EXPECT_EQ(w.destZone, 3);
  EXPECT_EQ(w.destWarp, 0);

  // The zone lookup bounds what it takes to the matrix.
  EXPECT_EQ(PortMap_ZoneAt(4, 4), 0);
  EXPECT_EQ(PortMap_ZoneAt(-1, 4), -1);
  EXPECT_EQ(PortMap_ZoneAt(4, -1), -1);
  EXPECT_EQ(PortMap_ZoneAt((s32)map->matrixW * 32, 4), -1);
  EXPECT_EQ(PortMap_ZoneAt(4, (s32)map->matrixH * 32), -1);
  sPortMapGsys = nullptr;
  Leave(field);
}

TEST(PilotMapAdapter, WithoutAFieldTheFillReportsNotOkAndWritesNothingElse) {
  sPortMapGsys = nullptr;
  auto map = std::make_unique<ZuraRizorMap>();
  map->ok = 1;
  map->x = 77;
  map->nActors = 5;
  PortMap_Fill(map.get());
  EXPECT_EQ(map->ok, 0);
  EXPECT_EQ(map->x, 77);
  EXPECT_EQ(map->nActors, 5);
  EXPECT_EQ(PortMap_ZoneAt(0, 0), -1);
}

}  // namespace
