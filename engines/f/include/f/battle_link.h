// The link battle's data exchange: the commands 22-33 with which two
// linked players give each other their battle set-up before a battle and
// relay the server's messages during it.
#pragma once
#include "base/qz_types.h"
#include "f/friend_lists.h"
#include "f/party.h"
#include "f/trainer_data.h"

namespace QZ_NS {

struct BattleSystem;
struct TrainerInfo;

enum : u32 {
  BATTLE_LINK_FIRST_CMD = 22,
  BATTLE_LINK_CMDS = 12,
  BATTLE_LINK_RING_SIZE = 4096,
  BATTLE_LINK_MESSAGE_HEADER = 4,
  BATTLE_LINK_VERSION = 320,
  BATTLE_LINK_CRY_SIZE = 1000,
  BATTLE_LINK_HEAP = 5,
};

// Command ids.
enum : int {
  BATTLE_LINK_CMD_STOP = 22,
  BATTLE_LINK_CMD_MESSAGE = 23,
  BATTLE_LINK_CMD_VERSION = 24,
  BATTLE_LINK_CMD_TRAINER_INFO = 25,
  BATTLE_LINK_CMD_TRAINER_DATA = 26,
  BATTLE_LINK_CMD_PARTY = 27,
  BATTLE_LINK_CMD_CRY = 28,
  BATTLE_LINK_CMD_TRAINER_DATA_1 = 29,
  BATTLE_LINK_CMD_TRAINER_DATA_3 = 30,
  BATTLE_LINK_CMD_PARTY_1 = 31,
  BATTLE_LINK_CMD_PARTY_3 = 32,
  BATTLE_LINK_CMD_ROSTER = 33,
};

// The link screen's data the exchange uses. Arrivals are counted once per
// command and sender.
struct BattleLinkScreen {
  FieldBattleDTO *dto;
  KibletEntry *rosterBuffers[BATTLERS_MAX];
  u8 staging[PARTY_SAVE_SIZE];
  u8 arrivals;
  u8 arrivedFrom[BATTLE_LINK_CMDS];
};

void BattleLink_InitCommands(BattleLinkScreen *screen);
void BattleLink_InitBattleComm(BattleSystem *battleSystem);
void BattleLink_EndCommands(const void *context);
void BattleLink_QueueServerMessage(BattleSystem *battleSystem, u8 kind, u8 battler, const void *data, u8 length);
BOOL BattleLink_SendVersion(BattleLinkScreen *screen, u32 value);
BOOL BattleLink_StageTrainerInfo(BattleLinkScreen *screen);
BOOL BattleLink_SendTrainerInfo(BattleLinkScreen *screen);
BOOL BattleLink_StageTrainerData(BattleLinkScreen *screen);
BOOL BattleLink_SendTrainerData(BattleLinkScreen *screen);
BOOL BattleLink_StageParty(BattleLinkScreen *screen);
BOOL BattleLink_SendParty(BattleLinkScreen *screen);
BOOL BattleLink_StageCry(BattleLinkScreen *screen);
BOOL BattleLink_SendCry(BattleLinkScreen *screen);
BOOL BattleLink_StageRoster(BattleLinkScreen *screen);
BOOL BattleLink_SendRoster(BattleLinkScreen *screen);
BOOL BattleLink_StagePartnerTrainerData(BattleLinkScreen *screen, u32 index);
BOOL BattleLink_SendPartnerTrainerData(BattleLinkScreen *screen, u32 which, int syncPoint);
BOOL BattleLink_StagePartnerParty(BattleLinkScreen *screen, u32 index);
BOOL BattleLink_SendPartnerParty(BattleLinkScreen *screen, u32 which, int syncPoint);
void Kiblet_CreateNetworkObject(const TrainerInfo *info, const KibletEntry *entries, KibletEntry *object);

// The command table as registered, for the communication system.
const CommCmdTable *BattleLink_CommandTable(void);
// Appends one received server message to a client ring; false (the
// message dropped) when it is not one whole message or the ring lacks room.
BOOL BattleLink_AppendToRing(u8 *ring, u16 *read, u16 *write, u16 *end, const u8 *data, u32 size);

} // namespace QZ_NS
