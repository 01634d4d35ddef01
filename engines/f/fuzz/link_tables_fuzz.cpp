// Fuzz entry of the link command tables: the input is a table byte (0 the
// contest, 1 the trade room, 2 record mixing, 3 the drawing board, 4 the
// frontier's over a facility selector, 5 the frontier's over a tower
// record, 6 the online club's over its lobby, 7 the spin trade's), a
// player count byte (the rooms: this console's net id), then messages, each a command byte (the table's first
// command + n % its count), a sender byte, a two-byte size and that many
// bytes, as any peer may send them. Each goes to its command's receiver as
// the link hands it over (a large one through the sender's buffer when it
// fits). Whatever they hold, the counters and names stay in range and
// nothing is allocated.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "f/contest.h"
#include "f/battle_tower.h"
#include "f/field_link_tables.h"
#include "f/field_system.h"
#include "f/frontier_link.h"
#include "f/heap.h"
#include "f/image_clips.h"
#include "f/room_link_tables.h"
#include "f/services.h"
#include "f/spin_trade.h"
#include "f/string.h"
#include "f/window.h"

#include "f_fuzz.h"

using namespace QZ_NS;

namespace {

void Stop(const char *what) {
  std::fprintf(stderr, "link_tables_fuzz: %s\n", what);
  std::abort();
}

// One message to `row` as the link hands it over.
void Deliver(const CommCmdTable &row, int sender, const u8 *bytes, u32 n, void *context, u32 bufferSize) {
  if (!row.recv) return;
  void *buffer = row.buffer ? row.buffer(sender, context, (int)n) : nullptr;
  if (buffer && n <= bufferSize) std::memcpy(buffer, bytes, n);
  else buffer = nullptr;
  static u8 copy[0x10000];
  std::memcpy(copy, bytes, n);
  row.recv(sender, (int)n, buffer ? buffer : copy, context);
}

// Every message of the input from `at` to the table's rows; the count.
u32 DeliverAll(const u8 *data, size_t size, size_t at, const CommCmdTable *rows, u32 count, void *context,
               u32 bufferSize) {
  u32 messages = 0;
  while (at + 4 <= size) {
    const u32 entry = data[at] % count;
    const int sender = (int)(int8_t)data[at + 1];
    const u32 n = (u32)std::min<size_t>((size_t)(data[at + 2] | data[at + 3] << 8), size - at - 4);
    Deliver(rows[entry], sender, data + at + 4, n, context, bufferSize);
    at += 4 + n;
    messages++;
  }
  return messages;
}

// The contest's table (22-37) on a record of `players` players.
void ContestTable(const u8 *data, size_t size, size_t at, u32 players) {
  static QZ_NS::Contest c;
  std::memset(&c, 0, sizeof c);
  c.isLink = 1;
  c.playerCount = (u8)players;
  for (u32 i = 0; i < CONTEST_PLAYERS; i++) {
    c.names[i] = String_Init(CONTEST_NAME_CHARS, HEAP_FIELD);
    c.photos[i] = (ContestPhoto *)Heap_Alloc(HEAP_FIELD, sizeof(ContestPhoto));
    if (c.photos[i]) std::memset(c.photos[i], 0, sizeof(ContestPhoto));
  }
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  const u32 messages = DeliverAll(data, size, at, Contest_CommCommands(), CONTEST_LINK_CMDS, &c, CONTEST_LINK_BUFFER);
  if (c.receiveCount > messages) Stop("a count past the messages");
  for (const String *name : c.names)
    if (name && name->size > CONTEST_NAME_CHARS) Stop("a name past its field");
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD) != free) Stop("a receiver allocated");
  for (u32 i = 0; i < CONTEST_PLAYERS; i++) {
    String_Free(c.names[i]);
    Heap_Free(c.photos[i]);
  }
}

// The trade room's table (22-32), this console being net id `own`.
void TradeRoomTable(const u8 *data, size_t size, size_t at, int own) {
  static FieldSystem fs;
  static TradeRoom room;
  static Party party;
  static Kiblet kiblet;
  std::memset(&fs, 0, sizeof fs);
  std::memset(&room, 0, sizeof room);
  Party_InitWithCapacity(&party, PARTY_SIZE_MAX);
  Kiblet_Init(&kiblet);
  room.ownParty = &party, room.kiblet = &kiblet;
  TradeRoom_AttachToFieldSystem(&fs, &room);
  CommCmd_Init(nullptr, 0, nullptr);
  gFieldLeastNetId = own;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  const u32 messages = DeliverAll(data, size, at, TradeRoom_CommCommands(), TRADE_ROOM_LINK_CMDS, &fs,
                                  TRADE_ROOM_PARTY_BYTES);
  if (room.partyChunksReceived > messages || room.partyChunksSent > messages) Stop("a count past the messages");
  if (room.partnerCursor > TRADE_ROOM_EXIT_BUTTON) Stop("a cursor off the grid");
  if (room.partnerParty.capacity > PARTY_SIZE_MAX || room.partnerParty.currentCount > room.partnerParty.capacity)
    Stop("a party that can't be one");
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD) != free) Stop("a receiver allocated");
  gFieldLeastNetId = 0;
}

// Record mixing's table (22-131), this console being net id `own`.
void RecordMixingTable(const u8 *data, size_t size, size_t at, int own) {
  static RecordMixing mix;
  std::memset(&mix, 0, sizeof mix);
  CommCmd_Init(nullptr, 0, nullptr);
  gFieldLeastNetId = own;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  const u32 messages = DeliverAll(data, size, at, RecordMixing_CommCommands(), RECORD_MIXING_LINK_CMDS, &mix,
                                  RECORD_MIXING_BLOCK_BYTES);
  if (mix.blocksReceived > messages) Stop("a count past the messages");
  if (mix.acceptedMembers >> RECORD_MIXING_PLAYERS) Stop("a member past the five");
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD) != free) Stop("a receiver allocated");
  gFieldLeastNetId = 0;
}

// The drawing board's table (22-131) over a board window, this console
// being net id `own`.
void DrawingTable(const u8 *data, size_t size, size_t at, int own) {
  static UnionDrawing board;
  static u8 bitmap[DRAWING_PICTURE_BYTES];
  static Window window;
  std::memset(&board, 0, sizeof board);
  window = Window{};
  window.width = 30, window.height = 15, window.pixels = bitmap;
  board.window = &window, board.readyToTransfer = 1;
  CommCmd_Init(nullptr, 0, nullptr);
  gFieldLeastNetId = own;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  DeliverAll(data, size, at, UnionDrawing_CommCommands(), DRAWING_LINK_CMDS, &board, DRAWING_CHUNK_BYTES);
  if (board.chunkCount >= DRAWING_CHUNKS) Stop("a chunk past the picture");
  if (board.acceptedMembers >> DRAWING_PLAYERS) Stop("a member past the five");
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD) != free) Stop("a receiver allocated");
  gFieldLeastNetId = 0;
}


// The frontier's table (22-73) over a facility selector, this console
// being net id `own`.
void SelectorTable(const u8 *data, size_t size, size_t at, int own) {
  static YTCFacilitySelector selector;
  std::memset(&selector, 0, sizeof selector);
  CommCmd_Init(nullptr, 0, nullptr);
  gFieldLeastNetId = own;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  const u32 messages =
      DeliverAll(data, size, at, FrontierLink_CommCommands(), FRONTIER_LINK_CMDS, &selector, 0);
  if (selector.responseCount > messages) Stop("a count past the messages");
  if (selector.partnerSpecies1 > 493 || selector.partnerSpecies2 > 493) Stop("a species past the game's");
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD) != free) Stop("a receiver allocated");
  gFieldLeastNetId = 0;
}

// The frontier's table over a tower record, this console being net id
// `own`: a client's opponents come only from the tower's pools.
void TowerTable(const u8 *data, size_t size, size_t at, int own) {
  static BattleTower tower;
  std::memset(&tower, 0, sizeof tower);
  std::memset(tower.opponentIds, 0xFF, sizeof tower.opponentIds);
  CommCmd_Init(nullptr, 0, nullptr);
  gFieldLeastNetId = own;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  const u32 messages = DeliverAll(data, size, at, FrontierLink_CommCommands(), FRONTIER_LINK_CMDS, &tower, 0);
  if (tower.receiveState > messages) Stop("a count past the messages");
  if (tower.partnerGender > 1 || tower.partnerSpecies[0] > 493 || tower.partnerSpecies[1] > 493)
    Stop("a partner no save could hold");
  if (own == 0)
    for (u16 id : tower.opponentIds)
      if (id != 0xFFFF) Stop("the host took a list");
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD) != free) Stop("a receiver allocated");
  gFieldLeastNetId = 0;
}

// The online club's table (22-24) over its lobby; with `busy` no value
// may land.
void ClubTable(const u8 *data, size_t size, size_t at, bool busy) {
  static YTCClubLobby lobby;
  std::memset(&lobby, 0, sizeof lobby);
  lobby.busy = busy ? 1 : 0;
  lobby.memberStatusFrom = -1;
  CommCmd_Init(nullptr, 0, nullptr);
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  DeliverAll(data, size, at, YTCClub_GetCommandTable(), (u32)YTCClub_GetCommandCount(), &lobby, 0);
  if (busy && lobby.value) Stop("a value kept while busy");
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD) != free) Stop("a receiver allocated");
}

// The spin trade's table (22-156) over a room with its lobby and trade
// screen, this console being net id `own`.
void SpinTradeTable(const u8 *data, size_t size, size_t at, int own) {
  static SpinTradeLobby lobby;
  static SpinTradeScreen screen;
  std::memset(&lobby, 0, sizeof lobby);
  std::memset(&screen, 0, sizeof screen);
  SpinTradeArgs args{};
  SpinTradeRoom *room = SpinTradeRoom_New(&args, HEAP_FIELD);
  if (!room) Stop("no room");
  room->lobby = &lobby, room->screen = &screen;
  room->link->expectedCount = 2;
  CommCmd_Init(nullptr, 0, nullptr);
  gFieldLeastNetId = own;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  const u32 messages = DeliverAll(data, size, at, SpinTradeComm_Commands(), SPIN_TRADE_LINK_CMDS, room->link,
                                  SPIN_TRADE_PARTY_BYTES);
  const SpinTradeLink *link = room->link;
  if (lobby.eventCount > SPIN_TRADE_LOBBY_EVENTS || link->counter > messages) Stop("a count past its bound");
  for (u32 i = 0; i < lobby.eventCount; i++)
    if (lobby.events[i].netId >= SPIN_TRADE_PLAYERS) Stop("an event for a net id past the five");
  if (link->memberCount > SPIN_TRADE_PLAYERS || link->partiesReceived >> SPIN_TRADE_PLAYERS ||
      link->joinedBits >> SPIN_TRADE_PLAYERS)
    Stop("a member past the five");
  for (u32 i = 0; i < SPIN_TRADE_PLAYERS; i++)
    if (link->parties[i].capacity > PARTY_SIZE_MAX || link->parties[i].currentCount > link->parties[i].capacity)
      Stop("a party that can't be one");
  for (u16 e : screen.entries)
    if (e >= SPIN_TRADE_PLAYERS) Stop("an entry past the five");
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD) != free) Stop("a receiver allocated");
  SpinTradeRoom_Free(room);
  gFieldLeastNetId = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ffuzz::FieldOnce("link_tables_fuzz");
  static const bool rosterHeap = Heap_Create(0, TRADE_ROOM_KIBLET_HEAP, 0x4000);
  if (!rosterHeap) Stop("no heap for the roster");
  if (size < 2) return 0;
  switch (data[0] % 8) {
    case 4: SelectorTable(data, size, 2, data[1] % FRONTIER_LINK_PLAYERS); break;
    case 5: TowerTable(data, size, 2, data[1] % FRONTIER_LINK_PLAYERS); break;
    case 6: ClubTable(data, size, 2, data[1] & 1); break;
    case 7: SpinTradeTable(data, size, 2, data[1] % SPIN_TRADE_PLAYERS); break;
    case 1: TradeRoomTable(data, size, 2, data[1] % TRADE_ROOM_PLAYERS); break;
    case 2: RecordMixingTable(data, size, 2, data[1] % RECORD_MIXING_PLAYERS); break;
    case 3: DrawingTable(data, size, 2, data[1] % DRAWING_PLAYERS); break;
    default: ContestTable(data, size, 2, 1 + data[1] % CONTEST_PLAYERS); break;
  }
  return 0;
}
