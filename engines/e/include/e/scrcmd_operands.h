// The operand readers the command families share: a variable or a number,
// a result variable (none when the id has no address), and an attribute of
// the running environment.
#pragma once
#include <cstdio>

#include "e/field_system.h"
#include "e/script.h"
#include "e/services.h"

namespace QZ_NS {

static inline u16 ScrVarOperand(ScriptContext *context) {
  return FieldSystem_VarGet(context->fieldSystem, ScriptReadHalfword(context));
}
static inline u16 *ScrResultOperand(ScriptContext *context) {
  return GetVarPointer(context->fieldSystem, ScriptReadHalfword(context));
}
static inline void ScrPut(u16 *result, u32 value) {
  if (result) *result = (u16)value;
}
template <class T> static T *ScrAttr(ScriptContext *context, u16 id) {
  return static_cast<T *>(FieldSysGetAttrAddr(context->fieldSystem, id));
}

// A launched application's record kept in attribute 20 and waited for
// with `wait`; without a live environment nothing is kept.
static inline BOOL ScrKeepAppAndWait(ScriptContext *context, void *record, ScrNativeFunc wait) {
  if (void **slot = ScrAttr<void *>(context, SCRIPTENV_APP_DATA)) *slot = record;
  SetupNativeScript(context, wait);
  return TRUE;
}

// The party creature at a slot the script gave; none, with one line, past
// the party's count.
struct Vren;
Vren *ScrPartyVren(ScriptContext *context, u32 slot);

// A wait on the command's variable-or-value operand, kept for the wait.
static inline BOOL ScrWaitOnOperand(ScriptContext *context, ScrNativeFunc wait) {
  context->data[0] = ScrVarOperand(context);
  SetupNativeScript(context, wait);
  return TRUE;
}

// Whether the run's field has the player's avatar, and the application
// slots an application is launched into (a field system made without them
// hosts neither).
static inline bool ScrFieldHasAvatar(ScriptContext *context) { return context->fieldSystem->playerAvatar != nullptr; }
static inline bool ScrFieldCanLaunch(ScriptContext *context) { return context->fieldSystem->applications != nullptr; }

// A command refused on what its script asked: one line naming the script
// and its bank.
static inline void ScrRefused(ScriptContext *context, u32 command, const char *why) {
  std::fprintf(stderr, "qzport: vaz: script %u (bank %u): command %u %s\n", context->scriptNumber, context->bankId,
               command, why);
}

} // namespace QZ_NS
