// The link transport over the stand-in wireless layer: a machine alone
// hearing itself, the packets a client and a server build, and the
// packets a peer sends, good and bad, parsed into command calls.
#include "f/comm_system.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "f/heap.h"
#include "f/rtc.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "system_fixture.h"

using namespace QZ_NS;

namespace f_comm_system_test {

using Bytes = std::vector<u8>;

// A feature's commands: 22 takes 3 bytes, 23 any size, 24 any size into a
// buffer of its own, 25 any size into no buffer.
struct Seen {
  int netId, command, size;
  Bytes data;
  bool hadData;
};
std::vector<Seen> *gSeen;
u8 gBuffer[600];
template <int Command>
void Recv(int netId, int size, void *data, void *) {
  const u8 *p = (const u8 *)data;
  gSeen->push_back({netId, Command, size, p ? Bytes(p, p + size) : Bytes{}, p != nullptr});
}
int Three(void) { return 3; }
void *OwnBuffer(int, void *, int) { return gBuffer; }
void *NoBuffer(int, void *, int) { return nullptr; }
CommCmdTable gFeature[4] = {{Recv<22>, Three, nullptr},
                            {Recv<23>, CommPacketSizeOf_Variable, nullptr},
                            {Recv<24>, CommPacketSizeOf_Variable, OwnBuffer},
                            {Recv<25>, CommPacketSizeOf_Variable, NoBuffer}};

constexpr u16 kUp = 0x40, kDown = 0x80, kLeft = 0x20;

class CommSysTest : public ftest::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    InitRTC();  // as the game's start does: the link's seed reads the clock
    ASSERT_TRUE(Heap_CreateAtEnd(3, HEAP_COMM, 28800));
    gSeen = &seen_;
  }
  void TearDown() override {
    Down();
    Heap_Destroy(HEAP_COMM);
    gFieldLeastClub = {};
    gFieldLeastNetId = 0;
    gSystem.heldKeys = 0;
    gSeen = nullptr;
    SystemTest::TearDown();
  }
  // The link up as net id `netId` (0 the server) with the machines of
  // `connected` (bit n: net id n) linked, or alone.
  void Up(int netId, u32 connected, bool alone) {
    Down();
    gFieldLeastNetId = netId;
    gFieldLeastClub.connected = connected;
    CommCmd_Init(gFeature, 4, nullptr);
    ASSERT_TRUE(netId == 0 ? CommSys_InitServer(TRUE, TRUE, 512, TRUE) : CommSys_InitClient(TRUE, TRUE, 512));
    CommSys_SetAlone(alone);
    ASSERT_NE(CommSys_Get(), nullptr);
  }
  void Down() {
    CommSys_Delete();
    CommCmd_Free();
    seen_.clear();
  }
  // One frame: the update, then the vertical blank's send.
  static void Frame() {
    CommSys_Update();
    SysTaskManager_ExecuteTasks(gSystem.vBlankTaskMgr);
  }
  // A client packet of `size` bytes: the header, then `body`, then padding.
  static Bytes ClientPacket(u8 header, const Bytes &body, size_t size = COMM_CLIENT_PACKET_SHORT) {
    Bytes p(size, COMM_PADDING);
    p[0] = header;
    std::memcpy(p.data() + 1, body.data(), body.size());
    return p;
  }
  std::vector<Seen> seen_;
};

// Alone, the server hears what it sends, as net id 0, from the next update
// on: a client message, a server message, a message longer than many
// packets, and in parallel mode a message through the relay packet.
TEST_F(CommSysTest, AMachineAloneHearsItsOwnMessagesOnce) {
  Bytes longer(40);
  for (size_t i = 0; i < longer.size(); i++) longer[i] = (u8)(i * 7 + 1);
  const struct {
    const char *what;
    bool parallel, server;
    int command;
    Bytes data;
  } cases[] = {
      {"a client message", false, false, 22, {1, 2, 3}},
      {"a server message", false, true, 22, {4, 5, 6}},
      {"a message split over four packets", false, false, 23, longer},
      {"a message through the relay", true, false, 23, longer},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(Up(0, 0, true));
    if (c.parallel) {
      CommSys_SwitchTransitionTypeToParallel();
      EXPECT_FALSE(CommSys_TransitionTypeIsParallel()) << "until the next update";
      Frame();
      ASSERT_TRUE(CommSys_TransitionTypeIsParallel());
    }
    EXPECT_EQ(CommSys_CurNetId(), 0);
    const BOOL queued = c.server ? CommSys_SendDataServer(c.command, c.data.data(), (int)c.data.size())
                                 : CommSys_SendData(c.command, c.data.data(), (int)c.data.size());
    ASSERT_TRUE(queued);
    EXPECT_TRUE(seen_.empty()) << "nothing before the update";
    for (int f = 0; f < 8; f++) Frame();
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(seen_[0].netId, 0);
    EXPECT_EQ(seen_[0].command, c.command);
    EXPECT_EQ(seen_[0].data, c.data);
    EXPECT_EQ(CommSys_SendRingRemainingSize(), COMM_SEND_RING);
  }
}

// A client's packet header in server-client mode: the direction held
// (only the first of up, down, left, right; reversed in reversed mode),
// the speed, whether messages follow; with nothing to say no packet is
// built.
TEST_F(CommSysTest, AClientPacketsHeaderCarriesTheDirectionSpeedAndMessages) {
  const struct {
    const char *what;
    u16 keys;
    u8 mode;
    bool queued, movement;
    int header;  // -1: nothing built
  } cases[] = {
      {"up with messages", kUp, 0, true, true, 0x50},
      {"down with messages", kDown, 0, true, true, 0x54},
      {"up without messages", kUp, 0, false, true, 0x52},
      {"left and down: down first", kLeft | kDown, 0, true, true, 0x54},
      {"up reversed is down", kUp, 2, true, true, 0x54},
      {"messages without movement", kUp, 0, true, false, 0x00},
      {"nothing at all", 0, 0, false, true, 0x42},
      {"nothing and no movement: never sent", 0, 0, false, false, -1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(Up(1, 0, false));
    CommSys_SetSendSpeed(2);
    if (c.movement) CommSys_EnableSendMovementData();
    if (c.mode == 2) CommSys_ReversePlayerMovement();
    const u8 data[3] = {9, 8, 7};
    if (c.queued) {
      ASSERT_TRUE(CommSys_SendData(22, data, 3));
    }
    gSystem.heldKeys = c.keys;
    Frame();
    const u8 *packet = CommSys_Get()->clientPacket[0];
    if (c.header < 0) {
      EXPECT_EQ(CommSys_Get()->outstanding, 0) << "nothing sent";
      continue;
    }
    EXPECT_GE(CommSys_Get()->outstanding, 1) << "sent";
    EXPECT_EQ(packet[0], c.header);
    if (c.queued) {
      EXPECT_EQ(Bytes(packet + 1, packet + 5), (Bytes{22, 9, 8, 7}));
    }
    EXPECT_EQ(packet[11], COMM_PADDING);
  }
}

// The server's packet with command 17 and sync number 5, while net ids 0
// and 1 are connected.
TEST_F(CommSysTest, AServerPacketHoldsTheBitmapTheCountAndTheMessages) {
  ASSERT_NO_FATAL_FAILURE(Up(0, 0x2, false));
  const u8 sync = 5;
  ASSERT_TRUE(CommSys_SendDataServer(17, &sync, 1));
  Frame();
  const u8 *packet = CommSys_Get()->serverPacket[0];
  EXPECT_EQ(Bytes(packet, packet + 7), (Bytes{0x0B, 0x00, 0x00, 0x03, 0x02, 0x11, 0x05}));
  EXPECT_EQ(Bytes(packet + 7, packet + COMM_SERVER_PACKET), Bytes(185, COMM_PADDING));
}

// What a client sends the server: a first packet that goes on with an
// older message is dropped; the next starts the stream; the direction and
// speed stay until taken or replaced; a message whose size bytes wait for
// the next packet is resumed; a buffered command with no buffer still
// comes, with no data.
TEST_F(CommSysTest, AServerParsesEachClientsStream) {
  ASSERT_NO_FATAL_FAILURE(Up(0, 0x2, false));
  auto send = [](const Bytes &p) { CommSys_WifiServerRecv(1, p.data(), (u16)p.size()); };
  send(ClientPacket(0x51, {22, 1, 2, 3}));
  Frame();
  EXPECT_TRUE(seen_.empty()) << "the tail of an older message";
  send(ClientPacket(0x50, {22, 1, 2, 3}));
  Frame();
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].netId, 1);
  EXPECT_EQ(seen_[0].data, (Bytes{1, 2, 3}));
  EXPECT_EQ(CommSys_RecvSpeed(1), 2);
  EXPECT_EQ(CommSys_TakeRecvMoveKey(1), kUp);
  EXPECT_EQ(CommSys_TakeRecvMoveKey(1), 0) << "taken";
  send(ClientPacket(0x54, {}));
  send(ClientPacket(0x02, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 23, 0x00}));
  EXPECT_EQ(CommSys_TakeRecvMoveKey(1), 0) << "a packet without a direction clears it";
  seen_.clear();
  send(ClientPacket(0x00, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 23, 0x00}));
  Frame();
  EXPECT_TRUE(seen_.empty()) << "the second size byte is still out";
  send(ClientPacket(0x01, {0x02, 0xAB, 0xCD, 25, 0x00, 0x02, 7, 8, 22, 4, 5}));
  send(ClientPacket(0x01, {6}));
  Frame();
  ASSERT_EQ(seen_.size(), 3u);
  EXPECT_EQ(seen_[0].command, 23);
  EXPECT_EQ(seen_[0].data, (Bytes{0xAB, 0xCD}));
  EXPECT_EQ(seen_[1].command, 25);
  EXPECT_EQ(seen_[1].size, 2);
  EXPECT_FALSE(seen_[1].hadData);
  EXPECT_EQ(seen_[2].data, (Bytes{4, 5, 6}));
}

// A peer's packet from a net id past the link or shorter than its kind is
// dropped whole with one line; so is a server packet counting more than
// it can hold.
TEST_F(CommSysTest, BadPeerPacketsAreDroppedWithOneLine) {
  const Bytes good = ClientPacket(0x00, {22, 1, 2, 3});
  Bytes server(COMM_SERVER_PACKET, COMM_PADDING);
  server[0] = 0x0B, server[1] = 0, server[2] = 0, server[3] = 3, server[4] = 188;
  const struct {
    const char *what;
    bool toServer;
    u16 sender, size;
    const Bytes *packet;
  } cases[] = {
      {"net id 8", true, 8, 12, &good},
      {"net id past the type's machines", true, 2, 12, &good},
      {"a short client packet", true, 1, 11, &good},
      {"a short server packet", false, 0, 191, &server},
      {"a server packet counting 188", false, 0, COMM_SERVER_PACKET, &server},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(c.toServer ? Up(0, 0x6, false) : Up(1, 0, false));
    const CommSys before = *CommSys_Get();
    testing::internal::CaptureStderr();
    if (c.toServer) CommSys_WifiServerRecv(c.sender, c.packet->data(), c.size);
    else CommSys_WifiClientRecv(c.sender, c.packet->data(), c.size);
    EXPECT_EQ(CommSys_Get()->outstanding, before.outstanding) << "not counted as an answer";
    EXPECT_EQ(std::memcmp(CommSys_Get()->peerLag, before.peerLag, sizeof before.peerLag), 0);
    Frame();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(seen_.empty());
    EXPECT_EQ(CommSys_Get()->error, 0);
  }
}

// A message longer than a peer's receive size can never be taken: it sets
// the error flag with one line, and the link reports it.
TEST_F(CommSysTest, AMessageLongerThanAPeersReceiveSizeIsALinkError) {
  ASSERT_NO_FATAL_FAILURE(Up(0, 0x2, false));
  const Bytes p = ClientPacket(0x00, {23, 0x02, 0x41, 1, 2});
  testing::internal::CaptureStderr();
  CommSys_WifiServerRecv(1, p.data(), (u16)p.size());
  Frame();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(CommSys_Get()->error, 1);
  EXPECT_TRUE(CommSys_CheckError());
  EXPECT_TRUE(seen_.empty());
}

// Seats, the client packet size and what a missing transport answers.
TEST_F(CommSysTest, SeatsPacketSizesAndNoTransport) {
  EXPECT_EQ(CommSys_PlayerSeat(2), 2);
  EXPECT_EQ(CommSys_CurNetId(), 0);
  EXPECT_FALSE(CommSys_SendData(22, gBuffer, 3));
  EXPECT_TRUE(CommSys_IsSendingMovementData());
  EXPECT_EQ(CommSys_TakeRecvMoveKey(0), 0);
  ASSERT_NO_FATAL_FAILURE(Up(0, 0, true));
  EXPECT_EQ(CommSys_PlayerSeat(3), 3) << "no seat set";
  CommSys_SetPlayerSeat(1, 3);
  EXPECT_EQ(CommSys_PlayerSeat(3), 1);
  EXPECT_EQ(CommSys_PlayerSeat(5), 5) << "net ids 0-3 only";
  EXPECT_EQ(CommSys_ClientPacketSize(0), COMM_CLIENT_PACKET_SHORT);
  CommSys_SwitchTransitionTypeToParallel();
  Frame();
  EXPECT_EQ(CommSys_ClientPacketSize(0), COMM_CLIENT_PACKET_LONG) << "parallel, a type of two machines";
  EXPECT_EQ(CommSys_ClientPacketSize(10), COMM_CLIENT_PACKET_SHORT) << "a type of eight machines";
  EXPECT_EQ(CommType_MaxPlayers(10), 8u);
  EXPECT_EQ(CommType_MinPlayers(10), 2u);
}

}  // namespace f_comm_system_test

namespace f_comm_system_test {

// The switch to parallel mode as both sides agree on it: a client's
// request makes the server order it, the client answers and switches, the
// server switches on the answer; each takes effect once its own sends are
// done, and the packets grow to the parallel size.
TEST_F(CommSysTest, BothSidesAgreeOnTheSwitchToParallel) {
  ASSERT_NO_FATAL_FAILURE(Up(0, 0x2, false));
  auto fromClient = [](const Bytes &body) {
    const Bytes p = ClientPacket(0x00, body);
    CommSys_WifiServerRecv(1, p.data(), (u16)p.size());
  };
  fromClient({10, 1});
  Frame();
  EXPECT_EQ(CommSys_Get()->transitionRequest, 1) << "asked";
  Frame();
  EXPECT_EQ(CommSys_Get()->transitionRequest, 2) << "the order queued";
  bool ordered = false;
  for (const auto &packet : CommSys_Get()->serverPacket) ordered |= packet[0] == 0x0B && packet[5] == 11 && packet[6] == 1;
  EXPECT_TRUE(ordered);
  EXPECT_FALSE(CommSys_TransitionTypeIsParallel());
  fromClient({12, 1});
  for (int f = 0; f < 4; f++) Frame();
  EXPECT_TRUE(CommSys_TransitionTypeIsParallel());
  EXPECT_EQ(CommSys_Get()->transitionRequest, 0);

  ASSERT_NO_FATAL_FAILURE(Up(1, 0, false));
  Bytes order(COMM_SERVER_PACKET, COMM_PADDING);
  order[0] = COMM_SERVER_HEADER, order[1] = 0, order[2] = 0, order[3] = 3, order[4] = 2, order[5] = 11, order[6] = 1;
  CommSys_WifiClientRecv(0, order.data(), (u16)order.size());
  Frame();
  EXPECT_EQ(CommSys_Get()->connectedBitmap, 3);
  EXPECT_EQ(CommSys_Get()->transitionRequest, 3) << "ordered";
  Frame();
  EXPECT_EQ(CommSys_Get()->transitionRequest, 0) << "answered";
  bool answered = false;
  for (const auto &packet : CommSys_Get()->clientPacket) answered |= packet[1] == 12 && packet[2] == 1;
  EXPECT_TRUE(answered);
  for (int f = 0; f < 2; f++) Frame();
  EXPECT_TRUE(CommSys_TransitionTypeIsParallel());
  EXPECT_EQ(CommSys_ClientPacketSize(0), COMM_CLIENT_PACKET_LONG);
}

}  // namespace f_comm_system_test
