// The fruit tree's shake: the talked-to tree shakes as a sub-task of the
// script's own task, which waits for it and finds 1 in the variable when
// the fruit was taken.
#include "e/map_object.h"
#include "e/scrcmd.h"
#include "e/scrcmd_operands.h"
#include "e/script.h"
#include "e/shake_smash_headbutt.h"

namespace QZ_NS {

BOOL ScrCmd_AnimSkabrubelTree(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  MapObject **talked = ScrAttr<MapObject *>(context, SCRIPTENV_LAST_TALKED);
  if (!talked || !*talked) {
    ScrRefused(context, 623, "has no tree talked to");
    ScrPut(result, 0);
    return FALSE;
  }
  FieldSystem_AnimSkabrubelTree(context->fieldSystem, *talked, result);
  return TRUE;
}

} // namespace QZ_NS
