// Fuzz entry of the film studio's cast files and downloaded films: the input
// is one cast file, whose two casts are bounded and every record of them
// read, and then the film buffer, whose every field is read.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/vsk.h"
#include "m2/zuridovu.h"
#include "m2/zuridovu_save.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  volatile u32 sum = 0;
  for (u32 cast = 0; cast < 2; cast++) {
    u32 first, count;
    if (!EventCinevra_GetCastRange(data, (u32)size, cast, &first, &count)) continue;
    if (count > 6 || 4 + (first + count) * 48 > size) __builtin_trap();
    for (u32 i = 0; i < count; i++) {
      const u8 *r = EventCinevra_GetCastRecord(data, first + i);
      for (u32 b = 0; b < 48; b++) sum = sum + r[b];
    }
  }
  m2fuzz::Heaps();
  initTableArea(0);  // the checksum's table
  u8 *film = (u8 *)getZuridovuBlock();
  std::memset(film, 0, ZURIDOVU_BUFFER_SIZE);
  const size_t room = ZURIDOVU_BUFFER_SIZE;
  if (size) std::memcpy(film, data, size < room ? size : room);
  sum = sum + Zuridovu_IsLoadedMovieValid();
  PartyVsk creature;
  for (u32 field = 0; field < 14; field++) {
    sum = sum + Zuridovu_GetLoadedMovieField(field, &creature);
    sum = sum + Zuridovu_GetLoadedMovieField(field, nullptr);
  }
  return 0;
}
