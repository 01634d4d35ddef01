// Hostile input to the file system: ROM paths that try to leave the game
// folder, and file-name tables that point outside themselves.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fs/fs.h"
#include "fs/fs_internal.h"
#include "fs_testing.h"

// Its own scope: the cases of a test program compile in batches.
namespace fs_bad_input_test {
namespace {

::testing::Environment *const sSdl = ::testing::AddGlobalTestEnvironment(new fstest::Sdl);

namespace stdfs = std::filesystem;

int gAsked;
void CountAsks(void) { gAsked++; }

// <tmp>/secret.txt beside the game folder <tmp>/game, which is the working
// directory while the test runs.
class FolderPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    FS_PortCloseAll();
    gAsked = 0;
    FSi_PortRomMissing = CountAsks;
    stdfs::path game = stdfs::path(outer.Path()) / "game";
    stdfs::create_directories(game / "a");
    outer.Put("secret.txt", romfix::Noise(1, 9));
    outer.Put("game/a/b.bin", romfix::Noise(2, 12));
    stdfs::current_path(game);
  }
  void TearDown() override { FS_PortCloseAll(); }
  bool Opens(const std::string &path, u32 *size = nullptr) {
    FS_File f;
    FS_InitFile(&f);
    if (!FS_OpenFile(&f, path.c_str())) return false;
    if (size) *size = FS_GetFileLength(&f);
    FS_CloseFile(&f);
    return true;
  }
  fstest::GameFolder outer;
};

TEST_F(FolderPaths, NothingOutsideTheFolderOpens) {
  const std::string secret = outer.Path() + "/secret.txt";
  // A way up and out is not a missing ROM: nothing to extract.
  for (const char *path : {"../secret.txt", "rom:../secret.txt", "/../secret.txt", "a/../../secret.txt",
                           "a/./../../game/../secret.txt", ".."})
    EXPECT_FALSE(Opens(path)) << path;
  EXPECT_EQ(gAsked, 0);
  // An absolute path names a place inside the folder, where there is none.
  outer.Put("game/header.bin", romfix::Noise(3, 512));
  for (const std::string &path : {"rom:/" + secret, "rom://" + secret, "/" + secret, std::string("rom://etc/passwd")})
    EXPECT_FALSE(Opens(path)) << path;
  // Inside the folder, "." and ".." and doubled or leading separators resolve.
  for (const char *path : {"a/b.bin", "rom:/a/b.bin", "rom://a/b.bin", "///a//b.bin", "./a/./b.bin",
                           "x/../a/b.bin", "a/../a/b.bin", "A/B.BIN", "rom:A/./X/../B.bin"}) {
    u32 size = 0;
    EXPECT_TRUE(Opens(path, &size)) << path;
    EXPECT_EQ(size, 12u) << path;
  }
  // The folder itself, or nothing at all, is no file.
  for (const char *path : {"a/..", "rom:/", ""}) EXPECT_FALSE(Opens(path)) << path;
  EXPECT_EQ(gAsked, 0);
}

// A memory image: the allocation table at 0 (file 0 at 0x100..0x110), the
// name table at FNT with the case's size. Bytes past the table are bait: a
// reader that leaves the table finds "x" there.
constexpr u32 FNT = 0x40;

struct TableCase {
  const char *name;
  std::vector<u8> table;  // the name table
  std::vector<u8> beyond;  // at FNT + 64, past the table
  std::vector<std::string> rootList;
  std::vector<const char *> found, notFound;  // paths
};

std::vector<u8> RootEntry(u32 list, u16 dirs) {
  return {(u8)list, (u8)(list >> 8), (u8)(list >> 16), (u8)(list >> 24), 0, 0, (u8)dirs, (u8)(dirs >> 8)};
}

std::vector<u8> Cat(std::vector<u8> a, const std::vector<u8> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Directory 8's entry and its list, as bait at FNT + 64.
const std::vector<u8> kBaitDir = {72, 0, 0, 0, 0, 0, 0, 0, 1, 'x', 0};

const TableCase kTableCases[] = {
    {"valid", Cat(RootEntry(8, 1), {1, 'a', 0}), {1, 'x', 0}, {"a"}, {"bad:a", "bad:/a"}, {"bad:x"}},
    {"directory entry outside", Cat(RootEntry(8, 9), {0x83, 's', 'u', 'b', 8, 0xF0, 0}), kBaitDir, {"sub/"},
     {}, {"bad:sub/x", "bad:sub/../sub/x"}},
    {"entry list outside", RootEntry(64, 1), {1, 'x', 0}, {}, {}, {"bad:x"}},
    {"entry list far past the table", RootEntry(0xFFFFFFF0u, 1), {1, 'x', 0}, {}, {}, {"bad:x"}},
    {"list end outside", Cat(RootEntry(8, 1), {1, 'a'}), {1, 'x', 0}, {"a"}, {"bad:a"}, {"bad:x"}},
    {"name runs out", Cat(RootEntry(8, 1), {1, 'a', 5, 'l', 'o'}), {}, {"a"}, {"bad:a"}, {"bad:long"}},
    {"subdirectory id cut", Cat(RootEntry(8, 2), {0x81, 'd', 1}), {}, {}, {}, {"bad:d", "bad:d/x"}},
    {"root entry cut", {8, 0, 0, 0}, {}, {}, {}, {"bad:x"}},
};

void PrintTo(const TableCase &c, std::ostream *os) { *os << c.name; }

class NameTables : public ::testing::TestWithParam<TableCase> {
 protected:
  void SetUp() override {
    FS_Init(1);
    const TableCase &c = GetParam();
    mem.assign(0x200, 0);
    for (u32 i = 0; i < 4; i++) mem[i] = (u8)(0x100 >> (8 * i)), mem[4 + i] = (u8)(0x110 >> (8 * i));
    // An empty vector's data() may be null, which memcpy must not get.
    if (!c.table.empty()) std::memcpy(mem.data() + FNT, c.table.data(), c.table.size());
    if (!c.beyond.empty()) std::memcpy(mem.data() + FNT + 64, c.beyond.data(), c.beyond.size());
    FS_InitArchive(&arc);
    ASSERT_TRUE(FS_RegisterArchiveName(&arc, "bad", 3));
    ASSERT_TRUE(FS_LoadArchive(&arc, (uintptr_t)mem.data(), 0, 8, FNT, (u32)c.table.size(), nullptr, nullptr));
  }
  void TearDown() override {
    FS_UnloadArchive(&arc);
    FS_ReleaseArchiveName(&arc);
  }
  void Check(const char *how) {
    const TableCase &c = GetParam();
    std::vector<std::string> names;
    FS_File d;
    FS_InitFile(&d);
    if (FS_OpenDirectory(&d, "bad:", FS_FILEMODE_R)) {
      FS_DirectoryEntryInfo info;
      while (FS_ReadDirectory(&d, &info) && names.size() < 16)
        names.push_back(std::string(info.longname) + ((info.attributes & FS_ATTRIBUTE_IS_DIRECTORY) ? "/" : ""));
      FS_CloseDirectory(&d);
    }
    EXPECT_EQ(names, c.rootList) << how;
    for (const char *path : c.found) {
      FS_File f;
      FS_InitFile(&f);
      EXPECT_TRUE(FS_OpenFileEx(&f, path, FS_FILEMODE_R)) << path << how;
      FS_CloseFile(&f);
    }
    for (const char *path : c.notFound) {
      FS_File f;
      FS_InitFile(&f);
      EXPECT_FALSE(FS_OpenFileEx(&f, path, FS_FILEMODE_R)) << path << how;
      FS_PathInfo info;
      EXPECT_FALSE(FS_GetPathInfo(path, &info)) << path << how;
    }
  }
  std::vector<u8> mem;
  FS_Archive arc;
};

TEST_P(NameTables, ReadOnlyInsideTheTable) {
  Check(" (through the read callback)");
  // The loaded copy holds the table and nothing past it.
  std::vector<u8> copy(FS_LoadArchiveTables(&arc, nullptr, 0) + 31, 0);
  ASSERT_NE(FS_LoadArchiveTables(&arc, copy.data(), (u32)copy.size()), 0u);
  ASSERT_TRUE(FS_IsArchiveTableLoaded(&arc));
  Check(" (from the loaded copy)");
  FS_UnloadArchiveTables(&arc);
}

INSTANTIATE_TEST_SUITE_P(BadInput, NameTables, ::testing::ValuesIn(kTableCases),
                         [](const auto &info) {
                           std::string n = info.param.name;
                           for (char &ch : n)
                             if (!isalnum((unsigned char)ch)) ch = '_';
                           return n;
                         });

}  // namespace
}  // namespace fs_bad_input_test
