// The sentence and link-room questions a script asks of the save: every
// trendy saying unlocked, an online profile valid here, the friends held.
#include "e/easy_chat.h"
#include "e/field_system.h"
#include "e/friend_roster.h"
#include "e/scrcmd.h"
#include "e/scrcmd_operands.h"
#include "e/script.h"
#include "e/services.h"

namespace QZ_NS {

BOOL ScrCmd_540(ScriptContext *context) {
  SaveData *save = context->fieldSystem->saveData;
  ScrPut(ScrResultOperand(context), Save_EasyChat_TrendySayingsUnlockedAllCheck(Save_EasyChat_Get(save)) ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_564(ScriptContext *context) {
  ScrPut(ScrResultOperand(context), sub_0203A05C(context->fieldSystem->saveData) ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_565(ScriptContext *context) {
  ScrPut(ScrResultOperand(context), sub_0202C2F8(sub_0202C6F4(context->fieldSystem->saveData)));
  return FALSE;
}

} // namespace QZ_NS
