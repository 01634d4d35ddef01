// The trade station's frame: its process, the work every screen shares, the
// machine of sub-processes, the darkening behind windows and the fatal exit.
#include "m2/world_trade.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "host/asset.h"

#include "m2/app_task_menu.h"
#include "m2/arc.h"
#include "m2/assert.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmp_menu_list.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/g2d_io.h"
#include "m2/key.h"
#include "m2/player_info.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/qjl_net.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/tcb.h"
#include "m2/text_speed.h"
#include "m2/vsk.h"
#include "m2/wipe.h"
#include "m2/wm_icon.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"
#include "m2/strbuf.h"
#include "xnc/xnc_offline.h"

extern "C" {
void XvwTr_Process(void);
}

namespace QZ_NS {

QZ_MACHDATA PROC_FUNCTIONS WORLDTRADE_PROC_FUNCTIONS = {WorldTradeProc_Init, WorldTradeProc_Main,
                                                        WorldTradeProc_End};

// WorldTradeProc_Main indexes this table directly with work->sub_process, so the row order must
// match the WT_SUB_* numbering. A misplaced row would run another screen's init, main and end.
QZ_MACHDATA WorldTradeSubProcess sSubProcessTable[WORLDTRADE_SUBPROCS] = {
    {WorldTrade_Enter_Init, WorldTrade_Enter_Main, WorldTrade_Enter_End},
    {WorldTrade_Title_Init, WorldTrade_Title_Main, WorldTrade_Title_End},
    {WorldTrade_MyVosk_Init, WorldTrade_MyVosk_Main, WorldTrade_MyVosk_End},
    {WorldTrade_Partner_Init, WorldTrade_Partner_Main, WorldTrade_Partner_End},
    {WorldTrade_Search_Init, WorldTrade_Search_Main, WorldTrade_Search_End},
    {WorldTrade_Box_Init, WorldTrade_Box_Main, WorldTrade_Box_End},
    {WorldTrade_Deposit_Init, WorldTrade_Deposit_Main, WorldTrade_Deposit_End},
    {WorldTrade_Upload_Init, WorldTrade_Upload_Main, WorldTrade_Upload_End},
    {WorldTrade_Status_Init, WorldTrade_Status_Main, WorldTrade_Status_End},
    {WorldTrade_Demo_Init, WorldTrade_Demo_Main, WorldTrade_Demo_End},
};

QZ_MACHDATA static QJL_BGSysVRAMBanks sWorldTradeVRAMConfig;
QZ_ASSET(QZ_GAME_CODE, "world_trade_sWorldTradeVRAMConfig", sWorldTradeVRAMConfig, "s32*12")
QZ_MACHDATA static ClActSysSetup sClActSysSetup;
// The field list adds up to 8 + 4 + 4 + 12 = 28 bytes, the size the static_assert below demands. A
// change to the struct has to change this string too.
QZ_ASSET(QZ_GAME_CODE, "world_trade_sClActSysSetup", sClActSysSetup, "s16*4,u8*4,u32,u16*6")
static_assert(sizeof sWorldTradeVRAMConfig == 48 && sizeof sClActSysSetup == 28, "the graphics set-ups");

// Set in WorldTradeProc_Init and cleared in WorldTradeProc_End before the work is released. It
// serves functions that get no work argument, such as WorldTrade_WinDel, which must allow for
// null.
QZ_MACHBSS static WorldTradeWork *sWorldTradeWork;

enum : u32 {
  OVL_TRADE_STATION_A = 189,
  OVL_TRADE_STATION_B = 139,
  MSG_MAIN = 415,
  MSG_416 = 416,
  MSG_439 = 439,
  MSG_SPECIES = 90,
  MSG_COUNTRY = 438,
  WORD_SLOTS = 11,
  WORD_CHARS = 64,
  EXPAND_CHARS = 180,
  TASKS = 8,
  TASK_BYTES = 64,
  VBLANK_PRIORITY = 0,
  TIME_ICON_FRAMES = 16,
  // Bit 0 is left out, so BG0 keeps its full brightness when the other planes are darkened.
  BLEND_PLANES = 2 | 4 | 8 | 16,
  // Bit 2 is left out here, so BG2 stays bright and BG0 is darkened in its place.
  BLEND_PLANES_KEEP_BG2 = 1 | 2 | 8 | 16,
  SEARCH_SEX_ANY = 3,
  BOX_PARTY = 255,
  FONT_ARCHIVE = 23,  // the system window palette, member 5
  FONT_PALETTE = 5,
  PALETTE_BYTES = 32,
};
// A negative value fades the chosen planes towards black, a positive one would fade them towards
// white.
enum : s32 { PASSIVE_BRIGHTNESS = -7 };

WorldTradeWork *WorldTrade_GetWork(void) { return sWorldTradeWork; }

// Only records the request. The running screen stays current until WorldTrade_SubProcessUpdate
// copies sub_process_next over, so its own end function can still be called.
void WorldTrade_SubProcessChange(WorldTradeWork *work, u32 next, u32 mode) {
  work->sub_process_next = next;
  work->sub_process_mode = mode;
}

void WorldTrade_SubProcessUpdate(WorldTradeWork *work) {
  // The old number has to be saved before the next line overwrites it.
  work->sub_process_old = (u32)work->sub_process;
  work->sub_process = (s32)work->sub_process_next;
}

void WorldTrade_SetNextSeq(WorldTradeWork *work, s32 step, u32 next) {
  work->sub_seq = step;
  work->sub_seq_next = next;
}

// A nonzero argument darkens the main engine, zero the sub engine. OpenTouchMenu passes bg < 4
// here, since layers 0 to 3 belong to the main screen.
void WorldTrade_SetPassive(u32 main) {
  if (main) G2_SetBlendBrightness(BLEND_PLANES, PASSIVE_BRIGHTNESS);
  else G2S_SetBlendBrightness(BLEND_PLANES, PASSIVE_BRIGHTNESS);
}

void WorldTrade_SetPassiveKeepBG2(u32 main) {
  if (main) G2_SetBlendBrightness(BLEND_PLANES_KEEP_BG2, PASSIVE_BRIGHTNESS);
  else G2S_SetBlendBrightness(BLEND_PLANES_KEEP_BG2, PASSIVE_BRIGHTNESS);
}

// Resets both engines, so a caller need not know which one was darkened.
void WorldTrade_ClearPassive(void) {
  G2_BlendNone();
  G2S_BlendNone();
}

s32 WorldTrade_GetTalkSpeed(void) { return TextSpeed_GetCurrentWait(); }

void WorldTrade_BoxVoskNumGetStart(WorldTradeWork *work) {
  work->box_count_run = 1;
  work->box_vsk_count = 0;
}

// Halves each five-bit channel separately, so no bit spills into its neighbour. White, 0x7FFF, has
// 31 in each channel; 31 / 2 gives 15, and the result is 0x3DEF. Bit 15 is dropped.
u16 WorldTrade_DarkenColour(u16 colour) {
  const u16 r = (u16)((colour & 0x1F) / 2), g = (u16)(((colour >> 5) & 0x1F) / 2),
            b = (u16)(((colour >> 10) & 0x1F) / 2);
  return (u16)(r | g << 5 | b << 10);
}

// wait_icon marks that one shows; it is drawn only where talk_win exists.
void WorldTrade_TimeIconAdd(WorldTradeWork *work) {
  // The work's own address is just a handy non-null value. It is a mark, not an object to free.
  work->wait_icon = work;
  // A second call while an icon exists keeps that icon, so none is lost without being freed.
  if (work->talk_win && !work->time_icon)
    work->time_icon = WaitIcon_Create(QJL_VBlankGetTCBMgr(), work->talk_win, 15, TIME_ICON_FRAMES, WORLDTRADE_HEAP);
}

void WorldTrade_TimeIconDel(WorldTradeWork *work) {
  work->wait_icon = nullptr;
  if (!work->time_icon) return;
  WaitIcon_Free(work->time_icon);
  work->time_icon = nullptr;
  // Puts the window's map on the screen again after the icon has gone. If WorldTrade_WinDel has
  // already freed the icon, time_icon is null and the function returned above.
  if (work->talk_win) BmpWin_FlushMap(work->talk_win);
}

// Turns the scale round: link level 0 gives 3 and level 3 gives 0.
s32 WorldTrade_WifiLinkLevel(void) { return 3 - XNC_GetLinkLevel(); }

// Cancels the save before raising the error. The step and the sub-process are left as they are.
void WorldTrade_ShowFatalError(WorldTradeWork *work) {
  GameData_CancelSave(GSYS_GetGameData(work->param->system));
  QJL_NetErrShowWifi(WORLDTRADE_FATAL_ERROR);
}

// Runs in the vertical blank with the work as its argument. The background and actor systems are
// each tested, because the task is tied to neither one's lifetime.
static void WorldTrade_VBlankFunc(QJL_TCB *, void *arg) {
  WorldTradeWork *work = (WorldTradeWork *)arg;
  if (QJL_BGSysGet()) QJL_BGSysUpdate();
  if (work->actor_unit) ClActSys_VBlank();
  if (work->vblank_once) {
    void (*once)(void *) = work->vblank_once;
    // Cleared before the call, so that the callback may store a new one for the next blank.
    // Clearing it afterwards would wipe out that request.
    work->vblank_once = nullptr;
    once(work);
  }
  // Unlike vblank_once this stays set and runs at every blank. If the one-time callback has just
  // installed it, it already runs in this same blank.
  if (work->vblank_func) work->vblank_func(work);
}

// ---------------------------------------------------------------- the graphics base

enum : u32 {
  ARC_WORLD_TRADE = 95,
  ARC_TRAINER = 30,
  OBJ_PLTT_FILE = 7,
  OBJ_PLTT_AT = 160,
  OBJ_PLTT_BYTES = 96,
  OBJ_PLTT_DARK_AT = 256,
  TRAINER_FEMALE_CHARS = 17,
  TRAINER_FEMALE_PLTT = 6,
  TRAINER_MALE_CHARS = 14,
  TRAINER_MALE_PLTT = 4,
  WND_ICON_X1 = 240,
  WND_ICON_X2 = 255,
  WND_ICON_Y2 = 16,
  WND_ALL_PLANES = 0x1F,
  ICON_X = 240,
  SE_CURSOR = 1352,
};

// One set of the actor resources: characters, palette, cells and animations
// of one archive, for one screen.
struct WorldTradeResRow {
  u32 arc, chars, pltt, cells, anims, sub;
};

// Returns 1 only for an open archive whose member has a length above zero, which lets LoadResSet
// skip absent members instead of loading them.
static s32 ArcMemberOr(QJL_ArcTool *arc, u32 member) { return arc && QJL_ArcToolGetDataLength(arc, member) ? 1 : 0; }

static void LoadResSet(WorldTradeWork *work, u32 set, const WorldTradeResRow &row) {
  // Handles count as loaded from 0 upwards, so -1 goes in first. An early return or an absent
  // member then leaves a value that WorldTrade_ActorAdd and FreeResSet both recognise.
  work->res_chars[set] = work->res_pltt[set] = work->res_cells[set] = -1;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(row.arc, WORLDTRADE_HEAP);
  if (!arc) return;
  const u32 vram = row.sub ? CLACT_VRAM_SUB : CLACT_VRAM_MAIN;
  if (ArcMemberOr(arc, row.chars)) work->res_chars[set] = ClActSys_LoadChars(arc, row.chars, FALSE, vram, WORLDTRADE_HEAP);
  if (ArcMemberOr(arc, row.pltt)) work->res_pltt[set] = ClActSys_LoadPltt(arc, row.pltt, vram, 0, WORLDTRADE_HEAP);
  // Cells and animations share one handle, so they are loaded together or not at all.
  if (ArcMemberOr(arc, row.cells) && ArcMemberOr(arc, row.anims))
    work->res_cells[set] = ClActSys_LoadCellAnims(arc, row.cells, row.anims, WORLDTRADE_HEAP);
  QJL_ArcToolFree(arc);
}

// Frees just what was loaded and puts -1 back, so a second call on the same set does nothing.
static void FreeResSet(WorldTradeWork *work, u32 set) {
  if (work->res_chars[set] >= 0) ClActSys_FreeChars((u32)work->res_chars[set]);
  if (work->res_pltt[set] >= 0) ClActSys_FreePltt((u32)work->res_pltt[set]);
  if (work->res_cells[set] >= 0) ClActSys_FreeCellAnims((u32)work->res_cells[set]);
  work->res_chars[set] = work->res_pltt[set] = work->res_cells[set] = -1;
}

// The icon palette file, whole, and its darkened copy behind it: the Box
// screen shows a creature that cannot be chosen in the copy.
static void LoadObjPalettes(void) {
  G2dPaletteData *pltt = nullptr;
  // The returned file block is what must be freed; pltt is only a view set up by the reader. The
  // block is therefore released after both copies are done.
  void *file = QJL_G2DIOReadVCLR(ARC_WORLD_TRADE, OBJ_PLTT_FILE, &pltt, WORLDTRADE_HEAP);
  if (!file) return;
  if (pltt && pltt->pRawData) {
    u16 colours[OBJ_PLTT_BYTES / 2] = {};
    // The copy is limited to the 96-byte buffer, 48 colours. A shorter file leaves the remaining
    // colours at zero, a longer one is cut off.
    std::memcpy(colours, pltt->pRawData, pltt->szByte < sizeof colours ? pltt->szByte : sizeof colours);
    std::memcpy(s_HW_OBJ_PLTT + OBJ_PLTT_AT, colours, sizeof colours);
    // Darkens the buffer in place, so the normal colours must already have been written to palette
    // memory by the line above.
    for (u16 &c : colours) c = WorldTrade_DarkenColour(c);
    std::memcpy(s_HW_OBJ_PLTT + OBJ_PLTT_DARK_AT, colours, sizeof colours);
  }
  QJL_HeapFree(file);
}

// Creates the actor unit and loads the resource sets for it. It reads work->param, which must
// therefore be set before WorldTrade_InitGraphics is first called.
static void WorldTrade_InitCellActor(WorldTradeWork *work) {
  work->actor_unit = ClActUnit_Create(WT_ACTOR_COUNT, 0, WORLDTRADE_HEAP);
  ClActUnit_UseSystemRenderer(work->actor_unit);
  const BOOL female = getTrainerGender(work->param->playerInfo) != 0;
  // The cell and animation members are counted back from the character member: 17 uses cells 15
  // and animations 16, while 14 uses 12 and 13. Changing one of these numbers moves all three.
  const u32 tc = female ? TRAINER_FEMALE_CHARS : TRAINER_MALE_CHARS;
  // The row position is the set number, used as the index into res_chars, res_pltt and res_cells
  // and passed to WorldTrade_ActorAdd. The order must therefore agree with the WT_RES_* values.
  const WorldTradeResRow rows[WT_RES_SETS] = {
      {ARC_WORLD_TRADE, 17, 8, 18, 19, 0},
      {ARC_WORLD_TRADE, 39, 8, 40, 41, 0},
      {ARC_WORLD_TRADE, 36, 7, 37, 38, 1},
      {ARC_TRAINER, tc, female ? TRAINER_FEMALE_PLTT : TRAINER_MALE_PLTT, tc - 2, tc - 1, 1},
  };
  for (u32 i = 0; i < WT_RES_SETS; i++) LoadResSet(work, i, rows[i]);
  LoadObjPalettes();
}

static void WorldTrade_InitCLACT(WorldTradeWork *work) {
  // The actor system has to exist before the unit and the resources that WorldTrade_InitCellActor
  // puts into it.
  ClActSys_Create(&sClActSysSetup, &sWorldTradeVRAMConfig, WORLDTRADE_HEAP);
  WorldTrade_InitCellActor(work);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
}

// The main screen's window 0 keeps the wireless icon out of the darkening.
static void WorldTrade_WndSetting(void) {
  GXS_SetVisibleWnd(0);
  GX_SetVisibleWnd(1);
  // The window starts at x = 240, y = 0, the same spot where WorldTrade_WifiIconAdd places its
  // icon.
  G2_SetWnd0Position(WND_ICON_X1, 0, WND_ICON_X2, WND_ICON_Y2);
  // Both calls show all planes; they differ in the last argument, which turns the colour effect
  // off inside the window and on outside. That is why WorldTrade_SetPassive leaves the inside
  // bright.
  G2_SetWnd0InsidePlane(WND_ALL_PLANES, FALSE);
  G2_SetWndOutsidePlane(WND_ALL_PLANES, TRUE);
}

void WorldTrade_InitGraphics(WorldTradeWork *work) {
  QJL_BGSysDisableBGsA();
  QJL_BGSysDisableBGsB();
  // actor_unit stands for the whole actor set-up, as WorldTrade_InitCLACT makes the system and the
  // unit together. Testing it keeps a repeated call from creating them twice.
  if (!work->actor_unit) WorldTrade_InitCLACT(work);
  if (!QJL_BGSysGet()) QJL_BGSysCreate(WORLDTRADE_HEAP);
  BmpWin_InitAllocator(WORLDTRADE_HEAP);
  const QJL_BGSysLCDConfig lcd = {};
  QJL_BGSysSetLCDConfig(&lcd);
  WorldTrade_WndSetting();
  WorldTrade_ClearPassive();
  // Added after the systems its callback updates have been made, and only if no task is held yet,
  // so the callback runs once per blank.
  if (!work->vblank_task) work->vblank_task = QJL_VBlankTCBAdd(WorldTrade_VBlankFunc, work, VBLANK_PRIORITY);
  work->graphics_up = 1;
}

void WorldTrade_ExitGraphics(WorldTradeWork *work) {
  // The blank task goes first, so that its callback cannot run while the actor and background
  // systems are being taken down.
  if (work->vblank_task) QJL_TCBRemove((QJL_TCB *)work->vblank_task);
  work->vblank_task = nullptr;
  WorldTrade_ClearPassive();
  // graphics_up guards the teardown: a second call, or one without a prior
  // WorldTrade_InitGraphics, only clears the darkening.
  if (work->graphics_up) {
    WorldTrade_FreeFieldObjData(work);
    for (u32 set : {WT_RES_TRAINER, WT_RES_SUB, WT_RES_MAIN, WT_RES_BUTTON}) FreeResSet(work, set);
    if (work->actor_unit) ClActUnit_Delete(work->actor_unit);
    work->actor_unit = nullptr;
    // The unit took its actors with it.
    work->cursor_actor = work->button_actor = work->back_actor = work->info_actor = nullptr;
    for (ClActor *&a : work->icon_actors) a = nullptr;
    for (ClActor *&a : work->item_actors) a = nullptr;
    for (ClActor *&a : work->sublcd_actors) a = nullptr;
    ClActSys_Delete();
    BmpWin_FreeAllocator();
    if (QJL_BGSysGet()) QJL_BGSysFree();
    GX_SetVisibleWnd(0);
    GXS_SetVisibleWnd(0);
  }
  work->graphics_up = 0;
}

// Returns null when the unit is missing, the set number is out of range or any part of the set
// failed to load. The delete and position helpers below accept null, so callers may pass the
// result straight on.
ClActor *WorldTrade_ActorAdd(WorldTradeWork *work, u32 set, s32 x, s32 y, u32 sequence, u32 bg_priority, u32 sub) {
  if (!work->actor_unit || set >= WT_RES_SETS || work->res_chars[set] < 0 || work->res_pltt[set] < 0 ||
      work->res_cells[set] < 0)
    return nullptr;
  const ClActorSetup setup = {(s16)x, (s16)y, (u16)sequence, 0, (u8)bg_priority};
  ClActor *a = ClActor_Create(work->actor_unit, (u16)work->res_chars[set], (u16)work->res_pltt[set],
                              (u16)work->res_cells[set], &setup, (u16)(sub ? CLACT_VRAM_SUB : CLACT_VRAM_MAIN),
                              WORLDTRADE_HEAP);
  if (a) ClActor_SetAutoAnim(a, TRUE);
  return a;
}

void WorldTrade_ActorDel(ClActor **actor) {
  if (*actor) ClActor_Delete(*actor);
  *actor = nullptr;
}

// Takes coordinates on the sub screen's surface; WorldTrade_CLACT_PosChange does the same for the
// main screen.
void WorldTrade_ActPos(ClActor *actor, s32 x, s32 y) {
  if (actor) ClActor_SetSurfacePos(actor, (s16)x, (s16)y, CLACT_VRAM_SUB);
}

void WorldTrade_CLACT_PosChange(ClActor *actor, s32 x, s32 y) {
  if (actor) ClActor_SetSurfacePos(actor, (s16)x, (s16)y, CLACT_VRAM_MAIN);
}

void WorldTrade_WifiIconAdd(void) {
  WmIcon_Create(ICON_X, 0, 1, WORLDTRADE_HEAP);
  // Records that the station made the icon. WorldTradeProc_End deletes it only with this mark, and
  // must do so before the heap it came from is deleted.
  if (sWorldTradeWork) sWorldTradeWork->wifi_icon_ours = 1;
}

// ---------------------------------------------------------------- layers, windows and messages

void WorldTrade_LayerCreate(u32 layer, u32 y_offset) {
  if (!QJL_BGSysGet() || layer >= BG_LAYER_COUNT) return;
  // 256 x 256 text layers: screens from 0xF000 down, characters in their own 16 KB block.
  QJL_BGSysHeader h = {};
  h.scrollY = (s32)y_offset;
  h.screenBufferSize = 0x800;
  h.screenSize = 1;  // 32 x 32 tiles: the message windows stand on rows 19-22
  // Layers 4 to 7 belong to the other screen and reuse the numbers 0 to 3. Layer 6, for example,
  // gets screen block 29, character block 2 and priority 2.
  h.screenBase = (u8)(31 - (layer & 3));
  h.charBase = (u8)(layer & 3);
  h.charAreaSize = 0x4000;
  h.priority = (u8)(layer & 3);
  // An existing layer is kept with the settings it was made with, so a new y_offset has no effect
  // on it. It is only cleared and switched on again.
  if (!QJL_BGSysIsScrHeapExists(layer)) QJL_BGSysCreateBG(layer, &h, BG_MODE_TEXT);
  QJL_BGSysClearScr(layer);
  QJL_BGSysSetBGEnabled(layer, TRUE);
}

// Does nothing for a layer that was never created, so it may be called twice. The layer is hidden
// before its buffers are released.
void WorldTrade_LayerRelease(u32 layer) {
  if (!QJL_BGSysGet() || layer >= BG_LAYER_COUNT || !QJL_BGSysIsScrHeapExists(layer)) return;
  QJL_BGSysSetBGEnabled(layer, FALSE);
  QJL_BGSysReleaseBG(layer);
}

// Returns null if the layer has not been created or the window cannot be made. A new window is
// filled and sent to the screen at once, characters and map both.
BmpWin *WorldTrade_WinAdd(u32 layer, u32 x, u32 y, u32 w, u32 h, u32 palette, u8 fill) {
  if (!QJL_BGSysGet() || !QJL_BGSysIsScrHeapExists(layer)) return nullptr;
  BmpWin *win = BmpWin_CreateDynamic(layer, (u8)x, (u8)y, (u8)w, (u8)h, (u8)palette, TRUE);
  if (!win) return nullptr;
  QJL_BitmapFill(BmpWin_GetBitmap(win), fill);
  BmpWin_FlushChar(win);
  BmpWin_FlushMap(win);
  return win;
}

void WorldTrade_WinDel(BmpWin **win) {
  if (!*win) return;
  // The wait icon draws into the message window: it goes first.
  WorldTradeWork *work = sWorldTradeWork;
  // Only the drawn icon is freed. wait_icon stays set, so the mark survives the window until
  // WorldTrade_TimeIconDel clears it.
  if (work && work->time_icon && *win == work->talk_win) {
    WaitIcon_Free(work->time_icon);
    work->time_icon = nullptr;
  }
  // Clearing the screen needs the window, so it comes before the free.
  BmpWin_ClearScreen(*win);
  BmpWin_Free(*win);
  *win = nullptr;
}

// Expands the message with the current word set and prints it. Without a window the text is still
// copied to expand_buf and msg_frames still restarts at zero; only the drawing is skipped.
void WorldTrade_TalkPrint(WorldTradeWork *work, BmpWin *win, u32 id) {
  QJL_StrBuf *s = WorldTrade_ExpandMessage(work->word_set, work->msg_main, id, WORLDTRADE_HEAP);
  if (work->expand_buf) QJL_StrBufCopy(work->expand_buf, s);
  work->msg_frames = 0;
  if (win) {
    WorldTrade_TalkWinPrepare(win);
    WorldTrade_Print(win, 0, s, 0, 0, &work->print_work);
  }
  QJL_StrBufFree(s);
}

// Removes text, frame and map entries from the screen but keeps the window, which
// WorldTrade_TalkWinPrepare can fill and frame again.
void WorldTrade_TalkClear(BmpWin *win) {
  if (!win) return;
  QJL_BitmapFill(BmpWin_GetBitmap(win), 0);
  BmpWin_ClearFrame(win, BMPWIN_FRAME_QUEUE);
  BmpWin_ClearScreen(win);
}

void WorldTrade_TalkWinPrepare(BmpWin *win) {
  if (!win) return;
  QJL_BitmapFill(BmpWin_GetBitmap(win), 15);
  BmpWin_DrawFrame(win, BMPWIN_FRAME_QUEUE, WT_FRAME_CHAR, WT_FRAME_PALETTE);
}

// Loads the window palette whatever the layer is, then the message frame, which is limited to
// existing layers 0 to 3. The frame must be in place before WorldTrade_TalkWinPrepare draws with
// WT_FRAME_CHAR.
void WorldTrade_MainWinGraphicSet(u32 layer) {
  if (QJL_ArcSysGetDataLength(FONT_ARCHIVE, FONT_PALETTE))
    QJL_BGSysLoadVCLRDefault(FONT_ARCHIVE, FONT_PALETTE, G2DIO_PLTT_MAIN_BG, (u32)WT_WIN_PALETTE * PALETTE_BYTES,
                             PALETTE_BYTES, WORLDTRADE_HEAP);
  if (QJL_BGSysGet() && layer < 4 && QJL_BGSysIsScrHeapExists(layer))
    LoadSysMsgBox(layer, WT_FRAME_CHAR, WT_FRAME_PALETTE, 0, WORLDTRADE_HEAP);
}

// Only starts the wipe. The fade steps in WorldTradeProc_Main wait for QJL_WipeIsFinished before
// moving on.
void WorldTrade_FadeIn(u32 kind) {
  QJL_WipeSet(kind, WIPE_BRIGHTNESS_IN, WIPE_BRIGHTNESS_IN, WIPE_BLACK, 6, 1, WORLDTRADE_HEAP);
}

void WorldTrade_FadeOut(u32 kind) {
  QJL_WipeSet(kind, WIPE_BRIGHTNESS_OUT, WIPE_BRIGHTNESS_OUT, WIPE_BLACK, 6, 1, WORLDTRADE_HEAP);
}

// ---------------------------------------------------------------- the yes/no window and the select box

enum : u32 { MSG_YES = 63, MSG_NO = 64, SELBOX_PALETTE = 10, SELBOX_MAX = 3 };

// Shared by the yes/no window and the select box. One menu can be open at a time and it holds at
// most SELBOX_MAX rows, the size of the local item array.
static void OpenTouchMenu(WorldTradeWork *work, u32 bg, u32 palette, u32 count, u32 y, u32 width, u32 darken,
                          const QJL_StrBuf *const *labels, u16 colour) {
  QJL_ASSERT(work->touch_menu == nullptr);
  QJL_ASSERT(count <= SELBOX_MAX);
  work->touch_menu_res = AppTaskMenuRes_Create((u8)bg, (u8)palette, work->print_work.font,
                                               work->print_work.print_queue, WORLDTRADE_HEAP);
  AppTaskMenuItem items[SELBOX_MAX] = {};
  for (u32 i = 0; i < count; i++) items[i] = {(QJL_StrBuf *)labels[i], colour, APPTASKMENU_PLAIN};
  AppTaskMenuInit init = {};
  init.heapId = WORLDTRADE_HEAP;
  init.itemCount = (u8)count;
  init.items = items;
  init.anchorBottomRight = 1;
  init.x = 32;
  init.y = (u8)y;
  init.width = (u8)width;
  init.height = 3;
  work->touch_menu = AppTaskMenu_Create(&init, work->touch_menu_res);
  // Stored even if the menu could not be created, because RunTouchMenu then takes its answer from
  // this count.
  work->touch_menu_items = count;
  work->touch_menu_darken = 0;
  if (darken) {
    // Remembers that a darkening is in force and on which screen: 1 for the main one, 2 for the
    // sub one. RunTouchMenu lifts it when the choice is made.
    work->touch_menu_darken = bg < 4 ? 1 : 2;
    WorldTrade_SetPassive(bg < 4);
  }
}

// Frees the menu before the resources it was built on. Of the labels only those in
// touch_menu_labels are freed; texts taken from option_list stay with their owner.
static void FreeTouchMenu(WorldTradeWork *work) {
  if (work->touch_menu) AppTaskMenu_Free(work->touch_menu);
  if (work->touch_menu_res) AppTaskMenuRes_Free(work->touch_menu_res);
  for (QJL_StrBuf *&l : work->touch_menu_labels)
    if (l) QJL_StrBufFree(l), l = nullptr;
  work->touch_menu = nullptr;
  work->touch_menu_res = nullptr;
  work->touch_menu_items = 0;
}

// 0 undecided, else the chosen row + 1 once its flash is over. A menu that
// found no room answers its last row.
static u32 RunTouchMenu(WorldTradeWork *work) {
  // With no menu, a yes/no window answers 2, which is no. If no rows were recorded either, the
  // answer is 1.
  if (!work->touch_menu) return work->touch_menu_items ? work->touch_menu_items : 1;
  AppTaskMenu_Update(work->touch_menu);
  // Both must hold: the player has chosen and the flash has ended. Until then the caller sees 0
  // and keeps calling.
  if (!AppTaskMenu_IsDecided(work->touch_menu) || !AppTaskMenu_IsFlashFinished(work->touch_menu)) return 0;
  if (work->touch_menu_darken) {
    WorldTrade_ClearPassive();
    work->touch_menu_darken = 0;
  }
  return AppTaskMenu_GetCursorPos(work->touch_menu) + 1u;
}

void WorldTrade_TouchWinYesNoMake(WorldTradeWork *work, u32 y, u32 ignored, u32 palette, u32 darken) {
  WorldTrade_TouchWinYesNoMakeEx(work, y, ignored, palette, 0, darken);
}

// The answer read later through WorldTrade_TouchSwMain is 1 for yes and 2 for no, following the
// label order. The unnamed third argument is not used.
void WorldTrade_TouchWinYesNoMakeEx(WorldTradeWork *work, u32 y, u32, u32 palette, u32 bg, u32 darken) {
  work->touch_menu_labels[0] = QJL_MsgDataLoadStrbufNew(work->msg_main, MSG_YES);
  work->touch_menu_labels[1] = QJL_MsgDataLoadStrbufNew(work->msg_main, MSG_NO);
  // The colour packs three five-bit numbers: 14 from bit 10, 15 from bit 5 and 3 from bit 0.
  OpenTouchMenu(work, bg, palette, 2, y, 8, darken, work->touch_menu_labels, (u16)(14 * 1024 + 15 * 32 + 3));
}

u32 WorldTrade_TouchSwMain(WorldTradeWork *work) { return RunTouchMenu(work); }

void WorldTrade_TouchWinYesNoDel(WorldTradeWork *work) { FreeTouchMenu(work); }

void WorldTrade_SelBoxInit(WorldTradeWork *work, u32 bg, u32 count, u32 y) {
  QJL_ASSERT(count <= SELBOX_MAX);
  if (count > SELBOX_MAX) count = SELBOX_MAX;
  const QJL_StrBuf *labels[SELBOX_MAX] = {};
  // These texts are borrowed from option_list and are not entered in touch_menu_labels, so closing
  // the box does not free them.
  for (u32 i = 0; i < count && work->option_list; i++) labels[i] = work->option_list[i].text;
  // A row without text gets a buffer of its own, so the menu never receives a null label. It is
  // also stored in touch_menu_labels, through which FreeTouchMenu releases it.
  for (u32 i = 0; i < count; i++)
    if (!labels[i]) labels[i] = work->touch_menu_labels[i] = QJL_StrBufCreate(1, WORLDTRADE_HEAP);
  OpenTouchMenu(work, bg, SELBOX_PALETTE, count, y, 13, 1, labels, (u16)(14 * 1024 + 15 * 32 + 3));
}

// Returns -1 while nothing is chosen, then the row counted from 1, so the first row gives 1 and
// not 0.
s32 WorldTrade_SelBoxMain(WorldTradeWork *work) {
  const u32 r = RunTouchMenu(work);
  return r == 0 ? -1 : (s32)r;
}

void WorldTrade_SelBoxEnd(WorldTradeWork *work) {
  FreeTouchMenu(work);
  if (work->touch_menu_darken) WorldTrade_ClearPassive();
  work->touch_menu_darken = 0;
  // Lifts the darkening whatever the flag says, including one a screen has set directly through
  // WorldTrade_SetPassive.
  WorldTrade_ClearPassive();
}

// Builds from the bottom up: overlays, heap, work, managers and texts, then graphics.
// WorldTradeProc_End relies on everything made here and does not test most of it for null.
int WorldTradeProc_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_OvlLoad(OVL_TRADE_STATION_A);
  QJL_OvlLoad(OVL_TRADE_STATION_B);
  QJL_HeapCreateChild(1, WORLDTRADE_HEAP, WORLDTRADE_HEAP_SIZE);
  WorldTradeWork *work = (WorldTradeWork *)QJL_ProcInitSubsystem(proc, sizeof(WorldTradeWork), WORLDTRADE_HEAP);
  // Later code reads zero as "not made yet", for instance in actor_unit, vblank_task and
  // touch_menu, so the clearing must come before any other use of the work.
  std::memset(work, 0, sizeof *work);
  sWorldTradeWork = work;
  WorldTradeParam *p = (WorldTradeParam *)param;
  QJL_ASSERT(p->save && p->worldTrade && p->adventure && p->partySave && p->boxes && p->friends && p->survey &&
            p->playerInfo && p->trainerData && p->trainerCard);

  work->trade_vsk = QJL_HeapAlloc(WORLDTRADE_HEAP, sizeof(PartyVsk), TRUE);
  work->child_proc_manager = QJL_ProcMgrCreate(WORLDTRADE_HEAP);
  work->task_manager = QJL_TCBExMgrCreate(WORLDTRADE_HEAP, WORLDTRADE_HEAP, TASKS, TASK_BYTES);
  WorldTrade_PrintInit(&work->print_work, p->trainerData);

  work->word_set = QJL_WordSetSystemCreate(WORD_SLOTS, WORD_CHARS, WORLDTRADE_HEAP);
  work->msg_main = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, MSG_MAIN, WORLDTRADE_HEAP);
  work->msg_416 = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, MSG_416, WORLDTRADE_HEAP);
  work->msg_439 = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, MSG_439, WORLDTRADE_HEAP);
  work->msg_species = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, MSG_SPECIES, WORLDTRADE_HEAP);
  work->msg_country = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, MSG_COUNTRY, WORLDTRADE_HEAP);
  work->expand_buf = QJL_StrBufCreate(EXPAND_CHARS, WORLDTRADE_HEAP);

  work->param = p;
  work->sub_process = WT_SUB_ENTER;
  // Sets the next screen to the same value as the current one, so both fields agree from the first
  // frame, with the mode set to login.
  WorldTrade_SubProcessChange(work, WT_SUB_ENTER, WT_MODE_LOGIN);
  work->title_cursor = 0;
  work->search_key = {0, SEARCH_SEX_ANY, 0, 0, 0};
  work->last_search = 0;
  work->hero_demo_done = 0;
  work->box_no = BOX_PARTY;
  work->box_vsk_count = 0;
  work->box_count_run = 0;
  work->result_view_ok = 0;
  work->wait_icon = nullptr;
  work->search_country = 0;
  work->list_cursor_last = -1;
  // The memset left zeros here, and 0 would pass for a loaded handle. All sets need -1 before the
  // graphics are brought up.
  for (u32 set = 0; set < WT_RES_SETS; set++) work->res_chars[set] = work->res_pltt[set] = work->res_cells[set] = -1;

  QJL_BGSysInitVRAM(0);
  WorldTrade_InitGraphics(work);
  QJL_SndStop();
  return 1;
}

// Runs one frame. The step in *seq chooses what the current screen does, and its init, main and
// end each return the step to go to next. Returns 0 to go on and 1 when finished.
int WorldTradeProc_Main(QJL_Proc *, int *seq, void *, void *arg) {
  WorldTradeWork *work = (WorldTradeWork *)arg;
  if (QJL_NetIsInitialized()) {
    XNC_UpdateConnection();
    WmIcon_SetStrength(WorldTrade_WifiLinkLevel());
  }
  XvwTr_Process();
  // Child processes, tasks and printing advance before the screen's own step, so that step sees
  // their state for this frame.
  work->child_proc_state = QJL_ProcMgrUpdate(work->child_proc_manager);
  QJL_TCBExMgrUpdate(work->task_manager);
  WorldTrade_PrintMain(&work->print_work);

  // Chosen once, before the switch. If the step changes sub_process, the new screen's functions
  // are first used in the next frame.
  const WorldTradeSubProcess &sub = sSubProcessTable[work->sub_process];
  switch (*seq) {
  case WT_STEP_INIT: *seq = sub.init(work, *seq); break;
  case WT_STEP_FADE_IN:
    if (QJL_WipeIsFinished()) *seq = WT_STEP_MAIN;
    break;
  case WT_STEP_MAIN: *seq = sub.main(work, *seq); break;
  case WT_STEP_FADE_OUT:
    // The end function waits until the fade is over, so the screen is taken down out of sight.
    if (!QJL_WipeIsFinished()) break;
    *seq = sub.end(work, *seq);
    // A screen can ask for the sub screen's actors to be put back. This happens after its end
    // function has run, and the request is cleared so that it is met once.
    if (work->sublcd_readd) {
      WorldTrade_SubLcdActorAdd(work);
      WorldTrade_SubLcdMatchObjAppear(work, work->search_result_count, 0);
      work->sublcd_readd = 0;
    }
    break;
  // Leaving takes one more frame: this call stores WT_STEP_DONE, and the next one reaches the
  // default case and returns 1, without counting down or drawing.
  case WT_STEP_LEAVE: *seq = WT_STEP_DONE; break;
  default: return 1;
  }

  // Counts down once per frame and stops at zero, as result_delay_frames does below.
  if (work->server_wait_frames > 0) work->server_wait_frames--;
  // Drawn after the step, so actors that were moved or added in this frame are included.
  if (work->actor_unit) ClActSys_Draw();
  if (work->result_delay_frames > 0) work->result_delay_frames--;
  return 0;
}

int WorldTradeProc_End(QJL_Proc *proc, int *, void *, void *arg) {
  WorldTradeWork *work = (WorldTradeWork *)arg;
  QJL_SndStop();
  // The icon was made in the station's heap, which goes below.
  if (work->wifi_icon_ours) WmIcon_Delete();
  // Comes while the work and the heap still exist, since the actors, windows and layers are freed
  // through them.
  WorldTrade_ExitGraphics(work);
  QJL_StrBufFree(work->expand_buf);
  for (QJL_MsgData *m : {work->msg_main, work->msg_416, work->msg_439, work->msg_species, work->msg_country})
    if (m) QJL_MsgDataFree(m);
  QJL_WordSetSystemFree(work->word_set);
  // The tasks are freed before the manager that holds them.
  QJL_TCBExMgrFreeTasks(work->task_manager);
  QJL_TCBExMgrFree(work->task_manager);
  QJL_ProcMgrFree(work->child_proc_manager);
  QJL_HeapFree(work->trade_vsk);
  WorldTrade_PrintExit(&work->print_work);
  // Cleared before the work's memory is released, so WorldTrade_GetWork cannot hand out a stale
  // pointer. The work must not be touched after the next line.
  sWorldTradeWork = nullptr;
  QJL_ProcReleaseSubsystem(proc);
  // The heap goes after everything allocated from it, and the overlays are then unloaded in the
  // reverse of their loading order.
  QJL_HeapDelete(WORLDTRADE_HEAP);
  QJL_OvlUnload(OVL_TRADE_STATION_B);
  QJL_OvlUnload(OVL_TRADE_STATION_A);
  return 1;
}

} // namespace QZ_NS
