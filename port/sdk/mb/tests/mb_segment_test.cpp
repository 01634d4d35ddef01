// The download program from a game-folder file and from the running
// program: the buffer length, the program buffer (whole or paged), the
// secure area, hostile headers, the segment windows and the registration
// into a slot.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "fs/fs.h"
#include "fs/fs_file.h"
#include "mb/mb_private.h"
#include "mb_fixture.h"
#include "hw/sim_hw.h"
#include "testsupport/capture.h"
#include "testsupport/fuzz_folder.h"

// Its own scope: the cases of a test program compile in batches.
namespace mb_segment_test {
namespace {

// The ROM tables, as the start-up fill leaves them.
struct RomTables : ::testing::Environment {
  void SetUp() override { MbFillRomTables(); }
};
const auto *const kRomTables = ::testing::AddGlobalTestEnvironment(new RomTables);

alignas(32) u8 work[MB_SYSTEM_BUF_SIZE];

// Cases that initialise download play end it, whatever they got to.
class MbSegment : public ::testing::Test {
 protected:
  void TearDown() override { MbEndLeftOver(); }
};

// A program file: header at 0, the ARM9 image at 0x400, the ARM7 image after it.
std::vector<u8> Program(u32 arm9, u32 arm7, u32 used = 0x200) {
  std::vector<u8> f(0x400 + (size_t)arm9 + arm7 + 136);
  auto put = [&](u32 off, u32 v) { std::memcpy(f.data() + off, &v, 4); };
  put(0x20, 0x400);
  put(0x24, 0x02000000);
  put(0x28, 0x02000000);
  put(0x2C, arm9);
  put(0x30, 0x400 + arm9);
  put(0x34, 0x02380000);
  put(0x38, 0x02380000);
  put(0x3C, arm7);
  put(0x80, used);
  for (size_t i = 0x400; i < f.size(); i++) f[i] = (u8)(i * 13 + (i >> 8));
  return f;
}

std::string gDir;

// The file in the game folder, opened.
struct Open {
  FS_File f;
  explicit Open(const std::vector<u8> &bytes) {
    if (gDir.empty()) {
      gDir = fuzzfolder::TempDir("mb");
      EXPECT_EQ(chdir(gDir.c_str()), 0);
    }
    FILE *out = std::fopen("prog.bin", "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    FS_InitFile(&f);
    EXPECT_TRUE(FS_OpenFile(&f, "prog.bin"));
  }
  ~Open() { FS_CloseFile(&f); }
};

TEST_F(MbSegment, Lengths) {
  const struct { std::vector<u8> file; u32 length; } cases[] = {
      {Program(0x20000, 0x8000), 0x28290}, {Program(0x1000, 0x800), 0x10000}, {std::vector<u8>(95), 0},
  };
  for (const auto &c : cases) {
    Open o(c.file);
    EXPECT_EQ(MB_GetSegmentLength(&o.f), c.length) << c.file.size();
  }
  // The running program with an empty header copy: no images, the least buffer.
  EXPECT_EQ(MB_GetSegmentLength(nullptr), 0x10000u);
}

TEST_F(MbSegment, HostileHeaders) {
  struct Case { const char *what; u32 off, value; } cases[] = {
      {"sizes past 4 GiB", 0x2C, 0xFFFFFF00}, {"ARM9 beyond the file", 0x20, 0x100000}, {"ARM7 size", 0x3C, 0x90000},
  };
  for (const Case &c : cases) {
    std::vector<u8> p = Program(0x800, 0x400);
    std::memcpy(p.data() + c.off, &c.value, 4);
    std::vector<u8> buf(0x10000 + 64, 0xCD);
    Open o(p);
    EXPECT_EQ(MB_GetSegmentLength(&o.f), 0u) << c.what;
    EXPECT_FALSE(MB_ReadSegment(&o.f, buf.data(), 0x10000)) << c.what;
    EXPECT_EQ(buf[0x10000], 0xCD) << c.what;
  }
  // A used size of 0 puts the record at 0x1000000, past this file's end.
  std::vector<u8> buf(0x10000 + 64, 0xCD);
  Open o(Program(0x800, 0x400, 0));
  EXPECT_TRUE(MB_ReadSegment(&o.f, buf.data(), 0x10000));
  EXPECT_EQ(buf[0x10000], 0xCD);
}

TEST_F(MbSegment, WholeAndPaged) {
  const std::vector<u8> small = Program(0x8000, 0x4000);
  std::vector<u8> buf(0x10000);
  {
    Open o(small);
    ASSERT_TRUE(MB_ReadSegment(&o.f, buf.data(), (u32)buf.size()));
    EXPECT_EQ(FS_GetPosition(&o.f), 0u);
  }
  const MbCacheList *list = (const MbCacheList *)(buf.data() + MB_CACHE_LIST_AT);
  const u32 *info = (const u32 *)(buf.data() + MB_CACHE_INFO_AT);
  EXPECT_EQ(info[1], 0x400u);
  EXPECT_EQ(info[2], 0x8400u);
  EXPECT_EQ(list->entries[1].state, 3u);
  EXPECT_EQ(list->entries[2].imageAddress, 0x8400u);
  EXPECT_EQ(0, std::memcmp(buf.data() + MB_PROGRAM_DATA, small.data() + 0x400, 0xC000));
  EXPECT_EQ(list->entries[3].state, 0u);

  const std::vector<u8> big = Program(0x20000, 0x8000);
  Open o(big);
  ASSERT_TRUE(MB_ReadSegment(&o.f, buf.data(), (u32)buf.size()));
  const u32 states[4] = {3, 3, 2, 2};
  for (u32 i = 0; i < 4; i++) EXPECT_EQ(list->entries[i].state, states[i]) << i;
  EXPECT_EQ(list->entries[3].imageAddress, 0x400u + 2 * MB_PAGE_SIZE);
  EXPECT_EQ(0, std::memcmp(buf.data() + MB_PROGRAM_DATA, big.data() + 0x400, 3 * MB_PAGE_SIZE));
  u8 out[250];
  MbCacheList copy = *list;
  EXPECT_TRUE(MBi_ReadFromCache(&copy, 0x400 + 3 * MB_PAGE_SIZE - 250, out, 250));
  EXPECT_FALSE(MBi_ReadFromCache(&copy, 0x400 + 3 * MB_PAGE_SIZE - 249, out, 250));
  EXPECT_FALSE(MB_ReadSegment(&o.f, buf.data(), 355));
}

// The running program: header copy, ARM9 image at 0x4000 loaded at
// M + 0x4000, ARM7 image after it, the ROM readable through "rom".
TEST_F(MbSegment, TheRunningProgramWithItsSecureAreaFromMemory) {
  std::vector<u8> rom = Program(0x8000, 0x2000, 0xE000);
  auto put = [&](u32 off, u32 v) { std::memcpy(rom.data() + off, &v, 4); };
  rom.resize(0x4000 + 0x8000 + 0x2000 + 136);
  put(0x20, 0x4000);
  put(0x28, MB_ADDR_M + 0x4000);
  put(0x30, 0xC000);
  put(0x80, 0xE000);
  put(0x60, 0x1);
  for (size_t i = 0x4000; i < rom.size(); i++) rom[i] = (u8)(i * 29 + 1);
  rom.resize(0xE000 + 136, 0x3C);
  Open o(rom);  // the game folder
  FILE *h = std::fopen("header.bin", "wb");
  std::fwrite(rom.data(), 1, rom.size(), h);
  std::fclose(h);
  FS_Init(1);
  std::memcpy(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_ROM_HEADER, rom.data(), 352);
  for (u32 i = 0; i < 0x4000; i++) s_HW_MAIN_MEM[0x4000 + i] = (u8)(0x80 | i);

  EXPECT_EQ(MB_GetSegmentLength(nullptr), 0x10000u);
  std::vector<u8> buf(0x10000 + 64, 0xCD);
  ASSERT_TRUE(MB_ReadSegment(nullptr, buf.data(), 0x10000));
  EXPECT_EQ(buf[0x10000], 0xCD);
  EXPECT_EQ(wm_get<u32>(buf.data(), 0x60), 0x406001u) << "the copy's access word";
  EXPECT_EQ(0, std::memcmp(buf.data(), rom.data(), 0x60));
  EXPECT_EQ(0, std::memcmp(buf.data() + 352, rom.data() + 0xE000, 136)) << "the authentication record";
  const MbCacheList *list = (const MbCacheList *)(buf.data() + MB_CACHE_LIST_AT);
  EXPECT_EQ(std::string(list->archiveName, list->nameLength), "rom");
  // Image offsets 0x4000..0x8000: pieces 0x4000+0x800 and 0x6000+0x400 from memory, the rest cleared.
  const u8 *arm9 = buf.data() + MB_PROGRAM_DATA;
  const struct {
    u32 from, to;
    bool memory;
  } ranges[] = {{0, 0x800, true}, {0x800, 0x2000, false}, {0x2000, 0x2400, true}, {0x2400, 0x4000, false}};
  for (const auto &r : ranges)
    for (u32 i = r.from; i < r.to; i++) ASSERT_EQ(arm9[i], r.memory ? (u8)(0x80 | i) : 0) << std::hex << i;
  EXPECT_EQ(0, std::memcmp(arm9 + 0x4000, rom.data() + 0x8000, 0x4000)) << "past the secure area, the ROM";
  EXPECT_EQ(0, std::memcmp(arm9 + 0x8000, rom.data() + 0xC000, 0x2000)) << "the ARM7 image";

  // Images past the authentication record are refused.
  const u32 far = 0xE000;
  std::memcpy(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_ROM_HEADER + 0x30, &far, 4);
  EXPECT_EQ(MB_GetSegmentLength(nullptr), 0u);
  EXPECT_FALSE(MB_ReadSegment(nullptr, buf.data(), 0x10000));
  // Each image inside a used size near 4 GiB, both together past it: no
  // length, and no program either.
  for (const auto &[off, v] : {std::pair<u32, u32>{0x80, 0xFFFFFF00}, {0x20, 0}, {0x2C, 0xFF000000}, {0x30, 0},
                               {0x3C, 0xFF000000}})
    std::memcpy(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_ROM_HEADER + off, &v, 4);
  EXPECT_EQ(MB_GetSegmentLength(nullptr), 0u);
  EXPECT_FALSE(MB_ReadSegment(nullptr, buf.data(), 0x10000));
  std::memset(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_ROM_HEADER, 0, 352);
  std::remove("header.bin");
}

TEST_F(MbSegment, Windows) {
  u8 h[352] = {};
  auto arm7 = [&](u32 load, u32 size) {
    std::memcpy(h + 0x38, &load, 4);
    std::memcpy(h + 0x3C, &size, 4);
  };
  u8 seg[16];
  u32 cursor = MB_ADDR_M + 0x2C0000;
  arm7(MB_ADDR_M + 0x2F0000, 0x20000);
  EXPECT_FALSE(MBi_IsAbleToLoadSegment(2, MB_ADDR_M + 0x2F0000, 0x20000));
  arm7(MB_ADDR_M + 0x380000, 0x40000);
  MBi_SetSegmentInfo(h, MB_SEG_ARM7, seg, &cursor);
  EXPECT_TRUE(MBi_IsAbleToLoadSegment(2, MB_ADDR_M + 0x380000, 0x40000));
  EXPECT_EQ(wm_get<u32>(seg, MB_SEGI_RECV_ADDR), MB_ADDR_M + 0x2C0000);
  EXPECT_EQ(wm_get<u32>(seg, MB_SEGI_FLAGS), 1u);
  EXPECT_EQ(cursor, MB_ADDR_M + 0x300000);
  arm7(MB_ADDR_M + 0x100000, 0x1000);
  MBi_SetSegmentInfo(h, MB_SEG_ARM7, seg, &cursor);
  EXPECT_EQ(wm_get<u32>(seg, MB_SEGI_RECV_ADDR), MB_ADDR_M + 0x100000);
  EXPECT_TRUE(MBi_IsAbleToLoadSegment(2, 0x37F8000, 0x17000));
  EXPECT_FALSE(MBi_IsAbleToLoadSegment(2, 0x37F8000, 0x17001));
  EXPECT_FALSE(MBi_IsAbleToRecv(1, MB_ADDR_M + 0x2BFFFF, 2));  // ARM9 window
  EXPECT_TRUE(MBi_IsAbleToRecv(0, MB_ADDR_H, 352));
  EXPECT_FALSE(MBi_IsAbleToRecv(0, MB_ADDR_H, 353));
}

TEST_F(MbSegment, Register) {
  static const MbUserInfo owner{};
  ASSERT_EQ(MB_Init(work, &owner, 0xA1, 1, 0), 0);
  MbGameRegistry reg{};
  reg.programPath = "prog.bin";
  reg.ggid = 0xA1;
  reg.playerLimit = 2;
  reg.userParam[0] = 0x77;
  std::vector<u8> buf(0x10000);
  {
    Open o(Program(0x20000, 0x8000));
    ASSERT_TRUE(MB_ReadSegment(&o.f, buf.data(), (u32)buf.size()));
  }
  EXPECT_FALSE(MB_RegisterFile(&reg, buf.data()));  // not started
  ASSERT_EQ(MB_StartParentFromIdle(1), 0);
  ASSERT_TRUE(MB_RegisterFile(&reg, buf.data()));
  EXPECT_FALSE(MB_RegisterFile(&reg, buf.data()));
  const MbFileSlot &s = mbc->slots[0];
  EXPECT_EQ(s.memberBitmap, 1);
  EXPECT_EQ(s.fileInfo[MB_DFI_USER_PARAM], 0x77);
  EXPECT_EQ(MBi_get_blocknum(&s.table), 2 + (0x20000 + 249) / 250 + (0x8000 + 249) / 250);
  EXPECT_EQ(wm_get<u32>(s.fileInfo, MB_DFI_SEG + MB_SEGI_RECV_ADDR), MB_ADDR_H);
  EXPECT_EQ(MB_GetGameEntryBitmap(&reg), 1);
  EXPECT_EQ(s.gameInfo[MB_GI_KIND], 1);  // no icon files
  // An ARM7 image across the window's end is refused.
  MbGameRegistry bad = reg;
  std::vector<u8> buf2 = buf;
  const u32 load = MB_ADDR_M + 0x2F0000, size = 0x20000;
  std::memcpy(buf2.data() + 0x38, &load, 4);
  std::memcpy(buf2.data() + 0x3C, &size, 4);
  EXPECT_FALSE(MB_RegisterFile(&bad, buf2.data()));
  EXPECT_EQ(mbc->fileCount, 1);
  EXPECT_EQ(MB_UnregisterFile(&reg), buf.data());
  EXPECT_EQ(mbc->fileCount, 0);
  EXPECT_EQ(MB_UnregisterFile(&reg), nullptr);
  // A segment order from the ROM other than header, ARM9, ARM7 registers nothing.
  MBi_defaultLoadSegList[0] = MB_SEG_ARM9;
  CaptureStderr();
  EXPECT_FALSE(MB_RegisterFile(&reg, buf.data()));
  EXPECT_FALSE(MB_RegisterFile(&reg, buf.data()));
  EXPECT_EQ(CapturedStderr(),
            "mb: the segment order from the ROM is not header, ARM9, ARM7; no program is registered\n");
  MbFillRomTables();
}

}  // namespace
}  // namespace mb_segment_test
