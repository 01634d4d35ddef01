// Fuzz entry of the archive reads: the input is archive 0's file, read
// through an open archive and by id pair, every member whole and by a range
// the input's first bytes choose. Whatever the file holds, a read stays
// inside the member, a refused read hands out no block, and the heap gets
// every block back.
#include <cstdint>
#include <vector>

#include "fs/fs_file.h"
#include "romfix/romfix.h"

#include "e/heap.h"
#include "e/varc.h"
#include "e_fuzz.h"

using namespace QZ_NS;

namespace {

enum : u32 { HEAP = 0, MEMBERS = 64 };

u32 Get32(const uint8_t *p, size_t size, size_t at) {
  u32 v = 0;
  for (size_t i = 0; i < 4 && at + i < size; i++) v |= (u32)p[at + i] << (8 * i);
  return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  efuzz::StartOnce("varc_fuzz", "qz_e_fuzz", 0, 0x80000);
  FS_PortCloseAll();
  if (!romfix::WriteFile("input.varc", romfix::Bytes(data, data + size))) return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  const u32 offset = Get32(data, size, 0) & 0xFFF, length = Get32(data, size, 4) & 0xFFF;
  std::vector<u8> buffer(0x2000);
  VARC *v = VARC_New(0, HEAP);
  if (!v) efuzz::Stop("varc_fuzz", "no open archive with room in the heap");
  const u32 count = VARC_GetFileCount(v);
  for (u32 i = 0; i <= count && i < MEMBERS; i++) {
    const u32 n = VARC_GetMemberSize(v, i);
    if (n > size) efuzz::Stop("varc_fuzz", "a member larger than its file");
    if (u8 *m = (u8 *)VARC_AllocAndReadWholeMember(v, i, HEAP)) Heap_Free(m);
    if (n <= buffer.size()) VARC_ReadWholeMember(v, i, buffer.data());
    if (length <= buffer.size()) VARC_ReadFromMember(v, i, offset, length, buffer.data());
    if (u8 *m = (u8 *)AllocAndReadWholeVarcMemberByIdPair(0, i, HEAP)) Heap_Free(m);
    if (u8 *m = (u8 *)AllocAtEndAndReadFromVarcMemberByIdPair(0, i, HEAP, offset, length)) {
      if (offset + length > n) efuzz::Stop("varc_fuzz", "a range past the member was read");
      Heap_Free(m);
    }
    if (GetVarcMemberSizeByIdPair(0, i) != n) efuzz::Stop("varc_fuzz", "the open archive and the id pair disagree on a member's size");
  }
  VARC_ReadFile(v, 16, buffer.data());
  VARC_Delete(v);
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free) efuzz::Stop("varc_fuzz", "blocks left in the heap");
  return 0;
}
