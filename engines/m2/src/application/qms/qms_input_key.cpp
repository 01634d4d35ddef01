// The sentence input's keys and touches in each area: the edit area of each
// input mode with its two command buttons, the category area in group and
// initial mode, and the word window with its scroll bar.
#include "m2/qms_input.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/key.h"
#include "m2/snd.h"

namespace QZ_NS {

namespace {
enum : u16 {
  SE_CURSOR = 1352,
  SE_MODE = 1355,
  SE_DECIDE = 1356,
  SE_BACK = 1361,
  SE_DELETE = 1363,
  SE_REFUSED = 1367,
  SE_SENTENCE = 1636,
};
// The word window shows ROWS rows of two words, and a page step moves by the same six rows.
// Sentence tabs lie below TAB_TOP, each TAB_WIDTH wide, starting one tab width in from the left
// edge.
enum : u32 {
  ROWS = 6,
  GROUP_ROWS = 4,
  GROUP_COLUMNS = 3,
  TAB_TOP = 168,
  TAB_WIDTH = 24,
  SENTENCE_TYPES = 5,
};
}  // namespace

// Where each direction leads from one group. An entry is a group index or QMSI_CURSOR_RETURN;
// MoveGroupCursor takes anything else as no move.
struct GroupMoves {
  u8 up, down, left, right;
};

// In these rect tables the row number is the meaning: the touch code branches on the row that the
// hit test returns, so the order of rows must match those branches. In both word tables row 0
// decides, row 1 cancels and the slots start at row 2.
QZ_MACHDATA static u8 sQMSInputWordSingleRects[4][4];
QZ_ASSET(QZ_GAME_CODE, "qms_input_key_sQMSInputWordSingleRects", sQMSInputWordSingleRects, "u8")
QZ_MACHDATA static u8 sQMSInputWordDoubleRects[5][4];
QZ_ASSET(QZ_GAME_CODE, "qms_input_key_sQMSInputWordDoubleRects", sQMSInputWordDoubleRects, "u8")
QZ_MACHDATA static u8 sQMSInputSentenceRects[7][4];
QZ_ASSET(QZ_GAME_CODE, "qms_input_key_sQMSInputSentenceRects", sQMSInputSentenceRects, "u8")
QZ_MACHDATA static u8 sQMSInputCategoryButtonRects[3][4];
QZ_ASSET(QZ_GAME_CODE, "qms_input_key_sQMSInputCategoryButtonRects", sQMSInputCategoryButtonRects, "u8")
QZ_MACHDATA static u8 sQMSInputSearchButtonRects[4][4];
QZ_ASSET(QZ_GAME_CODE, "qms_input_key_sQMSInputSearchButtonRects", sQMSInputSearchButtonRects, "u8")
QZ_MACHDATA static u8 sQMSInputReturnButtonRects[2][4];
QZ_ASSET(QZ_GAME_CODE, "qms_input_key_sQMSInputReturnButtonRects", sQMSInputReturnButtonRects, "u8")
QZ_MACHDATA static u8 sQMSInputWordWinScrollBarRects[2][4];
QZ_ASSET(QZ_GAME_CODE, "qms_input_key_sQMSInputWordWinScrollBarRects", sQMSInputWordWinScrollBarRects, "u8")
QZ_MACHDATA static GroupMoves sQMSInputGroupCursorMoves[QMSI_GROUPS];
QZ_ASSET(QZ_GAME_CODE, "qms_input_key_sQMSInputGroupCursorMoves", sQMSInputGroupCursorMoves, "u8*4")

// ---------------------------------------------------------------- shared

static void Cmd(QMSInputWork *w, u32 command) { QMSIView_SetCommand(w->view, command); }
static BOOL Idle(QMSInputWork *w) { return QMSIView_WaitCommandAll(w->view); }
// TRUE when at least one key of the mask went down. Actions use this, while Repeated serves moves
// that go on while a key is held.
static BOOL Pressed(const QMSInputWork *w, u32 keys) { return (w->trgKeys & keys) != 0; }
static BOOL Repeated(const QMSInputWork *w, u32 keys) { return (w->repeatKeys & keys) != 0; }

// All four edges count as inside. The vertical bounds come before the horizontal ones, although x
// comes before y.
static BOOL Inside(s32 x, s32 y, s32 top, s32 bottom, s32 left, s32 right) {
  return y >= top && y <= bottom && x >= left && x <= right;
}

static BOOL NewTouch(u32 *x, u32 *y) { return QJL_HIDGetTouchPressedPoint(x, y); }

// Switches only when the other kind of input is held and the current kind is not, so holding a key
// and the screen together keeps the present mode. The callback runs after keyMode has its new
// value.
BOOL QMSInput_KeyStatusChange(QMSInputWork *w) {
  if (w->keyMode == QMSI_TOUCH) {
    if (QJL_HIDIsTouchHeld() || GCTX_HIDGetHeldKeys() == 0) return FALSE;
    w->keyMode = QMSI_KEYS;
  } else {
    if (GCTX_HIDGetHeldKeys() != 0 || !QJL_HIDIsTouchHeld()) return FALSE;
    w->keyMode = QMSI_TOUCH;
  }
  if (w->ktChange) w->ktChange(w);
  return TRUE;
}

// The frame's switch test of an area: TRUE when the frame ends on a switch
// to keys (its sound played).
static BOOL SwitchedToKeys(QMSInputWork *w) {
  // A switch to touch returns FALSE, so the same frame still handles that touch. A switch to keys
  // uses up the frame, which keeps the waking key from also moving the cursor.
  if (!QMSInput_KeyStatusChange(w) || w->keyMode != QMSI_KEYS) return FALSE;
  QJL_SndSEPlay(SE_CURSOR);
  return TRUE;
}

// Only picks the sound. The callers go on to their decide step even when the input is incomplete.
static void DecideSound(const QMSInputWork *w) {
  QJL_SndSEPlay(QMSInput_CheckInputComplete(w) ? SE_DECIDE : SE_REFUSED);
}

// The caller passes its own leave step, since the word and sentence procedures number theirs
// differently (5 and 8). The main procedure changes there, once the view is idle.
static void ToCategory(QMSInputWork *w, u32 *seq, u32 waitStep) {
  QJL_SndSEPlay(SE_DECIDE);
  QMSInput_ResetCategoryPos(w);
  Cmd(w, QMSIV_CMD_EDIT_AREA_TO_CATEGORY);
  *seq = waitStep;
}

// ---------------------------------------------------------------- single and double word

enum : u32 { WORD_SLOT = 0, WORD_BUTTONS = 1, WORD_DECIDE = 2, WORD_CANCEL = 3, WORD_BACK = 4, WORD_LEAVE = 5 };

// Handles one key per frame for the slot step and, below the return, for the button step. The
// order of the tests settles which key wins when several go down together.
static void WordKey(QMSInputWork *w, u32 *seq, BOOL two) {
  if (*seq == WORD_SLOT) {
    if (Pressed(w, KEY_UP)) {
      QJL_SndSEPlay(SE_CURSOR);
      w->buttonCursor = 1;
      Cmd(w, QMSIV_CMD_EDIT_AREA_TO_BUTTON);
      *seq = WORD_BUTTONS;
    } else if (Pressed(w, KEY_DOWN | KEY_START)) {
      QJL_SndSEPlay(SE_CURSOR);
      w->buttonCursor = 0;
      Cmd(w, QMSIV_CMD_EDIT_AREA_TO_BUTTON);
      *seq = WORD_BUTTONS;
    } else if (two && Pressed(w, KEY_LEFT)) {
      // At the edge the key is still consumed, but without a sound or a command.
      if (w->editCursor == 1) {
        QJL_SndSEPlay(SE_CURSOR);
        w->editCursor = 0;
        Cmd(w, QMSIV_CMD_MOVE_EDIT_AREA_CURSOR);
      }
    } else if (two && Pressed(w, KEY_RIGHT)) {
      if (w->editCursor == 0) {
        QJL_SndSEPlay(SE_CURSOR);
        w->editCursor = 1;
        Cmd(w, QMSIV_CMD_MOVE_EDIT_AREA_CURSOR);
      }
    } else if (Pressed(w, KEY_B)) {
      QJL_SndSEPlay(SE_BACK);
      // *seq stays at WORD_SLOT, so the procedure resumes on the slot if the cancel does not leave
      // the input.
      QMSInput_SetSubProc(w, QMSInput_SubProcCommandCancel);
    } else if (Pressed(w, KEY_A)) {
      ToCategory(w, seq, WORD_LEAVE);
    }
    return;
  }
  // The button row is a ring: edit area, button 0, button 1, edit area.
  if (Pressed(w, KEY_UP)) {
    QJL_SndSEPlay(SE_CURSOR);
    if (w->buttonCursor == 1) {
      w->buttonCursor = 0;
      Cmd(w, QMSIV_CMD_MOVE_BUTTON_CURSOR);
    } else {
      // editCursor is kept, so in double word mode the cursor returns to the slot it left.
      Cmd(w, QMSIV_CMD_BUTTON_TO_EDIT_AREA_SELECT);
      *seq = WORD_SLOT;
    }
  } else if (Pressed(w, KEY_DOWN)) {
    QJL_SndSEPlay(SE_CURSOR);
    if (w->buttonCursor == 0) {
      w->buttonCursor = 1;
      Cmd(w, QMSIV_CMD_MOVE_BUTTON_CURSOR);
    } else {
      Cmd(w, QMSIV_CMD_BUTTON_TO_EDIT_AREA_SELECT);
      *seq = WORD_SLOT;
    }
  } else if (Pressed(w, KEY_START)) {
    QJL_SndSEPlay(SE_CURSOR);
    w->buttonCursor = 0;
    Cmd(w, QMSIV_CMD_MOVE_BUTTON_CURSOR);
  } else if (Pressed(w, KEY_A) && w->buttonCursor == 0) {
    DecideSound(w);
    *seq = WORD_DECIDE;
  } else if (Pressed(w, KEY_A | KEY_B)) {
    // A on button 0 was taken by the branch above, so this is reached by A on button 1 or by B on
    // either button.
    QJL_SndSEPlay(SE_BACK);
    *seq = WORD_CANCEL;
  }
}

static void WordTouch(QMSInputWork *w, u32 *seq, BOOL two) {
  // Row 2 is the first slot and row 3 the second: row 3 gives editCursor 1. Row 3 counts only in
  // double word mode.
  const int row = QJL_HIDGetTouchPressedRect(two ? &sQMSInputWordDoubleRects[0][0] : &sQMSInputWordSingleRects[0][0]);
  if (row == 0) {
    DecideSound(w);
    *seq = WORD_DECIDE;
  } else if (row == 1) {
    QJL_SndSEPlay(SE_BACK);
    *seq = WORD_CANCEL;
  } else if (row == 2 || (two && row == 3)) {
    w->editCursor = (u16)(row - 2);
    ToCategory(w, seq, WORD_LEAVE);
  }
}

// Shared step machine of single and double word input. Keys and touches only pick the next step or
// sub procedure; the decide, cancel and leave steps carry it out on a later call.
static BOOL WordProc(QMSInputWork *w, u32 *seq, BOOL two) {
  switch (*seq) {
  case WORD_SLOT:
  case WORD_BUTTONS:
    // While the view is busy the switch test is not run either, so keyMode cannot change in the
    // middle of a transition.
    if (!Idle(w) || SwitchedToKeys(w)) break;
    if (w->keyMode == QMSI_KEYS) WordKey(w, seq, two);
    else WordTouch(w, seq, two);
    break;
  case WORD_DECIDE:
    *seq = WORD_BACK;
    QMSInput_SetSubProc(w, QMSInput_SubProcCommandOK);
    break;
  case WORD_CANCEL:
    *seq = WORD_BACK;
    QMSInput_SetSubProc(w, QMSInput_SubProcCommandCancel);
    break;
  case WORD_BACK:
    // After a refused decide: back on the buttons (keys) or touching again.
    *seq = w->keyMode == QMSI_KEYS ? WORD_BUTTONS : WORD_SLOT;
    break;
  default:
    // This is WORD_LEAVE: the move to the category area must finish in the view before the main
    // procedure is replaced.
    if (Idle(w)) QMSInput_ChangeMainProc(w, QMSInput_MainProcCategory);
    break;
  }
  return FALSE;
}

BOOL QMSInput_MainProcWord(QMSInputWork *w, u32 *seq) { return WordProc(w, seq, FALSE); }
BOOL QMSInput_MainProcDoubleWord(QMSInputWork *w, u32 *seq) { return WordProc(w, seq, TRUE); }

// ---------------------------------------------------------------- sentence

enum : u32 {
  SENT_START = 0,
  SENT_SLOTS = 1,
  SENT_BUTTONS = 2,
  SENT_CHANGED = 3,
  SENT_DECIDE = 4,
  SENT_CANCEL = 5,
  SENT_BACK = 6,
  // Step 7 does not exist; the default case would send it back to SENT_START.
  SENT_LEAVE = 8,
};

// The new sentence may have a different number of slots, so the cursor goes to slot 0 and
// SENT_CHANGED waits for the redraw. SENT_START then reads the slot count again.
static void ChangeSentence(QMSInputWork *w, u32 *seq, BOOL next) {
  QJL_SndSEPlay(SE_SENTENCE);
  w->editCursor = 0;
  if (next) QMSInput_SentenceIncrement(w);
  else QMSInput_SentenceDecrement(w);
  Cmd(w, QMSIV_CMD_UPDATE_EDIT_AREA);
  QMSIView_SetMenuButton(w->view, next ? 1 : 0);
  *seq = SENT_CHANGED;
}

static void SentenceSlotKey(QMSInputWork *w, u32 *seq) {
  const BOOL fixed = QMSInput_HasStartSentence(w);
  // With a given start sentence the type cannot change. Left or right then swallows the whole
  // frame, including another key pressed with it.
  if (fixed && Repeated(w, KEY_LEFT | KEY_RIGHT)) return;
  if (Pressed(w, KEY_UP)) {
    QJL_SndSEPlay(SE_CURSOR);
    if (w->editCursor > 0) {
      if (w->editPosMax > 1) {
        w->editCursor--;
        Cmd(w, QMSIV_CMD_MOVE_EDIT_AREA_CURSOR);
      }
    } else {
      w->buttonCursor = 1;
      Cmd(w, QMSIV_CMD_EDIT_AREA_TO_BUTTON);
      *seq = SENT_BUTTONS;
    }
  } else if (Pressed(w, KEY_DOWN)) {
    QJL_SndSEPlay(SE_CURSOR);
    // With two slots, down goes from slot 0 to slot 1 and from there to button 0. With one slot or
    // none it goes straight to button 0.
    if (w->editPosMax > 1 && w->editCursor + 1 < w->editPosMax) {
      w->editCursor++;
      Cmd(w, QMSIV_CMD_MOVE_EDIT_AREA_CURSOR);
    } else {
      w->buttonCursor = 0;
      Cmd(w, QMSIV_CMD_EDIT_AREA_TO_BUTTON);
      *seq = SENT_BUTTONS;
    }
  } else if (Pressed(w, KEY_START) || (Pressed(w, KEY_A) && w->editPosMax == 0)) {
    // A sentence without slots has nothing to fill in, so A acts like START there and goes to the
    // decide button instead of the category area.
    QJL_SndSEPlay(SE_CURSOR);
    w->buttonCursor = 0;
    Cmd(w, QMSIV_CMD_EDIT_AREA_TO_BUTTON);
    *seq = SENT_BUTTONS;
  } else if (Repeated(w, KEY_LEFT)) {
    ChangeSentence(w, seq, FALSE);
  } else if (Repeated(w, KEY_RIGHT)) {
    ChangeSentence(w, seq, TRUE);
  } else if (Pressed(w, KEY_B)) {
    QJL_SndSEPlay(SE_BACK);
    QMSInput_SetSubProc(w, QMSInput_SubProcCommandCancel);
  } else if (Pressed(w, KEY_A)) {
    ToCategory(w, seq, SENT_LEAVE);
  }
}

static void SentenceButtonKey(QMSInputWork *w, u32 *seq) {
  if (Pressed(w, KEY_UP)) {
    QJL_SndSEPlay(SE_CURSOR);
    if (w->buttonCursor == 1) {
      w->buttonCursor = 0;
      Cmd(w, QMSIV_CMD_MOVE_BUTTON_CURSOR);
    } else {
      // Going up from button 0 enters the sentence from below, at its last slot: two slots give
      // index 1. The test for zero keeps the subtraction from wrapping to 65535.
      w->editCursor = w->editPosMax ? (u16)(w->editPosMax - 1) : 0;
      Cmd(w, QMSIV_CMD_BUTTON_TO_EDIT_AREA_SELECT);
      *seq = SENT_START;
    }
  } else if (Pressed(w, KEY_DOWN)) {
    QJL_SndSEPlay(SE_CURSOR);
    if (w->buttonCursor == 0) {
      w->buttonCursor = 1;
      Cmd(w, QMSIV_CMD_MOVE_BUTTON_CURSOR);
    } else {
      // Going down past button 1 wraps round to the first slot. As with the way up, the step is
      // SENT_START, so the slot count is read afresh.
      w->editCursor = 0;
      Cmd(w, QMSIV_CMD_BUTTON_TO_EDIT_AREA_SELECT);
      *seq = SENT_START;
    }
  } else if (Pressed(w, KEY_START)) {
    QJL_SndSEPlay(SE_CURSOR);
    w->buttonCursor = 0;
    Cmd(w, QMSIV_CMD_MOVE_BUTTON_CURSOR);
  } else if (Pressed(w, KEY_A) && w->buttonCursor == 0) {
    DecideSound(w);
    *seq = SENT_DECIDE;
  } else if (Pressed(w, KEY_A | KEY_B)) {
    QJL_SndSEPlay(SE_BACK);
    *seq = SENT_CANCEL;
  }
}

// Slot places depend on the sentence shown, so they are asked from the view and not kept in a
// table. Returns -1 when no slot is hit, which includes a sentence without slots.
static int SentenceSlotAt(QMSInputWork *w, u32 x, u32 y) {
  for (u32 slot = 0; slot < w->editPosMax; slot++) {
    QMSIRect r{};
    QMSIView_GetSentenceWordArea(w->view, &r, (u8)slot);
    if (Inside((s32)x, (s32)y, r.top, r.bottom, r.left, r.right)) return (int)slot;
  }
  return -1;
}

static void SentenceTouch(QMSInputWork *w, u32 *seq) {
  u32 x, y;
  if (!NewTouch(&x, &y)) return;
  const BOOL fixed = QMSInput_HasStartSentence(w);
  // The tabs cover x from 24 to 143 and y from 169 down. A touch at x = 100 gives 100 / 24 = 4,
  // which selects sentence type 3.
  if (!fixed && y > TAB_TOP && x / TAB_WIDTH >= 1 && x / TAB_WIDTH <= SENTENCE_TYPES) {
    w->editCursor = 0;
    QMSInput_SentenceSetDirect(w, x / TAB_WIDTH - 1);
    Cmd(w, QMSIV_CMD_UPDATE_EDIT_AREA);
    QJL_SndSEPlay(SE_CURSOR);
    *seq = SENT_CHANGED;
    return;
  }
  int hit = QJL_HIDGetTouchRectAt(&sQMSInputSentenceRects[0][0], x, y);
  // Rows 2 to 5 change the sentence. With a given start sentence they count as a miss, so the
  // touch can still reach a slot in the same place.
  if (fixed && hit >= 2 && hit <= 5) hit = -1;
  if (hit < 0) {
    const int slot = SentenceSlotAt(w, x, y);
    // Slots are put after the fixed rows: slot 0 becomes 6 and slot 1 becomes 7. A higher slot
    // would match no case and do nothing.
    if (slot >= 0) hit = 6 + slot;
  }
  switch (hit) {
  case 0:
    DecideSound(w);
    // The cursor is put on the touched button because SENT_BACK resumes at the buttons, whichever
    // input mode is in use.
    w->buttonCursor = 0;
    Cmd(w, QMSIV_CMD_BUTTON_TO_EDIT_AREA);
    *seq = SENT_DECIDE;
    break;
  case 1:
    QJL_SndSEPlay(SE_BACK);
    w->buttonCursor = 1;
    Cmd(w, QMSIV_CMD_BUTTON_TO_EDIT_AREA);
    *seq = SENT_CANCEL;
    break;
  case 2:
  case 4: ChangeSentence(w, seq, FALSE); break;
  case 3:
  case 5: ChangeSentence(w, seq, TRUE); break;
  case 6:
  case 7:
    w->editCursor = (u16)(hit - 6);
    ToCategory(w, seq, SENT_LEAVE);
    break;
  default: break;
  }
}

BOOL QMSInput_MainProcSentence(QMSInputWork *w, u32 *seq) {
  switch (*seq) {
  case SENT_START:
    // The slot count must be fresh before any input is handled, since the cursor limits and slot
    // hit tests depend on it. The fall through then handles input in the same frame.
    w->editPosMax = (u8)QMSIView_GetSentenceEditPosMax(w->view);
    *seq = SENT_SLOTS;
    [[fallthrough]];
  case SENT_SLOTS:
  case SENT_BUTTONS:
    // The slots do not wait for the view; the buttons do.
    if (*seq == SENT_BUTTONS && !Idle(w)) break;
    if (SwitchedToKeys(w)) break;
    if (w->keyMode == QMSI_TOUCH) SentenceTouch(w, seq);
    else if (*seq == SENT_SLOTS) SentenceSlotKey(w, seq);
    else SentenceButtonKey(w, seq);
    break;
  case SENT_CHANGED:
    // Waits for the redraw alone, not for every command. Until it is done, neither keys nor
    // touches are read.
    if (QMSIView_WaitCommand(w->view, QMSIV_CMD_UPDATE_EDIT_AREA)) *seq = SENT_START;
    break;
  case SENT_DECIDE:
    *seq = SENT_BACK;
    QMSInput_SetSubProc(w, QMSInput_SubProcCommandOK);
    break;
  case SENT_CANCEL:
    *seq = SENT_BACK;
    QMSInput_SetSubProc(w, QMSInput_SubProcCommandCancel);
    break;
  case SENT_BACK: *seq = SENT_BUTTONS; break;
  case SENT_LEAVE:
    if (Idle(w)) QMSInput_ChangeMainProc(w, QMSInput_MainProcCategory);
    break;
  default: *seq = SENT_START; break;
  }
  return FALSE;
}

// ---------------------------------------------------------------- category area

enum : u32 { CAT_INPUT = 0, CAT_RESTORE = 1, CAT_LEAVE = 2, CAT_MODE = 4 };

// Only notes where to go next. The view still has to play the transition, so the procedure is not
// replaced here.
static void BackToEditArea(QMSInputWork *w, u32 *seq) {
  QJL_SndSEPlay(SE_BACK);
  Cmd(w, QMSIV_CMD_CATEGORY_TO_EDIT_AREA);
  w->nextProc = QMSInput_MainProcEditArea;
  *seq = CAT_LEAVE;
}

static void SwitchMode(QMSInputWork *w, u32 *seq) {
  QJL_SndSEPlay(SE_MODE);
  // The same cursor numbers mean groups in one mode and initials in the other, so the position is
  // reset along with the mode.
  w->categoryMode = w->categoryMode == QMSI_CATEGORY_GROUP ? QMSI_CATEGORY_INITIAL : QMSI_CATEGORY_GROUP;
  QMSInput_ResetCategoryPos(w);
  Cmd(w, QMSIV_CMD_CHANGE_CATEGORY_MODE_ENABLE);
  *seq = CAT_MODE;
}

// Runs after a character was taken off. The search must be repeated before the category area is
// redrawn, as its results belong to the longer text.
static void DeleteEnding(QMSInputWork *w) {
  QJL_SndSEPlay(SE_DELETE);
  Cmd(w, QMSIV_CMD_SHOW_MENU);
  QMSISearch_Search(w->search);
  Cmd(w, QMSIV_CMD_CHANGE_CATEGORY_MODE);
}

// The word window opens only when the search succeeds; otherwise the step is unchanged and input
// goes on. refusedCursor is for START, which puts the cursor on the search button without having
// told the view.
static void SearchAndOpen(QMSInputWork *w, u32 *seq, BOOL refusedCursor) {
  if (QMSISearch_Search(w->search)) {
    QMSInput_StartWordWin(w);
    *seq = CAT_LEAVE;
    return;
  }
  QJL_SndSEPlay(SE_REFUSED);
  if (refusedCursor) Cmd(w, QMSIV_CMD_MOVE_CATEGORY_CURSOR);
}

static void TypeInitial(QMSInputWork *w, u32 initial) {
  QMSISearch_AddChar(w->search, initial);
  QJL_SndSEPlay(SE_DECIDE);
  QMSISearch_Search(w->search);
  // QMSInput_CategoryInput reads no keys or touches until this command is done, so characters
  // cannot be typed faster than the view follows.
  Cmd(w, QMSIV_CMD_CHANGE_CATEGORY_MODE);
  Cmd(w, QMSIV_CMD_MOVE_CATEGORY);
}

// The caller sets categoryCursor first. The choice is shown even when the group is refused, so the
// player sees which one was meant.
static void ChooseGroup(QMSInputWork *w, u32 *seq) {
  Cmd(w, QMSIV_CMD_MOVE_CATEGORY);
  if (!QMSInput_IsCategoryEnabled(w)) {
    QJL_SndSEPlay(SE_REFUSED);
    return;
  }
  QMSInput_StartWordWin(w);
  *seq = CAT_LEAVE;
}

// In initial mode B first deletes characters and leaves only when there is none to delete. After
// two typed characters, the third B returns to the edit area.
static void CategoryBack(QMSInputWork *w, u32 *seq) {
  if (w->categoryMode == QMSI_CATEGORY_INITIAL && QMSISearch_DelChar(w->search)) {
    // Saved before the cursor jumps to the delete button, so that the restore step has the old
    // place.
    w->categorySavedCursor = w->categoryCursor;
    *seq = CAT_RESTORE;
    if (w->categoryCursor != QMSI_CURSOR_DELETE) {
      w->categoryCursor = QMSI_CURSOR_DELETE;
      Cmd(w, QMSIV_CMD_MOVE_CATEGORY_CURSOR);
    }
    DeleteEnding(w);
    return;
  }
  if (w->categoryMode == QMSI_CATEGORY_INITIAL && w->categoryCursor != QMSI_CURSOR_RETURN) {
    w->categoryCursor = QMSI_CURSOR_RETURN;
    Cmd(w, QMSIV_CMD_MOVE_CATEGORY_CURSOR);
  }
  BackToEditArea(w, seq);
}

static BOOL IsGroupPlace(u32 v) { return v < QMSI_GROUPS || v == QMSI_CURSOR_RETURN; }
// The search, delete and return buttons form one unbroken range of cursor values, which the left
// and right moves below also rely on.
static BOOL IsInitialPlace(u32 v) { return v < QMSI_INITIALS || (v >= QMSI_CURSOR_SEARCH && v <= QMSI_CURSOR_RETURN); }

static BOOL MoveGroupCursor(QMSInputWork *w) {
  const u32 keys[4] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT};
  u32 key = 4;
  // When several directions are held, the first in the order up, down, left, right wins.
  for (u32 k = 0; k < 4 && key == 4; k++)
    if (Repeated(w, keys[k])) key = k;
  if (key == 4) return FALSE;
  const u16 from = w->categoryCursor;
  if (from == QMSI_CURSOR_RETURN) {
    if (key > 1) return FALSE;
    // The return button has no entry in the move table. Groups count three to a row, so up leads
    // to 11, the right end of the bottom row, and down to 2, the right end of the top row.
    w->categoryCursor = key == 0 ? 11 : 2;
  } else if (from < QMSI_GROUPS) {
    const GroupMoves &m = sQMSInputGroupCursorMoves[from];
    const u8 to[4] = {m.up, m.down, m.left, m.right};
    if (!IsGroupPlace(to[key])) return FALSE;
    w->categoryCursor = to[key];
  } else {
    return FALSE;
  }
  w->categoryPrevCursor = from;
  return TRUE;
}

// Uses the last initial the cursor stood on to suggest where it should land when it leaves a
// button. QMSI_CURSOR_NONE makes the caller fall back to its default place.
static u8 ButtonCandidate(const QMSInputWork *w) {
  return w->categoryPrevCursor < QMSI_INITIALS ? QMSIInitial_GetBottom(w->categoryPrevCursor) : (u8)QMSI_CURSOR_NONE;
}

static BOOL MoveInitialCursor(QMSInputWork *w) {
  const u16 from = w->categoryCursor;
  if (from < QMSI_INITIALS) {
    u8 to = QMSI_CURSOR_NONE;
    if (Repeated(w, KEY_UP)) to = QMSIInitial_GetUp(from);
    else if (Repeated(w, KEY_DOWN)) to = QMSIInitial_GetDown(from);
    else if (Repeated(w, KEY_RIGHT)) to = QMSIInitial_GetRight(from);
    else if (Repeated(w, KEY_LEFT)) to = QMSIInitial_GetLeft(from);
    if (to == QMSI_CURSOR_NONE || !IsInitialPlace(to)) return FALSE;
    w->categoryCursor = to;
    // Recorded only when an initial is left. Moving along the buttons keeps it, so the column is
    // still known afterwards.
    w->categoryPrevCursor = from;
    return TRUE;
  }
  const u8 c = ButtonCandidate(w);
  auto in = [c](u32 lo, u32 hi) { return c >= lo && c <= hi; };
  if (Repeated(w, KEY_UP)) {
    // Each button accepts only the initials next to it and otherwise uses a default. Going up from
    // search, candidate 21 is taken as it is, while candidate 5 is out of range and gives 22.
    if (from == QMSI_CURSOR_SEARCH) w->categoryCursor = in(20, 23) ? c : 22;
    else if (from == QMSI_CURSOR_DELETE) w->categoryCursor = c == 16 || c == 24 || c == 25 ? c : 25;
    else w->categoryCursor = c == 17 || c == 18 || c == 26 ? c : 26;
  } else if (Repeated(w, KEY_DOWN)) {
    if (from == QMSI_CURSOR_SEARCH) w->categoryCursor = in(0, 3) ? c : 2;
    else if (from == QMSI_CURSOR_DELETE) w->categoryCursor = in(4, 6) ? c : 5;
    else w->categoryCursor = in(7, 9) ? c : 8;
  } else if (Repeated(w, KEY_LEFT)) {
    // Left and right run round the three buttons as a ring, so the two ends are handled apart from
    // the plain step of one.
    w->categoryCursor = from == QMSI_CURSOR_SEARCH ? (u16)QMSI_CURSOR_RETURN : (u16)(from - 1);
  } else if (Repeated(w, KEY_RIGHT)) {
    w->categoryCursor = from == QMSI_CURSOR_RETURN ? (u16)QMSI_CURSOR_SEARCH : (u16)(from + 1);
  } else {
    return FALSE;
  }
  return TRUE;
}

typedef BOOL (*CursorFunc)(QMSInputWork *w);
QZ_MACHDATA static CursorFunc sQMSInputCategoryCursorFuncs[2] = {MoveGroupCursor, MoveInitialCursor};

// One action per frame, in a fixed order: START search, mode switch, B, cursor moves, then A. A
// direction held while A goes down is ignored.
static void CategoryKey(QMSInputWork *w, u32 *seq) {
  const BOOL initial = w->categoryMode == QMSI_CATEGORY_INITIAL;
  if (initial && Pressed(w, KEY_START)) {
    w->categoryCursor = QMSI_CURSOR_SEARCH;
    SearchAndOpen(w, seq, TRUE);
    return;
  }
  // A press of the mode button arrives through modeButton, where 0 means pressed, and does the
  // same as SELECT.
  if (w->modeButton == 0 || Pressed(w, KEY_SELECT)) {
    SwitchMode(w, seq);
    return;
  }
  if (Pressed(w, KEY_B)) {
    CategoryBack(w, seq);
    return;
  }
  if (!Pressed(w, KEY_A)) {
    if (sQMSInputCategoryCursorFuncs[initial ? 1 : 0](w)) {
      QJL_SndSEPlay(SE_CURSOR);
      Cmd(w, QMSIV_CMD_MOVE_CATEGORY_CURSOR);
    }
    return;
  }
  const u16 c = w->categoryCursor;
  if (c == QMSI_CURSOR_RETURN) {
    BackToEditArea(w, seq);
  } else if (initial && c == QMSI_CURSOR_SEARCH) {
    SearchAndOpen(w, seq, FALSE);
  } else if (initial && c == QMSI_CURSOR_DELETE) {
    if (QMSISearch_DelChar(w->search)) {
      // The cursor already stands on the delete button, so that is the place to restore and no
      // cursor command is needed, unlike for B.
      w->categorySavedCursor = QMSI_CURSOR_DELETE;
      *seq = CAT_RESTORE;
      DeleteEnding(w);
    } else {
      QJL_SndSEPlay(SE_REFUSED);
    }
  } else if (initial && c < QMSI_INITIALS) {
    TypeInitial(w, c);
  } else if (!initial && c < QMSI_GROUPS) {
    ChooseGroup(w, seq);
  }
}

static int TouchedInitial(u32 x, u32 y) {
  for (u32 k = 0; k < QMSI_INITIALS; k++) {
    u32 ix, iy;
    QMSIInitial_GetPos(k, &ix, &iy);
    // The touch box starts 8 right of and 48 below the stored position. An initial stored at (0,
    // 0) answers to x 8 to 24 and y 48 to 64.
    if (Inside((s32)x, (s32)y, (s32)iy + 48, (s32)iy + 64, (s32)ix + 8, (s32)ix + 24)) return (int)k;
  }
  return -1;
}

// Each box is 72 wide and 16 high, with a gap of 8 that hits nothing. A touch at (100, 90) falls
// in row 1, column 1 and gives group 3 * 1 + 1 = 4.
static int TouchedGroup(u32 x, u32 y) {
  for (u32 i = 0; i < GROUP_ROWS; i++)
    for (u32 j = 0; j < GROUP_COLUMNS; j++)
      if (Inside((s32)x, (s32)y, 56 + 24 * (s32)i, 72 + 24 * (s32)i, 12 + 80 * (s32)j, 84 + 80 * (s32)j))
        return (int)(GROUP_COLUMNS * i + j);
  return -1;
}

static void CategoryTouch(QMSInputWork *w, u32 *seq) {
  u32 x, y;
  if (!NewTouch(&x, &y)) return;
  const int button = QJL_HIDGetTouchRectAt(&sQMSInputCategoryButtonRects[0][0], x, y);
  if (button == 0) {
    BackToEditArea(w, seq);
    return;
  }
  if (button == 1) {
    // The mode button acts only while modeButton is 0, but a touch on its rect is used up either
    // way.
    if (w->modeButton == 0) SwitchMode(w, seq);
    return;
  }
  if (w->categoryMode == QMSI_CATEGORY_INITIAL) {
    if (const int k = TouchedInitial(x, y); k >= 0) {
      w->categoryCursor = (u16)k;
      TypeInitial(w, (u32)k);
      return;
    }
    switch (QJL_HIDGetTouchRectAt(&sQMSInputSearchButtonRects[0][0], x, y)) {
    case 0:
      w->categoryCursor = QMSI_CURSOR_SEARCH;
      SearchAndOpen(w, seq, FALSE);
      break;
    case 1:
      w->categoryCursor = QMSI_CURSOR_DELETE;
      if (QMSISearch_DelChar(w->search)) {
        w->categorySavedCursor = QMSI_CURSOR_DELETE;
        *seq = CAT_RESTORE;
        DeleteEnding(w);
      } else {
        QJL_SndSEPlay(SE_REFUSED);
      }
      break;
    case 2:
      w->categoryCursor = QMSI_CURSOR_RETURN;
      BackToEditArea(w, seq);
      break;
    default: break;
    }
    return;
  }
  if (const int g = TouchedGroup(x, y); g >= 0) {
    // Must come before ChooseGroup, which tests and opens the group under the cursor.
    w->categoryCursor = (u16)g;
    ChooseGroup(w, seq);
  }
}

void QMSInput_CategoryInput(QMSInputWork *w, u32 *seq) {
  if (SwitchedToKeys(w)) {
    // In group mode a B that switches to keys also goes back at once. In initial mode it only
    // switches, so it does not delete a character by surprise.
    if (w->categoryMode == QMSI_CATEGORY_GROUP && Pressed(w, KEY_B)) CategoryBack(w, seq);
    return;
  }
  if (!QMSIView_WaitCommand(w->view, QMSIV_CMD_CHANGE_CATEGORY_MODE)) return;
  if (w->keyMode == QMSI_KEYS) CategoryKey(w, seq);
  else CategoryTouch(w, seq);
}

// ---------------------------------------------------------------- word window

enum : u32 { WIN_INPUT = 0, WIN_SCROLL = 1, WIN_SCROLL_PLACE = 2, WIN_ARROWS = 3, WIN_LEAVE = 4 };
// What the view has to do after a key. MOVE_SCROLL_RESET is a scroll that also forced the cursor
// into the left column; MOVE_BLOCKED is a key that could not move anything.
enum : u32 { MOVE_NONE = 0, MOVE_CURSOR = 1, MOVE_SCROLL = 2, MOVE_SCROLL_RESET = 3, MOVE_BLOCKED = 4 };

// wordMax is two more than the number of words that can be chosen: 7 gives 5. Values below 2 give
// 0 instead of wrapping.
static u32 WordCount(const QMSIWordWin &ww) { return ww.wordMax >= 2 ? ww.wordMax - 2u : 0; }
// Index of the word under the cursor, at two words per row. With top 3, cursorY 2 and cursorX 1 it
// is 6 + 4 + 1 = 11.
static u32 Position(const QMSIWordWin &ww) { return ww.top * 2u + ww.cursorY * 2u + ww.cursorX; }

// scrollVector is the signed number of rows moved. From top 10 the list goes to 4 with vector -6;
// from top 4 it stops at 0 with vector -4.
static u32 PageUp(QMSIWordWin &ww) {
  if (ww.top == 0) return MOVE_BLOCKED;
  if (ww.top < ROWS) {
    ww.scrollVector = -(s32)ww.top;
    ww.top = 0;
  } else {
    ww.top = (u16)(ww.top - ROWS);
    ww.scrollVector = -(s32)ROWS;
  }
  return MOVE_SCROLL;
}

static u32 PageDown(QMSIWordWin &ww) {
  if (ww.top >= ww.scrollMax) return MOVE_BLOCKED;
  // A last page shorter than six rows stops at scrollMax: with scrollMax 10 and top 7 the vector
  // is 3.
  if (ww.scrollMax - ww.top < (s32)ROWS) {
    ww.scrollVector = ww.scrollMax - ww.top;
    ww.top = ww.scrollMax;
  } else {
    ww.top = (u16)(ww.top + ROWS);
    ww.scrollVector = ROWS;
  }
  // The last row may hold only a left word. If the cursor's right cell is now empty, it moves to
  // the left one.
  if (Position(ww) < WordCount(ww)) return MOVE_SCROLL;
  ww.cursorX = 0;
  return MOVE_SCROLL_RESET;
}

// Changes the window's state itself and returns what the view must show. Down and up scroll only
// when the cursor is at the bottom or top row; otherwise the cursor moves.
u32 QMSInput_WordWinCheckKey(QMSInputWork *w) {
  QMSIWordWin &ww = w->wordWin;
  const u32 n = WordCount(ww);
  if (Repeated(w, KEY_DOWN)) {
    if (ww.cursorY == ROWS - 1) {
      if (ww.top >= ww.scrollMax) return MOVE_BLOCKED;
      ww.top++;
      ww.scrollVector = 1;
      if (Position(ww) < n) return MOVE_SCROLL;
      ww.cursorX = 0;
      return MOVE_SCROLL_RESET;
    }
    ww.cursorY++;
    const u32 p = Position(ww);
    if (p < n) return MOVE_CURSOR;
    // The row below has only a left word. With 5 words, down from word 3 gives position 5, which
    // is empty, so cursorX becomes 0 and the cursor lands on word 4. Any other overrun means there
    // is no row below, and the step is undone.
    if (p == n && (p & 1)) {
      ww.cursorX = 0;
      return MOVE_CURSOR;
    }
    ww.cursorY--;
    return MOVE_BLOCKED;
  }
  if (Repeated(w, KEY_UP)) {
    if (ww.cursorY > 0) {
      ww.cursorY--;
      return MOVE_CURSOR;
    }
    if (ww.top == 0) return MOVE_BLOCKED;
    ww.top--;
    ww.scrollVector = -1;
    return MOVE_SCROLL;
  }
  if (Repeated(w, KEY_LEFT)) {
    if (ww.cursorX != 1) return MOVE_BLOCKED;
    ww.cursorX = 0;
    return MOVE_CURSOR;
  }
  if (Repeated(w, KEY_RIGHT)) {
    // The right cell of an odd last row is empty: at word 4 of 5, 4 + 1 >= 5 blocks the move.
    if (ww.cursorX != 0 || Position(ww) + 1 >= n) return MOVE_BLOCKED;
    ww.cursorX = 1;
    return MOVE_CURSOR;
  }
  if (Repeated(w, KEY_L)) return PageUp(ww);
  if (Repeated(w, KEY_R)) return PageDown(ww);
  return MOVE_NONE;
}

static void WordWinBack(QMSInputWork *w, u32 *seq) {
  QJL_SndSEPlay(SE_BACK);
  Cmd(w, QMSIV_CMD_WORD_WIN_TO_CATEGORY);
  w->nextProc = QMSInput_MainProcCategory;
  *seq = WIN_LEAVE;
}

static void WordChosen(QMSInputWork *w, u32 *seq) {
  QJL_SndSEPlay(SE_DECIDE);
  QMSInput_SetSelectWord(w);
  w->nextProc = QMSInput_MainProcEditArea;
  Cmd(w, QMSIV_CMD_MOVE_WORD_WIN);
  Cmd(w, QMSIV_CMD_WORD_WIN_TO_EDIT_AREA);
  *seq = WIN_LEAVE;
}

// A move that succeeds ends the frame, so A and B count only when no direction moved anything. A
// blocked move still lets them through.
static void WordWinKey(QMSInputWork *w, u32 *seq) {
  switch (QMSInput_WordWinCheckKey(w)) {
  case MOVE_CURSOR:
    QJL_SndSEPlay(SE_CURSOR);
    Cmd(w, QMSIV_CMD_MOVE_WORD_WIN_CURSOR);
    return;
  case MOVE_SCROLL:
    QJL_SndSEPlay(SE_CURSOR);
    Cmd(w, QMSIV_CMD_SCROLL_WORD_WIN);
    *seq = WIN_SCROLL;
    return;
  case MOVE_SCROLL_RESET:
    QJL_SndSEPlay(SE_CURSOR);
    Cmd(w, QMSIV_CMD_SCROLL_WORD_WIN);
    Cmd(w, QMSIV_CMD_MOVE_WORD_WIN_CURSOR);
    *seq = WIN_SCROLL_PLACE;
    return;
  default: break;
  }
  if (Pressed(w, KEY_B)) {
    WordWinBack(w, seq);
  } else if (Pressed(w, KEY_A)) {
    // Marks the choice as made by the cursor. The touch path stores the touched index here
    // instead.
    w->wordWin.touchedWord = QMS_NONE;
    WordChosen(w, seq);
  }
}

// The knob's new place: the rows shown follow it.
static void KnobPlaced(QMSInputWork *w, u32 *seq, BOOL soundAlways) {
  QMSIWordWin &ww = w->wordWin;
  const u16 top = (u16)QMSIView_GetWordWinScrollBarPos(w->view, ww.scrollMax);
  // During a drag this is called each frame, so the sound plays only when the top row really
  // changes.
  if (soundAlways || top != ww.top) QJL_SndSEPlay(SE_CURSOR);
  ww.top = top;
  // The rows jump to the knob's place, so there is no scroll distance to play.
  ww.scrollVector = 0;
  Cmd(w, QMSIV_CMD_SET_WORD_WIN_ARROWS);
  if (Position(ww) >= WordCount(ww)) {
    ww.cursorX = 0;
    Cmd(w, QMSIV_CMD_MOVE_WORD_WIN_CURSOR);
  }
  *seq = WIN_ARROWS;
}

// The order matters: the return button first, then a drag in progress, and only then a new touch
// on the bar or a word.
static void WordWinTouch(QMSInputWork *w, u32 *seq) {
  QMSIWordWin &ww = w->wordWin;
  if (QJL_HIDGetTouchPressedRect(&sQMSInputReturnButtonRects[0][0]) == 0) {
    WordWinBack(w, seq);
    return;
  }
  u32 x, y;
  // A drag follows y alone, so the pen may slide off the bar sideways. Once it is lifted, the flag
  // is cleared below.
  if (w->scrollBarDrag == 1 && QJL_HIDGetTouchHeldPoint(&x, &y)) {
    QMSIView_SetWordWinScrollBarY(w->view, y);
    KnobPlaced(w, seq, FALSE);
    return;
  }
  w->scrollBarDrag = 0;
  if (!NewTouch(&x, &y)) return;
  if (QJL_HIDGetTouchRectAt(&sQMSInputWordWinScrollBarRects[0][0], x, y) == 0) {
    const u32 dir = QMSIView_GetWordWinScrollDir(w->view, x, y);
    if (dir == 0) {
      // Touching the knob itself only starts the drag; the rows move when the pen does.
      w->scrollBarDrag = 1;
      QJL_SndSEPlay(SE_CURSOR);
      return;
    }
    if (dir == 1 || dir == 2) {
      w->scrollBarDrag = 1;
      QMSIView_SetWordWinScrollBarY(w->view, y);
      // At that end of the list the rows cannot move further. The knob and the drag flag are
      // already set, so dragging can still follow.
      if (dir == 1 ? ww.top == 0 : ww.top >= ww.scrollMax) return;
      KnobPlaced(w, seq, TRUE);
      return;
    }
  }
  const u32 n = WordCount(ww);
  for (u32 i = 0; i < ROWS; i++)
    for (u32 j = 0; j < 2; j++) {
      const u32 index = ww.top * 2u + i * 2u + j;
      // The index only grows through both loops, so the first one past the last word ends the
      // search.
      if (index >= n) return;
      // Cells are 24 apart down and 112 apart across. With top 2, a touch at (130, 40) falls in
      // row 1, column 1 and gives word 4 + 2 + 1 = 7.
      if (!Inside((s32)x, (s32)y, 13 + 24 * (s32)i, 35 + 24 * (s32)i, 16 + 112 * (s32)j, 118 + 112 * (s32)j)) continue;
      ww.touchedWord = (u16)index;
      ww.cursorX = (u8)j;
      ww.cursorY = (u8)i;
      WordChosen(w, seq);
      return;
    }
}

void QMSInput_WordWinInput(QMSInputWork *w, u32 *seq) {
  if (SwitchedToKeys(w)) {
    // A B that switches to keys also closes the window at once. Other keys only bring the cursor
    // back in that frame.
    if (Pressed(w, KEY_B)) WordWinBack(w, seq);
    return;
  }
  if (w->keyMode == QMSI_KEYS) WordWinKey(w, seq);
  else WordWinTouch(w, seq);
}

} // namespace QZ_NS
