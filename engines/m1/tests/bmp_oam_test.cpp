// The wireless icon's object entries, characters and palette on the engine
// of its screen, and the bitmap cursor drawn into a window.
#include <cstring>

#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "kit_clact.h"
#include "m1_test.h"
#include "m1/bg_sys.h"
#include "m1/bmp_oam.h"
#include "m1/bmpwin.h"
#include "m1/print_queue.h"
#include "m1kit.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace m1_bmp_oam_test {

// Attributes 0-2 of entry i.
struct Entry {
  u16 a0, a1, a2;
  bool operator==(const Entry &o) const { return a0 == o.a0 && a1 == o.a1 && a2 == o.a2; }
};
Entry At(bool sub, u32 i) {
  Entry e;
  std::memcpy(&e, (sub ? s_HW_DB_OAM : s_HW_OAM) + 8 * i, 6);
  return e;
}
const Entry kHidden = {0x0200, 0x4000, 0};

class BmpOamTest : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    IconScreens();
    GX_SetDispSelect(1);  // the main engine on the upper screen
  }
  void TearDown() override {
    WmIcon_Delete();
    EXPECT_EQ(QJL_HeapGetAllocationCount(0), 0);
    M1Test::TearDown();
  }
};

TEST_F(BmpOamTest, TheIconsEntriesGraphicsAndLevels) {
  WmIcon_SetDefaultScreen(WMICON_UPPER);
  WmIcon_Create(20, 30, 0, 0);
  ASSERT_NE(sWmIcon, nullptr);
  EXPECT_EQ(sWmIcon->level, 3u);
  EXPECT_EQ(WmIcon_GetEngine(), WMICON_ENGINE_MAIN);
  // Variant 0's characters at the start of object memory, palette 14.
  const romfix::Bytes chars = m1kit::KitIconMember(m1kit::kIconCharsPlain);
  const romfix::Bytes palette = m1kit::KitIconMember(m1kit::kIconPalette);
  EXPECT_EQ(0, std::memcmp(s_HW_OBJ_VRAM, chars.data() + 16 + 8 + 28, m1kit::kIconCharBytes));
  EXPECT_EQ(0, std::memcmp(s_HW_OBJ_PLTT + 448, palette.data() + 16 + 8 + 16, 32));
  EXPECT_EQ(s_HW_OBJ_PLTT[480], 0);
  WmIcon_SetStrength(2);
  WmIcon_SetStrength(4);  // 4 and more leave the level
  EXPECT_EQ(sWmIcon->level, 2u);
  WmIcon_Update();
  EXPECT_EQ(At(false, 0), kHidden);
  EXPECT_EQ(At(false, 1), (Entry{30, 0x4000 | 20, 0xE000 | 8}));  // level 2 at 32-byte units: character 8
  WmIcon_Show();
  GX_SetOBJVRamModeChar(0x200010);  // 128-byte units: character 2
  WmIcon_Update();
  EXPECT_EQ(At(false, 0), (Entry{0x0800 | 30, 0x4000 | 20, 0xE000 | 2}));
  EXPECT_EQ(At(false, 1), (Entry{30, 0x4000 | 20, 0xE000 | 2}));
  WmIcon_Hide();
  GX_SetOBJVRamModeChar(0x10);
  // Moved to the lower screen: the sub engine, its graphics loaded there,
  // and the main engine's entries hidden at the next update.
  WmIcon_SetScreen(FALSE, 0);
  EXPECT_EQ(WmIcon_GetEngine(), WMICON_ENGINE_SUB);
  EXPECT_EQ(0, std::memcmp(s_HW_DB_OBJ_VRAM, chars.data() + 16 + 8 + 28, m1kit::kIconCharBytes));
  EXPECT_EQ(0, std::memcmp(s_HW_DB_OBJ_PLTT + 448, palette.data() + 16 + 8 + 16, 32));
  WmIcon_Update();
  EXPECT_EQ(At(true, 1), (Entry{30, 0x4000 | 20, 0xE000 | 8}));
  EXPECT_EQ(At(false, 1), kHidden);
  // A new icon keeps the screen, the moved flag and the level; freeing it
  // hides both engines' entries.
  WmIcon_Create(0, 0, 1, 0);
  EXPECT_EQ(sWmIcon->level, 2u);
  EXPECT_EQ(sWmIcon->moved, 1);
  EXPECT_EQ(WmIcon_GetEngine(), WMICON_ENGINE_SUB);
  const romfix::Bytes other = m1kit::KitIconMember(m1kit::kIconCharsOther);
  EXPECT_EQ(0, std::memcmp(s_HW_DB_OBJ_VRAM, other.data() + 16 + 8 + 28, m1kit::kIconCharBytes));
  WmIcon_Update();
  WmIcon_Delete();
  EXPECT_EQ(sWmIcon, nullptr);
  EXPECT_EQ(At(true, 1), kHidden);
  EXPECT_EQ(At(false, 1), kHidden);
  EXPECT_EQ(WmIcon_GetEngine(), WMICON_ENGINE_MAIN);
}

TEST_F(BmpOamTest, TheDisplaySelectAndTheOverridePosition) {
  // With the main engine below, the upper screen's icon is the sub engine's.
  GX_SetDispSelect(0);
  WmIcon_SetDefaultScreen(WMICON_UPPER);
  WmIcon_SetPos(200, 8);
  WmIcon_Create(0, 0, 0, 0);
  EXPECT_EQ(WmIcon_GetEngine(), WMICON_ENGINE_SUB);
  WmIcon_Update();
  EXPECT_EQ(At(true, 1), (Entry{8, 0x4000 | 200, 0xE000 | 12}));
  // An override x of 0 is none.
  WmIcon_SetPos(0, 8);
  WmIcon_Create(16, 40, 0, 0);
  WmIcon_Update();
  EXPECT_EQ(At(true, 1), (Entry{40, 0x4000 | 16, 0xE000 | 12}));
}

TEST_F(BmpOamTest, TheCursorDrawsItsImageWithColour15Clear) {
  GX_SetBankForBG(GX_VRAM_A);
  QJL_BGSysCreate(0);
  QJL_BGSysLayerHeader h = m1test::LayerHeader(0x800, 31, 0);
  QJL_BGSysCreateBG(0, &h, BGMODE_TEXT);
  BmpWin_InitAllocator(0);
  BmpWin *win = BmpWin_CreateDynamic(0, 0, 0, 4, 4, 0, TRUE);
  ASSERT_NE(win, nullptr);
  QJL_Bitmap *bitmap = BmpWin_GetBitmap(win);
  std::memset(bitmap->pixels, 0x33, QJL_BitmapCalcPixelDataSize(bitmap));
  PrintWindow target = {win, 0};
  BmpCursor *cursor = BmpCursor_Create(0);
  BmpCursor_Print(cursor, 0, 16, &target, nullptr, nullptr);  // no image yet: nothing
  EXPECT_EQ(bitmap->pixels[0], 0x33);
  BmpCursor_LoadBitmap(cursor, 0);
  BmpCursor_Print(cursor, 0, 16, &target, nullptr, nullptr);
  // The pixel at (x, y) of a 16-colour bitmap 4 tiles wide.
  auto pixel = [&](u32 x, u32 y) {
    const u8 b = bitmap->pixels[((y / 8) * 4 + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
    return x % 2 ? b >> 4 : b & 15;
  };
  auto image = [](u32 x, u32 y) {
    const u8 b = bmp_oam_pixelData[y * 4 + x / 2];
    return x % 2 ? b >> 4 : b & 15;
  };
  for (u32 y = 0; y < 8; y++)
    for (u32 x = 0; x < 8; x++) {
      const u32 want = image(x, y) == 15 ? 3 : image(x, y);
      ASSERT_EQ(pixel(2 + x, 18 + y), want) << x << "," << y;
    }
  EXPECT_EQ(pixel(1, 18), 3);
  EXPECT_EQ(target.transfer, 0);
  // The window's characters went to VRAM at once.
  EXPECT_EQ(0, std::memcmp(s_HW_BG_VRAM + BmpWin_GetCharPos(win) * 32, bitmap->pixels, 16 * 32));
  // A string cursor prints its text through the queue (drawn at once
  // without a peer) and marks the window for transfer.
  UseKitArchive(romfix::ArchivePath(m1kit::kFontArchive).c_str());
  KitArchivePaths();
  QJL_TextRndInit(1);  // its scratch bitmap outside the heap the case counts
  QJL_Font *font = QJL_FontCreate(m1kit::kFontArchive, 0, FONT_STREAMED, 0, 0);
  PrintQueue *queue = PrintQueue_CreateDefault(0);
  cursor->string = QJL_StrBufCreate(4, 0);
  const u16 text[] = {'|', CHAR_EOM};
  QJL_StrBufLoadString(cursor->string, text);
  cursor->mode = BMPCURSOR_STRING;
  BmpCursor_Print(cursor, 16, 0, &target, queue, font);
  EXPECT_EQ(target.transfer, 1);
  u32 inked = 0;
  for (u32 y = 0; y < 16; y++)
    for (u32 x = 16; x < 24; x++) inked += pixel(x, y) == 1;
  EXPECT_GT(inked, 4u) << "the bar's letter pixels";
  EXPECT_TRUE(PrintQueue_IsEmpty(queue));
  PrintQueue_Free(queue);
  QJL_FontFree(font);
  BmpCursor_Free(cursor);
  BmpWin_Free(win);
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
}

} // namespace m1_bmp_oam_test
