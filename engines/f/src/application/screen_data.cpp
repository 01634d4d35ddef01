/*
 * Finds the entries behind a loaded screen's header and how many bytes of them are usable: the
 * smaller of the screen's own size field and the room its memory block leaves.
 */
#include "f/screen_data.h"

#include <cstring>

namespace QZ_NS {

namespace {
enum : u32 { BLOCK_HEADER = 8, SCREEN_HEADER = 12 };
}  // namespace

const u16 *ScreenData_Entries(const void *screen, u32 *bytes) {
  *bytes = 0;
  if (!screen) return nullptr;
  u32 blockSize, size;
  std::memcpy(&blockSize, (const u8 *)screen - 4, 4);
  if (blockSize < BLOCK_HEADER + SCREEN_HEADER) return nullptr;
  std::memcpy(&size, (const u8 *)screen + 8, 4);
  const u32 room = blockSize - BLOCK_HEADER - SCREEN_HEADER;
  *bytes = size < room ? size : room;
  return (const u16 *)((const u8 *)screen + SCREEN_HEADER);
}

}  // namespace QZ_NS
