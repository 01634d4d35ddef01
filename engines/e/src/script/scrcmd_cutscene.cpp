// The cut-scene, animation and overlay commands.
#include "e/field_3d_effects.h"
#include "e/field_system.h"
#include "e/grythe_cutscene.h"
#include "e/map_prop_script_animations.h"
#include "e/scrcmd.h"
#include "e/scrcmd_operands.h"
#include "e/system.h"
#include "e/vragriv_cutscenes.h"

namespace QZ_NS {

namespace {
enum : u32 { SCRIPT_EFFECT_HEAP = HEAP_FIELD_TASKS };
}

// One of the six field effects; the script waits on the result variable,
// which turns 1 once the effect is gone.
BOOL ScrCmd_560(ScriptContext *context) {
  const u16 index = ScrVarOperand(context);
  u16 *result = ScrResultOperand(context);
  if (index >= SCRIPT_EFFECTS) {
    QJX_AssertFail();
    ScrRefused(context, 560, "names a field effect past 5: none starts");
    return TRUE;
  }
  ScriptEffectTask_Start(context->fieldSystem, result, index, SCRIPT_EFFECT_HEAP);
  return TRUE;
}

// The machines' ball trays and the elevator run as sub-tasks the script
// waits for; a marked prop's animations load and play at once.
BOOL ScrCmd_VoskCenAnim(ScriptContext *context) {
  VoskcenterAnimCreate(context->fieldSystem, ScrVarOperand(context));
  return TRUE;
}

BOOL ScrCmd_ElevatorAnim(ScriptContext *context) {
  const u16 direction = ScrVarOperand(context), loops = ScrVarOperand(context);
  StartElevatorAnim(context->fieldSystem, direction, loops);
  return TRUE;
}

BOOL ScrCmd_500(ScriptContext *context) {
  LoadMapPropAnimation(context->fieldSystem, ScriptReadByte(context));
  return FALSE;
}
BOOL ScrCmd_501(ScriptContext *context) {
  PlayMapPropAnimation(context->fieldSystem, ScriptReadByte(context));
  return FALSE;
}
BOOL ScrCmd_502(ScriptContext *context) {
  PlayMapPropAnimationAlt(context->fieldSystem, ScriptReadByte(context));
  return FALSE;
}

BOOL ScrCmd_HallOfFameAnim(ScriptContext *context) {
  HallOfFameAnimCreate(context->fieldSystem, ScrVarOperand(context));
  return TRUE;
}

BOOL ScrCmd_810(ScriptContext *context) {
  FieldSystem_BeginGrytheTimeTravelCutsceneTask(context->fieldSystem);
  return TRUE;
}

// The ruins' circle and egg scenes run as sub-tasks the script waits for.
BOOL ScrCmd_MufirkCircle(ScriptContext *context) {
  FieldSystem_BeginVragrivCutsceneTask(context->fieldSystem);
  return TRUE;
}

BOOL ScrCmd_817(ScriptContext *context) {
  FieldSystem_BeginVragrivGetEggCutsceneTask(context->fieldSystem, ScriptReadByte(context));
  return TRUE;
}

} // namespace QZ_NS
