// The server-client adapters: the local exchange through one shared object,
// the network exchange through the network layers of two machines (a refused
// send is tried again, replies wait for every machine), the received blocks
// that are refused, and the slots of a second network adapter for one id.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "testsupport/capture.h"
#include "m2_test.h"
#include "net_link_rig.h"
#include "m2/btl_adapter.h"
#include "m2/btl_client.h"
#include "m2/btl_svflow.h"
#include "m2/btl_services.h"

namespace btl_adapter_test {

using namespace QZ_NS;
using m2test::M2Test;

constexpr HeapID kHeap = 7;

// Two machines live in one process. Each has its own network layer, and gBtlNetLayer selects the
// one the BtlNet and adapter calls work on, so a test must switch it before acting for the other
// machine. Packets wait in gNetLink until DeliverAll or DeliverTo hands them over, which lets a
// test look between sending and arrival.
class Adapter : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    // The heaps come before Link, since BtlNet_Init is given one of them.
    Heaps();
    Link();
  }
  void TearDown() override {
    // Adapters are deleted while the network layers still exist; Unlink takes the layers away
    // afterwards.
    for (BtlAdapter *a : made_) BtlAdapter_Delete(a);
    Unlink();
    M2Test::TearDown();
  }
  // Machine 0 (client 0) serves machine 1 (client 1); machine 0 is this
  // process's own.
  void Link() {
    netlink::ResetLink(2);
    for (u32 n = 0; n < 2; n++) {
      BtlNet_Init(NetHandle_Get(n), 0x3, kHeap);
      // BtlNet_Init leaves the new layer in the global, so it must be saved before the next pass
      // replaces it. The version is sent while that machine's layer is still the current one.
      machines_.layer[n] = gBtlNetLayer;
      BtlNet_SendVersion(n);
    }
    netlink::DeliverAll(machines_);
    // Tests start as machine 0; those that play the client switch to layer 1 themselves.
    gBtlNetLayer = machines_.layer[0];
  }
  void Unlink() {
    for (BtlNetLayer *&l : machines_.layer) {
      // BtlNet_Exit works on the current layer, so each one is made current for its own exit.
      netlink::As(l, [] { BtlNet_Exit(); });
      l = nullptr;
    }
    gBtlNetLayer = nullptr;
  }
  // Creation may return an adapter that already exists, so it is recorded once. A second entry
  // would make TearDown delete it twice.
  BtlAdapter *Make(void *owner, u32 client, u32 mode) {
    BtlAdapter *a = BtlAdapter_Create(owner, client, mode, kHeap);
    bool known = false;
    for (BtlAdapter *m : made_) known |= m == a;
    if (!known) made_.push_back(a);
    return a;
  }
  // The entry is removed before the delete, so TearDown does not delete the adapter again.
  void Drop(BtlAdapter *a) {
    for (auto it = made_.begin(); it != made_.end(); ++it)
      if (*it == a) {
        made_.erase(it);
        break;
      }
    BtlAdapter_Delete(a);
  }
  // A server command block from machine 0 arrives at machine 1.
  void PutReceived(u16 command, u16 length, const std::vector<u8> &data, u32 size) {
    // The block is the command (2 bytes), the length (2 bytes) and then the data. The length field
    // and the real size are set independently, so a test can make them disagree. Each copy is
    // clipped to the size: a block of 3 bytes holds the command and half of the length.
    std::vector<u8> block(size, 0);
    std::memcpy(block.data(), &command, std::min<u32>(size, 2));
    if (size > 2) std::memcpy(block.data() + 2, &length, std::min<u32>(size - 2, 2));
    if (size > 4) std::memcpy(block.data() + 4, data.data(), std::min<size_t>(size - 4, data.size()));
    netlink::DeliverTo(machines_.layer[1], 1, 0, BTLNET_CMD_SERVER_CMD, block.data(), size);
  }
  // The adapters still to be deleted, each held once.
  std::vector<BtlAdapter *> made_;
  netlink::Machines machines_;
};

TEST_F(Adapter, LocalServerAndClientShareOneAdapterAndItsExchange) {
  BtlAdapter_InitSystem(0);
  int server, client;
  BtlAdapter *s = Make(&server, 2, BTL_ADAPTER_LOCAL);
  BtlAdapter *c = Make(&client, 2, BTL_ADAPTER_LOCAL);
  ASSERT_EQ(s, c) << "one object per id";
  EXPECT_EQ(s->owner, &server) << "the first creator keeps it";

  const u8 data[] = {1, 2, 3, 4, 5};
  BtlAdapter_SetCmd(s, 8, data, sizeof data);
  EXPECT_EQ(BtlAdapter_GetRecvCmd(c), 8u);
  const void *got = nullptr;
  // The client reads the bytes the server set through the same object, with no packet in between.
  ASSERT_EQ(BtlAdapter_GetRecvData(c, &got), sizeof data);
  EXPECT_EQ(std::memcmp(got, data, sizeof data), 0);
  EXPECT_FALSE(BtlAdapter_WaitCmd(s)) << "no reply yet";
  // WaitCmd returned false, but it also moved the state on from the command being set to waiting
  // for the reply.
  EXPECT_EQ(s->state, BTL_ADAPTER_WAITING);

  const u32 reply = 0xA1B2C3D4, second = 7;
  EXPECT_TRUE(BtlAdapter_SetReturnData(c, &reply, 4));
  EXPECT_TRUE(BtlAdapter_SetReturnData(c, &second, 4)) << "accepted, and ignored";
  EXPECT_EQ(BtlAdapter_GetRecvCmd(c), 0u) << "nothing more once replied";
  EXPECT_TRUE(BtlAdapter_WaitCmd(s));
  u32 size = 0;
  // The address itself is compared: the local exchange hands over the replier's own pointer, so
  // the reply must stay alive until the server has read it.
  EXPECT_EQ(BtlAdapter_GetReturnData(s, &size), &reply) << "the first reply holds";
  EXPECT_EQ(size, 4u);

  BtlAdapter_SetIdle(s);
  EXPECT_EQ(BtlAdapter_GetRecvCmd(c), 0u) << "still nothing until a new command";
  BtlAdapter_SetCmd(s, 3, nullptr, 0);
  EXPECT_EQ(BtlAdapter_GetRecvCmd(c), 3u);
  EXPECT_EQ(BtlAdapter_GetReturnData(s, &size), nullptr) << "a new command clears the reply";
  // A reset also withdraws a command that has not been answered, here command 3.
  BtlAdapter_ResetState(s);
  EXPECT_EQ(BtlAdapter_GetRecvCmd(c), 0u);
  EXPECT_EQ(s->state, BTL_ADAPTER_IDLE);
}

TEST_F(Adapter, NetworkSendIsRetriedAndTheReplyWaitsForEveryMachine) {
  BtlAdapter_InitSystem(1);
  int server;
  BtlAdapter *s = Make(&server, 0, BTL_ADAPTER_NETWORK);
  const u8 data[] = {9, 8, 7};
  BtlAdapter_SetCmd(s, 10, data, sizeof data);
  // Makes the link refuse one send, so the first WaitCmd fails to send and the second gets
  // through.
  gNetLink.refusals = 1;
  EXPECT_FALSE(BtlAdapter_WaitCmd(s));
  EXPECT_EQ(s->state, BTL_ADAPTER_CMD_SET) << "a refused send stays to be sent";
  EXPECT_EQ(gNetLink.count, 0u);
  EXPECT_FALSE(BtlAdapter_WaitCmd(s));
  EXPECT_EQ(s->state, BTL_ADAPTER_WAITING);
  // The low byte comes first: command 10, length 3, then the three data bytes, 7 bytes in all.
  const u8 block[] = {10, 0, 3, 0, 9, 8, 7};
  ASSERT_EQ(gNetLink.count, 1u);
  const NetLinkPacket &sent = gNetLink.packets[0];
  EXPECT_EQ(sent.command, BTLNET_CMD_SERVER_CMD);
  EXPECT_EQ(sent.to, 0) << "client 0's machine";
  ASSERT_EQ(sent.size, sizeof block) << "data length + 4";
  EXPECT_EQ(std::memcmp(sent.data, block, sizeof block), 0);
  netlink::DeliverAll(machines_);

  EXPECT_FALSE(BtlAdapter_WaitCmd(s)) << "no machine replied";
  const u8 answer = 0x55;
  // Machine 0 hosts both the server and client 0, and its own reply is needed as well as machine
  // 1's.
  EXPECT_TRUE(BtlNet_SendReply(&answer, 1)) << "the client's machine replies";
  netlink::DeliverAll(machines_);
  EXPECT_FALSE(BtlAdapter_WaitCmd(s)) << "machine 1 has not replied";
  // An empty reply still counts as machine 1 having answered.
  netlink::As(machines_.layer[1], [] { EXPECT_TRUE(BtlNet_SendReply(nullptr, 0)); });
  netlink::DeliverAll(machines_);
  EXPECT_TRUE(BtlAdapter_WaitCmd(s));
  u32 size = 0;
  const u8 *reply = (const u8 *)BtlAdapter_GetReturnData(s, &size);
  // The result is the one byte from client 0, the id this adapter serves, and not machine 1's
  // empty reply.
  ASSERT_EQ(size, 1u);
  EXPECT_EQ(reply[0], 0x55);
  BtlAdapter_SetIdle(s);
  const void *idle = nullptr;
  EXPECT_EQ(BtlNet_GetReply(0, &idle), 0u) << "idle resets the network replies";
  EXPECT_FALSE(BtlNet_AreRepliesReceived());
}

TEST_F(Adapter, NetworkClientTakesOnlyBlocksWhoseLengthFitsWhatArrived) {
  BtlAdapter_InitSystem(1);
  gBtlNetLayer = machines_.layer[1];
  int client;
  BtlAdapter *c = Make(&client, 1, BTL_ADAPTER_NETWORK);
  EXPECT_EQ(BtlAdapter_GetRecvCmd(c), 0u) << "nothing arrived";
  struct Case {
    const char *what;
    // The length written in the block's head, which may differ from the data that really arrives.
    u16 length;
    // The bytes that arrive, including the 4 of the head. Length 3 needs at least 7, so 7 and 9
    // pass; length 4 needs 8, so 7 is refused.
    u32 size;
    u32 command;  // 0: refused
  } cases[] = {
      {"length and payload agree", 3, 7, 8},
      {"payload longer than the length", 3, 9, 8},
      {"length passes the payload", 4, 7, 0},
      {"shorter than the head", 0, 3, 0},
      {"longer than an adapter holds", 3001, 3005, 0},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.what);
    // New layers for each case, so that no block from the case before is still waiting.
    Unlink();
    Link();
    gBtlNetLayer = machines_.layer[1];
    // The adapter outlives the relink, so its record of a refused block is reset by hand and each
    // case starts fresh.
    c->refusedRecv = 0;
    CaptureStderr();
    PutReceived(8, k.length, {4, 5, 6, 0, 0}, k.size);
    EXPECT_EQ(BtlAdapter_GetRecvCmd(c), k.command);
    // Starts as a non-null pointer, so the null checked below must have been written by the call.
    const void *data = &client;
    const u32 length = BtlAdapter_GetRecvData(c, &data);
    const std::string err = CapturedStderr();
    if (k.command) {
      ASSERT_EQ(length, k.length);
      EXPECT_EQ(((const u8 *)data)[0], 4);
      EXPECT_EQ(err, "");
    } else {
      EXPECT_EQ(length, 0u);
      EXPECT_EQ(data, nullptr);
      EXPECT_NE(err.find("dropped"), std::string::npos);
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line for the block, polled twice";
    }
  }
  const u8 reply[] = {1, 2};
  PutReceived(8, 0, {}, 4);
  // Empties the link of earlier packets, so the count of 1 below is the reply alone.
  netlink::TakeSent();
  EXPECT_TRUE(BtlAdapter_SetReturnData(c, reply, 2));
  ASSERT_EQ(gNetLink.count, 1u);
  EXPECT_EQ(gNetLink.packets[0].command, BTLNET_CMD_REPLY);
  EXPECT_EQ(gNetLink.packets[0].to, 0) << "the server's machine";
  EXPECT_EQ(gNetLink.packets[0].size, 2u);
  EXPECT_EQ(BtlAdapter_GetRecvCmd(c), 0u) << "the reply released the block";
}

TEST_F(Adapter, CommandDataPastTheAdapterIsRefusedWhole) {
  BtlAdapter_InitSystem(0);
  int server;
  BtlAdapter *s = Make(&server, 0, BTL_ADAPTER_LOCAL);
  std::vector<u8> big(BTL_ADAPTER_DATA_MAX + 1, 0xEE);
  // A valid command goes in first, to give the refused one something it could damage.
  BtlAdapter_SetCmd(s, 3, big.data(), 1);
  CaptureStderr();
  BtlAdapter_SetCmd(s, 8, big.data(), (u32)big.size());
  EXPECT_NE(CapturedStderr().find("refused"), std::string::npos);
  EXPECT_EQ(s->command, 3) << "the adapter stays as it was";
  EXPECT_EQ(s->sendSize, 1);
  // The limit itself is allowed, and a refusal does not stop the next command from being set.
  BtlAdapter_SetCmd(s, 8, big.data(), BTL_ADAPTER_DATA_MAX);
  EXPECT_EQ(s->sendSize, BTL_ADAPTER_DATA_MAX) << "the largest block fits";
  EXPECT_EQ(s->sendData[BTL_ADAPTER_DATA_MAX - 1], 0xEE);
}

// The largest block there is, a server command queue filled to its last
// byte (3000), goes from the server's machine to the client's whole: 3004
// bytes on the way, all 3000 taken by the client's queue. A byte more never
// leaves the server.
TEST_F(Adapter, AFullQueueTravelsWholeToTheOtherMachine) {
  BtlAdapter_InitSystem(1);
  BtlServerCmdQueue queue;
  BtlServerCmdQueue_Init(&queue);
  u32 n = 0;
  while (BtlServerCmdQueue_PutByte(&queue, (u8)(n * 13 + 5))) n++;
  ASSERT_EQ(n, 3000u) << "the queue's last byte";

  int server, client;
  BtlAdapter *s = Make(&server, 1, BTL_ADAPTER_NETWORK);
  BtlAdapter_SetCmd(s, 12, queue.buffer, queue.length);
  // False means that no reply has come yet; the state below shows that the block was sent.
  EXPECT_FALSE(BtlAdapter_WaitCmd(s));
  ASSERT_EQ(s->state, BTL_ADAPTER_WAITING) << "sent";
  ASSERT_EQ(gNetLink.count, 1u);
  EXPECT_EQ(gNetLink.packets[0].size, 3004u) << "head and data";
  // Capturing starts before delivery, so a complaint from the link or from either adapter would be
  // seen.
  CaptureStderr();
  netlink::DeliverAll(machines_);

  gBtlNetLayer = machines_.layer[1];
  // In network mode a second creation for id 1 gives an adapter of its own, so the data read here
  // must have crossed the link and not come from the server's object.
  BtlAdapter *c = Make(&client, 1, BTL_ADAPTER_NETWORK);
  EXPECT_EQ(BtlAdapter_GetRecvCmd(c), 12u);
  const void *data = nullptr;
  ASSERT_EQ(BtlAdapter_GetRecvData(c, &data), 3000u);
  EXPECT_EQ(std::memcmp(data, queue.buffer, 3000), 0);
  BtlServerCmdQueue copy;
  BtlServerCmdQueue_Setup(&copy, data, 3000);
  EXPECT_EQ(copy.length, 3000u) << "the client's queue takes it all";
  EXPECT_EQ(CapturedStderr(), "") << "nothing dropped or refused";

  // Back to the server's layer before its adapter is used again; SetIdle also resets that layer's
  // network replies.
  gBtlNetLayer = machines_.layer[0];
  BtlAdapter_SetIdle(s);
  std::vector<u8> more(3001, 1);
  CaptureStderr();
  BtlAdapter_SetCmd(s, 12, more.data(), 3001);
  EXPECT_NE(CapturedStderr().find("refused"), std::string::npos);
  EXPECT_EQ(s->state, BTL_ADAPTER_IDLE) << "nothing to send";
}

// A second network creation for an id makes its own adapter; the slot keeps
// the first, and only deleting the adapter it holds clears it.
TEST_F(Adapter, SecondNetworkCreationLeavesTheSlotToTheFirstInEitherDeleteOrder) {
  // Both delete orders are run, because the slot must be cleared by the adapter it holds and by no
  // other.
  for (bool firstGoesFirst : {true, false}) {
    SCOPED_TRACE(firstGoesFirst ? "the first deleted first" : "the second deleted first");
    BtlAdapter_InitSystem(1);
    int a, b;
    BtlAdapter *first = Make(&a, 3, BTL_ADAPTER_NETWORK);
    // This one asks for the local mode and still gets its own object, unlike two local creations
    // for one id, which share one.
    BtlAdapter *second = Make(&b, 3, BTL_ADAPTER_LOCAL);
    ASSERT_NE(first, second);
    EXPECT_EQ(second->owner, &b);
    EXPECT_EQ(BtlAdapter_GetSlot(3), first);
    if (firstGoesFirst) {
      Drop(first);
      EXPECT_EQ(BtlAdapter_GetSlot(3), nullptr);
      Drop(second);
      EXPECT_EQ(BtlAdapter_GetSlot(3), nullptr) << "the second never held the slot";
    } else {
      Drop(second);
      EXPECT_EQ(BtlAdapter_GetSlot(3), first) << "deleting the second leaves the slot";
      Drop(first);
      EXPECT_EQ(BtlAdapter_GetSlot(3), nullptr);
    }
    // Creation fills a slot only when it is empty, so this works in both passes only if the first
    // adapter's delete cleared it.
    BtlAdapter *third = Make(&a, 3, BTL_ADAPTER_NETWORK);
    EXPECT_EQ(BtlAdapter_GetSlot(3), third) << "an emptied slot takes the next";
    Drop(third);
  }
  EXPECT_EQ(BtlAdapter_GetSlot(4), nullptr) << "no slot past id 3";
}

}  // namespace btl_adapter_test
