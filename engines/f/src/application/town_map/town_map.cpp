// The town map's frame: the region on the top screen with a cursor that
// steps a block at a time, the name bar, the bottom screen switched by
// touch between the zoom button and the zoomed map with the signpost and
// description of the hovered place, fly mode's choice of a destination,
// and the pilot's hooks.
#include "f/town_map.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"

#include "f/application.h"
#include "f/font.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/hw_window.h"
#include "f/map_header.h"
#include "f/map_matrix.h"
#include "f/message_bank.h"
#include "f/screen_data.h"
#include "f/screen_fade.h"
#include "f/sound_bgm.h"
#include "f/sound_effects.h"
#include "f/sprite_system.h"
#include "f/sprite_transfer.h"
#include "f/string.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/touch_screen.h"
#include "f/window_frame.h"

#include "host/asset.h"

namespace QZ_NS {

QZ_MACHDATA ApplicationManagerTemplate gTownMapAppTemplate = {TownMap_Init, TownMap_Main, TownMap_Exit, -1};
QZ_ASSET(QZ_GAME_CODE, "town_map_gTownMapAppTemplate", gTownMapAppTemplate, "ptr*3,u32")

// The mode rows are the program's; the block file's path, the graphics
// modes and the layers are filled from the ROM.
QZ_MACHDATA static TownMapConstants sAppFunctionSets = {
    {
        {TownMap_CreateGraphicsMan, TownMap_LoadGraphics, TownMap_FadeInBothScreens, TownMap_FadeOutBothScreens,
         TownMap_HandleInput_Item, TownMap_UpdateBottomScreen, TownMap_UpdateFlyLocationSprites, TownMap_FreeGraphics,
         TownMap_UpdateDisplayedLocationInfo},
        {TownMap_CreateGraphicsMan, TownMap_LoadGraphics, TownMap_FadeInBothScreens, TownMap_FadeOutBothScreens,
         TownMap_HandleInput_Fly, TownMap_UpdateBottomScreen, TownMap_UpdateFlyLocationSprites, TownMap_FreeGraphics,
         TownMap_UpdateDisplayedLocationInfo},
        {TownMap_CreateGraphicsMan, TownMap_LoadGraphics, TownMap_FadeInTopScreen, TownMap_FadeOutTopScreen,
         TownMap_HandleInput_WallMap, TownMap_UpdateBottomScreen, TownMap_UpdateFlyLocationSprites,
         TownMap_FreeGraphics, TownMap_UpdateDisplayedLocationInfo},
    },
    {},
    {},
    {},
    0,
};
#define TOWN_MAP_LAYER "s32*2,u32*2,u8*8,u32,"
QZ_ASSET(QZ_GAME_CODE, "town_map_sAppFunctionSets", sAppFunctionSets,
         "ptr*27,u8*20,u32*4," TOWN_MAP_LAYER TOWN_MAP_LAYER TOWN_MAP_LAYER TOWN_MAP_LAYER TOWN_MAP_LAYER TOWN_MAP_LAYER
             TOWN_MAP_LAYER TOWN_MAP_LAYER "u32")
#undef TOWN_MAP_LAYER
// Filled from the ROM: the bottom screen's touch zones (the zoomed map's
// two from entry 0, the button's one from entry 1) and the zoom button's
// frames while it is pressed.
QZ_MACHDATA static TouchScreenHitTable touchZones[3];
QZ_ASSET(QZ_GAME_CODE, "town_map_sTouchZones", touchZones, "u8*4")
QZ_MACHDATA static u8 zoomBtnStateSequence[4];
QZ_ASSET(QZ_GAME_CODE, "town_map_sZoomBtnStateSequence", zoomBtnStateSequence, "u8")
// Filled from the ROM: the zoom effect's and the cursor's sprite templates,
// the player marker's (from resource header 2), the sprite system's OAM
// and character transfer set-up, and the resource list files' paths
// (characters, palettes, cells, animations, two unused, the headers).
QZ_MACHDATA static SpriteTemplate sTownMapSpriteTemplates[2];
QZ_ASSET(QZ_GAME_CODE, "town_map_sTownMapSpriteTemplates", sTownMapSpriteTemplates, "s16*3,u16,s32*11")
QZ_MACHDATA static SpriteTemplateFromResourceHeader sPlayerMarkerTemplate;
QZ_ASSET(QZ_GAME_CODE, "town_map_sPlayerMarkerTemplate", sPlayerMarkerTemplate, "s32,s16*3,u16,s32*7")
QZ_MACHDATA static RenderOamTemplate sTownMapRenderOam;
QZ_ASSET(QZ_GAME_CODE, "town_map_sTownMapRenderOam", sTownMapRenderOam, "s32*8")
QZ_MACHDATA static CharTransferTemplateWithModes sTownMapCharTransfer;
QZ_ASSET(QZ_GAME_CODE, "town_map_sTownMapCharTransfer", sTownMapCharTransfer, "s32,u32*4")
QZ_MACHDATA static char sTownMapResourcePaths[SPRITE_RESOURCE_MAX + 1][32];
QZ_ASSET(QZ_GAME_CODE, "town_map_sTownMapResourcePaths", sTownMapResourcePaths, "u8")
// Filled from the ROM: each hidden place's four rectangles (upper region
// layer, region layer, then the zoomed map's two).
QZ_MACHDATA static TownMapRect hiddenLocationGraphicsRects[TOWN_MAP_HIDDEN_PLACES][4];
QZ_ASSET(QZ_GAME_CODE, "town_map_sHiddenLocationGraphicsRects", hiddenLocationGraphicsRects, "u8*6")

namespace {

// The W_ values index both kWindows and the graphics manager's windows; the S_ values index the
// loaded screens and follow the order of kScreenMembers, so S_HIDDEN, 2, is archive member 23.
enum : u32 {
  SE_LEAVE = 1501,
  SE_ZOOM = 1508,
  SE_UNZOOM = 1681,
  SE_FADE_IN = 1679,
  SE_FADE_OUT = 1680,
  SOUND_SCENE = 55,
  COLOR = 0x010200,
  SIGNPOST_TILE = 315,
  SIGNPOST_PALETTE = 14,
  // The windows.
  W_NAME = 0,
  W_SIGNPOST_NARROW = 1,
  W_SIGNPOST_WIDE = 2,
  W_DESCRIPTION = 3,
  W_HEADER = 4,
  // The screen files: the region map and its upper layer, the hidden
  // places' sources, the zoomed map's two layers, the button frames, the
  // bottom base.
  S_REGION = 0,
  S_REGION_UPPER = 1,
  S_HIDDEN = 2,
  S_ZOOMED_7 = 3,
  S_ZOOMED_6 = 4,
  S_BUTTON = 5,
  S_BASE = 6,
  S_HIDDEN_ZOOMED = 7,
};

// One bit per direction, so two may be combined for a diagonal step. DIR_STEP is set on every
// step, which keeps moveDirections non-zero even when the cursor is against an edge and no
// direction bit was set.
enum : u8 { DIR_RIGHT = 1, DIR_LEFT = 2, DIR_DOWN = 4, DIR_UP = 8, DIR_STEP = 0x80 };

const u32 kScreenMembers[TOWN_MAP_SCREENS] = {24, 22, 23, 25, 26, 27, 28, 29};
// Layer, left, top, width, height (tiles), palette, first tile.
const WindowTemplate kWindows[TOWN_MAP_WINDOWS] = {
    {1, 3, 21, 29, 3, 15, 936}, {4, 9, 3, 21, 4, 14, 939}, {4, 2, 3, 28, 4, 14, 827},
    {4, 1, 8, 28, 14, 14, 435}, {4, 11, 0, 10, 2, 15, 415},
};

const TownMapFunctionSet &Set(const TownMapAppData *app) { return sAppFunctionSets.sets[app->mode]; }

// A screen file's entries and size in tiles, when it holds them all.
const u16 *Screen(const TownMapAppData *app, u32 index, u8 *width, u8 *height) {
  // The file opens with its width and height in pixels as two 16-bit values. Each map entry takes
  // two bytes, so a 256 by 192 screen gives 32 by 24 tiles and needs 1536 bytes. A file whose data
  // is shorter than its size claims yields null, and CopyScreen then draws nothing. Sizes above
  // 255 tiles are capped to fit the u8 results.
  u32 bytes;
  const u16 *entries = ScreenData_Entries(app->screens[index], &bytes);
  if (!entries) return nullptr;
  u16 w, h;
  std::memcpy(&w, app->screens[index], 2);
  std::memcpy(&h, (const u8 *)app->screens[index] + 2, 2);
  *width = (u8)(w / 8 > 255 ? 255 : w / 8);
  *height = (u8)(h / 8 > 255 ? 255 : h / 8);
  if ((u32)*width * *height * 2 > bytes) return nullptr;
  return entries;
}

void CopyScreen(TownMapAppData *app, u32 index, u8 layer, u8 destX, u8 destY, u8 width, u8 height, u8 srcX, u8 srcY,
                bool screenBlocks = false) {
  u8 w, h;
  const u16 *entries = Screen(app, index, &w, &h);
  if (!entries) return;
  if (screenBlocks) Bg_CopyRectToTilemapRect(app->bgConfig, layer, destX, destY, width, height, entries, srcX, srcY, w, h);
  else Bg_CopyToTilemapRect(app->bgConfig, layer, destX, destY, width, height, entries, srcX, srcY, w, h);
}

void CopyWholeScreen(TownMapAppData *app, u32 index, u8 layer, bool screenBlocks = false) {
  u8 w, h;
  if (Screen(app, index, &w, &h)) CopyScreen(app, index, layer, 0, 0, w, h, 0, 0, screenBlocks);
}

// The frames lie side by side in the button file, six tiles wide, so frame 2 is read from column
// 12. The base is drawn first because the button goes on top of it in the same layer.
void DrawZoomButton(TownMapAppData *app, u32 frame, BOOL withBase) {
  if (withBase) CopyWholeScreen(app, S_BASE, 5);
  CopyScreen(app, S_BUTTON, 5, 13, 10, 6, 7, (u8)(6 * frame), 0);
}

// A block is 7 pixels on the region map: block (3, 27) lands at x = 7 * 3 + 25 = 46 and y = 7 * 27
// - 34 = 155.
void PlaceOnRegion(ManagedSprite *sprite, s32 blockX, s32 blockZ) {
  if (sprite) ManagedSprite_SetPositionXY(sprite, (s16)(7 * blockX + 25), (s16)(7 * blockZ - 34));
}

// The order matters: the transfer queue and sprite system come first, the manager is made from the
// system, and the resources are loaded into both before CreateSprites can use them. Mask 16 at the
// end shows the sprite plane on both engines.
void CreateSpriteSystem(TownMapAppData *app) {
  VramTransfer_New(32, HEAP_TOWN_MAP);
  app->spriteSystem = SpriteSystem_Alloc(HEAP_TOWN_MAP);
  SpriteSystem_Init(app->spriteSystem, &sTownMapRenderOam, &sTownMapCharTransfer, 32);
  app->spriteManager = SpriteManager_New(app->spriteSystem);
  SpriteSystem_InitSprites(app->spriteSystem, app->spriteManager, 28);
  SpriteResourceDataPaths paths{};
  for (u32 i = 0; i <= SPRITE_RESOURCE_MAX; i++) {
    // The paths are filled in from the ROM, so the last byte is forced to zero to keep each one a
    // terminated string. An entry with nothing in it is passed as null.
    sTownMapResourcePaths[i][31] = '\0';
    paths.asArray[i] = sTownMapResourcePaths[i][0] ? sTownMapResourcePaths[i] : nullptr;
  }
  SpriteSystem_LoadResourceDataFromFilepaths(app->spriteSystem, app->spriteManager, &paths);
  GXLayers_EngineAToggleLayers(16, TRUE);
  GXLayers_EngineBToggleLayers(16, TRUE);
}

// Each sprite may fail to be created, so later uses of the three pointers check for null. The zoom
// effect stays hidden until Task_SwitchBottomScreenToZoomedMap runs. Animation speeds are fixed
// point with 4096 as 1, so the cursor animates at twice normal speed.
void CreateSprites(TownMapAppData *app) {
  TownMapGraphicsMan *g = app->graphicsMan;
  g->zoomEffect = TownMap_NewSprite(app->spriteSystem, app->spriteManager, &sTownMapSpriteTemplates[0]);
  if (g->zoomEffect) {
    ManagedSprite_SetDrawFlag(g->zoomEffect, FALSE);
    ManagedSprite_SetAnimationSpeed(g->zoomEffect, 4096);
    ManagedSprite_SetPositionXY(g->zoomEffect, 128, 108);
  }
  g->cursor = TownMap_NewSprite(app->spriteSystem, app->spriteManager, &sTownMapSpriteTemplates[1]);
  if (g->cursor) {
    ManagedSprite_SetDrawFlag(g->cursor, TRUE);
    ManagedSprite_SetAnimationSpeed(g->cursor, 2 * 4096);
    PlaceOnRegion(g->cursor, g->cursorX, g->cursorZ);
  }
  // A copy, so the shared template isn't altered. Gender 0 takes palette 1 and frame 0, gender 1
  // palette 0 and frame 1.
  SpriteTemplateFromResourceHeader marker = sPlayerMarkerTemplate;
  marker.resourceHeaderID = 2;
  marker.priority = 1;
  marker.vramType = 1;
  marker.plttIdx = 1 - app->context->gender;
  g->playerMarker = SpriteSystem_NewSpriteFromResourceHeader(app->spriteSystem, app->spriteManager, &marker);
  if (g->playerMarker) {
    Sprite_SetAnimFrame(g->playerMarker, (u16)app->context->gender);
    Sprite_SetPositionXY(g->playerMarker, (s16)(7 * app->playerBlockX + 25), (s16)(7 * app->playerBlockZ - 34));
  }
}

void DeleteSprites(TownMapGraphicsMan *g) {
  if (g->zoomEffect) Sprite_DeleteAndFreeResources(g->zoomEffect), g->zoomEffect = nullptr;
  if (g->cursor) Sprite_DeleteAndFreeResources(g->cursor), g->cursor = nullptr;
  if (g->playerMarker) Sprite_Delete(g->playerMarker), g->playerMarker = nullptr;
}

void Fade(u32 mode, u32 mainKind, u32 subKind, u32 steps = 6) {
  StartScreenFade(mode, mainKind, subKind, COLOR_BLACK, steps, 1, HEAP_TOWN_MAP);
}

// Limits only the values sent to the layers, not the caller's zoomScrollX and zoomScrollY. Those
// run on past the edge, so the map starts moving again at the right block on the way back. For the
// horizontal scroll, 16 * cursorX - 104, the limits 8 and 248 are reached at blocks 7 and 22.
void MoveZoomedInMap(TownMapAppData *app, s32 x, s32 y) {
  x = x < 8 ? 8 : x > 248 ? 248 : x;
  y = y < 80 ? 80 : y > 304 ? 304 : y;
  for (u8 layer : {6, 7}) {
    Bg_ScheduleScroll(app->bgConfig, layer, BG_OP_SET_X, x);
    Bg_ScheduleScroll(app->bgConfig, layer, BG_OP_SET_Y, y);
  }
}

// Only notes what to show. TownMap_UpdateDisplayedLocationInfo draws it during the next VBlank,
// and a null block makes it clear the panel.
void SetHoveredLocation(TownMapAppData *app, const TownMapBlock *block, s32 headerId) {
  app->descriptionBlock = block;
  app->descriptionMapHeaderId = headerId;
  app->descriptionDirty = 1;
}

void UpdateHoveredLocation(TownMapAppData *app) {
  TownMapGraphicsMan *g = app->graphicsMan;
  g->previousHoveredMapHeaderId = g->hoveredMapHeaderId;
  g->hoveredMapHeaderId = MainMapMatrixData_GetMapHeaderIDAtCoords(app->mapMatrix, g->cursorX, g->cursorZ);
  g->hoveredBlock = TownMap_GetMapBlockAtPosition(app->blocks, g->cursorX, g->cursorZ, app->hiddenLocations);
}

void PrintLocationName(TownMapAppData *app) {
  TownMapGraphicsMan *g = app->graphicsMan;
  Window *w = &g->windows[W_NAME];
  String_Clear(app->name);
  Window_FillTilemap(w, 0);
  if (g->hoveredBlock) {
    LoadMapName(app, g->hoveredMapHeaderId, g->cursorX, g->cursorZ);
    const u32 width = Font_CalcStringWidth(0, app->name, 0);
    // Fly mode puts the name at 122 to leave room for the label on its left. Otherwise it is
    // centred in 208 pixels: a width of 100 starts at 54. The comparison keeps the unsigned
    // subtraction from wrapping when the name is wider.
    const u32 x = app->mode == TOWN_MAP_MODE_FLY ? 122u : width < 208 ? (208 - width) / 2 : 0u;
    Text_AddPrinterWithParamsAndColor(w, 0, app->name, x, 6, TEXT_SPEED_INSTANT, COLOR, nullptr);
  }
  if (app->mode == TOWN_MAP_MODE_FLY) {
    String *label = MessageLoader_GetNewString(app->loader, 0);
    Text_AddPrinterWithParamsAndColor(w, 0, label, 0, 6, TEXT_SPEED_INSTANT, COLOR, nullptr);
    String_Free(label);
  }
  Window_CopyToVRAM(w);
}

// Runs when the cursor has come to rest and on first display. The name bar and fly marker are
// refreshed in any case, but the signpost and description only while the zoomed map is up, since
// the button picture takes their place otherwise.
void UpdateBottomScreenText(TownMapAppData *app) {
  TownMapGraphicsMan *g = app->graphicsMan;
  PrintLocationName(app);
  TownMap_UpdateHoveredFlyLocation(g->flyLocations, g->hoveredMapHeaderId, g->cursorX, g->cursorZ);
  if (g->bottomScreenZoomed) {
    SetHoveredLocation(app, g->hoveredBlock, g->hoveredMapHeaderId);
    Bg_ScheduleTilemapTransfer(app->bgConfig, 4);
    Bg_ScheduleTilemapTransfer(app->bgConfig, 5);
  }
}

void PrintBottomScreenHeader(TownMapAppData *app) {
  CopyScreen(app, S_BUTTON, 5, 10, 0, 12, 2, 0, 7);
  Window *w = &app->graphicsMan->windows[W_HEADER];
  Window_FillTilemap(w, 0);
  String *text = MessageLoader_GetNewString(app->loader, 1);
  const u32 width = Font_CalcStringWidth(0, text, 0);
  Text_AddPrinterWithParamsAndColor(w, 0, text, width < 80 ? (80 - width) / 2 : 0u, 0, TEXT_SPEED_INSTANT, COLOR,
                                    nullptr);
  String_Free(text);
  Window_CopyToVRAM(w);
}

// The signpost is erased with the kind stored in the upper half of textState, so this must run
// before that half is overwritten for a new one. A null window means no signpost is up and nothing
// happens.
void EraseSignpost(TownMapAppData *app) {
  TownMapGraphicsMan *g = app->graphicsMan;
  if (!g->signpostWindow) return;
  Window_ClearAndCopyToVRAM(g->signpostWindow);
  Window_EraseSignpost(g->signpostWindow, (u8)(g->textState >> 4), 0);
  Bg_ScheduleTilemapTransfer(app->bgConfig, 4);
  g->signpostWindow = nullptr;
}

// More than a test: when the cursor is on an unlocked destination, the choice is written into the
// context that was passed in when the map was started. Nothing is written on failure.
BOOL CanFlyToHoveredLocation(TownMapAppData *app) {
  TownMapGraphicsMan *g = app->graphicsMan;
  if (!g->hoveredBlock) return FALSE;
  const FlyLocation *l = TownMap_GetFlyLocationAtPos(g->flyLocations, g->hoveredMapHeaderId, g->cursorX, g->cursorZ);
  if (!l || !l->unlocked) return FALSE;
  app->context->flyChosen = 1;
  app->context->flyBlockX = g->cursorX;
  app->context->flyBlockZ = g->cursorZ;
  app->context->flyMapHeaderId = g->hoveredMapHeaderId;
  return TRUE;
}

// ---------------------------------------------------------------- touch

void Task_SwitchBottomScreenToZoomedMap(SysTask *task, void *param) {
  // Advances through switchState, at most one case per frame, while touchState keeps the input
  // handlers locked. The button is swapped for the map only in case 3, after the fade has darkened
  // the bottom screen.
  TownMapAppData *app = (TownMapAppData *)param;
  TownMapGraphicsMan *g = app->graphicsMan;
  switch (g->switchState) {
    case 0:
      if (g->zoomEffect) {
        ManagedSprite_SetDrawFlag(g->zoomEffect, TRUE);
        ManagedSprite_SetAnimateFlag(g->zoomEffect, TRUE);
        ManagedSprite_SetAnimationFrame(g->zoomEffect, 1);
      }
      Sound_PlayEffect(SE_ZOOM);
      g->switchState = 1;
      break;
    case 1:
      // Frames 1, 3, 5 and 7 draw entries 0 to 3 of the button sequence, so each stays up for two
      // frames. Frame 8 draws nothing and moves on to the fade.
      if (g->switchFrames % 2 == 1 && g->switchFrames / 2 < 4) {
        DrawZoomButton(app, zoomBtnStateSequence[g->switchFrames / 2], FALSE);
        Bg_ScheduleTilemapTransfer(app->bgConfig, 5);
      }
      if (g->switchFrames++ >= 8) g->switchState = 2;
      break;
    case 2:
      if (g->zoomEffect) {
        ManagedSprite_SetDrawFlag(g->zoomEffect, FALSE);
        ManagedSprite_SetAnimateFlag(g->zoomEffect, FALSE);
      }
      Fade(SCREEN_FADE_MODE_SUB_ONLY, 0, 2, 8);
      g->switchState = 3;
      break;
    case 3:
      if (!IsScreenFadeDone()) break;
      // Set before UpdateBottomScreenText, which asks for the signpost and description only when
      // it is set. Clearing layers 4 and 5 removes the button and its base, leaving the zoomed map
      // that was loaded into layers 6 and 7 at the start.
      g->bottomScreenZoomed = 1;
      Bg_ClearTilemap(app->bgConfig, 4);
      Bg_ClearTilemap(app->bgConfig, 5);
      PrintBottomScreenHeader(app);
      UpdateHoveredLocation(app);
      UpdateBottomScreenText(app);
      Fade(SCREEN_FADE_MODE_SUB_ONLY, 0, 5, 8);
      g->switchState = 4;
      break;
    default:
      if (!IsScreenFadeDone()) break;
      g->switchState = g->switchFrames = 0;
      // From 3 to 1: the handlers accept input again, but a new switch needs 0, which
      // HandleTouchScreenInput reaches only after the pen is lifted. Going straight to 0 would let
      // a pen held down switch back and forth.
      g->touchState = (u8)(g->touchState - 2);
      g->switchTask = nullptr;
      SysTask_Done(task);
      break;
  }
}

void Task_SwitchBottomScreenToZoomButton(SysTask *task, void *param) {
  TownMapAppData *app = (TownMapAppData *)param;
  TownMapGraphicsMan *g = app->graphicsMan;
  switch (g->switchState) {
    case 0:
      Sound_PlayEffect(SE_UNZOOM);
      Fade(SCREEN_FADE_MODE_SUB_ONLY, 0, 2, 8);
      g->switchState = 1;
      break;
    case 1:
      if (!IsScreenFadeDone()) break;
      Bg_ClearTilemap(app->bgConfig, 4);
      DrawZoomButton(app, 0, TRUE);
      Bg_ScheduleTilemapTransfer(app->bgConfig, 4);
      Bg_ScheduleTilemapTransfer(app->bgConfig, 5);
      Fade(SCREEN_FADE_MODE_SUB_ONLY, 0, 5, 8);
      g->switchState = 2;
      break;
    default:
      if (!IsScreenFadeDone()) break;
      g->bottomScreenZoomed = 0;
      g->switchState = g->switchFrames = 0;
      g->touchState = (u8)(g->touchState - 2);
      g->switchTask = nullptr;
      SysTask_Done(task);
      break;
  }
}

BOOL GetTouchedZone(TownMapAppData *app) {
  const BOOL zoomed = app->graphicsMan->bottomScreenZoomed;
  if (TouchScreen_CheckRectanglePressed(zoomed ? &touchZones[0] : &touchZones[1]) == -1) return FALSE;
  // On the zoomed map the zone alone decides. For the button, the pixel under the pen is also
  // looked up in layer 5, and a match with the value below rejects the touch although it lies
  // inside the rectangle.
  if (zoomed) return TRUE;
  static const u16 kNotTheButton = 0x12;
  return !Bg_DoesPixelAtXYMatchVal(app->bgConfig, 5, gSystem.touchX, gSystem.touchY, &kNotTheButton);
}

// Returns TRUE only on the frame a switch starts, which makes HandleInput skip the cursor for that
// frame. The wall map never switches. A touchState of 0 means ready, 3 a switch in progress and 1
// a finished switch whose touch hasn't been released.
BOOL HandleTouchScreenInput(TownMapAppData *app) {
  TownMapGraphicsMan *g = app->graphicsMan;
  if (app->mode == TOWN_MAP_MODE_WALL_MAP) return FALSE;
  if (gSystem.touchHeld || gSystem.touchPressed) {
    if (g->touchState == 0 && GetTouchedZone(app)) {
      g->switchTask = SysTask_Start(
          g->bottomScreenZoomed ? Task_SwitchBottomScreenToZoomButton : Task_SwitchBottomScreenToZoomedMap, app, 0);
      g->touchState = 3;
      return TRUE;
    }
  } else if (g->touchState == 3 || g->touchState == 1) {
    g->touchState--;
  }
  return FALSE;
}

// ---------------------------------------------------------------- cursor

BOOL HandleInput(TownMapAppData *app) {
  TownMapGraphicsMan *g = app->graphicsMan;
  const u32 held = gSystem.heldKeys & (PAD_KEY_UP | PAD_KEY_DOWN | PAD_KEY_LEFT | PAD_KEY_RIGHT);
  // A step in progress takes no new direction, but letting go of the keys is still noted. The
  // lower half of textState is 1 while the cursor is being moved and 2 once the keys are up, which
  // is what TownMap_UpdateBottomScreen waits for before printing.
  if (g->moveDirections != 0) {
    if (!held && (g->textState & 0xF) == 1) g->textState = (u8)((g->textState & 0xF0) | 2);
    return FALSE;
  }
  if (HandleTouchScreenInput(app)) return FALSE;
  if (!held) {
    if ((g->textState & 0xF) == 1) g->textState = (u8)((g->textState & 0xF0) | 2);
    return FALSE;
  }
  u8 dirs = 0;
  // The cursor's position changes here at once, while the graphics follow in DoZoomedMapMvt. The
  // tests keep it within columns 1 to 28 and rows 6 to 28: from row 7 Up still goes to 6, and from
  // 6 it stays.
  if ((held & PAD_KEY_UP) && g->cursorZ >= 7) dirs |= DIR_UP, g->cursorZ--;
  if ((held & PAD_KEY_DOWN) && g->cursorZ <= 27) dirs |= DIR_DOWN, g->cursorZ++;
  if ((held & PAD_KEY_RIGHT) && g->cursorX <= 27) dirs |= DIR_RIGHT, g->cursorX++;
  if ((held & PAD_KEY_LEFT) && g->cursorX >= 2) dirs |= DIR_LEFT, g->cursorX--;
  g->moveDirections = (u8)(dirs | DIR_STEP);
  g->moveFramesLeft = 3;
  // moveSettled is still set when the last step ran straight into this one, so a run counts 0, 1,
  // 2 and so on. A step after a rest starts again at 0, because TownMap_UpdateBottomScreen clears
  // the flag when it prints.
  g->consecutiveSteps = g->moveSettled ? (u16)(g->consecutiveSteps + 1) : 0;
  g->moveSettled = 0;
  g->textState = (u8)((g->textState & 0xF0) | 1);
  return FALSE;
}

// Spreads one step over three calls. The zoomed map moves 6, 5 and 5 pixels, together the 16 of a
// block: going from column 10 to 11 the scroll runs 56, 62, 67, 72, and 72 is 16 * 11 - 104. The
// region cursor and the name bar jump on the first call.
void DoZoomedMapMvt(TownMapAppData *app) {
  TownMapGraphicsMan *g = app->graphicsMan;
  if (g->moveFramesLeft == 0) return;
  const bool first = g->moveFramesLeft == 3;
  g->moveFramesLeft--;
  if (first) {
    PlaceOnRegion(g->cursor, g->cursorX, g->cursorZ);
    if (g->cursor) ManagedSprite_TickFrame(g->cursor);
    UpdateHoveredLocation(app);
    PrintLocationName(app);
  }
  const s32 d = first ? 6 : 5;
  if (g->moveDirections & DIR_UP) g->zoomScrollY -= d;
  if (g->moveDirections & DIR_DOWN) g->zoomScrollY += d;
  if (g->moveDirections & DIR_RIGHT) g->zoomScrollX += d;
  if (g->moveDirections & DIR_LEFT) g->zoomScrollX -= d;
  MoveZoomedInMap(app, g->zoomScrollX, g->zoomScrollY);
  if (g->moveFramesLeft == 0) {
    g->moveSettled = 1;
    g->moveDirections = 0;
    if (g->hoveredMapHeaderId != g->previousHoveredMapHeaderId)
      TownMap_UpdateHoveredFlyLocation(g->flyLocations, -1, 0, 0);
  }
}

void UpdateGraphics(TownMapAppData *app) {
  Set(app).updateSprites(app);
  if (app->spriteManager) SpriteSystem_DrawSprites(app->spriteManager);
}

// The mode's own function goes first so that the tilemap transfers it schedules can be carried out
// by Bg_RunScheduledUpdates in the same blank. The callback uses the BgConfig, so it has to be
// removed before that is freed.
void TownMapAppVBlankCB(void *data) {
  TownMapAppData *app = (TownMapAppData *)data;
  Set(app).vBlank(app);
  VramTransfer_Process();
  RenderOam_Transfer();
  Bg_RunScheduledUpdates(app->bgConfig);
}

BOOL InitDefaultAppResources(TownMapAppData *app) {
  // One step per call, so loading is spread over three frames. Returns TRUE on the third, after
  // setting initStep back to 0.
  switch (app->initStep) {
    case 0: {
      SetVBlankCallback(nullptr, nullptr);
      DisableHBlank();
      GXLayers_DisableEngineALayers();
      GXLayers_DisableEngineBLayers();
      const TownMapContext *c = app->context;
      // A block is 32 map units on a side, so x = 100 gives block 3. A position of (0, 0) is taken
      // as none given, and the player is put at block (3, 27).
      if (c->x != 0 || c->z != 0) app->playerBlockX = c->x / 32, app->playerBlockZ = c->z / 32;
      else app->playerBlockX = 3, app->playerBlockZ = 27;
      app->startBlockX = app->playerBlockX, app->startBlockZ = app->playerBlockZ;
      app->loader = MessageLoader_Init(1, 26, TOWN_MAP_MESSAGE_BANK, HEAP_TOWN_MAP);
      app->name = String_Init(22, HEAP_TOWN_MAP);
      app->mapMatrix = MainMapMatrixData_Load(HEAP_TOWN_MAP);
      app->blocks = TownMap_ReadBlocks(sAppFunctionSets.blockPath, HEAP_TOWN_MAP);
      app->initStep = 1;
      return FALSE;
    }
    case 1: {
      const GXBanks banks = {GX_VRAM_A,    GX_VRAM_NONE, GX_VRAM_C,    GX_VRAM_NONE, GX_VRAM_E,
                             GX_VRAM_NONE, GX_VRAM_I,    GX_VRAM_NONE, GX_VRAM_NONE, GX_VRAM_NONE};
      GXLayers_SetBanks(&banks);
      app->bgConfig = BgConfig_New(HEAP_TOWN_MAP);
      SetAllGraphicsModes(&sAppFunctionSets.modes);
      for (u8 layer = 0; layer < 8; layer++) {
        Bg_InitFromTemplate(app->bgConfig, layer, &sAppFunctionSets.layers[layer], BG_KIND_TEXT);
        Bg_ClearTilemap(app->bgConfig, layer);
        Bg_ClearTilesRange(layer, 32 * 32, 0, HEAP_TOWN_MAP);
      }
      Graphics_LoadTilesToBgLayer(TOWN_MAP_ARCHIVE, 19, app->bgConfig, 1, 0, 0, FALSE, HEAP_TOWN_MAP);
      Graphics_LoadTilesToBgLayer(TOWN_MAP_ARCHIVE, 20, app->bgConfig, 6, 0, 0, FALSE, HEAP_TOWN_MAP);
      Graphics_LoadTilesToBgLayer(TOWN_MAP_ARCHIVE, 21, app->bgConfig, 5, 0, 0, FALSE, HEAP_TOWN_MAP);
      Graphics_LoadPalette(TOWN_MAP_ARCHIVE, 0, PAL_LOAD_MAIN_BG, 0, 0, HEAP_TOWN_MAP);
      Graphics_LoadPalette(TOWN_MAP_ARCHIVE, 1, PAL_LOAD_SUB_BG, 0, 0, HEAP_TOWN_MAP);
      for (u32 i = 0; i < TOWN_MAP_SCREENS; i++)
        app->screenFiles[i] = Graphics_GetScrnData(TOWN_MAP_ARCHIVE, kScreenMembers[i], FALSE, &app->screens[i],
                                                   HEAP_TOWN_MAP);
      Font_LoadTextPalette(PAL_LOAD_MAIN_BG, 15 * 32, HEAP_TOWN_MAP);
      Font_LoadTextPalette(PAL_LOAD_SUB_BG, 15 * 32, HEAP_TOWN_MAP);
      EnableTouchPad();
      InitializeTouchPad(4);
      CreateSpriteSystem(app);
      app->initStep = 2;
      return FALSE;
    }
    default:
      SetVBlankCallback(TownMapAppVBlankCB, app);
      app->handleInput = Set(app).handleInput;
      app->initStep = 0;
      return TRUE;
  }
}

// Undoes InitDefaultAppResources. The layers and the callback are switched off first so nothing is
// shown or transferred from memory being freed, and each layer's buffer goes before the BgConfig.
void FreeDefaultAppResources(TownMapAppData *app) {
  DisableTouchPad();
  GXLayers_DisableEngineALayers();
  GXLayers_DisableEngineBLayers();
  SetVBlankCallback(nullptr, nullptr);
  DisableHBlank();
  SpriteSystem_FreeResourcesAndManager(app->spriteSystem, app->spriteManager);
  SpriteSystem_Free(app->spriteSystem);
  app->spriteSystem = nullptr, app->spriteManager = nullptr;
  VramTransfer_Free();
  for (u32 i = 0; i < TOWN_MAP_SCREENS; i++)
    if (app->screenFiles[i]) Heap_Free(app->screenFiles[i]), app->screenFiles[i] = nullptr;
  for (u8 layer = 0; layer < 8; layer++) Bg_FreeTilemapBuffer(app->bgConfig, layer);
  Heap_Free(app->bgConfig);
  app->bgConfig = nullptr;
  TownMap_FreeBlocks(app->blocks);
  app->blocks = nullptr;
  MainMapMatrixData_Free(app->mapMatrix);
  app->mapMatrix = nullptr;
  String_Free(app->name);
  MessageLoader_Free(app->loader);
}

}  // namespace

// ---------------------------------------------------------------- the slots

void TownMap_CreateGraphicsMan(TownMapAppData *app) {
  app->graphicsMan = (TownMapGraphicsMan *)Heap_Alloc(HEAP_TOWN_MAP, sizeof(TownMapGraphicsMan));
  std::memset(app->graphicsMan, 0, sizeof(TownMapGraphicsMan));
}

BOOL TownMap_LoadGraphics(TownMapAppData *app) {
  TownMapGraphicsMan *g = app->graphicsMan;
  // Split over two calls by loadStep: windows and location history first, then layers and sprites.
  // The starting scroll is derived from the cursor at 16 pixels a block, and a later step of one
  // block adds or takes exactly 16, so scroll and cursor stay in agreement without being worked
  // out again.
  if (g->loadStep == 0) {
    g->cursorX = app->startBlockX, g->cursorZ = app->startBlockZ;
    g->hoveredMapHeaderId = -1;
    g->zoomScrollX = 16 * g->cursorX - 104, g->zoomScrollY = 16 * g->cursorZ - 96;
    MoveZoomedInMap(app, g->zoomScrollX, g->zoomScrollY);
    for (u32 i = 0; i < TOWN_MAP_WINDOWS; i++) {
      Window_AddFromTemplate(app->bgConfig, &g->windows[i], &kWindows[i]);
      Window_FillTilemap(&g->windows[i], 0);
      if (i == W_NAME) Window_CopyToVRAM(&g->windows[i]);
      else Window_ClearAndCopyToVRAM(&g->windows[i]);
    }
    if (app->mode != TOWN_MAP_MODE_WALL_MAP) {
      TownMap_BuildLocationHistory(&g->history, app->context, app->playerBlockX, app->playerBlockZ, app->spriteSystem,
                                   app->spriteManager);
      if (g->history.count > 0)
        g->history.task = SysTask_Start(Task_UpdateShownLocationHistoryIdx, &g->history, 1);
    }
    g->loadStep = 1;
    return FALSE;
  }
  CopyWholeScreen(app, S_REGION, 2);
  CopyWholeScreen(app, S_REGION_UPPER, 3);
  if (app->mode != TOWN_MAP_MODE_FLY) CopyScreen(app, S_REGION_UPPER, 3, 16, 21, 2, 3, 0, 21);
  DrawZoomButton(app, 0, TRUE);
  CopyWholeScreen(app, S_ZOOMED_7, 7, true);
  CopyWholeScreen(app, S_ZOOMED_6, 6, true);
  // Bit n stands for place n, so a mask of 5 shows places 0 and 2. This comes after the full
  // copies, which would paint over the places, and before the transfers are scheduled.
  for (u32 place = 0; place < TOWN_MAP_HIDDEN_PLACES; place++)
    if (app->hiddenLocations & (1u << place)) ShowHiddenLocation(app, place);
  for (u8 layer : {2, 3, 5, 6, 7}) Bg_ScheduleTilemapTransfer(app->bgConfig, layer);
  CreateSprites(app);
  g->flyLocations = TownMap_LoadFlyLocations(app->spriteSystem, app->spriteManager, app->context->flyUnlocked,
                                             TOWN_MAP_FLY_LOCATIONS, HEAP_TOWN_MAP);
  UpdateHoveredLocation(app);
  UpdateBottomScreenText(app);
  g->loadStep = 0;
  return TRUE;
}

// The fade is started before the master brightness is reset, so the reset doesn't uncover the
// screens ahead of it. On the main engine layer 2, the region, then blends with layer 3, its upper
// layer.
void TownMap_FadeInBothScreens(TownMapAppData *) {
  Fade(SCREEN_FADE_MODE_MAIN_THEN_SUB, 17, 37);
  Sound_PlayEffect(SE_FADE_IN);
  ResetScreenMasterBrightness(0);
  ResetScreenMasterBrightness(1);
  G2_SetBlendAlpha(4, 8, 28, 4);
}

void TownMap_FadeOutBothScreens(TownMapAppData *) {
  Fade(SCREEN_FADE_MODE_SUB_THEN_MAIN, 16, 36);
  Sound_PlayEffect(SE_FADE_OUT);
}

void TownMap_FadeInTopScreen(TownMapAppData *) {
  Fade(SCREEN_FADE_MODE_MAIN_ONLY, 17, 17);
  Sound_PlayEffect(SE_FADE_IN);
  ResetScreenMasterBrightness(0);
  G2_SetBlendAlpha(4, 8, 28, 4);
}

void TownMap_FadeOutTopScreen(TownMapAppData *) {
  Fade(SCREEN_FADE_MODE_MAIN_ONLY, 16, 16);
  Sound_PlayEffect(SE_FADE_OUT);
}

BOOL TownMap_HandleInput_Item(TownMapAppData *app) {
  // A touchState of 2 or more means a bottom screen switch is running. Ignoring B as well keeps
  // the map from closing while the switch's task still works on graphicsMan.
  if (app->graphicsMan->touchState >= 2) return FALSE;
  if (gSystem.pressedKeys & PAD_BUTTON_B) {
    Sound_PlayEffect(SE_LEAVE);
    return TRUE;
  }
  return HandleInput(app);
}

BOOL TownMap_HandleInput_Fly(TownMapAppData *app) {
  if (app->graphicsMan->touchState >= 2) return FALSE;
  if (gSystem.pressedKeys & PAD_BUTTON_A) {
    if (!CanFlyToHoveredLocation(app)) return FALSE;
    Sound_PlayEffect(SE_LEAVE);
    return TRUE;
  }
  if (gSystem.pressedKeys & PAD_BUTTON_B) {
    Sound_PlayEffect(SE_LEAVE);
    return TRUE;
  }
  return HandleInput(app);
}

// No touchState check is needed, since in this mode HandleTouchScreenInput never starts a switch.
BOOL TownMap_HandleInput_WallMap(TownMapAppData *app) {
  if (gSystem.pressedKeys & PAD_BUTTON_B) {
    Sound_PlayEffect(SE_LEAVE);
    return TRUE;
  }
  return HandleInput(app);
}

void TownMap_UpdateBottomScreen(TownMapAppData *app) {
  TownMapGraphicsMan *g = app->graphicsMan;
  // Waits for the step to finish and the keys to be up, so the text isn't redrawn at every block
  // of a run. HandleInput runs earlier in the same frame; with a key still held it has cleared
  // moveSettled and begun the next step by now.
  if (g->moveSettled && (g->textState & 0xF) > 1) {
    UpdateBottomScreenText(app);
    g->moveSettled = 0;
    g->consecutiveSteps = 0;
    g->textState &= 0xF0;
  } else if (g->bottomScreenZoomed && g->consecutiveSteps == 1) {
    // The second step in a row clears the signpost and description, so a single step leaves them
    // up until the new ones are printed.
    SetHoveredLocation(app, nullptr, g->hoveredMapHeaderId);
  }
  DoZoomedMapMvt(app);
}

void TownMap_UpdateFlyLocationSprites(TownMapAppData *app) {
  TownMap_BlinkHoveredFlyLocation(app->graphicsMan->flyLocations, app->mode);
}

void TownMap_FreeGraphics(TownMapAppData *app) {
  TownMapGraphicsMan *g = app->graphicsMan;
  for (u8 layer : {6, 7}) {
    Bg_SetOffset(app->bgConfig, layer, BG_OP_SET_X, 0);
    Bg_SetOffset(app->bgConfig, layer, BG_OP_SET_Y, 0);
  }
  for (u8 layer = 0; layer < 8; layer++) {
    Bg_FillTilemapRect(app->bgConfig, layer, 0, 0, 0, 32, 32, BG_TILEMAP_FILL_VALUE);
    Bg_ScheduleTilemapTransfer(app->bgConfig, layer);
  }
  if (app->mode != TOWN_MAP_MODE_WALL_MAP) {
    // The task works on the history, so it is ended before the history is deleted.
    if (g->history.task) SysTask_Done(g->history.task), g->history.task = nullptr;
    TownMap_DeleteLocationHistory(&g->history);
  }
  TownMap_FreeFlyLocations(g->flyLocations);
  g->flyLocations = nullptr;
  DeleteSprites(g);
  for (Window &w : g->windows) Window_Remove(&w);
  Heap_Free(g);
  // The VBlank callback is still installed here; TownMap_UpdateDisplayedLocationInfo checks this
  // pointer and stops when it is null.
  app->graphicsMan = nullptr;
}

void TownMap_UpdateDisplayedLocationInfo(TownMapAppData *app) {
  if (!app->descriptionDirty) return;
  app->descriptionDirty = 0;
  TownMapGraphicsMan *g = app->graphicsMan;
  if (!g) return;
  const TownMapBlock *block = app->descriptionBlock;
  if (!block) {
    Window_ClearAndCopyToVRAM(&g->windows[W_DESCRIPTION]);
    EraseSignpost(app);
    return;
  }
  PrintLocationDescription(app, &g->windows[W_DESCRIPTION], block);
  LoadMapName(app, app->descriptionMapHeaderId, block->blockX, block->blockZ);
  LoadSignpostContentGraphics(app->bgConfig, 4, SIGNPOST_TILE, SIGNPOST_PALETTE, (u8)block->signpostKind,
                              block->signpostGraphic, HEAP_TOWN_MAP);
  // The old signpost is erased while textState still holds its kind; the new kind is stored just
  // below. Kinds 0 and 1 use the narrow window and the others the wide one. Kind 3 with a lower
  // half of 1 makes textState 0x31.
  EraseSignpost(app);
  g->signpostWindow = &g->windows[block->signpostKind <= 1 ? W_SIGNPOST_NARROW : W_SIGNPOST_WIDE];
  g->textState = (u8)((g->textState & 0x0F) | (block->signpostKind & 0xF) << 4);
  Window_DrawSignpost(g->signpostWindow, 1, SIGNPOST_TILE, SIGNPOST_PALETTE, (u8)block->signpostKind);
  Window_FillTilemap(g->signpostWindow, 15);
  Text_AddPrinterWithParamsAndColor(g->signpostWindow, 1, app->name, 0, 0, TEXT_SPEED_INSTANT, COLOR, nullptr);
  Window_CopyToVRAM(g->signpostWindow);
  Window_CopyToVRAM(&g->windows[W_DESCRIPTION]);
}

// ---------------------------------------------------------------- places

void LoadMapName(TownMapAppData *app, s32 mapHeaderId, s32 x, s32 z) {
  MapHeader_LoadName(TownMap_NamedMapHeader((u32)mapHeaderId, x, z), HEAP_TOWN_MAP, app->name);
}

// Draws into the window without showing it; the caller copies it to VRAM, except for a null block,
// where it is cleared on the spot. A block has up to two texts, the landmark's and the info's,
// each shown only if its id isn't 0xFFFF and the result of the block's check allows it.
void PrintLocationDescription(TownMapAppData *app, Window *window, const TownMapBlock *block) {
  Window_FillTilemap(window, 0);
  if (!block) {
    Window_ClearAndCopyToVRAM(window);
    return;
  }
  const u8 check = TownMap_DescriptionCheck(app->context, block);
  const struct {
    u16 text, x, y;
    BOOL shown;
  } texts[2] = {{block->landmarkText, block->landmarkTextX, block->landmarkTextY, TownMap_ShowsLandmarkText(check)},
                {block->infoText, block->infoTextX, block->infoTextY, TownMap_ShowsInfoText(check)}};
  for (const auto &t : texts) {
    if (t.text == 0xFFFF || !t.shown) continue;
    String *s = MessageLoader_GetNewString(app->loader, t.text);
    Text_AddPrinterWithParamsAndColor(window, 0, s, t.x, t.y, TEXT_SPEED_INSTANT, COLOR, nullptr);
    String_Free(s);
  }
}

// Copies a hidden place's pieces over the region and zoomed maps. Rectangles 0 to 3 go to layers
// 3, 2, 7 and 6 in that order. For place 2 only layers 2 and 6 are changed. Nothing is scheduled
// for transfer here, so TownMap_LoadGraphics calls it before it schedules those layers.
void ShowHiddenLocation(TownMapAppData *app, u32 place) {
  if (place >= TOWN_MAP_HIDDEN_PLACES) return;
  const TownMapRect *r = hiddenLocationGraphicsRects[place];
  auto copy = [&](const TownMapRect &rect, u8 layer, u32 screen, bool blocks) {
    CopyScreen(app, screen, layer, rect.destX, rect.destY, rect.width, rect.height, rect.srcX, rect.srcY, blocks);
  };
  copy(r[1], 2, S_HIDDEN, false);
  copy(r[3], 6, S_HIDDEN_ZOOMED, true);
  if (place == 2) return;
  copy(r[0], 3, S_HIDDEN, false);
  copy(r[2], 7, S_HIDDEN_ZOOMED, true);
}

// ---------------------------------------------------------------- the frame

int TownMap_Init(ApplicationManager *manager, int *) {
  Heap_Create(3, HEAP_TOWN_MAP, 0x20000);
  TownMapAppData *app = (TownMapAppData *)ApplicationManager_NewData(manager, sizeof(TownMapAppData), HEAP_TOWN_MAP);
  std::memset(app, 0, sizeof *app);
  app->context = (TownMapContext *)ApplicationManager_Args(manager);
  // An unknown mode becomes the item mode, which keeps Set within its three rows.
  app->mode = app->context->mode > TOWN_MAP_MODE_WALL_MAP ? (u8)TOWN_MAP_MODE_ITEM : app->context->mode;
  app->hiddenLocations = app->context->hiddenLocations;
  app->heapId = HEAP_TOWN_MAP;
  Sound_SetSceneAndPlayBGM(SOUND_SCENE, 0, 0);
  return 1;
}

// The states run 0, 1, 3, 4, 6, 8, 7: set up, load, fade in, use, fade out, free, end. State 7 has
// no case of its own, so the call after freeing falls to the default and returns 1.
int TownMap_Main(ApplicationManager *manager, int *) {
  TownMapAppData *app = (TownMapAppData *)ApplicationManager_Data(manager);
  RodeReved4_TownMap(app, app->state == 4);
  switch (app->state) {
    case 0:
      if (InitDefaultAppResources(app)) {
        Set(app).createGraphicsMan(app);
        app->state = 1;
      }
      break;
    case 1:
      if (Set(app).loadGraphics(app)) {
        Set(app).fadeIn(app);
        app->state = 3;
      }
      break;
    case 3:
      if (IsScreenFadeDone()) app->state = 4;
      UpdateGraphics(app);
      break;
    case 4:
      if (app->handleInput(app)) {
        Set(app).fadeOut(app);
        app->state = 6;
      } else {
        Set(app).update(app);
      }
      UpdateGraphics(app);
      break;
    case 6:
      if (IsScreenFadeDone()) {
        G2_SetBlendAlpha(0, 0, 31, 0);
        SetScreenColorBrightness(0, 0);
        SetScreenColorBrightness(1, 0);
        ResetVisibleHardwareWindows(0);
        ResetVisibleHardwareWindows(1);
        app->state = 8;
      } else {
        // Keeps a step that was under way moving to its end while the screens fade.
        Set(app).update(app);
      }
      UpdateGraphics(app);
      break;
    // Freeing gets a call of its own, after the last sprite update, since UpdateGraphics would use
    // the manager freed here.
    case 8:
      Set(app).freeGraphics(app);
      FreeDefaultAppResources(app);
      app->state = 7;
      break;
    default:
      return 1;
  }
  return 0;
}

int TownMap_Exit(ApplicationManager *manager, int *) {
  TownMapAppData *app = (TownMapAppData *)ApplicationManager_Data(manager);
  RodeReved4_TownMapEnd(app->context->flyChosen, app->context->flyMapHeaderId);
  ApplicationManager_FreeData(manager);
  Heap_Destroy(HEAP_TOWN_MAP);
  return 1;
}

}  // namespace QZ_NS
