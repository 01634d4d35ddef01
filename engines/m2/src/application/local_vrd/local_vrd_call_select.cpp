// The call list: up to six named entries in 32-pixel rows, five on the
// screen and a scroll bar for the sixth. Marking an entry dims the others
// and brings up the call button in place of the prompt; the button calls,
// the return icon goes back.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/local_vrd_parts.h"

#include "m2/app_task_menu.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/misc_save.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Indexed by the cursor flag: element 0 is the plate sequence without the cursor, element 1 with
// it. SetCursor reads this table; Update reads the next one in the same way once an animation has
// stopped.
QZ_MACHDATA u8 sLocalVrdCallItemCursorSequences[2] = {};
QZ_ASSET(QZ_GAME_CODE, "local_vrd_call_select_sLocalVrdCallItemCursorSequences", sLocalVrdCallItemCursorSequences,
         "u8")
QZ_MACHDATA u8 sLocalVrdCallItemPlateSequences[2] = {};
QZ_ASSET(QZ_GAME_CODE, "local_vrd_call_select_sLocalVrdCallItemPlateSequences", sLocalVrdCallItemPlateSequences,
         "u8")

namespace {
enum : u32 {
  DEVICE_ARC = 170,
  FRAME_LAYER = 4,
  NAME_LAYER = 6,
  // At 32 bytes a tile, the 10240 bytes of L4_CHARS loaded at tile 0 fill tiles 0 to 319, so the
  // message frame starts at the next one. A larger picture would need this base moved up.
  FRAME_CHAR = 320,
  FRAME_PALETTE = 9,
  SPR_PLTT = 3,
  SPR_CHARS = 25,
  SPR_CELLS = 19,
  SPR_ANIMS = 22,
  L4_CHARS = 12,
  L4_SCREEN = 18,
  L4_CHAR_BYTES = 10240,
  VISIBLE_ROWS = 5,
  ROW = 32,
  KNOB_X = 248,
  KNOB_TOP = 24,
  // The knob's travel in pixels. Its position runs from 0 to 120 and KNOB_TOP is added when it is
  // drawn, so its sprite moves between y 24 and y 144.
  KNOB_RANGE = 120,
  KNOB_STEP = 8,
  // One in 12-bit fixed point. It has to match the shifts by 12 in SetTarget and in the list's
  // scroll sum.
  RATE_ONE = 4096,
  SE_MOVE = 1352,
  SE_DECIDE = 1356,
  SE_GRAB = 1644,
  SE_MARK = 1850,
  SE_UNMARK = 1851,
  MSG_PROMPT = 0,
  MSG_LABEL = 1,
  SEQ_DECIDE = 6,
  SEQ_KNOB = 4,
  SEQ_KNOB_HELD = 5,
  NAME_CHARS = 64,
  BG_SET_Y = 3,
};
enum : u16 { PROMPT_COLOUR = 0x044F, NAME_COLOUR = 0x3C40, BUTTON_COLOUR = 0x39E3 };
// Main goes from ST_INPUT to ST_CALL or ST_RETURN, waits there for an animation, and sets the
// result on entering ST_DONE.
enum : s32 { ST_INPUT = 0, ST_CALL = 1, ST_RETURN = 2, ST_DONE = 3 };
} // namespace

// ---------------------------------------------------------------- entries

void LocalVrdCallItem_SetBright(LocalVrdCallItem *it, s32 bright) {
  // The flag is stored before the sprite is tested, so the state stays right for an entry that has
  // no mark sprite.
  it->bright = bright;
  if (!it->mark) return;
  // Sequence 3 is the dim look, 2 the marked one and 1 the plain one. A disabled entry gets 3 even
  // when asked to be bright.
  ClActor_SetSequence(it->mark, bright == 0 || it->disabled ? 3 : it->selected ? 2 : 1);
}

// Returns TRUE only when the mark really changed. A disabled entry refuses, and so does one
// already in the wanted state. Clearing a mark also brightens the entry; LocalVrdCallList_Main
// dims it again if another entry is marked.
BOOL LocalVrdCallItem_SetSelected(LocalVrdCallItem *it, s32 selected) {
  if (it->disabled || it->selected == selected) return FALSE;
  it->selected = selected;
  LocalVrdCallItem_SetBright(it, 1);
  return TRUE;
}

// SetCursor leaves this sequence alone while it is set, and Update swaps it for the resting one
// when the animation ends.
static void StartDecideAnim(LocalVrdCallItem *it) {
  if (it->plate) ClActor_SetSequence(it->plate, SEQ_DECIDE);
}

void LocalVrdCallItem_SetCursor(LocalVrdCallItem *it, s32 cursor) {
  it->cursor = cursor;
  // The flag above is kept even when the decide animation blocks the change here, so Update can
  // pick the right sequence afterwards.
  if (it->plate && ClActor_GetSequence(it->plate) != SEQ_DECIDE)
    ClActor_SetSequence(it->plate, sLocalVrdCallItemCursorSequences[cursor ? 1 : 0]);
}

void LocalVrdCallItem_Update(LocalVrdCallItem *it, u16 scroll) {
  if (it->plate && !ClActor_IsAnimActive(it->plate))
    ClActor_SetSequence(it->plate, sLocalVrdCallItemPlateSequences[it->cursor ? 1 : 0]);
  // Sprites follow the same scroll value as the name layer. Entry 5 at scroll 32 gives 160 - 32 =
  // 128, and its sprites are centred at y 144. With six entries y stays between -32 and 160.
  const s32 y = ROW * it->index - scroll;
  if (y < -(s32)ROW || y > 160) return;
  if (it->plate) ClActor_SetPos(it->plate, 128, (s16)(y + 16)), ClActor_SetVisible(it->plate, TRUE);
  if (it->mark) ClActor_SetPos(it->mark, 18, (s16)(y + 16)), ClActor_SetVisible(it->mark, TRUE);
}

// ---------------------------------------------------------------- scroll bar

void LocalVrdCallScrollBar_SetTarget(LocalVrdCallScrollBar *b, s32 fraction) {
  // Turns a fraction of 4096 into a knob position: 4096 gives 120, 2048 gives 60. The knob itself
  // does not move here; LocalVrdCallScrollBar_Main walks it to the target over several calls.
  b->target = (fraction * (s32)KNOB_RANGE) >> 12;
  b->scrolling = 1;
}

// The inverse of SetTarget: position 60 gives 2048. At position 120 the division is exact and
// gives 4096, so the list reaches its full scroll at the bottom.
s32 LocalVrdCallScrollBar_GetRate(const LocalVrdCallScrollBar *b) { return b->position * (s32)RATE_ONE / (s32)KNOB_RANGE; }

// Returns 1 while the stylus grabs or drags the knob. A new press must land within 12 pixels of
// the knob's centre, which lies at x 248 and y position + 24. Grabbing changes the look but not
// the position.
u32 LocalVrdCallScrollBar_Touch(LocalVrdCallScrollBar *b) {
  if (!b->shown) return 0;
  u32 x = 0, y = 0;
  if (QJL_HIDGetTouchPressedPoint(&x, &y) && x >= 236 && x <= 260 && (s32)y >= b->position + 12 &&
      (s32)y <= b->position + 36) {
    b->dragging = 1;
    if (b->knob) ClActor_SetSequence(b->knob, SEQ_KNOB_HELD);
    QJL_SndSEPlay(SE_GRAB);
    return 1;
  }
  if (QJL_HIDGetTouchHeldPoint(&x, &y) && b->dragging) {
    // Leaving the track only pauses the drag: dragging stays set, so the knob follows again if the
    // stylus comes back without being lifted.
    if (x < 236 || x > 260 || y < 12 || y > 156) return 0;
    s32 p = (s32)y - 24;
    // The accepted y of 12 to 156 gives -12 to 132, so both ends are cut back to the range 0 to
    // 120.
    b->position = p < 0 ? 0 : p > (s32)KNOB_RANGE ? (s32)KNOB_RANGE : p;
    b->moved = 1;
    return 1;
  }
  // Reached when nothing is held, or when a held stylus did not start on the knob. Either way the
  // knob goes back to its resting look.
  b->dragging = 0;
  if (b->knob) ClActor_SetSequence(b->knob, SEQ_KNOB);
  return 0;
}

// Draws a pending move first, then takes one step towards the target. A step sets moved again, so
// the list scrolls and the knob is redrawn on the next call.
void LocalVrdCallScrollBar_Main(LocalVrdCallScrollBar *b) {
  if (!b->shown) return;
  if (b->moved) {
    b->moved = 0;
    if (b->knob) ClActor_SetPos(b->knob, KNOB_X, (s16)(b->position + KNOB_TOP));
  }
  if (b->scrolling) {
    const s32 left = b->target - b->position;
    // A remainder under 8 pixels is closed in one go, so the knob cannot overshoot. From 50 to 120
    // it takes eight steps to 114, then snaps to 120.
    if (left >= (s32)KNOB_STEP) b->position += KNOB_STEP;
    else if (left <= -(s32)KNOB_STEP) b->position -= KNOB_STEP;
    else b->position = b->target;
    if (b->position == b->target) b->scrolling = 0;
    b->moved = 1;
  }
}

// ---------------------------------------------------------------- call button

static void PrintPrompt(LocalVrdCallButton *c) {
  // Writes the tiles and the frame into the layer's screen buffer. Both callers load the
  // FRAME_LAYER screen afterwards.
  if (!c->prompt) return;
  LocalVrdMessage_SetColor(c->message, PROMPT_COLOUR);
  LocalVrdMessage_SetPosition(c->message, 0, 0, 0);
  LocalVrdMessage_Print(c->message, c->prompt, c->promptText);
  BmpWin_FlushChar(c->prompt);
  BmpWin_FlushMap(c->prompt);
  LocalVrdMessage_DrawFrame(c->message, c->prompt);
}

// Prompt and button take turns on the bottom rows. Showing wipes the prompt and builds the button;
// hiding frees the button and prints the prompt again. The screen load at the end sends both cases
// to the display.
void LocalVrdCallButton_SetShown(LocalVrdCallButton *c, BOOL on) {
  c->shown = on ? 1 : 0;
  if (on) {
    if (c->prompt) {
      BmpWin_ClearScreen(c->prompt);
      LocalVrdMessage_ClearFrame(c->message, c->prompt);
    }
    // An existing button is kept, so a repeated call does not leak one. Without menu resources
    // shown is still set but button stays null, which LocalVrdCallSelect_Main allows for.
    if (!c->button && c->res) {
      const AppTaskMenuItem item = {c->label, BUTTON_COLOUR, APPTASKMENU_PLAIN};
      c->button = AppTaskMenuWin_Create(c->res, &item, 0, 21, 21, (HeapID)c->heapId);
    }
  } else {
    if (c->button) AppTaskMenuWin_Free(c->button);
    c->button = nullptr;
    PrintPrompt(c);
  }
  QJL_BGSysLoadScr(FRAME_LAYER);
}

void LocalVrdCallButton_Main(LocalVrdCallButton *c) {
  if (!c->button) return;
  // Touch is ignored once the button flashes, so the sound and the flash start a single time.
  if (!AppTaskMenuWin_IsFlashing(c->button) && AppTaskMenuWin_IsTouched(c->button)) {
    QJL_SndSEPlay(SE_DECIDE);
    AppTaskMenuWin_SetFlashing(c->button, TRUE);
  }
  // Runs on every call while the button exists. The flash needs it to reach its end, which ST_CALL
  // waits for.
  AppTaskMenuWin_Update(c->button);
}

// The key path's counterpart to a tap on the button: same sound, same flash.
void LocalVrdCallButton_Decide(LocalVrdCallButton *c) {
  QJL_SndSEPlay(SE_DECIDE);
  if (c->button) AppTaskMenuWin_SetFlashing(c->button, TRUE);
}

// Highlights the button when the key cursor stands on it. Ignored while the prompt is up, as there
// is nothing to highlight.
void LocalVrdCallButton_SetActive(LocalVrdCallButton *c, BOOL on) {
  if (!c->shown) return;
  c->active = on ? 1 : 0;
  if (c->button) AppTaskMenuWin_SetActive(c->button, on);
}

BOOL LocalVrdCallButton_IsFlashing(const LocalVrdCallButton *c) {
  return c->button && AppTaskMenuWin_IsFlashing(c->button);
}
// FALSE also when there is no button, so whoever waits for the flash must test for a missing
// button separately.
BOOL LocalVrdCallButton_IsFlashFinished(const LocalVrdCallButton *c) {
  return c->button && AppTaskMenuWin_IsFlashFinished(c->button);
}

// ---------------------------------------------------------------- the list

static ClActor *Sprite(LocalVrdCallSelect *w, s16 x, s16 y, u16 seq, u8 priority, HeapID heap) {
  // Gives null when the actor unit or one of the loaded resources is missing. The list then still
  // works without that sprite, because users of these pointers test them first.
  if (!w->setup.actorUnit || w->pltt < 0 || w->chars < 0 || w->cells < 0) return nullptr;
  ClActorSetup s = {x, y, seq, priority, 3};
  ClActor *a = ClActor_Create(w->setup.actorUnit, (u16)w->chars, (u16)w->pltt, (u16)w->cells, &s, CLACT_VRAM_SUB, heap);
  if (a) ClActor_SetSequence(a, seq);
  return a;
}

static BOOL AnyMarked(const LocalVrdCallList *l) {
  for (u32 i = 0; i < l->count; i++)
    if (l->items[i].selected) return TRUE;
  return FALSE;
}

void LocalVrdCallList_Init(LocalVrdCallList *l, const LocalVrdCallSelectSetup *setup, LocalVrdCallSelect *w,
                           HeapID heap) {
  std::memset(l, 0, sizeof *l);
  // Cut to the size of the item array; further entries in the set-up are ignored.
  l->count = (u16)(setup->count < LOCAL_VRD_CALL_LINES ? setup->count : LOCAL_VRD_CALL_LINES);
  // Five rows fit on the screen, so the bar is needed only from the sixth entry on. The knob is
  // created either way and hidden when not needed.
  l->bar.shown = l->count > VISIBLE_ROWS;
  l->bar.knob = Sprite(w, KNOB_X, KNOB_TOP, SEQ_KNOB, 0, heap);
  if (l->bar.knob) ClActor_SetVisible(l->bar.knob, l->bar.shown);

  LocalVrdCallButton &c = l->button;
  LocalVrdMessage *m = setup->message;
  c.message = m;
  c.heapId = (u16)heap;
  if (m) {
    c.res = AppTaskMenuRes_Create(FRAME_LAYER, 7, LocalVrdMessage_GetFont(m), LocalVrdMessage_GetPrintQueue(m), heap);
    // Uses tile row 21, the same row the button is given in SetShown, so the one has to be cleared
    // before the other appears.
    c.prompt = BmpWin_CreateDynamic(FRAME_LAYER, 1, 21, 21, 2, 15, 0);
    QJL_MsgData *talk = LocalVrdMessage_GetTalkMsgData(m);
    c.label = talk ? QJL_MsgDataLoadStrbufNew(talk, MSG_LABEL) : nullptr;
    c.promptText = talk ? QJL_MsgDataLoadStrbufNew(talk, MSG_PROMPT) : nullptr;
    PrintPrompt(&c);
  }
  QJL_BGSysLoadScr(FRAME_LAYER);

  QJL_WordSet *words = QJL_WordSetSystemCreate(8, NAME_CHARS, heap);
  // The rival's name goes into word 1, where a name text can pick it up when it is formatted
  // below. This has to come before the loop.
  if (setup->rival) copyVarForText(words, 1, getPtrToRivalName((MiscBlock *)setup->rival));
  QJL_StrBuf *name = QJL_StrBufCreate(NAME_CHARS, heap);
  for (u32 i = 0; i < l->count; i++) {
    LocalVrdCallItem &it = l->items[i];
    it.index = (s32)i;
    it.disabled = setup->enabled[i] == 0;
    it.plate = Sprite(w, 128, (s16)(ROW * i + 16), 0, 32, heap);
    // Update asks whether the plate's animation is still active, so the plate has to animate on
    // its own.
    if (it.plate) ClActor_SetAutoAnim(it.plate, TRUE);
    it.mark = Sprite(w, 18, (s16)(ROW * i + 16), 1, 16, heap);
    // Four tiles a row make 32 pixels, matching the sprites. Entry 5 starts at tile 21, pixel 168,
    // and comes up to pixel 136 at full scroll.
    it.name = BmpWin_CreateDynamic(NAME_LAYER, 3, (u8)(4 * i + 1), 25, 2, 15, 0);
    if (it.name && m && setup->names) {
      QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(setup->names, setup->labels[i]);
      if (raw) {
        QJL_WordSetFormatStrbuf(words, name, raw);
        QJL_StrBufFree(raw);
        LocalVrdMessage_SetColor(m, NAME_COLOUR);
        LocalVrdMessage_SetPosition(m, 6, 0, 0);
        LocalVrdMessage_Print(m, it.name, name);
      }
    }
    if (it.name) BmpWin_FlushChar(it.name), BmpWin_FlushMap(it.name);
    // Comes after the disabled flag and the mark sprite are set, so a disabled entry looks dim
    // from the start.
    LocalVrdCallItem_SetBright(&it, 1);
  }
  QJL_StrBufFree(name);
  QJL_WordSetSystemFree(words);
  QJL_BGSysMoveBGReq(NAME_LAYER, BG_SET_Y, 0);
}

// Clears the message's print slots that still point at a window about to be freed. Without it a
// slot would keep a dangling pointer.
static void ForgetPrint(LocalVrdMessage *m, BmpWin *w) {
  if (!m || !w) return;
  for (LocalVrdPrintSlot &s : m->slots)
    if (s.window == w) s.window = nullptr, s.pending = 0;
}

void LocalVrdCallList_Exit(LocalVrdCallList *l) {
  QJL_BGSysFillScr(NAME_LAYER, 0);
  QJL_BGSysLoadScr(NAME_LAYER);
  QJL_BGSysMoveBGReq(NAME_LAYER, BG_SET_Y, 0);
  LocalVrdCallButton &c = l->button;
  // Walks the whole array, not just count entries. Init zeroed the unused ones, so their null
  // pointers are skipped. Print slots are released before each window is freed.
  for (LocalVrdCallItem &it : l->items) {
    if (it.name) ForgetPrint(c.message, it.name), BmpWin_Free(it.name);
    if (it.plate) ClActor_Delete(it.plate);
    if (it.mark) ClActor_Delete(it.mark);
    it = LocalVrdCallItem{};
  }
  // The button was built from c.res, so it goes first and the resources go last. c.message is
  // needed by ForgetPrint, which is why c is reset only after the windows are gone.
  if (c.button) AppTaskMenuWin_Free(c.button);
  if (c.label) QJL_StrBufFree(c.label);
  if (c.promptText) QJL_StrBufFree(c.promptText);
  if (c.prompt) ForgetPrint(c.message, c.prompt), BmpWin_Free(c.prompt);
  QJL_BGSysFillScr(FRAME_LAYER, 0);
  QJL_BGSysLoadScr(FRAME_LAYER);
  QJL_BGSysMoveBGReq(FRAME_LAYER, BG_SET_Y, 0);
  if (c.res) AppTaskMenuRes_Free(c.res);
  c = LocalVrdCallButton{};
  if (l->bar.knob) ClActor_Delete(l->bar.knob);
  l->bar.knob = nullptr;
}

// One frame of the list: swap prompt and button, work out the scroll, move the bar, refresh
// brightness, then place the sprites. The key and touch handlers only set flags and state that are
// acted on here.
void LocalVrdCallList_Main(LocalVrdCallList *l) {
  const BOOL marked = AnyMarked(l);
  if (l->button.shown != (s32)marked) LocalVrdCallButton_SetShown(&l->button, marked);
  BOOL rescroll = FALSE;
  // Must read moved before LocalVrdCallScrollBar_Main clears it, or the list would miss the move.
  if (l->bar.moved && l->count > VISIBLE_ROWS) {
    // The scroll is the hidden height times the knob's rate. With six entries and the knob at 60
    // it is 32 * 2048 >> 12 = 16 pixels; at 120 it is 32.
    l->scroll = (u16)(((l->count - VISIBLE_ROWS) * ROW * (u32)LocalVrdCallScrollBar_GetRate(&l->bar)) >> 12);
    rescroll = TRUE;
  }
  LocalVrdCallScrollBar_Main(&l->bar);
  // Brightness is refreshed only after a mark changed. With one marked, the others are dimmed;
  // with none marked, the dimmed ones are brightened again.
  if (l->changed) {
    l->changed = 0;
    for (u32 i = 0; i < l->count; i++) {
      LocalVrdCallItem &it = l->items[i];
      if (marked && !it.selected) LocalVrdCallItem_SetBright(&it, 0);
      else if (!marked && it.bright == 0) LocalVrdCallItem_SetBright(&it, 1);
    }
  }
  for (u32 i = 0; i < l->count; i++) LocalVrdCallItem_Update(&l->items[i], l->scroll);
  // The name layer gets the scroll just used for the sprites, so names and plates move together.
  if (rescroll) QJL_BGSysMoveBGReq(NAME_LAYER, BG_SET_Y, l->scroll);
}

// Toggles entry n's mark; the others lose theirs. FALSE when refused.
static BOOL Toggle(LocalVrdCallList *l, u32 n, BOOL *nowMarked) {
  LocalVrdCallItem &it = l->items[n];
  // The other marks are cleared only once this entry has accepted the change. Choosing a disabled
  // entry therefore leaves the current mark in place, and at most one entry is marked at a time.
  if (!LocalVrdCallItem_SetSelected(&it, it.selected ? 0 : 1)) return FALSE;
  for (u32 i = 0; i < l->count; i++)
    if (i != n) LocalVrdCallItem_SetSelected(&l->items[i], 0);
  StartDecideAnim(&it);
  l->changed = 1;
  *nowMarked = it.selected;
  return TRUE;
}

// The list takes presses at x 9 to 223, left of the scroll bar's strip. A press it does not use,
// including one on a disabled entry, is passed on to the bar.
u32 LocalVrdCallList_Touch(LocalVrdCallList *l) {
  u32 x = 0, y = 0;
  if (QJL_HIDGetTouchPressedPoint(&x, &y) && x > 8 && x < 224 && y < 168) {
    // Adding the scroll turns a screen line into a list line: y 150 at scroll 32 is 182 / 32, row
    // 5.
    const u32 row = (y + l->scroll) / ROW;
    if (row < l->count) {
      // The cursor moves even if the entry refuses the mark, so key input goes on from the touched
      // row.
      l->cursor = (s32)row;
      BOOL marked = FALSE;
      if (Toggle(l, row, &marked)) {
        QJL_SndSEPlay(marked ? SE_MARK : SE_UNMARK);
        return 1;
      }
    }
  }
  return LocalVrdCallScrollBar_Touch(&l->bar) ? 1 : 0;
}

static void FollowCursor(LocalVrdCallList *l) {
  for (u32 i = 0; i < l->count; i++) LocalVrdCallItem_SetCursor(&l->items[i], (s32)i == l->cursor);
  // Only the two end entries scroll the list. Scroll 0 shows rows 0 to 4 and scroll 32 shows rows
  // 1 to 5, so rows 1 to 4 can be seen at either end.
  if (l->count >= LOCAL_VRD_CALL_LINES) {
    if (l->cursor <= 0) LocalVrdCallScrollBar_SetTarget(&l->bar, 0);
    else if (l->cursor >= 5) LocalVrdCallScrollBar_SetTarget(&l->bar, RATE_ONE);
  }
  // A cursor equal to count stands for the call button, one place past the last entry.
  LocalVrdCallButton_SetActive(&l->button, l->cursor == (s32)l->count);
}

u32 LocalVrdCallList_Key(LocalVrdCallList *l) {
  // The button counts as one more stop while it is shown. With four entries marked up for a call,
  // n is 5 and up from entry 0 lands on the button.
  const s32 n = (s32)l->count + (l->button.shown ? 1 : 0);
  BOOL moved = FALSE;
  u32 result = 0;
  // Marking an entry with A sends the cursor to the button, but the button is created in
  // LocalVrdCallList_Main. The jump is therefore left for the next call.
  if (l->toButton) {
    l->toButton = 0;
    l->cursor = (s32)l->count;
    moved = TRUE;
  }
  const u32 typed = GCTX_HIDGetTypedKeys(), pressed = GCTX_HIDGetPressedKeys();
  if (typed & KEY_UP) {
    l->cursor = l->cursor - 1 < 0 ? n - 1 : l->cursor - 1;
    QJL_SndSEPlay(SE_MOVE);
    moved = TRUE;
  } else if (typed & KEY_DOWN) {
    l->cursor = n > 0 ? (l->cursor + 1) % n : 0;
    QJL_SndSEPlay(SE_MOVE);
    moved = TRUE;
  } else if (pressed & KEY_A) {
    if (l->cursor == (s32)l->count) {
      LocalVrdCallButton_Decide(&l->button);
      l->changed = 1;
      result = 1;
    } else if (l->cursor >= 0 && l->cursor < (s32)l->count) {
      BOOL marked = FALSE;
      if (Toggle(l, (u32)l->cursor, &marked)) {
        if (marked) l->toButton = 1;
        QJL_SndSEPlay(marked ? SE_MARK : SE_UNMARK);
        result = 1;
      }
    }
  }
  if (moved || result) FollowCursor(l);
  return result;
}

// In touch mode the plates lose the cursor look but l->cursor is kept, so switching back to keys
// brings it up at the same place.
void LocalVrdCallList_DrawCursor(LocalVrdCallList *l, s32 mode) {
  if (mode == LOCAL_VRD_INPUT_TOUCH) {
    for (u32 i = 0; i < l->count; i++) LocalVrdCallItem_SetCursor(&l->items[i], 0);
    return;
  }
  FollowCursor(l);
}

// ---------------------------------------------------------------- the widget

u32 LocalVrdCallSelect_Touch(void *owner) {
  auto *w = (LocalVrdCallSelect *)owner;
  // Returns 2 once the button is flashing, without asking the list. The mark thus cannot change
  // between the decision and the end of the flash. Otherwise 1 means the input was used and 0 that
  // it was not.
  if (LocalVrdCallButton_IsFlashing(&w->list.button)) return 2;
  return LocalVrdCallList_Touch(&w->list) ? 1 : 0;
}

u32 LocalVrdCallSelect_Key(void *owner) {
  auto *w = (LocalVrdCallSelect *)owner;
  if (LocalVrdCallButton_IsFlashing(&w->list.button)) return 2;
  return LocalVrdCallList_Key(&w->list) ? 1 : 0;
}

void LocalVrdCallSelect_DrawCursor(void *owner, s32 mode) {
  LocalVrdCallList_DrawCursor(&((LocalVrdCallSelect *)owner)->list, mode);
}

static void LoadResources(LocalVrdCallSelect *w, HeapID heap) {
  // A value of -1 means not loaded. Sprite and LocalVrdCallSelect_Free both test for it, so a
  // failed archive open leaves a list without sprites that can still be freed.
  w->pltt = w->chars = w->cells = -1;
  LoadSysMsgBox(FRAME_LAYER, FRAME_CHAR, FRAME_PALETTE, 0, heap);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(DEVICE_ARC, heap);
  if (!arc) return;
  w->pltt = ClActSys_LoadPltt(arc, SPR_PLTT, CLACT_VRAM_SUB, 0, heap);
  w->chars = ClActSys_LoadChars(arc, SPR_CHARS, FALSE, CLACT_VRAM_SUB, heap);
  w->cells = ClActSys_LoadCellAnims(arc, SPR_CELLS, SPR_ANIMS, heap);
  QJL_BGSysLoadArcVCGRStatic(arc, L4_CHARS, FRAME_LAYER, 0, L4_CHAR_BYTES, FALSE, heap);
  QJL_G2DIOLoadVSCRSync(arc, L4_SCREEN, FRAME_LAYER, 0, 0, 0, FALSE, heap);
  QJL_BGSysLoadScr(FRAME_LAYER);
  QJL_ArcToolFree(arc);
}

LocalVrdCallSelect *LocalVrdCallSelect_Create(const LocalVrdCallSelectSetup *setup, HeapID heap) {
  auto *w = (LocalVrdCallSelect *)QJL_HeapAlloc(heap, sizeof(LocalVrdCallSelect), TRUE);
  // The set-up is copied, but the message, names and actor unit it points to must outlive the
  // widget.
  w->setup = *setup;
  // Must run before the list is built, because Sprite needs the resource numbers.
  LoadResources(w, heap);
  w->bar = LocalVrdReturnBar_Create(w->setup.actorUnit, heap);
  LocalVrdCallList_Init(&w->list, &w->setup, w, heap);
  const LocalVrdKeyTouchCallbacks cb = {w, LocalVrdCallSelect_Touch, LocalVrdCallSelect_Key,
                                        LocalVrdCallSelect_DrawCursor};
  w->keyTouch = LocalVrdKeyTouch_Create(&cb, heap);
  return w;
}

void LocalVrdCallSelect_Main(LocalVrdCallSelect *w) {
  switch (w->state) {
  case ST_INPUT:
    LocalVrdCallList_Main(&w->list);
    // Input waits while the bar walks to its target, so rows are not chosen while they move. The
    // return icon waits too.
    if (w->list.bar.scrolling) break;
    if (w->list.count > 0) LocalVrdKeyTouch_Main(w->keyTouch);
    LocalVrdReturnBar_Main(w->bar);
    if (LocalVrdKeyTouch_IsDecided(w->keyTouch)) w->state = ST_CALL;
    // Tested last, so going back wins if both are decided in the same frame.
    if (LocalVrdReturnBar_IsPressed(w->bar)) w->state = ST_RETURN;
    break;
  case ST_CALL:
    // Without a button no flash can finish, so the state moves on at once instead of hanging.
    if (LocalVrdCallButton_IsFlashFinished(&w->list.button) || !w->list.button.button) {
      w->result = 1;
      w->state = ST_DONE;
    }
    break;
  case ST_RETURN:
    if (LocalVrdReturnBar_IsAnimEnd(w->bar)) {
      w->result = 2;
      w->state = ST_DONE;
    }
    break;
  default: break;
  }
  // Outside the switch so that the flash keeps running in ST_CALL.
  LocalVrdCallButton_Main(&w->list.button);
}

s32 LocalVrdCallSelect_GetResult(const LocalVrdCallSelect *w) { return w->result; }

// Also gives 0 when nothing is marked. The value means something only together with result 1, the
// call.
u32 LocalVrdCallSelect_GetSelected(const LocalVrdCallSelect *w) {
  for (u32 i = 0; i < w->list.count; i++)
    if (w->list.items[i].selected) return i;
  return 0;
}

// Sprites are deleted, through the list's exit, before the cells, characters and palette they use.
// Null is accepted.
void LocalVrdCallSelect_Free(LocalVrdCallSelect *w) {
  if (!w) return;
  LocalVrdKeyTouch_Free(w->keyTouch);
  LocalVrdCallList_Exit(&w->list);
  LocalVrdReturnBar_Free(w->bar);
  QJL_BGSysFillScr(FRAME_LAYER, 0);
  QJL_BGSysLoadScr(FRAME_LAYER);
  if (w->cells >= 0) ClActSys_FreeCellAnims((u32)w->cells);
  if (w->chars >= 0) ClActSys_FreeChars((u32)w->chars);
  if (w->pltt >= 0) ClActSys_FreePltt((u32)w->pltt);
  QJL_HeapFree(w);
}

} // namespace QZ_NS
