// The storage box's sprites: the layer's resources and actors, the buttons,
// the creature icons of the tray, the party and the hand with their images,
// search dimming, places, priorities and blending, the tray scroll, the
// outline around a picked icon and the carried item icon.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/app_menu_common.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmp_oam.h"
#include "m2/box2.h"
#include "m2/box_save.h"
#include "m2/cl_act.h"
#include "m2/cursor_move.h"
#include "m2/friendship.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/services.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/voskgra.h"
#include "m2/win_frame.h"

namespace QZ_NS {

struct Box2Point16 {
  s16 x, y;
};
struct Box2Point8 {
  u8 x, y;
};
// The outline's row, the sprite system's set-up, the thumbnail's and the icon's rows.
struct Box2VoskIconData {
  // The three actor rows take 24 bytes each and the sprite system's set-up 28, which makes the 100
  // bytes asserted below. The layout string given for sVoskIconData lists the fields in this same
  // order, so a field added or moved here must change there too.
  Box2ActorData outline;
  ClActSysSetup system;
  Box2ActorData thumbnail;
  Box2ActorData icon;
};
static_assert(sizeof(Box2VoskIconData) == 100, "the icon set-up rows");
struct Box2RangeDotData {
  Box2ActorData dot;
  Box2ActorData thumbnail;
};

// One Box2ActorData row as a run of field widths: 4 + 2 + 2 + 12 + 4 = 24 bytes. The asset strings
// for the actor table, the icon rows and the dot rows all build on it.
#define BOX2_ROW_LAYOUT "s16*2,u16,u8*2,u32*3,u16*2"
// Indexed by actor slot. Box2Obj_Init walks it for the fixed sprites, Box2Obj_ShowVoskGra takes
// the two picture rows from it, and Box2Obj_InitItemOutline copies the item's row.
QZ_MACHDATA static Box2ActorData sActorData[32] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_obj_sActorData", sActorData, BOX2_ROW_LAYOUT)
QZ_MACHDATA static Box2Point16 sPartyVoskPos[6] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_obj_sPartyVoskPos", sPartyVoskPos, "s16")
QZ_MACHDATA static Box2Point8 sPartyFrameVoskPos[6] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_obj_sPartyFrameVoskPos", sPartyFrameVoskPos, "u8")
QZ_MACHDATA static u8 sTrayIconColors[BOX2_WALLPAPERS] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_obj_sTrayIconColors", sTrayIconColors, "u8")
QZ_MACHDATA static s8 sItemOutlineX[8] = {};
// With sItemOutlineY this gives the pixel offset of each of the eight outline copies from the
// sprite they surround. Creature icons and the carried item share the table.
QZ_ASSET(QZ_GAME_CODE, "box2_obj_sItemOutlineX", sItemOutlineX, "s8")
QZ_MACHDATA static s8 sItemOutlineY[8] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_obj_sItemOutlineY", sItemOutlineY, "s8")
QZ_MACHDATA static u8 sButtonAnims[4][3] = {};
// One row for each move tool and one column for each of the three tool buttons; the value is the
// sequence that button shows while that tool is active.
QZ_ASSET(QZ_GAME_CODE, "box2_obj_sButtonAnims", sButtonAnims, "u8")
QZ_MACHDATA static Box2VoskIconData sVoskIconData = {};
QZ_ASSET(QZ_GAME_CODE, "box2_obj_sVoskIconData", sVoskIconData,
         BOX2_ROW_LAYOUT ",s16*4,u8*4,u32,u16*6," BOX2_ROW_LAYOUT "," BOX2_ROW_LAYOUT)
QZ_MACHDATA static Box2RangeDotData sRangeDotData = {};
QZ_ASSET(QZ_GAME_CODE, "box2_obj_sRangeDotData", sRangeDotData, BOX2_ROW_LAYOUT "," BOX2_ROW_LAYOUT)
QZ_MACHDATA static s16 sBoxNameY[4] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_obj_sBoxNameY", sBoxNameY, "s16")

namespace {
enum : u32 {
  GFX_ARCHIVE = 117,
  ICON_CHARS_FILE = 75,
  OUTLINE_CHARS_FILE = 76,
  OUTLINE_CELL_FILE = 77,
  OUTLINE_ANIM_FILE = 78,
  THUMB_CHARS_FILE = 71,
  BOX_PLTT_FILE = 72,
  BOX_CELL_FILE = 73,
  BOX_ANIM_FILE = 74,
  SECOND_CHARS_FILE = 67,
  SECOND_CELL_FILE = 68,
  SECOND_ANIM_FILE = 69,
  SECOND_PLTT_FILE = 70,
  FIXED_CHARS_FILE = 64,
  FIXED_CELL_FILE = 65,
  FIXED_ANIM_FILE = 66,
  UI_FIXED_CHARS_FILE = 175,
  UI_FIXED_CELL_FILE = 174,
  UI_FIXED_ANIM_FILE = 173,
  UI_MAPPING = 2,
  TYPE_ICONS = 17,
  THUMBS = 6,
  ICONS = 66,
  // Character slots 0 to 95 belong to the creature icons, 96 and 97 to the two information
  // pictures, 98 to the item outline, 99 to 115 to the type icons, 116 to 121 to the thumbnails,
  // and 122 to 128 to single sheets. The loaders and the actor rows must agree on these numbers.
  ICON_CHAR_SLOTS = 96,
  OUTLINES = 8,
  DOTS = 16,
  GREY_PALETTE = 3,
  OUTLINE_PALETTE = 1,
  SHARED_PLTT = 6,
  ITEM_CHARS = 98,
  MAIN = 0,
  SUB = 1,
  PARTY_RAISE = 144,
  PARTY_RIGHT = 152,
  SCROLL_RIGHT_WRAP = 176,
  // The enum is unsigned, so -8 is stored as a huge number; Box2Obj_ScrollTrayIcons casts it back
  // to s32 before comparing.
  SCROLL_LEFT_WRAP = (u32)-8,
  RANGE_PERIOD = 384,
  CARRIED_PRIORITY = 20,
  // Resting icons count down from here by 2 for each position: position 0 gets 146, position 5
  // gets 136. The step of 2 leaves an odd number free next to each icon, which its outline uses.
  REST_PRIORITY = 146,
  FONT_PRIORITY = 30,
  RANGE_FONT_PRIORITY = 45,
  FONT_BYTES_PER_TILE = 32,
  RANGE_TOOL = 2,
  RANGE_FONT_OAM = 9,
  THUMB_CHAR_SLOT = 116,
  THUMB_WALL_COLOUR = 8,
  EGG_490 = 490,
  PERSONAL_ICON_COLOUR = 33,
  LIST_COUNT_X = 316,
  LIST_WRAP = 204,
  LIST_BOTTOM = 186,
  PICTURE_CHARS = 96,
  SHRINK_STEPS = 40,
};
constexpr s16 NAME_LEFT = -148, NAME_RIGHT = 220;
constexpr float SCALE_ONE = 4096.0f, SCALE_STEP = 102.0f;
enum : u32 { P_SPECIES = 5, P_ITEM = 6, P_ABILITY = 10, P_MARKS = 11, P_EGG = 76, P_SEX = 110, P_FORM = 111, P_NATURE = 112 };
} // namespace

static const HeapID kHeap = (HeapID)BOX2_APP_HEAP;
// The same heap with the tail flag added. Archive handles and files read only to be copied from
// are opened on it and released again in the same function; LoadInfoResources also passes it to
// its loaders.
static const HeapID kTail = (HeapID)((u32)BOX2_APP_HEAP | (u32)HEAPID_TAIL);

// Turns a loader's negative failure result into BOX2_RES_NONE, the one value that ResIndex and
// Box2Obj_Exit test for, so a failed load is neither used by an actor nor freed.
static u32 Res(s32 slot) { return slot < 0 ? BOX2_RES_NONE : (u32)slot; }

// Gives null both for a slot past the table and for an actor that could not be created. ThumbAtY
// relies on this when it answers BOX2_ACTORS for "none".
static ClActor *Actor(Box2AppWork *app, u32 slot) { return slot < BOX2_ACTORS ? app->actors[slot] : nullptr; }

// Positions (tray, party, hand) and actor slots are different numbers, joined by iconActorAtPos.
// Picking up and putting down swap entries of that table, so an icon must be looked up by position
// each time and its actor slot not remembered across a move.
static ClActor *IconAt(Box2AppWork *app, u32 pos) {
  return pos < BOX2_POSITIONS ? Actor(app, app->iconActorAtPos[pos]) : nullptr;
}

// An out-of-range slot and a slot whose load failed both become 0xFFFF, so a row may name a
// resource that is not there.
static u16 ResIndex(const u32 *table, u32 count, u32 slot) {
  return slot < count && table[slot] != BOX2_RES_NONE ? (u16)table[slot] : (u16)0xFFFF;
}

// An actor from a set-up row and the resources it names; it animates only
// when told to.
static ClActor *CreateActor(Box2AppWork *app, const Box2ActorData &row) {
  if (!app->actorUnit) return nullptr;
  ClActorSetup header;
  // The row's leading bytes are copied straight into the actor header, so the first fields of
  // Box2ActorData must keep the layout of ClActorSetup. The resource slots and the screen are
  // passed separately.
  std::memcpy(&header, &row, sizeof header);
  ClActor *a = ClActor_Create(app->actorUnit, ResIndex(app->charRes, BOX2_CHAR_RES, row.charSlot),
                              ResIndex(app->plttRes, BOX2_PLTT_RES, row.plttSlot),
                              ResIndex(app->cellRes, BOX2_CELL_RES, row.cellSlot), &header, row.screen, kHeap);
  if (a) ClActor_SetDrawAnim(a, FALSE);
  return a;
}

// The slot is overwritten without deleting what it held, so callers use it on an empty slot or
// delete the old actor first. When creation fails the slot becomes null, and the functions that go
// through Actor then skip it.
static void PutActor(Box2AppWork *app, u32 slot, const Box2ActorData &row, BOOL shown) {
  if (slot >= BOX2_ACTORS) return;
  app->actors[slot] = CreateActor(app, row);
  if (app->actors[slot]) ClActor_SetVisible(app->actors[slot], shown);
}

// ---------------------------------------------------------------- set-up and tear-down

static void LoadBoxResources(Box2AppWork *app) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(GFX_ARCHIVE, kTail);
  if (!arc) {
    std::fprintf(stderr, "qzport: the box's sprite archive %u is missing\n", (unsigned)GFX_ARCHIVE);
    return;
  }
  // The same file is loaded six times on purpose: each thumbnail actor needs character memory of
  // its own, because SetTrayIconChar later writes a different box picture into each.
  for (u32 n = 0; n < THUMBS; n++)
    app->charRes[116 + n] = Res(ClActSys_LoadChars(arc, THUMB_CHARS_FILE, TRUE, CLACT_VRAM_MAIN, kHeap));
  app->plttRes[5] = Res(ClActSys_LoadPltt(arc, BOX_PLTT_FILE, CLACT_VRAM_MAIN, 0, kHeap));
  app->cellRes[5] = Res(ClActSys_LoadCellAnims(arc, BOX_CELL_FILE, BOX_ANIM_FILE, kHeap));
  // Each of these slots is private to one icon actor. The loaded picture is only a placeholder of
  // the right size that WriteIconImage overwrites with a creature's image.
  for (u32 n = 0; n < ICON_CHAR_SLOTS; n++)
    app->charRes[n] = Res(ClActSys_LoadChars(arc, ICON_CHARS_FILE, TRUE, CLACT_VRAM_MAIN, kHeap));
  app->charRes[122] = Res(ClActSys_LoadChars(arc, SECOND_CHARS_FILE, FALSE, CLACT_VRAM_MAIN, kHeap));
  app->plttRes[6] = Res(ClActSys_LoadPltt(arc, SECOND_PLTT_FILE, CLACT_VRAM_MAIN, 224, kHeap));
  app->cellRes[6] = Res(ClActSys_LoadCellAnims(arc, SECOND_CELL_FILE, SECOND_ANIM_FILE, kHeap));
  app->charRes[123] = Res(ClActSys_LoadChars(arc, FIXED_CHARS_FILE, FALSE, CLACT_VRAM_MAIN, kHeap));
  app->cellRes[7] = Res(ClActSys_LoadCellAnims(arc, FIXED_CELL_FILE, FIXED_ANIM_FILE, kHeap));
  app->charRes[ITEM_CHARS] = Res(ClActSys_LoadChars(arc, OUTLINE_CHARS_FILE, FALSE, CLACT_VRAM_MAIN, kHeap));
  app->cellRes[3] = Res(ClActSys_LoadCellAnims(arc, OUTLINE_CELL_FILE, OUTLINE_ANIM_FILE, kHeap));
  QJL_ArcToolFree(arc);
}

static void LoadTouchBar(Box2AppWork *app) {
  // If the archive does not open, the slots simply stay BOX2_RES_NONE, and actors that name them
  // are created with index 0xFFFF.
  QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), kTail);
  if (!ui) return;
  app->charRes[124] = Res(ClActSys_LoadChars(ui, AppMenuCommon_GetTouchBarCharFile(), FALSE, CLACT_VRAM_MAIN, kHeap));
  app->cellRes[8] = Res(ClActSys_LoadCellAnims(ui, AppMenuCommon_GetTouchBarCellFile(UI_MAPPING),
                                               AppMenuCommon_GetTouchBarAnimFile(UI_MAPPING), kHeap));
  app->plttRes[7] = Res(ClActSys_LoadPltt(ui, AppMenuCommon_GetTouchBarPaletteFile(), CLACT_VRAM_MAIN, 288, kHeap));
  QJL_ArcToolFree(ui);
}

static void LoadIconResources(Box2AppWork *app) {
  // The two archives are handled independently, so a failure to open the first still lets the item
  // palette load.
  if (QJL_ArcTool *icons = QJL_ArcSysCreateFileHandle(ARC_VOSK_ICONS, kTail)) {
    app->plttRes[0] = Res(ClActSys_LoadPlttEx(icons, VoskIcon_GetAltPaletteFile(), CLACT_VRAM_MAIN, 96, kHeap));
    app->cellRes[0] =
        Res(ClActSys_LoadCellAnims(icons, VoskIcon_GetCellFile_Main(), getOBJTileMapping_MainEng(), kHeap));
    QJL_ArcToolFree(icons);
  }
  if (QJL_ArcTool *items = QJL_ArcSysCreateFileHandle(QVL_ItemGetIconArcID(), kTail)) {
    app->plttRes[3] = Res(ClActSys_LoadPltt(items, GetItemGraphicsDatID(0, 2), CLACT_VRAM_MAIN, 416, kHeap));
    QJL_ArcToolFree(items);
  }
}

static void LoadInfoResources(Box2AppWork *app) {
  QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), kTail);
  if (!ui) return;
  for (u32 t = 0; t < TYPE_ICONS; t++)
    app->charRes[99 + t] = Res(ClActSys_LoadChars(ui, AppMenuCommon_GetTypeIconCharFile(t), FALSE, CLACT_VRAM_SUB, kTail));
  app->cellRes[4] = Res(ClActSys_LoadCellAnims(ui, AppMenuCommon_GetTypeIconCellFile(UI_MAPPING),
                                               AppMenuCommon_GetTypeIconAnimFile(UI_MAPPING), kTail));
  app->plttRes[4] = Res(ClActSys_LoadPltt(ui, AppMenuCommon_GetTypeIconPaletteFile(), CLACT_VRAM_SUB, 0, kTail));
  app->charRes[126] = Res(ClActSys_LoadChars(ui, AppMenuCommon_GetMarkingIconCharFile(UI_MAPPING), FALSE, CLACT_VRAM_SUB, kTail));
  app->cellRes[10] = Res(ClActSys_LoadCellAnims(ui, AppMenuCommon_GetMarkingIconCellFile(UI_MAPPING),
                                                AppMenuCommon_GetMarkingIconAnimFile(UI_MAPPING), kTail));
  app->plttRes[9] = Res(ClActSys_LoadPltt(ui, AppMenuCommon_GetMarkingIconPaletteFile(), CLACT_VRAM_SUB, 160, kTail));
  app->charRes[127] = Res(ClActSys_LoadChars(ui, AppMenuCommon_GetVoskrusIconCharFile(UI_MAPPING), FALSE, CLACT_VRAM_SUB, kTail));
  app->cellRes[11] = Res(ClActSys_LoadCellAnims(ui, AppMenuCommon_GetVoskrusIconCellFile(UI_MAPPING),
                                                AppMenuCommon_GetVoskrusIconAnimFile(UI_MAPPING), kTail));
  app->plttRes[10] = Res(ClActSys_LoadPltt(ui, AppMenuCommon_GetVoskrusIconPaletteFile(), CLACT_VRAM_SUB, 192, kTail));
  // The marking symbols are loaded a second time because the copy above went to the sub screen's
  // memory, while the marking frame on the main screen needs its own characters, cells and
  // palette.
  app->charRes[125] = Res(ClActSys_LoadChars(ui, AppMenuCommon_GetMarkingIconCharFile(UI_MAPPING), FALSE, CLACT_VRAM_MAIN, kTail));
  app->cellRes[9] = Res(ClActSys_LoadCellAnims(ui, AppMenuCommon_GetMarkingIconCellFile(UI_MAPPING),
                                               AppMenuCommon_GetMarkingIconAnimFile(UI_MAPPING), kTail));
  app->plttRes[8] = Res(ClActSys_LoadPltt(ui, AppMenuCommon_GetMarkingIconPaletteFile(), CLACT_VRAM_MAIN, 448, kTail));
  app->charRes[128] = Res(ClActSys_LoadChars(ui, UI_FIXED_CHARS_FILE, FALSE, CLACT_VRAM_MAIN, kTail));
  app->cellRes[12] = Res(ClActSys_LoadCellAnims(ui, UI_FIXED_CELL_FILE, UI_FIXED_ANIM_FILE, kTail));
  QJL_ArcToolFree(ui);
}

// The ten text sprites: the box-list name, six counts, two tray names and
// the held-range count.
static void CreateFontOams(Box2AppWork *app) {
  // The text sprites hang on the actor unit and draw with the shared palette, so this has to run
  // after LoadBoxResources and after the unit is created.
  if (!app->actorUnit || app->plttRes[SHARED_PLTT] == BOX2_RES_NONE) return;
  app->fontOamSys = BmpOam_Init(kHeap, app->actorUnit);
  struct Row {
    u8 w, h;
    s16 x, y;
    u8 priority, bg;
    BOOL shown;
  };
  for (u32 i = 0; i < BOX2_FONT_OAMS; i++) {
    Row r;
    // Text 0 is the box-list name, 1 to 6 the counts, 7 and 8 the tray names, 9 the held-range
    // count. The counts stand 34 pixels apart: index 1 at y 2, index 6 at y 34 * 5 + 2 = 172, the
    // same places PlaceTrayIcons gives them.
    if (i == 0) r = {12, 2, 0, 0, FONT_PRIORITY, 0, FALSE};
    else if (i <= 6) r = {2, 1, 316, (s16)(34 * (i - 1) + 2), FONT_PRIORITY, 1, TRUE};
    else if (i <= 8) r = {12, 2, 36, 20, FONT_PRIORITY, 3, TRUE};
    else r = {2, 2, 0, 0, RANGE_FONT_PRIORITY, 0, FALSE};
    Box2FontOam &f = app->fontOams[i];
    f.bitmap = QJL_BitmapCreate(r.w, r.h, FONT_BYTES_PER_TILE, kHeap);
    BmpOamActorDesc d{};
    d.bitmap = f.bitmap;
    d.x = r.x;
    d.y = r.y;
    d.paletteRes = app->plttRes[SHARED_PLTT];
    d.softPriority = r.priority;
    d.bgPriority = r.bg;
    d.surface = CLACT_VRAM_MAIN;
    d.screen = MAIN;
    f.oam = BmpOam_ActorAdd(app->fontOamSys, &d);
    if (f.oam) BmpOam_ActorSetDrawEnable(f.oam, r.shown);
  }
}

// The order matters: the sprite system first, then the resource slots marked as empty, then the
// loads, then the unit, and the actors last because they look their resources up by slot. The
// button calls need sys->app set and the actors already made.
void Box2Obj_Init(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  ClActSys_Create(&sVoskIconData.system, Box2Main_GetVramBanks(), kHeap);
  // Marked before any load, so a loader that returns early leaves values that later code
  // recognises as empty.
  for (u32 &r : app->charRes) r = BOX2_RES_NONE;
  for (u32 &r : app->plttRes) r = BOX2_RES_NONE;
  for (u32 &r : app->cellRes) r = BOX2_RES_NONE;
  LoadBoxResources(app);
  LoadTouchBar(app);
  LoadIconResources(app);
  LoadInfoResources(app);

  app->actorUnit = ClActUnit_Create(BOX2_UNIT_ACTORS, 0, kHeap);
  std::memset(app->actors, 0, sizeof app->actors);
  for (u32 n = 0; n < THUMBS; n++) {
    Box2ActorData row = sVoskIconData.thumbnail;
    row.y = (s16)(row.y + 34 * n);
    row.charSlot = 116 + n;
    PutActor(app, BOX2_OBJ_THUMBS + n, row, TRUE);
  }
  // The icons start on a grid of six columns with 24 pixels between them. Icon 8 is column 2, row
  // 1, so it is moved 48 right and 24 down from the row's origin and gets priority 146 - 16 = 130.
  for (u32 n = 0; n < ICONS; n++) {
    Box2ActorData row = sVoskIconData.icon;
    row.x = (s16)(row.x + (n % 6) * 24);
    row.y = (s16)(row.y + (n / 6) * 24);
    row.priority = (u8)(REST_PRIORITY - 2 * n);
    row.charSlot = n % ICON_CHAR_SLOTS;
    PutActor(app, BOX2_OBJ_ICONS + n, row, FALSE);
    // At the start position n is served by icon actor n. From here on only the swaps in the
    // pick-up and put-down functions change the table.
    app->iconActorAtPos[n] = (u8)(BOX2_OBJ_ICONS + n);
  }
  for (u32 n = 0; n <= BOX2_OBJ_RANGE_COUNT; n++) {
    // The two picture actors are left out because their characters, palette and cells are loaded
    // per creature; Box2Obj_ShowVoskGra creates them on demand.
    if (n == BOX2_OBJ_PICTURE || n == BOX2_OBJ_PICTURE + 1) continue;
    const BOOL hidden = n == 5 || n == BOX2_OBJ_ITEM || n == 27 || n == 28 || n == 29 || n == BOX2_OBJ_RANGE_COUNT;
    PutActor(app, n, sActorData[n], !hidden);
  }
  for (u32 n = 0; n < DOTS; n++) PutActor(app, BOX2_OBJ_DOTS + n, sRangeDotData.dot, FALSE);
  // This call follows the fixed sprites because it changes their sequences and visibility: the
  // loop above has just shown the tool buttons, and in some modes they have to go away again.
  Box2Obj_SetToolButtons(sys, BOX2_OBJ_TOOLS, TRUE);
  for (u32 t = 0; t < TYPE_ICONS; t++) {
    // The information screen puts them beside the picture when shown.
    const Box2ActorData row = {88, 56, 0, 10, 1, 99 + t, 4, 4, 0, SUB};
    PutActor(app, BOX2_OBJ_TYPES + t, row, FALSE);
    // The type icons share one palette resource, so each actor must be pointed at the palette
    // inside it that its type uses.
    if (ClActor *a = Actor(app, BOX2_OBJ_TYPES + t)) ClActor_SetPalette(a, AppMenuCommon_GetTypeIconPaletteIndex(t), 0);
  }
  // Applies the states already stored in sys, which may have been set by Box2Obj_SetButtons before
  // there was an app to draw them.
  Box2Obj_SetButtons(sys, sys->returnButton, sys->leaveButton, sys->summaryButton, sys->searchButton);
  CreateFontOams(app);
  std::memset(&app->rangeRect, 0, sizeof app->rangeRect);
  // A non-zero period is what enables the dots: Box2Obj_UpdateRangeDots divides by it and stops
  // early while it is 0.
  app->rangeRect.period = RANGE_PERIOD;
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, 1);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, 1);
}

// Tears down in reverse order of dependence: text sprites, their system, actors, the unit, then
// the resources the actors drew from, and the sprite system last. Pointers are nulled and slots
// set back to BOX2_RES_NONE as they are released.
void Box2Obj_Exit(Box2AppWork *app) {
  for (Box2FontOam &f : app->fontOams) {
    if (f.oam) BmpOam_ActorDel(f.oam);
    if (f.bitmap) QJL_BitmapFree(f.bitmap);
    f.oam = nullptr;
    f.bitmap = nullptr;
  }
  if (app->fontOamSys) BmpOam_Exit(app->fontOamSys);
  app->fontOamSys = nullptr;
  // The reference to the pointer is needed so that the assignment below clears the table entry and
  // not a local copy.
  for (ClActor *&a : app->actors) {
    if (a) ClActor_Delete(a);
    a = nullptr;
  }
  if (app->actorUnit) ClActUnit_Delete(app->actorUnit);
  app->actorUnit = nullptr;
  for (u32 &r : app->charRes) {
    if (r != BOX2_RES_NONE) ClActSys_FreeChars(r);
    r = BOX2_RES_NONE;
  }
  for (u32 &r : app->plttRes) {
    if (r != BOX2_RES_NONE) ClActSys_FreePltt(r);
    r = BOX2_RES_NONE;
  }
  for (u32 &r : app->cellRes) {
    if (r != BOX2_RES_NONE) ClActSys_FreeCellAnims(r);
    r = BOX2_RES_NONE;
  }
  ClActSys_Delete();
}

void Box2Obj_UpdateAnim(Box2AppWork *app) {
  // Covers the slots up to the last type icon. Actors that Box2Obj_SetAnimAndPlay has switched to
  // automatic animation are passed over, and the one ClActSys_Draw call at the end then draws the
  // system.
  for (u32 n = 0; n < (u32)BOX2_OBJ_TYPES + (u32)TYPE_ICONS; n++)
    if (ClActor *a = app->actors[n])
      if (!ClActor_IsAutoAnim(a)) ClActor_SetAnimSpeed(a, CLACT_ONE);
  ClActSys_Draw();
}

// ---------------------------------------------------------------- actor primitives

void Box2Obj_SetAnim(Box2AppWork *app, u32 slot, u32 sequence) {
  if (ClActor *a = Actor(app, slot)) {
    // The time is reset along with the sequence so that the new one starts from its beginning and
    // not from where the old one had got to.
    ClActor_SetAnimTime(a, 0);
    ClActor_SetSequence(a, (u16)sequence);
  }
}

// Switches automatic animation on, and nothing in Box2Obj_SetAnim switches it off again. An actor
// played once this way stays automatic through later sequence changes.
void Box2Obj_SetAnimAndPlay(Box2AppWork *app, u32 slot, u32 sequence) {
  Box2Obj_SetAnim(app, slot, sequence);
  if (ClActor *a = Actor(app, slot)) ClActor_SetAutoAnim(a, TRUE);
}

BOOL Box2Obj_IsAnimActive(Box2AppWork *app, u32 slot) {
  ClActor *a = Actor(app, slot);
  return a ? ClActor_IsAnimActive(a) : FALSE;
}

void Box2Obj_SetVisible(Box2AppWork *app, u32 slot, BOOL on) {
  if (ClActor *a = Actor(app, slot)) ClActor_SetVisible(a, on);
}

BOOL Box2Obj_IsVisible(Box2AppWork *app, u32 slot) {
  ClActor *a = Actor(app, slot);
  return a ? ClActor_IsVisible(a) : FALSE;
}

void Box2Obj_SetPos(Box2AppWork *app, u32 slot, s16 x, s16 y, u16 surface) {
  if (ClActor *a = Actor(app, slot)) ClActor_SetSurfacePos(a, x, y, surface);
}

// Both results are zeroed before the look-up, so a caller gets 0, 0 for a missing actor instead of
// uninitialised numbers.
void Box2Obj_GetPos(Box2AppWork *app, u32 slot, s16 *x, s16 *y, u16 surface) {
  *x = *y = 0;
  if (ClActor *a = Actor(app, slot)) ClActor_GetSurfacePos(a, x, y, surface);
}

void Box2Obj_ShowScrollArrows(Box2AppWork *app, BOOL on) {
  Box2Obj_SetVisible(app, BOX2_OBJ_ARROW_LEFT, on);
  Box2Obj_SetVisible(app, BOX2_OBJ_ARROW_RIGHT, on);
}

// Only the sprites are hidden. The states kept in sys are untouched, so passing them to
// Box2Obj_SetButtons brings the buttons back as they were.
void Box2Obj_HideButtons(Box2SysWork *sys) {
  for (u32 slot : {(u32)BOX2_OBJ_RETURN, (u32)BOX2_OBJ_LEAVE, (u32)BOX2_OBJ_SUMMARY, (u32)BOX2_OBJ_SEARCH})
    Box2Obj_SetVisible(sys->app, slot, FALSE);
}

void Box2Obj_ShowCursor(Box2SysWork *sys, u32 on) {
  Box2AppWork *app = sys->app;
  if (on != 1) {
    Box2Obj_SetVisible(app, BOX2_OBJ_HAND, FALSE);
    return;
  }
  // A request to show the hand is honoured only if the cursor mover says its cursor is visible;
  // otherwise the hand is left as it is, not hidden.
  if (app->cursorMove && CursorMove_IsCursorVisible(app->cursorMove)) Box2Obj_SetVisible(app, BOX2_OBJ_HAND, TRUE);
}

void Box2Obj_SetCursorAnim(Box2SysWork *sys, u32 sequence) {
  // Only the low four bits of moveMode name the tool; each tool has its own block of hand
  // sequences. Sequence 2 becomes 6 for tool 1 and 11 for tool 2, and stays 2 for any other.
  const u32 tool = sys->moveMode & 0x0F;
  if (tool == 1) sequence += 4;
  else if (tool == 2) sequence += 9;
  Box2Obj_SetAnim(sys->app, BOX2_OBJ_HAND, sequence);
}

// ---------------------------------------------------------------- buttons

static void ApplyButton(Box2AppWork *app, u32 slot, u32 state, u32 normal, u32 greyed) {
  // A hidden button keeps its old sequence. Any state other than hidden or shown falls through to
  // the greyed sequence.
  if (state == BOX2_BUTTON_HIDDEN) {
    Box2Obj_SetVisible(app, slot, FALSE);
    return;
  }
  Box2Obj_SetAnimAndPlay(app, slot, state == BOX2_BUTTON_SHOWN ? normal : greyed);
  Box2Obj_SetVisible(app, slot, TRUE);
}

void Box2Obj_SetButtons(Box2SysWork *sys, u32 returnState, u32 leaveState, u32 summaryState, u32 searchState) {
  // The states are stored before the check for app, so a call made while the screen is not set up
  // still counts: Box2Obj_Init applies them later.
  sys->returnButton = (u8)returnState;
  sys->leaveButton = (u8)leaveState;
  sys->summaryButton = (u8)summaryState;
  sys->searchButton = (u8)searchState;
  Box2AppWork *app = sys->app;
  if (!app) return;
  ApplyButton(app, BOX2_OBJ_RETURN, returnState, 1, 15);
  ApplyButton(app, BOX2_OBJ_LEAVE, leaveState, 0, 14);
  ApplyButton(app, BOX2_OBJ_SUMMARY, summaryState, 0, 2);
  ApplyButton(app, BOX2_OBJ_SEARCH, searchState, 0, 2);
}

void Box2Obj_SetToolButtons(Box2SysWork *sys, u32 row, BOOL on) {
  Box2AppWork *app = sys->app;
  const u32 mode = sys->param->mode;
  // Outside these three modes the tool buttons are hidden whatever on says.
  if (mode != BOX2_MODE_ARRANGE && mode != BOX2_MODE_ITEMS && mode != BOX2_MODE_BATTLE_BOX) {
    for (u32 i = 0; i < 3; i++) Box2Obj_SetVisible(app, BOX2_OBJ_TOOLS + i, FALSE);
    return;
  }
  // Callers pass 9 + the move tool; a row past the table keeps the first.
  const u32 r = row >= BOX2_OBJ_TOOLS && row - BOX2_OBJ_TOOLS < 4 ? row - BOX2_OBJ_TOOLS : 0;
  for (u32 i = 0; i < 3; i++) {
    Box2Obj_SetAnim(app, BOX2_OBJ_TOOLS + i, sButtonAnims[r][i]);
    Box2Obj_SetVisible(app, BOX2_OBJ_TOOLS + i, on);
  }
  // Runs after the loop on purpose, since the loop has just given all three buttons the requested
  // visibility; the third one is not offered in item mode.
  if (mode == BOX2_MODE_ITEMS) Box2Obj_SetVisible(app, BOX2_OBJ_TOOLS + 2, FALSE);
}

// ---------------------------------------------------------------- creature icons

BOOL Box2Obj_MatchesSearch(const BoxSearchCriteria *s, BoxVsk *c) {
  // With no search running each creature matches, so icons keep their own colours.
  if (!s->enabled) return TRUE;
  // An egg fails as soon as a species, item, nature, ability or sex is asked for, so its hidden
  // contents cannot be found by searching. Only the marks are compared for eggs as well.
  const BOOL egg = QVL_VskGetParam(c, P_EGG, nullptr) != 0;
  if (s->species != 0 && (egg || QVL_VskGetParam(c, P_SPECIES, nullptr) != s->species)) return FALSE;
  if (s->itemFilter == 1 && (egg || QVL_VskGetParam(c, P_ITEM, nullptr) != 0)) return FALSE;
  if (s->itemFilter == 2 && (egg || QVL_VskGetParam(c, P_ITEM, nullptr) == 0)) return FALSE;
  // The criterion is the nature plus one, so that 0 can mean "any": a stored 1 looks for nature 0.
  // Sex is encoded the same way.
  if (s->nature != 0 && (egg || QVL_VskGetParam(c, P_NATURE, nullptr) != (u32)s->nature - 1)) return FALSE;
  if (s->ability != 0 && (egg || QVL_VskGetParam(c, P_ABILITY, nullptr) != s->ability)) return FALSE;
  if (s->sex != 0 && (egg || QVL_VskGetParam(c, P_SEX, nullptr) != (u32)s->sex - 1)) return FALSE;
  // All requested marks must be present, but extra ones do no harm. Asking for binary 101 accepts
  // a creature with 111 and refuses one with 001. With no mark requested the test is skipped.
  const u32 marks = s->marks & 0x3F;
  if (marks != 0 && (QVL_VskGetParam(c, P_MARKS, nullptr) & marks) != marks) return FALSE;
  return TRUE;
}

static u32 IconPalette(Box2SysWork *sys, BoxVsk *c) {
  // Search dimming changes the palette alone: a creature that does not match keeps its image and
  // is drawn with the grey palette.
  return Box2Obj_MatchesSearch(&sys->search, c) ? (VoskIcon_GetPaletteOfVsk(c) & 0xFF) : (u32)GREY_PALETTE;
}

// A creature's icon image: the first 512 bytes of its character file.
static BOOL ReadIconImage(Box2AppWork *app, BoxVsk *c, u8 *out) {
  // Cleared first, so a missing archive, an unreadable file or a short one leaves blank pixels and
  // not the image of whatever used the buffer before.
  std::memset(out, 0, BOX2_ICON_BYTES);
  if (!app->iconHandle) return FALSE;
  G2dCharacterData *cd = nullptr;
  void *file = QJL_G2DIOReadOBJVCGRArc(app->iconHandle, VoskIcon_GetFileOfVsk(c), FALSE, &cd, kTail);
  if (!file) return FALSE;
  // The copy is limited to the buffer's size, and counts as 0 when the file holds no character
  // data. The pixels must be copied before the file is freed, since cd is only valid with it.
  const u32 size = cd && cd->pRawData ? (cd->szByte < BOX2_ICON_BYTES ? cd->szByte : (u32)BOX2_ICON_BYTES) : 0;
  if (size) std::memcpy(out, cd->pRawData, size);
  QJL_HeapFree(file);
  return TRUE;
}

static void WriteIconImage(Box2AppWork *app, u32 actorSlot, const u8 *image, u32 palette) {
  ClActor *a = Actor(app, actorSlot);
  // The lower bound matters because the next line subtracts BOX2_OBJ_ICONS from an unsigned slot.
  if (!a || actorSlot < BOX2_OBJ_ICONS) return;
  // The character slot follows the actor's number, not its position. That is why swapping actors
  // between positions carries the picture along without a new upload.
  const u32 res = app->charRes[(actorSlot - BOX2_OBJ_ICONS) % ICON_CHAR_SLOTS];
  if (res != BOX2_RES_NONE) ClActSys_WriteCharData(res, image, BOX2_ICON_BYTES, 0, CLACT_VRAM_MAIN);
  ClActor_SetPalette(a, palette, 0);
}

// Tests a slot against the held rectangle whose top left is the cursor position. With the cursor
// at 8 and a range of 2 by 2, slots 8, 9, 14 and 15 are inside. A cursor outside the tray gives
// FALSE.
static BOOL InHeldRange(Box2SysWork *sys, u32 slot) {
  const Box2AppWork *app = sys->app;
  if (sys->cursorPos >= BOX2_TRAY_SLOTS) return FALSE;
  for (u32 r = 0; r < app->rangeHeight; r++) {
    const u32 first = sys->cursorPos + 6 * r;
    if (slot >= first && slot < first + app->rangeWidth) return TRUE;
  }
  return FALSE;
}

// Prepares a box's icons in memory without touching the actors. Box2Obj_ScrollTrayIcons then takes
// image, palette and shown flag from these buffers as each icon wraps round, so this has to run
// for the incoming box before the scroll starts.
void Box2Obj_LoadTrayVoskIcons(Box2SysWork *sys, u32 box) {
  Box2AppWork *app = sys->app;
  for (u32 s = 0; s < BOX2_TRAY_SLOTS; s++) {
    app->trayIconShown[s] = 0;
    if (box >= BOX_COUNT || !BoxSaveAccessor_GetVskParam(sys->param->boxSave, box, s, BOX2_P_EXISTS, nullptr)) continue;
    // Held creatures are drawn at the hand, so their slots in the tray they came from must look
    // empty. In item mode the creatures stay where they are and nothing is skipped.
    if (sys->param->mode != BOX2_MODE_ITEMS && box == sys->getTray && InHeldRange(sys, s)) continue;
    BoxVsk *c = BoxSaveAccessor_GetVsk(sys->param->boxSave, box, s);
    ReadIconImage(app, c, app->trayIconChars[s]);
    app->trayIconPalette[s] = (u8)IconPalette(sys, c);
    app->trayIconShown[s] = 1;
  }
}

void Box2Obj_SetTrayVoskIcon(Box2SysWork *sys, u32 box, u32 slot, u32 actor) {
  Box2AppWork *app = sys->app;
  // Hidden first, so each early return below leaves an empty slot showing nothing.
  Box2Obj_SetVisible(app, actor, FALSE);
  if (box >= BOX_COUNT || slot >= BOX2_TRAY_SLOTS) return;
  if (!BoxSaveAccessor_GetVskParam(sys->param->boxSave, box, slot, BOX2_P_EXISTS, nullptr)) return;
  BoxVsk *c = BoxSaveAccessor_GetVsk(sys->param->boxSave, box, slot);
  u8 image[BOX2_ICON_BYTES];
  ReadIconImage(app, c, image);
  WriteIconImage(app, actor, image, IconPalette(sys, c));
  Box2Obj_SetVisible(app, actor, TRUE);
}

void Box2Obj_SetTrayVoskIcons(Box2SysWork *sys) {
  for (u32 s = 0; s < BOX2_TRAY_SLOTS; s++) Box2Obj_SetTrayVoskIcon(sys, sys->tray, s, sys->app->iconActorAtPos[s]);
}

// A missing party counts as empty, and the count is capped at 6 because the place tables have six
// entries.
static u32 PartyCount(Box2SysWork *sys) {
  const u32 n = sys->param->party ? VoskParty_GetVskCount(sys->param->party) : 0;
  return n < 6 ? n : 6;
}

void Box2Obj_SetPartyVoskIcons(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  const u32 count = PartyCount(sys);
  for (u32 n = 0; n < 6; n++) {
    const u32 actor = app->iconActorAtPos[BOX2_PARTY_POS + n];
    Box2Obj_SetVisible(app, actor, FALSE);
    if (n >= count) continue;
    BoxVsk *c = VoskParty_GetBoxVsk(VoskParty_GetVsk(sys->param->party, n));
    u8 image[BOX2_ICON_BYTES];
    ReadIconImage(app, c, image);
    WriteIconImage(app, actor, image, IconPalette(sys, c));
    // Image and palette are loaded but the icon stays hidden. PutPartyIcons decides the place and
    // turns it on.
    Box2Obj_SetVisible(app, actor, FALSE);
  }
}

// Repaints one icon after its match with the search may have changed, without reading the image
// again. The box number is only passed on for tray positions; the others ask with BOX2_TRAY_NONE.
void Box2Obj_UpdateVoskIconPalette(Box2SysWork *sys, u32 box, u32 pos) {
  BoxVsk *c = Box2Main_GetBoxVsk(sys, pos < BOX2_TRAY_SLOTS ? box : (u32)BOX2_TRAY_NONE, pos);
  ClActor *a = IconAt(sys->app, pos);
  if (!c || !a) return;
  const u32 palette = IconPalette(sys, c);
  ClActor_SetPalette(a, palette, 0);
  // The scroll buffer is kept in step, otherwise the icon would get its old palette back the next
  // time it wraps round.
  if (pos < BOX2_TRAY_SLOTS) sys->app->trayIconPalette[pos] = (u8)palette;
}

void Box2Obj_GetIconPos(u32 pos, s16 *x, s16 *y, u32 partyLayout) {
  // Tray slot 8 is column 2, row 1: x = 24 * 3 = 72 and y = 24 + 48 = 72.
  if (pos < BOX2_TRAY_SLOTS) {
    *x = (s16)(24 * (pos % 6 + 1));
    *y = (s16)(24 * (pos / 6) + 48);
  } else if (pos < BOX2_HAND_POS) {
    // The table holds the lowered places of the left-hand layout. Layout 2 adds 152 to x, and the
    // result is raised by 144 in either layout, as Box2Obj_PutPartyIconsLeft and
    // Box2Obj_PutPartyIconsRight do. Hand positions have no fixed place and give 0, 0.
    const Box2Point16 &p = sPartyVoskPos[pos - BOX2_PARTY_POS];
    *x = (s16)(p.x + (partyLayout == 2 ? (s32)PARTY_RIGHT : 0));
    *y = (s16)(p.y - (s32)PARTY_RAISE);
  } else {
    *x = *y = 0;
  }
}

// The four functions below differ only in the shift they pass: 152 pixels right or none, and 144
// up or none. Each icon also returns to its resting priority, and positions past the party's count
// are hidden.
static void PutPartyIcons(Box2SysWork *sys, s32 dx, s32 dy, BOOL hidePicked) {
  Box2AppWork *app = sys->app;
  const u32 count = PartyCount(sys);
  for (u32 n = 0; n < 6; n++) {
    const u32 pos = BOX2_PARTY_POS + n;
    ClActor *a = IconAt(app, pos);
    if (!a) continue;
    ClActor_SetSurfacePos(a, (s16)(sPartyVoskPos[n].x + dx), (s16)(sPartyVoskPos[n].y + dy), MAIN);
    Box2Obj_SetIconPriority(app, pos, TRUE);
    // With hidePicked the icon under the cursor stays hidden.
    ClActor_SetVisible(a, n < count && !(hidePicked && sys->cursorPos == pos));
  }
}

void Box2Obj_PutPartyIconsLeftBelow(Box2SysWork *sys, BOOL hidePicked) { PutPartyIcons(sys, 0, 0, hidePicked); }
void Box2Obj_PutPartyIconsRightBelow(Box2SysWork *sys) { PutPartyIcons(sys, PARTY_RIGHT, 0, FALSE); }
void Box2Obj_PutPartyIconsLeft(Box2SysWork *sys) { PutPartyIcons(sys, 0, -(s32)PARTY_RAISE, FALSE); }
void Box2Obj_PutPartyIconsRight(Box2SysWork *sys) { PutPartyIcons(sys, PARTY_RIGHT, -(s32)PARTY_RAISE, FALSE); }

void Box2Obj_MovePartyIconsWithFrame(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  if (!app->frames) return;
  s8 fx = 0, fy = 0;
  BGWinFrame_GetPos(app->frames, 8, &fx, &fy);
  // The frame's position is in tiles, so it is multiplied by 8 before the pixel offset inside the
  // frame is added. Calling this after each frame step keeps the icons on it.
  for (u32 n = 0; n < 6; n++)
    if (ClActor *a = IconAt(app, BOX2_PARTY_POS + n))
      ClActor_SetSurfacePos(a, (s16)(fx * 8 + sPartyFrameVoskPos[n].x), (s16)(fy * 8 + sPartyFrameVoskPos[n].y), MAIN);
}

void Box2Obj_HidePartyRangeIcons(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  if (sys->cursorPos < BOX2_PARTY_POS || sys->cursorPos >= BOX2_HAND_POS) return;
  // The party is a grid of two columns. With the cursor on the third member (column 0, row 1) and
  // a range of 2 by 1, members 3 and 4 are hidden.
  const u32 col = (sys->cursorPos - BOX2_PARTY_POS) % 2, row = (sys->cursorPos - BOX2_PARTY_POS) / 2;
  for (u32 n = 0; n < 6; n++) {
    const u32 c = n % 2, r = n / 2;
    if (c >= col && c < col + app->rangeWidth && r >= row && r < row + app->rangeHeight)
      Box2Obj_SetVisible(app, app->iconActorAtPos[BOX2_PARTY_POS + n], FALSE);
  }
}

// A carried icon gets background priority 0, in front of the planes with a higher number, and one
// fixed order value. A resting icon goes to 3 in the tray or at the first hand position and to 1
// elsewhere, with an order value taken from its position.
static void SetPriorities(ClActor *a, u32 dest, BOOL rest) {
  if (!rest) {
    ClActor_SetBgPriority(a, 0);
    ClActor_SetPriority(a, CARRIED_PRIORITY);
    return;
  }
  ClActor_SetBgPriority(a, dest < BOX2_TRAY_SLOTS || dest == BOX2_HAND_POS ? 3 : 1);
  ClActor_SetPriority(a, (u8)(REST_PRIORITY - 2 * dest));
}

void Box2Obj_SetIconPriority(Box2AppWork *app, u32 pos, BOOL rest) {
  if (ClActor *a = IconAt(app, pos)) SetPriorities(a, pos, rest);
}

// Gives the icon at pos the layering of another position, dest. Unlike SetPriorities it treats the
// first hand position like the party, with background priority 1 instead of 3.
void Box2Obj_SetIconPriorityAt(Box2AppWork *app, u32 pos, u32 dest, BOOL rest) {
  ClActor *a = IconAt(app, pos);
  if (!a) return;
  if (!rest) {
    SetPriorities(a, dest, FALSE);
    return;
  }
  ClActor_SetBgPriority(a, dest >= BOX2_PARTY_POS ? 1 : 3);
  ClActor_SetPriority(a, (u8)(REST_PRIORITY - 2 * dest));
}

// Whether the creature at pos is drawn see-through when blending goes by creature.
static BOOL BlendByCreature(Box2SysWork *sys, u32 pos) {
  // In companion mode the creatures that cannot be chosen are see-through: those that may not be
  // sent, and eggs. In the other case it is the creatures without an item.
  if (sys->param->mode == BOX2_MODE_COMPANION)
    return !Box2Main_IsSpeciesSendable(sys, pos) || Box2Main_GetVoskParam(sys, pos, sys->tray, P_EGG, nullptr) != 0;
  return Box2Main_GetVoskParam(sys, pos, sys->tray, P_ITEM, nullptr) == 0;
}

static void SetObjMode(ClActor *a, BOOL on) { ClActor_SetObjMode(a, on ? GX_OAM_MODE_XLU : GX_OAM_MODE_NORMAL); }

void Box2Obj_ScrollTrayIcons(Box2SysWork *sys, s32 dx) {
  Box2AppWork *app = sys->app;
  // Scrolling right, an icon that reaches x 176 reappears at -8; scrolling left it goes the other
  // way. A full lap is therefore 184 pixels, after which each icon is back in its column.
  const s32 wrap = dx >= 0 ? (s32)SCROLL_RIGHT_WRAP : (s32)SCROLL_LEFT_WRAP;
  const s32 other = dx >= 0 ? (s32)SCROLL_LEFT_WRAP : (s32)SCROLL_RIGHT_WRAP;
  const u32 mode = sys->param->mode;
  for (u32 pos = 0; pos < BOX2_TRAY_SLOTS; pos++) {
    const u32 slot = app->iconActorAtPos[pos];
    ClActor *a = Actor(app, slot);
    if (!a) continue;
    s16 x, y;
    ClActor_GetSurfacePos(a, &x, &y, MAIN);
    s32 nx = x + dx;
    // This is a test for equality, so the steps must land exactly on the edge. From the columns at
    // 24 to 144 the distance to either edge is a multiple of 8, so a step of 2, 4 or 8 hits it,
    // while one of 3 would let icons run past.
    if (nx == wrap) {
      nx = other;
      // The wrap is the moment the icon changes to the new box's creature, while it is at the
      // edge. Until then it still shows the old one.
      WriteIconImage(app, slot, app->trayIconChars[pos], app->trayIconPalette[pos]);
      ClActor_SetVisible(a, app->trayIconShown[pos] != 0);
      if (!app->boxJumpActive && (mode == BOX2_MODE_ITEMS || mode == BOX2_MODE_COMPANION))
        SetObjMode(a, BlendByCreature(sys, pos));
    }
    ClActor_SetSurfacePos(a, (s16)nx, y, MAIN);
  }
}

// Bit 0 of flags selects the tray and bit 1 all positions after it. With 0x80 set each creature is
// judged by BlendByCreature and the argument on is ignored.
void Box2Obj_SetIconsBlend(Box2SysWork *sys, u32 flags, BOOL on) {
  Box2AppWork *app = sys->app;
  for (u32 pos = 0; pos < BOX2_POSITIONS; pos++) {
    const BOOL selected = pos < BOX2_TRAY_SLOTS ? (flags & 1) != 0 : (flags & 2) != 0;
    if (!selected) continue;
    ClActor *a = IconAt(app, pos);
    if (!a) continue;
    SetObjMode(a, (flags & 0x80) ? BlendByCreature(sys, pos) : on == 1);
  }
}

void Box2Obj_SetIconBlend(Box2AppWork *app, u32 pos, BOOL on) {
  if (ClActor *a = IconAt(app, pos)) SetObjMode(a, on == 1);
}

// ---------------------------------------------------------------- the outline

static void OutlineAround(Box2AppWork *app, u32 first, s16 x, s16 y) {
  // The outline is eight copies of the sprite in one flat palette, each shifted a little by the
  // offset tables and drawn behind it, so that only a rim shows.
  for (u32 k = 0; k < OUTLINES; k++)
    Box2Obj_SetPos(app, first + k, (s16)(x + sItemOutlineX[k]), (s16)(y + sItemOutlineY[k]), MAIN);
}

// The eight outline actors are made together, so the first one stands for all.
static BOOL OutlineExists(Box2AppWork *app) { return app->actors[BOX2_OBJ_OUTLINE] != nullptr; }

static void OutlinePriority(Box2AppWork *app, u32 pos) {
  ClActor *icon = IconAt(app, pos);
  if (!icon) return;
  const u8 p = ClActor_GetPriority(icon);
  const u32 b = ClActor_GetBgPriority(icon);
  for (u32 k = 0; k < OUTLINES; k++)
    if (ClActor *o = app->actors[BOX2_OBJ_OUTLINE + k]) {
      // One more than the icon puts the outline directly behind it and still in front of the icon
      // before it: an icon at position 5 has 136, its outline 137, and position 4 has 138.
      ClActor_SetPriority(o, (u8)(p + 1));
      ClActor_SetBgPriority(o, b);
    }
}

void Box2Obj_PutVoskOutlineAt(Box2SysWork *sys, u32 pos) {
  Box2AppWork *app = sys->app;
  if (pos == BOX2_POS_NONE) return;
  ClActor *icon = IconAt(app, pos);
  if (!icon) return;
  s16 x, y;
  ClActor_GetSurfacePos(icon, &x, &y, MAIN);
  const u8 p = ClActor_GetPriority(icon);
  const u32 b = ClActor_GetBgPriority(icon);
  if (OutlineExists(app)) {
    G2dImageProxy proxy;
    ClActor_GetImageProxy(icon, &proxy);
    for (u32 k = 0; k < OUTLINES; k++)
      if (ClActor *o = app->actors[BOX2_OBJ_OUTLINE + k]) {
        // The existing outline actors are pointed at the icon's own characters in video memory, so
        // moving the outline to another creature needs no copy of the image.
        ClActor_SetImageProxy(o, &proxy);
        ClActor_SetPriority(o, (u8)(p + 1));
        ClActor_SetBgPriority(o, b);
        ClActor_SetVisible(o, TRUE);
      }
  } else {
    Box2ActorData row = sVoskIconData.outline;
    row.priority = (u8)(p + 1);
    row.bgPriority = (u8)b;
    // On first use the actors are created on the same character slot as the icon, found from the
    // actor's number just as WriteIconImage does. The shared palette resource supplies the outline
    // colour.
    row.charSlot = (app->iconActorAtPos[pos] - BOX2_OBJ_ICONS) % ICON_CHAR_SLOTS;
    row.plttSlot = SHARED_PLTT;
    for (u32 k = 0; k < OUTLINES; k++) {
      PutActor(app, BOX2_OBJ_OUTLINE + k, row, TRUE);
      if (ClActor *o = app->actors[BOX2_OBJ_OUTLINE + k]) ClActor_SetPalette(o, OUTLINE_PALETTE, 0);
    }
  }
  OutlineAround(app, BOX2_OBJ_OUTLINE, x, y);
}

void Box2Obj_PutVoskOutline(Box2SysWork *sys) { Box2Obj_PutVoskOutlineAt(sys, sys->cursorPos); }

// Moves the eight copies only. Their image and priority stay as they were, so for a different
// creature Box2Obj_PutVoskOutlineAt is the one to call.
void Box2Obj_MoveOutlineToIcon(Box2AppWork *app, u32 pos) {
  if (pos == BOX2_POS_NONE) return;
  ClActor *icon = IconAt(app, pos);
  if (!icon) return;
  s16 x, y;
  ClActor_GetSurfacePos(icon, &x, &y, MAIN);
  OutlineAround(app, BOX2_OBJ_OUTLINE, x, y);
}

void Box2Obj_ShowVoskOutline(Box2SysWork *sys, BOOL on) {
  Box2AppWork *app = sys->app;
  for (u32 k = 0; k < OUTLINES; k++) Box2Obj_SetVisible(app, BOX2_OBJ_OUTLINE + k, on);
  // The icon's priority may have changed while the outline was hidden, so it is taken over again
  // when the outline comes back.
  if (on && sys->cursorPos != BOX2_POS_NONE) OutlinePriority(app, sys->cursorPos);
}

void Box2Obj_UpdateOutlinePriority(Box2SysWork *sys, u32 pos) {
  if (sys->cursorPos != BOX2_POS_NONE) OutlinePriority(sys->app, pos);
}

// ---------------------------------------------------------------- the carried item

void Box2Obj_SetItemIcon(Box2AppWork *app, u32 item) {
  ClActor *a = Actor(app, BOX2_OBJ_ITEM);
  if (!a) return;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(QVL_ItemGetIconArcID(), kTail);
  if (!arc) return;
  G2dCharacterData *cd = nullptr;
  // The item's characters and palette are replaced inside the resources the item actor already
  // uses, so the actor itself is kept. Each half is skipped on its own if its file cannot be read.
  if (void *file = QJL_G2DIOReadOBJVCGRArc(arc, GetItemGraphicsDatID((u16)item, 1), FALSE, &cd, kTail)) {
    if (cd) ClActSys_ReplaceCharData(ClActor_GetCharIdx(a), cd);
    QJL_HeapFree(file);
  }
  G2dPaletteData *pd = nullptr;
  if (void *file = QJL_G2DIOReadVCLRArc(arc, GetItemGraphicsDatID((u16)item, 2), &pd, kTail)) {
    if (pd) ClActSys_ReplacePlttData(ClActor_GetPlttIdx(a), pd, 1);
    QJL_HeapFree(file);
  }
  QJL_ArcToolFree(arc);
}

void Box2Obj_SetItemIconAffine(Box2AppWork *app, BOOL on) {
  ClActor *a = Actor(app, BOX2_OBJ_ITEM);
  if (!a) return;
  if (on == 1) {
    ClActor_SetAffineCenter(a, 12, 12);
    ClActor_SetAffineMode(a, 1);
  } else {
    ClActor_SetAffineCenter(a, 0, 0);
    ClActor_SetAffineMode(a, 0);
  }
}

void Box2Obj_SetItemIconPos(Box2AppWork *app, s16 x, s16 y) { Box2Obj_SetPos(app, BOX2_OBJ_ITEM, x, y, MAIN); }

void Box2Obj_PutItemIconAtIcon(Box2AppWork *app, u32 pos, u32 partyLayout) {
  s16 x, y;
  Box2Obj_GetIconPos(pos, &x, &y, partyLayout);
  // Over the icon the item sits 8 right and 8 down: for tray slot 8 at 72, 72 that is 80, 80.
  // Box2Obj_PutItemIconAtCursor uses the same base with 0 and 4, giving 72, 76.
  Box2Obj_SetItemIconPos(app, (s16)(x + 8), (s16)(y + 8));
}

void Box2Obj_PutItemIconAtCursor(Box2AppWork *app, u32 pos, u32 partyLayout) {
  s16 x, y;
  Box2Obj_GetIconPos(pos, &x, &y, partyLayout);
  Box2Obj_SetItemIconPos(app, x, (s16)(y + 4));
}

// Prepares the rim for the carried item, hidden until Box2Obj_ShowItemOutline. The row is a copy
// of the item's own, so shape and place match, with the outline's characters and palette put in
// and the priority one behind the item.
void Box2Obj_InitItemOutline(Box2AppWork *app) {
  if (app->heldItem == 0) return;
  ClActor *item = Actor(app, BOX2_OBJ_ITEM);
  if (!item) return;
  s16 x, y;
  ClActor_GetSurfacePos(item, &x, &y, MAIN);
  const u8 p = ClActor_GetPriority(item);
  const u32 b = ClActor_GetBgPriority(item);
  Box2ActorData row = sActorData[BOX2_OBJ_ITEM];
  row.priority = (u8)(p + 1);
  row.bgPriority = (u8)b;
  row.charSlot = ITEM_CHARS;
  row.plttSlot = SHARED_PLTT;
  for (u32 k = 0; k < OUTLINES; k++) {
    const u32 slot = BOX2_OBJ_OUTLINE + k;
    // The creature outline uses the same actor slots. Actors that already exist get a new priority
    // and are hidden, but are not created again.
    if (!app->actors[slot]) {
      PutActor(app, slot, row, FALSE);
      if (ClActor *o = app->actors[slot]) ClActor_SetPalette(o, OUTLINE_PALETTE, 0);
    } else {
      ClActor_SetPriority(app->actors[slot], (u8)(p + 1));
      ClActor_SetBgPriority(app->actors[slot], b);
      ClActor_SetVisible(app->actors[slot], FALSE);
    }
  }
  OutlineAround(app, BOX2_OBJ_OUTLINE, x, y);
}

void Box2Obj_ShowItemOutline(Box2AppWork *app) {
  for (u32 k = 0; k < OUTLINES; k++) Box2Obj_SetVisible(app, BOX2_OBJ_OUTLINE + k, TRUE);
}

void Box2Obj_MoveItemOutline(Box2AppWork *app) {
  ClActor *item = Actor(app, BOX2_OBJ_ITEM);
  if (!item || !OutlineExists(app)) return;
  s16 x, y;
  ClActor_GetSurfacePos(item, &x, &y, MAIN);
  OutlineAround(app, BOX2_OBJ_OUTLINE, x, y);
}

// ---------------------------------------------------------------- the held group

static BOOL RangeTool(Box2SysWork *sys) { return (sys->moveMode & 0x0F) == RANGE_TOOL; }

static BmpOamActor *FontOamActor(Box2AppWork *app, u32 index) {
  return index < BOX2_FONT_OAMS ? app->fontOams[index].oam : nullptr;
}

// Lifts a rectangle by swapping actor numbers between the source positions and the hand positions.
// No image is written. The hand is packed by the range's own width: for start 8 and a 2 by 2
// range, slots 8, 9, 14 and 15 go to hand entries 0 to 3.
void Box2Obj_PickUpRangeIcons(Box2SysWork *sys, u32 start, u32 w, u32 h) {
  Box2AppWork *app = sys->app;
  // Party positions are split into two columns counting from position 0, which gives the right
  // column as long as BOX2_PARTY_POS is even.
  const u32 rowWidth = start < BOX2_TRAY_SLOTS ? 6 : 2;
  const u32 c0 = start % rowWidth, r0 = start / rowWidth;
  for (u32 j = 0; j < h; j++)
    for (u32 i = 0; i < w; i++) {
      const u32 s = c0 + (r0 + j) * rowWidth + i, g = BOX2_HAND_POS + j * w + i;
      if (s >= BOX2_POSITIONS || g >= BOX2_POSITIONS) continue;
      s16 x = 0, y = 0;
      if (ClActor *a = IconAt(app, s)) ClActor_GetSurfacePos(a, &x, &y, MAIN);
      const u8 t = app->iconActorAtPos[s];
      app->iconActorAtPos[s] = app->iconActorAtPos[g];
      app->iconActorAtPos[g] = t;
      // The spare actor takes the picked one's place and its resting order.
      if (ClActor *spare = IconAt(app, s)) ClActor_SetSurfacePos(spare, x, y, MAIN);
      // By now position s refers to the spare actor, so the resting priority goes to that one. The
      // lifted actor keeps its old priority until a caller changes it.
      Box2Obj_SetIconPriority(app, s, TRUE);
    }
  // Recorded after the swap for the code that works on the held group, such as
  // Box2Obj_MoveHeldIcons and InHeldRange.
  app->rangeWidth = (u8)w;
  app->rangeHeight = (u8)h;
}

void Box2Obj_PutDownRangeIcons(Box2AppWork *app, u32 dest, u32 w, u32 h) {
  const u32 c0 = dest % 6, r0 = dest / 6;
  for (u32 j = 0; j < h; j++)
    for (u32 i = 0; i < w; i++) {
      const u32 d = c0 + (r0 + j) * 6 + i, g = BOX2_HAND_POS + 6 * j + i;
      if (d >= BOX2_POSITIONS || g >= BOX2_POSITIONS) continue;
      s16 x = 0, y = 0;
      if (ClActor *a = IconAt(app, g)) ClActor_GetSurfacePos(a, &x, &y, MAIN);
      // The landed actor takes over the destination and the actor that was there becomes the
      // hand's spare. The spare is moved to the place the hand icon had; the landed one is not
      // moved here.
      const u8 t = app->iconActorAtPos[d];
      app->iconActorAtPos[d] = app->iconActorAtPos[g];
      app->iconActorAtPos[g] = t;
      if (ClActor *back = IconAt(app, g)) ClActor_SetSurfacePos(back, x, y, MAIN);
    }
}

void Box2Obj_MoveHeldIcons(Box2SysWork *sys) {
  if (sys->holdState == 0) return;
  Box2AppWork *app = sys->app;
  s16 x, y;
  Box2Obj_GetPos(app, BOX2_OBJ_HAND, &x, &y, MAIN);
  // In item mode only the item and its rim follow the hand, and no creature icon moves.
  if (sys->param->mode == BOX2_MODE_ITEMS) {
    Box2Obj_SetPos(app, BOX2_OBJ_ITEM, x, (s16)(y + 8), MAIN);
    Box2Obj_MoveItemOutline(app);
    return;
  }
  // With the hand at 100, 60 the first icon goes to 100, 64, the next column to 124, 64 and the
  // second row to 100, 88. The count is put at 100, 73.
  y = (s16)(y + 4);
  for (u32 r = 0; r < app->rangeHeight; r++)
    for (u32 c = 0; c < app->rangeWidth; c++)
      if (ClActor *a = IconAt(app, BOX2_HAND_POS + r * app->rangeWidth + c))
        ClActor_SetSurfacePos(a, (s16)(x + 24 * c), (s16)(y + 24 * r), MAIN);
  Box2Obj_PutRangeCount(app, x, (s16)(y + 9));
  // Made on the first move if there is none yet. The range tool marks its group with dots, so
  // there the outline is hidden again; otherwise it follows the first held icon.
  if (!OutlineExists(app)) Box2Obj_PutVoskOutlineAt(sys, sys->cursorPos);
  if (RangeTool(sys)) {
    for (u32 k = 0; k < OUTLINES; k++) Box2Obj_SetVisible(app, BOX2_OBJ_OUTLINE + k, FALSE);
  } else {
    Box2Obj_MoveOutlineToIcon(app, BOX2_HAND_POS);
  }
}

void Box2Obj_PutRangeCount(Box2AppWork *app, s16 x, s16 y) {
  Box2Obj_SetPos(app, BOX2_OBJ_RANGE_COUNT, x, y, MAIN);
  if (BmpOamActor *f = FontOamActor(app, RANGE_FONT_OAM)) BmpOam_ActorSetPos(f, (s16)(x - 16), (s16)(y - 16));
}

void Box2Obj_ShowRangeCount(Box2AppWork *app, BOOL on) {
  Box2Obj_SetVisible(app, BOX2_OBJ_RANGE_COUNT, on);
  if (BmpOamActor *f = FontOamActor(app, RANGE_FONT_OAM)) BmpOam_ActorSetDrawEnable(f, on);
}

// Collapsing hides the held icons and the dots and shows the count sprite in their place;
// expanding does the reverse. It acts only with the range tool.
void Box2Obj_ShowRangeIcons(Box2SysWork *sys, u32 collapsed) {
  if (!RangeTool(sys)) return;
  Box2AppWork *app = sys->app;
  Box2Obj_ShowRangeCount(app, collapsed == 1);
  const u32 rowWidth = Box2Main_GetRowWidth(sys, app->rangeFrom);
  for (u32 r = 0; r < app->rangeHeight; r++)
    for (u32 c = 0; c < app->rangeWidth; c++) {
      // The flags are laid out by the row width of the area the range came from, the hand by the
      // range's own width. With a row width of 6 and a 2 by 2 range, flag 6 belongs to hand entry
      // 2. Cells without a flag held no creature and stay hidden.
      const u32 flag = c + r * rowWidth;
      if (flag < BOX2_TRAY_SLOTS && app->rangeFlags[flag])
        Box2Obj_SetVisible(app, app->iconActorAtPos[(BOX2_HAND_POS + r * app->rangeWidth + c) % BOX2_POSITIONS],
                           collapsed != 1);
    }
  // Only a request: Box2Obj_UpdateRangeDots compares it with dotsShown and changes the actors.
  app->rangeRect.dotsVisible = collapsed != 1;
}

// Despite its name it sets the carried priorities, not the resting ones, on the whole held group,
// and does nothing if keep is non-zero.
void Box2Obj_ResetRangeIconPriority(Box2AppWork *app, u32, u32 w, u32 h, u32 keep) {
  if (keep != 0) return;
  for (u32 r = 0; r < h; r++)
    for (u32 c = 0; c < w; c++)
      if (ClActor *a = IconAt(app, BOX2_HAND_POS + r * w + c)) SetPriorities(a, BOX2_HAND_POS, FALSE);
}

// ---------------------------------------------------------------- the range selection

namespace {
struct SlotRect {
  s32 left, top, right, bottom;
};
} // namespace

// The box around one slot, 26 by 22 pixels. Tray slot 8 gives 58, 66 to 84, 88. In the wide party
// layout the right column hangs 8 lower: the fourth member gives 218, 98 to 244, 120.
static SlotRect RangeSlotRect(u32 pos, BOOL tray, u32 compact) {
  if (tray) {
    const s32 s = (s32)(pos % BOX2_TRAY_SLOTS);
    return {24 * (s % 6) + 10, 24 * (s / 6) + 42, 24 * (s % 6) + 36, 24 * (s / 6) + 64};
  }
  const s32 n = (s32)((pos - BOX2_PARTY_POS) % 6);
  if (compact == 1) return {24 * (n % 2) + 178, 24 * (n / 2) + 58, 24 * (n % 2) + 204, 24 * (n / 2) + 80};
  const s32 left = 40 * (n % 2) + 178, top = 32 * (n / 2) + 58 + (n % 2 ? 8 : 0);
  return {left, top, left + 26, top + 22};
}

void Box2Obj_SetRangeRect(Box2SysWork *sys, u32 a, u32 b, u32 compact) {
  // The first corner alone decides between tray and party, so both corners must lie in the same
  // area. They may come in any order, since the result spans both boxes.
  const BOOL tray = a < BOX2_TRAY_SLOTS;
  const SlotRect ra = RangeSlotRect(a, tray, compact), rb = RangeSlotRect(b, tray, compact);
  Box2RangeRect &r = sys->app->rangeRect;
  r.left = ra.left < rb.left ? ra.left : rb.left;
  r.top = ra.top < rb.top ? ra.top : rb.top;
  r.right = ra.right > rb.right ? ra.right : rb.right;
  r.bottom = ra.bottom > rb.bottom ? ra.bottom : rb.bottom;
}

void Box2Obj_SetRangeAnm(Box2SysWork *sys, u32 on) { sys->app->rangeRect.dotsVisible = (u8)on; }

void Box2Obj_UpdateRangeDots(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  Box2RangeRect &rr = app->rangeRect;
  if (rr.dotsVisible != rr.dotsShown) {
    for (u32 k = 0; k < DOTS; k++) Box2Obj_SetVisible(app, BOX2_OBJ_DOTS + k, rr.dotsVisible != 0);
    rr.dotsShown = rr.dotsVisible;
  }
  if (rr.period == 0) return;  // never set up: no lap to run
  // The phase runs from 0 to period - 1, so one lap round the rectangle takes period calls.
  if (++rr.phase >= rr.period) rr.phase = 0;
  const s32 w = rr.right - rr.left, h = rr.bottom - rr.top, half = w + h, perimeter = 2 * half;
  s32 left = rr.left, top = rr.top, right = rr.right, bottom = rr.bottom;
  // While the group is held the rectangle keeps its size but follows the first held icon. The
  // offsets match RangeSlotRect: an icon at 72, 72 gives 58, 66, the corner of tray slot 8.
  if (sys->holdState == 2) {
    s16 x = 0, y = 0;
    if (ClActor *a = IconAt(app, BOX2_HAND_POS)) ClActor_GetSurfacePos(a, &x, &y, MAIN);
    left = x - 14;
    top = y - 6;
    right = left + w;
    bottom = top + h;
  }
  for (u32 k = 0; k < DOTS; k++) {
    // Neighbouring dots are 24 phases apart, and 16 * 24 = 384 fills the period, so they are
    // spread evenly. For a rectangle of 50 by 46 the perimeter is 192, and at phase 0 dot 1 is 24
    // * 192 / 384 = 12 pixels along. An empty rectangle keeps the dots at its corner and avoids a
    // remainder by 0.
    const s32 d = perimeter > 0 ? (s32)((24 * k + rr.phase) * (u32)perimeter / rr.period) % perimeter : 0;
    s32 x, y;
    // The distance is walked clockwise from the top left. In that 50 by 46 rectangle, distance 60
    // is 10 pixels down the right side, and 96, the half, is the bottom right corner, from where
    // it goes left and then up.
    if (d < half) {
      if (d < w) x = left + d, y = top;
      else x = right, y = top + d - w;
    } else {
      const s32 e = d - half;
      if (e < w) x = right - e, y = bottom;
      else x = left, y = bottom - (e - w);
    }
    Box2Obj_SetPos(app, BOX2_OBJ_DOTS + k, (s16)x, (s16)y, MAIN);
  }
}

static void RangeColsRows(u32 a, u32 b, u32 *c0, u32 *c1, u32 *r0, u32 *r1) {
  if (a < BOX2_TRAY_SLOTS) {
    *c0 = a % 6, *c1 = b % 6, *r0 = a / 6, *r1 = b / 6;
  } else {
    *c0 = (a - BOX2_PARTY_POS) % 2, *c1 = (b - BOX2_PARTY_POS) % 2;
    *r0 = (a - BOX2_PARTY_POS) / 2, *r1 = (b - BOX2_PARTY_POS) / 2;
  }
  // Columns and rows are sorted separately because the two slots may be any opposite corners. Tray
  // slots 2 and 7 give columns 1 to 2 and rows 0 to 1, so the range starts at slot 1, which is
  // neither of them.
  if (*c0 > *c1) std::swap(*c0, *c1);
  if (*r0 > *r1) std::swap(*r0, *r1);
}

void Box2Obj_GetRangeSize(u32 a, u32 b, u8 *width, u8 *height) {
  u32 c0, c1, r0, r1;
  RangeColsRows(a, b, &c0, &c1, &r0, &r1);
  *width = (u8)(c1 - c0 + 1);
  *height = (u8)(r1 - r0 + 1);
}

// Both arguments must be tray slots; the party has its own function because its rows are two wide
// and its numbers are offset.
u32 Box2Obj_GetTrayRangeStart(u32 a, u32 b) {
  const u32 c = a % 6 < b % 6 ? a % 6 : b % 6, r = a / 6 < b / 6 ? a / 6 : b / 6;
  return c + 6 * r;
}

u32 Box2Obj_GetPartyRangeStart(u32 a, u32 b) {
  u32 c0, c1, r0, r1;
  RangeColsRows(a, b, &c0, &c1, &r0, &r1);
  return BOX2_PARTY_POS + c0 + 2 * r0;
}

// ---------------------------------------------------------------- the box list

// Whether the personal data and the icon colours know the species; a save
// may hold any number.
static BOOL SpeciesKnown(u32 species) {
  return species != 0 && species < VOSK_ICON_PALETTE_ENTRIES && species < QJL_ArcSysGetDataMax(ARC_PERSONAL);
}

void Box2Obj_MakeTrayIconChar(Box2SysWork *sys, u32 box) {
  Box2AppWork *app = sys->app;
  if (box >= BOX_COUNT) return;
  u8 *thumb = app->boxListChars[box];
  // The picture is built again from the archive on each call, so creatures that have left the box
  // leave no dots behind. If the archive cannot be read the dots are drawn on an empty picture.
  std::memset(thumb, 0, BOX2_LIST_CHAR_BYTES);
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(GFX_ARCHIVE, kTail)) {
    G2dCharacterData *cd = nullptr;
    if (void *file = QJL_G2DIOReadOBJVCGRArc(arc, THUMB_CHARS_FILE, TRUE, &cd, kTail)) {
      if (cd && cd->pRawData)
        std::memcpy(thumb, cd->pRawData, cd->szByte < BOX2_LIST_CHAR_BYTES ? cd->szByte : (u32)BOX2_LIST_CHAR_BYTES);
      QJL_HeapFree(file);
    }
    QJL_ArcToolFree(arc);
  }
  const u8 wall = sTrayIconColors[Box2Main_GetWallPaperNumber(sys, box) % BOX2_WALLPAPERS];
  // Each byte is one pixel. The marker colour in the base picture is replaced by the colour
  // belonging to the box's wallpaper.
  for (u32 i = 0; i < BOX2_LIST_CHAR_BYTES; i++)
    if (thumb[i] == THUMB_WALL_COLOUR) thumb[i] = wall;
  BoxSaveAccessor *boxes = sys->param->boxSave;
  for (u32 slot = 0; slot < BOX2_TRAY_SLOTS; slot++) {
    BoxVsk *c = BoxSaveAccessor_GetVsk(boxes, box, slot);
    if (!c) continue;
    // The record is opened once for the whole group of reads and closed with the same token right
    // after them, before any of the continue statements can leave the loop body.
    const BOOL token = QVL_VskDecrypt(c);
    const BOOL exists = QVL_VskGetParam(c, BOX2_P_EXISTS, nullptr) != 0;
    const u32 species = QVL_VskGetParam(c, P_SPECIES, nullptr);
    const BOOL egg = QVL_VskGetParam(c, P_EGG, nullptr) != 0;
    const u32 form = QVL_VskGetParam(c, P_FORM, nullptr);
    QVL_VskReEncrypt(c, token);
    if (!exists) continue;
    u32 colour;
    if (egg) {
      colour = species == EGG_490 ? 1 : 8;
    } else if (SpeciesKnown(species)) {
      colour = QVL_PersonalGetParamSingle(species, form, PERSONAL_ICON_COLOUR);
    } else {
      // A species outside the tables must not reach the personal data look-up, so the slot is
      // reported and left without a dot.
      std::fprintf(stderr, "qzport: box %u slot %u holds species %u, past the creature tables; it shows no dot\n",
                   (unsigned)box, (unsigned)slot, (unsigned)species);
      continue;
    }
    // Each creature is a dot of 2 by 2 pixels. Slot 8 starts at pixel 14, 13.
    const u32 x0 = 10 + 2 * (slot % 6), y0 = 11 + 2 * (slot / 6);
    // The picture is stored as 8 by 8 tiles, four to a row, with 64 bytes each. Pixel 14, 13 lies
    // in tile 1 * 4 + 1 = 5, at byte 320 + 8 * 5 + 6 = 366.
    for (u32 y = y0; y < y0 + 2; y++)
      for (u32 x = x0; x < x0 + 2; x++) thumb[64 * ((y / 8) * 4 + x / 8) + 8 * (y % 8) + x % 8] = (u8)(colour + 16);
  }
}

void Box2Obj_MakeAllTrayIconChars(Box2SysWork *sys) {
  for (u32 box = 0; box < BOX_COUNT; box++) Box2Obj_MakeTrayIconChar(sys, box);
}

// Uploads the finished picture from boxListChars; it does not draw one, so
// Box2Obj_MakeTrayIconChar must have run for the box since its last change.
static void SetTrayIconChar(Box2AppWork *app, u32 slot, u32 box) {
  if (slot < BOX2_OBJ_THUMBS || slot >= (u32)BOX2_OBJ_THUMBS + (u32)THUMBS || box >= BOX_COUNT) return;
  const u32 res = app->charRes[THUMB_CHAR_SLOT + slot - BOX2_OBJ_THUMBS];
  if (res != BOX2_RES_NONE) ClActSys_WriteCharData(res, app->boxListChars[box], BOX2_LIST_CHAR_BYTES, 0, CLACT_VRAM_MAIN);
}

static void PlaceTrayIcons(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  for (u32 r = 0; r < THUMBS; r++) {
    // Six rows are kept, from scroll offset -1 to 4, so that there is a thumbnail ready beyond the
    // rows when the list moves. Row r is paired with count text r + 1.
    const u32 box = Box2Main_GetTrayScroll(sys, (s32)r - 1);
    Box2Obj_SetPos(app, BOX2_OBJ_THUMBS + r, sVoskIconData.thumbnail.x, (s16)(sVoskIconData.thumbnail.y + 34 * r), MAIN);
    SetTrayIconChar(app, BOX2_OBJ_THUMBS + r, box);
    if (BmpOamActor *f = FontOamActor(app, r + 1)) BmpOam_ActorSetPos(f, LIST_COUNT_X, (s16)(34 * r + 2));
    Box2Bmp_PutTrayCount(sys, box, r + 1);
  }
}

void Box2Obj_ResetBoxList(Box2SysWork *sys) {
  // Only the current tray's picture is rebuilt; the other rows reuse what is stored in
  // boxListChars.
  Box2Obj_MakeTrayIconChar(sys, sys->tray);
  PlaceTrayIcons(sys);
}

// The thumbnail actor standing at y, or none.
static u32 ThumbAtY(Box2AppWork *app, s32 y) {
  // Scrolling rotates the actors through the rows, so a row's actor has to be found by its height.
  // The match is exact, so it works only while the list is at rest.
  for (u32 n = 0; n < THUMBS; n++) {
    ClActor *a = Actor(app, BOX2_OBJ_THUMBS + n);
    if (!a) continue;
    s16 ax, ay;
    ClActor_GetSurfacePos(a, &ax, &ay, MAIN);
    if (ay == y) return BOX2_OBJ_THUMBS + n;
  }
  return BOX2_ACTORS;
}

void Box2Obj_RefreshTrayIcon(Box2SysWork *sys, u32 box) {
  Box2AppWork *app = sys->app;
  for (u32 r = 0; r < THUMBS; r++) {
    if (Box2Main_GetTrayScroll(sys, (s32)r - 1) != box) continue;
    const u32 slot = ThumbAtY(app, 34 * (s32)r);
    if (slot == BOX2_ACTORS) return;
    SetTrayIconChar(app, slot, box);
    // The count text belongs to the actor and not to the row, so its index comes from the slot
    // that was found.
    Box2Bmp_PutTrayCount(sys, box, slot - BOX2_OBJ_THUMBS + 1);
    return;
  }
}

static void MoveFontOam(Box2AppWork *app, u32 index, s32 dx, s32 dy) {
  if (BmpOamActor *f = FontOamActor(app, index)) {
    s16 x, y;
    BmpOam_ActorGetPos(f, &x, &y);
    BmpOam_ActorSetPos(f, (s16)(x + dx), (s16)(y + dy));
  }
}

static void MoveActor(Box2AppWork *app, u32 slot, s32 dx, s32 dy) {
  if (ClActor *a = Actor(app, slot)) {
    s16 x, y;
    ClActor_GetSurfacePos(a, &x, &y, MAIN);
    ClActor_SetSurfacePos(a, (s16)(x + dx), (s16)(y + dy), MAIN);
  }
}

void Box2Obj_ScrollBoxListX(Box2SysWork *sys, s32 dx) {
  Box2AppWork *app = sys->app;
  // A positive dx moves the list to the left. Highlight, thumbnails and counts move together to
  // stay aligned.
  MoveActor(app, BOX2_OBJ_TRAY_HIGHLIGHT, -dx, 0);
  for (u32 n = 0; n < THUMBS; n++) {
    MoveActor(app, BOX2_OBJ_THUMBS + n, -dx, 0);
    MoveFontOam(app, n + 1, -dx, 0);
  }
}

void Box2Obj_ScrollBoxListY(Box2SysWork *sys, s32 step) {
  Box2AppWork *app = sys->app;
  // A step of 5 or -5 is the slow speed of 2 pixels and all others move 8; only the sign of step
  // is used beyond that.
  s32 speed = step == 5 || step == -5 ? 2 : 8;
  if (step < 0) speed = -speed;
  for (u32 n = 0; n < THUMBS; n++) {
    ClActor *a = Actor(app, BOX2_OBJ_THUMBS + n);
    if (!a) continue;
    s16 x, y;
    ClActor_GetSurfacePos(a, &x, &y, MAIN);
    s32 ny = y + speed, wrap = 0;
    u32 box = BOX_COUNT;
    // A thumbnail leaving at one end is reused at the other, 204 = 6 * 34 pixels away. Moving up
    // by 8 from -10 gives -18, which becomes 186, and it then takes the box for scroll offset 4.
    // Moving down past 186 it takes the one for -1.
    if (ny < -16) {
      box = Box2Main_GetTrayScroll(sys, 4);
      wrap = LIST_WRAP;
    } else if (ny >= (s32)LIST_BOTTOM) {
      box = Box2Main_GetTrayScroll(sys, -1);
      wrap = -(s32)LIST_WRAP;
    }
    ClActor_SetSurfacePos(a, x, (s16)(ny + wrap), MAIN);
    // The count text gets the same total shift as its thumbnail, the jump included, so the two
    // stay side by side.
    MoveFontOam(app, n + 1, 0, speed + wrap);
    if (box != BOX_COUNT) {
      SetTrayIconChar(app, BOX2_OBJ_THUMBS + n, box);
      Box2Bmp_PutTrayCount(sys, box, n + 1);
    }
  }
  // The highlight moves along but does not wrap. Box2Obj_StartHighlightScroll must have shown it
  // beforehand if it is to slide in.
  if (Box2Obj_IsVisible(app, BOX2_OBJ_TRAY_HIGHLIGHT)) MoveActor(app, BOX2_OBJ_TRAY_HIGHLIGHT, 0, speed);
}

void Box2Obj_PlaceTrayHighlight(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  for (u32 r = 0; r < THUMBS; r++) {
    // Looks for the current tray among the six rows; if the list has been scrolled away from it,
    // the highlight is hidden.
    if (Box2Main_GetTrayScroll(sys, (s32)r - 1) != sys->tray) continue;
    s16 x, y;
    Box2Obj_GetPos(app, BOX2_OBJ_TRAY_HIGHLIGHT, &x, &y, MAIN);
    Box2Obj_SetPos(app, BOX2_OBJ_TRAY_HIGHLIGHT, x, (s16)(34 * r), MAIN);
    Box2Obj_SetVisible(app, BOX2_OBJ_TRAY_HIGHLIGHT, TRUE);
    return;
  }
  Box2Obj_SetVisible(app, BOX2_OBJ_TRAY_HIGHLIGHT, FALSE);
}

void Box2Obj_StartHighlightScroll(Box2SysWork *sys, s32 direction) {
  Box2AppWork *app = sys->app;
  s16 y;
  // Puts the highlight one row beyond the list, at -34 above or 204 below, so that the following
  // scroll steps carry it in. When the current tray is not the one coming in, nothing changes.
  if (direction < 0 && Box2Main_GetTrayScroll(sys, -1) == sys->tray) y = -34;
  else if (direction > 0 && Box2Main_GetTrayScroll(sys, 4) == sys->tray) y = 204;
  else return;
  s16 x, oldY;
  Box2Obj_GetPos(app, BOX2_OBJ_TRAY_HIGHLIGHT, &x, &oldY, MAIN);
  Box2Obj_SetPos(app, BOX2_OBJ_TRAY_HIGHLIGHT, x, y, MAIN);
  Box2Obj_SetVisible(app, BOX2_OBJ_TRAY_HIGHLIGHT, TRUE);
}

// This changes the position and not the visibility, so Box2Obj_ScrollBoxListY still moves the
// highlight if it was shown.
void Box2Obj_HideTrayHighlight(Box2AppWork *app) { Box2Obj_SetPos(app, BOX2_OBJ_TRAY_HIGHLIGHT, 300, 34, MAIN); }

void Box2Obj_GetTrayIconPos(Box2AppWork *app, u32 row, s16 *x, s16 *y) {
  *x = *y = 0;
  // Row 0 here is the second thumbnail row, at y 34, because the first row belongs to scroll
  // offset -1. Without a thumbnail at that height the result stays 0, 0.
  const u32 slot = ThumbAtY(app, 34 * (s32)row + 34);
  if (slot != BOX2_ACTORS) Box2Obj_GetPos(app, slot, x, y, MAIN);
}

void Box2Obj_ShowBoxNameFrame(Box2SysWork *sys, u32 row, u32 on) {
  Box2AppWork *app = sys->app;
  BmpOamActor *name = FontOamActor(app, 0);
  if (on != 1 || row >= 4) {
    Box2Obj_SetVisible(app, BOX2_OBJ_NAME_FRAME, FALSE);
    if (name) BmpOam_ActorSetDrawEnable(name, FALSE);
    return;
  }
  // The name is drawn into its bitmap before the frame and the text sprite are shown, so an old
  // name does not appear. The text is placed 48 left of and 8 above the frame's position.
  Box2Bmp_DrawScrolledTrayName(sys, row);
  Box2Obj_SetPos(app, BOX2_OBJ_NAME_FRAME, 206, sBoxNameY[row], MAIN);
  Box2Obj_SetVisible(app, BOX2_OBJ_NAME_FRAME, TRUE);
  if (name) {
    BmpOam_ActorSetPos(name, 158, (s16)(sBoxNameY[row] - 8));
    BmpOam_ActorSetDrawEnable(name, TRUE);
  }
}

// ---------------------------------------------------------------- the text sprites

void Box2Obj_SetFontOamVisible(Box2AppWork *app, u32 index, BOOL on) {
  if (BmpOamActor *f = FontOamActor(app, index)) BmpOam_ActorSetDrawEnable(f, on);
}

BOOL Box2Obj_IsFontOamVisible(Box2AppWork *app, u32 index) {
  BmpOamActor *f = FontOamActor(app, index);
  return f ? BmpOam_ActorGetDrawEnable(f) : FALSE;
}

void Box2Obj_PutFontOamOffscreen(Box2AppWork *app, u32 index, BOOL right) {
  if (BmpOamActor *f = FontOamActor(app, index)) BmpOam_ActorSetPos(f, right ? NAME_RIGHT : NAME_LEFT, 20);
}

void Box2Obj_ScrollFontOams(Box2AppWork *app, s32 dx) {
  for (u32 index : {7u, 8u}) {
    BmpOamActor *f = FontOamActor(app, index);
    if (!f) continue;
    s16 x, y;
    BmpOam_ActorGetPos(f, &x, &y);
    x = (s16)(x + dx);
    BmpOam_ActorSetPos(f, x, y);
    // Text reaching either parking place is switched off. The test is for equality, so the steps
    // must land on it: from the resting x of 36 both ends are 184 pixels away, the same distance
    // as a full lap of the tray icons.
    if (x == NAME_LEFT || x == NAME_RIGHT) BmpOam_ActorSetDrawEnable(f, FALSE);
  }
}

// ---------------------------------------------------------------- the information screen

void Box2Obj_ShowVoskGra(Box2SysWork *sys, const Box2InfoData *info, u32) {
  Box2AppWork *app = sys->app;
  if (!info || !info->record) return;
  // Two picture slots are used in turn. The new creature is built in the slot not on show while
  // the old picture stays visible, and only then are they exchanged, so there is no gap between
  // them.
  const u32 second = app->pictureToggle != 0;
  const u32 build = BOX2_OBJ_PICTURE + second, other = BOX2_OBJ_PICTURE + 1 - second;
  const u32 chars = PICTURE_CHARS + second, pltt = 1 + second, cells = 1 + second;
  if (app->actors[build]) {
    // The actor goes before the characters, palette and cells it draws from, and the slots are
    // marked empty in case the loads below fail.
    ClActor_Delete(app->actors[build]);
    app->actors[build] = nullptr;
    if (app->charRes[chars] != BOX2_RES_NONE) ClActSys_FreeChars(app->charRes[chars]);
    if (app->plttRes[pltt] != BOX2_RES_NONE) ClActSys_FreePltt(app->plttRes[pltt]);
    if (app->cellRes[cells] != BOX2_RES_NONE) ClActSys_FreeCellAnims(app->cellRes[cells]);
    app->charRes[chars] = app->plttRes[pltt] = app->cellRes[cells] = BOX2_RES_NONE;
  }
  QJL_ArcTool *arc = MakeVoskGraArcHandle(kTail);
  if (arc) {
    BoxVsk *record = info->record;
    // The record stays open over the three loaders, which all read it, and is closed with the same
    // token afterwards.
    const BOOL token = QVL_VskDecrypt(record);
    app->charRes[chars] = Res(VoskGra_LoadClActCharsByBoxData(arc, record, 0, CLACT_VRAM_SUB, kHeap));
    app->plttRes[pltt] = Res(VoskGra_LoadClActPaletteByBoxData(arc, record, 0, CLACT_VRAM_SUB, second ? 128 : 96, kHeap));
    app->cellRes[cells] = Res(VoskGra_LoadClActCellAnimsByBoxData(record, 0, kHeap));
    QVL_VskReEncrypt(record, token);
    QJL_ArcToolFree(arc);
  }
  PutActor(app, build, sActorData[build], TRUE);
  Box2Obj_SetVisible(app, other, FALSE);
  // Flipped last, so that the next call builds in the slot that has just been hidden.
  app->pictureToggle ^= 1;
}

void Box2Obj_PutTypeIcons(Box2AppWork *app, const Box2InfoData *info) {
  // All icons are hidden first, so nothing remains from the creature shown before; for an egg or
  // missing data it stays that way.
  for (u32 t = 0; t < TYPE_ICONS; t++) Box2Obj_SetVisible(app, BOX2_OBJ_TYPES + t, FALSE);
  if (!info || (info->infoFlags & BOX2_INFO_EGG)) return;
  // A type past the icons (unknown data) shows none.
  if (info->type1 < TYPE_ICONS) {
    Box2Obj_SetPos(app, BOX2_OBJ_TYPES + info->type1, 88, 56, SUB);
    Box2Obj_SetVisible(app, BOX2_OBJ_TYPES + info->type1, TRUE);
  }
  // There is one actor for each type, so a second type equal to the first must be left out, or the
  // icon would be moved away from its first place.
  if (info->type2 != 0 && info->type2 != info->type1 && info->type2 < TYPE_ICONS) {
    Box2Obj_SetPos(app, BOX2_OBJ_TYPES + info->type2, 122, 56, SUB);
    Box2Obj_SetVisible(app, BOX2_OBJ_TYPES + info->type2, TRUE);
  }
}

// ---------------------------------------------------------------- the release's shrink

static void ApplyScale(ClActor *a, float scale) {
  if (a) ClActor_SetScale(a, (FX_fx32)scale, (FX_fx32)scale);
}

// Scale 4096 is full size in the fixed-point format with 12 fraction bits. The affine centre is
// moved 8 down for the duration, and Box2VoskFree_ResetActor sets it back.
void Box2VoskFree_Start(Box2ReleaseWork *r) {
  if (!r) return;
  r->scale = SCALE_ONE;
  r->shrinkStep = 0;
  if (ClActor *a = r->sprite) {
    ClActor_SetAffineMode(a, 1);
    ClActor_SetScale(a, (FX_fx32)SCALE_ONE, (FX_fx32)SCALE_ONE);
    ClActor_SetAffineCenter(a, 0, 8);
  }
}

BOOL Box2VoskFree_Shrink(Box2ReleaseWork *r) {
  if (!r) return FALSE;
  r->shrinkStep++;
  r->scale -= SCALE_STEP;
  // Returns TRUE while shrinking goes on. The 39th call applies 4096 - 39 * 102 = 118; the 40th
  // brings the scale to 16, does not apply it and returns FALSE.
  if (r->shrinkStep >= SHRINK_STEPS) return FALSE;
  ApplyScale(r->sprite, r->scale);
  return TRUE;
}

BOOL Box2VoskFree_Grow(Box2ReleaseWork *r) {
  if (!r) return FALSE;
  // Two steps a call; an odd count stops at 0 too.
  r->shrinkStep = r->shrinkStep >= 2 ? (u8)(r->shrinkStep - 2) : 0;
  // Growing undoes two shrink steps at once. From step 40 and scale 16 the 20th call reaches step
  // 0 and scale 4096, and returns FALSE without applying it, so Box2VoskFree_ResetActor is needed
  // to restore the exact full size.
  r->scale += SCALE_STEP;
  r->scale += SCALE_STEP;
  if (r->shrinkStep == 0) return FALSE;
  ApplyScale(r->sprite, r->scale);
  return TRUE;
}

void Box2VoskFree_ResetActor(Box2ReleaseWork *r) {
  if (!r || !r->sprite) return;
  ClActor_SetAffineCenter(r->sprite, 0, 0);
  ClActor_SetScale(r->sprite, (FX_fx32)SCALE_ONE, (FX_fx32)SCALE_ONE);
  ClActor_SetAffineMode(r->sprite, 0);
}

// Hides the sprite before restoring its scale, so the full-size creature does not flash up at the
// end of the release.
void Box2VoskFree_End(Box2ReleaseWork *r) {
  if (!r || !r->sprite) return;
  ClActor_SetVisible(r->sprite, FALSE);
  Box2VoskFree_ResetActor(r);
}

// ---------------------------------------------------------------- the marking frame's symbols

void Box2Obj_MoveMarkIcons(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  if (!app->frames) return;
  s8 fx = 0, fy = 0;
  BGWinFrame_GetPos(app->frames, 7, &fx, &fy);
  // The six symbols stand in two columns, 32 pixels apart, and three rows, 24 apart, inside the
  // frame. Symbol 3 is column 1, row 1: 55 right of and 32 below the frame's corner.
  for (u32 i = 0; i < 6; i++)
    Box2Obj_SetPos(app, BOX2_OBJ_MARKS + i, (s16)(8 * fx + 23 + 32 * (i % 2)), (s16)(8 * fy + 24 * (i / 2) + 8), MAIN);
}

} // namespace QZ_NS
