// Multi-cell sprites: loading through the upload tasks, slots, colour fades
// and tints, the mosaic, the spotted species' spots, files that lie, and
// the drawn quads with their order, depth, polygon ids, shadows and tags.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "g3d/g3d_glb.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "m2_test.h"
#include "mcss_fix.h"
#include "mi/mi_compress.h"
#include "romfix/romfix.h"
#include "hw/sim_frame.h"
#include "hw/g3sim.h"
#include "m2/main.h"
#include "m2/mcss.h"
#include "m2/palette_fade.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace mcss_test {
namespace {

// Each test's allocations are counted on this heap; kArc is the archive that holds the Members()
// set.
constexpr HeapID kHeap = 7;
constexpr u32 kArc = 12;
using namespace mcssfix;
// The only kinds of recorded geometry messages the tests look at, compared with the type field of
// each G3Seen entry.
enum : u32 { MSG_MTX_MODE = 5, MSG_TRANSLATE = 12, MSG_LOAD_44 = 13, MSG_LOAD_43 = 14, MSG_TEXCOORD = 20,
             MSG_POLY = 28, MSG_BEGIN = 35 };

// Loads the good set by default, so a test swaps in one lying member at a time. The parameters are
// not in the order of the struct: quads comes before multiAnims here but after it in MCSSLoadInfo,
// so Info(MULTI, QUADS, NO_SEQUENCE) replaces the multi-cell animations.
MCSSLoadInfo Info(u32 multi = MULTI, s32 quads = QUADS, u32 multiAnims = MULTI_ANIMS) {
  return {kArc, CHARS, PLTT, CELLS, ANIMS, multi, multiAnims, quads, 0};
}

struct Drawn {
  u32 poly;  // the polygon attribute word before the part's translation
  s32 x, y, z;
};

// The common fixture: four sprite slots on kHeap, with the recorded messages and tags emptied for
// each test. Uploads go through the vertical-blank task manager unless UseTaskManager() hands the
// system another one.
class Mcss : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    // Archive 11 holds the shadow palette at 355; archive 12 the sprite.
    ASSERT_TRUE(WriteArchives());
    SystemInit();
    QJLAppInit();
    GX_SetBankForTex(GX_VRAM_A | GX_VRAM_B);
    GX_SetBankForTexPltt(GX_VRAM_F);
    m2test::G3SeenMessages().clear();
    m2test::G3TagsSeen().clear();
    // Counted before the system exists, so the check in TearDown covers the system itself as well
    // as its sprites and tasks.
    blocks_ = QJL_HeapGetAllocationCount(kHeap);
    sys_ = MCSSSys_Create(4, kHeap);
  }
  void TearDown() override {
    // The pin and the tag switch outlive a test, and a failed ASSERT leaves the body early, so
    // both are put back here.
    SIM_VCountPin(-1);
    SIM_G3TagEnable(0);
    if (sys_) MCSSSys_Free(sys_);
    EXPECT_EQ(QJL_HeapGetAllocationCount(kHeap), blocks_) << "everything freed";
    // Deleted after the system, which was given this manager and may still have had tasks in it.
    if (mgr_) QJL_TCBMgrDelete(mgr_);
    M2Test::TearDown();
  }
  // One vertical blank inside the scan-line window (or at `line`).
  static void VBlank(int line = 195) {
    // The upload tasks read the scan line and work only within 192-200. The pin holds it still
    // while they run, and -1 releases it.
    SIM_VCountPin(line);
    QJL_TCBMgrUpdate(QJL_VBlankGetTCBMgr());
    SIM_VCountPin(-1);
  }
  // Two blanks are needed because the first uploads the characters and the second the palettes.
  // Returns null when the system refuses the sprite. After UseTaskManager() the blanks would not
  // run the load task, so those tests update mgr_ themselves.
  MCSS *Loaded(const MCSSLoadInfo &info = Info()) {
    MCSS *s = MCSSSys_Add(sys_, 0, 0, 0, &info);
    if (s) {
      VBlank();
      VBlank();
    }
    return s;
  }
  // The manager lives inside mem_, which must therefore keep its size until TearDown has deleted
  // the manager.
  void UseTaskManager() {
    mem_.resize(QJL_TCBMgrCalcAllocSize(8));
    mgr_ = QJL_TCBMgrCreate(8, mem_.data());
    MCSSSys_SetTCBManager(sys_, mgr_);
  }
  // Bank F starts at 0x90000 in the LCDC view of video memory, and a colour takes two bytes:
  // TexPltt(0x1000, 3) reads the two bytes at 0x91006.
  static u16 TexPltt(u32 addr, u32 i) {
    u16 c;
    std::memcpy(&c, s_HW_LCDC_VRAM + 0x90000 + addr + 2 * i, 2);
    return c;
  }
  // Banks A and B sit at the start of the LCDC view, so a texture address is the offset itself.
  static const u8 *Tex(u32 addr) { return s_HW_LCDC_VRAM + addr; }
  // The body and shadow parts of one draw, in drawing order.
  std::vector<Drawn> Draw() {
    // Emptied first, so that Count() after a Draw() sees the messages of that draw alone.
    m2test::G3SeenMessages().clear();
    MCSSSys_Draw(sys_);
    std::vector<Drawn> out;
    bool pending = false;
    u32 poly = 0;
    for (const m2test::G3Seen &m : m2test::G3SeenMessages()) {
      // A polygon attribute word opens a part and the next translation closes it. Translations
      // with no attribute word pending, such as the placement of the whole sprite, are passed
      // over.
      if (m.type == MSG_POLY) {
        poly = m.words[0];
        pending = true;
      } else if (m.type == MSG_TRANSLATE && pending) {
        // The words are recorded unsigned; the casts bring back negative values, so 0xFFFFFF00
        // becomes -256.
        out.push_back({poly, (s32)m.words[0], (s32)m.words[1], (s32)m.words[2]});
        pending = false;
      }
    }
    return out;
  }
  static u32 Count(u32 type) {
    u32 n = 0;
    for (const m2test::G3Seen &m : m2test::G3SeenMessages()) n += m.type == type;
    return n;
  }
  MCSSSys *sys_ = nullptr;
  QJL_TCBMgr *mgr_ = nullptr;
  std::vector<u8> mem_;
  u32 blocks_ = 0;
};

// Bits 24-29 of the attribute word are the polygon id and bits 16-20 the alpha: 0x011F0000 is id 1
// with alpha 31.
u32 PolyId(const Drawn &d) { return (d.poly >> 24) & 63; }
u32 Alpha(const Drawn &d) { return (d.poly >> 16) & 31; }

TEST_F(Mcss, UploadsWaitForTheScanLineWindowAndSlotsRunOut) {
  const MCSSLoadInfo info = Info();
  MCSS *a = MCSSSys_Add(sys_, 0, 0, 0, &info);
  ASSERT_NE(a, nullptr);
  // The width, the offset, the idle nodes and the stop flags come from the arguments the fixture
  // gives McssQuads: {40, 56, 3, 4}, {1, 0} and 0x5A. They can be read before any upload has run.
  EXPECT_EQ(MCSS_GetWidth(a), 40u);
  EXPECT_EQ(MCSS_GetOffsetY(a), 4u);
  EXPECT_EQ(MCSS_GetIdleNodeCount(a), 2u);
  EXPECT_EQ(MCSS_GetIdleNode(a, 0), 1u);
  EXPECT_EQ(MCSSSys_GetStopCellFlags(a), 0x5A);
  VBlank(100);
  EXPECT_EQ(a->loadTask != nullptr, true) << "outside lines 192-200 nothing happens";
  VBlank();
  EXPECT_FALSE(a->flags & MCSS_LOADED) << "the characters first, the rest at the next run";
  EXPECT_EQ(QVS_G2dGetImageLocation(&a->imageProxy, G2D_VRAM_TYPE_3DMAIN), 0x24000u);
  // Two texels share a byte, the left one in the low four bits, so byte 2 holds texel (4, 0) with
  // its colour 7.
  EXPECT_EQ(Tex(0x24000)[2], 0x07);
  EXPECT_EQ(Count(MSG_BEGIN), 0u);
  EXPECT_TRUE(Draw().empty()) << "not drawn before it is loaded";
  VBlank();
  EXPECT_TRUE(a->flags & MCSS_LOADED);
  EXPECT_EQ(a->loadTask, nullptr);
  EXPECT_EQ(QVS_G2dGetImagePaletteLocation(&a->paletteProxy, G2D_VRAM_TYPE_3DMAIN), 0x1000u);
  EXPECT_EQ(TexPltt(0x1000, 3), 0x103);
  EXPECT_EQ(TexPltt(0x1100, 0), 0x4444) << "the shadow palette";
  EXPECT_EQ(sys_->shadowPaletteTask, nullptr);

  MCSS *b = Loaded();
  // The second slot's picture lies 0x4000 bytes after the first, and its palette 0x20 bytes after,
  // which is 16 colours of two bytes.
  EXPECT_EQ(QVS_G2dGetImageLocation(&b->imageProxy, G2D_VRAM_TYPE_3DMAIN), 0x28000u);
  EXPECT_EQ(QVS_G2dGetImagePaletteLocation(&b->paletteProxy, G2D_VRAM_TYPE_3DMAIN), 0x1020u);
  ASSERT_NE(MCSSSys_Add(sys_, 0, 0, 0, &info), nullptr);
  ASSERT_NE(MCSSSys_Add(sys_, 0, 0, 0, &info), nullptr);
  // A refused sprite must also give back whatever was allocated before the refusal.
  const u32 before = QJL_HeapGetAllocationCount(kHeap);
  EXPECT_EQ(MCSSSys_Add(sys_, 0, 0, 0, &info), nullptr) << "all four slots taken";
  EXPECT_EQ(QJL_HeapGetAllocationCount(kHeap), before);
  MCSSSys_Remove(sys_, a);
  EXPECT_EQ(sys_->sprites[0], nullptr);
  // No blank has run since b was loaded, so three sprites still wait for their uploads when
  // TearDown frees the system; its count covers those pending tasks too.
  EXPECT_NE(MCSSSys_Add(sys_, 0, 0, 0, &info), nullptr) << "the freed slot is taken again";
}

TEST_F(Mcss, ATaskManagerUploadsAtItsNextRunWhateverTheLine) {
  // Set before the sprite is added, so that its load task goes to this manager.
  UseTaskManager();
  const MCSSLoadInfo info = Info();
  MCSS *s = MCSSSys_Add(sys_, 0, 0, 0, &info);
  VBlank();
  EXPECT_NE(s->loadTask, nullptr) << "the vertical blank does not run it";
  SIM_VCountPin(10);
  QJL_TCBMgrUpdate(mgr_);
  QJL_TCBMgrUpdate(mgr_);
  SIM_VCountPin(-1);
  EXPECT_TRUE(s->flags & MCSS_LOADED);
}

// The blend level each update uploads (-1: none), found by its colours.
class McssFade : public Mcss {
 protected:
  void SetUp() override {
    Mcss::SetUp();
    // With its own manager each update can be followed by exactly one task run, which ties every
    // upload to the update that asked for it.
    UseTaskManager();
    const MCSSLoadInfo info = Info();
    s_ = MCSSSys_Add(sys_, 0, 0, 0, &info);
    QJL_TCBMgrUpdate(mgr_);
    QJL_TCBMgrUpdate(mgr_);
  }
  // Finds the level by blending the 16 source colours at 0 to 16 and comparing all 32 bytes.
  // Returns -1 when the mark set by Run() is still there, and -2 when something was uploaded that
  // fits no level. The from colours must be those the fade blends from, or every upload gives -2.
  int Uploaded(const u16 *from, u16 colour) {
    if (TexPltt(0x1000, 1) == 0xDEAD) return -1;
    for (u8 level = 0; level <= 16; level++) {
      u16 b[16];
      BlendColors(from, b, 16, level, colour);
      if (std::memcmp(b, s_HW_LCDC_VRAM + 0x91000, 32) == 0) return level;
    }
    return -2;
  }
  std::vector<int> Run(u32 updates, const u16 *from, u16 colour) {
    std::vector<int> levels;
    for (u32 i = 0; i < updates; i++) {
      const u16 mark = 0xDEAD;
      // Overwrites colour 1 of the sprite's palette (0x90000 + 0x1000 + 2) before each update; an
      // upload replaces it, so a mark that survives means no upload.
      std::memcpy(s_HW_LCDC_VRAM + 0x91002, &mark, 2);
      MCSSSys_Update(sys_);
      QJL_TCBMgrUpdate(mgr_);
      levels.push_back(Uploaded(from, colour));
    }
    return levels;
  }
  MCSS *s_ = nullptr;
};

TEST_F(McssFade, EachLevelOnceAtItsPace) {
  struct Case {
    u8 from, to;
    s8 wait;
    std::vector<int> levels;
  };
  // A wait of n >= 0 moves one level and then lets n updates pass: wait 2 gives 0, -1, -1, 1. A
  // wait of -n moves n + 1 levels at every update: -2 takes 16 to 13 and then 10.
  const std::vector<Case> cases = {
      {0, 16, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
      {0, 16, -1, {0, 2, 4, 6, 8, 10, 12, 14, 16}},
      {0, 3, 2, {0, -1, -1, 1, -1, -1, 2, -1, -1, 3}},
      {16, 10, -2, {16, 13, 10}},
  };
  for (const Case &c : cases) {
    MCSS_StartFade(s_, c.from, c.to, c.wait, 0x7C00);
    // Runs exactly as many updates as there are expected entries, so the last one uploads the
    // target and the flag is checked straight after it.
    const std::vector<int> seen = Run((u32)c.levels.size(), s_->basePalette, 0x7C00);
    EXPECT_EQ(seen, c.levels) << (int)c.from << " to " << (int)c.to << " wait " << (int)c.wait;
    EXPECT_FALSE(MCSS_IsFading(s_)) << "cleared in the update that uploads the target";
  }
}

TEST_F(McssFade, ATintDuringAFadeIsShownByTheFade) {
  MCSS_StartFade(s_, 0, 4, 0, 0x7FFF);
  // Shows levels 0 and 1, so the tint arrives in mid-fade and the next run has to go on at 2, not
  // start again.
  Run(2, s_->basePalette, 0x7FFF);
  MCSS_BlendPalette(sys_, s_, 8, 0x001F);
  EXPECT_EQ(s_->blendTask, nullptr) << "the fade shows it";
  u16 tinted[16];
  BlendColors(s_->basePalette, tinted, 16, 8, 0x001F);
  EXPECT_EQ(std::memcmp(tinted, s_->blendedPalette, 32), 0);
  EXPECT_EQ(Run(3, tinted, 0x7FFF), (std::vector<int>{2, 3, 4})) << "the fade goes on from the tinted colours";
  // Without a fade the tint is uploaded; a reset uploads the loaded colours.
  MCSS_BlendPalette(sys_, s_, 16, 0x03E0);
  QJL_TCBMgrUpdate(mgr_);
  EXPECT_EQ(TexPltt(0x1000, 5), 0x03E0);
  MCSS_ResetPalette(sys_, s_);
  QJL_TCBMgrUpdate(mgr_);
  EXPECT_EQ(TexPltt(0x1000, 5), 0x105);
  EXPECT_FALSE(s_->flags & MCSS_TINTED);
}

TEST_F(Mcss, AFadeThroughTheVerticalBlankAndALoopedSequence) {
  MCSS *s = Loaded();
  // A wait of -15 moves 16 levels at a time: the first update asks for level 0 and the second for
  // 16, while the upload of the first is still pending.
  MCSS_StartFade(s, 0, 16, -15, 0x001F);
  MCSSSys_Update(sys_);
  VBlank(100);
  EXPECT_EQ(TexPltt(0x1000, 2), 0x102) << "level 0, waiting for the window";
  MCSSSys_Update(sys_);
  VBlank();
  EXPECT_EQ(TexPltt(0x1000, 2), 0x001F) << "the later level replaced the pending one";
  EXPECT_FALSE(MCSS_IsFading(s));
  EXPECT_EQ(s->fadeTask, nullptr);

  EXPECT_EQ(MCSS_GetSequenceCount(s), 2u);
  MCSS_SetAnimation(s, 1);
  MCSS_SetLoopAnimation(s);
  std::vector<u16> frames;
  for (int i = 0; i < 6; i++) {
    MCSSSys_Update(sys_);
    frames.push_back(QVS_G2dGetAnimCtrlCurrentFrame(&s->mcAnim.animCtrl));
  }
  // The frames last two updates each, and the first reading comes after one step, so frame 0 is
  // seen once at the start but twice after the restart.
  EXPECT_EQ(frames, (std::vector<u16>{0, 1, 1, 0, 0, 1})) << "the end requests a restart, the next update makes it";
  MCSS_PauseAnimation(s);
  MCSS_FreezeAnimation(s);
  EXPECT_EQ(MCSS_IsPaused(s), 3u);
  // Two updates are needed: a running sequence would show frame 1 once more and only then return
  // to 0, so a single update would prove nothing.
  MCSSSys_Update(sys_);
  MCSSSys_Update(sys_);
  EXPECT_EQ(QVS_G2dGetAnimCtrlCurrentFrame(&s->mcAnim.animCtrl), 1u);
  MCSS_SetAnimation(s, 7);  // no such sequence: nothing steps or draws
  MCSSSys_Update(sys_);
  EXPECT_TRUE(Draw().empty());
}

TEST_F(Mcss, AMosaicReloadsThePictureInBlocks) {
  MCSS *s = Loaded();
  MCSS_SetMosaic(sys_, s, 0);
  EXPECT_TRUE(s->flags & MCSS_LOADED) << "the same level reloads nothing";
  EXPECT_EQ(s->loadTask, nullptr);
  // Level n makes blocks of n + 1 texels a side, so level 2 gives the 3 x 3 blocks checked below.
  MCSS_SetMosaic(sys_, s, 2);
  EXPECT_FALSE(s->flags & MCSS_LOADED);
  EXPECT_TRUE(Draw().empty()) << "not drawn until the new picture is up";
  VBlank();
  EXPECT_TRUE(s->flags & MCSS_LOADED) << "with a mosaic all in one run";
  EXPECT_EQ(MCSS_GetMosaic(s), 2u);
  // Blocks of 3 x 3 from the region's corner: the first non-zero texel in
  // row order fills its block; (4, 0) colours the block of texels 3-5.
  const u8 *t = Tex(0x24000);
  for (u32 y = 0; y < 3; y++) {
    // Byte 0 holds texels 0 and 1, byte 1 texels 2 and 3, byte 2 texels 4 and 5. The edge between
    // the two blocks therefore falls inside byte 1: 5 in its low half, 7 in its high half.
    EXPECT_EQ(t[y * 128], 0x55) << y;
    EXPECT_EQ(t[y * 128 + 1] & 0x0F, 0x5) << y;
    EXPECT_EQ(t[y * 128 + 1] >> 4, 0x7) << y;
    EXPECT_EQ(t[y * 128 + 2], 0x77) << y;
  }
  EXPECT_EQ(t[3 * 128], 0x00);
  // Levels above 15 are held at 15.
  MCSS_SetMosaic(sys_, s, 40);
  EXPECT_EQ(MCSS_GetMosaic(s), 15u);
}

TEST_F(Mcss, TheSpottedSpeciesGetsItsSpotsOnce) {
  // The kit's pattern 0 starts with (8, 8) and (20, 9).
  std::vector<u8> pixels(128 * 64, 0x22);
  G2dCharacterData chars{};
  chars.pRawData = pixels.data();
  chars.szByte = (u32)pixels.size();
  MCSSLoadWork work{};
  work.chars = &chars;
  MCSSLoadInfo info = Info();
  EXPECT_EQ(MCSS_TorofeLoadCallback(&info, &work, 0x88888888), 1);
  EXPECT_EQ(pixels, std::vector<u8>(128 * 64, 0x22)) << "another creature's picture";
  // The callback knows the species by its quad file number. It returns 1 whether or not it draws,
  // so only the pixels tell the two cases apart.
  info.quadFile = 6548;
  EXPECT_EQ(MCSS_TorofeLoadCallback(&info, &work, 0x88888888), 1);
  // A spot adds 5 to a colour from 1 to 3, so 2 becomes 7 in the low half and the texel beside it
  // stays 2.
  EXPECT_EQ(pixels[8 * 128 + 4], 0x27) << "(8, 8): the low texel";
  EXPECT_EQ(pixels[48 * 128 + 4], 0x27) << "and 40 rows below";
  EXPECT_EQ(pixels[9 * 128 + 10], 0x27);
  std::fill(pixels.begin(), pixels.end(), 0x44);
  MCSS_DrawTorofeSpots(pixels.data(), (u32)pixels.size(), 0x00000089);
  EXPECT_EQ(pixels[8 * 128 + 4], 0x44) << "colours other than 1-3 stay";
  std::fill(pixels.begin(), pixels.end(), 0x11);
  // The lowest byte of the value shifts the first spot: 0x88 leaves it at (8, 8), while 0x89 moves
  // it one texel right. That is the high half of the same byte, hence 0x61 from 0x11.
  MCSS_DrawTorofeSpots(pixels.data(), (u32)pixels.size(), 0x00000089);
  EXPECT_EQ(pixels[8 * 128 + 4], 0x61) << "(9, 8): the high texel";

  // Installed, the callback serves the next load only.
  static u32 calls;
  calls = 0;
  MCSSSys_SetLoadCallback(sys_, [](const MCSSLoadInfo *, MCSSLoadWork *, u32 w) -> BOOL {
    calls += w;
    return 1;
  }, 1);
  Loaded();
  Loaded();
  EXPECT_EQ(calls, 1u);
}

TEST_F(Mcss, FilesThatLieLoadNothing) {
  // In turn: a quad file that claims three records and holds two, a multi-cell whose nodes lie
  // past its block, and an animation bank with no sequences.
  for (const MCSSLoadInfo &info : {Info(MULTI, QUADS_SHORT), Info(MULTI_BAD), Info(MULTI, QUADS, NO_SEQUENCE)}) {
    const u32 before = QJL_HeapGetAllocationCount(kHeap);
    EXPECT_EQ(MCSSSys_Add(sys_, 0, 0, 0, &info), nullptr);
    EXPECT_EQ(QJL_HeapGetAllocationCount(kHeap), before);
  }
  EXPECT_EQ(sys_->sprites[0], nullptr);
  // Reloaded from damaged files, a sprite keeps its slot but nothing to
  // step, fade or draw, until files that hold load again.
  MCSS *s = Loaded();
  // Leaves a fade running, so the failed reload also has to deal with work in progress.
  MCSS_StartFade(s, 0, 16, 0, 0);
  const MCSSLoadInfo bad = Info(MULTI_BAD), good = Info();
  MCSS_Reload(sys_, s, &bad);
  MCSS_SetAnimation(s, 1);  // the living look asks for a sequence: no banks to bind
  MCSSSys_Update(sys_);
  MCSS_BlendPalette(sys_, s, 4, 0);
  EXPECT_TRUE(Draw().empty());
  EXPECT_EQ(sys_->sprites[0], s);
  MCSS_Reload(sys_, s, &good);
  VBlank();
  VBlank();
  // Three parts, each with a body and a shadow.
  EXPECT_EQ(Draw().size(), 6u);
}

TEST_F(Mcss, PartsInOrderWithDepthsPolygonIdsAndShadows) {
  MCSS *s = Loaded();
  // Nodes 0 (cell 0: part A) and 1 (cell 1: parts B, A): body then shadow.
  std::vector<Drawn> d = Draw();
  ASSERT_EQ(d.size(), 6u);
  EXPECT_EQ(Count(MSG_BEGIN), 6u);
  const s32 px = 256;  // one pixel in world units
  EXPECT_EQ(d[0].x, (0 + 8) * px);
  // The node's y of -4 counts downwards and the world's y upwards, so the sign turns. In x only
  // the node's 8 appears, without the 16 by which the sequence moves the sprite.
  EXPECT_EQ(d[0].y, 4 * px);
  for (u32 i = 0; i < 3; i++) {
    EXPECT_EQ(d[2 * i].z, -256 * (s32)i) << "opaque: stepping away";
    EXPECT_EQ(PolyId(d[2 * i]), 0u);
    EXPECT_EQ(Alpha(d[2 * i]), 31u);
    EXPECT_EQ(d[2 * i + 1].z, 0) << "shadows at depth 0";
    // The hardware does not blend translucent polygons over others of the same id, so overlapping
    // shadows that share id 1 do not darken each other.
    EXPECT_EQ(PolyId(d[2 * i + 1]), 1u);
    EXPECT_EQ(Alpha(d[2 * i + 1]), 15u) << "half the sprite's alpha";
  }
  // Translucent: nodes backwards, ids by node, stepping towards the camera.
  MCSS_SetAlpha(s, 20);
  d = Draw();
  ASSERT_EQ(d.size(), 6u);
  EXPECT_EQ(d[0].x, 0) << "node 1 first";
  EXPECT_EQ(d[4].x, 8 * px);
  EXPECT_EQ((std::vector<u32>{PolyId(d[0]), PolyId(d[2]), PolyId(d[4])}), (std::vector<u32>{1, 1, 0}));
  EXPECT_EQ((std::vector<s32>{d[0].z, d[2].z, d[4].z}), (std::vector<s32>{0, 256, 512}));
  EXPECT_EQ(Alpha(d[1]), 10u);
  // Reversed with a cell depth: parts A before B, steps of 100.
  MCSS_SetAlpha(s, 31);
  MCSS_SetReverse(s, TRUE);
  MCSSSys_SetCellDepth(sys_, 100);
  d = Draw();
  ASSERT_EQ(d.size(), 6u);
  EXPECT_EQ((std::vector<s32>{d[0].z, d[2].z, d[4].z}), (std::vector<s32>{0, 100, 200}));
  // No shadow, or a shadow alpha of 0: bodies only.
  MCSS_SetNoShadow(s, TRUE);
  EXPECT_EQ(Draw().size(), 3u);
  // The shadow is allowed again first, so that its alpha of 0 alone accounts for the missing
  // shadows.
  MCSS_SetNoShadow(s, FALSE);
  MCSS_SetShadowAlpha(s, 0);
  EXPECT_EQ(Draw().size(), 3u);
  MCSS_Hide(s);
  EXPECT_TRUE(Draw().empty());
}

TEST_F(Mcss, OrthoNeedsTheSpritesLeaveAndMirroringFlipsTheTexture) {
  MCSS *s = Loaded();
  // The system and the sprite must both allow the orthographic projection; turning it off on
  // either side keeps the sprite in perspective.
  MCSSSys_EnableOrtho(sys_);
  MCSS_DisableOrtho(s);
  Draw();
  EXPECT_EQ(Count(MSG_LOAD_44), 0u) << "drawn in perspective: no orthographic projection";
  MCSS_EnableOrtho(s);
  std::vector<Drawn> d = Draw();
  EXPECT_EQ(Count(MSG_LOAD_44), 3u) << "one projection per part";
  // The orthographic steps are 1024, four times those in perspective; the near setting brings them
  // back to 256.
  EXPECT_EQ((std::vector<s32>{d[0].z, d[2].z, d[4].z}), (std::vector<s32>{0, -1024, -2048}));
  MCSSSys_SetOrthoNear(sys_, TRUE);
  d = Draw();
  EXPECT_EQ(d[2].z, -256);
  MCSSSys_DisableOrtho(sys_);

  const VEC_Vec mirror = {-F1, F1, F1};
  // A negative x scale mirrors the sprite. Cell 0's span of 0 to 32 then becomes 480 to 512,
  // counted back from 512.
  MCSS_SetScale(s, &mirror);
  Draw();
  std::vector<u32> sCoords;
  for (const m2test::G3Seen &m : m2test::G3SeenMessages())
    if (m.type == MSG_TEXCOORD) sCoords.push_back((m.words[0] & 0xFFFF) >> 4);
  // Six quads of four corners. Entry 4 is thus the first corner of the second quad, the shadow of
  // the first part.
  ASSERT_EQ(sCoords.size(), 24u);
  EXPECT_EQ(sCoords[0], 512u - 0 - 32) << "cell 0's body";
  EXPECT_EQ(sCoords[4], 480u) << "its shadow keeps the mirrored coordinates";
  EXPECT_EQ(sCoords[2], 512u);
}

TEST_F(Mcss, TheShadowIgnoresThePositionOffsetInY) {
  const MCSSLoadInfo info = Info();
  MCSS *s = MCSSSys_Add(sys_, F1, 2 * F1, 3 * F1, &info);
  VBlank();
  VBlank();
  const VEC_Vec off = {0, 5 * F1, 0};
  MCSS_SetPositionOffset(s, &off);
  Draw();
  // The body's and the shadow's placements follow their look-at loads.
  std::vector<std::vector<u32>> placed;
  bool after = false;
  for (const m2test::G3Seen &m : m2test::G3SeenMessages()) {
    if (m.type == MSG_LOAD_43) after = true;
    else if (m.type == MSG_TRANSLATE && after) {
      placed.push_back(m.words);
      after = false;
    }
  }
  // The three parts share one placement for the bodies and one for the shadows.
  ASSERT_EQ(placed.size(), 2u);
  // The body stands at 2.0 + 5.0 = 7.0; the shadow stays at the sprite's own 2.0, so a sprite
  // raised by its offset leaves its shadow on the ground.
  EXPECT_EQ((s32)placed[0][1], 7 * F1);
  EXPECT_EQ((s32)placed[1][1], 2 * F1) << "shadow offset 0 in y";
  EXPECT_EQ((s32)placed[1][2], 3 * F1 - F1) << "and -1.0 in z";
}

TEST_F(Mcss, QuadsAreTaggedWithSpriteNodeAndCell) {
  MCSS *s = Loaded();
  SIM_G3TagEnable(1);
  m2test::G3TagsSeen().clear();
  Draw();
  const std::vector<m2test::G3TagSeen> &t = m2test::G3TagsSeen();
  // Each part sets three tags, for the body, the clearing and the shadow, and one empty tag ends
  // the draw: 10 in all. Entry 3 is therefore the body of node 1's first part.
  ASSERT_EQ(t.size(), 3u * 3 + 1);
  const u32 id = SIM_G3TagId(s);
  const G2dMultiCellData *mc = QVS_G2dGetMultiCellDataByIdx(s->mcBank, 0);
  // The sprite's id is combined with one bit that tells what the quad is: 0x4000000 for a body,
  // 0x2000000 for a shadow.
  EXPECT_EQ(t[0].a, id | 0x4000000u);
  EXPECT_EQ(t[0].b, SIM_G3TagId(&mc->pHierDataArray[0]));
  EXPECT_EQ(t[0].c, 0u);
  EXPECT_EQ(t[1].a, 0u) << "cleared after the body";
  EXPECT_EQ(t[2].a, id | 0x2000000u);
  EXPECT_EQ(t[3].b, SIM_G3TagId(&mc->pHierDataArray[1]));
  EXPECT_EQ(t[3].c, 1u);
  EXPECT_EQ(t.back().a, 0u) << "the draw ends with an empty tag";
}

}  // namespace

} // namespace mcss_test
