// What the lower screen's touch applications may not talk to: the script
// ranges of the link rooms and events, and the ROM's list of sprites.
#include "e/friend_roster_task.h"

#include "base/machine_mem.h"

#include "e/rom_table.h"

namespace QZ_NS {

namespace {

struct ScriptRange {
  u32 first, last;
};
constexpr ScriptRange FILTERED_SCRIPTS[] = {{2800, 2999}, {7000, 8799}, {10000, 10099}, {10100, 10149}};

// The list holds one entry more than the filter reads.
constexpr u32 SPRITES_READ = TOUCH_FILTER_SPRITES - 1;

} // namespace

QZ_MACHDATA static u16 sTouchFilterSprites[TOUCH_FILTER_SPRITES];
VAZ_ROM_TABLE("friend_roster_task_sTouchFilterSprites", sTouchFilterSprites, "u16")

BOOL ov01_021F6BD0(u32 scriptId) {
  for (const ScriptRange &r : FILTERED_SCRIPTS)
    if (scriptId >= r.first && scriptId <= r.last) return TRUE;
  return FALSE;
}

BOOL ov01_021F6BB0(u32 spriteId) {
  for (u32 i = 0; i < SPRITES_READ; i++)
    if (sTouchFilterSprites[i] == spriteId) return TRUE;
  return FALSE;
}

} // namespace QZ_NS
