// The trade room's link messages: the two consoles swap their parties
// (network id 1 first, the host answers, id 1 acknowledges), mirror each
// other's cursor, and trade statuses, rosters, recorded cries and special
// ribbons. The drawing board's: the host lets players join, keeps the
// pens and sends the picture in fifteen chunks. Record mixing's: the host
// lets players enter and join, then everyone sends a block of records. Every message comes from another
// console: a wrong size, a sender past the players, a cursor off the grid
// or a party that can't be one drops it whole with one line.
#include <array>
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "f/field_system.h"
#include "f/math_util.h"
#include "f/sound_effects.h"
#include "f/window.h"
#include "f/minor_save_blocks.h"
#include "f/room_link_tables.h"

namespace QZ_NS {

namespace {

// Receives and sends the link messages of three features, each with its own command table whose
// row 0 answers command 22. A row pairs a receiver with a size function and, for large messages, a
// function that picks the sender's buffer. The pointer given at registration reaches the receivers
// as their last argument: the field system for trades, the feature's own state for the other two.
// Receivers check size and sender through AcceptFrom before they touch that state, then store
// data, raise an event or send the next message of the exchange.
enum : u32 { CMD_PARTY = 22, CMD_CURSOR, CMD_STATUS, CMD_PARTY_ACK = 27, CMD_KIBLET, CMD_CRY, CMD_STAGGER = 31, CMD_RIBBONS };
enum : u32 { GRID_SIDE = 6 };

// It only writes the line; the caller must still return. Being void, it can stand in the return
// statement of a void receiver.
void DropFrom(const char *table, u32 command, int sender, int size, const char *why) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": %s: command %u from %d (%d bytes) dropped: %s\n", table,
               (unsigned)command, sender, size, why);
}

void Drop(u32 command, int sender, int size, const char *why) { DropFrom("trade room", command, sender, size, why); }

// Null both without a field system and while no room is attached, so one test in a receiver covers
// the two cases.
TradeRoom *RoomOf(void *fieldSystem) {
  return fieldSystem ? (TradeRoom *)((FieldSystem *)fieldSystem)->tradeRoom : nullptr;
}

// The message when it has the command's size and comes from one of the
// `players`; else null, with its line.
const u8 *AcceptFrom(const char *table, u32 players, u32 command, int sender, int size, const void *data,
                     u32 expected) {
  // A null pointer is accepted only together with size 0, as for commands that carry no bytes.
  if (size < 0 || (u32)size != expected || (!data && size)) {
    DropFrom(table, command, sender, size, "not the command's size");
    return nullptr;
  }
  // Receivers rely on this bound to use the sender as an index, as in status[sender],
  // cries[sender] and clientPens[sender].
  if (sender < 0 || (u32)sender >= players) {
    DropFrom(table, command, sender, size, "the sender is not one of the players");
    return nullptr;
  }
  // An accepted message without data still gets a non-null pointer, so a null result means dropped
  // and nothing else. Callers must not read from it when they expected 0 bytes.
  return data ? (const u8 *)data : (const u8 *)"";
}

const u8 *Accept(u32 command, int sender, int size, const void *data, u32 expected) {
  return AcceptFrom("trade room", TRADE_ROOM_PLAYERS, command, sender, size, data, expected);
}

// The XOR of the little-endian words of `bytes` bytes.
u32 CheckWord(const u8 *data, u32 bytes) {
  u32 check = 0;
  // Only whole words count: of 10 bytes, the words at 0 and 4 are taken and the last two bytes are
  // left out. The memcpy lets data start at any alignment.
  for (u32 i = 0; i + 4 <= bytes; i += 4) {
    u32 word;
    std::memcpy(&word, data + i, 4);
    check ^= word;
  }
  return check;
}

// A console also gets its own messages back, so receivers that store the other side's data test
// this first.
bool FromPartner(int sender) { return sender != CommSys_CurNetId(); }

// These sizes must equal the ones the receivers pass to Accept, or the messages of that row are
// all dropped.
int PartyPacketSize(void) { return (int)TRADE_ROOM_PARTY_BYTES; }
int KibletPacketSize(void) { return (int)TRADE_ROOM_KIBLET_BYTES; }
int TislouthCryPacketSize(void) { return (int)TRADE_ROOM_CRY_BYTES; }
int RibbonPacketSize(void) { return (int)SPECIAL_RIBBONS; }

void ReceivePartyChunk(int sender, int size, void *data, void *fieldSystem) {
  TradeRoom *room = RoomOf(fieldSystem);
  const u8 *m = Accept(CMD_PARTY, sender, size, data, TRADE_ROOM_PARTY_BYTES);
  if (!room || !m || !FromPartner(sender)) return;
  // The party is checked in a local copy, so a rejected one leaves partnerParty and both counters
  // as they were.
  Party party;
  std::memcpy(&party, m, sizeof party);
  // Afterwards currentCount <= capacity <= PARTY_SIZE_MAX holds for partnerParty. A capacity of 4
  // with a count of 5, for example, is dropped.
  if (party.capacity > PARTY_SIZE_MAX || party.currentCount > party.capacity)
    return Drop(CMD_PARTY, sender, size, "not a party");
  std::memcpy(&room->partnerParty, &party, sizeof party);
  room->partyChunksReceived++;
  // Id 0 answers a party with its own. Id 1 has sent first, so once the received chunks add up to
  // a whole Party it acknowledges instead; sending its party again would keep the two consoles
  // answering each other.
  const int own = CommSys_CurNetId();
  if (room->partyChunksReceived * TRADE_ROOM_PARTY_BYTES < sizeof(Party) || own != 1)
    TradeRoom_SendParty(own, room->ownParty, room->partyChunksSent);
  else
    TradeRoom_SyncValueToPartner(room, (int)CMD_PARTY_ACK, 0);
  // This moves on after an acknowledgement as well as after a party. Once it is past the last
  // chunk, TradeRoom_SendParty refuses to send.
  room->partyChunksSent++;
}

// The partner sees the grid from the other side: its own six slots are
// this console's right-hand six and the reverse; the exit button stays.
void ReceiveCursorSync(int sender, int size, void *data, void *fieldSystem) {
  TradeRoom *room = RoomOf(fieldSystem);
  const u8 *m = Accept(CMD_CURSOR, sender, size, data, 1);
  if (!room || !m || !FromPartner(sender)) return;
  const u8 at = m[0];
  // The check comes before the mapping because the subtraction below is meant for slots 6 to 11
  // only.
  if (at > TRADE_ROOM_EXIT_BUTTON) return Drop(CMD_CURSOR, sender, size, "off the grid");
  // The two halves swap by adding or taking away 6: slot 2 becomes 8, and slot 8 becomes 2.
  room->partnerCursor = at == TRADE_ROOM_EXIT_BUTTON ? at : at < GRID_SIDE ? at + GRID_SIDE : at - GRID_SIDE;
}

void ReceiveStatusSync(int sender, int size, void *data, void *fieldSystem) {
  TradeRoom *room = RoomOf(fieldSystem);
  const u8 *m = Accept(CMD_STATUS, sender, size, data, 1);
  // There is no partner test here: this console's own status is stored too when it comes back, so
  // both entries are filled by the same path.
  if (room && m) room->status[sender] = m[0];
}

void ReceiveUnused(int, int, void *, void *) {}

void ReceivePartyAck(int sender, int size, void *data, void *fieldSystem) {
  TradeRoom *room = RoomOf(fieldSystem);
  // An acknowledgement from either console moves the state on, so the one that sent it advances
  // when its own message returns.
  if (room && Accept(CMD_PARTY_ACK, sender, size, data, 1)) room->exchangeState = TRADE_ROOM_EXCHANGE_PARTY_ACKED;
}

void ReceiveKiblet(int sender, int size, void *data, void *fieldSystem) {
  TradeRoom *room = RoomOf(fieldSystem);
  const u8 *m = Accept(CMD_KIBLET, sender, size, data, TRADE_ROOM_KIBLET_BYTES);
  if (!room || !m || !FromPartner(sender)) return;
  KibletEntry entry;
  std::memcpy(&entry, m, sizeof entry);
  // The state below advances whether or not there is a kiblet to push the entry into.
  if (room->kiblet) Kiblet_PushEntries(room->kiblet, &entry, 1, TRADE_ROOM_KIBLET_HEAP);
  room->exchangeState = TRADE_ROOM_EXCHANGE_KIBLET;
}

void ReceiveTislouthCry(int sender, int size, void *data, void *fieldSystem) {
  TradeRoom *room = RoomOf(fieldSystem);
  const u8 *m = Accept(CMD_CRY, sender, size, data, TRADE_ROOM_CRY_BYTES);
  if (!room || !m || !FromPartner(sender)) return;
  // memmove permits the message to overlap the cry's own area, which memcpy would not.
  std::memmove(room->cries[sender], m, TRADE_ROOM_CRY_BYTES);
  room->exchangeState = TRADE_ROOM_EXCHANGE_CRY;
  CommSys_SetSendEveryFrame(0);
}

void ReceiveStaggerDelay(int sender, int size, void *data, void *fieldSystem) {
  TradeRoom *room = RoomOf(fieldSystem);
  const u8 *m = Accept(CMD_STAGGER, sender, size, data, 1);
  // Taken from either console, the sender's own message included, so both can end up with the same
  // delay.
  if (room && m) room->staggerDelay = m[0];
}

// A ribbon the partner holds is copied; a zero byte takes nothing away.
void ReceiveRibbonData(int sender, int size, void *data, void *fieldSystem) {
  const u8 *m = Accept(CMD_RIBBONS, sender, size, data, SPECIAL_RIBBONS);
  // This needs the save data but no trade room, so it also works while none is attached.
  if (!fieldSystem || !m || !FromPartner(sender) || !((FieldSystem *)fieldSystem)->saveData) return;
  u8 *ribbons = SaveData_GetRibbons(((FieldSystem *)fieldSystem)->saveData);
  if (!ribbons) return;
  // Own bytes 1, 0, 3 and partner bytes 0, 2, 5 give 1, 2, 5: where both hold a ribbon with
  // different values, the partner's value wins.
  for (u32 i = 0; i < SPECIAL_RIBBONS; i++)
    if (m[i] && m[i] != ribbons[i]) ribbons[i] = m[i];
}

// ---------------------------------------------------------------- record mixing

enum : u32 {
  // The command of row 0, subtracted to find a row: MIX_ENTERED, 110, is in row 88. The names from
  // MIX_ENTERED on count up without a gap to MIX_HOST_BYTE, 117, so inserting one renumbers those
  // after it.
  MIX_FIRST = 22,
  MIX_ENTERED = 110,
  MIX_EVENT2,
  MIX_JOIN,
  MIX_HOST_EVENT,
  MIX_ENTRY_REQUEST,
  MIX_START,
  MIX_BLOCK,
  MIX_HOST_BYTE,
  JOIN_BYTES = 4,
};

const u8 *MixAccept(u32 command, int sender, int size, const void *data, u32 expected) {
  return AcceptFrom("record mixing", RECORD_MIXING_PLAYERS, command, sender, size, data, expected);
}

// The host is the console with network id 0, which is why receivers test sender against 0 for a
// message from the host.
bool IsHost() { return CommSys_CurNetId() == 0; }

int BlockPacketSize(void) { return (int)RECORD_MIXING_BLOCK_BYTES; }
int JoinPacketSize(void) { return (int)JOIN_BYTES; }

void MixEntered(int sender, int size, void *data, void *state) {
  const u8 *m = MixAccept(MIX_ENTERED, sender, size, data, 1);
  if (!state || !m) return;
  // m[0] is the id of the player let in, put there by the host in MixEntryRequest; sender is the
  // console that announced it.
  RecordMixing_EntryEvent((RecordMixing *)state, 1, m[0]);
  if (IsHost()) ((RecordMixing *)state)->entryWait = 0;
}

void MixEvent2(int sender, int size, void *data, void *state) {
  if (state && MixAccept(MIX_EVENT2, sender, size, data, 0)) RecordMixing_Event((RecordMixing *)state, 2, 0);
}

// The feature's join counts and events.
struct JoinRules {
  // The counts are pointers because AnswerJoin updates them in the feature's own state, while
  // screenMembers is a value read for this one message.
  u32 command, accepted, refusedWithFlag, refused;
  u8 *memberCount;
  u32 *acceptedMembers;
  u32 screenMembers;
};

// The host answers a player's join: accepted only while every count of the
// group agrees (nobody still connecting). Everyone hears the answer; a
// refusal only its player. The event to pass, or 0.
u32 AnswerJoin(const u8 *m, int sender, const JoinRules &r, u32 *argument) {
  const int own = CommSys_CurNetId();
  *argument = m[0];
  // A player's request has reached the host. The four bytes are the player's id, the member count,
  // the verdict and a flag, and the flag goes back as it came.
  if (own == 0 && sender != 0) {
    u8 answer[JOIN_BYTES] = {(u8)sender, *r.memberCount, m[2], m[3]};
    if (m[2] == 0) {
      const u32 connected = (u32)CommSys_ConnectedCount();
      // With 3 members, 3 on screen and 3 connected, a bitmap of 0111 agrees and the player is
      // accepted. A bitmap of 1111 has four bits set, so someone is still connecting and the
      // verdict stays 0.
      answer[2] = *r.memberCount == connected && r.screenMembers == connected &&
                  (u32)__builtin_popcount(WirelessManager_GetConnectedBitmap()) == connected;
      // acceptedMembers holds one bit per network id: accepting player 2 sets the value 4.
      if (answer[2]) {
        *r.acceptedMembers |= 1u << sender;
        CommManager_SetMaxNumConnections((int)connected);  // the group is closed at its size
      }
    }
    // The answer goes out for a refusal too. The host raises no event yet: its own answer comes
    // back with sender 0 and takes the path below, as on the other consoles.
    CommSys_SendData((int)r.command, answer, (int)JOIN_BYTES);
    return 0;
  }
  // From here on only the host's answers count; a client that sees another player's request
  // ignores it.
  if (sender != 0) return 0;
  if (m[2] == 1) return r.accepted;
  // A refusal concerns only the player named in m[0]; the others return without an event.
  if (m[2] != 0 || m[0] != own) return 0;
  if (!m[3]) return r.refused;
  *r.memberCount = m[1];
  // With the flag set, the refused player has also taken over the host's member count, which a
  // plain refusal leaves alone.
  return r.refusedWithFlag;
}

// A feature's join receiver: its command, its three events, its screen's
// event and member count, and its checks.
template <class State, u32 Command, u32 Accepted, u32 RefusedWithFlag, u32 Refused,
          void (*Event)(State *, u32, u32), u32 (*Members)(State *),
          const u8 *(*Check)(u32, int, int, const void *, u32)>
void ReceiveJoin(int sender, int size, void *data, void *state) {
  // Event, Members and Check are template arguments, so each feature gets a plain function with
  // the signature a table row needs.
  auto *st = (State *)state;
  const u8 *m = Check(Command, sender, size, data, JOIN_BYTES);
  if (!st || !m) return;
  u32 argument;
  const u32 event = AnswerJoin(
      m, sender, {Command, Accepted, RefusedWithFlag, Refused, &st->memberCount, &st->acceptedMembers, Members(st)},
      &argument);
  // Event number 0 means nothing to report, so 0 cannot serve as one of the three join events.
  if (event) Event(st, event, argument);
}

void MixHostEvent(int sender, int size, void *data, void *state) {
  if (state && MixAccept(MIX_HOST_EVENT, sender, size, data, 0) && !IsHost())
    RecordMixing_Event((RecordMixing *)state, 13, 0);
}

void MixEntryRequest(int sender, int size, void *data, void *state) {
  if (!state || !MixAccept(MIX_ENTRY_REQUEST, sender, size, data, 0) || !IsHost()) return;
  // The asker's id travels as data because the announcement's own sender is the host. MixEntered
  // then raises event 1 with that id on the consoles that receive it.
  const u8 id = (u8)sender;
  CommSys_SendData((int)MIX_ENTERED, &id, 1);
}

void MixStart(int sender, int size, void *data, void *state) {
  auto *mix = (RecordMixing *)state;
  if (!mix || !MixAccept(MIX_START, sender, size, data, 0)) return;
  // The count is cleared before this console's own block goes out, so blocks from an earlier round
  // are not added to this one.
  mix->blocksReceived = 0;
  mix->started = 1;
  RecordMixing_SendBlock(mix);
  RecordMixing_Prepare(mix);
  RecordMixing_Event(mix, 25, (u32)sender);
  CommManager_SetErrorHandling(TRUE, TRUE);
  Sound_PlayEffect((u16)RECORD_MIXING_START_SOUND);
}

void MixBlock(int sender, int size, void *data, void *state) {
  // Only the count changes here. The table row names RecordMixing_GetBlockReceiveBuffer, which
  // gives each sender an area of its own, so blocks from different players don't overwrite one
  // another.
  if (state && MixAccept(MIX_BLOCK, sender, size, data, RECORD_MIXING_BLOCK_BYTES))
    ((RecordMixing *)state)->blocksReceived++;
}

void MixHostByte(int sender, int size, void *data, void *state) {
  const u8 *m = MixAccept(MIX_HOST_BYTE, sender, size, data, 1);
  if (!state || !m) return;
  // The player check alone would let a client set hostByte, so the sender is tested again.
  if (sender != 0) return DropFrom("record mixing", MIX_HOST_BYTE, sender, size, "not from the host");
  ((RecordMixing *)state)->hostByte = m[0];
}

void Ignore(int, int, void *, void *) {}

// ---------------------------------------------------------------- drawing board

enum : u32 {
  DRAW_CHUNK = 118,
  DRAW_PEN,
  DRAW_PEN_TABLE,
  DRAW_START_TRANSFER = 123,
  DRAW_CLEAR,
  DRAW_JOIN = 126,
  DRAW_HOST_LEFT,
  DRAW_ENTRY,
  DRAW_END,
  // What the full chunks before it leave over: 15 chunks of 100 bytes for a picture of 1450 would
  // leave 50 for the last one.
  DRAW_LAST_CHUNK_DATA = DRAWING_PICTURE_BYTES - (DRAWING_CHUNKS - 1) * DRAWING_CHUNK_DATA,
};

const u8 *DrawAccept(u32 command, int sender, int size, const void *data, u32 expected) {
  return AcceptFrom("drawing board", DRAWING_PLAYERS, command, sender, size, data, expected);
}

// Both the sender and the receiver copy by this length, which keeps the last chunk from running
// past the picture's end.
u32 ChunkData(u32 index) { return index == DRAWING_CHUNKS - 1 ? (u32)DRAW_LAST_CHUNK_DATA : (u32)DRAWING_CHUNK_DATA; }

// The board's bitmap, when it holds the whole picture.
u8 *BoardBitmap(UnionDrawing *board) {
  Window *w = board->window;
  // Width and height count tiles of 8 by 8 pixels, 64 bytes each at 8 bits per pixel and 32 at 4.
  // A 10 by 10 window at 4 bits holds 3200 bytes. A smaller window gives null, so the copies of a
  // whole picture never overrun it.
  if (!w || !w->pixels || (u32)w->width * w->height * (w->is8bpp ? 64u : 32u) < DRAWING_PICTURE_BYTES) return nullptr;
  return (u8 *)w->pixels;
}

int ChunkPacketSize(void) { return (int)DRAWING_CHUNK_BYTES; }
int PenPacketSize(void) { return (int)DRAWING_PEN_BYTES; }
int PenTablePacketSize(void) { return (int)(DRAWING_PLAYERS * DRAWING_PEN_BYTES); }

void DrawStartTransfer(int sender, int size, void *data, void *state) {
  auto *board = (UnionDrawing *)state;
  const u8 *m = DrawAccept(DRAW_START_TRANSFER, sender, size, data, 1);
  if (!board || !m) return;
  UnionDrawing_Event(board, 1, m[0]);
  // chunkCount is the index of the chunk last sent. Only chunk 0 goes out here; DrawChunk sends
  // the others one at a time.
  if (IsHost() && board->readyToTransfer) {
    board->chunkCount = 0;
    UnionDrawing_SendPictureChunk(board, 0);
  }
}

// A client lays the chunk into its picture and shows it; the host, seeing
// its own chunk back, sends the next, then the end.
void DrawChunk(int sender, int size, void *data, void *state) {
  auto *board = (UnionDrawing *)state;
  const u8 *m = DrawAccept(DRAW_CHUNK, sender, size, data, DRAWING_CHUNK_BYTES);
  if (!board || !m) return;
  u32 index;
  // The index lies behind the chunk's data and its 4-byte check word, as
  // UnionDrawing_SendPictureChunk lays it out; the two must change together.
  std::memcpy(&index, m + DRAWING_CHUNK_DATA + 4, 4);
  // The index comes from the message and sets the offset written in picture, so it is bounded
  // before use.
  if (index >= DRAWING_CHUNKS) return DropFrom("drawing board", DRAW_CHUNK, sender, size, "no such chunk");
  if (!IsHost()) {
    std::memcpy(board->picture + index * DRAWING_CHUNK_DATA, m, ChunkData(index));
    // The whole picture is copied after each chunk, so the window shows it filling up. Without a
    // usable window the chunk is still kept in picture.
    if (u8 *bitmap = BoardBitmap(board)) {
      std::memcpy(bitmap, board->picture, DRAWING_PICTURE_BYTES);
      Window_CopyToVRAM(board->window);
    }
    return;
  }
  if (sender != 0) return;
  // The returned chunk paces the transfer. When chunk 0 comes back, chunk 1 is sent, and so on;
  // when chunk 14 of 15 returns, 14 + 1 < 15 fails and DRAW_CLEAR ends the transfer.
  if (board->chunkCount + 1 < DRAWING_CHUNKS) UnionDrawing_SendPictureChunk(board, ++board->chunkCount);
  else CommSys_SendData((int)DRAW_CLEAR, nullptr, 0);
}

void DrawClear(int sender, int size, void *data, void *state) {
  auto *board = (UnionDrawing *)state;
  if (!board || !DrawAccept(DRAW_CLEAR, sender, size, data, 0)) return;
  UnionDrawing_Event(board, 3, 0);
  // Only the buffer that gathers chunks is cleared. The window keeps the picture DrawChunk copied
  // into it.
  std::memset(board->picture, 0, sizeof board->picture);
  if (!IsHost()) return;
  // The host notes who is connected at the end of the transfer, with the group's ids as the low 16
  // bits, before it marks the transfer as ended.
  board->groupCount = (u32)CommSys_ConnectedCount();
  board->groupBits = WirelessManager_GetConnectedBitmap() & 0xFFFF;
  board->transferEnded = 1;
}

void DrawPen(int sender, int size, void *data, void *state) {
  const u8 *m = DrawAccept(DRAW_PEN, sender, size, data, DRAWING_PEN_BYTES);
  // The host's own pen is skipped, so entry 0 of clientPens is not written here.
  if (state && m && sender != 0) std::memcpy(((UnionDrawing *)state)->clientPens[sender], m, DRAWING_PEN_BYTES);
}

void DrawPenTable(int sender, int size, void *data, void *state) {
  const u8 *m = DrawAccept(DRAW_PEN_TABLE, sender, size, data, DRAWING_PLAYERS * DRAWING_PEN_BYTES);
  if (!state || !m) return;
  if (sender != 0) return DropFrom("drawing board", DRAW_PEN_TABLE, sender, size, "not from the host");
  // The length is that of pens, so pens must not be larger than the message size accepted above.
  std::memcpy(((UnionDrawing *)state)->pens, m, sizeof ((UnionDrawing *)state)->pens);
}

void DrawHostLeft(int sender, int size, void *data, void *state) {
  if (state && DrawAccept(DRAW_HOST_LEFT, sender, size, data, 0) && !IsHost())
    UnionDrawing_Event((UnionDrawing *)state, 15, 0);
}

// Only the host lets players in: the first entry arms it, every later one
// starts a transfer for its player.
void DrawEntry(int sender, int size, void *data, void *state) {
  auto *board = (UnionDrawing *)state;
  if (!board || !DrawAccept(DRAW_ENTRY, sender, size, data, 0)) return;
  // Entries are meant for the host alone, so one that reaches a client is reported as a program
  // error and changes nothing.
  if (!IsHost()) return ErrorHandling_AssertFail();
  if (!board->entryArmed) {
    board->entryArmed = 1;
  } else {
    // The id comes back as m[0] in DrawStartTransfer, where the host begins with chunk 0 if it is
    // ready.
    const u8 id = (u8)sender;
    CommSys_SendData((int)DRAW_START_TRANSFER, &id, 1);
  }
  CommManager_SetErrorHandling(FALSE, TRUE);
}

void DrawEnd(int sender, int size, void *data, void *state) {
  if (state && DrawAccept(DRAW_END, sender, size, data, 0)) ((UnionDrawing *)state)->ended = 1;
}

constexpr std::array<CommCmdTable, DRAWING_LINK_CMDS> DrawingRows() {
  std::array<CommCmdTable, DRAWING_LINK_CMDS> rows{};
  // Filling all rows first means that a command without a receiver is ignored instead of leading
  // to a null function.
  for (auto &row : rows) row = {Ignore, CommPacketSizeOf_NetId, nullptr};
  // DRAW_CHUNK, 118, lands in row 96. The command must be at least 22 and less than 22 plus the
  // row count.
  auto at = [&rows](u32 command) -> CommCmdTable & { return rows[command - MIX_FIRST]; };
  // Record mixing uses this number for its join. The drawing board ignores it but keeps the same
  // four-byte size.
  at(112) = {Ignore, JoinPacketSize, nullptr};
  at(DRAW_CHUNK) = {DrawChunk, ChunkPacketSize, UnionDrawing_GetChunkReceiveBuffer};
  at(DRAW_PEN) = {DrawPen, PenPacketSize, nullptr};
  at(DRAW_PEN_TABLE) = {DrawPenTable, PenTablePacketSize, nullptr};
  at(DRAW_START_TRANSFER) = {DrawStartTransfer, CommPacketSizeOf_NetId, nullptr};
  at(DRAW_CLEAR) = {DrawClear, CommPacketSizeOf_Nothing, nullptr};
  at(125) = {Ignore, CommPacketSizeOf_Nothing, nullptr};
  at(DRAW_JOIN) = {
      ReceiveJoin<UnionDrawing, DRAW_JOIN, 21, 8, 9, UnionDrawing_Event, UnionDrawing_GetMemberCount, DrawAccept>,
      JoinPacketSize, nullptr};
  at(DRAW_HOST_LEFT) = {DrawHostLeft, CommPacketSizeOf_Nothing, nullptr};
  at(DRAW_ENTRY) = {DrawEntry, CommPacketSizeOf_Nothing, nullptr};
  at(DRAW_END) = {DrawEnd, CommPacketSizeOf_Nothing, nullptr};
  return rows;
}

constexpr std::array<CommCmdTable, RECORD_MIXING_LINK_CMDS> RecordMixingRows() {
  std::array<CommCmdTable, RECORD_MIXING_LINK_CMDS> rows{};
  // Unused rows expect no bytes here, while those of the drawing board expect one.
  for (auto &row : rows) row = {Ignore, CommPacketSizeOf_Nothing, nullptr};
  auto at = [&rows](u32 command) -> CommCmdTable & { return rows[command - MIX_FIRST]; };
  at(108) = at(109) = {Ignore, CommPacketSizeOf_NetId, nullptr};
  at(MIX_ENTERED) = {MixEntered, CommPacketSizeOf_NetId, nullptr};
  at(MIX_EVENT2) = {MixEvent2, CommPacketSizeOf_Nothing, nullptr};
  at(MIX_JOIN) = {
      ReceiveJoin<RecordMixing, MIX_JOIN, 19, 7, 8, RecordMixing_Event, RecordMixing_GetMemberCount, MixAccept>,
      JoinPacketSize, nullptr};
  at(MIX_HOST_EVENT) = {MixHostEvent, CommPacketSizeOf_Nothing, nullptr};
  at(MIX_ENTRY_REQUEST) = {MixEntryRequest, CommPacketSizeOf_Nothing, nullptr};
  at(MIX_START) = {MixStart, CommPacketSizeOf_Nothing, nullptr};
  at(MIX_BLOCK) = {MixBlock, BlockPacketSize, RecordMixing_GetBlockReceiveBuffer};
  at(MIX_HOST_BYTE) = {MixHostByte, CommPacketSizeOf_NetId, nullptr};
  return rows;
}

}  // namespace

QZ_MACHDATA static std::array<CommCmdTable, RECORD_MIXING_LINK_CMDS> sRecordMixingCommHandlers = RecordMixingRows();

QZ_MACHDATA static std::array<CommCmdTable, DRAWING_LINK_CMDS> sUnionDrawingCommHandlers = DrawingRows();

const CommCmdTable *UnionDrawing_CommCommands(void) { return sUnionDrawingCommHandlers.data(); }

void UnionDrawing_RegisterCommHandlers(UnionDrawing *state) {
  // The handlers keep working on this state, so it must stay valid for as long as messages can
  // arrive.
  CommCmd_Init(sUnionDrawingCommHandlers.data(), DRAWING_LINK_CMDS, state);
}

// A sender's area for a chunk; none past the five.
void *UnionDrawing_GetChunkReceiveBuffer(int netId, void *state, int) {
  return state && netId >= 0 && (u32)netId < DRAWING_PLAYERS ? ((UnionDrawing *)state)->receiveChunks[netId] : nullptr;
}

// One chunk of the board's bitmap with its check word and index; the rest
// of a short last chunk's area goes as it is.
BOOL UnionDrawing_SendPictureChunk(UnionDrawing *state, u32 index) {
  const u8 *bitmap = BoardBitmap(state);
  if (!bitmap || index >= DRAWING_CHUNKS) return FALSE;
  std::memcpy(state->sendChunk, bitmap + index * DRAWING_CHUNK_DATA, ChunkData(index));
  // The check word covers a full chunk's area, including what an earlier chunk left behind a short
  // last one, so it has to be computed after the copy.
  const u32 check = CheckWord(state->sendChunk, DRAWING_CHUNK_DATA);
  std::memcpy(state->sendChunk + DRAWING_CHUNK_DATA, &check, 4);
  std::memcpy(state->sendChunk + DRAWING_CHUNK_DATA + 4, &index, 4);
  return CommSys_SendDataHuge((int)DRAW_CHUNK, state->sendChunk, (int)DRAWING_CHUNK_BYTES);
}

const CommCmdTable *RecordMixing_CommCommands(void) { return sRecordMixingCommHandlers.data(); }

void RecordMixing_RegisterCommHandlers(RecordMixing *state) {
  CommCmd_Init(sRecordMixingCommHandlers.data(), RECORD_MIXING_LINK_CMDS, state);
}

// A sender's area for its block; none past the five.
void *RecordMixing_GetBlockReceiveBuffer(int netId, void *state, int) {
  return state && netId >= 0 && (u32)netId < RECORD_MIXING_PLAYERS ? ((RecordMixing *)state)->receiveBlocks[netId]
                                                                    : nullptr;
}

// The records, their check word and a random value, to everyone.
BOOL RecordMixing_SendBlock(RecordMixing *state) {
  // The check word covers the records only, not the random value that follows it. The block
  // therefore needs 8 bytes beyond the records.
  const u32 check = CheckWord(state->sendBlock, RECORD_MIXING_RECORD_BYTES);
  // Drawing this number advances the generator, so each block sent also shifts the random numbers
  // that follow.
  const u32 random = LCRNG_Next();
  std::memcpy(state->sendBlock + RECORD_MIXING_RECORD_BYTES, &check, 4);
  std::memcpy(state->sendBlock + RECORD_MIXING_RECORD_BYTES + 4, &random, 4);
  return CommSys_SendDataHuge((int)MIX_BLOCK, state->sendBlock, (int)RECORD_MIXING_BLOCK_BYTES);
}

// The partner's area of the large messages; none past the room's two.
void *TradeRoom_GetHugeTransferBuffer(int netId, void *fieldSystem, int) {
  TradeRoom *room = RoomOf(fieldSystem);
  if (!room || netId < 0 || (u32)netId >= TRADE_ROOM_PLAYERS) return nullptr;
  // Parties, kiblets and cries from one sender share this area, so a receiver has to copy out what
  // it needs before the next large message arrives.
  return room->hugeBuffers[netId];
}

// A row's place is its command less 22, so the unused rows must stay: without row 25, the
// acknowledgement and those after it would answer the wrong commands.
QZ_MACHDATA static CommCmdTable sTradeRoomCommHandlers[TRADE_ROOM_LINK_CMDS] = {
    {ReceivePartyChunk, PartyPacketSize, TradeRoom_GetHugeTransferBuffer},     // 22
    {ReceiveCursorSync, CommPacketSizeOf_NetId, nullptr},                      // 23
    {ReceiveStatusSync, CommPacketSizeOf_NetId, nullptr},                      // 24
    {ReceiveUnused, CommPacketSizeOf_NetId, nullptr},                          // 25
    {ReceiveUnused, CommPacketSizeOf_NetId, nullptr},                          // 26
    {ReceivePartyAck, CommPacketSizeOf_NetId, nullptr},                        // 27
    {ReceiveKiblet, KibletPacketSize, TradeRoom_GetHugeTransferBuffer},        // 28
    {ReceiveTislouthCry, TislouthCryPacketSize, TradeRoom_GetHugeTransferBuffer},  // 29
    {ReceiveUnused, CommPacketSizeOf_Nothing, nullptr},                        // 30
    {ReceiveStaggerDelay, CommPacketSizeOf_NetId, nullptr},                    // 31
    {ReceiveRibbonData, RibbonPacketSize, nullptr},                            // 32
};

const CommCmdTable *TradeRoom_CommCommands(void) { return sTradeRoomCommHandlers; }

void TradeRoom_AttachToFieldSystem(FieldSystem *fieldSystem, TradeRoom *tradeRoom) {
  // Passing null detaches the room; receivers that go through RoomOf then do nothing.
  if (fieldSystem) fieldSystem->tradeRoom = tradeRoom;
}

void TradeRoom_RegisterCommHandlers(FieldSystem *fieldSystem) {
  // The field system is registered, not the room, so another room can be attached without
  // registering again.
  CommCmd_Init(sTradeRoomCommHandlers, TRADE_ROOM_LINK_CMDS, fieldSystem);
}

// One party's worth from `chunk`; nothing past the party or with the
// partner gone.
BOOL TradeRoom_SendParty(int netId, const Party *party, u32 chunk) {
  if (!party || chunk >= sizeof(Party) / TRADE_ROOM_PARTY_BYTES) return FALSE;
  // The room has ids 0 and 1 only, and flipping the lowest bit gives the other one.
  if (!CommSys_IsPlayerConnected(netId ^ 1)) return FALSE;
  return CommSys_SendDataHuge((int)CMD_PARTY, (const u8 *)party + chunk * TRADE_ROOM_PARTY_BYTES,
                              (int)TRADE_ROOM_PARTY_BYTES);
}

BOOL TradeRoom_SyncValueToPartner(TradeRoom *tradeRoom, int command, u8 value) {
  if (!tradeRoom) return FALSE;
  // Only the last pair sent is remembered. Cursor 3 twice in a row goes out once, but cursor 3,
  // status 1, cursor 3 goes out three times. FALSE here means nothing new to send, not a failure.
  if (tradeRoom->syncedCommand == command && tradeRoom->syncedValue == value) return FALSE;
  if (!CommSys_SendData(command, &value, 1)) return FALSE;
  // The pair is remembered only after the send succeeded, so calling again with the same value
  // after a failure tries once more.
  tradeRoom->syncedCommand = (s16)command, tradeRoom->syncedValue = value;
  return TRUE;
}

}  // namespace QZ_NS
