// The watch's touch buttons and its map positions. A button takes a touch
// only when the touch begins inside it and loses it for good once the
// touch leaves; each update reports at most one button's event.
#include "f/vosktch.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/heap.h"
#include "f/services.h"

namespace QZ_NS {

// Filled from the ROM.
QZ_MACHDATA static u16 mapPositionsX[VOSKTCH_MAP_COLUMNS];
QZ_ASSET(QZ_GAME_CODE, "vosktch_button_mapPositionsX", mapPositionsX, "u16")
QZ_MACHDATA static u16 mapPositionsY[VOSKTCH_MAP_ROWS];
QZ_ASSET(QZ_GAME_CODE, "vosktch_button_mapPositionsY", mapPositionsY, "u16")
QZ_MACHDATA static u32 hiddenLocationPositions[VOSKTCH_MAP_HIDDEN_LOCATIONS][2];
QZ_ASSET(QZ_GAME_CODE, "vosktch_button_VosktchMap_GetHiddenLocationPosition.hiddenLocationPositions",
         hiddenLocationPositions, "u32*2")
QZ_MACHDATA static VosktchMapIDPosition positions[VOSKTCH_MAP_ID_POSITIONS];
QZ_ASSET(QZ_GAME_CODE, "vosktch_button_VosktchMap_GetPositionFromMapID.positions", positions, "u16,u8*2")

namespace {

// Idle is 0, so the value-initialised buttons from VosktchButtonManager_New start out idle.
enum : u8 { BUTTON_IDLE, BUTTON_PRESSED, BUTTON_RESET };

u32 Button_OnIdle(VosktchButton *button, BOOL, BOOL began) {
  if (button->touching && began) {
    button->state = BUTTON_PRESSED;
    button->timer = 0;
    return VOSKTCH_BUTTON_EVENT_PRESSED;
  }
  return VOSKTCH_BUTTON_EVENT_NONE;
}

u32 Button_OnPressed(VosktchButton *button, BOOL touched, BOOL) {
  // Counts updates and stops at 0xFFFF instead of wrapping to 0, so a very long hold doesn't run
  // through the hold times again.
  if (button->timer < 0xFFFF) button->timer++;
  if (!button->touching) {
    button->state = BUTTON_IDLE;
    button->timer = 0;
    // The screen still being touched means the finger moved out of the button; otherwise it was
    // lifted.
    return touched ? VOSKTCH_BUTTON_EVENT_SLID_OFF : VOSKTCH_BUTTON_EVENT_RELEASED;
  }
  // The timer is at least 1 here, so a hold time of 0 reports nothing.
  if (button->timer == button->holdTimes[0]) return VOSKTCH_BUTTON_EVENT_HELD_FIRST;
  if (button->timer == button->holdTimes[1]) return VOSKTCH_BUTTON_EVENT_HELD_SECOND;
  // With a repeat time of 8 the event comes 8 updates after the press, then every 8. The timer
  // restarts, so a first hold time of 5 reports at 5 and again at 13. If a hold time is also 8,
  // the hold is reported at 8 and the repeat follows at 9.
  if (button->repeatTime != 0 && button->timer >= button->repeatTime) {
    button->timer = 0;
    return VOSKTCH_BUTTON_EVENT_REPEAT;
  }
  return VOSKTCH_BUTTON_EVENT_NONE;
}

// Keeps the button silent until its touch has ended, without reporting a release. A new press can
// count only after that.
u32 Button_OnReset(VosktchButton *button, BOOL, BOOL) {
  if (!button->touching) {
    button->state = BUTTON_IDLE;
    button->timer = 0;
  }
  return VOSKTCH_BUTTON_EVENT_NONE;
}

u32 ButtonEvent(VosktchButton *button, BOOL touched, BOOL began) {
  switch (button->state) {
  case BUTTON_PRESSED: return Button_OnPressed(button, touched, began);
  case BUTTON_RESET: return Button_OnReset(button, touched, began);
  default: return Button_OnIdle(button, touched, began);
  }
}

} // namespace

// Keeps the pointer to the hit table rather than a copy, so the table must live as long as the
// manager and hold at least count entries. Returns null if either allocation fails.
VosktchButtonManager *VosktchButtonManager_New(const TouchScreenHitTable *hitTable, u32 count,
                                               VosktchButtonCallback callback, void *userData, u32 heapID) {
  if (count == 0) ErrorHandling_AssertFail();
  VosktchButtonManager *manager = (VosktchButtonManager *)Heap_Alloc(heapID, sizeof(VosktchButtonManager));
  if (!manager) return nullptr;
  manager->buttons = (VosktchButton *)Heap_Alloc(heapID, sizeof(VosktchButton) * (count ? count : 1));
  if (!manager->buttons) {
    Heap_FreeExplicit(heapID, manager);
    return nullptr;
  }
  manager->hitTable = hitTable;
  manager->callback = callback;
  manager->heapID = heapID;
  manager->count = count;
  manager->userData = userData;
  for (u32 i = 0; i < count; i++) manager->buttons[i] = VosktchButton{};
  return manager;
}

void VosktchButtonManager_Free(VosktchButtonManager *manager) {
  if (!manager) {
    ErrorHandling_AssertFail();
    return;
  }
  // Read out first, since the manager is gone by the time the second call would need it.
  const u32 heapID = manager->heapID;
  Heap_FreeExplicit(heapID, manager->buttons);
  Heap_FreeExplicit(heapID, manager);
}

void VosktchButtonManager_Update(VosktchButtonManager *manager) {
  const BOOL touched = TouchScreen_Touched();
  const BOOL began = touched && TouchScreen_Tapped();
  // This pass settles the touch of all buttons before the next one runs their states, so callbacks
  // see finished flags.
  for (u32 i = 0; i < manager->count; i++) {
    VosktchButton *button = &manager->buttons[i];
    button->wasTouching = button->touching;
    // A button already touched is tested against the held position; one that isn't can be entered
    // only in the update where the touch began.
    if (!touched)
      button->touching = FALSE;
    else if (button->touching)
      button->touching = (u8)TouchScreen_LocationHeld(&manager->hitTable[i]);
    else
      button->touching = began && TouchScreen_LocationPressed(&manager->hitTable[i]);
  }
  BOOL reported = FALSE;
  for (u32 i = 0; i < manager->count; i++) {
    VosktchButton *button = &manager->buttons[i];
    // Runs for every button, even after one has reported, so that timers and states keep up. A
    // later button's event is not kept for the next frame.
    const u32 event = ButtonEvent(button, touched, began);
    const u32 change = button->touching != button->wasTouching ? (u32)button->touching : (u32)VOSKTCH_BUTTON_TOUCH_SAME;
    // Only the first button in table order with news reports this frame.
    if (!reported && (event != VOSKTCH_BUTTON_EVENT_NONE || change != VOSKTCH_BUTTON_TOUCH_SAME)) {
      reported = TRUE;
      manager->callback(i, event, change, manager->userData);
    }
  }
}

// The lowest bit of which chooses the first or second hold time. Frames are cut to 16 bits, and
// button must be below the manager's count.
void VosktchButtonManager_SetButtonTimer(VosktchButtonManager *manager, u32 button, u32 which, u32 frames) {
  manager->buttons[button].holdTimes[which & 1] = (u16)frames;
}

// A time of 0 switches repeating off.
void VosktchButtonManager_SetRepeatTime(VosktchButtonManager *manager, u32 button, u32 frames) {
  manager->buttons[button].repeatTime = (u16)frames;
}

// Drops the rest of the current touch: the button stays quiet until Button_OnReset sees the touch
// end.
void VosktchButtonManager_ResetButtonState(VosktchButtonManager *manager, u32 button) {
  manager->buttons[button].timer = 0;
  manager->buttons[button].state = BUTTON_RESET;
}

// Column and row are checked separately; one that is out of range falls back to entry 0 and the
// other keeps its value.
void VosktchMap_GetPositionOnMap(u32 column, u32 row, u32 *x, u32 *y) {
  if (column >= VOSKTCH_MAP_COLUMNS) {
    ErrorHandling_AssertFail();
    column = 0;
  }
  if (row >= VOSKTCH_MAP_ROWS) {
    ErrorHandling_AssertFail();
    row = 0;
  }
  *x = mapPositionsX[column];
  *y = mapPositionsY[row];
}

// An index past the table leaves the place as it was.
void VosktchMap_GetHiddenLocationPosition(u32 index, u32 *x, u32 *y) {
  if (index >= VOSKTCH_MAP_HIDDEN_LOCATIONS) {
    ErrorHandling_AssertFail();
    return;
  }
  *x = hiddenLocationPositions[index][0];
  *y = hiddenLocationPositions[index][1];
}

// The first matching row wins. Without a match x and y are left untouched, so the caller has to
// look at the result.
BOOL VosktchMap_GetPositionFromMapID(u32 mapID, u32 *x, u32 *y) {
  for (const VosktchMapIDPosition &p : positions) {
    if (p.mapID != mapID) continue;
    *x = p.x;
    *y = p.y;
    return TRUE;
  }
  return FALSE;
}

} // namespace QZ_NS
