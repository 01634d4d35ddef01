// The spin trade's gathering: the parent waits while up to four children
// join through the union application; every console shows the same member
// list. The parent starts or cancels, a child may ask to leave; the link's
// commands keep the consoles' steps together.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "g2d/g2d_data.h"
#include "gx/gx_disp.h"
#include "gx/gx_load.h"
#include "host/asset.h"
#include "os/os_irq.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/confirm_dialog.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_system.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/player_info.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/qjl_net.h"
#include "m2/snd.h"
#include "m2/spin_trade.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_speed.h"
#include "m2/win_frame.h"
#include "m2/wipe.h"
#include "m2/wordset.h"

namespace QZ_NS {

// The same table is handed to the background system and to the figure system, both times cast to
// QJL_BGSysVRAMBanks, so its twelve words must keep that layout.
QZ_MACHDATA s32 sSpinTradeReceiptVRAMConfig[12];
QZ_ASSET(QZ_GAME_CODE, "spin_trade_receipt_sVRAMConfig", sSpinTradeReceiptVRAMConfig, "s32")
QZ_MACHDATA QJL_BGSysHeader sSpinTradeReceiptLayers[5];
QZ_ASSET(QZ_GAME_CODE, "spin_trade_receipt_sLayerSetups", sSpinTradeReceiptLayers, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA ConfirmPlacement sSpinTradeYesNoSetup[1];
QZ_ASSET(QZ_GAME_CODE, "spin_trade_receipt_sYesNoSetup", sSpinTradeYesNoSetup, "u8*4")
// By the player's sex: the figure's character, palette, cell and animation
// members of archive 30.
QZ_MACHDATA u32 sSpinTradeActorFiles[2][4];
QZ_ASSET(QZ_GAME_CODE, "spin_trade_receipt_sActorFiles", sSpinTradeActorFiles, "u32")
// Figure places {x, y}; entries 1-5 are the members'.
QZ_MACHDATA s16 sSpinTradeActorPositions[SPIN_TRADE_MACHINES + 1][2];
QZ_ASSET(QZ_GAME_CODE, "spin_trade_receipt_sActorPositions", sSpinTradeActorPositions, "s16")
// The trainer palette's row for each union-room look.
QZ_MACHDATA u8 sSpinTradeLookPalettes[UNION_VIEWS];
QZ_ASSET(QZ_GAME_CODE, "spin_trade_receipt_sLookPalettes", sSpinTradeLookPalettes, "u8")

namespace {

// SpinTradeReceipt_SetSeq takes its step as a plain number and compares it with the ST_ values, so
// renumbering them changes what its callers ask for.
enum : u32 {
  HEAP = SPIN_TRADE_HEAP,
  MSG_ARCHIVE = 2,
  MSG_FILE = 47,
  FONT_ARCHIVE = 23,
  FRAME_CHAR = 1,
  FRAME_PALETTE = 13,
  TEXT_PALETTE = 15,
  YES_NO_FRAME_CHAR = 31,
  YES_NO_FRAME_PALETTE = 11,
  NAME_CHARS = 8,
  MESSAGE_CHARS = 180,
  TITLE_CHARS = 40,
  OWN_COLOUR = 2144,
  OTHER_COLOUR = 1152,
  // Messages of file 47.
  MSG_ID = 1,
  MSG_GREETING = 2,
  MSG_START_QUESTION = 3,
  MSG_LEAVE_QUESTION = 4,
  MSG_ENDING = 5,
  MSG_ALONE = 7,
  MSG_CHILD_GREETING = 8,
  MSG_CANCEL_QUESTION = 14,
  MSG_MEMBER_LEFT = 15,
  MSG_PARENT_CANCELLED = 16,
  MSG_TITLE = 17,
  // Sounds.
  SE_START = 1356,
  SE_REFUSED = 1352,
  SE_LEAVE = 1361,
  SE_APPEAR = 1654,
  // Steps.
  ST_INIT = 0,
  ST_JOINED = 1,
  ST_OPEN = 2,
  ST_MAIN = 3,
  ST_CANCEL_QUESTION = 4,
  ST_CANCEL_ANSWER = 5,
  ST_CANCEL_SIGNAL_WAIT = 6,
  ST_CANCEL_OK = 7,
  ST_CANCEL_REFUSED = 8,
  ST_END_MSG = 9,
  ST_END_WAIT = 10,
  ST_PARENT_CANCEL_QUESTION = 11,
  ST_PARENT_CANCEL_ANSWER = 12,
  ST_PARENT_CANCEL_MSG = 13,
  ST_PARENT_CANCEL_WAIT = 14,
  ST_PARENT_CANCEL_SYNC = 15,
  ST_PARENT_CANCEL_SYNC_WAIT = 16,
  ST_NO_MEMBERS_MSG_WAIT = 17,
  ST_NO_MEMBERS_END = 18,
  ST_MEMBER_LEFT = 19,
  ST_MEMBER_LEFT2 = 20,
  ST_MEMBER_LEFT_WAIT = 21,
  ST_START_QUESTION = 22,
  ST_START_ANSWER = 23,
  ST_START_SEND = 24,
  ST_START_WAIT = 25,
  ST_MSG_WAIT = 26,
  ST_START = 27,
  // Screens: the upper one from archive 181, the touch one from 287 with
  // its palette by the player's sex.
  ARC_SCREEN = 181,
  SCREEN_PLTT = 1,
  SCREEN_CHARS = 2,
  SCREEN_SCREEN = 3,
  LAYER_SCREEN = 1,
  ARC_SUB_SCREEN = 287,
  SUB_SCREEN_CHARS = 2,
  SUB_SCREEN_SCREEN = 3,
  LAYER_SUB_SCREEN = 6,
  PLTT_BYTES = 32,
  // Figures.
  ARC_FIGURES = 30,
  ARC_LOOKS = 31,
  LOOK_PALETTE_FILE = 0,
  SEQ_HIDDEN = 0,
  SEQ_APPEAR = 4,
  SEQ_LEAVE = 5,
  // Timings.
  TIMING_CANCEL = 207,
  // The frame counts are tested with a pre-increment and "greater than", so a value of 60 lets the
  // step go on at the 61st call.
  END_FRAMES = 60,
  CANCEL_FRAMES = 45,
  LEFT_LIMIT = 300,
  LEFT_FRAMES = 60,
  GRANT_FRAMES = 30,
  BUSY_KEYS = 0xC3,
};

// APPEARED and LEFT last until the next UpdateActors, which plays the matching sequence and turns
// them into SHOWN and NONE.
enum : u8 { ACTOR_NONE = 0, ACTOR_APPEARED = 1, ACTOR_SHOWN = 2, ACTOR_LEFT = 3 };

// Entry i takes header i of sSpinTradeReceiptLayers, so the first header sets up layer 4 and the
// fourth layer 0. Both orders must change together.
const u32 kLayerIds[5] = {4, 5, 6, 0, 1};

typedef SpinTradeReceiptWork Work;

u32 Own() { return SpinTradeComm_OwnNetId(); }
BOOL Parent() { return Own() == 0; }
// Null when the work or its parameter is missing; callers test for that.
UnionApp *App(const Work *w) {
  return w->work && w->work->param ? (UnionApp *)w->work->param->app : nullptr;
}
u32 Bits(u32 mask) {
  u32 n = 0;
  // Each pass clears the lowest set bit, so 1011 goes to 1010, 1000 and 0, and the count is 3.
  for (; mask; mask &= mask - 1) n++;
  return n;
}
// One bit per console, numbered by net id; bit 0 is the parent, so a value of 1 means that it is
// alone.
u32 JoinedSet(const Work *w) { return App(w) ? UnionApp_GetJoined(App(w)) : 0; }
u32 JoinedCount(const Work *w) { return Bits(JoinedSet(w)); }
// The number of consoles that should be present, the parent included. Key presses and answers wait
// until the real counts agree with it.
u32 Expected(const Work *w) { return w->comm ? w->comm->expected : 2; }

void Sound(u32 n) { QJL_SndSEPlay((u16)n); }

// Puts a member's name into a word slot for the next message. An unknown member leaves the slot as
// it was. Call it before PrintMessage, which fills the words in at once.
void SetName(Work *w, u32 slot, u32 netId) {
  const UnionAppProfile *p = App(w) && netId < SPIN_TRADE_MACHINES ? UnionApp_GetMember(App(w), netId) : nullptr;
  if (!p || !w->wordSet) return;
  QJL_StrBuf *text = QJL_StrBufCreate(PLAYER_NAME_CHARS + 1, HEAP);
  QJL_StrBufLoadFixedString(text, p->info.name, PLAYER_NAME_CHARS);
  QJL_WordSetSetStrbuf(w->wordSet, slot, text, p->info.sex & 1, TRUE);
  QJL_StrBufFree(text);
}

void ReleaseDialog(Work *w) {
  if (w->dialog) ConfirmDialog_Free(w->dialog);
  w->dialog = nullptr;
}

void OpenDialog(Work *w) {
  // Any earlier dialog goes first, so the work holds one at most.
  ReleaseDialog(w);
  w->dialog = ShopUI_CreateConfirmDialog(&sSpinTradeYesNoSetup[0], YES_NO_FRAME_CHAR, YES_NO_FRAME_PALETTE, 0, HEAP);
}

// -1 while the dialog is open (or there is none to answer), 0 yes, -2 no.
s32 UpdateDialog(Work *w) {
  // Having no dialog gives -2, the same as a "no", so a step waiting for an answer cannot hang
  // here.
  if (!w->dialog) return -2;
  const s32 a = ConfirmDialog_Update(w->dialog);
  // After an answer the pointer is dropped, so a later ReleaseDialog leaves that dialog alone.
  if (a != LISTMENU_NONE) w->dialog = nullptr;
  return a == 0 ? 0 : a == LISTMENU_NONE ? -1 : -2;
}

void PrintMessage(Work *w, u32 id) {
  // The old stream goes before the checks below. If one of them returns early there is no stream,
  // MessageDone reports TRUE and the steps still move on.
  if (w->stream) PrintStream_Delete(w->stream), w->stream = nullptr;
  if (!w->msgWin || !w->messages || !w->message) return;
  QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(w->messages, id);
  if (!raw) return;
  if (w->wordSet) QJL_WordSetFormatStrbuf(w->wordSet, w->message, raw);
  else QJL_StrBufCopy(w->message, raw);
  QJL_StrBufFree(raw);
  QJL_BitmapFill(BmpWin_GetBitmap(w->msgWin), 15);
  BmpWin_DrawFrame(w->msgWin, FALSE, FRAME_CHAR, FRAME_PALETTE);
  w->stream = PrintStream_Create(w->msgWin, 0, 0, w->message, w->font, TextSpeed_GetCurrentWait(),
                                 (QJL_TCBExMgr *)w->tasks, 0, HEAP, 15);
  BmpWin_FlushChar(w->msgWin);
  BmpWin_FlushMap(w->msgWin);
}

// Polled once per call by the waiting steps. A finished stream is deleted here, and from then on
// the missing stream itself means done.
BOOL MessageDone(Work *w) {
  if (!w->stream) return TRUE;
  switch (PrintStream_GetState(w->stream)) {
  case STREAM_WAITING:
    if (GCTX_HIDGetPressedKeys() & KEY_A) PrintStream_Continue(w->stream);
    return FALSE;
  case STREAM_DONE:
    PrintStream_Delete(w->stream);
    w->stream = nullptr;
    return TRUE;
  default: return FALSE;
  }
}

// Prints now and lets ST_MSG_WAIT enter the next step once the text is done. Code after a call may
// still set counters for that step, as ST_END_MSG does with frame.
void MsgThen(Work *w, u32 id, u32 next) {
  PrintMessage(w, id);
  w->nextStep = next;
  w->step = ST_MSG_WAIT;
}

// ---------------------------------------------------------------- the member list and figures

void UpdateMembers(Work *w) {
  BOOL changed = FALSE;
  for (u32 i = 0; i < SPIN_TRADE_MACHINES; i++) {
    // The last call's values are kept first, because the comparison below needs both sides.
    w->prevMembers[i] = w->members[i];
    w->prevIds[i][0] = w->ids[i][0];
    w->prevIds[i][1] = w->ids[i][1];
    w->members[i] = App(w) ? UnionApp_GetMember(App(w), i) : nullptr;
    w->ids[i][0] = w->members[i] ? getTrainerID(&w->members[i]->info) : 0;
    // Presence is stored apart from the trainer ID, so a member whose ID is 0 still differs from
    // an empty place.
    w->ids[i][1] = w->members[i] != nullptr;
    const BOOL present = w->ids[i][1] != 0;
    // Comparing the ID as well as the pointer catches a place that passes from one player to
    // another between two calls; it then counts as a new appearance.
    if (w->members[i] != w->prevMembers[i] || w->ids[i][0] != w->prevIds[i][0] || w->ids[i][1] != w->prevIds[i][1]) {
      w->actorState[i] = present ? ACTOR_APPEARED : ACTOR_LEFT;
      changed = TRUE;
    }
  }
  if (!changed || !w->listWin) return;
  // The whole list is wiped and drawn again, which is how the name of a member who left
  // disappears.
  QJL_BitmapFill(BmpWin_GetBitmap(w->listWin), 0);
  for (u32 i = 0; i < SPIN_TRADE_MACHINES; i++) {
    if (!w->members[i] || !w->names[i] || !w->font) continue;
    QJL_StrBufLoadFixedString(w->names[i], w->members[i]->info.name, PLAYER_NAME_CHARS);
    // The row follows the net id, not the order of joining: ids 0 to 4 start at y 1, 19, 37, 55
    // and 73, and an absent id leaves a gap.
    PrintQueue_PrintColor(w->printQueue, BmpWin_GetBitmap(w->listWin), 5, 18 * i + 1, w->names[i], w->font,
                          i == Own() ? OWN_COLOUR : OTHER_COLOUR);
  }
  BmpWin_FlushChar(w->listWin);
}

// Another console's figure takes its union-room look: the look's row of the
// trainer palette and its characters of archive 31. A look past the table
// keeps the figure it has.
void DressFigure(Work *w, u32 i) {
  const UnionAppProfile *p = w->members[i];
  if (!p || p->info.unionView >= UNION_VIEWS) return;
  const u32 look = p->info.unionView;
  if (w->figPltts[i] >= 0 && w->lookPalette) {
    const u32 row = sSpinTradeLookPalettes[look];
    // The row is copied only if it lies wholly inside the palette file: row 3 needs at least 128
    // bytes.
    if ((row + 1) * PLTT_BYTES <= w->lookPalette->szByte)
      GX_LoadOBJPltt((const u8 *)w->lookPalette->pRawData + row * PLTT_BYTES,
                     ClActSys_GetPlttVramAddr((u32)w->figPltts[i], FALSE), PLTT_BYTES);
  }
  // Member 0 of the archive is the palette, so look 0 uses member 1, and the limit is tested
  // against that shifted number.
  if (w->figChars[i] < 0 || !w->lookArc || look + 1 >= QJL_ArcToolGetDataMax(w->lookArc)) return;
  G2dCharacterData *chars = nullptr;
  if (void *file = QJL_G2DIOReadOBJVCGRArc(w->lookArc, look + 1, FALSE, &chars, HEAP)) {
    // The characters are swapped under the existing handle, so the figure need not be created
    // again. The file is freed only afterwards.
    if (chars) ClActSys_ReplaceCharData((u32)w->figChars[i], chars);
    QJL_HeapFree(file);
  }
}

void UpdateActors(Work *w) {
  BOOL appeared = FALSE;
  for (u32 i = 0; i < SPIN_TRADE_MACHINES; i++) {
    u8 &s = w->actorState[i];
    ClActor *a = w->figures[i];
    if (s == ACTOR_APPEARED) {
      // The own figure keeps the characters chosen by the player's sex in InitFigures.
      if (i != Own()) DressFigure(w, i);
      if (a) ClActor_SetSequence(a, SEQ_APPEAR), ClActor_SetVisible(a, TRUE);
      s = ACTOR_SHOWN;
      appeared = TRUE;
    } else if (s == ACTOR_LEFT) {
      // The visible flag stays on, so the leaving sequence can be seen.
      if (a) ClActor_SetSequence(a, SEQ_LEAVE);
      s = ACTOR_NONE;
    }
  }
  // One sound is played per call, however many figures appeared in it.
  if (appeared) Sound(SE_APPEAR);
}

// ---------------------------------------------------------------- keys

void CheckKeys(Work *w) {
  const u32 keys = GCTX_HIDGetPressedKeys();
  UnionApp *app = App(w);
  const u32 pending = w->comm ? w->comm->pendingLeave : 0;
  if (Parent() && (keys & KEY_A)) {
    // The start question needs every expected profile, no child waiting to leave and a closed
    // entry. The close comes last in the chain, so it is tried only when the rest holds, and
    // nobody new is let in while the question is open.
    if (Expected(w) == SpinTradeReceipt_CountMembers(w) && !pending && app && UnionApp_CloseEntry(app)) {
      Sound(SE_START);
      MsgThen(w, MSG_START_QUESTION, ST_START_QUESTION);
    } else {
      Sound(SE_REFUSED);
    }
  } else if (!Parent() && (keys & KEY_B)) {
    // A child needs no check here; the parent's reply decides later.
    MsgThen(w, MSG_LEAVE_QUESTION, ST_CANCEL_QUESTION);
  } else if (Parent() && (keys & KEY_B)) {
    // Leaving compares the joined set, where starting compares the profiles received. The entry is
    // closed here too, and Reopen undoes that if the answer is no.
    if (Expected(w) == JoinedCount(w) && !pending && app && UnionApp_CloseEntry(app)) {
      MsgThen(w, MSG_LEAVE_QUESTION, ST_CANCEL_QUESTION);
      Sound(SE_LEAVE);
    } else {
      Sound(SE_REFUSED);
    }
  } else if (Parent() && !w->closed && app && Expected(w) == JoinedCount(w)) {
    UnionApp_OpenEntry(app);
  }
}

void Reopen(Work *w) {
  if (Parent() && App(w)) UnionApp_OpenEntry(App(w));
}

// The new state takes over at once, but state 3 does nothing until the wipe has finished.
void FadeOut(Work *w, u32 state) {
  QJL_WipeSet(0, WIPE_BRIGHTNESS_OUT, WIPE_BRIGHTNESS_OUT, WIPE_BLACK, 16, 1, HEAP);
  w->state = state;
}

// ---------------------------------------------------------------- steps

void StepInit(Work *w) {
  // Also the step to which a refused question returns, so the greeting is printed again then.
  if (!Parent()) {
    QjlNet_SetAutoExit(TRUE);
    MsgThen(w, MSG_CHILD_GREETING, ST_MAIN);
    return;
  }
  QjlNet_SetAutoExit(FALSE);
  if (JoinedCount(w) > 1) MsgThen(w, MSG_GREETING, ST_MAIN);
  else w->step = ST_MAIN;
}

void StepCancelAnswer(Work *w) {
  UnionApp *app = App(w);
  // While a child's wish to leave is pending the dialog is not updated at all; a key press gives
  // only the refusal sound.
  if (Parent() && w->comm && w->comm->pendingLeave) {
    if (GCTX_HIDGetPressedKeys() & BUSY_KEYS) Sound(SE_REFUSED);
    return;
  }
  // The profiles lag behind the joined set when somebody comes or goes, so the answer waits until
  // both counts agree.
  if (SpinTradeReceipt_CountMembers(w) != JoinedCount(w)) return;
  const s32 a = UpdateDialog(w);
  if (a == -1) return;
  if (a == -2) {
    Reopen(w);
    w->step = ST_INIT;
    return;
  }
  // The parent's cancel ends the gathering for all, so it is asked a second question.
  if (Parent()) {
    MsgThen(w, MSG_CANCEL_QUESTION, ST_PARENT_CANCEL_QUESTION);
    return;
  }
  // The first byte is the sender. The third is 0 for a request; StepCancelOk sends 1 there once
  // the leave was granted.
  const u8 req[4] = {(u8)Own(), 0, 0, 0};
  if (w->comm && SpinTradeComm_Send(w->comm, SPIN_TRADE_COMMAND_BASE + 1, req, sizeof req)) {
    // From here SpinTradeReceipt_SetSeq ignores notices of other members leaving, which would
    // otherwise replace the step that waits for the reply.
    w->leaveRequest = 1;
    w->wait = 0;
    w->step = ST_CANCEL_SIGNAL_WAIT;
  } else {
    // If the request could not be sent, the child goes back to the greeting and can ask again.
    w->step = ST_INIT;
  }
  (void)app;
}

void StepCancelOk(Work *w) {
  const u32 count = w->comm ? w->comm->parentCount : 0;
  // The parent's count must match both of this console's own counts on each call of the wait. One
  // mismatch, even late in it, turns the grant into a refusal.
  if (count == JoinedCount(w) && count == SpinTradeReceipt_CountMembers(w)) {
    // ST_CANCEL_SIGNAL_WAIT holds the counter at 0, so the wait starts fresh: 30 calls return here
    // and the 31st sends the leave.
    if (++w->wait <= GRANT_FRAMES) return;
    const u8 leave[4] = {(u8)Own(), 0, 1, 0};
    if (w->comm) SpinTradeComm_Send(w->comm, SPIN_TRADE_COMMAND_BASE + 1, leave, sizeof leave);
    w->wait = 0;
    w->step = ST_END_MSG;
  } else {
    w->wait = 0;
    w->step = ST_CANCEL_REFUSED;
  }
}

BOOL Settling(const Work *w) {
  // TRUE while someone is still joining or leaving; both of the parent's final questions stand
  // still until it is over.
  return Expected(w) != SpinTradeReceipt_CountMembers(w) || (w->comm && w->comm->pendingLeave);
}

void StepParentCancelAnswer(Work *w) {
  if (Settling(w)) {
    if (GCTX_HIDGetPressedKeys() & BUSY_KEYS) Sound(SE_START);
    return;
  }
  const s32 a = UpdateDialog(w);
  if (a == -1) return;
  if (a == -2) {
    w->step = ST_INIT;
    Reopen(w);
    return;
  }
  // The parent moves its own step before sending, so it goes on without waiting for its command to
  // come back.
  w->step = ST_PARENT_CANCEL_MSG;
  if (w->comm) SpinTradeComm_Send(w->comm, SPIN_TRADE_COMMAND_BASE + 2, nullptr, 0);
  SetName(w, 0, 0);
}

void StepStartAnswer(Work *w) {
  if (Settling(w)) {
    if (GCTX_HIDGetPressedKeys() & BUSY_KEYS) Sound(SE_REFUSED);
    return;
  }
  const s32 a = UpdateDialog(w);
  if (a == -1) return;
  if (a == -2) {
    Reopen(w);
    w->step = ST_INIT;
    return;
  }
  // A separate step does the sending, so that it can be tried again on later calls.
  w->step = ST_START_SEND;
}

void StepMemberLeftCheck(Work *w) {
  // Turns to -1 once the joined count differs from the one stored with the message, for example 3
  // after a stored 4. It then stays -1, even if the count returns.
  if (w->rememberedCount >= 0 && (s32)JoinedCount(w) != w->rememberedCount) w->rememberedCount = -1;
}

// Runs one step per call; a step set here takes effect on the next call.
void RunStep(Work *w) {
  switch (w->step) {
  case ST_INIT: StepInit(w); break;
  case ST_JOINED: w->step = ST_OPEN; break;
  case ST_OPEN:
    // A join leads through here, so the parent opens the entry again for the next child.
    Reopen(w);
    w->step = ST_MAIN;
    break;
  case ST_MAIN: CheckKeys(w); break;
  case ST_CANCEL_QUESTION:
    OpenDialog(w);
    w->step = ST_CANCEL_ANSWER;
    break;
  case ST_CANCEL_ANSWER: StepCancelAnswer(w); break;
  // Left only through SpinTradeReceipt_SetSeq, with a grant or a refusal.
  case ST_CANCEL_SIGNAL_WAIT: w->wait = 0; break;
  case ST_CANCEL_OK: StepCancelOk(w); break;
  case ST_CANCEL_REFUSED:
    // Lets notices of leaving members through again.
    w->leaveRequest = 0;
    MsgThen(w, MSG_CHILD_GREETING, ST_INIT);
    break;
  case ST_END_MSG:
    MsgThen(w, MSG_ENDING, ST_END_WAIT);
    w->frame = 0;
    break;
  case ST_END_WAIT:
    if (++w->frame > END_FRAMES) FadeOut(w, 3);
    break;
  case ST_PARENT_CANCEL_QUESTION:
    OpenDialog(w);
    w->step = ST_PARENT_CANCEL_ANSWER;
    break;
  case ST_PARENT_CANCEL_ANSWER: StepParentCancelAnswer(w); break;
  case ST_PARENT_CANCEL_MSG:
    // A child names the parent, net id 0, and does so before the message is formatted.
    if (!Parent()) SetName(w, 0, 0);
    MsgThen(w, Parent() ? MSG_ENDING : MSG_PARENT_CANCELLED, ST_PARENT_CANCEL_WAIT);
    w->frame = 0;
    break;
  case ST_PARENT_CANCEL_WAIT:
    if (++w->frame > CANCEL_FRAMES) w->step = ST_PARENT_CANCEL_SYNC;
    break;
  case ST_PARENT_CANCEL_SYNC:
    // The set is stored because the timing pair is sent to exactly these consoles and the next
    // step compares with it.
    w->cancelSet = JoinedSet(w);
    NetHandle_SendTimingPairToMachines(NetHandle_GetOwn(), TIMING_CANCEL, SPIN_TRADE_TIMING_GROUP, w->cancelSet);
    w->step = ST_PARENT_CANCEL_SYNC_WAIT;
    break;
  case ST_PARENT_CANCEL_SYNC_WAIT:
    // A changed set also ends the wait: a console that has gone could never answer, and the others
    // would hang.
    if (NetHandle_IsTimingPairRecv(NetHandle_GetOwn(), TIMING_CANCEL, SPIN_TRADE_TIMING_GROUP) ||
        JoinedSet(w) != w->cancelSet) {
      QjlNet_SetAutoExit(FALSE);
      FadeOut(w, 3);
    }
    break;
  // The message in progress is finished first, so the notice of being alone does not cut it off.
  case ST_NO_MEMBERS_MSG_WAIT:
    if (!MessageDone(w)) break;
    PrintMessage(w, MSG_ALONE);
    w->step = ST_NO_MEMBERS_END;
    break;
  case ST_NO_MEMBERS_END:
    if (!MessageDone(w)) break;
    w->frame = 0;
    w->step = ST_END_WAIT;
    break;
  case ST_MEMBER_LEFT:
    PrintMessage(w, MSG_MEMBER_LEFT);
    // ST_MEMBER_LEFT_WAIT watches this count to learn when the joined set has caught up with the
    // leave.
    w->rememberedCount = (s32)JoinedCount(w);
    w->limit = LEFT_LIMIT;
    w->step = ST_MEMBER_LEFT2;
    break;
  case ST_MEMBER_LEFT2:
    StepMemberLeftCheck(w);
    w->frame = 0;
    w->step = ST_MEMBER_LEFT_WAIT;
    break;
  case ST_MEMBER_LEFT_WAIT:
    StepMemberLeftCheck(w);
    // The limit stands in for a count that does not change: at the 301st call the wait is given
    // up.
    if (--w->limit < 0) w->rememberedCount = -1;
    // Both conditions are needed: the message stays for more than 60 calls, and the count has
    // changed or the limit has run out.
    if (++w->frame > LEFT_FRAMES && w->rememberedCount < 0) w->step = ST_INIT;
    break;
  case ST_START_QUESTION:
    OpenDialog(w);
    w->step = ST_START_ANSWER;
    break;
  case ST_START_ANSWER: StepStartAnswer(w); break;
  case ST_START_SEND:
    // If the send fails the step stays as it is, so the next call tries again.
    if (!w->comm || !SpinTradeComm_Send(w->comm, SPIN_TRADE_COMMAND_BASE + 4, nullptr, 0)) break;
    w->step = ST_START;
    QJL_NetSetDisconnectError(TRUE);
    break;
  case ST_START_WAIT: break;
  case ST_MSG_WAIT:
    if (MessageDone(w)) w->step = w->nextStep;
    break;
  case ST_START:
    // Reached by the parent after its send and by any console that SpinTradeReceipt_SetSeq moves
    // here. The started flag makes state 3 end the process with the link's commands still in
    // place.
    QJL_WipeSet(0, WIPE_BRIGHTNESS_OUT, WIPE_BRIGHTNESS_OUT, WIPE_BLACK, 16, 1, HEAP);
    w->started = 1;
    w->state = 3;
    break;
  default: break;
  }
}

// ---------------------------------------------------------------- screen

void VBlank(QJL_TCB *, void *) {
  ClActSys_VBlank();
  // Tells the OS that the interrupt was handled, which anything waiting for the V-blank depends
  // on.
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
}

u8 OwnSex(const Work *w) {
  GameData *data = w->work && w->work->param ? w->work->param->gameData : nullptr;
  const PlayerInfo *own = data ? GetGameDataPlayerInfo(data) : nullptr;
  // Masked to 0 or 1, because the result indexes a table of two rows and picks an archive member.
  // Without player data it is 0.
  return own ? (u8)(own->sex & 1) : 0;
}

void LoadScreens(Work *w) {
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_SCREEN, HEAP)) {
    QJL_G2DIOLoadArcVCLR(arc, SCREEN_PLTT, G2DIO_PLTT_MAIN_BG, 0, 0, 0, HEAP);
    QJL_BGSysLoadArcVCGRStatic(arc, SCREEN_CHARS, LAYER_SCREEN, 0, 0, FALSE, HEAP);
    QJL_G2DIOLoadVSCRSync(arc, SCREEN_SCREEN, LAYER_SCREEN, 0, 0, 0, FALSE, HEAP);
    QJL_ArcToolFree(arc);
  }
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_SUB_SCREEN, HEAP)) {
    // The sex is itself the member number: 0 and 1 are the palettes, and the characters follow at
    // 2.
    QJL_G2DIOLoadArcVCLR(arc, OwnSex(w), G2DIO_PLTT_SUB_BG, 0, 0, 0, HEAP);
    QJL_BGSysLoadArcVCGRStatic(arc, SUB_SCREEN_CHARS, LAYER_SUB_SCREEN, 0, 0, FALSE, HEAP);
    QJL_G2DIOLoadVSCRSync(arc, SUB_SCREEN_SCREEN, LAYER_SUB_SCREEN, 0, 0, 0, FALSE, HEAP);
    QJL_ArcToolFree(arc);
  }
}

const ClActSysSetup kClActSetup = {0, 0, 0, 128, 0, 128, 0, 128, 32, 32, 32, 32, 0, 0, 0};

// Five hidden figures of the player's own sex at their places, one palette
// slot each; the looks' archive stays open for the members who come.
void InitFigures(Work *w) {
  // -1 means not loaded. It is set before any early return, because FreeFigures frees every handle
  // that is 0 or more.
  for (u32 i = 0; i < SPIN_TRADE_MACHINES; i++) w->figChars[i] = w->figPltts[i] = -1;
  w->figCells = -1;
  ClActSys_Create(&kClActSetup, (const QJL_BGSysVRAMBanks *)sSpinTradeReceiptVRAMConfig, HEAP);
  w->unit = ClActUnit_Create(SPIN_TRADE_MACHINES, 0, HEAP);
  if (w->unit) ClActUnit_UseSystemRenderer(w->unit);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  w->lookArc = QJL_ArcSysCreateFileHandle(ARC_LOOKS, HEAP);
  if (w->lookArc && QJL_ArcToolGetDataMax(w->lookArc) > LOOK_PALETTE_FILE)
    w->lookPaletteFile = QJL_G2DIOReadVCLRArc(w->lookArc, LOOK_PALETTE_FILE, &w->lookPalette, HEAP);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_FIGURES, HEAP);
  if (!arc) return;
  const u32 *files = sSpinTradeActorFiles[OwnSex(w)];
  for (u32 i = 0; i < SPIN_TRADE_MACHINES; i++) {
    // Each figure gets its own characters and palette, although the files are the same, so
    // DressFigure can change one without touching the others.
    w->figChars[i] = ClActSys_LoadChars(arc, files[0], FALSE, CLACT_VRAM_MAIN, HEAP);
    // The offset is one 32-byte row per figure, so figure 3 starts at 96.
    w->figPltts[i] = ClActSys_LoadPltt(arc, files[1], CLACT_VRAM_MAIN, i * PLTT_BYTES, HEAP);
  }
  // The cells and animations are shared by all figures, since a look replaces only characters and
  // colours.
  w->figCells = ClActSys_LoadCellAnims(arc, files[2], files[3], HEAP);
  QJL_ArcToolFree(arc);
  if (!w->unit || w->figCells < 0) return;
  for (u32 i = 0; i < SPIN_TRADE_MACHINES; i++) {
    if (w->figChars[i] < 0 || w->figPltts[i] < 0) continue;
    // Entry 0 of the table is not a member's place, so net id 0 uses entry 1.
    const ClActorSetup setup = {sSpinTradeActorPositions[i + 1][0], sSpinTradeActorPositions[i + 1][1], 0, 0, 0};
    w->figures[i] = ClActor_Create(w->unit, (u16)w->figChars[i], (u16)w->figPltts[i], (u16)w->figCells, &setup, 0, HEAP);
    if (!w->figures[i]) continue;
    ClActor_SetSequence(w->figures[i], SEQ_HIDDEN);
    ClActor_SetAutoAnim(w->figures[i], TRUE);
    ClActor_SetVisible(w->figures[i], FALSE);
  }
}

// The actors go before the characters, palettes and cells they use, then the unit, and the figure
// system last.
void FreeFigures(Work *w) {
  for (ClActor *&a : w->figures)
    if (a) ClActor_Delete(a), a = nullptr;
  for (u32 i = 0; i < SPIN_TRADE_MACHINES; i++) {
    if (w->figChars[i] >= 0) ClActSys_FreeChars((u32)w->figChars[i]);
    if (w->figPltts[i] >= 0) ClActSys_FreePltt((u32)w->figPltts[i]);
    w->figChars[i] = w->figPltts[i] = -1;
  }
  if (w->figCells >= 0) ClActSys_FreeCellAnims((u32)w->figCells), w->figCells = -1;
  if (w->unit) ClActUnit_Delete(w->unit), w->unit = nullptr;
  ClActSys_Delete();
  if (w->lookPaletteFile) QJL_HeapFree(w->lookPaletteFile), w->lookPaletteFile = nullptr;
  w->lookPalette = nullptr;
  if (w->lookArc) QJL_ArcToolFree(w->lookArc), w->lookArc = nullptr;
}

void InitScreen(Work *w) {
  // The order matters: VRAM banks, background system, window allocator and layers must exist
  // before files are loaded into them and windows created on them.
  QJL_BGSysSetVRAMBanks((const QJL_BGSysVRAMBanks *)sSpinTradeReceiptVRAMConfig);
  QJL_BGSysCreate(HEAP);
  BmpWin_InitAllocator(HEAP);
  for (u32 i = 0; i < 5; i++) {
    QJL_BGSysCreateBG(kLayerIds[i], &sSpinTradeReceiptLayers[i], BG_MODE_TEXT);
    QJL_BGSysSetBGEnabled(kLayerIds[i], TRUE);
    QJL_BGSysClearScr(kLayerIds[i]);
  }
  LoadScreens(w);
  w->font = QJL_FontCreate(FONT_ARCHIVE, 0, 0, FALSE, HEAP);
  w->wordSet = QJL_WordSetSystemCreateDefault(HEAP);
  w->messages = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, MSG_FILE, HEAP);
  w->printQueue = PrintQueue_CreateDefault(HEAP);
  w->tasks = QJL_TCBExMgrCreate(HEAP, HEAP, 32, 16);
  for (QJL_StrBuf *&n : w->names) n = QJL_StrBufCreate(NAME_CHARS + 1, HEAP);
  w->message = QJL_StrBufCreate(MESSAGE_CHARS, HEAP);
  w->title = QJL_StrBufCreate(TITLE_CHARS, HEAP);
  // Loads the frame at the character and palette numbers that PrintMessage draws with.
  LoadSysMsgBox(0, FRAME_CHAR, FRAME_PALETTE, 0, HEAP);
  w->msgWin = BmpWin_CreateDynamic(0, 2, 19, 27, 4, FRAME_PALETTE, 0);
  w->titleWin = BmpWin_CreateDynamic(0, 3, 1, 26, 2, TEXT_PALETTE, 0);
  // Eleven tiles give 88 pixels of height for the five names, the last of which starts at 73.
  w->listWin = BmpWin_CreateDynamic(0, 2, 6, 16, 11, TEXT_PALETTE, 0);
  w->blankWin = BmpWin_CreateDynamic(5, 26, 20, 6, 2, FRAME_PALETTE, 0);
  if (w->titleWin && w->messages && w->title && w->font) {
    QJL_MsgDataLoadStrbuf(w->messages, MSG_TITLE, w->title);
    QJL_BitmapFill(BmpWin_GetBitmap(w->titleWin), 0);
    PrintQueue_PrintColor(w->printQueue, BmpWin_GetBitmap(w->titleWin), 0, 0, w->title, w->font, OTHER_COLOUR);
    BmpWin_FlushChar(w->titleWin);
    BmpWin_FlushMap(w->titleWin);
  }
  // The maps are flushed once here; UpdateMembers later changes only the pixels and so flushes
  // only characters.
  for (BmpWin *b : {w->listWin, w->blankWin}) {
    if (!b) continue;
    QJL_BitmapFill(BmpWin_GetBitmap(b), 0);
    BmpWin_FlushChar(b);
    BmpWin_FlushMap(b);
  }
  InitFigures(w);
  // Added after InitFigures, because the task calls into the figure system that is created there.
  w->vblank = QJL_VBlankTCBAdd(VBlank, w, 1);
}

void FreeScreen(Work *w) {
  ReleaseDialog(w);
  // The task is removed before FreeFigures deletes the system it calls on each V-blank.
  if (w->vblank) QJL_TCBRemove((QJL_TCB *)w->vblank), w->vblank = nullptr;
  FreeFigures(w);
  // The stream was created on the task manager and prints to a window, so it goes before both.
  if (w->stream) PrintStream_Delete(w->stream), w->stream = nullptr;
  for (BmpWin **b : {&w->msgWin, &w->titleWin, &w->listWin, &w->blankWin})
    if (*b) BmpWin_Free(*b), *b = nullptr;
  if (w->printQueue) PrintQueue_Clear(w->printQueue), PrintQueue_Free(w->printQueue), w->printQueue = nullptr;
  if (w->tasks) {
    QJL_TCBExMgrFreeTasks((QJL_TCBExMgr *)w->tasks);
    QJL_TCBExMgrFree((QJL_TCBExMgr *)w->tasks);
    w->tasks = nullptr;
  }
  for (QJL_StrBuf *&n : w->names)
    if (n) QJL_StrBufFree(n), n = nullptr;
  if (w->message) QJL_StrBufFree(w->message), w->message = nullptr;
  if (w->title) QJL_StrBufFree(w->title), w->title = nullptr;
  // The layers are released once their windows are gone, and the system itself after them.
  for (u32 layer : kLayerIds) QJL_BGSysReleaseBG(layer);
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
  if (w->messages) QJL_MsgDataFree(w->messages), w->messages = nullptr;
  if (w->wordSet) QJL_WordSetSystemFree(w->wordSet), w->wordSet = nullptr;
  if (w->font) QJL_FontFree(w->font), w->font = nullptr;
}

} // namespace

// ---------------------------------------------------------------- the process

int SpinTradeReceipt_Init(QJL_Proc *proc, int *seq, void *param, void *work) {
  // The first call does all the work and returns 0; the second sees a raised sequence number and
  // returns 1.
  if (*seq == 0) {
    QJL_BGSysDisableAllA();
    QJL_BGSysDisableAllB();
    GX_SetVisiblePlane(0);
    GXS_SetVisiblePlane(0);
    // The heap must come first, since the work itself and everything below is allocated from it.
    QJL_HeapCreateChild(1, HEAP, SPIN_TRADE_HEAP_SIZE);
    Work *w = (Work *)QJL_ProcInitSubsystem(proc, sizeof(Work), HEAP);
    std::memset(w, 0, sizeof *w);
    w->work = (SpinTradeProcWork *)param;
    w->comm = w->work ? w->work->comm : nullptr;
    if (w->work) w->work->receipt = w;
    // The gathering starts out expecting the parent and one child; joins and leaves correct the
    // number later.
    if (w->comm) w->comm->expected = 2;
    // 0 or more would count as a remembered number, so the cleared memory is not enough here.
    w->rememberedCount = -1;
    QJL_WipeSet(0, WIPE_BRIGHTNESS_IN, WIPE_BRIGHTNESS_IN, WIPE_BLACK, 16, 1, HEAP);
    InitScreen(w);
    if (w->comm) SpinTradeComm_AddCommands(w->comm);
    QJL_NetSetIconScreen(1, HEAP);
    (*seq)++;
    return 0;
  }
  (void)work;
  return 1;
}

int SpinTradeReceipt_Main(QJL_Proc *, int *, void *, void *work) {
  Work *w = (Work *)work;
  UnionApp *app = App(w);
  // A console that has gone cannot finish its leave, so its bit is dropped; otherwise Settling
  // would stay TRUE. With 0110 pending and 0011 joined, 0010 remains.
  if (Parent() && w->comm && w->comm->pendingLeave) w->comm->pendingLeave &= JoinedSet(w);
  switch (w->state) {
  case 0:
    // Nobody is let in and no callback is set until the screen has faded in.
    if (!QJL_WipeIsFinished()) break;
    w->state = 1;
    if (app) {
      UnionApp_OpenEntry(app);
      UnionApp_SetCallbacks(app, SpinTradeReceipt_OnJoin, SpinTradeReceipt_OnLeave, w);
    }
    break;
  case 1:
    RunStep(w);
    // While the names are frozen the list and the figures' states stay as they are.
    if (!w->comm || !w->comm->namesFrozen) UpdateMembers(w);
    UpdateActors(w);
    // RunStep may just have started a fade. The state is tested again because
    // SpinTradeReceipt_CheckMembers could set state 2 and undo it.
    if (Parent() && w->state == 1) SpinTradeReceipt_CheckMembers(w);
    break;
  // The parent is alone: only the steps that lead to the end run, with no more member checks.
  case 2: RunStep(w); break;
  case 3:
    if (!QJL_WipeIsFinished()) break;
    // A start ends here and leaves the commands registered. Every other ending removes them and
    // waits in state 4 for the union application.
    if (w->started) return 1;
    SpinTradeComm_RemoveCommands();
    if (app) UnionApp_RequestStart(app);
    w->state = 4;
    break;
  case 4:
    if (!app || UnionApp_IsStarted(app)) return 1;
    break;
  default: break;
  }
  // A link error ends the process too, but not in the middle of a wipe.
  if (QJL_WipeIsFinished() && QJL_NetErrCheck()) return 1;
  if (w->unit) ClActSys_Draw();
  if (w->tasks) QJL_TCBExMgrUpdate((QJL_TCBExMgr *)w->tasks);
  if (w->printQueue) PrintQueue_Main(w->printQueue);
  return 0;
}

int SpinTradeReceipt_Exit(QJL_Proc *proc, int *, void *, void *work) {
  Work *w = (Work *)work;
  UnionApp *app = App(w);
  // The callbacks hold a pointer to this work, so they are cleared before anything is freed.
  if (app) UnionApp_SetCallbacks(app, nullptr, nullptr, nullptr);
  FreeScreen(w);
  GX_SetDispSelect(1);
  // The results move to the shared work, which outlives this process; the outer process reads
  // started from it.
  if (SpinTradeProcWork *p = w->work) {
    p->started = w->started;
    p->memberCount = SpinTradeReceipt_CountMembers(w);
    p->joined = JoinedSet(w);
    p->receipt = nullptr;
  }
  // The work lies in this heap, so it is released before the heap is deleted.
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(HEAP);
  return 1;
}

// Counts the profiles that are available, while JoinedCount counts bits of the joined set. The two
// can differ for a while, which is why several steps wait until they match.
u32 SpinTradeReceipt_CountMembers(const SpinTradeReceiptWork *w) {
  u32 n = 0;
  for (u32 i = 0; i < SPIN_TRADE_MACHINES; i++)
    if (App(w) && UnionApp_GetMember(App(w), i)) n++;
  return n;
}

void SpinTradeReceipt_CheckMembers(SpinTradeReceiptWork *w) {
  UnionApp *app = App(w);
  const u32 m = SpinTradeReceipt_CountMembers(w);
  // More profiles than expected means that someone came in early. The closed flag keeps CheckKeys
  // from opening the entry until the numbers fit again.
  if (m > Expected(w)) {
    if (app && UnionApp_CloseEntry(app)) w->closed = 1;
  } else {
    w->closed = 0;
  }
  if (m == w->lastMembers) return;
  if (m == 1) {
    // One profile alone is not proof; the joined set must show only the parent as well. If it does
    // not yet, lastMembers stays unchanged and the next call tests again.
    if (JoinedCount(w) <= 1 && JoinedSet(w) <= 1) {
      w->step = ST_NO_MEMBERS_MSG_WAIT;
      ReleaseDialog(w);
      w->state = 2;
    }
    return;
  }
  // Only a drop corrects the expected number, as from 4 members to 3; a rise is handled by
  // SpinTradeReceipt_SetSeqOnJoin.
  if (m >= 2 && m <= 4 && m < w->lastMembers && w->comm) w->comm->expected = JoinedCount(w);
  w->lastMembers = m;
}

void SpinTradeReceipt_RunStep(SpinTradeReceiptWork *w) { RunStep(w); }

void SpinTradeReceipt_SetSeqOnJoin(SpinTradeReceiptWork *w, u32, u32 netId) {
  // Only the idle step is interrupted. A join during a message or question leaves that step alone
  // but still updates the counts below.
  if (w->step == ST_MAIN) {
    SetName(w, 0, netId);
    w->step = ST_JOINED;
  }
  if (w->comm) {
    w->comm->expected = JoinedCount(w);
    w->comm->pendingLeave = 0;
  }
}

// Accepts only the steps listed; any other number is ignored. The cases that replace a question
// also close its dialog.
void SpinTradeReceipt_SetSeq(SpinTradeReceiptWork *w, u32 step, u32 netId) {
  switch (step) {
  case ST_CANCEL_OK:
  case ST_CANCEL_REFUSED: w->step = step; break;
  case ST_PARENT_CANCEL_MSG:
    ReleaseDialog(w);
    w->step = step;
    break;
  case ST_START:
    // Text still being printed is halted, so it does not run on during the fade.
    if (w->stream && PrintStream_GetState(w->stream) == STREAM_PRINTING) PrintStream_Pause(w->stream);
    ReleaseDialog(w);
    w->step = step;
    break;
  case ST_MEMBER_LEFT:
    if (w->leaveRequest) return;
    SetName(w, 0, netId);
    // The name is set even for this console's own id, but its step does not change.
    if (netId == Own()) return;
    ReleaseDialog(w);
    // The leave is complete, so the member's bit is cleared: net id 2 removes 0100. The range test
    // keeps the shift within the mask.
    if (Parent() && w->comm && netId < SPIN_TRADE_MACHINES) w->comm->pendingLeave &= ~(1u << netId);
    w->step = step;
    break;
  default: break;
  }
}

void SpinTradeReceipt_OnJoin(u32 netId, const UnionAppProfile *, void *work) {
  Work *w = (Work *)work;
  // Only the parent announces a join, so the command is sent once rather than by each console.
  if (!Parent() || !w || !w->comm || netId >= SPIN_TRADE_MACHINES) return;
  const u8 id = (u8)netId;
  SpinTradeComm_Send(w->comm, SPIN_TRADE_COMMAND_BASE, &id, 1);
}

// Nothing to do here: UpdateMembers and SpinTradeReceipt_CheckMembers notice a leave by comparing
// the members on each call.
void SpinTradeReceipt_OnLeave(u32, const UnionAppProfile *, void *) {}

} // namespace QZ_NS
