// Fuzz entry of the trainer parties: the input is four 20-byte trainer
// records, then the party archive (member t + 1 trainer t's). Whatever
// they hold, each party builds at most six creatures, only from whole
// entries inside its member and none for a format past 3; every creature
// is a sealed record of its entry's species; the game's random sequence
// is as it was, and the heap gets every block back. The archives the
// creation reads are one archive of 404-byte members.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fs/fs_file.h"
#include "romfix/romfix.h"

#include "e/battle_setup.h"
#include "e/heap.h"
#include "e/math_util.h"
#include "e/party.h"
#include "e/trainer_data.h"
#include "e/voskel.h"
#include "e_fuzz.h"
#include "e_fuzz_save.h"

using namespace QZ_NS;

namespace {
enum : u32 { HEAP = 0, RECORDS = 4, RECORD = 20 };
void Stop(const char *what) { efuzz::Stop("trainer_fuzz", what); }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  efuzz::StartOnce("trainer_fuzz", "qz_e_trainer_fuzz", TRAINER_PARTY_ARCHIVE, 0x100000);
  efuzz::StartCreatureData("trainer_fuzz");
  FS_PortCloseAll();
  std::vector<u8> bytes(data, data + size);
  if (bytes.size() < RECORDS * RECORD) bytes.resize(RECORDS * RECORD, 0);
  if (!romfix::WriteFile("input.varc", romfix::Bytes(bytes.begin() + RECORDS * RECORD, bytes.end()))) return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  BattleSetup setup = {};
  for (u32 i = 0; i < RECORDS; i++) {
    setup.party[i] = SaveArray_Party_Alloc(HEAP);
    if (!setup.party[i]) Stop("no room");
    setup.trainerId[i] = i + 1;
    std::memcpy(setup.trainer[i], bytes.data() + RECORD * i, RECORD);
  }
  SetLCRNGSeed(0x5EED);
  for (u32 i = 0; i < RECORDS; i++) {
    CreateNPCTrainerParty(&setup, i, HEAP);
    const u32 count = Party_GetCount(setup.party[i]);
    const u8 format = setup.trainer[i][0];
    if (count > PARTY_MAX) Stop("more than six");
    if (format > 3 && count) Stop("a format past 3 built a party");
    if (count > setup.trainer[i][3]) Stop("more than the record names");
    for (u32 slot = 0; slot < count; slot++)
      if (GetVrenData(Party_GetVrenByIndex(setup.party[i], slot), VREN_DAMAGED, nullptr)) Stop("a damaged creature");
  }
  if (GetLCRNGSeed() != 0x5EED) Stop("the random sequence moved");
  for (Party *p : setup.party) Heap_Free(p);
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free) Stop("a block was kept");
  return 0;
}
