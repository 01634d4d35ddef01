// Fuzz entry of the trainer files: the input's first 20 bytes are trainer
// 0's data record, the next 120 its party file (up to 12 bytes past the
// 108 a party may hold), the next 2 its message offset and the rest the
// message list; the party is built over the kit's species data, the
// record read by every parameter and as a trainer side, and every message
// kind looked up.
#include <cstdint>
#include <vector>

#include "kit_folder.h"
#include "m1/strbuf.h"
#include "m1/trainer_battle_setup.h"
#include "m1/trainer_data.h"
#include "m1/vsk.h"

using namespace QZ_NS;

namespace {

romfix::Bytes Part(const uint8_t *data, size_t size, size_t from, size_t count) {
  if (from >= size) return {};
  return romfix::Bytes(data + from, data + (from + count < size ? from + count : size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m1fuzz::KitCreatureStartUp();
  const romfix::Bytes record = Part(data, size, 0, 20), party = Part(data, size, 20, 120),
                      offsets = Part(data, size, 140, 2), list = Part(data, size, 142, size);
  const u32 archives[4] = {ARC_TRAINER_DATA, ARC_TRAINER_PARTY, ARC_TRAINER_MSG_OFFSETS, ARC_TRAINER_MSG_LIST};
  const romfix::Bytes *members[4] = {&record, &party, &offsets, &list};
  for (u32 i = 0; i < 4; i++) {
    const std::string path = romfix::ArchivePath(archives[i]);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (!romfix::WriteFile(path, romfix::Varc({*members[i]}))) return 0;
  }
  VoskParty *p = VoskParty_Create(0);
  TrainerUtil_LoadParty(0, p, 0);
  howManyVosksAreAbleToFight(p);
  QJL_HeapFree(p);
  for (u32 param = 0; param <= 12; param++) TrainerData_GetParam(0, param);
  const u32 cls = TrainerData_GetParam(0, 1);
  TrainerClass_GetSex(cls);
  GetTrainerClassBGMGroupId(cls);
  GetTrainerClassBattlePedestal(cls);
  QJL_StrBuf *b = QJL_StrBufCreate(64, 0);
  for (u32 kind = 0; kind < 4; kind++) {
    TrainerMsg_CheckExists(0, kind, 0);
    TrainerMsg_Load(0, kind, b, 0);
  }
  QJL_StrBufFree(b);
  TrainerBattleSetup *side = TrainerBattleSetup_Create(0);
  TrainerUtil_LoadTrainer(0, side, 0);
  TrainerBattleSetup_Free(side);
  return 0;
}
