// Cell actors: sprites in OAM on both screens after the vertical blank,
// the unit and actor rings, palettes and characters in VRAM, animation,
// renderer flags and culling, and cell files that lie.
#include <cstring>
#include <vector>

#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "m2_test.h"
#include "romfix/romfix.h"
#include "testsupport/capture.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

enum Member : u32 {
  CHARS,
  PLTT_TWO,
  PLTT_SIXTEEN,
  PLTT_1K,
  PLTT_EXT,
  CELLS,
  ANIMS,
  CELLS_BAD,
  ANIMS_BAD,
  PLTT_NUMBERED,
};

enum Cell : u16 { BIG, PAIR, DOT, WIDE };

std::vector<u16> Ramp(u32 n, u16 base = 0) {
  std::vector<u16> v;
  for (u32 i = 0; i < n; i++) v.push_back((u16)(base + i));
  return v;
}

std::vector<romfix::Bytes> Members() {
  using namespace romfix;
  romfix::Bytes pixels;
  for (u32 i = 0; i < 64; i++) pixels.push_back((u8)(i + 1));
  // A 32 x 32 sprite at (0, 0) with palette 3; two 8 x 8 at (-4, -4) and
  // (4, 4); a cell with radius code 0; a 64 x 32 sprite with a rectangle
  // the bank has no room for.
  std::vector<G2dCell> cells = {{0, {{{0x00, 0x8000, 0x3000}}}},
                                {0, {{{0xFC, 0x01FC, 0x0000}}, {{0x04, 0x0004, 0x0001}}}},
                                {0, {{{0x00, 0x0000, 0x0000}}}},
                                {0, {{{0x4000, 0xC000, 0x0000}}}}};
  std::vector<G2dCell> lying = cells;
  lying[3].attr = 0x800;
  std::vector<G2dSequence> seqs = {{2, 0, {{BIG, 2}, {PAIR, 2}}}, {1, 0, {{PAIR, 1}}}, {3, 0, {{BIG, 1}, {PAIR, 1}, {DOT, 1}}}};
  std::vector<G2dSequence> empty = seqs;
  empty[1].frames.clear();
  return {G2dFile({G2dChar(1, 2, 3, pixels)}),
          G2dFile({G2dPltt(3, Ramp(32, 0x100))}),
          G2dFile({G2dPltt(3, Ramp(256, 0x200))}),
          G2dFile({G2dPltt(3, Ramp(512, 0x400))}),
          G2dFile({G2dPltt(4, Ramp(256, 0x800), 1)}),
          G2dFile({G2dCebk(cells)}),
          G2dFile({G2dAbnk(seqs)}),
          G2dFile({G2dCebk(lying)}),
          G2dFile({G2dAbnk(empty)}),
          G2dFile({G2dPltt(3, Ramp(32, 0x600)), G2dPcmp({2, 5})})};
}

constexpr HeapID kHeap = 7;

class ClAct : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    OneArchive(Members());
    QJL_BGSysInitVRAM(0);
    QJL_BGSysSetVRAMBanks(&banks_);
    arc_ = QJL_ArcSysCreateFileHandle(0, kHeap);
  }
  void TearDown() override {
    if (ClActSys_Get()) ClActSys_Delete();
    QJL_ArcToolFree(arc_);
    M2Test::TearDown();
  }
  // A system with a few slots and sprite ranges 0-15 of each screen.
  void System(u8 mainCount = 16, u8 subCount = 16) {
    ClActSysSetup s = {0, 0, 0, 192, 0, mainCount, 0, subCount, 4, 4, 4, 4, 0, 0, 0};
    ClActSys_Create(&s, &banks_, kHeap);
    Frame();  // OAM starts from cleared buffers
  }
  // Characters, a palette at palette 2 and the cells, in slots 0, 0, 0.
  void Resources() {
    ASSERT_EQ(ClActSys_LoadChars(arc_, CHARS, FALSE, CLACT_VRAM_BOTH, kHeap), 0);
    ASSERT_EQ(ClActSys_LoadPltt(arc_, PLTT_TWO, CLACT_VRAM_BOTH, 0x40, kHeap), 0);
    ASSERT_EQ(ClActSys_LoadCellAnims(arc_, CELLS, ANIMS, kHeap), 0);
  }
  static ClActor *Actor(ClActUnit *u, s16 x, s16 y, u16 seq = 0, u8 priority = 0, u16 surface = 0) {
    ClActorSetup s = {x, y, seq, priority, 0};
    return ClActor_Create(u, 0, 0, 0, &s, surface, kHeap);
  }
  // A renderer of one whole main-screen surface at (0, 0), and a unit on it.
  static ClActRenderer *OwnRenderer(u32 culling, ClActUnit *unit) {
    const ClActSurfaceSetup one = {0, 0, 256, 192, 0, culling};
    ClActRenderer *r = ClActRenderer_Create(&one, 1, kHeap);
    ClActUnit_SetRenderer(unit, r);
    return r;
  }
  static void Frame() {
    ClActSys_Draw();
    ClActSys_VBlank();
  }
  static GXOamAttr Oam(bool sub, u32 i) {
    GXOamAttr o;
    std::memcpy(&o, (sub ? s_HW_DB_OAM : s_HW_OAM) + i * 8, sizeof o);
    return o;
  }
  // Entries written since the buffers were last cleared (cleared ones hold y 192).
  static u32 Used(bool sub) {
    u32 n = 0;
    while (n < 16 && Oam(sub, n).attr0 != 192) n++;
    return n;
  }
  static s32 X(const GXOamAttr &o) { return (s32)((u32)o.attr1 << 23) >> 23; }
  static s32 Y(const GXOamAttr &o) { return (s32)((u32)o.attr0 << 24) >> 24; }
  static u32 Palette(const GXOamAttr &o) { return o.attr2 >> 12; }
  QJL_BGSysVRAMBanks banks_ = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, GX_VRAM_F, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
  QJL_ArcTool *arc_ = nullptr;
};

std::vector<u8> Priorities(const ClActUnit *u) {
  std::vector<u8> v;
  if (const ClActor *a = u->actorRing) do {
      v.push_back(ClActor_GetPriority(a));
      a = a->next;
    } while (a != u->actorRing);
  return v;
}

TEST_F(ClAct, SpritesReachBothScreensAtTheVerticalBlankWithTheirPalette) {
  System();
  Resources();
  ClActUnit *u = ClActUnit_Create(4, 0, kHeap);
  ClActor *a = Actor(u, 40, 30);
  ClActSys_Draw();
  EXPECT_EQ(Used(false), 0u) << "nothing before the vertical blank";
  ClActSys_VBlank();
  ASSERT_EQ(Used(false), 1u);
  GXOamAttr o = Oam(false, 0);
  EXPECT_EQ(X(o), 40);
  EXPECT_EQ(Y(o), 30);
  // Palette location 0x40 is palette 2, added to the cell's 3.
  EXPECT_EQ(Palette(o), 5u);
  EXPECT_EQ(o.attr2 & 0x3FF, ClActSys_GetCharVramAddr(0, FALSE) / 32);
  // The sub screen's surface lies at y 192: the actor is above it.
  EXPECT_EQ(Used(true), 0u);
  ClActor_SetPos(a, 40, 200);
  Frame();
  EXPECT_EQ(Used(false), 0u);
  ASSERT_EQ(Used(true), 1u);
  EXPECT_EQ(Y(Oam(true, 0)), 8);
  // Mode 0 adds modulo 16; mode 1 replaces.
  ClActor_SetPalette(a, 12, 0);
  Frame();
  EXPECT_EQ(Palette(Oam(true, 0)), 1u) << "14 + 3";
  ClActor_SetPalette(a, 12, 1);
  Frame();
  EXPECT_EQ(Palette(Oam(true, 0)), 14u);
  ClActUnit_Delete(u);
}

TEST_F(ClAct, TwoDrawsWithoutVerticalBlankAndAVerticalBlankDuringADraw) {
  System();
  Resources();
  ClActUnit *u = ClActUnit_Create(4, 0, kHeap);
  ClActor *a = Actor(u, 10, 10);
  ClActSys_Draw();
  ClActor_SetPos(a, 60, 10);
  ClActSys_Draw();
  ClActSys_VBlank();
  ASSERT_EQ(Used(false), 2u) << "the second draw adds to the first's buffers";
  EXPECT_EQ(X(Oam(false, 0)), 10);
  EXPECT_EQ(X(Oam(false, 1)), 60);
  Frame();
  EXPECT_EQ(Used(false), 1u);
  // A vertical blank while a draw runs copies nothing; the next one does.
  ClActor_SetPos(a, 90, 10);
  ClActSys_Get()->vblankAllowed = 0;
  ClActSys_VBlank();
  EXPECT_EQ(X(Oam(false, 0)), 60);
  ClActSys_Get()->vblankAllowed = 1;
  ClActSys_Draw();
  ClActSys_VBlank();
  EXPECT_EQ(X(Oam(false, 0)), 90);
  ClActUnit_Delete(u);
}

TEST_F(ClAct, UnitRingOrder) {
  System();
  struct Case {
    std::vector<u8> priorities, drawn;
  };
  const Case cases[] = {{{2, 2, 0, 1}, {2, 2, 0, 1}}, {{0, 2, 1}, {0, 1, 2}}, {{3, 1}, {3, 1}}};
  for (const Case &c : cases) {
    std::vector<ClActUnit *> units;
    for (u8 p : c.priorities) units.push_back(ClActUnit_Create(1, p, kHeap));
    std::vector<u8> drawn;
    const ClActUnit *u = ClActSys_Get()->unitRing;
    do {
      drawn.push_back(u->priority);
      u = u->next;
    } while (u != ClActSys_Get()->unitRing);
    EXPECT_EQ(drawn, c.drawn);
    ClActUnit *successor = units[0]->next;
    ClActUnit_Delete(units[0]);
    EXPECT_EQ(ClActSys_Get()->unitRing, successor) << "the successor becomes first";
    for (size_t i = 1; i < units.size(); i++) ClActUnit_Delete(units[i]);
    EXPECT_EQ(ClActSys_Get()->unitRing, nullptr);
  }
}

TEST_F(ClAct, ActorRingSortedByPriorityAndAFullUnit) {
  System();
  Resources();
  ClActUnit *u = ClActUnit_Create(3, 0, kHeap);
  ClActor *first5 = Actor(u, 0, 0, 0, 5);
  ClActor *second5 = Actor(u, 0, 0, 0, 5);
  ClActor *two = Actor(u, 0, 0, 0, 2);
  EXPECT_EQ(Priorities(u), (std::vector<u8>{2, 5, 5}));
  EXPECT_EQ(u->actorRing, two);
  EXPECT_EQ(two->next, first5);
  // The same priority again moves the actor behind the others of it.
  ClActor_SetPriority(first5, 5);
  EXPECT_EQ(two->next, second5);
  EXPECT_EQ(second5->next, first5);
  ClActor_SetPriority(two, 9);
  EXPECT_EQ(Priorities(u), (std::vector<u8>{5, 5, 9}));
  // No free slot: null, an assertion, and the unit as it was.
  EXPECT_EQ(Actor(u, 0, 0, 0, 1), nullptr);
  EXPECT_EQ(Priorities(u), (std::vector<u8>{5, 5, 9}));
  ClActor_Delete(second5);
  EXPECT_EQ(Priorities(u), (std::vector<u8>{5, 9}));
  EXPECT_NE(Actor(u, 0, 0, 0, 1), nullptr) << "a deleted slot is free again";
  ClActUnit_Delete(u);
}

TEST_F(ClAct, InactiveAndEmptyUnitsAreNotDrawnOrAnimated) {
  System();
  Resources();
  ClActUnit *empty = ClActUnit_Create(2, 0, kHeap);
  ClActUnit *u = ClActUnit_Create(2, 1, kHeap);
  ClActor *a = Actor(u, 10, 10);
  ClActor_SetAutoAnim(a, TRUE);
  ClActUnit_SetActive(u, FALSE);
  Frame();
  Frame();
  EXPECT_EQ(Used(false), 0u);
  EXPECT_EQ(ClActor_GetAnimTime(a), 0);
  ClActUnit_SetActive(u, TRUE);
  Frame();
  EXPECT_EQ(Used(false), 1u);
  EXPECT_EQ(ClActor_GetAnimTime(a), CLACT_ONE);
  ClActUnit_Delete(u);
  ClActUnit_Delete(empty);
}

TEST_F(ClAct, SurfacePositions) {
  System();
  Resources();
  ClActUnit *u = ClActUnit_Create(2, 0, kHeap);
  ClActor *a = Actor(u, 5, 7, 0, 0, 1);  // the sub screen's surface at (0, 192)
  EXPECT_EQ(ClActor_GetPosAxis(a, 1), 199);
  EXPECT_EQ(ClActor_GetSurfacePosAxis(a, 1, 1), 7);
  ClActor *plain = Actor(u, 5, 7, 0, 0, CLACT_SURFACE_NONE);
  EXPECT_EQ(ClActor_GetPosAxis(plain, 0), 5);
  EXPECT_EQ(ClActor_GetPosAxis(plain, 1), 7);
  ClActUnit_Delete(u);
}

TEST_F(ClAct, PaletteLoads) {
  System();
  std::memset(s_HW_OBJ_PLTT, 0, GX_PLTT_SIZE);
  auto colour = [](u32 byte) {
    u16 c;
    std::memcpy(&c, s_HW_OBJ_PLTT + byte, 2);
    return c;
  };
  // Offset 0x1A0: two palettes at numbers 13 and 14.
  ASSERT_EQ(ClActSys_LoadPltt(arc_, PLTT_TWO, CLACT_VRAM_MAIN, 0x1A0, kHeap), 0);
  EXPECT_EQ(colour(0x1A0), 0x100);
  EXPECT_EQ(colour(0x1DE), 0x100 + 31);
  EXPECT_EQ(colour(0x1E0), 0);
  EXPECT_EQ(ClActSys_GetPlttVramAddr(0, FALSE), 0x1A0u);
  // A 1 KiB file at 0 loads 512 bytes.
  ASSERT_EQ(ClActSys_LoadPltt(arc_, PLTT_1K, CLACT_VRAM_MAIN, 0, kHeap), 1);
  EXPECT_EQ(ClActSys_Get()->resources.pltts[1].state, 512u);
  EXPECT_EQ(colour(0x1FE), 0x400 + 255);
  // firstPalette 2, count 3: palettes 2-4 of the file.
  std::memset(s_HW_OBJ_PLTT, 0, GX_PLTT_SIZE);
  ASSERT_EQ(ClActSys_LoadPlttRange(arc_, PLTT_SIXTEEN, CLACT_VRAM_MAIN, 0, 2, 3, kHeap), 2);
  EXPECT_EQ(colour(0), 0x200 + 32);
  EXPECT_EQ(colour(3 * 32 - 2), 0x200 + 32 + 47);
  EXPECT_EQ(colour(3 * 32), 0);
  // count 16 from palette 1 in the normal area is ignored: 15 palettes.
  ASSERT_EQ(ClActSys_LoadPlttRange(arc_, PLTT_SIXTEEN, CLACT_VRAM_MAIN, 0, 1, 16, kHeap), 3);
  EXPECT_EQ(ClActSys_Get()->resources.pltts[3].state, 15u * 32);
  EXPECT_EQ(ClActSys_LoadPltt(arc_, PLTT_TWO, CLACT_VRAM_MAIN, 0, kHeap), -1) << "every slot taken";
  ClActSys_FreePltt(0);
  // A file with its own palette numbers, relative to the destination.
  std::memset(s_HW_OBJ_PLTT, 0, GX_PLTT_SIZE);
  ASSERT_EQ(ClActSys_LoadPlttEx(arc_, PLTT_NUMBERED, CLACT_VRAM_MAIN, 32, kHeap), 0);
  EXPECT_EQ(colour(32 + 2 * 32), 0x600);
  EXPECT_EQ(colour(32 + 5 * 32), 0x600 + 16);
}

TEST_F(ClAct, ExtendedPaletteBanksAreMappedOnlyDuringTheLoad) {
  System();
  ASSERT_EQ(GX_GetBankForOBJExtPltt(), GX_VRAM_F);
  ASSERT_EQ(ClActSys_LoadPltt(arc_, PLTT_EXT, CLACT_VRAM_MAIN, 512 + 32, kHeap), 0);
  EXPECT_EQ(GX_GetBankForOBJExtPltt(), GX_VRAM_F) << "given back its use";
  u16 c;
  std::memcpy(&c, GXi_SimVramBankHome(5) + 32, 2);  // bank F
  EXPECT_EQ(c, 0x800);
}

TEST_F(ClAct, CharactersInWholeUnitsAndTheirRelease) {
  System();
  // 1D mapping at 32 KiB: 32-byte units, so 100 bytes take 4.
  const s32 a = ClActSys_AllocChars(100, CLACT_VRAM_BOTH, kHeap);
  const s32 b = ClActSys_AllocChars(32, CLACT_VRAM_MAIN, kHeap);
  ASSERT_EQ(a, 0);
  ASSERT_EQ(b, 1);
  EXPECT_EQ(ClActSys_GetCharVramAddr(1, FALSE) - ClActSys_GetCharVramAddr(0, FALSE), 128u);
  EXPECT_FALSE(QVS_G2dIsImageReadyToUse(&ClActSys_Get()->resources.chars[1].imageProxy, G2D_VRAM_TYPE_2DSUB));
  ClActSys_FreeChars(0);
  EXPECT_EQ(ClActSys_AllocChars(64, CLACT_VRAM_MAIN, kHeap), 0);
  EXPECT_EQ(ClActSys_GetCharVramAddr(0, FALSE), 0u) << "the freed units are taken again";
  // Loaded characters reach VRAM; writes go to the slot's place.
  ASSERT_EQ(ClActSys_LoadChars(arc_, CHARS, FALSE, CLACT_VRAM_SUB, kHeap), 2);
  const u32 at = ClActSys_GetCharVramAddr(2, TRUE);
  EXPECT_EQ(s_HW_DB_OBJ_VRAM[at], 1);
  EXPECT_EQ(s_HW_DB_OBJ_VRAM[at + 63], 64);
  const u8 bytes[4] = {9, 9, 9, 9};
  ClActSys_WriteCharData(2, bytes, 4, 8, CLACT_VRAM_SUB);
  EXPECT_EQ(s_HW_DB_OBJ_VRAM[at + 8], 9);
  ClActSys_WriteCharData(2, bytes, 4, 16, 3);
  EXPECT_EQ(s_HW_DB_OBJ_VRAM[at + 16], 17) << "vram type 3 writes nothing";
}

TEST_F(ClAct, UnitsOfTheMappingBoundaryAndAFailedSubAllocation) {
  // 1D mapping at 128 KiB: 128-byte units, so 100 bytes take one; no sub
  // screen sprite bank, so nothing fits there.
  banks_.mainOBJMapping = 0x200010;
  banks_.subOBJ = 0;
  QJL_BGSysSetVRAMBanks(&banks_);
  System();
  ASSERT_EQ(ClActSys_AllocChars(100, CLACT_VRAM_BOTH, kHeap), 0);
  ASSERT_EQ(ClActSys_AllocChars(4, CLACT_VRAM_MAIN, kHeap), 1);
  EXPECT_EQ(ClActSys_GetCharVramAddr(1, FALSE), 128u);
  const G2dImageProxy &p = ClActSys_Get()->resources.chars[0].imageProxy;
  EXPECT_TRUE(QVS_G2dIsImageReadyToUse(&p, G2D_VRAM_TYPE_2DMAIN));
  EXPECT_FALSE(QVS_G2dIsImageReadyToUse(&p, G2D_VRAM_TYPE_2DSUB));
  EXPECT_TRUE(QJL_VRAMManagerAllocIsInvalid(&ClActSys_Get()->resources.chars[0].allocSub));
}

TEST_F(ClAct, BadCellAndAnimationFilesLoadNothing) {
  System();
  for (auto [cells, anims] : {std::pair{CELLS_BAD, ANIMS}, std::pair{CELLS, ANIMS_BAD}}) {
    CaptureStderr();
    EXPECT_EQ(ClActSys_LoadCellAnims(arc_, cells, anims, kHeap), -1);
    const std::string err = CapturedStderr();
    EXPECT_NE(err.find("member " + std::to_string(cells == CELLS_BAD ? cells : anims)), std::string::npos) << err;
    EXPECT_EQ(ClActSys_Get()->resources.cellAnims[0].free, 1u);
  }
  EXPECT_EQ(ClActSys_LoadCellAnims(arc_, CELLS, ANIMS, kHeap), 0);
}

TEST_F(ClAct, Animation) {
  System();
  Resources();
  ClActUnit *u = ClActUnit_Create(4, 0, kHeap);
  ClActor *a = Actor(u, 0, 0);
  EXPECT_EQ(ClActor_GetSequenceCount(a), 3u);
  // Speed 2.0 moves the time by two frames at once and keeps the speed.
  ClActor_SetAnimSpeed(a, 2 * CLACT_ONE);
  EXPECT_EQ(ClActor_GetAnimFrame(a), 1u);
  EXPECT_EQ(a->anim.cellAnim.animCtrl.speed, 2 * CLACT_ONE);
  // Changing to the current sequence keeps frame and time.
  ClActor_ChangeSequence(a, 0);
  EXPECT_EQ(ClActor_GetAnimFrame(a), 1u);
  ClActor_SetAnimTime(a, 0);
  EXPECT_EQ(ClActor_GetAnimFrame(a), 0u);
  EXPECT_EQ(a->anim.cellAnim.pCurrentCell->numOAMAttrs, 1u);
  // Play mode 0 after back-and-forth: forward again.
  ClActor_SetSequence(a, 2);
  for (int i = 0; i < 4; i++) ClActor_SetAnimSpeed(a, CLACT_ONE);
  EXPECT_EQ(ClActor_GetAnimFrame(a), 1u) << "turned at the end";
  EXPECT_TRUE(a->anim.cellAnim.animCtrl.bReverse);
  ClActor_SetPlayMode(a, 0);
  ClActor_SetAnimSpeed(a, CLACT_ONE);
  EXPECT_EQ(ClActor_GetAnimFrame(a), 2u);
  // A sequence past the bank leaves the animation as it was.
  ClActor_SetSequence(a, 7);
  EXPECT_EQ(ClActor_GetSequence(a), 2u);
  ClActUnit_Delete(u);
}

u32 gCalls;
void Count(uintptr_t, u32) { gCalls++; }

TEST_F(ClAct, CallbacksAndAutomaticAnimationOfInvisibleActors) {
  System();
  Resources();
  ClActUnit *u = ClActUnit_Create(4, 0, kHeap);
  ClActor *a = Actor(u, 0, 0);
  ClActor_SetAutoAnim(a, TRUE);
  ClActor_SetVisible(a, FALSE);
  gCalls = 0;
  const ClActAnimCallback every = {CLACT_CB_EVERY_FRAME, 0, 0, Count};
  ClActor_SetAnimCallback(a, &every);
  const ClActAnimCallback bad = {3, 0, 0, nullptr};
  ClActor_SetAnimCallback(a, &bad);  // nothing installed, the earlier one stays
  Frame();
  Frame();
  EXPECT_EQ(ClActor_GetAnimFrame(a), 1u) << "all actors animate";
  EXPECT_EQ(gCalls, 1u);
  ClActUnit_SetVisibleAnimOnly(u, TRUE);
  Frame();
  Frame();
  EXPECT_EQ(ClActor_GetAnimFrame(a), 1u) << "only visible ones";
  ClActor_ClearAnimCallback(a);
  ClActUnit_SetVisibleAnimOnly(u, FALSE);
  Frame();
  Frame();
  EXPECT_EQ(gCalls, 1u);
  ClActUnit_Delete(u);
}

TEST_F(ClAct, RendererFlagsFlipAndSharedParameters) {
  System();
  Resources();
  ClActUnit *u = ClActUnit_Create(4, 0, kHeap);
  ClActRenderer *r = OwnRenderer(CLACT_CULL_NONE, u);
  EXPECT_EQ(r->beginFlags, G2D_RDR_SETUP_FIRST_SURFACE);
  EXPECT_EQ(ClActSys_Get()->renderer.beginFlags, 0u);
  ClActor *flipped = Actor(u, 100, 50, 0, 0);
  ClActor *affine = Actor(u, 100, 100, 0, 1);
  ClActor_SetFlip(flipped, 1, TRUE);
  ClActor_SetAffineMode(affine, 1);
  Frame();
  ASSERT_EQ(Used(false), 2u);
  EXPECT_TRUE(Oam(false, 0).attr1 & 0x1000) << "horizontal flip";
  EXPECT_EQ(X(Oam(false, 0)), 100 - 32);
  // The affine actor keeps the flip mode of the actor before it.
  EXPECT_TRUE(r->renderer.rendererCore.flipFlag & 1);
  // Shared parameters: every actor draws with the first one's palette and flip.
  ClActor_SetPalette(flipped, 4, 1);
  ClActUnit_SetSharedParams(u, TRUE);
  ClActor_SetAffineMode(affine, 0);
  Frame();
  ASSERT_EQ(Used(false), 2u);
  EXPECT_EQ(Palette(Oam(false, 1)), 6u);
  EXPECT_TRUE(Oam(false, 1).attr1 & 0x1000);
  ClActUnit_Delete(u);
  ClActRenderer_Delete(r);
}

TEST_F(ClAct, Culling) {
  System();
  Resources();
  // Plain bounds on a surface at (0, 0): the 32 x 32 cell has radius code 0.
  ClActUnit *u = ClActUnit_Create(4, 0, kHeap);
  ClActRenderer *r = OwnRenderer(CLACT_CULL_PLAIN, u);
  ClActor *a = Actor(u, 0, 0);
  struct Case {
    s16 x, y;
    u32 drawn;
  };
  for (const Case &c : {Case{0, 10, 0}, Case{1, 10, 1}, Case{255, 191, 1}, Case{256, 10, 0}}) {
    ClActor_SetPos(a, c.x, c.y);
    Frame();
    EXPECT_EQ(Used(false), c.drawn) << "origin " << c.x << "," << c.y;
  }
  // Per-sprite culling on a surface without cell culling.
  ClActRenderer_Delete(r);
  r = OwnRenderer(CLACT_CULL_NONE, u);
  ClActRenderer_SetCulling(r, TRUE);
  for (const Case &c : {Case{-16, 10, 1}, Case{-40, 10, 0}, Case{10, -40, 0}, Case{250, 10, 1}}) {
    ClActor_SetPos(a, c.x, c.y);
    Frame();
    EXPECT_EQ(Used(false), c.drawn) << "sprite at " << c.x << "," << c.y;
  }
  ClActRenderer_SetCulling(r, FALSE);
  ClActor_SetPos(a, -40, 10);
  Frame();
  EXPECT_EQ(Used(false), 1u);
  EXPECT_EQ(X(Oam(false, 0)), -40) << "attribute X 472";
  ClActUnit_Delete(u);
  ClActRenderer_Delete(r);
}

TEST_F(ClAct, DeleteClearsTheSpritesAndFreesEverything) {
  const u32 before = QJL_HeapGetFreeSize(kHeap);
  System();
  Resources();
  ClActUnit *u = ClActUnit_Create(4, 0, kHeap);
  Actor(u, 10, 10);
  Frame();
  EXPECT_EQ(Used(false), 1u);
  ClActUnit_Delete(u);
  ClActSys_Delete();
  EXPECT_EQ(Used(false), 0u);
  EXPECT_EQ(ClActSys_Get(), nullptr);
  ClActSys_Draw();  // nothing without a system
  ClActSys_VBlank();
  EXPECT_EQ(QJL_HeapGetFreeSize(kHeap), before);
}

}  // namespace
