// The link battle screens' task: the step machine every mode shares, its
// set-up, waits, fade-out and teardown, and the partner preview, whose
// partner's three panels slide in beside the player's own.
#include "f/link_battle_screen.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/g3.h"
#include "host/asset.h"
#include "gx/gx_vram.h"
#include "os/os_irq.h"

#include "f/app_util.h"
#include "f/bag.h"
#include "f/battle_main.h"
#include "f/battle_recording.h"
#include "f/battle_sprites.h"
#include "f/bg_config.h"
#include "f/field_battle_dto.h"
#include "f/font.h"
#include "f/font_oam.h"
#include "f/graphics.h"
#include "f/g3d_pipeline.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/menu.h"
#include "f/message_bank.h"
#include "f/palette.h"
#include "f/particle_system.h"
#include "f/party.h"
#include "f/party_menu.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/screen_fade.h"
#include "f/sound_effects.h"
#include "f/sprite_system.h"
#include "f/sprite_transfer.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/trainer_data.h"
#include "f/voskel.h"
#include "f/voskel_icon.h"
#include "f/voskel_summary.h"
#include "f/voskel_traits.h"
#include "f/window_frame.h"

namespace QZ_NS {

// Filled from the ROM: the main layers of the preview (0-3) and of the VS
// picture (4-7), and the graphics modes.
QZ_MACHDATA static BgTemplate sLayerTemplates[8];
QZ_ASSET(QZ_GAME_CODE, "link_battle_screen_sLayerTemplates", sLayerTemplates, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static GraphicsModes sGraphicsModes;
QZ_ASSET(QZ_GAME_CODE, "link_battle_screen_sGraphicsModes", sGraphicsModes, "u32*4")
// The preview's panels: four windows each (name, level, HP, HP bar) and
// each panel's place on layer 2, in cells.
QZ_MACHDATA static WindowTemplate sPanelWindowTemplates[LINK_SCREEN_PANELS * LINK_SCREEN_PANEL_WINDOWS];
QZ_ASSET(QZ_GAME_CODE, "link_battle_screen_sPanelWindowTemplates", sPanelWindowTemplates, "u8*6,u16")
QZ_MACHDATA static u8 sPanelPositions[LINK_SCREEN_PANELS][2];
QZ_ASSET(QZ_GAME_CODE, "link_battle_screen_sPanelPositions", sPanelPositions, "u8")
// The sprites: the OAM and character transfer set-up, the manager's room,
// each panel's five sprites and their places (x, y in pixels).
QZ_MACHDATA static RenderOamTemplate sOamTemplate;
QZ_ASSET(QZ_GAME_CODE, "link_battle_screen_sOamTemplate", sOamTemplate, "s32*8")
QZ_MACHDATA static CharTransferTemplateWithModes sCharTemplate;
QZ_ASSET(QZ_GAME_CODE, "link_battle_screen_sCharTemplate", sCharTemplate, "s32,u32*4")
QZ_MACHDATA static SpriteResourceCapacities sSpriteCapacities;
QZ_ASSET(QZ_GAME_CODE, "link_battle_screen_sSpriteCapacities", sSpriteCapacities, "s32*6")
QZ_MACHDATA static LinkSpriteDescription sPanelSprites[LINK_SCREEN_SPRITES];
QZ_ASSET(QZ_GAME_CODE, "link_battle_screen_sPanelSprites", sPanelSprites, "s32*7")
QZ_MACHDATA static u8 sPanelSpritePositions[LINK_SCREEN_PANELS][LINK_SCREEN_PANEL_SPRITES][2];
QZ_ASSET(QZ_GAME_CODE, "link_battle_screen_sPanelSpritePositions", sPanelSpritePositions, "u8")

namespace {

// What a step returns to Task. STEP_STAY runs the same step again next frame, STEP_NEXT moves on
// but leaves the next step for the next frame, and STEP_NEXT_NOW runs the next step within the
// same frame.
enum : u32 {
  STEP_STAY = 0,
  STEP_NEXT = 1,
  STEP_NEXT_NOW = 2,
};

// 512 bytes are 256 colours of two bytes, the whole standard palette of the main backgrounds;
// LoadPreviewGraphics also uses it as the limit for what it copies.
constexpr u32 kTaskPriority = 100, kMainBgPaletteBytes = 512;
// The battle recording's key item.
constexpr u16 kRecordingItem = 465;
// The slide: its sound, 16 frames of 8 pixels, between waits of 32 and 64.
constexpr u16 kSlideSound = 1817;
// 16 frames of 8 pixels make 128 pixels, which is 16 tile columns and so half the screen's width.
// The sprites move by pixels and the tilemaps by whole columns, so the two keep in step only while
// a frame's move is one 8-pixel tile.
constexpr u8 kSlideFrames = 16, kSlidePixels = 8, kPreviewFirstWait = 32, kPreviewLastWait = 64;
// A status mark of 7 is no condition.
constexpr u32 kMarkNone = 7;
// The plane masks have one bit for each plane: 0x0E is bits 1 to 3 for BG1-BG3, and 0x10 is bit 4
// for the sprites.
constexpr u8 kTrioPanels = 3, kPlanesBg123 = 0x0E, kPlaneObj = 0x10;
// The preview's graphics: the party menu's, and its texts.
constexpr u32 kGraphicsArchive = 20, kBackTiles = 15, kBackPalette = 16, kBackTilemap = 17;
constexpr u32 kMessageArchive = 26, kMessageBank = 453, kNameMessage = 8, kMaleMessage = 27, kFemaleMessage = 28;
constexpr u32 kPanelStringChars = 32, kBarPixels = 48;
// kFirstKeptPalette serves twice: it is the first palette row copied aside from the loaded file,
// and the row of panel 0, with panel p using row p + 3. kBarColour is the first of two
// neighbouring colours, 9 and 10.
constexpr u8 kPanelLayer = 2, kBackLayer = 3, kFirstKeptPalette = 3, kBarColour = 9;
constexpr u8 kSlashGlyph = 0, kLevelGlyph = 1, kLeftAligned = 0, kRightAligned = 1;
// The preview's sprites: their resources by archive, member and id.
constexpr u32 kVramMain = 1, kVramTransfers = 64, kPaletteTransfers = 16, kPreviewSprites = 31;
// FX_fx32 has 12 fraction bits, so 4096 is 1.0, one animation frame for each run of the task.
constexpr FX_fx32 kOneFrame = 4096;
// kIdIcons is the id of the icons' cells and animations and also the base of their character ids:
// panel p uses 47113 + p, so panels 0 to 5 fill 47113-47118 and the item's characters follow at
// 47119.
constexpr u32 kIconPalettes = 3, kIdIconPalette = 47112, kIdIcons = 47113;
// Ids are kept apart by kind of resource. 47113 names both the item palette and the icon cells,
// which do not collide because palettes and cells are loaded through separate calls.
constexpr u32 kItemChars = 20, kItemPalette = 21, kItemCells = 19, kItemAnims = 18, kIdItemChars = 47119,
              kIdItemPalette = 47113, kIdItemCells = 47114;
constexpr u32 kStatusArchive = 39, kIdStatusChars = 47120, kIdStatusPalette = 47114, kIdStatusCells = 47115;
constexpr u32 kFrameChars = 2, kFramePalette = 8, kFramePalettes = 2, kFrameCells = 1, kFrameAnims = 0,
              kIdFrameChars = 47121, kIdFramePalette = 47115, kIdFrameCells = 47116;
// The order of a panel's sprites, shared by sPanelSprites, sPanelSpritePositions and the screen's
// sprite array. Sprite i of panel p sits at p * LINK_SCREEN_PANEL_SPRITES + i, so a change of
// order here has to be made in both tables too.
enum : u32 { PANEL_ICON = 0, PANEL_ITEM, PANEL_CAPSULE, PANEL_STATUS, PANEL_FRAME };
// Packs three palette indices into the printer's colour word, a byte for each: Colour(15, 14, 0)
// gives 0x0F0E00.
constexpr u32 Colour(u32 letter, u32 shadow, u32 background) { return letter << 16 | shadow << 8 | background; }

// Build the preview, wait, slide the partner in, wait again, fade out. ov10_0221FE10 stands twice
// because it reads its length from waitFrames, which the step before it sets: 32 frames the first
// time and 64 the second.
QZ_MACHDATA LinkBattleScreenStep sPreviewSteps[] = {ov10_0221FBFC, ov10_0221FE10, ov10_022209E0, ov10_0221FE10,
                                              ov10_02220A34};
QZ_MACHDATA LinkBattleScreenStep sIntroSteps[] = {ov10_0221FC78, ov10_0221FE10, ov10_0221FE48, ov10_02220014,
                                            ov10_02220228};
// The drawn and the decided result share their first four steps and their ending from
// ov10_02220700 on; what lies between them differs.
QZ_MACHDATA LinkBattleScreenStep sDrawnSteps[] = {ov10_0221FD00, ov10_0221FE10, ov10_0221FE48, ov10_02220014,
                                            ov10_022205F4, ov10_02220604, ov10_0221FE10, ov10_022206D8,
                                            ov10_0221FE10, ov10_02220700, ov10_0221FE10, ov10_022208B0,
                                            ov10_02220A34};
QZ_MACHDATA LinkBattleScreenStep sDecidedSteps[] = {
    ov10_0221FD00, ov10_0221FE10, ov10_0221FE48, ov10_02220014, ov10_02220350, ov10_0221FE10, ov10_02220360,
    ov10_022203A0, ov10_022205F4, ov10_02220604, ov10_0221FE10, ov10_02220698, ov10_0221FE10, ov10_0222094C,
    ov10_0221FE10, ov10_02220700, ov10_0221FE10, ov10_022208B0, ov10_02220A34};

// The count comes from the array's own size, so a step can be added to a list without touching a
// number. The screen keeps a pointer to the list, not a copy, so the list has to outlive it; the
// count is stored in eight bits.
template <size_t N>
static void UseSteps(LinkBattleScreen *screen, const LinkBattleScreenStep (&steps)[N]) {
  screen->steps = steps;
  screen->stepCount = (u8)N;
}

// The hardware the screens start from: nothing blended, no callbacks,
// every layer hidden and the main backgrounds' memory cleared.
void CommonSetUp(LinkBattleScreen *screen) {
  BattleIntroDisplay *args = screen->args;
  GXLayers_ClearForApplication();
  // No bank is given to two uses here, and D is left out. A bank added to one slot must not
  // already stand in another.
  const GXBanks banks = {GX_VRAM_A, GX_VRAM_NONE, GX_VRAM_H,          GX_VRAM_NONE,         GX_VRAM_E,
                         GX_VRAM_NONE, GX_VRAM_I, GX_VRAM_NONE, GX_VRAM_B | GX_VRAM_C, GX_VRAM_F | GX_VRAM_G};
  GXLayers_SetBanks(&banks);
  screen->bgConfig = BgConfig_New(args->heapId);
  screen->palette = PaletteData_New(args->heapId);
  // Only the main background buffer is allocated, and Teardown frees just that one. Another buffer
  // allocated here needs its own free there.
  PaletteData_AllocBuffer(screen->palette, PLTTBUF_MAIN_BG, kMainBgPaletteBytes, args->heapId);
  Bg_MaskPalette(BG_LAYER_SUB_0, 0);
  // 8 is the wait ov10_0221FE10 uses until a step sets another. The counter is shared by the
  // steps, so it has to be 0 whenever a new step begins.
  screen->waitFrames = 8, screen->counter = 0, screen->stepIndex = 0;
  switch (args->mode) {
    case BATTLE_INTRO_PARTNER: UseSteps(screen, sPreviewSteps); break;
    case BATTLE_INTRO_TRAINER: UseSteps(screen, sIntroSteps); break;
    // Every mode but the partner preview and the trainer introduction lands here, where the result
    // picks the list: a draw has its own, and all other results share the decided one.
    default:
      if (args->result == BATTLE_RESULT_DRAW) UseSteps(screen, sDrawnSteps);
      else UseSteps(screen, sDecidedSteps);
      ov10_022227A4(screen);
      break;
  }
  // The first step runs on the next call of the task, not in this one.
  screen->mainState = LINK_SCREEN_STEPPING;
}

// Once the fade has ended: everything the screen made is freed, the
// record is marked done and the task ends with its context.
BOOL Teardown(SysTask *task, LinkBattleScreen *screen) {
  // FALSE leaves mainState as it is, so Task asks again on its next run until the fade has ended.
  // Nothing is freed while the picture can still be seen.
  if (!IsScreenFadeDone()) return FALSE;
  // The callback goes first because ov10_02220C64 reads the background config and the palette,
  // both freed below; a blank in between would otherwise use freed memory.
  SetVBlankCallback(nullptr, nullptr);
  if (screen->waitDial) DestroyWaitDial(screen->waitDial);
  if (screen->yesNo) Menu_DestroyForExit(screen->yesNo, screen->args->heapId);
  // Windows belong to the background config and have to be removed while it still exists. The
  // modes fill different members, and the structure starts zeroed, so each one is tested before it
  // is released.
  for (Window *w : {&screen->messageWindow, &screen->questionWindow})
    if (Window_IsInUse(w)) Window_Remove(w);
  for (Window &w : screen->panelWindows)
    if (Window_IsInUse(&w)) Window_Remove(&w);
  if (screen->string) String_Free(screen->string);
  if (screen->strTemplate) StringTemplate_Free(screen->strTemplate);
  if (screen->messages) MessageLoader_Free(screen->messages);
  GXLayers_EngineAToggleLayers(kPlanesBg123 | kPlaneObj, FALSE);
  // The tilemap buffers are reached through the config, so they are freed before it. A layer the
  // mode did not set up has no buffer and is passed over.
  if (screen->bgConfig) {
    for (u8 layer : {3, 2, 1, 0})
      if (Bg_GetTilemapBuffer(screen->bgConfig, layer)) Bg_FreeTilemapBuffer(screen->bgConfig, layer);
    Heap_Free(screen->bgConfig);
  }
  if (screen->particles) ParticleSystem_Free(screen->particles);
  if (screen->particleBlock) Heap_Free(screen->particleBlock);
  if (screen->pipeline) G3DPipelineBuffers_Free(screen->pipeline);
  if (screen->palette) {
    PaletteData_FreeBuffer(screen->palette, PLTTBUF_MAIN_BG);
    PaletteData_Free(screen->palette);
  }
  LinkBattleScreen_FreeSprites(screen);
  // The caller's record is reached through the screen, so it is marked before the screen is freed.
  // From then on the owner may take the screen as finished.
  screen->args->done = 1;
  SysTask_Done(task);
  Heap_Free(screen);
  return TRUE;
}

// Runs once a frame: the set-up, then the steps, then the teardown, as mainState says. Sprite
// animation and drawing follow in the same call, after the steps have moved things.
void Task(SysTask *task, void *data) {
  auto *screen = (LinkBattleScreen *)data;
  switch (screen->mainState) {
    case LINK_SCREEN_SETUP: CommonSetUp(screen); break;
    case LINK_SCREEN_STEPPING:
      for (;;) {
        // Past the end of the list nothing more is called and the screen simply stays up; leaving
        // takes a step that sets mainState, as ov10_02220A34 does.
        if (screen->stepIndex >= screen->stepCount) break;
        const u32 r = screen->steps[screen->stepIndex](screen);
        if (r == STEP_STAY) break;
        // The index moves on after the step has returned, so a step that sets the teardown state
        // is still counted as done. The loop goes round again only for STEP_NEXT_NOW.
        screen->stepIndex++;
        if (r != STEP_NEXT_NOW) break;
      }
      if (screen->args->mode == BATTLE_INTRO_RESULT) ov10_0221F930(screen);
      break;
    default:
      // After a finished teardown the screen is freed memory, so the task has to return at once
      // and must not reach the drawing below.
      if (Teardown(task, screen)) return;
      break;
  }
  // The first step may take several frames to build the sprites, three in the preview. stepIndex
  // stays 0 until it ends, so a half-built set is not drawn.
  if (screen->stepIndex != 0 && screen->spriteManager) {
    for (u32 i = 0; i < screen->spriteCount; i++)
      if (screen->sprites[i]) ManagedSprite_TickNFrames(screen->sprites[i], kOneFrame);
    SpriteSystem_DrawSprites(screen->spriteManager);
  }
  // The preview sets up no 3D layer, so it has no 3D buffers to swap; the other modes ask for a
  // swap every frame.
  if (screen->args->mode != BATTLE_INTRO_PARTNER) G3_RequestSwapBuffers(1, 0);
}

// The half of layers 1 and 2 the partner's side slides into: the left 16
// columns when the partner's panels are on the left.
u32 SlidingColumn(const LinkBattleScreen *screen) {
  return screen->args->flag ? 0 : LINK_SCREEN_PANEL_COLUMNS;
}

// Takes the partner's half of layers 1 and 2 out of the tilemaps and keeps it in savedHalf, so
// that the slide can start from an empty half. It must run after the panels are drawn, or empty
// cells would be saved and later brought back.
void SaveSlidingHalf(LinkBattleScreen *screen) {
  if (!screen->bgConfig) return;
  const u32 first = SlidingColumn(screen);
  for (u32 l = 0; l < 2; l++) {
    auto *map = (u16 *)Bg_GetTilemapBuffer(screen->bgConfig, (u8)(BG_LAYER_MAIN_0 + 1 + l));
    if (!map) continue;
    for (u32 row = 0; row < LINK_SCREEN_ROWS; row++) {
      // A tilemap row is 32 cells, so row 2 of the right half starts at cell 2 * 32 + 16 = 80.
      u16 *line = map + row * 32 + first;
      std::memcpy(screen->savedHalf[l][row], line, sizeof screen->savedHalf[l][row]);
      std::memset(line, 0, sizeof screen->savedHalf[l][row]);
    }
    Bg_ScheduleTilemapTransfer(screen->bgConfig, (u8)(BG_LAYER_MAIN_0 + 1 + l));
  }
}

// n columns of the saved half back on screen: from the left its rightmost
// n at the screen's edge, from the right its leftmost n.
void RestoreColumns(LinkBattleScreen *screen, u32 n) {
  if (!screen->bgConfig) return;
  for (u32 l = 0; l < 2; l++) {
    auto *map = (u16 *)Bg_GetTilemapBuffer(screen->bgConfig, (u8)(BG_LAYER_MAIN_0 + 1 + l));
    if (!map) continue;
    for (u32 row = 0; row < LINK_SCREEN_ROWS; row++) {
      // With n = 1 from the left, saved column 15 appears at screen column 0; from the right,
      // saved column 0 appears at screen column 31. With n = 16 both cases copy the whole half
      // back to where it was taken from. n must not exceed 16.
      if (screen->args->flag)
        std::memcpy(map + row * 32, &screen->savedHalf[l][row][LINK_SCREEN_PANEL_COLUMNS - n], n * sizeof(u16));
      else
        std::memcpy(map + row * 32 + 32 - n, screen->savedHalf[l][row], n * sizeof(u16));
    }
    Bg_ScheduleTilemapTransfer(screen->bgConfig, (u8)(BG_LAYER_MAIN_0 + 1 + l));
  }
}

// Copies what the panel shows out of the party member, so that the icons, bars and marks can be
// drawn from the panel record alone. The record has to be zeroed beforehand, because a species of
// 0 leaves most fields untouched.
void FillPanel(LinkPanelInfo *panel, Voskel *v) {
  panel->species = (u16)Voskel_GetValue(v, VOSKEL_VALUE_SPECIES, nullptr);
  panel->iconMember = (s32)Voskel_IconSpriteIndex(v);
  if (!panel->species) return;
  panel->curHP = (u16)Voskel_GetValue(v, VOSKEL_VALUE_CURRENT_HP, nullptr);
  panel->maxHP = (u16)Voskel_GetValue(v, VOSKEL_VALUE_MAX_HP, nullptr);
  panel->heldItem = (u16)Voskel_GetValue(v, VOSKEL_VALUE_HELD_ITEM, nullptr);
  panel->level = (u8)Voskel_GetValue(v, VOSKEL_VALUE_LEVEL, nullptr);
  panel->gender = Voskel_GetGender(v);
  // The value is turned round: 1 from the getter means the gender may be shown, so hideGender
  // becomes 0; anything else hides it.
  panel->hideGender = Voskel_GetValue(v, VOSKEL_VALUE_SHOWS_GENDER, nullptr) == 1 ? 0 : 1;
  panel->isEgg = (u8)Voskel_GetValue(v, VOSKEL_VALUE_IS_EGG, nullptr);
  panel->capsule = (u8)Voskel_GetValue(v, VOSKEL_VALUE_BALL_CAPSULE_ID, nullptr);
  panel->form = (u8)Voskel_GetValue(v, VOSKEL_VALUE_FORM, nullptr);
  panel->statusMark = (s32)VoskelSummaryScreen_StatusIconAnimIdx(v);
}

// Panels 0-2 belong to parties[0] and 3-5 to parties[2]. Panel 4 gives 4 / 3 * 2 = 2 and slot 4 %
// 3 = 1. A missing party or a slot past its count gives null.
Voskel *PanelVoskel(LinkBattleScreen *screen, u32 panel) {
  Party *party = screen->args->parties[panel / kTrioPanels * 2];
  const u32 slot = panel % kTrioPanels;
  return party && slot < (u32)Party_GetCurrentCount(party) ? Party_GetVoskelBySlotIndex(party, (s32)slot) : nullptr;
}

// The back layer's picture, the background palette (its rows 3-5 kept for
// the panels) and the three panel tilemaps.
void LoadPreviewGraphics(LinkBattleScreen *screen) {
  const u32 heap = screen->args->heapId;
  if (screen->bgConfig) {
    Graphics_LoadTilesToBgLayer(kGraphicsArchive, kBackTiles, screen->bgConfig, kBackLayer, 0, 0, FALSE, heap);
    Graphics_LoadTilemapToBgLayer(kGraphicsArchive, kBackTilemap, screen->bgConfig, kBackLayer, 0, 0, FALSE, heap);
  }
  G2dPaletteData *pltt = nullptr;
  if (void *file = Graphics_GetPlttData(kGraphicsArchive, kBackPalette, &pltt, heap)) {
    if (pltt && pltt->pRawData) {
      // The size comes from the file, so it is cut to the 512 bytes the buffer holds.
      const u32 bytes = pltt->szByte < kMainBgPaletteBytes ? pltt->szByte : kMainBgPaletteBytes;
      if (screen->palette) PaletteData_LoadBuffer(screen->palette, pltt->pRawData, PLTTBUF_MAIN_BG, 0, bytes);
      const u32 from = kFirstKeptPalette * sizeof screen->keptPalettes[0];
      // A shorter file fills only as much of keptPalettes as it has beyond row 3. These copies are
      // needed because ov10_02221AE4 later writes the panels' own colours over rows 3 to 8, rows
      // 3-5 among them.
      if (bytes > from)
        std::memcpy(screen->keptPalettes, (const u8 *)pltt->pRawData + from,
                    bytes - from < sizeof screen->keptPalettes ? bytes - from : sizeof screen->keptPalettes);
    }
    // pltt points into the loaded file, so the file is freed only after both copies have been
    // made.
    Heap_Free(file);
  }
  PartyMenu_LoadMemberPanelTilemaps(heap, screen->panelTilemaps[0], screen->panelTilemaps[1],
                                    screen->panelTilemaps[2]);
}

void Print(Window *w, u32 font, const String *text, u32 x, u32 y, u32 colour) {
  if (text) Text_AddPrinterWithParamsAndColor(w, font, text, x, y, TEXT_SPEED_NO_TRANSFER, colour, nullptr);
}

// The bar's two colours in the window's palette follow its band: the low
// bar's, the middle one's (the partner's row) or the full one's.
void DrawHPBar(LinkBattleScreen *screen, Window *w, const LinkPanelInfo &panel) {
  // Band 1 takes the colours of kept row 2, band 2 those of kept row 1, and all others those of
  // kept row 0. Just colours 9 and 10 of the window's row are replaced, so its text and frame
  // colours stay.
  const u8 band = HealthBar_Color(panel.curHP, panel.maxHP, kBarPixels);
  const u16 *kept = screen->keptPalettes[band == 1 ? 2 : band == 2 ? 1 : 0];
  if (screen->palette)
    PaletteData_LoadBuffer(screen->palette, kept + kBarColour, PLTTBUF_MAIN_BG, (u32)w->palette * 16 + kBarColour,
                           2 * sizeof(u16));
  u16 width = App_PixelCount(panel.curHP, panel.maxHP, kBarPixels);
  // A member with HP left shows at least one pixel: 1 of 400 HP is about 0.12 of a pixel on a
  // 48-pixel bar and would otherwise look fainted. With no HP nothing is filled.
  if (panel.curHP && !width) width = 1;
  if (!width) return;
  Window_FillRectWithColor(w, kBarColour + 1, 0, 2, width, 1);
  Window_FillRectWithColor(w, kBarColour, 0, 3, width, 2);
  Window_FillRectWithColor(w, kBarColour + 1, 0, 5, width, 1);
}

// The icons' palettes, cells and animations and each panel's icon; the
// held-item and capsule marks, the status marks and the panel frame.
void LoadPanelSpriteResources(LinkBattleScreen *screen) {
  SpriteSystem *sys = screen->spriteSystem;
  SpriteManager *man = screen->spriteManager;
  if (!sys || !man) return;
  SpriteSystem_LoadPlttResObj(sys, man, VOSK_ICON_ARCHIVE, VoskIconPalettesFileIndex(), FALSE, kIconPalettes, kVramMain,
                              kIdIconPalette);
  SpriteSystem_LoadCellResObj(sys, man, VOSK_ICON_ARCHIVE, VoskIcon32KCellsFileIndex(), FALSE, kIdIcons);
  SpriteSystem_LoadAnimResObj(sys, man, VOSK_ICON_ARCHIVE, VoskIcon32KAnimationFileIndex(), FALSE, kIdIcons);
  // Empty panels load an icon as well, because ov10_02221EEC makes their sprites before hiding
  // them. Their iconMember is whatever ov10_02221D14 left, 0 for a slot with no member.
  for (u32 p = 0; p < LINK_SCREEN_PANELS; p++)
    SpriteSystem_LoadCharResObj(sys, man, VOSK_ICON_ARCHIVE, (u32)screen->panels[p].iconMember, FALSE, kVramMain,
                                (s32)(kIdIcons + p));
  SpriteSystem_LoadCharResObj(sys, man, kGraphicsArchive, kItemChars, FALSE, kVramMain, kIdItemChars);
  SpriteSystem_LoadPlttResObj(sys, man, kGraphicsArchive, kItemPalette, FALSE, 1, kVramMain, kIdItemPalette);
  // Cells and animations of one set share an id, here kIdItemCells for both; the status marks and
  // the frame do the same.
  SpriteSystem_LoadCellResObj(sys, man, kGraphicsArchive, kItemCells, FALSE, kIdItemCells);
  SpriteSystem_LoadAnimResObj(sys, man, kGraphicsArchive, kItemAnims, FALSE, kIdItemCells);
  SpriteSystem_LoadCharResObj(sys, man, kStatusArchive, VoskelSummaryScreen_StatusIconChar(), FALSE, kVramMain,
                              kIdStatusChars);
  SpriteSystem_LoadPlttResObj(sys, man, kStatusArchive, VoskelSummaryScreen_StatusIconPltt(), FALSE, 1, kVramMain,
                              kIdStatusPalette);
  SpriteSystem_LoadCellResObj(sys, man, kStatusArchive, VoskelSummaryScreen_StatusIconCell(), FALSE, kIdStatusCells);
  SpriteSystem_LoadAnimResObj(sys, man, kStatusArchive, VoskelSummaryScreen_StatusIconAnim(), FALSE, kIdStatusCells);
  SpriteSystem_LoadCharResObj(sys, man, kGraphicsArchive, kFrameChars, FALSE, kVramMain, kIdFrameChars);
  SpriteSystem_LoadPlttResObj(sys, man, kGraphicsArchive, kFramePalette, FALSE, kFramePalettes, kVramMain,
                              kIdFramePalette);
  SpriteSystem_LoadCellResObj(sys, man, kGraphicsArchive, kFrameCells, FALSE, kIdFrameCells);
  SpriteSystem_LoadAnimResObj(sys, man, kGraphicsArchive, kFrameAnims, FALSE, kIdFrameCells);
}

// The animation is set only on a shown sprite. Callers rely on this when they pass a number that
// means nothing while hidden, such as the status mark 7 for no condition.
void Show(ManagedSprite *sprite, BOOL shown, u32 anim = 0) {
  if (!sprite) return;
  ManagedSprite_SetDrawFlag(sprite, shown);
  if (shown) ManagedSprite_SetAnim(sprite, anim);
}

}  // namespace

// The vertical blank callback: what the task prepared during the frame is moved to video memory,
// palettes and OAM here, while the display is not reading them.
void ov10_02220C64(void *data) {
  auto *screen = (LinkBattleScreen *)data;
  if (screen->bgConfig) Bg_RunScheduledUpdates(screen->bgConfig);
  if (screen->palette) PaletteData_CommitFadedBuffers(screen->palette);
  VramTransfer_Process();
  SpriteSystem_TransferOam();
  // Records that the interrupt was handled; code waiting for the vertical blank through the OS
  // waits on this flag.
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
}

// Sets the graphics modes and one main layer, with an empty tilemap. The modes are set again on
// each call, so the bg0Is3D of the last call is the one that holds.
void LinkBattleScreen_InitLayer(LinkBattleScreen *screen, u8 layer, BOOL bg0Is3D) {
  if (!screen->bgConfig || layer > 3) return;
  // A copy is changed, so the table itself keeps its own bg0Is3D.
  GraphicsModes modes = sGraphicsModes;
  modes.bg0Is3D = bg0Is3D;
  SetAllGraphicsModes(&modes);
  // The preview takes templates 0-3 and the other modes 4-7: layer 2 uses entry 2 in the preview
  // and entry 6 elsewhere. The check against 3 above keeps a layer from reaching into the other
  // set.
  const u32 set = screen->args->mode == BATTLE_INTRO_PARTNER ? 0 : 4;
  Bg_InitFromTemplate(screen->bgConfig, layer, &sLayerTemplates[set + layer], BG_KIND_TEXT);
  Bg_ClearTilemap(screen->bgConfig, layer);
}

// Starts the screen and returns at once; the work happens in Task. The caller's record is kept by
// pointer and must live until done is set, as Teardown writes to it. A failed start also sets
// done, so the caller does not wait for a screen that never comes.
void ov10_0221F800(BattleIntroDisplay *args) {
  auto *screen = (LinkBattleScreen *)Heap_Alloc(args->heapId, sizeof(LinkBattleScreen));
  if (!screen) {
    // Nothing to show with: the battle goes on without the screen.
    args->done = 1;
    return;
  }
  std::memset(screen, 0, sizeof *screen);
  screen->args = args;
  screen->mainState = LINK_SCREEN_SETUP;
  screen->recordingAllowed = sub_0202FAC0();
  // Two conditions have to hold: sub_0202FAC0 must allow recording, and the bag must hold at least
  // one of the recording's key item. Without a save to look in, the first answer stands.
  if (screen->recordingAllowed && args->battleSetup && args->battleSetup->saveData)
    screen->recordingAllowed =
        Bag_CanRemoveItem(SaveData_GetBag(args->battleSetup->saveData), kRecordingItem, 1, args->heapId);
  if (!SysTask_Start(Task, screen, kTaskPriority)) {
    Heap_Free(screen);
    args->done = 1;
  }
}

// The shared wait: first for the screen fade, then for waitFrames more calls. With waitFrames at
// 8, eight calls only count and the ninth moves on. The counter goes back to 0 for the next step.
u32 ov10_0221FE10(LinkBattleScreen *screen) {
  if (!IsScreenFadeDone()) return STEP_STAY;
  if (screen->counter == screen->waitFrames) {
    screen->counter = 0;
    return STEP_NEXT;
  }
  screen->counter++;
  return STEP_STAY;
}

// Starts the fade-out and hands over to Teardown, which Task calls from its next run on.
u32 ov10_02220A34(LinkBattleScreen *screen) {
  App_StartScreenFade(TRUE, screen->args->heapId);
  screen->mainState = LINK_SCREEN_TEARDOWN;
  return STEP_NEXT;
}

// Chooses the icon's animation. No HP comes before any condition, and a condition before the HP
// bands; marks 0 and 7 do not count as one here. The bands run the other way from the animations:
// band 4 gives 1 and band 1 gives 4.
u32 ov10_02221E84(const LinkPanelInfo *panel) {
  if (panel->curHP == 0) return 0;
  if (panel->statusMark != (s32)kMarkNone && panel->statusMark != 0) return 5;
  switch (HealthBar_Color(panel->curHP, panel->maxHP, 48)) {
    case 4: return 1;
    case 3: return 2;
    case 2: return 3;
    case 1: return 4;
    default: return 0;
  }
}

// Refills all the panel records, three from each of parties[0] and parties[2]. Members past the
// third of a party are not shown.
void ov10_02221D14(LinkBattleScreen *screen) {
  std::memset(screen->panels, 0, sizeof screen->panels);
  for (u32 half = 0; half < 2; half++) {
    Party *party = screen->args->parties[half * 2];
    const u32 count = party ? Party_GetCurrentCount(party) : 0;
    for (u32 slot = 0; slot < kTrioPanels; slot++) {
      LinkPanelInfo *panel = &screen->panels[half * kTrioPanels + slot];
      if (slot < count) FillPanel(panel, Party_GetVoskelBySlotIndex(party, (s32)slot));
      // Zeroing leaves a mark of 0, which would count as a status to show, so an empty panel is
      // given 7 instead.
      if (!panel->species) panel->statusMark = (s32)kMarkNone;
    }
  }
}

void ov10_02221AE4(LinkBattleScreen *screen) {
  if (!screen->bgConfig) return;
  for (u32 p = 0; p < LINK_SCREEN_PANELS; p++) {
    const LinkPanelInfo &panel = screen->panels[p];
    // Tilemap 2 is the empty panel, 0 the first panel of each trio and 1 the other two: panels 0
    // and 3 use tilemap 0 when they are filled.
    const u16 *map = screen->panelTilemaps[!panel.species ? 2 : p % kTrioPanels == 0 ? 0 : 1];
    const u8 x = sPanelPositions[p][0], y = sPanelPositions[p][1];
    Bg_CopyToTilemapRect(screen->bgConfig, kPanelLayer, x, y, LINK_SCREEN_PANEL_COLUMNS, LINK_SCREEN_PANEL_ROWS, map,
                         0, 0, LINK_SCREEN_PANEL_COLUMNS, LINK_SCREEN_PANEL_ROWS);
    if (!panel.species) continue;
    // Each filled panel has a row of its own, panel 0 row 3 up to panel 5 row 8, so that colours
    // such as the HP bar's can differ between panels.
    const u8 palette = (u8)(p + kFirstKeptPalette);
    Bg_ChangeTilemapRectPalette(screen->bgConfig, kPanelLayer, x, y, LINK_SCREEN_PANEL_COLUMNS,
                                LINK_SCREEN_PANEL_ROWS, palette);
    // The partner's side in its own colour, whichever side it is on.
    const bool partner = (p < kTrioPanels && screen->args->flag == 1) || (p >= kTrioPanels && screen->args->flag == 0);
    if (screen->palette)
      PaletteData_LoadBuffer(screen->palette, screen->keptPalettes[partner ? 1 : 0], PLTTBUF_MAIN_BG, palette * 16u,
                             sizeof screen->keptPalettes[0]);
  }
  Bg_ScheduleTilemapTransfer(screen->bgConfig, kPanelLayer);
}

// Writes names, genders, levels and HP into the panels' windows. The windows have to be added
// first; a panel with a window missing is skipped whole. It runs after ov10_02221AE4, which loads
// full palette rows and would overwrite bar colours already placed in them.
void ov10_02222720(LinkBattleScreen *screen) {
  const u32 heap = screen->args->heapId;
  MessageLoader *messages = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, kMessageArchive, kMessageBank, heap);
  FontSpecialChars *glyphs = FontSpecialChars_Init(15, 14, 0, heap);
  StringTemplate *strTemplate = StringTemplate_Default(heap);
  String *text = String_Init(kPanelStringChars, heap);
  // If one of the four helpers could not be made, the loop does not run and those that were made
  // are still freed below.
  for (u32 p = 0; p < LINK_SCREEN_PANELS && messages && glyphs && strTemplate && text; p++) {
    const LinkPanelInfo &panel = screen->panels[p];
    Window *w = &screen->panelWindows[p * LINK_SCREEN_PANEL_WINDOWS];
    Voskel *v = PanelVoskel(screen, p);
    if (!panel.species || !v) continue;
    bool ready = true;
    for (u32 i = 0; i < LINK_SCREEN_PANEL_WINDOWS; i++) ready = ready && Window_IsInUse(&w[i]);
    if (!ready) continue;
    for (u32 i = 0; i < LINK_SCREEN_PANEL_WINDOWS; i++) Window_FillTilemap(&w[i], 0);
    // Each panel has its own name message, 8 + p, so panel 5 uses message 13. The nickname goes
    // into the template's slot 0.
    if (String *name = MessageLoader_GetNewString(messages, kNameMessage + p)) {
      StringTemplate_SetNickname(strTemplate, 0, Voskel_GetBoxVoskel(v));
      StringTemplate_Format(strTemplate, text, name);
      Print(&w[0], 0, text, 0, 0, Colour(15, 14, 0));
      String_Free(name);
    }
    if (!panel.hideGender && panel.gender != GENDER_NONE) {
      const bool male = panel.gender == GENDER_MALE;
      MessageLoader_GetString(messages, male ? kMaleMessage : kFemaleMessage, text);
      Print(&w[0], 0, text, 64, 0, male ? Colour(3, 4, 0) : Colour(5, 6, 0));
    }
    FontSpecialChars_DrawPartyScreenText(glyphs, kLevelGlyph, panel.level, 3, kLeftAligned, &w[1], 0, 2);
    // Current HP is right-aligned in three digits from x 0, the slash stands at 24 and the maximum
    // starts at 32, left-aligned, so both numbers stay close to the slash whatever their length.
    FontSpecialChars_DrawPartyScreenHPText(glyphs, panel.curHP, 3, kRightAligned, &w[2], 0, 2);
    FontSpecialChars_DrawPartyScreenLevelText(glyphs, kSlashGlyph, &w[2], 24, 2);
    FontSpecialChars_DrawPartyScreenHPText(glyphs, panel.maxHP, 3, kLeftAligned, &w[2], 32, 2);
    DrawHPBar(screen, &w[3], panel);
    // The windows are queued once all four are drawn, so a half-drawn panel is not sent.
    for (u32 i = 0; i < LINK_SCREEN_PANEL_WINDOWS; i++) Window_ScheduleCopyToVRAM(&w[i]);
  }
  if (text) String_Free(text);
  if (strTemplate) StringTemplate_Free(strTemplate);
  if (glyphs) FontSpecialChars_Free(glyphs);
  if (messages) MessageLoader_Free(messages);
}

// Builds the preview over three calls, counted by counter: layers and graphics, then sprites, then
// panels and texts. Only the last call returns STEP_NEXT, which keeps Task from drawing the
// sprites until all is ready.
u32 ov10_0221FBFC(LinkBattleScreen *screen) {
  switch (screen->counter) {
    case 0:
      for (u8 layer = 1; layer <= 3; layer++) LinkBattleScreen_InitLayer(screen, layer, FALSE);
      GXLayers_EngineAToggleLayers(kPlanesBg123, TRUE);
      LoadPreviewGraphics(screen);
      screen->counter++;
      return STEP_STAY;
    case 1:
      // The panel records come first: the sprite resources need their icon numbers, and
      // ov10_02221EEC then needs both the records and the resources.
      ov10_02221D14(screen);
      ov10_02220B00(screen, kPreviewSprites);
      LoadPanelSpriteResources(screen);
      for (u32 p = 0; p < LINK_SCREEN_PANELS; p++) ov10_02221EEC(screen, p);
      // 16 steps put the partner's sprites 128 pixels out from their places, where the slide
      // begins.
      ov10_02222340(screen, kSlideFrames);
      screen->spriteCount = LINK_SCREEN_SPRITES;
      screen->counter++;
      return STEP_STAY;
    default:
      // The next step is the shared wait, which counts from 0 with the same counter, so both
      // values are set for it here.
      screen->counter = 0;
      screen->waitFrames = kPreviewFirstWait;
      ov10_02221AE4(screen);
      if (screen->bgConfig)
        for (u32 i = 0; i < LINK_SCREEN_PANELS * LINK_SCREEN_PANEL_WINDOWS; i++)
          Window_AddFromTemplate(screen->bgConfig, &screen->panelWindows[i], &sPanelWindowTemplates[i]);
      ov10_02222720(screen);
      if (screen->palette) PaletteData_SelectAll(screen->palette, TRUE);
      SaveSlidingHalf(screen);
      // -128 when the partner comes from the left and 128 from the right, the same distance as the
      // sprites.
      screen->trioOffset = (s16)(screen->args->flag ? -kSlidePixels * kSlideFrames : kSlidePixels * kSlideFrames);
      NetworkIcon_Init();
      App_StartScreenFade(FALSE, screen->args->heapId);
      // The callback is set last, so the first blank that uses it finds finished tilemaps and
      // palettes.
      SetVBlankCallback(ov10_02220C64, screen);
      return STEP_NEXT;
  }
}

// The slide. The first call plays the sound, and each of the 16 moving calls brings in one more
// column: n = 1 leaves 120 pixels to go, n = 8 leaves 64 and n = 16 none. The seventeenth call
// only sets up the closing wait.
u32 ov10_022209E0(LinkBattleScreen *screen) {
  if (screen->counter == 0) Sound_PlayEffect(kSlideSound);
  if (screen->counter++ < kSlideFrames) {
    const s32 n = screen->counter;
    const s32 away = kSlidePixels * (kSlideFrames - n);
    screen->trioOffset = (s16)(screen->args->flag ? -away : away);
    ov10_02222340(screen, kSlideFrames - n);
    // The columns and the sprites use the same n, so icons and panels arrive together.
    RestoreColumns(screen, (u32)n);
    return STEP_STAY;
  }
  screen->counter = 0;
  screen->waitFrames = kPreviewLastWait;
  return STEP_NEXT;
}

// Makes the sprite system, its manager and the transfer queue. The capacity limits both the
// character transfers and the sprites. If the manager fails, the system stays for
// LinkBattleScreen_FreeSprites to free, and ov10_02220BA0 returns null for every sprite.
void ov10_02220B00(LinkBattleScreen *screen, s32 capacity) {
  const u32 heap = screen->args->heapId;
  VramTransfer_New(kVramTransfers, heap);
  screen->spriteSystem = SpriteSystem_Alloc(heap);
  if (!screen->spriteSystem) {
    // The transfers go with the system at teardown: without one, now.
    VramTransfer_Free();
    return;
  }
  CharTransferTemplateWithModes chars = sCharTemplate;
  chars.maxTasks = capacity;
  SpriteSystem_Init(screen->spriteSystem, &sOamTemplate, &chars, kPaletteTransfers);
  screen->spriteManager = SpriteManager_New(screen->spriteSystem);
  if (!screen->spriteManager) return;
  SpriteSystem_InitSprites(screen->spriteSystem, screen->spriteManager, capacity);
  SpriteSystem_InitManagerWithCapacities(screen->spriteSystem, screen->spriteManager, &sSpriteCapacities);
  GXLayers_EngineAToggleLayers(kPlaneObj, TRUE);
}

// Makes one sprite from its description, using resources that must already be loaded under the ids
// it names. It may return null, so callers test the result; the position is left for them to set.
ManagedSprite *ov10_02220BA0(LinkBattleScreen *screen, const LinkSpriteDescription *desc) {
  if (!screen->spriteSystem || !screen->spriteManager) return nullptr;
  SpriteTemplate t{};
  t.priority = desc->priority;
  t.plttIdx = desc->paletteIndex;
  t.vramType = kVramMain;
  // -1 marks the last two resource kinds as unused.
  const s32 resources[SPRITE_RESOURCE_MAX] = {desc->chars, desc->palette, desc->cells, desc->anims, -1, -1};
  for (u32 i = 0; i < SPRITE_RESOURCE_MAX; i++) t.resources[i] = resources[i];
  t.bgPriority = desc->bgPriority;
  // Without its resources a sprite has nothing to draw: none is kept.
  return KeepMadeSprite(SpriteSystem_NewSprite(screen->spriteSystem, screen->spriteManager, &t));
}

// Frees from the users down to what they use: texts before their manager, sprites before the
// resources, and the system before the transfers. Pointers and the count are cleared, so a second
// call finds nothing to free and Task nothing to draw.
void LinkBattleScreen_FreeSprites(LinkBattleScreen *screen) {
  for (FontOAM *&text : screen->texts) {
    if (text) FontOAM_Delete(text);
    text = nullptr;
  }
  if (screen->textManager) FontOAMManager_Free(screen->textManager);
  screen->textManager = nullptr;
  for (ManagedSprite *&sprite : screen->sprites) {
    if (sprite) Sprite_DeleteAndFreeResources(sprite);
    sprite = nullptr;
  }
  screen->spriteCount = 0;
  // The transfers are freed only together with a system, since ov10_02220B00 has already freed
  // them when it could not make one.
  if (screen->spriteSystem) {
    if (screen->spriteManager) SpriteSystem_FreeResourcesAndManager(screen->spriteSystem, screen->spriteManager);
    SpriteSystem_Free(screen->spriteSystem);
    VramTransfer_Free();
  }
  screen->spriteManager = nullptr;
  screen->spriteSystem = nullptr;
}

// Makes one panel's sprites and sets them to match its record. An empty panel's sprites are made
// as well but hidden, so the array keeps its fixed layout.
void ov10_02221EEC(LinkBattleScreen *screen, u32 p) {
  const LinkPanelInfo &panel = screen->panels[p];
  ManagedSprite **sprites = &screen->sprites[p * LINK_SCREEN_PANEL_SPRITES];
  for (u32 i = 0; i < LINK_SCREEN_PANEL_SPRITES; i++) {
    sprites[i] = ov10_02220BA0(screen, &sPanelSprites[p * LINK_SCREEN_PANEL_SPRITES + i]);
    if (sprites[i])
      ManagedSprite_SetPositionXY(sprites[i], sPanelSpritePositions[p][i][0], sPanelSpritePositions[p][i][1]);
  }
  if (!panel.species) {
    for (u32 i = 0; i < LINK_SCREEN_PANEL_SPRITES; i++) Show(sprites[i], FALSE);
    return;
  }
  if (ManagedSprite *icon = sprites[PANEL_ICON]) {
    // The icons share one set of three palettes, so species, form and egg decide which of them
    // this icon uses.
    Sprite_SetExplicitPaletteOffsetAutoAdjust(icon->sprite, VoskIconPaletteIndex(panel.species, panel.form, panel.isEgg));
    Show(icon, TRUE, ov10_02221E84(&panel));
  }
  // Animation 0 marks an ordinary item and 1 mail; the capsule mark below uses animation 2.
  Show(sprites[PANEL_ITEM], panel.heldItem != 0, Item_IsMail(panel.heldItem) ? 1 : 0);
  Show(sprites[PANEL_CAPSULE], panel.capsule != 0, 2);
  Show(sprites[PANEL_STATUS], panel.statusMark != (s32)kMarkNone, (u32)panel.statusMark);
  Show(sprites[PANEL_FRAME], TRUE);
}

// Places the partner's three panels of sprites a number of 8-pixel steps away from home, to the
// left or the right. Positions are worked out from the table each time and not from the last
// frame, so no error builds up and 0 steps puts them exactly in place. The player's own sprites
// are not touched.
void ov10_02222340(LinkBattleScreen *screen, s32 steps) {
  const bool fromLeft = screen->args->flag == 1;
  const u32 first = fromLeft ? 0 : kTrioPanels;
  const s32 dx = (fromLeft ? -1 : 1) * kSlidePixels * steps;
  for (u32 p = first; p < first + kTrioPanels; p++)
    for (u32 i = 0; i < LINK_SCREEN_PANEL_SPRITES; i++)
      if (ManagedSprite *sprite = screen->sprites[p * LINK_SCREEN_PANEL_SPRITES + i])
        ManagedSprite_SetPositionXY(sprite, (s16)(sPanelSpritePositions[p][i][0] + dx), sPanelSpritePositions[p][i][1]);
}

}  // namespace QZ_NS
