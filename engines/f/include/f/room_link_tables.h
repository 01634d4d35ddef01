// The link message tables of the union room's trade room: the two
// players' parties, cursors, statuses, rosters, recorded cries and special
// ribbons.
#pragma once
#include "base/qz_types.h"
#include "f/friend_lists.h"
#include "f/party.h"
#include "f/services.h"

namespace QZ_NS {

struct FieldSystem;

enum : u32 {
  TRADE_ROOM_PLAYERS = 2,
  TRADE_ROOM_LINK_CMDS = 11,
  TRADE_ROOM_FIRST_CMD = 22,
  TRADE_ROOM_PARTY_BYTES = 1424,
  TRADE_ROOM_KIBLET_BYTES = 136,
  TRADE_ROOM_CRY_BYTES = 1004,
  TRADE_ROOM_EXIT_BUTTON = 12,
  TRADE_ROOM_KIBLET_HEAP = 26,
};

enum : u32 {
  TRADE_ROOM_EXCHANGE_PARTY_ACKED = 2,
  TRADE_ROOM_EXCHANGE_KIBLET = 3,
  TRADE_ROOM_EXCHANGE_CRY = 4,
};

struct TradeRoom {
  const Party *ownParty;  // not owned
  Party partnerParty;
  u8 hugeBuffers[TRADE_ROOM_PLAYERS][TRADE_ROOM_PARTY_BYTES];
  u32 partyChunksReceived;
  u32 partyChunksSent;
  u32 partnerCursor;
  u32 status[TRADE_ROOM_PLAYERS];
  u32 exchangeState;
  u8 cries[TRADE_ROOM_PLAYERS][TRADE_ROOM_CRY_BYTES];
  Kiblet *kiblet;  // not owned
  u8 staggerDelay;
  // The last value synced to the partner, so a repeat is not sent.
  u8 syncedValue;
  s16 syncedCommand;  // 0: none yet
};
static_assert(sizeof(Party) == TRADE_ROOM_PARTY_BYTES, "a party travels whole");

void TradeRoom_AttachToFieldSystem(FieldSystem *fieldSystem, TradeRoom *tradeRoom);
void TradeRoom_RegisterCommHandlers(FieldSystem *fieldSystem);
const CommCmdTable *TradeRoom_CommCommands(void);
BOOL TradeRoom_SendParty(int netId, const Party *party, u32 chunk);
BOOL TradeRoom_SyncValueToPartner(TradeRoom *tradeRoom, int command, u8 value);
void *TradeRoom_GetHugeTransferBuffer(int netId, void *fieldSystem);

int CommPacketSizeOf_NetId(void);
int CommPacketSizeOf_Nothing(void);

}  // namespace QZ_NS
