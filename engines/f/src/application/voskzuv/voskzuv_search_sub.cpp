// The search's touch screen: six buttons choose the setting to edit, leave
// or start the search, and the option list of the chosen setting sets it,
// by stylus or by a key cursor walking a grid of the same buttons. A new
// setting or type page fades its list out, swaps the touch areas and the
// grid while they are invisible, and fades the new list in.
#include <cstring>

#include "f/heap.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/system.h"
#include "f/voskzuv_main.h"
#include "f/voskzuv_search.h"
#include "f/voskzuv_sort.h"
#include "f/voskzuv_text.h"

namespace QZ_NS {

namespace {

// The grid buffer is sized for the widest list: forms use four columns, 4 * 6 = 24 cells. The
// right edge is 255 because the rectangles hold u8 values, where 256 would wrap to 0.
enum : u32 { SOUND_CHOICE = 1501, GRID_ROWS = 6, GRID_CELLS = 4 * GRID_ROWS, RIGHT_EDGE = 255 };

// The touch callbacks store the event number as the button's state without converting it, so these
// numbers and those of the touch events have to stay in step.
enum : s32 {
  STATE_PRESSED = 0,
  STATE_CHOSEN = 1,
  STATE_HELD = 2,
  STATE_IDLE = 3,
  STATE_START = 4,
  KEYS_ON_PAGE = 2,
  BLOCKED = 1,
};

enum : s32 { STEP_RUN = 0, STEP_FADE_OUT = 1, STEP_SWAP = 2, STEP_FADE_IN = 3, STEP_BACK = 4 };

struct Rect {
  u8 top, bottom, left, right;
};
constexpr Rect kMainRects[SEARCH_SUB_MAIN] = {{0, 32, 188, 236},          {32, 64, 192, RIGHT_EDGE},
                                              {64, 96, 192, RIGHT_EDGE},  {96, 128, 192, RIGHT_EDGE},
                                              {128, 160, 192, RIGHT_EDGE}, {160, 192, 172, 252}};
struct Cell {
  s32 x, y, width, height;
};
constexpr Cell kMainCells[SEARCH_SUB_MAIN] = {{212, 16, 28, 16},  {224, 48, 44, 16},  {224, 80, 44, 16},
                                              {224, 112, 44, 16}, {224, 144, 44, 16}, {212, 176, 60, 16}};
// The form list's options in screen order.
constexpr u8 kFormOptions[SEARCH_FORMS] = {13, 4, 12, 9, 8, 3, 10, 1, 6, 11, 14, 2, 5, 7, 0};

// Panel ids of the grids' special cells.
enum : s32 { ID_FIRST_OPTION = 6, ID_ORDER_FIRST = 8, ID_ARROW = 16, ID_SECOND_PAGE_ANY = 15 };

// Works from the list that is built, not the one last asked for, so touches, keys and marks keep
// matching what is on screen until the swap step updates both fields.
s32 ListOf(const SearchSubControls *k) { return SearchSub_OptionList(k->shownMethod, k->builtPage); }

// The panel id of an option of a list, and back (-1: no option).
s32 OptionToId(s32 list, s32 option) {
  // The ids follow the grid, which numbers its option cells from 6 in reading order. The order
  // list starts one row of two lower, hence 8. On the second type page option 8 sits in the right
  // column of row 4, 6 + 2 * 4 + 1 = 15, and the arrow begins row 5 at 16.
  if (list == SEARCH_LIST_ORDER) return option + ID_ORDER_FIRST;
  if (list == SEARCH_LIST_TYPE_FIRST && option == 10) return ID_ARROW;
  if (list == SEARCH_LIST_TYPE_SECOND && option == 8) return ID_SECOND_PAGE_ANY;
  if (list == SEARCH_LIST_TYPE_SECOND && option == 9) return ID_ARROW;
  return option + ID_FIRST_OPTION;
}

// Inverts OptionToId by trying the options in turn, so the mapping is written down in one
// direction. Main buttons (0 to 5) and blocked cells, such as 14 on the second type page, match no
// option and give -1.
s32 IdToOption(s32 list, s32 id) {
  const s32 n = (s32)SearchSub_OptionCount(list);
  for (s32 option = 0; option < n; option++)
    if (OptionToId(list, option) == id) return option;
  return -1;
}

BOOL IsArrow(s32 list, s32 option) {
  return (list == SEARCH_LIST_TYPE_FIRST && option == 10) || (list == SEARCH_LIST_TYPE_SECOND && option == 9);
}

// The option that clears a type slot.
BOOL IsAnyType(s32 list, s32 option) {
  return (list == SEARCH_LIST_TYPE_FIRST && option == 9) || (list == SEARCH_LIST_TYPE_SECOND && option == 8);
}

void SetRect(TouchScreenHitTable *t, s32 top, s32 bottom, s32 left, s32 right) {
  VoskzuvMain_SetHitTableRect(t, (u8)top, (u8)bottom, (u8)left, (u8)right);
}

// The option list's touch areas, closed by the end mark.
void OptionRects(s32 list, TouchScreenHitTable *t) {
  const u32 n = SearchSub_OptionCount(list);
  for (u32 i = 0; i < n; i++) {
    if (list == SEARCH_LIST_FORM) {
      const s32 row = (s32)i / 3, column = (s32)i % 3;
      SetRect(&t[i], 32 * row, 32 * row + 32, 4 + 56 * column, 52 + 56 * column);
      continue;
    }
    const s32 row = (s32)i / 2, column = (s32)i % 2;
    const s32 top = list == SEARCH_LIST_ORDER ? 32 + 32 * row : 32 * row;
    SetRect(&t[i], top, top + 32, 8 + 80 * column, 88 + 80 * column);
  }
  if (list == SEARCH_LIST_TYPE_FIRST) SetRect(&t[10], 160, 192, 8, 40);
  if (list == SEARCH_LIST_TYPE_SECOND) {
    // The general layout would put these two options side by side in row 4. The clearing option
    // moves to the right column and the arrow to row 5, matching their ids 15 and 16 and the spots
    // where they are drawn.
    SetRect(&t[8], 128, 160, 88, 168);
    SetRect(&t[9], 160, 192, 8, 40);
  }
  t[n].rect.top = TOUCHSCREEN_END;
}

// The key cursor's grid of a list: two option columns (three for forms)
// and the main buttons in the last.
s32 GridColumns(s32 list) { return list == SEARCH_LIST_FORM ? 4 : 3; }

// Fills the cells row by row, so a cell lies at row * columns + column. The plain layout goes in
// first and the type lists then overwrite the cells that differ. The ids must agree with
// OptionToId, or the cursor would press a different option from the one it stands on.
void BuildGrid(s32 list, VoskzuvPanelButton *b) {
  const s32 columns = GridColumns(list);
  for (s32 row = 0; row < (s32)GRID_ROWS; row++) {
    for (s32 column = 0; column < columns - 1; column++) {
      VoskzuvPanelButton *cell = &b[row * columns + column];
      if (list == SEARCH_LIST_FORM) {
        // Fifteen forms fill rows 0 to 4, so the option cells of row 5 are blocked. The last form
        // gets id 6 + 3 * 4 + 2 = 20, which IdToOption turns back into option 14.
        const s32 flag = row == 5 ? (s32)BLOCKED : (s32)VOSKZUV_PANEL_STOP;
        VoskzuvPanel_InitCursorData(cell, 28 + 56 * column, 16 + 32 * row, 32, 20, flag, flag,
                                    ID_FIRST_OPTION + 3 * row + column);
        continue;
      }
      const BOOL blocked = (list == SEARCH_LIST_ORDER && (row == 0 || row >= 4)) || row == 5;
      const s32 flag = blocked ? (s32)BLOCKED : (s32)VOSKZUV_PANEL_STOP;
      VoskzuvPanel_InitCursorData(cell, 48 + 80 * column, 16 + 32 * row, 60, 16, flag, flag,
                                  ID_FIRST_OPTION + 2 * row + column);
    }
    const Cell &m = kMainCells[row];
    // The id is the row, which equals the main button's index; HandleKeys uses it directly as a
    // press.
    VoskzuvPanel_InitCursorData(&b[row * columns + columns - 1], m.x, m.y, m.width, m.height, 0, 0, row);
  }
  if (list == SEARCH_LIST_TYPE_FIRST || list == SEARCH_LIST_TYPE_SECOND) {
    VoskzuvPanel_InitCursorData(&b[5 * columns], 24, 176, 16, 16, 0, 0, ID_ARROW);
    VoskzuvPanel_InitCursorData(&b[5 * columns + 1], 128, 176, 60, 16, BLOCKED, BLOCKED, ID_ARROW + 1);
  }
  if (list == SEARCH_LIST_TYPE_SECOND) {
    VoskzuvPanel_InitCursorData(&b[4 * columns], 48, 144, 60, 16, BLOCKED, VOSKZUV_PANEL_PASS, 14);
    VoskzuvPanel_InitCursorData(&b[4 * columns + 1], 128, 144, 60, 16, 0, 0, ID_SECOND_PAGE_ANY);
  }
}

void SetStates(s32 *states, u32 n, s32 value) {
  for (u32 i = 0; i < n; i++) states[i] = value;
}

void Mark(s32 *state) {
  if (*state != STATE_HELD) *state = STATE_CHOSEN;
}

VoskzuvScreen *Search(const SearchSubControls *k) { return k->data->searchScreen; }

void MarkMethod(SearchSubControls *k) {
  const u32 method = VoskzuvSearch_GetFilterMethod(Search(k));
  if (method < SEARCH_METHODS) Mark(&k->mainStates[method + 1]);
}

// The options that show the current values.
void MarkValues(SearchSubControls *k) {
  VoskzuvScreen *search = Search(k);
  const s32 list = ListOf(k);
  switch (list) {
    case SEARCH_LIST_ORDER: Mark(&k->optionStates[VoskzuvSearch_GetSortOrder(search) % SEARCH_ORDERS]); break;
    case SEARCH_LIST_NAME:
      if (const u32 name = VoskzuvSearch_GetFilterName(search)) Mark(&k->optionStates[name - 1]);
      break;
    case SEARCH_LIST_TYPE_FIRST:
    case SEARCH_LIST_TYPE_SECOND:
      // Both slots are checked against the page being shown. With types 3 and 12 set, the first
      // page marks option 2 for type 3, and the second page marks option 2 for type 12, since 12 -
      // 10 = 2.
      for (u32 slot = 0; slot < 2; slot++) {
        const s32 type = (s32)VoskzuvSearch_GetFilterType(search, slot);
        if (list == SEARCH_LIST_TYPE_FIRST && type >= 1 && type <= 9) Mark(&k->optionStates[type - 1]);
        if (list == SEARCH_LIST_TYPE_SECOND && type >= 10 && type <= 17) Mark(&k->optionStates[type - 10]);
      }
      break;
    default: {
      const u32 form = VoskzuvSearch_GetFilterForm(search);
      for (u32 option = 0; form != 0 && option < SEARCH_FORMS; option++)
        if (kFormOptions[option] == form) Mark(&k->optionStates[option]);
      break;
    }
  }
}

void JumpTo(SearchSubControls *k, s32 id) {
  if (k->panel) VoskzuvPanel_Move(k->panel, VOSKZUV_PANEL_JUMP_TO_ID, id);
}

void MainButtonTouched(u32 index, u32 event, void *context) {
  SearchSubControls *k = (SearchSubControls *)context;
  if (index >= SEARCH_SUB_MAIN) return;
  k->mainStates[index] = (s32)event;
  if (event != TOUCH_BUTTON_HELD) {
    k->mainHoldCount = 0;
    return;
  }
  JumpTo(k, (s32)index);
  k->mainPress = (s32)index;
  k->mainHoldCount++;
}

void OptionTouched(u32 index, u32 event, void *context) {
  SearchSubControls *k = (SearchSubControls *)context;
  const s32 list = ListOf(k);
  if (index >= SearchSub_OptionCount(list)) return;
  k->optionStates[index] = (s32)event;
  const BOOL types = list == SEARCH_LIST_TYPE_FIRST || list == SEARCH_LIST_TYPE_SECOND;
  // On the type pages one touch acts once. Without the latch, holding the clearing option would
  // empty the first slot on one update and the second on the next.
  if (types && event != TOUCH_BUTTON_HELD) k->typeTouchLatch = 0;
  if (event != TOUCH_BUTTON_HELD || (types && k->typeTouchLatch)) return;
  JumpTo(k, OptionToId(list, (s32)index));
  k->optionPress = (s32)index;
  if (types) k->typeTouchLatch = 1;
}

// Named after the lists whose options they take.
void SortOptionTouched(u32 index, u32 event, void *context) { OptionTouched(index, event, context); }
void NameOptionTouched(u32 index, u32 event, void *context) { OptionTouched(index, event, context); }
void FormOptionTouched(u32 index, u32 event, void *context) { OptionTouched(index, event, context); }
void TypeOptionFirstTouched(u32 index, u32 event, void *context) { OptionTouched(index, event, context); }
void TypeOptionSecondTouched(u32 index, u32 event, void *context) { OptionTouched(index, event, context); }

TouchScreenActionCallback OptionCallback(s32 list) {
  switch (list) {
    case SEARCH_LIST_ORDER: return SortOptionTouched;
    case SEARCH_LIST_NAME: return NameOptionTouched;
    case SEARCH_LIST_TYPE_FIRST: return TypeOptionFirstTouched;
    case SEARCH_LIST_TYPE_SECOND: return TypeOptionSecondTouched;
    default: return FormOptionTouched;
  }
}

void RegisterOptions(SearchSubControls *k, u32 heapId) {
  const s32 list = ListOf(k);
  OptionRects(list, k->optionHit);
  k->optionActions =
      TouchScreenActions_RegisterHandler(k->optionHit, SearchSub_OptionCount(list), OptionCallback(list), k, heapId);
}

void UnregisterOptions(SearchSubControls *k) {
  if (k->optionActions) TouchScreenActions_Free(k->optionActions);
  k->optionActions = nullptr;
}

void FreeGrid(SearchSubControls *k) {
  VoskzuvPanel_Free(k->panel);
  if (k->panelButtons) Heap_Free(k->panelButtons);
  k->panel = nullptr;
  k->panelButtons = nullptr;
}

void NewGrid(SearchSubControls *k, u32 heapId) {
  const s32 list = ListOf(k);
  k->panel = VoskzuvPanel_Alloc(heapId);
  k->panelButtons = (VoskzuvPanelButton *)Heap_Alloc(heapId, GRID_CELLS * sizeof(VoskzuvPanelButton));
  if (!k->panel || !k->panelButtons) {
    ErrorHandling_AssertFail();
    FreeGrid(k);
    return;
  }
  std::memset(k->panelButtons, 0, GRID_CELLS * sizeof(VoskzuvPanelButton));
  BuildGrid(list, k->panelButtons);
  VoskzuvPanel_New(k->panel, k->panelButtons, GridColumns(list), GRID_ROWS);
}

void HandleTouch(SearchSubControls *k) {
  // The states are rebuilt from idle on each call: idle first, then the touch callbacks, then the
  // marks. Marking earlier would let a touch event overwrite the chosen state.
  SetStates(k->mainStates, SEARCH_SUB_MAIN, STATE_IDLE);
  if (k->mainActions) TouchScreenActions_HandleAction(k->mainActions);
  MarkMethod(k);
  SetStates(k->optionStates, SearchSub_OptionCount(ListOf(k)), STATE_IDLE);
  if (k->optionActions) TouchScreenActions_HandleAction(k->optionActions);
  MarkValues(k);
}

void HandleKeys(SearchSubControls *k) {
  if (!k->panel) return;
  const u32 pressed = gSystem.pressedKeys;
  const BOOL held = (gSystem.heldKeys & PAD_BUTTON_A) != 0;
  static constexpr struct {
    u32 key, kind;
    s32 step;
  } kMoves[] = {{PAD_KEY_RIGHT, VOSKZUV_PANEL_WALK_COLUMNS, 1},
                {PAD_KEY_LEFT, VOSKZUV_PANEL_WALK_COLUMNS, -1},
                {PAD_KEY_UP, VOSKZUV_PANEL_WALK_ROWS, -1},
                {PAD_KEY_DOWN, VOSKZUV_PANEL_WALK_ROWS, 1}};
  // A move sets the latch, so keeping A down while walking does not press the buttons passed. The
  // latch drops once A is up; a move without A therefore sets and clears it in the same call.
  for (const auto &m : kMoves)
    if (pressed & m.key) {
      VoskzuvPanel_Move(k->panel, m.kind, m.step);
      k->keyLatch = 1;
    }
  const s32 id = VoskzuvPanel_GetCurrentButton(k->panel);
  if (!held) {
    k->mainHoldCount = 0;
    k->keyLatch = 0;
  } else if (!k->keyLatch) {
    if (id >= 0 && id < (s32)SEARCH_SUB_MAIN) {
      k->mainPress = id;
      k->mainStates[id] = STATE_HELD;
    }
    k->mainHoldCount++;
  }
  if (pressed & PAD_BUTTON_B) {
    k->mainPress = SEARCH_SUB_LEAVE;
    k->mainStates[SEARCH_SUB_LEAVE] = STATE_HELD;
  }
  if (!held || k->keyLatch) return;
  const s32 list = ListOf(k);
  const s32 option = IdToOption(list, id);
  if (option < 0) return;
  k->optionPress = option;
  k->optionStates[option] = STATE_HELD;
  // Clearing a type acts once an A press.
  if (IsAnyType(list, option)) k->keyLatch = 1;
}

void AssignTypeFilter(SearchSubControls *k, u32 type) {
  VoskzuvScreen *search = Search(k);
  if (type != 0) {
    // A type already in either slot is ignored, which keeps the two slots distinct and stops a
    // held A key from filling both with one type.
    if (VoskzuvSearch_GetFilterType(search, 0) == type || VoskzuvSearch_GetFilterType(search, 1) == type) return;
    // The slots take turns. From empty, types 3, 12 and 5 go to slot 0, slot 1 and slot 0 again,
    // so 5 replaces 3 and 12 stays.
    VoskzuvSearch_SetFilterType(search, type, (u32)k->nextTypeSlot);
    k->nextTypeSlot ^= 1;
    Sound_PlayEffect(SOUND_CHOICE);
    return;
  }
  for (u32 slot = 0; slot < 2; slot++)
    if (VoskzuvSearch_GetFilterType(search, slot) != 0) {
      VoskzuvSearch_SetFilterType(search, 0, slot);
      Sound_PlayEffect(SOUND_CHOICE);
      break;
    }
  // With 5 and 12 set, one clearing leaves slot 0 free, and the next type must go there rather
  // than replace 12.
  k->nextTypeSlot = 0;
}

// A setting that changes plays the choice sound.
void Change(VoskzuvScreen *search, u32 (*get)(const VoskzuvScreen *), void (*set)(VoskzuvScreen *, u32), u32 value) {
  // A held button presents its option again on later updates; the comparison makes the repeats do
  // nothing and keeps the sound from replaying.
  if (get(search) == value) return;
  set(search, value);
  Sound_PlayEffect(SOUND_CHOICE);
}

void ApplyOption(SearchSubControls *k, s32 option) {
  VoskzuvScreen *search = Search(k);
  const s32 list = ListOf(k);
  // Arrows have to be caught before the switch, where option 10 of the first page would be taken
  // for type 11 and option 9 of the second for type 19. Just the request changes here; the next
  // running update sees it differ from builtPage and starts the fade.
  if (IsArrow(list, option)) {
    k->requestedPage = list == SEARCH_LIST_TYPE_FIRST ? 1 : 0;
    Sound_PlayEffect(SOUND_CHOICE);
    return;
  }
  switch (list) {
    case SEARCH_LIST_ORDER:
      Change(search, VoskzuvSearch_GetSortOrder, VoskzuvSearch_SetSortOrder, (u32)option);
      break;
    case SEARCH_LIST_NAME:
      Change(search, VoskzuvSearch_GetFilterName, VoskzuvSearch_SetFilterName, option == 9 ? 0 : (u32)option + 1);
      break;
    case SEARCH_LIST_TYPE_FIRST: AssignTypeFilter(k, option == 9 ? 0 : (u32)option + 1); break;
    case SEARCH_LIST_TYPE_SECOND: AssignTypeFilter(k, option == 8 ? 0 : (u32)option + 10); break;
    default: Change(search, VoskzuvSearch_GetFilterForm, VoskzuvSearch_SetFilterForm, kFormOptions[option]); break;
  }
}

void ApplyPresses(SearchSubControls *k) {
  VoskzuvScreen *search = Search(k);
  const s32 press = k->mainPress;
  if (press == (s32)SEARCH_SUB_LEAVE) {
    VoskzuvSearch_SetFilteredState(search, SEARCH_LEAVE);
    Sound_PlayEffect(SOUND_CHOICE);
  } else if (press >= 1 && press <= 4) {
    if (VoskzuvSearch_GetFilterMethod(search) != (u32)press - 1) {
      VoskzuvSearch_SetFilterMethod(search, (u32)press - 1);
      if ((u32)press - 1 == SEARCH_METHOD_TYPE) k->nextTypeSlot = 0;
      Sound_PlayEffect(SOUND_CHOICE);
    }
  } else if (press == (s32)SEARCH_SUB_START && k->mainHoldCount <= 1) {
    // Only the first frame of a hold starts a search.
    VoskzuvSearch_SetFilteredState(search, SEARCH_RUN);
    Sound_PlayEffect(SOUND_CHOICE);
  }
  k->mainPress = SEARCH_SUB_NO_PRESS;
  // shownMethod has not yet followed a method change made just above, so an option pressed in the
  // same update still applies to the list it was pressed on. The count guards against an index the
  // built list lacks.
  if (k->optionPress != (s32)SEARCH_SUB_NO_PRESS && k->optionPress < (s32)SearchSub_OptionCount(ListOf(k)))
    ApplyOption(k, k->optionPress);
  k->optionPress = SEARCH_SUB_NO_PRESS;
}

void PostFade(SearchSubControls *k, s32 command) {
  SearchSubGraphics *g = (SearchSubGraphics *)k->data->ownScreen->graphics;
  // The flag is cleared before the display gets its address, or the next step would take the end
  // of the previous fade for the end of this one.
  k->done = 0;
  if (!g) return;
  g->fadeCommand = command;
  g->done = &k->done;
}

int SearchSubDataEnter(VoskzuvDataMan *man, void *data) {
  SearchSubControls *k = (SearchSubControls *)Heap_Alloc((u32)man->heapId, sizeof(SearchSubControls));
  if (!k) {
    ErrorHandling_AssertFail();
    return 0;
  }
  // Zeroed memory means method 0 and page 0 are built first. If the search holds another method,
  // the first running update notices the difference and swaps the list with a fade.
  std::memset(k, 0, sizeof *k);
  k->data = (SearchSubData *)data;
  k->mainPress = k->optionPress = SEARCH_SUB_NO_PRESS;
  for (u32 i = 0; i < SEARCH_SUB_MAIN; i++) {
    const Rect &r = kMainRects[i];
    SetRect(&k->mainHit[i], r.top, r.bottom, r.left, r.right);
  }
  k->mainHit[SEARCH_SUB_MAIN].rect.top = TOUCHSCREEN_END;
  k->mainActions = TouchScreenActions_RegisterHandler(k->mainHit, SEARCH_SUB_MAIN, MainButtonTouched, k,
                                                      (u32)man->heapId);
  RegisterOptions(k, (u32)man->heapId);
  SetStates(k->optionStates, SEARCH_SUB_OPTIONS, STATE_IDLE);
  NewGrid(k, (u32)man->heapId);
  JumpTo(k, (s32)VoskzuvSearch_GetFilterMethod(Search(k)) + 1);
  SetStates(k->mainStates, SEARCH_SUB_MAIN, STATE_START);
  man->work = k;
  return 1;
}

int SearchSubDataUpdate(VoskzuvDataMan *man, void *data) {
  const SearchSubData *d = (const SearchSubData *)data;
  SearchSubControls *k = (SearchSubControls *)man->work;
  if (man->exit) return 1;
  // Outside the selecting state nothing advances, a fade in progress included; the display runs
  // its fades under the same condition.
  if (man->unchanged || !k || VoskzuvSearch_GetScreenState(d->searchScreen) != SEARCH_SCREEN_SELECTING) return 0;
  const s32 method = (s32)VoskzuvSearch_GetFilterMethod(d->searchScreen);
  switch (man->state) {
    case STEP_RUN:
      if (method == k->shownMethod && k->builtPage == k->requestedPage) {
        HandleTouch(k);
        // Keys come after touch because HandleTouch resets the states; the other way round a key
        // press would not show.
        if (VoskzuvSort_KeyInputState(d->sortData) == KEYS_ON_PAGE) HandleKeys(k);
        ApplyPresses(k);
        return 0;
      }
      PostFade(k, SEARCH_FADE_OUT);
      // HandleTouch does not run during the swap, so the buttons are released by hand here and the
      // new method is marked at once.
      SetStates(k->mainStates, SEARCH_SUB_MAIN, STATE_IDLE);
      MarkMethod(k);
      man->state = STEP_FADE_OUT;
      return 0;
    case STEP_FADE_OUT:
      if (k->done) man->state = STEP_SWAP;
      return 0;
    case STEP_SWAP: {
      const s32 before = k->shownMethod;
      // Both fields change before the rebuild, since the touch areas and the grid are derived from
      // them through ListOf. The display also compares them with its own copies to know when to
      // rebuild the sprites.
      k->shownMethod = method;
      k->builtPage = k->requestedPage;
      UnregisterOptions(k);
      RegisterOptions(k, (u32)man->heapId);
      FreeGrid(k);
      NewGrid(k, (u32)man->heapId);
      k->optionPress = SEARCH_SUB_NO_PRESS;
      if (method != before) JumpTo(k, method + 1);
      PostFade(k, SEARCH_FADE_IN);
      // Marks of the old list would land on unrelated options of the new one. The current values
      // are marked again when HandleTouch resumes.
      SetStates(k->optionStates, SEARCH_SUB_OPTIONS, STATE_IDLE);
      man->state = STEP_FADE_IN;
      return 0;
    }
    case STEP_FADE_IN:
      if (k->done) man->state = STEP_BACK;
      return 0;
    default: man->state = STEP_RUN; return 0;
  }
}

int SearchSubDataExit(VoskzuvDataMan *man, void *) {
  SearchSubControls *k = (SearchSubControls *)man->work;
  // The touch handlers were given a pointer to the controls, so they are released before the block
  // itself.
  if (k) {
    if (k->mainActions) TouchScreenActions_Free(k->mainActions);
    UnregisterOptions(k);
    FreeGrid(k);
    Heap_Free(k);
  }
  man->work = nullptr;
  return 1;
}

}  // namespace

s32 SearchSub_OptionList(s32 method, s32 page) {
  switch (method) {
    case SEARCH_METHOD_ORDER: return SEARCH_LIST_ORDER;
    case SEARCH_METHOD_NAME: return SEARCH_LIST_NAME;
    // The page counts for types alone, and a change of method does not reset it, so coming back to
    // the types shows the page last left.
    case SEARCH_METHOD_TYPE: return page ? SEARCH_LIST_TYPE_SECOND : SEARCH_LIST_TYPE_FIRST;
    default: return SEARCH_LIST_FORM;
  }
}

u32 SearchSub_OptionCount(s32 list) {
  static constexpr u8 kCounts[5] = {6, 10, 11, 10, 15};
  return list >= 0 && list < 5 ? kCounts[list] : 0;
}

void SearchSub_Init(VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId) {
  const VoskzuvDataFunc steps[3] = {SearchSubDataEnter, SearchSubDataUpdate, SearchSubDataExit};
  const VoskzuvGraphicsFunc drawing[3] = {SearchSubGraphicsEnter, SearchSubGraphicsUpdate, SearchSubGraphicsExit};
  if (!VoskzuvScreen_Alloc(screen, heapId, sizeof(SearchSubData), sizeof(SearchSubGraphics), 0, steps, drawing))
    return;
  // The steps reach the rest of the application through these pointers; ownScreen is how PostFade
  // finds the graphics part that carries the fade command.
  SearchSubData *d = (SearchSubData *)screen->data;
  d->request = VoskzuvMain_GetUpperPageRequest(app);
  d->sortData = VoskzuvMain_GetSortData(app);
  d->searchScreen = VoskzuvMain_GetUpperScreen(app, 1);
  d->ownScreen = VoskzuvMain_GetTouchScreen(app, 1);
  ((SearchSubGraphics *)screen->graphics)->graphics = VoskzuvMain_GetGraphicData(app);
}

void SearchSub_Free(VoskzuvScreen *screen) {
  if (!screen->data || !screen->graphics) ErrorHandling_AssertFail();
  VoskzuvScreen_Free(screen);
}

}  // namespace QZ_NS
