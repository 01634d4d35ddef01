// Least forms of the services of the storage box applications that the built
// units call, one per operation. Each does nothing, or the least its callers
// rely on, until its own subsystem is built (its definition there then replaces
// the entry here).

#include "base/machine_mem.h"

#include "m2/box2.h"
#include "m2/box2_seq.h"
#include "m2/vsk.h"
#include "m2/snd.h"
#include "m2/cursor_move.h"
#include "m2/key.h"
#include "m2/proc.h"
#include "m2/scrcmd_proc.h"
#include "m2/event_wifi.h"
#include "pending_procs.h"

namespace QZ_NS {

// ---------------------------------------------------------------- the flows' steps

// The main step of the mode as the box started it.
static u32 LeastHome(Box2SysWork *sys) { return sys->app ? sys->app->homeStep : (u32)BOX2_STEPS; }

namespace {
// One view of a main step: its cursor update, the codes of its two buttons,
// its creatures' side and its menu entries.
struct LeastView {
  s32 (*update)(Box2SysWork *sys);
  s32 leave, back;
  s32 menuFirst, menuCount;
  bool party;
  s32 rangeButton = -1;  // the range tool's button, and the step that starts it (0: none)
  u32 rangeStep = 0;
  s32 partyButton = -1;  // opens the party view
  // the tray name and the marking and release entries, where the mode has them
  s32 trayName = -100, mark = -100, release = -100;
};
} // namespace

// A main step until the mode's flows are built: the cursor moves by keys and
// touch, a creature opens its menu, any entry or B closes it, and the two
// buttons leave or ask whether to continue.
static u32 LeastMain(Box2SysWork *sys, u32 self, const LeastView &v) {
  Box2AppWork *app = sys->app;
  const BOOL menu = Box2Frame_IsMenuOnScreen(app->frames);
  const s32 r = v.update(sys);
  if (!menu && r == v.leave) {
    QJL_SndSEPlay(1366);
    sys->param->result = 1;
    return Box2Seq_AnimActorButton(sys, BOX2_OBJ_LEAVE, 8, BOX2_STEP_LEAVE);
  }
  if (!menu && (r == v.back || r == CURSOR_MOVE_CANCEL)) {
    QJL_SndSEPlay(1361);
    sys->param->result = 0;
    return Box2Seq_AnimActorButton(sys, BOX2_OBJ_RETURN, 9, BOX2_STEP_CONTINUE_QUESTION);
  }
  if (!menu && v.rangeStep != 0 && r == v.rangeButton) {
    sys->fromPartyView = v.party ? 1 : 0;
    sys->moveMode = (u8)((sys->moveMode & ~0x0F) | 2);
    return Box2Seq_SetMoveMode(sys, v.rangeStep);
  }
  if (!menu && v.partyButton >= 0 && r == v.partyButton) {
    QJL_SndSEPlay(1356);
    return Box2Seq_AnimFrameButton(sys, 10, 26);
  }
  if (r == CURSOR_MOVE_MOVED) {
    QJL_SndSEPlay(1352);
    return Box2Seq_RunRequestedVFunc(sys, Box2Seq_VoskMoveEndTo(sys, self));
  }
  if (r == v.trayName) {
    QJL_SndSEPlay(1356);
    Box2Main_VoskInfoOff(sys);
    return Box2Seq_Goto(sys, 105);
  }
  if (menu && (r == v.mark || r == v.release)) {
    QJL_SndSEPlay(1356);
    return Box2Seq_AnimFrameButton(sys, r == v.mark ? 3 : 4, r == v.mark ? 97 : 101);
  }
  if (menu && (r == CURSOR_MOVE_CANCEL || (r >= v.menuFirst && r < v.menuFirst + v.menuCount))) {
    QJL_SndSEPlay(1361);
    Box2Frame_SlideMenuOut(app->frames);
    Box2Obj_ShowVoskOutline(sys, FALSE);
    Box2Bmp_ClearMsgWindow(app, 24);
    Box2Main_PutMessageFrame(sys);
    const u32 at = v.party ? sys->cursorPos - BOX2_PARTY_POS : sys->cursorPos;
    CursorMove_SetPos(app->cursorMove, (u8)at);
    Box2Ui_PlaceCursorActor(sys, at);
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncFrameMove, self);
  }
  if (menu || r < 0) return self;
  const u32 pos = v.party ? (r < 6 ? (u32)r + BOX2_PARTY_POS : (u32)BOX2_POS_NONE) : (r < 30 ? (u32)r : (u32)BOX2_POS_NONE);
  if (pos == BOX2_POS_NONE || !Box2Main_GetVoskParam(sys, pos, sys->tray, BOX2_P_EXISTS, nullptr)) return self;
  QJL_SndSEPlay(1356);
  sys->cursorPos = (u8)pos;
  Box2Obj_PutVoskOutline(sys);
  CursorMove_SetPos(app->cursorMove, (u8)v.menuFirst);
  Box2Ui_PlaceCursorActor(sys, (u32)v.menuFirst);
  return Box2Seq_Goto(sys, BOX2_STEP_OPEN_MENU);
}

// The mode's main step, until its flow is built.

// The mode's main step, until its flow is built.
u32 Box2Seq_ItemMain(Box2SysWork *sys) { return LeastMain(sys, 67, {Box2Ui_UpdateCursor7, 34, 35, 36, 3, false}); }

// Ends back at the mode's main step.
u32 Box2Seq_ItemMenuClose(Box2SysWork *sys) { return LeastHome(sys); }

// Ends back at the mode's main step.
u32 Box2Seq_ItemToBag(Box2SysWork *sys) { return LeastHome(sys); }

// Ends back at the mode's main step.
u32 Box2Seq_ItemHideIcon(Box2SysWork *sys) { return LeastHome(sys); }

// Ends back at the mode's main step.
u32 Box2Seq_ItemBack(Box2SysWork *sys) { return LeastHome(sys); }

// Ends back at the mode's main step.
u32 Box2Seq_ItemBackToMenu(Box2SysWork *sys) { return LeastHome(sys); }

// Ends back at the mode's main step.
u32 Box2Seq_ItemPartyIn(Box2SysWork *sys) { return LeastHome(sys); }

// Ends back at the mode's main step.
u32 Box2Seq_ItemPartyOutMain(Box2SysWork *sys) { return LeastHome(sys); }

// Ends back at the mode's main step.
u32 Box2Seq_ItemPartyAway(Box2SysWork *sys) { return LeastHome(sys); }

// Ends back at the mode's main step.
u32 Box2Seq_ItemDropKey(Box2SysWork *sys) { return LeastHome(sys); }

// Ends back at the mode's main step.
u32 Box2Seq_ItemDropTouch(Box2SysWork *sys) { return LeastHome(sys); }

// Ends back at the mode's main step.
u32 Box2Seq_ItemMailClose(Box2SysWork *sys) { return LeastHome(sys); }

// Ends back at the mode's main step.
u32 Box2Seq_ItemDropKeyPartyOut(Box2SysWork *sys) { return LeastHome(sys); }

// The mode's main step, until its flow is built.
u32 Box2Seq_ItemPartyMain(Box2SysWork *sys) { return LeastMain(sys, 80, {Box2Ui_UpdateCursor8, 7, 8, 9, 3, true}); }

// Ends back at the mode's main step.
u32 Box2Seq_ItemPartyMenuClose(Box2SysWork *sys) { return LeastHome(sys); }

// Ends back at the mode's main step.
u32 Box2Seq_ItemPartyDrop(Box2SysWork *sys) { return LeastHome(sys); }

// Ends back at the mode's main step.
u32 Box2Seq_ItemPartySwap(Box2SysWork *sys) { return LeastHome(sys); }

// Ends back at the mode's main step.
u32 Box2Seq_ItemPartyReturn(Box2SysWork *sys) { return LeastHome(sys); }

// Ends back at the mode's main step.
u32 Box2Seq_TakeItem(Box2SysWork *sys) { return LeastHome(sys); }

// Ends back at the mode's main step.
u32 Box2Seq_GivenItemMsg(Box2SysWork *sys) { return LeastHome(sys); }

// ---------------------------------------------------------------- applications and events the script commands start

} // namespace QZ_NS
