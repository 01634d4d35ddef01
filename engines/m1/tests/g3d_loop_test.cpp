// The 3D library in the running game: a test process on the game's own
// manager makes the 3D system, loads the kit's model and texture as a
// scene, flushes a camera and a light set, adds a billboard with a frame
// list and runs dual-screen 3D; every loop pass draws, swaps once and
// turns the screens at its V-blank.
#include <cstring>
#include <vector>

#include "fx/fx_trig.h"
#include "gx/gx_vram.h"
#include "m1_g3d_test.h"
#include "m1_test.h"
#include "m1/billboard_sys.h"
#include "m1/g3d_camera.h"
#include "m1/g3d_dual.h"
#include "m1/g3d_mgr.h"
#include "m1/g3d_sys.h"
#include "m1/proc.h"
#include "m1kit.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace m1_g3d_loop_test {

enum : u32 { SWAP_MSG = 37, TEXCOORD_MSG = 20 };
enum : HeapID { HEAP = 0 };
enum : u16 { A = 0, B = 1, C = 2, D = 3 };

struct World {
  QJL_G3DMgr *mgr;
  u16 scene;
  QJL_G3DCamera *camera;
  QJL_G3DLight *light;
  BlActSys *billboards;
  u16 handle;
  QJL_TCB *vblank;
  u32 drawn;
  std::vector<u32> renderDisp;  // at each draw, the screen it is for
};
World gWorld;

const QJL_G3DSceneRes kRes[] = {
    {{m1kit::kG3dArchive}, m1kit::kG3dModel, 0, G3D_SCENE_RES_ARCSYS},
    {{m1kit::kG3dArchive}, m1kit::kG3dTexture, 0, G3D_SCENE_RES_ARCSYS},
};
const QJL_G3DSceneActor kActors[] = {{0, 0, 1, nullptr, 0}};
const QJL_G3DScene kScene = {kRes, 2, kActors, 1};
const u8 kLights[] = {0, 0, 0, 0, 0x01, 0xF0, 0, 0, 0xFF, 0x7F};
const QJL_G3DLightTable kLightTable = {kLights, 1};
const BlActAnimStep kFrames[] = {{A, 1}, {B, 1}, {C, 1}, {BB_CMD_LOOP, 0x0201}, {D, 1}, {BB_CMD_END, 0}};
const BlActAnimStep *const kAnims[] = {kFrames};

void Transfer(u32, u32, const void *, u32) {}
void DualVBlank(QJL_TCB *, void *) { QJL_G3DDual3DExecVBlank(); }

int G3dInit(QJL_Proc *, int *, void *, void *) {
  World &w = gWorld;
  GX_SetBankForTex(GX_VRAM_A);
  GX_SetBankForTexPltt(GX_VRAM_F);
  QJL_G3DSysCreate(0, 1, 0, 1, 4096, HEAP, nullptr);
  w.mgr = QJL_G3DMgrCreate(4, 4, HEAP);
  w.scene = QJL_G3DMgrNewScene(w.mgr, &kScene);
  const VEC_Vec pos = {0, 0x8000, 0x40000}, up = {0, 4096, 0}, target = {0, 0, 0};
  w.camera = QJL_G3DCameraCreate(0, 0, 0, 5461, 0, 4096, 0x400000, 0, &pos, &up, &target, HEAP);
  QJL_G3DCameraPerspectiveSetFOVSin(w.camera, FX_SinIdx(3640));
  QJL_G3DCameraPerspectiveSetFOVCos(w.camera, FX_CosIdx(3640));
  QJL_G3DCameraFlush(w.camera);
  w.light = QJL_G3DLightCreate(&kLightTable, HEAP);
  QJL_G3DLightFlush(w.light);
  w.billboards = BlActSys_Create(4, 4, Transfer, HEAP);
  BlActMatLoadRequest mat{};
  mat.resource = QJL_G3DSysReadArcSysResource(m1kit::kG3dArchive, m1kit::kG3dBillboard);
  mat.formatIndex = 0;
  mat.sizeCode = 0x22;
  mat.frameWidth = mat.frameHeight = 16;
  const u16 base = BlActSys_ExecMatLoadRequests(w.billboards, &mat, 1);
  BlActActorRequest actor{};
  actor.scaleX = actor.scaleY = 4096;
  actor.alpha = 31;
  actor.visible = 1;
  w.handle = BlActSys_ExecActorRequests(w.billboards, base, &actor, 1, 0);
  BlActSys_SetActorAnims(w.billboards, w.handle, kAnims, 1);
  BlActSys_SetActorAnimating(w.billboards, w.handle, 1);
  QJL_G3DDual3DInit(HEAP);
  w.vblank = QJL_VBlankTCBAdd(DualVBlank, nullptr, 1);
  return 1;
}

int G3dMain(QJL_Proc *, int *, void *, void *) {
  World &w = gWorld;
  w.renderDisp.push_back(QJL_G3DDual3DGetRenderDisp());
  QJL_G3DSysReset();
  QJL_G3DSysMtxViewFlush();
  QJL_G3DObjStatus pose{};
  pose.scale = {4096, 4096, 4096};
  MTX_Identity33(&pose.rotate);
  QJL_G3DSysDrawObj(QJL_G3DMgrGetActor(w.mgr, QJL_G3DMgrGetSceneFirstActorIdx(w.mgr, w.scene)), &pose);
  BlActSys_UpdateActors(w.billboards);
  BlActSys_Draw(w.billboards, w.camera, w.light);
  QJL_G3DSysReqSwapBuffers();
  QJL_G3DDual3DRaiseNeedRenderFlag();
  w.drawn++;
  return 0;
}
int G3dExit(QJL_Proc *, int *, void *, void *) { return 1; }
const PROC_FUNCTIONS kG3dProc = {G3dInit, G3dMain, G3dExit};

class G3dLoop : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    std::filesystem::copy(m1test::Kit("/game/KXAO/a"), "a", std::filesystem::copy_options::recursive);
    PortOvl_Reset();
    PressKeys(0);
    gWorld = World{};
    m1test::G3SeenMessages().clear();
  }
  m1test::ResetCaught reset_;
};

// The first texture coordinate of each billboard quad, in whole texels.
std::vector<std::pair<u32, u32>> QuadCorners() {
  std::vector<std::pair<u32, u32>> c;
  u32 n = 0;
  for (const m1test::G3Seen &m : m1test::G3SeenMessages())
    if (m.type == TEXCOORD_MSG && n++ % 4 == 0) c.push_back({(m.words[0] & 0xFFFF) >> 4, (m.words[0] >> 16) >> 4});
  return c;
}

TEST_F(G3dLoop, ModelsBillboardsAndOneSwapAFrameThroughTheLoop) {
  VantorStartUp();
  GCTX_ProcMgrQueueProc(-1, &kG3dProc, nullptr);
  std::vector<size_t> swaps;
  std::vector<std::pair<u32, u32>> corners;
  QJLAppMainLoopPass();  // the process's init step
  ASSERT_NE(gWorld.mgr, nullptr);
  ASSERT_EQ(gWorld.scene, 0);
  ASSERT_NE(QJL_G3DMgrGetActor(gWorld.mgr, 0), nullptr);
  EXPECT_TRUE(QJL_G3DResIsTexUploadDone(QJL_G3DMgrGetResource(gWorld.mgr, 1)));
  for (int pass = 0; pass < 3; pass++) {
    m1test::G3SeenMessages().clear();
    QJLAppMainLoopPass();
    swaps.push_back(m1test::G3Count(SWAP_MSG));
    const std::vector<std::pair<u32, u32>> c = QuadCorners();
    ASSERT_EQ(c.size(), 1u) << "one quad a frame";
    corners.push_back(c[0]);
    // The model's draw: its commands reached the geometry engine as lists.
    EXPECT_GT(m1test::G3Count(46), 0u);
  }
  EXPECT_EQ(gWorld.drawn, 3u);
  EXPECT_EQ(swaps, (std::vector<size_t>{1, 1, 1}));
  // Frames A, B, C of two a row of 16 x 16.
  EXPECT_EQ(corners, (std::vector<std::pair<u32, u32>>{{0, 0}, {16, 0}, {0, 16}}));
  // The camera the process flushed is the system's.
  QJL_G3DLookAt l;
  QJL_G3DSysMtxGetViewLookAt(&l);
  EXPECT_EQ(l.position.y, 0x8000);
  // Each V-blank after a draw turned the screens.
  EXPECT_EQ(gWorld.renderDisp, (std::vector<u32>{1, 0, 1}));
}

} // namespace m1_g3d_loop_test
