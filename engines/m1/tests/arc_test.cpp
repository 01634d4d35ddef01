// Archives: the kit's members whole, by range, raw and LZ-packed, by number
// and through handles; bad requests read nothing and say which archive and
// member.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testsupport/capture.h"
#include "m1_test.h"
#include "m1kit.h"
#include "romfix/kitfix.h"
#include "m1/arc.h"
#include "m1/assert.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace m1_arc_test {

// Drives the archive reader over the kit's archives and over damaged ones written by the tests,
// and compares the results with the kit's own bytes. The fixture hands the reader a path table and
// installs an assert callback, whose count and last value the tests read back from two globals.
// SetUp clears the count but not the value, so the value means something only once the count is
// above zero. Several tests also check that the heap's allocation count returns to zero, which
// catches blocks a read left behind.
int gAsserts;
u32 gAssertValue;
// Returns normally, so the reader carries on after a failed assert and the tests can see what it
// does next.
void CountAssert(const char *, int, const char *, u32 value) {
  gAsserts++;
  gAssertValue = value;
}

class Arc : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    for (u32 a : {m1kit::kMemberArchive, m1kit::kEmptyArchive}) UseKitArchive(romfix::ArchivePath(a).c_str());
    QJL_ArcSysInit(Paths(), ARC_COUNT);
    gAsserts = 0;
    QJL_DebugSetAssertFailCallback(CountAssert);
  }
  // The table and its strings are static because the pointers have to outlive this call.
  static const char *const *Paths() {
    static std::vector<std::string> names;
    static const char *paths[ARC_COUNT];
    names.clear();
    for (u32 n = 0; n < ARC_COUNT; n++) names.push_back(romfix::ArchivePath(n));
    // Taken in a second loop, once names has stopped growing: a push_back that reallocates could
    // move the strings and leave earlier pointers dangling.
    for (u32 n = 0; n < ARC_COUNT; n++) paths[n] = names[n].c_str();
    return paths;
  }
  // Copies n bytes out, so that raw memory compares with a vector and gtest can print the
  // difference.
  static std::vector<u8> Block(void *p, u32 n) { return std::vector<u8>((u8 *)p, (u8 *)p + n); }
  static constexpr ARCID A = m1kit::kMemberArchive;
};

TEST_F(Arc, MembersByNumberWholeByRangeAndIntoTheHeap) {
  EXPECT_EQ(QJL_ArcSysGetDataMax(A), 5);
  const u32 lengths[] = {0, 1, 100};
  for (u32 m = 0; m < 3; m++) EXPECT_EQ(QJL_ArcSysGetDataLength(A, m), lengths[m]) << m;
  const romfix::Bytes hundred = m1kit::KitMember(2);
  u8 buf[100] = {};
  QJL_ArcSysRead(buf, A, 2);
  EXPECT_EQ(Block(buf, 100), hundred);
  std::memset(buf, 0xEE, sizeof buf);
  QJL_ArcSysReadRange(buf, A, 2, 30, 0);  // length 0: the member's length, from the offset
  EXPECT_EQ(Block(buf, 70), romfix::Bytes(hundred.begin() + 30, hundred.end()));
  // The length is still the member's full 100 although the read starts at 30, so only 70 bytes are
  // its own. The last 30 come from what follows in the file, the packed form of the LZ member.
  const romfix::Bytes next = romfix::LzLiterals(m1kit::KitMember(m1kit::kLzMember));
  EXPECT_EQ(Block(buf + 70, 30), romfix::Bytes(next.begin(), next.begin() + 30));
  void *r = QJL_ArcSysReadHeapNewRange(A, 2, 0, 10, 5);
  EXPECT_EQ(Block(r, 5), romfix::Bytes(hundred.begin() + 10, hundred.begin() + 15));
  void *one = QJL_ArcSysReadHeapNew(A, 1, 0);
  EXPECT_EQ(*(u8 *)one, 0x5A);
  // A member of length 0 still yields a block, which has to be freed like the others.
  void *empty = QJL_ArcSysReadHeapNew(A, 0, 0);
  EXPECT_NE(empty, nullptr);
  void *direct = QJL_ArcSysReadHeapNewDirect(romfix::ArchivePath(A).c_str(), 2, 0);
  EXPECT_EQ(Block(direct, 100), hundred);
  for (void *p : {r, one, empty, direct}) QJL_HeapFree(p);
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), 0);
  EXPECT_EQ(gAsserts, 0);
}

TEST_F(Arc, LzMembersUnpackOnTheWayAndReportTheirLengths) {
  u32 len = 0;
  void *plain = QJL_ArcSysReadHeapNewLZGetLen(A, m1kit::kLzMember, TRUE, 0, &len);
  EXPECT_EQ(len, m1kit::kLzPlainBytes);
  EXPECT_EQ(Block(plain, len), m1kit::KitMember(m1kit::kLzMember));
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), 1);  // the packed copy is gone
  // With FALSE the member stays packed: both the length and the bytes are those stored in the
  // archive.
  void *stored = QJL_ArcSysReadHeapNewLZGetLen(A, m1kit::kLzMember, FALSE, 0, &len);
  EXPECT_EQ(len, QJL_ArcSysGetDataLength(A, m1kit::kLzMember));
  EXPECT_EQ(Block(stored, len), romfix::LzLiterals(m1kit::KitMember(m1kit::kLzMember)));
  QJL_ArcTool *t = QJL_ArcSysCreateFileHandle(A, 0);
  void *tiny = QJL_ArcToolReadHeapNewLZGetLen(t, m1kit::kLzTinyMember, TRUE, 0, &len);
  EXPECT_EQ(len, 1u);
  EXPECT_EQ(*(u8 *)tiny, 0xA7);
  for (void *p : {plain, stored, tiny}) QJL_HeapFree(p);
  QJL_ArcToolFree(t);
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), 0);
}

TEST_F(Arc, AHandleReadsWhatTheOneShotReadsRead) {
  QJL_ArcTool *t = QJL_ArcSysCreateFileHandle(A, 0);
  EXPECT_EQ(QJL_ArcToolGetDataMax(t), 5);
  EXPECT_EQ(QJL_ArcToolGetDataLength(t, 2), 100u);
  u8 whole[100], raw[100], range[4];
  QJL_ArcToolRead(t, 2, whole);
  u32 at = 0;
  // Writes the offset through the pointer and returns that same pointer.
  EXPECT_EQ(QJL_ArcToolCopyDataOfs(t, 2, &at), &at);
  EXPECT_EQ(at, QJL_ArcToolGetDataOfs(t, 2));
  // ReadRaw names no member and reads from where the handle stands, so the seek has to come first.
  QJL_ArcToolSeek(t, at);
  QJL_ArcToolReadRaw(t, 100, raw);
  EXPECT_EQ(Block(raw, 100), Block(whole, 100));
  EXPECT_EQ(Block(whole, 100), m1kit::KitMember(2));
  // 96 + 4 = 100: the range ends exactly at the member's end.
  QJL_ArcToolReadRange(t, 2, 96, 4, range);
  EXPECT_EQ(Block(range, 4), Block(whole + 96, 4));
  void *block = QJL_ArcToolReadHeapNew(t, 2, 0);
  EXPECT_EQ(Block(block, 100), m1kit::KitMember(2));
  QJL_HeapFree(block);
  QJL_ArcToolFree(t);
  // The same archive from memory.
  std::ifstream in(romfix::ArchivePath(A), std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  romfix::Bytes image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  QJL_ArcTool *m = QJL_ArcSysCreateMemoryHandle(image.data(), (u32)image.size(), 0);
  EXPECT_EQ(QJL_ArcToolGetDataMax(m), 5);
  // Cleared so that bytes left from the file handle's read can't pass for the memory handle's.
  std::memset(whole, 0, sizeof whole);
  QJL_ArcToolRead(m, 2, whole);
  EXPECT_EQ(Block(whole, 100), m1kit::KitMember(2));
  QJL_ArcToolFree(m);
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), 0);
}

TEST_F(Arc, AnEmptyArchiveCountsNoneAndEveryReadAssertsItsCount) {
  const ARCID E = m1kit::kEmptyArchive;
  EXPECT_EQ(QJL_ArcSysGetDataMax(E), 0);
  u8 buf[4] = {7, 7, 7, 7};
  CaptureStderr();
  QJL_ArcSysRead(buf, E, 0);
  const std::string err = CapturedStderr();
  EXPECT_EQ(gAsserts, 1);
  // The assert carries the member count, here 0, and index 0 is not below it.
  EXPECT_EQ(gAssertValue, 0u);
  EXPECT_NE(err.find("archive 3 (a/0/0/3), member 0:"), std::string::npos) << err;
  EXPECT_EQ(Block(buf, 4), (std::vector<u8>{7, 7, 7, 7}));
}

// Every unchecked read of the Part reads nothing: one line naming archive
// and member, the caller's buffer untouched, heap reads a block of 0 bytes.
TEST_F(Arc, BadRequestsReadNothingAndNameArchiveAndMember) {
  // Holds archives 10 to 12: the digits of the number make the path, so 10 is a/0/1/0.
  std::filesystem::create_directories("a/0/1");
  romfix::Bytes past = romfix::Varc({m1kit::KitMember(2)});
  // The table block starts after the 16-byte header. Its first 12 bytes end with the count, so
  // member 0's start lies at 28 and its end at 32.
  romfix::Put32(past, 16 + 16, 4000);  // member 0 ends past the file
  ASSERT_TRUE(romfix::WriteFile("a/0/1/0", past));
  romfix::Bytes header = romfix::Varc({m1kit::KitMember(2)});
  // Low byte first, so the header size reads 0xFFF0, or 65520.
  header[12] = 0xF0, header[13] = 0xFF;  // the header size points past the file
  ASSERT_TRUE(romfix::WriteFile("a/0/1/1", header));
  // A table block of 12 bytes, a name block of 8 and an empty image: the
  // count claims three members, whose entries lie past the file.
  romfix::Bytes table(44, 0);
  // A header size of 16 puts the table block at 16, with its count at 24, and the name block at
  // 28. Entries take 8 bytes from 28 on, so member 2's would begin at 28 + 2 * 8 = 44, just where
  // the file ends.
  table[12] = 16;
  romfix::Put32(table, 16 + 4, 12);
  table[16 + 8] = 3;
  romfix::Put32(table, 28 + 4, 8);
  ASSERT_TRUE(romfix::WriteFile("a/0/1/2", table));
  struct Case {
    ARCID arc;
    u32 member, offset, size;
    const char *line;
  };
  // Member 4 is the last of five, so a range that overruns it leaves the file instead of running
  // into a next member. With size 0 the member's whole length is read from offset 8, which ends 8
  // bytes too far.
  const Case cases[] = {
      {235, 0, 0, 0, "archive 235 (no path), member 0: the archive number names no file"},
      {9, 1, 0, 0, "archive 9 (a/0/0/9), member 1: the archive can't be opened"},
      {A, 5, 0, 0, "archive 1 (a/0/0/1), member 5: the member index is not below the member count"},
      {A, 4, 4, 100, "archive 1 (a/0/0/1), member 4: the range runs past the file's end"},
      {A, 4, 8, 0, "archive 1 (a/0/0/1), member 4: the range runs past the file's end"},
      {10, 0, 0, 0, "archive 10 (a/0/1/0), member 0: its bytes lie outside the file"},
      {11, 0, 0, 0, "archive 11 (a/0/1/1), member 0: the archive's header lies past the file"},
      {12, 2, 0, 0, "archive 12 (a/0/1/2), member 2: its table entry lies past the file"},
  };
  for (const Case &c : cases) {
    u8 buf[128];
    std::memset(buf, 0xEE, sizeof buf);
    gAsserts = 0;
    CaptureStderr();
    QJL_ArcSysReadRange(buf, c.arc, c.member, c.offset, c.size);
    void *block = QJL_ArcSysReadHeapNewRange(c.arc, c.member, 0, c.offset, c.size);
    // A range is no part of an LZ read: only a bad member fails it too.
    const bool range = c.offset || c.size;
    u32 len = 99;
    void *lz = range ? nullptr : QJL_ArcSysReadHeapNewLZGetLen(c.arc, c.member, TRUE, 0, &len);
    const std::string err = CapturedStderr();
    const std::string line = std::string("qzport: ") + c.line + "\n";
    // Each failed read prints its line once: two reads for a range case, three when the LZ read
    // runs too.
    EXPECT_EQ(err, range ? line + line : line + line + line) << c.arc << "/" << c.member;
    EXPECT_EQ(Block(buf, 128), std::vector<u8>(128, 0xEE));
    // A failed LZ read sets the length to 0; 99 only shows that the call was skipped.
    EXPECT_EQ(len, range ? 99u : 0u);
    // The index past the count is asserted with the count, once a read.
    EXPECT_EQ(gAsserts, c.arc == A && c.member == 5 ? 3 : 0) << c.arc << "/" << c.member;
    if (gAsserts) {
      EXPECT_EQ(gAssertValue, 5u);
    }
    QJL_HeapFree(block);
    if (lz) QJL_HeapFree(lz);
    EXPECT_EQ(QJL_HeapGetAllocationCount(0), 0);
  }
}

// A member whose LZ header claims more than its stream holds is unpacked
// from the member's own bytes only; the rest reads as zeros.
TEST_F(Arc, AnLzStreamStopsAtItsMembersEnd) {
  std::filesystem::create_directories("a/0/1");
  romfix::Bytes packed = romfix::LzLiterals(romfix::Bytes(16, 0x33));
  // Byte 1 is the low byte of the unpacked size, which was 16.
  packed[1] = 0x40;  // claims 64 bytes
  // The second member's 0x77 bytes would show up in the output if unpacking ran on past the first.
  ASSERT_TRUE(romfix::WriteFile("a/0/1/0", romfix::Varc({packed, romfix::Bytes(64, 0x77)})));
  u32 len = 0;
  CaptureStderr();
  u8 *b = (u8 *)QJL_ArcSysReadHeapNewLZGetLen(10, 0, TRUE, 0, &len);
  EXPECT_NE(CapturedStderr(), "");
  // The block is as long as the header claims, not as the stream; the checks below read all 64
  // bytes.
  ASSERT_EQ(len, 64u);
  EXPECT_EQ(std::vector<u8>(b, b + 16), std::vector<u8>(16, 0x33));
  EXPECT_EQ(std::vector<u8>(b + 16, b + 64), std::vector<u8>(48, 0));
  QJL_HeapFree(b);
}

} // namespace m1_arc_test
