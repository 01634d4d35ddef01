// The mailbox process: its states list the mailbox's mails, read one, erase
// one (its stationery back to the bag) or give one to a party creature, and
// after an erasure give new stationery and write a new mail. Every child
// runs with the screen torn down.
#include "m2/mailbox.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/bag_save.h"
#include "m2/game_data.h"
#include "m2/mail.h"
#include "m2/mail_sys.h"
#include "m2/play_time.h"
#include "m2/scrcmd_proc.h"
#include "m2/snd.h"
#include "m2/key.h"
#include "m2/print_queue.h"
#include "m2/vsk.h"
#include "m2/vosk_list.h"
#include "m2/vsk_data.h"
#include "m2/wipe.h"

namespace QZ_NS {

namespace {

// Runs the mailbox as a state machine: MailBox_Main calls MailBox_Update, which runs the function
// of the current state and stores the state it returns. The jumps are steered by nextState, the
// screen's stateAfterWipe and childKind. To run a child, the states wipe out, tear the screen down
// in S_EXIT, queue the process and poll it. Its row in sChildProcs then collects the result, and
// S_INIT builds the screen anew. What must outlive the screen stays in MailBoxWork or in blocks
// from MAILBOX_HEAP.
enum : u32 {
  S_INIT = 0,
  S_EXIT = 1,
  S_WAIT_WIPE = 2,
  S_WAIT_MESSAGE = 3,
  S_WAIT_YES_NO = 4,
  S_WAIT_PALETTE_FX = 5,
  S_START_CHILD = 6,
  S_WAIT_CHILD = 7,
  S_WIPE_IN = 8,
  S_SELECT = 9,
  S_WIPE_OUT = 10,
  S_CHANGE_PAGE = 11,
  S_OPEN_MENU = 12,
  S_CREATE_MENU = 13,
  S_WAIT_MENU = 14,
  S_READ = 15,
  S_CLOSE_MAIL = 16,
  S_ASK_ERASE = 17,
  S_ERASE_NOTICE = 18,
  S_ASK_GIVE = 19,
  S_PARTY_RETURN = 20,
  S_GIVE_FADE_IN = 21,
  S_GIVE_RESULT = 22,
  S_MAIL_WRITTEN = 23,
  S_PRESS_RETURN = 24,
  S_PRESS_CLOSE = 25,
  S_BACK_TO_LIST = 26,
};
// KIND_ numbers index sYesNoFuncs and ROW_ numbers index sChildProcs, so their order is tied to
// those tables. MSG_ numbers are the kinds MailBox_SetMessage takes.
enum : u32 {
  SE_SELECT = 1352,
  SE_MOVE = 1356,
  SE_RETURN = 1361,
  SE_CLOSE = 1366,
  KIND_ERASE = 0,
  KIND_GIVE = 1,
  MSG_ERASE_QUESTION = 0,
  MSG_ERASED = 1,
  MSG_GIVE_QUESTION = 2,
  MSG_DECLINED = 3,
  MSG_DECLINED_BAG_FULL = 4,
  ROW_MAILBOX_GIVE = 0,
  ROW_STATIONERY = 1,
  ROW_WRITE = 2,
  ROW_AFTER_WRITE = 3,
  SPRITE_PREV = 0,
  SPRITE_NEXT = 1,
  SPRITE_CURSOR = 2,
  SPRITE_RETURN = 3,
  SPRITE_CLOSE = 7,
  RESULT_CLOSED = 1,
  RESULT_RETURNED = 0,
};

MailBoxScreen *Scr(MailBoxWork *w) { return w->screen; }
GameData *GD(MailBoxWork *w) { return w->param ? w->param->gameData : nullptr; }
// Seven bits of the byte hold the party position; the bag-full flag shares the byte and must be
// masked off.
u8 PartyPos(const MailBoxWork *w) { return (u8)(w->partyPosBagFull & 0x7F); }

// Points at the stored mail, not at the screen's copy, so it also works while the screen is down.
MailData *ChosenMail(MailBoxWork *w) {
  return w->mailSlot < MAILBOX_MAILS ? &w->mailBox[w->mailSlot] : nullptr;
}

// 0 when no mail is chosen or its design is out of range.
u32 StationeryOf(MailBoxWork *w) {
  const MailData *m = ChosenMail(w);
  return m && m->design < MAIL_DESIGNS ? QVL_ItemGetMailItemID(m->design) : 0;
}

// The state after the wipe is kept apart from nextState, so a caller can go through S_EXIT first
// and have that state return nextState.
u32 WipeOut(MailBoxWork *w, u32 after) {
  QJL_WipeSet(0, 0, 0, 0, 6, 1, MAILBOX_SCREEN_HEAP);
  if (Scr(w)) Scr(w)->stateAfterWipe = after;
  return S_WAIT_WIPE;
}

u32 WipeIn(MailBoxWork *w, u32 after) {
  QJL_WipeSet(0, 1, 1, 0, 6, 1, MAILBOX_SCREEN_HEAP);
  if (Scr(w)) Scr(w)->stateAfterWipe = after;
  return S_WAIT_WIPE;
}

// S_WAIT_MESSAGE moves on to `next` when the text has run out and, with `wait` set, a key or touch
// has followed.
u32 Message(MailBoxWork *w, u32 kind, BOOL wait, u32 next) {
  MailBox_SetMessage(w, kind);
  Scr(w)->messageWait = wait ? 1 : 0;
  w->nextState = next;
  return S_WAIT_MESSAGE;
}

// The list's parameter comes from MAILBOX_HEAP because the screen's heap is deleted before the
// child starts. `second` is a mailbox slot or a party position, depending on the mode.
VoskListParam *PartyList(MailBoxWork *w, u32 mode, u16 item, u32 second) {
  GameData *gd = GD(w);
  VoskListParam *p = VoskListParam_Create(gd, mode, GameData_GetParty(gd), MAILBOX_HEAP);
  p->item = item;
  p->mailSlot = (u16)second;
  return p;
}

void BackToListCommon(MailBoxWork *w) {
  MailBox_UpdateCursor(w, w->cursorPos);
  MailBox_SetCursorVisible(w, TRUE);
  MailBox_SetDimmed(w, FALSE);
}

}  // namespace

// ---------------------------------------------------------------- children

static void MailBox_StartPartyList(MailBoxWork *w) {
  VoskListParam *p = (VoskListParam *)w->childParam;
  // Set here for each list, so it opens on the creature picked last; before a pick the cleared
  // work gives 0.
  p->position = PartyPos(w);
  QJL_ProcMgrQueueProc(w->procManager, MAILBOX_PARTY_OVERLAY, &VOSKLIST_PROC_FUNCTIONS, p);
}

// Ignores what the list returned. S_WIPE_IN becomes nextState, which S_INIT returns once the
// screen is rebuilt.
static u32 MailBox_EndPartyListCancel(MailBoxWork *w) {
  QJL_HeapFree(w->childParam);
  w->childParam = nullptr;
  return S_WIPE_IN;
}

// Keeps the position and the result for MailBox_StatePartyReturn, as the parameter is freed here.
static u32 MailBox_EndPartyListPick(MailBoxWork *w) {
  VoskListParam *p = (VoskListParam *)w->childParam;
  // Only the position bits are replaced; the bag-full flag is still needed to choose the message
  // in MailBox_GiveNo.
  w->partyPosBagFull = (u8)((w->partyPosBagFull & MAILBOX_BAG_FULL) | (p->position & 0x7F));
  w->partyResult = (u8)p->result;
  QJL_HeapFree(p);
  w->childParam = nullptr;
  return S_WIPE_IN;
}

// Needs mailItem from MailBox_EraseYes and the position from MailBox_EndPartyListPick.
static void MailBox_StartMailSys(MailBoxWork *w) {
  MailToolParam *p = MailTool_CreateWriteParam(GD(w), MAIL_SOURCE_FIELD, PartyPos(w),
                                               (u8)QVL_ItemGetMailID(w->mailItem), MAILBOX_HEAP);
  w->childParam = p;
  QJL_ProcMgrQueueProc(w->procManager, -1, &sMailSysProc, p);
}

// The stationery leaves the bag only when a mail was written; giving up the writing costs nothing.
static u32 MailBox_EndMailSys(MailBoxWork *w) {
  MailToolParam *p = (MailToolParam *)w->childParam;
  w->written = MailTool_IsWritten(p);
  if (w->written == 1) {
    VoskParty *party = GameData_GetParty(GD(w));
    const u32 pos = PartyPos(w);
    if (pos < VoskParty_GetVskCount(party)) MailTool_GiveMail(p, VoskParty_GetVsk(party, pos));
    BagSave_SubItem(GameData_GetBag(GD(w)), w->mailItem, 1);
  }
  // Freed last, since the written flag and the mail itself are read out of it above.
  MailTool_FreeParam(p);
  w->childParam = nullptr;
  return S_WIPE_IN;
}

static u32 MailBox_EndPartyListCancelAsk(MailBoxWork *w) { return MailBox_EndPartyListCancel(w); }

// ---------------------------------------------------------------- yes and no

static u32 MailBox_StateBackToList(MailBoxWork *w);

// Returns the stationery to the bag, empties the slot, then brings the screen's copies and the
// page in line with the stored mails.
static u32 MailBox_EraseYes(MailBoxWork *w) {
  MailBoxScreen *s = Scr(w);
  // Read before MailBox_ResetMail, as the design it is derived from lies in the slot being
  // emptied. mailItem carries it on to the give and write steps.
  const u32 item = StationeryOf(w);
  w->mailItem = (u16)item;
  const BOOL stored = item && BagSave_AddItem(GameData_GetBag(GD(w)), (u16)item, 1);
  // The mail is erased whether or not the bag took the item; the flag records the failure for the
  // message shown on declining.
  if (stored)
    w->partyPosBagFull &= (u8)~MAILBOX_BAG_FULL;
  else
    w->partyPosBagFull |= MAILBOX_BAG_FULL;
  MailBox_ResetMail(w->mailBox, 0, w->mailSlot);
  // The old copies go first, because MailBox_LoadMails overwrites their pointers.
  MailBox_FreeMails(w);
  MailBox_LoadMails(w);
  if (s->mailCount <= MAILBOX_PAGE_MAILS) {
    MailBox_SetActorVisible(w, SPRITE_PREV, FALSE);
    MailBox_SetActorVisible(w, SPRITE_NEXT, FALSE);
  }
  // With 11 mails, erasing the one on page 1 leaves 10 and lastPage 0, so the view falls back to
  // page 0 and its first frame.
  if (s->lastPage < w->page) {
    w->page = s->lastPage;
    w->cursorPos = 0;
  }
  MailBox_UpdateMailList(w);
  MailBox_HideSelectedFrame(w);
  return Message(w, MSG_ERASED, TRUE, S_ERASE_NOTICE);
}

// Wipe, S_EXIT, then S_START_CHILD through nextState: the parameter is made now, but the list
// starts once the screen is gone.
static u32 MailBox_GiveYes(MailBoxWork *w) {
  w->childParam = PartyList(w, VOSK_LIST_MODE_GIVE, w->mailItem, 0);
  w->childKind = ROW_STATIONERY;
  w->nextState = S_START_CHILD;
  return WipeOut(w, S_EXIT);
}

// Also ends a give that was cancelled in the party list or the writer, by way of
// MailBox_StateGiveResult.
static u32 MailBox_GiveNo(MailBoxWork *w) {
  return Message(w, (w->partyPosBagFull & MAILBOX_BAG_FULL) ? MSG_DECLINED_BAG_FULL : MSG_DECLINED, TRUE,
                 S_BACK_TO_LIST);
}

// Per yes/no kind (erase, give stationery): {yes, no}.
QZ_MACHDATA static MailBoxStateFunc sYesNoFuncs[2][2] = {
    {MailBox_EraseYes, MailBox_StateBackToList},
    {MailBox_GiveYes, MailBox_GiveNo},
};

// ---------------------------------------------------------------- the states

static u32 MailBox_StateWaitWipe(MailBoxWork *w) {
  if (!QJL_WipeIsFinished()) return S_WAIT_WIPE;
  // stateAfterWipe lives in the screen, so it must be read before S_EXIT frees that.
  return Scr(w) ? Scr(w)->stateAfterWipe : S_EXIT;
}

static u32 MailBox_StateWaitMessage(MailBoxWork *w) {
  if (!MailBox_IsMessageDone(w)) return S_WAIT_MESSAGE;
  // A question leaves messageWait at 0 and runs straight on to its menu; a notice stays until A, B
  // or a touch.
  if (Scr(w)->messageWait) {
    if (!(GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) && !QJL_HIDIsTouchPressed()) return S_WAIT_MESSAGE;
    QJL_SndSEPlay(SE_SELECT);
  }
  MailBox_DeletePrinter(w);
  return w->nextState;
}

// Answer 0 is yes and the rest count as no, including the 3 that MailBox_UpdateMenu returns when
// there is no menu.
static u32 MailBox_StateWaitYesNo(MailBoxWork *w) {
  const s32 answer = MailBox_UpdateMenu(w);
  if (answer < 0) return S_WAIT_YES_NO;
  const u32 kind = Scr(w)->yesNoKind == KIND_ERASE ? KIND_ERASE : KIND_GIVE;
  return sYesNoFuncs[kind][answer == 0 ? 0 : 1](w);
}

static u32 MailBox_StateWaitPaletteFx(MailBoxWork *w) {
  return MailBox_UpdatePaletteFx(w) ? w->nextState : S_WAIT_PALETTE_FX;
}

// Expects childKind to be set and the screen to be down. The mask keeps the index within the four
// rows.
static u32 MailBox_StateStartChild(MailBoxWork *w) {
  sChildProcs[w->childKind & 3].start(w);
  return S_WAIT_CHILD;
}

static u32 MailBox_StateWaitChild(MailBoxWork *w) {
  if (QJL_ProcMgrUpdate(w->procManager) != 0) return S_WAIT_CHILD;
  const MailBoxChildProc &row = sChildProcs[w->childKind & 3];
  // end() frees the parameter and gives nextState, but a state that runs before S_INIT, such as
  // MailBox_StatePartyReturn, may replace it.
  w->nextState = row.end(w);
  // A number outside the state range falls back to S_INIT, which rebuilds the screen and goes on
  // to nextState.
  return row.stateAfter < MAILBOX_STATES ? row.stateAfter : (u32)S_INIT;
}

static u32 MailBox_StateWipeIn(MailBoxWork *w) { return WipeIn(w, S_SELECT); }

static u32 PrevPage(MailBoxWork *w) {
  if (w->page == 0) return S_SELECT;
  // The page number changes before the arrow's flash; the frames follow in S_CHANGE_PAGE when the
  // flash is over.
  w->page--;
  QJL_SndSEPlay(SE_SELECT);
  MailBox_StartPageFx(w, SPRITE_PREV);
  w->nextState = S_CHANGE_PAGE;
  return S_WAIT_PALETTE_FX;
}

static u32 NextPage(MailBoxWork *w) {
  if (w->page >= Scr(w)->lastPage) return S_SELECT;
  w->page++;
  QJL_SndSEPlay(SE_SELECT);
  MailBox_StartPageFx(w, SPRITE_NEXT);
  w->nextState = S_CHANGE_PAGE;
  return S_WAIT_PALETTE_FX;
}

// The wipe waits for the button's animation, which S_PRESS_RETURN polls.
static u32 PressReturn(MailBoxWork *w) {
  QJL_SndSEPlay(SE_RETURN);
  MailBox_SetActorAnim(w, SPRITE_RETURN, 9);
  w->nextState = S_WIPE_OUT;
  return S_PRESS_RETURN;
}

static u32 PressClose(MailBoxWork *w) {
  QJL_SndSEPlay(SE_CLOSE);
  MailBox_SetActorAnim(w, SPRITE_CLOSE, 8);
  w->nextState = S_WIPE_OUT;
  return S_PRESS_CLOSE;
}

// Touch buttons are tried before the cursor mover, so a hit on one of them ends the frame's input.
// A result from 0 to 9 is a frame on the page; the negative ones are commands.
static u32 MailBox_StateSelectMail(MailBoxWork *w) {
  MailBoxScreen *s = Scr(w);
  // Input waits until the queued labels are drawn.
  if (s->printQueue && !PrintQueue_IsEmpty(s->printQueue)) return S_SELECT;
  switch (MailBox_GetTouch()) {
  case 0: return PrevPage(w);
  case 1: return NextPage(w);
  case 2: return PressReturn(w);
  case 3: return PressClose(w);
  default: break;
  }
  const s32 r = MailBox_UpdateCursorMover(w);
  if (r >= 0 && r < (s32)MAILBOX_PAGE_MAILS) {
    // On page 1, frame 3 gives entry 13. Entries past the last mail hold MAILBOX_LIST_END and are
    // ignored, so an empty frame can't be chosen.
    const u32 entry = w->page * MAILBOX_PAGE_MAILS + (u32)r;
    if (entry >= 20 || s->list[entry] == MAILBOX_LIST_END) return S_SELECT;
    w->cursorPos = (u8)r;
    w->mailSlot = s->list[entry];
    QJL_SndSEPlay(SE_MOVE);
    MailBox_StartFrameFx(w, (u32)r);
    w->nextState = S_OPEN_MENU;
    return S_WAIT_PALETTE_FX;
  }
  switch (r) {
  case -6: return PrevPage(w);
  case -5: return NextPage(w);
  case -3: QJL_SndSEPlay(SE_SELECT); return S_SELECT;
  case -2: return PressReturn(w);
  case -1: return MailBox_IsCloseKeyPressed() ? PressClose(w) : (u32)S_SELECT;
  default: return S_SELECT;
  }
}

// S_EXIT returns nextState, here MAILBOX_STATE_END, and that makes MailBox_Update report the end.
static u32 MailBox_StateWipeOut(MailBoxWork *w) {
  w->nextState = MAILBOX_STATE_END;
  return WipeOut(w, S_EXIT);
}

static u32 MailBox_StateChangePage(MailBoxWork *w) {
  MailBox_SetActorVisible(w, SPRITE_PREV, w->page != 0);
  // Entries stop at 20, so page 1 is the last one and the next arrow belongs to page 0.
  MailBox_SetActorVisible(w, SPRITE_NEXT, w->page == 0);
  MailBox_UpdateMailList(w);
  return S_SELECT;
}

static u32 MailBox_StateOpenMenu(MailBoxWork *w) {
  MailBox_SetCursorVisible(w, FALSE);
  MailBox_SetDimmed(w, TRUE);
  MailBox_ShowSelectedFrame(w);
  MailBox_ShowMessageWindow(w);
  MailBox_PrintWhatWouldYouLike(w);
  // Set by hand because this text doesn't go through Message(): the menu should open without a key
  // press.
  Scr(w)->messageWait = 0;
  w->nextState = S_CREATE_MENU;
  return S_WAIT_MESSAGE;
}

static u32 MailBox_StateCreateMenu(MailBoxWork *w) {
  MailBox_CreateMainMenu(w);
  return S_WAIT_MENU;
}

// Item 0 reads, 1 asks about erasing and 2 gives the mail to a creature. The rest, including the 3
// for a missing menu, goes back to the list.
static u32 MailBox_StateWaitMenu(MailBoxWork *w) {
  const s32 item = MailBox_UpdateMenu(w);
  if (item < 0) return S_WAIT_MENU;
  switch (item) {
  case 0:
    MailBox_HideMessageWindow(w);
    MailBox_SetCursorVisible(w, FALSE);
    MailBox_ShowReadCursor(w);
    MailBox_PrintMail(w);
    MailBox_SetActorAnim(w, SPRITE_CLOSE, 14);
    MailBox_SetDimmedForReading(w);
    return S_READ;
  case 1: return Message(w, MSG_ERASE_QUESTION, FALSE, S_ASK_ERASE);
  case 2:
    // The slot travels with the stationery's item number, so the list can tell which mail is
    // meant.
    w->childParam = PartyList(w, VOSK_LIST_MODE_MAIL_BOX, (u16)StationeryOf(w), w->mailSlot);
    w->childKind = ROW_MAILBOX_GIVE;
    w->nextState = S_START_CHILD;
    return WipeOut(w, S_EXIT);
  default:
    MailBox_HideMessageWindow(w);
    MailBox_HideSelectedFrame(w);
    MailBox_SetDimmed(w, FALSE);
    MailBox_SetCursorVisible(w, TRUE);
    return S_SELECT;
  }
}

// Shares S_PRESS_RETURN with the list; nextState makes it end in S_CLOSE_MAIL instead of a wipe.
static u32 MailBox_StateReadMail(MailBoxWork *w) {
  if (!MailBox_IsReturnPressed()) return S_READ;
  QJL_SndSEPlay(SE_RETURN);
  MailBox_SetActorAnim(w, SPRITE_RETURN, 9);
  w->nextState = S_CLOSE_MAIL;
  return S_PRESS_RETURN;
}

static u32 MailBox_StateCloseMail(MailBoxWork *w) {
  MailBox_ClearMail(w);
  MailBox_HideSelectedFrame(w);
  BackToListCommon(w);
  return S_SELECT;
}

static u32 MailBox_StateAskErase(MailBoxWork *w) {
  Scr(w)->yesNoKind = KIND_ERASE;
  MailBox_CreateYesNoMenu(w);
  return S_WAIT_YES_NO;
}

// Entered once the erasure notice was acknowledged; it asks whether to give the returned
// stationery to a creature.
static u32 MailBox_StateEraseNotice(MailBoxWork *w) { return Message(w, MSG_GIVE_QUESTION, FALSE, S_ASK_GIVE); }

static u32 MailBox_StateAskGive(MailBoxWork *w) {
  Scr(w)->yesNoKind = KIND_GIVE;
  MailBox_CreateYesNoMenu(w);
  return S_WAIT_YES_NO;
}

// The screen is still down here, so the writer can start at once, without a wipe or S_EXIT.
static u32 MailBox_StatePartyReturn(MailBoxWork *w) {
  if (w->partyResult == VOSK_LIST_RESULT_WRITE_MAIL) {
    w->childKind = ROW_WRITE;
    return S_START_CHILD;
  }
  // S_INIT returns nextState, so the rebuilt screen continues with the declined message rather
  // than the plain wipe to the list.
  w->nextState = S_GIVE_FADE_IN;
  return S_INIT;
}

// The rebuilt screen is dimmed before the wipe shows it, as it was when the question was asked.
static u32 MailBox_StateGiveFadeIn(MailBoxWork *w) {
  MailBox_SetCursorVisible(w, FALSE);
  MailBox_SetDimmed(w, TRUE);
  return WipeIn(w, S_GIVE_RESULT);
}

static u32 MailBox_StateGiveResult(MailBoxWork *w) {
  MailBox_ShowMessageWindow(w);
  return MailBox_GiveNo(w);
}

// Nothing written counts as declining. Otherwise the party list opens once more, on the creature
// that received the mail.
static u32 MailBox_StateMailWritten(MailBoxWork *w) {
  if (w->written == 0) {
    w->nextState = S_GIVE_FADE_IN;
    return S_INIT;
  }
  w->childParam = PartyList(w, VOSK_LIST_MODE_MAIL_LEAVE, w->mailItem, PartyPos(w));
  w->childKind = ROW_AFTER_WRITE;
  return S_START_CHILD;
}

static u32 MailBox_StatePressReturn(MailBoxWork *w) {
  if (MailBox_IsActorAnimating(w, SPRITE_RETURN)) return S_PRESS_RETURN;
  // Also written when a reading view is closed; the press that leaves the mailbox sets the final
  // value.
  w->param->result = RESULT_RETURNED;
  // Puts the close button back from the animation it was given for reading.
  MailBox_SetActorAnim(w, SPRITE_CLOSE, 0);
  return w->nextState;
}

static u32 MailBox_StatePressClose(MailBoxWork *w) {
  if (MailBox_IsActorAnimating(w, SPRITE_CLOSE)) return S_PRESS_CLOSE;
  w->param->result = RESULT_CLOSED;
  return w->nextState;
}

static u32 MailBox_StateBackToList(MailBoxWork *w) {
  MailBox_HideMessageWindow(w);
  MailBox_HideSelectedFrame(w);
  BackToListCommon(w);
  return S_SELECT;
}

// Indexed by the S_ numbers, so the order here must follow that enum exactly.
QZ_MACHDATA static MailBoxStateFunc sStateFuncs[MAILBOX_STATE_END] = {
    MailBox_StateInit,        MailBox_StateExit,          MailBox_StateWaitWipe,    MailBox_StateWaitMessage,
    MailBox_StateWaitYesNo,   MailBox_StateWaitPaletteFx, MailBox_StateStartChild,  MailBox_StateWaitChild,
    MailBox_StateWipeIn,      MailBox_StateSelectMail,    MailBox_StateWipeOut,     MailBox_StateChangePage,
    MailBox_StateOpenMenu,    MailBox_StateCreateMenu,    MailBox_StateWaitMenu,    MailBox_StateReadMail,
    MailBox_StateCloseMail,   MailBox_StateAskErase,      MailBox_StateEraseNotice, MailBox_StateAskGive,
    MailBox_StatePartyReturn, MailBox_StateGiveFadeIn,    MailBox_StateGiveResult,  MailBox_StateMailWritten,
    MailBox_StatePressReturn, MailBox_StatePressClose,    MailBox_StateBackToList};

// The states after rows 1 and 2 come from the ROM; the rest is the program's.
QZ_MACHDATA MailBoxChildProc sChildProcs[4] = {
    {MailBox_StartPartyList, MailBox_EndPartyListCancel, 0},
    {MailBox_StartPartyList, MailBox_EndPartyListPick, 0},
    {MailBox_StartMailSys, MailBox_EndMailSys, 0},
    {MailBox_StartPartyList, MailBox_EndPartyListCancelAsk, 0},
};
// The layout string describes a MailBoxChildProc, two pointers and a u32, and must change with it.
QZ_ASSET(QZ_GAME_CODE, "mailbox_sChildProcs", sChildProcs, "ptr*2,u32")

QZ_MACHDATA PROC_FUNCTIONS MAILBOX_PROC_FUNCTIONS = {MailBox_Init, MailBox_Main, MailBox_Exit};
// The writer queued without an overlay: the mailbox's holds it.
QZ_MACHDATA PROC_FUNCTIONS sMailSysProc = {MailSys_ProcInit, MailSys_ProcMain, MailSys_ProcExit};

// The cleared work starts in state 0, S_INIT, and that state returns the nextState set here.
int MailBox_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_HeapCreateChild(1, MAILBOX_HEAP, MAILBOX_HEAP_SIZE);
  MailBoxWork *w = (MailBoxWork *)QJL_ProcInitSubsystem(proc, sizeof(MailBoxWork), MAILBOX_HEAP);
  std::memset(w, 0, sizeof *w);
  w->param = (MailboxParam *)param;
  w->mailBox = MailBox_GetFromGameData(w->param->gameData);
  w->nextState = S_WIPE_IN;
  w->procManager = QJL_ProcMgrCreate(MAILBOX_HEAP);
  return 1;
}

BOOL MailBox_Update(MailBoxWork *w, u32 *state) {
  *state = sStateFuncs[*state < MAILBOX_STATE_END ? *state : 0](w);
  // The end is tested before the per-frame work, because the screen is gone by then.
  if (*state >= MAILBOX_STATE_END) return FALSE;
  // No screen exists while a child runs, so nothing is drawn for the mailbox then.
  if (w->screen) MailBox_PerFrame(w);
  return TRUE;
}

int MailBox_Main(QJL_Proc *, int *, void *, void *work) {
  MailBoxWork *w = (MailBoxWork *)work;
  return MailBox_Update(w, &w->state) ? 0 : 1;
}

int MailBox_Exit(QJL_Proc *proc, int *, void *, void *work) {
  MailBoxWork *w = (MailBoxWork *)work;
  // Covers a process ended while its screen is up. It must come first, as it needs the work that
  // is released below.
  if (w->screen) MailBox_StateExit(w);
  QJL_ProcMgrFree(w->procManager);
  QJL_ProcReleaseSubsystem(proc);
  // The work and the process manager were made in this heap, so it goes last.
  QJL_HeapDelete(MAILBOX_HEAP);
  return 1;
}

} // namespace QZ_NS
