// The tournament's bracket screen between matches. The eight entrants stand
// in two columns; the round's presentation slides them out and back, names
// them in the message window, greys the losers and grows the bracket lines.
// The player only reads: keys advance the messages.
#include "m2/zaln_list.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_queue.h"
#include "host/asset.h"

#include "m2/app_menu_common.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmp_oam.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/qjl_net.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/text_speed.h"
#include "m2/vsbtx_to_clwk.h"
#include "m2/win_frame.h"
#include "m2/wipe.h"
#include "m2/wordset.h"
#include "m2/zaln_system.h"

namespace QZ_NS {

// ---------------------------------------------------------------- ROM tables

struct ZalnListBGSetup {
  // Frames from 8 upwards mark a set-up to be skipped. The field order has to follow the format
  // string given to QZ_ASSET for sZalnListBGSetups, since the rows are filled straight from data.
  u32 frame;
  QJL_BGSysHeader header;
  u32 mode;
  u32 enabled;
};
// 44 is 4 bytes of frame, 32 of header and 8 of mode and enabled. A change in any field's size
// would shift each later row of the table.
static_assert(sizeof(ZalnListBGSetup) == 44, "a layer's set-up");

struct ZalnListLCD {
  QJL_BGSysLCDConfig lcd;
  s32 rest[3];
};
static_assert(sizeof(ZalnListLCD) == 28, "the display modes");

// Rows of 6 bytes: frame, four numbers for the window's rectangle, and one last number passed on
// to BmpWin_CreateDynamic. A first byte of 255 ends the list.
QZ_MACHDATA u8 sZalnListWindows[32];
QZ_ASSET(QZ_GAME_CODE, "zaln_list_sZalnListWindows", sZalnListWindows, "u8")
QZ_MACHDATA u16 sZalnListObjRes[16];
QZ_ASSET(QZ_GAME_CODE, "zaln_list_sZalnListObjRes", sZalnListObjRes, "u16")
QZ_MACHDATA u8 sZalnListActors[192];
// Rows of 8 bytes, read by ZalnList_CreateActors. The row's index becomes the actor's index, so
// the order of rows must agree with PANEL_ACTORS and LINE_ACTORS below.
QZ_ASSET(QZ_GAME_CODE, "zaln_list_sZalnListActors", sZalnListActors, "u8")
QZ_MACHDATA u8 sZalnListNames[80];
QZ_ASSET(QZ_GAME_CODE, "zaln_list_sZalnListNames", sZalnListNames, "u8")
QZ_MACHDATA u8 sZalnListTrainers[54];
QZ_ASSET(QZ_GAME_CODE, "zaln_list_sZalnListTrainers", sZalnListTrainers, "u8")
QZ_MACHDATA s16 sZalnListColumnX[4];
// One pair per column, left then right: the x at rest, followed by the x when slid out.
QZ_ASSET(QZ_GAME_CODE, "zaln_list_sZalnListColumnX", sZalnListColumnX, "s16")
QZ_MACHDATA u8 sZalnListMessages[16];
// Four message numbers per round, picked in ZalnList_GetMessage: the ordinary one, the closing
// one, then the two that only round 0 uses for its opening.
QZ_ASSET(QZ_GAME_CODE, "zaln_list_sZalnListMessages", sZalnListMessages, "u8")
QZ_MACHDATA s16 sZalnListLines[58];
// Eight values per match, four for each side the winner can come from: position pair, flip flags,
// sequence while growing, sequence when complete. ZalnList_ShowLine reads them.
QZ_ASSET(QZ_GAME_CODE, "zaln_list_sZalnListLines", sZalnListLines, "s16")
QZ_MACHDATA QJL_BGSysVRAMBanks sZalnListVRAMConfig;
QZ_ASSET(QZ_GAME_CODE, "zaln_list_sZalnListVRAMConfig", sZalnListVRAMConfig, "s32*12")
QZ_MACHDATA ZalnListLCD sZalnListLCDConfig;
QZ_ASSET(QZ_GAME_CODE, "zaln_list_sZalnListLCDConfig", sZalnListLCDConfig, "s32*7")
QZ_MACHDATA ZalnListBGSetup sZalnListBGSetups[7];
QZ_ASSET(QZ_GAME_CODE, "zaln_list_sZalnListBGSetups", sZalnListBGSetups, "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
QZ_MACHDATA ClActSysSetup sZalnListClActSetup;
QZ_ASSET(QZ_GAME_CODE, "zaln_list_sZalnListClActSetup", sZalnListClActSetup, "s16*4,u8*4,u32,u16*6")

namespace {

enum : u32 {
  FONT_ARC = 23,
  MSG_ARC = 2,
  TASKS = 32,
  TASK_BYTES = 32,
  TEXT_COLOUR = 15808,
  WINDOW_CLEAR = 15,
  FONT_PALETTE_ARC = 23,
  FONT_PALETTE_FILE = 6,
  FONT_PALETTE_AT = 288,
  FRAME_CHARS = 1,
  FRAME_PALETTE = 8,
  // The eight entrants' colours sit in object palettes 6 to 13, one palette per bracket position.
  FIRST_PALETTE = 6,
  PALETTES = 8,
  ICON_MODEL_ARC = 48,
  ICON_CHARS = 4,
  ICON_VARIANT = 2,
  NO_RECORD = 255,
  SE_OUT = 2100,
  SE_BACK = 2102,
  SE_GROW = 2099,
  // These two index pairs in the position list, not pixels. Pair 45 reads entries 90 and 91, the
  // last two of the 92 that LoadPositions keeps.
  LABEL_OFFSET_LEFT = 44,
  LABEL_OFFSET_RIGHT = 45,
  // Actors 0 to 7 are the entrants, 8 to 15 their panels, and those from 16 on the bracket lines,
  // one per match.
  PANEL_ACTORS = 8,
  LINE_ACTORS = 16,
  MESSAGE_WINDOW = 2,
};

// The range of records each round walks through, indexed by round. Round 1 owns records 3 to 7,
// which is why ZalnList_NextStep lets it reach step 4, while the other two rounds stop at step 2.
constexpr u32 kFirstRecord[3] = {0, 3, 8};
constexpr u32 kLastRecord[3] = {2, 7, 10};

u32 Mode(const ZalnList *w) { return w->mode < 3 ? w->mode : 2; }
bool Left(u32 position) { return position < 4; }
// A position outside the bracket gives an empty mask, so it neither selects an entrant nor shifts
// out of range.
u32 Bit(u32 position) { return position < 8 ? 1u << position : 0; }

ClActor *Actor(ZalnList *w, u32 i) { return i < ZALN_LIST_ACTORS ? w->actors[i] : nullptr; }

// Offset 0 is the record of the current step and -1 the one just left. In round 1 at step 2,
// offset -1 gives 3 + 2 - 1 = record 4. The result is held to the round's last record at the top,
// but only to record 0 at the bottom, so -1 is meant for use after a step has been taken.
ZalnListLine *Record(ZalnList *w, s32 offset) {
  const u32 m = Mode(w);
  s32 r = (s32)(kFirstRecord[m] + w->step) + offset;
  if (r > (s32)kLastRecord[m]) r = (s32)kLastRecord[m];
  if (r < 0) r = 0;
  return &w->lines[r];
}

// Accepts null because actors are missing when their resources failed to load or the table ended
// early.
void SetSequence(ClActor *a, u32 seq) {
  if (!a) return;
  ClActor_SetSequence(a, (u16)seq);
  ClActor_SetAutoAnim(a, TRUE);
}

const QJL_StrBuf *EntrantName(const ZalnList *w, u32 i) { return i < ZALN_ENTRANTS ? w->param->entrants[i].name : nullptr; }

}  // namespace

// ---------------------------------------------------------------- graphics

static void ZalnListBG_Init(ZalnListGraphic *g) {
  // The layer system and the window allocator must exist before the first layer is created;
  // ZalnListBG_Free takes them down in the reverse order.
  QJL_BGSysCreate(g->heapId);
  BmpWin_InitAllocator(g->heapId);
  QJL_BGSysSetLCDConfig(&sZalnListLCDConfig.lcd);
  g->layersMade = 0;
  for (u32 i = 0; i < 7; i++) {
    const ZalnListBGSetup &s = sZalnListBGSetups[i];
    if (s.frame >= 8) continue;
    if (!QJL_BGSysCreateBG(s.frame, &s.header, s.mode)) continue;
    // The bit is the row in the set-up table, not the frame number. It records which layers were
    // really made, so that freeing leaves alone those that were skipped or failed.
    g->layersMade |= 1u << i;
    QJL_BGSysClearScr(s.frame);
    QJL_BGSysSetBGEnabled(s.frame, s.enabled ? TRUE : FALSE);
  }
}

static void ZalnListBG_Free(ZalnListGraphic *g) {
  for (u32 i = 0; i < 7; i++) {
    if (!(g->layersMade >> i & 1)) continue;
    QJL_BGSysSetBGEnabled(sZalnListBGSetups[i].frame, FALSE);
    QJL_BGSysReleaseBG(sZalnListBGSetups[i].frame);
  }
  g->layersMade = 0;
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
}

static void ZalnListBG_Update(ZalnListGraphic *) {}
static void ZalnListBG_VBlank(ZalnListGraphic *) { QJL_BGSysUpdate(); }

static void ZalnListClAct_Init(ZalnListGraphic *g) {
  ClActSys_Create(&sZalnListClActSetup, &sZalnListVRAMConfig, g->heapId);
  g->unit = ClActUnit_Create(128, 0, g->heapId);
  if (g->unit) ClActUnit_UseSystemRenderer(g->unit);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
}

static void ZalnListClAct_Free(ZalnListGraphic *g) {
  if (g->unit) ClActUnit_Delete(g->unit);
  g->unit = nullptr;
  ClActSys_Delete();
}

static void ZalnListClAct_Update(ZalnListGraphic *) { ClActSys_Draw(); }
static void ZalnListClAct_VBlank(ZalnListGraphic *) { ClActSys_VBlank(); }
static ClActUnit *ZalnListClAct_GetUnit(ZalnListGraphic *g) { return g->unit; }

// Both transfers run in the vertical blank, when the display is not reading video memory. The
// drawing that prepares them is done in the main loop through ZalnListGraphic_Update.
static void ZalnListGraphic_VBlank(QJL_TCB *, void *work) {
  ZalnListGraphic *g = (ZalnListGraphic *)work;
  ZalnListBG_VBlank(g);
  ZalnListClAct_VBlank(g);
}

static void DisplayOff() {
  G2_BlendNone();
  G2S_BlendNone();
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
}

ZalnListGraphic *ZalnListGraphic_Create(u32 layout, HeapID heap) {
  auto *g = (ZalnListGraphic *)QJL_HeapAlloc(heap, sizeof(ZalnListGraphic), TRUE);
  g->heapId = heap;
  DisplayOff();
  // Background memory of both engines is wiped before the layers exist, so no tiles of an earlier
  // screen show through where this one loads nothing.
  std::memset(s_HW_BG_VRAM, 0, sizeof s_HW_BG_VRAM);
  std::memset(s_HW_DB_BG_VRAM, 0, sizeof s_HW_DB_BG_VRAM);
  QJL_BGSysSetVRAMBanks(&sZalnListVRAMConfig);
  QJL_BGSysSetDisplayLayout(layout);
  QJL_BGSysEnableEngines();
  // Both engines start with no planes enabled. ZalnListBG_Init and ZalnListClAct_Init then switch
  // on the ones they have set up.
  QJL_BGSysSetEnabledBGsA(0);
  QJL_BGSysSetEnabledBGsB(0);
  QJL_TextRndInitColorIndexLUT();
  ZalnListBG_Init(g);
  ZalnListClAct_Init(g);
  // Added last because the callback touches the layer and actor systems, which have to be running
  // by the first vertical blank.
  g->vblank = QJL_VBlankTCBAdd(ZalnListGraphic_VBlank, g, 0);
  return g;
}

void ZalnListGraphic_Free(ZalnListGraphic *g) {
  if (!g) return;
  // The callback has to go before the systems it updates are freed. The rest undoes
  // ZalnListGraphic_Create in reverse.
  if (g->vblank) QJL_TCBRemove(g->vblank);
  ZalnListClAct_Free(g);
  ZalnListBG_Free(g);
  QJL_TextRndResetColorIndexLUT();
  DisplayOff();
  QJL_HeapFree(g);
}

void ZalnListGraphic_Update(ZalnListGraphic *g) {
  ZalnListBG_Update(g);
  ZalnListClAct_Update(g);
}

void ZalnListGraphic_Begin3D(ZalnListGraphic *) {}
void ZalnListGraphic_End3D(ZalnListGraphic *) {}
ClActUnit *ZalnListGraphic_GetClActUnit(ZalnListGraphic *g) { return g ? ZalnListClAct_GetUnit(g) : nullptr; }

// ---------------------------------------------------------------- the view

static void ZalnList_LoadBG(ZalnList *w) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ZALN_LIST_ARC, w->heapId);
  if (!arc) return;
  // Sizes are in bytes: 160 is five palettes of 16 colours for the main engine, 96 is three for
  // the sub engine.
  QJL_G2DIOLoadArcVCLRDefault(arc, 1, G2DIO_PLTT_MAIN_BG, 0, 160, w->heapId);
  QJL_G2DIOLoadArcVCLRDefault(arc, 0, G2DIO_PLTT_SUB_BG, 0, 96, w->heapId);
  // The first set puts characters from member 3 and a screen from member 7 on frame 6, then a
  // screen from member 8 on frame 5. Characters are loaded through the first frame only. If that
  // frame is missing the whole set is skipped, the second screen included.
  const u32 sets[2][5] = {{3, 6, 7, 8, 5}, {4, 3, 9, 10, 2}};  // characters, frame, screen, screen, frame
  for (const auto &s : sets) {
    if (!QJL_BGSysIsScrHeapExists(s[1])) continue;
    QJL_BGSysLoadArcVCGRStatic(arc, s[0], s[1], 0, 0, FALSE, w->heapId);
    QJL_G2DIOLoadVSCRSync(arc, s[2], s[1], 0, 0, 0, FALSE, w->heapId);
    if (QJL_BGSysIsScrHeapExists(s[4])) QJL_G2DIOLoadVSCRSync(arc, s[3], s[4], 0, 0, 0, FALSE, w->heapId);
  }
  QJL_ArcToolFree(arc);
}

static void ZalnList_Stub(ZalnList *) {}

// The list is flat: pair k has its x at 2k and its y at 2k + 1. An index past the loaded part
// gives 0, so a short or missing list puts things at the origin instead of reading beyond the
// data.
u32 ZalnList_GetPosition(const ZalnList *w, u32 index) {
  if (index >= ZALN_LIST_POSITIONS || index >= w->positionCount) return 0;
  return w->positions[index];
}

static void LoadPositions(ZalnList *w) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ZALN_LIST_ARC, w->heapId);
  if (!arc) return;
  u32 length = 0;
  // A shorter member reads 0 past its end; a longer one is cut at 92.
  u16 *data = (u16 *)QJL_ArcToolReadHeapNewLZGetLen(arc, 12, FALSE, w->heapId, &length);
  QJL_ArcToolFree(arc);
  if (!data) return;
  // The buffer now belongs to the view and is released in ZalnList_FreeView. On a failed load the
  // pointer stays null and the count 0, which ZalnList_GetPosition answers with 0.
  w->positions = data;
  w->positionCount = length / 2 < ZALN_LIST_POSITIONS ? length / 2 : (u32)ZALN_LIST_POSITIONS;
}

static void ZalnList_CreateWindows(ZalnList *w) {
  for (u32 i = 0; i < ZALN_LIST_WINDOWS; i++) {
    const u8 *r = sZalnListWindows + 6 * i;
    if (r[0] == 255) break;
    // A row with an unusable frame or a zero size leaves its slot null. The indices of later
    // windows do not move, which matters because window 2 is the message window by number.
    if (r[0] >= 8 || !QJL_BGSysIsScrHeapExists(r[0]) || !r[3] || !r[4]) continue;
    w->windows[i] = BmpWin_CreateDynamic(r[0], r[1], r[2], r[3], r[4], r[5], 0);
    if (w->windows[i]) QJL_BitmapFill(BmpWin_GetBitmap(w->windows[i]), 0);
  }
}

static void Print(ZalnList *w, u32 window, const QJL_StrBuf *text) {
  if (window >= ZALN_LIST_WINDOWS || !w->windows[window] || !text) return;
  PrintQueue_PrintColor(w->queue, BmpWin_GetBitmap(w->windows[window]), 0, 0, text, w->font, TEXT_COLOUR);
  // The text is only queued here. The flag tells ZalnList_FlushWindows to send the window's
  // characters once the queue has finished with this bitmap.
  w->windowPending[window] = 1;
}

// The map can go up at once, as the window is blank until its characters follow from
// ZalnList_FlushWindows.
static void ZalnList_PrintTitle(ZalnList *w, u32 window, const QJL_StrBuf *text) {
  Print(w, window, text);
  if (w->windows[window]) BmpWin_FlushMap(w->windows[window]);
}

static void ZalnList_LoadObjResources(ZalnList *w) {
  // -1 means not loaded, as 0 can be a real handle. Slot 0 holds the palette, 1 the characters and
  // 2 the cells and animations; the creating and freeing code relies on that order.
  for (s32 &r : w->objRes) r = -1;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ZALN_LIST_ARC, w->heapId);
  if (!arc) return;
  const u16 *o = sZalnListObjRes;
  w->objRes[0] = ClActSys_LoadPlttRange(arc, o[0], CLACT_VRAM_MAIN, o[2], o[1], o[3], w->heapId);
  w->objRes[1] = ClActSys_LoadChars(arc, o[4], FALSE, CLACT_VRAM_MAIN, w->heapId);
  w->objRes[2] = ClActSys_LoadCellAnims(arc, o[8], o[12], w->heapId);
  QJL_ArcToolFree(arc);
}

// Bit 0 starts automatic animation; bits 1 and 2 set flips 1 and 0. A value of 5 therefore
// animates the actor and sets flip 0 only.
static void ZalnList_SetActorAnim(ClActor *a, u32 flags) {
  if (!a) return;
  ClActor_SetAutoAnim(a, (flags & 1) ? TRUE : FALSE);
  ClActor_SetFlip(a, 1, (flags & 2) ? TRUE : FALSE);
  ClActor_SetFlip(a, 0, (flags & 4) ? TRUE : FALSE);
}

static void ZalnList_CreateActors(ZalnList *w) {
  ClActUnit *unit = ZalnListGraphic_GetClActUnit(w->graphic);
  // An actor needs all three resources. If one is missing none is created, and the rest of the
  // screen works through null checks.
  if (!unit || w->objRes[0] < 0 || w->objRes[1] < 0 || w->objRes[2] < 0) return;
  for (u32 i = 0; i < ZALN_LIST_ACTORS; i++) {
    const u8 *r = sZalnListActors + 8 * i;
    if (r[0] == 255) break;
    // Byte 6 names a position pair; byte 3 must be exactly 1 for the actor to start visible.
    const u32 k = r[6];
    const ClActorSetup s = {(s16)ZalnList_GetPosition(w, 2 * k), (s16)ZalnList_GetPosition(w, 2 * k + 1), r[0], r[1],
                            r[2]};
    w->actors[i] = ClActor_Create(unit, (u16)w->objRes[1], (u16)w->objRes[0], (u16)w->objRes[2], &s, CLACT_VRAM_MAIN,
                                  w->heapId);
    if (!w->actors[i]) continue;
    ClActor_SetVisible(w->actors[i], r[3] == 1);
    ZalnList_SetActorAnim(w->actors[i], r[5]);
  }
}

// Each label is a bitmap shown as an object, and label i carries the name of entrant i. Must run
// after ZalnList_LoadObjResources, whose palette it uses. The bitmap is owned by the view, not by
// the label, so ZalnList_FreeObjects releases both.
static void ZalnList_CreateNameActors(ZalnList *w) {
  if (!w->bmpOam || w->objRes[0] < 0) return;
  for (u32 i = 0; i < ZALN_LIST_LABELS; i++) {
    const u8 *r = sZalnListNames + 8 * i;
    if (r[0] == 255) break;
    if (!r[0] || !r[1]) continue;
    w->labelBitmaps[i] = QJL_BitmapCreate(r[0], r[1], 0x20, w->heapId);
    const u32 k = r[6];
    BmpOamActorDesc d{};
    d.bitmap = w->labelBitmaps[i];
    d.x = (s16)ZalnList_GetPosition(w, 2 * k);
    d.y = (s16)ZalnList_GetPosition(w, 2 * k + 1);
    d.paletteRes = (u32)w->objRes[0];
    d.softPriority = r[2];
    d.bgPriority = r[3];
    d.surface = CLACT_VRAM_MAIN;
    w->labels[i] = BmpOam_ActorAdd(w->bmpOam, &d);
    if (w->labels[i] && !r[4]) BmpOam_ActorSetDrawEnable(w->labels[i], FALSE);
  }
}

static void ZalnList_CreateTrainerActors(ZalnList *w) {
  ClActUnit *unit = ZalnListGraphic_GetClActUnit(w->graphic);
  for (s32 &r : w->iconRes) r = -1;
  if (!unit) return;
  QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), w->heapId);
  if (!ui) return;
  w->iconRes[1] = ClActSys_LoadChars(ui, AppMenuCommon_GetMModelIconCharFile(), FALSE, CLACT_VRAM_MAIN, w->heapId);
  w->iconRes[2] = ClActSys_LoadCellAnims(ui, AppMenuCommon_GetMModelIconCellFile(ICON_VARIANT),
                                         AppMenuCommon_GetMModelIconAnimFile(ICON_VARIANT), w->heapId);
  // All icons share the one palette load, so the slot is taken from the first row alone. With an
  // empty table it falls back to slot 0. Each slot is 32 bytes, so slot 3 would load at byte 96.
  const u8 slot = sZalnListTrainers[0] == 255 ? 0 : sZalnListTrainers[2];
  w->iconRes[0] = ClActSys_LoadPlttRange(ui, AppMenuCommon_GetMModelIconPaletteFile(), CLACT_VRAM_MAIN, slot * 32u, 0, 1,
                                         w->heapId);
  QJL_ArcToolFree(ui);
  if (w->iconRes[0] < 0 || w->iconRes[1] < 0 || w->iconRes[2] < 0) return;
  for (u32 i = 0; i < ZALN_LIST_ICONS; i++) {
    const u8 *r = sZalnListTrainers + 6 * i;
    if (r[0] == 255) break;
    const u32 k = r[3];
    const ClActorSetup s = {(s16)ZalnList_GetPosition(w, 2 * k), (s16)ZalnList_GetPosition(w, 2 * k + 1), 0, r[4], 0};
    ClActor *a = ClActor_Create(unit, (u16)w->iconRes[1], (u16)w->iconRes[0], (u16)w->iconRes[2], &s, CLACT_VRAM_MAIN,
                                w->heapId);
    w->icons[i] = a;
    if (!a) continue;
    w->iconCount++;
    const ZalnSetupEntrant &e = w->param->entrants[i];
    // The actors are created from a common model icon, then each gets its own entrant's texture of
    // 4 by 4 characters. Row i of the table must therefore stand for entrant i.
    VsbtxToClwk_LoadTexture(a, ICON_MODEL_ARC, e.textureResource, e.textureIndex, ICON_CHARS, ICON_CHARS, 0,
                            CLACT_VRAM_MAIN, w->heapId);
    ClActor_SetPriority(a, r[4]);
  }
}

static void ZalnList_SavePalettes(ZalnList *w) {
  // Copies object palettes 6 to 13, 256 bytes, as they stand in palette memory. This has to follow
  // the palette loads of the objects and icons, or the saved colours would not be those on screen.
  // The originals fill entries 0 to 127 and the grey versions 128 to 255.
  std::memcpy(w->savedPalettes, s_HW_OBJ_PLTT + FIRST_PALETTE * 32, PALETTES * 32);
  for (u32 i = 0; i < PALETTES; i++) ZalnList_MakeGrayPalette(w, i);
}

static void ZalnList_InitObjects(ZalnList *w) {
  ZalnList_LoadObjResources(w);
  ZalnList_CreateActors(w);
  if (ClActUnit *unit = ZalnListGraphic_GetClActUnit(w->graphic)) w->bmpOam = BmpOam_Init(w->heapId, unit);
  ZalnList_CreateNameActors(w);
  ZalnList_CreateTrainerActors(w);
  ZalnList_SavePalettes(w);
  QJL_NetSetIconScreen(0, w->heapId);
}

// Averages the three 5-bit channels and writes the mean back to each. 1057 is 1 + 32 + 1024, one
// copy per channel. For red 31, green 10 and blue 4 the mean is 45 / 3 = 15, and 15 * 1057 =
// 15855. Bit 15 is dropped.
void ZalnList_MakeGrayPalette(ZalnList *w, u32 position) {
  if (position >= PALETTES) return;
  for (u32 c = 0; c < 16; c++) {
    const u16 colour = w->savedPalettes[position * 16 + c];
    const u32 grey = ((colour & 31) + (colour >> 5 & 31) + (colour >> 10 & 31)) / 3;
    w->savedPalettes[128 + position * 16 + c] = (u16)(grey * 1057);
  }
}

// The transfer waits for the next vertical blank, like the engine's others.
static void ZalnList_SetPaletteGray(ZalnList *w, s32 position, u32 palette, BOOL restore) {
  // A negative position brings back the original colours of all eight entrants in one transfer and
  // clears the record of who is grey.
  if (position < 0) {
    QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_OBJ_PLTT_MAIN, palette * 32, w->savedPalettes, PALETTES * 32);
    w->paletteShown = 0;
    return;
  }
  if (position >= (s32)PALETTES) return;
  // For position 3 with palette 6 the grey colours come from entry 128 + 48 = 176 and go to
  // palette 9, at byte 288.
  const u16 *src = w->savedPalettes + (restore ? 0 : 128) + position * 16;
  QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_OBJ_PLTT_MAIN, (palette + (u32)position) * 32, src, 32);
  if (restore) w->paletteShown &= ~Bit((u32)position);
  else w->paletteShown |= Bit((u32)position);
}

// Builds the records that the steps walk through. Records 0 to 2 serve round 0, 3 to 6 the first
// four matches, 7 the player's next match, 8 and 9 the two matches after those, and 10 the last
// pairing. It needs playerPos, so ZalnList_InitEntrants finds the player first.
void ZalnList_InitMatches(ZalnList *w) {
  for (ZalnListLine &l : w->lines) l = {0, 0, 255, 0, 0, 0, 0, 0};
  const ZalnSetup *p = w->param;
  const u32 m = Mode(w);
  if (m == 0) {
    w->lines[0].mask = 0;
    // The player's pair is the even position and the odd one after it. For position 5 that is 4
    // and 5, and the mask becomes 255 - 16 - 32 = 207: everyone but that pair slides back, leaving
    // the two standing out for the closing message.
    const u32 pp = w->playerPos;
    const u32 first = pp % 2 ? pp - 1 : pp, second = first + 1;
    w->lines[2].first = (u8)first;
    w->lines[2].second = (u8)second;
    w->lines[2].mask = (u8)(255 & ~(Bit(first) | Bit(second)));
    return;
  }
  for (u32 k = 0; k < 4; k++) {
    ZalnListLine &l = w->lines[3 + k];
    // Match k is between neighbours 2k and 2k + 1. For k = 2 with firstWon not 1, entrant 5 wins,
    // 4 loses, side is 1 and the mask is 16 + 32 = 48.
    const u32 a = 2 * k, b = 2 * k + 1;
    const bool upper = p->matches[k].firstWon == 1;
    l.winner = (u8)(upper ? a : b);
    l.loser = (u8)(upper ? b : a);
    l.side = upper ? 0 : 1;
    l.mask = (u8)(Bit(a) | Bit(b));
    l.match = (u8)k;
    l.base = p->matches[k].scoreValue;
    l.first = (u8)a;
    l.second = (u8)b;
  }
  // The player's half decides which two winners meet: records 3 and 4 for positions 0 to 3,
  // records 5 and 6 for the others.
  const u32 semi = w->playerPos < 4 ? 3 : 5;
  ZalnListLine &s = w->lines[7];
  s.first = w->lines[semi].winner;
  s.second = w->lines[semi + 1].winner;
  s.mask = (u8)(Bit(s.first) | Bit(s.second));
  s.base = 3;
  if (m != 2) return;
  for (u32 k = 0; k < 2; k++) {
    ZalnListLine &l = w->lines[8 + k];
    // These pairings come from the winners stored in records 3 to 6, so the loop above has to be
    // complete. For k = 1 they are the winners of records 5 and 6.
    const u32 a = w->lines[3 + 2 * k].winner, b = w->lines[4 + 2 * k].winner;
    const bool upper = p->matches[4 + k].firstWon == 1;
    l.winner = (u8)(upper ? a : b);
    l.loser = (u8)(upper ? b : a);
    l.side = upper ? 0 : 1;
    l.mask = (u8)(Bit(a) | Bit(b));
    l.match = (u8)(4 + k);
    l.base = p->matches[4 + k].scoreValue;
    l.first = (u8)a;
    l.second = (u8)b;
  }
  ZalnListLine &f = w->lines[10];
  f.first = w->lines[8].winner;
  f.second = w->lines[9].winner;
  f.mask = (u8)(Bit(f.first) | Bit(f.second));
  f.base = 4;
}

// Reads a record by byte number, so the callers depend on the field order of ZalnListLine: they
// take 0 as loser, 1 as winner, 3 as match and 4 as side. Adding or moving a field there changes
// what they get.
u32 ZalnList_GetMatchValue(const ZalnList *w, u32 byte, s32 offset) {
  const ZalnListLine *l = Record(const_cast<ZalnList *>(w), offset);
  const u8 *b = (const u8 *)l;
  return byte < 8 ? b[byte] : 0;
}

// Picks four different values for the follow-up messages so that the matches do not repeat a
// phrase. Draws of 2, 2, 4, 0, 1 give the order 2, 4, 0, 1.
void ZalnList_ShuffleLines(ZalnList *w) {
  for (s8 &v : w->lineOrder) v = -1;
  u32 held = 0;
  // The cap on draws keeps a generator that repeats itself from hanging the screen; the plain
  // order 0 to 3 is used if fewer than four values turn up.
  for (u32 draw = 0; draw < 128 && held < 4; draw++) {
    const s8 v = (s8)QJL_RandomLC(5);
    bool seen = false;
    for (u32 i = 0; i < held; i++) seen = seen || w->lineOrder[i] == v;
    if (!seen) w->lineOrder[held++] = v;
  }
  if (held < 4)
    for (u32 i = 0; i < 4; i++) w->lineOrder[i] = (s8)i;
  w->followIndex = 0;
}

static void ZalnList_InitEntrants(ZalnList *w) {
  bool found = false;
  for (u32 i = 0; i < ZALN_ENTRANTS; i++) {
    const ZalnSetupEntrant &e = w->param->entrants[i];
    const u32 female = e.sex == 1 ? 1 : 0;
    // The panel's sequence combines column and sex: 2 or 3 on the left, 6 or 7 on the right. The
    // label's palette offset follows the same choice.
    SetSequence(Actor(w, PANEL_ACTORS + i), (Left(i) ? 2 : 6) + female);
    if (w->labels[i]) BmpOam_ActorSetPaletteOffset(w->labels[i], female);
    // The first entrant flagged as player counts; with none flagged playerPos stays 0.
    if (!found && e.isPlayer == 1) {
      w->playerPos = i;
      found = true;
    }
  }
  ZalnList_InitMatches(w);
  // The first slide runs before any call of MaskFromRecord in rounds 1 and 2, so the mask of the
  // opening record has to be set here.
  w->mask = w->lines[kFirstRecord[Mode(w)]].mask;
  ZalnList_ShuffleLines(w);
}

static void ZalnList_ClearMessage(ZalnList *w) {
  BmpWin *win = w->windows[MESSAGE_WINDOW];
  if (!win) return;
  QJL_BitmapFill(BmpWin_GetBitmap(win), WINDOW_CLEAR);
  BmpWin_FlushChar(win);
}

static void ZalnList_InitView(ZalnList *w) {
  ZalnList_Stub(w);
  w->string = QJL_StrBufCreate(ZALN_LIST_STRING_CHARS, w->heapId);
  w->words = QJL_WordSetSystemCreate(2, ZALN_LIST_STRING_CHARS, w->heapId);
  w->mode = w->param->stage;
  if (w->mode > 2) {
    std::fprintf(stderr, "qzport: tournament list: mode %u is none of the three rounds; the last one plays\n", w->mode);
    w->mode = 2;
  }
  w->state = w->step = w->playerPos = w->mask = w->msgFlags = w->followIndex = 0;
  for (s8 &v : w->lineOrder) v = -1;
  w->timers[0] = w->timers[1] = 0;
  // Positions come before the objects, since actors and labels are placed from them when created.
  LoadPositions(w);
  ZalnList_CreateWindows(w);
  ZalnList_PrintTitle(w, 0, w->param->tournamentName);
  ZalnList_PrintTitle(w, 1, w->param->styleName);
  ZalnList_InitObjects(w);
  for (u32 i = 0; i < ZALN_LIST_LABELS; i++) {
    if (!w->labelBitmaps[i]) continue;
    // Unlike the windows, the names are finished here: the loop runs the queue until this bitmap
    // is done, because BmpOam_ActorBmpTrans sends the bitmap as it is at that moment.
    QJL_BitmapFill(w->labelBitmaps[i], 0);
    if (const QJL_StrBuf *name = EntrantName(w, i))
      PrintQueue_PrintColor(w->queue, w->labelBitmaps[i], 0, 0, name, w->font, TEXT_COLOUR);
    while (PrintQueue_IsBitmapPending(w->queue, w->labelBitmaps[i])) PrintQueue_Main(w->queue);
    if (w->labels[i]) BmpOam_ActorBmpTrans(w->labels[i]);
  }
  ZalnList_InitEntrants(w);
  // Byte 288 is palette 9 of the main background, right after palette 8, which the message
  // window's frame uses.
  QJL_BGSysLoadVCLRDefault(FONT_PALETTE_ARC, FONT_PALETTE_FILE, G2DIO_PLTT_MAIN_BG, FONT_PALETTE_AT, 32, w->heapId);
  if (w->windows[MESSAGE_WINDOW]) BmpWin_DrawFrame(w->windows[MESSAGE_WINDOW], TRUE, FRAME_CHARS, FRAME_PALETTE);
  ZalnList_ClearMessage(w);
  AppPrintsysCommon_Init(&w->printsys, PRINTSYS_KEYS);
  w->cursor = KeyCursor_Create(15, TRUE, FALSE, w->heapId);
}

// The actors go before the characters, palette and cells they were created from. Handles return to
// -1, so another call finds nothing to free.
static void ZalnList_FreeTrainerActors(ZalnList *w) {
  for (ClActor *&a : w->icons)
    if (a) ClActor_Delete(a), a = nullptr;
  w->iconCount = 0;
  if (w->iconRes[1] >= 0) ClActSys_FreeChars((u32)w->iconRes[1]);
  if (w->iconRes[0] >= 0) ClActSys_FreePltt((u32)w->iconRes[0]);
  if (w->iconRes[2] >= 0) ClActSys_FreeCellAnims((u32)w->iconRes[2]);
  for (s32 &r : w->iconRes) r = -1;
}

static void ZalnList_FreeWindows(ZalnList *w) {
  // The stream was created on the message window, so it has to go before the windows do.
  if (w->stream) PrintStream_Delete(w->stream);
  w->stream = nullptr;
  for (BmpWin *&b : w->windows) {
    if (!b) continue;
    while (PrintQueue_IsBitmapPending(w->queue, BmpWin_GetBitmap(b))) PrintQueue_Main(w->queue);
    // A bitmap still in the print queue must not be freed, hence the loop above that runs the
    // queue dry for it. The queue itself therefore has to outlive this function.
    BmpWin_Free(b);
    b = nullptr;
  }
  if (w->string) QJL_StrBufFree(w->string);
  if (w->words) QJL_WordSetSystemFree(w->words);
  if (w->cursor) KeyCursor_Free(w->cursor);
  w->string = nullptr;
  w->words = nullptr;
  w->cursor = nullptr;
}

static void ZalnList_FreeObjects(ZalnList *w) {
  for (ClActor *&a : w->actors)
    if (a) ClActor_Delete(a), a = nullptr;
  if (w->objRes[1] >= 0) ClActSys_FreeChars((u32)w->objRes[1]);
  if (w->objRes[0] >= 0) ClActSys_FreePltt((u32)w->objRes[0]);
  if (w->objRes[2] >= 0) ClActSys_FreeCellAnims((u32)w->objRes[2]);
  for (s32 &r : w->objRes) r = -1;
  for (u32 i = 0; i < ZALN_LIST_LABELS; i++) {
    if (w->labels[i]) BmpOam_ActorDel(w->labels[i]);
    if (w->labelBitmaps[i]) QJL_BitmapFree(w->labelBitmaps[i]);
    w->labels[i] = nullptr;
    w->labelBitmaps[i] = nullptr;
  }
  // The labels were added to this system, so it is closed only after each of them has been
  // removed.
  if (w->bmpOam) BmpOam_Exit(w->bmpOam);
  w->bmpOam = nullptr;
}

static void ZalnList_FreeView(ZalnList *w) {
  if (w->positions) QJL_HeapFree(w->positions);
  w->positions = nullptr;
  w->positionCount = 0;
  ZalnList_FreeWindows(w);
  ZalnList_FreeObjects(w);
}

// ---------------------------------------------------------------- messages

u32 ZalnList_GetMessage(ZalnList *w) {
  // Chooses the message row for the round and also sets msgFlags, which later calls depend on.
  // Rounds 1 and 2 get flags 0 before their last step, and that is what lets
  // ZalnList_UpdateMessage add a second message.
  const u32 m = Mode(w);
  const u8 *row = sZalnListMessages + 4 * m;
  const bool last = ZalnList_IsLastStep(w);
  if (m == 0 && w->step == 0) return w->msgFlags = 5, row[2];
  if (m == 0 && w->step == 1) return w->msgFlags = 9, row[3];
  if (last) return w->msgFlags = 17, row[1];
  w->msgFlags = m == 0 ? 1 : 0;
  return row[0];
}

static void StartPrint(ZalnList *w, u32 number) {
  BmpWin *win = w->windows[MESSAGE_WINDOW];
  const ZalnListLine *l = Record(w, 0);
  const bool titles = (Mode(w) == 0 && (w->msgFlags & (ZALN_LIST_MSG_INTRO_A | ZALN_LIST_MSG_INTRO_B))) ||
                      (w->msgFlags & ZALN_LIST_MSG_CLOSING);
  const QJL_StrBuf *a = titles ? w->param->tournamentName : EntrantName(w, l->first);
  const QJL_StrBuf *b = titles ? w->param->styleName : EntrantName(w, l->second);
  if (!titles && (w->msgFlags & ZALN_LIST_MSG_FOLLOWED)) a = EntrantName(w, l->winner);
  if (a) QJL_WordSetSetStrbuf(w->words, 0, a, 0, TRUE);
  if (b) QJL_WordSetSetStrbuf(w->words, 1, b, 0, TRUE);
  // The old stream goes first, because the string it was created with is about to be rewritten.
  if (w->stream) PrintStream_Delete(w->stream);
  w->stream = nullptr;
  QJL_StrBufClear(w->string);
  QJL_StrBuf *text = QJL_StrBufCreate(ZALN_LIST_STRING_CHARS, w->heapId);
  if (w->msg) QJL_MsgDataLoadStrbuf(w->msg, number, text);
  QJL_WordSetFormatStrbuf(w->words, w->string, text);
  QJL_StrBufFree(text);
  if (win) {
    w->stream = PrintStream_Create(win, 0, 0, w->string, w->font, TextSpeed_GetCurrentWait(), w->tasks, 0, w->heapId,
                                   WINDOW_CLEAR);
    BmpWin_FlushMap(win);
  }
}

static void ZalnList_PrintMessage(ZalnList *w, u32 number) {
  StartPrint(w, number);
  // Without a window there is nothing to wait for; the message counts as shown.
  if (!w->stream) w->msgFlags |= ZALN_LIST_MSG_NO_FOLLOW | ZALN_LIST_MSG_FOLLOWED;
}

// Returns TRUE while the caller must keep waiting. When the first message ends without the
// no-follow flag, it starts the follow-up and goes on waiting for that.
static BOOL ZalnList_UpdateMessage(ZalnList *w) {
  if (!w->stream) return FALSE;
  if (w->cursor && w->windows[MESSAGE_WINDOW]) KeyCursor_Update(w->cursor, w->stream, w->windows[MESSAGE_WINDOW]);
  if (!AppPrintsysCommon_Update(&w->printsys, w->stream)) return TRUE;
  if (w->msgFlags & ZALN_LIST_MSG_NO_FOLLOW) return FALSE;
  // Set before StartPrint, which reads the followed flag to put the winner's name in word 0.
  w->msgFlags |= ZALN_LIST_MSG_NO_FOLLOW | ZALN_LIST_MSG_FOLLOWED;
  ZalnList_ClearMessage(w);
  const s8 entry = w->lineOrder[w->followIndex < 4 ? w->followIndex : 3];
  // With a base of 20 and a drawn entry of 2, message 22 is printed.
  StartPrint(w, Record(w, 0)->base + (u32)(entry < 0 ? 0 : entry));
  if (w->followIndex < 3) w->followIndex++;
  return TRUE;
}

static void PrintCurrent(ZalnList *w) { ZalnList_PrintMessage(w, ZalnList_GetMessage(w)); }

// ---------------------------------------------------------------- steps, slides and lines

BOOL ZalnList_NextStep(ZalnList *w) {
  const u32 limit = Mode(w) == 1 ? 4 : 2;
  if (w->step >= limit) return TRUE;
  w->step++;
  return w->step >= limit;
}

BOOL ZalnList_IsLastStep(const ZalnList *w) { return w->step >= (Mode(w) == 1 ? 4u : 2u); }

// Positions are kept in hundredths to hold fractions of a pixel. From 10 to 110 in 8 frames the
// step is 10000 / 8 = 1250, starting at 1000. With 0 frames the whole distance is one step.
void ZalnList_StartSlide(ZalnListSlide *s, s16 from, s16 to, u32 frames) {
  s->from = from;
  s->to = to;
  s->flags = ZALN_LIST_SLIDE_ACTIVE;
  s->step = frames ? ((s32)to - from) * 100 / (s32)frames : ((s32)to - from) * 100;
  s->pos = from * 100;
}

s32 ZalnList_UpdateSlide(ZalnListSlide *s) {
  if (s->flags & ZALN_LIST_SLIDE_DONE) return s->to;
  s->pos += s->step;
  const s32 v = s->pos / 100;
  // Rounding down the step can cost one more update: 0 to 100 in 7 frames steps by 1428 and stands
  // at 99 after seven. The eighth passes the target, and the exact end value is returned.
  if ((s->step >= 0 && v >= s->to) || (s->step < 0 && v <= s->to)) {
    s->flags = ZALN_LIST_SLIDE_DONE;
    return s->to;
  }
  return v;
}

static void ZalnList_SlideColumns(ZalnList *w, u32 direction) {
  for (u32 c = 0; c < 2; c++) {
    const s16 rest = sZalnListColumnX[2 * c], out = sZalnListColumnX[2 * c + 1];
    ZalnList_StartSlide(&w->slides[c], direction == 0 ? rest : out, direction == 0 ? out : rest,
                        ZALN_LIST_SLIDE_FRAMES);
  }
}

static BOOL ZalnList_IsSliding(const ZalnList *w) {
  return (w->slides[0].flags & ZALN_LIST_SLIDE_DONE) ? FALSE : TRUE;
}

static void PlaceLabel(ZalnList *w, u32 i, s32 x, u32 pair) {
  if (!w->labels[i]) return;
  s16 ox, oy;
  BmpOam_ActorGetPos(w->labels[i], &ox, &oy);
  BmpOam_ActorSetPos(w->labels[i], (s16)(x + (s32)ZalnList_GetPosition(w, 2 * pair)), oy);
}

static void PlacePanel(ZalnList *w, u32 i, s32 x) {
  if (ClActor *a = Actor(w, PANEL_ACTORS + i)) ClActor_SetPosAxis(a, 0, (s16)x);
}

// Advances both slides by one frame, so it should run once per frame. Entrants outside the mask
// keep their place.
static void ZalnList_MoveColumns(ZalnList *w) {
  s32 x[2];
  for (u32 c = 0; c < 2; c++) x[c] = ZalnList_UpdateSlide(&w->slides[c]);
  for (u32 i = 0; i < ZALN_ENTRANTS; i++) {
    if (!(w->mask & Bit(i))) continue;
    const u32 c = Left(i) ? 0 : 1;
    PlacePanel(w, i, x[c]);
    PlaceLabel(w, i, x[c], c == 0 ? LABEL_OFFSET_LEFT : LABEL_OFFSET_RIGHT);
  }
}

static void ZalnList_PlaceEntrant(ZalnList *w, u32 i, u32 atRest) {
  const u32 c = Left(i) ? 0 : 1;
  const s32 x = sZalnListColumnX[2 * c + (atRest ? 0 : 1)];
  PlacePanel(w, i, x);
  PlaceLabel(w, i, x, LABEL_OFFSET_RIGHT);
}

static void ZalnList_SetActorVisible(ZalnList *w, u32 i, BOOL on) {
  if (ClActor *a = Actor(w, i)) ClActor_SetVisible(a, on);
}

static void ZalnList_ShowLine(ZalnList *w, u32 match, u32 complete, u32 side) {
  if (match >= 7) return;
  // Match 5 with side 1 reads from entry 44 and drives actor 21.
  const s16 *v = sZalnListLines + match * 8 + (side ? 4 : 0);
  ClActor *a = Actor(w, LINE_ACTORS + match);
  if (!a) return;
  SetSequence(a, (u16)(complete ? v[3] : v[2]));
  ClActor_SetVisible(a, TRUE);
  ClActor_SetFlip(a, 1, (v[1] & 2) ? TRUE : FALSE);
  ClActor_SetFlip(a, 0, (v[1] & 4) ? TRUE : FALSE);
  const u32 k = (u16)v[0];
  ClActor_SetPos(a, (s16)ZalnList_GetPosition(w, 2 * k), (s16)ZalnList_GetPosition(w, 2 * k + 1));
}

static void ZalnList_ShowLineJoint(ZalnList *w, u32 match, u32 side) {
  if (Mode(w) != 2) return;
  u32 line;
  if (match == 4) line = side == 0 ? 1 : 0;
  else if (match == 5) line = side ? 2 : 3;
  else return;
  SetSequence(Actor(w, LINE_ACTORS + line), 14);
}

static void ZalnList_ResetBracket(ZalnList *w) {
  for (u32 i = 0; i < ZALN_ENTRANTS; i++) SetSequence(Actor(w, i), Left(i) ? 0 : 4);
  // Restoring covers all eight palettes, so it must come before the losers of round 2 are greyed
  // below.
  ZalnList_SetPaletteGray(w, -1, FIRST_PALETTE, TRUE);
  for (u32 i = 0; i < 6; i++) ZalnList_SetActorVisible(w, LINE_ACTORS + i, FALSE);
  for (u32 i = 0; i < ZALN_ENTRANTS; i++) ZalnList_PlaceEntrant(w, i, 1);
  if (Mode(w) != 2) return;
  for (u32 k = 0; k < 4; k++) {
    const ZalnListLine &l = w->lines[3 + k];
    SetSequence(Actor(w, l.loser), k < 2 ? 1 : 5);
    ZalnList_SetPaletteGray(w, l.loser, FIRST_PALETTE, FALSE);
    ZalnList_ShowLine(w, l.match, 1, l.side);
  }
}

// A missing actor counts as finished, so the states that wait on an animation still move on.
static BOOL ZalnList_IsActorAnimating(ZalnList *w, u32 i) {
  ClActor *a = Actor(w, i);
  return a && ClActor_IsAnimActive(a);
}

static BOOL ZalnList_IsLineAnimating(ZalnList *w, u32 match) { return ZalnList_IsActorAnimating(w, LINE_ACTORS + match); }

static void ZalnList_SetTimer(ZalnList *w, u32 timer, s32 frames) { w->timers[timer & 1] = frames; }

// Stops at 0 and keeps returning TRUE from then on.
static BOOL ZalnList_TickTimer(ZalnList *w, u32 timer) {
  s32 &t = w->timers[timer & 1];
  if (t > 0) t--;
  return t == 0;
}

// ---------------------------------------------------------------- the presentation

static void SlideOut(ZalnList *w) {
  ZalnList_SlideColumns(w, 0);
  QJL_SndSEPlay(SE_OUT);
}

static void SlideBack(ZalnList *w) {
  ZalnList_SlideColumns(w, 1);
  ZalnList_ClearMessage(w);
  QJL_SndSEPlay(SE_BACK);
}

static void MaskFromRecord(ZalnList *w) { w->mask = Record(w, 0)->mask; }

// Runs one state per frame. Round 0 goes 0, 10, 100, 200, 310, 320. The others go 0, 100, 200 and
// then loop through 300, 400, 500, 510, 600 and 700, once for each result, until the last step's
// message has been read.
void ZalnList_SequenceStep(ZalnList *w) {
  const u32 m = Mode(w);
  switch (w->state) {
  case 0:
    ZalnList_SlideColumns(w, 0);
    ZalnList_ResetBracket(w);
    if (m == 0) {
      PrintCurrent(w);
      w->state = 10;
    } else {
      QJL_SndSEPlay(SE_OUT);
      w->state = 100;
    }
    break;
  case 10:
    if (ZalnList_UpdateMessage(w)) break;
    ZalnList_NextStep(w);
    MaskFromRecord(w);
    ZalnList_SlideColumns(w, 0);
    ZalnList_ClearMessage(w);
    QJL_SndSEPlay(SE_OUT);
    w->state = 100;
    break;
  case 100:
    ZalnList_MoveColumns(w);
    if (ZalnList_IsSliding(w)) break;
    PrintCurrent(w);
    w->state = 200;
    break;
  case 200:
    if (ZalnList_UpdateMessage(w)) break;
    if (m == 0) {
      ZalnList_NextStep(w);
      MaskFromRecord(w);
    }
    SlideBack(w);
    w->state = m == 0 ? 310 : 300;
    break;
  case 300: {
    ZalnList_MoveColumns(w);
    if (ZalnList_IsSliding(w)) break;
    // The step is taken only after the slide back has ended, as the mask still had to name the
    // returning pair. From here the finished match is at offset -1.
    ZalnList_NextStep(w);
    MaskFromRecord(w);
    const u32 loser = ZalnList_GetMatchValue(w, 0, -1);
    SetSequence(Actor(w, loser), Left(loser) ? 12 : 13);
    w->state = 400;
    break;
  }
  case 310:
    ZalnList_MoveColumns(w);
    if (ZalnList_IsSliding(w)) break;
    PrintCurrent(w);
    w->state = 320;
    break;
  case 320:
    if (ZalnList_UpdateMessage(w)) break;
    w->state = ZALN_LIST_FINISHED;
    break;
  case 400: {
    const u32 loser = ZalnList_GetMatchValue(w, 0, -1), winner = ZalnList_GetMatchValue(w, 1, -1);
    if (ZalnList_IsActorAnimating(w, loser)) break;
    ZalnList_SetPaletteGray(w, (s32)loser, FIRST_PALETTE, FALSE);
    SetSequence(Actor(w, loser), Left(loser) ? 1 : 5);
    // The timer runs alongside the growing line, giving a pause of at least 60 frames. If the line
    // takes 40, state 510 waits out the remaining 20.
    ZalnList_SetTimer(w, 1, 60);
    const u32 match = ZalnList_GetMatchValue(w, 3, -1), side = ZalnList_GetMatchValue(w, 4, -1);
    ZalnList_ShowLine(w, match, 0, side);
    ZalnList_ShowLineJoint(w, match, side);
    SetSequence(Actor(w, winner), Left(winner) ? 15 : 16);
    QJL_SndSEPlay(SE_GROW);
    w->state = 500;
    break;
  }
  case 500: {
    ZalnList_TickTimer(w, 1);
    const u32 match = ZalnList_GetMatchValue(w, 3, -1);
    if (ZalnList_IsLineAnimating(w, match)) break;
    ZalnList_ShowLine(w, match, 1, ZalnList_GetMatchValue(w, 4, -1));
    const u32 winner = ZalnList_GetMatchValue(w, 1, -1);
    SetSequence(Actor(w, winner), Left(winner) ? 0 : 4);
    QJL_SndPlayerStop(QJL_SndSeqGetPlayerIndex(SE_GROW));
    w->state = 510;
    break;
  }
  case 510:
    if (!ZalnList_TickTimer(w, 1)) break;
    SlideOut(w);
    w->state = 600;
    break;
  case 600:
    ZalnList_MoveColumns(w);
    if (ZalnList_IsSliding(w)) break;
    PrintCurrent(w);
    w->state = 700;
    break;
  case 700:
    if (ZalnList_UpdateMessage(w)) break;
    if (ZalnList_IsLastStep(w)) {
      w->state = ZALN_LIST_FINISHED;
      break;
    }
    SlideBack(w);
    w->state = 300;
    break;
  default: break;
  }
}

static void ZalnList_Sequence(ZalnList *w) { ZalnList_SequenceStep(w); }
static void ZalnList_MainSequence(ZalnList *w) { ZalnList_Sequence(w); }
static void ZalnList_Main(ZalnList *w) { ZalnList_MainSequence(w); }

// Sends a window's characters only when the queue has finished its bitmap, so half-printed text is
// not shown.
static void ZalnList_FlushWindows(ZalnList *w) {
  PrintQueue_Main(w->queue);
  for (u32 i = 0; i < ZALN_LIST_WINDOWS; i++) {
    if (!w->windows[i] || !w->windowPending[i]) continue;
    if (PrintQueue_IsBitmapPending(w->queue, BmpWin_GetBitmap(w->windows[i]))) continue;
    BmpWin_FlushChar(w->windows[i]);
    w->windowPending[i] = 0;
  }
}

// ---------------------------------------------------------------- the process

int ZalnListProc_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_OvlLoad(ZALN_LIST_OVL);
  QJL_HeapCreateChild(1, ZALN_LIST_HEAP, ZALN_LIST_HEAP_SIZE);
  auto *w = (ZalnList *)QJL_ProcInitSubsystem(proc, sizeof(ZalnList), ZALN_LIST_HEAP);
  std::memset(w, 0, sizeof *w);
  w->heapId = ZALN_LIST_HEAP;
  // The names are read from this set-up throughout the screen, so the caller must keep it alive
  // until the process exits.
  w->param = (ZalnSetup *)param;
  // The memset left 0 here, which would pass for a loaded handle when freeing.
  for (s32 &r : w->objRes) r = -1;
  for (s32 &r : w->iconRes) r = -1;
  w->graphic = ZalnListGraphic_Create(1, w->heapId);
  w->font = QJL_FontCreate(FONT_ARC, 0, FONT_STREAMED, FALSE, w->heapId);
  w->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, ZALN_LIST_MSG_FILE, w->heapId);
  w->queue = PrintQueue_CreateDefault(w->heapId);
  w->tasks = QJL_TCBExMgrCreate(w->heapId, w->heapId, TASKS, TASK_BYTES);
  ZalnList_LoadBG(w);
  ZalnList_InitView(w);
  QJL_WipeSet(0, 1, 1, 0, 6, 1, w->heapId);
  return 1;
}

int ZalnListProc_Main(QJL_Proc *, int *seq, void *, void *work) {
  ZalnList *w = (ZalnList *)work;
  switch (*seq) {
  case 0:
    if (QJL_WipeIsFinished()) *seq = 1;
    break;
  case 1:
    // Waits for the queue as well as the last state, so the fade does not start over unprinted
    // text.
    if (w->state == ZALN_LIST_FINISHED && PrintQueue_IsEmpty(w->queue)) *seq = 2;
    break;
  case 2:
    QJL_WipeSet(0, 0, 0, 0, 6, 1, w->heapId);
    *seq = 3;
    break;
  default:
    if (QJL_WipeIsFinished()) return 1;
    break;
  }
  // Runs during both fades too; the presentation starts while the screen is still fading in.
  ZalnList_Main(w);
  QJL_TCBExMgrUpdate(w->tasks);
  ZalnList_FlushWindows(w);
  ZalnListGraphic_Update(w->graphic);
  ZalnListGraphic_Begin3D(w->graphic);
  ZalnListGraphic_End3D(w->graphic);
  return 0;
}

int ZalnListProc_Exit(QJL_Proc *proc, int *, void *, void *work) {
  ZalnList *w = (ZalnList *)work;
  // The view is freed while the queue, font and task manager still exist, since freeing its
  // windows may have to finish queued text.
  ZalnList_FreeView(w);
  ZalnList_FreeTrainerActors(w);
  if (w->msg) QJL_MsgDataFree(w->msg);
  if (w->queue) {
    PrintQueue_Clear(w->queue);
    PrintQueue_Free(w->queue);
  }
  if (w->font) QJL_FontFree(w->font);
  if (w->tasks) QJL_TCBExMgrFree(w->tasks);
  ZalnListGraphic_Free(w->graphic);
  // The work area lies in this heap, so it is released before the heap is deleted, and w must not
  // be used afterwards.
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(ZALN_LIST_HEAP);
  QJL_OvlUnload(ZALN_LIST_OVL);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS ZALN_LIST_PROC_FUNCTIONS = {ZalnListProc_Init, ZalnListProc_Main, ZalnListProc_Exit};

}  // namespace QZ_NS
