// Fuzz entry of the save-image reader: the input is save.bin, loaded as a
// two-copy and as a single-copy image (with and without an expected
// counter) and then saved to the end.
#include <cstdint>

#include "card/card.h"

#include "m2_fuzz.h"
#include "romfix/romfix.h"
#include "m2/key.h"
#include "m2/save_data.h"

using namespace QZ_NS;

namespace {

u32 Size0() { return 10; }
u32 Size1() { return 100; }
void Init(void *b) { static_cast<u8 *>(b)[0] = 1; }
void Ignore(int) {}
SaveBlockDef gDefs[] = {{0, Size0, Init}, {1, Size1, Init}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::ScratchArchive();
  if (size > 0x80000) size = 0x80000;
  if (!romfix::WriteFile("save.bin", romfix::Bytes(data, data + size))) return 0;
  m2fuzz::Heaps();
  svsys = nullptr;
  // The card as the host's start-up leaves it.
  CARD_Enable(TRUE);
  cardi_common.lock_owner = CARD_LOCK_FREE;
  cardi_common.cmd = &cardi_arg;
  QJL_HIDInit(0, 0);
  mainBackupSystemInit(0, Ignore, Ignore);
  const SaveImageDesc descs[] = {{gDefs, 2, 0, 0x400, 0x400, 0x31053527}, {gDefs, 2, 0x200, 0x200, 0x400, 7}};
  for (const SaveImageDesc &d : descs)
    for (int withCount : {0, 1}) {
      SaveData *s = SaveData_InitMain(&d, 0);
      withCount ? SaveData_LoadWithCount(s, 0, 1) : SaveData_Load(s, 0);
      SaveData_SaveStart(s);
      u32 r = 0;
      for (int n = 0; n < 1000 && r < SAVE_STEP_DONE; n++) r = SaveData_SaveStep(s);
      freeSaveBlocks(s);
    }
  return 0;
}
