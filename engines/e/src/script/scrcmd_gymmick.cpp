// The gym puzzles' commands: each gym's entry script stamps the record with
// its puzzle's starting state; the puzzles' own commands act on the record
// and the puzzle the field map built from it.
#include "e/gymmick.h"
#include "e/scrcmd.h"
#include "e/scrcmd_operands.h"

namespace QZ_NS {

BOOL ScrCmd_KlypigloulGymInit(ScriptContext *context) {
  InitKlypigloulGym(context->fieldSystem);
  return FALSE;
}
BOOL ScrCmd_SkaevezeiGymInit(ScriptContext *context) {
  InitSkaevezeiGym(context->fieldSystem);
  return FALSE;
}
BOOL ScrCmd_TimaetoskylGymInit(ScriptContext *context) {
  InitTimaetoskylGym(context->fieldSystem);
  return FALSE;
}
BOOL ScrCmd_SkezeGymInit(ScriptContext *context) {
  InitSkezeGym(context->fieldSystem);
  return FALSE;
}
BOOL ScrCmd_BrouthaGymInit(ScriptContext *context) {
  InitBrouthaGym(context->fieldSystem);
  return FALSE;
}
BOOL ScrCmd_PevraegloGymInit(ScriptContext *context) {
  InitPevraegloGym(context->fieldSystem);
  return FALSE;
}
BOOL ScrCmd_KriromeGymInit(ScriptContext *context) {
  InitKriromeGym(context->fieldSystem);
  return FALSE;
}
BOOL ScrCmd_ZheirasnavGymInit(ScriptContext *context) {
  InitZheirasnavGym(context->fieldSystem);
  return FALSE;
}

// Only in the bin gym: elsewhere the draw would land in another puzzle's
// record.
BOOL ScrCmd_ResampleTimaetoskylGymCans(ScriptContext *context) {
  if (!FieldSystem_IsSaveGymmickTypeEqualTo(context->fieldSystem, GYMMICK_TIMAETOSKYL)) {
    ScrRefused(context, 323, "runs outside the bin gym: nothing is drawn");
    return FALSE;
  }
  PlaceTimaetoskylGymSwitches(context->fieldSystem);
  return FALSE;
}

} // namespace QZ_NS
