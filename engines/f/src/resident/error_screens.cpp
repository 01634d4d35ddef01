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
#include "f/menu.h"
#include "f/message_bank.h"
#include "f/save_data.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_bgm.h"
#include "f/string.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/window.h"
#include "f/window_frame.h"

namespace QZ_NS {

// Filled from the ROM: the two applications' VRAM banks and layer, the
// erase screen's message and yes/no windows, the fatal
// screens' banks, modes, layer and window, and the one heap the reset
// screen restarts the heap system with.
QZ_MACHDATA static GXBanks sAppBanks;
QZ_ASSET(QZ_GAME_CODE, "error_screens_sAppBanks", sAppBanks, "u32*10")
QZ_MACHDATA static BgTemplate sAppBgTemplate;
QZ_ASSET(QZ_GAME_CODE, "error_screens_sAppBgTemplate", sAppBgTemplate, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static WindowTemplate sEraseMessageWindowTemplate;
QZ_ASSET(QZ_GAME_CODE, "error_screens_sEraseMessageWindowTemplate", sEraseMessageWindowTemplate, "u8*6,u16")
QZ_MACHDATA static WindowTemplate sEraseYesNoWindowTemplate;
QZ_ASSET(QZ_GAME_CODE, "error_screens_sEraseYesNoWindowTemplate", sEraseYesNoWindowTemplate, "u8*6,u16")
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

// HEAP_SCREEN is a child of HEAP_PARENT with 0x20000 bytes, 128 KiB, and serves the two
// applications. HEAP_SYSTEM is used by the reset screen, which has just rebuilt the heap system
// and has no other heap.
constexpr u32 HEAP_SYSTEM = 0, HEAP_PARENT = 3, HEAP_SCREEN = 88, SCREEN_HEAP_SIZE = 0x20000;
constexpr u32 TEXT_ARCHIVE = 26, ERASE_BANK = 4, NOTICE_BANK = 406, FATAL_READ_BANK = 5, FATAL_WRITE_BANK = 6, RESET_BANK = 214;
constexpr u32 RESET_MESSAGE = 3, NOTICE_LENGTH = 1024, FATAL_LENGTH = 384;
// Five bits per colour with red lowest: red 1, green 1, blue 27, a dark blue.
constexpr u16 BACKDROP = 0x6C21;
// Window tiles must end before the frame tiles begin. The notice window starts at tile 365 and
// takes 27 * 4 = 108, so it ends at 472, just below STANDARD_TILE. The reset window starts at 35
// and takes 26 * 18 = 468, ending at 502, just below FATAL_TILE. Enlarging either window means
// moving its base tile or the frame.
constexpr u16 FRAME_TILE = 482, STANDARD_TILE = 473, FATAL_TILE = 503;
constexpr u8 FRAME_PALETTE = 2, STANDARD_PALETTE = 3, FATAL_PALETTE = 2, TEXT_PALETTE = 1;
constexpr u32 FONT_PLAIN = 0, FONT_MESSAGE = 1, NOTICE_SPEED = 4;
constexpr u16 TITLE_MUSIC = 1173;
constexpr u8 LAYER = BG_LAYER_MAIN_0;
constexpr u32 FADE_IN = 1, FADE_OUT = 0, FADE_STEPS = 6, FADE_FRAMES = 1;

// A missing text archive leaves the message empty rather than stopping the
// screen that reports the failure.
void GetMessage(MessageLoader *loader, u32 message, String *text) {
  if (loader) MessageLoader_GetString(loader, message, text);
}

// The counterpart of GetMessage: a loader that could not be opened is null and is skipped here
// too.
void FreeLoader(MessageLoader *loader) {
  if (loader) MessageLoader_Free(loader);
}

// Colours both engines alike, so the screen without the text layer matches the one with it.
void SetBackdrops(u16 color) {
  Bg_MaskPalette(BG_LAYER_MAIN_0, color);
  Bg_MaskPalette(BG_LAYER_SUB_0, color);
}

// Blacks out both screens before anything else changes, so the rebuilding stays out of sight. The
// old callbacks are dropped as well, since they would go on working with the previous screen's
// data. The caller turns the displays back on.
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

// Called once FatalDraw has finished: lifting the black set by CommonSetUp any earlier would show
// a half-built layer.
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
  // A palette is 16 colours of two bytes, so palette 1 starts at byte 32.
  Font_LoadTextPalette(0, TEXT_PALETTE * 32, heapId);
  Bg_ClearTilesRange(LAYER, 32, 0, heapId);
  SetBackdrops(BACKDROP);
  MessageLoader *loader = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, TEXT_ARCHIVE, bank, heapId);
  String *text = String_Init(FATAL_LENGTH, heapId);
  Window_AddFromTemplate(config, window, tmpl);
  // Colour 15 fills 208 by 144 pixels, which is 26 by 18 tiles, the size of the reset screen's
  // window.
  Window_FillRectWithColor(window, 15, 0, 0, 208, 144);
  Window_DrawStandardFrame(window, FALSE, FATAL_TILE, FATAL_PALETTE);
  GetMessage(loader, message, text);
  // Instant speed draws the whole text inside this call, which is why the string and its loader
  // can be freed right after it.
  Text_AddPrinterWithParams(window, FONT_PLAIN, text, 0, 0, TEXT_SPEED_INSTANT, nullptr);
  String_Free(text);
  FreeLoader(loader);
  return config;
}

// Never returns. The window can live on the stack and the configuration is dropped without being
// freed, because the closing loop only minds the console's lid and waits for the next V-blank. The
// heap passed in must still be usable, as the whole screen is allocated from it.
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
  // A wait on V-blank watches this flag; if the handler didn't set it, ResetScreenWaitFrame would
  // not wake up.
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
  MI_WaitDma(3);
}

void ResetScreenWaitFrame(void) {
  HandleConsoleFold();
  PortKovat_WaitIrq(1, OS_IE_V_BLANK);
}

// ---------------------------------------------------------------- the two applications

// The message window of the erase screen and the notice, printed in three
// steps: fill, frame and print; wait for the printer; wait for A.
struct MessageBox {
  u32 heapId;
  u8 printerId;
  // Held only while a message is printing: MessageBox_Print allocates it, then frees it and sets
  // it to null before reporting the message done.
  String *text;
  MessageLoader *loader;
  Window window;
  // Starts at 0 from the cleared data block and goes back to 0 after each message, so one box can
  // show several in turn.
  u32 printStep;
};

// Call it once per frame with the same message until it returns TRUE. With skipConfirm it finishes
// as soon as the text is out; otherwise it also waits for a fresh press of A.
BOOL MessageBox_Print(MessageBox *box, u32 message, BOOL skipConfirm, u32 speed) {
  switch (box->printStep) {
  case 0:
    // 216 by 32 pixels is 27 by 4 tiles, the size of the notice window.
    Window_FillRectWithColor(&box->window, 15, 0, 0, 216, 32);
    Window_DrawMessageBoxWithScrollCursor(&box->window, FALSE, FRAME_TILE, FRAME_PALETTE);
    box->text = String_Init(NOTICE_LENGTH, box->heapId);
    GetMessage(box->loader, message, box->text);
    box->printerId = Text_AddPrinterWithParams(&box->window, FONT_MESSAGE, box->text, 0, 0, speed, nullptr);
    box->printStep++;
    // Text at instant speed is already drawn, so there is no printer to wait for. The step rises
    // twice, from 0 to 2, passing over case 1, which would free the string a second time. The call
    // still returns FALSE, so even this message takes two calls.
    if (speed == TEXT_SPEED_INSTANT) {
      String_Free(box->text);
      box->text = nullptr;
      box->printStep++;
    }
    return FALSE;
  case 1:
    if (Text_IsPrinterActive(box->printerId)) return FALSE;
    // A gradual printer goes on reading the string between frames, so it can be freed only once
    // the printer has stopped.
    String_Free(box->text);
    box->text = nullptr;
    box->printStep++;
    return FALSE;
  default:
    if (!skipConfirm && !(gSystem.pressedKeys & PAD_BUTTON_A)) return FALSE;
    box->printStep = 0;
    return TRUE;
  }
}

// Layer 0 of a new configuration with both frames' graphics and the text
// palette; the caller's banks are set.
BgConfig *MessageLayer(const BgTemplate *layer, u32 heapId) {
  BgConfig *config = BgConfig_New(heapId);
  Bg_InitFromTemplate(config, LAYER, layer, BG_KIND_TEXT);
  Bg_ClearTilemap(config, LAYER);
  LoadMessageBoxGraphics(config, LAYER, FRAME_TILE, FRAME_PALETTE, 0, heapId);
  LoadStandardWindowGraphics(config, LAYER, STANDARD_TILE, STANDARD_PALETTE, 0, heapId);
  Font_LoadTextPalette(0, TEXT_PALETTE * 32, heapId);
  Bg_ClearTilesRange(LAYER, 32, 0, heapId);
  return config;
}

// Undoes ScreenApp_Show. The window and the layer's tilemap go before the configuration they
// belong to. box->text needs no free here, since MessageBox_Print has released it by the time a
// message is done.
void FreeMessageLayer(BgConfig *config, MessageBox *box) {
  Window_Remove(&box->window);
  FreeLoader(box->loader);
  // Switches off layers 0 to 7, four for each engine, though only layer 0 was set up.
  for (u8 layer = 0; layer < 8; layer++) Bg_ToggleLayer(layer, FALSE);
  Bg_FreeTilemapBuffer(config, LAYER);
  Heap_Free(config);
  SetVBlankCallback(nullptr, nullptr);
}

void RunScheduledTransfers(void *config) { Bg_RunScheduledUpdates((BgConfig *)config); }

void FadeFromDark(u32 heapId) {
  StartScreenFade(SCREEN_FADE_MODE_BOTH, FADE_IN, FADE_IN, COLOR_BLACK, FADE_STEPS, FADE_FRAMES, heapId);
}

void FadeToDark(u32 heapId) {
  StartScreenFade(SCREEN_FADE_MODE_BOTH, FADE_OUT, FADE_OUT, COLOR_BLACK, FADE_STEPS, FADE_FRAMES, heapId);
}

// What both applications hold first: the layer, the message window and the
// save they were given.
struct ScreenApp {
  BgConfig *config;
  MessageBox box;
  SaveData *saveData;
};

// Heap 88 and the cleared data block, whose first member is a ScreenApp.
void *ScreenApp_New(ApplicationManager *manager, u32 size) {
  Heap_Create(HEAP_PARENT, HEAP_SCREEN, SCREEN_HEAP_SIZE);
  ScreenApp *app = (ScreenApp *)ApplicationManager_NewData(manager, size, HEAP_SCREEN);
  // The zeros matter: they put printStep, the notice's state and the erase dialog's state at their
  // first step, and leave the pointers null.
  std::memset((void *)app, 0, size);
  app->box.heapId = HEAP_SCREEN;
  // Borrowed from the application's arguments; ScreenApp_Free does not release it.
  app->saveData = ((ApplicationArgs *)ApplicationManager_Args(manager))->saveData;
  Window_Init(&app->box.window);
  return app;
}

// The common set-up, the layer and the message window over the given
// bank, with the backdrops in `backdrop`; displays on.
void ScreenApp_Show(ScreenApp *app, u32 bank, const WindowTemplate *window, u16 backdrop) {
  // CommonSetUp must come first, as it clears the callback installed below and switches the layers
  // off.
  CommonSetUp();
  GXLayers_SetBanks(&sAppBanks);
  app->config = MessageLayer(&sAppBgTemplate, HEAP_SCREEN);
  SetBackdrops(backdrop);
  app->box.loader = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, TEXT_ARCHIVE, bank, HEAP_SCREEN);
  Window_AddFromTemplate(app->config, &app->box.window, window);
  // The callback works on the configuration, so it is installed only when the layer and window are
  // ready.
  SetVBlankCallback(RunScheduledTransfers, app->config);
  GXLayers_TurnBothDispOn();
}

// The data block lies in HEAP_SCREEN, so it is released before the heap. FreeMessageLayer has to
// have run by then, because its pointers are kept in that block.
void ScreenApp_Free(ApplicationManager *manager) {
  ApplicationManager_FreeData(manager);
  Heap_Destroy(HEAP_SCREEN);
}

// ---------------------------------------------------------------- the notice

constexpr WindowTemplate kNoticeWindow = {LAYER, 2, 19, 27, 4, TEXT_PALETTE, 365};

// app must stay the first member, because ScreenApp_New fills the block in through a ScreenApp
// pointer. status holds the problems not yet reported, and message the one on show.
struct SaveStatusNotice {
  ScreenApp app;
  u32 state;
  u32 message;
  u32 status;
};

SaveStatusNotice *Notice(ApplicationManager *manager) {
  return (SaveStatusNotice *)ApplicationManager_Data(manager);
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

// Goes from NOTICE_PICK through the fades and back once per message, until no status bits are left
// to report. It returns TRUE in the same call that reaches NOTICE_DONE.
BOOL NoticeRun(SaveStatusNotice *n) {
  switch (n->state) {
  case NOTICE_READ:
    n->status = SaveData_LoadCheckStatus(n->app.saveData);
    // With no status bits set nothing is faded in, and the application moves on from a black
    // screen.
    n->state = n->status ? NOTICE_PICK : NOTICE_DONE;
    break;
  case NOTICE_PICK:
    n->message = SaveStatusNotice_NextMessage(&n->status);
    n->state = n->message == SAVE_STATUS_NO_MESSAGE ? NOTICE_DONE : NOTICE_FADE_IN;
    break;
  case NOTICE_FADE_IN:
    SetBackdrops(BACKDROP);
    FadeFromDark(n->app.box.heapId);
    n->state = NOTICE_WAIT_IN;
    break;
  case NOTICE_WAIT_IN:
    if (IsScreenFadeDone()) n->state = NOTICE_SHOW;
    break;
  case NOTICE_SHOW:
    if (!MessageBox_Print(&n->app.box, n->message, FALSE, NOTICE_SPEED)) break;
    FadeToDark(n->app.box.heapId);
    n->state = NOTICE_WAIT_OUT;
    break;
  case NOTICE_WAIT_OUT:
    if (!IsScreenFadeDone()) break;
    // Back to black once the fade is over, so the dark blue is only there while a notice is shown.
    SetBackdrops(0);
    n->state = NOTICE_PICK;
    break;
  default: return TRUE;
  }
  return n->state == NOTICE_DONE;
}

// ---------------------------------------------------------------- the erase screen

struct EraseSaveData {
  ScreenApp app;
  // 0 and 2 ask, 1 and 3 take the answers, 4 announces the erasing, 5 erases and 6 leaves. Two
  // times yes walks through them in order; a no at 1 or 3 jumps to 6.
  u32 dialogState;
  Menu *yesNo;
  WaitDial *waitDial;
};

EraseSaveData *Erase(ApplicationManager *manager) { return (EraseSaveData *)ApplicationManager_Data(manager); }

// Passes skipConfirm, so the yes/no menu opens as soon as the question has been printed, without a
// press of A. Until then the dialog state stays put and the question is continued on the next
// call.
void EraseAsk(EraseSaveData *e, u32 message, u32 next) {
  if (!MessageBox_Print(&e->app.box, message, TRUE, NOTICE_SPEED)) return;
  e->yesNo = Menu_MakeYesNoChoiceWithCursorAt(e->app.config, &sEraseYesNoWindowTemplate, STANDARD_TILE, STANDARD_PALETTE, 1,
                                              HEAP_SCREEN);
  e->dialogState = next;
}

// Yes goes on to `yes`; no or B leaves without touching the save.
void EraseAnswer(EraseSaveData *e, u32 yes) {
  switch (Menu_ProcessInputAndHandleExit(e->yesNo, HEAP_SCREEN)) {
  case 0: e->dialogState = yes; break;
  case MENU_CANCELED: e->dialogState = 6; break;
  // Another result means nothing has been chosen yet, so the same state polls the menu again on
  // the next call.
  default: break;
  }
}

// Advances the dialog by at most one state per call. The save is touched only in state 5, which
// can be reached only through both answers. It returns TRUE after state 6 has cleared the layer,
// whether or not anything was erased.
BOOL EraseRunDialog(EraseSaveData *e) {
  switch (e->dialogState) {
  case 0: EraseAsk(e, 0, 1); break;
  case 1: EraseAnswer(e, 2); break;
  case 2: EraseAsk(e, 1, 3); break;
  case 3: EraseAnswer(e, 4); break;
  case 4:
    if (!MessageBox_Print(&e->app.box, 2, TRUE, TEXT_SPEED_INSTANT)) break;
    e->waitDial = Window_AddWaitDial(&e->app.box.window, FRAME_TILE);
    // The erase is left to the next call, so the message and the wait dial are set up before it
    // begins.
    e->dialogState = 5;
    break;
  case 5:
    SaveData_Erase(e->app.saveData);
    DestroyWaitDial(e->waitDial);
    e->waitDial = nullptr;
    e->dialogState = 6;
    break;
  default:
    Bg_ClearTilemap(e->app.config, LAYER);
    return TRUE;
  }
  return FALSE;
}

} // namespace

// Picks the first matching row and removes its bits, so repeated calls run through the problems
// and then end. For example, MAIN_BOTH with EXTRA_ONE gives message 1, then 4, then
// SAVE_STATUS_NO_MESSAGE.
u32 SaveStatusNotice_NextMessage(u32 *bits) {
  // Each pair: both copies damaged wins over one, main data first.
  static constexpr struct {
    // A row for both copies also clears the single-copy bit of its pair; otherwise the same data
    // would be reported twice.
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
  ScreenApp_New(manager, sizeof(SaveStatusNotice));
  return 1;
}

// State 0 builds the layer on a black backdrop, state 1 runs the notices, and the last state frees
// the layer. That leaves only the data block and heap to the exit routine.
int SaveStatusNoticeApp_Main(ApplicationManager *manager, int *state) {
  SaveStatusNotice *n = Notice(manager);
  switch (*state) {
  case 0:
    ScreenApp_Show(&n->app, NOTICE_BANK, &kNoticeWindow, 0);
    *state = 1;
    break;
  case 1:
    if (NoticeRun(n)) *state = 2;
    break;
  default:
    FreeMessageLayer(n->app.config, &n->app.box);
    return 1;
  }
  return 0;
}

// The main menu follows whether or not a notice was shown. It is queued after this application's
// heap has gone.
int SaveStatusNoticeApp_Exit(ApplicationManager *manager, int *) {
  ScreenApp_Free(manager);
  EnqueueApplication(MAIN_MENU_OVERLAY, &gMainMenuAppTemplate);
  return 1;
}

// ---------------------------------------------------------------- the fatal screens

void sub_0209A74C(u32 heapId) { FatalScreen(heapId, FATAL_READ_BANK, 0); }

void ErrorScreen_CartridgeRemoved(u32 heapId) { FatalScreen(heapId, FATAL_READ_BANK, 1); }

// The messages are numbered the other way round from the code: code 0 shows message 1, any other
// code message 0.
void ErrorScreen_BackupWriteFailed(u32 heapId, u32 code) {
  SetDummyVBlankIntr();
  FatalScreen(heapId, FATAL_WRITE_BANK, code == 0 ? 1 : 0);
}

void ErrorMessageReset_PrintErrorAndReset(void) {
  // Repeated calls while the screen is up return here, since starting over would rebuild the heaps
  // under it.
  if (sResetScreenActive) return;
  sResetScreenActive = TRUE;
  // Resetting both ends of the main arena and the heap system discards every earlier allocation.
  // From here on, only what this function allocates itself can be used.
  OS_InitArenaHi(OS_ARENA_MAIN);
  OS_InitArenaLo(OS_ARENA_MAIN);
  Heap_InitSystem(sResetHeapParams, 1, 1, 0);

  SetScreenColorBrightness(SCREEN_FADE_MAIN, COLOR_BLACK);
  SetScreenColorBrightness(SCREEN_FADE_SUB, COLOR_BLACK);
  // V-blank is masked while its handler is replaced, so the interrupt can't arrive halfway through
  // the change.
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
  // The game's main loop no longer runs, so the link system is updated here, once per frame, until
  // it reports that its reset is finished. A is not looked at before then.
  while (!CommManager_CheckResetFinished()) {
    ResetScreenWaitFrame();
    CommSys_Update();
  }
  for (;;) {
    // The keys must be read here for the same reason: without this call heldKeysRaw would not
    // change. It tests held keys, so an A that is already down counts too.
    ReadKeypadAndTouchpad();
    if (gSystem.heldKeysRaw & PAD_BUTTON_A) break;
    ResetScreenWaitFrame();
  }

  // White covers both screens before the window and layer under them are taken apart.
  SetScreenColorBrightness(SCREEN_FADE_MAIN, COLOR_WHITE);
  SetScreenColorBrightness(SCREEN_FADE_SUB, COLOR_WHITE);
  Window_Remove(&window);
  Bg_FreeTilemapBuffer(config, LAYER);
  Heap_Free(config);
  PORT_ResetSystem(0, "ErrorMessageReset_PrintErrorAndReset");
}

// ---------------------------------------------------------------- the erase screen

QZ_MACHDATA ApplicationManagerTemplate gEraseSaveDataAppTemplate = {EraseSaveDataApp_Init, EraseSaveDataApp_Main,
                                                                    EraseSaveDataApp_Exit, -1};

int EraseSaveDataApp_Init(ApplicationManager *manager, int *state) {
  ScreenApp_New(manager, sizeof(EraseSaveData));
  *state = 0;
  return 1;
}

// Sets up and fades in, runs the dialog, then fades out. Returns 1 once the layer has been freed.
int EraseSaveDataApp_Main(ApplicationManager *manager, int *state) {
  EraseSaveData *e = Erase(manager);
  switch (*state) {
  case 0:
    Sound_StopBGM(TITLE_MUSIC, 0);
    Sound_ConfigureBGMChannelsAndReverb(0);
    Sound_SetScene(0);
    // Unlike the notice, this screen has its dark blue backdrop from the start, because it fades
    // in only once.
    ScreenApp_Show(&e->app, ERASE_BANK, &sEraseMessageWindowTemplate, BACKDROP);
    FadeFromDark(HEAP_SCREEN);
    *state = 1;
    break;
  case 1:
    if (IsScreenFadeDone()) *state = 2;
    break;
  case 2:
    if (!EraseRunDialog(e)) break;
    FadeToDark(HEAP_SCREEN);
    *state = 3;
    break;
  default:
    // The layer stays until the fade out is complete, or the text would vanish while still
    // visible.
    if (!IsScreenFadeDone()) break;
    FreeMessageLayer(e->app.config, &e->app.box);
    return 1;
  }
  return 0;
}

// Whichever way the dialog ended, leaving the screen restarts the system, so no following
// application is queued.
int EraseSaveDataApp_Exit(ApplicationManager *manager, int *) {
  ScreenApp_Free(manager);
  PORT_ResetSystem(0, "EraseSaveDataApp_Exit");
}

} // namespace QZ_NS
