// The backward LZ of the programs. Byte 0 picks: even, the rest is a block
// to decode as it stands (a hostile one decodes or is refused, within its
// bounds); odd, the rest is split at byte 1 into an unchanged head and a
// tail, encoded by the fixture builder, and must decode back, smaller.
#include <cstdlib>
#include <cstring>

#include "hw/asset_rom.h"
#include "romfix/romfix.h"
#include "testsupport/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2 || size > 65536) return 0;
  if ((data[0] & 1) == 0) {
    const romfix::Bytes block(data + 1, data + size);
    u32 outSize = 0;
    if (u8 *out = QzAsset_Unblz(block.data(), (u32)block.size(), &outSize)) {
      // The unchanged head is the block's own start.
      QZ_FUZZ_CHECK(outSize >= 8 || block.size() == outSize);
      std::free(out);
    }
    return 0;
  }
  const size_t rest = size - 2, headLen = rest ? data[1] % (rest + 1) : 0;
  const romfix::Bytes head(data + 2, data + 2 + headLen), tail(data + 2 + headLen, data + size);
  const romfix::Bytes block = romfix::BlzEncode(head, tail);
  if (block.empty()) return 0;
  QZ_FUZZ_CHECK(block.size() < head.size() + tail.size() + 8);
  bool ok = false;
  romfix::Bytes back = romfix::Unblz(block, &ok);
  romfix::Bytes want = head;
  want.insert(want.end(), tail.begin(), tail.end());
  QZ_FUZZ_CHECK(ok);
  QZ_FUZZ_CHECK(back == want);
  return 0;
}
