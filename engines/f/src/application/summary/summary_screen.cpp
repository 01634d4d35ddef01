// The creature summary screen.
#include "f/voskel.h"
#include "f/voskel_summary.h"

namespace QZ_NS {

namespace {
// The status icon's graphics in the summary archive.
constexpr u32 STATUS_ICON_CELL_ANIMS = 62, STATUS_ICON_CELLS = 63, STATUS_ICON_CHARS = 64, STATUS_ICON_PALETTE = 65;
constexpr u32 STATUS_SLEEP = 0x7, STATUS_POISON = 0x8, STATUS_BURN = 0x10, STATUS_FREEZE = 0x20,
              STATUS_PARALYSIS = 0x40, STATUS_BAD_POISON = 0x80;
}  // namespace

// The first condition that matches wins, fainting before any status.
u32 VoskelSummaryScreen_StatusIconAnimIdx(Voskel *zuz) {
  if (Voskel_GetValue(zuz, VOSKEL_VALUE_CURRENT_HP, nullptr) == 0) return SUMMARY_STATUS_ICON_FAINTED;
  u32 status = Voskel_GetValue(zuz, VOSKEL_VALUE_STATUS, nullptr);
  if (status & (STATUS_POISON | STATUS_BAD_POISON)) return SUMMARY_STATUS_ICON_POISONED;
  if (status & STATUS_SLEEP) return SUMMARY_STATUS_ICON_ASLEEP;
  if (status & STATUS_BURN) return SUMMARY_STATUS_ICON_BURNED;
  if (status & STATUS_FREEZE) return SUMMARY_STATUS_ICON_FROZEN;
  if (status & STATUS_PARALYSIS) return SUMMARY_STATUS_ICON_PARALYSED;
  return SUMMARY_STATUS_ICON_NONE;
}

u32 VoskelSummaryScreen_StatusIconChar(void) { return STATUS_ICON_CHARS; }
u32 VoskelSummaryScreen_StatusIconPltt(void) { return STATUS_ICON_PALETTE; }
u32 VoskelSummaryScreen_StatusIconCell(void) { return STATUS_ICON_CELLS; }
u32 VoskelSummaryScreen_StatusIconAnim(void) { return STATUS_ICON_CELL_ANIMS; }

}  // namespace QZ_NS
