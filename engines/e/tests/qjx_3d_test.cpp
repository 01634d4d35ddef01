// The 3D side of a screen: the VRAM managers and display state a creation
// leaves, the swap the loop makes once a frame, the palette memories, and
// a texture block's VRAM taken whole or not at all.
#include <cstring>
#include <vector>

#include "gfd/gfd_vram.h"
#include "g3d/g3d_res.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_hw.h"

#include "e_test.h"
#include "e/heap.h"
#include "e/qjx_3d_render.h"
#include "e/qjx_3d_vram.h"
#include "g3_seen.h"

namespace etest {
// Checks the 3D set-up by what it leaves in registers, in VRAM and in the stream of graphics
// commands. A wrapper round the command handler records each message and the words of each command
// list, then passes the message on, so the tests see what was sent while the simulated hardware
// still acts on it. The logs and the assert count are shared by all tests and are cleared by the
// fixture. VRAM tests create a manager before they allocate; model tests also set a camera before
// they draw or test a box.
extern u32 gAsserts;
// A static inside the function is built on first use, so the wrapper can record at any time,
// whatever order the globals start in.
std::vector<G3Seen> &G3Messages() {
  static std::vector<G3Seen> seen;
  return seen;
}
std::vector<u32> &G3ListWords() {
  static std::vector<u32> words;
  return words;
}
} // namespace etest

extern "C" void __real_SIM_HandleG3Command(draw_msg *m);
// The two names follow the linker's --wrap convention: with that option for SIM_HandleG3Command,
// calls from other objects land here and the __real_ name reaches the handler itself. C linkage
// keeps both names unmangled, which the option relies on.
extern "C" void __wrap_SIM_HandleG3Command(draw_msg *m) {
  etest::G3Seen seen{m->type, {}};
  // Copies a fixed number of bytes from byte 8 of the message, whatever its type, so words[0] is
  // the first parameter word.
  std::memcpy(seen.words, (const u8 *)m + 8, sizeof seen.words);
  etest::G3Messages().push_back(seen);
  // This type carries a pointer to a command list and its length in bytes, hence the division by
  // 4. The words are copied before the handler runs, so the log doesn't depend on what becomes of
  // the block afterwards.
  if (m->type == 46) {
    const u32 *block;
    std::memcpy(&block, &m->params[0], sizeof block);
    etest::G3ListWords().insert(etest::G3ListWords().end(), block, block + m->listLength / 4);
  }
  __real_SIM_HandleG3Command(m);
}

using namespace QZ_NS;

namespace e_qjx_3d_test {

enum : u32 { kSwap = 37, kViewport = 38 };

std::vector<etest::G3Seen> Seen(u32 type) {
  std::vector<etest::G3Seen> out;
  for (const etest::G3Seen &m : etest::G3Messages())
    if (m.type == type) out.push_back(m);
  return out;
}

class Vram3D : public etest::HeapTest {
 protected:
  // The logs are cleared after the base set-up, so commands it may have sent aren't counted in a
  // test.
  void SetUp() override {
    HeapTest::SetUp();
    etest::G3Messages().clear();
    etest::G3ListWords().clear();
    etest::gAsserts = 0;
  }
};

// The swap word holds the sort mode in bit 0 and the buffering mode in bit 1. Request (0, 1) would
// give 2 and (1, 0) gives 1, so the 1 shows that the later request replaced the earlier. The
// second handling call finds the request used up and sends nothing.
TEST_F(Vram3D, RequestsOfAFrameGiveOneSwapWithTheLastModes) {
  Init3DBufferSwapRequestState();
  Handle3DBufferSwapRequest();
  EXPECT_TRUE(Seen(kSwap).empty()) << "no request, no swap";
  RequestSwap3DBuffers(0, 1);
  RequestSwap3DBuffers(1, 0);
  Handle3DBufferSwapRequest();
  Handle3DBufferSwapRequest();
  const auto swaps = Seen(kSwap);
  ASSERT_EQ(swaps.size(), 1u);
  EXPECT_EQ(swaps[0].words[0], 1u) << "sorted by hand, Z-buffering: the last request's";
}

TEST_F(Vram3D, TwoTextureAndFourPaletteSlotsWithTheDefaultState) {
  // Both registers are first given values the creation must change, so the checks below can't pass
  // on what was already there.
  GXi_Reg16(G3X_REG_CLEAR_DEPTH) = 0;
  GXi_Reg16(GX_REG_DISP3DCNT) = 0x80 | 0x10 | 0x8;  // fog, anti-aliasing, blending
  const u32 before = HeapExp_FndGetTotalFreeSize(0);
  QJX_3DVramMan *man = QJX_3DVramMan_Create(0, FALSE, 2, FALSE, 4, nullptr);
  ASSERT_NE(man, nullptr);
  EXPECT_EQ(man->heapId, 0);
  EXPECT_NE(man->textureWork, nullptr);
  EXPECT_NE(man->paletteWork, nullptr);
  EXPECT_EQ(GXi_Reg16(G3X_REG_CLEAR_DEPTH), 0x7FFF);
  EXPECT_EQ(GXi_Reg16(GX_REG_DISP3DCNT) & 0x98, 0) << "fog, anti-aliasing and blending off";
  EXPECT_EQ(GXi_Reg16(GX_REG_BG0CNT) & 3, 0) << "the 3D layer in front";
  const auto swaps = Seen(kSwap), views = Seen(kViewport);
  ASSERT_EQ(swaps.size(), 1u);
  EXPECT_EQ(swaps[0].words[0], 2u) << "automatic sort, W-buffering";
  ASSERT_EQ(views.size(), 1u);
  // The viewport packs its corners one byte each: left 0, top 0, right 255, bottom 191, the whole
  // 256 x 192 screen.
  EXPECT_EQ(views[0].words[0], 0u | 0u << 8 | 255u << 16 | 191u << 24);

  // Two slots of 128 KB make 0x40000 bytes. Taking it all in one piece and then failing on 8 more
  // bytes pins the size from both sides; the palette memory is checked the same way.
  const GfdTexKey tex = QVS_GfdAllocTexVram(0x40000, FALSE, 0);
  EXPECT_NE(tex, 0u) << "256 KB of texture memory";
  EXPECT_EQ(QVS_GfdAllocTexVram(8, FALSE, 0), 0u) << "and no more";
  const GfdPlttKey pltt = QVS_GfdAllocPlttVram(0x8000, FALSE, 0);
  EXPECT_NE(pltt, 0u) << "32 KB of palette memory";
  EXPECT_EQ(QVS_GfdAllocPlttVram(16, FALSE, 0), 0u) << "and no more";
  QJX_3DVramMan_Delete(man);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(0), before) << "the works and the record go back";
}

TEST_F(Vram3D, TheSimpleManagerBlendsAndPutsThe3DLayerSecond) {
  QJX_3DVramMan *man = QJX3dRender_InitSimpleManager(0);
  ASSERT_NE(man, nullptr);
  EXPECT_EQ(GXi_Reg16(GX_REG_DISP3DCNT) & 0x18, 0x18) << "anti-aliasing and blending on";
  EXPECT_EQ(GXi_Reg16(GX_REG_BG0CNT) & 3, 1);
  // The simple manager is held by the render code, so deleting it takes no pointer. Each test that
  // creates it also deletes it before it ends.
  QJX3dRender_DeleteSimpleManager();
}

TEST_F(Vram3D, AHeapTooSmallGivesNoManagerAndKeepsNothing) {
  // Heap 0's free bytes but the record and a few: the texture work finds no room.
  const u32 free = HeapExp_FndGetTotalFreeSize(0);
  void *fill = Heap_Alloc(0, free - 64);
  ASSERT_NE(fill, nullptr);
  // Measured with the filler in place, so an equal count afterwards means that the record
  // allocated before the failure was given back too.
  const u32 before = HeapExp_FndGetTotalFreeSize(0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(QJX_3DVramMan_Create(0, FALSE, 4, FALSE, 4, nullptr), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("the 3D set-up can't get"), std::string::npos);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(0), before);
  Heap_Free(fill);
}

TEST_F(Vram3D, ThePaletteMemories) {
  EXPECT_EQ(GetMainBgPlttAddr(), (void *)s_HW_BG_PLTT);
  EXPECT_EQ(GetSubBgPlttAddr(), (void *)s_HW_DB_BG_PLTT);
  EXPECT_EQ(GetMainObjPlttAddr(), (void *)s_HW_OBJ_PLTT);
  EXPECT_EQ(GetSubObjPlttAddr(), (void *)s_HW_DB_OBJ_PLTT);
  EXPECT_EQ(sub_02026E8C(), 512u);
  EXPECT_EQ(sub_02026E9C(), 512u);
}

// A texture block followed by its images: sizes in 8-byte units.
struct TexFile {
  // The block has to come first: its offsets count from its own start, and data then begins at
  // sizeof(G3dTextureBlock).
  G3dTextureBlock block;
  u8 data[0x400];
};
TexFile MakeTex(u16 texUnits, u16 tex4x4Units, u16 plttUnits) {
  TexFile f;
  // Zeroed keys stand for a block that isn't loaded yet, so this clearing is part of the set-up
  // and not just tidiness.
  std::memset(&f, 0, sizeof f);
  const u32 size = sizeof f;
  std::memcpy(f.block.reserved0 + 4, &size, sizeof size);
  f.block.texSize = texUnits, f.block.tex4x4Size = tex4x4Units, f.block.plttSize = plttUnits;
  // Image and palette share one offset. That does no harm here, as all the data is zero and the
  // tests look at keys, not at pixels.
  f.block.ofsTex = f.block.ofsPlttData = sizeof(G3dTextureBlock);
  return f;
}

TEST_F(Vram3D, ATextureBlockTakesItsVramWholeOrNotAtAll) {
  QJX3dRender_InitSimpleManager(0);  // 256 KB of textures, 32 KB of palettes
  EXPECT_FALSE(QJX3dRender_AllocAndLoadTexResources(nullptr));

  TexFile two = MakeTex(8, 0, 4);  // 64 bytes of image, 32 of palette, no 4 x 4 part
  EXPECT_FALSE(QJX3dRender_ResTexIsLoaded(&two.block));
  EXPECT_TRUE(QJX3dRender_AllocAndLoadTexResources(&two.block));
  EXPECT_NE(two.block.texKey, 0u);
  EXPECT_EQ(two.block.tex4x4Key, 0u);
  EXPECT_NE(two.block.plttKey, 0u);
  EXPECT_TRUE(QJX3dRender_ResTexIsLoaded(&two.block));

  // The palette can't be had: the image's VRAM goes back and no key is set.
  std::vector<GfdPlttKey> taken;
  // Takes 32-byte pieces until none is left. 32 KB holds 1024 of them, one of which the first
  // block already has, so the next block's palette of the same size must fail.
  for (GfdPlttKey k; (k = QVS_GfdAllocPlttVram(0x20, FALSE, 0)) != 0;) taken.push_back(k);
  // Claims 0x1000 units, 32768 bytes of image, though TexFile carries only 0x400. This is sound
  // only because the load is refused; with a palette to be had, the copy would read past the
  // struct.
  TexFile third = MakeTex(0x1000, 0, 4);
  EXPECT_FALSE(QJX3dRender_AllocAndLoadTexResources(&third.block));
  EXPECT_EQ(third.block.texKey, 0u);
  EXPECT_EQ(third.block.plttKey, 0u);
  EXPECT_FALSE(QJX3dRender_ResTexIsLoaded(&third.block));
  // Asks for everything but the first block's 64 bytes in one piece, which couldn't be met if the
  // refused block still held its 32768.
  const GfdTexKey rest = QVS_GfdAllocTexVram(0x40000 - 0x40, FALSE, 0);
  EXPECT_NE(rest, 0u) << "all texture memory but the first block's is free again";
  QJX3dRender_DeleteSimpleManager();
}

TEST_F(Vram3D, AModelSetBindsOnlyToATextureBlock) {
  G3dRes res{};
  EXPECT_FALSE(QJX3dRender_BindModelSet(&res, nullptr));
}

} // namespace e_qjx_3d_test

#include "e/gfx_raw_res.h"

namespace e_qjx_3d_test {

// A texture file on heap 0: its header, one block offset, the texture block
// (64 bytes of image, 32 of palette, no 4 x 4 part) and its data.
void *TexFileOnHeap(u32 *size) {
  // The file header takes 16 bytes and the single block offset 4, so the texture block starts at
  // 20. The last 96 bytes are the 64 of image and 32 of palette.
  const u32 block = 20, data = sizeof(G3dTextureBlock);
  std::vector<u8> f(block + data + 96, 0);
  const u32 sig = G3D_SIG_BTX0, total = (u32)f.size();
  std::memcpy(&f[0], &sig, 4);
  std::memcpy(&f[8], &total, 4);
  const u16 table = 16, blocks = 1;
  std::memcpy(&f[12], &table, 2);
  std::memcpy(&f[14], &blocks, 2);
  std::memcpy(&f[16], &block, 4);
  G3dTextureBlock tex = {};
  const u32 blockSize = data + 96;
  std::memcpy(tex.reserved0 + 4, &blockSize, 4);
  // The offsets count from the texture block, not from the file: the image follows the block's
  // header and the palette follows the image.
  tex.texSize = 8, tex.plttSize = 4, tex.ofsTex = data, tex.ofsPlttData = data + 64;
  std::memcpy(&f[block], &tex, sizeof tex);
  void *p = Heap_Alloc(0, total);
  std::memcpy(p, f.data(), total);
  *size = total;
  return p;
}

TEST_F(Vram3D, TheRawManagerKeepsKeysAndCanDropAllButTheModelPart) {
  QJX3dRender_InitSimpleManager(0);
  // Two entries, just enough for the two files below, so the third request finds the manager full.
  QJX3dGfxRawResMan *m = QJX3dGfxRawResMan_Create(2, 0);
  ASSERT_NE(m, nullptr);
  u32 size = 0;
  void *whole = TexFileOnHeap(&size);
  // The part without textures still includes the texture block's own header; only the 96 bytes of
  // image and palette are left out.
  EXPECT_EQ(G3dResFileHeader_GetSizeWithoutTex(whole), 20 + sizeof(G3dTextureBlock));
  QJX_3DGfxResObj *kept = QJX3dGfxRawResMan_AllocObjAndKeys(m, whole, 1, 0, 0);
  ASSERT_NE(kept, nullptr);
  EXPECT_NE(QJX3dGfxRawResObj_GetTexKey(kept), 0u);
  EXPECT_EQ(QJX3dGfxRawResObj_GetTex4x4Key(kept), 0u) << "no 4 x 4 part, no key";
  EXPECT_NE(QJX3dGfxRawResObj_GetPlttKey(kept), 0u);
  QJX3dGfxRawResObj_LoadTex(kept);
  EXPECT_TRUE(QJX3dRender_ResTexIsLoaded(QJX3dGfxRawResObj_GetTex(kept)));
  // Despite its name the call leaves the VRAM alone. For an entry that wasn't split it counts one
  // failed check and changes nothing.
  QJX3dGfxRawResObj_FreeVramAndSecondaryHeader(kept);
  EXPECT_EQ(etest::gAsserts, 1u) << "a file kept whole has no part to drop";
  EXPECT_EQ(kept->fileReleased, 0u);

  void *full = TexFileOnHeap(&size);
  // The 1 after the id asks for the split: the leading part is copied into the raw entry and the
  // full file is kept apart until it is dropped.
  QJX_3DGfxResObj *split = QJX3dGfxRawResMan_AllocObjAndKeys(m, full, 2, 1, 0);
  ASSERT_NE(split, nullptr);
  EXPECT_EQ(split->fullFile, full);
  EXPECT_NE(split->raw->data, full) << "the raw entry holds a copy of the leading part";
  // Has to come before the drop below, because the image data is in the full file and not in the
  // copied leading part.
  QJX3dGfxRawResObj_LoadTex(split);
  const u32 key = QJX3dGfxRawResObj_GetTexKey(split);
  QJX3dGfxRawResObj_FreeVramAndSecondaryHeader(split);
  EXPECT_EQ(split->fileReleased, 1u);
  EXPECT_EQ(split->fullFile, nullptr);
  EXPECT_EQ(QJX3dGfxRawResObj_GetTexKey(split), key) << "the VRAM stays under the entry's keys";
  void *third = TexFileOnHeap(&size);
  EXPECT_EQ(QJX3dGfxRawResMan_AllocObj(m, third, 3, 0, 0), nullptr) << "no free entry";
  // A refused file remains the caller's and is freed here. The two accepted files aren't freed by
  // the test.
  Heap_Free(third);
  QJX3dGfxRawResMan_FreeObjById(m, 1);
  EXPECT_EQ(QJX3dGfxRawResMan_GetObjById(m, 1), nullptr);
  QJX3dGfxRawResMan_Destroy(m);
  // One piece of the full size fits only if the entry freed by its id and the one left to Destroy
  // both returned their keys.
  EXPECT_NE(QVS_GfdAllocTexVram(0x40000, FALSE, 0), 0u) << "every key went back: the whole texture memory is free";
  QJX3dRender_DeleteSimpleManager();
}

} // namespace e_qjx_3d_test

#include <algorithm>

#include "fx/fx_trig.h"
#include "g3d/g3d_glb.h"
#include "g3d/g3d_staging.h"
#include "g3d_resfix.h"

namespace e_qjx_3d_test {

// An easily recognised value, which the drawing test looks for among the sent words to tell that
// the shape was drawn.
constexpr u32 kMarker = 0xABCD0123;  // the shape's texture coordinate

// One model: its material, then its one shape, whose list sends the marker.
g3dfix::Model MarkedModel() {
  g3dfix::Model m("m", {"root"}, {g3dfix::Material("mat")});
  m.shapes = {{"tri", {0x22, kMarker}}};
  m.sbc = {4, 0, 5, 0, 1};
  return m;
}

class Model3D : public Vram3D {
 protected:
  void SetUp() override {
    Vram3D::SetUp();
    QVS_G3dInit();
    // A camera 16 units back on +z looking at the origin, a 90-degree view.
    QVS_G3dGlbPerspective(FX_SinIdx(0x2000), FX_CosIdx(0x2000), 4096 * 4 / 3, 4096, 4096 * 512);
    const VEC_Vec cam = {0, 0, 16 * 4096}, up = {0, 4096, 0}, target = {0, 0, 0};
    QVS_G3dGlbLookAt(&cam, &up, &target);
    MTX_Identity33(&identity_);
  }
  // The result points into the caller's bytes, so the file must stay alive as long as any set or
  // model taken from it.
  G3dRes *Res(g3dfix::Bytes &file) { return reinterpret_cast<G3dRes *>(file.data()); }
  MTX_Mtx33 identity_;
  const VEC_Vec one_ = {4096, 4096, 4096};
};

TEST_F(Model3D, AFilesFirstModelGetsTheRenderObject) {
  g3dfix::Bytes file = g3dfix::Bmd0({MarkedModel(), g3dfix::Model("second", {"root"}, {g3dfix::Material("mat")})});
  G3dRes *res = Res(file);
  G3dModel *model = nullptr;
  QVS_G3dRenderObj obj{};
  QJX3dRender_InitObjFromHeader(&obj, &model, &res);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model, QVS_G3dGetMdlByIdx(QVS_G3dGetMdlSet(res), 0));
  EXPECT_EQ(obj.resMdl, model);
  EXPECT_EQ(etest::gAsserts, 0u);

  // No model: the object stays as it was, the pointer says so, one failed check.
  g3dfix::Bytes empty = g3dfix::Bmd0({});
  G3dRes *none = Res(empty);
  // Filled with a pattern so that any write shows up in the comparison. model still points at the
  // first file's model, so reading null afterwards proves that the call wrote it.
  QVS_G3dRenderObj kept;
  std::memset(&kept, 0x5A, sizeof kept);
  const QVS_G3dRenderObj before = kept;
  QJX3dRender_InitObjFromHeader(&kept, &model, &none);
  EXPECT_EQ(model, nullptr);
  EXPECT_EQ(std::memcmp(&kept, &before, sizeof kept), 0);
  EXPECT_EQ(etest::gAsserts, 1u);
}

TEST_F(Model3D, ADrawSendsTheBaseTransformThenTheModelsCommands) {
  g3dfix::Bytes file = g3dfix::Bmd0({MarkedModel()});
  G3dRes *res = Res(file);
  G3dModel *model = nullptr;
  QVS_G3dRenderObj obj{};
  QJX3dRender_InitObjFromHeader(&obj, &model, &res);
  ASSERT_NE(model, nullptr);
  MTX_Mtx33 rot;
  MTX_RotY33(&rot, FX_SinIdx(0x4000), FX_CosIdx(0x4000));  // a quarter turn
  const VEC_Vec at = {1 * 4096, -2 * 4096, 3 * 4096}, scale = {2 * 4096, 4096 / 2, 3 * 4096};
  // Drops what the set-up and the object's creation sent, so the search covers the draw alone.
  etest::G3ListWords().clear();
  QJX3dRender_DrawModel(&obj, &at, &rot, &scale);
  // Commands are gathered before they are sent, so without the flush the log could lack the end of
  // the draw.
  PORT_QvsG3Flush();
  const std::vector<u32> &w = etest::G3ListWords();
  // The 4 x 3 product of rotation and translation, then the scale.
  std::vector<u32> base = {0x002A1B19};
  for (int i = 0; i < 9; i++) base.push_back((u32)rot.a[i]);
  for (FX_fx32 v : {at.x, at.y, at.z, scale.x, scale.y, scale.z}) base.push_back((u32)v);
  // Searches for the whole run in one piece, so the right values in another order or with words
  // between them don't match.
  const auto baseAt = std::search(w.begin(), w.end(), base.begin(), base.end());
  ASSERT_NE(baseAt, w.end()) << "the base rotation, translation and scale";
  const auto marker = std::find(w.begin(), w.end(), kMarker);
  ASSERT_NE(marker, w.end()) << "the model's shape";
  EXPECT_GT(marker, baseAt) << "the model is drawn under its base";
  EXPECT_EQ(std::count(w.begin(), w.end(), kMarker), 1);
}

TEST_F(Model3D, TheModelsBoxIsSeenOnlyWhereTheCameraLooksWithItsScale) {
  g3dfix::Model m = MarkedModel();
  // In units of 4096 to 1.0 this is a corner at -0.5 and a size of 1 on each axis. boxPosScale
  // multiplies it, so the big model reaches 4 units each way.
  const s16 box[6] = {-2048, -2048, -2048, 4096, 4096, 4096};  // a unit box round the origin
  std::copy(box, box + 6, m.box);
  m.boxPosScale = 4096;
  g3dfix::Model big = m;
  big.name = "big";
  big.boxPosScale = 8 * 4096;
  g3dfix::Bytes file = g3dfix::Bmd0({m, big});
  G3dModelSet *set = QVS_G3dGetMdlSet(Res(file));
  const G3dModel *unit = QVS_G3dGetMdlByIdx(set, 0), *scaled = QVS_G3dGetMdlByIdx(set, 1);
  const struct {
    VEC_Vec at;
    bool unitSeen, scaledSeen;
  } cases[] = {
      {{0, 0, 0}, true, true},               // straight ahead
      {{0, 0, 64 * 4096}, false, false},     // behind the camera
      {{200 * 4096, 0, 0}, false, false},    // far to the side
      {{-24 * 4096, 0, 0}, false, true},     // beside the left edge (x = -21.3): only 8 times as big reaches in
  };
  // The camera is 16 units from the origin, so the view is 16 * 4/3 = 21.3 wide to each side
  // there. At x = -24 the unit box ends at -23.5, outside, while the big one reaches -20 and is
  // seen.
  for (const auto &c : cases) {
    EXPECT_EQ(sub_0201F990(unit, &c.at, &identity_, &one_) != 0, c.unitSeen) << c.at.x << " " << c.at.z;
    EXPECT_EQ(sub_0201F990(scaled, &c.at, &identity_, &one_) != 0, c.scaledSeen) << c.at.x << " " << c.at.z;
  }
}

TEST_F(Model3D, ACallersBoxIsPlacedByItsCornerAndScaledInWholeUnits) {
  // The base rotation and scale the caller's box keeps from the last model test.
  const VEC_Vec origin = {0, 0, 0};
  g3dfix::Bytes file = g3dfix::Bmd0({MarkedModel()});
  // The call is made for what it leaves behind, not for its result: sub_0201FA34 is given only a
  // place and a box.
  sub_0201F990(QVS_G3dGetMdlByIdx(QVS_G3dGetMdlSet(Res(file)), 0), &origin, &identity_, &one_);
  const QJX3dBoxSpec wide = {25600, 4096, 4096, 0, 16, 1, 1};   // 6.25 units wide, 16 times: 100
  const QJX3dBoxSpec narrow = {25600, 4096, 4096, 0, 1, 1, 1};  // 6.25 units wide
  // The place is the box's corner, not its middle. At x = -100 the wide box runs to 0 and is seen;
  // centred it would end at -50, outside the left edge. The narrow one ends at -93.75.
  const struct {
    VEC_Vec at;
    const QJX3dBoxSpec *box;
    bool seen;
  } cases[] = {
      {{0, 0, 0}, &narrow, true},                  // in front of the camera
      {{-100 * 4096, 0, 0}, &wide, true},          // far left, reaching to the middle
      {{-100 * 4096, 0, 0}, &narrow, false},       // far left, ending there
      {{-50 * 4096, 0, 64 * 4096}, &wide, false},  // behind the camera
  };
  for (const auto &c : cases)
    EXPECT_EQ(sub_0201FA34(&c.at, c.box) != 0, c.seen) << c.at.x << " " << c.at.z << " " << c.box->scaleX;
}

} // namespace e_qjx_3d_test
