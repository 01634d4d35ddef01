// Fuzz entry of the link command tables: the input is a table byte (0 the
// contest, 1 the trade room, 2 record mixing, 3 the drawing board), a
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
#include "f/field_system.h"
#include "f/heap.h"
#include "f/image_clips.h"
#include "f/room_link_tables.h"
#include "f/services.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ffuzz::FieldOnce("link_tables_fuzz");
  static const bool rosterHeap = Heap_Create(0, TRADE_ROOM_KIBLET_HEAP, 0x4000);
  if (!rosterHeap) Stop("no heap for the roster");
  if (size < 2) return 0;
  switch (data[0] % 4) {
    case 1: TradeRoomTable(data, size, 2, data[1] % TRADE_ROOM_PLAYERS); break;
    case 2: RecordMixingTable(data, size, 2, data[1] % RECORD_MIXING_PLAYERS); break;
    case 3: DrawingTable(data, size, 2, data[1] % DRAWING_PLAYERS); break;
    default: ContestTable(data, size, 2, 1 + data[1] % CONTEST_PLAYERS); break;
  }
  return 0;
}
