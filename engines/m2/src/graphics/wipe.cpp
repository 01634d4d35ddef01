// The screen wipe: one record, the request, the per-frame driver, the end,
// the forced end, and the two-slot H-blank dispatcher. A restart over a
// running wipe ends the running kinds first, and a forced end cancels the
// dispatcher requests still queued, so no task outlives the records.
#include "m2/wipe.h"

#include <cstring>

#include "gx/gx_disp.h"
#include "gx/gx_load.h"
#include "host/speed.h"
#include "base/machine_mem.h"

#include "m2/fade.h"
#include "m2/main.h"

namespace QZ_NS {

// Plays screen transitions on two screens from a single static record. A request fills the record
// and calls the chosen kinds once for their set-up; after that the per-frame driver calls them
// until they report the end, together or one after the other. Per-scanline work goes through two
// slots served by one H-blank task, and slot changes can be put off to the vertical blank through
// requests noted in the record. The last colour outlives a wipe, so that a later request can reuse
// it.
enum : u32 { START_TASK_PRIORITY = 1024, REQUEST_PRIORITY = 1024, HBLANK_PRIORITY = 0, COVER_LEVEL = 16 };

QZ_MACHBSS static QJL_Wipe sWipe;

// Indexed by the kind number of the request, so the order must follow the kind constants.
QZ_MACHDATA WipeFunc WIPE_FUNCTIONS[WIPE_KINDS] = {
    WipeFunc_BrightnessOut, WipeFunc_BrightnessIn, WipeFunc_LinesDownOut,  WipeFunc_LinesDownIn,
    WipeFunc_LinesUpOut,    WipeFunc_LinesUpIn,    WipeFunc_ShrinkLeftOut, WipeFunc_GrowRightIn,
    WipeFunc_CircleOut,     WipeFunc_CircleIn,     WipeFunc_GrowRightOut,  WipeFunc_ShrinkLeftIn,
};

QJL_Wipe *QJL_WipeGet(void) { return &sWipe; }

// ---- brightness and cover helpers

void setBrightnessForEngine(u32 screen, s32 value) {
  if (screen == 0) GX_SetMasterBrightness(value);
  else GXS_SetMasterBrightness(value);
}

void killBrightnessEitherEngine(u32 screen) { setBrightnessForEngine(screen, 0); }

static u16 Resolve(u16 colour) { return colour == WIPE_LAST_COLOUR ? sWipe.lastColour : colour; }
static bool BlackOrWhite(u16 colour) { return colour == WIPE_BLACK || colour == WIPE_WHITE; }

void Wipe_SetScreenCovered(u32 screen, u16 colour) {
  colour = Resolve(colour);
  // Any colour but white is covered as black: +16 is full white, -16 full black.
  setBrightnessForEngine(screen, colour == WIPE_WHITE ? (s32)COVER_LEVEL : -(s32)COVER_LEVEL);
}

void Wipe_SetCovered(u16 colour) {
  colour = Resolve(colour);
  Wipe_SetScreenCovered(0, colour);
  Wipe_SetScreenCovered(1, colour);
  sWipe.lastColour = colour;
}

void Wipe_HideWindows(u32 screen) { WipeWnd_SetVisible(0, screen); }

void Wipe_SetBackdropColor(u16 colour) {
  GX_LoadBGPltt(&colour, 0, 2);
  GXS_LoadBGPltt(&colour, 0, 2);
}

// ---- the dispatcher

void WipeHBlank_Nop(void *) {}

static void Run(QJL_TCB *, void *work) {
  WipeHBlank *h = (WipeHBlank *)work;
  for (auto &slot : h->slots) slot.function(slot.parameter);
}

static void EmptySlot(WipeHBlank *h, u32 index) {
  h->slots[index].parameter = nullptr;
  // A no-op stands in for null, because Run calls both slots without a test.
  h->slots[index].function = WipeHBlank_Nop;
  h->slots[index].active = 0;
}

void WipeHBlank_Add(WipeHBlank *h, void *parameter, WipeHBlankFunc function, u32 index) {
  if (!h->slots[0].active && !h->slots[1].active && !sWipe.hblankTask)
    sWipe.hblankTask = QJL_HBlankTCBAdd(Run, h, HBLANK_PRIORITY);
  h->slots[index].parameter = parameter;
  h->slots[index].function = function ? function : WipeHBlank_Nop;
  h->slots[index].active = 1;
}

void WipeHBlank_Remove(WipeHBlank *h, u32 index) {
  // Cleared before the test, so the shared task goes away with the last active slot.
  h->slots[index].active = 0;
  if (!h->slots[0].active && !h->slots[1].active && sWipe.hblankTask) {
    QJL_TCBRemove(sWipe.hblankTask);
    sWipe.hblankTask = nullptr;
  }
  EmptySlot(h, index);
}

// One slot change waiting for the vertical blank. It is freed by its own task after running or by
// a cancel; the task pointer is what finds it in the pending list.
struct HBlankRequest {
  WipeHBlank *hblank;
  void *parameter;
  WipeHBlankFunc function;  // null for a removal
  u32 index;
  bool add;
  QJL_TCB *task;
};

static void ForgetRequest(HBlankRequest *r) {
  for (QJL_TCB *&p : sWipe.pending)
    if (p == r->task) p = nullptr;
}

static void RunRequest(QJL_TCB *task, void *work) {
  HBlankRequest *r = (HBlankRequest *)work;
  if (r->add) WipeHBlank_Add(r->hblank, r->parameter, r->function, r->index);
  else WipeHBlank_Remove(r->hblank, r->index);
  // Must come before the request is freed, as it reads the task from it, and it keeps a later
  // cancel from finding a request that is gone.
  ForgetRequest(r);
  QJL_TCBRemove(task);
  QJL_HeapFree(r);
}

static void Queue(WipeHBlank *h, void *parameter, WipeHBlankFunc function, u32 index, bool add, HeapID heap) {
  HBlankRequest *r = (HBlankRequest *)QJL_HeapAlloc((HeapID)(heap | HEAPID_TAIL), sizeof(HBlankRequest), TRUE);
  *r = {h, parameter, function, index, add, nullptr};
  r->task = QJL_VBlankTCBAdd(RunRequest, r, REQUEST_PRIORITY);
  for (QJL_TCB *&p : sWipe.pending)
    if (!p) {
      p = r->task;
      break;
    }
}

void WipeHBlank_AddAtVBlank(WipeHBlank *h, void *parameter, WipeHBlankFunc function, u32 index, HeapID heap) {
  Queue(h, parameter, function, index, true, heap);
}

void WipeHBlank_RemoveAtVBlank(WipeHBlank *h, u32 index, HeapID heap) { Queue(h, nullptr, nullptr, index, false, heap); }

// Requests still queued would install a slot for a record about to go.
static void CancelRequests(void) {
  for (QJL_TCB *&p : sWipe.pending) {
    if (!p) continue;
    // The request is fetched while its task still exists.
    HBlankRequest *r = (HBlankRequest *)QJL_TCBGetData(p);
    QJL_TCBRemove(p);
    QJL_HeapFree(r);
    p = nullptr;
  }
}

// ---- the wipe

static void Clear(void) {
  // These three survive the wipe of the record: the caller decides when active falls, the last
  // colour serves later requests, and the task pointer is needed to remove a task still installed.
  const u16 active = sWipe.active, last = sWipe.lastColour;
  QJL_TCB *task = sWipe.hblankTask;
  std::memset((void *)&sWipe, 0, sizeof sWipe);
  sWipe.active = active;
  sWipe.lastColour = last;
  sWipe.hblankTask = task;
  EmptySlot(&sWipe.hblank, 0);
  EmptySlot(&sWipe.hblank, 1);
}

static u32 Call(u32 screen) { return WIPE_FUNCTIONS[sWipe.screens[screen].kind](&sWipe.screens[screen]); }

static void ReleaseBrightness(QJL_TCB *task, void *work) {
  killBrightnessEitherEngine((u32)(uintptr_t)work);
  QJL_TCBRemove(task);
}

void QJL_WipeSet(u32 mode, u32 mainKind, u32 subKind, u16 colour, s32 stepCount, s32 framesPerStep, HeapID heap) {
  const int speed = SIM_UISettingGet("fadespeed");
  if (speed >= 1 && speed <= 3 && stepCount > 1) {
    // Speed 1 halves the steps, 2 quarters them and 3 leaves one: 16 steps become 8, 4 or 1. The
    // floor of 1 catches cases such as 3 / 4.
    stepCount = speed == 3 ? 1 : speed == 1 ? stepCount / 2 : stepCount / 4;
    if (stepCount < 1) stepCount = 1;
  }
  QJL_WipeSet_game(mode, mainKind, subKind, colour, stepCount, framesPerStep, heap);
}

void QJL_WipeSet_game(u32 mode, u32 mainKind, u32 subKind, u16 colour, s32 stepCount, s32 framesPerStep,
                      HeapID heap) {
  if (sWipe.active) QJL_WipeForceEnd();  // the running kinds let go of their tasks first
  framesPerStep /= (s32)QJL_FadeGetUpdateFreq();
  Clear();
  // The columns are the order and the use of the main and the sub screen. Order 0 runs both
  // together, 1 the main screen first, 2 the sub screen first; modes 3 and 4 use one screen.
  static const u8 kModes[5][3] = {{0, 1, 1}, {1, 1, 1}, {2, 1, 1}, {1, 1, 0}, {2, 0, 1}};
  if (mode < 5) {
    sWipe.mode = kModes[mode][0];
    sWipe.running[0] = sWipe.used[0] = kModes[mode][1];
    sWipe.running[1] = sWipe.used[1] = kModes[mode][2];
  }
  colour = Resolve(colour);
  for (u32 i = 0; i < 2; i++) {
    WipeScreen &s = sWipe.screens[i];
    s.kind = i == 0 ? mainKind : subKind;
    s.stepCount = stepCount;
    s.framesPerStep = framesPerStep;
    s.state = WIPE_SETUP;
    s.screen = (s32)i;
    s.wndRequests = &sWipe.wndRequests;
    s.hblank = &sWipe.hblank;
    s.heapId = heap;
    s.colour = colour;
  }
  sWipe.active = 1;
  // Both used screens are set up now, even when one will wait for the other to finish.
  for (u32 i = 0; i < 2; i++)
    if (sWipe.running[i]) Call(i);
  for (u32 i = 0; i < 2; i++) {
    const WipeScreen &s = sWipe.screens[i];
    // Read after the set-up calls, since Clear zeroed these flags and the kinds fill them in. A
    // wipe in that does not work by brightness needs the master brightness released, or a cover
    // left by an earlier wipe would still hide the screen.
    if (sWipe.used[i] && !s.outFlag && !s.brightnessKind && BlackOrWhite(s.colour))
      QJL_VBlankTCBAdd(ReleaseBrightness, (void *)(uintptr_t)i, START_TASK_PRIORITY);
  }
}

void QJL_WipeMain(void) {
  if (!sWipe.active) return;
  auto step = [](u32 i) {
    if (Call(i)) sWipe.running[i] = 0;
  };
  if (sWipe.mode == 0) {
    if (sWipe.running[0]) step(0);
    if (sWipe.running[1]) step(1);
  } else {
    const u32 first = sWipe.mode == 1 ? 0 : 1, second = 1 - first;
    // The second screen takes its first step on the call after the first has finished, not on the
    // same one.
    if (sWipe.running[first]) step(first);
    else if (sWipe.running[second]) step(second);
  }
  if (sWipe.running[0] || sWipe.running[1]) return;
  sWipe.active = 0;
  // The main screen decides the colour to remember if it took part, otherwise the sub screen.
  const WipeScreen &end = sWipe.screens[sWipe.used[0] == 1 ? 0 : 1];
  if (end.outFlag == 1) sWipe.lastColour = end.colour;
  for (u32 i = 0; i < 2; i++) {
    const WipeScreen &s = sWipe.screens[i];
    if (!sWipe.used[i] || s.outFlag != 1 || !BlackOrWhite(s.colour) || s.brightnessKind) continue;
    // The brightness takes over the cover before the windows are hidden, so the picture does not
    // show between the two.
    Wipe_SetScreenCovered(i, s.colour);
    Wipe_HideWindows(i);
  }
  // Comes last, because the references above point into the record it zeroes.
  Clear();
}

BOOL QJL_WipeIsFinished(void) { return !sWipe.active; }

void QJL_WipeForceEnd(void) {
  // Cancelled first, so that no queued request can fill a slot again after the slots are emptied.
  // Screens still running then get one call in the cleanup state to let go of what they hold.
  CancelRequests();
  WipeHBlank_Remove(&sWipe.hblank, 0);
  WipeHBlank_Remove(&sWipe.hblank, 1);
  for (u32 i = 0; i < 2; i++) {
    if (!sWipe.running[i]) continue;
    sWipe.screens[i].state = WIPE_CLEANUP;
    Call(i);
  }
  sWipe.active = 0;
  Clear();
}

} // namespace QZ_NS
