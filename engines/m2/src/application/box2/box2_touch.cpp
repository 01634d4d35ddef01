// Dragging creatures with the stylus: the carried icons follow it, the box
// list or the party frame opens when the icon leaves its place, a held arrow
// scrolls the tray, the switch button exchanges the list and the party frame,
// and lifting the stylus decides the drop, builds the move and plays it.
#include "m2/box2.h"
#include "m2/cursor_move.h"
#include "m2/key.h"
#include "m2/snd.h"
#include "m2/win_frame.h"

namespace QZ_NS {

namespace {
// The numbers are shared with code that reads them elsewhere, such as frameSeq steps, cursor
// tables and frame slots, so a changed value has to be changed at both ends.
enum : u32 {
  RANGE_TOOL = 2,
  HELD_RANGE = 2,
  SE_SCROLL = 1352,
  SE_BUTTON = 1356,
  SE_PUT_DOWN = 1639,
  SE_SLIDE = 1641,
  FRAME_BOX_LIST = 9,
  BUTTON_PARTY = 10,
  BUTTON_BOX_LIST = 11,
  // Calls a held arrow waits between two scrolls. Step 1 counts down before ArrowScroll tests for
  // 0, so a timer set to 16 lets the next scroll start on the sixteenth held call.
  ARROW_HOLD = 16,
  MOVE_END_STEP = 23,
  TABLE_WITH_LIST = 4,
  TABLE_WITH_PARTY = 6,
  PARTY_LAYOUT_RIGHT = 2,
  LIST_PLACE_OFFSET = 2,
  // No case carries this number, so it reaches the default branch, which does the end work, sets
  // frameSeq back to 0 and answers FALSE.
  STEP_END = 16,
};

// What a drag function does differently.
enum class Drag { Tray, Party };
} // namespace

static Box2AppWork *App(Box2SysWork *sys) { return sys->app; }
static BGWinFrame *Frames(Box2SysWork *sys) { return sys->app->frames; }
// The tool sits in the low four bits of moveMode; the mask keeps the higher bits out of the
// comparison.
static BOOL RangeTool(Box2SysWork *sys) { return (sys->moveMode & 0xF) == RANGE_TOOL; }
static BOOL ListIn(Box2SysWork *sys) { return Box2Frame_IsBoxListIn(Frames(sys)); }
static BOOL PartyRight(Box2SysWork *sys) { return Box2Frame_IsPartyAtRight(Frames(sys)); }
static BOOL PartyLeft(Box2SysWork *sys) { return Box2Frame_IsPartyAtLeft(Frames(sys)); }
static BOOL MenuIn(Box2SysWork *sys) { return Box2Frame_IsMenuIn(Frames(sys)); }
static BOOL ListMoving(Box2SysWork *sys) { return BGWinFrame_IsMoving(Frames(sys), FRAME_BOX_LIST); }
static BOOL LockedBattleBox(Box2SysWork *sys) {
  return sys->param->mode == BOX2_MODE_BATTLE_BOX && sys->param->battleBoxLocked == 1;
}
static void Se(u32 id) { QJL_SndSEPlay((u16)id); }

// One step of the box list's slide, its sprites going the frame's way.
static BOOL ListSlideStep(Box2SysWork *sys) {
  BGWinFrame *f = Frames(sys);
  if (!BGWinFrame_IsMoving(f, FRAME_BOX_LIST)) return FALSE;
  // The direction is read from the sign of the frame's own step, so one function serves both the
  // opening and the closing slide.
  return f->slots[FRAME_BOX_LIST].stepX > 0 ? Box2Main_VFuncBoxListSlideOut(sys) : Box2Main_VFuncBoxListSlideIn(sys);
}

static void StopRange(Box2SysWork *sys) {
  Box2Obj_ShowRangeCount(App(sys), FALSE);
  Box2Obj_SetRangeAnm(sys, FALSE);
}

static void Follow(Box2SysWork *sys, u32 x, u32 y) { VoskIconRangeTouchMove(sys, (s32)x, (s32)y); }

// Counts down to 0, where a held arrow may scroll again.
static void CountDown(Box2AppWork *app) {
  if (app->frameTimer > 0) app->frameTimer--;
}

// Being over another slot and being over none both count as having left, since neither answers
// `cursorPos`. A party creature is tested against the areas of the current layout, so
// `partyLayout` has to match where the frame stands.
static BOOL LeftOwnSlot(Box2SysWork *sys, u32 x, u32 y) {
  const u32 pos = sys->cursorPos;
  if (pos < BOX2_TRAY_SLOTS) return Box2Ui_GetTrayVoskAt(x, y) != (s32)pos;
  const u32 at = Box2Main_PartyVoskPutAreaCheck((s32)x, (s32)y, Box2Main_GetPartyPutArea(sys->partyLayout));
  return at != pos;
}

static void ShowCursorOn(Box2SysWork *sys, u32 pos) {
  Box2AppWork *app = App(sys);
  // Without a cursor mover only the hand sprite is placed.
  if (CursorMove *m = app->cursorMove) {
    CursorMove_SetPos(m, (u8)pos);
    CursorMove_SetCursorVisible(m, TRUE);
  }
  Box2Ui_PlaceCursorActor(sys, pos);
  Box2Obj_SetVisible(app, BOX2_OBJ_HAND, TRUE);
}

static void ShowOutlineOn(Box2SysWork *sys) {
  Box2Obj_PutVoskOutline(sys);
  Box2Obj_ShowVoskOutline(sys, TRUE);
}

// The sprites take their new places; the outline or the cursor marks the
// creature.
static void CommonEnd(Box2SysWork *sys, Drag kind) {
  VoskIconBufPosChangeAll(sys, App(sys)->moveWork);
  // A party drag shows the cursor in either case and adds the outline only while the frame is
  // still at the left. A tray drag shows one or the other: the cursor beside the list or the
  // right-hand frame, the outline otherwise.
  if (kind == Drag::Party) {
    if (PartyLeft(sys)) ShowOutlineOn(sys);
    else Box2Obj_ShowVoskOutline(sys, FALSE);
    ShowCursorOn(sys, sys->cursorPos);
    return;
  }
  if (ListIn(sys) || PartyRight(sys)) {
    Box2Obj_ShowVoskOutline(sys, FALSE);
    ShowCursorOn(sys, sys->cursorPos);
  } else {
    ShowOutlineOn(sys);
  }
}

// Acts only while the range tool holds a range. The display value is 0 while the stylus is over
// the tray or over the party frame at the right, and 1 elsewhere.
void Box2Main_UpdateRangeIconsTouch(Box2SysWork *sys) {
  if (!RangeTool(sys) || sys->holdState != HELD_RANGE) return;
  const BOOL over = Box2Ui_IsTrayHeld() || (PartyRight(sys) && Box2Ui_IsPartyRightHeld());
  Box2Obj_ShowRangeIcons(sys, over ? 0u : 1u);
}

// The source tray comes back on screen: step `leftStep` scrolls left, the next one right.
static u32 BackToSourceTray(Box2SysWork *sys, u32 leftStep) {
  // The direction has to be worked out before `tray` is overwritten, because it compares the tray
  // on screen with the source tray.
  const BOOL right = Box2Main_IsTrayScrollRight(sys, sys->tray, sys->getTray);
  sys->tray = sys->getTray;
  Box2Obj_LoadTrayVoskIcons(sys, sys->tray);
  Box2Main_WallPaperSet(sys, Box2Main_GetWallPaperNumber(sys, sys->tray), right ? 1u : 0u);
  return right ? leftStep + 1 : leftStep;
}

static BOOL TrayScrollStep(Box2SysWork *sys, BOOL left) {
  return left ? Box2Main_VFuncTrayScrollLeft(sys) : Box2Main_VFuncTrayScrollRight(sys);
}

// A held arrow scrolls the tray once the count is down.
static BOOL ArrowScroll(Box2SysWork *sys, u32 leftStep) {
  Box2AppWork *app = App(sys);
  // Answers TRUE only when a scroll was started and frameSeq changed, so callers know not to
  // choose another step in the same call.
  if (app->frameTimer != 0) return FALSE;
  const s32 arrow = Box2Ui_GetTrayArrowHeld();
  if (arrow < 0) return FALSE;
  Se(SE_SCROLL);
  Box2Main_ScrollTray(sys, arrow == 1 ? 1u : 0u);
  // The caller's two scroll steps must be neighbours, left first: with `leftStep` 6, arrow 0 leads
  // to step 6 and arrow 1 to step 7.
  app->frameSeq = (u16)(leftStep + (arrow == 1 ? 1u : 0u));
  return TRUE;
}

// Only starts the slide; the frame rises through later calls of Box2Frame_PartyMoveStep.
static void PutPartyBelowRight(Box2SysWork *sys) {
  Box2Frame_PutPartyRightBelow(Frames(sys));
  Box2Obj_PutPartyIconsRightBelow(sys);
  Box2Frame_SlidePartyUp(Frames(sys));
  Se(SE_SLIDE);
}

// ---------------------------------------------------------------- dragging in the box view and from the party

namespace {
// `other` is the party frame in a party drag and the box list in a tray drag.
struct Slides {
  BOOL menu, other;
  BOOL any() const { return menu || other; }
};
} // namespace

// The switch button, the list arrows and the name frame while the stylus is held.
static void HeldControls(Box2SysWork *sys, u32 x, u32 y) {
  Box2AppWork *app = App(sys);
  // The latch allows one exchange per press: it is set when an exchange starts and cleared once
  // the button is no longer held. Without it, a stylus resting on the button would switch back as
  // soon as step 1 resumed. In battle box mode the button is ignored.
  if (sys->param->mode == BOX2_MODE_BATTLE_BOX || Box2Ui_GetSwitchButtonHeld() < 0) {
    app->switchLatch = 0;
  } else if (!app->switchLatch) {
    if (ListIn(sys)) {
      Box2Main_SetFrameButtonAnm(sys, BUTTON_PARTY);
      Box2Frame_SlideBoxListOut(Frames(sys));
      Se(SE_BUTTON);
      Se(SE_SLIDE);
      app->switchLatch = 1;
      // Step 11 waits for the list to leave, then step 12 brings the party frame up.
      app->frameSeq = 11;
      return;
    }
    if (PartyRight(sys)) {
      Box2Main_SetFrameButtonAnm(sys, BUTTON_BOX_LIST);
      Box2Frame_SlidePartyDown(Frames(sys));
      Se(SE_BUTTON);
      Se(SE_SLIDE);
      app->switchLatch = 1;
      // The reverse exchange: step 13 waits for the party frame to go down, then step 10 slides
      // the list in.
      app->frameSeq = 13;
      return;
    }
  }
  if (!ListIn(sys)) return;
  const s32 arrow = Box2Ui_GetBoxListArrowHeld();
  if (arrow >= 0) {
    const s32 d = arrow == 0 ? -1 : 1;
    Box2Main_StartBoxListScroll(sys, d);
    Se(SE_SCROLL);
    // List scrolls set no hold when they end, unlike tray scrolls, so a list arrow that stays held
    // starts the next one as soon as step 1 runs again.
    app->frameTimer = 0;
    app->frameSeq = d < 0 ? 8 : 9;
    return;
  }
  const s32 row = Box2Ui_GetBoxListRowAt(x, y);
  if (row >= 0) Box2Obj_ShowBoxNameFrame(sys, (u32)row, 1);
  else Box2Obj_ShowBoxNameFrame(sys, 0, 0);
}

static void OpenListForDrag(Box2SysWork *sys) {
  // Set before the list opens, so a top left over from earlier scrolling is already replaced.
  sys->listTop = sys->tray;
  Box2Main_OpenBoxList(sys);
  Se(SE_SLIDE);
  Box2Ui_ChangeCursor(sys, TABLE_WITH_LIST, sys->cursorPos);
  Box2Obj_SetButtons(sys, 2, 1, 2, 2);
  App(sys)->cursorReturnPos = sys->cursorPos;
  App(sys)->frameNextStep = MOVE_END_STEP;
}

static void MoveToPartyRight(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  // A creature from the party has no source tray.
  sys->getTray = BOX2_TRAY_NONE;
  sys->partyLayout = PARTY_LAYOUT_RIGHT;
  Box2Frame_SlidePartyRight(Frames(sys));
  Se(SE_SLIDE);
  // Undoes what DimTray in box2_sub_proc.cpp sets, since the tray can now take the drop and be
  // scrolled.
  Box2Obj_SetIconsBlend(sys, 1, FALSE);
  Box2Obj_ShowScrollArrows(app, TRUE);
  Box2Ui_ChangeCursor(sys, TABLE_WITH_PARTY, sys->cursorPos);
  // Position 39 is the box list button, which the battle box keeps the cursor off. It is disabled
  // after the table change, in the same order as MoveToolsReturn.
  if (sys->param->mode == BOX2_MODE_BATTLE_BOX && app->cursorMove) CursorMove_DisablePos(app->cursorMove, 39);
  Box2Obj_SetButtons(sys, 2, 1, 2, 2);
  app->cursorReturnPos = sys->cursorPos;
  app->frameNextStep = MOVE_END_STEP;
}

// The party frame at the right has first claim: the tray is asked only when no party slot takes
// the point, so the party wins wherever the two overlap.
static u32 TrayOrPartyDrop(Box2SysWork *sys, s32 x, s32 y) {
  u32 drop = BOX2_POS_NONE;
  if (PartyRight(sys)) drop = Box2Main_PartyVoskPutAreaCheck(x, y, Box2Main_GetPartyPutArea(PARTY_LAYOUT_RIGHT));
  if (drop == BOX2_POS_NONE) drop = Box2Main_TrayVoskPutAreaCheck(x, y);
  return drop;
}

// Decides the drop once the stylus is up and picks the step that follows. `listSliding` tells of a
// list still on its way, which ListIn alone need not report.
static void Lifted(Box2SysWork *sys, Drag kind, BOOL listSliding) {
  Box2AppWork *app = App(sys);
  // The stylus no longer gives a point, so the stored touch position stands for the place of the
  // drop.
  const s32 x = app->touchX, y = app->touchY;
  const BOOL fromParty = sys->cursorPos >= BOX2_PARTY_POS;
  app->switchLatch = 0;
  app->frameTimer = 0;
  u32 drop = BOX2_POS_NONE;
  if (ListIn(sys)) {
    drop = Box2Main_BoxMovePutAreaCheck(sys);
    // A party creature let go over no place, or one the move check refuses, needs its frame back
    // first. Steps 14 and 15 exchange the list for the frame, and the move is built there instead
    // of below.
    if (fromParty && (drop == BOX2_POS_NONE || !Box2Main_VoskMoveCheck(sys, sys->cursorPos, drop))) {
      Box2Frame_SlideBoxListOut(Frames(sys));
      Se(SE_SLIDE);
      if (RangeTool(sys)) StopRange(sys);
      app->frameSeq = 14;
      return;
    }
  }
  if (drop == BOX2_POS_NONE) {
    if (kind == Drag::Party && !PartyRight(sys))
      drop = Box2Main_PartyVoskPutAreaCheck(x, y, Box2Main_GetPartyPutArea(sys->partyLayout));
    else drop = TrayOrPartyDrop(sys, x, y);
  }
  // A locked battle box team may be dragged about but not changed, so the drop is cancelled and
  // the reason kept in `moveError`.
  if (kind == Drag::Party && LockedBattleBox(sys)) {
    app->moveError = BOX2_MOVE_LOCKED;
    drop = BOX2_POS_NONE;
  }
  // Called even without a drop. A refused move also turns `drop` into BOX2_POS_NONE, so the code
  // below needs to test only that.
  if (!VoskIconMoveDataMake(sys, sys->cursorPos, drop)) drop = BOX2_POS_NONE;
  if (kind == Drag::Party) {
    if (drop != BOX2_POS_NONE) sys->cursorPos = (u8)Box2Main_GetVoskMoveDest(sys, BOX2_HAND_POS);
    // Kept within the frame at the left, the creature's menu comes back for the end step's cursor.
    if (!ListIn(sys) && !PartyRight(sys) && !listSliding) Box2Frame_SlideMenuIn(Frames(sys));
    app->frameSeq = 2;
    return;
  }
  if (!MenuIn(sys)) Box2Obj_ShowVoskOutline(sys, FALSE);
  if (RangeTool(sys) && drop == BOX2_POS_NONE) StopRange(sys);
  // Three outcomes: with no drop `cursorPos` keeps the source slot, a tray or party drop takes the
  // creature's destination, and a position from BOX2_HAND_POS up becomes the cursor position two
  // lower.
  if (drop == BOX2_POS_NONE) Box2Obj_ShowBoxNameFrame(sys, 0, 0);
  else if (drop < BOX2_HAND_POS) sys->cursorPos = (u8)Box2Main_GetVoskMoveDest(sys, BOX2_HAND_POS);
  else sys->cursorPos = (u8)(drop - LIST_PLACE_OFFSET);
  if (!ListIn(sys) && !PartyRight(sys) && !listSliding) Box2Frame_SlideMenuIn(Frames(sys));
  // The creature can only fly back to a slot that is on screen. Lifted from tray 3 and let go over
  // nothing on tray 5, it first scrolls back to tray 3 through step 4 or 5, and only then does
  // step 2 play the move.
  if (drop == BOX2_POS_NONE && sys->cursorPos < BOX2_TRAY_SLOTS && sys->tray != sys->getTray)
    app->frameSeq = (u16)BackToSourceTray(sys, 4);
  else app->frameSeq = 2;
}

// Runs once per frame and answers TRUE until the drag is over; frameSeq holds the step. The usual
// path is 0 (menu out), 1 (stylus held), 2 (icons fly), 3 (slides finish), then the end. Steps 4
// and 5 scroll back to the source tray, 6 and 7 are arrow scrolls, 8 and 9 list scrolls, 10 to 13
// the exchange of list and party frame, and 14 and 15 bring the frame back for a refused party
// drop.
static BOOL DragMain(Box2SysWork *sys, Drag kind) {
  Box2AppWork *app = App(sys);
  const u32 seq = app->frameSeq;
  Slides s{};
  s.menu = Box2Frame_MenuMoveStep(Frames(sys));
  const BOOL partyAdvanced = kind == Drag::Party;
  // A slide must advance once per call. What is stepped here is kept in `s.other`, and the two
  // lambdas hand back that result instead of stepping again; in steps 10, 11 and 14 the list is
  // left to `listStep`.
  const BOOL listAdvanced = kind == Drag::Tray && seq != 10 && seq != 11 && seq != 14;
  if (partyAdvanced) s.other = Box2Frame_PartyMoveStep(sys);
  else if (listAdvanced) s.other = ListSlideStep(sys);
  auto partyStep = [&] { return partyAdvanced ? s.other : Box2Frame_PartyMoveStep(sys); };
  auto listStep = [&] { return listAdvanced ? s.other : ListSlideStep(sys); };
  u32 x = 0, y = 0;
  const BOOL held = QJL_HIDGetTouchHeldPoint(&x, &y);

  switch (seq) {
  case 0:
    // If the stylus is already up, the menu stays and step 1 handles the lift on the next call.
    if (held) Box2Frame_SlideMenuOut(Frames(sys));
    app->frameSeq = 1;
    return TRUE;
  case 1:
    if (!held) {
      Lifted(sys, kind, ListMoving(sys));
      return TRUE;
    }
    CountDown(app);
    if (kind == Drag::Tray) {
      // Waits for the menu to finish leaving, and opens the list only if neither it nor the party
      // frame is there yet.
      if (!s.any() && !ListIn(sys) && !PartyRight(sys) && LeftOwnSlot(sys, x, y)) OpenListForDrag(sys);
      // Returns before HeldControls, which could otherwise replace the scroll step just chosen.
      if (ArrowScroll(sys, 6)) {
        Follow(sys, x, y);
        return TRUE;
      }
      if (!s.any()) HeldControls(sys, x, y);
      Follow(sys, x, y);
      Box2Main_UpdateRangeIconsTouch(sys);
      return TRUE;
    }
    if (!s.any()) {
      if (!PartyRight(sys) && !ListIn(sys) && !Box2Ui_IsPartyLeftHeld()) MoveToPartyRight(sys);
      if (!ArrowScroll(sys, 6)) {
        // With the switch button ignored in the battle box, HeldControls has only the list left to
        // serve there, so it is skipped unless the list is in.
        if (sys->param->mode != BOX2_MODE_BATTLE_BOX || ListIn(sys)) HeldControls(sys, x, y);
      }
    }
    Follow(sys, x, y);
    return TRUE;
  case 2:
    if (!Box2Main_VFuncGetVoskMove(sys)) {
      Se(SE_PUT_DOWN);
      app->frameSeq = 3;
    }
    return TRUE;
  case 3:
    if (!s.any()) app->frameSeq = STEP_END;
    return TRUE;
  case 4:
  case 5:
    if (!TrayScrollStep(sys, seq == 4)) app->frameSeq = 2;
    return TRUE;
  case 6:
  case 7:
    if (!TrayScrollStep(sys, seq == 6)) {
      app->frameTimer = ARROW_HOLD;
      app->frameSeq = 1;
    }
    // A stylus lifted during the scroll is not lost: the icons stop following, and step 1 decides
    // the drop once the scroll ends.
    if (held) Follow(sys, x, y);
    return TRUE;
  case 8:
  case 9:
    if (!(seq == 8 ? Box2Main_VFuncBoxListScrollRight(sys) : Box2Main_VFuncBoxListScrollLeft(sys))) app->frameSeq = 1;
    if (held) Follow(sys, x, y);
    return TRUE;
  case 10:
    if (!listStep()) app->frameSeq = 1;
    if (held) Follow(sys, x, y);
    return TRUE;
  case 11: {
    // Kept in a variable so the button animation advances on every call; inside the condition it
    // would be skipped while the list still slides.
    const BOOL anm = Box2Main_ButtonAnmMain(sys);
    if (!listStep() && !anm) {
      PutPartyBelowRight(sys);
      Box2Frame_HidePartyButton(app);
      Box2Frame_ShowBoxListButton(app);
      app->frameSeq = 12;
    }
    return TRUE;
  }
  case 12:
    if (!partyStep()) {
      if (kind == Drag::Tray) sys->partyLayout = PARTY_LAYOUT_RIGHT;
      app->frameSeq = 1;
    }
    return TRUE;
  case 13: {
    const BOOL anm = Box2Main_ButtonAnmMain(sys);
    if (!partyStep() && !anm) {
      Box2Main_OpenBoxList(sys);
      Box2Frame_HideBoxListButton(app);
      Box2Frame_ShowPartyButton(app);
      Se(SE_SLIDE);
      app->frameSeq = 10;
    }
    return TRUE;
  }
  case 14:
    if (!listStep()) {
      PutPartyBelowRight(sys);
      app->frameSeq = 15;
    }
    return TRUE;
  case 15:
    if (!partyStep()) {
      if (kind == Drag::Party) sys->partyLayout = PARTY_LAYOUT_RIGHT;
      // Lifted returned without building a move on this path, so it is built here, from the last
      // touch position, before step 2 plays it.
      VoskIconMoveDataMake(sys, sys->cursorPos, Box2Main_TrayVoskPutAreaCheck(app->touchX, app->touchY));
      Box2Obj_ShowVoskOutline(sys, FALSE);
      app->frameSeq = 2;
    }
    return TRUE;
  default:
    CommonEnd(sys, kind);
    app->frameSeq = 0;
    return FALSE;
  }
}

BOOL Box2Main_VFuncVoskMoveTouch(Box2SysWork *sys) { return DragMain(sys, Drag::Tray); }
BOOL Box2Main_VFuncVoskMoveTouchParty(Box2SysWork *sys) { return DragMain(sys, Drag::Party); }

// ---------------------------------------------------------------- the battle box's drag with the party at the right

BOOL Box2Main_VFuncRangeMoveTouch(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  // Steps 0 to 7 have the same meaning as in DragMain; the box list has no steps here.
  const u32 seq = app->frameSeq;
  const BOOL partyMoving = BGWinFrame_IsMoving(Frames(sys), 8) ? Box2Frame_PartyMoveStep(sys) : FALSE;
  const BOOL menuMoving = Box2Frame_MenuMoveStep(Frames(sys));
  const BOOL sliding = partyMoving || menuMoving;
  u32 x = 0, y = 0;
  const BOOL held = QJL_HIDGetTouchHeldPoint(&x, &y);
  switch (seq) {
  case 0:
    if (held) Box2Frame_SlideMenuOut(Frames(sys));
    app->frameSeq = 1;
    return TRUE;
  case 1:
    if (held) {
      CountDown(app);
      // `sliding` covers both the leaving menu and the rising frame, so the frame is not put below
      // and started again while on its way.
      if (!sliding && !PartyRight(sys) && LeftOwnSlot(sys, x, y)) {
        sys->partyLayout = PARTY_LAYOUT_RIGHT;
        PutPartyBelowRight(sys);
        Box2Ui_ChangeCursor(sys, TABLE_WITH_PARTY, sys->cursorPos);
        Box2Obj_SetButtons(sys, 2, 1, 2, 2);
        app->cursorReturnPos = sys->cursorPos;
        app->frameNextStep = MOVE_END_STEP;
      }
      // The answer can be ignored, as nothing after it in this step changes frameSeq.
      ArrowScroll(sys, 6);
      Follow(sys, x, y);
      return TRUE;
    }
    {
      u32 drop = TrayOrPartyDrop(sys, app->touchX, app->touchY);
      if (LockedBattleBox(sys)) {
        app->moveError = BOX2_MOVE_LOCKED;
        drop = BOX2_POS_NONE;
      }
      const BOOL made = VoskIconMoveDataMake(sys, sys->cursorPos, drop);
      if (!MenuIn(sys)) Box2Obj_ShowVoskOutline(sys, FALSE);
      if (made && drop != BOX2_POS_NONE) sys->cursorPos = (u8)Box2Main_GetVoskMoveDest(sys, BOX2_HAND_POS);
      if (!PartyRight(sys) && !partyMoving) Box2Frame_SlideMenuIn(Frames(sys));
      // When no move was made, `cursorPos` still names the source slot, so this asks whether the
      // creature came from a tray that is no longer on screen.
      if (!made && sys->cursorPos < BOX2_TRAY_SLOTS && sys->tray != sys->getTray)
        app->frameSeq = (u16)BackToSourceTray(sys, 4);
      else app->frameSeq = 2;
      app->frameTimer = 0;
    }
    return TRUE;
  case 2:
    if (!Box2Main_VFuncGetVoskMove(sys)) {
      Se(SE_PUT_DOWN);
      app->frameSeq = 3;
    }
    return TRUE;
  case 3:
    if (!sliding) app->frameSeq = STEP_END;
    return TRUE;
  case 4:
  case 5:
    if (!TrayScrollStep(sys, seq == 4)) app->frameSeq = 2;
    return TRUE;
  case 6:
  case 7:
    if (!TrayScrollStep(sys, seq == 6)) {
      app->frameTimer = ARROW_HOLD;
      app->frameSeq = 1;
    }
    if (held) Follow(sys, x, y);
    return TRUE;
  default:
    CommonEnd(sys, Drag::Tray);
    app->frameSeq = 0;
    return FALSE;
  }
}

// ---------------------------------------------------------------- deposit and withdraw by dragging

BOOL Box2Main_VFuncPartyOutTouch(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  // Steps 2 and 3 are arrow scrolls, 4 and 5 put the creature back in the party, 6 and 7 finish a
  // deposit, and 8 reaches the default branch.
  const u32 seq = app->frameSeq;
  const BOOL menuMoving = Box2Frame_MenuMoveStep(Frames(sys));
  const BOOL partyMoving = Box2Frame_PartyMoveStep(sys);
  const BOOL sliding = menuMoving || partyMoving;
  u32 x = 0, y = 0;
  const BOOL held = QJL_HIDGetTouchHeldPoint(&x, &y);
  switch (seq) {
  case 0:
    if (held) Box2Frame_SlideMenuOut(Frames(sys));
    app->frameSeq = 1;
    return TRUE;
  case 1:
    if (!PartyLeft(sys)) Box2Obj_ShowScrollArrows(app, TRUE);
    if (held) {
      CountDown(app);
      if (!sliding) {
        if (PartyLeft(sys)) {
          // The party frame goes down once the stylus leaves it, which opens the tray to the drop
          // and to arrow scrolling.
          if (!Box2Ui_IsPartyLeftHeld()) {
            sys->getTray = BOX2_TRAY_NONE;
            sys->partyLayout = 0;
            Box2Frame_SlidePartyDown(Frames(sys));
            Se(SE_SLIDE);
          }
        } else {
          ArrowScroll(sys, 2);
        }
      }
      Follow(sys, x, y);
      return TRUE;
    }
    {
      // While the frame is at the left or still moving no tray slot is accepted, so an early lift
      // leads back to the party.
      const u32 drop = PartyLeft(sys) || partyMoving ? (u32)BOX2_POS_NONE
                                                     : Box2Main_TrayVoskPutAreaCheck(app->touchX, app->touchY);
      VoskIconPartyOutDataMake(sys, sys->cursorPos, drop);
      if (!MenuIn(sys)) Box2Obj_ShowVoskOutline(sys, FALSE);
      // The built move says where the creature ends up, and that alone picks the branch: a party
      // position means it returns, a tray slot means it is deposited.
      sys->cursorPos = (u8)Box2Main_GetVoskMoveDest(sys, BOX2_HAND_POS);
      if (sys->cursorPos >= BOX2_PARTY_POS) {
        if (!PartyLeft(sys)) Se(SE_SLIDE);
        Box2Frame_SlidePartyUp(Frames(sys));
        Box2Frame_SlideMenuIn(Frames(sys));
        app->frameSeq = 4;
      } else {
        app->frameSeq = 6;
      }
      app->frameTimer = 0;
    }
    return TRUE;
  case 2:
  case 3:
    if (!TrayScrollStep(sys, seq == 2)) {
      app->frameTimer = ARROW_HOLD;
      app->frameSeq = 1;
    }
    if (held) Follow(sys, x, y);
    return TRUE;
  case 4:
    if (!Box2Main_VFuncGetVoskMove(sys)) {
      Se(SE_PUT_DOWN);
      app->frameSeq = 5;
    }
    return TRUE;
  case 5:
    if (!sliding) {
      VoskIconBufPosChangeAll(sys, app->moveWork);
      ShowOutlineOn(sys);
      app->frameSeq = 8;
    }
    return TRUE;
  case 6:
    if (!Box2Main_VFuncVoskMoveParty(sys)) {
      VoskIconBufPosChangeAll(sys, app->moveWork);
      Box2Bmp_ClearVoskInfo(app);
      Se(SE_PUT_DOWN);
      Se(SE_SLIDE);
      Box2Frame_SlidePartyUp(Frames(sys));
      // The deposited creature is no longer selected; its panel was cleared above.
      sys->cursorPos = BOX2_POS_NONE;
      app->frameSeq = 7;
    }
    return TRUE;
  case 7:
    if (!partyMoving) app->frameSeq = 8;
    return TRUE;
  default:
    Box2Obj_ShowScrollArrows(app, FALSE);
    // Both outcomes end in the party view, so the tray is dimmed again and the party is not.
    Box2Obj_SetIconsBlend(sys, 1, TRUE);
    Box2Obj_SetIconsBlend(sys, 2, FALSE);
    app->frameSeq = 0;
    return FALSE;
  }
}

BOOL Box2Main_VFuncPartyInTouch(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  // Steps 2 to 4 return the creature to the tray, 5 and 6 finish a withdrawal, and 7 reaches the
  // default branch. There is no arrow scrolling, so the source tray stays on screen.
  const u32 seq = app->frameSeq;
  const BOOL menuMoving = Box2Frame_MenuMoveStep(Frames(sys));
  const BOOL partyMoving = Box2Frame_PartyMoveStep(sys);
  const BOOL sliding = menuMoving || partyMoving;
  u32 x = 0, y = 0;
  const BOOL held = QJL_HIDGetTouchHeldPoint(&x, &y);
  switch (seq) {
  case 0:
    if (held) Box2Frame_SlideMenuOut(Frames(sys));
    app->frameSeq = 1;
    return TRUE;
  case 1:
    if (held) {
      if (!sliding && !PartyRight(sys) && LeftOwnSlot(sys, x, y)) {
        PutPartyBelowRight(sys);
        Box2Obj_SetButtons(sys, 2, 2, 1, 1);
        app->cursorReturnPos = sys->cursorPos;
      }
      Follow(sys, x, y);
      return TRUE;
    }
    {
      // Only the frame standing at the right takes a drop; lifting before it has arrived sends the
      // creature back to its slot.
      const u32 drop = PartyRight(sys)
                           ? Box2Main_PartyVoskPutAreaCheck(app->touchX, app->touchY,
                                                            Box2Main_GetPartyPutArea(PARTY_LAYOUT_RIGHT))
                           : (u32)BOX2_POS_NONE;
      VoskIconPartyInDataMake(sys, sys->cursorPos, drop);
      if (!MenuIn(sys)) Box2Obj_ShowVoskOutline(sys, FALSE);
      sys->cursorPos = (u8)Box2Main_GetVoskMoveDest(sys, BOX2_HAND_POS);
      if (sys->cursorPos < BOX2_TRAY_SLOTS) {
        // A frame that never came up needs neither the slide nor its sound.
        if (partyMoving || PartyRight(sys)) {
          Se(SE_SLIDE);
          Box2Frame_SlidePartyDown(Frames(sys));
        }
        app->frameSeq = 2;
      } else {
        app->frameSeq = 5;
      }
    }
    return TRUE;
  case 2:
    if (!Box2Main_VFuncGetVoskMove(sys)) {
      Se(SE_PUT_DOWN);
      app->frameSeq = 3;
    }
    // The menu waits for the party frame to be gone. If the frame never rose, the menu starts back
    // while the icon is still flying; otherwise step 3 starts it at the latest.
    if (!partyMoving) Box2Frame_SlideMenuIn(Frames(sys));
    return TRUE;
  case 3:
    if (!partyMoving) {
      Box2Frame_SlideMenuIn(Frames(sys));
      app->frameSeq = 4;
    }
    return TRUE;
  case 4:
    if (!menuMoving) {
      VoskIconBufPosChangeAll(sys, app->moveWork);
      ShowOutlineOn(sys);
      app->frameSeq = 7;
    }
    return TRUE;
  case 5:
    if (!Box2Main_VFuncGetVoskMove(sys)) {
      VoskIconBufPosChangeAll(sys, app->moveWork);
      Se(SE_PUT_DOWN);
      Se(SE_SLIDE);
      sys->cursorPos = BOX2_POS_NONE;
      Box2Frame_SlidePartyDown(Frames(sys));
      app->frameSeq = 6;
    }
    return TRUE;
  case 6:
    if (!partyMoving) {
      // The panel is cleared only after the frame has gone down, whereas a deposit clears it as
      // soon as the icon lands.
      Box2Bmp_ClearVoskInfo(app);
      app->frameSeq = 7;
    }
    return TRUE;
  default:
    Box2Obj_SetIconsBlend(sys, 1, FALSE);
    Box2Obj_SetIconsBlend(sys, 2, FALSE);
    app->frameSeq = 0;
    return FALSE;
  }
}

} // namespace QZ_NS
