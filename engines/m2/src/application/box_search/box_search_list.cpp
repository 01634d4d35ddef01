// The box search's lists: species and abilities chosen by initial letter,
// natures, sex, held item and markings, each a frame list with a marker on
// the chosen value, page arrows and a scroll bar.
#include "m2/box_search.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/frame_list.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/voskzuv.h"

namespace QZ_NS {

extern u8 sListTitleStrings[12];
extern u8 sAbilityGroups[BOX_SEARCH_GROUPS][2];
extern u8 sAbilityOrder[BOX_SEARCH_ABILITIES];
extern u16 sSexCriterionMsgs[4];
// Each entry is a message number, and its position in the table is the criterion value the row
// stands for.
extern u16 sItemCriterionMsgs[3];

// The frame list's set-up: its first 26 bytes (layers, geometry, speeds,
// palettes, rows shown) are the ROM's; the rest is set per list.
QZ_MACHDATA static FrameListSetup sListSetupBase;
QZ_ASSET(QZ_GAME_CODE, "box_search_list_sListSetupBase", sListSetupBase, "u8*20,u16*2,u8*2,u16*3,ptr,ptr,ptr")
QZ_MACHDATA static FrameListTouch sShortListTouch[8];
QZ_ASSET(QZ_GAME_CODE, "box_search_list_sShortListTouch", sShortListTouch, "u8*4,s32")
QZ_MACHDATA static FrameListTouch sLongListTouch[11];
QZ_ASSET(QZ_GAME_CODE, "box_search_list_sLongListTouch", sLongListTouch, "u8*4,s32")
QZ_MACHDATA static u8 sListRowRects[8][4];
QZ_ASSET(QZ_GAME_CODE, "box_search_list_sListRowRects", sListRowRects, "u8")
QZ_MACHDATA static u16 sLetterMsgs[27];
// Row 0 of a letter list shows MSG_NONE, so AddItems reads this table from entry 1 and an entry's
// index equals its row.
QZ_ASSET(QZ_GAME_CODE, "box_search_list_sLetterMsgs", sLetterMsgs, "u16")
QZ_MACHDATA static s16 sScrollBarStartPos[2];
QZ_ASSET(QZ_GAME_CODE, "box_search_list_sScrollBarStartPos", sScrollBarStartPos, "s16")

namespace box_search {

namespace {
// The numbers from MARKER to ARROW_DOWN are one unbroken run of actor slots: markers 11 to 20, the
// knob 21, two sets of six mark icons from 22 and 28, then the arrows. The loops that hide
// everything depend on that order. MARKER and MARK_CHECKS share slot 11, so a list uses the slot
// either as its single marker or as the first check.
enum : u32 {
  ARC_GRAPHICS = 117,
  KIND_SPECIES = 0,
  KIND_NATURE = 1,
  KIND_ABILITY = 2,
  KIND_SEX = 3,
  KIND_ITEM = 4,
  KIND_MARKS = 5,
  KIND_SPECIES_LETTERS = 8,
  KIND_ABILITY_LETTERS = 10,
  LETTER_ROWS = 27,
  NATURE_ROWS = 26,
  MSG_NONE = 199,
  STRING_FIRST_ROW = 6,
  MARKER = 11,
  MARKERS_END = 21,
  KNOB = 21,
  MARK_CHECKS = 11,
  MARK_ICONS = 22,
  MARK_ROW_ICONS = 28,
  ARROW_UP = 34,
  ARROW_DOWN = 35,
  WIN_INFO = 14,
  BG_LIST = 2,
  BG_CLEAR = 0,
};
enum : u16 { SE_CHOSEN = 1356, SE_REFUSED = 1367 };
enum : u16 { COLOUR_LETTER = 0x3DC0, COLOUR_GREY = 0x3580 };
enum : s32 { STEP_MAIN_START = 0, STEP_LIST_WAIT = 37, STEP_ARROW_WAIT = 38, STEP_BUTTON_WAIT = 40 };

// What tells the species and the ability stages apart.
struct Stage {
  // CreateList and AddItems pick the callbacks, row count and contents from these two kinds.
  u32 letterKind, kind;
  u32 criterion;
  // Step numbers, returned by the stage's handlers to move on: three for the letter list, then
  // three for the list of values under the chosen letter.
  s32 letterOpen, letterList, letterClose, open, list, close;
  u32 letterInfo, info, titleEntry;
};
// The helpers below recognise this stage by its address, so a Stage has to be passed by reference;
// a copy would be taken for the ability stage.
const Stage kSpecies = {KIND_SPECIES_LETTERS, KIND_SPECIES, BOX_SEARCH_SPECIES, 3, 4, 5, 9, 10, 11, 3, 9, 8};
const Stage kAbility = {KIND_ABILITY_LETTERS, KIND_ABILITY, BOX_SEARCH_ABILITY, 15, 16, 17, 21, 22, 23, 15, 21, 10};
}  // namespace

// ---------------------------------------------------------------- the groups

u32 GetSpeciesGroupSize(u32 letter, u32 group) {
  // The sizes are unsigned, so an end at or before the start is turned into 0 here instead of
  // wrapping to a huge count.
  const u32 g = GroupIndex(letter, group);
  return SpeciesGroupEnd(g) > SpeciesGroupStart(g) ? SpeciesGroupEnd(g) - SpeciesGroupStart(g) : 0;
}

// Reads a count already held in the work, giving 0 for a group outside the table. CreateList uses
// it as the species list's capacity, so it has to agree with the number of species AddItems lets
// through.
u32 GetCaughtGroupCount(BoxSearchWork *w, u32 letter, u32 group) {
  const u32 g = GroupIndex(letter, group);
  return g < BOX_SEARCH_CAUGHT_GROUPS ? w->caughtCounts[g] : 0;
}

// The first position (0-based) of an ability group in the order and its end,
// both kept inside the order.
static void AbilityRange(u32 letter, u32 group, u32 *first, u32 *end) {
  // The table holds 1-based positions with the end exclusive. An entry of 5 and 9 becomes first 4
  // and end 8, which is four abilities.
  const u32 g = GroupIndex(letter, group);
  *first = *end = 0;
  // A start of 0 marks an empty group. Leaving here keeps the range at 0 to 0 and stops the
  // subtraction below from wrapping.
  if (g >= BOX_SEARCH_GROUPS || sAbilityGroups[g][0] == 0) return;
  *first = sAbilityGroups[g][0] - 1u;
  *end = sAbilityGroups[g][1] - 1u;
  // The end is limited first and the start then limited to the end, so end minus first cannot go
  // below zero and the loop in AddItems stays inside sAbilityOrder.
  if (*end > BOX_SEARCH_ABILITIES) *end = BOX_SEARCH_ABILITIES;
  if (*first > *end) *first = *end;
}

// The same range feeds AddItems, so this size and the number of rows added agree.
u32 GetAbilityGroupSize(u32 letter, u32 group) {
  u32 first, end;
  AbilityRange(letter, group, &first, &end);
  return end - first;
}

// Whether a letter of a letter list can be entered.
static BOOL LetterHasItems(BoxSearchWork *w, const Stage &s, u32 letter) {
  // Row 0 is the "no choice" row, not a letter. Letter rows count from 1 while the group functions
  // count from 0, hence the letter - 1 below; row 3 asks about letter 2.
  if (letter == 0 || letter > BOX_SEARCH_LETTERS) return FALSE;
  return &s == &kSpecies ? GetCaughtGroupCount(w, letter - 1, 0) != 0 : GetAbilityGroupSize(letter - 1, 0) != 0;
}

// For both stages 0 means that no value is set.
static u32 CriterionValue(BoxSearchWork *w, const Stage &s) {
  return &s == &kSpecies ? Criteria(w)->species : Criteria(w)->ability;
}

static QJL_MsgData *NameFile(BoxSearchWork *w, const Stage &s) {
  return &s == &kSpecies ? w->msgSpecies : w->msgAbility;
}

// ---------------------------------------------------------------- markers, arrows, scroll bar

static void PutListMarker(BoxSearchWork *w, u32 actor, s16 y) {
  // Moving a marker also shows it, so a caller that wants it hidden has to hide it afterwards.
  SetActorPos(w, actor, 127, y);
  ShowActor(w, actor, TRUE);
}
// Rows are 24 dots apart and the marker sits at a row's middle: row 0 gives y 12, row 2 gives y
// 60.
static void PutListMarkerAtRow(BoxSearchWork *w, u32 actor, u32 row) { PutListMarker(w, actor, (s16)(24 * row + 12)); }

// Works only where a value equals its index in the list, as with natures and the first row of a
// letter list. The subtraction is signed so that a value above the visible part gives a negative
// row: value 3 at scroll 5 gives -2, and the marker is hidden.
static void PutCursorAtValue(BoxSearchWork *w, u32 value) {
  const s32 row = (s32)value - (s32)FrameList_GetScroll(w->list);
  if (row >= 0 && row <= 7)
    PutListMarkerAtRow(w, MARKER, (u32)row);
  else
    ShowActor(w, MARKER, FALSE);
}

// The up arrow gets its active look while there is something above the cursor, by scrolling or on
// the visible page, and the down arrow likewise below. With keepPressed, an arrow already in its
// pressed sequence, 12 or 13, is left to play on; without it both arrows are reset and shown.
static void ShowListArrows(BoxSearchWork *w, BOOL keepPressed) {
  const u32 scroll = FrameList_GetScroll(w->list);
  const u32 cursor = FrameList_GetCursor(w->list);
  const u16 up = scroll > 0 || cursor != 0 ? 4 : 18;
  // The cursor counts visible rows from 0, so cursor + 1 equals listRows on the last one. This is
  // why listRows has to be the real number of rows in a short list.
  const u16 down = FrameList_CanScrollDown(w->list) || cursor + 1u != w->listRows ? 5 : 19;
  if (!keepPressed || GetActorSeq(w, ARROW_UP) != 12) SetActorSeq(w, ARROW_UP, up);
  if (!keepPressed || GetActorSeq(w, ARROW_DOWN) != 13) SetActorSeq(w, ARROW_DOWN, down);
  if (!keepPressed) {
    ShowActor(w, ARROW_UP, TRUE);
    ShowActor(w, ARROW_DOWN, TRUE);
  }
}

static void ShowScrollBar(BoxSearchWork *w) {
  SetActorPos(w, KNOB, sScrollBarStartPos[0], sScrollBarStartPos[1]);
  ShowActor(w, KNOB, TRUE);
}

static void MoveScrollBar(BoxSearchWork *w) {
  // The knob's height is raised to 0 before the unsigned cast, as a negative one would turn into a
  // huge position. The result is then held between 12 and 156, the middles of rows 0 and 6.
  s32 y = (s32)FrameList_ClampBarPos(w->list, (u32)(GetActorY(w, KNOB) < 0 ? 0 : GetActorY(w, KNOB)));
  y = y < 12 ? 12 : y > 156 ? 156 : y;
  if (w->actors[KNOB]) ClActor_SetPosAxis(w->actors[KNOB], 1, (s16)y);
}

// A positive speed moves the markers up. One that passes -11 or 203 is hidden and no longer
// followed, since hidden actors are skipped; the row callbacks put it back when its row is printed
// again.
static void ScrollListMarkers(BoxSearchWork *w, s8 speed) {
  for (u32 i = MARKER; i < MARKERS_END; i++) {
    if (!IsActorShown(w, i)) continue;
    const s32 y = GetActorY(w, i) - speed;
    if (w->actors[i]) ClActor_SetPosAxis(w->actors[i], 1, (s16)y);
    if (y < -11 || y > 203) ShowActor(w, i, FALSE);
  }
}

// Besides the markers this hides the knob, the mark icons and the arrows, so a list opened next
// starts with none of the previous list's actors on show.
static void HideListMarkers(BoxSearchWork *w) {
  for (u32 i = MARKER; i <= ARROW_DOWN; i++) ShowActor(w, i, FALSE);
  QJL_BGSysClearScr(BG_LIST);
}

void ClearListScreens(BoxSearchWork *w) {
  QJL_BGSysClearScr(BG_CLEAR);
  QJL_BGSysClearScr(BG_LIST);
  for (u32 i = MARKER; i <= ARROW_DOWN; i++) ShowActor(w, i, FALSE);
}

// The row rectangle a new touch hits.
static s32 GetTouchedRow(BoxSearchWork *w) {
  const int hit = QJL_HIDGetTouchPressedRect(&sListRowRects[0][0]);
  // Hits from 7 upwards count as no row.
  if (hit < 0 || hit >= 7) return -1;
  // A touch below the last row of a short list still returns its row number but does not switch to
  // touch control. Callers whose list may be shorter than the page have to compare the result with
  // listRows or their own row count.
  if (hit < (s32)w->listRows && !GCTX_HIDIsUsingTouch()) GCTX_HIDSetUsingTouch(TRUE);
  return hit;
}

// ---------------------------------------------------------------- row printing

static void PrintRow(BoxSearchWork *w, PrintWindow *pw, QJL_MsgData *msg, u32 id, u16 colour) {
  // The string buffer belongs to this function, which loads it and frees it once the row has been
  // handed to the list's print queue.
  QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(msg, id);
  PrintCentred(w, pw, FrameList_GetPrintQueue(w->list), s, 4, colour);
  QJL_StrBufFree(s);
}

// The item's value is a message number. A letter with nothing under it is printed grey, matching
// the refusal in LetterList, while row 0 can be chosen at any time and keeps the normal colour.
static void LetterRow(BoxSearchWork *w, const Stage &s, u32 item, PrintWindow *pw, s32 y) {
  const u32 id = (u32)FrameList_GetValue(w->list, item);
  PrintRow(w, pw, w->msgSearch, id, item == 0 || LetterHasItems(w, s, item) ? COLOUR_LETTER : COLOUR_GREY);
  // In a letter list the marker stands for "no choice" alone, so it appears on row 0 and only
  // while the criterion is 0. y is the row's top, and 12 more is its middle.
  if (item == 0 && CriterionValue(w, s) == 0) PutListMarker(w, MARKER, (s16)(y + 12));
}

static void SpeciesLetterList_PrintRow(void *work, u32 item, PrintWindow *pw, s32 y, u32) {
  LetterRow((BoxSearchWork *)work, kSpecies, item, pw, y);
}
static void AbilityLetterList_PrintRow(void *work, u32 item, PrintWindow *pw, s32 y, u32) {
  LetterRow((BoxSearchWork *)work, kAbility, item, pw, y);
}

static void SpeciesList_PrintRow(void *work, u32 item, PrintWindow *pw, s32 y, u32) {
  BoxSearchWork *w = (BoxSearchWork *)work;
  const u32 v = (u32)FrameList_GetValue(w->list, item);
  PrintRow(w, pw, w->msgSpecies, v, COLOUR_LETTER);
  // Setting the marker while printing brings it back when the chosen species scrolls into view,
  // after ScrollListMarkers has hidden it.
  if (v == Criteria(w)->species) PutListMarker(w, MARKER, (s16)(y + 12));
}

static void NatureList_PrintRow(void *work, u32 item, PrintWindow *pw, s32 y, u32) {
  BoxSearchWork *w = (BoxSearchWork *)work;
  const u32 v = (u32)FrameList_GetValue(w->list, item);
  // Natures are stored from 1, with 0 for no choice, while their messages count from 0. Value 0
  // therefore takes a ready string and value 1 takes message 0.
  if (v == 0)
    PrintCentred(w, pw, FrameList_GetPrintQueue(w->list), w->strings[STRING_FIRST_ROW], 4, COLOUR_LETTER);
  else
    PrintRow(w, pw, w->msgNature, v - 1, COLOUR_LETTER);
  if (v == Criteria(w)->nature) PutListMarker(w, MARKER, (s16)(y + 12));
}

static void AbilityList_PrintRow(void *work, u32 item, PrintWindow *pw, s32 y, u32) {
  BoxSearchWork *w = (BoxSearchWork *)work;
  const u32 v = (u32)FrameList_GetValue(w->list, item);
  PrintRow(w, pw, w->msgAbility, v, COLOUR_LETTER);
  if (v == Criteria(w)->ability) PutListMarker(w, MARKER, (s16)(y + 12));
}

// No marker is set here. The sex and item lists show all their rows at once and do not scroll, so
// ShortOpen and ShortChoose place it.
static void MsgList_PrintRow(void *work, u32 item, PrintWindow *pw, s32, u32) {
  BoxSearchWork *w = (BoxSearchWork *)work;
  PrintRow(w, pw, w->msgSearch, (u32)FrameList_GetValue(w->list, item), COLOUR_LETTER);
}

// Every row prints the same string; what tells the rows apart are the check and icon actors laid
// over them.
static void MarkingList_PrintRow(void *work, u32, PrintWindow *pw, s32, u32) {
  BoxSearchWork *w = (BoxSearchWork *)work;
  PrintWindow_Print(pw, FrameList_GetPrintQueue(w->list), 0, 4, w->strings[STRING_FIRST_ROW], w->font, 0);
}

// Fills the move slot for lists that show nothing about the row under the cursor.
static void ListMoveNone(void *, u32, u32) {}

static void SpeciesList_Move(void *work, u32 index, u32) {
  BoxSearchWork *w = (BoxSearchWork *)work;
  PrintSpeciesInfo(w, (u32)FrameList_GetValue(w->list, index));
}
static void AbilityList_Move(void *work, u32 index, u32) {
  BoxSearchWork *w = (BoxSearchWork *)work;
  PrintAbilityInfo(w, (u32)FrameList_GetValue(w->list, index));
}
// The general text is printed first and the nature's own line added after it, so row 0 is left
// with the general text alone.
static void NatureList_Move(void *work, u32 index, u32) {
  BoxSearchWork *w = (BoxSearchWork *)work;
  PrintInfo(w, 12);
  const u32 n = (u32)FrameList_GetValue(w->list, index);
  // Nature 1 takes message 119 and nature 25 message 143.
  if (n >= 1 && n <= 25) {
    QJL_MsgDataLoadStrbuf(w->msgSearch, 118 + n, w->expandBuf);
    if (w->windows[WIN_INFO]) PrintWindow_Print(&w->printWindows[WIN_INFO], w->printQueue, 1, 0, w->expandBuf, w->font, 0);
  }
}

// Called with the scroll speed as the list moves. The arrows are refreshed with keepPressed set,
// so a page arrow's press animation is not cut off by the scrolling it started.
static void ListScroll(void *work, s8 speed) {
  BoxSearchWork *w = (BoxSearchWork *)work;
  ScrollListMarkers(w, speed);
  ShowListArrows(w, TRUE);
}
// Lists of fewer than 8 items have no arrows on show, and refreshing them here would be wasted, so
// nothing is done.
static void LongListScroll(void *work, s8 speed) {
  if (((BoxSearchWork *)work)->listCount >= 8) ListScroll(work, speed);
}
static void SpeciesList_Scroll(void *work, s8 speed) { LongListScroll(work, speed); }
static void AbilityList_Scroll(void *work, s8 speed) { LongListScroll(work, speed); }
static void NatureList_Scroll(void *work, s8 speed) { ListScroll(work, speed); }

// The three entries of each table are the function that prints a row, the one called when the
// cursor moves and the one called while scrolling. Each receives the BoxSearchWork that CreateList
// stores in the set-up.
QZ_MACHDATA static FrameListCallbacks sSpeciesLetterListCallbacks = {SpeciesLetterList_PrintRow, ListMoveNone, ListScroll};
QZ_MACHDATA static FrameListCallbacks sSpeciesListCallbacks = {SpeciesList_PrintRow, SpeciesList_Move, SpeciesList_Scroll};
QZ_MACHDATA static FrameListCallbacks sNatureListCallbacks = {NatureList_PrintRow, NatureList_Move, NatureList_Scroll};
QZ_MACHDATA static FrameListCallbacks sAbilityLetterListCallbacks = {AbilityLetterList_PrintRow, ListMoveNone, ListScroll};
QZ_MACHDATA static FrameListCallbacks sAbilityListCallbacks = {AbilityList_PrintRow, AbilityList_Move, AbilityList_Scroll};
QZ_MACHDATA static FrameListCallbacks sSexListCallbacks = {MsgList_PrintRow, ListMoveNone, ListScroll};
QZ_MACHDATA static FrameListCallbacks sItemListCallbacks = {MsgList_PrintRow, ListMoveNone, ListScroll};
QZ_MACHDATA static FrameListCallbacks sMarkingListCallbacks = {MarkingList_PrintRow, ListMoveNone, ListScroll};

// ---------------------------------------------------------------- building a list

static void AddItems(BoxSearchWork *w, u32 kind) {
  FrameList *l = w->list;
  switch (kind) {
  case KIND_SPECIES: {
    // letterRow counts from 1 because row 0 is "no choice", so 1 is taken off to get the letter.
    const u32 g = GroupIndex((u32)w->letterRow - 1, (u32)w->letterGroup);
    u32 count = 0;
    u16 *order = LoadSpeciesOrder((HeapID)(w->heapId | HEAPID_TAIL), &count);
    // The group's end is held to the number of entries loaded, so the loop cannot read past the
    // order table.
    const u32 end = SpeciesGroupEnd(g) < count ? SpeciesGroupEnd(g) : count;
    for (u32 p = SpeciesGroupStart(g); p < end; p++)
      if (VoskZuv_IsCaught(w->indexSave, order[p])) FrameList_AddItem(l, 0, order[p]);
    if (order) QJL_HeapFree(order);
    break;
  }
  // Each value equals its row index. The touch branch of SeqNatureList and PutCursorAtValue rely
  // on this.
  case KIND_NATURE:
    for (u32 v = 0; v < NATURE_ROWS; v++) FrameList_AddItem(l, 0, (s32)v);
    break;
  case KIND_ABILITY: {
    u32 first, end;
    AbilityRange((u32)w->letterRow - 1, (u32)w->letterGroup, &first, &end);
    for (u32 p = first; p < end; p++) FrameList_AddItem(l, 0, sAbilityOrder[p]);
    break;
  }
  case KIND_SEX:
    // The values added are message numbers for printing. The criterion itself is the row index, so
    // the table's order must not be changed on its own.
    for (u16 m : sSexCriterionMsgs) FrameList_AddItem(l, 0, m);
    break;
  case KIND_ITEM:
    for (u16 m : sItemCriterionMsgs) FrameList_AddItem(l, 0, m);
    break;
  case KIND_MARKS:
    // The rows carry no value; the marking code works from the row number.
    for (u32 i = 0; i < 6; i++) FrameList_AddItem(l, 0, 0);
    break;
  default:
    // Both letter kinds end up here: "no choice" first, then the 26 letters in rows 1 to 26.
    FrameList_AddItem(l, 0, MSG_NONE);
    for (u32 i = 1; i < LETTER_ROWS; i++) FrameList_AddItem(l, 1, sLetterMsgs[i]);
    break;
  }
}

// Builds the list in w->list with firstRow under the cursor. The work holds a single list, so the
// previous one has to be freed with FreeList before this is called.
static void CreateList(BoxSearchWork *w, u32 kind, u32 firstRow) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_GRAPHICS, (HeapID)w->heapId);
  w->listRows = BOX_SEARCH_LIST_ROWS;
  // These starting values serve the letter lists: both have 27 rows, and the species letters also
  // keep these callbacks.
  u32 count = LETTER_ROWS;
  const FrameListCallbacks *cb = &sSpeciesLetterListCallbacks;
  switch (kind) {
  case KIND_SPECIES:
    count = GetCaughtGroupCount(w, (u32)w->letterRow - 1, (u32)w->letterGroup);
    cb = &sSpeciesListCallbacks;
    break;
  case KIND_NATURE: count = NATURE_ROWS, cb = &sNatureListCallbacks; break;
  case KIND_ABILITY:
    count = GetAbilityGroupSize((u32)w->letterRow - 1, (u32)w->letterGroup);
    cb = &sAbilityListCallbacks;
    break;
  case KIND_SEX: count = 4, cb = &sSexListCallbacks; break;
  case KIND_ITEM: count = 3, cb = &sItemListCallbacks; break;
  case KIND_MARKS: count = 6, cb = &sMarkingListCallbacks; break;
  case KIND_ABILITY_LETTERS: cb = &sAbilityLetterListCallbacks; break;
  default: break;
  }
  // A list shorter than the page shows just its own items. Three species give listRows 3, which
  // the arrows and the touch test then use as the last row.
  if ((kind == KIND_SPECIES || kind == KIND_ABILITY) && count < BOX_SEARCH_LIST_ROWS) w->listRows = (u16)count;
  if (kind == KIND_SEX || kind == KIND_ITEM || kind == KIND_MARKS) w->listRows = (u16)count;
  FrameListSetup s = sListSetupBase;
  s.maxItems = (u16)count;
  // A row on the first page needs no scrolling. A later one is placed on the bottom visible row:
  // with seven rows shown, firstRow 10 gives scroll 4 and cursor 6, and 4 + 6 is 10 again.
  if (firstRow < w->listRows) {
    s.scrollStart = 0;
    s.cursorStart = (u8)firstRow;
  } else {
    s.scrollStart = (u16)(firstRow - w->listRows + 1);
    s.cursorStart = (u8)(w->listRows ? w->listRows - 1 : 0);
  }
  s.touchTable = count <= BOX_SEARCH_LIST_ROWS ? sShortListTouch : sLongListTouch;
  s.callbacks = cb;
  s.work = w;
  // The callbacks and AddItems reach the list through w->list, so it has to be assigned before
  // items are added or rows are printed.
  w->list = FrameList_Create(&s, (HeapID)w->heapId);
  w->listCount = (u16)count;
  FrameList_LoadScreen(w->list, arc, 88, FALSE, 0);
  FrameList_LoadScreen(w->list, arc, 87, FALSE, 1);
  FrameList_LoadCursorPalette(w->list, arc, 84, 1, 2);
  QJL_ArcToolFree(arc);
  AddItems(w, kind);
}

// Clearing the pointer makes a second call do nothing.
static void FreeList(BoxSearchWork *w) {
  if (w->list) FrameList_Free(w->list);
  w->list = nullptr;
}

// The open steps finish through here: the step to run after drawing is kept in nextSeq while
// SeqListWait draws the list.
static s32 ToListWait(BoxSearchWork *w, s32 next) {
  w->nextSeq = next;
  return STEP_LIST_WAIT;
}

s32 SeqListWait(BoxSearchWork *w, s32 seq) {
  // A non-zero result means drawing is still going on, so the step repeats. The cursor is shown
  // afterwards only under key control.
  if (FrameList_Draw(w->list)) return seq;
  if (!GCTX_HIDIsUsingTouch()) FrameList_ShowCursor(w->list);
  return w->nextSeq;
}

// Runs in two phases, told apart by waitCount. At 0 the list keeps running, with the knob
// following, until it reports nothing more to do; at 1 the step waits for the button's animation
// to end.
s32 SeqListArrowWait(BoxSearchWork *w, s32 seq) {
  if (w->waitCount == 0) {
    if (FrameList_Main(w->list) == FRAMELIST_NONE) w->waitCount = 1;
    MoveScrollBar(w);
    return seq;
  }
  // animActor may be out of range or its slot empty; either counts as a finished animation, so the
  // step cannot hang.
  ClActor *a = w->animActor >= 0 && w->animActor < (s32)BOX_SEARCH_ACTORS ? w->actors[w->animActor] : nullptr;
  if (a && ClActor_IsAnimActive(a)) return seq;
  // Reset for the next use, which has to begin with the scrolling phase. The arrows are then
  // refreshed without keepPressed, which replaces the pressed look.
  w->waitCount = 0;
  ShowListArrows(w, FALSE);
  return w->nextSeq;
}

// Sequences 12 and 13 are the pressed looks that ShowListArrows leaves alone during scrolling.
static s32 PageArrow(BoxSearchWork *w, s32 result, s32 self) {
  return result == FRAMELIST_PAGE_UP ? StartButtonAnm(w, ARROW_UP, 12, self) : StartButtonAnm(w, ARROW_DOWN, 13, self);
}

// Takes a row on the visible page, not an index into the whole list.
static void SetCursorRow(BoxSearchWork *w, u32 row) { FrameList_SetCursor(w->list, (u8)row); }

// ---------------------------------------------------------------- letter lists

static s32 LetterOpen(BoxSearchWork *w, const Stage &s) {
  HideMainMenu(w);
  // letterRow still holds the letter last entered, so coming back from a list of values puts the
  // cursor on it. The list has to exist before ShowListArrows, which reads its scroll and cursor.
  CreateList(w, s.letterKind, (u32)w->letterRow);
  ShowListArrows(w, FALSE);
  PrintInfo(w, s.letterInfo);
  LoadBg3Screen(w, 1);
  PrintListTitle(w, s.letterKind);
  const u32 v = CriterionValue(w, s);
  if (v)
    PrintChoice(w, NameFile(w, s), v);
  else
    PrintChoice(w, w->msgSearch, MSG_NONE);
  ShowScrollBar(w);
  return ToListWait(w, s.letterList);
}

static void ClearStageCriterion(BoxSearchWork *w, const Stage &s) { SetCriterion(Criteria(w), s.criterion, 0); }

// FrameList_Main gives an item index when something was chosen and a negative code otherwise. Keys
// and touches handled here are looked at only when the list itself reports nothing.
static s32 LetterList(BoxSearchWork *w, const Stage &s, s32 self) {
  const s32 r = FrameList_Main(w->list);
  if (r >= 0) {
    w->letterRow = (s16)FrameList_GetSelected(w->list);
    // Choosing row 0 clears the criterion. letterRow stays 0, and LetterClose takes that as the
    // way back to the main menu.
    if (w->letterRow == 0) {
      QJL_SndSEPlay(SE_CHOSEN);
      ClearStageCriterion(w, s);
      PutListMarkerAtRow(w, MARKER, 0);
      PrintChoice(w, w->msgSearch, MSG_NONE);
      return s.letterClose;
    }
    ShowActor(w, MARKER, FALSE);
    if (LetterHasItems(w, s, (u32)w->letterRow)) {
      QJL_SndSEPlay(SE_CHOSEN);
      return s.letterClose;
    }
    // A letter with nothing under it plays the refusal sound and the list stays open.
    QJL_SndSEPlay(SE_REFUSED);
  } else if (r >= FRAMELIST_MOVE && r <= FRAMELIST_DRAG) {
    ShowListArrows(w, FALSE);
  } else if (r == FRAMELIST_PAGE_UP || r == FRAMELIST_PAGE_DOWN) {
    return PageArrow(w, r, self);
  } else if (r == FRAMELIST_JUMP_TOP || r == FRAMELIST_JUMP_BOTTOM) {
    FrameList_RedrawCursor(w->list);
    FrameList_ShowCursor(w->list);
    // After a jump the visible rows have changed. The marker belongs on row 0 only while no value
    // is set, and PutCursorAtValue hides it if that row is out of view.
    if (CriterionValue(w, s))
      ShowActor(w, MARKER, FALSE);
    else
      PutCursorAtValue(w, 0);
  } else if (r == FRAMELIST_NONE) {
    const u32 pressed = GCTX_HIDGetPressedKeys();
    if (pressed & KEY_SELECT) {
      ClearStageCriterion(w, s);
      // The list stays open after clearing. If row 0 is scrolled away the marker is left out, and
      // LetterRow sets it when the row is printed again, as the criterion is now 0.
      if (FrameList_GetScroll(w->list) == 0) PutListMarkerAtRow(w, MARKER, 0);
      PrintChoice(w, w->msgSearch, MSG_NONE);
      QJL_SndSEPlay(SE_CHOSEN);
    } else if (IsReturnPressed(w)) {
      // Leaving by the return button must not look like entering a letter, so letterRow is set to
      // 0 for LetterClose. The criterion is untouched.
      w->letterRow = 0;
      return StartTouchBarAnm(w, -1, 0, s.letterClose);
    } else {
      const s32 row = GetTouchedRow(w);
      if (row >= 0) {
        // The touched row is relative to the page: row 2 at scroll 5 is letter 7.
        w->letterRow = (s16)(row + (s32)FrameList_GetScroll(w->list));
        if (w->letterRow == 0) {
          QJL_SndSEPlay(SE_CHOSEN);
          ClearStageCriterion(w, s);
          PutListMarkerAtRow(w, MARKER, (u32)row);
          PrintChoice(w, w->msgSearch, MSG_NONE);
        } else {
          ShowActor(w, MARKER, FALSE);
          if (!LetterHasItems(w, s, (u32)w->letterRow)) {
            // Even a refused letter takes the cursor, so cursor and touch agree on the row.
            SetCursorRow(w, (u32)row);
            QJL_SndSEPlay(SE_REFUSED);
            MoveScrollBar(w);
            return self;
          }
          QJL_SndSEPlay(SE_CHOSEN);
        }
        SetCursorRow(w, (u32)row);
        return s.letterClose;
      }
    }
  }
  MoveScrollBar(w);
  return self;
}

static s32 LetterClose(BoxSearchWork *w, const Stage &s) {
  FreeList(w);
  // 0 means "no choice" or return, both ending at the main menu; any other row opens the list
  // under that letter.
  if (w->letterRow == 0) return STEP_MAIN_START;
  w->letterGroup = 0;
  return s.open;
}

// ---------------------------------------------------------------- species and ability lists

static void ChooseValue(BoxSearchWork *w, const Stage &s, u32 value, u32 row) {
  SetCriterion(Criteria(w), s.criterion, value);
  PutListMarkerAtRow(w, MARKER, row);
  PrintChoice(w, NameFile(w, s), value);
  QJL_SndSEPlay(SE_CHOSEN);
  // Read by ValueClose to tell a choice from a return.
  w->valueChosen = 1;
}

static s32 ValueOpen(BoxSearchWork *w, const Stage &s) {
  // Removes what the letter list left on screen; its FrameList was already freed by LetterClose.
  HideListMarkers(w);
  CreateList(w, s.kind, 0);
  PrintInfo(w, s.info);
  u32 n = w->listCount;
  // Only a list that does not fit on one page gets arrows and a scroll bar. n is then cut to the
  // page so the search below stays on visible rows.
  if (n > BOX_SEARCH_LIST_ROWS) {
    LoadBg3Screen(w, 1);
    ShowListArrows(w, FALSE);
    ShowScrollBar(w);
    n = BOX_SEARCH_LIST_ROWS;
  } else {
    LoadBg3Screen(w, 2);
  }
  // The list opens at scroll 0, so index and visible row are the same. A chosen value further down
  // gets its marker from the row callback once it is scrolled in.
  for (u32 r = 0; r < n; r++)
    if ((u32)FrameList_GetValue(w->list, r) == CriterionValue(w, s)) {
      PutListMarkerAtRow(w, MARKER, r);
      break;
    }
  return ToListWait(w, s.list);
}

static s32 ValueList(BoxSearchWork *w, const Stage &s, s32 self) {
  const s32 r = FrameList_Main(w->list);
  const bool longList = w->listCount >= 8;
  if (r >= 0) {
    // While touch is in use, a list that fits on one page ignores the list's own choice; its rows
    // are picked through GetTouchedRow below.
    if (!(w->listCount <= BOX_SEARCH_LIST_ROWS && GCTX_HIDIsUsingTouch())) {
      const u32 sel = FrameList_GetSelected(w->list);
      ChooseValue(w, s, (u32)FrameList_GetValue(w->list, sel), FrameList_GetCursor(w->list));
      return s.close;
    }
  } else if (r >= FRAMELIST_MOVE && r <= FRAMELIST_DRAG) {
    if (longList) ShowListArrows(w, FALSE);
  } else if (r == FRAMELIST_PAGE_UP || r == FRAMELIST_PAGE_DOWN) {
    if (longList) return PageArrow(w, r, self);
  } else if (r == FRAMELIST_JUMP_TOP || r == FRAMELIST_JUMP_BOTTOM) {
    FrameList_RedrawCursor(w->list);
    FrameList_ShowCursor(w->list);
    ShowActor(w, MARKER, FALSE);
    const u32 scroll = FrameList_GetScroll(w->list);
    // Values are not in index order here, so the visible rows are searched for the chosen one,
    // stopping at the end of the list.
    for (u32 row = 0; row < 8 && scroll + row < w->listCount; row++)
      if ((u32)FrameList_GetValue(w->list, scroll + row) == CriterionValue(w, s)) {
        PutListMarkerAtRow(w, MARKER, row);
        break;
      }
  } else if (r == FRAMELIST_NONE) {
    if (GCTX_HIDGetPressedKeys() & KEY_SELECT) {
      // Clearing leaves the list open. There is no "no choice" row in this list, so the marker is
      // simply hidden.
      ClearStageCriterion(w, s);
      ShowActor(w, MARKER, FALSE);
      PrintChoice(w, w->msgSearch, MSG_NONE);
      QJL_SndSEPlay(SE_CHOSEN);
    } else if (IsReturnPressed(w)) {
      // With valueChosen 0, ValueClose goes back to the letter list, which reopens on the same
      // letter.
      w->valueChosen = 0;
      return StartTouchBarAnm(w, -1, 0, s.close);
    } else {
      const s32 row = GetTouchedRow(w);
      // A short list has fewer rows than touch rectangles, so a touch below its last row is
      // dropped before a value is read.
      if (row >= 0 && row < (s32)w->listRows) {
        const u32 v = (u32)FrameList_GetValue(w->list, (u32)row + FrameList_GetScroll(w->list));
        ChooseValue(w, s, v, (u32)row);
        SetCursorRow(w, (u32)row);
        return s.close;
      }
    }
  }
  if (longList) MoveScrollBar(w);
  return self;
}

static s32 ValueClose(BoxSearchWork *w, const Stage &s) {
  FreeList(w);
  // A choice ends the search for this criterion; a return goes one level up, to the letters.
  return w->valueChosen ? STEP_MAIN_START : s.letterOpen;
}

s32 SeqSpeciesLetterOpen(BoxSearchWork *w, s32) { return LetterOpen(w, kSpecies); }
s32 SeqSpeciesLetterList(BoxSearchWork *w, s32 seq) { return LetterList(w, kSpecies, seq); }
s32 SeqSpeciesLetterClose(BoxSearchWork *w, s32) { return LetterClose(w, kSpecies); }
s32 SeqSpeciesOpen(BoxSearchWork *w, s32) { return ValueOpen(w, kSpecies); }
s32 SeqSpeciesList(BoxSearchWork *w, s32 seq) { return ValueList(w, kSpecies, seq); }
s32 SeqSpeciesClose(BoxSearchWork *w, s32) { return ValueClose(w, kSpecies); }
s32 SeqAbilityLetterOpen(BoxSearchWork *w, s32) { return LetterOpen(w, kAbility); }
s32 SeqAbilityLetterList(BoxSearchWork *w, s32 seq) { return LetterList(w, kAbility, seq); }
s32 SeqAbilityLetterClose(BoxSearchWork *w, s32) { return LetterClose(w, kAbility); }
s32 SeqAbilityOpen(BoxSearchWork *w, s32) { return ValueOpen(w, kAbility); }
s32 SeqAbilityList(BoxSearchWork *w, s32 seq) { return ValueList(w, kAbility, seq); }
s32 SeqAbilityClose(BoxSearchWork *w, s32) { return ValueClose(w, kAbility); }

// ---------------------------------------------------------------- natures

static void NatureChoice(BoxSearchWork *w) {
  // The stored nature counts from 1 and the messages from 0, so nature 1 prints message 0.
  const u32 n = Criteria(w)->nature;
  if (n)
    PrintChoice(w, w->msgNature, n - 1);
  else
    PrintChoice(w, w->msgSearch, MSG_NONE);
}

s32 SeqNatureOpen(BoxSearchWork *w, s32) {
  HideMainMenu(w);
  // The list opens at the top whatever nature is set; NatureList_PrintRow marks the chosen one
  // when its row is printed.
  CreateList(w, KIND_NATURE, 0);
  ShowListArrows(w, FALSE);
  PrintInfo(w, 12);
  LoadBg3Screen(w, 1);
  PrintListTitle(w, KIND_NATURE);
  NatureChoice(w);
  ShowScrollBar(w);
  return ToListWait(w, 13);
}

s32 SeqNatureList(BoxSearchWork *w, s32 seq) {
  const s32 r = FrameList_Main(w->list);
  if (r >= 0) {
    SetCriterion(Criteria(w), BOX_SEARCH_NATURE, (u32)FrameList_GetValue(w->list, FrameList_GetSelected(w->list)));
    PutListMarkerAtRow(w, MARKER, FrameList_GetCursor(w->list));
    NatureChoice(w);
    QJL_SndSEPlay(SE_CHOSEN);
    return 14;
  }
  if (r >= FRAMELIST_MOVE && r <= FRAMELIST_DRAG) {
    ShowListArrows(w, FALSE);
  } else if (r == FRAMELIST_PAGE_UP || r == FRAMELIST_PAGE_DOWN) {
    return PageArrow(w, r, seq);
  } else if (r == FRAMELIST_JUMP_TOP || r == FRAMELIST_JUMP_BOTTOM) {
    FrameList_RedrawCursor(w->list);
    FrameList_ShowCursor(w->list);
    // A nature's value is its row index, so its place on the page follows from the scroll alone.
    PutCursorAtValue(w, Criteria(w)->nature);
  } else if (r == FRAMELIST_NONE) {
    if (GCTX_HIDGetPressedKeys() & KEY_SELECT) {
      SetCriterion(Criteria(w), BOX_SEARCH_NATURE, 0);
      // "No choice" is row 0, so its marker can be shown only while the list is at the top;
      // otherwise the row callback sets it later.
      if (FrameList_GetScroll(w->list))
        ShowActor(w, MARKER, FALSE);
      else
        PutListMarkerAtRow(w, MARKER, 0);
      PrintChoice(w, w->msgSearch, MSG_NONE);
      QJL_SndSEPlay(SE_CHOSEN);
    } else if (IsReturnPressed(w)) {
      // Returning goes to the same close step as choosing, and the nature set before stays as it
      // is.
      return StartTouchBarAnm(w, -1, 0, 14);
    } else {
      const s32 row = GetTouchedRow(w);
      if (row >= 0) {
        // Index and value are the same in this list: row 3 at scroll 10 stores nature 13.
        SetCriterion(Criteria(w), BOX_SEARCH_NATURE, (u32)row + FrameList_GetScroll(w->list));
        PutListMarkerAtRow(w, MARKER, (u32)row);
        NatureChoice(w);
        SetCursorRow(w, (u32)row);
        QJL_SndSEPlay(SE_CHOSEN);
        return 14;
      }
    }
  }
  MoveScrollBar(w);
  return seq;
}

s32 SeqNatureClose(BoxSearchWork *w, s32) {
  FreeList(w);
  return STEP_MAIN_START;
}

// ---------------------------------------------------------------- sex and held item

struct ShortList {
  // rows has to match both the count CreateList uses for the kind and the length of the message
  // table, because it guards every index into that table.
  u32 kind, criterion, info;
  s32 list, close;
  u32 rows;
};

// The list's messages, as many as its rows.
static const u16 *MsgsOf(const ShortList &s) { return s.kind == KIND_SEX ? sSexCriterionMsgs : sItemCriterionMsgs; }

// Anything other than BOX_SEARCH_SEX reads the item filter.
static u8 CriterionOf(BoxSearchWork *w, u32 criterion) {
  return criterion == BOX_SEARCH_SEX ? Criteria(w)->sex : Criteria(w)->itemFilter;
}

static s32 ShortOpen(BoxSearchWork *w, const ShortList &s) {
  HideMainMenu(w);
  CreateList(w, s.kind, 0);
  PrintInfo(w, s.info);
  LoadBg3Screen(w, 2);
  PrintListTitle(w, s.kind);
  const u8 v = CriterionOf(w, s.criterion);
  // A stored value beyond the table falls back to row 0, for the text and the marker alike.
  PrintChoice(w, w->msgSearch, MsgsOf(s)[v < s.rows ? v : 0]);
  PutListMarkerAtRow(w, MARKER, v < s.rows ? v : 0);
  return ToListWait(w, s.list);
}

// The row number is stored as the criterion, so row must be below s.rows for the message lookup.
static void ShortChoose(BoxSearchWork *w, const ShortList &s, u32 row) {
  SetCriterion(Criteria(w), s.criterion, row);
  PutListMarkerAtRow(w, MARKER, row);
  PrintChoice(w, w->msgSearch, MsgsOf(s)[row]);
}

static s32 ShortMain(BoxSearchWork *w, const ShortList &s, s32 seq) {
  const s32 r = FrameList_Main(w->list);
  if (r == FRAMELIST_JUMP_TOP || r == FRAMELIST_JUMP_BOTTOM) {
    FrameList_RedrawCursor(w->list);
    FrameList_ShowCursor(w->list);
    return seq;
  }
  if (r >= 0) {
    // The list does not scroll, so the item index is also the visible row. Under touch control
    // this result is ignored and the choice comes from GetTouchedRow further down.
    if (r < (s32)s.rows && !GCTX_HIDIsUsingTouch()) {
      ShortChoose(w, s, (u32)r);
      QJL_SndSEPlay(SE_CHOSEN);
      return s.close;
    }
    return seq;
  }
  if (r != FRAMELIST_NONE) return seq;
  if (GCTX_HIDGetPressedKeys() & KEY_SELECT) {
    // Row 0 stands for criterion 0, so clearing is the same as choosing it, except that the list
    // stays open.
    ShortChoose(w, s, 0);
    QJL_SndSEPlay(SE_CHOSEN);
    return seq;
  }
  if (IsReturnPressed(w)) return StartTouchBarAnm(w, -1, 0, s.close);
  const s32 row = GetTouchedRow(w);
  if (row >= 0 && row < (s32)s.rows) {
    ShortChoose(w, s, (u32)row);
    SetCursorRow(w, (u32)row);
    QJL_SndSEPlay(SE_CHOSEN);
    return s.close;
  }
  return seq;
}

// After the kind and criterion come the info text, the list and close steps and the number of
// rows.
static const ShortList kSex = {KIND_SEX, BOX_SEARCH_SEX, 24, 25, 26, 4};
static const ShortList kItem = {KIND_ITEM, BOX_SEARCH_ITEM, 27, 28, 29, 3};

s32 SeqSexOpen(BoxSearchWork *w, s32) { return ShortOpen(w, kSex); }
s32 SeqSexList(BoxSearchWork *w, s32 seq) { return ShortMain(w, kSex, seq); }
s32 SeqSexClose(BoxSearchWork *w, s32) {
  FreeList(w);
  return STEP_MAIN_START;
}
s32 SeqItemOpen(BoxSearchWork *w, s32) { return ShortOpen(w, kItem); }
s32 SeqItemList(BoxSearchWork *w, s32 seq) { return ShortMain(w, kItem, seq); }
s32 SeqItemClose(BoxSearchWork *w, s32) {
  FreeList(w);
  return STEP_MAIN_START;
}

// ---------------------------------------------------------------- markings

static void ShowMarkChecks(BoxSearchWork *w) {
  for (u32 i = 0; i < 6; i++) {
    PutListMarkerAtRow(w, MARK_CHECKS + i, i);
    // This has to follow the placing, which shows the actor: an unset mark would otherwise keep
    // its check.
    ShowActor(w, MARK_CHECKS + i, GetMark(Criteria(w), i));
  }
}

// The marks are drawn in two sets of icons, and both have to be refreshed after a change.
static void MarksChanged(BoxSearchWork *w) {
  ShowMarks(w, MARK_ICONS);
  ShowMarks(w, MARK_ROW_ICONS);
  QJL_SndSEPlay(SE_CHOSEN);
}

static void ToggleMark(BoxSearchWork *w, u32 row) {
  // The new state is worked out once and used for the criterion and the check, so the two cannot
  // differ.
  const BOOL on = !GetMark(Criteria(w), row);
  SetMark(Criteria(w), row, on);
  ShowActor(w, MARK_CHECKS + row, on);
  MarksChanged(w);
}

s32 SeqMarkingOpen(BoxSearchWork *w, s32) {
  HideMainMenu(w);
  CreateList(w, KIND_MARKS, 0);
  PrintInfo(w, 30);
  LoadBg3Screen(w, 2);
  PrintListTitle(w, KIND_MARKS);
  // Actor 11 serves as the first check in this list, which is why no separate marker for a chosen
  // row is placed here.
  ShowMarkChecks(w);
  ShowMarks(w, MARK_ICONS);
  ShowMarks(w, MARK_ROW_ICONS);
  PutMarkActors(w, TRUE);
  for (u32 i = 0; i < 6; i++) {
    ShowActor(w, MARK_ICONS + i, TRUE);
    ShowActor(w, MARK_ROW_ICONS + i, TRUE);
  }
  return ToListWait(w, 31);
}

// Several marks can be set in one visit, so a toggle keeps the list open and only the return
// button leaves. Each change is stored at once, which leaves nothing to save on closing.
s32 SeqMarkingList(BoxSearchWork *w, s32 seq) {
  const s32 r = FrameList_Main(w->list);
  if (r == FRAMELIST_JUMP_TOP || r == FRAMELIST_JUMP_BOTTOM) {
    FrameList_RedrawCursor(w->list);
    FrameList_ShowCursor(w->list);
    return seq;
  }
  if (r >= 0) {
    // Under touch control the toggle is left to the GetTouchedRow branch below.
    if (r < 6 && !GCTX_HIDIsUsingTouch()) ToggleMark(w, (u32)r);
    return seq;
  }
  if (r != FRAMELIST_NONE) return seq;
  if (GCTX_HIDGetPressedKeys() & KEY_SELECT) {
    // One call clears the whole set of marks; the checks are then hidden to match, and
    // MarksChanged redraws both sets of icons.
    SetCriterion(Criteria(w), BOX_SEARCH_MARKS, 0);
    for (u32 i = 0; i < 6; i++) ShowActor(w, MARK_CHECKS + i, FALSE);
    MarksChanged(w);
    return seq;
  }
  if (IsReturnPressed(w)) return StartTouchBarAnm(w, -1, 0, 32);
  const s32 row = GetTouchedRow(w);
  if (row >= 0 && row < 6) {
    ToggleMark(w, (u32)row);
    SetCursorRow(w, (u32)row);
  }
  return seq;
}

s32 SeqMarkingClose(BoxSearchWork *w, s32) {
  FreeList(w);
  return STEP_MAIN_START;
}

}  // namespace box_search

} // namespace QZ_NS
