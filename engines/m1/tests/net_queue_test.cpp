// The net layer's byte ring and send queue: what a ring holds, how queued
// commands pack into payloads and where a command is cut.
#include <string>
#include <vector>

#include "m1_test.h"
#include "m1/assert.h"
#include "m1/net_queue.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace {

// A function-local static, because the assert callback is a plain function with no context to
// carry a list. It outlives each test, so SetUp has to empty it.
std::vector<std::string> &NetAsserts() {
  static std::vector<std::string> seen;
  return seen;
}
// A null message is stored as an empty string, since building a std::string from null is
// undefined. The assert still counts.
void RecordNetAssert(const char *, int, const char *message, u32) { NetAsserts().push_back(message ? message : ""); }

class NetQueueTest : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    NetAsserts().clear();
    QJL_DebugSetAssertFailCallback(RecordNetAssert);
  }
  void TearDown() override {
    // The recorder comes off before the base class tears down, so nothing raised from there on
    // lands in the list.
    QJL_DebugSetAssertFailCallback(nullptr);
    M1Test::TearDown();
  }
  // One payload of `size` bytes filled from the queue; the result and what
  // the cursor left.
  std::vector<u8> Fill(NetQueue *q, u16 size, BOOL *whole = nullptr, u16 *left = nullptr) {
    // The 0xEE filler makes a byte the queue skipped show up in the comparison.
    std::vector<u8> out(size, 0xEE);
    NetQueueCursor c{out.data(), size};
    const BOOL r = NetQueue_FillBuffer(q, &c);
    if (whole) *whole = r;
    if (left) *left = c.remaining;
    // After a cut, remaining holds the marker NET_QUEUE_CUT and not a byte count, so the payload
    // is kept at full size. Otherwise the unused tail goes: size 40 with 10 left gives 30 bytes.
    if (c.remaining != NET_QUEUE_CUT) out.resize(size - c.remaining);
    return out;
  }
  // The five bytes before each command's data, high byte first: command 0x0C01 with 10 bytes to
  // 255 is 0C 01 00 0A FF.
  static std::vector<u8> Header(u16 command, u16 size, u8 destination) {
    return {(u8)(command >> 8), (u8)command, (u8)(size >> 8), (u8)size, destination};
  }
  static std::vector<u8> Bytes(u32 n, u8 from) {
    std::vector<u8> v(n);
    for (u32 i = 0; i < n; i++) v[i] = (u8)(from + i);
    return v;
  }
  static std::vector<u8> Cat(std::vector<std::vector<u8>> parts) {
    std::vector<u8> v;
    for (auto &p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
  }
  // Backs every ring here; each test hands over only as many bytes as its ring should have, so no
  // size may pass 2048.
  u8 storage_[2048] = {};
  NetRingBuff ring_{};
};

TEST_F(NetQueueTest, ARingOfSixteenHoldsFifteenOnlyWhenEmpty) {
  NetRingBuff_Init(&ring_, storage_, 16);
  const std::vector<u8> data = Bytes(16, 1);
  NetRingBuff_Write(&ring_, data.data(), 16);  // never fits: the ring is unchanged
  EXPECT_EQ(NetRingBuff_GetUsedSize(&ring_), 0u);
  NetRingBuff_Write(&ring_, data.data(), 15);
  EXPECT_EQ(NetRingBuff_GetUsedSize(&ring_), 15u);
  // One byte still counts as free, yet the one-byte write below is refused: a write must be
  // smaller than the free size.
  EXPECT_EQ(NetRingBuff_GetFreeSize(&ring_), 1u);
  EXPECT_EQ(NetRingBuff_CalcFreeSize(&ring_), 1u);
  NetRingBuff_Write(&ring_, data.data(), 1);  // full: refused
  EXPECT_EQ(NetRingBuff_GetUsedSize(&ring_), 15u);

  // Around the end: the free count agrees by both formulas.
  u8 out[16] = {};
  EXPECT_EQ(NetRingBuff_Read(&ring_, out, 10, 16), 10u);
  EXPECT_EQ(out[9], 10);
  // Five bytes are left after the read, from 10 to 15. Eight more run past 16 and end at 7, below
  // the start, for 13 used and 3 free.
  NetRingBuff_Write(&ring_, data.data(), 8);
  EXPECT_LT(ring_.end, ring_.start);
  EXPECT_EQ(NetRingBuff_GetUsedSize(&ring_), 13u);
  EXPECT_EQ(NetRingBuff_GetFreeSize(&ring_), 3u);
  EXPECT_EQ(NetRingBuff_CalcFreeSize(&ring_), 3u);
  EXPECT_EQ(NetRingBuff_Peek(&ring_, out, 16, 6), 6u);  // the limit
  EXPECT_EQ(NetRingBuff_GetUsedSize(&ring_), 13u);
  EXPECT_EQ(NetRingBuff_Read(&ring_, out, 16, 16), 13u);  // stops at the end
  EXPECT_EQ(std::vector<u8>(out, out + 13), Cat({Bytes(5, 11), Bytes(8, 1)}));
  EXPECT_TRUE(NetAsserts().empty());
}

TEST_F(NetQueueTest, BigEndianReadsAndAnEmptyRing) {
  NetRingBuff_Init(&ring_, storage_, 8);
  const u8 b[] = {0x12, 0x34, 0x56};
  NetRingBuff_Write(&ring_, b, 3);
  EXPECT_EQ(NetRingBuff_ReadU16(&ring_), 0x1234);
  EXPECT_EQ(NetRingBuff_ReadByte(&ring_), 0x56);
  // Reading the empty ring gives 0, and the test ends with a single assert recorded.
  EXPECT_EQ(NetRingBuff_ReadByte(&ring_), 0);
  EXPECT_EQ(NetAsserts().size(), 1u);
}

TEST_F(NetQueueTest, TwoCommandsFitAndTheThirdOpensTheNextPayload) {
  NetRingBuff_Init(&ring_, storage_, 1500);
  NetQueue q;
  NetQueue_Init(&q, 100, &ring_, 0);
  const auto a = Bytes(10, 0x10), b = Bytes(10, 0x20), c = Bytes(30, 0x40);
  ASSERT_TRUE(NetQueue_Push(&q, 0x0C01, a.data(), 10, TRUE, 255));
  // Pushed without a copy, so b must stay alive and unchanged until the payload is filled.
  ASSERT_TRUE(NetQueue_Push(&q, 0x0C02, b.data(), 10, FALSE, 0x02));
  ASSERT_TRUE(NetQueue_Push(&q, 0x0C03, c.data(), 30, TRUE, 0x80));
  EXPECT_EQ(NetQueue_CountEntries(&q), 3u);
  BOOL whole = FALSE;
  u16 left = 0;
  // Each command takes 5 + 10 bytes, so 30 of 40 are used. The third needs 35; it is not split
  // into the 10 left over, as it fits whole in the next payload.
  EXPECT_EQ(Fill(&q, 40, &whole, &left), Cat({Header(0x0C01, 10, 255), a, Header(0x0C02, 10, 2), b}));
  EXPECT_TRUE(whole);
  EXPECT_EQ(left, 10);
  EXPECT_TRUE(NetQueue_HasCommand(&q, 0x0C03));
  EXPECT_FALSE(NetQueue_HasCommand(&q, 0x0C01));
  // In a payload of its own it fits whole with its header (35 of 40).
  EXPECT_EQ(Fill(&q, 40, &whole), Cat({Header(0x0C03, 30, 0x80), c}));
  EXPECT_TRUE(whole);
  EXPECT_TRUE(NetQueue_IsEmpty(&q));
  EXPECT_EQ(Fill(&q, 40), std::vector<u8>{});
  NetQueue_Free(&q);
}

TEST_F(NetQueueTest, ACommandCutOverThreePayloadsCarriesOneHeader) {
  NetRingBuff_Init(&ring_, storage_, 1500);
  NetQueue q;
  NetQueue_Init(&q, 4, &ring_, 0);
  const auto big = Bytes(50, 0);
  const auto tail = Bytes(4, 0xA0);
  // Both passes share one queue, so each must leave it empty for the next.
  for (BOOL copy : {TRUE, FALSE}) {
    SCOPED_TRACE(copy ? "copied" : "the caller's bytes");
    ASSERT_TRUE(NetQueue_Push(&q, 0x0C05, big.data(), 50, copy, 255));
    ASSERT_TRUE(NetQueue_Push(&q, 0x0C06, tail.data(), 4, copy, 255));
    BOOL whole = TRUE;
    u16 left = 0;
    // With its header the command needs 55 bytes, more than any payload of 20, so it is cut: 15
    // data bytes here, 20 in the next, 15 in the last.
    EXPECT_EQ(Fill(&q, 20, &whole, &left), Cat({Header(0x0C05, 50, 255), Bytes(15, 0)}));
    EXPECT_FALSE(whole);
    EXPECT_EQ(left, NET_QUEUE_CUT);
    EXPECT_TRUE(NetQueue_HasCommand(&q, 0x0C05));  // partly written, still queued
    EXPECT_EQ(Fill(&q, 20, &whole, &left), Bytes(20, 15));
    EXPECT_FALSE(whole);
    // The rest ends the command; the next one fits behind it.
    EXPECT_EQ(Fill(&q, 40, &whole, &left), Cat({Bytes(15, 35), Header(0x0C06, 4, 255), tail}));
    EXPECT_TRUE(whole);
    EXPECT_EQ(left, 16);
    EXPECT_TRUE(NetQueue_IsEmpty(&q));
  }
  NetQueue_Free(&q);
}

TEST_F(NetQueueTest, PushesTheQueueRefuses) {
  NetRingBuff_Init(&ring_, storage_, 32);
  NetQueue q;
  NetQueue_Init(&q, 2, &ring_, 0);
  const auto d = Bytes(40, 0);
  EXPECT_FALSE(NetQueue_Push(&q, 20, d.data(), 27, TRUE, 255));  // 27 + 5 does not fit in 32
  EXPECT_EQ(NetRingBuff_GetUsedSize(&ring_), 0u);
  EXPECT_TRUE(NetQueue_Push(&q, 20, d.data(), 26, TRUE, 255));
  // Forty bytes pass although the ring has 32 and 31 are taken: an uncopied command uses an entry
  // but no ring space.
  EXPECT_TRUE(NetQueue_Push(&q, 21, d.data(), 40, FALSE, 255));
  EXPECT_FALSE(NetQueue_Push(&q, 22, d.data(), 1, FALSE, 255));  // no free entry
  EXPECT_EQ(NetAsserts().size(), 2u);
  EXPECT_FALSE(NetQueue_Push(&q, 22, d.data(), 0x10000, FALSE, 255));  // beyond what a header holds
  // Clearing gives back the entries but keeps the ring attached, so the queue takes pushes again
  // without a new init.
  NetQueue_Clear(&q);
  EXPECT_TRUE(NetQueue_IsEmpty(&q));
  EXPECT_EQ(q.ring, &ring_);
  EXPECT_TRUE(NetQueue_Push(&q, 22, d.data(), 1, FALSE, 255));
  EXPECT_EQ(NetQueue_CountEntries(&q), 1u);
  NetQueue_Free(&q);
}

} // namespace
