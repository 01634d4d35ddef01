// The trade station's input component: a sliding frame on the main screen
// in which the player picks a species (group, headword, then the seen
// species of that headword), a country (group, headword, list), a sex or a
// level range.
#include "m2/world_trade.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmp_menu_list.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"

namespace QZ_NS {

// A group's headwords as a run in sHeadwordMsg: HeadInit prints the entries from first onwards. A
// count of zero or less is taken as one headword by GroupHeadwords.
struct WorldTradeHeadRange {
  s32 first, count;
};
// The unit depends on the screen. Group and headword positions are tiles counted from the frame's
// left edge, while the list positions go to the cursor as they are, in pixels.
struct WorldTradeTilePos {
  u8 x, y;
};
// Position and size of a window in tiles. A zero width or height means that the window does not
// exist, and Win then returns null.
struct WorldTradeWinPos {
  u8 x, y, w, h;
};

// Nine groups with up to three headwords each, hence 27 headword messages.
enum : u32 { WT_GROUPS = 9, WT_HEADWORDS = 27 };

QZ_MACHDATA static WorldTradeHeadRange sHeadwordRange[WT_GROUPS];
QZ_ASSET(QZ_GAME_CODE, "world_trade_input_sHeadwordRange", sHeadwordRange, "s32")
QZ_MACHDATA static s32 sHeadOffset[WT_GROUPS];
QZ_ASSET(QZ_GAME_CODE, "world_trade_input_sHeadOffset", sHeadOffset, "s32")
QZ_MACHDATA static u32 sHeadwordMsg[WT_HEADWORDS];
QZ_ASSET(QZ_GAME_CODE, "world_trade_input_sHeadwordMsg", sHeadwordMsg, "u32")
QZ_MACHDATA static u8 sHead1KeyTable[10][4];
QZ_ASSET(QZ_GAME_CODE, "world_trade_input_sHead1KeyTable", sHead1KeyTable, "u8")
QZ_MACHDATA static u8 sNationHead1KeyTable[11][4];
QZ_ASSET(QZ_GAME_CODE, "world_trade_input_sNationHead1KeyTable", sNationHead1KeyTable, "u8")
QZ_MACHDATA static u8 sHead2KeyTable[4][4];
QZ_ASSET(QZ_GAME_CODE, "world_trade_input_sHead2KeyTable", sHead2KeyTable, "u8")
QZ_MACHDATA static WorldTradeTilePos sHead1CursorPos[10];
QZ_ASSET(QZ_GAME_CODE, "world_trade_input_sHead1CursorPos", sHead1CursorPos, "u8")
QZ_MACHDATA static WorldTradeTilePos sNationHead1CursorPos[11];
QZ_ASSET(QZ_GAME_CODE, "world_trade_input_sNationHead1CursorPos", sNationHead1CursorPos, "u8")
QZ_MACHDATA static WorldTradeTilePos sNameCursorPos[5];
QZ_ASSET(QZ_GAME_CODE, "world_trade_input_sNameCursorPos", sNameCursorPos, "u8")
QZ_MACHDATA static WorldTradeTilePos sNationCursorPos[6];
QZ_ASSET(QZ_GAME_CODE, "world_trade_input_sNationCursorPos", sNationCursorPos, "u8")
QZ_MACHDATA static WorldTradeTilePos sSexCursorPos[4];
QZ_ASSET(QZ_GAME_CODE, "world_trade_input_sSexCursorPos", sSexCursorPos, "u8")
QZ_MACHDATA static WorldTradeTilePos sLevelCursorPos[5];
QZ_ASSET(QZ_GAME_CODE, "world_trade_input_sLevelCursorPos", sLevelCursorPos, "u8")
QZ_MACHDATA static WorldTradeWinPos sHead1WinPos[16];
QZ_ASSET(QZ_GAME_CODE, "world_trade_input_sHead1WinPos", sHead1WinPos, "u8")
QZ_MACHDATA static WorldTradeWinPos sNameWinPos[6];
QZ_ASSET(QZ_GAME_CODE, "world_trade_input_sNameWinPos", sNameWinPos, "u8")
QZ_MACHDATA static WorldTradeWinPos sNationWinPos[6];
QZ_ASSET(QZ_GAME_CODE, "world_trade_input_sNationWinPos", sNationWinPos, "u8")
QZ_MACHDATA static WorldTradeWinPos sSexWinPos[3];
QZ_ASSET(QZ_GAME_CODE, "world_trade_input_sSexWinPos", sSexWinPos, "u8")
QZ_MACHDATA static WorldTradeWinPos sLevelWinPos[5];
QZ_ASSET(QZ_GAME_CODE, "world_trade_input_sLevelWinPos", sLevelWinPos, "u8")
QZ_MACHDATA static u8 sHead1TouchTbl[11][4];
QZ_ASSET(QZ_GAME_CODE, "world_trade_input_sHead1TouchTbl", sHead1TouchTbl, "u8")
QZ_MACHDATA static u8 sNationHead1TouchTbl[12][4];
QZ_ASSET(QZ_GAME_CODE, "world_trade_input_sNationHead1TouchTbl", sNationHead1TouchTbl, "u8")
QZ_MACHDATA static u8 sHead2TouchTbl[5][4];
QZ_ASSET(QZ_GAME_CODE, "world_trade_input_sHead2TouchTbl", sHead2TouchTbl, "u8")
QZ_MACHDATA static u8 sNameTouchTbl[8][4];
QZ_ASSET(QZ_GAME_CODE, "world_trade_input_sNameTouchTbl", sNameTouchTbl, "u8")
QZ_MACHDATA static u8 sNationTouchTbl[9][4];
QZ_ASSET(QZ_GAME_CODE, "world_trade_input_sNationTouchTbl", sNationTouchTbl, "u8")
QZ_MACHDATA static u8 sSexTouchTbl[5][4];
QZ_ASSET(QZ_GAME_CODE, "world_trade_input_sSexTouchTbl", sSexTouchTbl, "u8")
QZ_MACHDATA static s32 sSexSelectTable[4];
QZ_ASSET(QZ_GAME_CODE, "world_trade_input_sSexSelectTable", sSexSelectTable, "s32")

namespace {

// The frame slides between columns 32 and 16 of the layer. Message numbers are bases: group g
// prints MSG_GROUP + g, so 116 to 124, and the sex rows print 130 to 132. POS_BACK and POS_ANY
// follow directly after the nine grid positions 0 to 8.
enum : u32 {
  ARC_WORLD_TRADE = 95,
  SCREEN_SPECIES_GROUPS = 28,
  SCREEN_COUNTRY_GROUPS = 27,
  SCREEN_HEADWORDS = 26,
  FRAME_OUT = 32,
  FRAME_IN = 16,
  FRAME_W = 32,
  FRAME_H = 20,
  WIN_HINT = 14,
  WIN_ANY = 15,
  MSG_HINT = 74,
  MSG_ANY_COUNTRY = 188,
  MSG_GROUP = 116,
  MSG_SEX = 130,
  POS_BACK = 9,
  POS_ANY = 10,
  HEAD2_BACK = 3,
  COUNTRY_HEADWORDS = 3,
  SPECIES_MAX = 700,
  SE_CURSOR = 1352,
  SE_DECIDE = 1356,
  SE_CANCEL = 1361,
  SEQ_GROUP = 18,
  SEQ_BACK = 5,
  SEQ_ANY = 6,
  SEQ_ROW = 6,
  SEQ_COUNTRY_ROW = 7,
  SEQ_NEXT = 38,
  SEQ_PREV = 39,
  SEQ_NEXT_OFF = 61,
  SEQ_PREV_OFF = 62,
  PRESS_FRAMES = 8,
};

// Text colours for a choice that can be taken and one that cannot. Each packs three values five
// bits apart, so ON is 15360 + 448 + 2 = 15810.
enum : u16 { ON = 15 * 1024 + 14 * 32 + 2, OFF = 8 * 1024 + 9 * 32 + 2 };

// Each screen owns a run of steps counted from its base: base sets it up, +1 takes input, +2
// leaves it. Groups and headwords also have +3 for coming back. Code elsewhere adds these offsets
// by hand, so the gaps between the bases must stay wide enough.
enum : u32 {
  S_IDLE = 0,
  S_SLIDE_IN = 1,
  S_MOVE = 2,
  S_PRESS_OUT = 3,
  S_SLIDE_OUT = 4,
  S_LIST_OUT = 5,
  S_GROUP = 6,
  S_HEAD = 10,
  S_NAME = 14,
  S_NATION_GROUP = 18,
  S_NATION_HEAD = 22,
  S_NATION = 26,
  S_SEX = 30,
  S_LEVEL = 33,
};

// ---------------------------------------------------------------- drawing

BOOL Country(const WorldTradeInput *in) { return in->kind == WT_INPUT_COUNTRY; }

// x and y are screen pixels. A caller without a cursor actor is allowed, and the selection then
// works without a visible cursor.
void PlaceCursor(WorldTradeInput *in, s32 x, s32 y, u32 seq) {
  if (!in->cursor_actor) return;
  WorldTrade_CLACT_PosChange(in->cursor_actor, x, y);
  ClActor_SetSequence(in->cursor_actor, (u16)seq);
}

void ShowCursor(WorldTradeInput *in, BOOL on) {
  if (in->cursor_actor) ClActor_SetVisible(in->cursor_actor, on);
}

void ShowArrows(WorldTradeInput *in, BOOL on) {
  for (ClActor *a : {in->next_arrow, in->prev_arrow})
    if (a) ClActor_SetVisible(a, on);
}

// Prints go before windows, so that no pending print is left for a window that has been deleted.
// One way out calls this more than once (PressAndLeave, the end of the slide, GroupExit), so it
// has to cope with windows that are already gone.
void FreeWins(WorldTradeInput *in) {
  WorldTrade_PrintDrop(&in->print);
  // The page window's number prints go with it.
  if (in->num_font) {
    for (WorldTradePrintSlot &slot : in->num_font->slots) slot = {};
    if (in->num_font->print_queue) PrintQueue_Clear(in->num_font->print_queue);
  }
  for (u32 i = 0; i < 16; i++) WorldTrade_WinDel(&in->wins[i]);
}

// The frame stands in place (column 16, shown, not moving).
BOOL FrameIn(const WorldTradeInput *in) {
  // Without a frame the answer is FALSE as well, so callers need no check of their own.
  if (!in->frame || BGWinFrame_IsMoving(in->frame, 0) || in->frame->slots[0].hidden) return FALSE;
  s8 x = 0;
  BGWinFrame_GetPos(in->frame, 0, &x, nullptr);
  return x == (s8)FRAME_IN;
}

// Replaces window i: the old one goes first, which lets DrawPage call this again for each page
// without losing windows.
BmpWin *Win(WorldTradeInput *in, u32 i, const WorldTradeWinPos &p, u8 fill) {
  WorldTrade_WinDel(&in->wins[i]);
  if (!p.w || !p.h) return nullptr;
  BmpWin *w = in->wins[i] = WorldTrade_WinAdd(in->bg, p.x, p.y, p.w, p.h, 1, fill);
  // A sliding frame would draw over it: it shows once the frame stands.
  if (w && !FrameIn(in)) BmpWin_ClearScreen(w), QJL_BGSysQueueScrLoad(in->bg);
  return w;
}

// Prints at the window's top left corner. A missing window or message file is skipped, so callers
// may pass windows that Win did not create.
void Print(WorldTradeInput *in, u32 win, QJL_MsgData *msg, u32 id, u16 colour) {
  if (!in->wins[win] || !msg) return;
  QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(msg, id);
  WorldTrade_SysPrint(in->wins[win], s, 0, 0, 0, colour, &in->print);
  QJL_StrBufFree(s);
}

BOOL FrameMoving(const WorldTradeInput *in) { return in->frame && BGWinFrame_IsMoving(in->frame, 0); }

void LoadFrame(WorldTradeInput *in, u32 screen) {
  if (!in->frame) return;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_WORLD_TRADE, WORLDTRADE_HEAP);
  // A screen without data in the archive is not loaded; the frame then keeps the tiles it had.
  if (arc && QJL_ArcToolGetDataLength(arc, screen)) BGWinFrame_LoadScreenArc(in->frame, 0, arc, screen, FALSE);
  if (arc) QJL_ArcToolFree(arc);
  // The layer is switched on here because the end of the previous selection switches it off in
  // S_SLIDE_OUT.
  QJL_BGSysSetBGEnabled(in->bg, TRUE);
}

// The frame from column 32 to 16; its screen's windows go onto it once it stands.
void SlideIn(WorldTradeInput *in, u32 then) {
  // Only the target step is stored; Step moves on to it when the frame has stopped. Without a
  // frame nothing moves, so that happens on the next call.
  in->next_step = then;
  in->step = S_SLIDE_IN;
  if (!in->frame) return;
  BGWinFrame_Put(in->frame, 0, (s8)FRAME_OUT, 0);
  // From column 32 to 16 at 4 columns a move makes (32 - 16) / 4 = 4 moves.
  BGWinFrame_StartMove(in->frame, 0, -4, 0, (FRAME_OUT - FRAME_IN) / 4);
}

// The number of moves is rounded up so that the frame always gets fully out. At speed 4 it takes 4
// moves to column 32; at speed 6 it takes (16 + 5) / 6 = 3 moves and ends at column 34.
void SlideOut(WorldTradeInput *in) {
  if (!in->frame) return;
  const s32 speed = in->frame_speed > 0 ? in->frame_speed : 4;
  BGWinFrame_StartMove(in->frame, 0, (s8)speed, 0, (u8)(((s32)(FRAME_OUT - FRAME_IN) + speed - 1) / speed));
}

// A freed window clears its tiles out of the frame under it: put the frame
// back while it stands.
void RepaintFrame(WorldTradeInput *in) {
  if (FrameIn(in)) BGWinFrame_Show(in->frame, 0);
}

// The windows' tiles over the frame that has just come to stand.
void ShowWins(WorldTradeInput *in) {
  if (!in->frame) return;
  // Windows created while the frame was away had their screen tiles cleared by Win, so each one is
  // put back on the map here and the layer is sent once at the end.
  for (u32 i = 0; i < 16; i++)
    if (in->wins[i]) BmpWin_FlushMap(in->wins[i]);
  QJL_BGSysQueueScrLoad(in->bg);
}

// ---------------------------------------------------------------- what can be chosen

u32 GroupHeadwords(const WorldTradeInput *in, u32 group) {
  // A country group always has three headwords. For species, a count of zero or less becomes 1,
  // which also makes GroupExit skip the headword screen for that group.
  if (Country(in)) return COUNTRY_HEADWORDS;
  const s32 c = sHeadwordRange[group].count;
  return c <= 0 ? 1 : (u32)c;
}

// Counts what a headword would list. The species call passes no buffer and a size of 0, so it only
// counts; ListInit makes the same call with a buffer to get the numbers.
u32 HeadwordItems(const WorldTradeInput *in, u32 headword) {
  if (Country(in)) {
    u32 first = 0;
    return WorldTrade_NationSortListNumGet(headword, &first);
  }
  return WorldTrade_HeadwordSeenSpecies(in->vosk_index, headword, nullptr, 0);
}

// A group can be taken as soon as one of its headwords has an entry. Headword numbers run on
// across the groups, so the group's start in sHeadOffset is added to the index within it.
BOOL GroupSelectable(const WorldTradeInput *in, u32 group) {
  for (u32 i = 0; i < GroupHeadwords(in, group); i++)
    if (HeadwordItems(in, (u32)sHeadOffset[group] + i)) return TRUE;
  return FALSE;
}

// ---------------------------------------------------------------- the group screen

const u8 (*GroupKeys(const WorldTradeInput *in))[4] { return Country(in) ? sNationHead1KeyTable : sHead1KeyTable; }

// Table positions are tiles within the frame, which stands at column 16. A position of (2, 3)
// therefore puts the cursor at ((2 + 16) * 8, 3 * 8) = (144, 24).
void GroupCursor(WorldTradeInput *in) {
  const WorldTradeTilePos &p = Country(in) ? sNationHead1CursorPos[in->cursor] : sHead1CursorPos[in->cursor];
  const u32 seq = in->cursor == (s32)POS_BACK ? SEQ_BACK : in->cursor == (s32)POS_ANY ? SEQ_ANY : SEQ_GROUP;
  PlaceCursor(in, (p.x + 16) * 8, p.y * 8, seq);
}

// `standing`: back from the headwords, the screen is rebuilt on the frame
// where it stands instead of sliding in again.
void GroupInit(WorldTradeInput *in, BOOL standing = FALSE) {
  LoadFrame(in, Country(in) ? SCREEN_COUNTRY_GROUPS : SCREEN_SPECIES_GROUPS);
  // The loaded screen is put at column 16 before any window is made, because Win looks at the
  // frame to decide whether a window may show at once.
  if (standing && in->frame) BGWinFrame_Put(in->frame, 0, (s8)FRAME_IN, 0);
  Win(in, WIN_HINT, sHead1WinPos[WIN_HINT], 10);
  Print(in, WIN_HINT, in->msg_main, MSG_HINT, ON);
  for (u32 g = 0; g < WT_GROUPS; g++) {
    // Worked out once when the screen is built and kept for GroupMain, so the colour on screen and
    // the answer to a press always agree.
    in->selectable[g] = (u8)GroupSelectable(in, g);
    Win(in, g, sHead1WinPos[g], 10);
    Print(in, g, in->msg_main, MSG_GROUP + g, in->selectable[g] ? ON : OFF);
  }
  if (Country(in)) {
    Win(in, WIN_ANY, sHead1WinPos[WIN_ANY], 10);
    Print(in, WIN_ANY, in->msg_main, MSG_ANY_COUNTRY, ON);
    if (in->extra_actor) ClActor_SetVisible(in->extra_actor, TRUE);
  }
  // On the way back from a later screen head1 still holds the chosen group, so the cursor returns
  // to it. WorldTrade_Input_Start sets it to 0.
  in->cursor = in->head1 >= 0 ? in->head1 : 0;
  GroupCursor(in);
  const u32 main = Country(in) ? S_NATION_GROUP + 1 : S_GROUP + 1;
  if (!standing) return SlideIn(in, main);
  // With no slide, step S_SLIDE_IN is never passed, so its work of showing the windows and the
  // cursor and setting the next step is done here.
  ShowWins(in);
  ShowCursor(in, !GCTX_HIDIsUsingTouch());
  in->step = main;
}

// Moves the cursor by one key; true when it moved.
BOOL KeyMove(WorldTradeInput *in, const u8 (*keys)[4], u32 positions, u32 typed) {
  // The order must match the columns of the key tables: up, down, left, right. With several keys
  // held, the first one in this order decides.
  const u32 dirs[4] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT};
  for (u32 d = 0; d < 4; d++) {
    if (!(typed & dirs[d]) || in->cursor < 0 || in->cursor >= (s32)positions) continue;
    u32 to = keys[in->cursor][d];
    // An entry at or beyond the number of positions means that this direction leads nowhere.
    if (to >= positions) return FALSE;
    // From the buttons below the grid back into the grid's remembered column.
    const BOOL fromButtons = in->cursor >= (s32)WT_GROUPS, intoGrid = to < WT_GROUPS;
    if (keys == sHead1KeyTable || keys == sNationHead1KeyTable) {
      // For example, going down from position 7 to a button stores column 7 % 3 = 1. Up from the
      // button then leads to 6 + 1 = 7 in the bottom row, and a move by another direction into the
      // grid lands at 1 in the top row.
      if (fromButtons && intoGrid) to = d == 0 ? 6 + in->grid_column : in->grid_column;
      if (!fromButtons && !intoGrid) in->grid_column = (u8)(in->cursor % 3);
    }
    // A position that points to itself counts as no move, so neither the sound nor a redraw of the
    // cursor follows.
    if ((s32)to == in->cursor) return FALSE;
    in->cursor = (s32)to;
    QJL_SndSEPlay(SE_CURSOR);
    return TRUE;
  }
  return FALSE;
}

// A touch at a position of `table`, or B / A; -1 nothing, -2 B, else the position decided.
s32 DecideInput(WorldTradeInput *in, const u8 *table, u32 positions) {
  // The touch is looked at before the buttons, so it wins when both come in the same frame. A hit
  // beyond `positions` is ignored and the buttons are still checked.
  const int hit = QJL_HIDGetTouchPressedRect(table);
  if (hit >= 0 && hit < (int)positions) {
    GCTX_HIDSetUsingTouch(TRUE);
    in->cursor = hit;
    return hit;
  }
  const u32 pressed = GCTX_HIDGetPressedKeys();
  if (pressed & KEY_B) return -2;
  if (pressed & KEY_A) return in->cursor;
  return -1;
}

// Leaving a screen: its windows go while the frame stands, then the
// cursor's press (its sequence played again, at most PRESS_FRAMES), the
// slide out and `then`. The country list slides out faster.
void PressAndLeave(WorldTradeInput *in, u32 then) {
  FreeWins(in);
  RepaintFrame(in);
  if (in->cursor_actor) ClActor_RestartAnim(in->cursor_actor);
  in->press_frames = PRESS_FRAMES;
  // The speed depends on the step being left, so it has to be read before step is overwritten
  // below.
  in->frame_speed = in->step == S_NATION + 1 ? 6 : 4;
  in->next_step = then;
  in->step = S_PRESS_OUT;
}

// Ends the selection with a value. The caller does not get it yet: it waits in `result` until the
// frame has slid out and Step returns it.
void Finish(WorldTradeInput *in, s32 result) {
  in->result = result;
  PressAndLeave(in, S_IDLE);
}

// Any key after a touch shows the cursor again and does nothing else.
BOOL TouchModeKey(WorldTradeInput *in) {
  if (!GCTX_HIDIsUsingTouch()) return FALSE;
  // Both key sets are checked, so neither a fresh press nor a repeated one is lost on the way back
  // to key control.
  if (!GCTX_HIDGetPressedKeys() && !GCTX_HIDGetTypedKeys()) return FALSE;
  ShowCursor(in, TRUE);
  GCTX_HIDSetUsingTouch(FALSE);
  QJL_SndSEPlay(SE_CURSOR);
  return TRUE;
}

void HeadInit(WorldTradeInput *in);
void ListInit(WorldTradeInput *in);

// The group screen's input. Cursor moves end the call, so a direction and a decision in the same
// frame count only as a move. The choice goes into head1, which the headword screen and the list
// are built from.
void GroupMain(WorldTradeInput *in) {
  if (TouchModeKey(in)) return;
  // The country screen has one button more than the species screen, POS_ANY at position 10.
  const u32 positions = Country(in) ? 11 : 10;
  if (KeyMove(in, GroupKeys(in), positions, GCTX_HIDGetTypedKeys())) return GroupCursor(in);
  const s32 d = DecideInput(in, Country(in) ? &sNationHead1TouchTbl[0][0] : &sHead1TouchTbl[0][0], positions);
  if (d == -1) return;
  if (d == -2 || d == (s32)POS_BACK) {
    QJL_SndSEPlay(SE_CANCEL);
    // B works from any position, so the cursor is set on the back button first and the press is
    // played there.
    if (d == -2) PlaceCursor(in, 192, 136, SEQ_BACK);
    return Finish(in, WT_INPUT_CANCEL);
  }
  if (d == (s32)POS_ANY) {
    QJL_SndSEPlay(SE_DECIDE);
    // -2 marks the choice of any country and keeps head1 from being taken as a group. The
    // selection then ends with 0 as its result.
    in->head1 = -2;
    return Finish(in, 0);
  }
  // A group without entries does not react at all, not even with a sound.
  if (!in->selectable[d]) return;
  QJL_SndSEPlay(SE_DECIDE);
  in->head1 = (s16)d;
  // A new group forgets the headword chosen before, and HeadInit then starts its cursor at the
  // top.
  in->head2 = -1;
  PressAndLeave(in, Country(in) ? S_NATION_GROUP + 2 : S_GROUP + 2);
}

void GroupExit(WorldTradeInput *in) {
  FreeWins(in);
  if (in->extra_actor) ClActor_SetVisible(in->extra_actor, FALSE);
  // With a single headword there is nothing to choose, so the headword screen is skipped. Step
  // makes the same test on the way back from a list, and the two must agree.
  if (GroupHeadwords(in, (u32)in->head1) == 1) {
    in->head2 = 0;
    return ListInit(in);
  }
  HeadInit(in);
}

// ---------------------------------------------------------------- the headword screen

void HeadCursor(WorldTradeInput *in) {
  // This screen uses the first four positions of the group screen's table: three headwords and the
  // back button at 3. An index outside them falls back to the first position.
  const WorldTradeTilePos &p = sHead1CursorPos[in->cursor < 4 ? in->cursor : 0];
  PlaceCursor(in, (p.x + 16) * 8, p.y * 8, in->cursor == (s32)HEAD2_BACK ? SEQ_BACK : SEQ_GROUP);
}

void HeadInit(WorldTradeInput *in) {
  LoadFrame(in, SCREEN_HEADWORDS);
  // Window 0 repeats the chosen group as a heading, so the headwords themselves use windows 1 to
  // 3.
  Win(in, 0, sHead1WinPos[0], 10);
  Print(in, 0, in->msg_main, MSG_GROUP + (u32)in->head1, ON);
  const u32 n = GroupHeadwords(in, (u32)in->head1);
  const s32 first = sHeadwordRange[in->head1].first;
  // The array is shared with the group screen. Clearing it keeps the old group flags from making
  // headwords that do not exist selectable.
  std::memset(in->selectable, 0, sizeof in->selectable);
  for (u32 i = 0; i < 3; i++) {
    Win(in, 1 + i, sHead1WinPos[1 + i], 10);
    // The window has been made all the same, so a group with two headwords shows an empty third
    // field.
    if (i >= n) continue;
    in->selectable[i] = HeadwordItems(in, (u32)sHeadOffset[in->head1] + i) ? 1 : 0;
    // Guards the message table: an index outside 0 to 26 prints message 0 instead of reading past
    // the table.
    const u32 msg = first + (s32)i >= 0 && first + i < WT_HEADWORDS ? sHeadwordMsg[first + i] : 0;
    Print(in, 1 + i, in->msg_main, msg, in->selectable[i] ? ON : OFF);
  }
  // head2 is -1 after a new choice of group and keeps its value on the way back from a list, so
  // the cursor returns to the headword that was open.
  in->cursor = in->head2 > 0 ? in->head2 : 0;
  HeadCursor(in);
  SlideIn(in, Country(in) ? S_NATION_HEAD + 1 : S_HEAD + 1);
}

// The headword screen's input, built like GroupMain. Its cancel is different: it does not end the
// selection but goes back to the groups.
void HeadMain(WorldTradeInput *in) {
  if (TouchModeKey(in)) return;
  if (KeyMove(in, sHead2KeyTable, 4, GCTX_HIDGetTypedKeys())) return HeadCursor(in);
  const s32 d = DecideInput(in, &sHead2TouchTbl[0][0], 4);
  if (d == -1) return;
  if (d == -2 || d == (s32)HEAD2_BACK) {
    QJL_SndSEPlay(SE_CANCEL);
    // The frame stays: the group screen's return rebuilds it in place.
    FreeWins(in);
    RepaintFrame(in);
    in->step = Country(in) ? S_NATION_GROUP + 3 : S_GROUP + 3;
    return;
  }
  // Positions 0 to 2 exist even when the group has fewer headwords, so the count is checked along
  // with the flag.
  if (d >= (s32)GroupHeadwords(in, (u32)in->head1) || !in->selectable[d]) return;
  QJL_SndSEPlay(SE_DECIDE);
  in->head2 = (s16)d;
  PressAndLeave(in, Country(in) ? S_NATION_HEAD + 2 : S_HEAD + 2);
}

// ---------------------------------------------------------------- the lists

struct ListShape {
  // What differs between the lists. The row count also numbers the other controls: with 4 rows,
  // position 4 is back, touch area 5 turns to the previous page and 6 to the next.
  u32 rows;
  const WorldTradeTilePos *cursor;
  const WorldTradeWinPos *wins;
  const u8 *touch;
  u32 seq;
};

// The level list takes its touch areas from the species list, as both have four rows; only its
// cursor and window positions are its own.
ListShape Shape(const WorldTradeInput *in) {
  switch (in->kind) {
  case WT_INPUT_COUNTRY: return {5, sNationCursorPos, sNationWinPos, &sNationTouchTbl[0][0], SEQ_COUNTRY_ROW};
  case WT_INPUT_SEX: return {3, sSexCursorPos, sSexWinPos, &sSexTouchTbl[0][0], SEQ_ROW};
  case WT_INPUT_LEVEL: return {4, sLevelCursorPos, sLevelWinPos, &sNameTouchTbl[0][0], SEQ_ROW};
  default: return {4, sNameCursorPos, sNameWinPos, &sNameTouchTbl[0][0], SEQ_ROW};
  }
}

// The page count rounds up, so 9 species in 4 rows give (9 + 3) / 4 = 3 pages. An empty list still
// has one page, and the level list is fixed at three.
u32 Pages(const WorldTradeInput *in) {
  if (in->kind == WT_INPUT_LEVEL) return 3;
  const u32 rows = Shape(in).rows, p = (in->item_count + rows - 1) / rows;
  return p ? p : 1;
}

// Here the table already holds pixels, so unlike GroupCursor nothing is scaled or shifted.
void ListCursor(WorldTradeInput *in) {
  const ListShape s = Shape(in);
  const WorldTradeTilePos &p = s.cursor[in->cursor <= (s32)s.rows ? in->cursor : 0];
  PlaceCursor(in, p.x, p.y, in->cursor == (s32)s.rows ? SEQ_BACK : s.seq);
}

void DrawPage(WorldTradeInput *in) {
  const ListShape s = Shape(in);
  for (u32 r = 0; r < s.rows; r++) {
    // The window is created again even for a row without an entry. That wipes the text of the
    // previous page when the last page is not full.
    if (!Win(in, r, s.wins[r], 10)) continue;
    // With 4 rows, row 1 of page 2 (the third page) is entry 2 * 4 + 1 = 9.
    const u32 i = (u32)in->page * s.rows + r;
    if (!in->option_list || i >= in->item_count || !in->option_list[i].text) continue;
    WorldTrade_SysPrint(in->wins[r], in->option_list[i].text, 0, 0, 0, ON, &in->print);
  }
  // The sex list has one page and its window table has just three entries, so it must leave before
  // entry 3 is read for the page number.
  if (in->kind == WT_INPUT_SEX) return;
  // The page number, the slash and the page count in the number font.
  if (BmpWin *w = Win(in, s.rows, s.wins[s.rows], 8)) {
    if (in->num_font) {
      WorldTrade_NumFontPrintNumber(in->num_font, in->page + 1, 2, 0, w, 0, 0);
      WorldTrade_NumFontPrintSlash(in->num_font, 0, w, 16, 0);
      WorldTrade_NumFontPrintNumber(in->num_font, (s32)Pages(in), 2, 0, w, 24, 0);
    }
  }
  // With a single page both arrows get their idle sequence, matching ListMain, which does not turn
  // pages then.
  const BOOL turns = Pages(in) > 1;
  if (in->next_arrow) ClActor_SetSequence(in->next_arrow, turns ? SEQ_NEXT : SEQ_NEXT_OFF);
  if (in->prev_arrow) ClActor_SetSequence(in->prev_arrow, turns ? SEQ_PREV : SEQ_PREV_OFF);
}

void FreeList(WorldTradeInput *in) {
  if (!in->option_list) return;
  // The strings are reached through the list, so they have to go before it. The pointer is cleared
  // afterwards, which makes a second call harmless.
  ListMenuCore_FreeStrBufs(in->option_list);
  ListMenuCore_FreeOptionList(in->option_list);
  in->option_list = nullptr;
}

void ListInit(WorldTradeInput *in) {
  // A list from an earlier visit is released first, since option_list is about to be overwritten.
  FreeList(in);
  // Index of the headword over all groups: the group's start plus the headword within it, with -1
  // taken as the first. The sex and level lists do not use it.
  in->headword = in->head1 >= 0 ? (u32)(sHeadOffset[in->head1] + (in->head2 > 0 ? in->head2 : 0)) : 0;
  u32 list_step = S_NAME;
  if (in->kind == WT_INPUT_COUNTRY) {
    in->item_count = WorldTrade_NationSortListMake(&in->option_list, in->msg_country, in->headword);
    list_step = S_NATION;
  } else if (in->kind == WT_INPUT_LEVEL) {
    in->item_count = WorldTrade_LevelListAdd(&in->option_list, in->msg_main, in->level_kind);
    list_step = S_LEVEL;
  } else if (in->kind == WT_INPUT_SEX) {
    in->item_count = 3;
    in->option_list = ListMenuCore_CreateOptionList(3, WORLDTRADE_HEAP);
    for (u32 i = 0; i < 3; i++)
      ListMenuCore_AppendMsgOption(in->option_list, in->msg_main, MSG_SEX + i, sSexSelectTable[i], WORLDTRADE_HEAP);
    list_step = S_SEX;
  } else {
    // A scratch array for the species numbers, needed only until the options are built from them.
    u16 *species = (u16 *)QJL_HeapAlloc(WORLDTRADE_HEAP, SPECIES_MAX * sizeof(u16), TRUE);
    in->item_count = WorldTrade_HeadwordSeenSpecies(in->vosk_index, in->headword, species, SPECIES_MAX);
    // The returned count is held to the size of the array, so the loop below cannot read past its
    // 700 entries.
    if (in->item_count > SPECIES_MAX) in->item_count = SPECIES_MAX;
    in->option_list = ListMenuCore_CreateOptionList(in->item_count, WORLDTRADE_HEAP);
    // The species number serves twice, as the message that gives the name and as the value
    // returned when the row is chosen.
    for (u32 i = 0; i < in->item_count; i++)
      ListMenuCore_AppendMsgOption(in->option_list, in->msg_species, species[i], species[i], WORLDTRADE_HEAP);
    QJL_HeapFree(species);
  }
  in->page = 0;
  in->cursor = 0;
  DrawPage(in);
  ListCursor(in);
  // Goes straight to the list's input step once the frame stands; the base step itself has just
  // been done here.
  SlideIn(in, list_step + 1);
}

// For levels the index itself is the result, not the value stored in the option. Callers must have
// checked the index against item_count.
s32 ListValue(const WorldTradeInput *in, u32 index) {
  if (in->kind == WT_INPUT_LEVEL) return (s32)index;
  return in->option_list ? in->option_list[index].value : 0;
}

void ListCancel(WorldTradeInput *in) {
  QJL_SndSEPlay(SE_CANCEL);
  // These two start directly with their list and have no screen before it, so cancelling ends the
  // whole selection.
  if (in->kind == WT_INPUT_SEX || in->kind == WT_INPUT_LEVEL) return Finish(in, WT_INPUT_CANCEL);
  // Back to the headword screen, or to the groups when the group has one headword.
  PressAndLeave(in, in->step + 1);
}

void ListMain(WorldTradeInput *in) {
  if (TouchModeKey(in)) return;
  const ListShape s = Shape(in);
  const u32 typed = GCTX_HIDGetTypedKeys(), pages = Pages(in);
  if (typed & (KEY_UP | KEY_DOWN)) {
    const s32 n = (s32)s.rows + 1;
    // The rows and the back button form a ring. With 4 rows n is 5, so up from row 0 gives (0 + 4)
    // % 5 = 4, the back button, and down from there gives 0.
    in->cursor = (in->cursor + ((typed & KEY_UP) ? n - 1 : 1)) % n;
    QJL_SndSEPlay(SE_CURSOR);
    return ListCursor(in);
  }
  const int hit = QJL_HIDGetTouchPressedRect(s.touch);
  BOOL next = (typed & KEY_RIGHT) || hit == (int)s.rows + 2, prev = (typed & KEY_LEFT) || hit == (int)s.rows + 1;
  if (in->kind == WT_INPUT_SEX) next = prev = FALSE;
  if ((next || prev) && pages > 1) {
    // Pages wrap around as well: back from page 0 of 3 gives (0 + 2) % 3 = 2. The cursor stays on
    // its row.
    in->page = (s16)((in->page + (next ? 1 : (s32)pages - 1)) % (s32)pages);
    if (ClActor *a = next ? in->next_arrow : in->prev_arrow) ClActor_RestartAnim(a);
    QJL_SndSEPlay(SE_CURSOR);
    return DrawPage(in);
  }
  s32 d = -1;
  // A touch decides at once, on a row or on the back button, while the keys first need A. B is
  // kept apart as -2 so that the sex list can tell it from its back button.
  if (hit >= 0 && hit <= (int)s.rows) GCTX_HIDSetUsingTouch(TRUE), in->cursor = hit, d = hit;
  else if (GCTX_HIDGetPressedKeys() & KEY_B) d = -2;
  else if (GCTX_HIDGetPressedKeys() & KEY_A) d = in->cursor;
  if (d == -1) return;
  if (d == -2 || d == (s32)s.rows) {
    // In the sex list the fourth position is a choice of its own and returns the last value of
    // sSexSelectTable. B still cancels through ListCancel.
    if (in->kind == WT_INPUT_SEX && d == (s32)s.rows) {
      QJL_SndSEPlay(SE_CANCEL);
      return Finish(in, sSexSelectTable[3]);
    }
    return ListCancel(in);
  }
  const u32 index = (u32)in->page * s.rows + (u32)d;
  // An empty row on the last page does not react: with 9 entries in 4 rows, row 1 of page 2 would
  // be entry 9.
  if (index >= in->item_count) return;
  QJL_SndSEPlay(SE_DECIDE);
  const s32 v = ListValue(in, index);
  // The choice is also kept in the field for its kind, next to the value that Finish hands to the
  // caller.
  switch (in->kind) {
  case WT_INPUT_SPECIES: in->species_result = (s16)v; break;
  case WT_INPUT_COUNTRY: in->nation_result = (s16)v; break;
  case WT_INPUT_SEX: in->sex_result = (s8)v; break;
  default: in->level_result = (s8)v; break;
  }
  Finish(in, v);
}

// ---------------------------------------------------------------- the steps

s32 Step(WorldTradeInput *in) {
  switch (in->step) {
  // After the end of a selection the component rests here and reports WT_INPUT_RUNNING until
  // WorldTrade_Input_Start is called again.
  case S_IDLE: return WT_INPUT_RUNNING;
  case S_SLIDE_IN:
    if (FrameMoving(in)) break;
    ShowWins(in);
    ShowCursor(in, !GCTX_HIDIsUsingTouch());
    // The arrows appear only when the frame stands, like the cursor, because they are actors and
    // do not slide with it.
    if (in->kind == WT_INPUT_LEVEL && in->next_arrow && in->prev_arrow) {
      WorldTrade_CLACT_PosChange(in->next_arrow, 228, 120);
      WorldTrade_CLACT_PosChange(in->prev_arrow, 154, 120);
      ShowArrows(in, TRUE);
    }
    in->step = in->next_step;
    break;
  case S_MOVE:
    if (!FrameMoving(in)) in->step = in->next_step;
    break;
  case S_PRESS_OUT:
  case S_LIST_OUT:
    // Waits while the press animation runs, but for no more than 8 calls, so an animation that
    // never ends cannot hold the screen.
    if (in->cursor_actor && ClActor_IsAnimActive(in->cursor_actor) && in->press_frames-- > 0) break;
    ShowCursor(in, FALSE);
    ShowArrows(in, FALSE);
    SlideOut(in);
    in->step = S_SLIDE_OUT;
    break;
  case S_SLIDE_OUT: {
    if (FrameMoving(in)) break;
    // Picked up only after the frame has stopped. The next screen is therefore loaded while the
    // frame is out of view.
    const u32 then = in->next_step;
    FreeWins(in);
    if (in->frame) BGWinFrame_Hide(in->frame, 0);
    if (then == S_IDLE) {
      FreeList(in);
      in->step = S_IDLE;
      // The layer is switched off only if it still exists, as it may have been set up without one.
      if (QJL_BGSysGet() && QJL_BGSysIsScrHeapExists(in->bg)) QJL_BGSysSetBGEnabled(in->bg, FALSE);
      // The only place where a result leaves the component, so the caller sees it in exactly one
      // call.
      return in->result;
    }
    in->step = then;
    break;
  }
  // Groups and headwords: init, main, exit, return.
  case S_GROUP: case S_NATION_GROUP: GroupInit(in); break;
  case S_GROUP + 1: case S_NATION_GROUP + 1: GroupMain(in); break;
  case S_GROUP + 2: case S_NATION_GROUP + 2: GroupExit(in); break;
  // Back from the headword screen: the groups on the standing frame, the
  // cursor on the group.
  case S_GROUP + 3: case S_NATION_GROUP + 3: GroupInit(in, TRUE); break;
  case S_HEAD: case S_NATION_HEAD: case S_HEAD + 3: case S_NATION_HEAD + 3: HeadInit(in); break;
  case S_HEAD + 1: case S_NATION_HEAD + 1: HeadMain(in); break;
  case S_HEAD + 2: case S_NATION_HEAD + 2: ListInit(in); break;
  // Lists: init, main, cancel exit (back one screen), exit.
  case S_NAME: case S_NATION: case S_SEX: case S_LEVEL: ListInit(in); break;
  case S_NAME + 1: case S_NATION + 1: case S_SEX + 1: case S_LEVEL + 1: ListMain(in); break;
  // Coming back from a cancelled list. The frame has slid out by now, so whichever screen comes
  // next slides in anew; the test mirrors the one in GroupExit.
  case S_NAME + 2: case S_NATION + 2:
    FreeList(in);
    if (GroupHeadwords(in, (u32)in->head1) == 1) GroupInit(in);
    else HeadInit(in);
    break;
  default: in->step = S_IDLE; break;
  }
  return WT_INPUT_RUNNING;
}

} // namespace

// Creates the component once; WorldTrade_Input_Start then opens it for one selection after
// another. The windows, actors and message files stay the caller's, and Exit does not release the
// actors or files. `wins` must have room for 16 windows.
WorldTradeInput *WorldTrade_Input_Init(const WorldTradeInputInit *init, u32 bg, u32 level_kind) {
  WorldTradeInput *in = (WorldTradeInput *)QJL_HeapAlloc(WORLDTRADE_HEAP, sizeof(WorldTradeInput), TRUE);
  std::memset(in, 0, sizeof *in);
  in->wins = init->wins;
  in->cursor_actor = init->cursor_actor;
  in->next_arrow = init->next_arrow;
  in->prev_arrow = init->prev_arrow;
  in->extra_actor = init->extra_actor;
  in->msg_main = init->msg_main;
  in->msg_species = init->msg_species;
  in->msg_country = init->msg_country;
  in->vosk_index = init->vosk_index;
  in->regional_flags = init->regional_flags;
  in->bg = bg;
  in->level_kind = level_kind;
  // Frame 0 on the caller's layer holds the selection screens.
  if (QJL_BGSysGet() && QJL_BGSysIsScrHeapExists(bg)) {
    // Without a usable layer the frame stays null. The frame helpers all check for that, so the
    // steps still run, only without the slide.
    in->frame = BGWinFrame_Create(BGWINFRAME_TRANSFER_QUEUE, 1, WORLDTRADE_HEAP);
    BGWinFrame_InitFrame(in->frame, 0, (u8)bg, FRAME_W, FRAME_H);
  }
  WorldTrade_PrintInit(&in->print, init->config);
  in->num_font = WorldTrade_NumFontCreate(0, 0, 0, WORLDTRADE_HEAP);
  if (in->cursor_actor) {
    WorldTrade_CLACT_PosChange(in->cursor_actor, 144, 40);
    ClActor_SetSequence(in->cursor_actor, 4);
    ClActor_SetAutoAnim(in->cursor_actor, TRUE);
    // Hidden until the first screen has slid in; Step shows it then, unless the player is using
    // touch.
    ClActor_SetVisible(in->cursor_actor, FALSE);
  }
  return in;
}

// Opens a selection and must come before WorldTrade_Input_Main can give a result. A kind that is
// not species, sex or level is treated as a country selection.
void WorldTrade_Input_Start(WorldTradeInput *in, u32 kind) {
  in->kind = kind;
  // Clears the result of the selection before, so an old value cannot be mistaken for the new one.
  in->result = WT_INPUT_RUNNING;
  in->cursor = 0;
  in->grid_column = 0;
  in->page = 0;
  switch (kind) {
  case WT_INPUT_SPECIES: in->head1 = in->head2 = 0, in->step = S_GROUP; break;
  case WT_INPUT_SEX: in->step = S_SEX; break;
  case WT_INPUT_LEVEL: in->step = S_LEVEL; break;
  default: in->head1 = in->head2 = 0, in->step = S_NATION_GROUP; break;
  }
}

// To be called once per frame. The step runs first, so a slide or a print it starts is already
// advanced in the same call. Any value other than WT_INPUT_RUNNING is the final result.
s32 WorldTrade_Input_Main(WorldTradeInput *in) {
  const s32 r = Step(in);
  if (in->frame) BGWinFrame_UpdateMoves(in->frame);
  WorldTrade_PrintMain(&in->print);
  WorldTrade_NumFontMain(in->num_font);
  return r;
}

// May be called in the middle of a selection or with null. Windows and list are released first,
// while the print work and the number font that FreeWins touches still exist, and the component's
// own memory goes last.
void WorldTrade_Input_Exit(WorldTradeInput *in) {
  if (!in) return;
  FreeWins(in);
  FreeList(in);
  WorldTrade_PrintExit(&in->print);
  WorldTrade_NumFontDelete(in->num_font);
  if (in->frame) BGWinFrame_Delete(in->frame);
  QJL_HeapFree(in);
}

} // namespace QZ_NS
