// Fuzz entry point for the 3D resource readers: the input is taken as a
// resource file and as a name dictionary. Every read the readers make is
// bounded by the widths of the fields that lead to it (u16 offsets, u8
// indices and counts), so the input sits at the start of a zeroed area that
// covers all of them; the names looked up are the stored ones, each with one
// bit flipped, and a name from the input's end.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "g3d/g3d_res.h"

namespace {

// Header: block table at a u16 offset, two u32 entries read. Dictionary:
// tree nodes below 8 + 4 x 256, names below 2 x 65,535 + 4 + 16 x 256.
constexpr size_t kArea = 2 * 65536 + 4 + 16 * 256 + 8;

// One name of exactly 16 bytes, on the heap so that reads past it are seen.
void Lookup(const G3dNameDict *dict, const G3dResName &name) {
  G3dResName *n = new G3dResName(name);
  const int i = QVS_G3dGetResDictIdxByName(dict, n);
  if (i >= 0 && QVS_G3dGetResDataByIdx(dict, (u32)i) != QVS_G3dGetResDataByName(dict, n)) __builtin_trap();
  delete n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > kArea) return 0;
  std::vector<u8> area(kArea, 0);  // operator new aligns it for the word reads
  if (size) std::memcpy(area.data(), data, size);
  const G3dRes *res = (const G3dRes *)area.data();
  (void)QVS_G3dGetTex(res);
  (void)QVS_G3dGetMdlSet(res);

  const G3dNameDict *dict = (const G3dNameDict *)area.data();
  for (u32 i = 0; i < dict->numEntry; i++) {
    const G3dResName *stored = QVS_G3dGetResNameByIdx(dict, i);
    if (!stored) break;  // past the length the header gives
    G3dResName n;
    std::memcpy(&n, stored, sizeof n);
    Lookup(dict, n);
    n.val[i & 3] ^= 1u << (i % 32);
    Lookup(dict, n);
  }
  G3dResName tail{};
  if (size >= 16) std::memcpy(&tail, data + size - 16, 16);
  Lookup(dict, tail);
  (void)QVS_G3dGetResDataByIdx(dict, 0xFFFFFFFFu);
  return 0;
}
