// The creature index's list page: the keys and buttons read into flags,
// the flags acted on a frame later, and the scroll through the display
// list with its speed-ups and page jumps.
#include "f/voskzuv_list.h"

#include <cmath>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/heap.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/system.h"
#include "f/voskzuv_main.h"
#include "f/voskzuv_sort.h"

namespace QZ_NS {

// The power of two the held keys' speed-up is scaled by.
QZ_MACHDATA static s32 sAccelerationExponent[1];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_list_sAccelerationExponent", sAccelerationExponent, "s32")

namespace {

enum : u32 {
  SOUND_CHOICE = 1501,
  SOUND_STEP = 1675,
  MASK_SEARCH = 1,
  MASK_ENTRY = 2,
  MASK_EXIT = 4,
  MASK_LIST_UPPER = 8,
  MASK_LIST = 16,
  TRANSITIONS = 5,
  PAGE_STEPS = 5,
};

// A step's whole length, so AdvanceStep ends a page-jump step in the same frame that PageJumpStep
// starts it, and the list moves one row a frame.
constexpr s32 FAST_SPEED = VOSKZUV_LIST_STEP_FRAMES;
// The largest speed-up whose four steps from the rest speed stay below a
// step's length.
constexpr float SAFE_FACTOR = 1.8f;

void ResetScroll(VoskzuvListMainData *d, VoskzuvListScroll *s) {
  d->scrollDir = VOSKZUV_SCROLL_NONE;
  s->stepDir = 0;
  s->speed = VOSKZUV_LIST_SPEED;
  s->stepsToBoost = VOSKZUV_LIST_BOOSTS;
  s->boostsLeft = VOSKZUV_LIST_BOOSTS;
}

// The counter falls to zero in AdvanceStep. stepDir marks a step in progress and is cleared when
// it ends; scrollDir stays set, as the display reads it to choose which way the wheel turns.
void StartStep(VoskzuvListMainData *d, VoskzuvListScroll *s, s32 dir) {
  d->scrollCounter = VOSKZUV_LIST_STEP_FRAMES;
  s->stepDir = dir;
  d->scrollDir = dir;
}

void ClearFlags(VoskzuvListMainData *d) {
  d->clearSearchFlag = d->exitFlag = d->entryFlag = d->switchFlag = d->searchFlag = 0;
}

void Leave(VoskzuvListMainData *d, u32 mask, s32 spriteCarried) {
  *d->request |= mask;
  d->skipFade = 0;
  d->spriteCarried = spriteCarried;
  d->moveState = VOSKZUV_LIST_LEAVING;
}

BOOL CurrentIsBlank(const VoskzuvSortData *sort) {
  const s32 i = VoskzuvSort_CurrentDisplayIndex(sort);
  return VoskzuvSort_DisplayIndexToStatusIndex(sort, i) == (s32)VOSKZUV_BLANK_ROW;
}

// The flags of the last frame, the first in precedence acted on.
BOOL ActOnFlags(VoskzuvListMainData *d, u32 heapId) {
  VoskzuvSortData *sort = d->sort;
  if (d->exitFlag) {
    Leave(d, MASK_EXIT, 0);
  } else if (d->clearSearchFlag) {
    // Kept before sorting, because the sort rebuilds the order; the cursor is then put back on the
    // same creature in the full list.
    const s32 species = VoskzuvSort_CurrentSpecies(sort);
    VoskzuvSort_SortUnfiltered(sort, 0, 0, 0, 0, 0, (u32)VoskzuvSort_IsNationalZuv(sort), heapId);
    *d->request |= MASK_LIST;
    VoskzuvSort_SetCurrentStatusIndexWithSpecies(sort, species);
    d->scrollCounter = 0;
    sort->filtered = 0;
    d->skipFade = d->spriteCarried = 0;
    d->scrollDir = VOSKZUV_SCROLL_NONE;
    d->moveState = VOSKZUV_LIST_LEAVING;
    // Stops GraphicsMain from redrawing, since the rows on screen still belong to the order before
    // the sort.
    d->displayActive = 0;
  } else if (d->entryFlag && !CurrentIsBlank(sort)) {
    Leave(d, MASK_ENTRY, 1);
    d->scrollCounter = 0;
  } else if (d->searchFlag && !sort->filtered) {
    Leave(d, MASK_SEARCH, 0);
  } else if (d->switchFlag && !sort->filtered && VoskzuvSort_CanUseNational(sort, !VoskzuvSort_IsNationalZuv(sort))) {
    // Read before SetNational, which changes the answer; the new list is then sorted and starts
    // from its first row.
    const u32 other = !VoskzuvSort_IsNationalZuv(sort);
    VoskzuvSort_SetNational(sort, other);
    VoskzuvSort_SortUnfiltered(sort, 0, 0, 0, 0, 0, other, heapId);
    VoskzuvSort_SetCurrentStatusIndex(sort, 0);
    d->scrollCounter = 0;
    Leave(d, MASK_LIST, 0);
    d->displayActive = 0;
  } else {
    return FALSE;
  }
  Sound_PlayEffect(SOUND_CHOICE);
  return TRUE;
}

// A step that TakeStep refuses drops the speed-up back to rest, even while the key is still held.
void TryStep(VoskzuvListMainData *d, VoskzuvListScroll *s, s32 step, s32 dir) {
  if (VoskzuvSort_TakeStep(d->sort, step)) {
    StartStep(d, s, dir);
    d->moveState = VOSKZUV_LIST_SCROLLING;
    Sound_PlayEffect(SOUND_STEP);
  } else {
    ResetScroll(d, s);
    d->moveState = VOSKZUV_LIST_IDLE;
  }
}

// Only arms the jump; the first step is taken in the next frame. Zero boosts keep AdvanceStep from
// multiplying a speed that already fills a whole step.
void StartPageJump(VoskzuvListScroll *s, s32 delta) {
  s->pageMode = 1;
  s->pageStepsLeft = PAGE_STEPS;
  s->pageDelta = delta;
  s->pageDirCode = delta < 0 ? VOSKZUV_SCROLL_PREVIOUS : VOSKZUV_SCROLL_NEXT;
  s->speed = FAST_SPEED;
  s->stepsToBoost = s->boostsLeft = 0;
}

// Called only between steps. Up and down are read as held, so steps follow one another and the
// speed-up builds; left and right need a new press. With no key, the speed falls back to rest.
void ReadScrollKeys(VoskzuvListMainData *d, VoskzuvListScroll *s) {
  if (gSystem.heldKeys & PAD_KEY_UP) TryStep(d, s, -1, VOSKZUV_SCROLL_PREVIOUS);
  else if (gSystem.heldKeys & PAD_KEY_DOWN) TryStep(d, s, 1, VOSKZUV_SCROLL_NEXT);
  else if (gSystem.pressedKeys & PAD_KEY_LEFT) StartPageJump(s, -1);
  else if (gSystem.pressedKeys & PAD_KEY_RIGHT) StartPageJump(s, 1);
  else if (d->moveState == VOSKZUV_LIST_SCROLLING) {
    ResetScroll(d, s);
    d->moveState = VOSKZUV_LIST_IDLE;
  }
}

void PageJumpStep(VoskzuvListMainData *d, VoskzuvListScroll *s) {
  // The count goes from 5 to 4 before the first step and reaches 0 with the fifth, so a full jump
  // moves five times pageDelta; the sixth call ends it.
  if (--s->pageStepsLeft < 0) {
    ResetScroll(d, s);
    s->pageMode = 0;
    d->moveState = VOSKZUV_LIST_IDLE;
    return;
  }
  if (VoskzuvSort_TakeStep(d->sort, s->pageDelta)) {
    StartStep(d, s, s->pageDirCode);
    d->moveState = VOSKZUV_LIST_SCROLLING;
    Sound_PlayEffect(SOUND_STEP);
  } else {
    // Zero makes the next call fall below zero and finish the jump there.
    s->pageStepsLeft = 0;
  }
}

void AdvanceStep(VoskzuvListMainData *d, VoskzuvListScroll *s) {
  if (d->scrollCounter - s->speed > 0) {
    d->scrollCounter -= s->speed;
    return;
  }
  // Any overshoot is cut to zero, so the display's progress stops exactly at its full value.
  d->scrollCounter = 0;
  s->stepDir = 0;
  if (s->boostsLeft <= 0) return;
  // The first boost comes when step number VOSKZUV_LIST_BOOSTS ends. After the first boost the
  // wait is 4 steps, after the second 8, after the third 12.
  if (s->stepsToBoost > 1) {
    s->stepsToBoost--;
    return;
  }
  s->speed = (s32)((float)s->speed * VoskzuvListMain_AccelerationFactor());
  s->boostsLeft--;
  s->stepsToBoost = 4 * (VOSKZUV_LIST_BOOSTS - s->boostsLeft);
}

void ReadButtons(VoskzuvListMainData *d) {
  const u32 keys = gSystem.pressedKeys;
  // One flag at most is set per call, B winning over the others. On a filtered list B goes back to
  // the full list; otherwise it asks to exit.
  if (keys & PAD_BUTTON_B) (d->sort->filtered ? d->clearSearchFlag : d->exitFlag) = 1;
  else if (keys & PAD_BUTTON_A) d->entryFlag = 1;
  else if (keys & PAD_BUTTON_X) d->searchFlag = 1;
  else if (keys & PAD_BUTTON_SELECT) d->switchFlag = 1;
}

}  // namespace

// The result is 1.6 times two to the stored exponent: 0 gives 1.6, 1 gives 3.2, and -1 gives 0.8,
// which is turned into 1.
float VoskzuvListMain_AccelerationFactor(void) {
  const float factor = std::ldexp(1.6f, sAccelerationExponent[0]);
  // A factor that can't speed up (or isn't a number) keeps the rest speed.
  if (!(factor >= 1.0f)) return 1.0f;
  s32 speed = VOSKZUV_LIST_SPEED;
  // Replays the boosts as AdvanceStep applies them, cut to whole numbers each time. The range is
  // tested before the cast, because converting an infinite or too large float to s32 is undefined.
  for (s32 i = 0; i < VOSKZUV_LIST_BOOSTS; i++) {
    const float next = (float)speed * factor;
    if (!std::isfinite(next) || next >= (float)VOSKZUV_LIST_STEP_FRAMES) return SAFE_FACTOR;
    speed = (s32)next;
  }
  return factor;
}

int VoskzuvListMain_DataInit(VoskzuvDataMan *man, void *data) {
  VoskzuvListMainData *d = (VoskzuvListMainData *)data;
  VoskzuvListScroll *s = (VoskzuvListScroll *)Heap_Alloc((u32)man->heapId, sizeof(VoskzuvListScroll));
  if (!s) {
    ErrorHandling_AssertFail();
    return 0;
  }
  // ResetScroll doesn't touch the page-jump fields, so pageMode must start as zero here, or the
  // first frames would run a jump.
  std::memset(s, 0, sizeof *s);
  man->work = s;
  ResetScroll(d, s);
  VoskzuvSort_UpdateCurrentValues(d->sort);
  d->displayActive = 1;
  d->moveState = VOSKZUV_LIST_IDLE;
  if (d->fromSearch) d->skipFade = 1;
  ClearFlags(d);
  return 1;
}

int VoskzuvListMain_DataMain(VoskzuvDataMan *man, void *data) {
  VoskzuvListMainData *d = (VoskzuvListMainData *)data;
  VoskzuvListScroll *s = (VoskzuvListScroll *)man->work;
  if (man->exit) return 1;
  if (!s) return 0;
  // The first call reads no keys; it only drops fromSearch, which DataInit has already turned into
  // skipFade.
  if (man->state == 0) {
    d->fromSearch = 0;
    man->state = 1;
    return 0;
  }
  if (ActOnFlags(d, (u32)man->heapId)) return 0;
  ClearFlags(d);
  if (!s->stepDir) {
    if (s->pageMode) PageJumpStep(d, s);
    else ReadScrollKeys(d, s);
  }
  if (d->moveState != VOSKZUV_LIST_IDLE && s->stepDir) AdvanceStep(d, s);
  // Read last, after ClearFlags, so a press stays until the next call, where ActOnFlags sees it
  // before any scrolling.
  ReadButtons(d);
  return 0;
}

int VoskzuvListMain_DataExit(VoskzuvDataMan *man, void *) {
  if (man->work) Heap_Free(man->work);
  man->work = nullptr;
  return 1;
}

void VoskzuvListMain_InitScreen(VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId) {
  const VoskzuvDataFunc kData[3] = {VoskzuvListMain_DataInit, VoskzuvListMain_DataMain,
                                               VoskzuvListMain_DataExit};
  const VoskzuvGraphicsFunc kGraphics[3] = {VoskzuvListMain_GraphicsInit, VoskzuvListMain_GraphicsMain,
                                                       VoskzuvListMain_GraphicsExit};
  if (!VoskzuvScreen_Alloc(screen, heapId, sizeof(VoskzuvListMainData), sizeof(VoskzuvListMainGraphics), TRANSITIONS,
                           kData, kGraphics))
    return;
  VoskzuvListMainData *d = (VoskzuvListMainData *)screen->data;
  d->request = VoskzuvMain_GetUpperPageRequest(app);
  d->sort = VoskzuvMain_GetSortData(app);
  d->displayActive = 1;
  ((VoskzuvListMainGraphics *)screen->graphics)->graphics = VoskzuvMain_GetGraphicData(app);
  VoskzuvTransition *table = screen->transitions;
  // Ties each request bit to a transition; the table holds TRANSITIONS entries, so a new one needs
  // that count raised too.
  VoskzuvTransition_InitToSearch(heapId, &table[0], app, MASK_SEARCH);
  VoskzuvTransition_InitToEntry(heapId, &table[1], app, MASK_ENTRY);
  VoskzuvTransition_InitExit(heapId, &table[2], app, MASK_EXIT);
  VoskzuvTransition_InitToListUpper(&table[3], app, heapId, MASK_LIST_UPPER);
  VoskzuvTransition_InitToList(heapId, &table[4], app, MASK_LIST);
}

void VoskzuvListMain_FreeScreen(VoskzuvScreen *screen) { VoskzuvScreen_Free(screen); }

}  // namespace QZ_NS
