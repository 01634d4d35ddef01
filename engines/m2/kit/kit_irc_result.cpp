// Engine M2's kit: the compatibility checker's result screen. Tier step k
// lights palette entries 2k - 1 and 2k; digits by 1, 10, 100 and 1000; a
// plain two-screen display with all eight layers; its pictures in archive 93
// (a nine-palette background file whose palette 8 holds the tier colours,
// tiles and screens, and ten digit sequences); and its texts (message file
// 60): the names, the title, eleven comments "C<n> <2>", the reward and the
// full bag.
#include <string>

#include "m2_kit.h"

namespace m2kit {

namespace {

std::vector<uint16_t> Chars(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }

}  // namespace

void IrcResultTables(std::vector<Table> &t) {
  Bytes steps(32, 0);
  for (uint32_t k = 1; k <= 5; k++) {
    steps[k * 3] = (uint8_t)(2 * k - 1);
    steps[k * 3 + 1] = (uint8_t)(2 * k);
    steps[k * 3 + 2] = 2;
  }
  t.push_back({"irc_compat_result_sIrcCompatFlashSteps", "u8", steps});
  t.push_back({"irc_compat_result_sIrcCompatDigitDivisors", "u32", Words({1, 10, 100, 1000})});
  t.push_back({"irc_compat_result_sIrcCompatVRAMConfig", "s32*12",
               Words({0x01, 0, 0x04, 0, 0x02, 0, 0x08, 0, 0, 0, 0x10, 0x10})});
  t.push_back({"irc_compat_result_sIrcCompatLCDConfig", "s32*4", Words({1, 0, 0, 0})});
  t.push_back({"irc_compat_result_sIrcCompatBGs", "u32", Words({0, 1, 2, 3, 4, 5, 6, 7})});
  t.push_back({"irc_compat_result_sIrcCompatBGModes", "u32", Words({0, 0, 0, 0, 0, 0, 0, 0})});
  Bytes setups;
  const uint8_t layers[4][3] = {{31, 0, 0}, {30, 1, 1}, {29, 2, 2}, {28, 2, 3}};
  for (int engine = 0; engine < 2; engine++)
    for (const auto &l : layers) {
      const Bytes h = LayerSetup(l[0], l[1], l[2]);
      setups.insert(setups.end(), h.begin(), h.end());
    }
  std::string layout;
  for (int i = 0; i < 8; i++) layout += std::string(i ? "," : "") + "s32*2,u32*2,u8*4,u32,u8*4,s32";
  t.push_back({"irc_compat_result_sIrcCompatBGSetups", layout, setups});
}

// Palette k of member 16: colour j is k * 16 + j, so the tier colours of
// palette 8 are 128-143 and never the light colour.
void IrcResultMembers(std::vector<Bytes> &m) {
  if (m.size() < 49) m.resize(49);
  std::vector<uint16_t> colours;
  for (uint16_t k = 0; k < 9 * 16; k++) colours.push_back(k);
  m[16] = Palettes(colours);
  for (uint32_t i : {0u, 13u, 15u, 48u}) m[i] = Tiles({1});
  for (uint32_t i : {4u, 14u, 17u, 46u}) m[i] = Screen(0);
  m[9] = Sequences(11, {});
  m[10] = OneCell(1, 0);
  m[11] = ObjTiles(4, 3);
  m[12] = Palettes({0, 0x7FFF, 0x001F, 0x03E0});
}

Bytes IrcResultMessageFile() {
  std::vector<std::vector<uint16_t>> texts;
  texts.push_back(Chars("Names"));
  texts.push_back(Chars("Result"));
  for (int n = 2; n <= 12; n++) texts.push_back(Chars("C" + std::to_string(n)));
  texts.push_back(Chars("Reward"));
  texts.push_back(Chars("Reward 14"));
  texts.push_back(Chars("Bag full"));
  return romfix::MessageFile({texts});
}

}  // namespace m2kit
