// The fashion case's commands of the dress-up house: items given, tested
// and taken, contest backgrounds given and tested, and a random item of the
// gift range that still fits; the gift list's and the backdrops' choices.
#include "e/fashion_data.h"
#include "e/fashion_gifts.h"
#include "e/math_util.h"
#include "e/scrcmd.h"
#include "e/scrcmd_operands.h"
#include "e/script.h"

namespace QZ_NS {

namespace {
constexpr u16 GIFT_FIRST = 34, GIFT_LAST = 49, NO_ITEM = 0xFFFF;
constexpr u32 COUNT_SHOWN = 9;
// Looks the case up afresh from the field system's save data each time it is called, so no command
// keeps a pointer to it between calls.
FashionCase *Case(ScriptContext *context) {
  return Save_FashionData_GetFashionCase(Save_FashionData_Get(context->fieldSystem->saveData));
}
} // namespace

BOOL ScrCmd_403(ScriptContext *context) {
  // Each declarator finishes before the next begins, so the item is read ahead of the amount,
  // which is the order the script holds them in.
  const u16 item = ScrVarOperand(context), amount = ScrVarOperand(context);
  FashionCase_GiveFashionItem(Case(context), item, amount);
  return FALSE;
}

BOOL ScrCmd_404(ScriptContext *context) {
  const u16 item = ScrVarOperand(context), amount = ScrVarOperand(context);
  ScrPut(ScrResultOperand(context), sub_0202BA2C(Case(context), item, amount) ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_405(ScriptContext *context) {
  const u16 item = ScrVarOperand(context), amount = ScrVarOperand(context);
  u32 held = sub_0202BA70(Case(context), item);
  // The cap comes before the test, so a request above 9 fails whatever is held: with 12 held and
  // 10 asked, 9 >= 10 is false and 0 is written. An amount of 0 gives 1.
  if (held > COUNT_SHOWN) held = COUNT_SHOWN;
  ScrPut(ScrResultOperand(context), held >= amount ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_406(ScriptContext *context) {
  FashionCase_GiveContestBackground(Case(context), ScrVarOperand(context));
  return FALSE;
}

BOOL ScrCmd_407(ScriptContext *context) {
  const u16 background = ScrVarOperand(context);
  ScrPut(ScrResultOperand(context), sub_0202BA5C(Case(context), background) ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_526(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  FashionCase *c = Case(context);
  // One place for each id from 34 to 49, 16 in all, so the loop cannot write past the end even
  // when every item fits.
  u16 fits[GIFT_LAST - GIFT_FIRST + 1];
  u32 n = 0;
  for (u16 item = GIFT_FIRST; item <= GIFT_LAST; item++)
    if (sub_0202BA2C(c, item, 1)) fits[n++] = item;
  // Testing n first keeps the modulo from dividing by zero. With three items fitting, the
  // remainder picks index 0, 1 or 2; with none fitting, no random number is drawn and 0xFFFF is
  // written.
  ScrPut(result, n ? fits[LCRandom() % n] : NO_ITEM);
  return FALSE;
}

BOOL ScrCmd_536(ScriptContext *context) {
  const u16 item = ScrVarOperand(context), amount = ScrVarOperand(context);
  sub_0202BB7C(Case(context), item, amount);
  return FALSE;
}

BOOL ScrCmd_830(ScriptContext *context) {
  ScrPut(ScrResultOperand(context), FashionCase_IsGiftAccessoryListFull(context->fieldSystem->saveData) ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_831(ScriptContext *context) {
  ScrPut(ScrResultOperand(context), FashionCase_RandomGiftAccessory());
  return FALSE;
}

BOOL ScrCmd_832(ScriptContext *context) {
  ScrPut(ScrResultOperand(context), FashionCase_HasAllBackdrops(context->fieldSystem->saveData) ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_833(ScriptContext *context) {
  ScrPut(ScrResultOperand(context), FashionCase_RandomMissingBackdrop(context->fieldSystem->saveData));
  return FALSE;
}

} // namespace QZ_NS
