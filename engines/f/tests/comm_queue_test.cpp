// The link's byte rings, its command queue packing messages into packets,
// the comm-type tables and the command tables.
#include "f/comm_system.h"

#include <cstring>
#include <vector>

#include "f/heap.h"
#include "fkit.h"
#include "system_fixture.h"

using namespace QZ_NS;

namespace f_comm_queue_test {

using Bytes = std::vector<u8>;

// A feature's commands: 22 takes 3 bytes, 23 any size, 24 a large one
// collected into a buffer.
struct Seen {
  // Size is kept as the handler received it. Recv leaves data empty for a null pointer, so a null
  // and an empty payload look alike here.
  int netId, size;
  Bytes data;
  void *context;
};
// Recv is a plain function and reaches the running test's record through this pointer without a
// null check, so SetUp must set it before a command is delivered.
std::vector<Seen> *gSeen;
u8 gHuge[64];
// HugeBuffer stores the size it was asked for here, so a test can see that the message's size
// reached it.
int gHugeAsked;
void Recv(int netId, int size, void *data, void *context) {
  const u8 *p = (const u8 *)data;
  gSeen->push_back({netId, size, p ? Bytes(p, p + size) : Bytes{}, context});
}
int Three(void) { return 3; }
void *HugeBuffer(int, void *, int size) {
  gHugeAsked = size;
  return gHuge;
}
// Entry i serves command 22 + i, as handler, size function and buffer function. A null buffer
// function means the command has no receive buffer of its own.
CommCmdTable gFeature[3] = {{Recv, Three, nullptr}, {Recv, CommPacketSizeOf_Variable, nullptr},
                            {Recv, CommPacketSizeOf_Variable, HugeBuffer}};

// Installs the three commands for each test with the fixture itself as their context, so a test
// can check that the pointer comes back unchanged. The command manager lives inside the comm
// heap's lifetime: set up after the heap is created, freed before it is destroyed.
class CommQueue : public ftest::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    ASSERT_TRUE(Heap_Create(3, HEAP_COMM, 0x4000));
    gSeen = &seen_;
    CommCmd_Init(gFeature, 3, this);
  }
  void TearDown() override {
    CommCmd_Free();
    Heap_Destroy(HEAP_COMM);
    gSeen = nullptr;
    SystemTest::TearDown();
  }
  std::vector<Seen> seen_;
};

TEST_F(CommQueue, ARingKeepsOneByteFreeAndShowsOnlyWhatIsPublished) {
  u8 area[264];
  CommRing ring;
  CommRing_Init(&ring, area, sizeof area);
  Bytes data(263, 0x5A);
  // With 264 bytes of room the most a ring accepts is 263, since a full ring would otherwise have
  // equal read and write positions and look empty.
  CommRring_Write(&ring, data.data(), 264);
  EXPECT_EQ(ring.writePos, 0) << "a write of the whole room is refused";
  CommRring_Write(&ring, data.data(), 263);
  EXPECT_EQ(CommRing_DataSize(&ring), 0) << "not published yet";
  u8 out[300];
  // Peek is bound by the published end too, so written bytes stay hidden from it until
  // CommRing_UpdateEndPos.
  EXPECT_EQ(CommRing_Peek(&ring, out, 10), 0);
  CommRing_UpdateEndPos(&ring);
  EXPECT_EQ(CommRing_DataSize(&ring), 263);
  EXPECT_EQ(CommRing_RemainingSize(&ring), 1);
  // One byte still counts as room, but it is the one kept free, so even a one-byte write is
  // refused and publishing afterwards moves nothing.
  CommRring_Write(&ring, data.data(), 1);
  CommRing_UpdateEndPos(&ring);
  EXPECT_EQ(CommRing_DataSize(&ring), 263) << "a full ring takes no more";
  EXPECT_EQ(CommRing_Read(&ring, out, 300), 263) << "a read stops at the end";
  EXPECT_EQ(CommRing_ReadByte(&ring), 0);
  // Across the wrap.
  const u8 tail[5] = {1, 2, 3, 4, 5};
  // 263 bytes have gone through, so this write puts one byte in the last place and the other four
  // at the start of the area.
  CommRring_Write(&ring, tail, 5);
  CommRing_UpdateEndPos(&ring);
  EXPECT_EQ(CommRing_Read(&ring, out, 5), 5);
  EXPECT_EQ(Bytes(out, out + 5), Bytes(tail, tail + 5));
}

TEST_F(CommQueue, MessagesPackInOrderSplitAndWaitWhole) {
  u8 area[264];
  CommRing ring;
  CommRing_Init(&ring, area, sizeof area);
  CommQueueMan q;
  CommQueueMan_Init(&q, 20, &ring);
  const u8 a[3] = {0xA1, 0xA2, 0xA3}, big[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_FALSE(CommQueue_Write(&q, 0, a, 0, TRUE)) << "command 0 marks a free slot";
  // Size 0 is enough for command 22, whose length of 3 comes from its table entry; command 23 must
  // be given its size.
  ASSERT_TRUE(CommQueue_Write(&q, 22, a, 0, TRUE));
  ASSERT_TRUE(CommQueue_Write(&q, 23, big, 10, TRUE));
  ASSERT_TRUE(CommQueue_Write(&q, 23, nullptr, 0, FALSE));
  EXPECT_TRUE(CommQueueMan_IsCmdInQueue(&q, 23));
  // Splitting allowed: 22's four bytes, then 23's header and 6 of its 10.
  u8 p[11];
  EXPECT_FALSE(CommQueue_Pack(&q, p, 11, TRUE));
  // 22 takes 1 + 3 bytes and 23's header 3 (command, then size with the high byte first), so 4
  // payload bytes fit in the 11 and 6 are left for the next packet.
  EXPECT_EQ(Bytes(p, p + 11), (Bytes{22, 0xA1, 0xA2, 0xA3, 23, 0, 10, 0, 1, 2, 3}));
  // The rest, then the empty variable message as its command byte and two
  // zero size bytes, padding after.
  u8 r[11];
  EXPECT_TRUE(CommQueue_Pack(&q, r, 11, TRUE));
  EXPECT_EQ(Bytes(r, r + 11), (Bytes{4, 5, 6, 7, 8, 9, 23, 0, 0, 0xEE, 0xEE}));
  EXPECT_TRUE(CommQueue_IsEmpty(&q));
  // A header that does not fit the room left waits whole.
  ASSERT_TRUE(CommQueue_Write(&q, 22, a, 0, TRUE));
  ASSERT_TRUE(CommQueue_Write(&q, 23, big, 2, TRUE));
  u8 s[6];
  // After 22's four bytes two are left, too few for a three-byte header. The result is still TRUE:
  // it says no message was cut, not that the queue is empty.
  EXPECT_TRUE(CommQueue_Pack(&q, s, 6, TRUE));
  EXPECT_EQ(Bytes(s, s + 6), (Bytes{22, 0xA1, 0xA2, 0xA3, 0xEE, 0xEE}));
  // Without splitting, only the first message of a packet may be cut.
  ASSERT_TRUE(CommQueue_Write(&q, 22, a, 0, TRUE));
  int used = -1;
  u8 t[8];
  // 23 takes 3 + 2 = 5 bytes and leaves 3, while 22 needs 4. The used count leaves out the
  // padding.
  EXPECT_TRUE(CommQueue_PackCounted(&q, t, 8, FALSE, &used));
  EXPECT_EQ(used, 5);
  EXPECT_EQ(Bytes(t, t + 8), (Bytes{23, 0, 2, 0, 1, 0xEE, 0xEE, 0xEE})) << "22 waits for the next packet";
  EXPECT_FALSE(CommQueue_IsEmpty(&q));
  CommQueueMan_Delete(&q);
}

TEST_F(CommQueue, AFullQueueOrRingRefusesAndChangesNothing) {
  u8 area[16];
  CommRing ring;
  CommRing_Init(&ring, area, sizeof area);
  CommQueueMan q;
  CommQueueMan_Init(&q, 2, &ring);
  const u8 big[12] = {};
  EXPECT_FALSE(CommQueue_Write(&q, 23, big, 13, TRUE)) << "n + 3 reaches the ring's room";
  EXPECT_TRUE(CommQueue_Write(&q, 23, big, 12, TRUE));
  // Only the payload goes into the ring; the 3 in the size check is not stored. 12 + 3 = 15 stays
  // under 16, 13 + 3 does not.
  EXPECT_EQ(CommRing_DataSize(&ring), 12);
  EXPECT_TRUE(CommQueue_Write(&q, 22, big, 0, FALSE));
  EXPECT_FALSE(CommQueue_Write(&q, 22, big, 0, FALSE)) << "both slots taken";
  CommQueueMan_Reset(&q);
  EXPECT_TRUE(CommQueue_IsEmpty(&q));
  CommQueueMan_Delete(&q);
}

TEST_F(CommQueue, CommTypeTablesComeFromTheKitAndStayWithinEightPlayers) {
  for (int type = 0; type < 37; type++) {
    // The kit's maximum is capped at 7, the other machines beside one's own, which makes eight
    // players; the minimum is taken as it is.
    const int want = fkit::KitCommMaxMachines((u32)type);
    EXPECT_EQ(CommLocal_MaxMachines(type), want > 7 ? 7 : want) << type;
    EXPECT_EQ(CommLocal_MinMachines(type), fkit::KitCommMinMachines((u32)type)) << type;
  }
  const struct {
    int type;
    BOOL wifi, peer, match, union_, shortLife;
  } cases[] = {{0, 0, 0, 0, 0, 0},  {1, 0, 0, 0, 0, 1},  {7, 0, 0, 0, 1, 0},  {8, 0, 0, 0, 0, 1},
               {19, 1, 0, 1, 0, 0}, {24, 1, 0, 0, 0, 0}, {26, 0, 0, 0, 1, 0}, {29, 1, 1, 0, 0, 0},
               {34, 1, 0, 1, 0, 0}, {35, 1, 1, 0, 0, 0}, {36, 1, 0, 0, 0, 0}};
  for (const auto &c : cases) {
    EXPECT_EQ(CommLocal_IsWifiGroup(c.type), c.wifi) << c.type;
    EXPECT_EQ(CommLocal_IsWifiPeerToPeer(c.type), c.peer) << c.type;
    EXPECT_EQ(CommLocal_IsWifiMatchType(c.type), c.match) << c.type;
    EXPECT_EQ(CommLocal_IsUnionType(c.type), c.union_) << c.type;
    EXPECT_EQ(CommLocal_NeedsShortLifetime(c.type), c.shortLife) << c.type;
  }
}

TEST_F(CommQueue, CommandsFindTheirSizesBuffersAndContext) {
  EXPECT_EQ(CommCmd_PacketSizeOf(8), 0);
  EXPECT_EQ(CommCmd_PacketSizeOf(9), 0);
  EXPECT_EQ(CommCmd_PacketSizeOf(3), 104);
  EXPECT_EQ(CommCmd_PacketSizeOf(20), 70);
  EXPECT_EQ(CommCmd_PacketSizeOf(22), 3);
  EXPECT_EQ(CommCmd_PacketSizeOf(23), (int)COMM_SIZE_VARIABLE);
  // 25 - 22 = 3 equals the installed count, so the last valid command is 24.
  EXPECT_EQ(CommCmd_PacketSizeOf(25), 0) << "past the installed table";
  u8 b[3] = {7, 8, 9};
  CommCmd_Callback(2, 22, 3, b);
  CommCmd_Callback(2, 8, 0, nullptr);
  CommCmd_Callback(2, 25, 0, nullptr);
  ASSERT_EQ(seen_.size(), 1u) << "8 and 25 are dropped";
  EXPECT_EQ(seen_[0].netId, 2);
  EXPECT_EQ(seen_[0].data, (Bytes{7, 8, 9}));
  EXPECT_EQ(seen_[0].context, (void *)this);
  EXPECT_FALSE(CommCmd_HasRecvBuffer(22));
  EXPECT_TRUE(CommCmd_HasRecvBuffer(24));
  EXPECT_FALSE(CommCmd_HasRecvBuffer(25));
  // Arguments are the command, the net id and the size; the 40 bytes asked for fit the 64 of
  // gHuge.
  EXPECT_EQ(CommCmd_GetRecvBuffer(24, 1, 40), (void *)gHuge);
  EXPECT_EQ(gHugeAsked, 40);
  EXPECT_EQ(CommCmd_GetRecvBuffer(22, 1, 3), nullptr);
}

// No feature sends 13; the handlers answer it: 14 drops the feature's
// table, 15 takes the acknowledgement back.
TEST_F(CommQueue, ATableResetDropsTheFeaturesCommands) {
  CommCmd_Callback(0, 13, 0, nullptr);
  ASSERT_TRUE(sCommCmdManager);
  EXPECT_EQ(sCommCmdManager->resetAck[0], 1);
  CommCmd_Callback(0, 14, 0, nullptr);
  EXPECT_EQ(sCommCmdManager->table, nullptr);
  EXPECT_EQ(CommCmd_PacketSizeOf(22), 0);
  // With the table gone 22 has neither size nor handler, so the call is dropped without reaching
  // Recv.
  u8 b[3] = {};
  CommCmd_Callback(1, 22, 3, b);
  EXPECT_TRUE(seen_.empty());
  CommCmd_Callback(0, 15, 0, nullptr);
  EXPECT_EQ(sCommCmdManager->resetAck[0], 0);
  // TearDown calls this again, so freeing must work with no manager present.
  CommCmd_Free();
  EXPECT_EQ(sCommCmdManager, nullptr);
  CommCmd_Callback(1, 22, 3, b);
  EXPECT_EQ(CommCmd_PacketSizeOf(22), 0) << "no manager";
  EXPECT_TRUE(seen_.empty());
}

}  // namespace f_comm_queue_test
