// Engine E's graphics cases: the ROM's heaps, banks A and C for both
// engines' backgrounds, both engines' modes set, and a layer configuration
// on heap 0.
#pragma once
#include <cstring>
#include <filesystem>
#include <string>

#include "gx/gx_vram.h"

#include "e_test.h"
#include "e/bg_config.h"
#include "e/main.h"
#include "e/system.h"
#include "e/qjx_gfx.h"
#include "e/window.h"
#include "ekit.h"

namespace etest {

class GfxTest : public HeapTest {
 protected:
  static constexpr u32 kHeap = 0;
  void SetUp() override {
    HeapTest::SetUp();
    QZ_NS::GraphicsBanks banks = {};
    banks.bg = GX_VRAM_A, banks.subBg = GX_VRAM_C;
    QZ_NS::QjxGfx_SetBanks(&banks);
    const QZ_NS::GraphicsModes modes = {1, 1, 1, 0};
    QZ_NS::SetBothScreensModesAndDisable(&modes);
    bg_ = QZ_NS::BgConfig_Alloc(kHeap);
    ASSERT_NE(bg_, nullptr);
  }
  QZ_NS::BgConfig *bg_ = nullptr;
};

// The kit's test screen as a screen of the running game sets it up: its
// banks, the main engine's mode, and its layer 0 on heap 0 with the
// vertical blank's callback.
inline QZ_NS::BgConfig *OpenKitScreen(QZ_NS::IntrCallback vBlank) {
  QZ_NS::GraphicsBanks banks;
  QZ_NS::BgTemplate layer;
  std::memcpy(&banks, ekit::kScreenBanks, sizeof banks);
  std::memcpy(&layer, ekit::kScreenLayer, sizeof layer);
  QZ_NS::QjxGfx_SetBanks(&banks);
  const QZ_NS::GraphicsModes modes = {1, 0, 0, 0};
  QZ_NS::SetBothScreensModesAndDisable(&modes);
  QZ_NS::BgConfig *bg = QZ_NS::BgConfig_Alloc(0);
  QZ_NS::InitBgFromTemplate(bg, 0, &layer, QZ_NS::BG_MODE_TEXT);
  QZ_NS::Main_SetVBlankIntrCB(vBlank, nullptr);
  return bg;
}

// The kit's file at `path` of the game folder, into the case's folder.
inline void CopyKitFile(const std::string &path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::filesystem::copy_file(Kit("/game/KXFE/") + path, path);
}

// A text window on layer 0 (32 x 32 tiles, screen base 31) filled with one
// colour, and the font archive in the folder.
class TextWindowTest : public GfxTest {
 protected:
  void MakeWindow(u8 x, u8 y, u8 width, u8 height, u16 baseTile, u8 fill) {
    CopyKitFile(ekit::ArchivePath(ekit::kFontArchive));
    QZ_NS::BgTemplate t = {};
    t.bufferSize = 0x800, t.screenSize = 1, t.screenBase = 31;
    QZ_NS::InitBgFromTemplate(bg_, 0, &t, QZ_NS::BG_MODE_TEXT);
    QZ_NS::InitWindow(&window_);
    QZ_NS::AddWindowParameterized(bg_, &window_, 0, x, y, width, height, 0, baseTile);
    QZ_NS::FillWindowPixelBuffer(&window_, fill);
  }
  void TearDown() override {
    QZ_NS::RemoveWindow(&window_);
    GfxTest::TearDown();
  }
  u8 Pixel(u32 x, u32 y) const {
    const u8 b = ((const u8 *)window_.pixelBuffer)[((y / 8) * window_.width + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
    return x & 1 ? b >> 4 : b & 0xF;
  }
  QZ_NS::Window window_;
};

} // namespace etest
