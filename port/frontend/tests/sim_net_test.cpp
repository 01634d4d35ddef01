// The network link against raw ENet peers on loopback: the bytes of its
// packets, and what it does with malformed and hostile ones. Every case
// takes a free UDP port from the system, so that runs side by side never
// meet on the link's usual one.
#include <SDL.h>
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "frontend/sim_net.h"
#include "testsupport/capture.h"
#include "testsupport/wait.h"
#include "wm/wm.h"

namespace {

std::vector<u8> Pkt(u8 kind, size_t size) {
  std::vector<u8> p(size, 0);
  std::memcpy(p.data(), "QVT0", 4);
  p[8] = kind;
  return p;
}

// A raw ENet peer of the link.
struct Raw {
  ENetHost *host = nullptr;
  ENetPeer *peer = nullptr;
  std::vector<std::pair<u8, std::vector<u8>>> got;  // channel, bytes
  bool connected = false, gone = false;

  explicit Raw(const ENetAddress *bind = nullptr) { host = enet_host_create(bind, 4, 2, 0, 0); }
  ~Raw() {
    if (host) enet_host_destroy(host);
  }
  void Connect() {
    if (!host) return;
    ENetAddress a;
    enet_address_set_host(&a, "127.0.0.1");
    a.port = SIM_Net_GetPort();
    peer = enet_host_connect(host, &a, 2, 0);
  }
  void Pump() {
    ENetEvent ev;
    // No host when the port is taken: the case then fails on what it waits for.
    while (host && enet_host_service(host, &ev, 0) > 0) {
      if (ev.type == ENET_EVENT_TYPE_CONNECT) {
        connected = true;
        if (!peer) peer = ev.peer;
      } else if (ev.type == ENET_EVENT_TYPE_DISCONNECT) {
        gone = true;
      } else if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
        got.push_back({ev.channelID, std::vector<u8>(ev.packet->data, ev.packet->data + ev.packet->dataLength)});
        enet_packet_destroy(ev.packet);
      }
    }
  }
  void Send(u8 channel, const std::vector<u8> &p) {
    enet_peer_send(peer, channel, enet_packet_create(p.data(), p.size(), ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(host);
  }
  // The last packet of a kind on a channel, or empty.
  std::vector<u8> Last(u8 channel, u8 kind, size_t size) const {
    for (auto it = got.rbegin(); it != got.rend(); ++it)
      if (it->first == channel && it->second.size() == size && it->second[8] == kind) return it->second;
    return {};
  }
};

// A copy of one record of the link's player list.
SIM_NetPlayer Player(u32 slot) {
  SIM_NetPlayer list[SIM_NET_MAX_PLAYERS] = {};
  EXPECT_TRUE(SIM_Net_GetPlayerList(list));
  return list[slot];
}

// Services both ends until `done` holds.
template <class F>
bool Until(Raw &r, F done) {
  return WaitUntil([&] {
    SIM_Net_Process();
    r.Pump();
    return done();
  }, 3000);
}

SIM_NetPlayer RecordOf(const std::vector<u8> &list, u32 slot) {
  SIM_NetPlayer p;
  std::memcpy(&p, list.data() + 16 + slot * sizeof p, sizeof p);
  return p;
}

class SimNet : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(enet_initialize(), 0);
    SIM_Net_Init();
    SIM_Net_SetPortForTest(0);
  }
  void TearDown() override {
    SIM_Net_ShutdownForTest();
    enet_deinitialize();
  }
  // A raw client that took its slot and sent its record.
  void Join(Raw &r, const char *name) {
    r.Connect();
    ASSERT_TRUE(Until(r, [&] { return !r.Last(0, SIM_NET_MGMT_SLOT, 16).empty(); }));
    SIM_NetPlayer me = {};
    u32 slot;
    std::memcpy(&slot, r.Last(0, SIM_NET_MGMT_SLOT, 16).data() + 12, 4);
    me.id = slot;
    std::strncpy(me.name, name, sizeof me.name - 1);
    std::vector<u8> info = Pkt(SIM_NET_MGMT_PLAYER, SIM_NET_PLAYER_INFO_SIZE);
    std::memcpy(info.data() + 12, &me, sizeof me);
    r.got.clear();
    r.Send(0, info);
    ASSERT_TRUE(Until(r, [&] { return !r.Last(0, SIM_NET_MGMT_LIST, SIM_NET_PLAYER_LIST_SIZE).empty(); }));
  }
};

TEST_F(SimNet, TheSlotOfferAndTheListAreLaidOutByteForByte) {
  ASSERT_EQ(SIM_Net_StartHost(), 1);
  EXPECT_EQ(SIM_Net_StartHost(), 0);  // already hosting
  EXPECT_NE(SIM_Net_GetPort(), 0) << "the port the system gave";
  Raw r;
  r.Connect();
  ASSERT_TRUE(Until(r, [&] { return !r.Last(0, SIM_NET_MGMT_SLOT, 16).empty(); }));
  const std::vector<u8> offer = r.Last(0, SIM_NET_MGMT_SLOT, 16);
  const u8 want[16] = {'Q', 'V', 'T', '0', 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
  EXPECT_EQ(0, std::memcmp(offer.data(), want, 16));

  // A record that names the host's slot changes only the sender's.
  SIM_NetPlayer me = {};
  me.id = 0;
  me.status = 2;
  std::memcpy(me.name, "intruder!!!", 11);  // no terminator
  me.userInfoLength = 255;
  std::vector<u8> info = Pkt(SIM_NET_MGMT_PLAYER, SIM_NET_PLAYER_INFO_SIZE);
  std::memcpy(info.data() + 12, &me, sizeof me);
  r.Send(0, info);
  ASSERT_TRUE(Until(r, [&] { return !r.Last(0, SIM_NET_MGMT_LIST, SIM_NET_PLAYER_LIST_SIZE).empty(); }));
  const std::vector<u8> list = r.Last(0, SIM_NET_MGMT_LIST, SIM_NET_PLAYER_LIST_SIZE);
  EXPECT_EQ(0, std::memcmp(list.data(), "QVT0\0\0\0\0\2\0\0\0", 12));
  EXPECT_EQ(list[12], 2);
  const SIM_NetPlayer host = RecordOf(list, 0), client = RecordOf(list, 1);
  EXPECT_EQ(host.id, 0u);
  EXPECT_EQ(host.status, 2u);
  EXPECT_NE(std::string(host.name, 10), "intruder!!");
  EXPECT_EQ(client.id, 1u);
  EXPECT_EQ(client.status, 1u);
  EXPECT_EQ(client.name[10], 0);
  EXPECT_EQ(client.userInfoLength, 112u);
  EXPECT_EQ(SIM_Net_GetPlayerCount(), 2u);
  EXPECT_EQ(Player(0).status, 2u);
}

TEST_F(SimNet, MalformedPacketsAreIgnoredAndUnknownKindsReported) {
  ASSERT_EQ(SIM_Net_StartHost(), 1);
  Raw r;
  Join(r, "one");
  const SIM_NetPlayer before = Player(1);
  std::vector<u8> shortOne(7, 'Q');
  std::vector<u8> wrongHeader = Pkt(SIM_NET_MGMT_PLAYER, SIM_NET_PLAYER_INFO_SIZE);
  wrongHeader[3] = '1';
  std::vector<u8> nonzero = Pkt(SIM_NET_MGMT_PLAYER, SIM_NET_PLAYER_INFO_SIZE);
  nonzero[5] = 1;
  std::vector<u8> truncated = Pkt(SIM_NET_MGMT_PLAYER, SIM_NET_PLAYER_INFO_SIZE - 1);
  std::vector<u8> mpShort = Pkt(SIM_NET_MP_DATA, 19);
  std::vector<u8> mpLong = Pkt(SIM_NET_MP_DATA, 24);
  mpLong[12] = 0;
  const u32 tooMuch = 5;
  std::memcpy(mpLong.data() + 16, &tooMuch, 4);
  CaptureStdout();
  for (const auto *p : {&shortOne, &wrongHeader, &nonzero, &truncated}) r.Send(0, *p);
  for (const auto *p : {&mpShort, &mpLong}) r.Send(1, *p);
  r.Send(0, Pkt(9, 12));
  for (int i = 0; i < 300; i++) {  // long enough for all of them to arrive
    SIM_Net_Process();
    r.Pump();
    SDL_Delay(1);
  }
  const std::string out = CapturedStdout();
  EXPECT_NE(out.find("NET: Unknown MGMT packet received. ID: 9"), std::string::npos) << out;
  EXPECT_EQ(out.find("[RECV]"), std::string::npos) << out;
  const SIM_NetPlayer after = Player(1);
  EXPECT_EQ(0, std::memcmp(&before, &after, sizeof before));
  EXPECT_EQ(SIM_Net_GetPlayerCount(), 2u);
}

TEST_F(SimNet, ALeavingClientFreesItsSlotForTheNext) {
  ASSERT_EQ(SIM_Net_StartHost(), 1);
  {
    Raw a;
    Join(a, "first");
    EXPECT_EQ(SIM_Net_GetPlayerCount(), 2u);
    enet_peer_disconnect_now(a.peer, 0);
    enet_host_flush(a.host);
  }
  ASSERT_TRUE(WaitUntil([] {
    SIM_Net_Process();
    return SIM_Net_GetPlayerCount() == 1;
  }, 3000));
  EXPECT_EQ(Player(1).status, 0u);
  Raw b;
  Join(b, "second");
  EXPECT_EQ(Player(1).status, 1u);
  EXPECT_EQ(std::string(Player(1).name), "second");
}

// A client that goes without a word (its host gone, nothing sent): after
// 1.5 s of silence its slot is free, well before ENet's own 5 s at least.
TEST_F(SimNet, AClientThatVanishesIsDroppedByTheKeepAlive) {
  ASSERT_EQ(SIM_Net_StartHost(), 1);
  {
    Raw a;
    Join(a, "gone");
    EXPECT_EQ(SIM_Net_GetPlayerCount(), 2u);
    enet_host_destroy(a.host);  // sends nothing
    a.host = nullptr;
  }
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(WaitUntil([] {
    SIM_Net_Process();
    return SIM_Net_GetPlayerCount() == 1;
  }, 4000));
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  RecordProperty("lost_client_ms", (int)ms.count());
  EXPECT_EQ(Player(1).status, 0u);
}

TEST_F(SimNet, AParentGivesAidsByTheSenderAndDropsPosingPackets) {
  ASSERT_EQ(SIM_Net_StartHost(), 1);
  SIM_Net_SetMPState(SIM_NET_MP_PARENT);
  Raw a, b;
  Join(a, "a");
  Join(b, "b");
  auto join = [](Raw &r, u8 id) {
    std::vector<u8> j = Pkt(SIM_NET_MP_JOIN, SIM_NET_JOIN_REQUEST_SIZE);
    j[12] = id;
    r.got.clear();
    r.Send(1, j);
  };
  CaptureStdout();
  join(a, 2);  // names another slot: dropped
  join(a, 1);
  ASSERT_TRUE(Until(a, [&] { return !a.Last(1, SIM_NET_MP_JOIN_RESPONSE, 16).empty(); }));
  EXPECT_EQ(a.Last(1, SIM_NET_MP_JOIN_RESPONSE, 16)[12], 1);
  join(b, 2);
  ASSERT_TRUE(Until(b, [&] { return !b.Last(1, SIM_NET_MP_JOIN_RESPONSE, 16).empty(); }));
  EXPECT_EQ(b.Last(1, SIM_NET_MP_JOIN_RESPONSE, 16)[12], 2);

  // b poses as a: its disconnect for AID 1 and its MP data as AID 1 are dropped.
  std::vector<u8> bye = Pkt(SIM_NET_MP_DISCONNECT, 16);
  bye[12] = 1;
  b.Send(1, bye);
  std::vector<u8> mp = Pkt(SIM_NET_MP_DATA, 22);
  mp[12] = 1;
  mp[14] = 3;
  const u32 two = 2;
  std::memcpy(mp.data() + 16, &two, 4);
  b.Send(1, mp);
  // A record that claims AID 1 keeps the AID the parent gave.
  SIM_NetPlayer claim = Player(2);
  claim.aid = 1;
  std::vector<u8> info = Pkt(SIM_NET_MGMT_PLAYER, SIM_NET_PLAYER_INFO_SIZE);
  std::memcpy(info.data() + 12, &claim, sizeof claim);
  b.Send(0, info);
  // Then a's own disconnect is taken.
  bye[12] = 1;
  a.Send(1, bye);
  ASSERT_TRUE(Until(a, [] { return Player(1).aid == 0; }));
  const std::string out = CapturedStdout();
  EXPECT_NE(out.find("NET: Received join request. Assigning AID 1."), std::string::npos) << out;
  EXPECT_NE(out.find("NET: Received join request. Assigning AID 2."), std::string::npos) << out;
  EXPECT_EQ(out.find("[RECV]"), std::string::npos) << out;
  EXPECT_EQ(out.find("Assigning AID 3"), std::string::npos) << out;
  EXPECT_NE(out.find("NET: Parent received disconnect from AID 1"), std::string::npos) << out;
  EXPECT_EQ(Player(2).aid, 2);
  EXPECT_EQ(Player(2).mpState, (u32)SIM_NET_MP_CHILD);
}

TEST_F(SimNet, AParentWithEveryAidGivenDropsTheNextJoin) {
  ASSERT_EQ(SIM_Net_StartHost(), 1);
  SIM_Net_SetMPState(SIM_NET_MP_PARENT);
  std::vector<u8> j = Pkt(SIM_NET_MP_JOIN, SIM_NET_JOIN_REQUEST_SIZE);
  CaptureStdout();
  for (u8 slot = 1; slot < 16; slot++) {
    j[12] = slot;
    SIM_Net_HandlePacketForTest(slot, 1, j.data(), j.size());
  }
  j[12] = 1;
  SIM_Net_HandlePacketForTest(1, 1, j.data(), j.size());  // all 15 taken
  const std::string out = CapturedStdout();
  EXPECT_NE(out.find("Assigning AID 15."), std::string::npos) << out;
  EXPECT_EQ(out.find("Assigning AID 16"), std::string::npos) << out;
  EXPECT_EQ(Player(1).aid, 1);
}

TEST_F(SimNet, APeerThatJoinsAgainKeepsItsOneAid) {
  ASSERT_EQ(SIM_Net_StartHost(), 1);
  SIM_Net_SetMPState(SIM_NET_MP_PARENT);
  std::vector<u8> j = Pkt(SIM_NET_MP_JOIN, SIM_NET_JOIN_REQUEST_SIZE);
  auto join = [&](u8 slot) {
    j[12] = slot;
    SIM_Net_HandlePacketForTest(slot, 1, j.data(), j.size());
  };
  CaptureStdout();
  for (int i = 0; i < 20; i++) join(1);
  EXPECT_EQ(Player(1).aid, 1);
  join(2);
  EXPECT_EQ(Player(2).aid, 2);  // the other 14 are still free
  std::vector<u8> bye = Pkt(SIM_NET_MP_DISCONNECT, 16);
  bye[12] = 1;
  SIM_Net_HandlePacketForTest(1, 1, bye.data(), bye.size());
  join(3);
  EXPECT_EQ(Player(3).aid, 1);  // the leaver held one AID, now free again
  const std::string out = CapturedStdout();
  EXPECT_EQ(out.find("Assigning AID 3"), std::string::npos) << out;
}

// A host's list may give a record any AID; a disconnect in that record's name
// frees no AID that another child holds.
TEST_F(SimNet, AListedAidPastFifteenFreesNoOtherChildsAid) {
  SIM_Net_SetStateForTest(SIM_NET_STATE_CLIENT);
  SIM_Net_SetMPState(SIM_NET_MP_PARENT);
  std::vector<u8> j = Pkt(SIM_NET_MP_JOIN, SIM_NET_JOIN_REQUEST_SIZE);
  CaptureStdout();
  for (u8 slot = 1; slot <= 9; slot++) {
    j[12] = slot;
    SIM_Net_HandlePacketForTest(slot, 1, j.data(), j.size());
  }
  ASSERT_EQ(Player(9).aid, 9);
  std::vector<u8> list = Pkt(SIM_NET_MGMT_LIST, SIM_NET_PLAYER_LIST_SIZE);
  list[12] = 11;
  for (u32 slot = 0; slot <= 10; slot++) {
    SIM_NetPlayer p = Player(slot);
    p.status = slot ? SIM_NET_STATUS_CLIENT : SIM_NET_STATUS_HOST;
    if (slot == 10) {
      p.mpState = SIM_NET_MP_CHILD;
      p.aid = 41;  // 41 mod 32 is 9
    }
    std::memcpy(list.data() + 16 + slot * sizeof p, &p, sizeof p);
  }
  SIM_Net_HandlePacketForTest(0, 0, list.data(), list.size());
  std::vector<u8> bye = Pkt(SIM_NET_MP_DISCONNECT, 16);
  bye[12] = 41;
  SIM_Net_HandlePacketForTest(10, 1, bye.data(), bye.size());
  j[12] = 11;
  SIM_Net_HandlePacketForTest(11, 1, j.data(), j.size());
  const std::string out = CapturedStdout();
  EXPECT_EQ(Player(11).aid, 10) << out;
  EXPECT_EQ(out.find("Assigning AID 9.\nNET: Parent received"), std::string::npos) << out;
}

// Payloads past what an MP packet holds go neither out nor to the game, and
// each refusal is one short line.
TEST_F(SimNet, MPDataPastThePacketLimitIsRefusedWithOneLine) {
  ASSERT_EQ(SIM_Net_StartHost(), 1);
  SIM_Net_SetMPState(SIM_NET_MP_PARENT);
  std::vector<u8> j = Pkt(SIM_NET_MP_JOIN, SIM_NET_JOIN_REQUEST_SIZE);
  j[12] = 1;
  SIM_Net_HandlePacketForTest(1, 1, j.data(), j.size());
  ASSERT_EQ(Player(1).aid, 1);
  CaptureStdout();
  for (u32 len : {513u, 65536u + 4, 1u << 20}) {
    std::vector<u8> mp = Pkt(SIM_NET_MP_DATA, SIM_NET_MP_HEADER + len);
    mp[12] = 1;
    mp[14] = 3;
    std::memcpy(mp.data() + 16, &len, 4);
    SIM_Net_HandlePacketForTest(1, 1, mp.data(), mp.size());
  }
  std::vector<u8> big(70000, 0x5A);
  EXPECT_EQ(SIM_Net_SendMPData(2, 3, big.data(), (u32)big.size()), 0);
  EXPECT_EQ(SIM_Net_SendMPData(2, 3, big.data(), 513), 0);
  const std::string out = CapturedStdout();
  EXPECT_EQ(out.find("[RECV]"), std::string::npos);
  EXPECT_EQ(out.find("[SEND]"), std::string::npos);
  EXPECT_NE(out.find("NET: MP data of 1048576 bytes from AID 1 dropped"), std::string::npos) << out;
  EXPECT_NE(out.find("NET: MP data of 70000 bytes refused"), std::string::npos) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 5) << out;
  EXPECT_LT(out.size(), 500u);
}

// A download-play parent's scan entry carries its attribute bits and MP
// sizes; a beacon is seen once, not once per 1 ms scan.
TEST_F(SimNet, TheScanShowsEachBeaconOnceWithTheParentsAttributeAndSizes) {
  SIM_NetPlayer parent = {};
  parent.status = SIM_NET_STATUS_HOST;
  parent.mpState = SIM_NET_MP_PARENT;
  parent.ggid = 0x00400318;
  parent.attribute = 2;  // download play
  parent.parentMaxSize = 256;
  parent.childMaxSize = 8;
  parent.userInfoLength = 4;
  SIM_Net_SetPlayerForTest(0, &parent);
  alignas(8) u8 desc[SIM_NET_MAX_PLAYERS][WM_BSS_DESC_SIZE] = {};
  const auto first = std::chrono::steady_clock::now();
  ASSERT_EQ(SIM_Net_Scan(desc), 1);
  const u8 *gi = desc[0] + WM_BSS_GINFO;
  EXPECT_EQ(gi[WM_GI_ATTR], 3);  // entry allowed, as always, and download play
  EXPECT_EQ(wm_get<u16>(gi, WM_GI_PARENT_MAX), 256);
  EXPECT_EQ(wm_get<u16>(gi, WM_GI_CHILD_MAX), 8);
  const int again = SIM_Net_Scan(desc);
  if (std::chrono::steady_clock::now() - first < std::chrono::milliseconds(SIM_NET_BEACON_PERIOD_MS)) {
    EXPECT_EQ(again, 0);
  }
  parent.userInfo[0] = 7;  // the next beacon
  SIM_Net_SetPlayerForTest(0, &parent);
  EXPECT_EQ(SIM_Net_Scan(desc), 1);
  EXPECT_EQ(desc[0][WM_BSS_GINFO + WM_GI_USER], 7);
}

// A raw host on a free port that offers slot 1, then sends what the case
// wants; the link's next client start goes to it.
struct RawHost {
  std::atomic<bool> stop{false};
  std::atomic<bool> offered{false};
  std::vector<u8> after;
  std::mutex gotMx;
  std::vector<std::vector<u8>> wireless;  // what arrived on channel 1
  std::thread t;
  void Start() {
    ENetAddress a;
    a.host = ENET_HOST_ANY;
    a.port = 0;
    auto raw = std::make_unique<Raw>(&a);
    ASSERT_NE(raw->host, nullptr);
    ASSERT_EQ(enet_socket_get_address(raw->host->socket, &a), 0);
    SIM_Net_SetPortForTest(a.port);
    t = std::thread([this, owned = std::move(raw)] {
      Raw &r = *owned;
      while (!stop) {
        r.Pump();
        if (r.connected && !offered) {
          std::vector<u8> o = Pkt(SIM_NET_MGMT_SLOT, 16);
          o[12] = 1;
          r.Send(0, o);
          offered = true;
          if (!after.empty()) r.Send(0, after);
        }
        for (auto &g : r.got)
          if (g.first == 1) {
            std::lock_guard<std::mutex> l(gotMx);
            wireless.push_back(g.second);
          }
        r.got.clear();
        SDL_Delay(1);
      }
    });
  }
  ~RawHost() {
    stop = true;
    if (t.joinable()) t.join();
  }
};

TEST_F(SimNet, AClientClampsTheListItReceives) {
  std::vector<u8> list = Pkt(SIM_NET_MGMT_LIST, SIM_NET_PLAYER_LIST_SIZE);
  list[12] = 200;
  SIM_NetPlayer host = {};
  host.status = SIM_NET_STATUS_HOST;
  host.mpState = SIM_NET_MP_PARENT;
  host.ggid = 0x1234;
  host.tgid = 77;
  host.mac[0] = 0x02;
  host.userInfoLength = 255;
  std::memset(host.userInfo, 0xAB, sizeof host.userInfo);
  std::memcpy(list.data() + 16, &host, sizeof host);
  RawHost h;
  h.after = list;
  ASSERT_NO_FATAL_FAILURE(h.Start());
  ASSERT_EQ(SIM_Net_StartClient("127.0.0.1"), 1);
  EXPECT_EQ(SIM_Net_GetCurrentState(), (u32)SIM_NET_STATE_CLIENT);
  // The slot offer and the list come after the connection, in the host's time.
  ASSERT_TRUE(WaitUntil([] {
    SIM_Net_Process();
    return SIM_Net_GetCurrentPlayerID() == 1u && Player(0).status == SIM_NET_STATUS_HOST;
  }));
  EXPECT_EQ(SIM_Net_GetPlayerCount(), 16u);
  EXPECT_EQ(Player(0).userInfoLength, 112u);
  EXPECT_EQ(Player(1).status, (u32)SIM_NET_STATUS_CLIENT);  // the own record
  // The scan shows the host's parent with its address, GGID and TGID.
  alignas(8) u8 desc[SIM_NET_MAX_PLAYERS][WM_BSS_DESC_SIZE] = {};
  ASSERT_EQ(SIM_Net_Scan(desc), 1);
  EXPECT_EQ(desc[0][WM_BSS_BSSID], 0x02);
  EXPECT_EQ(wm_get<u32>(desc[0], WM_BSS_GINFO + WM_GI_GGID), 0x1234u);
  EXPECT_EQ(wm_get<u16>(desc[0], WM_BSS_GINFO + WM_GI_TGID), 77);
  EXPECT_EQ(desc[0][WM_BSS_GINFO + WM_GI_USER_LEN], 112);
  EXPECT_EQ(wm_get<u16>(desc[0], WM_BSS_GINFO_LEN), 16 + 112) << "the game information's header and user part";
  EXPECT_EQ(desc[0][WM_BSS_GINFO + WM_GI_ATTR], 1);

  // A parent that never answers: the join gives up after 5 s.
  u8 ssid[24];
  std::memset(ssid, 'S', sizeof ssid);
  EXPECT_EQ(SIM_Net_JoinMP(desc[0] + WM_BSS_BSSID, ssid), 0);
  EXPECT_EQ(SIM_Net_GetAID(), 0);
  std::lock_guard<std::mutex> l(h.gotMx);
  ASSERT_EQ(h.wireless.size(), 1u);
  const std::vector<u8> &join = h.wireless[0];
  ASSERT_EQ(join.size(), (size_t)SIM_NET_JOIN_REQUEST_SIZE);
  EXPECT_EQ(0, std::memcmp(join.data(), "QVT0\0\0\0\0\0\0\0\0\1", 13));
  EXPECT_EQ(0, std::memcmp(join.data() + 13, ssid, 24));
}

TEST_F(SimNet, AClientsScanNeverHearsItsOwnEndedParent) {
  RawHost h;
  ASSERT_NO_FATAL_FAILURE(h.Start());
  ASSERT_EQ(SIM_Net_StartClient("127.0.0.1"), 1);
  ASSERT_TRUE(WaitUntil([] {
    SIM_Net_Process();
    return SIM_Net_GetCurrentPlayerID() == 1u;
  }));
  SIM_Net_SetMPState(SIM_NET_MP_PARENT);
  // The host's list names this instance a parent, as it echoes it.
  SIM_NetPlayer own = Player(1);
  own.mpState = SIM_NET_MP_PARENT;
  SIM_Net_SetPlayerForTest(1, &own);
  // It ends its parent and scans before the host's next list.
  SIM_Net_SetMPState(SIM_NET_MP_OFF);
  EXPECT_EQ(Player(1).mpState, (u32)SIM_NET_MP_OFF);
  alignas(8) u8 desc[SIM_NET_MAX_PLAYERS][WM_BSS_DESC_SIZE] = {};
  EXPECT_EQ(SIM_Net_Scan(desc), 0);
}

TEST_F(SimNet, AClientStartFailsCleanly) {
  // A port held by a socket that answers nothing: 0 after the 5 s wait, still idle.
  const ENetSocket mute = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  ASSERT_NE(mute, ENET_SOCKET_NULL);
  ENetAddress a{};
  a.host = ENET_HOST_ANY;
  ASSERT_EQ(enet_socket_bind(mute, &a), 0);
  ASSERT_EQ(enet_socket_get_address(mute, &a), 0);
  SIM_Net_SetPortForTest(a.port);
  EXPECT_EQ(SIM_Net_StartClient("127.0.0.1"), 0);
  enet_socket_destroy(mute);
  EXPECT_EQ(SIM_Net_GetCurrentState(), (u32)SIM_NET_STATE_IDLE);
  CaptureStdout();
  EXPECT_EQ(SIM_Net_StartClient(""), 0);
  const std::string out = CapturedStdout();
  EXPECT_NE(out.find("Cannot resolve"), std::string::npos) << out;
  EXPECT_EQ(SIM_Net_GetCurrentState(), (u32)SIM_NET_STATE_IDLE);
}

}  // namespace
