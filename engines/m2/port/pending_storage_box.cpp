// Least forms of the services of the storage box applications that the built
// units call, one per operation. Each does nothing, or the least its callers
// rely on, until its own subsystem is built (its definition there then replaces
// the entry here).

#include "base/machine_mem.h"

#include "m2/box2.h"
#include "m2/cursor_move.h"
#include "m2/key.h"
#include "m2/proc.h"
#include "m2/scrcmd_proc.h"
#include "m2/event_wifi.h"
#include "pending_procs.h"

namespace QZ_NS {

// ---------------------------------------------------------------- the storage box's own later modules

// The step machine: until it is built the box leaves at once, by neither button.
BOOL Box2Seq_Main(Box2SysWork *, int *) { return TRUE; }

// No box thumbnails are kept.
void Box2Obj_MakeTrayIconChar(Box2SysWork *, u32) {}

// No box list is shown.
void Box2Obj_RefreshTrayIcon(Box2SysWork *, u32) {}

// No creatures are carried to follow the hand.
void Box2Obj_MoveHeldIcons(Box2SysWork *) {}

// No box list is shown to name.
void Box2Obj_ShowBoxNameFrame(Box2SysWork *, u32, u32) {}

// The hand's glide ends at once on its target.
BOOL Box2Main_VFuncCursorMove(Box2SysWork *sys) {
  if (const Box2CursorMove *g = Box2Ui_GetCursorGlide(sys->app))
    Box2Obj_SetPos(sys->app, BOX2_OBJ_HAND, g->targetX, g->targetY, 0);
  return FALSE;
}

// The keys take over and the cursor is shown.
void Box2Main_ShowCursor(Box2SysWork *sys) {
  GCTX_HIDSetUsingTouch(FALSE);
  if (sys->app->cursorMove && !CursorMove_IsCursorVisible(sys->app->cursorMove))
    CursorMove_SetCursorVisible(sys->app->cursorMove, TRUE);
}

// No range is carried to show or hide.
void Box2Main_UpdateRangeIconsPos(Box2SysWork *, u32) {}

// The information panel shows nothing.
void Box2Main_VoskInfoPut(Box2SysWork *, u32) {}

// The box search ends at once and writes no criteria.
QZ_MACHDATA PROC_FUNCTIONS BOX_SEARCH_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};

// ---------------------------------------------------------------- applications and events the script commands start

QZ_MACHDATA PROC_FUNCTIONS HALL_OF_FAME_PC_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};

} // namespace QZ_NS
