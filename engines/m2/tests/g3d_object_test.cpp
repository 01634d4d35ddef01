// 3D resources, models, animations and actors; the scene manager; dual
// screens and screen textures. Files come from the 3D fixture builder and
// are read from a one-archive game folder; VRAM keys are seen through the
// default managers' functions.
#include <cstring>
#include <string>
#include <vector>

#include "base/qz_sanitize.h"
#include "m2_test.h"
#include "g3d/g3d_draw.h"
#include "g3d/g3d_glb.h"
#include "g3d/g3d_res.h"
#include "g3d_resfix.h"
#include "gfd/gfd_vram.h"
#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "m2/g3d_dual.h"
#include "m2/g3d_mgr.h"
#include "m2/g3d_object.h"

using namespace QZ_NS;
using m2test::M2Test;
using g3dfix::Bytes;

namespace {

// One request to the replaced VRAM allocators, kept so that tests can check sizes and the number
// of uploads.
struct Alloc {
  u32 size;
  bool is4x4;
};
std::vector<Alloc> gTexAllocs, gPlttAllocs;
std::vector<u32> gTexFreed, gPlttFreed;
// Textures and palettes draw from this one counter, so a key depends on the order of the requests.
// Starting at 1, a texture gets address 0x1000 and the palette after it 2 * 0x100 = 0x200.
u32 gNextKey;
bool gFailTex;
int gVBlanks;

// The request is recorded before the failure switch is looked at, so refused requests count too.
// Key 0 stands for no memory, and a refusal leaves the counter as it was.
GfdTexKey AllocTex(u32 size, BOOL is4x4, u32) {
  gTexAllocs.push_back({size, is4x4 != 0});
  return gFailTex ? 0 : QVS_GfdMakeTexKey((gNextKey++) * 0x1000, size, is4x4);
}
// Nothing is given back for reuse; the key is only noted, so a test can see that each one is freed
// once.
s32 FreeTex(GfdTexKey key) {
  gTexFreed.push_back(key);
  return 0;
}
GfdPlttKey AllocPltt(u32 size, BOOL is4, u32) {
  gPlttAllocs.push_back({size, is4 != 0});
  return QVS_GfdMakePlttKey((gNextKey++) * 0x100, size);
}
s32 FreePltt(GfdPlttKey key) {
  gPlttFreed.push_back(key);
  return 0;
}

} // namespace

// Counts the waits for the vertical blank instead of waiting, as no display runs here to end one.
extern "C" void __wrap__Z19PORT_WaitVBlankIntrv(void) { gVBlanks++; }

namespace {

// A model set "m" of two models, with a texture block when asked.
Bytes ModelFile(bool textures, bool palettes = true) {
  // Two models, so that index 1 is valid and index 2 is the first one past the set.
  std::vector<g3dfix::Model> models = {g3dfix::Model("a", {"root"}), g3dfix::Model("b", {"root"})};
  if (!textures) return g3dfix::Bmd0(models);
  g3dfix::TexData d;
  // The byte counts, 64 for images and 32 for palettes, return as the allocation sizes the upload
  // tests expect.
  d.images.assign(64, 0x11);
  if (palettes) {
    d.palettes.assign(32, 0x22);
    d.paletteNames = {{"warm", 0, 0}};
  }
  return g3dfix::Bmd0(models, {{"wood", 0x1C000004, 8 | 8 << 11}}, d);
}

Bytes CompressedOnly() {
  g3dfix::TexData d;
  // The texels and their index data are separate parts. The upload asks for 32 bytes, the size of
  // the texels alone.
  d.texels4x4.assign(32, 0x33);
  d.index4x4.assign(16, 0x44);
  return g3dfix::Btx0({{"rock", 0x14000000, 8 | 8 << 11}}, d);
}

Bytes Anims() { return g3dfix::AnimFile(G3D_SIG_BMA0, {{"walk", 'M', 0, 30}}); }

// Runs the 3D system on heap 7 with VRAM allocators that only record. Many tests end by comparing
// the block count of that heap with 3, the blocks the system itself holds, so whatever a test
// creates there must be freed first.
class G3DObj : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    g3dfix::FillRomTables();
    QJL_G3DSysCreate(0, 1, 0, 1, 0, 7, nullptr);
    GX_SetBankForTex(GX_VRAM_A);
    GX_SetBankForTexPltt(GX_VRAM_F);
    // Set after the system is created, so these functions are the ones in force whatever the
    // creation installed.
    QVS_GfdDefaultFuncAllocTexVram = AllocTex;
    QVS_GfdDefaultFuncFreeTexVram = FreeTex;
    QVS_GfdDefaultFuncAllocPlttVram = AllocPltt;
    QVS_GfdDefaultFuncFreePlttVram = FreePltt;
    gTexAllocs.clear();
    gPlttAllocs.clear();
    gTexFreed.clear();
    gPlttFreed.clear();
    gNextKey = 1;
    gFailTex = false;
    gVBlanks = 0;
  }
  void TearDown() override {
    // The system's blocks lie in heap 7, so it is freed before the base class tears down.
    QJL_G3DSysFree();
    M2Test::TearDown();
  }
  // The file as a record of the 3D system's heap.
  static QJL_G3DRes *Res(const Bytes &file) {
    // File and record are two separate blocks of heap 7. Freeing the record also gives back the
    // file, which is why callers free only the returned pointer.
    void *data = QJL_HeapAlloc(7, (u32)file.size(), FALSE);
    std::memcpy(data, file.data(), file.size());
    QJL_G3DRes *r = (QJL_G3DRes *)QJL_HeapAlloc(7, QJL_G3DResGetAllocSize(), FALSE);
    QJL_G3DResSetup(r, data);
    return r;
  }
};

TEST_F(G3DObj, KindsBySignatureAndTheirTests) {
  struct Case {
    Bytes file;
    u16 kind;
    bool mdl, tex, anm, ukn;
  };
  Bytes other = g3dfix::Btx0({});
  // Only the signature changes; the rest stays a well-formed texture file, so the unknown kind
  // comes from these four bytes alone.
  std::memcpy(other.data(), "XYZ0", 4);
  const Case cases[] = {
      {ModelFile(true), QJL_G3D_RES_KIND_MDL_TEX, true, true, false, false},
      {ModelFile(false), QJL_G3D_RES_KIND_MDL, true, false, false, false},
      {CompressedOnly(), QJL_G3D_RES_KIND_TEX, false, true, false, false},
      {Anims(), QJL_G3D_RES_KIND_ANM, false, false, true, false},
      {g3dfix::AnimFile(G3D_SIG_BTP0, {{"p", 'M', 0, 2}}), QJL_G3D_RES_KIND_ANM, false, false, true, false},
      {other, QJL_G3D_RES_KIND_UNKNOWN, false, false, false, true},
  };
  for (const Case &c : cases) {
    QJL_G3DRes *r = Res(c.file);
    EXPECT_EQ(r->kind, c.kind);
    // A model file with textures must answer to both the model and the texture test, although its
    // kind is a single value.
    EXPECT_EQ(QJL_G3DResCheckType(r, QJL_G3D_RES_CHKTYPE_MDL) != 0, c.mdl);
    EXPECT_EQ(QJL_G3DResCheckType(r, QJL_G3D_RES_CHKTYPE_TEX) != 0, c.tex);
    EXPECT_EQ(QJL_G3DResCheckType(r, QJL_G3D_RES_CHKTYPE_ANM) != 0, c.anm);
    EXPECT_EQ(QJL_G3DResCheckType(r, QJL_G3D_RES_CHKTYPE_UKN) != 0, c.ukn);
    // 4 is none of the check types above, and an unknown type must give false for every kind of
    // file.
    EXPECT_FALSE(QJL_G3DResCheckType(r, 4));
    QJL_G3DResFree(r);
  }
  EXPECT_EQ(QJL_HeapGetAllocationCount(7), 3u);  // the system, its two work blocks
}

TEST_F(G3DObj, UploadsTakeKeysByPart) {
  // Plain textures and palettes.
  QJL_G3DRes *m = Res(ModelFile(true));
  ASSERT_TRUE(QJL_G3DResUploadTexData(m));
  ASSERT_EQ(gTexAllocs.size(), 1u);
  EXPECT_EQ(gTexAllocs[0].size, 64u);
  EXPECT_FALSE(gTexAllocs[0].is4x4);
  ASSERT_EQ(gPlttAllocs.size(), 1u);
  EXPECT_EQ(gPlttAllocs[0].size, 32u);
  EXPECT_TRUE(QJL_G3DResIsTexUploadDone(m));
  EXPECT_EQ(QJL_G3DResGetTexVRAMHandle(m), QVS_GfdMakeTexKey(0x1000, 64, FALSE));
  EXPECT_EQ(QJL_G3DResGetPltVRAMHandle(m), QVS_GfdMakePlttKey(0x200, 32));
  // Bank A begins at offset 0 of the LCDC view, so the texture key's address 0x1000 is also the
  // offset at which the images can be read back.
  EXPECT_EQ(std::memcmp(s_HW_LCDC_VRAM + 0x1000, std::vector<u8>(64, 0x11).data(), 64), 0);
  EXPECT_TRUE(QJL_G3DResFreeTexData(m));
  EXPECT_EQ(gTexFreed, (std::vector<u32>{QVS_GfdMakeTexKey(0x1000, 64, FALSE)}));
  EXPECT_EQ(gPlttFreed.size(), 1u);

  // Compressed textures only: one compressed allocation of their size.
  gTexAllocs.clear();
  QJL_G3DRes *c = Res(CompressedOnly());
  ASSERT_TRUE(QJL_G3DResUploadTexData(c));
  ASSERT_EQ(gTexAllocs.size(), 1u);
  EXPECT_EQ(gTexAllocs[0].size, 32u);
  EXPECT_TRUE(gTexAllocs[0].is4x4);
  // No palettes: key 0.
  EXPECT_EQ(QJL_G3DResGetPltVRAMHandle(c), 0u);
  EXPECT_NE(QJL_G3DResGetTexVRAMHandle(c), 0u);

  // No texture block, or no VRAM: 0.
  QJL_G3DRes *bare = Res(ModelFile(false));
  // A file without a texture block fails without asking for VRAM, unlike the next case, where the
  // allocator itself refuses.
  EXPECT_FALSE(QJL_G3DResUploadTexData(bare));
  EXPECT_FALSE(QJL_G3DResIsTexUploadDone(bare));
  // The switch stays on until the next SetUp, so an upload that should succeed has to come before
  // this line.
  gFailTex = true;
  QJL_G3DRes *again = Res(ModelFile(true));
  EXPECT_FALSE(QJL_G3DResUploadAndReleaseTexData(again));
  EXPECT_FALSE(QJL_G3DResIsTexUploadDone(again));
  for (QJL_G3DRes *r : {m, c, bare, again}) QJL_G3DResFree(r);
}

TEST_F(G3DObj, UploadAndReleaseKeepsTheHeadersOnly) {
  QJL_G3DRes *m = Res(ModelFile(true));
  const u32 before = QJL_HeapGetFreeSize(7);
  ASSERT_TRUE(QJL_G3DResUploadAndReleaseTexData(m));
  // The images are released by now, so this pointer serves only to measure their distance from the
  // file's start and must not be read through.
  const u8 *images = (const u8 *)QJL_G3DResGetTexImageData(m);
  EXPECT_GT(QJL_HeapGetFreeSize(7), before);
  // The heap keeps 32 bytes in front of each block, hence the step back and the subtraction. What
  // remains is the image offset rounded up to 4: an offset of 201 would leave 204 bytes.
  EXPECT_EQ(QVS_FndGetSizeForMBlockExpHeap((const u8 *)m->fileData - 32) - 32,
            (u32)((images - (const u8 *)m->fileData + 3) & ~3));
  EXPECT_EQ(QJL_G3DResGetTexVRAMHandle(m), QVS_GfdMakeTexKey(0x1000, 64, FALSE));
  QJL_G3DResFreeTexData(m);
  QJL_G3DResFree(m);
}

TEST_F(G3DObj, ActorsStepAndSetFrames) {
  QJL_G3DRes *m = Res(ModelFile(false)), *a = Res(Anims());
  QJL_G3DMdl *mdl = QJL_G3DMdlCreate(m, 1, nullptr);
  ASSERT_NE(mdl, nullptr);
  EXPECT_EQ(QJL_G3DMdlCreate(m, 2, nullptr), nullptr);  // past the set's two models
  Bytes misplaced = ModelFile(false);
  misplaced[16] = 0xF0, misplaced[17] = 0xFF;  // the model set's offset past the end
  QJL_G3DRes *none = Res(misplaced);
  EXPECT_EQ(QJL_G3DMdlCreate(none, 0, nullptr), nullptr) << "no model set it holds";
  QJL_G3DResFree(none);
  QJL_G3DAnm *anm = QJL_G3DAnmCreate(mdl, a, 0);
  ASSERT_NE(anm, nullptr);
  QJL_G3DAnm *table[2] = {anm, nullptr};
  QJL_G3DActor *actor = QJL_G3DActorCreate(mdl, table, 2);
  // Model 1 was asked for, so the engine model must point at the second entry of the set and not
  // at the default first one.
  EXPECT_EQ(QJL_G3DMdlGetEngineModel(mdl)->resMdl, QVS_G3dGetMdlByIdx(QVS_G3dGetMdlSet((G3dRes *)m->fileData), 1));
  FX_fx32 f = 0;
  ASSERT_TRUE(QJL_G3DActorGetAnmFrameCount(actor, 0, &f));
  // Frames are fixed-point numbers with 12 fraction bits, so one frame is 4096.
  EXPECT_EQ(f, 30 * 4096);

  struct Step {
    bool loop;
    FX_fx32 from, step, to;
    BOOL result;
  };
  // The animation has 30 frames. TRUE means the step met neither end. Without a loop, 29 + 1 would
  // reach 30, so the frame stays at 29; with a loop it returns to 0. Backwards from 0 a loop goes
  // to 30, not 29, and without one the frame stays at 0. All four of these return FALSE.
  const Step steps[] = {
      {false, 29 * 4096, 4096, 29 * 4096, FALSE}, {true, 29 * 4096, 4096, 0, FALSE},
      {true, 0, -4096, 30 * 4096, FALSE},         {false, 0, -1, 0, FALSE},
      {false, 10 * 4096, 2048, 10 * 4096 + 2048, TRUE}, {true, 28 * 4096, 4096, 29 * 4096, TRUE},
  };
  for (const Step &s : steps) {
    QJL_G3DActorSetAnmFrame(actor, 0, &s.from);
    const BOOL r = s.loop ? QJL_G3DActorStepAnmFrameLoop(actor, 0, s.step) : QJL_G3DActorStepAnmFrame(actor, 0, s.step);
    EXPECT_EQ(r, s.result) << s.loop << " " << s.from << " " << s.step;
    QJL_G3DActorGetAnmFrame(actor, 0, &f);
    EXPECT_EQ(f, s.to) << s.loop << " " << s.from << " " << s.step;
  }
  // Setting a frame has a different limit from stepping: it allows 30, the full count, while a
  // forward step without a loop stops short of it.
  const FX_fx32 beyond = 99 * 4096;
  QJL_G3DActorSetAnmFrame(actor, 0, &beyond);
  QJL_G3DActorGetAnmFrame(actor, 0, &f);
  EXPECT_EQ(f, 30 * 4096);
  EXPECT_TRUE(QJL_G3DActorResetAnmFrame(actor, 0));
  QJL_G3DActorGetAnmFrame(actor, 0, &f);
  EXPECT_EQ(f, 0);
  // The empty slot and one past the table answer 0.
  for (u16 slot : {1, 2}) {
    EXPECT_FALSE(QJL_G3DActorBindAnm(actor, slot));
    EXPECT_FALSE(QJL_G3DActorStepAnmFrame(actor, slot, 4096));
    EXPECT_FALSE(QJL_G3DActorGetAnmFrame(actor, slot, &f));
  }
  EXPECT_TRUE(QJL_G3DActorBindAnm(actor, 0));
  // Binding hangs the animation object on the engine model's material list, and unbinding must
  // leave that list empty again.
  EXPECT_EQ(QJL_G3DMdlGetEngineModel(mdl)->anmMat, anm->anmObj);
  EXPECT_TRUE(QJL_G3DActorUnbindAnm(actor, 0));
  EXPECT_EQ(QJL_G3DMdlGetEngineModel(mdl)->anmMat, nullptr);

  const u16 blocks = QJL_HeapGetAllocationCount(7);
  QJL_G3DActorFree(actor);
  QzOpen(&actor->check, &actor->check + 1);      // read as the freed block leaves it
  EXPECT_EQ(actor->check, QJL_G3D_ACTOR_FREED);  // the freed block still reads
  QJL_G3DActorFree(actor);                       // and the second free does nothing
  // Freeing the actor gives back two blocks. The model and the animation are still alive and have
  // to be freed on their own.
  EXPECT_EQ(QJL_HeapGetAllocationCount(7), blocks - 2);
  // What was made from a resource goes before the resource: animation and model first, then the
  // files they refer to.
  QJL_G3DAnmFree(anm);
  QJL_G3DMdlFree(mdl);
  QzOpen(&mdl->check, &mdl->check + 1);  // the second frees read the check the first left
  QJL_G3DMdlFree(mdl);
  QJL_G3DResFree(a);
  QJL_G3DResFree(m);
  QzOpen(&m->check, &m->check + 1);
  QJL_G3DResFree(m);
  EXPECT_EQ(QJL_HeapGetAllocationCount(7), 3u);
}

TEST_F(G3DObj, DamagedFilesReadAsNone) {
  Bytes good = ModelFile(true);
  std::vector<Bytes> bad;
  bad.push_back(Bytes(good.begin(), good.begin() + 12));  // no header
  Bytes b = good;
  b[14] = 40;  // 40 blocks
  bad.push_back(b);
  b = good;
  b[16] = 0xF0, b[17] = 0xFF;  // the model set's offset past the end
  bad.push_back(b);
  bad.push_back(Bytes(good.begin(), good.end() - 40));  // cut short: the size word runs past the end
  b = Anims();
  b[b.size() - 64] ^= 0;
  std::memset(&b[8], 0xFF, 4);  // its size word
  bad.push_back(b);
  // The damaged files come first, so the loop index is also the member number in the message, and
  // the good file follows at index bad.size().
  std::vector<Bytes> members = bad;
  members.push_back(good);
  OneArchive(members);
  for (u32 i = 0; i < bad.size(); i++) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(QJL_G3DSysReadArcSysResource(0, i), nullptr) << i;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("3D file (archive 0, member " + std::to_string(i) + ")"), std::string::npos) << err;
  }
  // A good file from the same archive must still load after the refusals, which shows that they
  // left the reader usable.
  QJL_G3DRes *r = QJL_G3DSysReadArcSysResource(0, (u32)bad.size());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->kind, QJL_G3D_RES_KIND_MDL_TEX);
  QJL_G3DResFree(r);
  EXPECT_EQ(QJL_HeapGetAllocationCount(7), 3u);  // nothing of the refused files is left
}

// ---------------------------------------------------------------- scenes

const QJL_G3DSceneRes kArc(u16 member) {
  // Fields not set here stay zero, so a row always means the given member of archive 0, read
  // through the archive system.
  QJL_G3DSceneRes r{};
  r.arcId = 0;
  r.dataId = member;
  r.kind = G3D_SCENE_RES_ARCSYS;
  return r;
}

// Adds a four-member archive and a scene manager on heap 7. The manager holds five blocks there,
// which together with the system's three gives the 3 + 5 that the tests expect once their scenes
// are deleted.
class G3DMgrTest : public G3DObj {
 protected:
  void SetUp() override {
    G3DObj::SetUp();
    // 0: models with textures, 1: models without, 2: textures, 3: animations.
    OneArchive({ModelFile(true), ModelFile(false), g3dfix::Btx0({{"wood", 0x1C000004, 8 | 8 << 11}},
                                                                [] {
                                                                  g3dfix::TexData d;
                                                                  d.images.assign(64, 0x55);
                                                                  return d;
                                                                }()),
                Anims()});
    // The table has eight resource slots, few enough for the refusal test to fill it with two
    // scenes of five.
    mgr_ = QJL_G3DMgrCreate(8, 6, 7);
  }
  void TearDown() override {
    // The manager's blocks come from the system's heap, so it goes before the system is freed.
    QJL_G3DMgrFree(mgr_);
    G3DObj::TearDown();
  }
  QJL_G3DMgr *mgr_ = nullptr;
};

TEST_F(G3DMgrTest, ScenesGoAfterTheSlotBeforeAndReuseTheLowest) {
  const QJL_G3DSceneRes res3[] = {kArc(1), kArc(2), kArc(3)};
  const QJL_G3DSceneAnm anms[] = {{2, 0}, {QJL_G3D_SCENE_NO_ANM, 0}};
  // Each row gives model resource, model index, texture resource, animation list and its length.
  // Resource numbers count from the scene's own first resource: row 0 of scene b means slot 3 of
  // the manager.
  const QJL_G3DSceneActor actors2[] = {{0, 0, 1, anms, 2}, {0, 1, 1, nullptr, 0}};
  const QJL_G3DScene a = {res3, 3, actors2, 2};
  const QJL_G3DSceneRes res2[] = {kArc(0), kArc(3)};
  const QJL_G3DSceneActor actors1[] = {{0, 0, 0, nullptr, 0}};
  const QJL_G3DScene b = {res2, 2, actors1, 1};

  EXPECT_EQ(QJL_G3DMgrNewScene(mgr_, &a), 0);
  ASSERT_EQ(QJL_G3DMgrNewScene(mgr_, &b), 1);
  EXPECT_EQ(QJL_G3DMgrGetSceneResCount(mgr_, 1), 2);
  // Scene 0 takes actors 0 and 1 and resources 0 to 2, so scene 1 starts at actor 2 and resource
  // 3.
  EXPECT_EQ(QJL_G3DMgrGetSceneFirstActorIdx(mgr_, 1), 2);
  EXPECT_EQ(QJL_G3DSceneGetNodeActorCount(mgr_, 1), 1);
  EXPECT_EQ(mgr_->scenes[1].firstRes, 3);
  EXPECT_EQ(QJL_G3DMgrGetResource(mgr_, 3)->kind, QJL_G3D_RES_KIND_MDL_TEX);
  // The texture file is uploaded once for both actors that use it.
  EXPECT_EQ(gTexAllocs.size(), 2u);  // the texture file, then scene 1's own model
  QJL_G3DActor *first = QJL_G3DMgrGetActor(mgr_, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(QJL_G3DActorGetAnm(first, 0), nullptr);
  EXPECT_EQ(QJL_G3DActorGetAnm(first, 1), nullptr);  // row 0x00FF
  EXPECT_FALSE(QJL_G3DActorBindAnm(first, 1));
  // Both actors name model set 0: in the first variant the second one gets
  // a private copy.
  EXPECT_EQ(mgr_->actorCopies[1], 1);
  EXPECT_NE(QJL_G3DMgrGetActor(mgr_, 1)->mdl->mdlRes, QJL_G3DMgrGetResource(mgr_, 0));

  QJL_G3DMgrDeleteScene(mgr_, 0);
  EXPECT_EQ(mgr_->scenes[0].firstRes, QJL_G3D_SCENE_NONE);
  // Scene a has the same size as the one just deleted, so it fits the gap before scene 1 exactly
  // and gets number 0 again.
  EXPECT_EQ(QJL_G3DMgrNewScene(mgr_, &a), 0);
  EXPECT_EQ(mgr_->scenes[0].firstRes, 0);
  EXPECT_EQ(QJL_G3DMgrGetSceneFirstActorIdx(mgr_, 0), 0);
  QJL_G3DMgrDeleteScene(mgr_, 0);
  QJL_G3DMgrDeleteScene(mgr_, 1);
  QJL_G3DMgrDeleteScene(mgr_, 1);  // a free slot: nothing
  EXPECT_EQ(QJL_HeapGetAllocationCount(7), 3u + 5u);  // the system's and the manager's blocks only
  // Shared textures must not be freed once per actor: the number of frees has to match the number
  // of allocations.
  EXPECT_EQ(gTexFreed.size(), gTexAllocs.size());
}

TEST_F(G3DMgrTest, PrivateCopiesAgainstSharedResources) {
  // Two actors on model set 0 with its own textures.
  const QJL_G3DSceneRes res[] = {kArc(0)};
  const QJL_G3DSceneActor actors[] = {{0, 0, 0, nullptr, 0}, {0, 1, 0, nullptr, 0}};
  const QJL_G3DScene s = {res, 1, actors, 2};
  ASSERT_EQ(QJL_G3DMgrNewScene(mgr_, &s), 0);
  QJL_G3DActor *a0 = QJL_G3DMgrGetActor(mgr_, 0), *a1 = QJL_G3DMgrGetActor(mgr_, 1);
  EXPECT_EQ(a0->mdl->mdlRes, QJL_G3DMgrGetResource(mgr_, 0));
  // The first actor uses the loaded record itself and the second a copy of it. The manager marks
  // the copy in actorCopies, and deleting the scene must free its textures as well.
  EXPECT_NE(a1->mdl->mdlRes, a0->mdl->mdlRes);
  EXPECT_EQ(mgr_->actorCopies[1], 1);
  EXPECT_EQ(gTexAllocs.size(), 2u);  // the copy's textures are uploaded separately
  QJL_G3DMgrDeleteScene(mgr_, 0);
  EXPECT_EQ(gTexFreed.size(), 2u);  // each once
  EXPECT_EQ(gPlttFreed.size(), 2u);

  gTexAllocs.clear();
  // The fast variant makes no private copy: both actors point at one record, so there is a single
  // upload and a single owner.
  ASSERT_EQ(QJL_G3DMgrNewSceneFast(mgr_, &s), 0);
  EXPECT_EQ(QJL_G3DMgrGetActor(mgr_, 0)->mdl->mdlRes, QJL_G3DMgrGetActor(mgr_, 1)->mdl->mdlRes);
  EXPECT_EQ(gTexAllocs.size(), 1u);  // uploaded once
  QJL_G3DMgrDeleteScene(mgr_, 0);

  // From an open archive: the rows' archive fields are ignored.
  QJL_ArcTool *tool = QJL_ArcSysCreateFileHandle(0, 7);
  QJL_G3DSceneRes odd = kArc(0);
  // There is no archive 77 here, so the load can succeed only if the open archive is used in its
  // place; the member number still counts.
  odd.arcId = 77;
  odd.kind = 9;
  const QJL_G3DScene t = {&odd, 1, actors, 2};
  ASSERT_EQ(QJL_G3DMgrNewSceneFastEx(mgr_, &t, tool), 0);
  EXPECT_NE(QJL_G3DMgrGetActor(mgr_, 1), nullptr);
  QJL_G3DMgrDeleteScene(mgr_, 0);
  // The archive handle also lies in heap 7, so it must be closed before the block count is
  // compared.
  QJL_ArcToolFree(tool);
  EXPECT_EQ(QJL_HeapGetAllocationCount(7), 3u + 5u);
}

TEST_F(G3DMgrTest, AScenePastTheTablesIsRefused) {
  // The same member five times still takes five slots, since slots are counted per row and not per
  // file.
  const QJL_G3DSceneRes res[] = {kArc(1), kArc(1), kArc(1), kArc(1), kArc(1)};
  const QJL_G3DSceneActor actors[] = {{0, 0, 0, nullptr, 0}};
  const QJL_G3DScene five = {res, 5, actors, 1};
  const QJL_G3DScene one = {res, 1, actors, 1};
  ASSERT_EQ(QJL_G3DMgrNewScene(mgr_, &five), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(QJL_G3DMgrNewScene(mgr_, &five), QJL_G3D_SCENE_NONE);  // 10 of 8 resource slots
  EXPECT_NE(testing::internal::GetCapturedStderr().find("not placed"), std::string::npos);
  ASSERT_EQ(QJL_G3DMgrNewScene(mgr_, &one), 1);
  ASSERT_EQ(QJL_G3DMgrNewScene(mgr_, &one), 2);
  // Slot 0 freed: a larger scene there would run into slot 1's stretch.
  QJL_G3DMgrDeleteScene(mgr_, 0);
  // Scene 1 begins at actor 1. Two actors placed from 0 would take 0 and 1 and overlap it, though
  // the single resource would fit.
  const QJL_G3DSceneActor two[] = {{0, 0, 0, nullptr, 0}, {0, 0, 0, nullptr, 0}};
  const QJL_G3DScene wide = {res, 1, two, 2};
  testing::internal::CaptureStderr();
  EXPECT_EQ(QJL_G3DMgrNewScene(mgr_, &wide), QJL_G3D_SCENE_NONE);
  testing::internal::GetCapturedStderr();
  // This one fits the gap: its five resources take slots 0 to 4, scene 1 starts at resource 5, and
  // one actor needs only slot 0.
  EXPECT_EQ(QJL_G3DMgrNewScene(mgr_, &five), 0);
  for (u16 i = 0; i < 3; i++) QJL_G3DMgrDeleteScene(mgr_, i);
  // 64 scenes fill every slot; the 65th is refused.
  QJL_G3DMgr *big = QJL_G3DMgrCreate(65, 0, 7);
  const QJL_G3DScene noActors = {res, 0, nullptr, 0};
  for (int i = 0; i < 64; i++) ASSERT_EQ(QJL_G3DMgrNewScene(big, &noActors), i);
  EXPECT_EQ(QJL_G3DMgrNewScene(big, &noActors), QJL_G3D_SCENE_NONE);
  QJL_G3DMgrFree(big);
}

TEST_F(G3DMgrTest, ADamagedFileLeavesItsActorsEmpty) {
  Bytes cut = ModelFile(true);
  cut.resize(40);
  OneArchive({cut, Anims()});
  const QJL_G3DSceneRes res[] = {kArc(0), kArc(1)};
  const QJL_G3DSceneAnm anms[] = {{1, 0}};
  const QJL_G3DSceneActor actors[] = {{0, 0, 0, anms, 1}};
  const QJL_G3DScene s = {res, 2, actors, 1};
  testing::internal::CaptureStderr();
  // The scene is still placed and gets its number; a caller learns of the damaged file only
  // through the null resource and the null actor.
  ASSERT_EQ(QJL_G3DMgrNewScene(mgr_, &s), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("3D file (archive 0, member 0)"), std::string::npos);
  EXPECT_EQ(QJL_G3DMgrGetResource(mgr_, 0), nullptr);
  EXPECT_NE(QJL_G3DMgrGetResource(mgr_, 1), nullptr);
  EXPECT_EQ(QJL_G3DMgrGetActor(mgr_, 0), nullptr);
  // Deleting has to cope with the empty resource and actor slots, and still free the animation
  // file that did load.
  QJL_G3DMgrDeleteScene(mgr_, 0);
  EXPECT_EQ(QJL_HeapGetAllocationCount(7), 3u + 5u);
}

TEST_F(G3DObj, TheHeadlessDrawUsesItsOwnCamera) {
  QJL_G3DRes *m = Res(ModelFile(false));
  QJL_G3DMdl *mdl = QJL_G3DMdlCreate(m, 0, nullptr);
  QJL_G3DActor *actor = QJL_G3DActorCreate(mdl, nullptr, 0);
  QJL_G3DAnmMdlDrawHeadless(actor);
  // The camera looks from the unit's eye at the origin: the eye's
  // translation row is the negated eye in camera space.
  const MTX_Mtx43 *c = QVS_G3dGlbGetCameraMtx();
  // In whole units the eye is (0, 8, 64). Its own position must map to the origin of camera space;
  // the tolerance of 2 allows for rounding in the fixed-point product.
  VEC_Vec eye = {0, 0x8000, 0x40000}, inCamera;
  MTX_MultVec43(&eye, c, &inCamera);
  EXPECT_NEAR(inCamera.x, 0, 2);
  EXPECT_NEAR(inCamera.y, 0, 2);
  EXPECT_NEAR(inCamera.z, 0, 2);
  QJL_G3DActorFree(actor);
  QJL_G3DMdlFree(mdl);
  QJL_G3DResFree(m);
}

// ---------------------------------------------------------------- dual screens

TEST_F(G3DObj, DualScreensAlternateWhenAFrameIsDone) {
  QJL_G3DDual3DInit(7);
  EXPECT_EQ(QJL_G3DDual3DGetRenderDisp(), 1u);
  // The twelve sprites at entries 116-127: the last at (192, 128).
  GXOamAttr last;
  // Entry 116 starts at byte 116 * 8 = 928 of the sub screen's sprite memory, and the twelfth
  // sprite lies 11 entries further, at 127.
  std::memcpy(&last, s_HW_DB_OAM + 928 + 11 * 8, 8);
  EXPECT_EQ(last.attr0 & 0xFF, 128);
  EXPECT_EQ(last.attr1 & 0x1FF, 192);
  // The sprite shows the part of the picture at its own position: 192 / 8 = 24 across, plus 128 /
  // 8 = 16 rows of 32, which gives 536.
  EXPECT_EQ(last.attr2 & 0x3FF, 192 / 8 + 16 * 32);
  EXPECT_EQ(last.attr2 >> 12, 15);  // alpha
  const u32 dispCnt = GXi_Reg32(GX_REG_DISPCNT);
  QJL_G3DDual3DExecVBlank();  // no frame done: nothing changes
  EXPECT_EQ(QJL_G3DDual3DGetRenderDisp(), 1u);
  EXPECT_EQ(GXi_Reg32(GX_REG_DISPCNT), dispCnt);
  QJL_G3DDual3DRaiseNeedRenderFlag();
  QJL_G3DDual3DExecVBlank();
  EXPECT_EQ(QJL_G3DDual3DGetRenderDisp(), 0u);
  EXPECT_EQ(GX_GetBankForSubOBJ(), GX_VRAM_D);
  EXPECT_EQ(GX_GetBankForLCDC(), GX_VRAM_C);
  // Bits 8 to 12 switch the layers on: 0x10 is sprites only and 0x04, after the next change,
  // background 2 only. This must agree with the bank just given to the sub screen, D for sprites
  // or C for backgrounds.
  EXPECT_EQ((GXi_Reg32(GX_REG_SUB + GX_REG_DISPCNT) >> 8) & 0x1F, 0x10u);
  // The flag was used up by the swap before, so a further vertical blank without a new one must
  // not swap again.
  QJL_G3DDual3DExecVBlank();
  EXPECT_EQ(QJL_G3DDual3DGetRenderDisp(), 0u);
  QJL_G3DDual3DRaiseNeedRenderFlag();
  QJL_G3DDual3DExecVBlank();
  EXPECT_EQ(QJL_G3DDual3DGetRenderDisp(), 1u);
  EXPECT_EQ(GX_GetBankForSubBG(), GX_VRAM_C);
  EXPECT_EQ(GX_GetBankForLCDC(), GX_VRAM_D);
  EXPECT_EQ((GXi_Reg32(GX_REG_SUB + GX_REG_DISPCNT) >> 8) & 0x1F, 0x04u);
  QJL_G3DDual3DFree();
}

TEST_F(G3DObj, ScreenTexturesSitAtTheirSlot) {
  QJL_G3DRes *r = QJL_G3DScreenTexCreate(7, 2);
  EXPECT_EQ(r->kind, QJL_G3D_RES_KIND_TEX);
  const u32 key = QJL_G3DResGetTexData(r)->texKey;
  // The low half of the key is the address in steps of 8 bytes. Slot 2 lies at 2 * 0x20000 =
  // 0x40000, so each slot spans one 128 KB bank.
  EXPECT_EQ(key & 0xFFFF, 0x40000u / 8);
  // The high half is the size in steps of 16 bytes: 256 * 192 pixels of 2 bytes are 0x18000.
  EXPECT_EQ(key >> 16, 0x18000u / 16);
  QJL_G3DResFree(r);

  GX_SetBankForTex(GX_VRAM_A | GX_VRAM_B);
  // Different marks in banks A and B show whether a capture copied anything: B keeps 0x5A after
  // the first call and takes A's 0xA5 in the second.
  GXi_SimVramBankHome(0)[0] = 0xA5;
  GXi_SimVramBankHome(1)[0] = 0x5A;
  QJL_G3DScreenTexCapture(0, 0);
  // Both calls wait for two vertical blanks, even the first, which copies nothing; the count is
  // never reset, so it reads 4 after the second.
  EXPECT_EQ(gVBlanks, 2);
  EXPECT_EQ(GX_GetBankForTex(), (u32)(GX_VRAM_A | GX_VRAM_B));
  EXPECT_EQ(GXi_SimVramBankHome(1)[0], 0x5A);  // nothing copied
  QJL_G3DScreenTexCapture(0, 1);
  EXPECT_EQ(gVBlanks, 4);
  EXPECT_EQ(GXi_SimVramBankHome(1)[0], 0xA5);
  EXPECT_EQ(GX_GetBankForTex(), (u32)(GX_VRAM_A | GX_VRAM_B));
}

} // namespace
