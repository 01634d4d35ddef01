// The Wi-Fi notes' friend list: four pages of eight places, a cursor that
// wraps inside its column, pages that slide 256 pixels over 25 frames, and
// a menu on a friend to see the records, rename, delete or show the code.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/key.h"
#include "m2/snd.h"
#include "m2/wf2dmap.h"
#include "m2/wf_2dchar.h"
#include "m2/wifi_list.h"
#include "m2/wifi_note.h"
#include "m2/wifi_note_tables.h"
#include "m2/wipe.h"
#include "xnc/xnc_offline.h"

namespace QZ_NS {

// Filled from the game's data. As used here, rows[set][row] holds a message number and the step
// that row leads to, and spriteSetups holds the sprite placements that ListSetup copies out.
QZ_MACHDATA WifiNoteListMenuBlock sWifiNoteFriendListMenu;
QZ_ASSET(QZ_GAME_CODE, "wifi_note_sWifiNoteFriendListMenu", sWifiNoteFriendListMenu, "u32*16,u8*32,u16*10")

namespace {

// Touch rectangles share one numbering with the places: 0 to 7 are the friends' places, 8 and 9
// the two buttons, 10 to 13 the page tabs. Input relies on that order when it compares ranges.
enum : u32 {
  LAYER_MESSAGE = 1,
  LAYER_BUTTONS = 2,
  LAYER_LIST = 3,
  PALETTE_TEXT = 10,
  PALETTE_MENU = 14,
  RECT_RETURN = 8,
  RECT_EXIT = 9,
  RECT_TAB_FIRST = 10,
  RECT_TAB_LAST = 13,
  FLASH_FRAMES = 16,
  SCROLL_FRAMES = 24,
  SCROLL_PIXELS = 256,
  SCROLL_BACKWARD = 2,
  SCROLL_FORWARD = 3,
  INFO_WAIT = 8,
  ERASE_FRAMES = 16,
  MENU_ROWS = 4,
  OP_SET_X = 0,
  SPRITE_PRIORITY = 8,
  SPRITE_BG_PRIORITY = 1,
  SEQ_FRAME = 0,
  SEQ_ERASE = 1,
  // Base of the marker's sequences, one for each page: page 2 plays sequence 4.
  SEQ_MARKER = 2,
  SETUP_ERASE = 0,
  SETUP_MARKER = 1,
  SPRITE_WINDOW = 4,
  // Two pages of eight, because both the old and the new page have their sprites alive during a
  // slide.
  FRIEND_SPRITES = 16,
  FRIEND_PALETTE_OFFSET = 224,
  ERASE_INSIDE = PLANE_BG0 | PLANE_BG1 | PLANE_BG2,
  ERASE_OUTSIDE = PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ,
};
enum : u16 { COLOUR_MALE = 5312, COLOUR_FEMALE = 3200, COLOUR_PLAIN = 1088, COLOUR_MENU = 14819, CLEAR = 15 };

// The values are also data: menu rows name their next step by number, so renumbering breaks the
// menu. LST_BACK_FROM_INFO and LST_RENAMED are never set in this code; they are entry points for a
// step number placed in data->step before the call.
enum : u8 {
  LST_START = 0,
  LST_SETUP = 1,
  LST_INPUT = 2,
  LST_TURN = 3,
  LST_SLIDE = 4,
  LST_SETTLE = 5,
  LST_FLASH = 6,
  LST_MENU_OPEN = 7,
  LST_MENU = 8,
  LST_INFO_WAIT = 9,
  LST_INFO_LEAVE = 10,
  LST_BACK_FROM_INFO = 11,
  LST_RENAME_FADE = 12,
  LST_RENAME_LEAVE = 13,
  LST_RENAMED = 14,
  LST_RESHOW = 15,
  LST_RESHOWN = 16,
  LST_ERASE_ASK = 17,
  LST_ERASE_ASKED = 18,
  LST_ERASE_ANSWER = 19,
  LST_ERASE_START = 20,
  LST_ERASING = 21,
  LST_ERASE_END = 22,
  LST_CODE = 23,
  LST_CODE_SHOWN = 24,
  LST_RETURN = 25,
  LST_EXIT = 26,
  LST_EXIT_FADE = 27,
  LST_EXIT_FADING = 28,
};

struct Place {
  s16 x, y;
};

// Each table record is 10 bytes long and only its first two 16-bit values are read, so place 3
// comes from bytes 30 to 33. The copy avoids an unaligned read from a byte table. The index is not
// checked; callers keep it below WIFI_NOTE_PLACES.
Place PlaceAt(u32 i) {
  Place p;
  std::memcpy(&p.x, &sWifiNoteFriendListPos[i * 10], 2);
  std::memcpy(&p.y, &sWifiNoteFriendListPos[i * 10 + 2], 2);
  return p;
}

// Area 0 is the page on screen, area 1 receives the new page for a forward slide and area 2 for a
// backward one. Each record is 6 bytes: signed x and y, then width and height in one byte each,
// all in tiles.
void LoadAreas(WifiNoteFriendList *st) {
  for (u32 a = 0; a < 3; a++) {
    const u8 *b = &sWifiNoteScreenAreas[a * 6];
    std::memcpy(&st->areas[a].x, b, 2);
    std::memcpy(&st->areas[a].y, b + 2, 2);
    st->areas[a].width = b[4];
    st->areas[a].height = b[5];
  }
}

// Area coordinates may be negative, which suits sprites but not tilemap positions. Tilemap code
// passes them through here, while sprite code uses the signed value.
u8 Abs(s16 v) { return (u8)(v < 0 ? -v : v); }

// Recolours all eight places instead of only the changed ones, so lastCursor is not needed to undo
// the old highlight. Place 5 is column 1, row 1, so its 14 by 4 tile block starts at tile (16, 8).
// In touch mode no place is highlighted.
void DrawCursor(WifiNoteFriendList *st, WifiNoteData *data) {
  for (u32 i = 0; i < WIFI_NOTE_PLACES; i++) {
    const u32 pal = !data->touch && (s32)i == st->cursor ? 3 : 1;
    QJL_BGSysSetScrPaletteNo(LAYER_BUTTONS, (u8)((i / 4) * 14 + 2), (u8)((i % 4) * 4 + 4), 14, 4, pal);
  }
  QJL_BGSysQueueScrLoad(LAYER_BUTTONS);
}

// Takes the highlight off before a slide, so that it does not travel away with the old page.
// DrawPage puts it back when it redraws area 0.
void ClearCursor(WifiNoteFriendList *st) {
  for (u32 i = 0; i < WIFI_NOTE_PLACES; i++)
    QJL_BGSysSetScrPaletteNo(LAYER_BUTTONS, (u8)((i / 4) * 14 + 2), (u8)((i % 4) * 4 + 4), 14, 4, 1);
  QJL_BGSysQueueScrLoad(LAYER_BUTTONS);
  (void)st;
}

// Sprites of archive 62's resources; none when they are missing.
ClActor *NoteSprite(WifiNoteDraw *d, ClActUnit *unit, const ClActorSetup &setup) {
  // A negative index means the resource was not loaded. It has to be caught before the casts to
  // u16 below, which would turn it into a large valid-looking number.
  const s32 c = d->res[WIFI_NOTE_RES_CHARS], p = d->res[WIFI_NOTE_RES_PLTT], e = d->res[WIFI_NOTE_RES_CELLS];
  if (c < 0 || p < 0 || e < 0 || !unit) return nullptr;
  return ClActor_Create(unit, (u16)c, (u16)p, (u16)e, &setup, 0, d->heap);
}

ClActorSetup ListSetup(u32 which) {
  ClActorSetup s;
  std::memcpy(&s, sWifiNoteFriendListMenu.spriteSetups[which], sizeof s);
  return s;
}

// Pointers are cleared as they are deleted, so calling this again on an empty area does nothing.
// DrawPage, the end of a slide and Leave all depend on that.
void DeleteAreaSprites(WifiNoteListArea &a) {
  for (ClActor *&f : a.frames)
    if (f) ClActor_Delete(f), f = nullptr;
  for (WF_2DCWk *&c : a.chars)
    if (c) WF_2DC_WkDel(c), c = nullptr;
}

void SetMarker(WifiNoteFriendList *st) {
  if (st->marker) ClActor_SetSequence(st->marker, (u16)(st->page + SEQ_MARKER));
}

// The page background, whole, at the area's place of BG 2.
void DrawPageBackground(const WifiNoteListArea &a, WifiNoteDraw *d) {
  WifiNoteDraw_CopyScreen(WifiNoteDraw_GetScreen(d, 0), LAYER_BUTTONS, Abs(a.x), Abs(a.y));
}

// Overwrites the place's pointer without deleting an earlier sprite, so the area must have been
// through DeleteAreaSprites first. Tiles become pixels by 8, plus 16: with area x 0 and place x 3
// the sprite sits at x 40.
void DrawFrame(WifiNoteListArea &a, WifiNoteDraw *d, u32 place) {
  const Place p = PlaceAt(place);
  const ClActorSetup s = {(s16)((a.x + p.x) * 8 + 16), (s16)((a.y + p.y) * 8 + 16), SEQ_FRAME, SPRITE_PRIORITY,
                          SPRITE_BG_PRIORITY};
  a.frames[place] = NoteSprite(d, d->unitB, s);
}

// A met friend's appearance facing down; the save's appearance is outside
// input and only the union's 16 kinds exist.
void DrawFriend(WifiNoteFriendList *st, WifiNoteListArea &a, WifiNoteDraw *d, u32 place, u32 view) {
  if (!st->friendSprites || view >= WF_2DC_UNION_NUM) return;
  const Place p = PlaceAt(place);
  const WF_2DCAddData add = {(s16)((a.x + p.x) * 8 + 8), (s16)((a.y + p.y) * 8 + 10), SPRITE_PRIORITY,
                             SPRITE_BG_PRIORITY};
  a.chars[place] = WF_2DC_WkAdd(st->friendSprites, &add, view, d->heap);
  if (a.chars[place]) WF_2DC_WkPatAnmStart(a.chars[place], WF_2DC_ANM_WAY, WF2DMAP_WAY_DOWN);
}

// Draws one page into one area: background, then a frame or a figure for each place, then the
// names. Names go through the print queue and appear over later frames, so callers that need a
// finished page must wait for the queue to empty. Only area 0 changes st->page, the marker and the
// cursor; areas 1 and 2 are drawn while the old page is still in view.
void DrawPage(WifiNoteFriendList *st, WifiNoteData *data, WifiNoteDraw *d, u32 area, s32 page) {
  WifiNoteListArea &a = st->areas[area];
  if (area == 0) {
    st->page = (s16)page;
    SetMarker(st);
  }
  BmpWin *w = a.window;
  if (!w) return;
  DrawPageBackground(a, d);
  QJL_BitmapFill(BmpWin_GetBitmap(w), 0);
  DeleteAreaSprites(a);
  WifiList *list = WifiNoteData_GetList(data);
  BOOL printed = FALSE;
  for (u32 i = 0; i < WIFI_NOTE_PLACES; i++) {
    // Position in the packed friend list: page 1, place 2 gives 10. Positions from count onwards
    // are empty places and get only a frame. Positions are not save slots; friends.slot translates
    // them.
    const u32 n = (u32)page * WIFI_NOTE_PLACES + i;
    if (n >= data->friends.count) {
      DrawFrame(a, d, i);
      continue;
    }
    const u32 slot = data->friends.slot[n];
    const u32 gender = WifiList_GetFriendParam(list, slot, WIFILIST_GENDER);
    // Gender 2 has no figure to show, so the friend gets the same frame as an empty place, but
    // still has a name, printed in the plain colour.
    if (gender == 2) DrawFrame(a, d, i);
    else DrawFriend(st, a, d, i, WifiList_GetFriendParam(list, slot, WIFILIST_APPEARANCE));
    QJL_StrBuf *name = QJL_StrBufCreate(WIFI_NOTE_STRING_CHARS, d->heap);
    WifiList_LoadFriendName(list, slot, name);
    const Place p = PlaceAt(i);
    const u16 colour = gender == 0 ? COLOUR_MALE : gender == 1 ? COLOUR_FEMALE : COLOUR_PLAIN;
    // The list window starts 4 tiles right of and below the area's corner, so these coordinates
    // put the name 32 pixels right of the place and, after the minus 24, 8 pixels below it.
    PrintQueue_PrintColor(d->printQueue, BmpWin_GetBitmap(w), p.x * 8, p.y * 8 - 24, name, d->font, colour);
    QJL_StrBufFree(name);
    printed = TRUE;
  }
  BmpWin_FlushMap(w);
  // With nothing queued the characters are sent at once. Otherwise the window is marked in
  // d->pending instead, since the names are not in the bitmap yet.
  if (!printed) BmpWin_FlushChar(w);
  else {
    for (u32 i = 0; i < WIFI_NOTE_PRINT_WINDOWS && d->printWindows[i]; i++)
      if (d->printWindows[i] == w) d->pending[i] = 1;
  }
  if (area == 0) DrawCursor(st, data);
}

// Builds everything that Leave takes down, so each call must be paired with a Leave before the
// next. The friend list is made before DrawPage because the page reads its count and slots. Page
// and cursor must already be set; they are used here, not reset.
void SetUp(WifiNoteFriendList *st, WifiNoteData *data, WifiNoteDraw *d) {
  LoadAreas(st);
  for (u32 i = 0; i < 2; i++)
    st->listWindows[i] = WifiNote_CreateWindow(d, LAYER_LIST, (u8)(Abs(st->areas[i].x) + 4),
                                               (u8)(Abs(st->areas[i].y) + 4), 26, 17, PALETTE_TEXT, 0);
  st->areas[0].window = st->listWindows[0];
  // The two off-screen areas share one window, as a slide only ever uses one of them. The window
  // is placed from area 1, so area 2 must have the same absolute position.
  st->areas[1].window = st->areas[2].window = st->listWindows[1];
  st->message = WifiNote_CreateWindow(d, LAYER_MESSAGE, 2, 1, 27, 4, PALETTE_TEXT, CLEAR);
  st->menuRes = AppTaskMenuRes_Create(LAYER_MESSAGE, PALETTE_MENU, d->font, d->printQueue, d->heap);
  if (d->unitB) {
    st->friendSprites = WF_2DC_SysInit(d->unitB, FRIEND_SPRITES, d->heap);
    if (st->friendSprites)
      WF_2DC_UnionResSet(st->friendSprites, CLACT_VRAM_MAIN, WF_2DC_MOVETYPE_WAYONLY, FRIEND_PALETTE_OFFSET, d->heap);
  }
  st->marker = NoteSprite(d, d->unitA, ListSetup(SETUP_MARKER));
  if (st->marker) ClActor_SetAutoAnim(st->marker, TRUE);
  st->eraser = NoteSprite(d, d->unitA, ListSetup(SETUP_ERASE));
  // Stays hidden until StartErase places it over the chosen friend.
  if (st->eraser) ClActor_SetVisible(st->eraser, FALSE);
  WifiNoteData_MakeFriends(data);
  WifiNoteDraw_PrintTitle(d, WIFI_NOTE_MSG_LIST_TITLE);
  DrawPage(st, data, d, 0, st->page);
}

// Undoes SetUp and clears each pointer, so missing or already freed parts are skipped. Sprites go
// before the friend sprite system they were made from, and screens are cleared while their windows
// still exist.
void Leave(WifiNoteFriendList *st, WifiNoteDraw *d) {
  WifiNoteDraw_HideTitle(d);
  for (WifiNoteListArea &a : st->areas) {
    DeleteAreaSprites(a);
    if (a.window) BmpWin_ClearScreen(a.window);
    for (u32 layer : {LAYER_BUTTONS, LAYER_LIST}) {
      QJL_BGSysFillScrArea(layer, 0, Abs(a.x), Abs(a.y), a.width, a.height, 0xFF);
      QJL_BGSysQueueScrLoad(layer);
    }
  }
  // d->printWindows holds pointers to these windows, so the table is reset before they are freed.
  WifiNoteDraw_ResetPrintWindows(d);
  for (ClActor **a : {&st->marker, &st->eraser})
    if (*a) ClActor_Delete(*a), *a = nullptr;
  if (st->friendSprites) {
    WF_2DC_UnionResDel(st->friendSprites);
    WF_2DC_SysExit(st->friendSprites);
    st->friendSprites = nullptr;
  }
  if (st->menu) AppTaskMenu_Free(st->menu);
  if (st->menuRes) AppTaskMenuRes_Free(st->menuRes);
  if (st->message) BmpWin_Free(st->message);
  for (BmpWin *&w : st->listWindows)
    if (w) BmpWin_Free(w), w = nullptr;
  // These only alias listWindows, which owns the windows, so they are cleared and not freed.
  for (WifiNoteListArea &a : st->areas) a.window = nullptr;
  st->menu = nullptr;
  st->menuRes = nullptr;
  st->message = nullptr;
}

// Changes the page number and the slide direction only; the drawing happens when the caller
// returns LST_TURN. Pages wrap: forward from 3 gives 0, backward from 0 gives 3.
void Turn(WifiNoteFriendList *st, BOOL forward) {
  st->previousPage = st->page;
  st->page = forward ? (s16)((st->page + 1) % WIFI_NOTE_PAGES) : (s16)(st->page == 0 ? 3 : st->page - 1);
  st->scrollKind = forward ? SCROLL_FORWARD : SCROLL_BACKWARD;
}

void MoveCursor(WifiNoteFriendList *st, WifiNoteData *data, s16 to) {
  st->lastCursor = st->cursor;
  st->cursor = to;
  QJL_SndSEPlay(WIFI_NOTE_SE_CURSOR);
  DrawCursor(st, data);
}

// The next step, or LST_INPUT when nothing happened.
u8 Input(WifiNoteFriendList *st, WifiNoteData *data, WifiNoteDraw *d) {
  const s32 rect = QJL_HIDGetTouchPressedRect(sWifiNoteFriendListTouchRects);
  s32 choose = -1;
  if (rect >= 0 && rect <= (s32)RECT_TAB_LAST) {
    data->touch = 1;
    // A touched place becomes the cursor as well as the choice, because LST_FLASH reads st->cursor
    // and not the rectangle.
    if (rect < (s32)WIFI_NOTE_PLACES) {
      st->lastCursor = st->cursor;
      st->cursor = (s16)rect;
      DrawCursor(st, data);
      choose = rect;
    } else if (rect == (s32)RECT_RETURN || rect == (s32)RECT_EXIT) {
      choose = rect;
    } else {
      // The slide follows the sign of the difference, not the shorter way round: from page 3, the
      // first tab gives -3 and slides backward to page 0. Touching the current page's tab does
      // nothing.
      const s32 diff = (rect - (s32)RECT_TAB_FIRST) - st->page;
      if (diff == 0) return LST_INPUT;
      st->previousPage = st->page;
      st->page = (s16)(((st->page + diff) % 4 + 4) % 4);
      st->scrollKind = diff < 0 ? SCROLL_BACKWARD : SCROLL_FORWARD;
      return LST_TURN;
    }
  } else {
    const u32 pressed = GCTX_HIDGetPressedKeys(), typed = GCTX_HIDGetTypedKeys();
    // B and X act even in touch mode, ahead of the check below that uses up the first key press.
    if (pressed & (KEY_B | KEY_X)) {
      data->touch = 0;
      choose = pressed & KEY_B ? (s32)RECT_RETURN : (s32)RECT_EXIT;
    } else if (WifiNote_KeyToKeyUse(data)) {
      QJL_SndSEPlay(WIFI_NOTE_SE_CURSOR);
      DrawCursor(st, data);
      return LST_INPUT;
    } else if (data->touch) {
      return LST_INPUT;
    } else if (pressed & KEY_A) {
      choose = st->cursor;
    } else if (typed & KEY_UP) {
      MoveCursor(st, data, st->cursor == 0 ? 3 : st->cursor == 4 ? 7 : (s16)(st->cursor - 1));
    } else if (typed & KEY_DOWN) {
      MoveCursor(st, data, st->cursor == 3 ? 0 : st->cursor == 7 ? 4 : (s16)(st->cursor + 1));
    } else if (typed & KEY_LEFT) {
      // Moving left out of the left column enters the right column of the previous page, on the
      // same row: place 1 on page 2 becomes place 5 on page 1. The cursor is not redrawn here,
      // since the slide clears it and the final DrawPage shows it again.
      if (st->cursor < 4) {
        st->lastCursor = st->cursor;
        st->cursor = (s16)(st->cursor + 4);
        Turn(st, FALSE);
        return LST_TURN;
      }
      MoveCursor(st, data, (s16)(st->cursor - 4));
    } else if (typed & KEY_RIGHT) {
      if (st->cursor >= 4) {
        st->lastCursor = st->cursor;
        st->cursor = (s16)(st->cursor - 4);
        Turn(st, TRUE);
        return LST_TURN;
      }
      MoveCursor(st, data, (s16)(st->cursor + 4));
    } else if (pressed & (KEY_R | KEY_L)) {
      // The shoulder keys keep the cursor on its place. R wins when both are pressed.
      Turn(st, (pressed & KEY_R) != 0);
      return LST_TURN;
    }
  }
  if (choose == (s32)RECT_RETURN) {
    QJL_SndSEPlay(WIFI_NOTE_SE_RETURN);
    WifiNoteDraw_StartReturnAnim(d);
    return LST_RETURN;
  }
  if (choose == (s32)RECT_EXIT) {
    QJL_SndSEPlay(WIFI_NOTE_SE_EXIT);
    WifiNoteDraw_StartExitAnim(d);
    return LST_EXIT;
  }
  // Empty places cannot be chosen. The sign is tested first, because the cast would make -1 a huge
  // number.
  if (choose >= 0 && (u32)(st->page * WIFI_NOTE_PLACES + choose) < data->friends.count) {
    QJL_SndSEPlay(WIFI_NOTE_SE_DECIDE);
    st->flashStep = 0;
    st->flashCount = 0;
    return LST_FLASH;
  }
  return LST_INPUT;
}

// friendPos is set when a place's flash ends and must lie below friends.count. Rebuilding the list
// after a removal shifts positions, so an old friendPos no longer names the same friend.
u32 FriendSlot(const WifiNoteData *data) { return data->friends.slot[data->friendPos]; }

// Two separate choices are made: menuKind, from the gender value, selects the steps that LST_MENU
// will follow, while the label set is 1 only if such a friend also has a friend key.
void OpenMenu(WifiNoteFriendList *st, WifiNoteData *data, WifiNoteDraw *d) {
  WifiList *list = WifiNoteData_GetList(data);
  const u32 slot = FriendSlot(data);
  st->menuKind = WifiList_GetFriendParam(list, slot, WIFILIST_GENDER) == 2 ? 1 : 0;
  const u32 labels = st->menuKind == 1 && XNC_GetFriendKey(WifiList_GetFriendData(list, slot)) != 0 ? 1 : 0;
  AppTaskMenuItem items[MENU_ROWS];
  for (u32 i = 0; i < MENU_ROWS; i++) {
    QJL_StrBuf *s = d->msgData ? QJL_MsgDataLoadStrbufNew(d->msgData, sWifiNoteFriendListMenu.rows[labels][i][0])
                               : nullptr;
    // A message that cannot be loaded becomes an empty label, so every item has a string to show
    // and to free.
    items[i] = {s ? s : QJL_StrBufCreate(2, d->heap), COLOUR_MENU, i == MENU_ROWS - 1 ? APPTASKMENU_BACK : APPTASKMENU_PLAIN};
  }
  AppTaskMenuInit init{};
  init.heapId = d->heap;
  init.itemCount = MENU_ROWS;
  init.items = items;
  // The menu is anchored by its bottom-right corner at tile (32, 24), the corner of the 256 by 192
  // screen.
  init.anchorBottomRight = 1;
  init.x = 32;
  init.y = 24;
  init.width = 17;
  init.height = 3;
  // Without resources the menu stays null, which LST_MENU treats as choosing the last row.
  st->menu = st->menuRes ? AppTaskMenu_Create(&init, st->menuRes) : nullptr;
  for (AppTaskMenuItem &i : items) QJL_StrBufFree(i.label);
}

// Common way back to the list from the menu, the erase question and the code: the title returns to
// view and the cursor gets its highlight back.
void CloseMessage(WifiNoteFriendList *st, WifiNoteData *data, WifiNoteDraw *d) {
  WifiNote_CloseMessage(d, st->message);
  WifiNoteDraw_ShowTitle(d);
  DrawCursor(st, data);
}

// Unit B's surface, moved by the slide's offset from its set-up place.
void MoveSurface(WifiNoteDraw *d, s32 offset) {
  if (!d->renderer) return;
  // Moves the frames and friend figures, which belong to unit B, together with the scrolled
  // backgrounds. The page marker is made in unit A and stays where it is.
  const s16 pos[2] = {(s16)(sWifiNoteSurfaceSetup.x + offset), sWifiNoteSurfaceSetup.y};
  ClActRenderer_SetSurfacePos(d->renderer, 0, pos);
}

// The effect's shape blanks the friend's place through the sprite window:
// inside it only BG 0-2 show.
void StartErase(WifiNoteFriendList *st) {
  QJL_SndSEPlay(WIFI_NOTE_SE_ERASE);
  // Without the effect sprite a frame counter stands in for the animation: LST_ERASING counts it
  // down from 16 and removes the friend on the sixteenth frame.
  if (!st->eraser) {
    st->erase = ERASE_FRAMES;
    return;
  }
  const Place p = PlaceAt((u32)st->cursor % WIFI_NOTE_PLACES);
  ClActor_SetPos(st->eraser, (s16)(p.x * 8), (s16)(p.y * 8 - 4));
  ClActor_SetVisible(st->eraser, TRUE);
  ClActor_SetSequence(st->eraser, SEQ_ERASE);
  // The sprite is kept between erases, so the animation has to be started from its beginning each
  // time.
  ClActor_RestartAnim(st->eraser);
  ClActor_SetAutoAnim(st->eraser, TRUE);
  GX_SetVisibleWnd(SPRITE_WINDOW);
  // Leaving out BG 3 and the sprites hides the name and the figure under the shape, while the page
  // background on BG 2 remains. Outside the shape everything shows.
  G2_SetWndOBJInsidePlane(ERASE_INSIDE, FALSE);
  G2_SetWndOutsidePlane(ERASE_OUTSIDE, TRUE);
}

void EndErase(WifiNoteFriendList *st) {
  if (!st->eraser) return;
  GX_SetVisibleWnd(0);
  ClActor_SetVisible(st->eraser, FALSE);
  ClActor_SetAutoAnim(st->eraser, FALSE);
}

// A key of 0 means that no friend code is known, and a different message is opened for it.
void ShowCode(WifiNoteFriendList *st, WifiNoteData *data, WifiNoteDraw *d) {
  WifiList *list = WifiNoteData_GetList(data);
  const u32 slot = FriendSlot(data);
  WifiNoteDraw_SetFriendName(d, data, slot);
  const u64 code = XNC_GetFriendKey(WifiList_GetFriendData(list, slot));
  if (code) WifiNoteDraw_SetFriendCode(d, code);
  WifiNote_OpenMessage(d, st->message, code ? WIFI_NOTE_MSG_FRIEND_CODE : WIFI_NOTE_MSG_NO_FRIEND_CODE);
}

} // namespace

// Runs one step for each call and returns TRUE only after Leave has run and the next mode is set.
// The step is kept in data, so another mode can choose where the list resumes. The heap argument
// is not used; d->heap serves instead.
BOOL WifiNoteFriendList_Main(WifiNoteFriendList *st, WifiNoteData *data, WifiNoteDraw *d, HeapID) {
  switch (data->step) {
  case LST_START:
    st->page = 0;
    st->cursor = 0;
    data->step = LST_SETUP;
    [[fallthrough]];
  case LST_SETUP:
    SetUp(st, data, d);
    data->step = LST_INPUT;
    break;
  case LST_INPUT:
    WifiNoteDraw_BlinkMain(d, 0);
    WifiNoteDraw_BlinkMain(d, 1);
    data->step = Input(st, data, d);
    if (data->step == LST_TURN) {
      // Moves the page marker in the same frame as the input, ahead of the page itself.
      SetMarker(st);
      WifiNoteDraw_BlinkRestart(d, 1);
    }
    break;
  case LST_TURN:
    // The new page is drawn off screen, on the side it will slide in from.
    DrawPage(st, data, d, st->scrollKind == SCROLL_BACKWARD ? 2 : 1, st->page);
    ClearCursor(st);
    QJL_SndSEPlay(WIFI_NOTE_SE_CURSOR);
    st->scrollCount = 0;
    data->step = LST_SLIDE;
    break;
  case LST_SLIDE: {
    // Holds the slide until the names are printed, so the page does not come in with names
    // missing.
    if (!PrintQueue_IsEmpty(d->printQueue)) break;
    // Counts 0 to 24 each move the page, which makes 25 frames; the next call lands here. At count
    // 6 the offset is 6 * 256 / 24 = 64 pixels, and at 24 it is the full 256.
    if (st->scrollCount > (s16)SCROLL_FRAMES) {
      // The sprites change over at once: the surface returns, the slid-in copies go and area 0
      // gets its own. The backgrounds stay scrolled until LST_SETTLE, so the old area can be
      // redrawn out of view.
      MoveSurface(d, 0);
      DeleteAreaSprites(st->areas[st->scrollKind == SCROLL_BACKWARD ? 2 : 1]);
      DrawPage(st, data, d, 0, st->page);
      data->step = LST_SETTLE;
      break;
    }
    s32 offset = st->scrollCount * (s32)SCROLL_PIXELS / (s32)SCROLL_FRAMES;
    if (st->scrollKind == SCROLL_BACKWARD) offset = -offset;
    QJL_BGSysMoveBGReq(LAYER_BUTTONS, OP_SET_X, offset);
    QJL_BGSysMoveBGReq(LAYER_LIST, OP_SET_X, offset);
    MoveSurface(d, offset);
    st->scrollCount++;
    break;
  }
  case LST_SETTLE:
    // Scrolling back before area 0 has its names would show a page without them.
    if (!PrintQueue_IsEmpty(d->printQueue)) break;
    QJL_BGSysMoveBGReq(LAYER_BUTTONS, OP_SET_X, 0);
    QJL_BGSysMoveBGReq(LAYER_LIST, OP_SET_X, 0);
    if (st->areas[0].window) BmpWin_FlushMap(st->areas[0].window);
    data->step = LST_INPUT;
    break;
  case LST_FLASH: {
    const u32 i = (u32)st->cursor;
    // Counted in groups of four frames: counts 0 to 7 use palette 1, counts 8 to 11 palette 2, and
    // 12 to 15 palette 1 again.
    const u32 pal = st->flashCount < 4 ? 1 : (st->flashCount / 4) % 2 ? 1 : 2;
    QJL_BGSysSetScrPaletteNo(LAYER_BUTTONS, (u8)((i / 4) * 14 + 2), (u8)((i % 4) * 4 + 4), 14, 4, pal);
    QJL_BGSysQueueScrLoad(LAYER_BUTTONS);
    if (++st->flashCount < (s16)FLASH_FRAMES) break;
    // Page 2 with the cursor on place 3 gives position 19. FriendSlot uses this from here on.
    data->friendPos = (u8)(st->page * WIFI_NOTE_PLACES + st->cursor);
    WifiNoteDraw_SetFriendName(d, data, FriendSlot(data));
    WifiNote_OpenMessage(d, st->message, WIFI_NOTE_MSG_FRIEND_CHOSEN);
    data->step = LST_MENU_OPEN;
    break;
  }
  case LST_MENU_OPEN:
    // The menu waits until the message has finished printing.
    if (WifiNote_UpdateStream(d)) break;
    data->touch = 0;
    OpenMenu(st, data, d);
    data->step = LST_MENU;
    break;
  case LST_MENU: {
    s32 row = -1;
    // If the menu could not be made, act as if the last row was chosen, so the list does not hang
    // here.
    if (!st->menu) row = MENU_ROWS - 1;
    else {
      AppTaskMenu_Update(st->menu);
      if (AppTaskMenu_IsDecided(st->menu) && AppTaskMenu_IsFlashFinished(st->menu)) {
        row = AppTaskMenu_GetCursorPos(st->menu);
        AppTaskMenu_Free(st->menu);
        st->menu = nullptr;
      }
    }
    if (row < 0) break;
    u32 next = row == MENU_ROWS - 1 ? (u32)LST_INPUT : sWifiNoteFriendListMenu.rows[st->menuKind][row][1];
    // Only the steps the menu may lead to.
    if (next != LST_INPUT && next != LST_INFO_WAIT && next != LST_RENAME_FADE && next != LST_ERASE_ASK &&
        next != LST_CODE)
      next = LST_INPUT;
    // These steps leave the message for good. The erase question and the code reuse the window, so
    // it is only blanked for them.
    if (next == LST_INPUT || next == LST_INFO_WAIT || next == LST_RENAME_FADE) {
      CloseMessage(st, data, d);
    } else if (st->message) {
      QJL_BitmapFill(BmpWin_GetBitmap(st->message), CLEAR);
      BmpWin_FlushChar(st->message);
    }
    st->wait = 0;
    data->step = (u8)next;
    // Runs the next step in the same frame, so the new message starts without a frame of empty
    // window. Both steps end in a break, so this goes only one level deep.
    if (next == LST_ERASE_ASK || next == LST_CODE) return WifiNoteFriendList_Main(st, data, d, 0);
    break;
  }
  case LST_INFO_WAIT:
  case LST_INFO_LEAVE:
    if (++st->wait < (s32)INFO_WAIT) break;
    Leave(st, d);
    WifiNoteData_SetNext(data, WIFI_NOTE_MODE_INFO, 0);
    return TRUE;
  case LST_BACK_FROM_INFO:
    // Rebuilds page and cursor from friendPos, so the list opens on the friend it names: position
    // 13 is page 1, place 5.
    st->page = (s16)(data->friendPos / WIFI_NOTE_PLACES);
    st->cursor = (s16)(data->friendPos % WIFI_NOTE_PLACES);
    SetUp(st, data, d);
    data->step = LST_INPUT;
    break;
  case LST_RENAME_FADE:
    WifiNote_StartWipe(FALSE);
    data->oldName = WifiList_GetFriendName(WifiNoteData_GetList(data), FriendSlot(data));
    data->oldNameFlag = 1;
    data->step = LST_RENAME_LEAVE;
    break;
  case LST_RENAME_LEAVE:
    if (!QJL_WipeIsFinished()) break;
    Leave(st, d);
    WifiNoteData_SetNext(data, WIFI_NOTE_MODE_CODE_IN, 4);
    return TRUE;
  case LST_RENAMED:
    // friendPos still names the friend chosen before the list was left, and the list has not been
    // rebuilt since in this code. SetUp follows and prints the new name.
    WifiList_StoreFriendName(WifiNoteData_GetList(data), FriendSlot(data), data->name);
    data->step = LST_RESHOW;
    [[fallthrough]];
  case LST_RESHOW:
    SetUp(st, data, d);
    WifiNote_StartWipe(TRUE);
    data->step = LST_RESHOWN;
    break;
  case LST_RESHOWN:
    // Input is held back until the screen has fully faded in.
    if (QJL_WipeIsFinished()) data->step = LST_INPUT;
    break;
  case LST_ERASE_ASK:
    WifiNoteDraw_SetFriendName(d, data, FriendSlot(data));
    WifiNote_OpenMessage(d, st->message, WIFI_NOTE_MSG_ASK_ERASE);
    data->step = LST_ERASE_ASKED;
    break;
  case LST_ERASE_ASKED:
    if (WifiNote_UpdateStream(d)) break;
    data->touch = 0;
    st->menu = WifiNote_CreateYesNoMenu(d, st->menuRes, 12);
    data->step = LST_ERASE_ANSWER;
    break;
  case LST_ERASE_ANSWER: {
    const s32 row = WifiNote_UpdateMenu(&st->menu);
    if (row < 0) break;
    CloseMessage(st, data, d);
    // Row 0 confirms; any other row goes back to the list with nothing removed.
    data->step = row == 0 ? LST_ERASE_START : LST_INPUT;
    break;
  }
  case LST_ERASE_START:
    StartErase(st);
    data->step = LST_ERASING;
    break;
  case LST_ERASING:
    if (st->eraser ? ClActor_IsAnimActive(st->eraser) : --st->erase > 0) break;
    // The slot is looked up before the list is rebuilt, as friendPos belongs to the old order. The
    // friends behind then move up one position, and the same page is drawn again even if it is now
    // empty.
    WifiList_RemoveFriend(WifiNoteData_GetList(data), FriendSlot(data));
    WifiNoteData_MakeFriends(data);
    DrawPage(st, data, d, 0, st->page);
    data->step = LST_ERASE_END;
    break;
  case LST_ERASE_END:
    // Comes one step after the redraw, so the window still covers the place while the page changes
    // underneath.
    EndErase(st);
    data->step = LST_INPUT;
    break;
  case LST_CODE:
    ShowCode(st, data, d);
    data->step = LST_CODE_SHOWN;
    break;
  case LST_CODE_SHOWN:
    if (WifiNote_UpdateStream(d)) break;
    data->touch = 0;
    if (!WifiNote_IsNextPressed(data)) break;
    CloseMessage(st, data, d);
    data->step = LST_INPUT;
    break;
  case LST_RETURN:
    // Leave waits for the button's animation to end, so the list stays up while it plays.
    if (WifiNoteDraw_IsButtonAnimating(d)) break;
    Leave(st, d);
    WifiNoteData_SetNext(data, WIFI_NOTE_MODE_SELECT, 2);
    return TRUE;
  case LST_EXIT:
    if (!WifiNoteDraw_IsButtonAnimating(d)) data->step = LST_EXIT_FADE;
    break;
  case LST_EXIT_FADE:
    WifiNote_StartWipe(FALSE);
    data->step = LST_EXIT_FADING;
    break;
  case LST_EXIT_FADING:
    // Everything is taken down only after the fade, so the player does not see the screen being
    // cleared.
    if (!QJL_WipeIsFinished()) break;
    Leave(st, d);
    WifiNoteData_SetNext(data, WIFI_NOTE_MODE_END_EXIT, 0);
    return TRUE;
  default: data->step = LST_INPUT; break;
  }
  return FALSE;
}

} // namespace QZ_NS
