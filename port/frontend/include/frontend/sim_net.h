// The network link between instances: ENet over UDP port 2009. The host
// owns the 16-slot player list and broadcasts it; joins, leaves and MP data
// travel between the two players involved, and what arrives for the game's
// wireless manager goes to the radio side as indications. Peers are outside
// input: every packet is checked before it is used.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "host/host_services.h"
#include "sim7/wmsp.h"

// One instance in the player list (164 bytes, as it travels).
struct SIM_NetPlayer {
  u32 id;
  u32 status;  // 0 none, 1 client, 2 host, 3 connecting, 4 disconnected
  u32 address;
  char name[11];
  u8 mac[6];
  u8 attribute;       // a parent's beacon attribute bits above bit 0 (download play and the rest)
  u16 parentMaxSize;  // a parent's MP sizes, as its beacons announce them
  u32 mpState;        // 0 off, 1 parent, 2 child
  u8 aid;
  u8 pad;
  u16 childMaxSize;
  u32 ggid;
  u32 tgid;
  u8 userInfo[112];
  u32 userInfoLength;
};
static_assert(sizeof(SIM_NetPlayer) == 164);

enum : u32 {
  SIM_NET_PORT = 2009,
  SIM_NET_HEADER = 12,
  SIM_NET_SLOT_OFFER_SIZE = 16,
  SIM_NET_PLAYER_INFO_SIZE = 176,
  SIM_NET_PLAYER_LIST_SIZE = 2640,
  SIM_NET_JOIN_REQUEST_SIZE = 40,
  SIM_NET_SHORT_SIZE = 16,
  SIM_NET_MP_HEADER = 20,
  SIM_NET_MP_PAYLOAD_LIMIT = 65535,  // what the radio side's 16-bit lengths can carry
  SIM_NET_JOIN_WAIT_MS = 5000,
  SIM_NET_BEACON_PERIOD_MS = 200,  // an unchanged beacon is seen again after this
  SIM_NET_MP_BACKLOG = 8,            // MP frames a link holds before a sender waits
  SIM_NET_MP_BACKLOG_WAIT_MS = 1000,  // at most, for a peer that acknowledges nothing
  // A link idle this long sends a ping; a peer that has acknowledged
  // nothing for SIM_NET_SILENCE_MS is gone (killed, cut off), well before
  // ENet's own 5-30 s: the other side learns of a lost parent or child
  // within 2 s.
  SIM_NET_PING_MS = 250,
  SIM_NET_SILENCE_MS = 1500,

  SIM_NET_STATE_NONE = 0,
  SIM_NET_STATE_IDLE = 1,
  SIM_NET_STATE_HOST = 2,
  SIM_NET_STATE_CLIENT = 3,

  SIM_NET_STATUS_NONE = 0,
  SIM_NET_STATUS_CLIENT = 1,
  SIM_NET_STATUS_HOST = 2,
  SIM_NET_STATUS_CONNECTING = 3,
  SIM_NET_STATUS_GONE = 4,
};

// Packet kinds: channel 0 carries the player list, channel 1 the wireless traffic.
enum : u8 {
  SIM_NET_MGMT_SLOT = 0,
  SIM_NET_MGMT_PLAYER = 1,
  SIM_NET_MGMT_LIST = 2,
  SIM_NET_MP_JOIN = 0,
  SIM_NET_MP_JOIN_RESPONSE = 1,
  SIM_NET_MP_DISCONNECT = 2,
  SIM_NET_MP_DATA = 3,
  SIM_NET_IRC = 4,  // the infrared link's messages, between two instances
};

extern "C" {
void SIM_Net_Init(void);
void SIM_Net_StartThread(void);
int SIM_Net_StartHost(void);
int SIM_Net_StartClient(const char *address);
void SIM_Net_Process(void);
u32 SIM_Net_GetCurrentState(void);
u32 SIM_Net_GetPlayerCount(void);
u32 SIM_Net_GetCurrentPlayerID(void);
// Copies the SIM_NET_MAX_PLAYERS records of the player list, which the
// network thread rewrites, under its lock; 0 (nothing copied) before the
// link is made.
int SIM_Net_GetPlayerList(SIM_NetPlayer *out);

// For the radio side: its calls (the AID, game information, MP state, beacon
// parameters, scan, join, disconnection and MP data) go through the host
// services record (host/host_services.h).
void SIM_Net_SendBeaconIndication(void);

// Tests and benchmarks: the hex lines of MP payloads ("[SEND] "/"[RECV] ")
// are on unless turned off here.
void SIM_Net_SetHexLog(int on);
// Tests and the fuzz target: one received packet from a peer that holds
// `slot` (-1: a peer with no slot), handled as the NET thread would.
void SIM_Net_HandlePacketForTest(int slot, u8 channel, const u8 *data, size_t length);
// Tests and the fuzz target: the link's state with no ENet host (nothing is
// sent), and a slot's record as if its peer had joined.
void SIM_Net_SetStateForTest(u32 state);
// Tests: the UDP port of the next start, in place of SIM_NET_PORT, so that
// runs side by side keep off each other's; 0 makes a host take a free one
// from the system, which SIM_Net_GetPort then names.
void SIM_Net_SetPortForTest(u16 port);
// The port a host listens on; before a host starts, the one it will ask for.
u16 SIM_Net_GetPort(void);
void SIM_Net_SetPlayerForTest(u32 slot, const SIM_NetPlayer *record);
// Tests: back to the state before SIM_Net_Init, host destroyed.
void SIM_Net_ShutdownForTest(void);
}
