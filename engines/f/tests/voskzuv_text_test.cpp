// The creature index's page services: button panel walks, the habitat
// map's edges and drawing, the kit's encounter places on the map with the
// faulty places skipped, the species texts by language, and the pool of
// text sprites with their character ranges.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gx/gx_disp.h"
#include "gx/gx_vram.h"
#include "host/asset.h"
#include "romfix/romfix.h"

#include "f/bg_config.h"
#include "f/char_transfer.h"
#include "f/font.h"
#include "f/font_oam.h"
#include "f/heap.h"
#include "f/message_bank.h"
#include "f/sprite.h"
#include "f/sprite_resource.h"
#include "f/string.h"
#include "f/window.h"
#include "f/voskzuv_text.h"
#include "fkit.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::Bytes;
using ftest::gAsserts;

namespace f_voskzuv_text_test {

constexpr u32 kHeap = 0;

std::string Text(const String *s) {
  std::string out;
  if (!s) return "<none>";
  for (const u16 *c = String_GetData(s); *c != 0xFFFF; c++) out += (char)*c;
  return out;
}

class VoskzuvPageServices : public ftest::VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    for (u32 archive : {14u, 35u, fkit::kEncounterArchive}) UseKitFile(PathOf(archive).c_str());
    UseKitFile("data/sprite/default_anim.bin");
  }
};

// ---------------------------------------------------------------- panel

TEST_F(VoskzuvPageServices, PanelWalksPassOverAndStopBeforeFlaggedButtons) {
  // Row 0: six buttons, the fifth passed over by column walks, ids 10-15;
  // row 1: the third refuses column walks, the first refuses row walks.
  std::vector<VoskzuvPanelButton> b(12);
  for (s32 i = 0; i < 6; i++) VoskzuvPanel_InitCursorData(&b[i], 20 + 40 * i, 30, 16, 10, i == 4 ? 2 : 0, 0, 10 + i);
  for (s32 i = 0; i < 6; i++) VoskzuvPanel_InitCursorData(&b[6 + i], 20 + 40 * i, 90, 16, 10, i == 2, i == 0, 20 + i);
  VoskzuvPanel panel;
  VoskzuvPanel_New(&panel, b.data(), 6, 2);
  struct Case {
    s32 column, row;
    u32 kind;
    s32 value;
    s32 id;
  } cases[] = {
      {3, 0, VOSKZUV_PANEL_WALK_COLUMNS, 1, 15},   // over the fifth
      {5, 0, VOSKZUV_PANEL_WALK_COLUMNS, 1, 15},   // the edge: no wrap
      {5, 0, VOSKZUV_PANEL_WALK_COLUMNS, -1, 13},  // back over the fifth
      {0, 0, VOSKZUV_PANEL_WALK_COLUMNS, -1, 10},
      {1, 0, VOSKZUV_PANEL_WALK_COLUMNS, 3, 15},   // 2, 3, then over 4 to 5
      {0, 1, VOSKZUV_PANEL_WALK_COLUMNS, 2, 21},   // stops before the refusing third
      {5, 1, VOSKZUV_PANEL_WALK_COLUMNS, -4, 23},
      {0, 0, VOSKZUV_PANEL_WALK_ROWS, 1, 10},      // refused by the row flag
      {1, 0, VOSKZUV_PANEL_WALK_ROWS, 1, 21},
      {1, 1, VOSKZUV_PANEL_WALK_ROWS, -1, 11},
      {2, 0, VOSKZUV_PANEL_WALK_COLUMNS, 0, 12},
      {2, 0, VOSKZUV_PANEL_JUMP_TO_ID, 24, 24},
      {2, 0, VOSKZUV_PANEL_JUMP_TO_ID, 99, 12},    // no such id: stays
      {2, 0, 5, 1, 12},                            // an unknown move does nothing
      {2, 0, VOSKZUV_PANEL_SET_COLUMN, 5, 15},
      {2, 0, VOSKZUV_PANEL_SET_ROW, 1, 22},
  };
  for (const Case &c : cases) {
    panel.column = c.column, panel.row = c.row;
    VoskzuvPanel_Move(&panel, c.kind, c.value);
    EXPECT_EQ(VoskzuvPanel_GetCurrentButton(&panel), c.id)
        << "from " << c.column << "," << c.row << " move " << c.kind << " by " << c.value;
  }
  EXPECT_EQ(gAsserts, 0u);
  // Columns and rows set past the grid are refused.
  panel.column = 1, panel.row = 1;
  VoskzuvPanel_Move(&panel, VOSKZUV_PANEL_SET_COLUMN, 6);
  VoskzuvPanel_Move(&panel, VOSKZUV_PANEL_SET_ROW, -1);
  EXPECT_EQ(gAsserts, 2u);
  EXPECT_EQ(VoskzuvPanel_GetCurrentButton(&panel), 21);
  s32 x, y, w, h;
  VoskzuvPanel_GetCurrentButtonXY(&panel, &x, &y);
  VoskzuvPanel_GetCurrentButtonWidthHeight(&panel, &w, &h);
  EXPECT_EQ(x, 60);
  EXPECT_EQ(y, 90);
  EXPECT_EQ(w, 16);
  EXPECT_EQ(h, 10);
  // Corners on integer halves: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
  const s32 corners[4][2] = {{53, 47}, {61, 47}, {53, 53}, {61, 53}};
  for (u32 c = 0; c < 4; c++) {
    VoskzuvPanel_GetCursorCornerPos(c, 57, 50, 9, 7, &x, &y);
    EXPECT_EQ(x, corners[c][0]) << c;
    EXPECT_EQ(y, corners[c][1]) << c;
  }
}

// ---------------------------------------------------------------- habitat map

// The edge type an empty cell gets from fields at the given neighbour
// offsets, on a 5 x 5 map with the cell in the middle.
u8 EdgeOf(std::initializer_list<std::pair<int, int>> fields) {
  u8 map[25] = {};
  for (auto [dx, dy] : fields) map[(2 + dy) * 5 + 2 + dx] = 1;
  VoskzuvFieldMap_SmoothFields(map, 5, 5);
  return map[12];
}

TEST_F(VoskzuvPageServices, EmptyCellsTakeTheEdgeOfTheirFieldNeighbours) {
  EXPECT_EQ(EdgeOf({}), 0);
  EXPECT_EQ(EdgeOf({{0, -1}}), 2);
  EXPECT_EQ(EdgeOf({{0, -1}, {-1, -1}}), 2) << "a diagonal beside a set side is dropped";
  EXPECT_EQ(EdgeOf({{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}), 31);
  EXPECT_EQ(EdgeOf({{0, -1}, {0, 1}, {-1, 0}, {1, 0}}), 16);
  EXPECT_EQ(EdgeOf({{1, 0}, {-1, -1}, {-1, 1}}), 35);
  EXPECT_EQ(EdgeOf({{0, -1}, {1, 1}, {-1, 1}}), 32);
  EXPECT_EQ(EdgeOf({{-1, 0}, {1, -1}, {1, 1}}), 34);

  // Only fields count: edge cells made on the way never do, so the order of
  // the visit changes nothing; cells off the map are no fields.
  u8 map[4 * 3] = {1, 0, 0, 0,
                   0, 0, 0, 0,
                   0, 0, 0, 1};
  VoskzuvFieldMap_SmoothFields(map, 4, 3);
  const u8 want[4 * 3] = {1, 4, 0, 0,
                          2, 17, 20, 3,
                          0, 0, 5, 1};
  EXPECT_EQ(std::vector<u8>(map, map + 12), std::vector<u8>(want, want + 12));
}

// Pixel (x, y) of a 4-bit bitmap of 8 x 8 tiles, `width` pixels wide.
u8 &Nibbles(std::vector<u8> &bits, u32 width, u32 x, u32 y) {
  return bits[((y / 8) * (width / 8) + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
}
u8 Pixel(std::vector<u8> &bits, u32 width, u32 x, u32 y) {
  const u8 b = Nibbles(bits, width, x, y);
  return x % 2 ? b >> 4 : b & 15;
}

TEST_F(VoskzuvPageServices, FieldCellsAreDrawnFromTheirBitmapSquares) {
  // A window of 4 x 4 tiles; the cell bitmap is one row of 48 cells of 2
  // pixels whose cell v is colour v % 16.
  Window window{};
  Window_Init(&window);
  std::vector<u8> pixels(4 * 4 * 32, 0);
  window.width = 4, window.height = 4, window.pixels = pixels.data();
  constexpr u32 kCell = 2, kBitmapWidth = 48 * kCell, kBitmapHeight = 8;
  std::vector<u8> cells(kBitmapWidth * kBitmapHeight / 2);
  for (u32 y = 0; y < kBitmapHeight; y++)
    for (u32 x = 0; x < kBitmapWidth; x++) Nibbles(cells, kBitmapWidth, x, y) |= (u8)((x / kCell % 16) << (x % 2 * 4));
  const u8 map[3 * 2] = {0, 2, 47, 48, 255, 5};
  VoskzuvFieldMap_DisplayFields(&window, cells.data(), kBitmapWidth, kBitmapHeight, kCell, map, 3, 2, 1, 260);
  // Columns start at 1, rows at 260 mod 256 = 4.
  EXPECT_EQ(Pixel(pixels, 32, 1, 4), 0);
  EXPECT_EQ(Pixel(pixels, 32, 3, 4), 2);
  EXPECT_EQ(Pixel(pixels, 32, 4, 5), 2);
  EXPECT_EQ(Pixel(pixels, 32, 5, 4), 47 % 16);
  EXPECT_EQ(Pixel(pixels, 32, 1, 6), 0) << "a value past the edge types draws nothing";
  EXPECT_EQ(Pixel(pixels, 32, 3, 6), 0);
  EXPECT_EQ(Pixel(pixels, 32, 5, 6), 5);
  EXPECT_EQ(Pixel(pixels, 32, 7, 4), 0) << "one cell wide";
}

// ---------------------------------------------------------------- encounters

class VoskzuvEncounters : public VoskzuvPageServices {
 protected:
  void SetUp() override {
    VoskzuvPageServices::SetUp();
    fields_ = VoskzuvEncData_GetFieldCoordinates(kHeap, &fieldCount_);
    dungeons_ = VoskzuvEncData_GetDungeonCoordinates(kHeap, &dungeonCount_);
    ASSERT_NE(fields_, nullptr);
    ASSERT_NE(dungeons_, nullptr);
  }
  void TearDown() override {
    Heap_Free(fields_);
    Heap_Free(dungeons_);
    VoskzuvPageServices::TearDown();
  }
  // The map that the kit's fields of `ids` make.
  static std::vector<u8> Marked(std::initializer_list<u32> ids) {
    std::vector<u8> map(30 * 30, 0);
    for (u32 id : ids) {
      const fkit::KitFieldShape s = fkit::KitField(id);
      for (u32 r = 0; r < s.height; r++)
        for (u32 c = 0; c < s.width; c++) map[(s.y + r) * 30 + s.x + c] |= 1;
    }
    return map;
  }
  VoskzuvFieldShape *fields_ = nullptr;
  VoskzuvDungeonPos *dungeons_ = nullptr;
  u32 fieldCount_ = 0, dungeonCount_ = 0;
};

TEST_F(VoskzuvEncounters, ListsAndTablesComeFromTheirMembers) {
  EXPECT_EQ(fieldCount_, fkit::kEncounterFields);
  EXPECT_EQ(dungeonCount_, fkit::kEncounterDungeons);
  EXPECT_EQ(dungeons_[3].x, fkit::KitDungeon(3).x);
  EXPECT_EQ(fields_[5].width, fkit::KitField(5).width);
  const u32 free = HeapExp_FndGetTotalFreeSize(kHeap);
  for (u32 kind : {0u, 4u, 5u, 9u}) {
    VoskzuvEncounterList list{};
    VoskzuvEncData_PopulateEncounterLocations(&list, 4, kind, kHeap);
    const std::vector<u32> want = fkit::KitEncounterPlaces(kind, 4);
    ASSERT_EQ(list.count, (s32)want.size()) << kind;
    EXPECT_EQ(std::vector<u32>(list.entries, list.entries + list.count), want) << kind;
    VoskzuvEncData_FreeEncounterLocations(&list);
    EXPECT_EQ(list.entries, nullptr);
  }
  // A kind past the table reads member 0 + species: species 0 is the
  // dungeon table itself.
  VoskzuvEncounterList list{};
  VoskzuvEncData_PopulateEncounterLocations(&list, 0, 10, kHeap);
  EXPECT_EQ(list.count, (s32)fkit::kEncounterDungeons);
  VoskzuvEncData_FreeEncounterLocations(&list);
  // A species without places has only the closing entry; freeing a list
  // that holds nothing is refused.
  VoskzuvEncData_PopulateEncounterLocations(&list, 2, 0, kHeap);
  EXPECT_EQ(list.count, 1);
  VoskzuvEncData_FreeEncounterLocations(&list);
  EXPECT_EQ(gAsserts, 0u);
  VoskzuvEncData_FreeEncounterLocations(&list);
  EXPECT_EQ(gAsserts, 1u);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), free);
}

TEST_F(VoskzuvEncounters, FieldsAreMarkedUnlessExcludedOrOutsideTheirTables) {
  std::vector<u8> map(30 * 30, 0);
  u32 places[] = {3, 5, 7, 0};
  VoskzuvEncounterList list{places, 4};
  const u8 excluded[] = {9, 5};
  EXPECT_EQ(VoskzuvEncData_LocateVisibleFields(map.data(), 30, 30, fields_, fieldCount_, &list, excluded, 2), 2);
  EXPECT_EQ(map, Marked({3, 7}));
  EXPECT_EQ(gAsserts, 0u);

  // Only the closing entry: nothing marked.
  VoskzuvEncounterList closing{places + 3, 1};
  EXPECT_EQ(VoskzuvEncData_LocateVisibleFields(map.data(), 30, 30, fields_, fieldCount_, &closing, nullptr, 0), 0);

  // A place 0, a place past the table and shapes past their bytes or the
  // map are skipped; the map holds only the sound field.
  std::vector<VoskzuvFieldShape> shapes(4);
  shapes[1] = {28, 0, 2, 1, {1, 1}};   // reaches the map's right edge
  shapes[2] = {0, 0, 9, 4, {}};        // 36 cells in 32 bytes
  shapes[3] = {2, 3, 2, 2, {1, 1, 1, 1}};
  std::memset(shapes[2].shape, 1, sizeof shapes[2].shape);
  u32 bad[] = {1, 0, 2, 4, 200, 3, 0};
  VoskzuvEncounterList badList{bad, 7};
  std::vector<u8> other(30 * 30, 0);
  EXPECT_EQ(VoskzuvEncData_LocateVisibleFields(other.data(), 30, 30, shapes.data(), 4, &badList, nullptr, 0), 3);
  EXPECT_EQ(gAsserts, 3u) << "the place 0 and the two shapes";
  std::vector<u8> want(30 * 30, 0);
  for (u32 i : {3u * 30 + 2, 3u * 30 + 3, 4u * 30 + 2, 4u * 30 + 3}) want[i] = 1;
  EXPECT_EQ(other, want);
}

TEST_F(VoskzuvEncounters, DungeonMarksArePlacedUntilTheSpritesRunOut) {
  SpriteRenderer renderer{};
  SpriteList *spriteList = SpriteList_InitRendering(8, &renderer, kHeap);
  ASSERT_NE(spriteList, nullptr);
  std::vector<romfix::G2dCell> cells(1);
  cells[0] = {2, {{0, 0, 0}}};
  Bytes cellFile = romfix::G2dFile({romfix::G2dCebk(cells)});
  G2dCellDataBank *cellBank = nullptr;
  ASSERT_TRUE(QVS_G2dGetUnpackedCellBank(cellFile.data(), &cellBank));
  G2dImageProxy image;
  G2dPaletteProxy palette;
  QVS_G2dInitImageProxy(&image);
  QVS_G2dInitImagePaletteProxy(&palette);
  SpriteResourcesHeader res = {&image, nullptr, &palette, cellBank, nullptr, nullptr, nullptr, 0, 1};
  Sprite *sprites[3];
  for (Sprite *&s : sprites) {
    const SpriteSetup setup{spriteList, &res, {0, 0, 0}, 0, G2D_VRAM_TYPE_2DMAIN, (s32)kHeap};
    s = SpriteList_Add(&setup);
    ASSERT_NE(s, nullptr);
  }
  // Places 1 (plain) and 2 (alternative) from the second sprite on, 4
  // excluded; the list then runs past the sprites.
  u32 places[] = {1, 4, 2, 6, 8, 0};
  VoskzuvEncounterList list{places, 6};
  const u8 excluded[] = {4};
  s32 placed = -1;
  EXPECT_EQ(VoskzuvEncData_LocateVisibleDungeons(sprites, 1, 3, 92, 32, 5, 5, dungeons_, dungeonCount_, &list, 0, 1,
                                                 excluded, 1, &placed),
            3);
  EXPECT_EQ(placed, 2);
  EXPECT_EQ(gAsserts, 1u) << "the marks ran out";
  for (u32 i = 0; i < 2; i++) {
    const fkit::KitDungeonPos d = fkit::KitDungeon(i + 1);
    const VEC_Vec *at = Sprite_GetPosition(sprites[1 + i]);
    EXPECT_EQ(at->x, (d.x * 5 + 92) * 4096) << i;
    EXPECT_EQ(at->y, (d.y * 5 + 32) * 4096) << i;
    EXPECT_EQ(Sprite_GetActiveAnim(sprites[1 + i]), d.alternative ? 1u : 0u) << i;
  }
  // Only the closing entry leaves the next sprite as it was.
  VoskzuvEncounterList closing{places + 5, 1};
  EXPECT_EQ(VoskzuvEncData_LocateVisibleDungeons(sprites, 2, 3, 0, 0, 5, 5, dungeons_, dungeonCount_, &closing, 0, 1,
                                                 nullptr, 0, &placed),
            2);
  EXPECT_EQ(placed, 0);
  SpriteList_Delete(spriteList);
}

// ---------------------------------------------------------------- texts

TEST_F(VoskzuvPageServices, TextsComeFromTheOwnOrTheMetLanguagesBanks) {
  constexpr u32 kOwn = fkit::kGameLanguage;
  struct Case {
    u32 language;
    const char *name, *category, *entry;
  } cases[] = {
      // Position 1 is the game's own; 0 and 2-5 are met languages.
      {kOwn, "VSK25", "KIND25", "ENTRY25"},
      {1, "N0_25", "C0_25", "E0_25"},
      {3, "N2_25", "C2_25", "E2_25"},
      {7, "N5_25", "C5_25", "E5_25"},
  };
  for (const Case &c : cases) {
    String *name = VoskzuvText_NameNumber(25, c.language, kHeap);
    String *category = VoskzuvText_Category(25, c.language, kHeap);
    String *entry = VoskzuvText_ZuvEntry(25, c.language, 0, kHeap);
    EXPECT_EQ(Text(name), c.name) << c.language;
    if (c.category) {
      EXPECT_EQ(Text(category), c.category) << c.language;
    }
    if (c.entry) {
      EXPECT_EQ(Text(entry), c.entry) << c.language;
    }
    EXPECT_NE(category, nullptr);
    EXPECT_NE(entry, nullptr);
    for (String *s : {name, category, entry}) VoskzuvText_Free(s);
  }
  EXPECT_EQ(gAsserts, 0u);
  // A language the list lacks gives no text.
  EXPECT_EQ(VoskzuvText_NameNumber(25, 6, kHeap), nullptr);
  EXPECT_EQ(VoskzuvText_ZuvEntry(25, 0, 0, kHeap), nullptr);
  EXPECT_EQ(gAsserts, 2u);
  // A bank the archive lacks gives none as well.
  u16 *names = (u16 *)PORT_AssetTestFind(QZ_GAME_CODE, "voskzuv_text_sNameBanks", nullptr);
  ASSERT_NE(names, nullptr);
  names[0] = 9000;
  EXPECT_EQ(VoskzuvText_NameNumber(25, 1, kHeap), nullptr);
  // The met language slots by the list order.
  for (u32 slot = 0; slot < 5; slot++)
    EXPECT_EQ(VoskzuvText_ForeignLanguage(slot), fkit::kLanguageCodes[fkit::kIndexLanguageOrder[slot + 1]]) << slot;
  EXPECT_EQ(VoskzuvText_ForeignLanguage(5), 0u);
  EXPECT_EQ(gAsserts, 3u);
}

// ---------------------------------------------------------------- text sprites

TEST_F(VoskzuvPageServices, TextSpritesTakePoolSlotsAndCharacterRanges) {
  Fonts_Init();
  Font_InitManager(FONT_SUBSCREEN, kHeap);
  GX_SetBankForOBJ(GX_VRAM_B);
  GX_SetBankForSubOBJ(GX_VRAM_D);
  GX_SetOBJVRamModeChar(0x100010);
  const CharTransferTemplate transfer = {4, 0x4000, 0x4000, kHeap};
  CharTransfer_Init(&transfer);
  CharTransfer_ClearBuffers();
  SpriteRenderer renderer{};
  SpriteList *spriteList = SpriteList_InitRendering(16, &renderer, kHeap);
  BgConfig *bg = BgConfig_New(kHeap);
  const u32 free = HeapExp_FndGetTotalFreeSize(kHeap);

  VoskzuvTextManager *m = VoskzuvTextManager_New(spriteList, bg, 2, kHeap);
  ASSERT_NE(m, nullptr);
  Window *window = VoskzuvTextManager_NewWindow(m, 8, 2);
  ASSERT_NE(window, nullptr);
  String *text = String_Init(16, kHeap);
  std::vector<u16> codes = romfix::FCodes("WIDE TEXT");
  codes.push_back(0xFFFF);
  String_CopyChars(text, codes.data());
  const u32 width = VoskzuvTextManager_DisplayString(m, window, text, 0, 0);
  EXPECT_EQ(width, Font_CalcStringWidth(FONT_SUBSCREEN, text, 0));
  EXPECT_GT(width, 0u);
  u32 inked = 0;
  for (u32 i = 0; i < 8 * 2 * 32; i++) inked += ((u8 *)window->pixels)[i] != 0;
  EXPECT_GT(inked, 0u) << "the text is in the window's bitmap";

  G2dPaletteProxy palette;
  QVS_G2dInitImagePaletteProxy(&palette);
  palette.fmt = 3;
  const VoskzuvTextSetup setup = {m, window, &palette, nullptr, 16, 24, 0, 0, VOSKZUV_SCREEN_UPPER, (s32)kHeap};
  VoskzuvTextData *a = VoskzuvTextManager_NextTextData(&setup);
  ASSERT_NE(a, nullptr);
  const u32 first = a->charRange.offset;
  EXPECT_EQ(a->charRange.size, FontOAM_CalcCharSize(window, 1, kHeap));
  VoskzuvTextData *b = VoskzuvTextManager_NextTextDataNew(&setup, 0x400);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b->charRange.offset, first);
  EXPECT_EQ(gAsserts, 0u);
  EXPECT_EQ(VoskzuvTextManager_NextTextData(&setup), nullptr) << "the pool is full";
  EXPECT_EQ(gAsserts, 1u);
  // A freed slot gives its range back for the next text.
  VoskzuvTextManager_FreeTextData(a);
  EXPECT_EQ(a->fontOAM, nullptr);
  VoskzuvTextData *c = VoskzuvTextManager_NextTextData(&setup);
  ASSERT_EQ(c, a);
  EXPECT_EQ(c->charRange.offset, first);

  // A message centred in its window's width; one wider than the window
  // starts at its left edge.
  for (u32 tiles : {8u, 1u}) {
    Window *centred = VoskzuvTextManager_NewWindow(m, tiles, 2), *placed = VoskzuvTextManager_NewWindow(m, tiles, 2);
    ASSERT_NE(centred, nullptr);
    ASSERT_NE(placed, nullptr);
    VoskzuvTextManager_DisplayMessageTopRight(m, centred, 697, 42);
    String *message = MessageBank_GetNewStringFromVARC(26, 697, 42, kHeap);
    const s32 w = (s32)Font_CalcStringWidth(FONT_SUBSCREEN, message, 0);
    const u32 x = (s32)tiles * 8 > w ? ((u32)tiles * 8 - (u32)w) / 2 : 0;
    EXPECT_EQ(VoskzuvTextManager_DisplayMessage(m, placed, 697, 42, x, 0), (u32)w);
    EXPECT_EQ(std::vector<u8>((u8 *)centred->pixels, (u8 *)centred->pixels + tiles * 2 * 32),
              std::vector<u8>((u8 *)placed->pixels, (u8 *)placed->pixels + tiles * 2 * 32))
        << tiles << " tiles, x " << x;
    String_Free(message);
    VoskzuvTextManager_FreeWindow(centred);
    VoskzuvTextManager_FreeWindow(placed);
  }

  String_Free(text);
  VoskzuvTextManager_FreeWindow(window);
  VoskzuvTextManager_Free(m);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), free) << "every slot, the pool and the window given back";
  SpriteList_Delete(spriteList);
  Heap_Free(bg);
  CharTransfer_Free();
}

}  // namespace f_voskzuv_text_test
