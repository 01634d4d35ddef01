// The new game's first save, run a step a frame behind the introduction and
// the name entries, paused and resumed by them, and cancelled cleanly by a
// soft reset in the middle of it.
#include <cstdio>

#include "m2/new_game.h"

#include "m2/heap.h"
#include "m2/key.h"
#include "m2/save_control.h"
#include "m2/save_data.h"

namespace QZ_NS {

// While the save runs, the outside stores' flags are kept here: with them
// set, the save's steps would clear those stores on the card first.
static void HoldOutsideFlags(SaveControlIntr *intr) {
  SaveControl *save = intr->save;
  intr->giftsLoaded = SaveControl_GetGiftsLoaded(save);
  intr->giftsBroken = SaveControl_GetGiftsBroken(save);
  intr->keysLoaded = SaveControl_GetKeysLoaded(save);
  intr->keysBroken = SaveControl_GetKeysBroken(save);
  SaveControl_SetGiftsLoaded(save, 0);
  SaveControl_SetGiftsBroken(save, 0);
  SaveControl_SetKeysLoaded(save, 0);
  SaveControl_SetKeysBroken(save, 0);
}

static void GiveOutsideFlagsBack(SaveControlIntr *intr) {
  SaveControl *save = intr->save;
  SaveControl_SetGiftsLoaded(save, intr->giftsLoaded);
  SaveControl_SetGiftsBroken(save, intr->giftsBroken);
  SaveControl_SetKeysLoaded(save, intr->keysLoaded);
  SaveControl_SetKeysBroken(save, intr->keysBroken);
}

SaveControlIntr *SaveControlIntr_Create(HeapID heap, SaveControl *save) {
  auto *intr = (SaveControlIntr *)QJL_HeapAlloc(heap, sizeof(SaveControlIntr), TRUE);
  intr->save = save;
  // A game over an existing save writes nothing until the player saves.
  if (SaveControl_IsDataAlreadyPresent(save)) {
    intr->disabled = 1;
    return intr;
  }
  GCTX_HIDSetSoftResetCallback(SaveControlIntr_OnSoftReset, intr);
  return intr;
}

void SaveControlIntr_Free(SaveControlIntr *intr) {
  GCTX_HIDSetSoftResetCallback(nullptr, nullptr);
  QJL_HeapFree(intr);
}

void SaveControlIntr_Start(SaveControlIntr *intr) {
  if (intr->disabled) return;
  SaveControl_StartSave(intr->save);
  TrainerDataSave_SetIntroSave(intr->save);
  HoldOutsideFlags(intr);
  intr->saveState = SAVE_INTR_SAVING;
}

u32 SaveControlIntr_Update(SaveControlIntr *intr) {
  if (intr->disabled) return SAVE_STEP_DONE;
  switch (intr->saveState) {
  case SAVE_INTR_SAVING: {
    // A pause waits for the step between card accesses.
    if (intr->pauseRequest && getLockIDStatus() == 0) {
      intr->stateBeforePause = SAVE_INTR_SAVING;
      intr->saveState = SAVE_INTR_PAUSED;
      return 0;
    }
    const u32 r = SaveControl_ContinueSave(intr->save);
    if (r == SAVE_STEP_DONE || r == SAVE_STEP_FAILED) {
      intr->saveState = SAVE_INTR_DONE;
      GiveOutsideFlagsBack(intr);
    }
    if (r == SAVE_STEP_FAILED) {
      // Nothing was saved: the intro-save mark goes back to what it was
      // before, as a cancel leaves it, and the game goes on.
      std::fprintf(stderr, "qzport: the new game's first save could not be written; the game goes on unsaved\n");
      if (intr->save->introSaveMemo == 1) TrainerDataSave_SetIntroSave(intr->save);
      else TrainerDataSave_ClearIntroSave(intr->save);
    }
    return r;
  }
  case SAVE_INTR_PAUSED:
    if (!intr->pauseRequest) intr->saveState = intr->stateBeforePause;
    return 0;
  case SAVE_INTR_DONE: return SAVE_STEP_DONE;
  default: return 0;
  }
}

void SaveControlIntr_Pause(SaveControlIntr *intr) {
  if (intr->saveState != SAVE_INTR_DONE) intr->pauseRequest = 1;
}

void SaveControlIntr_Resume(SaveControlIntr *intr) {
  if (intr->saveState != SAVE_INTR_DONE) intr->pauseRequest = 0;
}

BOOL SaveControlIntr_IsPausedOrDone(const SaveControlIntr *intr) {
  return intr->disabled || intr->saveState == SAVE_INTR_DONE || intr->saveState == SAVE_INTR_PAUSED;
}

BOOL SaveControlIntr_IsDone(const SaveControlIntr *intr) {
  return intr->disabled || intr->saveState == SAVE_INTR_DONE;
}

void SaveControlIntr_Nop(SaveControlIntr *) {}

void SaveControlIntr_OnSoftReset(void *arg) {
  auto *intr = (SaveControlIntr *)arg;
  if (intr->disabled || intr->saveState == SAVE_INTR_DONE) return;
  SaveControl_CancelSave(intr->save);
  intr->disabled = 1;
}

} // namespace QZ_NS
