// The options application: five rows of choices on the touch screen, the
// row's explanation on the other one, confirm and quit buttons, the touch
// bar's close and shortcut icons. A change goes into the save's options
// word at once; quitting puts the values of the start back.
#include "m2/config_panel.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "host/asset.h"

#include "m2/app_menu_common.h"
#include "m2/app_task_menu.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/config.h"
#include "m2/fade.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/key_cursor.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/text_speed.h"
#include "m2/touch_bar.h"

namespace QZ_NS {

// ---------------------------------------------------------------- ROM tables

struct ConfigPanelBgSetup {
  u32 frame;
  QJL_BGSysHeader header;
  u32 mode;
};
// The set-up table is filled straight from packed data, so the compiled layout must match its
// field list: 4 + 8 + 8 + 4 + 4 + 4 + 4 + 4 = 40 bytes.
static_assert(sizeof(ConfigPanelBgSetup) == 40, "a layer's set-up");

// One entry per choice: its row, the value it stands for, its marker's place and its touch
// rectangle. Labels and markers use the same index, so the order here must match theirs.
QZ_MACHDATA ConfigPanelItem sConfigPanelItems[CONFIG_PANEL_ITEMS];
QZ_ASSET(QZ_GAME_CODE, "config_panel_sConfigPanelItems", sConfigPanelItems, "u32*2,s32*2,s16*4")
QZ_MACHDATA ConfigPanelRow sConfigPanelOptions[CONFIG_PANEL_ROWS];
// Each row names its choices by index into sConfigPanelItems, and the message that explains it.
QZ_ASSET(QZ_GAME_CODE, "config_panel_sConfigPanelOptions", sConfigPanelOptions, "u16*2,u8*4")
QZ_MACHDATA ConfigPanelLabel sConfigPanelLabels[CONFIG_PANEL_LABELS];
// Not constant at run time: PrintLabels writes the measured width of each text back into this
// table, and Draw recolours that many tiles.
QZ_ASSET(QZ_GAME_CODE, "config_panel_sConfigPanelLabels", sConfigPanelLabels, "u32,u8*4")
QZ_MACHDATA u8 sConfigPanelRowPalettes[CONFIG_PANEL_ROWS];
QZ_ASSET(QZ_GAME_CODE, "config_panel_sConfigPanelRowPalettes", sConfigPanelRowPalettes, "u8")
QZ_MACHDATA ConfigPanelRect sConfigPanelConfirmRect;
QZ_ASSET(QZ_GAME_CODE, "config_panel_sConfigPanelConfirmRect", sConfigPanelConfirmRect, "u32*4")
QZ_MACHDATA ConfigPanelRect sConfigPanelQuitRect;
QZ_ASSET(QZ_GAME_CODE, "config_panel_sConfigPanelQuitRect", sConfigPanelQuitRect, "u32*4")
QZ_MACHDATA QJL_BGSysVRAMBanks sConfigPanelVRAMConfig;
QZ_ASSET(QZ_GAME_CODE, "config_panel_sConfigPanelVRAMConfig", sConfigPanelVRAMConfig, "s32*12")
QZ_MACHDATA QJL_BGSysLCDConfig sConfigPanelLCDConfig;
QZ_ASSET(QZ_GAME_CODE, "config_panel_sConfigPanelLCDConfig", sConfigPanelLCDConfig, "s32*4")
QZ_MACHDATA ConfigPanelBgSetup sConfigPanelBgSetups[CONFIG_PANEL_BG_SETUPS];
QZ_ASSET(QZ_GAME_CODE, "config_panel_sConfigPanelBgSetups", sConfigPanelBgSetups, "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32")

// ---------------------------------------------------------------- constants

namespace {

// The frames are background layer numbers. 0 to 3 belong to the main engine, 4 to the sub engine,
// which is why the explanation appears on the other screen.
enum : u32 {
  FRAME_BUTTONS = 0,
  FRAME_LABELS = 1,
  FRAME_ROWS = 2,
  FRAME_CONFIRM = 3,
  FRAME_EXPLAIN = 4,
  SE_CURSOR = 1352,
  SE_DECIDE = 1356,
  SE_CANCEL = 1361,
  SE_SAVED = 1368,
  SHORTCUT_OPTIONS = 27,
  MSG_TITLE = 0,
  MSG_CONFIRM_BUTTON = 8,
  MSG_QUIT_BUTTON = 9,
  MSG_SAVE_BEFORE_LINK = 32,
  MSG_QUESTION = 33,
  MSG_YES = 34,
  MSG_NO = 35,
  TEXT_CHARS = 255,
  STREAM_TASKS = 4,
  STREAM_TASK_WORK = 64,
  PRINT_MODE = 1030,
  EXPLAIN_BACK = 4,
  ROW_HEIGHT = 24,
  TOUCH_TOP = 24,
  TOUCH_BOTTOM = 168,
  REPEAT_FRAMES = 10,
  MARKER_FRAMES = 97,
  MARKER_FRAME_LENGTH = 12,
  HIGHLIGHT_PALETTE = 7,
};

// The input codes of a frame.
enum : s32 {
  CODE_NONE = 0,
  CODE_TOUCH = 3,
  CODE_UP = 4,
  CODE_DOWN = 5,
  CODE_RIGHT = 6,
  CODE_LEFT = 7,
  CODE_A = 8,
  CODE_B = 9,
  CODE_UP_HELD = 10,
  CODE_DOWN_HELD = 11,
  CODE_Y = 12,
  CODE_X = 13,
  CODE_KEY_AFTER_TOUCH = 14,
};

// STEP_INPUT leads to STEP_SAVE, STEP_QUIT or STEP_CONFIRM; STEP_CONFIRM leads to STEP_SAVE or
// STEP_QUIT, and both of those end in STEP_FADE_OUT. No step goes back to input.
enum : u8 { STEP_FADE_IN, STEP_INPUT, STEP_CONFIRM, STEP_SAVE, STEP_QUIT, STEP_FADE_OUT };
// Tells AdvanceExplanation what is still to be finished: a running stream, a queued print whose
// characters must be sent, or nothing.
enum : u8 { MSG_MODE_NONE, MSG_MODE_STREAM, MSG_MODE_AT_ONCE };
// The order matters: StepConfirm takes the menu's cursor position plus one as the answer, so
// position 0 is yes and 1 is no.
enum : u8 { ANSWER_NONE, ANSWER_YES, ANSWER_NO };

// The cell-actor system's shared set-up: both engines' OAM whole.
const ClActSysSetup kClActSetup = {0, 0, 0, 192, 0, 128, 0, 128, 32, 32, 32, 32, 0, 0, 0};

} // namespace

// ---------------------------------------------------------------- the work

struct ConfigPanelWork {
  HeapID heap;
  ConfigPanelParam *param;
  GameData *gameData;
  // graphics
  BmpWin *labels[CONFIG_PANEL_LABELS];
  BmpWin *title, *explain, *confirm;
  // The two end colours, the angle between them and the mixed result. PulseMain computes
  // pulseColour and VBlankTask sends it to the palette.
  u16 pulseFirst, pulseSecond, pulsePhase, pulseColour;
  ClActUnit *unit;
  // Resource handles, where -1 means not loaded. Both actor sets share markerPltt.
  s32 markerPltt, markerChars, markerCells, extraChars, extraCells;
  ClActor *markers[CONFIG_PANEL_ITEMS];
  ClActor *extra;
  // One counter for all markers, so that they animate in step.
  u16 animCounter;
  QJL_TCB *vblank;
  // sequence
  u8 step, ended;
  // The stage within the current step; Go sets it to 0.
  s32 sub;
  // input
  s32 code;
  u32 touchX, touchY;
  // app bar
  QJL_Font *font;
  PrintQueue *queue;
  QJL_MsgData *msg;
  AppTaskMenuRes *buttonRes, *menuRes;
  TouchBar *bar;
  // What is chosen on the bar, and what the buttons were last drawn for. The confirm and quit
  // values double as indices into buttons.
  s32 selection, shownSelection;
  // decided is not cleared again once set: from then on the list and the bar take no more input.
  // touched holds for one frame only.
  BOOL decided, shownDecided, touched;
  AppTaskMenuItem buttonItems[2];
  AppTaskMenuWin *buttons[2];
  // option list
  s32 cursor;
  // The screen height that the items' marker and touch offsets are counted from, so that pictures
  // and touch areas move together.
  s32 markerBaseY;
  // Frames a direction has been held since the last cursor move.
  u32 repeat;
  // The values as the player sees them now; initial keeps those of the start for comparison and
  // for quitting.
  ConfigPanelOptions working;
  // cursorShown is what Draw last used, kept for a redraw that must not change it. redraw asks for
  // the explanation to be printed again.
  BOOL cursorShown, redraw;
  // explanation printer
  PrintStream *stream;
  QJL_StrBuf *text;
  QJL_TCBExMgr *tasks;
  u8 msgMode;
  AppPrintsysCommon advance;
  // confirm dialog and the message of the save-before-link rule
  PrintStream *confirmStream;
  AppPrintsysCommon confirmAdvance;
  u8 answer;
  AppTaskMenu *yesNo;
  AppTaskMenuItem yesNoItems[2];
  ConfigPanelOptions initial;
};

// ---------------------------------------------------------------- the options record

static void *OptionsWord(GameData *gd) { return getTrainerDataBlkAddress(GameData_GetSaveControl(gd)); }

// Reads the five values out of the options word and keeps the word's address. A copy of the record
// therefore still points at the same word, which is what lets the initial record be written back
// over the working one's changes.
void ConfigPanelOptions_Init(ConfigPanelOptions *opts, void *config) {
  opts->config = config;
  opts->value[CONFIG_ROW_TEXT_SPEED] = (u8)Config_GetTextSpeed(config);
  opts->value[CONFIG_ROW_BATTLE_SCENE] = (u8)Config_GetBattleScene(config);
  opts->value[CONFIG_ROW_BATTLE_STYLE] = (u8)Config_GetBattleStyle(config);
  opts->value[CONFIG_ROW_SOUND] = (u8)getSoundFlags(config);
  opts->value[CONFIG_ROW_SAVE_BEFORE_LINK] = (u8)Config_GetSaveBeforeIR(config);
  opts->lastChanged = CONFIG_PANEL_NO_ITEM;
}

// Writes all five values, not just the changed one, so the word ends up equal to the whole record.
void ConfigPanelOptions_Apply(const ConfigPanelOptions *opts) {
  void *c = opts->config;
  Config_SetTextSpeed(c, opts->value[CONFIG_ROW_TEXT_SPEED]);
  Config_SetBattleScene(c, opts->value[CONFIG_ROW_BATTLE_SCENE]);
  Config_SetBattleStyle(c, opts->value[CONFIG_ROW_BATTLE_STYLE]);
  Config_SetSoundFlags(c, opts->value[CONFIG_ROW_SOUND]);
  Config_SetSaveBeforeIR(c, opts->value[CONFIG_ROW_SAVE_BEFORE_LINK]);
}

// A row's choice count, within its four slots; item indices past the table
// end the row there.
static u32 ChoiceCount(const ConfigPanelRow &r) {
  // With a count of 3 and items 0, 1 and an index past the table, the result is 2; callers can
  // then index sConfigPanelItems without checking again.
  u32 n = r.count < 4 ? r.count : 4;
  for (u32 i = 0; i < n; i++)
    if (r.items[i] >= CONFIG_PANEL_ITEMS) return i;
  return n;
}

// Moves a row's value by step places among its choices, without wrapping, and returns TRUE only if
// the value changed. With values 0, 1, 2 and the current value 1, a step of 1 gives 2; another
// step is held at the last place and returns FALSE.
BOOL ConfigPanelOptions_Step(ConfigPanelOptions *opts, u32 row, s32 step) {
  if (row >= CONFIG_PANEL_ROWS) return FALSE;
  const ConfigPanelRow &r = sConfigPanelOptions[row];
  const u32 count = ChoiceCount(r);
  if (count == 0) return FALSE;
  // A value that no choice stands for counts as the last choice.
  s32 pos = (s32)count - 1;
  for (u32 i = 0; i < count; i++)
    if (sConfigPanelItems[r.items[i]].value == opts->value[row]) {
      // The place is the distance from the row's first item, so a row's items must have
      // consecutive, rising indices. Items 3, 4, 5 with item 5 set give place 2.
      pos = (s32)r.items[i] - (s32)r.items[0];
      break;
    }
  s32 next = pos + step;
  if (next < 0) next = 0;
  if (next > (s32)count - 1) next = (s32)count - 1;
  const u32 item = r.items[next];
  // At either end the clamped place is the current one. Nothing is written then, and lastChanged
  // stays as it was. An unknown value differs from every choice, so a step up from it still
  // selects the last one.
  if (sConfigPanelItems[item].value == opts->value[row]) return FALSE;
  opts->value[row] = (u8)sConfigPanelItems[item].value;
  opts->lastChanged = (u8)item;
  ConfigPanelOptions_Apply(opts);
  return TRUE;
}

// Sets a choice directly, as a touch does, and writes it through to the options word. Returns
// FALSE for a bad index or a choice that is already set.
BOOL ConfigPanelOptions_SetItem(ConfigPanelOptions *opts, u32 item) {
  if (item >= CONFIG_PANEL_ITEMS) return FALSE;
  const ConfigPanelItem &it = sConfigPanelItems[item];
  if (it.row >= CONFIG_PANEL_ROWS || opts->value[it.row] == it.value) return FALSE;
  opts->value[it.row] = (u8)it.value;
  opts->lastChanged = (u8)item;
  ConfigPanelOptions_Apply(opts);
  return TRUE;
}

// Compares the values alone. lastChanged is only a note for the list and may differ between
// records that hold the same settings.
static BOOL SameValues(const ConfigPanelOptions &a, const ConfigPanelOptions &b) {
  return std::memcmp(a.value, b.value, sizeof a.value) == 0;
}

// The sound value 0 is stereo; any other value switches stereo off.
static void ApplySound(u32 sound) { QJL_SndSetStereo(sound == 0); }

// ---------------------------------------------------------------- graphics

static u16 Pack(u32 letter, u32 shadow, u32 back) { return QJL_TextRndPackColour(letter, shadow, back); }

// The queue runs before the transfer, because text still waiting in it would not be in the bitmap
// that is sent.
static void Flush(ConfigPanelWork *w, BmpWin *win) {
  if (!win) return;
  PrintQueue_Main(w->queue);
  BmpWin_FlushChar(win);
}

// A layer may be absent from the set-up table, so its existence is checked before it is switched.
static void ShowFrame(u32 frame, BOOL on) {
  if (QJL_BGSysIsScrHeapExists(frame)) QJL_BGSysSetBGEnabled(frame, on);
}

// Needs GraphicsInit first: the layers, the actor unit and the -1 handles must exist. If the
// archive can't be opened, the handles stay at -1 and the markers null, and the rest of the code
// skips them.
static void LoadGraphics(ConfigPanelWork *w) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(CONFIG_PANEL_GFX_ARC, w->heap);
  if (!arc) return;
  QJL_G2DIOLoadArcVCLRDefault(arc, 1, G2DIO_PLTT_MAIN_BG, 0, 0, w->heap);
  QJL_BGSysLoadArcVCGRStatic(arc, 13, FRAME_BUTTONS, 0, 0, FALSE, w->heap);
  QJL_G2DIOLoadVSCRSync(arc, 14, FRAME_BUTTONS, 0, 0, 0, FALSE, w->heap);
  QJL_BGSysLoadArcVCGRStatic(arc, 0, FRAME_ROWS, 0, 0, FALSE, w->heap);
  QJL_G2DIOLoadVSCRSync(arc, 2, FRAME_ROWS, 0, 0, 0, FALSE, w->heap);
  QJL_BGSysLoadArcVCGRStatic(arc, 16, FRAME_CONFIRM, 1, 0, FALSE, w->heap);
  QJL_G2DIOLoadArcVCLR(arc, 8, G2DIO_PLTT_MAIN_BG, 4 * 32, 15 * 32, 32, w->heap);
  QJL_G2DIOLoadArcVCLRDefault(arc, 8, G2DIO_PLTT_SUB_BG, 0, 0, w->heap);
  QJL_BGSysLoadArcVCGRStatic(arc, 7, 5, 0, 0, FALSE, w->heap);
  QJL_G2DIOLoadVSCRSync(arc, 9, 5, 0, 0, 0, FALSE, w->heap);
  QJL_BGSysLoadArcVCGRStatic(arc, 16, FRAME_EXPLAIN, 1, 0, FALSE, w->heap);
  // The pulse runs between colours 11 and 12 of palette line 7.
  G2dPaletteData *pd = nullptr;
  if (void *file = QJL_G2DIOReadVCLRArc(arc, 1, &pd, w->heap)) {
    // The last colour read is number 7 * 16 + 12 = 124, so the data must hold 125 colours or 250
    // bytes. With a shorter palette both pulse colours stay 0.
    if (pd && pd->szByte >= (7 * 16 + 13) * 2) {
      const u16 *colours = (const u16 *)pd->pRawData;
      w->pulseFirst = colours[7 * 16 + 11];
      w->pulseSecond = colours[7 * 16 + 12];
    }
    // pd refers to data within this file, so it is freed only after both colours are copied.
    QJL_HeapFree(file);
  }

  // Cell actors: the item markers and the second set's one actor.
  w->markerPltt = ClActSys_LoadPltt(arc, 6, CLACT_VRAM_MAIN, 0, w->heap);
  w->markerChars = ClActSys_LoadChars(arc, 5, FALSE, CLACT_VRAM_MAIN, w->heap);
  w->markerCells = ClActSys_LoadCellAnims(arc, 4, 3, w->heap);
  w->extraChars = ClActSys_LoadChars(arc, 12, FALSE, CLACT_VRAM_MAIN, w->heap);
  w->extraCells = ClActSys_LoadCellAnims(arc, 11, 10, w->heap);
  QJL_ArcToolFree(arc);
  // An actor needs palette, characters and cells together; if one of the loads failed, no markers
  // are made and their pointers stay null.
  if (w->markerPltt >= 0 && w->markerChars >= 0 && w->markerCells >= 0)
    for (u32 i = 0; i < CONFIG_PANEL_ITEMS; i++) {
      // These positions are provisional. ListInit adds the list's base height to them.
      const ClActorSetup a = {(s16)sConfigPanelItems[i].markerX, (s16)sConfigPanelItems[i].markerY, 0, 2, 2};
      w->markers[i] = ClActor_Create(w->unit, (u16)w->markerChars, (u16)w->markerPltt, (u16)w->markerCells, &a, 0,
                                     w->heap);
      // The markers don't run on their own: PulseMain sets the frame from the shared counter.
      if (w->markers[i]) ClActor_SetAutoAnim(w->markers[i], FALSE);
    }
  if (w->markerPltt >= 0 && w->extraChars >= 0 && w->extraCells >= 0) {
    const ClActorSetup a = {128, 96, 0, 1, 2};
    w->extra = ClActor_Create(w->unit, (u16)w->extraChars, (u16)w->markerPltt, (u16)w->extraCells, &a, 0, w->heap);
  }
}

// Makes a window just wide enough for each label and prints it, then the title. It needs the font,
// the queue and the messages, so it runs after those are created.
static void PrintLabels(ConfigPanelWork *w) {
  static const u8 kMargins[] = {7, 4, 2};
  QJL_StrBuf *str = QJL_StrBufCreate(TEXT_CHARS, w->heap);
  for (u32 i = 0; i < CONFIG_PANEL_LABELS; i++) {
    ConfigPanelLabel &l = sConfigPanelLabels[i];
    QJL_MsgDataLoadStrbuf(w->msg, l.message, str);
    const u32 margin = i < 3 ? kMargins[i] : 0;
    // The width in 8-pixel tiles, rounded up. A margin of 7 and a text of 50 pixels give (7 + 50 +
    // 7) / 8 = 8 tiles.
    l.width = (u8)((margin + QJL_FontGetBlockWidth(str, w->font, 0) + 7) / 8);
    // An empty text has width 0 and gets no window; Draw tests for the same zero sizes.
    if (l.width == 0 || l.height == 0) continue;
    w->labels[i] = BmpWin_CreateDynamic(FRAME_LABELS, l.x, l.y, l.width, l.height, 0, 0);
    if (!w->labels[i]) continue;
    QJL_BitmapFill(BmpWin_GetBitmap(w->labels[i]), 0);
    PrintQueue_PrintColor(w->queue, BmpWin_GetBitmap(w->labels[i]), (s32)margin, 0, str, w->font, Pack(15, 14, 0));
    PrintQueue_Main(w->queue);
    BmpWin_FlushChar(w->labels[i]);
    BmpWin_FlushMap(w->labels[i]);
  }
  if (w->title) {
    QJL_BitmapFill(BmpWin_GetBitmap(w->title), 1);
    QJL_MsgDataLoadStrbuf(w->msg, MSG_TITLE, str);
    // Centres the title: tiles * 4 is half the window's width in pixels. In a window of 16 tiles a
    // text of 40 pixels starts at 64 - 20 = 44.
    const s32 x = (s32)BmpWin_GetSizeX(w->title) * 4 - (s32)QJL_FontGetBlockWidth(str, w->font, 0) / 2;
    PrintQueue_PrintColor(w->queue, BmpWin_GetBitmap(w->title), x, 4, str, w->font, Pack(15, 14, 1));
    Flush(w, w->title);
    BmpWin_FlushMap(w->title);
  }
  QJL_StrBufFree(str);
}

// Layers, sprites and the palette are sent during vertical blank, when the screen isn't being
// drawn. Just one colour, 2 bytes, goes to byte (7 * 16 + 1) * 2 = 226 of the palette.
static void VBlankTask(QJL_TCB *, void *work) {
  ConfigPanelWork *w = (ConfigPanelWork *)work;
  QJL_BGSysUpdate();
  ClActSys_VBlank();
  // The highlight palette's colour 1 pulses.
  GX_LoadBGPltt(&w->pulseColour, (HIGHLIGHT_PALETTE * 16 + 1) * 2, 2);
}

// Sets up in order of need: VRAM banks, the layer system, the layers of the table, the window
// allocator, then the actor system and its unit. GraphicsExit takes them down again.
static void GraphicsInit(ConfigPanelWork *w) {
  G2_BlendNone();
  G2S_BlendNone();
  QJL_BGSysSetVRAMBanks(&sConfigPanelVRAMConfig);
  QJL_BGSysSetDisplayLayout(0);
  QJL_BGSysEnableEngines();
  QJL_BGSysSetEnabledBGsA(0);
  QJL_BGSysSetEnabledBGsB(0);
  QJL_BGSysCreate(w->heap);
  QJL_BGSysSetLCDConfig(&sConfigPanelLCDConfig);
  for (const ConfigPanelBgSetup &s : sConfigPanelBgSetups) {
    // The two engines have four layers each, so a frame number of 8 or more names none and the
    // entry is skipped.
    if (s.frame >= 8) continue;
    QJL_BGSysCreateBG(s.frame, &s.header, s.mode);
    QJL_BGSysClearScr(s.frame);
    QJL_BGSysSetBGEnabled(s.frame, TRUE);
  }
  // The confirm layer is hidden until there is a message or question to show.
  ShowFrame(FRAME_CONFIRM, FALSE);
  for (u32 f : {FRAME_CONFIRM, FRAME_EXPLAIN})
    if (QJL_BGSysIsScrHeapExists(f)) QJL_BGSysFillChar(f, 0, 1, 0);
  BmpWin_InitAllocator(w->heap);
  ClActSys_Create(&kClActSetup, &sConfigPanelVRAMConfig, w->heap);
  w->unit = ClActUnit_Create(128, 0, w->heap);
  ClActUnit_UseSystemRenderer(w->unit);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  // The work is cleared to zero and 0 would count as a loaded handle, so the handles are set to -1
  // by hand before anything is loaded.
  w->markerPltt = w->markerChars = w->markerCells = w->extraChars = w->extraCells = -1;
}

// A window is made only on a layer that exists; otherwise its pointer stays null, and the printing
// code tests for that.
static void GraphicsWindows(ConfigPanelWork *w) {
  if (QJL_BGSysIsScrHeapExists(FRAME_EXPLAIN)) w->explain = BmpWin_CreateDynamic(FRAME_EXPLAIN, 1, 19, 30, 4, 4, 0);
  if (QJL_BGSysIsScrHeapExists(FRAME_CONFIRM)) w->confirm = BmpWin_CreateDynamic(FRAME_CONFIRM, 1, 1, 30, 4, 15, 0);
  if (QJL_BGSysIsScrHeapExists(FRAME_BUTTONS)) w->title = BmpWin_CreateDynamic(FRAME_BUTTONS, 0, 0, 16, 3, 8, 0);
  if (QJL_BGSysIsScrHeapExists(FRAME_LABELS)) PrintLabels(w);
  // Hidden until PrintExplanation has a row to explain.
  ShowFrame(FRAME_EXPLAIN, FALSE);
}

// Frees users before what they use: actors before their characters, cells and palette, the unit
// before the actor system, windows before their allocator, layers before the layer system.
static void GraphicsExit(ConfigPanelWork *w) {
  for (ClActor *&a : w->markers)
    if (a) ClActor_Delete(a), a = nullptr;
  if (w->extra) ClActor_Delete(w->extra);
  for (s32 c : {w->markerChars, w->extraChars})
    if (c >= 0) ClActSys_FreeChars((u32)c);
  for (s32 c : {w->markerCells, w->extraCells})
    if (c >= 0) ClActSys_FreeCellAnims((u32)c);
  // Freed once, although both actor sets were created with it.
  if (w->markerPltt >= 0) ClActSys_FreePltt((u32)w->markerPltt);
  if (w->unit) ClActUnit_Delete(w->unit);
  ClActSys_Delete();
  for (BmpWin *&b : w->labels)
    if (b) BmpWin_Free(b), b = nullptr;
  for (BmpWin *b : {w->title, w->explain, w->confirm})
    if (b) BmpWin_Free(b);
  BmpWin_FreeAllocator();
  for (const ConfigPanelBgSetup &s : sConfigPanelBgSetups)
    if (s.frame < 8 && QJL_BGSysIsScrHeapExists(s.frame)) QJL_BGSysReleaseBG(s.frame);
  QJL_BGSysFree();
  G2_BlendNone();
  G2S_BlendNone();
}

// The main screen's layers 0-2 and the sprites brightened behind a message.
static void Brighten(BOOL on) {
  if (on) G2_SetBlendBrightness(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_OBJ, 8);
  else G2_BlendNone();
}

// ---------------------------------------------------------------- the option list

static void PulseReset(ConfigPanelWork *w) { w->pulsePhase = 0; }

// Colours rows, labels and markers from the working values and the cursor. It changes only palette
// numbers and actor sequences and prints nothing, so it can be called after every change.
static void Draw(ConfigPanelWork *w, BOOL showCursor) {
  // On a button, or with no cursor, there is no row to highlight, so callers may ask for the
  // cursor without checking where it is.
  if (w->cursor < 0 || w->cursor >= (s32)CONFIG_PANEL_ROWS) showCursor = FALSE;
  w->cursorShown = showCursor;
  if (QJL_BGSysIsScrHeapExists(FRAME_ROWS)) {
    QJL_BGSysSetScrPaletteNo(FRAME_ROWS, 0, 0, 32, 32, 5);
    const s32 first = (QJL_BGSysGetBGOffsetY(FRAME_ROWS) + 20) / ROW_HEIGHT;
    for (s32 i = 0; i < (s32)CONFIG_PANEL_ROWS; i++)
      QJL_BGSysSetScrPaletteNo(FRAME_ROWS, 0, (u8)(3 * (i + first) + 2), 32, 3, sConfigPanelRowPalettes[i]);
    if (showCursor) QJL_BGSysSetScrPaletteNo(FRAME_ROWS, 0, (u8)(3 * w->cursor + 2), 32, 3, HIGHLIGHT_PALETTE);
    QJL_BGSysQueueScrLoad(FRAME_ROWS);
  }
  if (QJL_BGSysIsScrHeapExists(FRAME_LABELS)) {
    for (u32 i = 0; i < CONFIG_PANEL_LABELS; i++) {
      const ConfigPanelLabel &l = sConfigPanelLabels[i];
      u32 palette;
      // The first labels belong to the choices, in item order. The ones after them are the row
      // names, so label CONFIG_PANEL_ITEMS + 1 belongs to row 1.
      if (i < CONFIG_PANEL_ITEMS) {
        const ConfigPanelItem &it = sConfigPanelItems[i];
        const BOOL set = it.row < CONFIG_PANEL_ROWS && w->working.value[it.row] == it.value;
        const BOOL inCursor = showCursor && (s32)it.row == w->cursor;
        // A choice has four looks: set or not, in the cursor's row or not. Palette 7 is the
        // pulsing one, so of the cursor row's choices only the set one pulses.
        palette = inCursor ? (set ? 7 : 12) : (set ? 0 : 3);
      } else {
        palette = showCursor && (s32)(i - CONFIG_PANEL_ITEMS) == w->cursor ? 7 : 0;
      }
      if (l.width && l.height) QJL_BGSysSetScrPaletteNo(FRAME_LABELS, l.x, l.y, l.width, l.height, palette);
    }
    QJL_BGSysQueueScrLoad(FRAME_LABELS);
  }
  for (u32 i = 0; i < CONFIG_PANEL_ITEMS; i++) {
    if (!w->markers[i]) continue;
    const ConfigPanelItem &it = sConfigPanelItems[i];
    const BOOL set = it.row < CONFIG_PANEL_ROWS && w->working.value[it.row] == it.value;
    const BOOL inCursor = showCursor && (s32)it.row == w->cursor;
    // The same four cases as the labels, shown by animation sequences 0 to 3.
    ClActor_SetSequence(w->markers[i], inCursor ? (set ? 3 : 2) : (set ? 0 : 1));
  }
}

static s32 Clamp(s32 v, s32 lo, s32 hi) { return v < lo ? lo : v > hi ? hi : v; }

// Needs the initial values, the layers and the markers. The working record starts as a copy, so
// leaving without a change finds both equal.
static void ListInit(ConfigPanelWork *w) {
  w->working = w->initial;
  w->markerBaseY = 16;
  // The list is moved once, by 8 pixels; it never scrolls afterwards.
  if (QJL_BGSysIsScrHeapExists(FRAME_ROWS)) {
    const s32 offset = Clamp(QJL_BGSysGetBGOffsetY(FRAME_ROWS) + 8, -192, 192);
    QJL_BGSysMoveBG(FRAME_ROWS, 3, offset);
    // The labels lie on a layer of their own, kept 20 pixels further on than the rows so that both
    // move together.
    if (QJL_BGSysIsScrHeapExists(FRAME_LABELS)) QJL_BGSysMoveBG(FRAME_LABELS, 3, offset + 20);
  }
  // 16 + 8 gives 24 as the base for marker heights and touch rectangles.
  w->markerBaseY = Clamp(w->markerBaseY + 8, -176, 208);
  for (u32 i = 0; i < CONFIG_PANEL_ITEMS; i++)
    if (w->markers[i])
      ClActor_SetPos(w->markers[i], (s16)sConfigPanelItems[i].markerX,
                     (s16)(w->markerBaseY + sConfigPanelItems[i].markerY));
  // If the player came by touch, no row is highlighted or explained. With keys the cursor starts
  // on the first row, and ConfigPanel_Init prints its explanation.
  if (GCTX_HIDIsUsingTouch()) {
    w->cursor = CONFIG_CURSOR_NONE;
    Draw(w, FALSE);
  } else {
    w->cursor = CONFIG_ROW_TEXT_SPEED;
    Draw(w, TRUE);
    w->redraw = TRUE;
  }
}

// Lets the player hear a new sound setting at once. It goes by the cursor, so the cursor must
// already be on the row that changed.
static void ApplySoundIfOnRow(ConfigPanelWork *w) {
  if (w->cursor == (s32)CONFIG_ROW_SOUND) ApplySound(w->working.value[CONFIG_ROW_SOUND]);
}

// Selects the first choice whose rectangle holds the touch. The edges count as inside, so where
// two rectangles share an edge the earlier item wins. The sound plays even if the choice was
// already set.
static void TouchItems(ConfigPanelWork *w) {
  for (u32 i = 0; i < CONFIG_PANEL_ITEMS; i++) {
    const ConfigPanelItem &it = sConfigPanelItems[i];
    const s32 top = w->markerBaseY + it.touchY, bottom = top + it.touchH;
    // A rectangle must lie wholly within heights 24 to 168. With the base at 24, an offset of 0
    // and a height of 24 it spans 24 to 48 and counts.
    if (top < (s32)TOUCH_TOP || top > (s32)TOUCH_BOTTOM || bottom < (s32)TOUCH_TOP || bottom > (s32)TOUCH_BOTTOM)
      continue;
    const s32 x = (s32)w->touchX, y = (s32)w->touchY;
    if (x < it.touchX || x > it.touchX + it.touchW || y < top || y > bottom) continue;
    QJL_SndSEPlay(SE_CURSOR);
    ConfigPanelOptions_SetItem(&w->working, i);
    ApplySoundIfOnRow(w);
    return;
  }
}

// Moves through the rows and on to the buttons as a ring: up from row 0 goes to quit, down from
// quit goes to row 0. The count for held keys starts anew with each move.
static void MoveRing(ConfigPanelWork *w, BOOL up) {
  w->repeat = 0;
  if (up) w->cursor = w->cursor <= 0 ? CONFIG_CURSOR_QUIT : w->cursor - 1;
  else w->cursor = w->cursor >= CONFIG_CURSOR_QUIT ? 0 : w->cursor + 1;
  w->redraw = TRUE;
  QJL_SndSEPlay(SE_CURSOR);
  // The cursor is asked for even on a button; Draw then removes the highlight from the row that
  // was left.
  Draw(w, TRUE);
  PulseReset(w);
}

static void PrintExplanation(ConfigPanelWork *w);

// Acts on the frame's input code. It runs before AppBarMain, which derives the selected button
// from the cursor set here.
static void ListMain(ConfigPanelWork *w) {
  switch (w->code) {
  case CODE_TOUCH: {
    if (w->touchY < TOUCH_TOP || w->touchY > TOUCH_BOTTOM) break;
    // Turns the touch height into a row. With a layer offset of -16, height 32 gives 0 / 24 = row
    // 0 and height 56 gives 24 / 24 = row 1. A result beyond the rows leaves the cursor alone.
    const s32 row = (QJL_BGSysGetBGOffsetY(FRAME_ROWS) + (s32)w->touchY - 16) / ROW_HEIGHT;
    if (row >= 0 && row < (s32)CONFIG_PANEL_ROWS) w->cursor = row;
    // Comes after the cursor is set, because the sound is applied only if the cursor is on the
    // sound row.
    TouchItems(w);
    Draw(w, FALSE);
    PulseReset(w);
    w->redraw = TRUE;
    GCTX_HIDSetUsingTouch(TRUE);
    break;
  }
  case CODE_RIGHT:
  case CODE_LEFT:
    if (w->cursor >= 0 && w->cursor < (s32)CONFIG_PANEL_ROWS) {
      QJL_SndSEPlay(SE_CURSOR);
      // At the end of a row this changes nothing, though the cursor sound has already played.
      ConfigPanelOptions_Step(&w->working, (u32)w->cursor, w->code == CODE_RIGHT ? 1 : -1);
      ApplySoundIfOnRow(w);
      Draw(w, TRUE);
      PulseReset(w);
    } else if (w->code == CODE_RIGHT && w->cursor == CONFIG_CURSOR_CONFIRM) {
      // The buttons stand side by side, so right and left move between them and don't wrap.
      w->cursor = CONFIG_CURSOR_QUIT;
      QJL_SndSEPlay(SE_CURSOR);
    } else if (w->code == CODE_LEFT && w->cursor == CONFIG_CURSOR_QUIT) {
      w->cursor = CONFIG_CURSOR_CONFIRM;
      QJL_SndSEPlay(SE_CURSOR);
    }
    break;
  case CODE_UP:
  case CODE_DOWN: MoveRing(w, w->code == CODE_UP); break;
  case CODE_UP_HELD:
  case CODE_DOWN_HELD:
    // The first ten frames of holding only count; the eleventh moves and sets the count back to 0,
    // so a held key moves every eleven frames.
    if (w->repeat++ >= REPEAT_FRAMES) MoveRing(w, w->code == CODE_UP_HELD);
    break;
  case CODE_Y:
    w->cursor = Clamp(w->cursor, 0, CONFIG_CURSOR_QUIT);
    Draw(w, TRUE);
    break;
  case CODE_X: w->cursor = Clamp(w->cursor, 0, CONFIG_CURSOR_QUIT); break;
  case CODE_KEY_AFTER_TOUCH:
    // After a touch the cursor may be on nothing. Clamping brings it to row 0 or leaves it where
    // it was, and this key press only shows it.
    w->cursor = Clamp(w->cursor, 0, CONFIG_CURSOR_QUIT);
    Draw(w, TRUE);
    w->redraw = TRUE;
    break;
  case CODE_A:
  case CODE_B: Draw(w, FALSE); break;
  default: break;
  }
  // A new text speed shows in its own explanation.
  if (w->working.lastChanged <= 2) w->redraw = TRUE;
  // Cleared every frame, so that one change causes one reprint.
  w->working.lastChanged = CONFIG_PANEL_NO_ITEM;
  if (w->redraw) {
    w->redraw = FALSE;
    PrintExplanation(w);
  }
}

// ---------------------------------------------------------------- the explanation printer

static void StopStream(PrintStream *&s) {
  // The pointer is cleared as well, so a stream can be stopped again, as ConfigPanel_Exit does,
  // without being deleted twice.
  if (s) PrintStream_Delete(s), s = nullptr;
}

// Shows the text of the cursor's row, or hides the layer if the cursor is on a button or on
// nothing. Printing only starts here; AdvanceExplanation finishes it over the next frames.
static void PrintExplanation(ConfigPanelWork *w) {
  if (w->cursor < 0 || w->cursor >= (s32)CONFIG_PANEL_ROWS) {
    ShowFrame(FRAME_EXPLAIN, FALSE);
    return;
  }
  ShowFrame(FRAME_EXPLAIN, TRUE);
  // An old stream may still be writing into this window, so it must go before the bitmap is
  // cleared and filled again.
  StopStream(w->stream);
  if (!w->explain) return;
  QJL_MsgDataLoadStrbuf(w->msg, sConfigPanelOptions[w->cursor].explanation, w->text);
  QJL_BitmapFill(BmpWin_GetBitmap(w->explain), EXPLAIN_BACK);
  if (w->cursor == (s32)CONFIG_ROW_TEXT_SPEED) {
    // Printed at the current speed, so that the player sees the new one.
    w->stream = PrintStream_Create(w->explain, 0, 0, w->text, w->font, TextSpeed_GetCurrentWait(), w->tasks, 0, w->heap,
                                   EXPLAIN_BACK);
    w->msgMode = MSG_MODE_STREAM;
  } else {
    PrintQueue_PrintColor(w->queue, BmpWin_GetBitmap(w->explain), 0, 0, w->text, w->font, Pack(15, 14, EXPLAIN_BACK));
    // Only the map is sent now. The characters follow once the queue has finished with the bitmap.
    BmpWin_FlushMap(w->explain);
    w->msgMode = MSG_MODE_AT_ONCE;
  }
}

// Called once per input frame. A finished stream is only marked as done here; it is deleted at the
// next explanation or at the exit.
static void AdvanceExplanation(ConfigPanelWork *w) {
  if (w->msgMode == MSG_MODE_STREAM) {
    if (!w->stream || AppPrintsysCommon_Update(&w->advance, w->stream)) w->msgMode = MSG_MODE_NONE;
  } else if (w->msgMode == MSG_MODE_AT_ONCE && w->explain &&
             !PrintQueue_IsBitmapPending(w->queue, BmpWin_GetBitmap(w->explain))) {
    BmpWin_FlushChar(w->explain);
    w->msgMode = MSG_MODE_NONE;
  }
}

// ---------------------------------------------------------------- input

static void InputMain(ConfigPanelWork *w) {
  w->code = CODE_NONE;
  u32 x, y;
  if (QJL_HIDGetTouchPressedPoint(&x, &y)) {
    w->code = CODE_TOUCH;
    w->touchX = x, w->touchY = y;
  }
  const u32 keys = GCTX_HIDGetPressedKeys();
  // The first key after touch control only brings the cursor back, so A doesn't confirm by
  // surprise. B, X and Y act at once, as they don't depend on where the cursor is.
  if (keys && GCTX_HIDIsUsingTouch() && !(keys & (KEY_B | KEY_X | KEY_Y))) {
    GCTX_HIDSetUsingTouch(FALSE);
    QJL_SndSEPlay(SE_CURSOR);
    w->code = CODE_KEY_AFTER_TOUCH;
  } else if (keys & KEY_A) {
    w->code = CODE_A;
  } else if (keys & (KEY_B | KEY_Y | KEY_X)) {
    // If several are pressed together, B goes before Y and Y before X.
    w->code = keys & KEY_B ? CODE_B : keys & KEY_Y ? CODE_Y : CODE_X;
    GCTX_HIDSetUsingTouch(FALSE);
  } else if (keys & KEY_UP) {
    w->code = CODE_UP;
  } else if (keys & KEY_DOWN) {
    w->code = CODE_DOWN;
  } else if (keys & KEY_LEFT) {
    w->code = CODE_LEFT;
  } else if (keys & KEY_RIGHT) {
    w->code = CODE_RIGHT;
  } else if (!keys) {
    // Held keys count only in frames without a new press, so the press itself isn't taken as the
    // first repeat.
    const u32 held = GCTX_HIDGetHeldKeys();
    if (held & KEY_UP) w->code = CODE_UP_HELD;
    else if (held & KEY_DOWN) w->code = CODE_DOWN_HELD;
  }
}

// ---------------------------------------------------------------- the app bar

static BOOL InRect(const ConfigPanelRect &r, u32 x, u32 y) {
  // All four edges belong to the rectangle.
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// Touches the buttons only when selection or decision has changed, since setting the flash anew
// each frame would disturb one that is running.
static void ButtonLook(ConfigPanelWork *w) {
  // A decision on the selected button changes its look too: it flashes.
  if (w->selection == w->shownSelection && w->decided == w->shownDecided) return;
  w->shownSelection = w->selection;
  w->shownDecided = w->decided;
  for (s32 i = 0; i < 2; i++) {
    if (!w->buttons[i]) continue;
    if (i != w->selection) {
      AppTaskMenuWin_SetActive(w->buttons[i], FALSE);
    } else if (w->decided) {
      AppTaskMenuWin_SetFlashing(w->buttons[i], TRUE);
    } else {
      AppTaskMenuWin_SetActive(w->buttons[i], TRUE);
    }
  }
}

// Turns the input code into a selected button and a decision, then runs the touch bar if nothing
// was decided. The actual leaving is done by Leave.
static void AppBarMain(ConfigPanelWork *w) {
  w->touched = FALSE;
  // After a decision the input is ignored while the button flashes.
  if (w->decided) return;
  switch (w->code) {
  case CODE_TOUCH:
    if (InRect(sConfigPanelConfirmRect, w->touchX, w->touchY) && w->selection != CONFIG_SEL_CONFIRM) {
      ShowFrame(FRAME_EXPLAIN, FALSE);
      QJL_SndSEPlay(SE_DECIDE);
      w->selection = CONFIG_SEL_CONFIRM;
      w->decided = w->touched = TRUE;
      GCTX_HIDSetUsingTouch(TRUE);
    } else if (InRect(sConfigPanelQuitRect, w->touchX, w->touchY) && w->selection != CONFIG_SEL_QUIT) {
      ShowFrame(FRAME_EXPLAIN, FALSE);
      QJL_SndSEPlay(SE_CANCEL);
      w->selection = CONFIG_SEL_QUIT;
      w->decided = w->touched = TRUE;
      GCTX_HIDSetUsingTouch(TRUE);
    } else {
      w->selection = CONFIG_SEL_NONE;
    }
    break;
  case CODE_A:
    // With the cursor on a row nothing is selected, and A then means confirm.
    if (w->selection == CONFIG_SEL_NONE) {
      w->selection = CONFIG_SEL_CONFIRM;
      QJL_SndSEPlay(SE_DECIDE);
    } else {
      QJL_SndSEPlay(w->selection == CONFIG_SEL_QUIT ? SE_CANCEL : SE_DECIDE);
    }
    w->decided = TRUE;
    break;
  case CODE_B:
    QJL_SndSEPlay(SE_CANCEL);
    w->selection = CONFIG_SEL_QUIT;
    w->decided = TRUE;
    break;
  case CODE_UP:
  case CODE_DOWN:
  case CODE_LEFT:
  case CODE_RIGHT:
  case CODE_UP_HELD:
  case CODE_DOWN_HELD:
    // Runs after ListMain has moved the cursor, so the selected button follows in the same frame.
    w->selection = w->cursor == CONFIG_CURSOR_CONFIRM ? CONFIG_SEL_CONFIRM
                   : w->cursor == CONFIG_CURSOR_QUIT  ? CONFIG_SEL_QUIT
                                                      : CONFIG_SEL_NONE;
    break;
  case CODE_KEY_AFTER_TOUCH: return;
  default: break;
  }
  ButtonLook(w);
  if (w->decided || !w->bar) return;
  TouchBar_Main(w->bar);
  if (TouchBar_GetTouched(w->bar) != TOUCHBAR_NONE && GCTX_HIDIsUsingTouch()) w->touched = TRUE;
  // The numbers are the icon ids given in AppBarInit: 0 closes, 6 is the shortcut.
  switch (TouchBar_GetDecided(w->bar)) {
  case 0:
    // Decided after ButtonLook has run, and later frames return early, so no button flashes; Leave
    // doesn't wait for one either.
    w->selection = CONFIG_SEL_CLOSED;
    w->decided = TRUE;
    break;
  case 6:
    // The registration follows the icon's state, so pressing it again takes the shortcut back.
    GameData_SetKeyItemRegistration(w->gameData, SHORTCUT_OPTIONS, TouchBar_IsIconPressed(w->bar, 6));
    w->selection = CONFIG_SEL_NONE;
    break;
  default: break;
  }
}

// Needs the actor unit, the messages and the button resources, so it comes late in the set-up.
static void AppBarInit(ConfigPanelWork *w) {
  static const TouchBarItem kIcons[] = {
      {0, 80, 168, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {6, 48, 172, 0, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  const TouchBarSetup bar = {kIcons, 2, w->unit, FRAME_BUTTONS, 0, 8, 2, 1};
  w->bar = TouchBar_Create(&bar, w->heap);
  TouchBar_SetIconPressed(w->bar, 6, GameData_IsShortcutRegistered(w->gameData, SHORTCUT_OPTIONS));
  const u32 messages[2] = {MSG_CONFIRM_BUTTON, MSG_QUIT_BUTTON};
  // The buttons are nine tiles wide and lie side by side: 14 + 9 = 23, and 23 + 9 = 32 is the
  // right edge of the screen.
  const u8 columns[2] = {14, 23};
  for (u32 i = 0; i < 2; i++) {
    // The label is loaded even if no button can be made; ConfigPanel_Exit frees it in either case.
    w->buttonItems[i] = {QJL_MsgDataLoadStrbufNew(w->msg, messages[i]), Pack(14, 15, 3), 0};
    if (w->buttonRes && QJL_BGSysIsScrHeapExists(FRAME_BUTTONS))
      w->buttons[i] = AppTaskMenuWin_Create(w->buttonRes, &w->buttonItems[i], columns[i], 21, 9, w->heap);
  }
  // Both start equal, so ButtonLook leaves the buttons alone until the first change.
  w->selection = w->shownSelection = CONFIG_SEL_NONE;
}

static void ResetButtons(ConfigPanelWork *w) {
  for (AppTaskMenuWin *b : w->buttons)
    if (b) AppTaskMenuWin_ResetFlash(b);
}

// ---------------------------------------------------------------- the pulse and markers

static void PulseMain(ConfigPanelWork *w) {
  // The angle is 16 bits wide and wraps by itself: 65536 / 1024 = 64 frames for a full pulse.
  w->pulsePhase = (u16)(w->pulsePhase + 1024);
  // Brings the cosine from -4096..4096 to a weight of 0..4096. Weight 4096 gives the second
  // colour, 0 the first, so a reset pulse starts near the second.
  const s32 f = (FX_CosIdx(w->pulsePhase) + 4096) / 2;
  u16 colour = 0;
  for (u32 shift : {0u, 5u, 10u}) {
    const s32 a = (w->pulseFirst >> shift) & 31, b = (w->pulseSecond >> shift) & 31;
    // Mixes each 5-bit channel on its own, so that none spills into the next. From 10 to 20 at
    // weight 2048: 10 + ((10 * 2048) >> 12) = 15.
    colour |= (u16)(((a + (((b - a) * f) >> 12)) & 31) << shift);
  }
  w->pulseColour = colour;
  // Counts from 0 to 97. Divided by 12 that gives frames 0 to 8, the last one for counts 96 and 97
  // only.
  if (++w->animCounter > MARKER_FRAMES) w->animCounter = 0;
  for (ClActor *a : w->markers)
    if (a) ClActor_SetAnimFrame(a, (u16)(w->animCounter / MARKER_FRAME_LENGTH));
  ClActSys_Draw();
}

// ---------------------------------------------------------------- the sequence

static void Go(ConfigPanelWork *w, u8 step) {
  // Step and stage change together; a stage left over from the old step would start the new one in
  // its middle.
  w->step = step;
  w->sub = 0;
}

// Called every input frame and does nothing until a decision is there and its button has finished
// flashing. Confirm goes straight to saving; quit and close ask first if any value differs from
// the start.
static void Leave(ConfigPanelWork *w) {
  if (!w->decided) return;
  if (w->selection == CONFIG_SEL_CONFIRM) {
    if (w->buttons[0] && !AppTaskMenuWin_IsFlashFinished(w->buttons[0])) return;
    ResetButtons(w);
    Go(w, STEP_SAVE);
    return;
  }
  if (w->selection == CONFIG_SEL_QUIT) {
    if (w->buttons[1] && !AppTaskMenuWin_IsFlashFinished(w->buttons[1])) return;
  } else if (w->selection == CONFIG_SEL_CLOSED) {
    // Set before the question, so the caller learns of the close whichever answer follows.
    w->param->closeFlag = 1;
  } else {
    return;
  }
  if (SameValues(w->working, w->initial)) {
    Go(w, STEP_QUIT);
  } else {
    ResetButtons(w);
    Go(w, STEP_CONFIRM);
  }
}

// Stage 0 handles input, stage 5 waits for the save-before-link message. Input waits while the
// print queue still has work.
static void StepInput(ConfigPanelWork *w) {
  if (!PrintQueue_IsEmpty(w->queue)) return;
  if (w->sub == 0) {
    InputMain(w);
    // The list comes before the bar, and not at all once a button is decided, so the values can't
    // change during the flash.
    if (!w->decided) ListMain(w);
    AppBarMain(w);
    if (w->touched) {
      Draw(w, FALSE);
      ShowFrame(FRAME_EXPLAIN, FALSE);
      PulseReset(w);
    }
    AdvanceExplanation(w);
    // A new game over an old save may not link unsaved.
    if (w->working.value[CONFIG_ROW_SAVE_BEFORE_LINK] == 0 &&
        SaveControl_IsNewGameOverSave(GameData_GetSaveControl(w->gameData))) {
      Brighten(TRUE);
      ShowFrame(FRAME_CONFIRM, TRUE);
      // The message may come up more than once; the earlier stream must be gone before the window
      // is filled again.
      StopStream(w->confirmStream);
      if (w->confirm) {
        QJL_MsgDataLoadStrbuf(w->msg, MSG_SAVE_BEFORE_LINK, w->text);
        QJL_BitmapFill(BmpWin_GetBitmap(w->confirm), 15);
        BmpWin_FlushMap(w->confirm);
        w->confirmStream = PrintStream_Create(w->confirm, 0, 0, w->text, w->font, TextSpeed_GetCurrentWait(), w->tasks,
                                              0, w->heap, 15);
      }
      AppPrintsysCommon_Init(&w->confirmAdvance, PRINT_MODE);
      // Changes the working copy only. The options word gets a value at the next
      // ConfigPanelOptions_Apply. Without this line the same test would bring the message up
      // again.
      w->working.value[CONFIG_ROW_SAVE_BEFORE_LINK] = 1;
      Draw(w, w->cursorShown);
      // Leave is skipped this frame. A decision already made stays and is acted on once the
      // message is closed.
      w->sub = 5;
      return;
    }
    Leave(w);
    return;
  }
  if (w->sub == 5) {
    // Waits until the player has read to the end. Without a stream the message stage ends at once.
    if (w->confirmStream && !AppPrintsysCommon_Update(&w->confirmAdvance, w->confirmStream)) return;
    StopStream(w->confirmStream);
    Brighten(FALSE);
    ShowFrame(FRAME_CONFIRM, FALSE);
    w->sub = 0;
  }
}

// Stage 0 prints the question, stage 1 runs the yes/no menu, stage 2 saves and stage 3 quits.
static void StepConfirm(ConfigPanelWork *w) {
  switch (w->sub) {
  case 0:
    Brighten(TRUE);
    ShowFrame(FRAME_CONFIRM, TRUE);
    ShowFrame(FRAME_EXPLAIN, FALSE);
    if (w->confirm) {
      QJL_MsgDataLoadStrbuf(w->msg, MSG_QUESTION, w->text);
      QJL_BitmapFill(BmpWin_GetBitmap(w->confirm), 15);
      PrintQueue_PrintColor(w->queue, BmpWin_GetBitmap(w->confirm), 0, 0, w->text, w->font, Pack(1, 2, 15));
      BmpWin_FlushMap(w->confirm);
    }
    w->answer = ANSWER_NONE;
    w->sub = 1;
    break;
  case 1:
    // The queue may still be drawing into the bitmap, so the transfer and the menu wait for it.
    if (w->confirm && PrintQueue_IsBitmapPending(w->queue, BmpWin_GetBitmap(w->confirm))) break;
    if (w->confirm) BmpWin_FlushChar(w->confirm);
    // Made on the first pass of this stage only; later frames just update it.
    if (!w->yesNo) {
      for (u32 i = 0; i < 2; i++)
        w->yesNoItems[i] = {QJL_MsgDataLoadStrbufNew(w->msg, i ? MSG_NO : MSG_YES), Pack(14, 15, 3), (s32)i};
      AppTaskMenuInit init{};
      init.heapId = w->heap;
      init.itemCount = 2;
      init.items = w->yesNoItems;
      init.anchorBottomRight = 1;
      init.x = 32, init.y = 12, init.width = 13, init.height = 3;
      w->yesNo = AppTaskMenu_Create(&init, w->menuRes);
      if (!w->yesNo) {
        // No room for the question: answered as no, nothing is saved.
        w->answer = ANSWER_NO;
        w->sub = 3;
        break;
      }
    }
    AppTaskMenu_Update(w->yesNo);
    // Also waits for the flash, so the menu isn't freed while it still shows the choice.
    if (!AppTaskMenu_IsDecided(w->yesNo) || !AppTaskMenu_IsFlashFinished(w->yesNo)) break;
    w->answer = (u8)(AppTaskMenu_GetCursorPos(w->yesNo) + 1);
    AppTaskMenu_Free(w->yesNo);
    // Cleared so that ConfigPanel_Exit doesn't free the menu a second time.
    w->yesNo = nullptr;
    w->sub = w->answer == ANSWER_YES ? 2 : 3;
    break;
  case 2: Go(w, STEP_SAVE); break;
  default: Go(w, STEP_QUIT); break;
  }
}

static void StepSequence(ConfigPanelWork *w) {
  switch (w->step) {
  case STEP_FADE_IN:
    if (w->sub == 0) {
      QJL_FadeSet(3, 16, 0, 0);
      w->sub = 1;
    } else if (w->sub == 1) {
      if (!QJL_FadeIsRunning()) w->sub = 2;
    } else {
      Go(w, STEP_INPUT);
    }
    break;
  case STEP_INPUT: StepInput(w); break;
  case STEP_CONFIRM: StepConfirm(w); break;
  case STEP_SAVE:
    // Most changes are in the options word already; this also writes a save-before-link value that
    // StepInput set back in the working copy.
    ConfigPanelOptions_Apply(&w->working);
    QJL_SndSEPlay(SE_SAVED);
    Go(w, STEP_FADE_OUT);
    break;
  case STEP_QUIT:
    // Changes went into the word as they were made, so quitting must write the first values back,
    // and the stereo setting with them.
    ConfigPanelOptions_Apply(&w->initial);
    ApplySound(w->initial.value[CONFIG_ROW_SOUND]);
    Go(w, STEP_FADE_OUT);
    break;
  case STEP_FADE_OUT:
    if (w->sub == 0) {
      QJL_FadeSet(3, 0, 16, 0);
      w->sub = 1;
    } else if (w->sub == 1) {
      if (!QJL_FadeIsRunning()) w->sub = 2;
    } else {
      w->ended = 1;
    }
    break;
  // An unknown step ends the application rather than leaving it stuck.
  default: w->ended = 1; break;
  }
}

// ---------------------------------------------------------------- the process

int ConfigPanel_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_OvlLoad(CONFIG_PANEL_OVERLAY);
  QJL_HeapCreateChild(1, CONFIG_PANEL_HEAP, CONFIG_PANEL_HEAP_SIZE);
  ConfigPanelWork *w = (ConfigPanelWork *)QJL_ProcInitSubsystem(proc, sizeof(ConfigPanelWork), CONFIG_PANEL_HEAP);
  // ConfigPanel_Exit and the drawing code test pointers for null, so they must start cleared.
  std::memset(w, 0, sizeof *w);
  w->heap = CONFIG_PANEL_HEAP;
  w->param = (ConfigPanelParam *)param;
  w->param->closeFlag = 0;
  w->gameData = GSYS_GetGameData(w->param->system);

  GraphicsInit(w);
  w->font = QJL_FontCreate(23, 0, FONT_STREAMED, FALSE, w->heap);
  w->queue = PrintQueue_CreateDefault(w->heap);
  w->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, CONFIG_PANEL_MSG_ARC, CONFIG_PANEL_MSG_FILE, w->heap);
  w->text = QJL_StrBufCreate(TEXT_CHARS, w->heap);
  // The layers, the actor unit and the -1 handles come from GraphicsInit; the windows after it
  // need font, queue and messages.
  LoadGraphics(w);
  GraphicsWindows(w);
  // Added only after the layer and actor systems exist, since the task uses both at every blank.
  w->vblank = QJL_VBlankTCBAdd(VBlankTask, w, 0);
  if (QJL_BGSysIsScrHeapExists(FRAME_BUTTONS)) w->buttonRes = AppTaskMenuRes_Create(FRAME_BUTTONS, 13, w->font, w->queue, w->heap);
  if (QJL_BGSysIsScrHeapExists(FRAME_CONFIRM)) w->menuRes = AppTaskMenuRes_Create(FRAME_CONFIRM, 9, w->font, w->queue, w->heap);
  w->tasks = QJL_TCBExMgrCreate(w->heap, w->heap, STREAM_TASKS, STREAM_TASK_WORK);

  // Must precede ListInit, which copies these values into the working record.
  ConfigPanelOptions_Init(&w->initial, OptionsWord(w->gameData));
  Go(w, STEP_FADE_IN);
  AppBarInit(w);
  ListInit(w);
  AppPrintsysCommon_Init(&w->advance, PRINT_MODE);
  if (w->explain) {
    QJL_BitmapFill(BmpWin_GetBitmap(w->explain), EXPLAIN_BACK);
    BmpWin_FlushMap(w->explain);
  }
  // Set by ListInit if the player uses keys: the first row's text is started before the first
  // frame.
  if (w->redraw) {
    w->redraw = FALSE;
    PrintExplanation(w);
  }
  return 1;
}

// One frame: the sequence first, then the pulse, the print queue, the stream tasks and the
// buttons. Returns 0 to go on and 1 when finished.
int ConfigPanel_Main(QJL_Proc *, int *, void *, void *work) {
  ConfigPanelWork *w = (ConfigPanelWork *)work;
  if (!w->ended) StepSequence(w);
  // Tested after the sequence, so the frame in which it ends does no more drawing.
  if (w->ended) return 1;
  PulseMain(w);
  PrintQueue_Main(w->queue);
  QJL_TCBExMgrUpdate(w->tasks);
  for (AppTaskMenuWin *b : w->buttons)
    if (b) AppTaskMenuWin_Update(b);
  return 0;
}

// Frees in an order that keeps each thing alive while others use it: streams before the task
// manager, buttons and bar before their resources, windows and layers near the end.
int ConfigPanel_Exit(QJL_Proc *proc, int *, void *, void *work) {
  ConfigPanelWork *w = (ConfigPanelWork *)work;
  if (w->yesNo) AppTaskMenu_Free(w->yesNo);
  // The labels belong to this work, not to the menu: they are freed here even if the menu went
  // long before.
  for (AppTaskMenuItem &it : w->yesNoItems)
    if (it.label) QJL_StrBufFree(it.label);
  StopStream(w->confirmStream);
  StopStream(w->stream);
  if (w->bar) TouchBar_Free(w->bar);
  for (AppTaskMenuWin *b : w->buttons)
    if (b) AppTaskMenuWin_Free(b);
  for (AppTaskMenuItem &it : w->buttonItems)
    if (it.label) QJL_StrBufFree(it.label);
  if (w->tasks) {
    QJL_TCBExMgrFreeTasks(w->tasks);
    QJL_TCBExMgrFree(w->tasks);
  }
  if (w->msg) QJL_MsgDataFree(w->msg);
  if (w->menuRes) AppTaskMenuRes_Free(w->menuRes);
  if (w->buttonRes) AppTaskMenuRes_Free(w->buttonRes);
  if (w->queue) PrintQueue_Free(w->queue);
  if (w->text) QJL_StrBufFree(w->text);
  if (w->font) QJL_FontFree(w->font);
  // Removed before GraphicsExit, or a blank in between would run the task on systems that are
  // already gone.
  if (w->vblank) QJL_TCBRemove(w->vblank);
  GraphicsExit(w);
  // The work was allocated in the application's heap, so it is released before that heap is
  // deleted.
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(CONFIG_PANEL_HEAP);
  QJL_OvlUnload(CONFIG_PANEL_OVERLAY);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS CONFIG_PANEL_PROC_FUNCTIONS = {ConfigPanel_Init, ConfigPanel_Main, ConfigPanel_Exit};

} // namespace QZ_NS
