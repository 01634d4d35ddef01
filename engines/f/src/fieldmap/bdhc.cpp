// Height plates. Every index the section holds (a plate's points, normal
// and constant, a strip's run of the access list, each access entry) is
// checked once when it is read, so a query never looks outside the arrays;
// a section that fails stays not loaded, and a plate whose normal lies flat
// in y is passed over rather than divided by.
#include "f/bdhc.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "f/field_system.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/sys_task.h"
#include "f/varc.h"

namespace QZ_NS {

// The four quadrants' model buffers when they are not taken from the heap.
QZ_MACHBSS static u8 sGlobalMapModelFiles[LOADED_MAP_QUADRANTS * MAP_MODEL_FILE_SIZE];

namespace {

// Element counts, not byte sizes; Sizes turns them into bytes.
struct BDHCHeader {
  s32 points, normals, constants, plates, strips, accessList;
};

// What the loading task keeps between its runs. The task frees this block itself, but the buffer,
// the BDHC, the archive and both counters belong to the caller and must outlive the task.
struct LazyLoad {
  BDHCHeader header;
  u8 state;
  void *buffer;
  BDHC *bdhc;
  s32 kill;
  s32 *loadingFlag;
  VARC *archive;
  u32 sectionSize;
  s32 *pendingModelLoads;
};

// The task's steps, one per run. LAZY_FINISH is also where a kill or a failed layout ends up.
enum : u8 { LAZY_PREPARE, LAZY_READ, LAZY_FINISH };

// The six arrays' sizes in file order.
void Sizes(const BDHCHeader &h, u32 sizes[6]) {
  // The element sizes must match both the section's data and the structures Layout points at it.
  // Four points and two normals take 32 and 24 bytes, so the constants start at byte 56.
  sizes[0] = 8 * (u32)h.points, sizes[1] = 12 * (u32)h.normals, sizes[2] = 4 * (u32)h.constants;
  sizes[3] = 8 * (u32)h.plates, sizes[4] = 8 * (u32)h.strips, sizes[5] = 2 * (u32)h.accessList;
}

// Reads from the archive's current position, which the caller must have set to the section's
// start, and leaves it at the first array for ReadArrays. The six counts are u16 values at bytes 4
// to 15; the first four bytes are not examined.
void ReadHeader(VARC *archive, BDHCHeader *h) {
  u8 raw[BDHC_HEADER_SIZE] = {};
  VARC_ReadFile(archive, sizeof(raw), raw);
  u16 counts[6];
  std::memcpy(counts, raw + 4, sizeof(counts));
  h->points = counts[0], h->normals = counts[1], h->constants = counts[2];
  h->plates = counts[3], h->strips = counts[4], h->accessList = counts[5];
}

// Lays the arrays out from the buffer's start; false (nothing laid out)
// when they don't fit its 36,864 bytes.
bool Layout(const BDHCHeader &h, BDHC *bdhc, void *buffer) {
  // Set even when the layout is then refused, which does no harm while loaded is 0, since a query
  // tests that first.
  bdhc->stripCount = h.strips;
  u32 sizes[6];
  Sizes(h, sizes);
  u32 total = 0;
  // Cannot overflow: six counts of at most 65,535 come to no more than 65,535 * 42 bytes.
  for (u32 s : sizes) total += s;
  if (total > BDHC_BUFFER_SIZE || !buffer) {
    ErrorHandling_AssertFail();
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": a map's height plates need %u bytes, more than their buffer\n",
                 (unsigned)total);
    return false;
  }
  u8 *at = (u8 *)buffer;
  bdhc->points = (const BDHCPoint *)at;
  // Each step adds the size of the array before it, so the order here must stay that of Sizes and
  // of the file. The two-byte access list comes last, which keeps the other arrays on multiples of
  // four from the buffer's start.
  bdhc->normals = (const VEC_Vec *)(at += sizes[0]);
  bdhc->constants = (const FX_fx32 *)(at += sizes[1]);
  bdhc->plates = (const BDHCPlate *)(at += sizes[2]);
  bdhc->strips = (const BDHCStrip *)(at += sizes[3]);
  bdhc->accessList = (const u16 *)(at += sizes[4]);
  // The counts were read as u16, so narrowing them back loses nothing.
  bdhc->pointCount = (u16)h.points, bdhc->normalCount = (u16)h.normals, bdhc->constantCount = (u16)h.constants;
  bdhc->plateCount = (u16)h.plates, bdhc->accessCount = (u16)h.accessList;
  return true;
}

// Does no bounds check of its own: it may run only after Layout has accepted the same header and
// buffer. The arrays are read one after another from where ReadHeader stopped.
void ReadArrays(VARC *archive, const BDHCHeader &h, void *buffer) {
  u32 sizes[6];
  Sizes(h, sizes);
  u8 *at = (u8 *)buffer;
  for (u32 s : sizes) {
    if (s) VARC_ReadFile(archive, s, at);
    at += s;
  }
}

// Every index inside its array.
bool IndexesHold(const BDHC *b) {
  for (u32 i = 0; i < b->plateCount; i++) {
    const BDHCPlate &p = b->plates[i];
    if (p.pointA >= b->pointCount || p.pointB >= b->pointCount || p.normal >= b->normalCount ||
        p.constant >= b->constantCount)
      return false;
  }
  // Added as u32 so the sum can't wrap at 16 bits. A run may end exactly at the list's end: first
  // 10 with 3 plates passes when there are 13 entries, since it uses 10 to 12.
  for (s32 i = 0; i < b->stripCount; i++)
    if ((u32)b->strips[i].first + b->strips[i].plateCount > b->accessCount) return false;
  for (u32 i = 0; i < b->accessCount; i++)
    if (b->accessList[i] >= b->plateCount) return false;
  return true;
}

// Loaded when the read section's indexes hold, else one line and not.
void Finish(BDHC *bdhc) {
  if (IndexesHold(bdhc)) {
    bdhc->loaded = 1;
    return;
  }
  bdhc->loaded = 0;
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": a map's height plates index past their arrays; the map has no heights\n");
}

// Spreads BDHC_Load's work over several runs: the header and layout in one, the arrays and their
// check in the next, the cleanup in a last one.
void LazyLoadTask(SysTask *task, void *param) {
  auto *p = (LazyLoad *)param;
  // A kill skips whatever is left and finishes in this same run. Neither it nor a refused layout
  // writes loaded, so loaded should already be 0 when a lazy load starts.
  if (p->kill) p->state = LAZY_FINISH;
  switch (p->state) {
  case LAZY_PREPARE:
    // Stays in this step, without touching the archive, until the pending model loads have come
    // down to zero.
    if (*p->pendingModelLoads != 0) return;
    ReadHeader(p->archive, &p->header);
    p->state = Layout(p->header, p->bdhc, p->buffer) ? LAZY_READ : LAZY_FINISH;
    return;
  case LAZY_READ:
    ReadArrays(p->archive, p->header, p->buffer);
    Finish(p->bdhc);
    p->state = LAZY_FINISH;
    return;
  default:
    *p->loadingFlag = 0;
    // The flag is cleared through p, so that has to happen before p is freed; after this only the
    // task itself may be used.
    Heap_Free(p);
    SysTask_Done(task);
    return;
  }
}

void *NewClearedBuffer(u32 size) {
  void *b = Heap_Alloc(HEAP_FIELD_MAP, size);
  if (b) std::memset(b, 0, size);
  return b;
}

// Builds a set from static or heap model buffers, and records in modelSource and heightSource
// which pointers LoadedMapBuffers_Free must give back: 2 means the heap.
LoadedMapBuffers *NewBuffers(bool heapModels, BOOL withHeightBuffers, bool heightsOnlyWhenOne) {
  auto *buffers = (LoadedMapBuffers *)Heap_Alloc(HEAP_FIELD_MAP, sizeof(LoadedMapBuffers));
  if (!buffers) return nullptr;
  std::memset(buffers, 0, sizeof(*buffers));
  buffers->modelSource = heapModels ? 2 : 1;
  buffers->heightSource = withHeightBuffers ? 2 : 0;
  // In the strict mode only a value of exactly 1 gives height buffers; otherwise any nonzero value
  // does.
  const bool heights = heightsOnlyWhenOne ? withHeightBuffers == 1 : withHeightBuffers != 0;
  for (u32 q = 0; q < LOADED_MAP_QUADRANTS; q++) {
    if (heapModels) {
      buffers->mapModelFiles[q] = NewClearedBuffer(MAP_MODEL_FILE_SIZE);
    } else {
      // Sets made without heap models all point at this one static block, and making another
      // clears it. Two such sets must not be in use at once.
      buffers->mapModelFiles[q] = sGlobalMapModelFiles + q * MAP_MODEL_FILE_SIZE;
      std::memset(buffers->mapModelFiles[q], 0, MAP_MODEL_FILE_SIZE);
    }
    if (heights) buffers->heightFiles[q] = NewClearedBuffer(BDHC_BUFFER_SIZE);
    // The set was zeroed at the start, so the free function can take it half built: quadrants not
    // reached yet are null.
    if ((heapModels && !buffers->mapModelFiles[q]) || (heights && !buffers->heightFiles[q])) {
      LoadedMapBuffers_Free(buffers);
      return nullptr;
    }
  }
  return buffers;
}

}  // namespace

LoadedMapBuffers *LoadedMapBuffers_New(BOOL withHeightBuffers) { return NewBuffers(false, withHeightBuffers, false); }

LoadedMapBuffers *LoadedMapBuffers_NewWithHeapMapModelFiles(BOOL withHeightBuffers) {
  return NewBuffers(true, withHeightBuffers, true);
}

// Static model buffers are left alone, because modelSource is then 1. The set itself must not be
// null.
void LoadedMapBuffers_Free(LoadedMapBuffers *buffers) {
  for (u32 q = 0; q < LOADED_MAP_QUADRANTS; q++) {
    if (buffers->modelSource == 2 && buffers->mapModelFiles[q]) Heap_Free(buffers->mapModelFiles[q]);
    if (buffers->heightSource == 2 && buffers->heightFiles[q]) Heap_Free(buffers->heightFiles[q]);
    buffers->mapModelFiles[q] = buffers->heightFiles[q] = nullptr;
  }
  Heap_Free(buffers);
}

// The mask keeps the quadrant within 0 to 3, so 5 reads quadrant 1.
void LoadedMapBuffers_GetMapModelFileBufPtr(u8 quadrant, LoadedMapBuffers *buffers, void **out) {
  *out = buffers->mapModelFiles[quadrant & 3];
}

// Gives null when the set was made without height buffers.
void LoadedMapBuffers_GetBDHCFileBufPtr(u8 quadrant, LoadedMapBuffers *buffers, void **out) {
  *out = buffers->heightFiles[quadrant & 3];
}

// The source tag has to travel with the pointers: otherwise freeing a set could hand static memory
// to the heap or leak heap buffers. Height buffers stay where they are.
void LoadedMapBuffers_SwapMapModelData(LoadedMapBuffers *a, LoadedMapBuffers *b) {
  const u16 source = a->modelSource;
  a->modelSource = b->modelSource;
  b->modelSource = source;
  for (u32 q = 0; q < LOADED_MAP_QUADRANTS; q++) {
    void *file = a->mapModelFiles[q];
    a->mapModelFiles[q] = b->mapModelFiles[q];
    b->mapModelFiles[q] = file;
  }
}

BDHC *BDHC_New(void) {
  auto *bdhc = (BDHC *)Heap_Alloc(HEAP_FIELD_MAP, sizeof(BDHC));
  if (bdhc) std::memset(bdhc, 0, sizeof(*bdhc));
  return bdhc;
}

// Loads in one go from the archive's current position; the section size is not used. The BDHC only
// points into the buffer, so the buffer must live as long as the heights are queried.
void BDHC_Load(VARC *archive, u32, BDHC *bdhc, void *buffer) {
  BDHCHeader header;
  ReadHeader(archive, &header);
  // Cleared before the layout, so a refused section can't leave an earlier map's heights in force.
  bdhc->loaded = 0;
  if (!Layout(header, bdhc, buffer)) return;
  ReadArrays(archive, header, buffer);
  Finish(bdhc);
}

// Starts the load as a task. loadingFlag is not raised here, only cleared when the task ends or
// can't be started, so the caller sets it beforehand and then waits on it.
SysTask *BDHC_LazyLoad(VARC *archive, u32 sectionSize, BDHC *bdhc, s32 *loadingFlag, void **bufferSlot,
                       s32 *pendingModelLoads) {
  auto *p = (LazyLoad *)Heap_AllocAtEnd(HEAP_FIELD_MAP, sizeof(LazyLoad));
  if (!p) {
    *loadingFlag = 0;
    return nullptr;
  }
  std::memset(p, 0, sizeof(*p));
  p->state = LAZY_PREPARE;
  // The slot is read now, so changing it later doesn't affect a running load.
  p->buffer = *bufferSlot;
  p->bdhc = bdhc;
  p->loadingFlag = loadingFlag;
  p->archive = archive;
  p->sectionSize = sectionSize;
  p->pendingModelLoads = pendingModelLoads;
  SysTask *task = SysTask_Start(LazyLoadTask, p, 1);
  if (!task) {
    *loadingFlag = 0;
    Heap_Free(p);
  }
  return task;
}

// Just marks the load; the task cleans up and clears the loading flag at its next run. The task
// must still be running, because its parameter is freed when it ends.
void BDHC_KillLoad(SysTask *task) {
  if (task) ((LazyLoad *)SysTask_GetParam(task))->kill = 1;
}

void BDHC_MarkNotLoaded(BDHC *bdhc) { bdhc->loaded = 0; }

void BDHC_Reset(BDHC *bdhc) {
  if (!bdhc) return;
  bdhc->loaded = 0;
  bdhc->points = nullptr, bdhc->normals = nullptr, bdhc->plates = nullptr;
  bdhc->strips = nullptr, bdhc->accessList = nullptr;
}

// Frees the BDHC alone; its arrays lie in a buffer that belongs to someone else.
void BDHC_Free(BDHC *bdhc) {
  if (bdhc) Heap_Free(bdhc);
}

// Finds the strip for z, works out the height of each of its plates that covers the point, and
// gives the one nearest currentHeight. On FALSE, height is left unwritten.
BOOL CalculateObjectHeight(FX_fx32 currentHeight, FX_fx32 x, FX_fx32 z, const BDHC *bdhc, FX_fx32 *height) {
  if (!bdhc || !bdhc->loaded || bdhc->stripCount <= 0) return FALSE;
  // The first of the first n - 1 strips whose scanline is beyond z, else the last.
  const s32 n = bdhc->stripCount;
  // A binary search that needs rising scanlines. With 10, 20 and 30, a z of 15 gives strip 1 and a
  // z of 20 gives strip 2, since a scanline equal to z is not beyond it.
  s32 lo = 0, hi = n - 1;
  while (lo < hi) {
    const s32 mid = lo + (hi - lo) / 2;
    if (bdhc->strips[mid].scanline > z) hi = mid;
    else lo = mid + 1;
  }
  const BDHCStrip &strip = bdhc->strips[lo];
  FX_fx32 candidates[BDHC_MAX_CANDIDATES];
  u32 found = 0;
  // The limit counts plates that cover the point, not plates looked at; once it is reached, later
  // ones are ignored.
  for (u32 i = 0; i < strip.plateCount && found < BDHC_MAX_CANDIDATES; i++) {
    const BDHCPlate &plate = bdhc->plates[bdhc->accessList[strip.first + i]];
    const BDHCPoint &a = bdhc->points[plate.pointA], &b = bdhc->points[plate.pointB];
    // The two points are opposite corners in either order, so they are sorted per axis. The edges
    // are inclusive, so a point on a shared edge can match both plates.
    const FX_fx32 x0 = a.x < b.x ? a.x : b.x, x1 = a.x < b.x ? b.x : a.x;
    const FX_fx32 z0 = a.z < b.z ? a.z : b.z, z1 = a.z < b.z ? b.z : a.z;
    if (x < x0 || x > x1 || z < z0 || z > z1) continue;
    const VEC_Vec &normal = bdhc->normals[plate.normal];
    if (normal.y == 0) continue;
    const FX_fx32 d = bdhc->constants[plate.constant];
    // Solves the plane normal.x * x + normal.y * y + normal.z * z + d = 0 for y. A level plate
    // with normal (0, 1, 0) and d = -5 gives 5.
    candidates[found++] = FX_Div(-(FX_MulFunc(normal.x, x) + FX_MulFunc(normal.z, z) + d), normal.y);
  }
  if (found == 0) return FALSE;
  FX_fx32 best = candidates[0];
  for (u32 i = 1; i < found; i++) {
    const FX_fx32 c = candidates[i];
    const FX_fx32 dc = c > currentHeight ? c - currentHeight : currentHeight - c;
    const FX_fx32 db = best > currentHeight ? best - currentHeight : currentHeight - best;
    // With a current height of 10, a candidate of 12 beats one of 0, so an object keeps to its
    // level where plates overlap. On a tie the one listed first stays.
    if (dc < db) best = c;
  }
  *height = best;
  return TRUE;
}

} // namespace QZ_NS
