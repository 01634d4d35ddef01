// Fuzz entry of the archive reads: the input is archive 0's file, read
// through a handle and one-shot, every member whole and by a range the
// input's first bytes choose. Whatever the file holds, a read stays inside
// it, a refused read hands out no block, and the heap gets every block back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "fs/fs_file.h"
#include "host/asset.h"
#include "host/machine.h"
#include "os/os_arena.h"
#include "romfix/romfix.h"

#include "f/heap.h"
#include "f/varc.h"
#include "f_fuzz.h"

using namespace QZ_NS;

namespace {

enum : u32 { HEAP = 0, MEMBERS = 64 };

void Stop(const char *what) {
  std::fprintf(stderr, "varc_fuzz: %s\n", what);
  std::abort();
}

// A folder of this process's own, worked in, with archive 0's path.
void Once() {
  static bool done = false;
  if (done) return;
  done = true;
  if (!ffuzz::StartWithInputArchive("qz_f_fuzz", 0)) Stop("no path table registered");
}

// One heap for the whole run: every input must give back all it took.
void Heaps() {
  FS_PortCloseAll();
  static bool made = false;
  if (made) return;
  made = true;
  static HeapParam templates[1] = {{0x80000, 0}};
  Heap_InitSystem(templates, 1, HEAP_ID_COUNT, 0);
}

u32 Get32(const uint8_t *p, size_t size, size_t at) {
  u32 v = 0;
  for (size_t i = 0; i < 4 && at + i < size; i++) v |= (u32)p[at + i] << (8 * i);
  return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Once();
  Heaps();
  if (!romfix::WriteFile("input.varc", romfix::Bytes(data, data + size))) return 0;
  u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  // A range to ask of every member: bytes 0-3 the offset, 4-7 the size,
  // each kept small enough to stay a plausible request.
  u32 offset = Get32(data, size, 0) & 0xFFF, length = Get32(data, size, 4) & 0xFFF;
  std::vector<u8> buffer(0x2000);
  VARC *v = VARC_ctor(0, HEAP);
  if (!v) Stop("no handle with room in the heap");
  u32 count = VARC_GetFileCount(v);
  for (u32 i = 0; i <= count && i < MEMBERS; i++) {
    u32 n = VARC_GetMemberSize(v, i);
    if (n > size) Stop("a member larger than its file");
    if (u8 *m = (u8 *)VARC_AllocAndReadWholeMember(v, i, HEAP)) Heap_Free(m);
    if (n <= buffer.size()) VARC_ReadWholeMember(v, i, buffer.data());
    if (length <= buffer.size()) VARC_ReadFromMember(v, i, offset, length, buffer.data());
    if (u8 *m = (u8 *)VARC_AllocAndReadWholeMemberByIndexPair(0, i, HEAP)) Heap_Free(m);
    if (u8 *m = (u8 *)VARC_AllocAtEndAndReadFromMemberByIndexPair(0, i, HEAP, offset, length)) Heap_Free(m);
    u32 m = VARC_GetMemberSizeByIndexPair(0, i);
    if (m != n) Stop("the handle and the one-shot read disagree on a member's size");
  }
  VARC_ReadFile(v, 16, buffer.data());
  VARC_dtor(v);
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free) Stop("blocks left in the heap");
  return 0;
}
