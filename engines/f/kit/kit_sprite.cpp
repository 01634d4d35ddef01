// Engine F's kit: the sprite layer's files and tables: the text sprites'
// shape rows and their cell banks (archive 35, one cell of each shape).
#include "fkit.h"

#include "romfix/romfix.h"

namespace fkit {


void AddSpriteTables(std::vector<Table> *t) {
  Bytes b;
  for (const auto &s : kFontOAMShapeRows) b.push_back(s[0]), b.push_back(s[1]);
  t->push_back({"font_oam_sFontOAMCellShapes", "u8*2", b});
}

void AddSpriteFiles(std::vector<romfix::File> *f) {
  std::vector<Bytes> banks;
  for (const auto &s : kFontOAMShapeRows) {
    romfix::G2dCell cell;
    // One object at the cell's top left, its bounds the shape's.
    cell.objects = {{(uint16_t)(s[2] << 14), (uint16_t)(s[3] << 14), 0}};
    cell.rect = {(int16_t)(s[0] * 8), (int16_t)(s[1] * 8), 0, 0};
    banks.push_back(romfix::G2dFile({romfix::G2dCebk({cell}, true)}));
  }
  f->push_back({ArchivePath(kFontOAMCellArchive), romfix::Varc(banks)});
}

}  // namespace fkit
