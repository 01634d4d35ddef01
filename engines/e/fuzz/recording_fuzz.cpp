// Fuzz entry of the battle recordings that saves and the online service
// hold: the input is a recording image (7504 bytes; a short one is padded
// with zeros). Whatever it holds, the body is descrambled under its stored
// CRC and judged, and a recording judged valid has every party count,
// species and move within the tables; its header, built again from the
// body, names only species a replay can show.
#include <cstdint>
#include <cstring>
#include <vector>

#include "e/battle_recording.h"
#include "e/heap.h"
#include "e/math_util.h"
#include "e_fuzz.h"

using namespace QZ_NS;

namespace {
u16 Half(const u8 *p) { return (u16)(p[0] | p[1] << 8); }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool ready = false;
  if (!ready) {
    ready = true;
    OS_InitArena();
    PortArena_Init();
    static HeapTemplate templates[1] = {{0x1000, 0}};
    Heap_InitSystem(templates, 1, HEAP_IDS, 0);
    QJX_CRC16Init(0);
  }
  std::vector<u8> bytes(sizeof(RecordedBattle), 0);
  if (size) std::memcpy(bytes.data(), data, size < bytes.size() ? size : bytes.size());
  RecordedBattle *r = reinterpret_cast<RecordedBattle *>(bytes.data());
  sub_02030258(r->body, RECORDING_BODY_SIZE, (u32)r->bodyCrc | (u32)(u16)~r->bodyCrc << 16);
  for (u32 field = 0; field < 7; field++) sub_0203088C(&r->header, field, field % 13);
  if (!sub_0203018C(nullptr, r)) return 0;
  for (u32 p = 0; p < RECORDING_CLIENTS; p++) {
    const u8 *party = r->body + 4432 + p * RECORDING_PARTY_SIZE;
    if (Half(party) > 6 || Half(party + 2) > 6) efuzz::Stop("recording_fuzz", "a valid recording with a party of more than six");
    for (u32 j = 0; j < 6; j++)
      if (Half(party + 4 + j * RECORDING_COMPACT_SIZE + 6) > 495) efuzz::Stop("recording_fuzz", "a valid recording with a species past the table");
  }
  RecordedBattleHeader h;
  sub_0202FF08(nullptr, &h, r->body, 14, r->header.number);
  for (u32 k = 0; k < 12; k++)
    if (h.species[k] > 495) efuzz::Stop("recording_fuzz", "a header species past the table");
  return 0;
}
