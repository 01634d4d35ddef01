#include <gtest/gtest.h>

#include "fs/fs.h"
#include "fs/fs_romfat.h"
#include "fs_testing.h"

namespace {

// A direct open on "rom" that the archive refuses closes header.bin again.
TEST(FsOpenDirect, AFailedOpenOnRomLeavesNoFileOpen) {
  fstest::GameFolder folder;
  folder.Put("header.bin", romfix::Noise(3, 512));
  FS_Init(1);
  FS_PortCloseAll();
  fsi_arc_rom.flag |= FS_ARCHIVE_FLAG_UNLOADING;  // the archive cancels every command
  FS_File f;
  FS_InitFile(&f);
  EXPECT_FALSE(FS_CreateFileFromRom(&f, 0, 16));
  fsi_arc_rom.flag &= ~FS_ARCHIVE_FLAG_UNLOADING;
  EXPECT_EQ(f.hostFile, nullptr);
  EXPECT_EQ(FS_PortOpenFiles(nullptr), 0);

  FS_InitFile(&f);
  ASSERT_TRUE(FS_CreateFileFromRom(&f, 0, 16));
  EXPECT_EQ(FS_PortOpenFiles(nullptr), 1);
  FS_CloseFile(&f);
  EXPECT_EQ(FS_PortOpenFiles(nullptr), 0);
}

}  // namespace
