// Engine M2's kit: the film studio's poster zone 604 (gimmick 49, its
// board one tiny model) and the undersea ruins' zone 605 (the ruins'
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

// The effect's actors drawn at (1, 2, 3) units, scale 1, unrotated.
void PosterUnderwaterTables(std::vector<Table> &t) {
  t.push_back({"zuridovu_poster_setup_sResources", "u32*2,u16*2,u32", GymSceneResources(4)});
  t.push_back({"zuridovu_poster_setup_sActors", "u16*4,ptr,u16*4", GymSceneActors(1, 0)});
  t.push_back({"zuridovu_poster_setup_sSceneSetup", "ptr,u16*4,ptr,u16*4", GymScene(3, 1)});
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
