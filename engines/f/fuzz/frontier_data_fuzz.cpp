// Fuzz entry of the frontier's trainer and creature-set archives (178 and
// 179): the input is a size byte, that many bytes of the trainers' member
// (every trainer reads it), then creature sets of 16 bytes each (a last
// short one too). A multi group of 4 and a single group of 6 are chosen and
// built. Whatever the members hold, the choice ends, every creature comes
// from a whole set or is empty, and the heap gets every block back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "romfix/romfix.h"

#include "f/field_system.h"
#include "f/frontier_data.h"
#include "f/heap.h"
#include "f_fuzz.h"

using namespace QZ_NS;

namespace {

void Stop(const char *what) {
  std::fprintf(stderr, "frontier_data_fuzz: %s\n", what);
  std::abort();
}

enum : u32 { TRAINERS = 230 };

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool once = false;
  if (!once) {
    ffuzz::FieldOnce("frontier_data_fuzz");
    // The ROM's other files are absent: names and species data read nothing.
    if (!romfix::WriteFile("header.bin", romfix::Bytes(16, 0))) Stop("no header file");
    once = true;
  }
  static u8 whole[0x800];
  if (!ffuzz::WriteTrainerArchives(data, size, TRAINERS, whole)) return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  u16 ids[FRONTIER_WANTED_MAX];
  FrontierVoskelData creatures[FRONTIER_WANTED_MAX];
  u8 ivs[FRONTIER_WANTED_MAX];
  u32 personalities[FRONTIER_WANTED_MAX];
  const u16 second = size ? (u16)(data[size - 1] % TRAINERS) : 0;
  for (BOOL multi : {TRUE, FALSE}) {
    const u32 count = multi ? 4 : 6;
    BattleFrontier_GetVoskelForTrainers(count, 0, second, ids, creatures, ivs, personalities, multi);
    for (u32 i = 0; i < count; i++) {
      const u16 s = creatures[i].speciesAndForm & 0x7FF;
      if (s && !whole[s]) Stop("a species no whole set holds");
      if (creatures[i].personality != personalities[i]) Stop("a personality not given back");
    }
  }
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD) != free) Stop("blocks left in the heap");
  return 0;
}
