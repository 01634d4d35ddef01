// The 3D system: what creation sets up, the projection kinds, the swap once
// per frame when requested, and the box-test cull, seen as the geometry
// messages that reach the command handler.
#include <algorithm>
#include <cstring>
#include <vector>

#include "m2_test.h"
#include "fx/fx_trig.h"
#include "g3d/g3d_glb.h"
#include "g3d/g3d_res.h"
#include "g3d/g3d_staging.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "m2/g3d_sys.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

struct Msg {
  u32 type;
  u32 word;
};
std::vector<Msg> gMsgs;
std::vector<u32> gListWords;  // the words of every packed list, in order
std::vector<QVS_G3dRenderObj *> gDrawn;

} // namespace

std::vector<m2test::G3Seen> &m2test::G3SeenMessages() {
  static std::vector<G3Seen> seen;
  return seen;
}

extern "C" {
void __real_SIM_HandleG3Command(draw_msg *m);
void __wrap_SIM_HandleG3Command(draw_msg *m) {
  u32 w;
  std::memcpy(&w, (const u8 *)m + 8, 4);
  gMsgs.push_back({m->type, w});
  m2test::G3Seen seen{m->type, {}};
  if (m->type == 46) {
    const u32 *block;
    std::memcpy(&block, &m->params[0], sizeof block);
    gListWords.insert(gListWords.end(), block, block + m->listLength / 4);
    seen.words.assign(block, block + m->listLength / 4);
  } else {
    seen.words.resize(16);
    std::memcpy(seen.words.data(), (const u8 *)m + 8, 64);
  }
  m2test::G3SeenMessages().push_back(std::move(seen));
  __real_SIM_HandleG3Command(m);
}
void __wrap_QVS_G3dDraw(QVS_G3dRenderObj *obj) { gDrawn.push_back(obj); }
// The cameras' tests wrap these three; here the real ones run.
void __real__ZN3kav26QJL_G3DSysMtxSetProjectionEPKNS_17QJL_G3DProjectionE(const QJL_G3DProjection *p);
}

namespace {

enum : u32 { SWAP_MSG = 37, BOX_TEST_MSG = 39 };  // the immediate forms

size_t Count(u32 type) {
  size_t n = 0;
  for (const Msg &m : gMsgs) n += m.type == type;
  return n;
}

class G3DSys : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    gMsgs.clear();
    gListWords.clear();
    gDrawn.clear();
  }
  void TearDown() override {
    gMsgs.clear();
    M2Test::TearDown();
  }
};

TEST_F(G3DSys, CreationSetsTheDefaultsAndSwapsOnce) {
  QJL_G3DSys *s = QJL_G3DSysCreate(0, 1, 0, 1, 8000, 7, nullptr);
  ASSERT_EQ(Count(SWAP_MSG), 1u);
  for (const Msg &m : gMsgs) {
    if (m.type == SWAP_MSG) {
      EXPECT_EQ(m.word, 2u);  // automatic sort, W-buffering
    }
  }
  EXPECT_TRUE(QVS_G3dGeIsBufferExist());
  // The buffer is capped at 6144 bytes: the 8 KB DTCM heap keeps room.
  void *rest = QJL_HeapDTCMAllocate(1500);
  EXPECT_NE(rest, nullptr);
  if (rest) freeBlkFromDTCM(rest);
  QJL_G3DProjection p;
  QJL_G3DSysMtxGetProjection(&p);
  EXPECT_EQ(p.param1, FX_SinIdx(0x0E38));
  EXPECT_EQ(p.param2, FX_CosIdx(0x0E38));
  EXPECT_EQ(p.param3, 5461);  // the rest from the ROM's default
  QJL_G3DLookAt l;
  QJL_G3DSysMtxGetViewLookAt(&l);
  EXPECT_EQ(l.position.z, 0x40000);
  EXPECT_EQ(l.up.y, 4096);
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(s->lights[i].color, 0x7FFF);
    EXPECT_EQ(s->lights[i].direction.y, -4095);
  }
  EXPECT_EQ(GXi_Reg32(G3X_REG_CLEAR_COLOR), 63u << 24);
  EXPECT_EQ(GXi_Reg16(G3X_REG_CLEAR_DEPTH), 0x7FFF);
  EXPECT_EQ(QJL_G3DSysUsesFrmTexVramMgr(), 0u);
  QJL_G3DSysFree();
  EXPECT_FALSE(QVS_G3dGeIsBufferExist());
}

TEST_F(G3DSys, FrameStyleManagersAndNoBuffer) {
  bool setupRan = false;
  static bool *ran;
  ran = &setupRan;
  QJL_G3DSysCreate(1, 2, 1, 1, 0, 7, [] { *ran = true; });
  EXPECT_TRUE(setupRan);
  EXPECT_FALSE(QVS_G3dGeIsBufferExist());
  EXPECT_NE(QJL_G3DSysUsesFrmTexVramMgr(), 0u);
  EXPECT_NE(QJL_G3DSysUsesFrmPlttVramMgr(), 0u);
  QJL_G3DSysFree();  // nothing to release
}

TEST_F(G3DSys, ProjectionKinds) {
  QJL_G3DSysCreate(0, 1, 0, 1, 0, 7, nullptr);
  QJL_G3DProjection p = {0, 0x800, 0xDDB, 5461, 0, 4096, 0x100000, 0};
  __real__ZN3kav26QJL_G3DSysMtxSetProjectionEPKNS_17QJL_G3DProjectionE(&p);
  const MTX_Mtx44 zeroW = *QVS_G3dGlbGetProjectionMtx();
  p.scaleW = 4096;
  __real__ZN3kav26QJL_G3DSysMtxSetProjectionEPKNS_17QJL_G3DProjectionE(&p);
  EXPECT_EQ(std::memcmp(&zeroW, QVS_G3dGlbGetProjectionMtx(), sizeof zeroW), 0);
  // An unknown kind is stored, the matrix stays.
  const QJL_G3DProjection odd = {3, 1, 2, 3, 4, 5, 6, 7};
  __real__ZN3kav26QJL_G3DSysMtxSetProjectionEPKNS_17QJL_G3DProjectionE(&odd);
  EXPECT_EQ(std::memcmp(&zeroW, QVS_G3dGlbGetProjectionMtx(), sizeof zeroW), 0);
  QJL_G3DProjection back;
  EXPECT_EQ(QJL_G3DSysMtxGetProjection(&back), &back);
  EXPECT_EQ(std::memcmp(&back, &odd, sizeof odd), 0);
  QJL_G3DSysFree();
}

TEST_F(G3DSys, ASwapOncePerFrameWhenRequested) {
  QJL_G3DSysCheckSwapBuffers();  // no system: nothing
  QJL_G3DSysCreate(0, 1, 0, 1, 4096, 7, nullptr);
  QJL_G3DSysSetSwapBufferParams(1, 0);
  gMsgs.clear();
  QJL_G3DSysCheckSwapBuffers();  // no request
  EXPECT_EQ(Count(SWAP_MSG), 0u);
  QJL_G3DSysReqSwapBuffers();
  QJL_G3DSysReqSwapBuffers();
  QJL_G3DSysCheckSwapBuffers();
  QJL_G3DSysCheckSwapBuffers();
  ASSERT_EQ(Count(SWAP_MSG), 1u);
  EXPECT_EQ(gMsgs.back().word, 1u);  // manual sort, Z-buffering
  QJL_G3DSysFree();
  QJL_G3DSysCheckSwapBuffers();
  EXPECT_EQ(Count(SWAP_MSG), 1u);
}

// A model whose info block carries counts and a unit box round its origin.
struct BoxModel {
  G3dModel mdl{};
  QVS_G3dRenderObj obj{};
  QJL_G3DMdl m{};
  QJL_G3DActor actor{};
  BoxModel() {
    u8 *t = mdl.info.reserved16;
    const u16 counts[4] = {24, 12, 0, 6};
    std::memcpy(t, counts, sizeof counts);
    const s16 box[6] = {-2048, -2048, -2048, 4096, 4096, 4096};
    std::memcpy(t + 8, box, sizeof box);
    const s32 scale = 4096;
    std::memcpy(t + 20, &scale, 4);
    obj.resMdl = &mdl;
    m.renderObj = &obj;
    actor.mdl = &m;
  }
};

QJL_G3DObjStatus At(FX_fx32 z) {
  QJL_G3DObjStatus st{};
  st.trans = {0, 0, z};
  st.scale = {4096, 4096, 4096};
  MTX_Identity33(&st.rotate);
  return st;
}

TEST_F(G3DSys, TheBoxTestCullsOutOfView) {
  QJL_G3DSys *s = QJL_G3DSysCreate(0, 1, 0, 1, 0, 7, nullptr);
  BoxModel b;
  gMsgs.clear();
  const QJL_G3DObjStatus behind = At(0x100000);
  EXPECT_FALSE(QJL_G3DSysDrawObjBBoxCull(&b.actor, &behind));
  // Push, scale by the box scale, the polygon attribute, an empty strip,
  // the test of the packed box; the pop follows the result.
  const std::vector<u32> want = {0x11, 0x1B, 4096, 4096, 4096, 0x29, 0x30C1, 0x40, 0, 0x41,
                                 0x70, 0xF800F800, 0x1000F800, 0x10001000};
  auto at = std::search(gListWords.begin(), gListWords.end(), want.begin(), want.end());
  ASSERT_NE(at, gListWords.end());
  const size_t from = (size_t)(at - gListWords.begin());
  EXPECT_EQ(Count(BOX_TEST_MSG), 0u);  // the test went by the list
  QVS_G3dGeFlushBuffer();
  PORT_QvsG3Flush();
  const std::vector<u32> pop = {0x12, 1};
  EXPECT_NE(std::search(gListWords.begin() + (long)from, gListWords.end(), pop.begin(), pop.end()), gListWords.end());
  EXPECT_TRUE(gDrawn.empty());
  EXPECT_EQ(s->polygonCount, 0u);
  EXPECT_EQ(s->vertexCount, 0u);

  const QJL_G3DObjStatus front = At(0);
  EXPECT_TRUE(QJL_G3DSysDrawObjBBoxCull(&b.actor, &front));
  ASSERT_EQ(gDrawn.size(), 1u);
  EXPECT_EQ(gDrawn[0], &b.obj);
  EXPECT_EQ(s->polygonCount, 12u);
  QJL_G3DSysDrawObj(&b.actor, &behind);  // no test: drawn
  EXPECT_EQ(gDrawn.size(), 2u);
  EXPECT_EQ(s->vertexCount, 48u);
  QJL_G3DSysResetGeometryCounter();
  EXPECT_EQ(s->polygonCount, 0u);
  QJL_G3DSysFree();
}

} // namespace
