// Fuzz entry point of the 2D resource unpacking: the input is one loaded
// resource file, run through every unpacking call.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fnd/fnd_reslen.h"
#include "g2d/g2d_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 16) return 0;
  // The file as the engines hold it: in its own heap block, 4-byte aligned.
  std::vector<u32> words((size + 3) / 4);
  std::memcpy(words.data(), data, size);
  void *file = words.data();
  QVS_ResSetLength(file, (u32)size, "the fuzz input");
  G2dCharacterData *chr;
  G2dPaletteData *pltt;
  G2dPaletteCompressInfo *cmp;
  G2dCellDataBank *cells;
  G2dAnimBank *anims;
  G2dMultiCellDataBank *mcs;
  void *scrn;
  QVS_G2dGetUnpackedCharacterData(file, &chr);
  QVS_G2dGetUnpackedPaletteData(file, &pltt);
  QVS_G2dGetUnpackedPaletteCompressInfo(file, &cmp);
  QVS_G2dGetUnpackedCellBank(file, &cells);
  QVS_G2dGetUnpackedAnimBank(file, &anims);
  QVS_G2dGetUnpackedMultiCellBank(file, &mcs);
  QVS_G2dGetUnpackedScreenData(file, &scrn);
  // A font of an unknown version stops the program by design; only fonts
  // that pass the version rule are unpacked here.
  u32 sig;
  u16 version;
  std::memcpy(&sig, data, 4);
  std::memcpy(&version, data + 6, 2);
  if (sig == G2D_FONT_SIGNATURE && version >= 0x0100) {
    G2dFontInfo *font;
    QVSi_G2dGetUnpackedFont(file, &font);
  }
  WIN_G2dFreeUnpacked(file, (u8 *)file + size);
  QVS_ResForgetRange(file, (u8 *)file + size);
  return 0;
}
