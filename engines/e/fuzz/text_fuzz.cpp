// Fuzz entry of the text printer: the input is a text (16-bit codes, the
// end code added); it is printed at once into a small window and then by a
// task printer frame by frame, A pressed every other frame, over a font and
// focus pictures of the harness's own. Whatever the text holds, no control
// is read past its end, nothing is drawn outside the window, and the heap
// gets every block back.
#include <cstdint>
#include <vector>

#include "fs/fs_file.h"
#include "gx/gx_vram.h"
#include "romfix/ffontfix.h"
#include "romfix/romfix.h"

#include "e/bg_config.h"
#include "e/font.h"
#include "e/heap.h"
#include "e/qjx_gfx.h"
#include "e/string_util.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/text_printer.h"
#include "e/window.h"
#include "e_fuzz.h"

using namespace QZ_NS;

namespace {

enum : u32 { HEAP = 0, FRAMES = 300, MAX_CODES = 2048 };

// Font 0 of 430 glyphs 8 x 16 and the four focus pictures (member 6).
romfix::Bytes FontArchive() {
  romfix::FFontSpec f;
  f.maxWidth = 8, f.height = 16, f.widthTiles = 1, f.heightTiles = 2, f.widthTable = true;
  for (uint32_t g = 0; g < 430; g++) {
    std::vector<uint8_t> pixels;
    for (uint32_t i = 0; i < 128; i++) pixels.push_back((uint8_t)((g + i) % 4));
    f.glyphs.push_back(pixels);
    f.widths.push_back((uint8_t)(1 + g % 8));
  }
  std::vector<romfix::Bytes> members(9);
  members[0] = romfix::FFont(f);
  members[6] = romfix::PatternTiles(48, 3);
  return romfix::Varc(members);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  efuzz::StartOnce("text_fuzz", "qz_e_text_fuzz", FONT_ARCHIVE, 0x100000);
  FS_PortCloseAll();
  static const romfix::Bytes fonts = FontArchive();
  if (!romfix::WriteFile("input.varc", fonts)) return 0;
  std::vector<u16> codes;
  for (size_t i = 0; i + 1 < size && codes.size() < MAX_CODES; i += 2) codes.push_back((u16)(data[i] | data[i + 1] << 8));
  codes.push_back(CHAR_END);
  GraphicsBanks banks = {};
  banks.bg = GX_VRAM_A, banks.subBg = GX_VRAM_C;
  QjxGfx_SetBanks(&banks);
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  FontWork_Init();
  FontID_Alloc(0, HEAP);
  alignas(8) static u8 queue[1024];
  gSystem.printQueue = SysTaskQueue_PlacementNew(SYSTEM_PRINT_TASKS, queue);
  BgConfig *bg = BgConfig_Alloc(HEAP);
  BgTemplate t = {};
  t.bufferSize = 0x800, t.screenSize = 1, t.screenBase = 31;
  InitBgFromTemplate(bg, 0, &t, BG_MODE_TEXT);
  Window window;
  InitWindow(&window);
  AddWindowParameterized(bg, &window, 0, 28, 20, 3, 2, 0, 8);
  String *text = String_New((u32)codes.size() + 1, HEAP);
  CopyU16ArrayToString(text, codes.data());
  AddTextPrinterParameterizedWithColor(&window, 0, text, 0, 0, TEXT_SPEED_NO_COPY, 0x10203, nullptr);
  TextFlags_SetCanABSpeedUpPrint(size & 1);
  TextFlags_SetAutoScrollParam(size % 4 == 2 ? 3 : 0);
  const u8 id = AddTextPrinterParameterized(&window, 0, text, 4, 4, 1 + size % 3, nullptr);
  for (u32 frame = 0; frame < FRAMES && TextPrinterCheckActive(id); frame++) {
    gSystem.newKeys = gSystem.held = frame & 1 ? (u32)PAD_BUTTON_A : 0u;
    SysTaskQueue_RunTasks(gSystem.printQueue);
  }
  if (TextPrinterCheckActive(id)) RemoveTextPrinter(id);
  TextFlags_EndAutoScroll();
  String_Delete(text);
  RemoveWindow(&window);
  FreeBgTilemapBuffer(bg, 0);
  Heap_Free(bg);
  FontID_Release(0);
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free) efuzz::Stop("text_fuzz", "the heap did not get every block back");
  return 0;
}
