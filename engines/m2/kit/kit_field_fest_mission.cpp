// Engine M2's kit: the festival mission display. Its place values are the
// powers of ten; archive 243 holds one palette, four tiles of one colour,
// a 16 x 16 cell and 17 sequences of ten frames, one a digit.
#include "m2_kit.h"

namespace m2kit {

void FieldFestMissionTables(std::vector<Table> &t) {
  t.push_back({"field_fmission_info_sPlaceValues", "u32", Words({1, 10, 100, 1000, 10000, 100000, 1000000, 10000000})});
}

std::vector<romfix::File> FieldFestMissionArchives() {
  std::vector<romfix::G2dSequence> seqs;
  for (int i = 0; i < 17; i++) {
    romfix::G2dSequence s;
    s.mode = 2;
    s.frames.assign(10, romfix::G2dAnimFrame{0, 4});
    seqs.push_back(s);
  }
  std::vector<Bytes> m(4);
  m[0] = Palettes({0, 0x7FFF, 0x001F});
  m[1] = ObjTiles(4, 1);
  m[2] = OneCell(1, 0);
  m[3] = romfix::G2dFile({romfix::G2dAbnk(seqs)});
  return {{ArchivePath(243), romfix::Varc(m)}};
}

} // namespace m2kit
