// The box search's process: its start and end, the graphics, the main menu
// of six criteria with its clear, on and off buttons, the criteria record
// in the storage box's work, and the waiting steps the lists share.
#include "m2/box_search.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/cursor_move.h"
#include "m2/font.h"
#include "m2/frame_list.h"
#include "m2/g2d_io.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/print_queue.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/touch_bar.h"
#include "m2/app_menu_common.h"
#include "m2/key.h"
#include "m2/voskzuv.h"
#include "m2/vsk_data.h"
#include "m2/wipe.h"
#include "m2/wordset.h"

namespace QZ_NS {

void QJL_NetSetIconScreen(u32 screen, HeapID heap);

struct BoxSearchBgSetup {
  u32 frame;
  QJL_BGSysHeader header;
  u32 mode;
  u32 shown;
};
// The rows are filled from game data as raw fields, so the size must match that layout: 4 for the
// frame, 32 for the header and 4 each for mode and shown make 44 bytes.
static_assert(sizeof(BoxSearchBgSetup) == 44, "a layer's set-up");

// One row for each actor, all single bytes. resourceSet picks one of the three entries of objRes,
// and LoadObjs hides each actor after creating it, whatever `visible` says.
struct BoxSearchActorRow {
  u8 x, y, sequence, bgPriority, visible, resourceSet, unused;
};
static_assert(sizeof(BoxSearchActorRow) == 7, "an actor row");

// ---------------------------------------------------------------- ROM tables

QZ_MACHDATA u8 sListTitleStrings[12];
// Indexed by the kind of list; each value is an index into the strings of the work, not a message
// number.
QZ_ASSET(QZ_GAME_CODE, "box_search_sListTitleStrings", sListTitleStrings, "u8")
QZ_MACHDATA u8 sSpeciesGroupCounts[BOX_SEARCH_LETTERS];
QZ_ASSET(QZ_GAME_CODE, "box_search_sSpeciesGroupCounts", sSpeciesGroupCounts, "u8")
QZ_MACHDATA static u8 sMainMenuButtonAnims[9][3];
// One row for each menu position. Highlight takes column 0 for a button at rest and column 1 for
// the one under the cursor.
QZ_ASSET(QZ_GAME_CODE, "box_search_sMainMenuButtonAnims", sMainMenuButtonAnims, "u8")
QZ_MACHDATA u16 sSpeciesGroupStarts[BOX_SEARCH_GROUPS];
QZ_ASSET(QZ_GAME_CODE, "box_search_sSpeciesGroupStarts", sSpeciesGroupStarts, "u16")
QZ_MACHDATA u16 sSpeciesGroupEnds[BOX_SEARCH_GROUPS];
// Starts and ends are positions in the species order list, not species numbers. The end is
// exclusive, as the loop in CountCaughtSpecies shows.
QZ_ASSET(QZ_GAME_CODE, "box_search_sSpeciesGroupEnds", sSpeciesGroupEnds, "u16")
QZ_MACHDATA u8 sAbilityGroups[BOX_SEARCH_GROUPS][2];
QZ_ASSET(QZ_GAME_CODE, "box_search_sAbilityGroups", sAbilityGroups, "u8")
QZ_MACHDATA u32 sLetterFirstGroups[BOX_SEARCH_LETTERS];
// Gives the index of a letter's first group. Adding the group's number within the letter leads
// into the start and end tables.
QZ_ASSET(QZ_GAME_CODE, "box_search_sLetterFirstGroups", sLetterFirstGroups, "u32")
QZ_MACHDATA static CursorMoveData sMainMenuCursorData[10];
QZ_ASSET(QZ_GAME_CODE, "box_search_sMainMenuCursorData", sMainMenuCursorData, "u8")
QZ_MACHDATA u8 sAbilityOrder[BOX_SEARCH_ABILITIES];
QZ_ASSET(QZ_GAME_CODE, "box_search_sAbilityOrder", sAbilityOrder, "u8")
QZ_MACHDATA static BoxSearchActorRow sSearchActorData[BOX_SEARCH_ACTORS];
QZ_ASSET(QZ_GAME_CODE, "box_search_sSearchActorData", sSearchActorData, "u8")
// The 17 window records in window order: title, the six button labels, the
// five criterion values, marks, filter, info, list title and choice.
QZ_MACHDATA static BoxSearchWinData sWindowData[BOX_SEARCH_WINDOWS];
QZ_ASSET(QZ_GAME_CODE, "box_search_sWindowData", sWindowData, "u32,u8*4,u16*2")
QZ_MACHDATA static u16 sStringMsgs[8];
QZ_ASSET(QZ_GAME_CODE, "box_search_sStringMsgs", sStringMsgs, "u16")
QZ_MACHDATA static TouchBarItem sReturnIconSetup;
QZ_ASSET(QZ_GAME_CODE, "box_search_sReturnIconSetup", sReturnIconSetup, "s32,s16*2,u16*8,s32*2")
QZ_MACHDATA static UIObjResDesc sSearchObjResSetup;
QZ_ASSET(QZ_GAME_CODE, "box_search_sSearchObjResSetup", sSearchObjResSetup, "u32*7,u8*4")
QZ_MACHDATA static u16 sBg3Screens[3];
QZ_ASSET(QZ_GAME_CODE, "box_search_sBg3Screens", sBg3Screens, "u16")
// Entries 1-3 are the program's; the first (no sex set) is the ROM's.
QZ_MACHDATA u16 sSexCriterionMsgs[4] = {0, 200, 201, 202};
QZ_ASSET(QZ_GAME_CODE, "box_search_sSexCriterionMsgs", sSexCriterionMsgs[0], "u16")
QZ_MACHDATA u16 sItemCriterionMsgs[3] = {199, 204, 203};
// The row is 0 when the search is enabled and 1 when it is not; the column is the lamp.
QZ_MACHDATA static u32 sSwitchAnims[2][2];
QZ_ASSET(QZ_GAME_CODE, "box_search_sSwitchAnims", sSwitchAnims, "u32")
QZ_MACHDATA static u32 sMainMenuSeqs[6];
// Maps the six criterion buttons to the step that opens their list.
QZ_ASSET(QZ_GAME_CODE, "box_search_sMainMenuSeqs", sMainMenuSeqs, "u32")
QZ_MACHDATA static QJL_BGSysVRAMBanks sBoxSearchVRAMConfig;
QZ_ASSET(QZ_GAME_CODE, "box_search_sBoxSearchVRAMConfig", sBoxSearchVRAMConfig, "s32*12")
QZ_MACHDATA static QJL_BGSysLCDConfig sBoxSearchLCDConfig;
QZ_ASSET(QZ_GAME_CODE, "box_search_sBoxSearchLCDConfig", sBoxSearchLCDConfig, "s32*4")
QZ_MACHDATA static BoxSearchBgSetup sBoxSearchBGSetups[7];
QZ_ASSET(QZ_GAME_CODE, "box_search_sBoxSearchBGSetups", sBoxSearchBGSetups, "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
QZ_MACHDATA static ClActSysSetup sBoxSearchClActSetup;
QZ_ASSET(QZ_GAME_CODE, "box_search_sBoxSearchClActSetup", sBoxSearchClActSetup, "s16*4,u8*4,u32,u16*6")

namespace {
// Windows, strings and actors are each numbered in blocks. Windows 1 to 6 are the button labels
// and 7 to 11 the values. Actors 0 to 8 are the menu's buttons in cursor order, 9 and 10 the
// lamps, and 22 to 27 the six marks.
enum : u32 {
  OVERLAY = 139,
  SEARCH_MSG_ARCHIVE = 2,
  FONT_ARCHIVE = 23,
  FONT_FILE = 23,
  MSG_FILE_SEARCH = 13,
  MSG_FILE_NATURE = 27,
  MSG_FILE_ABILITY = 374,
  MSG_FILE_ABILITY_INFO = 375,
  MSG_FILE_SPECIES = 90,
  ARC_GRAPHICS = 117,
  ARC_SPECIES_ORDER = 97,
  SPECIES_ORDER_FILE = 5,
  FONT_PALETTE_FILE = 5,
  EXPAND_CHARS = 128,
  STRING_CHARS = 64,
  WIN_TITLE = 0,
  WIN_BUTTONS = 1,
  WIN_VALUES = 7,
  WIN_FILTER = 13,
  WIN_INFO = 14,
  WIN_LIST_TITLE = 15,
  WIN_CHOICE = 16,
  STRING_FIRST_ROW = 6,
  STRING_SWITCH = 7,
  STRING_TITLE = 8,
  MSG_TITLE_ARRANGE = 112,
  MSG_TITLE_OTHER = 113,
  MSG_MAIN_HELP = 115,
  MSG_LETTER_HELP = 116,
  MSG_SPECIES_TWO_TYPES = 117,
  MSG_SPECIES_ONE_TYPE = 118,
  MSG_ABILITY_LETTER_HELP = 144,
  MSG_ABILITY_INFO = 145,
  MSG_SEX_HELP = 146,
  MSG_ITEM_HELP = 147,
  MSG_MARK_HELP = 148,
  MSG_NONE = 199,
  ACTOR_CLEAR = 6,
  ACTOR_ON = 7,
  ACTOR_OFF = 8,
  ACTOR_LAMPS = 9,
  ACTOR_MARKS = 22,
  MENU_POSITIONS = 9,
  RETURN_ICON = 1,
  WIPE_DIVISIONS = 6,
  WIPE_FRAMES = 1,
};
enum : u16 { SE_CURSOR = 1352, SE_CHOSEN = 1356 };
enum : u16 { COLOUR_VALUE = 0x3DC0, COLOUR_CHOICE = 0x3C40 };
// These numbers are indices into sSeqFuncs, so a step can't be renumbered without moving its
// function in that table.
enum : s32 {
  STEP_MAIN_START = 0,
  STEP_MAIN = 1,
  STEP_SEARCH_ON = 33,
  STEP_SEARCH_OFF = 34,
  STEP_CLEAR = 35,
  STEP_BUTTON_WAIT = 40,
  STEP_CHOSEN_LIST = 41,
};
}  // namespace

namespace box_search {

// ---------------------------------------------------------------- the criteria

void SetCriterion(BoxSearchCriteria *c, u32 number, u32 value) {
  // Zero means that a criterion is not set. Values are cut to the width of their field, 16 bits
  // for the species and 8 for the others, and an unknown number changes nothing.
  switch (number) {
  case BOX_SEARCH_SPECIES: c->species = (u16)value; break;
  case BOX_SEARCH_ITEM: c->itemFilter = (u8)value; break;
  case BOX_SEARCH_NATURE: c->nature = (u8)value; break;
  case BOX_SEARCH_ABILITY: c->ability = (u8)value; break;
  case BOX_SEARCH_SEX: c->sex = (u8)value; break;
  case BOX_SEARCH_MARKS: c->marks = (u8)value; break;
  case BOX_SEARCH_ENABLED: c->enabled = (u8)value; break;
  default: break;
  }
}

// One bit for each mark, numbered from 0: switching mark 2 on sets 0x04 and leaves the other five
// alone. Numbers from 6 up are ignored here and read as off in GetMark.
void SetMark(BoxSearchCriteria *c, u32 mark, BOOL on) {
  if (mark >= 6) return;
  if (on)
    c->marks = (u8)(c->marks | 1u << mark);
  else
    c->marks = (u8)(c->marks & ~(1u << mark));
}

BOOL GetMark(const BoxSearchCriteria *c, u32 mark) { return mark < 6 && (c->marks >> mark & 1) != 0; }

void ClearAllCriteria(BoxSearchCriteria *c) {
  // The loop needs the criterion numbers to be consecutive. A criterion numbered after
  // BOX_SEARCH_MARKS would not be reset.
  for (u32 n = BOX_SEARCH_SPECIES; n <= BOX_SEARCH_MARKS; n++) SetCriterion(c, n, 0);
}

// This points into the storage box's own work and is not a copy, so each change counts at once and
// there is nothing to write back when the search closes.
BoxSearchCriteria *Criteria(BoxSearchWork *w) { return &w->param.boxWork->search; }

// ---------------------------------------------------------------- actors

// An actor whose resources did not load is left out.
static ClActor *Actor(BoxSearchWork *w, u32 i) { return i < BOX_SEARCH_ACTORS ? w->actors[i] : nullptr; }

void ShowActor(BoxSearchWork *w, u32 i, BOOL shown) {
  if (ClActor *a = Actor(w, i)) ClActor_SetVisible(a, shown);
}
void SetActorSeq(BoxSearchWork *w, u32 i, u16 sequence) {
  if (ClActor *a = Actor(w, i)) ClActor_SetSequence(a, sequence);
}
void SetActorPos(BoxSearchWork *w, u32 i, s16 x, s16 y) {
  if (ClActor *a = Actor(w, i)) ClActor_SetPos(a, x, y);
}
// The getters answer for a missing actor as well: not shown, height 0, sequence 0. Callers
// therefore can't tell a missing actor from one that really has these values.
BOOL IsActorShown(BoxSearchWork *w, u32 i) {
  ClActor *a = Actor(w, i);
  return a && ClActor_IsVisible(a);
}
s16 GetActorY(BoxSearchWork *w, u32 i) {
  ClActor *a = Actor(w, i);
  return a ? ClActor_GetPosAxis(a, 1) : 0;
}
u16 GetActorSeq(BoxSearchWork *w, u32 i) {
  ClActor *a = Actor(w, i);
  return a ? ClActor_GetSequence(a) : 0;
}

static void RestartActor(BoxSearchWork *w, u32 i, u16 sequence) {
  ClActor *a = Actor(w, i);
  if (!a) return;
  // Sequence, time and automatic play are all set, so a button chosen twice plays from its first
  // frame again. The waiting step looks at whether the animation is still active.
  ClActor_SetSequence(a, sequence);
  ClActor_SetAnimTime(a, 0);
  ClActor_SetAutoAnim(a, TRUE);
}

// ---------------------------------------------------------------- input and waits

BOOL IsReturnPressed(BoxSearchWork *w) {
  // Either the touch bar's icon or the B button counts. The bar's state dates from its last
  // TouchBar_Main call, which comes after the step in the frame.
  return TouchBar_GetTouched(w->touchBar) == RETURN_ICON || (GCTX_HIDGetPressedKeys() & KEY_B) != 0;
}

s32 StartTouchBarAnm(BoxSearchWork *w, s32 actor, u16 sequence, s32 next) {
  // A negative actor means that there is no button to animate; BoxSearch_SeqButtonAnmWait then
  // waits for the touch bar instead. `next` is kept in the work until that wait is over.
  if (actor >= 0) RestartActor(w, (u32)actor, sequence);
  w->animActor = actor;
  w->nextSeq = next;
  return STEP_BUTTON_WAIT;
}

s32 StartButtonAnm(BoxSearchWork *w, s32 actor, u16 sequence, s32 next) {
  RestartActor(w, (u32)actor, sequence);
  w->animActor = actor;
  w->waitCount = 0;
  w->nextSeq = next;
  // Step 38 is SeqListArrowWait, the lists' own wait. It differs from StartTouchBarAnm's step 40,
  // and waitCount is reset for it.
  return 38;
}

// ---------------------------------------------------------------- text

void PrintCentred(BoxSearchWork *w, PrintWindow *pw, PrintQueue *queue, const QJL_StrBuf *text, s32 y, u16 colour) {
  if (!pw->window) return;
  // The window's width is in tiles of 8 pixels. Ten tiles with a text of 50 pixels give (80 - 50)
  // / 2 = 15. A text wider than the window gives a negative x.
  const s32 x = ((s32)BmpWin_GetSizeX(pw->window) * 8 - (s32)QJL_FontGetBlockWidth(text, w->font, 0)) / 2;
  PrintWindow_Print(pw, queue, x, y, text, w->font, colour);
}

static u16 WindowColour(u32 i) { return sWindowData[i].colour; }

static void ClearWindow(BoxSearchWork *w, u32 i) {
  // Fills the bitmap alone; what is on screen changes when the window is next flushed. Windows
  // that could not be created are passed over.
  if (w->windows[i]) QJL_BitmapFill(BmpWin_GetBitmap(w->windows[i]), 0);
}

static void PrintAt(BoxSearchWork *w, u32 i, s32 x, s32 y, const QJL_StrBuf *text, u16 colour) {
  if (w->windows[i]) PrintWindow_Print(&w->printWindows[i], w->printQueue, x, y, text, w->font, colour);
}

static void PrintMsgAt(BoxSearchWork *w, u32 i, QJL_MsgData *msg, u32 id, s32 x, s32 y, u16 colour) {
  // expandBuf is shared by the printing functions of this process, so its text lasts until the
  // next message is loaded or formatted.
  QJL_MsgDataLoadStrbuf(msg, id, w->expandBuf);
  PrintAt(w, i, x, y, w->expandBuf, colour);
}

void PrintChoice(BoxSearchWork *w, QJL_MsgData *msg, u32 id) {
  ClearWindow(w, WIN_CHOICE);
  QJL_MsgDataLoadStrbuf(msg, id, w->expandBuf);
  PrintCentred(w, &w->printWindows[WIN_CHOICE], w->printQueue, w->expandBuf, 0, COLOUR_CHOICE);
}

void PrintListTitle(BoxSearchWork *w, u32 kind) {
  ClearWindow(w, WIN_LIST_TITLE);
  // Two checks guard the look-up: an unknown kind and a table value beyond the strings both fall
  // back to the screen's title.
  const u32 s = kind < sizeof sListTitleStrings ? (u32)sListTitleStrings[kind] : (u32)STRING_TITLE;
  PrintAt(w, WIN_LIST_TITLE, 0, 0, w->strings[s < BOX_SEARCH_STRINGS ? s : STRING_TITLE], WindowColour(WIN_LIST_TITLE));
  if (w->windows[WIN_LIST_TITLE]) BmpWin_FlushMap(w->windows[WIN_LIST_TITLE]);
}

// The name goes to word 0 and the types to words 1 and 2. A species with one type has the same
// value in both fields, so equal types select the message with a single type and word 2 is left
// unset.
void PrintSpeciesInfo(BoxSearchWork *w, u32 species) {
  ClearWindow(w, WIN_INFO);
  const u32 t1 = QVL_PersonalGetParamSingle(species, 0, PERSONAL_TYPE_1);
  const u32 t2 = QVL_PersonalGetParamSingle(species, 0, PERSONAL_TYPE_2);
  QJL_StrBuf *name = QJL_StrBufCreate(STRING_CHARS, (HeapID)w->heapId);
  QJL_MsgDataLoadStrbuf(w->msgSpecies, species, name);
  QJL_WordSetSetStrbuf(w->wordSet, 0, name, 0, TRUE);
  QJL_StrBufFree(name);
  loadTypeTextToStrbuf(w->wordSet, 1, t1);
  if (t1 != t2) loadTypeTextToStrbuf(w->wordSet, 2, t2);
  QJL_StrBuf *msg = QJL_MsgDataLoadStrbufNew(w->msgSearch, t1 == t2 ? MSG_SPECIES_ONE_TYPE : MSG_SPECIES_TWO_TYPES);
  QJL_WordSetFormatStrbuf(w->wordSet, w->expandBuf, msg);
  QJL_StrBufFree(msg);
  PrintAt(w, WIN_INFO, 1, 0, w->expandBuf, WindowColour(WIN_INFO));
}

// Two texts share the window: the formatted line with the ability's name at the top and the
// description 48 pixels below it. Both message files are indexed by the ability's number.
void PrintAbilityInfo(BoxSearchWork *w, u32 ability) {
  ClearWindow(w, WIN_INFO);
  QJL_StrBuf *name = QJL_StrBufCreate(STRING_CHARS, (HeapID)w->heapId);
  QJL_MsgDataLoadStrbuf(w->msgAbility, ability, name);
  QJL_WordSetSetStrbuf(w->wordSet, 0, name, 0, TRUE);
  QJL_StrBufFree(name);
  QJL_StrBuf *msg = QJL_MsgDataLoadStrbufNew(w->msgSearch, MSG_ABILITY_INFO);
  QJL_WordSetFormatStrbuf(w->wordSet, w->expandBuf, msg);
  QJL_StrBufFree(msg);
  PrintAt(w, WIN_INFO, 1, 0, w->expandBuf, WindowColour(WIN_INFO));
  PrintMsgAt(w, WIN_INFO, w->msgAbilityInfo, ability, 1, 48, WindowColour(WIN_INFO));
}

void PrintInfo(BoxSearchWork *w, u32 step) {
  ClearWindow(w, WIN_INFO);
  u32 id = 0;
  // The cases are the numbers of the opening steps in sSeqFuncs: 0 main menu, 3 species letters, 9
  // species, 15 ability letters, 21 abilities, 24 sex, 27 item and 30 marks. Steps 9 and 21
  // describe the entry under the list's cursor.
  switch (step) {
  case 0: id = MSG_MAIN_HELP; break;
  case 3: id = MSG_LETTER_HELP; break;
  case 9:
    if (w->list) PrintSpeciesInfo(w, (u32)FrameList_GetValue(w->list, 0));
    return;
  case 15: id = MSG_ABILITY_LETTER_HELP; break;
  case 21:
    if (w->list) PrintAbilityInfo(w, (u32)FrameList_GetValue(w->list, 0));
    return;
  case 24: id = MSG_SEX_HELP; break;
  case 27: id = MSG_ITEM_HELP; break;
  case 30: id = MSG_MARK_HELP; break;
  default:
    // A step with no help text, such as 12 for the natures, prints nothing that would bring the
    // cleared window to the screen, so the blank bitmap is flushed by hand.
    PrintWindow_Init(&w->printWindows[WIN_INFO], w->windows[WIN_INFO]);
    if (w->windows[WIN_INFO]) BmpWin_FlushChar(w->windows[WIN_INFO]);
    return;
  }
  PrintMsgAt(w, WIN_INFO, w->msgSearch, id, 1, 0, WindowColour(WIN_INFO));
}

// Draws or removes the five values that are text. The marks are not among them, as ShowMarks draws
// those with actors. With `show` false the bitmaps are emptied and the windows leave the screen
// map.
static void PrintCriteria(BoxSearchWork *w, BOOL show) {
  const BoxSearchCriteria *c = Criteria(w);
  for (u32 i = WIN_VALUES; i < WIN_VALUES + 5; i++) {
    ClearWindow(w, i);
    if (!w->windows[i]) continue;
    if (!show) {
      BmpWin_ClearScreen(w->windows[i]);
      continue;
    }
    QJL_MsgData *msg = w->msgSearch;
    u32 id = MSG_NONE;
    switch (i - WIN_VALUES) {
    case 0: if (c->species) msg = w->msgSpecies, id = c->species; break;
    // The nature is stored one higher than its message so that 0 can mean unset: a stored 1 prints
    // message 0. Species and ability are stored as their message number and lose entry 0 to the
    // unset state.
    case 1: if (c->nature) msg = w->msgNature, id = c->nature - 1u; break;
    case 2: if (c->ability) msg = w->msgAbility, id = c->ability; break;
    // An out-of-range sex or item value is read as 0, the entry for no choice.
    case 3: id = sSexCriterionMsgs[c->sex < 4 ? c->sex : 0]; break;
    default: id = sItemCriterionMsgs[c->itemFilter < 3 ? c->itemFilter : 0]; break;
    }
    QJL_MsgDataLoadStrbuf(msg, id, w->expandBuf);
    PrintCentred(w, &w->printWindows[i], w->printQueue, w->expandBuf, 4, COLOUR_VALUE);
    BmpWin_FlushMap(w->windows[i]);
  }
  if (w->windows[WIN_VALUES]) QJL_BGSysQueueScrLoad(BmpWin_GetBGIndex(w->windows[WIN_VALUES]));
}

static void ShowSwitch(BoxSearchWork *w) {
  const u32 row = Criteria(w)->enabled ? 0 : 1;
  for (u32 l = 0; l < 2; l++) SetActorSeq(w, ACTOR_LAMPS + l, (u16)sSwitchAnims[row][l]);
}

void ShowMarks(BoxSearchWork *w, u32 first) {
  // Each mark has two neighbouring sequences, off and then on: mark 3 uses 6 when off and 7 when
  // on. `first` lets the same code drive another row of six actors.
  for (u32 i = 0; i < 6; i++) SetActorSeq(w, first + i, (u16)(2 * i + (GetMark(Criteria(w), i) ? 1 : 0)));
}

void PutMarkActors(BoxSearchWork *w, BOOL listPlace) {
  // The same six actors serve the menu and the marking list. In the menu they stand at x 136, 152
  // and so on to 216, at y 128; in the list they run from 12 to 92, at y 92.
  const s16 x = listPlace ? 12 : 136, y = listPlace ? 92 : 128;
  for (u32 i = 0; i < 6; i++) SetActorPos(w, ACTOR_MARKS + i, (s16)(x + 16 * (s16)i), y);
}

void LoadBg3Screen(BoxSearchWork *w, u32 which) {
  if (which >= 3 || !QJL_BGSysIsScrHeapExists(3)) return;
  void *data = nullptr;
  // `data` points into the loaded file, so the file is freed at the very end. It is a short-lived
  // block and is therefore taken from the tail of the heap.
  void *file = QJL_G2DIOReadVSCR(ARC_GRAPHICS, sBg3Screens[which], FALSE, &data, (HeapID)(w->heapId | HEAPID_TAIL));
  if (file && data) {
    u32 bytes;
    std::memcpy(&bytes, (u8 *)data + G2DIO_SCREEN_SIZE_AT, 4);
    // The copy below reads a full screen of 32 by 24 entries of two bytes, 1536 bytes in all. A
    // smaller file is skipped, as the copy would run past its end.
    if (bytes >= 32 * 24 * 2) {
      QJL_BGSysLoadScrArea(3, 0, 0, 32, 24, (u8 *)data + G2DIO_SCREEN_ENTRIES_AT, 0, 0, 32, 24);
      QJL_BGSysQueueScrLoad(3);
    }
  }
  if (file) QJL_HeapFree(file);
}

static void ShowMainMenu(BoxSearchWork *w) {
  PrintInfo(w, 0);
  LoadBg3Screen(w, 0);
  for (u32 i = WIN_BUTTONS; i < WIN_BUTTONS + 6; i++)
    if (w->windows[i]) BmpWin_FlushMap(w->windows[i]);
  PrintCriteria(w, TRUE);
  ShowSwitch(w);
  ShowMarks(w, ACTOR_MARKS);
  PutMarkActors(w, FALSE);
  // Actors 0 to 10 are the nine buttons and the two lamps. The marks begin at 22, which is why
  // they need a loop of their own.
  for (u32 i = 0; i <= ACTOR_LAMPS + 1; i++) ShowActor(w, i, TRUE);
  for (u32 i = ACTOR_MARKS; i < ACTOR_MARKS + 6; i++) ShowActor(w, i, TRUE);
}

// The counterpart of ShowMainMenu. The labels are taken off the screen map but their bitmaps keep
// the text, so showing the menu again needs a flush and no new printing.
void HideMainMenu(BoxSearchWork *w) {
  for (u32 i = 0; i <= ACTOR_LAMPS + 1; i++) ShowActor(w, i, FALSE);
  for (u32 i = ACTOR_MARKS; i < ACTOR_MARKS + 6; i++) ShowActor(w, i, FALSE);
  for (u32 i = WIN_BUTTONS; i < WIN_BUTTONS + 6; i++)
    if (w->windows[i]) BmpWin_ClearScreen(w->windows[i]);
  PrintCriteria(w, FALSE);
}

// ---------------------------------------------------------------- the letter groups

u32 GroupIndex(u32 letter, u32 group) {
  // A letter out of range gives BOX_SEARCH_GROUPS, one past the last group. The two functions
  // below answer 0 for that, which makes an empty range from 0 to 0.
  return letter < BOX_SEARCH_LETTERS ? sLetterFirstGroups[letter] + group : (u32)BOX_SEARCH_GROUPS;
}
u32 SpeciesGroupStart(u32 g) { return g < BOX_SEARCH_GROUPS ? sSpeciesGroupStarts[g] : 0; }
u32 SpeciesGroupEnd(u32 g) { return g < BOX_SEARCH_GROUPS ? sSpeciesGroupEnds[g] : 0; }

u16 *LoadSpeciesOrder(HeapID heap, u32 *count) {
  u32 length = 0;
  // The file is a list of 16-bit species numbers, so 600 bytes hold 300 entries. The caller frees
  // the list; if loading fails it gets null and a count of 0.
  u16 *order = (u16 *)QJL_ArcSysReadHeapNewLZGetLen(ARC_SPECIES_ORDER, SPECIES_ORDER_FILE, TRUE, heap, &length);
  *count = order ? length / 2 : 0;
  return order;
}

// Fills one counter for each group with the caught species in it, going through the letters and
// their groups.
void CountCaughtSpecies(BoxSearchWork *w) {
  std::memset(w->caughtCounts, 0, sizeof w->caughtCounts);
  u32 count = 0;
  u16 *order = LoadSpeciesOrder((HeapID)w->heapId, &count);
  for (u32 l = 0; l < BOX_SEARCH_LETTERS; l++)
    for (u32 g = 0; g < sSpeciesGroupCounts[l]; g++) {
      const u32 i = GroupIndex(l, g);
      if (i >= BOX_SEARCH_CAUGHT_GROUPS) continue;
      // The end is clipped to the entries really loaded. This also covers a failed load: the count
      // is 0, the inner loop does not run and the null list is not read.
      const u32 end = SpeciesGroupEnd(i) < count ? SpeciesGroupEnd(i) : count;
      for (u32 p = SpeciesGroupStart(i); p < end; p++)
        if (VoskZuv_IsCaught(w->indexSave, order[p])) w->caughtCounts[i]++;
    }
  if (order) QJL_HeapFree(order);
}

}  // namespace box_search

using namespace box_search;

// ---------------------------------------------------------------- graphics

static void BoxSearchVBlank(QJL_TCB *, void *) {
  // The layers and then the actors are sent out during the vertical blank, when video memory can
  // be changed without tearing. The task's argument is not used.
  QJL_BGSysUpdate();
  ClActSys_VBlank();
}

// The order is fixed by what depends on what: memory banks and display layout first, then the
// layer system and the window allocator, then the layers, and the actor system last. The planes
// stay off while this is built.
BoxSearchGraphic *BoxSearchGraphic_Create(u32 displayLayout, HeapID heap) {
  BoxSearchGraphic *g = (BoxSearchGraphic *)QJL_HeapAlloc(heap, sizeof(BoxSearchGraphic), TRUE);
  G2_BlendNone();
  G2S_BlendNone();
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
  QJL_BGSysSetVRAMBanks(&sBoxSearchVRAMConfig);
  QJL_BGSysSetDisplayLayout(displayLayout);
  QJL_BGSysEnableEngines();
  QJL_BGSysSetEnabledBGsA(0);
  QJL_BGSysSetEnabledBGsB(0);
  QJL_TextRndInitColorIndexLUT();
  QJL_BGSysCreate(heap);
  BmpWin_InitAllocator(heap);
  QJL_BGSysSetLCDConfig(&sBoxSearchLCDConfig);
  for (const BoxSearchBgSetup &s : sBoxSearchBGSetups) {
    // There are eight layers over both screens, 0 to 7, so a row with a higher number is left out.
    if (s.frame >= 8) continue;
    QJL_BGSysCreateBG(s.frame, &s.header, s.mode);
    QJL_BGSysClearScr(s.frame);
    QJL_BGSysSetBGEnabled(s.frame, s.shown ? TRUE : FALSE);
  }
  ClActSys_Create(&sBoxSearchClActSetup, &sBoxSearchVRAMConfig, heap);
  g->unit = ClActUnit_Create(128, 0, heap);
  ClActUnit_UseSystemRenderer(g->unit);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  // Registered last, because its function uses the layer and actor systems and both have to exist
  // by then.
  g->vblank = QJL_VBlankTCBAdd(BoxSearchVBlank, g, 0);
  return g;
}

void BoxSearchGraphic_Update(BoxSearchGraphic *) { ClActSys_Draw(); }
void BoxSearchGraphic_Begin3D(BoxSearchGraphic *) {}
void BoxSearchGraphic_End3D(BoxSearchGraphic *) {}
ClActUnit *BoxSearchGraphic_GetClActUnit(BoxSearchGraphic *g) { return g->unit; }

void BoxSearchGraphic_Delete(BoxSearchGraphic *g) {
  // The blanking task goes first, or it could still run on systems that are already gone. The rest
  // is then torn down roughly in the reverse order of creation.
  if (g->vblank) QJL_TCBRemove(g->vblank);
  ClActUnit_Delete(g->unit);
  ClActSys_Delete();
  // The same table is used for releasing, with a check that the layer was really created.
  for (const BoxSearchBgSetup &s : sBoxSearchBGSetups)
    if (s.frame < 8 && QJL_BGSysIsScrHeapExists(s.frame)) QJL_BGSysReleaseBG(s.frame);
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
  QJL_TextRndResetColorIndexLUT();
  G2_BlendNone();
  G2S_BlendNone();
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
  QJL_HeapFree(g);
}

// ---------------------------------------------------------------- start

static void LoadBgGraphics(BoxSearchWork *w) {
  const HeapID heap = (HeapID)w->heapId;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_GRAPHICS, heap);
  QJL_G2DIOLoadArcVCLR(arc, 84, G2DIO_PLTT_MAIN_BG, 0, 0, 128, heap);
  QJL_G2DIOLoadArcVCLR(arc, 86, G2DIO_PLTT_SUB_BG, 0, 0, 32, heap);
  QJL_BGSysLoadArcVCGRStatic(arc, 85, 6, 0, 0, FALSE, heap);
  QJL_G2DIOLoadVSCRSync(arc, 82, 6, 0, 0, 0, FALSE, heap);
  QJL_G2DIOLoadVSCRSync(arc, 89, 5, 0, 0, 0, FALSE, heap);
  QJL_BGSysLoadArcVCGRStatic(arc, 83, 3, 0, 0, FALSE, heap);
  QJL_ArcToolFree(arc);
  // A palette of 16 colours takes 32 bytes, so offset 14 * 32 = 448 is palette 14. Both screens
  // get the font's colours there.
  QJL_BGSysLoadVCLRDefault(FONT_ARCHIVE, FONT_PALETTE_FILE, G2DIO_PLTT_MAIN_BG, 14 * 32, 32, heap);
  QJL_BGSysLoadVCLRDefault(FONT_ARCHIVE, FONT_PALETTE_FILE, G2DIO_PLTT_SUB_BG, 14 * 32, 32, heap);
}

static void LoadStrings(BoxSearchWork *w) {
  for (u32 i = 0; i < 8; i++) w->strings[i] = QJL_MsgDataLoadStrbufNew(w->msgSearch, sStringMsgs[i]);
  // Strings 0 to 7 come from the table. The ninth is the title, which depends on the mode the
  // storage box was opened in.
  w->strings[STRING_TITLE] = QJL_MsgDataLoadStrbufNew(
      w->msgSearch, w->param.callParam->mode == BOX2_MODE_ARRANGE ? (u32)MSG_TITLE_ARRANGE : (u32)MSG_TITLE_OTHER);
  w->expandBuf = QJL_StrBufCreate(EXPAND_CHARS, (HeapID)w->heapId);
}

static void CreateTouchBar(BoxSearchWork *w) {
  // The table's item is copied so that the id can be set on the copy. The id must be RETURN_ICON,
  // since the input checks compare the bar's answers with it.
  TouchBarItem item = sReturnIconSetup;
  item.id = RETURN_ICON;
  const TouchBarSetup setup = {&item, 1, BoxSearchGraphic_GetClActUnit(w->graphic), 1, 13, 0, 2, 0};
  w->touchBar = TouchBar_Create(&setup, (HeapID)w->heapId);
}

static void LoadObjs(BoxSearchWork *w) {
  const HeapID heap = (HeapID)w->heapId;
  ClActUnit *unit = BoxSearchGraphic_GetClActUnit(w->graphic);
  // The three sets are the search's own graphics, the marking icons and the touch bar. Their order
  // is what resourceSet in the actor table counts by.
  UIObjRes_Load(&w->objRes[0], &sSearchObjResSetup, unit, heap);
  const UIObjResDesc marks = {CLACT_VRAM_MAIN, 0, getUIVarcIdx(), AppMenuCommon_GetMarkingIconPaletteFile(),
                              AppMenuCommon_GetMarkingIconCharFile(2), AppMenuCommon_GetMarkingIconCellFile(2),
                              AppMenuCommon_GetMarkingIconAnimFile(2), 9, 0, 1};
  UIObjRes_Load(&w->objRes[1], &marks, unit, heap);
  const UIObjResDesc bar = {CLACT_VRAM_MAIN, 0, getUIVarcIdx(), AppMenuCommon_GetTouchBarPaletteFile(),
                            AppMenuCommon_GetTouchBarCharFile(), AppMenuCommon_GetTouchBarCellFile(2),
                            AppMenuCommon_GetTouchBarAnimFile(2), 10, 0, 3};
  UIObjRes_Load(&w->objRes[2], &bar, unit, heap);
  for (u32 i = 0; i < BOX_SEARCH_ACTORS; i++) {
    const BoxSearchActorRow &r = sSearchActorData[i];
    // A set number beyond the three uses the first set. An actor that can't be created stays null,
    // and the helpers above leave it out.
    const UIObjRes &res = w->objRes[r.resourceSet < 3 ? r.resourceSet : 0];
    w->actors[i] = UIObjRes_CreateActor(&res, unit, r.x, r.y, r.sequence, heap);
    if (!w->actors[i]) continue;
    ClActor_SetBgPriority(w->actors[i], r.bgPriority);
    ClActor_SetAutoAnim(w->actors[i], TRUE);
    ClActor_SetVisible(w->actors[i], FALSE);
  }
  // Offset 9 * 32 = 288 is object palette 9, and 32 bytes fill just that one.
  QJL_G2DIOLoadVCLR(ARC_GRAPHICS, 94, G2DIO_PLTT_MAIN_OBJ, 0, 9 * 32, 32, heap);
}

static void CreateWindows(BoxSearchWork *w) {
  for (u32 i = 0; i < BOX_SEARCH_WINDOWS; i++) {
    const BoxSearchWinData &d = sWindowData[i];
    // A window needs an existing layer and a size that is not zero; otherwise its entry is null
    // and the printing functions skip it. The print window is initialised either way, so its own
    // pointer mirrors that state.
    w->windows[i] = d.bgFrame < 8 && QJL_BGSysIsScrHeapExists(d.bgFrame) && d.width && d.height
                        ? BmpWin_CreateDynamic(d.bgFrame, d.x, d.y, d.width, d.height, (u8)d.palette, FALSE)
                        : nullptr;
    if (w->windows[i]) QJL_BitmapFill(BmpWin_GetBitmap(w->windows[i]), 0);
    PrintWindow_Init(&w->printWindows[i], w->windows[i]);
  }
}

static void PrintMainMenu(BoxSearchWork *w) {
  PrintAt(w, WIN_TITLE, 0, 0, w->strings[STRING_TITLE], WindowColour(WIN_TITLE));
  PrintAt(w, WIN_FILTER, 1, 0, w->strings[STRING_SWITCH], WindowColour(WIN_FILTER));
  // The six labels are printed once for the whole run. Their screen maps are not flushed here,
  // since ShowMainMenu does that each time the menu appears.
  for (u32 n = 0; n < 6; n++) PrintAt(w, WIN_BUTTONS + n, 0, 4, w->strings[n], WindowColour(WIN_BUTTONS + n));
  for (u32 i : {(u32)WIN_TITLE, (u32)WIN_FILTER})
    if (w->windows[i]) BmpWin_FlushMap(w->windows[i]);
}

// ---------------------------------------------------------------- the main menu

static void Highlight(BoxSearchWork *w, s32 pos) {
  // Sets all nine buttons each time, so the one that was lit before goes back to rest without
  // being remembered. A position of -1 matches no button and leaves them all at rest.
  for (u32 p = 0; p < MENU_POSITIONS; p++) SetActorSeq(w, p, sMainMenuButtonAnims[p][(s32)p == pos ? 1 : 0]);
}

static void BoxSearch_MainMenuCursorOn(void *work, u32 pos, u32) { Highlight((BoxSearchWork *)work, (s32)pos); }
static void BoxSearch_MainMenuCursorOff(void *work, u32, u32) { Highlight((BoxSearchWork *)work, -1); }
static void BoxSearch_MainMenuCursorMove(void *work, u32 pos, u32) { Highlight((BoxSearchWork *)work, (s32)pos); }
// Nothing is lit for a touch. The touched place reaches the menu through the result of
// CursorMove_Update.
static void BoxSearch_MainMenuCursorTouch(void *, u32, u32) {}

QZ_MACHDATA static CursorMoveCallbacks sMainMenuCursorCallbacks = {
    BoxSearch_MainMenuCursorOn, BoxSearch_MainMenuCursorOff, BoxSearch_MainMenuCursorMove,
    BoxSearch_MainMenuCursorTouch};

static void DeleteCursor(BoxSearchWork *w) {
  if (!w->cursorMove) return;
  // Whether the cursor was visible is saved before it is deleted, because the steps for switching
  // the search on and off run later and choose the button's look by it. With no cursor the earlier
  // value stays.
  w->cursorShownAtChoice = CursorMove_IsCursorVisible(w->cursorMove);
  CursorMove_Delete(w->cursorMove);
  w->cursorMove = nullptr;
}

static BOOL CursorShown(BoxSearchWork *w) { return w->cursorMove && CursorMove_IsCursorVisible(w->cursorMove); }

static s32 BoxSearch_SeqMainMenuStart(BoxSearchWork *w, s32) {
  // The cursor starts on the button chosen last, so closing a list leads back to its own entry.
  // After the work is cleared at the start that is button 0.
  const u8 start = (u8)(w->menuButton >= 0 && w->menuButton < (s32)MENU_POSITIONS ? w->menuButton : 0);
  // In touch use the cursor is created hidden and no button is lit.
  const BOOL shown = !GCTX_HIDIsUsingTouch();
  w->cursorMove = CursorMove_Create(sMainMenuCursorData, &sMainMenuCursorCallbacks, w, shown, start,
                                    (HeapID)w->heapId);
  CursorMove_SetHideOnTouch(w->cursorMove);
  // What a list left on the screen is cleared before the menu is drawn.
  ClearListScreens(w);
  ShowMainMenu(w);
  Highlight(w, shown ? (s32)start : -1);
  return STEP_MAIN;
}

static s32 ChooseMainMenuButton(BoxSearchWork *w, s32 pos) {
  if (pos < 0 || pos >= (s32)MENU_POSITIONS) return STEP_MAIN;
  w->menuButton = pos;
  // Positions 0 to 5 are criteria. The cursor is deleted because the list takes over, and
  // letterRow is reset so that a letter list begins at its top. The list itself is opened by step
  // 41, after the button's animation.
  if (pos < 6) {
    w->letterRow = 0;
    DeleteCursor(w);
    QJL_SndSEPlay(SE_CHOSEN);
    return StartTouchBarAnm(w, pos, 8, STEP_CHOSEN_LIST);
  }
  if (pos == (s32)ACTOR_CLEAR) {
    QJL_SndSEPlay(SE_CHOSEN);
    // Clearing returns to this same menu, so the cursor lives on and its visibility is noted by
    // hand. The other buttons delete it, which records the same thing.
    w->cursorShownAtChoice = CursorShown(w);
    return StartTouchBarAnm(w, ACTOR_CLEAR, 11, STEP_CLEAR);
  }
  DeleteCursor(w);
  QJL_SndSEPlay(SE_CHOSEN);
  if (pos == (s32)ACTOR_ON) return StartTouchBarAnm(w, ACTOR_ON, 14, STEP_SEARCH_ON);
  return StartTouchBarAnm(w, ACTOR_OFF, 17, STEP_SEARCH_OFF);
}

static s32 BoxSearch_SeqMainMenu(BoxSearchWork *w, s32 seq) {
  const u32 pressed = GCTX_HIDGetPressedKeys();
  if (IsReturnPressed(w)) {
    DeleteCursor(w);
    // No actor is given, so the wait that follows watches the touch bar's icon before the search
    // ends.
    return StartTouchBarAnm(w, -1, 0, BOX_SEARCH_STEP_END);
  }
  // SELECT is a shortcut for the clear button. Input goes back to the keys and the cursor is made
  // visible there, since the last choice may have been made by touch.
  if (pressed & KEY_SELECT) {
    GCTX_HIDSetUsingTouch(FALSE);
    CursorMove_SetPos(w->cursorMove, ACTOR_CLEAR);
    CursorMove_SetCursorVisible(w->cursorMove, TRUE);
    w->cursorShownAtChoice = TRUE;
    QJL_SndSEPlay(SE_CHOSEN);
    return StartTouchBarAnm(w, ACTOR_CLEAR, 11, STEP_CLEAR);
  }
  if (pressed & KEY_START) {
    GCTX_HIDSetUsingTouch(FALSE);
    CursorMove_SetPos(w->cursorMove, ACTOR_ON);
    // The cursor is shown before it is deleted, as DeleteCursor records its visibility. The step
    // that switches the search on then gives the button its lit look.
    CursorMove_SetCursorVisible(w->cursorMove, TRUE);
    DeleteCursor(w);
    QJL_SndSEPlay(SE_CHOSEN);
    return StartTouchBarAnm(w, ACTOR_ON, 14, STEP_SEARCH_ON);
  }
  const s32 r = CursorMove_Update(w->cursorMove);
  if (r == CURSOR_MOVE_SHOWN || r == CURSOR_MOVE_MOVED) {
    QJL_SndSEPlay(SE_CURSOR);
    return seq;
  }
  // Answers from zero up are places of the cursor table and count as a choice. Anything else keeps
  // the menu running.
  if (r >= 0) return ChooseMainMenuButton(w, r);
  return seq;
}

// Fills step numbers that have no work of their own. It returns the step it was given, so a
// sequence sent here would stay here.
static s32 BoxSearch_SeqUnused(BoxSearchWork *, s32 seq) { return seq; }

// Only the flag is changed; the criteria stay as they were set. Both switch steps end the search
// screen.
static s32 BoxSearch_SeqSearchOn(BoxSearchWork *w, s32) {
  SetCriterion(Criteria(w), BOX_SEARCH_ENABLED, 1);
  ShowSwitch(w);
  if (w->cursorShownAtChoice) SetActorSeq(w, ACTOR_ON, 13);
  return BOX_SEARCH_STEP_END;
}

static s32 BoxSearch_SeqSearchOff(BoxSearchWork *w, s32) {
  SetCriterion(Criteria(w), BOX_SEARCH_ENABLED, 0);
  ShowSwitch(w);
  if (w->cursorShownAtChoice) SetActorSeq(w, ACTOR_OFF, 16);
  return BOX_SEARCH_STEP_END;
}

static s32 BoxSearch_SeqClearCriteria(BoxSearchWork *w, s32) {
  ClearAllCriteria(Criteria(w));
  PrintCriteria(w, TRUE);
  ShowMarks(w, ACTOR_MARKS);
  if (CursorShown(w)) SetActorSeq(w, ACTOR_CLEAR, 10);
  // Goes back to the running menu and not to its start step, which would create a second cursor.
  return STEP_MAIN;
}

// A button's animation, or the touch bar's decision. A return by B that the
// bar never saw has nothing to wait for.
static s32 BoxSearch_SeqButtonAnmWait(BoxSearchWork *w, s32 seq) {
  if (w->animActor < 0) {
    // The wait ends when the bar has decided on the return icon, or when the bar is not being
    // touched at all, which is the case after B.
    if (TouchBar_GetDecided(w->touchBar) == RETURN_ICON || !TouchBar_IsTouching(w->touchBar)) return w->nextSeq;
    return seq;
  }
  ClActor *a = w->actors[w->animActor < (s32)BOX_SEARCH_ACTORS ? w->animActor : 0];
  // A missing actor counts as finished, so the sequence can't hang on a graphic that did not load.
  return a && ClActor_IsAnimActive(a) ? seq : w->nextSeq;
}

static s32 BoxSearch_SeqStartChosenList(BoxSearchWork *w, s32) {
  // Relies on menuButton as set when the button was chosen. Anything but a criterion button
  // reopens the main menu.
  return w->menuButton >= 0 && w->menuButton < 6 ? (s32)sMainMenuSeqs[w->menuButton] : (s32)STEP_MAIN_START;
}

// A step gets its own number and returns the next one. Returning the number it was given means
// running again in the next frame.
typedef s32 (*BoxSearchSeqFunc)(BoxSearchWork *w, s32 seq);

// The position in this table is the step's number, so order and gaps matter. Most lists take three
// entries in a row: open, run and close. For the species letters these are 3, 4 and 5.
QZ_MACHDATA static BoxSearchSeqFunc sSeqFuncs[BOX_SEARCH_STEPS] = {
    BoxSearch_SeqMainMenuStart, BoxSearch_SeqMainMenu, BoxSearch_SeqUnused,
    SeqSpeciesLetterOpen, SeqSpeciesLetterList, SeqSpeciesLetterClose,
    BoxSearch_SeqUnused, BoxSearch_SeqUnused, BoxSearch_SeqUnused,
    SeqSpeciesOpen, SeqSpeciesList, SeqSpeciesClose,
    SeqNatureOpen, SeqNatureList, SeqNatureClose,
    SeqAbilityLetterOpen, SeqAbilityLetterList, SeqAbilityLetterClose,
    BoxSearch_SeqUnused, BoxSearch_SeqUnused, BoxSearch_SeqUnused,
    SeqAbilityOpen, SeqAbilityList, SeqAbilityClose,
    SeqSexOpen, SeqSexList, SeqSexClose,
    SeqItemOpen, SeqItemList, SeqItemClose,
    SeqMarkingOpen, SeqMarkingList, SeqMarkingClose,
    BoxSearch_SeqSearchOn, BoxSearch_SeqSearchOff, BoxSearch_SeqClearCriteria,
    BoxSearch_SeqUnused, SeqListWait, SeqListArrowWait,
    BoxSearch_SeqUnused, BoxSearch_SeqButtonAnmWait, BoxSearch_SeqStartChosenList,
};

// ---------------------------------------------------------------- the process

int BoxSearchProc_Init(QJL_Proc *proc, int *, void *param, void *) {
  // The overlay comes first, then the heap, then the work inside that heap. BoxSearchProc_Exit
  // undoes them in the opposite order.
  QJL_OvlLoad(OVERLAY);
  QJL_HeapCreateChild(1, BOX_SEARCH_HEAP, BOX_SEARCH_HEAP_SIZE);
  BoxSearchWork *w = (BoxSearchWork *)QJL_ProcInitSubsystem(proc, sizeof(BoxSearchWork), BOX_SEARCH_HEAP);
  // Clearing the work makes its pointers start as null, which the checks in the drawing functions
  // and in the exit depend on.
  std::memset(w, 0, sizeof *w);
  w->param = *(BoxSearchParam *)param;
  w->heapId = BOX_SEARCH_HEAP;
  const HeapID heap = (HeapID)w->heapId;

  w->indexSave = GameData_GetVoskzuv(w->param.callParam->gameData);
  // The graphics must exist before the touch bar, actors and windows are made, as these use its
  // actor unit and its layers.
  w->graphic = BoxSearchGraphic_Create(0, heap);
  w->font = QJL_FontCreate(FONT_ARCHIVE, FONT_FILE, FONT_STREAMED, FALSE, heap);
  w->msgSearch = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, SEARCH_MSG_ARCHIVE, MSG_FILE_SEARCH, heap);
  w->msgNature = QJL_MsgSysLoadData(MSG_LOAD_PRELOADED, SEARCH_MSG_ARCHIVE, MSG_FILE_NATURE, heap);
  w->msgAbility = QJL_MsgSysLoadData(MSG_LOAD_PRELOADED, SEARCH_MSG_ARCHIVE, MSG_FILE_ABILITY, heap);
  w->msgAbilityInfo = QJL_MsgSysLoadData(MSG_LOAD_PRELOADED, SEARCH_MSG_ARCHIVE, MSG_FILE_ABILITY_INFO, heap);
  w->msgSpecies = QJL_MsgSysLoadData(MSG_LOAD_PRELOADED, SEARCH_MSG_ARCHIVE, MSG_FILE_SPECIES, heap);
  w->printQueue = PrintQueue_CreateDefault(heap);
  w->wordSet = QJL_WordSetSystemCreateDefault(heap);

  LoadBgGraphics(w);
  LoadStrings(w);
  CreateTouchBar(w);
  LoadObjs(w);
  CreateWindows(w);
  CountCaughtSpecies(w);
  PrintMainMenu(w);

  // The start step is called directly, so the menu is already drawn when the screen brightens.
  w->seq = BoxSearch_SeqMainMenuStart(w, 0);
  QJL_NetSetIconScreen(1, heap);
  QJL_WipeSet(0, WIPE_BRIGHTNESS_IN, WIPE_BRIGHTNESS_IN, WIPE_BLACK, WIPE_DIVISIONS, WIPE_FRAMES, heap);
  return 1;
}

// `state` runs 0 wait for the fade in, 1 run the steps, 2 start the fade out, 3 wait for it and
// finish. Printing and drawing go on in every state until the final return.
int BoxSearchProc_Main(QJL_Proc *, int *state, void *, void *work) {
  BoxSearchWork *w = (BoxSearchWork *)work;
  switch (*state) {
  case 0:
    if (QJL_WipeIsFinished()) {
      *state = 1;
      w->seq = STEP_MAIN;
    }
    break;
  case 1:
    // Steps wait until the print queue is empty, so no step clears or reuses a window while its
    // text is still being drawn. The touch bar pauses along with them.
    if (PrintQueue_IsEmpty(w->printQueue)) {
      const s32 seq = w->seq >= 0 && w->seq < (s32)BOX_SEARCH_STEPS ? w->seq : (s32)BOX_SEARCH_STEP_END;
      w->seq = sSeqFuncs[seq](w, seq);
      if (w->seq == BOX_SEARCH_STEP_END) *state = 2;
      // The bar is updated after the step, so a step sees the bar as it was left by the previous
      // update.
      TouchBar_Main(w->touchBar);
    }
    break;
  case 2:
    QJL_WipeSet(0, WIPE_BRIGHTNESS_OUT, WIPE_BRIGHTNESS_OUT, WIPE_BLACK, WIPE_DIVISIONS, WIPE_FRAMES,
                (HeapID)w->heapId);
    *state = 3;
    break;
  default:
    if (QJL_WipeIsFinished()) return 1;
    break;
  }
  PrintQueue_Main(w->printQueue);
  // Text that the queue has finished is brought to the screen here. Windows that were not created
  // are passed over.
  for (PrintWindow &pw : w->printWindows)
    if (pw.window) PrintWindow_Flush(&pw, w->printQueue);
  BoxSearchGraphic_Update(w->graphic);
  BoxSearchGraphic_Begin3D(w->graphic);
  BoxSearchGraphic_End3D(w->graphic);
  return 0;
}

int BoxSearchProc_Exit(QJL_Proc *proc, int *, void *, void *work) {
  BoxSearchWork *w = (BoxSearchWork *)work;
  // A cursor or a list may still exist, depending on the step that ended the search. The strings,
  // actors and windows are checked one by one, as each may be null.
  if (w->cursorMove) CursorMove_Delete(w->cursorMove);
  if (w->list) FrameList_Free(w->list);
  for (QJL_StrBuf *s : w->strings)
    if (s) QJL_StrBufFree(s);
  if (w->expandBuf) QJL_StrBufFree(w->expandBuf);
  for (ClActor *a : w->actors)
    if (a) ClActor_Delete(a);
  // The resources go after the actors that draw with them and before the graphics system that
  // holds their video memory.
  for (UIObjRes &r : w->objRes) UIObjRes_Free(&r);
  for (BmpWin *b : w->windows)
    if (b) BmpWin_Free(b);
  if (w->touchBar) TouchBar_Free(w->touchBar);
  QJL_WordSetSystemFree(w->wordSet);
  for (QJL_MsgData *m : {w->msgNature, w->msgSpecies, w->msgAbility, w->msgAbilityInfo, w->msgSearch})
    if (m) QJL_MsgDataFree(m);
  PrintQueue_Free(w->printQueue);
  QJL_FontFree(w->font);
  BoxSearchGraphic_Delete(w->graphic);
  // The work itself lies in the search's heap, so it is released before that heap is deleted. `w`
  // must not be used from here on.
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(BOX_SEARCH_HEAP);
  QJL_OvlUnload(OVERLAY);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS BOX_SEARCH_PROC_FUNCTIONS = {BoxSearchProc_Init, BoxSearchProc_Main, BoxSearchProc_Exit};

} // namespace QZ_NS
