// The film leader: the count-down three times over the scrolling scene,
// the line-up of six, then the title card. It takes no input and ends by
// itself.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "host/asset.h"

#include "m2/vskw_count.h"
#include "m2/vskw_frame.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/palette_fade.h"
#include "m2/print_queue.h"
#include "m2/qjl_net.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/wipe.h"
#include "m2/wordset.h"

namespace QZ_NS {

// A position of the scene layer in pixels; the asset is read as pairs of s16, x first.
struct VskwCountScroll {
  s16 x, y;
};

// The load tables end at an entry whose target is 255, or at the size of the array if there is
// none.
QZ_MACHDATA VskwCountLoad sVskwCountPaletteLoads[3] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_count_sVskwCountPaletteLoads", sVskwCountPaletteLoads, "u8*4")
QZ_MACHDATA VskwCountLoad sVskwCountCharLoads[4] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_count_sVskwCountCharLoads", sVskwCountCharLoads, "u8*4")
QZ_MACHDATA VskwCountLoad sVskwCountScreenLoads[4] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_count_sVskwCountScreenLoads", sVskwCountScreenLoads, "u8*4")
QZ_MACHDATA VskwCountWindowSetup sVskwCountWindowSetups[3] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_count_sVskwCountWindowSetups", sVskwCountWindowSetups, "u8*6")
QZ_MACHDATA VskwCountActorRes sVskwCountActorRes0 = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_count_sVskwCountActorRes0", sVskwCountActorRes0, "u16*16")
QZ_MACHDATA VskwCountActorRes sVskwCountActorRes1 = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_count_sVskwCountActorRes1", sVskwCountActorRes1, "u16*16")
QZ_MACHDATA VskwCountActorEntry sVskwCountMainActors[2] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_count_sVskwCountMainActors", sVskwCountMainActors, "u8*8")
QZ_MACHDATA VskwCountActorEntry sVskwCountSubActors[7] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_count_sVskwCountSubActors", sVskwCountSubActors, "u8*8")
QZ_MACHDATA VskwCountActorGroup sVskwCountMainActorGroup = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_count_sVskwCountMainActorGroup", sVskwCountMainActorGroup, "u16*5")
QZ_MACHDATA VskwCountActorGroup sVskwCountSubActorGroup = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_count_sVskwCountSubActorGroup", sVskwCountSubActorGroup, "u16*5")
QZ_MACHDATA u8 sVskwCountTitleGraphics[VSKW_COUNT_MOVIES] = {};
// Gives the title graphic for each film; that number then indexes the palette, character and
// screen tables below.
QZ_ASSET(QZ_GAME_CODE, "vskw_count_sVskwCountTitleGraphics", sVskwCountTitleGraphics, "u8")
QZ_MACHDATA VskwCountLoad sVskwCountTitlePalettes[VSKW_COUNT_TITLE_GRAPHICS] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_count_sVskwCountTitlePalettes", sVskwCountTitlePalettes, "u8*4")
QZ_MACHDATA VskwCountLoad sVskwCountTitleChars[VSKW_COUNT_TITLE_GRAPHICS] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_count_sVskwCountTitleChars", sVskwCountTitleChars, "u8*4")
QZ_MACHDATA VskwCountLoad sVskwCountTitleScreens[VSKW_COUNT_TITLE_GRAPHICS] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_count_sVskwCountTitleScreens", sVskwCountTitleScreens, "u8*4")
QZ_MACHDATA VskwCountScroll sVskwCountSceneScrolls[3] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_count_sVskwCountSceneScrolls", sVskwCountSceneScrolls, "s16*2")
QZ_MACHDATA s32 sVskwCountTitleMessageBase[4] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_count_sVskwCountTitleMessageBase", sVskwCountTitleMessageBase, "s32")
QZ_MACHDATA s16 sVskwCountTaglines[VSKW_COUNT_MOVIES][2] = {};
// One row for each film, with the column chosen by gender. The values are message numbers, and a
// negative one means no tagline.
QZ_ASSET(QZ_GAME_CODE, "vskw_count_sVskwCountTaglines", sVskwCountTaglines, "s16")
QZ_MACHDATA QJL_BGSysVRAMBanks sVskwCountVRAMConfig = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_count_sVskwCountVRAMConfig", sVskwCountVRAMConfig, "s32*12")
QZ_MACHDATA QJL_BGSysLCDConfig sVskwCountLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_count_sVskwCountLCDConfig", sVskwCountLCDConfig, "s32*4")
QZ_MACHDATA VskwFrameBGSetup sVskwCountBGSetups[VSKW_FRAME_LAYERS] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_count_sVskwCountBGSetups", sVskwCountBGSetups, "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
QZ_MACHDATA ClActSysSetup sVskwCountClActSetup = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_count_sVskwCountClActSetup", sVskwCountClActSetup, "s16*4,u8*4,u32,u16*6")

namespace {

enum : u32 {
  FONT_ARCHIVE = 23,
  FONT_MEMBER = 0,
  FONT_PALETTE_MEMBER = 6,
  FONT_PALETTE = 10,
  POSITION_MEMBER = 34,
  ACTOR_UNIT_SIZE = 128,
  END = 255,
  SCREEN_ENTRIES = 32 * 24,
  TAGLINE_CHARS = 256,
  TEXT_CENTRE_X = 104,
  TEXT_COLOUR = 0x440,
  WIPE_STEPS = 6,
  WIPE_FRAMES = 1,
  FADE_SLOTS = (1u << 0) | (1u << 2),  // main BG and main sprites
  // Twelve bits for twelve palettes; this has to match the 12 * 32 bytes of FADE_PALETTE_BYTES.
  FADE_PALETTES = 0x0FFF,
  FADE_PALETTE_BYTES = 12 * 32,
  FADE_WAIT = 4,
  SE_COUNT = 2235,
  SE_LINEUP = 2236,
  PLANES_ALL = 0x3F,
  LINEUP = 6,
  COUNT_PLAYS = 3,
  // Below the 192 lines of the screen, so an actor placed there is out of sight.
  HIDDEN_Y = 256,
};

// The kind is stored beside each resource number, so that FreeActors can pick the matching release
// call. RES_NONE is 0, which the cleared work area starts with.
enum : u32 { RES_NONE = 0, RES_PLTT, RES_CHARS, RES_CELLS };

HeapID Heap(const VskwCountWork *w) { return (HeapID)w->heapId; }

// Counts one frame and tells whether the time is up: a timer of 60 returns TRUE on the 60th call.
// At 0 it keeps returning TRUE, so a caller can wait for something else as well.
BOOL Tick(s32 *timer) {
  if (*timer > 0) --*timer;
  return *timer == 0;
}

void LoadPalettes(QJL_ArcTool *arc, const VskwCountLoad *loads, u32 max, HeapID heap) {
  for (u32 i = 0; i < max && loads[i].target != END; i++) {
    const VskwCountLoad &l = loads[i];
    // An entry with an unusable target is passed over; it does not end the table.
    if (l.target >= G2DIO_PLTT_TYPES) continue;
    // first and count are in palettes of 32 bytes, and the source and target offsets are the same:
    // palette 3 starts at byte 96 in both.
    QJL_G2DIOLoadArcVCLR(arc, l.member, l.target, l.first * 32u, l.first * 32u, l.count * 32u, heap);
  }
}

void LoadChars(QJL_ArcTool *arc, const VskwCountLoad *loads, u32 max, HeapID heap) {
  for (u32 i = 0; i < max && loads[i].target != END; i++) {
    const VskwCountLoad &l = loads[i];
    if (l.target >= BG_LAYER_COUNT) continue;
    QJL_BGSysLoadArcVCGRStatic(arc, l.member, l.target, l.first, 0, FALSE, heap);
  }
}

// The screen's palette byte is added to every entry of the 32 x 24 area.
void LoadScreens(QJL_ArcTool *arc, const VskwCountLoad *loads, u32 max, BOOL withPalette, HeapID heap) {
  for (u32 i = 0; i < max && loads[i].target != END; i++) {
    const VskwCountLoad &l = loads[i];
    if (l.target >= BG_LAYER_COUNT) continue;
    QJL_G2DIOLoadVSCRSync(arc, l.member, l.target, l.first, 0, 0, FALSE, heap);
    const u32 palette = withPalette ? (l.count & 15u) : 0;
    // The change is made in the layer's buffer in main memory, so the load above must have
    // finished and the result must be sent again below.
    u16 *entries = QJL_BGSysIsScrHeapExists(l.target);
    QJL_BGSys *bg = QJL_BGSysGet();
    // With palette 0 the screen is already right as loaded.
    if (!palette || !entries || !bg) continue;
    const u32 have = bg->layers[l.target].screenBufferSize / 2;
    // A map entry keeps its palette in the top four bits, so one palette is 4096: entry 0x1005
    // plus palette 2 becomes 0x3005. The second bound keeps the loop inside smaller buffers.
    for (u32 e = 0; e < SCREEN_ENTRIES && e < have; e++) entries[e] = (u16)(entries[e] + palette * 4096u);
    QJL_BGSysLoadScr(l.target);
  }
}

// The first colour of palette 0 is the backdrop, the colour shown where no plane draws.
void SetBackdropMain(u16 colour) { GX_LoadBGPltt(&colour, 0, sizeof colour); }

// A window keeps the index of its table entry even when an entry is passed over, because the title
// is printed to window 0 and the tagline to window 1.
void CreateWindows(VskwCountWork *w) {
  for (u32 i = 0; i < VSKW_COUNT_WINDOWS; i++) {
    const VskwCountWindowSetup &s = sVskwCountWindowSetups[i];
    if (s.layer == END) break;
    if (s.layer >= BG_LAYER_COUNT) continue;
    BmpWin *win = BmpWin_CreateDynamic(s.layer, s.x, s.y, s.width, s.height, s.palette, 0);
    w->windows[i].window = win;
    w->windows[i].pending = 0;
    if (!win) continue;
    QJL_BitmapFill(BmpWin_GetBitmap(win), 0);
    BmpWin_FlushChar(win);
    BmpWin_FlushMap(win);
    QJL_BGSysQueueScrLoad(s.layer);
  }
  // Puts the text colours in background palette 10, at byte 320, inside the twelve palettes that
  // InitFade copies afterwards.
  QJL_G2DIOLoadVCLR(FONT_ARCHIVE, FONT_PALETTE_MEMBER, G2DIO_PLTT_MAIN_BG, 0, FONT_PALETTE * 32u, 32, Heap(w));
}

void FreeWindows(VskwCountWork *w) {
  for (VskwCountWindow &win : w->windows) {
    if (win.window) BmpWin_Free(win.window);
    win.window = nullptr;
    win.pending = 0;
  }
}

// Loads up to three resources, each into the slot named by the table. A slot number out of range
// means that kind is not wanted, and a failed load leaves the slot empty, which HasResource
// notices later.
void LoadActorRes(VskwCountWork *w, QJL_ArcTool *arc, const VskwCountActorRes &r) {
  const HeapID heap = Heap(w);
  if (r.plttSlot < VSKW_COUNT_RESOURCES) {
    const s32 id = ClActSys_LoadPlttRange(arc, r.plttMember, CLACT_VRAM_MAIN, r.plttFirst * 32u, r.plttFirst,
                                          r.plttCount, heap);
    if (id >= 0) w->resources[r.plttSlot] = (u32)id, w->resourceLoaded[r.plttSlot] = RES_PLTT;
  }
  if (r.charSlot < VSKW_COUNT_RESOURCES) {
    const s32 id = ClActSys_LoadChars(arc, r.charMember, FALSE, CLACT_VRAM_MAIN, heap);
    if (id >= 0) w->resources[r.charSlot] = (u32)id, w->resourceLoaded[r.charSlot] = RES_CHARS;
  }
  if (r.cellSlot < VSKW_COUNT_RESOURCES) {
    const s32 id = ClActSys_LoadCellAnims(arc, r.cellMember, r.animMember, heap);
    if (id >= 0) w->resources[r.cellSlot] = (u32)id, w->resourceLoaded[r.cellSlot] = RES_CELLS;
  }
}

// Checks the kind as well as the slot, so that a palette number cannot be taken for characters.
BOOL HasResource(const VskwCountWork *w, u16 slot, u8 kind) {
  return slot < VSKW_COUNT_RESOURCES && w->resourceLoaded[slot] == kind;
}

// Builds an actor from its table entry, or returns null when the unit or one of its three
// resources is lacking. The rest of the code accepts null actors.
ClActor *CreateActor(VskwCountWork *w, const VskwCountActorGroup &g, const VskwCountActorEntry &e) {
  ClActUnit *unit = VskwCountGraphic_GetClActUnit(w->graphic);
  if (!unit || !HasResource(w, g.plttSlot, RES_PLTT) || !HasResource(w, g.charSlot, RES_CHARS) ||
      !HasResource(w, g.cellSlot, RES_CELLS))
    return nullptr;
  ClActorSetup setup{};
  // Positions are stored as x, y pairs: position 5 reads values 10 and 11. The position file must
  // be loaded before this.
  setup.x = VskwCount_GetPosition(w, 2u * e.position);
  setup.y = VskwCount_GetPosition(w, 2u * e.position + 1u);
  setup.sequence = e.sequence;
  setup.priority = e.priority;
  setup.bgPriority = e.bgPriority;
  ClActor *a = ClActor_Create(unit, (u16)w->resources[g.charSlot], (u16)w->resources[g.plttSlot],
                              (u16)w->resources[g.cellSlot], &setup, 0, Heap(w));
  if (!a) return nullptr;
  // Flag bit 0 turns on automatic animation, and bits 1 and 2 choose the two flips.
  ClActor_SetAutoAnim(a, (e.flags & 1) ? TRUE : FALSE);
  if (e.flags & 2) ClActor_SetFlip(a, 1, TRUE);
  if (e.flags & 4) ClActor_SetFlip(a, 0, TRUE);
  ClActor_SetVisible(a, e.shown == 1 ? TRUE : FALSE);
  return a;
}

// Actor 0 is the count-down; actors 1 to 6 are the line-up. Resources come first, since
// CreateActor refuses to work without them.
void CreateActors(VskwCountWork *w) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(VSKW_COUNT_ARCHIVE, Heap(w));
  if (arc) {
    LoadActorRes(w, arc, sVskwCountActorRes0);
    LoadActorRes(w, arc, sVskwCountActorRes1);
    QJL_ArcToolFree(arc);
  }
  if (sVskwCountMainActors[0].sequence != END)
    w->actors[0] = CreateActor(w, sVskwCountMainActorGroup, sVskwCountMainActors[0]);
  // Stops at six, at the group's count or at the end mark, whichever comes first.
  for (u32 i = 0; i < LINEUP && i < sVskwCountSubActorGroup.count; i++) {
    if (sVskwCountSubActors[i].sequence == END) break;
    w->actors[1 + i] = CreateActor(w, sVskwCountSubActorGroup, sVskwCountSubActors[i]);
  }
  // Translucent mode makes this sprite blend with what lies behind it, using the weights set in
  // VskwCount_InitScreen.
  if (w->actors[0]) ClActor_SetObjMode(w->actors[0], GX_OAM_MODE_XLU);
  QJL_NetSetIconScreen(0, Heap(w));
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
}

// Actors go before the resources they draw with. Setting the kind back to RES_NONE keeps a second
// call from releasing anything twice.
void FreeActors(VskwCountWork *w) {
  for (ClActor *&a : w->actors)
    if (a) ClActor_Delete(a), a = nullptr;
  for (u32 i = 0; i < VSKW_COUNT_RESOURCES; i++) {
    switch (w->resourceLoaded[i]) {
      case RES_PLTT: ClActSys_FreePltt(w->resources[i]); break;
      case RES_CHARS: ClActSys_FreeChars(w->resources[i]); break;
      case RES_CELLS: ClActSys_FreeCellAnims(w->resources[i]); break;
      default: break;
    }
    w->resourceLoaded[i] = RES_NONE;
  }
}

// Copies the palettes from video memory as the source for the fades. It therefore has to come
// after the scene, title, font and actor palettes are loaded; colours loaded later would not be in
// the copy.
void InitFade(VskwCountWork *w) {
  PaletteFade *fade = VskwCountGraphic_GetPaletteFade(w->graphic);
  if (!fade) return;
  PaletteFade_AllocBuffer(fade, 0, FADE_PALETTE_BYTES, Heap(w));
  PaletteFade_AllocBuffer(fade, 2, FADE_PALETTE_BYTES, Heap(w));
  PaletteFade_LoadFromVRAM(fade, 0, 0, FADE_PALETTE_BYTES);
  PaletteFade_LoadFromVRAM(fade, 2, 0, FADE_PALETTE_BYTES);
}

// The strength runs from 16 to 0 for a fade-in and from 0 to 16 for a fade-out, with 0 as the
// colour faded to. It runs as a task and FadeRunning tells when it is over.
void StartFade(VskwCountWork *w, BOOL in) {
  PaletteFade *fade = VskwCountGraphic_GetPaletteFade(w->graphic);
  if (!fade) return;
  PaletteFade_StartFade(fade, FADE_SLOTS, FADE_PALETTES, FADE_WAIT, in ? 16 : 0, in ? 0 : 16, 0,
                        QJL_VBlankGetTCBMgr());
}

BOOL FadeRunning(VskwCountWork *w) {
  PaletteFade *fade = VskwCountGraphic_GetPaletteFade(w->graphic);
  // Without a fade object this is FALSE, so the sequence still moves on.
  return fade && PaletteFade_GetActiveMask(fade) != 0;
}

void SetActorVisible(VskwCountWork *w, u32 i, BOOL on) {
  if (w->actors[i]) ClActor_SetVisible(w->actors[i], on);
}

// Restarts the count-down animation from its first frame; used for the first play and for the
// repeats.
void PlayCount(VskwCountWork *w) {
  ClActor *a = w->actors[0];
  if (!a) return;
  ClActor_SetSequence(a, 0);
  ClActor_StartAnim(a);
}

void SetSceneScroll(u32 entry) {
  // An entry past the table uses the last one.
  const VskwCountScroll &s = sVskwCountSceneScrolls[entry < 3 ? entry : 2];
  QJL_BGSysMoveBGReq(2, 0, s.x);
  QJL_BGSysMoveBGReq(2, 3, s.y);
}

void PrintCentred(VskwCountWork *w, u32 window, const QJL_StrBuf *text) {
  VskwCountWindow &win = w->windows[window];
  if (!win.window || !text) return;
  QJL_Bitmap *bitmap = BmpWin_GetBitmap(win.window);
  QJL_BitmapFill(bitmap, 0);
  // Half the width is taken from the centre line: a text 60 pixels wide starts at 104 - 30 = 74.
  const s32 x = (s32)TEXT_CENTRE_X - (s32)QJL_FontGetBlockWidth(text, w->font, 0) / 2;
  PrintQueue_PrintColor(w->queue, bitmap, x, 0, text, w->font, TEXT_COLOUR);
  // The text is drawn through the queue, so the window is marked here and sent later by
  // VskwCount_UpdateText.
  win.pending = 1;
}

}  // namespace

s16 VskwCount_GetPosition(const VskwCountWork *w, u32 index) {
  // Checked against the number of values in the file as well as the fixed limit; a value that is
  // not there reads 0.
  if (!w->positions || index >= VSKW_COUNT_POSITIONS || index >= w->positionCount) return 0;
  return w->positions[index];
}

// ---------------------------------------------------------------- the graphic system

static void VskwCountGraphic_VBlank(QJL_TCB *, void *data) {
  auto *g = (VskwCountGraphic *)data;
  QJL_BGSysUpdate();
  ClActSys_VBlank();
  if (g->fade) PaletteFade_Transfer(g->fade);
}

// Create and Free both build their tables here, so the frame is taken down with the settings it
// was made with.
static VskwFrameTables VskwCountFrameTables(void) {
  return {&sVskwCountVRAMConfig, &sVskwCountLCDConfig, sVskwCountBGSetups, &sVskwCountClActSetup, ACTOR_UNIT_SIZE,
          FALSE};
}

VskwCountGraphic *VskwCountGraphic_Create(u32 layout, HeapID heap) {
  auto *g = (VskwCountGraphic *)QJL_HeapAlloc(heap, sizeof(VskwCountGraphic), TRUE);
  std::memset(g, 0, sizeof *g);
  const VskwFrameTables t = VskwCountFrameTables();
  g->unit = VskwFrame_Create(&t, layout, heap);
  g->fade = PaletteFade_Create(heap);
  // Added last, because the task uses g and its fade as soon as a blank arrives.
  g->vblankTask = QJL_VBlankTCBAdd(VskwCountGraphic_VBlank, g, 0);
  return g;
}

void VskwCountGraphic_Free(VskwCountGraphic *g) {
  if (!g) return;
  // The task goes first, so that no blank can reach the fade while it is being freed.
  if (g->vblankTask) QJL_TCBRemove(g->vblankTask);
  if (g->fade) {
    // Buffers 0 and 2 are those allocated by InitFade; they go before the fade itself.
    PaletteFade_FreeBuffer(g->fade, 0);
    PaletteFade_FreeBuffer(g->fade, 2);
    PaletteFade_Free(g->fade);
  }
  const VskwFrameTables t = VskwCountFrameTables();
  VskwFrame_Free(&t, g->unit);
  std::memset(g, 0, sizeof *g);
  QJL_HeapFree(g);
}

void VskwCountGraphic_Update(VskwCountGraphic *g) {
  if (g && g->unit) ClActSys_Draw();
}

ClActUnit *VskwCountGraphic_GetClActUnit(VskwCountGraphic *g) { return g ? g->unit : nullptr; }
PaletteFade *VskwCountGraphic_GetPaletteFade(VskwCountGraphic *g) { return g ? g->fade : nullptr; }
void VskwCountGraphic_Unused1(VskwCountGraphic *) {}
void VskwCountGraphic_Unused2(VskwCountGraphic *) {}

// ---------------------------------------------------------------- the screen

void VskwCount_LoadGraphics(VskwCountWork *w) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(VSKW_COUNT_ARCHIVE, Heap(w));
  if (arc) {
    LoadPalettes(arc, sVskwCountPaletteLoads, 3, Heap(w));
    LoadChars(arc, sVskwCountCharLoads, 4, Heap(w));
    LoadScreens(arc, sVskwCountScreenLoads, 4, TRUE, Heap(w));
    QJL_ArcToolFree(arc);
  }
  // Comes after the palettes, which could otherwise overwrite the black backdrop.
  SetBackdropMain(0);
}

// Called twice for a film: for the palette at the start, so that InitFade copies it, and for
// characters and screen just before the title card is shown. An index past the tables loads
// nothing.
void VskwCount_LoadTitleGraphics(VskwCountWork *w, u32 index, BOOL charsAndScreen) {
  if (index >= VSKW_COUNT_TITLE_GRAPHICS) return;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(VSKW_COUNT_ARCHIVE, Heap(w));
  if (!arc) return;
  if (charsAndScreen) {
    // Passing one entry with a limit of 1 makes the table loader handle just this graphic.
    LoadChars(arc, &sVskwCountTitleChars[index], 1, Heap(w));
    LoadScreens(arc, &sVskwCountTitleScreens[index], 1, TRUE, Heap(w));
  } else {
    LoadPalettes(arc, &sVskwCountTitlePalettes[index], 1, Heap(w));
  }
  QJL_ArcToolFree(arc);
}

// A movie past the tables has no title graphic.
static u32 TitleGraphic(const VskwCountWork *w) {
  // A missing parameter block is treated like a film past the table. Both give an index that
  // VskwCount_LoadTitleGraphics turns away.
  const u32 movie = w->param ? w->param->movie : (u32)VSKW_COUNT_MOVIES;
  return movie < VSKW_COUNT_MOVIES ? (u32)sVskwCountTitleGraphics[movie] : (u32)VSKW_COUNT_TITLE_GRAPHICS;
}

// Needs the graphic system, font and queue made by VskwCount_Init. Positions are loaded before the
// actors that use them, and the fade is prepared after the last palette.
void VskwCount_InitScreen(VskwCountWork *w) {
  w->step = 0;
  w->count = 0;
  w->flags = 0;
  for (u32 i = 0; i < 4; i++) w->timers[i] = 0;
  u32 length = 0;
  w->positions = (s16 *)QJL_ArcSysReadHeapNewLZGetLen(VSKW_COUNT_ARCHIVE, POSITION_MEMBER, FALSE, Heap(w), &length);
  // The length is in bytes and each position takes two.
  w->positionCount = w->positions ? length / 2 : 0;
  w->messages[0] = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, (ARCID)MSG_ARCHIVE, VSKW_COUNT_MSG_FILE, Heap(w));
  VskwCount_LoadGraphics(w);
  VskwCount_LoadTitleGraphics(w, TitleGraphic(w), FALSE);
  CreateWindows(w);
  CreateActors(w);
  InitFade(w);
  // No plane is named as first target, so the blend reaches only translucent sprites such as the
  // count-down, at 8/16 over 6/16 of the planes behind.
  G2_SetBlendAlpha(0, PLANES_ALL, 8, 6);
  // Layer 1 stays hidden until the line-up in step 120.
  QJL_BGSysSetBGEnabled(1, FALSE);
}

void VskwCount_FreeScreen(VskwCountWork *w) {
  FreeActors(w);
  FreeWindows(w);
  for (QJL_MsgData *&m : w->messages)
    if (m) QJL_MsgDataFree(m), m = nullptr;
  if (w->positions) QJL_HeapFree(w->positions);
  w->positions = nullptr;
  w->positionCount = 0;
  G2_BlendNone();
}

// Writes the film's title to window 0 and its tagline to window 1. The film test also covers a
// null parameter block, so the uses of w->param further down are reached with a valid one.
void VskwCount_PrintTitle(VskwCountWork *w) {
  QJL_MsgData *msg = w->messages[0];
  const u32 movie = w->param ? w->param->movie : (u32)VSKW_COUNT_MOVIES;
  if (!msg || movie >= VSKW_COUNT_MOVIES) return;
  if (QJL_StrBuf *title = QJL_MsgDataLoadStrbufNew(msg, (u32)(sVskwCountTitleMessageBase[0] + (s32)movie))) {
    PrintCentred(w, 0, title);
    QJL_StrBufFree(title);
  }
  const s16 number = sVskwCountTaglines[movie][w->param->gender ? 1 : 0];
  // Either step may give no text; the title then stands alone.
  QJL_StrBuf *raw = number >= 0 ? QJL_MsgDataLoadStrbufNew(msg, (u32)number) : nullptr;
  if (!raw) return;
  if (w->param->leadName) {
    QJL_WordSet *words = QJL_WordSetSystemCreateDefault(Heap(w));
    QJL_StrBuf *text = QJL_StrBufCreate(TAGLINE_CHARS, Heap(w));
    // The lead's name is word 0 of the tagline. Without a name the raw message is printed as it
    // is.
    QJL_WordSetSetStrbuf(words, 0, w->param->leadName, 2, TRUE);
    QJL_WordSetFormatStrbuf(words, text, raw);
    PrintCentred(w, 1, text);
    QJL_StrBufFree(text);
    QJL_WordSetSystemFree(words);
  } else {
    PrintCentred(w, 1, raw);
  }
  QJL_StrBufFree(raw);
}

// Runs the queue and sends a marked window to video memory once no print job uses its bitmap any
// more, so the text appears complete. The mark is cleared so that it is sent once.
void VskwCount_UpdateText(VskwCountWork *w) {
  PrintQueue_Main(w->queue);
  for (VskwCountWindow &win : w->windows) {
    if (!win.pending || !win.window) continue;
    if (PrintQueue_IsBitmapPending(w->queue, BmpWin_GetBitmap(win.window))) continue;
    BmpWin_FlushChar(win.window);
    win.pending = 0;
  }
}

// The timeline, one step a frame at most. Step 10 waits for the wipe, 100 counts, 105 to 200 show
// the line-up, 210 to 310 the title card, and 320 waits for the last fade before setting
// VSKW_COUNT_DONE.
void VskwCount_RunSequence(VskwCountWork *w) {
  switch (w->step) {
    case 0: w->step = 10; break;
    case 10:
      // VskwCount_Main sets this flag when the opening wipe is over, so the count does not start
      // behind it.
      if (!(w->flags & VSKW_COUNT_FLAG_WIPED_IN)) break;
      PlayCount(w);
      QJL_SndSEPlay(SE_COUNT);
      w->step = 100;
      break;
    case 100:
      // A missing actor counts as finished, so the sequence does not stall.
      if (w->actors[0] && ClActor_IsAnimActive(w->actors[0])) break;
      PlayCount(w);
      w->count++;
      // Step 10 started the first play. After plays one and two the next is already running and
      // the scene moves to entry 1, then 2; after the third the count is 3 and the branch is left.
      if (w->count < (s32)COUNT_PLAYS) {
        SetSceneScroll((u32)w->count);
        break;
      }
      w->count = 2;
      w->flags |= VSKW_COUNT_FLAG_COUNTED;
      SetSceneScroll(2);
      // The animation has just been started once more, so the actor is hidden and moved off the
      // screen in the same frame.
      SetActorVisible(w, 0, FALSE);
      if (w->actors[0]) ClActor_SetPosAxis(w->actors[0], 1, (s16)HIDDEN_Y);
      w->step = 105;
      break;
    case 105:
      QJL_BGSysSetBGEnabled(3, FALSE);
      QJL_BGSysSetBGEnabled(2, FALSE);
      w->timers[0] = 60;
      w->step = 110;
      break;
    case 110:
      if (!Tick(&w->timers[0])) break;
      // The fade-in begins at full strength while the layers are off, so the line-up switched on
      // in the next step comes up out of black.
      StartFade(w, TRUE);
      w->step = 120;
      break;
    case 120:
      QJL_BGSysSetBGEnabled(1, TRUE);
      for (u32 i = 0; i < LINEUP; i++) {
        ClActor *a = w->actors[1 + i];
        if (!a) continue;
        ClActor_SetVisible(a, TRUE);
        // Each member of the line-up has its own sequence: actor 1 plays 0 and actor 6 plays 5.
        ClActor_SetSequence(a, (u16)i);
        ClActor_StartAnim(a);
      }
      w->timers[1] = 180;
      QJL_SndSEPlay(SE_LINEUP);
      w->step = 200;
      break;
    case 200:
      // The timer is tested first so that it also counts during the fade; the 180 frames include
      // the fade-in.
      if (!Tick(&w->timers[1]) || FadeRunning(w)) break;
      StartFade(w, FALSE);
      w->step = 210;
      break;
    case 210:
      // Planes and actors are switched off only after the fade-out, when this can no longer be
      // seen.
      if (FadeRunning(w)) break;
      QJL_BGSysSetBGEnabled(1, FALSE);
      QJL_BGSysSetBGEnabled(3, FALSE);
      QJL_BGSysSetBGEnabled(2, FALSE);
      for (u32 i = 0; i < LINEUP; i++) SetActorVisible(w, 1 + i, FALSE);
      w->timers[2] = 60;
      w->step = 220;
      break;
    case 220:
      if (!Tick(&w->timers[2])) break;
      // The layers are off at this point, so characters and maps can be replaced unseen. The
      // palette has been in place since VskwCount_InitScreen.
      VskwCount_LoadTitleGraphics(w, TitleGraphic(w), TRUE);
      VskwCount_PrintTitle(w);
      QJL_BGSysSetBGEnabled(1, TRUE);
      QJL_BGSysSetBGEnabled(3, TRUE);
      StartFade(w, TRUE);
      w->step = 300;
      break;
    case 300:
      if (FadeRunning(w)) break;
      // Timer 2 has run out by now and serves again. It starts after the fade-in, so the title
      // card stands for 180 full frames.
      w->timers[2] = 180;
      w->step = 310;
      break;
    case 310:
      if (!Tick(&w->timers[2])) break;
      StartFade(w, FALSE);
      w->step = 320;
      break;
    case 320:
      if (FadeRunning(w)) break;
      // VskwCount_Main waits for this value before it starts the closing wipe.
      w->step = VSKW_COUNT_DONE;
      break;
    default: break;
  }
}

// ---------------------------------------------------------------- the process

static void StartWipe(VskwCountWork *w, u32 kind) {
  QJL_WipeSet(0, kind, kind, WIPE_BLACK, WIPE_STEPS, WIPE_FRAMES, Heap(w));
}

int VskwCount_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_OvlLoad(VSKW_COUNT_OVERLAY);
  // What follows is taken from this heap, and VskwCount_Exit deletes it at the end.
  QJL_HeapCreateChild(1, VSKW_COUNT_HEAP, VSKW_COUNT_HEAP_SIZE);
  const HeapID heap = (HeapID)VSKW_COUNT_HEAP;
  auto *w = (VskwCountWork *)QJL_ProcInitSubsystem(proc, sizeof(VskwCountWork), heap);
  // The cleared work area is relied on later: step 0, empty resource slots and null windows,
  // actors and messages.
  std::memset(w, 0, sizeof *w);
  w->heapId = (u16)heap;
  w->param = (VskwCountParam *)param;
  // Must exist before VskwCount_InitScreen, which asks it for the sprite unit and the fade.
  w->graphic = VskwCountGraphic_Create(1, heap);
  w->font = QJL_FontCreate(FONT_ARCHIVE, FONT_MEMBER, 0, FALSE, heap);
  w->queue = PrintQueue_CreateDefault(heap);
  VskwCount_InitScreen(w);
  StartWipe(w, WIPE_BRIGHTNESS_IN);
  return 1;
}

// The outer steps handle the wipes and the end; the timeline, text and sprites below run on each
// frame, during the wipes too. Returns 1 when the closing wipe is finished.
int VskwCount_Main(QJL_Proc *, int *, void *, void *work) {
  auto *w = (VskwCountWork *)work;
  int done = 0;
  switch (w->mainStep) {
    case 0:
      if (!QJL_WipeIsFinished()) break;
      w->flags |= VSKW_COUNT_FLAG_WIPED_IN;
      w->mainStep = 1;
      break;
    case 1:
      if (w->step != VSKW_COUNT_DONE) break;
      w->mainStep = 2;
      break;
    case 2:
      StartWipe(w, WIPE_BRIGHTNESS_OUT);
      w->mainStep = 3;
      break;
    case 3:
      if (QJL_WipeIsFinished()) done = 1;
      break;
    default: done = 1; break;
  }
  // The sequence goes first, so text it prints and actors it changes are handled in the same
  // frame.
  VskwCount_RunSequence(w);
  VskwCount_UpdateText(w);
  VskwCountGraphic_Update(w->graphic);
  return done;
}

int VskwCount_Exit(QJL_Proc *proc, int *, void *, void *work) {
  auto *w = (VskwCountWork *)work;
  // Waiting print jobs still point at the window bitmaps, so the queue is worked off over several
  // calls, each returning 0, before anything is freed.
  if (!PrintQueue_IsEmpty(w->queue)) {
    PrintQueue_Main(w->queue);
    return 0;
  }
  VskwCount_FreeScreen(w);
  PrintQueue_Clear(w->queue);
  PrintQueue_Free(w->queue);
  QJL_FontFree(w->font);
  // Comes after VskwCount_FreeScreen, because the actors belong to the sprite unit that is freed
  // here.
  VskwCountGraphic_Free(w->graphic);
  QJL_ProcReleaseSubsystem(proc);
  // The heap goes after everything that was allocated from it, and the overlay last.
  QJL_HeapDelete(VSKW_COUNT_HEAP);
  QJL_OvlUnload(VSKW_COUNT_OVERLAY);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS VSKW_COUNT_PROC_FUNCTIONS = {VskwCount_Init, VskwCount_Main, VskwCount_Exit};

}  // namespace QZ_NS
