// The second placeholder app, in an overlay of its own: six push buttons
// drawn in layer 6, each looking pressed with a click while held and
// raised again when released or slid off; nothing else.
#include "f/vosktch_unused_app.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/vosktch_system.h"

namespace QZ_NS {

namespace {

// Turns touches on six buttons into redraws of a tilemap, split between an app that tracks state
// and a graphics half that draws in tasks. Init fills a->buttons and hands its address to the
// graphics, so both halves share that one block and it must outlive the graphics. State_UpdateApp
// writes the button's number there before it starts a task, and the task reads it back through
// Redraw, which rewrites that button's tiles and copies the map to VRAM.
void Task_DrawBackground(SysTask *, void *param);
void Task_PressButton(SysTask *, void *param);
void Task_ReleaseButton(SysTask *, void *param);

}  // namespace

// Ids, the layer, the buttons' touch areas and the tilemap places of their
// top-left tiles come from the ROM.
QZ_MACHDATA static VosktchTaskTemplate sUnusedApp2Tasks[5] = {
    {VOSKTCH_TASK_END, Task_DrawBackground, 0}, {VOSKTCH_TASK_END, VosktchUnusedApp_TaskFree<VosktchUnusedApp2Graphics>, 0},
    {VOSKTCH_TASK_END, Task_PressButton, 0},    {VOSKTCH_TASK_END, Task_ReleaseButton, 0},
    {VOSKTCH_TASK_END, nullptr, 0}};
// The format names the template's fields in order, so it has to change along with them.
QZ_ASSET(QZ_GAME_CODE, "unused_app_2_sUnusedApp2Tasks", sUnusedApp2Tasks, "u32,ptr,u32")
QZ_MACHDATA static BgTemplate bgTemplate;
QZ_ASSET(QZ_GAME_CODE, "unused_app_2_Task_DrawBackground.bgTemplate", bgTemplate, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static TouchScreenHitTable sHitboxes[VOSKTCH_UNUSED_APP_2_BUTTONS];
QZ_ASSET(QZ_GAME_CODE, "unused_app_2_sHitboxes", sHitboxes, "u8*4")
QZ_MACHDATA static u16 tilemapButtonIndex[VOSKTCH_UNUSED_APP_2_BUTTONS];
QZ_ASSET(QZ_GAME_CODE, "unused_app_2_UpdateButtonPosition.tilemapButtonIndex", tilemapButtonIndex, "u16")

namespace {

using App = VosktchUnusedApp2;
using Graphics = VosktchUnusedApp2Graphics;

enum : u32 {
  MEMBER_TILEMAP = 58,
  MEMBER_TILES = 59,
  BUTTON_SIZE = 6,
  FIRST_BUTTON_TILE = 72,
  PRESSED_TILES = 36,
  SE_SWITCH = 1635,
};

Graphics *Owner(void *param) { return VosktchAppGraphics_Owner<Graphics>(param); }

// A 6 x 6 block of consecutive tiles from the button's place: its own 36,
// then 36 for its pressed look; a place past the map draws nothing.
void UpdateButtonPosition(Graphics *g, u32 button, u32 enabled, bool pressed) {
  u16 *map = (u16 *)Bg_GetTilemapBuffer(g->bgConfig, VOSKTCH_UNUSED_APP_LAYER);
  if (!map || button >= VOSKTCH_UNUSED_APP_2_BUTTONS) return;
  // Button 2 enabled starts at 72 + 72 * 2 = 216 raised and at 252 pressed. With enabled at 0 the
  // button number drops out, so disabled buttons share tiles 0 to 35 raised and 36 to 71 pressed.
  const u32 first = (enabled ? FIRST_BUTTON_TILE + FIRST_BUTTON_TILE * button : 0) + (pressed ? (u32)PRESSED_TILES : 0u);
  for (u32 row = 0; row < BUTTON_SIZE; row++)
    for (u32 column = 0; column < BUTTON_SIZE; column++) {
      const u32 at = tilemapButtonIndex[button] + 32 * row + column;
      // The bound is tested per tile, as the place comes from the ROM: from place 1000 the first
      // row fills 1000 to 1005, while the second would begin at 1032 and is dropped.
      if (at < 32 * 32) map[at] = (u16)(first + BUTTON_SIZE * row + column);
    }
}

void Redraw(void *param, bool pressed) {
  Graphics *g = Owner(param);
  const u32 b = g->buttons->pressed;
  // The range test guards the read of enabled[b]; UpdateButtonPosition repeats it and draws
  // nothing, yet the copy and the task's end below still run.
  UpdateButtonPosition(g, b, b < VOSKTCH_UNUSED_APP_2_BUTTONS ? g->buttons->enabled[b] : 0, pressed);
  Bg_CopyTilemapBufferToVRAM(g->bgConfig, VOSKTCH_UNUSED_APP_LAYER);
  VosktchAppGraphics_EndTask<Graphics>(param);
}

void Task_DrawBackground(SysTask *, void *param) {
  Graphics *g = Owner(param);
  VosktchAppGraphics_LoadLayer(g->bgConfig, VOSKTCH_UNUSED_APP_LAYER, &bgTemplate, MEMBER_TILES, MEMBER_TILEMAP);
  // Buttons go into the map after the layer is loaded and before it is shown, raised to match the
  // subState of 0 that Init sets.
  for (u32 b = 0; b < VOSKTCH_UNUSED_APP_2_BUTTONS; b++) UpdateButtonPosition(g, b, g->buttons->enabled[b], false);
  VosktchAppGraphics_ShowLayer(g->bgConfig, VOSKTCH_UNUSED_APP_LAYER);
  VosktchAppGraphics_EndTask<Graphics>(param);
}

void Task_PressButton(SysTask *, void *param) { Redraw(param, true); }
void Task_ReleaseButton(SysTask *, void *param) { Redraw(param, false); }

}  // namespace

// Keeps the pointer rather than a copy, so later changes to the buttons reach the tasks. On
// failure *slot is left untouched.
BOOL VosktchUnusedApp2Graphics_New(Graphics **slot, const VosktchUnusedApp2Buttons *buttons) {
  auto *g = VosktchAppGraphics_Alloc<Graphics>(4);
  if (!g) return FALSE;
  g->buttons = buttons;
  *slot = g;
  return TRUE;
}
void VosktchUnusedApp2Graphics_Free(Graphics *g) {
  if (g) Heap_Free(g);
}
void VosktchUnusedApp2Graphics_StartTask(Graphics *g, u32 id) {
  VosktchAppGraphics_StartTask(g, sUnusedApp2Tasks, id, g->buttons);
}
BOOL VosktchUnusedApp2Graphics_TaskIsNotActive(Graphics *g, u32 id) { return VosktchAppGraphics_TaskIsNotActive(g, id); }
BOOL VosktchUnusedApp2Graphics_NoActiveTasks(Graphics *g) { return VosktchAppGraphics_NoActiveTasks(g); }

namespace {

BOOL Init(App *a, VosktchSystem *system, u32) {
  // A 1 selects the button's own tiles and lets State_UpdateApp accept its press; a 0 would make
  // it ignore the touch.
  for (u32 &e : a->buttons.enabled) e = 1;
  a->buttons.pressed = 0;
  if (!VosktchUnusedApp2Graphics_New(&a->graphics, &a->buttons)) return FALSE;
  a->state = a->subState = a->exitRequested = 0;
  if (!VosktchApp_NewButtons(a, sHitboxes, VOSKTCH_UNUSED_APP_2_BUTTONS, VosktchUnusedApp2Graphics_Free)) return FALSE;
  a->system = system;
  return TRUE;
}

void Free(App *a) { VosktchApp_FreeWithButtons(a, VosktchUnusedApp2Graphics_Free); }

BOOL State_LoadApp(App *a) {
  return VosktchApp_StateLoad(a, VosktchUnusedApp2Graphics_StartTask, VosktchUnusedApp2Graphics_TaskIsNotActive,
                              VOSKTCH_UNUSED_APP_STATE_UPDATE, VOSKTCH_UNUSED_APP_STATE_UNLOAD);
}

// A second button pressed while one is held waits for the first's release.
BOOL State_UpdateApp(App *a) {
  // Tested ahead of the buttons, so an exit while one is held goes to unloading without a release
  // redraw.
  if (a->exitRequested) {
    VosktchApp_ChangeState(a, VOSKTCH_UNUSED_APP_STATE_UNLOAD, VOSKTCH_UNUSED_APP_STATE_UNLOAD);
    return FALSE;
  }
  // subState is 0 with no button held and 1 from a press until its release or slide off.
  if (a->subState == 0) {
    if (a->buttonEvent != VOSKTCH_BUTTON_EVENT_PRESSED || a->buttonIndex >= VOSKTCH_UNUSED_APP_2_BUTTONS ||
        !a->buttons.enabled[a->buttonIndex])
      return FALSE;
    // Written while subState is 0 and then left alone, so the release redraws the button that was
    // pressed, whatever buttonIndex says by then.
    a->buttons.pressed = a->buttonIndex;
    VosktchUnusedApp2Graphics_StartTask(a->graphics, VOSKTCH_UNUSED_APP_2_GFX_PRESS);
    VosktchSystem_PlaySoundEffect(SE_SWITCH);
    a->subState = 1;
  } else if (a->buttonEvent == VOSKTCH_BUTTON_EVENT_SLID_OFF || a->buttonEvent == VOSKTCH_BUTTON_EVENT_RELEASED) {
    VosktchUnusedApp2Graphics_StartTask(a->graphics, VOSKTCH_UNUSED_APP_2_GFX_RELEASE);
    a->subState = 0;
  }
  return FALSE;
}

BOOL State_UnloadApp(App *a) {
  return VosktchApp_StateUnload(a, VosktchUnusedApp2Graphics_StartTask, VosktchUnusedApp2Graphics_NoActiveTasks);
}

}  // namespace

QZ_MACHDATA static BOOL (*sStateFuncs[VOSKTCH_UNUSED_APP_STATE_COUNT])(VosktchUnusedApp2 *) = {
    State_LoadApp, State_UpdateApp, State_UnloadApp};

VOSKTCH_APP_REGISTRATION(0128, (VosktchApp_NewApp<App, sStateFuncs, Free, Init>), VosktchApp_Exit<App>)

}  // namespace QZ_NS
