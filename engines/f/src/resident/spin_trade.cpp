// The spin trade's field task (lobby, party menu, summary, trade screen in
// turn), its room and its link: the typed messages the two screens trade,
// the host's answer to a join and the players' parties. Every message
// comes from another console: one of the wrong size, from a sender past
// the five, or with a net id, index or count past its table is dropped
// whole with one line; a type past 17 is an assertion and never
// dispatched.
#include "f/spin_trade.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "f/application.h"
#include "f/field_app_launchers.h"
#include "f/field_system.h"
#include "f/game_records.h"
#include "f/heap.h"
#include "f/party_menu.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/voskel_summary.h"
#include "f/field_link_tables.h"
#include "f/room_link_tables.h"

namespace QZ_NS {

namespace {

// Runs the spin trade from two sides. SpinTrade_RunTask steps through the screens and owns a room,
// which owns the link. Incoming messages reach the link through the command table that
// SpinTradeComm_Init installs; the handlers check them and turn them into lobby events, link
// fields or fields of the trade screen. Outgoing ones pass through sub_0209BEBC, and the console
// with net id 0 acts as host, answering joins and relaying entries. The room must outlive its
// link, and freeing the link takes it out of the table first.
enum : u32 {
  TYPE_RELAYED_ENTRY = 0,
  TYPE_JOIN = 2,
  TYPE_ENTRY = 4,
  JOIN_BYTES = 4,
  JOIN_KIND_JOIN = 0,
  JOIN_KIND_OTHER = 1,
  EVENT_ENTERED = 1,
  EVENT_TWO = 2,
  EVENT_JOINED = 7,
  EVENT_REFUSED = 8,
  EVENT_HOST = 13,
  EVENT_KIND_ONE = 19,
  EVENT_STARTED = 31,
  SUMMARY_HEAP = 3,
  SUMMARY_CHOSEN = 1,
  ROOM_LOBBY = 1,
  ROOM_TRADE = 3,
  MAX_CONNECTIONS_AFTER = 2,
};

// Returns nothing, so a void handler can log and leave in one `return Drop(...)`.
void Drop(u32 command, int sender, int size, const char *why) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": spin trade: command %u from %d (%d bytes) dropped: %s\n",
               (unsigned)command, sender, size, why);
}

void DropTyped(u32 type, int sender, const char *why) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": spin trade: message of type %u from %d dropped: %s\n", (unsigned)type,
               sender, why);
}

// Copied byte by byte because a payload field need not be aligned for its type; the value keeps
// the machine's byte order.
u16 Read16(const u8 *p) {
  u16 v;
  std::memcpy(&v, p, 2);
  return v;
}

u32 Read32(const u8 *p) {
  u32 v;
  std::memcpy(&v, p, 4);
  return v;
}

// The lobby screen takes the event on its next frame; with no lobby there
// is no one to tell.
void Post(SpinTradeLink *link, u32 event, u32 netId) {
  SpinTradeLobby *lobby = link->room ? link->room->lobby : nullptr;
  if (!lobby) return;
  // A full queue keeps the older events and loses the new one.
  if (lobby->eventCount >= SPIN_TRADE_LOBBY_EVENTS) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": spin trade: the lobby's events are full: event %u dropped\n",
                 (unsigned)event);
    return;
  }
  lobby->events[lobby->eventCount++] = {(u8)event, (u8)netId};
}

// Null while there is no trade screen, so the handlers test it before they store anything there.
SpinTradeScreen *Screen(SpinTradeLink *link) { return link->room ? link->room->screen : nullptr; }

bool IsNetId(u32 id) { return id < SPIN_TRADE_PLAYERS; }

// The host answers a join: accepted only while every count of the group
// agrees (nobody still connecting); the group is then closed at its size.
// The host's answers reach everyone; a join's only its player.
void Join(SpinTradeLink *link, int sender, const u8 *p) {
  const int own = CommSys_CurNetId();
  // A message from anyone but 0 is a request, and the host alone answers it. One from 0 is an
  // answer and is handled further down, on the host as well.
  if (sender != 0) {
    if (own != 0) return;
    // The reply holds the asking player, the group's size, the kind and the answer. If player 2
    // asks while three are expected and three connected, it is {2, 3, 0, 1}; with a fourth just
    // connecting it is {2, 3, 0, 0}. The other kind goes back with its last byte unchanged and no
    // counting.
    u8 reply[JOIN_BYTES] = {(u8)sender, (u8)link->expectedCount, p[2], p[3]};
    if (p[2] == JOIN_KIND_JOIN) {
      const u32 connected = (u32)CommSys_ConnectedCount();
      const bool all = link->expectedCount == connected && SpinTradeLink_CountPeersWithInfo() == connected &&
                       (u32)__builtin_popcount(WirelessManager_GetConnectedBitmap()) == connected;
      reply[3] = all ? 1 : 0;
      if (all) {
        // The bit and the new limit are set on acceptance alone; a refusal leaves the group open,
        // so the player can ask again.
        link->joinedBits |= 1u << sender;
        CommManager_SetMaxNumConnections((int)connected);
      }
    }
    sub_0209BEBC(link, TYPE_JOIN, reply, JOIN_BYTES);
    return;
  }
  if (!IsNetId(p[0])) return DropTyped(TYPE_JOIN, sender, "a net id past the five");
  // This kind is posted whichever player it names; the check below lets a join's answer through
  // only to the player it is for.
  if (p[2] == JOIN_KIND_OTHER) return Post(link, EVENT_KIND_ONE, p[0]);
  if (p[2] != JOIN_KIND_JOIN || p[0] != own) return;
  if (p[3] > 1 || p[1] > SPIN_TRADE_PLAYERS) return DropTyped(TYPE_JOIN, sender, "not an answer");
  if (!p[3]) return Post(link, EVENT_REFUSED, p[0]);
  // Set before the event is posted, so the lobby finds the size in place when it takes the event.
  link->memberCount = p[1];
  Post(link, EVENT_JOINED, p[0]);
}

// The checks come in the order the code relies on them: the context, then the size before any byte
// is read, then the sender before it is used as a shift and as an index.
void SpinTradeComm_RecvTypedMessage(int sender, int size, void *data, void *context) {
  auto *link = (SpinTradeLink *)context;
  if (!link) return Drop(SPIN_TRADE_TYPED_CMD, sender, size, "the trade has ended");
  if (size != (int)SPIN_TRADE_MESSAGE_BYTES || !data) return Drop(SPIN_TRADE_TYPED_CMD, sender, size, "not its size");
  // A negative sender becomes a huge unsigned number in the cast and fails the same test.
  if (!IsNetId((u32)sender)) return Drop(SPIN_TRADE_TYPED_CMD, sender, size, "the sender is not one of the players");
  const u8 *m = (const u8 *)data;
  const u32 type = Read32(m);
  const u8 *p = m + 4;
  if (type >= SPIN_TRADE_TYPES) {
    DropTyped(type, sender, "no such type");
    ErrorHandling_AssertFail();
    return;
  }
  const int own = CommSys_CurNetId();
  // Sender 2 gives bit 4. Types 9, 16 and 17 collect these, so the same message twice from one
  // player changes nothing.
  const u16 bit = (u16)(1u << sender);
  SpinTradeScreen *screen = Screen(link);
  switch (type) {
    case TYPE_RELAYED_ENTRY:
      if (!IsNetId(p[0])) return DropTyped(type, sender, "a net id past the five");
      Post(link, EVENT_ENTERED, p[0]);
      // The relay the host sent for type 4 has come back to it, which frees it for the next entry.
      if (own == 0) link->hostBusy = 0;
      break;
    case 1: Post(link, EVENT_TWO, 0); break;
    case TYPE_JOIN: Join(link, sender, p); break;
    case 3:
      if (own != 0) Post(link, EVENT_HOST, 0);
      break;
    case TYPE_ENTRY:
      if (own == 0) {
        const u8 id = (u8)sender;
        // The relay carries the player's id in its payload, since its sender is the host.
        sub_0209BEBC(link, TYPE_RELAYED_ENTRY, &id, 1);
      }
      break;
    case 5:
      if (own == 0) break;
      // The count of type 6 messages starts again from zero here.
      link->counter = 0, link->started = 1;
      Post(link, EVENT_STARTED, (u32)sender);
      break;
    case 6: link->counter++; break;
    case 7:
      if (sender != 0) return DropTyped(type, sender, "not from the host");
      link->hostValue = p[0];
      break;
    // Takes in a whole mask from the payload, unlike type 9, which adds just the sender's own bit.
    case 8: link->bits8 = (u16)(link->bits8 | Read16(p)); break;
    case 9: link->bits9 = (u16)(link->bits9 | bit); break;
    case 10:
      // Zero is ignored, so a value already received is not cleared by it.
      if (screen && p[0]) screen->value10 = p[0];
      break;
    case 11:
      if (!screen || own == 0) break;
      std::memcpy(screen->bytes11, p, sizeof screen->bytes11);
      // Raised after the bytes are in place, so the flag means they can be read.
      screen->has11 = 1;
      break;
    case 12: {
      const u16 index = Read16(p), netId = Read16(p + 2);
      // Both numbers are checked before either is used, with or without a trade screen, so a bad
      // entry is reported even when it would have been ignored.
      if (index >= SPIN_TRADE_ENTRIES || !IsNetId(netId)) return DropTyped(type, sender, "an entry past the table");
      if (!screen) break;
      screen->entries[index] = netId;
      if (netId == own) screen->ownEntry = index;
      break;
    }
    case 13:
      if (screen) screen->value13 = Read32(p);
      break;
    case 14:
      // One slot per sender; the sender was checked on entry.
      if (screen) screen->values14[sender] = Read32(p);
      break;
    case 15:
      if (!screen) break;
      std::memcpy(screen->bytes15, p, sizeof screen->bytes15);
      screen->has15 = 1;
      break;
    case 16: link->bits16 = (u16)(link->bits16 | bit); break;
    // Type 17 alone gets here, as larger types were turned away above.
    default: link->bits17 = (u16)(link->bits17 | bit); break;
  }
}

void *SpinTradeComm_GetPartyRecvBuffer(int netId, void *context, int) {
  auto *link = (SpinTradeLink *)context;
  // Each sender has its own buffer, so parties arriving together do not mix. Null means there is
  // nowhere to receive into.
  if (!link || !link->receiveBuffer || !IsNetId((u32)netId)) return nullptr;
  return &link->receiveBuffer[netId];
}

void SpinTradeComm_RecvParty(int sender, int size, void *data, void *context) {
  auto *link = (SpinTradeLink *)context;
  if (!link || !link->parties) return Drop(SPIN_TRADE_PARTY_CMD, sender, size, "the trade has ended");
  if (size != (int)SPIN_TRADE_PARTY_BYTES || !data) return Drop(SPIN_TRADE_PARTY_CMD, sender, size, "not a party's size");
  if (!IsNetId((u32)sender)) return Drop(SPIN_TRADE_PARTY_CMD, sender, size, "the sender is not one of the players");
  // The party is checked in a local copy and stored only afterwards, so a bad one leaves the
  // sender's earlier party and its received bit as they were.
  Party party;
  std::memcpy(&party, data, sizeof party);
  if (party.capacity > PARTY_SIZE_MAX || party.currentCount > party.capacity)
    return Drop(SPIN_TRADE_PARTY_CMD, sender, size, "not a party");
  link->partiesReceived = (u16)(link->partiesReceived | 1u << sender);
  std::memcpy(&link->parties[sender], &party, sizeof party);
}

int TypedMessageSize(void) { return (int)SPIN_TRADE_MESSAGE_BYTES; }
int PartyMessageSize(void) { return (int)SPIN_TRADE_PARTY_BYTES; }

// Rows 22-129 are read and ignored, 130 and 131 are the room's, 132-156 are
// empty.
constexpr std::array<CommCmdTable, SPIN_TRADE_LINK_CMDS> SpinTradeRows() {
  // With the first user command at 22 and the typed one at 130 this is 108: rows 0-107 ignore
  // their message, 108 is the typed command and 109 the party. The rest stay empty from the `{}`.
  constexpr u32 typed = (u32)SPIN_TRADE_TYPED_CMD - (u32)COMM_FIRST_USER_COMMAND;
  std::array<CommCmdTable, SPIN_TRADE_LINK_CMDS> rows{};
  for (u32 i = 0; i < typed; i++) rows[i] = {CommCmd_IgnoreMessage, CommPacketSizeOf_Nothing, nullptr};
  rows[typed] = {SpinTradeComm_RecvTypedMessage, TypedMessageSize, nullptr};
  rows[typed + 1] = {SpinTradeComm_RecvParty, PartyMessageSize, SpinTradeComm_GetPartyRecvBuffer};
  return rows;
}

}  // namespace

QZ_MACHDATA static std::array<CommCmdTable, SPIN_TRADE_LINK_CMDS> sSpinTradeCommands = SpinTradeRows();
// The link the table was last installed with, so that freeing it takes the
// table's context away before a late message can reach freed memory.
QZ_MACHBSS static SpinTradeLink *sSpinTradeInstalledLink;

const CommCmdTable *SpinTradeComm_Commands(void) { return sSpinTradeCommands.data(); }

// Records the link along with installing it, because SpinTradeLink_Free compares against it.
void SpinTradeComm_Init(SpinTradeLink *link) {
  sSpinTradeInstalledLink = link;
  CommCmd_Init(SpinTradeComm_Commands(), (int)SPIN_TRADE_LINK_CMDS, link);
}

// Builds the message in the link's one send buffer and sends it at full size whatever the
// payload's length, since the receiver drops any other size. FALSE means it was not sent: the link
// is stopped or the request does not fit.
BOOL sub_0209BEBC(SpinTradeLink *link, u32 type, const void *payload, u32 length) {
  if (link->stopped == 1) return FALSE;
  if (type >= SPIN_TRADE_TYPES || length > SPIN_TRADE_PAYLOAD_BYTES) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": spin trade: no message of type %u with %u bytes to send\n",
                 (unsigned)type, (unsigned)length);
    ErrorHandling_AssertFail();
    return FALSE;
  }
  link->sendBuffer.type = type;
  // Clears the last message's bytes, which a shorter payload would otherwise leave behind it.
  std::memset(link->sendBuffer.payload, 0, sizeof link->sendBuffer.payload);
  if (length) std::memcpy(link->sendBuffer.payload, payload, length);
  return CommSys_SendData((int)SPIN_TRADE_TYPED_CMD, &link->sendBuffer, (int)SPIN_TRADE_MESSAGE_BYTES);
}

// Counts the net ids whose trainer info has arrived. Join compares this with the connected count
// to tell whether someone is still joining.
u32 SpinTradeLink_CountPeersWithInfo(void) {
  u32 count = 0;
  for (int netId = 0; netId < (int)SPIN_TRADE_PLAYERS; netId++)
    if (CommInfo_TrainerInfo(netId)) count++;
  return count;
}

const Party *SpinTradeLink_GetParty(const SpinTradeLink *link, int netId) {
  if (!link || !link->parties || !IsNetId((u32)netId)) return nullptr;
  return &link->parties[netId];
}

SpinTradeLink *SpinTradeLink_New(SpinTradeRoom *room, u32 heapId) {
  auto *link = (SpinTradeLink *)Heap_Alloc(heapId, sizeof(SpinTradeLink));
  if (!link) return nullptr;
  std::memset(link, 0, sizeof *link);
  link->room = room;
  const u32 bytes = SPIN_TRADE_PLAYERS * sizeof(Party);
  link->receiveBuffer = (Party *)Heap_Alloc(heapId, bytes);
  link->parties = (Party *)Heap_Alloc(heapId, bytes);
  if (!link->receiveBuffer || !link->parties) {
    // The link was zeroed, so SpinTradeLink_Free skips whichever buffer is null.
    SpinTradeLink_Free(link);
    return nullptr;
  }
  std::memset(link->receiveBuffer, 0, bytes);
  // Until a party arrives, SpinTradeLink_GetParty returns an empty one rather than null;
  // partiesReceived tells the two apart.
  std::memset(link->parties, 0, bytes);
  return link;
}

// The table stays installed, with no context: messages still on their way
// are read and dropped until the union room installs its own.
void SpinTradeLink_Free(SpinTradeLink *link) {
  if (!link) return;
  // A link that is not the installed one leaves the table alone, as another link may be using it.
  if (sSpinTradeInstalledLink == link) {
    sSpinTradeInstalledLink = nullptr;
    CommCmd_Init(SpinTradeComm_Commands(), (int)SPIN_TRADE_LINK_CMDS, nullptr);
  }
  if (link->receiveBuffer) Heap_Free(link->receiveBuffer);
  if (link->parties) Heap_Free(link->parties);
  Heap_Free(link);
}

// The room gives the link back to the union room: two players at most,
// the search on again, nobody marked.
void SpinTradeLink_End(SpinTradeLink *link) {
  CommManager_SetMaxNumConnections((int)MAX_CONNECTIONS_AFTER);
  CommManager_UnionRestartSearch();
  // The marks are reached through the room's arguments, so this must run while link and room both
  // exist.
  if (UnionRoomPlayer *players = link && link->room ? link->room->args.unionRoomPlayers : nullptr)
    for (u32 i = 0; i < UNION_ROOM_PLAYERS; i++) players[i].mark = 0;
  UnionRoom_SetStatus(0);
}

SpinTradeRoom *SpinTradeRoom_New(const SpinTradeArgs *args, u32 heapId) {
  auto *room = (SpinTradeRoom *)Heap_Alloc(heapId, sizeof(SpinTradeRoom));
  if (!room) return nullptr;
  std::memset(room, 0, sizeof *room);
  // The arguments are copied, but the save, the options and the players they point to still belong
  // to others.
  room->args = *args;
  room->heapId = heapId;
  room->link = SpinTradeLink_New(room, heapId);
  if (!room->link) {
    Heap_Free(room);
    return nullptr;
  }
  return room;
}

void SpinTradeRoom_Free(SpinTradeRoom *room) {
  if (!room) return;
  // The order matters: ending reads the link and the room, freeing the link needs neither
  // afterwards, and the room goes last.
  SpinTradeLink_End(room->link);
  SpinTradeLink_Free(room->link);
  Heap_Free(room);
}

s32 SpinTradeRoom_GetLobbyResult(const SpinTradeRoom *room) { return room->lobbyResult; }

// Gathers what the screens need into the arguments that each room copies. The zeroed task starts
// in state 0 with party slot 0.
SpinTradeTask *SpinTrade_NewTask(FieldSystem *fieldSystem) {
  auto *task = (SpinTradeTask *)Heap_Alloc(SPIN_TRADE_HEAP, sizeof(SpinTradeTask));
  if (!task) return nullptr;
  std::memset(task, 0, sizeof *task);
  SaveData *save = fieldSystem->saveData;
  SpinTradeArgs &a = task->args;
  a.reserved = 0;
  a.options = SaveData_GetOptions(save);
  a.frame = Options_Frame((const Options *)a.options);
  a.saveData = save;
  a.unionRoomPlayers = fieldSystem->unionRoomPlayers;
  a.records = SaveData_GetGameRecords(save);
  a.journal = fieldSystem->journalEntry;
  a.fieldSystem = fieldSystem;
  task->fieldSystem = fieldSystem;
  return task;
}

// The states run 0 lobby, 1 party menu, 2 its choice, 4 trade screen, 5 end; viewing a summary
// goes from 2 to 3 and back. Each waits until the application opened before it has ended.
BOOL SpinTrade_RunTask(SpinTradeTask *task) {
  FieldSystem *fs = task->fieldSystem;
  SpinTradeRoom *room = task->room;
  switch (task->state) {
    case 0:
      task->room = room = SpinTradeRoom_New(&task->args, SPIN_TRADE_HEAP);
      // The task still ends through state 5, where SpinTradeRoom_Free accepts the null room.
      if (!room) {
        std::fprintf(stderr, "qzport: " QZ_NS_STR ": spin trade: no room on heap %u\n", (unsigned)SPIN_TRADE_HEAP);
        task->state = 5;
        break;
      }
      room->state = ROOM_LOBBY;
      task->state = 1;
      FieldSystem_StartChildProcess(fs, &gSpinTradeLobbyAppTemplate, room);
      break;
    case 1:
      if (FieldSystem_IsRunningApplication(fs)) break;
      // Result 0 means the lobby led to no trade, so the party menu is skipped.
      if (SpinTradeRoom_GetLobbyResult(room) == 0) {
        task->state = 5;
        break;
      }
      CommManager_SetErrorHandling(TRUE, TRUE);
      task->partyMenu = FieldSystem_OpenPartyMenu_SelectForSpinTrade(fs, (u8)task->slot);
      room->state = ROOM_LOBBY;
      task->state = 2;
      break;
    case 2: {
      if (FieldSystem_IsRunningApplication(fs)) break;
      if (!task->partyMenu) {  // the menu could not be made: nothing chosen
        task->state = 5;
        break;
      }
      // Both values are read out before the menu's data is freed.
      const u8 slot = task->partyMenu->slot, exitCode = task->partyMenu->exitCode;
      Heap_Free(task->partyMenu);
      task->partyMenu = nullptr;
      if (exitCode == SUMMARY_CHOSEN) {
        // Remembered so that the party menu reopens on the same slot after the summary.
        task->slot = slot;
        task->summary = FieldSystem_NewPartySummary(fs, SUMMARY_HEAP, 0);
        // Without a summary no application starts, so state 3 passes at once and the player is
        // back in the party menu.
        if (task->summary) {
          task->summary->zuzIndex = slot;
          FieldSystem_OpenSummaryScreen(fs, task->summary);
        }
        task->state = 3;
        break;
      }
      // Stored before the launch, because the trade screen gets the room as its argument.
      room->slot = slot;
      FieldSystem_StartChildProcess(fs, &gSpinTradeAppTemplate, room);
      room->state = ROOM_TRADE;
      task->state = 4;
      break;
    }
    case 3:
      if (FieldSystem_IsRunningApplication(fs)) break;
      if (task->summary) Heap_Free(task->summary);
      task->summary = nullptr;
      task->partyMenu = FieldSystem_OpenPartyMenu_SelectForSpinTrade(fs, (u8)task->slot);
      task->state = 2;
      break;
    case 4:
      if (!FieldSystem_IsRunningApplication(fs)) task->state = 5;
      break;
    default:
      // Frees the room and its link before the task itself; the caller must not use the task after
      // TRUE.
      SpinTradeRoom_Free(room);
      Heap_Free(task);
      return TRUE;
  }
  return FALSE;
}

}  // namespace QZ_NS
