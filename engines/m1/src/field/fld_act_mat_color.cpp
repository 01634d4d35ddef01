// The area's colour preset for the actors' billboard scene. A preset that
// was not read leaves the scene's own colours.
#include "m1/fld_act_mat_color.h"

#include <cstdio>

#include "base/machine_mem.h"
#include "fx/fx_vec.h"
#include "host/asset.h"

#include "m1/billboard_scene.h"
#include "m1/field_g3d.h"
#include "m1/heap.h"

namespace QZ_NS {

// Reads one record of light direction and four colours from an archive and hands it to a billboard
// scene. Create opens the archive, Load fills the record and sets `loaded`, and Apply may follow
// as often as needed.
QZ_MACHDATA char fld_act_mat_color_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "fld_act_mat_color_sFileName", fld_act_mat_color_sFileName, "u8")

FldActMatColorPreset *FldActMatColorPreset_Create(HeapID heap) {
  auto *preset = (FldActMatColorPreset *)QJL_HeapAllocate(heap, sizeof(FldActMatColorPreset), TRUE,
                                                          fld_act_mat_color_sFileName, __LINE__);
  preset->arc = QJL_ArcSysCreateFileHandle(ACTOR_MAT_COLOR_ARCHIVE, heap);
  return preset;
}

void FldActMatColorPreset_Load(FldActMatColorPreset *preset, u32 id) {
  // Cleared first, so a failed load cannot leave an earlier preset marked as usable.
  preset->loaded = FALSE;
  // An id past the archive's end counts as 0 bytes and fails the same size test as a short member.
  const u32 bytes = id < QJL_ArcToolGetDataMax(preset->arc) ? QJL_ArcToolGetMemberBytes(preset->arc, id) : 0;
  if (bytes < sizeof preset->color) {
    std::fprintf(stderr, "qzport: actor colour preset %u of archive %u is %u bytes, not %u: the colours stay\n",
                 (unsigned)id, (unsigned)ACTOR_MAT_COLOR_ARCHIVE, (unsigned)bytes, (unsigned)sizeof preset->color);
    return;
  }
  QJL_ArcToolReadRange(preset->arc, id, 0, sizeof preset->color, &preset->color);
  preset->loaded = TRUE;
}

void FldActMatColorPreset_Apply(FldActMatColorPreset *preset, BlActScene *scene) {
  if (!preset->loaded) return;
  const FldActMatColor &c = preset->color;
  VEC_Fx16 light = {(FX_fx16)c.normal[0], (FX_fx16)c.normal[1], (FX_fx16)c.normal[2]};
  // The scene gets a unit vector built from a local copy; the preset keeps its raw numbers.
  VEC_Fx16Normalize(&light, &light);
  BlActScene_SetCustomNormal(scene, &light);
  u16 packed[4];
  // Five bits a channel with red lowest: 31, 16, 0 packs to 31 + 512 = 0x21F.
  for (u32 i = 0; i < 4; i++) packed[i] = (u16)((c.rgb[i][0] & 31) | (c.rgb[i][1] & 31) << 5 | (c.rgb[i][2] & 31) << 10);
  BlActScene_SetColDiffuse(scene, &packed[0]);
  BlActScene_SetColAmbient(scene, &packed[1]);
  BlActScene_SetColSpecular(scene, &packed[2]);
  BlActScene_SetColEmissive(scene, &packed[3]);
}

void FldActMatColorPreset_Free(FldActMatColorPreset *preset) {
  // The handle is stored in the block, so it goes first.
  QJL_ArcToolFree(preset->arc);
  QJL_HeapFree(preset);
}

} // namespace QZ_NS
