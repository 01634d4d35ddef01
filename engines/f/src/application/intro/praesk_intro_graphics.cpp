// What the professor's introduction draws: its eight layers and picture
// slots, the message box, the explanation pages and the choice boxes, the
// layer fades and slides, the ball and its opening, the creature's leap
// and the avatars' run and shrink. Each call is one frame and is true in
// the frame its work completes.
#include "f/intro.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "f/bg_config.h"
#include "f/char_code.h"
#include "f/character_sprite.h"
#include "f/edition.h"
#include "f/font.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/list_menu.h"
#include "f/message_bank.h"
#include "f/palette.h"
#include "f/player.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/voskel_sprite.h"
#include "f/voskel_sprite_data.h"
#include "f/window_frame.h"
#include "f/yes_no_touch_menu.h"

namespace QZ_NS {

namespace {

// One line of a choice box: entry is the text's number in the message bank, value is what the list
// menu reports when that line is picked.
struct ChoiceInfo {
  u32 entry;
  u32 value;
};

// The numbers of the choice boxes' list-menu template (its pointers are
// the program's: the list, the cursor callback and the window).
struct ChoiceBoxTemplate {
  u8 headerXOffset;
  u8 textXOffset;
  u8 cursorXOffset;
  // PraeskIntro_ChoiceBox masks this and the fields after it to the narrower widths of the list
  // menu's template, so a value above 15 here would lose its high bits.
  u8 yOffset;
  u8 fontId;
  u8 letterSpacing;
  u8 lineSpacing;
  u8 pagerMode;
  u8 textColorFg;
  u8 textColorBg;
  u8 textColorShadow;
  u8 cursorType;
};

}  // namespace

// Filled from the ROM.
QZ_MACHDATA static BgTemplate sIntroMainLayer;
// One template serves four layers of a screen; PraeskIntro_InitGraphics works on a copy and sets
// the screen and character blocks there.
QZ_MACHDATA static BgTemplate sIntroSubLayer;
QZ_MACHDATA static u32 sLayer3Tilemaps[5];
// A row holds the archive members of a picture's tiles and of its palette. Slots count from 1, so
// slot 3 reads row 2.
QZ_MACHDATA static u32 sPictureSlots[11][2];
QZ_MACHDATA static u32 sSubLayer3Tilemaps[5];
QZ_MACHDATA static u32 sVoskballFrames[3];
// Indexed by gender, then by run frame; the values are archive members of whole tile sets.
QZ_MACHDATA static u32 sAvatarRunFrames[2][4];
// Indexed by gender, then by animCounter. SHRINK_END in a row ends that animation before its sixth
// entry.
QZ_MACHDATA static u32 sAvatarShrinkFrames[2][6];
QZ_MACHDATA static WindowTemplate sAdventureInfoTextWindow;
QZ_MACHDATA static WindowTemplate sControlInfoTextWindow;
QZ_MACHDATA static WindowTemplate sDisplayMessageTemplate;
QZ_MACHDATA static WindowTemplate sYesNoWindowTemplate;
QZ_MACHDATA static WindowTemplate sInfoChoiceBoxWindowTemplate;
QZ_MACHDATA static WindowTemplate sRivalNamesChoiceBoxTemplate;
QZ_MACHDATA static ChoiceInfo sYesNoChoiceInfos[2];
QZ_MACHDATA static ChoiceInfo sInfoChoiceInfos[3];
QZ_MACHDATA static ChoiceInfo sRivalNameChoiceInfos[5];
QZ_MACHDATA static ChoiceBoxTemplate sChoiceBoxTemplate;
// Tile numbers of the creature's 10 by 10 rectangle, counted from 0;
// PraeskIntro_LoadKlutodryrSprite adds 1 to them.
QZ_MACHDATA static u8 sKlutodryrLoadTilemapRectRawData[100];
// The layout string gives the widths of a table's fields in order, so it has to change together
// with the struct it describes.
#define INTRO_TABLE(symbol, layout) \
  QZ_ASSET(QZ_GAME_CODE, "praesk_intro_graphics_" #symbol, symbol, layout)
INTRO_TABLE(sIntroMainLayer, "s32*2,u32*2,u8*8,u32")
INTRO_TABLE(sIntroSubLayer, "s32*2,u32*2,u8*8,u32")
INTRO_TABLE(sLayer3Tilemaps, "u32")
INTRO_TABLE(sPictureSlots, "u32*2")
INTRO_TABLE(sSubLayer3Tilemaps, "u32")
INTRO_TABLE(sVoskballFrames, "u32")
INTRO_TABLE(sAvatarRunFrames, "u32*4")
INTRO_TABLE(sAvatarShrinkFrames, "u32*6")
INTRO_TABLE(sAdventureInfoTextWindow, "u8*6,u16")
INTRO_TABLE(sControlInfoTextWindow, "u8*6,u16")
INTRO_TABLE(sDisplayMessageTemplate, "u8*6,u16")
INTRO_TABLE(sYesNoWindowTemplate, "u8*6,u16")
INTRO_TABLE(sInfoChoiceBoxWindowTemplate, "u8*6,u16")
INTRO_TABLE(sRivalNamesChoiceBoxTemplate, "u8*6,u16")
INTRO_TABLE(sYesNoChoiceInfos, "u32*2")
INTRO_TABLE(sInfoChoiceInfos, "u32*2")
INTRO_TABLE(sRivalNameChoiceInfos, "u32*2")
INTRO_TABLE(sChoiceBoxTemplate, "u8*12")
INTRO_TABLE(sKlutodryrLoadTilemapRectRawData, "u8")
#undef INTRO_TABLE

namespace {

enum : u32 {
  MESSAGE_BOX_TILE = 994,
  MESSAGE_BOX_PALETTE = 4,
  WINDOW_TILE = 985,
  WINDOW_PALETTE = 3,
  TEXT_LENGTH = 1024,
  SE_SELECT = 1500,
  SILHOUETTE = 0x6A3C,
  VOSKBALL_END = 0xFFFF,
  SHRINK_END = 255,
  // Bits 2, 4 and 8, the second blend targets: background planes 1, 2 and 3 of the screen being
  // blended.
  PLANES_BEHIND = 14,
};

// A firstTile of 1 leaves tile 0 alone, so a blank tile put there survives the load.
void LoadTiles(PraeskIntro *intro, u32 member, u8 layer, u32 firstTile = 0) {
  Graphics_LoadTilesToBgLayer(INTRO_ARCHIVE, member, intro->bgConfig, layer, firstTile, 0, FALSE, intro->heapId);
}

void LoadMap(PraeskIntro *intro, u32 member, u8 layer) {
  Graphics_LoadTilemapToBgLayer(INTRO_ARCHIVE, member, intro->bgConfig, layer, 0, 0, FALSE, intro->heapId);
}

// Changes the palette number in the 32 by 24 visible entries of the tilemap buffer and then copies
// the buffer out, since the first step alone would not reach the screen.
void RepaintMap(PraeskIntro *intro, u8 layer, u8 palette) {
  Bg_ChangeTilemapRectPalette(intro->bgConfig, layer, 0, 0, 32, 24, palette);
  Bg_CopyTilemapBufferToVRAM(intro->bgConfig, layer);
}

// A layer's screen and first blend target, as the fades pick them.
void LayerBlend(u8 layer, BOOL *sub, u32 *first) {
  *sub = layer >= 4 && layer <= 6;
  // The bit belongs to the plane within its own screen, so layers 2 and 6 both give 4.
  switch (layer) {
  case 1: *first = 2; break;
  case 2: *first = 4; break;
  case 4: *first = 1; break;
  case 5: *first = 2; break;
  case 6: *first = 4; break;
  default: *first = 1; break;
  }
}

// The two weights come from PraeskIntro_FadeBgLayer, which keeps their sum at 16, so the layer and
// what lies behind it trade places without a change in overall brightness.
void ApplyBlend(PraeskIntro *intro, u8 layer) {
  BOOL sub;
  u32 first;
  LayerBlend(layer, &sub, &first);
  if (sub) G2S_SetBlendAlpha(first, PLANES_BEHIND, (u32)intro->fadeWeight1, (u32)intro->fadeWeight2);
  else G2_SetBlendAlpha(first, PLANES_BEHIND, (u32)intro->fadeWeight1, (u32)intro->fadeWeight2);
}

void ChoiceCursorMoved(ListMenu *, u32, u8 onInit) {
  // The callback also comes when the menu places its cursor for the first time, which must stay
  // silent.
  if (!onInit) Sound_PlayEffect(SE_SELECT);
}

// The palette's recovery from the silhouette, one step of the leap.
void RecoverPalette(PraeskIntro *intro) {
  if (intro->paletteCounter <= 0) return;
  const s32 c = intro->paletteCounter--;
  // The strength falls by one every three calls: a counter of 48 gives 15, 24 gives 7 and 1 gives
  // 0, the true colours. The blend starts from truePalette each time, so rounding does not build
  // up.
  BlendPalette(intro->truePalette, intro->workPalette, 16, (u8)((c - 1) / 3), SILHOUETTE);
  // Offset 256 is palette 8 and 320 is palette 10, 32 bytes apiece. They must match the palettes
  // that PraeskIntro_LoadKlutodryrSprite gives layers 2 and 5.
  Bg_LoadPalette(2, intro->workPalette, 32, 256);
  Bg_LoadPalette(5, intro->workPalette, 32, 320);
}

}  // namespace

// ---------------------------------------------------------------- the screen

void PraeskIntro_InitGraphics(PraeskIntro *intro) {
  const GXBanks banks = {GX_VRAM_B,    GX_VRAM_NONE, GX_VRAM_C,    GX_VRAM_NONE, GX_VRAM_NONE,
                         GX_VRAM_NONE, GX_VRAM_NONE, GX_VRAM_NONE, GX_VRAM_NONE, GX_VRAM_NONE};
  GXLayers_SetBanks(&banks);
  intro->bgConfig = BgConfig_New(intro->heapId);
  const GraphicsModes modes = {1, 0, 0, 0};
  SetAllGraphicsModes(&modes);
  for (u8 i = 0; i < 4; i++) {
    // Layers 0 to 3 belong to the main screen, 4 to 7 to the sub screen; one pass sets up the pair
    // with the same number.
    for (u8 layer : {i, (u8)(4 + i)}) {
      BgTemplate t = layer < 4 ? sIntroMainLayer : sIntroSubLayer;
      // Layer 0 gets screen block 15 and character block 6, layer 3 gets 12 and 3. The sub layers
      // can repeat these numbers because each screen has its own background memory.
      t.screenBase = (u8)(15 - i);
      t.charBase = (u8)(6 - i);
      Bg_InitFromTemplate(intro->bgConfig, layer, &t, BG_KIND_TEXT);
      Bg_ClearTilemap(intro->bgConfig, layer);
    }
  }
  // The tile and palette numbers given here are used again when the frames are drawn, which is why
  // both places take them from the same constants.
  LoadMessageBoxGraphics(intro->bgConfig, 0, MESSAGE_BOX_TILE, MESSAGE_BOX_PALETTE, 0, intro->heapId);
  LoadStandardWindowGraphics(intro->bgConfig, 0, WINDOW_TILE, WINDOW_PALETTE, 0, intro->heapId);
  // Offsets are in bytes, 32 to a palette, so 160 is palette 5 and 192 palette 6. Palettes 0 to 2
  // are filled by PraeskIntro_LoadInitialTilemaps, 7 and 8 by the picture slots.
  Font_LoadTextPalette(PAL_LOAD_MAIN_BG, 160, intro->heapId);
  Font_LoadScreenIndicatorsPalette(PAL_LOAD_MAIN_BG, 192, intro->heapId);
  // The planes are off while their contents load; the fades switch a layer on when it is due.
  GXLayers_EngineASetLayers(0);
  GXLayers_EngineBSetLayers(0);
  PraeskIntro_LoadInitialTilemaps(intro);
  intro->fadeState = 0;
}

void PraeskIntro_FreeGraphics(PraeskIntro *intro) {
  // Planes go dark before their buffers are freed, and the buffers go before bgConfig, through
  // which they are found.
  GXLayers_EngineASetLayers(0);
  GXLayers_EngineBSetLayers(0);
  for (u8 layer = 0; layer < 8; layer++) Bg_FreeTilemapBuffer(intro->bgConfig, layer);
  Heap_Free(intro->bgConfig);
  intro->bgConfig = nullptr;
}

void PraeskIntro_InitMessageStructs(PraeskIntro *intro) {
  intro->loader = MessageLoader_Init(1, 26, INTRO_MESSAGE_BANK, intro->heapId);
  Text_ResetAllPrinters();
  intro->pulseTask = sub_0201567C(nullptr, 0, 6, intro->heapId);
  intro->strTemplate = StringTemplate_Default(intro->heapId);
  // Zero is the opening state of all three text routines; a call in that state builds its window
  // and strings.
  intro->messageState = intro->textBlockState = intro->choiceBoxState = 0;
}

void PraeskIntro_FreeMessageStructs(PraeskIntro *intro) {
  StringTemplate_Free(intro->strTemplate);
  sub_02015760(intro->pulseTask);
  MessageLoader_Free(intro->loader);
  intro->strTemplate = nullptr;
  intro->pulseTask = nullptr;
  intro->loader = nullptr;
}

void PraeskIntro_InitYesNoTouchMenu(PraeskIntro *intro) { intro->touchMenu = YesNoTouchMenu_New(intro->heapId); }

void PraeskIntro_FreeYesNoTouchMenu(PraeskIntro *intro) {
  YesNoTouchMenu_Free(intro->touchMenu);
  intro->touchMenu = nullptr;
}

void PraeskIntro_VBlankCallback(void *data) { Bg_RunScheduledUpdates(((PraeskIntro *)data)->bgConfig); }

void PraeskIntro_LoadInitialTilemaps(PraeskIntro *intro) {
  LoadTiles(intro, 0, 3);
  // Clears 32 bytes, one tile, so that tilemap entries of 0 on layer 0 show nothing.
  Bg_ClearTilesRange(0, 32, 0, intro->heapId);
  LoadTiles(intro, 24, 7);
  // The edition picks one of three palette sets. The sub screen's member is the main one plus 24:
  // edition 12 takes 3 and 27, edition 10 takes 1 and 25, the others 2 and 26.
  const u32 mainPalette = kEditionId == 12 ? 3 : kEditionId == 10 ? 1 : 2;
  const u32 subPalette = kEditionId == 12 ? 27 : kEditionId == 10 ? 25 : 26;
  Graphics_LoadPalette(INTRO_ARCHIVE, mainPalette, PAL_LOAD_MAIN_BG, 0, 96, intro->heapId);
  Graphics_LoadPalette(INTRO_ARCHIVE, subPalette, PAL_LOAD_SUB_BG, 0, 160, intro->heapId);
  // These loaders read the slot fields of intro, so the slots have to be set before the graphics
  // are initialised.
  PraeskIntro_LoadLayer3Tilemap(intro);
  PraeskIntro_LoadTilemap(intro, 1);
  PraeskIntro_LoadTilemap(intro, 2);
  PraeskIntro_LoadSubLayer3Tilemap(intro);
  Bg_MaskPalette(BG_LAYER_MAIN_0, 0);
  Bg_MaskPalette(BG_LAYER_SUB_0, 0);
}

void PraeskIntro_LoadLayer3Tilemap(PraeskIntro *intro) {
  // A slot of 5 or more is outside the table and leaves the map as it is.
  if (intro->layer3Slot < 5) LoadMap(intro, sLayer3Tilemaps[intro->layer3Slot], 3);
}

void PraeskIntro_LoadTilemap(PraeskIntro *intro, u8 layer) {
  const u8 slot = layer == 1 ? intro->layer1Slot : intro->layer2Slot;
  // Slot 0 stands for no picture. It returns without clearing, so a picture loaded earlier stays
  // in the layer.
  if (slot == 0 || slot > 11) return;
  const u8 palette = layer == 1 ? 7 : 8;
  LoadTiles(intro, sPictureSlots[slot - 1][0], layer);
  Graphics_LoadPalette(INTRO_ARCHIVE, sPictureSlots[slot - 1][1], PAL_LOAD_MAIN_BG, palette * 32u, 32, intro->heapId);
  // The pictures share one map and differ in tiles and palette, so its entries are repainted with
  // the layer's own palette, 7 for layer 1 and 8 for layer 2. This lets two pictures be shown
  // together.
  LoadMap(intro, 23, layer);
  RepaintMap(intro, layer, palette);
}

void PraeskIntro_LoadSubLayer3Tilemap(PraeskIntro *intro) {
  if (intro->subLayer3Slot >= 5) return;
  LoadMap(intro, sSubLayer3Tilemaps[intro->subLayer3Slot], 7);
  // Maps 1 and 2 are recoloured as a whole; the others keep the palette numbers stored in them.
  if (intro->subLayer3Slot == 1) RepaintMap(intro, 7, 3);
  else if (intro->subLayer3Slot == 2) RepaintMap(intro, 7, 2);
}

// ---------------------------------------------------------------- text

BOOL PraeskIntro_Delay(PraeskIntro *intro, s32 frames) {
  // Returns FALSE for the given number of calls and TRUE on the next: 30 frames end on call 31, 0
  // at once. The counter is shared, so one delay has to finish before another starts.
  if (intro->delay < frames) {
    intro->delay++;
    return FALSE;
  }
  intro->delay = 0;
  return TRUE;
}

// Call it every frame with the same arguments until it is TRUE. The states are checked in
// sequence, not by a switch, so one call can pass through several of them. The entry is read just
// in state 0.
BOOL PraeskIntro_DisplayMessage(PraeskIntro *intro, u32 entry, BOOL closeOnFinish) {
  if (intro->messageState == 0) {
    Window_AddFromTemplate(intro->bgConfig, &intro->messageWindow, &sDisplayMessageTemplate);
    Window_FillRectWithColor(&intro->messageWindow, 15, 0, 0, 216, 32);
    Window_DrawMessageBoxWithScrollCursor(&intro->messageWindow, FALSE, MESSAGE_BOX_TILE, MESSAGE_BOX_PALETTE);
    RenderControlFlags_SetCanABSpeedUpPrint(TRUE);
    RenderControlFlags_SetAutoScrollFlags(0);
    String *raw = String_Init(TEXT_LENGTH, intro->heapId);
    intro->message = String_Init(TEXT_LENGTH, intro->heapId);
    MessageLoader_GetString(intro->loader, entry, raw);
    // Placeholder 0 of the text becomes the player's name and 1 the rival's, as the naming records
    // hold them now.
    StringTemplate_SetString(intro->strTemplate, 0, intro->playerNaming->text);
    StringTemplate_SetString(intro->strTemplate, 1, intro->rivalNaming->text);
    StringTemplate_Format(intro->strTemplate, intro->message, raw);
    // The raw text has done its work, but the formatted one must live until the printer stops, as
    // it is printed over many frames.
    String_Free(raw);
    intro->printerId = Text_AddPrinterWithParams(&intro->messageWindow, 1, intro->message, 0, 0,
                                                 Options_TextFrameDelay(intro->options), nullptr);
    intro->messageState = 1;
  }
  if (intro->messageState == 1) {
    if (Text_IsPrinterActive((u8)intro->printerId)) return FALSE;
    String_Free(intro->message);
    intro->message = nullptr;
    intro->messageState = 2;
  }
  // With closeOnFinish the box closes in the very frame the printing ends; otherwise it waits here
  // in state 2 for a fresh press of A.
  if (closeOnFinish || (gSystem.pressedKeys & PAD_BUTTON_A)) {
    Window_Remove(&intro->messageWindow);
    intro->messageState = 0;
    return TRUE;
  }
  return FALSE;
}

// Kind 1 centres the text on the whole screen, kind 2 within the rows given by top and height, and
// other kinds use those rows as they are. Kind 1 ignores both arguments.
BOOL PraeskIntro_DisplayTextBlock(PraeskIntro *intro, u32 entry, u32 kind, u32 top, u32 height) {
  switch (intro->textBlockState) {
  case 0: {
    // Layer 0 is hidden while the page is drawn, and the fade in state 2 brings it back.
    Bg_ToggleLayer(0, FALSE);
    String *text = String_Init(TEXT_LENGTH, intro->heapId);
    MessageLoader_GetString(intro->loader, entry, text);
    const u32 lines = String_NumLines(text);
    WindowTemplate t = kind == 1 ? sAdventureInfoTextWindow : sControlInfoTextWindow;
    if (kind == 1) {
      // A line is two tiles high and the screen 24, so half the text's height in tiles equals its
      // number of lines: 5 lines start at row 7 and take 10 rows.
      t.yPos = (u8)(12 - lines);
      t.height = (u8)(2 * lines);
    } else if (kind == 2) {
      // The same centring around the middle of the area: top 4, height 16 and 5 lines give row 4 +
      // 8 - 5 = 7.
      t.yPos = (u8)(top + height / 2 - lines);
      t.height = (u8)(2 * lines);
    } else {
      t.yPos = (u8)top;
      t.height = (u8)height;
    }
    Window_AddFromTemplate(intro->bgConfig, &intro->messageWindow, &t);
    Window_FillRectWithColor(&intro->messageWindow, 0, 0, 0, 192, 192);
    const u32 colour = kind == 1 ? 0x010200 : 0x0F0200;
    Text_AddPrinterWithParamsAndColor(&intro->messageWindow, 0, text, 0, 0, TEXT_SPEED_INSTANT, colour, nullptr);
    // The text is printed at instant speed, so its string can go now, unlike the one in
    // PraeskIntro_DisplayMessage.
    String_Free(text);
    intro->textBlockState = 1;
    break;
  }
  case 1:
    Window_CopyToVRAM(&intro->messageWindow);
    intro->textBlockState = 2;
    break;
  case 2:
    if (PraeskIntro_FadeBgLayer(intro, 0, FALSE)) intro->textBlockState = 3;
    break;
  case 3:
    if (gSystem.pressedKeys & (PAD_BUTTON_A | PAD_BUTTON_B)) {
      Sound_PlayEffect(SE_SELECT);
      intro->textBlockState = 4;
    }
    break;
  case 4:
    if (PraeskIntro_FadeBgLayer(intro, 0, TRUE)) intro->textBlockState = 5;
    break;
  case 5:
    Window_Remove(&intro->messageWindow);
    // Empties the map so that the old page does not reappear when layer 0 is next switched on.
    Bg_ClearTilemap(intro->bgConfig, 0);
    intro->textBlockState = 0;
    return TRUE;
  default: break;
  }
  return FALSE;
}

BOOL PraeskIntro_ChoiceBox(PraeskIntro *intro, u32 kind, BOOL ignoreB) {
  if (intro->choiceBoxState == 0) {
    const WindowTemplate *window = kind == 1 ? &sInfoChoiceBoxWindowTemplate
                                   : kind == 2 ? &sRivalNamesChoiceBoxTemplate
                                               : &sYesNoWindowTemplate;
    // The count below must equal the length of the table chosen here, because the loop reads that
    // many rows.
    const ChoiceInfo *infos = kind == 1 ? sInfoChoiceInfos : kind == 2 ? sRivalNameChoiceInfos : sYesNoChoiceInfos;
    const u32 count = kind == 1 ? 3 : kind == 2 ? 5 : 2;
    Window_AddFromTemplate(intro->bgConfig, &intro->choiceWindow, window);
    intro->choices = StringList_New(count, intro->heapId);
    for (u32 i = 0; i < count; i++)
      StringList_AddFromMessageBank(intro->choices, intro->loader, infos[i].entry, infos[i].value);
    // Zeroed first, so that the fields not set below are null or 0.
    ListMenuTemplate t = {};
    t.choices = intro->choices;
    t.cursorCallback = ChoiceCursorMoved;
    t.window = &intro->choiceWindow;
    t.count = (u16)count;
    t.maxDisplay = (u16)count;
    t.headerXOffset = sChoiceBoxTemplate.headerXOffset;
    t.textXOffset = sChoiceBoxTemplate.textXOffset;
    t.cursorXOffset = sChoiceBoxTemplate.cursorXOffset;
    t.yOffset = sChoiceBoxTemplate.yOffset & 15;
    t.textColorFg = sChoiceBoxTemplate.textColorFg & 15;
    t.textColorBg = sChoiceBoxTemplate.textColorBg & 15;
    t.textColorShadow = sChoiceBoxTemplate.textColorShadow & 15;
    t.cursorType = sChoiceBoxTemplate.cursorType & 1;
    t.letterSpacing = sChoiceBoxTemplate.letterSpacing & 7;
    t.lineSpacing = sChoiceBoxTemplate.lineSpacing & 15;
    t.pagerMode = sChoiceBoxTemplate.pagerMode & 3;
    t.fontID = sChoiceBoxTemplate.fontId & 63;
    intro->listMenu = ListMenu_New(&t, 0, 0, (u8)intro->heapId);
    Window_DrawStandardFrame(&intro->choiceWindow, FALSE, WINDOW_TILE, WINDOW_PALETTE);
    Window_CopyToVRAM(&intro->choiceWindow);
    intro->choiceBoxState = 1;
    // Input is first read on the next call, so the key press that led to the box cannot also
    // answer it.
    return FALSE;
  }
  const s32 result = ListMenu_ProcessInput(intro->listMenu);
  // Written on every call after the first, also while nothing is chosen; it is an answer only once
  // the function returns TRUE.
  intro->choiceResult = result;
  // -1 means no choice yet and -2 that B was pressed. With ignoreB the box stays open on -2;
  // without it the box closes and choiceResult keeps -2.
  if (result == -1 || (result == -2 && ignoreB)) return FALSE;
  // The frame is erased while the window still exists, and the menu is freed before the list of
  // choices it was built on.
  Window_EraseStandardFrame(&intro->choiceWindow, FALSE);
  Window_Remove(&intro->choiceWindow);
  ListMenu_Free(intro->listMenu, nullptr, nullptr);
  StringList_Free(intro->choices);
  intro->listMenu = nullptr;
  intro->choices = nullptr;
  Sound_PlayEffect(SE_SELECT);
  intro->choiceBoxState = 0;
  return TRUE;
}

// Looks the chosen value up in the table that filled the box. A value that no row holds leaves the
// rival's name unchanged.
void PraeskIntro_CopyRivalPresetName(PraeskIntro *intro, s32 value) {
  for (const ChoiceInfo &info : sRivalNameChoiceInfos)
    if ((s32)info.value == value) MessageLoader_GetString(intro->loader, info.entry, intro->rivalNaming->text);
}

// ---------------------------------------------------------------- fades and slides

BOOL PraeskIntro_FadeBgLayer(PraeskIntro *intro, u8 layer, BOOL out) {
  // One state and one pair of weights serve every layer, so fades cannot overlap and the caller
  // repeats the same arguments until TRUE. A fade takes 19 calls: one to start, 16 steps, one to
  // notice the end and one to switch blending off.
  switch (intro->fadeState) {
  case 0:
    if (out) {
      intro->fadeWeight1 = 16;
      intro->fadeWeight2 = 0;
      intro->fadeState = 2;
    } else {
      intro->fadeWeight1 = 0;
      intro->fadeWeight2 = 16;
      intro->fadeState = 1;
      // The weights 0 and 16 are in force before the layer is shown, otherwise it would flash at
      // full strength.
      ApplyBlend(intro, layer);
      Bg_ToggleLayer(layer, TRUE);
    }
    return FALSE;
  case 1:
    if (intro->fadeWeight2 <= 0) {
      intro->fadeState = 3;
    } else {
      intro->fadeWeight1++;
      intro->fadeWeight2--;
      ApplyBlend(intro, layer);
    }
    return FALSE;
  case 2:
    if (intro->fadeWeight1 <= 0) {
      // The layer is hidden before the last state removes the blending, which would bring it back
      // at full strength.
      Bg_ToggleLayer(layer, FALSE);
      intro->fadeState = 3;
    } else {
      intro->fadeWeight1--;
      intro->fadeWeight2++;
      ApplyBlend(intro, layer);
    }
    return FALSE;
  default:
    G2_BlendNone();
    G2S_BlendNone();
    intro->fadeState = 0;
    return TRUE;
  }
}

BOOL PraeskIntro_MoveBgLayer(PraeskIntro *intro, u8 layer, u32 kind) {
  // The position is read back from the layer itself, so a slide needs no state of its own.
  const s32 x = Bg_GetXOffset(intro->bgConfig, layer);
  s32 target, step;
  switch (kind) {
  case 0:
    target = 0;
    step = x > 0 ? -4 : 4;
    break;
  case 1:
    target = -48;
    step = -4;
    break;
  case 2:
    target = 0;
    step = 4;
    break;
  default: return FALSE;
  }
  // The test is for equality, so the offset must start a multiple of 4 from the target and on the
  // proper side of it. From 0 to -48 there are 12 moves and call 13 returns TRUE.
  if (x == target) return TRUE;
  Bg_SetOffset(intro->bgConfig, layer, BG_OP_SET_X, x + step);
  return FALSE;
}

// ---------------------------------------------------------------- the ball and the creature

void PraeskIntro_LoadVoskballTilemap(PraeskIntro *intro) {
  LoadMap(intro, 40, 6);
  RepaintMap(intro, 6, 9);
  // Loads three palettes, 7 to 9, of which the map was just repainted to use the last.
  Graphics_LoadPalette(INTRO_ARCHIVE, 41, PAL_LOAD_SUB_BG, 224, 96, intro->heapId);
  // Tile 0 is blanked and the ball's tiles start at 1, so later frames can replace the ball
  // without touching the empty background.
  Bg_ClearTilesRange(6, 32, 0, intro->heapId);
  LoadTiles(intro, 32, 6, 1);
}

BOOL PraeskIntro_LoadVoskballFrame(PraeskIntro *intro, u32 frame) {
  // The frames end at the table's end or at its end mark, whichever comes first. TRUE means that
  // nothing was loaded and the opening is over.
  if (frame >= 3 || sVoskballFrames[frame] == VOSKBALL_END) return TRUE;
  LoadTiles(intro, sVoskballFrames[frame], 6, 1);
  return FALSE;
}

BOOL PraeskIntro_WasVoskballOpened(void) {
  if (!gSystem.touchPressed || gSystem.touchX >= 256 || gSystem.touchY >= 192) return FALSE;
  const s32 dx = gSystem.touchX - 128, dy = gSystem.touchY - 100;
  // The touch must fall within 16 pixels of (128, 100), compared as squares. A touch at (137, 112)
  // gives 81 + 144 = 225 and counts; (140, 112) gives 288 and does not.
  return dx * dx + dy * dy <= 256;
}

void PraeskIntro_LoadKlutodryrSprite(PraeskIntro *intro) {
  VoskelSpriteTemplate sprite;
  BuildVoskelSpriteTemplate(&sprite, INTRO_CREATURE, 0, 2, 0, 0, 0);
  u16 map[100];
  // Tile 0 stays blank for the rest of the map, so the creature's tiles are numbered and loaded
  // from 1.
  for (u32 i = 0; i < 100; i++) map[i] = (u16)(sKlutodryrLoadTilemapRectRawData[i] + 1);
  // Room for 100 tiles of 32 bytes. If the allocation fails, the map and palettes are still set up
  // and just the tiles are skipped.
  u8 *tiles = (u8 *)Heap_Alloc(intro->heapId, 3200);
  if (tiles) {
    std::memset(tiles, 0, 3200);
    CharacterSprite_LoadVoskelSpriteRect(sprite.archive, sprite.character, intro->heapId, 0, 0, 10, 10, tiles,
                                         sprite.personality, FALSE, 2, INTRO_CREATURE);
  }
  u16 *palette = CharacterSprite_LoadPalette(sprite.archive, sprite.palette, intro->heapId);
  std::memset(intro->truePalette, 0, 32);
  if (palette) std::memcpy(intro->truePalette, palette, 32);
  // At strength 16 the working palette is the flat silhouette colour; RecoverPalette later brings
  // the true colours back.
  BlendPalette(intro->truePalette, intro->workPalette, 16, 16, SILHOUETTE);
  const struct {
    u8 layer, palette, row;
  } targets[2] = {{2, 8, 9}, {5, 10, 7}};
  // The creature is prepared on both screens, as it leaps from the sub layer 5 to the main layer
  // 2. Columns 11 to 20 centre its ten tiles among 32.
  for (const auto &t : targets) {
    Bg_FillTilemapRect(intro->bgConfig, t.layer, 0, 0, 0, 32, 24, t.palette);
    Bg_LoadToTilemapRect(intro->bgConfig, t.layer, map, 11, t.row, 10, 10);
    RepaintMap(intro, t.layer, t.palette);
    Bg_ClearTilesRange(t.layer, 32, 0, intro->heapId);
    if (tiles) Bg_LoadTiles(intro->bgConfig, t.layer, tiles, 3200, 1);
    Bg_LoadPalette(t.layer, intro->workPalette, 32, (u16)(t.palette * 32));
  }
  if (tiles) Heap_Free(tiles);
  if (palette) Heap_Free(palette);
}

// The caller owns step and passes it back every frame. leapHeight holds the last height, so that a
// landing shows as a change from above zero to zero or below.
BOOL PraeskIntro_AnimateKlutodryr(PraeskIntro *intro, s32 *step) {
  BgConfig *bg = intro->bgConfig;
  s32 &p = intro->leapHeight, &v = intro->leapSpeed, &t = intro->leapTime;
  RecoverPalette(intro);
  switch (*step) {
  case 0:
    Bg_SetOffset(bg, 2, BG_OP_SET_X, 0);
    Bg_SetOffset(bg, 2, BG_OP_SET_Y, -104);
    // Puts the creature in front for the leap; PraeskIntro_SetKlutodryrLayerPriority moves it back
    // afterwards.
    Bg_SetPriority(2, 0);
    Bg_ToggleLayer(5, TRUE);
    p = 0, v = 8, t = 0;
    // Sixteen blend strengths of three frames each. The recovery above runs before this line, so
    // it begins with the next call.
    intro->paletteCounter = 48;
    *step = 1;
    break;
  case 1:
    if (Bg_GetYOffset(bg, 5) >= 88) {
      Bg_ToggleLayer(5, FALSE);
      t = 0;
      *step = 2;
    } else {
      // The hidden main layer moves sideways along with the sub layer, so the creature enters the
      // other screen in line with where it left.
      Bg_SetOffset(bg, 2, BG_OP_ADD_X, 2);
      Bg_SetOffset(bg, 5, BG_OP_ADD_X, 2);
      // A larger offset moves the picture up. With speed 8 the offsets are 0, 68 and 126 for t of
      // 0, 1 and 2, so the call after that finds 88 passed and hides the layer.
      Bg_SetOffset(bg, 5, BG_OP_SET_Y, 9 * v * t - 9 * t * t / 2);
      t++;
    }
    break;
  case 2:
    Bg_ToggleLayer(2, TRUE);
    p = 0, v = 9, t = 0;
    *step = 3;
    break;
  case 3: {
    const s32 h = 9 * v * t - 9 * t * t / 2 - 104;
    // The leap starts at -104, below the landing line, so the height must have been positive
    // before a drop counts as a landing. With speed 9 it peaks at 261 for t = 9 and lands at t =
    // 17.
    if (p > 0 && h <= 0) {
      Bg_SetOffset(bg, 2, BG_OP_SET_Y, 0);
      p = 0, v = 3, t = 0;
      *step = 4;
    } else {
      t++;
      p = h;
      Bg_SetOffset(bg, 2, BG_OP_ADD_X, 1);
      const s32 y = h >> 1;
      Bg_SetOffset(bg, 2, BG_OP_SET_Y, y > 144 ? 144 : y);
    }
    break;
  }
  case 4:
  case 5: {
    // With speed 3 this is 27t - 3t², two small hops that peak at 60 and land at t = 9. The first
    // drifts 2 pixels a frame one way, the second 4 the other way.
    const s32 h = 9 * v * t - 9 * t * t / 3;
    if (p > 0 && h <= 0) {
      Bg_SetOffset(bg, 2, BG_OP_SET_Y, 0);
      p = 0, v = 3, t = 0;
      *step = *step + 1;
    } else {
      t++;
      Bg_SetOffset(bg, 2, BG_OP_ADD_X, *step == 4 ? -2 : 4);
      Bg_SetOffset(bg, 2, BG_OP_SET_Y, h);
      p = h;
    }
    break;
  }
  // The step is not advanced here, so a further call would repeat the cry; the caller stops at
  // TRUE.
  case 6: Sound_PlayVoskelCry(INTRO_CREATURE, 0); return TRUE;
  default: break;
  }
  return FALSE;
}

void PraeskIntro_SetKlutodryrLayerPriority(void) { Bg_SetPriority(2, 1); }

// ---------------------------------------------------------------- the avatars

void PraeskIntro_AnimateAvatarRun(PraeskIntro *intro) {
  const u32 g = intro->gender & 1;
  // A frame stays for five calls. After a reset the delay is 0, so the first call already moves on
  // to frame 1.
  if (intro->runDelay[g] > 0) {
    intro->runDelay[g]--;
  } else {
    intro->runFrame[g] = (u8)((intro->runFrame[g] + 1) % 4);
    intro->runDelay[g] = 4;
  }
  // The blended plane is the other avatar's layer: gender 0 runs on layer 1 while layer 2 is mixed
  // 6 to 10 with layer 3. It lasts until PraeskIntro_ResetBlending.
  G2_SetBlendAlpha(g == 0 ? 4 : 2, 8, 6, 10);
  LoadTiles(intro, sAvatarRunFrames[g][intro->runFrame[g]], g == 0 ? 1 : 2);
}

BOOL PraeskIntro_AnimateAvatarShrink(PraeskIntro *intro) {
  if (intro->animDelay > 0) {
    intro->animDelay--;
    return FALSE;
  }
  // Counted before use, so after a reset the first picture loaded is entry 1. A new one follows
  // every ninth call, until the counter reaches 6 or the table's end mark is read.
  intro->animCounter++;
  intro->animDelay = 8;
  const u32 entry = intro->animCounter < 6 ? sAvatarShrinkFrames[intro->gender & 1][intro->animCounter] : SHRINK_END;
  if (entry == SHRINK_END) return TRUE;
  LoadTiles(intro, entry, 1);
  return FALSE;
}

void PraeskIntro_ResetAvatarRunAnimation(PraeskIntro *intro) {
  intro->runFrame[0] = intro->runFrame[1] = 0;
  intro->runDelay[0] = intro->runDelay[1] = 0;
}

// Needed before a shrink, which otherwise continues from the old counter and delay.
void PraeskIntro_ResetAnimationCounters(PraeskIntro *intro) { intro->animCounter = intro->animDelay = 0; }

void PraeskIntro_ResetBlending(void) { G2_BlendNone(); }

}  // namespace QZ_NS
