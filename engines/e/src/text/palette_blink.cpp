// The palette blink task, on the main queue with its record as the task's
// environment.
#include "e/palette_blink.h"

#include <cstring>

#include "e/overlay_manager.h"
#include "e/qjx_3d_vram.h"

namespace QZ_NS {

namespace {

enum : u8 { RESTART = 0, RUNNING = 1, PAUSED = 2, END = 3 };
// Colours 11 to 14 blink. In a cycle of 32 steps they show their own values for steps 0 to 23 and
// colour 15 for steps 24 to 31.
enum : u32 { FIRST = 11, LAST = 14, SOURCE = 15, SHOW_SOURCE_AT = 24, CYCLE = 32, ENVIRONMENT = 96 };
// The task's environment is allocated with this fixed size and used as a PaletteBlink.
static_assert(sizeof(PaletteBlink) <= ENVIRONMENT);

u16 *Target(PaletteBlink *b) {
  if (b->paletteData)
    if (u16 *buffer = PaletteData_GetUnfadedBuf(b->paletteData, b->subScreen ? PLTTBUF_SUB_BG : PLTTBUF_MAIN_BG))
      return buffer + b->slot * 16;
  // With palette data but no buffer there is no target; palette memory is used directly only when
  // no palette data was given.
  if (b->paletteData) return nullptr;
  return static_cast<u16 *>(b->subScreen ? GetSubBgPlttAddr() : GetMainBgPlttAddr()) + b->slot * 16;
}

void WriteBack(PaletteBlink *b, const u16 *colours) {
  if (u16 *target = Target(b)) std::memcpy(target, colours, 32);
}

void Step(SysTask *task, void *data) {
  auto *b = static_cast<PaletteBlink *>(data);
  switch (b->state) {
  case RESTART:
    // Spends one step without writing; the next one shows the palette's own colours again.
    b->counter = 0;
    b->state = RUNNING;
    break;
  case RUNNING:
    if (b->counter == 0 || b->counter == SHOW_SOURCE_AT) {
      // The first 16 colours keep the original and the second 16 are the copy that changes, so the
      // original can be put back.
      for (u32 c = FIRST; c <= LAST; c++) b->colours[16 + c] = b->counter == 0 ? b->colours[c] : b->colours[SOURCE];
      b->writeBack(b, b->colours + 16);
    }
    b->counter = (u8)((b->counter + 1) % CYCLE);
    break;
  case END:
    // The original colours return before the task goes, and its record b with it; b must not be
    // used after this.
    b->writeBack(b, b->colours);
    DestroySysTaskAndEnvironment(task);
    break;
  default: break;
  }
}

} // namespace

PaletteBlink *sub_020163E0(PaletteData *paletteData, u32 subScreen, u32 slot, u32 heapId) {
  SysTask *task = CreateSysTaskAndEnvironment(Step, ENVIRONMENT, 0, heapId);
  if (!task) return nullptr;
  auto *b = static_cast<PaletteBlink *>(SysTask_GetData(task));
  b->task = task;
  b->writeBack = WriteBack;
  b->paletteData = paletteData;
  b->subScreen = subScreen ? 1 : 0;
  b->slot = (u8)(slot & 0xF);
  if (const u16 *target = Target(b)) {
    std::memcpy(b->colours, target, 32);
    std::memcpy(b->colours + 16, target, 32);
  }
  b->state = RUNNING;
  b->counter = 0;
  return b;
}

void sub_0201649C(PaletteBlink *blink, u32 command) {
  switch (command) {
  case 0: blink->state = RESTART; break;
  case 1: blink->state = PAUSED; break;
  case 2: blink->state = END; break;
  default: break;
  }
}

// Ends the task at once and leaves the colours as they stand; command 2 of sub_0201649C restores
// them first.
void sub_020164C4(PaletteBlink *blink) { DestroySysTaskAndEnvironment(blink->task); }

} // namespace QZ_NS
