// Fuzz entry of the creature rules' data: the input is an archive file that
// stands for every archive, so its members are at once personal records
// (with their form records), growth tables, move records, level-up lists,
// item records and the pass powers. A few creatures are made from them and
// taught their moves, every parameter is read, and every pass power is
// activated and applied.
#include <cstdint>
#include <cstdlib>

#include "m2_fuzz.h"
#include "m2_fuzz_memfiles.h"
#include "m2/pass_power.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

using namespace QZ_NS;

namespace {

// The species whose members the archive can hold, their forms, and two past it.
constexpr u32 kSpecies[] = {1, 2, 3, 5, 649, 650, 0xFFFF};

void Personal() {
  for (u32 species : kSpecies)
    for (u32 form = 0; form < 3; form++) {
      PersonalData *p = QVL_PersonalLoad(species, form, 0);
      for (u32 id = 0; id < 48; id++) QVL_PersonalGetParam(p, id);
      QVL_PersonalFree(p);
      QVL_PersonalGetDatID(species, form);
      for (u32 level : {0u, 1u, 50u, 100u, 101u}) QVL_UtilGetVskLvExp(species, form, level);
      CalcLevelByExp(species, form, 0xFFFFFFFF);
      CalcLevelByExp(species, form, 1000);
    }
  for (u32 table = 0; table < 9; table++) QVL_GrowTblGetLvExp(table, 100);
}

void Moves() {
  for (u32 move : {0u, 1u, 2u, 559u, 0xFFFFu}) {
    for (u32 p = 0; p < 40; p++) QVL_MoveGetParam(move, p);
    for (u32 raises = 0; raises < 5; raises++) QVL_MoveGetMaxPP(move, raises);
  }
}

void Creatures() {
  VoskParty *party = VoskParty_Create(0);
  for (u32 species : {1u, 2u, 3u}) {
    u32 list[26];
    QVL_LearnsetLvUpLoad(species, 0, list);
    PartyVsk c;
    VoskParty_CreateVsk(&c, (u16)species, 50, 0x12345678, 0x3FFFFFFF, 0x9ABCDEF0u + species);
    VoskParty_SetDefaultMoves(&c);
    u32 cursor = 0;
    for (int i = 0; i < 30 && VoskParty_LearnNextLevelMove(&c, &cursor, 0) != 0; i++) {
    }
    VoskParty_AddVsk(party, &c);
  }
  PassPowerData *d = PassPowerData_Create(0);
  PassPower_Init();
  for (u32 id = 0; id < PASSPOWER_IDS + 2; id++) {
    PassPowerData_GetPrice(d, id);
    PassPower_Activate(id, d, id & 1);
    PassPower_ApplyEncounter(100);
    PassPower_ApplyHatch(0xFFFFFFFF);
    PassPower_ApplyBargain(9999999);
    PassPower_ApplyEXP(0x7FFFFFFF);
    PassPower_ApplyHPRestore(party);
    PassPower_ApplyPPRestore(party);
    PassPower_Update();
  }
  PassPower_DeactivateAllEffects();
  PassPowerData_Free(d);
  QJL_HeapFree(party);
}

void Items() {
  for (u32 item : {0u, 1u, 2u, 626u, 0xFFFFu}) {
    void *record = QVL_ItemReadDataFile(item, 0, 0);
    for (u32 p = 0; p < 64; p++) QVL_ItemGetParam(record, p);
    if (record) QJL_HeapFree(record);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 0x10000) return 0;
  if (!m2fuzz::InputAsEveryArchive(data, size, 310, m2fuzz::KeepFile)) std::abort();
  m2fuzz::GameFrame();
  m2fuzz::UntilStopped([] {
    Personal();
    Moves();
    Creatures();
    Items();
  });
  return 0;
}
