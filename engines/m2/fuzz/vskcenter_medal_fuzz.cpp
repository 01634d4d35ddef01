// Fuzz entry of the creature centre's medal files: the input is a u16
// (little-endian) length n, then n bytes of medal rows (archive 235, member
// 0, 255 rows of 12 bytes wanted) and the rest the type list (archive 239,
// 301 rows of 8 bytes wanted). Two check runs go over a new save's medal
// box, with a few medals already earned and handed over so that the
// category counts and the hint rules see them.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/medal_box.h"
#include "m2/save_control.h"
#include "m2/vskcenter_medal.h"

using namespace QZ_NS;

namespace {

constexpr uint32_t kArchives = VSKCENTER_TYPE_ARC + 1;

const char **Folder() {
  static const char *paths[kArchives];
  static bool made = false;
  if (made) return paths;
  made = true;
  m2fuzz::ScratchArchive();
  romfix::WriteFile("empty.varc", romfix::Varc({}));
  for (const char *&p : paths) p = "empty.varc";
  paths[VSKCENTER_MEDAL_ARC] = "medals.varc";
  paths[VSKCENTER_TYPE_ARC] = "types.varc";
  return paths;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  GameData *gd = m2fuzz::SharedSaveGameData();
  if (!gd) return 0;
  const char **paths = Folder();
  size_t n = size >= 2 ? (size_t)(data[0] | data[1] << 8) : 0;
  const size_t at = size >= 2 ? 2 : size;
  if (n > size - at) n = size - at;
  if (!romfix::WriteFile("medals.varc", romfix::Varc({romfix::Bytes(data + at, data + at + n)}))) return 0;
  if (!romfix::WriteFile("types.varc", romfix::Varc({romfix::Bytes(data + at + n, data + size)}))) return 0;
  QJL_ArcSysInit(paths, kArchives);
  SaveControl *save = GameData_GetSaveControl(gd);
  MedalBox *box = SaveControl_GetMedalBox(save);
  MedalBox_Init(box);
  for (u32 m = 0; m < MEDAL_COUNT; m += 7) MedalBox_GiveMedal(box, m);
  for (u32 m = 0; m < MEDAL_COUNT; m += 21) MedalBox_AcknowledgeMedal(box, m, 24, 1, 1);
  m2fuzz::UntilStopped([&] {
    VoskelCenter_CheckMedals(gd, save, 0);
    VoskelCenter_CheckMedals(gd, save, 0);
  });
  return 0;
}
