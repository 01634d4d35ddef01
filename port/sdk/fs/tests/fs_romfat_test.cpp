/*
 * Builds one ROM image in memory, mounts its tables as the archive "img" and checks the file
 * system's answers against the builder's own copy of the files. SetUp mounts an archive for each
 * case and TearDown unmounts it, so the cases share the image but not the archive state. They
 * cover path lookup, reads and seeks, listings, paths of open records, the current directory and
 * tables held in memory. The last case turns to the rom archive in an empty folder.
 */
#include <cstring>
#include <string>
#include <vector>

#include "card/card.h"
#include "fs/fs.h"
#include "fs/fs_internal.h"
#include "fs_testing.h"

// Its own scope: the cases of a test program compile in batches.
namespace fs_romfat_test {
namespace {

::testing::Environment *const sSdl = ::testing::AddGlobalTestEnvironment(new fstest::Sdl);

using romfix::Bytes;

// Built on the first call and kept for the whole run, so the addresses handed to FS_LoadArchive
// stay valid. The cases depend on the sizes 100 and 30 given here.
const romfix::Image &Img() {
  static const romfix::Image img = [] {
    romfix::Spec s = romfix::Newer();
    s.files.push_back({"a/b.bin", romfix::Noise(11, 100)});
    s.files.push_back({"top.bin", romfix::Noise(13, 30)});
    return romfix::Build(s);
  }();
  return img;
}

// Offsets 0x40 and 0x44 give the name table's place and length, 0x48 and 0x4C those of the
// allocation table.
u32 HeaderWord(u32 offset) { return romfix::Get32(Img().rom, offset); }

// A ROM FAT archive "img" over the builder's image in memory.
class RomFat : public ::testing::Test {
 protected:
  void SetUp() override {
    FS_Init(1);
    FS_InitArchive(&arc);
    ASSERT_TRUE(FS_RegisterArchiveName(&arc, "img", 3));
    // The base is the image's host address; the table positions are offsets from it.
    ASSERT_TRUE(FS_LoadArchive(&arc, (uintptr_t)Img().rom.data(), HeaderWord(0x48), HeaderWord(0x4C),
                               HeaderWord(0x40), HeaderWord(0x44), nullptr, nullptr));
  }
  // The current directory goes back to "rom:" first, because a case may have left it inside the
  // archive that is unloaded next.
  void TearDown() override {
    FS_SetCurrentDirectory("rom:");
    FS_UnloadArchive(&arc);
    FS_ReleaseArchiveName(&arc);
  }
  // Rewinds first, so the result doesn't depend on where the caller left the position; afterwards
  // the file stands at its end.
  static std::string Contents(FS_File *f) {
    std::string s(FS_GetFileLength(f), '\0');
    EXPECT_TRUE(FS_SeekFileToBegin(f));
    EXPECT_EQ(FS_ReadFile(f, s.data(), (s32)s.size()), (s32)s.size());
    return s;
  }
  static std::string Want(const std::string &path) {
    const Bytes &b = Img().files.at(path);
    return std::string(b.begin(), b.end());
  }
  // Marks directories with a trailing "/", so one comparison checks names, kinds and order.
  static std::vector<std::string> List(const char *path) {
    std::vector<std::string> names;
    FS_File d;
    FS_InitFile(&d);
    EXPECT_TRUE(FS_OpenDirectory(&d, path, FS_FILEMODE_R)) << path;
    FS_DirectoryEntryInfo info;
    while (FS_ReadDirectory(&d, &info))
      names.push_back(std::string(info.longname) + ((info.attributes & FS_ATTRIBUTE_IS_DIRECTORY) ? "/" : ""));
    // The loop stops on any failed read; this code is what a listing that simply ran out leaves
    // behind.
    EXPECT_EQ(FS_GetResultCode(&d), FS_RESULT_FAILURE) << path;
    EXPECT_TRUE(FS_CloseDirectory(&d));
    return names;
  }
  FS_Archive arc;
};

TEST_F(RomFat, PathsFindFilesWithoutRegardToAsciiCase) {
  // Each spelling must reach a/b.bin: other case, a trailing slash, dot segments (into 0 and back
  // out) and backslashes.
  for (const char *path : {"img:A/B.BIN", "img:a/b.bin/", "img:/a/./0/../b.bin", "img:\\A\\b.Bin"}) {
    FS_File f;
    FS_InitFile(&f);
    ASSERT_TRUE(FS_OpenFileEx(&f, path, FS_FILEMODE_R)) << path;
    EXPECT_EQ(FS_GetAttachedArchive(&f), &arc);
    EXPECT_FALSE(FSi_PortIsFile(&f));
    EXPECT_EQ(Contents(&f), Want("a/b.bin")) << path;
    EXPECT_TRUE(FS_CloseFile(&f));
  }
  FS_File f;
  FS_InitFile(&f);
  ASSERT_TRUE(FS_OpenFileEx(&f, "img:DIR/sub/file.txt", FS_FILEMODE_R));
  EXPECT_EQ(Contents(&f), Want("dir/Sub/File.TXT"));
  FS_CloseFile(&f);

  // A missing name, a directory opened as a file, a path that runs through a file, and a wildcard.
  // A failed open must leave no archive attached.
  for (const char *path : {"img:a/nope", "img:a", "img:top.bin/x", "img:*"}) {
    FS_File g;
    FS_InitFile(&g);
    EXPECT_FALSE(FS_OpenFileEx(&g, path, FS_FILEMODE_R)) << path;
    EXPECT_EQ(FS_GetAttachedArchive(&g), nullptr);
  }
  FS_File g;
  FS_InitFile(&g);
  EXPECT_FALSE(FS_OpenFileEx(&g, "img:a/nope", FS_FILEMODE_R));
  EXPECT_EQ(FS_GetResultCode(&g), FS_RESULT_NO_ENTRY);

  // An id found from a path opens the same file without the path. An index with no entry and a
  // null archive must both fail.
  FS_FileId id{};
  ASSERT_TRUE(FS_ConvertPathToFileID(&id, "img:top.bin"));
  EXPECT_EQ(id.arc, &arc);
  FS_InitFile(&f);
  ASSERT_TRUE(FS_OpenFileFast(&f, id));
  EXPECT_EQ(Contents(&f), Want("top.bin"));
  FS_CloseFile(&f);
  FS_InitFile(&f);
  EXPECT_FALSE(FS_OpenFileFast(&f, FS_FileId{&arc, 0x9999}));
  EXPECT_EQ(FS_GetResultCode(&f), FS_RESULT_NO_ENTRY);
  EXPECT_FALSE(FS_OpenFileFast(&f, FS_FileId{nullptr, 0}));
}

TEST_F(RomFat, ReadsAndSeeksStayInsideTheFile) {
  FS_File f;
  FS_InitFile(&f);
  ASSERT_TRUE(FS_OpenFileEx(&f, "img:a/b.bin", FS_FILEMODE_R));
  const std::string want = Want("a/b.bin");
  char buf[128];
  // From 90 in a 100-byte file a request for 50 bytes yields 10, and the position stops at 100.
  ASSERT_TRUE(FS_SeekFile(&f, 90, FS_SEEK_SET));
  EXPECT_EQ(FS_ReadFile(&f, buf, 50), 10);
  EXPECT_EQ(std::string(buf, 10), want.substr(90));
  EXPECT_EQ(FS_GetFilePosition(&f), 100u);
  EXPECT_EQ(FS_GetFileLength(&f), 100u);
  // The end itself is a valid position, but one byte further is refused. The refusal is recorded
  // on both file and archive and leaves the position at 100.
  EXPECT_TRUE(FS_SeekFile(&f, 0, FS_SEEK_END));
  EXPECT_FALSE(FS_SeekFile(&f, 1, FS_SEEK_END));
  EXPECT_EQ(FS_GetResultCode(&f), FS_RESULT_INVALID_PARAMETER);
  EXPECT_EQ(FS_GetArchiveResultCode(&arc), FS_RESULT_INVALID_PARAMETER);
  EXPECT_EQ(FS_GetFilePosition(&f), 100u);
  EXPECT_FALSE(FS_SeekFile(&f, -1, FS_SEEK_SET));
  EXPECT_TRUE(FS_SeekFile(&f, -40, FS_SEEK_CUR));
  EXPECT_EQ(FS_GetFilePosition(&f), 60u);
  // The asynchronous form cuts the length at once.
  EXPECT_EQ(FS_ReadFileAsync(&f, buf, 100), 40);
  // The buffer may be compared only after the wait; the 40 returned above is a length, not proof
  // that the bytes have arrived.
  EXPECT_TRUE(FS_WaitAsync(&f));
  EXPECT_EQ(std::string(buf, 40), want.substr(60));
  FS_CloseFile(&f);
}

TEST_F(RomFat, DirectoriesListInTableOrder) {
  EXPECT_EQ(List("img:"), (std::vector<std::string>{"a/", "dir/", "top.bin"}));
  EXPECT_EQ(List("img:a"), (std::vector<std::string>{"0/", "b.bin"}));
  EXPECT_EQ(List("img:A/0/0"), (std::vector<std::string>{"0", "1"}));
  FS_File d;
  FS_InitFile(&d);
  // The failed open leaves d usable for the FS_FindDir below without another FS_InitFile.
  EXPECT_FALSE(FS_OpenDirectory(&d, "img:top.bin", FS_FILEMODE_R));

  // Entry details, and the older interface.
  ASSERT_TRUE(FS_FindDir(&d, "img:"));
  EXPECT_TRUE(FS_IsDir(&d));
  FS_DirectoryEntryInfo info;
  ASSERT_TRUE(FS_ReadDirectory(&d, &info));
  // A listing reports the bare directory bit, while FS_GetPathInfo adds the protected bit for
  // entries of this archive.
  EXPECT_EQ(info.attributes, (u32)FS_ATTRIBUTE_IS_DIRECTORY);
  EXPECT_EQ(info.shortname_length, 0u);
  // Taken after one read, so it marks the second entry, "dir". Seeking back to it later must give
  // "dir" again although the listing has moved on to "top.bin".
  FS_DirPos second;
  ASSERT_TRUE(FS_TellDir(&d, &second));
  ASSERT_TRUE(FS_ReadDirectory(&d, &info));
  ASSERT_TRUE(FS_ReadDirectory(&d, &info));
  EXPECT_STREQ(info.longname, "top.bin");
  EXPECT_EQ(info.attributes, 0u);
  EXPECT_EQ(info.filesize, 30u);
  FS_DirEntry e;
  ASSERT_TRUE(FS_SeekDir(&d, &second));
  ASSERT_TRUE(FS_ReadDir(&d, &e));
  EXPECT_STREQ(e.name, "dir");
  EXPECT_EQ(e.is_directory, 1u);
  EXPECT_EQ(e.dir_id.arc, &arc);
  ASSERT_TRUE(FS_RewindDir(&d));
  ASSERT_TRUE(FS_ReadDir(&d, &e));
  EXPECT_STREQ(e.name, "a");
  // Steps over "dir" so that the next read gives "top.bin", whose id is then opened directly.
  FS_ReadDir(&d, &e);
  ASSERT_TRUE(FS_ReadDir(&d, &e));
  EXPECT_EQ(e.is_directory, 0u);
  FS_File f;
  FS_InitFile(&f);
  ASSERT_TRUE(FS_OpenFileFast(&f, e.file_id));
  EXPECT_EQ(Contents(&f), Want("top.bin"));
  FS_CloseDirectory(&d);
}

// Records are opened in any case, but their paths come back in the stored spelling, with a closing
// slash for directories.
TEST_F(RomFat, PathsOfOpenRecords) {
  struct Case {
    const char *open;
    bool directory;
    const char *want;
  } cases[] = {{"img:top.bin", false, "img:/top.bin"},
               {"img:dir/sub/FILE.TXT", false, "img:/dir/Sub/File.TXT"},
               {"img:", true, "img:/"},
               {"img:dir/SUB", true, "img:/dir/Sub/"}};
  for (const Case &c : cases) {
    FS_File f;
    FS_InitFile(&f);
    ASSERT_TRUE(c.directory ? FS_OpenDirectory(&f, c.open, FS_FILEMODE_R) : FS_OpenFileEx(&f, c.open, FS_FILEMODE_R));
    // The length counts the terminator: "img:/top.bin" has 12 characters and gives 13. A buffer of
    // 12 must therefore be refused below.
    EXPECT_EQ(FS_GetPathLength(&f), (s32)std::strlen(c.want) + 1) << c.open;
    char buf[64];
    ASSERT_TRUE(FS_GetPathName(&f, buf, sizeof buf)) << c.open;
    EXPECT_STREQ(buf, c.want);
    EXPECT_FALSE(FS_GetPathName(&f, buf, (u32)std::strlen(c.want)));
    EXPECT_EQ(FS_GetResultCode(&f), FS_RESULT_NO_MORE_RESOURCE);
  }
}

TEST_F(RomFat, PathInformationAndTheCurrentDirectory) {
  FS_PathInfo info;
  ASSERT_TRUE(FS_GetPathInfo("img:a/b.bin", &info));
  EXPECT_EQ(info.attributes, (u32)FS_ATTRIBUTE_IS_PROTECTED);
  EXPECT_EQ(info.filesize, 100u);
  ASSERT_TRUE(FS_GetPathInfo("img:dir", &info));
  EXPECT_EQ(info.attributes, (u32)(FS_ATTRIBUTE_IS_DIRECTORY | FS_ATTRIBUTE_IS_PROTECTED));
  const u32 dirId = info.id;
  // A non-zero id keeps the later comparisons from passing on a field that was merely cleared.
  EXPECT_NE(dirId, 0u);
  EXPECT_FALSE(FS_GetPathInfo("img:dir/none", &info));
  EXPECT_EQ(FS_GetArchiveResultCode("img:"), FS_RESULT_ERROR);

  // An archive that searches keeps the current directory as an id.
  ASSERT_TRUE(FS_SetCurrentDirectory("img:DIR"));
  EXPECT_EQ(current_dir_pos.own_id, dirId);
  ASSERT_TRUE(FS_GetPathInfo("", &info));  // the base directory itself
  EXPECT_EQ(info.id, dirId);
  FS_File f;
  FS_InitFile(&f);
  // Without an archive name the path starts at the current directory, here img:/dir.
  ASSERT_TRUE(FS_OpenFileEx(&f, "Sub/File.TXT", FS_FILEMODE_R));
  EXPECT_EQ(Contents(&f), Want("dir/Sub/File.TXT"));
}

TEST_F(RomFat, TablesLoadIntoMemory) {
  // Both tables plus 32 spare bytes for aligning the start, rounded up to a multiple of 32.
  const u32 needed = (HeaderWord(0x4C) + HeaderWord(0x44) + 32 + 31) & ~31u;
  EXPECT_EQ(FS_LoadArchiveTables(&arc, nullptr, 0), needed);
  std::vector<u8> mem(needed + 31);
  // One byte too few loads nothing, yet still returns the size needed, just as the null query
  // does.
  EXPECT_EQ(FS_LoadArchiveTables(&arc, mem.data(), needed - 1), needed);
  EXPECT_FALSE(FS_IsArchiveTableLoaded(&arc));
  ASSERT_EQ(FS_LoadArchiveTables(&arc, mem.data(), (u32)mem.size()), needed);
  EXPECT_TRUE(FS_IsArchiveTableLoaded(&arc));
  uintptr_t fat = FS_GetArchiveFAT(&arc);
  // The vector's memory need not be aligned, so the table may start some bytes into it.
  EXPECT_EQ(fat % 32, 0u);
  EXPECT_GE(fat, (uintptr_t)mem.data());
  EXPECT_EQ(std::memcmp((const void *)fat, Img().rom.data() + HeaderWord(0x48), HeaderWord(0x4C)), 0);
  EXPECT_EQ(std::memcmp((const void *)FS_GetArchiveFNT(&arc), Img().rom.data() + HeaderWord(0x40), HeaderWord(0x44)),
            0);
  EXPECT_EQ(List("img:a"), (std::vector<std::string>{"0/", "b.bin"}));
  FS_File f;
  FS_InitFile(&f);
  ASSERT_TRUE(FS_OpenFileEx(&f, "img:dir/Sub/File.TXT", FS_FILEMODE_R));
  EXPECT_EQ(Contents(&f), Want("dir/Sub/File.TXT"));
  char buf[32];
  ASSERT_TRUE(FS_GetPathName(&f, buf, sizeof buf));
  EXPECT_STREQ(buf, "img:/dir/Sub/File.TXT");
  // Unloading returns the pointer that was passed in, not the aligned one, so the caller gets its
  // own buffer back. The table position is then an offset into the image again.
  EXPECT_EQ(FS_UnloadArchiveTables(&arc), mem.data());
  EXPECT_FALSE(FS_IsArchiveTableLoaded(&arc));
  EXPECT_EQ(FS_GetArchiveFAT(&arc), HeaderWord(0x48));
  EXPECT_EQ(FS_UnloadArchiveTables(&arc), nullptr);
  EXPECT_EQ(List("img:a"), (std::vector<std::string>{"0/", "b.bin"}));

  // The size asked for, rounded up to 32.
  FS_Archive sized;
  FS_InitArchive(&sized);
  static const u8 zeros[0x2000] = {};
  // 0x1234 + 0x567 = 0x179B; adding 32 + 31 gives 0x17DA, which is cut to 0x17C0.
  FS_LoadArchive(&sized, (uintptr_t)zeros, 0, 0x1234, 0x1234, 0x567, nullptr, nullptr);
  EXPECT_EQ(FS_LoadArchiveTables(&sized, nullptr, 0), 0x17C0u);
  FS_UnloadArchive(&sized);
}

TEST_F(RomFat, TheRomArchiveIsEmpty) {
  fstest::GameFolder folder;
  EXPECT_EQ(FS_GetArchiveFAT(&fsi_arc_rom), 0u);
  // With both tables empty only the alignment allowance is left: (0 + 32 + 31) cut to 32.
  EXPECT_EQ(FS_TryLoadTable(nullptr, 0), 32u);
  alignas(32) u8 mem[32];
  EXPECT_EQ(FS_TryLoadTable(mem, 32), 32u);
  EXPECT_TRUE(FS_IsArchiveTableLoaded(&fsi_arc_rom));
  // The buffer is on the stack, so it must be detached before the case ends.
  EXPECT_EQ(FS_UnloadArchiveTables(&fsi_arc_rom), mem);

  FS_File f;
  FS_InitFile(&f);
  EXPECT_FALSE(FS_OpenFileFast(&f, FS_FileId{&fsi_arc_rom, 0}));
  EXPECT_EQ(FS_GetResultCode(&f), FS_RESULT_NO_ENTRY);
  EXPECT_FALSE(FS_OpenFileEx(&f, "rom:a/0/0/0", FS_FILEMODE_R));
  EXPECT_EQ(FS_GetResultCode(&f), FS_RESULT_NO_ENTRY);
  FS_PathInfo info;
  ASSERT_TRUE(FS_GetPathInfo("rom:", &info));  // the root is found without a table
  EXPECT_TRUE(info.attributes & FS_ATTRIBUTE_IS_DIRECTORY);
  FS_ArchiveResource res;
  ASSERT_TRUE(FS_GetArchiveResource("rom:", &res));
  EXPECT_EQ(res.totalSize, 0u);
  EXPECT_EQ(res.maxFileHandles, 0x7FFFFFFFu);
  EXPECT_TRUE(FS_IsArchiveReady("rom:"));
  EXPECT_FALSE(FS_IsArchiveReady("nosuch:"));
  EXPECT_EQ(FS_GetSeekCacheSize("rom:"), 0u);

  // The setter returns the value it replaces; the second call puts 1 back.
  EXPECT_EQ(FS_SetDefaultDMA(2), 1u);
  EXPECT_EQ(FS_GetDefaultDMA(), 2u);
  EXPECT_EQ(FS_SetDefaultDMA(1), 2u);
  EXPECT_FALSE(FS_IsArchiveSuspended(&fsi_arc_rom));
  EXPECT_TRUE(CARD_IsAvailable());
}

}  // namespace
}  // namespace fs_romfat_test
