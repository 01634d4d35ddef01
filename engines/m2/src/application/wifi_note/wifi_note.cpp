// The Wi-Fi notes' process, the data and drawing every mode shares, the
// message and menu operations, and the mode select screen with the
// confirmation of a newly typed friend.
#include "m2/wifi_note.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"
#include "os/os_irq.h"

#include "m2/app_menu_common.h"
#include "m2/arc.h"
#include "m2/blink_pal_anm.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/save_control.h"
#include "m2/snd.h"
#include "m2/text_rnd.h"
#include "m2/text_speed.h"
#include "m2/wifi_list.h"
#include "m2/wifi_note_tables.h"
#include "m2/win_frame.h"
#include "m2/wipe.h"

namespace QZ_NS {

// The tables from here to sWifiNoteScreenFiles hold no values in the source; each is paired with a
// QZ_ASSET entry that names its data. Tables with fields wider than a byte also pass a string of
// field types, while the plain byte tables pass nullptr.
QZ_MACHDATA u8 sWifiNoteFriendInfoTabX[16];
QZ_ASSET(QZ_GAME_CODE, "wifi_note_sWifiNoteFriendInfoTabX", sWifiNoteFriendInfoTabX, nullptr)
QZ_MACHDATA u8 sWifiNoteFriendInfoTabWidth[16];
QZ_ASSET(QZ_GAME_CODE, "wifi_note_sWifiNoteFriendInfoTabWidth", sWifiNoteFriendInfoTabWidth, nullptr)
QZ_MACHDATA u8 sWifiNoteScreenAreas[18];
QZ_ASSET(QZ_GAME_CODE, "wifi_note_sWifiNoteScreenAreas", sWifiNoteScreenAreas, nullptr)
QZ_MACHDATA u8 sWifiNoteFriendInfoTouchRects[20];
QZ_ASSET(QZ_GAME_CODE, "wifi_note_sWifiNoteFriendInfoTouchRects", sWifiNoteFriendInfoTouchRects, nullptr)
QZ_MACHDATA u8 sWifiNoteModeSelectTouchRects[24];
// SelInput uses the index of the pressed rectangle directly as the choice, so the order here must
// match kModeSelectModes: 0 to 2 are the large buttons, 3 is return and 4 is exit.
QZ_ASSET(QZ_GAME_CODE, "wifi_note_sWifiNoteModeSelectTouchRects", sWifiNoteModeSelectTouchRects, nullptr)
QZ_MACHDATA u8 sWifiNoteFriendInfoWindowRects[40];
QZ_ASSET(QZ_GAME_CODE, "wifi_note_sWifiNoteFriendInfoWindowRects", sWifiNoteFriendInfoWindowRects, nullptr)
QZ_MACHDATA u8 sWifiNoteFriendListTouchRects[60];
QZ_ASSET(QZ_GAME_CODE, "wifi_note_sWifiNoteFriendListTouchRects", sWifiNoteFriendListTouchRects, nullptr)
QZ_MACHDATA u8 sWifiNoteFriendListPos[80];
QZ_ASSET(QZ_GAME_CODE, "wifi_note_sWifiNoteFriendListPo", sWifiNoteFriendListPos, nullptr)
QZ_MACHDATA QJL_BGSysVRAMBanks sWifiNoteVRAMConfig;
QZ_ASSET(QZ_GAME_CODE, "wifi_note_sWifiNoteVRAMConfig", sWifiNoteVRAMConfig, "s32")
QZ_MACHDATA QJL_BGSysHeader sWifiNoteBGSetups[5];
// One entry per background layer: WifiNoteDraw_Init reads entries 0 to LAYERS - 1. The string
// lists the field types of QJL_BGSysHeader in order, so a change to that struct has to be repeated
// here.
QZ_ASSET(QZ_GAME_CODE, "wifi_note_sWifiNoteBGSetups", sWifiNoteBGSetups, "s32*2,u32*2,u8*4,u32,u8*4,s32")

QZ_MACHDATA ClActSurfaceSetup sWifiNoteSurfaceSetup;
QZ_ASSET(QZ_GAME_CODE, "wifi_note_sWifiNoteSurfaceSetup", sWifiNoteSurfaceSetup, "s16*4,u32*2")
QZ_MACHDATA ClActorSetup sWifiNoteButtonSetups[4];
QZ_ASSET(QZ_GAME_CODE, "wifi_note_sWifiNoteButtonSetups", sWifiNoteButtonSetups, "s16*2,u16,u8*2")
QZ_MACHDATA u32 sWifiNoteScreenFiles[2];
QZ_ASSET(QZ_GAME_CODE, "wifi_note_sWifiNoteScreenFiles", sWifiNoteScreenFiles, "u32")

QZ_MACHDATA PROC_FUNCTIONS WIFI_NOTE_PROC_FUNCTIONS = {WifiNote_ProcInit, WifiNote_ProcMain, WifiNote_ProcExit};

namespace {

// Layer numbers, archive members, palette slots and timings used by the drawing code. Several
// depend on each other: palette numbers become byte offsets through PALETTE_BYTES, and RECT_RETURN
// and RECT_EXIT follow directly after the BUTTONS indices.
enum : u32 {
  LAYERS = 5,
  LAYER_MAIN = 0,
  LAYER_TITLE = 1,
  LAYER_BUTTONS = 2,
  LAYER_LABELS = 3,
  FONT_ARCHIVE = 23,
  FONT_PALETTE_FILE = 5,
  // The notes' own graphics (archive 62): the BG palettes, the characters
  // of layers 0, 2 and 4, and the screens of layers 0 and 4.
  NOTE_ARCHIVE = 62,
  NOTE_BG_PALETTES = 0,
  // 192 bytes are six palettes of 32 bytes, slots 0 to 5, which leaves the text, frame and menu
  // palettes at 10, 11 and 14 untouched.
  NOTE_BG_PALETTE_BYTES = 192,
  NOTE_BG_CHARS = 3,
  NOTE_MAIN_SCREEN = 5,
  NOTE_SUB_SCREEN = 14,
  NOTE_BUTTONS_SCREEN = 13,
  NOTE_OBJ_PALETTE = 1,
  NOTE_MARKER_PALETTE = 2,
  NOTE_OBJ_CHARS = 4,
  NOTE_OBJ_CELLS = 15,
  NOTE_OBJ_ANIMS = 16,
  UNIT_A_ACTORS = 32,
  UNIT_B_ACTORS = 18,
  BAR_PALETTE_OFFSET = 96,
  BAR_MAPPING_MODE = 2,
  // Colours 48 to 63 are palette 3, the one SelDrawCursor gives to the button under the cursor, so
  // animating them makes just that button glow.
  GLOW_FIRST = 48,
  GLOW_A = 32,
  GLOW_B = 48,
  MARKER_FIRST = 16,
  MARKER_A = 0,
  MARKER_B = 16,
  BLINK_COLOURS = 16,
  LAYER_SUB = 4,
  PALETTE_TEXT = 10,
  PALETTE_FRAME = 11,
  PALETTE_MENU = 14,
  FRAME_CHAR = 70,
  PALETTE_BYTES = 32,
  PRINTER_TASKS = 3,
  PRINTER_TASK_BYTES = 256,
  PRINTER_PRIORITY = 10,
  VBLANK_PRIORITY = 16,
  BUTTON_ANIM_FRAMES = 8,
  KEYS_TO_KEY_USE = 0xCF3,
  BUTTONS = 3,
  RECT_RETURN = 3,
  RECT_EXIT = 4,
  FLASH_FRAMES = 16,
  DIM_PLANES = 28,
  // The labels window is 24 tiles wide, and 24 * 8 = 192 pixels. Change this together with the
  // window made in SelSetUp, or the labels are no longer centred.
  LABEL_WIDTH = 192,
};
enum : u16 {
  COLOUR_PLAIN = 1088,
  COLOUR_TITLE = 15424,
  COLOUR_MENU = 14819,
  CLEAR_COLOUR = 15,
};

// The modes each mode select button starts: list, register, own code,
// return, exit.
constexpr u8 kModeSelectModes[5] = {WIFI_NOTE_MODE_LIST, WIFI_NOTE_MODE_CODE_IN, WIFI_NOTE_MODE_MY_CODE,
                                    WIFI_NOTE_MODE_END_RETURN, WIFI_NOTE_MODE_END_EXIT};
// Indexed by the result of WifiNoteData_AddFriend. SEL_ANSWER reads it only for results below 3
// that are not WIFI_NOTE_ADD_OK.
constexpr u32 kAddFriendMsgs[3] = {0, WIFI_NOTE_MSG_BAD_CODE, WIFI_NOTE_MSG_KNOWN_CODE};

// Runs in every vertical blank while the drawing exists. It needs the actor system, so
// WifiNote_ExitDraw removes the task before that system is deleted.
void VBlank(QJL_TCB *, void *) {
  ClActSys_VBlank();
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
}

// Gives the raw message without filling in the word set. With no message data, or when the load
// gives nothing, a small empty string takes its place, so callers can format and free the result
// without a check. The caller owns it.
QJL_StrBuf *LoadMessage(WifiNoteDraw *d, u32 msg) {
  QJL_StrBuf *raw = d->msgData ? QJL_MsgDataLoadStrbufNew(d->msgData, msg) : nullptr;
  if (!raw) raw = QJL_StrBufCreate(2, d->heap);
  return raw;
}

// A message with the word set filled in; the caller frees it.
QJL_StrBuf *Formatted(WifiNoteDraw *d, u32 msg) {
  QJL_StrBuf *raw = LoadMessage(d, msg);
  QJL_StrBuf *out = QJL_StrBufCreate(WIFI_NOTE_STRING_CHARS * 2, d->heap);
  QJL_WordSetFormatStrbuf(d->wordSet, out, raw);
  QJL_StrBufFree(raw);
  return out;
}

// Takes the first empty slot, so the used slots stay packed at the front; MarkPending and
// WifiNoteDraw_Main rely on this and stop at the first empty one. When the table is full the
// window is not recorded, and WifiNoteDraw_Main will not flush its text.
void RegisterWindow(WifiNoteDraw *d, BmpWin *w) {
  for (u32 i = 0; i < WIFI_NOTE_PRINT_WINDOWS; i++)
    if (!d->printWindows[i]) {
      d->printWindows[i] = w;
      d->pending[i] = 0;
      return;
    }
}

// Notes that queued text is on its way to this window. WifiNoteDraw_Main copies the pixels to
// video memory once the print queue has finished with the bitmap, so printing needs no flush of
// its own.
void MarkPending(WifiNoteDraw *d, BmpWin *w) {
  for (u32 i = 0; i < WIFI_NOTE_PRINT_WINDOWS && d->printWindows[i]; i++)
    if (d->printWindows[i] == w) d->pending[i] = 1;
}

} // namespace

// ---------------------------------------------------------------- the data

void WifiNoteData_Init(WifiNoteData *data, GameData *gameData, HeapID heap) {
  std::memset(data, 0, sizeof *data);
  data->gameData = gameData;
  // Remembers whether the player was using touch when the notes opened. The modes then keep their
  // own copy up to date, and WifiNoteData_Exit writes it back to the system.
  data->touch = GCTX_HIDIsUsingTouch() ? 1 : 0;
  data->name = QJL_StrBufCreate(WIFI_NOTE_STRING_CHARS, heap);
  data->code = QJL_StrBufCreate(WIFI_NOTE_STRING_CHARS, heap);
}

void WifiNoteData_Exit(WifiNoteData *data) {
  GCTX_HIDSetUsingTouch(data->touch ? TRUE : FALSE);
  if (data->name) QJL_StrBufFree(data->name);
  if (data->code) QJL_StrBufFree(data->code);
  data->name = data->code = nullptr;
}

// Only records where to go. WifiNote_ProcMain reads both values after the running mode has
// returned TRUE, so a mode can call this early and still play its fade out.
void WifiNoteData_SetNext(WifiNoteData *data, u32 mode, u32 step) {
  data->nextMode = (u8)mode;
  data->nextStep = (u8)step;
}

WifiList *WifiNoteData_GetList(WifiNoteData *data) {
  return SaveControl_GetWifiList(GameData_GetSaveControl(data->gameData));
}

// Builds a packed list of the used friend slots, so the list screen need not deal with gaps.
// Entries whose gender is 2 get WIFI_NOTE_MET_NONE, the others a running number. With slots 0, 2
// and 5 used and gender 2 in slot 2, slot becomes 0, 2, 5, metNumber becomes 0, none, 1, count is
// 3 and metCount is 2. It has to be called again after the friend roster changes.
void WifiNoteData_MakeFriends(WifiNoteData *data) {
  WifiNoteFriends &f = data->friends;
  std::memset(&f, 0, sizeof f);
  WifiList *list = WifiNoteData_GetList(data);
  for (u32 slot = 0; slot < WIFILIST_FRIEND_MAX; slot++) {
    if (!WifiList_IsFriendValid(list, slot)) continue;
    f.slot[f.count] = (u8)slot;
    if (WifiList_GetFriendParam(list, slot, WIFILIST_GENDER) == 2) {
      f.metNumber[f.count] = WIFI_NOTE_MET_NONE;
    } else {
      f.metNumber[f.count] = (u8)f.metCount;
      f.metCount++;
    }
    f.count++;
  }
}

// Switches from touch to key control on the first matching key press. TRUE tells the caller that
// this press was spent on the switch: it should bring the cursor back and not also act on the key.
BOOL WifiNote_KeyToKeyUse(WifiNoteData *data) {
  if (!data->touch || !(GCTX_HIDGetPressedKeys() & KEYS_TO_KEY_USE)) return FALSE;
  data->touch = 0;
  return TRUE;
}

// Listens only to the input in use: a new touch while touch is set, otherwise A or B.
BOOL WifiNote_IsNextPressed(const WifiNoteData *data) {
  if (data->touch) return QJL_HIDIsTouchPressed();
  return (GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) != 0;
}

// ---------------------------------------------------------------- the drawing

BmpWin *WifiNote_CreateWindow(WifiNoteDraw *d, u32 layer, u8 x, u8 y, u8 width, u8 height, u8 palette, u8 fill) {
  BmpWin *w = BmpWin_CreateDynamic(layer, x, y, width, height, palette, 0);
  if (!w) return nullptr;
  QJL_BitmapFill(BmpWin_GetBitmap(w), fill);
  BmpWin_FlushChar(w);
  RegisterWindow(d, w);
  return w;
}

// Forgets all windows of the mode that is closing, then puts the title back in the table because
// it lives as long as the drawing. Flushes still pending are dropped, the title's included.
void WifiNoteDraw_ResetPrintWindows(WifiNoteDraw *d) {
  std::memset(d->printWindows, 0, sizeof d->printWindows);
  std::memset(d->pending, 0, sizeof d->pending);
  if (d->title) RegisterWindow(d, d->title);
}

// Formats the message with the word set as it is now and queues it, so names and codes must be set
// before the call. The text shows up only after WifiNoteDraw_Main has seen the queue finish with
// the bitmap.
void WifiNoteDraw_Print(WifiNoteDraw *d, BmpWin *w, u32 msg, s32 x, s32 y, u16 colour) {
  if (!w) return;
  QJL_StrBuf *s = Formatted(d, msg);
  PrintQueue_PrintColor(d->printQueue, BmpWin_GetBitmap(w), x, y, s, d->font, colour);
  QJL_StrBufFree(s);
  MarkPending(d, w);
}

void WifiNoteDraw_PrintTitle(WifiNoteDraw *d, u32 msg) {
  if (!d->title) return;
  // The old title has to be wiped first, because printing only adds the new letters on top.
  QJL_BitmapFill(BmpWin_GetBitmap(d->title), 0);
  WifiNoteDraw_Print(d, d->title, msg, 0, 4, COLOUR_TITLE);
  WifiNoteDraw_ShowTitle(d);
}

void WifiNoteDraw_ShowTitle(WifiNoteDraw *d) {
  if (d->title) BmpWin_FlushMap(d->title);
}

void WifiNoteDraw_HideTitle(WifiNoteDraw *d) {
  if (d->title) BmpWin_ClearScreen(d->title);
}

// Puts the friend's name in word 0. WifiNoteDraw_SetPlayerName uses the same word, so the last of
// the two calls decides which name the next formatted message shows.
void WifiNoteDraw_SetFriendName(WifiNoteDraw *d, WifiNoteData *data, u32 slot) {
  QJL_StrBuf *s = QJL_StrBufCreate(WIFI_NOTE_STRING_CHARS, d->heap);
  WifiList_LoadFriendName(WifiNoteData_GetList(data), slot, s);
  QJL_WordSetSetStrbuf(d->wordSet, 0, s, 0, TRUE);
  QJL_StrBufFree(s);
}

void WifiNoteDraw_SetPlayerName(WifiNoteDraw *d, WifiNoteData *data) {
  QJL_StrBuf *s = copyTrainerNameToNewStrbuf(GetGameDataPlayerInfo(data->gameData), d->heap);
  QJL_WordSetSetStrbuf(d->wordSet, 0, s, 0, TRUE);
  QJL_StrBufFree(s);
}

namespace {

// The press plays once from its start; without its sprite the press lasts
// a fixed few frames.
void StartPress(ClActor *a, u16 seq, s32 *frames) {
  if (!a) {
    *frames = BUTTON_ANIM_FRAMES;
    return;
  }
  ClActor_SetSequence(a, seq);
  ClActor_RestartAnim(a);
  ClActor_SetAutoAnim(a, TRUE);
}

// True only while this very sequence is still playing. The sequence check keeps a button that
// shows another animation from counting as pressed.
BOOL Pressing(const ClActor *a, u16 seq) { return a && ClActor_GetSequence(a) == seq && ClActor_IsAnimActive(a); }

}  // namespace

void WifiNoteDraw_StartReturnAnim(WifiNoteDraw *d) {
  StartPress(d->bar[WIFI_NOTE_BAR_RETURN], WIFI_NOTE_SEQ_RETURN, &d->returnAnim);
}
void WifiNoteDraw_StartExitAnim(WifiNoteDraw *d) {
  StartPress(d->bar[WIFI_NOTE_BAR_EXIT], WIFI_NOTE_SEQ_EXIT, &d->exitAnim);
}
// Covers both ways a press can run: the frame counters, which WifiNoteDraw_Main counts down when
// the sprite is missing, and the sprite animation itself. Modes wait for FALSE before they leave
// the screen.
BOOL WifiNoteDraw_IsButtonAnimating(const WifiNoteDraw *d) {
  return d->returnAnim > 0 || d->exitAnim > 0 || Pressing(d->bar[WIFI_NOTE_BAR_RETURN], WIFI_NOTE_SEQ_RETURN) ||
         Pressing(d->bar[WIFI_NOTE_BAR_EXIT], WIFI_NOTE_SEQ_EXIT);
}

void WifiNoteDraw_BlinkMain(WifiNoteDraw *d, u32 which) {
  if (which < 2 && d->blink[which]) BlinkPalAnm_Main(d->blink[which]);
}

void WifiNoteDraw_BlinkRestart(WifiNoteDraw *d, u32 which) {
  if (which < 2 && d->blink[which]) BlinkPalAnm_InitAnime(d->blink[which]);
}

const void *WifiNoteDraw_GetScreen(const WifiNoteDraw *d, u32 which) { return which < 2 ? d->screens[which] : nullptr; }

// A screen file whose header claims more entries than it holds is not drawn.
void WifiNoteDraw_CopyScreen(const void *screen, u32 layer, u8 x, u8 y) {
  const u8 *b = (const u8 *)screen;
  if (!b) return;
  u32 size;
  std::memcpy(&size, b + G2DIO_SCREEN_SIZE_AT, 4);
  const u32 w = ((u32)b[0] | (u32)b[1] << 8) / 8, h = ((u32)b[2] | (u32)b[3] << 8) / 8;
  // Sizes above 255 tiles are refused because the load call takes them as u8 and would cut them
  // off. Zero sizes and files with too few entries are refused too, so the copy does not read past
  // the entry data.
  if (!w || !h || w > 255 || h > 255 || (u64)w * h * 2 > size) return;
  QJL_BGSysLoadScrArea(layer, x, y, (u8)w, (u8)h, b + G2DIO_SCREEN_ENTRIES_AT, 0, 0, (u8)w, (u8)h);
  QJL_BGSysQueueScrLoad(layer);
}

// The range check comes before the array access, so a number beyond the arrows draws nothing.
// Restarting the animation makes each call play the sequence from its first frame, even if the
// arrow was already visible.
void WifiNoteDraw_ShowArrow(WifiNoteDraw *d, u32 which, u16 sequence) {
  ClActor *a = which <= WIFI_NOTE_BAR_UP ? d->bar[which] : nullptr;
  if (!a) return;
  ClActor_SetSequence(a, sequence);
  ClActor_RestartAnim(a);
  ClActor_SetAutoAnim(a, TRUE);
  ClActor_SetVisible(a, TRUE);
}

void WifiNoteDraw_HideArrows(WifiNoteDraw *d) {
  for (u32 i : {(u32)WIFI_NOTE_BAR_DOWN, (u32)WIFI_NOTE_BAR_UP})
    if (d->bar[i]) ClActor_SetVisible(d->bar[i], FALSE);
}

namespace {

// Members missing from the archive are left out (their reads say so).
void LoadBackgrounds(HeapID heap) {
  QJL_ArcTool *a = QJL_ArcSysCreateFileHandle(NOTE_ARCHIVE, heap);
  if (!a) return;
  if (QJL_ArcToolGetDataLength(a, NOTE_BG_PALETTES))
    for (u32 type : {(u32)G2DIO_PLTT_MAIN_BG, (u32)G2DIO_PLTT_SUB_BG})
      QJL_G2DIOLoadArcVCLR(a, NOTE_BG_PALETTES, type, 0, 0, NOTE_BG_PALETTE_BYTES, heap);
  if (QJL_ArcToolGetDataLength(a, NOTE_BG_CHARS))
    for (u32 layer : {(u32)LAYER_MAIN, (u32)LAYER_BUTTONS, (u32)LAYER_SUB})
      QJL_BGSysLoadArcVCGRStatic(a, NOTE_BG_CHARS, layer, 0, 0, FALSE, heap);
  const struct {
    u32 file, layer;
  } screens[] = {{NOTE_MAIN_SCREEN, LAYER_MAIN}, {NOTE_SUB_SCREEN, LAYER_SUB}};
  for (const auto &sc : screens)
    if (QJL_ArcToolGetDataLength(a, sc.file)) {
      loadBGScrToVramByFileNoReserveNegAlign(a, sc.file, sc.layer, 0, 0, FALSE, heap);
      QJL_BGSysLoadScr(sc.layer);
    }
  QJL_ArcToolFree(a);
}

// Unit A carries the touch bar and the list's marker and erase effect;
// unit B the list's page contents, on a renderer of its own that the page
// slide moves.
void LoadSprites(WifiNoteDraw *d) {
  // -1 marks a resource that is not loaded, since 0 counts as a valid index. CreateBar and
  // FreeSprites test for this, so a missing archive member leads to missing sprites and not to the
  // use of a wrong resource.
  for (s32 &r : d->res) r = -1;
  ClActSys_Create(&gClActSysSetupSplitScreens, &sWifiNoteVRAMConfig, d->heap);
  d->unitA = ClActUnit_Create(UNIT_A_ACTORS, 0, d->heap);
  ClActUnit_UseSystemRenderer(d->unitA);
  d->renderer = ClActRenderer_Create(&sWifiNoteSurfaceSetup, 1, d->heap);
  d->unitB = ClActUnit_Create(UNIT_B_ACTORS, 1, d->heap);
  ClActUnit_SetRenderer(d->unitB, d->renderer);
  if (QJL_ArcTool *a = QJL_ArcSysCreateFileHandle(NOTE_ARCHIVE, d->heap)) {
    if (QJL_ArcToolGetDataLength(a, NOTE_OBJ_CHARS))
      d->res[WIFI_NOTE_RES_CHARS] = ClActSys_LoadChars(a, NOTE_OBJ_CHARS, FALSE, CLACT_VRAM_MAIN, d->heap);
    if (QJL_ArcToolGetDataLength(a, NOTE_OBJ_PALETTE))
      d->res[WIFI_NOTE_RES_PLTT] = ClActSys_LoadPltt(a, NOTE_OBJ_PALETTE, CLACT_VRAM_MAIN, 0, d->heap);
    if (QJL_ArcToolGetDataLength(a, NOTE_OBJ_CELLS) && QJL_ArcToolGetDataLength(a, NOTE_OBJ_ANIMS))
      d->res[WIFI_NOTE_RES_CELLS] = ClActSys_LoadCellAnims(a, NOTE_OBJ_CELLS, NOTE_OBJ_ANIMS, d->heap);
    QJL_ArcToolFree(a);
  }
  if (QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), d->heap)) {
    if (QJL_ArcToolGetDataLength(ui, AppMenuCommon_GetTouchBarCharFile()))
      d->res[WIFI_NOTE_RES_BAR_CHARS] =
          ClActSys_LoadChars(ui, AppMenuCommon_GetTouchBarCharFile(), FALSE, CLACT_VRAM_MAIN, d->heap);
    if (QJL_ArcToolGetDataLength(ui, AppMenuCommon_GetTouchBarPaletteFile()))
      d->res[WIFI_NOTE_RES_BAR_PLTT] =
          ClActSys_LoadPltt(ui, AppMenuCommon_GetTouchBarPaletteFile(), CLACT_VRAM_MAIN, BAR_PALETTE_OFFSET, d->heap);
    const u32 cells = AppMenuCommon_GetTouchBarCellFile(BAR_MAPPING_MODE),
              anims = AppMenuCommon_GetTouchBarAnimFile(BAR_MAPPING_MODE);
    if (QJL_ArcToolGetDataLength(ui, cells) && QJL_ArcToolGetDataLength(ui, anims))
      d->res[WIFI_NOTE_RES_BAR_CELLS] = ClActSys_LoadCellAnims(ui, cells, anims, d->heap);
    QJL_ArcToolFree(ui);
  }
}

// Takes apart what LoadSprites built, from the inside out: resources, units, then the renderer
// that unit B draws with, and the actor system last. The actors must already be deleted, which
// WifiNoteDraw_Exit does before it calls this.
void FreeSprites(WifiNoteDraw *d) {
  for (u32 i : {(u32)WIFI_NOTE_RES_CHARS, (u32)WIFI_NOTE_RES_BAR_CHARS})
    if (d->res[i] >= 0) ClActSys_FreeChars((u32)d->res[i]);
  for (u32 i : {(u32)WIFI_NOTE_RES_PLTT, (u32)WIFI_NOTE_RES_BAR_PLTT})
    if (d->res[i] >= 0) ClActSys_FreePltt((u32)d->res[i]);
  for (u32 i : {(u32)WIFI_NOTE_RES_CELLS, (u32)WIFI_NOTE_RES_BAR_CELLS})
    if (d->res[i] >= 0) ClActSys_FreeCellAnims((u32)d->res[i]);
  for (s32 &r : d->res) r = -1;
  if (d->unitB) ClActUnit_Delete(d->unitB);
  if (d->unitA) ClActUnit_Delete(d->unitA);
  d->unitA = d->unitB = nullptr;
  if (d->renderer) ClActRenderer_Delete(d->renderer);
  d->renderer = nullptr;
  ClActSys_Delete();
}

// The two arrows start hidden; the return and exit buttons are shown.
void CreateBar(WifiNoteDraw *d) {
  const s32 c = d->res[WIFI_NOTE_RES_BAR_CHARS], p = d->res[WIFI_NOTE_RES_BAR_PLTT],
            e = d->res[WIFI_NOTE_RES_BAR_CELLS];
  // The bar needs characters, palette and cells together. If one is missing no button is made, and
  // StartPress falls back to its frame counter.
  if (c < 0 || p < 0 || e < 0 || !d->unitA) return;
  for (u32 i = 0; i < WIFI_NOTE_BAR_SPRITES; i++) {
    d->bar[i] = ClActor_Create(d->unitA, (u16)c, (u16)p, (u16)e, &sWifiNoteButtonSetups[i], 0, d->heap);
    if (!d->bar[i]) continue;
    const bool arrow = i == WIFI_NOTE_BAR_DOWN || i == WIFI_NOTE_BAR_UP;
    // The arrows animate on their own. Return and exit stay still until StartPress turns their
    // animation on.
    ClActor_SetAutoAnim(d->bar[i], arrow ? TRUE : FALSE);
    ClActor_SetVisible(d->bar[i], arrow ? FALSE : TRUE);
  }
}

// Keeps two screen files in memory for repeated use with WifiNoteDraw_CopyScreen. screenFiles
// holds the block to free, while screens points at the screen data that came with it, so only the
// first may be freed.
void LoadKeptScreens(WifiNoteDraw *d) {
  QJL_ArcTool *a = QJL_ArcSysCreateFileHandle(NOTE_ARCHIVE, d->heap);
  if (!a) return;
  for (u32 i = 0; i < 2; i++)
    if (QJL_ArcToolGetDataLength(a, sWifiNoteScreenFiles[i]))
      d->screenFiles[i] = QJL_G2DIOReadVSCRArc(a, sWifiNoteScreenFiles[i], FALSE, &d->screens[i], d->heap);
  QJL_ArcToolFree(a);
}

// Blink 0 is the glow of the selected button, blink 1 the marker. Each swings between two sets of
// 16 colours from the same palette file, and stays null if that file is absent, which
// WifiNoteDraw_BlinkMain and WifiNoteDraw_BlinkRestart allow for.
void CreateBlinks(WifiNoteDraw *d) {
  QJL_ArcTool *a = QJL_ArcSysCreateFileHandle(NOTE_ARCHIVE, d->heap);
  if (!a) return;
  if (QJL_ArcToolGetDataLength(a, NOTE_BG_PALETTES)) {
    d->blink[0] = BlinkPalAnm_Create(GLOW_FIRST, BLINK_COLOURS, 0, d->heap);
    BlinkPalAnm_SetPalBufferArcTool(d->blink[0], a, NOTE_BG_PALETTES, GLOW_A, GLOW_B);
  }
  if (QJL_ArcToolGetDataLength(a, NOTE_MARKER_PALETTE)) {
    d->blink[1] = BlinkPalAnm_Create(MARKER_FIRST, BLINK_COLOURS, -2, d->heap);
    BlinkPalAnm_SetPalBufferArcTool(d->blink[1], a, NOTE_MARKER_PALETTE, MARKER_A, MARKER_B);
  }
  QJL_ArcToolFree(a);
}

}  // namespace

// Builds everything the modes share and can run again after WifiNoteDraw_Exit. The order matters:
// video banks and layers before graphics, sprite resources before the bar, the window allocator
// before the first window, and the font and print queue before any text.
void WifiNoteDraw_Init(WifiNoteDraw *d, HeapID heap) {
  std::memset(d, 0, sizeof *d);
  d->heap = heap;
  QJL_BGSysDisableAllA();
  QJL_BGSysDisableAllB();
  G2_BlendNone();
  G2S_BlendNone();
  // Both screens stay black while video memory is filled, so the player does not see half-loaded
  // graphics. The brightness returns to 0 at the end, when every layer is ready.
  GX_SetMasterBrightness(-16);
  GXS_SetMasterBrightness(-16);
  GX_SetDispSelect(0);
  QJL_BGSysSetVRAMBanks(&sWifiNoteVRAMConfig);
  QJL_BGSysCreate(heap);
  for (u32 i = 0; i < LAYERS; i++) {
    QJL_BGSysCreateBG(i, &sWifiNoteBGSetups[i], BG_MODE_TEXT);
    QJL_BGSysFillChar(i, 0, 1, 0);
    QJL_BGSysFillScr(i, 0);
    QJL_BGSysLoadScr(i);
    QJL_BGSysSetBGEnabled(i, TRUE);
  }
  LoadBackgrounds(heap);
  LoadSprites(d);
  QJL_TextRndResetColorIndexLUT();
  d->wordSet = QJL_WordSetSystemCreate(8, WIFI_NOTE_STRING_CHARS, heap);
  d->msgData = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, WIFI_NOTE_MSG_FILE, heap);
  d->font = QJL_FontCreate(FONT_ARCHIVE, 0, 0, FALSE, heap);
  d->tasks = QJL_TCBExMgrCreate(heap, heap, PRINTER_TASKS, PRINTER_TASK_BYTES);
  d->printQueue = PrintQueue_CreateDefault(heap);
  QJL_BGSysLoadVCLRDefault(FONT_ARCHIVE, FONT_PALETTE_FILE, G2DIO_PLTT_MAIN_BG, PALETTE_TEXT * PALETTE_BYTES,
                           PALETTE_BYTES, heap);
  QJL_BGSysLoadVCLRDefault(FONT_ARCHIVE, FONT_PALETTE_FILE, G2DIO_PLTT_SUB_BG, 14 * PALETTE_BYTES, PALETTE_BYTES,
                           heap);
  LoadSysMsgBoxBGChar(LAYER_TITLE, FRAME_CHAR, 0, heap);
  LoadSysMsgBoxPalette(LAYER_TITLE, PALETTE_FRAME, 0, heap);
  BmpWin_InitAllocator(heap);
  d->title = WifiNote_CreateWindow(d, LAYER_TITLE, 1, 0, 24, 3, PALETTE_TEXT, 0);
  for (QJL_StrBuf *&s : d->strings) s = QJL_StrBufCreate(WIFI_NOTE_STRING_CHARS, heap);
  CreateBar(d);
  LoadKeptScreens(d);
  CreateBlinks(d);
  QJL_NetSetIconScreen(1, heap);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  GX_SetMasterBrightness(0);
  GXS_SetMasterBrightness(0);
  // Set last: WifiNoteDraw_Main and WifiNoteDraw_Exit do nothing while it is 0, and
  // WifiNote_ProcMain uses it to decide whether the vertical blank task should exist.
  d->built = 1;
}

// Frees the shared drawing in an order that respects its users: the stream before the string and
// tasks it prints with, the title before the window allocator, and the actors before their units.
// The modes must have freed their own windows and menus before this.
void WifiNoteDraw_Exit(WifiNoteDraw *d) {
  if (!d->built) return;
  for (BlinkPalAnm *&b : d->blink)
    if (b) BlinkPalAnm_Free(b), b = nullptr;
  for (ClActor *&a : d->bar)
    if (a) ClActor_Delete(a), a = nullptr;
  for (u32 i = 0; i < 2; i++) {
    if (d->screenFiles[i]) QJL_HeapFree(d->screenFiles[i]);
    d->screenFiles[i] = d->screens[i] = nullptr;
  }
  if (d->stream) PrintStream_Delete(d->stream);
  d->stream = nullptr;
  for (QJL_StrBuf *&s : d->strings)
    if (s) QJL_StrBufFree(s), s = nullptr;
  if (d->title) BmpWin_Free(d->title);
  d->title = nullptr;
  BmpWin_FreeAllocator();
  PrintQueue_Clear(d->printQueue);
  PrintQueue_Free(d->printQueue);
  QJL_TCBExMgrFreeTasks(d->tasks);
  QJL_TCBExMgrFree(d->tasks);
  if (d->font) QJL_FontFree(d->font);
  if (d->msgData) QJL_MsgDataFree(d->msgData);
  QJL_WordSetSystemFree(d->wordSet);
  FreeSprites(d);
  for (u32 i = 0; i < LAYERS; i++) QJL_BGSysReleaseBG(i);
  QJL_BGSysFree();
  // Also clears built, so a second call returns at once.
  std::memset(d, 0, sizeof *d);
}

// Runs once per frame after the current mode. The queue goes first, so text that it completes in
// this frame is also sent to video memory in this frame. Afterwards the tasks that drive the
// message stream run, the press counters go down and the sprites are drawn.
void WifiNoteDraw_Main(WifiNoteDraw *d) {
  if (!d->built) return;
  PrintQueue_Main(d->printQueue);
  for (u32 i = 0; i < WIFI_NOTE_PRINT_WINDOWS && d->printWindows[i]; i++) {
    // Flushing waits until nothing more is queued for the bitmap, so a window with several texts
    // appears complete and not piece by piece.
    if (!d->pending[i] || PrintQueue_IsBitmapPending(d->printQueue, BmpWin_GetBitmap(d->printWindows[i]))) continue;
    BmpWin_FlushChar(d->printWindows[i]);
    d->pending[i] = 0;
  }
  QJL_TCBExMgrUpdate(d->tasks);
  if (d->returnAnim > 0) d->returnAnim--;
  if (d->exitAnim > 0) d->exitAnim--;
  ClActSys_Draw();
}

void WifiNote_InitDraw(WifiNoteWork *w) {
  WifiNoteDraw_Init(&w->draw, WIFI_NOTE_HEAP);
  // The check keeps a second call from adding the task twice.
  if (!w->vblank) w->vblank = QJL_VBlankTCBAdd(VBlank, w, VBLANK_PRIORITY);
}

void WifiNote_ExitDraw(WifiNoteWork *w) {
  if (w->vblank) QJL_TCBRemove(w->vblank);
  w->vblank = nullptr;
  WifiNoteDraw_Exit(&w->draw);
}

// 0 darkens the planes in DIM_PLANES while a message is up, any other value restores them.
// WifiNote_OpenMessage and WifiNote_CloseMessage use it as a pair.
void WifiNote_SetBrightness(u32 normal) {
  if (normal) G2_BlendNone();
  else G2_SetBlendBrightness(DIM_PLANES, -8);
}

// Starts the same fade on both screens and returns at once. Callers poll QJL_WipeIsFinished before
// they take input or free anything that is still visible.
void WifiNote_StartWipe(BOOL in) {
  const u32 kind = in ? WIPE_BRIGHTNESS_IN : WIPE_BRIGHTNESS_OUT;
  QJL_WipeSet(0, kind, kind, WIPE_BLACK, 6, 1, WIFI_NOTE_HEAP);
}

// ---------------------------------------------------------------- messages and menus

void WifiNote_OpenMessage(WifiNoteDraw *d, BmpWin *w, u32 msg) {
  if (d->stream) PrintStream_Delete(d->stream);
  d->stream = nullptr;
  d->continued = 0;
  if (!w) return;
  QJL_BitmapFill(BmpWin_GetBitmap(w), CLEAR_COLOUR);
  QJL_StrBuf *s = Formatted(d, msg);
  // The stream goes on reading its text over the following frames, so it gets the string that
  // lives with the drawing and not the local one, which is freed here.
  QJL_StrBufCopy(d->strings[0], s);
  QJL_StrBufFree(s);
  d->stream = PrintStream_Create(w, 0, 0, d->strings[0], d->font, TextSpeed_GetCurrentWait(), d->tasks,
                                 PRINTER_PRIORITY, d->heap, CLEAR_COLOUR);
  BmpWin_DrawFrame(w, FALSE, FRAME_CHAR, PALETTE_FRAME);
  BmpWin_FlushChar(w);
  BmpWin_FlushMap(w);
  WifiNote_SetBrightness(0);
}

// Returns TRUE while the message still prints or waits for the player, and FALSE once it is over
// or there was none. The finished text stays on the screen until WifiNote_CloseMessage.
BOOL WifiNote_UpdateStream(WifiNoteDraw *d) {
  if (!d->stream) return FALSE;
  const u32 pressed = GCTX_HIDGetPressedKeys();
  switch (PrintStream_GetState(d->stream)) {
  case STREAM_PRINTING:
    // Holding the screen, A or B is enough to speed up the text, whereas moving past a pause below
    // takes a new press.
    if (QJL_HIDIsTouchHeld() || (GCTX_HIDGetHeldKeys() & (KEY_A | KEY_B))) PrintStream_SkipWait(d->stream, 0);
    d->continued = 0;
    return TRUE;
  case STREAM_WAITING:
    // continued lets each pause be answered once: a further press before the stream has left the
    // waiting state neither repeats the sound nor continues twice. It is cleared as soon as
    // printing is seen again.
    if (!d->continued && (QJL_HIDIsTouchPressed() || (pressed & (KEY_A | KEY_B)))) {
      QJL_SndSEPlay(WIFI_NOTE_SE_CONTINUE);
      PrintStream_Continue(d->stream);
      d->continued = 1;
    }
    return TRUE;
  default:
    PrintStream_Delete(d->stream);
    d->stream = nullptr;
    d->continued = 0;
    return FALSE;
  }
}

void WifiNote_CloseMessage(WifiNoteDraw *, BmpWin *w) {
  WifiNote_SetBrightness(1);
  if (!w) return;
  BmpWin_ClearFrame(w, FALSE);
  BmpWin_ClearScreen(w);
}

// Row 0 is yes and row 1 is no, the numbers WifiNote_UpdateMenu hands back. The labels are raw
// messages owned here and freed once the menu is made. The menu draws with res, so res must be
// freed after it.
AppTaskMenu *WifiNote_CreateYesNoMenu(WifiNoteDraw *d, AppTaskMenuRes *res, u8 row) {
  if (!res) return nullptr;
  AppTaskMenuItem items[2] = {{LoadMessage(d, WIFI_NOTE_MSG_YES), COLOUR_MENU, APPTASKMENU_PLAIN},
                              {LoadMessage(d, WIFI_NOTE_MSG_NO), COLOUR_MENU, APPTASKMENU_BACK}};
  AppTaskMenuInit init{};
  init.heapId = d->heap;
  init.itemCount = 2;
  init.items = items;
  init.anchorBottomRight = 1;
  init.x = 32;
  init.y = row;
  init.width = 8;
  init.height = 3;
  AppTaskMenu *m = AppTaskMenu_Create(&init, res);
  for (AppTaskMenuItem &i : items) QJL_StrBufFree(i.label);
  return m;
}

// Returns -1 until the player has decided and the chosen row has stopped flashing, then the row.
// The menu is freed and the caller's pointer cleared at that moment, so the row is read first and
// must be acted on in the same call.
s32 WifiNote_UpdateMenu(AppTaskMenu **menu) {
  // A menu that could not be made answers no.
  if (!*menu) return 1;
  AppTaskMenu_Update(*menu);
  if (!AppTaskMenu_IsDecided(*menu) || !AppTaskMenu_IsFlashFinished(*menu)) return -1;
  const s32 row = AppTaskMenu_GetCursorPos(*menu);
  AppTaskMenu_Free(*menu);
  *menu = nullptr;
  return row;
}

// ---------------------------------------------------------------- the mode select screen

namespace {

// Steps of the mode select screen, kept in data->step. A mode that leads here picks the entry step
// through WifiNoteData_SetNext: 0 fades in, 2 appears without a fade, and 7 fades in and asks
// about the friend just typed.
enum : u8 {
  SEL_SETUP_FADE = 0,
  SEL_FADING_IN = 1,
  SEL_SETUP = 2,
  SEL_INPUT = 3,
  SEL_FLASH = 4,
  SEL_FADE_OUT = 5,
  SEL_FADING_OUT = 6,
  SEL_SETUP_TYPED = 7,
  SEL_ASK = 8,
  SEL_ASKED = 9,
  SEL_ANSWER = 10,
  SEL_MESSAGE = 11,
};

void SelDrawCursor(WifiNoteModeSelect *st, WifiNoteData *data) {
  for (u32 b = 0; b < BUTTONS; b++) {
    // Under touch control no button is marked. Otherwise the button at the cursor gets palette 3,
    // the glowing one, and the others get palette 1.
    const u32 pal = !data->touch && (s32)b == st->cursor ? 3 : 1;
    // The buttons are 4 tiles high and start every 5 tiles: rows 5, 10 and 15 for buttons 0, 1 and
    // 2.
    QJL_BGSysSetScrPaletteNo(LAYER_BUTTONS, 2, (u8)(5 + b * 5), 28, 4, pal);
  }
  QJL_BGSysQueueScrLoad(LAYER_BUTTONS);
}

void SelSetUp(WifiNoteModeSelect *st, WifiNoteData *data, WifiNoteDraw *d) {
  // The three large buttons.
  if (QJL_ArcSysGetDataLength(NOTE_ARCHIVE, NOTE_BUTTONS_SCREEN))
    loadBGScrToVramByVarcNoReserveNegAlign(NOTE_ARCHIVE, NOTE_BUTTONS_SCREEN, LAYER_BUTTONS, 0, 0, FALSE, d->heap);
  st->labels = WifiNote_CreateWindow(d, LAYER_LABELS, 4, 5, 24, 20, PALETTE_TEXT, 0);
  // Made now but placed on the screen only by WifiNote_OpenMessage, so it stays unseen until there
  // is something to say.
  st->message = WifiNote_CreateWindow(d, LAYER_TITLE, 2, 19, 27, 4, PALETTE_TEXT, CLEAR_COLOUR);
  st->menuRes = AppTaskMenuRes_Create(LAYER_TITLE, PALETTE_MENU, d->font, d->printQueue, d->heap);
  // Must come before the labels and title are formatted, because they take their words from the
  // word set at that moment.
  WifiNoteDraw_SetPlayerName(d, data);
  if (st->labels) {
    for (u32 i = 0; i < BUTTONS; i++) {
      // The labels are messages 1 to 3, in button order.
      QJL_StrBuf *s = Formatted(d, 1 + i);
      // Centres the text: a label 100 pixels wide starts at (192 - 100) / 2 = 46. One wider than
      // the window would give a negative start and is set to 0 below. The lines lie 40 pixels
      // apart, the same as the 5 tiles between buttons.
      const s32 x = (LABEL_WIDTH - (s32)QJL_FontGetBlockWidth(s, d->font, 0)) / 2;
      PrintQueue_PrintColor(d->printQueue, BmpWin_GetBitmap(st->labels), x > 0 ? x : 0, 8 + 40 * (s32)i, s, d->font,
                            COLOUR_PLAIN);
      QJL_StrBufFree(s);
    }
    MarkPending(d, st->labels);
    BmpWin_FlushMap(st->labels);
  }
  WifiNoteDraw_PrintTitle(d, WIFI_NOTE_MSG_SELECT_TITLE);
  SelDrawCursor(st, data);
}

void SelFree(WifiNoteModeSelect *st, WifiNoteDraw *d) {
  WifiNoteDraw_HideTitle(d);
  QJL_BGSysFillScrArea(LAYER_BUTTONS, 0, 0, 0, 32, 24, 0xFF);
  QJL_BGSysFillScrArea(LAYER_LABELS, 0, 0, 0, 32, 24, 0xFF);
  QJL_BGSysQueueScrLoad(LAYER_BUTTONS);
  QJL_BGSysQueueScrLoad(LAYER_LABELS);
  // Has to precede the frees below, as the print table still points at the labels and message
  // windows.
  WifiNoteDraw_ResetPrintWindows(d);
  // The menu goes before the resources it was created with. Either may be null, for instance when
  // no question was asked.
  if (st->menu) AppTaskMenu_Free(st->menu);
  if (st->menuRes) AppTaskMenuRes_Free(st->menuRes);
  if (st->labels) BmpWin_ClearScreen(st->labels), BmpWin_Free(st->labels);
  if (st->message) BmpWin_Free(st->message);
  st->menu = nullptr;
  st->menuRes = nullptr;
  st->labels = st->message = nullptr;
}

// A choice: 0-2 the screen's buttons, 3 return, 4 exit, or -1.
s32 SelInput(WifiNoteModeSelect *st, WifiNoteData *data, WifiNoteDraw *d) {
  const s32 rect = QJL_HIDGetTouchPressedRect(sWifiNoteModeSelectTouchRects);
  if (rect >= 0 && rect <= (s32)RECT_EXIT) {
    data->touch = 1;
    if (rect < (s32)BUTTONS) {
      QJL_SndSEPlay(WIFI_NOTE_SE_DECIDE);
      st->cursor = rect;
    } else {
      QJL_SndSEPlay(rect == (s32)RECT_RETURN ? WIFI_NOTE_SE_RETURN : WIFI_NOTE_SE_EXIT);
    }
    return rect;
  }
  const u32 pressed = GCTX_HIDGetPressedKeys();
  if (pressed & (KEY_B | KEY_X)) {
    data->touch = 0;
    QJL_SndSEPlay(pressed & KEY_B ? WIFI_NOTE_SE_RETURN : WIFI_NOTE_SE_EXIT);
    // With B and X pressed together, B wins, in the sound as well as in the result.
    return pressed & KEY_B ? (s32)RECT_RETURN : (s32)RECT_EXIT;
  }
  if (WifiNote_KeyToKeyUse(data)) {
    QJL_SndSEPlay(WIFI_NOTE_SE_CURSOR);
    SelDrawCursor(st, data);
    return -1;
  }
  if (data->touch) return -1;
  if (pressed & KEY_A) {
    QJL_SndSEPlay(WIFI_NOTE_SE_DECIDE);
    // Starts the glow from its beginning.
    WifiNoteDraw_BlinkRestart(d, 0);
    return st->cursor;
  }
  const u32 typed = GCTX_HIDGetTypedKeys();
  const s32 move = typed & KEY_UP ? -1 : typed & KEY_DOWN ? 1 : 0;
  // The cursor stops at the first and last button and does not wrap around; a move past the end is
  // ignored without a sound.
  if (move && st->cursor + move >= 0 && st->cursor + move < (s32)BUTTONS) {
    st->cursor += move;
    QJL_SndSEPlay(WIFI_NOTE_SE_CURSOR);
    SelDrawCursor(st, data);
  }
  return -1;
}

// Full means that no slot is free; the first unused one ends the search.
BOOL RosterFull(WifiNoteData *data) {
  WifiList *list = WifiNoteData_GetList(data);
  for (u32 slot = 0; slot < WIFILIST_FRIEND_MAX; slot++)
    if (!WifiList_IsFriendValid(list, slot)) return FALSE;
  return TRUE;
}

} // namespace

// Runs one step per frame and returns TRUE once the screen is freed and the next mode is set. The
// usual path is set up, fade in, input, flash, then leave. After a typed friend it is set up,
// question, answer, and on to normal input.
BOOL WifiNoteModeSelect_Main(WifiNoteModeSelect *st, WifiNoteData *data, WifiNoteDraw *d) {
  switch (data->step) {
  case SEL_SETUP_FADE:
  case SEL_SETUP_TYPED:
    SelSetUp(st, data, d);
    WifiNote_StartWipe(TRUE);
    data->step = data->step == SEL_SETUP_FADE ? SEL_FADING_IN : SEL_ASK;
    break;
  case SEL_FADING_IN:
    if (QJL_WipeIsFinished()) data->step = SEL_INPUT;
    break;
  case SEL_SETUP:
    SelSetUp(st, data, d);
    data->step = SEL_INPUT;
    break;
  case SEL_INPUT: {
    WifiNoteDraw_BlinkMain(d, 0);
    const s32 choice = SelInput(st, data, d);
    if (choice < 0) break;
    st->choice = choice;
    st->flash = 0;
    if (choice == (s32)RECT_RETURN) WifiNoteDraw_StartReturnAnim(d);
    else if (choice == (s32)RECT_EXIT) WifiNoteDraw_StartExitAnim(d);
    data->step = SEL_FLASH;
    break;
  }
  case SEL_FLASH: {
    if (st->choice < (s32)BUTTONS) {
      // Palette 1, then every 4 frames 2, 1, 2; done after 16 frames.
      const u32 pal = (st->flash / 4) % 2 ? 1 : 2;
      QJL_BGSysSetScrPaletteNo(LAYER_BUTTONS, 2, (u8)(5 + st->choice * 5), 28, 4, st->flash < 4 ? 1 : pal);
      QJL_BGSysQueueScrLoad(LAYER_BUTTONS);
      // The flash lasts 16 calls; the sixteenth raises the counter to 16 and goes on to the choice
      // in the same frame. Return and exit wait for their button animation instead.
      if (++st->flash < (s32)FLASH_FRAMES) break;
    } else if (WifiNoteDraw_IsButtonAnimating(d)) {
      break;
    }
    // Button 1 leads to entering a friend code, which is pointless without a free slot. The check
    // sits after the flash, so the button still reacts before the message appears.
    if (st->choice == 1 && RosterFull(data)) {
      WifiNote_OpenMessage(d, st->message, WIFI_NOTE_MSG_FULL);
      data->step = SEL_MESSAGE;
      break;
    }
    WifiNoteData_SetNext(data, kModeSelectModes[st->choice], 0);
    // The friend list and the own code follow without a fade, so the screen is freed here. Code
    // input, return and exit fade out first and free it once the screen is dark.
    if (st->choice == 0 || st->choice == 2) {
      SelFree(st, d);
      return TRUE;
    }
    data->step = SEL_FADE_OUT;
    break;
  }
  case SEL_FADE_OUT:
    WifiNote_StartWipe(FALSE);
    data->step = SEL_FADING_OUT;
    break;
  case SEL_FADING_OUT:
    if (!QJL_WipeIsFinished()) break;
    SelFree(st, d);
    return TRUE;
  case SEL_ASK: {
    if (!QJL_WipeIsFinished()) break;
    // The name and code must be in the word set before WifiNote_OpenMessage, which formats the
    // question immediately. This replaces the player's name in word 0; the labels are already
    // printed and do not change.
    QJL_WordSetSetStrbuf(d->wordSet, 0, data->name, 0, TRUE);
    BOOL ok = FALSE;
    const u64 code = WifiNote_StrToFriendKey(data->code, &ok);
    if (ok) {
      WifiNoteDraw_SetFriendCode(d, code);
      WifiNote_OpenMessage(d, st->message, WIFI_NOTE_MSG_ASK_ADD);
      data->step = SEL_ASKED;
    } else {
      WifiNote_OpenMessage(d, st->message, WIFI_NOTE_MSG_BAD_CODE);
      data->step = SEL_MESSAGE;
    }
    break;
  }
  case SEL_ASKED:
    // The menu appears only after the whole question has been printed.
    if (WifiNote_UpdateStream(d)) break;
    data->touch = 0;
    st->menu = WifiNote_CreateYesNoMenu(d, st->menuRes, 18);
    data->step = SEL_ANSWER;
    break;
  case SEL_ANSWER: {
    const s32 row = WifiNote_UpdateMenu(&st->menu);
    if (row < 0) break;
    if (row == 0) {
      const u32 r = WifiNoteData_AddFriend(data, data->code, data->name);
      // The test against 3 keeps the index inside kAddFriendMsgs. After a refusal the message
      // reuses the open window, and SEL_MESSAGE closes it. Answering no, or a successful add, goes
      // straight back to input.
      if (r != WIFI_NOTE_ADD_OK && r < 3) {
        WifiNote_OpenMessage(d, st->message, kAddFriendMsgs[r]);
        data->step = SEL_MESSAGE;
        break;
      }
    }
    WifiNote_CloseMessage(d, st->message);
    SelDrawCursor(st, data);
    data->step = SEL_INPUT;
    break;
  }
  case SEL_MESSAGE:
    if (WifiNote_UpdateStream(d)) break;
    data->touch = 0;
    if (!WifiNote_IsNextPressed(data)) break;
    WifiNote_CloseMessage(d, st->message);
    SelDrawCursor(st, data);
    data->step = SEL_INPUT;
    break;
  default: break;
  }
  return FALSE;
}

// ---------------------------------------------------------------- the process

int WifiNote_ProcInit(QJL_Proc *proc, int *, void *param, void *) {
  QJL_OvlLoad(WIFI_NOTE_OVERLAY);
  QJL_OvlLoad(WIFI_NOTE_SUB_OVERLAY);
  QJL_HeapCreateChild(1, WIFI_NOTE_HEAP, WIFI_NOTE_HEAP_SIZE);
  WifiNoteWork *w = (WifiNoteWork *)QJL_ProcInitSubsystem(proc, sizeof(WifiNoteWork), WIFI_NOTE_HEAP);
  std::memset(w, 0, sizeof *w);
  w->param = (WifiNoteParam *)param;
  WifiNoteData_Init(&w->data, w->param ? w->param->gameData : nullptr, WIFI_NOTE_HEAP);
  WifiNote_InitDraw(w);
  return 1;
}

// Alternates between two states: 0 runs the current mode once per frame, 1 lets WIFI_NOTE_MODE_GAP
// frames pass between modes. Returning 1 ends the process.
int WifiNote_ProcMain(QJL_Proc *, int *seq, void *, void *work) {
  WifiNoteWork *w = (WifiNoteWork *)work;
  if (*seq == 0) {
    // The end modes are tested before a mode runs, so the gap also passes after the last screen.
    // The caller gets 1 for exit and 0 for return.
    if (w->mode == (s32)WIFI_NOTE_MODE_END_RETURN || w->mode == (s32)WIFI_NOTE_MODE_END_EXIT) {
      if (w->param) w->param->result = w->mode == (s32)WIFI_NOTE_MODE_END_EXIT ? 1 : 0;
      return 1;
    }
    BOOL ended = FALSE;
    switch (w->mode) {
    case WIFI_NOTE_MODE_SELECT: ended = WifiNoteModeSelect_Main(&w->modeSelect, &w->data, &w->draw); break;
    case WIFI_NOTE_MODE_LIST:
      ended = WifiNoteFriendList_Main(&w->friendList, &w->data, &w->draw, WIFI_NOTE_HEAP);
      break;
    case WIFI_NOTE_MODE_CODE_IN:
      ended = WifiNoteCodeIn_Main(&w->codeIn, &w->data, &w->draw);
      // The code input frees and rebuilds the drawing; the blank task follows.
      if (!w->draw.built && w->vblank) QJL_TCBRemove(w->vblank), w->vblank = nullptr;
      // Both tests look at the state after the mode has run, so the task exists exactly when there
      // is a drawing for it to serve.
      if (w->draw.built && !w->vblank) w->vblank = QJL_VBlankTCBAdd(VBlank, w, VBLANK_PRIORITY);
      break;
    case WIFI_NOTE_MODE_MY_CODE: ended = WifiNoteMyCode_Main(&w->myCode, &w->data, &w->draw); break;
    case WIFI_NOTE_MODE_INFO: ended = WifiNoteFriendInfo_Main(&w->friendInfo, &w->data, &w->draw); break;
    // An unknown mode number ends the process as a plain return would, instead of hanging.
    default: ended = TRUE; w->data.nextMode = WIFI_NOTE_MODE_END_RETURN; break;
    }
    if (ended) {
      // The next mode and its entry step are taken over together, and only here, so a mode cannot
      // change under a screen that is still open.
      w->mode = w->data.nextMode;
      w->data.step = w->data.nextStep;
      w->wait = WIFI_NOTE_MODE_GAP;
      *seq = 1;
    }
  } else if (--w->wait <= 0) {
    *seq = 0;
  }
  // Also runs during the gap, so text still in the queue and sprite changes get through.
  WifiNoteDraw_Main(&w->draw);
  return 0;
}

// Undoes WifiNote_ProcInit in reverse. The drawing, the strings and the work area all live in
// WIFI_NOTE_HEAP, so they are released before the heap is deleted, and the overlays go last.
int WifiNote_ProcExit(QJL_Proc *proc, int *, void *, void *work) {
  WifiNoteWork *w = (WifiNoteWork *)work;
  WifiNote_ExitDraw(w);
  WifiNoteData_Exit(&w->data);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(WIFI_NOTE_HEAP);
  QJL_OvlUnload(WIFI_NOTE_SUB_OVERLAY);
  QJL_OvlUnload(WIFI_NOTE_OVERLAY);
  return 1;
}

} // namespace QZ_NS
