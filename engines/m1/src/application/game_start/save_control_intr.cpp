// The new game's first save, a step a frame while the intro and the name
// entry run, paused and resumed by them and cancelled cleanly by a soft reset.
// Over an existing save it does nothing, so a game merely started never
// overwrites one.
#include <cstdio>

#include "m1/game_start.h"

#include "m1/heap.h"
#include "m1/player_info.h"
#include "m1/save_control.h"
#include "m1/backup.h"
#include "m1/ui.h"

namespace QZ_NS {

SaveControlIntr *SaveControlIntr_Create(HeapID heap, SaveControl *save) {
  auto *intr = (SaveControlIntr *)QJL_HeapAllocate(heap, sizeof(SaveControlIntr), TRUE, __FILE_NAME__, __LINE__);
  intr->save = save;
  if (SaveControl_IsDataAlreadyPresent(save) == 1) {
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
  SaveControl *save = intr->save;
  SaveControl_StartSave(save);
  TrainerDataSave_SetIntroSave(save);
  // With these set a save step would clear the outside gifts instead of
  // writing; they are held here until the save ends.
  intr->giftsLoaded = SaveControl_GetGiftsLoaded(save);
  intr->giftsBroken = SaveControl_GetGiftsBroken(save);
  SaveControl_SetGiftsLoaded(save, 0);
  SaveControl_SetGiftsBroken(save, 0);
  intr->state = SAVE_INTR_SAVING;
}

u32 SaveControlIntr_Update(SaveControlIntr *intr) {
  if (intr->disabled) return SAVE_STEP_DONE;
  switch (intr->state) {
  case SAVE_INTR_SAVING: {
    // A pause waits until the card access under way has ended.
    if (intr->pauseRequest && !getLockIDStatus()) {
      intr->stateBeforePause = SAVE_INTR_SAVING;
      intr->state = SAVE_INTR_PAUSED;
      return 0;
    }
    const u32 r = SaveControl_ContinueSave(intr->save);
    if (r == SAVE_STEP_DONE || r == SAVE_STEP_FAILED) {
      intr->state = SAVE_INTR_DONE;
      SaveControl_SetGiftsLoaded(intr->save, intr->giftsLoaded);
      SaveControl_SetGiftsBroken(intr->save, intr->giftsBroken);
      if (r == SAVE_STEP_FAILED)
        std::fprintf(stderr, "qzport: the new game's first save could not be written; the game goes on unsaved\n");
    }
    return r;
  }
  case SAVE_INTR_PAUSED:
    if (!intr->pauseRequest) intr->state = intr->stateBeforePause;
    return 0;
  case SAVE_INTR_DONE:
    return SAVE_STEP_DONE;
  default:
    return 0;
  }
}

void SaveControlIntr_Pause(SaveControlIntr *intr) {
  if (intr->state != SAVE_INTR_DONE) intr->pauseRequest = 1;
}

void SaveControlIntr_Resume(SaveControlIntr *intr) {
  if (intr->state != SAVE_INTR_DONE) intr->pauseRequest = 0;
}

BOOL SaveControlIntr_IsPausedOrDone(const SaveControlIntr *intr) {
  return intr->disabled || intr->state == SAVE_INTR_DONE || intr->state == SAVE_INTR_PAUSED;
}

BOOL SaveControlIntr_IsDone(const SaveControlIntr *intr) { return intr->disabled || intr->state == SAVE_INTR_DONE; }

void SaveControlIntr_Nop(SaveControlIntr *) {}

void SaveControlIntr_OnSoftReset(void *arg) {
  auto *intr = (SaveControlIntr *)arg;
  if (intr->disabled || intr->state == SAVE_INTR_DONE) return;
  SaveControl_CancelSave(intr->save);
  intr->disabled = 1;
}

} // namespace QZ_NS
