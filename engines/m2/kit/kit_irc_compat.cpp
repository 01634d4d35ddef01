// Engine M2's kit: the compatibility checker's infrared link and the
// communication error window. The link's settings: infrared, two machines,
// 128-byte sends, its own command base 13 on heaps 90 and 91 under heap 1;
// its beacon info "CMP1"; its driver's children without overlays. The error window: the VRAM banks and display of a
// plain two-screen set-up, layers 2, 3, 6 and 7, and its picture (archive
// 22): a 128-colour palette, one tile of colour 1 and a screen of it. The
// checker's bar: its sprite (archive 93, members 38-41) and its two labels
// "Back" and "Stop" (messages 8 and 9 of file 58).
#include "m2_kit.h"

namespace m2kit {

constexpr uint32_t IRC_APP_BAR_KIT_ARCHIVE = 93;

void IrcCompatTables(std::vector<Table> &t) {
  Bytes init(8 + 15 * 4, 0);
  for (uint32_t v : {0u, 0u, 0u}) Add32(init, v);
  for (uint16_t v : {(uint16_t)1, (uint16_t)90, (uint16_t)0, (uint16_t)91, (uint16_t)240, (uint16_t)0}) Add16(init, v);
  for (uint8_t v : {2, 128, 0, 0, 0, 3, 0, 13}) init.push_back(v);
  Add32(init, 0);
  Add16(init, 0);
  Add16(init, 0);
  t.push_back({"compatible_irc_sys_sCompatibleIrcSysNetInit", "ptr,s32,ptr*15,u32*3,u16*6,u8*8,u32,u16*2", init});
  // The checker's five children, linked in: no overlay of their own.
  Bytes rows;
  for (int r = 0; r < 5; r++)
    for (uint32_t v : {0xFFFFFFFFu, 0u, 0u, 0u}) Add32(rows, v);
  t.push_back({"irc_compatible_sIrcCompatibleSubProcs", "u32,ptr*3", rows});
  t.push_back({"compatible_irc_sys_sCompatibleIrcSysInfo", "u8", Bytes{'C', 'M', 'P', '1'}});

  t.push_back({"xnc_rap_util_sErrorWindowVRAMBanks", "s32*12",
               Words({0x01, 0, 0x04, 0, 0x02, 0, 0x08, 0, 0, 0, 0x10, 0x10})});
  t.push_back({"xnc_rap_util_sErrorWindowLCDConfig", "s32*4", Words({1, 0, 0, 0})});
  Bytes layers;
  for (const Bytes &l : {LayerSetup(31, 0, 0), LayerSetup(30, 1, 1), LayerSetup(31, 0, 0), LayerSetup(30, 1, 1)})
    layers.insert(layers.end(), l.begin(), l.end());
  t.push_back({"xnc_rap_util_sErrorWindowLayers", "s32*2,u32*2,u8*4,u32,u8*4,s32", layers});
}

romfix::File ErrorWindowArchive() {
  std::vector<uint16_t> colours(128, 0x001F);
  colours[0] = 0;
  return {ArchivePath(22), romfix::Varc({Palettes(colours), Tiles({1}), Screen(0)})};
}

romfix::File IrcAppBarArchive() {
  std::vector<Bytes> m(42);
  m[38] = Sequences(1, {});
  m[39] = OneCell(1, 0);
  m[40] = ObjTiles(4, 2);
  m[41] = Palettes({0, 0x7FFF, 0x03E0});
  IrcResultMembers(m);
  IrcMenuMembers(m);
  return {ArchivePath(IRC_APP_BAR_KIT_ARCHIVE), romfix::Varc(m)};
}

Bytes IrcAppBarMessageFile() {
  std::vector<std::vector<uint16_t>> texts(11, std::vector<uint16_t>{'-'});
  texts[0] = {'L', 'i', 'n', 'k'};
  texts[1] = {'R', 'a', 'n', 'k'};
  texts[8] = {'B', 'a', 'c', 'k'};
  texts[9] = {'S', 't', 'o', 'p'};
  texts[10] = {'C', 'h', 'e', 'c', 'k'};
  return romfix::MessageFile({texts});
}

} // namespace m2kit
