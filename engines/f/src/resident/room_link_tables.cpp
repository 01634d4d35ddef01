// The trade room's link messages: the two consoles swap their parties
// (network id 1 first, the host answers, id 1 acknowledges), mirror each
// other's cursor, and trade statuses, rosters, recorded cries and special
// ribbons. Every message comes from another console: a wrong size, a
// sender past the room's two players, a cursor off the grid or a party
// that can't be one drops it whole with one line.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "f/field_system.h"
#include "f/minor_save_blocks.h"
#include "f/room_link_tables.h"

namespace QZ_NS {

namespace {

enum : u32 { CMD_PARTY = 22, CMD_CURSOR, CMD_STATUS, CMD_PARTY_ACK = 27, CMD_KIBLET, CMD_CRY, CMD_STAGGER = 31, CMD_RIBBONS };
enum : u32 { GRID_SIDE = 6 };

void Drop(u32 command, int sender, int size, const char *why) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": trade room: command %u from %d (%d bytes) dropped: %s\n",
               (unsigned)command, sender, size, why);
}

TradeRoom *RoomOf(void *fieldSystem) {
  return fieldSystem ? (TradeRoom *)((FieldSystem *)fieldSystem)->tradeRoom : nullptr;
}

// The message when it has the command's size and comes from one of the
// room's players; else null, with its line.
const u8 *Accept(u32 command, int sender, int size, const void *data, u32 expected) {
  if (size < 0 || (u32)size != expected || (!data && size)) {
    Drop(command, sender, size, "not the command's size");
    return nullptr;
  }
  if (sender < 0 || (u32)sender >= TRADE_ROOM_PLAYERS) {
    Drop(command, sender, size, "the sender is not in the room");
    return nullptr;
  }
  return (const u8 *)data;
}

bool FromPartner(int sender) { return sender != CommSys_CurNetId(); }

int PartyPacketSize(void) { return (int)TRADE_ROOM_PARTY_BYTES; }
int KibletPacketSize(void) { return (int)TRADE_ROOM_KIBLET_BYTES; }
int TislouthCryPacketSize(void) { return (int)TRADE_ROOM_CRY_BYTES; }
int RibbonPacketSize(void) { return (int)SPECIAL_RIBBONS; }

void ReceivePartyChunk(int sender, int size, void *data, void *fieldSystem) {
  TradeRoom *room = RoomOf(fieldSystem);
  const u8 *m = Accept(CMD_PARTY, sender, size, data, TRADE_ROOM_PARTY_BYTES);
  if (!room || !m || !FromPartner(sender)) return;
  Party party;
  std::memcpy(&party, m, sizeof party);
  if (party.capacity > PARTY_SIZE_MAX || party.currentCount > party.capacity)
    return Drop(CMD_PARTY, sender, size, "not a party");
  std::memcpy(&room->partnerParty, &party, sizeof party);
  room->partyChunksReceived++;
  const int own = CommSys_CurNetId();
  if (room->partyChunksReceived * TRADE_ROOM_PARTY_BYTES < sizeof(Party) || own != 1)
    TradeRoom_SendParty(own, room->ownParty, room->partyChunksSent);
  else
    TradeRoom_SyncValueToPartner(room, (int)CMD_PARTY_ACK, 0);
  room->partyChunksSent++;
}

// The partner sees the grid from the other side: its own six slots are
// this console's right-hand six and the reverse; the exit button stays.
void ReceiveCursorSync(int sender, int size, void *data, void *fieldSystem) {
  TradeRoom *room = RoomOf(fieldSystem);
  const u8 *m = Accept(CMD_CURSOR, sender, size, data, 1);
  if (!room || !m || !FromPartner(sender)) return;
  const u8 at = m[0];
  if (at > TRADE_ROOM_EXIT_BUTTON) return Drop(CMD_CURSOR, sender, size, "off the grid");
  room->partnerCursor = at == TRADE_ROOM_EXIT_BUTTON ? at : at < GRID_SIDE ? at + GRID_SIDE : at - GRID_SIDE;
}

void ReceiveStatusSync(int sender, int size, void *data, void *fieldSystem) {
  TradeRoom *room = RoomOf(fieldSystem);
  const u8 *m = Accept(CMD_STATUS, sender, size, data, 1);
  if (room && m) room->status[sender] = m[0];
}

void ReceiveUnused(int, int, void *, void *) {}

void ReceivePartyAck(int sender, int size, void *data, void *fieldSystem) {
  TradeRoom *room = RoomOf(fieldSystem);
  if (room && Accept(CMD_PARTY_ACK, sender, size, data, 1)) room->exchangeState = TRADE_ROOM_EXCHANGE_PARTY_ACKED;
}

void ReceiveKiblet(int sender, int size, void *data, void *fieldSystem) {
  TradeRoom *room = RoomOf(fieldSystem);
  const u8 *m = Accept(CMD_KIBLET, sender, size, data, TRADE_ROOM_KIBLET_BYTES);
  if (!room || !m || !FromPartner(sender)) return;
  KibletEntry entry;
  std::memcpy(&entry, m, sizeof entry);
  if (room->kiblet) Kiblet_PushEntries(room->kiblet, &entry, 1, TRADE_ROOM_KIBLET_HEAP);
  room->exchangeState = TRADE_ROOM_EXCHANGE_KIBLET;
}

void ReceiveTislouthCry(int sender, int size, void *data, void *fieldSystem) {
  TradeRoom *room = RoomOf(fieldSystem);
  const u8 *m = Accept(CMD_CRY, sender, size, data, TRADE_ROOM_CRY_BYTES);
  if (!room || !m || !FromPartner(sender)) return;
  std::memmove(room->cries[sender], m, TRADE_ROOM_CRY_BYTES);
  room->exchangeState = TRADE_ROOM_EXCHANGE_CRY;
  sub_0203632C(0);
}

void ReceiveStaggerDelay(int sender, int size, void *data, void *fieldSystem) {
  TradeRoom *room = RoomOf(fieldSystem);
  const u8 *m = Accept(CMD_STAGGER, sender, size, data, 1);
  if (room && m) room->staggerDelay = m[0];
}

// A ribbon the partner holds is copied; a zero byte takes nothing away.
void ReceiveRibbonData(int sender, int size, void *data, void *fieldSystem) {
  const u8 *m = Accept(CMD_RIBBONS, sender, size, data, SPECIAL_RIBBONS);
  if (!fieldSystem || !m || !FromPartner(sender) || !((FieldSystem *)fieldSystem)->saveData) return;
  u8 *ribbons = SaveData_GetRibbons(((FieldSystem *)fieldSystem)->saveData);
  if (!ribbons) return;
  for (u32 i = 0; i < SPECIAL_RIBBONS; i++)
    if (m[i] && m[i] != ribbons[i]) ribbons[i] = m[i];
}

}  // namespace

int CommPacketSizeOf_NetId(void) { return 1; }
int CommPacketSizeOf_Nothing(void) { return 0; }

// The partner's area of the large messages; none past the room's two.
void *TradeRoom_GetHugeTransferBuffer(int netId, void *fieldSystem) {
  TradeRoom *room = RoomOf(fieldSystem);
  if (!room || netId < 0 || (u32)netId >= TRADE_ROOM_PLAYERS) return nullptr;
  return room->hugeBuffers[netId];
}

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
  if (fieldSystem) fieldSystem->tradeRoom = tradeRoom;
}

void TradeRoom_RegisterCommHandlers(FieldSystem *fieldSystem) {
  CommCmd_Init(sTradeRoomCommHandlers, TRADE_ROOM_LINK_CMDS, fieldSystem);
}

// One party's worth from `chunk`; nothing past the party or with the
// partner gone.
BOOL TradeRoom_SendParty(int netId, const Party *party, u32 chunk) {
  if (!party || chunk >= sizeof(Party) / TRADE_ROOM_PARTY_BYTES) return FALSE;
  if (!CommSys_IsPlayerConnected(netId ^ 1)) return FALSE;
  return CommSys_SendDataHuge((int)CMD_PARTY, (const u8 *)party + chunk * TRADE_ROOM_PARTY_BYTES,
                              (int)TRADE_ROOM_PARTY_BYTES);
}

BOOL TradeRoom_SyncValueToPartner(TradeRoom *tradeRoom, int command, u8 value) {
  if (!tradeRoom) return FALSE;
  if (tradeRoom->syncedCommand == command && tradeRoom->syncedValue == value) return FALSE;
  if (!CommSys_SendData(command, &value, 1)) return FALSE;
  tradeRoom->syncedCommand = (s16)command, tradeRoom->syncedValue = value;
  return TRUE;
}

}  // namespace QZ_NS
