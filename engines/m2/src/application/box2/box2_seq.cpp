// The storage box's step machine: one step function a frame, chosen by the
// process's sequence word, with the waiting steps every flow shares, the
// screen's set-up and tear-down around sub-applications, the start of each
// mode, and the dialogs all modes share: the creature menu, the yes/no
// questions and their answers, leaving, the box list drag, the tray scroll
// and the move tools.
#include "m2/box2_seq.h"

#include <cstdio>
#include <cstdlib>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/app_task_menu.h"
#include "m2/arc.h"
#include "m2/bag_save.h"
#include "m2/cursor_move.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/ovl.h"
#include "m2/palette_fade.h"
#include "m2/print_queue.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/vsk.h"
#include "m2/voskgra.h"
#include "m2/wipe.h"

namespace QZ_NS {

void QJL_NetSetIconScreen(u32 screen, HeapID heap);

namespace {
// Window numbers, slots and timings used below. KEY_REPEAT is passed for both repeat arguments
// while the box is in control. Saved values of the player's own setting come back during questions
// and on release.
enum : u32 {
  BOX2_OVERLAY = 139,
  KEY_REPEAT = 6,
  WINDOW_MSG = 24,
  WINDOW_PICK = 27,
  WIPE_DIVISIONS = 6,
  WIPE_FRAMES = 1,
  SUB_PROCS = 4,
  ITEM_MENU_PARTY_SLOT = 9,
  ITEM_MENU_TRAY_SLOT = 36,
  TOOL_ROW_SINGLE = 9,
  // A drag of at most DRAG_STILL dots in a frame counts as holding still. Beyond that, every
  // DRAG_DOTS_PER_SCROLL dots of it queue one further scroll.
  DRAG_STILL = 2,
  DRAG_DOTS_PER_SCROLL = 8,
  // Flags for Box2Obj_SetIconsBlend. A side bit can be joined by BLEND_BY_RULE, so the tray in the
  // items mode is 0x81 and the tray elsewhere is usually plain 0x01.
  BLEND_TRAY = 0x01,
  BLEND_PARTY = 0x02,
  BLEND_BY_RULE = 0x80,
  ITEM_MSG_BAG_FULL = 6,
  ITEM_ICON_SHRINK = 2,
};
enum : u16 {
  SE_CURSOR = 1352,
  SE_CHOSEN = 1356,
  SE_LEAVE_BOX = 1373,
  SE_REFUSED = 1367,
  SE_OPEN = 1372,
};
enum : u8 {
  // Layout of sys->moveMode: the low nibble holds the tool number and the bits above it are
  // separate marks. A tool change has to mask with MOVE_TOOL so it does not disturb those marks.
  MOVE_TOOL = 0x0F,
  MOVE_QUICK_FROM_MENU = 0x10,
  MOVE_BIT5 = 0x20,
  MOVE_SINGLE_ENDED = 0x40,
  MOVE_BIT7 = 0x80,
};
// Values of the low nibble. Box2Seq_NextMoveMode steps through them by adding one, so they have to
// stay consecutive with the range tool last.
enum : u32 { TOOL_SINGLE = 0, TOOL_QUICK = 1, TOOL_RANGE = 2 };

// The home steps of the modes.
enum : u32 {
  // These numbers are indexes into sMainSeq and must match it entry for entry. Index 17 is
  // Box2Seq_ArrangeMain and 85 is Box2Seq_SomnarWorldMain; inserting a step in the middle of the
  // table shifts every later number here.
  HOME_ARRANGE = 17,
  HOME_ARRANGE_PARTY = 27,
  HOME_BATTLE_BOX_TRAY = 45,
  HOME_BATTLE_BOX_TEAM = 49,
  HOME_WITHDRAW = 54,
  HOME_DEPOSIT = 59,
  HOME_ITEMS = 67,
  HOME_ITEMS_PARTY = 80,
  HOME_COMPANION = 85,
  STEP_ITEM_TO_BAG = 69,
  STEP_RELEASE_CHECK_MOVES = 102,
};
} // namespace

typedef int (*Box2SubProcFunc)(Box2SysWork *sys);
// One row per sub-application: call starts it, exit takes its results once it has ended, and
// returnStep becomes sys->nextStep, which the set-up step returns when the screen has been
// rebuilt.
struct Box2SubProc {
  Box2SubProcFunc call;
  Box2SubProcFunc exit;
  u32 returnStep;
};

// The sub-applications: the summary, the bag, the box name input and the
// box search; the step each comes back to is the ROM's.
QZ_MACHDATA static Box2SubProc sSubProcs[SUB_PROCS] = {
    {Box2Main_VoskStatusCall, Box2Main_VoskStatusExit, 0},
    {Box2Main_BagCall, Box2Main_BagExit, 0},
    {Box2Main_NameInputCall, Box2Main_NameInputExit, 0},
    {Box2Main_BoxSearchCall, Box2Main_BoxSearchExit, 0},
};
// The format string describes a Box2SubProc row member by member, so a change to the struct's
// members or their order needs the same change here.
QZ_ASSET(QZ_GAME_CODE, "box2_seq_sSubProcs", sSubProcs, "ptr,ptr,u32")

// The creature menus: message id and flag per entry.
QZ_MACHDATA static u16 sWithdrawMenu[5 * 2] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_seq_sWithdrawMenu", sWithdrawMenu, "u16")
QZ_MACHDATA static u16 sDepositMenu[5 * 2] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_seq_sDepositMenu", sDepositMenu, "u16")
QZ_MACHDATA static u16 sArrangeMenu[6 * 2] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_seq_sArrangeMenu", sArrangeMenu, "u16")
QZ_MACHDATA static u16 sBattleBoxMenu[4 * 2] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_seq_sBattleBoxMenu", sBattleBoxMenu, "u16")
QZ_MACHDATA static u16 sSomnarWorldMenu[2 * 2] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_seq_sSomnarWorldMenu", sSomnarWorldMenu, "u16")
QZ_MACHDATA static u16 sHeldItemMenu[3 * 2] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_seq_sHeldItemMenu", sHeldItemMenu, "u16")
QZ_MACHDATA static u16 sGiveItemMenu[2 * 2] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_seq_sGiveItemMenu", sGiveItemMenu, "u16")

static Box2AppWork *App(Box2SysWork *sys) { return sys->app; }
static u32 Mode(Box2SysWork *sys) { return sys->param->mode; }
static void Se(u16 id) { QJL_SndSEPlay(id); }
static BOOL MenuOnScreen(Box2SysWork *sys) { return Box2Frame_IsMenuOnScreen(App(sys)->frames); }
// count is in entries, not in u16 values: each entry takes two, so a count of 6 covers the 12
// values of sArrangeMenu. It has to agree with the size of the table passed.
static void OpenMenuTable(Box2SysWork *sys, const u16 *table, u32 count) {
  Box2Bmp_OpenMenu(sys, (const u8 *)table, count);
}

// ---------------------------------------------------------------- the machine's helpers

u32 Box2Seq_Goto(Box2SysWork *sys, u32 step) {
  App(sys)->subStep = 0;
  return step;
}

// Parks the machine in the frame function step until fn reports that it has ended, then continues
// at step. The target lives in frameNextStep, apart from sys->nextStep, so a second wait can be
// lined up behind this one.
u32 Box2Seq_RunVFunc(Box2SysWork *sys, Box2FrameFunc fn, u32 step) {
  App(sys)->frameNextStep = step;
  Box2Main_VFuncSet(App(sys), fn);
  return BOX2_STEP_VFUNC;
}

// As Box2Seq_RunVFunc, but without a function argument: Box2Main_VFuncReqSet settles which one
// runs.
u32 Box2Seq_RunRequestedVFunc(Box2SysWork *sys, u32 step) {
  App(sys)->frameNextStep = step;
  Box2Main_VFuncReqSet(App(sys));
  return BOX2_STEP_VFUNC;
}

// Sends the flow through Box2Seq_VoskMoveEnd, which frees the move work and prints a due message
// before going on to step. The result is often handed to Box2Seq_RunVFunc, so that this happens
// after the animation.
u32 Box2Seq_VoskMoveEndTo(Box2SysWork *sys, u32 step) {
  sys->nextStep = step;
  return BOX2_STEP_MOVE_END;
}

// The same kind is given for both screens, so they wipe together. wipeNextStep is a field of its
// own, which leaves sys->nextStep free for the step after the target: Leave wipes to the release
// step and has that end the box.
static u32 StartWipe(Box2SysWork *sys, u32 kind, u32 step) {
  QJL_WipeSet(0, kind, kind, 0x0000, WIPE_DIVISIONS, WIPE_FRAMES, (HeapID)BOX2_APP_HEAP);
  App(sys)->wipeNextStep = step;
  return BOX2_STEP_WIPE;
}

// Kind 1 is the wipe run once a mode's first screen is ready, ahead of its home step.
u32 Box2Seq_WipeOut(Box2SysWork *sys, u32 step) { return StartWipe(sys, 1, step); }

// Kind 0 is the wipe run before the screen is torn down.
u32 Box2Seq_WipeIn(Box2SysWork *sys, u32 step) { return StartWipe(sys, 0, step); }

u32 Box2Seq_AnimActorButton(Box2SysWork *sys, u32 slot, u32 anim, u32 step) {
  Box2AppWork *app = App(sys);
  // Packs the slot into bits 1 to 7 and the animation into bits 8 to 11, with bit 0 left clear.
  // Slot 5 with animation 3 gives 0x00A | 0x300 = 0x30A. Larger values are cut by the masks, not
  // rejected.
  app->buttonAnm = (u16)((slot & 0x7F) << 1 | (anim & 0xF) << 8);
  app->buttonAnmSeq = 0;
  app->buttonAnmCount = 0;
  // The rectangle, sequence and count are cleared so that nothing of the previous button's
  // animation carries over into this one.
  for (u8 &b : app->buttonAnmRect) b = 0;
  sys->nextStep = step;
  return BOX2_STEP_BUTTON_ANM;
}

// The frame's buttons get their animation state from Box2Main_SetFrameButtonAnm; the wait and the
// way on are the same as for an actor button.
u32 Box2Seq_AnimFrameButton(Box2SysWork *sys, u32 button, u32 step) {
  Box2Main_SetFrameButtonAnm(sys, button);
  sys->nextStep = step;
  return BOX2_STEP_BUTTON_ANM;
}

// Icons and frame are separate objects and have to be moved as a pair, or the party's creatures
// would stand apart from their panel. ReturnToMain later asks the frame which side it is on.
void Box2Seq_PutPartyLeft(Box2SysWork *sys) {
  Box2Obj_PutPartyIconsLeft(sys);
  Box2Frame_PutPartyLeft(App(sys)->frames);
}

void Box2Seq_PutPartyRight(Box2SysWork *sys) {
  Box2Obj_PutPartyIconsRight(sys);
  Box2Frame_PutPartyRight(App(sys)->frames);
}

// ---------------------------------------------------------------- the waiting steps

u32 Box2Seq_Wipe(Box2SysWork *sys) {
  return QJL_WipeIsFinished() == 1 ? App(sys)->wipeNextStep : (u32)BOX2_STEP_WIPE;
}

// Only the low 16 bits of the active mask count; the step holds while one of them is still set.
u32 Box2Seq_PaletteFade(Box2SysWork *sys) {
  if ((PaletteFade_GetActiveMask(App(sys)->paletteFade) & 0xFFFF) != 0) return BOX2_STEP_PALETTE_FADE;
  return sys->nextStep;
}

u32 Box2Seq_Wait(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  // The test comes before the decrement, so a count of 2 holds for two calls and moves on at the
  // third, and a count of 0 moves on at once.
  if (app->waitCount == 0) return sys->nextStep;
  app->waitCount--;
  return BOX2_STEP_WAIT;
}

// A frame function returns nonzero while it still has work. With none set the step passes straight
// to frameNextStep. The pointer is cleared at the end so that a finished function is not run by a
// later wait.
u32 Box2Seq_VFunc(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  if (app->frameFunc && app->frameFunc(sys)) return BOX2_STEP_VFUNC;
  app->frameFunc = nullptr;
  return app->frameNextStep;
}

// Waits for the player to dismiss a message. Touch is tested first and wins if a key goes down in
// the same frame. The answer also sets the input mode, which decides later whether the cursor is
// shown.
u32 Box2Seq_TrgWait(Box2SysWork *sys) {
  BOOL touch;
  if (QJL_HIDIsTouchPressed() == 1) touch = TRUE;
  else if (GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) touch = FALSE;
  else return BOX2_STEP_TRG_WAIT;
  Se(SE_CHOSEN);
  GCTX_HIDSetUsingTouch(touch);
  return sys->nextStep;
}

u32 Box2Seq_ButtonAnm(Box2SysWork *sys) {
  return Box2Main_ButtonAnmMain(sys) ? (u32)BOX2_STEP_BUTTON_ANM : sys->nextStep;
}

// The mode's first screen and its home step.
static u32 PrepareStart(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  switch (Mode(sys)) {
  case BOX2_MODE_DEPOSIT:
    Box2Seq_PutPartyLeft(sys);
    Box2Obj_ShowScrollArrows(app, FALSE);
    // TRUE dims. Only party creatures can be chosen at first when depositing, so the tray side is
    // dimmed and its scroll arrows are hidden.
    Box2Obj_SetIconsBlend(sys, BLEND_TRAY, TRUE);
    Box2Main_VoskInfoPut(sys, BOX2_PARTY_POS);
    return HOME_DEPOSIT;
  case BOX2_MODE_WITHDRAW:
    Box2Main_VoskInfoPut(sys, 0);
    return HOME_WITHDRAW;
  case BOX2_MODE_ARRANGE:
    Box2Main_VoskInfoPut(sys, 0);
    Box2Frame_ShowPartyButton(app);
    return HOME_ARRANGE;
  case BOX2_MODE_ITEMS:
    Box2Obj_SetIconsBlend(sys, BLEND_BY_RULE | BLEND_TRAY, TRUE);
    Box2Main_VoskInfoPut(sys, 0);
    Box2Frame_ShowPartyButton(app);
    return HOME_ITEMS;
  case BOX2_MODE_BATTLE_BOX:
    // A team with at least one creature opens on the party side with its first member's
    // information. An empty team has nothing to point at, so the mode opens on the tray instead.
    if (VoskParty_GetVskCount(sys->param->party) != 0) {
      Box2Seq_PutPartyLeft(sys);
      Box2Obj_ShowScrollArrows(app, FALSE);
      Box2Obj_SetIconsBlend(sys, BLEND_TRAY, TRUE);
      Box2Frame_ShowBoxListButton(app);
      Box2Main_VoskInfoPut(sys, BOX2_PARTY_POS);
      Box2Ui_ChangeCursor(sys, 14, 0);
      return HOME_BATTLE_BOX_TEAM;
    }
    Box2Frame_ShowPartyButton(app);
    Box2Main_VoskInfoPut(sys, 0);
    Box2Ui_ChangeCursor(sys, 13, 0);
    return HOME_BATTLE_BOX_TRAY;
  default:
    Box2Main_VoskInfoPut(sys, 0);
    Box2Obj_SetIconsBlend(sys, BLEND_BY_RULE | BLEND_TRAY, TRUE);
    sys->returnButton = BOX2_BUTTON_SHOWN;
    sys->leaveButton = sys->summaryButton = sys->searchButton = BOX2_BUTTON_HIDDEN;
    Box2Obj_SetButtons(sys, sys->returnButton, sys->leaveButton, sys->summaryButton, sys->searchButton);
    return HOME_COMPANION;
  }
}

// Holds the wipe until all text has been printed. Box2Seq_Main checks the queue before a step, but
// Box2Seq_Start calls this in the same frame in which the first screen may have queued text, so it
// has to be checked again.
u32 Box2Seq_StartWait(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  if (!PrintQueue_IsEmpty(app->printQueue)) return BOX2_STEP_START_WAIT;
  return Box2Seq_WipeOut(sys, app->homeStep);
}

u32 Box2Seq_Start(Box2SysWork *sys) {
  Se(SE_OPEN);
  // Kept in the work because the wait for the print queue can last several frames, and
  // Box2Seq_StartWait needs the target when it ends.
  App(sys)->homeStep = PrepareStart(sys);
  return Box2Seq_StartWait(sys);
}

// Frees a move work left from an earlier move before allocating, so at most one exists.
// Box2Seq_VoskMoveEnd is where it normally goes.
void AllocVoskMoveWork(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  if (app->moveWork) QJL_HeapFree(app->moveWork);
  app->moveWork = (Box2MoveWork *)QJL_HeapAlloc((HeapID)BOX2_APP_HEAP, sizeof(Box2MoveWork), TRUE);
}

// Common end of a creature move. The pointer is set to null after the free because
// AllocVoskMoveWork frees whatever it still finds there. moveMsgFlag is spent on use, so one
// request prints one message.
u32 Box2Seq_VoskMoveEnd(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  if (app->moveWork) QJL_HeapFree(app->moveWork);
  app->moveWork = nullptr;
  if (app->moveMsgFlag == 1) {
    if (Mode(sys) == BOX2_MODE_ITEMS) Box2Bmp_PrintItemMsg(sys, app->heldItem != 0 ? 1 : 0, WINDOW_MSG);
    else Box2Bmp_PrintVoskMoveMsg(sys, 1, WINDOW_MSG);
    app->moveMsgFlag = 0;
  }
  return sys->nextStep;
}

// ---------------------------------------------------------------- set-up and tear-down

static void HideAllScreens(void) {
  GX_SetVisiblePlane(0);
  GXS_SetVisiblePlane(0);
  G2_BlendNone();
  G2S_BlendNone();
}

// Builds the whole screen, at the first start and again after each sub-application. It goes on to
// sys->nextStep, so whoever leads here has to set that first.
u32 Box2Seq_Init(Box2SysWork *sys) {
  QJL_OvlLoad(BOX2_OVERLAY);
  HideAllScreens();
  GX_SetDispSelect(0);

  // The heap comes before everything else because the application work and the icon archive handle
  // are allocated from it.
  QJL_HeapCreateChild(1, BOX2_APP_HEAP, BOX2_APP_HEAP_SIZE);
  sys->app = (Box2AppWork *)QJL_HeapAlloc((HeapID)BOX2_APP_HEAP, sizeof(Box2AppWork), TRUE);
  Box2AppWork *app = sys->app;
  app->iconHandle = QJL_ArcSysCreateFileHandle(ARC_VOSK_ICONS, (HeapID)BOX2_APP_HEAP);

  u32 speed = 0, wait = 0;
  // The current repeat setting has to be read before the next call replaces it; the release step
  // and the yes/no questions put these saved values back.
  GCTX_HIDGetRepeat(&speed, &wait);
  app->savedKeyRepeatSpeed = (s32)speed;
  app->savedKeyRepeatWait = (s32)wait;
  setKeypressFramecounts(KEY_REPEAT, KEY_REPEAT);

  Box2Main_InitVramBanks();
  Box2Main_InitBg(sys);
  Box2Main_InitPaletteFade(sys);
  Box2Main_LoadBgGraphics(sys);
  Box2Main_InitMsg(sys);
  Box2Main_InitZuvData(sys);
  Box2Bmp_CreateWindows(sys);
  Box2Obj_Init(sys);
  Box2Obj_SetTrayVoskIcons(sys);
  Box2Obj_SetPartyVoskIcons(sys);
  Box2Main_WallPaperSet(sys, Box2Main_GetWallPaperNumber(sys, sys->tray), 2);
  Box2Frame_Init(sys);
  Box2Bmp_PrintTitle(sys);
  Box2Bmp_PrintInfoLabels(sys);
  Box2Obj_MakeAllTrayIconChars(sys);
  Box2Ui_CreateCursor(sys);
  Box2Main_InitYesNo(sys);

  Box2Main_SetBlendAlpha(1);
  QJL_NetSetIconScreen(1, (HeapID)BOX2_APP_HEAP);
  // Comes last, when the graphics, icons and windows set up above exist. Box2Seq_Release ends it
  // first for the same reason.
  Box2Main_InitVBlank(sys);
  return sys->nextStep;
}

// Undoes Box2Seq_Init, largely in reverse order. It leads to sys->nextStep, which may be the end
// of the box or a step that starts a sub-application.
u32 Box2Seq_Release(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  Box2Main_ExitVBlank(sys);
  Box2Main_ExitYesNo(sys);
  Box2Ui_DeleteCursor(sys);
  Box2Frame_Delete(app);
  Box2Obj_Exit(app);
  Box2Bmp_FreeWindows(sys);
  Box2Main_ExitZuvData(sys);
  Box2Main_ExitMsg(sys);
  Box2Main_ExitPaletteFade(sys);
  Box2Main_ExitBg();
  // The saved values are members of app, so this has to be done before app is freed. The archive
  // handle likewise has to go before its heap is deleted.
  setKeypressFramecounts((u32)app->savedKeyRepeatSpeed, (u32)app->savedKeyRepeatWait);
  if (app->iconHandle) QJL_ArcToolFree(app->iconHandle);
  QJL_HeapFree(app);
  QJL_HeapDelete(BOX2_APP_HEAP);
  // Box2Seq_Main reads this null as "no screen" and then skips the print queue, icon and animation
  // work for the frame.
  sys->app = nullptr;
  HideAllScreens();
  QJL_OvlUnload(BOX2_OVERLAY);
  return sys->nextStep;
}

// ---------------------------------------------------------------- the creature menu

u32 Box2Seq_OpenVoskMenu(Box2SysWork *sys, u32 pos, u32 step) {
  Box2AppWork *app = App(sys);
  sys->cursorPos = (u8)pos;
  app->moveMsgFlag = 1;
  Box2Obj_SetIconPriority(app, sys->cursorPos, TRUE);
  Box2Obj_PutVoskOutline(sys);
  Box2Frame_SlideMenuIn(app->frames);
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncCursorMoveFrame, Box2Seq_VoskMoveEndTo(sys, step));
}

u32 Box2Seq_OpenPartyVoskMenu(Box2SysWork *sys, u32 pos, u32 step) { return Box2Seq_OpenVoskMenu(sys, pos, step); }

void Box2Seq_DrawArrangeMenu(Box2SysWork *sys) { OpenMenuTable(sys, sArrangeMenu, 6); }

// The first menu slot is usable only with an item held, since the menu then has three entries and
// not two. The cursor position is switched along with the table, so that the keys cannot land on
// an entry that is not drawn.
void Box2Seq_OpenItemMenu(Box2SysWork *sys, u16 itemHeld) {
  CursorMove *m = App(sys)->cursorMove;
  // The cursor numbers its positions differently on the two sides, so the same menu entry is slot
  // 9 beside the party and slot 36 beside the tray.
  const u8 first = sys->cursorPos >= BOX2_PARTY_POS ? (u8)ITEM_MENU_PARTY_SLOT : (u8)ITEM_MENU_TRAY_SLOT;
  if (itemHeld != 0) {
    if (m) CursorMove_EnablePos(m, first);
    OpenMenuTable(sys, sHeldItemMenu, 3);
  } else {
    if (m) CursorMove_DisablePos(m, first);
    OpenMenuTable(sys, sGiveItemMenu, 2);
  }
}

static void DrawModeMenu(Box2SysWork *sys) {
  switch (Mode(sys)) {
  case BOX2_MODE_DEPOSIT: OpenMenuTable(sys, sDepositMenu, 5); break;
  case BOX2_MODE_WITHDRAW: OpenMenuTable(sys, sWithdrawMenu, 5); break;
  case BOX2_MODE_ARRANGE: OpenMenuTable(sys, sArrangeMenu, 6); break;
  case BOX2_MODE_ITEMS: Box2Seq_OpenItemMenu(sys, App(sys)->heldItem); break;
  case BOX2_MODE_BATTLE_BOX: Box2Seq_DrawBattleBoxMenu(sys); break;
  default:
    Box2Bmp_ClearMsgWindow(App(sys), WINDOW_PICK);
    OpenMenuTable(sys, sSomnarWorldMenu, 2);
    break;
  }
}

void Box2Seq_DrawBattleBoxMenu(Box2SysWork *sys) { OpenMenuTable(sys, sBattleBoxMenu, 4); }
// The mode's creature menu drawn where a flow opens it without step 14.
void Box2Seq_DrawModeMenu(Box2SysWork *sys) { DrawModeMenu(sys); }

// Extra flag for calls that change the icons' dimming: 0x80 in the items mode and 0 in the others,
// to be joined to a side bit.
static u32 ItemsRule(Box2SysWork *sys) { return Mode(sys) == BOX2_MODE_ITEMS ? (u32)BLEND_BY_RULE : 0u; }

// Undims the icons on the asked creature's side.
static void UndimSide(Box2SysWork *sys, u32 rule) {
  // Positions below BOX2_PARTY_POS are tray slots and the rest are party members. Scroll arrows
  // come back only with the tray, as the party does not scroll.
  if (sys->cursorPos < BOX2_PARTY_POS) {
    Box2Obj_ShowScrollArrows(App(sys), TRUE);
    Box2Obj_SetIconsBlend(sys, BLEND_TRAY | rule, FALSE);
  } else {
    Box2Obj_SetIconsBlend(sys, BLEND_PARTY | rule, FALSE);
  }
}

// Runs in two phases kept in subStep. The first draws the menu and starts the slide, which returns
// to this same step; the second brings back cursor, tool buttons and message and picks the home
// step. Callers from outside have to enter with subStep at 0.
u32 Box2Seq_OpenMenu(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  if (app->subStep == 0) {
    DrawModeMenu(sys);
    // A one-time request from a flow that dimmed the icons. It is cleared on use, so an ordinary
    // opening leaves the dimming alone.
    if (app->restoreIconsBlend == 1) {
      app->restoreIconsBlend = 0;
      UndimSide(sys, ItemsRule(sys));
    }
    Box2Frame_SlideMenuIn(app->frames);
    app->subStep = 1;
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncFrameMove, BOX2_STEP_OPEN_MENU);
  }
  if (app->subStep != 1) return BOX2_STEP_OPEN_MENU;
  app->subStep = 0;
  Box2Obj_ShowCursor(sys, 1);
  Box2Obj_SetToolButtons(sys, TOOL_ROW_SINGLE, TRUE);
  // The three modes that work on both sides have a home step for each. Which one applies follows
  // from where the chosen creature is.
  const BOOL party = sys->cursorPos >= BOX2_PARTY_POS;
  switch (Mode(sys)) {
  case BOX2_MODE_DEPOSIT: Box2Bmp_PrintVoskMoveMsg(sys, 1, WINDOW_MSG); return HOME_DEPOSIT;
  case BOX2_MODE_WITHDRAW: Box2Bmp_PrintVoskMoveMsg(sys, 1, WINDOW_MSG); return HOME_WITHDRAW;
  case BOX2_MODE_ARRANGE:
    Box2Bmp_PrintVoskMoveMsg(sys, 1, WINDOW_MSG);
    return party ? HOME_ARRANGE_PARTY : HOME_ARRANGE;
  case BOX2_MODE_ITEMS:
    Box2Bmp_PrintItemMsg(sys, app->heldItem != 0 ? 1 : 0, WINDOW_MSG);
    return party ? HOME_ITEMS_PARTY : HOME_ITEMS;
  case BOX2_MODE_BATTLE_BOX:
    Box2Bmp_PrintVoskMoveMsg(sys, 1, WINDOW_MSG);
    return party ? HOME_BATTLE_BOX_TEAM : HOME_BATTLE_BOX_TRAY;
  default: Box2Bmp_PrintVoskMoveMsg(sys, 1, WINDOW_MSG); return HOME_COMPANION;
  }
}

// ---------------------------------------------------------------- yes/no

u32 Box2Seq_OpenYesNo(Box2SysWork *sys, u16 kind) {
  Box2AppWork *app = App(sys);
  app->yesNoHandler = kind;
  Box2Main_OpenYesNo(sys, kind == BOX2_YESNO_RELEASE ? 1u : 0u);
  setKeypressFramecounts((u32)app->savedKeyRepeatSpeed, (u32)app->savedKeyRepeatWait);
  return BOX2_STEP_YES_NO;
}

// The cursor as the player's input wants it after an answer: hidden under
// touch, otherwise visible with its sprite left for the menu to show.
static void CursorForInput(Box2SysWork *sys) {
  CursorMove *m = App(sys)->cursorMove;
  if (!m) return;
  if (GCTX_HIDIsUsingTouch() == 1) {
    CursorMove_SetCursorVisible(m, FALSE);
  } else {
    CursorMove_SetCursorVisible(m, TRUE);
    Box2Obj_ShowCursor(sys, 0);
  }
}

// Unlike CursorForInput this only ever shows the cursor: under touch it leaves it as it is.
static void CursorVisibleForKeys(Box2SysWork *sys) {
  if (GCTX_HIDIsUsingTouch() != 1 && App(sys)->cursorMove) CursorMove_SetCursorVisible(App(sys)->cursorMove, TRUE);
}

// Takes the held item off the record at `cursorPos`, with its form.
static void ClearHeldItem(Box2SysWork *sys) {
  BoxVsk *record = Box2Main_GetBoxVsk(sys, sys->tray, sys->cursorPos);
  // The item is removed before the form check, because the form has to be judged by what the
  // creature holds now. Only when the form did change are the stats and the tray icon brought up
  // to date.
  Box2Main_SetVoskParam(sys, sys->cursorPos, sys->tray, BOX2_P_ITEM, 0);
  if (record && Box2Main_VoskItemFormChange(sys, record) == 1) {
    Box2Main_RecalcPartyStats(sys, sys->cursorPos);
    // A party icon is redrawn with the party; only a tray slot's is drawn here.
    if (sys->cursorPos < BOX2_TRAY_SLOTS)
      Box2Obj_SetTrayVoskIcon(sys, sys->tray, sys->cursorPos, App(sys)->iconActorAtPos[sys->cursorPos]);
  }
}

// The bag is tried first and the creature keeps its item if the bag refuses, so the item is
// neither lost nor doubled. Either way a message waits for a press and the menu is opened again.
static u32 YesTakeItem(Box2SysWork *sys) {
  const u32 item = Box2Main_GetVoskParam(sys, sys->cursorPos, sys->tray, BOX2_P_ITEM, nullptr);
  if (BagSave_AddItem(sys->param->bag, (u16)item, 1) == 1) {
    Box2Bmp_PrintTookItem(sys, item, WINDOW_MSG);
    ClearHeldItem(sys);
    Box2Main_VoskInfoRewrite(sys, sys->cursorPos);
    Box2Obj_UpdateVoskIconPalette(sys, sys->tray, sys->cursorPos);
  } else {
    Se(SE_REFUSED);
    Box2Bmp_PrintBagFull(sys, WINDOW_MSG);
  }
  CursorForInput(sys);
  sys->nextStep = BOX2_STEP_OPEN_MENU;
  // Clearing subStep here serves the menu step behind the wait: Box2Seq_TrgWait does not use it,
  // and Box2Seq_OpenMenu then starts by drawing.
  return Box2Seq_Goto(sys, BOX2_STEP_TRG_WAIT);
}

static u32 NoBackToMenu(Box2SysWork *sys) {
  CursorForInput(sys);
  // Runs the menu step at once, in the frame of the answer, so the drawing and the start of the
  // slide do not wait for another pass.
  return Box2Seq_OpenMenu(sys);
}

static u32 YesRelease(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  Box2Obj_ShowVoskOutline(sys, FALSE);
  Box2Bmp_ClearMsgWindow(app, WINDOW_MSG);
  Box2Main_PutMessageFrame(sys);
  // Has to come before the start call, which works on app->releaseWork.
  Box2Main_VoskFreeCreate(sys);
  Box2VoskFree_Start(app->releaseWork);
  CursorForInput(sys);
  return STEP_RELEASE_CHECK_MOVES;
}

static u32 NoRelease(Box2SysWork *sys) {
  Box2Obj_ShowVoskOutline(sys, TRUE);
  Box2Bmp_ClearMsgWindowNow(App(sys), WINDOW_MSG);
  Box2Main_PutMessageFrame(sys);
  UndimSide(sys, 0);
  CursorForInput(sys);
  // Box2Seq_Goto is evaluated first and clears subStep; its result becomes the target after the
  // frames have moved. The menu is then drawn anew from its first phase.
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncFrameMove, Box2Seq_Goto(sys, BOX2_STEP_OPEN_MENU));
}

u32 Box2Seq_NoRelease(Box2SysWork *sys) { return NoRelease(sys); }

// Here the item comes from app->heldItem, not from the creature's record. The record is cleared
// only after the bag has accepted it; a refusal leaves both unchanged and returns to the menu
// after a press.
static u32 YesItemToBag(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  CursorForInput(sys);
  if (BagSave_AddItem(sys->param->bag, app->heldItem, 1) != 1) {
    Se(SE_REFUSED);
    Box2Bmp_PrintItemMsg(sys, ITEM_MSG_BAG_FULL, WINDOW_MSG);
    sys->nextStep = BOX2_STEP_OPEN_MENU;
    return Box2Seq_Goto(sys, BOX2_STEP_TRG_WAIT);
  }
  ClearHeldItem(sys);
  Box2Main_VoskInfoPut(sys, sys->cursorPos);
  Box2Obj_ShowVoskOutline(sys, FALSE);
  Box2Bmp_ClearMsgWindow(app, WINDOW_MSG);
  Box2Main_PutMessageFrame(sys);
  Box2Frame_ShowPartyButton(app);
  Box2Obj_SetItemIconAffine(app, TRUE);
  Box2Obj_SetAnimAndPlay(app, BOX2_OBJ_ITEM, ITEM_ICON_SHRINK);
  return STEP_ITEM_TO_BAG;
}

// The end of the box is lined up in two hops: the wipe leads to the release step, and that returns
// sys->nextStep, here BOX2_STEPS, on which Box2Seq_Main reports FALSE.
static u32 Leave(Box2SysWork *sys) {
  Se(SE_LEAVE_BOX);
  Box2Main_UpdateChatter(sys);
  sys->nextStep = BOX2_STEPS;
  return Box2Seq_WipeIn(sys, BOX2_STEP_RELEASE);
}

// Calls off leaving and restores the mode's screen. Deposit, withdraw and companion have one home
// step each; the others ask the frame where the party stands, since they can be left from either
// side.
static u32 ReturnToMain(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  Box2Bmp_ClearMsgWindow(app, WINDOW_MSG);
  Box2Main_PutMessageFrame(sys);
  CursorVisibleForKeys(sys);
  Box2Obj_SetToolButtons(sys, TOOL_ROW_SINGLE, TRUE);
  const u32 mode = Mode(sys);
  if (mode == BOX2_MODE_DEPOSIT) {
    Box2Obj_SetIconsBlend(sys, BLEND_PARTY, FALSE);
    return HOME_DEPOSIT;
  }
  if (mode == BOX2_MODE_WITHDRAW) {
    Box2Obj_ShowScrollArrows(app, TRUE);
    Box2Obj_SetIconsBlend(sys, BLEND_TRAY, FALSE);
    return HOME_WITHDRAW;
  }
  if (mode == BOX2_MODE_COMPANION) {
    Box2Obj_ShowScrollArrows(app, TRUE);
    // The companion mode dims by rule even at its home step, so its icons are dimmed again here
    // and not simply released as in the other modes.
    Box2Obj_SetIconsBlend(sys, BLEND_BY_RULE | BLEND_TRAY, TRUE);
    return HOME_COMPANION;
  }
  const u32 rule = ItemsRule(sys);
  if (Box2Frame_IsPartyAtLeft(app->frames)) {
    Box2Obj_SetIconsBlend(sys, BLEND_PARTY | rule, FALSE);
    Box2Frame_ShowBoxListButton(app);
    return mode == BOX2_MODE_ARRANGE ? HOME_ARRANGE_PARTY : mode == BOX2_MODE_ITEMS ? HOME_ITEMS_PARTY : HOME_BATTLE_BOX_TEAM;
  }
  Box2Obj_ShowScrollArrows(app, TRUE);
  Box2Obj_SetIconsBlend(sys, BLEND_TRAY | rule, FALSE);
  Box2Frame_ShowPartyButton(app);
  return mode == BOX2_MODE_ARRANGE ? HOME_ARRANGE : mode == BOX2_MODE_ITEMS ? HOME_ITEMS : HOME_BATTLE_BOX_TRAY;
}

static u32 YesSomnarWorldPick(Box2SysWork *sys) {
  Box2Main_UpdateChatter(sys);
  // The choice is written to sys->param because app is freed by the release step that follows.
  sys->param->pickedTray = sys->tray;
  sys->param->pickedPos = sys->cursorPos;
  sys->nextStep = BOX2_STEPS;
  return Box2Seq_WipeIn(sys, BOX2_STEP_RELEASE);
}

// Undoes the question on the picked creature: both the key cursor and its sprite go back to
// cursorPos, and the dimming by rule is put on again.
static u32 NoSomnarWorldPick(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  Box2Bmp_ClearMsgWindow(app, WINDOW_PICK);
  Box2Main_PutMessageFrame(sys);
  if (app->cursorMove) CursorMove_SetPos(app->cursorMove, sys->cursorPos);
  Box2Ui_PlaceCursorActor(sys, sys->cursorPos);
  Box2Obj_SetIconsBlend(sys, BLEND_BY_RULE | BLEND_TRAY, TRUE);
  Box2Obj_ShowVoskOutline(sys, FALSE);
  CursorVisibleForKeys(sys);
  return HOME_COMPANION;
}

struct Box2YesNoFuncs {
  Box2Step yes, no;
};
// Indexed by the kind given to Box2Seq_OpenYesNo, so the order has to follow the BOX2_YESNO
// values. Leave and ReturnToMain appear in two rows with their places swapped: one question is
// answered yes to go, the other yes to stay.
QZ_MACHDATA static Box2YesNoFuncs sYesNoFuncs[BOX2_YESNO_KINDS] = {
    {YesTakeItem, NoBackToMenu},  {YesRelease, NoRelease},    {YesItemToBag, NoBackToMenu},
    {Leave, ReturnToMain},        {ReturnToMain, Leave},      {YesSomnarWorldPick, NoSomnarWorldPick},
};

u32 Box2Seq_YesNo(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  // Entry 0 is yes and anything else is no, so the starting value of 1 stands for no when there is
  // no menu to ask.
  u32 entry = 1;
  if (app->yesNoMenu) {
    AppTaskMenu_Update(app->yesNoMenu);
    // The answer is read only after the chosen entry has finished flashing. The menu is freed
    // before the handler runs, so a handler may open another question.
    if (AppTaskMenu_IsFlashFinished(app->yesNoMenu) != 1) return BOX2_STEP_YES_NO;
    entry = AppTaskMenu_GetCursorPos(app->yesNoMenu);
    AppTaskMenu_Free(app->yesNoMenu);
    app->yesNoMenu = nullptr;
  } else {
    std::fprintf(stderr, "qzport: the box's question has no menu; it reads as no\n");
  }
  setKeypressFramecounts(KEY_REPEAT, KEY_REPEAT);
  // A kind past the table falls back to the continue question's row, so the index stays inside
  // sYesNoFuncs.
  const Box2YesNoFuncs &row = sYesNoFuncs[app->yesNoHandler < BOX2_YESNO_KINDS ? (u32)app->yesNoHandler : (u32)BOX2_YESNO_CONTINUE];
  return entry == 0 ? row.yes(sys) : row.no(sys);
}

// ---------------------------------------------------------------- sub-applications and leaving

u32 Box2Seq_SubProcCall(Box2SysWork *sys) {
  sSubProcs[sys->subProcIndex % SUB_PROCS].call(sys);
  return BOX2_STEP_SUB_PROC_MAIN;
}

// Holds while subProcState is 1. Afterwards exit runs before the set-up step, so its results are
// in place when the screen is rebuilt, and the row's returnStep follows the set-up.
u32 Box2Seq_SubProcMain(Box2SysWork *sys) {
  if (sys->subProcState == 1) return BOX2_STEP_SUB_PROC_MAIN;
  const Box2SubProc &row = sSubProcs[sys->subProcIndex % SUB_PROCS];
  row.exit(sys);
  sys->nextStep = row.returnStep;
  return BOX2_STEP_INIT;
}

u32 Box2Seq_LeaveState(Box2SysWork *sys) { return Leave(sys); }

// ---------------------------------------------------------------- the box list drag

void AllocBoxListDragWork(Box2SysWork *sys) {
  Box2ListDrag *d = (Box2ListDrag *)QJL_HeapAlloc((HeapID)((u32)BOX2_APP_HEAP | (u32)HEAPID_TAIL), sizeof(Box2ListDrag), TRUE);
  App(sys)->releaseWork = (Box2ReleaseWork *)(void *)d;
}

static u32 ScrollList(Box2SysWork *sys, s32 d) {
  Box2Main_StartBoxListScroll(sys, d);
  Se(SE_CURSOR);
  // Step 21 is Box2Seq_ArrangeMoveMain in sMainSeq. sys->nextStep is where the drag will return
  // to, so it tells which of the two sets of scroll functions fits the screen.
  const BOOL listView = sys->nextStep == 21;
  Box2FrameFunc fn = d > 0 ? (listView ? Box2Main_VFuncBoxListScrollLeft : Box2Main_VFuncBoxMoveScrollLeft)
                           : (listView ? Box2Main_VFuncBoxListScrollRight : Box2Main_VFuncBoxMoveScrollRight);
  return Box2Seq_RunVFunc(sys, fn, BOX2_STEP_LIST_DRAG);
}

// One pass per frame while a finger is on the list. A scroll runs as a frame function and returns
// here, so movement made during it is measured in one piece at the next pass.
u32 Box2Seq_BoxListScrollTouch(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  Box2ListDrag *drag = (Box2ListDrag *)(void *)app->releaseWork;
  u32 x = 0, y = 0;
  if (!Box2Ui_GetBoxListTouch(&x, &y)) {
    // The finger is up: the work is freed, the pointer is emptied for its other user, and the row
    // under the last touched point, if there is one, gets its name frame.
    if (drag) QJL_HeapFree(drag);
    app->releaseWork = nullptr;
    const s32 row = Box2Ui_GetBoxListRowAt((u32)app->touchX, (u32)app->touchY);
    if (row >= 0) Box2Obj_ShowBoxNameFrame(sys, (u32)row, 1);
    return sys->nextStep;
  }
  const s32 old = app->touchY;
  const s32 d = std::abs(old - (s32)y);
  // Stored on every pass, so the distance is measured from the previous sample and not from where
  // the drag began.
  app->touchY = (s32)y;
  if (!drag) return BOX2_STEP_LIST_DRAG;
  if (d > (s32)DRAG_STILL) {
    // From y 100 to 80 the distance is 20, so pending is 20 / 8 = 2 and dir is 1: one scroll
    // starts now and two more follow while the finger rests. A distance of 5 gives one scroll and
    // none pending. A new movement replaces what was pending.
    drag->pending = (s16)(d / (s32)DRAG_DOTS_PER_SCROLL);
    drag->dir = (s32)y < old ? 1 : -1;
    return ScrollList(sys, drag->dir);
  }
  if (drag->pending == 0) return BOX2_STEP_LIST_DRAG;
  drag->pending--;
  if (drag->dir == 1 || drag->dir == -1) return ScrollList(sys, drag->dir);
  return BOX2_STEP_LIST_DRAG;
}

// ---------------------------------------------------------------- the tray scroll and the move tools

static u32 ScrollTray(Box2SysWork *sys, u32 right, u32 showPartyButton, u32 step) {
  Box2AppWork *app = App(sys);
  Box2Main_ScrollTray(sys, right);
  if (MenuOnScreen(sys)) {
    Box2Frame_SlideMenuOut(app->frames);
    Box2Bmp_ClearMsgWindow(app, WINDOW_MSG);
    Box2Main_PutMessageFrame(sys);
    if (showPartyButton == 1) Box2Frame_ShowPartyButton(app);
  }
  return Box2Seq_RunVFunc(sys, right ? Box2Main_VFuncTrayScrollRight : Box2Main_VFuncTrayScrollLeft, step);
}

u32 Box2Seq_ScrollTrayLeft(Box2SysWork *sys, u32 showPartyButton, u32 step) {
  return ScrollTray(sys, 0, showPartyButton, step);
}

u32 Box2Seq_ScrollTrayRight(Box2SysWork *sys, u32 showPartyButton, u32 step) {
  return ScrollTray(sys, 1, showPartyButton, step);
}

// Brings the marks in line with the chosen tool. The quick tool notes that it was chosen with a
// menu open, and the two top bits are dropped in every case. Tool 1 with a menu on screen gives
// 0x11, without one 0x01.
static u8 SettleMoveMode(Box2SysWork *sys, u8 mm) {
  if ((mm & MOVE_TOOL) == TOOL_QUICK && MenuOnScreen(sys)) mm |= MOVE_QUICK_FROM_MENU;
  return (u8)(mm & ~(MOVE_SINGLE_ENDED | MOVE_BIT7));
}

// Moves on to the next tool: 0, 1, 2 and back to 0, or just 0 and 1 in the items mode, which
// leaves out the range tool. From 0x41 outside that mode the nibble becomes 2, and settling drops
// 0x40, leaving 0x02.
u32 Box2Seq_NextMoveMode(Box2SysWork *sys, u32 step) {
  Se(SE_CHOSEN);
  u8 mm = (u8)(sys->moveMode & ~(MOVE_QUICK_FROM_MENU | MOVE_BIT5));
  const u32 tool = mm & MOVE_TOOL;
  u32 next = tool == TOOL_RANGE ? TOOL_SINGLE : tool + 1;
  if (Mode(sys) == BOX2_MODE_ITEMS && next == TOOL_RANGE) next = TOOL_SINGLE;
  mm = (u8)((mm & ~MOVE_TOOL) | next);
  sys->moveMode = SettleMoveMode(sys, mm);
  Box2Main_ShowCursor(sys);
  return Box2Seq_Goto(sys, step);
}

// Keeps the tool already in the low nibble and only renews the marks, so the caller has to write
// the tool first. With no menu open, 0x61 becomes 0x01.
u32 Box2Seq_SetMoveMode(Box2SysWork *sys, u32 step) {
  Se(SE_CHOSEN);
  sys->moveMode = SettleMoveMode(sys, (u8)(sys->moveMode & ~(MOVE_QUICK_FROM_MENU | MOVE_BIT5)));
  return Box2Seq_Goto(sys, step);
}

// ---------------------------------------------------------------- the machine

QZ_MACHDATA static Box2Step sMainSeq[BOX2_STEPS] = {
    Box2Seq_Init,
    Box2Seq_Release,
    Box2Seq_Wipe,
    Box2Seq_PaletteFade,
    Box2Seq_Wait,
    Box2Seq_VFunc,
    Box2Seq_TrgWait,
    Box2Seq_YesNo,
    Box2Seq_ButtonAnm,
    Box2Seq_SubProcCall,
    Box2Seq_SubProcMain,
    Box2Seq_Start,
    Box2Seq_StartWait,
    Box2Seq_VoskMoveEnd,
    Box2Seq_OpenMenu,
    Box2Seq_BoxListScrollTouch,
    Box2Seq_LeaveState,
    Box2Seq_ArrangeMain,
    Box2Seq_ArrangeMoveToBoxList,
    Box2Seq_ArrangeMenuClose,
    Box2Seq_ArrangeMoveStart,
    Box2Seq_ArrangeMoveMain,
    Box2Seq_ArrangeMovePartyStart,
    Box2Seq_ArrangeMoveEnd,
    Box2Seq_ArrangeMoveErrClose,
    Box2Seq_ArrangeMovePartyOut,
    Box2Seq_ArrangePartyOut,
    Box2Seq_ArrangePartyMain,
    Box2Seq_ArrangePartyAway,
    Box2Seq_ArrangePartyMenuClose,
    Box2Seq_ArrangePartyMoveEnd,
    Box2Seq_MovePartyIn,
    Box2Seq_MovePartyMain,
    Box2Seq_MovePartySwitch,
    Box2Seq_MovePartyClose,
    Box2Seq_RangeStart,
    Box2Seq_RangeMain,
    Box2Seq_RangePartyOut,
    Box2Seq_RangeMoveEnd,
    Box2Seq_RangeMoveErrClose,
    Box2Seq_RangePartyAway,
    Box2Seq_RangePartyIn,
    Box2Seq_RangePartyMain,
    Box2Seq_RangePartySwitch,
    Box2Seq_RangePartyClose,
    Box2Seq_ArrangeBoxMain,
    Box2Seq_ArrangeBoxMoveEnd,
    Box2Seq_ArrangeBoxMenuClose,
    Box2Seq_ArrangeBoxPartyOut,
    Box2Seq_ArrangeBoxPartyMain,
    Box2Seq_ArrangeBoxPartyAway,
    Box2Seq_ArrangeBoxPartyMenuClose,
    Box2Seq_ArrangeBoxPartyMoveEnd,
    Box2Seq_SubProcReturn,
    Box2Seq_WithdrawMain,
    Box2Seq_WithdrawMenuClose,
    Box2Seq_WithdrawCheckParty,
    Box2Seq_WithdrawTake,
    Box2Seq_WithdrawEnd,
    Box2Seq_DepositPartyMain,
    Box2Seq_DepositPartyMenuClose,
    Box2Seq_DepositPartyReturn,
    Box2Seq_DepositPickParty,
    Box2Seq_DepositPickBox,
    Box2Seq_DepositPut,
    Box2Seq_DepositFullClose,
    Box2Seq_DepositEnd,
    Box2Seq_ItemMain,
    Box2Seq_ItemMenuClose,
    Box2Seq_ItemToBag,
    Box2Seq_ItemHideIcon,
    Box2Seq_ItemBack,
    Box2Seq_ItemBackToMenu,
    Box2Seq_ItemPartyIn,
    Box2Seq_ItemPartyOutMain,
    Box2Seq_ItemPartyAway,
    Box2Seq_ItemDropKey,
    Box2Seq_ItemDropTouch,
    Box2Seq_ItemMailClose,
    Box2Seq_ItemDropKeyPartyOut,
    Box2Seq_ItemPartyMain,
    Box2Seq_ItemPartyMenuClose,
    Box2Seq_ItemPartyDrop,
    Box2Seq_ItemPartySwap,
    Box2Seq_ItemPartyReturn,
    Box2Seq_SomnarWorldMain,
    Box2Seq_SomnarWorldMenuOpened,
    Box2Seq_SomnarWorldPick,
    Box2Seq_SomnarWorldMenuClose,
    Box2Seq_CallVoskStatus,
    Box2Seq_TakeItem,
    Box2Seq_CallBoxSearch,
    Box2Seq_SummaryReturn,
    Box2Seq_NameInputReturn,
    Box2Seq_BagReturn,
    Box2Seq_BoxSearchReturn,
    Box2Seq_GivenItemMsg,
    Box2Seq_MarkingOpen,
    Box2Seq_MarkingMain,
    Box2Seq_MarkingClose,
    Box2Seq_ReleaseStart,
    Box2Seq_ReleaseCheck,
    Box2Seq_ReleaseCheckMoves,
    Box2Seq_ReleaseDo,
    Box2Seq_ReleaseMoveLocked,
    Box2Seq_BoxMenuOpen,
    Box2Seq_BoxMenuMain,
    Box2Seq_BoxMenuClose,
    Box2Seq_BoxJumpOpen,
    Box2Seq_BoxJumpMain,
    Box2Seq_BoxJumpClose,
    Box2Seq_BoxJumpReturn,
    Box2Seq_WallpaperMenuOpen,
    Box2Seq_WallpaperMenuMain,
    Box2Seq_WallpaperChange,
    Box2Seq_CallNameInput,
    Box2Seq_NameInputOpen,
};

// A number past the table (from a ROM table) ends the box as the table's
// end does, with the screen torn down first.
static u32 CheckStep(Box2SysWork *sys, u32 from, u32 next) {
  // BOX2_STEPS itself passes, as it is the regular mark for the end of the box.
  if (next <= BOX2_STEPS) return next;
  std::fprintf(stderr, "qzport: box step %u led to step %u, past the %u; the box ends\n", (unsigned)from,
               (unsigned)next, (unsigned)BOX2_STEPS);
  // Box2Seq_Release works through app, so it can be called only while the screen exists; without
  // it there is nothing to tear down.
  if (!sys->app) return BOX2_STEPS;
  sys->nextStep = BOX2_STEPS;
  return Box2Seq_Release(sys);
}

// Runs one frame and returns FALSE once the box has ended. While text is still being printed no
// step runs, but printing and animation below go on, which is what empties the queue.
BOOL Box2Seq_Main(Box2SysWork *sys, int *seq) {
  Box2AppWork *app = sys->app;
  if (!(app && !PrintQueue_IsEmpty(app->printQueue))) {
    if (app) Box2Bmp_FlushTrayName(sys);
    const u32 step = (u32)*seq;
    // A step number outside the table is not called; it is turned into a number past the end so
    // that CheckStep handles it.
    const u32 next = step < BOX2_STEPS ? sMainSeq[step](sys) : (u32)BOX2_STEPS + 1;
    *seq = (int)CheckStep(sys, step, next);
  }
  if ((u32)*seq == BOX2_STEPS) return FALSE;
  // Read again because the step may have created or freed the work; the pointer taken at the top
  // can be out of date by now.
  if ((app = sys->app) != nullptr) {
    Box2Bmp_UpdatePrint(app);
    Box2Obj_UpdateAnim(app);
    Box2Obj_UpdateRangeDots(sys);
  }
  return TRUE;
}

} // namespace QZ_NS
