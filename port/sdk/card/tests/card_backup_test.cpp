/*
 * Runs the backup functions against a real save.bin in a temporary folder and checks the returned
 * values, the result code and the bytes left on disk. Most tests identify a type, which creates or
 * pads the file, then read or write through the port functions. The state under test is the global
 * cardi_arg, and some tests clear its result code midway so that a later check sees only the next
 * call. Failures are provoked with a directory, mode bits or a replaced open function.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fs/tests/fs_testing.h"
#include "card/card_backup.h"
#include "os/os_reset.h"
#include "testsupport/child_process.h"
#include "testsupport/temp_folder.h"
#include "testsupport/capture.h"

namespace fs = std::filesystem;

namespace {

// Each test runs in its own empty folder.
class Backup : public testing::Test {
 protected:
  // cardi_arg outlives a test. The missing-file tests depend on starting with no type identified.
  void SetUp() override { std::memset(&cardi_arg, 0, sizeof cardi_arg); }
  // A missing file gives an empty vector, so callers check the size as well as the contents.
  static std::vector<u8> File() {
    std::ifstream in("save.bin", std::ios::binary);
    return std::vector<u8>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Replaces any earlier contents. The temporary stream closes at the end of the statement, so the
  // bytes are in the file before the next call looks at it.
  static void Put(const std::vector<u8> &bytes) {
    std::ofstream("save.bin", std::ios::binary).write((const char *)bytes.data(), (std::streamsize)bytes.size());
  }
  // Also true when `from` is at or past the end, which is why the size is asserted separately.
  static bool AllFF(const std::vector<u8> &v, size_t from) {
    for (size_t i = from; i < v.size(); i++)
      if (v[i] != 0xFF) return false;
    return true;
  }
  TempWorkDir dir_{"qz_backup"};
};

bool IsRoot() { return geteuid() == 0; }

TEST_F(Backup, IdentifyCreatesAnErasedFlashImage) {
  // The second value has extra high bits: the geometry must be the same, while
  // CARD_GetCurrentBackupType returns the value in full. Removing the file makes each round create
  // it afresh.
  for (u32 type : {0x1302u, 0xFF1302u}) {
    fs::remove("save.bin");
    EXPECT_TRUE(CARD_IdentifyBackup(type));
    std::vector<u8> v = File();
    ASSERT_EQ(v.size(), 524288u);
    EXPECT_TRUE(AllFF(v, 0));
    EXPECT_EQ(CARD_GetResultCode(), 0u);
    EXPECT_EQ(CARD_GetCurrentBackupType(), type);
    EXPECT_EQ(CARD_GetBackupTotalSize(), 0x80000u);
    EXPECT_EQ(CARD_GetBackupSectorSize(), 65536u);
    EXPECT_EQ(CARD_GetBackupPageSize(), 256u);
    EXPECT_EQ(cardi_arg.addr_width, 3u);
  }
}

// In these rows the low byte is the device (1 EEPROM, 2 flash, 3 FRAM) and the next byte is the
// power of two of the size: 0x1202 has 0x12 = 18, and 2 to the 18th is 262144. The FRAM rows have
// one page and one sector as large as the whole memory, and only 0x1602 has a subsector size.
TEST_F(Backup, GeometryTable) {
  struct Row {
    u32 type, total, page, sector, subsector, width;
  } rows[] = {
      {0x0901, 512, 16, 16, 0, 1},           {0x0D01, 8192, 32, 32, 0, 2},
      {0x1001, 65536, 128, 128, 0, 2},       {0x1101, 131072, 256, 256, 0, 3},
      {0x1202, 262144, 256, 65536, 0, 3},    {0x1602, 4194304, 256, 65536, 4096, 3},
      {0x1702, 8388608, 256, 65536, 0, 3},   {0x0D03, 8192, 8192, 8192, 0, 2},
      {0x0F03, 32768, 32768, 32768, 0, 2},
  };
  for (const Row &r : rows) {
    // Cleared for each row, so a 3 left by one unsupported type can't fail the rows after it.
    cardi_arg.result = 0;
    CARDi_IdentifyBackupCore2(r.type);
    EXPECT_EQ(cardi_arg.result, 0u) << std::hex << r.type;
    EXPECT_EQ(cardi_arg.total_size, r.total) << std::hex << r.type;
    EXPECT_EQ(cardi_arg.page_size, r.page) << std::hex << r.type;
    EXPECT_EQ(cardi_arg.sect_size, r.sector) << std::hex << r.type;
    EXPECT_EQ(cardi_arg.subsect_size, r.subsector) << std::hex << r.type;
    EXPECT_EQ(cardi_arg.addr_width, r.width) << std::hex << r.type;
  }
}

TEST_F(Backup, ShortFileIsPaddedLongFileKept) {
  Put(std::vector<u8>(100, 0x12));
  ASSERT_TRUE(CARD_IdentifyBackup(0x1302));
  std::vector<u8> v = File();
  ASSERT_EQ(v.size(), 524288u);
  for (int i = 0; i < 100; i++) ASSERT_EQ(v[i], 0x12);
  EXPECT_TRUE(AllFF(v, 100));

  // 600000 bytes is more than the 524288 of this type: identification must neither cut the file
  // nor change its last byte.
  Put(std::vector<u8>(600000, 0x34));
  ASSERT_TRUE(CARD_IdentifyBackup(0x1302));
  EXPECT_EQ(fs::file_size("save.bin"), 600000u);
  EXPECT_EQ(File()[599999], 0x34);
}

TEST_F(Backup, SmallerThenLargerTypeEndsAtTheLarger) {
  ASSERT_TRUE(CARD_IdentifyBackup(0x1202));
  EXPECT_EQ(fs::file_size("save.bin"), 262144u);
  ASSERT_TRUE(CARD_IdentifyBackup(0x1302));
  EXPECT_EQ(fs::file_size("save.bin"), 524288u);
  // Going back to the smaller type must not shrink the file, or the upper half of the larger
  // backup would be lost.
  ASSERT_TRUE(CARD_IdentifyBackup(0x1202));
  EXPECT_EQ(fs::file_size("save.bin"), 524288u);
}

TEST_F(Backup, UnsupportedTypeLeavesTheFileAlone) {
  // 0x1102 and 0x0A01 have a known device in the low byte, 0x1304 does not; all three get result 3
  // and leave no file behind.
  for (u32 type : {0x1102u, 0x0A01u, 0x1304u}) {
    EXPECT_FALSE(CARD_IdentifyBackup(type)) << std::hex << type;
    EXPECT_EQ(CARD_GetResultCode(), 3u);
    EXPECT_EQ(CARD_GetCurrentBackupType(), 0u);
    EXPECT_EQ(CARD_GetBackupTotalSize(), 0u);
    EXPECT_EQ(CARD_GetBackupSectorSize(), 0u);
    EXPECT_EQ(CARD_GetBackupPageSize(), 0u);
    EXPECT_FALSE(fs::exists("save.bin"));
  }
}

TEST_F(Backup, TypeZeroTerminates) {
  // Unlike an unsupported type, which returns false with result 3, zero ends the program, and does
  // so before a file is created.
  EXPECT_TERMINATES(CARD_IdentifyBackup(0));
  EXPECT_FALSE(fs::exists("save.bin"));
}

TEST_F(Backup, ReadPastTheEndLeavesTheTail) {
  ASSERT_TRUE(CARD_IdentifyBackup(0x1302));
  u8 buf[16];
  std::memset(buf, 0x5A, sizeof buf);
  // 0x7FFF8 is eight bytes before the end of the 0x80000-byte image, so half of the 16 bytes come
  // from the file and the rest keep 0x5A. The short read still counts as a success.
  EXPECT_TRUE(CARDi_PortReadBackup(0x7FFF8, buf, sizeof buf));
  for (int i = 0; i < 8; i++) EXPECT_EQ(buf[i], 0xFF);
  for (int i = 8; i < 16; i++) EXPECT_EQ(buf[i], 0x5A);
}

TEST_F(Backup, MissingFileReadsErased) {
  u8 buf[8];
  // Zeroed first, so that the 0xFF bytes can only come from the read.
  std::memset(buf, 0, sizeof buf);
  EXPECT_TRUE(CARDi_PortReadBackup(0x10, buf, sizeof buf));
  for (u8 b : buf) EXPECT_EQ(b, 0xFF);
  EXPECT_FALSE(fs::exists("save.bin")) << "no type identified: nothing to create";

  // Identified, then deleted behind the library's back: back at full size.
  ASSERT_TRUE(CARD_IdentifyBackup(0x1302));
  fs::remove("save.bin");
  EXPECT_TRUE(CARDi_PortReadBackup(0x10, buf, sizeof buf));
  EXPECT_EQ(fs::file_size("save.bin"), 524288u);
  EXPECT_TRUE(AllFF(File(), 0));
  EXPECT_EQ(CARD_GetResultCode(), 0u);
}

TEST_F(Backup, WriteIsVisibleToAnotherProcessAtOnce) {
  ASSERT_TRUE(CARD_IdentifyBackup(0x1302));
  u8 data[256];
  // All 256 values differ, so shifted or partly written data can't compare equal.
  for (int i = 0; i < 256; i++) data[i] = (u8)(i ^ 0xA5);
  ASSERT_TRUE(CARDi_PortWriteBackup(0x1000, data, sizeof data));
  // A separate process can't see bytes still held in this one's stdio buffer, so the check passes
  // only if the write has reached the file by the time the call returns.
  ChildResult other = RunChild([&] {
    FILE *f = std::fopen("save.bin", "rb");
    u8 got[256];
    bool ok = f && std::fseek(f, 0x1000, SEEK_SET) == 0 && std::fread(got, 1, 256, f) == 256 &&
              std::memcmp(got, data, 256) == 0;
    // _exit skips exit handlers and the flushing of stdio buffers, which the child shares in copy
    // with the test runner.
    _exit(ok ? 0 : 1);
  });
  EXPECT_TRUE(other.Exited(0));

  u8 back[256];
  EXPECT_TRUE(CARDi_PortReadBackup(0x1000, back, sizeof back));
  EXPECT_EQ(std::memcmp(back, data, 256), 0);
  EXPECT_EQ(fs::file_size("save.bin"), 524288u);
}

TEST_F(Backup, WriteWithoutAFileFailsWithResult6) {
  u8 data[4] = {1, 2, 3, 4};
  CaptureStderr();
  // No type was identified and there is no file, so the write has nothing to open.
  EXPECT_FALSE(CARDi_PortWriteBackup(0, data, 4));
  EXPECT_EQ(CapturedStderr(), "qzport: save.bin: cannot open for writing\n");
  EXPECT_EQ(CARD_GetResultCode(), 6u);
  EXPECT_FALSE(fs::exists("save.bin")) << "a write never creates the file";
}

// A save.bin that exists but cannot be read is not an empty backup: the
// engine gets its read-error code, and identification leaves it as it is.
TEST_F(Backup, UnreadableSaveIsAnErrorNotEmpty) {
  // A directory in the file's place can't be read as a save even by root, so this test needs no
  // skip.
  fs::create_directory("save.bin");
  EXPECT_FALSE(CARD_IdentifyBackup(0x1302));
  EXPECT_EQ(CARD_GetResultCode(), 6u);
  ASSERT_TRUE(fs::is_directory("save.bin"));

  cardi_arg.result = 0;
  // Filled with 9 to show that the failed read really writes zeros, as opposed to the 0xFF of a
  // missing file.
  u8 buf[4] = {9, 9, 9, 9};
  CaptureStderr();
  EXPECT_FALSE(CARDi_PortReadBackup(0, buf, 4));
  std::string err = CapturedStderr();
  EXPECT_NE(err.find("qzport: save.bin: "), std::string::npos);
  for (u8 b : buf) EXPECT_EQ(b, 0);
  EXPECT_EQ(CARD_GetResultCode(), 6u);

  // Cleared again, so that the 6 checked below comes from the write and not from the read before
  // it.
  cardi_arg.result = 0;
  CaptureStderr();
  EXPECT_FALSE(CARDi_PortWriteBackup(0, buf, 4));
  CapturedStderr();
  EXPECT_EQ(CARD_GetResultCode(), 6u);
}

TEST_F(Backup, ReadOnlyFolderGivesResult6) {
  if (IsRoot()) GTEST_SKIP() << "running as root, which ignores mode bits: run as a non-root user";
  // Without write permission on the folder, save.bin can't be created.
  ASSERT_EQ(chmod(dir_.path().c_str(), 0555), 0);
  EXPECT_FALSE(CARD_IdentifyBackup(0x1302));
  EXPECT_EQ(CARD_GetResultCode(), 6u);
  EXPECT_FALSE(fs::exists("save.bin"));
}

TEST_F(Backup, FileWithoutPermissionIsNeverTruncated) {
  if (IsRoot()) GTEST_SKIP() << "running as root, which ignores mode bits: run as a non-root user";
  Put(std::vector<u8>(1000, 0x77));
  ASSERT_EQ(chmod("save.bin", 0), 0);
  EXPECT_FALSE(CARD_IdentifyBackup(0x1302));
  EXPECT_EQ(CARD_GetResultCode(), 6u);
  cardi_arg.result = 0;
  u8 buf[4];
  CaptureStderr();
  EXPECT_FALSE(CARDi_PortReadBackup(0, buf, 4));
  CapturedStderr();
  EXPECT_EQ(CARD_GetResultCode(), 6u);
  ASSERT_EQ(chmod("save.bin", 0600), 0);
  // Still 1000 bytes: the failed identification neither padded nor emptied the file.
  EXPECT_EQ(fs::file_size("save.bin"), 1000u);
}

// A save.bin shorter than the backup is kept whole in backups/ before it is
// padded, and that is said once.
TEST_F(Backup, AShortSaveIsKeptBeforeItIsPadded) {
  Put(std::vector<u8>(1000, 0x77));
  CaptureStderr();
  EXPECT_TRUE(CARD_IdentifyBackup(0x1302));
  // The second call finds the file at full size, so it has nothing to keep and must not repeat the
  // message.
  EXPECT_TRUE(CARD_IdentifyBackup(0x1302));
  const std::string log = CapturedStderr();
  const u32 total = CARD_GetBackupTotalSize();
  EXPECT_EQ(fs::file_size("save.bin"), total);
  std::ifstream in("backups/save-1000-bytes-before-padding.bin", std::ios::binary);
  const std::vector<u8> kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, std::vector<u8>(1000, 0x77));
  const std::string line = "qzport: save.bin: 1000 bytes, shorter than the card's " + std::to_string(total) + ": kept as ";
  // Equal first and last positions mean at most one occurrence. They are also equal when the line
  // is absent, which the next check rules out.
  EXPECT_EQ(log.find(line), log.rfind(line)) << log;
  EXPECT_NE(log.find(line), std::string::npos) << log;
  EXPECT_EQ(File().size(), total);
  // The two bytes either side of the old end: the last original one and the first of the padding.
  EXPECT_EQ(File()[999], 0x77);
  EXPECT_EQ(File()[1000], 0xFF);
}

// A folder that can't be written (simulated: root ignores mode bits): a
// whole save is played from, and a save then fails with the card's error.
FILE *ReadOnlyOpen(const char *path, const char *mode) {
  // Any mode that could write is refused, including a read mode with "+"; plain reads still open
  // the real file. EROFS supplies the "Read-only file system" text expected in the log.
  if (std::strpbrk(mode, "wa+")) {
    errno = EROFS;
    return nullptr;
  }
  return std::fopen(path, mode);
}

TEST_F(Backup, AReadOnlySaveIsPlayedFromAndItsWritesFail) {
  Put(std::vector<u8>(1000, 0x77));
  ASSERT_TRUE(CARD_IdentifyBackup(0x1302));  // padded while writable
  // This pointer is global and SetUp doesn't reset it. The checks made while it is replaced are
  // EXPECTs, which don't leave the test early, so std::fopen is put back before the test ends.
  CARDi_PortOpenSave = ReadOnlyOpen;
  CaptureStderr();
  EXPECT_TRUE(CARD_IdentifyBackup(0x1302));
  u8 buf[4] = {};
  EXPECT_TRUE(CARDi_PortReadBackup(0, buf, 4));
  EXPECT_EQ(buf[0], 0x77);
  // Reading worked and the type is identified, but the write needs a mode that ReadOnlyOpen
  // refuses.
  EXPECT_FALSE(CARDi_PortWriteBackup(0, buf, 4));
  EXPECT_EQ(CARD_GetResultCode(), 6u);
  const std::string log = CapturedStderr();
  EXPECT_NE(log.find("qzport: save.bin can't be written (Read-only file system): the game is played from it"),
            std::string::npos)
      << log;
  // A short one can't be padded: the card answers no more than before.
  CARDi_PortOpenSave = std::fopen;
  Put(std::vector<u8>(10, 0x77));
  CARDi_PortOpenSave = ReadOnlyOpen;
  cardi_arg.result = 0;
  EXPECT_FALSE(CARD_IdentifyBackup(0x1302));
  EXPECT_EQ(CARD_GetResultCode(), 6u);
  CARDi_PortOpenSave = std::fopen;
  // The failed padding must leave the ten original bytes as they were.
  EXPECT_EQ(File().size(), 10u);
}

TEST_F(Backup, WaitAndTestAnswerAtOnce) {
  cardi_arg.result = 0;
  // Gives the shared state a command to look at, here the same cardi_arg the other tests use.
  cardi_common.cmd = &cardi_arg;
  EXPECT_TRUE(CARD_TryWaitBackupAsync());
  EXPECT_TRUE(CARD_WaitBackupAsync());
  CARD_CancelBackupAsync();
  // Cancelling leaves its request in the flag word. SetUp doesn't clear cardi_common, so the test
  // resets the flag itself.
  EXPECT_NE(cardi_common.flag & CARD_STAT_CANCEL_REQ, 0u);
  cardi_common.flag = 0;
}

}  // namespace
