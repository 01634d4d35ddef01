// Material colour presets of the field's actor scene, and the dive squares
// of the bay that lead to the undersea ruins.
#include "m2/fld_act_mat_color.h"

#include <cstdio>
#include <cstring>

#include "fx/fx_vec.h"
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/billboard_actor.h"
#include "m2/comm_player.h"
#include "m2/encount.h"

namespace QZ_NS {

struct DiveWarp {
  u16 zone, x, z, destination;
};
QZ_MACHDATA static DiveWarp GOUDAE_BAY_DIVE_WARPS[DIVE_WARP_ROWS];
QZ_ASSET(QZ_GAME_CODE, "fld_act_mat_color_GOUDAE_BAY_DIVE_WARPS", GOUDAE_BAY_DIVE_WARPS, "u16*4")

FldActMatColorPreset *FldActMatColorPreset_Create(HeapID heap) {
  FldActMatColorPreset *p = (FldActMatColorPreset *)QJL_HeapAlloc(heap, sizeof(FldActMatColorPreset), TRUE);
  p->arc = QJL_ArcSysCreateFileHandle(ARC_ACTOR_MAT_COLOR, heap);
  return p;
}

void FldActMatColorPreset_Load(FldActMatColorPreset *p, u32 member) {
  // The record is read in place: a member of another size would not fit it.
  const u32 length = QJL_ArcToolGetDataLength(p->arc, member);
  if (length < sizeof(FldActMatColor)) {
    std::fprintf(stderr, "qzport: material colour preset %u is %u bytes, not 36: the preset is left as it was\n",
                 (unsigned)member, (unsigned)length);
    return;
  }
  QJL_ArcToolReadRange(p->arc, member, 0, sizeof(FldActMatColor), &p->preset);
}

static u16 Pack(const u16 *c) { return (u16)(c[0] | c[1] << 5 | c[2] << 10); }

void FldActMatColorPreset_Apply(const FldActMatColorPreset *p, BillboardActorScene *scene) {
  const FldActMatColor &m = p->preset;
  VEC_Fx16 n = {(FX_fx16)m.normal[0], (FX_fx16)m.normal[1], (FX_fx16)m.normal[2]};
  VEC_Fx16Normalize(&n, &n);
  BillboardActorScene_SetCustomNormal(scene, &n);
  const u16 diffuse = Pack(m.diffuse), ambient = Pack(m.ambient), specular = Pack(m.specular),
            emission = Pack(m.emission);
  BillboardActorScene_SetColDiffuse(scene, &diffuse);
  BillboardActorScene_SetColAmbient(scene, &ambient);
  BillboardActorScene_SetColSpecular(scene, &specular);
  BillboardActorScene_SetColEmissive(scene, &emission);
}

void FldActMatColorPreset_Free(FldActMatColorPreset *p) {
  QJL_ArcToolFree(p->arc);
  QJL_HeapFree(p);
}

u32 DecideZaredivRuinsDiveZoneByGoudaeBayPos(u32 zone, u32 x, u32 z) {
  for (const DiveWarp &w : GOUDAE_BAY_DIVE_WARPS)
    if (w.zone == zone && w.x <= x && x < (u32)w.x + 3 && w.z <= z && z < (u32)w.z + 3) return w.destination;
  return DIVE_NOWHERE;
}

BOOL GetZaredivRuinsDiveZoneID(Field *field, u16 *zone) {
  const u16 here = Field_GetPlayerStateZoneID(field);
  FieldActor *actor = FieldPlayer_GetActor(Field_GetPlayer(field));
  const u32 x = actor ? (u16)GetGPosX(actor) : 0, z = actor ? (u16)GetGPosZ(actor) : 0;
  const u32 to = DecideZaredivRuinsDiveZoneByGoudaeBayPos(here, x, z);
  *zone = (u16)(to == DIVE_NOWHERE ? here : to);
  return to != DIVE_NOWHERE;
}

} // namespace QZ_NS
