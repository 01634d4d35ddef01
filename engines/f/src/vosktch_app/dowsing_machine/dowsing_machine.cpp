// The dowsing machine app, in an overlay of its own: a tap on the map
// around the player searches the field's hidden items near it; walking or
// a field task stops the ping, a new tap starts it again.
#include "f/dowsing_machine.h"

#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx.h"
#include "host/asset.h"

#include "f/heap.h"
#include "f/script.h"
#include "f/touch_screen.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

// The distance in 20.12 pixels each range reaches, from the ROM.
QZ_MACHDATA static s32 sRangeDistances[DOWSING_MACHINE_RANGES];
QZ_ASSET(QZ_GAME_CODE, "dowsing_machine_sRangeDistances", sRangeDistances, "s32")

namespace {

// The tap box includes both its ends. The tile and first-position values turn a list entry's tile
// into screen pixels, and END_RANGE marks the end of the item list.
enum : u32 {
  TAP_LEFT = 24,
  TAP_RIGHT = 199,
  TAP_TOP = 24,
  TAP_BOTTOM = 167,
  TILE_PIXELS = 11,
  FIRST_X = 35,
  FIRST_Y = 24,
  NEAR_RANGE = 2,
  END_RANGE = 255,
  SE_PING = 1640,
};

using App = VosktchDowsingMachine;

// A range past the table reads its last row.
s32 RangeDistance(u32 range) {
  // Keeps a range from the item list inside the table, whatever its value.
  return sRangeDistances[range < DOWSING_MACHINE_RANGES ? range : DOWSING_MACHINE_RANGES - 1];
}

// While a field task runs the touch is not even read, so x and y keep what the caller put in them.
// They mean something only when this returns true.
bool CheckScreenTapped(App *d, u32 *x, u32 *y) {
  if (VosktechSystem_IsRunningTask(d->system) || !TouchScreen_GetTapState(x, y)) return false;
  return *x >= TAP_LEFT && *x <= TAP_RIGHT && *y >= TAP_TOP && *y <= TAP_BOTTOM;
}

// Column 3, row 2 gives x = 3 * 11 + 35 = 68 and y = 2 * 11 + 24 = 46.
void GetItemScreenPosition(u32 column, u32 row, u32 *x, u32 *y) {
  *x = column * TILE_PIXELS + FIRST_X;
  *y = row * TILE_PIXELS + FIRST_Y;
}

void FindNearbyHiddenItems(App *d, u32 tapX, u32 tapY) {
  DowsingMachineResult &r = d->result;
  HiddenItemTilePosition *list = FieldSystem_GetNearbyHiddenItems(VosktchSystem_GetFieldSystem(d->system),
                                                                  VOSKTCH_APP_HEAP);
  // The result is reset before the list is checked, so having no list still leaves a valid answer:
  // nothing found, with the tap kept for the ring to spread from.
  r.tapX = tapX, r.tapY = tapY;
  r.outcome = DOWSING_MACHINE_NOTHING, r.foundCount = 0;
  if (!list) return;
  // The list carries no count. The walk ends at the entry whose range is 255, so that value can't
  // be used for a real item.
  for (const HiddenItemTilePosition *e = list; e->range != END_RANGE; e++) {
    u32 x, y;
    GetItemScreenPosition(e->x, e->z, &x, &y);
    const s32 dx = (s32)x - (s32)tapX, dy = (s32)y - (s32)tapY;
    // Shifting the squared distance makes it 20.12, and so the root comes out in 20.12 like the
    // table. With dx 3 and dy 4, 25 << 12 gives 5 << 12, or 20480. The sum must stay below 524288
    // or the shift overflows.
    const FX_fx32 dist = FX_Sqrt((dx * dx + dy * dy) << 12);
    if (dist <= RangeDistance(e->range)) {
      // Items past the array's size are not stored, but they still count as a find.
      if (r.foundCount < DOWSING_MACHINE_FOUND_MAX) r.items[r.foundCount++] = {(u16)x, (u16)y, e->range};
      r.outcome = DOWSING_MACHINE_FOUND;
    } else if (dist <= RangeDistance(NEAR_RANGE) && r.outcome == DOWSING_MACHINE_NOTHING) {
      // A near miss replaces only "nothing", while a find replaces either, so the order of the
      // list doesn't change the outcome.
      r.outcome = DOWSING_MACHINE_NEAR_MISS;
    }
  }
  Heap_Free(list);
}

BOOL Init(App *d, VosktchSystem *system) {
  std::memset(d, 0, sizeof *d);
  // The graphics keep the address of the result inside this block, so the block must not move
  // while they live.
  if (!VosktchDowsingMachineGraphics_New(&d->graphics, &d->result)) return FALSE;
  d->system = system;
  return TRUE;
}

void Free(App *d) {
  VosktchDowsingMachineGraphics_Free(d->graphics);
  Heap_Free(d);
}

void ChangeState(App *d, u8 state) { VosktchApp_ChangeState(d, state, DOWSING_MACHINE_STATE_UNLOAD); }

BOOL State_LoadApp(App *d) {
  return VosktchApp_StateLoad(d, VosktchDowsingMachineGraphics_StartTask, VosktchDowsingMachineGraphics_TaskIsNotActive, DOWSING_MACHINE_STATE_UPDATE, DOWSING_MACHINE_STATE_UNLOAD);
}

void StartPing(App *d) {
  VosktchSystem_PlaySoundEffect(SE_PING);
  VosktchDowsingMachineGraphics_StartTask(d->graphics, DOWSING_MACHINE_GFX_PING);
  d->subState = DOWSING_MACHINE_PINGING;
}

BOOL State_UpdateApp(App *d) {
  if (d->exitRequested) {
    // Clears the flag the ping task checks on each call, so it can end by itself while the
    // unloading state waits for the tasks.
    VosktchDowsingMachineGraphics_StopAllAnimations(d->graphics);
    ChangeState(d, DOWSING_MACHINE_STATE_UNLOAD);
    return FALSE;
  }
  // Taken once before the switch, so a ping started further down isn't judged until the next
  // frame.
  const bool pingEnded = VosktchDowsingMachineGraphics_TaskIsNotActive(d->graphics, DOWSING_MACHINE_GFX_PING);
  u32 x = 0, y = 0;
  switch (d->subState) {
    case DOWSING_MACHINE_WAITING:
      if (!CheckScreenTapped(d, &x, &y)) break;
      FindNearbyHiddenItems(d, x, y);
      StartPing(d);
      break;
    case DOWSING_MACHINE_PINGING:
      if (pingEnded) {
        d->subState = DOWSING_MACHINE_WAITING;
      } else if (VosktchSystem_IsPlayerMoving(d->system) || VosktechSystem_IsRunningTask(d->system)) {
        VosktchDowsingMachineGraphics_StopAllAnimations(d->graphics);
        // Taps are ignored in this step until the old ping's task is gone.
        d->subState = DOWSING_MACHINE_STOPPING;
      } else if (CheckScreenTapped(d, &x, &y)) {
        // The old ping reads the same result object, so it is stopped in the same pass that
        // overwrites it.
        FindNearbyHiddenItems(d, x, y);
        VosktchDowsingMachineGraphics_StopAllAnimations(d->graphics);
        d->subState = DOWSING_MACHINE_RESTARTING;
      }
      break;
    case DOWSING_MACHINE_STOPPING:
      if (pingEnded) d->subState = DOWSING_MACHINE_WAITING;
      break;
    case DOWSING_MACHINE_RESTARTING:
      // The new ping waits for the old task to end, so two never run at once. Its tap and items
      // are already in the result.
      if (pingEnded) StartPing(d);
      break;
    default: break;
  }
  return FALSE;
}

BOOL State_UnloadApp(App *d) {
  return VosktchApp_StateUnload(d, VosktchDowsingMachineGraphics_StartTask, VosktchDowsingMachineGraphics_NoActiveTasks);
}

}  // namespace

// Indexed by state number, so the order must match the DOWSING_MACHINE_STATE values.
QZ_MACHDATA static BOOL (*sStateFuncs[DOWSING_MACHINE_STATE_COUNT])(VosktchDowsingMachine *) = {
    State_LoadApp, State_UpdateApp, State_UnloadApp};

namespace {

void Task_Main(SysTask *task, void *param) { VosktchApp_RunFrame(task, (App *)param, sStateFuncs, Free); }

BOOL New(void **appDataSlot, VosktchSystem *system, BgConfig *, u32) {
  return VosktchApp_New<App>(appDataSlot, [&](App *d) { return Init(d, system); }, Free, Task_Main);
}

// Only raises a flag. The app's own frames do the unloading.
void Exit(void *appData) { ((App *)appData)->exitRequested = 1; }

}  // namespace

VOSKTCH_APP_REGISTRATION(0110, New, Exit)

}  // namespace QZ_NS
