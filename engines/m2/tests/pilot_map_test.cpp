// The pilot's map adapter filling its model from the kit's zone 0 opened by
// the field process: the start tile's neighbours (wall, ledge, water,
// grass), the ledge hop, the people, the warp and the zone matrix; and its
// reads of the blocks the engine has not loaded, from the map's archive.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "kit_field_process.h"

#include "m2/arc.h"
#include "m2/field_g3d_mapper.h"
#include "m2/heap.h"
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

// A block's terrain read from the map's archive, as for a block the engine
// has not loaded, matches what the loaded block answers; the member is read
// once into the field's heap and then found in the cache; a point off the
// map has none.
TEST_F(KitFieldProcess, TheRomFallbackReadsTheTerrainTheLoadedBlockHas) {
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  FieldG3DMapper *mapper = Field_GetG3DMapper(field);
  ASSERT_NE(mapper, nullptr);
  for (const auto &[x, z] : {std::pair{4, 4}, {6, 4}, {5, 5}, {4, 3}, {3, 4}}) {
    SCOPED_TRACE(testing::Message() << x << "," << z);
    const VEC_Vec pos = {x * 0x10000 + 0x8000, 0, z * 0x10000 + 0x8000};
    MapTerrainBuf live, rom;
    ASSERT_TRUE(FieldG3DMapper_GetTerrain(mapper, &pos, &live));
    ASSERT_EQ(PortMap_RomTerrain(mapper, &pos, &rom), 1);
    EXPECT_EQ(rom.attr, live.attr);
    EXPECT_EQ(rom.height, live.height);
  }
  const u32 member = mapper->chunkIds[0];
  u32 first = 0, again = 0;
  const u8 *bytes = PortMap_RomChunk((s32)mapper->arcId, (s32)member, &first);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(QJL_HeapGetBlockHeapID(bytes), (u16)(mapper->heapId & HEAPID_MASK));
  EXPECT_EQ(PortMap_RomChunk((s32)mapper->arcId, (s32)member, &again), bytes);
  EXPECT_EQ(again, first);
  EXPECT_EQ(PortMap_RomChunk((s32)mapper->arcId, -1, &again), nullptr);
  MapTerrainBuf none;
  for (const VEC_Vec &off : {VEC_Vec{-1, 0, 0x8000}, VEC_Vec{0x8000, 0, -1},
                             VEC_Vec{(s32)mapper->width * mapper->chunkSize, 0, 0x8000},
                             VEC_Vec{0x8000, 0, (s32)mapper->height * mapper->chunkSize}})
    EXPECT_EQ(PortMap_RomTerrain(mapper, &off, &none), 0);
  Leave(field);
}

// The kit's field loads only the player's block (the first of its three):
// the fill reads the other two from the archive and marks their tiles, or
// leaves them unseen when the ROM fallback is off.
void FillBesideThePlayersBlock(GameSystem *sys, Field *field, bool romOff) {
  FieldG3DMapper *mapper = Field_GetG3DMapper(field);
  ASSERT_NE(mapper, nullptr);
  const s32 blockTiles = mapper->chunkSize >> 16;
  const VEC_Vec beside[] = {{(blockTiles + 4) << 16, 0, 4 << 16}, {4 << 16, 0, (blockTiles + 4) << 16}};
  MapTerrainBuf none;
  for (const VEC_Vec &at : beside) ASSERT_FALSE(FieldG3DMapper_GetTerrain(mapper, &at, &none));
  sPortMapGsys = sys;
  auto map = std::make_unique<ZuraRizorMap>();
  PortMap_Fill(map.get());
  sPortMapGsys = nullptr;
  ASSERT_EQ(map->ok, 1);
  int own = 0, read = 0, unseen = 0;
  for (s32 z = 0; z < 2 * blockTiles; z++)
    for (s32 x = 0; x < 2 * blockTiles; x++) {
      const ZuraRizorCell &c = At(*map, x, z);
      SCOPED_TRACE(testing::Message() << x << "," << z);
      const bool known = c.kind != ' ' && c.kind != '?';
      if (x < blockTiles && z < blockTiles) {
        own += known;
        EXPECT_EQ(c.flags & 0x80, 0);
      } else if (x < blockTiles || z < blockTiles) {
        if (romOff) {
          EXPECT_FALSE(known);
          EXPECT_EQ(c.flags & 0x80, 0);
          unseen += c.kind == '?';
        } else {
          EXPECT_TRUE(known);
          EXPECT_EQ(c.flags & 0x80, 0x80);
          read += known;
        }
      }
    }
  EXPECT_EQ(own, blockTiles * blockTiles);
  if (romOff) {
    EXPECT_EQ(unseen, 2 * blockTiles * blockTiles);
  } else {
    EXPECT_EQ(read, 2 * blockTiles * blockTiles);
  }
}

TEST_F(KitFieldProcess, TheFillReadsTheBlocksTheEngineHasNotLoadedFromTheArchive) {
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  FillBesideThePlayersBlock(&sys_, field, false);
  Leave(field);
}

TEST_F(KitFieldProcess, WithTheRomFallbackOffTheBlocksTheEngineHasNotLoadedStayUnseen) {
  struct NoRom {
    NoRom() { setenv("QZPORT_ROUTE_NOROM", "1", 1); }
    ~NoRom() { unsetenv("QZPORT_ROUTE_NOROM"); }
  } noRom;
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  FillBesideThePlayersBlock(&sys_, field, true);
  Leave(field);
}

// The cache's members live and die with the mapper: forgetting them gives
// the heap back every block and byte, leaving the field empties the cache
// (nothing of the last field is found again), and a field entered again
// reads its blocks afresh.
TEST_F(KitFieldProcess, TheRomCacheGivesItsMembersBackWithTheMapper) {
  const VEC_Vec pos = {4 * 0x10000 + 0x8000, 0, 4 * 0x10000 + 0x8000};
  MapTerrainBuf live{}, rom{};
  s32 arc = -1, member = -1;
  for (int visit = 0; visit < 2; visit++) {
    SCOPED_TRACE(testing::Message() << "visit " << visit);
    Field *field = Enter();
    ASSERT_NE(field, nullptr);
    FieldG3DMapper *mapper = Field_GetG3DMapper(field);
    ASSERT_NE(mapper, nullptr);
    const HeapID heap = (HeapID)(mapper->heapId & HEAPID_MASK);
    const u16 blocks = QJL_HeapGetAllocationCount(heap);
    const u32 free = QJL_HeapGetFreeSize(heap);
    ASSERT_TRUE(FieldG3DMapper_GetTerrain(mapper, &pos, &live));
    ASSERT_EQ(PortMap_RomTerrain(mapper, &pos, &rom), 1);
    EXPECT_EQ(rom.attr, live.attr);
    EXPECT_EQ(rom.height, live.height);
    EXPECT_GT(QJL_HeapGetAllocationCount(heap), blocks);
    EXPECT_LT(QJL_HeapGetFreeSize(heap), free);
    PortMap_RomForget(mapper);
    EXPECT_EQ(QJL_HeapGetAllocationCount(heap), blocks);
    EXPECT_EQ(QJL_HeapGetFreeSize(heap), free);
    // Read again, and left with the field this time.
    ASSERT_EQ(PortMap_RomTerrain(mapper, &pos, &rom), 1);
    arc = (s32)mapper->arcId;
    member = (s32)mapper->chunkIds[0];
    u32 length = 0;
    EXPECT_NE(PortMap_RomChunk(arc, member, &length), nullptr);
    Leave(field);
    EXPECT_EQ(PortMap_RomChunk(arc, member, &length), nullptr);
  }
}

// A heap with room for one member keeps one, giving back the least recently
// used for the next; a heap without room for any leaves the tiles unseen,
// says so in one line however often it is asked, and reads the block once
// there is room.
TEST_F(KitFieldProcess, TheRomCacheBowsToAFullHeap) {
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  FieldG3DMapper *mapper = Field_GetG3DMapper(field);
  ASSERT_NE(mapper, nullptr);
  ASSERT_GE(mapper->chunkCount, 2u);
  const HeapID heap = (HeapID)(mapper->heapId & HEAPID_MASK);
  const s32 arc = (s32)mapper->arcId, first = (s32)mapper->chunkIds[0], second = (s32)mapper->chunkIds[1];
  const VEC_Vec pos = {4 * 0x10000 + 0x8000, 0, 4 * 0x10000 + 0x8000};
  MapTerrainBuf rom;
  u32 length = 0;

  const u32 member = QJL_ArcSysGetDataLength((ARCID)arc, (u32)first);
  const u32 one = member + (u32)sizeof(QJL_HeapBlockHeader) + PORTMAP_ROM_HEAP_SPARE + 0x400;
  const u32 room = QJL_HeapGetHighestAllocatableSize(heap);
  ASSERT_GT(room, one + 0x100);
  void *filler = QJL_HeapAlloc(heap, room - one, FALSE);
  const u16 blocks = QJL_HeapGetAllocationCount(heap);
  testing::internal::CaptureStderr();
  ASSERT_EQ(PortMap_RomTerrain(mapper, &pos, &rom), 1);
  EXPECT_NE(PortMap_RomChunk(arc, second, &length), nullptr);
  EXPECT_EQ(QJL_HeapGetAllocationCount(heap), blocks + 1);
  EXPECT_NE(PortMap_RomChunk(arc, first, &length), nullptr);
  EXPECT_EQ(QJL_HeapGetAllocationCount(heap), blocks + 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  PortMap_RomForget(mapper);
  QJL_HeapFree(filler);

  void *full = QJL_HeapAlloc(heap, QJL_HeapGetHighestAllocatableSize(heap) - 0x100, FALSE);
  testing::internal::CaptureStderr();
  EXPECT_EQ(PortMap_RomTerrain(mapper, &pos, &rom), 0);
  EXPECT_EQ(PortMap_RomTerrain(mapper, &pos, &rom), 0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.find("pilot: heap "), 0u) << said;
  EXPECT_NE(said.find("stay unseen"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  QJL_HeapFree(full);
  EXPECT_EQ(PortMap_RomTerrain(mapper, &pos, &rom), 1);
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
