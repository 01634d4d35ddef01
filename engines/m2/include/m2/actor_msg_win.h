// The actors' speech windows for scripts and trainer messages: which talk
// window and tail a message takes, and where near the speaker its tail
// aims; and the script's own message windows beside them.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/script_msg.h"

namespace QZ_NS {

struct FieldCamera;
struct QJL_G3DCamera;

// The actor message's position codes: 0 automatic, 1 top, 2 bottom, 3-6
// the bars with a tail to the left or the right.
enum : u32 { ACTOR_MSGWIN_CODES = 7, ACTOR_MSGWIN_ROWS = 2, ACTOR_MSGWIN_COLUMNS = 4 };

// Offsets in view space by screen half and horizontal zone.
extern VEC_Vec ACTOR_MSGWIN_ORIGIN_OFFSET_TABLE[ACTOR_MSGWIN_ROWS][ACTOR_MSGWIN_COLUMNS];

void ActorMsgWin_GetBalloonTailParams(u32 code, u16 *slot, u32 *tail);
void ActorMsgWin_GetBalloonOffset(const VEC_Vec *actorPos, VEC_Vec *offset, QJL_G3DCamera *camera,
                                  FieldCamera *cameraSystem, u32 code);
u32 CallFieldActorMessageDispStrBuf(VM *vm, FieldScriptEnv *env, const QJL_StrBuf *string, u16 actor, u16 code,
                                    u16 style);
int ScriptNative_AdvanceMessages(VM *vm, FieldScriptEnv *env);

} // namespace QZ_NS
