// Fuzz entry of the memory link's engine M1 image reader: the input is the
// conversion's tables as the ROM gives them (block sizes, 284 bytes; flag
// entries, 96; bit entries, 64; work entries, 24; cut or padded with zeros)
// and then the image as the Wi-Fi answer holds it. A record taken has its
// memories judged as the memory list judges them.
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/asset.h"
#include "m2_fuzz.h"
#include "m2/key_system.h"
#include "m2/memory_link.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::Heaps();
  size_t at = 0;
  for (const char *name : {"data_convert_sBlockSizes", "data_convert_sEventFlagBits", "data_convert_sUnk52Bits",
                           "data_convert_sEventVars"}) {
    u32 n = 0;
    auto *table = (u8 *)PORT_AssetTestFind(QZ_GAME_CODE, name, &n);
    if (!table) return 0;
    std::memset(table, 0, n);
    const size_t take = size > at ? (size - at < n ? size - at : n) : 0;
    if (take) std::memcpy(table, data + at, take);
    at += n;
  }
  const size_t imageSize = size > at ? size - at : 0;
  std::vector<u8> image(data + (imageSize ? at : 0), data + (imageSize ? size : 0));
  MemoryLinkIncoming *r = LMSaveConvert_Create(image.data(), (u32)image.size(), (HeapID)0);
  if (!r) return 0;
  MemoryLinkRecord record;
  zero476Bytes(&record);
  record.suppliers[0] = r->sender;
  record.body = r->body;
  (void)getUnlockedMemories(&record);
  QJL_HeapFree(r);
  return 0;
}
