// The commands of a soft soil patch's script: the patch is the object the
// player talked to. A script started without one has no patch: its reads
// give 0 and its changes do nothing, with a line.
#include <cstdio>

#include "f/berry_patch_manager.h"
#include "f/field_system.h"
#include "f/game_records.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/script_commands.h"
#include "f/services.h"

namespace QZ_NS {

namespace {

// Commands with operands read them from the script before anything else, then take the patch from
// the script manager's target object and leave the work to the berry patch manager. The getters
// share one template that writes a u16 into the script variable their operand names. Planting and
// harvesting also update the game records in the save data, and only once a patch was found.
// Watering stands apart: it acts on the field system alone and never looks for a patch.
enum : u32 { RECORD_BERRIES_PLANTED = 4, SCORE_HARVESTED_BERRIES = 0 };

enum : u16 { WATERING_START = 0, WATERING_END = 1 };

MapObject *Patch(ScriptContext *context) {
  // The member is a pointer to the object pointer, so both levels are tested: the slot may exist
  // and still hold null.
  MapObject **object = (MapObject **)FieldSystem_GetScriptMemberPtr(context->fieldSystem, SCRIPT_MANAGER_TARGET_OBJECT);
  if (object && *object) return *object;
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: a berry command without a patch object; nothing done\n",
               context->scriptId);
  return nullptr;
}

GameRecords *Records(ScriptContext *context) { return SaveData_GetGameRecords(context->fieldSystem->saveData); }

template <typename T>
BOOL ReadInto(ScriptContext *context, T (*read)(FieldSystem *, MapObject *)) {
  // The destination is taken before the patch is looked up, so the operand is consumed and the
  // script stays in step even when the result is 0.
  u16 *result = ScriptContext_GetVarPointer(context);
  MapObject *patch = Patch(context);
  *result = patch ? (u16)read(context->fieldSystem, patch) : 0;
  return FALSE;
}

}  // namespace

BOOL ScrCmd_GetBerryGrowthStage(ScriptContext *context) { return ReadInto(context, BerryPatches_GetGrowthStage); }
BOOL ScrCmd_GetBerryItemID(ScriptContext *context) { return ReadInto(context, BerryPatches_GetItemID); }
BOOL ScrCmd_GetBerryMulchType(ScriptContext *context) { return ReadInto(context, BerryPatches_GetMulchItemID); }
BOOL ScrCmd_GetBerryMoisture(ScriptContext *context) { return ReadInto(context, BerryPatches_GetMoisture); }
BOOL ScrCmd_GetBerryYield(ScriptContext *context) { return ReadInto(context, BerryPatches_GetYield); }

BOOL ScrCmd_SetBerryMulch(ScriptContext *context) {
  const u16 item = ScriptContext_GetVar(context);
  if (MapObject *patch = Patch(context)) BerryPatches_SetMulchType(context->fieldSystem, patch, item);
  return FALSE;
}

BOOL ScrCmd_PlantBerry(ScriptContext *context) {
  const u16 item = ScriptContext_GetVar(context);
  MapObject *patch = Patch(context);
  // Leaves before the record is touched, so a berry that was not planted is not counted.
  if (!patch) return FALSE;
  BerryPatches_PlantBerry(context->fieldSystem, patch, item);
  GameRecords_IncrementRecordValue(Records(context), RECORD_BERRIES_PLANTED);
  return FALSE;
}

BOOL ScrCmd_SetBerryWateringState(ScriptContext *context) {
  // The state is an inline half word, not a variable: 0 starts, 1 ends, and another value changes
  // nothing and asserts.
  const u16 state = ScriptContext_ReadHalfWord(context);
  if (state == WATERING_START)
    BerryPatches_StartWatering(context->fieldSystem);
  else if (state == WATERING_END)
    BerryPatches_EndWatering(context->fieldSystem);
  else
    ErrorHandling_AssertFail();
  return TRUE;
}

BOOL ScrCmd_HarvestBerry(ScriptContext *context) {
  MapObject *patch = Patch(context);
  if (!patch) return FALSE;
  BerryPatches_HarvestBerry(context->fieldSystem, patch);
  GameRecords_IncrementTrainerScore(Records(context), SCORE_HARVESTED_BERRIES);
  return FALSE;
}

}  // namespace QZ_NS
