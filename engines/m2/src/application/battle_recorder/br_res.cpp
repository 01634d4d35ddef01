// The battle recorder's display set-up, its resources by number and its
// fades. Every screen of the recorder shares the three; the core owns them.
#include "m2/br_res.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bmpwin.h"
#include "m2/fade.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/palette_fade.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/wordset.h"

namespace QZ_NS {

// ---------------------------------------------------------------- ROM tables

QZ_MACHDATA u32 sc_common_obj_plt[BR_COLORS];
QZ_ASSET(QZ_GAME_CODE, "br_res_sc_common_obj_plt", sc_common_obj_plt, "u32")
QZ_MACHDATA u32 sc_common_bg_plt[BR_COLORS];
QZ_ASSET(QZ_GAME_CODE, "br_res_sc_common_bg_plt", sc_common_bg_plt, "u32")
QZ_MACHDATA u32 sc_common_font_plt[BR_COLORS];
QZ_ASSET(QZ_GAME_CODE, "br_res_sc_common_font_plt", sc_common_font_plt, "u32")
QZ_MACHDATA u32 sc_fade_color[BR_COLORS];
QZ_ASSET(QZ_GAME_CODE, "br_res_sc_fade_color", sc_fade_color, "u32")
QZ_MACHDATA QJL_BGSysVRAMBanks sc_vram_bank;
QZ_ASSET(QZ_GAME_CODE, "br_res_sc_vram_bank", sc_vram_bank, "s32")
QZ_MACHDATA QJL_BGSysVRAMBanks sc_vram_bank_musical;
QZ_ASSET(QZ_GAME_CODE, "br_res_sc_vram_bank_musical", sc_vram_bank_musical, "s32")
QZ_MACHDATA QJL_BGSysLCDConfig sc_bgsys_header;
QZ_ASSET(QZ_GAME_CODE, "br_res_sc_bgsys_header", sc_bgsys_header, "s32")
QZ_MACHDATA BrBgCntData sc_bgcnt_data[BR_BG_LAYERS];
// The format string spells out one row member by member: 4 + 8 + 8 + 4 + 4 + 4 + 4 + 8 = 44 bytes,
// the size asserted below. A change to the row has to be made in both places.
QZ_ASSET(QZ_GAME_CODE, "br_res_sc_bgcnt_data", sc_bgcnt_data, "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
QZ_MACHDATA ClActSysSetup sc_clsys_init;
QZ_ASSET(QZ_GAME_CODE, "br_res_sc_clsys_init", sc_clsys_init, "s16*4,u8*4,u32,u16*6")

static_assert(sizeof(BrBgCntData) == 44, "a layer row");

namespace {

// One palette is 16 colours of 2 bytes, 32 bytes in all, so 448 bytes are 14 palettes and 512 are
// 16. NO_FRAME fits the u8 members of BgRes and fails the range test in ClearFrame.
enum : u32 { NO_FRAME = 0xFFu, OBJ_PLTT_BYTES = 448, BG_PLTT_BYTES = 512, FONT_PLTT = 14, OBJ_COMMON_PLTTS = 13 };

// Background pictures: character file, screen file, frame, frame cleared on
// unloading. Picture 24 has a second screen for the sub screen.
struct BgRes {
  u8 chars, scr, frame, clear;
};
// The index is the picture number. Picture 0, for example, puts characters 38 and screen 40 into
// frame 3. Many pictures share a frame, so loading one there replaces another. Picture 14 has
// NO_FRAME, so unloading it leaves its screen standing.
const BgRes kBgRes[BR_BG_RES_COUNT] = {
    {38, 40, 3, 3},   {38, 40, 6, 6},   {107, 2, 0, 0},   {38, 39, 2, 2},   {38, 26, 2, 2},   {33, 5, 5, 5},
    {33, 45, 2, 2},   {33, 44, 2, 2},   {33, 43, 2, 2},   {33, 97, 5, 5},   {33, 99, 2, 2},   {33, 100, 2, 2},
    {33, 101, 2, 2},  {33, 102, 2, 2},  {33, 98, 2, NO_FRAME}, {33, 103, 5, 5}, {33, 106, 2, 2}, {33, 105, 2, 2},
    {33, 104, 2, 2},  {107, 2, 2, 2},   {33, 31, 5, 5},   {33, 29, 5, 5},   {33, 13, 5, 5},   {33, 14, 5, 5},
    {33, 3, 2, 2},    {33, 27, 2, 2},   {33, 30, 5, 5},   {33, 32, 5, 5},   {33, 28, 5, 5},   {38, 18, 5, 5},
    {33, 47, 5, 5},
};
const u32 kBgResTwin = 24;  // also puts characters 33 and screen 6 into frame 5
const BgRes kBgResTwinSub = {33, 6, 5, 5};

// Sprite resources: characters, cells, animations, display, own palette
// file (0 for the common one) and its byte offset.
struct ObjRes {
  u8 chars, cells, anims, display, pltt, plttOffset, compressed;
};
// Neighbouring rows with the same files, such as 0 and 1, are one sprite for display 0 and for
// display 1. Only rows 11 and 12 bring their own palette, and only row 13 has uncompressed
// characters.
const ObjRes kObjRes[BR_OBJ_RES_COUNT] = {
    {34, 9, 10, 0, 0, 0, 1},  {34, 9, 10, 1, 0, 0, 1},  {63, 61, 62, 0, 0, 0, 1},   {63, 61, 62, 1, 0, 0, 1},
    {36, 21, 20, 0, 0, 0, 1}, {36, 21, 20, 1, 0, 0, 1}, {35, 7, 8, 1, 0, 0, 1},     {86, 85, 84, 0, 0, 0, 1},
    {86, 85, 84, 1, 0, 0, 1}, {54, 52, 53, 0, 0, 0, 1}, {54, 52, 53, 1, 0, 0, 1},   {15, 16, 17, 1, 19, 128, 1},
    {50, 48, 49, 1, 51, 160, 1}, {37, 41, 42, 0, 0, 0, 0},
};

// Keeps every index stored in BrRes below BR_COLORS, since the colour tables are read with it and
// no further check.
u32 ColorIndex(u32 color) {
  if (color < BR_COLORS) return color;
  std::fprintf(stderr, "qzport: the recorder has no colour %u; colour 0 is used\n", (unsigned)color);
  return 0;
}

// Turns a loader's negative result into BR_RES_NONE. Zero stays a valid handle.
u32 Handle(s32 h) { return h < 0 ? BR_RES_NONE : (u32)h; }

}  // namespace

// ---------------------------------------------------------------- graphics

static void BrGraphic_VBlank(QJL_TCB *, void *) {
  QJL_BGSysUpdate();
  ClActSys_VBlank();
}

// The layer system has to exist before its layers are made. A row whose frame is BG_LAYER_COUNT or
// more stands for no layer; the code that releases the layers makes the same test.
static void BrGraphic_BG_Init(HeapID heap) {
  QJL_BGSysCreate(heap);
  BmpWin_InitAllocator(heap);
  QJL_BGSysSetLCDConfig(&sc_bgsys_header);
  for (const BrBgCntData &row : sc_bgcnt_data) {
    if (row.frame >= BG_LAYER_COUNT) continue;
    QJL_BGSysCreateBG(row.frame, &row.header, row.mode);
    QJL_BGSysClearBG(row.frame);
    QJL_BGSysSetBGEnabled(row.frame, row.visible);
  }
}

// Takes the same bank set that was given to the layer system, so that sprites and backgrounds
// agree on how video memory is divided.
static void BrGraphic_OBJ_Init(BrGraphic *g, const QJL_BGSysVRAMBanks *banks, HeapID heap) {
  ClActSys_Create(&sc_clsys_init, banks, heap);
  g->clunit = ClActUnit_Create(BR_CLUNIT_ACTORS, 0, heap);
  ClActUnit_UseSystemRenderer(g->clunit);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
}

// Sets up blending and windows, then video memory, then layers, then sprites. It has to run before
// BrRes_Init, which loads palettes into the sprite system created here.
BrGraphic *BrGraphic_Init(BOOL musical, u32 layout, HeapID heap) {
  BrGraphic *g = (BrGraphic *)QJL_HeapAlloc(heap, sizeof(BrGraphic), TRUE);
  std::memset(g, 0, sizeof(*g));
  const QJL_BGSysVRAMBanks *banks = musical ? &sc_vram_bank_musical : &sc_vram_bank;
  G2_BlendNone();
  G2S_BlendNone();
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
  QJL_BGSysInitVRAM(0);
  QJL_BGSysSetVRAMBanks(banks);
  QJL_BGSysSetDisplayLayout(layout);
  QJL_BGSysEnableEngines();
  // All planes start hidden; the set-up calls below then turn on the sprite planes and the layers
  // marked visible.
  QJL_BGSysSetEnabledBGsA(0);
  QJL_BGSysSetEnabledBGsB(0);
  QJL_TextRndResetColorIndexLUT();
  BrGraphic_BG_Init(heap);
  BrGraphic_OBJ_Init(g, banks, heap);
  // Added last, because the callback uses both the layer system and the sprite system.
  g->vblank = QJL_VBlankTCBAdd(BrGraphic_VBlank, g, 0);
  return g;
}

// Undoes BrGraphic_Init from the end. The vertical blank task goes first so that it cannot run on
// systems already freed, and each layer is released before the layer system itself.
void BrGraphic_Exit(BrGraphic *g) {
  if (g->vblank) QJL_TCBRemove(g->vblank);
  ClActUnit_Delete(g->clunit);
  ClActSys_Delete();
  for (const BrBgCntData &row : sc_bgcnt_data)
    if (row.frame < BG_LAYER_COUNT) QJL_BGSysReleaseBG(row.frame);
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
  QJL_TextRndResetColorIndexLUT();
  G2_BlendNone();
  G2S_BlendNone();
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
  QJL_HeapFree(g);
}

void BrGraphic_Main(BrGraphic *) { ClActSys_Draw(); }

ClActUnit *BrGraphic_GetClunit(BrGraphic *g) { return g->clunit; }

// Gives up the main screen's layers, frames 0 to 3, and switches only that engine's mode; the sub
// screen keeps its picture. No flag records the switch, so pair it with BrGraphic_EndMain3D.
// Meanwhile BrRes_LoadBG passes over the released frames.
void BrGraphic_StartMain3D(BrGraphic *) {
  for (const BrBgCntData &row : sc_bgcnt_data)
    if (row.frame < 4) QJL_BGSysReleaseBG(row.frame);
  const QJL_BGSysLCDConfig lcd = {1, 0, sc_bgsys_header.subBGMode, 1};
  QJL_BGSysSetLCDConfigForEngine(&lcd, 0);
}

void BrGraphic_EndMain3D(BrGraphic *) {
  G2_BlendNone();
  GX_SetVisibleWnd(0);
  // Differs from the set-up in BrGraphic_StartMain3D only in the last member, 0 here and 1 there.
  const QJL_BGSysLCDConfig lcd = {1, 0, sc_bgsys_header.subBGMode, 0};
  QJL_BGSysSetLCDConfigForEngine(&lcd, 0);
  // The layers come back cleared, so their pictures must be loaded again with BrRes_LoadBG.
  for (const BrBgCntData &row : sc_bgcnt_data)
    if (row.frame < 4) {
      QJL_BGSysCreateBG(row.frame, &row.header, row.mode);
      QJL_BGSysClearBG(row.frame);
    }
  // Visibility is reset for the sub screen's layers too, which undoes any hiding done there in the
  // meantime, for example by an alpha fade.
  for (const BrBgCntData &row : sc_bgcnt_data)
    if (row.frame < BG_LAYER_COUNT) QJL_BGSysSetBGEnabled(row.frame, row.visible);
}

// ---------------------------------------------------------------- resources

BrRes *BrRes_Init(u32 color, BOOL offline, HeapID heap) {
  BrRes *res = (BrRes *)QJL_HeapAlloc(heap, sizeof(BrRes), TRUE);
  std::memset(res, 0, sizeof(*res));
  res->heap = heap;
  res->offline = offline ? 1 : 0;
  // Online the colour is 1 whatever was asked for. Offline, 1 becomes 0 and other numbers pass
  // through ColorIndex, so 2 stays 2 if the tables reach that far.
  res->color = offline ? (color == 1 ? 0 : ColorIndex(color)) : 1;
  // The memset left zeros, and zero is a valid handle, so the empty state has to be written out
  // before the palettes are loaded.
  res->commonPltt[0] = res->commonPltt[1] = BR_RES_NONE;
  for (BrResObjData &o : res->obj) o = {BR_RES_NONE, BR_RES_NONE, BR_RES_NONE};
  res->arc = QJL_ArcSysCreateFileHandle(BR_RES_ARC, heap);
  res->font = QJL_FontCreate(BR_FONT_ARC, 0, FONT_STREAMED, FALSE, heap);
  res->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, BR_MSG_ARC, BR_MSG_FILE, heap);
  res->words = QJL_WordSetSystemCreate(8, 64, heap);
  BrRes_LoadCommonPltt(res, 0, heap);
  BrRes_LoadCommonPltt(res, 1, heap);
  return res;
}

// Frees the common palettes but no sprite resources; those are given back one by one through
// BrRes_UnloadOBJ. Call it while the sprite system still exists, that is, before BrGraphic_Exit.
void BrRes_Exit(BrRes *res) {
  BrRes_UnloadCommonPltt(res, 0);
  BrRes_UnloadCommonPltt(res, 1);
  if (res->words) QJL_WordSetSystemFree(res->words);
  if (res->msg) QJL_MsgDataFree(res->msg);
  if (res->font) QJL_FontFree(res->font);
  if (res->arc) QJL_ArcToolFree(res->arc);
  QJL_HeapFree(res);
}

// The sprite palettes are loaded only if the display has none yet, while the background and font
// palettes are loaded on each call. After BrRes_SetColor, the sprites therefore take the new
// colour only if BrRes_UnloadCommonPltt comes first.
void BrRes_LoadCommonPltt(BrRes *res, u32 display, HeapID heap) {
  if (display > 1 || !res->arc) return;
  const u32 c = res->color;
  if (res->commonPltt[display] == BR_RES_NONE)
    res->commonPltt[display] = Handle(ClActSys_LoadPlttRange(res->arc, sc_common_obj_plt[c],
                                                             display ? CLACT_VRAM_SUB : CLACT_VRAM_MAIN, 0, 0,
                                                             OBJ_COMMON_PLTTS, heap));
  const u32 bg = display ? G2DIO_PLTT_SUB_BG : G2DIO_PLTT_MAIN_BG;
  QJL_G2DIOLoadArcVCLRDefault(res->arc, sc_common_bg_plt[c], bg, 0, 0, heap);
  // The font goes to byte 14 * 32 = 448, palette 14. It is loaded second so that it wins over
  // anything the background file puts there.
  QJL_G2DIOLoadArcVCLR(res->arc, sc_common_font_plt[c], bg, 0, FONT_PLTT * 32, 32, heap);
}

void BrRes_UnloadCommonPltt(BrRes *res, u32 display) {
  if (display > 1 || res->commonPltt[display] == BR_RES_NONE) return;
  ClActSys_FreePltt(res->commonPltt[display]);
  res->commonPltt[display] = BR_RES_NONE;
}

// A frame without a screen buffer is skipped, which happens while the main screen shows 3D.
static void LoadBgPicture(BrRes *res, const BgRes &b, HeapID heap) {
  if (!res->arc || !QJL_BGSysIsScrHeapExists(b.frame)) return;
  QJL_BGSysLoadArcVCGRStatic(res->arc, b.chars, b.frame, 0, 0, TRUE, heap);
  QJL_G2DIOLoadVSCRSync(res->arc, b.scr, b.frame, 0, 0, 0, TRUE, heap);
}

static void ClearFrame(u32 frame) {
  if (frame < BG_LAYER_COUNT && QJL_BGSysIsScrHeapExists(frame)) QJL_BGSysClearScr(frame);
}

void BrRes_LoadBG(BrRes *res, u32 id, HeapID heap) {
  if (id >= BR_BG_RES_COUNT) return;
  LoadBgPicture(res, kBgRes[id], heap);
  if (id == kBgResTwin) LoadBgPicture(res, kBgResTwinSub, heap);
}

// Clears the frame whatever it holds by now. When one picture follows another in the same frame,
// unload the old one before loading the new one.
void BrRes_UnloadBG(BrRes *, u32 id) {
  if (id >= BR_BG_RES_COUNT) return;
  ClearFrame(kBgRes[id].clear);
  if (id == kBgResTwin) ClearFrame(kBgResTwinSub.clear);
}

void BrRes_LoadOBJ(BrRes *res, u32 id, HeapID heap) {
  if (id >= BR_OBJ_RES_COUNT) {
    return;  // nothing to load; marked loaded only where there is a mark
  }
  if (res->objLoaded[id]) {
    std::fprintf(stderr, "qzport: the recorder's sprite resource %u is loaded already\n", (unsigned)id);
    return;
  }
  // Marked before the archive is checked, so without an archive BrRes_GetObjData still succeeds,
  // with BR_RES_NONE for characters and cells.
  res->objLoaded[id] = 1;
  const ObjRes &o = kObjRes[id];
  BrResObjData &d = res->obj[id];
  // A copy of the common handle as it is now; reloading the common palette later does not update
  // it.
  d.pltt = res->commonPltt[o.display];
  if (!res->arc) return;
  const u32 vram = o.display ? CLACT_VRAM_SUB : CLACT_VRAM_MAIN;
  d.chars = Handle(ClActSys_LoadChars(res->arc, o.chars, o.compressed, vram, heap));
  d.cellAnim = Handle(ClActSys_LoadCellAnims(res->arc, o.cells, o.anims, heap));
  // A palette of its own replaces the common handle.
  if (o.pltt) d.pltt = Handle(ClActSys_LoadPlttRange(res->arc, o.pltt, vram, o.plttOffset, 0, 1, heap));
}

void BrRes_UnloadOBJ(BrRes *res, u32 id) {
  if (id >= BR_OBJ_RES_COUNT) return;
  BrResObjData &d = res->obj[id];
  if (res->objLoaded[id] && id != 4 && id != 5) {
    if (d.chars != BR_RES_NONE) ClActSys_FreeChars(d.chars);
    if (d.cellAnim != BR_RES_NONE) ClActSys_FreeCellAnims(d.cellAnim);
    // Only a resource's own palette is freed here. The common one is shared with other sprites and
    // belongs to BrRes_UnloadCommonPltt.
    if (kObjRes[id].pltt && d.pltt != BR_RES_NONE) ClActSys_FreePltt(d.pltt);
    d = {BR_RES_NONE, BR_RES_NONE, BR_RES_NONE};
  }
  res->objLoaded[id] = 0;
}

// On FALSE, out is left untouched.
BOOL BrRes_GetObjData(const BrRes *res, u32 id, BrResObjData *out) {
  if (id >= BR_OBJ_RES_COUNT || !res->objLoaded[id]) return FALSE;
  *out = res->obj[id];
  return TRUE;
}

QJL_Font *BrRes_GetFont(const BrRes *res) { return res->font; }
QJL_MsgData *BrRes_GetMsgData(const BrRes *res) { return res->msg; }
QJL_WordSet *BrRes_GetWordSet(const BrRes *res) { return res->words; }
u32 BrRes_GetColor(const BrRes *res) { return res->color; }
// Changes the number only; palettes already loaded keep their colours until they are loaded again.
void BrRes_SetColor(BrRes *res, u32 color) { res->color = ColorIndex(color); }
// The mask keeps the 15 colour bits, five for each channel, and drops the top one.
u16 BrRes_GetFadeColor(const BrRes *res) { return (u16)(sc_fade_color[res->color] & 0x7FFF); }

// Puts the current colour's palettes into the fade buffers. Slots 0 and 1 are the main and sub
// backgrounds, 2 and 3 the main and sub sprites. The font's place is counted in colours here: 14 *
// 16 = 224, the same palette 14 that BrRes_LoadCommonPltt addresses as byte 448.
void BrRes_LoadColorPlttToFade(BrRes *res, BrFade *fade, HeapID heap) {
  if (!res->arc) return;
  const u32 c = res->color;
  for (u32 slot : {2u, 3u}) PaletteFade_LoadArcVCLR(fade->pfd, res->arc, sc_common_obj_plt[c], heap, slot, OBJ_PLTT_BYTES, 0);
  for (u32 slot : {0u, 1u}) {
    PaletteFade_LoadArcVCLR(fade->pfd, res->arc, sc_common_bg_plt[c], heap, slot, 0, 0);
    PaletteFade_LoadArcVCLR(fade->pfd, res->arc, sc_common_font_plt[c], heap, slot, 32, FONT_PLTT * 16);
  }
}

// ---------------------------------------------------------------- fades

static const u32 kFadeSlotBytes[BR_FADE_SLOTS] = {BG_PLTT_BYTES, BG_PLTT_BYTES, OBJ_PLTT_BYTES, OBJ_PLTT_BYTES};

// The buffers are filled by BrFade_LoadPltt, BrFade_LoadPlttArc or BrRes_LoadColorPlttToFade; do
// that before a palette fade, which blends what they hold.
BrFade *BrFade_Init(HeapID heap) {
  BrFade *f = (BrFade *)QJL_HeapAlloc(heap, sizeof(BrFade), TRUE);
  std::memset(f, 0, sizeof(*f));
  f->pfd = PaletteFade_Create(heap);
  for (u32 s = 0; s < BR_FADE_SLOTS; ++s) PaletteFade_AllocBuffer(f->pfd, s, kFadeSlotBytes[s], heap);
  PaletteFade_SetTransferAll(f->pfd, TRUE);
  return f;
}

void BrFade_Exit(BrFade *f) {
  for (u32 s = 0; s < BR_FADE_SLOTS; ++s) PaletteFade_FreeBuffer(f->pfd, s);
  PaletteFade_Free(f->pfd);
  QJL_HeapFree(f);
}

// Copies what palette memory holds at this moment, so load the palettes first.
void BrFade_LoadPltt(BrFade *f) {
  for (u32 s = 0; s < BR_FADE_SLOTS; ++s) PaletteFade_LoadFromVRAM(f->pfd, s, 0, kFadeSlotBytes[s]);
}

void BrFade_SetColor(BrFade *f, u16 color) { f->color = color; }

static void Transfer(BrFade *f) {
  PaletteFade_SetAllActive(f->pfd, 1);
  PaletteFade_Transfer(f->pfd);
}

// Weight 16 of 16 replaces the colours entirely. The mask 0xBFFF lacks bit 14, which spares the
// font palette, and the sprite slots are not touched.
void BrFade_FillColor(BrFade *f, u32 screens) {
  if (screens & BR_FADE_SCREEN_MAIN) PaletteFade_BlendPalettes(f->pfd, 0, 0xBFFF, 16, f->color);
  if (screens & BR_FADE_SCREEN_SUB) PaletteFade_BlendPalettes(f->pfd, 1, 0xBFFF, 16, f->color);
  Transfer(f);
}

enum : u32 { BLEND_BG012 = 7, BLEND_BG01 = 3, BLEND_ALL = 0x3F };

// Blends layers 0 to 2 over everything behind them. At weight 0 the layers are also switched off,
// and any other weight switches them on.
static void SetMainAlpha(u32 first, u32 second) {
  G2_SetBlendAlpha(BLEND_BG012, BLEND_ALL, first, second);
  for (u32 l = 0; l < 3; ++l) QJL_BGSysSetBGEnabled(l, first != 0);
}

// The sub screen's counterpart, for its first two layers, frames 4 and 5, blended against its
// layers 0 to 2.
static void SetSubAlpha(u32 first, u32 second) {
  G2S_SetBlendAlpha(BLEND_BG01, BLEND_BG012, first, second);
  for (u32 l = 4; l < 6; ++l) QJL_BGSysSetBGEnabled(l, first != 0);
}

void BrFade_SetAlpha(BrFade *, u32 screens, u32 level) {
  // Without this limit the unsigned 16 - level would wrap round.
  if (level > 16) level = 16;
  if (screens & BR_FADE_SCREEN_MAIN) SetMainAlpha(level, 16 - level);
  if (screens & BR_FADE_SCREEN_SUB) SetSubAlpha(level, 16 - level);
}

// Gives a level from 0 to 16. With counter 3 of 8 the step is 3 * 16 / 8 = 6: a palette fade in
// gives 10 and out gives 6, while a blend in gives 6 and out gives 10. The two run opposite ways
// because one is the weight of the fade colour and the other that of the picture. A total of 0
// gives 16, and an unknown direction gives 0.
u32 BrFade_Level(u32 kind, u32 direction, u32 counter, u32 total) {
  if (direction > BR_FADE_OUT || total == 0) return direction > BR_FADE_OUT ? 0 : 16;
  if (counter > total) counter = total;
  const u32 step = counter * 16 / total;
  if (kind == BR_FADE_KIND_PLTT) return direction == BR_FADE_IN ? 16 - step : step;
  return direction == BR_FADE_IN ? step : 16 - step;  // the blend's first weight
}

// Fading in goes from 16 to 0, fading out from 0 to 16. Any other direction starts nothing.
static void StartBrightness(const BrFade *f, u32 mode) {
  if (f->direction == BR_FADE_IN) QJL_FadeSet(mode, 16, 0, (s32)f->frames);
  else if (f->direction == BR_FADE_OUT) QJL_FadeSet(mode, 0, 16, (s32)f->frames);
}

// One blend step: T + 1 levels are shown, the end is reported on the call
// after the last.
static BOOL BlendStep(BrFade *f, void (*apply)(BrFade *, u32)) {
  // With a total of 8, nine calls show counters 0 to 8 and the tenth returns TRUE. Later calls
  // return TRUE as well and draw nothing.
  if (f->counter > f->total) return TRUE;
  apply(f, BrFade_Level(f->state == 0 ? 0 : 0, f->direction, f->counter, f->total));
  ++f->counter;
  return FALSE;
}

// The weights add up to 16, except for an unknown direction, where both are 0.
static void ApplyAlphaBoth(BrFade *f, u32 first) {
  const u32 second = f->direction > BR_FADE_OUT ? 0 : 16 - first;
  if (f->screens & BR_FADE_SCREEN_MAIN) SetMainAlpha(first, second);
  if (f->screens & BR_FADE_SCREEN_SUB) SetSubAlpha(first, second);
}

static void ApplyAlphaSub(BrFade *f, u32 first) { SetSubAlpha(first, f->direction > BR_FADE_OUT ? 0 : 16 - first); }

// Works out its own level, since the one BlendStep passes is a blend weight and runs the other
// way. It relies on BlendStep raising the counter only afterwards.
static void ApplyPltt(BrFade *f, u32) {
  const u32 level = BrFade_Level(BR_FADE_KIND_PLTT, f->direction, f->counter, f->total);
  // Tested for equality, not as a bit. The flash goes towards white, not f->color, and touches
  // only palettes 12 and 13 of the sub background.
  if (f->screens == BR_FADE_SCREEN_FLASH) {
    PaletteFade_BlendPalettes(f->pfd, 1, 0x3000, (u8)level, 0xFFFF);
  } else {
    if (f->screens & BR_FADE_SCREEN_MAIN) {
      // 0x3FFF covers the 14 palettes that the 448-byte sprite buffer holds.
      PaletteFade_BlendPalettes(f->pfd, 2, 0x3FFF, (u8)level, f->color);
      PaletteFade_BlendPalettes(f->pfd, 0, 0xBFFF, (u8)level, f->color);
    }
    if (f->screens & BR_FADE_SCREEN_SUB) {
      PaletteFade_BlendPalettes(f->pfd, 3, 0x3FFF, (u8)level, f->color);
      PaletteFade_BlendPalettes(f->pfd, 1, 0xBFFF, (u8)level, f->color);
    }
  }
  Transfer(f);
}

// The first call only starts the fade; later ones wait until it stops running.
static BOOL BrFade_Fade_MasterBright_Black(BrFade *f, u32 *state) {
  if (*state == 0) {
    StartBrightness(f, f->screens & 3);
    *state = 1;
    return FALSE;
  }
  return QJL_FadeIsRunning() ? FALSE : TRUE;
}

static BOOL BrFade_Fade_MasterBright_White(BrFade *f, u32 *state) {
  if (*state == 0) {
    // White uses the two bits above those for black: screens 1, 2 and 3 become modes 4, 8 and 12.
    StartBrightness(f, (f->screens & 3) * 4);
    *state = 1;
    return FALSE;
  }
  return QJL_FadeIsRunning() ? FALSE : TRUE;
}

static BOOL BrFade_Fade_Alpha_BG012(BrFade *f, u32 *state) {
  *state = 1;
  return BlendStep(f, ApplyAlphaBoth);
}

static BOOL BrFade_Fade_Pltt(BrFade *f, u32 *state) {
  if (*state == 0) {
    PaletteFade_SetAllActive(f->pfd, 1);
    *state = 1;
  }
  return BlendStep(f, ApplyPltt);
}

static BOOL BrFade_Fade_MasterBrightAndAlpha(BrFade *f, u32 *state) {
  if (*state == 0) {
    // Mode 4 is what the white fade passes for screens value 1. The blend below handles the sub
    // screen, whatever f->screens says.
    StartBrightness(f, 4);
    *state = 1;
  }
  // Stepped before the brightness is looked at, so both run side by side; the fade ends when the
  // slower one is done.
  const BOOL blended = BlendStep(f, ApplyAlphaSub);
  return blended && !QJL_FadeIsRunning();
}

// Indexed by the fade kind, so the order must match the kind numbers.
QZ_MACHDATA BrFadeFunc sBrFadeFuncs[5] = {BrFade_Fade_MasterBright_Black, BrFade_Fade_MasterBright_White,
                                          BrFade_Fade_Alpha_BG012, BrFade_Fade_Pltt,
                                          BrFade_Fade_MasterBrightAndAlpha};

static BrFadeFunc BrFade_GetFadeFunc(u32 kind) { return kind < 5 ? sBrFadeFuncs[kind] : nullptr; }

void BrFade_StartFade(BrFade *f, u32 kind, u32 screens, u32 direction) {
  BrFade_StartFadeEx(f, kind, screens, direction, 0);
}

// Replaces any fade still in progress. An unknown kind leaves no function to run, and BrFade_IsEnd
// then stays FALSE.
void BrFade_StartFadeEx(BrFade *f, u32 kind, u32 screens, u32 direction, u32 frames) {
  f->screens = screens;
  f->frames = frames;
  f->direction = direction;
  f->func = BrFade_GetFadeFunc(kind);
  f->end = 0;
  f->state = 0;
  f->counter = 0;
  const u32 freq = QJL_FadeGetUpdateFreq();
  // Without a frame count the blend takes 16 steps divided by the update frequency: 8 for a
  // frequency of 2. A frequency of 0 counts as 1.
  f->total = frames ? frames : 16 / (freq ? freq : 1);
}

// Call once for each step. When a fade finishes, its function is dropped but the end mark stays,
// so BrFade_IsEnd remains TRUE until the next start.
void BrFade_Main(BrFade *f) {
  if (!f->func) return;
  f->end = f->func(f, &f->state) ? 1 : 0;
  if (f->end) f->func = nullptr;
}

BOOL BrFade_IsEnd(const BrFade *f) { return f->end ? TRUE : FALSE; }

// The colour offset comes before the byte count here, the reverse of the order
// PaletteFade_LoadVCLR takes.
void BrFade_LoadPlttArc(BrFade *f, u32 archive, u32 file, u32 slot, u32 destColor, u32 bytes, HeapID heap) {
  if (slot >= BR_FADE_SLOTS) return;
  PaletteFade_LoadVCLR(f->pfd, (ARCID)archive, file, heap, slot, bytes, destColor);
}

}  // namespace QZ_NS
