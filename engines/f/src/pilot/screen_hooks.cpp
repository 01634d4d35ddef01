// What engine F's screens tell the pilot: the start menu's rows, its
// cursor and whether the save was chosen.
#include "host/pilot.h"
#include "os/os_tick.h"

#include "base/machine_mem.h"

#include "f/menu.h"
#include "f/start_menu.h"

namespace QZ_NS {

// The save's progress for the pilot: 0 once the menu's save began, -1
// when the menu runs again in any other state; a negative value stays.
QZ_MACHDATA static s32 sPr4Save = -1;

void RodeReved4_StartMenu(StartMenu *menu, u32 saveEntry, u32 partyEntry, u32 bagEntry) {
  if (menu->state == START_MENU_STATE_SAVE) sPr4Save = 0;
  else if (sPr4Save >= 0) sPr4Save = -1;
  if (menu->state != START_MENU_STATE_SELECT || !menu->menu) return;
  // The shown rows, as many as the icons less one, at most eight.
  s32 n = (s32)menu->spriteCount - 1;
  n = n < 0 ? 0 : n > 7 ? 7 : n;
  ZuraRizorMenuProbe &probe = gZuraRizorMenu;
  probe.open = 1;
  probe.slotsValid = 1;
  probe.cursor = 2 * Menu_GetCursorPos(menu->menu);
  probe.saveSlot = probe.partySlot = probe.bagSlot = -1;
  for (s32 i = 0; i < n; i++) {
    const u32 entry = menu->options[i];
    if (entry == saveEntry) probe.saveSlot = 2 * i;
    else if (entry == partyEntry) probe.partySlot = 2 * i;
    else if (entry == bagEntry) probe.bagSlot = 2 * i;
  }
  probe.onSave = probe.saveSlot >= 0 && probe.cursor == probe.saveSlot;
  probe.stamp = (s32)OS_GetVBlankCount();
}

}  // namespace QZ_NS
