// Archive reads by archive id and through a handle: whole members, ranges,
// sizes, and requests that the archive's bytes or the path table can't
// serve, which read nothing and say so.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/asset.h"
#include "romfix/romfix.h"
#include "testsupport/capture.h"

#include "f/varc.h"
#include "fkit.h"
#include "system_fixture.h"

using namespace QZ_NS;
using ftest::SystemTest;

namespace f_varc_test {

class Varc : public SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    members_ = {romfix::Noise(1, 64), {}, romfix::Noise(2, 100), {0x10, 0x20}, romfix::Noise(3, 32)};
    archive_ = romfix::Varc(members_);
    Write(0, archive_);
    // Archive 1 claims a member past its end.
    romfix::Bytes broken = romfix::Varc({romfix::Noise(4, 40)});
    romfix::Put32(broken, 16 + 16, 4000);
    Write(1, broken);
  }
  // The kit's paths: archive n at a/<n/100>/<n/10%10>/<n%10>.
  static std::string PathOf(u32 n) {
    return "a/" + std::to_string(n / 100) + "/" + std::to_string(n / 10 % 10) + "/" + std::to_string(n % 10);
  }
  static void Write(u32 id, const romfix::Bytes &bytes) {
    std::string path = PathOf(id);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(romfix::WriteFile(path, bytes));
  }
  // Where member 2's data starts in the file.
  static constexpr size_t kMember2 = 16 + 12 + 8 * 5 + 16 + 8 + 64;
  std::vector<romfix::Bytes> members_;
  romfix::Bytes archive_;
};

TEST_F(Varc, MembersReadWholeAndByRange) {
  u8 buf[100];
  VARC_ReadWholeMemberByIndexPair(buf, 0, 0);
  EXPECT_EQ(std::memcmp(buf, members_[0].data(), 64), 0);
  u8 *last = (u8 *)VARC_AllocAndReadWholeMemberByIndexPair(0, 3, 1);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last[0], 0x10);
  EXPECT_EQ(last[1], 0x20);
  u8 *high = (u8 *)VARC_AllocAtEndAndReadWholeMemberByIndexPair(0, 2, 1);
  ASSERT_NE(high, nullptr);
  EXPECT_GT(high, last);
  EXPECT_EQ(std::memcmp(high, members_[2].data(), 100), 0);
  // Size 0 with an offset: the member's whole size from 16 bytes in.
  std::memset(buf, 0xEE, sizeof buf);
  VARC_ReadFromMemberByIndexPair(buf, 0, 2, 16, 0);
  EXPECT_EQ(std::memcmp(buf, archive_.data() + kMember2 + 16, 100), 0);
  u8 *part = (u8 *)VARC_AllocAndReadFromMemberByIndexPair(0, 2, 1, 10, 5);
  EXPECT_EQ(std::memcmp(part, members_[2].data() + 10, 5), 0);
  part = (u8 *)VARC_AllocAtEndAndReadFromMemberByIndexPair(0, 0, 1, 60, 4);
  EXPECT_EQ(std::memcmp(part, members_[0].data() + 60, 4), 0);
  EXPECT_EQ(VARC_GetMemberSizeByIndexPair(0, 2), 100u);
  EXPECT_EQ(VARC_GetMemberSizeByIndexPair(0, 1), 0u);  // an empty member
}

// Each row: the archive, the member and the words of its one line.
TEST_F(Varc, BadRequestsReadNothingAndSaySo) {
  struct Case {
    u32 archive, member;
    const char *says;
  } const kCases[] = {
      {0, 5, "archive 0 (a/0/0/0), member 5: the index is not below the member count"},
      {1, 0, "archive 1 (a/0/0/1), member 0: its range lies outside the file"},
      {2, 0, "archive 2 (a/0/0/2), member 0: the archive can't be opened"},
      {VARC_ARCHIVE_COUNT, 0, "archive 195 (no path), member 0: no archive has this id"},
  };
  for (const Case &c : kCases) {
    u8 buf[64];
    std::memset(buf, 0xEE, sizeof buf);
    u32 free = HeapExp_FndGetTotalFreeSize(1);
    CaptureStderr();
    VARC_ReadWholeMemberByIndexPair(buf, c.archive, c.member);
    EXPECT_EQ(VARC_AllocAndReadWholeMemberByIndexPair(c.archive, c.member, 1), nullptr);
    EXPECT_EQ(VARC_AllocAtEndAndReadFromMemberByIndexPair(c.archive, c.member, 1, 0, 8), nullptr);
    EXPECT_EQ(VARC_GetMemberSizeByIndexPair(c.archive, c.member), 0u);
    std::string err = CapturedStderr();
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_EQ(buf[0], 0xEE) << c.says;
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(1), free) << c.says;
  }
  // A range past the file's end.
  u8 buf[64];
  CaptureStderr();
  VARC_ReadFromMemberByIndexPair(buf, 0, 4, 0, 64);
  EXPECT_NE(CapturedStderr().find("member 4: the range asked for runs past the file's end"), std::string::npos);
}

// Each row: an archive whose header fields point outside the file.
TEST_F(Varc, HeadersThatDoNotFitTheFileAreRefused) {
  struct Case {
    const char *name;
    size_t at, width;
    u32 value;
  } const kCases[] = {
      {"header size", 12, 2, 0xFFF0},
      {"table size", 16 + 4, 4, 0x7FFFFFF0},
      {"member count", 16 + 8, 2, 0xFFFF},
      {"name table size", 16 + 12 + 8 * 5 + 4, 4, 0x7FFFFFF0},
  };
  for (const Case &c : kCases) {
    romfix::Bytes b = archive_;
    if (c.width == 2) b[c.at] = (u8)c.value, b[c.at + 1] = (u8)(c.value >> 8);
    else romfix::Put32(b, c.at, c.value);
    Write(2, b);
    CaptureStderr();
    EXPECT_EQ(VARC_AllocAndReadWholeMemberByIndexPair(2, 0, 1), nullptr) << c.name;
    VARC *v = VARC_ctor(2, 1);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(VARC_GetFileCount(v), 0) << c.name;
    EXPECT_EQ(VARC_AllocAndReadWholeMember(v, 0, 1), nullptr) << c.name;
    VARC_dtor(v);
    std::string err = CapturedStderr();
    EXPECT_NE(err.find("archive 2 (a/0/0/2), member 0: the archive's header does not fit its file"),
              std::string::npos)
        << c.name << ": " << err;
  }
}

TEST_F(Varc, HandlesReadIndependently) {
  VARC *a = VARC_ctor(0, 1), *b = VARC_ctor(0, 1);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(VARC_GetFileCount(a), 5);
  EXPECT_EQ(VARC_GetMemberSize(a, 2), 100u);
  EXPECT_EQ(VARC_GetMemberSize(a, 1), 0u);  // no assertion for the handle's size
  u8 *m = (u8 *)VARC_AllocAndReadWholeMember(a, 0, 1);
  EXPECT_EQ(std::memcmp(m, members_[0].data(), 64), 0);
  u8 buf[100];
  VARC_ReadWholeMember(b, 2, buf);
  EXPECT_EQ(std::memcmp(buf, members_[2].data(), 100), 0);
  // Reads go on from where the last one stopped: member 2 follows 0's end.
  VARC_ReadFile(a, 10, buf);
  EXPECT_EQ(std::memcmp(buf, members_[2].data(), 10), 0);
  VARC_Seek(a, 20);
  VARC_ReadFile(a, 4, buf);
  EXPECT_EQ(std::memcmp(buf, members_[2].data() + 30, 4), 0);
  VARC_ReadFromMember(b, 3, 1, 1, buf);
  EXPECT_EQ(buf[0], 0x20);
  CaptureStderr();
  EXPECT_EQ(VARC_AllocAndReadWholeMember(a, 5, 1), nullptr);
  EXPECT_NE(CapturedStderr().find("archive 0 (a/0/0/0), member 5"), std::string::npos);
  VARC_dtor(a);
  VARC_dtor(b);
}

TEST_F(Varc, TheKitsPathsNameEveryArchive) {
  std::filesystem::remove("a/0/0/0");
  UseKitFile("a/0/0/0");
  EXPECT_EQ(VARC_GetMemberSizeByIndexPair(0, 0), 64u);
  EXPECT_EQ(VARC_GetMemberSizeByIndexPair(0, 2), 100u);
}

// A path text cut short: the ids past the cut have no path.
TEST_F(Varc, APathTextShortOfItsPathsLeavesTheRestWithout) {
  u32 size = 0;
  char *text = (char *)PORT_AssetTestFind("KXEE", "varc_sVarcPathText", &size);
  ASSERT_NE(text, nullptr);
  ASSERT_EQ(size, (u32)VARC_PATH_TEXT_SIZE);
  // Archive 1's path runs to the end of the text without its NUL.
  std::memset(text, 0, size);
  std::strcpy(text, "a/0/0/0");
  std::memset(text + 8, 'x', size - 8);
  CaptureStderr();
  EXPECT_EQ(VARC_GetMemberSizeByIndexPair(0, 0), 64u);
  EXPECT_EQ(VARC_GetMemberSizeByIndexPair(1, 0), 0u);
  EXPECT_EQ(VARC_GetMemberSizeByIndexPair(194, 0), 0u);
  std::string err = CapturedStderr();
  EXPECT_NE(err.find("archive 1 (no path), member 0: no archive has this id"), std::string::npos) << err;
}

} // namespace f_varc_test
