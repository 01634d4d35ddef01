// Cell actors: the system's draw and V-blank copy into both screens' OAM,
// culling, the transfer queue, the resource slots in VRAM and palette
// memory, the unit and actor rings' draw order, positions on surfaces and
// the animation, over the kit's 2D archive.
#include <cstring>
#include <vector>

#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "kit_clact.h"
#include "m1_sprite_kit.h"
#include "m1_test.h"
#include "m1/cl_act.h"
#include "m1/text_sprite.h"
#include "m1/vram.h"
#include "m1kit.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace m1_cl_act_test {

// Entry i of an engine's OAM.
GXOamAttr Oam(bool sub, u32 i) {
  GXOamAttr o;
  std::memcpy(&o, (sub ? s_HW_DB_OAM : s_HW_OAM) + 8 * i, sizeof o);
  return o;
}
s32 OamX(const GXOamAttr &o) { return ClAct_WrapOamX(o.attr1 & 0x1FF); }
s32 OamY(const GXOamAttr &o) { return ClAct_WrapOamY(o.attr0 & 0xFF); }
// What an emptied buffer holds: below the screen, or switched off.
bool Hidden(const GXOamAttr &o) { return o.attr0 == 192 || (o.attr0 & 0x0300) == 0x0200; }

class ClActTest : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    UseKitArchive(romfix::ArchivePath(m1kit::kBgArchive).c_str());
    KitArchivePaths();
    m1test::StartKitClActSys(&banks_, &setup_);
    arc_ = QJL_ArcSysCreateFileHandle(m1kit::kBgArchive, 0);
  }
  void TearDown() override {
    QJL_ArcToolFree(arc_);
    ClActSys_Delete();
    EXPECT_EQ(QJL_HeapGetAllocationCount(0), 0);
    M1Test::TearDown();
  }
  // Characters and palettes on both screens, the cells and animations.
  void LoadAll(u32 plttOffset = 0) {
    chars_ = ClActSys_LoadChars(arc_, m1kit::kG2dChars, FALSE, CLACT_VRAM_BOTH, 0);
    pltt_ = ClActSys_LoadPltt(arc_, m1kit::kG2dTwoPalettes, CLACT_VRAM_BOTH, plttOffset, 0);
    cells_ = ClActSys_LoadCellAnims(arc_, m1kit::kSpriteCells, m1kit::kSpriteAnims, 0);
    ASSERT_GE(chars_, 0);
    ASSERT_GE(pltt_, 0);
    ASSERT_GE(cells_, 0);
  }
  ClActor *Actor(ClActUnit *unit, s16 x, s16 y, u16 sequence, u8 priority, u16 surface = 0) {
    const ClActorSetup s = {x, y, sequence, priority, 0};
    return ClActor_Create(unit, (u16)chars_, (u16)pltt_, (u16)cells_, &s, surface, 0);
  }
  static void Frame() {
    ClActSys_Draw();
    ClActSys_VBlank();
  }
  // The x of the main screen's drawn entries, in order.
  static std::vector<s32> DrawnX() {
    std::vector<s32> xs;
    for (u32 i = 0; i < 64 && !Hidden(Oam(false, i)); i++) xs.push_back(OamX(Oam(false, i)));
    return xs;
  }
  QJL_BGSysVRAMBanks banks_{};
  ClActSysSetup setup_{};
  QJL_ArcTool *arc_ = nullptr;
  s32 chars_ = -1, pltt_ = -1, cells_ = -1;
};

TEST(ClActNoSystem, DrawAndVBlankDoNothing) {
  ASSERT_EQ(g_ClActSys, nullptr);
  std::vector<u8> before(s_HW_OAM, s_HW_OAM + GX_OAM_SIZE);
  ClActSys_Draw();
  ClActSys_VBlank();
  ClActSys_SetUpdating(1);
  EXPECT_EQ(ClActSys_IsUpdating(), 0u);
  EXPECT_EQ(0, std::memcmp(before.data(), s_HW_OAM, GX_OAM_SIZE));
}

TEST_F(ClActTest, AnActorReachesEachScreensOamAtTheVBlankOnly) {
  LoadAll();
  ClActUnit *unit = ClActUnit_Create(4, 0, 0);
  // Sequence 2 holds cell 1: one 16 x 16 object at (-8, -8) on character 4.
  ClActor *top = Actor(unit, 100, 50, 2, 0);
  ClActor *bottom = Actor(unit, 30, 40, 2, 0, 1);
  ASSERT_NE(top, nullptr);
  ASSERT_NE(bottom, nullptr);
  ClActSys_Draw();
  EXPECT_TRUE(Hidden(Oam(false, 0)) || OamX(Oam(false, 0)) != 92);  // not before the V-blank
  ClActSys_VBlank();
  const u32 base = setup_.mainReservedChars;  // the first free character of the main screen
  const GXOamAttr m = Oam(false, 0);
  EXPECT_EQ(OamX(m), 92);
  EXPECT_EQ(OamY(m), 42);
  EXPECT_EQ(m.attr2 & 0x3FF, base + 4);
  EXPECT_EQ(m.attr1 & 0xC000, 0x4000);
  EXPECT_TRUE(Hidden(Oam(false, 1)));  // the sub surface's actor is not on the main screen
  const GXOamAttr s = Oam(true, 0);
  EXPECT_EQ(OamX(s), 22);
  EXPECT_EQ(OamY(s), 32);
  EXPECT_EQ(s.attr2 & 0x3FF, 4u);
  EXPECT_TRUE(Hidden(Oam(true, 1)));
  // The characters and colours of the slots in both engines' memories.
  const romfix::Bytes file = m1kit::KitG2dMember(m1kit::kG2dChars);
  EXPECT_EQ(0, std::memcmp(s_HW_OBJ_VRAM + base * 32, file.data() + 16 + 8 + 28, m1kit::kG2dCharBytes));
  EXPECT_EQ(0, std::memcmp(s_HW_DB_OBJ_VRAM, file.data() + 16 + 8 + 28, m1kit::kG2dCharBytes));
  // A V-blank while a frame is drawn copies nothing.
  ClActor_SetPos(top, 10, 10);
  ClActSys_SetUpdating(0);
  ClActSys_VBlank();
  EXPECT_EQ(OamX(Oam(false, 0)), 92);
  ClActSys_SetUpdating(1);
  ClActSys_VBlank();
  EXPECT_EQ(OamX(Oam(false, 0)), 92);  // the buffers still hold the last draw
  // Two draws without a V-blank between them keep both frames' entries.
  ClActSys_Draw();
  ClActSys_VBlank();
  ClActSys_Draw();
  ClActor_SetPos(top, 20, 10);
  ClActSys_Draw();
  ClActSys_VBlank();
  EXPECT_EQ(DrawnX(), (std::vector<s32>{2, 12}));
  ClActUnit_Delete(unit);
  Frame();
  EXPECT_TRUE(Hidden(Oam(false, 0)));
}

TEST_F(ClActTest, PaletteOffsetsAddOrReplaceTheCellsPalette) {
  LoadAll(448);  // palettes 14 and 15
  ClActUnit *unit = ClActUnit_Create(2, 0, 0);
  ClActor *a = Actor(unit, 50, 50, 1, 0);  // sequence 1 starts on cell 3, palette 1
  Frame();
  EXPECT_EQ(Oam(false, 0).attr2 >> 12, 15);  // 14 + the cell's 1
  ClActor_SetPalette(a, 4, 1);  // replace with 14 + 4 = 18: palette 2
  Frame();
  EXPECT_EQ(Oam(false, 0).attr2 >> 12, 2);
  ClActUnit_Delete(unit);
}

TEST_F(ClActTest, CullingByTheCellsBoundsAndPerObject) {
  // A radius field of 0x3F without a rectangle gives 252.
  G2dCellData cell{};
  cell.cellAttr = 0x3F;
  G2dRenderSurface surface{};
  surface.viewRect.sizeView = {256 << 12, 192 << 12};
  G2dMtx32 m = {{{4096, 0}, {0, 4096}, {-251 << 12, 10 << 12}}};
  EXPECT_TRUE(ClAct_IsCellInView(&cell, &m, &surface));
  EXPECT_TRUE(ClAct_IsCellInViewTransformed(&cell, &m, &surface));
  m.m[2][0] = -252 << 12;
  EXPECT_FALSE(ClAct_IsCellInView(&cell, &m, &surface));
  EXPECT_FALSE(ClAct_IsCellInViewTransformed(&cell, &m, &surface));
  // Scaled by a half, the bounds shrink to 126.
  m = {{{2048, 0}, {0, 2048}, {-127 << 12, 10 << 12}}};
  EXPECT_TRUE(ClAct_IsCellInView(&cell, &m, &surface));
  EXPECT_FALSE(ClAct_IsCellInViewTransformed(&cell, &m, &surface));
  EXPECT_EQ(ClAct_WrapOamX(500), -12);
  EXPECT_EQ(ClAct_WrapOamY(200), -56);
  // An actor off the screen is not drawn; on, with per-object culling too.
  LoadAll();
  ClActUnit *unit = ClActUnit_Create(2, 0, 0);
  ClActor *a = Actor(unit, -30, 50, 2, 0);
  ClActRenderer_SetCulling(&g_ClActSys->renderer, TRUE);
  Frame();
  EXPECT_TRUE(Hidden(Oam(false, 0)));
  ClActor_SetPos(a, 4, 50);
  Frame();
  EXPECT_EQ(OamX(Oam(false, 0)), -4);
  ClActRenderer_SetCulling(&g_ClActSys->renderer, FALSE);
  Frame();
  EXPECT_EQ(OamX(Oam(false, 0)), -4);
  ClActUnit_Delete(unit);
}

TEST_F(ClActTest, TransfersRunAtTheVBlankAndPastTheQueueAreDropped) {
  std::vector<u8> bytes(64);
  for (u32 i = 0; i < bytes.size(); i++) bytes[i] = (u8)(i + 1);
  EXPECT_TRUE(ClActTransfer_Request(35, 0x400, bytes.data(), 64));  // sub screen
  EXPECT_TRUE(ClActTransfer_Request(0, 0x800, bytes.data(), 32));
  EXPECT_TRUE(ClActTransfer_Request(0, 0x900, bytes.data(), 0));  // nothing to do: no task
  for (int i = 0; i < 3; i++) EXPECT_TRUE(ClActTransfer_Request(0, 0xC00 + 64 * i, bytes.data(), 16));
  EXPECT_EQ(0, s_HW_DB_OBJ_VRAM[0x400]);
  ClActSys_VBlank();
  EXPECT_EQ(0, std::memcmp(s_HW_DB_OBJ_VRAM + 0x400, bytes.data(), 64));
  EXPECT_EQ(0, std::memcmp(s_HW_OBJ_VRAM + 0x800, bytes.data(), 32));
  EXPECT_EQ(0, std::memcmp(s_HW_OBJ_VRAM + 0xC00, bytes.data(), 16));
  EXPECT_EQ(0, std::memcmp(s_HW_OBJ_VRAM + 0xC40, bytes.data(), 16));
  EXPECT_EQ(0, s_HW_OBJ_VRAM[0xC80]);  // the fifth request found no task
  EXPECT_EQ(0, s_HW_OBJ_VRAM[0x900]);
}

TEST_F(ClActTest, SurfacePositionsAndRenderers) {
  LoadAll();
  ClActUnit *unit = ClActUnit_Create(2, 0, 0);
  ClActor *a = Actor(unit, 10, 20, 2, 0, 1);  // the sub surface lies at (0, 256)
  s16 x, y;
  ClActor_GetPos(a, &x, &y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 276);
  ClActor_GetSurfacePos(a, &x, &y, 0);
  EXPECT_EQ(y, 276);
  ClActor_GetSurfacePos(a, &x, &y, 1);
  EXPECT_EQ(y, 20);
  EXPECT_EQ(ClActor_GetSurfacePosAxis(a, 1, CLACT_SURFACE_NONE), 276);
  // A renderer of its own with one main surface at (100, 0).
  const ClActSurfaceSetup row = {100, 0, 256, 192, 0, 1};
  ClActRenderer *r = ClActRenderer_Create(&row, 1, 0);
  ClActUnit_SetRenderer(unit, r);
  ClActor_SetPos(a, 150, 60);
  Frame();
  EXPECT_EQ(OamX(Oam(false, 0)), 42);
  EXPECT_TRUE(Hidden(Oam(true, 0)));
  s16 pos[2] = {0, 0};
  ClActRenderer_SetSurfacePos(r, 0, pos);
  ClActRenderer_GetSurfacePos(r, 0, pos);
  EXPECT_EQ(pos[0], 0);
  Frame();
  EXPECT_EQ(OamX(Oam(false, 0)), 142);
  ClActUnit_UseSystemRenderer(unit);
  ClActUnit_Delete(unit);
  ClActRenderer_Delete(r);
}

// ---- resources

TEST_F(ClActTest, PalettesLandWhereTheirOffsetSaysAndAreClipped) {
  const romfix::Bytes two = m1kit::KitG2dMember(m1kit::kG2dTwoPalettes);
  const romfix::Bytes three = m1kit::KitG2dMember(m1kit::kG2dThreePalettes);
  const u8 *colours2 = two.data() + 16 + 8 + 16, *colours3 = three.data() + 16 + 8 + 16;
  // Offset 448 on both screens: palette 14 of each; the second palette is
  // cut at the end of palette memory.
  const s32 both = ClActSys_LoadPltt(arc_, m1kit::kG2dThreePalettes, CLACT_VRAM_BOTH, 448, 0);
  ASSERT_EQ(both, 0);
  EXPECT_EQ(0, std::memcmp(s_HW_OBJ_PLTT + 448, colours3, 64));
  EXPECT_EQ(0, std::memcmp(s_HW_DB_OBJ_PLTT + 448, colours3, 64));
  EXPECT_EQ(g_ClActSys->resMan.pltts[0].flags, 64u);
  EXPECT_EQ(ClActSys_GetPlttVramAddr(0, TRUE), 448u);
  // The second palette alone, to the sub screen only.
  const s32 range = ClActSys_LoadPlttRange(arc_, m1kit::kG2dThreePalettes, CLACT_VRAM_SUB, 64, 1, 1, 0);
  EXPECT_EQ(range, 1);
  EXPECT_EQ(0, std::memcmp(s_HW_DB_OBJ_PLTT + 64, colours3 + 32, 32));
  EXPECT_EQ(s_HW_DB_OBJ_PLTT[96], 0);
  EXPECT_EQ(s_HW_OBJ_PLTT[64], 0);
  EXPECT_EQ(ClActSys_GetPlttVramAddr(1, FALSE), G2D_VRAM_ADDR_NONE);
  // Offset 640: the extended palette memory at 128.
  ClActSys_FreePltt(0);
  ClActSys_FreePltt(1);
  GX_SetBankForOBJExtPltt(GX_VRAM_F);
  EXPECT_EQ(ClActSys_LoadPltt(arc_, m1kit::kG2dTwoPalettes, CLACT_VRAM_MAIN, 640, 0), 0);
  // Its data replaced goes there too, cut at the memory's end.
  std::vector<u16> grey(4096, 0x4210);
  G2dPaletteData replacement = {3, FALSE, 8192, grey.data()};
  ClActSys_ReplacePlttData(0, &replacement, 1);
  GX_SetBankForLCDC(GX_VRAM_F);
  const u8 *ext = s_HW_LCDC_VRAM + sSimVramLcdcOffset[5];
  EXPECT_EQ(0, std::memcmp(ext + 128, grey.data(), 32));
  EXPECT_EQ(0, std::memcmp(ext + 160, colours2 + 32, 32));
  GX_SetBankForOBJExtPltt(GX_VRAM_F);
  ClActSys_ReplacePlttData(0, &replacement, 0);
  GX_SetBankForLCDC(GX_VRAM_F);
  EXPECT_EQ(0, std::memcmp(ext + 128, grey.data(), 8192 - 128));
  EXPECT_EQ(ext[8192], 0);  // past the 8 KB nothing is written
  // Palettes with their numbers: palette i goes to number i.
  EXPECT_EQ(ClActSys_LoadPlttEx(arc_, m1kit::kG2dThreePalettes, CLACT_VRAM_MAIN, 32, 0), 1);
  EXPECT_EQ(0, std::memcmp(s_HW_OBJ_PLTT + 32, colours3, 96));
  // A member that has no palette numbers or is no palette file gives no slot.
  testing::internal::CaptureStderr();
  EXPECT_EQ(ClActSys_LoadPlttEx(arc_, m1kit::kG2dTwoPalettes, CLACT_VRAM_MAIN, 0, 0), -1);
  EXPECT_EQ(ClActSys_LoadPltt(arc_, m1kit::kBgPalette, CLACT_VRAM_MAIN, 0, 0), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("member 1"), std::string::npos);
  EXPECT_EQ(ClActSys_LoadPltt(arc_, m1kit::kG2dTwoPalettes, CLACT_VRAM_MAIN, 0, 0), 2);
  for (u32 i = 3; i < setup_.plttSlots; i++) ClActSys_LoadPltt(arc_, m1kit::kG2dTwoPalettes, CLACT_VRAM_MAIN, 0, 0);
  EXPECT_EQ(ClActSys_LoadPltt(arc_, m1kit::kG2dTwoPalettes, CLACT_VRAM_MAIN, 0, 0), -1);  // all slots used
}

TEST_F(ClActTest, CharacterSlotsTakeAndGiveBackEachScreensVram) {
  const u32 base = setup_.mainReservedChars * 32;
  const s32 both = ClActSys_LoadChars(arc_, m1kit::kG2dChars, FALSE, CLACT_VRAM_BOTH, 0);
  ASSERT_EQ(both, 0);
  EXPECT_EQ(ClActSys_GetCharVramAddr(0, FALSE), base);
  EXPECT_EQ(ClActSys_GetCharVramAddr(0, TRUE), 0u);
  EXPECT_EQ(g_ClActSys->resMan.chars[0].flags, m1kit::kG2dCharBytes << 1);
  // Sub only: the main location stays unset.
  const s32 sub = ClActSys_LoadChars(arc_, m1kit::kSprite256Chars, FALSE, CLACT_VRAM_SUB, 0);
  ASSERT_EQ(sub, 1);
  EXPECT_EQ(ClActSys_GetCharVramAddr(1, FALSE), G2D_VRAM_ADDR_NONE);
  EXPECT_EQ(ClActSys_GetCharVramAddr(1, TRUE), m1kit::kG2dCharBytes);
  EXPECT_EQ(g_ClActSys->resMan.chars[1].mainAlloc.first, -1);
  // Freed, the next load of that size takes the same place.
  ClActSys_FreeChars(1);
  EXPECT_EQ(ClActSys_LoadChars(arc_, m1kit::kSprite256Chars, FALSE, CLACT_VRAM_SUB, 0), 1);
  EXPECT_EQ(ClActSys_GetCharVramAddr(1, TRUE), m1kit::kG2dCharBytes);
  // Blank characters, then written through the slot.
  const s32 blank = ClActSys_AllocChars(64, CLACT_VRAM_MAIN, 0);
  ASSERT_EQ(blank, 2);
  const u32 at = ClActSys_GetCharVramAddr(2, FALSE);
  EXPECT_EQ(at, base + m1kit::kG2dCharBytes);
  const u8 bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  ClActSys_WriteCharData(2, bytes, 8, 16, CLACT_VRAM_BOTH);
  EXPECT_EQ(0, std::memcmp(s_HW_OBJ_VRAM + at + 16, bytes, 8));
  EXPECT_EQ(s_HW_OBJ_VRAM[at], 0);
  // Replacing slot 0's characters with longer data stops at slot 2's.
  std::vector<u8> longer(m1kit::kG2dCharBytes + 64, 0x77);
  G2dCharacterData replacement = {1, 1, 3, 0x10, 0, (u32)longer.size(), longer.data()};
  ClActSys_ReplaceCharData(0, &replacement);
  EXPECT_EQ(s_HW_OBJ_VRAM[base + m1kit::kG2dCharBytes - 1], 0x77);
  EXPECT_EQ(s_HW_OBJ_VRAM[at], 0);
  // A member that does not unpack gives no slot; the next load takes it.
  testing::internal::CaptureStderr();
  EXPECT_EQ(ClActSys_LoadChars(arc_, m1kit::kBgChars, FALSE, CLACT_VRAM_MAIN, 0), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("member 0"), std::string::npos);
  // Characters claiming more than their file holds load what it holds.
  EXPECT_EQ(ClActSys_LoadChars(arc_, m1kit::kG2dCharsCut, FALSE, CLACT_VRAM_MAIN, 0), 3);
  EXPECT_EQ(g_ClActSys->resMan.chars[3].flags, 128u << 1);
  EXPECT_EQ(ClActSys_LoadChars(arc_, m1kit::kG2dChars, FALSE, CLACT_VRAM_MAIN, 0), -1);  // all slots used
}

TEST_F(ClActTest, CellFilesThatDoNotUnpackGiveNoSlotAndNoActor) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(ClActSys_LoadCellAnims(arc_, m1kit::kSpriteCells, m1kit::kG2dChars, 0), -1);
  EXPECT_EQ(ClActSys_LoadCellAnims(arc_, m1kit::kBgChars, m1kit::kSpriteAnims, 0), -1);
  ClActUnit *unit = ClActUnit_Create(1, 0, 0);
  const ClActorSetup s = {0, 0, 0, 0, 0};
  EXPECT_EQ(ClActor_Create(unit, 0, 0, 0, &s, 0, 0), nullptr);
  EXPECT_EQ(ClActor_Create(unit, 0xFFFF, 0, 0, &s, 0, 0), nullptr);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(ClActSys_LoadCellAnims(arc_, m1kit::kSpriteCells, m1kit::kSpriteAnims, 0), 0);
  ClActUnit_Delete(unit);
}

// ---- units and actors

TEST_F(ClActTest, UnitsAndActorsDrawInPriorityOrderEqualOnesAsTheyCame) {
  LoadAll();
  // Units of priorities 5, 2, 5, 0, one actor each (x tells them apart).
  std::vector<ClActUnit *> units;
  const u8 unitPriorities[4] = {5, 2, 5, 0};
  for (int i = 0; i < 4; i++) {
    units.push_back(ClActUnit_Create(4, unitPriorities[i], 0));
    Actor(units.back(), (s16)(18 + 10 * i), 50, 2, 0);
  }
  Frame();
  EXPECT_EQ(DrawnX(), (std::vector<s32>{40, 20, 10, 30}));
  for (ClActUnit *u : units) ClActUnit_Delete(u);
  units.clear();
  // Units of 3 and 4, then a new one of 1, drawn first.
  for (u8 p : {3, 4, 1}) {
    units.push_back(ClActUnit_Create(1, p, 0));
    Actor(units.back(), (s16)(8 + 10 * p), 50, 2, 0);
  }
  Frame();
  EXPECT_EQ(DrawnX(), (std::vector<s32>{10, 30, 40}));
  for (ClActUnit *u : units) ClActUnit_Delete(u);
  // Actors of priorities 3, 1, 3, 2; the first 3 set to 3 again goes last.
  ClActUnit *unit = ClActUnit_Create(5, 0, 0);
  std::vector<ClActor *> actors;
  const u8 priorities[4] = {3, 1, 3, 2};
  for (int i = 0; i < 4; i++) actors.push_back(Actor(unit, (s16)(18 + 10 * i), 50, 2, priorities[i]));
  Frame();
  EXPECT_EQ(DrawnX(), (std::vector<s32>{20, 40, 10, 30}));
  ClActor_SetPriority(actors[0], 3);
  Frame();
  EXPECT_EQ(DrawnX(), (std::vector<s32>{20, 40, 30, 10}));
  ClActor_SetPriority(actors[3], 0);
  ClActor_Delete(actors[1]);
  Frame();
  EXPECT_EQ(DrawnX(), (std::vector<s32>{40, 30, 10}));
  // An invisible actor is not drawn; an inactive unit draws nothing.
  ClActor_SetVisible(actors[2], FALSE);
  Frame();
  EXPECT_EQ(DrawnX(), (std::vector<s32>{40, 10}));
  ClActUnit_SetActive(unit, 0);
  EXPECT_EQ(ClActUnit_IsActive(unit), 0u);
  Frame();
  EXPECT_TRUE(DrawnX().empty());
  ClActUnit_Delete(unit);
}

TEST_F(ClActTest, AFullUnitReportsAndGivesNoActor) {
  LoadAll();
  ClActUnit *unit = ClActUnit_Create(1, 0, 0);
  EXPECT_NE(Actor(unit, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(Actor(unit, 0, 0, 0, 0), nullptr);
  ClActUnit_Delete(unit);
}

TEST_F(ClActTest, SequencesFramesAndAutoAnimation) {
  LoadAll();
  ClActUnit *unit = ClActUnit_Create(2, 0, 0);
  ClActor *a = Actor(unit, 50, 50, 0, 0);  // sequence 0: cells 0, 1, 2 for 2 frames each, looping
  ClActor *still = Actor(unit, 90, 50, 0, 1);
  EXPECT_EQ(ClActor_GetSequenceCount(a), 3);
  EXPECT_EQ(ClActor_GetSequence(a), 0);
  ClActor_SetAutoAnim(a, TRUE);
  ClActor_SetVisible(a, FALSE);  // invisible, it still advances
  for (int i = 0; i < 3; i++) Frame();
  EXPECT_EQ(ClActor_GetAnimFrame(a), 1);
  EXPECT_EQ(ClActor_GetAnimFrame(still), 0);
  ClActor_SetVisible(a, TRUE);
  Frame();  // drawn on frame 1 (cell 1, character 4), then advanced
  EXPECT_EQ(Oam(false, 0).attr2 & 0x3FF, setup_.mainReservedChars + 4u);
  EXPECT_EQ(ClActor_GetAnimFrame(a), 2);
  // The same sequence again: Change keeps the frame, Set starts over.
  ClActor_ChangeSequence(a, 0);
  EXPECT_EQ(ClActor_GetAnimFrame(a), 2);
  ClActor_SetSequence(a, 0);
  EXPECT_EQ(ClActor_GetAnimFrame(a), 0);
  ClActor_SetSequence(a, 7);  // not in the bank
  EXPECT_EQ(ClActor_GetSequence(a), 0);
  // An inactive unit does not advance its actors.
  ClActUnit_SetActive(unit, 0);
  for (int i = 0; i < 4; i++) Frame();
  EXPECT_EQ(ClActor_GetAnimFrame(a), 0);
  ClActUnit_SetActive(unit, 1);
  // Played forward once instead of looping, it stops at its end; play
  // mode 0 gives the sequence's loop back.
  ClActor_SetAutoAnim(a, FALSE);
  ClActor_SetPlayMode(a, G2D_ANIMPLAY_FORWARD);
  for (int i = 0; i < 8; i++) ClActor_SetAnimSpeed(a, CLACT_ONE);
  EXPECT_EQ(ClActor_GetAnimFrame(a), 2);
  EXPECT_FALSE(ClActor_IsAnimActive(a));
  ClActor_SetPlayMode(a, 0);
  ClActor_RestartAnim(a);
  for (int i = 0; i < 8; i++) ClActor_SetAnimSpeed(a, CLACT_ONE);
  EXPECT_EQ(ClActor_GetAnimFrame(a), 1);
  EXPECT_TRUE(ClActor_IsAnimActive(a));
  // Drawn without the animation: the current cell as it stands.
  ClActor_SetAnimFrame(a, 2);
  ClActor_SetDrawAnim(a, FALSE);
  ClActor_SetVisible(still, FALSE);
  Frame();
  EXPECT_EQ(Oam(false, 0).attr2 & 0x3FF, setup_.mainReservedChars + 8u);
  ClActUnit_Delete(unit);
}

u32 gCalls[3];
void Count(uintptr_t which, u32) { gCalls[which]++; }

TEST_F(ClActTest, CallbacksByTypeAndFlipsWithoutAffine) {
  LoadAll();
  ClActUnit *unit = ClActUnit_Create(1, 0, 0);
  ClActor *a = Actor(unit, 50, 50, 1, 0);  // sequence 1: cell 3, cell 0, once
  gCalls[0] = gCalls[1] = gCalls[2] = 0;
  ClActAnimCallbackParam end = {CLACT_CB_END, 0, 0, Count};
  ClActor_SetAnimCallback(a, &end);
  ClActAnimCallbackParam bad = {7, 0, 2, Count};
  ClActor_SetAnimCallback(a, &bad);  // an unknown type changes nothing
  ClActor_SetAnimSpeed(a, CLACT_ONE);
  ClActor_SetAnimSpeed(a, CLACT_ONE);
  EXPECT_EQ(gCalls[0], 1u);
  EXPECT_EQ(gCalls[2], 0u);
  ClActAnimCallbackParam every = {CLACT_CB_EVERY_FRAME, 0, 1, Count};
  ClActor_SetAnimCallback(a, &every);
  ClActor_RestartAnim(a);
  ClActor_SetAnimSpeed(a, CLACT_ONE);
  EXPECT_EQ(gCalls[1], 1u);
  ClActor_ClearAnimCallback(a);
  ClActor_RestartAnim(a);
  ClActor_SetAnimSpeed(a, CLACT_ONE);
  EXPECT_EQ(gCalls[1], 1u);
  // The horizontal flip mirrors the object; under an affine mode it is ignored.
  ClActor_SetSequence(a, 2);
  ClActor_SetFlip(a, 1, TRUE);
  EXPECT_TRUE(ClActor_GetFlip(a, 1));
  EXPECT_FALSE(ClActor_GetFlip(a, 0));
  Frame();
  EXPECT_EQ(Oam(false, 0).attr1 & 0x1000, 0x1000);
  ClActor_SetAffineMode(a, 1);
  Frame();
  EXPECT_EQ(Oam(false, 0).attr0 & 0x0100, 0x0100);  // an affine object
  EXPECT_EQ(OamX(Oam(false, 0)), 42);
  ClActUnit_Delete(unit);
}

// Text sprites: a bitmap whose tile t holds the byte t + 1 throughout, and
// the first byte of each tile of a cell's half as the screen holds it.
QJL_Bitmap *Tiles(u32 width, u32 height) {
  QJL_Bitmap *b = QJL_BitmapCreate(width / 8, height / 8, 32, 0);
  for (u32 t = 0; t < width / 8 * (height / 8); t++) std::memset(b->pixels + 32 * t, (int)(t + 1), 32);
  return b;
}
std::vector<u8> Half(const BmpOamActor *a, u32 cell, u32 half) {
  const u8 *at = s_HW_OBJ_VRAM + ClActSys_GetCharVramAddr((u32)a->chars[cell], FALSE) + 128 * half;
  return {at[0], at[32], at[64], at[96]};
}

TEST_F(ClActTest, ABitmapIsCutIntoCellsThatTakeItsTilesAndMoveTogether) {
  UseKitArchive(romfix::ArchivePath(m1kit::kTextSpriteArchive).c_str());
  KitArchivePaths();
  ClActUnit *unit = ClActUnit_Create(32, 0, 0);
  BmpOamSys *sys = BmpOam_Init(0, unit);
  ASSERT_NE(sys, nullptr);
  // 72 x 16: three cells across, the third a single tile column a half.
  QJL_Bitmap *wide = Tiles(72, 16);
  BmpOamActorHeader h{wide, 20, 30, 0, 2, 1, 0, 0, 0};
  BmpOamActor *a = BmpOam_ActorAdd(sys, &h);
  ASSERT_EQ(a->across, 3);
  ASSERT_EQ(a->down, 1);
  for (u32 k = 0; k < 3; k++) ASSERT_GE(a->chars[k], 0) << k;
  std::memset(s_HW_OBJ_VRAM, 0xEE, 0x4000);
  BmpOam_ActorBmpTrans(a);
  EXPECT_EQ(Half(a, 0, 0), (std::vector<u8>{1, 2, 3, 4}));
  EXPECT_EQ(Half(a, 0, 1), (std::vector<u8>{10, 11, 12, 13}));
  EXPECT_EQ(Half(a, 2, 0), (std::vector<u8>{9, 0xEE, 0xEE, 0xEE}));
  EXPECT_EQ(Half(a, 2, 1), (std::vector<u8>{18, 0xEE, 0xEE, 0xEE}));
  // Moved as one: 32 pixels across a cell.
  BmpOam_ActorSetPos(a, 100, 50);
  s16 x = 0, y = 0;
  ClActor_GetPos(a->cells[2], &x, &y);
  EXPECT_EQ(x, 164);
  EXPECT_EQ(y, 50);
  BmpOam_ActorGetPos(a, &x, &y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(ClActor_GetPalette(a->cells[1]), 2u);
  BmpOam_ActorSetDrawEnable(a, FALSE);
  EXPECT_FALSE(BmpOam_ActorGetDrawEnable(a));
  EXPECT_FALSE(ClActor_IsVisible(a->cells[2]));
  BmpOam_ActorDel(a);
  // 64 x 24: two cell rows, the second given only its top tiles.
  QJL_Bitmap *tall = Tiles(64, 24);
  h.bitmap = tall;
  a = BmpOam_ActorAdd(sys, &h);
  ASSERT_EQ(a->down, 2);
  std::memset(s_HW_OBJ_VRAM, 0xEE, 0x4000);
  BmpOam_ActorBmpTrans(a);
  EXPECT_EQ(Half(a, 3, 0), (std::vector<u8>{21, 22, 23, 24}));
  EXPECT_EQ(Half(a, 3, 1), (std::vector<u8>(4, 0xEE)));
  ClActor_GetPos(a->cells[3], &x, &y);
  EXPECT_EQ(x, 52);
  EXPECT_EQ(y, 46);
  BmpOam_ActorDel(a);
  QJL_BitmapFree(tall);
  QJL_BitmapFree(wide);
  BmpOam_Exit(sys);
  ClActUnit_Delete(unit);
}


} // namespace m1_cl_act_test
