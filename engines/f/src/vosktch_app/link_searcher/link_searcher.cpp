// The link searcher app, in an overlay of its own: the scan follows the
// link layer from starting to scanning to ending, the counts are taken
// once a scan has run a second and every half second after, and a new
// scan waits for the last one to end.
#include "f/link_searcher.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/field_system.h"
#include "f/heap.h"
#include "f/map_header.h"
#include "f/overworld_state.h"
#include "f/services.h"
#include "f/touch_screen.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

// The link types each category sums (the union room's first, then the
// underground's), from the ROM.
QZ_MACHDATA static LinkSearcherCategory linkTypes[LINK_SEARCHER_CATEGORIES];
QZ_ASSET(QZ_GAME_CODE, "link_searcher_UpdateLinkSearchResults.linkTypes", linkTypes, "u8*8,u32")

namespace {

using App = VosktchLinkSearcher;

enum : u32 {
  FIRST_RESULTS_FRAMES = 60,
  REFRESH_FRAMES = 30,
  UNUSABLE_FRAMES = 60,
  SE_REFUSED = 1646,
  SCREEN_LEFT = 16,
  SCREEN_RIGHT = 206,
  SCREEN_TOP = 16,
  SCREEN_BOTTOM = 174,
};

void StartTask(App *a, u32 id) { VosktchLinkSearcherGraphics_StartTask(a->graphics, id); }

// A touch that began this frame on the app's screen, while no field task runs.
bool ScreenIsPressed(App *a) {
  if (VosktechSystem_IsRunningTask(a->system)) return false;
  u32 x, y;
  if (!TouchScreen_GetTapState(&x, &y)) return false;
  return x >= SCREEN_LEFT && x <= SCREEN_RIGHT && y >= SCREEN_TOP && y <= SCREEN_BOTTOM;
}

bool CheckPlayerMoving(App *a) {
  return VosktechSystem_IsRunningTask(a->system) || VosktchSystem_IsPlayerMoving(a->system);
}

void UpdateCommState(App *a) {
  switch (a->scanState) {
  case LINK_SEARCHER_SCAN_STARTING:
    if (CommManager_IsVosktchSearching()) a->scanState = LINK_SEARCHER_SCAN_SCANNING;
    break;
  case LINK_SEARCHER_SCAN_SCANNING:
    if (!a->stopRequested) break;
    a->scanState = LINK_SEARCHER_SCAN_ENDING;
    CommManager_EndVosktchLinkSearch();
    a->stopRequested = 0;
    break;
  case LINK_SEARCHER_SCAN_ENDING:
    if (!CommSys_IsInitialized()) a->scanState = LINK_SEARCHER_SCAN_IDLE;
    break;
  }
}

void StartLinkSearch(App *a) {
  if (a->scanState != LINK_SEARCHER_SCAN_IDLE) return;
  CommManager_InitializeVosktchLinkSearch(VosktchSystem_GetSaveData(a->system));
  a->scanState = LINK_SEARCHER_SCAN_STARTING;
}
void StopLinkSearch(App *a) { a->stopRequested = 1; }
bool LinkResultsReady(const App *a) { return a->scanState == LINK_SEARCHER_SCAN_SCANNING; }

// Whether any count changed; nearby counts show at most 99.
bool UpdateLinkSearchResults(App *a) {
  bool changed = false;
  for (u32 c = 0; c < LINK_SEARCHER_CATEGORIES; c++) {
    const LinkSearcherCategory &category = linkTypes[c];
    u32 sum = 0;
    for (u32 i = 0; i < category.count && i < LINK_SEARCHER_MAX_TYPES; i++)
      sum += CommServerClient_CountPlayersOfType(category.types[i]);
    if (sum > 99) sum = 99;
    if (sum != a->counts[c]) a->counts[c] = sum, changed = true;
  }
  return changed;
}

void ChangeState(App *a, u8 state) { VosktchApp_ChangeState(a, state, LINK_SEARCHER_STATE_UNLOAD); }

bool Leaving(App *a) {
  if (!a->exitRequested) return false;
  ChangeState(a, LINK_SEARCHER_STATE_UNLOAD);
  return true;
}

void BackToIntro(App *a) {
  StartTask(a, LINK_SEARCHER_GFX_INTRO);
  ChangeState(a, LINK_SEARCHER_STATE_INTRO);
}

BOOL Init(App *a, VosktchSystem *system, u32) {
  for (u32 &c : a->counts) c = 0;
  a->system = system;
  a->timer = 0;
  a->scanState = LINK_SEARCHER_SCAN_IDLE;
  a->stopRequested = 0;
  if (!VosktchLinkSearcherGraphics_New(&a->graphics, a->counts)) return FALSE;
  a->state = a->subState = a->exitRequested = 0;
  return TRUE;
}

void Free(App *a) {
  VosktchLinkSearchGraphics_Free(a->graphics);
  Heap_Free(a);
}

BOOL State_LoadApp(App *a) {
  return VosktchApp_StateLoad(a, VosktchLinkSearcherGraphics_StartTask, VosktchLinkSearcherGraphics_TaskIsNotActive,
                              LINK_SEARCHER_STATE_INTRO, LINK_SEARCHER_STATE_UNLOAD);
}

// A tap while the last scan still ends is refused.
BOOL State_OnIntroScreen(App *a) {
  if (Leaving(a) || !ScreenIsPressed(a)) return FALSE;
  if (a->scanState != LINK_SEARCHER_SCAN_IDLE) {
    VosktchSystem_PlaySoundEffect(SE_REFUSED);
    return FALSE;
  }
  StartTask(a, LINK_SEARCHER_GFX_SEARCHING);
  const FieldSystem *fs = VosktchSystem_GetFieldSystem(a->system);
  const bool centre = fs && fs->location && MapHeader_IsVoskelCenter2((u32)fs->location->mapId);
  ChangeState(a, centre ? LINK_SEARCHER_STATE_UNUSABLE : LINK_SEARCHER_STATE_RESULTS);
  return FALSE;
}

// The first counts no sooner than a second after the tap, then every half
// second, redrawn only when one changed.
BOOL State_ShowResults(App *a) {
  if (Leaving(a)) return FALSE;
  switch (a->subState) {
  case 0:
    StartLinkSearch(a);
    a->timer = 0;
    a->subState = 1;
    break;
  case 1:
    if (CheckPlayerMoving(a)) {
      ChangeState(a, LINK_SEARCHER_STATE_DONT_MOVE);
      break;
    }
    if (a->timer < FIRST_RESULTS_FRAMES) a->timer++;
    if (!LinkResultsReady(a) || a->timer < FIRST_RESULTS_FRAMES) break;
    UpdateLinkSearchResults(a);
    StartTask(a, LINK_SEARCHER_GFX_RESULTS);
    a->timer = 0;
    a->subState = 2;
    break;
  default:
    if (CheckPlayerMoving(a) || ScreenIsPressed(a)) {
      StopLinkSearch(a);
      BackToIntro(a);
      break;
    }
    if (++a->timer < REFRESH_FRAMES) break;
    a->timer = 0;
    if (UpdateLinkSearchResults(a)) StartTask(a, LINK_SEARCHER_GFX_RESULTS);
    break;
  }
  return FALSE;
}

BOOL State_UnusableError(App *a) {
  if (Leaving(a)) return FALSE;
  switch (a->subState) {
  case 0:
    a->timer = 0;
    a->subState = 1;
    [[fallthrough]];
  case 1:
    if (++a->timer < UNUSABLE_FRAMES) break;
    StartTask(a, LINK_SEARCHER_GFX_UNUSABLE);
    a->subState = 2;
    break;
  default:
    if (ScreenIsPressed(a)) BackToIntro(a);
    break;
  }
  return FALSE;
}

BOOL State_DontMoveError(App *a) {
  if (Leaving(a)) return FALSE;
  if (a->subState == 0) {
    StopLinkSearch(a);
    StartTask(a, LINK_SEARCHER_GFX_DONT_MOVE);
    a->subState = 1;
  } else if (ScreenIsPressed(a)) {
    BackToIntro(a);
  }
  return FALSE;
}

// The screen goes only once the link layer is down.
BOOL State_UnloadApp(App *a) {
  switch (a->subState) {
  case 0:
    StopLinkSearch(a);
    a->subState = 1;
    [[fallthrough]];
  case 1:
    if (a->scanState != LINK_SEARCHER_SCAN_IDLE) break;
    StartTask(a, LINK_SEARCHER_GFX_FREE);
    a->subState = 2;
    break;
  default:
    return VosktchLinkSearcherGraphics_NoActiveTasks(a->graphics);
  }
  return FALSE;
}

// The scan follows the link layer before each state runs.
template <BOOL (*state)(App *)>
BOOL Scanned(App *a) {
  UpdateCommState(a);
  return state(a);
}

}  // namespace

QZ_MACHDATA static BOOL (*sStateFuncs[LINK_SEARCHER_STATE_COUNT])(VosktchLinkSearcher *) = {
    Scanned<State_LoadApp>,        Scanned<State_OnIntroScreen>, Scanned<State_ShowResults>,
    Scanned<State_UnusableError>,  Scanned<State_DontMoveError>, Scanned<State_UnloadApp>};

VOSKTCH_APP_REGISTRATION(0124, (VosktchApp_NewApp<App, sStateFuncs, Free, Init>), VosktchApp_Exit<App>)

}  // namespace QZ_NS
