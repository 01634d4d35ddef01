// The musical's creature sprites: member numbers, loading and the upload at
// once or at the V-blank, slots, the animation by elapsed V-blanks, the
// drawn quads with their depth, mirror and flip, the marker points, the
// spots of the spotted species, tags, and a quad table that lies.
#include <cstring>
#include <filesystem>
#include <vector>

#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "hw/g3sim.h"
#include "hw/sim_frame.h"
#include "hw/sim_hw.h"
#include "m2_test.h"
#include "mcss_fix.h"
#include "romfix/romfix.h"
#include "m2/main.h"
#include "m2/musical_draw.h"
#include "m2/musical_mcss.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace musical_mcss_test {
namespace {

// A small archive with three species is built from kit data and written to disk, and the sprite
// system then loads, animates and draws from it. Results are read back in three ways: from texture
// memory, from the sprite's own fields, and from the geometry messages, tags and markers recorded
// during a draw. Those recordings are global, so the fixture empties them before each case. The
// second fixture derives from the first and puts creature drawing on top, with a sprite system of
// its own, on the same heap; its parts must be gone before the base fixture counts the heap's
// blocks.
constexpr HeapID kMusMcssHeap = 7;
constexpr s32 kOne = 4096;
enum : u32 { MUS_MSG_TRANSLATE = 12, MUS_MSG_TEXCOORD = 20, MUS_MSG_BEGIN = 35 };
// Species 1 at base 20, the spotted species 327 at base 6540 (its female
// picture present), a short quad table for species 2.
enum : u32 { SPECIES = 1, SPOTTED = 327, LYING = 2 };

// Builds a table of two cells and three markers. A claimedCells other than 0 overwrites the cell
// count in the first word while the data stays at two cells, which makes a table that promises
// more than it holds.
romfix::Bytes MusQuadTable(u32 claimedCells = 0) {
  const s32 F = kOne;
  // Cell 0 has one 32 x 16 quad from s 0; its second quad is all zero and is not drawn. Cell 1 has
  // quad A, 16 x 16 from s 32, and quad B, 16 x 8 from s 48. The last list of each cell holds
  // indices into the markers below.
  std::vector<romfix::MusicalQuadCell> cells = {
      {{0, 0, 32 * F, 16 * F, 0, 0, 0, 0, 0, 0, 0, 0}, {0}},
      {{F, -F / 2, 16 * F, 16 * F, 32 * F, 0, 0, 0, 16 * F, 8 * F, 48 * F, 0}, {1, 2, 9}},
  };
  // Marker 0 names equip position 0, 1 the mark point 4, 2 the pivot; 9 is past the table.
  std::vector<romfix::MusicalMarker> markers = {{7, 4, -6, 1}, {4, 2, 2, 0}, {5, -3, 5, 0}};
  romfix::Bytes b = romfix::MusicalMcssQuads(cells, markers);
  if (claimedCells) romfix::Put32(b, 0, claimedCells);
  return b;
}

// Fills the members of one species, counted from its base. Member base + 3, the female picture, is
// left empty, so a species has none unless the caller adds it.
void PutSpecies(std::vector<romfix::Bytes> &m, u32 base, const std::vector<romfix::Bytes> &fix, const romfix::Bytes &chars,
                const romfix::Bytes &quads) {
  using namespace mcssfix;
  // The front view starts at 0 and the back view at 9, with the same layout inside each. Both get
  // the same data here, so a difference between the views comes from the loading code.
  for (u32 v : {0u, 9u}) {
    m[base + v + 2] = chars;
    m[base + v + 4] = fix[CELLS];
    m[base + v + 5] = fix[ANIMS];
    m[base + v + 6] = fix[MULTI];
    m[base + v + 7] = fix[MULTI_ANIMS];
    m[base + v + 8] = quads;
  }
  m[base + 18] = fix[PLTT];
  // The rare palette follows the normal one; both views share the pair.
  m[base + 19] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<u16>(16, 0x1234))});
}

// Moves the simulated V-blank counter on without running any V-blank task. The animation measures
// its elapsed time by this counter, so a case can let time pass at will.
void MusMcssVBlanks(u32 n) {
  __atomic_add_fetch((u32 *)(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_VBLANK_COUNT), n, __ATOMIC_RELEASE);
}

struct MarkerSeen {
  u32 kind;
  MusicalMcssMarkerInfo info;
  void *context;
};
// The context handed to the callback belongs to the sprite, so the list lives outside the fixture.
// Draw does not empty it: markers of several draws pile up unless the case clears them.
std::vector<MarkerSeen> gMarkers;
void RecordMarker(u32 kind, MusicalMcssMarkerInfo *info, void *context) { gMarkers.push_back({kind, *info, context}); }

class MusicalMcss : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    const std::vector<romfix::Bytes> fix = mcssfix::Members();
    // 6540 + 20 = 6560 members, just enough for the spotted species' last one.
    std::vector<romfix::Bytes> m(6560);
    PutSpecies(m, SPECIES * 20, fix, fix[mcssfix::CHARS], MusQuadTable());
    PutSpecies(m, LYING * 20, fix, fix[mcssfix::CHARS], MusQuadTable(1000));
    // Every byte of this picture is 0x11, so anything painted over it shows as a different byte.
    PutSpecies(m, 6540, fix, lzfix::Packed(romfix::G2dFile({romfix::G2dChar(8, 32, 3, romfix::Bytes(128 * 64, 0x11))})),
               MusQuadTable());
    // Must come after PutSpecies, which fills 6542. Only the front view gets a female picture, so
    // the back view shows the fallback to the common one.
    m[6543] = m[6542];  // a female picture
    std::filesystem::create_directories("a/0/5");
    ASSERT_TRUE(romfix::WriteFile("a/0/5/1", romfix::Varc(m)));
    SystemInit();
    QJLAppInit();
    GX_SetBankForTex(GX_VRAM_A | GX_VRAM_B);
    GX_SetBankForTexPltt(GX_VRAM_F);
    gMarkers.clear();
    m2test::G3SeenMessages().clear();
    m2test::G3TagsSeen().clear();
    // Counted before the system exists, so TearDown's comparison covers the system itself as well
    // as its sprites.
    blocks_ = QJL_HeapGetAllocationCount(kMusMcssHeap);
    sys_ = MusicalMcss_InitSystem(2, kMusMcssHeap);
  }
  // Tagging is a global switch and is turned off here, so that it does not stay on for later
  // cases. Sprites a case leaves behind are released with the system, and the block count is
  // compared only after that.
  void TearDown() override {
    SIM_G3TagEnable(0);
    if (sys_) MusicalMcss_TermSystem(sys_);
    EXPECT_EQ(QJL_HeapGetAllocationCount(kMusMcssHeap), blocks_) << "everything freed";
    M2Test::TearDown();
  }
  // Collects the member numbers of the normal, common-sex, non-egg form. The values fill the
  // struct in order of its fields, so this list must keep that order.
  static MusicalMcssLoadInfo Info(u32 species, u32 back = 0, u32 personality = 0) {
    const u32 a = MUSICAL_MCSS_ARC;
    return {a,
            MusicalMcss_GetCharacterDataNo(a, species, 0, 0, 0, back, 0),
            MusicalMcss_GetPaletteDataNo(a, species, 0, 0, 0, back, 0),
            MusicalMcss_GetCellsDataNo(a, species, 0, 0, 0, back, 0),
            MusicalMcss_GetCellAnimeDataNo(a, species, 0, 0, 0, back, 0),
            MusicalMcss_GetMultiCellsDataNo(a, species, 0, 0, 0, back, 0),
            MusicalMcss_GetMultiCellAnimeDataNo(a, species, 0, 0, 0, back, 0),
            MusicalMcss_GetBinFileDataNo(a, species, 0, 0, 0, back, 0),
            personality};
  }
  // Returns null when no slot is left. Mode 0 uploads the picture at once, mode 1 at the next
  // V-blank. The address of context_ comes back with each marker of the sprite.
  MusicalMcssWork *Add(u32 species = SPECIES, u32 mode = 0, u32 back = 0, u32 personality = 0) {
    const MusicalMcssLoadInfo li = Info(species, back, personality);
    return MusicalMcss_Add(sys_, 0, 0, 0, &li, &context_, mode);
  }
  static const u8 *Tex(u32 addr) { return s_HW_LCDC_VRAM + addr; }
  // The texture coordinates and the quad translations (z) of one draw.
  void Draw(std::vector<u32> *texcoords, std::vector<s32> *depths) {
    // Emptied first, so the lists and a following Count cover this draw alone.
    m2test::G3SeenMessages().clear();
    MusicalMcss_DrawSystem(sys_, RecordMarker);
    bool afterRestore = false;
    for (const m2test::G3Seen &s : m2test::G3SeenMessages()) {
      // One word holds both coordinates in sixteenths of a texel: s in the low half, t in the high
      // half.
      if (s.type == MUS_MSG_TEXCOORD && texcoords) texcoords->push_back(s.words[0]);
      if (s.type == 9 && s.words[0] == 29) afterRestore = true;  // the sprite's base matrix back
      // The quad's own translation is the second after its base matrix.
      if (s.type == MUS_MSG_TRANSLATE && afterRestore && depths) {
        depths->push_back((s32)s.words[2]);
        // One depth is taken per restored matrix; further translations up to the next restore are
        // passed over.
        afterRestore = false;
      }
    }
  }
  static u32 Count(u32 type) {
    u32 n = 0;
    for (const m2test::G3Seen &s : m2test::G3SeenMessages()) n += s.type == type;
    return n;
  }
  MusicalMcssSys *sys_ = nullptr;
  u32 blocks_ = 0;
  int context_ = 0;
};

// A normal species starts at 20 times its number. For species 1 the front picture is 20 + 2 = 22
// and the back one 20 + 9 + 2 = 31, while the palette is 20 + 18 = 38, plus 1 if rare, whichever
// view is asked for. The sex changes the picture only, and only where the female member holds
// data: 6543 for the spotted front, but 6551 = 6540 + 9 + 2 for its back.
TEST_F(MusicalMcss, MemberNumbersFollowViewSexRareAndEgg) {
  const u32 a = MUSICAL_MCSS_ARC;
  // Eggs have blocks of the same layout further on: 13000 for species 1 and 13020 for species 490,
  // whose rare back view gives 13020 + 9 + 2 = 13031 and palette 13020 + 19 = 13039.
  struct {
    u32 species, sex, rare, back, egg;
    u32 chars, pltt, cells, quads;
  } const cases[] = {
      {SPECIES, 0, 0, 0, 0, 22, 38, 24, 28},      {SPECIES, 0, 1, 1, 0, 31, 39, 33, 37},
      {SPECIES, 1, 0, 0, 0, 22, 38, 24, 28},      {SPOTTED, 1, 0, 0, 0, 6543, 6558, 6544, 6548},
      {SPOTTED, 0, 0, 0, 0, 6542, 6558, 6544, 6548}, {SPOTTED, 1, 0, 1, 0, 6551, 6558, 6553, 6557},
      {SPECIES, 0, 0, 0, 1, 13002, 13018, 13004, 13008}, {490, 0, 1, 1, 1, 13031, 13039, 13033, 13037},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(MusicalMcss_GetCharacterDataNo(a, c.species, 0, c.sex, c.rare, c.back, c.egg), c.chars) << c.species;
    EXPECT_EQ(MusicalMcss_GetPaletteDataNo(a, c.species, 0, c.sex, c.rare, c.back, c.egg), c.pltt) << c.species;
    EXPECT_EQ(MusicalMcss_GetCellsDataNo(a, c.species, 0, c.sex, c.rare, c.back, c.egg), c.cells) << c.species;
    // The cell animation, the multicells and their animation follow the cells directly, in either
    // view.
    EXPECT_EQ(MusicalMcss_GetCellAnimeDataNo(a, c.species, 0, c.sex, c.rare, c.back, c.egg), c.cells + 1);
    EXPECT_EQ(MusicalMcss_GetMultiCellsDataNo(a, c.species, 0, c.sex, c.rare, c.back, c.egg), c.cells + 2);
    EXPECT_EQ(MusicalMcss_GetMultiCellAnimeDataNo(a, c.species, 0, c.sex, c.rare, c.back, c.egg), c.cells + 3);
    EXPECT_EQ(MusicalMcss_GetBinFileDataNo(a, c.species, 0, c.sex, c.rare, c.back, c.egg), c.quads) << c.species;
  }
}

TEST_F(MusicalMcss, SpritesAreHiddenUntilUploadedAndAFullSystemTakesNone) {
  MusicalMcssWork *now = Add(SPECIES, 0);
  ASSERT_NE(now, nullptr);
  EXPECT_FALSE(MusicalMcss_IsHidden(now)) << "load mode 0 uploads at once";
  EXPECT_EQ(Tex(0x30000)[128], 0x50) << "slot 0's texture window";
  MusicalMcssWork *later = Add(SPECIES, 1);
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->slot, 1u);
  EXPECT_TRUE(MusicalMcss_IsHidden(later));
  EXPECT_EQ(Add(SPECIES, 0), nullptr) << "two slots only";
  // Runs the V-blank tasks by hand; the waiting upload happens here and shows the sprite.
  QJL_TCBMgrUpdate(QJL_VBlankGetTCBMgr());
  EXPECT_FALSE(MusicalMcss_IsHidden(later));
  // Texture windows are 0x4000 bytes apart, one per slot.
  EXPECT_EQ(Tex(0x30000 + 0x4000)[128], 0x50) << "slot 1's window";
  // A sprite removed before its V-blank takes its upload with it.
  MusicalMcss_Del(sys_, later);
  // This succeeds only because the removal just before gave slot 1 back.
  later = Add(SPECIES, 1);
  ASSERT_NE(later, nullptr);
  MusicalMcss_Del(sys_, later);
  // The removed sprite's task must be gone by now, or it would run on a sprite that no longer
  // exists.
  QJL_TCBMgrUpdate(QJL_VBlankGetTCBMgr());
  MusicalMcss_Hide(now);
  EXPECT_TRUE(MusicalMcss_IsHidden(now));
  MusicalMcss_Show(now);
  EXPECT_FALSE(MusicalMcss_IsHidden(now));
}

TEST_F(MusicalMcss, TheAnimationAdvancesByElapsedVBlanksUnlessStopped) {
  MusicalMcssWork *s = Add();
  ASSERT_NE(s, nullptr);
  // Times are compared with this start, so the case does not depend on where a new animation
  // begins.
  const FX_fx32 start = s->mcAnim.animCtrl.currentTime;
  MusMcssVBlanks(3);
  MusicalMcss_UpdateSystem(sys_);
  EXPECT_EQ(s->mcAnim.animCtrl.currentTime - start, 3 * kOne);
  MusicalMcss_StopAnime(s);
  MusMcssVBlanks(5);
  MusicalMcss_UpdateSystem(sys_);
  EXPECT_EQ(s->mcAnim.animCtrl.currentTime - start, 3 * kOne) << "stopped";
  MusicalMcss_StartAnime(s);
  MusMcssVBlanks(2);
  MusicalMcss_UpdateSystem(sys_);
  // The five V-blanks spent stopped are dropped: 3 + 2 = 5 frames, not 10.
  EXPECT_EQ(s->mcAnim.animCtrl.currentTime - start, 5 * kOne) << "on from where it stood, the stopped time not made up";
}

TEST_F(MusicalMcss, QuadsLieDeeperInTurnAndAMirroredSpriteMirrorsItsTexture) {
  MusicalMcssWork *s = Add();
  ASSERT_NE(s, nullptr);
  std::vector<u32> plain, mirrored, flipped;
  std::vector<s32> depths;
  Draw(&plain, &depths);
  EXPECT_EQ(Count(MUS_MSG_BEGIN), 3u) << "cell 0 one quad, cell 1 quads B and A";
  // Each quad steps back by 4096 / 16 = 256 in perspective and 4096 / 4 = 1024 in orthographic
  // mode. The count runs on from cell to cell, so cell 1 starts where cell 0 ended.
  EXPECT_EQ(depths, (std::vector<s32>{0, -256, -512})) << "perspective: 1/16 deeper each";
  MusicalMcss_SetOrthoMode(sys_);
  depths.clear();
  Draw(nullptr, &depths);
  EXPECT_EQ(depths, (std::vector<s32>{0, -1024, -2048})) << "orthographic: 1/4 deeper each";
  // Three quads of four corners: index 0 begins cell 0's quad, 4 quad B and 8 quad A.
  ASSERT_EQ(plain.size(), 12u);
  EXPECT_EQ(plain[0] & 0xFFFF, 0u) << "cell 0 from s 0";
  EXPECT_EQ(plain[4] & 0xFFFF, 48u * 16) << "quad B from s 48";
  const VEC_Vec back = {-16 * kOne, 16 * kOne, kOne};
  MusicalMcss_SetScale(s, &back);
  Draw(&mirrored, nullptr);
  ASSERT_EQ(mirrored.size(), 12u);
  // A mirrored quad from s to s + w begins at 512 - (s + w); for s 0 and w 32 that is 480 texels,
  // or 7680 in sixteenths.
  EXPECT_EQ(mirrored[0] & 0xFFFF, (512u - 32) * 16) << "s mirrored inside the 512-texel repeat";
  EXPECT_EQ(mirrored[0] >> 16, plain[0] >> 16);
  const VEC_Vec front = {16 * kOne, 16 * kOne, kOne};
  // The positive scale is put back, so the flip is seen without the mirroring.
  MusicalMcss_SetScale(s, &front);
  MusicalMcss_SetFlip(s);
  Draw(&flipped, nullptr);
  EXPECT_EQ(flipped[4] >> 16, 8u * 16) << "the flip moves quad B down by its height";
  EXPECT_EQ(flipped[8] >> 16, plain[8] >> 16) << "quad A stays";
  EXPECT_EQ(flipped[0] & 0xFFFF, plain[0] & 0xFFFF) << "and the texture is not mirrored";
}

TEST_F(MusicalMcss, MarkersReachTheCallbackAndThePivotMarkerMovesThePivot) {
  MusicalMcssWork *s = Add();
  ASSERT_NE(s, nullptr);
  const VEC_Vec scale = {16 * kOne, 16 * kOne, kOne};
  MusicalMcss_SetScale(s, &scale);
  Draw(nullptr, nullptr);
  // The two cells name four markers in all, 0 and then 1, 2 and 9. An index past the table is
  // skipped and the draw goes on.
  ASSERT_EQ(gMarkers.size(), 3u) << "marker 9 lies past the table";
  EXPECT_EQ(gMarkers[0].kind, 7u);
  EXPECT_EQ(gMarkers[1].kind, 4u);
  EXPECT_EQ(gMarkers[2].kind, 5u);
  EXPECT_EQ(gMarkers[0].context, &context_);
  // Marker 0 of node 0 (at (8, -4)), the frame moved by (16, 32): no turn, scale 1.
  EXPECT_EQ(gMarkers[0].info.offsetX, (4 + 8 + 16) * kOne);
  EXPECT_EQ(gMarkers[0].info.offsetY, (-6 - 4 + 32) * kOne);
  EXPECT_EQ(gMarkers[0].info.angle, 2048) << "its angle step";
  // Markers come after their cell's quads: the depth then lies past them.
  EXPECT_EQ(gMarkers[0].info.depth, -256);
  // Three quads have been drawn by then: 3 * 256 = 768.
  EXPECT_EQ(gMarkers[1].info.depth, -768) << "after cell 1's two quads";
  EXPECT_EQ(s->pivot.x, gMarkers[2].info.offsetX);
  EXPECT_EQ(s->pivot.y, gMarkers[2].info.offsetY);
  // Without this the three markers of the first draw would still be in the list and hide what the
  // second draw does.
  gMarkers.clear();
  MusicalMcss_Hide(s);
  Draw(nullptr, nullptr);
  EXPECT_TRUE(gMarkers.empty()) << "a hidden sprite is not drawn";
}

TEST_F(MusicalMcss, CopyStateCarriesPlaceScaleBitsAndRotation) {
  MusicalMcssWork *a = Add(), *b = Add();
  ASSERT_NE(b, nullptr);
  const VEC_Vec p = {kOne, 2 * kOne, 3 * kOne}, sc = {-kOne, kOne, kOne};
  MusicalMcss_SetPosition(a, &p);
  MusicalMcss_SetScale(a, &sc);
  MusicalMcss_SetRotation(a, 0x1234);
  MusicalMcss_SetFlip(a);
  MusicalMcss_StopAnime(a);
  MusicalMcss_Hide(a);
  MusicalMcss_CopyState(a, b);
  EXPECT_EQ(b->position.z, 3 * kOne);
  EXPECT_EQ(b->scale.x, -kOne);
  EXPECT_EQ(b->rotation, 0x1234);
  // The three low bits are the hidden, stopped and flipped states set on a above, so a copy of a
  // hidden sprite is hidden too.
  EXPECT_EQ(b->flags & 7, 7);
  MusicalMcss_ChangeAnime(b, 1);
  EXPECT_NE(b->mcWork, nullptr);
}

TEST_F(MusicalMcss, OnlyTheSpottedFrontViewGetsItsSpots) {
  // Both views get the same personality, so the view alone decides about the spots. The front
  // takes slot 0 at 0x30000, the back slot 1 at 0x34000.
  MusicalMcssWork *front = Add(SPOTTED, 0, 0, 0x12345678), *back = Add(SPOTTED, 0, 1, 0x12345678);
  ASSERT_NE(back, nullptr);
  EXPECT_NE(std::memcmp(Tex(0x30000), Tex(0x34000), 128 * 64), 0) << "the spots are painted on the front";
  // Comparing the two windows shows only that they differ; this loop shows that the back is the
  // one left as loaded.
  for (u32 i = 0; i < 128 * 64; i++) ASSERT_EQ(Tex(0x34000)[i], 0x11) << "the back is untouched at " << i;
  (void)front;
}

TEST_F(MusicalMcss, TagsNameSpriteNodeAndCellOnlyWhenTaggingIsOn) {
  MusicalMcssWork *s = Add();
  ASSERT_NE(s, nullptr);
  Draw(nullptr, nullptr);
  EXPECT_TRUE(m2test::G3TagsSeen().empty());
  SIM_G3TagEnable(1);
  Draw(nullptr, nullptr);
  const std::vector<m2test::G3TagSeen> &t = m2test::G3TagsSeen();
  // Each of the three quads leaves two entries, one with the sprite's tag and one with 0 to end
  // it, and a last 0 closes the draw: 3 * 2 + 1 = 7.
  ASSERT_EQ(t.size(), 3u * 2 + 1);
  EXPECT_EQ(t[0].a, SIM_G3TagId(s) | 0x4000000u);
  EXPECT_EQ(t[0].c, 0u);
  EXPECT_EQ(t[1].a, 0u);
  EXPECT_EQ(t[2].c, 1u) << "cell 1's quad B";
  EXPECT_EQ(t.back().a, 0u);
}

TEST_F(MusicalMcss, AQuadTableClaimingCellsPastItsEndDrawsNothing) {
  MusicalMcssWork *s = Add(LYING);
  ASSERT_NE(s, nullptr);
  // The table claims 1000 cells and holds two. It is refused as a whole, not cut to the cells that
  // are there, yet the sprite itself is still added.
  EXPECT_EQ(s->quadCount, 0u);
  Draw(nullptr, nullptr);
  EXPECT_EQ(Count(MUS_MSG_BEGIN), 0u);
  EXPECT_TRUE(gMarkers.empty());
}

// The creature drawing over the same sprites: up to eight creatures on a
// system of eight sprites, front and back views, the equip points.
class MusicalCreatures : public MusicalMcss {
 protected:
  void SetUp() override {
    MusicalMcss::SetUp();
    draw_ = MusVoskDraw_InitSystem(kMusMcssHeap);
    vosk_ = MusicalSystem_InitVosk(SPECIES, 0, 0, 0, 0, kMusMcssHeap);
  }
  // The base TearDown compares the heap's block count, so the creature's parameters and the
  // drawing system have to be freed before it runs.
  void TearDown() override {
    QJL_HeapFree(vosk_);
    MusVoskDraw_TermSystem(draw_);
    MusicalMcss::TearDown();
  }
  MusVoskDrawSys *draw_ = nullptr;
  MusicalVoskParam *vosk_ = nullptr;
};

TEST_F(MusicalCreatures, ACreatureRecordsItsEquipPointsWhileDrawn) {
  MusVoskDrawWork *c = MusVoskDraw_AddVosk(draw_, vosk_, FALSE);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->back, nullptr);
  EXPECT_EQ(c->current->scale.x, 16 * kOne);
  EXPECT_TRUE(c->front->flags & MUSICAL_MCSS_STOPPED) << "the user starts it";
  MusVoskDraw_StartAnime(c);
  EXPECT_FALSE(c->front->flags & MUSICAL_MCSS_STOPPED);
  // The equip points are filled by the marker callback, so none is valid before the first draw.
  for (u32 e = 0; e < MUSICAL_EQUIPS; e++) EXPECT_EQ(MusVoskDraw_GetEquipPos(c, e)->valid, 0u);
  MusVoskDraw_DrawSystem(draw_);
  const MusVoskEquipPos *hat = MusVoskDraw_GetEquipPos(c, 0);
  EXPECT_EQ(hat->valid, 1u) << "marker kind 7 names equip position 0";
  EXPECT_EQ(hat->offsetX, (4 + 8 + 16) * kOne);
  EXPECT_EQ(hat->angle, 2048);
  for (u32 e = 1; e < MUSICAL_EQUIPS; e++) EXPECT_EQ(MusVoskDraw_GetEquipPos(c, e)->valid, 0u) << e;
  // A position past the table gives a record that is not valid instead of a null pointer, so the
  // result can be read without a check.
  EXPECT_EQ(MusVoskDraw_GetEquipPos(c, 9)->valid, 0u) << "past the equip positions";
  EXPECT_EQ(c->mark4Seen, 1u);
  EXPECT_EQ(c->mark5Seen, 1u);
  // The mark's z is 0 although its marker came with a depth; only the place in the plane is kept.
  EXPECT_EQ(MusVoskDraw_GetMarkPos5(c)->z, 0);
  MusVoskDraw_TurnAround(c);
  EXPECT_EQ(c->current, c->front) << "no back view: turning does nothing";
  MusVoskDraw_SetVisible(c, 0);
  EXPECT_FALSE(MusVoskDraw_IsVisible(c));
  MusVoskDraw_SetVisible(c, 1);
  EXPECT_TRUE(MusVoskDraw_IsVisible(c));
}

TEST_F(MusicalCreatures, TurningAroundCarriesTheStateBetweenViews) {
  MusVoskDrawWork *c = MusVoskDraw_AddVosk(draw_, vosk_, TRUE);
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c->back, nullptr);
  EXPECT_TRUE(MusicalMcss_IsHidden(c->back));
  const VEC_Vec at = {3 * kOne, 4 * kOne, 0};
  MusVoskDraw_SetPosition(c, &at);
  MusVoskDraw_SetFront(c, 1);
  EXPECT_EQ(c->current, c->front) << "already facing front";
  MusVoskDraw_SetFront(c, 0);
  EXPECT_EQ(c->current, c->back);
  EXPECT_EQ(c->facing, 0u);
  EXPECT_TRUE(MusicalMcss_IsHidden(c->front));
  EXPECT_FALSE(MusicalMcss_IsHidden(c->back));
  EXPECT_EQ(c->back->position.x, 3 * kOne);
  EXPECT_EQ(c->back->scale.x, 16 * kOne);
  const VEC_Vec moved = {9 * kOne, 4 * kOne, 0};
  // Setters reach the view now shown. The front still has the old place and no flip until the next
  // turn hands them over.
  MusVoskDraw_SetPosition(c, &moved);
  MusVoskDraw_SetFlip(c, 1);
  MusVoskDraw_TurnAround(c);
  EXPECT_EQ(c->current, c->front);
  EXPECT_EQ(c->front->position.x, 9 * kOne) << "what the back was given meanwhile";
  EXPECT_TRUE(c->front->flags & MUSICAL_MCSS_FLIP);
  // Place, scale and flip pass from view to view, but being hidden does not: after a turn just one
  // of the two is visible.
  EXPECT_TRUE(MusicalMcss_IsHidden(c->back));
}

TEST_F(MusicalCreatures, FourCreaturesWithBackViewsFillTheSprites) {
  MusVoskDrawWork *c[4];
  for (auto &w : c) {
    w = MusVoskDraw_AddVosk(draw_, vosk_, TRUE);
    ASSERT_NE(w, nullptr);
  }
  // Four creatures with two views take all eight sprites, so even one with a single view finds no
  // room. Removing one gives back both of its sprites.
  EXPECT_EQ(MusVoskDraw_AddVosk(draw_, vosk_, FALSE), nullptr) << "no sprite left";
  MusVoskDraw_DelVosk(draw_, c[1]);
  EXPECT_EQ(c[1]->inUse, 0u);
  EXPECT_NE(MusVoskDraw_AddVosk(draw_, vosk_, FALSE), nullptr);
}

}  // namespace
}  // namespace musical_mcss_test
