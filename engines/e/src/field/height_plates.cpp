// The four block buffers of the resident window and each block's terrain
// height plates. A section comes from the game's files: its arrays must
// fit the 36,864-byte buffer and the section it was read from, and every
// index it holds (a plate's corners, normal and constant, a strip's run,
// an access entry) is checked once as it is read, so a lookup never looks
// past an array. A section that fails stays not loaded; a plate whose
// normal lies flat in y is passed over instead of divided by.
#include "e/map_load.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "e/field_map.h"
#include "e/heap.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/terrain_collision.h"
#include "e/varc.h"

namespace QZ_NS {

// The model buffers are a fixed area, not heap memory.
QZ_MACHBSS static u8 sBlockModelArea[MAP_BLOCKS_RESIDENT * MAP_BLOCK_BUFFER_SIZE];

namespace {

enum : u32 {
  SECTION_HEAD = 16,  // magic and six counts
  // The lookup keeps its candidate heights in a stack array of this size and stops when it is
  // full, so plates after the tenth match are not looked at.
  MOST_HEIGHTS = 10,
  READ_TASK_PRIORITY = 1,
};

// The fields follow the order of the counts in the section's head, because ReadCounts fills them
// by position; moving one would size the arrays by the wrong count.
struct Counts {
  u16 points, normals, constants, plates, strips, access;
};

// The six arrays' byte sizes in the order they are stored.
void ArraySizes(const Counts &c, u32 out[6]) {
  out[0] = 8u * c.points, out[1] = 12u * c.normals, out[2] = 4u * c.constants;
  out[3] = 8u * c.plates, out[4] = 8u * c.strips, out[5] = 2u * c.access;
}

// The sum can't wrap: one element of each array takes 42 bytes together, so six counts of 65,535
// give 2,752,470. LayOut can therefore trust its comparisons.
u32 ArraysTotal(const Counts &c) {
  u32 sizes[6];
  ArraySizes(c, sizes);
  u32 total = 0;
  for (u32 s : sizes) total += s;
  return total;
}

Counts ReadCounts(VARC *archive) {
  u8 head[SECTION_HEAD];
  VARC_ReadFile(archive, sizeof head, head);
  u16 words[6];
  // The counts start after the first four bytes. Reading the whole head leaves the archive at the
  // arrays, where ReadArrays goes on without a seek.
  std::memcpy(words, head + 4, sizeof words);
  return {words[0], words[1], words[2], words[3], words[4], words[5]};
}

// why serves as the printf format, so it must hold two unsigned conversions, filled by a and then
// b.
void Refuse(const char *why, u32 a, u32 b) {
  std::fprintf(stderr, "qzport: vaz: a map block's height plates are not loaded: ");
  std::fprintf(stderr, why, a, b);
  std::fputc('\n', stderr);
}

// Points the record into the buffer; false when the arrays don't fit the
// buffer or the section they come from.
bool LayOut(const Counts &c, u32 sectionSize, HeightPlateData *record, void *buffer) {
  const u32 total = ArraysTotal(c);
  if (total > MAP_HEIGHT_BUFFER_SIZE || !buffer) {
    QJX_AssertFail();
    Refuse("their arrays take %u bytes, past the %u of their buffer", total, MAP_HEIGHT_BUFFER_SIZE);
    return false;
  }
  // sectionSize counts the 16-byte head too: arrays of 1,000 bytes need a section of at least
  // 1,016.
  if (SECTION_HEAD + total > sectionSize) {
    Refuse("their arrays take %u bytes, past the %u of their section", SECTION_HEAD + total, sectionSize);
    return false;
  }
  u32 sizes[6];
  ArraySizes(c, sizes);
  u8 *at = static_cast<u8 *>(buffer);
  // Each pointer starts where the array before it ends. With 4 points, 2 normals and 2 constants,
  // the normals lie at byte 32, the constants at 56 and the plates at 64. Nothing is read yet, so
  // the pointers mean something only after ReadArrays.
  record->points = reinterpret_cast<const HeightPoint *>(at);
  record->normals = reinterpret_cast<const VEC_Vec *>(at += sizes[0]);
  record->constants = reinterpret_cast<const FX_fx32 *>(at += sizes[1]);
  record->plates = reinterpret_cast<const HeightPlate *>(at += sizes[2]);
  record->strips = reinterpret_cast<const HeightStrip *>(at += sizes[3]);
  record->access = reinterpret_cast<const u16 *>(at += sizes[4]);
  record->stripCount = c.strips;
  return true;
}

void ReadArrays(VARC *archive, const Counts &c, void *buffer) {
  const u32 total = ArraysTotal(c);
  // One read fills the six arrays, which works because LayOut places them in their stored order
  // without gaps.
  if (total) VARC_ReadFile(archive, total, buffer);
}

// Every index inside its array.
bool IndicesHold(const Counts &c, const HeightPlateData *record) {
  for (u32 i = 0; i < c.plates; i++) {
    const HeightPlate &p = record->plates[i];
    if (p.first >= c.points || p.opposite >= c.points || p.normal >= c.normals || p.constant >= c.constants) {
      Refuse("plate %u names a point, normal or constant past the %u points", i, c.points);
      return false;
    }
  }
  for (u32 i = 0; i < c.strips; i++) {
    const HeightStrip &s = record->strips[i];
    // A run may end exactly at the array's end: of 10 entries, first 6 with count 4 passes and
    // count 5 is refused.
    if ((u32)s.first + s.count > c.access) {
      Refuse("strip %u runs past the %u access entries", i, c.access);
      return false;
    }
  }
  for (u32 i = 0; i < c.access; i++) {
    if (record->access[i] >= c.plates) {
      Refuse("access entry %u names a plate past the %u plates", i, c.plates);
      return false;
    }
  }
  return true;
}

// The strip whose z band holds z: strip 0 below its bound, the last one
// past every bound.
u32 StripOf(const HeightPlateData *record, FX_fx32 z) {
  // Binary search over upper bounds, which must rise from strip to strip. With bounds 10, 20, 30,
  // 40, z = 25 tries strips 1, 2 and 1 again and returns 2; z = 20 also gives 2, as a bound
  // belongs to the next strip. The last bound is not compared, and the result stays below count. A
  // count of 0 must be turned away by the caller.
  const u32 count = record->stripCount;
  if (count == 1) return 0;
  u32 lo = 0, hi = count - 1, mid = hi / 2;
  for (;;) {
    if (record->strips[mid].z > z) {
      if (hi - 1 <= lo) return mid;
      hi = mid;
    } else {
      if (lo + 1 >= hi) return mid + 1;
      lo = mid;
    }
    mid = (lo + hi) / 2;
  }
}

// The two corners may come in either order and both ends count as inside, so a point on a shared
// edge matches both plates.
bool Between(FX_fx32 v, FX_fx32 a, FX_fx32 b) { return a <= b ? v >= a && v <= b : v >= b && v <= a; }

// The plate's plane at (x, z); false for a normal flat in y.
bool PlaneHeight(const HeightPlateData *record, const HeightPlate &plate, FX_fx32 x, FX_fx32 z, FX_fx32 *out) {
  const VEC_Vec &n = record->normals[plate.normal];
  if (n.y == 0) return false;
  // Solves n.x*x + n.y*y + n.z*z + constant = 0 for y. A level plate with normal (0, 1, 0) and
  // constant -8 gives height 8. The sum is unsigned so that a large one wraps instead of being
  // undefined.
  const u32 sum = (u32)FX_MulFunc(n.x, x) + (u32)FX_MulFunc(n.z, z) + (u32)record->constants[plate.constant];
  *out = FX_Div((FX_fx32)(0u - sum), n.y);
  return true;
}

// Subtracting as unsigned keeps the gap right even between the lowest and highest s32, where a
// signed difference would overflow.
u32 Distance(FX_fx32 a, FX_fx32 b) { return a > b ? (u32)a - (u32)b : (u32)b - (u32)a; }

// Mode 1 takes the highest, mode 2 the lowest, and other modes the one nearest to current. The
// comparisons are strict, so on a tie the first found stays: from 5, heights 3 and 7 give 3. count
// must be at least 1.
FX_fx32 Choose(u32 mode, FX_fx32 current, const FX_fx32 *heights, u32 count) {
  FX_fx32 best = heights[0];
  for (u32 i = 1; i < count; i++) {
    const FX_fx32 h = heights[i];
    if (mode == 1 ? h > best : mode == 2 ? h < best : Distance(h, current) < Distance(best, current)) best = h;
  }
  return best;
}

// The task owns this record, but running and busy point at the caller's flags, which must outlive
// the task.
struct ReadTask {
  VARC *archive;
  u32 size;
  HeightPlateData *record;
  s32 *running;
  void *buffer;
  s32 *busy;
  Counts counts;
  s32 stop;
  u8 state;
  u8 laidOut;
};

enum : u8 { READ_COUNTS, READ_ARRAYS, READ_DONE };

void RunReadTask(SysTask *task, void *data) {
  auto *t = static_cast<ReadTask *>(data);
  // A stop request is seen before the state, so the same run goes straight to the default case and
  // ends the task without another read.
  if (t->stop) t->state = READ_DONE;
  switch (t->state) {
  case READ_COUNTS:
    if (*t->busy) return;
    if (t->size == 0) {
      t->state = READ_DONE;
      return;
    }
    t->counts = ReadCounts(t->archive);
    t->laidOut = LayOut(t->counts, t->size, t->record, t->buffer);
    t->state = t->laidOut ? READ_ARRAYS : READ_DONE;
    return;
  case READ_ARRAYS:
    ReadArrays(t->archive, t->counts, t->buffer);
    // Set last, after the indices are checked: the lookup goes by this flag alone before it
    // follows the pointers.
    t->record->loaded = IndicesHold(t->counts, t->record);
    t->state = READ_DONE;
    return;
  default: MapLoad_EndReadTask(task, t, t->running); return;
  }
}

} // namespace

void MapLoad_EndReadTask(SysTask *task, void *data, s32 *running) {
  *running = 0;
  Heap_Free(data);
  SysTask_Destroy(task);
}

MapBlockBuffers *ov01_021FAC44(BOOL withHeights) {
  auto *set = static_cast<MapBlockBuffers *>(Heap_Alloc(HEAP_FIELD_MAP, sizeof(MapBlockBuffers)));
  if (!set) return nullptr;
  std::memset(set, 0, sizeof *set);
  for (u32 i = 0; i < MAP_BLOCKS_RESIDENT; i++) {
    set->blocks[i] = sBlockModelArea + i * MAP_BLOCK_BUFFER_SIZE;
    if (withHeights) {
      set->heights[i] = Heap_Alloc(HEAP_FIELD_MAP, MAP_HEIGHT_BUFFER_SIZE);
      if (!set->heights[i]) {
        // Undoes the height buffers taken so far. The model buffers are not freed, here or in
        // ov01_021FACB4, because they are parts of the fixed area.
        for (u32 j = 0; j < i; j++) Heap_Free(set->heights[j]);
        Heap_Free(set);
        return nullptr;
      }
    }
  }
  for (u32 i = 0; i < MAP_BLOCKS_RESIDENT; i++) {
    std::memset(set->blocks[i], 0, MAP_BLOCK_BUFFER_SIZE);
    if (set->heights[i]) std::memset(set->heights[i], 0, MAP_HEIGHT_BUFFER_SIZE);
  }
  return set;
}

void ov01_021FACB4(MapBlockBuffers *set) {
  for (u32 i = 0; i < MAP_BLOCKS_RESIDENT; i++) {
    set->blocks[i] = nullptr;
    if (set->heights[i]) Heap_Free(set->heights[i]);
    set->heights[i] = nullptr;
  }
  Heap_Free(set);
}

void **ov01_021FACE4(u32 index, MapBlockBuffers *set, void **out) {
  *out = set->blocks[index];
  return out;
}

void **ov01_021FACEC(u32 index, MapBlockBuffers *set, void **out) {
  *out = set->heights[index];
  return out;
}

HeightPlateData *ov01_021FB254(void) {
  auto *record = static_cast<HeightPlateData *>(Heap_Alloc(HEAP_FIELD_MAP, sizeof(HeightPlateData)));
  return ov01_021FB2F4(record);
}

HeightPlateData *ov01_021FB2F4(HeightPlateData *record) {
  if (record) std::memset(record, 0, sizeof *record);
  return record;
}

void ov01_021FB360(HeightPlateData *record) { record->loaded = 0; }

void ov01_021FB2E8(HeightPlateData *record) {
  if (record) Heap_Free(record);
}

// Reads the section in one call, where ov01_021FB308 spreads it over task runs. An empty section
// or a refused layout leaves loaded as it was, so a reused record needs ov01_021FB360 first.
void ov01_021FB270(VARC *archive, u32 size, HeightPlateData *record, void *buffer) {
  if (size == 0) return;
  auto *counts = static_cast<Counts *>(Heap_AllocAtEnd(HEAP_FIELD_MAP, sizeof(Counts)));
  *counts = ReadCounts(archive);
  if (LayOut(*counts, size, record, buffer)) {
    ReadArrays(archive, *counts, buffer);
    record->loaded = IndicesHold(*counts, record);
  }
  Heap_Free(counts);
}

SysTask *ov01_021FB308(VARC *archive, u32 size, HeightPlateData *record, s32 *running, void **buffer, s32 *busy) {
  auto *t = static_cast<ReadTask *>(Heap_AllocAtEnd(HEAP_FIELD_MAP, sizeof(ReadTask)));
  std::memset(t, 0, sizeof *t);
  t->archive = archive, t->size = size, t->record = record, t->running = running;
  // The buffer's address is taken now, not when the task runs, so *buffer must already be filled
  // in, as ov01_021FACEC does.
  t->buffer = *buffer, t->busy = busy;
  return SysTask_CreateOnMainQueue(RunReadTask, t, READ_TASK_PRIORITY);
}

// Only leaves a mark; the task frees itself and clears the running flag on its next run, so the
// record and flags must stay until then.
void ov01_021FB354(SysTask *task) { static_cast<ReadTask *>(SysTask_GetData(task))->stop = 1; }

BOOL ov01_021FAE50(u32 mode, FX_fx32 height, FX_fx32 x, FX_fx32 z, void *data, FX_fx32 *out) {
  const auto *record = static_cast<const HeightPlateData *>(data);
  if (!record || !record->loaded || record->stripCount == 0) return FALSE;
  const HeightStrip &strip = record->strips[StripOf(record, z)];
  FX_fx32 heights[MOST_HEIGHTS];
  u32 found = 0;
  for (u32 i = 0; i < strip.count && found < MOST_HEIGHTS; i++) {
    const HeightPlate &plate = record->plates[record->access[strip.first + i]];
    const HeightPoint &a = record->points[plate.first], &b = record->points[plate.opposite];
    if (!Between(x, a.x, b.x) || !Between(z, a.z, b.z)) continue;
    // found moves on only when the plane gave a height, so the slot of a skipped plate is used
    // again by the next one.
    if (PlaneHeight(record, plate, x, z, &heights[found])) found++;
  }
  if (!found) return FALSE;
  *out = Choose(mode, height, heights, found);
  return TRUE;
}

} // namespace QZ_NS
