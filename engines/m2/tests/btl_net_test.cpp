// The battle network layer between machines in one process: what arrives
// from another machine is bounded before it is kept, the server is decided
// from the versions, and a whole link of two machines exchanges everything a
// battle needs through the receive table.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "testsupport/capture.h"
#include "m2_test.h"
#include "net_link_rig.h"
#include "m2/services.h"
#include "m2/btl_net.h"
#include "m2/player_info.h"
#include "m2/snd_mic.h"
#include "m2/strbuf.h"
#include "m2/trainer_data.h"
#include "m2/vsk.h"

namespace btlnet {

using namespace QZ_NS;
using m2test::M2Test;

// Layers, party packets and string buffers made by these tests are allocated from this heap.
constexpr HeapID kHeap = 7;

// Byte i is seed + 7 * i, cut to eight bits: seed 11 gives 11, 18, 25. Neighbouring bytes differ
// and so do patterns of different seeds, so a shifted, shortened or mixed-up copy fails a
// comparison.
std::vector<u8> Pattern(u32 size, u8 seed) {
  std::vector<u8> v(size);
  for (u32 i = 0; i < size; i++) v[i] = (u8)(seed + i * 7);
  return v;
}

// Lays out a version packet as four bytes, the version in the first two and the client number in
// the last two.
std::vector<u8> Version(u16 version, u16 client) {
  std::vector<u8> v(4);
  std::memcpy(v.data(), &version, 2);
  std::memcpy(v.data() + 2, &client, 2);
  return v;
}

// The head holds the client in its low byte and the length above it: client 1 with length 17 gives
// 0x1101. Length and payload are separate arguments so that a packet can claim more bytes than it
// carries.
std::vector<u8> PartyPacket(u32 client, u32 length, u32 payload) {
  std::vector<u8> v(4 + payload, 0x5A);
  const u32 head = length << 8 | client;
  std::memcpy(v.data(), &head, 4);
  return v;
}

// Here size counts the whole block, head included, so a well-formed one has size = length + 4, as
// in Block(8, 2, 6). Below four bytes there is no room for the head and only filler is returned.
std::vector<u8> Block(u16 command, u16 length, u32 size) {
  std::vector<u8> v(size, 0x33);
  if (size >= 4) {
    std::memcpy(v.data(), &command, 2);
    std::memcpy(v.data() + 2, &length, 2);
  }
  return v;
}

// Counts newlines, so a message is counted only once its line is finished.
u32 Lines(const std::string &s) { return (u32)std::count(s.begin(), s.end(), '\n'); }

// The BtlNet functions work on the one layer that gBtlNetLayer points to. This fixture plays
// several machines in one process by keeping a layer for each in m_ and making one current per
// call. What they send waits in gNetLink until it is delivered to the receiving layers.
class BtlNetLink : public M2Test {
 protected:
  // The heaps must exist before a layer is created from them, and the link is reset so that no
  // packets or counters carry over from an earlier test.
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    netlink::ResetLink(2);
  }
  // Each layer is shut down as the current one, before the base class takes the surroundings down.
  // The global pointer ends as null, so a later test cannot reach a layer that is gone.
  void TearDown() override {
    for (BtlNetLayer *&l : m_.layer) {
      netlink::As(l, [] { BtlNet_Exit(); });
      l = nullptr;
    }
    gBtlNetLayer = nullptr;
    M2Test::TearDown();
  }
  // Machine n's layer, with the client mask given.
  BtlNetLayer *Machine(u32 n, u32 mask = 0x3) {
    // BtlNet_Init leaves the new layer in the global pointer. It is moved into m_ and the pointer
    // cleared, so the next machine gets a layer of its own and calls made outside As find none.
    BtlNet_Init(NetHandle_Get(n), mask, kHeap);
    m_.layer[n] = gBtlNetLayer;
    gBtlNetLayer = nullptr;
    return m_.layer[n];
  }
  // Runs f as machine n.
  template <class F> auto As(u32 n, F f) {
    // The former layer is put back afterwards, so calls may nest. The result is held in a
    // variable, so f must return something; that is why lambdas around void functions end in
    // return 0.
    BtlNetLayer *was = gBtlNetLayer;
    gBtlNetLayer = m_.layer[n];
    auto r = f();
    gBtlNetLayer = was;
    return r;
  }
  // Machines 0 and 1 play clients 0 and 1, versions exchanged.
  void TwoMachines() {
    Machine(0);
    Machine(1);
    // Both versions are queued before anything is delivered, and each machine receives its own as
    // well as the other's. The server is decided only once both have come in.
    for (u32 n = 0; n < 2; n++) ASSERT_TRUE(As(n, [&] { return BtlNet_SendVersion(n); }));
    netlink::DeliverAll(m_);
  }
  void From(u32 from, u32 to, u32 command, const std::vector<u8> &data) {
    // Skips the send queue and hands the bytes straight to the receiver, so a test can choose
    // contents no send function would produce, and a sender that has no layer.
    netlink::DeliverTo(m_.layer[to], to, from, command, data.data(), (u32)data.size());
  }
  // The one packet the base holds, checked for its command and options.
  const NetLinkPacket &Sent(u32 command, u32 a, u32 b, u32 c) {
    // Has to be called between the send and DeliverAll, which empties the queue; the returned
    // reference points into that queue.
    EXPECT_EQ(gNetLink.count, 1u);
    const NetLinkPacket &p = gNetLink.packets[0];
    EXPECT_EQ(p.command, command);
    EXPECT_EQ(p.options[0], a);
    EXPECT_EQ(p.options[1], b);
    EXPECT_EQ(p.options[2], c);
    return p;
  }
  netlink::Machines m_;
};

// Every packet another machine can send wrongly, one at a time to machine 1
// of a fresh link: dropped with one line, its slot left empty.
TEST_F(BtlNetLink, BadPacketsAreDroppedWithOneLineAndLeaveTheirSlotEmpty) {
  // Party, voice, player info and trainer limits are asked for at run time, so the oversized cases
  // stay exactly one byte too large if a structure changes.
  const u32 party = VoskParty_GetSaveDataSize();
  struct Case {
    const char *what;
    u32 command;
    std::vector<u8> data;
    std::function<bool()> slotEmpty;  // asked as machine 1
  };
  // Machine 1 already holds its own version, so accepting the bad one would make two of two and
  // decide the server.
  const auto noVersion = [] { return !BtlNet_IsServerDecided(); };
  // Looks at all four clients, because a bad packet could also have been stored under a client
  // other than the one it names.
  const auto noParty = [] {
    for (u32 c = 0; c < 4; c++)
      if (BtlNet_GetParty(c) || BtlNet_IsClientPartyReceived(c)) return false;
    return true;
  };
  const auto noServerCmd = [] { return !BtlNet_IsServerCmdReceived(); };
  // Asks both the overall state and client 0's size, since a single stored reply would not yet
  // complete the set.
  const auto noReply = [] {
    const void *d;
    return !BtlNet_AreRepliesReceived() && BtlNet_GetReply(0, &d) == 0;
  };
  // The bad sizes sit right at the limits: sync data is 31 or 33 bytes instead of 32, Block(8, 5,
  // 8) claims five bytes where four follow the head, and Block(8, 3001, 3005) is consistent in
  // itself but one byte over the maximum.
  const Case cases[] = {
      {"a version shorter than 4 bytes", BTLNET_CMD_VERSION, {100, 0, 0}, noVersion},
      {"a version naming client 4", BTLNET_CMD_VERSION, Version(100, 4), noVersion},
      {"sync data of 31 bytes", BTLNET_CMD_SYNC_DATA, Pattern(31, 1),
       [] {
         u8 out[32];
         return !BtlNet_GetSyncData(out);
       }},
      {"sync data of 33 bytes", BTLNET_CMD_SYNC_DATA, Pattern(33, 1),
       [] {
         u8 out[32];
         return !BtlNet_GetSyncData(out);
       }},
      {"a party larger than its slot", BTLNET_CMD_PARTY, Pattern(party + 1, 2), noParty},
      {"a party packet naming client 4", BTLNET_CMD_PARTY_PACKET, PartyPacket(4, 16, 16), noParty},
      {"a party packet whose length passes its payload", BTLNET_CMD_PARTY_PACKET, PartyPacket(1, 17, 16), noParty},
      {"a party packet larger than its staging block", BTLNET_CMD_PARTY_PACKET, PartyPacket(1, party + 1, party + 1),
       noParty},
      {"a party packet shorter than its head", BTLNET_CMD_PARTY_PACKET, {1, 0, 0}, noParty},
      {"a voice larger than its slot", BTLNET_CMD_CHATTER, Pattern(TriarVoice_GetSize() + 1, 3),
       [] { return !BtlNet_AreChattersReceived() && !BtlNet_GetChatter(0); }},
      {"a player info larger than its slot", BTLNET_CMD_PLAYER_INFO, Pattern(PlayerInfo_GetSize() + 1, 4),
       [] { return !BtlNet_ArePlayerInfosReceived() && !BtlNet_GetPlayerInfo(0); }},
      {"a trainer larger than its slot", BTLNET_CMD_TRAINER, Pattern(sizeof(BtlNetTrainer) + 1, 5),
       [] { return !BtlNet_IsTrainerReceived() && !BtlNet_GetTrainer(); }},
      {"a server command over 3004 bytes", BTLNET_CMD_SERVER_CMD, Block(8, 3001, 3005), noServerCmd},
      {"a server command whose length passes its payload", BTLNET_CMD_SERVER_CMD, Block(8, 5, 8), noServerCmd},
      {"a server command shorter than its head", BTLNET_CMD_SERVER_CMD, Block(8, 0, 3), noServerCmd},
      {"a reply over 3000 bytes", BTLNET_CMD_REPLY, Pattern(3001, 6), noReply},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.what);
    // New layers for each case keep a packet stored by one from hiding, or causing, a failure in
    // the next.
    for (BtlNetLayer *&l : m_.layer) {
      netlink::As(l, [] { BtlNet_Exit(); });
      l = nullptr;
    }
    Machine(0);
    Machine(1);
    // Machine 1 has its own version and is waiting for machine 0's.
    if (k.command != BTLNET_CMD_VERSION) {
      // With both versions in and a voice exchange open, machine 1 is in the state in which it
      // accepts good packets, so the packet's own contents are what is left to reject.
      From(1, 1, BTLNET_CMD_VERSION, Version(100, 1));
      From(0, 1, BTLNET_CMD_VERSION, Version(100, 0));
      As(1, [] { BtlNet_BeginChatterExchange(); return 0; });
    } else {
      From(1, 1, BTLNET_CMD_VERSION, Version(100, 1));
    }
    // Capturing starts after the set-up packets, so the one line counted belongs to the bad
    // packet.
    CaptureStderr();
    From(0, 1, k.command, k.data);
    const std::string err = CapturedStderr();
    EXPECT_EQ(Lines(err), 1u) << err;
    EXPECT_NE(err.find("dropped"), std::string::npos) << err;
    EXPECT_TRUE(As(1, k.slotEmpty));
  }
}

// A trainer name length past 32 reads 32; a client no machine plays has no
// reply and no voice.
TEST_F(BtlNetLink, ALongTrainerNameReads32AndAClientWithoutAMachineHasNothing) {
  TwoMachines();
  // 32 is the longest name and passes silently; 33 and 200 are cut to 32 with one line each. The
  // record keeps its full size in all three rounds, so the trainer is corrected rather than
  // dropped.
  for (u32 length : {32u, 33u, 200u}) {
    SCOPED_TRACE(length);
    BtlNetTrainer t{};
    t.trainerClass = 3;
    t.nameLength = length;
    CaptureStderr();
    From(0, 1, BTLNET_CMD_TRAINER, std::vector<u8>((const u8 *)&t, (const u8 *)&t + sizeof t));
    const std::string err = CapturedStderr();
    const BtlNetRecord *got = As(1, [] { return BtlNet_GetTrainer(); });
    ASSERT_NE(got, nullptr);
    ASSERT_EQ(got->size, sizeof t);
    EXPECT_EQ(((const BtlNetTrainer *)got->data)->nameLength, 32u);
    EXPECT_EQ(Lines(err), length > 32 ? 1u : 0u) << err;
    // Frees the trainer before the next round, so each length is tested on a newly stored record.
    As(1, [] { BtlNet_FreeTrainer(); return 0; });
  }
  // Both machines reply first, so the empty answers for clients 2, 3 and 7 come from the client
  // numbers and not from replies still outstanding. Client 7 also lies beyond the four client
  // slots.
  From(0, 1, BTLNET_CMD_REPLY, Pattern(8, 1));
  From(1, 1, BTLNET_CMD_REPLY, Pattern(8, 2));
  for (u32 client : {2u, 3u, 7u}) {
    SCOPED_TRACE(client);
    // The pointer starts out as its own address, which is not null, so the check proves that
    // BtlNet_GetReply clears it when there is no reply.
    const void *data = &data;
    EXPECT_EQ(As(1, [&] { return BtlNet_GetReply(client, &data); }), 0u);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(As(1, [&] { return BtlNet_GetChatter(client); }), nullptr);
  }
  const void *data = nullptr;
  EXPECT_EQ(As(1, [&] { return BtlNet_GetReply(0, &data); }), 8u) << "client 0's machine did reply";
}

// The server is the lowest net id of the highest version, decided once as
// many versions as machines came; only each machine's first version counts.
TEST_F(BtlNetLink, TheServerIsTheLowestNetIdOfTheHighestVersion) {
  struct Case {
    const char *what;
    u32 machines;
    std::vector<std::pair<u32, u16>> versions;  // sender, version
    u32 server;                                 // 40: undecided
  } cases[] = {
      {"three machines of version 100", 3, {{2, 100}, {1, 100}, {0, 100}}, 0},
      {"net id 0 absent", 2, {{2, 100}, {1, 100}}, 1},
      {"a higher version wins over a lower id", 2, {{0, 100}, {3, 101}}, 3},
      {"a second version of one machine does not count", 2, {{1, 100}, {1, 100}}, BTLNET_NO_MACHINE},
      {"one of two machines heard", 2, {{0, 100}}, BTLNET_NO_MACHINE},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.what);
    netlink::As(m_.layer[0], [] { BtlNet_Exit(); });
    // The number of machines sets how many versions must arrive before the server is decided, so
    // it is set before the layer is created.
    gNetLink.machines = k.machines;
    Machine(0, 0xF);
    u32 client = 0;
    // Client numbers follow the order of arrival, not the net id: in the first case net id 2 names
    // client 0 and net id 0 names client 2, yet net id 0 becomes the server. A repeated sender
    // names a new client and still counts once.
    for (auto [from, version] : k.versions) From(from, 0, BTLNET_CMD_VERSION, Version(version, (u16)client++));
    EXPECT_EQ(As(0, [] { return BtlNet_IsServerDecided(); }), k.server != BTLNET_NO_MACHINE);
    // Only machine 0 has a layer here, so for servers 1 and 3 the test can see just that a
    // decision was made and that machine 0 was not chosen.
    EXPECT_EQ(As(0, [] { return BtlNet_IsServer(); }), k.server == 0);
    if (k.server == 3) {
      EXPECT_EQ(As(0, [] { return BtlNet_GetCommonVersion(); }), 101);
    }
  }
}

TEST_F(BtlNetLink, ASecondSyncPacketAndAFourByteVoiceAnswer) {
  TwoMachines();
  // The two seeds differ, so an overwrite by the second packet would show in the bytes read back.
  const std::vector<u8> first = Pattern(32, 1), second = Pattern(32, 9);
  From(0, 1, BTLNET_CMD_SYNC_DATA, first);
  From(0, 1, BTLNET_CMD_SYNC_DATA, second);
  u8 out[32];
  ASSERT_TRUE(As(1, [&] { return BtlNet_GetSyncData(out); }));
  EXPECT_EQ(std::vector<u8>(out, out + 32), first) << "the first stays";

  As(1, [] { BtlNet_BeginChatterExchange(); return 0; });
  From(1, 1, BTLNET_CMD_CHATTER, Pattern(TriarVoice_GetSize(), 4));
  EXPECT_FALSE(As(1, [] { return BtlNet_AreChattersReceived(); })) << "machine 0 has not answered";
  // Four bytes are the answer of a machine without a voice. They complete the exchange but store
  // no record, so a caller must check BtlNet_GetChatter for null even after all have answered.
  From(0, 1, BTLNET_CMD_CHATTER, std::vector<u8>(4, 0));
  EXPECT_TRUE(As(1, [] { return BtlNet_AreChattersReceived(); })) << "a machine without a voice still answers";
  EXPECT_EQ(As(1, [] { return BtlNet_GetChatter(0); }), nullptr) << "and has none";
  const BtlNetRecord *own = As(1, [] { return BtlNet_GetChatter(1); });
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->size, TriarVoice_GetSize());
  As(1, [] { BtlNet_EndChatterExchange(); return 0; });
  EXPECT_FALSE(As(1, [] { return BtlNet_AreChattersReceived(); })) << "the next exchange waits again";
}

// A trainer and a party packet share the staging block: a party packet
// arriving after a trainer leaves no trainer behind (it read the packet's
// bytes as a trainer, past the block's end).
TEST_F(BtlNetLink, APartyPacketAfterATrainerTakesTheTrainerWithIt) {
  TwoMachines();
  // Client 3 is valid and its party is kept; client 4 is out of range and dropped. That check
  // comes after the payload has been copied to the staging block, so the trainer is lost in both
  // cases.
  for (u32 client : {3u, 4u}) {
    SCOPED_TRACE(client == 3 ? "a good packet" : "a packet dropped once staged");
    BtlNetTrainer t{};
    t.nameLength = 3;
    From(0, 1, BTLNET_CMD_TRAINER, std::vector<u8>((const u8 *)&t, (const u8 *)&t + sizeof t));
    ASSERT_TRUE(As(1, [] { return BtlNet_IsTrainerReceived(); }));
    // Client 4's packet prints a line, which is captured and thrown away because only the stored
    // state matters here.
    CaptureStderr();
    From(0, 1, BTLNET_CMD_PARTY_PACKET, PartyPacket(client, 8, 8));
    CapturedStderr();
    EXPECT_EQ(As(1, [&] { return BtlNet_IsClientPartyReceived(client); }), client == 3);
    EXPECT_FALSE(As(1, [] { return BtlNet_IsTrainerReceived(); }));
    EXPECT_EQ(As(1, [] { return BtlNet_GetTrainer(); }), nullptr);
  }
}

TEST_F(BtlNetLink, ALocalBattleHasNoLayer) {
  // Without a network handle no layer is made, and the functions answer with fixed values:
  // synchronised, no error, version 100. Callers can thus run the same steps in a local battle
  // without waiting for anyone.
  BtlNet_Init(nullptr, 0x3, kHeap);
  EXPECT_EQ(gBtlNetLayer, nullptr);
  EXPECT_TRUE(BtlNet_IsInitSynced());
  EXPECT_FALSE(BtlNet_CheckError());
  EXPECT_EQ(BtlNet_GetCommonVersion(), 100);
  BtlNet_StartTiming(5);
  EXPECT_EQ(gNetLink.timings, 0u) << "no point sent";
  EXPECT_EQ(gNetLink.count, 0u);
}

// Two machines exchange all a battle needs, each packet as the base was
// handed it and with the options its kind is sent with; machine 0 serves.
// Three bad packets sent by machine 0 on the way are dropped (or cut) with a
// line each.
TEST_F(BtlNetLink, LinkOfTwoMachinesExchangesEverythingABattleNeeds) {
  Machine(0);
  Machine(1);
  for (u32 n = 0; n < 2; n++) EXPECT_TRUE(As(n, [] { return BtlNet_IsInitSynced(); }));
  // The timings are a bit mask with one bit per point, so the value 2 means that point 1 was
  // started and no other.
  EXPECT_EQ(gNetLink.timings, 1u << 1) << "point 1 started";

  for (u32 n = 0; n < 2; n++) ASSERT_TRUE(As(n, [&] { return BtlNet_SendVersion(n); }));
  netlink::DeliverAll(m_);
  for (u32 n = 0; n < 2; n++) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(As(n, [] { return BtlNet_IsServerDecided(); }));
    EXPECT_EQ(As(n, [] { return BtlNet_IsServer(); }), n == 0);
    EXPECT_EQ(As(n, [] { return BtlNet_GetCommonVersion(); }), 100);
  }

  const std::vector<u8> sync = Pattern(32, 11);
  ASSERT_TRUE(As(0, [&] { return BtlNet_SendSyncData(sync.data()); }));
  Sent(BTLNET_CMD_SYNC_DATA, 0, 0, 0);
  netlink::DeliverAll(m_);
  u8 got[32] = {};
  ASSERT_TRUE(As(1, [&] { return BtlNet_GetSyncData(got); }));
  EXPECT_EQ(std::vector<u8>(got, got + 32), sync);

  const u32 partySize = VoskParty_GetSaveDataSize();
  // The parties are plain byte patterns of the save size, not real parties: the layer only carries
  // the bytes, and the seeds tell whose they are.
  std::vector<u8> parties[2] = {Pattern(partySize, 21), Pattern(partySize, 22)};
  for (u32 n = 0; n < 2; n++) {
    ASSERT_TRUE(As(n, [&] { return BtlNet_SendParty((const VoskParty *)parties[n].data()); }));
    if (n == 0) {
      Sent(BTLNET_CMD_PARTY, 0, 1, 1);
      EXPECT_FALSE(As(0, [&] { return BtlNet_SendParty((const VoskParty *)parties[0].data()); }))
          << "refused while the first is queued";
    }
  }
  // A machine's own party also goes through the queue, so not even the sender counts as received
  // before delivery.
  EXPECT_FALSE(As(0, [] { return BtlNet_ArePartiesReceived(); }));
  netlink::DeliverAll(m_);
  // Machine 0 also carries client 3's party, a client no machine plays.
  std::vector<u8> third = Pattern(partySize, 23);
  void *packet = As(0, [&] { return BtlNet_CreatePartyPacket(partySize, kHeap); });
  // The client number has to be written into the packet, since a receiver would otherwise take the
  // party for that of the sending machine's own client.
  As(0, [&] { BtlNet_SetPartyPacket(packet, (const VoskParty *)third.data(), 3); return 0; });
  ASSERT_TRUE(As(0, [&] { return BtlNet_SendPartyPacket(packet); }));
  Sent(BTLNET_CMD_PARTY_PACKET, 0, 1, 1);
  BtlNet_FreePartyPacket(packet);
  // Machine 0 sends a party packet naming client 7.
  const std::vector<u8> bad = PartyPacket(7, 8, 8);
  CaptureStderr();
  // Goes straight to the base's send function to get a head naming client 7 onto the link. Being
  // addressed to all machines, it reaches the sender too, hence the two lines.
  QJL_NetSendCommandToMachine(NetHandle_Get(0), NET_ALL_MACHINES, BTLNET_CMD_PARTY_PACKET, (u32)bad.size(), bad.data(),
                              0, 0, TRUE);
  netlink::DeliverAll(m_);
  std::string err = CapturedStderr();
  EXPECT_EQ(Lines(err), 2u) << "client 7, on each machine: " << err;
  for (u32 n = 0; n < 2; n++) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(As(n, [] { return BtlNet_ArePartiesReceived(); }));
    for (u32 c = 0; c < 4; c++) {
      const BtlNetRecord *r = As(n, [&] { return BtlNet_GetParty(c); });
      if (c == 2) {
        EXPECT_EQ(r, nullptr) << "client 2 has no machine and no packet";
        continue;
      }
      ASSERT_NE(r, nullptr) << c;
      const std::vector<u8> &want = c == 3 ? third : parties[c];
      EXPECT_EQ(std::vector<u8>((const u8 *)r->data, (const u8 *)r->data + r->size), want) << c;
    }
    EXPECT_TRUE(As(n, [] { return BtlNet_IsClientPartyReceived(3); }));
    // Ending the exchange frees the party records, so pointers from BtlNet_GetParty must not be
    // used after this.
    As(n, [] { BtlNet_EndPartyExchange(); return 0; });
    EXPECT_EQ(As(n, [] { return BtlNet_GetParty(0); }), nullptr) << "the exchange's blocks are gone";
  }

  PlayerInfo infos[2] = {};
  for (u32 n = 0; n < 2; n++) {
    infos[n].id = 1000 + n;
    ASSERT_TRUE(As(n, [&] { return BtlNet_SendPlayerInfo(&infos[n]); }));
  }
  netlink::DeliverAll(m_);
  const BtlNetRecord *info = As(1, [] { return BtlNet_GetPlayerInfo(0); });
  ASSERT_NE(info, nullptr);
  ASSERT_EQ(info->size, sizeof(PlayerInfo));
  EXPECT_EQ(((const PlayerInfo *)info->data)->id, 1000u);

  TrainerBattleSetup trainer{};
  trainer.trainerId = 77;
  trainer.trainerClass = 9;
  trainer.items[2] = 55;
  trainer.sentences[1][3] = 0x42;
  const u16 name[] = {'R', 'i', 'v', 'a', 'l', QJL_StrBufGetTerminator()};
  trainer.name = QJL_StrBufCreate(16, kHeap);
  QJL_StrBufCopyString(trainer.name, name, 6);
  ASSERT_TRUE(As(0, [&] { return BtlNet_SendTrainer(&trainer); }));
  // The name buffer may be freed before delivery, because the packet carries the characters
  // themselves in its fixed name area.
  QJL_StrBufFree(trainer.name);
  Sent(BTLNET_CMD_TRAINER, 0, 1, 0);
  netlink::DeliverAll(m_);
  for (u32 n = 0; n < 2; n++) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(As(n, [] { return BtlNet_IsTrainerReceived(); }));
    const BtlNetRecord *r = As(n, [] { return BtlNet_GetTrainer(); });
    // Pins the trainer packet at 108 bytes; both machines have to agree on this layout, as the
    // receiver reads the bytes directly as a BtlNetTrainer.
    ASSERT_EQ(r->size, 108u);
    const BtlNetTrainer *t = (const BtlNetTrainer *)r->data;
    EXPECT_EQ(t->trainerId, 77u);
    EXPECT_EQ(t->trainerClass, 9u);
    EXPECT_EQ(t->items[2], 55);
    EXPECT_EQ(t->sentences[1][3], 0x42);
    EXPECT_EQ(t->nameLength, 5u);
    EXPECT_EQ(std::vector<u16>(t->name, t->name + 5), std::vector<u16>(name, name + 5));
    EXPECT_TRUE(std::all_of(t->name + 5, t->name + 32, [](u16 c) { return c == QJL_StrBufGetTerminator(); }))
        << "the name area filled with terminators";
    // For client 3 the player info call returns the trainer's record, so its data must be read as
    // a BtlNetTrainer and not as a PlayerInfo.
    EXPECT_EQ(As(n, [] { return BtlNet_GetPlayerInfo(3); }), r) << "client 3's information: its trainer";
    As(n, [] { BtlNet_FreeTrainer(); return 0; });
  }
  // Machine 0 sends a trainer whose name length is 200.
  BtlNetTrainer longName{};
  longName.nameLength = 200;
  CaptureStderr();
  // Addressed to machine 1 alone, which is why one line is expected here and not two.
  QJL_NetSendCommandToMachine(NetHandle_Get(0), 1, BTLNET_CMD_TRAINER, sizeof longName, &longName, 0, 1, FALSE);
  netlink::DeliverAll(m_);
  err = CapturedStderr();
  EXPECT_EQ(Lines(err), 1u) << err;
  EXPECT_EQ(((const BtlNetTrainer *)As(1, [] { return BtlNet_GetTrainer(); })->data)->nameLength, 32u);
  for (u32 n = 0; n < 2; n++) As(n, [] { BtlNet_EndTrainerExchange(); return 0; });

  TislouthChatter voice{};
  voice.exists = 1;
  voice.voice[10] = 99;
  // Both machines open the exchange before either voice is sent, so no answer arrives at a machine
  // that is not yet waiting.
  for (u32 n = 0; n < 2; n++) As(n, [] { BtlNet_BeginChatterExchange(); return 0; });
  ASSERT_TRUE(As(0, [&] { return BtlNet_SendChatter(&voice); }));
  ASSERT_TRUE(As(1, [] { return BtlNet_SendChatter(nullptr); }));
  EXPECT_EQ(gNetLink.packets[1].size, 4u) << "machine 1 has no voice";
  netlink::DeliverAll(m_);
  for (u32 n = 0; n < 2; n++) EXPECT_TRUE(As(n, [] { return BtlNet_AreChattersReceived(); }));
  const BtlNetRecord *heard = As(1, [] { return BtlNet_GetChatter(0); });
  ASSERT_NE(heard, nullptr);
  ASSERT_EQ(heard->size, sizeof voice);
  EXPECT_EQ(((const TislouthChatter *)heard->data)->voice[10], 99);
  EXPECT_EQ(As(0, [] { return BtlNet_GetChatter(1); }), nullptr);
  for (u32 n = 0; n < 2; n++) As(n, [] { BtlNet_EndChatterExchange(); return 0; });

  // The battle: machine 0 sends a command to each client's machine, itself
  // included; each machine replies to the server.
  const std::vector<u8> commands[2] = {Block(8, 2, 6), Block(10, 3, 7)};
  for (u32 c = 0; c < 2; c++)
    ASSERT_TRUE(As(0, [&] { return BtlNet_SendServerCmd(c, commands[c].data(), (u32)commands[c].size()); }));
  EXPECT_EQ(gNetLink.packets[1].to, 1) << "client 1's machine";
  EXPECT_EQ(gNetLink.packets[1].options[2], 1u);
  // Reports success for a client without a machine, so a caller looping over clients does not take
  // it for a busy queue and try again; the count stays at 2.
  EXPECT_TRUE(As(0, [] { return BtlNet_SendServerCmd(3, "abcd", 4); })) << "client 3: no machine, nothing sent";
  EXPECT_EQ(gNetLink.count, 2u);
  netlink::DeliverAll(m_);
  // An oversized block for machine 1 while its command waits: dropped.
  const std::vector<u8> big = Block(8, 3001, 3005);
  CaptureStderr();
  // Arrives while machine 1 still holds an unread command; the comparison below shows that the
  // dropped block left that command's bytes and size untouched.
  QJL_NetSendCommandToMachine(NetHandle_Get(0), 1, BTLNET_CMD_SERVER_CMD, (u32)big.size(), big.data(), 0, 0, TRUE);
  netlink::DeliverAll(m_);
  err = CapturedStderr();
  EXPECT_EQ(Lines(err), 1u) << err;
  for (u32 n = 0; n < 2; n++) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(As(n, [] { return BtlNet_IsServerCmdReceived(); }));
    const void *block = nullptr;
    const u32 size = As(n, [&] { return BtlNet_GetServerCmd(&block); });
    EXPECT_EQ(std::vector<u8>((const u8 *)block, (const u8 *)block + size), commands[n]);
  }
  const u8 replies[2][3] = {{1, 2, 3}, {7, 8, 9}};
  ASSERT_TRUE(As(1, [&] { return BtlNet_SendReply(replies[1], 3); }));
  Sent(BTLNET_CMD_REPLY, 0, 1, 1);
  EXPECT_EQ(gNetLink.packets[0].to, 0) << "to the server's machine";
  EXPECT_FALSE(As(1, [] { return BtlNet_IsServerCmdReceived(); })) << "the reply releases the command";
  netlink::DeliverAll(m_);
  EXPECT_FALSE(As(0, [] { return BtlNet_AreRepliesReceived(); })) << "machine 0's own client has not replied";
  // The server's own client replies over the link like the other one, and the set is complete only
  // when both replies are in.
  ASSERT_TRUE(As(0, [&] { return BtlNet_SendReply(replies[0], 3); }));
  netlink::DeliverAll(m_);
  ASSERT_TRUE(As(0, [] { return BtlNet_AreRepliesReceived(); }));
  for (u32 c = 0; c < 2; c++) {
    const void *data = nullptr;
    ASSERT_EQ(As(0, [&] { return BtlNet_GetReply(c, &data); }), 3u);
    EXPECT_EQ(std::memcmp(data, replies[c], 3), 0) << c;
  }
  // Clears the sizes as well as the received state; otherwise the old replies would pass for
  // answers to the next command.
  As(0, [] { BtlNet_ResetReplies(); return 0; });
  EXPECT_FALSE(As(0, [] { return BtlNet_AreRepliesReceived(); }));
  const void *data = nullptr;
  EXPECT_EQ(As(0, [&] { return BtlNet_GetReply(1, &data); }), 0u);

  // The error record is shared by the process, so it is set directly and machine 1 sees it without
  // any packet being sent.
  gQJLNetErr.state = 1;  // a recorded network error
  gQJLNetErr.result = 2;
  EXPECT_TRUE(As(1, [] { return BtlNet_CheckError(); }));
}

} // namespace btlnet
