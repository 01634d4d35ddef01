// Engine M2's kit: the tournament stadium. Zone 326 (a tournament plug-in
// zone, on matrix 4) runs gimmick 36. Archive 263 holds the stadium's board
// model (member 0: name textures "name0"-"name2" of 64 x 16, portrait
// textures "face0" and "face1" of 32 x 32, palettes "name_pl", "face0_pl"
// and "face1_pl"), its animations (member 1: "short" of 4 frames, "long"
// of 16) and the cut-ins' models and animations; archive 291 the portraits
// of trainer classes 0-3.
#include "g3d/g3d_res.h"
#include "g3d_resfix.h"
#include "m2_kit.h"
#include "script_builder.h"

namespace m2kit {

namespace {

constexpr uint32_t kCutinArchive = 263, kPortraitArchive = 291;
constexpr uint16_t kShort = 0, kLong = 1;

Bytes Names(std::initializer_list<const char *> names) {
  Bytes b;
  for (const char *n : names)
    for (size_t i = 0; i < 16; i++) b.push_back(i < std::string(n).size() ? (uint8_t)n[i] : 0);
  return b;
}

Bytes BoardModel() {
  using namespace g3dfix;
  const uint32_t fmt16 = 3;
  auto param = [&](uint32_t at, uint32_t w, uint32_t h) { return (at / 8) | w << 20 | h << 23 | fmt16 << 26; };
  TexData data;
  data.images = Bytes(3 * 512 + 2 * 512, 0);
  data.palettes = Bytes(96, 0);
  data.paletteNames = {{"name_pl", 0, 0}, {"face0_pl", 4, 0}, {"face1_pl", 8, 0}};
  return Bmd0({Model("board", {"root"})},
              {{"name0", param(0, 3, 1), 0},
               {"name1", param(512, 3, 1), 0},
               {"name2", param(1024, 3, 1), 0},
               {"face0", param(1536, 2, 2), 0},
               {"face1", param(2048, 2, 2), 0}},
              data);
}

Bytes Animations() { return g3dfix::AnimFile(G3D_SIG_BMA0, {{"short", 'M', 0, 4}, {"long", 'M', 0, 16}}); }

// Trainer class c's sheet: the portrait's character (row i, column 28 + j)
// filled with (i + 1) << 4 | (j + 1), the rest with 0xEE; colour n of its
// palette is 0x100 c + n.
Bytes PortraitSheet() {
  Bytes pixels;
  for (uint32_t i = 0; i < 4; i++)
    for (uint32_t col = 0; col < 32; col++)
      pixels.insert(pixels.end(), 32, (uint8_t)(col >= 28 ? (i + 1) << 4 | (col - 27) : 0xEE));
  return romfix::G2dFile({romfix::G2dChar(4, 32, 3, pixels)});
}

Bytes PortraitPalette(uint16_t c) {
  std::vector<uint16_t> colours(16);
  for (uint16_t n = 0; n < 16; n++) colours[n] = (uint16_t)(0x100 * c + n);
  return romfix::G2dFile({romfix::G2dPltt(3, colours)});
}

}  // namespace

bool StadiumZone(uint32_t z) { return z == kStadiumZone; }

void StadiumGimmickRows(Bytes &rows) {
  Add32(rows, kStadiumZone);
  Add16(rows, 36);
  Add16(rows, 0);
}

// Every actor uses model 0 of resource 0; the opening show's first
// animation is the short one and its second the long one, the boards' first
// the long one (looped) and their second the short one.
void StadiumTables(std::vector<Table> &t) {
  Bytes res;
  for (uint32_t r = 0; r < 34; r++) {
    Add32(res, kCutinArchive);
    Add16(res, (uint16_t)(r == 0 ? 0 : 1));
    Add16(res, 0);
    Add32(res, 0);
  }
  t.push_back({"zaln_stadium_sResources", "w32,u16*2,u32", res});
  const uint16_t counts[15] = {2, 0, 2, 0, 1, 2, 2, 0, 0, 0, 0, 3, 3, 1, 3};
  Bytes actors, anims;
  for (uint32_t a = 0; a < 15; a++) {
    for (int i = 0; i < 4; i++) Add16(actors, 0);
    Add32(actors, 0);  // the program's pointer
    Add16(actors, counts[a]);
    Add16(actors, 0);
    for (uint16_t n = 0; n < counts[a]; n++) {
      Add16(anims, 1);
      Add16(anims, a == 5 ? (n == 0 ? kShort : kLong) : (n == 0 ? kLong : kShort));
    }
  }
  t.push_back({"zaln_stadium_sActors", "u16*4,ptr,u16", actors});
  t.push_back({"zaln_stadium_sAnimations", "u16*2", anims});
  t.push_back({"zaln_stadium_sNameTexNames", "u8", Names({"name0", "name1", "name2"})});
  t.push_back({"zaln_stadium_sNamePlttNames", "u8", Names({"name_pl", "name_pl", "name_pl"})});
  t.push_back({"zaln_stadium_sFaceTexNames", "u8", Names({"face0", "face1", "face0"})});
  t.push_back({"zaln_stadium_sFacePlttNames", "u8", Names({"face0_pl", "face1_pl", "face0_pl"})});
  // Plain cut-ins: model at 10 + 8 scene + 4 side, its animations after it
  // (scenes 0 and 1). The two-part cut-in: model 30 + 2 side with its
  // animation after it, model 40 + 4 side with its three.
  t.push_back({"zaln_stadium_sCutinFiles", "u16", U16s({10, 11, 12, 13})});
  t.push_back({"zaln_stadium_sTwoPartCutinFiles", "u16", U16s({30, 31, 40, 41, 42, 43})});
}

std::vector<romfix::File> StadiumArchives() {
  std::vector<Bytes> members(48);
  members[0] = BoardModel();
  members[1] = Animations();
  const Bytes cutin = g3dfix::Bmd0({g3dfix::Model("cutin", {"root"})});
  for (uint32_t m = 10; m < 48; m++) {
    const bool model = (m < 26 && (m - 10) % 4 == 0) || m == 30 || m == 32 || m == 40 || m == 44;
    if (m < 26 || (m >= 30 && m < 34) || m >= 40) members[m] = model ? cutin : Animations();
  }
  std::vector<Bytes> portraits;
  for (uint16_t c = 0; c < 4; c++) {
    portraits.push_back(PortraitSheet());
    portraits.push_back(PortraitPalette(c));
  }
  return {{ArchivePath(kCutinArchive), romfix::Varc(members)}, {ArchivePath(kPortraitArchive), romfix::Varc(portraits)}};
}

// The stadium's scripts (file 1326): 1 makes the tournament system and
// starts the opening show; 2 frees the system; 3 shows the win record,
// the closing button into work 0x4010.
Bytes StadiumZoneScripts() {
  const std::string Z = "ZALN_SCRIPT_COMMANDS";
  return ScriptFile({Script().PluginCmd(Z, "Create").PluginCmd(Z, "PlayStadiumIntro").Cmd("VMHalt"),
                     Script().PluginCmd(Z, "Free").Cmd("VMHalt"),
                     Script().PluginCmd(Z, "ShowWinRecord", {0x4010}).Cmd("VMHalt")});
}

}  // namespace m2kit
