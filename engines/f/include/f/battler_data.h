// A battler's display record: what the battle screen shows of one battler
// and the I/O command it carries out; and the local delivery of the
// battle's message queues.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleSystem;
struct BattlerData;

struct BattlerParam {
  u8 battler;
  u8 battlerType;
};

BattlerData *BattlerData_New(BattleSystem *sys, const BattlerParam *param);
void BattlerData_Delete(BattleSystem *sys, BattlerData *data, u32 mode);
u8 BattlerData_GetBattlerType(BattlerData *data);
void BattleSystem_ExecuteBattlerCommand(BattleSystem *sys, BattlerData *data);
// Delivers the next message of the client queue (1) or the server queue (0).
void BattleController_TryRecvLocalMessage(BattleSystem *sys, int clientQueue);
// The link exchange's part in building the battle record.
void BattleSystem_StartLinkExchange(BattleSystem *sys);
void BattleSystem_AssignLinkRoles(BattleSystem *sys);

}  // namespace QZ_NS
