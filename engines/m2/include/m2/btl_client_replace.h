// A player client's smaller decisions: which party members replace fainted
// creatures, whether to send the next creature or run, whether to switch
// before the foe's next creature comes in, and which way to rotate. Each
// ends with a short reply to the server.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_client.h"
#include "m2/btl_rule_lists.h"

namespace QZ_NS {

// The positions the received replacement request names that belong to this
// client, kept in the client's replacement list; their count.
u32 CollectOwnChangePositions(BattleClient *client, u8 *out);
// The party list's command for the client's party (its front slots covered)
// and a selection of `count` members started on it.
void BattleClient_SetupVoskSelect(BattleClient *client, u32 listMode, u32 count, VoskListCmd *cmd,
                                  VoskSelect *select);
BOOL IsRotationFrontFainted(BattleClient *client);
// A rotation to the first living creature of rotation slots 2 and 3; false
// (nothing written) when both have fainted.
BOOL RotateToLivingVren(BattleClient *client, u32 *action);
// One change action per choice of the selection; the reply length.
u32 BattleClient_SetSelectedChangeActions(BattleClient *client, const VoskSelect *select);
// One change action per listed position with the next living bench member; the reply length.
u32 BattleClient_SetAutoChangeActions(BattleClient *client);
// A rotation direction from the previous one, drawn from the engine's random numbers.
u8 BattleClient_PickRotation(u32 previous);

// ---- what the view gives (declared here until its unit lands)
void BtlvCore_ShowRotationScreen(BtlvCore *core);
BOOL BtlvCore_PollRotationInput(BtlvCore *core, u8 *direction);
void BtlvCore_HideRotationScreen(BtlvCore *core);

} // namespace QZ_NS
