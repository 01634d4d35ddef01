// The creature index application: a process manager of its own runs one
// screen at a time, a table of states starts each screen with its record
// and reads the screen's result to choose the next. The species list, the
// search criteria and a habitat area's species live here across screens.
#include "m2/voskzuv_app.h"

#include <cstring>

#include "base/machine_mem.h"

#include "m2/game_data.h"
#include "m2/season.h"
#include "m2/voskzuv.h"
#include "m2/voskzuv_habitat.h"

namespace QZ_NS {

// The values index sVoskzuvStates, so both orders must match. A screen's state is followed by the
// one that reads its result; ST_END has no function because Voskzuv_Main stops before the lookup.
enum : u32 {
  ST_WAIT = 0,
  ST_OPEN,
  ST_AFTER_OPEN,
  ST_LIST,
  ST_AFTER_LIST,
  ST_DETAIL,
  ST_AFTER_DETAIL,
  ST_SEARCH,
  ST_AFTER_SEARCH,
  ST_HABITAT,
  ST_AFTER_HABITAT,
  ST_AWARDS,
  ST_AFTER_AWARDS,
  ST_END,
};

// The save's mode field has room for 3, which no index shows: an imported
// save's 3 reads as the regional index.
static u32 IndexMode(VoskZuvSave *voskzuv) {
  const u32 mode = VoskZuv_GetMode(voskzuv);
  return mode > VOSKZUV_MODE_HABITAT ? VOSKZUV_MODE_REGIONAL : mode;
}

static void *NewParam(VoskzuvWork *w, u32 size) {
  // There is one slot for the running screen's record, so the state that reads the result must
  // free it before another screen starts.
  w->subParam = QJL_HeapAlloc(VOSKZUV_HEAP, size, TRUE);
  return w->subParam;
}

static void FreeParam(VoskzuvWork *w) {
  if (w->subParam) QJL_HeapFree(w->subParam);
  w->subParam = nullptr;
}

static VoskzuvHabitatSave *HabitatSave(VoskzuvWork *w) {
  return SaveControl_GetVoskzuvHabitatSave(GameData_GetSaveControl(w->param->gameData));
}

static VoskZuvSave *Index(VoskzuvWork *w) { return w->param->voskzuv; }

static void Rebuild(VoskzuvWork *w) {
  // The old list goes first because the new pointer overwrites it. A caller that wants another
  // mode must set it before this call, as the list is made from the index save.
  Voskzuv_FreeList(w);
  w->listCount = VoskzuvCommon_CreateList(Index(w), &w->list, VOSKZUV_HEAP);
}

static void LeaveHabitatMode(VoskzuvWork *w) {
  if (IndexMode(Index(w)) == VOSKZUV_MODE_HABITAT) VoskZuv_SetMode(Index(w), VOSKZUV_MODE_REGIONAL);
}

static u32 End(VoskzuvWork *w, u32 exitToField) {
  w->param->exitToField = (u16)exitToField;
  return ST_END;
}

u32 Voskzuv_SetNextState(VoskzuvWork *work, u32 state) {
  // The caller returns the ST_WAIT given back here, so the table idles until the queued screen
  // ends and then moves to this state.
  work->nextState = state;
  return ST_WAIT;
}

void Voskzuv_FreeList(VoskzuvWork *work) {
  if (work->list) QJL_HeapFree(work->list);
  work->list = nullptr;
}

void Voskzuv_FreeHabitatList(VoskzuvWork *work) {
  if (work->habitatSpecies) QJL_HeapFree(work->habitatSpecies);
  work->habitatSpecies = nullptr;
}

// ---------------------------------------------------------------- states

static u32 StateWaitProc(VoskzuvWork *w) { return w->procStatus == 1 ? ST_WAIT : w->nextState; }

static u32 StateOpen(VoskzuvWork *w) {
  // On the heap because the screen uses the record over many frames; StateAfterOpen reads the
  // result and frees it.
  auto *p = (VoskzuvOpenParam *)NewParam(w, sizeof(VoskzuvOpenParam));
  p->gameData = w->param->gameData;
  p->playerInfo = w->param->playerInfo;
  QueueGameProc(w->procMgr, VOSKZUV_OVERLAY_OPEN, &VOSKZUV_OPEN_PROC_FUNCTIONS, p);
  return Voskzuv_SetNextState(w, ST_AFTER_OPEN);
}

static u32 StateAfterOpen(VoskzuvWork *w) {
  const u32 result = ((VoskzuvOpenParam *)w->subParam)->result;
  FreeParam(w);
  switch (result) {
  case 0: return End(w, 0);
  case 1: return End(w, 1);
  default: return IndexMode(Index(w)) == VOSKZUV_MODE_HABITAT ? ST_AWARDS : ST_LIST;
  }
}

static u32 StateList(VoskzuvWork *w) {
  auto *p = (VoskzuvListParam *)NewParam(w, sizeof(VoskzuvListParam));
  p->gameData = w->param->gameData;
  p->voskzuv = Index(w);
  // Done before the first-place test below, which reads the same index save.
  LeaveHabitatMode(w);
  p->isSearchResult = w->isSearchResult;
  // The regional order's first place stays hidden until its species is met.
  if (w->isSearchResult || VoskzuvCommon_IsFirstShown(Index(w)) || w->listCount == 0) {
    p->list = w->list;
    p->count = w->listCount;
  } else {
    // Skips one entry without moving w->list, which is still the pointer to free. Five species
    // give the screen four, from the second on. The empty case was taken above, so the count
    // cannot wrap to 65535.
    p->list = w->list + 1;
    p->count = (u16)(w->listCount - 1);
  }
  QueueGameProc(w->procMgr, VOSKZUV_OVERLAY_LIST, &VoskzuvList_ProcFunctions, p);
  return Voskzuv_SetNextState(w, ST_AFTER_LIST);
}

static u32 StateAfterList(VoskzuvWork *w) {
  const u32 result = ((VoskzuvListParam *)w->subParam)->result;
  FreeParam(w);
  switch (result) {
  case 0:
    // Leaving a search result returns to the full list; leaving the full list closes the
    // application.
    if (!w->isSearchResult) return End(w, 0);
    Rebuild(w);
    w->isSearchResult = 0;
    return ST_LIST;
  case 1: return End(w, 1);
  case 2: Rebuild(w); return ST_LIST;
  case 3: w->detailPage = 1; return ST_DETAIL;
  case 4:
    // The search starts over from the full list, not from the last result. isSearchResult keeps
    // its value until StateAfterSearch sets it for either way back to the list.
    if (w->isSearchResult == 1) Rebuild(w);
    return ST_SEARCH;
  case 5: return ST_AWARDS;
  default: return End(w, 0);
  }
}

static u32 StateDetail(VoskzuvWork *w) {
  // The detail screen borrows one of two lists owned by the work, so the list must stay allocated
  // until StateAfterDetail has read the chosen entry.
  u16 *list = w->fromHabitat == 1 ? w->habitatSpecies : w->list;
  const u16 count = w->fromHabitat == 1 ? w->habitatSpeciesCount : w->listCount;
  // Nothing to show (a save with nothing seen): the list screen comes instead.
  if (count == 0 || !list) {
    if (w->fromHabitat == 1) Voskzuv_FreeHabitatList(w);
    w->fromHabitat = 0;
    if (!w->list) Rebuild(w);
    return ST_LIST;
  }
  const u32 last = VoskZuv_GetLastSpecies(Index(w));
  auto *p = (VoskzuvDetailParam *)NewParam(w, sizeof(VoskzuvDetailParam));
  p->gameData = w->param->gameData;
  p->page = w->detailPage;
  p->index = 0;
  p->listMode = w->fromHabitat;
  p->list = list;
  p->count = count;
  // Opens on the species last viewed; if the list does not hold it, the index stays 0.
  for (u32 i = 0; i < count; i++)
    if (list[i] == last) {
      p->index = (u16)i;
      break;
    }
  QueueGameProc(w->procMgr, VOSKZUV_OVERLAY_DETAIL, &VOSKZUV_DETAIL_PROC_FUNCTIONS, p);
  return Voskzuv_SetNextState(w, ST_AFTER_DETAIL);
}

static u32 StateAfterDetail(VoskzuvWork *w) {
  auto *p = (VoskzuvDetailParam *)w->subParam;
  const u32 result = p->result;
  // Cleared before the switch, where result 0 sets it again: it then tells StateAfterHabitat to
  // return to the detail screen.
  if (w->fromHabitat == 0) w->habitatFromDetail = 0;
  // An index the detail left past its list reads as its first entry.
  if (p->list && p->count) VoskZuv_SetLastSpecies(Index(w), p->list[p->index < p->count ? p->index : 0]);
  FreeParam(w);
  u32 next;
  switch (result) {
  case 0: w->habitatFromDetail = 1; next = ST_HABITAT; break;
  case 2:
    w->param->exitToField = 0;
    // Going back leads to where the detail screen was opened from: the species list or the habitat
    // screen.
    if (w->fromHabitat == 0) {
      LeaveHabitatMode(w);
      next = ST_LIST;
    } else {
      next = ST_HABITAT;
    }
    break;
  default: next = End(w, 1); break;
  }
  // Only now, as the last species was read from this list above.
  if (w->fromHabitat == 1) Voskzuv_FreeHabitatList(w);
  return next;
}

static u32 StateSearch(VoskzuvWork *w) {
  auto *p = (VoskzuvSearchParam *)NewParam(w, sizeof(VoskzuvSearchParam));
  p->gameData = w->param->gameData;
  p->voskzuv = Index(w);
  // Points into the work, so the criteria chosen stay in place for the next search.
  p->criteria = &w->criteria;
  p->list = nullptr;
  p->count = 0;
  QueueGameProc(w->procMgr, VOSKZUV_OVERLAY_SEARCH, &VoskzuvSearch_ProcFunctions, p);
  return Voskzuv_SetNextState(w, ST_AFTER_SEARCH);
}

static u32 StateAfterSearch(VoskzuvWork *w) {
  auto *p = (VoskzuvSearchParam *)w->subParam;
  const u32 result = p->result;
  // Taken out before the record is freed. The list now belongs to this application: it is either
  // kept as w->list or freed below.
  u16 *list = p->list;
  const u16 count = p->count;
  FreeParam(w);
  switch (result) {
  case 0:
    Voskzuv_FreeList(w);
    LeaveHabitatMode(w);
    w->list = list;
    // A search without a list counts as zero species, whatever count it left.
    w->listCount = list ? count : 0;
    w->isSearchResult = 1;
    return ST_LIST;
  case 1:
    // The species list already held stays in use, so the search's own list is dropped.
    if (list) QJL_HeapFree(list);
    LeaveHabitatMode(w);
    w->isSearchResult = 0;
    return ST_LIST;
  default:
    if (list) QJL_HeapFree(list);
    return End(w, 1);
  }
}

static u32 StateHabitat(VoskzuvWork *w) {
  auto *p = (VoskzuvHabitatParam *)NewParam(w, sizeof(VoskzuvHabitatParam));
  p->gameData = w->param->gameData;
  VoskzuvCommon_BuildHabitatList(HabitatSave(w), p, w->habitatFromDetail == 1);
  QueueGameProc(w->procMgr, VOSKZUV_OVERLAY_HABITAT, &VoskzuvHabitat_ProcFunctions, p);
  return Voskzuv_SetNextState(w, ST_AFTER_HABITAT);
}

static u32 StateAfterHabitat(VoskzuvWork *w) {
  const u32 result = ((VoskzuvHabitatParam *)w->subParam)->result;
  FreeParam(w);
  switch (result) {
  case 0: w->fromHabitat = 0; return End(w, 1);
  case 1:
    w->fromHabitat = 0;
    // Opened from a species' detail, the habitat screen returns there on page 2; otherwise it
    // returns to the area list, and the mode is stored so that the index opens there next time.
    if (w->habitatFromDetail == 1) {
      w->detailPage = 2;
      return ST_DETAIL;
    }
    VoskZuv_SetMode(Index(w), VOSKZUV_MODE_HABITAT);
    return ST_AWARDS;
  case 2:
    w->detailPage = 1;
    w->fromHabitat = 1;
    // Frees an earlier area's list before the load overwrites its pointer.
    Voskzuv_FreeHabitatList(w);
    w->habitatSpeciesCount = VoskzuvCommon_LoadHabitatSpecies(Index(w), HabitatSave(w), &w->habitatSpecies, VOSKZUV_HEAP);
    return ST_DETAIL;
  default: w->fromHabitat = 0; return End(w, 1);
  }
}

static u32 StateAwards(VoskzuvWork *w) {
  auto *p = (VoskzuvAreaListParam *)NewParam(w, sizeof(VoskzuvAreaListParam));
  p->gameData = w->param->gameData;
  // Both lists are given up before the area list runs. The results that lead to the species list
  // therefore rebuild it first, after setting the mode.
  Voskzuv_FreeList(w);
  w->listCount = 0;
  Voskzuv_FreeHabitatList(w);
  VoskzuvCommon_BuildHabitatSummary(HabitatSave(w), p);
  QueueGameProc(w->procMgr, VOSKZUV_OVERLAY_AREA_LIST, &VoskzuvAreaList_ProcFunctions, p);
  return Voskzuv_SetNextState(w, ST_AFTER_AWARDS);
}

static u32 StateAfterAwards(VoskzuvWork *w) {
  const u32 result = ((VoskzuvAreaListParam *)w->subParam)->result;
  FreeParam(w);
  switch (result) {
  case 0: return End(w, 1);
  case 1: return End(w, 0);
  case 2:
    // A habitat opened from the area list starts at the current season and type 0, as at start-up,
    // not at what was viewed last.
    VoskzuvHabitatSave_SetSeason(HabitatSave(w), Season_GetRealTime());
    VoskzuvHabitatSave_SetType(HabitatSave(w), 0);
    VoskZuv_SetMode(Index(w), VOSKZUV_MODE_HABITAT);
    return ST_HABITAT;
  case 3: VoskZuv_SetMode(Index(w), VOSKZUV_MODE_NATIONAL); Rebuild(w); return ST_LIST;
  case 4: VoskZuv_SetMode(Index(w), VOSKZUV_MODE_REGIONAL); Rebuild(w); return ST_LIST;
  default: return End(w, 1);
  }
}

QZ_MACHDATA static VoskzuvStateFunc sVoskzuvStates[VOSKZUV_STATE_COUNT] = {
    StateWaitProc,  StateOpen,        StateAfterOpen,  StateList,         StateAfterList,
    StateDetail,    StateAfterDetail, StateSearch,     StateAfterSearch,  StateHabitat,
    StateAfterHabitat, StateAwards,   StateAfterAwards, nullptr,
};

// ---------------------------------------------------------------- process

int Voskzuv_Init(QJL_Proc *proc, int *, void *param, void *) {
  // The work, the manager, the records and the lists come from this heap, so it is made first and
  // deleted last.
  QJL_HeapCreateChild(1, VOSKZUV_HEAP, VOSKZUV_HEAP_SIZE);
  auto *w = (VoskzuvWork *)QJL_ProcInitSubsystem(proc, sizeof(VoskzuvWork), VOSKZUV_HEAP);
  std::memset(w, 0, sizeof *w);
  w->param = (VoskzuvParam *)param;
  w->procMgr = CreateGameProcManager(VOSKZUV_HEAP);
  w->listCount = VoskzuvCommon_CreateList(Index(w), &w->list, VOSKZUV_HEAP);
  w->isSearchResult = 0;
  VoskzuvCommon_SelectSeen(Index(w), w->list, w->listCount);
  VoskzuvCommon_InitCriteria(Index(w), &w->criteria);
  VoskzuvHabitatSave_SetSeason(HabitatSave(w), Season_GetRealTime());
  VoskzuvHabitatSave_SetType(HabitatSave(w), 0);
  switch (w->param->startMode) {
  case 0: w->state = ST_OPEN; break;
  case 1: w->state = IndexMode(Index(w)) == VOSKZUV_MODE_HABITAT ? ST_AWARDS : ST_LIST; break;
  case 2: case 3: case 4: case 5:
    w->state = ST_DETAIL;
    // Start modes 2 to 5 open the detail screen on pages 1 to 4.
    w->detailPage = w->param->startMode - 1u;
    break;
  case 7: w->state = ST_AWARDS; break;
  case 8: w->state = ST_HABITAT; break;
  default: w->state = ST_SEARCH; break;
  }
  return 1;
}

int Voskzuv_Main(QJL_Proc *, int *, void *, void *work) {
  auto *w = (VoskzuvWork *)work;
  // Returning 1 ends the process and 0 asks for another frame.
  if (w->state >= ST_END) return 1;
  // The screen is updated before the state runs, so the wait state sees the end of a screen in the
  // same frame. One state runs per frame, and its return value is the next.
  w->procStatus = (u32)QJL_ProcMgrUpdate(w->procMgr);
  w->state = sVoskzuvStates[w->state](w);
  return 0;
}

int Voskzuv_Exit(QJL_Proc *proc, int *, void *, void *work) {
  auto *w = (VoskzuvWork *)work;
  // Everything taken from the application's heap is released before the heap itself. The free
  // helpers accept null, so it does not matter which lists or record are still held.
  Voskzuv_FreeList(w);
  Voskzuv_FreeHabitatList(w);
  FreeParam(w);
  FreeGameProcManager(w->procMgr);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(VOSKZUV_HEAP);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS VOSKZUV_PROC_FUNCTIONS = {Voskzuv_Init, Voskzuv_Main, Voskzuv_Exit};

} // namespace QZ_NS
