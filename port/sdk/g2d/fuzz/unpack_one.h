// One whole 2D resource file through one kind's unpacking call, as an
// engine's loader hands it over: in its own heap block of its own length,
// which the loader records. The host record is then walked as the 2D
// library walks it.
#pragma once
#include <cstdint>
#include <cstring>

#include "fnd/fnd_reslen.h"
#include "g2d/g2d_data.h"

namespace g2dfuzz {

enum Kind { kChar, kPltt, kPcmp, kScrn, kCebk, kAbnk, kMcbk, kFont };

inline int One(Kind kind, const uint8_t *data, size_t size) {
  if (size < 16 || size > 1 << 20) return 0;
  u32 *words = new u32[(size + 3) / 4];
  std::memcpy(words, data, size);
  void *file = words;
  QVS_ResSetLength(file, (u32)size, "the fuzz input");
  volatile u32 sink = 0;
  switch (kind) {
  case kChar: {
    G2dCharacterData *c;
    if (QVS_G2dGetUnpackedCharacterData(file, &c)) sink = c->szByte;
    break;
  }
  case kPltt: {
    G2dPaletteData *p;
    if (QVS_G2dGetUnpackedPaletteData(file, &p)) sink = p->szByte;
    break;
  }
  case kPcmp: {
    G2dPaletteCompressInfo *p;
    if (QVS_G2dGetUnpackedPaletteCompressInfo(file, &p)) sink = p->numPalette;
    break;
  }
  case kScrn: {
    void *s;
    // The screen is the block's data itself, which can be empty: only its
    // place is checked, the block's header having said how long it is.
    if (QVS_G2dGetUnpackedScreenData(file, &s)) {
      if ((const u8 *)s < (const u8 *)file || (const u8 *)s > (const u8 *)file + size) __builtin_trap();
      sink = (u32)((const u8 *)s - (const u8 *)file);
    }
    break;
  }
  case kCebk: {
    G2dCellDataBank *b;
    if (QVS_G2dGetUnpackedCellBank(file, &b))
      for (u16 i = 0; i < b->numCells; i++) sink = sink + QVS_G2dGetCellDataByIdx(b, i)->numOAMAttrs;
    break;
  }
  case kAbnk: {
    G2dAnimBank *b;
    if (QVS_G2dGetUnpackedAnimBank(file, &b))
      for (u16 i = 0; i < b->numSequences; i++) sink = sink + QVS_G2dGetAnimSequenceByIdx(b, i)->numFrames;
    break;
  }
  case kMcbk: {
    G2dMultiCellDataBank *b;
    if (QVS_G2dGetUnpackedMultiCellBank(file, &b))
      for (u16 i = 0; i < b->numMultiCellData; i++) sink = sink + QVS_G2dGetMultiCellDataByIdx(b, i)->numNodes;
    break;
  }
  case kFont: {
    // A font of an unknown version stops the program by design.
    u32 sig;
    u16 version;
    std::memcpy(&sig, data, 4);
    std::memcpy(&version, data + 6, 2);
    G2dFontInfo *f;
    if (sig == G2D_FONT_SIGNATURE && version >= 0x0100 && QVSi_G2dGetUnpackedFont(file, &f)) {
      for (const G2dFontWidth *w = f->pWidth; w; w = w->pNext) sink = sink + w->indexEnd;
      for (const G2dFontMap *m = f->pMap; m; m = m->pNext) sink = sink + m->ccodeEnd;
    }
    break;
  }
  }
  (void)sink;
  WIN_G2dFreeUnpacked(file, (u8 *)file + size);
  QVS_ResForgetRange(file, (u8 *)file + size);
  delete[] words;
  return 0;
}

}  // namespace g2dfuzz
