// The pilot's map adapter: the live field's terrain, player, people and zone
// matrix turned into the pilot's 128 x 128 tile window.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/machine_mem.h"

#include "m2/pilot_map.h"

#include "m2/arc.h"
#include "m2/comm_player.h"
#include "m2/event_data.h"
#include "m2/field_actor.h"
#include "m2/field_chunk.h"
#include "m2/field_g3d_mapper.h"
#include "m2/field_event_check.h"
#include "m2/field_move.h"
#include "m2/field_rail.h"
#include "m2/field_rail_tilemap.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/map_matrix.h"
#include "m2/map_tile.h"
#include "host/options.h"

namespace QZ_NS {

// Builds a 128 x 128 tile picture of the field around the player, with the surface, kind and open
// directions of each tile. PortMap_Fill drives it: a flood from the player, then from the rail
// points, records reachable surfaces in static window arrays, and a second pass samples the tiles
// left over. Only then are the cells written, because a cell's open directions depend on its
// neighbours' surfaces. Terrain comes from the live mapper or, where that has none, from map
// members read from the ROM and cached in the mapper's heap. The window arrays outlive the fill,
// so later height queries can use them.
enum : s32 {
  WIN = ZR_MAP_SIZE,
  // Positions are fixed point with 12 fraction bits, so a tile is 16 units wide; shifting right by
  // 16 gives tiles and by 12 gives sixteenths of a tile.
  TILE = 0x10000,
  HALF_TILE = 0x8000,
  // This is one and a quarter tiles. A neighbour whose height differs by 0x10000 can still be
  // walked to, while one that differs by 0x14000 belongs to another layer.
  LAYER_GAP = 0x14000,
  CHUNK_TILES = 32,
  LIST_MAX = 64,
  RAIL_LINES_MAX = 128,
  FLAG_BLOCK = 1u << 16,
  FLAG_WATER = 1u << 17,
  FLAG_GRASS = 1u << 18,
  SURFING_STATE = 2,
  ACTOR_ON_RAIL = 0x2000,
  ACTOR_NO_COLLISION = 0x80,
  FORM_RAIL = 1,
};

// While this is null, zone lookups answer -1 and a fill returns with ok at 0.
QZ_MACHBSS GameSystem *sPortMapGsys;
QZ_MACHBSS static FldActSys *sPortMapMMSys;
// 0 means no surface is known, 1 a surface sampled at the player's height but not reached, and 2 a
// surface reached by the flood. Height and type of a tile mean something only when this is not 0.
QZ_MACHBSS static u8 sPortMapHave[WIN * WIN];
QZ_MACHBSS static s32 sPortMapH[WIN * WIN];
QZ_MACHBSS static u32 sPortMapType[WIN * WIN];
// Set to 1 when the flood reached a second surface on the tile, such as a bridge over a path. Its
// height and type then stand in the two arrays below.
QZ_MACHBSS static u8 sPortMapHave2[WIN * WIN];
QZ_MACHBSS static s32 sPortMapH2[WIN * WIN];
QZ_MACHBSS static u32 sPortMapType2[WIN * WIN];
// Marks tiles for which the ROM answered at least once during the present fill; FillCell passes
// this on as flag 0x80.
QZ_MACHBSS static u8 sPortMapRom[WIN * WIN];
// An entry holds the column in bits 0 to 6, the row in bits 7 to 13 and the second layer in bit
// 14. A tile enters at most once per layer, so two windows' worth of entries cannot overflow.
QZ_MACHBSS static u16 sPortMapQ[2 * WIN * WIN];
QZ_MACHBSS static s32 sPortMapX0, sPortMapZ0, sPortRomX0, sPortRomZ0;

// The members the ROM fallback read, least recently used replaced first.
// Their bytes come from the heap of the mapper that asked (its owner), so a
// reset brings slots and bytes back together, and the mapper's map being
// freed frees them: nothing of the cache outlives the field.
struct PortRomSlot {
  s32 archive, member;
  // Taken from a counter that rises with each use, so the smallest age among the filled slots is
  // the one unused for longest.
  u32 age;
  u8 *bytes;
  u32 length;
};
enum : u32 {
  ROM_SLOTS = 32,
  ROM_MEMBER_MIN = 16,
  ROM_MEMBER_MAX = 0x800000,
  ROM_CANDIDATES = 16,
};
QZ_MACHBSS static PortRomSlot sPortRomChunk[ROM_SLOTS];
QZ_MACHBSS static u32 sPortRomAge;
QZ_MACHBSS static const FieldG3DMapper *sPortRomOwner;
QZ_MACHBSS static HeapID sPortRomHeap;
QZ_MACHBSS static u8 sPortRomToldShort;  // the heap-too-small line, once per owner

static_assert(WIN == 128, "queue entries pack 7-bit columns and rows");

// An attribute of all ones and a tile class of 255 are treated like the block flag, so places
// without a usable surface act as walls.
static BOOL Blocks(u32 a) { return a == 0xFFFFFFFFu || GetTileClass(a) == 255 || (a & FLAG_BLOCK); }
static BOOL Water(u32 a) { return (a & FLAG_WATER) != 0; }
static BOOL Inside(int col, int row) { return col >= 0 && row >= 0 && col < WIN && row < WIN; }

s32 PortMap_Abs(s32 v) { return v < 0 ? -v : v; }

// Directions are numbered 0 up, 1 down, 2 left and 3 right throughout, in step with the dx and dz
// tables and the "^v<>" kinds. Opposites differ only in the lowest bit.
int PortMap_LedgeDir(u32 cls) {
  if (MapTile_IsLedgeU(cls)) return 0;
  if (MapTile_IsLedgeD(cls)) return 1;
  if (MapTile_IsLedgeL(cls)) return 2;
  if (MapTile_IsLedgeR(cls)) return 3;
  return -1;
}

BOOL PortMap_ExitBlocked(int dir, u32 cls) {
  switch (dir) {
    case 0: return TileExitBlockCheck_Up(cls);
    case 1: return TileExitBlockCheck_Down(cls);
    case 2: return TileExitBlockCheck_Left(cls);
    default: return TileExitBlockCheck_Right(cls);
  }
}

// Moving in a direction enters a tile through its opposite side. Going up (0) crosses the lower
// edge of the tile ahead, which is the edge tested for leaving it downward (0 ^ 1 = 1).
BOOL PortMap_EnterBlocked(int dir, u32 cls) { return PortMap_ExitBlocked(dir ^ 1, cls); }

s32 PortMap_PassActor(u32, const ZuraRizorActor *) { return 0; }
void PortMap_RailSwitches(s32, u32) {}
s32 PortMap_CannonAt(void *, s32, s32) { return 0; }

s32 PortMap_ZoneAt(s32 x, s32 z) {
  // Negative tiles are refused before the division, which rounds toward zero and would otherwise
  // put tile -1 in chunk 0. Tile 70 lies in chunk 2.
  if (!sPortMapGsys || x < 0 || z < 0) return -1;
  GameData *gd = GSYS_GetGameData(sPortMapGsys);
  const MapMatrix *matrix = gd ? GetMapMatrixSystem(gd) : nullptr;
  if (!matrix) return -1;
  const s32 cx = x / CHUNK_TILES, cz = z / CHUNK_TILES;
  if (cx >= GetMapMatrixWidth(matrix) || cz >= GetMapMatrixHeight(matrix)) return -1;
  const u16 zone = GetZoneIDAtMatrixXZ(matrix, cx, cz);
  return zone == 0xFFFF ? -1 : zone;
}

// Returns 1 with the surface in s, or 0 when neither source has one. The height y matters where
// surfaces lie above each other, so callers pass the height they come from.
int PortMap_Terrain(FieldG3DMapper *mapper, s32 x, s32 z, s32 y, MapTerrainBuf *s) {
  static QZ_MACHDATA int noRom = -1;
  VEC_Vec pos = {x * TILE + HALF_TILE, y, z * TILE + HALF_TILE};
  if (FieldG3DMapper_GetTerrain(mapper, &pos, s)) {
    if (sPortMapMMSys && MapTile_IsStrengthHole(GetTileClass(s->attr)) && (s->attr & FLAG_BLOCK)) {
      VEC_Vec at = {pos.x, s->height, pos.z};
      // A hole with a saved rock in it can be walked over, so its block flag is dropped. The rock
      // is looked up at the height the terrain reported, not at the one the caller asked for.
      if (IsSavedStrengthRockAtPos(sPortMapMMSys, &at) == 1) s->attr &= ~FLAG_BLOCK;
    }
    return 1;
  }
  // The option is looked up once and then remembered, since this function runs several times for
  // many of the window's tiles.
  if (noRom < 0) noRom = QzOptionText("QZPORT_ROUTE_NOROM") ? 1 : 0;
  if (noRom || !PortMap_RomTerrain(mapper, &pos, s)) return 0;
  const s32 col = x - sPortRomX0, row = z - sPortRomZ0;
  // The window is checked here because a caller may ask about a tile outside it, which has no
  // place in the array.
  if (Inside(col, row)) sPortMapRom[row * WIN + col] = 1;
  return 1;
}

// A null mapper drops the cache whoever owns it, while a mapper that is not the owner changes
// nothing. It must run while the owner's heap still exists, because the members are freed back to
// it.
void PortMap_RomForget(const FieldG3DMapper *mapper) {
  if (!sPortRomOwner || (mapper && mapper != sPortRomOwner)) return;
  for (PortRomSlot &slot : sPortRomChunk) {
    if (slot.bytes) QJL_HeapFree(slot.bytes);
    slot = {};
  }
  sPortRomOwner = nullptr;
  sPortRomHeap = 0;
  sPortRomToldShort = 0;
}

// Members are read into the heap of the mapper whose map is being read; a
// mapper other than the last one first gives the last one's members back.
static void PortMap_RomOwn(const FieldG3DMapper *mapper) {
  // Slots do not record their heap, so members of two mappers must never be cached at once. The
  // heap ID is stored without its flag bits, and HEAPID_TAIL is added when memory is allocated.
  if (sPortRomOwner == mapper) return;
  PortMap_RomForget(nullptr);
  sPortRomOwner = mapper;
  sPortRomHeap = (HeapID)((u16)mapper->heapId & HEAPID_MASK);
}

// Returns the cached member or reads it in, evicting others if needed. The bytes stay the cache's
// own, and a later call may free them, so a caller must finish with them before asking for another
// member.
const u8 *PortMap_RomChunk(s32 archive, s32 member, u32 *length) {
  if (!sPortRomOwner || archive < 0 || member < 0) return nullptr;
  int victim = -1;
  for (u32 i = 0; i < ROM_SLOTS; i++) {
    PortRomSlot &slot = sPortRomChunk[i];
    if (slot.bytes && slot.archive == archive && slot.member == member) {
      slot.age = ++sPortRomAge;
      *length = slot.length;
      return slot.bytes;
    }
    // The search goes on past an empty slot, because the wanted member may sit further along.
    // Eviction by age is needed only when no slot is empty.
    if (!slot.bytes) victim = (int)i;
  }
  if (victim < 0) {
    victim = 0;
    for (u32 i = 1; i < ROM_SLOTS; i++)
      if (sPortRomChunk[i].age < sPortRomChunk[victim].age) victim = (int)i;
  }
  const u32 n = QJL_ArcSysGetDataLength((ARCID)archive, (u32)member);
  // The size is checked before anything is evicted, so an unsuitable member costs no cached one.
  // The lower limit also guarantees that the two tag bytes can be read.
  if (n < ROM_MEMBER_MIN || n > ROM_MEMBER_MAX) return nullptr;
  // The victim's bytes go first, so that they count toward the room; while
  // there is too little, the least recently used of the others go too.
  const u64 need = (u64)n + sizeof(QJL_HeapBlockHeader) + PORTMAP_ROM_HEAP_SPARE;
  PortRomSlot *slot = &sPortRomChunk[victim];
  // Each further pass empties another filled slot, so the loop ends at the latest when the cache
  // is empty. The slot emptied last receives the new member.
  for (;;) {
    if (slot->bytes) QJL_HeapFree(slot->bytes);
    *slot = {};
    if (QJL_HeapGetHighestAllocatableSize(sPortRomHeap) >= need) break;
    PortRomSlot *oldest = nullptr;
    for (PortRomSlot &other : sPortRomChunk)
      if (other.bytes && (!oldest || other.age < oldest->age)) oldest = &other;
    if (oldest) {
      slot = oldest;
      continue;
    }
    if (!sPortRomToldShort)
      std::fprintf(stderr,
                   "pilot: heap %u has no room for map block %d of archive %d (0x%x bytes); its tiles stay "
                   "unseen\n",
                   (unsigned)sPortRomHeap, (int)member, (int)archive, (unsigned)n);
    sPortRomToldShort = 1;
    return nullptr;
  }
  // From the heap's far end, away from what the field allocates.
  u8 *bytes = static_cast<u8 *>(QJL_HeapAlloc((HeapID)(sPortRomHeap | HEAPID_TAIL), n, FALSE));
  QJL_ArcSysRead(bytes, (ARCID)archive, (u32)member);
  *slot = {archive, member, ++sPortRomAge, bytes, n};
  *length = n;
  return bytes;
}

// Collects the surfaces at this position from each layer of chunks, then picks the one nearest to
// the asked height. It returns 0 if no layer yields a surface.
int PortMap_RomTerrain(FieldG3DMapper *mapper, const VEC_Vec *pos, MapTerrainBuf *s) {
  if (!mapper || !mapper->chunkIds || mapper->chunkSize <= 0 || !mapper->width || !mapper->height || pos->x < 0 ||
      pos->z < 0)
    return 0;
  const s32 size = mapper->chunkSize;
  const s32 column = pos->x / size, row = pos->z / size;
  if (column >= mapper->width || row >= mapper->height) return 0;
  PortMap_RomOwn(mapper);
  const FieldChunkLoaderRow *rows = FieldChunkAccessor_GetLoaderTable();
  MapTerrainBuf found[ROM_CANDIDATES];
  u32 count = 0;
  const u32 plane = (u32)mapper->width * mapper->height;
  for (u32 layer = 0; count < ROM_CANDIDATES; layer++) {
    // The chunk IDs run by column, then row, then layer. In a map 3 wide and 2 high, layer 1, row
    // 1, column 2 is entry 6 + 3 + 2 = 11.
    const u64 index = (u64)layer * plane + (u32)row * mapper->width + (u32)column;
    if (index >= mapper->chunkCount) break;
    const u32 member = mapper->chunkIds[index];
    // An empty or unreadable layer is skipped rather than ending the search, as a higher layer may
    // still have ground here.
    if (member == 0xFFFFFFFFu) continue;
    u32 length = 0;
    const u8 *file = PortMap_RomChunk((s32)mapper->arcId, (s32)member, &length);
    if (!file) continue;
    // The first two bytes, low byte first, name the member's format, and the loader table gives
    // the terrain reader for it.
    const u16 tag = (u16)(file[0] | file[1] << 8);
    FieldChunkTerrainFunc reader = nullptr;
    for (const FieldChunkLoaderRow *r = rows; r->signature != FIELD_CHUNK_END_MARK; r++)
      if (r->signature == tag) {
        reader = r->getTerrain;
        break;
      }
    if (!reader) continue;
    const FX_fx32 base = (FX_fx32)((s64)layer * mapper->layerHeight);
    // The reader expects a position relative to the chunk's centre and the layer's base. With
    // chunks of 0x200000, x = 0x218000 is in column 1, whose centre is 0x300000, so the reader
    // gets -0xE8000.
    const VEC_Vec at = {pos->x - (size / 2 + column * size), pos->y - base, pos->z - (size / 2 + row * size)};
    MapTerrainSamplerOutput answer;
    std::memset(&answer, 0, sizeof answer);
    reader(&answer, file, length, &at, size, base);
    // The answers are copied out before the next layer is read, since that read may evict this
    // member.
    for (s32 i = 0; i < answer.count && i < (s32)MAP_TERRAIN_MAX_LAYERS && count < ROM_CANDIDATES; i++)
      found[count++] = answer.layers[i];
  }
  if (!count) return 0;
  u32 best = 0;
  // A lone candidate is taken as it is. Among several, only valid ones nearer than the bound
  // compete, and a tie keeps the lower layer; if none qualifies, the first one found is used.
  if (count > 1) {
    s64 bound = 0xFFF000;
    for (u32 i = 0; i < count; i++) {
      if (!MapTile_IsValid(found[i].attr)) continue;
      const s64 gap = PortMap_Abs(found[i].height - pos->y);
      if (gap < bound) {
        bound = gap;
        best = i;
      }
    }
  }
  *s = found[best];
  return 1;
}

// Records a surface for a tile and returns the new queue end, which is unchanged if the surface
// was known already. The first surface reached becomes the main one.
int PortMap_Reach(int col, int row, const MapTerrainBuf *s, int tail) {
  const int i = row * WIN + col;
  if (sPortMapHave[i] != 2) {
    sPortMapH[i] = s->height;
    sPortMapType[i] = s->attr;
    sPortMapHave[i] = 2;
    sPortMapQ[tail] = static_cast<u16>(i);
    return tail + 1;
  }
  // With the main surface at height 0, one at 0x14000 becomes the second layer, while one at
  // 0x10000 counts as the same and is dropped. A third layer is not kept.
  if (!sPortMapHave2[i] && PortMap_Abs(s->height - sPortMapH[i]) >= LAYER_GAP) {
    sPortMapH2[i] = s->height;
    sPortMapType2[i] = s->attr;
    sPortMapHave2[i] = 1;
    sPortMapQ[tail] = static_cast<u16>(i + 0x4000);
    return tail + 1;
  }
  return tail;
}

// A breadth-first walk over the queue from head to tail, which may grow as it goes. The returned
// end can serve as the next call's head, so further seeds can be added without walking the old
// tiles again.
int PortMap_Flood(FieldG3DMapper *mapper, ZuraRizorMap *map, int head, int tail) {
  static const int dx[4] = {0, 0, -1, 1}, dz[4] = {-1, 1, 0, 0};
  while (head < tail) {
    const u16 e = sPortMapQ[head++];
    const int i = e & 0x3FFF, col = i & 0x7F, row = i >> 7;
    const bool second = (e & 0x4000) != 0;
    const s32 h = second ? sPortMapH2[i] : sPortMapH[i];
    const u32 a = second ? sPortMapType2[i] : sPortMapType[i];
    for (int d = 0; d < 4; ++d) {
      const int nc = col + dx[d], nr = row + dz[d];
      if (!Inside(nc, nr)) continue;
      MapTerrainBuf n;
      // The neighbour is asked for at the current surface's height, so a walk along a bridge looks
      // for the bridge and not for the ground beneath it.
      if (!PortMap_Terrain(mapper, map->originX + nc, map->originZ + nr, h, &n)) continue;
      const u32 ncls = GetTileClass(n.attr);
      if (Blocks(n.attr)) {
        // A blocked neighbour can still be hopped over if it is a ledge facing the way of travel,
        // or a shore edge met while surfing. The landing tile is then two tiles from the start and
        // must itself be open.
        const bool hop = PortMap_LedgeDir(ncls) == d || (map->surfing && Water(a) && MapTile_IsSurfEdge(ncls));
        const int bc = nc + dx[d], br = nr + dz[d];
        if (!hop || !Inside(bc, br)) continue;
        MapTerrainBuf b;
        if (!PortMap_Terrain(mapper, map->originX + bc, map->originZ + br, h, &b) || Blocks(b.attr)) continue;
        tail = PortMap_Reach(bc, br, &b, tail);
        continue;
      }
      if (PortMap_Abs(n.height - h) >= LAYER_GAP) continue;
      // Water is entered only from water and only while surfing, so a walker's flood stops at the
      // shore.
      if (Water(n.attr) && !(map->surfing && Water(a))) continue;
      if (PortMap_ExitBlocked(d, GetTileClass(a)) || PortMap_EnterBlocked(d, ncls)) continue;
      tail = PortMap_Reach(nc, nr, &n, tail);
    }
  }
  return tail;
}

// Sets bit 1 << direction for each side that is open from the surface given by a and h: 1 up, 2
// down, 4 left, 8 right. A neighbour with no known surface leaves its bit clear.
u8 PortMap_Pass(int col, int row, u32 a, s32 h, char kind) {
  static const int dx[4] = {0, 0, -1, 1}, dz[4] = {-1, 1, 0, 0};
  u8 bits = 0;
  for (int d = 0; d < 4; ++d) {
    if (PortMap_ExitBlocked(d, GetTileClass(a))) continue;
    const int nc = col + dx[d], nr = row + dz[d];
    if (!Inside(nc, nr)) {
      // Beyond the window nothing is known, so a side that leads out stays open and the edge does
      // not look like a wall.
      bits |= 1u << d;
      continue;
    }
    const int n = nr * WIN + nc;
    if (!sPortMapHave[n]) continue;
    u32 na = sPortMapType[n];
    s32 nh = sPortMapH[n];
    // Where the neighbour has two layers, the one nearer in height is compared. From 0x20000,
    // layers at 0 and 0x1F000 give the second, with a gap of only 0x1000.
    if (sPortMapHave2[n] && PortMap_Abs(sPortMapH2[n] - h) < PortMap_Abs(nh - h)) {
      na = sPortMapType2[n];
      nh = sPortMapH2[n];
    }
    if (kind == '~' && Blocks(na)) {
      const int bc = nc + dx[d], br = nr + dz[d];
      // From water, a shore edge counts as open if the tile behind it is known and is neither
      // blocked nor water, which matches the two-tile hop in the flood.
      if (MapTile_IsSurfEdge(GetTileClass(na)) && Inside(bc, br) && sPortMapHave[br * WIN + bc] &&
          !(sPortMapType[br * WIN + bc] & (FLAG_BLOCK | FLAG_WATER)))
        bits |= 1u << d;
      continue;
    }
    if (!Blocks(na) && (!Water(na) || kind == '~') && PortMap_Abs(nh - h) < LAYER_GAP &&
        !PortMap_EnterBlocked(d, GetTileClass(na)))
      bits |= 1u << d;
  }
  return bits;
}

// Writes one cell from the window arrays. These must be complete first, because the open
// directions are worked out from the neighbours too.
static void FillCell(ZuraRizorMap *map, Field *field, FieldG3DMapper *mapper, int col, int row, const u8 *chunkSeen) {
  const int i = row * WIN + col;
  const s32 x = map->originX + col, z = map->originZ + row;
  ZuraRizorCell &c = map->cells[i];
  std::memset(&c, 0, sizeof c);
  const s32 zone = PortMap_ZoneAt(x, z);
  c.zoneId = static_cast<s16>(zone < 0 ? -1 : zone);
  c.tileClass = 0xFF;
  if (!sPortMapHave[i]) {
    VEC_Vec centre = {x * TILE + HALF_TILE, map->y * TILE, z * TILE + HALF_TILE};
    // Finds the tile's chunk in the 5 x 5 chunkSeen grid. The & 31 gives the offset into the first
    // chunk even for a negative origin: -10 gives 22, so column 9 is in chunk 0 and column 10 in
    // chunk 1.
    const int chunk = ((row + (map->originZ & 31)) / 32) * 5 + (col + (map->originX & 31)) / 32;
    // A gap in a chunk that has terrain elsewhere is a real hole, marked ' '. In a chunk with no
    // terrain at all the tile is merely unknown, so it becomes '?' and is left open on all four
    // sides.
    if (zone < 0 || x < 0 || z < 0 || FieldG3DMapper_IsPosOutOfBounds(mapper, &centre) || chunkSeen[chunk]) {
      c.kind = ' ';
    } else {
      c.kind = '?';
      c.pass = 0xF;
      c.special = static_cast<u8>(PortMap_CannonAt(nullptr, x, z));
    }
    return;
  }
  const u32 a = sPortMapType[i], cls = GetTileClass(a);
  const s32 h = sPortMapH[i];
  c.tileClass = static_cast<u16>(cls);
  if (IsTileSlidingIce(cls)) {
    c.special = 1;
  } else if (IsTileSlopeSlip_(cls)) {
    c.special = cls == 0x76 ? 5 : cls == 0x77 ? 4 : cls == 0x78 ? 2 : 3;
  } else {
    c.special = PortMap_PadAt(field, x, z);
    if (!c.special) c.special = static_cast<u8>(PortMap_CannonAt(field, x, z));
  }
  u16 flags = 0;
  if (MapTile_IsReceptionCounter(cls)) flags |= 0x1;
  if (sPortMapRom[i]) flags |= 0x80;
  if (FieldRailTilemap_IsJumpStart(cls)) flags |= 0x2;
  if (MapTile_IsSurfEdge(cls)) flags |= 0x4;
  if (IsTileWaterfall(cls)) flags |= 0x8;
  if (MapTile_IsElectricRock(cls)) flags |= 0x10;
  if (MapTile_IsStrengthHole(cls)) flags |= 0x100;
  // The shift rounds down, while the division for layerY rounds toward zero. A height of -0x8000
  // gives hTiles -1, h16 -8 and layerY 0.
  c.hTiles = static_cast<s16>(h >> 16);
  c.h16 = static_cast<s16>(h >> 12);
  c.layerY = static_cast<s16>((h >> 4) / 4096);
  const int ledge = PortMap_LedgeDir(cls);
  if (Blocks(a)) {
    c.kind = ledge >= 0 ? "^v<>"[ledge] : MapTile_IsSurfEdge(cls) ? 'e' : IsTileWaterfall(cls) ? 'F' : '#';
  } else {
    c.kind = Water(a) ? '~' : (a & FLAG_GRASS) ? ',' : '.';
  }
  if (sPortMapHave2[i]) {
    flags |= 0x40;
    c.deckH16 = static_cast<s16>(sPortMapH2[i] >> 12);
    // The second layer gets its own open directions, since the sides of a bridge and of the ground
    // beneath it differ.
    c.deckPass = PortMap_Pass(col, row, sPortMapType2[i], sPortMapH2[i], Water(sPortMapType2[i]) ? '~' : '.');
  }
  c.flags = flags;
  // Closed cells keep the pass of 0 from the clearing above. Ledges are among them, as their kind
  // alone tells which way they can be hopped.
  const bool closed = c.kind == '#' || c.kind == 'e' || c.kind == 'F' || ledge >= 0 || (c.kind == '~' && !map->surfing);
  if (!closed) c.pass = PortMap_Pass(col, row, a, h, c.kind);
}

// Lists the field's actors except the player, up to the 64 the model holds. It relies on
// sPortMapMMSys, which PortMap_Fill sets earlier.
static void FillActors(ZuraRizorMap *map, FieldActor *player) {
  map->nActors = 0;
  FieldActor *actor = nullptr;
  u32 index = 0;
  while (map->nActors < LIST_MAX && NextActor(sPortMapMMSys, &actor, &index)) {
    if (actor == player) continue;
    ZuraRizorActor &o = map->actors[map->nActors++];
    std::memset(&o, 0, sizeof o);
    o.uid = GetActorUID(actor);
    o.x = GetGPosX(actor);
    o.z = GetGPosZ(actor);
    o.y = FldAct_GetGPosY(actor);
    o.fromX = FldAct_GetInitGPosX(actor);
    o.fromZ = FldAct_GetInitGPosZ(actor);
    o.fromY = FldAct_GetInitGPosY(actor);
    o.hasY = 1;
    o.onRail = CheckActorFlag(actor, ACTOR_ON_RAIL) ? 1 : 0;
    o.code = FldAct_GetObjCode(actor);
    o.move = GetActorMoveCode(actor);
    o.w = 1;
    o.h = 1;
    o.pass = CheckActorFlag(actor, ACTOR_NO_COLLISION) ? 1 : 0;
  }
}

// The zone's warps, triggers and background events, as its event data holds
// them; each list stops at the model's 64.
static void FillEvents(ZuraRizorMap *map, GameData *gd) {
  map->nWarps = map->nTriggers = map->nBgs = 0;
  EventData *ed = gd ? GameData_GetEventData(gd) : nullptr;
  if (!ed) return;
  for (u32 i = 0; map->nWarps < LIST_MAX; i++) {
    const ZoneWarp *w = GetZoneWarpByID(ed, i);
    if (!w) break;
    ZuraRizorWarp &o = map->warps[map->nWarps++];
    std::memset(&o, 0, sizeof o);
    // On a rail, the x member holds the line number and the position is taken from height and z.
    if (w->form == FORM_RAIL) {
      o.onRail = 1;
      o.railLine = static_cast<u16>(w->x);
      o.x = w->height;
      o.z = w->z;
    } else {
      // Warps on the grid are placed in units of 16 to a tile, so 168 is tile 10. The triggers
      // below are in tiles already and are not divided.
      o.x = w->x / 16;
      o.z = w->z / 16;
    }
    o.w = w->width;
    o.h = w->depth;
    o.destZone = w->destZone;
    o.destWarp = w->destWarp;
    o.arriveFacing = w->side + 1;
    o.type = w->transition;
  }
  const u32 nTriggers = ed->triggers ? ed->triggerCount : 0;
  for (u32 i = 0; i < nTriggers && map->nTriggers < LIST_MAX; i++) {
    const ZoneTrigger &t = ed->triggers[i];
    ZuraRizorTrigger &o = map->triggers[map->nTriggers++];
    // This member is not computed here, so its value from before the fill is carried over the
    // clearing, by place in the list.
    const s32 live = o.live;
    std::memset(&o, 0, sizeof o);
    o.live = live;
    // A rail trigger's members shift along by one: x is the line, z and width give the position,
    // and depth and height give the size.
    if (t.form == FORM_RAIL) {
      o.onRail = 1;
      o.railLine = t.x;
      o.x = t.z;
      o.z = static_cast<s16>(t.width);
      o.w = t.depth;
      o.h = t.height;
    } else {
      o.x = t.x;
      o.z = t.z;
      o.w = t.width;
      o.h = t.depth;
    }
    o.script = t.script;
    o.work = t.work;
    o.value = t.value;
    o.type = t.kind;
  }
  u32 nBgs = 0;
  const BGEntity *bgs = GetZoneProxiesAndCount(ed, &nBgs);
  for (u32 i = 0; bgs && i < nBgs && map->nBgs < LIST_MAX; i++) {
    const BGEntity &b = bgs[i];
    ZuraRizorBg &o = map->bgs[map->nBgs++];
    std::memset(&o, 0, sizeof o);
    if (b.form == FORM_RAIL) {
      o.onRail = 1;
      o.railLine = static_cast<s16>(b.a & 0xFFFF);
      o.x = static_cast<s16>(static_cast<u32>(b.a) >> 16);
      o.z = static_cast<s16>(b.b & 0xFFFF);
    } else {
      o.x = b.a;
      o.z = b.b;
    }
    o.script = b.script;
    o.dir = b.facing;
    o.kind = b.kind;
  }
}

// Answers from the last fill's window, and only for tiles the flood reached (2). Sampled tiles (1)
// are refused, and of two layers the main one is given.
int PortMap_WindowHeight(s32 x, s32 z, s32 *height) {
  const int col = x - sPortMapX0, row = z - sPortMapZ0;
  if (!Inside(col, row) || sPortMapHave[row * WIN + col] != 2) return 0;
  *height = sPortMapH[row * WIN + col];
  return 1;
}

// The rail points' tiles that have open terrain at the point's height join
// the flood, so the grid beyond a hand-off is reached from the rails.
static int SeedRailPoints(FieldG3DMapper *mapper, ZuraRizorMap *map, int tail) {
  FieldRailSystem *rail = PortHybrid_Rail(nullptr, nullptr);
  if (!rail) return tail;
  for (u32 i = 0; i < rail->data.pointCount; i++) {
    const VEC_Vec &p = rail->data.points[i].pos;
    const int col = (p.x >> 16) - map->originX, row = (p.z >> 16) - map->originZ;
    MapTerrainBuf s;
    if (!Inside(col, row) || !PortMap_Terrain(mapper, map->originX + col, map->originZ + row, p.y, &s) ||
        Blocks(s.attr))
      continue;
    tail = PortMap_Reach(col, row, &s, tail);
  }
  return tail;
}

// The ok member is 0 from the start and becomes 1 only at the very end. If the field, player or
// mapper is missing, the fill returns early and the rest of the map keeps its old contents.
void PortMap_Fill(ZuraRizorMap *map) {
  map->ok = 0;
  Field *field = sPortMapGsys ? GSYS_GetField(sPortMapGsys) : nullptr;
  FieldPlayer *player = field ? Field_GetPlayer(field) : nullptr;
  FieldActor *actor = player ? FieldPlayer_GetActor(player) : nullptr;
  FieldG3DMapper *mapper = field ? Field_GetG3DMapper(field) : nullptr;
  if (!actor || !mapper) return;
  sPortMapMMSys = GetActorMModelSystem(actor);
  map->x = GetGPosX(actor);
  map->z = GetGPosZ(actor);
  VEC_Vec w;
  CopyActorWPos(actor, &w);
  map->worldX = w.x >> 16;
  map->worldZ = w.z >> 16;
  map->y = w.y >> 16;
  const u32 facing = GetActorFaceDir(actor);
  map->facing = facing < 4 ? static_cast<s32>(facing) : -1;
  // Puts the player at column 64 and row 64: a player at x = 100 gives an origin of 36. Near the
  // map's edge the origin can be negative.
  map->originX = map->x - WIN / 2;
  map->originZ = map->z - WIN / 2;
  map->zone = Field_GetPlayerStateZoneID(field);
  map->onRail = PortRail_At(&map->rail);
  map->surfing = FieldPlayer_GetExState(player) == SURFING_STATE ? 1 : 0;
  map->nRailLines = 0;
  if (FieldRailSystem *rail = PortRail_System(nullptr, nullptr))
    for (u32 i = 0; i < rail->data.lineCount && map->nRailLines < RAIL_LINES_MAX; i++) {
      const RailLine &l = rail->data.lines[i];
      map->railLines[map->nRailLines++] = {static_cast<s32>(l.pointA), static_cast<s32>(l.pointB),
                                           static_cast<s32>(l.length)};
    }
  GameData *gd = GSYS_GetGameData(sPortMapGsys);
  const MapMatrix *matrix = gd ? GetMapMatrixSystem(gd) : nullptr;
  map->matrixW = matrix ? GetMapMatrixWidth(matrix) : 0;
  map->matrixH = matrix ? GetMapMatrixHeight(matrix) : 0;
  // Clearing these marks is enough, because the heights and types are read only where a mark is
  // set.
  std::memset(sPortMapHave, 0, sizeof sPortMapHave);
  std::memset(sPortMapHave2, 0, sizeof sPortMapHave2);
  std::memset(sPortMapRom, 0, sizeof sPortMapRom);
  // The origins must be set before the first terrain query, which uses them to mark tiles answered
  // from the ROM.
  sPortMapX0 = sPortRomX0 = map->originX;
  sPortMapZ0 = sPortRomZ0 = map->originZ;

  int tail = 0;
  MapTerrainBuf s;
  if (PortMap_Terrain(mapper, map->x, map->z, w.y, &s)) tail = PortMap_Reach(WIN / 2, WIN / 2, &s, tail);
  const int firstEnd = PortMap_Flood(mapper, map, 0, tail);
  // The rail points are seeded after the player's flood has finished, so the surfaces reachable on
  // foot become the main layer where both meet. The second flood starts at firstEnd and so handles
  // just the new entries.
  tail = PortMap_Flood(mapper, map, firstEnd, SeedRailPoints(mapper, map, firstEnd));

  // The window spans at most five 32-tile chunks each way.
  u8 chunkSeen[25] = {};
  for (int row = 0; row < WIN; ++row)
    for (int col = 0; col < WIN; ++col) {
      const int i = row * WIN + col;
      // Tiles the flood did not reach, such as walls and land across water, are sampled at the
      // player's height. They are marked 1, so they get a kind but do not count as reached.
      if (!sPortMapHave[i] && PortMap_Terrain(mapper, map->originX + col, map->originZ + row, w.y, &s)) {
        sPortMapH[i] = s.height;
        sPortMapType[i] = s.attr;
        sPortMapHave[i] = 1;
      }
      if (sPortMapHave[i]) chunkSeen[((row + (map->originZ & 31)) / 32) * 5 + (col + (map->originX & 31)) / 32] = 1;
    }
  for (int row = 0; row < WIN; ++row)
    for (int col = 0; col < WIN; ++col) FillCell(map, field, mapper, col, row, chunkSeen);
  PortMap_OpenUnloaded(map);
  FillEvents(map, gd);
  FillActors(map, actor);
  PortMap_Switches(field, map);
  PortMap_Wind(field, map);
  map->ok = 1;
}

// The functions are matched to the adapter's members by position, so their order must follow that
// type's declaration.
QZ_MACHDATA ::ZuraRizorAdapter kZuraRizorGen5 = {"gen5",
                                                 PortMap_Fill,
                                                 PortMap_ZoneAt,
                                                 PortRail_At,
                                                 PortRail_Step,
                                                 PortHybrid_ToGrid,
                                                 PortHybrid_ToRail,
                                                 PortMap_PassActor,
                                                 PortMap_Ride,
                                                 PortMap_RideState,
                                                 PortMap_RideWhy,
                                                 PortHybrid_Land,
                                                 PortMap_RailSwitches,
                                                 PortMap_GridSwitches,
                                                 nullptr,
                                                 nullptr,
                                                 nullptr};

}  // namespace QZ_NS
