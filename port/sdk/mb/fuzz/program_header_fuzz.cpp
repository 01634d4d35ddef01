// A download program file of any content, and the running program with any
// header copy and ROM: its length is 0 or at least 65536, reading it
// succeeds only where the length is not 0, and never writes past the buffer
// it was given. The working folder stays the runner's: the file is read
// from memory, and only the running program's ROM, which the file system
// finds in the working folder, is read with the folder set to a temporary
// one for that call.
#include <limits.h>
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
#include "hw/sim_hw.h"
#include "testsupport/fuzz_check.h"
#include "testsupport/fuzz_folder.h"

namespace {

// The working folder set to `dir` while it lives, and set back after.
class InFolder {
 public:
  explicit InFolder(const std::string &dir) {
    QZ_FUZZ_CHECK(getcwd(back_, sizeof back_) != nullptr);
    QZ_FUZZ_CHECK(chdir(dir.c_str()) == 0);
  }
  ~InFolder() { QZ_FUZZ_CHECK(chdir(back_) == 0); }

 private:
  char back_[PATH_MAX];
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const std::string dir = [] {
    MbFillRomTables();
    return fuzzfolder::TempDir("mbhdr");
  }();
  std::vector<u8> bytes(data, data + size);
  FS_File f;
  FS_InitFile(&f);
  QZ_FUZZ_CHECK(FS_CreateFileFromMemory(&f, size ? bytes.data() : nullptr, (u32)size) || size == 0);
  const u32 length = size ? MB_GetSegmentLength(&f) : 0;
  QZ_FUZZ_CHECK(length == 0 || length >= 0x10000);
  const u32 room = 0x10000;
  std::vector<u8> buf(room + 64, 0xA5);
  const BOOL ok = size && MB_ReadSegment(&f, buf.data(), room);
  QZ_FUZZ_CHECK(!ok || length != 0);
  for (u32 i = room; i < buf.size(); i++) QZ_FUZZ_CHECK(buf[i] == 0xA5);
  QZ_FUZZ_CHECK(!size || FS_GetPosition(&f) == 0);
  FS_CloseFile(&f);

  // The same bytes as the running program's ROM and header copy.
  fuzzfolder::Put(fuzzfolder::fs::path(dir) / "header.bin", std::string(data, data + size));
  u8 *copy = s_HW_MAIN_MEM_SYSTEM + SIM_SYS_ROM_HEADER;
  std::memset(copy, 0, 352);
  if (size) std::memcpy(copy, data, size < 352 ? size : 352);
  u32 running;
  BOOL ran;
  std::fill(buf.begin(), buf.end(), 0xA5);
  {
    InFolder in(dir);
    static const bool fs = (FS_Init(1), true);
    (void)fs;
    running = MB_GetSegmentLength(nullptr);
    ran = MB_ReadSegment(nullptr, buf.data(), room);
  }
  QZ_FUZZ_CHECK(running == 0 || running >= 0x10000);
  QZ_FUZZ_CHECK(!ran || running != 0);
  for (u32 i = room; i < buf.size(); i++) QZ_FUZZ_CHECK(buf[i] == 0xA5);
  return 0;
}
