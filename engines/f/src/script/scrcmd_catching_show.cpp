// The commands around the transfer park's catching show: starting and
// ending it with the park flag, the six creatures waiting, their move into
// the storage boxes and the show's scores. A creature the boxes have no
// room for stays waiting in its transfer slot instead of being cleared.
#include <cstdio>

#include "f/catching_show.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/met_data.h"
#include "f/minor_save_blocks.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/script_commands.h"
#include "f/services.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"
#include "f/voskel.h"

namespace QZ_NS {

namespace {

enum : u32 { MET_FROM_PARK = 2 };

// An operation other than these two starts and ends nothing; it runs into the assertion in
// ScrCmd_SetClearInCatchingShowFlag.
enum : u16 { SHOW_START = 0, SHOW_END = 1 };

enum : u16 { POINTS_CATCHING = 0, POINTS_TIME = 1, POINTS_TYPES = 2, POINTS_TOTAL = 3 };

OmbriskTransfer *Transfer(ScriptContext *context) {
  return (OmbriskTransfer *)SaveData_GetOmbriskTransfer(context->fieldSystem->saveData);
}

}  // namespace

// The flag and the show change together: a start sets the flag before CatchingShow_Start runs, an
// end clears it before CatchingShow_End runs.
BOOL ScrCmd_SetClearInCatchingShowFlag(ScriptContext *context) {
  const u16 operation = ScriptContext_GetVar(context);
  FieldSystem *fs = context->fieldSystem;
  VarsFlags *vars = SaveData_GetVarsFlags(fs->saveData);
  if (operation == SHOW_START) {
    SystemFlag_SetInOmbrisk(vars);
    CatchingShow_Start(fs);
  } else if (operation == SHOW_END) {
    SystemFlag_ClearInOmbrisk(vars);
    CatchingShow_End(fs);
  } else {
    ErrorHandling_AssertFail();
  }
  return FALSE;
}

// The count has to equal CATCHING_SHOW_CREATURES exactly: with six wanted, five waiting gives 0
// and six gives 1.
BOOL ScrCmd_CheckHasEnoughVrenForCatchingShow(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  *result = GetOmbriskTransferVrenCount(Transfer(context)) == CATCHING_SHOW_CREATURES ? 1 : 0;
  return FALSE;
}

// Each occupied slot passes through one scratch creature: converted, updated with the player's
// data, stored, recorded, then emptied. A script may run this again after making room, since
// emptied slots are skipped and just the waiting ones are tried again. The script gets no result
// back; a full box shows up on stderr alone.
BOOL ScrCmd_MoveCatchingShowVrensToPCBoxes(ScriptContext *context) {
  SaveData *save = context->fieldSystem->saveData;
  OmbriskTransfer *transfer = Transfer(context);
  PCBoxes *boxes = (PCBoxes *)SaveData_GetPCBoxes(save);
  TrainerInfo *player = (TrainerInfo *)SaveData_GetTrainerInfo(save);
  Voskel *work = Voskel_New(HEAP_FIELD_TASKS);
  BOOL allStored = TRUE;
  for (u32 slot = 0; slot < CATCHING_SHOW_CREATURES; slot++) {
    // Species 0 marks an empty slot. Skipping it leaves allStored as it was, so gaps do not
    // prevent the final clear.
    if (Voskel_GetValue(&transfer->voskel[slot], VOSKEL_VALUE_SPECIES, nullptr) == 0) continue;
    MigratedVoskel_ConvertToVoskel(transfer, slot, work);
    UpdateVrenStatusAndTrainerInfo(work, player, MET_FROM_PARK, 0, HEAP_FIELD_TASKS);
    if (!PCBoxes_TryStoreBoxVren(boxes, Voskel_GetBoxVoskel(work))) {
      std::fprintf(stderr,
                   "qzport: " QZ_NS_STR ": script %u: no room in the boxes for transfer slot %u; it stays waiting\n",
                   context->scriptId, slot);
      // The loop goes on after a failure, so later slots still get their try, but the final clear
      // is now ruled out.
      allStored = FALSE;
      continue;
    }
    // Records follow a successful store, so a creature left waiting enters them when a later run
    // stores it, not now.
    SaveData_UpdateCatchRecords(save, work);
    // Emptied at once rather than at the end: if another slot fails, the final clear is skipped,
    // and a full slot here would be stored a second time by the next run.
    Voskel_Init(&transfer->voskel[slot]);
  }
  Heap_Free(work);
  // Clears the whole block once nothing waits. If slot 3 alone failed, the others were already
  // emptied one by one and slot 3 must survive.
  if (allStored) ClearOmbriskTransferVoskelData(transfer);
  return FALSE;
}

// The total is worked out afresh from the three parts, so it does not depend on the script having
// asked for them before. Parts of 300, 200 and 150 give 650; the sum is cut to 16 bits after the
// addition.
BOOL ScrCmd_CalcCatchingShowPoints(ScriptContext *context) {
  const u16 which = ScriptContext_GetVar(context);
  u16 *result = ScriptContext_GetVarPointer(context);
  FieldSystem *fs = context->fieldSystem;
  switch (which) {
    case POINTS_CATCHING:
      *result = (u16)CatchingShow_CalcCatchingPoints(fs);
      break;
    case POINTS_TIME:
      *result = (u16)CatchingShow_GetTimePoints(fs);
      break;
    case POINTS_TYPES:
      *result = (u16)CatchingShow_GetTypePoints(fs);
      break;
    case POINTS_TOTAL:
      *result =
          (u16)(CatchingShow_CalcCatchingPoints(fs) + CatchingShow_GetTimePoints(fs) + CatchingShow_GetTypePoints(fs));
      break;
    // An unknown selector leaves the script's variable with its old value.
    default:
      break;
  }
  return FALSE;
}

}  // namespace QZ_NS
