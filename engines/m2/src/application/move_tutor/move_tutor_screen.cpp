// The move tutor's two screens: the offered moves four rows at a time with
// their types and PP, the move under the cursor, the creature and its known
// moves, the cursor and arrows, the two buttons a touch shows, and the list's
// scrolling by the cursor's callbacks.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"
#include "os/os_irq.h"

#include "m2/app_menu_common.h"
#include "m2/app_task_menu.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmp_menu_list.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/cursor_move.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/key_cursor.h"
#include "m2/main.h"
#include "m2/move_tutor.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/voskgra.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/win_frame.h"
#include "m2/wipe.h"
#include "m2/wordset.h"

namespace QZ_NS {

// ---------------------------------------------------------------- ROM tables

// A text window: BG layer, x, y, width, height, palette, one value not read.
struct MoveTutorWindowRow {
  // Read as full words but narrowed to u8 when InitWindows creates the window. A row with a layer
  // of 8 or more, or with no width or height, makes no window.
  u32 layer, x, y, width, height, palette, unused;
};
// An actor: its set-up, the surface it is drawn on and its resource slots.
struct MoveTutorActorRow {
  ClActorSetupEx setup;
  u32 surface;
  // Indexes into the work's resources array, not file numbers. InitActors looks up the loaded
  // handle through them and skips the row when one lies outside the array.
  u32 chars, palette, cells;
  u32 unused;
};
// 24 bytes of set-up and five u32 values: 24 + 20 = 44. The format string of the actor table below
// spells out the same layout, so a changed field has to change in both.
static_assert(sizeof(MoveTutorActorRow) == 44, "an actor row");

QZ_MACHDATA static MoveTutorWindowRow sMoveTutorMainWindows[MOVE_TUTOR_WINDOWS] = {};
QZ_ASSET(QZ_GAME_CODE, "move_tutor_screen_sMoveTutorMainWindows", sMoveTutorMainWindows, "u32")
QZ_MACHDATA static CursorMoveData sMoveTutorCursorData[10] = {};
// Indexed by cursor position: 0 to 3 are the list rows, and the POS_ values from 4 to 8 name the
// others.
QZ_ASSET(QZ_GAME_CODE, "move_tutor_screen_sMoveTutorCursorData", sMoveTutorCursorData, "u8")
QZ_MACHDATA static MoveTutorActorRow sMoveTutorActors[MOVE_TUTOR_ACTORS] = {};
QZ_ASSET(QZ_GAME_CODE, "move_tutor_screen_sMoveTutorActors", sMoveTutorActors, "s16*2,u16,u8*2,s16,u16,s32*2,u16*2,u32*5")
QZ_MACHDATA static QJL_BGSysVRAMBanks sMoveTutorVRAMConfig = {};
QZ_ASSET(QZ_GAME_CODE, "move_tutor_screen_sMoveTutorVRAMConfig", sMoveTutorVRAMConfig, "s32")
QZ_MACHDATA static QJL_BGSysLCDConfig sMoveTutorBGModes = {};
QZ_ASSET(QZ_GAME_CODE, "move_tutor_screen_sMoveTutorBGModes", sMoveTutorBGModes, "s32")
// Layers 2, 3, 4, 6, 5 and 7, in that order.
QZ_MACHDATA static QJL_BGSysHeader sMoveTutorBGHeaders[6] = {};
QZ_ASSET(QZ_GAME_CODE, "move_tutor_screen_sMoveTutorBGHeaders", sMoveTutorBGHeaders, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA static ClActSysSetup sMoveTutorActorSysSetup = {};
QZ_ASSET(QZ_GAME_CODE, "move_tutor_screen_sMoveTutorActorSysSetup", sMoveTutorActorSysSetup, "s16*4,u8*4,u32,u16*6")
QZ_MACHDATA static MoveTutorItemRow sMoveTutorButtonItems[2] = {};
QZ_ASSET(QZ_GAME_CODE, "move_tutor_screen_sMoveTutorButtonItems", sMoveTutorButtonItems, "u32")
QZ_MACHDATA static MoveTutorItemRow sMoveTutorYesNoItems[2] = {};
QZ_ASSET(QZ_GAME_CODE, "move_tutor_screen_sMoveTutorYesNoItems", sMoveTutorYesNoItems, "u32")

namespace {
enum : u32 {
  GFX_ARC = 125,
  MSG_ARC = 2,
  MSG_FILE = 401,
  DESCRIPTION_FILE = 402,
  MOVE_NAME_FILE = 403,
  FONT_ARC = 23,
  FONT_PALETTE_FILE = 5,
  TEXT_CHARS = 256,
  SE_DECIDE = 1356,
  LAYER_MENU = 4,
  FRAME_CHAR = 1,
  FRAME_PALETTE = 13,
  MENU_PALETTE = 10,
  MSG_LABEL_POWER = 23,
  MSG_LABEL_ACCURACY = 24,
  MSG_PP_LABEL = 25,
  MSG_POWER = 29,
  MSG_ACCURACY = 30,
  MSG_PP_FORMAT = 31,
  MSG_NONE = 33,
  MSG_SPECIES = 37,
  MSG_LEVEL = 38,
  MSG_HEADING = 39,
  COLOUR_TEXT = 0x440,
  COLOUR_NAME = 0x3C40,
  COLOUR_BUTTON = 0x39E3,
  ROW_HEIGHT = 24,
  KNOWN_HEIGHT = 32,
  // actors
  ACT_DOWN = 0,
  ACT_UP = 1,
  ACT_CURSOR = 2,
  ACT_CATEGORY = 3,
  // First of four actors in a row, one for each visible list row: 4 to 7.
  ACT_LIST_TYPES = 4,
  // Likewise one actor for each known move slot: 8 to 11.
  ACT_KNOWN_TYPES = 8,
  ACT_RETURN = 13,
  // cursor positions
  POS_DOWN = 4,
  POS_UP = 5,
  POS_RETURN = 6,
  POS_TEACH = 7,
  POS_LEAVE = 8,
  // resource slots
  RES_TYPE_CHARS = 4,
  RES_CREATURE_CHARS = 8,
  RES_CREATURE_PALETTE = 13,
  RES_CREATURE_CELLS = 23,
  // creature parameters
  P_MOVE = 54,
  // The move, PP and maximum PP parameters each run over four slots, so slot 2 has its move at 56,
  // its PP at 60 and its maximum at 68.
  P_PP = 58,
  P_MAX_PP = 66,
  P_LEVEL = 158,
  // move parameters
  MP_CATEGORY = 2,
  MP_POWER = 3,
  MP_ACCURACY = 4,
  WIN_LABEL_POWER = 2,
  WIN_LABEL_ACCURACY = 3,
  WIN_POWER = 4,
  WIN_ACCURACY = 5,
  WIN_DESCRIPTION = 6,
  WIN_CLEARED = 9,
  WIN_LIST = 11,
  WIN_HEADING = 13,
  WIN_KNOWN = 14,
  WIN_SPECIES = 15,
};
// The layers in the order of their set-ups.
const u8 kLayers[6] = {2, 3, 4, 6, 5, 7};
} // namespace

static HeapID Heap() { return MOVE_TUTOR_HEAP; }

// Null both for an index out of range and for an actor that InitActors could not create, so
// callers test the result before using it.
static ClActor *Actor(MoveTutorWork *w, u32 i) { return i < MOVE_TUTOR_ACTORS ? w->actors[i] : nullptr; }

static void ShowActor(MoveTutorWork *w, u32 i, BOOL on) {
  if (ClActor *a = Actor(w, i)) ClActor_SetVisible(a, on);
}

static void Sequence(MoveTutorWork *w, u32 i, u16 seq) {
  if (ClActor *a = Actor(w, i)) ClActor_SetSequence(a, seq);
}

// ---------------------------------------------------------------- the list's entries

u32 MoveTutor_GetRowMove(const MoveTutorWork *w, u32 row) {
  // Added as u32, so a large 16-bit scroll cannot wrap round to an early entry.
  const u32 entry = (u32)w->data->scroll + row;
  // A row below the end of a short list gives the end mark instead of reading past the list.
  // Callers take that value as "no move here".
  return entry < w->moveCount ? (u32)w->data->moves[entry] : (u32)MOVE_TUTOR_MOVES_END;
}

u32 MoveTutor_GetCursorMove(const MoveTutorWork *w) { return MoveTutor_GetRowMove(w, w->data->cursorRow); }

static BoxVsk *Stored(MoveTutorWork *w) { return VoskParty_GetBoxVsk(w->data->creature); }

// ---------------------------------------------------------------- text

static void Print(MoveTutorWork *w, u32 window, s32 x, s32 y, const QJL_StrBuf *s, u16 colour) {
  // Draws into the window's bitmap alone. The text reaches the screen when Transfer is called for
  // that window, which lets several prints share one transfer.
  if (window < MOVE_TUTOR_WINDOWS && w->windows[window] && s && w->font)
    QJL_TextRendererDrawToBitmapEx(BmpWin_GetBitmap(w->windows[window]), x, y, s, w->font, colour);
}

// A message of file 401 expanded with the word set.
static void PrintMessage(MoveTutorWork *w, u32 window, u32 id, s32 x, s32 y, u16 colour) {
  if (!w->msgData) return;
  QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(w->msgData, id);
  if (!raw) return;
  // The caller must have filled the word set's slots that the message uses. The expansion buffer
  // is shared by all messages, so its text lasts until the next one is expanded.
  QJL_WordSetFormatStrbuf(w->wordSet, w->expandBuf, raw);
  Print(w, window, x, y, w->expandBuf, colour);
  QJL_StrBufFree(raw);
}

// The same, right-aligned in its window.
static void PrintMessageRight(MoveTutorWork *w, u32 window, u32 id, s32 y, u16 colour) {
  if (!w->msgData || window >= MOVE_TUTOR_WINDOWS || !w->windows[window]) return;
  QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(w->msgData, id);
  if (!raw) return;
  QJL_WordSetFormatStrbuf(w->wordSet, w->expandBuf, raw);
  // The width comes in characters of 8 pixels. A window 5 characters wide holds 40 pixels, so a
  // text of 18 pixels starts at x = 22.
  const s32 width = (s32)BmpWin_GetWidth1(w->windows[window]) * 8;
  Print(w, window, width - (s32)QJL_FontGetBlockWidth(w->expandBuf, w->font, 0), y, w->expandBuf, colour);
  QJL_StrBufFree(raw);
}

static void ClearWindow(MoveTutorWork *w, u32 window) {
  if (w->windows[window]) QJL_BitmapFill(BmpWin_GetBitmap(w->windows[window]), 0);
}

static void Transfer(MoveTutorWork *w, u32 window) {
  if (w->windows[window]) BmpWin_FlushChar(w->windows[window]), BmpWin_FlushMap(w->windows[window]);
}

// "<PP>" and "<current>/<maximum>" at a row of a window.
static void PrintPP(MoveTutorWork *w, u32 window, s32 labelX, s32 numberX, s32 y, u32 current, u32 maximum, u32 style) {
  // Overwrites slots 0 and 1 of the word set, so a name or number put there earlier is gone
  // afterwards. The style applies to the current value; the maximum is always set to the left,
  // straight after the separator.
  Print(w, window, labelX, y, w->ppLabel, COLOUR_TEXT);
  WordSetNumber(w->wordSet, 0, (s32)current, 2, style, FALSE);
  WordSetNumber(w->wordSet, 1, (s32)maximum, 2, NUMBER_LEFT, FALSE);
  if (w->ppFormat) {
    QJL_WordSetFormatStrbuf(w->wordSet, w->expandBuf, w->ppFormat);
    Print(w, window, numberX, y, w->expandBuf, COLOUR_TEXT);
  }
}

static void DrawListRow(MoveTutorWork *w, u32 row) {
  // The row must lie inside the list, which MoveTutor_DrawList checks first, because neither the
  // options nor the moves are bounds-checked here.
  const u32 entry = (u32)w->data->scroll + row;
  const s32 y = (s32)(ROW_HEIGHT * row);
  if (w->options) Print(w, WIN_LIST, 0, y, w->options[entry].text, COLOUR_NAME);
  // An offered move has no spent PP, so the same number serves as current and maximum, as in
  // 15/15.
  const u32 pp = QVL_MoveGetMaxPP(w->data->moves[entry], 0);
  PrintPP(w, WIN_LIST, 96, 120, y, pp, pp, NUMBER_SPACES);
}

void MoveTutor_DrawList(MoveTutorWork *w) {
  // The whole window is wiped first, so rows past the end of the list stay blank and keep nothing
  // from the previous scroll position.
  ClearWindow(w, WIN_LIST);
  for (u32 row = 0; row < MOVE_TUTOR_ROWS; row++)
    if ((u32)w->data->scroll + row < w->moveCount) DrawListRow(w, row);
  Transfer(w, WIN_LIST);
  if (w->windows[WIN_LIST]) QJL_BGSysQueueScrLoad(w->windows[WIN_LIST]->bgFrame);
  // The type icons are actors and not part of the window, so they have to be brought in line with
  // the new scroll separately.
  MoveTutor_UpdateListTypes(w);
}

void MoveTutor_UpdateListTypes(MoveTutorWork *w) {
  for (u32 row = 0; row < MOVE_TUTOR_ROWS; row++) {
    ClActor *a = Actor(w, ACT_LIST_TYPES + row);
    if (!a) continue;
    const u32 move = MoveTutor_GetRowMove(w, row);
    if (move == MOVE_TUTOR_MOVES_END) {
      ClActor_SetVisible(a, FALSE);
      continue;
    }
    // Rows 0 to 3 put the icon at y = 80, 104, 128 and 152, the same 24-pixel step as the text
    // rows.
    ClActor_SetSurfacePos(a, 47, (s16)(80 + ROW_HEIGHT * row), CLACT_VRAM_SUB);
    // The type number doubles as the sequence number, so these icons change by animation and need
    // no new characters, unlike those of the known moves.
    ClActor_SetSequence(a, (u16)QVL_MoveGetType(move));
    ClActor_SetVisible(a, TRUE);
  }
}

void MoveTutor_DrawMoveInfo(MoveTutorWork *w, s32 move) {
  // Cleared before the move is looked at, so the "no move" case ends with these windows blank.
  // Callers pass -2 for it; a negative value or the end mark has the same effect.
  for (u32 i : {(u32)WIN_DESCRIPTION, (u32)WIN_POWER, (u32)WIN_ACCURACY}) ClearWindow(w, i);
  ShowActor(w, ACT_CATEGORY, FALSE);
  if (move >= 0 && (u32)move != MOVE_TUTOR_MOVES_END) {
    const u32 m = (u32)move;
    const u32 power = QVL_MoveGetParam(m, MP_POWER);
    // Powers 0 and 1 are not shown as numbers: a move with power 1 gets the "none" message, one
    // with power 40 gets 40.
    if (power > 1) {
      WordSetNumber(w->wordSet, 0, (s32)power, 3, NUMBER_LEFT, FALSE);
      PrintMessageRight(w, WIN_POWER, MSG_POWER, 0, COLOUR_TEXT);
    } else {
      PrintMessageRight(w, WIN_POWER, MSG_NONE, 0, COLOUR_TEXT);
    }
    const u32 accuracy = QVL_MoveGetParam(m, MP_ACCURACY);
    // Two ways to have no percentage: an accuracy of 0, or a move that the move data reports as
    // always hitting.
    if (accuracy == 0 || QVL_MoveIsAlwaysHit(m)) {
      PrintMessageRight(w, WIN_ACCURACY, MSG_NONE, 0, COLOUR_TEXT);
    } else {
      WordSetNumber(w->wordSet, 0, (s32)accuracy, 3, NUMBER_LEFT, FALSE);
      PrintMessageRight(w, WIN_ACCURACY, MSG_ACCURACY, 0, COLOUR_TEXT);
    }
    // The description file is opened for this one string and closed again, with the move number as
    // the message number. If it cannot be loaded, the window stays blank and the rest is still
    // drawn.
    if (QJL_MsgData *d = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, DESCRIPTION_FILE, Heap())) {
      if (QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(d, m)) Print(w, WIN_DESCRIPTION, 0, 0, s, COLOUR_TEXT), QJL_StrBufFree(s);
      QJL_MsgDataFree(d);
    }
    Sequence(w, ACT_CATEGORY, (u16)QVL_MoveGetParam(m, MP_CATEGORY));
    ShowActor(w, ACT_CATEGORY, TRUE);
    // The label text stays in the bitmaps after DrawText has printed it, so transferring them
    // again is enough to bring the labels back after a row without a move.
    Transfer(w, WIN_LABEL_POWER);
    Transfer(w, WIN_LABEL_ACCURACY);
  } else {
    for (u32 i : {(u32)WIN_LABEL_POWER, (u32)WIN_LABEL_ACCURACY})
      if (w->windows[i]) BmpWin_ClearScreen(w->windows[i]);
  }
  // Done for both cases: without a move it is the cleared bitmaps that go out, and they remove the
  // previous move's text from the screen.
  for (u32 i : {(u32)WIN_DESCRIPTION, (u32)WIN_POWER, (u32)WIN_ACCURACY}) Transfer(w, i);
}

static void DrawKnownMoves(MoveTutorWork *w) {
  BoxVsk *box = Stored(w);
  for (u32 i = 0; i < 4; i++) {
    // Move 0 marks an empty slot. Its icon is hidden and its part of the window is left blank.
    const u32 m = QVL_VskGetParam(box, P_MOVE + i, nullptr);
    if (m == 0) {
      ShowActor(w, ACT_KNOWN_TYPES + i, FALSE);
      continue;
    }
    ShowActor(w, ACT_KNOWN_TYPES + i, TRUE);
    const u32 type = QVL_MoveGetType(m);
    // The icon's characters are not loaded here. The type is noted with its pending mark, and
    // MoveTutor_VBlank swaps the characters in slot RES_TYPE_CHARS + i; the palette below is set
    // at once.
    w->iconReload[i] = {type, 1};
    if (ClActor *a = Actor(w, ACT_KNOWN_TYPES + i)) ClActor_SetPalette(a, AppMenuCommon_GetTypeIconPaletteIndex(type), 0);
    // Each slot takes 32 pixels, the name on the first 16 and the PP on the second: slot 2 has its
    // name at y = 64 and its PP at y = 80.
    const s32 y = (s32)(KNOWN_HEIGHT * i);
    loadMoveNameToStrbuf(w->wordSet, 0, m);
    if (QJL_MsgData *names = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MOVE_NAME_FILE, Heap())) {
      if (QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(names, m)) Print(w, WIN_KNOWN, 0, y, s, COLOUR_NAME), QJL_StrBufFree(s);
      QJL_MsgDataFree(names);
    }
    Print(w, WIN_KNOWN, 8, y + 16, w->ppLabel, COLOUR_TEXT);
    // Taken from the creature and not from the move data, so spent PP shows: a move with 7 of 15
    // left prints 7 and 15.
    WordSetNumber(w->wordSet, 0, (s32)QVL_VskGetParam(box, P_PP + i, nullptr), 2, NUMBER_SPACES, FALSE);
    WordSetNumber(w->wordSet, 1, (s32)QVL_VskGetParam(box, P_MAX_PP + i, nullptr), 2, NUMBER_LEFT, FALSE);
    if (w->ppFormat) {
      QJL_WordSetFormatStrbuf(w->wordSet, w->expandBuf, w->ppFormat);
      Print(w, WIN_KNOWN, 32, y + 16, w->expandBuf, COLOUR_TEXT);
    }
  }
  Transfer(w, WIN_KNOWN);
}

static void DrawText(MoveTutorWork *w) {
  PrintMessage(w, WIN_LABEL_POWER, MSG_LABEL_POWER, 0, 0, COLOUR_TEXT);
  Transfer(w, WIN_LABEL_POWER);
  PrintMessage(w, WIN_LABEL_ACCURACY, MSG_LABEL_ACCURACY, 0, 0, COLOUR_TEXT);
  Transfer(w, WIN_LABEL_ACCURACY);
  BoxVsk *box = Stored(w);
  // The heading, the species line and the level all use slot 0 of the word set, and DrawKnownMoves
  // writes to it as well. Each value therefore has to be loaded right before its own message is
  // printed.
  loadBoxVoskelNameToStrbuf(w->wordSet, 0, box);
  PrintMessage(w, WIN_HEADING, MSG_HEADING, 0, 4, COLOUR_NAME);
  Transfer(w, WIN_HEADING);
  DrawKnownMoves(w);
  setBoxVoskelSpeciesNameToStrbuf(w->wordSet, 0, box);
  PrintMessage(w, WIN_SPECIES, MSG_SPECIES, 0, 0, COLOUR_TEXT);
  // The level is read from the party creature itself, while the names come from its stored box
  // record.
  WordSetNumber(w->wordSet, 0, (s32)VoskParty_GetParam(w->data->creature, P_LEVEL, nullptr), 3, NUMBER_SPACES, FALSE);
  PrintMessageRight(w, WIN_SPECIES, MSG_LEVEL, 16, COLOUR_TEXT);
  Transfer(w, WIN_SPECIES);
}

// ---------------------------------------------------------------- cursor, arrows, buttons

void MoveTutor_SetCursorActor(MoveTutorWork *w, u32 position) {
  ClActor *a = Actor(w, ACT_CURSOR);
  if (!a) return;
  if (position < MOVE_TUTOR_ROWS) {
    // Rows 0 to 3 stand at y = 84, 108, 132 and 156. The animation frame is chosen with the place:
    // 0 for a row, 1 for an arrow, 2 for the remaining positions.
    ClActor_SetSurfacePos(a, 130, (s16)(84 + ROW_HEIGHT * position), CLACT_VRAM_SUB);
    ClActor_SetAnimFrame(a, 0);
  } else if (position == POS_DOWN || position == POS_UP) {
    // The down position gives x = 0 and the up position x = 40.
    ClActor_SetSurfacePos(a, (s16)(40 * (position - POS_DOWN)), 168, CLACT_VRAM_SUB);
    ClActor_SetAnimFrame(a, 1);
  } else {
    // The remaining positions share this one place, so moving between them does not move the
    // sprite.
    ClActor_SetSurfacePos(a, 192, 160, CLACT_VRAM_SUB);
    ClActor_SetAnimFrame(a, 2);
  }
}

// True while an entry lies under the last visible row. With 6 moves, scroll 1 gives 1 + 4 < 6 and
// can go on; scroll 2 gives 6 < 6 and is the end.
static BOOL EntriesBelow(const MoveTutorWork *w) { return (u32)w->data->scroll + MOVE_TUTOR_ROWS < w->moveCount; }

void MoveTutor_UpdateArrowPositions(MoveTutorWork *w) {
  if (!w->cursorMove) return;
  // A list of exactly four falls through to the tests below, where scroll 0 and 0 + 4 < 4 disable
  // both positions just the same.
  if (w->moveCount < MOVE_TUTOR_ROWS) {
    CursorMove_DisablePos(w->cursorMove, POS_UP);
    CursorMove_DisablePos(w->cursorMove, POS_DOWN);
    return;
  }
  if (w->data->scroll > 0) CursorMove_EnablePos(w->cursorMove, POS_UP);
  else CursorMove_DisablePos(w->cursorMove, POS_UP);
  if (EntriesBelow(w)) CursorMove_EnablePos(w->cursorMove, POS_DOWN);
  else CursorMove_DisablePos(w->cursorMove, POS_DOWN);
}

static void ArrowSequence(MoveTutorWork *w, u32 actor, u16 seq) {
  if (ClActor *a = Actor(w, actor)) {
    ClActor_SetSequence(a, seq);
    // Restarts the sequence from its beginning, so the arrow plays again when scrolling twice in
    // one direction sets the same sequence.
    ClActor_SetAnimTime(a, 0);
  }
}

void MoveTutor_AnimateArrows(MoveTutorWork *w, s32 direction) {
  // Call this after the scroll has changed: the tests ask whether the list can go further, and
  // choose another sequence for the step that reached the end. The opposite arrow needs no test,
  // since a step away from an end always leaves an entry to go back to.
  if (direction < 0) {
    ArrowSequence(w, ACT_UP, w->data->scroll > 0 ? 11 : 24);
    ArrowSequence(w, ACT_DOWN, 2);
  } else {
    ArrowSequence(w, ACT_DOWN, EntriesBelow(w) ? 10 : 23);
    ArrowSequence(w, ACT_UP, 3);
  }
}

static void InitArrows(MoveTutorWork *w) {
  if (w->moveCount <= MOVE_TUTOR_ROWS) {
    ArrowSequence(w, ACT_UP, 17);
    ArrowSequence(w, ACT_DOWN, 16);
  } else if (EntriesBelow(w)) {
    ArrowSequence(w, ACT_UP, 17);
    ArrowSequence(w, ACT_DOWN, 2);
  } else {
    ArrowSequence(w, ACT_UP, 3);
    ArrowSequence(w, ACT_DOWN, 16);
  }
}

// The first button's pointer serves as the flag, so there is no separate state to keep in step.
BOOL MoveTutor_AreButtonsShown(const MoveTutorWork *w) { return w->buttons[0] != nullptr; }

void MoveTutor_ShowButtons(MoveTutorWork *w, BOOL show) {
  if (show) {
    // Asking for the state that already holds does nothing, here and in the hiding branch, so the
    // cursor callbacks can call this on every move. Before InitMenu has made the menu resources
    // there is nothing to build buttons from either.
    if (MoveTutor_AreButtonsShown(w) || !w->taskMenuRes) return;
    w->buttons[0] = AppTaskMenuWin_Create(w->taskMenuRes, &w->buttonItems[0], 13, 21, 9, Heap());
    w->buttons[1] = AppTaskMenuWin_Create(w->taskMenuRes, &w->buttonItems[1], 22, 21, 9, Heap());
    // The leave position is open to the cursor while the buttons are up. InitScreen starts with it
    // disabled, and hiding the buttons disables it again.
    if (w->cursorMove) CursorMove_EnablePos(w->cursorMove, POS_LEAVE);
    return;
  }
  if (!MoveTutor_AreButtonsShown(w)) return;
  for (AppTaskMenuWin *&b : w->buttons)
    if (b) AppTaskMenuWin_Free(b), b = nullptr;
  // Loads the menu layer's map again once both button windows are freed.
  QJL_BGSysLoadScr(LAYER_MENU);
  if (w->cursorMove) CursorMove_DisablePos(w->cursorMove, POS_LEAVE);
}

void MoveTutor_UpdateButtons(MoveTutorWork *w) {
  // Hidden buttons are null and skipped, so this may be called whether they are shown or not.
  for (AppTaskMenuWin *b : w->buttons)
    if (b) AppTaskMenuWin_Update(b);
}

// ---------------------------------------------------------------- the cursor's callbacks

static void Redraw(MoveTutorWork *w) {
  // For use after a change of scroll. The cursor row stays the same, but another entry now lies
  // under it, so the move's details are drawn again along with the list.
  MoveTutor_DrawList(w);
  const u32 m = MoveTutor_GetCursorMove(w);
  MoveTutor_DrawMoveInfo(w, m == MOVE_TUTOR_MOVES_END ? -2 : (s32)m);
}

static void CursorTo(MoveTutorWork *w, u32 pos) {
  // The mover's logical position and the sprite are separate. Setting one without the other would
  // leave the sprite on a place that the next key press does not start from.
  if (w->cursorMove) CursorMove_SetPos(w->cursorMove, (u8)pos);
  MoveTutor_SetCursorActor(w, pos);
}

// Fills the two callback slots of the table below that this screen has no use for.
static void MoveTutor_CursorDummy(void *, u32, u32) {}

static void MoveTutor_CursorMove(void *work, u32 p, u32 o) {
  MoveTutorWork *w = (MoveTutorWork *)work;
  // The buttons belong to a row chosen by touch, so moving the cursor takes them away.
  MoveTutor_ShowButtons(w, FALSE);
  if (p < MOVE_TUTOR_ROWS) {
    QJL_SndSEPlay(SE_DECIDE);
    // Stored before the lookup below, which finds the move from the scroll and this row.
    w->data->cursorRow = (u16)p;
    const u32 m = MoveTutor_GetCursorMove(w);
    MoveTutor_DrawMoveInfo(w, m == MOVE_TUTOR_MOVES_END ? -2 : (s32)m);
    MoveTutor_SetCursorActor(w, p);
    return;
  }
  if (p == POS_RETURN) {
    // The links past the list's first and last rows lead here: they scroll.
    if (o == MOVE_TUTOR_ROWS - 1 && EntriesBelow(w)) {
      // By now the mover stands on the return position, so it is put back on the last row while
      // the list moves up by one. With 6 moves, scroll 1 and the cursor on row 3, the scroll
      // becomes 2 and row 3 shows entry 5, the last.
      QJL_SndSEPlay(SE_DECIDE);
      if (w->cursorMove) CursorMove_SetPos(w->cursorMove, MOVE_TUTOR_ROWS - 1);
      // The scroll changes first, because the redraw, the arrow positions and the arrow animation
      // all read it.
      w->data->scroll++;
      Redraw(w);
      MoveTutor_UpdateArrowPositions(w);
      MoveTutor_AnimateArrows(w, 1);
      MoveTutor_SetCursorActor(w, MOVE_TUTOR_ROWS - 1);
    } else if (o == 0) {
      // At the top of the list there is nothing to scroll, and the cursor just goes back to row 0
      // without a sound.
      if (w->data->scroll > 0) {
        QJL_SndSEPlay(SE_DECIDE);
        w->data->scroll--;
        Redraw(w);
        MoveTutor_UpdateArrowPositions(w);
        MoveTutor_AnimateArrows(w, -1);
      }
      CursorTo(w, 0);
    } else {
      // Reached from the last row with nothing below it, or from a position that is neither the
      // first nor the last row.
      CursorTo(w, MOVE_TUTOR_ROWS - 1);
    }
    return;
  }
  QJL_SndSEPlay(SE_DECIDE);
  MoveTutor_SetCursorActor(w, p);
}

static void MoveTutor_CursorTouch(void *work, u32 p, u32) {
  MoveTutorWork *w = (MoveTutorWork *)work;
  if (p < MOVE_TUTOR_ROWS) {
    w->data->cursorRow = (u16)p;
    const u32 m = MoveTutor_GetCursorMove(w);
    // The buttons come up for a row that holds a move. Touching an empty row of a short list takes
    // them away.
    MoveTutor_ShowButtons(w, m != MOVE_TUTOR_MOVES_END);
    MoveTutor_DrawMoveInfo(w, m == MOVE_TUTOR_MOVES_END ? -2 : (s32)m);
    MoveTutor_SetCursorActor(w, p);
    return;
  }
  switch (p) {
  case POS_DOWN:
  case POS_UP: {
    const BOOL down = p == POS_DOWN;
    // An arrow touched at its end of the list is ignored: no sound, no redraw, and any buttons
    // stay up.
    if (down ? !EntriesBelow(w) : w->data->scroll == 0) break;
    QJL_SndSEPlay(SE_DECIDE);
    w->data->scroll = (u16)(down ? w->data->scroll + 1 : w->data->scroll - 1);
    Redraw(w);
    MoveTutor_ShowButtons(w, FALSE);
    MoveTutor_UpdateArrowPositions(w);
    MoveTutor_AnimateArrows(w, down ? 1 : -1);
    // The touch left the mover on the arrow. It goes back to its row, so the list scrolls beneath
    // a cursor that keeps its place.
    CursorTo(w, w->data->cursorRow);
    break;
  }
  case POS_RETURN:
  case POS_LEAVE:
    // With the return position already the previous one, the sprite goes to the touched place;
    // otherwise cursor and sprite go back to the current list row.
    if (w->prevPos == POS_RETURN) MoveTutor_SetCursorActor(w, p);
    else CursorTo(w, w->data->cursorRow);
    break;
  case POS_TEACH: CursorTo(w, w->data->cursorRow); break;
  default: MoveTutor_SetCursorActor(w, p); break;
  }
}

QZ_MACHDATA static CursorMoveCallbacks sMoveTutorCursorCallbacks = {MoveTutor_CursorDummy, MoveTutor_CursorDummy,
                                                                   MoveTutor_CursorMove, MoveTutor_CursorTouch};

// ---------------------------------------------------------------- building and freeing

static void MoveTutor_VBlank(QJL_TCB *, void *work) {
  MoveTutorWork *w = (MoveTutorWork *)work;
  for (u32 i = 0; i < 4; i++) {
    MoveTutorIconReload &r = w->iconReload[i];
    if (!r.pending) continue;
    // Cleared before the checks and the load, so a failed load is not tried again on every frame.
    r.pending = 0;
    const s32 slot = w->resources[RES_TYPE_CHARS + i];
    if (!w->uiArc || slot < 0) continue;
    G2dCharacterData *chars = nullptr;
    if (void *file = QJL_G2DIOReadOBJVCGRArc(w->uiArc, AppMenuCommon_GetTypeIconCharFile(r.type), FALSE, &chars,
                                              Heap())) {
      // The character data lies inside the loaded file, so the file is freed after the replacement
      // and not before.
      if (chars) ClActSys_ReplaceCharData((u32)slot, chars);
      QJL_HeapFree(file);
    }
  }
  QJL_BGSysUpdate();
  ClActSys_VBlank();
  // Marks the V-blank interrupt as handled for code that waits on it.
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
}

static void InitBG(void) {
  QJL_BGSysCreate(Heap());
  BmpWin_InitAllocator(Heap());
  QJL_BGSysSetLCDConfig(&sMoveTutorBGModes);
  // The set-ups are matched to the layers by index, so kLayers and sMoveTutorBGHeaders have to be
  // reordered together.
  for (u32 i = 0; i < 6; i++) {
    QJL_BGSysCreateBG(kLayers[i], &sMoveTutorBGHeaders[i], 0);
    QJL_BGSysClearScr(kLayers[i]);
  }
  for (u32 layer = 2; layer <= 7; layer++) QJL_BGSysSetBGEnabled(layer, TRUE);
  // Blanks the start of these layers' characters. Layers 3 and 7 get theirs from the archive in
  // LoadBG.
  for (u32 layer : {2u, 4u, 5u}) QJL_BGSysFillChar(layer, 0, 1, 0);
  G2_BlendNone();
  G2S_BlendNone();
}

static void LoadBG(QJL_ArcTool *arc) {
  if (arc) {
    // The two layers use the same character file, each with its own screen file below.
    for (u32 layer : {3u, 7u}) QJL_BGSysLoadArcVCGRStatic(arc, 1, layer, 0, 0, TRUE, Heap());
    QJL_G2DIOLoadVSCRSync(arc, 4, 3, 0, 0, 0, TRUE, Heap());
    QJL_G2DIOLoadVSCRSync(arc, 2, 7, 0, 0, 0, TRUE, Heap());
    QJL_G2DIOLoadArcVCLRDefault(arc, 0, G2DIO_PLTT_MAIN_BG, 0, 0, Heap());
    QJL_G2DIOLoadArcVCLRDefault(arc, 0, G2DIO_PLTT_SUB_BG, 0, 0, Heap());
  }
  // A palette is 16 colours of 2 bytes, 32 bytes in all, so 14 * 32 is where palette 14 begins.
  // The font's palettes are loaded after the archive's, so they hold these places whatever the
  // archive's file put there.
  QJL_G2DIOLoadVCLR(FONT_ARC, FONT_PALETTE_FILE, G2DIO_PLTT_SUB_BG, 0, 14 * 32, 32, Heap());
  QJL_G2DIOLoadVCLR(FONT_ARC, FONT_PALETTE_FILE, G2DIO_PLTT_MAIN_BG, 0, 15 * 32, 32, Heap());
  QJL_G2DIOLoadVCLR(FONT_ARC, FONT_PALETTE_FILE, G2DIO_PLTT_SUB_BG, 0, 15 * 32, 32, Heap());
  LoadSysMsgBox(LAYER_MENU, FRAME_CHAR, FRAME_PALETTE, 0, Heap());
}

static void InitActors(MoveTutorWork *w, QJL_ArcTool *arc) {
  ClActSys_Create(&sMoveTutorActorSysSetup, &sMoveTutorVRAMConfig, Heap());
  w->actorUnit = ClActUnit_Create(MOVE_TUTOR_ACTORS, 0, Heap());
  ClActUnit_UseSystemRenderer(w->actorUnit);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  // The slot number decides the kind: 0 to 8 are characters, 9 to 13 palettes, and those from 14
  // on cells with animations. MoveTutor_FreeScreen picks the free function by these ranges, so a
  // resource in the wrong range would be released as the wrong kind.
  s32 *r = w->resources;
  // Kept open for as long as the screen lives, since MoveTutor_VBlank reads type icons from it.
  w->uiArc = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), Heap());
  if (QJL_ArcTool *ui = w->uiArc) {
    r[0] = ClActSys_LoadChars(ui, AppMenuCommon_GetTouchBarCharFile(), FALSE, CLACT_VRAM_SUB, Heap());
    // Four separate copies of the icon for type 0, as a start. Each known move needs its own so
    // that its characters can be replaced without changing the other three.
    for (u32 i = 0; i < 4; i++)
      r[RES_TYPE_CHARS + i] = ClActSys_LoadChars(ui, AppMenuCommon_GetTypeIconCharFile(0), FALSE, CLACT_VRAM_SUB, Heap());
    r[9] = ClActSys_LoadPlttRange(ui, AppMenuCommon_GetTouchBarPaletteFile(), CLACT_VRAM_SUB, 0, 0, 4, Heap());
    r[11] = ClActSys_LoadPlttRange(ui, AppMenuCommon_GetTypeIconPaletteFile(), CLACT_VRAM_SUB, 6 * 32, 0, 3, Heap());
    r[12] = ClActSys_LoadPltt(ui, AppMenuCommon_GetTypeIconPaletteFile(), CLACT_VRAM_MAIN, 0, Heap());
    r[18] = ClActSys_LoadCellAnims(ui, AppMenuCommon_GetTouchBarCellFile(1), AppMenuCommon_GetTouchBarAnimFile(1), Heap());
    r[20] = ClActSys_LoadCellAnims(ui, AppMenuCommon_GetTypeIconCellFile(1), AppMenuCommon_GetTypeIconAnimFile(1), Heap());
  }
  if (arc) {
    r[1] = ClActSys_LoadChars(arc, 17, FALSE, CLACT_VRAM_SUB, Heap());
    r[2] = ClActSys_LoadChars(arc, 26, FALSE, CLACT_VRAM_SUB, Heap());
    r[3] = ClActSys_LoadChars(arc, 23, FALSE, CLACT_VRAM_SUB, Heap());
    r[10] = ClActSys_LoadPlttRange(arc, 5, CLACT_VRAM_SUB, 4 * 32, 0, 1, Heap());
    r[19] = ClActSys_LoadCellAnims(arc, 7, 8, Heap());
    r[21] = ClActSys_LoadCellAnims(arc, 24, 25, Heap());
    r[22] = ClActSys_LoadCellAnims(arc, 27, 28, Heap());
  }
  // The creature's picture on the upper screen, by its stored record.
  BoxVsk *box = Stored(w);
  if (QJL_ArcTool *gra = MakeVoskGraArcHandle(Heap())) {
    r[RES_CREATURE_CHARS] = VoskGra_LoadClActCharsByBoxData(gra, box, 0, CLACT_VRAM_MAIN, Heap());
    r[RES_CREATURE_PALETTE] = VoskGra_LoadClActPaletteByBoxData(gra, box, 0, CLACT_VRAM_MAIN, 0, Heap());
    QJL_ArcToolFree(gra);
  }
  r[RES_CREATURE_CELLS] = VoskGra_LoadClActCellAnimsByBoxData(box, 0, Heap());
  for (u32 i = 0; i < MOVE_TUTOR_ACTORS; i++) {
    const MoveTutorActorRow &row = sMoveTutorActors[i];
    if (row.chars >= MOVE_TUTOR_RESOURCES || row.palette >= MOVE_TUTOR_RESOURCES || row.cells >= MOVE_TUTOR_RESOURCES)
      continue;
    // A load that did not happen left -1 in its slot. The actor is then not created and its
    // pointer stays as it was, which the Actor helper's callers allow for.
    const s32 c = r[row.chars], p = r[row.palette], e = r[row.cells];
    if (c < 0 || p < 0 || e < 0 || !w->actorUnit) continue;
    w->actors[i] = ClActor_CreateEx(w->actorUnit, (u16)c, (u16)p, (u16)e, &row.setup, (u16)row.surface, Heap());
    if (w->actors[i]) ClActor_SetAutoAnim(w->actors[i], FALSE);
  }
  // Animation was switched off for each actor as it was created. These four get it back; the
  // others, such as the type icons, hold the picture chosen for them.
  for (u32 i : {(u32)ACT_RETURN, (u32)ACT_CURSOR, (u32)ACT_UP, (u32)ACT_DOWN})
    if (w->actors[i]) ClActor_SetAutoAnim(w->actors[i], TRUE);
}

static void InitMsg(MoveTutorWork *w) {
  w->msgData = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_FILE, Heap());
  w->wordSet = QJL_WordSetSystemCreateDefault(Heap());
  w->expandBuf = QJL_StrBufCreate(TEXT_CHARS, Heap());
  if (w->msgData) {
    // Loaded once and kept, because each row of the list prints them again on every redraw.
    w->ppLabel = QJL_MsgDataLoadStrbufNew(w->msgData, MSG_PP_LABEL);
    w->ppFormat = QJL_MsgDataLoadStrbufNew(w->msgData, MSG_PP_FORMAT);
  }
}

static void InitWindows(MoveTutorWork *w) {
  for (u32 i = 0; i < MOVE_TUTOR_WINDOWS; i++) {
    const MoveTutorWindowRow &row = sMoveTutorMainWindows[i];
    // A skipped row leaves its window pointer unset, and the drawing helpers test for that.
    if (row.layer >= 8 || !QJL_BGSysIsScrHeapExists(row.layer) || !row.width || !row.height) continue;
    w->windows[i] = BmpWin_CreateDynamic(row.layer, (u8)row.x, (u8)row.y, (u8)row.width, (u8)row.height,
                                         (u8)row.palette, 0);
    if (w->windows[i]) QJL_BitmapFill(BmpWin_GetBitmap(w->windows[i]), 0);
  }
  if (w->windows[WIN_CLEARED]) BmpWin_ClearScreen(w->windows[WIN_CLEARED]);
  w->keyCursor = KeyCursor_Create(15, TRUE, TRUE, Heap());
}

// The entries before the end mark, within the caller's length: the list is
// the caller's, so its end mark is not trusted to be there.
static u16 CountMoves(const MoveReminderProcessData *d) {
  u32 n = 0;
  while (d->moves && n < d->movesLength && d->moves[n] != MOVE_TUTOR_MOVES_END) n++;
  return (u16)n;
}

static void InitList(MoveTutorWork *w) {
  // The scroll and the row are then brought into range in the caller's own data. With 6 moves and
  // a scroll of 5, 5 + 4 passes the end, so the scroll becomes 6 - 4 = 2.
  w->moveCount = CountMoves(w->data);
  // A list that shrank (or a scroll from another caller) keeps the rows in it.
  if (w->moveCount <= MOVE_TUTOR_ROWS) w->data->scroll = 0;
  else if ((u32)w->data->scroll + MOVE_TUTOR_ROWS > w->moveCount) w->data->scroll = (u16)(w->moveCount - MOVE_TUTOR_ROWS);
  // Limited to the visible rows and not to the number of moves; a row below a short list gives the
  // end mark and is drawn as no move.
  if (w->data->cursorRow >= MOVE_TUTOR_ROWS) w->data->cursorRow = 0;
  // The names are appended in the order of the moves, so one entry number serves for both arrays
  // in DrawListRow.
  w->options = ListMenuCore_CreateOptionList(w->moveCount, Heap());
  if (QJL_MsgData *names = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MOVE_NAME_FILE, Heap())) {
    for (u32 i = 0; i < w->moveCount; i++)
      ListMenuCore_AppendMsgOption(w->options, names, w->data->moves[i], w->data->moves[i], Heap());
    QJL_MsgDataFree(names);
  }
  MoveTutor_DrawList(w);
}

static void InitMenu(MoveTutorWork *w) {
  w->printQueue = PrintQueue_CreateDefault(Heap());
  w->taskMenuRes = AppTaskMenuRes_Create(LAYER_MENU, MENU_PALETTE, w->font, w->printQueue, Heap());
  for (u32 i = 0; i < 2; i++) {
    const MoveTutorItemRow *rows[2] = {&sMoveTutorButtonItems[i], &sMoveTutorYesNoItems[i]};
    AppTaskMenuItem *items[2] = {&w->buttonItems[i], &w->yesNoItems[i]};
    for (u32 k = 0; k < 2; k++) {
      items[k]->label = w->msgData ? QJL_MsgDataLoadStrbufNew(w->msgData, rows[k]->message) : nullptr;
      // An empty text stands in for a missing one, so the button code is given a buffer to draw.
      // MoveTutor_FreeScreen frees either kind the same way.
      if (!items[k]->label) items[k]->label = QJL_StrBufCreate(16, Heap());
      items[k]->colour = COLOUR_BUTTON;
      items[k]->type = (s32)rows[k]->type;
    }
  }
}

void MoveTutor_InitScreen(MoveTutorWork *w) {
  // Marks every slot as not loaded before the first load. It is -1 and not 0, because both the
  // actor set-up and the freeing take 0 for a real handle.
  for (s32 &r : w->resources) r = -1;
  QJL_BGSysDisableAllA();
  QJL_BGSysDisableAllB();
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(GFX_ARC, Heap());
  QJL_BGSysSetVRAMBanks(&sMoveTutorVRAMConfig);
  InitBG();
  LoadBG(arc);
  InitActors(w, arc);
  // The texts and the word set must exist before InitList and DrawText print with them, and the
  // windows before anything is drawn.
  InitMsg(w);
  InitWindows(w);
  InitList(w);
  const u32 m = MoveTutor_GetCursorMove(w);
  MoveTutor_DrawMoveInfo(w, m == MOVE_TUTOR_MOVES_END ? -2 : (s32)m);
  MoveTutor_UpdateListTypes(w);
  DrawText(w);
  // The mover starts where the sprite stands, so a list come back from the
  // summary screen goes on from its row.
  w->cursorMove =
      CursorMove_Create(sMoveTutorCursorData, &sMoveTutorCursorCallbacks, w, TRUE, (u8)w->data->cursorRow, Heap());
  CursorMove_DisablePos(w->cursorMove, POS_LEAVE);
  MoveTutor_UpdateArrowPositions(w);
  InitArrows(w);
  QJL_WipeSet(0, WIPE_BRIGHTNESS_IN, WIPE_BRIGHTNESS_IN, WIPE_BLACK, 6, 1, Heap());
  QJL_BGSysSetDisplayLayout(1);
  // Added once the actors and texts are built. DrawKnownMoves has marked its icons by then, so the
  // first run loads their characters.
  w->vblankTask = QJL_VBlankTCBAdd(MoveTutor_VBlank, w, 16);
  // This archive was needed for loading alone, unlike the interface archive, which stays open.
  if (arc) QJL_ArcToolFree(arc);
  InitMenu(w);
}

void MoveTutor_FreeScreen(MoveTutorWork *w) {
  // Comes first because hiding the buttons still uses the menu layer and the cursor mover, both
  // released further down.
  MoveTutor_ShowButtons(w, FALSE);
  for (AppTaskMenuItem *items : {w->buttonItems, w->yesNoItems})
    for (u32 i = 0; i < 2; i++)
      if (items[i].label) QJL_StrBufFree(items[i].label), items[i].label = nullptr;
  // Released before the print queue that it was created with.
  if (w->taskMenuRes) AppTaskMenuRes_Free(w->taskMenuRes), w->taskMenuRes = nullptr;
  if (w->printQueue) PrintQueue_Free(w->printQueue), w->printQueue = nullptr;
  if (w->cursorMove) CursorMove_Delete(w->cursorMove), w->cursorMove = nullptr;
  if (w->options) ListMenuCore_FreeOptionList(w->options), w->options = nullptr;
  if (w->keyCursor) KeyCursor_Free(w->keyCursor), w->keyCursor = nullptr;
  for (BmpWin *&b : w->windows)
    if (b) BmpWin_Free(b), b = nullptr;
  // The windows above must be gone before the allocator they took their characters from.
  BmpWin_FreeAllocator();
  QJL_BGSysSetBGEnabledB(29, FALSE);
  // Goes through kLayers backwards, so the layers are released in the order 7, 5, 6, 4, 3, 2. The
  // test and decrement in one keep the unsigned counter from running below 0 inside the loop.
  for (u32 i = 6; i-- > 0;)
    if (QJL_BGSysIsScrHeapExists(kLayers[i])) QJL_BGSysReleaseBG(kLayers[i]);
  QJL_BGSysSetDisplayLayout(1);
  QJL_BGSysFree();
  if (w->msgData) QJL_MsgDataFree(w->msgData), w->msgData = nullptr;
  if (w->wordSet) QJL_WordSetSystemFree(w->wordSet), w->wordSet = nullptr;
  for (QJL_StrBuf **s : {&w->expandBuf, &w->ppLabel, &w->ppFormat})
    if (*s) QJL_StrBufFree(*s), *s = nullptr;
  // The actors go before the characters, palettes and cells they are drawn with, and before the
  // unit that holds them.
  for (ClActor *&a : w->actors)
    if (a) ClActor_Delete(a), a = nullptr;
  for (u32 i = 0; i < MOVE_TUTOR_RESOURCES; i++) {
    // Slots that were never filled or whose load failed are still negative and have nothing to
    // free.
    if (w->resources[i] < 0) continue;
    if (i <= 8) ClActSys_FreeChars((u32)w->resources[i]);
    else if (i <= 13) ClActSys_FreePltt((u32)w->resources[i]);
    else ClActSys_FreeCellAnims((u32)w->resources[i]);
    w->resources[i] = -1;
  }
  if (w->actorUnit) ClActUnit_Delete(w->actorUnit), w->actorUnit = nullptr;
  ClActSys_Delete();
  if (w->uiArc) QJL_ArcToolFree(w->uiArc), w->uiArc = nullptr;
  if (w->vblankTask) QJL_TCBRemove(w->vblankTask), w->vblankTask = nullptr;
  // Drops any icon load still pending, so a screen built again with the same work starts without
  // old requests.
  for (MoveTutorIconReload &r : w->iconReload) r = {};
}

} // namespace QZ_NS
