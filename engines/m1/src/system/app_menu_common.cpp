// The UI archive's directory. Members come in runs: a resource drawn by
// sprites has one member per mapping mode at base + mode.
#include "m1/app_menu_common.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fnd/fnd_reslen.h"
#include "host/asset.h"
#include "m1/bg_sys.h"
#include "m1/g2d_io.h"
#include "m1/vsk.h"

namespace QZ_NS {

namespace {

// Member numbers of archive 33.
enum : u32 {
  // For a run with one member per mode, the next base marks its end: HPBAR_CHAR 2 and HPBAR_CELL 5
  // leave members 2, 3 and 4 for modes 0 to 2. Changing one base without its neighbours makes the
  // runs overlap.
  HPBAR_PLTT = 0, HPBAR_CHAR = 2, HPBAR_CELL = 5, HPBAR_ANIM = 8,
  STATUS_PLTT = 11, STATUS_CHAR = 12, STATUS_CELL = 13, STATUS_ANIM = 16,
  TOUCHBAR_PLTT = 19, TOUCHBAR_CHAR = 20, TOUCHBAR_CELL = 21, TOUCHBAR_ANIM = 24,
  BAR_PLTT = 27, BAR_CHAR = 28, BAR_SCREEN = 29, STATUS_EXTRA = 30,
  TYPE_CHAR = 34, CATEGORY_CHAR = 56, TYPE_CELL = 59, TYPE_ANIM = 62,
  ITEM_CHAR = 65, ITEM_PLTT = 66, ITEM_CELL = 67, ITEM_ANIM = 70,
  MMODEL_PLTT = 73, MMODEL_CHAR = 74, MMODEL_CELL = 75, MMODEL_ANIM = 78,
  VOSKEL_CELL = 81, VOSKEL_ANIM = 84,
  BALL_PLTT = 86, BALL_CHAR = 111, BALL_CELL = 137, BALL_ANIM = 140,
  MARK_PLTT = 143, MARK_CHAR = 144, MARK_CELL = 147, MARK_ANIM = 150,
  VOSKRUS_PLTT = 153, VOSKRUS_CHAR = 154, VOSKRUS_CELL = 157, VOSKRUS_ANIM = 160,
  TRAINER_CELL = 166, TRAINER_ANIM = 169,
  // Ball 0 borrows ball 4's palette and characters.
  BALL_OF_NONE = 4,
  UI_ARCHIVE = 33,
  // 21 + 3 = 24, so the bar fills the bottom rows of the map.
  BAR_TOP_ROW = 21, BAR_ROW_COUNT = 3, MAP_WIDTH = 32, MAP_HEIGHT = 24,
  // These two are parameter numbers for VoskParty_GetParam, not archive members; that 157 is also
  // VOSKRUS_CELL has no meaning.
  PARAM_CONDITION = 157, PARAM_CURRENT_HP = 160,
};

} // namespace

QZ_MACHDATA static u8 sTypeIconPalettes[APP_MENU_TYPE_ICONS];
QZ_ASSET(QZ_GAME_CODE, "app_menu_common_sTypeIconPalettes", sTypeIconPalettes, "u8")
QZ_MACHDATA static u8 sIconPalettes[APP_MENU_CATEGORY_ICONS];
QZ_ASSET(QZ_GAME_CODE, "app_menu_common_sIconPalettes", sIconPalettes, "u8")

u32 getUIVarcIdx(void) { return UI_ARCHIVE; }

// A type or category past its table has palette 0.
u8 AppMenuCommon_GetTypeIconPaletteIndex(u32 type) {
  return type < APP_MENU_TYPE_ICONS ? sTypeIconPalettes[type] : 0;
}
u8 AppMenuCommon_GetCategoryIconPaletteIndex(u32 category) {
  return category < APP_MENU_CATEGORY_ICONS ? sIconPalettes[category] : 0;
}
// Each type has its own character member, and the number is not checked as it is in the palette
// lookup: type 22 would give 34 + 22 = 56, the first category's characters.
u32 AppMenuCommon_GetTypeIconCharFile(u32 type) { return TYPE_CHAR + type; }
// Cells and animations depend on the mode alone, so one set serves all the type icons: mode 2
// gives cell member 61 and animation member 64.
u32 AppMenuCommon_GetTypeIconCellFile(u32 mode) { return TYPE_CELL + mode; }
u32 AppMenuCommon_GetTypeIconAnimFile(u32 mode) { return TYPE_ANIM + mode; }
// Category characters end where the type cells begin: category 2 is member 58, and 3 would already
// be TYPE_CELL.
u32 AppMenuCommon_GetCategoryIconCharFile(u32 category) { return CATEGORY_CHAR + category; }

u32 AppMenuCommon_GetTouchBarPaletteFile(void) { return TOUCHBAR_PLTT; }
u32 AppMenuCommon_GetTouchBarCharFile(void) { return TOUCHBAR_CHAR; }
u32 AppMenuCommon_GetTouchBarCellFile(u32 mode) { return TOUCHBAR_CELL + mode; }
u32 AppMenuCommon_GetTouchBarAnimFile(u32 mode) { return TOUCHBAR_ANIM + mode; }
u32 AppMenuCommon_GetBarBgPaletteFile(void) { return BAR_PLTT; }
u32 AppMenuCommon_GetBarBgCharFile(void) { return BAR_CHAR; }
u32 AppMenuCommon_GetBarScreenFile(void) { return BAR_SCREEN; }
u32 AppMenuCommon_GetStatusExtraFileId(void) { return STATUS_EXTRA; }

u32 AppMenuCommon_GetItemIconPaletteFile(void) { return ITEM_PLTT; }
u32 AppMenuCommon_GetItemIconCharFile(void) { return ITEM_CHAR; }
u32 AppMenuCommon_GetItemIconCellFile(u32 mode) { return ITEM_CELL + mode; }
u32 AppMenuCommon_GetItemIconAnimFile(u32 mode) { return ITEM_ANIM + mode; }
u32 AppMenuCommon_GetMModelIconPaletteFile(void) { return MMODEL_PLTT; }
u32 AppMenuCommon_GetMModelIconCharFile(void) { return MMODEL_CHAR; }
u32 AppMenuCommon_GetMModelIconCellFile(u32 mode) { return MMODEL_CELL + mode; }
u32 AppMenuCommon_GetMModelIconAnimFile(u32 mode) { return MMODEL_ANIM + mode; }
u32 AppMenuCommon_GetStatusIconPaletteFile(void) { return STATUS_PLTT; }
u32 AppMenuCommon_GetStatusIconCharFile(void) { return STATUS_CHAR; }
u32 AppMenuCommon_GetStatusIconCellFile(u32 mode) { return STATUS_CELL + mode; }
u32 AppMenuCommon_GetStatusIconAnimFile(u32 mode) { return STATUS_ANIM + mode; }
u32 AppMenuCommon_GetVoskelSpriteCellFile(u32 mode) { return VOSKEL_CELL + mode; }
u32 AppMenuCommon_GetVoskelSpriteAnimFile(u32 mode) { return VOSKEL_ANIM + mode; }
u32 AppMenuCommon_GetTrainerSpriteCellFile(u32 mode) { return TRAINER_CELL + mode; }
u32 AppMenuCommon_GetTrainerSpriteAnimFile(u32 mode) { return TRAINER_ANIM + mode; }

// Ball 0 gives 86 + 4 = 90, the same member as ball 4, while ball 1 gives 87. The palette and
// character lookups have to make the same substitution, or ball 0 would be drawn in another ball's
// colours.
u32 AppMenuCommon_GetBallPaletteFile(u32 ball) { return BALL_PLTT + (ball ? ball : (u32)BALL_OF_NONE); }
u32 AppMenuCommon_GetBallCharFile(u32 ball) { return BALL_CHAR + (ball ? ball : (u32)BALL_OF_NONE); }
// The ball number is accepted but unused, since the balls differ in palette and characters and
// share their cells and animations.
u32 AppMenuCommon_GetBallCellFile(u32, u32 mode) { return BALL_CELL + mode; }
u32 AppMenuCommon_GetBallAnimFile(u32, u32 mode) { return BALL_ANIM + mode; }

u32 AppMenuCommon_GetMarkingIconPaletteFile(void) { return MARK_PLTT; }
// Here the characters also come one per mode, unlike the item or status icons, whose single
// character member serves every mode.
u32 AppMenuCommon_GetMarkingIconCharFile(u32 mode) { return MARK_CHAR + mode; }
u32 AppMenuCommon_GetMarkingIconCellFile(u32 mode) { return MARK_CELL + mode; }
u32 AppMenuCommon_GetMarkingIconAnimFile(u32 mode) { return MARK_ANIM + mode; }
u32 AppMenuCommon_GetHpBarPaletteFile(void) { return HPBAR_PLTT; }
u32 AppMenuCommon_GetHpBarCharFile(u32 mode) { return HPBAR_CHAR + mode; }
u32 AppMenuCommon_GetHpBarCellFile(u32 mode) { return HPBAR_CELL + mode; }
u32 AppMenuCommon_GetHpBarAnimFile(u32 mode) { return HPBAR_ANIM + mode; }
u32 AppMenuCommon_GetVoskrusIconPaletteFile(void) { return VOSKRUS_PLTT; }
u32 AppMenuCommon_GetVoskrusIconCharFile(u32 mode) { return VOSKRUS_CHAR + mode; }
u32 AppMenuCommon_GetVoskrusIconCellFile(u32 mode) { return VOSKRUS_CELL + mode; }
u32 AppMenuCommon_GetVoskrusIconAnimFile(u32 mode) { return VOSKRUS_ANIM + mode; }

// Reads the whole screen member, rewrites its last three rows for the caller's character offset
// and palette, and loads just those rows, leaving the rest of the layer's map alone. The file
// buffer is owned here and freed on both the refusal and the success path.
void AppMenuCommon_LoadBarScreen(QJL_ArcTool *uiArchive, u8 layer, HeapID heap, u32 charOffset, u32 palette) {
  void *screen = nullptr;
  void *file = QJL_G2DIOReadVSCRArc(uiArchive, BAR_SCREEN, FALSE, &screen, heap);
  if (!file) return;
  const u8 *entries = screen ? (const u8 *)screen + G2DIO_SCREEN_CELLS_AT : nullptr;
  // 32 * 24 entries of 2 bytes make 1536 bytes.
  const u32 wanted = MAP_WIDTH * MAP_HEIGHT * 2;
  u32 size = 0;
  // The size is copied out bytewise, so the field needs no alignment. It stays 0 when there is no
  // screen.
  if (entries) std::memcpy(&size, (const u8 *)screen + G2DIO_SCREEN_SIZE_AT, 4);
  const qvsres::Extent held = qvsres::Holding(file);
  // The size field is only the file's own statement, so the range is also tested against the
  // extent held for the file. Both have to pass before an entry is read.
  if (!entries || size < wanted || !held.Holds(entries, wanted)) {
    std::fprintf(stderr, "qzport: UI archive member %u: the bar's screen is not a whole 32 x 24 map; not loaded\n",
                 (unsigned)BAR_SCREEN);
    QJL_HeapFree(file);
    return;
  }
  u16 rows[BAR_ROW_COUNT * MAP_WIDTH];
  // The bar starts 21 * 32 * 2 = 1344 bytes in, and its 192 bytes end exactly at the 1536 checked
  // above.
  const u8 *from = entries + BAR_TOP_ROW * MAP_WIDTH * 2;
  for (u32 i = 0; i < BAR_ROW_COUNT * MAP_WIDTH; i++) {
    // Entries are put together low byte first. With e = 0x5403, offset 0x20 and palette 9, the
    // result is 0x423 | 0x9000 = 0x9423: the file's palette 5 is dropped and flip bit 10 is kept.
    // The offset plus the 10-bit character number has to stay below 1024, or the carry changes the
    // flips.
    const u16 e = (u16)(from[2 * i] | from[2 * i + 1] << 8);
    // The character number's 12 bits take the offset; bits 10-11 are the
    // flips, so they ride along inside it.
    rows[i] = (u16)((charOffset + (e & 0x0FFF)) & 0x0FFF) | (u16)((palette & 0xF) << 12);
  }
  // The source origin is 0, 0 because rows holds the bar alone; only the destination starts at row
  // 21.
  QJL_BGSysLoadScrArea(layer, 0, BAR_TOP_ROW, MAP_WIDTH, BAR_ROW_COUNT, rows, 0, 0, MAP_WIDTH, BAR_ROW_COUNT);
  QJL_HeapFree(file);
}

// Zero HP is tested first, so a fainted creature shows that icon whatever its condition.
u32 AppMenuCommon_GetStatusIcon(PartyVsk *creature) {
  if (VoskParty_GetParam(creature, PARAM_CURRENT_HP, nullptr) == 0) return APP_MENU_ICON_FAINTED;
  // Conditions 1-5 in the order of the icon strip's frames.
  static constexpr u8 kFrameOfCondition[] = {APP_MENU_ICON_NONE, 1, 3, 2, 5, 4};
  // Conditions 2 and 3 swap frames, as do 4 and 5: condition 2 gives frame 3. A value above 5
  // gives no icon.
  const u32 c = VoskParty_GetParam(creature, PARAM_CONDITION, nullptr);
  return c < sizeof kFrameOfCondition ? kFrameOfCondition[c] : (u32)APP_MENU_ICON_NONE;
}

} // namespace QZ_NS
