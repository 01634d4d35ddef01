// Archive reads over the kit's archive 0 and archives made here: whole and
// partial members by id pair and through an open archive, and the indexes,
// ranges, tables and files that read nothing.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e_test.h"
#include "romfix/romfix.h"
#include "testsupport/capture.h"
#include "e/varc.h"
#include "ekit.h"

using namespace QZ_NS;

namespace e_varc_test {

using Bytes = std::vector<u8>;

class Archives : public etest::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    members_ = {romfix::Noise(1, 64), {}, romfix::Noise(2, 100)};
    Put(1, romfix::Varc(members_));
  }
  // Archive `id`'s file in the case's folder.
  static void Put(u32 id, const Bytes &bytes) {
    const std::string path = ekit::ArchivePath(id);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write((const char *)bytes.data(), (std::streamsize)bytes.size());
  }
  // The byte offset of member i's {start, end} pair.
  static u32 EntryAt(const Bytes &file, u32 i) { return (u32)(file[12] | file[13] << 8) + 12 + 8 * i; }
  std::vector<Bytes> members_;
};

TEST_F(Archives, MembersReadWholeOrInPartByIdPairAndOpen) {
  Bytes whole(100);
  ReadWholeVarcMemberByIdPair(whole.data(), 1, 2);
  EXPECT_EQ(whole, members_[2]);
  Bytes part(100, 0);
  ReadFromVarcMemberByIdPair(part.data(), 1, 2, 0, 0);  // size 0: the whole member
  EXPECT_EQ(part, members_[2]);
  u8 *tail = static_cast<u8 *>(AllocAtEndAndReadFromVarcMemberByIdPair(1, 2, 0, 90, 10));
  ASSERT_NE(tail, nullptr);
  EXPECT_EQ(Bytes(tail, tail + 10), Bytes(members_[2].begin() + 90, members_[2].end()));
  Heap_Free(tail);
  EXPECT_EQ(GetVarcMemberSizeByIdPair(1, 0), 64u);

  VARC *varc = VARC_New(1, 0);
  ASSERT_NE(varc, nullptr);
  EXPECT_EQ(VARC_GetFileCount(varc), 3);
  EXPECT_EQ(VARC_GetMemberSize(varc, 2), 100u);
  u32 at = 0;
  VARC_GetMemberImageStartOffset(varc, 2, &at);
  Bytes absolute(100), member(100);
  VARC_ReadFromAbsolutePos(varc, at, 100, absolute.data());
  VARC_ReadWholeMember(varc, 2, member.data());
  EXPECT_EQ(absolute, member);
  EXPECT_EQ(member, members_[2]);
  u8 *last = static_cast<u8 *>(VARC_AllocAndReadWholeMember(varc, 2, 0));  // the last member reads
  ASSERT_NE(last, nullptr);
  Heap_Free(last);
  VARC_Delete(varc);
}

// Each bad read says what it refused, reads nothing, and the allocating
// forms return null.
TEST_F(Archives, BadIndexesRangesTablesAndFilesReadNothing) {
  Bytes endBeforeStart = romfix::Varc(members_);
  endBeforeStart[EntryAt(endBeforeStart, 2) + 4] = 0;  // member 2 ends at 0
  endBeforeStart[EntryAt(endBeforeStart, 2) + 5] = 0;
  Put(2, endBeforeStart);
  Bytes pastTheFile = romfix::Varc(members_);
  pastTheFile[EntryAt(pastTheFile, 2) + 5] = 0x40;  // member 2 ends far past the file
  Put(3, pastTheFile);
  Bytes countPastTheFile = romfix::Varc(members_);
  countPastTheFile[(countPastTheFile[12] | countPastTheFile[13] << 8) + 9] = 0x70;
  Put(4, countPastTheFile);
  Put(5, Bytes(10, 0));  // shorter than a header
  const struct {
    u32 archive, member, offset, size;
    const char *line;
  } kCases[] = {
      {1, 3, 0, 0, "archive 1 (a/0/0/1), member 3: the index is not below the member count; nothing read"},
      {1, 2, 90, 20, "archive 1 (a/0/0/1), member 2: the range asked for runs past the member; nothing read"},
      {1, 2, 101, 0, "archive 1 (a/0/0/1), member 2: the range asked for runs past the member; nothing read"},
      {2, 2, 0, 0, "archive 2 (a/0/0/2), member 2: it ends before it starts; nothing read"},
      {3, 2, 0, 0, "archive 3 (a/0/0/3), member 2: it runs past the file; nothing read"},
      {4, 0, 0, 0, "archive 4 (a/0/0/4), member 0: the archive's tables don't fit its file; nothing read"},
      {5, 0, 0, 0, "archive 5 (a/0/0/5), member 0: the archive's tables don't fit its file; nothing read"},
      {6, 0, 0, 0, "archive 6 (a/0/0/6), member 0: the archive can't be opened; nothing read"},
      {267, 0, 0, 0, "archive 267 (no path), member 0: no archive has this id; nothing read"},
  };
  for (const auto &c : kCases) {
    Bytes dest(256, 0xAA);
    CaptureStderr();
    ReadFromVarcMemberByIdPair(dest.data(), c.archive, c.member, c.offset, c.size);
    EXPECT_EQ(AllocAndReadFromVarcMemberByIdPair(c.archive, c.member, 0, c.offset, c.size), nullptr);
    const std::string err = CapturedStderr();
    EXPECT_EQ(err, std::string("qzport: vaz: ") + c.line + "\nqzport: vaz: " + c.line + "\n") << c.archive;
    EXPECT_EQ(dest, Bytes(256, 0xAA)) << c.archive;
  }
  CaptureStderr();
  VARC *varc = VARC_New(1, 0);
  EXPECT_EQ(VARC_AllocAndReadWholeMember(varc, 3, 0), nullptr);
  Bytes dest(16, 0xAA);
  VARC_ReadFromMember(varc, 2, 95, 10, dest.data());
  EXPECT_EQ(dest, Bytes(16, 0xAA));
  VARC_Delete(varc);
  EXPECT_EQ(CapturedStderr(),
            "qzport: vaz: archive 1 (a/0/0/1), member 3: the index is not below the member count; nothing read\n"
            "qzport: vaz: archive 1 (a/0/0/1), member 2: the range asked for runs past the member; nothing read\n");
}

TEST_F(Archives, TheKitsArchiveZeroHasItsPath) {
  EXPECT_STREQ(Varc_PathOf(0), "a/0/0/0");
  EXPECT_STREQ(Varc_PathOf(266), ekit::ArchivePath(266).c_str());
  EXPECT_EQ(Varc_PathOf(267), nullptr);
}

} // namespace e_varc_test
