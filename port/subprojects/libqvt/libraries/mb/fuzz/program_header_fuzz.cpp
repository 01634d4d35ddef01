// A download program file of any content: its length is 0 or at least
// 65536, and reading it never writes past the buffer it was given.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fs/fs_file.h"
#include "mb/mb_private.h"
#include "testsupport/fuzz_check.h"
#include "testsupport/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool once = [] { return chdir(fuzzfolder::TempDir("mbhdr").c_str()) == 0; }();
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
  return 0;
}
