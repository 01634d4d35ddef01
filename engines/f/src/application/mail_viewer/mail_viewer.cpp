// The mail viewer: the stationery of a mail with its three sentences, and
// either the writer's name with the icons of the writer's creatures, or
// the writing rows and two buttons under a glowing highlight. Choosing a
// row hands its sentence back to the mail application for editing.
#include "f/mail_viewer.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "gx/gx_vram.h"
#include "os/os_irq.h"

#include "f/bg_config.h"
#include "f/font.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/hw_window.h"
#include "f/menu.h"
#include "f/message_bank.h"
#include "f/palette.h"
#include "f/player.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sprite.h"
#include "f/sprite_system.h"
#include "f/sprite_transfer.h"
#include "f/string.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/varc.h"
#include "f/voskel_icon.h"
#include "f/window_frame.h"

#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: the graphics modes, the five layers' templates, the
// icons' sprite system and the yes/no window.
QZ_MACHDATA static GraphicsModes sGraphicsModes;
QZ_ASSET(QZ_GAME_CODE, "mail_viewer_sGraphicsModes", sGraphicsModes, "u32*4")
QZ_MACHDATA static BgTemplate sBgTemplates[MAIL_VIEWER_LAYERS];
QZ_ASSET(QZ_GAME_CODE, "mail_viewer_sBgTemplates", sBgTemplates, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static RenderOamTemplate sOamTemplate;
QZ_ASSET(QZ_GAME_CODE, "mail_viewer_sOamTemplate", sOamTemplate, "s32*8")
QZ_MACHDATA static CharTransferTemplateWithModes sCharTemplate;
QZ_ASSET(QZ_GAME_CODE, "mail_viewer_sCharTemplate", sCharTemplate, "s32,u32*4")
QZ_MACHDATA static SpriteResourceCapacities sSpriteCapacities;
QZ_ASSET(QZ_GAME_CODE, "mail_viewer_sSpriteCapacities", sSpriteCapacities, "s32*6")
QZ_MACHDATA static WindowTemplate sYesNoTemplate;
QZ_ASSET(QZ_GAME_CODE, "mail_viewer_MailViewer_OpenYesNoMenu.template", sYesNoTemplate, "u8*6,u16")

namespace {

// In the graphics archive a stationery's palette is the member of its type, its tiles are at type
// + 12 and its screen at type + 24: type 5 uses members 5, 17 and 29. BG_COLOURS covers seven
// palettes of 16, and the frame palettes 5 and 6 match where LoadPalettes puts them, at colours 80
// and 96.
enum : u32 {
  HEAP = HEAP_MAIL_VIEWER,
  GRAPHICS_ARCHIVE = 79,
  FONT_ARCHIVE = 14,
  WINDOW_ARCHIVE = 38,
  MESSAGE_ARCHIVE = 26,
  MESSAGE_BANK = 409,
  BUTTONS_MEMBER = 36,
  FIRST_TILES = 12,
  FIRST_SCREEN = 24,
  MSG_FINISH = 0,
  MSG_QUIT_BUTTON = 1,
  MSG_EMPTY = 2,
  MSG_QUIT = 3,
  SE_MOVE = 1500,
  SE_CHOOSE = 1501,
  SE_CLOSE = 1507,
  LAYER_BOX = 0,
  LAYER_TEXT = 1,
  LAYER_BUTTONS = 2,
  LAYER_STATIONERY = 3,
  LAYER_SUB = 4,
  STANDARD_FRAME_TILE = 1,
  STANDARD_FRAME_PALETTE = 5,
  MESSAGE_FRAME_TILE = 10,
  MESSAGE_FRAME_PALETTE = 6,
  WINDOW_PROMPT = 5,
  BG_COLOURS = 7 * 16,
  OBJ_COLOURS = 3 * 16,
  GLOW_COLOUR = 34,
  GLOW_TOP = 12,
  COLOUR_TEXT = 1 << 16 | 2 << 8 | 0,
  COLOUR_PROMPT = 1 << 16 | 2 << 8 | 15,
  PLANE_BG2 = 4,
  PLANE_BG3 = 8,
  PLANE_OBJ = 16,
  VRAM_MAIN = 1,
  ICON_MEMBER_BITS = 0x0FFF,
  ICON_HIDDEN_MEMBER = 7,
  ICON_PALETTES = 3,
  ICON_CHAR = 0,
  ICON_PLTT = 0,
  ICON_CELL = 0,
  ICON_ANIM = 0,
};

// {layer, column, row, width, height, palette, first tile}.
constexpr u16 kWindows[MAIL_VIEWER_WINDOWS][7] = {
    {1, 3, 3, 26, 4, 1, 919}, {1, 3, 8, 26, 4, 1, 815}, {1, 3, 13, 26, 4, 1, 711},
    {1, 21, 20, 8, 2, 1, 695}, {1, 3, 20, 8, 2, 1, 679}, {0, 2, 19, 27, 4, 4, 663}};

MailViewer *Of(ApplicationManager *manager) { return (MailViewer *)ApplicationManager_Data(manager); }

// Tests returnHandler and not handler, because handler changes while a prompt is open and
// returnHandler keeps the mode the viewer was started in.
BOOL Writing(const MailViewer *v) { return v->returnHandler == MAIL_VIEWER_HANDLER_WRITE; }

Window *Win(MailViewer *v, u32 i) { return &v->windows[i]; }

// Each of the five items, three rows and two buttons, has one background colour of its own,
// entries 34 to 38. It is blended towards white, 0x7FFF; fraction 0 puts the plain colour back.
void BlendItem(MailViewer *v, u32 item, u32 fraction) {
  if (v->paletteData) PaletteData_Blend(v->paletteData, PLTTBUF_MAIN_BG, (u16)(GLOW_COLOUR + item), 1, (u8)fraction, 0x7FFF);
}

// Animates the highlighted item by one step per run. The input handlers just set v->highlight;
// this task notices the change and moves the glow.
void MailViewer_SelectedGlowEffectTask(SysTask *task, void *param) {
  MailViewer *v = (MailViewer *)param;
  if (!v->paletteData) {
    v->glowTask = nullptr;
    SysTask_Done(task);
    return;
  }
  if (v->glowPaused) return;
  // The item left behind gets its plain colour back before the new one starts from 0, or it would
  // stay partly lit.
  if (v->highlight != v->shownHighlight) {
    BlendItem(v, v->shownHighlight, 0);
    v->shownHighlight = v->highlight;
    v->glowFraction = 0, v->glowFalling = 0;
  }
  BlendItem(v, v->highlight, v->glowFraction);
  // The direction is read before it is turned, so the turn takes effect one step late: at 12 the
  // fraction still rises to 13 and then falls, and at 1 it still falls to 0. A full cycle runs 0
  // to 13 and back in 26 steps.
  const BOOL falling = v->glowFalling;
  if (!falling && v->glowFraction == GLOW_TOP) v->glowFalling = 1;
  if (falling && v->glowFraction == 1) v->glowFalling = 0;
  v->glowFraction = (u8)(falling ? v->glowFraction - 1 : v->glowFraction + 1);
}

// Palettes, sprites and layers are sent to video memory during the blank, so a picture is not
// changed while it is being drawn. Main installs this once the graphics are ready, and
// ClearScreens removes it before anything it reads is freed.
void MailViewer_VBlankCallback(void *data) {
  MailViewer *v = (MailViewer *)data;
  if (v->paletteData) PaletteData_CommitFadedBuffers(v->paletteData);
  if (v->spriteSystem) SpriteSystem_TransferOam();
  VramTransfer_Process();
  if (v->bgConfig) Bg_RunScheduledUpdates(v->bgConfig);
  // Marks the interrupt as handled, which code waiting for the vertical blank depends on.
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
}

// Sizes are in bytes and positions in colours, two bytes to a colour. The stationery's 96 bytes
// fill palettes 0-2, the two font palettes go to 3 and 4, the standard frame to 5 and the message
// frame to 6. The numbers must agree with the palettes named in kWindows and the frame constants.
void LoadPalettes(MailViewer *v, VARC *archive, u32 type) {
  PaletteData *pd = v->paletteData = PaletteData_New(HEAP);
  PaletteData_AllocBuffer(pd, PLTTBUF_MAIN_BG, BG_COLOURS * 2, HEAP);
  PaletteData_AllocBuffer(pd, PLTTBUF_MAIN_OBJ, OBJ_COLOURS * 2, HEAP);
  PaletteData_LoadBufferFromFile(pd, GRAPHICS_ARCHIVE, type, HEAP, PLTTBUF_MAIN_BG, 96, 0, 0);
  // Writing replaces palette 1, which the sentence and button windows use, with the stationery
  // file's colours from 48 on. It has to come after the load above, which fills the same place.
  if (Writing(v)) PaletteData_LoadBufferFromFile(pd, GRAPHICS_ARCHIVE, type, HEAP, PLTTBUF_MAIN_BG, 32, 16, 48);
  PaletteData_LoadBufferFromFile(pd, FONT_ARCHIVE, 6, HEAP, PLTTBUF_MAIN_BG, 32, 48, 0);
  PaletteData_LoadBufferFromFile(pd, FONT_ARCHIVE, 7, HEAP, PLTTBUF_MAIN_BG, 32, 64, 0);
  PaletteData_LoadBufferFromFile(pd, WINDOW_ARCHIVE, 24, HEAP, PLTTBUF_MAIN_BG, 32, 80, 0);
  PaletteData_LoadBufferFromFile(pd, WINDOW_ARCHIVE, 25 + v->windowFrame, HEAP, PLTTBUF_MAIN_BG, 32, 96, 0);
  PaletteData_LoadBufferFromFile(pd, VOSK_ICON_ARCHIVE, VoskIconPalettesFileIndex(), HEAP, PLTTBUF_MAIN_OBJ,
                                 OBJ_COLOURS * 2, 0, 0);
  // The sub screen's palette is loaded straight to the hardware and takes no part in the buffered
  // fades.
  Graphics_LoadPaletteFromOpenVARC(archive, type, PAL_LOAD_SUB_BG, 0, 0, HEAP);
  // Both buffers start fully blended to black, so the first picture is dark and the fade of state
  // 1 brings the colours up from there.
  PaletteData_Blend(pd, PLTTBUF_MAIN_BG, 0, BG_COLOURS, 16, 0);
  PaletteData_Blend(pd, PLTTBUF_MAIN_OBJ, 0, OBJ_COLOURS, 16, 0);
  PaletteData_SetAutoTransparent(pd, TRUE);
  PaletteData_CommitFadedBuffers(pd);
}

// Copies the top 32 x 24 entries of a screen to a layer; a screen too
// small for them leaves the layer empty.
void CopyScreen(MailViewer *v, void *screen, u32 layer, u32 member) {
  // The sizes start at 0, so a screen that could not be read fails the test below along with one
  // that is too small.
  u8 w = 0, h = 0;
  const u16 *entries = Graphics_GetScreenEntries(screen, &w, &h);
  if (!entries || w < 32 || h < 24) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": member %u of archive %u is no screen of 32 x 24 tiles; not drawn\n",
                 member, (u32)GRAPHICS_ARCHIVE);
    return;
  }
  // The screen's own width and height are passed so that rows are found correctly in a screen
  // wider than the 32 columns copied.
  Bg_CopyToTilemapRect(v->bgConfig, (u8)layer, 0, 0, 32, 24, entries, 0, 0, w, h);
  Bg_ScheduleTilemapTransfer(v->bgConfig, (u8)layer);
}

// Loads the frames, tiles, palettes and screens of the stationery; the buttons are drawn and the
// glow task is started only when writing. The layers must have been set up by the first graphics
// step.
void MailViewer_DrawMail(MailViewer *v) {
  const u32 type = v->args->mailType;
  VARC *archive = VARC_ctor(GRAPHICS_ARCHIVE, HEAP);
  LoadStandardWindowGraphics(v->bgConfig, LAYER_BOX, STANDARD_FRAME_TILE, STANDARD_FRAME_PALETTE, 0, HEAP);
  LoadMessageBoxGraphics(v->bgConfig, LAYER_BOX, MESSAGE_FRAME_TILE, MESSAGE_FRAME_PALETTE, v->windowFrame, HEAP);
  Graphics_LoadTilesToBgLayerFromOpenVARC(archive, type + FIRST_TILES, v->bgConfig, LAYER_TEXT, 0, 0, FALSE, HEAP);
  Graphics_LoadTilesToBgLayerFromOpenVARC(archive, type + FIRST_TILES, v->bgConfig, LAYER_SUB, 0, 0, FALSE, HEAP);
  LoadPalettes(v, archive, type);
  void *screen = nullptr, *buttons = nullptr;
  // The screen pointer leads into the block kept in mailScreenData, so that block is held until
  // FreeResources. The same goes for the buttons.
  v->mailScreenData = Graphics_GetScrnDataFromOpenVARC(archive, type + FIRST_SCREEN, FALSE, &screen, HEAP);
  v->buttonsScreenData = Graphics_GetScrnDataFromOpenVARC(archive, BUTTONS_MEMBER, FALSE, &buttons, HEAP);
  VARC_dtor(archive);
  // Entry 0x2001 is tile 1 in palette 2, repeated over the whole sub screen.
  Bg_FillTilemapRect(v->bgConfig, LAYER_SUB, 0x2001, 0, 0, 32, 32, BG_TILEMAP_FILL_VALUE);
  Bg_ScheduleTilemapTransfer(v->bgConfig, LAYER_SUB);
  CopyScreen(v, screen, LAYER_STATIONERY, type + FIRST_SCREEN);
  if (!Writing(v)) return;
  CopyScreen(v, buttons, LAYER_BUTTONS, BUTTONS_MEMBER);
  v->glowFraction = 0, v->glowFalling = 0, v->glowPaused = 0;
  // The task reads v->paletteData, which LoadPalettes has already set; started without it, the
  // task would end itself at once.
  v->glowTask = SysTask_Start(MailViewer_SelectedGlowEffectTask, v, 0);
}

// A window takes width x height tiles from its first tile on. On layer 1 the ranges lie directly
// one after another: window 1 needs 26 x 4 = 104 tiles, 815 to 918, and window 0 begins at 919.
// Making a window larger therefore means moving its neighbours' tiles.
void MailViewer_AddWindows(MailViewer *v) {
  for (u32 i = 0; i < MAIL_VIEWER_WINDOWS; i++) {
    const u16 *w = kWindows[i];
    Window_Add(v->bgConfig, Win(v, i), (u8)w[0], (u8)w[1], (u8)w[2], (u8)w[3], (u8)w[4], (u8)w[5], w[6]);
    Window_FillTilemap(Win(v, i), 0);
  }
}

// Centres a label in a button window 8 tiles, or 64 pixels, wide: a width of 40 starts at x 12,
// and a label of 64 or more starts at 0. The message loader must exist already.
void PrintCentred(MailViewer *v, u32 window, u32 message) {
  String *s = MessageLoader_GetNewString(v->messageLoader, message);
  if (!s) return;
  const u32 width = Font_CalcStringWidth(1, s, 0), x = width < 64 ? (64 - width) / 2 : 0;
  Text_AddPrinterWithParamsAndColor(Win(v, window), 1, s, x, 2, TEXT_SPEED_INSTANT, COLOUR_TEXT, nullptr);
  String_Free(s);
}

void MailViewer_PrintText(MailViewer *v) {
  for (u32 i = 0; i < MAIL_VIEWER_SENTENCES; i++) {
    const EasyChatSentence *sentence = &v->args->sentences[i];
    if (!EasyChatSentence_IsValid(sentence)) continue;
    // The sentence comes from a stored mail, so its numbers are checked against the tables before
    // being turned into text. A bad one is reported and its window stays empty.
    if (!MailViewer_SentenceInTables(sentence)) {
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": mail sentence %u (set %u, pattern %u) is past the tables; empty\n",
                   i, (u32)sentence->type, (u32)sentence->id);
      continue;
    }
    String *s = EasyChatSentence_ToString(sentence, HEAP);
    if (s) Text_AddPrinterWithParamsAndColor(Win(v, i), 1, s, 0, 0, TEXT_SPEED_INSTANT, COLOUR_TEXT, nullptr);
    if (s) String_Free(s);
  }
  if (Writing(v)) {
    // The loader is made on first need, here or in OpenPrompt, and shared by the labels and the
    // prompts until FreeResources.
    if (!v->messageLoader) v->messageLoader = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, MESSAGE_ARCHIVE, MESSAGE_BANK, HEAP);
    PrintCentred(v, 3, MSG_FINISH);
    PrintCentred(v, 4, MSG_QUIT_BUTTON);
  } else if (v->args->writerName) {
    Text_AddPrinterWithParamsAndColor(Win(v, 3), 1, v->args->writerName, 0, 2, TEXT_SPEED_INSTANT, COLOUR_TEXT, nullptr);
  }
  for (u32 i = 0; i < MAIL_VIEWER_WINDOWS; i++) Window_ScheduleCopyToVRAM(Win(v, i));
}

// Icons are laid out from right to left, 40 pixels apart: x is 128, 88 and 48 for the first three.
// Each has its own tiles, under the id ICON_CHAR + i, while palette, cells and animation are
// shared.
ManagedSprite *NewIcon(MailViewer *v, u32 i) {
  SpriteTemplate t = {};
  t.x = (s16)(128 - 40 * (s32)i), t.y = 160;
  t.vramType = VRAM_MAIN;
  const s32 ids[SPRITE_RESOURCE_MAX] = {(s32)(ICON_CHAR + i), ICON_PLTT, ICON_CELL, ICON_ANIM, -1, -1};
  std::memcpy(t.resources, ids, sizeof ids);
  t.bgPriority = 2;
  ManagedSprite *s = SpriteSystem_NewSprite(v->spriteSystem, v->spriteManager, &t);
  // A managed sprite without its inner sprite is released here, so callers need to test just the
  // one pointer.
  if (s && !s->sprite) Sprite_DeleteAndFreeResources(s), s = nullptr;
  return s;
}

// Builds the writer's creature icons, which are shown when reading. It needs the palette buffer
// made by DrawMail, so it is the last graphics step. When writing, the sprite system and manager
// stay null, and drawing and clean-up test for that.
void MailViewer_InitSprites(MailViewer *v) {
  NetworkIcon_InitIfConnected();
  if (Writing(v)) return;
  VramTransfer_New(32, HEAP);
  SpriteSystem *sys = v->spriteSystem = SpriteSystem_Alloc(HEAP);
  if (!sys) return;
  SpriteSystem_Init(sys, &sOamTemplate, &sCharTemplate, ICON_PALETTES);
  SpriteManager *man = v->spriteManager = SpriteManager_New(sys);
  SpriteSystem_InitSprites(sys, man, MAIL_VIEWER_ICONS);
  SpriteSystem_InitManagerWithCapacities(sys, man, &sSpriteCapacities);
  SpriteSystem_LoadPaletteBuffer(v->paletteData, PLTTBUF_MAIN_OBJ, sys, man, VOSK_ICON_ARCHIVE,
                                 VoskIconPalettesFileIndex(), FALSE, ICON_PALETTES, VRAM_MAIN, ICON_PLTT);
  SpriteSystem_LoadCellResObj(sys, man, VOSK_ICON_ARCHIVE, VoskIconCellsFileIndex(), FALSE, ICON_CELL);
  SpriteSystem_LoadAnimResObj(sys, man, VOSK_ICON_ARCHIVE, VoskIconAnimationFileIndex(), FALSE, ICON_ANIM);
  for (u32 i = 0; i < MAIL_VIEWER_ICONS; i++) {
    const u16 icon = v->args->icons[i];
    // The first end mark closes the list; later entries are not looked at.
    if (icon == MAIL_VIEWER_ICON_END) break;
    const u32 member = MailViewer_IconMember(icon), palette = MailViewer_IconPalette(icon);
    // An icon number from a stored mail may name a member the archive lacks. It is passed over and
    // its place stays empty, while the icons after it keep their positions.
    if (VARC_GetMemberSizeByIndexPair(VOSK_ICON_ARCHIVE, member) == 0) {
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": mail icon %u names member %u, not in archive %u; none shown\n", i,
                   member, (u32)VOSK_ICON_ARCHIVE);
      continue;
    }
    SpriteSystem_LoadCharResObj(sys, man, VOSK_ICON_ARCHIVE, member, FALSE, VRAM_MAIN, (s32)(ICON_CHAR + i));
    ManagedSprite *s = v->icons[i] = NewIcon(v, i);
    if (!s) continue;
    Sprite_SetExplicitPaletteOffsetAutoAdjust(s->sprite, palette);
    // This member is still loaded and its sprite made, but the sprite is not drawn.
    if (member == ICON_HIDDEN_MEMBER) ManagedSprite_SetDrawFlag(s, FALSE);
  }
}

// One step a frame; true when done.
BOOL MailViewer_InitGraphics(MailViewer *v) {
  // The counter moves on with each call, and the order matters: the layers come first, then the
  // graphics that go into them, then the windows and text, then the sprites. It must not be called
  // again after TRUE, since the default branch would build the sprites anew.
  switch (v->graphicsStep++) {
    case 0: {
      const GXBanks banks = {GX_VRAM_A, GX_VRAM_NONE, GX_VRAM_C, GX_VRAM_NONE, GX_VRAM_E,
                             GX_VRAM_NONE, GX_VRAM_I, GX_VRAM_NONE, GX_VRAM_NONE, GX_VRAM_NONE};
      GXLayers_SetBanks(&banks);
      v->bgConfig = BgConfig_New(HEAP);
      SetAllGraphicsModes(&sGraphicsModes);
      for (u8 layer = 0; layer < MAIL_VIEWER_LAYERS; layer++) {
        Bg_InitFromTemplate(v->bgConfig, layer, &sBgTemplates[layer], BG_KIND_TEXT);
        Bg_ClearTilemap(v->bgConfig, layer);
        Bg_ClearTilesRange(layer, 32, 0, HEAP);
      }
      return FALSE;
    }
    case 1:
      MailViewer_DrawMail(v);
      return FALSE;
    case 2:
      MailViewer_AddWindows(v);
      MailViewer_PrintText(v);
      return FALSE;
    default:
      MailViewer_InitSprites(v);
      return TRUE;
  }
}

void DrawIcons(MailViewer *v) {
  if (v->spriteManager) SpriteSystem_DrawSprites(v->spriteManager);
}

// A sentence counts as filled when it is valid, the same test PrintText uses before drawing it.
BOOL MailViewer_AreSentencesEmpty(const MailViewer *v) {
  for (const EasyChatSentence &s : v->args->sentences)
    if (EasyChatSentence_IsValid(&s)) return FALSE;
  return TRUE;
}

void FreePrompt(MailViewer *v) {
  // A running printer still reads the prompt's text, so it is removed before the string is freed.
  if (v->printerId != TEXT_PRINTER_NONE && Text_IsPrinterActive(v->printerId)) Text_RemovePrinter(v->printerId);
  v->printerId = TEXT_PRINTER_NONE;
  if (v->prompt) String_Free(v->prompt);
  v->prompt = nullptr;
}

// Shows a message in the prompt window and replaces any prompt still open. The string is kept in
// v->prompt because a slow printer goes on reading it in later frames; ClosePrompt or
// FreeResources releases it.
void OpenPrompt(MailViewer *v, u32 message, u32 speed) {
  FreePrompt(v);
  Window *w = Win(v, WINDOW_PROMPT);
  Window_DrawMessageBoxWithScrollCursor(w, FALSE, MESSAGE_FRAME_TILE, MESSAGE_FRAME_PALETTE);
  Window_FillTilemap(w, 15);
  if (!v->messageLoader) v->messageLoader = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, MESSAGE_ARCHIVE, MESSAGE_BANK, HEAP);
  v->prompt = MessageLoader_GetNewString(v->messageLoader, message);
  if (v->prompt) v->printerId = Text_AddPrinterWithParamsAndColor(w, 1, v->prompt, 0, 0, speed, COLOUR_PROMPT, nullptr);
  // With the instant speed the copy to the screen is scheduled here, once the text is in the
  // window.
  if (speed == TEXT_SPEED_INSTANT) Window_ScheduleCopyToVRAM(w);
}

void ClosePrompt(MailViewer *v) {
  FreePrompt(v);
  Window_EraseMessageBox(Win(v, WINDOW_PROMPT), FALSE);
  Window_ClearAndScheduleCopyToVRAM(Win(v, WINDOW_PROMPT));
}

// Returns 1 for yes, 0 for no or cancel and -1 while the player is still choosing. A menu that
// could not be made counts as no, so the quit prompt closes and writing goes on.
s32 MailViewer_CheckYesNoMenuInput(MailViewer *v) {
  if (!v->yesNoMenu) return 0;
  const s32 r = Menu_ProcessInputAndHandleExit(v->yesNoMenu, HEAP);
  // The menu has already been destroyed by the call above when it returns an answer, so the
  // pointer is dropped to keep FreeResources from destroying it again.
  if (r == 0) return v->yesNoMenu = nullptr, 1;
  if (r == MENU_CANCELED) return v->yesNoMenu = nullptr, 0;
  return -1;
}

// Leaves args->mode alone: Init already set it to MAIL_VIEWER_CLOSED, which is the right result
// for reading.
BOOL MailViewer_HandleInput_Read(MailViewer *) {
  if (!(gSystem.pressedKeys & (PAD_BUTTON_A | PAD_BUTTON_B))) return FALSE;
  Sound_PlayEffect(SE_CLOSE);
  return TRUE;
}

// Returns TRUE when the viewer should fade out and end. Keys are tested in order, A before B
// before movement, so a confirming press wins over a direction pressed in the same frame.
BOOL MailViewer_HandleInput_Write(MailViewer *v) {
  const u32 keys = gSystem.pressedKeys;
  MailViewerAppArgs *a = v->args;
  if ((keys & PAD_BUTTON_A) && v->cursor < MAIL_VIEWER_BUTTON_ROW) {
    // The row goes out in both mode and cursor: the mail application sees a mode from 0 to 2 and
    // opens the editor on that sentence. The cursor also brings the player back to this row
    // afterwards.
    a->cursor = v->cursor, a->mode = v->cursor, a->buttonChoice = v->buttonChoice;
    Sound_PlayEffect(SE_CHOOSE);
    return TRUE;
  }
  if ((keys & PAD_BUTTON_A) && v->buttonChoice == 0) {
    // An empty mail cannot be finished; the player gets a message and returns to the rows.
    if (MailViewer_AreSentencesEmpty(v)) {
      Sound_PlayEffect(SE_CHOOSE);
      v->handler = MAIL_VIEWER_HANDLER_CONFIRM_EMPTY;
      return FALSE;
    }
    a->mode = MAIL_VIEWER_FINISHED, a->cursor = 0, a->buttonChoice = 0;
    Sound_PlayEffect(SE_CLOSE);
    return TRUE;
  }
  // By now A can only mean the quit button, while B asks to quit from any row.
  if (keys & (PAD_BUTTON_A | PAD_BUTTON_B)) {
    Sound_PlayEffect(SE_CHOOSE);
    v->handler = MAIL_VIEWER_HANDLER_QUIT;
    return FALSE;
  }
  if (keys & PAD_BUTTON_START) {
    v->cursor = MAIL_VIEWER_BUTTON_ROW, v->buttonChoice = 0;
  } else if (keys & PAD_KEY_DOWN) {
    // The cursor has four places, rows 0-2 and the button row 3, and wraps around. Up adds 3
    // instead of taking away 1, so row 0 goes to 3 without passing below zero.
    v->cursor = (u8)((v->cursor + 1) % 4);
  } else if (keys & PAD_KEY_UP) {
    v->cursor = (u8)((v->cursor + 3) % 4);
  } else if (keys & (PAD_KEY_LEFT | PAD_KEY_RIGHT)) {
    if (v->cursor != MAIL_VIEWER_BUTTON_ROW) return FALSE;
    v->buttonChoice ^= 1;
  } else {
    return FALSE;
  }
  Sound_PlayEffect(SE_MOVE);
  // The two buttons share cursor 3 but glow separately, as items 3 and 4.
  v->highlight = (u8)(v->cursor + (v->cursor == MAIL_VIEWER_BUTTON_ROW ? v->buttonChoice : 0));
  return FALSE;
}

BOOL MailViewer_HandleConfirmEmpty(MailViewer *v) {
  // The prompt opens in one call and keys are read from the next, so the press that brought it up
  // does not close it too.
  if (v->handlerStep == 0) {
    OpenPrompt(v, MSG_EMPTY, TEXT_SPEED_INSTANT);
    v->handlerStep = 1;
    return FALSE;
  }
  if (!(gSystem.pressedKeys & (PAD_BUTTON_A | PAD_BUTTON_B))) return FALSE;
  ClosePrompt(v);
  v->handlerStep = 0;
  v->handler = v->returnHandler;
  return FALSE;
}

// Asks whether to stop writing, in three steps: open the prompt, wait for its text and then show
// the menu, and wait for the answer. handlerStep must be back at 0 on leaving, because the
// empty-mail prompt counts with it too.
BOOL MailViewer_HandleCancel(MailViewer *v) {
  switch (v->handlerStep) {
    case 0:
      // The glow is stopped first and the item's plain colour put back, so the highlight stays
      // still behind the question. It starts again from 0 if the answer is no.
      v->glowPaused = 1;
      OpenPrompt(v, MSG_QUIT, v->textDelay);
      BlendItem(v, v->shownHighlight, 0);
      v->shownHighlight = v->highlight;
      v->glowFraction = 0, v->glowFalling = 0;
      v->handlerStep = 1;
      return FALSE;
    case 1:
      if (v->printerId != TEXT_PRINTER_NONE && Text_IsPrinterActive(v->printerId)) return FALSE;
      v->yesNoMenu = Menu_MakeYesNoChoice(v->bgConfig, &sYesNoTemplate, STANDARD_FRAME_TILE, STANDARD_FRAME_PALETTE, HEAP);
      v->handlerStep = 2;
      return FALSE;
    default: {
      const s32 answer = MailViewer_CheckYesNoMenuInput(v);
      if (answer < 0) return FALSE;
      ClosePrompt(v);
      v->handlerStep = 0;
      if (answer == 1) {
        v->args->mode = MAIL_VIEWER_CLOSED;
        return TRUE;
      }
      v->handler = v->returnHandler;
      v->glowPaused = 0;
      return FALSE;
    }
  }
}

BOOL RunHandler(MailViewer *v) {
  switch (v->handler) {
    case MAIL_VIEWER_HANDLER_READ: return MailViewer_HandleInput_Read(v);
    case MAIL_VIEWER_HANDLER_WRITE: return MailViewer_HandleInput_Write(v);
    case MAIL_VIEWER_HANDLER_CONFIRM_EMPTY: return MailViewer_HandleConfirmEmpty(v);
    default: return MailViewer_HandleCancel(v);
  }
}

// Fades both main buffers between 0, the plain colours, and 16, black: 16 to 0 brings the mail in
// and 0 to 16 takes it out. Without palette data no fade starts, and PaletteFadeRuns then reports
// none, so Main does not wait.
void StartPaletteFade(MailViewer *v, u8 from, u8 to) {
  if (v->paletteData)
    PaletteData_StartFade(v->paletteData, (1u << PLTTBUF_MAIN_BG) | (1u << PLTTBUF_MAIN_OBJ), 0xFFFF, -1, from, to, 0);
}

BOOL PaletteFadeRuns(MailViewer *v) { return v->paletteData && PaletteData_GetSelectedBuffersMask(v->paletteData); }

// Brightness -16 turns both screens black, which hides the set-up and the clean-up. The callback
// is removed so that no later blank works on resources being freed.
void ClearScreens(BOOL dark) {
  if (dark) SetScreenMasterBrightness(0, -16), SetScreenMasterBrightness(1, -16);
  SetVBlankCallback(nullptr, nullptr);
  GXLayers_DisableEngineALayers();
  GXLayers_DisableEngineBLayers();
}

// Releases things before what they depend on: icons before their manager and system, windows and
// tilemaps before the background configuration. Main calls it one step after the screens went
// black and the callback was removed.
void MailViewer_FreeResources(MailViewer *v) {
  if (v->spriteSystem) {
    for (ManagedSprite *&s : v->icons)
      if (s) Sprite_DeleteAndFreeResources(s), s = nullptr;
    if (v->spriteManager) SpriteSystem_FreeResourcesAndManager(v->spriteSystem, v->spriteManager);
    SpriteSystem_Free(v->spriteSystem);
    v->spriteSystem = nullptr, v->spriteManager = nullptr;
    // The transfer queue was made together with the sprites, when reading, so it is freed in the
    // same branch.
    VramTransfer_Free();
  }
  FreePrompt(v);
  if (v->yesNoMenu) Menu_DestroyForExit(v->yesNoMenu, HEAP), v->yesNoMenu = nullptr;
  if (v->messageLoader) MessageLoader_Free(v->messageLoader), v->messageLoader = nullptr;
  // The windows refer to the background configuration and must be removed while it still exists.
  for (u32 i = 0; i < MAIL_VIEWER_WINDOWS; i++) {
    Window_ClearAndCopyToVRAM(Win(v, i));
    Window_Remove(Win(v, i));
  }
  for (void **data : {&v->mailScreenData, &v->buttonsScreenData})
    if (*data) Heap_Free(*data), *data = nullptr;
  // The glow task reads the palette data: it ends with it.
  if (v->glowTask) SysTask_Done(v->glowTask), v->glowTask = nullptr;
  if (v->paletteData) {
    PaletteData_FreeBuffer(v->paletteData, PLTTBUF_MAIN_BG);
    PaletteData_FreeBuffer(v->paletteData, PLTTBUF_MAIN_OBJ);
    PaletteData_Free(v->paletteData);
    v->paletteData = nullptr;
  }
  G2_BlendNone();
  for (s32 layer = MAIL_VIEWER_LAYERS - 1; layer >= 0; layer--) Bg_FreeTilemapBuffer(v->bgConfig, (u8)layer);
  Heap_Free(v->bgConfig);
  v->bgConfig = nullptr;
}

}  // namespace

// An icon number keeps the archive member in its low 12 bits and the palette in the top 4: 0x2123
// is member 0x123 with palette 2. A palette of 3 or more becomes 0.
u32 MailViewer_IconMember(u16 icon) { return icon & ICON_MEMBER_BITS; }

// Only three icon palettes are loaded.
u32 MailViewer_IconPalette(u16 icon) { return (u32)(icon >> 12) < ICON_PALETTES ? (u32)(icon >> 12) : 0u; }

BOOL MailViewer_SentenceInTables(const EasyChatSentence *s) {
  // The type is tested first, since the second test looks up that type's entry count. Afterwards
  // each word must be either the empty mark or one found in the word tables.
  if (s->type >= EASY_CHAT_TYPES || s->id >= EasyChatSentence_GetBankEntryCountForType(s->type)) return FALSE;
  for (u16 word : s->words) {
    u32 bank, entry;
    if (word != EASY_CHAT_WORD_NONE && !EasyChatWord_GetLoaderIndexAndEntry(word, &bank, &entry)) return FALSE;
  }
  return TRUE;
}

int MailViewer_Init(ApplicationManager *manager, int *) {
  Heap_Create(3, HEAP, 0x20000);
  // The data is allocated from the viewer's own heap, so the heap comes first; Exit takes them
  // down in the reverse order.
  MailViewer *v = (MailViewer *)ApplicationManager_NewData(manager, sizeof(MailViewer), HEAP);
  std::memset(v, 0, sizeof *v);
  v->heapId = HEAP;
  v->printerId = TEXT_PRINTER_NONE;
  MailViewerAppArgs *a = v->args = (MailViewerAppArgs *)ApplicationManager_Args(manager);
  // The mode is read here, before it is overwritten below with the result. returnHandler is not
  // changed again and is where the prompts go back to.
  v->handler = v->returnHandler = a->mode == MAIL_VIEWER_WRITE ? MAIL_VIEWER_HANDLER_WRITE : MAIL_VIEWER_HANDLER_READ;
  // The position handed in by the last run is restored, so the player returns to the row just
  // edited. A cursor above 3 starts at 0, and on the button row the highlight is 3 or 4 depending
  // on the button.
  v->cursor = v->highlight = v->shownHighlight = (u8)(a->cursor <= MAIL_VIEWER_BUTTON_ROW ? a->cursor : 0);
  v->buttonChoice = (u8)(a->buttonChoice & 1);
  if (v->cursor == MAIL_VIEWER_BUTTON_ROW) v->highlight = v->shownHighlight = (u8)(v->cursor + v->buttonChoice);
  // From here on the mode is the viewer's answer. It starts as closed, and finishing or picking a
  // row replaces it.
  a->mode = MAIL_VIEWER_CLOSED;
  // Without options the text runs with delay 1 and the first message frame is used.
  v->textDelay = (u8)(a->options ? Options_TextFrameDelay(a->options) : 1);
  v->windowFrame = (u8)(a->options ? Options_Frame(a->options) : 0);
  // Lets the player hurry the prompt's text with A or B; Exit turns this off again.
  RenderControlFlags_SetCanABSpeedUpPrint(TRUE);
  return 1;
}

// Goes through six states: blank the screens, build the graphics, fade in, take input, fade out
// and free everything. It returns 0 until the last one, which returns 1 so that Exit can follow.
int MailViewer_Main(ApplicationManager *manager, int *) {
  MailViewer *v = Of(manager);
  switch (v->state) {
    case 0:
      DisableHBlank();
      ClearScreens(TRUE);
      ResetVisibleHardwareWindows(0);
      ResetVisibleHardwareWindows(1);
      v->state = 1;
      break;
    case 1:
      // The graphics take several calls, during which the screens stay black and no blank callback
      // is set.
      if (!MailViewer_InitGraphics(v)) break;
      SetVBlankCallback(MailViewer_VBlankCallback, v);
      GXLayers_EngineAToggleLayers(PLANE_OBJ, TRUE);
      SetScreenMasterBrightness(0, 0);
      // Blends the button layer over the stationery layer; FreeResources switches this off.
      G2_SetBlendAlpha(PLANE_BG2, PLANE_BG3, 28, 4);
      StartPaletteFade(v, 16, 0);
      v->state = 2;
      break;
    case 2:
      DrawIcons(v);
      if (!PaletteFadeRuns(v)) v->state = 3;
      break;
    case 3:
      DrawIcons(v);
      // Input is taken in this state alone, so keys pressed during a fade do nothing.
      if (RunHandler(v)) {
        StartPaletteFade(v, 0, 16);
        v->state = 4;
      }
      break;
    case 4:
      DrawIcons(v);
      // The icons are still drawn while the fade runs, and the screens are turned off only once it
      // has ended.
      if (PaletteFadeRuns(v)) break;
      ClearScreens(TRUE);
      v->state = 5;
      break;
    default:
      MailViewer_FreeResources(v);
      return 1;
  }
  return 0;
}

int MailViewer_Exit(ApplicationManager *manager, int *) {
  RenderControlFlags_SetCanABSpeedUpPrint(FALSE);
  ApplicationManager_FreeData(manager);
  Heap_Destroy(HEAP);
  return 1;
}

}  // namespace QZ_NS
