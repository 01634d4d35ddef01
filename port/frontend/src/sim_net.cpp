// The network link between instances over ENet. ENet is not thread-safe:
// every call into it is made under one mutex. Packets are handled outside
// that mutex, so a handler may send.
#include "frontend/sim_net.h"

#include <SDL.h>
#include <enet/enet.h>
#include <enet/time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/sim_assert.h"
#include "os/os_system.h"
#include "host/host_services.h"
#include "irc/irc_link.h"
#include "services_entries.h"
#include "sim7/wmsp.h"
#include "wm/wm.h"

namespace {
struct Net {
  u32 state;
  ENetHost *host;
  u32 playerCount;
  SDL_mutex *mx;  // the player list and the own record
  SIM_NetPlayer players[SIM_NET_MAX_PLAYERS];
  ENetPeer *peers[SIM_NET_MAX_PLAYERS];
  SIM_NetPlayer me;
  u16 aidBitmap;
  // The AID this instance gave each slot while it is a parent: a child's
  // record may not name another.
  u8 givenAid[SIM_NET_MAX_PLAYERS];
  // The slot of the parent this instance joined, plus one (0: none): that
  // instance leaving the link loses the parent even once its record no
  // longer says it is one (it ended its session first, as a reset does).
  int joinedParent;
  SDL_sem *joinSem;
  // What this instance's scans last reported of each slot's parent.
  struct Seen {
    u32 digest;
    u64 at;
  } seen[SIM_NET_MAX_PLAYERS];
};
}  // namespace

static Net net;
static SDL_mutex *s_enetMx;
static bool s_hexLog = true;
static u16 s_port = SIM_NET_PORT;
static u16 s_boundPort;  // what the host's socket holds, once it listens

// The largest packet a peer may send: MP data with the largest payload a
// length field can name. ENet reassembles nothing larger.
static constexpr size_t kMaxPacket = SIM_NET_MP_HEADER + SIM_NET_MP_PAYLOAD_LIMIT;

static const u8 kMagic[4] = {'Q', 'V', 'T', '0'};

struct Lock {
  SDL_mutex *m;
  explicit Lock(SDL_mutex *mx) : m(mx) { SDL_LockMutex(m); }
  ~Lock() { SDL_UnlockMutex(m); }
};

// The state is read by every thread and set by the starts.
static u32 State() { return __atomic_load_n(&net.state, __ATOMIC_ACQUIRE); }
static void SetState(u32 v) { __atomic_store_n(&net.state, v, __ATOMIC_RELEASE); }

static SDL_mutex *EnetMx() {
  if (!s_enetMx) s_enetMx = SDL_CreateMutex();
  return s_enetMx;
}

static std::vector<u8> Packet(u8 kind, size_t size) {
  std::vector<u8> p(size, 0);
  std::memcpy(p.data(), kMagic, 4);
  p[8] = kind;
  return p;
}

static bool ValidHeader(const u8 *d, size_t n) {
  return n >= 8 && std::memcmp(d, kMagic, 4) == 0 && d[4] == 0 && d[5] == 0 && d[6] == 0 && d[7] == 0;
}

static void Send(ENetPeer *peer, u8 channel, const std::vector<u8> &p) {
  if (!peer) return;
  Lock g(EnetMx());
  if (!net.host) return;
  ENetPacket *pk = enet_packet_create(p.data(), p.size(), ENET_PACKET_FLAG_RELIABLE);
  if (pk && enet_peer_send(peer, channel, pk) != 0) enet_packet_destroy(pk);
  enet_host_flush(net.host);
}

static void Broadcast(u8 channel, const std::vector<u8> &p) {
  Lock g(EnetMx());
  if (!net.host) return;
  ENetPacket *pk = enet_packet_create(p.data(), p.size(), ENET_PACKET_FLAG_RELIABLE);
  if (!pk) return;
  enet_host_broadcast(net.host, channel, pk);
  enet_host_flush(net.host);
}

static void PrintHex(const char *prefix, const u8 *d, u32 n) {
  if (!s_hexLog) return;
  std::string line(prefix);
  static const char kHex[] = "0123456789abcdef";
  for (u32 i = 0; i < n; i++) {
    line += kHex[d[i] >> 4];
    line += kHex[d[i] & 15];
  }
  line += '\n';
  std::fputs(line.c_str(), stdout);
  std::fflush(stdout);
}

// A record from a peer: its strings end and its game information fits.
static void Sanitise(SIM_NetPlayer &p) {
  p.name[sizeof p.name - 1] = 0;
  if ((p.userInfoLength & 0xFF) > WM_GAMEINFO_USER_MAX) p.userInfoLength = WM_GAMEINFO_USER_MAX;
  p.userInfoLength &= 0xFF;
  if (p.aid > 15) p.aid = 0;
  p.attribute &= 0x0E;
  if (p.parentMaxSize > WM_SIZE_MP_DATA_MAX) p.parentMaxSize = WM_SIZE_MP_DATA_MAX;
  if (p.childMaxSize > WM_SIZE_MP_DATA_MAX) p.childMaxSize = WM_SIZE_MP_DATA_MAX;
}

static void FillOwnRecord() {
  Lock g(net.mx);
  std::memset(&net.me, 0, sizeof net.me);
  OS_OwnerInfo o;
  OS_GetOwnerInfo(&o);
  for (u32 i = 0; i < 10; i++) net.me.name[i] = (char)(o.nickName[i] & 0xFF);
  OS_GetMacAddress(net.me.mac);
}

static std::vector<u8> ListPacket() {
  std::vector<u8> p = Packet(SIM_NET_MGMT_LIST, SIM_NET_PLAYER_LIST_SIZE);
  Lock g(net.mx);
  p[12] = (u8)net.playerCount;
  std::memcpy(p.data() + 16, net.players, sizeof net.players);
  return p;
}

static void BroadcastList() { Broadcast(0, ListPacket()); }

static void SendMyPlayer() {
  if (State() == SIM_NET_STATE_HOST) {
    {
      Lock g(net.mx);
      net.players[net.me.id % SIM_NET_MAX_PLAYERS] = net.me;
    }
    BroadcastList();
  } else if (State() == SIM_NET_STATE_CLIENT) {
    std::vector<u8> p = Packet(SIM_NET_MGMT_PLAYER, SIM_NET_PLAYER_INFO_SIZE);
    ENetPeer *to = nullptr;
    {
      Lock g(net.mx);
      // The own record is current at once, as the host's is: until the
      // host's next list a scan would otherwise hear this instance's own
      // ended parent. Slot 0 is the host's; a client's slot is never 0.
      if (net.me.id) net.players[net.me.id % SIM_NET_MAX_PLAYERS] = net.me;
      std::memcpy(p.data() + 12, &net.me, sizeof net.me);
      for (u32 s = 0; s < SIM_NET_MAX_PLAYERS && !to; s++)
        if (net.players[s].status == SIM_NET_STATUS_HOST && net.peers[s]) to = net.peers[s];
    }
    if (to) Send(to, 0, p);
    else std::printf("Error sending player info: Could not find host!\n");
  }
}

static int SlotOf(ENetPeer *peer) {
  const uintptr_t v = peer ? (uintptr_t)peer->data : 0;
  return v >= 1 && v <= SIM_NET_MAX_PLAYERS ? (int)v - 1 : -1;
}

// Every connected peer is pinged when idle, so that a live one acknowledges
// something at least that often. Under the ENet lock.
static void KeepAlive(ENetPeer *peer) { enet_peer_ping_interval(peer, SIM_NET_PING_MS); }

static void Attach(ENetPeer *peer, int slot) {
  peer->data = (void *)(uintptr_t)(slot + 1);
  Lock g(net.mx);
  net.peers[slot] = peer;
}

static void Indicate(u32 kind, u16 aid, u8 port, const void *data, u32 length) {
  SIM_NetIndication ind = {};
  ind.kind = kind;
  ind.aid = aid;
  ind.port = port;
  ind.data = data;
  ind.length = length;
  WMSP_Indicate(&ind);
}

// The AID a slot's packets must carry: 0 for a parent, else its record's.
static int SenderAid(int slot) {
  if (slot < 0) return -1;
  Lock g(net.mx);
  const SIM_NetPlayer &p = net.players[slot];
  if (p.mpState == SIM_NET_MP_PARENT) return 0;
  return p.aid <= 15 ? p.aid : -1;  // a host's list may name any
}

static void DeliverMP(int slot, const u8 *d, size_t n) {
  if (n < SIM_NET_MP_HEADER) return;
  const int aid = SenderAid(slot);
  if (aid < 0 || d[12] != aid) return;
  u32 len;
  std::memcpy(&len, d + 16, 4);
  if (len > n - SIM_NET_MP_HEADER) return;
  if (len > WM_SIZE_MP_DATA_MAX) {
    std::printf("NET: MP data of %u bytes from AID %d dropped (at most %u)\n", len, aid, (u32)WM_SIZE_MP_DATA_MAX);
    std::fflush(stdout);
    return;
  }
  PrintHex("[RECV] ", d + SIM_NET_MP_HEADER, len);
  // The port notice points at this copy; it is freed once the game's port
  // callback has returned (the result buffer is free again).
  u8 *copy = (u8 *)std::malloc(len ? len : 1);
  if (!copy) return;
  std::memcpy(copy, d + SIM_NET_MP_HEADER, len);
  Indicate(SIM_NET_IND_MP_DATA, (u16)aid, d[14], copy, len);
  WMSP_Wait4Wm9();
  std::free(copy);
}

static void ParentTraffic(int slot, ENetPeer *peer, const u8 *d, size_t n) {
  switch (d[8]) {
  case SIM_NET_MP_JOIN: {
    if (n < SIM_NET_JOIN_REQUEST_SIZE || slot < 0 || d[12] != slot) return;
    u16 aid = 0;
    {
      Lock g(net.mx);
      // A peer that asks again keeps the AID it has: one peer, one AID.
      aid = net.givenAid[slot];
      for (u16 a = 1; a < 16 && !aid; a++)
        if (!(net.aidBitmap & (1u << a))) aid = a;
      if (!aid) return;  // all taken: the child's join times out
      net.aidBitmap |= (u16)(1u << aid);
      net.players[slot].aid = (u8)aid;
      net.players[slot].mpState = SIM_NET_MP_CHILD;
      net.givenAid[slot] = (u8)aid;
    }
    std::printf("NET: Received join request. Assigning AID %d.\n", aid);
    std::fflush(stdout);
    std::vector<u8> r = Packet(SIM_NET_MP_JOIN_RESPONSE, SIM_NET_SHORT_SIZE);
    r[12] = (u8)aid;
    Send(peer, 1, r);
    u8 ssid[24];
    std::memcpy(ssid, d + 13, sizeof ssid);
    Indicate(SIM_NET_IND_JOIN, aid, 0, ssid, sizeof ssid);
    break;
  }
  case SIM_NET_MP_JOIN_RESPONSE:
    SIM_handleAssertionFailureMsg(__FILE__, __LINE__, "Parent device should not receive a join response");
    break;
  case SIM_NET_MP_DISCONNECT: {
    const int aid = SenderAid(slot);
    if (n < SIM_NET_SHORT_SIZE || aid <= 0 || d[12] != aid) return;  // only a child for itself
    {
      Lock g(net.mx);
      net.aidBitmap &= (u16)~(1u << aid);
      net.givenAid[slot] = 0;
      net.players[slot].aid = 0;
      net.players[slot].mpState = SIM_NET_MP_OFF;
    }
    std::printf("NET: Parent received disconnect from AID %d\n", aid);
    Indicate(SIM_NET_IND_DEAUTH, (u16)aid, 0, nullptr, 0);
    break;
  }
  case SIM_NET_MP_DATA: DeliverMP(slot, d, n); break;
  default: SIM_handleAssertionFailureMsg(__FILE__, __LINE__, "Unknown MP Packet received."); break;
  }
}

static bool FromParent(int slot) {
  if (slot < 0) return false;
  Lock g(net.mx);
  return net.players[slot].mpState == SIM_NET_MP_PARENT;
}

static void ChildTraffic(int slot, const u8 *d, size_t n) {
  switch (d[8]) {
  case SIM_NET_MP_JOIN: std::printf("NET Warning: Child Device received MP Join request.\n"); break;
  case SIM_NET_MP_JOIN_RESPONSE: {
    if (n < SIM_NET_SHORT_SIZE || !FromParent(slot) || d[12] < 1 || d[12] > 15) return;
    std::printf("NET: Received join response. AID %d.\n", d[12]);
    std::fflush(stdout);
    {
      Lock g(net.mx);
      net.me.mpState = SIM_NET_MP_CHILD;
      net.me.aid = d[12];
      net.joinedParent = slot + 1;
    }
    SDL_SemPost(net.joinSem);
    SendMyPlayer();
    break;
  }
  case SIM_NET_MP_DISCONNECT:
    if (n < SIM_NET_SHORT_SIZE || !FromParent(slot)) return;
    if (d[12] != 0) {
      SIM_handleAssertionFailure(__FILE__, __LINE__, "disconnectPacket->sendingAid == 0");
      return;
    }
    std::printf("NET: Child received disconnect. Setting MP state to OFF.\n");
    {
      Lock g(net.mx);
      net.me.aid = 0;
      net.me.mpState = SIM_NET_MP_OFF;
    }
    SendMyPlayer();
    Indicate(SIM_NET_IND_DEAUTH, 0, 0, nullptr, 0);
    break;
  case SIM_NET_MP_DATA: DeliverMP(slot, d, n); break;
  default: SIM_handleAssertionFailureMsg(__FILE__, __LINE__, "Unknown MP Packet received"); break;
  }
}

static void HostManagement(int slot, ENetPeer *peer, const u8 *d, size_t n) {
  switch (d[8]) {
  case SIM_NET_MGMT_PLAYER: {
    if (n < SIM_NET_PLAYER_INFO_SIZE || slot < 0) return;
    SIM_NetPlayer p;
    std::memcpy(&p, d + 12, sizeof p);
    Sanitise(p);
    {
      Lock g(net.mx);
      // The record is the sender's own slot, whatever id it names.
      p.id = (u32)slot;
      p.status = SIM_NET_STATUS_CLIENT;
      p.address = peer ? peer->address.host : net.players[slot].address;
      if (net.me.mpState == SIM_NET_MP_PARENT) p.aid = net.givenAid[slot];
      net.players[slot] = p;
    }
    BroadcastList();
    break;
  }
  case SIM_NET_MGMT_SLOT: SIM_handleAssertionFailure(__FILE__, __LINE__, ""); break;
  default: std::printf("NET: Unknown MGMT packet received. ID: %d\n", d[8]); break;
  }
}

static void ClientManagement(const u8 *d, size_t n) {
  if (d[8] != SIM_NET_MGMT_LIST || n < SIM_NET_PLAYER_LIST_SIZE) return;
  SIM_NetPlayer list[SIM_NET_MAX_PLAYERS];
  std::memcpy(list, d + 16, sizeof list);
  for (SIM_NetPlayer &p : list) Sanitise(p);
  Lock g(net.mx);
  net.playerCount = d[12] > SIM_NET_MAX_PLAYERS ? (u32)SIM_NET_MAX_PLAYERS : (u32)d[12];
  std::memcpy(net.players, list, sizeof list);
  net.players[net.me.id % SIM_NET_MAX_PLAYERS] = net.me;
}

static void HandleReceive(int slot, ENetPeer *peer, u8 channel, const u8 *d, size_t n) {
  if (!ValidHeader(d, n) || n < SIM_NET_HEADER) return;
  if (channel == 1 && d[8] == SIM_NET_IRC) {
    // Infrared traffic goes to the link whatever the MP state; a message
    // past the largest frame is never handed on.
    if (slot >= 0 && n - SIM_NET_HEADER <= IRC_MSG_MAX) IRCSP_Receive(slot, d + SIM_NET_HEADER, (u32)(n - SIM_NET_HEADER));
    return;
  }
  if (channel == 1) {
    bool parent;
    {
      Lock g(net.mx);
      parent = net.me.mpState == SIM_NET_MP_PARENT;
    }
    if (parent) ParentTraffic(slot, peer, d, n);
    else ChildTraffic(slot, d, n);
  } else if (channel == 0) {
    if (State() == SIM_NET_STATE_HOST) HostManagement(slot, peer, d, n);
    else if (State() == SIM_NET_STATE_CLIENT) ClientManagement(d, n);
  }
}

static void HostConnect(ENetPeer *peer) {
  int slot = -1;
  {
    Lock g(net.mx);
    if (net.playerCount > 15) {
      slot = -2;
    } else if (net.players[0].status == SIM_NET_STATUS_NONE || net.playerCount == 0) {
      slot = 0;
    } else {
      for (u32 s = 1; s < SIM_NET_MAX_PLAYERS && slot < 0; s++)
        if (net.players[s].status == SIM_NET_STATUS_NONE) slot = (int)s;
    }
  }
  if (slot < 0) {
    Lock g(EnetMx());
    enet_peer_disconnect(peer, 0);
    return;
  }
  std::vector<u8> offer = Packet(SIM_NET_MGMT_SLOT, SIM_NET_SLOT_OFFER_SIZE);
  const u32 s32 = (u32)slot;
  std::memcpy(offer.data() + 12, &s32, 4);
  Send(peer, 0, offer);
  {
    Lock g(net.mx);
    net.playerCount++;
    SIM_NetPlayer &p = net.players[slot];
    std::memset(&p, 0, sizeof p);
    p.id = (u32)slot;
    p.status = SIM_NET_STATUS_CONNECTING;
    p.address = peer->address.host;
  }
  Attach(peer, slot);
}

// A child whose parent's peer went away without a word (killed, cut off)
// is left as a parent's disconnect leaves it, and its game is told. True
// when the slot was that parent.
static bool ParentLost(int slot) {
  {
    Lock g(net.mx);
    if (net.me.mpState != SIM_NET_MP_CHILD ||
        (net.players[slot].mpState != SIM_NET_MP_PARENT && net.joinedParent != slot + 1))
      return false;
    net.joinedParent = 0;
    net.me.aid = 0;
    net.me.mpState = SIM_NET_MP_OFF;
  }
  std::printf("NET: The parent is gone. Setting MP state to OFF.\n");
  std::fflush(stdout);
  Indicate(SIM_NET_IND_DEAUTH, 0, 0, nullptr, 0);
  return true;
}

static void HostDisconnect(ENetPeer *peer) {
  const int slot = SlotOf(peer);
  if (slot < 0) return;
  peer->data = nullptr;
  IRCSP_PeerGone(slot);
  if (ParentLost(slot)) {
    Lock g(net.mx);
    net.players[net.me.id % SIM_NET_MAX_PLAYERS] = net.me;
  }
  u16 lostAid = 0;
  {
    Lock g(net.mx);
    net.peers[slot] = nullptr;
    net.players[slot].id = 0;
    net.players[slot].status = SIM_NET_STATUS_NONE;
    if (net.playerCount) net.playerCount--;
    // A child that went without saying so leaves its AID free again.
    if (net.me.mpState == SIM_NET_MP_PARENT && net.givenAid[slot]) {
      lostAid = net.givenAid[slot];
      net.aidBitmap &= (u16)~(1u << lostAid);
    }
    net.givenAid[slot] = 0;
  }
  if (lostAid) Indicate(SIM_NET_IND_DEAUTH, lostAid, 0, nullptr, 0);
  BroadcastList();
}

static void ClientConnect(ENetPeer *peer) {
  int slot = -1;
  {
    Lock g(net.mx);
    for (u32 s = 0; s < SIM_NET_MAX_PLAYERS && slot < 0; s++)
      if (s != net.me.id && net.players[s].status == SIM_NET_STATUS_CLIENT &&
          net.players[s].address == peer->address.host)
        slot = (int)s;
  }
  if (slot >= 0) {
    Attach(peer, slot);
  } else {
    Lock g(EnetMx());
    enet_peer_disconnect(peer, 0);
  }
}

static void ClientDisconnect(ENetPeer *peer) {
  const int slot = SlotOf(peer);
  if (slot < 0) return;
  peer->data = nullptr;
  IRCSP_PeerGone(slot);
  bool hostGone;
  {
    Lock g(net.mx);
    net.peers[slot] = nullptr;
    hostGone = net.players[slot].status == SIM_NET_STATUS_HOST;
    net.players[slot].status = SIM_NET_STATUS_GONE;
  }
  // The host is told of the own record's change; a gone host cannot be.
  if (ParentLost(slot) && !hostGone) SendMyPlayer();
}

static void HandleEvent(const ENetEvent &ev) {
  const u32 state = State();
  if (state != SIM_NET_STATE_HOST && state != SIM_NET_STATE_CLIENT) return;
  switch (ev.type) {
  case ENET_EVENT_TYPE_CONNECT:
    {
      Lock g(EnetMx());
      KeepAlive(ev.peer);
    }
    if (state == SIM_NET_STATE_HOST) HostConnect(ev.peer);
    else ClientConnect(ev.peer);
    break;
  case ENET_EVENT_TYPE_DISCONNECT:
    if (state == SIM_NET_STATE_HOST) HostDisconnect(ev.peer);
    else ClientDisconnect(ev.peer);
    break;
  case ENET_EVENT_TYPE_RECEIVE:
    HandleReceive(SlotOf(ev.peer), ev.peer, ev.channelID, ev.packet->data, ev.packet->dataLength);
    break;
  default: break;
  }
}

static int NetThread(void *) {
  PORT_SignalStackThread();
  for (;;) {
    ENetHost *h;
    {
      Lock g(EnetMx());
      h = net.host;
    }
    if (!h) {
      SDL_Delay(50);
      continue;
    }
    // Up to 1 ms, ended early by traffic: reads the socket only.
    enet_uint32 cond = ENET_SOCKET_WAIT_RECEIVE;
    if (enet_socket_wait(h->socket, &cond, 1) != 0) SDL_Delay(1);
    SIM_Net_Process();
  }
  return 0;
}

extern "C" {

void SIM_Net_Init(void) {
  if (State() != SIM_NET_STATE_NONE) {
    SIM_handleAssertionFailureMsg(__FILE__, __LINE__, "Net is already initialized!");
    return;
  }
  EnetMx();
  net.mx = SDL_CreateMutex();
  net.joinSem = SDL_CreateSemaphore(0);
  SetState(SIM_NET_STATE_IDLE);
}

void SIM_Net_StartThread(void) {
  (void)SDL_GetTicks64();  // SDL's clock starts unguarded: before the thread reads it
  if (SDL_Thread *t = SDL_CreateThread(NetThread, "NET", nullptr)) SDL_DetachThread(t);
}

int SIM_Net_StartHost(void) {
  if (State() != SIM_NET_STATE_IDLE) return 0;
  ENetAddress a;
  a.host = ENET_HOST_ANY;  // every address: LAN play needs it
  a.port = s_port;
  ENetHost *h;
  {
    Lock g(EnetMx());
    h = enet_host_create(&a, SIM_NET_MAX_PLAYERS, 2, 0, 0);
    if (h) h->maximumPacketSize = kMaxPacket;
    // Port 0 is the system's choice: the socket says which it gave.
    ENetAddress bound;
    if (h) s_boundPort = enet_socket_get_address(h->socket, &bound) == 0 ? bound.port : a.port;
  }
  if (!h) return 0;
  FillOwnRecord();
  {
    Lock g(net.mx);
    net.me.id = 0;
    net.me.status = SIM_NET_STATUS_HOST;
    net.players[0] = net.me;
    net.playerCount = 1;
  }
  Lock g(EnetMx());
  net.host = h;
  SetState(SIM_NET_STATE_HOST);
  return 1;
}

int SIM_Net_StartClient(const char *address) {
  if (State() != SIM_NET_STATE_IDLE) return 0;
  FillOwnRecord();
  // The handshake holds the ENet lock throughout: "NET" never services
  // this host before it is published.
  Lock g(EnetMx());
  ENetHost *h = enet_host_create(nullptr, SIM_NET_MAX_PLAYERS, 2, 0, 0);
  if (!h) return 0;
  h->maximumPacketSize = kMaxPacket;
  ENetAddress a;
  if (!address || enet_address_set_host(&a, address) != 0) {
    std::printf("NET: Cannot resolve the server address \"%s\".\n", address ? address : "");
    enet_host_destroy(h);
    return 0;
  }
  a.port = s_port;
  ENetPeer *server = enet_host_connect(h, &a, 2, 0);
  if (!server) {
    enet_host_destroy(h);
    return 0;
  }
  const u64 start = SDL_GetTicks64();
  bool connected = false;
  while (SDL_GetTicks64() - start < SIM_NET_JOIN_WAIT_MS) {
    ENetEvent ev;
    const int r = enet_host_service(h, &ev, 10);
    if (r < 0) break;
    if (r == 0) continue;
    if (ev.type == ENET_EVENT_TYPE_CONNECT) {
      connected = true;
      KeepAlive(server);
    } else if (ev.type == ENET_EVENT_TYPE_DISCONNECT) {
      break;
    } else if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
      const u8 *d = ev.packet->data;
      const size_t n = ev.packet->dataLength;
      u32 slot = SIM_NET_MAX_PLAYERS;
      if (connected && ev.channelID == 0 && n >= SIM_NET_SLOT_OFFER_SIZE && ValidHeader(d, n) &&
          d[8] == SIM_NET_MGMT_SLOT)
        std::memcpy(&slot, d + 12, 4);
      enet_packet_destroy(ev.packet);
      if (slot == 0 || slot >= SIM_NET_MAX_PLAYERS) continue;  // slot 0 is the host's own
      std::vector<u8> p = Packet(SIM_NET_MGMT_PLAYER, SIM_NET_PLAYER_INFO_SIZE);
      {
        Lock l(net.mx);
        net.me.id = slot;
        net.me.status = SIM_NET_STATUS_CLIENT;
        net.players[slot] = net.me;
        std::memcpy(p.data() + 12, &net.me, sizeof net.me);
        net.peers[0] = server;
      }
      server->data = (void *)(uintptr_t)1;
      ENetPacket *pk = enet_packet_create(p.data(), p.size(), ENET_PACKET_FLAG_RELIABLE);
      if (pk && enet_peer_send(server, 0, pk) != 0) enet_packet_destroy(pk);
      enet_host_flush(h);
      net.host = h;
      SetState(SIM_NET_STATE_CLIENT);
      return 1;
    }
  }
  enet_host_destroy(h);
  return 0;
}

// A peer that acknowledged nothing for SIM_NET_SILENCE_MS, though pinged, is
// gone: it leaves as a disconnected one does. ENet's own time-out doubles its
// waits and takes several seconds; this bound does not move with the load.
// Runs once the pending datagrams are read, so that a late acknowledgement
// still counts.
static void DropSilentPeers() {
  ENetPeer *silent[SIM_NET_MAX_PLAYERS];
  size_t n = 0;
  {
    Lock g(EnetMx());
    if (!net.host) return;
    const enet_uint32 now = enet_time_get();
    for (size_t i = 0; i < net.host->peerCount && n < SIM_NET_MAX_PLAYERS; i++) {
      ENetPeer *p = &net.host->peers[i];
      // 0: nothing acknowledged yet since the connection; the first ping tells.
      if (p->state == ENET_PEER_STATE_CONNECTED && p->lastReceiveTime != 0 &&
          ENET_TIME_DIFFERENCE(now, p->lastReceiveTime) >= SIM_NET_SILENCE_MS)
        silent[n++] = p;
    }
  }
  for (size_t i = 0; i < n; i++) {
    ENetEvent ev{};
    ev.type = ENET_EVENT_TYPE_DISCONNECT;
    ev.peer = silent[i];
    HandleEvent(ev);
    Lock g(EnetMx());
    enet_peer_reset(silent[i]);
  }
}

void SIM_Net_Process(void) {
  for (;;) {
    ENetEvent ev;
    {
      Lock g(EnetMx());
      if (!net.host) return;
      if (enet_host_service(net.host, &ev, 0) <= 0) break;
    }
    HandleEvent(ev);
    if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
      Lock g(EnetMx());
      enet_packet_destroy(ev.packet);
    }
  }
  DropSilentPeers();
}

u32 SIM_Net_GetCurrentState(void) { return State(); }

u32 SIM_Net_GetPlayerCount(void) {
  if (!net.mx) return 0;
  Lock g(net.mx);
  return net.playerCount;
}

u32 SIM_Net_GetCurrentPlayerID(void) {
  if (!net.mx) return 0;
  Lock g(net.mx);
  return net.me.id;
}

u8 Host_SIM_Net_GetAID(void) {
  if (!net.mx) return 0;
  Lock g(net.mx);
  return net.me.aid;
}
int SIM_Net_GetPlayerList(SIM_NetPlayer *out) {
  if (!net.mx || !out) return 0;
  Lock g(net.mx);
  std::memcpy(out, net.players, sizeof net.players);
  return 1;
}

void Host_SIM_Net_SetGameInfo(u32 ggid, u32 tgid, const void *info, u32 length) {
  if (!net.mx) return;
  {
    Lock g(net.mx);
    net.me.ggid = ggid;
    net.me.tgid = tgid;
    if (length > WM_GAMEINFO_USER_MAX) length = WM_GAMEINFO_USER_MAX;
    if (info) {
      std::memcpy(net.me.userInfo, info, length);
      net.me.userInfoLength = (net.me.userInfoLength & ~0xFFu) | (length & 0xFF);
    }
  }
  SendMyPlayer();
}

void Host_SIM_Net_SetBeaconParams(u8 attribute, u16 parentMaxSize, u16 childMaxSize) {
  if (!net.mx) return;
  Lock g(net.mx);
  net.me.attribute = attribute & 0x0E;
  net.me.parentMaxSize = parentMaxSize > WM_SIZE_MP_DATA_MAX ? (u16)WM_SIZE_MP_DATA_MAX : parentMaxSize;
  net.me.childMaxSize = childMaxSize > WM_SIZE_MP_DATA_MAX ? (u16)WM_SIZE_MP_DATA_MAX : childMaxSize;
}

void Host_SIM_Net_SetMPState(u32 state) {
  if (!net.mx) return;
  {
    Lock g(net.mx);
    net.me.mpState = state;
  }
  SendMyPlayer();
}

// A digest of what a parent's beacon carries.
static u32 BeaconDigest(const SIM_NetPlayer &p) {
  u32 h = 2166136261u;
  auto mix = [&h](const void *d, size_t n) {
    for (size_t i = 0; i < n; i++) h = (h ^ ((const u8 *)d)[i]) * 16777619u;
  };
  mix(&p.ggid, 4);
  mix(&p.tgid, 4);
  mix(&p.attribute, 1);
  mix(p.userInfo, sizeof p.userInfo);
  mix(&p.userInfoLength, 4);
  return h;
}

int Host_SIM_Net_Scan(void *descBuffer) {
  if (!net.mx || !descBuffer) return 0;
  u8 *out = (u8 *)descBuffer;
  int n = 0;
  // A scan takes 1 ms where the radio listens for a beacon period: each
  // beacon is seen once, and an unchanged one again only after a beacon
  // period, so a receiver does not take a parent that scans faster than
  // it sends for one that stopped.
  const u64 now = (u64)std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch()).count() + 1;
  Lock g(net.mx);
  for (u32 s = 0; s < SIM_NET_MAX_PLAYERS; s++) {
    const SIM_NetPlayer &p = net.players[s];
    if ((p.status != SIM_NET_STATUS_CLIENT && p.status != SIM_NET_STATUS_HOST) || p.mpState != SIM_NET_MP_PARENT)
      continue;
    const u32 digest = BeaconDigest(p);
    Net::Seen &seen = net.seen[s];
    if (seen.at && seen.digest == digest && now - seen.at < SIM_NET_BEACON_PERIOD_MS) continue;
    seen.digest = digest;
    seen.at = now;
    u8 *d = out + (size_t)n * WM_BSS_DESC_SIZE;
    std::memcpy(d + WM_BSS_BSSID, p.mac, 6);
    u8 *gi = d + WM_BSS_GINFO;
    wm_set<u16>(gi, WM_GI_MAGIC, 1);
    std::memcpy(gi + WM_GI_GGID, &p.ggid, 4);
    const u16 tgid = (u16)p.tgid;
    std::memcpy(gi + WM_GI_TGID, &tgid, 2);
    u8 len = (u8)(p.userInfoLength & 0xFF);
    if (len > WM_GAMEINFO_USER_MAX) len = WM_GAMEINFO_USER_MAX;
    gi[WM_GI_USER_LEN] = len;
    wm_set<u16>(d, WM_BSS_GINFO_LEN, (u16)(16 + len));  // the header and the user part, as on the air
    gi[WM_GI_ATTR] = (u8)(1 | (p.attribute & 0x0E));  // entry always allowed, as before
    wm_set<u16>(gi, WM_GI_PARENT_MAX, p.parentMaxSize);
    wm_set<u16>(gi, WM_GI_CHILD_MAX, p.childMaxSize);
    std::memcpy(gi + WM_GI_USER, p.userInfo, len);
    n++;
  }
  return n;
}

int Host_SIM_Net_JoinMP(const u8 *bssid, const u8 *ssid) {
  if (!net.mx || !bssid) return 0;
  // A late answer to an earlier join must not count for this one.
  while (SDL_SemTryWait(net.joinSem) == 0) {
  }
  ENetPeer *to = nullptr;
  std::vector<u8> p = Packet(SIM_NET_MP_JOIN, SIM_NET_JOIN_REQUEST_SIZE);
  {
    Lock g(net.mx);
    int found = -1;
    for (u32 s = 0; s < SIM_NET_MAX_PLAYERS; s++) {
      const SIM_NetPlayer &r = net.players[s];
      if ((r.status == SIM_NET_STATUS_CLIENT || r.status == SIM_NET_STATUS_HOST) && r.mpState == SIM_NET_MP_PARENT &&
          std::memcmp(r.mac, bssid, 6) == 0 && s != net.me.id)
        found = (int)s;
    }
    if (found < 0 || !net.peers[found]) return 0;
    to = net.peers[found];
    p[12] = (u8)net.me.id;
  }
  if (ssid) std::memcpy(p.data() + 13, ssid, 24);
  Send(to, 1, p);
  return SDL_SemWaitTimeout(net.joinSem, SIM_NET_JOIN_WAIT_MS) == 0 ? 1 : 0;
}

// Peers in the bitmap that take part in MP.
static std::vector<std::pair<ENetPeer *, u8>> MPPeers(u16 bitmap) {
  std::vector<std::pair<ENetPeer *, u8>> out;
  Lock g(net.mx);
  for (u32 s = 0; s < SIM_NET_MAX_PLAYERS; s++) {
    const SIM_NetPlayer &r = net.players[s];
    const u8 aid = r.aid & 15;
    if ((r.status == SIM_NET_STATUS_CLIENT || r.status == SIM_NET_STATUS_HOST) &&
        (r.mpState == SIM_NET_MP_PARENT || r.mpState == SIM_NET_MP_CHILD) && (bitmap & (1u << aid)) && net.peers[s])
      out.push_back({net.peers[s], aid});
  }
  return out;
}

int Host_SIM_Net_DisconnectMP(u16 aidBitmap, u16 *disconnected) {
  if (disconnected) *disconnected = 0;
  if (!net.mx) return 1;
  std::vector<u8> p = Packet(SIM_NET_MP_DISCONNECT, SIM_NET_SHORT_SIZE);
  u32 myState;
  {
    Lock g(net.mx);
    p[12] = net.me.aid;
    myState = net.me.mpState;
  }
  bool sent = false;
  for (auto &[peer, aid] : MPPeers(aidBitmap)) {
    Send(peer, 1, p);
    sent = true;
    if (disconnected) *disconnected |= (u16)(1u << aid);
    if (myState == SIM_NET_MP_PARENT) {
      Lock g(net.mx);
      net.aidBitmap &= (u16)~(1u << aid);
      for (u32 s = 0; s < SIM_NET_MAX_PLAYERS; s++)
        if (net.peers[s] == peer) net.givenAid[s] = 0;
    }
  }
  if (sent && myState == SIM_NET_MP_CHILD) {
    {
      Lock g(net.mx);
      net.me.aid = 0;
      net.me.mpState = SIM_NET_MP_OFF;
    }
    SendMyPlayer();
  }
  return 1;
}

// Packets queued or unacknowledged towards a peer.
static size_t Backlog(ENetPeer *peer) {
  Lock g(EnetMx());
  if (!net.host) return 0;
  return enet_list_size(&peer->outgoingCommands) + enet_list_size(&peer->sentReliableCommands);
}

// A sender's MP frames wait while the link to a peer holds more than a few:
// each side sends again as soon as its last frame left, so a peer that reads
// slower than the other writes (a loaded machine) would otherwise see frames
// ever older, and answer requests long gone. A peer that acknowledges
// nothing for a second is sent to regardless.
static void WaitForRoom(ENetPeer *peer) {
  const u64 start = SDL_GetTicks64();
  while (Backlog(peer) > SIM_NET_MP_BACKLOG && SDL_GetTicks64() - start < SIM_NET_MP_BACKLOG_WAIT_MS) SDL_Delay(1);
}

int Host_SIM_Net_SendMPData(u16 aidBitmap, u8 port, const void *data, u32 length) {
  if (!net.mx || (!data && length)) return 0;
  // Refused whole, never cut: a peer drops more than an MP packet holds.
  if (length > WM_SIZE_MP_DATA_MAX) {
    std::printf("NET: MP data of %u bytes refused (at most %u)\n", length, (u32)WM_SIZE_MP_DATA_MAX);
    std::fflush(stdout);
    return 0;
  }
  std::vector<u8> p = Packet(SIM_NET_MP_DATA, SIM_NET_MP_HEADER + length);
  {
    Lock g(net.mx);
    p[12] = net.me.aid;
  }
  p[14] = port;
  std::memcpy(p.data() + 16, &length, 4);
  if (length) std::memcpy(p.data() + SIM_NET_MP_HEADER, data, length);
  PrintHex("[SEND] ", p.data() + SIM_NET_MP_HEADER, length);
  for (auto &[peer, aid] : MPPeers(aidBitmap)) {
    WaitForRoom(peer);
    Send(peer, 1, p);
  }
  return 1;
}

int Host_SIM_Net_SendIrc(const void *message, u32 length) {
  if (!net.mx || !message || length > IRC_MSG_MAX) return 0;
  std::vector<u8> p = Packet(SIM_NET_IRC, SIM_NET_HEADER + length);
  std::memcpy(p.data() + SIM_NET_HEADER, message, length);
  // The host side speaks to its clients, a client to the host only.
  std::vector<ENetPeer *> to;
  {
    Lock g(net.mx);
    const bool host = State() == SIM_NET_STATE_HOST;
    for (u32 s = 0; s < SIM_NET_MAX_PLAYERS; s++) {
      if (!net.peers[s] || s == net.me.id % SIM_NET_MAX_PLAYERS) continue;
      if (host ? net.players[s].status == SIM_NET_STATUS_CLIENT : net.players[s].status == SIM_NET_STATUS_HOST)
        to.push_back(net.peers[s]);
    }
  }
  for (ENetPeer *peer : to) Send(peer, 1, p);
  return to.empty() ? 0 : 1;
}

int Host_SIM_Net_IsHost(void) { return State() == SIM_NET_STATE_HOST ? 1 : 0; }

void SIM_Net_SendBeaconIndication(void) {
  if (!net.mx) return;
  bool parent;
  {
    Lock g(net.mx);
    parent = net.me.mpState == SIM_NET_MP_PARENT;
  }
  if (parent) WMSP_IndicateSendBeacon();
}

void SIM_Net_SetHexLog(int on) { s_hexLog = on != 0; }

void SIM_Net_HandlePacketForTest(int slot, u8 channel, const u8 *data, size_t length) {
  if (slot >= (int)SIM_NET_MAX_PLAYERS) slot = -1;
  HandleReceive(slot, slot >= 0 ? net.peers[slot] : nullptr, channel, data, length);
}

void SIM_Net_SetStateForTest(u32 state) { SetState(state); }

void SIM_Net_SetPortForTest(u16 port) { s_port = port; }

u16 SIM_Net_GetPort(void) {
  Lock g(EnetMx());
  return net.host && State() == SIM_NET_STATE_HOST ? s_boundPort : s_port;
}

void SIM_Net_SetPlayerForTest(u32 slot, const SIM_NetPlayer *record) {
  if (slot >= SIM_NET_MAX_PLAYERS || !record || !net.mx) return;
  Lock g(net.mx);
  net.players[slot] = *record;
}

void SIM_Net_ShutdownForTest(void) {
  {
    Lock g(EnetMx());
    if (net.host) enet_host_destroy(net.host);
    net.host = nullptr;
  }
  if (net.mx) SDL_DestroyMutex(net.mx);
  if (net.joinSem) SDL_DestroySemaphore(net.joinSem);
  net = Net{};
}

}  // extern "C"
