// Engine M2's kit: the film studio's poster zone 604 (gimmick 49; its
// board, archive 293 member 0, has 64 x 64 16-colour textures "poster0" to
// "poster3" at 2048 x i into its images, each filled with 0x5A, and
// palettes "poster0_pl" to "poster3_pl" at 32 x i, filled with 0x33;
// archive 294 holds the posters of series 0-4: member 2s + 1 8 x 8
// characters whose byte i is 7i + 13s mod 256, member 2s colours 0x100s + n)
// and the undersea ruins' zone 605 (the ruins'
// script plug-in; script 1 starts the underwater effect). Archive 187
// holds the effect's three one-model files and four one-joint
// animations: 8 frames for actor 0's pair, 4 and 6 for the others.
#include "g3d_resfix.h"
#include "kit_gym_scenes.h"
#include "m2_kit.h"
#include "script_builder.h"

#include "g3d/g3d_res.h"

namespace m2kit {

bool PosterOrRuinsZone(uint32_t z) { return z == kPosterZone || z == kRuinsZone; }

void PosterGimmickRows(Bytes &rows) {
  Add32(rows, kPosterZone);
  Add16(rows, 49);
  Add16(rows, 0);
}

std::vector<romfix::File> PosterBoardArchives() {
  using namespace g3dfix;
  const uint32_t fmt16 = 3;
  TexData data;
  data.images = Bytes(4 * 2048, 0x5A);
  data.palettes = Bytes(4 * 32, 0x33);
  std::vector<Texture> textures;
  for (uint32_t i = 0; i < 4; i++) {
    const std::string n = "poster" + std::to_string(i);
    textures.push_back({n, (2048 * i / 8) | 3u << 20 | 3u << 23 | fmt16 << 26, 0});
    data.paletteNames.push_back({n + "_pl", (uint16_t)(4 * i), 0});
  }
  const Bytes board = Bmd0({Model("posters", {"root"})}, textures, data);
  std::vector<Bytes> posters;
  for (uint32_t s = 0; s < 5; s++) {
    std::vector<uint16_t> colours(16);
    for (uint16_t n = 0; n < 16; n++) colours[n] = (uint16_t)(0x100 * s + n);
    posters.push_back(romfix::G2dFile({romfix::G2dPltt(3, colours)}));
    Bytes chars(2048);
    for (uint32_t i = 0; i < chars.size(); i++) chars[i] = (uint8_t)(7 * i + 13 * s);
    posters.push_back(romfix::G2dFile({romfix::G2dChar(8, 8, 3, chars)}));
  }
  return {{ArchivePath(kPosterBoardArchive), romfix::Varc({board})}, {ArchivePath(294), romfix::Varc(posters)}};
}

romfix::File UnderwaterArchive() {
  std::vector<Bytes> members;
  for (const char *m : {"reef", "kelp", "bubbles"}) members.push_back(g3dfix::Bmd0({g3dfix::Model(m, {"root"})}));
  for (uint32_t frames : {8u, 4u, 6u, 8u}) {
    std::vector<int32_t> xs;
    for (uint32_t f = 0; f < frames; f++) xs.push_back((int32_t)f << 12);
    members.push_back(g3dfix::RawAnimFile(G3D_SIG_BCA0, {"sway"}, {CoasterJointAnim(xs, 0, 0)}));
  }
  return {ArchivePath(187), romfix::Varc(members)};
}

// The poster board's scene: its one model, one actor.
// The effect's actors drawn at (1, 2, 3) units, scale 1, unrotated.
void PosterUnderwaterTables(std::vector<Table> &t) {
  Bytes res;
  for (uint32_t r = 0; r < 4; r++) {
    Add32(res, r == 0 ? kPosterBoardArchive : 0);
    Add32(res, 0);
    Add32(res, 0);
    Add32(res, 0);
  }
  t.push_back({"zuridovu_poster_setup_sResources", "u32*2,u16*2,u32", res});
  t.push_back({"zuridovu_poster_setup_sActors", "u16*4,ptr,u16*4", GymSceneActors(1, 0)});
  t.push_back({"zuridovu_poster_setup_sSceneSetup", "ptr,u16*4,ptr,u16*4", GymScene(1, 1)});
  Bytes names, palettes;
  for (uint32_t i = 0; i < 4; i++) {
    const std::string n = "poster" + std::to_string(i), p = n + "_pl";
    for (size_t c = 0; c < 16; c++) names.push_back(c < n.size() ? (uint8_t)n[c] : 0);
    for (size_t c = 0; c < 16; c++) palettes.push_back(c < p.size() ? (uint8_t)p[c] : 0);
  }
  t.push_back({"zuridovu_poster_sPosterTexNames", "u8", names});
  t.push_back({"zuridovu_poster_sPosterPlttNames", "u8", palettes});
  const std::string u = "underwater_effect";
  Bytes proc = Words({0});
  for (uint16_t v : {uint16_t(17 * 8), uint16_t(0)}) Add16(proc, v);
  proc.resize(proc.size() + 4 * 4, 0);  // the program's routines
  t.push_back({u + "_UNDERWATER_EFFECT_PROC", "u32,u16*2,ptr*4", proc});
  t.push_back({u + "_sArchiveFileIds", "u32", Words({0, 1, 2, 3, 4, 5, 6})});
  t.push_back({u + "_sModelResourceIds", "u32", Words({0, 1, 2})});
  t.push_back({u + "_sAnimationModelIds", "u32", Words({0, 1, 2, 0})});
  t.push_back({u + "_sAnimationResourceIds", "u32", Words({3, 4, 5, 6})});
  t.push_back({u + "_sUnderwaterMatrix", "fx32*15",
               Words({1u << 12, 2u << 12, 3u << 12, 1u << 12, 1u << 12, 1u << 12, 1u << 12, 0, 0, 0, 1u << 12, 0, 0, 0,
                      1u << 12})});
}

void RuinsZoneScripts(std::vector<Bytes> &scripts) {
  scripts[1000 + kRuinsZone] = ScriptFile(
      {Script().PluginCmd("ZAREDIV_RUINS_SCRIPT_COMMANDS", "StartUnderwaterEffect").Cmd("VMHalt")});
}

}  // namespace m2kit
