// What the font and printer cases share: the kit's font, window and
// signpost archives in the case's folder, the fonts started, a layer and
// a window on it, the print and V-blank task lists, and the pixels the
// kit's glyphs give when placed by hand.
#pragma once
#include <vector>

#include "gx/gx_disp.h"
#include "gx/gx_vram.h"

#include "f/bg_config.h"
#include "f/font.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/window.h"
#include "fkit.h"
#include "text_fixture.h"

namespace ftest {

class FontFixture : public TextTest {
 protected:
  static constexpr u32 kHeap = 0;
  void SetUp() override {
    TextTest::SetUp();
    for (u32 archive : {14u, 36u, 38u}) UseKitFile(PathOf(archive).c_str());
    QZ_NS::Fonts_Init();
  }
  // Fonts 0-3 loaded, the task lists and one 4-bit layer (0, 256 x 256) with
  // a window of w x h tiles at (x, y), its pixels filled with `fill`.
  void Screen(u8 x = 2, u8 y = 19, u8 w = 27, u8 h = 4, u8 fill = 15) {
    for (u32 f = 0; f < QZ_NS::FONT_COUNT; f++) QZ_NS::Font_InitManager(f, kHeap);
    using namespace QZ_NS;
    gSystem.printTaskMgr = SysTaskManager_Init(SYSTEM_PRINT_TASKS,
                                               Heap_Alloc(kHeap, SysTaskManager_GetRequiredSize(SYSTEM_PRINT_TASKS)));
    gSystem.vBlankTaskMgr = SysTaskManager_Init(SYSTEM_VBLANK_TASKS,
                                                Heap_Alloc(kHeap, SysTaskManager_GetRequiredSize(SYSTEM_VBLANK_TASKS)));
    gSystem.postVBlankTaskMgr = SysTaskManager_Init(
        SYSTEM_POST_VBLANK_TASKS, Heap_Alloc(kHeap, SysTaskManager_GetRequiredSize(SYSTEM_POST_VBLANK_TASKS)));
    GX_SetBankForBG(GX_VRAM_A);
    const GraphicsModes modes = {1, 0, 0, 0};
    SetAllGraphicsModes(&modes);
    config_ = BgConfig_New(kHeap);
    BgTemplate t = {};
    t.bufferSize = 0x800, t.screenSize = 1, t.screenBase = 31, t.charBase = 0;
    Bg_InitFromTemplate(config_, 0, &t, 0);
    Window_Init(&window_);
    Window_Add(config_, &window_, 0, x, y, w, h, 0, 1);
    Window_FillTilemap(&window_, fill);
  }
  // The window's 4-bit pixel (x, y).
  u8 Pixel(u32 x, u32 y) const { return PixelOf((const u8 *)window_.pixels, x, y); }
  u8 PixelOf(const u8 *tiles, u32 x, u32 y) const {
    const u8 b = tiles[(y / 8) * 32 * window_.width + (x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
    return (x & 1) ? b >> 4 : b & 0xF;
  }
  // The window's pixels as `codes` of `font` drawn from (x, y) by hand over
  // `fill`, with the font's spacing and colours (fg, shadow, bg).
  std::vector<u8> Expected(u32 font, const std::vector<u16> &codes, u32 x, u32 y, u8 fill = 15, u8 fg = 1,
                           u8 shadow = 2, u8 bg = 15) const {
    const u32 w = window_.width * 8u, h = window_.height * 8u;
    std::vector<u8> out(w * h, fill);
    const u8 colours[4] = {0, fg, shadow, bg};
    const fkit::KitFontShape &s = fkit::kKitFonts[font];
    u32 penX = x, penY = y;
    for (u16 c : codes) {
      if (c == 0xE000) {
        penX = x, penY += s.height + s.lineSpacing;
        continue;
      }
      const u32 g = c - 1u, width = fkit::KitGlyphWidth(font, g);
      for (u32 gy = 0; gy < s.height; gy++)
        for (u32 gx = 0; gx < width; gx++) {
          const u8 p = fkit::KitGlyphPixel(font, g, gx, gy);
          if (p && penX + gx < w && penY + gy < h) out[(penY + gy) * w + penX + gx] = colours[p];
        }
      penX += width + s.letterSpacing;
    }
    return out;
  }
  std::vector<u8> Pixels(const u8 *tiles = nullptr) const {
    if (!tiles) tiles = (const u8 *)window_.pixels;
    const u32 w = window_.width * 8u, h = window_.height * 8u;
    std::vector<u8> out(w * h);
    for (u32 y = 0; y < h; y++)
      for (u32 x = 0; x < w; x++) out[y * w + x] = PixelOf(tiles, x, y);
    return out;
  }
  // One frame of the print queue.
  static void PrintFrame() { QZ_NS::SysTaskManager_ExecuteTasks(QZ_NS::gSystem.printTaskMgr); }
  // The keys as the frame reads them.
  static void Keys(u32 keys) {
    Press(keys);
    QZ_NS::ReadKeypadAndTouchpad();
  }
  QZ_NS::BgConfig *config_ = nullptr;
  QZ_NS::Window window_;
};

}  // namespace ftest
