// Fuzz entry of the battle's record of choices as a saved video or a peer
// hands it over: the input replayed for every client to its end, its
// chapters counted, and taken as a received chunk, stored and read back.
#include <cstdint>

#include "m1_fuzz.h"
#include "m1/btl_rec.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  u64 sum = 0;
  BtlRecReader reader;
  BtlRecReader_Init(&reader, data, (u32)(size & 0x7FFFFFFF));
  sum += BtlRecReader_CountChapters(&reader);
  for (u8 client = 0; client < BTL_REC_CLIENTS; client++) {
    sum += BtlRecReader_SkipTurnChunk(&reader, client);
    // Every read moves on or ends the data, so this many reads reach the end.
    for (size_t i = 0; i <= size && !BtlRecReader_IsReadComplete(&reader, client); i++) {
      u8 count = 0, chapter = 0;
      const BattleAction *actions = BtlRecReader_ReadActions(&reader, client, &count, &chapter);
      for (u8 a = 0; a < count; a++) sum += actions[a];
    }
  }

  BtlRecTool tool;
  BtlRecTool_SetData(&tool, data, (u32)size);
  if (size) sum += BtlRec_GetCmdCheckReq(data);
  u32 pos = 0;
  u8 client = 0, count = 0;
  BattleAction actions[BTL_REC_GROUP_ACTIONS];
  while (BtlRecTool_ReadClientActions(&tool, &pos, &client, &count, actions)) sum += client + count + actions[0];

  static BtlRecorder recorder;
  recorder = {};
  for (int i = 0; i < 80; i++) BtlRecorder_AddData(&recorder, data, (u32)(size < 61 ? size : 61));
  u32 stored = 0;
  sum += BtlRecorder_GetData(&recorder, &stored)[0] + stored + recorder.overflow;
  asm volatile("" : : "r"(sum));  // the reads stay
  return 0;
}
