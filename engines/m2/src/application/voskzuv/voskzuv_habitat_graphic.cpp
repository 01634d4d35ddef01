// The habitat screen's drawing: both screens' layers, the icon grid with
// its cells and marks, the tabs and buttons, the region map above with the
// place lit and the revealed places marked, the text windows, the message
// window and its printer. Icons and type palettes are written only in the
// V-blank, from requests recorded during the frame.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "g2d/g2d_data.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/app_menu_common.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/blink_pal_anm.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/key_cursor.h"
#include "m2/main.h"
#include "m2/ovl.h"
#include "m2/palette_fade.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/ruder_edazu_floor.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_speed.h"
#include "m2/town_map_data.h"
#include "m2/voskgra.h"
#include "m2/voskzuv_app.h"
#include "m2/voskzuv_habitat_screen.h"
#include "m2/win_frame.h"

namespace QZ_NS {

// The type string in the asset line spells out this struct's fields in order: sixteen leading
// words, then eight records of one shape, which CreateLayers uses as the settings of BGs 0 to 7.
QZ_MACHDATA static VoskzuvHabitatVRAMConfig sVoskzuvHabitatVRAMConfig;
QZ_ASSET(QZ_GAME_CODE, "voskzuv_habitat_graphic_sVoskzuvHabitatVRAMConfig", sVoskzuvHabitatVRAMConfig,
         "s32*16,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
         "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
         "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA static ClActSysSetup sVoskzuvHabitatClActSetup;
QZ_ASSET(QZ_GAME_CODE, "voskzuv_habitat_graphic_sVoskzuvHabitatClActSetup", sVoskzuvHabitatClActSetup,
         "s16*4,u8*4,u32,u16*6")
// By tab and state; tab 2 in state 2 is not in the table.
QZ_MACHDATA static u16 sVoskzuvHabitatTabAnims[8];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_habitat_graphic_sVoskzuvHabitatTabAnims", sVoskzuvHabitatTabAnims, "u16")

namespace {

enum : u32 {
  OVERLAY_A = 139,
  OVERLAY_B = 144,
  ARC_ICONS = 7,
  ARC_FONT = 23,
  ARC_TOWN_MAP = 84,
  ARC_GRAPHICS = 157,
  FONT_PALETTE_FILE = 5,
  WIN_LOWER = 0,
  WIN_UPPER = 1,
  WIN_MESSAGE = 2,
  ICON_BYTES = 1024,
  // The region map is drawn 24 pixels down. Init scrolls BGs 6 and 7 by -24, and sprites placed
  // from town-map coordinates add 24 to y, so both sides must change together.
  MAP_SHIFT = 24,
  FRAME_CHARS = 1,
  FRAME_PALETTE = 12,
  MESSAGE_PALETTE = 15,
  TAB_LAST_ANIM = 18,
  BG_ADD_X_OFFSET = 1,
  BG_SET_Y_OFFSET = 3,
  BG_ADD_Y_OFFSET = 4,
};

constexpr HeapID kHeap = (HeapID)VOSKZUV_HABITAT_HEAP;
// The same heap with the tail flag, used for archive handles and load buffers that are released
// before the function using them returns. What lasts as long as the screen is taken from kHeap.
constexpr HeapID kTail = (HeapID)((u32)VOSKZUV_HABITAT_HEAP | (u32)HEAPID_TAIL);

// Start values for one sprite. The row number in kActors becomes the index in g->actors, so rows
// must stay in the order the VOSKZUV_HABITAT_ACT_ constants expect.
struct ActorRow {
  u8 set;  // 0 buttons, 1 touch bar, 2 highlight, 3 map markers
  s16 x, y;
  u16 anim;
};
enum : u8 { SET_BUTTONS = 0, SET_BAR = 1, SET_HIGHLIGHT = 2, SET_MARKERS = 3 };

// Actors 0-17; the marks 18-47 follow the grid.
constexpr ActorRow kActors[18] = {
    {SET_BUTTONS, 20, 60, 24},    {SET_BUTTONS, 236, 60, 22},  {SET_BUTTONS, 224, 20, 27},
    {SET_MARKERS, 0, 0, 6},       {SET_HIGHLIGHT, 0, 0, 0},    {SET_BUTTONS, 160, 180, 28},
    {SET_BUTTONS, 82, 181, 11},   {SET_BUTTONS, 122, 181, 11}, {SET_BUTTONS, 162, 181, 11},
    {SET_BUTTONS, 80, 184, 16},   {SET_BUTTONS, 120, 184, 17}, {SET_BUTTONS, 160, 184, 18},
    {SET_BAR, 0, 168, 3},         {SET_BAR, 24, 168, 2},       {SET_BAR, 184, 172, 6},
    {SET_BAR, 208, 168, 0},       {SET_BAR, 232, 168, 1},      {SET_BUTTONS, 128, 96, 31},
};

// Null means either an index out of range or a sprite that could not be created. Callers test for
// it, so a sprite that failed to load is simply not drawn.
ClActor *Actor(VoskzuvHabitatGraphic *g, u32 i) { return i < VOSKZUV_HABITAT_ACTORS ? g->actors[i] : nullptr; }

// WIN_MESSAGE gives null while no message window is open, which turns printing and clearing aimed
// at it into no-ops.
BmpWin *Win(VoskzuvHabitatGraphic *g, u32 i) {
  return i < VOSKZUV_HABITAT_WINDOWS ? g->printWindows[i].window : nullptr;
}

// ---------------------------------------------------------------- print windows

void PrintWindow_Init(VoskzuvHabitatPrintWindow *p, BmpWin *window) {
  p->window = window;
  p->pending = 0;
}

// Text is queued here, not drawn. PrintQueue_Main works through the queue, and pending stays set
// until PrintWindow_Flush has sent the finished bitmap to VRAM.
void PrintWindow_Print(VoskzuvHabitatPrintWindow *p, PrintQueue *q, QJL_Font *font, s32 x, s32 y,
                       const QJL_StrBuf *s, u16 colour) {
  if (!p->window || !q || !font || !s) return;
  PrintQueue_PrintColor(q, BmpWin_GetBitmap(p->window), x, y, s, font, colour);
  p->pending = 1;
}

void PrintWindow_Flush(VoskzuvHabitatPrintWindow *p, PrintQueue *q) {
  if (!p->pending || !p->window) return;
  // While the queue still has work for this bitmap the upload waits. Flushing now would clear
  // pending and leave the rest of the text in memory, off the screen.
  if (q && PrintQueue_IsBitmapPending(q, BmpWin_GetBitmap(p->window))) return;
  BmpWin_FlushChar(p->window);
  p->pending = 0;
}

BOOL PrintWindow_IsPrinted(const VoskzuvHabitatPrintWindow *p) { return p->pending ? FALSE : TRUE; }

// ---------------------------------------------------------------- set-up

void CreateLayers() {
  const VoskzuvHabitatVRAMConfig &c = sVoskzuvHabitatVRAMConfig;
  QJL_BGSysSetVRAMBanks(&c.banks);
  QJL_BGSysCreate(kHeap);
  QJL_BGSysSetLCDConfig(&c.lcd);
  const u16 black = 0;
  for (u32 f = 0; f < 8; f++) {
    if (!QJL_BGSysCreateBG(f, &c.frames[f], BG_MODE_TEXT)) continue;
    QJL_BGSysClearScr(f);
    // Entry 0 of this screen's palette is made black as soon as BG 4 exists, before the real
    // palettes arrive.
    if (f == 4) QJL_BGSysUploadStdPalette(4, &black, sizeof black, 0);
    QJL_BGSysSetBGEnabled(f, TRUE);
  }
  QJL_BGSysFillChar(1, 0, 1, 0);
}

void LoadLayers() {
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_GRAPHICS, kTail)) {
    // BGs 2 and 3 are given the same character file but different screen files, 128 and 115. BG 2
    // carries the cells and BG 3 is the backdrop that Main scrolls.
    QJL_BGSysLoadArcVCGRStatic(arc, 58, 2, 0, 0, FALSE, kTail);
    QJL_BGSysLoadArcVCGRStatic(arc, 58, 3, 0, 0, FALSE, kTail);
    QJL_BGSysLoadArcVCGRStatic(arc, 59, 5, 0, 0, FALSE, kTail);
    QJL_G2DIOLoadVSCRSync(arc, 128, 2, 0, 0, 0, FALSE, kTail);
    QJL_G2DIOLoadVSCRSync(arc, 115, 3, 0, 0, 0, FALSE, kTail);
    QJL_G2DIOLoadVSCRSync(arc, 129, 5, 0, 0, 0, FALSE, kTail);
    QJL_G2DIOLoadArcVCLR(arc, 49, G2DIO_PLTT_MAIN_BG, 0, 0, 0, kTail);
    QJL_G2DIOLoadArcVCLR(arc, 51, G2DIO_PLTT_SUB_BG, 0, 0, 0, kTail);
    QJL_ArcToolFree(arc);
  }
  if (QJL_ArcTool *map = QJL_ArcSysCreateFileHandle(ARC_TOWN_MAP, kTail)) {
    QJL_BGSysLoadArcVCGRStatic(map, 7, 6, 0, 0, FALSE, kTail);
    QJL_BGSysLoadArcVCGRStatic(map, 5, 7, 0, 0, FALSE, kTail);
    QJL_G2DIOLoadVSCRSync(map, 16, 6, 0, 0, 0, FALSE, kTail);
    QJL_G2DIOLoadVSCRSync(map, 17, 7, 0, 0, 0, FALSE, kTail);
    // Extended palette slots are 0x2000 bytes long, so 0x4000 and 0x6000 are slots 2 and 3. BGs 6
    // and 7 read one slot each, which is why the same palette is loaded twice.
    for (u32 slot : {0x4000u, 0x6000u}) QJL_G2DIOLoadArcVCLR(map, 0, G2DIO_PLTT_SUB_BG_EXT, 0, slot, 0, kTail);
    QJL_ArcToolFree(map);
  }
  // The font colours go to row 15 of both screens: 15 * 32 = byte 480, and 32 bytes make 16
  // colours. Loading them after files 49 and 51 means those files cannot overwrite the row.
  QJL_G2DIOLoadVCLR(ARC_FONT, FONT_PALETTE_FILE, G2DIO_PLTT_MAIN_BG, 0, 15 * 32, 32, kTail);
  QJL_G2DIOLoadVCLR(ARC_FONT, FONT_PALETTE_FILE, G2DIO_PLTT_SUB_BG, 0, 15 * 32, 32, kTail);
}

// The window allocator must exist before a window is made. The two windows made here cover a
// screen each, 32 by 24 tiles or 256 by 192 pixels, so print coordinates in them are screen
// pixels.
void CreateWindows(VoskzuvHabitatGraphic *g) {
  BmpWin_InitAllocator(kHeap);
  g->printQueue = PrintQueue_CreateDefault(kHeap);
  const u32 frames[2] = {0, 4}, palettes[2] = {15, 4};
  for (u32 i = 0; i < 2; i++) {
    BmpWin *b = BmpWin_CreateDynamic(frames[i], 0, 0, 32, 24, (u8)palettes[i], 0);
    PrintWindow_Init(&g->printWindows[i], b);
    if (!b) continue;
    QJL_BitmapFill(BmpWin_GetBitmap(b), 0);
    BmpWin_FlushChar(b);
    BmpWin_FlushMap(b);
  }
  // The message window is made on demand by CreateMessageWindow. Until then its slot holds null.
  PrintWindow_Init(&g->printWindows[WIN_MESSAGE], nullptr);
  g->font = QJL_FontCreate(ARC_FONT, 0, FONT_STREAMED, FALSE, kHeap);
  AppPrintsysCommon_Init(&g->messageInput, PRINTSYS_KEYS | PRINTSYS_TOUCH);
  g->taskManager = QJL_TCBExMgrCreate(kHeap, kHeap, 1, 4);
  g->keyCursor = KeyCursor_Create(15, TRUE, TRUE, kHeap);
}

// Loads one sprite set at palette row firstRow. On the main screen the buttons take rows 0-7, the
// touch bar 8-10 and the icons start at 11; on the sub screen the highlight has row 0 and the
// markers 1-5. A new set must not overlap these.
s32 LoadSet(QJL_ArcTool *arc, u32 pltt, u32 chars, u32 cells, u32 anims, u32 vram, u32 firstRow, u32 rows,
            VoskzuvHabitatResSet *set) {
  set->chars = ClActSys_LoadChars(arc, chars, FALSE, vram, kHeap);
  set->pltt = ClActSys_LoadPlttRange(arc, pltt, vram, firstRow * 32, 0, rows, kHeap);
  set->cells = ClActSys_LoadCellAnims(arc, cells, anims, kHeap);
  return set->chars;
}

// Handles of 0 and up count as loaded and -1 as empty. Resetting to -1 makes a second call
// harmless.
void FreeSet(VoskzuvHabitatResSet *set) {
  if (set->chars >= 0) ClActSys_FreeChars((u32)set->chars);
  if (set->pltt >= 0) ClActSys_FreePltt((u32)set->pltt);
  if (set->cells >= 0) ClActSys_FreeCellAnims((u32)set->cells);
  set->chars = set->pltt = set->cells = -1;
}

// Returns null unless characters, palette and cells have all loaded. Animation is switched on
// here, so callers that want a still sprite turn it off afterwards. The surface must match the
// screen whose VRAM holds the set.
ClActor *FromSet(VoskzuvHabitatGraphic *g, const VoskzuvHabitatResSet &set, s16 x, s16 y, u16 anim, u8 priority,
                 u8 bgPriority, u16 surface) {
  if (set.chars < 0 || set.pltt < 0 || set.cells < 0 || !g->actorUnit) return nullptr;
  VoskzuvActorTemplate t{x, y, anim, priority, bgPriority, (u32)set.chars, (u32)set.pltt, (u32)set.cells, 0, surface};
  ClActor *a = VoskzuvCommon_CreateActor(g->actorUnit, &t, kHeap);
  if (a) ClActor_SetAutoAnim(a, TRUE);
  return a;
}

void LoadSprites(VoskzuvHabitatGraphic *g) {
  // Init's memset leaves zeros, and 0 is a valid handle. The sets are marked empty before an
  // archive is opened, so one that fails to open leaves nothing for FromSet to use or FreeSet to
  // release.
  for (VoskzuvHabitatResSet *s : {&g->buttons, &g->touchBar, &g->highlight, &g->markers}) s->chars = s->pltt = s->cells = -1;
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_GRAPHICS, kTail)) {
    LoadSet(arc, 53, 57, 63, 73, CLACT_VRAM_MAIN, 0, 8, &g->buttons);
    LoadSet(arc, 5, 15, 29, 46, CLACT_VRAM_SUB, 0, 1, &g->highlight);
    QJL_ArcToolFree(arc);
  }
  if (QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), kTail)) {
    g->touchBar.chars = ClActSys_LoadChars(ui, AppMenuCommon_GetTouchBarCharFile(), FALSE, CLACT_VRAM_MAIN, kHeap);
    g->touchBar.pltt = ClActSys_LoadPlttRange(ui, AppMenuCommon_GetTouchBarPaletteFile(), CLACT_VRAM_MAIN, 8 * 32, 0,
                                              3, kHeap);
    g->touchBar.cells =
        ClActSys_LoadCellAnims(ui, AppMenuCommon_GetTouchBarCellFile(2), AppMenuCommon_GetTouchBarAnimFile(2), kHeap);
    QJL_ArcToolFree(ui);
  }
  if (QJL_ArcTool *map = QJL_ArcSysCreateFileHandle(ARC_TOWN_MAP, kTail)) {
    LoadSet(map, 2, 8, 12, 19, CLACT_VRAM_SUB, 1, 5, &g->markers);
    QJL_ArcToolFree(map);
  }
  const VoskzuvHabitatResSet *sets[4] = {&g->buttons, &g->touchBar, &g->highlight, &g->markers};
  for (u32 i = 0; i < 18; i++) {
    const ActorRow &r = kActors[i];
    // The highlight and the markers were loaded into sub-screen VRAM, so their sprites go on
    // surface 1. Buttons and touch bar stay on surface 0.
    const u16 surface = r.set == SET_HIGHLIGHT || r.set == SET_MARKERS ? 1 : 0;
    g->actors[i] = FromSet(g, *sets[r.set], r.x, r.y, r.anim, 0, 0, surface);
  }
  // A mark sits 10 pixels right of its icon's position and 2 above it: cell 0 has its icon at
  // 48,56 and its mark at 58,54.
  for (u32 n = 0; n < VOSKZUV_HABITAT_GRID; n++) {
    s16 x, y;
    VoskzuvHabitatGraphic_GetCellPos(n, &x, &y);
    g->actors[VOSKZUV_HABITAT_ACT_MARK + n] = FromSet(g, g->buttons, (s16)(x + 10), (s16)(y - 2), 9, 0, 1, 0);
  }
  // These were created with background priority 0. At 1, a background of priority 0 is drawn over
  // them.
  for (u32 i : {VOSKZUV_HABITAT_ACT_SEASON_LEFT, VOSKZUV_HABITAT_ACT_SEASON_RIGHT, VOSKZUV_HABITAT_ACT_CHOOSE,
                VOSKZUV_HABITAT_ACT_ORNAMENT})
    if (ClActor *a = Actor(g, i)) ClActor_SetBgPriority(a, 1);
  if (ClActor *o = Actor(g, VOSKZUV_HABITAT_ACT_ORNAMENT)) ClActor_SetPriority(o, 1);
  if (ClActor *s = Actor(g, VOSKZUV_HABITAT_ACT_STAMP)) {
    ClActor_SetAffineMode(s, 2);
    ClActor_SetVisible(s, FALSE);
    ClActor_SetAutoAnim(s, FALSE);
  }
  if (ClActor *p = Actor(g, VOSKZUV_HABITAT_ACT_PLAYER)) ClActor_SetVisible(p, FALSE);
  // Semi-transparent mode is what makes the highlight glow: the hardware blends such a sprite
  // using the weights set in SetGlowBlend.
  if (ClActor *h = Actor(g, VOSKZUV_HABITAT_ACT_HIGHLIGHT)) ClActor_SetObjMode(h, GX_OAM_MODE_XLU);
  if (ClActor *c = Actor(g, VOSKZUV_HABITAT_ACT_CHOOSE)) ClActor_SetVisible(c, FALSE);
}

// The cells share one palette and one cell file, but each has its own character slot, so V-blank
// can replace one picture without touching the others.
void CreateIcons(VoskzuvHabitatGraphic *g) {
  g->iconPltt = g->iconCells = -1;
  // Marked empty before the archive test, so that after an early return Exit does not free handle
  // 0.
  for (s32 &c : g->iconChars) c = -1;
  QJL_ArcTool *icons = g->iconArchive;
  if (!icons) return;
  // The icon of species 0 serves to reserve the VRAM for a cell. The sprites stay hidden until
  // V-blank has handled a request for them.
  const u32 blank = VoskParty_GetIconIndex(0, 0, 0, 0);
  for (s32 &c : g->iconChars) c = ClActSys_LoadChars(icons, blank, FALSE, CLACT_VRAM_MAIN, kHeap);
  g->iconPltt = ClActSys_LoadPlttEx(icons, VoskIcon_GetPaletteFile(), CLACT_VRAM_MAIN, 11 * 32, kHeap);
  g->iconCells = ClActSys_LoadCellAnims(icons, VoskIcon_GetCellFile_Main(), getOBJTileMapping_MainEng(), kHeap);
  for (u32 n = 0; n < VOSKZUV_HABITAT_GRID; n++) {
    const VoskzuvHabitatResSet set{g->iconChars[n], g->iconPltt, g->iconCells};
    s16 x, y;
    VoskzuvHabitatGraphic_GetCellPos(n, &x, &y);
    g->icons[n] = FromSet(g, set, x, y, 0, 2, 1, 0);
    if (g->icons[n]) {
      ClActor_SetAutoAnim(g->icons[n], FALSE);
      ClActor_SetVisible(g->icons[n], FALSE);
    }
  }
}

// Returns TOWN_MAP_DATA_NONE with no town map or a place out of range. Callers that take p from
// PlaceOf have already ruled out both.
u16 Param(const VoskzuvHabitatGraphic *g, u32 place, u16 field) {
  if (!g->townMap || place >= VOSKZUV_HABITAT_TOWN_PLACES) return TOWN_MAP_DATA_NONE;
  return TownMapData_GetParam(g->townMap, (u16)place, field);
}

// The town-map place of a game zone, or -1.
s32 PlaceOf(VoskzuvHabitatGraphic *g, u32 zone) {
  if (!g->townMap) return -1;
  const s32 p = TownMapData_GetPlaceByZone(g->townMap, (u16)TownMap_GetMapZone(g->gameData, zone));
  // A place beyond the table also becomes -1, so a result of 0 or more can be used to index
  // g->places.
  return p >= 0 && (u32)p < VOSKZUV_HABITAT_TOWN_PLACES ? p : -1;
}

// Needs the town map and the marker set, so Init calls it after both are loaded. A place without a
// flag keeps the zeroed state and gets no sprite.
void CreatePlaces(VoskzuvHabitatGraphic *g) {
  for (u32 p = 0; p < VOSKZUV_HABITAT_TOWN_PLACES; p++) {
    VoskzuvHabitatPlace &place = g->places[p];
    place = {};
    const u16 flag = Param(g, p, TOWN_MAP_PARAM_HIDE_FLAG);
    if (flag == TOWN_MAP_DATA_NONE) continue;
    // Despite the parameter's name, a flag that is not set means the place is still unrevealed. A
    // set flag gives it a marker.
    if (!TownMap_CheckFlag(g->gameData, flag)) {
      place.state = VOSKZUV_HABITAT_PLACE_UNREVEALED;
      continue;
    }
    place.state = VOSKZUV_HABITAT_PLACE_SHOWN;
    const u16 anim = Param(g, p, TOWN_MAP_PARAM_MARKER_TYPE) == 4 ? 14 : 16;
    place.actor = FromSet(g, g->markers, (s16)Param(g, p, TOWN_MAP_PARAM_MARKER_X),
                          (s16)((s16)Param(g, p, TOWN_MAP_PARAM_MARKER_Y) + MAP_SHIFT), anim, 0, 0, 1);
    if (place.actor) ClActor_SetVisible(place.actor, TRUE);
  }
}

void SetGlowBlend(VoskzuvHabitatGraphic *g) {
  // No plane is named as first target, so backgrounds are not blended; a semi-transparent sprite
  // counts as first target by itself. 0x3F allows all six planes behind it. The weights add up to
  // 16: level 10 gives 10/16 sprite and 6/16 background, so the level must stay within 0 to 16.
  G2S_SetBlendAlpha(0, 0x3F, g->glowLevel, 16 - g->glowLevel);
}

// Palette rows 9-11 of a type: the member, its first byte and the cell
// blink's two colours.
struct TypePalette {
  u32 member, offset, colourA, colourB;
};
// Offsets count bytes and the two colours count palette entries. Type 0 starts at byte 288 = 9 *
// 32, row 9 of member 49, and its colours 144 and 160 begin rows 9 and 10. Type 2 starts at byte
// 96, row 3 of member 50, with colours 48 and 64.
constexpr TypePalette kTypePalettes[3] = {{49, 288, 144, 160}, {50, 0, 0, 16}, {50, 96, 48, 64}};

void SetCellBlink(VoskzuvHabitatGraphic *g, u32 type) {
  if (!g->cellBlink || type >= 3) return;
  const TypePalette &t = kTypePalettes[type];
  BlinkPalAnm_SetPalBufferArc(g->cellBlink, ARC_GRAPHICS, t.member, t.colourA, t.colourB);
}

}  // namespace

// Cell 7 in five columns is column 2, row 1, giving x = 2 * 40 + 48 = 128 and y = 1 * 32 + 56 =
// 88. The 40 by 32 pitch equals the 5 by 4 tile blocks in SetCellPalette; change both together. n
// is not checked.
void VoskzuvHabitatGraphic_GetCellPos(u32 n, s16 *x, s16 *y) {
  *x = (s16)((n % VOSKZUV_HABITAT_COLUMNS) * 40 + 48);
  *y = (s16)((n / VOSKZUV_HABITAT_COLUMNS) * 32 + 56);
}

// The order matters: overlays first, then layers, the sprite system, windows and sprites, and
// after these the steps that read what was loaded. Exit must be called to release it.
void VoskzuvHabitatGraphic_Init(VoskzuvHabitatGraphic *g, GameData *gameData) {
  std::memset(g, 0, sizeof *g);
  QJL_OvlLoad(OVERLAY_A);
  QJL_OvlLoad(OVERLAY_B);
  QJL_BGSysDisableBGsA();
  QJL_BGSysDisableBGsB();
  G2_BlendNone();
  G2S_BlendNone();
  // -16 is full black on both screens, which hides the VRAM while it is being filled.
  GX_SetMasterBrightness(-16);
  GXS_SetMasterBrightness(-16);
  QJL_BGSysSetDisplayLayout(0);
  g->townMap = TownMapData_Load(kHeap);
  // Stays open for the life of the screen, because V-blank reads icons from it as requests come
  // in.
  g->iconArchive = QJL_ArcSysCreateFileHandle(ARC_ICONS, kHeap);
  g->gameData = gameData;
  g->blinkStopped = 0;
  CreateLayers();
  ClActSys_Create(&sVoskzuvHabitatClActSetup, &sVoskzuvHabitatVRAMConfig.banks, kHeap);
  g->actorUnit = ClActUnit_Create(VOSKZUV_HABITAT_UNIT_ACTORS, 0, kHeap);
  if (g->actorUnit) ClActUnit_UseSystemRenderer(g->actorUnit);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  CreateWindows(g);
  LoadSprites(g);
  CreateIcons(g);
  LoadLayers();
  g->paletteFade = PaletteFade_Create(kHeap);
  // The fade works from its own copy of the four palette sets, 512 bytes or 256 colours each.
  // Reading them here, after the loads above, makes the copy match VRAM.
  for (u32 s = 0; s < 4; s++) {
    PaletteFade_AllocBuffer(g->paletteFade, s, 512, kHeap);
    PaletteFade_LoadFromVRAM(g->paletteFade, s, 0, 512);
  }
  // 160 is 10 * 16, the first colour of row 10, the row SetCellPalette uses for kind 0.
  g->cellBlink = BlinkPalAnm_Create(160, 5, 0, kHeap);
  SetCellBlink(g, 0);
  g->spriteBlink = BlinkPalAnm_Create(16, 5, 1, kHeap);
  if (g->spriteBlink) BlinkPalAnm_SetPalBufferArc(g->spriteBlink, ARC_GRAPHICS, 53, 16, 32);
  g->backgroundCounter = 0;
  // A negative vertical scroll moves the picture down, so the map starts 24 lines from the top.
  QJL_BGSysMoveBGReq(6, BG_SET_Y_OFFSET, -(s32)MAP_SHIFT);
  QJL_BGSysMoveBGReq(7, BG_SET_Y_OFFSET, -(s32)MAP_SHIFT);
  CreatePlaces(g);
  g->printed = 1;
}

// Releases in order of dependence: users go before what they use, so sprites are deleted before
// their characters, palettes and cells, and windows before their allocator. Pointers are cleared
// as they go.
void VoskzuvHabitatGraphic_Exit(VoskzuvHabitatGraphic *g) {
  GXS_SetVisibleWnd(0);
  if (g->townMap) TownMapData_Free(g->townMap);
  g->townMap = nullptr;
  if (g->iconArchive) QJL_ArcToolFree(g->iconArchive);
  g->iconArchive = nullptr;
  // Must come before the font and the task manager are freed, because the message printer was
  // created with both.
  VoskzuvHabitatGraphic_CloseMessage(g);
  for (VoskzuvHabitatPrintWindow &p : g->printWindows) {
    if (p.window) BmpWin_Free(p.window);
    p.window = nullptr;
  }
  if (g->printQueue) PrintQueue_Free(g->printQueue);
  if (g->font) QJL_FontFree(g->font);
  if (g->keyCursor) KeyCursor_Free(g->keyCursor);
  if (g->taskManager) QJL_TCBExMgrFree(g->taskManager);
  g->printQueue = nullptr, g->font = nullptr, g->keyCursor = nullptr, g->taskManager = nullptr;
  BmpWin_FreeAllocator();
  for (ClActor *&a : g->actors)
    if (a) ClActor_Delete(a), a = nullptr;
  for (ClActor *&a : g->icons)
    if (a) ClActor_Delete(a), a = nullptr;
  for (VoskzuvHabitatPlace &p : g->places)
    if (p.actor) ClActor_Delete(p.actor), p.actor = nullptr;
  for (s32 &c : g->iconChars)
    if (c >= 0) ClActSys_FreeChars((u32)c), c = -1;
  if (g->iconPltt >= 0) ClActSys_FreePltt((u32)g->iconPltt);
  if (g->iconCells >= 0) ClActSys_FreeCellAnims((u32)g->iconCells);
  g->iconPltt = g->iconCells = -1;
  for (VoskzuvHabitatResSet *s : {&g->buttons, &g->touchBar, &g->highlight, &g->markers}) FreeSet(s);
  if (g->actorUnit) ClActUnit_Delete(g->actorUnit);
  g->actorUnit = nullptr;
  ClActSys_Delete();
  QJL_BGSysDisableBGsA();
  QJL_BGSysDisableBGsB();
  // BGs that failed to open in CreateLayers have no screen buffer and are passed over.
  for (s32 f = 7; f >= 0; f--)
    if (QJL_BGSysIsScrHeapExists((u32)f)) QJL_BGSysReleaseBG((u32)f);
  QJL_BGSysFree();
  if (g->cellBlink) BlinkPalAnm_Free(g->cellBlink);
  if (g->spriteBlink) BlinkPalAnm_Free(g->spriteBlink);
  g->cellBlink = g->spriteBlink = nullptr;
  if (g->paletteFade) {
    for (u32 s = 0; s < 4; s++) PaletteFade_FreeBuffer(g->paletteFade, s);
    PaletteFade_Free(g->paletteFade);
  }
  g->paletteFade = nullptr;
  GX_SetMasterBrightness(-16);
  GXS_SetMasterBrightness(-16);
  G2_BlendNone();
  G2S_BlendNone();
  QJL_BGSysDisableBGsA();
  QJL_BGSysDisableBGsB();
  // Unloaded last and in the reverse of the load order.
  QJL_OvlUnload(OVERLAY_B);
  QJL_OvlUnload(OVERLAY_A);
}

// Runs once a frame. Text is printed and flushed first, then blinks, glow and message are stepped,
// and the sprites are drawn last so that they show this frame's changes.
void VoskzuvHabitatGraphic_Main(VoskzuvHabitatGraphic *g) {
  if (g->printQueue) PrintQueue_Main(g->printQueue);
  g->printed = 1;
  for (VoskzuvHabitatPrintWindow &p : g->printWindows) {
    PrintWindow_Flush(&p, g->printQueue);
    // The first window still waiting for its text ends the loop. Windows after it are flushed on a
    // later frame, and printed stays 0 until none is pending.
    if (!PrintWindow_IsPrinted(&p)) {
      g->printed = 0;
      break;
    }
  }
  if (!g->blinkStopped) {
    if (g->cellBlink) BlinkPalAnm_Main(g->cellBlink);
    if (g->spriteBlink) BlinkPalAnm_Main(g->spriteBlink);
  }
  // Applied before the step, so the level on screen is the one the previous frame worked out.
  SetGlowBlend(g);
  VoskzuvCommon_StepGlow(&g->glowAngle, &g->glowLevel);
  BmpWin *message = Win(g, WIN_MESSAGE);
  if (g->printer && message) {
    if (g->taskManager) QJL_TCBExMgrUpdate(g->taskManager);
    if (g->keyCursor) KeyCursor_Update(g->keyCursor, g->printer, message);
    AppPrintsysCommon_Update(&g->messageInput, g->printer);
    // The cursor is drawn after the text has finished, and then only if WaitMessage asked for it.
    // It goes into the window's bitmap, hence the flush.
    if (PrintStream_GetState(g->printer) == STREAM_DONE && g->cursorWanted && g->keyCursor) {
      KeyCursor_Draw(g->keyCursor, BmpWin_GetBitmap(message), 15);
      BmpWin_FlushChar(message);
    }
  }
  // Scrolls the backdrop one pixel on every fourth frame.
  if (++g->backgroundCounter % 4 == 0) QJL_BGSysMoveBGReq(3, BG_ADD_X_OFFSET, 1);
  ClActSys_Draw();
}

void VoskzuvHabitatGraphic_VBlank(VoskzuvHabitatGraphic *g) {
  ClActSys_VBlank();
  for (u32 n = 0; n < VOSKZUV_HABITAT_GRID; n++) {
    VoskzuvHabitatIconRequest &r = g->iconRequests[n];
    if (!r.pending) continue;
    // Cleared before the checks below, so a request that cannot be met is dropped. Left set, it
    // would keep AreIconsLoaded at 0.
    r.pending = 0;
    ClActor *a = g->icons[n];
    if (!a || !g->iconArchive || g->iconChars[n] < 0) continue;
    G2dCharacterData *cd = nullptr;
    void *file = QJL_G2DIOReadOBJVCGRArc(g->iconArchive, VoskParty_GetIconIndex(r.species, r.form, r.sex, 0), FALSE,
                                         &cd, kTail);
    if (file && cd && cd->pRawData) {
      // A picture shorter than 1024 bytes is padded with zeros, which wipes what remains of the
      // previous icon. A longer one is cut at 1024, so it cannot run into the next slot.
      u8 image[ICON_BYTES] = {};
      std::memcpy(image, cd->pRawData, cd->szByte < ICON_BYTES ? cd->szByte : (u32)ICON_BYTES);
      ClActSys_WriteCharData((u32)g->iconChars[n], image, ICON_BYTES, 0, CLACT_VRAM_MAIN);
    }
    if (file) QJL_HeapFree(file);
    ClActor_SetPalette(a, VoskIcon_GetPalette(r.species, r.form, r.sex, 0), 0);
    ClActor_SetVisible(a, TRUE);
  }
  if (g->paletteRequest) {
    // An unknown type falls back to type 0, which keeps the table index in range.
    const u32 type = g->paletteType < 3 ? g->paletteType : 0;
    const TypePalette &t = kTypePalettes[type];
    if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_GRAPHICS, kTail)) {
      // Writes 96 bytes, three rows of 32, from byte 9 * 32 = 288, so rows 9 to 11 change and the
      // others stay.
      QJL_G2DIOLoadArcVCLR(arc, t.member, G2DIO_PLTT_MAIN_BG, t.offset, 9 * 32, 96, kTail);
      QJL_ArcToolFree(arc);
    }
    SetCellBlink(g, type);
    if (g->paletteFade)
      for (u32 s = 0; s < 4; s++) PaletteFade_LoadFromVRAM(g->paletteFade, s, 0, 512);
    g->paletteRequest = 0;
  }
  if (g->paletteFade) PaletteFade_Transfer(g->paletteFade);
}

void VoskzuvHabitatGraphic_StartFade(VoskzuvHabitatGraphic *g, u8 from, u8 to) {
  // One mask for each palette set, with one bit for each row of 16 colours. 0xBFFF leaves out row
  // 14, 0xFFEF leaves out row 4 and 0x3FFF covers rows 0 to 13.
  static constexpr u16 kMasks[4] = {0xBFFF, 0xFFEF, 0x38B8, 0x3FFF};
  if (!g->paletteFade) return;
  for (u32 s = 0; s < 4; s++)
    PaletteFade_StartFade(g->paletteFade, 1u << s, kMasks[s], -14, from, to, 0, QJL_VBlankGetTCBMgr());
}

// Returns the bits of the sets still fading. It is 0 when the fade is over and also when there is
// no fade object, so waiting on it ends in both cases.
u32 VoskzuvHabitatGraphic_IsFading(VoskzuvHabitatGraphic *g) {
  return g->paletteFade ? PaletteFade_GetActiveMask(g->paletteFade) : 0;
}

// Holds the result of the last Main. Text queued since then is not counted until Main runs again.
u32 VoskzuvHabitatGraphic_IsPrinted(VoskzuvHabitatGraphic *g) { return g->printed; }

void VoskzuvHabitatGraphic_Print(VoskzuvHabitatGraphic *g, u32 window, const QJL_StrBuf *text, s32 x, s32 y, u32 w,
                                 u32 h, u16 colour) {
  BmpWin *b = Win(g, window);
  if (!b) return;
  // The area is cleared at once while the text follows from the queue, so new text does not land
  // on top of old.
  QJL_BitmapFillArea(BmpWin_GetBitmap(b), (s16)x, (s16)y, (u16)w, (u16)h, 0);
  PrintWindow_Print(&g->printWindows[window], g->printQueue, g->font, x, y, text, colour);
  // Set here as well because PrintWindow_Print returns early on null text. The cleared area still
  // has to reach the screen.
  g->printWindows[window].pending = 1;
}

// Unlike Print, this uploads immediately and does not affect the printed state.
void VoskzuvHabitatGraphic_ClearArea(VoskzuvHabitatGraphic *g, u32 window, s32 x, s32 y, u32 w, u32 h) {
  BmpWin *b = Win(g, window);
  if (!b) return;
  QJL_BitmapFillArea(BmpWin_GetBitmap(b), (s16)x, (s16)y, (u16)w, (u16)h, 0);
  BmpWin_FlushChar(b);
}

// Changes the bitmap in memory only. It reaches the screen with the window's next flush, for
// example after a Print.
void VoskzuvHabitatGraphic_FillWindow(VoskzuvHabitatGraphic *g, u32 window, u8 colour) {
  if (BmpWin *b = Win(g, window)) QJL_BitmapFill(BmpWin_GetBitmap(b), colour);
}

ClActor *VoskzuvHabitatGraphic_GetActor(VoskzuvHabitatGraphic *g, u32 index) { return Actor(g, index); }

// State 2 hides the tab. The sequence index is tab * 3 + state: tab 1 in state 2 reads entry 5,
// while tab 2 in state 2 gives 8, one past the table, and takes TAB_LAST_ANIM.
void VoskzuvHabitatGraphic_SetTab(VoskzuvHabitatGraphic *g, u32 tab, u32 state) {
  ClActor *a = Actor(g, VOSKZUV_HABITAT_ACT_TAB + tab);
  if (!a || tab >= 3 || state >= 3) return;
  ClActor_SetVisible(a, state != 2);
  const u32 i = tab * 3 + state;
  ClActor_SetSequence(a, i < 8 ? sVoskzuvHabitatTabAnims[i] : (u16)TAB_LAST_ANIM);
  ClActor_RestartAnim(a);
}

// Records the request for the next V-blank. A second request for the same cell before then
// replaces the first.
void VoskzuvHabitatGraphic_RequestIcon(VoskzuvHabitatGraphic *g, u32 species, u32 form, u32 sex, u32 n) {
  if (n >= VOSKZUV_HABITAT_GRID) return;
  g->iconRequests[n] = {1, species, form, sex};
}

u32 VoskzuvHabitatGraphic_AreIconsLoaded(VoskzuvHabitatGraphic *g) {
  for (const VoskzuvHabitatIconRequest &r : g->iconRequests)
    if (r.pending) return 0;
  return 1;
}

void VoskzuvHabitatGraphic_AnimateIcon(VoskzuvHabitatGraphic *g, u32 n, BOOL on) {
  ClActor *a = n < VOSKZUV_HABITAT_GRID ? g->icons[n] : nullptr;
  if (!a) return;
  // Restarting before the switch means that an icon turned off comes to rest at the start of its
  // animation.
  ClActor_RestartAnim(a);
  ClActor_SetAutoAnim(a, on);
}

void VoskzuvHabitatGraphic_SetIconVisible(VoskzuvHabitatGraphic *g, u32 n, BOOL visible) {
  if (n < VOSKZUV_HABITAT_GRID && g->icons[n]) ClActor_SetVisible(g->icons[n], visible);
}

void VoskzuvHabitatGraphic_SetCellPalette(VoskzuvHabitatGraphic *g, u32 n, u32 kind) {
  (void)g;
  if (n >= VOSKZUV_HABITAT_GRID || kind > 2) return;
  // Kinds 0, 1 and 2 map to rows 10, 9 and 11, the three rows a palette request replaces.
  static constexpr u8 kPalettes[3] = {10, 9, 11};
  // Recolours the cell's block of 5 by 4 tiles. Cell 7 is column 2, row 1, so the block starts at
  // tile 2 * 5 + 4 = 14 across and 1 * 4 + 6 = 10 down.
  QJL_BGSysSetScrPaletteNo(2, (u8)((n % 5) * 5 + 4), (u8)((n / 5) * 4 + 6), 5, 4, kPalettes[kind]);
  QJL_BGSysQueueScrLoad(2);
}

void VoskzuvHabitatGraphic_SetMark(VoskzuvHabitatGraphic *g, u32 n, u32 kind) {
  ClActor *a = n < VOSKZUV_HABITAT_GRID ? Actor(g, VOSKZUV_HABITAT_ACT_MARK + n) : nullptr;
  if (!a) return;
  if (kind >= VOSKZUV_HABITAT_MARK_HIDDEN) {
    ClActor_SetVisible(a, FALSE);
    return;
  }
  ClActor_SetSequence(a, kind == VOSKZUV_HABITAT_MARK_CAUGHT ? 9 : 10);
  ClActor_SetVisible(a, TRUE);
}

// For a zone with no place on the map, the highlight keeps its last shape and position. The glow
// restarts in both cases.
void VoskzuvHabitatGraphic_SetArea(VoskzuvHabitatGraphic *g, u32 zone) {
  const s32 p = PlaceOf(g, zone);
  ClActor *h = Actor(g, VOSKZUV_HABITAT_ACT_HIGHLIGHT);
  if (h && p >= 0) {
    ClActor_SetSequence(h, Param(g, (u32)p, TOWN_MAP_PARAM_AREA_SEQ));
    ClActor_SetPos(h, (s16)Param(g, (u32)p, TOWN_MAP_PARAM_AREA_X),
                   (s16)((s16)Param(g, (u32)p, TOWN_MAP_PARAM_AREA_Y) + MAP_SHIFT));
  }
  VoskzuvCommon_StartGlow(&g->glowAngle, &g->glowLevel);
  SetGlowBlend(g);
}

// Looks up the place from the player's current zone and hides the marker if that zone has none.
void VoskzuvHabitatGraphic_UpdatePlayerMarker(VoskzuvHabitatGraphic *g) {
  ClActor *m = Actor(g, VOSKZUV_HABITAT_ACT_PLAYER);
  if (!m) return;
  const s32 p = PlaceOf(g, PlayerState_GetZoneID(GameData_GetPlayerState(g->gameData)));
  if (p < 0) {
    ClActor_SetVisible(m, FALSE);
    return;
  }
  ClActor_SetPos(m, (s16)Param(g, (u32)p, TOWN_MAP_PARAM_MARKER_X),
                 (s16)((s16)Param(g, (u32)p, TOWN_MAP_PARAM_MARKER_Y) + MAP_SHIFT));
  ClActor_SetVisible(m, TRUE);
}

// Also shows the sprite and turns automatic animation on, so it works for those that LoadSprites
// left hidden or still, such as the stamp.
void VoskzuvHabitatGraphic_StartActorAnim(VoskzuvHabitatGraphic *g, u32 index, u32 animation) {
  ClActor *a = Actor(g, index);
  if (!a) return;
  ClActor_SetSequence(a, (u16)animation);
  ClActor_RestartAnim(a);
  ClActor_SetAutoAnim(a, TRUE);
  ClActor_StartAnim(a);
  ClActor_SetVisible(a, TRUE);
}

BOOL VoskzuvHabitatGraphic_IsActorAnimating(VoskzuvHabitatGraphic *g, u32 index) {
  ClActor *a = Actor(g, index);
  return a && ClActor_IsAnimActive(a);
}

void VoskzuvHabitatGraphic_Scroll(VoskzuvHabitatGraphic *g, s32 delta, u32 which) {
  if (which == 1) {
    // Relies on the actor constants from CHOOSE to ORNAMENT being consecutive.
    for (u32 i = VOSKZUV_HABITAT_ACT_CHOOSE; i <= VOSKZUV_HABITAT_ACT_ORNAMENT; i++)
      if (ClActor *a = Actor(g, i)) ClActor_SetPosAxis(a, 1, (s16)(ClActor_GetPosAxis(a, 1) + delta));
    return;
  }
  // A background moves opposite to its offset, so -delta shifts the picture down for a positive
  // delta, the same way the sprites above move.
  QJL_BGSysMoveBGReq(4, BG_ADD_Y_OFFSET, -delta);
  QJL_BGSysMoveBGReq(5, BG_ADD_Y_OFFSET, -delta);
}

// The type is kept until V-blank, so the last of several requests in a frame wins.
// IsPaletteRequested drops to 0 once the palette has been handled.
void VoskzuvHabitatGraphic_RequestPalette(VoskzuvHabitatGraphic *g, u32 type) {
  g->paletteRequest = 1;
  g->paletteType = type;
}

u32 VoskzuvHabitatGraphic_IsPaletteRequested(VoskzuvHabitatGraphic *g) { return g->paletteRequest; }

void VoskzuvHabitatGraphic_SetBlinkStopped(VoskzuvHabitatGraphic *g, u32 stopped) { g->blinkStopped = stopped; }

void VoskzuvHabitatGraphic_SetNewMarksVisible(VoskzuvHabitatGraphic *g, BOOL visible) {
  for (u32 i = 0; i < 3; i++)
    if (ClActor *a = Actor(g, VOSKZUV_HABITAT_ACT_NEW_MARK + i)) ClActor_SetVisible(a, visible);
}

// Row and height are in tiles. The window starts at column 2 and is 28 wide, which leaves two
// columns on either side for the frame. An open message is closed first.
void VoskzuvHabitatGraphic_CreateMessageWindow(VoskzuvHabitatGraphic *g, u32 row, u32 height) {
  VoskzuvHabitatGraphic_CloseMessage(g);
  BmpWin *b = BmpWin_CreateDynamic(1, 2, (u8)row, 28, (u8)height, MESSAGE_PALETTE, 0);
  PrintWindow_Init(&g->printWindows[WIN_MESSAGE], b);
  if (!b) return;
  QJL_BitmapFill(BmpWin_GetBitmap(b), 0);
  BmpWin_FlushChar(b);
  BmpWin_FlushMap(b);
}

void VoskzuvHabitatGraphic_StartMessage(VoskzuvHabitatGraphic *g, const QJL_StrBuf *text) {
  BmpWin *b = Win(g, WIN_MESSAGE);
  if (!b || !text) return;
  // Colour 15 is also the last value passed to the printer and to KeyCursor_Draw, so background,
  // text and cursor agree.
  QJL_BitmapFill(BmpWin_GetBitmap(b), 15);
  LoadSysMsgBox(1, FRAME_CHARS, FRAME_PALETTE, 0, kHeap);
  BmpWin_DrawFrame(b, 1, FRAME_CHARS, FRAME_PALETTE);
  // The printer goes before the string, because it was created on that string and would otherwise
  // be left holding freed text.
  if (g->printer) PrintStream_Delete(g->printer);
  if (g->messageText) QJL_StrBufFree(g->messageText);
  // A private copy lets the caller reuse or free its own buffer while the message is still
  // printing.
  g->messageText = QJL_StrBufClone(text, kHeap);
  g->printer = PrintStream_Create(b, 0, 0, g->messageText, g->font, TextSpeed_GetCurrentWait(), g->taskManager, 0,
                                  kHeap, 15);
  AppPrintsysCommon_Init(&g->messageInput, PRINTSYS_KEYS | PRINTSYS_TOUCH);
  g->cursorWanted = 0;
}

// Without a printer the state is done, so code waiting for a message does not hang when none was
// started.
u32 VoskzuvHabitatGraphic_GetMessageState(VoskzuvHabitatGraphic *g) {
  if (!g->printer) return VOSKZUV_HABITAT_MSG_DONE;
  const u32 s = PrintStream_GetState(g->printer);
  return s == STREAM_DONE ? VOSKZUV_HABITAT_MSG_DONE : s == STREAM_WAITING ? VOSKZUV_HABITAT_MSG_WAITING
                                                                           : VOSKZUV_HABITAT_MSG_PRINTING;
}

// Does nothing while text is still printing, so it has to be called once the state is done. Main
// then draws the cursor.
void VoskzuvHabitatGraphic_WaitMessage(VoskzuvHabitatGraphic *g) {
  if (VoskzuvHabitatGraphic_GetMessageState(g) == VOSKZUV_HABITAT_MSG_DONE) g->cursorWanted = 1;
}

// Can be called with nothing open, as Exit and CreateMessageWindow may do: each step is guarded
// and the fields end up cleared.
void VoskzuvHabitatGraphic_CloseMessage(VoskzuvHabitatGraphic *g) {
  if (g->printer) PrintStream_Delete(g->printer);
  g->printer = nullptr;
  if (g->messageText) QJL_StrBufFree(g->messageText);
  g->messageText = nullptr;
  g->cursorWanted = 0;
  VoskzuvHabitatPrintWindow &p = g->printWindows[WIN_MESSAGE];
  if (p.window) {
    // The frame and the text area are wiped from the screen while the window still exists, since
    // both calls need it.
    BmpWin_ClearFrame(p.window, 1);
    BmpWin_ClearScreen(p.window);
    BmpWin_Free(p.window);
  }
  p.window = nullptr;
  p.pending = 0;
}

}  // namespace QZ_NS
