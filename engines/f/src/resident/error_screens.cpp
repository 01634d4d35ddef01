// The notice after the title, the fatal screens and the link failure's
// reset screen: one text layer on the main screen, dark blue behind.
#include "f/error_screens.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "gx/gx_g2.h"
#include "gx/gx_disp.h"
#include "host/frame_hooks.h"
#include "host/host_services.h"
#include "mi/mi_dma.h"
#include "os/os_arena.h"
#include "os/os_irq.h"

#include "f/application.h"
#include "f/bg_config.h"
#include "f/brightness.h"
#include "f/font.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/main.h"
#include "f/message_bank.h"
#include "f/save_data.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/string.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/window.h"
#include "f/window_frame.h"

namespace QZ_NS {

// Filled from the ROM: the notice's VRAM banks and layer, the fatal
// screens' banks, modes, layer and window, and the one heap the reset
// screen restarts the heap system with.
QZ_MACHDATA static GXBanks sNoticeBanks;
QZ_ASSET(QZ_GAME_CODE, "error_screens_sNoticeBanks", sNoticeBanks, "u32*10")
QZ_MACHDATA static BgTemplate sNoticeBgTemplate;
QZ_ASSET(QZ_GAME_CODE, "error_screens_sNoticeBgTemplate", sNoticeBgTemplate, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static GXBanks sFatalBanks;
QZ_ASSET(QZ_GAME_CODE, "error_screens_sFatalBanks", sFatalBanks, "u32*10")
QZ_MACHDATA static GraphicsModes sFatalGraphicsModes;
QZ_ASSET(QZ_GAME_CODE, "error_screens_sFatalGraphicsModes", sFatalGraphicsModes, "u32*4")
QZ_MACHDATA static BgTemplate sFatalBgTemplate;
QZ_ASSET(QZ_GAME_CODE, "error_screens_sFatalBgTemplate", sFatalBgTemplate, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static WindowTemplate sFatalWindowTemplate;
QZ_ASSET(QZ_GAME_CODE, "error_screens_sFatalWindowTemplate", sFatalWindowTemplate, "u8*6,u16")
QZ_MACHDATA static HeapParam sResetHeapParams[1];
QZ_ASSET(QZ_GAME_CODE, "error_screens_sResetHeapParams", sResetHeapParams, "u32")

// Never cleared: the reset that ends the screen restores it.
QZ_MACHBSS static BOOL sResetScreenActive;

namespace {

constexpr u32 HEAP_SYSTEM = 0, HEAP_PARENT = 3, HEAP_NOTICE = 88, NOTICE_HEAP_SIZE = 0x20000;
constexpr u32 TEXT_ARCHIVE = 26, NOTICE_BANK = 406, FATAL_READ_BANK = 5, FATAL_WRITE_BANK = 6, RESET_BANK = 214;
constexpr u32 RESET_MESSAGE = 3, NOTICE_LENGTH = 1024, FATAL_LENGTH = 384;
constexpr u16 BACKDROP = 0x6C21;
constexpr u16 FRAME_TILE = 482, STANDARD_TILE = 473, FATAL_TILE = 503;
constexpr u8 FRAME_PALETTE = 2, STANDARD_PALETTE = 3, FATAL_PALETTE = 2, TEXT_PALETTE = 1;
constexpr u32 FONT_PLAIN = 0, FONT_MESSAGE = 1, NOTICE_SPEED = 4;
constexpr u8 LAYER = BG_LAYER_MAIN_0;
constexpr u32 FADE_IN = 1, FADE_OUT = 0, FADE_STEPS = 6, FADE_FRAMES = 1;

// A missing text archive leaves the message empty rather than stopping the
// screen that reports the failure.
void GetMessage(MessageLoader *loader, u32 message, String *text) {
  if (loader) MessageLoader_GetString(loader, message, text);
}

void FreeLoader(MessageLoader *loader) {
  if (loader) MessageLoader_Free(loader);
}

void SetBackdrops(u16 color) {
  Bg_MaskPalette(BG_LAYER_MAIN_0, color);
  Bg_MaskPalette(BG_LAYER_SUB_0, color);
}

void CommonSetUp(void) {
  SetScreenColorBrightness(SCREEN_FADE_MAIN, COLOR_BLACK);
  SetScreenColorBrightness(SCREEN_FADE_SUB, COLOR_BLACK);
  SetVBlankCallback(nullptr, nullptr);
  SetHBlankCallback(nullptr, nullptr);
  GXLayers_DisableEngineALayers();
  GXLayers_DisableEngineBLayers();
  GX_SetVisiblePlane(0);
  GXS_SetVisiblePlane(0);
  SetAutorepeat(4, 8);
}

// The fatal screens' extra set-up: the main engine on the top screen, no
// blending or windows.
void FatalSetUp(void) {
  CommonSetUp();
  gSystem.mainScreenOnBottom = 0;
  GXLayers_SwapDisplay();
  G2_BlendNone();
  G2S_BlendNone();
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
}

void FatalDisplaysOn(void) {
  GXLayers_TurnBothDispOn();
  ResetScreenMasterBrightness(SCREEN_FADE_MAIN);
  ResetScreenMasterBrightness(SCREEN_FADE_SUB);
  BrightnessController_SetScreenBrightness(0, 63, 3);
}

// Layer 0 and one message drawn at once into a framed window on it; the
// configuration is left to free.
BgConfig *FatalDraw(Window *window, const WindowTemplate *tmpl, u32 bank, u32 message, u32 heapId) {
  GXLayers_SetBanks(&sFatalBanks);
  BgConfig *config = BgConfig_New(heapId);
  SetAllGraphicsModes(&sFatalGraphicsModes);
  Bg_InitFromTemplate(config, LAYER, &sFatalBgTemplate, BG_KIND_TEXT);
  Bg_ClearTilemap(config, LAYER);
  LoadStandardWindowGraphics(config, LAYER, FATAL_TILE, FATAL_PALETTE, 0, heapId);
  Font_LoadTextPalette(0, TEXT_PALETTE * 32, heapId);
  Bg_ClearTilesRange(LAYER, 32, 0, heapId);
  SetBackdrops(BACKDROP);
  MessageLoader *loader = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, TEXT_ARCHIVE, bank, heapId);
  String *text = String_Init(FATAL_LENGTH, heapId);
  Window_AddFromTemplate(config, window, tmpl);
  Window_FillRectWithColor(window, 15, 0, 0, 208, 144);
  Window_DrawStandardFrame(window, FALSE, FATAL_TILE, FATAL_PALETTE);
  GetMessage(loader, message, text);
  Text_AddPrinterWithParams(window, FONT_PLAIN, text, 0, 0, TEXT_SPEED_INSTANT, nullptr);
  String_Free(text);
  FreeLoader(loader);
  return config;
}

[[noreturn]] void FatalScreen(u32 heapId, u32 bank, u32 message) {
  FatalSetUp();
  Window window;
  Window_Init(&window);
  FatalDraw(&window, &sFatalWindowTemplate, bank, message, heapId);
  FatalDisplaysOn();
  for (;;) {
    HandleConsoleFold();
    PortKovat_WaitIrq(1, OS_IE_V_BLANK);
  }
}

void ResetScreenVBlank(void) {
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
  MI_WaitDma(3);
}

void ResetScreenWaitFrame(void) {
  HandleConsoleFold();
  PortKovat_WaitIrq(1, OS_IE_V_BLANK);
}

// ---------------------------------------------------------------- the notice

struct SaveStatusNotice {
  u32 heapId;
  u32 state;
  u32 message;
  u32 status;
  u8 printerId;
  String *text;
  BgConfig *config;
  MessageLoader *loader;
  Window window;
  SaveData *saveData;
  u32 printStep;
};

SaveStatusNotice *Notice(ApplicationManager *manager) {
  return (SaveStatusNotice *)ApplicationManager_Data(manager);
}

void NoticeVBlank(void *data) { Bg_RunScheduledUpdates(((SaveStatusNotice *)data)->config); }

// Fill, frame, print; then wait for the printer; then for A.
BOOL NoticePrint(SaveStatusNotice *n, u32 message, BOOL skipConfirm, u32 speed) {
  switch (n->printStep) {
  case 0:
    Window_FillRectWithColor(&n->window, 15, 0, 0, 216, 32);
    Window_DrawMessageBoxWithScrollCursor(&n->window, FALSE, FRAME_TILE, FRAME_PALETTE);
    n->text = String_Init(NOTICE_LENGTH, n->heapId);
    GetMessage(n->loader, message, n->text);
    n->printerId = Text_AddPrinterWithParams(&n->window, FONT_MESSAGE, n->text, 0, 0, speed, nullptr);
    n->printStep++;
    if (speed == 0) {
      String_Free(n->text);
      n->text = nullptr;
      n->printStep++;
    }
    return FALSE;
  case 1:
    if (Text_IsPrinterActive(n->printerId)) return FALSE;
    String_Free(n->text);
    n->text = nullptr;
    n->printStep++;
    return FALSE;
  default:
    if (!skipConfirm && !(gSystem.pressedKeys & PAD_BUTTON_A)) return FALSE;
    n->printStep = 0;
    return TRUE;
  }
}

enum : u32 {
  NOTICE_READ,
  NOTICE_PICK,
  NOTICE_FADE_IN,
  NOTICE_WAIT_IN,
  NOTICE_SHOW,
  NOTICE_WAIT_OUT,
  NOTICE_DONE,
};

BOOL NoticeRun(SaveStatusNotice *n) {
  switch (n->state) {
  case NOTICE_READ:
    n->status = SaveData_LoadCheckStatus(n->saveData);
    n->state = n->status ? NOTICE_PICK : NOTICE_DONE;
    break;
  case NOTICE_PICK:
    n->message = SaveStatusNotice_NextMessage(&n->status);
    n->state = n->message == SAVE_STATUS_NO_MESSAGE ? NOTICE_DONE : NOTICE_FADE_IN;
    break;
  case NOTICE_FADE_IN:
    SetBackdrops(BACKDROP);
    StartScreenFade(SCREEN_FADE_MODE_BOTH, FADE_IN, FADE_IN, COLOR_BLACK, FADE_STEPS, FADE_FRAMES, n->heapId);
    n->state = NOTICE_WAIT_IN;
    break;
  case NOTICE_WAIT_IN:
    if (IsScreenFadeDone()) n->state = NOTICE_SHOW;
    break;
  case NOTICE_SHOW:
    if (!NoticePrint(n, n->message, FALSE, NOTICE_SPEED)) break;
    StartScreenFade(SCREEN_FADE_MODE_BOTH, FADE_OUT, FADE_OUT, COLOR_BLACK, FADE_STEPS, FADE_FRAMES, n->heapId);
    n->state = NOTICE_WAIT_OUT;
    break;
  case NOTICE_WAIT_OUT:
    if (!IsScreenFadeDone()) break;
    SetBackdrops(0);
    n->state = NOTICE_PICK;
    break;
  default: return TRUE;
  }
  return n->state == NOTICE_DONE;
}

} // namespace

u32 SaveStatusNotice_NextMessage(u32 *bits) {
  // Each pair: both copies damaged wins over one, main data first.
  static constexpr struct {
    u32 bit, clears, message;
  } kOrder[] = {
      {SAVE_STATUS_MAIN_BOTH, SAVE_STATUS_MAIN_ONE | SAVE_STATUS_MAIN_BOTH, 1},
      {SAVE_STATUS_MAIN_ONE, SAVE_STATUS_MAIN_ONE, 0},
      {SAVE_STATUS_EXTRA_BOTH, SAVE_STATUS_EXTRA_ONE | SAVE_STATUS_EXTRA_BOTH, 5},
      {SAVE_STATUS_EXTRA_ONE, SAVE_STATUS_EXTRA_ONE, 4},
      {SAVE_STATUS_RECORDINGS_BOTH, SAVE_STATUS_RECORDINGS_ONE | SAVE_STATUS_RECORDINGS_BOTH, 3},
      {SAVE_STATUS_RECORDINGS_ONE, SAVE_STATUS_RECORDINGS_ONE, 2},
  };
  for (const auto &row : kOrder)
    if (*bits & row.bit) {
      *bits &= ~row.clears;
      return row.message;
    }
  return SAVE_STATUS_NO_MESSAGE;
}

QZ_MACHDATA ApplicationManagerTemplate gSaveStatusNoticeAppTemplate = {SaveStatusNoticeApp_Init, SaveStatusNoticeApp_Main,
                                                                       SaveStatusNoticeApp_Exit, -1};

int SaveStatusNoticeApp_Init(ApplicationManager *manager, int *) {
  Heap_Create(HEAP_PARENT, HEAP_NOTICE, NOTICE_HEAP_SIZE);
  SaveStatusNotice *n = (SaveStatusNotice *)ApplicationManager_NewData(manager, sizeof(SaveStatusNotice), HEAP_NOTICE);
  std::memset(n, 0, sizeof *n);
  n->heapId = HEAP_NOTICE;
  n->saveData = ((ApplicationArgs *)ApplicationManager_Args(manager))->saveData;
  Window_Init(&n->window);
  return 1;
}

int SaveStatusNoticeApp_Main(ApplicationManager *manager, int *state) {
  SaveStatusNotice *n = Notice(manager);
  switch (*state) {
  case 0:
    CommonSetUp();
    GXLayers_SetBanks(&sNoticeBanks);
    n->config = BgConfig_New(n->heapId);
    Bg_InitFromTemplate(n->config, LAYER, &sNoticeBgTemplate, BG_KIND_TEXT);
    Bg_ClearTilemap(n->config, LAYER);
    LoadMessageBoxGraphics(n->config, LAYER, FRAME_TILE, FRAME_PALETTE, 0, n->heapId);
    LoadStandardWindowGraphics(n->config, LAYER, STANDARD_TILE, STANDARD_PALETTE, 0, n->heapId);
    Font_LoadTextPalette(0, TEXT_PALETTE * 32, n->heapId);
    Bg_ClearTilesRange(LAYER, 32, 0, n->heapId);
    SetBackdrops(0);
    n->loader = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, TEXT_ARCHIVE, NOTICE_BANK, n->heapId);
    Window_Add(n->config, &n->window, LAYER, 2, 19, 27, 4, TEXT_PALETTE, 365);
    SetVBlankCallback(NoticeVBlank, n);
    GXLayers_TurnBothDispOn();
    *state = 1;
    break;
  case 1:
    if (NoticeRun(n)) *state = 2;
    break;
  default:
    Window_Remove(&n->window);
    FreeLoader(n->loader);
    for (u8 layer = 0; layer < 8; layer++) Bg_ToggleLayer(layer, FALSE);
    Bg_FreeTilemapBuffer(n->config, LAYER);
    Heap_Free(n->config);
    SetVBlankCallback(nullptr, nullptr);
    return 1;
  }
  return 0;
}

int SaveStatusNoticeApp_Exit(ApplicationManager *manager, int *) {
  ApplicationManager_FreeData(manager);
  Heap_Destroy(HEAP_NOTICE);
  EnqueueApplication(MAIN_MENU_OVERLAY, &gMainMenuAppTemplate);
  return 1;
}

// ---------------------------------------------------------------- the fatal screens

void sub_0209A74C(u32 heapId) { FatalScreen(heapId, FATAL_READ_BANK, 0); }

void ErrorScreen_CartridgeRemoved(u32 heapId) { FatalScreen(heapId, FATAL_READ_BANK, 1); }

void ErrorScreen_BackupWriteFailed(u32 heapId, u32 code) {
  SetDummyVBlankIntr();
  FatalScreen(heapId, FATAL_WRITE_BANK, code == 0 ? 1 : 0);
}

void ErrorMessageReset_PrintErrorAndReset(void) {
  if (sResetScreenActive) return;
  sResetScreenActive = TRUE;
  OS_InitArenaHi(OS_ARENA_MAIN);
  OS_InitArenaLo(OS_ARENA_MAIN);
  Heap_InitSystem(sResetHeapParams, 1, 1, 0);

  SetScreenColorBrightness(SCREEN_FADE_MAIN, COLOR_BLACK);
  SetScreenColorBrightness(SCREEN_FADE_SUB, COLOR_BLACK);
  OS_DisableIrqMask(OS_IE_V_BLANK);
  PORT_SetIrqFunction(OS_IE_V_BLANK, ResetScreenVBlank);
  OS_EnableIrqMask(OS_IE_V_BLANK);
  FatalSetUp();
  static constexpr WindowTemplate kWindow = {LAYER, 3, 3, 26, 18, TEXT_PALETTE, 35};
  Window window;
  Window_Init(&window);
  BgConfig *config = FatalDraw(&window, &kWindow, RESET_BANK, RESET_MESSAGE, HEAP_SYSTEM);
  FatalDisplaysOn();

  CommManager_ExitOrReset();
  while (!CommManager_CheckResetFinished()) {
    ResetScreenWaitFrame();
    CommSys_Update();
  }
  for (;;) {
    ReadKeypadAndTouchpad();
    if (gSystem.heldKeysRaw & PAD_BUTTON_A) break;
    ResetScreenWaitFrame();
  }

  SetScreenColorBrightness(SCREEN_FADE_MAIN, COLOR_WHITE);
  SetScreenColorBrightness(SCREEN_FADE_SUB, COLOR_WHITE);
  Window_Remove(&window);
  Bg_FreeTilemapBuffer(config, LAYER);
  Heap_Free(config);
  PORT_ResetSystem(0, "ErrorMessageReset_PrintErrorAndReset");
}

} // namespace QZ_NS
