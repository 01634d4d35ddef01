// The move tester app, in an overlay of its own: an arrow released on
// itself steps its type, the marks follow the chart; the choice waits in
// the resident watch memory while the watch is away.
#include "f/move_tester.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/heap.h"
#include "f/resident_memory.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

// The chart [attacking][defending], the arrows' order and the arrows'
// touch areas come from the ROM.
QZ_MACHDATA static s8 sMoveTesterTypeChart[MOVE_TESTER_TYPES * MOVE_TESTER_TYPES];
// Step reads this chart row by row, so attacking type 2 against defending type 5 is entry 2 *
// MOVE_TESTER_TYPES + 5. The entries are steps up or down from an ordinary effect, apart from one
// special value for no effect. MoveTester_GetExclamationCount turns them into a mark count, which
// is kept in the record beside the three types. The graphics borrow that record, so
// State_UpdateApp changes it first and then starts the task that draws it.
QZ_ASSET(QZ_GAME_CODE, "move_tester_sMoveTesterTypeChart", sMoveTesterTypeChart, "s8")
QZ_MACHDATA static u8 sMoveTesterTypeOrder[MOVE_TESTER_ORDER];
QZ_ASSET(QZ_GAME_CODE, "move_tester_sMoveTesterTypeOrder", sMoveTesterTypeOrder, "u8")
QZ_MACHDATA static TouchScreenHitTable sHitTableMoveTester[MOVE_TESTER_BUTTONS];
QZ_ASSET(QZ_GAME_CODE, "move_tester_Init.sHitTableMoveTester", sHitTableMoveTester, "u8*4")

namespace {

using App = VosktchMoveTester;

// ORDINARY is not an event but the number of marks for an effect with no step up or down.
enum : u32 { EVENT_PRESSED = 1, EVENT_SLID_OFF = 2, EVENT_RELEASED = 3, ORDINARY = 3 };

// A type past the chart reads as an ordinary effect.
s32 Step(u32 attacking, u32 defending) {
  if (attacking >= MOVE_TESTER_TYPES || defending >= MOVE_TESTER_TYPES) return 0;
  return sMoveTesterTypeChart[attacking * MOVE_TESTER_TYPES + defending];
}

// The count is worked out here too, because the first drawing takes it from the record and doesn't
// calculate it.
void InitData(MoveTesterRecord *r) {
  r->lastButton = 0;
  r->attackingType = 0;
  r->firstDefendingType = 0;
  r->secondDefendingType = MOVE_TESTER_TYPE_NONE;
  r->exclamationCount = MoveTester_GetExclamationCount(0, 0, MOVE_TESTER_TYPE_NONE);
}

// Keeps just the latest button and event. State_UpdateApp picks them up on its own turn, so an
// event replaced before then is not seen.
void ButtonChanged(u32 index, u32 event, u32, void *userData) {
  auto *a = (App *)userData;
  a->record.lastButton = index;
  a->buttonEvent = event;
}

BOOL Init(App *a, VosktchSystem *system, u32 appID) {
  a->appID = appID;
  // Without a kept record the app starts from the defaults. This comes before the graphics are
  // made, since they take a pointer to the record.
  if (!VosktchMemory_Read32(appID, &a->record, sizeof a->record)) InitData(&a->record);
  if (!VosktchMoveTesterGraphics_New(&a->graphics, &a->record)) return FALSE;
  a->state = a->subState = a->exitRequested = 0;
  a->buttonManager =
      VosktchButtonManager_New(sHitTableMoveTester, MOVE_TESTER_BUTTONS, ButtonChanged, a, VOSKTCH_APP_HEAP);
  if (!a->buttonManager) {
    // The graphics are the one thing built so far that has to be given back here.
    VosktchMoveTesterGraphics_Free(a->graphics);
    return FALSE;
  }
  a->buttonEvent = 0;
  a->system = system;
  return TRUE;
}

void Free(App *a) {
  // The record lives inside the app, so it is parked before the app's memory goes. The button
  // manager and the graphics also hold pointers into the app and are freed ahead of it.
  VosktchMemory_Write32(a->appID, &a->record, sizeof a->record);
  VosktchButtonManager_Free(a->buttonManager);
  VosktchMoveTesterGraphics_Free(a->graphics);
  Heap_Free(a);
}

void ChangeState(App *a, u8 state) { VosktchApp_ChangeState(a, state, MOVE_TESTER_STATE_UNLOAD); }

BOOL State_LoadApp(App *a) {
  return VosktchApp_StateLoad(a, VosktchMoveTesterGraphics_StartTask, VosktchMoveTesterGraphics_TaskIsNotActive,
                              MOVE_TESTER_STATE_UPDATE, MOVE_TESTER_STATE_UNLOAD);
}

// Arrows 0-1 step the attacking type, 2-3 the first defending type, 4-5
// the second, which may be none; even arrows go back.
void StepLastButtonsType(MoveTesterRecord *r) {
  // The button number holds both choices: button 3 is odd, so the step is +1, and 3 / 2 = 1 picks
  // the first defending type. A number past 5 changes nothing and keeps the old count.
  const s32 step = r->lastButton % 2 ? 1 : -1;
  switch (r->lastButton / 2) {
    case 0:
      r->attackingType = MoveTester_GetTypeAfterShift(r->attackingType, step, FALSE);
      break;
    case 1:
      r->firstDefendingType = MoveTester_GetTypeAfterShift(r->firstDefendingType, step, FALSE);
      break;
    case 2:
      r->secondDefendingType = MoveTester_GetTypeAfterShift(r->secondDefendingType, step, TRUE);
      break;
    default:
      return;
  }
  r->exclamationCount = MoveTester_GetExclamationCount(r->attackingType, r->firstDefendingType, r->secondDefendingType);
}

// Sub-state 0 waits for a press, 1 for the arrow to be let go or slid off, and 2 for the drawing
// to finish. An event need not be cleared, because leaving sub-state 1 takes an event other than a
// press, so the same press can't start again.
BOOL State_UpdateApp(App *a) {
  if (a->exitRequested) {
    // Running graphics tasks are allowed to finish before the unload begins.
    if (VosktchMoveTesterGraphics_NoActiveTasks(a->graphics)) ChangeState(a, MOVE_TESTER_STATE_UNLOAD);
    return FALSE;
  }
  switch (a->subState) {
    case 0:
      if (a->buttonEvent != EVENT_PRESSED) break;
      VosktchMoveTesterGraphics_StartTask(a->graphics, MOVE_TESTER_GFX_PRESSED);
      a->subState = 1;
      break;
    case 1:
      if (a->buttonEvent == EVENT_SLID_OFF) {
        VosktchMoveTesterGraphics_StartTask(a->graphics, MOVE_TESTER_GFX_RELEASED);
        a->subState = 0;
      } else if (a->buttonEvent == EVENT_RELEASED) {
        StepLastButtonsType(&a->record);
        VosktchMoveTesterGraphics_StartTask(a->graphics, MOVE_TESTER_GFX_RELEASED);
        // Started after the record has been stepped, so the task draws the new types and count.
        VosktchMoveTesterGraphics_StartTask(a->graphics, MOVE_TESTER_GFX_UPDATE);
        a->subState = 2;
      }
      break;
    default:
      // A press that comes during the drawing stays in buttonEvent and is taken up on the next
      // turn, if no later event has replaced it.
      if (VosktchMoveTesterGraphics_NoActiveTasks(a->graphics)) a->subState = 0;
      break;
  }
  return FALSE;
}

BOOL State_UnloadApp(App *a) {
  return VosktchApp_StateUnload(a, VosktchMoveTesterGraphics_StartTask, VosktchMoveTesterGraphics_NoActiveTasks);
}

}  // namespace

s16 MoveTester_GetExclamationCount(u32 attackingType, u32 firstDefendingType, u32 secondDefendingType) {
  const s32 first = Step(attackingType, firstDefendingType);
  const bool second = secondDefendingType != MOVE_TESTER_TYPE_NONE;
  // No effect is a marker and not a step, so it is tested before anything is added. Against either
  // defending type it makes the whole result 0, however well the move does against the other.
  if (first == (s32)MOVE_TESTER_NO_EFFECT) return 0;
  if (second && Step(attackingType, secondDefendingType) == (s32)MOVE_TESTER_NO_EFFECT) return 0;
  s32 count = ORDINARY + first;
  // The same type chosen twice counts once. Steps of +1 and +1 from two different types give 3 + 1
  // + 1 = 5 marks, while one type in both places gives 4.
  if (second && secondDefendingType != firstDefendingType) count += Step(attackingType, secondDefendingType);
  // A chart step outside -1..+1 still shows a count the marks and texts have.
  return (s16)(count < 0 ? 0 : count > (s32)MOVE_TESTER_MAX_MARKS ? (s32)MOVE_TESTER_MAX_MARKS : count);
}

// Moves through the order list by the type's place in it, not by its number. With allowNone the
// two ends lead to "none", which makes it one more stop on the ring; otherwise the ends join
// directly.
u16 MoveTester_GetTypeAfterShift(u32 type, s32 step, BOOL allowNone) {
  s32 i = 0;
  while (i < (s32)MOVE_TESTER_ORDER && sMoveTesterTypeOrder[i] != type) i++;
  // "None" is not found in the list, so this is also the way back from it: forward enters at the
  // first type, backward at the last.
  if (i == (s32)MOVE_TESTER_ORDER) return sMoveTesterTypeOrder[step > 0 ? 0 : MOVE_TESTER_ORDER - 1];
  i += step;
  if (i > (s32)MOVE_TESTER_ORDER - 1) {
    if (allowNone) return MOVE_TESTER_TYPE_NONE;
    i = 0;
  } else if (i < 0) {
    if (allowNone) return MOVE_TESTER_TYPE_NONE;
    i = MOVE_TESTER_ORDER - 1;
  }
  return sMoveTesterTypeOrder[i];
}

QZ_MACHDATA static BOOL (*sStateFuncs[MOVE_TESTER_STATE_COUNT])(VosktchMoveTester *) = {
    State_LoadApp, State_UpdateApp, State_UnloadApp};

VOSKTCH_APP_REGISTRATION(0116, (VosktchApp_NewApp<App, sStateFuncs, Free, Init>), VosktchApp_Exit<App>)

}  // namespace QZ_NS
