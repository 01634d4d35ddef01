// Least forms of the services of the storage box applications that the built
// units call, one per operation. Each does nothing, or the least its callers
// rely on, until its own subsystem is built (its definition there then replaces
// the entry here).

#include "base/machine_mem.h"

#include "m2/box2.h"
#include "m2/proc.h"
#include "m2/scrcmd_proc.h"
#include "m2/event_wifi.h"
#include "pending_procs.h"

namespace QZ_NS {

// ---------------------------------------------------------------- the storage box's own later modules

// The step machine: until it is built the box leaves at once, by neither button.
BOOL Box2Seq_Main(Box2SysWork *, int *) { return TRUE; }

// The sprite layer: no buttons, icons or marks are shown.
void Box2Obj_SetButtons(Box2SysWork *sys, u32 returnState, u32 leaveState, u32 summaryState, u32 searchState) {
  sys->returnButton = (u8)returnState;
  sys->leaveButton = (u8)leaveState;
  sys->summaryButton = (u8)summaryState;
  sys->searchButton = (u8)searchState;
}

// No sprite buttons are shown to hide.
void Box2Obj_HideButtons(Box2SysWork *) {}

// No party icons are shown to move.
void Box2Obj_MovePartyIconsWithFrame(Box2SysWork *) {}

// No marking symbols are shown to move.
void Box2Obj_MoveMarkIcons(Box2SysWork *) {}

// No box thumbnails are kept.
void Box2Obj_MakeTrayIconChar(Box2SysWork *, u32) {}

// No box list is shown.
void Box2Obj_RefreshTrayIcon(Box2SysWork *, u32) {}

// No icon sprites are shown.
void Box2Obj_SetTrayVoskIcon(Box2SysWork *, u32, u32, u32) {}

// The box list's rows take no touch.
u32 Box2Ui_GetBoxListPosAt(s32, s32) { return BOX2_POS_NONE; }

// The information panel shows nothing.
void Box2Main_VoskInfoPut(Box2SysWork *, u32) {}

// The box search ends at once and writes no criteria.
QZ_MACHDATA PROC_FUNCTIONS BOX_SEARCH_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};

// ---------------------------------------------------------------- applications and events the script commands start

QZ_MACHDATA PROC_FUNCTIONS MoveTutorProcFunctions = {AppEnds, AppEnds, AppEnds};

QZ_MACHDATA PROC_FUNCTIONS HALL_OF_FAME_PC_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};

} // namespace QZ_NS
