// The pilot's picture of the field: a 128 x 128 tile window around the
// player with each tile's kind, the ways out of it and its floors, flooded
// from the player's tile; the zone's warps, triggers, background events
// and people; the rails the player stands on. Blocks the field has not
// loaded are read from their files, so the planner sees past the loaded
// area.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "base/options.h"

#include "m1/pilot_map.h"

#include "m1/arc.h"
#include "m1/event_data.h"
#include "m1/field_actor.h"
#include "m1/field_chunk.h"
#include "m1/field_event_check.h"
#include "m1/field_g3d_mapper.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/heap.h"
#include "m1/map_matrix.h"
#include "m1/map_tile.h"

namespace QZ_NS {

namespace {

constexpr int kWin = ZR_MAP_SIZE;
constexpr s32 kTile = 0x10000;
constexpr s32 kClimb = 81920;  // 1.25 tiles: a floor this far away is another layer
constexpr int kBlockTiles = 32;
// The worst case is a window whose first tile is the last of a block: offset 31 plus column 127 is
// 158, and 158 / 32 is 4, so block indices run from 0 to 4.
constexpr int kBlocksAcross = 5;  // a window touches at most 5 x 5 blocks
constexpr s32 kListMax = 64;
constexpr s32 kRailLinesMax = 128;
constexpr u32 kBlocks = 1u << 16, kWater = 1u << 17, kOpenGround2 = 1u << 18;
constexpr u32 kActorOnRail = 0x2000, kActorPassThrough = 0x80;
constexpr u32 kSurfing = 2;
constexpr u16 kLayerBit = 0x4000;
// The order of directions is up, down, left, right. Ledge directions, pass bits and the "^v<>"
// characters all index by it, and opposite directions differ only in bit 0.
constexpr int kStepX[4] = {0, 0, -1, 1}, kStepZ[4] = {-1, 1, 0, 0};

static_assert(kWin == 128, "a queue entry packs 7-bit columns and rows");

}  // namespace

// The fill's scratch: the window's origins (the flood's and the ROM
// marks'), the actor system of the player, the flood's queue (bits 0-6 x,
// 7-13 z, 14 the second layer), and per tile of the window what is known
// (0 unknown, 1 seen, 2 reached), each layer's height and collision word,
// and whether its terrain came from the ROM.
QZ_MACHBSS static s32 sPortMapX0, sPortMapZ0, sPortRomX0, sPortRomZ0;
QZ_MACHBSS static FldActSys *sPortMapMMSys;
// Two entries per tile are enough: PortMap_Reach queues a tile once for its first layer and once
// for its second, so the tail stays within the array without a bounds check.
QZ_MACHBSS static u16 sPortMapQ[2 * kWin * kWin];
QZ_MACHBSS static u8 sPortMapHave[kWin][kWin], sPortMapHave2[kWin][kWin];
QZ_MACHBSS static s32 sPortMapH[kWin][kWin], sPortMapH2[kWin][kWin];
QZ_MACHBSS static u32 sPortMapType[kWin][kWin], sPortMapType2[kWin][kWin];
QZ_MACHBSS static u8 sPortMapRom[kWin][kWin];

// The block files the fallback read, least recently used replaced first.
// Their bytes lie in the heap of the mapper that asked, so a reset restores
// slots and bytes together and the mapper's map, when freed, takes them
// along.
struct PortRomChunk {
  // Null marks an empty slot. Otherwise the slot owns the bytes and releases them with
  // QJL_HeapFree.
  u8 *data;
  u32 length, age;
  s32 archive, file;
};
enum : u32 { ROM_SLOTS = 32, ROM_FILE_MIN = 16, ROM_FILE_MAX = 0x800000 };
QZ_MACHBSS static PortRomChunk sPortRomChunk[ROM_SLOTS];
// Counts up on each hit and each load. A slot's age is the value at its last use, so the smallest
// age is the least recently used file.
QZ_MACHBSS static u32 sPortRomAge;
QZ_MACHBSS static const FieldG3DMapper *sPortRomOwner;
QZ_MACHBSS static u8 sPortRomFull;  // the no-room line was written for this owner

static bool InWindow(int x, int z) { return x >= 0 && z >= 0 && x < kWin && z < kWin; }
static bool Solid(u32 collision) { return MapTile_BlocksCollision(collision) != 0; }
static bool Wet(u32 collision) { return (collision & kWater) != 0; }

s32 PortMap_Abs(s32 v) { return v < 0 ? -v : v; }

// Returns the direction in which a ledge tile is jumped, as an index into kStepX and kStepZ, or -1
// when the class is no ledge.
int PortMap_LedgeDir(u32 tileClass) {
  if (MapTile_IsLedgeU(tileClass)) return 0;
  if (MapTile_IsLedgeD(tileClass)) return 1;
  if (MapTile_IsLedgeL(tileClass)) return 2;
  return MapTile_IsLedgeR(tileClass) ? 3 : -1;
}

BOOL PortMap_ExitBlocked(int dir, u32 tileClass) {
  if (dir == 0) return TileExitBlockCheck_Up(tileClass);
  if (dir == 1) return TileExitBlockCheck_Down(tileClass);
  return dir == 2 ? TileExitBlockCheck_Left(tileClass) : TileExitBlockCheck_Right(tileClass);
}

// Entering a tile crosses the edge opposite to the movement. A step up (0) comes in over the lower
// edge, so 0 ^ 1 = 1 asks whether the tile can be left downwards; 2 and 3 swap the same way.
BOOL PortMap_EnterBlocked(int dir, u32 tileClass) { return PortMap_ExitBlocked(dir ^ 1, tileClass); }

// Engine M1 has no pads and no wind.
u8 PortMap_PadAt(Field *, s32, s32) { return 0; }
void PortMap_Wind(Field *, ZuraRizorMap *map) { map->windOn = 0; }

// Takes field tile coordinates and returns -1 for no zone. Tile x = 70 lies in matrix column 70 /
// 32 = 2. Negative tiles are refused before the division, which rounds toward zero and would put
// -5 into column 0.
s32 PortMap_ZoneAt(s32 x, s32 z) {
  GameData *gd = sPortMapGsys ? GSYS_GetGameData(sPortMapGsys) : nullptr;
  MapMatrix *matrix = gd ? GetMapMatrixSystem(gd) : nullptr;
  if (!matrix || x < 0 || z < 0) return -1;
  const s32 column = x / kBlockTiles, row = z / kBlockTiles;
  if (column >= GetMapMatrixWidth(matrix) || row >= GetMapMatrixHeight(matrix)) return -1;
  const u16 zone = GetZoneIDAtMatrixXZ(matrix, column, row);
  return zone == 0xFFFF ? -1 : zone;
}

// Samples the centre of a field tile, first from the loaded blocks, then from the block files. The
// height y is passed on so that a place with several floors can be resolved near it. Returns 0,
// with nothing to rely on in the buffer, when neither source has terrain.
int PortMap_Terrain(FieldG3DMapper *mapper, s32 x, s32 z, s32 y, MapTerrainBuf *terrain) {
  // -1 means the option has not been looked up yet. Only its presence counts, not its text.
  QZ_MACHDATA static s8 sNoRom = -1;  // QZPORT_ROUTE_NOROM, read once
  const VEC_Vec at = {x * kTile + kTile / 2, y, z * kTile + kTile / 2};
  if (FieldG3DMapper_GetTerrain(mapper, &at, terrain)) {
    // A boulder pushed into a hole fills it.
    if (sPortMapMMSys && MapTile_IsStrengthHole(GetTileClass(terrain->attr)) && (terrain->attr & kBlocks)) {
      // Only the caller's copy of the collision word is changed. The tile class stays that of a
      // hole, so CellFlags still sets 0x100 for a filled one.
      const VEC_Vec floor = {at.x, terrain->height, at.z};
      if (IsSavedStrengthRockAtPos(sPortMapMMSys, &floor)) terrain->attr &= ~kBlocks;
    }
    return 1;
  }
  if (sNoRom < 0) sNoRom = QzOptionText("QZPORT_ROUTE_NOROM") ? 1 : 0;
  if (sNoRom || !PortMap_RomTerrain(mapper, &at, terrain)) return 0;
  // The mark is kept only for tiles in the current window; a query elsewhere still gets its
  // terrain but must not index the grid.
  const int wx = x - sPortRomX0, wz = z - sPortRomZ0;
  if (InWindow(wx, wz)) sPortMapRom[wz][wx] = 1;
  return 1;
}

// ---------------------------------------------------------------- the block files of the ROM

void PortMap_RomForget(const FieldG3DMapper *mapper) {
  // A null mapper drops the cache whoever owns it; a mapper other than the owner changes nothing.
  // Without an owner no slot holds data, since PortMap_RomChunk loads only for an owner.
  if (!sPortRomOwner || (mapper && mapper != sPortRomOwner)) return;
  for (PortRomChunk &slot : sPortRomChunk) {
    if (slot.data) QJL_HeapFree(slot.data);
    slot = PortRomChunk{};
  }
  sPortRomOwner = nullptr;
  sPortRomFull = 0;
}

// Dereferences the owner, so it may be called only while one is set. The mask leaves the bare heap
// number, to which the allocation below adds its own flag.
static HeapID RomHeap() { return (HeapID)(sPortRomOwner->heapId & HEAPID_MASK); }

// The slot a miss fills: the last empty one, else the least recently used
// (the earlier one on a tie).
static PortRomChunk *RomVictim() {
  // The first slot is taken unconditionally, so the result is not null. Once the victim is an
  // empty slot the age comparison is switched off, and only another empty slot can replace it.
  PortRomChunk *victim = nullptr;
  for (PortRomChunk &slot : sPortRomChunk)
    if (!slot.data || !victim || (victim->data && slot.age < victim->age)) victim = &slot;
  return victim;
}

// Returns a block file's bytes from the cache, loading them on a miss. The cache keeps ownership,
// and a later miss may free them, so a caller has to finish with the pointer before asking for
// another file. On failure the result is null and *length is left as it was.
const u8 *PortMap_RomChunk(s32 archive, s32 file, u32 *length) {
  if (!sPortRomOwner || archive < 0 || file < 0) return nullptr;
  for (PortRomChunk &slot : sPortRomChunk)
    if (slot.data && slot.archive == archive && slot.file == file) {
      slot.age = ++sPortRomAge;
      *length = slot.length;
      return slot.data;
    }
  const u32 size = QJL_ArcSysGetDataLength((ARCID)archive, (u32)file);
  // Sizes outside the range are refused before a slot is given up, so a bad file number costs no
  // cached block. The lower limit also guarantees the two signature bytes that PortMap_RomTerrain
  // reads.
  if (size < ROM_FILE_MIN || size > ROM_FILE_MAX) return nullptr;
  PortRomChunk *slot = RomVictim();
  // The victim is freed before the heap is measured, so its bytes already count as room for the
  // new file.
  if (slot->data) QJL_HeapFree(slot->data);
  *slot = PortRomChunk{};
  // The field's own allocations come first: older files make room, and
  // when even an empty cache leaves too little the block stays unseen.
  const u64 want = (u64)size + sizeof(QJL_HeapBlockHeader) + PORTMAP_ROM_SPARE;
  // Each round frees one cached file and the loop gives up when none is left, so it ends after at
  // most ROM_SLOTS rounds. The sum is formed in 64 bits and cannot wrap.
  while (QJL_HeapGetHighestAllocatableSize(RomHeap()) < want) {
    PortRomChunk *oldest = nullptr;
    // The slot chosen above is already empty and is passed over here, so it stays available for
    // the new file.
    for (PortRomChunk &other : sPortRomChunk)
      if (other.data && (!oldest || other.age < oldest->age)) oldest = &other;
    if (!oldest) {
      if (!sPortRomFull)
        std::fprintf(stderr, "pilot: no room in heap %u for block file %d of archive %d (%u bytes): its tiles stay unseen\n",
                     (unsigned)RomHeap(), (int)file, (int)archive, (unsigned)size);
      // Later failures for this owner stay quiet. PortMap_RomForget clears the mark, so the next
      // owner can report once again.
      sPortRomFull = 1;
      return nullptr;
    }
    QJL_HeapFree(oldest->data);
    *oldest = PortRomChunk{};
  }
  auto *data = (u8 *)QJL_HeapAllocate((HeapID)(RomHeap() | HEAPID_TAIL), size, FALSE, __FILE_NAME__, __LINE__);
  // The slot was cleared before the allocation, so a failure leaves it empty rather than pointing
  // at freed bytes.
  if (!data) return nullptr;
  QJL_ArcSysRead(data, (ARCID)archive, (u32)file);
  *slot = PortRomChunk{data, size, ++sPortRomAge, archive, file};
  *length = size;
  return data;
}

// Looks up the terrain reader for a block's signature. The end marker is tested first, so a file
// whose signature equals it finds no reader instead of matching the closing row. Null makes the
// caller skip that block.
static FieldChunkTerrainFunc RomReader(u16 kind) {
  for (const FieldChunkLoaderRow &row : FIELD_CHUNK_VTABLES) {
    if (row.signature == FIELD_CHUNK_SIGNATURE_END) break;
    if (row.signature == kind) return row.getTerrain;
  }
  return nullptr;
}

// Finds terrain from the block files alone: it locates the block under the position, collects the
// samples of every matrix layer there, up to MAP_TERRAIN_MAX_SAMPLES, and copies out the one
// nearest in height. Returns 0 and leaves *terrain untouched if no layer gives a sample.
int PortMap_RomTerrain(FieldG3DMapper *mapper, const VEC_Vec *pos, MapTerrainBuf *terrain) {
  // A block width or matrix side of zero would break the divisions or the cell index. Negative
  // positions are refused because their quotient would round into block 0 or wrap as unsigned.
  if (!mapper || !mapper->chunkIds || mapper->blockWidth <= 0 || !mapper->matrixWidth || !mapper->matrixHeight ||
      pos->x < 0 || pos->z < 0)
    return 0;
  const s32 size = mapper->blockWidth;
  const u32 column = (u32)(pos->x / size), row = (u32)(pos->z / size);
  const u32 w = mapper->matrixWidth, h = mapper->matrixHeight;
  if (column >= w || row >= h) return 0;
  // The cached bytes lie in the old owner's heap and the slots are matched by archive and file
  // number only, so a new mapper starts with an empty cache. The old owner has to be still set
  // while its slots are freed.
  if (sPortRomOwner != mapper) {
    PortMap_RomForget(nullptr);
    sPortRomOwner = mapper;
  }
  MapTerrainBuf found[MAP_TERRAIN_MAX_SAMPLES];
  u32 count = 0;
  // The layers are stored one whole matrix after another. With w = 10, h = 4, column 3 and row 2,
  // layer 0 is cell 10 * 2 + 3 = 23 and layer 1 is 10 * (2 + 4) + 3 = 63. The walk ends at the
  // first index past the table.
  for (u64 layer = 0, cell; count < MAP_TERRAIN_MAX_SAMPLES && (cell = w * (row + layer * h) + column) < mapper->chunkIdCount;
       layer++) {
    const u32 file = mapper->chunkIds[cell];
    u32 length = 0;
    // 0xFFFFFFFF marks a cell without a block. Such a cell, an unreadable file or an unknown
    // signature skips only this layer, and the layers above are still tried.
    const u8 *data = file == 0xFFFFFFFFu ? nullptr : PortMap_RomChunk((s32)mapper->arcId, (s32)file, &length);
    FieldChunkTerrainFunc reader = data ? RomReader((u16)(data[0] | data[1] << 8)) : nullptr;
    if (!reader) continue;
    const FX_fx32 base = (FX_fx32)(layer * (u64)mapper->heightStep);
    // Readers work relative to the block's centre and the layer's base height. With blocks 32
    // tiles wide, the centre of tile 40 lies in column 1 and becomes 40.5 - (32 + 16) = -7.5
    // tiles.
    const VEC_Vec local = {pos->x - ((s32)column * size + size / 2), pos->y - base,
                           pos->z - ((s32)row * size + size / 2)};
    MapTerrainSamplerOutput out;
    ClearMapTerrainSamplerOutput(&out);
    reader(&out, data, length, &local, size, base);
    for (u32 i = 0; i < out.count && i < MAP_TERRAIN_MAX_SAMPLES && count < MAP_TERRAIN_MAX_SAMPLES; i++)
      found[count++] = out.samples[i];
  }
  if (!count) return 0;
  u32 pick = 0;
  // A single sample is taken as it is, even if its collision word is not valid. Among several,
  // only valid ones compete and the earlier wins a tie; if none is valid, the first sample is
  // returned.
  for (u32 i = 0, gap = 0xFFFFFFFFu; count > 1 && i < count; i++) {
    const u32 d = (u32)PortMap_Abs(found[i].height - pos->y);
    if (MapTile_IsValid(found[i].attr) && d < gap) gap = d, pick = i;
  }
  *terrain = found[pick];
  return 1;
}

// ---------------------------------------------------------------- the flood

int PortMap_Reach(int x, int z, const MapTerrainBuf *terrain, int tail) {
  // Records a floor as reached and queues it, returning the new tail. The caller must have checked
  // the window. A floor less than kClimb from the first layer counts as the same one and is
  // dropped, as is any floor after the second layer, which is what makes the flood end. Column 5,
  // row 3 packs to 3 * 128 + 5 = 389.
  const u16 entry = (u16)(z << 7 | x);
  if (sPortMapHave[z][x] != 2) {
    sPortMapHave[z][x] = 2;
    sPortMapH[z][x] = terrain->height;
    sPortMapType[z][x] = terrain->attr;
    sPortMapQ[tail++] = entry;
  } else if (!sPortMapHave2[z][x] && PortMap_Abs(terrain->height - sPortMapH[z][x]) >= kClimb) {
    sPortMapHave2[z][x] = 1;
    sPortMapH2[z][x] = terrain->height;
    sPortMapType2[z][x] = terrain->attr;
    sPortMapQ[tail++] = (u16)(entry | kLayerBit);
  }
  return tail;
}

// One step out of (x, z) in d from a floor of height h and collision `from`.
static int FloodStep(FieldG3DMapper *mapper, const ZuraRizorMap *map, int x, int z, int d, s32 h, u32 from, int tail) {
  // The height of the floor being left is used for the lookup, so on stacked floors the step
  // follows the layer it started from.
  const int nx = x + kStepX[d], nz = z + kStepZ[d];
  MapTerrainBuf next;
  if (!InWindow(nx, nz) || !PortMap_Terrain(mapper, map->originX + nx, map->originZ + nz, h, &next)) return tail;
  const u32 nextClass = GetTileClass(next.attr);
  if (!Solid(next.attr)) {
    // Water is entered only from water while surfing. Going from water to open land needs no extra
    // condition here, just the height and edge tests below.
    const bool wetOk = !Wet(next.attr) || (map->surfing && Wet(from));
    if (PortMap_Abs(next.height - h) < kClimb && wetOk && !PortMap_ExitBlocked(d, GetTileClass(from)) &&
        !PortMap_EnterBlocked(d, nextClass))
      tail = PortMap_Reach(nx, nz, &next, tail);
    return tail;
  }
  // A ledge in the step's direction is jumped, and so is a surf edge from
  // the water: the floor beyond is reached.
  const bool jump = PortMap_LedgeDir(nextClass) == d || (map->surfing && Wet(from) && MapTile_IsSurfEdge(nextClass));
  const int fx = nx + kStepX[d], fz = nz + kStepZ[d];
  MapTerrainBuf far;
  if (jump && InWindow(fx, fz) && PortMap_Terrain(mapper, map->originX + fx, map->originZ + fz, h, &far) &&
      !Solid(far.attr))
    tail = PortMap_Reach(fx, fz, &far, tail);
  return tail;
}

// Breadth-first: every queued floor tries its four neighbours, and new floors are appended while
// the loop runs. At the end head equals the returned tail, so a caller can append more seeds and
// resume from there without repeating earlier entries.
int PortMap_Flood(FieldG3DMapper *mapper, ZuraRizorMap *map, int head, int tail) {
  for (; head < tail; head++) {
    const u16 entry = sPortMapQ[head];
    const int x = entry & 0x7F, z = (entry >> 7) & 0x7F;
    const bool upper = (entry & kLayerBit) != 0;
    // The layer bit decides which height and collision word the step starts from, so a bridge and
    // the ground under it spread separately.
    const s32 h = upper ? sPortMapH2[z][x] : sPortMapH[z][x];
    const u32 from = upper ? sPortMapType2[z][x] : sPortMapType[z][x];
    for (int d = 0; d < 4; d++) tail = FloodStep(mapper, map, x, z, d, h, from, tail);
  }
  return tail;
}

// Builds the ways out of a cell, bit d for direction d: up 1, down 2, left 4, right 8, so open up
// and right gives 9. It reads the finished grids instead of sampling terrain, and therefore has to
// run after the flood and the sweep for seen tiles.
u8 PortMap_Pass(int x, int z, u32 collision, s32 height, char kind) {
  u8 bits = 0;
  for (int d = 0; d < 4; d++) {
    if (PortMap_ExitBlocked(d, GetTileClass(collision))) continue;
    const int nx = x + kStepX[d], nz = z + kStepZ[d];
    // What lies past the window's rim is not known, so the way there is left open. An unknown
    // neighbour inside the window is closed instead.
    if (!InWindow(nx, nz)) {
      bits |= (u8)(1 << d);
      continue;
    }
    if (!sPortMapHave[nz][nx]) continue;
    // The neighbour's floor nearer this cell's height.
    const bool upper =
        sPortMapHave2[nz][nx] && PortMap_Abs(sPortMapH2[nz][nx] - height) < PortMap_Abs(sPortMapH[nz][nx] - height);
    const u32 next = upper ? sPortMapType2[nz][nx] : sPortMapType[nz][nx];
    const s32 nextH = upper ? sPortMapH2[nz][nx] : sPortMapH[nz][nx];
    bool open;
    // From water a blocked tile is open only if it is a surf edge and the tile behind it is known
    // with neither the blocking nor the water bit, so the bit stands for a step that ends two
    // tiles on.
    if (kind == '~' && Solid(next)) {
      const int fx = nx + kStepX[d], fz = nz + kStepZ[d];
      open = MapTile_IsSurfEdge(GetTileClass(next)) && InWindow(fx, fz) && sPortMapHave[fz][fx] &&
             !(sPortMapType[fz][fx] & (kBlocks | kWater));
    } else {
      open = !Solid(next) && (!Wet(next) || kind == '~') && PortMap_Abs(nextH - height) < kClimb &&
             !PortMap_EnterBlocked(d, GetTileClass(next));
    }
    if (open) bits |= (u8)(1 << d);
  }
  return bits;
}

// Answers from the last fill, in field tile coordinates. Tiles that were merely seen return 0 and
// leave *height alone; a second layer is not reported.
int PortMap_ReachedHeight(s32 x, s32 z, s32 *height) {
  const int wx = x - sPortMapX0, wz = z - sPortMapZ0;
  if (!InWindow(wx, wz) || sPortMapHave[wz][wx] != 2) return 0;
  *height = sPortMapH[wz][wx];
  return 1;
}

// ---------------------------------------------------------------- cells

static int BlockOf(const ZuraRizorMap *map, int x, int z) {
  // The mask gives the origin's offset within its block, also for a negative origin: -5 & 31 is
  // 27. With origin 70 the offset is 6, so column 30 falls in (30 + 6) / 32 = block 1.
  const int bx = (x + (map->originX & (kBlockTiles - 1))) / kBlockTiles;
  const int bz = (z + (map->originZ & (kBlockTiles - 1))) / kBlockTiles;
  return bz * kBlocksAcross + bx;
}

// The first match wins: ice, then slopes, then a pad, then whatever PortMap_CannonAt reports. As
// PortMap_PadAt returns 0 in this engine, every other tile ends at the cannon lookup.
static u8 Special(Field *field, u32 tileClass, s32 x, s32 z) {
  if (IsTileSlidingIce(tileClass)) return 1;
  if (IsTileSlopeSlip(tileClass)) {
    switch (tileClass) {
      case 0x78: return 2;
      case 0x77: return 4;
      case 0x76: return 5;
      default: return 3;
    }
  }
  if (u8 pad = PortMap_PadAt(field, x, z)) return pad;
  return (u8)PortMap_CannonAt(field, x, z);
}

// Collects the marks that follow from the tile class and the terrain's source. FillCell adds 0x40
// afterwards when the tile has a second layer.
static u16 CellFlags(u32 tileClass, bool fromRom) {
  u16 flags = 0;
  if (MapTile_IsReceptionCounter(tileClass)) flags |= 0x1;
  if (FieldRailTilemap_IsJumpTile(tileClass)) flags |= 0x2;
  if (MapTile_IsSurfEdge(tileClass)) flags |= 0x4;
  if (IsTileWaterfall(tileClass)) flags |= 0x8;
  if (MapTile_IsElectricRock(tileClass)) flags |= 0x10;
  if (fromRom) flags |= 0x80;
  if (MapTile_IsStrengthHole(tileClass)) flags |= 0x100;
  return flags;
}

static void FillUnknownCell(ZuraRizorCell &c, Field *field, FieldG3DMapper *mapper, const ZuraRizorMap *map, int x,
                            int z, s32 zone, const u8 *blockKnown) {
  const s32 wx = map->originX + x, wz = map->originZ + z;
  const VEC_Vec centre = {wx * kTile + kTile / 2, map->y * kTile, wz * kTile + kTile / 2};
  // A tile without terrain is a real gap when some other tile of its block is known. Only when the
  // whole block is unknown, inside a zone and the mapper's bounds, does it become '?', with all
  // four ways open.
  const bool nothing = zone < 0 || wx < 0 || wz < 0 || FieldG3DMapper_IsPosOutOfBounds(mapper, &centre) ||
                       blockKnown[BlockOf(map, x, z)];
  c.kind = nothing ? ' ' : '?';
  if (nothing) return;
  c.pass = 0xF;
  c.special = (u8)PortMap_CannonAt(field, wx, wz);
}

static void FillCell(ZuraRizorMap *map, Field *field, FieldG3DMapper *mapper, int x, int z, const u8 *blockKnown) {
  ZuraRizorCell &c = map->cells[z * kWin + x];
  // Fields not set below rely on this zeroing: a blank cell or a wall keeps pass 0, and a cell
  // without a second layer keeps empty deck fields.
  std::memset(&c, 0, sizeof c);
  const s32 zone = PortMap_ZoneAt(map->originX + x, map->originZ + z);
  c.zoneId = (s16)(zone < 0 ? -1 : zone);
  c.tileClass = 0xFF;
  if (!sPortMapHave[z][x]) {
    FillUnknownCell(c, field, mapper, map, x, z, zone, blockKnown);
    return;
  }
  const u32 collision = sPortMapType[z][x], tileClass = GetTileClass(collision);
  const s32 h = sPortMapH[z][x];
  c.tileClass = (u16)tileClass;
  c.special = Special(field, tileClass, map->originX + x, map->originZ + z);
  c.flags = CellFlags(tileClass, sPortMapRom[z][x] != 0);
  // The same height at three roundings. 0x18000, one and a half tiles, gives 1, 24 sixteenths and
  // 1. Below zero they differ: -0x8000 gives -1 and -8 through the shifts, but layerY is 0 because
  // the division rounds toward zero.
  c.hTiles = (s16)(h >> 16);
  c.h16 = (s16)(h >> 12);
  c.layerY = (s16)((h >> 4) / 4096);
  const int ledge = PortMap_LedgeDir(tileClass);
  if (!Solid(collision)) c.kind = Wet(collision) ? '~' : (collision & kOpenGround2) ? ',' : '.';
  else if (ledge >= 0) c.kind = "^v<>"[ledge];
  else c.kind = MapTile_IsSurfEdge(tileClass) ? 'e' : IsTileWaterfall(tileClass) ? 'F' : '#';
  if (sPortMapHave2[z][x]) {
    c.flags |= 0x40;
    c.deckH16 = (s16)(sPortMapH2[z][x] >> 12);
    c.deckPass = PortMap_Pass(x, z, sPortMapType2[z][x], sPortMapH2[z][x], Wet(sPortMapType2[z][x]) ? '~' : '.');
  }
  // Water gets ways out only while the player surfs; otherwise its cell keeps pass 0.
  const bool walkable = (c.kind == '.' || c.kind == ',' || (c.kind == '~' && map->surfing));
  if (walkable) c.pass = PortMap_Pass(x, z, collision, h, c.kind);
}

// ---------------------------------------------------------------- lists

static void FillWarps(ZuraRizorMap *map, EventData *ed) {
  // Nothing is skipped, so a warp's place in the list is also its ID. Grid positions are divided
  // by 16 to give tiles, 328 becoming 20; a rail warp's values are copied undivided, its x going
  // to the field after the rail mark.
  for (u32 i = 0; map->nWarps < kListMax; i++) {
    const ZoneWarp *w = GetZoneWarpByID(ed, i);
    if (!w) break;
    ZuraRizorWarp &o = map->warps[map->nWarps++];
    const bool rail = w->placement == 1;
    o = ZuraRizorWarp{rail ? w->height : w->x / 16, rail ? w->z : w->z / 16, w->width, w->depth, rail ? 1 : 0,
                      rail ? w->x : 0, w->destZone, w->destWarp, w->direction, w->transition};
  }
}

static void FillTriggers(ZuraRizorMap *map, EventData *ed) {
  for (u32 i = 0; ed->triggers && i < ed->triggerCount && map->nTriggers < kListMax; i++) {
    const ZoneTrigger &t = ed->triggers[i];
    ZuraRizorTrigger &o = map->triggers[map->nTriggers++];
    // The assignment below replaces the whole entry, so this value is read first and written back.
    // It thereby survives a refill of the same list slot.
    const s32 pilots = o.live;
    if (t.placement == 1)
      o = ZuraRizorTrigger{t.z, (s16)t.width, t.depth, (u16)t.height, 1, t.x, t.script, t.work, t.value,
                           t.direction, pilots};
    else
      o = ZuraRizorTrigger{t.x, t.z, t.width, t.depth, 0, 0, t.script, t.work, t.value, t.direction, pilots};
  }
}

static void FillBgs(ZuraRizorMap *map, EventData *ed) {
  for (u32 i = 0; ed->bgs && i < ed->bgCount && map->nBgs < kListMax; i++) {
    const BGEntity &b = ed->bgs[i];
    ZuraRizorBg &o = map->bgs[map->nBgs++];
    // A rail placement packs two numbers into x: 0x00300002 yields 48 from the upper half as the
    // first value and 2 from the lower half as the last.
    if (b.placement)
      o = ZuraRizorBg{(s32)((u32)b.x >> 16), (s16)(b.z & 0xFFFF), 1, b.x & 0xFFFF, b.script, b.facing, b.kind};
    else
      o = ZuraRizorBg{b.x, b.z, 0, 0, b.script, b.facing, b.kind};
  }
}

// Lists the people other than the player. The count is tested before NextActor, so a full list
// ends the walk at 64 entries.
static void FillActors(ZuraRizorMap *map, FldActor *player) {
  FldActor *actor = nullptr;
  u32 cursor = 0;
  while (map->nActors < kListMax && NextActor(sPortMapMMSys, &actor, &cursor)) {
    if (actor == player) continue;
    ZuraRizorActor &o = map->actors[map->nActors++];
    o = ZuraRizorActor{GetActorUID(actor), GetGPosX(actor), GetGPosZ(actor), FldAct_GetInitGPosX(actor),
                       FldAct_GetInitGPosZ(actor), FldAct_GetGPosY(actor), FldAct_GetInitGPosY(actor), 1, 0, 0,
                       FldAct_GetObjCode(actor), GetActorMoveCode(actor), 1, 1, 0, 0, 0,
                       CheckActorFlag(actor, kActorPassThrough) ? 1 : 0, 0};
    if (CheckActorFlag(actor, kActorOnRail)) {
      RailLocation at;
      GetActorRailPos(actor, &at);
      o.onRail = 1;
      o.railLine = at.index;
      // On a rail the grid position from the initialiser is replaced by progress along the line
      // and sideways offset, for the start position as well. The collision size is not read in
      // this case.
      o.x = o.fromX = at.progress;
      o.z = o.fromZ = at.side;
    } else {
      o.w = (s32)GetActorCollWidth(actor);
      o.h = (s32)GetActorCollHeight(actor);
    }
  }
}

static void FillLists(ZuraRizorMap *map, GameData *gd, FldActor *player) {
  // The counts are cleared before the event data is looked up, so a missing table leaves empty
  // lists instead of those of the last fill.
  map->nWarps = map->nTriggers = map->nBgs = map->nActors = 0;
  if (EventData *ed = gd ? GameData_GetEventData(gd) : nullptr) {
    FillWarps(map, ed);
    FillTriggers(map, ed);
    FillBgs(map, ed);
  }
  FillActors(map, player);
}

// ---------------------------------------------------------------- the fill

// The lines of the rail system the player stands on, at most 128.
static void FillRailLines(ZuraRizorMap *map) {
  map->nRailLines = 0;
  const FieldRailSystem *rail = PortRail_System(nullptr, nullptr);
  const u32 n = rail ? rail->data.lineCount : 0;
  // With no rail system or no lines the pointer starts as null and the list stays empty.
  for (const RailLine *l = n ? rail->data.lines : nullptr; l && map->nRailLines < (s32)n && map->nRailLines < kRailLinesMax;
       l++)
    map->railLines[map->nRailLines++] = PortRailLine{(s32)l->a, (s32)l->b, (s32)l->steps};
}

// Sets what the later steps read: the flood needs surfing and the origin, and the lookups need the
// world position. It must therefore run before any terrain is sampled.
static void FillPlayer(ZuraRizorMap *map, Field *field, FieldPlayer *player, FldActor *actor, VEC_Vec *world) {
  map->zone = Field_GetPlayerStateZoneID(field);
  map->surfing = FieldPlayer_GetExState(player) == kSurfing ? 1 : 0;
  map->onRail = PortRail_At(&map->rail);
  const s32 facing = GetActorFaceDir(actor);
  map->facing = facing >= 0 && facing <= 3 ? facing : -1;
  map->x = GetGPosX(actor);
  map->z = GetGPosZ(actor);
  // Puts the player at column and row 64: at x = 100 the window starts at 36. Near the field's
  // edge the origin is negative, which the zone and terrain lookups must cope with.
  map->originX = map->x - kWin / 2;
  map->originZ = map->z - kWin / 2;
  CopyActorWPos(actor, world);
  map->y = world->y >> 16;
  map->worldX = world->x >> 16;
  map->worldZ = world->z >> 16;
  FillRailLines(map);
}

// Rail points with open ground at their height seed the flood, so the grid
// beyond a hand-off tile is reached from the rails.
static int SeedFromRails(FieldG3DMapper *mapper, const ZuraRizorMap *map, int tail) {
  FieldRailSystem *rail = PortHybrid_Rail(nullptr, nullptr);
  for (u32 i = 0; rail && i < rail->data.pointCount; i++) {
    const VEC_Vec &p = rail->data.points[i].pos;
    // Fixed-point rail positions become window columns and rows; points outside the window are
    // ignored. The point's own height goes into the lookup, so the floor level with the rail is
    // the one that gets seeded.
    const int x = (p.x >> 16) - map->originX, z = (p.z >> 16) - map->originZ;
    MapTerrainBuf t;
    if (InWindow(x, z) && PortMap_Terrain(mapper, map->originX + x, map->originZ + z, p.y, &t) && !Solid(t.attr))
      tail = PortMap_Reach(x, z, &t, tail);
  }
  return tail;
}

// Fills the whole map in a fixed order: player and origin, flood, sweep for unreached tiles,
// cells, then lists and switches. ok is cleared first and set last, so a return for want of a
// field, player actor or mapper leaves the map marked as not usable.
void PortMap_Fill(ZuraRizorMap *map) {
  map->ok = 0;
  auto *field = sPortMapGsys ? (Field *)GSYS_GetField(sPortMapGsys) : nullptr;
  FieldPlayer *player = field ? Field_GetPlayer(field) : nullptr;
  FldActor *actor = player ? FieldPlayer_GetActor(player) : nullptr;
  FieldG3DMapper *mapper = field ? Field_GetG3DMapper(field) : nullptr;
  if (!actor || !mapper) return;
  // Set before the first terrain lookup, because PortMap_Terrain asks this system about boulders
  // in holes.
  sPortMapMMSys = GetActorMModelSystem(actor);
  VEC_Vec world;
  FillPlayer(map, field, player, actor, &world);
  GameData *gd = GSYS_GetGameData(sPortMapGsys);
  MapMatrix *matrix = gd ? GetMapMatrixSystem(gd) : nullptr;
  map->matrixW = map->matrixH = 0;
  if (matrix) map->matrixW = GetMapMatrixWidth(matrix), map->matrixH = GetMapMatrixHeight(matrix);
  // Nothing known yet; the window's origin for the flood and the ROM marks.
  for (u8(*grid)[kWin] : {sPortMapHave, sPortMapHave2, sPortMapRom}) std::memset(grid, 0, sizeof sPortMapHave);
  sPortMapX0 = sPortRomX0 = map->originX;
  sPortMapZ0 = sPortRomZ0 = map->originZ;

  MapTerrainBuf t;
  int tail = 0;
  // If the player's tile has no terrain the queue stays empty and the first flood does nothing,
  // but the rail seeds can still start the second.
  if (PortMap_Terrain(mapper, map->x, map->z, world.y, &t)) tail = PortMap_Reach(kWin / 2, kWin / 2, &t, 0);
  const int first = PortMap_Flood(mapper, map, 0, tail);
  // The seeds are appended at the old tail and the flood resumes there, so only floors new since
  // the first pass are expanded.
  PortMap_Flood(mapper, map, first, SeedFromRails(mapper, map, first));

  u8 blockKnown[kBlocksAcross * kBlocksAcross] = {};
  for (int z = 0; z < kWin; z++)
    for (int x = 0; x < kWin; x++) {
      // Tiles the flood did not reach are sampled at the player's height and marked 1, seen.
      // Reached tiles are left out, which keeps the height at which the flood entered them.
      if (!sPortMapHave[z][x] && PortMap_Terrain(mapper, map->originX + x, map->originZ + z, world.y, &t)) {
        sPortMapHave[z][x] = 1;
        sPortMapH[z][x] = t.height;
        sPortMapType[z][x] = t.attr;
      }
      if (sPortMapHave[z][x]) blockKnown[BlockOf(map, x, z)] = 1;
    }
  // A second pass is needed because FillCell looks at neighbours on all sides and at blockKnown,
  // and both are complete only after the whole window has been sampled.
  for (int z = 0; z < kWin; z++)
    for (int x = 0; x < kWin; x++) FillCell(map, field, mapper, x, z, blockKnown);
  PortMap_OpenUnloaded(map);
  FillLists(map, gd, actor);
  PortMap_Switches(field, map);
  PortMap_Wind(field, map);
  map->ok = 1;
}

// The entries are matched by position, so they must stay in the order in which ZuraRizorAdapter
// declares its members. The last three are null in this engine.
QZ_MACHDATA ::ZuraRizorAdapter kZuraRizorGen5 = {
    "gen5",           PortMap_Fill,      PortMap_ZoneAt,    PortRail_At,      PortRail_Step,
    PortHybrid_ToGrid, PortHybrid_ToRail, PortMap_PassActor, PortMap_Ride,     PortMap_RideState,
    PortMap_RideWhy,  PortHybrid_Land,   PortMap_RailSwitches, PortMap_GridSwitches, nullptr,
    nullptr,          nullptr};

}  // namespace QZ_NS
