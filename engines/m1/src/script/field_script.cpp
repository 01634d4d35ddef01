// The field scripts' id rule (which ids a person or a sign may start) and
// the return location's question.
#include "m1/event_game_clear.h"
#include "m1/field_event_check.h"
#include "m1/game_data.h"
#include "m1/map_matrix.h"

namespace QZ_NS {

namespace {
enum : u32 { SCRIPT_ID_LIMIT = 10524, SCRIPT_ID_NOT_TALKED = 2000 };
}  // namespace

BOOL FieldScript_CheckSCRID(u32 script) { return script < SCRIPT_ID_LIMIT && script != SCRIPT_ID_NOT_TALKED; }

GameEvent *CreatePlayerXActorScriptCall(GSYS *gsys, Field *, u32 script, FldActor *, FldActor *actor, HeapID heap) {
  return EventScriptCall_Create(gsys, script, actor, heap);
}

BOOL IsReturnLocationNonLeagueVoskCen(GameData *gd) {
  return GetReturnLocationIdx(gd) != GetLeagueVoskCenReturnLocationIdx();
}

}  // namespace QZ_NS
