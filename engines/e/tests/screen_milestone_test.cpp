// The screen milestone through the engine's own start-up and loop: a test
// application lays out a screen whose palettes live in palette buffers,
// fades in by brightness, covers the screen with the circle wipe, places
// the kit's sprite resources in VRAM and fades two palettes, each landing
// at the vertical blank of the pass that asked for it.
#include <cstring>
#include <filesystem>
#include <vector>

#include "card/card.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "hw/sim_frame.h"

#include "e_test.h"
#include "e/bg_config.h"
#include "e/gfx_loader.h"
#include "e/gfx_res_collection.h"
#include "e/main.h"
#include "e/obj_char_transfer.h"
#include "e/obj_pltt_transfer.h"
#include "e/overlay_manager.h"
#include "e/palette.h"
#include "e/qjx_gfx.h"
#include "e/screen_fade.h"
#include "e/sprite_transfer.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/varc.h"
#include "ekit.h"

using namespace QZ_NS;

namespace e_screen_milestone_test {

struct Screen {
  BgConfig *bg;
  PaletteData *palettes;
  SpriteResourceCollection *collections[4];
  QJX2DGfxResObjList *lists[2];
  SpriteResourceHeaderList *headers;
  u32 step;  // what the test asked the application to do next
  u32 freeAtInit;
};
Screen sScreen;
const GraphicsModes kModes = {1, 0, 0, 0};

enum : u32 { STEP_LAYOUT, STEP_WAIT, STEP_CIRCLE, STEP_SPRITES, STEP_PALETTES, STEP_END, STEP_DONE };

void ScreenVBlank(void *) {
  PaletteData_PushTransparentBuffers(sScreen.palettes);
  DoScheduledBgGpuUpdates(sScreen.bg);
}

void LoadSprites() {
  for (u32 t = 0; t < 4; t++) {
    sScreen.collections[t] = Create2DGfxResObjMan(4, t, 0);
    const u32 member = ekit::kGfxCharList + t, size = GetVarcMemberSizeByIdPair(ekit::kGfxArchive, member);
    void *data = AllocAndReadWholeVarcMemberByIdPair(ekit::kGfxArchive, member, 0);
    QJX2DGfxResHeader list;
    QJX2DGfxResHeader_InitSized(data, size, &list, 0);
    Heap_Free(data);
    if (t < 2) sScreen.lists[t] = Create2DGfxResObjList(4, 0);
    LoadAll2DGfxResObjsFromHeader(sScreen.collections[t], &list, t < 2 ? sScreen.lists[t] : nullptr, 0);
    QJX2DGfxResHeader_Reset(&list);
  }
  const ObjCharTransferInitTemplate chars = {8, 0x2000, 0x2000, 0};
  ObjCharTransfer_InitEx(&chars, 0x10, 0x10);
  ObjCharTransfer_ClearBuffers();
  ObjPlttTransfer_Init(8, 0);
  ObjPlttTransfer_Reset();
  ObjPlttTransfer_SetReservedRegion(0xC000, 1);
  SpriteTransfer_CreateAllCharTransferTasks(sScreen.lists[0]);
  SpriteTransfer_CreateAllPlttTransferTasks(sScreen.lists[1]);
  const u32 size = GetVarcMemberSizeByIdPair(ekit::kGfxArchive, ekit::kGfxSpriteHeaders);
  void *table = AllocAndReadWholeVarcMemberByIdPair(ekit::kGfxArchive, ekit::kGfxSpriteHeaders, 0);
  sScreen.headers = SpriteResourceHeaderList_CreateSized(table, size, 0, sScreen.collections[0],
                                                         sScreen.collections[1], sScreen.collections[2],
                                                         sScreen.collections[3], nullptr, nullptr);
  Heap_Free(table);
}

void FreeSprites() {
  SpriteResourceHeaderList_Destroy(sScreen.headers);
  SpriteTransfer_DeleteAllCharTransferTasks(sScreen.lists[0]);
  SpriteTransfer_DeleteAllPlttTransferTasks(sScreen.lists[1]);
  ObjCharTransfer_Destroy();
  ObjPlttTransfer_Destroy();
  for (QJX2DGfxResObjList *l : sScreen.lists) Delete2DGfxResObjList(l);
  for (SpriteResourceCollection *c : sScreen.collections) Destroy2DGfxResObjMan(c);
}

BOOL ScreenInit(OverlayManager *, u32 *) {
  sScreen = {};
  sScreen.freeAtInit = HeapExp_FndGetTotalFreeSize(0);
  return TRUE;
}

BOOL ScreenMain(OverlayManager *, u32 *) {
  switch (sScreen.step) {
  case STEP_LAYOUT: {
    GraphicsBanks banks;
    BgTemplate layer;
    std::memcpy(&banks, ekit::kScreenBanks, sizeof banks);
    std::memcpy(&layer, ekit::kScreenLayer, sizeof layer);
    QjxGfx_SetBanks(&banks);
    SetBothScreensModesAndDisable(&kModes);
    sScreen.bg = BgConfig_Alloc(0);
    InitBgFromTemplate(sScreen.bg, 0, &layer, BG_MODE_TEXT);
    QjxGfxLoader_LoadCharData(ekit::kGfxArchive, ekit::kGfxChars, sScreen.bg, 0, 1, 0, FALSE, 0);
    QjxGfxLoader_LoadScrnData(ekit::kGfxArchive, ekit::kGfxScreen, sScreen.bg, 0, 0, 0, FALSE, 0);
    sScreen.palettes = PaletteData_Init(0);
    PaletteData_AllocBuffers(sScreen.palettes, PLTTBUF_MAIN_BG, 512, 0);
    PaletteData_LoadVarc(sScreen.palettes, ekit::kGfxArchive, ekit::kGfxPalette, 0, PLTTBUF_MAIN_BG, 0, 0);
    PaletteData_SetAutoTransparent(sScreen.palettes, 1);
    Main_SetVBlankIntrCB(ScreenVBlank, nullptr);
    sub_0200FBF4(FADE_SCREEN_MAIN, FADE_COLOR_BLACK);
    BeginNormalPaletteFade(FADE_MODE_MAIN_ONLY, 1, 1, FADE_COLOR_BLACK, 4, 1, 0);
    sScreen.step = STEP_WAIT;
    return FALSE;
  }
  case STEP_CIRCLE:
    BeginNormalPaletteFade(FADE_MODE_MAIN_ONLY, 16, 16, FADE_COLOR_BLACK, 2, 1, 0);
    sScreen.step = STEP_WAIT;
    return FALSE;
  case STEP_SPRITES:
    LoadSprites();
    sScreen.step = STEP_WAIT;
    return FALSE;
  case STEP_PALETTES:
    PaletteData_SetAutoTransparent(sScreen.palettes, 0);
    PaletteData_BeginPaletteFade(sScreen.palettes, 1 << PLTTBUF_MAIN_BG, 0x0003, 0, 0, 16, 0x7FFF);
    sScreen.step = STEP_WAIT;
    return FALSE;
  case STEP_END:
    FreeSprites();
    Main_SetVBlankIntrCB(nullptr, nullptr);
    PaletteData_FreeBuffers(sScreen.palettes, PLTTBUF_MAIN_BG);
    PaletteData_Free(sScreen.palettes);
    FreeBgTilemapBuffer(sScreen.bg, 0);
    Heap_Free(sScreen.bg);
    sScreen.step = STEP_DONE;
    return TRUE;
  default: return FALSE;
  }
}

BOOL ScreenExit(OverlayManager *, u32 *) {
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(0), sScreen.freeAtInit) << "the screen left blocks in heap 0";
  return TRUE;
}

OverlayManagerTemplate sScreenApp = {ScreenInit, ScreenMain, ScreenExit, -1};

u16 Hw(const u8 *area, u32 i) { return (u16)(area[2 * i] | area[2 * i + 1] << 8); }

class ScreenMilestone : public etest::ETest {
 protected:
  void SetUp() override {
    ETest::SetUp();
    CARD_Enable(TRUE);
    for (u32 archive : {ekit::kGfxArchive, ekit::kFontArchive}) {
      const std::string path = ekit::ArchivePath(archive);
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      std::filesystem::copy_file(etest::Kit("/game/KXFE/") + path, path);
    }
    VantorStartUp();
  }
  static void Ask(u32 step) {
    sScreen.step = step;
    MainLoopPass();
  }
};

TEST_F(ScreenMilestone, FadesWipesSpriteResourcesAndPaletteFadesLandThroughTheLoop) {
  RegisterMainOverlay(-1, &sScreenApp);
  MainLoopPass();  // the intro's end: the screen starts
  MainLoopPass();  // its first pass lays it out and starts the fade in
  ASSERT_EQ(sScreen.step, (u32)STEP_WAIT);
  EXPECT_EQ(Hw(s_HW_BG_PLTT, 1), ekit::KitColour(1)) << "the buffers committed at the vertical blank";
  const u16 *map = (const u16 *)G2_GetBG0ScrPtr();
  EXPECT_EQ(map[5], ekit::KitScreenEntry(5));
  // The brightness by hand: -16 x 128 + 512 a step, one a pass from the pass that started it.
  EXPECT_EQ(GX_GetMasterBrightness(), -12);
  std::vector<s32> levels;
  for (int pass = 0; pass < 4; pass++) {
    MainLoopPass();
    levels.push_back(GX_GetMasterBrightness());
  }
  EXPECT_EQ(levels, (std::vector<s32>{-8, -4, 0, 0}));
  EXPECT_TRUE(IsPaletteFadeFinished());

  // The circle, radius 200 shrinking to 0 about (128, 96) over two steps:
  // after its first step the radius is 100, so the line before 96 spans
  // 28-228 by hand (h = 100 on the centre line).
  Ask(STEP_CIRCLE);
  ASSERT_NE(gSystem.hBlankCallback, nullptr) << "the handler installed after the wait";
  SIM_VCountPin(95);
  GXi_Reg16(GX_REG_DISPSTAT) |= 2;
  gSystem.hBlankCallback(gSystem.hBlankArg);
  const u16 h = GXi_Reg16(GX_REG_WIN0H), v = GXi_Reg16(GX_REG_WIN0V);
  EXPECT_EQ(h, (28 << 8) | 228);
  EXPECT_EQ(v, 192u);
  EXPECT_EQ(GXi_Reg16(GX_REG_WININ) & 0x3F, 63u);
  while (!IsPaletteFadeFinished()) MainLoopPass();
  EXPECT_EQ(GX_GetMasterBrightness(), -16) << "covered, and left to the master brightness";
  EXPECT_EQ(gSystem.hBlankCallback, nullptr);

  // Sprite resources: characters at the head of object VRAM, the palettes
  // in slots 0-1 (two of them) and 2 (one), 14 and 15 reserved.
  Ask(STEP_SPRITES);
  ASSERT_NE(sScreen.headers, nullptr);
  ASSERT_EQ(sScreen.headers->count, 3);
  const SpriteResourcesHeader *hd = sScreen.headers->headers;
  EXPECT_EQ(QVS_G2dGetImageLocation(hd[0].imageProxy, G2D_VRAM_TYPE_2DMAIN), 0u);
  EXPECT_EQ(hd[1].imageProxy, hd[0].imageProxy);
  EXPECT_EQ(ObjPlttTransfer_GetPaletteVramOffset(hd[0].paletteProxy, G2D_VRAM_TYPE_2DMAIN), 0u);
  EXPECT_EQ(ObjPlttTransfer_GetPaletteVramOffset(hd[1].paletteProxy, G2D_VRAM_TYPE_2DMAIN), 1u);
  EXPECT_EQ(Hw(s_HW_OBJ_PLTT, 16 + 3), ekit::KitColour(3)) << "the second palette resource's first palette in slot 1";
  EXPECT_EQ(hd[1].animBank, nullptr);
  EXPECT_EQ(hd[2].priority, 3);

  // Palettes 0 and 1 towards white: the faded buffer, committed at each pass's vertical blank.
  Ask(STEP_PALETTES);
  // Colour 1 (8, 1, 1) at level 2 of 16 towards white: 8 + 23 x 2 / 16, 1 + 30 x 2 / 16.
  EXPECT_EQ(Hw(s_HW_BG_PLTT, 1), 10 | 4 << 5 | 4 << 10);
  while (PaletteData_GetSelectedBuffersBitmask(sScreen.palettes)) MainLoopPass();
  MainLoopPass();
  EXPECT_EQ(Hw(s_HW_BG_PLTT, 17), 0x7FFF);
  EXPECT_EQ(Hw(s_HW_BG_PLTT, 32), ekit::KitColour(32)) << "palette 2 untouched";
  EXPECT_EQ(PaletteData_GetFadedBuf(sScreen.palettes, PLTTBUF_MAIN_BG)[5], 0x7FFF);
  EXPECT_EQ(PaletteData_GetUnfadedBuf(sScreen.palettes, PLTTBUF_MAIN_BG)[5], ekit::KitColour(5));

  Ask(STEP_END);
  while (gMainLoop.manager) MainLoopPass();
  EXPECT_EQ(sScreen.step, (u32)STEP_DONE);
}

} // namespace e_screen_milestone_test
