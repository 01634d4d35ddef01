/*
 * Tests the files that FS serves from the host: files in the game folder, ranges of header.bin and
 * blocks of memory. The fixture works inside a fresh game folder and puts FakeExtraction in the
 * FSi_PortRomMissing hook, so a test can count requests for the ROM and choose what appears on
 * disk at each one. FS counts open streams across tests, so the fixture closes them both before
 * and after.
 */
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "fs/fs.h"
#include "fs_testing.h"

// Its own scope: the cases of a test program compile in batches.
namespace fs_port_test {
namespace {

::testing::Environment *const sSdl = ::testing::AddGlobalTestEnvironment(new fstest::Sdl);

using romfix::Bytes;

std::string ReadAll(FS_File *f) {
  std::string s(FS_GetFileLength(f), '\0');
  EXPECT_TRUE(FS_SeekFileToBegin(f));
  EXPECT_EQ(FS_ReadFile(f, s.data(), (s32)s.size()), (s32)s.size());
  return s;
}

std::string Text(const Bytes &b) { return std::string(b.begin(), b.end()); }

int gMissingCalls;
std::vector<std::string> gToExtract;  // what the fake extraction writes, by call

void FakeExtraction(void) {
  int call = gMissingCalls++;
  // Element n of gToExtract belongs to call n, counted from 0, and a call past the end brings
  // nothing.
  if (call >= (int)gToExtract.size()) return;
  for (const char *name : {"header.bin", "a/0/0/1"}) {
    if (gToExtract[call].find(name) == std::string::npos) continue;
    std::filesystem::path dir = std::filesystem::path(name).parent_path();
    // header.bin has an empty parent path, for which there is nothing to create.
    if (!dir.empty()) std::filesystem::create_directories(dir);
    romfix::WriteFile(name, romfix::Noise(7, 64));
  }
}

class PortFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    FS_PortCloseAll();
    gMissingCalls = 0;
    gToExtract.clear();
    FSi_PortRomMissing = FakeExtraction;
  }
  // Runs before the folder member is destroyed, so the tracked streams are closed when the folder
  // goes.
  void TearDown() override { FS_PortCloseAll(); }
  fstest::GameFolder folder;
};

TEST_F(PortFiles, RomPathsMapToTheGameFolder) {
  folder.Put("header.bin", romfix::Noise(1, 512));
  folder.Put("a/0/0/1", romfix::Noise(2, 40));
  for (const char *path : {"rom:/a/0/0/1", "rom:a/0/0/1", "/a/0/0/1", "a/0/0/1"}) {
    FS_File f;
    FS_InitFile(&f);
    ASSERT_TRUE(FS_OpenFile(&f, path)) << path;
    EXPECT_EQ(ReadAll(&f), Text(romfix::Noise(2, 40))) << path;
    EXPECT_TRUE(FSi_PortIsFile(&f));
    EXPECT_EQ(FS_GetAttachedArchive(&f), nullptr);
    EXPECT_TRUE(FS_CloseFile(&f));
  }
  EXPECT_EQ(gMissingCalls, 0);
}

TEST_F(PortFiles, MissingNamesRetryOnceInLowerCase) {
  folder.Put("header.bin", romfix::Noise(1, 512));
  folder.Put("a/b.bin", romfix::Noise(4, 10));
  folder.Put("A/b.bin", romfix::Noise(5, 11));
  // The retry lowers the whole path, not just the last name: "A/B.bin" finds a/b.bin with 10 bytes
  // although A/b.bin exists. The exact spelling is tried first, so "A/b.bin" gives 11. "a" is a
  // directory and does not open.
  struct Case {
    const char *path;
    int size;  // -1: not found
  } cases[] = {{"A/B.BIN", 10}, {"a/B.bin", 10}, {"A/b.bin", 11}, {"A/B.bin", 10}, {"a/c.bin", -1}, {"a", -1}};
  for (const Case &c : cases) {
    FS_File f;
    FS_InitFile(&f);
    BOOL ok = FS_OpenFile(&f, c.path);
    EXPECT_EQ(ok != 0, c.size >= 0) << c.path;
    if (ok) {
      EXPECT_EQ((int)FS_GetFileLength(&f), c.size) << c.path;
    }
    FS_CloseFile(&f);
  }
  // A name stored in upper case is found only as spelt.
  std::filesystem::remove("a/b.bin");
  FS_File f;
  FS_InitFile(&f);
  EXPECT_FALSE(FS_OpenFile(&f, "A/B.BIN"));
  EXPECT_EQ(gMissingCalls, 0);
}

TEST_F(PortFiles, AMissingFileBesideHeaderBinLeavesTheRecord) {
  folder.Put("header.bin", romfix::Noise(1, 512));
  u8 mem[16] = {};
  FS_File f;
  FS_InitFile(&f);
  ASSERT_TRUE(FS_CreateFileFromMemory(&f, mem, sizeof mem));
  ASSERT_TRUE(FS_SeekFile(&f, 5, FS_SEEK_SET));
  u32 status = f.status;
  EXPECT_FALSE(FS_OpenFile(&f, "no/such/file"));
  EXPECT_EQ(f.status, status);
  EXPECT_EQ(FS_GetFileImageTop(&f), 0u);
  EXPECT_EQ(FS_GetFileImageBottom(&f), 16u);
  EXPECT_EQ(FS_GetFilePosition(&f), 5u);
  EXPECT_EQ(f.hostFile, nullptr);
  EXPECT_EQ(gMissingCalls, 0);
  EXPECT_EQ(FS_PortOpenFiles(nullptr), 0);  // header.bin was closed again
}

TEST_F(PortFiles, WithoutHeaderBinTheRomIsAskedForUntilItIsThere) {
  // The first "extraction" brings nothing, the second the whole tree.
  gToExtract = {"", "header.bin a/0/0/1"};
  FS_File f;
  FS_InitFile(&f);
  ASSERT_TRUE(FS_OpenFile(&f, "rom:/a/0/0/1"));
  EXPECT_EQ(gMissingCalls, 2);
  EXPECT_EQ(FS_GetFileLength(&f), 64u);
  FS_CloseFile(&f);

  // header.bin alone: the file is then simply missing.
  std::filesystem::remove("header.bin");
  std::filesystem::remove("a/0/0/1");
  gMissingCalls = 0;
  gToExtract = {"header.bin"};
  FS_InitFile(&f);
  EXPECT_FALSE(FS_OpenFile(&f, "a/0/0/1"));
  EXPECT_EQ(gMissingCalls, 1);
}

TEST_F(PortFiles, ReadsAndSeeksClampToTheFile) {
  folder.Put("f", romfix::Noise(6, 120));
  const Bytes all = romfix::Noise(6, 120);
  FS_File f;
  FS_InitFile(&f);
  ASSERT_TRUE(FS_OpenFile(&f, "f"));
  u8 buf[128];
  ASSERT_TRUE(FS_SeekFile(&f, 90, FS_SEEK_SET));
  // From 90 only 120 - 90 = 30 bytes are left, and the count returned says so.
  EXPECT_EQ(FS_ReadFile(&f, buf, 100), 30);
  EXPECT_EQ(std::memcmp(buf, all.data() + 90, 30), 0);
  EXPECT_EQ(FS_GetFilePosition(&f), 120u);
  EXPECT_EQ(FS_ReadFile(&f, buf, 10), 0);
  ASSERT_TRUE(FS_SeekFile(&f, 0, FS_SEEK_SET));
  // A negative count reads nothing and is not an error, unlike the -1 of a failed read.
  EXPECT_EQ(FS_ReadFile(&f, buf, -4), 0);
  EXPECT_EQ(FS_GetPosition(&f), 0u);

  // The rows run in order, each from where the one before ended: 100 + 7 = 107, then 107 - 200
  // stops at 0. The unknown origin 3 fails without moving, and the largest s32 stops at 120.
  struct Seek {
    s32 offset;
    u32 whence;
    BOOL ok;
    u32 pos;
  } seeks[] = {{-5, FS_SEEK_SET, TRUE, 0},   {10, FS_SEEK_END, TRUE, 120}, {-20, FS_SEEK_END, TRUE, 100},
               {7, FS_SEEK_CUR, TRUE, 107},  {-200, FS_SEEK_CUR, TRUE, 0}, {3, 3, FALSE, 0},
               {0x7FFFFFFF, FS_SEEK_SET, TRUE, 120}};
  for (const Seek &s : seeks) {
    EXPECT_EQ(FS_SeekFile(&f, s.offset, s.whence), s.ok) << s.offset << " " << s.whence;
    EXPECT_EQ(FS_GetFilePosition(&f), s.pos) << s.offset << " " << s.whence;
  }
  EXPECT_EQ(FS_ReadFileAsync(&f, buf, 5), 0);
  FS_SeekFile(&f, 1, FS_SEEK_SET);
  // The data is in buf as soon as the call returns; no wait is needed.
  EXPECT_EQ(FS_ReadFileAsync(&f, buf, 5), 5);
  EXPECT_EQ(buf[0], all[1]);
  EXPECT_TRUE(FS_CloseFile(&f));
}

TEST_F(PortFiles, AFailingHostSeekGivesMinusOne) {
  int fds[2];
  // A pipe cannot seek, which makes the host call fail without a damaged file.
  ASSERT_EQ(pipe(fds), 0);
  FS_File f;
  FS_InitFile(&f);
  f.hostFile = fdopen(fds[0], "rb");
  f.status |= FS_FILE_STATUS_IS_FILE;
  // A range of 10 bytes at position 2: the failed read must leave the position there.
  f.prop.file = {0, 0, 10, 2};
  u8 buf[4];
  EXPECT_EQ(FS_ReadFile(&f, buf, 4), -1);
  EXPECT_EQ(FS_GetFilePosition(&f), 2u);
  std::fclose(f.hostFile);
  close(fds[1]);
}

TEST_F(PortFiles, MemoryFilesReadByCopying) {
  u8 mem[16];
  for (int i = 0; i < 16; i++) mem[i] = (u8)(i * 3);
  FS_File f;
  FS_InitFile(&f);
  ASSERT_TRUE(FS_CreateFileFromMemory(&f, mem, sizeof mem));
  EXPECT_TRUE(FSi_PortIsMemFile(&f));
  EXPECT_EQ(FS_GetLength(&f), 16u);
  u8 buf[8];
  FS_SeekFile(&f, 12, FS_SEEK_SET);
  // From 12 four bytes are left, the last being mem[15] = 15 * 3 = 45.
  EXPECT_EQ(FS_ReadFile(&f, buf, 8), 4);
  EXPECT_EQ(buf[3], 45);
  EXPECT_TRUE(FS_CloseFile(&f));
  EXPECT_FALSE(FSi_PortIsMemFile(&f));

  // A null block fails but still resets the fields.
  FS_File g;
  FS_InitFile(&g);
  // Values that differ from the expected ones, so a field left untouched would show.
  g.prop.file = {9, 9, 9, 9};
  EXPECT_FALSE(FS_CreateFileFromMemory(&g, nullptr, 32));
  EXPECT_EQ(g.prop.file.top, 0u);
  EXPECT_EQ(g.prop.file.bottom, 32u);
  EXPECT_EQ(g.prop.file.pos, 0u);
  EXPECT_TRUE(g.status & FS_FILE_STATUS_IS_FILE);
  EXPECT_EQ(FS_ReadFile(&g, buf, 4), -1);  // not a direct file, and no archive
  EXPECT_EQ(FS_GetResultCode(&g), FS_RESULT_INVALID_PARAMETER);

  FS_File never;
  FS_InitFile(&never);
  // Closing a record that was never opened succeeds, so callers can close without asking first.
  EXPECT_TRUE(FS_CloseFile(&never));
}

TEST_F(PortFiles, CloseAllClosesTheTrackedStreams) {
  rlimit lim;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &lim), 0);
  // 1025 streams plus the descriptors the process already holds need some room above 1024. The
  // soft limit can be raised no higher than the hard one, so the test is skipped where that is too
  // low.
  if (lim.rlim_cur < 1100) {
    lim.rlim_cur = lim.rlim_max < 1100 ? lim.rlim_max : 1100;
    setrlimit(RLIMIT_NOFILE, &lim);
  }
  if (lim.rlim_cur < 1100) GTEST_SKIP() << "1025 descriptors are not allowed here";
  folder.Put("f", romfix::Noise(8, 4));
  std::vector<FS_File> files(1025);
  for (FS_File &f : files) {
    FS_InitFile(&f);
    ASSERT_TRUE(FS_OpenFile(&f, "f"));
  }
  int peak = 0;
  EXPECT_EQ(FS_PortOpenFiles(&peak), 1025);
  EXPECT_EQ(peak, 1025);
  // The table holds 1024 streams, so one of the 1025 is left open, yet the open count returns to
  // 0. The peak stays.
  EXPECT_EQ(FS_PortCloseAll(), 1024);
  EXPECT_EQ(FS_PortOpenFiles(&peak), 0);
  EXPECT_EQ(peak, 1025);
  // The stream beyond the table survives; it is the last one opened.
  EXPECT_EQ(std::fclose(files.back().hostFile), 0);
}

TEST_F(PortFiles, RomOffsetsReadFromHeaderBin) {
  romfix::Image img = romfix::Build(romfix::Newer());
  folder.Put("header.bin", img.headerBin);
  FS_Init(1);
  FS_File f;
  FS_InitFile(&f);
  ASSERT_TRUE(FS_CreateFileFromRom(&f, 0, 0x160));
  EXPECT_EQ(FS_GetFileLength(&f), 0x160u);
  std::string want(img.headerBin.begin(), img.headerBin.begin() + 0x160);
  EXPECT_EQ(ReadAll(&f), want);
  FS_CloseFile(&f);

  // Past the end of header.bin there is nothing.
  FS_InitFile(&f);
  // header.bin ends at 0x200. A range of 0x20 bytes from 0x1F0 is still accepted, and the read
  // stops after 0x10.
  ASSERT_TRUE(FS_CreateFileFromRom(&f, 0x1F0, 0x20));
  u8 buf[0x20];
  EXPECT_EQ(FS_ReadFile(&f, buf, 0x20), 0x10);
  EXPECT_EQ(std::memcmp(buf, img.headerBin.data() + 0x1F0, 0x10), 0);
  FS_CloseFile(&f);
  EXPECT_EQ(FS_PortOpenFiles(nullptr), 0);

  // Without header.bin the direct open fails.
  std::filesystem::remove("header.bin");
  FS_InitFile(&f);
  EXPECT_FALSE(FS_CreateFileFromRom(&f, 0, 16));
}

}  // namespace
}  // namespace fs_port_test
