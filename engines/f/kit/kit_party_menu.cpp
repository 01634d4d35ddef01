// Engine F's kit: the party menu's graphics archive (20). Member 22 holds
// the three member panel frames on a 32 x 18 tile screen, rows 0-5, 6-11
// and 12-17; each entry is kPartyPanelEntry(frame, row, column).
#include "fkit.h"

#include "romfix/romfix.h"

namespace fkit {

void AddPartyMenuFiles(std::vector<romfix::File> *f) {
  std::vector<Bytes> menu(kPartyMenuMembers);
  std::vector<uint16_t> panels(32 * 18);
  for (uint32_t row = 0; row < 18; row++)
    for (uint32_t column = 0; column < 32; column++)
      panels[row * 32 + column] = kPartyPanelEntry(row / 6, row % 6, column);
  menu[kPartyPanelMember] = romfix::G2dFile({romfix::G2dScrn(256, 144, 0, panels)});
  f->push_back({ArchivePath(kPartyMenuArchive), romfix::Varc(menu)});
}

}  // namespace fkit
