// The calculator app, in an overlay of its own: each released key moves
// the calculation on (first number, operator, second number, result or
// error) and picks the display task that shows it; a result that names a
// creature the player has seen plays its cry.
#include "f/calculator.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/heap.h"
#include "f/species_data.h"
#include "f/sys_task.h"
#include "f/voskzuv.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

// The keys' touch areas come from the ROM.
QZ_MACHDATA static TouchScreenHitTable sButtonHitboxes[CALCULATOR_KEY_COUNT];
QZ_ASSET(QZ_GAME_CODE, "calculator_Init.sButtonHitboxes", sButtonHitboxes, "u8*4")

namespace {

enum : u32 {
  MAIN_TASK_PRIORITY = 1,
  TOUCH_LEFT = 0,
  TOUCH_BEGAN = 1,
  EVENT_RELEASED = 3,
  MAX_SPECIES = 493,
  // states
  STATE_LOAD = 0,
  STATE_OPERAND1 = 1,
  STATE_OPERATOR = 2,
  STATE_OPERAND2 = 3,
  STATE_RESULT = 4,
  STATE_ERROR = 5,
  STATE_UNLOAD = 6,
  STATE_COUNT = 7,
  // graphics task ids
  GFX_DRAW_BACKGROUND = 0,
  GFX_PRESS = 1,
  GFX_RELEASE = 2,
  GFX_OPERAND1 = 3,
  GFX_CLEAR_OUTPUT = 4,
  GFX_OPERAND2 = 5,
  GFX_RESULT = 6,
  GFX_OPERATOR_AND_RESULT = 7,
  GFX_OPERATOR = 8,
  GFX_INVALID = 9,
  GFX_FREE_BACKGROUND = 10,
};

enum KeyKind { KEY_DIGIT, KEY_POINT, KEY_OPERATOR, KEY_EQUALS, KEY_CLEAR };

// Relies on the order of the key numbers: digits, then the point, then the operators up to
// CALCULATOR_KEY_DIVIDE. What lies beyond is equals or else clear, so CALCULATOR_NO_KEY must not
// get here; RunEntryState filters it out.
KeyKind KindOf(u32 key) {
  if (key < CALCULATOR_KEY_POINT) return KEY_DIGIT;
  if (key == CALCULATOR_KEY_POINT) return KEY_POINT;
  if (key <= CALCULATOR_KEY_DIVIDE) return KEY_OPERATOR;
  return key == CALCULATOR_KEY_EQUALS ? KEY_EQUALS : KEY_CLEAR;
}

// While an exit request is pending, the target is replaced by unload. The new state starts in
// sub-state 0, where it may take a key or start its task.
void ChangeState(Calculator *c, u8 state) {
  c->state = c->exitRequested ? (u8)STATE_UNLOAD : state;
  c->subState = 0;
}

// Show and Next just record what a key handler chose; RunEntryState carries it out after the
// handler returns.
void Show(Calculator *c, u32 task) { c->displayTask = (s32)task; }
void Next(Calculator *c, u32 state) { c->nextState = (u8)state; }

void Reset(Calculator *c) {
  CalculatorValue_Clear(c->shown.operand1);
  CalculatorValue_Clear(c->shown.operand2);
  CalculatorValue_Clear(c->shown.result);
  c->shown.op = CALCULATOR_NO_KEY;
  c->decimalMode = 0;
}

// Adds the current key to a number, on the decimal path once the point has been pressed. FALSE
// means the digit was not taken, and the callers then mostly leave the display alone.
BOOL Append(Calculator *c, CalculatorValue *value) {
  return c->decimalMode ? CalculatorValue_AppendDecimalDigit(value, c->key) : CalculatorValue_AppendDigit(value, c->key);
}

// Works from the operands into the separate result, so both operands survive and equals can be
// repeated. The return value tells whether the result fits the display; the callers turn FALSE
// into the error state.
BOOL EvaluateResult(Calculator *c, u32 op) {
  const CalculatorValue *a = c->shown.operand1, *b = c->shown.operand2;
  CalculatorValue *out = c->shown.result;
  switch (op) {
  case CALCULATOR_KEY_MINUS: CalculatorValue_Subtract(a, b, out); break;
  case CALCULATOR_KEY_PLUS: CalculatorValue_Add(a, b, out); break;
  case CALCULATOR_KEY_TIMES: CalculatorValue_Multiply(a, b, out); break;
  case CALCULATOR_KEY_DIVIDE: CalculatorValue_Divide(a, b, out); break;
  default: break;
  }
  return CalculatorValue_CanBeDisplayed(out, CALCULATOR_MAX_CHARS);
}

// Also used for a first number followed directly by equals. Numbers outside 1 to 493 are silent.
void PlayResultSpeciesCry(Calculator *c, const CalculatorValue *value) {
  s32 n = CalculatorValue_GetSignedInt(value);
  if (n < 1 || n > (s32)MAX_SPECIES) return;
  const Voskzuv *index = SaveData_GetVoskzuv(VosktchSystem_GetSaveData(c->system));
  if (!Voskzuv_IsNationalZuvObtained(index)) {
    // Without the national list the number is translated first, then checked again, since the
    // translation may fall outside the range. The seen test and the cry both use the translated
    // number.
    n = Voskel_NationalZuvNumber((u32)n);
    if (n < 1 || n > (s32)MAX_SPECIES) return;
  }
  if (Voskzuv_HasSeenSpecies(index, (u16)n)) VosktchSystem_PlayCry((u16)n, 0);
}

// The result shown after equals, or the error display.
void ShowEvaluated(Calculator *c, BOOL ok) {
  // No cry is played for a result that cannot be shown. The decimal mode left over here is cleared
  // by Reset when the error state takes its next digit, point or clear.
  if (!ok) {
    Show(c, GFX_INVALID);
    Next(c, STATE_ERROR);
    return;
  }
  PlayResultSpeciesCry(c, c->shown.result);
  c->decimalMode = 0;
  Show(c, GFX_RESULT);
  Next(c, STATE_RESULT);
}

void ResetTo(Calculator *c, u32 task, BOOL pointMode) {
  Reset(c);
  // Set after Reset, which clears it. With pointMode TRUE, the first digit typed next already goes
  // behind the point.
  c->decimalMode = pointMode ? 1 : 0;
  Show(c, task);
  Next(c, STATE_OPERAND1);
}

// A digit that is not taken leaves no display task chosen, so nothing is redrawn and the state
// stays. The point draws nothing by itself; it changes how the next digit is added.
void HandleOperand1(Calculator *c) {
  switch (KindOf(c->key)) {
  case KEY_DIGIT:
    if (Append(c, c->shown.operand1)) Show(c, GFX_OPERAND1);
    break;
  case KEY_POINT: c->decimalMode = 1; break;
  case KEY_OPERATOR:
    c->shown.op = c->key;
    // The second number starts as a whole number even if the first had decimals.
    c->decimalMode = 0;
    Show(c, GFX_OPERATOR);
    Next(c, STATE_OPERATOR);
    break;
  case KEY_EQUALS:
    // The display keeps the number; the next digit starts a new one.
    PlayResultSpeciesCry(c, c->shown.operand1);
    CalculatorValue_Clear(c->shown.operand1);
    break;
  case KEY_CLEAR: ResetTo(c, GFX_CLEAR_OUTPUT, FALSE); break;
  }
}

// An operator is chosen but no second number has been started. Another operator simply replaces
// it, so 5 + - 3 counts as 5 - 3.
void HandleOperator(Calculator *c) {
  switch (KindOf(c->key)) {
  case KEY_DIGIT:
    // The second number may still hold the value of an earlier calculation, so it is emptied
    // before its first digit.
    CalculatorValue_Clear(c->shown.operand2);
    if (!Append(c, c->shown.operand2)) break;
    Show(c, GFX_OPERAND2);
    Next(c, STATE_OPERAND2);
    break;
  case KEY_POINT:
    CalculatorValue_Clear(c->shown.operand2);
    c->decimalMode = 1;
    Show(c, GFX_OPERAND2);
    Next(c, STATE_OPERAND2);
    break;
  case KEY_OPERATOR:
    c->shown.op = c->key;
    Show(c, GFX_OPERATOR);
    break;
  case KEY_EQUALS:
    // Equals without a second number uses the first one twice: 5 + = gives 5 + 5 = 10.
    CalculatorValue_CopyPointer(c->shown.operand2, c->shown.operand1);
    ShowEvaluated(c, EvaluateResult(c, c->shown.op));
    break;
  case KEY_CLEAR: ResetTo(c, GFX_CLEAR_OUTPUT, FALSE); break;
  }
}

// An operator here finishes the pending calculation first, so chains run from left to right
// without precedence: 2 + 3 * 4 = turns into 5 at the times key and ends as 20.
void HandleOperand2(Calculator *c) {
  switch (KindOf(c->key)) {
  case KEY_DIGIT:
    if (Append(c, c->shown.operand2)) Show(c, GFX_OPERAND2);
    break;
  case KEY_POINT: c->decimalMode = 1; break;
  case KEY_OPERATOR:
    if (!EvaluateResult(c, c->shown.op)) {
      Show(c, GFX_INVALID);
      Next(c, STATE_ERROR);
      break;
    }
    // Stored only after the evaluation above, which still needs the previous operator.
    c->shown.op = c->key;
    c->decimalMode = 0;
    // The intermediate result becomes the first number of the next calculation.
    CalculatorValue_CopyPointer(c->shown.operand1, c->shown.result);
    Show(c, GFX_OPERATOR_AND_RESULT);
    Next(c, STATE_OPERATOR);
    break;
  case KEY_EQUALS: ShowEvaluated(c, EvaluateResult(c, c->shown.op)); break;
  case KEY_CLEAR: ResetTo(c, GFX_CLEAR_OUTPUT, FALSE); break;
  }
}

// A digit or the point starts a new calculation, while an operator carries the result on as the
// first number.
void HandleResult(Calculator *c) {
  switch (KindOf(c->key)) {
  case KEY_DIGIT:
    // The operator and the second number are left as they are; they are replaced when the new
    // calculation reaches them.
    CalculatorValue_Clear(c->shown.operand1);
    if (Append(c, c->shown.operand1)) Show(c, GFX_OPERAND1);
    Next(c, STATE_OPERAND1);
    break;
  case KEY_POINT: ResetTo(c, GFX_OPERAND1, TRUE); break;
  case KEY_OPERATOR:
    c->shown.op = c->key;
    c->decimalMode = 0;
    CalculatorValue_CopyPointer(c->shown.operand1, c->shown.result);
    Show(c, GFX_OPERATOR);
    Next(c, STATE_OPERATOR);
    break;
  case KEY_EQUALS:
    // Equals again repeats the last operation on the result.
    CalculatorValue_CopyPointer(c->shown.operand1, c->shown.result);
    // The second number and the operator are still those of the last calculation: 2 + 3 = shows 5,
    // and equals again works out 5 + 3 = 8.
    ShowEvaluated(c, EvaluateResult(c, c->shown.op));
    break;
  case KEY_CLEAR: ResetTo(c, GFX_CLEAR_OUTPUT, FALSE); break;
  }
}

// Operators and equals are ignored, since there is no valid number to go on with. A digit, the
// point or clear empties the calculation and returns to the first number.
void HandleError(Calculator *c) {
  switch (KindOf(c->key)) {
  case KEY_DIGIT:
    Reset(c);
    Append(c, c->shown.operand1);
    Show(c, GFX_OPERAND1);
    Next(c, STATE_OPERAND1);
    break;
  case KEY_POINT: ResetTo(c, GFX_OPERAND1, TRUE); break;
  case KEY_CLEAR: ResetTo(c, GFX_OPERAND1, FALSE); break;
  default: break;
  }
}

// Sub-state 0 takes the key and starts the display task it chose;
// sub-state 1 waits for that task, dropping keys, then moves on.
BOOL RunEntryState(Calculator *c, void (*handle)(Calculator *)) {
  if (c->subState == 0) {
    // Defaults for a handler that chooses nothing: same state, and no display task. The latter is
    // -1 because task id 0 is a real one.
    c->nextState = c->state;
    c->displayTask = -1;
    if (c->key != CALCULATOR_NO_KEY) handle(c);
    if (c->displayTask >= 0) {
      CalculatorGraphics_StartTask(c->graphics, (u32)c->displayTask);
      c->subState = 1;
    } else if (c->nextState != c->state) {
      // Reached when a handler moves on without drawing, as HandleResult does when its first digit
      // is not taken.
      ChangeState(c, c->nextState);
    }
  } else if (CalculatorGraphics_TaskIsNotActive(c->graphics, (u32)c->displayTask)) {
    // Changing state also resets the sub-state; when the state stays the same, that has to be done
    // by hand before the next key is taken.
    if (c->nextState != c->state) ChangeState(c, c->nextState);
    else c->subState = 0;
  }
  return FALSE;
}

// Starts the drawing once, then polls it. Keys released meanwhile are not kept, since Task_Main
// clears the key on each run.
BOOL State_LoadApp(Calculator *c) {
  if (c->subState == 0) {
    CalculatorGraphics_StartTask(c->graphics, GFX_DRAW_BACKGROUND);
    c->subState = 1;
  } else if (CalculatorGraphics_TaskIsNotActive(c->graphics, GFX_DRAW_BACKGROUND)) {
    VosktchSystem_NotifyAppLoaded(c->system);
    ChangeState(c, STATE_OPERAND1);
  }
  return FALSE;
}

// The five entry states share RunEntryState and differ in the handler alone; these wrappers give
// them the one-argument form the state table needs.
BOOL State_EnterOperand1(Calculator *c) { return RunEntryState(c, HandleOperand1); }
BOOL State_EnterOperator(Calculator *c) { return RunEntryState(c, HandleOperator); }
BOOL State_EnterOperand2(Calculator *c) { return RunEntryState(c, HandleOperand2); }
BOOL State_ShowResult(Calculator *c) { return RunEntryState(c, HandleResult); }
BOOL State_ShowValueError(Calculator *c) { return RunEntryState(c, HandleError); }

BOOL State_UnloadApp(Calculator *c) {
  if (c->subState == 0) {
    CalculatorGraphics_StartTask(c->graphics, GFX_FREE_BACKGROUND);
    c->subState = 1;
    return FALSE;
  }
  // Waits for the whole list, so key animations started by ButtonCallback have also ended before
  // Task_Main frees the graphics.
  return CalculatorGraphics_NoActiveTasks(c->graphics);
}

// Handles two separate matters. A touch that begins on or leaves a key starts that key's press or
// release picture, whatever the current state is waiting for. Only a released event passes the key
// on to the calculation, so sliding off a key is not by itself an entry.
void ButtonCallback(u32 button, u32 event, u32 touchChange, void *userData) {
  auto *c = (Calculator *)userData;
  if (touchChange == TOUCH_BEGAN || touchChange == TOUCH_LEFT) {
    // The graphics see the shown record through a pointer, so the key must be stored before the
    // task that draws it starts.
    c->shown.pressedKey = (u16)button;
    CalculatorGraphics_StartTask(c->graphics, touchChange == TOUCH_BEGAN ? GFX_PRESS : GFX_RELEASE);
  }
  if (event == EVENT_RELEASED) c->key = (u16)button;
}

// Releases what c owns but not c itself; the callers follow with Heap_Free where c is to go too.
void Free(Calculator *c) {
  CalculatorValue_Free(c->shown.operand1);
  CalculatorValue_Free(c->shown.operand2);
  CalculatorValue_Free(c->shown.result);
  VosktchButtonManager_Free(c->buttonManager);
  CalculatorGraphics_Free(c->graphics);
}

BOOL Init(Calculator *c, VosktchSystem *system, BgConfig *bgConfig) {
  // Cleared before the first step that can fail, so that Free below meets null pointers for
  // whatever was not made.
  c->shown = CalculatorShown{};
  c->buttonManager = nullptr;
  if (!CalculatorGraphics_New(&c->graphics, &c->shown, bgConfig)) return FALSE;
  c->state = c->subState = c->nextState = c->exitRequested = c->decimalMode = 0;
  c->key = CALCULATOR_NO_KEY;
  c->displayTask = -1;
  c->shown.op = CALCULATOR_NO_KEY;
  c->system = system;
  // The plain & runs all three allocations, and the combined result is tested once.
  const BOOL numbers = CalculatorValue_New(&c->shown.operand1, CALCULATOR_MAX_CHARS) &
                       CalculatorValue_New(&c->shown.operand2, CALCULATOR_MAX_CHARS) &
                       CalculatorValue_New(&c->shown.result, CALCULATOR_MAX_CHARS);
  if (numbers)
    c->buttonManager =
        VosktchButtonManager_New(sButtonHitboxes, CALCULATOR_KEY_COUNT, ButtonCallback, c, VOSKTCH_APP_HEAP);
  // A null manager stands for both failures, numbers or manager, since it is made only when the
  // numbers exist.
  if (c->buttonManager) return TRUE;
  Free(c);
  return FALSE;
}

} // namespace

// Indexed by c->state, so the order must match the STATE_ values.
QZ_MACHDATA static BOOL (*sStateFuncs[STATE_COUNT])(Calculator *) = {
    State_LoadApp,    State_EnterOperand1,  State_EnterOperator, State_EnterOperand2,
    State_ShowResult, State_ShowValueError, State_UnloadApp};

namespace {

// Runs one frame: take up an exit request, collect the key, then run the current state. The
// teardown follows when that state returns TRUE.
void Task_Main(SysTask *task, void *param) {
  auto *c = (Calculator *)param;
  if (c->state >= STATE_COUNT) return;
  if (c->exitRequested && c->state != STATE_UNLOAD) {
    ChangeState(c, STATE_UNLOAD);
    // ChangeState has already picked unload, so the request is used up here.
    c->exitRequested = 0;
  }
  // Cleared before the button manager runs, since ButtonCallback may set it during that call. A
  // key therefore lasts for one frame, and a state that does not read it then loses it.
  c->key = CALCULATOR_NO_KEY;
  VosktechSystem_UpdateButtonManager(c->system, c->buttonManager);
  if (!sStateFuncs[c->state](c)) return;
  // Copied out because c is freed before the last call needs it.
  VosktchSystem *system = c->system;
  Free(c);
  Heap_Free(c);
  SysTask_Done(task);
  // Comes last, when the app's memory and its task have been given back.
  VosktchSystem_NotifyAppUnloaded(system);
}

BOOL New(void **appDataSlot, VosktchSystem *system, BgConfig *bgConfig, u32) {
  auto *c = (Calculator *)Heap_Alloc(VOSKTCH_APP_HEAP, sizeof(Calculator));
  if (!c) return FALSE;
  if (!Init(c, system, bgConfig)) {
    // Init cleans up after itself when it fails, so just the record is left to free. After a
    // successful Init, as below, Free has to run first.
    Heap_Free(c);
    return FALSE;
  }
  // A task that could not start would never report the app loaded.
  if (!SysTask_Start(Task_Main, c, MAIN_TASK_PRIORITY)) {
    Free(c);
    Heap_Free(c);
    return FALSE;
  }
  *appDataSlot = c;
  return TRUE;
}

// Only sets the flag; Task_Main takes it up at the start of its next run.
void Exit(void *appData) { ((Calculator *)appData)->exitRequested = 1; }

} // namespace

VOSKTCH_APP_REGISTRATION(0101, New, Exit)

} // namespace QZ_NS
