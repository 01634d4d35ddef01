// Fuzz entry of the photo spots: the input is archive 256. Whatever it
// holds, every spot (and one past the last) reads into its 16 bytes: the
// member's own bytes as far as it goes, 0 after, and the heap gets every
// block back.
#include <cstdint>
#include <cstring>

#include "e/field_photo.h"
#include "e/heap.h"
#include "e/varc.h"
#include "e_fuzz.h"

using namespace QZ_NS;

static constexpr u32 kHeap = 0, kMaxSpots = 64;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  efuzz::StartOnce("photo_fuzz", "qz_e_photo_fuzz", PHOTO_SPOT_ARCHIVE, 0x40000);
  FS_PortCloseAll();
  const u32 free = HeapExp_FndGetTotalFreeSize(kHeap);
  if (size > 0x10000 || !romfix::WriteFile("input.varc", romfix::Bytes(data, data + size))) return 0;
  VARC *varc = VARC_New(PHOTO_SPOT_ARCHIVE, kHeap);
  const u32 count = varc ? VARC_GetFileCount(varc) : 0;
  for (u32 id = 0; id <= count && id < kMaxSpots; id++) {
    u8 want[PHOTO_SPOT_SIZE] = {};
    const u32 memberSize = varc && id < count ? VARC_GetMemberSize(varc, id) : 0;
    const u32 n = memberSize < PHOTO_SPOT_SIZE ? memberSize : (u32)PHOTO_SPOT_SIZE;
    if (n) VARC_ReadFromMember(varc, id, 0, n, want);
    PhotoSpot spot;
    std::memset(&spot, 0xA5, sizeof spot);
    PhotoSpot_Load(id, &spot, kHeap);
    if (std::memcmp(&spot, want, sizeof want) != 0) efuzz::Stop("photo_fuzz", "a spot not its member's first 16 bytes");
  }
  if (varc) VARC_Delete(varc);
  if (HeapExp_FndGetTotalFreeSize(kHeap) != free) efuzz::Stop("photo_fuzz", "the heap kept a block");
  return 0;
}
