// The area list's drawing: both screens' layers, the frame list of places
// with up to three stamp marks per row (recorded and applied once a frame,
// so a scroll moves every mark in one pass), the frame round the cursor
// row's marks, the scroll bar, the mode buttons, the touch bar, and the
// upper screen's blend that grows towards the lower screen.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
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
#include "m2/frame_list.h"
#include "m2/g2d_io.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/palette_fade.h"
#include "m2/print_queue.h"
#include "m2/strbuf.h"
#include "m2/voskzuv_app.h"
#include "m2/voskzuv_area_list.h"
#include "m2/zone_data.h"

namespace QZ_NS {

QZ_MACHDATA static VoskzuvAreaListVRAMConfig sVoskzuvAreaListVRAMConfig;
QZ_ASSET(QZ_GAME_CODE, "voskzuv_area_list_view_sVoskzuvAreaListVRAMConfig", sVoskzuvAreaListVRAMConfig,
         "s32*16,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
         "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
         "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA static ClActSysSetup sVoskzuvAreaListClActSetup;
QZ_ASSET(QZ_GAME_CODE, "voskzuv_area_list_view_sVoskzuvAreaListClActSetup", sVoskzuvAreaListClActSetup,
         "s16*4,u8*4,u32,u16*6")
// The touch table, callbacks and work are set here.
QZ_MACHDATA static FrameListSetup sVoskzuvAreaListSetup;
QZ_ASSET(QZ_GAME_CODE, "voskzuv_area_list_view_sVoskzuvAreaListSetup", sVoskzuvAreaListSetup,
         "u8*20,u16*2,u8*2,u16*3,ptr,ptr,ptr")
QZ_MACHDATA static FrameListTouch sVoskzuvAreaListTouch[11];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_area_list_view_sVoskzuvAreaListTouch", sVoskzuvAreaListTouch, "u8*4,s32")
QZ_MACHDATA static u32 sVoskzuvAreaListRowPatterns[5][3];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_area_list_view_sVoskzuvAreaListRowPatterns", sVoskzuvAreaListRowPatterns, "u32")
QZ_MACHDATA static s16 sVoskzuvAreaListMarkAnims[5];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_area_list_view_sVoskzuvAreaListMarkAnims", sVoskzuvAreaListMarkAnims, "s16")
QZ_MACHDATA static s32 sVoskzuvAreaListMarkFrameAnims[3];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_area_list_view_sVoskzuvAreaListMarkFrameAnims", sVoskzuvAreaListMarkFrameAnims, "s32")

namespace {

enum : u32 {
  OVERLAY = 139,
  ARC_GRAPHICS = 157,
  ARC_FONT = 23,
  MSG_ARC = 2,
  MSG_PLACES = 109,
  BAR_PALETTE = 14,
  SET_LOWER = 0,
  SET_UPPER = 1,
  SET_BAR = 2,
  KNOB_X = 252,
  BG_ADD_X = 1,
  BG_ADD_Y = 4,
};
constexpr HeapID kHeap = (HeapID)VOSKZUV_AREA_LIST_HEAP;
// The same heap with the tail flag, used for archive handles and loads that are finished with
// inside one function. What has to last until VoskzuvAreaListView_Exit is made with kHeap.
constexpr HeapID kTail = (HeapID)((u32)VOSKZUV_AREA_LIST_HEAP | (u32)HEAPID_TAIL);
// Packed like the text colours of the process: letter 14, shadow 15 and back 0.
constexpr u16 kNameColour = 14 << 10 | 15 << 5 | 0;

// A sprite with a fixed place: its slot in v->actors, the image set, the position, the first
// animation and the priority against the layers.
struct ActorRow {
  u32 index;
  u8 set;
  s16 x, y;
  u16 anim;
  u8 bgPriority;
};
// The touch bar's rows give the resting places. VoskzuvAreaListView_Slide adds to the current
// position, so the sprites come back to these values only when the moves out and in are equal.
constexpr ActorRow kActors[] = {
    {84, SET_LOWER, 32, 64, 15, 0},   {85, SET_LOWER, 32, 110, 13, 2}, {86, SET_LOWER, 32, 133, 13, 2},
    {87, SET_LOWER, 32, 156, 14, 2},  {88, SET_LOWER, KNOB_X, 12, 2, 0}, {89, SET_LOWER, 252, 84, 3, 1},
    {90, SET_LOWER, 0, 0, 32, 1},     {91, SET_LOWER, 32, 180, 1, 0},  {92, SET_BAR, 132, 168, 4, 0},
    {93, SET_BAR, 156, 168, 5, 0},    {94, SET_BAR, 184, 172, 6, 0},   {95, SET_BAR, 232, 168, 1, 0},
    {96, SET_BAR, 208, 168, 0, 0},
};

// Gives null for a slot out of range as well as for a sprite that could not be made, so callers
// test the result.
ClActor *Actor(VoskzuvAreaListView *v, u32 i) { return i < VOSKZUV_AREA_LIST_ACTORS ? v->actors[i] : nullptr; }

// A set with a handle still at -1 was not loaded, and then no sprite is made. The slot stays null
// and the rest of the view works without it.
ClActor *Make(VoskzuvAreaListView *v, u32 set, s16 x, s16 y, u16 anim, u8 bgPriority, u16 surface) {
  const s32 *s = v->sets[set];
  if (s[0] < 0 || s[1] < 0 || s[2] < 0 || !v->actorUnit) return nullptr;
  VoskzuvActorTemplate t{x, y, anim, 0, bgPriority, (u32)s[0], (u32)s[1], (u32)s[2], 0, surface};
  ClActor *a = VoskzuvCommon_CreateActor(v->actorUnit, &t, kHeap);
  if (a) ClActor_SetAutoAnim(a, TRUE);
  return a;
}

void LoadSets(VoskzuvAreaListView *v) {
  // Marking the sets as not loaded first covers an archive that can't be opened: Make then refuses
  // the set, and VoskzuvAreaListView_Exit frees nothing for it. A cleared 0 would pass for a valid
  // handle.
  for (auto &s : v->sets) s[0] = s[1] = s[2] = -1;
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_GRAPHICS, kTail)) {
    const u32 vram[2] = {CLACT_VRAM_MAIN, CLACT_VRAM_SUB};
    // Set 0 and set 1 hold the same files, loaded once for each screen, since each screen's
    // sprites read their own video memory.
    for (u32 i = 0; i < 2; i++) {
      v->sets[i][0] = ClActSys_LoadChars(arc, 57, FALSE, vram[i], kHeap);
      v->sets[i][1] = ClActSys_LoadPlttRange(arc, 53, vram[i], 0, 0, 7, kHeap);
      v->sets[i][2] = ClActSys_LoadCellAnims(arc, 63, 73, kHeap);
    }
    QJL_ArcToolFree(arc);
  }
  if (QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), kTail)) {
    v->sets[SET_BAR][0] = ClActSys_LoadChars(ui, AppMenuCommon_GetTouchBarCharFile(), FALSE, CLACT_VRAM_MAIN, kHeap);
    // The offset is in bytes, at 32 for a palette of 16 colours, so 10 * 32 = 320 starts at
    // palette 10.
    v->sets[SET_BAR][1] =
        ClActSys_LoadPlttRange(ui, AppMenuCommon_GetTouchBarPaletteFile(), CLACT_VRAM_MAIN, 10 * 32, 0, 3, kHeap);
    v->sets[SET_BAR][2] =
        ClActSys_LoadCellAnims(ui, AppMenuCommon_GetTouchBarCellFile(2), AppMenuCommon_GetTouchBarAnimFile(2), kHeap);
    QJL_ArcToolFree(ui);
  }
}

void CreateActors(VoskzuvAreaListView *v) {
  // The 27 sprites of a group are nine rows of three marks, which is the layout that SetRowMarks
  // counts in. Each mark on the upper screen has a mask with the same number, and
  // VoskzuvAreaListView_Main moves the two together.
  for (u32 i = 0; i < 27; i++) {
    v->actors[VOSKZUV_AREA_LIST_ACT_MARK_LOWER + i] = Make(v, SET_LOWER, 0, 0, 12, 2, 0);
    v->actors[VOSKZUV_AREA_LIST_ACT_MARK_UPPER + i] = Make(v, SET_UPPER, 0, 0, 12, 2, 1);
    v->actors[VOSKZUV_AREA_LIST_ACT_MASK + i] = Make(v, SET_UPPER, 0, 0, 12, 0, 1);
    for (u32 a : {VOSKZUV_AREA_LIST_ACT_MARK_LOWER + i, VOSKZUV_AREA_LIST_ACT_MARK_UPPER + i})
      if (ClActor *m = v->actors[a]) ClActor_SetVisible(m, FALSE), ClActor_SetObjMode(m, GX_OAM_MODE_XLU);
    // A sprite in this mode is not drawn itself but gives its shape to the object window.
    // VoskzuvAreaListView_Init leaves layer 2 out of that window.
    if (ClActor *m = v->actors[VOSKZUV_AREA_LIST_ACT_MASK + i]) ClActor_SetObjMode(m, GX_OAM_MODE_OBJWND);
  }
  for (const ActorRow &r : kActors) v->actors[r.index] = Make(v, r.set, r.x, r.y, r.anim, r.bgPriority, 0);
}

void LoadGraphics() {
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_GRAPHICS, kTail)) {
    QJL_BGSysLoadArcVCGRStatic(arc, 60, 2, 0, 0, FALSE, kTail);
    QJL_BGSysLoadArcVCGRStatic(arc, 58, 3, 0, 0, FALSE, kTail);
    QJL_BGSysLoadArcVCGRStatic(arc, 59, 5, 0, 0, FALSE, kTail);
    QJL_BGSysLoadArcVCGRStatic(arc, 61, 6, 0, 0, FALSE, kTail);
    QJL_BGSysLoadArcVCGRStatic(arc, 59, 7, 0, 0, FALSE, kTail);
    QJL_G2DIOLoadVSCRSync(arc, 115, 3, 0, 0, 0, FALSE, kTail);
    QJL_G2DIOLoadVSCRSync(arc, 127, 5, 0, 0, 0, FALSE, kTail);
    QJL_G2DIOLoadVSCRSync(arc, 116, 7, 0, 0, 0, FALSE, kTail);
    QJL_G2DIOLoadArcVCLR(arc, 49, G2DIO_PLTT_MAIN_BG, 0, 0, 0, kTail);
    QJL_G2DIOLoadArcVCLR(arc, 51, G2DIO_PLTT_SUB_BG, 0, 0, 0, kTail);
    QJL_ArcToolFree(arc);
  }
  if (QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), kTail)) {
    QJL_BGSysLoadArcVCGRStatic(ui, AppMenuCommon_GetBarBgCharFile(), 1, 0, 0, FALSE, kTail);
    // 14 * 32 = 448 is the byte offset of the bar's palette, and 32 bytes load just that one.
    QJL_G2DIOLoadArcVCLR(ui, AppMenuCommon_GetBarBgPaletteFile(), G2DIO_PLTT_MAIN_BG, 0, BAR_PALETTE * 32, 32, kTail);
    AppMenuCommon_LoadBarScreen(ui, 1, kTail, 0, BAR_PALETTE);
    QJL_ArcToolFree(ui);
  }
  // Gives the three rows from row 21 down, the bottom of the 24, the bar's palette. This changes
  // the screen data held in memory, so it follows the loading of the bar and is queued for
  // transfer on the next line.
  QJL_BGSysSetScrPaletteNo(1, 0, 21, 32, 3, BAR_PALETTE);
  QJL_BGSysQueueScrLoad(1);
  QJL_G2DIOLoadVCLR(ARC_FONT, 5, G2DIO_PLTT_MAIN_BG, 0, 15 * 32, 32, kTail);
  QJL_G2DIOLoadVCLR(ARC_FONT, 5, G2DIO_PLTT_SUB_BG, 0, 15 * 32, 32, kTail);
}

// Decides whether a type is shown in a row. VoskzuvAreaList_GetMarkKind makes the same test, and a
// difference would put the touch areas out of step with the marks.
bool Kind(const VoskzuvAreaSummary &r, u32 t) { return r.typePresent[t] == 1 && r.typeUnlocked[t] == 1; }

// ---------------------------------------------------------------- list callbacks

void SetRowMarks(VoskzuvAreaListView *v, u32 index, s32 y, u32 lower) {
  const VoskzuvAreaSummary *r = VoskzuvAreaListView_GetArea(v, index);
  // Nine row slots per screen are used in turn, the upper screen's starting at 27. Index 11 on the
  // upper screen gives 27 + 11 % 9 * 3 = 33, so marks 33 to 35. Two rows nine apart share a slot
  // and can't show on one screen together.
  const u32 base = (lower ? 0 : 27) + index % 9 * 3;
  static constexpr s16 kX[3] = {108, 92, 76};
  // The three marks are first recorded as hidden and changed, so a slot taken over from another
  // row loses marks that the new row does not have. The animation is kept.
  for (u32 k = 0; k < 3; k++) v->marks[base + k] = {0, 1, v->marks[base + k].animation, kX[k], (s16)(y + 12)};
  if (!r) return;
  u32 k = 0;
  // Going from type 2 down puts the first shown type at x 108 and the next ones to its left, at 92
  // and 76.
  for (s32 t = 2; t >= 0; t--) {
    if (!Kind(*r, (u32)t)) continue;
    const u32 kind = r->markKind[t];
    // Kind 4 shows no mark but still uses up its column, since k is raised either way. If type 2
    // is kind 4 and type 1 is kind 2, type 1's mark stands at x 92 and x 108 stays empty.
    if (kind != 4 && kind < 5) {
      v->marks[base + k].animation = sVoskzuvAreaListMarkAnims[kind];
      v->marks[base + k].visible = 1;
    }
    k++;
  }
}

// Called by the list for a row that it draws. The name goes through the list's own print queue,
// not the view's. The value 1 tested below is the one that VoskzuvAreaListView_InitList gives each
// item.
void PrintItem(void *work, u32 index, PrintWindow *window, s32 y, u32 lower) {
  auto *v = (VoskzuvAreaListView *)work;
  if (index >= v->rowCount) return;
  if (window && v->placeNames[index] && v->list)
    PrintWindow_Print(window, FrameList_GetPrintQueue(v->list), 0, 4, v->placeNames[index], v->font, kNameColour);
  if (FrameList_GetValue(v->list, index) == 1) SetRowMarks(v, index, y, lower);
}

void SelectItem(void *work, u32, u32) {
  auto *v = (VoskzuvAreaListView *)work;
  VoskzuvAreaListView_MoveMarkFrame(v);
  // busy still holds the outcome of the last finished VoskzuvAreaListView_ListMain here, because
  // it is updated only after the widget returns.
  if (QJL_HIDIsTouchPressed())
    VoskzuvAreaListView_SetActorAnim(v, VOSKZUV_AREA_LIST_ACT_DECIDE, v->busy ? 15 : 40);
}

// Moves the marks along with the list, where a positive delta moves them up. Those that leave the
// range from -11 to 203 are hidden: with delta 8, a mark at 5 goes to -3, then -11, and is hidden
// at -19. It does not come back by scrolling; SetRowMarks has to record it again.
void ScrollItems(void *work, s8 delta) {
  auto *v = (VoskzuvAreaListView *)work;
  for (VoskzuvAreaListMark &m : v->marks) {
    m.y = (s16)(m.y - delta);
    if (m.y < -11 || m.y > 203) m.visible = 0;
    m.dirty = 1;
  }
  // The frame belongs to the cursor row's resting place, so it is hidden during the movement.
  // VoskzuvAreaListView_MoveMarkFrame shows it again.
  if (ClActor *f = Actor(v, VOSKZUV_AREA_LIST_ACT_FRAME)) ClActor_SetVisible(f, FALSE);
}

}  // namespace

QZ_MACHDATA static FrameListCallbacks sVoskzuvAreaListCallbacks = {PrintItem, SelectItem, ScrollItems};

// Sets up the screens in the order in which the parts need each other: video memory, layers,
// sprites, windows, then the graphics and the fade that copies their palettes. The screens stay
// black until the process's fade-in.
void VoskzuvAreaListView_Init(VoskzuvAreaListView *v, GameData *gameData) {
  // Everything the view held is lost here, so this must not run on a view that is still in use.
  // The null pointers it leaves are what the other functions test for.
  std::memset(v, 0, sizeof *v);
  v->gameData = gameData;
  QJL_OvlLoad(OVERLAY);
  QJL_BGSysDisableBGsA();
  QJL_BGSysDisableBGsB();
  G2_BlendNone();
  G2S_BlendNone();
  // Both screens are made black before the layers are rebuilt, so the loading does not show.
  GX_SetMasterBrightness(-16);
  GXS_SetMasterBrightness(-16);
  QJL_BGSysSetDisplayLayout(0);
  const VoskzuvAreaListVRAMConfig &c = sVoskzuvAreaListVRAMConfig;
  QJL_BGSysSetVRAMBanks(&c.banks);
  QJL_BGSysCreate(kHeap);
  QJL_BGSysSetLCDConfig(&c.lcd);
  for (u32 f = 0; f < 8; f++) {
    if (!QJL_BGSysCreateBG(f, &c.frames[f], BG_MODE_TEXT)) continue;
    QJL_BGSysClearScr(f);
    QJL_BGSysSetBGEnabled(f, TRUE);
  }
  ClActSys_Create(&sVoskzuvAreaListClActSetup, &c.banks, kHeap);
  v->actorUnit = ClActUnit_Create(VOSKZUV_AREA_LIST_UNIT_ACTORS, 0, kHeap);
  if (v->actorUnit) ClActUnit_UseSystemRenderer(v->actorUnit);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  BmpWin_InitAllocator(kHeap);
  v->printQueue = PrintQueue_CreateDefault(kHeap);
  // Window 0 lies on layer 0 of the lower screen with palette 15, and window 1 on layer 4, the
  // first of the upper screen, with palette 0.
  const u32 frames[2] = {0, 4}, palettes[2] = {15, 0};
  for (u32 i = 0; i < 2; i++) {
    BmpWin *b = BmpWin_CreateDynamic(frames[i], 0, 0, 32, 24, (u8)palettes[i], 0);
    PrintWindow_Init(&v->printWindows[i], b);
    // If no window was made, its pointer stays null, and printing, filling, flushing and freeing
    // pass over it.
    if (!b) continue;
    QJL_BitmapFill(BmpWin_GetBitmap(b), 0);
    BmpWin_FlushChar(b);
    BmpWin_FlushMap(b);
  }
  v->font = QJL_FontCreate(ARC_FONT, 0, FONT_STREAMED, FALSE, kHeap);
  LoadSets(v);
  CreateActors(v);
  LoadGraphics();
  // The buffers are filled from video memory, so this has to follow LoadSets and LoadGraphics.
  // Palettes loaded later would be missing from the fade's copies.
  v->paletteFade = PaletteFade_Create(kHeap);
  for (u32 s = 0; s < 4; s++) {
    PaletteFade_AllocBuffer(v->paletteFade, s, 512, kHeap);
    PaletteFade_LoadFromVRAM(v->paletteFade, s, 0, 512);
  }
  v->blink = BlinkPalAnm_Create(16, 5, 1, kHeap);
  if (v->blink) BlinkPalAnm_SetPalBufferArc(v->blink, ARC_GRAPHICS, 53, 16, 32);
  // StateFadeIn clears this at its end, so the blinking palette rests until the list is ready.
  v->blinkPaused = 1;
  // Blends the upper screen's layer 2 with layer 3 at 6 to 10, out of 16.
  // VoskzuvAreaListView_HBlank then sets new weights line by line.
  G2S_SetBlendAlpha(PLANE_BG2, PLANE_BG3, 6, 10);
  // 4 turns on the object window alone. Inside the mask sprites' shapes layer 2 is left out, so it
  // does not lie over the marks, while outside them the 31 keeps all five planes.
  GXS_SetVisibleWnd(4);
  G2S_SetWndOBJInsidePlane(PLANE_BG0 | PLANE_BG1 | PLANE_BG3 | PLANE_OBJ, TRUE);
  G2S_SetWndOutsidePlane(31, TRUE);
  v->busy = 1;
  v->printed = 1;
}

// Builds the list and picks the opening row from the given zone. The cursor argument counts when
// the zone is not found or lies at the top of the page. The rows are kept by pointer, so they have
// to last as long as the view uses them.
void VoskzuvAreaListView_InitList(VoskzuvAreaListView *v, u32 count, VoskzuvAreaSummary *rows, u32 zone, u32 cursor) {
  // The clamped count is used from here on, so the names and the items stay within the same limit.
  if (count > VOSKZUV_HABITAT_ROWS) count = VOSKZUV_HABITAT_ROWS;
  v->rows = rows;
  v->rowCount = (u8)count;
  FrameListSetup s = sVoskzuvAreaListSetup;
  s.maxItems = VOSKZUV_AREA_LIST_ITEMS;
  s.cursorStart = (u8)cursor;
  for (u32 p = 0; p < count; p++) {
    if (rows[p].zone != zone) continue;
    // The last page is tested first, so that the list never opens scrolled past its end. With a
    // page of 7 and 20 rows, p 15 gives scroll 13 and cursor 2, p 3 gives cursor 3, and p 10 gives
    // scroll 10 with the cursor left as passed in.
    if (count >= VOSKZUV_AREA_LIST_PAGE && p > count - VOSKZUV_AREA_LIST_PAGE) {
      s.scrollStart = (u16)(count - VOSKZUV_AREA_LIST_PAGE);
      s.cursorStart = (u8)(p - (count - VOSKZUV_AREA_LIST_PAGE));
    } else if (p < VOSKZUV_AREA_LIST_PAGE) {
      s.cursorStart = (u8)p;
    } else {
      s.scrollStart = (u16)p;
    }
    break;
  }
  s.touchTable = sVoskzuvAreaListTouch;
  s.callbacks = &sVoskzuvAreaListCallbacks;
  s.work = v;
  v->list = FrameList_Create(&s, kHeap);
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_GRAPHICS, kTail)) {
    // Slots 0 to 4 take files 122 to 126 and slots 5 to 9 take 117 to 121. The slot numbers are
    // the values of VoskzuvAreaListView_GetItemScreen, where the complete rows come five higher.
    for (u32 f = 0; f < 10; f++) FrameList_LoadScreen(v->list, arc, f < 5 ? 122 + f : f < 9 ? 112 + f : 121, FALSE, f);
    FrameList_LoadCursorPalette(v->list, arc, 49, 2, 3);
    QJL_ArcToolFree(arc);
  }
  QJL_MsgData *names = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_PLACES, kTail);
  for (u32 i = 0; i < count; i++) {
    v->placeNames[i] = names ? QJL_MsgDataLoadStrbufNew(names, ZoneData_GetPlaceNameID(rows[i].zone)) : nullptr;
    // The screen number depends on v->rows and v->rowCount, which were therefore set at the top of
    // the function.
    FrameList_AddItem(v->list, (s32)VoskzuvAreaListView_GetItemScreen(v, i), 1);
  }
  if (names) QJL_MsgDataFree(names);
  // When the rows fit on one page there is nothing to scroll, and the knob and the bar are hidden.
  const BOOL bar = count > VOSKZUV_AREA_LIST_PAGE;
  for (u32 a : {VOSKZUV_AREA_LIST_ACT_KNOB, VOSKZUV_AREA_LIST_ACT_BAR})
    if (ClActor *b = Actor(v, a)) ClActor_SetVisible(b, bar);
  // A short list has fewer rows than the page, and VoskzuvAreaListView_UpdatePageButtons needs the
  // real number to know when the cursor is on the last one.
  v->shownRows = (s32)(count < VOSKZUV_AREA_LIST_PAGE ? count : VOSKZUV_AREA_LIST_PAGE);
}

// Picks a row's background from which types are shown, and adds 5 for a complete row: pattern 3
// gives 3, or 8 when complete. A row that fits none of the five patterns falls back to 0, as does
// a missing area.
u32 VoskzuvAreaListView_GetItemScreen(VoskzuvAreaListView *v, u32 index) {
  const VoskzuvAreaSummary *r = VoskzuvAreaListView_GetArea(v, index);
  if (!r) return 0;
  u32 frame = 0;
  for (u32 p = 0; p < 5; p++) {
    bool same = true;
    for (u32 t = 0; t < 3; t++) same = same && sVoskzuvAreaListRowPatterns[p][t] == (Kind(*r, t) ? 1u : 0u);
    if (same) {
      frame = p;
      break;
    }
  }
  bool complete = true;
  // Here a present type has to be in state 2 even when it is not unlocked, and a mark of kind 1 in
  // any type also keeps the row from being complete. RowComplete in the process asks only about
  // unlocked types.
  for (u32 t = 0; t < 3; t++) {
    if (r->typePresent[t] == 1 && r->typeState[t] != 2) complete = false;
    if (r->markKind[t] == 1) complete = false;
  }
  return complete ? frame + 5 : frame;
}

// Returns TRUE once the list has nothing left to draw, which ends the process's setup. Without a
// list it is TRUE at once.
BOOL VoskzuvAreaListView_Draw(VoskzuvAreaListView *v) {
  const BOOL drawing = v->list ? FrameList_Draw(v->list) : FALSE;
  VoskzuvAreaListView_MoveMarkFrame(v);
  VoskzuvAreaListView_UpdatePageButtons(v, FALSE);
  return drawing ? FALSE : TRUE;
}

// The frame and the page buttons are brought up to date only when the widget reports nothing, so
// they do not follow a list that is still moving. busy keeps that outcome for SelectItem.
s32 VoskzuvAreaListView_ListMain(VoskzuvAreaListView *v) {
  const s32 r = v->list ? FrameList_Main(v->list) : FRAMELIST_NONE;
  if (r == FRAMELIST_NONE) {
    VoskzuvAreaListView_MoveMarkFrame(v);
    VoskzuvAreaListView_UpdatePageButtons(v, FALSE);
    v->busy = 0;
  } else {
    v->busy = 1;
  }
  return r;
}

// Fits the frame round the cursor row's marks by the number of types shown, and hides it when
// there are none.
void VoskzuvAreaListView_MoveMarkFrame(VoskzuvAreaListView *v) {
  ClActor *f = Actor(v, VOSKZUV_AREA_LIST_ACT_FRAME);
  if (!f || !v->list) return;
  const u32 cursor = FrameList_GetCursor(v->list);
  const VoskzuvAreaSummary *r = VoskzuvAreaListView_GetArea(v, FrameList_GetScroll(v->list) + cursor);
  u32 n = 0;
  for (u32 t = 0; r && t < 3; t++) n += Kind(*r, t) ? 1 : 0;
  if (n == 0) {
    ClActor_SetVisible(f, FALSE);
    return;
  }
  // The marks are 16 apart, so each one moves the left edge by 16: one gives x 100, two give 84
  // and three give 68, in each case 8 to the left of the leftmost mark. Rows are 24 high, so
  // cursor 2 gives y 60.
  ClActor_SetPos(f, (s16)(116 - 16 * (s32)n), (s16)(24 * cursor + 12));
  // This runs in each idle frame, so the sequence is set only when it differs and a running
  // animation is not disturbed.
  if (ClActor_GetSequence(f) != (u16)sVoskzuvAreaListMarkFrameAnims[n - 1])
    ClActor_SetSequence(f, (u16)sVoskzuvAreaListMarkFrameAnims[n - 1]);
  ClActor_SetVisible(f, TRUE);
}

// Animations 4 and 5 show that the list can still move that way, 18 and 19 that it can't. A press
// animation, 12 or 13, is left alone until it ends, unless force is set.
void VoskzuvAreaListView_UpdatePageButtons(VoskzuvAreaListView *v, BOOL force) {
  if (!v->list) return;
  const u32 scroll = FrameList_GetScroll(v->list), cursor = FrameList_GetCursor(v->list);
  ClActor *up = Actor(v, VOSKZUV_AREA_LIST_ACT_PAGE_UP), *down = Actor(v, VOSKZUV_AREA_LIST_ACT_PAGE_DOWN);
  if (up && (force || !(ClActor_GetSequence(up) == 12 && ClActor_IsAnimActive(up)))) {
    const u16 s = scroll != 0 || cursor != 0 ? 4 : 18;
    if (ClActor_GetSequence(up) != s) ClActor_SetSequence(up, s);
  }
  if (down && (force || !(ClActor_GetSequence(down) == 13 && ClActor_IsAnimActive(down)))) {
    // The bottom is reached only when the page can't scroll and the cursor is on the last shown
    // row. With 3 rows that is cursor 2.
    const bool bottom = !FrameList_CanScrollDown(v->list) && (s32)cursor + 1 >= v->shownRows;
    const u16 s = bottom ? 19 : 5;
    if (ClActor_GetSequence(down) != s) ClActor_SetSequence(down, s);
  }
}

// Runs once a frame after the process's state. Changes to the marks are gathered in v->marks and
// put on the sprites here, and the sprites are drawn last so that they show this frame's values.
void VoskzuvAreaListView_Main(VoskzuvAreaListView *v) {
  if (v->printQueue) PrintQueue_Main(v->printQueue);
  for (u32 i = 0; i < VOSKZUV_AREA_LIST_MARKS; i++) {
    VoskzuvAreaListMark &m = v->marks[i];
    if (!m.dirty) continue;
    m.dirty = 0;
    const bool lower = i < 27;
    // Marks from 27 up belong to the upper screen, so 27 is taken off to reach their sprites: mark
    // 33 is the upper group's number 6.
    ClActor *a = Actor(v, (lower ? VOSKZUV_AREA_LIST_ACT_MARK_LOWER : VOSKZUV_AREA_LIST_ACT_MARK_UPPER - 27) + i);
    ClActor *mask = lower ? nullptr : Actor(v, VOSKZUV_AREA_LIST_ACT_MASK + i - 27);
    for (ClActor *x : {a, mask}) {
      if (!x) continue;
      ClActor_SetVisible(x, m.visible);
      // The sequence is left as it is when it already matches, so a mark that only scrolls does
      // not start its animation again.
      if (m.visible && ClActor_GetSequence(x) != (u16)m.animation) ClActor_SetSequence(x, (u16)m.animation);
      ClActor_SetPos(x, m.x, m.y);
    }
  }
  for (PrintWindow &p : v->printWindows)
    if (p.window && p.pending) PrintWindow_Flush(&p, v->printQueue);
  // Only the upper window is watched here. Both fades wait for this value, so a heading still
  // waiting to be shown holds them back.
  v->printed = v->printWindows[1].pending ? 0 : 1;
  if (ClActor *knob = Actor(v, VOSKZUV_AREA_LIST_ACT_KNOB); knob && v->list) {
    const s32 y = ClActor_GetPosAxis(knob, 1);
    s32 bar = (s32)FrameList_ClampBarPos(v->list, (u32)(y < 0 ? 0 : y));
    // Whatever the list allows, the knob stays between y 12 and y 156. Its x is set again each
    // time, so it can't drift sideways.
    bar = bar < 12 ? 12 : bar > 156 ? 156 : bar;
    ClActor_SetPos(knob, KNOB_X, (s16)bar);
  }
  if (!v->blinkPaused && v->blink) BlinkPalAnm_Main(v->blink);
  // The rearmost layers of both screens move by one dot in every fourth call.
  if (++v->backgroundCounter % 4 == 0) {
    QJL_BGSysMoveBGReq(3, BG_ADD_X, 1);
    QJL_BGSysMoveBGReq(7, BG_ADD_X, 1);
  }
  ClActSys_Draw();
}

// Runs from the vertical blank task, where sprite and palette memory can be written without
// disturbing the picture. The fade's colours reach the screen through this transfer.
void VoskzuvAreaListView_VBlank(VoskzuvAreaListView *v) {
  ClActSys_VBlank();
  if (v->paletteFade) PaletteFade_Transfer(v->paletteFade);
}

// Sets the upper screen's blend weights for the line about to be drawn, so that layer 2 grows
// stronger from 4 at the top to 11 at the bottom. Each pair adds up to 16.
void VoskzuvAreaListView_HBlank(VoskzuvAreaListView *) {
  // If the blank is already over, the line is being drawn and a change would show in the middle of
  // it.
  if (!GX_IsHBlank()) return;
  const s32 count = GX_GetVCount();
  // The weights are for the next line, hence the + 1: at count 71 the line is 72, which takes 6
  // and 10. From count 191 on, the next line to be drawn is the top one.
  const s32 line = count >= 191 ? 0 : count + 1;
  u32 a = 4, b = 12;
  if (line >= 168) a = 11, b = 5;
  else if (line >= 144) a = 10, b = 6;
  else if (line >= 120) a = 9, b = 7;
  else if (line >= 96) a = 8, b = 8;
  else if (line >= 72) a = 6, b = 10;
  G2S_ChangeBlendAlpha(a, b);
}

// Starts the four palette buffers together with one range, each with its own mask. The steps are
// driven from the vertical blank, and VoskzuvAreaListView_IsFading tells when they have finished.
void VoskzuvAreaListView_StartFade(VoskzuvAreaListView *v, u8 from, u8 to) {
  static constexpr u16 kMasks[4] = {0xBFFF, 0x3FFE, 0x003F, 0x3FFF};
  if (!v->paletteFade) return;
  for (u32 s = 0; s < 4; s++)
    PaletteFade_StartFade(v->paletteFade, 1u << s, kMasks[s], -14, from, to, 0, QJL_VBlankGetTCBMgr());
}

// Stays nonzero while any buffer is still fading. Without a fade object it is 0, so the waiting
// states move on.
u32 VoskzuvAreaListView_IsFading(VoskzuvAreaListView *v) {
  return v->paletteFade ? PaletteFade_GetActiveMask(v->paletteFade) : 0;
}

u32 VoskzuvAreaListView_IsPrinted(VoskzuvAreaListView *v) { return v->printed; }

// The area is cleared first, because text is drawn over what the bitmap holds. The print is only
// queued here, and VoskzuvAreaListView_Main does the rest.
void VoskzuvAreaListView_Print(VoskzuvAreaListView *v, u32 window, const QJL_StrBuf *text, s32 x, s32 y, u32 w, u32 h,
                               u16 colour) {
  if (window >= 2 || !v->printWindows[window].window || !text) return;
  QJL_BitmapFillArea(BmpWin_GetBitmap(v->printWindows[window].window), (s16)x, (s16)y, (u16)w, (u16)h, 0);
  PrintWindow_Print(&v->printWindows[window], v->printQueue, x, y, text, v->font, colour);
}

// Changes the bitmap only; nothing is sent to video memory here.
void VoskzuvAreaListView_FillWindow(VoskzuvAreaListView *v, u32 window, u8 colour) {
  if (window < 2 && v->printWindows[window].window)
    QJL_BitmapFill(BmpWin_GetBitmap(v->printWindows[window].window), colour);
}

ClActor *VoskzuvAreaListView_GetActor(VoskzuvAreaListView *v, u32 index) { return Actor(v, index); }

// Starts the animation from its beginning even if the same one is already set, so a button can be
// pressed twice in a row. Code that runs each frame should compare the sequence first, as
// VoskzuvAreaListView_MoveMarkFrame does.
void VoskzuvAreaListView_SetActorAnim(VoskzuvAreaListView *v, u32 index, u32 animation) {
  ClActor *a = Actor(v, index);
  if (!a) return;
  ClActor_SetSequence(a, (u16)animation);
  ClActor_RestartAnim(a);
  ClActor_SetAutoAnim(a, TRUE);
  ClActor_StartAnim(a);
}

u32 VoskzuvAreaListView_GetListSelected(VoskzuvAreaListView *v) { return v->list ? FrameList_GetSelected(v->list) : 0; }
u32 VoskzuvAreaListView_GetListCursor(VoskzuvAreaListView *v) { return v->list ? FrameList_GetCursor(v->list) : 0; }
u32 VoskzuvAreaListView_GetListScroll(VoskzuvAreaListView *v) { return v->list ? FrameList_GetScroll(v->list) : 0; }

// Takes the row on the screen, not the index in the list, so callers leave the scroll out.
void VoskzuvAreaListView_SetListCursor(VoskzuvAreaListView *v, u32 row) {
  if (v->list) FrameList_SetCursor(v->list, (u8)row);
}

void VoskzuvAreaListView_SetCursorPalette(VoskzuvAreaListView *v, u32 palette) {
  if (v->list) FrameList_SetRowPalette(v->list, FrameList_GetCursor(v->list), (u8)palette);
}

// The one bounds check for rows: null before the list is set up and for an index past the end.
// Callers have to test for it.
const VoskzuvAreaSummary *VoskzuvAreaListView_GetArea(VoskzuvAreaListView *v, u32 index) {
  return v->rows && index < v->rowCount ? &v->rows[index] : nullptr;
}

// A mark that is not dirty was not recorded since the last VoskzuvAreaListView_Main, so it belongs
// to a row that was not drawn again. Marking it dirty makes the hiding take effect.
void VoskzuvAreaListView_HideUndrawnMarks(VoskzuvAreaListView *v) {
  for (VoskzuvAreaListMark &m : v->marks)
    if (!m.dirty) m.dirty = 1, m.visible = 0;
}

// A positive delta moves things down the screen. A layer's offset works the other way round from a
// sprite's position, so it gets -delta. With which set, the touch bar moves; otherwise the upper
// screen's layers 4 and 5 do.
void VoskzuvAreaListView_Slide(VoskzuvAreaListView *v, s32 delta, u32 which) {
  if (which) {
    QJL_BGSysMoveBGReq(1, BG_ADD_Y, -delta);
    // The bar's sprites are reached as one run of slots, so those from SWITCH to CLOSE have to
    // stay next to each other.
    for (u32 i = VOSKZUV_AREA_LIST_ACT_SWITCH; i <= VOSKZUV_AREA_LIST_ACT_CLOSE; i++)
      if (ClActor *a = Actor(v, i)) ClActor_SetPosAxis(a, 1, (s16)(ClActor_GetPosAxis(a, 1) + delta));
    return;
  }
  QJL_BGSysMoveBGReq(4, BG_ADD_Y, -delta);
  QJL_BGSysMoveBGReq(5, BG_ADD_Y, -delta);
}

void VoskzuvAreaListView_SetBlinkPaused(VoskzuvAreaListView *v, u32 paused) { v->blinkPaused = paused; }

// Frees the names and the list and clears their pointers, so a second call does nothing and the
// list getters return 0.
void VoskzuvAreaListView_ExitList(VoskzuvAreaListView *v) {
  for (QJL_StrBuf *&s : v->placeNames)
    if (s) QJL_StrBufFree(s), s = nullptr;
  if (v->list) FrameList_Free(v->list);
  v->list = nullptr;
}

// Takes down in dependence order what VoskzuvAreaListView_Init built. The list and the blank tasks
// must be gone by now, as they work with these parts.
void VoskzuvAreaListView_Exit(VoskzuvAreaListView *v) {
  GXS_SetVisibleWnd(0);
  if (v->printQueue) PrintQueue_Free(v->printQueue);
  if (v->font) QJL_FontFree(v->font);
  v->printQueue = nullptr, v->font = nullptr;
  // The windows come from the allocator freed just after, so they have to go first.
  for (PrintWindow &p : v->printWindows)
    if (p.window) BmpWin_Free(p.window), p.window = nullptr;
  BmpWin_FreeAllocator();
  if (v->blink) BlinkPalAnm_Free(v->blink);
  v->blink = nullptr;
  // The sprites go before the images they show, and both go before the unit and the sprite system.
  for (ClActor *&a : v->actors)
    if (a) ClActor_Delete(a), a = nullptr;
  for (auto &s : v->sets) {
    if (s[0] >= 0) ClActSys_FreeChars((u32)s[0]);
    if (s[1] >= 0) ClActSys_FreePltt((u32)s[1]);
    if (s[2] >= 0) ClActSys_FreeCellAnims((u32)s[2]);
    s[0] = s[1] = s[2] = -1;
  }
  if (v->actorUnit) ClActUnit_Delete(v->actorUnit);
  v->actorUnit = nullptr;
  ClActSys_Delete();
  QJL_BGSysDisableBGsA();
  QJL_BGSysDisableBGsB();
  // Only layers that were really created are released, since VoskzuvAreaListView_Init may have
  // skipped some.
  for (s32 f = 7; f >= 0; f--)
    if (QJL_BGSysIsScrHeapExists((u32)f)) QJL_BGSysReleaseBG((u32)f);
  QJL_BGSysFree();
  if (v->paletteFade) {
    // The buffers belong to the fade object, so they are freed while it still exists.
    for (u32 s = 0; s < 4; s++) PaletteFade_FreeBuffer(v->paletteFade, s);
    PaletteFade_Free(v->paletteFade);
  }
  v->paletteFade = nullptr;
  G2_BlendNone();
  G2S_BlendNone();
  // The screens are left black, with the layers off, for whatever comes next.
  GX_SetMasterBrightness(-16);
  GXS_SetMasterBrightness(-16);
  QJL_BGSysDisableBGsA();
  QJL_BGSysDisableBGsB();
  QJL_OvlUnload(OVERLAY);
}

}  // namespace QZ_NS
