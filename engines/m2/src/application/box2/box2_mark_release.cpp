// The storage box's companion-world pick (a mode of its own), the marking
// panel and the release of a creature, guarded by its checks, a question and
// the shrinking animation.
#include "m2/box2_seq.h"

#include "m2/cursor_move.h"
#include "m2/heap.h"
#include "m2/snd.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/win_frame.h"

namespace QZ_NS {

namespace {
// The marking results are laid out in a row: 0 to 5 are the marks, 6 confirms and 7 cancels. MARKS
// and MARK_CONFIRM are therefore equal, and the range test on MARKS must stay ahead of the switch.
enum : u32 {
  WINDOW_MSG = 24,
  WINDOW_PICK = 27,
  TOOL_ROW_SINGLE = 9,
  BLEND_TRAY = 0x01,
  BLEND_PARTY = 0x02,
  TABLE_MARKING = 9,
  MARKS = 6,
  MARK_CONFIRM = 6,
  MARK_CANCEL = 7,
  P_MARKS = 11,
  P_FORM = 111,
  // the companion-world pick's cursor places
  PICK_TRAY_NAME = 30,
  PICK_LEFT = 31,
  PICK_RIGHT = 32,
  PICK_BACK = 33,
  PICK_SEND = 34,
  PICK_CANCEL = 35,
  MENU_SLOT_SEND = 4,
  MENU_SLOT_CANCEL = 5,
  FRAME_MARKING_BUTTONS = 7,
  MARK_BUTTON_X = 21,
  MARK_BUTTON_W = 11,
  MARK_BUTTON_H = 3,
  MARK_PRESSED_PALETTE = 13,
  MARK_RESTORED_PALETTE = 12,
  // release message types
  RELEASE_DONE1 = 1,
  RELEASE_DONE2 = 2,
  RELEASE_EGG = 3,
  RELEASE_LOCKED1 = 4,
  RELEASE_LOCKED2 = 5,
  RELEASE_LAST_FIGHTER = 6,
  RELEASE_FUSED = 7,
  MOVE_MSG_MAIL = 5,
  DENY_EGG = 4,
  DENY_SPECIES = 6,
  RETURN_ANIM = 9,
};
// The step functions below return these numbers to say what runs next; a step that returns its own
// number is called again.
enum : u32 {
  STEP_PICK_MAIN = 85,
  STEP_PICK_MENU_OPENED = 86,
  STEP_PICK = 87,
  STEP_PICK_MENU_CLOSE = 88,
  STEP_MARKING_OPEN = 97,
  STEP_MARKING_MAIN = 98,
  STEP_MARKING_CLOSE = 99,
  STEP_RELEASE_START = 100,
  STEP_RELEASE_CHECK = 101,
  STEP_RELEASE_CHECK_MOVES = 102,
  STEP_RELEASE_DO = 103,
  STEP_RELEASE_MOVE_LOCKED = 104,
  STEP_ARRANGE = 17,
  STEP_ARRANGE_PARTY = 27,
  STEP_WITHDRAW = 54,
  STEP_DEPOSIT = 59,
};
enum : u16 { SE_CURSOR = 1352, SE_CHOSEN = 1356, SE_CANCEL = 1361, SE_REFUSED = 1367, SE_SLIDE = 1641 };
} // namespace

static Box2AppWork *App(Box2SysWork *sys) { return sys->app; }
static u32 Mode(Box2SysWork *sys) { return sys->param->mode; }
static void Se(u16 id) { QJL_SndSEPlay(id); }
static CursorMove *Mover(Box2SysWork *sys) { return sys->app->cursorMove; }
// Without a cursor the answer is CURSOR_MOVE_NONE, which the marking loop treats as no input, so
// it simply stays where it is.
static s32 Update(Box2SysWork *sys) { return Mover(sys) ? CursorMove_Update(Mover(sys)) : CURSOR_MOVE_NONE; }
// Reads the creature under cursorPos in the tray now shown, so both must still point at the chosen
// creature when a step asks.
static u32 Param(Box2SysWork *sys, u32 id) { return Box2Main_GetVoskParam(sys, sys->cursorPos, sys->tray, id, nullptr); }
static BOOL IsParty(Box2SysWork *sys) { return sys->cursorPos >= BOX2_PARTY_POS; }

static void RestoreBar(Box2SysWork *sys) {
  // The message is wiped before the frame comes back, and the frame brings the button states with
  // it.
  Box2Bmp_ClearMsgWindow(App(sys), WINDOW_MSG);
  Box2Main_PutMessageFrame(sys);
}

// Dims every icon on these sides except the asked creature's.
static void DimAllBut(Box2SysWork *sys, u32 sides) {
  // The whole side is dimmed first and the chosen icon is lit again afterwards; in the other order
  // the chosen one would be dimmed as well.
  Box2Obj_SetIconsBlend(sys, sides, TRUE);
  Box2Obj_SetIconBlend(App(sys), sys->cursorPos, FALSE);
}

// ---------------------------------------------------------------- the companion-world pick

static void CloseOpenMenu(Box2SysWork *sys) {
  // Only starts the menu on its way out. The caller has to run a frame function afterwards for the
  // slide to play to its end.
  Box2Frame_SlideMenuOut(App(sys)->frames);
  Box2Obj_ShowVoskOutline(sys, FALSE);
  RestoreBar(sys);
}

// The selection is dropped before scrolling, because the chosen slot belongs to the tray that is
// being left. The scroll then comes back to the pick's main step.
static u32 PickScroll(Box2SysWork *sys, BOOL right) {
  Se(SE_CURSOR);
  Box2Main_VoskSelectOff(sys);
  return right ? Box2Seq_ScrollTrayRight(sys, 0, STEP_PICK_MAIN) : Box2Seq_ScrollTrayLeft(sys, 0, STEP_PICK_MAIN);
}

static u32 PickBack(Box2SysWork *sys) {
  Se(SE_CANCEL);
  // Result 0 together with the two NONE values tells the caller that no creature was picked,
  // whatever the record held before.
  sys->param->result = 0;
  sys->param->pickedTray = BOX2_TRAY_NONE;
  sys->param->pickedPos = BOX2_POS_NONE;
  return Box2Seq_AnimActorButton(sys, BOX2_OBJ_RETURN, RETURN_ANIM, BOX2_STEP_CONTINUE_QUESTION);
}

static u32 PickCancel(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  Se(SE_CANCEL);
  // The cursor travels from its current place back to the creature's slot. With no mover present
  // the cancel button serves as the starting place.
  const u8 from = Mover(sys) ? CursorMove_GetPos(Mover(sys)) : (u8)PICK_CANCEL;
  Box2Ui_StartCursorMove(app, sys->cursorPos, from);
  if (Mover(sys)) CursorMove_SetPos(Mover(sys), sys->cursorPos);
  return Box2Seq_AnimFrameButton(sys, MENU_SLOT_CANCEL, STEP_PICK_MENU_CLOSE);
}

// One call handles one cursor result. A slot number picks a creature or, if the slot is empty,
// closes the menu; other results scroll, send, cancel or leave. Most paths come back to this step,
// some after an animation.
u32 Box2Seq_SomnarWorldMain(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  // Read once at the start, since the branches below slide the menu in or out and still need to
  // know how it was on entry.
  const BOOL menu = Box2Frame_IsMenuOnScreen(app->frames);
  const s32 r = Box2Ui_UpdateCursor15(sys);
  const u8 at = Mover(sys) ? CursorMove_GetPos(Mover(sys)) : (u8)0;
  if (r >= 0 && r < (s32)BOX2_TRAY_SLOTS) {
    const u32 slot = (u32)r;
    // Choosing an empty slot acts as a dismissal: the information goes away, and an open menu
    // slides out before input is read again.
    if (!Box2Main_GetVoskParam(sys, slot, sys->tray, BOX2_P_EXISTS, nullptr)) {
      Se(SE_CURSOR);
      Box2Main_VoskInfoOff(sys);
      if (!menu) return STEP_PICK_MAIN;
      CloseOpenMenu(sys);
      return Box2Seq_RunVFunc(sys, Box2Main_VFuncFrameMove, STEP_PICK_MAIN);
    }
    Se(SE_CHOSEN);
    // Stored at once because the later pick and cancel steps learn the chosen creature from
    // cursorPos and get no slot passed to them.
    sys->cursorPos = (u8)slot;
    Box2Seq_DrawModeMenu(sys);
    Box2Main_VoskInfoPut(sys, slot);
    Box2Obj_PutVoskOutline(sys);
    if (Mover(sys)) CursorMove_SetPos(Mover(sys), PICK_SEND);
    // With the menu already in, changing to another creature needs no slide, so the cursor is
    // simply placed on the send button. Otherwise cursor and menu move together.
    if (menu) {
      Box2Ui_PlaceCursorActor(sys, PICK_SEND);
      return STEP_PICK_MENU_OPENED;
    }
    Box2Ui_StartCursorMove(app, PICK_SEND, slot);
    Box2Frame_SlideMenuIn(app->frames);
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncCursorMoveFrame, Box2Seq_VoskMoveEndTo(sys, STEP_PICK_MENU_OPENED));
  }
  switch (r) {
  case PICK_TRAY_NAME: Box2Main_VoskSelectOff(sys); return STEP_PICK_MAIN;
  case PICK_LEFT:
  case PICK_RIGHT:
    // The cursor is parked on the tray name, where further left and right keys scroll, so a touch
    // on an arrow can be followed by the keys.
    if (Mover(sys)) CursorMove_SetPos(Mover(sys), PICK_TRAY_NAME);
    Box2Ui_PlaceCursorActor(sys, PICK_TRAY_NAME);
    return PickScroll(sys, r == PICK_RIGHT);
  case PICK_BACK: return PickBack(sys);
  case PICK_SEND: Se(SE_CHOSEN); return Box2Seq_AnimFrameButton(sys, MENU_SLOT_SEND, STEP_PICK);
  case PICK_CANCEL: return PickCancel(sys);
  case CURSOR_MOVE_LEFT_REFUSED:
  case CURSOR_MOVE_RIGHT_REFUSED:
    // Left or right is refused when the cursor has nowhere to go on that side. On the tray name
    // that turns the page; elsewhere it does nothing.
    if (at != PICK_TRAY_NAME) return STEP_PICK_MAIN;
    return PickScroll(sys, r == CURSOR_MOVE_RIGHT_REFUSED);
  case CURSOR_MOVE_SHOWN: Se(SE_CURSOR); return STEP_PICK_MAIN;
  case CURSOR_MOVE_MOVED:
    Se(SE_CURSOR);
    // Over a slot the information follows the cursor. On send and cancel it stays, because those
    // buttons act on the chosen creature, and the remaining places hide it.
    if (at < BOX2_TRAY_SLOTS) Box2Main_VoskInfoPut(sys, at);
    else if (at != PICK_SEND && at != PICK_CANCEL) Box2Main_VoskInfoOff(sys);
    return Box2Seq_RunRequestedVFunc(sys, Box2Seq_VoskMoveEndTo(sys, STEP_PICK_MAIN));
  // The cancel key undoes one level at a time: first the open menu, then the pick itself.
  case CURSOR_MOVE_CANCEL: return menu ? PickCancel(sys) : PickBack(sys);
  default: return STEP_PICK_MAIN;
  }
}

u32 Box2Seq_SomnarWorldMenuOpened(Box2SysWork *sys) {
  Box2Bmp_PrintVoskMoveMsg(sys, 1, WINDOW_MSG);
  return STEP_PICK_MAIN;
}

u32 Box2Seq_SomnarWorldPick(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  // Takes two passes. The first hides the cursor and slides the menu out, and subStep 1 brings the
  // second straight to the checks.
  if (app->subStep == 0) {
    Box2Obj_ShowCursor(sys, 0);
    Box2Frame_SlideMenuOut(app->frames);
    app->subStep = 1;
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncFrameMove, STEP_PICK);
  }
  app->subStep = 0;
  // Eggs are turned away before the species is looked at, so an egg gets its own message whatever
  // it would hatch into.
  if (Param(sys, BOX2_P_EGG) != 0) {
    Box2Bmp_PrintDenyMsg(sys, DENY_EGG, WINDOW_MSG);
  } else if (Box2Main_IsSpeciesSendable(sys, sys->cursorPos)) {
    DimAllBut(sys, BLEND_TRAY);
    Box2Bmp_PrintSendQuestion(sys, WINDOW_PICK);
    return Box2Seq_OpenYesNo(sys, BOX2_YESNO_COMPANION_PICK);
  } else {
    Box2Bmp_PrintDenyMsg(sys, DENY_SPECIES, WINDOW_PICK);
  }
  // Both refusals land here: the message waits for a key, then nextStep opens the creature's menu
  // again.
  sys->nextStep = BOX2_STEP_OPEN_MENU;
  return BOX2_STEP_TRG_WAIT;
}

u32 Box2Seq_SomnarWorldMenuClose(Box2SysWork *sys) {
  CloseOpenMenu(sys);
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncCursorMoveFrame, Box2Seq_VoskMoveEndTo(sys, STEP_PICK_MAIN));
}

// ---------------------------------------------------------------- marking

void ToggleMark(Box2SysWork *sys, u32 n) {
  Box2AppWork *app = App(sys);
  // Flips one bit of the working copy: with bits 000101, n = 2 gives 000001 and n = 1 gives
  // 000111. The creature itself is unchanged until the panel is confirmed.
  app->markBits ^= 1u << n;
  Box2Main_MarkingPutMain(sys, app->markBits);
}

u32 Box2Seq_AnimMarkButton(Box2SysWork *sys, u32 which, u32 step) {
  Box2AppWork *app = App(sys);
  const u32 layer = app->frames ? BGWinFrame_GetBG(app->frames, FRAME_MARKING_BUTTONS) : 0u;
  // Packs the animation into 16 bits: bit 0 set, the layer in bits 1 to 7, the pressed palette in
  // bits 8 to 11 and the restored one in bits 12 to 15. Layer 2 gives 1 + 4 + 0xD00 + 0xC000 =
  // 0xCD05.
  app->buttonAnm =
      (u16)(1 | (layer & 0x7F) << 1 | (u32)MARK_PRESSED_PALETTE << 8 | (u32)MARK_RESTORED_PALETTE << 12);
  app->buttonAnmRect[0] = MARK_BUTTON_X;
  // Confirm starts at row 14 and cancel at row 17. With a height of 3 they cover rows 14 to 16 and
  // 17 to 19, side by side without overlap.
  app->buttonAnmRect[1] = which == 0 ? 14 : 17;
  app->buttonAnmRect[2] = MARK_BUTTON_W;
  app->buttonAnmRect[3] = MARK_BUTTON_H;
  app->buttonAnmSeq = 0;
  app->buttonAnmCount = 0;
  // The button step is shared, so the step to follow it travels in nextStep.
  sys->nextStep = step;
  return BOX2_STEP_BUTTON_ANM;
}

// Runs in three passes counted by subStep: the menu leaves, the panel enters with the stored
// marks, then the cursor changes to the panel's table. The passes are split because each slide
// must finish before the next part starts.
u32 Box2Seq_MarkingOpen(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  switch (app->subStep) {
  case 0:
    Box2Obj_ShowCursor(sys, 0);
    Box2Obj_SetToolButtons(sys, TOOL_ROW_SINGLE, FALSE);
    RestoreBar(sys);
    Box2Frame_SlideMenuOut(app->frames);
    app->subStep = 1;
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncFrameMove, STEP_MARKING_OPEN);
  case 1:
    // A stored mask keeps its six marks.
    app->markBits = Param(sys, P_MARKS) & ((1u << MARKS) - 1);
    Box2Main_MarkingPutMain(sys, app->markBits);
    Box2Frame_SlideMarkingIn(app->frames);
    Se(SE_SLIDE);
    app->subStep = 2;
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncMarkingFrameMove, STEP_MARKING_OPEN);
  default:
    // subStep is shared between steps, so it goes back to zero before control leaves; a leftover 2
    // would make the next opening skip both slides.
    app->subStep = 0;
    Box2Ui_ChangeCursor(sys, TABLE_MARKING, 0);
    Box2Ui_PlaceCursorActor(sys, 0);
    Box2Obj_ShowCursor(sys, 1);
    Box2Obj_ShowScrollArrows(app, FALSE);
    DimAllBut(sys, BLEND_TRAY | BLEND_PARTY);
    Box2Bmp_PrintTouchMark(sys, WINDOW_MSG);
    return STEP_MARKING_MAIN;
  }
}

u32 Box2Seq_MarkingMain(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  const s32 r = Update(sys);
  if (r >= 0 && r < (s32)MARKS) {
    Se(SE_CHOSEN);
    ToggleMark(sys, (u32)r);
    return STEP_MARKING_MAIN;
  }
  switch (r) {
  case MARK_CONFIRM:
    // This is the one place where the working marks reach the creature. The sub screen and the
    // icon palette are refreshed right after, so that they agree with the stored value.
    Box2Main_SetVoskParam(sys, sys->cursorPos, sys->tray, P_MARKS, app->markBits & 0xFF);
    Box2Main_MarkingPutSub(sys, app->markBits);
    Box2Obj_UpdateVoskIconPalette(sys, sys->tray, sys->cursorPos);
    Se(SE_CHOSEN);
    return Box2Seq_AnimMarkButton(sys, 0, STEP_MARKING_CLOSE);
  // Cancel writes nothing. The changed markBits can stay behind, because the panel loads them
  // afresh when it opens.
  case MARK_CANCEL:
  case CURSOR_MOVE_CANCEL: Se(SE_CANCEL); return Box2Seq_AnimMarkButton(sys, 1, STEP_MARKING_CLOSE);
  case CURSOR_MOVE_MOVED: Se(SE_CURSOR); return Box2Seq_RunRequestedVFunc(sys, STEP_RELEASE_START);
  case CURSOR_MOVE_SHOWN: Se(SE_CURSOR); return STEP_MARKING_MAIN;
  default: return STEP_MARKING_MAIN;
  }
}

u32 Box2Seq_MarkingClose(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  // Cursor table and place depend first on the mode and then on the side. Deposit and withdraw
  // have fixed answers; in the other modes a party creature takes table 5, place 12, and a tray
  // creature keeps the defaults, 3 and 39.
  u32 table = 3, pos = 39;
  BOOL arrows = TRUE;
  if (Mode(sys) == BOX2_MODE_DEPOSIT) {
    table = 0, pos = 10, arrows = FALSE;
  } else if (Mode(sys) == BOX2_MODE_WITHDRAW) {
    table = 2, pos = 37;
  } else if (IsParty(sys)) {
    table = 5, pos = 12, arrows = FALSE;
  }
  Box2Ui_ChangeCursor(sys, table, pos);
  Box2Ui_PlaceCursorActor(sys, pos);
  // The opening step hid the arrows; they return just for the layouts where a tray can be
  // scrolled.
  if (arrows) Box2Obj_ShowScrollArrows(app, TRUE);
  Box2Obj_ShowCursor(sys, 0);
  RestoreBar(sys);
  if (!IsParty(sys)) Box2Obj_SetIconsBlend(sys, BLEND_TRAY, FALSE);
  Box2Obj_SetIconsBlend(sys, BLEND_PARTY, FALSE);
  Box2Frame_SlideMarkingOut(app->frames);
  Se(SE_SLIDE);
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncMarkingFrameMove, Box2Seq_Goto(sys, BOX2_STEP_OPEN_MENU));
}

// ---------------------------------------------------------------- release

u32 Box2Seq_ReleaseStart(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  // Releases no creature: it drops any moveWork still allocated and goes back to the marking
  // panel. The panel's cursor moves name STEP_RELEASE_START as their next step, so marking resumes
  // from here.
  if (app->moveWork) QJL_HeapFree(app->moveWork);
  app->moveWork = nullptr;
  return STEP_MARKING_MAIN;
}

// A refusal: the creature's menu opens again after a key.
static u32 Refuse(Box2SysWork *sys) {
  // The icons stay dimmed behind the message, and this flag records that they have to be restored.
  App(sys)->restoreIconsBlend = 1;
  sys->nextStep = BOX2_STEP_OPEN_MENU;
  return Box2Seq_Goto(sys, BOX2_STEP_TRG_WAIT);
}

// The first pass slides the menu away and the second runs the checks in order. The first one to
// fail prints its message and ends the attempt, so a refusal shows one reason even if several
// apply.
u32 Box2Seq_ReleaseCheck(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  if (app->subStep == 0) {
    Box2Obj_ShowCursor(sys, 0);
    Box2Obj_SetToolButtons(sys, TOOL_ROW_SINGLE, FALSE);
    Box2Frame_SlideMenuOut(app->frames);
    app->subStep = 1;
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncFrameMove, STEP_RELEASE_CHECK);
  }
  if (!IsParty(sys)) {
    Box2Obj_ShowScrollArrows(app, FALSE);
    DimAllBut(sys, BLEND_TRAY);
  } else {
    DimAllBut(sys, BLEND_PARTY);
    // The check wants a party index, not a cursor position, so BOX2_PARTY_POS + 4 is passed as 4.
    // It fails if nobody else in the party could fight.
    if (!Box2Main_BattleVoskCheck(sys, sys->cursorPos - BOX2_PARTY_POS)) {
      Se(SE_REFUSED);
      Box2Bmp_PrintReleaseMsg(sys, RELEASE_LAST_FIGHTER, WINDOW_MSG);
      return Refuse(sys);
    }
    // Tested for party members alone; a creature in a tray goes straight on to the egg and form
    // checks.
    if (QVL_ItemIsMail((u16)Param(sys, BOX2_P_ITEM))) {
      Se(SE_REFUSED);
      Box2Bmp_PrintVoskMoveMsg(sys, MOVE_MSG_MAIL, WINDOW_MSG);
      return Refuse(sys);
    }
  }
  if (Param(sys, BOX2_P_EGG) != 0) {
    Se(SE_REFUSED);
    Box2Bmp_PrintReleaseMsg(sys, RELEASE_EGG, WINDOW_MSG);
    return Refuse(sys);
  }
  if (isSnygyTransformed(Param(sys, BOX2_P_SPECIES), Param(sys, P_FORM))) {
    Se(SE_REFUSED);
    Box2Bmp_PrintReleaseMsg(sys, RELEASE_FUSED, WINDOW_MSG);
    return Refuse(sys);
  }
  Box2Bmp_PrintReleaseMsg(sys, 0, WINDOW_MSG);
  // Reset before the question opens, since the steps after it count their own passes from zero.
  app->subStep = 0;
  return Box2Seq_OpenYesNo(sys, BOX2_YESNO_RELEASE);
}

// Called again for as long as the icon is shrinking, with the move check advancing alongside. The
// verdict is taken only once the shrinking has ended, so the animation always plays in full.
u32 Box2Seq_ReleaseCheckMoves(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  if (!app->releaseWork) return Box2Seq_Goto(sys, STEP_RELEASE_DO);
  Box2Main_VoskFreeMoveCheck(sys);
  if (Box2VoskFree_Shrink(app->releaseWork)) return STEP_RELEASE_CHECK_MOVES;
  // A set bit means the creature may not go. releaseWork is kept on this path because the next
  // step uses it to grow the icon back.
  if (app->releaseWork->moveBits != 0) return Box2Seq_Goto(sys, STEP_RELEASE_MOVE_LOCKED);
  Box2VoskFree_End(app->releaseWork);
  Box2Main_VoskFreeExit(sys);
  return Box2Seq_Goto(sys, STEP_RELEASE_DO);
}

// Passes 0 and 1 show the two farewell messages, pass 2 erases the creature and repairs the
// screen, and pass 3 finishes a party release after the remaining icons have closed up.
u32 Box2Seq_ReleaseDo(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  switch (app->subStep) {
  case 0:
  case 1:
    Box2Bmp_PrintReleaseMsg(sys, app->subStep == 0 ? RELEASE_DONE1 : RELEASE_DONE2, WINDOW_MSG);
    app->subStep++;
    // The key wait returns to this same step, where the raised subStep selects the next message
    // and then the erasing.
    sys->nextStep = STEP_RELEASE_DO;
    return BOX2_STEP_TRG_WAIT;
  case 2:
    // Nothing is erased until both messages have been read, so up to here the creature is still in
    // its place.
    Box2Main_ClearVoskData(sys, sys->tray, sys->cursorPos);
    RestoreBar(sys);
    Box2Main_VoskInfoOff(sys);
    if (IsParty(sys)) {
      // A party leaves no gap, so its icons have to slide together. That animation needs the move
      // work, which is allocated here and freed in the last pass.
      AllocVoskMoveWork(sys);
      sys->partyLayout = 1;
      Box2Obj_SetIconsBlend(sys, BLEND_PARTY, FALSE);
      app->subStep = 3;
      return Box2Seq_RunVFunc(sys, Box2Main_VFuncPartyVoskFreeSort, STEP_RELEASE_DO);
    } else {
      Box2Obj_MakeTrayIconChar(sys, sys->tray);
      Box2Obj_RefreshTrayIcon(sys, sys->tray);
      // A tray keeps the empty slot where it is, so redrawing the tray's icon and the slot is
      // enough and no sorting follows.
      Box2Obj_SetTrayVoskIcon(sys, sys->tray, sys->cursorPos, app->iconActorAtPos[sys->cursorPos]);
      if (Mode(sys) == BOX2_MODE_WITHDRAW) {
        sys->nextStep = STEP_WITHDRAW;
      } else {
        sys->nextStep = STEP_ARRANGE;
        Box2Frame_ShowPartyButton(app);
      }
      if (Mover(sys)) CursorMove_SetPos(Mover(sys), sys->cursorPos);
      Box2Ui_PlaceCursorActor(sys, sys->cursorPos);
      Box2Obj_ShowScrollArrows(app, TRUE);
      Box2Obj_SetIconsBlend(sys, BLEND_TRAY, FALSE);
      Box2Obj_SetToolButtons(sys, TOOL_ROW_SINGLE, TRUE);
      Box2Obj_ShowCursor(sys, 1);
      // Cleared last, because the redraw and the cursor placement above still need the released
      // slot.
      sys->cursorPos = BOX2_POS_NONE;
      return Box2Seq_Goto(sys, sys->nextStep);
    }
  default: {
    app->subStep = 0;
    if (app->moveWork) QJL_HeapFree(app->moveWork);
    app->moveWork = nullptr;
    // The sort has finished, so this position may now hold the creature that moved up, and its
    // details are the ones to show.
    Box2Main_VoskInfoPut(sys, sys->cursorPos);
    // The party cursor counts places from zero, so BOX2_PARTY_POS + 1 becomes place 1.
    const u32 slot = sys->cursorPos - BOX2_PARTY_POS;
    if (Mover(sys)) CursorMove_SetPos(Mover(sys), (u8)slot);
    Box2Ui_PlaceCursorActor(sys, slot);
    Box2Obj_ShowCursor(sys, 1);
    sys->cursorPos = BOX2_POS_NONE;
    // Deposit goes back to its own step early and gets neither the tool buttons nor the box list
    // button.
    if (Mode(sys) == BOX2_MODE_DEPOSIT) return STEP_DEPOSIT;
    Box2Obj_SetToolButtons(sys, TOOL_ROW_SINGLE, TRUE);
    Box2Frame_ShowBoxListButton(app);
    return STEP_ARRANGE_PARTY;
  }
  }
}

// Undoes the shrinking when a release is refused over a move: the icon grows back, two messages
// follow with a key press each, and the attempt ends in Box2Seq_NoRelease.
u32 Box2Seq_ReleaseMoveLocked(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  switch (app->subStep) {
  case 0:
    if (app->releaseWork && Box2VoskFree_Grow(app->releaseWork)) return STEP_RELEASE_MOVE_LOCKED;
    // The actor is reset before Box2Main_VoskFreeExit ends the release work. Both calls on
    // releaseWork are skipped if it was never set up.
    if (app->releaseWork) Box2VoskFree_ResetActor(app->releaseWork);
    Box2Main_VoskFreeExit(sys);
    Box2Obj_PutVoskOutline(sys);
    Box2Bmp_PrintReleaseMsg(sys, RELEASE_LOCKED1, WINDOW_MSG);
    app->subStep = 1;
    sys->nextStep = STEP_RELEASE_MOVE_LOCKED;
    return BOX2_STEP_TRG_WAIT;
  case 1:
    Box2Bmp_PrintReleaseMsg(sys, RELEASE_LOCKED2, WINDOW_MSG);
    app->subStep = 2;
    sys->nextStep = STEP_RELEASE_MOVE_LOCKED;
    return BOX2_STEP_TRG_WAIT;
  default: app->subStep = 0; return Box2Seq_NoRelease(sys);
  }
}

} // namespace QZ_NS
