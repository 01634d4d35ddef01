// The net system's start and end: the heaps it makes, the overlays of each
// device kind, the icon, the records it refuses, and its sending rules and
// aligned blocks before any link exists.
#include <string>
#include <vector>

#include "m1_net_test.h"
#include "m1/assert.h"
#include "m1/bmp_oam.h"

using namespace QZ_NS;

namespace {

// One log for callbacks and failed asserts together, so a single comparison checks both what
// happened and in which order.
std::vector<std::string> g_netCalls;
// A null message is logged as empty text, since building a std::string from null is undefined.
void NetAssertSeen(const char *, int, const char *message, u32) {
  g_netCalls.push_back(std::string("assert ") + (message ? message : ""));
}
void ExitSeen(void *work) { g_netCalls.push_back(std::string("exit ") + (const char *)work); }
void EndSeen(void *work) { g_netCalls.push_back(std::string("end ") + (const char *)work); }
void InitDoneSeen(void *work) { g_netCalls.push_back(std::string("init done ") + (const char *)work); }

// The context pointer handed to the net system. The callbacks print it as text, so "exit w" in the
// log also proves that the right pointer came back.
char g_work[] = "w";

class QjlNetTest : public m1test::M1NetTest {
 protected:
  void SetUp() override {
    M1NetTest::SetUp();
    g_netCalls.clear();
    QJL_DebugSetAssertFailCallback(NetAssertSeen);
  }
  // Deletes the icon even if a test stopped before its net exit, and unhooks the assert callback
  // so that later tests don't write to this log.
  void TearDown() override {
    WmIcon_Delete();
    QJL_DebugSetAssertFailCallback(nullptr);
    M1NetTest::TearDown();
  }
  // Starts from the shared record and adds the end callback and an icon position that the first
  // test reads back from the icon.
  static QJL_NetInitParam Record(u8 kind) {
    QJL_NetInitParam p = NetRecord(kind);
    p.endCallback = EndSeen;
    p.iconX = 8;
    p.iconY = 16;
    return p;
  }
  // Ending takes several frames after QJL_NetExit. The limit of ten makes a shutdown that hangs
  // fail the caller's QJL_NetIsEnded check instead of looping forever.
  static void RunUntilEnded() {
    for (int frame = 0; frame < 10 && !QJL_NetIsEnded(); frame++) NetFrames(1);
  }
};

TEST_F(QjlNetTest, AWirelessSystemStartsOverItsOverlayAndEndsWithItsHeaps) {
  // Taken before the start so that the end of the test can show the boot heap got back exactly
  // what the net heap took.
  const u32 bootFree = QJL_HeapGetFreeSize(12);
  const QJL_NetInitParam p = Record(NET_KIND_WIRELESS);
  QJL_NetInit(&p, InitDoneSeen, g_work);
  ASSERT_NE(QJL_NetGetSys(), nullptr);
  EXPECT_LT(QJL_HeapGetFreeSize(12), bootFree);  // the net heap lives in the boot heap
  EXPECT_TRUE(Loaded(14));
  EXPECT_EQ(QJL_NetGetGameCommandBase(), 12u);
  EXPECT_EQ(QJL_NetGetMachinePacketSize(), 38u);
  EXPECT_EQ(QJL_NetGetMaxConnectNum(), 2u);
  EXPECT_EQ(QJL_NetGetWork(), g_work);
  EXPECT_FALSE(QJL_NetIsInfrared());
  EXPECT_FALSE(QJL_NetIsWifi());
  EXPECT_TRUE(QJL_NetIsParent());  // no transport: machine 0
  ASSERT_NE(sWmIcon, nullptr);
  EXPECT_EQ(sWmIcon->x, 8);
  EXPECT_EQ(sWmIcon->y, 16);
  // The game table sits at the service id's base.
  EXPECT_FALSE(NetCommand_HasCallback(0x0C00));

  // The exit request removes the icon at once; the overlay and heaps go in the frames that follow.
  EXPECT_TRUE(QJL_NetExit(ExitSeen));
  EXPECT_EQ(sWmIcon, nullptr);
  RunUntilEnded();
  EXPECT_TRUE(QJL_NetIsEnded());
  EXPECT_TRUE(QJL_NetIsNotInitialized());
  // InitDoneSeen was passed to the start but is not in the log, as no link came up. The exit
  // callback runs before the record's end callback.
  EXPECT_EQ(g_netCalls, (std::vector<std::string>{"exit w", "end w"}));
  EXPECT_FALSE(Loaded(14));
  EXPECT_EQ(QJL_HeapGetFreeSize(12), bootFree);
  // Without a net system: nothing to end, and a step still answers 1.
  EXPECT_FALSE(QJL_NetExit(ExitSeen));
  EXPECT_TRUE(QJL_NetMainWhileWaiting());
  EXPECT_EQ(QJL_NetGetGameCommandBase(), 0u);
}

TEST_F(QjlNetTest, EachKindLoadsItsOverlaysAndItsHeap) {
  // Overlays that must be in and out while the kind runs, then the expected icon and mode flags.
  // The online rows list 10 and 11 as unloaded because those kinds push them out. The length of
  // the loaded list also matters: two or more entries mark an online kind for the parent heap
  // check below.
  struct Case {
    u8 kind;
    std::vector<s32> loaded, unloaded;
    BOOL icon, wifi, infrared;
  } cases[] = {
      {NET_KIND_ONLINE, {9, 13}, {10, 11, 114}, TRUE, TRUE, FALSE},
      {NET_KIND_ONLINE2, {9, 13}, {10, 11}, TRUE, TRUE, FALSE},
      {NET_KIND_ONLINE_EXTRA, {9, 13, 114}, {10, 11}, TRUE, FALSE, FALSE},
      {NET_KIND_INFRARED, {15}, {14}, FALSE, FALSE, TRUE},
      {NET_KIND_INFRARED_PAIRING, {15}, {14}, FALSE, FALSE, TRUE},
      {NET_KIND_WIRELESS2, {14}, {15}, TRUE, FALSE, FALSE},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    // Loaded beforehand so that the online kinds have something to unload and later restore.
    QJL_OvlLoad(10);
    QJL_OvlLoad(11);
    // Measured after the two loads and before the start, so only what the net system takes is
    // compared.
    const u32 parentFree = QJL_HeapGetFreeSize(1);
    const QJL_NetInitParam p = Record(c.kind);
    QJL_NetInit(&p, nullptr, g_work);
    ASSERT_NE(QJL_NetGetSys(), nullptr);
    for (s32 id : c.loaded) EXPECT_TRUE(Loaded(id)) << id;
    for (s32 id : c.unloaded) EXPECT_FALSE(Loaded(id)) << id;
    EXPECT_EQ(sWmIcon != nullptr, c.icon);
    if (c.icon) {
      // The variant goes with the wifi column: 1 for the two kinds that count as wifi, 0 for the
      // other two that have an icon.
      EXPECT_EQ(sWmIcon->variant, c.kind == NET_KIND_WIRELESS2 ? 0 : c.kind == NET_KIND_ONLINE_EXTRA ? 0 : 1);
    }
    EXPECT_EQ(QJL_NetIsWifi(), c.wifi);
    EXPECT_EQ(QJL_NetIsInfrared(), c.infrared);
    // The online kinds' device heap and the infrared pairing's record come
    // from the parent heap.
    EXPECT_EQ(QJL_HeapGetFreeSize(1) < parentFree, c.loaded.size() >= 2 || c.kind == NET_KIND_INFRARED_PAIRING);
    QJL_NetExit(nullptr);
    RunUntilEnded();
    ASSERT_TRUE(QJL_NetIsEnded());
    EXPECT_EQ(QJL_HeapGetFreeSize(1), parentFree);
    // The online kinds bring 10 and 11 back.
    EXPECT_TRUE(Loaded(10));
    EXPECT_TRUE(Loaded(11));
    for (s32 id : {9, 13, 14, 15, 114}) EXPECT_FALSE(Loaded(id)) << id;
    // Puts the overlays back as they were before the row, so the next one starts the same way.
    QJL_OvlUnload(10);
    QJL_OvlUnload(11);
  }
}

TEST_F(QjlNetTest, RecordsOutsideTheLayersBuffersAreRefused) {
  // The text is both the trace label and the exact assert message expected, so it must match the
  // net layer's wording. Each row breaks one limit and keeps the other values valid.
  struct Case {
    const char *what;
    u8 kind, machines, sendSize;
  } cases[] = {
      {"its device kind is unknown", 7, 2, 38},
      {"it asks for more than 8 machines", NET_KIND_WIRELESS, 9, 38},
      {"its infrared packets are above 128 bytes", NET_KIND_INFRARED, 2, 129},
      {"its packets are below 12 bytes", NET_KIND_WIRELESS, 2, 11},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    g_netCalls.clear();
    QJL_NetInitParam p = Record(c.kind);
    p.maxConnections = c.machines;
    p.maxSendSize = c.sendSize;
    QJL_NetInit(&p, nullptr, g_work);
    EXPECT_EQ(QJL_NetGetSys(), nullptr);
    EXPECT_EQ(g_netCalls, std::vector<std::string>{std::string("assert ") + c.what});
    // A refused record leaves no overlay behind, whether wireless or infrared.
    EXPECT_FALSE(Loaded(14));
    EXPECT_FALSE(Loaded(15));
  }
  // The edges themselves are taken: 8 machines, 128-byte infrared, 12 bytes.
  QJL_NetInitParam p = Record(NET_KIND_INFRARED);
  p.maxConnections = 8;
  p.maxSendSize = 128;
  QJL_NetInit(&p, nullptr, g_work);
  ASSERT_NE(QJL_NetGetSys(), nullptr);
  // A second start while one runs leaves the first as it is.
  g_netCalls.clear();
  QJL_NetInitParam second = Record(NET_KIND_WIRELESS);
  // 12 bytes is the smallest size accepted, so the record is valid by itself and only the running
  // system can be the reason for the refusal.
  second.maxSendSize = 12;
  QJL_NetInit(&second, nullptr, g_work);
  EXPECT_EQ(g_netCalls, std::vector<std::string>{"assert a net system is already running"});
  // Still infrared, although the second record asked for wireless.
  EXPECT_TRUE(QJL_NetIsInfrared());
  QJL_NetExit(nullptr);
  RunUntilEnded();
  EXPECT_TRUE(QJL_NetIsEnded());
}

TEST_F(QjlNetTest, SendingBeforeNegotiationAndToMachineSeven) {
  const QJL_NetInitParam p = Record(NET_KIND_WIRELESS);
  QJL_NetInit(&p, nullptr, g_work);
  const u8 data[4] = {1, 2, 3, 4};
  // Game commands need a negotiated handle; none is before a link.
  EXPECT_FALSE(QJL_NetSendCommandToMachine(NetHandle_GetOwn(), 1, 17, 4, data, FALSE, FALSE, FALSE));
  // The same rule by bit mask. 0x0C01 is 12 * 256 + 1, a command in the game table at base 12.
  EXPECT_FALSE(QJL_NetSendCommandToBits(NetHandle_GetOwn(), 0x02, 0x0C01, 4, data, FALSE, FALSE, FALSE));
  // A send that comes too early only answers FALSE; it is no assert, unlike the machine number
  // below.
  EXPECT_TRUE(g_netCalls.empty());
  EXPECT_FALSE(QJL_NetSendCommandToMachine(NetHandle_GetOwn(), 7, 16, 4, data, FALSE, FALSE, FALSE));
  EXPECT_EQ(g_netCalls, std::vector<std::string>{"assert no such machine to send to"});
  QJL_NetExit(nullptr);
  RunUntilEnded();
}

TEST_F(QjlNetTest, AlignedBlocksKeepTheirStartBelowThem) {
  const u16 before = QJL_HeapGetAllocationCount(1);
  // Sizes on both sides of the 32-byte step, and 0, which must still give an aligned block that
  // can be freed.
  for (u32 size : {0u, 1u, 31u, 32u, 100u}) {
    u8 *p = (u8 *)allocConfigVQHSoftwareFeature(1, size, "t", 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ((uintptr_t)p % 32, 0u) << size;
    u8 *start;
    // The 8 bytes under the block hold the address of the real allocation. The aligned pointer is
    // not what the heap handed out, so this is what a free has to go by.
    std::memcpy(&start, p - 8, sizeof start);
    EXPECT_LE(start + 8, p);
    // 8 bytes for the stored address plus at most 32 to reach the next boundary.
    EXPECT_LE(p - start, 40);
    // Fills the whole block before the free; the address stored below it must stay intact.
    std::memset(p, 0xAB, size);
    QJL_NetFreeAligned32(p);
  }
  // Null is accepted and does nothing, so the count still matches.
  QJL_NetFreeAligned32(nullptr);
  EXPECT_EQ(QJL_HeapGetAllocationCount(1), before);
}

} // namespace
