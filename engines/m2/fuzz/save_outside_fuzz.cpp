// Fuzz entry of the outside save's reader: the input is the card's bytes
// from the first gift copy on (both copies and the key area), loaded,
// queried and saved back to the end.
#include <cstdint>

#include "m2_fuzz.h"
#include "romfix/romfix.h"
#include "m2/key.h"
#include "m2/key_data_save.h"
#include "m2/save_data.h"
#include "m2/save_outside.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::ScratchArchive();
  romfix::Bytes card(0x80000, 0xFF);
  const size_t room = SAVE_OUTSIDE_ERASE_ALL;
  for (size_t i = 0; i < size && i < room; i++) card[SAVE_OUTSIDE_GIFT_A + i] = data[i];
  if (!romfix::WriteFile("save.bin", card)) return 0;
  m2fuzz::Heaps();
  svsys = nullptr;
  m2fuzz::CardAsStarted();
  QJL_HIDInit(0, 0);
  initTableArea(0);
  mainBackupSystemInit(0, nullptr, nullptr);
  SaveOutside *o = SaveOutside_Load(0);
  SaveOutside_IsGiftsBroken(o);
  SaveOutside_IsKeysBroken(o);
  KeySystemData_GetMemoryLink(SaveOutside_GetKeyData(o));
  SaveOutside_StartSave(o);
  for (int n = 0; n < 100 && SaveOutside_Save(o) == SAVE_OUTSIDE_WRITING; n++) {
  }
  SaveOutside_Free(o);
  return 0;
}
