// The battle's lower-screen input: touches and keys turned into a chosen
// button, the key cursor, the remembered cursors, the press flash, the
// rotation page's own poll, the recorder page and the demo finger.
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/btlv_input.h"
#include "m2/btl_main.h"
#include "m2/btl_vren.h"
#include "m2/key.h"
#include "m2/snd.h"

namespace QZ_NS {

// ---------------------------------------------------------------- ROM tables

QZ_MACHDATA u8 MOVE_TOUCH_RECTS[BTLVIN_ROTATION_BUTTONS + 1][4];
// Each row holds top, bottom, left and right, the order CornerPos reads them in. A first byte of
// 255 ends the table, which is why there is one row more than there are buttons.
QZ_ASSET(QZ_GAME_CODE, "btlv_input_keys_MOVE_TOUCH_RECTS", MOVE_TOUCH_RECTS, "u8")
QZ_MACHDATA u32 MOVE_BUTTON_FLAGS[BTLVIN_ROTATION_BUTTONS];
// Indexed by button number like the rectangles. BtlvInput_IsCancelButton tests the bits.
QZ_ASSET(QZ_GAME_CODE, "btlv_input_keys_MOVE_BUTTON_FLAGS", MOVE_BUTTON_FLAGS, "u32")
QZ_MACHDATA s32 MOVE_FLASH_ROWS[BTLVIN_ROTATION_BUTTONS];
// A negative row means the button has no flash. Otherwise the low 16 bits are the mask of palettes
// to fade, and BTLVIN_FLASH_NO_BLOCK may be set beside them.
QZ_ASSET(QZ_GAME_CODE, "btlv_input_keys_MOVE_FLASH_ROWS", MOVE_FLASH_ROWS, "s32")
QZ_MACHDATA u8 NO_MOVE_TOUCH_RECTS[BTLVIN_ROTATION_BUTTONS + 1][4];
QZ_ASSET(QZ_GAME_CODE, "btlv_input_keys_NO_MOVE_TOUCH_RECTS", NO_MOVE_TOUCH_RECTS, "u8")
QZ_MACHDATA u32 NO_MOVE_BUTTON_FLAGS[BTLVIN_ROTATION_BUTTONS];
QZ_ASSET(QZ_GAME_CODE, "btlv_input_keys_NO_MOVE_BUTTON_FLAGS", NO_MOVE_BUTTON_FLAGS, "u32")
QZ_MACHDATA s32 NO_MOVE_FLASH_ROWS[BTLVIN_ROTATION_BUTTONS];
QZ_ASSET(QZ_GAME_CODE, "btlv_input_keys_NO_MOVE_FLASH_ROWS", NO_MOVE_FLASH_ROWS, "s32")
QZ_MACHDATA BtlvInputKeyRow MOVE_KEY_STOPS_0[BTLVIN_ROTATION_BUTTONS];
// One row for each place the key cursor can stand on: the buttons its corners frame, the target
// for each direction, and what A and B choose there.
QZ_ASSET(QZ_GAME_CODE, "btlv_input_keys_MOVE_KEY_STOPS_0", MOVE_KEY_STOPS_0, "s8")
QZ_MACHDATA BtlvInputKeyRow MOVE_KEY_STOPS_1[BTLVIN_ROTATION_BUTTONS];
QZ_ASSET(QZ_GAME_CODE, "btlv_input_keys_MOVE_KEY_STOPS_1", MOVE_KEY_STOPS_1, "s8")
QZ_MACHDATA BtlvInputKeyRow MOVE_KEY_STOPS_2[BTLVIN_ROTATION_BUTTONS];
QZ_ASSET(QZ_GAME_CODE, "btlv_input_keys_MOVE_KEY_STOPS_2", MOVE_KEY_STOPS_2, "s8")
QZ_MACHDATA BtlvInputKeyRow NO_MOVE_KEY_STOPS_0[BTLVIN_ROTATION_BUTTONS];
QZ_ASSET(QZ_GAME_CODE, "btlv_input_keys_NO_MOVE_KEY_STOPS_0", NO_MOVE_KEY_STOPS_0, "s8")
QZ_MACHDATA BtlvInputKeyRow NO_MOVE_KEY_STOPS_1[BTLVIN_ROTATION_BUTTONS];
QZ_ASSET(QZ_GAME_CODE, "btlv_input_keys_NO_MOVE_KEY_STOPS_1", NO_MOVE_KEY_STOPS_1, "s8")
QZ_MACHDATA BtlvInputKeyRow NO_MOVE_KEY_STOPS_2[BTLVIN_ROTATION_BUTTONS];
QZ_ASSET(QZ_GAME_CODE, "btlv_input_keys_NO_MOVE_KEY_STOPS_2", NO_MOVE_KEY_STOPS_2, "s8")
QZ_MACHDATA u8 MOVE_KEY_RETURN_STOPS[3];
// The rows the cursor may go back to when a target carries BTLVIN_KEY_RETURN, closed by
// BTLVIN_KEY_RETURN_LIST_END.
QZ_ASSET(QZ_GAME_CODE, "btlv_input_keys_MOVE_KEY_RETURN_STOPS", MOVE_KEY_RETURN_STOPS, "u8")
QZ_MACHDATA u8 MOVE_SCREEN_SLOTS[BTLVIN_CREATURES];
QZ_ASSET(QZ_GAME_CODE, "btlv_input_keys_MOVE_SCREEN_SLOTS", MOVE_SCREEN_SLOTS, "u8")
QZ_MACHDATA u8 ROTATION_SWITCH_SLOTS[BTLVIN_CREATURES][2];
// Indexed by the front creature, then by which of the two rotate buttons was chosen. The value is
// the next front creature.
QZ_ASSET(QZ_GAME_CODE, "btlv_input_keys_ROTATION_SWITCH_SLOTS", ROTATION_SWITCH_SLOTS, "u8")
QZ_MACHDATA u16 ROTATION_SWITCH_EFFECTS[BTLVIN_CREATURES][2];
QZ_ASSET(QZ_GAME_CODE, "btlv_input_keys_ROTATION_SWITCH_EFFECTS", ROTATION_SWITCH_EFFECTS, "u16")
QZ_MACHDATA s32 FINGER_POSITIONS[BTLVIN_FINGER_STEPS][2];
QZ_ASSET(QZ_GAME_CODE, "btlv_input_keys_FINGER_POSITIONS", FINGER_POSITIONS, "s32")

// The rotation page's button sets and key tables, made of the tables above.
QZ_MACHDATA BtlvInputButtonSet MOVE_BUTTONS = {&MOVE_TOUCH_RECTS[0][0], MOVE_BUTTON_FLAGS, MOVE_FLASH_ROWS};
// The three tables of a set share one button numbering, so they must be changed together.
// BtlvInput_MoveScreenMain picks this set while noMoveMode is on.
QZ_MACHDATA BtlvInputButtonSet NO_MOVE_BUTTONS = {&NO_MOVE_TOUCH_RECTS[0][0], NO_MOVE_BUTTON_FLAGS,
                                                  NO_MOVE_FLASH_ROWS};
// Indexed by the front creature, so each of the three has its own cursor paths.
QZ_MACHDATA BtlvInputKeyRow *MOVE_KEY_STOPS[BTLVIN_CREATURES] = {MOVE_KEY_STOPS_0, MOVE_KEY_STOPS_1, MOVE_KEY_STOPS_2};
QZ_MACHDATA BtlvInputKeyRow *NO_MOVE_KEY_STOPS[BTLVIN_CREATURES] = {NO_MOVE_KEY_STOPS_0, NO_MOVE_KEY_STOPS_1,
                                                                    NO_MOVE_KEY_STOPS_2};

namespace {

// The PFADE values are slot numbers, not bits. Calls that want a mask shift them first, so slot 3
// becomes 1 << 3 = 8.
enum : u32 { KEY_DPAD = KEY_UP | KEY_DOWN | KEY_LEFT | KEY_RIGHT, PFADE_SUB_BG = 1, PFADE_SUB_OBJ = 3 };
enum : u8 { FLASH_PEAK = 8 };

u32 Cursor(const BtlvInput *in) { return (u32)((in->flags & BTLVIN_FLAG_CURSOR_MASK) >> BTLVIN_FLAG_CURSOR_SHIFT); }
u32 PrevCursor(const BtlvInput *in) {
  return (u32)((in->flags & BTLVIN_FLAG_PREV_CURSOR_MASK) >> BTLVIN_FLAG_PREV_CURSOR_SHIFT);
}
// Both fields are cleared and rewritten together, so a caller that wants to keep the previous row
// passes it back in. Each value is cut to four bits: 16 would be stored as 0.
void SetCursor(BtlvInput *in, u32 row, u32 prev) {
  in->flags &= ~(u64)(BTLVIN_FLAG_CURSOR_MASK | BTLVIN_FLAG_PREV_CURSOR_MASK);
  in->flags |= (u64)(row & 15) << BTLVIN_FLAG_CURSOR_SHIFT | (u64)(prev & 15) << BTLVIN_FLAG_PREV_CURSOR_SHIFT;
}
u32 Front(const BtlvInput *in) { return (u32)((in->flags & BTLVIN_FLAG_FRONT_MASK) >> BTLVIN_FLAG_FRONT_SHIFT); }
u32 FingerState(const BtlvInput *in) {
  return (u32)((in->flags & BTLVIN_FLAG_FINGER_STATE_MASK) >> BTLVIN_FLAG_FINGER_STATE_SHIFT);
}
u32 FingerStep(const BtlvInput *in) {
  return (u32)((in->flags & BTLVIN_FLAG_FINGER_STEP_MASK) >> BTLVIN_FLAG_FINGER_STEP_SHIFT);
}
// State and step share the flags word like the cursor does, and are replaced as a pair.
void SetFinger(BtlvInput *in, u32 state, u32 step) {
  in->flags &= ~(u64)(BTLVIN_FLAG_FINGER_STATE_MASK | BTLVIN_FLAG_FINGER_STEP_MASK);
  in->flags |= (u64)(state & 15) << BTLVIN_FLAG_FINGER_STATE_SHIFT | (u64)(step & 15) << BTLVIN_FLAG_FINGER_STEP_SHIFT;
}

// The flag lives outside the input and may be absent. Key mode then reads as off and SetKeyMode
// does nothing, so BtlvInput_KeyInput takes no decision from keys.
BOOL KeyMode(const BtlvInput *in) { return in->keyCursorFlag && *in->keyCursorFlag; }
void SetKeyMode(BtlvInput *in, BOOL on) {
  if (in->keyCursorFlag) *in->keyCursorFlag = on ? 1 : 0;
}

// The cast turns a negative index into a large one, so one comparison sends everything outside the
// table to creature 0.
u32 Creature(const BtlvInput *in) { return (u32)in->creatureIndex < BTLVIN_CREATURES ? (u32)in->creatureIndex : 0; }
// Returns a reference, so callers assign through it. The page is used as an index unchecked.
u8 &Remembered(BtlvInput *in, u32 page) { return in->rememberedCursors[Creature(in)][page]; }

BOOL IsMoveButton(s32 b) { return b >= BTLVIN_BUTTON_MOVE_0 && b <= BTLVIN_BUTTON_MOVE_3; }
BOOL OnPage(const BtlvInput *in, u32 page) { return in->page == (s32)page; }
BOOL LHeld() { return (GCTX_HIDGetHeldKeys() & KEY_L) != 0; }

// Sound is held back in one case: a BTL_KIND_COMM battle whose multiMode is not 2, on a page other
// than the recorder.
BOOL SoundsOn(const BtlvInput *in) {
  return OnPage(in, BTLVIN_SCREEN_RECORDER) || in->battleType != BTL_KIND_COMM || in->multiMode == 2;
}
void Play(const BtlvInput *in, u16 se) {
  if (SoundsOn(in)) QJL_SndSEPlay(se);
}

// Buttons of a set: the touch table's rows before its end marker (at most
// the eight buttons a page has).
u32 ButtonCount(const BtlvInputButtonSet *buttons) {
  u32 n = 0;
  while (n < BTLVIN_BUTTONS && buttons->touchRects[n * 4] != 255) n++;
  return n;
}

// A table's target byte resolved against the current and previous rows; a
// row past the page's buttons keeps the cursor where it is.
u32 ResolveTarget(const BtlvInput *in, s8 target, const u8 *returnList, u32 count) {
  const u32 q = Cursor(in), prev = PrevCursor(in);
  // Tested first, so that the marker is not taken for a row by the branches below.
  if (target == BTLVIN_KEY_NO_MOVE) return q;
  u32 row;
  // A negative target means go back where the cursor came from, with its positive value as the
  // fallback. For -3, a previous row of 1 gives 1, and no previous row gives 3.
  if (target < 0) {
    const u32 neg = (u32)(-(s32)target);
    row = prev != BTLVIN_CURSOR_NONE && prev != neg ? prev : neg;
  } else if (target & BTLVIN_KEY_RETURN) {
    // Here the target is the default row, and the previous row wins only if the return list names
    // it. With a list of 1 and 2 and a default of 4, coming from 2 returns to 2 and coming from 5
    // goes to 4. Without a list the default stands.
    row = (u32)(target & ~BTLVIN_KEY_RETURN);
    for (const u8 *r = returnList; r && *r != BTLVIN_KEY_RETURN_LIST_END; r++)
      if (*r == prev) row = prev;
  } else {
    row = (u32)target;
  }
  return row < count ? row : q;
}

// Even corners take the left edge and odd ones the right; 0 and 1 take the top, the rest the
// bottom. For a rectangle 10, 50, 20, 100, corner 0 is at x 20, y 10 and corner 3 at x 100, y 50.
// Corners 4 and 5 land where 2 and 3 would on the same rectangle.
void CornerPos(const u8 *rect, u32 corner, s16 *x, s16 *y) {
  const BOOL right = corner == 1 || corner == 3 || corner == 5;
  const BOOL bottom = corner >= 2;
  *x = right ? rect[3] : rect[2];
  *y = bottom ? rect[1] : rect[0];
}

void ShowCorners(BtlvInput *in, BOOL on) {
  for (ClActor *a : in->cursorCorners)
    if (a) ClActor_SetVisible(a, on);
}

// The flash: the chosen button's palettes to 8 toward white and back,
// through the shared palette fade, so the input is busy while it runs.
struct FlashWork {
  // The base must stay the first member, because the task code gets a plain pointer and reads the
  // base through it.
  BtlvInputTaskBase base;
  u32 slot;
  u16 mask;
  // 1 while the fade rises, 2 while it falls, 3 when no fade could be started and the task has
  // just to end.
  u8 step;
};

// Given to BtlvInput_AddTask as the end function. Until the flag drops, a decision parked behind a
// blocking flash is held back.
void FlashEnds(BtlvInput *in, void *) { in->flags &= ~(u64)BTLVIN_FLAG_FLASH; }
void RotationEnds(BtlvInput *in, void *) { in->flags &= ~(u64)BTLVIN_FLAG_TRANSITION; }

// FALSE when there is no palette fade, the slot has no unfaded colours to work from, or the fade
// refuses to start. Callers then go to step 3 instead of waiting for a fade that is not running.
BOOL StartFlashFade(BtlvInput *in, const FlashWork *w, u8 from, u8 to) {
  if (!in->paletteFade || !in->paletteFade->slots[w->slot].unfaded) return FALSE;
  return PaletteFade_StartFade(in->paletteFade, 1u << w->slot, w->mask, 0, from, to, 0x7FFF, in->taskMgr);
}

void PressFlashTask(QJL_TCB *, void *work) {
  FlashWork *w = (FlashWork *)work;
  BtlvInput *in = w->base.input;
  const BOOL fading = in->paletteFade && (PaletteFade_GetActiveMask(in->paletteFade) & (1u << w->slot));
  switch (w->step) {
  // The rise must be over before the fall is started, since both use the same slot of the shared
  // fade.
  case 1:
    if (fading) return;
    w->step = StartFlashFade(in, w, FLASH_PEAK, 0) ? 2 : 3;
    return;
  case 2:
    if (fading) return;
    [[fallthrough]];
  // Step 3 arrives here too, so a flash without a fade still ends through BtlvInput_EndOwnTask.
  default:
    BtlvInput_EndOwnTask(work);
    return;
  }
}

// After a rotation: the page cleared, the new front creature's tiles up.
struct RotationWork {
  BtlvInputTaskBase base;
  // A creature number below BTLVIN_CREATURES; BtlvInput_MoveScreenMain checks it before the task
  // gets it, and it indexes BUTTON_RISE_SCROLLS unchecked.
  u32 front;
  u32 step;
};

// Step 0 rebuilds the page in a single run, and later runs wait for the rise to finish. The
// starter fills in the front creature alone, so the step has to be zero when the work is handed
// out.
void RotationSwitchTask(QJL_TCB *, void *work) {
  RotationWork *w = (RotationWork *)work;
  BtlvInput *in = w->base.input;
  switch (w->step) {
  case 0:
    // Cleared before the page is set up, so that no button of the old front creature stays enabled
    // where the new page sets none.
    std::memset(in->enabled, 0, sizeof in->enabled);
    std::memset(in->present, 0, sizeof in->present);
    // The old number is masked out first: OR alone would mix 1 and 2 into 3.
    in->flags = (in->flags & ~(u64)BTLVIN_FLAG_FRONT_MASK) | ((u64)w->front << BTLVIN_FLAG_FRONT_SHIFT);
    BtlvInput_SetupMoveScreen(in);
    BtlvInput_StartButtonRise(in, BUTTON_RISE_SCROLLS[w->front][0], BUTTON_RISE_SCROLLS[w->front][1], 8, 8);
    w->step++;
    return;
  default:
    // The task stays alive until every animation bit is down, which also keeps
    // BTLVIN_FLAG_TRANSITION raised, as RotationEnds lowers it when the task ends.
    if (in->flags & BTLVIN_FLAG_ANIM_MASK) return;
    if (in->moveTypeUnit) ClActUnit_SetActive(in->moveTypeUnit, TRUE);
    QJL_BGSysMoveBG(5, 0, 256);
    QJL_BGSysMoveBG(5, 3, 192);
    BtlvInput_EndOwnTask(work);
    return;
  }
}

// What a touched or key-chosen button does before its flash: TRUE when it
// may be decided.
BOOL TouchedButtonSounds(BtlvInput *in, const BtlvInputButtonSet *buttons, s32 b, const BtlvInputKeyRow *keys,
                         u32 count) {
  // Returning here keeps a cancel out of the remembered cursors.
  if (BtlvInput_IsCancelButton(in, buttons, b) || (in->flags & BTLVIN_FLAG_KEY_DECISION)) {
    Play(in, BTLVIN_SE_CANCEL);
    return TRUE;
  }
  Play(in, BTLVIN_SE_DECIDE);
  switch (in->page) {
  case BTLVIN_SCREEN_COMMAND:
  case BTLVIN_SCREEN_MOVE:
  case BTLVIN_SCREEN_ROTATION:
    // The button number goes in where BtlvInput_KeyInput stores a key row, and
    // BtlvInput_RestoreKeyCursor reads it as a row. The target page below looks its row up
    // instead.
    Remembered(in, (u32)in->page) = (u8)b;
    break;
  case BTLVIN_SCREEN_TARGET: {
    // The target's place among the key rows of this variant.
    u32 at = 0;
    // Finds the first key row whose A button is the touched one. Without a table or a match, row 0
    // is remembered.
    for (u32 r = 0; keys && r < count; r++)
      if (keys[r].a == b) {
        at = r;
        break;
      }
    // The move's place goes in the high four bits and the target row in the low four: move 2 with
    // row 3 is stored as 0x23. This ties the target to the move it was chosen for.
    Remembered(in, BTLVIN_SCREEN_TARGET) = (u8)((Remembered(in, BTLVIN_SCREEN_MOVE) & 15) << 4 | (at & 15));
    break;
  }
  }
  return TRUE;
}

}  // namespace

// ---------------------------------------------------------------- the key cursor

void BtlvInput_RestoreKeyCursor(BtlvInput *in) {
  // Loads the remembered row of the current page into the cursor and leaves the previous row
  // alone. The row is not checked against the page's buttons here; BtlvInput_KeyInput does that.
  const u32 c = Creature(in);
  u32 row = 0;
  switch (in->page) {
  case BTLVIN_SCREEN_COMMAND:
  case BTLVIN_SCREEN_ROTATION:
    row = in->rememberedCursors[c][in->page];
    break;
  case BTLVIN_SCREEN_MOVE: {
    row = in->rememberedCursors[c][BTLVIN_SCREEN_MOVE];
    // Rows past the move slots, such as a cancel button's, count as move 0.
    const u16 move = row < BTLVIN_MOVE_SLOTS ? in->pageMoves[row] : 0;
    // If the slot now holds another move than the one last chosen by key, the old target no longer
    // belongs to it and is forgotten.
    if (in->memory[c].move != move) in->rememberedCursors[c][BTLVIN_SCREEN_TARGET] = 0;
    break;
  }
  case BTLVIN_SCREEN_TARGET: {
    const u8 v = in->rememberedCursors[c][BTLVIN_SCREEN_TARGET];
    // A stored 0x23 gives row 3 only while the remembered move is still 2. For another move the
    // cursor starts at row 0.
    if ((v >> 4) == in->rememberedCursors[c][BTLVIN_SCREEN_MOVE]) row = v & 15;
    break;
  }
  }
  SetCursor(in, row, PrevCursor(in));
}

void BtlvInput_UpdateKeyCursorActors(BtlvInput *in, const u8 *touchRects, const BtlvInputKeyRow *keys) {
  u32 count = 0;
  while (count < BTLVIN_BUTTONS && touchRects[count * 4] != 255) count++;
  const u32 q = Cursor(in);
  for (u32 i = 0; i < BTLVIN_CURSOR_CORNERS; i++) {
    ClActor *a = in->cursorCorners[i];
    if (!a) continue;
    // Each corner names the button whose rectangle it sits on, so one cursor can frame several
    // buttons: the top left from button 0 and the bottom right from button 1 span both. A negative
    // number hides that corner.
    const s8 r = q < count && keys ? keys[q].corners[i] : -1;
    if (r < 0 || (u32)r >= count) {
      ClActor_SetVisible(a, FALSE);
      continue;
    }
    s16 x, y;
    CornerPos(&touchRects[r * 4], i, &x, &y);
    ClActor_SetSurfacePos(a, x, y, 1);
    // The corner is placed even in touch mode and just not shown, so it is already right when key
    // mode comes on.
    ClActor_SetVisible(a, KeyMode(in));
  }
}

// Turns one poll's touch and keys into a button number, or -1. A touch beats keys pressed in the
// same poll. A touched button is returned without a look at whether it is enabled, so callers must
// test that themselves.
s32 BtlvInput_KeyInput(BtlvInput *in, const BtlvInputButtonSet *buttons, const BtlvInputKeyRow *keys,
                       const u8 *returnList, s32 touched, BOOL infoLock) {
  u32 e = GCTX_HIDGetPressedKeys();
  // Without the flag B is dropped here, so it neither cancels nor switches key mode on.
  if (!(in->flags & BTLVIN_FLAG_B_CANCELS)) e &= ~(u32)KEY_B;
  const u32 count = ButtonCount(buttons);
  // Raised by the last key decision and used up once. It comes before the touch branch, so a touch
  // in the same poll still clears the cursor afterwards.
  if (in->flags & BTLVIN_FLAG_RESTORE_CURSOR) {
    in->flags &= ~(u64)BTLVIN_FLAG_RESTORE_CURSOR;
    BtlvInput_RestoreKeyCursor(in);
    BtlvInput_UpdateKeyCursorActors(in, buttons->touchRects, keys);
  }
  if (touched >= 0) {
    // A touch leaves key mode and forgets both rows; the remembered cursors stay for the next key
    // press.
    SetKeyMode(in, FALSE);
    SetCursor(in, 0, BTLVIN_CURSOR_NONE);
    ShowCorners(in, FALSE);
    return touched;
  }
  s32 decided = -1;
  BOOL byKey = FALSE;
  if (KeyMode(in)) {
    if (!keys) return -1;
    // A remembered row past this page's buttons starts again at the first.
    if (Cursor(in) >= count) SetCursor(in, 0, BTLVIN_CURSOR_NONE);
    const u32 q = Cursor(in);
    const BtlvInputKeyRow &row = keys[q];
    const BOOL l = LHeld();
    if (e & KEY_A) {
      const s32 b = row.a;
      // L held over a move button is a different request from choosing the move, and the tests
      // below refuse it while infoLock is on.
      const BOOL lMove = IsMoveButton(b) && l;
      if (b < 0 || (u32)b >= count) {
        // a button past the page's buttons is no button
      } else if (OnPage(in, BTLVIN_SCREEN_ROTATION) && lMove && (infoLock || in->noMoveMode)) {
      } else if (OnPage(in, BTLVIN_SCREEN_MOVE) && lMove && infoLock) {
      } else if (in->enabled[b]) {
        Play(in, BtlvInput_IsCancelButton(in, buttons, b) ? BTLVIN_SE_CANCEL : BTLVIN_SE_DECIDE);
        decided = b;
        byKey = TRUE;
      } else if (OnPage(in, BTLVIN_SCREEN_MOVE) && lMove && in->present[b]) {
        Play(in, BTLVIN_SE_DECIDE);
      }
    } else if (e & KEY_B) {
      s8 t = row.b;
      BOOL go = TRUE;
      // A negative B target works in back mode only: -5 stands for 5 there and does nothing
      // elsewhere.
      if (t < 0) {
        if (in->flags & BTLVIN_FLAG_BACK_MODE) t = (s8)-t;
        else go = FALSE;
      }
      if (go && (u32)t < count) {
        // The same number serves as the new cursor row and as the decided button.
        SetCursor(in, (u32)t, q);
        if ((u32)t != BTLVIN_CURSOR_NONE) Play(in, BTLVIN_SE_CANCEL);
        decided = t;
        byKey = TRUE;
      }
    } else if ((e & KEY_MASK) == KEY_RIGHT || (e & KEY_MASK) == KEY_LEFT || (e & KEY_MASK) == KEY_UP ||
               (e & KEY_MASK) == KEY_DOWN) {
      // The test above lets through one direction pressed alone, so a diagonal press moves nothing
      // and the order of these picks does not matter.
      const s8 t = (e & KEY_RIGHT) ? row.right : (e & KEY_LEFT) ? row.left : (e & KEY_UP) ? row.up : row.down;
      const u32 to = ResolveTarget(in, t, returnList, count);
      // Staying on the same row makes no sound and keeps the previous row, which would otherwise
      // be overwritten by the current one.
      if (to != q) {
        Play(in, BTLVIN_SE_CURSOR);
        SetCursor(in, to, q);
      }
    }
  } else if (e & (KEY_A | KEY_B | KEY_DPAD | KEY_X | KEY_Y)) {
    // The first key press in touch mode just brings the cursor up at its remembered row; it
    // decides nothing, even if the key was A.
    SetKeyMode(in, TRUE);
    BtlvInput_RestoreKeyCursor(in);
    Play(in, BTLVIN_SE_CURSOR);
  }
  BtlvInput_UpdateKeyCursorActors(in, buttons->touchRects, keys);
  if (!byKey) return decided;
  const u32 c = Creature(in);
  const u32 row = Cursor(in);
  switch (in->page) {
  case BTLVIN_SCREEN_MOVE:
    // Recorded so that BtlvInput_RestoreKeyCursor can tell later whether the slot still holds the
    // same move.
    if (IsMoveButton(decided) && !BtlvInput_IsCancelButton(in, buttons, decided))
      in->memory[c].move = in->pageMoves[decided];
    [[fallthrough]];
  case BTLVIN_SCREEN_COMMAND:
  case BTLVIN_SCREEN_ROTATION:
    in->rememberedCursors[c][in->page] = (u8)row;
    in->flags |= BTLVIN_FLAG_KEY_DECISION;
    break;
  case BTLVIN_SCREEN_TARGET:
    // Packed as in TouchedButtonSounds, with the move above and the row below.
    in->rememberedCursors[c][BTLVIN_SCREEN_TARGET] =
        (u8)((in->rememberedCursors[c][BTLVIN_SCREEN_MOVE] & 15) << 4 | (row & 15));
    in->flags |= BTLVIN_FLAG_KEY_DECISION;
    break;
  }
  // The cursor is cleared after its row has been remembered. The restore flag makes the next call
  // load the row of whichever page is up by then.
  SetCursor(in, 0, BTLVIN_CURSOR_NONE);
  in->flags |= BTLVIN_FLAG_RESTORE_CURSOR;
  ShowCorners(in, FALSE);
  return decided;
}

// Not a pure query: on the command page in back mode, a cancel button also resets the remembered
// command to the first row.
BOOL BtlvInput_IsCancelButton(BtlvInput *in, const BtlvInputButtonSet *buttons, s32 b) {
  if (b < 0 || (u32)b >= BTLVIN_BUTTONS) return FALSE;
  if (OnPage(in, BTLVIN_SCREEN_COMMAND) && (in->flags & BTLVIN_FLAG_BACK_MODE)) {
    const BOOL cancel = (buttons->flags[b] & BTLVIN_BUTTON_BACK_CANCEL) != 0;
    if (cancel) Remembered(in, BTLVIN_SCREEN_COMMAND) = 0;
    return cancel;
  }
  return (buttons->flags[b] & BTLVIN_BUTTON_CANCEL) != 0;
}

// A button with no flash is returned at once. Otherwise the result is -1 and the decision waits in
// pendingDecision, to be handed out by a later poll.
s32 BtlvInput_StartPressFlash(BtlvInput *in, s32 b, s32 flashRow) {
  if (flashRow < 0) return b;
  // L is read now and stored with the decision, because it may be released before the flash is
  // over.
  const BOOL withL = LHeld() && IsMoveButton(b) &&
                     (OnPage(in, BTLVIN_SCREEN_MOVE) || OnPage(in, BTLVIN_SCREEN_ROTATION));
  in->pendingDecision = b | (withL ? (s32)BTLVIN_DECISION_WITH_L : 0);
  if (!(flashRow & BTLVIN_FLASH_NO_BLOCK)) in->flags |= BTLVIN_FLAG_FLASH;
  FlashWork *w = (FlashWork *)BtlvInput_AddTask(in, PressFlashTask, sizeof(FlashWork), FlashEnds, 0);
  w->slot = PFADE_SUB_BG;
  w->mask = (u16)flashRow;
  // With no background palettes to flash in no-move mode, the sprite slot flashes instead, with
  // the mask 1 << 1 = 2.
  if (in->noMoveMode && w->mask == 0) {
    w->slot = PFADE_SUB_OBJ;
    w->mask = 1u << 1;
  }
  // The fade starts now, so the very next poll already finds the input busy.
  w->step = StartFlashFade(in, w, 0, FLASH_PEAK) ? 1 : 3;
  return -1;
}

// ---------------------------------------------------------------- polls

s32 BtlvInput_YesNoKeyInput(BtlvInput *in) {
  // Keys are tested in turn, so left wins over right and right over B when they come together.
  const u32 keys = GCTX_HIDGetTypedKeys();
  if (keys & KEY_LEFT) {
    Play(in, BTLVIN_SE_DECIDE);
    return BTLVIN_BUTTON_RECORDER_PREV;
  }
  if (keys & KEY_RIGHT) {
    Play(in, BTLVIN_SE_DECIDE);
    return BTLVIN_BUTTON_RECORDER_NEXT;
  }
  if (keys & KEY_B) {
    Play(in, BTLVIN_SE_CANCEL);
    return BTLVIN_BUTTON_RECORDER_STOP;
  }
  return -1;
}

s32 BtlvInput_CheckRecorderCancel(BtlvInput *in) {
  // The key alone decides here: no flash is started and nothing is parked.
  if (!(GCTX_HIDGetPressedKeys() & KEY_B) || (in->flags & BTLVIN_FLAG_RECORDER_NO_B)) return -1;
  Play(in, BTLVIN_SE_CANCEL);
  return BTLVIN_BUTTON_RECORDER_STOP;
}

s32 BtlvInput_CheckRecorderInput(BtlvInput *in, const BtlvInputButtonSet *buttons) {
  const s32 touched = QJL_HIDGetTouchPressedRect(buttons->touchRects);
  s32 b;
  if (touched >= 0) {
    // A touch on a disabled button ends the poll, and the keys are not read.
    if ((u32)touched >= BTLVIN_BUTTONS || !in->enabled[touched]) return -1;
    Play(in, touched == BTLVIN_BUTTON_RECORDER_STOP ? BTLVIN_SE_CANCEL : BTLVIN_SE_DECIDE);
    b = touched;
  } else {
    b = BtlvInput_YesNoKeyInput(in);
    if (b < 0) return -1;
  }
  return BtlvInput_StartPressFlash(in, b, buttons->flashRows[b]);
}

// Must be polled repeatedly: one call takes the input and starts the flash, and a later one, once
// nothing is busy, returns the decision. -1 means nothing is decided yet.
s32 BtlvInput_CheckInput(BtlvInput *in, const BtlvInputButtonSet *buttons, const BtlvInputKeyRow *keys) {
  if (BtlvInput_IsBusy(in)) return -1;
  // Handed out before new input is read, and cleared so that it is given once.
  if (in->pendingDecision != -1) {
    in->flags &= ~(u64)BTLVIN_FLAG_KEY_DECISION;
    const s32 d = in->pendingDecision;
    in->pendingDecision = -1;
    return d;
  }
  if ((GCTX_HIDGetPressedKeys() & KEY_START) &&
      (OnPage(in, BTLVIN_SCREEN_COMMAND) || OnPage(in, BTLVIN_SCREEN_MOVE) || OnPage(in, BTLVIN_SCREEN_TARGET)))
    BtlvEffect_SetGaugeFlag();
  if (OnPage(in, BTLVIN_SCREEN_RECORDER))
    return in->studioMode == 2 ? BtlvInput_CheckRecorderCancel(in) : BtlvInput_CheckRecorderInput(in, buttons);
  const s32 touched = QJL_HIDGetTouchPressedRect(buttons->touchRects);
  // No return list is passed, so targets with BTLVIN_KEY_RETURN go to their default row on these
  // pages.
  const s32 b = BtlvInput_KeyInput(in, buttons, keys, nullptr, touched, in->infoLock);
  if (b < 0 || (u32)b >= ButtonCount(buttons)) return -1;
  const BOOL l = LHeld();
  const BOOL movePage = OnPage(in, BTLVIN_SCREEN_MOVE);
  // With L held on the move page a disabled move gets past this test; the one below then asks that
  // the move is present and infoLock is off.
  if (!in->enabled[b] && !(l && movePage)) {
    if (movePage && IsMoveButton(b) && in->present[b]) Play(in, BTLVIN_SE_DISABLED);
    return -1;
  }
  if (movePage && IsMoveButton(b) && l && (in->infoLock || !in->present[b])) return -1;
  // Only touches need this, since BtlvInput_KeyInput has already played its sound and remembered
  // its row.
  if (touched >= 0) TouchedButtonSounds(in, buttons, b, keys, ButtonCount(buttons));
  return BtlvInput_StartPressFlash(in, b, buttons->flashRows[b]);
}

// The rotation page's counterpart of BtlvInput_CheckInput. The two outputs are written only when
// it returns TRUE.
BOOL BtlvInput_MoveScreenMain(BtlvInput *in, u32 *slot, u32 *button) {
  if (BtlvInput_IsBusy(in)) return FALSE;
  if (GCTX_HIDGetPressedKeys() & KEY_START) BtlvEffect_SetGaugeFlag();
  // A front number outside the three creatures reads as 0, which keeps the table lookups below in
  // range.
  const u32 f = Front(in) < BTLVIN_CREATURES ? Front(in) : 0;
  if (in->pendingDecision == -1) {
    const BtlvInputButtonSet *set = in->noMoveMode ? &NO_MOVE_BUTTONS : &MOVE_BUTTONS;
    const BtlvInputKeyRow *keys = (in->noMoveMode ? NO_MOVE_KEY_STOPS : MOVE_KEY_STOPS)[f];
    const BattleVren *front = in->rotationCreatures[f];
    // A transformed front creature takes the place of infoLock: L over its moves is refused.
    const BOOL transformed = front && TransformCheck(front);
    const s32 touched = QJL_HIDGetTouchPressedRect(set->touchRects);
    const s32 b = BtlvInput_KeyInput(in, set, keys, in->noMoveMode ? nullptr : MOVE_KEY_RETURN_STOPS, touched,
                                     transformed);
    if (b < 0 || (u32)b >= ButtonCount(set)) return FALSE;
    const BOOL l = LHeld();
    if (!in->enabled[b] && !l) {
      if (IsMoveButton(b) && in->present[b]) Play(in, BTLVIN_SE_DISABLED);
      return FALSE;
    }
    // L lets a disabled move through the test above, but a rotate button has to be enabled either
    // way.
    if (b >= BTLVIN_BUTTON_ROTATE_0 && !in->enabled[b]) return FALSE;
    if (IsMoveButton(b) && l && (transformed || in->noMoveMode || !in->present[b])) return FALSE;
    if (touched >= 0 && !(in->flags & BTLVIN_FLAG_KEY_DECISION)) {
      if (BtlvInput_IsCancelButton(in, set, b)) {
        Play(in, BTLVIN_SE_CANCEL);
      } else {
        Play(in, BTLVIN_SE_DECIDE);
        Remembered(in, BTLVIN_SCREEN_ROTATION) = (u8)b;
      }
    }
    // A button without a flash is decided by this same poll.
    const s32 now = BtlvInput_StartPressFlash(in, b, set->flashRows[b]);
    if (now < 0) return FALSE;
    // BtlvInput_StartPressFlash adds the L bit to parked decisions only, so one returned at once
    // gets it here.
    in->pendingDecision = now | (l && IsMoveButton(now) ? (s32)BTLVIN_DECISION_WITH_L : 0);
  }
  const s32 pending = in->pendingDecision;
  const s32 d = pending & ~(s32)BTLVIN_DECISION_WITH_L;
  if (d == BTLVIN_BUTTON_ROTATE_0 || d == BTLVIN_BUTTON_ROTATE_1) {
    in->pendingDecision = -1;
    // The new front creature has its own moves, so cursor and memory both start again at the first
    // row.
    SetCursor(in, 0, BTLVIN_CURSOR_NONE);
    Remembered(in, BTLVIN_SCREEN_ROTATION) = 0;
    in->flags &= ~(u64)BTLVIN_FLAG_KEY_DECISION;
    Play(in, BTLVIN_SE_ROTATE);
    const u32 k = (u32)(d - BTLVIN_BUTTON_ROTATE_0);
    // A slot past the three creatures keeps the front one.
    const u32 to = ROTATION_SWITCH_SLOTS[f][k] < BTLVIN_CREATURES ? ROTATION_SWITCH_SLOTS[f][k] : f;
    BtlvEffect_Start(ROTATION_SWITCH_EFFECTS[f][k]);
    BtlvEffect_SetIdleEffectMode(2);
    // Raised before the task is added and lowered by RotationEnds.
    in->flags |= BTLVIN_FLAG_TRANSITION;
    RotationWork *w = (RotationWork *)BtlvInput_AddTask(in, RotationSwitchTask, sizeof(RotationWork), RotationEnds, 1);
    w->front = to;
    // Rotating does not finish the page, so the caller goes on polling.
    return FALSE;
  }
  u32 out = (u32)d;
  // In no-move mode the four move buttons all give the same answer.
  if (in->noMoveMode && IsMoveButton(d)) out = BTLVIN_BUTTON_NO_MOVE;
  *button = out | ((u32)pending & BTLVIN_DECISION_WITH_L);
  *slot = MOVE_SCREEN_SLOTS[f];
  in->pendingDecision = -1;
  in->flags &= ~(u64)BTLVIN_FLAG_KEY_DECISION;
  if (in->paletteFade && in->paletteFade->slots[PFADE_SUB_BG].unfaded)
    PaletteFade_BlendPalettes(in->paletteFade, PFADE_SUB_BG, 0x3E00, 0, 0);
  return TRUE;
}

u32 BtlvInput_FingerDemoMain(BtlvInput *in) {
  const u32 state = FingerState(in), step = FingerStep(in);
  if (state == 0) {
    if (step >= BTLVIN_FINGER_STEPS) return 0;
    if (!in->fingerCursor) in->fingerCursor = BtlvFingerCursor_Create(in->paletteFade, 11, in->heap);
    // The stored step is the next one to show. If the finger cannot start, state and step stay as
    // they are and the next poll tries the same step again.
    if (BtlvFingerCursor_Start(in->fingerCursor, FINGER_POSITIONS[step][0], FINGER_POSITIONS[step][1], 2, 7, 16))
      SetFinger(in, 1, step + 1);
    return 0;
  }
  if (state == 1) {
    const u32 r = BtlvFingerCursor_IsTouched(in->fingerCursor);
    if (r == 1) Play(in, BTLVIN_SE_DECIDE);
    // The state stays at 1, so the following polls ask the finger again.
    return r;
  }
  return 0;
}

}  // namespace QZ_NS
