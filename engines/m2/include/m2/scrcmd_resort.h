// The avenue plug-in's windows: the records window's work and wait, the
// medal information of a resident, and the shop window's command.
#pragma once
#include "base/qz_types.h"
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

// Handed to the medal information application; freed by the event's end.
struct MedalInfoParam {
  u32 zero;
  u32 one;
  QJL_StrBuf *name;
  u16 lastMedal;
  u16 medalCount;
  u8 rank;
  u16 year : 7;
  u16 month : 4;
  u16 day : 5;
  GameSystem *gameSystem;
  GameData *gameData;
  QJL_StrBuf *ownedName;
};

int ResortCmd_UpdateRecords(VM *vm, FieldScriptEnv *env);
ResortPerson *ResortCmd_GetMedalPerson(FieldScriptEnv *env);
void ResortCmd_FreeMedalInfo(void *param);
// The shop window; no command table holds it yet.
u32 Scrcmd_ResortShop_Open(VM *vm, FieldScriptEnv *env);

}  // namespace QZ_NS
