// The 3D system and its resources: what creation sets up, the projection
// kinds, the swap once per frame when requested, the box-test cull; file
// kinds, texture uploads and their keys, models, animations and actors.
// The 3D messages are seen on their way to the geometry engine.
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/qz_sanitize.h"
#include "fx/fx_trig.h"
#include "g3d/g3d_draw.h"
#include "g3d/g3d_glb.h"
#include "g3d/g3d_res.h"
#include "g3d/g3d_staging.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_vram.h"
#include "m1_g3d_test.h"
#include "m1_test.h"
#include "m1/g3d_sys.h"
#include "m1kit.h"

using namespace QZ_NS;
using m1test::M1Test;
using g3dfix::Bytes;

// Runs the 3D system and the resources, models, animations and actors built on it, and reads the
// outcome from registers, heap counts, VRAM keys and geometry messages. A wrapper around the
// geometry handler copies each message into one static vector, then passes it on, so the tests see
// what was sent while the engine still works. G3DSys empties that vector around each test and
// prepares the heaps; G3DRes adds a created system, VRAM banks and the key recorder. Whoever
// counts messages must clear the vector after creating the system, since creation sends a swap of
// its own.
std::vector<m1test::G3Seen> &m1test::G3SeenMessages() {
  static std::vector<G3Seen> seen;
  return seen;
}

extern "C" {
// With the linker's --wrap option for this symbol, calls from other object files land in the
// __wrap_ function, and __real_ names the original. C linkage keeps both names unmangled, so that
// the linker can match them.
void __real_SIM_HandleG3Command(draw_msg *m);
void __wrap_SIM_HandleG3Command(draw_msg *m) {
  m1test::G3Seen seen{m->type, {}};
  // A list message holds only a pointer to its words, stored in params, and a length in bytes. The
  // words are copied out now, so the record stays valid whatever the sender does with the block
  // later; 56 bytes give 14 words.
  if (m->type == 46) {
    const u32 *block;
    std::memcpy(&block, &m->params[0], sizeof block);
    seen.words.assign(block, block + m->listLength / 4);
  } else {
    // The other types carry their parameters inside the message: 64 bytes from byte 8 are taken as
    // 16 words, whatever the type really uses. Only the words a type defines mean anything, such
    // as word 0 of a swap.
    seen.words.resize(16);
    std::memcpy(seen.words.data(), (const u8 *)m + 8, 64);
  }
  // Stored before the real handler runs, so the record shows the message as it was sent.
  m1test::G3SeenMessages().push_back(std::move(seen));
  __real_SIM_HandleG3Command(m);
}
}

namespace m1_g3d_sys_test {

// LIST_MSG is the same 46 that the wrapper tests for; the two must change together.
enum : u32 { SWAP_MSG = 37, LIST_MSG = 46 };
enum : HeapID { HEAP = 0 };

// The words of every list sent, in order.
std::vector<u32> ListWords() {
  // Joining the lists lets a search find a command sequence even when it was split over two
  // messages.
  std::vector<u32> w;
  for (const m1test::G3Seen &m : m1test::G3SeenMessages())
    if (m.type == LIST_MSG) w.insert(w.end(), m.words.begin(), m.words.end());
  return w;
}

class G3DSys : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    // The size matters: the creation test asks for a geometry buffer that would nearly fill these
    // 8,192 bytes.
    QJL_HeapDTCMInit(8192);
    m1test::G3SeenMessages().clear();
  }
  void TearDown() override {
    m1test::G3SeenMessages().clear();
    M1Test::TearDown();
  }
};

TEST_F(G3DSys, CreationSetsTheDefaultsAndSwapsOnce) {
  QJL_G3DSys *s = QJL_G3DSysCreate(0, 1, 0, 1, 8000, HEAP, nullptr);
  ASSERT_EQ(m1test::G3Count(SWAP_MSG), 1u);
  EXPECT_EQ(m1test::G3Words(SWAP_MSG)[0], 2u);  // automatic sort, W-buffering
  EXPECT_TRUE(QVS_G3dGeIsBufferExist());
  // 8,000 asked, 6,144 taken: the 8 KB DTCM heap keeps room.
  void *rest = QJL_HeapDTCMAllocate(1500);
  // The size taken shows in what is left: 8192 - 6144 leaves 2,048 bytes, enough for this block,
  // while 8192 - 8000 would leave 192 and the allocation would fail.
  EXPECT_NE(rest, nullptr);
  if (rest) freeBlkFromDTCM(rest);
  QJL_G3DProjection p;
  QJL_G3DSysMtxGetProjection(&p);
  // Angles are 16-bit with 0x10000 as a full turn, so 0x0E38 is 3640 / 65536 of a turn, about 20
  // degrees. The projection holds its sine and cosine, not the angle.
  EXPECT_EQ(p.param1, FX_SinIdx(0x0E38));
  EXPECT_EQ(p.param2, FX_CosIdx(0x0E38));
  EXPECT_EQ(p.param3, 5461);  // the rest from the ROM's default
  QJL_G3DLookAt l;
  QJL_G3DSysMtxGetViewLookAt(&l);
  // Fixed point with 12 fraction bits: 0x40000 is 64.0 and 4096 is 1.0. The box-test cull below
  // relies on this eye position.
  EXPECT_EQ(l.position.z, 0x40000);
  EXPECT_EQ(l.up.y, 4096);
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(s->lights[i].color, 0x7FFF);
    // One step short of -1.0, which would be -4096.
    EXPECT_EQ(s->lights[i].direction.y, -4095);
  }
  // Only the polygon ID field, bits 24 to 29, is set, to its largest value; colour and alpha stay
  // 0, so the clear plane is transparent.
  EXPECT_EQ(GXi_Reg32(G3X_REG_CLEAR_COLOR), 63u << 24);
  EXPECT_EQ(GXi_Reg16(G3X_REG_CLEAR_DEPTH), 0x7FFF);
  EXPECT_EQ(QJL_G3DSysUsesFrmTexVramMgr(), 0u);
  QJL_G3DSysFree();
  EXPECT_FALSE(QVS_G3dGeIsBufferExist());
}

TEST_F(G3DSys, FrameStyleManagersAndNoBuffer) {
  // Static because a lambda that becomes a plain function pointer can't capture a local. It is
  // reset on the next line since a static keeps its value when the test is repeated in one
  // process.
  static bool ran;
  ran = false;
  QJL_G3DSysCreate(1, 2, 1, 1, 0, HEAP, [] { ran = true; });
  EXPECT_TRUE(ran);
  EXPECT_FALSE(QVS_G3dGeIsBufferExist());
  EXPECT_EQ(QJL_G3DSysUsesFrmTexVramMgr(), 1u);
  EXPECT_EQ(QJL_G3DSysUsesFrmPlttVramMgr(), 1u);
  QJL_G3DSysFree();  // nothing to release
}

TEST_F(G3DSys, ProjectionKindsAndAZeroWScale) {
  QJL_G3DSysCreate(0, 1, 0, 1, 0, HEAP, nullptr);
  for (s32 kind : {0, 1, 2}) {
    // Kind 0 takes a sine and a cosine, here 0.5 and 0.866 for 30 degrees, then a ratio of 5461 /
    // 4096, about 1.333. The other kinds take bounds instead: plus and minus 48.0 and plus and
    // minus 64.0.
    QJL_G3DProjection p = {kind, 0x800, 0xDDB, 5461, 0x1000, 4096, 0x100000, 0};
    if (kind) p = {kind, 0x30000, -0x30000, -0x40000, 0x40000, 4096, 0x400000, 0};
    QJL_G3DSysMtxSetProjection(&p);
    const MTX_Mtx44 zeroW = *QVS_G3dGlbGetProjectionMtx();
    // The first matrix was built with a W scale of 0. Setting 1.0 must give the same matrix bit
    // for bit, so 0 stands for 1.0 and doesn't wipe the matrix out.
    p.scaleW = 4096;
    QJL_G3DSysMtxSetProjection(&p);
    EXPECT_EQ(std::memcmp(&zeroW, QVS_G3dGlbGetProjectionMtx(), sizeof zeroW), 0) << kind;
  }
  // A kind past the three is stored; the matrix stays.
  const MTX_Mtx44 before = *QVS_G3dGlbGetProjectionMtx();
  // Seven different values, so that a field lost or swapped on the way in or out shows in the
  // comparison.
  const QJL_G3DProjection odd = {3, 1, 2, 3, 4, 5, 6, 7};
  QJL_G3DSysMtxSetProjection(&odd);
  EXPECT_EQ(std::memcmp(&before, QVS_G3dGlbGetProjectionMtx(), sizeof before), 0);
  QJL_G3DProjection back;
  EXPECT_EQ(QJL_G3DSysMtxGetProjection(&back), &back);
  EXPECT_EQ(std::memcmp(&back, &odd, sizeof odd), 0);
  QJL_G3DSysFree();
}

TEST_F(G3DSys, ASwapOncePerFrameWhenRequested) {
  QJL_G3DSysCheckSwapBuffers();  // no system: nothing
  QJL_G3DSysCreate(0, 1, 0, 1, 4096, HEAP, nullptr);
  QJL_G3DSysSetSwapBufferParams(1, 0);
  // Drops the swap sent by creation, which would otherwise be counted below.
  m1test::G3SeenMessages().clear();
  QJL_G3DSysCheckSwapBuffers();  // no request
  EXPECT_EQ(m1test::G3Count(SWAP_MSG), 0u);
  // Two requests before a check still lead to one swap: a request is a flag, not a count, and the
  // check that sends the swap uses it up.
  QJL_G3DSysReqSwapBuffers();
  QJL_G3DSysReqSwapBuffers();
  QJL_G3DSysCheckSwapBuffers();
  QJL_G3DSysCheckSwapBuffers();  // the second in the frame: none
  ASSERT_EQ(m1test::G3Count(SWAP_MSG), 1u);
  // The first parameter lands in bit 0 and the second in bit 1, so (1, 0) gives 1, against the 2
  // sent at creation.
  EXPECT_EQ(m1test::G3Words(SWAP_MSG)[0], 1u);  // manual sort, Z-buffering
  QJL_G3DSysFree();
  QJL_G3DSysCheckSwapBuffers();
  EXPECT_EQ(m1test::G3Count(SWAP_MSG), 1u);
}

// An unturned, unscaled object on the z axis. With the default eye at z 64.0, At(0x100000) puts it
// at 256.0, behind the camera, and At(0) in front.
QJL_G3DObjStatus At(FX_fx32 z) {
  QJL_G3DObjStatus st{};
  st.trans = {0, 0, z};
  st.scale = {4096, 4096, 4096};
  MTX_Identity33(&st.rotate);
  return st;
}

TEST_F(G3DSys, TheBoxTestCullsOutOfView) {
  QJL_G3DSys *s = QJL_G3DSysCreate(0, 1, 0, 1, 0, HEAP, nullptr);
  QJL_G3DRes *res = m1test::ResOf(m1kit::KitG3dMember(m1kit::kG3dModel), HEAP);
  QJL_G3DMdl *mdl = QJL_G3DMdlCreate(res, 0, nullptr);
  ASSERT_NE(mdl, nullptr);
  QJL_G3DActor *actor = QJL_G3DActorCreate(mdl, nullptr, 0);
  m1test::G3SeenMessages().clear();
  const QJL_G3DObjStatus behind = At(0x100000);
  EXPECT_FALSE(QJL_G3DSysDrawObjBBoxCull(actor, &behind));
  // Push, scale by the box scale, the polygon attribute, an empty strip,
  // the test of the packed box; the pop follows the result.
  const std::vector<u32> want = {0x11, 0x1B, 4096, 4096, 4096, 0x29, 0x30C1, 0x40, 0, 0x41,
                                 0x70, 0xF800F800, 0x1000F800, 0x10001000};
  // Commands may still wait in the library's buffer and in the port's queue. Both are flushed, in
  // that order, before the recorded words are read, or the search could miss them.
  QVS_G3dGeFlushBuffer();
  PORT_QvsG3Flush();
  std::vector<u32> words = ListWords();
  // Searched, not compared whole, because other commands surround these. The last three words pack
  // halves, low half first: corner -0.5, -0.5, -0.5 and size 1.0 each way, a unit box around the
  // origin that the scale before it stretches to the model.
  auto at = std::search(words.begin(), words.end(), want.begin(), want.end());
  ASSERT_NE(at, words.end());
  const std::vector<u32> pop = {0x12, 1};
  // The search starts at the match, so a pop sent earlier can't pass for the one that undoes this
  // push.
  EXPECT_NE(std::search(at, words.end(), pop.begin(), pop.end()), words.end());
  EXPECT_EQ(s->polygonCount, 0u);  // nothing drawn

  const QJL_G3DObjStatus front = At(0);
  EXPECT_TRUE(QJL_G3DSysDrawObjBBoxCull(actor, &front));
  EXPECT_EQ(s->polygonCount, 12u);
  QJL_G3DSysDrawObj(actor, &behind);  // no test: drawn
  // The counters add up over draws: 24 vertices from the culled call that passed and 24 from this
  // one. The call that was culled added nothing.
  EXPECT_EQ(s->vertexCount, 48u);
  QJL_G3DSysResetGeometryCounter();
  EXPECT_EQ(s->polygonCount, 0u);
  EXPECT_EQ(s->vertexCount, 0u);
  QJL_G3DActorFree(actor);
  QJL_G3DMdlFree(mdl);
  QJL_G3DResFree(res);
  QJL_G3DSysFree();
}

// ---------------------------------------------------------------- resources

class G3DRes : public G3DSys {
 protected:
  void SetUp() override {
    G3DSys::SetUp();
    QJL_G3DSysCreate(0, 1, 0, 1, 0, HEAP, nullptr);
    GX_SetBankForTex(GX_VRAM_A);
    GX_SetBankForTexPltt(GX_VRAM_F);
    m1test::UseRecordedVram();
  }
  void TearDown() override {
    QJL_G3DSysFree();
    G3DSys::TearDown();
  }
};

TEST_F(G3DRes, KindsBySignatureAndTheirTests) {
  // Kinds and types are numbered differently: a texture file has kind 3 but answers to type 2. The
  // combined file, kind 1, answers to both model and texture, so code must ask for the type and
  // not compare kinds.
  struct Row {
    Bytes file;
    u16 kind;
    bool types[4];  // unknown, model, texture, animation
  };
  Bytes other(32, 0);
  std::memcpy(other.data(), "XYZ0", 4);
  const Row rows[] = {
      {m1kit::KitG3dMember(m1kit::kG3dModelTex), 1, {false, true, true, false}},
      {m1kit::KitG3dMember(m1kit::kG3dModel), 2, {false, true, false, false}},
      {m1kit::KitG3dMember(m1kit::kG3dTexture), 3, {false, false, true, false}},
      {m1kit::KitG3dMember(m1kit::kG3dAnim), 4, {false, false, false, true}},
      {other, 0, {true, false, false, false}},
  };
  for (const Row &r : rows) {
    QJL_G3DRes *res = m1test::ResOf(r.file, HEAP);
    EXPECT_EQ(res->kind, r.kind);
    EXPECT_EQ(res->check, QJL_G3D_RES_CHECK);
    for (u32 t = 0; t < 4; t++) EXPECT_EQ(QJL_G3DResCheckType(res, t), r.types[t]) << r.kind << " " << t;
    EXPECT_FALSE(QJL_G3DResCheckType(res, 4));
    QJL_G3DResFree(res);
  }
  // Binding sets the kind of its type; any other type keeps the kind.
  QJL_G3DRes *res = m1test::ResOf(m1kit::KitG3dMember(m1kit::kG3dModelTex), HEAP);
  void *data = QJL_G3DResGetResData(res);
  QJL_G3DResBindData(res, 2, data);
  EXPECT_EQ(res->kind, QJL_G3D_RES_KIND_TEX);
  QJL_G3DResBindData(res, 9, data);
  EXPECT_EQ(res->kind, QJL_G3D_RES_KIND_TEX);
  QJL_G3DResBindData(res, 1, data);
  EXPECT_EQ(res->kind, QJL_G3D_RES_KIND_MDL);
  // A second free finds the freed check and does nothing.
  const u16 blocks = QJL_HeapGetAllocationCount(HEAP);
  QJL_G3DResFree(res);
  // Two blocks go: the resource record and the file it owns.
  EXPECT_EQ(QJL_HeapGetAllocationCount(HEAP), blocks - 2);
  // The field now lies in freed memory, so it is opened before this read and before the second
  // free, which reads it too. No allocation may come in between, or the block could be reused and
  // the mark overwritten.
  QzOpen(&res->check, &res->check + 1);
  EXPECT_EQ(res->check, QJL_G3D_RES_FREED);
  QJL_G3DResFree(res);
  EXPECT_EQ(QJL_HeapGetAllocationCount(HEAP), blocks - 2);
}

TEST_F(G3DRes, UploadsTakeKeysAndAFailedOneGivesThemBack) {
  QJL_G3DRes *tex = m1test::ResOf(m1kit::KitG3dMember(m1kit::kG3dTexture), HEAP);
  EXPECT_FALSE(QJL_G3DResIsTexUploadDone(tex));
  ASSERT_TRUE(QJL_G3DResUploadTexData(tex));
  ASSERT_EQ(m1test::Keys().texTaken.size(), 1u);
  ASSERT_EQ(m1test::Keys().plttTaken.size(), 1u);
  EXPECT_TRUE(QJL_G3DResIsTexUploadDone(tex));
  EXPECT_EQ(QJL_G3DResGetTexVRAMHandle(tex), m1test::Keys().texTaken[0]);
  EXPECT_EQ(QJL_G3DResGetPltVRAMHandle(tex), m1test::Keys().plttTaken[0]);
  // The texels reached texture VRAM at the key's address.
  const Bytes file = m1kit::KitG3dMember(m1kit::kG3dTexture);
  const u8 *images = (const u8 *)QJL_G3DResGetTexImageData(tex);
  EXPECT_EQ(std::memcmp(s_HW_LCDC_VRAM + QVS_GfdGetTexKeyAddr(m1test::Keys().texTaken[0]), images, 128), 0);
  // Freeing gives back the keys but leaves the texels in main memory, which is why the same
  // resource can be uploaded again below.
  EXPECT_TRUE(QJL_G3DResFreeTexData(tex));
  EXPECT_EQ(m1test::Keys().texFreed, m1test::Keys().texTaken);
  EXPECT_EQ(m1test::Keys().plttFreed, m1test::Keys().plttTaken);
  EXPECT_FALSE(QJL_G3DResIsTexUploadDone(tex));

  // A palette that can't be had: the texel key taken is given back.
  m1test::UseRecordedVram();
  m1test::Keys().failPltt = true;
  EXPECT_FALSE(QJL_G3DResUploadTexData(tex));
  ASSERT_EQ(m1test::Keys().texTaken.size(), 1u);
  EXPECT_EQ(m1test::Keys().texFreed, m1test::Keys().texTaken);
  EXPECT_FALSE(QJL_G3DResIsTexUploadDone(tex));
  // Texels and compressed texels, the second key refused: the first back.
  g3dfix::TexData both;
  // Plain and compressed texels need a key each, so this file makes two requests. The index data
  // is half the size of the compressed texels: 2 bytes for each 4-byte block.
  both.images.assign(64, 0x11);
  both.texels4x4.assign(32, 0x33);
  both.index4x4.assign(16, 0x44);
  QJL_G3DRes *two = m1test::ResOf(g3dfix::Btx0({{"rock", 0x1C000004, 8 | 8 << 11}}, both), HEAP);
  m1test::UseRecordedVram();
  // Counted from 0, so the second request fails. The recorder lists the refused request as well,
  // hence two taken but only the first freed.
  m1test::Keys().failTexAt = 1;
  EXPECT_FALSE(QJL_G3DResUploadTexData(two));
  ASSERT_EQ(m1test::Keys().texTaken.size(), 2u);
  EXPECT_EQ(m1test::Keys().texFreed, std::vector<u32>{m1test::Keys().texTaken[0]});
  EXPECT_FALSE(QJL_G3DResIsTexUploadDone(two));
  QJL_G3DResFree(two);
  // No texture block: nothing asked.
  QJL_G3DRes *plain = m1test::ResOf(m1kit::KitG3dMember(m1kit::kG3dModel), HEAP);
  m1test::UseRecordedVram();
  EXPECT_FALSE(QJL_G3DResUploadTexData(plain));
  EXPECT_FALSE(QJL_G3DResSetupTexData(plain));
  EXPECT_FALSE(QJL_G3DResUploadTexDataCore(plain));
  EXPECT_TRUE(m1test::Keys().texTaken.empty());
  QJL_G3DResFree(plain);
  QJL_G3DResFree(tex);
}

TEST_F(G3DRes, UploadAndReleaseKeepsTheHeadersOnly) {
  QJL_G3DRes *tex = m1test::ResOf(m1kit::KitG3dMember(m1kit::kG3dBillboard), HEAP);
  const u32 before = QJL_HeapGetFreeSize(HEAP);
  ASSERT_TRUE(QJL_G3DResUploadAndReleaseTexData(tex));
  EXPECT_GT(QJL_HeapGetFreeSize(HEAP), before) << "the texels left main memory";
  // The keys live in the headers that were kept, so the upload still counts as done and the keys
  // can be given back afterwards.
  EXPECT_TRUE(QJL_G3DResIsTexUploadDone(tex));
  QJL_G3DResFreeTexData(tex);
  QJL_G3DResFree(tex);
}

TEST_F(G3DRes, ActorsStepAndSetFrames) {
  QJL_G3DRes *m = m1test::ResOf(m1kit::KitG3dMember(m1kit::kG3dModel), HEAP);
  QJL_G3DRes *a = m1test::ResOf(m1kit::KitG3dMember(m1kit::kG3dAnim), HEAP);
  QJL_G3DMdl *mdl = QJL_G3DMdlCreate(m, 1, nullptr);
  ASSERT_NE(mdl, nullptr);
  EXPECT_EQ(QJL_G3DMdlCreate(m, 2, nullptr), nullptr);  // past the set's two models
  EXPECT_EQ(QJL_G3DMdlGetMdlResource(mdl), m);
  EXPECT_EQ(QJL_G3DMdlGetTexResource(mdl), nullptr);
  QJL_G3DAnm *anm = QJL_G3DAnmCreate(mdl, a, 0);
  ASSERT_NE(anm, nullptr);
  QJL_G3DAnm *table[2] = {anm, nullptr};
  QJL_G3DActor *actor = QJL_G3DActorCreate(mdl, table, 2);
  EXPECT_EQ(QJL_G3DActorGetAnmCount(actor), 2);
  EXPECT_EQ(QJL_G3DActorGetAnm(actor, 0), anm);
  FX_fx32 f = 0;
  ASSERT_TRUE(QJL_G3DActorGetAnmFrameCount(actor, 0, &f));
  // Ten frames of 4096 each.
  EXPECT_EQ(f, 40960);

  struct Step {
    bool loop;
    FX_fx32 from, step, to;
    BOOL result;
  };
  // Frames 9 + 2 pass the end at 10: without loop the frame stays at 9, with loop it becomes 0,
  // not 1, as the excess is dropped. Going below 0 stays at 0 or jumps to 10. The result is TRUE
  // only when the step fitted, as in 2 + 0.5 = 2.5.
  const Step steps[] = {
      {false, 36864, 8192, 36864, FALSE}, {true, 36864, 8192, 0, FALSE}, {false, 0, -4096, 0, FALSE},
      {true, 0, -4096, 40960, FALSE},     {false, 8192, 2048, 10240, TRUE}, {true, 32768, 4096, 36864, TRUE},
  };
  for (const Step &s : steps) {
    QJL_G3DActorSetAnmFrame(actor, 0, &s.from);
    const BOOL r = s.loop ? QJL_G3DActorStepAnmFrameLoop(actor, 0, s.step) : QJL_G3DActorStepAnmFrame(actor, 0, s.step);
    EXPECT_EQ(r, s.result) << s.loop << " " << s.from << " " << s.step;
    QJL_G3DActorGetAnmFrame(actor, 0, &f);
    EXPECT_EQ(f, s.to) << s.loop << " " << s.from << " " << s.step;
  }
  const FX_fx32 beyond = 50000;
  // Setting a frame clamps instead of refusing: 50000, about 12.2, becomes 10.0.
  QJL_G3DActorSetAnmFrame(actor, 0, &beyond);
  QJL_G3DActorGetAnmFrame(actor, 0, &f);
  EXPECT_EQ(f, 40960);
  EXPECT_TRUE(QJL_G3DActorResetAnmFrame(actor, 0));
  QJL_G3DActorGetAnmFrame(actor, 0, &f);
  EXPECT_EQ(f, 0);
  // The empty slot answers 0 and changes nothing.
  EXPECT_FALSE(QJL_G3DActorBindAnm(actor, 1));
  EXPECT_FALSE(QJL_G3DActorStepAnmFrame(actor, 1, 4096));
  EXPECT_FALSE(QJL_G3DActorGetAnmFrame(actor, 1, &f));
  EXPECT_TRUE(QJL_G3DActorBindAnm(actor, 0));
  // Binding hangs the animation's object on the engine model, and unbinding takes it off; the
  // animation itself stays alive.
  EXPECT_EQ(QJL_G3DMdlGetEngineModel(mdl)->anmMat, anm->anmObj);
  EXPECT_TRUE(QJL_G3DActorUnbindAnm(actor, 0));
  EXPECT_EQ(QJL_G3DMdlGetEngineModel(mdl)->anmMat, nullptr);

  const u16 blocks = QJL_HeapGetAllocationCount(HEAP);
  QJL_G3DActorFree(actor);
  QzOpen(&actor->check, &actor->check + 1);
  EXPECT_EQ(actor->check, QJL_G3D_ACTOR_FREED);
  QJL_G3DActorFree(actor);  // the second free does nothing
  // The actor gives back two blocks of its own. The model and animation stay with the caller, who
  // frees them after the actor.
  EXPECT_EQ(QJL_HeapGetAllocationCount(HEAP), blocks - 2);
  QJL_G3DAnmFree(anm);
  QJL_G3DMdlFree(mdl);
  QzOpen(&mdl->check, &mdl->check + 1);
  EXPECT_EQ(mdl->check, QJL_G3D_MDL_FREED);
  QJL_G3DMdlFree(mdl);
  QJL_G3DResFree(a);
  QJL_G3DResFree(m);
}

TEST_F(G3DRes, ArchiveFilesAreCheckedBeforeUse) {
  KitArchivePaths();
  UseKitArchive(romfix::ArchivePath(m1kit::kG3dArchive).c_str());
  QJL_G3DRes *res = QJL_G3DSysReadArcSysResource(m1kit::kG3dArchive, m1kit::kG3dModelTex);
  ASSERT_NE(res, nullptr);
  EXPECT_EQ(res->kind, QJL_G3D_RES_KIND_MDL_TEX);
  QJL_G3DResFree(res);
  // A damaged model: no resource, the file given back, one line.
  Bytes bad = m1kit::KitG3dMember(m1kit::kG3dModel);
  // Low byte first, this makes the low half of the offset 0xFFF0, or 65520.
  bad[16] = 0xF0, bad[17] = 0xFF;  // the model set's offset past the end
  const u16 blocks = QJL_HeapGetAllocationCount(HEAP);
  // The file must come from the heap because the adopting call takes it over even when it fails.
  // The test must not free it, and the block count below proves it is gone.
  void *file = QJL_HeapAllocate(HEAP, (u32)bad.size(), FALSE, "test", 0);
  std::memcpy(file, bad.data(), bad.size());
  testing::internal::CaptureStderr();
  EXPECT_EQ(QJL_G3DResAdopt(file, HEAP, "archive 8, member 1"), nullptr);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("archive 8, member 1"), std::string::npos) << err;
  EXPECT_EQ(QJL_HeapGetAllocationCount(HEAP), blocks);
}

} // namespace m1_g3d_sys_test
