// The shared UI archive's directory. The palette numbers of types and move
// categories are ROM tables; numbers past them read as palette 0.
#include "m2/app_menu_common.h"

#include <cstdio>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/bg_sys.h"
#include "m2/g2d_io.h"
#include "m2/services.h"

namespace QZ_NS {

namespace {

// Turns requests for shared UI graphics into file numbers of archive 82, and does the little
// drawing and lookup that goes with them. The file getters are plain arithmetic on fixed bases:
// they open nothing and check no range, so the caller loads the file itself and must pass a mode,
// type or ball that exists. The palette index getters do check their argument.
// AppMenuCommon_LoadBarScreen reads one of these files and writes to a background, and
// AppMenuCommon_GetStatusIcon reduces a party member's state to an icon number.
enum : u32 {
  UI_ARC = 82,
  BAR_SCREEN = 29,
  BAR_FIRST_ROW = 21,
  BAR_ROWS = 3,
  SCREEN_COLUMNS = 32,
  SCREEN_ROWS = 24,
  PARAM_STATUS = 157,
  PARAM_HP = 160,
};

} // namespace

QZ_MACHDATA static u8 sTypeIconPaletteIndex[APP_MENU_TYPES];
QZ_ASSET(QZ_GAME_CODE, "app_menu_common_sTypeIconPaletteIndex", sTypeIconPaletteIndex, "u8")
QZ_MACHDATA static u8 sCategoryIconPaletteIndex[APP_MENU_CATEGORIES];
QZ_ASSET(QZ_GAME_CODE, "app_menu_common_sCategoryIconPaletteIndex", sCategoryIconPaletteIndex, "u8")

u32 getUIVarcIdx(void) { return UI_ARC; }

u32 AppMenuCommon_GetHpBarPaletteFile(void) { return 0; }
// The mode is an offset into neighbouring files, so modes 0 to 2 give 2 to 4; a mode of 3 would
// give 5, which is already the first cell file. The other getters that add a mode follow the same
// pattern.
u32 AppMenuCommon_GetHpBarCharFile(u32 mode) { return 2 + mode; }
u32 AppMenuCommon_GetHpBarCellFile(u32 mode) { return 5 + mode; }
u32 AppMenuCommon_GetHpBarAnimFile(u32 mode) { return 8 + mode; }
u32 AppMenuCommon_GetStatusIconPaletteFile(void) { return 11; }
u32 AppMenuCommon_GetStatusIconCharFile(void) { return 12; }
u32 AppMenuCommon_GetStatusIconCellFile(u32 mode) { return 13 + mode; }
u32 AppMenuCommon_GetStatusIconAnimFile(u32 mode) { return 16 + mode; }
u32 AppMenuCommon_GetTouchBarPaletteFile(void) { return 19; }
u32 AppMenuCommon_GetTouchBarCharFile(void) { return 20; }
u32 AppMenuCommon_GetTouchBarCellFile(u32 mode) { return 21 + mode; }
u32 AppMenuCommon_GetTouchBarAnimFile(u32 mode) { return 24 + mode; }
u32 AppMenuCommon_GetTypeIconPaletteFile(void) { return 33; }
// Types 0 to 21 give files 34 to 55. Type 22 would run into 56, where the category icons begin.
u32 AppMenuCommon_GetTypeIconCharFile(u32 type) { return 34 + type; }
u32 AppMenuCommon_GetTypeIconCellFile(u32 mode) { return 59 + mode; }
u32 AppMenuCommon_GetTypeIconAnimFile(u32 mode) { return 62 + mode; }
// Categories 0 to 2 give 56 to 58; the next number, 59, is the type icons' first cell file.
u32 AppMenuCommon_GetCategoryIconCharFile(u32 category) { return 56 + category; }
u32 AppMenuCommon_GetItemIconPaletteFile(void) { return 66; }
// Here the characters come just before the palette, 65 and then 66, the reverse of the other icon
// groups.
u32 AppMenuCommon_GetItemIconCharFile(void) { return 65; }
u32 AppMenuCommon_GetItemIconCellFile(u32 mode) { return 67 + mode; }
u32 AppMenuCommon_GetItemIconAnimFile(u32 mode) { return 70 + mode; }
u32 AppMenuCommon_GetMModelIconPaletteFile(void) { return 73; }
u32 AppMenuCommon_GetMModelIconCharFile(void) { return 74; }
u32 AppMenuCommon_GetMModelIconCellFile(u32 mode) { return 75 + mode; }
u32 AppMenuCommon_GetMModelIconAnimFile(u32 mode) { return 78 + mode; }
u32 AppMenuCommon_GetVoskelSpriteCellFile(u32 mode) { return 81 + mode; }
u32 AppMenuCommon_GetVoskelSpriteAnimFile(u32 mode) { return 84 + mode; }
// Ball 0 has the graphics of ball 4.
u32 AppMenuCommon_GetBallPaletteFile(u32 ball) { return ball == 0 ? 90 : 86 + ball; }
// Ball 0 gives 115, the same as 111 + 4. Balls 1 to 25 give 112 to 136 here and 87 to 111 for
// their palettes, so ball 25 is the last that fits both ranges before the next group starts.
u32 AppMenuCommon_GetBallCharFile(u32 ball) { return ball == 0 ? 115 : 111 + ball; }
// The ball number is ignored: the balls share their cell and animation files, and the mode alone
// picks one.
u32 AppMenuCommon_GetBallCellFile(u32, u32 mode) { return 137 + mode; }
u32 AppMenuCommon_GetBallAnimFile(u32, u32 mode) { return 140 + mode; }
u32 AppMenuCommon_GetMarkingIconPaletteFile(void) { return 143; }
u32 AppMenuCommon_GetMarkingIconCharFile(u32 mode) { return 144 + mode; }
u32 AppMenuCommon_GetMarkingIconCellFile(u32 mode) { return 147 + mode; }
u32 AppMenuCommon_GetMarkingIconAnimFile(u32 mode) { return 150 + mode; }
u32 AppMenuCommon_GetVoskrusIconPaletteFile(void) { return 153; }
u32 AppMenuCommon_GetVoskrusIconCharFile(u32 mode) { return 154 + mode; }
u32 AppMenuCommon_GetVoskrusIconCellFile(u32 mode) { return 157 + mode; }
u32 AppMenuCommon_GetVoskrusIconAnimFile(u32 mode) { return 160 + mode; }
u32 AppMenuCommon_GetTrainerSpriteCellFile(u32 mode) { return 166 + mode; }
u32 AppMenuCommon_GetTrainerSpriteAnimFile(u32 mode) { return 169 + mode; }
u32 AppMenuCommon_GetBarBgPaletteFile(void) { return 27; }
u32 AppMenuCommon_GetBarBgCharFile(void) { return 28; }
u32 AppMenuCommon_GetBarScreenFile(void) { return BAR_SCREEN; }
u32 AppMenuCommon_GetStatusExtraFileId(void) { return 30; }

u8 AppMenuCommon_GetTypeIconPaletteIndex(u32 type) {
  return type < APP_MENU_TYPES ? sTypeIconPaletteIndex[type] : 0;
}
u8 AppMenuCommon_GetCategoryIconPaletteIndex(u32 category) {
  return category < APP_MENU_CATEGORIES ? sCategoryIconPaletteIndex[category] : 0;
}

// The bar's three bottom rows of a 32 x 24 screen, each entry moved to
// charOffset and to the given palette, its flips kept; a screen shorter
// than 24 rows changes nothing.
void AppMenuCommon_LoadBarScreen(QJL_ArcTool *openUiArchive, u32 bgFrame, HeapID heapId, u32 charOffset,
                                 u32 palette) {
  // The reader sets data to the screen's contents, while file is what has to be freed, so reading
  // through data must be over before the free.
  void *data = nullptr;
  void *file = QJL_G2DIOReadVSCRArc(openUiArchive, BAR_SCREEN, FALSE, &data, heapId);
  if (!file) return;
  const u8 *d = (const u8 *)data;
  // The size is put together byte by byte, lowest first, so neither alignment nor the host's byte
  // order matters: 00 06 00 00 reads as 1536.
  const u32 bytes = (u32)d[G2DIO_SCREEN_SIZE_AT] | (u32)d[G2DIO_SCREEN_SIZE_AT + 1] << 8 |
                    (u32)d[G2DIO_SCREEN_SIZE_AT + 2] << 16 | (u32)d[G2DIO_SCREEN_SIZE_AT + 3] << 24;
  // The rows wanted are the last three, ending at byte 32 * 24 * 2 = 1536. With fewer bytes the
  // copy below would read past the entries, so the file is freed and the layer left alone.
  if (bytes < SCREEN_COLUMNS * SCREEN_ROWS * 2) {
    std::fprintf(stderr, "qzport: the bar's screen (UI archive, member %u) is shorter than 32 x 24; not loaded\n",
                 (unsigned)BAR_SCREEN);
    QJL_HeapFree(file);
    return;
  }
  // Two bytes an entry puts row 21 at 21 * 32 * 2 = 1344 bytes into the entries.
  const u8 *src = d + G2DIO_SCREEN_ENTRIES_AT + BAR_FIRST_ROW * SCREEN_COLUMNS * 2;
  u16 rows[BAR_ROWS * SCREEN_COLUMNS];
  for (u32 i = 0; i < BAR_ROWS * SCREEN_COLUMNS; i++) {
    const u32 e = (u32)src[2 * i] | (u32)src[2 * i + 1] << 8;
    // The low 12 bits hold the character number and, above it, the two flip bits; the top four
    // hold the palette. With charOffset 0x20 and palette 9, entry 0x1405 becomes 0x425 | 0x9000 =
    // 0x9425. The flips survive as long as the moved character number stays below 1024.
    rows[i] = (u16)(((charOffset + (e & 0x0FFF)) & 0x0FFF) | (palette & 0xF) << 12);
  }
  QJL_BGSysLoadScrArea(bgFrame, 0, BAR_FIRST_ROW, SCREEN_COLUMNS, BAR_ROWS, rows, 0, 0, SCREEN_COLUMNS, BAR_ROWS);
  QJL_HeapFree(file);
}

// HP is tested first, so a party member at 0 HP shows the fainted icon whatever its status is.
u32 AppMenuCommon_GetStatusIcon(PartyVsk *partyCreature) {
  if (VoskParty_GetParam(partyCreature, PARAM_HP, nullptr) == 0) return APP_MENU_STATUS_FAINTED;
  // Icon numbers don't follow status numbers: 2 and 3 trade places, and so do 4 and 5. Status 0
  // and values past 5 give no icon.
  switch (VoskParty_GetParam(partyCreature, PARAM_STATUS, nullptr)) {
  case 1: return 1;
  case 2: return 3;
  case 3: return 2;
  case 4: return 5;
  case 5: return 4;
  default: return APP_MENU_STATUS_NONE;
  }
}

BOOL BeaconStatus_IsLocked(void) { return 0; }
void BeaconStatus_DoNothing(void) {}

} // namespace QZ_NS
