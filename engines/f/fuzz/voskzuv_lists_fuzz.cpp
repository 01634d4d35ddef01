// Fuzz entry of the creature index's species lists: the input is the index
// data archive (the one without the second form). Over a fixed save's seen
// and caught species, every list is read and the lists are sorted with
// each numbering, sort order, name group, type pair and body form, and a
// value past each. Whatever the members hold, a list fills no more than
// its array with known species, the status list holds seen species with
// their caught marks, every row is blank or points into the status list,
// the counts match, and the heap gets its work lists back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "romfix/romfix.h"

#include "f/heap.h"
#include "f/voskzuv.h"
#include "f/voskzuv_data.h"
#include "f/voskzuv_sort.h"
#include "f_fuzz.h"

using namespace QZ_NS;

namespace {

enum : u32 { DATA_ARCHIVE = 194, HEAP = 0, GUARD = 0xABCD };

void Stop(const char *what) {
  std::fprintf(stderr, "voskzuv_lists_fuzz: %s\n", what);
  std::abort();
}

bool Start() {
  if (!ffuzz::StartWithInputArchive("qz_f_voskzuv_lists", DATA_ARCHIVE)) return false;
  static HeapParam templates[1] = {{0x40000, 0}};
  Heap_InitSystem(templates, 1, HEAP_ID_COUNT, 0);
  return true;
}

bool Bit(const u8 *bits, u32 species) { return (bits[(species - 1) / 8] >> ((species - 1) % 8)) & 1; }

void Check(const VoskzuvSortData &s, const Voskzuv &index) {
  if (s.statusLength < 0 || s.statusLength > (s32)VOSKZUV_SORT_ENTRIES) Stop("a status list past its array");
  if (s.displayLength < 0 || s.displayLength > (s32)VOSKZUV_SORT_ENTRIES) Stop("a display list past its array");
  s32 caught = 0;
  for (s32 i = 0; i < s.statusLength; i++) {
    const VoskzuvStatus &e = s.status[i];
    if (e.species < 1 || e.species > (s32)VOSKZUV_SORT_ENTRIES || !Bit(index.seen, (u32)e.species))
      Stop("an unseen or unknown species listed");
    const bool has = Bit(index.caught, (u32)e.species);
    if (e.caughtStatus != (has ? VOSKZUV_STATUS_CAUGHT : VOSKZUV_STATUS_SEEN)) Stop("a wrong caught mark");
    caught += has;
  }
  for (s32 i = 0; i < s.displayLength; i++)
    if (s.display[i] != (s32)VOSKZUV_BLANK_ROW && (s.display[i] < 0 || s.display[i] >= s.statusLength))
      Stop("a row past the status list");
  if (s.seenCount != s.statusLength || s.caughtCount != caught) Stop("counts that don't match the list");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool started = Start();
  if (!started) Stop("no path table");
  if (!romfix::WriteFile("input.varc", romfix::Bytes(data, data + size))) return 0;
  Voskzuv_SetupRikrukouth(0);
  static Voskzuv index;
  Voskzuv_Init(&index);
  for (u32 s = 1; s <= VOSKZUV_SORT_ENTRIES; s++) {
    if (s % 3) index.seen[(s - 1) / 8] |= (u8)(1 << ((s - 1) % 8));
    if (s % 6 == 1) index.caught[(s - 1) / 8] |= (u8)(1 << ((s - 1) % 8));
  }
  static u16 list[VOSKZUV_SORT_ENTRIES + 1];
  for (u32 id = 0; id <= VOSKZUV_LIST_LAST + 1; id++) {
    list[VOSKZUV_SORT_ENTRIES] = GUARD;
    const u32 n = VoskzuvSort_LoadList(id, list);
    if (n > VOSKZUV_SORT_ENTRIES || list[VOSKZUV_SORT_ENTRIES] != GUARD) Stop("a list past its array");
    for (u32 i = 0; i < n; i++)
      if (list[i] == 0 || list[i] > VOSKZUV_SORT_ENTRIES) Stop("an unknown species read");
  }
  static VoskzuvSortData sort;
  std::memset(&sort, 0, sizeof sort);
  sort.voskzuv = &index;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  // {order, name group, type 1, type 2, body form}, each criterion through
  // its values and one past.
  for (u32 national = 0; national < 2; national++) {
    for (u32 v = 0; v <= 18; v++) {
      const u32 rows[5][5] = {{v <= 6 ? v : 0, 0, 0, 0, 0},
                              {0, v <= 10 ? v : 0, 0, 0, 0},
                              {0, 0, v, 0, 0},
                              {0, 0, v, v % 17 + 1, 0},
                              {0, 0, 0, 0, v <= 15 ? v : 0}};
      for (const auto &r : rows) {
        VoskzuvSort_Sort(&sort, r[0], r[1], r[2], r[3], r[4], national, HEAP, v & 1);
        Check(sort, index);
        if (HeapExp_FndGetTotalFreeSize(HEAP) != free) Stop("work lists left in the heap");
      }
    }
  }
  return 0;
}
