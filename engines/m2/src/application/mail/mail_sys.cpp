// The mail tool's parameter records and the mail writer: an edit copy of the
// mail, the mail screen as a child process, and the sentence input between
// two runs of it for the sentence or stamp the player chose.
#include "m2/mail_sys.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/bg_sys.h"
#include "m2/main.h"
#include "m2/font.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/mail.h"
#include "m2/ovl.h"
#include "m2/palette_fade.h"
#include "m2/qms_input.h"
#include "m2/qms_iparam.h"
#include "m2/record.h"
#include "m2/save_control.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_speed.h"
#include "m2/vsk.h"
#include "m2/wipe.h"

namespace QZ_NS {

// For design d and sentence i, the fixed sentence's number or 255.
QZ_MACHDATA u8 sMailSysPresetSentences[12][3] = {};
QZ_ASSET(QZ_GAME_CODE, "mail_sys_sMailSysPresetSentences", sMailSysPresetSentences, "u8")
// Sentences 0-2, the stamp, the quit button, the finish button; a terminator.
QZ_MACHDATA u8 sMailSysTouchRects[7][4] = {};
QZ_ASSET(QZ_GAME_CODE, "mail_sys_sMailSysTouchRects", sMailSysTouchRects, "u8")

QZ_MACHDATA PROC_FUNCTIONS MAILSYS_PROC_FUNCTIONS = {MailSys_ProcInit, MailSys_ProcMain, MailSys_ProcExit};
QZ_MACHDATA PROC_FUNCTIONS sMailSysEditProc = {MailSys_EditInit, MailSys_EditMain, MailSys_EditExit};
QZ_MACHDATA PROC_FUNCTIONS sMailSysQMSInputProc = {QMSInput_Init, QMSInput_Main, QMSInput_Exit};

namespace {

// The BLINK_TOP value bounds the highlight counter, which climbs from 0 to 25 and falls back to 0,
// so one full pulse takes 50 updates.
enum : u32 {
  P_MAIL = 167,
  SAVE_BLOCK_RECORDS = 38,
  FONT_ARCHIVE = 23,
  NAME_CHARS = 16,
  SE_MOVE = 1356,
  SE_DECIDE = 1357,
  SE_CLOSE = 1358,
  SE_CANCEL = 1361,
  MSG_INCOMPLETE = 2,
  MSG_QUIT = 3,
  BLINK_TOP = 25,
};
enum : u32 { PHASE_VIEW = 0, PHASE_WRITE = 1, PHASE_NOTICE = 2, PHASE_CANCEL = 3 };

// A design past the stationery table is read as the first design.
u8 Design(u32 d) { return d < MAIL_DESIGNS ? (u8)d : 0; }

// The record itself is taken from the tail of the heap, while its mail is created with the plain
// heap id. A null gd is accepted and leaves saveControl and mailBox null, so later users of those
// fields must test them. Zeroing the record means it starts out as not written.
MailToolParam *NewParam(GameData *gd, u16 mode, HeapID heap) {
  MailToolParam *p = (MailToolParam *)QJL_HeapAlloc((HeapID)(heap | HEAPID_TAIL), sizeof(MailToolParam), TRUE);
  std::memset(p, 0, sizeof *p);
  p->mode = mode;
  p->saveControl = gd ? GameData_GetSaveControl(gd) : nullptr;
  p->mailBox = gd ? MailBox_GetFromGameData(gd) : nullptr;
  p->mail = CreateMailData(heap);
  return p;
}

// Builds the working copy that the screen and the sentence input change. The record's own mail
// stays untouched until EndWrite copies the result back, so leaving the writer discards the edits
// simply by not copying.
MailSysEdit *MailSys_CreateEdit(const MailToolParam *p, HeapID heap) {
  MailSysEdit *e = (MailSysEdit *)QJL_HeapAlloc(heap, sizeof(MailSysEdit), TRUE);
  std::memset(e, 0, sizeof *e);
  MailData *m = p->mail;
  e->trainerId = m->trainerId;
  e->region = m->region;
  e->version = m->version;
  // When writing, the design comes from the record, because the new mail was set up with
  // MAIL_DESIGN_NONE. When viewing, the mail already knows its design. Design() keeps the number
  // inside the preset table and the archive ranges that are indexed with it later.
  e->design = Design(p->mode == MAIL_MODE_WRITE ? p->design : m->design);
  e->name = QJL_StrBufCreate(NAME_CHARS, heap);
  QJL_StrBufLoadFixedString(e->name, m->name, MAIL_NAME_CHARS);
  for (u32 i = 0; i < MAIL_SENTENCES; i++) QMSData_Copy(&e->sentences[i], (const QMSData *)m->sentences[i]);
  e->stampWord = m->stampWord;
  e->status = (s16)p->mode;
  return e;
}

// Prepares the sentence input for the item the screen stored in the edit copy. There are three
// cases: the stamp asks for a single word, a preset sentence is passed in at creation as a
// sentence to complete, and a free sentence is set afterwards as the starting choice.
void MailSys_StartQMSInput(MailSysWork *w) {
  MailSysEdit *e = w->edit;
  SaveControl *save = w->param->saveControl;
  const u32 item = e->item;
  if (item >= MAIL_ITEM_STAMP) {
    QMSData_Clear(&w->temp);
    QMSData_SetSentence(&w->temp, MAIL_STAMP_TYPE, 0);
    QMSData_SetWord(&w->temp, 0, e->stampWord);
    w->input = QMSIParam_Create(QMSI_MODE_WORD, 0, nullptr, TRUE, save, w->heapId);
    QMSIParam_SetWord(w->input, e->stampWord);
  } else if (e->presetFlags[item]) {
    // A preset sentence is handed over through the copy in w->temp, so the edit copy keeps its old
    // words until the input has ended without being cancelled.
    QMSData_Copy(&w->temp, &e->sentences[item]);
    w->input = QMSIParam_Create(QMSI_MODE_SENTENCE, 0, &w->temp, TRUE, save, w->heapId);
  } else {
    w->input = QMSIParam_Create(QMSI_MODE_SENTENCE, 0, nullptr, TRUE, save, w->heapId);
    if (QMSData_IsNotEmpty(&e->sentences[item])) {
      QMSIParam_SetSentence(w->input, &e->sentences[item]);
    } else {
      // An unused free sentence still gets a starting value, an initialised empty one, rather than
      // being left unset.
      QMSData empty;
      QMSData_Init(&empty, 0);
      QMSIParam_SetSentence(w->input, &empty);
    }
  }
}

// Copies the edit back into the record's mail, and only when the player finished. After leaving,
// written is 0 and MailTool_GiveMail refuses the record. In view mode nothing is changed.
void EndWrite(MailSysWork *w) {
  MailToolParam *p = w->param;
  MailSysEdit *e = w->edit;
  if (p->mode != MAIL_MODE_WRITE) return;
  if (e->status != MAILSYS_STATUS_FINISHED) {
    p->written = 0;
    return;
  }
  for (u32 i = 0; i < MAIL_SENTENCES; i++) MailData_SetMessage(p->mail, &e->sentences[i], i);
  MailData_SetStampWord(p->mail, e->stampWord);
  MailData_SetDesign(p->mail, e->design);
  // The play record counts finished mails only, and is skipped when the record was made without
  // game data.
  if (p->saveControl)
    RecordAddOne((RecordBlock *)SaveControl_GetBlockPtr(p->saveControl, SAVE_BLOCK_RECORDS), MAIL_PLAY_RECORD);
  // Set last, once the mail holds its sentences, stamp word and design, since this flag is what
  // lets the mail be given to a creature.
  p->written = 1;
}

} // namespace

// ---------------------------------------------------------------- the parameter records

MailToolParam *MailTool_CreateWriteParam(GameData *gd, u32 source, u8 partyPos, u8 design, HeapID heap) {
  // The design is stored as given and checked later, when the edit copy is made. The mail is
  // filled in for the player but keeps MAIL_DESIGN_NONE until the writer finishes.
  MailToolParam *p = NewParam(gd, MAIL_MODE_WRITE, heap);
  p->source = source;
  p->partyPos = partyPos;
  p->design = design;
  if (gd) MailData_InitForPlayer(p->mail, MAIL_DESIGN_NONE, 0, gd);
  return p;
}

MailToolParam *MailTool_CreateVoskelViewParam(GameData *gd, PartyVsk *creature, HeapID heap) {
  // Without a creature the mail stays as CreateMailData made it.
  MailToolParam *p = NewParam(gd, MAIL_MODE_VIEW, heap);
  if (creature) VoskParty_GetParam(creature, P_MAIL, p->mail);
  return p;
}

// Shows stationery that has no message yet: the mail is a new one and just its design is set, with
// numbers past the table falling back to design 0.
MailToolParam *MailTool_CreateItemViewParam(GameData *gd, u32 design, HeapID heap) {
  MailToolParam *p = NewParam(gd, MAIL_MODE_VIEW, heap);
  p->mail->design = Design(design);
  return p;
}

u32 MailTool_IsWritten(const MailToolParam *param) { return param ? param->written : 0; }

// Returns FALSE and changes nothing unless the writer finished. The record is not freed here, so
// the caller still has to pass it to MailTool_FreeParam.
BOOL MailTool_GiveMail(MailToolParam *param, PartyVsk *creature) {
  if (!param || !param->written || !creature) return FALSE;
  VoskParty_SetParam(creature, P_MAIL, param->mail);
  return TRUE;
}

void MailTool_FreeParam(MailToolParam *param) {
  if (!param) return;
  // The mail goes first because its pointer is stored in the record.
  if (param->mail) QJL_HeapFree(param->mail);
  QJL_HeapFree(param);
}

// ---------------------------------------------------------------- the writer process

int MailSys_ProcInit(QJL_Proc *proc, int *, void *param, void *) {
  // The heap must exist before the work area, which is allocated from it along with the edit copy
  // and the child process manager.
  QJL_HeapCreateChild(1, MAILSYS_HEAP, MAILSYS_HEAP_SIZE);
  MailSysWork *w = (MailSysWork *)QJL_ProcInitSubsystem(proc, sizeof(MailSysWork), MAILSYS_HEAP);
  std::memset(w, 0, sizeof *w);
  w->heapId = MAILSYS_HEAP;
  w->param = (MailToolParam *)param;
  // Made once per writer, not once per screen, so that sentences already chosen survive each trip
  // through the sentence input.
  w->edit = MailSys_CreateEdit(w->param, MAILSYS_HEAP);
  w->procs = QJL_ProcMgrCreate(MAILSYS_HEAP);
  return 1;
}

// Loops between two child processes. Step 0 starts the screen, 1 waits for it, 3 starts the
// sentence input, 4 collects its result and returns to 0. Step 2 is the way out. For example,
// picking one sentence and then finishing runs 0, 1, 3, 4, 0, 1, 2.
int MailSys_ProcMain(QJL_Proc *, int *, void *, void *work) {
  MailSysWork *w = (MailSysWork *)work;
  const BOOL running = QJL_ProcMgrUpdate(w->procs) != 0;
  switch (w->step) {
  case 0:
    // The status field carries data both ways: the mode going into the screen, the outcome coming
    // back. It has to be set again on each pass, because after an edit it still holds the number
    // of the chosen item.
    w->edit->status = (s16)w->param->mode;
    QJL_ProcMgrQueueProc(w->procs, -1, &sMailSysEditProc, w->edit);
    w->step = 1;
    break;
  case 1:
    if (running) break;
    // Any status other than finished or left is the number of an item to edit, so item numbers
    // must never equal either of those two values.
    w->step = w->edit->status == MAILSYS_STATUS_FINISHED || w->edit->status == MAILSYS_STATUS_LEFT ? 2 : 3;
    break;
  case 2:
    EndWrite(w);
    return 1;
  case 3:
    // The overlay has to be loaded before the input process is queued, and stays loaded until that
    // process has ended and its record is freed.
    QJL_OvlLoad(MAILSYS_QMS_OVERLAY);
    MailSys_StartQMSInput(w);
    QJL_ProcMgrQueueProc(w->procs, -1, &sMailSysQMSInputProc, w->input);
    w->step = 4;
    break;
  case 4:
    if (running) break;
    // A cancelled input leaves the edit copy as it was. Otherwise the result replaces the stamp
    // word or the sentence the item names.
    if (!QMSIParam_IsCanceled(w->input)) {
      if (w->edit->item >= MAIL_ITEM_STAMP)
        w->edit->stampWord = QMSIParam_GetWord(w->input);
      else
        QMSIParam_GetSentence(w->input, &w->edit->sentences[w->edit->item]);
    }
    QMSIParam_Free(w->input);
    // Cleared so that MailSys_ProcExit does not free the same record again.
    w->input = nullptr;
    QJL_OvlUnload(MAILSYS_QMS_OVERLAY);
    w->step = 0;
    break;
  default: return 1;
  }
  return 0;
}

// The edit copy and the input record are reached through the work area, so they are freed before
// it is released. The heap that held them is deleted last. The parameter record belongs to the
// caller and is left alone.
int MailSys_ProcExit(QJL_Proc *proc, int *, void *, void *work) {
  MailSysWork *w = (MailSysWork *)work;
  QJL_ProcMgrFree(w->procs);
  if (w->input) QMSIParam_Free(w->input);
  QJL_StrBufFree(w->edit->name);
  QJL_HeapFree(w->edit);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(MAILSYS_HEAP);
  return 1;
}

// ---------------------------------------------------------------- presets and completeness

void MailSys_InitPresets(MailSysEdit *e) {
  // Runs each time the screen opens. A fixed sentence is put in only where the slot is empty, so
  // words the player added to it on an earlier pass are kept. The flags are set again whether or
  // not the slot was filled.
  const u8 *presets = sMailSysPresetSentences[Design(e->design)];
  for (u32 i = 0; i < MAIL_SENTENCES; i++) {
    if (!QMSData_IsNotEmpty(&e->sentences[i]) && presets[i] != MAIL_PRESET_NONE)
      QMSData_InitWithSentence(&e->sentences[i], MAIL_PRESET_TYPE, presets[i]);
    e->presetFlags[i] = presets[i] != MAIL_PRESET_NONE;
  }
}

// Decides whether the mail may be finished. Each preset sentence needs its word slots filled, and
// if there are free sentences at least one of them must be used. With one preset, completed, and
// two free sentences, filling either free one is enough; leaving both empty returns TRUE. The
// stamp is not required.
BOOL MailSys_IsIncomplete(const MailSysEdit *e, HeapID heap) {
  u32 presets = 0;
  BOOL anyFree = FALSE;
  for (u32 i = 0; i < MAIL_SENTENCES; i++) {
    const QMSData *s = &e->sentences[i];
    if (!e->presetFlags[i]) {
      if (QMSData_IsNotEmpty(s)) anyFree = TRUE;
      continue;
    }
    presets++;
    u32 words = GetSentenceWordCount(s->type, s->id, heap);
    // Keeps the loop inside the word slots a sentence has, whatever count the sentence reports.
    if (words > QMS_WORD_SLOTS) words = QMS_WORD_SLOTS;
    for (u32 k = 0; k < words; k++)
      if (s->words[k] == QMS_NONE) return TRUE;
  }
  // With three presets there is no free sentence to demand, so the completed words alone decide.
  return presets < MAIL_SENTENCES && !anyFree;
}

// ---------------------------------------------------------------- the cursor blink

void MailSys_ResetBlink(MailSysScreen *s) {
  // Strength 0 puts the item's own colour back. The counter restarts at 0 and rising, so the next
  // pulse begins from the plain colour.
  MailView_SetBlinkColour(s, s->blinkItem, 0);
  s->blinkCounter = 0;
  s->blinkDown = 0;
}

// Called once per update of the blink task. It holds still in touch mode and while the quit
// question is open, so whoever enters those states must clear the highlight with
// MailSys_ResetBlink.
void MailSys_UpdateBlink(MailSysScreen *s) {
  if (s->touchMode || s->quitOpen) return;
  if (s->blinkItem != s->blinkTarget) {
    // The old item is restored before the switch, as nothing else would take the highlight off it.
    // The counter is not reset, so the pulse carries on at the new item.
    MailView_SetBlinkColour(s, s->blinkItem, 0);
    s->blinkItem = s->blinkTarget;
  }
  // Halving the counter gives strengths 0 to 12. At counter 25 the strength is 25 / 2 = 12.
  MailView_SetBlinkColour(s, s->blinkItem, s->blinkCounter / 2);
  if (!s->blinkDown) {
    // The direction flips one step early because the counter still moves afterwards: 24 sets the
    // flag and becomes 25, and on the way down 1 clears it and becomes 0.
    if (s->blinkCounter == BLINK_TOP - 1) s->blinkDown = 1;
    s->blinkCounter++;
  } else {
    if (s->blinkCounter == 1) s->blinkDown = 0;
    s->blinkCounter--;
  }
}

// The pulse stops updating in touch mode, so without this reset the item would stay lit at its
// last strength.
void MailSys_OnTouchMode(MailSysScreen *s) { MailSys_ResetBlink(s); }
void MailSys_OnKeyMode(MailSysScreen *) {}

// ---------------------------------------------------------------- the mail screen process

namespace {

void SetButtonsForCursor(MailSysScreen *s) {
  // With the cursor on a sentence or the stamp, both buttons are shown inactive.
  MailView_SetButtonsActive(s, s->cursor == MAIL_CURSOR_FINISH, s->cursor == MAIL_CURSOR_QUIT);
}

void EnterTouchMode(MailSysScreen *s) {
  // The hooks are set by the view only for writing, so viewing a mail just records the mode.
  s->touchMode = TRUE;
  if (s->onTouchMode) s->onTouchMode(s);
}
void EnterKeyMode(MailSysScreen *s) {
  s->touchMode = FALSE;
  if (s->onKeyMode) s->onKeyMode(s);
}

// A chosen item closes the screen and the sentence input follows.
BOOL EditItem(MailSysScreen *s, u32 item) {
  // The item is kept so the screen can reopen with its cursor there; the status tells the writer
  // process which way to go.
  s->edit->item = (u8)item;
  s->edit->status = (s16)item;
  QJL_SndSEPlay(SE_DECIDE);
  return TRUE;
}

// Returns TRUE to close the screen. An incomplete mail moves to the notice phase instead and keeps
// the screen open.
BOOL Finish(MailSysScreen *s, BOOL touched) {
  if (MailSys_IsIncomplete(s->edit, MAILSYS_SCREEN_HEAP)) {
    QJL_SndSEPlay(SE_CANCEL);
    s->phase = PHASE_NOTICE, s->subStep = 0;
    return FALSE;
  }
  s->edit->status = MAILSYS_STATUS_FINISHED;
  s->edit->item = 0;
  s->edit->cursorSub = 0;
  QJL_SndSEPlay(SE_CLOSE);
  // With keys the cursor has already made the finish button active. A touch does not move the
  // cursor there, so it is done here before the flash.
  if (touched) MailView_SetButtonsActive(s, TRUE, FALSE);
  MailView_FlashButton(s, 0);
  return TRUE;
}

void ToQuit(MailSysScreen *s) {
  QJL_SndSEPlay(SE_CANCEL);
  s->phase = PHASE_CANCEL, s->subStep = 0;
}

// One key is handled per frame, in the order A, B, START, DOWN, UP. START just moves the cursor to
// the finish button; the player still has to press A.
BOOL MailSys_PhaseKeys(MailSysScreen *s, u32 trg) {
  if (trg & KEY_A) {
    if (s->cursor <= MAIL_ITEM_STAMP) return EditItem(s, s->cursor);
    if (s->cursor == MAIL_CURSOR_FINISH) return Finish(s, FALSE);
    ToQuit(s);
    return FALSE;
  }
  if (trg & KEY_B) {
    // The cursor moves as well, so if the player decides to stay it rests on the quit button.
    s->cursor = s->blinkTarget = MAIL_CURSOR_QUIT;
    ToQuit(s);
    return FALSE;
  }
  if (trg & KEY_START) {
    s->cursor = MAIL_CURSOR_FINISH;
    s->edit->cursorSub = 0;
  } else if (trg & KEY_DOWN) {
    s->cursor = (u8)((s->cursor + 1) % 6);
  } else if (trg & KEY_UP) {
    // Adding 5 steps back one place with wrap-around: from 0 it gives 5, from 3 it gives 2.
    // Subtracting 1 at position 0 would give -1, which is 255 as a u8.
    s->cursor = (u8)((s->cursor + 5) % 6);
  } else {
    return FALSE;
  }
  QJL_SndSEPlay(SE_MOVE);
  SetButtonsForCursor(s);
  s->blinkTarget = s->cursor;
  return FALSE;
}

BOOL MailSys_PhaseTouch(MailSysScreen *s) {
  const int r = QJL_HIDGetTouchPressedRect(&sMailSysTouchRects[0][0]);
  if (r < 0) return FALSE;
  if (r <= (int)MAIL_ITEM_STAMP) {
    s->cursor = s->blinkTarget = (u8)r;
    return EditItem(s, (u32)r);
  }
  // The touch rectangles have their own order, with quit at 4, so the index must not be used as a
  // cursor position beyond the stamp.
  if (r == 4) {
    ToQuit(s);
    return FALSE;
  }
  return Finish(s, TRUE);
}

// A key or a touch closes the mail. The status is still the one MailSys_EditInit set, so the
// writer process ends without opening the sentence input.
BOOL MailSys_PhaseView(MailSysScreen *s) {
  if (GCTX_HIDGetPressedKeys() & KEY_MASK) {
    EnterKeyMode(s);
  } else if (QJL_HIDIsTouchPressed()) {
    EnterTouchMode(s);
  } else {
    return FALSE;
  }
  QJL_SndSEPlay(SE_CLOSE);
  return TRUE;
}

BOOL MailSys_PhaseWrite(MailSysScreen *s) {
  const u32 held = GCTX_HIDGetHeldKeys() & KEY_MASK;
  // Switching needs one kind of input without the other; if both are held the mode stays. A new
  // touch goes on to MailSys_PhaseTouch in the same frame, so it can already choose an item.
  if (!s->touchMode && !held && QJL_HIDIsTouchHeld()) {
    EnterTouchMode(s);
  } else if (s->touchMode && !QJL_HIDIsTouchHeld() && held) {
    EnterKeyMode(s);
    return FALSE;  // the switching key does nothing more
  }
  if (!s->touchMode) return MailSys_PhaseKeys(s, GCTX_HIDGetPressedKeys());
  return MailSys_PhaseTouch(s);
}

// Flashes the finish button, prints the notice, waits for A or a touch, then returns to the phase
// the screen opened with. Presses made while the text is still printing are ignored.
BOOL MailSys_PhaseNotice(MailSysScreen *s) {
  switch (s->subStep) {
  case 0:
    MailView_FlashButton(s, 0);
    MailView_SetButtonsActive(s, TRUE, FALSE);
    s->subStep = 1;
    break;
  case 1:
    if (!MailView_IsFlashDone(s, 0)) break;
    MailView_SetButtonsActive(s, TRUE, FALSE);
    MailSys_ShowMessage(s, MSG_INCOMPLETE);
    s->subStep = 2;
    break;
  case 2:
    if (!MailView_IsMessageDone(s)) break;
    if (!(GCTX_HIDGetPressedKeys() & KEY_A) && !QJL_HIDIsTouchPressed()) break;
    s->subStep = 3;
    break;
  default:
    MailView_ClearMessage(s);
    MailSys_ResetBlink(s);
    s->phase = s->savedPhase;
    s->subStep = 0;
    break;
  }
  return FALSE;
}

// Flashes the quit button, asks the question, then opens the yes/no menu once the text is
// complete. Yes ends the screen; no undoes the darkening and brings the buttons back.
BOOL MailSys_PhaseCancel(MailSysScreen *s) {
  switch (s->subStep) {
  case 0:
    MailView_SetButtonsActive(s, FALSE, TRUE);
    MailView_FlashButton(s, 1);
    s->subStep = 1;
    break;
  case 1:
    if (!MailView_IsFlashDone(s, 1)) break;
    MailView_SetButtonsActive(s, FALSE, TRUE);
    // This flag stops the pulse, and the reset below takes off the highlight that would otherwise
    // remain behind the question.
    s->quitOpen = TRUE;
    MailSys_ShowMessage(s, MSG_QUIT);
    MailSys_ResetBlink(s);
    s->subStep = 2;
    break;
  case 2:
    if (!MailView_IsMessageDone(s)) break;
    MailView_OpenQuitMenu(s);
    MailView_Darken(s, TRUE);
    MailView_ShowButtons(s, FALSE);
    s->subStep = 3;
    break;
  default: {
    const s32 answer = MailView_UpdateQuitMenu(s);
    // A negative answer means the menu is still open or flashing.
    if (answer < 0) break;
    MailView_ClearMessage(s);
    if (answer == 0) {
      s->edit->status = MAILSYS_STATUS_LEFT;
      return TRUE;
    }
    MailView_Darken(s, FALSE);
    MailView_ShowButtons(s, TRUE);
    s->quitOpen = FALSE;
    s->phase = s->savedPhase;
    s->subStep = 0;
    break;
  }
  }
  return FALSE;
}

typedef BOOL (*MailSysPhaseFunc)(MailSysScreen *s);
// View, write, notice, cancel.
QZ_MACHDATA MailSysPhaseFunc sMailSysPhaseFuncs[4] = {MailSys_PhaseView, MailSys_PhaseWrite, MailSys_PhaseNotice,
                                                        MailSys_PhaseCancel};

// A phase past the table runs the cancel phase.
BOOL RunPhase(MailSysScreen *s) { return sMailSysPhaseFuncs[s->phase < PHASE_CANCEL ? s->phase : PHASE_CANCEL](s); }

void VBlank(QJL_TCB *, void *work) { MailView_VBlank((MailSysScreen *)work); }

void StartFade(MailSysScreen *s, u8 from, u8 to) {
  // Fades toward black between strengths 0 and 16. The fade runs on the blink task manager, which
  // MailView_PerFrame updates. Without a fade object nothing starts, and FadeRunning reports FALSE
  // so the states move on.
  if (s->fade) PaletteFade_StartFade(s->fade, 1u << 0 | 1u << 2, 0xFFFF, (s8)-1, from, to, 0x0000, s->blinkTasks);
}

BOOL FadeRunning(MailSysScreen *s) { return s->fade && PaletteFade_GetActiveMask(s->fade) != 0; }

void HideAll(void) {
  QJL_BGSysDisableAllA();
  QJL_BGSysDisableAllB();
}

// The screen's states; true once the screen is unloaded.
BOOL MailSys_Update(MailSysScreen *s) {
  BOOL done = FALSE;
  switch (s->state) {
  case 0:
    HideAll();
    Wipe_SetCovered(0);
    Wipe_HideWindows(0), Wipe_HideWindows(1);
    s->state = 1;
    break;
  case 1:
    // Loading is spread over four calls, so this state lasts several frames.
    if (!MailView_Load(s)) break;
    // Added only after loading, since the callback transfers the palette and updates the sprites
    // the view has just made.
    s->vblank = QJL_VBlankTCBAdd(VBlank, s, 16);
    QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
    GX_SetMasterBrightness(0);
    GXS_SetMasterBrightness(0);
    G2_SetBlendAlpha(PLANE_BG2, PLANE_BG3, 28, 4);
    StartFade(s, 16, 0);
    s->state = 2;
    break;
  case 2:
    if (!FadeRunning(s)) s->state = 3;
    break;
  case 3:
    // The phase function has already stored the outcome in the edit copy, so all that is left is
    // the fade to black.
    if (RunPhase(s)) {
      StartFade(s, 0, 16);
      s->state = 4;
    }
    break;
  case 4:
    if (FadeRunning(s)) break;
    Wipe_SetCovered(0);
    // Removed one state before MailView_Unload, so no vertical blank can reach the sprite system
    // after it is deleted.
    if (s->vblank) QJL_TCBRemove(s->vblank), s->vblank = nullptr;
    HideAll();
    s->state = 5;
    break;
  default:
    MailView_Unload(s);
    done = TRUE;
    break;
  }
  // After unloading, the view must not run again. Sentences are drawn from the fade-in to the
  // fade-out, but the buttons update only while the phases run.
  if (!done) MailView_PerFrame(s, s->state >= 2 && s->state <= 4, s->state == 3);
  return done;
}

} // namespace

int MailSys_EditInit(QJL_Proc *proc, int *, void *param, void *) {
  QJL_HeapCreateChild(1, MAILSYS_SCREEN_HEAP, MAILSYS_SCREEN_HEAP_SIZE);
  MailSysScreen *s = (MailSysScreen *)QJL_ProcInitSubsystem(proc, sizeof(MailSysScreen), MAILSYS_SCREEN_HEAP);
  std::memset(s, 0, sizeof *s);
  MailSysEdit *e = (MailSysEdit *)param;
  s->edit = e;
  // The status still holds the mode here. It must be read before the line that overwrites it with
  // the default outcome.
  s->phase = s->savedPhase = e->status == MAIL_MODE_WRITE ? PHASE_WRITE : PHASE_VIEW;
  s->cursor = s->blinkTarget = s->blinkItem = e->item;
  // Leaving is the default result; choosing an item or finishing replaces it.
  e->status = MAILSYS_STATUS_LEFT;
  s->textWait = (u32)TextSpeed_GetCurrentWait();
  MailSys_InitPresets(e);
  s->font = QJL_FontCreate(FONT_ARCHIVE, 0, 0, FALSE, MAILSYS_SCREEN_HEAP);
  s->tasks = QJL_TCBExMgrCreate(MAILSYS_SCREEN_HEAP, MAILSYS_SCREEN_HEAP, 32, 32);
  s->touchMode = FALSE;
  QJL_BGSysCreate(MAILSYS_SCREEN_HEAP);
  return 1;
}

int MailSys_EditMain(QJL_Proc *, int *, void *, void *work) { return MailSys_Update((MailSysScreen *)work) ? 1 : 0; }

// The edit copy is not freed, because it belongs to the writer process and is used again after the
// screen closes.
int MailSys_EditExit(QJL_Proc *proc, int *, void *, void *work) {
  MailSysScreen *s = (MailSysScreen *)work;
  QJL_BGSysFree();
  QJL_TCBExMgrFree(s->tasks);
  QJL_FontFree(s->font);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(MAILSYS_SCREEN_HEAP);
  return 1;
}

} // namespace QZ_NS
