// The creature index's search settings and the search sequence: every
// visit starts with all settings cleared; a search closes the shutter,
// shows the searching message for 33 frames, then sorts the index by the
// settings. A result goes back to the list on its first entry; an empty
// one reopens the settings as they were.
#include "f/voskzuv_search.h"

#include "f/heap.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/voskzuv_list.h"
#include "f/voskzuv_main.h"
#include "f/voskzuv_sort.h"

namespace QZ_NS {

namespace {

enum : u32 {
  MASK_LIST = 2,
  SOUND_SEARCH = 1535,
  // The timer is tested after its decrement, so 4 gives five updates: 3, 2, 1, 0, then -1. The
  // display compares the timer with its own constants of the same values, so both files must
  // change together.
  CLOSING_FRAMES = 4,
  SEARCHING_FRAMES = 32,
  WORK_BYTES = 4,
};

enum : s32 { STEP_IDLE = 0, STEP_CLOSING = 1, STEP_SEARCHING = 2, STEP_SEARCH = 3, STEP_REOPENING = 4 };

// Asserts on a missing screen or missing data and still returns null, so each caller tests the
// result before using it.
VoskzuvSearchSettings *Settings(const VoskzuvScreen *screen) {
  VoskzuvSearchSettings *s = screen ? (VoskzuvSearchSettings *)screen->data : nullptr;
  if (!s) ErrorHandling_AssertFail();
  return s;
}

// A setting inside its range is taken; any other is asserted and dropped.
void Set(VoskzuvScreen *screen, u32 VoskzuvSearchSettings::*field, u32 value, u32 count) {
  VoskzuvSearchSettings *s = Settings(screen);
  if (!s) return;
  // The count is exclusive, and the compare is unsigned, so a negative number passed in arrives as
  // a huge value and is dropped too.
  if (value >= count) {
    ErrorHandling_AssertFail();
    return;
  }
  s->*field = value;
}

// Gives 0 when there are no settings, which a caller can't tell from a stored 0.
u32 Get(const VoskzuvScreen *screen, u32 VoskzuvSearchSettings::*field) {
  const VoskzuvSearchSettings *s = Settings(screen);
  return s ? s->*field : 0;
}

// Allocates first: if that fails it returns 0 with the settings untouched.
int ResetSearchSettings(VoskzuvDataMan *man, void *data) {
  VoskzuvSearchSettings *s = (VoskzuvSearchSettings *)data;
  void *work = Heap_Alloc((u32)man->heapId, WORK_BYTES);
  if (!work) {
    ErrorHandling_AssertFail();
    return 0;
  }
  *(u32 *)work = 0;
  man->work = work;
  // Fields are cleared one by one because the same struct holds the request, sort and list
  // pointers filled in at set-up, which have to survive.
  s->filterMethod = s->sortOrder = s->filterName = s->filterType[0] = s->filterType[1] = s->filterForm = 0;
  s->searchRequested = s->requestKind = 0;
  s->screenState = SEARCH_SCREEN_SELECTING;
  return 1;
}

// On a result man->state stays at STEP_SEARCH, and the raised list bit keeps later updates from
// sorting again. On an empty one the filters are left alone and only the request is dropped.
void RunSearch(VoskzuvDataMan *man, VoskzuvSearchSettings *s) {
  VoskzuvSortData *sort = s->sortData;
  const BOOL found = VoskzuvSort_Sort(sort, s->sortOrder, s->filterName, s->filterType[0], s->filterType[1],
                                      s->filterForm, (u32)VoskzuvSort_IsNationalZuv(sort), (u32)man->heapId, TRUE);
  if (found) {
    *s->request |= MASK_LIST;
    VoskzuvSort_SetCurrentValues(sort, 0);
    sort->filtered = 1;
    if (s->listData) s->listData->fromSearch = 1;
    return;
  }
  // Without this the idle step would find the old request after the reopening and start the same
  // search again.
  s->searchRequested = s->requestKind = 0;
  // Stays set through the reopening and is cleared by the first idle update after it, so the
  // display must pick it up between those two updates.
  s->emptyResult = 1;
  s->screenState = SEARCH_SCREEN_REOPENING;
  s->screenTimer = CLOSING_FRAMES;
  man->state = STEP_REOPENING;
}

int UpdateScreenState(VoskzuvDataMan *man, void *data) {
  VoskzuvSearchSettings *s = (VoskzuvSearchSettings *)data;
  // Tested before unchanged, so an exit goes through even while the steps and timers are held.
  if (man->exit) return 1;
  if (man->unchanged) return 0;
  switch (man->state) {
    case STEP_IDLE:
      s->emptyResult = 0;
      if (s->searchRequested != 1) break;
      // Leaving keeps both the idle step and the request, so later updates come through here again
      // until exit is set.
      if (s->requestKind == SEARCH_LEAVE) {
        *s->request |= MASK_LIST;
        s->screenState = SEARCH_SCREEN_LEAVING;
      } else {
        s->screenState = SEARCH_SCREEN_CLOSING;
        s->screenTimer = CLOSING_FRAMES;
        man->state = STEP_CLOSING;
      }
      break;
    case STEP_CLOSING:
      if (--s->screenTimer < 0) {
        s->screenState = SEARCH_SCREEN_SEARCHING;
        s->screenTimer = SEARCHING_FRAMES;
        Sound_PlayEffect(SOUND_SEARCH);
        man->state = STEP_SEARCHING;
      }
      break;
    case STEP_SEARCHING:
      // Counts from 32 down to -1. The screen state stays at searching afterwards, so the display
      // still sees -1 while the sort is due.
      if (--s->screenTimer < 0) man->state = STEP_SEARCH;
      break;
    case STEP_SEARCH:
      // A result waits here for the switch back to the list.
      if (!(*s->request & MASK_LIST)) RunSearch(man, s);
      break;
    case STEP_REOPENING:
      if (--s->screenTimer < 0) {
        s->screenState = SEARCH_SCREEN_SELECTING;
        s->screenTimer = 0;
        man->state = STEP_IDLE;
      }
      break;
    default: ErrorHandling_AssertFail(); break;
  }
  return 0;
}

// The work is null if its allocation failed; clearing the pointer keeps a second call from freeing
// it twice.
int ExitSearchSettings(VoskzuvDataMan *man, void *) {
  if (man->work) Heap_Free(man->work);
  man->work = nullptr;
  return 1;
}

}  // namespace

// Both function tables run in the order enter, update, exit. The pointers can be filled in only
// after the allocation, since they live in the blocks it creates.
void VoskzuvSearch_TransitionFunctions(VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId) {
  const VoskzuvDataFunc steps[3] = {ResetSearchSettings, UpdateScreenState, ExitSearchSettings};
  const VoskzuvGraphicsFunc drawing[3] = {EnterVoskzuvSearch, UpdateDisplay, ExitVoskzuvSearch};
  if (!VoskzuvScreen_Alloc(screen, heapId, sizeof(VoskzuvSearchSettings), sizeof(VoskzuvSearchGraphics), 1, steps,
                           drawing))
    return;
  VoskzuvSearchSettings *s = (VoskzuvSearchSettings *)screen->data;
  s->request = VoskzuvMain_GetUpperPageRequest(app);
  s->sortData = VoskzuvMain_GetSortData(app);
  // The data pointer is copied once here, so the list's screen must already have its data;
  // RunSearch skips the list if this was null.
  s->listData = (VoskzuvListMainData *)VoskzuvMain_GetUpperScreen(app, 0)->data;
  ((VoskzuvSearchGraphics *)screen->graphics)->graphics = VoskzuvMain_GetGraphicData(app);
  // The same bit that the update steps raise in the shared request to go back to the list.
  VoskzuvTransition_InitToList(heapId, &screen->transitions[0], app, MASK_LIST);
}

void VoskzuvSearch_FreeData(VoskzuvScreen *screen) {
  if (!screen->data || !screen->graphics || !screen->transitions) ErrorHandling_AssertFail();
  VoskzuvScreen_Free(screen);
}

void VoskzuvSearch_SetFilterMethod(VoskzuvScreen *screen, u32 method) {
  Set(screen, &VoskzuvSearchSettings::filterMethod, method, SEARCH_METHODS);
}
u32 VoskzuvSearch_GetFilterMethod(const VoskzuvScreen *screen) {
  return Get(screen, &VoskzuvSearchSettings::filterMethod);
}
void VoskzuvSearch_SetSortOrder(VoskzuvScreen *screen, u32 order) {
  Set(screen, &VoskzuvSearchSettings::sortOrder, order, SEARCH_ORDERS);
}
u32 VoskzuvSearch_GetSortOrder(const VoskzuvScreen *screen) { return Get(screen, &VoskzuvSearchSettings::sortOrder); }
void VoskzuvSearch_SetFilterName(VoskzuvScreen *screen, u32 name) {
  Set(screen, &VoskzuvSearchSettings::filterName, name, SEARCH_NAMES);
}
u32 VoskzuvSearch_GetFilterName(const VoskzuvScreen *screen) {
  return Get(screen, &VoskzuvSearchSettings::filterName);
}
// Does its own range check because Set takes a pointer to a single u32 member and can't reach an
// array element. Any slot other than 0 counts as the second.
void VoskzuvSearch_SetFilterType(VoskzuvScreen *screen, u32 type, u32 slot) {
  VoskzuvSearchSettings *s = Settings(screen);
  if (!s) return;
  if (type >= SEARCH_TYPES) {
    ErrorHandling_AssertFail();
    return;
  }
  s->filterType[slot == 0 ? 0 : 1] = type;
}
u32 VoskzuvSearch_GetFilterType(const VoskzuvScreen *screen, u32 slot) {
  const VoskzuvSearchSettings *s = Settings(screen);
  return s ? s->filterType[slot == 0 ? 0 : 1] : 0;
}
void VoskzuvSearch_SetFilterForm(VoskzuvScreen *screen, u32 form) {
  Set(screen, &VoskzuvSearchSettings::filterForm, form, SEARCH_FORMS);
}
u32 VoskzuvSearch_GetFilterForm(const VoskzuvScreen *screen) {
  return Get(screen, &VoskzuvSearchSettings::filterForm);
}
// Only records the request; UpdateScreenState acts on it in its idle step. SEARCH_RUN is itself a
// valid kind, hence the inclusive limit.
void VoskzuvSearch_SetFilteredState(VoskzuvScreen *screen, u32 kind) {
  VoskzuvSearchSettings *s = Settings(screen);
  if (!s) return;
  if (kind > SEARCH_RUN) {
    ErrorHandling_AssertFail();
    return;
  }
  s->searchRequested = 1;
  s->requestKind = kind;
}
u32 VoskzuvSearch_GetFilteredState(const VoskzuvScreen *screen) {
  return Get(screen, &VoskzuvSearchSettings::requestKind);
}
u32 VoskzuvSearch_GetScreenState(const VoskzuvScreen *screen) {
  return Get(screen, &VoskzuvSearchSettings::screenState);
}
// Read directly since the timer is signed and Get handles u32 members; it can be -1 once the
// searching count has run out.
s32 VoskzuvSearch_GetScreenTimer(const VoskzuvScreen *screen) {
  const VoskzuvSearchSettings *s = Settings(screen);
  return s ? s->screenTimer : 0;
}

}  // namespace QZ_NS
