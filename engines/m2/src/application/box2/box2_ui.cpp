// The storage box's hand cursor: sixteen position tables with their
// callbacks, the per-screen updates that turn the mover's result into the
// codes the steps switch on, the hand's glide, the buttons that follow the
// cursor, and the plain touch queries.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/box2.h"
#include "m2/box_save.h"
#include "m2/cursor_move.h"
#include "m2/heap.h"
#include "m2/key.h"

namespace QZ_NS {

// CURSOR_TABLES bounds what Box2Ui_ChangeCursor accepts. RECT_END is the first rectangle byte that
// closes a position table; Entry and FindRectAt stop on it, so no real rectangle may begin with
// 255.
enum : u32 {
  CURSOR_TABLES = 16,
  // Stride between the three tray tables, which lie back to back in sTrayCursorData. TrayTable(2)
  // therefore starts at index 94, and changing this number shifts blocks 1 and 2.
  TRAY_TABLE_ENTRIES = 47,
  RECT_END = 255,
};

// An index into one of these tables is also the position number that the callbacks and update
// rules below compare against, so reordering entries changes what those numbers refer to. The rect
// bytes serve touch, and user[0] and user[1] give the hand's x and y.
QZ_MACHDATA static CursorMoveData sCursorData0[14] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_ui_sCursorData0", sCursorData0, "u8")
QZ_MACHDATA static CursorMoveData sCursorData1[6] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_ui_sCursorData1", sCursorData1, "u8")
QZ_MACHDATA static CursorMoveData sCursorData2[41] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_ui_sCursorData2", sCursorData2, "u8")
QZ_MACHDATA static CursorMoveData sTrayCursorData[3 * TRAY_TABLE_ENTRIES] = {};
// Block 0 serves cursor table 3, block 1 table 4 and block 2 table 6. The touch queries at the end
// read these blocks directly, whichever table the mover currently uses.
QZ_ASSET(QZ_GAME_CODE, "box2_ui_sTrayCursorData", sTrayCursorData, "u8")
QZ_MACHDATA static CursorMoveData sCursorData5[20] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_ui_sCursorData5", sCursorData5, "u8")
QZ_MACHDATA static CursorMoveData sCursorData7[42] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_ui_sCursorData7", sCursorData7, "u8")
QZ_MACHDATA static CursorMoveData sCursorData8[15] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_ui_sCursorData8", sCursorData8, "u8")
QZ_MACHDATA static CursorMoveData sCursorData9[9] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_ui_sCursorData9", sCursorData9, "u8")
QZ_MACHDATA static CursorMoveData sCursorData10[5] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_ui_sCursorData10", sCursorData10, "u8")
QZ_MACHDATA static CursorMoveData sCursorData11[7] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_ui_sCursorData11", sCursorData11, "u8")
QZ_MACHDATA static CursorMoveData sCursorData12[8] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_ui_sCursorData12", sCursorData12, "u8")
QZ_MACHDATA static CursorMoveData sCursorData13[45] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_ui_sCursorData13", sCursorData13, "u8")
QZ_MACHDATA static CursorMoveData sCursorData14[18] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_ui_sCursorData14", sCursorData14, "u8")
QZ_MACHDATA static CursorMoveData sCursorData15[37] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_ui_sCursorData15", sCursorData15, "u8")

// Touch rectangles: top, bottom, left, right, ended by 255.
QZ_MACHDATA static u8 sTouchRects_79fc[4 * 4 + 1] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_ui_sTouchRects_79fc", sTouchRects_79fc, "u8")
QZ_MACHDATA static u8 sTouchRects_78e4[2 * 4 + 1] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_ui_sTouchRects_78e4", sTouchRects_78e4, "u8")
QZ_MACHDATA static u8 sTouchRects_78f0[4 + 1] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_ui_sTouchRects_78f0", sTouchRects_78f0, "u8")
QZ_MACHDATA static u8 sTouchRects_78cc[4 + 1] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_ui_sTouchRects_78cc", sTouchRects_78cc, "u8")
QZ_MACHDATA static u8 sTouchRects_78d4[4 + 1] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_ui_sTouchRects_78d4", sTouchRects_78d4, "u8")
QZ_MACHDATA static u8 sTouchRects_78dc[4 + 1] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_ui_sTouchRects_78dc", sTouchRects_78dc, "u8")
QZ_MACHDATA static u8 sTouchRects_78c4[4 + 1] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_ui_sTouchRects_78c4", sTouchRects_78c4, "u8")

static const CursorMoveData *TrayTable(u32 block) { return &sTrayCursorData[block * TRAY_TABLE_ENTRIES]; }

static Box2SysWork *Sys(void *work) { return (Box2SysWork *)work; }
// Null after Box2Ui_DeleteCursor. The updates and Box2Ui_PlaceCursorActor test for that; PutBack
// and Refuse rely on a mover being there.
static CursorMove *Mover(Box2SysWork *sys) { return sys->app->cursorMove; }

// ---------------------------------------------------------------- callbacks

void Box2Ui_PlaceCursorActor(Box2SysWork *sys, u32 pos) {
  // Without a mover, or with a position past its table, the hand keeps its place.
  CursorMove *m = Mover(sys);
  if (!m || pos >= m->count) return;
  const CursorMoveData *d = CursorMove_GetData(m, pos);
  Box2Obj_SetPos(sys->app, BOX2_OBJ_HAND, d->user[0], d->user[1], 0);
}

// Moves the pictures only: the hand, then the held icons. The mover's own position is left alone,
// so callers that need that changed call CursorMove_SetPos themselves.
static void MoveCursorTo(Box2SysWork *sys, u32 pos) {
  Box2Ui_PlaceCursorActor(sys, pos);
  Box2Obj_MoveHeldIcons(sys);
}

// The hand stays; the mover goes back to the place last settled on.
static void PutBack(Box2SysWork *sys) { CursorMove_SetPos(Mover(sys), (u8)sys->app->cursorReturnPos); }

// PutBack narrows this value to u8, so positions have to fit in a byte.
static void Remember(Box2SysWork *sys, u32 pos) { sys->app->cursorReturnPos = (s32)pos; }

// Without frames the menu counts as off screen, which makes the menu's own positions refused.
static BOOL MenuOnScreen(Box2SysWork *sys) { return sys->app->frames && Box2Frame_IsMenuOnScreen(sys->app->frames); }

static BOOL In(u32 pos, u32 first, u32 last) { return pos >= first && pos <= last; }

// Places the hand before showing it, so it does not appear at its former place.
static void CursorOn(void *work, u32 pos, u32) {
  MoveCursorTo(Sys(work), pos);
  Box2Obj_SetVisible(Sys(work)->app, BOX2_OBJ_HAND, TRUE);
}

static void CursorOff(void *work, u32, u32) { Box2Obj_SetVisible(Sys(work)->app, BOX2_OBJ_HAND, FALSE); }

static void CursorNone(void *, u32, u32) {}

// The glide's work is prepared before the per-frame function is requested, so that function has a
// target and steps to work from.
static void Glide(Box2SysWork *sys, u32 to, u32 from) {
  Box2Ui_StartCursorMove(sys->app, to, from);
  Box2Main_VFuncReq(sys->app, Box2Main_VFuncCursorMove);
}

static void CursorMoveAnim(void *work, u32 to, u32 from) { Glide(Sys(work), to, from); }

// The destination is remembered as the glide starts, so a later PutBack returns to where the hand
// is heading and not to where it left.
static void CursorMoveRemember(void *work, u32 to, u32 from) {
  Glide(Sys(work), to, from);
  Remember(Sys(work), to);
}

// The buttons are set for the destination, before the glide towards it begins.
static void CursorMoveHolding(void *work, u32 to, u32 from) {
  Box2Ui_SetButtonStates(Sys(work), to);
  CursorMoveRemember(work, to, from);
}

// Positions 1 to 4 stand for name frames 0 to 3, so moving to 3 passes frame 2 with 1 as the last
// argument. Elsewhere the call passes 0 and 0.
static void Cursor12_Move(void *work, u32 to, u32 from) {
  Box2SysWork *sys = Sys(work);
  if (to >= 1 && to <= 4) Box2Obj_ShowBoxNameFrame(sys, to - 1, 1);
  else Box2Obj_ShowBoxNameFrame(sys, 0, 0);
  CursorMoveRemember(work, to, from);
}

static void SettleAndRemember(Box2SysWork *sys, u32 pos) {
  MoveCursorTo(sys, pos);
  Remember(sys, pos);
}

// 6 and 7 are the leave and back codes in Box2Ui_UpdateCursor0; touching them leaves the hand
// where it is.
static void Cursor0_Touch(void *work, u32 pos, u32) {
  if (pos != 6 && pos != 7) MoveCursorTo(Sys(work), pos);
}

static void Cursor2_Touch(void *work, u32 pos, u32) {
  if (pos != 33 && pos != 34) MoveCursorTo(Sys(work), pos);
}

// The position lists here must agree with the rules in Box2Ui_UpdateCursor3. For example, touching
// 37 with the menu off puts the mover back, while with the menu on the hand goes to 37 and that
// place is remembered.
static void Cursor3_Touch(void *work, u32 pos, u32) {
  Box2SysWork *sys = Sys(work);
  if (pos == 34 || pos == 35 || In(pos, 42, 45) || (In(pos, 36, 41) && !MenuOnScreen(sys))) PutBack(sys);
  else SettleAndRemember(sys, pos);
}

// Holding: the held range follows the taken place, and the buttons with it.
static void HoldingTouch(Box2SysWork *sys, u32 pos, BOOL putBack, BOOL toRow, u32 row) {
  // Putting back wins over going to the row and ends the call, so neither the held range nor the
  // buttons change.
  if (putBack) {
    PutBack(sys);
    return;
  }
  // A touch on an arrow counts as being on the row: the mover is set there, and the range, buttons
  // and remembered place all use the row's number. The hand's picture is not moved here, unlike in
  // the other branch.
  if (toRow) {
    CursorMove_SetPos(Mover(sys), (u8)row);
    pos = row;
  } else {
    MoveCursorTo(sys, pos);
  }
  Box2Main_UpdateRangeIconsPos(sys, pos);
  Box2Ui_SetButtonStates(sys, pos);
  Remember(sys, pos);
}

// 31 and 32 are the scroll codes that Box2Ui_UpdateCursor4 also returns for L and R, and 30 is the
// row it uses. Touching 32 therefore leaves the mover at 30 and remembers 30.
static void Cursor4_Touch(void *work, u32 pos, u32) {
  HoldingTouch(Sys(work), pos, pos == 33 || pos == 38 || In(pos, 40, 45), pos == 31 || pos == 32, 30);
}

// Same scheme as table 4 with row 36 and scroll codes 37 and 38; the numbers must match those in
// Box2Ui_UpdateCursor6.
static void Cursor6_Touch(void *work, u32 pos, u32) {
  HoldingTouch(Sys(work), pos, In(pos, 40, 45), pos == 37 || pos == 38, 36);
}

static void Cursor5_Touch(void *work, u32 pos, u32) {
  Box2SysWork *sys = Sys(work);
  if (pos == 7 || pos == 8 || In(pos, 15, 18) || (In(pos, 9, 14) && !MenuOnScreen(sys))) PutBack(sys);
  else SettleAndRemember(sys, pos);
}

// The menu is not asked about here. The rule that refuses 36 to 38 while it is off sits in
// Box2Ui_UpdateCursor7.
static void Cursor7_Touch(void *work, u32 pos, u32) {
  Box2SysWork *sys = Sys(work);
  if (pos == 34 || pos == 35 || pos == 39 || pos == 40) PutBack(sys);
  else SettleAndRemember(sys, pos);
}

static void Cursor8_Touch(void *work, u32 pos, u32) {
  Box2SysWork *sys = Sys(work);
  if (pos == 7 || pos == 8 || pos == 12 || pos == 13) PutBack(sys);
  else SettleAndRemember(sys, pos);
}

// Sets the mover as well as the hand, and leaves cursorReturnPos as it was.
static void CursorMenu_Touch(void *work, u32 pos, u32) {
  CursorMove_SetPos(Mover(Sys(work)), (u8)pos);
  MoveCursorTo(Sys(work), pos);
}

static void Cursor12_Touch(void *work, u32 pos, u32) {
  Box2SysWork *sys = Sys(work);
  if (pos == 0 || pos == 5 || pos == 6) PutBack(sys);
  else SettleAndRemember(sys, pos);
}

// 36 to 39 are the range that Box2Ui_UpdateCursor13 refuses while the menu is off; keep the two in
// step.
static void Cursor13_Touch(void *work, u32 pos, u32) {
  Box2SysWork *sys = Sys(work);
  if (pos == 34 || pos == 35 || In(pos, 40, 43) || (In(pos, 36, 39) && !MenuOnScreen(sys))) PutBack(sys);
  else SettleAndRemember(sys, pos);
}

static void Cursor14_Touch(void *work, u32 pos, u32) {
  Box2SysWork *sys = Sys(work);
  if (pos == 7 || pos == 8 || In(pos, 13, 16) || (In(pos, 9, 12) && !MenuOnScreen(sys))) PutBack(sys);
  else SettleAndRemember(sys, pos);
}

static void Cursor15_Touch(void *work, u32 pos, u32) {
  if (pos != 33) MoveCursorTo(Sys(work), pos);
}

// The order in these records is show, hide, move, touch. Show and hide are the same for all
// sixteen tables; what differs is how a move and a touch are taken.
QZ_MACHDATA static CursorMoveCallbacks sCursorCallbacks0 = {CursorOn, CursorOff, CursorMoveAnim, Cursor0_Touch};
// Table 1 ignores moves and touches, so the mover's callbacks do not shift the hand there.
QZ_MACHDATA static CursorMoveCallbacks sCursorCallbacks1 = {CursorOn, CursorOff, CursorNone, CursorNone};
QZ_MACHDATA static CursorMoveCallbacks sCursorCallbacks2 = {CursorOn, CursorOff, CursorMoveAnim, Cursor2_Touch};
QZ_MACHDATA static CursorMoveCallbacks sCursorCallbacks3 = {CursorOn, CursorOff, CursorMoveRemember, Cursor3_Touch};
QZ_MACHDATA static CursorMoveCallbacks sCursorCallbacks4 = {CursorOn, CursorOff, CursorMoveHolding, Cursor4_Touch};
QZ_MACHDATA static CursorMoveCallbacks sCursorCallbacks5 = {CursorOn, CursorOff, CursorMoveRemember, Cursor5_Touch};
QZ_MACHDATA static CursorMoveCallbacks sCursorCallbacks6 = {CursorOn, CursorOff, CursorMoveHolding, Cursor6_Touch};
QZ_MACHDATA static CursorMoveCallbacks sCursorCallbacks7 = {CursorOn, CursorOff, CursorMoveRemember, Cursor7_Touch};
QZ_MACHDATA static CursorMoveCallbacks sCursorCallbacks8 = {CursorOn, CursorOff, CursorMoveRemember, Cursor8_Touch};
QZ_MACHDATA static CursorMoveCallbacks sCursorCallbacks9 = {CursorOn, CursorOff, CursorMoveAnim, CursorMenu_Touch};
QZ_MACHDATA static CursorMoveCallbacks sCursorCallbacks10 = {CursorOn, CursorOff, CursorMoveAnim, CursorMenu_Touch};
QZ_MACHDATA static CursorMoveCallbacks sCursorCallbacks11 = {CursorOn, CursorOff, CursorMoveAnim, CursorMenu_Touch};
QZ_MACHDATA static CursorMoveCallbacks sCursorCallbacks12 = {CursorOn, CursorOff, Cursor12_Move, Cursor12_Touch};
QZ_MACHDATA static CursorMoveCallbacks sCursorCallbacks13 = {CursorOn, CursorOff, CursorMoveRemember, Cursor13_Touch};
QZ_MACHDATA static CursorMoveCallbacks sCursorCallbacks14 = {CursorOn, CursorOff, CursorMoveRemember, Cursor14_Touch};
QZ_MACHDATA static CursorMoveCallbacks sCursorCallbacks15 = {CursorOn, CursorOff, CursorMoveAnim, Cursor15_Touch};

struct Box2CursorTable {
  const CursorMoveData *data;
  const CursorMoveCallbacks *callbacks;
};

// Numbers above 14 fall to table 15, so callers have to check the range first, as
// Box2Ui_ChangeCursor does.
static Box2CursorTable CursorTable(u32 n) {
  switch (n) {
  case 0: return {sCursorData0, &sCursorCallbacks0};
  case 1: return {sCursorData1, &sCursorCallbacks1};
  case 2: return {sCursorData2, &sCursorCallbacks2};
  case 3: return {TrayTable(0), &sCursorCallbacks3};
  case 4: return {TrayTable(1), &sCursorCallbacks4};
  case 5: return {sCursorData5, &sCursorCallbacks5};
  case 6: return {TrayTable(2), &sCursorCallbacks6};
  case 7: return {sCursorData7, &sCursorCallbacks7};
  case 8: return {sCursorData8, &sCursorCallbacks8};
  case 9: return {sCursorData9, &sCursorCallbacks9};
  case 10: return {sCursorData10, &sCursorCallbacks10};
  case 11: return {sCursorData11, &sCursorCallbacks11};
  case 12: return {sCursorData12, &sCursorCallbacks12};
  case 13: return {sCursorData13, &sCursorCallbacks13};
  case 14: return {sCursorData14, &sCursorCallbacks14};
  default: return {sCursorData15, &sCursorCallbacks15};
  }
}

// ---------------------------------------------------------------- creating and changing

static void MakeCursor(Box2SysWork *sys, u32 table, u32 pos, BOOL visible) {
  // The app holds one mover, so the old one is deleted before its pointer is overwritten.
  Box2Ui_DeleteCursor(sys);
  const Box2CursorTable t = CursorTable(table);
  sys->app->cursorMove = CursorMove_Create(t.data, t.callbacks, sys, visible, (u8)pos, (HeapID)BOX2_APP_HEAP);
  CursorMove_SetHideOnTouch(sys->app->cursorMove);
  // Has to follow the creation, because the hand's coordinates are looked up in the table of the
  // mover now stored in the app.
  MoveCursorTo(sys, pos);
  Box2Obj_ShowCursor(sys, visible ? 1u : 0u);
  // Gives PutBack a valid place in the new table before the first move or touch; the old number
  // belonged to another table.
  sys->app->cursorReturnPos = (s32)pos;
}

void Box2Ui_CreateCursor(Box2SysWork *sys) {
  // Indexed by mode: mode 4, for instance, opens table 13. A mode of 6 or more is treated as mode
  // 0.
  static const u8 kModeTables[6] = {0, 2, 3, 7, 13, 15};
  const u32 mode = sys->param->mode < 6 ? sys->param->mode : 0;
  // The hand starts hidden when the last input was touch.
  MakeCursor(sys, kModeTables[mode], sys->cursorStartPos, !GCTX_HIDIsUsingTouch());
}

void Box2Ui_DeleteCursor(Box2SysWork *sys) {
  // Clearing the pointer makes a second delete harmless and lets the updates return BOX2_UI_NONE.
  if (sys->app->cursorMove) CursorMove_Delete(sys->app->cursorMove);
  sys->app->cursorMove = nullptr;
}

void Box2Ui_ChangeCursor(Box2SysWork *sys, u32 table, u32 pos) {
  // Checked before MakeCursor, which would already have deleted the present mover.
  if (table >= CURSOR_TABLES) {
    std::fprintf(stderr, "qzport: the box has no cursor table %u; the cursor stays\n", (unsigned)table);
    return;
  }
  // Read before MakeCursor deletes the old mover, so that the hand stays shown or hidden across
  // the change of table.
  const BOOL visible = sys->app->cursorMove ? CursorMove_IsCursorVisible(sys->app->cursorMove) : !GCTX_HIDIsUsingTouch();
  MakeCursor(sys, table, pos, visible);
}

// ---------------------------------------------------------------- updates

namespace {
// One screen's rules for Update. The numbers are positions in that screen's table and at the same
// time the codes returned to the step.
struct UpdateRules {
  u8 onScreen[6];  // refused while the menu is on screen, 0xFF-ended
  // Both ends are included; this range is refused while the menu is off screen.
  u8 offFirst, offLast;
  u8 offExtra;  // one more refused while off, or 0xFF
  // A leave of 0xFF means the screen has no such code.
  u8 leave, back;
  // xLeaves lets the X key give the leave code; shoulders lets L and R give 31 and 32.
  bool xLeaves, shoulders;
};
} // namespace

static BOOL Listed(const u8 *list, u32 n, s32 r) {
  // The stop at 0xFF matters for short lists: in {6, 7, 0xFF} the remaining three bytes are zero,
  // and without the stop position 0 would be refused too.
  for (u32 i = 0; i < n && list[i] != 0xFF; i++)
    if ((s32)list[i] == r) return TRUE;
  return FALSE;
}

// Takes mover and hand back to p and hides the refused code from the step.
static s32 Refuse(Box2SysWork *sys, u32 p) {
  CursorMove_SetPos(Mover(sys), (u8)p);
  MoveCursorTo(sys, p);
  return BOX2_UI_NONE;
}

static s32 Update(Box2SysWork *sys, const UpdateRules &u) {
  CursorMove *m = Mover(sys);
  if (!m) return BOX2_UI_NONE;
  // Read before the mover runs, since its update can change the position. Refusals and the back
  // code return to this place.
  const u32 p = CursorMove_GetPos(m);
  const s32 r = CursorMove_Update(m);
  const BOOL menu = MenuOnScreen(sys);
  // Negative results are the mover's own signals, not positions, so they skip the refusal tests.
  if (r >= 0) {
    if (menu && Listed(u.onScreen, 6, r)) return Refuse(sys, p);
    // With table 0 and the menu off, a result of 9 lies in 8 to 12, so the mover returns to p and
    // the step sees nothing. With the menu on, the same 9 passes through and is returned.
    if (!menu && ((r >= u.offFirst && r <= u.offLast) || r == u.offExtra)) return Refuse(sys, p);
  }
  if (!menu) {
    // X is tested before the mover's result is handed on, so it wins over an accepted position in
    // the same frame. It gives the same code as the leave position, but switches touch use off
    // where that position switches it on.
    if (u.xLeaves && (GCTX_HIDGetPressedKeys() & KEY_X)) {
      GCTX_HIDSetUsingTouch(FALSE);
      return u.leave;
    }
    if (u.leave != 0xFF && r == u.leave) {
      GCTX_HIDSetUsingTouch(TRUE);
      return r;
    }
    if (r == u.back) {
      // The step gets the back code, while the mover goes back to p and does not stay on the back
      // position.
      CursorMove_SetPos(m, (u8)p);
      return r;
    }
  }
  if (r != BOX2_UI_NONE) return r;
  // Reached when the mover reported nothing, so a move or choice takes precedence over the
  // shoulder keys. L wins if both are down.
  if (u.shoulders) {
    const u32 typed = GCTX_HIDGetTypedKeys();
    if (typed & KEY_L) {
      Box2Main_ShowCursor(sys);
      return 31;
    }
    if (typed & KEY_R) {
      Box2Main_ShowCursor(sys);
      return 32;
    }
  }
  return BOX2_UI_NONE;
}

// Reads as: 6 and 7 refused with the menu on, 8 to 12 refused with it off, no extra refusal, 6
// leaves, 7 goes back, X leaves, shoulder keys unused.
s32 Box2Ui_UpdateCursor0(Box2SysWork *sys) { return Update(sys, {{6, 7, 0xFF}, 8, 12, 0xFF, 6, 7, true, false}); }
// The rules of table 0 with the numbers 27 higher, plus the shoulder keys.
s32 Box2Ui_UpdateCursor2(Box2SysWork *sys) { return Update(sys, {{33, 34, 0xFF}, 35, 39, 0xFF, 33, 34, true, true}); }
s32 Box2Ui_UpdateCursor3(Box2SysWork *sys) {
  return Update(sys, {{33, 34, 35, 45, 0xFF}, 36, 41, 0xFF, 34, 35, true, true});
}
// The rules of table 3 with the numbers 27 lower (34 becomes 7, 45 becomes 18), without the
// shoulder keys. Tables 7 and 8 are paired in the same way.
s32 Box2Ui_UpdateCursor5(Box2SysWork *sys) { return Update(sys, {{6, 7, 8, 18, 0xFF}, 9, 14, 0xFF, 7, 8, true, false}); }
s32 Box2Ui_UpdateCursor7(Box2SysWork *sys) { return Update(sys, {{33, 34, 35, 0xFF}, 36, 38, 0xFF, 34, 35, true, true}); }
s32 Box2Ui_UpdateCursor8(Box2SysWork *sys) { return Update(sys, {{6, 7, 8, 0xFF}, 9, 11, 0xFF, 7, 8, true, false}); }
s32 Box2Ui_UpdateCursor13(Box2SysWork *sys) {
  return Update(sys, {{30, 33, 34, 35, 43, 0xFF}, 36, 39, 0xFF, 34, 35, true, true});
}
// Follows table 13 with numbers 27 lower, except that 13's position 30 has no counterpart here.
s32 Box2Ui_UpdateCursor14(Box2SysWork *sys) {
  return Update(sys, {{6, 7, 8, 16, 0xFF}, 9, 12, 0xFF, 7, 8, true, false});
}
// This screen has no leave code and X does nothing here; 33 goes back.
s32 Box2Ui_UpdateCursor15(Box2SysWork *sys) {
  return Update(sys, {{30, 33, 0xFF}, 34, 35, 0xFF, 0xFF, 33, false, true});
}

// Holding refuses nothing; Y ends the hold's range, L and R scroll.
static s32 UpdateHolding(Box2SysWork *sys, u32 row, s32 left, s32 right) {
  CursorMove *m = Mover(sys);
  if (!m) return BOX2_UI_NONE;
  // The mover's result is passed on unchanged and comes before the keys.
  const s32 r = CursorMove_Update(m);
  if (r != BOX2_UI_NONE) return r;
  if (GCTX_HIDGetPressedKeys() & KEY_Y) {
    Box2Main_ShowCursor(sys);
    return 40;
  }
  const u32 typed = GCTX_HIDGetTypedKeys();
  if (typed & (KEY_L | KEY_R)) {
    // The held range is brought to the row before the scroll code is returned, as a touch on the
    // arrows does in HoldingTouch. With both keys down, L decides.
    Box2Main_UpdateRangeIconsPos(sys, row);
    Box2Main_ShowCursor(sys);
    return (typed & KEY_L) ? left : right;
  }
  return BOX2_UI_NONE;
}

s32 Box2Ui_UpdateCursor4(Box2SysWork *sys) { return UpdateHolding(sys, 30, 31, 32); }
s32 Box2Ui_UpdateCursor6(Box2SysWork *sys) { return UpdateHolding(sys, 36, 37, 38); }

// ---------------------------------------------------------------- the glide

static void StartCursorMoveWork(Box2AppWork *app, u8 tx, u8 ty, u8 sx, u8 sy) {
  // Frees the previous glide first; the app owns one such block at a time.
  if (app->moveWork) QJL_HeapFree(app->moveWork);
  Box2CursorMove *g = (Box2CursorMove *)QJL_HeapAlloc((HeapID)BOX2_APP_HEAP, sizeof(Box2CursorMove), TRUE);
  g->targetX = tx;
  g->targetY = ty;
  // The step is a quarter of the distance, without sign. From 84 to 20 it is 16. Division drops
  // the remainder, so over a distance of 10 four steps of 2 cover 8; the exact target is stored
  // beside them.
  g->stepX = (u8)((tx >= sx ? tx - sx : sx - tx) / 4);
  g->stepY = (u8)((ty >= sy ? ty - sy : sy - ty) / 4);
  // Bits 0 and 1 tell that x and y decrease, and the bits above hold the four steps. A glide
  // towards smaller x and larger y gives 16 + 1 = 17.
  g->flags = 4u << 2 | (tx < sx ? 1u : 0u) | (ty < sy ? 2u : 0u);
  app->moveWork = (Box2MoveWork *)(void *)g;
}

// moveWork is declared as another type, so this cast is right only while the block stored there is
// a glide.
Box2CursorMove *Box2Ui_GetCursorGlide(Box2AppWork *app) { return (Box2CursorMove *)(void *)app->moveWork; }

// Walks from the start because the table's length is not known here. An end mark at or before pos
// gives null, so a position past the end is not read as coordinates.
static const CursorMoveData *Entry(const CursorMoveData *table, u32 pos) {
  for (u32 i = 0; i <= pos; i++)
    if (table[i].rect[0] == RECT_END) return nullptr;
  return &table[pos];
}

// Both positions are looked up in the present mover's table. If either is missing, moveWork is
// left untouched.
void Box2Ui_StartCursorMove(Box2AppWork *app, u32 target, u32 start) {
  if (!app->cursorMove) return;
  const CursorMoveData *t = Entry(app->cursorMove->data, target), *s = Entry(app->cursorMove->data, start);
  if (!t || !s) return;
  StartCursorMoveWork(app, t->user[0], t->user[1], s->user[0], s->user[1]);
}

// The target comes from the present table, but the start is the fixed point 84, 16.
void Box2Ui_StartMoveToPartyPos(Box2SysWork *sys, u32 pos) {
  Box2AppWork *app = sys->app;
  if (!app->cursorMove) return;
  if (const CursorMoveData *t = Entry(app->cursorMove->data, pos))
    StartCursorMoveWork(app, t->user[0], t->user[1], 84, 16);
}

// Needs no mover. The start comes from tray block 0 below BOX2_PARTY_POS, then from table 0
// counted from BOX2_PARTY_POS; from BOX2_HAND_POS upwards there is no start and no glide. The
// target is table 1's first entry.
void Box2Ui_StartMoveToCursor1(Box2SysWork *sys, u32 pos) {
  const CursorMoveData *s = pos < BOX2_PARTY_POS ? Entry(TrayTable(0), pos)
                          : pos < BOX2_HAND_POS ? Entry(sCursorData0, pos - BOX2_PARTY_POS)
                                                : nullptr;
  const CursorMoveData *t = Entry(sCursorData1, 0);
  if (s && t) StartCursorMoveWork(sys->app, t->user[0], t->user[1], s->user[0], s->user[1]);
}

// ---------------------------------------------------------------- buttons

void Box2Ui_SetButtonStates(Box2SysWork *sys, u32 pos) {
  const u32 mode = sys->param->mode;
  // While something is held, the states depend on mode and moveMode and not on pos.
  if (sys->holdState != 0) {
    // Items mode decides first; otherwise the low four bits of moveMode do. A moveMode of 0x12
    // gives state 2, and 0x11 gives 0.
    const u32 s = mode == BOX2_MODE_ITEMS ? 1u : (sys->moveMode & 0x0F) == 2 ? 2u : 0u;
    Box2Obj_SetButtons(sys, 2, 1, s, s);
    return;
  }
  if (mode == BOX2_MODE_ITEMS) {
    Box2Obj_SetButtons(sys, 0, 1, 1, 1);
    return;
  }
  // Stays 2 for a position outside the tray unless the party is at the right, so such a position
  // is not looked up.
  u32 s = 2;
  const BOOL right = sys->app->frames && Box2Frame_IsPartyAtRight(sys->app->frames);
  if (pos < BOX2_TRAY_SLOTS || right) {
    // The test reads the shown tray for a tray slot and the party beside it otherwise.
    s = Box2Main_GetVoskParam(sys, pos, sys->tray, BOX2_P_EXISTS, nullptr) ? 0u : 2u;
  }
  Box2Obj_SetButtons(sys, 0, 1, s, 0);
}

// ---------------------------------------------------------------- touch queries

static s32 FindRectAt(const CursorMoveData *table, u32 n, u32 x, u32 y) {
  // The first matching rectangle wins where two overlap. The index counts from the pointer passed
  // in, not from the start of the whole table.
  for (u32 i = 0; i < n; i++) {
    const u8 *r = table[i].rect;
    if (r[0] == RECT_END) break;
    // The touch query wants a list ended by 255, while here each rectangle is followed by other
    // entry data. A copy with its own end mark tests one at a time, so a hit is index 0.
    const u8 one[5] = {r[0], r[1], r[2], r[3], RECT_END};
    if (QJL_HIDGetTouchRectAt(one, x, y) == 0) return (s32)i;
  }
  return -1;
}

static s32 FindTriggeredRect(const CursorMoveData *table, u32 n) {
  u32 x, y;
  // The point is used only when the query reports a press; otherwise the result is -1.
  return QJL_HIDGetTouchPressedPoint(&x, &y) ? FindRectAt(table, n, x, y) : -1;
}

static s32 FindHeldRect(const CursorMoveData *table, u32 n) {
  u32 x, y;
  return QJL_HIDGetTouchHeldPoint(&x, &y) ? FindRectAt(table, n, x, y) : -1;
}

s32 Box2Ui_GetTrayVoskTrigger(void) { return FindTriggeredRect(TrayTable(0), BOX2_TRAY_SLOTS); }
s32 Box2Ui_GetTrayVoskHeld(void) { return FindHeldRect(TrayTable(0), BOX2_TRAY_SLOTS); }
s32 Box2Ui_GetTrayVoskAt(u32 x, u32 y) { return FindRectAt(TrayTable(0), BOX2_TRAY_SLOTS, x, y); }
s32 Box2Ui_GetMenuButtonTrigger(void) { return FindTriggeredRect(sCursorData5, 6); }
// The pointer is already advanced to BOX2_PARTY_POS, so the result is 0 to 5 within the party, or
// -1.
s32 Box2Ui_GetPartyVoskTrigger(void) { return FindTriggeredRect(TrayTable(2) + BOX2_PARTY_POS, 6); }
s32 Box2Ui_GetPartyVoskHeld(void) { return FindHeldRect(TrayTable(2) + BOX2_PARTY_POS, 6); }
// Gives 0 for entry 31, 1 for entry 32 and -1 for neither.
s32 Box2Ui_GetTrayArrowHeld(void) { return FindHeldRect(TrayTable(0) + 31, 2); }
// Gives 0 when held and -1 when not, so it cannot be tested as a BOOL.
s32 Box2Ui_GetSwitchButtonHeld(void) { return FindHeldRect(TrayTable(0) + 33, 1); }
s32 Box2Ui_GetBoxListArrowHeld(void) { return QJL_HIDGetTouchHeldRect(sTouchRects_78e4); }

static BOOL HeldIn(const u8 *rects, u32 *x, u32 *y) {
  u32 hx, hy;
  // The out values are written only when the point lies in a rectangle, and either pointer may be
  // null.
  if (!QJL_HIDGetTouchHeldPoint(&hx, &hy) || QJL_HIDGetTouchRectAt(rects, hx, hy) < 0) return FALSE;
  if (x) *x = hx;
  if (y) *y = hy;
  return TRUE;
}

BOOL Box2Ui_GetBoxListScrollTouch(u32 *x, u32 *y) { return HeldIn(sTouchRects_78f0, x, y); }
BOOL Box2Ui_GetBoxListTouch(u32 *x, u32 *y) { return HeldIn(sTouchRects_78cc, x, y); }
s32 Box2Ui_GetBoxListRowAt(u32 x, u32 y) { return QJL_HIDGetTouchRectAt(sTouchRects_79fc, x, y); }

u32 Box2Ui_GetBoxListPosAt(s32 x, s32 y) {
  // Negative coordinates are turned away before the cast to u32 would make them huge.
  if (x < 0 || y < 0) return BOX2_POS_NONE;
  // Entries 34 to 37 of block 1 become BOX2_HAND_POS + 0 to 3; a hit on entry 36 gives
  // BOX2_HAND_POS + 2.
  const s32 n = FindRectAt(TrayTable(1) + 34, 4, (u32)x, (u32)y);
  return n < 0 ? (u32)BOX2_POS_NONE : (u32)(BOX2_HAND_POS + n);
}

BOOL Box2Ui_IsPartyLeftHeld(void) { return HeldIn(sTouchRects_78d4, nullptr, nullptr); }
BOOL Box2Ui_IsPartyRightHeld(void) { return HeldIn(sTouchRects_78dc, nullptr, nullptr); }
BOOL Box2Ui_IsTrayHeld(void) { return HeldIn(sTouchRects_78c4, nullptr, nullptr); }

} // namespace QZ_NS
