// Archives: members whole, by range, LZ-packed and through a handle, and
// bad requests that read nothing.
#include <cstring>
#include <vector>

#include "testsupport/capture.h"
#include "m2_test.h"
#include "mi/mi_compress.h"
#include "romfix/romfix.h"
#include "m2/arc.h"
#include "m2/assert.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

int gAsserts;
void CountAssert(const char *, int, const char *) { gAsserts++; }

const char *const kPaths[] = {"a/0/0/0", "a/0/0/1", "a/0/0/2"};

class Arc : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    plain_.resize(0x120);
    for (size_t i = 0; i < plain_.size(); i++) plain_[i] = (u8)(i % 9);
    packed_.assign(plain_.size() + 4, 0);
    packed_.resize(MI_CompressLZImpl(plain_.data(), (u32)plain_.size(), packed_.data(), 0));
    members_ = {Pattern(64, 1), {}, Pattern(100, 2), packed_, {0x10, 0x20}};
    archive_ = romfix::Varc(members_);
    std::filesystem::create_directories("a/0/0");
    ASSERT_TRUE(romfix::WriteFile("a/0/0/0", archive_));
    // Archive 1 claims a member past its end.
    romfix::Bytes broken = romfix::Varc({Pattern(40, 4)});
    romfix::Put32(broken, 16 + 16, 4000);
    ASSERT_TRUE(romfix::WriteFile("a/0/0/1", broken));
    QJL_ArcSysInit(kPaths, 3);
    gAsserts = 0;
    QJL_DebugSetAssertFailCallback(CountAssert);
  }
  std::vector<u8> plain_;
  romfix::Bytes packed_, archive_;
  std::vector<romfix::Bytes> members_;
};

TEST_F(Arc, MembersReadWholeAndByRange) {
  EXPECT_EQ(QJL_ArcSysGetDataMax(0), 5);
  EXPECT_EQ(QJL_ArcSysGetDataLength(0, 0), 64u);
  u8 buf[100];
  QJL_ArcSysRead(buf, 0, 0);
  ASSERT_FALSE(packed_.empty());
  EXPECT_EQ(std::memcmp(buf, members_[0].data(), 64), 0);
  std::memset(buf, 0xEE, sizeof buf);
  QJL_ArcSysReadRange(buf, 0, 2, 16, 0);  // size 0: the member's length, from the offset
  size_t at = 16 + 12 + 8 * 5 + 16 + 8 + 64 + 16;  // member 2's data start + 16 in the file
  EXPECT_EQ(std::memcmp(buf, archive_.data() + at, 100), 0);
  EXPECT_EQ(std::memcmp(buf, members_[2].data() + 16, 84), 0);
  u8 *b = (u8 *)QJL_ArcSysReadHeapNewRange(0, 2, 0, 10, 5);
  EXPECT_EQ(std::memcmp(b, members_[2].data() + 10, 5), 0);
  QJL_HeapFree(b);
  void *empty = QJL_ArcSysReadHeapNew(0, 1, 0);
  EXPECT_EQ(QVS_FndGetSizeForMBlockExpHeap((u8 *)empty - 32), 32u);
  EXPECT_EQ(gAsserts, 0);
}

TEST_F(Arc, LzMembersExpand) {
  ASSERT_EQ(romfix::Get32(packed_, 0), 0x00012010u);
  u32 len = 0;
  u8 *b = (u8 *)QJL_ArcSysReadHeapNewLZGetLen(0, 3, TRUE, 0, &len);
  EXPECT_EQ(len, 0x120u);
  EXPECT_EQ(std::memcmp(b, plain_.data(), 0x120), 0);
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), 1);  // the packed copy is gone
  u8 *raw = (u8 *)QJL_ArcSysReadHeapNewLZGetLen(0, 3, FALSE, 0, &len);
  EXPECT_EQ(len, packed_.size());
  EXPECT_EQ(std::memcmp(raw, packed_.data(), len), 0);
  QJL_ArcSysReadHeapNewLZGetLen(0, 4, TRUE, 0, &len);  // shorter than its header
  EXPECT_EQ(len, 0u);
}

TEST_F(Arc, AHandleKeepsTheLayoutAndGivesFileOffsets) {
  QJL_ArcTool *t = QJL_ArcSysCreateFileHandle(0, 0);
  EXPECT_EQ(QJL_ArcToolGetDataMax(t), 5);
  u32 h = 16, f = 12 + 8 * 5, n = 16;
  EXPECT_EQ(QJL_ArcToolGetDataOfs(t, 0), h + f + n + 8 + 0);
  EXPECT_EQ(QJL_ArcToolGetDataOfs(t, 2), h + f + n + 8 + 64);
  u8 buf[8];
  QJL_ArcToolReadRange(t, 2, 4, 8, buf);
  EXPECT_EQ(std::memcmp(buf, members_[2].data() + 4, 8), 0);
  QJL_ArcToolSeek(t, QJL_ArcToolGetDataOfs(t, 0) + 1);
  QJL_ArcToolReadRaw(t, 4, buf);
  EXPECT_EQ(std::memcmp(buf, members_[0].data() + 1, 4), 0);
  u32 len = 0;
  u8 *b = (u8 *)QJL_ArcToolReadHeapNewLZGetLen(t, 3, TRUE, 0, &len);
  EXPECT_EQ(len, 0x120u);
  EXPECT_EQ(std::memcmp(b, plain_.data(), 0x120), 0);
  QJL_ArcToolFree(t);
}

TEST_F(Arc, BadRequestsReadNothingAndSaySo) {
  u8 buf[64];
  std::memset(buf, 0xEE, sizeof buf);
  CaptureStderr();
  QJL_ArcSysRead(buf, 0, 5);               // past the member count
  QJL_ArcSysRead(buf, 1, 0);               // bytes past the file's end
  QJL_ArcSysRead(buf, 2, 0);               // no such file
  QJL_ArcSysRead(buf, 308, 0);             // no such archive number
  void *b = QJL_ArcSysReadHeapNew(0, 9, 0);
  std::string err = CapturedStderr();
  EXPECT_EQ(buf[0], 0xEE);
  EXPECT_EQ(QVS_FndGetSizeForMBlockExpHeap((u8 *)b - 32), 32u);
  EXPECT_NE(err.find("archive 0 (a/0/0/0), member 5: the member index is not below the member count"),
            std::string::npos) << err;
  EXPECT_NE(err.find("archive 1 (a/0/0/1), member 0: its bytes lie outside the file"), std::string::npos) << err;
  EXPECT_NE(err.find("archive 308 (no path), member 0: the archive can't be opened"), std::string::npos) << err;
  EXPECT_EQ(gAsserts, 0) << "a failed read is its caller's to handle";
}

// The error screen of a failed assertion reads its own picture; when that
// read fails too, the game stops with the one line and the crash report
// instead of showing the screen again without end.
TEST_F(Arc, TheAssertionScreenStopsTheGameWhenItsPictureCantBeRead) {
  QJL_ArcSysInit(nullptr, 0);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  m2test::ChildFoldersHere here;
  EXPECT_DEATH(AssertFailErrorDisp("field.cpp", 12, "broken"),
               "assertion failed: field.cpp:12: broken\n(.|\n)*the error screen's own read failed: archive [0-9]+ "
               "\\(no path\\), member [0-9]+: the archive can't be opened");
}

} // namespace
