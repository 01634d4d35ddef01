// Least forms of services that the DMA family calls before their own
// subsystems exist.
#include <cstdlib>
#include <cstring>

#include "base/qz_types.h"

struct draw_msg;

// The video core runs the list of a type-46 message and frees it; until it
// exists the list is only freed.
extern "C" void SIM_HandleG3Command(draw_msg *msg) {
  const u8 *m = (const u8 *)msg;
  u32 type;
  std::memcpy(&type, m, 4);
  if (type != 46) return;
  void *list;
  std::memcpy(&list, m + 8, sizeof list);
  std::free(list);
}
