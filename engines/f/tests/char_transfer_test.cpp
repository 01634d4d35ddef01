// Character VRAM placement: the head and block areas, the bitmap search,
// raw ranges and the streamed resources' ranges and copies.
#include "system_fixture.h"

#include <cstring>

#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"

#include "f/char_transfer.h"

using namespace QZ_NS;

namespace f_char_transfer_test {

// These tests place character data in simulated object VRAM and check offsets, block bitmaps and
// task states by reading the manager directly. The fixture assigns the VRAM banks first, because a
// manager works out where its block area starts from their capacity; Make then creates the
// manager, and Request queues data that points into the fixture's own storage. Plain requests are
// placed at once, at the head or in the block area, while streamed ones wait for a separate range
// call. TearDown frees whichever manager is current.
class CharVram : public ftest::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    GX_SetBankForOBJ(GX_VRAM_A | GX_VRAM_B);
    GX_SetBankForSubOBJ(GX_VRAM_D);
    // Multiplying by 7 gives 256 different bytes before the pattern repeats, so misplaced or
    // unloaded tiles show up in the memcmp checks.
    for (u32 i = 0; i < sizeof tiles_; i++) tiles_[i] = (u8)(i * 7 + 1);
    // A test that makes more than 32 data entries would move the vector's storage and leave
    // earlier tasks with dangling pointers.
    data_.reserve(32);
  }
  void TearDown() override {
    CharTransfer_Free();
    SystemTest::TearDown();
  }
  static void Make(u32 mode, u32 sizeMain, u32 sizeSub = 0, s32 tasks = 8) {
    const CharTransferTemplate t{tasks, sizeMain, sizeSub, 0};
    CharTransfer_InitWithVramModes(&t, mode, mode);
    CharTransfer_ClearBuffers();
  }
  G2dCharacterData *Data(u32 size, bool streamed = false) {
    data_.push_back(G2dCharacterData{1, 1, 3, 0x10, streamed ? 0x100u : 0u, size, tiles_});
    return &data_.back();
  }
  BOOL Request(s32 id, u32 size, u32 atEnd, u32 vramType = CHAR_TRANSFER_MAIN, bool streamed = false) {
    const CharTransferTaskTemplate t{Data(size, streamed), vramType, id, atEnd};
    return CharTransfer_Request(&t);
  }
  static CharTransferTaskManager *Manager() {
    // Popping leaves no current manager, so it is pushed back at once; this only peeks at it.
    CharTransferTaskManager *m = CharTransfer_PopTaskManager();
    CharTransfer_PushTaskManager(m);
    return m;
  }
  static u32 Main(const G2dImageProxy *p) { return QVS_G2dGetImageLocation(p, G2D_VRAM_TYPE_2DMAIN); }
  u8 tiles_[512];
  std::vector<G2dCharacterData> data_;  // reserved: the tasks keep pointers into it
};

TEST_F(CharVram, BlocksFollowTheMappingMode) {
  Make(0x200010, 0x4000);
  CharTransferTaskManager *m = Manager();
  EXPECT_EQ(m->numBlocksMain, 128u);
  EXPECT_EQ(m->blockOffsetMain, 0x40000u - 0x4000u);
  ASSERT_TRUE(Request(1, 100, 0));
  EXPECT_EQ(m->offsetMain, 128u) << "the head grows by whole blocks";
  EXPECT_EQ(Main(CharTransfer_GetImageProxy(1)), 0u);
  EXPECT_EQ(std::memcmp(s_HW_OBJ_VRAM, tiles_, 100), 0) << "the tiles are loaded at once";
  ASSERT_TRUE(Request(2, 100, 1));
  EXPECT_EQ(Main(CharTransfer_GetImageProxy(2)), m->blockOffsetMain);
  EXPECT_EQ(m->blocksMain[0], 1) << "one block of 128 bytes";
  CharTransfer_ResetTask(2);
  EXPECT_EQ(m->blocksMain[0], 0);
  EXPECT_FALSE(CharTransfer_HasTask(2));
  // Block sizes count units of 32 bytes: 8 means 256 bytes. A mode that isn't recognised gets 1.
  EXPECT_EQ(CharTransfer_GetBlockSize(0x300010), 8u);
  EXPECT_EQ(CharTransfer_GetBlockSize(0x12345), 1u);
}

TEST_F(CharVram, TheBlockAreaEndsTheBanksCapacity) {
  const struct {
    // Each start is the banks' total less the 0x4000 block area. E holds 0x10000 bytes, F and G
    // 0x4000 each, so E with F gives 0x14000 - 0x4000 = 0x10000.
    u32 banks, start;
  } cases[] = {{GX_VRAM_E | GX_VRAM_F, 0x10000}, {GX_VRAM_E | GX_VRAM_F | GX_VRAM_G, 0x14000},
               {GX_VRAM_F | GX_VRAM_G, 0x4000},  {GX_VRAM_E, 0xC000}};
  for (const auto &c : cases) {
    GX_SetBankForOBJ(c.banks);
    Make(0x10, 0x4000);
    EXPECT_EQ(Manager()->blockOffsetMain, c.start) << c.banks;
    // Creating a manager while one exists changes nothing, so without this the next case would
    // still see the previous start.
    CharTransfer_Free();
  }
}

TEST_F(CharVram, ARangeNeverEndsOnTheLastBlock) {
  Make(0x10, 256);  // 8 blocks of 32 bytes
  const u32 start = Manager()->blockOffsetMain;
  CharTransferAllocation a{};
  // 256 bytes need all 8 blocks and would end on the last one, so the search fails though the area
  // is empty; 7 blocks fit.
  EXPECT_FALSE(CharTransfer_AllocRange(256, 1, CHAR_TRANSFER_MAIN, &a));
  ASSERT_TRUE(CharTransfer_AllocRange(224, 1, CHAR_TRANSFER_MAIN, &a));
  EXPECT_EQ(a.offset, start);
  EXPECT_EQ(a.atEnd, 1);
  CharTransfer_ClearRange(&a);
  EXPECT_EQ(Manager()->blocksMain[0], 0);
  // Block 1 taken: a 2-block search goes on at block 3, not 2.
  CharTransfer_ReserveVramRange(start + 32, 32, CHAR_TRANSFER_MAIN);
  ASSERT_TRUE(CharTransfer_AllocRange(64, 1, CHAR_TRANSFER_MAIN, &a));
  EXPECT_EQ(a.offset, start + 96);
  // An absolute range reaching in from before the area marks only its part.
  CharTransfer_ReserveVramRange(start - 64, 96, CHAR_TRANSFER_MAIN);
  // Bits run from the lowest: 0x1B is blocks 0, 1, 3 and 4. The last range ends at start + 32, so
  // it adds block 0 alone; 1 was reserved and 3 and 4 were allocated.
  EXPECT_EQ(Manager()->blocksMain[0], 0x1B);
}

TEST_F(CharVram, TheHeadAreaEndsAtTheBlockArea) {
  Make(0x10, 0x4000);
  const u32 start = Manager()->blockOffsetMain;
  CharTransferAllocation a{};
  // The head may fill the space right up to the block area's start, but not one byte more.
  EXPECT_FALSE(CharTransfer_AllocRange(start + 1, 0, CHAR_TRANSFER_MAIN, &a));
  ASSERT_TRUE(CharTransfer_AllocRange(start, 0, CHAR_TRANSFER_MAIN, &a));
  EXPECT_EQ(a.offset, 0u);
  EXPECT_EQ(a.atEnd, 0);
  EXPECT_FALSE(Request(1, 32, 0)) << "no head space left";
  EXPECT_FALSE(CharTransfer_HasTask(1)) << "a failed placement gives its slot back";
  CharTransfer_ClearBuffers();
  EXPECT_TRUE(Request(1, 32, 0));
}

TEST_F(CharVram, StreamedResourcesGetRangesAndCopies) {
  Make(0x10, 0x1000, 0, 5);
  CharTransferTaskManager *m = Manager();
  ASSERT_TRUE(Request(1, 64, 0));
  ASSERT_TRUE(Request(2, 64, 0));
  ASSERT_TRUE(Request(7, 128, 0, CHAR_TRANSFER_MAIN, true));
  EXPECT_EQ(m->tasks[2].state, 2) << "no VRAM until its range";
  EXPECT_EQ(m->offsetMain, 128u);
  // The range comes from the block area even though the request did not ask for the end.
  G2dImageProxy *p = CharTransfer_ResizeTaskRange(7, 128);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Main(p), m->blockOffsetMain);
  EXPECT_EQ(CharTransfer_ResizeTaskRange(7, 128), nullptr) << "it has its range";
  // Deleting by proxy gives back the range but keeps the resource in its waiting state, so it can
  // be given a range again.
  CharTransfer_DeleteTask(p);
  EXPECT_EQ(m->tasks[2].state, 2);
  EXPECT_EQ(m->blocksMain[0], 0);
  p = CharTransfer_ResizeTaskRange(7, 128);
  ASSERT_NE(p, nullptr);
  // Two copies in the slots before the resource.
  CharTransfer_ResetTask(1);
  CharTransfer_ResetTask(2);
  G2dImageProxy *c1 = CharTransfer_CopyTask(p), *c2 = CharTransfer_CopyTask(p);
  ASSERT_EQ(c1, &m->tasks[0].imageProxy);
  ASSERT_EQ(c2, &m->tasks[1].imageProxy);
  EXPECT_EQ(Main(c1), m->blockOffsetMain + 128);
  EXPECT_EQ(Main(c2), m->blockOffsetMain + 256);
  EXPECT_EQ(CharTransfer_CopyTask(c1), nullptr) << "only a resource with its own range is copied";
  // Resetting the resource ends its copies too: every slot returns to state 0 and all three
  // 4-block ranges are cleared.
  CharTransfer_ResetTask(7);
  for (s32 i = 0; i < m->maxTasks; i++) EXPECT_EQ(m->tasks[i].state, 0) << i;
  for (u32 i = 0; i < m->numBlocksMain / 8; i++) EXPECT_EQ(m->blocksMain[i], 0) << i;
}

TEST_F(CharVram, AFailedSearchReleasesTheTask) {
  Make(0x10, 256, 0, 3);
  ASSERT_TRUE(Request(7, 64, 0, CHAR_TRANSFER_MAIN, true));
  EXPECT_EQ(CharTransfer_ResizeTaskRange(7, 512), nullptr);
  EXPECT_FALSE(CharTransfer_HasTask(7));
  ASSERT_TRUE(Request(8, 64, 0, CHAR_TRANSFER_MAIN, true));
  G2dImageProxy *p = CharTransfer_ResizeTaskRange(8, 128);
  ASSERT_NE(p, nullptr);
  // The first range holds blocks 0 to 3. A copy would need 4 to 7, which ends on the last block,
  // so it is refused and the bitmap stays 0x0F.
  EXPECT_EQ(CharTransfer_CopyTask(p), nullptr) << "no room for a second range";
  EXPECT_EQ(Manager()->tasks[1].state, 0) << "the copy's slot is free again";
  EXPECT_EQ(Manager()->blocksMain[0], 0x0F);
}

TEST_F(CharVram, OneManagerAtATime) {
  Make(0x10, 0x1000);
  CharTransferTaskManager *m = Manager();
  Make(0x200010, 0x4000);
  EXPECT_EQ(Manager(), m);
  EXPECT_EQ(m->blockSizeMain, 1u) << "the second creation changes nothing";
  EXPECT_EQ(CharTransfer_PopTaskManager(), m);
  EXPECT_EQ(CharTransfer_PopTaskManager(), nullptr);
  // The manager goes back so that TearDown can free it.
  CharTransfer_PushTaskManager(m);
}

TEST_F(CharVram, BothEnginesFromOneRequest) {
  Make(0x10, 0x1000, 0x1000);
  ASSERT_TRUE(Request(1, 64, 0, CHAR_TRANSFER_BOTH));
  ASSERT_TRUE(Request(2, 64, 1, CHAR_TRANSFER_BOTH));
  CharTransferTaskManager *m = Manager();
  EXPECT_EQ(m->offsetMain, 64u);
  EXPECT_EQ(m->offsetSub, 64u);
  // The sub engine's bank D holds 0x20000 bytes, so its block area of 0x1000 starts at 0x1F000,
  // separately from the main engine's.
  EXPECT_EQ(QVS_G2dGetImageLocation(CharTransfer_GetImageProxy(2), G2D_VRAM_TYPE_2DSUB), 0x20000u - 0x1000u);
  EXPECT_EQ(std::memcmp(s_HW_DB_OBJ_VRAM, tiles_, 64), 0);
  CharTransfer_ResetAllTasks();
  EXPECT_EQ(m->blocksMain[0] | m->blocksSub[0], 0);
}

} // namespace f_char_transfer_test
