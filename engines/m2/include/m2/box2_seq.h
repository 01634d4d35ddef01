// The storage box's step machine: the step functions its table runs, and the
// helpers with which every flow enters the shared waiting steps, dialogs and
// slides.
#pragma once
#include "base/qz_types.h"
#include "m2/box2.h"

namespace QZ_NS {

// Step numbers are row indices into the step table and must agree with the numbers beside the step
// declarations below. The rows run from 0 to 116, which makes BOX2_STEPS 117. Putting a new step
// at 20 would shift Box2Seq_ArrangeMoveStart to 21, BOX2_STEP_CONTINUE_QUESTION to 117 and
// BOX2_STEPS to 118, so constants, table and numbers have to change together. The fixed u32 base
// matches the `step` parameters and return values, so a constant can be passed or returned without
// a cast.
enum : u32 {
  BOX2_STEPS = 117,  // one past the table: the box has ended
  BOX2_STEP_INIT = 0,
  BOX2_STEP_RELEASE = 1,
  BOX2_STEP_WIPE = 2,
  BOX2_STEP_PALETTE_FADE = 3,
  BOX2_STEP_WAIT = 4,
  BOX2_STEP_VFUNC = 5,
  BOX2_STEP_TRG_WAIT = 6,
  BOX2_STEP_YES_NO = 7,
  BOX2_STEP_BUTTON_ANM = 8,
  BOX2_STEP_SUB_PROC_CALL = 9,
  BOX2_STEP_SUB_PROC_MAIN = 10,
  // 11 is skipped here: Box2Seq_Start holds that row and has no constant. Rows 17 to 115 have none
  // either, so a flow that names one of them relies on the numbers in the list below.
  BOX2_STEP_START_WAIT = 12,
  BOX2_STEP_MOVE_END = 13,
  BOX2_STEP_OPEN_MENU = 14,
  BOX2_STEP_LIST_DRAG = 15,
  BOX2_STEP_LEAVE = 16,
  // The last row of the table, the same number as Box2Seq_NameInputOpen. It must stay one below
  // BOX2_STEPS.
  BOX2_STEP_CONTINUE_QUESTION = 116,
};

// The yes/no questions by kind.
enum : u16 {
  // The kinds run from 0 without a gap, so they can index rows of per-question data. A new kind
  // goes before BOX2_YESNO_KINDS, which is then raised; the count itself, 6, is not a question.
  // The u16 base matches the `kind` parameter of Box2Seq_OpenYesNo.
  BOX2_YESNO_TAKE_ITEM = 0,
  BOX2_YESNO_RELEASE = 1,
  BOX2_YESNO_ITEM_TO_BAG = 2,
  BOX2_YESNO_LEAVE = 3,
  BOX2_YESNO_CONTINUE = 4,
  BOX2_YESNO_COMPANION_PICK = 5,
  BOX2_YESNO_KINDS = 6,
};

// Held in `releaseWork` while the box list is dragged.
struct Box2ListDrag {
  // Signed, like `dir`, so a test or subtraction that passes below zero does not wrap to a large
  // count.
  s16 pending;  // scrolls still owed to the drag
  s16 dir;      // +1 or -1, the last scroll's direction
};

// The signature shared by the numbered steps, which lets one table hold them. Some helpers, such
// as Box2Seq_NoRelease and Box2Seq_ItemPutBackKey, have the same signature without being rows, so
// the type alone does not show that a function is a step. A step gets no argument but the work, so
// whatever must last from one call to the next has to be kept outside its locals.
typedef u32 (*Box2Step)(Box2SysWork *sys);

// ---- the machine's helpers
u32 Box2Seq_Goto(Box2SysWork *sys, u32 step);
// Here the caller hands over the frame function, together with the step to go on with.
u32 Box2Seq_RunVFunc(Box2SysWork *sys, Box2FrameFunc fn, u32 step);
// Takes no function, unlike Box2Seq_RunVFunc, so the one to run has to be settled before this
// call.
u32 Box2Seq_RunRequestedVFunc(Box2SysWork *sys, u32 step);
// Not to be confused with Box2Seq_VoskMoveEnd, which is row 13 of the table; this helper takes the
// step to continue with and is not a row itself.
u32 Box2Seq_VoskMoveEndTo(Box2SysWork *sys, u32 step);
u32 Box2Seq_WipeOut(Box2SysWork *sys, u32 step);
u32 Box2Seq_WipeIn(Box2SysWork *sys, u32 step);
u32 Box2Seq_AnimActorButton(Box2SysWork *sys, u32 slot, u32 anim, u32 step);
// Only the button is passed, whereas Box2Seq_AnimActorButton is told both the slot and the
// animation.
u32 Box2Seq_AnimFrameButton(Box2SysWork *sys, u32 button, u32 step);
// Returns nothing, as does Box2Seq_PutPartyRight, so the calling step still has to choose the next
// step itself.
void Box2Seq_PutPartyLeft(Box2SysWork *sys);
void Box2Seq_PutPartyRight(Box2SysWork *sys);
// Fades the box out and tears it down, then runs sub-application `row`.
u32 Box2Seq_WipeOutCallSubProc(Box2SysWork *sys, u32 row);

// ---- the shared dialogs and tools
u32 Box2Seq_OpenVoskMenu(Box2SysWork *sys, u32 pos, u32 step);
u32 Box2Seq_OpenPartyVoskMenu(Box2SysWork *sys, u32 pos, u32 step);
// Unlike the two menu helpers above, this one neither takes nor returns a step; the caller has to
// supply the transition.
void Box2Seq_OpenItemMenu(Box2SysWork *sys, u16 itemHeld);
u32 Box2Seq_ScrollTrayLeft(Box2SysWork *sys, u32 showPartyButton, u32 step);
u32 Box2Seq_ScrollTrayRight(Box2SysWork *sys, u32 showPartyButton, u32 step);
u32 Box2Seq_NextMoveMode(Box2SysWork *sys, u32 step);
// No mode is passed, so the mode to set has to be in place before the call.
u32 Box2Seq_SetMoveMode(Box2SysWork *sys, u32 step);
// Belongs with Box2ListDrag: the drag's state lives in `releaseWork`, so that field must not be in
// use for something else when a drag begins.
void AllocBoxListDragWork(Box2SysWork *sys);
// `kind` is one of the BOX2_YESNO values below BOX2_YESNO_KINDS. There is no step parameter, so
// the caller cannot name here where an answer leads.
u32 Box2Seq_OpenYesNo(Box2SysWork *sys, u16 kind);

// The move work of a pick-up or drop, cleared (a cursor glide there is freed).
void AllocVoskMoveWork(Box2SysWork *sys);

// ---- the later flows' frame functions and operations the steps call

// ---- the party view and the party frame
void Box2Seq_DrawArrangeMenu(Box2SysWork *sys);
// Has no `step` parameter, unlike Box2Seq_MovePickUpKey and Box2Seq_MovePickUpTouched, so the step
// that follows is not the caller's to pass.
u32 Box2Seq_ArrangePartyPickUpTouched(Box2SysWork *sys, u32 pos);
u32 Box2Seq_MovePickUpKey(Box2SysWork *sys, u32 pos, u32 step);
// of the tray view's moves
u32 Box2Seq_MovePickUpTouched(Box2SysWork *sys, u32 pos, u32 step);
u32 Box2Seq_MoveDropKey(Box2SysWork *sys, u32 pos, u32 step);
// Declared again further down, as are Box2Seq_MovePartyFrameTo, Box2Seq_ScrollToPickedBox and
// Box2Seq_DrawModeMenu. Repeats are legal while they agree, so change them together: a different
// return type alone fails to compile, while a different parameter list silently declares a
// separate overload.
u32 Box2Seq_MovePartyFrame(Box2SysWork *sys, u32 step);
// ---- the battle box mode
void Box2Seq_DrawBattleBoxMenu(Box2SysWork *sys);
u32 Box2Seq_MovePartyPickUpTouched(Box2SysWork *sys, u32 pos);        // a tray creature touched
// The range 30-35 gives six team positions; position 32, for example, is the third of them, at
// offset 32 - 30 = 2.
u32 Box2Seq_ArrangeBoxPartyPickUpTouched(Box2SysWork *sys, u32 pos);  // a team creature (30-35) touched
// ---- the companion-world pick, marking, release, box menu and wallpapers
void Box2Seq_DrawModeMenu(Box2SysWork *sys);
u32 Box2Seq_NoRelease(Box2SysWork *sys);
void ToggleMark(Box2SysWork *sys, u32 n);
u32 Box2Seq_AnimMarkButton(Box2SysWork *sys, u32 which, u32 step);
void Box2Seq_PickWallpaper(Box2SysWork *sys, u32 pos);
void DimActorsForNameInput(Box2SysWork *sys);
u32 Box2Seq_ScrollToPickedBox(Box2SysWork *sys, u32 step);
u32 Box2Seq_MovePartyFrame(Box2SysWork *sys, u32 step);
u32 Box2Seq_MovePartyFrameTo(Box2SysWork *sys, u32 step);
// ---- withdraw and deposit
void Box2Seq_DrawModeMenu(Box2SysWork *sys);
u32 Box2Seq_WithdrawPickUpTouched(Box2SysWork *sys, u32 pos);
u32 Box2Seq_DepositPickUpTouched(Box2SysWork *sys, u32 pos);
// 1: no other party creature can fight; 2: it holds mail; 0: it may go.
u32 GetDepositBlock(Box2SysWork *sys);

// ---- the item mode's pick-ups and drops
u32 Box2Seq_ItemOpenMenu(Box2SysWork *sys, u32 pos);
u32 Box2Seq_ItemPartyOpenMenu(Box2SysWork *sys, u32 pos);
u32 Box2Seq_ItemTakeTouched(Box2SysWork *sys, u32 pos);
u32 Box2Seq_ItemPartyTakeTouched(Box2SysWork *sys, u32 pos);
u32 Box2Seq_ItemPartyOutTakeKey(Box2SysWork *sys, u32 pos);
u32 Box2Seq_ItemPartyOutTakeTouched(Box2SysWork *sys, u32 pos);
u32 Box2Seq_ItemDropHeldKey(Box2SysWork *sys, u32 pos);
// Takes no position, unlike Box2Seq_ItemDropHeldKey, so the place to put the item back must
// already be recorded.
u32 Box2Seq_ItemPutBackKey(Box2SysWork *sys);
// The counterpart of Box2Seq_ItemFree-style cleanup is FreeItemMoveWork; keep the two paired on
// each path that leaves an item move.
void AllocItemMoveWork(Box2SysWork *sys);
void FreeItemMoveWork(Box2SysWork *sys);

// ---- the steps, by number
u32 Box2Seq_Init(Box2SysWork *sys);  // 0
u32 Box2Seq_Release(Box2SysWork *sys);  // 1
u32 Box2Seq_Wipe(Box2SysWork *sys);  // 2
u32 Box2Seq_PaletteFade(Box2SysWork *sys);  // 3
u32 Box2Seq_Wait(Box2SysWork *sys);  // 4
u32 Box2Seq_VFunc(Box2SysWork *sys);  // 5
u32 Box2Seq_TrgWait(Box2SysWork *sys);  // 6
u32 Box2Seq_YesNo(Box2SysWork *sys);  // 7
u32 Box2Seq_ButtonAnm(Box2SysWork *sys);  // 8
u32 Box2Seq_SubProcCall(Box2SysWork *sys);  // 9
u32 Box2Seq_SubProcMain(Box2SysWork *sys);  // 10
u32 Box2Seq_Start(Box2SysWork *sys);  // 11
u32 Box2Seq_StartWait(Box2SysWork *sys);  // 12
u32 Box2Seq_VoskMoveEnd(Box2SysWork *sys);  // 13
u32 Box2Seq_OpenMenu(Box2SysWork *sys);  // 14
// Row 15, reached in code as BOX2_STEP_LIST_DRAG; the constant and the function differ in name but
// share the number.
u32 Box2Seq_BoxListScrollTouch(Box2SysWork *sys);  // 15
u32 Box2Seq_LeaveState(Box2SysWork *sys);  // 16
u32 Box2Seq_ArrangeMain(Box2SysWork *sys);  // 17
u32 Box2Seq_ArrangeMoveToBoxList(Box2SysWork *sys);  // 18
u32 Box2Seq_ArrangeMenuClose(Box2SysWork *sys);  // 19
u32 Box2Seq_ArrangeMoveStart(Box2SysWork *sys);  // 20
u32 Box2Seq_ArrangeMoveMain(Box2SysWork *sys);  // 21
u32 Box2Seq_ArrangeMovePartyStart(Box2SysWork *sys);  // 22
u32 Box2Seq_ArrangeMoveEnd(Box2SysWork *sys);  // 23
u32 Box2Seq_ArrangeMoveErrClose(Box2SysWork *sys);  // 24
u32 Box2Seq_ArrangeMovePartyOut(Box2SysWork *sys);  // 25
u32 Box2Seq_ArrangePartyOut(Box2SysWork *sys);  // 26
u32 Box2Seq_ArrangePartyMain(Box2SysWork *sys);  // 27
u32 Box2Seq_ArrangePartyAway(Box2SysWork *sys);  // 28
u32 Box2Seq_ArrangePartyMenuClose(Box2SysWork *sys);  // 29
u32 Box2Seq_ArrangePartyMoveEnd(Box2SysWork *sys);  // 30
u32 Box2Seq_MovePartyIn(Box2SysWork *sys);  // 31
u32 Box2Seq_MovePartyMain(Box2SysWork *sys);  // 32
u32 Box2Seq_MovePartySwitch(Box2SysWork *sys);  // 33
u32 Box2Seq_MovePartyClose(Box2SysWork *sys);  // 34
u32 Box2Seq_RangeStart(Box2SysWork *sys);  // 35
u32 Box2Seq_RangeMain(Box2SysWork *sys);  // 36
u32 Box2Seq_RangePartyOut(Box2SysWork *sys);  // 37
u32 Box2Seq_RangeMoveEnd(Box2SysWork *sys);  // 38
u32 Box2Seq_RangeMoveErrClose(Box2SysWork *sys);  // 39
u32 Box2Seq_RangePartyAway(Box2SysWork *sys);  // 40
u32 Box2Seq_RangePartyIn(Box2SysWork *sys);  // 41
u32 Box2Seq_RangePartyMain(Box2SysWork *sys);  // 42
u32 Box2Seq_RangePartySwitch(Box2SysWork *sys);  // 43
u32 Box2Seq_RangePartyClose(Box2SysWork *sys);  // 44
u32 Box2Seq_ArrangeBoxMain(Box2SysWork *sys);  // 45
u32 Box2Seq_ArrangeBoxMoveEnd(Box2SysWork *sys);  // 46
u32 Box2Seq_ArrangeBoxMenuClose(Box2SysWork *sys);  // 47
u32 Box2Seq_ArrangeBoxPartyOut(Box2SysWork *sys);  // 48
u32 Box2Seq_ArrangeBoxPartyMain(Box2SysWork *sys);  // 49
u32 Box2Seq_ArrangeBoxPartyAway(Box2SysWork *sys);  // 50
u32 Box2Seq_ArrangeBoxPartyMenuClose(Box2SysWork *sys);  // 51
u32 Box2Seq_ArrangeBoxPartyMoveEnd(Box2SysWork *sys);  // 52
// A sub-application runs only after the box has been torn down, so coming back is a step of its
// own and cannot count on screen objects from before the call. The same holds for the other return
// steps, rows 92 to 95.
u32 Box2Seq_SubProcReturn(Box2SysWork *sys);  // 53
u32 Box2Seq_WithdrawMain(Box2SysWork *sys);  // 54
u32 Box2Seq_WithdrawMenuClose(Box2SysWork *sys);  // 55
u32 Box2Seq_WithdrawCheckParty(Box2SysWork *sys);  // 56
u32 Box2Seq_WithdrawTake(Box2SysWork *sys);  // 57
u32 Box2Seq_WithdrawEnd(Box2SysWork *sys);  // 58
u32 Box2Seq_DepositPartyMain(Box2SysWork *sys);  // 59
u32 Box2Seq_DepositPartyMenuClose(Box2SysWork *sys);  // 60
u32 Box2Seq_DepositPartyReturn(Box2SysWork *sys);  // 61
u32 Box2Seq_DepositPickParty(Box2SysWork *sys);  // 62
u32 Box2Seq_DepositPickBox(Box2SysWork *sys);  // 63
u32 Box2Seq_DepositPut(Box2SysWork *sys);  // 64
u32 Box2Seq_DepositFullClose(Box2SysWork *sys);  // 65
u32 Box2Seq_DepositEnd(Box2SysWork *sys);  // 66
u32 Box2Seq_ItemMain(Box2SysWork *sys);  // 67
u32 Box2Seq_ItemMenuClose(Box2SysWork *sys);  // 68
u32 Box2Seq_ItemToBag(Box2SysWork *sys);  // 69
u32 Box2Seq_ItemHideIcon(Box2SysWork *sys);  // 70
u32 Box2Seq_ItemBack(Box2SysWork *sys);  // 71
u32 Box2Seq_ItemBackToMenu(Box2SysWork *sys);  // 72
u32 Box2Seq_ItemPartyIn(Box2SysWork *sys);  // 73
u32 Box2Seq_ItemPartyOutMain(Box2SysWork *sys);  // 74
u32 Box2Seq_ItemPartyAway(Box2SysWork *sys);  // 75
u32 Box2Seq_ItemDropKey(Box2SysWork *sys);  // 76
u32 Box2Seq_ItemDropTouch(Box2SysWork *sys);  // 77
u32 Box2Seq_ItemMailClose(Box2SysWork *sys);  // 78
u32 Box2Seq_ItemDropKeyPartyOut(Box2SysWork *sys);  // 79
u32 Box2Seq_ItemPartyMain(Box2SysWork *sys);  // 80
u32 Box2Seq_ItemPartyMenuClose(Box2SysWork *sys);  // 81
u32 Box2Seq_ItemPartyDrop(Box2SysWork *sys);  // 82
u32 Box2Seq_ItemPartySwap(Box2SysWork *sys);  // 83
u32 Box2Seq_ItemPartyReturn(Box2SysWork *sys);  // 84
u32 Box2Seq_SomnarWorldMain(Box2SysWork *sys);  // 85
u32 Box2Seq_SomnarWorldMenuOpened(Box2SysWork *sys);  // 86
u32 Box2Seq_SomnarWorldPick(Box2SysWork *sys);  // 87
u32 Box2Seq_SomnarWorldMenuClose(Box2SysWork *sys);  // 88
u32 Box2Seq_CallVoskStatus(Box2SysWork *sys);  // 89
u32 Box2Seq_TakeItem(Box2SysWork *sys);  // 90
u32 Box2Seq_CallBoxSearch(Box2SysWork *sys);  // 91
u32 Box2Seq_SummaryReturn(Box2SysWork *sys);  // 92
u32 Box2Seq_NameInputReturn(Box2SysWork *sys);  // 93
u32 Box2Seq_BagReturn(Box2SysWork *sys);  // 94
u32 Box2Seq_BoxSearchReturn(Box2SysWork *sys);  // 95
u32 Box2Seq_GivenItemMsg(Box2SysWork *sys);  // 96
u32 Box2Seq_MarkingOpen(Box2SysWork *sys);  // 97
u32 Box2Seq_MarkingMain(Box2SysWork *sys);  // 98
u32 Box2Seq_MarkingClose(Box2SysWork *sys);  // 99
u32 Box2Seq_ReleaseStart(Box2SysWork *sys);  // 100
u32 Box2Seq_ReleaseCheck(Box2SysWork *sys);  // 101
u32 Box2Seq_ReleaseCheckMoves(Box2SysWork *sys);  // 102
u32 Box2Seq_ReleaseDo(Box2SysWork *sys);  // 103
u32 Box2Seq_ReleaseMoveLocked(Box2SysWork *sys);  // 104
u32 Box2Seq_BoxMenuOpen(Box2SysWork *sys);  // 105
u32 Box2Seq_BoxMenuMain(Box2SysWork *sys);  // 106
u32 Box2Seq_BoxMenuClose(Box2SysWork *sys);  // 107
u32 Box2Seq_BoxJumpOpen(Box2SysWork *sys);  // 108
u32 Box2Seq_BoxJumpMain(Box2SysWork *sys);  // 109
u32 Box2Seq_BoxJumpClose(Box2SysWork *sys);  // 110
u32 Box2Seq_BoxJumpReturn(Box2SysWork *sys);  // 111
u32 Box2Seq_WallpaperMenuOpen(Box2SysWork *sys);  // 112
u32 Box2Seq_WallpaperMenuMain(Box2SysWork *sys);  // 113
u32 Box2Seq_WallpaperChange(Box2SysWork *sys);  // 114
u32 Box2Seq_CallNameInput(Box2SysWork *sys);  // 115
u32 Box2Seq_NameInputOpen(Box2SysWork *sys);  // 116

// ---- the tray view's shared slides and box jump, used by the range tool
u32 Box2Seq_MovePartyFrame(Box2SysWork *sys, u32 step);
u32 Box2Seq_MovePartyFrameTo(Box2SysWork *sys, u32 step);
u32 Box2Seq_ScrollToPickedBox(Box2SysWork *sys, u32 step);

} // namespace QZ_NS
