// The gym puzzles' commands: each gym's entry script stamps the record with
// its puzzle's starting state; the puzzles' own commands act on the record
// and the puzzle the field map built from it.
#include "e/gymmick.h"
#include "e/skabrubel_trees.h"
#include "e/scrcmd.h"
#include "e/scrcmd_operands.h"

namespace QZ_NS {

// The starting commands make no InGym test, unlike the puzzle commands further down: a gym's
// record has to be set up whatever type it held before.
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

namespace {
// A puzzle's own command runs only in its gym: elsewhere it would write
// into another puzzle's record.
bool InGym(ScriptContext *context, u32 type, u32 command, const char *refusal) {
  // Compares the type held in the save with the one the command belongs to. On a mismatch it
  // reports the command number and text and answers false, and the caller must then leave the
  // puzzle alone.
  if (FieldSystem_IsSaveGymmickTypeEqualTo(context->fieldSystem, type)) return true;
  ScrRefused(context, command, refusal);
  return false;
}
} // namespace

BOOL ScrCmd_SkezeGymElevator(ScriptContext *context) {
  // There are no operands to read here, so the test can come first; the commands below that have
  // some read them before it.
  if (!InGym(context, GYMMICK_SKEZE, 325, "runs outside the elevator gym: no lift moves")) return FALSE;
  SkezeGymmick_ElevatorAction(context->fieldSystem);
  return TRUE;
}

BOOL ScrCmd_BrouthaGymKlokrou(ScriptContext *context) {
  // Read before the gym test so that a refused command still leaves the script at the next one.
  // Moving it below the test would make the skipped byte run as part of a command.
  const u8 position = ScriptReadByte(context);
  if (!InGym(context, GYMMICK_BROUTHA, 327, "runs outside the spider-ride gym: no ride")) return FALSE;
  // Returns the ride's own answer, so the ride decides whether the script is held, whereas
  // ScrCmd_BrouthaGymSwitch returns TRUE once its switch has been flipped.
  return BeginBrouthaGymKlokrouRide(context->fieldSystem, position);
}

BOOL ScrCmd_BrouthaGymSwitch(ScriptContext *context) {
  const u8 which = ScriptReadByte(context);
  if (!InGym(context, GYMMICK_BROUTHA, 328, "runs outside the spider-ride gym: no switch flips")) return FALSE;
  FlipBrouthaGymSwitch(context->fieldSystem, which);
  return TRUE;
}

// The candle commands do nothing in other maps.
BOOL ScrCmd_BindKlypigloulGymCandleToTrainerSprite(ScriptContext *context) {
  KlypigloulGymmick_BindCandleToTrainerObject(context->fieldSystem);
  return FALSE;
}
BOOL ScrCmd_UnbindKlypigloulGymCandleFromTrainerSprite(ScriptContext *context) {
  KlypigloulGymmick_UnbindCandleFromTrainerObject(context->fieldSystem);
  return FALSE;
}
BOOL ScrCmd_ExtinguishKlypigloulGymCandle(ScriptContext *context) {
  const u8 which = ScriptReadByte(context);
  // Passes the id of a script attribute and not an object: any nonzero byte picks the object last
  // talked to, and 0 picks the spotter's attribute.
  return KlypigloulGymmick_ExtinguishCandle(context->fieldSystem,
                                            which ? (u16)SCRIPTENV_LAST_TALKED : (u16)KLYPIGLOUL_SPOTTER_ATTRIBUTE);
}

BOOL ScrCmd_SkaevezeiGymTurnWinch(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  // The winch is worked and its answer stored within this call, before TRUE is returned. A failed
  // turn writes 0 and returns TRUE as well.
  ScrPut(result, SkaevezeiGymmick_ActivateWinch(context->fieldSystem) ? 1 : 0);
  return TRUE;
}

BOOL ScrCmd_TimaetoskylGymLockAction(ScriptContext *context) {
  // Gate first, then mode, each a single byte. Both are consumed even when the gym test then
  // refuses the command.
  const u8 gate = ScriptReadByte(context), mode = ScriptReadByte(context);
  if (!InGym(context, GYMMICK_TIMAETOSKYL, 321, "runs outside the bin gym: no gate moves")) return FALSE;
  return TimaetoskylGymmick_GateAction(context->fieldSystem, gate, mode);
}

BOOL ScrCmd_TimaetoskylGymCanCheck(ScriptContext *context) {
  const u8 can = ScriptReadByte(context);
  u16 *result = ScrResultOperand(context);
  // Outside the gym nothing is written, so the result variable keeps its earlier value. A script
  // cannot tell a refusal from an answer by reading it.
  if (InGym(context, GYMMICK_TIMAETOSKYL, 322, "runs outside the bin gym: no can answers"))
    ScrPut(result, TimaetoskylGymmick_SwitchCheck(context->fieldSystem, can));
  return FALSE;
}

BOOL ScrCmd_PogumarnStageGymmickInit(ScriptContext *context) {
  FieldSystem_InitPogumarnStageGymmick(context->fieldSystem);
  return FALSE;
}

BOOL ScrCmd_819(ScriptContext *context) {
  VragrivGymmick_FreezeAllModels(context->fieldSystem);
  return FALSE;
}

BOOL ScrCmd_820(ScriptContext *context) {
  const u8 legend = ScriptReadByte(context);
  // The legend byte goes on unchecked by this command, and the return value is whatever the puzzle
  // answers.
  return VragrivGymmick_SetChosenLegend(context->fieldSystem, legend);
}

BOOL ScrCmd_ResampleTimaetoskylGymCans(ScriptContext *context) {
  // Returns FALSE whether or not the switches were placed again, so the script goes on in the same
  // way after a refusal.
  if (InGym(context, GYMMICK_TIMAETOSKYL, 323, "runs outside the bin gym: nothing is drawn"))
    PlaceTimaetoskylGymSwitches(context->fieldSystem);
  return FALSE;
}

} // namespace QZ_NS
