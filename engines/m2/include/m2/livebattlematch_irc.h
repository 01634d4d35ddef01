// The live competition's infrared side: receiving a competition entry from a
// distributor, linking two players' machines, and the four live commands
// between them (player record, team, an unused one, ready word). Every
// operation is polled once per frame.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/net_command.h"

namespace QZ_NS {

struct GameData;
struct DeliveryIrc;
struct DeliverySetup;

enum : u32 {
  LIVE_IRC_CMD_BASE = 7936,
  LIVE_IRC_CMD_PLAYER = 7936,
  LIVE_IRC_CMD_PARTY = 7937,
  LIVE_IRC_CMD_UNUSED = 7938,
  LIVE_IRC_CMD_READY = 7939,
  LIVE_IRC_COMMANDS = 4,
  LIVE_IRC_RECV_BUFFER = 4098,
  LIVE_IRC_ENTRY_SIZE = 352,
  LIVE_IRC_DELIVERY_KIND = 48,
  LIVE_IRC_EDITION_MORVANE2 = 0x800000,
  LIVE_IRC_EDITION_LUNVANE2 = 0x400000,
};

// The received flags, by command.
enum : u32 {
  LIVE_IRC_RECV_PLAYER,
  LIVE_IRC_RECV_PARTY,
  LIVE_IRC_RECV_UNUSED,
  LIVE_IRC_RECV_READY,
};

// Link step results.
enum : u32 {
  LIVE_IRC_LINK_RUNNING = 0,
  LIVE_IRC_LINK_DONE = 1,
  LIVE_IRC_LINK_REFUSED = 2,
};

// Delivery step results.
enum : u32 {
  LIVE_IRC_DELIVERY_RUNNING = 0,
  LIVE_IRC_DELIVERY_RECEIVED = 1,
  LIVE_IRC_DELIVERY_FAILED = 2,
  LIVE_IRC_DELIVERY_NO_DATA = 3,
};

struct LiveBattleMatchIrc {
  s32 state;
  u16 heapId;
  alignas(8) u8 recvBuffer[LIVE_IRC_RECV_BUFFER];
  s32 received[LIVE_IRC_COMMANDS];
  DeliveryIrc *delivery;
  u8 deliveryResult;
};

LiveBattleMatchIrc *LiveBattleMatchIrc_Create(GameData *gameData, HeapID heap);
void LiveBattleMatchIrc_Delete(LiveBattleMatchIrc *irc);
void LiveBattleMatchIrc_Main(LiveBattleMatchIrc *irc);
BOOL LiveBattleMatchIrc_CheckError(LiveBattleMatchIrc *irc);

void LiveBattleMatchIrc_ResetLink(LiveBattleMatchIrc *irc);
u32 LiveBattleMatchIrc_StepLink(LiveBattleMatchIrc *irc);
void LiveBattleMatchIrc_CancelLink(LiveBattleMatchIrc *irc);
BOOL LiveBattleMatchIrc_StepCancel(LiveBattleMatchIrc *irc);
void LiveBattleMatchIrc_ResetEnd(LiveBattleMatchIrc *irc);
BOOL LiveBattleMatchIrc_StepEnd(LiveBattleMatchIrc *irc);

void LiveBattleMatchIrc_StartDelivery(LiveBattleMatchIrc *irc, void *destination);
u32 LiveBattleMatchIrc_StepDelivery(LiveBattleMatchIrc *irc, void *arg);
void LiveBattleMatchIrc_ResetDeliveryEnd(LiveBattleMatchIrc *irc);
BOOL LiveBattleMatchIrc_StepDeliveryEnd(LiveBattleMatchIrc *irc, void *arg);

BOOL LiveBattleMatchIrc_SendPlayerData(LiveBattleMatchIrc *irc, const void *record);
BOOL LiveBattleMatchIrc_TakePlayerData(LiveBattleMatchIrc *irc, void **out);
BOOL LiveBattleMatchIrc_SendParty(LiveBattleMatchIrc *irc, const void *partyImage);
BOOL LiveBattleMatchIrc_TakeParty(LiveBattleMatchIrc *irc, void *out);
BOOL LiveBattleMatchIrc_SendReady(LiveBattleMatchIrc *irc, u32 word);
BOOL LiveBattleMatchIrc_TakeReady(LiveBattleMatchIrc *irc, u32 *out);

// The rows of command table 7936 and the infrared partner filter.
void LiveBattleMatchIrc_RecvPlayerData(s32 netId, s32 size, const void *data, void *work, void *handle);
void LiveBattleMatchIrc_RecvParty(s32 netId, s32 size, const void *data, void *work, void *handle);
void LiveBattleMatchIrc_RecvUnused(s32 netId, s32 size, const void *data, void *work, void *handle);
void LiveBattleMatchIrc_RecvReady(s32 netId, s32 size, const void *data, void *work, void *handle);
void *LiveBattleMatchIrc_GetRecvBuffer(s32 netId, void *work, s32 size);
BOOL LiveBattleMatchIrc_OnLinkChanged(u32 ownKind, u32 partnerKind);
// Whether the partner filter has accepted the partner.
BOOL LiveBattleMatchIrc_IsLinked(void);
// The setup the delivery receiver is made with (kind, size, edition bit).
void LiveBattleMatchIrc_FillDeliverySetup(const LiveBattleMatchIrc *irc, void *destination, DeliverySetup *setup);

} // namespace QZ_NS
