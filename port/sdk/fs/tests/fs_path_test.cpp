/*
 * Tests how path text becomes an archive, a base directory id and a normalised path, in bytes and
 * in 16-bit units, along with the Shift-JIS helpers and bounded copies. The fixture mounts two
 * archives that hold no files, so their paths are resolved as text. The current directory is
 * shared state: a test sets it before using relative paths, and TearDown sets it back. The last
 * test takes path buffers from a shared pool with two threads.
 */
#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "fs/fs.h"
#include "fs/fs_internal.h"
#include "fs_testing.h"
#include "testsupport/wait.h"
#include "testsupport/seen.h"

// Its own scope: the cases of a test program compile in batches.
namespace fs_path_test {
namespace {

::testing::Environment *const sSdl = ::testing::AddGlobalTestEnvironment(new fstest::Sdl);

FSResult UnicodeCaps(FS_Archive *, u32 *caps) {
  *caps = FS_ARCHIVE_CAPS_UNICODE;
  return FS_RESULT_SUCCESS;
}

// "txt" cannot search paths, so its current directory stays text; "uni"
// takes 16-bit paths.
class Paths : public ::testing::Test {
 protected:
  void SetUp() override {
    FS_Init(1);
    FS_InitArchive(&txt);
    FS_InitArchive(&uni);
    ASSERT_TRUE(FS_RegisterArchiveName(&txt, "txt", 3));
    ASSERT_TRUE(FS_RegisterArchiveName(&uni, "uni", 3));
    static FS_ArchiveInterface none{};
    static FS_ArchiveInterface caps = [] {
      FS_ArchiveInterface v{};
      v.GetArchiveCaps = UnicodeCaps;
      return v;
    }();
    FS_MountArchive(&txt, nullptr, &none, 0);
    FS_MountArchive(&uni, nullptr, &caps, 0);
  }
  void TearDown() override {
    // The current directory must not refer to an archive that is about to be unmounted.
    FS_SetCurrentDirectory("rom:");
    for (FS_Archive *a : {&txt, &uni}) {
      FS_UnmountArchive(a);
      FS_ReleaseArchiveName(a);
    }
  }
  static std::string Normal(const char *path, u32 *base = nullptr, FS_Archive **arc = nullptr) {
    char out[FS_PATH_MAX];
    u32 b = 0xDEAD;
    FS_Archive *a = FS_NormalizePath(path, &b, out);
    if (base) *base = b;
    if (arc) *arc = a;
    return a ? out : "<null>";
  }
  FS_Archive txt, uni;
};

TEST_F(Paths, NormalisingAgainstATextCurrentDirectory) {
  ASSERT_TRUE(FS_SetCurrentDirectory("txt:a/b"));
  EXPECT_STREQ(FS_GetCurrentDirectory(), "a/b");
  // From a/b, "c/../d" drops c and gives a/b/d, while "../../.." stops at the root instead of
  // failing. A leading separator or an archive name leaves the current directory out, and archive
  // names are case-sensitive.
  struct Case {
    const char *path;
    const char *want;
  } cases[] = {
      {"c/../d", "a/b/d"}, {"../..", ""},     {"../../..", ""},  {"/x", "x"},       {"txt:x", "x"},
      {"txt:/x", "x"},     {"txt:\\x\\y", "x/y"}, {"e/", "a/b/e"}, {"./f/./g", "a/b/f/g"}, {"other:x", "<null>"},
      {"rom:", ""},        {"TXT:x", "<null>"},
  };
  for (const Case &c : cases) {
    u32 base = 1;
    EXPECT_EQ(Normal(c.path, &base), c.want) << c.path;
    if (std::strcmp(c.want, "<null>") != 0) {
      EXPECT_EQ(base, 0u) << c.path;
    }
  }
  FS_Archive *arc = nullptr;
  Normal("x", nullptr, &arc);
  EXPECT_EQ(arc, &txt);
  Normal("rom:x", nullptr, &arc);
  EXPECT_EQ(arc, &fsi_arc_rom);

  ASSERT_TRUE(FS_SetCurrentDirectory("txt:"));
  EXPECT_EQ(Normal("a//b/./c/"), "a/b/c");
  EXPECT_EQ(Normal(std::string(300, 'x').c_str()), "<null>");
  // 259 bytes and the terminator are the most that fit, and a longer path is refused, not cut.
  EXPECT_EQ(Normal(std::string(259, 'x').c_str()), std::string(259, 'x'));
  EXPECT_EQ(Normal(std::string(260, 'x').c_str()), "<null>");
  // A lead byte keeps its 0x5C trail byte; a plain byte before it does not.
  EXPECT_EQ(Normal("d/\x83\x5C" "e/f"), "d/\x83\x5C" "e/f");
  EXPECT_EQ(Normal("d/\x41\x5C" "e/f"), "d/A/e/f");
  EXPECT_FALSE(FS_SetCurrentDirectory("nosuch:/a"));
  EXPECT_STREQ(FS_GetCurrentDirectory(), "");
}

TEST_F(Paths, AnArchiveThatSearchesKeepsItsCurrentDirectoryAsAnId) {
  ASSERT_TRUE(FS_SetCurrentDirectory("rom:"));
  EXPECT_EQ(current_dir_pos.arc, &fsi_arc_rom);
  EXPECT_EQ(current_dir_pos.own_id, 0);
  EXPECT_STREQ(FS_GetCurrentDirectory(), "");
  // "rom" is empty: no directory a/b is found, so the text is kept.
  ASSERT_TRUE(FS_ChangeDir("rom:a/b"));
  EXPECT_STREQ(FS_GetCurrentDirectory(), "a/b");
  EXPECT_EQ(Normal("c"), "a/b/c");
}

TEST_F(Paths, FullPaths) {
  ASSERT_TRUE(FS_SetCurrentDirectory("txt:a"));
  char buf[FS_PATH_MAX];
  ASSERT_TRUE(FSi_GetFullPath(buf, "b/c"));
  EXPECT_STREQ(buf, "txt:/a/b/c");
  ASSERT_TRUE(FSi_GetFullPath(buf, "rom:/x"));
  EXPECT_STREQ(buf, "rom:/x");
  // A path that fits alone but not behind its prefix.
  EXPECT_FALSE(FSi_GetFullPath(buf, ("/" + std::string(258, 'y')).c_str()));
  EXPECT_FALSE(FSi_GetFullPath(buf, "nosuch:x"));
}

TEST_F(Paths, ShiftJisPositions) {
  const char t[] = "\x82\xA0\x41";
  EXPECT_EQ(FSi_DecrementSjisPosition(t, 3), 2);
  // Stepping back from 2 passes over both bytes of the first character; -1 means that nothing lies
  // before.
  EXPECT_EQ(FSi_DecrementSjisPosition(t, 2), 0);
  EXPECT_EQ(FSi_DecrementSjisPosition(t, 0), -1);
  EXPECT_EQ(FSi_IncrementSjisPosition(t, 0), 2);
  EXPECT_EQ(FSi_IncrementSjisPosition(t, 2), 3);
  const char p[] = "ab/\x83\x5C/c";
  EXPECT_EQ(FSi_IncrementSjisPositionToSlash(p, 0), 2);
  // The 0x5C at index 4 is a trail byte, so the search goes on to the slash at 5.
  EXPECT_EQ(FSi_IncrementSjisPositionToSlash(p, 3), 5);
  EXPECT_EQ(FSi_DecrementSjisPositionToSlash(p, 5), 2);
  EXPECT_EQ(FSi_DecrementSjisPositionToSlash(p, 2), -1);
  char trail[] = "a/\x83\x5C";
  // The last byte belongs to a two-byte character, so nothing is trimmed and the length stays 4.
  EXPECT_EQ(FSi_TrimSjisTrailingSlash(trail), 4);
  char slash[] = "a/b\\";
  EXPECT_EQ(FSi_TrimSjisTrailingSlash(slash), 3);
  EXPECT_STREQ(slash, "a/b");
}

TEST_F(Paths, SafeCopies) {
  char d[4];
  BOOL over = FALSE;
  // Room for 4 includes the terminator, so three letters are copied and the lost rest sets the
  // flag. With a source limit of 3, as below, nothing is lost and the flag stays clear.
  EXPECT_EQ(FSi_CopySafeString(d, 4, "abcdef", 6, &over), 3);
  EXPECT_TRUE(over);
  EXPECT_STREQ(d, "abc");
  over = FALSE;
  EXPECT_EQ(FSi_CopySafeString(d, 4, "abcdef", 3, &over), 3);
  EXPECT_FALSE(over);
  EXPECT_EQ(FSi_CopySafeString(d, 4, "ab", 6, &over), 2);
  EXPECT_FALSE(over);
  u16 w[4];
  // The argument before the flag is the size of a source unit. The first two bytes become one
  // unit, 0x3042, then x and y fill the room and z is lost.
  EXPECT_EQ(FSi_CopySafeUnicodeString(w, 4, "\x82\xA0xyz", 5, 1, &over), 3);
  EXPECT_TRUE(over);
  EXPECT_EQ(w[0], 0x3042);
  EXPECT_EQ(w[3], 0);
  over = FALSE;
  const u16 src[] = {'p', 'q', 0};
  EXPECT_EQ(FSi_CopySafeUnicodeString(w, 4, src, 9, 2, &over), 2);
  EXPECT_FALSE(over);
}

TEST_F(Paths, SixteenBitPaths) {
  u16 out[FS_PATH_MAX_W];
  u32 base = 9;
  auto W = [](const char *s) {
    std::u16string u;
    for (; *s; s++) u += (char16_t)(u8)*s;
    return u;
  };
  auto Got = [&](const char *path) -> std::u16string {
    std::u16string in = W(path);
    FS_Archive *a = FSi_NormalizePathWtoW((const u16 *)in.c_str(), &base, out);
    return a ? std::u16string((const char16_t *)out) : u"<null>";
  };
  // Unlike the byte form, the result keeps the archive name in front.
  EXPECT_EQ(Got("uni:/a/./b/../c"), u"uni:/a/c");
  EXPECT_EQ(base, 0u);
  EXPECT_EQ(Got("uni:a\\..\\..\\b"), u"uni:/b");
  EXPECT_EQ(Got("txt:/a"), u"<null>");  // no 16-bit support
  EXPECT_EQ(Got("nope:/a"), u"<null>");
  ASSERT_TRUE(FS_SetCurrentDirectory("uni:d"));
  EXPECT_EQ(Got("e"), u"uni:/d/e");
  EXPECT_EQ(Got("/e"), u"uni:/e");

  // A matched pair of angle brackets passes where a lone one does not, and the question mark
  // passes in a path without a drive.
  struct Case {
    const char *path;
    bool invalid;
  } cases[] = {{"d:/<x>", false}, {"d:/a/b", false}, {"d:/a?b", true}, {"d:/<x", true},
               {"no drive?", false}, {"d:/a:b", true}};
  for (const Case &c : cases) {
    std::u16string in = W(c.path);
    EXPECT_EQ(FSi_UsingInvalidCharacterW((const u16 *)in.c_str()) != 0, c.invalid) << c.path;
  }
  const u16 surrogate[] = {'a', 0xD83D, 0xDE00, 0};
  // Index 2 is the middle of the pair 0xD83D 0xDE00, and from there too the step goes to its
  // start.
  EXPECT_EQ(FSi_DecrementUnicodePosition(surrogate, 3), 1);
  EXPECT_EQ(FSi_DecrementUnicodePosition(surrogate, 2), 1);

  // The given archive, not the current directory in "uni", supplies the prefix. The buffer has to
  // be released, or the pool has one fewer for later tests.
  u16 *full = FSi_AllocUnicodeFullPath(&txt, "a/b/");
  EXPECT_EQ(std::u16string((const char16_t *)full), u"txt:/a/b");
  FSi_ReleaseUnicodeBuffer(full);
}

TEST_F(Paths, TheFifthBufferWaitsForARelease) {
  u16 *b[4];
  for (u16 *&p : b) p = FSi_GetUnicodeBuffer(nullptr);
  std::atomic<u16 *> fifth{nullptr};
  std::atomic<OS_Thread *> asker{nullptr};
  std::thread t([&] {
    // Published before the call that blocks, so that the main thread can watch this thread's
    // queue.
    asker = OS_GetCurrentThread();
    fifth = FSi_GetUnicodeBuffer("zz");
  });
  // It sleeps in the buffers' queue.
  ASSERT_TRUE(WaitUntil([&] { return asker.load() && Seen(asker.load()->queue) != nullptr; }));
  EXPECT_EQ(fifth.load(), nullptr);
  FSi_ReleaseUnicodeBuffer(b[2]);
  t.join();
  EXPECT_EQ(fifth.load(), b[2]);
  EXPECT_EQ(std::u16string((const char16_t *)fifth.load()), u"zz");
  // Null is accepted and releases nothing; the four buffers then go back for later tests.
  FSi_ReleaseUnicodeBuffer(nullptr);
  for (u16 *p : {b[0], b[1], b[3], fifth.load()}) FSi_ReleaseUnicodeBuffer(p);
}

}  // namespace
}  // namespace fs_path_test
