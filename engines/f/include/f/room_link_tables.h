// The link message tables of the union room's trade room (the two
// players' parties, cursors, statuses, rosters, recorded cries and special
// ribbons), of the union room's drawing board (joins, pens and the shared
// picture) and of record mixing (entries, joins and the records' blocks).
#pragma once
#include "base/qz_types.h"
#include "f/friend_lists.h"
#include "f/party.h"
#include "f/services.h"

namespace QZ_NS {

struct FieldSystem;
struct Window;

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
void *TradeRoom_GetHugeTransferBuffer(int netId, void *fieldSystem, int size);

enum : u32 {
  RECORD_MIXING_PLAYERS = 5,
  RECORD_MIXING_LINK_CMDS = 110,
  RECORD_MIXING_RECORD_BYTES = 3000,
  RECORD_MIXING_BLOCK_BYTES = 3008,
  RECORD_MIXING_START_SOUND = 1624,
};

// What record mixing's messages use of its screen's state.
struct RecordMixing {
  u8 sendBlock[RECORD_MIXING_BLOCK_BYTES];  // the player's records first
  u8 receiveBlocks[RECORD_MIXING_PLAYERS][RECORD_MIXING_BLOCK_BYTES];
  u32 blocksReceived;
  u32 started;
  u32 entryWait;        // cleared at the host when a player has entered
  u32 acceptedMembers;  // bit n: the host let player n join
  u8 memberCount;       // the players the group holds
  u8 hostByte;
};

void RecordMixing_RegisterCommHandlers(RecordMixing *state);
const CommCmdTable *RecordMixing_CommCommands(void);
void *RecordMixing_GetBlockReceiveBuffer(int netId, void *state, int size);
BOOL RecordMixing_SendBlock(RecordMixing *state);
// The record mixing screen's own operations.
void RecordMixing_Event(RecordMixing *state, u32 event, u32 argument);
void RecordMixing_EntryEvent(RecordMixing *state, u32 event, u32 argument);
u32 RecordMixing_GetMemberCount(RecordMixing *state);
void RecordMixing_Prepare(RecordMixing *state);

enum : u32 {
  DRAWING_PLAYERS = 5,
  DRAWING_LINK_CMDS = 110,
  DRAWING_CHUNK_BYTES = 1008,
  DRAWING_CHUNK_DATA = 1000,
  DRAWING_CHUNKS = 15,
  DRAWING_PICTURE_BYTES = 14400,
  DRAWING_PEN_BYTES = 10,
};

// What the drawing board's messages use of its state.
struct UnionDrawing {
  Window *window;  // the board; its bitmap is the picture
  u8 picture[DRAWING_PICTURE_BYTES];  // a client's picture as chunks arrive
  u8 sendChunk[DRAWING_CHUNK_BYTES];
  u8 receiveChunks[DRAWING_PLAYERS][DRAWING_CHUNK_BYTES];
  u8 pens[DRAWING_PLAYERS][DRAWING_PEN_BYTES];        // the pen table
  u8 clientPens[DRAWING_PLAYERS][DRAWING_PEN_BYTES];  // at the host, each client's
  u32 readyToTransfer;
  u32 chunkCount;
  u32 transferEnded;
  u32 groupCount, groupBits;  // the host's group when a transfer ended
  u32 ended;
  u32 acceptedMembers;  // bit n: the host let player n join
  u8 memberCount;
  u8 entryArmed;
};

void UnionDrawing_RegisterCommHandlers(UnionDrawing *state);
const CommCmdTable *UnionDrawing_CommCommands(void);
void *UnionDrawing_GetChunkReceiveBuffer(int netId, void *state, int size);
BOOL UnionDrawing_SendPictureChunk(UnionDrawing *state, u32 index);
// The drawing board's own operations.
void UnionDrawing_Event(UnionDrawing *state, u32 event, u32 argument);
u32 UnionDrawing_GetMemberCount(UnionDrawing *state);

int CommPacketSizeOf_NetId(void);
int CommPacketSizeOf_Nothing(void);

}  // namespace QZ_NS
