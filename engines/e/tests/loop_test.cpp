// The loop through the engine's own start-up: the intro queued on overlay
// 60 and stepped once a pass, two frame waits a pass and one when the first
// half overran a frame, and the soft-reset keys held back by a lock.
#include "card/card.h"
#include "hw/sim_hw.h"
#include "os/os_irq.h"

#include "gx/gx_disp.h"
#include "host/options.h"

#include "os/tests/raise_vblank.h"

#include "e_test.h"
#include "e/port.h"
#include "e/main.h"
#include "e/overlay_manager.h"
#include "e/bg_config.h"
#include "e/font.h"
#include "e/gfx_loader.h"
#include "e/message_format.h"
#include "e/msg_data.h"
#include "e/qjx_gfx.h"
#include "e/window.h"
#include "e/string_util.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "ekit.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"

namespace etest {
bool gStopAtWait;
}

namespace {
int sWaits;
using Stop = etest::WaitStopped;
}

// The host's frame left out: each wait is one vertical blank, its handler
// run as the host's frame runs it.
extern "C" int __wrap__Z15PortVaz_WaitIrqij(int, OSIrqMask) {
  if (etest::gStopAtWait) throw Stop{};
  sWaits++;
  RaiseVBlankAsTheHostDoes();
  return 1;
}

using namespace QZ_NS;

namespace e_loop_test {

using etest::Press;

class Loop : public etest::ETest {
 protected:
  void SetUp() override {
    ETest::SetUp();
    CARD_Enable(TRUE);
    VantorStartUp();
    sWaits = 0;
  }
};

TEST_F(Loop, TheIntroRunsOnOverlay60WithTwoWaitsAPass) {
  EXPECT_EQ(gMainLoop.pendingOverlay, 60);
  EXPECT_EQ(gMainLoop.args.resetKind, 0);
  EXPECT_EQ(gMainLoop.args.first, -1);
  for (int pass = 0; pass < 3; pass++) MainLoopPass();
  EXPECT_EQ(gMainLoop.loadedOverlay, 60);
  EXPECT_TRUE(PortOvl_IsLoaded(60));
  EXPECT_NE(gMainLoop.manager, nullptr);
  EXPECT_EQ(sWaits, 6);
  EXPECT_EQ(gSystem.frameCounter, 6u);
  EXPECT_EQ(gSystem.vBlanksSinceWait, 0u);
}

// A vertical blank that came during the first half (the interrupt counted
// it): the pass waits once.
void Overrun(SysTask *, void *) { gSystem.vBlanksSinceWait++; }

TEST_F(Loop, APassWhoseFirstHalfOverranWaitsOnce) {
  SysTask_CreateOnMainQueue(Overrun, nullptr, 0);
  MainLoopPass();
  EXPECT_EQ(sWaits, 1);
  EXPECT_EQ(gSystem.frameCounter, 1u);
}

// The vertical blank's queue runs in each of a pass's two waits, as the
// interrupt runs it on the host.
void CountBlank(SysTask *, void *count) { ++*static_cast<int *>(count); }

TEST_F(Loop, TheVerticalBlanksQueueRunsInEachWait) {
  int blanks = 0;
  ASSERT_NE(SysTask_CreateOnVBlankQueue(CountBlank, &blanks, 0), nullptr);
  for (int pass = 0; pass < 3; pass++) MainLoopPass();
  EXPECT_EQ(blanks, 6);
}

// The keys of the soft reset do nothing while a lock bit is set.
TEST_F(Loop, TheSoftResetKeysWaitForTheLocks) {
  sub_0201A728(8);  // a save being written
  Press(PAD_BUTTON_L | PAD_BUTTON_R | PAD_BUTTON_START | PAD_BUTTON_SELECT);
  for (int pass = 0; pass < 3; pass++) MainLoopPass();
  EXPECT_EQ(sWaits, 6);
  EXPECT_EQ(gMainLoop.loadedOverlay, 60);
}

// A test application: its first pass reads a species name on demand and
// a text of a bank held whole, formats a number after it, and ends.
std::vector<u16> sTextRead;
u32 sFreeAtInit;

BOOL AppInit(OverlayManager *, u32 *) {
  sFreeAtInit = HeapExp_FndGetTotalFreeSize(0);
  return TRUE;
}
BOOL AppMain(OverlayManager *, u32 *) {
  String *name = GetSpeciesName(3, 0);
  MsgData *bank = NewMsgDataFromVarc(MSGDATA_LOAD_WHOLE, MSG_ARCHIVE, 0, 0);
  String *text = NewString_ReadMsgData(bank, 0), *number = String_New(8, 0), *all = String_New(32, 0);
  String16_FormatInteger(number, -42, 3, FORMAT_ZEROES, 1);
  String_Cat(all, name);
  String_Cat(all, text);
  String_Cat(all, number);
  sTextRead.assign(String_cstr(all), String_cstr(all) + String_GetLength(all));
  for (String *s : {name, text, number, all}) String_Delete(s);
  DestroyMsgData(bank);
  return TRUE;
}
BOOL AppExit(OverlayManager *, u32 *) {
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(0), sFreeAtInit) << "the application left blocks in heap 0";
  return TRUE;
}
OverlayManagerTemplate sTextApp = {AppInit, AppMain, AppExit, -1};

TEST_F(Loop, AnApplicationReadsBanksAndFormatsThroughTheLoop) {
  const std::string path = ekit::ArchivePath(ekit::kMessageArchive);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::filesystem::copy_file(etest::Kit("/game/KXFE/") + path, path);
  sTextRead.clear();
  RegisterMainOverlay(-1, &sTextApp);
  for (int pass = 0; pass < 4; pass++) MainLoopPass();
  std::vector<u16> expect = ekit::KitName(ekit::kSpeciesBank, 3);
  const std::vector<u16> word = ekit::KitBank0()[0];
  expect.insert(expect.end(), word.begin(), word.end());
  for (u16 c : {0x01BE, 0x0121, 0x0125, 0x0123}) expect.push_back(c);  // -042 in the second digit set
  EXPECT_EQ(sTextRead, expect);
  EXPECT_EQ(gMainLoop.manager, nullptr) << "the application ended";
}

// A test screen: its first pass maps the banks, sets up layer 0 and a
// window from templates, loads the kit's tiles, map and palette and a text
// palette, prints a number with the message printer and leaves the tilemap
// to its vertical-blank callback; its second pass gives everything back.
struct Screen {
  BgConfig *bg;
  Window window;
  u32 passes;
  u32 freeAtInit;
};
Screen sScreen;
const GraphicsModes kScreenModes = {1, 0, 0, 0};

void ScreenVBlank(void *arg) { DoScheduledBgGpuUpdates(static_cast<BgConfig *>(arg)); }

BOOL ScreenInit(OverlayManager *, u32 *) {
  sScreen = {};
  sScreen.freeAtInit = HeapExp_FndGetTotalFreeSize(0);
  return TRUE;
}
BOOL ScreenMain(OverlayManager *, u32 *) {
  if (sScreen.passes++ == 0) {
    // The kit's templates in the ROM's layouts.
    GraphicsBanks banks;
    BgTemplate layer;
    WindowTemplate window;
    std::memcpy(&banks, ekit::kScreenBanks, sizeof banks);
    std::memcpy(&layer, ekit::kScreenLayer, sizeof layer);
    std::memcpy(&window, ekit::kScreenWindow, sizeof window);
    QjxGfx_SetBanks(&banks);
    SetBothScreensModesAndDisable(&kScreenModes);
    sScreen.bg = BgConfig_Alloc(0);
    InitBgFromTemplate(sScreen.bg, 0, &layer, BG_MODE_TEXT);
    QjxGfxLoader_LoadCharData(ekit::kGfxArchive, ekit::kGfxCharsLz, sScreen.bg, 0, 1, 0, TRUE, 0);
    QjxGfxLoader_LoadScrnData(ekit::kGfxArchive, ekit::kGfxScreen, sScreen.bg, 0, 0, 0, FALSE, 0);
    QjxGfxLoader_GXLoadPal(ekit::kGfxArchive, ekit::kGfxPalette, GFX_PAL_MAIN_BG, 0, 64, 0);
    LoadFontPal0(GFX_PAL_MAIN_BG, 15 * 32, 0);
    InitWindow(&sScreen.window);
    AddWindow(sScreen.bg, &sScreen.window, &window);
    FillWindowPixelBuffer(&sScreen.window, 15);
    MessagePrinter *printer = MessagePrinter_New(1, 2, 15, 0);
    PrintUIntOnWindow(printer, 307, 4, FORMAT_SPACES, &sScreen.window, 0, 4);
    MessagePrinter_Delete(printer);
    ScheduleWindowCopyToVram(&sScreen.window);
    Main_SetVBlankIntrCB(ScreenVBlank, sScreen.bg);
    return FALSE;
  }
  Main_SetVBlankIntrCB(nullptr, nullptr);
  RemoveWindow(&sScreen.window);
  FreeBgTilemapBuffer(sScreen.bg, 0);
  Heap_Free(sScreen.bg);
  return TRUE;
}
BOOL ScreenExit(OverlayManager *, u32 *) {
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(0), sScreen.freeAtInit) << "the screen left blocks in heap 0";
  return TRUE;
}
OverlayManagerTemplate sScreenApp = {ScreenInit, ScreenMain, ScreenExit, -1};

TEST_F(Loop, AScreenDrawsANumberIntoAWindowThroughTheLoop) {
  for (u32 archive : {ekit::kGfxArchive, ekit::kFontArchive}) {
    const std::string path = ekit::ArchivePath(archive);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::copy_file(etest::Kit("/game/KXFE/") + path, path);
  }
  RegisterMainOverlay(-1, &sScreenApp);
  MainLoopPass();  // the intro's end: the screen starts
  while (sScreen.passes == 0) MainLoopPass();
  // The pass that drew: pixels at once, the tilemap at its vertical blank.
  EXPECT_EQ(GX_GetBankForBG(), (GX_Bank)GX_VRAM_A);
  EXPECT_EQ(GX_GetBankForSubBG(), (GX_Bank)GX_VRAM_C);
  EXPECT_EQ(GX_GetBankForOBJ(), (GX_Bank)GX_VRAM_B);
  EXPECT_EQ(GXi_Reg16(GX_REG_BG0CNT), (31 << 8) | 1) << "screen base 31, priority 1";
  const u8 *chars = (const u8 *)G2_GetBG0CharPtr();
  for (u32 i = 0; i < 32; i++) ASSERT_EQ(chars[32 + i], ekit::KitTileByte(0, i)) << i;
  const u16 *map = (const u16 *)G2_GetBG0ScrPtr();
  EXPECT_EQ(map[5], ekit::KitScreenEntry(5)) << "the kit's screen outside the window";
  // The window's cells: tiles 16-23 with palette 15 at rows 20-21, columns 2-5.
  for (u32 k = 0; k < 8; k++) EXPECT_EQ(map[(20 + k / 4) * 32 + 2 + k % 4], 0xF000 | (16 + k)) << k;
  EXPECT_EQ(s_HW_BG_PLTT[2] | s_HW_BG_PLTT[3] << 8, ekit::KitColour(1));
  EXPECT_EQ(s_HW_BG_PLTT[15 * 32 + 2] | s_HW_BG_PLTT[15 * 32 + 3] << 8, ekit::KitTextColour(0, 1));
  // "307" in four digits: a blank cell, then sheet digits 3, 0, 7 recoloured
  // (0 → 15, 1 → 1, 2 → 2), rows 4-11 of the window across its two tile rows.
  const auto Pixel = [&](u32 x, u32 y) {
    const u8 b = chars[(16 + (y / 8) * 4 + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
    return x & 1 ? b >> 4 : b & 0xF;
  };
  const u8 colour[3] = {15, 1, 2};
  const u32 digits[3] = {3, 0, 7};
  for (u32 y = 0; y < 8; y++) {
    for (u32 x = 0; x < 8; x++) {
      ASSERT_EQ(Pixel(x, 4 + y), 15) << "the blank cell";
      for (u32 d = 0; d < 3; d++) ASSERT_EQ(Pixel(8 * (d + 1) + x, 4 + y), colour[ekit::KitSheetPixel(digits[d], x, y)]);
    }
  }
  EXPECT_EQ(Pixel(0, 3), 15) << "the window's fill above the number";
  while (gMainLoop.manager) MainLoopPass();
  EXPECT_EQ(sScreen.passes, 2u);
}

// Each entry stores its edition, the DMA channel and the music players'
// mask unless one is given, then comes up to its first frame wait.
using Entry = etest::ETest;

TEST_F(Entry, EachEntryStoresItsEditionAndKeepsAGivenMask) {
  const struct {
    void (*entry)(void);
    const char *given;
    u32 edition;
    const char *label, *mask;
  } kCases[] = {{VazMain, nullptr, 7, "VAZ", "82"}, {KyvMain, nullptr, 8, "KYV", "82"}, {KyvMain, "3", 8, "KYV", "3"}};
  for (const auto &c : kCases) {
    // The machine as the program started, as after a reset: the threads the
    // last entry started end first.
    SIM_PxiQuiesce();
    SIM_OsStopThreads();
    SIM_OsStopAlarms();
    MachineMemoryTest::SetUp();
    SIM_OsMarkSnapshot();
    PortOvl_Reset();
    Press(0);  // the key registers are machine memory too
    QzOptionSet("QZPORT_MUSICPLAYERS", c.given);
    GXi_DmaId = 0;
    CARD_Enable(TRUE);
    etest::gStopAtWait = true;
    EXPECT_THROW(c.entry(), Stop);
    etest::gStopAtWait = false;
    EXPECT_EQ(PortGame_Edition(), c.edition);
    EXPECT_STREQ(PortGame_Label(), c.label);
    EXPECT_EQ(GXi_DmaId, 3);
    EXPECT_STREQ(QzOptionText("QZPORT_MUSICPLAYERS"), c.mask);
    EXPECT_EQ(gMainLoop.loadedOverlay, 60);
  }
  QzOptionSet("QZPORT_MUSICPLAYERS", nullptr);
}

} // namespace e_loop_test
