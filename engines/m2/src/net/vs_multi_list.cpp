// The party list of a two-against-two link battle: six panels of the allied
// parties' leading creatures; one column slides in, holds and wipes out.
#include "m2/vs_multi_list.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/app_menu_common.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/qjl_net.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/voskgra.h"
#include "m2/win_frame.h"
#include "m2/wipe.h"
#include "m2/wordset.h"

namespace QZ_NS {

// ---------------------------------------------------------------- ROM tables

struct VsMultiListVRAM {
  QJL_BGSysVRAMBanks banks;
  QJL_BGSysLCDConfig lcd;
  QJL_BGSysHeader layers[3];
};
// One row per actor. chars, palette and cells are indices into the work's res, not file numbers,
// and a row whose resource is missing gets no actor. x and y are the place after the slide;
// CreateActors adds the start offset.
struct VsMultiListActor {
  u32 chars, palette, cells;
  s32 x, y;
  u32 sequence;
};

QZ_MACHDATA VsMultiListVRAM sVsMultiListVRAMConfig;
QZ_ASSET(QZ_GAME_CODE, "vs_multi_list_sVsMultiListVRAMConfig", sVsMultiListVRAMConfig,
         "s32*12,s32*4,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA VsMultiListActor sVsMultiListActors[VS_MULTI_LIST_ACTORS];
// The string follows the struct's fields in order, three u32, two s32 and a u32, so the two have
// to change together.
QZ_ASSET(QZ_GAME_CODE, "vs_multi_list_sVsMultiListActors", sVsMultiListActors, "u32*3,s32*2,u32")

// ---------------------------------------------------------------- the work

namespace {

enum : u32 {
  LAYER_TEXT = 0,
  LAYER_PANEL = 1,
  LAYER_BACK = 2,
  WINDOW_W = 15,
  WINDOW_H = 5,
  WINDOW_PALETTE = 9,
  FRAME_W = 16,
  FRAME_H = 6,
  PANEL_PALETTE = 5,
  // Rows of the panel screen where the two stock looks begin: 0 to 5 for a creature, 18 to 23 for
  // an empty place.
  FULL_PANEL_ROW = 0,
  EMPTY_PANEL_ROW = 18,
  SCREEN_ROW_TILES = 32,
  // 16 steps of 8 pixels make 128, the OFF_SCREEN offset the actors start with; a frame step is
  // one tile, also 8 pixels. Changing one of the three alone leaves the actors beside their
  // panels.
  SLIDE_STEPS = 16,
  SLIDE_PIXELS = 8,
  OFF_SCREEN = 128,
  TEXT_CHARS = 32,
  // Resources: character sets 0-8, palettes 9-12, cell animations 13-16.
  RES_UI_CHARS_A = 6,
  RES_UI_CHARS_B = 7,
  RES_HP_CHARS = 8,
  RES_ICON_PLTT = 9,
  RES_UI_PLTT_A = 10,
  RES_UI_PLTT_B = 11,
  RES_HP_PLTT = 12,
  RES_ICON_CELLS = 13,
  RES_UI_CELLS_A = 14,
  RES_UI_CELLS_B = 15,
  RES_HP_CELLS = 16,
  // Teardown picks the free function by these bounds, so the three groups must stay contiguous and
  // in this order.
  FIRST_PLTT = RES_ICON_PLTT,
  FIRST_CELLS = RES_ICON_CELLS,
  // Creature parameters.
  P_ITEM = 6,
  P_EGG = 76,
  P_GENDER = 110,
  P_LEVEL = 158,
  P_HP = 160,
  P_MAX_HP = 161,
  P_GENDER_SHOWN = 173,
  GENDER_MALE = 0,
  GENDER_FEMALE = 1,
  // Messages of message file 2.
  MSG_NAME = 0,
  MSG_LEVEL = 11,
  MSG_SLASH = 12,
  MSG_NUMBER = 13,
  MSG_MALE = 22,
  MSG_FEMALE = 23,
};

const ClActSysSetup kClActSetup = {0, 0, 0, 192, 0, 128, 0, 128, 32, 32, 32, 32, 0, 0, 0};
constexpr u32 kBackPalette = QZ_EDITION == 23 ? 20 : 19;

HeapID Heap() { return VS_MULTI_LIST_HEAP; }

u32 Param(PartyVsk *c, u32 p) { return VoskParty_GetParam(c, p, nullptr); }

// The column that slides in: the first party's when side is set.
bool Sliding(const VsMultiListWork *w, u32 slot) { return (slot < 3) == (w->param->side != 0); }

} // namespace

// ---------------------------------------------------------------- texts

static void PrintNumber(VsMultiListWork *w, BmpWin *win, u32 msg, s32 value, u32 digits, s32 x, s32 y, bool right,
                        u16 colour) {
  QJL_StrBuf *pattern = QJL_MsgDataLoadStrbufNew(w->msg, msg);
  QJL_StrBuf *text = QJL_StrBufCreate(TEXT_CHARS, Heap());
  WordSetNumber(w->words, 0, value, digits, NUMBER_LEFT, FALSE);
  QJL_WordSetFormatStrbuf(w->words, text, pattern);
  if (right) x -= (s32)QJL_FontGetBlockWidth(text, w->fonts[1], 0);
  PrintQueue_PrintColor(w->queue, BmpWin_GetBitmap(win), x, y, text, w->fonts[1], colour);
  QJL_StrBufFree(text);
  QJL_StrBufFree(pattern);
}

static void DrawSlot(VsMultiListWork *w, u32 slot) {
  BmpWin *win = w->windows[slot];
  PartyVsk *c = w->creatures[slot];
  // An empty slot leaves its window blank and pending at 0; its panel comes from the empty look.
  if (!win || !c || !w->msg) return;
  QJL_Bitmap *bmp = BmpWin_GetBitmap(win);
  const u16 white = QJL_TextRndPackColour(15, 14, 0);
  QJL_StrBuf *pattern = QJL_MsgDataLoadStrbufNew(w->msg, MSG_NAME);
  QJL_StrBuf *text = QJL_StrBufCreate(TEXT_CHARS, Heap());
  loadVoskelNicknameToStrbuf(w->words, 0, c);
  QJL_WordSetFormatStrbuf(w->words, text, pattern);
  PrintQueue_PrintColor(w->queue, bmp, 32, 7, text, w->fonts[0], white);
  const u32 gender = Param(c, P_GENDER);
  // No sign is printed for an egg, for a creature whose P_GENDER_SHOWN is not 1, or for a gender
  // value other than the two named.
  if (Param(c, P_GENDER_SHOWN) == 1 && Param(c, P_EGG) == 0 && (gender == GENDER_MALE || gender == GENDER_FEMALE)) {
    const bool male = gender == GENDER_MALE;
    QJL_MsgDataLoadStrbuf(w->msg, male ? MSG_MALE : MSG_FEMALE, text);
    // Right-aligned to the window's 120 pixels: a sign 6 wide starts at 114.
    const s32 x = (s32)(WINDOW_W * 8) - (s32)QJL_FontGetBlockWidth(text, w->fonts[0], 0);
    PrintQueue_PrintColor(w->queue, bmp, x, 7, text, w->fonts[0],
                          male ? QJL_TextRndPackColour(10, 11, 0) : QJL_TextRndPackColour(12, 13, 0));
  }
  PrintNumber(w, win, MSG_LEVEL, (s32)Param(c, P_LEVEL), 3, 8, 32, false, white);
  // HP as "current / maximum" around a slash centred on x 92.
  QJL_MsgDataLoadStrbuf(w->msg, MSG_SLASH, text);
  const s32 slashW = (s32)QJL_FontGetBlockWidth(text, w->fonts[1], 0);
  // With a slash 6 wide, slashX is 89: the current HP ends there and the maximum starts at 95.
  const s32 slashX = 92 - slashW / 2;
  PrintQueue_PrintColor(w->queue, bmp, slashX, 32, text, w->fonts[1], white);
  PrintNumber(w, win, MSG_NUMBER, (s32)Param(c, P_HP), 3, slashX, 32, true, white);
  PrintNumber(w, win, MSG_NUMBER, (s32)Param(c, P_MAX_HP), 3, slashX + slashW, 32, false, white);
  // The bar's empty track; its fill is the HP-bar actor.
  QJL_BitmapFillArea(bmp, 64, 27, 48, 1, 1);
  QJL_BitmapFillArea(bmp, 64, 28, 48, 1, 2);
  QJL_StrBufFree(text);
  QJL_StrBufFree(pattern);
  // Text may still wait in the print queue, so the window is only marked; VsMultiList_FlushText
  // sends it.
  w->pending[slot] = 1;
}

static void CreateTexts(VsMultiListWork *w) {
  w->fonts[0] = QJL_FontCreate(23, 0, FONT_STREAMED, FALSE, Heap());
  w->fonts[1] = QJL_FontCreate(23, 3, FONT_STREAMED, FALSE, Heap());
  w->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, VS_MULTI_LIST_MSG_ARC, VS_MULTI_LIST_MSG_FILE, Heap());
  w->words = QJL_WordSetSystemCreateDefault(Heap());
  w->queue = PrintQueue_Create(2048, Heap());
}

static void CreateWindows(VsMultiListWork *w) {
  BmpWin_InitAllocator(Heap());
  for (u32 i = 0; i < VS_MULTI_LIST_SLOTS; i++) {
    // The windows share one position because the frames, not the windows, decide where the text is
    // shown.
    BmpWin *win = BmpWin_CreateDynamic(LAYER_TEXT, 1, 1, WINDOW_W, WINDOW_H, WINDOW_PALETTE, FALSE);
    w->windows[i] = win;
    if (!win) continue;
    QJL_BitmapFill(BmpWin_GetBitmap(win), 0);
    DrawSlot(w, i);
    BmpWin_FlushChar(win);
  }
}

// Runs each frame after the state. A marked window is flushed once, when no print for its bitmap
// is left in the queue, so half-printed text is not sent.
void VsMultiList_FlushText(VsMultiListWork *w) {
  PrintQueue_Main(w->queue);
  for (u32 i = 0; i < VS_MULTI_LIST_SLOTS; i++) {
    BmpWin *win = w->windows[i];
    if (!win || !w->pending[i] || PrintQueue_IsBitmapPending(w->queue, BmpWin_GetBitmap(win))) continue;
    BmpWin_FlushChar(win);
    w->pending[i] = 0;
  }
}

// ---------------------------------------------------------------- actors

static s32 Res(const VsMultiListWork *w, u32 index) { return index < VS_MULTI_LIST_RES ? w->res[index] : -1; }

static void LoadActorResources(VsMultiListWork *w) {
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_VOSK_ICONS, Heap())) {
    // Icon characters go to the slot's own number, 0 to 5. An empty slot keeps -1, which makes
    // CreateActors leave out the rows that name it.
    for (u32 i = 0; i < VS_MULTI_LIST_SLOTS; i++)
      if (PartyVsk *c = w->creatures[i])
        w->res[i] = ClActSys_LoadChars(arc, VoskIcon_GetFileOfVsk(VoskParty_GetBoxVsk(c)), FALSE, CLACT_VRAM_MAIN,
                                       Heap());
    w->res[RES_ICON_PLTT] = ClActSys_LoadPltt(arc, VoskIcon_GetPaletteFile(), CLACT_VRAM_MAIN, 0, Heap());
    w->res[RES_ICON_CELLS] =
        ClActSys_LoadCellAnims(arc, VoskIcon_GetCellFile_Main(), getOBJTileMapping_MainEng(), Heap());
    QJL_ArcToolFree(arc);
  }
  if (QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), Heap())) {
    w->res[RES_UI_CHARS_A] = ClActSys_LoadChars(ui, 12, FALSE, CLACT_VRAM_MAIN, Heap());
    w->res[RES_UI_CHARS_B] = ClActSys_LoadChars(ui, 65, FALSE, CLACT_VRAM_MAIN, Heap());
    w->res[RES_UI_PLTT_A] = ClActSys_LoadPltt(ui, 11, CLACT_VRAM_MAIN, 96, Heap());
    w->res[RES_UI_PLTT_B] = ClActSys_LoadPltt(ui, 66, CLACT_VRAM_MAIN, 128, Heap());
    w->res[RES_UI_CELLS_A] = ClActSys_LoadCellAnims(ui, 15, 18, Heap());
    w->res[RES_UI_CELLS_B] = ClActSys_LoadCellAnims(ui, 69, 72, Heap());
    w->res[RES_HP_CHARS] = ClActSys_LoadChars(ui, AppMenuCommon_GetHpBarCharFile(0), FALSE, CLACT_VRAM_MAIN, Heap());
    w->res[RES_HP_PLTT] = ClActSys_LoadPltt(ui, AppMenuCommon_GetHpBarPaletteFile(), CLACT_VRAM_MAIN, 160, Heap());
    w->res[RES_HP_CELLS] =
        ClActSys_LoadCellAnims(ui, AppMenuCommon_GetHpBarCellFile(0), AppMenuCommon_GetHpBarAnimFile(0), Heap());
    QJL_ArcToolFree(ui);
  }
}

static void CreateActors(VsMultiListWork *w) {
  w->unit = ClActUnit_Create(VS_MULTI_LIST_ACTORS, 0, Heap());
  if (!w->unit) return;
  ClActUnit_UseSystemRenderer(w->unit);
  LoadActorResources(w);
  // The sliding column starts 128 pixels out, to the left for the first party's and to the right
  // for the second's.
  const s32 out = w->param->side ? -(s32)OFF_SCREEN : (s32)OFF_SCREEN;
  for (u32 a = 0; a < VS_MULTI_LIST_ACTORS; a++) {
    // Actors come in groups of six, one per slot: actor 14 is slot 2 of kind 2. Kind 0 is the
    // creature icon, kind 1 the held item's mark, kind 2 stays hidden, and later kinds show
    // whenever the slot has a creature.
    const u32 slot = a % VS_MULTI_LIST_SLOTS, kind = a / VS_MULTI_LIST_SLOTS;
    const VsMultiListActor &row = sVsMultiListActors[a];
    const s32 c = Res(w, row.chars), p = Res(w, row.palette), e = Res(w, row.cells);
    if (c < 0 || p < 0 || e < 0) continue;
    const s32 x = row.x + (Sliding(w, slot) ? out : 0);
    const ClActorSetup s = {(s16)x, (s16)row.y, (u16)row.sequence, 0, 0};
    ClActor *actor = ClActor_Create(w->unit, (u16)c, (u16)p, (u16)e, &s, 0, Heap());
    w->actors[a] = actor;
    if (!actor) continue;
    PartyVsk *creature = w->creatures[slot];
    bool shown = creature != nullptr;
    switch (kind) {
    case 0:
      if (creature) {
        ClActor_SetPalette(actor, VoskIcon_GetPaletteOfVsk(VoskParty_GetBoxVsk(creature)), 0);
        ClActor_SetAutoAnim(actor, TRUE);
      }
      break;
    case 1: {
      const u32 item = creature ? Param(creature, P_ITEM) : 0;
      shown = item != 0;
      if (shown) ClActor_SetSequence(actor, QVL_ItemIsMail(item) ? 1 : 0);
      break;
    }
    case 2: shown = false; break;
    default: break;
    }
    ClActor_SetVisible(actor, shown);
  }
}

// Shifts only the sliding column and starts from the current position, so steps add up: 16 calls
// with 8 bring an actor that began 128 pixels to the left to its place.
static void MoveColumnActors(VsMultiListWork *w, s32 dx) {
  for (u32 a = 0; a < VS_MULTI_LIST_ACTORS; a++) {
    ClActor *actor = w->actors[a];
    if (!actor || !Sliding(w, a % VS_MULTI_LIST_SLOTS)) continue;
    s16 x, y;
    ClActor_GetPos(actor, &x, &y);
    ClActor_SetPos(actor, (s16)(x + dx), y);
  }
}

// ---------------------------------------------------------------- frames

void VsMultiList_CreateFrames(VsMultiListWork *w) {
  // Each slot has a panel frame and a text frame: 0 to 5 are the panels, and the frames after them
  // carry the text windows on LAYER_TEXT. Both are put at the same place and moved alike.
  w->frames = BGWinFrame_Create(BGWINFRAME_TRANSFER_QUEUE, VS_MULTI_LIST_FRAMES, Heap());
  const u16 *layer1 = QJL_BGSysIsScrHeapExists(LAYER_PANEL);
  u16 look[FRAME_W * FRAME_H];
  for (u32 i = 0; i < VS_MULTI_LIST_FRAMES; i++) {
    const u32 slot = i % VS_MULTI_LIST_SLOTS;
    const bool panel = i < VS_MULTI_LIST_SLOTS;
    BGWinFrame_InitFrame(w->frames, i, (u8)(panel ? LAYER_PANEL : LAYER_TEXT), FRAME_W, FRAME_H);
    if (panel && layer1) {
      const u32 first = w->creatures[slot] ? FULL_PANEL_ROW : EMPTY_PANEL_ROW;
      for (u32 r = 0; r < FRAME_H; r++)
        std::memcpy(look + r * FRAME_W, layer1 + (first + r) * SCREEN_ROW_TILES, FRAME_W * sizeof(u16));
      BGWinFrame_SetScreen(w->frames, i, look);
      if (w->creatures[slot] && Sliding(w, slot)) BGWinFrame_SetPalette(w->frames, i, 0, 0, FRAME_W, FRAME_H, PANEL_PALETTE);
    }
    if (!panel && w->windows[slot]) BGWinFrame_WriteBmpWin(w->frames, i, w->windows[slot]);
    const bool second = slot >= 3;
    // In tiles. With side set the columns start at -16 and 16, otherwise at 0 and 32; sixteen
    // one-tile steps bring the sliding one to 0 or 16, so both cases end in the same layout.
    const s8 x = w->param->side ? (second ? 16 : -16) : (second ? 32 : 0);
    const s8 y = (s8)((slot % 3) * 6 + (second ? 1 : 0));
    BGWinFrame_Put(w->frames, i, x, y);
  }
  // The layer's screen was only the source for the looks, so it is cleared after the loop has
  // copied the last of them.
  if (layer1) QJL_BGSysClearScr(LAYER_PANEL);
}

// ---------------------------------------------------------------- states

static void VBlankTask(QJL_TCB *, void *) {
  QJL_BGSysUpdate();
  ClActSys_VBlank();
}

// Slots 0 to 2 hold the first party and 3 to 5 the second, which Sliding, CreateFrames and the
// slide's end test rely on. A null party gives three empty slots.
static void CollectCreatures(VsMultiListWork *w) {
  VoskParty *parties[2] = {w->param->firstParty, w->param->secondParty};
  for (u32 p = 0; p < 2; p++) {
    // A party that arrived over the link may claim any count: only real
    // creatures of its first three places are taken.
    const u32 count = parties[p] ? VoskParty_GetVskCount(parties[p]) : 0;
    for (u32 i = 0; i < 3; i++) w->creatures[p * 3 + i] = i < count ? VoskParty_GetVsk(parties[p], i) : nullptr;
  }
}

static void LoadBackground(void) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(VS_MULTI_LIST_GFX_ARC, Heap());
  if (!arc) return;
  QJL_BGSysLoadArcVCGRStatic(arc, 18, LAYER_BACK, 0, 0, TRUE, Heap());
  QJL_G2DIOLoadVSCRSync(arc, 0, LAYER_BACK, 0, 0, 0, TRUE, Heap());
  QJL_G2DIOLoadArcVCLRDefault(arc, kBackPalette, G2DIO_PLTT_MAIN_BG, 0, 0, Heap());
  QJL_G2DIOLoadVSCRSync(arc, 16, LAYER_PANEL, 0, 0, 2048, TRUE, Heap());
  QJL_ArcToolFree(arc);
}

// Does the whole setup in one call, and the order matters: creatures are read before windows and
// icons, the text tools before the windows that print with them, and the background and windows
// before the frames that take their content from both. It ends by chaining the wait states: wipe,
// hold, then slide.
u32 VsMultiList_StateSetup(VsMultiListWork *w) {
  QJL_BGSysDisableAllA();
  QJL_BGSysDisableAllB();
  G2_BlendNone();
  G2S_BlendNone();
  QJL_BGSysSetDisplayLayout(1);
  CollectCreatures(w);
  QJL_BGSysSetVRAMBanks(&sVsMultiListVRAMConfig.banks);
  QJL_BGSysCreate(Heap());
  QJL_BGSysSetLCDConfig(&sVsMultiListVRAMConfig.lcd);
  for (u32 l = 0; l < 3; l++) {
    QJL_BGSysCreateBG(l, &sVsMultiListVRAMConfig.layers[l], BG_MODE_TEXT);
    if (l == LAYER_TEXT && QJL_BGSysIsScrHeapExists(l)) {
      QJL_BGSysClearScr(l);
      QJL_BGSysClearCharCore(l, 32, 0, Heap());
    }
  }
  LoadBackground();
  QJL_BGSysResetStdPalette(4, 0);
  ClActSys_Create(&kClActSetup, &sVsMultiListVRAMConfig.banks, Heap());
  CreateTexts(w);
  CreateWindows(w);
  CreateActors(w);
  VsMultiList_CreateFrames(w);
  QJL_NetSetIconScreen(1, Heap());
  QJL_BGSysSetBGEnabledA(23, 1);
  // Added once the parts exist, since the task calls into the background and actor systems at each
  // blank.
  w->vblank = QJL_VBlankTCBAdd(VBlankTask, w, 0);
  QJL_WipeSet(0, 1, 1, 0, 6, 1, Heap());
  w->nextAfterWipe = VS_MULTI_LIST_WAIT_FRAMES;
  w->waitFrames = VS_MULTI_LIST_HOLD_FRAMES;
  w->nextAfterWait = VS_MULTI_LIST_SLIDE;
  return VS_MULTI_LIST_WAIT_WIPE;
}

u32 VsMultiList_StateTeardown(VsMultiListWork *w) {
  // Comes first, so no blank can call into the systems taken down below.
  if (w->vblank) QJL_TCBRemove(w->vblank);
  w->vblank = nullptr;
  QJL_BGSysSetBGEnabledA(23, 0);
  if (w->frames) BGWinFrame_Delete(w->frames);
  w->frames = nullptr;
  // Actors go before the resources they draw with, and both before the actor system itself.
  for (ClActor *&a : w->actors) {
    if (a) ClActor_Delete(a);
    a = nullptr;
  }
  for (u32 i = 0; i < VS_MULTI_LIST_RES; i++) {
    if (w->res[i] < 0) continue;
    // Index 7 is freed as characters, 10 as a palette and 14 as cell animations; an entry below 0
    // was not loaded and is skipped.
    if (i < FIRST_PLTT) ClActSys_FreeChars((u32)w->res[i]);
    else if (i < FIRST_CELLS) ClActSys_FreePltt((u32)w->res[i]);
    else ClActSys_FreeCellAnims((u32)w->res[i]);
    w->res[i] = -1;
  }
  if (w->unit) ClActUnit_Delete(w->unit);
  w->unit = nullptr;
  ClActSys_Delete();
  for (BmpWin *&b : w->windows) {
    if (b) BmpWin_Free(b);
    b = nullptr;
  }
  BmpWin_FreeAllocator();
  if (w->queue) {
    PrintQueue_Clear(w->queue);
    PrintQueue_Free(w->queue);
  }
  w->queue = nullptr;
  if (w->words) QJL_WordSetSystemFree(w->words);
  w->words = nullptr;
  if (w->msg) QJL_MsgDataFree(w->msg);
  w->msg = nullptr;
  for (QJL_Font *&f : w->fonts) {
    if (f) QJL_FontFree(f);
    f = nullptr;
  }
  for (u32 l = 0; l < 3; l++)
    if (QJL_BGSysIsScrHeapExists(l)) QJL_BGSysReleaseBG(l);
  QJL_BGSysFree();
  // Makes Main return 1 in the same call, before it can use the frames and systems freed here.
  return VS_MULTI_LIST_END;
}

u32 VsMultiList_StateWaitWipe(VsMultiListWork *w) {
  return QJL_WipeIsFinished() ? w->nextAfterWipe : (u32)VS_MULTI_LIST_WAIT_WIPE;
}

// Counts down before testing, so a value of 2 leaves on the second call, and 0 leaves at once.
u32 VsMultiList_StateWaitFrames(VsMultiListWork *w) {
  if (w->waitFrames > 0) w->waitFrames--;
  return w->waitFrames == 0 ? w->nextAfterWait : (u32)VS_MULTI_LIST_WAIT_FRAMES;
}

// Entered several times: slideStep keeps the place while the wait states run in between. Step 0
// starts the move, step 1 follows it to the end and goes to the hold, and after the hold the
// default case starts the fade that leads to teardown.
u32 VsMultiList_StateSlide(VsMultiListWork *w) {
  const bool left = w->param->side != 0;
  switch (w->slideStep) {
  case 0:
    // Text that is still being printed holds the slide back.
    if (!PrintQueue_IsEmpty(w->queue)) break;
    for (u32 i = 0; i < VS_MULTI_LIST_FRAMES && w->frames; i++)
      if (Sliding(w, i % VS_MULTI_LIST_SLOTS)) BGWinFrame_StartMove(w->frames, i, left ? 1 : -1, 0, SLIDE_STEPS);
    QJL_SndSEPlay(VS_MULTI_LIST_SE_SLIDE);
    // The actors take their first step with the frames' first, so after the
    // 16 steps they sit on their panels again.
    MoveColumnActors(w, left ? (s32)SLIDE_PIXELS : -(s32)SLIDE_PIXELS);
    w->slideStep = 1;
    break;
  case 1:
    // Frame 0 or 3 is the first panel of the sliding column and speaks for all of it, as the
    // column's frames start together with the same step count.
    if (w->frames && BGWinFrame_IsMoving(w->frames, left ? 0 : 3)) {
      MoveColumnActors(w, left ? (s32)SLIDE_PIXELS : -(s32)SLIDE_PIXELS);
      break;
    }
    w->slideStep = 2;
    QJL_SndSEPlay(VS_MULTI_LIST_SE_STOP);
    w->waitFrames = VS_MULTI_LIST_HOLD_FRAMES;
    w->nextAfterWait = VS_MULTI_LIST_SLIDE;
    return VS_MULTI_LIST_WAIT_FRAMES;
  default:
    QJL_WipeSet(0, 0, 0, 0, 6, 1, Heap());
    w->nextAfterWipe = VS_MULTI_LIST_TEARDOWN;
    return VS_MULTI_LIST_WAIT_WIPE;
  }
  return VS_MULTI_LIST_SLIDE;
}

typedef u32 (*VsMultiListState)(VsMultiListWork *w);
// Indexed by w->state, so the entries must keep the order of the VS_MULTI_LIST_ state numbers;
// VS_MULTI_LIST_END has no entry and is caught by Main before the lookup.
QZ_MACHDATA VsMultiListState sVsMultiListStateFuncs[5] = {VsMultiList_StateSetup, VsMultiList_StateTeardown,
                                                          VsMultiList_StateWaitWipe, VsMultiList_StateWaitFrames,
                                                          VsMultiList_StateSlide};

// ---------------------------------------------------------------- the process

int VsMultiList_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_HeapCreateChild(1, VS_MULTI_LIST_HEAP, VS_MULTI_LIST_HEAP_SIZE);
  VsMultiListWork *w = (VsMultiListWork *)QJL_ProcInitSubsystem(proc, sizeof(VsMultiListWork), VS_MULTI_LIST_HEAP);
  std::memset(w, 0, sizeof *w);
  w->param = (VsMultiListParam *)param;
  // 0 counts as a loaded resource, so the zeroed work needs -1 to mark what is not loaded.
  for (s32 &r : w->res) r = -1;
  w->state = VS_MULTI_LIST_SETUP;
  return 1;
}

int VsMultiList_Main(QJL_Proc *, int *, void *, void *work) {
  VsMultiListWork *w = (VsMultiListWork *)work;
  if (w->state >= VS_MULTI_LIST_END) return 1;
  w->state = sVsMultiListStateFuncs[w->state](w);
  if (w->state >= VS_MULTI_LIST_END) return 1;
  // Placed after the state, so a move started by the slide takes its first step in the same frame
  // as the actors.
  if (w->frames) BGWinFrame_UpdateMoves(w->frames);
  VsMultiList_FlushText(w);
  ClActSys_Draw();
  return 0;
}

// The teardown state has already freed the screen's parts; here only the work and then its heap
// go. The work must go first, as it lies in that heap.
int VsMultiList_Exit(QJL_Proc *proc, int *, void *, void *) {
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(VS_MULTI_LIST_HEAP);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS VS_MULTI_LIST_PROC_FUNCTIONS = {VsMultiList_Init, VsMultiList_Main, VsMultiList_Exit};

} // namespace QZ_NS
