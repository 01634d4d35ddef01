// Fuzz entry of the battle recording's loader: the input is a recording
// image as the online data service hands it over (shorter inputs are
// padded with zero), taken into the current recording and restored into a
// set-up, then read through the header readers. Whatever the image holds,
// nothing lands outside the set-up's records, a refused image leaves the
// current recording as it was, and the heaps get every block back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/machine.h"
#include "os/os_arena.h"

#include "f/battle_recording.h"
#include "f/heap.h"
#include "f/math_util.h"
#include "f/party.h"
#include "f/player.h"

using namespace QZ_NS;

namespace {

constexpr u32 HEAP = 0, GUARD = 64, GUARD_BYTE = 0xA7;

void Stop(const char *what) {
  std::fprintf(stderr, "recording_fuzz: %s\n", what);
  std::abort();
}

void Once() {
  static bool done = false;
  if (done) return;
  done = true;
  OS_InitArena();
  PortArena_Init();
  static HeapParam templates[1] = {{0x40000, 0}};
  Heap_InitSystem(templates, 1, HEAP_ID_COUNT, 0);
  InitCRC16Table(HEAP);
}

struct Guarded {
  u8 bytes[PARTY_SAVE_SIZE + GUARD];
};
struct Side {
  FieldBattleDTO dto;
  u8 guardDto[GUARD];
  Guarded parties[BATTLERS_MAX], infos[BATTLERS_MAX];
};

bool GuardsHold(const u8 *p, u32 n) {
  for (u32 i = 0; i < n; i++)
    if (p[i] != GUARD_BYTE) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Once();
  if (size > BATTLE_RECORDING_SIZE) return 0;
  const u32 free0 = HeapExp_FndGetTotalFreeSize(HEAP);
  static u8 image[BATTLE_RECORDING_SIZE];
  std::memset(image, 0, sizeof image);
  if (size) std::memcpy(image, data, size);

  static Side s;
  std::memset(&s, GUARD_BYTE, sizeof s);
  std::memset(&s.dto, 0, sizeof s.dto);
  for (u32 i = 0; i < BATTLERS_MAX; i++) {
    s.dto.parties[i] = (Party *)s.parties[i].bytes;
    s.dto.trainerInfo[i] = (TrainerInfo *)s.infos[i].bytes;
    std::memset(s.parties[i].bytes, 0, PARTY_SAVE_SIZE);
  }
  // The set-up's options stay unset: the restore then needs no save.
  gBattleRecording = (BattleRecording *)Heap_Alloc(HEAP, BATTLE_RECORDING_SIZE);
  if (!gBattleRecording) Stop("no memory for the recording");
  BattleRecording_Init(gBattleRecording);
  sub_0202F868(2, 9, 0x5A);

  const BOOL taken = sub_0202FE20(image + 4, (const BattleRecordingHeader *)(image + 132), image + 232, &s.dto, nullptr);
  if (!taken && sub_0202F884(2, 9) != 0x5A) Stop("a refused image changed the current recording");
  if (taken) {
    for (u32 i = 0; i < BATTLERS_MAX; i++) {
      const Party *p = s.dto.parties[i];
      if (p->capacity > PARTY_SIZE_MAX || p->currentCount > p->capacity) Stop("a party past its records");
    }
    if (!(s.dto.battleStatusMask & 0x10)) Stop("a restore without the playback bit");
  }
  const BattleRecordingHeader *h = sub_0202FE04();
  for (u32 slot = 0; slot < RECORDING_SLOTS_SHOWN; slot++)
    if (sub_0202FE98(h, 0, slot) >= 494) Stop("a shown species past the eggs");
  if (sub_0202FE98(h, 2, 0) > 9999 || sub_0202FE98(h, 3, 0) > RECORDING_MODE_MAX) Stop("a shown value past its cap");
  sub_0202FAC0();

  if (!GuardsHold(s.guardDto, GUARD)) Stop("past the set-up");
  for (u32 i = 0; i < BATTLERS_MAX; i++)
    if (!GuardsHold(s.parties[i].bytes + PARTY_SAVE_SIZE, GUARD) ||
        !GuardsHold(s.infos[i].bytes + TrainerInfo_Size(), PARTY_SAVE_SIZE + GUARD - TrainerInfo_Size()))
      Stop("past a set-up record");
  BattleRecording_Free();
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free0) Stop("a heap block not given back");
  return 0;
}
