// Gift data from distribution beacons: which beacons are kept, when the
// data is whole, and what reaches the caller's buffer; the infrared
// receiver's buffer and its handlers.
#include <cstring>
#include <vector>

#include "m2_test.h"
#include "m2/assert.h"
#include "m2/delivery.h"
#include "host/asset.h"
#include "m2/edition.h"
#include "m2/qjl_net.h"
#include "m2/random.h"

// Its names clash with other units of its batch.
namespace delivery_test {

using namespace QZ_NS;
using m2test::M2Test;

namespace {
// Stands in for the radio. The wraps below read and change it, and the tests fill it and look at
// what the receiver did to it. `present` must be as long as `slots`, since the lookup checks the
// index against `slots` alone.
struct Air {
  bool on = false;
  std::vector<DeliveryBeaconChunk> slots;  // what each slot shows
  std::vector<bool> present;
  int removedAll = 0;
  int target = -1;
} gAir;
} // namespace

// The linker's --wrap option sends calls of the mangled name to __wrap_ and keeps the real
// function reachable as __real_.
extern "C" const void *__real__ZN3kav23NetWhpipe_GetBeaconDataEj(u32);
extern "C" const void *__wrap__ZN3kav23NetWhpipe_GetBeaconDataEj(u32 slot) {
  if (!gAir.on) return __real__ZN3kav23NetWhpipe_GetBeaconDataEj(slot);
  // A removed slot reads as null, just like an index past the end.
  return slot < gAir.slots.size() && gAir.present[slot] ? &gAir.slots[slot] : nullptr;
}
// Only the flag is cleared. The slot keeps its index, so a test can check afterwards which beacons
// were removed.
extern "C" void __wrap__ZN3kav22NetWhpipe_RemoveBeaconEj(u32 slot) {
  if (slot < gAir.present.size()) gAir.present[slot] = false;
}
extern "C" void __wrap__ZN3kav26NetWhpipe_RemoveAllBeaconsEv(void) {
  gAir.removedAll++;
  gAir.present.assign(gAir.present.size(), false);
}
extern "C" void __wrap__ZN3kav23NetWhpipe_SetScanTargetEj(u32 slot) { gAir.target = (int)slot; }

namespace {

int gAsserts;
// Counts instead of stopping, so a test can provoke an assertion and go on.
void CountAssert(const char *, int, const char *) { gAsserts++; }

class Delivery : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    // The receivers' network layer stays off: the beacons come by the wraps.
    for (const char *name : {"delivery_sDeliveryBeaconNetInit", "delivery_sDeliveryIrcNetInit"}) {
      u32 size = 0;
      // The record is changed in place, so this must come before a receiver starts.
      if (auto *init = (QJL_NetInitData *)PORT_AssetTestFind(kGameCode, name, &size)) init->netHeap = 0;
    }
    initTableArea(0);
    gAir = Air{};
    gAir.on = true;
    gAsserts = 0;
    QJL_DebugSetAssertFailCallback(CountAssert);
    std::memset(&setup_, 0, sizeof setup_);
    setup_.deliveryId = 9;
    // Chunk() matches this entry: kind 2, and kind bits 0x800001, which share 0x800000 with it.
    setup_.entries[0] = {720, out_, 2, 0x800000};
    setup_.entryCount = 1;
    // The filler shows where writing stopped: at offset 720 the plain data would have 0xB1 (720 *
    // 7 + 1 = 5041, low byte 177), not 0xEE.
    std::memset(out_, 0xEE, sizeof out_);
    for (u32 i = 0; i < sizeof plain_; i++) plain_[i] = (u8)(i * 7 + 1);
  }
  void TearDown() override {
    QJL_DebugSetAssertFailCallback(nullptr);
    gAir.on = false;
    M2Test::TearDown();
  }
  // Chunk k (from 1) of the plain data as a distributor sends it.
  DeliveryBeaconChunk Chunk(u32 k, u32 count, u8 group = 4) const {
    DeliveryBeaconChunk c;
    std::memset(&c, 0, sizeof c);
    c.seed = 0x1000 + k;
    const u32 from = (k - 1) * DELIVERY_CHUNK_DATA;
    // Past the plain data the chunk is zeros. That covers number 19, and also 0, whose offset
    // wraps to just below 2^32 and stays there for the whole chunk.
    for (u32 i = 0; i < DELIVERY_CHUNK_DATA; i++) c.data[i] = from + i < sizeof plain_ ? plain_[from + i] : 0;
    decryptData(c.data, DELIVERY_CHUNK_DATA, c.seed);
    // The checksum covers the scrambled bytes, so it has to follow decryptData.
    c.crc = getCRC16(c.data, DELIVERY_CHUNK_DATA);
    c.chunkNo = (u8)k;
    c.chunkCount = (u8)count;
    c.group = group;
    c.kind = 2;
    c.kindBits = 0x800001;
    return c;
  }
  // Replaces everything on the air; removals from the frame before are forgotten.
  void Show(std::vector<DeliveryBeaconChunk> chunks) {
    gAir.slots = std::move(chunks);
    gAir.present.assign(gAir.slots.size(), true);
  }
  // Changes to setup_ must be made before this call. The caller ends the receiver with
  // DeliveryBeacon_End.
  DeliveryBeacon *Started() {
    DeliveryBeacon *w = DeliveryBeacon_Init(&setup_);
    EXPECT_TRUE(DeliveryBeacon_RecvStart(w));
    DeliveryBeacon_OnNetInit(w);  // the network layer is ready
    return w;
  }
  DeliverySetup setup_;
  u8 out_[1600];
  // 18 chunks of 84 bytes, as many as the receiver has slots.
  u8 plain_[1512];
};

TEST_F(Delivery, NineChunksMakeTheData) {
  DeliveryBeacon *w = Started();
  EXPECT_FALSE(DeliveryBeacon_IsAnyReceived(w));
  // They arrive out of order, one a frame (the receiver drops the rest
  // after each one it keeps).
  for (u32 k : {3u, 1u, 9u, 2u, 4u, 5u, 6u, 8u}) {
    Show({Chunk(k, 9)});
    DeliveryBeacon_Main(w, nullptr);
    EXPECT_TRUE(DeliveryBeacon_IsAnyReceived(w));
    EXPECT_FALSE(DeliveryBeacon_IsReceiveDone(w)) << k;
  }
  // Chunk 7 was held back, so the first and last chunks were already in while the data still
  // counted as incomplete.
  Show({Chunk(7, 9)});
  DeliveryBeacon_Main(w, nullptr);
  ASSERT_TRUE(DeliveryBeacon_IsReceiveDone(w));
  EXPECT_EQ(std::memcmp(out_, plain_, 720), 0);
  // Eight full chunks give 8 * 84 = 672 bytes, and 720 - 672 leaves 48 for the ninth.
  EXPECT_EQ(out_[720], 0xEE) << "the last chunk gives only its first 48 bytes";
  // Asking again gives the same data.
  ASSERT_TRUE(DeliveryBeacon_IsReceiveDone(w));
  EXPECT_EQ(std::memcmp(out_, plain_, 720), 0);
  DeliveryBeacon_End(w);
}

TEST_F(Delivery, OnlyTheFirstDistributionsGoodChunksAreKept) {
  DeliveryBeacon *w = Started();
  DeliveryBeaconChunk bad = Chunk(2, 3);
  bad.crc ^= 1;
  DeliveryBeaconChunk otherKind = Chunk(2, 3);
  otherKind.kind = 3;
  DeliveryBeaconChunk noBits = Chunk(2, 3);
  noBits.kindBits = 0x1;
  // The first three each fail on one field alone; the last two are well formed but numbered
  // outside 1 to 18.
  Show({bad, otherKind, noBits, Chunk(0, 3), Chunk(19, 3)});
  DeliveryBeacon_Main(w, nullptr);
  EXPECT_FALSE(DeliveryBeacon_IsAnyReceived(w));
  EXPECT_EQ(gAir.present, (std::vector<bool>{false, false, false, true, true})) << "0 and 19 are left alone";
  // The first chunk kept settles the group, here 4, for the chunks that follow.
  Show({Chunk(1, 3, 4)});
  DeliveryBeacon_Main(w, nullptr);
  EXPECT_EQ(gAir.target, 0);
  // Another distribution's chunk is removed; ours is kept.
  Show({Chunk(2, 3, 5), Chunk(2, 3, 4)});
  DeliveryBeacon_Main(w, nullptr);
  EXPECT_FALSE(gAir.present[0]);
  Show({Chunk(3, 3, 4)});
  DeliveryBeacon_Main(w, nullptr);
  // Three chunks hold only 252 of the entry's 720 bytes: the chunk count decides completion, not
  // the entry's size.
  EXPECT_TRUE(DeliveryBeacon_IsReceiveDone(w));
  DeliveryBeacon_End(w);
}

TEST_F(Delivery, TheLastSlotAndCountsBeyondIt) {
  setup_.entries[0].size = DELIVERY_BEACON_MAX_DATA;
  DeliveryBeacon *w = Started();
  EXPECT_EQ(gAsserts, 0) << "1511 bytes fit";
  Show({Chunk(18, 19)});
  DeliveryBeacon_Main(w, nullptr);
  EXPECT_TRUE(DeliveryBeacon_IsAnyReceived(w)) << "18 is stored in the last slot";
  // With 18 already in, this fills every slot, yet the count of 19 still cannot be reached.
  for (u32 k = 1; k < 18; k++) {
    Show({Chunk(k, 19)});
    DeliveryBeacon_Main(w, nullptr);
  }
  EXPECT_FALSE(DeliveryBeacon_IsReceiveDone(w)) << "a count above 18 never completes";
  DeliveryBeacon_End(w);
  setup_.entries[0].size = DELIVERY_BEACON_MAX_DATA + 1;
  DeliveryBeacon *big = DeliveryBeacon_Init(&setup_);
  DeliveryBeacon_RecvStart(big);
  // The counter was not reset, so 1 also means that the first receiver raised no assertion.
  EXPECT_EQ(gAsserts, 1) << "1512 bytes are a programming error";
  DeliveryBeacon_End(big);
}

TEST_F(Delivery, TheInfraredBufferTakesNoMoreThanItHolds) {
  DeliveryIrc *w = DeliveryIrc_Init(&setup_);
  EXPECT_TRUE(DeliveryIrc_RecvStart(w)) << "it starts the network layer";
  u32 room = 0;
  u8 *buffer = (u8 *)DeliveryIrc_GetRecvBuffer(1, w, 2000, &room);
  EXPECT_EQ(room, 1512u);
  std::vector<u8> big(2000, 0x33);
  // Marks the last byte that fits; the 488 bytes after it have to be cut off.
  big[1511] = 0x44;
  DeliveryIrc_RecvData(1, 2000, big.data(), w, nullptr);
  EXPECT_EQ(buffer[0], 0x33);
  EXPECT_EQ(buffer[1511], 0x44);
  EXPECT_EQ(DeliveryIrc_GetResult(w), DELIVERY_IRC_RUNNING);
  // The pending layer never comes up: the receiver waits.
  for (int i = 0; i < 5; i++) DeliveryIrc_Main(w, nullptr);
  EXPECT_EQ(DeliveryIrc_GetResult(w), DELIVERY_IRC_RUNNING);
  DeliveryIrc_End(w);
}

} // namespace

} // namespace delivery_test
