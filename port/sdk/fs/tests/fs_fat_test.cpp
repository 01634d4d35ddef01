/*
 * Checks the FAT side of the file system: error numbers, packed dates, mode letters and the
 * directory that lists the archives. The conversion tests need no set-up, while the listing test
 * calls FS_Init and adds two archives to the chain, then compares what a directory read returns
 * with a direct walk of that chain.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fs/fs.h"
#include "fs/fs_fat.h"

namespace {

TEST(FsFat, InitFatDriverMountsNothingOnTheHost) {
  FS_Archive *before = FSi_GetArchiveChain();
  FS_InitFatDriver();
  FS_InitFatDriver();
  EXPECT_EQ(FSi_GetArchiveChain(), before);
  EXPECT_EQ(FATFSi_GetArcnameList()[0], 0);
}

TEST(FsFat, ErrorConversion) {
  const u32 to[] = {0, 5, 2, 1, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 3};
  // The index is the FAT error and the element the result. Errors past the table, such as 99, give
  // 5, the same as error 1.
  for (u32 e = 0; e < 15; e++) EXPECT_EQ(FSi_ConvertError(e), (FSResult)to[e]) << e;
  EXPECT_EQ(FSi_ConvertError(14), 3);
  EXPECT_EQ(FSi_ConvertError(99), 5);
}

TEST(FsFat, PackedDateTimeBothWays) {
  // Years count from 1980 and seconds in steps of two: 45 gives 2025 and 13 gives 26.
  u32 packed = (45u << 25) | (1u << 21) | (11u << 16) | (13u << 11) | (36u << 5) | 13u;
  FS_DateTime t;
  FSi_DostimeToFstime(&t, packed);
  EXPECT_EQ(t.year, 2025u);
  EXPECT_EQ(t.month, 1u);
  EXPECT_EQ(t.day, 11u);
  EXPECT_EQ(t.hour, 13u);
  EXPECT_EQ(t.minute, 36u);
  EXPECT_EQ(t.second, 26u);
  EXPECT_EQ(FSi_FstimeToDostime(&t), packed);
  EXPECT_TRUE(FSi_CheckFstime(&t));
  t.minute = 60;
  EXPECT_FALSE(FSi_CheckFstime(&t));
}

TEST(FsFat, ModeLetters) {
  struct {
    u32 mode;
    const char *file, *dir;
  } cases[] = {{1, "r", "r"}, {2, "w", "w"}, {3, "r+", "rw"}, {7, "r+l", "rw"}, {0x1001, "r", "rs"}};
  for (auto &c : cases) {
    char f[4], d[4];
    FSi_FileModeToText(c.mode, f);
    FSi_DirectoryModeToText(c.mode, d);
    EXPECT_STREQ(f, c.file) << c.mode;
    EXPECT_STREQ(d, c.dir) << c.mode;
  }
}

TEST(FsFat, TopLevelDirectoryListsTheChain) {
  FS_Init(3);
  // Nothing here releases these names, so the records stay linked in the chain after the test and
  // need static storage.
  static FS_Archive a, b;
  FS_InitArchive(&a);
  FS_InitArchive(&b);
  ASSERT_TRUE(FS_RegisterArchiveName(&a, "abc", 3));
  ASSERT_TRUE(FS_RegisterArchiveName(&b, "longname", 8));
  std::vector<std::string> want;
  for (FS_Archive *p = FSi_GetArchiveChain(); p; p = p->next) want.push_back(FS_GetArchiveName(p));

  FS_File f;
  ASSERT_TRUE(FS_OpenTopLevelDirectory(&f));
  std::vector<std::string> got;
  FS_DirectoryEntryInfo info;
  while (FS_ReadDirectory(&f, &info)) {
    got.push_back(std::string(info.longname, info.longname_length));
    EXPECT_NE(info.attributes & FS_ATTRIBUTE_IS_DIRECTORY, 0u);
  }
  EXPECT_EQ(FS_GetResultCode(&f), FS_RESULT_FAILURE);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); i++) EXPECT_EQ(got[i].c_str(), want[i]) << i;
}

}  // namespace
