// Fuzz entry of battle recordings as a download or a slot hands them over:
// the input is a recording (owner part, header, body and its check; a
// short input is padded with zeros), stored as downloaded, checked and
// classified, every header value read, and headers made from its body for
// every mode row.
#include <cstdint>
#include <cstring>

#include "m1_fuzz.h"
#include "m1/battle_rec.h"
#include "m1/std.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m1fuzz::Heaps();
  initTableArea(0);
  static BattleRecording in;
  std::memset(&in, 0, sizeof in);
  if (size) std::memcpy(&in, data, size < sizeof in ? size : sizeof in);
  BattleRec_Init(0);
  BattleRec_StoreDownloaded(in.owner, &in.header, in.body, nullptr);
  BattleRecording *rec = getVSPlayerAllocation();
  u64 sum = BattleRec_HasVideo() + BattleRec_IsValid(nullptr, rec) + BattleRec_IsMagicInvalid(nullptr, rec);
  for (u32 kind = 0; kind <= 8; kind++)
    for (u32 index = 0; index <= BATTLE_REC_CREATURES; index++) sum += BattleRec_GetHeaderValue(&rec->header, kind, index);
  sum += BattleRec_IsVersionSupported(rec->header.version);
  u32 clients, perClient;
  BattleRec_GetModeCounts(rec->header.mode, &clients, &perClient);
  sum += clients * perClient;
  for (u32 row = 0; row <= BATTLE_REC_MODES; row++) {
    BattleRec_MakeHeader(rec, row, rec->header.count);
    sum += BattleRec_GetHeaderValue(&rec->header, 0, row % BATTLE_REC_CREATURES);
  }
  BattleRec_UpdateBodyCRC(rec);
  BattleRec_EncryptBody();
  BattleRec_DecryptBody();
  sum += BattleRec_IsValid(nullptr, rec);
  freeVSPlayerBlkClearPtr();
  asm volatile("" : : "r"(sum));  // the reads stay
  return 0;
}
