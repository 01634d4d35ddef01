// Multi-cell sprites from the kit's archives: the upload in the vertical
// blank, the drawn quads (node order, depth, polygon ids, shadows, the
// frame's move, mirroring), cell data that lies, nodes naming cells the
// file lacks, the mosaic kept inside the slot, the sprite's fade, and the
// loaders of party creatures and trainers with the spotted species' spots.
#include <cstring>
#include <string>
#include <vector>

#include "creature_test.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "hw/sim_frame.h"
#include "kit_clact.h"
#include "m1_g3d_test.h"
#include "hw/g3sim.h"
#include "m1/g3d_camera.h"
#include "m1/g3d_sys.h"
#include "m1/mcss.h"
#include "m1/tcb.h"

using namespace QZ_NS;

namespace m1_mcss_test {

using romfix::Bytes;
enum : u32 { MSG_SCALE = 11, MSG_TRANSLATE = 12, MSG_MULT44 = 17, MSG_TEXCOORD = 20, MSG_POLY = 28 };
constexpr s32 T = 4096;

MCSSLoadParams KitParams() {
  using namespace m1kit;
  return {4, kMcssChars, kMcssPalette, kMcssCells, kMcssCellAnims, kMcssMultiCells, kMcssMultiCellAnims,
          kMcssCellData, 0};
}

// One drawn part: the polygon attribute and the translation after it.
struct Part {
  u32 poly;
  s32 x, y, z;
  u32 Id() const { return (poly >> 24) & 63; }
  u32 Alpha() const { return (poly >> 16) & 31; }
};

class Mcss : public m1test::CreatureTest {
 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    GX_SetBankForTex(GX_VRAM_A | GX_VRAM_B);
    GX_SetBankForTexPltt(GX_VRAM_F);
    QJL_G3DSysCreate(0, 1, 0, 1, 0, 0, nullptr);
    const VEC_Vec pos = {0, 0x8000, 0x40000}, up = {0, T, 0}, target = {0, 0, 0};
    camera_ = QJL_G3DCameraCreate(0, 2896, 2896, 5461, 0, T, 0x100000, 0, &pos, &up, &target, 0);
    QJL_G3DCameraFlush(camera_);
    blocks_ = QJL_HeapGetAllocationCount(0);
    sys_ = MCSSSys_Create(4, 0);
  }
  void TearDown() override {
    SIM_VCountPin(-1);
    SIM_G3TagEnable(0);
    MCSSSys_Free(sys_);
    EXPECT_EQ(QJL_HeapGetAllocationCount(0), blocks_) << "every block given back";
    QJL_G3DCameraFree(camera_);
    QJL_G3DSysFree();
    CreatureTest::TearDown();
  }
  // Archive 4 as the kit makes it, with `change` applied to its members.
  template <class F> static void KitArchiveWith(F change) {
    std::vector<Bytes> m;
    m1kit::McssPictureMembers(m);
    change(m);
    ASSERT_TRUE(romfix::WriteFile(romfix::ArchivePath(4), romfix::Varc(m)));
  }
  static void VBlank(int line = 195) {
    SIM_VCountPin(line);
    QJL_TCBMgrUpdate(QJL_VBlankGetTCBMgr());
    SIM_VCountPin(-1);
  }
  MCSS *Uploaded(const MCSSLoadParams &p = KitParams()) {
    MCSS *s = MCSSSys_Add(sys_, 0, 0, 0, &p);
    VBlank();
    VBlank();
    return s;
  }
  static const u8 *Tex(u32 at) { return s_HW_LCDC_VRAM + sSimVramLcdcOffset[0] + at; }
  static u16 TexPltt(u32 at) {
    u16 c;
    std::memcpy(&c, s_HW_LCDC_VRAM + sSimVramLcdcOffset[5] + at, 2);
    return c;
  }
  // The sprite and shadow parts of one draw, in drawing order.
  std::vector<Part> Draw() {
    m1test::G3SeenMessages().clear();
    MCSSSys_Draw(sys_);
    std::vector<Part> out;
    bool open = false;
    u32 poly = 0;
    for (const m1test::G3Seen &m : m1test::G3SeenMessages()) {
      if (m.type == MSG_POLY) {
        poly = m.words[0];
        open = true;
      } else if (m.type == MSG_TRANSLATE && open) {
        out.push_back({poly, (s32)m.words[0], (s32)m.words[1], (s32)m.words[2]});
        open = false;
      }
    }
    return out;
  }
  static std::vector<u32> Seen(u32 type) { return m1test::G3Words(type); }
  QJL_G3DCamera *camera_ = nullptr;
  MCSSSys *sys_ = nullptr;
  u32 blocks_ = 0;
};

TEST_F(Mcss, TheKitSpriteUploadsInTheBlankTextureFirst) {
  const MCSSLoadParams p = KitParams();
  MCSS *s = MCSSSys_Add(sys_, 0, 0, 0, &p);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(MCSS_GetWidth(s), 40u);
  EXPECT_EQ(MCSS_GetHeight(s), 56u);
  EXPECT_EQ(MCSS_GetOffsetX(s), 3u);
  EXPECT_EQ(MCSS_GetOffsetY(s), 4u);
  EXPECT_EQ(MCSS_GetIdleNodeCount(s), 1u);
  EXPECT_EQ(MCSS_GetIdleNode(s, 0), 1u);
  EXPECT_EQ(MCSS_GetIdleNode(s, 1), 0u) << "past the trailer's count";
  EXPECT_EQ(MCSSSys_GetStopCellFlags(s), 0x5A);
  EXPECT_EQ(MCSS_GetSequenceCount(s), 1u);
  VBlank(100);
  EXPECT_NE(s->loadTask, nullptr) << "outside lines 192-200 the task waits";
  EXPECT_EQ(TexPltt(MCSS_SHADOW_PLTT_AT), 0) << "the shadow palette waits too";
  VBlank();
  EXPECT_EQ(Tex(MCSS_TEX_BASE)[0], 0x51) << "the characters in the slot's texture";
  EXPECT_EQ(TexPltt(MCSS_SHADOW_PLTT_AT), m1kit::kMcssShadowColour);
  EXPECT_FALSE(s->flags & MCSS_FLAG_UPLOADED) << "the palette follows at the next run";
  EXPECT_TRUE(Draw().empty()) << "nothing is drawn before the upload";
  VBlank();
  EXPECT_TRUE(s->flags & MCSS_FLAG_UPLOADED);
  EXPECT_EQ(s->loadTask, nullptr);
  EXPECT_EQ(TexPltt(MCSS_PLTT_BASE + 2), 0x101);
  EXPECT_EQ(Draw().size(), 6u) << "three rectangles and their shadows";
  // The next slot's texture and palette lie one slot further on; it reads
  // through the system's open archive.
  MCSSSys_OpenArc(sys_, 4);
  MCSS *second = Uploaded();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(QVS_G2dGetImageLocation(&second->imageProxy, G2D_VRAM_TYPE_3DMAIN), MCSS_TEX_BASE + MCSS_TEX_SLOT);
  EXPECT_EQ(QVS_G2dGetImagePaletteLocation(&second->plttProxy, G2D_VRAM_TYPE_3DMAIN),
            MCSS_PLTT_BASE + MCSS_PLTT_SLOT);
  for (int i = 0; i < 2; i++) EXPECT_NE(MCSSSys_Add(sys_, 0, 0, 0, &p), nullptr);
  EXPECT_EQ(MCSSSys_Add(sys_, 0, 0, 0, &p), nullptr) << "every slot in use";
}

// Node 0 (cell 0) sits at (8, -4) texels, node 1 (cell 1, with an overlay)
// at the origin: opaque draws first to last with falling depth and id 0;
// translucent or reversed last to first with rising depth; translucent
// gives each node its own id; a reversed sprite draws the overlay after.
TEST_F(Mcss, NodesInOrderWithDepthPolygonIdsAndShadows) {
  struct Case {
    const char *name;
    u8 alpha;
    bool reverse;
    std::vector<std::array<s32, 3>> parts;  // polygon id, x, z of each sprite part
  } cases[] = {
      {"opaque", 31, false, {{0, 2048, 0}, {0, 0, -256}, {0, 0, -512}}},
      {"translucent", 12, false, {{1, 0, 0}, {1, 0, 256}, {0, 2048, 512}}},
      {"reversed", 31, true, {{0, 0, 0}, {0, 0, 256}, {0, 2048, 512}}},
  };
  MCSS *s = Uploaded();
  ASSERT_NE(s, nullptr);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    MCSS_SetAlpha(s, c.alpha);
    MCSS_SetReverse(s, c.reverse);
    const std::vector<Part> d = Draw();
    ASSERT_EQ(d.size(), 2 * c.parts.size());
    for (size_t i = 0; i < c.parts.size(); i++) {
      const Part &body = d[2 * i], &shadow = d[2 * i + 1];
      EXPECT_EQ(body.Id(), (u32)c.parts[i][0]) << i;
      EXPECT_EQ(body.Alpha(), c.alpha) << i;
      EXPECT_EQ(body.x, c.parts[i][1]) << i;
      EXPECT_EQ(body.y, c.parts[i][1] ? 1024 : 0) << i;
      EXPECT_EQ(body.z, c.parts[i][2]) << i;
      EXPECT_EQ(shadow.Id(), 1u) << i;
      EXPECT_EQ(shadow.Alpha(), c.alpha / 2u) << "half the sprite's alpha";
      EXPECT_EQ(shadow.z, 0) << i;
    }
  }
  // The translucent order's overlay comes first: its texture starts at s 48.
  MCSS_SetAlpha(s, 12);
  MCSS_SetReverse(s, FALSE);
  Draw();
  EXPECT_EQ(Seen(MSG_TEXCOORD)[0] & 0xFFFF, 48u * 16);
  MCSS_SetNoShadow(s, 1);
  EXPECT_EQ(Draw().size(), 3u) << "no shadows";
  MCSS_Hide(s);
  EXPECT_TRUE(Draw().empty());
}

// The sequence's frame moves the sprite 4 texels left: its translation
// after the billboard is (-4 << 8) scaled by the offset scale.
TEST_F(Mcss, TheFrameMovesTheSpriteFourTexelsLeft) {
  ASSERT_NE(Uploaded(), nullptr);
  for (FX_fx32 scale : {T, 2 * T}) {
    MCSSSys_SetOffsetScale(sys_, scale);
    Draw();
    const std::vector<m1test::G3Seen> &seen = m1test::G3SeenMessages();
    size_t k = 0;
    while (k < seen.size() && seen[k].type != MSG_MULT44) k++;
    ASSERT_LT(k + 1, seen.size());
    ASSERT_EQ(seen[k + 1].type, (u32)MSG_TRANSLATE);
    EXPECT_EQ((s32)seen[k + 1].words[0], -4 * 256 * scale / T);
    EXPECT_EQ((s32)seen[k + 1].words[1], 0);
  }
}

// A negative x scale mirrors: each quad's cell scale is negated and its
// texture s taken from the far edge (512 texels less s and width); the
// shadow keeps the unmirrored placement with the same coordinates.
TEST_F(Mcss, AMirroredSpriteSamplesItsTexelsFromTheFarEdge) {
  MCSS *s = Uploaded();
  ASSERT_NE(s, nullptr);
  const VEC_Vec mirror = {-T, T, T};
  MCSS_SetScale(s, &mirror);
  Draw();
  const std::vector<u32> tex = Seen(MSG_TEXCOORD);
  ASSERT_EQ(tex.size(), 24u);
  const u32 farEdge = (0x200000 - 32 * T) >> 8;  // cell 0: s 0, 32 wide
  EXPECT_EQ(tex[0] & 0xFFFF, farEdge) << "the sprite's quad";
  EXPECT_EQ(tex[4] & 0xFFFF, farEdge) << "its shadow's";
  EXPECT_EQ(tex[2] & 0xFFFF, (farEdge + 32 * 16) & 0xFFFF);
  std::vector<s32> scalesX;
  for (const m1test::G3Seen &m : m1test::G3SeenMessages())
    if (m.type == MSG_SCALE) scalesX.push_back((s32)m.words[0]);
  // The sprite matrix, its shadow matrix, then per part: cell scale and
  // size for the sprite, the same for the shadow.
  ASSERT_EQ(scalesX.size(), 2u + 3 * 4);
  EXPECT_EQ(scalesX[0], -T);
  EXPECT_EQ(scalesX[2], -T) << "the cell placed mirrored";
  EXPECT_EQ(scalesX[4], T) << "the shadow's cell unmirrored";
}

// With tagging on, each part is tagged with its sprite (sprite or shadow
// part), its node and its cell, and the tag is cleared before the
// projection comes back and after the draw.
TEST_F(Mcss, PartsAreTaggedWithSpriteNodeAndCell) {
  MCSS *s = Uploaded();
  ASSERT_NE(s, nullptr);
  SIM_G3TagEnable(1);
  m1test::G3TagsSeen().clear();
  Draw();
  const G2dMultiCellData *frame = QVS_G2dGetMultiCellDataByIdx(s->mcBank, 0);
  ASSERT_NE(frame, nullptr);
  // The ids the draw was given (handed out only while tagging is on).
  const u32 sprite = SIM_G3TagId(s), node0 = SIM_G3TagId(&frame->pHierDataArray[0]),
            node1 = SIM_G3TagId(&frame->pHierDataArray[1]);
  SIM_G3TagEnable(0);
  EXPECT_NE(sprite, 0u);
  const std::vector<m1test::G3TagSeen> &tags = m1test::G3TagsSeen();
  ASSERT_EQ(tags.size(), 3u * 3 + 1);
  const u32 want[10][3] = {{sprite | 0x4000000, node0, 0}, {0, 0, 0}, {sprite | 0x2000000, node0, 0},
                           {sprite | 0x4000000, node1, 1}, {0, 0, 0}, {sprite | 0x2000000, node1, 1},
                           {sprite | 0x4000000, node1, 1}, {0, 0, 0}, {sprite | 0x2000000, node1, 1},
                           {0, 0, 0}};
  for (size_t i = 0; i < tags.size(); i++) {
    EXPECT_EQ(tags[i].a, want[i][0]) << i;
    EXPECT_EQ(tags[i].b, want[i][1]) << i;
    EXPECT_EQ(tags[i].c, want[i][2]) << i;
  }
}

TEST_F(Mcss, CellDataThatLiesLoadsNothing) {
  struct Case {
    const char *name;
    void (*change)(Bytes &);
  } cases[] = {
      {"a count past the file", [](Bytes &b) { romfix::Put32(b, 0, 3); }},
      {"a huge count", [](Bytes &b) { romfix::Put32(b, 0, 0x10000000); }},
      {"idle nodes past the end", [](Bytes &b) { b[12 + 2 * 48] = 200; }},
      {"no trailer", [](Bytes &b) { b.resize(12 + 2 * 48 + 1); }},
      {"shorter than its header", [](Bytes &b) { b.resize(8); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    KitArchiveWith([&](std::vector<Bytes> &m) { c.change(m[m1kit::kMcssCellData]); });
    const u32 before = QJL_HeapGetAllocationCount(0);
    const MCSSLoadParams p = KitParams();
    testing::internal::CaptureStderr();
    EXPECT_EQ(MCSSSys_Add(sys_, 0, 0, 0, &p), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("archive 4, member 28"), std::string::npos) << err;
    EXPECT_EQ(QJL_HeapGetAllocationCount(0), before) << "nothing kept";
  }
}

TEST_F(Mcss, ANodeNamingACellPastTheFileDrawsNothingForIt) {
  KitArchiveWith([](std::vector<Bytes> &m) {
    m[m1kit::kMcssCellData] = romfix::McssQuads({{0, 0, 32 * T, 16 * T, 0, 0, 0, 0, 0, 0, 0, 0}}, {40, 56, 0, 0}, {});
  });
  ASSERT_NE(Uploaded(), nullptr);
  const std::vector<Part> d = Draw();
  ASSERT_EQ(d.size(), 2u) << "node 0's cell and its shadow only";
  EXPECT_EQ(d[0].x, 2048);
}

// A 256 x 160 picture (20 KB) of texel pairs 0, 1 under one rectangle over
// all of it: mosaic 1 gives each 2 x 2 block colour 1 inside the slot's
// 16 KB and leaves the bytes behind it alone.
TEST_F(Mcss, TheMosaicStaysInsideTheSlot) {
  KitArchiveWith([](std::vector<Bytes> &m) {
    m[m1kit::kMcssChars] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(20, 32, 3, Bytes(128 * 160, 0x10))}));
    m[m1kit::kMcssCellData] =
        romfix::McssQuads({{0, 0, 256 * T, 160 * T, 0, 0, 0, 0, 0, 0, 0, 0}}, {256, 160, 0, 0}, {});
  });
  const MCSSLoadParams p = KitParams();
  MCSS *s = MCSSSys_Add(sys_, 0, 0, 0, &p);
  ASSERT_NE(s, nullptr);
  MCSS_SetMosaic(sys_, s, 1);
  EXPECT_EQ(MCSS_GetMosaic(s), 1u);
  VBlank();
  EXPECT_TRUE(s->flags & MCSS_FLAG_UPLOADED) << "with a mosaic the palette comes in the same run";
  EXPECT_EQ(Tex(MCSS_TEX_BASE)[0], 0x11);
  EXPECT_EQ(Tex(MCSS_TEX_BASE)[MCSS_TEX_SLOT - 1], 0x11);
  EXPECT_EQ(Tex(MCSS_TEX_BASE)[MCSS_TEX_SLOT], 0x10) << "past the slot";
  MCSS_SetMosaic(sys_, s, 1);
  EXPECT_EQ(s->loadTask, nullptr) << "the same level again reloads nothing";
  MCSS_SetMosaic(sys_, s, 20);
  EXPECT_EQ(MCSS_GetMosaic(s), 15u);
}

TEST_F(Mcss, AFadeStepsByItsWaitAndEndsAtItsLevel) {
  MCSS *s = Uploaded();
  ASSERT_NE(s, nullptr);
  // Colour 1 (0x101) blended toward white at the end level.
  struct Case {
    u8 from, to;
    s8 wait;
    std::vector<u8> levels;  // after each update
    u16 colour1;
  } cases[] = {{0, 10, -2, {3, 6, 9, 10, 10}, 0x4ED3}, {8, 2, 1, {7, 7, 6, 6, 5}, 0x0D44}, {4, 4, 0, {4}, 0x1DA8}};
  for (const Case &c : cases) {
    MCSS_StartFade(s, c.from, c.to, c.wait, 0x7FFF);
    for (u8 level : c.levels) {
      MCSSSys_Update(sys_);
      EXPECT_EQ(s->fadeLevel, level);
    }
    while (MCSS_IsFading(s)) MCSSSys_Update(sys_);
    EXPECT_EQ(s->fadeLevel, c.to);
    VBlank();
    EXPECT_EQ(s->fadeTask, nullptr) << "the last upload done";
    EXPECT_EQ(TexPltt(MCSS_PLTT_BASE + 2), c.colour1);
  }
}


// The kit's lead species from a party record: its front members, the
// callback used up by the load, and the sprite drawn once uploaded.
// A blend during a fade queues no upload of its own: the fade's next step
// blends from it; a reset uploads the file's colours again.
TEST_F(Mcss, ABlendDuringAFadeIsShownByTheFade) {
  MCSS *s = Uploaded();
  ASSERT_NE(s, nullptr);
  MCSS_StartFade(s, 0, 0, 0, 0x7FFF);
  MCSS_BlendPalette(sys_, s, 16, 0x001F);
  EXPECT_EQ(s->blendTask, nullptr);
  EXPECT_TRUE(s->flags & MCSS_FLAG_BLENDED);
  MCSSSys_Update(sys_);
  VBlank();
  EXPECT_EQ(TexPltt(MCSS_PLTT_BASE + 2), 0x001F) << "the blended colours at fade level 0";
  MCSS_ResetPalette(sys_, s);
  VBlank();
  EXPECT_EQ(TexPltt(MCSS_PLTT_BASE + 2), 0x101);
  EXPECT_FALSE(s->flags & MCSS_FLAG_BLENDED);
}

TEST_F(Mcss, APartyCreaturesSpriteFromItsRecord) {
  PartyVsk creature = Make(m1kit::kMcssSpecies, 5);
  MCSS *s = MCSSSys_AddPartyVsk(sys_, &creature, 0, 0, 0, 0);
  ASSERT_NE(s, nullptr);
  const MCSSLoadParams want = KitParams();
  EXPECT_EQ(std::memcmp(&s->params, &want, sizeof want), 0);
  EXPECT_EQ(sys_->loadCallback, nullptr) << "one load uses the spot callback up";
  VBlank();
  VBlank();
  EXPECT_EQ(Draw().size(), 6u);
  MCSSLoadParams back{};
  SetupVoskelLoaderByPartyVsk(&creature, &back, 1);
  EXPECT_EQ(back.charFile, 31);
  EXPECT_EQ(back.cellDataFile, 37);
  EXPECT_EQ(back.plttFile, 38) << "one palette for both facings";
  MCSSLoadParams trainer{};
  GetTrainerSpriteResIDs(3, &trainer, 0);
  const s32 first = (3 * 7 % 50 + 1) * 8;
  const MCSSLoadParams trainerWant = {72, first + 1, first + 7, first + 2, first + 3, first + 4, first + 5, first + 6, 1};
  EXPECT_EQ(std::memcmp(&trainer, &trainerWant, sizeof trainer), 0) << "from the back of the heap";
}

// The spotted species' cell data member (6548) takes the spots as it
// loads, at the table's points moved by the personality's nibbles less 8,
// in both images (40 rows apart); the callback is gone for the next load.
TEST_F(Mcss, TheSpottedSpeciesGetsItsSpotsOnce) {
  KitArchiveWith([](std::vector<Bytes> &m) {
    m.resize(6549);
    m[6548] = m[m1kit::kMcssCellData];
  });
  MCSSLoadParams p = KitParams();
  p.cellDataFile = 6548;
  MCSSSys_SetTorofeLoadCallback(sys_, 0x88888888);
  MCSS *s = Uploaded(p);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(sys_->loadCallback, nullptr);
  // Texels 8-12 of row 8: spot i at (8 + i) and (9 + i).
  for (u32 row : {8u, 48u}) {
    EXPECT_EQ(Tex(MCSS_TEX_BASE)[row * 128 + 4], 0x76) << row;
    EXPECT_EQ(Tex(MCSS_TEX_BASE)[row * 128 + 5], 0x76) << row;
    EXPECT_EQ(Tex(MCSS_TEX_BASE)[row * 128 + 6], 0x26) << row;
    EXPECT_EQ(Tex(MCSS_TEX_BASE)[row * 128 + 7], 0x21) << row;
  }
  MCSS *plain = Uploaded(p);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(Tex(MCSS_TEX_BASE + MCSS_TEX_SLOT)[8 * 128 + 4], 0x21) << "no callback, no spots";
}

// Points the offsets push past the characters (the table's (100, 100)
// moves to row 107, and 147 in the second image) leave the bytes behind
// them alone.
TEST_F(Mcss, SpotsPastTheCharactersAreLeftOut) {
  std::vector<u8> bytes(8192 + 16384, 0x21);
  G2dCharacterData chars{};
  chars.szByte = 8192;
  chars.pRawData = bytes.data();
  MCSS_DrawTorofeSpots(&chars, 0xFFFFFFFF);
  for (size_t i = 8192; i < bytes.size(); i++) ASSERT_EQ(bytes[i], 0x21) << i;
  EXPECT_EQ(bytes[15 / 2 + 15 * 128], 0x71) << "spot 0's first point, moved to (15, 15)";
}

} // namespace m1_mcss_test
