// Fuzz entry of the battle recording reader: the input is a stored stream
// (at most the set-up's 3,072 bytes), read by the four clients in turn with
// turn chunks skipped and chapters counted, until each has read it through
// or the reader has ended; and its first bytes as a chunk received by a
// checking server.
#include <cstdint>
#include <vector>

#include "m2_fuzz.h"
#include "m2/btl_action.h"
#include "m2/btl_rec.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > BTL_REC_CAPACITY) size = BTL_REC_CAPACITY;
  // A copy of the input's own size, so a read past it is caught.
  const std::vector<u8> stream(data, data + size);
  static BtlRecReader reader;
  BtlRecReader_Init(&reader, stream.data(), (u32)stream.size());
  const u32 chapters = BtlRecReader_CountChapters(&reader);
  if (chapters > size) __builtin_trap();
  volatile u32 sum = 0;
  // Every read moves a client on by a byte at least, or ends the reader.
  for (u32 round = 0; round <= size + 1; round++) {
    bool open = false;
    for (u32 c = 0; c < 4; c++) {
      if (BtlRecReader_IsReadComplete(&reader, c)) continue;
      open = true;
      sum = sum + BtlRecReader_SkipTurnChunk(&reader, c);
      u32 count = 0, chapter = 0;
      const u32 *actions = BtlRecReader_ReadActions(&reader, c, &count, &chapter);
      if (count > BTL_REC_READ_ACTIONS || chapter > 1) __builtin_trap();
      for (u32 i = 0; i < count; i++) sum = sum + actions[i];
    }
    if (!open) break;
  }
  for (u32 c = 0; c < 4; c++)
    if (!BtlRecReader_IsReadComplete(&reader, c)) __builtin_trap();

  static BtlRecTool tool;
  if (BtlRecTool_SetData(&tool, stream.data(), (u32)(size < BTL_REC_CHUNK_MAX ? size : (size_t)BTL_REC_CHUNK_MAX))) {
    u32 pos = 0;
    u8 client = 0, count = 0;
    const u8 *words = nullptr;
    while (BtlRecTool_ReadClientActions(&tool, &pos, &client, &count, &words)) {
      if (2 + pos > tool.used || client > 7) __builtin_trap();
      for (u32 i = 0; i < 4u * count; i++) sum = sum + words[i];
    }
  }
  return 0;
}
