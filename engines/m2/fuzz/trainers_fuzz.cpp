// Fuzz entry of the trainers' data: the input is an archive file that stands
// for every archive, so its members are at once trainer records, parties,
// the line index and the lines, the facility trainers and their candidates,
// personal data and texts. Parties and facility teams are built from them,
// every record field read and every line looked up.
#include <cstdint>

#include "m2_fuzz.h"
#include "m2/btl_inst.h"
#include "m2/strbuf.h"
#include "m2/trainer_data.h"
#include "m2/vsk.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 0x10000) return 0;
  if (!m2fuzz::InputAsEveryArchive(data, size, 310)) std::abort();
  m2fuzz::GameFrame();
  m2fuzz::UntilStopped([&] {
    for (u32 trainer : {0u, 1u, 2u, (u32)TRAINER_ID_FACILITY}) {
      for (u32 p = 0; p < 12; p++) TrainerData_GetParam(trainer, p);
      VoskParty *party = VoskParty_Create(0);
      TrainerUtil_LoadParty(trainer, party, 0);
      QJL_HeapFree(party);
      QJL_StrBuf *line = QJL_StrBufCreate(256, 0);
      for (u32 type = 0; type < 4; type++)
        if (TrainerMsg_CheckExists(trainer, type, 0)) TrainerMsg_Load(trainer, type, line, 0);
      QJL_StrBufFree(line);
    }
    for (u32 index : {0u, 1u}) {
      BtlInstTrainer t;
      void *member = BtlInst_MakeRomTrainer(&t, BTL_INST_ARC_TRAINERS, index, BTL_INST_MSG_NAMES, 0);
      MATHRandContext32 rng;
      MATH_InitRand32(&rng, size + index);
      BtlInstTeamInfo info;
      BtlInst_MakeRomTeam(member, index, t.members, BTL_INST_MEMBERS, BTL_INST_ARC_VOSKELS, nullptr, nullptr, &info,
                          &rng, BtlInst_GetTrainerIV(index), 0);
      if (member) QJL_HeapFree(member);
      BtlInst_GetRomTrainerObjCode(BTL_INST_ARC_TRAINERS, index, 0);
    }
  });
  return 0;
}
