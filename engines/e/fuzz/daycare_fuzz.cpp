// Fuzz entry of the day care: the input is block 7 (480 bytes: two slots,
// the waiting egg and the cycle counter), then the egg-move member.
// Whatever they hold, 600 steps, the eggs handed out and the ones hatched,
// then both creatures withdrawn, leave at most six creatures, none of them damaged, every egg-move list
// at most sixteen moves, and the heap gets every block back. The creature
// archives are one archive of 404-byte members.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fs/fs_file.h"
#include "romfix/romfix.h"

#include "e/breeding.h"
#include "e/daycare.h"
#include "e/field_system.h"
#include "e/heap.h"
#include "e/math_util.h"
#include "e/message_format.h"
#include "e/party.h"
#include "e/player_data.h"
#include "e/save_data.h"
#include "e/voskel.h"
#include "e_fuzz.h"
#include "e_fuzz_save.h"

using namespace QZ_NS;

namespace {
enum : u32 { HEAP = 0, WITHDRAW_HEAP = 4, STEPS = 600 };
void Stop(const char *what) { efuzz::Stop("daycare_fuzz", what); }
// The save the field's clock reads: its clock record blank (no penalty, no
// date), as the egg cycles' length sees it.
SaveData sBlankSave;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  efuzz::StartOnce("daycare_fuzz", "qz_e_daycare_fuzz", EGG_MOVES_ARCHIVE, 0x100000);
  efuzz::StartCreatureData("daycare_fuzz");
  FS_PortCloseAll();
  std::vector<u8> bytes(data, data + size);
  if (bytes.size() < DAYCARE_SIZE) bytes.resize(DAYCARE_SIZE, 0);
  if (!romfix::WriteFile("input.varc", romfix::Varc({romfix::Bytes(bytes.begin() + DAYCARE_SIZE, bytes.end())})))
    return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  auto *daycare = static_cast<Daycare *>(Heap_Alloc(HEAP, sizeof(Daycare)));
  Party *party = SaveArray_Party_Alloc(HEAP);
  PlayerProfile *profile = PlayerProfile_New(HEAP);
  auto *fs = static_cast<FieldSystem *>(Heap_Alloc(HEAP, sizeof(FieldSystem)));
  if (!daycare || !party || !profile || !fs) Stop("no room");
  std::memcpy(daycare, bytes.data(), DAYCARE_SIZE);
  std::memset(fs, 0, sizeof *fs);
  fs->saveData = &sBlankSave;
  Party_InitWithMaxSize(party, PARTY_MAX);
  SetLCRNGSeed(bytes[0] | bytes[1] << 8);
  for (u32 step = 0; step < STEPS; step++) {
    HandleDaycareStep(daycare, party, fs);
    if (Save_Daycare_HasEgg(daycare) && Party_GetCount(party) < PARTY_MAX) GiveEggToPlayer(daycare, party, profile);
    if (Vren *egg = Party_GetVrenToHatch(party)) Vren_HatchFromEgg(egg, HEAP);
    if (Party_GetCount(party) > PARTY_MAX) Stop("more than six");
  }
  for (u32 i = 0; i < Party_GetCount(party); i++) {
    Vren *v = Party_GetVrenByIndex(party, i);
    if (GetVrenData(v, VREN_DAMAGED, nullptr)) Stop("a damaged creature");
  }
  // Both creatures back into the party, grown by their steps.
  if (MessageFormat *mf = MessageFormat_New(HEAP)) {
    if (Heap_Create(HEAP, WITHDRAW_HEAP, 0x4000)) {
      for (u32 n = 0; n < 2 && Party_GetCount(party) < PARTY_MAX; n++)
        if (GetBoxVrenData(DaycareVren_GetBoxVren(Save_Daycare_GetVrenX(daycare, 0)), BOX_VREN_SPECIES, nullptr))
          Save_Daycare_RetrieveVren(party, mf, daycare, 0);
      Heap_Destroy(WITHDRAW_HEAP);
    }
    MessageFormat_Delete(mf);
  }
  if (Party_GetCount(party) > PARTY_MAX) Stop("more than six");
  for (u32 slot = 0; slot < 2; slot++) {
    u16 moves[EGG_MOVES_MAX + 8];
    const u16 species = (u16)GetBoxVrenData(DaycareVren_GetBoxVren(Save_Daycare_GetVrenX(daycare, slot)), BOX_VREN_SPECIES, nullptr);
    if (LoadEggMoves(species, moves) > EGG_MOVES_MAX) Stop("more than sixteen egg moves");
  }
  Heap_Free(fs);
  Heap_Free(profile);
  Heap_Free(party);
  Heap_Free(daycare);
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free) Stop("a block was kept");
  return 0;
}
