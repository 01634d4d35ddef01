// The avenue plug-in's windows: the records window's work and wait, the
// medal information of a resident, and the shop window's command.
#pragma once
#include "base/qz_types.h"
#include "m2/medal_info.h"
#include "m2/strbuf.h"
#include "m2/vm.h"

namespace QZ_NS {

struct FieldScriptEnv;
struct GameData;
struct GameSystem;
struct MsgWin;
struct ResortPerson;

// Kept in the script work's user-heap slot while the window is open.
struct ResortRecordsWork {
  MsgWin *window;
  s16 page;
  u16 step;
  u16 *result;
};

int ResortCmd_UpdateRecords(VM *vm, FieldScriptEnv *env);
ResortPerson *ResortCmd_GetMedalPerson(FieldScriptEnv *env);
void ResortCmd_FreeMedalInfo(void *param);
// The shop window; no command table holds it yet.
u32 Scrcmd_ResortShop_Open(VM *vm, FieldScriptEnv *env);

}  // namespace QZ_NS
