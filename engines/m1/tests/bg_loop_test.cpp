// The 2D library in the running game: a test process on the game's own
// manager sets up the display from the kit's records, makes two layers a
// screen from the kit's 2D archive, a bitmap window with a line of text and
// the list cursor, and a sprite a screen copied by a V-blank task; it asks
// for a scroll and moves its sprites each frame and fades in. Every loop
// pass's V-blank writes the registers, VRAM, OAM and brightness.
#include <cstring>
#include <filesystem>
#include <vector>

#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "m1_test.h"
#include "m1/arc.h"
#include "m1/bg_sys.h"
#include "m1/bmp_oam.h"
#include "m1/bmpwin.h"
#include "m1/cl_act.h"
#include "m1/debug_print.h"
#include "m1/fade.h"
#include "m1/g2d_io.h"
#include "m1/heap.h"
#include "m1/proc.h"
#include "m1/rtc_cache.h"
#include "m1/vram.h"
#include "kit_clact.h"
#include "m1kit.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace m1_bg_loop_test {

u32 gMainSteps;
BmpWin *gWindow;
ClActUnit *gUnit;
ClActor *gSprites[2];
// The OAM of both engines after each pass's V-blank.
std::vector<std::vector<u8>> gOams;

void SpritesVBlank(QJL_TCB *, void *) { ClActSys_VBlank(); }

int BgInit(QJL_Proc *, int *, void *, void *) {
  QJL_BGSysVRAMBanks banks = m1test::KitRecord<QJL_BGSysVRAMBanks>(m1kit::KitVramBanks());
  QJL_BGSysLCDConfig lcd = m1test::KitRecord<QJL_BGSysLCDConfig>(m1kit::KitLcdConfig());
  QJL_BGSysInitVRAM(0);
  QJL_BGSysSetVRAMBanks(&banks);
  QJL_BGSysSetLCDConfig(&lcd);
  QJL_BGSysCreate(0);
  void *chars = QJL_ArcSysReadHeapNew(m1kit::kBgArchive, m1kit::kBgChars, 0);
  void *palette = QJL_ArcSysReadHeapNew(m1kit::kBgArchive, m1kit::kBgPalette, 0);
  void *screen = QJL_ArcSysReadHeapNew(m1kit::kBgArchive, m1kit::kBgLzScreen, 0);
  u32 charBytes = QJL_ArcSysGetDataLength(m1kit::kBgArchive, m1kit::kBgChars);
  for (u8 layer : {0, 1, 4, 5}) {
    QJL_BGSysLayerHeader h = m1test::KitRecord<QJL_BGSysLayerHeader>(m1kit::KitLayerHeader(layer % 4));
    QJL_BGSysCreateBG(layer, &h, BGMODE_TEXT);
    QJL_BGSysLoadChar(layer, chars, charBytes, 0);
    // The sub screen's first layer shows its buffer, where the window goes.
    if (layer == 4) QJL_BGSysBufferScr(layer, screen, 0, 0);
    else QJL_BGSysLoadScrCore(layer, screen, 0, 0);
    QJL_BGSysSetBGEnabled(layer, 1);
  }
  QJL_BGSysUploadStdPalette(0, palette, 32, 0);
  QJL_BGSysUploadStdPalette(4, palette, 32, 0);
  QJL_HeapFree(chars);
  QJL_HeapFree(palette);
  QJL_HeapFree(screen);
  // Sprite colours and characters from the archive's 2D files.
  QJL_BGSysLoadVCLRDefault(m1kit::kBgArchive, m1kit::kG2dTwoPalettes, G2DIO_PLTT_MAIN_OBJ, 0, 0, 0);
  QJL_ArcTool *tool = QJL_ArcSysCreateFileHandle(m1kit::kBgArchive, 0);
  loadOBJCharToVram(tool, m1kit::kG2dChars, 1, 0, 0, FALSE, 0);
  QJL_ArcToolFree(tool);
  // A bitmap window at the end of layer 4's characters with a line of text.
  BmpWin_InitAllocator(0);
  gWindow = BmpWin_CreateDynamic(4, 1, 2, 10, 2, 3, TRUE);
  QJL_TextPrintParam line = {BmpWin_GetBitmap(gWindow), 1, 1, 1, 1, 0x21, 0};
  QJL_TextPrintDrawString("AB 01", &line);
  BmpWin_FlushChar(gWindow);
  // The list cursor after the text; it sends the window's characters itself.
  BmpCursor *cursor = BmpCursor_Create(0);
  BmpCursor_LoadBitmap(cursor, 0);
  PrintWindow target = {gWindow, 0};
  BmpCursor_Print(cursor, 60, 0, &target, nullptr, nullptr);
  BmpCursor_Free(cursor);
  BmpWin_FlushMap(gWindow);
  QJL_BGSysQueueScrLoad(4);
  // A sprite on each screen, from the archive's cells, animations,
  // characters and palettes, copied to OAM by a V-blank task.
  ClActSysSetup setup = m1test::KitRecord<ClActSysSetup>(m1kit::KitClActSetup());
  ClActSys_Create(&setup, &banks, 0);
  tool = QJL_ArcSysCreateFileHandle(m1kit::kBgArchive, 0);
  const s32 sprites = ClActSys_LoadChars(tool, m1kit::kG2dChars, FALSE, CLACT_VRAM_BOTH, 0);
  const s32 colours = ClActSys_LoadPltt(tool, m1kit::kG2dTwoPalettes, CLACT_VRAM_BOTH, 64, 0);
  const s32 cells = ClActSys_LoadCellAnims(tool, m1kit::kSpriteCells, m1kit::kSpriteAnims, 0);
  QJL_ArcToolFree(tool);
  gUnit = ClActUnit_Create(2, 0, 0);
  const ClActorSetup top = {40, 60, 0, 0, 1}, bottom = {100, 20, 2, 0, 2};
  gSprites[0] = ClActor_Create(gUnit, (u16)sprites, (u16)colours, (u16)cells, &top, 0, 0);
  gSprites[1] = ClActor_Create(gUnit, (u16)sprites, (u16)colours, (u16)cells, &bottom, 1, 0);
  ClActor_SetAutoAnim(gSprites[0], TRUE);
  QJL_VBlankTCBAdd(SpritesVBlank, nullptr, 0);
  QJL_FadeSet(FADE_MAIN_BLACK | FADE_SUB_BLACK, 16, 0, 0);
  QJL_BGSysEnableEngines();
  return 1;
}
int BgMain(QJL_Proc *, int *, void *, void *) {
  gMainSteps++;
  QJL_BGSysMoveBGReq(1, 1, 1);
  QJL_BGSysMoveBGReq(5, 4, 2);
  s16 x, y;
  ClActor_GetPos(gSprites[1], &x, &y);
  ClActor_SetPos(gSprites[1], x, (s16)(y + 1));
  ClActSys_Draw();
  return 0;
}
int BgExit(QJL_Proc *, int *, void *, void *) { return 1; }
const PROC_FUNCTIONS kBgProc = {BgInit, BgMain, BgExit};

class BgLoop : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    std::filesystem::copy(m1test::Kit("/game/KXAO/a"), "a", std::filesystem::copy_options::recursive);
    PortOvl_Reset();
    PressKeys(0);
    gMainSteps = 0;
    gWindow = nullptr;
    gOams.clear();
  }
  m1test::ResetCaught reset_;
};

TEST_F(BgLoop, LayersVramScrollsAndTheFadeThroughTheLoop) {
  VantorStartUp();
  GCTX_ProcMgrQueueProc(-1, &kBgProc, nullptr);
  std::vector<s32> mainLevels, subLevels;
  std::vector<u32> scrolls;
  for (int pass = 0; pass < 10; pass++) {
    QJLAppMainLoopPass();
    mainLevels.push_back(-GX_GetMasterBrightness());
    subLevels.push_back(-GXS_GetMasterBrightness());
    scrolls.push_back(GXi_Reg32(GX_REG_BG0OFS + 4));
    std::vector<u8> oam(s_HW_OAM, s_HW_OAM + 16);
    oam.insert(oam.end(), s_HW_DB_OAM, s_HW_DB_OAM + 16);
    gOams.push_back(oam);
  }
  // The fade in, a step of 2 a V-blank at the engine's frequency.
  EXPECT_EQ(mainLevels, (std::vector<s32>{14, 12, 10, 8, 6, 4, 2, 0, 0, 0}));
  EXPECT_EQ(subLevels, mainLevels);
  // Layer 1's scroll moves a pixel at each V-blank after a main step.
  ASSERT_GT(gMainSteps, 5u);
  u32 last = scrolls.back();
  EXPECT_EQ(last & 0x1FF, 4u + gMainSteps);
  EXPECT_EQ(last >> 16, 8u);
  EXPECT_EQ(GXi_Reg32(GX_REG_SUB + GX_REG_BG0OFS + 4), 4u | ((8u + 2 * gMainSteps) << 16));
  // Registers, VRAM at the character and screen bases, the palettes.
  EXPECT_EQ((GXi_Reg16(GX_REG_BG0CNT) >> 8) & 0x1F, 31);
  EXPECT_EQ(GXi_Reg16(GX_REG_BG0CNT + 2) & 3, 2);
  EXPECT_EQ((GXi_Reg16(GX_REG_BG0CNT + 2) >> 2) & 0xF, 1);
  EXPECT_EQ((GXi_DispCnt(0) >> 8) & 0x1F, 3u);
  EXPECT_EQ((GXi_DispCnt(GX_REG_SUB) >> 8) & 0x1F, 3u);
  const romfix::Bytes chars = m1kit::KitBgMember(m1kit::kBgChars);
  const romfix::Bytes screen = m1kit::KitBgMember(m1kit::kBgLzScreen);
  for (const u8 *vram : {s_HW_BG_VRAM, s_HW_DB_BG_VRAM}) {
    EXPECT_EQ(0, std::memcmp(vram, chars.data(), chars.size()));
    EXPECT_EQ(0, std::memcmp(vram + 0x4000, chars.data(), chars.size()));
    // The sub screen's rows 2 and 3 hold the window (below).
    const u32 rows = vram == s_HW_BG_VRAM ? 0 : 2 * 64;
    EXPECT_EQ(0, std::memcmp(vram + 31 * 2048, screen.data(), rows ? rows : screen.size()));
    if (rows) {
      EXPECT_EQ(0, std::memcmp(vram + 31 * 2048 + 2 * rows, screen.data() + 2 * rows, screen.size() - 2 * rows));
    }
    EXPECT_EQ(0, std::memcmp(vram + 30 * 2048, screen.data(), screen.size()));
  }
  const romfix::Bytes palette = m1kit::KitBgMember(m1kit::kBgPalette);
  EXPECT_EQ(0, std::memcmp(s_HW_BG_PLTT, palette.data(), palette.size()));
  EXPECT_EQ(0, std::memcmp(s_HW_DB_BG_PLTT, palette.data(), palette.size()));
  // The sprites' palette and characters from the 2D files.
  const romfix::Bytes colours = m1kit::KitG2dMember(m1kit::kG2dTwoPalettes);
  EXPECT_EQ(0, std::memcmp(s_HW_OBJ_PLTT, colours.data() + 16 + 8 + 16, 64));
  const romfix::Bytes sprites = m1kit::KitG2dMember(m1kit::kG2dChars);
  EXPECT_EQ(0, std::memcmp(s_HW_DB_OBJ_VRAM, sprites.data() + 16 + 8 + 28, m1kit::kG2dCharBytes));
  // The window's characters and map in the sub engine's VRAM, the text drawn.
  ASSERT_NE(gWindow, nullptr);
  const u32 first = BmpWin_GetCharPos(gWindow);
  EXPECT_EQ(first, 0x4000u / 32 - 20);
  const QJL_Bitmap *bitmap = BmpWin_GetBitmap(gWindow);
  EXPECT_EQ(0, std::memcmp(s_HW_DB_BG_VRAM + first * 32, bitmap->pixels, 20 * 32));
  u32 letters = 0;
  for (u32 i = 0; i < 20 * 32; i++) letters += (bitmap->pixels[i] & 0xF) == 1 || (bitmap->pixels[i] >> 4) == 1;
  EXPECT_GT(letters, 10u);
  // The cursor's arrow at (62, 2): its first row's colours 1 and 2, then clear.
  const u8 *row = bitmap->pixels + (62 / 8) * 32 + 2 * 4 + (62 % 8) / 2;
  EXPECT_EQ(row[0], bmp_oam_pixelData[0]);
  EXPECT_EQ(row[0], 0x21);
  u16 entries[2];
  std::memcpy(&entries[0], s_HW_DB_BG_VRAM + 31 * 2048 + (2 * 32 + 1) * 2, 2);
  std::memcpy(&entries[1], s_HW_DB_BG_VRAM + 31 * 2048 + (3 * 32 + 10) * 2, 2);
  EXPECT_EQ(entries[0], 0x3000 | first);
  EXPECT_EQ(entries[1], 0x3000 | (first + 19));
  BmpWin_Free(gWindow);
  BmpWin_FreeAllocator();
  // The sprites in both engines' OAM: the upper one animating through
  // cells 0, 1, 2 two frames each, the lower one moving down a pixel a
  // frame; their characters after the reserved ones (main) and at 0 (sub),
  // palette 2 (64 bytes in) on both.
  ASSERT_NE(gSprites[0], nullptr);
  ASSERT_NE(gSprites[1], nullptr);
  const u32 reserved = m1test::KitRecord<ClActSysSetup>(m1kit::KitClActSetup()).mainReservedChars;
  u32 drawn = 0;
  for (const std::vector<u8> &oam : gOams) {
    GXOamAttr top, bottom;
    std::memcpy(&top, oam.data(), 8);
    std::memcpy(&bottom, oam.data() + 16, 8);
    if (top.attr0 == 192) continue;  // before the first draw: below the screen
    EXPECT_EQ(top.attr0 & 0xFF, 52);
    EXPECT_EQ(top.attr1 & 0x1FF, 32);
    EXPECT_EQ(top.attr2 & 0x3FF, reserved + 4 * ((drawn / 2) % 3));
    EXPECT_EQ(top.attr2 >> 12, 2);
    EXPECT_EQ((top.attr2 >> 10) & 3, 1);  // its BG priority
    EXPECT_EQ(bottom.attr1 & 0x1FF, 92);
    EXPECT_EQ(bottom.attr2 & 0x3FF, 4);
    EXPECT_EQ((bottom.attr2 >> 10) & 3, 2);
    drawn++;
  }
  EXPECT_GT(drawn, 5u);
  GXOamAttr lastSub;
  std::memcpy(&lastSub, s_HW_DB_OAM, 8);
  EXPECT_EQ(lastSub.attr0 & 0xFF, (12 + gMainSteps) & 0xFF);
  EXPECT_EQ(0, std::memcmp(s_HW_OBJ_VRAM + reserved * 32, sprites.data() + 16 + 8 + 28, m1kit::kG2dCharBytes));
  EXPECT_EQ(0, std::memcmp(s_HW_DB_OBJ_PLTT + 64, colours.data() + 16 + 8 + 16, 64));
  ClActUnit_Delete(gUnit);
  ClActSys_Delete();
  // The clock cache read at the start-up, counting the loop's frames.
  EXPECT_EQ(sRTCCache.valid, 1u);
  EXPECT_EQ(sRTCCache.frames, 10u);
  QJL_BGSysFree();
}

} // namespace m1_bg_loop_test
