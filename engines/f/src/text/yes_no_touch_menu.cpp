// The touch yes/no buttons. A frame screen is drawn only as far as its
// member holds entries; the graphics the tasks load are read when the
// buttons are shown and put in place after the next vertical blank.
#include "f/yes_no_touch_menu.h"

#include <cstring>

#include "base/machine_mem.h"
#include "g2d/g2d_data.h"

#include "f/bg_config.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/sound_effects.h"
#include "f/sys_task.h"

namespace QZ_NS {

namespace {
// Runs a two-button touch prompt: a choice is caught, the chosen button plays through its frames,
// and the answer is handed out when the last frame is reached. A menu from YesNoTouchMenu_New must
// go through YesNoTouchMenu_InitWithParams before either of the two input calls, which advance it
// one step per call. TouchCallback writes the choice into the menu, and the input call that
// triggered it reads it straight back. YesNoTouchMenu_Reset takes the buttons down and leaves the
// menu ready to be initialised again.
enum : u32 {
  TOUCH_MENU_ARCHIVE = 84,
  MEMBER_PALETTES = 0,
  MEMBER_TILES = 1,
  MEMBER_SCREENS = 2,
  PALETTES_SIZE = 64,
  GRAPHICS_TASK_PRIORITY = 128,
  SE_TOUCH_BUTTON = 1508,
  STATE_SHOWN = 1,
  NO_EVENT = 8,
  BUTTON_ROWS = 5,
  // Must equal BUTTON_ROWS tiles of 8 pixels, 5 * 8 = 40, or the second touch area drifts away
  // from its drawn button.
  BUTTON_GAP = 40,
  BUTTON_HEIGHT = 32,
  BUTTON_WIDTH = 48,
};
constexpr FX_fx32 FX_ONE = 4096;

struct GraphicsLoad {
  BgConfig *config;
  u32 layer;
  u32 offset;
  void *block;
  const void *data;
  u32 size;
};
} // namespace

YesNoTouchMenu *YesNoTouchMenu_New(u32 heapID) {
  YesNoTouchMenu *menu = (YesNoTouchMenu *)Heap_Alloc(heapID, sizeof(YesNoTouchMenu));
  if (!menu) return nullptr;
  std::memset(menu, 0, sizeof(*menu));
  menu->selected = TOUCH_MENU_NOTHING_SELECTED;
  menu->heapID = heapID;
  return menu;
}

static void SysTask_LoadTiles(SysTask *task, void *param) {
  GraphicsLoad *load = (GraphicsLoad *)param;
  Bg_LoadTiles(load->config, (u8)load->layer, load->data, load->size, load->offset);
  // The data lies inside the block, so the block may go only after the tiles are loaded.
  Heap_Free(load->block);
  Heap_Free(load);
  SysTask_Done(task);
}

static void SysTask_LoadPalettes(SysTask *task, void *param) {
  GraphicsLoad *load = (GraphicsLoad *)param;
  Bg_LoadPalette((u8)load->layer, load->data, (u16)load->size, (u16)load->offset);
  Heap_Free(load->block);
  Heap_Free(load);
  SysTask_Done(task);
}

// Queues the data of a loaded member for after the next vertical blank.
static void QueueLoad(SysTaskFunc func, BgConfig *config, u32 layer, u32 offset, void *block, const void *data,
                      u32 size, u32 heapID) {
  // Takes over the block on every path: the task frees it after loading, and a failure here or
  // below frees it at once, so callers must not free it. The load holds no pointer to the menu and
  // can outlive it.
  GraphicsLoad *load = block && data && size ? (GraphicsLoad *)Heap_Alloc(heapID, sizeof(GraphicsLoad)) : nullptr;
  if (!load) {
    if (block) Heap_Free(block);
    return;
  }
  *load = {config, layer, offset, block, data, size};
  if (!SysTask_ExecuteAfterVBlank(func, load, GRAPHICS_TASK_PRIORITY)) {
    Heap_Free(block);
    Heap_Free(load);
  }
}

static void DrawButtonFrame(YesNoTouchMenuButton *button, u32 frame) {
  const u16 *entries = button->screens[frame];
  // shownFrame is left alone here, so the previous picture stays up and the next input call tries
  // this frame again.
  if (!entries) return;
  Bg_CopyToTilemapRect(button->bgConfig, (u8)button->bgLayer, button->x, button->y, button->width, button->height,
                       entries, 0, 0, button->width, button->height);
  Bg_ScheduleTilemapTransfer(button->bgConfig, (u8)button->bgLayer);
  button->shownFrame = (u8)frame;
}

static void InitButton(YesNoTouchMenu *menu, u32 i, const YesNoTouchMenuTemplate *params) {
  YesNoTouchMenuButton *button = &menu->buttons[i];
  button->bgConfig = params->bgConfig;
  button->bgLayer = params->bgLayer;
  button->thresholds = menu->thresholds;
  button->frameCount = TOUCH_MENU_FRAMES;
  button->timer = 0;
  button->x = params->x;
  button->y = (u8)(params->y + BUTTON_ROWS * i);
  for (u32 f = 0; f < TOUCH_MENU_FRAMES; f++) {
    void *screen = nullptr;
    // The buttons' screens alternate in the archive: frame 0 is members 2 and 3, frame 1 is 4 and
    // 5. The second button's frame 1 is thus 2 + 1 + 2 * 1 = 5. The pointer is kept for the reset
    // to free.
    button->screenData[f] =
        Graphics_GetScrnData(TOUCH_MENU_ARCHIVE, MEMBER_SCREENS + i + 2 * f, TRUE, &screen, menu->heapID);
    u8 w = 0, h = 0;
    u16 *entries = Graphics_GetScreenEntries(screen, &w, &h);
    button->screens[f] = entries;
    if (!entries) continue;
    // Frame 0 sets the button's size. Without it the width stays 0, later frames fail the size
    // check below, and the reset finds nothing to clear.
    if (f == 0) button->width = w, button->height = h;
    if (w != button->width || h != button->height) {
      button->screens[f] = nullptr;  // a frame of another size is not drawn
      continue;
    }
    // The top four bits of an entry pick the palette and are replaced; the rest is moved by the
    // tile offset and masked so it cannot spill into them. With tileOffset 0x20, plttOffset 2 and
    // the second button, 0x1005 becomes 0x3025.
    for (u32 e = 0; e < (u32)w * h; e++)
      entries[e] = (u16)(((entries[e] & 0x0FFF) + params->tileOffset) & 0x0FFF) | (u16)((params->plttOffset + i) << 12);
  }
  DrawButtonFrame(button, 0);
}

static void TouchCallback(u32 button, u32 event, void *userData) {
  YesNoTouchMenu *menu = (YesNoTouchMenu *)userData;
  menu->lastEvent = event & 0xF;
  if (event != 0 || button > 1) return;
  menu->selected = (u8)button;
  Sound_PlayEffect(SE_TOUCH_BUTTON);
}

// A menu already shown must be reset first: the touch handler and screen pointers are overwritten
// here without being freed. The selection is not cleared here either, but by YesNoTouchMenu_New
// and the reset.
void YesNoTouchMenu_InitWithParams(YesNoTouchMenu *menu, const YesNoTouchMenuTemplate *params) {
  menu->bgConfig = params->bgConfig;
  menu->bgLayer = params->bgLayer;
  menu->x = params->x;
  menu->y = params->y;
  for (u32 f = 0; f < TOUCH_MENU_FRAMES; f++) menu->thresholds[f] = FX_ONE * (FX_fx32)(f + 1);
  G2dCharacterData *chars = nullptr;
  void *tiles = Graphics_GetCharData(TOUCH_MENU_ARCHIVE, MEMBER_TILES, TRUE, &chars, menu->heapID);
  QueueLoad(SysTask_LoadTiles, params->bgConfig, params->bgLayer, params->tileOffset, tiles,
            chars ? chars->pRawData : nullptr, chars ? chars->szByte : 0, menu->heapID);
  G2dPaletteData *palettes = nullptr;
  void *pltt = Graphics_GetPlttData(TOUCH_MENU_ARCHIVE, MEMBER_PALETTES, &palettes, menu->heapID);
  // Capped at two palettes of 32 bytes, one per button, so a longer member cannot overwrite the
  // palettes that follow.
  const u32 plttSize = palettes ? (palettes->szByte < PALETTES_SIZE ? palettes->szByte : (u32)PALETTES_SIZE) : 0;
  QueueLoad(SysTask_LoadPalettes, params->bgConfig, params->bgLayer, params->plttOffset * 32, pltt,
            palettes ? palettes->pRawData : nullptr, plttSize, menu->heapID);
  for (u32 i = 0; i < 2; i++) {
    InitButton(menu, i, params);
    const u32 top = params->y * 8u + BUTTON_GAP * i, left = params->x * 8u;
    menu->hitTable[i] = {(u8)top, (u8)(top + BUTTON_HEIGHT), (u8)left, (u8)(left + BUTTON_WIDTH)};
  }
  menu->touch = TouchScreenActions_RegisterHandler(menu->hitTable, 2, TouchCallback, menu, menu->heapID);
  menu->state = STATE_SHOWN;
}

u32 YesNoTouchMenu_ProcessInput(YesNoTouchMenu *menu) {
  if (menu->state != STATE_SHOWN) {
    ErrorHandling_AssertFail();
    return TOUCH_MENU_WAITING;
  }
  // Once a button is chosen, touches are no longer handled, so the choice cannot change during the
  // animation.
  if (menu->selected == TOUCH_MENU_NOTHING_SELECTED) TouchScreenActions_HandleAction(menu->touch);
  if (menu->selected == TOUCH_MENU_NOTHING_SELECTED) return TOUCH_MENU_WAITING;
  YesNoTouchMenuButton *button = &menu->buttons[menu->selected];
  // Takes the first frame whose threshold has not been passed, or the last frame beyond them all.
  // The timer gains half a threshold step per call: 0, 2048 and 4096 give frame 0, 6144 and 8192
  // give frame 1.
  u32 frame = button->frameCount - 1;
  for (u32 f = 0; f < button->frameCount; f++) {
    if (button->thresholds[f] >= button->timer) {
      frame = f;
      break;
    }
  }
  if (frame != button->shownFrame) DrawButtonFrame(button, frame);
  // The timer stops here, so further calls repeat the same answer.
  if (frame == button->frameCount - 1) return menu->selected == 0 ? TOUCH_MENU_YES : TOUCH_MENU_NO;
  button->timer += FX_ONE / 2;
  return TOUCH_MENU_WAITING;
}

u32 YesNoTouchMenu_ProcessInputInstant(YesNoTouchMenu *menu) {
  // Set before the call so that a 0 found afterwards can only come from a touch handled in this
  // very call. The instant answer is therefore given once, and later calls wait for the
  // animation's final one.
  menu->lastEvent = NO_EVENT;
  const u32 result = YesNoTouchMenu_ProcessInput(menu);
  if (result == TOUCH_MENU_WAITING && menu->lastEvent == 0)
    return menu->selected == 0 ? TOUCH_MENU_YES_INSTANT : TOUCH_MENU_NO_INSTANT;
  return result;
}

void YesNoTouchMenu_Reset(YesNoTouchMenu *menu) {
  TouchScreenActions_Free(menu->touch);
  for (YesNoTouchMenuButton &button : menu->buttons) {
    if (button.bgConfig && button.width) {
      Bg_FillTilemapRect(button.bgConfig, (u8)button.bgLayer, 0, button.x, button.y, button.width, button.height, 0);
      Bg_ScheduleTilemapTransfer(button.bgConfig, (u8)button.bgLayer);
    }
    for (void *data : button.screenData)
      if (data) Heap_Free(data);
  }
  // The clearing would lose the heap and leave selected at 0, which means yes, so both are put
  // back.
  const u32 heapID = menu->heapID;
  std::memset(menu, 0, sizeof(*menu));
  menu->selected = TOUCH_MENU_NOTHING_SELECTED;
  menu->heapID = heapID;
}

void YesNoTouchMenu_Free(YesNoTouchMenu *menu) {
  if (menu->state == STATE_SHOWN) YesNoTouchMenu_Reset(menu);
  Heap_Free(menu);
}

} // namespace QZ_NS
