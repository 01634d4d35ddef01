// The graphics frame a demo scene owns: both display engines, VRAM, the
// background layers, the cell actors and the 3D system with its camera and
// lights, set up in one call and kept flowing by a V-blank task. Six scenes
// have one each, with their own set-up tables.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/g3d_camera.h"
#include "m2/heap.h"
#include "m2/tcb.h"

namespace QZ_NS {

struct DemoGraphic {
  u32 bg;  // holds no state
  ClActUnit *unit;
  QJL_G3DCamera *camera;
  QJL_G3DLight *light;
  QJL_TCB *vblank;
  BOOL dual3D;
};

// A background set-up row: layer 0-3 main, 4-7 sub.
struct DemoGraphicBGSetup {
  u32 layer;
  QJL_BGSysHeader header;
  u32 mode;
  u32 shown;
};
static_assert(sizeof(DemoGraphicBGSetup) == 44, "a layer row");

enum : u32 {
  DEMO_GRAPHIC_LIGHT_ROWS = 4,
  DEMO_GRAPHIC_LAYOUT_MAIN_UP = 1,
  DEMO_GRAPHIC_LAYOUT_MAIN_DOWN = 0,
};

DemoGraphic *TheEndGraphic_Create(u32 layout, HeapID heap);
void TheEndGraphic_Free(DemoGraphic *frame);
void TheEndGraphic_Update(DemoGraphic *frame);

DemoGraphic *EvolutionDemoGraphic_Create(u32 layout, HeapID heap);
void EvolutionDemoGraphic_Free(DemoGraphic *frame);
void EvolutionDemoGraphic_Update(DemoGraphic *frame);
void EvolutionDemoGraphic_Begin3D(DemoGraphic *frame);
void EvolutionDemoGraphic_End3D(DemoGraphic *frame);
ClActUnit *EvolutionDemoGraphic_GetClActUnit(DemoGraphic *frame);
void EvolutionDemoGraphic_InitSubBG(DemoGraphic *frame);
void EvolutionDemoGraphic_FreeSubBG(DemoGraphic *frame);

DemoGraphic *EggDemoGraphic_Create(u32 layout, HeapID heap);
void EggDemoGraphic_Free(DemoGraphic *frame);
void EggDemoGraphic_Update(DemoGraphic *frame);
void EggDemoGraphic_Begin3D(DemoGraphic *frame);
void EggDemoGraphic_End3D(DemoGraphic *frame);
ClActUnit *EggDemoGraphic_GetClActUnit(DemoGraphic *frame);

DemoGraphic *Demo3DGraphic_Create(u32 layout, u32 sceneId, HeapID heap);
void Demo3DGraphic_Free(DemoGraphic *frame);
void Demo3DGraphic_Update(DemoGraphic *frame);
void Demo3DGraphic_Begin3D(DemoGraphic *frame);
void Demo3DGraphic_End3D(DemoGraphic *frame);
ClActUnit *Demo3DGraphic_GetClActUnit(DemoGraphic *frame);
void Demo3DGraphic_SetLightColors(DemoGraphic *frame, const u16 *colors);
void Demo3DGraphic_SetLightColor(DemoGraphic *frame, u32 light, u16 color);
void Demo3DGraphic_SetLightVector(DemoGraphic *frame, u32 light, const VEC_Fx16 *direction);

DemoGraphic *IntroGraphic_Create(u32 layout, u32 introMode, HeapID heap);
void IntroGraphic_Free(DemoGraphic *frame);
void IntroGraphic_Update(DemoGraphic *frame);
void IntroGraphic_Begin3D(DemoGraphic *frame);
void IntroGraphic_End3D(DemoGraphic *frame);
ClActUnit *IntroGraphic_GetClActUnit(DemoGraphic *frame);

DemoGraphic *CommBtlDemoGraphic_Create(u32 layout, HeapID heap);
void CommBtlDemoGraphic_Free(DemoGraphic *frame);
void CommBtlDemoGraphic_Update(DemoGraphic *frame);
void CommBtlDemoGraphic_Begin3D(DemoGraphic *frame);
void CommBtlDemoGraphic_End3D(DemoGraphic *frame);
ClActUnit *CommBtlDemoGraphic_GetClActUnit(DemoGraphic *frame);

} // namespace QZ_NS
