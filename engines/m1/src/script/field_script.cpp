// The field scripts' id rule: which ids a person or a sign may start.
#include "m1/field_event_check.h"

namespace QZ_NS {

namespace {
enum : u32 { SCRIPT_ID_LIMIT = 10524, SCRIPT_ID_NOT_TALKED = 2000 };
}  // namespace

BOOL FieldScript_CheckSCRID(u32 script) { return script < SCRIPT_ID_LIMIT && script != SCRIPT_ID_NOT_TALKED; }

GameEvent *CreatePlayerXActorScriptCall(GSYS *gsys, Field *, u32 script, FldActor *, FldActor *actor, HeapID heap) {
  return EventScriptCall_Create(gsys, script, actor, heap);
}

}  // namespace QZ_NS
