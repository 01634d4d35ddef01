// Fuzz entry of the window frames: the input is the window-frame archive;
// its standard and message-box tiles and palettes of every style load into
// a layer, the message box is recoloured, and the continue arrow and the
// waiting icon are composed over a drawn message box. Whatever the file
// holds, nothing is read outside a member or written outside the layer's
// characters, and the heap gets every block back.
#include <cstdint>

#include "fs/fs_file.h"
#include "gx/gx_vram.h"
#include "romfix/romfix.h"

#include "e/bg_config.h"
#include "e/heap.h"
#include "e/qjx_gfx.h"
#include "e/window.h"
#include "e/window_frame.h"
#include "e_fuzz.h"

using namespace QZ_NS;

namespace {
enum : u32 { HEAP = 0, BASE = 16 };
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!efuzz::StartGraphics("frames_fuzz", "qz_e_frames_fuzz", FRAME_ARCHIVE, data, size)) return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  BgConfig *bg = BgConfig_Alloc(HEAP);
  BgTemplate t = {};
  t.bufferSize = 0x800, t.screenSize = 1, t.screenBase = 31;
  InitBgFromTemplate(bg, 0, &t, BG_MODE_TEXT);
  for (u32 style = 0; style < 3; style++) {
    LoadUserFrameGfx1(bg, 0, BASE, 1, style, HEAP);
    LoadUserFrameGfx2(bg, 0, BASE, 2, style, HEAP);
    sub_0200EB80(bg, 0, BASE, (u8)(style * 7), style, HEAP);
  }
  Window window;
  InitWindow(&window);
  AddWindowParameterized(bg, &window, 0, 1, 19, 27, 4, 3, 100);
  DrawFrameAndWindow2(&window, FALSE, BASE, 2);
  LoadTextArrowTiles(&window, BASE);
  LoadFrameArrowTiles(&window, FRAME_WAIT_ICON_MEMBER, BASE, 8, 0, 0);
  LoadFrameArrowTiles(&window, (u32)(size % 64), BASE, 1 + size % 4, size % 17, size % 19);
  ClearFrameAndWindow2(&window, FALSE);
  RemoveWindow(&window);
  FreeBgTilemapBuffer(bg, 0);
  Heap_Free(bg);
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free) efuzz::Stop("frames_fuzz", "the heap did not get every block back");
  return 0;
}
