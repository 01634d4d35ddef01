// A download program file of any content, and the running program with any
// header copy and ROM: its length is 0 or at least 65536, and reading it
// never writes past the buffer it was given.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fs/fs.h"
#include "fs/fs_file.h"
#include "mb/mb_private.h"
#include "mb/tests/mb_fixture.h"
#include "sim/sim_hw.h"
#include "testsupport/fuzz_check.h"
#include "testsupport/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool once = [] {
    MbFillRomTables();
    return chdir(fuzzfolder::TempDir("mbhdr").c_str()) == 0;
  }();
  QZ_FUZZ_CHECK(once);
  FILE *out = std::fopen("prog.bin", "wb");
  QZ_FUZZ_CHECK(out);
  if (size) std::fwrite(data, 1, size, out);
  std::fclose(out);
  FS_File f;
  FS_InitFile(&f);
  QZ_FUZZ_CHECK(FS_OpenFile(&f, "prog.bin"));
  const u32 length = MB_GetSegmentLength(&f);
  QZ_FUZZ_CHECK(length == 0 || length >= 0x10000);
  const u32 room = 0x10000;
  std::vector<u8> buf(room + 64, 0xA5);
  const BOOL ok = MB_ReadSegment(&f, buf.data(), room);
  QZ_FUZZ_CHECK(!ok || length != 0);
  for (u32 i = room; i < buf.size(); i++) QZ_FUZZ_CHECK(buf[i] == 0xA5);
  QZ_FUZZ_CHECK(FS_GetPosition(&f) == 0);
  FS_CloseFile(&f);

  // The same bytes as the running program's ROM and header copy.
  FILE *rom = std::fopen("header.bin", "wb");
  QZ_FUZZ_CHECK(rom);
  if (size) std::fwrite(data, 1, size, rom);
  std::fclose(rom);
  static const bool fs = (FS_Init(1), true);
  (void)fs;
  u8 *copy = s_HW_MAIN_MEM_SYSTEM + SIM_SYS_ROM_HEADER;
  std::memset(copy, 0, 352);
  if (size) std::memcpy(copy, data, size < 352 ? size : 352);
  const u32 running = MB_GetSegmentLength(nullptr);
  QZ_FUZZ_CHECK(running == 0 || running >= 0x10000);
  std::fill(buf.begin(), buf.end(), 0xA5);
  const BOOL ran = MB_ReadSegment(nullptr, buf.data(), room);
  QZ_FUZZ_CHECK(!ran || running != 0);
  for (u32 i = room; i < buf.size(); i++) QZ_FUZZ_CHECK(buf[i] == 0xA5);
  return 0;
}
