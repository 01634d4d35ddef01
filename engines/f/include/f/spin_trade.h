// The spin trade: linked players gather in a lobby, each picks an egg from
// the party, then a shared trade screen runs. The field task that runs
// lobby, party menu, summary and trade screen in turn; the room both
// screens are given; the link state with its table, its typed messages
// and the exchange of whole parties.
#pragma once
#include "base/qz_types.h"
#include "f/party.h"
#include "f/services.h"

namespace QZ_NS {

struct ApplicationManagerTemplate;
struct FieldSystem;
struct GameRecords;
struct JournalEntry;
struct PartyMenuArgs;
struct SaveData;
struct UnionRoomPlayer;
struct VoskelSummary;

enum : u32 {
  SPIN_TRADE_PLAYERS = 5,
  SPIN_TRADE_LINK_CMDS = 135,
  SPIN_TRADE_TYPED_CMD = 130,
  SPIN_TRADE_PARTY_CMD = 131,
  SPIN_TRADE_MESSAGE_BYTES = 24,
  SPIN_TRADE_PAYLOAD_BYTES = 20,
  SPIN_TRADE_TYPES = 18,
  SPIN_TRADE_PARTY_BYTES = 1424,
  SPIN_TRADE_HEAP = 11,
  SPIN_TRADE_LOBBY_EVENTS = 16,
  SPIN_TRADE_ENTRIES = 5,
};
static_assert(sizeof(Party) == SPIN_TRADE_PARTY_BYTES, "a party travels whole");

struct SpinTradeArgs {
  u32 reserved;
  u32 frame;  // the window frame style
  SaveData *saveData;
  UnionRoomPlayer *unionRoomPlayers;  // the field system's, while the union room runs
  u16 *options;
  GameRecords *records;
  void *journal;
  FieldSystem *fieldSystem;
};

// What the link hands the lobby screen: its events with their net ids, in
// order, for its next frame.
struct SpinTradeLobbyEvent {
  u8 event;
  u8 netId;
};
struct SpinTradeLobby {
  SpinTradeLobbyEvent events[SPIN_TRADE_LOBBY_EVENTS];
  u32 eventCount;
};

// What the link stores for the trade screen, by message type.
struct SpinTradeScreen {
  u8 value10;             // type 10, kept when not 0
  u8 bytes11[8];          // type 11, at a child
  u8 has11;
  u16 entries[SPIN_TRADE_ENTRIES];  // type 12: the net id at each index
  u16 ownEntry;           // type 12: the index of the player's own
  u32 value13;            // type 13
  u32 values14[SPIN_TRADE_PLAYERS];  // type 14, by sender
  u8 bytes15[16];         // type 15
  u8 has15;
};

struct SpinTradeRoom;

struct SpinTradeLink {
  SpinTradeRoom *room;
  struct {
    u32 type;
    u8 payload[SPIN_TRADE_PAYLOAD_BYTES];
  } sendBuffer;
  u8 stopped;  // 1: typed messages are not sent
  u32 counter;
  u32 started;
  u32 hostValue;
  u32 expectedCount;  // set by the lobby
  u32 joinedBits;
  u32 hostBusy;
  u16 memberCount;
  u16 bits8;
  u16 bits9, bits16, bits17;
  u16 partiesReceived;
  Party *receiveBuffer;  // one per net id
  Party *parties;        // one per net id
};

struct SpinTradeRoom {
  s32 state;  // 1 while the lobby runs, 3 while the trade screen runs
  s32 slot;
  s32 lobbyResult;  // 0: end without the party menu
  SpinTradeArgs args;
  SpinTradeLink *link;
  SpinTradeLobby *lobby;    // filled in by the lobby screen
  SpinTradeScreen *screen;  // filled in by the trade screen
  u32 heapId;
};

struct SpinTradeTask {
  s32 state;
  s32 slot;
  SpinTradeArgs args;
  SpinTradeRoom *room;
  FieldSystem *fieldSystem;
  PartyMenuArgs *partyMenu;
  VoskelSummary *summary;
};

SpinTradeTask *SpinTrade_NewTask(FieldSystem *fieldSystem);
// One step; 1 once the task has ended and is freed.
BOOL SpinTrade_RunTask(SpinTradeTask *task);

SpinTradeRoom *SpinTradeRoom_New(const SpinTradeArgs *args, u32 heapId);
void SpinTradeRoom_Free(SpinTradeRoom *room);
s32 SpinTradeRoom_GetLobbyResult(const SpinTradeRoom *room);

SpinTradeLink *SpinTradeLink_New(SpinTradeRoom *room, u32 heapId);
void SpinTradeLink_Free(SpinTradeLink *link);
void SpinTradeLink_End(SpinTradeLink *link);
// Sends a typed message unless stopped (0); the link's answer.
BOOL sub_0209BEBC(SpinTradeLink *link, u32 type, const void *payload, u32 length);
u32 SpinTradeLink_CountPeersWithInfo(void);
const Party *SpinTradeLink_GetParty(const SpinTradeLink *link, int netId);

void SpinTradeComm_Init(SpinTradeLink *link);
const CommCmdTable *SpinTradeComm_Commands(void);

// The two screens, the lobby's and the trade's.
extern ApplicationManagerTemplate gSpinTradeLobbyAppTemplate;
extern ApplicationManagerTemplate gSpinTradeAppTemplate;

}  // namespace QZ_NS
