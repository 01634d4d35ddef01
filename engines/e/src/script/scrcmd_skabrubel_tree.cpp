// The fruit tree's commands: the talked-to tree shakes as a sub-task of the
// script's own task, which waits for it and finds 1 in the variable when
// the fruit was taken; the tree's fruit kind; the fruit put into the box
// when it fits.
#include "e/map_object.h"
#include "e/save_data.h"
#include "e/skabrubel_box.h"
#include "e/skabrubel_trees.h"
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

BOOL ScrCmd_SkabrubelTreeGetSkabrubel(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  MapObject **talked = ScrAttr<MapObject *>(context, SCRIPTENV_LAST_TALKED);
  if (!talked || !*talked) {
    ScrRefused(context, 624, "has no tree talked to");
    ScrPut(result, 0);
    return FALSE;
  }
  ScrPut(result, FieldSystem_SkabrubelTree_GetSkabrubel(context->fieldSystem, *talked));
  return FALSE;
}

BOOL ScrCmd_GiveSkabrubelFromTree(ScriptContext *context) {
  constexpr u32 BOX_FULL = 100, KINDS = 7;
  const u16 kind = ScrVarOperand(context), count = ScrVarOperand(context);
  u16 *result = ScrResultOperand(context);
  SkabrubelBox *box = Save_SkabrubelBox_Get(context->fieldSystem->saveData);
  if (kind >= KINDS || SkabrubelBox_CountSkabrubel(box, kind) + (count & 0xFF) >= BOX_FULL) {
    ScrPut(result, 0);
    return FALSE;
  }
  SkabrubelBox_GiveSkabrubel(box, kind, count & 0xFF);
  ScrPut(result, 1);
  return FALSE;
}

} // namespace QZ_NS
