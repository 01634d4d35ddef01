// Engine E's graphics library: VRAM banks and visible planes, layers set up
// from templates (refused when the ROM's values are out of range), the
// updates held for the vertical blank, tilemap rectangles and indexes, the
// pixel test, and character and palette loads.
#include <cstring>
#include <vector>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "mi/mi_memory.h"

#include "gfx_fixture.h"
#include "e/bg_config.h"
#include "e/heap.h"
#include "e/math_util.h"
#include "e/qjx_gfx.h"
#include "e/system.h"
#include "romfix/romfix.h"

using namespace QZ_NS;

namespace e_graphics_test {

// Bits 8 to 12 of the display control word, shifted down to match the GX_PLANE values. The
// argument is a register offset, 0 or GX_REG_SUB, not a flag.
u32 Planes(u32 sub) { return (GXi_Reg32(sub + GX_REG_DISPCNT) >> 8) & 0x1F; }
// Layers 0 to 3 belong to the main engine and 4 to 7 to the sub engine, with a 16-bit register
// each: layer 6 reads the sub engine's BG2 control.
u16 Control(u8 bgId) { return GXi_Reg16((bgId < 4 ? 0u : GX_REG_SUB) + GX_REG_BG0CNT + 2 * (bgId & 3)); }
// One 32-bit word holds both scroll values, x in the low half and y in the high half.
u32 OffsetReg(u8 bgId) { return GXi_Reg32((bgId < 4 ? 0u : GX_REG_SUB) + GX_REG_BG0OFS + 4 * (bgId & 3)); }
// The four matrix entries of the main engine's layer 2, with 8 fraction bits: 256 is 1.0.
std::vector<s16> Affine2() {
  std::vector<s16> v;
  for (u32 i = 0; i < 4; i++) v.push_back((s16)GXi_Reg16(GX_REG_BG2PA + 2 * i));
  return v;
}

using VisiblePlanes = etest::ETest;

TEST_F(VisiblePlanes, TogglesWriteTheRecordAndDisablingLeavesTheHardware) {
  QjxGfx_EngineASetPlanes(GX_PLANE_BG0 | GX_PLANE_OBJ);
  QjxGfx_DisableEngineAPlanes();
  EXPECT_EQ(Planes(0), 0x11u) << "disabling writes no register";
  // The toggle starts from the emptied record and writes it whole, so BG0 and the objects, still
  // in the register until now, go out as BG2 comes on.
  QjxGfx_EngineATogglePlanes(GX_PLANE_BG2, 1);
  EXPECT_EQ(Planes(0), GX_PLANE_BG2);
  // A plane already shown: nothing is written, even a register changed since.
  GX_SetVisiblePlane(0x1F);
  QjxGfx_EngineATogglePlanes(GX_PLANE_BG2, 1);
  EXPECT_EQ(Planes(0), 0x1Fu);
  // Several planes flip together; showing with one already shown does nothing.
  QjxGfx_EngineBSetPlanes(GX_PLANE_BG0);
  QjxGfx_EngineBTogglePlanes(GX_PLANE_BG0 | GX_PLANE_BG1, 1);
  EXPECT_EQ(Planes(GX_REG_SUB), GX_PLANE_BG0);
  // The planes given are flipped as a group once one of them is shown: BG0 alone, 0b01, flipped
  // with 0b11 leaves 0b10, so hiding the pair brings BG1 up.
  QjxGfx_EngineBTogglePlanes(GX_PLANE_BG0 | GX_PLANE_BG1, 0);
  EXPECT_EQ(Planes(GX_REG_SUB), GX_PLANE_BG1);
  QjxGfx_EngineBTogglePlanes(GX_PLANE_BG3, 0);
  EXPECT_EQ(Planes(GX_REG_SUB), GX_PLANE_BG1) << "hiding a hidden plane does nothing";
  // The getter answers from the record; the register still holds the 0x1F written behind its back.
  EXPECT_EQ(QjxGfx_EngineAGetPlanes(), GX_PLANE_BG2);
}

TEST_F(VisiblePlanes, TheMainDisplayFlagSelectsTheScreenAndBanksMoveBetweenUses) {
  // The swapped case uses 2 rather than 1: the flag isn't simply copied or inverted as a single
  // bit.
  for (const auto &c : {std::pair<u8, u32>{0, 1}, {2, 0}}) {
    gSystem.screensSwapped = c.first;
    QjxGfx_SwapDisplay();
    EXPECT_EQ(GX_GetDispSelect(), c.second);
  }
  GraphicsBanks banks = {};
  banks.bg = GX_VRAM_A, banks.subBg = GX_VRAM_C;
  QjxGfx_SetBanks(&banks);
  EXPECT_EQ(GX_GetBankForBG(), (GX_Bank)GX_VRAM_A);
  // The record names the bank of each use, and a use left at zero gives its bank up. Bank A
  // therefore leaves the backgrounds in the same call that hands it to the objects.
  banks = {};
  banks.obj = GX_VRAM_A;
  QjxGfx_SetBanks(&banks);
  EXPECT_EQ(GX_GetBankForBG(), 0u) << "bank A moved to the objects";
  EXPECT_EQ(GX_GetBankForOBJ(), (GX_Bank)GX_VRAM_A);
  banks = {};
  QjxGfx_SetBanks(&banks);
  EXPECT_EQ(GX_GetBankForOBJ(), 0u);
  EXPECT_EQ(GX_GetBankForSubBG(), 0u);
  QjxGfx_EngineASetPlanes(0);
  QjxGfx_BothDispOn();
  // Bit 16 is the low bit of the display mode field, where 1 is normal graphics output.
  EXPECT_TRUE(GXi_Reg32(GX_REG_SUB + GX_REG_DISPCNT) & 0x10000);
}

class Layers : public etest::GfxTest {
 protected:
  // Screen base 31 is the last the 5-bit field can name, at 31 * 2 KB = 0xF800, well away from
  // tiles loaded at character base 0.
  static BgTemplate Template(u32 bufferSize, u8 screenSize = 1, u8 screenBase = 31, u8 charBase = 0) {
    BgTemplate t = {};
    t.bufferSize = bufferSize, t.screenSize = screenSize, t.screenBase = screenBase, t.charBase = charBase;
    return t;
  }
  // Reads the layer's buffer, not VRAM, so a change shows before it is committed. The layer must
  // have a buffer that reaches the index.
  u16 Entry(u8 bgId, u32 index) const {
    u16 v;
    std::memcpy(&v, (const u8 *)GetBgTilemapBuffer(bg_, bgId) + 2 * index, 2);
    return v;
  }
};

TEST_F(Layers, TemplatesWriteEachFormOfTheControlWord) {
  EXPECT_EQ(bg_->scrollScheduled | bg_->bufferTransferScheduled, 0);
  for (const BgLayer &l : bg_->layers) EXPECT_EQ(l.tilemapBuffer, nullptr);
  // The screen size code is the library's own and maps to the register's field by mode. On text
  // layers codes 1, 2, 3 and 4 become 0, 2, 1 and 3; on the other kinds code 1 becomes 1 and code
  // 4 becomes 2.
  struct Case {
    u8 bgId, mode, screenSize, colorMode, extPltt, areaOver, priority;
    u32 mosaic;
    // Bit 13 changes its meaning: the extended palette on text layer 0, the area-over setting on
    // affine layer 2. Text layer 3 leaves it clear though both are asked for. The 256-colour bit,
    // 0x80, is written for text layers alone.
    u16 control;
  } cases[] = {
      {0, 0, 4, 0, 1, 0, 2, 1, (3 << 14) | (1 << 13) | (31 << 8) | (2 << 2) | 0x40 | 2},
      {5, 0, 2, 1, 0, 1, 3, 0, (2 << 14) | (31 << 8) | (2 << 2) | 0x80 | 3},
      {2, 1, 1, 1, 1, 1, 0, 0, (1 << 14) | (1 << 13) | (31 << 8) | (2 << 2)},
      {6, 2, 4, 0, 0, 0, 1, 0, (2 << 14) | (31 << 8) | (2 << 2) | 1},
      {3, 0, 3, 1, 1, 1, 0, 0, (1 << 14) | (31 << 8) | (2 << 2) | 0x80},
      {7, 1, 2, 0, 0, 0, 0, 0, (31 << 8) | (2 << 2)},  // code 2 on an affine layer: field 0
      {1, 0, 5, 0, 0, 0, 0, 0, (31 << 8) | (2 << 2)},  // code 5 on a text layer: field 0
  };
  for (const Case &c : cases) {
    BgTemplate t = Template(0, c.screenSize, 31, 2);
    t.colorMode = c.colorMode, t.bgExtPltt = c.extPltt, t.areaOver = c.areaOver, t.priority = c.priority;
    t.mosaic = c.mosaic, t.tilemapOffset = 77;
    InitBgFromTemplate(bg_, c.bgId, &t, c.mode);
    EXPECT_EQ(Control(c.bgId), c.control) << (int)c.bgId;
    EXPECT_EQ(GetBgPriority(bg_, c.bgId), c.priority);
    // Only 16-colour text layers have 32-byte tiles; the other modes use 64 whatever the
    // template's colour mode says.
    EXPECT_EQ(bg_->layers[c.bgId].tileSize, c.mode || c.colorMode ? 64 : 32);
    EXPECT_EQ(bg_->layers[c.bgId].tilemapOffset, 0u) << "no buffer, no offset";
    // Scales have 12 fraction bits, so 4096 is 1.0.
    EXPECT_EQ(bg_->layers[c.bgId].xScale, 4096);
  }
  // Set-up shows its layer: the cases cover layers 0 to 3, and 5 to 7 of the sub engine, whose bit
  // 0 stays clear.
  EXPECT_EQ(Planes(0), 0b1111u);
  EXPECT_EQ(Planes(GX_REG_SUB), 0b1110u);
  BgTemplate hidden = Template(0);
  // The last argument of 0 sets the layer up without showing it.
  InitBgFromTemplateEx(bg_, 4, &hidden, 0, 0);
  EXPECT_EQ(Planes(GX_REG_SUB), 0b1110u);
}

TEST_F(Layers, OutOfRangeTemplatesAndAFullHeapAreRefusedWithALine) {
  BgTemplate t = Template(0x800, 6);
  const u32 freeBefore = HeapExp_FndGetTotalFreeSize(kHeap);
  testing::internal::CaptureStderr();
  InitBgFromTemplate(bg_, 0, &t, 0);
  // The size code is made valid again so that the layer number is the only thing left to refuse.
  t.screenSize = 1;
  InitBgFromTemplate(bg_, 8, &t, 0);
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("screen size code 6 is past 5"), std::string::npos) << out;
  EXPECT_NE(out.find("layer 8 is past the eight layers"), std::string::npos) << out;
  // A refusal comes before any effect: no control word, no plane and no heap block.
  EXPECT_EQ(Control(0), 0);
  EXPECT_EQ(Planes(0), 0u);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), freeBefore);
  // More than the heap can give. The layer must then end with a null buffer and a size of 0
  // together.
  t.bufferSize = 0x7FFFFFF;
  testing::internal::CaptureStderr();
  InitBgFromTemplate(bg_, 1, &t, 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("set-up stopped"), std::string::npos);
  EXPECT_EQ(GetBgTilemapBuffer(bg_, 1), nullptr);
  EXPECT_EQ(bg_->layers[1].bufferSize, 0u);
}

TEST_F(Layers, ScheduledScrollsAreWrittenOnceAtTheVerticalBlank) {
  BgTemplate t = Template(0x800);
  t.x = 3, t.y = 4;
  InitBgFromTemplate(bg_, 1, &t, 0);
  EXPECT_EQ(OffsetReg(1), 3u | (4u << 16));
  ScheduleSetBgPosText(bg_, 1, BG_POS_ADD_X, 8);
  ScheduleSetBgPosText(bg_, 1, BG_POS_ADD_X, 8);
  ScheduleSetBgPosText(bg_, 1, BG_POS_SET_Y, 5);
  ScheduleSetBgPosText(bg_, 1, 9, 100);  // no such op: the bit all the same
  EXPECT_EQ(OffsetReg(1), 3u | (4u << 16));
  DoScheduledBgGpuUpdates(bg_);
  // Scheduled changes add up in the layer's position while the register waits: x is 3 + 8 + 8 = 19
  // and y is 5.
  EXPECT_EQ(OffsetReg(1), 19u | (5u << 16));
  EXPECT_EQ(bg_->scrollScheduled, 0);
  BgSetPosTextAndCommit(bg_, 1, BG_POS_SUB_Y, 600);  // the low 9 bits
  // 5 - 600 = -595, whose low 9 bits are 429.
  EXPECT_EQ(OffsetReg(1), 19u | ((u32)(5 - 600) & 0x1FF) << 16);

  // An affine layer scaled to 2.0: the commit writes the identity, the
  // vertical blank the scaled matrix.
  InitBgFromTemplate(bg_, 2, &t, BG_MODE_AFFINE);
  ScheduleSetBgAffineScale(bg_, 2, BG_SCALE_SET_X, 8192);
  ScheduleSetBgAffineScale(bg_, 2, BG_SCALE_SET_Y, 8192);
  BgSetPosTextAndCommit(bg_, 2, BG_POS_SET_X, 0);
  EXPECT_EQ(Affine2(), (std::vector<s16>{256, 0, 0, 256}));
  DoScheduledBgGpuUpdates(bg_);
  MTX_Mtx22 m;
  MTX22_2DAffine(&m, 0, 8192, 8192, 2);
  // The matrix has 12 fraction bits and the register 8, hence the shift by 4: 4096 would become
  // 256.
  EXPECT_EQ(Affine2()[0], (s16)(m.m[0][0] >> 4));
  // Guards the comparison above: were the computed matrix the identity too, an unscaled write
  // would pass.
  EXPECT_NE(Affine2()[0], 256);
}

TEST_F(Layers, ControlAttributesRewriteOneField) {
  BgTemplate t = Template(0x800, 1, 4, 2);
  InitBgFromTemplate(bg_, 0, &t, 0);
  SetBgControlParam(bg_, 0, BG_CONTROL_COLOR_MODE, 1);
  // The tile size follows the colour mode, since tile offsets are turned into bytes with it.
  EXPECT_EQ(bg_->layers[0].tileSize, 64);
  EXPECT_TRUE(Control(0) & 0x80);
  // Values are cut to their fields: 33 in five bits is 1, and below, 17 in four bits is 1.
  SetBgControlParam(bg_, 0, BG_CONTROL_SCREEN_BASE, 33);
  EXPECT_EQ((Control(0) >> 8) & 31, 1);
  SetBgControlParam(bg_, 0, BG_CONTROL_CHAR_BASE, 17);
  EXPECT_EQ((Control(0) >> 2) & 15, 1);
  // A 256x16 layer keeps its character base when another field changes.
  InitBgFromTemplate(bg_, 2, &t, BG_MODE_256X16);
  SetBgControlParam(bg_, 2, BG_CONTROL_SCREEN_BASE, 9);
  EXPECT_EQ((Control(2) >> 8) & 31, 9);
  EXPECT_EQ((Control(2) >> 2) & 15, 2);
  // On a 256x16 layer the character base has three bits, so 13 becomes 5.
  SetBgControlParam(bg_, 2, BG_CONTROL_CHAR_BASE, 13);
  EXPECT_EQ((Control(2) >> 2) & 15, 5);
  // The size field is worked out again from the kept code: code 1 is field 1 on an affine kind but
  // 0 on text. The tile size drops back to 32 because the template was 16-colour.
  SetBgControlParam(bg_, 2, BG_CONTROL_MODE, BG_MODE_TEXT);
  EXPECT_EQ(Control(2) >> 14, 0) << "code 1 as a text layer";
  EXPECT_EQ(bg_->layers[2].tileSize, 32);
}

TEST_F(Layers, TilemapCopiesGoToTheLayersScreenMemory) {
  BgTemplate t = Template(0x800, 1, 2);
  t.tilemapOffset = 0x10;
  InitBgFromTemplate(bg_, 0, &t, 0);
  const u8 *screen = (const u8 *)G2_GetBG0ScrPtr();
  BgFillTilemapBufferAndCommit(bg_, 0, 0x1234);
  // The template's offset of 0x10 entries is 0x20 bytes. The fill starts there, low byte 0x34
  // first, ends with 0x12, and leaves the byte before untouched.
  EXPECT_EQ(screen[0x20], 0x34);
  EXPECT_EQ(screen[0x20 + 0x7FF], 0x12);
  EXPECT_EQ(screen[0x1F], 0);
  // Packed data on a layer with a buffer ignores the offset argument.
  romfix::Bytes plain(0x800);
  for (size_t i = 0; i < plain.size(); i++) plain[i] = (u8)(i * 5);
  const romfix::Bytes packed = romfix::LzLiterals(plain);
  // A length of 0 marks the data as packed. It still lands at the template's offset, 0x20 bytes
  // in, not at 0x300.
  BgCopyOrUncompressTilemapBufferRangeToVram(bg_, 0, packed.data(), 0, 0x300);
  EXPECT_EQ(std::memcmp(screen + 0x20, plain.data(), plain.size()), 0);
  EXPECT_EQ(std::memcmp(GetBgTilemapBuffer(bg_, 0), plain.data(), plain.size()), 0);
  // Without a buffer: a block from the end of the heap, at the offset.
  const u32 freeBefore = HeapExp_FndGetTotalFreeSize(kHeap);
  BgTemplate none = Template(0, 1, 8);
  InitBgFromTemplate(bg_, 1, &none, 0);
  BgCopyOrUncompressTilemapBufferRangeToVram(bg_, 1, packed.data(), 0, 0x10);
  EXPECT_EQ(std::memcmp((const u8 *)G2_GetBG1ScrPtr() + 0x20, plain.data(), plain.size()), 0);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), freeBefore);
  // Data larger than the buffer is refused.
  romfix::Bytes big(0x900, 7);
  testing::internal::CaptureStderr();
  BG_LoadScreenTilemapData(bg_, 0, big.data(), (u32)big.size());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("don't fit"), std::string::npos);
  EXPECT_EQ(std::memcmp(GetBgTilemapBuffer(bg_, 0), plain.data(), plain.size()), 0);
  // Scheduled: nothing until the vertical blank.
  BgFillTilemapBufferAndSchedule(bg_, 0, 0x0101);
  // The buffer has changed already; the screen still shows the unpacked data until the scheduled
  // copy runs.
  EXPECT_EQ(screen[0x20], plain[0]);
  DoScheduledBgGpuUpdates(bg_);
  EXPECT_EQ(screen[0x20], 1);
  FreeBgTilemapBuffer(bg_, 0);
  EXPECT_EQ(GetBgTilemapBuffer(bg_, 0), nullptr);
  // Freeing clears the pointer but not the size, so only the pointer tells whether a layer has a
  // buffer.
  EXPECT_EQ(bg_->layers[0].bufferSize, 0x800u);
}

TEST(TilemapIndex, IndexesOfEachScreenSize) {
  // Text maps wider than 32 tiles are stored as 32x32 blocks: (40, 5) in code 3 is 1024 + 5 * 32 +
  // 8 = 1192, and (40, 40) in code 4 is 3 * 1024 + 8 * 32 + 8 = 3336. An affine map runs row by
  // row, so (40, 5) is 5 * 64 + 40 = 360. An unknown size code gives 0.
  struct Case {
    u8 x, y, size, mode;
    u16 index;
  } cases[] = {{5, 3, 0, 0, 53}, {5, 3, 1, 0, 101}, {5, 40, 2, 0, 1285}, {40, 5, 3, 0, 1192}, {40, 5, 4, 0, 1192},
               {40, 40, 4, 2, 3336}, {40, 5, 4, 1, 360}, {100, 2, 5, 0, 356}, {1, 1, 6, 0, 0}};
  for (const Case &c : cases) EXPECT_EQ(GetTileMapIndexFromCoords(c.x, c.y, c.size, c.mode), c.index) << (int)c.x;
  // A source of 48x48 is stored as blocks of 32x32, 16x32, 32x16 and 16x16. The last starts at
  // 1024 + 512 + 512 = 2048, and (33, 40) is row 8, column 1 of it: 2048 + 8 * 16 + 1 = 2177.
  EXPECT_EQ(GetSrcTileMapIndexFromCoords(33, 40, 48, 48), 2177);
  EXPECT_EQ(GetSrcTileMapIndexFromCoords(33, 5, 48, 20), 20 * 32 + 5 * 16 + 1);
  EXPECT_EQ(GetSrcTileMapIndexFromCoords(3, 40, 20, 48), 20 * 32 + 8 * 20 + 3);
}

TEST_F(Layers, RectanglesStopAtTheScreensEdge) {
  BgTemplate t = Template(0x800);
  InitBgFromTemplate(bg_, 0, &t, 0);
  std::vector<u16> src(4 * 3);
  for (size_t i = 0; i < src.size(); i++) src[i] = (u16)(0x100 + i);
  // Four columns from x = 30 leave room for two on a 32-tile screen; the other two of each source
  // row are dropped, yet the next row still starts four entries further on.
  CopyToBgTilemapRect(bg_, 0, 30, 1, 4, 3, src.data(), 0, 0, 4, 3);
  for (u32 r = 0; r < 3; r++) {
    EXPECT_EQ(Entry(0, (1 + r) * 32 + 30), 0x100 + r * 4);
    EXPECT_EQ(Entry(0, (1 + r) * 32 + 31), 0x101 + r * 4);
    EXPECT_EQ(Entry(0, (2 + r) * 32 + 0), 0) << "no wrap to the next row";
  }
  FillBgTilemapRect(bg_, 0, 0x5123, 0, 10, 3, 1, TILEMAP_FILL_VALUE);
  FillBgTilemapRect(bg_, 0, 0x0ABC, 0, 10, 1, 1, TILEMAP_FILL_KEEP_PALETTE);
  FillBgTilemapRect(bg_, 0, 0x0ABC, 1, 10, 1, 1, TILEMAP_FILL_VALUE);
  // The last argument picks the palette bits: the old ones kept, 0x5ABC; the value's own, 0x0ABC;
  // or a palette number, where 3 replaces the F of 0xFABC and gives 0x3ABC.
  FillBgTilemapRect(bg_, 0, 0xFABC, 2, 10, 1, 1, 3);
  EXPECT_EQ(Entry(0, 320), 0x5ABC);
  EXPECT_EQ(Entry(0, 321), 0x0ABC);
  EXPECT_EQ(Entry(0, 322), 0x3ABC);
  BgTilemapRectChangePalette(bg_, 0, 0, 10, 40, 1, 7);
  EXPECT_EQ(Entry(0, 320), 0x7ABC);
  // Only the top four bits change, so an entry that was zero becomes 0x7000.
  EXPECT_EQ(Entry(0, 331), 0x7000);
  // A buffer smaller than its screen: entries past it are never written.
  BgTemplate small = Template(64);
  // 64 bytes are 32 entries, one row, while the fill below asks for 32 rows.
  InitBgFromTemplate(bg_, 1, &small, 0);
  FillBgTilemapRect(bg_, 1, 1, 0, 0, 32, 32, TILEMAP_FILL_VALUE);
  EXPECT_EQ(Entry(1, 31), 1);
}

TEST_F(Layers, ThePixelTestReadsTheTileWithItsFlips) {
  BgTemplate t = Template(0x800);
  InitBgFromTemplate(bg_, 0, &t, 0);
  // For a 16-colour layer the value is a mask in which bit n stands for colour n.
  const u16 mask1 = 1 << 1;
  EXPECT_FALSE(DoesPixelAtScreenXYMatchPtrVal(bg_, 1, 0, 0, &mask1)) << "no buffer";
  u8 tile[64] = {};
  // Two pixels share a byte, the left one in the low half, so byte 3's high half is the row's
  // eighth pixel.
  tile[0] = 0x02;  // pixel (0, 0) colour 2
  tile[3] = 0x10;  // pixel (7, 0) colour 1
  BG_LoadCharTilesData(bg_, 0, tile, 32, 1);
  // Bit 10 of an entry flips its tile left to right; both entries show tile 1, where the data was
  // loaded.
  const u16 entries[2] = {0x0001, 0x0401};  // plain, flipped left-right
  LoadRectToBgTilemapRect(bg_, 0, entries, 0, 0, 2, 1);
  const u16 mask2 = 1 << 2;
  EXPECT_TRUE(DoesPixelAtScreenXYMatchPtrVal(bg_, 0, 0, 0, &mask2));
  EXPECT_TRUE(DoesPixelAtScreenXYMatchPtrVal(bg_, 0, 8, 0, &mask1)) << "the flipped tile shows (7, 0) at (0, 0)";
  EXPECT_FALSE(DoesPixelAtScreenXYMatchPtrVal(bg_, 0, 8, 0, &mask2));
  BgTemplate wide = Template(0x800, 1, 4, 1);
  wide.colorMode = 1;
  InitBgFromTemplate(bg_, 4, &wide, 0);
  const u32 freeBefore = HeapExp_FndGetTotalFreeSize(kHeap);
  u8 tile8[64] = {};
  // A 256-colour tile has one byte for each pixel, so byte 9 is row 1, column 1.
  tile8[9] = 0x42;
  BG_LoadCharTilesData(bg_, 4, tile8, 64, 0);
  // For a 256-colour layer the value is a list ended by 0xFFFF. Only an item's low byte counts, so
  // 0x142 matches 0x42, and a colour listed after the end mark isn't reached.
  const u16 hit[] = {0x7, 0x142, 0xFFFF}, none[] = {0xFFFF, 0x42};
  EXPECT_TRUE(DoesPixelAtScreenXYMatchPtrVal(bg_, 4, 1, 1, hit));
  EXPECT_FALSE(DoesPixelAtScreenXYMatchPtrVal(bg_, 4, 1, 1, none));
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), freeBefore) << "the test's blocks are given back";
}

TEST_F(Layers, CharactersAndPalettesLandWhereTheirLayerSays) {
  BgTemplate t16 = Template(0, 1, 31, 0), t256 = Template(0, 1, 31, 1);
  t256.colorMode = 1;
  InitBgFromTemplate(bg_, 0, &t16, 0);
  InitBgFromTemplate(bg_, 1, &t256, 0);
  u8 data[64];
  for (u8 i = 0; i < 64; i++) data[i] = (u8)(i + 1);
  // The offset of 3 tiles is scaled by the layer's tile size: byte 96 at 32 bytes a tile, byte 192
  // at 64.
  BG_LoadCharTilesData(bg_, 0, data, 64, 3);
  BG_LoadCharTilesData(bg_, 1, data, 64, 3);
  const u8 *c0 = (const u8 *)BgGetCharPtr(0), *c1 = (const u8 *)BgGetCharPtr(1);
  EXPECT_EQ(c0[95], 0);
  EXPECT_EQ(std::memcmp(c0 + 96, data, 64), 0);
  EXPECT_EQ(c0[160], 0);
  EXPECT_EQ(std::memcmp(c1 + 192, data, 64), 0);
  // Packed: exactly the size its header names.
  const romfix::Bytes packed = romfix::LzLiterals(romfix::Bytes(data, data + 40));
  BG_LoadCharTilesData(bg_, 0, packed.data(), 0, 10);
  EXPECT_EQ(std::memcmp(c0 + 320, data, 40), 0);
  EXPECT_EQ(c0[360], 0);
  // Fills two tiles from tile 4, bytes 128 to 191, with colour 1 in both halves of each byte:
  // 0x11.
  BG_FillCharDataRange(bg_, 0, 1, 2, 4);
  for (u32 i = 128; i < 192; i++) ASSERT_EQ(c0[i], 0x11) << i;
  EXPECT_EQ(c0[192], 0);
  // Size and offset are in bytes here, not tiles: 96 to 127 are cleared and the fill from 128
  // stays.
  BG_ClearCharDataRange(0, 32, 96, kHeap);
  EXPECT_EQ(c0[96], 0);
  EXPECT_EQ(c0[128], 0x11);
  // The layer number picks the engine: 5 writes colour 0 of the sub engine's palette and leaves
  // the main one alone.
  BG_SetMaskColor(5, 0x7C1F);
  EXPECT_EQ(s_HW_DB_BG_PLTT[0] | s_HW_DB_BG_PLTT[1] << 8, 0x7C1F);
  EXPECT_EQ(s_HW_BG_PLTT[0] | s_HW_BG_PLTT[1] << 8, 0);
  const u16 colours[2] = {0x1234, 0x0567};
  BG_LoadPlttData(0, colours, 4, 32);
  EXPECT_EQ(s_HW_BG_PLTT[32] | s_HW_BG_PLTT[33] << 8, 0x1234);
  BG_LoadBlankPltt(0, 2, 32, kHeap);
  // Two bytes were blanked, so colour 16 is zero and colour 17 keeps 0x0567. Byte 35 is that
  // colour's high byte, 0x05, which gives 0x0500.
  EXPECT_EQ(s_HW_BG_PLTT[32] | s_HW_BG_PLTT[35] << 8, 0x0500);
  EXPECT_EQ(BgGetCharPtr(8), nullptr);
}

} // namespace e_graphics_test
