// Fuzz entry of the creature records as a save holds them: the input is a
// party block (the rest zero), whose count, records and checksums are all
// the file's. Every parameter of every slot is read and a few written, the
// party's questions asked, its members healed, swapped and reordered.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/random.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::ScratchArchive();
  m2fuzz::Heaps();
  initTableArea(0);
  VoskParty party;
  std::memset(&party, 0, sizeof party);
  if (size) std::memcpy(&party, data, size < sizeof party ? size : sizeof party);
  u8 buffer[64];
  for (u32 i = 0; i < PARTY_SLOTS + 1; i++) {
    PartyVsk *c = VoskParty_GetVsk(&party, i);
    for (u32 p = 0; p < 182; p++) {
      if (p == 115 || p == 141) continue;  // string buffers
      std::memset(buffer, 0, sizeof buffer);
      VoskParty_GetParam(c, p, buffer);
      QVL_VskGetParam(&c->box, p, buffer);
    }
    const u32 v = i * 77;
    for (u32 p : {6u, 13u, 58u, 111u, 160u, 172u}) VoskParty_SetParam(c, p, &v);
    setVskBattleData(c, 160, -5);
    setVskBattleData(c, 8, 1000);
    VoskParty_RecalcStats(c);
  }
  howManyPartyVosksAreNotEggs(&party);
  howManyVosksAreAbleToFight(&party);
  countAllEggsInParty(&party);
  countSanityEggsInParty(&party);
  isEggInParty(&party);
  VoskParty_RecoverAll(&party);
  VoskParty_SwapVsks(&party, 0, size % 8, 0);
  u8 order[PARTY_SLOTS];
  for (u32 i = 0; i < PARTY_SLOTS; i++) order[i] = size > 1400 + i ? data[1400 + i] : (u8)(PARTY_SLOTS - 1 - i);
  VoskParty_Reorder(&party, order, 0);
  PartyVsk extra;
  VoskParty_ClearVsk(&extra);
  VoskParty_AddVsk(&party, &extra);
  VoskParty_RemoveVsk(&party, size % 7);
  voskrusHandler(&party);
  return 0;
}
