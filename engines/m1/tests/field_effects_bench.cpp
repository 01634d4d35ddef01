// The field effects: a frame of 94 live effect objects updated and drawn,
// each sending one quad, and the same 94 quads' 3D commands sent alone, for
// what the effect pool adds.
#include <benchmark/benchmark.h>

#include <cstring>

#include "gx/g3.h"
#include "m1/field_effects.h"
#include "m1/fieldmap.h"

namespace arc_bench {
void Prepare();  // the kit's tables, folder and heaps
}

namespace field_effects_bench {

using namespace QZ_NS;

void Quad(FX_fx32 z) {
  MTX_Mtx43 quad;
  MTX_Identity43_(&quad);
  quad.a[10] = z;
  G3_PolygonAttr(0, 0, 3, 6, 31, 0);
  G3_MultMtx43(&quad);
  G3_Color(0x7BDE);
  G3_Begin(1);  // quads
  G3_Vtx(-4096, 4096, 0);
  G3_Vtx(4096, 4096, 0);
  G3_Vtx(4096, -4096, 0);
  G3_Vtx(-4096, -4096, 0);
  G3_End();
}

void Step(FieldTerrainEffectTCB *o, void *work) { ++*(u32 *)work, o->pos.y += 1; }
void Draw(FieldTerrainEffectTCB *o, void *) { Quad(o->pos.y); }
void None(FieldTerrainEffectTCB *, void *) {}

void Update94EffectsAndDrawThem(benchmark::State &state) {
  arc_bench::Prepare();
  static Field field;
  std::memset((void *)&field, 0, sizeof field);
  FieldEffects *m = FieldEffects_Create(&field, FIELD_EFFECT_HANDLES, 0);
  FieldEffects_TCBManagerInit(m, FIELD_EFFECT_TASKS);
  const FieldEffectObjHeader header = {4, None, None, Step, Draw};
  for (u32 i = 0; i < FIELD_EFFECT_TASKS; i++) FieldEffects_TCBCreate(m, &header, nullptr, 0, nullptr, 0);
  for (auto _ : state) {
    FieldEffects_Update(m);
    FieldEffects_Draw(m);
  }
  state.SetItemsProcessed(state.iterations() * FIELD_EFFECT_TASKS);
  FieldEffects_Free(m);
}
BENCHMARK(Update94EffectsAndDrawThem);

void TheSame94QuadsCommandsAlone(benchmark::State &state) {
  arc_bench::Prepare();
  for (auto _ : state)
    for (u32 i = 0; i < FIELD_EFFECT_TASKS; i++) Quad((FX_fx32)i);
  state.SetItemsProcessed(state.iterations() * FIELD_EFFECT_TASKS);
}
BENCHMARK(TheSame94QuadsCommandsAlone);

}  // namespace field_effects_bench
