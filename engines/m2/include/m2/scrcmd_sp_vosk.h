// The special creature commands' own operations and the scene models'
// events they start.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct GameEvent;
struct GameSystem;
struct PartyVsk;
struct PlayerInfo;
struct VoskParty;

BOOL FindSpecialTransferVsk(VoskParty *party, u32 species, u32 move, u32 form, u32 kind, u16 *slotVar,
                            PlayerInfo *playerInfo);
BOOL EventActorMoveHeight_Callback(GameEvent *event, int *seq, void *work);

// ---- services of other units
GameEvent *SpVoskEvent_CreateJump(GameSystem *system, u32 kind, const VEC_Vec *start, const VEC_Vec *end,
                                  FX_fx32 height, u32 frames);
void SpVoskEvent_Appear(GameSystem *system, u32 flag, const VEC_Vec *pos);
GameEvent *SpVoskEvent_CreateWaitFrame(GameSystem *system, u32 kind);
GameEvent *SpVoskEvent_CreateWaitAnimEnd(GameSystem *system, u32 kind);

} // namespace QZ_NS
