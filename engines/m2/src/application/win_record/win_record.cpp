// The win record screen: the tournaments open to the player with their win
// counts in a scrolling list, the total, the player's name and trainer
// picture, and a touch bar whose exit and return buttons close it. It
// changes nothing but the script variable telling which button closed it.
#include <cstdio>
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
#include "m2/bmpwin.h"
#include "m2/g2d_io.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/print_align.h"
#include "m2/qjl_net.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/voskgra.h"
#include "m2/wipe.h"
#include "m2/win_record.h"
#include "m2/zaln_save.h"

namespace QZ_NS {

// Runs the win record screen as a process: Init makes a heap of its own and builds everything in
// it, Main wipes in, runs and wipes out, and Exit frees it all. WinRecord_InitWins first reduces
// the tournaments to those listed, and the list, the total and the touch setup all follow from its
// result. Each frame WinRecord_Seq steps w->seq through drawing the list, taking input, playing an
// arrow press or closing. The bits in w->flags tie these together: pressed buttons, a drawn list,
// a short list that needs no scrolling, and which button closed the screen.
struct WinRecordLoad {
  // A target of 0xFF ends a table. For backgrounds the target is a layer and the count is not
  // read; for palettes offset and count are in units of 32 bytes.
  u8 target, file, offset, count;
};

// Goes in step with sWinRecordTournamentNames: the same index gives the record to read and the
// message number of the name. w->order holds such indexes.
QZ_MACHDATA s16 sWinRecordTournaments[WIN_RECORD_TOURNAMENTS];
QZ_ASSET(QZ_GAME_CODE, "win_record_sWinRecordTournaments", sWinRecordTournaments, "s16")
QZ_MACHDATA s16 sWinRecordTournamentNames[WIN_RECORD_TOURNAMENTS];
QZ_ASSET(QZ_GAME_CODE, "win_record_sWinRecordTournamentNames", sWinRecordTournamentNames, "s16")
// Per button: release sequence, press sequence, two unread values.
QZ_MACHDATA s16 sWinRecordButtonAnims[4][4];
QZ_ASSET(QZ_GAME_CODE, "win_record_sWinRecordButtonAnims", sWinRecordButtonAnims, "s16")
QZ_MACHDATA WinRecordLoad sWinRecordBGPltts[5];
QZ_ASSET(QZ_GAME_CODE, "win_record_sWinRecordBGPltts", sWinRecordBGPltts, "u8")
QZ_MACHDATA WinRecordLoad sWinRecordBGChars[8];
QZ_ASSET(QZ_GAME_CODE, "win_record_sWinRecordBGChars", sWinRecordBGChars, "u8")
QZ_MACHDATA WinRecordLoad sWinRecordBGScreens[8];
QZ_ASSET(QZ_GAME_CODE, "win_record_sWinRecordBGScreens", sWinRecordBGScreens, "u8")
// Frame, x, y, width, height, palette; frame 255 ends.
QZ_MACHDATA u8 sWinRecordWindows[36];
QZ_ASSET(QZ_GAME_CODE, "win_record_sWinRecordWindows", sWinRecordWindows, "u8")
QZ_MACHDATA s16 sWinRecordObjRes[16];
QZ_ASSET(QZ_GAME_CODE, "win_record_sWinRecordObjRes", sWinRecordObjRes, "s16")
// Sprites: sequence, software priority, BG priority, visible, -, flags,
// point, -.
QZ_MACHDATA u8 sWinRecordScrollActors[24];
QZ_ASSET(QZ_GAME_CODE, "win_record_sWinRecordScrollActors", sWinRecordScrollActors, "u8")
QZ_MACHDATA u8 sWinRecordButtonActors[40];
QZ_ASSET(QZ_GAME_CODE, "win_record_sWinRecordButtonActors", sWinRecordButtonActors, "u8")
QZ_MACHDATA u8 sWinRecordTrainerActors[16];
QZ_ASSET(QZ_GAME_CODE, "win_record_sWinRecordTrainerActors", sWinRecordTrainerActors, "u8")
// Palette slot, character slot, cell slot, count, group.
QZ_MACHDATA u16 sWinRecordScrollActorRes[5];
QZ_ASSET(QZ_GAME_CODE, "win_record_sWinRecordScrollActorRes", sWinRecordScrollActorRes, "u16")
QZ_MACHDATA u16 sWinRecordButtonActorRes[5];
QZ_ASSET(QZ_GAME_CODE, "win_record_sWinRecordButtonActorRes", sWinRecordButtonActorRes, "u16")
QZ_MACHDATA u16 sWinRecordTrainerActorRes[5];
QZ_ASSET(QZ_GAME_CODE, "win_record_sWinRecordTrainerActorRes", sWinRecordTrainerActorRes, "u16")
QZ_MACHDATA FrameListTouch sWinRecordListTouchRects[20];
// Used when the list can scroll; WinRecord_InitList takes the other table for a short list.
QZ_ASSET(QZ_GAME_CODE, "win_record_sWinRecordListTouchRects", sWinRecordListTouchRects, "u8*4,s32")
QZ_MACHDATA FrameListTouch sWinRecordListTouchRectsNoScroll[18];
QZ_ASSET(QZ_GAME_CODE, "win_record_sWinRecordListTouchRectsNoScroll", sWinRecordListTouchRectsNoScroll, "u8*4,s32")
QZ_MACHDATA FrameListSetup sWinRecordListSetup;
QZ_ASSET(QZ_GAME_CODE, "win_record_sWinRecordListSetup", sWinRecordListSetup, "u8*20,u16*2,u8*2,u16*3,ptr,ptr,ptr")
// x of the name, x of the count.
QZ_MACHDATA s16 sWinRecordPrintColumns[2];
QZ_ASSET(QZ_GAME_CODE, "win_record_sWinRecordPrintColumns", sWinRecordPrintColumns, "s16")
// Step, limit.
QZ_MACHDATA u16 sWinRecordBGScroll[2];
QZ_ASSET(QZ_GAME_CODE, "win_record_sWinRecordBGScroll", sWinRecordBGScroll, "u16")
QZ_MACHDATA QJL_BGSysVRAMBanks sWinRecordVRAMConfig = {};
QZ_ASSET(QZ_GAME_CODE, "win_record_sWinRecordVRAMConfig", sWinRecordVRAMConfig, "s32*12")
QZ_MACHDATA QJL_BGSysLCDConfig sWinRecordLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "win_record_sWinRecordLCDConfig", sWinRecordLCDConfig, "s32*4")
QZ_MACHDATA AppGraphicBGSetup sWinRecordBGSetups[8] = {};
QZ_ASSET(QZ_GAME_CODE, "win_record_sWinRecordBGSetups", sWinRecordBGSetups, "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
QZ_MACHDATA ClActSysSetup sWinRecordClActSetup = {};
QZ_ASSET(QZ_GAME_CODE, "win_record_sWinRecordClActSetup", sWinRecordClActSetup, "s16*4,u8*4,u32,u16*6")

static void WinRecord_ListPrint(void *work, u32 item, PrintWindow *window, s32 y, u32 mainLayer);
static void WinRecord_ListSelect(void *work, u32 index, u32 flag);
static void WinRecord_ListScroll(void *work, s8 speed);

// The list calls back through this table. Only the print callback does any work here.
QZ_MACHDATA FrameListCallbacks sWinRecordListCallbacks = {WinRecord_ListPrint, WinRecord_ListSelect,
                                                          WinRecord_ListScroll};

namespace {

// The four BUTTON_ values serve as actor number, as row of sWinRecordButtonAnims and as bit number
// in w->flags, which FLAG_BUTTONS masks together. Changing one of them means changing all of these
// places and the order of the button actors.
enum : u32 {
  OVERLAY = 139,
  HEAP_PARENT = 1,
  HEAP_SIZE = 0x30000,
  ARC = 265,
  FONT_ARC = 23,
  MSG_ARC = 2,
  MSG_FILE = 411,
  POSITIONS_FILE = 15,
  RECTS_FILE = 14,
  LIST_CHARS_FILE = 3,
  LIST_SCREEN_FILE = 9,
  TEXT_CHARS = 128,
  COLOUR_TITLE = 0x3C40,
  COLOUR_BODY = 0x39E0,
  MSG_TITLE = 1,
  MSG_COUNT = 2,
  MSG_NAME = 32,
  MSG_TOTAL_LABEL = 33,
  MSG_HEADING = 34,
  SE_BUTTON = 1361,
  BUTTON_UP = 0,
  BUTTON_DOWN = 1,
  BUTTON_EXIT = 2,
  BUTTON_RETURN = 3,
  ACTOR_KNOB = 4,
  ACTOR_TRAINER = 6,
  SHORT_ROWS = 6,
  SHOWN_ROWS = 7,
  LAST_KEY_ROW = 5,
  KNOB_TOP = 40,
  KNOB_BOTTOM = 152,
  BG_SET_Y = 3,
  UNIT_ACTORS = 128,
  FLAG_BUTTONS = 0xF,
};

HeapID Heap(const WinRecordWork *w) { return (HeapID)w->heap; }
BOOL Short(const WinRecordWork *w) { return (w->flags & WIN_RECORD_F_SHORT) != 0; }
u32 Cap(u32 v) { return v > WIN_RECORD_COUNT_MAX ? (u32)WIN_RECORD_COUNT_MAX : v; }

// Gives null for a number out of range as well as for an actor that could not be made, so every
// caller tests the result.
ClActor *Actor(WinRecordWork *w, u32 n) { return n < WIN_RECORD_ACTORS ? w->actors[n] : nullptr; }
void Show(WinRecordWork *w, u32 n, BOOL on) {
  if (ClActor *a = Actor(w, n)) ClActor_SetVisible(a, on);
}

// A whole member of archive 265, or nothing.
void *ReadMember(QJL_ArcTool *arc, u32 member, HeapID heap, u32 *length) {
  *length = QJL_ArcToolGetDataLength(arc, member);
  // An empty member gives null with a length of 0, which callers treat as a missing table.
  if (!*length) return nullptr;
  return QJL_ArcToolReadHeapNew(arc, member, heap);
}

// The caller frees the buffer. It comes back empty if the message file is not loaded or the number
// is negative.
QJL_StrBuf *LoadMessage(WinRecordWork *w, s32 number) {
  QJL_StrBuf *s = QJL_StrBufCreate(TEXT_CHARS, Heap(w));
  if (w->msg[0] && number >= 0) QJL_MsgDataLoadStrbuf(w->msg[0], (u32)number, s);
  return s;
}

// The message with the number in word slot 0.
QJL_StrBuf *CountText(WinRecordWork *w, u32 value) {
  // The template is freed here, while the finished text goes to the caller to free.
  QJL_StrBuf *raw = LoadMessage(w, MSG_COUNT);
  QJL_StrBuf *out = QJL_StrBufCreate(TEXT_CHARS, Heap(w));
  WordSetNumber(w->wordSet, 0, (s32)Cap(value), 4, 1, TRUE);
  QJL_WordSetFormatStrbuf(w->wordSet, out, raw);
  QJL_StrBufFree(raw);
  return out;
}

void PrintInto(WinRecordWork *w, u32 n, s32 x, s32 y, const QJL_StrBuf *s, u16 colour) {
  // Text for a window that was not made is dropped, so callers need not check for it.
  if (n >= WIN_RECORD_WINDOWS || !w->windows[n].window) return;
  PrintStrAligned(&w->windows[n], w->printQueue, x, y, s, w->font, colour, 0);
}

// Plays the press sequence from column 1 and sets the button's bit: BUTTON_RETURN is 3, so bit 8
// is set. The bit is set even without an actor; Animating then answers FALSE, so the wait for the
// press still comes to an end.
void PressButton(WinRecordWork *w, u32 b) {
  if (ClActor *a = Actor(w, b)) {
    ClActor_SetSequence(a, (u16)sWinRecordButtonAnims[b][1]);
    ClActor_SetAutoAnim(a, TRUE);
  }
  w->flags |= 1u << b;
}

BOOL Animating(WinRecordWork *w, u32 n) {
  ClActor *a = Actor(w, n);
  return a ? ClActor_IsAnimActive(a) : FALSE;
}

} // namespace

// The table holds x and y in turn, so point 5 is read with indexes 10 and 11. Indexes past the end
// and a missing table give 0.
s16 WinRecord_GetPosition(const WinRecordWork *w, u32 index) {
  if (index >= WIN_RECORD_POSITIONS * 2 || !w->positions) return 0;
  return w->positions[index];
}

// ---------------------------------------------------------------- the graphics system

static void WinRecordGraphic_VBlank(QJL_TCB *, void *) {
  QJL_BGSysUpdate();
  ClActSys_VBlank();
}

// Called both when the screen is set up and when it is taken down, so that blending and display
// windows are not carried over from one screen to the next.
static void WinRecordGraphic_Plain(void) {
  G2_BlendNone();
  G2S_BlendNone();
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
}

WinRecordGraphic *WinRecordGraphic_Create(u32 layout, HeapID heap) {
  auto *g = (WinRecordGraphic *)QJL_HeapAlloc(heap, sizeof(WinRecordGraphic), TRUE);
  *g = WinRecordGraphic{};
  WinRecordGraphic_Plain();
  QJL_BGSysInitVRAM(0);
  QJL_BGSysSetVRAMBanks(&sWinRecordVRAMConfig);
  QJL_BGSysSetDisplayLayout(layout);
  QJL_BGSysEnableEngines();
  QJL_BGSysDisableAllA();
  QJL_BGSysDisableAllB();
  QJL_TextRndInitColorIndexLUT();
  // The background system must exist before the window allocator and the layers, and
  // WinRecordGraphic_Delete takes them down the other way round.
  QJL_BGSysCreate(heap);
  BmpWin_InitAllocator(heap);
  QJL_BGSysSetLCDConfig(&sWinRecordLCDConfig);
  for (const AppGraphicBGSetup &row : sWinRecordBGSetups) {
    // Rows without a valid layer are skipped here and by the same test in WinRecordGraphic_Delete,
    // so the layers released are those that were created.
    if (row.layer >= BG_LAYER_COUNT) continue;
    QJL_BGSysCreateBG(row.layer, &row.header, row.kind);
    QJL_BGSysClearBG(row.layer);
    QJL_BGSysSetBGEnabled(row.layer, row.visible);
  }
  ClActSys_Create(&sWinRecordClActSetup, &sWinRecordVRAMConfig, heap);
  g->actorUnit = ClActUnit_Create(UNIT_ACTORS, 0, heap);
  ClActUnit_UseSystemRenderer(g->actorUnit);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, 1);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, 1);
  // Added last, because the task updates the backgrounds and the actors from the next VBlank on.
  g->vblankTask = QJL_VBlankTCBAdd(WinRecordGraphic_VBlank, g, 0);
  return g;
}

void WinRecordGraphic_Main(WinRecordGraphic *) { ClActSys_Draw(); }
void WinRecordGraphic_Begin3D(WinRecordGraphic *) {}
void WinRecordGraphic_End3D(WinRecordGraphic *) {}
ClActUnit *WinRecordGraphic_GetClActUnit(WinRecordGraphic *g) { return g ? g->actorUnit : nullptr; }

void WinRecordGraphic_Delete(WinRecordGraphic *g) {
  if (!g) return;
  // The task goes first, so it cannot run on systems that are being taken down.
  if (g->vblankTask) QJL_TCBRemove(g->vblankTask);
  g->vblankTask = nullptr;
  if (g->actorUnit) ClActUnit_Delete(g->actorUnit);
  g->actorUnit = nullptr;
  ClActSys_Delete();
  for (const AppGraphicBGSetup &row : sWinRecordBGSetups)
    if (row.layer < BG_LAYER_COUNT) QJL_BGSysReleaseBG(row.layer);
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
  QJL_TextRndResetColorIndexLUT();
  WinRecordGraphic_Plain();
  QJL_HeapFree(g);
}

// ---------------------------------------------------------------- building the screen

void WinRecord_InitWins(WinRecordWork *w) {
  const ZalnWinRecordParam *p = w->param;
  // A trainer kind of 1 needs player info with a gender of 1; everything else, missing info
  // included, gives 0.
  w->trainerKind = p && p->playerInfo && getTrainerGender(p->playerInfo) == 1 ? 1 : 0;
  w->listed = 0;
  w->total = 0;
  for (u32 j = 0; j < WIN_RECORD_TOURNAMENTS; j++) {
    const s16 r = sWinRecordTournaments[j];
    // Counts are read for all tournaments, listed or not, and limited by Cap. A negative record
    // number or missing save data gives 0.
    w->counts[j] = (s16)(p && p->save && r >= 0 ? Cap(ZalnSave_GetCount(p->save, (u32)r)) : 0);
    // One record value is listed whatever the open flags say; the others need their flag to be
    // exactly 1.
    const BOOL open = r == (s16)WIN_RECORD_ALWAYS_LISTED || (p && r >= 0 && r < (s16)ZALN_RECORDS && p->open[r] == 1);
    if (!open) continue;
    // Packs the listed tournaments together: if only 0, 2 and 5 are open, order starts 0, 2, 5 and
    // listed is 3. Row numbers of the list are places in order, not tournament indexes.
    w->order[w->listed++] = (s16)j;
    // Only listed tournaments add to the total, which is capped after each addition and so stays
    // at the maximum once it gets there.
    w->total = Cap(w->total + (u32)w->counts[j]);
  }
  // Up to six rows fit without scrolling. The flag then hides the arrows and the knob, picks the
  // other touch table and cuts down the list input.
  if (w->listed <= SHORT_ROWS) w->flags |= WIN_RECORD_F_SHORT;
}

static void WinRecord_ReadTables(WinRecordWork *w) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC, Heap(w));
  u32 length = 0;
  w->positions = (s16 *)ReadMember(arc, POSITIONS_FILE, Heap(w), &length);
  // A shorter table reads 0 past its end.
  if (w->positions && length < WIN_RECORD_POSITIONS * 4) {
    // A full-sized copy lets WinRecord_GetPosition check its index against the fixed size alone.
    s16 *whole = (s16 *)QJL_HeapAlloc(Heap(w), WIN_RECORD_POSITIONS * 4, TRUE);
    std::memcpy(whole, w->positions, length);
    QJL_HeapFree(w->positions);
    w->positions = whole;
  }
  // This table is not widened. Its length is kept in rectBytes instead, and WinRecord_InitTouch
  // checks each rectangle against it.
  w->rects = (s16 *)ReadMember(arc, RECTS_FILE, Heap(w), &w->rectBytes);
  QJL_ArcToolFree(arc);
}

static void WinRecord_LoadBG(WinRecordWork *w) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC, Heap(w));
  for (const WinRecordLoad &l : sWinRecordBGPltts) {
    if (l.target == 0xFF) break;
    // One palette of 16 colours takes 32 bytes, so an offset of 2 and a count of 3 load 96 bytes
    // at byte 64.
    QJL_G2DIOLoadArcVCLRDefault(arc, l.file, l.target, (u32)l.offset * 32, (u32)l.count * 32, Heap(w));
  }
  for (const WinRecordLoad &l : sWinRecordBGChars) {
    if (l.target == 0xFF) break;
    // A layer out of range skips only its own row, while 0xFF ends the table.
    if (l.target < BG_LAYER_COUNT) QJL_BGSysLoadArcVCGRStatic(arc, l.file, l.target, l.offset, 0, FALSE, Heap(w));
  }
  for (const WinRecordLoad &l : sWinRecordBGScreens) {
    if (l.target == 0xFF) break;
    if (l.target < BG_LAYER_COUNT)
      loadBGScrToVramByFileNoReserveNegAlign(arc, l.file, l.target, l.offset, 0, FALSE, Heap(w));
  }
  QJL_ArcToolFree(arc);
}

static void WinRecord_PrintTotal(WinRecordWork *w) {
  QJL_StrBuf *s = LoadMessage(w, MSG_HEADING);
  PrintInto(w, 1, 0, 0, s, COLOUR_BODY);
  QJL_StrBufFree(s);
  QJL_StrBuf *raw = LoadMessage(w, MSG_NAME);
  s = QJL_StrBufCreate(TEXT_CHARS, Heap(w));
  // Without player info the word slot is left as it is and the name line is still formatted and
  // printed.
  if (w->param && w->param->playerInfo) {
    QJL_StrBuf *name = copyTrainerNameToNewStrbuf(w->param->playerInfo, Heap(w));
    QJL_WordSetSetStrbuf(w->wordSet, 0, name, 0, TRUE);
    QJL_StrBufFree(name);
  }
  QJL_WordSetFormatStrbuf(w->wordSet, s, raw);
  PrintInto(w, 2, 0, 0, s, COLOUR_BODY);
  QJL_StrBufFree(s);
  QJL_StrBufFree(raw);
  s = LoadMessage(w, MSG_TOTAL_LABEL);
  PrintInto(w, 3, 0, 0, s, COLOUR_BODY);
  QJL_StrBufFree(s);
  s = CountText(w, w->total);
  PrintInto(w, 4, 0, 0, s, COLOUR_BODY);
  QJL_StrBufFree(s);
  // Marks the title window too, which WinRecord_InitWindows printed just before.
  // WinRecord_FlushWindows later shows each one when its text is ready.
  for (PrintWindow &p : w->windows)
    if (p.window) p.pending = TRUE;
}

static void WinRecord_InitWindows(WinRecordWork *w) {
  for (u32 i = 0; i < WIN_RECORD_WINDOWS; i++) {
    const u8 *r = sWinRecordWindows + 6 * i;
    if (r[0] == 0xFF) break;
    // A row that makes no window still uses up its index, so the fixed window numbers given to
    // PrintInto keep their meaning.
    if (r[0] >= BG_LAYER_COUNT || !r[3] || !r[4]) continue;
    BmpWin *win = BmpWin_CreateDynamic(r[0], r[1], r[2], r[3], r[4], r[5], 1);
    w->windows[i] = {win, FALSE};
    if (!win) continue;
    BmpWin_FlushMap(win);
    QJL_BGSysQueueScrLoad(r[0]);
  }
  // The font palette goes to byte 256, which is palette 8 at 32 bytes each, once for each of the
  // two targets.
  QJL_BGSysLoadVCLRDefault(FONT_ARC, 6, 4, 256, 32, Heap(w));
  QJL_BGSysLoadVCLRDefault(FONT_ARC, 6, 0, 256, 32, Heap(w));
  QJL_StrBuf *s = LoadMessage(w, MSG_TITLE);
  PrintInto(w, 0, 0, 0, s, COLOUR_TITLE);
  QJL_StrBufFree(s);
  // Needs the windows made above and the total from WinRecord_InitWins.
  WinRecord_PrintTotal(w);
}

static void WinRecord_CreateActors(WinRecordWork *w, u32 surface, const u8 *table, const u16 *res, u32 first) {
  ClActUnit *unit = WinRecordGraphic_GetClActUnit(w->graphic);
  // The first three entries of res name the slots for palette, characters and cells. The remainder
  // keeps a bad slot number inside the resource array.
  const s32 pal = (s32)w->resources[res[0] % WIN_RECORD_RESOURCES],
            chr = (s32)w->resources[res[1] % WIN_RECORD_RESOURCES],
            cel = (s32)w->resources[res[2] % WIN_RECORD_RESOURCES];
  // Failed loads read as negative, and one of them is enough to leave out the whole group.
  if (!unit || pal < 0 || chr < 0 || cel < 0) return;
  // Stops at the row count in res or at the end of the actor array, whichever comes first.
  for (u32 i = 0; i < res[3] && first + i < WIN_RECORD_ACTORS; i++) {
    const u8 *r = table + 8 * i;
    // Byte 6 is the number of a point: 3 reads entries 6 and 7 of the position table.
    const ClActorSetup s = {WinRecord_GetPosition(w, 2u * r[6]), WinRecord_GetPosition(w, 2u * r[6] + 1), r[0], r[1],
                            r[2]};
    ClActor *a = ClActor_Create(unit, (u16)chr, (u16)pal, (u16)cel, &s, (u16)surface, Heap(w));
    w->actors[first + i] = a;
    if (!a) continue;
    ClActor_SetVisible(a, r[3] == 1);
    ClActor_SetAutoAnim(a, (r[5] & 1) ? TRUE : FALSE);
  }
}

static void WinRecord_InitObj(WinRecordWork *w) {
  // All bits set reads as -1 once cast to s32, and that is how the later tests see a slot with
  // nothing in it.
  for (u32 &r : w->resources) r = 0xFFFFFFFFu;
  // The table is read in fours: entries 0 to 3 for the palette, 4 and 5 for the characters, 8 and
  // 9 for the cells, with the animation file at 12. The second entry of each group is the resource
  // slot to fill.
  const s16 *o = sWinRecordObjRes;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC, Heap(w));
  w->resources[(u32)o[1] % WIN_RECORD_RESOURCES] =
      (u32)ClActSys_LoadPlttRange(arc, (u32)o[0], CLACT_VRAM_MAIN, (u32)o[2], 0, (u32)o[3], Heap(w));
  w->resources[(u32)o[5] % WIN_RECORD_RESOURCES] = (u32)ClActSys_LoadChars(arc, (u32)o[4], FALSE, CLACT_VRAM_MAIN, Heap(w));
  w->resources[(u32)o[9] % WIN_RECORD_RESOURCES] = (u32)ClActSys_LoadCellAnims(arc, (u32)o[8], (u32)o[12], Heap(w));
  QJL_ArcToolFree(arc);
  QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), Heap(w));
  w->resources[0] = (u32)ClActSys_LoadPlttRange(ui, AppMenuCommon_GetTouchBarPaletteFile(), CLACT_VRAM_MAIN, 352, 0,
                                                 4, Heap(w));
  w->resources[1] = (u32)ClActSys_LoadChars(ui, AppMenuCommon_GetTouchBarCharFile(), FALSE, CLACT_VRAM_MAIN, Heap(w));
  w->resources[2] = (u32)ClActSys_LoadCellAnims(ui, AppMenuCommon_GetTouchBarCellFile(2),
                                                 AppMenuCommon_GetTouchBarAnimFile(2), Heap(w));
  QJL_ArcToolFree(ui);
  // The trainer picture is loaded for the sub screen, in slots 6 to 8. If its archive cannot be
  // opened the slots stay at -1 and no trainer actor is made.
  if (QJL_ArcTool *tr = MakeTrGraArcHandle(Heap(w))) {
    w->resources[6] = (u32)TrGra_LoadClActPalette(tr, w->trainerKind, CLACT_VRAM_SUB, 0, Heap(w));
    w->resources[7] = (u32)TrGra_LoadClActChars(tr, w->trainerKind, CLACT_VRAM_SUB, Heap(w));
    w->resources[8] = (u32)TrGra_LoadClActCellAnims(0, Heap(w));
    QJL_ArcToolFree(tr);
  }
  // The groups take fixed places in the actor array: the scroll actors from 4, the buttons from 0
  // and the trainer from 6. All resources must be loaded by now.
  WinRecord_CreateActors(w, CLACT_VRAM_MAIN, sWinRecordScrollActors, sWinRecordScrollActorRes, ACTOR_KNOB);
  WinRecord_CreateActors(w, CLACT_VRAM_MAIN, sWinRecordButtonActors, sWinRecordButtonActorRes, BUTTON_UP);
  WinRecord_CreateActors(w, CLACT_VRAM_SUB, sWinRecordTrainerActors, sWinRecordTrainerActorRes, ACTOR_TRAINER);
  QJL_NetSetIconScreen(1, Heap(w));
}

// Touch rectangles are stored in single bytes, so values outside 0 to 255 are moved to the nearer
// end instead of wrapping round.
static u8 ClampByte(s32 v) { return (u8)(v < 0 ? 0 : v > 255 ? 255 : v); }

static void WinRecord_InitTouch(WinRecordWork *w) {
  for (u32 i = 0; i < WIN_RECORD_WINDOWS; i++) {
    s32 q[4] = {};
    // A short table leaves the rest of the rectangles empty.
    if (w->rects && (i + 1) * 8 <= w->rectBytes)
      for (u32 k = 0; k < 4; k++) q[k] = w->rects[4 * i + k];
    u8 *t = w->touch + 4 * i;
    // The file holds x, y, width and height, while the touch table wants top, bottom, left and
    // right: 16, 168, 32, 24 becomes 168, 192, 16, 48.
    t[0] = ClampByte(q[1]);
    t[1] = ClampByte(q[1] + q[3]);
    t[2] = ClampByte(q[0]);
    t[3] = ClampByte(q[0] + q[2]);
  }
  u8 *end = w->touch + 4 * WIN_RECORD_WINDOWS;
  // A first byte of 255 ends the table, so it needs one more row than there are rectangles.
  end[0] = 255;
  end[1] = end[2] = end[3] = 0;
  // Hiding works on the actors, so WinRecord_InitObj has to run before this.
  if (Short(w)) {
    Show(w, ACTOR_KNOB, FALSE);
    Show(w, BUTTON_UP, FALSE);
    Show(w, BUTTON_DOWN, FALSE);
  }
}

static void WinRecord_InitList(WinRecordWork *w) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC, Heap(w));
  QJL_BGSysLoadArcVCGRStatic(arc, LIST_CHARS_FILE, 2, 0, 0, FALSE, Heap(w));
  // A copy is filled in, so the shared template stays unchanged for the next time the screen
  // opens.
  FrameListSetup s = sWinRecordListSetup;
  s.maxItems = (u16)w->listed;
  s.cursorStart = 0;
  s.scrollStart = 0;
  s.callbacks = &sWinRecordListCallbacks;
  s.work = w;
  s.touchTable = Short(w) ? sWinRecordListTouchRectsNoScroll : sWinRecordListTouchRects;
  w->list = FrameList_Create(&s, Heap(w));
  FrameList_LoadScreen(w->list, arc, LIST_SCREEN_FILE, FALSE, 0);
  FrameList_LoadCursorPalette(w->list, arc, 0, 2, 2);
  QJL_ArcToolFree(arc);
  // The value stored with each row is the message number of its name, which WinRecord_ListPrint
  // fetches again by row.
  for (u32 i = 0; i < w->listed; i++) FrameList_AddItem(w->list, 0, sWinRecordTournamentNames[w->order[i]]);
  // Drawing may not be finished in one call. If it is not, the flag stays clear and
  // WIN_RECORD_SEQ_DRAW carries on with it.
  if (FrameList_Draw(w->list)) w->flags |= WIN_RECORD_F_DRAWN;
  FrameList_SetShownRows(w->list, SHOWN_ROWS);
}

// The order matters: the tables hold the points and rectangles used by the actors and the touch
// setup, and the wins settle the total, the trainer kind and the short flag that later steps read.
static void WinRecord_InitWork(WinRecordWork *w) {
  WinRecord_ReadTables(w);
  WinRecord_InitWins(w);
  WinRecord_LoadBG(w);
  WinRecord_InitWindows(w);
  WinRecord_InitObj(w);
  WinRecord_InitTouch(w);
  WinRecord_InitList(w);
}

// ---------------------------------------------------------------- the list

static void WinRecord_ListPrint(void *work, u32 item, PrintWindow *window, s32, u32) {
  auto *w = (WinRecordWork *)work;
  // A row past the listed tournaments would index order beyond its filled part.
  if (!w->list || item >= w->listed || !window || !window->window) return;
  PrintQueue *queue = FrameList_GetPrintQueue(w->list);
  QJL_StrBuf *s = LoadMessage(w, FrameList_GetValue(w->list, item));
  PrintStrAligned(window, queue, sWinRecordPrintColumns[0], 4, s, w->font, COLOUR_BODY, 0);
  QJL_StrBufFree(s);
  // The row goes through order to find its tournament, as the counts are kept by tournament index.
  s = CountText(w, (u32)w->counts[w->order[item]]);
  PrintStrAligned(window, queue, sWinRecordPrintColumns[1], 4, s, w->font, COLOUR_BODY, 0);
  QJL_StrBufFree(s);
}
static void WinRecord_ListSelect(void *, u32, u32) {}
static void WinRecord_ListScroll(void *, s8) {}

// First mode: the held keys once; per-frame mode: new presses.
static void WinRecord_ListInput(WinRecordWork *w, BOOL first) {
  if (!w->list) return;
  const u32 held = GCTX_HIDGetHeldKeys(), pressed = GCTX_HIDGetPressedKeys();
  if (Short(w)) {
    // A short list takes a held key only once, when the screen starts to run, and ignores the
    // per-frame calls.
    if (!first) return;
    if (held & (KEY_LEFT | KEY_UP)) {
      FrameList_SetCursor(w->list, 0);
    } else if (held & (KEY_RIGHT | KEY_DOWN)) {
      const s32 last = (s32)w->listed - 1;
      // Goes to the last row but no further than row 5: four listed tournaments give 3, six give
      // 5, and an empty list gives 0 instead of -1.
      FrameList_SetCursor(w->list, (u8)(last < 0 ? 0 : last > (s32)LAST_KEY_ROW ? (s32)LAST_KEY_ROW : last));
    }
    return;
  }
  GCTX_HIDSetUsingTouch(FALSE);
  // At the start left and right count as well as up and down; afterwards only new presses of up
  // and down do.
  const u32 keys = first ? held : pressed;
  if (keys & (first ? (u32)(KEY_LEFT | KEY_UP) : (u32)KEY_UP))
    FrameList_SetCursor(w->list, 0);
  else if (keys & (first ? (u32)(KEY_RIGHT | KEY_DOWN) : (u32)KEY_DOWN))
    FrameList_SetCursor(w->list, LAST_KEY_ROW);
}

static s32 WinRecord_UpdateList(WinRecordWork *w) {
  // Without a list, or once a short list has had its one pass, there is nothing to report.
  if (!w->list || (w->flags & WIN_RECORD_F_PASSED)) return FRAMELIST_NONE;
  WinRecord_ListInput(w, FALSE);
  const s32 r = FrameList_Main(w->list);
  // FrameList_Main runs a single time for a short list; this flag stops it from the next frame on.
  if (Short(w)) w->flags |= WIN_RECORD_F_PASSED;
  return r;
}

BOOL WinRecord_ListResult(WinRecordWork *w, s32 result) {
  // Choosing a row has no effect of its own, but TRUE keeps WinRecord_SeqMain from reading the bar
  // in the same frame.
  if (result >= 0 && result <= 6) return TRUE;
  switch (result) {
  // Going up by a row jump or by a page looks the same on the bar: the up arrow is pressed and its
  // own sequence takes over until the press has played.
  case FRAMELIST_FIRST_ROW:
  case FRAMELIST_PAGE_UP:
    PressButton(w, BUTTON_UP);
    w->seq = WIN_RECORD_SEQ_UP;
    break;
  case FRAMELIST_LAST_ROW:
  case FRAMELIST_PAGE_DOWN:
    PressButton(w, BUTTON_DOWN);
    w->seq = WIN_RECORD_SEQ_DOWN;
    break;
  case FRAMELIST_JUMP_BOTTOM:
  case FRAMELIST_JUMP_TOP:
  case FRAMELIST_SCROLL:
  case FRAMELIST_MOVE:
    break;
  default:
    // The list did nothing with this frame's input, so the bar may look at it.
    return FALSE;
  }
  if (w->list) FrameList_SetShownRows(w->list, SHOWN_ROWS);
  return TRUE;
}

// ---------------------------------------------------------------- the touch bar

static void WinRecord_UpdateButtons(WinRecordWork *w) {
  for (u32 b : {(u32)BUTTON_EXIT, (u32)BUTTON_RETURN}) {
    // Handles only buttons whose bit is set and whose press has finished playing.
    if (!(w->flags & (1u << b)) || Animating(w, b)) continue;
    if (ClActor *a = Actor(w, b)) ClActor_SetSequence(a, (u16)sWinRecordButtonAnims[b][0]);
    w->flags &= ~(1u << b);
    // The button's bit has just been cleared, so the leaving flag now keeps the bar busy and also
    // records which button it was. WIN_RECORD_SEQ_CLOSE ends the screen on this flag.
    w->flags |= WIN_RECORD_F_LEAVING | (b == BUTTON_EXIT ? WIN_RECORD_F_EXIT : WIN_RECORD_F_RETURN);
  }
}

// Busy from a button press until the end, so a second press cannot start while the first is
// playing or after the screen has begun to close.
static BOOL WinRecord_BarBusy(const WinRecordWork *w) {
  return (w->flags & WIN_RECORD_F_LEAVING) || (w->flags & FLAG_BUTTONS);
}

static BOOL WinRecord_TouchInput(WinRecordWork *w) {
  if (WinRecord_BarBusy(w)) return FALSE;
  const int r = QJL_HIDGetTouchPressedRect(w->touch);
  // Only rectangles 2 and 3 are buttons, exit and return; a touch on the others is left alone.
  if (r != 2 && r != 3) return FALSE;
  PressButton(w, r == 2 ? BUTTON_EXIT : BUTTON_RETURN);
  QJL_SndSEPlay(SE_BUTTON);
  w->seq = WIN_RECORD_SEQ_CLOSE;
  return TRUE;
}

static BOOL WinRecord_KeyInput(WinRecordWork *w) {
  if (WinRecord_BarBusy(w)) return FALSE;
  const u32 pressed = GCTX_HIDGetPressedKeys();
  u32 b;
  // X is tested first, so it wins if both keys are pressed in the same frame.
  if (pressed & KEY_X)
    b = BUTTON_EXIT;
  else if (pressed & KEY_B)
    b = BUTTON_RETURN;
  else
    return FALSE;
  PressButton(w, b);
  QJL_SndSEPlay(SE_BUTTON);
  w->seq = WIN_RECORD_SEQ_CLOSE;
  // Remembered for WinRecord_Exit, which switches back to touch only if the screen was not closed
  // by a key.
  w->flags |= WIN_RECORD_F_KEY;
  return TRUE;
}

static void WinRecord_UpdateScrollBar(WinRecordWork *w) {
  ClActor *k = Actor(w, ACTOR_KNOB);
  if (Short(w) || !k || !w->list) return;
  s32 y = (s32)FrameList_ClampBarPos(w->list, (u32)(s32)ClActor_GetPosAxis(k, 1));
  // Whatever the list answers, the knob stays between 40 and 152: 30 becomes 40 and 160 becomes
  // 152.
  y = y < (s32)KNOB_TOP ? (s32)KNOB_TOP : y > (s32)KNOB_BOTTOM ? (s32)KNOB_BOTTOM : y;
  ClActor_SetPosAxis(k, 1, (s16)y);
}

static void WinRecord_SeqMain(WinRecordWork *w) {
  WinRecord_UpdateButtons(w);
  // The list has first claim on the input, then touch on the bar, and keys come last.
  if (!WinRecord_ListResult(w, WinRecord_UpdateList(w)))
    if (!WinRecord_TouchInput(w)) WinRecord_KeyInput(w);
  WinRecord_UpdateScrollBar(w);
}

// An arrow back to its resting sequence once its press has played.
static void WinRecord_ArrowDone(WinRecordWork *w, u32 button, u32 sequence) {
  // While the press plays, w->seq stays on the arrow, so neither the list nor the bar takes input.
  // Only the return to WIN_RECORD_SEQ_MAIN lets input in again.
  if (Animating(w, button)) return;
  if (ClActor *a = Actor(w, button)) ClActor_SetSequence(a, (u16)sequence);
  w->flags &= ~(1u << button);
  w->seq = WIN_RECORD_SEQ_MAIN;
}

static void WinRecord_Seq(WinRecordWork *w) {
  switch (w->seq) {
  case WIN_RECORD_SEQ_DRAW:
    if (!(w->flags & WIN_RECORD_F_DRAWN)) {
      // Goes on drawing over as many frames as the list needs. A list that does not exist counts
      // as drawn, so the screen cannot hang here.
      if (!w->list || FrameList_Draw(w->list)) w->flags |= WIN_RECORD_F_DRAWN;
      break;
    }
    w->seq = WIN_RECORD_SEQ_MAIN;
    // Applies a direction key already held while the screen was opening, once only.
    WinRecord_ListInput(w, TRUE);
    break;
  case WIN_RECORD_SEQ_MAIN:
    WinRecord_SeqMain(w);
    break;
  case WIN_RECORD_SEQ_DOWN:
    WinRecord_ArrowDone(w, BUTTON_DOWN, 5);
    break;
  case WIN_RECORD_SEQ_UP:
    WinRecord_ArrowDone(w, BUTTON_UP, 4);
    break;
  case WIN_RECORD_SEQ_CLOSE:
    WinRecord_UpdateButtons(w);
    if (w->flags & WIN_RECORD_F_LEAVING) w->seq = WIN_RECORD_SEQ_END;
    break;
  default:
    break;
  }
}

static void WinRecord_ScrollBG(WinRecordWork *w) {
  // The scroll is kept in 256ths of a pixel: a value of 640 gives 640 / 256 = 2, so both
  // backgrounds are moved to -2. Reaching the limit starts again from 0.
  w->bgScroll += sWinRecordBGScroll[0];
  if (w->bgScroll >= (s32)sWinRecordBGScroll[1]) w->bgScroll = 0;
  const s32 y = -((w->bgScroll / 256) % 256);
  QJL_BGSysMoveBGReq(3, BG_SET_Y, y);
  QJL_BGSysMoveBGReq(7, BG_SET_Y, y);
}

static void WinRecord_FlushWindows(WinRecordWork *w) {
  PrintQueue_Main(w->printQueue);
  for (PrintWindow &p : w->windows) {
    if (!p.window || !p.pending) continue;
    // A window is copied to video memory only after its text has left the print queue. Clearing
    // pending makes this happen once for each print.
    if (PrintQueue_IsBitmapPending(w->printQueue, BmpWin_GetBitmap(p.window))) continue;
    BmpWin_FlushChar(p.window);
    p.pending = FALSE;
  }
}

// ---------------------------------------------------------------- the process

int WinRecord_Init(QJL_Proc *proc, int *, void *param, void *) {
  // The overlay and the heap come first, as everything below lives in that heap. WinRecord_Exit
  // gives them back last.
  QJL_OvlLoad(OVERLAY);
  QJL_HeapCreateChild(HEAP_PARENT, WIN_RECORD_HEAP, HEAP_SIZE);
  auto *w = (WinRecordWork *)QJL_ProcInitSubsystem(proc, sizeof(WinRecordWork), WIN_RECORD_HEAP);
  std::memset(w, 0, sizeof *w);
  w->heap = (u16)WIN_RECORD_HEAP;
  w->param = (ZalnWinRecordParam *)param;
  w->mode = w->param ? w->param->mode : 0;
  // The windows and actors made by WinRecord_InitWork need the background and actor systems set up
  // here.
  w->graphic = WinRecordGraphic_Create(0, Heap(w));
  w->font = QJL_FontCreate(FONT_ARC, 0, 0, 0, Heap(w));
  w->msg[0] = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_FILE, Heap(w));
  w->printQueue = PrintQueue_CreateDefault(Heap(w));
  w->wordSet = QJL_WordSetSystemCreateDefault(Heap(w));
  WinRecord_InitWork(w);
  QJL_WipeSet(0, 1, 1, 0, 6, 1, Heap(w));
  return 1;
}

int WinRecord_Main(QJL_Proc *, int *seq, void *, void *work) {
  auto *w = (WinRecordWork *)work;
  switch (*seq) {
  case 0:
    if (QJL_WipeIsFinished()) *seq = 1;
    break;
  case 1:
    // Waits for the queue as well, so no text is still being printed when the wipe out begins.
    if (w->seq == WIN_RECORD_SEQ_END && PrintQueue_IsEmpty(w->printQueue)) *seq = 2;
    break;
  case 2:
    QJL_WipeSet(0, 0, 0, 0, 6, 1, Heap(w));
    *seq = 3;
    break;
  default:
    // Returns before the frame's work below, and the process ends. In all other cases list,
    // background and actors keep running, during the wipes too.
    if (QJL_WipeIsFinished()) return 1;
    break;
  }
  WinRecord_Seq(w);
  WinRecord_ScrollBG(w);
  WinRecord_FlushWindows(w);
  WinRecordGraphic_Main(w->graphic);
  return 0;
}

int WinRecord_Exit(QJL_Proc *proc, int *, void *, void *work) {
  auto *w = (WinRecordWork *)work;
  if (!(w->flags & WIN_RECORD_F_KEY)) GCTX_HIDSetUsingTouch(TRUE);
  // The calling script gets 1 for the exit button and 0 for return.
  if (w->param && w->param->resultVar) *w->param->resultVar = (w->flags & WIN_RECORD_F_EXIT) ? 1 : 0;
  if (w->positions) QJL_HeapFree(w->positions);
  if (w->rects) QJL_HeapFree(w->rects);
  if (w->list) FrameList_Free(w->list);
  for (PrintWindow &p : w->windows)
    if (p.window) {
      // Each window is emptied and taken off the screen before it is freed, since the window
      // allocator itself goes later with the graphics.
      QJL_BitmapFill(BmpWin_GetBitmap(p.window), 0);
      BmpWin_ClearScreen(p.window);
      BmpWin_Free(p.window);
      p = {};
    }
  // Actors are deleted before the resources they draw with.
  for (ClActor *&a : w->actors)
    if (a) {
      ClActor_Delete(a);
      a = nullptr;
    }
  // Resources lie in sets of three, palette, characters and cells, that start at slots 0, 3 and 6.
  // Slots still at -1 were never loaded and are skipped.
  for (u32 set : {0u, 3u, 6u}) {
    if ((s32)w->resources[set] >= 0) ClActSys_FreePltt(w->resources[set]);
    if ((s32)w->resources[set + 1] >= 0) ClActSys_FreeChars(w->resources[set + 1]);
    if ((s32)w->resources[set + 2] >= 0) ClActSys_FreeCellAnims(w->resources[set + 2]);
  }
  if (w->msg[0]) QJL_MsgDataFree(w->msg[0]);
  if (w->wordSet) QJL_WordSetSystemFree(w->wordSet);
  if (w->printQueue) PrintQueue_Free(w->printQueue);
  if (w->font) QJL_FontFree(w->font);
  // Comes after the windows and actors, because it takes down the systems they belong to.
  WinRecordGraphic_Delete(w->graphic);
  // The work block was taken from the screen's heap, so it is released before that heap is
  // deleted, and w must not be used after this.
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(WIN_RECORD_HEAP);
  QJL_OvlUnload(OVERLAY);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS WIN_RECORD_PROC_FUNCTIONS = {WinRecord_Init, WinRecord_Main, WinRecord_Exit};

} // namespace QZ_NS
