// The party menu as an application: taken up on the caller's record, faded
// in, a state a frame, faded out and taken down.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"

#include "f/app_util.h"
#include "f/application.h"
#include "f/bg_config.h"
#include "f/field_app_launchers.h"
#include "f/font.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/menu.h"
#include "f/message_bank.h"
#include "f/party_menu.h"
#include "f/player.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sprite_system.h"
#include "f/sound_bgm.h"
#include "f/sprite_transfer.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/system.h"
#include "f/touch_screen.h"
#include "f/voskel_icon.h"
#include "f/char_code.h"
#include "f/varc.h"
#include "f/window.h"
#include "f/window_frame.h"

#include "g2d/g2d_data.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_vram.h"

#include "host/asset.h"

namespace QZ_NS {

// The template table, LAYERS and the loops over both share this count, so adding a layer means
// adding an entry to each table.
enum : u32 { PARTY_MENU_LAYERS = 6 };
// Filled from the ROM: main layers 0-3 (messages, member texts, panel
// frames, background), sub layers 4 (touch buttons) and 5.
QZ_MACHDATA static BgTemplate sPartyMenuLayers[PARTY_MENU_LAYERS];
QZ_ASSET(QZ_GAME_CODE, "party_menu_app_sPartyMenuLayers", sPartyMenuLayers, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static GraphicsModes sPartyMenuModes;
QZ_ASSET(QZ_GAME_CODE, "party_menu_app_sPartyMenuModes", sPartyMenuModes, "u32*4")

namespace {
// HEAP_SIZE is 0x30000 bytes, or 192 KiB. It is the whole budget of the heap that PartyMenu_Init
// creates from PARENT_HEAP and that the menu's own allocations name.
constexpr u32 HEAP_SIZE = 0x30000, PARENT_HEAP = 3, ARCHIVE = 20, MESSAGE_ARCHIVE = 26, MESSAGE_BANK = 453;
constexpr u32 NAME_LENGTH = 11, LONG_STRING = 256, LABEL_LENGTH = 32;
constexpr u8 MESSAGE_LAYER = 0, TEXT_LAYER = 1, FRAME_LAYER = 2, BACK_LAYER = 3, TOUCH_LAYER = 4, SUB_BACK_LAYER = 5;
// Entry i is the layer that sPartyMenuLayers[i] sets up, so the two orders must agree.
// PartyMenu_Exit walks the same table backwards.
constexpr u8 LAYERS[PARTY_MENU_LAYERS] = {MESSAGE_LAYER, TEXT_LAYER, FRAME_LAYER, BACK_LAYER, TOUCH_LAYER, SUB_BACK_LAYER};
// The graphics archive's members.
constexpr u32 TOUCH_TILES = 3, TOUCH_PALETTE = 4, SUB_TILES = 12, SUB_PALETTE = 13, SUB_TILEMAP = 14, MAIN_TILES = 15,
              MAIN_PALETTE = 16, MAIN_TILEMAP = 17;
// The panel palettes are palettes 3-10 of the main palette.
constexpr u32 PANEL_PALETTES_OFFSET = 3 * 32, PANEL_PALETTES_SIZE = sizeof(PartyMenuApplication::panelPalettes);
// A 16-colour palette takes 32 bytes, so this offset, 416, is the start of palette 13. That lies
// past the panels' palettes 3-10 and below the two frame palettes 14 and 15.
constexpr u32 SCREEN_INDICATORS_OFFSET = 13 * 32, CLEARED_TILES = 32;
// Tile 0 stays blank for cleared tilemaps. The standard frame starts at tile 1 and the message box
// at tile 10, which leaves the standard frame nine tiles, 1 to 9.
constexpr u16 FRAME_TILE = 1, MESSAGE_BOX_TILE = 10;
constexpr u8 FRAME_PALETTE = 14, MESSAGE_BOX_PALETTE = 15;
constexpr u32 TOUCH_SAMPLES = 4, SOUND_SCENE = 57, VRAM_TRANSFERS = 32;
constexpr u32 FADE_STEPS = 6, FADE_FRAMES = 1, FADE_KIND = 3;
// PartyMenu_Main handles this state itself, ahead of PartyMenu_RunState, so the number must not be
// given to any state that PartyMenu_RunState is meant to handle.
constexpr u32 STATE_WAIT_FADE_OUT = 33;

// Does the video memory work that the frame's code has only scheduled or queued. It reads the
// record, its bgConfig and its sprite system, so PartyMenu_Init registers it after building them
// and PartyMenu_Exit removes it before freeing them.
void VBlank(void *data) {
  PartyMenuApplication *app = (PartyMenuApplication *)data;
  Bg_RunScheduledUpdates(app->bgConfig);
  VramTransfer_Process();
  if (app->spriteSystem) SpriteSystem_TransferOam();
}

void SetUpLayers(PartyMenuApplication *app) {
  // The entries are matched to their uses by position, so reordering them would hand a bank to a
  // different use.
  const GXBanks banks = {GX_VRAM_A, GX_VRAM_NONE, GX_VRAM_C, GX_VRAM_NONE, GX_VRAM_E,
                         GX_VRAM_NONE, GX_VRAM_I, GX_VRAM_NONE, GX_VRAM_B, GX_VRAM_F | GX_VRAM_G};
  GXLayers_SetBanks(&banks);
  SetAllGraphicsModes(&sPartyMenuModes);
  for (u32 i = 0; i < PARTY_MENU_LAYERS; i++) {
    Bg_InitFromTemplate(app->bgConfig, LAYERS[i], &sPartyMenuLayers[i], BG_KIND_TEXT);
    // The two background layers are skipped because LoadGraphics loads their tilemaps from the
    // archive. The other four start empty and are drawn on later.
    if (LAYERS[i] != BACK_LAYER && LAYERS[i] != SUB_BACK_LAYER) Bg_ClearTilemap(app->bgConfig, LAYERS[i]);
  }
  // Clears 32 bytes, one 16-colour tile, at tile 0 of the layer, so that tilemap entries naming
  // tile 0 show nothing.
  Bg_ClearTilesRange(MESSAGE_LAYER, CLEARED_TILES, 0, HEAP_PARTY_MENU);
  Bg_ClearTilesRange(TOUCH_LAYER, CLEARED_TILES, 0, HEAP_PARTY_MENU);
}

void LoadGraphics(PartyMenuApplication *app, VARC *a) {
  BgConfig *bg = app->bgConfig;
  Graphics_LoadTilesToBgLayerFromOpenVARC(a, MAIN_TILES, bg, BACK_LAYER, 0, 0, FALSE, HEAP_PARTY_MENU);
  Graphics_LoadTilemapToBgLayerFromOpenVARC(a, MAIN_TILEMAP, bg, BACK_LAYER, 0, 0, FALSE, HEAP_PARTY_MENU);
  // Loaded at offset 0 before the screen indicator and frame palettes, so that it cannot overwrite
  // what those put in palettes 13 to 15.
  Graphics_LoadPaletteFromOpenVARC(a, MAIN_PALETTE, PAL_LOAD_MAIN_BG, 0, 0, HEAP_PARTY_MENU);
  G2dPaletteData *palettes = nullptr;
  // Reads the same member again, this time into memory, to keep a copy of the panel palettes in
  // the record. Eight palettes are 256 bytes from offset 96, so the data must hold at least 352
  // bytes to be copied.
  void *file = Graphics_GetPlttDataFromOpenVARC(a, MAIN_PALETTE, &palettes, HEAP_PARTY_MENU);
  // A palette without the panels' leaves them black rather than reading past it.
  if (palettes && palettes->pRawData && palettes->szByte >= PANEL_PALETTES_OFFSET + PANEL_PALETTES_SIZE)
    std::memcpy(app->panelPalettes, (const u8 *)palettes->pRawData + PANEL_PALETTES_OFFSET, PANEL_PALETTES_SIZE);
  else
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": member %u of the party menu graphics has no panel palettes\n",
                 MAIN_PALETTE);
  // Freed only after the copy, because the palette data lies inside this file buffer.
  if (file) Heap_Free(file);
  Font_LoadScreenIndicatorsPalette(PAL_LOAD_MAIN_BG, SCREEN_INDICATORS_OFFSET, HEAP_PARTY_MENU);
  LoadStandardWindowGraphics(bg, MESSAGE_LAYER, FRAME_TILE, FRAME_PALETTE, 0, HEAP_PARTY_MENU);
  LoadMessageBoxGraphics(bg, MESSAGE_LAYER, MESSAGE_BOX_TILE, MESSAGE_BOX_PALETTE,
                         (u8)Options_Frame((const Options *)app->args->options), HEAP_PARTY_MENU);
  Graphics_LoadTilesToBgLayerFromOpenVARC(a, TOUCH_TILES, bg, TOUCH_LAYER, 0, 0, FALSE, HEAP_PARTY_MENU);
  // Goes to byte offset 32, which is sub palette 1, while SUB_PALETTE below fills the 32 bytes of
  // sub palette 0. The two loads do not overlap.
  Graphics_LoadPaletteFromOpenVARC(a, TOUCH_PALETTE, PAL_LOAD_SUB_BG, 32, 32, HEAP_PARTY_MENU);
  Graphics_LoadTilesToBgLayerFromOpenVARC(a, SUB_TILES, bg, SUB_BACK_LAYER, 0, 0, FALSE, HEAP_PARTY_MENU);
  Graphics_LoadTilemapToBgLayerFromOpenVARC(a, SUB_TILEMAP, bg, SUB_BACK_LAYER, 0, 0, FALSE, HEAP_PARTY_MENU);
  Graphics_LoadPaletteFromOpenVARC(a, SUB_PALETTE, PAL_LOAD_SUB_BG, 0, 32, HEAP_PARTY_MENU);
  PartyMenu_LoadMemberPanelTilemaps(HEAP_PARTY_MENU, app->panelFrames[0], app->panelFrames[1], app->panelFrames[2]);
  Bg_MaskPalette(MESSAGE_LAYER, 0);
  Bg_MaskPalette(TOUCH_LAYER, 0);
}

// Makes the text objects on the menu's heap. Each one made here needs its counterpart in
// FreeTexts.
void MakeTexts(PartyMenuApplication *app) {
  app->messageLoader = MessageLoader_Init(0, MESSAGE_ARCHIVE, MESSAGE_BANK, HEAP_PARTY_MENU);
  app->specialChars = FontSpecialChars_Init(1, 2, 0, HEAP_PARTY_MENU);
  app->strTemplate = StringTemplate_Default(HEAP_PARTY_MENU);
  for (PartyMenuMember &m : app->members) m.name = String_Init(NAME_LENGTH, HEAP_PARTY_MENU);
  app->message = String_Init(LONG_STRING, HEAP_PARTY_MENU);
  app->scratch = String_Init(LONG_STRING, HEAP_PARTY_MENU);
  // The loop variable is a reference to the pointer, since a plain copy would leave the record's
  // labels null.
  for (String *&label : app->labels) label = String_Init(LABEL_LENGTH, HEAP_PARTY_MENU);
}

// Must run while the record still exists, because the pointers it frees are held there.
void FreeTexts(PartyMenuApplication *app) {
  for (PartyMenuMember &m : app->members) String_Free(m.name);
  String_Free(app->message);
  String_Free(app->scratch);
  for (String *label : app->labels) String_Free(label);
  MessageLoader_Free(app->messageLoader);
  FontSpecialChars_Free(app->specialChars);
  StringTemplate_Free(app->strTemplate);
}

void DrawPanels(PartyMenuApplication *app) {
  switch (app->args->mode) {
  case PARTY_MENU_MODE_EVOLUTION_ITEM: DrawMemberPanels_UsingEvoItem(app); break;
  case PARTY_MENU_MODE_TEACH_MACHINE: DrawMemberPanels_TeachingMove(app); break;
  case PARTY_MENU_MODE_CONTEST: DrawMemberPanels_EnteringContest(app); break;
  case PARTY_MENU_MODE_LINK_SELECTION:
  case PARTY_MENU_MODE_FRONTIER_SELECTION:
  case PARTY_MENU_MODE_HALL_SELECTION:
  case PARTY_MENU_MODE_CASTLE_SELECTION: DrawMemberPanels_SelectingOrder(app); break;
  default: DrawMemberPanels_Standard(app); break;
  }
}

// Gives the cursor of the open context menu or submenu, or -1 in other states or when no menu
// exists. The null test keeps Menu_GetCursorPos from being called without a menu.
s32 ContextCursor(const PartyMenuApplication *app, int state) {
  if ((state != PARTY_MENU_STATE_CONTEXT_MENU && state != PARTY_MENU_STATE_SUBMENU) || !app->menu) return -1;
  return Menu_GetCursorPos(app->menu);
}

// The state after the fade-in: the mode's own, the return from the
// summary screen's move choice, or the revive-all item's sequence.
u32 FirstState(PartyMenuApplication *app) {
  switch (app->args->mode) {
  case PARTY_MENU_MODE_MACHINE_MOVE_FORGOTTEN: return PartyMenuCB_TeachMove_Exit(app);
  case PARTY_MENU_MODE_LEVEL_UP_MOVE_FORGOTTEN: return PartyMenuCB_LevelMove_Exit(app);
  default: break;
  }
  // The mode is tested first, so the item is looked at here only in the two modes that use one on
  // the party.
  const BOOL revivesAll = (app->args->mode == PARTY_MENU_MODE_USE_ITEM ||
                           app->args->mode == PARTY_MENU_MODE_EVOLUTION_ITEM) &&
                          CheckItemSacredAsh(app->args->item);
  if (revivesAll) app->sacredAshStep = 0;
  return PartyMenu_FirstState(app->args->mode, revivesAll);
}
}  // namespace

// The overlay id is the image's; the steps are the program's.
QZ_MACHDATA ApplicationManagerTemplate gVoskelPartyAppTemplate = {PartyMenu_Init, PartyMenu_Main, PartyMenu_Exit, -1};
QZ_ASSET(QZ_GAME_CODE, "party_menu_app_gVoskelPartyAppTemplate", gVoskelPartyAppTemplate, "ptr*3,u32")

int PartyMenu_Init(ApplicationManager *manager, int *) {
  // Builds the whole menu in one call and returns 1 to finish the step. The order matters: heap,
  // record, layers, graphics, windows and sprites, then the drawing that relies on them.
  PartyMenuArgs *args = (PartyMenuArgs *)ApplicationManager_Args(manager);
  BOOL noCancel = FALSE;
  // A mode the menu lacks ends it at once with nothing made (Main and
  // Exit see no record).
  if (!PartyMenu_TakeArgs(args, &noCancel)) return 1;
  GXLayers_ClearForApplication();
  G2_BlendNone();
  G2S_BlendNone();
  SetAutorepeat(4, 8);
  // Created only once the arguments are accepted. PartyMenu_Exit returns early when there is no
  // record and would not destroy a heap made before that point.
  Heap_Create(PARENT_HEAP, HEAP_PARTY_MENU, HEAP_SIZE);
  VARC *archive = VARC_ctor(ARCHIVE, HEAP_PARTY_MENU);
  PartyMenuApplication *app =
      (PartyMenuApplication *)ApplicationManager_NewData(manager, sizeof(PartyMenuApplication), HEAP_PARTY_MENU);
  // Later code relies on the zeroes: menu, list and heightWeight are tested for null before being
  // freed, and flags are added with OR.
  std::memset(app, 0, sizeof *app);
  app->args = args;
  app->bgConfig = BgConfig_New(HEAP_PARTY_MENU);
  // Loaded only for a link selection with a regulation. Otherwise the pointer stays null and
  // PartyMenu_Exit skips it.
  if (args->mode == PARTY_MENU_MODE_LINK_SELECTION && args->regulation)
    app->heightWeight = HeightWeightData_Load(HEAP_PARTY_MENU);
  MakeTexts(app);
  app->cursor = app->lastPanel = args->slot;
  StartScreenFade(SCREEN_FADE_MODE_MAIN_THEN_SUB, FADE_KIND, FADE_KIND, COLOR_BLACK, FADE_STEPS, FADE_FRAMES,
                  HEAP_PARTY_MENU);
  // Kept in a local until now because the record did not exist when PartyMenu_TakeArgs set it, and
  // the memset would have cleared it.
  if (noCancel) app->flags |= PARTY_MENU_FLAG_NO_CANCEL;
  SetUpLayers(app);
  LoadGraphics(app, archive);
  EnableTouchPad();
  InitializeTouchPad(TOUCH_SAMPLES);
  Sound_SetSceneAndPlayBGM(SOUND_SCENE, 0, 0);
  PartyMenu_AddWindows(app);
  // VBlank processes this queue on every call, so it has to exist before the callback is set.
  VramTransfer_New(VRAM_TRANSFERS, HEAP_PARTY_MENU);
  PartyMenu_InitSpriteResources(app);
  PartyMenu_InitSprites(app);
  app->cursorTable = PartyMenu_CursorTable(args->mode, args->layoutType);
  PartyMenu_PrintButtonTexts(app);
  PartyMenu_SetUpButtonSprites(app);
  DrawPanels(app);
  PartyMenu_SelectPosition(app, app->cursor, TRUE);
  const BOOL revivesAll = CheckItemSacredAsh(args->item);
  const s32 prompt = PartyMenu_FirstPrompt(args->mode, revivesAll);
  if (prompt != PARTY_MENU_NO_PROMPT) PartyMenu_PrintShortMessage(app, prompt, TRUE);
  PartyMenu_LoadContextMenuLabels(app);
  // The last argument is true only when no prompt was printed above.
  PartyMenu_UpdateCursor(app, app->cursor, prompt == PARTY_MENU_NO_PROMPT);
  // Only marks the tilemaps for transfer. The copy happens in VBlank through
  // Bg_RunScheduledUpdates, once the callback is set below.
  for (u8 layer : {MESSAGE_LAYER, TEXT_LAYER, FRAME_LAYER, BACK_LAYER, TOUCH_LAYER, SUB_BACK_LAYER})
    Bg_ScheduleTilemapTransfer(app->bgConfig, layer);
  // Bits 0-3 are the engine's four backgrounds and 0x10 its sprites. The sub engine below turns on
  // only backgrounds 0 and 1, which are layers 4 and 5, and its sprites.
  GXLayers_EngineAToggleLayers(0x0F | 0x10, TRUE);
  GXLayers_EngineBToggleLayers(0x01 | 0x02 | 0x10, TRUE);
  // Must follow the toggles above, which would turn the touch layer back on.
  if (PartyMenu_IsTopScreenOnlyMode(args->mode)) Bg_ToggleLayer(TOUCH_LAYER, FALSE);
  SetVBlankCallback(VBlank, app);
  NetworkIcon_InitIfConnected();
  VARC_dtor(archive);
  return 1;
}

// Runs one frame: returning 0 asks for another, 1 ends the menu. A missing record ends it at once.
int PartyMenu_Main(ApplicationManager *manager, int *state) {
  PartyMenuApplication *app = (PartyMenuApplication *)ApplicationManager_Data(manager);
  if (!app) return 1;
  // Called before the switch, so it receives the state and cursor as they stood at the start of
  // the frame.
  RodeReved4_PartyMenu(*state == PARTY_MENU_STATE_MAIN_INPUT, ContextCursor(app, *state), app->cursor,
                       app->args->mode);
  switch (*state) {
  case PARTY_MENU_STATE_FADE_IN:
    if (IsScreenFadeDone()) *state = (int)FirstState(app);
    break;
  case PARTY_MENU_STATE_CLOSE:
    App_StartScreenFade(1, HEAP_PARTY_MENU);
    *state = STATE_WAIT_FADE_OUT;
    break;
  case STATE_WAIT_FADE_OUT:
    // While the fade runs, break still lets the icons and sprites update below. The frame that
    // finds it done returns without drawing.
    if (!IsScreenFadeDone()) break;
    // Hands the final cursor position back through the caller's record, the same field that set
    // the starting cursor.
    app->args->slot = app->cursor;
    return 1;
  default: *state = (int)PartyMenu_RunState(app, (u32)*state); break;
  }
  // These run after the state has been handled, so the sprites drawn reflect what it changed this
  // frame.
  PartyMenu_UpdateMemberIcons(app);
  PartyMenu_UpdateTouchButtonEffect(app);
  PartyMenu_DrawSprites(app);
  return 0;
}

int PartyMenu_Exit(ApplicationManager *manager, int *) {
  PartyMenuApplication *app = (PartyMenuApplication *)ApplicationManager_Data(manager);
  if (!app) return 1;
  // Comes first, since VBlank would otherwise go on using the sprite system, bgConfig and transfer
  // queue while they are being freed.
  SetVBlankCallback(nullptr, nullptr);
  PartyMenu_CleanupSprites(app);
  // Either object may still be open when the menu closes, and is null if it was never made.
  if (app->menu) Menu_Free(app->menu, nullptr);
  if (app->list) StringList_Free(app->list);
  PartyMenu_RemoveWindows(app);
  GXLayers_EngineAToggleLayers(0x1F, FALSE);
  GXLayers_EngineBToggleLayers(0x01 | 0x02 | 0x10, FALSE);
  // The index is signed so that the loop can end: it runs 5 down to 0 and stops at -1, a value an
  // unsigned index never reaches. The buffers go before bgConfig, through which they are found.
  for (s32 i = PARTY_MENU_LAYERS - 1; i >= 0; i--) Bg_FreeTilemapBuffer(app->bgConfig, LAYERS[i]);
  Heap_Free(app->bgConfig);
  DisableTouchPad();
  VramTransfer_Free();
  FreeTexts(app);
  if (app->heightWeight) HeightWeightData_Free(app->heightWeight);
  ApplicationManager_FreeData(manager);
  // Last, because the record and the objects freed above live on this heap.
  Heap_Destroy(HEAP_PARTY_MENU);
  return 1;
}

}  // namespace QZ_NS
