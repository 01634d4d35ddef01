// Fuzz entry of the creature index's habitat data: the input is the
// encounter archive. For the first species and every kind, the place list
// is loaded, its fields are marked on the 30 x 30 map, the map is smoothed
// and drawn into the area page's window, and its dungeons take the 44 marks.
// Whatever the members hold, nothing is written past the map, the window or
// the marks, no more places are marked than the list holds, the smoothed
// empty cells are edge cells, and the heap gets every list and table back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "romfix/romfix.h"

#include "f/heap.h"
#include "f/sprite.h"
#include "f/voskzuv_text.h"
#include "f/window.h"
#include "f_fuzz.h"

using namespace QZ_NS;

namespace {

enum : u32 {
  HEAP = 0,
  MAP = 30,
  MARKS = 44,
  KINDS = 11,
  SPECIES = 9,
  CELL = 5,
  GUARD = 0xA5,
  WINDOW_W = 32,
  WINDOW_H = 24,
  BITMAP_W = 48 * CELL + 8 - 48 * CELL % 8,
  BITMAP_H = 8,
};

void Stop(const char *what) {
  std::fprintf(stderr, "voskzuv_habitat_fuzz: %s\n", what);
  std::abort();
}

bool Start() {
  if (!ffuzz::StartWithInputArchive("qz_f_voskzuv_habitat", VOSKZUV_ENCOUNTER_ARCHIVE)) return false;
  static HeapParam templates[1] = {{0x40000, 0}};
  Heap_InitSystem(templates, 1, HEAP_ID_COUNT, 0);
  return true;
}

void Guarded(const std::vector<u8> &b, size_t from, const char *what) {
  for (size_t i = from; i < b.size(); i++)
    if (b[i] != GUARD) Stop(what);
}

void Habitat(u32 species, u32 kind, const VoskzuvFieldShape *fields, u32 fieldCount, const VoskzuvDungeonPos *dungeons,
             u32 dungeonCount) {
  VoskzuvEncounterList list{};
  VoskzuvEncData_PopulateEncounterLocations(&list, species, kind, HEAP);
  if ((list.entries == nullptr) != (list.count == 0) || list.count < 0) Stop("a list without its entries");
  const s32 places = list.count > 1 ? list.count - 1 : 0;

  std::vector<u8> map(MAP * MAP + 64, GUARD);
  std::memset(map.data(), 0, MAP * MAP);
  const u8 exclusions[] = {1, 7, 0};
  const s32 marked =
      VoskzuvEncData_LocateVisibleFields(map.data(), MAP, MAP, fields, fieldCount, &list, exclusions, 3);
  if (marked < 0 || marked > places) Stop("more fields than places");
  Guarded(map, MAP * MAP, "a field past the map");
  std::vector<u8> before(map.begin(), map.begin() + MAP * MAP);
  VoskzuvFieldMap_SmoothFields(map.data(), MAP, MAP);
  Guarded(map, MAP * MAP, "smoothing past the map");
  for (u32 i = 0; i < MAP * MAP; i++)
    if (before[i] == 0 ? map[i] > VOSKZUV_EDGE_CELLS || map[i] == 1 : map[i] != before[i])
      Stop("a cell smoothed wrongly");

  static u8 bitmap[BITMAP_W * BITMAP_H / 2];
  std::memset(bitmap, 0x11, sizeof bitmap);
  std::vector<u8> pixels(WINDOW_W * WINDOW_H * 32 + 64, GUARD);
  std::memset(pixels.data(), 0, WINDOW_W * WINDOW_H * 32);
  Window window;
  Window_Init(&window);
  window.width = WINDOW_W, window.height = WINDOW_H, window.pixels = pixels.data();
  VoskzuvFieldMap_DisplayFields(&window, bitmap, BITMAP_W, BITMAP_H, CELL, map.data(), MAP, MAP, 89, 30);
  Guarded(pixels, WINDOW_W * WINDOW_H * 32, "a cell drawn past the window");

  static Sprite marks[MARKS + 1];
  std::memset(marks, 0, sizeof marks);
  Sprite *sprites[MARKS];
  for (u32 i = 0; i < MARKS; i++) sprites[i] = &marks[i];
  s32 placed = -1;
  const s32 next = VoskzuvEncData_LocateVisibleDungeons(sprites, 0, MARKS, 92, 32, CELL, CELL, dungeons, dungeonCount,
                                                        &list, 0, 1, exclusions, 3, &placed);
  if (next < 0 || next > (s32)MARKS || placed != next || placed > places) Stop("marks past their count");
  static const Sprite empty{};
  if (std::memcmp(&marks[MARKS], &empty, sizeof empty) != 0) Stop("a mark past the array");
  if (list.entries) VoskzuvEncData_FreeEncounterLocations(&list);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool started = Start();
  if (!started) Stop("no path table");
  if (!romfix::WriteFile("input.varc", romfix::Bytes(data, data + size))) return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  u32 fieldCount = 0, dungeonCount = 0;
  VoskzuvFieldShape *fields = VoskzuvEncData_GetFieldCoordinates(HEAP, &fieldCount);
  VoskzuvDungeonPos *dungeons = VoskzuvEncData_GetDungeonCoordinates(HEAP, &dungeonCount);
  if ((fields == nullptr) != (fieldCount == 0) || (dungeons == nullptr) != (dungeonCount == 0))
    Stop("a table without its count");
  for (u32 species = 0; species < SPECIES; species++)
    for (u32 kind = 0; kind < KINDS; kind++) Habitat(species, kind, fields, fieldCount, dungeons, dungeonCount);
  if (fields) Heap_Free(fields);
  if (dungeons) Heap_Free(dungeons);
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free) Stop("lists or tables left in the heap");
  return 0;
}
