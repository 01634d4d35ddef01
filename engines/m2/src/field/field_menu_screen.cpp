// The field menu, mode 1 of the field's lower screen: the item buttons of
// the zone's menu type with their icons and labels, the cursor with its
// colour pulse, keys and touch, the opening and closing scroll, the bottom
// bar, and the pilot's record of the menu.
#include "m2/field_menu_screen.h"

#include <cstdio>
#include <initializer_list>

#include "gx/gx_disp.h"
#include "gx/gx_load.h"
#include "host/asset.h"
#include "host/pilot.h"
#include "os/os_tick.h"
#include "base/machine_mem.h"

#include "m2/app_menu_common.h"
#include "m2/arc.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/event_work.h"
#include "m2/field_msgbg.h"
#include "m2/field_subscreen.h"
#include "m2/fieldmap.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/math.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/print_queue.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/wipe.h"
#include "m2/wm_icon.h"
#include "m2/zone_data.h"

namespace QZ_NS {

// Runs the field menu on the lower screen, from loading its layers, labels and icons to reporting
// the player's choice. FieldMenu_Create picks a menu type for the zone and fills the slots from
// tables, and FieldMenu_Update then moves a state machine on by one step per call. Keys and touch
// set only the row, the column and a redraw mark, which UpdateCursor turns into the current slot
// that later states and FieldMenu_GetSelectedItem read. Scrolling moves the actors at once but
// leaves the layers to FieldMenu_UpdateScroll, so both have to be called. FieldMenu_Free gives
// back the actors, resources and layers.
QZ_MACHDATA u32 FIELD_MENU_ITEMS[FIELD_MENU_TYPES][FIELD_MENU_SLOTS];
QZ_ASSET(QZ_GAME_CODE, "field_menu_screen_FIELD_MENU_ITEMS", FIELD_MENU_ITEMS, "u32")
QZ_MACHDATA u32 FIELD_MENU_SCREEN_FILES[FIELD_MENU_TYPES];
QZ_ASSET(QZ_GAME_CODE, "field_menu_screen_FIELD_MENU_SCREEN_FILES", FIELD_MENU_SCREEN_FILES, "u32")
QZ_MACHDATA u16 FIELD_MENU_NAME_MESSAGES[FIELD_MENU_ITEM_IDS];
QZ_ASSET(QZ_GAME_CODE, "field_menu_screen_FIELD_MENU_NAME_MESSAGES", FIELD_MENU_NAME_MESSAGES, "u16")
QZ_MACHDATA u32 FIELD_MENU_ICON_FILES[FIELD_MENU_ICON_RECORDS][3];
// Each record holds three file numbers in the order characters, cells, animations.
QZ_ASSET(QZ_GAME_CODE, "field_menu_screen_FIELD_MENU_ICON_FILES", FIELD_MENU_ICON_FILES, "u32")
QZ_MACHDATA u8 FIELD_MENU_NAME_WINDOW_POSITIONS[FIELD_MENU_SLOTS][2];
QZ_ASSET(QZ_GAME_CODE, "field_menu_screen_FIELD_MENU_NAME_WINDOW_POSITIONS", FIELD_MENU_NAME_WINDOW_POSITIONS, "u8")
QZ_MACHDATA u8 FIELD_MENU_SLOT_COORDINATES[FIELD_MENU_SLOTS][2];
// Each pair is the column, then the row of a slot.
QZ_ASSET(QZ_GAME_CODE, "field_menu_screen_FIELD_MENU_SLOT_COORDINATES", FIELD_MENU_SLOT_COORDINATES, "u8")
QZ_MACHDATA s32 sCursorColorEndpoints[4][3];
// Rows 0 and 1 are the two ends of the first pulsing colour, rows 2 and 3 those of the second.
QZ_ASSET(QZ_GAME_CODE, "field_menu_screen_sCursorColorEndpoints", sCursorColorEndpoints, "s32")
QZ_MACHDATA u8 FIELD_MENU_CURSOR_MOVES[3][8][4];
// Indexed by the item count less 4, then the cursor's position, then the direction: up, down,
// left, right.
QZ_ASSET(QZ_GAME_CODE, "field_menu_screen_FIELD_MENU_CURSOR_MOVES", FIELD_MENU_CURSOR_MOVES, "u8")
QZ_MACHDATA u8 FIELD_MENU_TOUCH_RECTS[FIELD_MENU_SLOTS * 4 + 4];
QZ_ASSET(QZ_GAME_CODE, "field_menu_screen_FIELD_MENU_TOUCH_RECTS", FIELD_MENU_TOUCH_RECTS, "u8")
QZ_MACHDATA FieldMenuBG5Setup sFieldMenuBG5Setup;
QZ_ASSET(QZ_GAME_CODE, "field_menu_screen_sFieldMenuBG5Setup", sFieldMenuBG5Setup, "s32*2,u32*2,u8*4,u32,u8*4,s32,u32*3")
QZ_MACHDATA QJL_BGSysHeader sFieldMenuBG6Setup;
QZ_ASSET(QZ_GAME_CODE, "field_menu_screen_sFieldMenuBG6Setup", sFieldMenuBG6Setup, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA QJL_BGSysHeader sFieldMenuBG7Setup;
QZ_ASSET(QZ_GAME_CODE, "field_menu_screen_sFieldMenuBG7Setup", sFieldMenuBG7Setup, "s32*2,u32*2,u8*4,u32,u8*4,s32")

namespace {

enum : u32 {
  LAYER_BAR = 4,
  LAYER_BUTTONS = 5,
  LAYER_LABELS = 6,
  LAYER_FRAME = 7,
  BACKDROP_LAYER = 1,
  LABEL_OFFSET = 5,  // layer 6 sits this far below layer 5
  PALETTE_MORVANE = 1,
  PALETTE_LUNVANE = 0,
  BUTTON_CHARS_FILE = 3,
  FRAME_SCREEN_FILE = 16,
  CURSOR_PLTT_FILE = 2,
  CURSOR_PLTTS = 11,
  CURSOR_CHARS_FILE = 15,
  CURSOR_CELLS_FILE = 31,
  CURSOR_ANIMS_FILE = 42,
  // The bar's palettes follow the cursor's: 11 palettes of 32 bytes end at 352.
  BAR_PLTT_OFFSET = 352,
  BAR_PLTTS = 2,
  // 96 bytes is three palettes of 32, so the bar's background uses palette 3. FieldMenu_LoadBar
  // writes that number into the screen entries, and the two have to agree.
  BAR_BG_PLTT_OFFSET = 96,
  BAR_BG_PLTT_SIZE = 32,
  BAR_CHAR = 128,
  // Rows 21 to 23 are the last three of the screen's 24.
  BAR_FIRST_ROW = 21,
  BAR_ROWS = 3,
  SCREEN_ENTRIES = 32 * 24,
  UNIT_ACTORS = 8,
  NAME_MESSAGE_FILE = 38,
  NAME_MESSAGE_ARCHIVE = 2,
  LABEL_WIDTH = 8,
  LABEL_HEIGHT = 2,
  LABEL_PALETTE = 13,
  // The letter's number starts at bit 10 and the shadow's at bit 5: 1 * 1024 + 2 * 32 + 0 = 1088.
  LABEL_COLOUR = 1088,  // letter 1, shadow 2, background 0
  NAME_LENGTH = 16,
  PULSE_PRIORITY = 0,
  PULSE_STEP = 6,
  // Byte offsets into the sprite palettes: 322 is 10 * 32 + 2, colour 1 of palette 10, and 350 is
  // colour 15 of the same palette.
  PULSE_OFFSET_A = 322,
  PULSE_OFFSET_B = 350,
  SE_MOVE = 1352,
  SE_DECIDE = 1356,
  SE_OPEN = 1364,
  SE_CLOSE = 1366,
  KEY_A_ = 0x1,
  KEY_B_ = 0x2,
  KEY_RIGHT_ = 0x10,
  KEY_LEFT_ = 0x20,
  KEY_UP_ = 0x40,
  KEY_DOWN_ = 0x80,
  KEY_X_ = 0x400,
  ICON_HIDE_Y = 208,
  CURSOR_HIDE_Y = 214,
  RETURN_SEQ_PRESSED = 8,
  // These two are not slots but codes in the move table: they change the row and keep the column.
  MOVE_TO_ROW_2 = 255,
  MOVE_TO_ROW_1 = 254,
  // Read as signed this is -1, so it fails the same test as a failed load.
  NO_RESOURCE = 0xFFFFFFFF,
};

constexpr u32 kFemale = 1;
constexpr u32 kMenuTypeUnion = 1;

BOOL Morvane() { return QZ_EDITION == 23; }

// Two slots to a row, so row 1, column 1 is slot 3. The bottom row is a single slot whatever the
// column.
u32 SlotAt(u32 row, u32 column) { return row < FIELD_MENU_BOTTOM_ROW ? row * 2 + column : FIELD_MENU_BOTTOM_SLOT; }
FieldMenuSlot *SlotUnderCursor(FieldMenu *m) { return &m->slots[SlotAt(m->row, m->column)]; }
// A slot the menu type leaves out is not present and does not count as empty here.
BOOL HoldsEmpty(const FieldMenuSlot *s) { return s->present && s->item == FIELD_MENU_ITEM_EMPTY; }

// Stops at the end mark and skips empty entries, so two items with an empty one between them count
// as 2.
u32 CountItems(u32 type) {
  u32 n = 0;
  for (u32 i = 0; i < FIELD_MENU_SLOTS && FIELD_MENU_ITEMS[type][i] != FIELD_MENU_ITEM_END; i++)
    if (FIELD_MENU_ITEMS[type][i] != FIELD_MENU_ITEM_EMPTY) n++;
  return n;
}

void PlaceCursor(FieldMenu *m, const FieldMenuSlot *slot) {
  if (m->cursor) ClActor_SetPos(m->cursor, slot->cursorX, slot->cursorY);
  // The pulse starts over with each placing, so the cursor has the same colour whenever it arrives
  // at a slot.
  m->pulseAngle = 0;
}

// Moves the whole surface instead of the actors, whose own positions stay as placed. An actor too
// far down is hidden: an icon at y 140 with a scroll of 80 would be at 220, past the limit of 208.
void ScrollActors(FieldMenu *m) {
  const s16 pos[2] = {0, (s16)-m->scroll};
  ClActRenderer_SetSurfacePos(m->renderer, 0, pos);
  for (FieldMenuSlot &s : m->slots) {
    if (!s.icon || s.item == FIELD_MENU_ITEM_EMPTY) continue;
    ClActor_SetVisible(s.icon, ClActor_GetPosAxis(s.icon, 1) + m->scroll < (s32)ICON_HIDE_Y);
  }
  if (m->cursor)
    ClActor_SetVisible(m->cursor, m->keyMode && ClActor_GetPosAxis(m->cursor, 1) + m->scroll < (s32)CURSOR_HIDE_Y);
}

void ShowLayers(FieldMenu *m) {
  QJL_BGSysLoadScr(LAYER_LABELS);
  for (u32 layer : {LAYER_BAR, LAYER_BUTTONS, LAYER_LABELS, LAYER_FRAME}) QJL_BGSysSetBGEnabled(layer, TRUE);
}

// ---------------------------------------------------------------- resources, labels and icons

void LoadResources(FieldMenu *m, QJL_ArcTool *arc) {
  const HeapID heap = m->tempHeap;
  // -16 is full black, so the layers can be changed without being seen.
  GXS_SetMasterBrightness(-16);
  QJL_BGSysCreateBG(LAYER_BUTTONS, &sFieldMenuBG5Setup.header, BG_MODE_TEXT);
  QJL_BGSysCreateBG(LAYER_LABELS, &sFieldMenuBG6Setup, BG_MODE_TEXT);
  QJL_BGSysCreateBG(LAYER_FRAME, &sFieldMenuBG7Setup, BG_MODE_TEXT);
  for (u32 layer : {LAYER_BUTTONS, LAYER_LABELS, LAYER_FRAME}) {
    QJL_BGSysSetBGEnabled(layer, TRUE);
    QJL_BGSysClearScr(layer);
  }
  // The labels' layer shows its character 0 wherever no label window lies:
  // it is kept clear, so the windows' characters start after it.
  QJL_BGSysFillChar(LAYER_LABELS, 0, 1, 0);
  // The layer is moved by a negative amount to push the labels down. Scrolling has to add the same
  // offset each time.
  QJL_BGSysMoveBG(LAYER_LABELS, 3, -(s32)LABEL_OFFSET);
  QJL_G2DIOLoadArcVCLRDefault(arc, Morvane() ? PALETTE_MORVANE : PALETTE_LUNVANE, G2DIO_PLTT_SUB_BG, 0, 0, heap);
  QJL_BGSysLoadArcVCGRStatic(arc, BUTTON_CHARS_FILE, LAYER_BUTTONS, 0, 0, FALSE, heap);
  QJL_G2DIOLoadVSCRSync(arc, FIELD_MENU_SCREEN_FILES[m->type], LAYER_BUTTONS, 0, 0, 0, FALSE, heap);
  QJL_G2DIOLoadVSCRSync(arc, FRAME_SCREEN_FILE, LAYER_FRAME, 0, 0, 0, FALSE, heap);

  const HeapID work = m->workHeap;
  // The item icons use this palette too, so CreateItem makes no icon when it failed to load.
  m->cursorPltt = (u32)ClActSys_LoadPlttRange(arc, CURSOR_PLTT_FILE, CLACT_VRAM_SUB, 0, 0, CURSOR_PLTTS, work);
  m->cursorChars = (u32)ClActSys_LoadChars(arc, CURSOR_CHARS_FILE, FALSE, CLACT_VRAM_SUB, work);
  m->cursorCells = (u32)ClActSys_LoadCellAnims(arc, CURSOR_CELLS_FILE, CURSOR_ANIMS_FILE, work);
  QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), heap);
  m->barPltt = (u32)ClActSys_LoadPlttRange(ui, AppMenuCommon_GetTouchBarPaletteFile(), CLACT_VRAM_SUB,
                                           BAR_PLTT_OFFSET, 0, BAR_PLTTS, work);
  m->barChars = (u32)ClActSys_LoadChars(ui, AppMenuCommon_GetTouchBarCharFile(), FALSE, CLACT_VRAM_SUB, work);
  m->barCells = (u32)ClActSys_LoadCellAnims(ui, AppMenuCommon_GetTouchBarCellFile(0),
                                            AppMenuCommon_GetTouchBarAnimFile(0), work);
  if (ui) QJL_ArcToolFree(ui);

  QJL_BGSysLoadScr(LAYER_BUTTONS);
  // The unit has to hold the cursor, the return button and the icons that CreateItem adds.
  m->unit = ClActUnit_Create(UNIT_ACTORS, 0, work);
  const ClActSurfaceSetup surface = {0, 0, 256, 192, CLACT_VRAM_SUB, CLACT_CULL_TRANSFORMED};
  m->renderer = ClActRenderer_Create(&surface, 1, work);
  ClActUnit_SetRenderer(m->unit, m->renderer);

  // A failed resource gives no actor rather than one over nothing.
  if ((s32)m->cursorPltt >= 0 && (s32)m->cursorChars >= 0 && (s32)m->cursorCells >= 0) {
    const ClActorSetup c = {64, 44, 0, 0, 2};
    m->cursor = ClActor_Create(m->unit, (u16)m->cursorChars, (u16)m->cursorPltt, (u16)m->cursorCells, &c, 0, work);
  }
  if (m->cursor) {
    ClActor_SetAutoAnim(m->cursor, TRUE);
    ClActor_SetAutoAnimSpeed(m->cursor, CLACT_ONE);
  }
  if ((s32)m->barPltt >= 0 && (s32)m->barChars >= 0 && (s32)m->barCells >= 0) {
    const ClActorSetup r = {224, 168, 0, 0, 0};
    m->returnButton = ClActor_Create(m->unit, (u16)m->barChars, (u16)m->barPltt, (u16)m->barCells, &r, 0, work);
  }
  if (m->returnButton) {
    ClActor_SetAutoAnim(m->returnButton, TRUE);
    ClActor_SetVisible(m->returnButton, TRUE);
    // The return button's animation runs at double speed; the cancel state waits for it to end.
    ClActor_SetAutoAnimSpeed(m->returnButton, 2 * CLACT_ONE);
  }
}

// Reads the table first, then replaces the files of some items: 2 and 3 for a female player, 8 for
// everyone.
void IconFiles(const FieldMenu *m, u32 item, u32 *chars, u32 *cells, u32 *anims) {
  *chars = FIELD_MENU_ICON_FILES[item][0];
  *cells = FIELD_MENU_ICON_FILES[item][1];
  *anims = FIELD_MENU_ICON_FILES[item][2];
  const BOOL female = getTrainerGender(m->playerInfo) == kFemale;
  if (item == 2 && female) *chars = 14, *cells = 30, *anims = 41;
  if (item == 3 && female) *chars = 8, *cells = 24, *anims = 35;
  if (item == 8) *chars = 11, *cells = 27, *anims = 38;
}

void CreateItem(FieldMenu *m, QJL_ArcTool *arc, QJL_MsgData *names, u32 index, u32 item) {
  FieldMenuSlot &s = m->slots[index];
  s.present = 1;
  s.item = item;
  // Marked before anything is loaded, so FieldMenu_Free skips them if the function returns early.
  s.iconChars = s.iconCells = NO_RESOURCE;
  QJL_StrBuf *label;
  if (item == FIELD_MENU_ITEM_PLAYER) {
    // An empty player name gives a blank label, and the slot is still made.
    label = PlayerInfo_IsNameEmpty(m->playerInfo) ? QJL_StrBufCreate(NAME_LENGTH, m->tempHeap)
                                                  : copyTrainerNameToNewStrbuf(m->playerInfo, m->tempHeap);
  } else {
    label = QJL_StrBufCreate(NAME_LENGTH * 4, m->tempHeap);
    if (item < FIELD_MENU_ITEM_IDS) QJL_MsgDataLoadStrbuf(names, FIELD_MENU_NAME_MESSAGES[item], label);
  }
  // Odd slots lie in the right column at 160, even ones in the left at 32. The height is the
  // cursor's, which LoadTexts has to set beforehand.
  const s16 iconX = index % 2 ? 160 : 32, iconY = s.cursorY;
  s.label = BmpWin_CreateDynamic(LAYER_LABELS, FIELD_MENU_NAME_WINDOW_POSITIONS[index][0],
                                 FIELD_MENU_NAME_WINDOW_POSITIONS[index][1], LABEL_WIDTH, LABEL_HEIGHT, LABEL_PALETTE, 0);
  if (s.label) {
    QJL_BitmapFill(BmpWin_GetBitmap(s.label), 0);
    BmpWin_FlushMap(s.label);
    // The text is only queued here. The start state waits for the queue and then sends the
    // windows' characters to the screen.
    PrintQueue_PrintColor(m->printQueue, BmpWin_GetBitmap(s.label), 2, 1, label,
                          MsgBGPrinter_GetFont(m->printer), LABEL_COLOUR);
  }
  QJL_StrBufFree(label);
  // The bottom slot has a label but no icon. Items without an icon record end here as well, which
  // also guards the table read in IconFiles.
  if (index == FIELD_MENU_BOTTOM_SLOT || item >= FIELD_MENU_ICON_RECORDS) return;
  u32 chars, cells, anims;
  IconFiles(m, item, &chars, &cells, &anims);
  const s32 c = ClActSys_LoadChars(arc, chars, FALSE, CLACT_VRAM_SUB, m->workHeap);
  const s32 a = ClActSys_LoadCellAnims(arc, cells, anims, m->workHeap);
  // Both handles are stored before they are tested, so if only one of the two loads worked,
  // FieldMenu_Free still releases it.
  s.iconChars = (u32)c;
  s.iconCells = (u32)a;
  if (c < 0 || a < 0 || (s32)m->cursorPltt < 0) return;
  const ClActorSetupEx e = {iconX, iconY, 0, 0, 0, 0, 0, CLACT_ONE, CLACT_ONE, 0, 2};
  s.icon = ClActor_CreateEx(m->unit, (u16)c, (u16)m->cursorPltt, (u16)a, &e, 0, m->workHeap);
  if (!s.icon) return;
  ClActor_SetAutoAnim(s.icon, TRUE);
  ClActor_SetAutoAnimSpeed(s.icon, CLACT_ONE);
  ClActor_SetVisible(s.icon, item != FIELD_MENU_ITEM_EMPTY);
}

// Works in two passes: positions for all the slots first, then the items, whose icons take their
// height from the first pass.
void LoadTexts(FieldMenu *m, QJL_ArcTool *arc) {
  // Every slot has its cursor position, so the cursor has a place on a slot
  // the menu type leaves out.
  for (u32 i = 0; i < FIELD_MENU_SLOTS; i++) {
    FieldMenuSlot &s = m->slots[i];
    // Slot 3 gets x 192 and y 44 + 1 * 48 = 92. The bottom slot is centred at 128, 180.
    s.cursorX = i == FIELD_MENU_BOTTOM_SLOT ? 128 : i % 2 ? 192 : 64;
    s.cursorY = (u8)(i == FIELD_MENU_BOTTOM_SLOT ? 180 : 44 + i / 2 * 48);
  }
  QJL_MsgData *names = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, NAME_MESSAGE_ARCHIVE, NAME_MESSAGE_FILE, m->tempHeap);
  for (u32 i = 0; i < FIELD_MENU_SLOTS; i++) {
    const u32 item = FIELD_MENU_ITEMS[m->type][i];
    // The slot stays not present, with its cursor position and nothing else.
    if (item == FIELD_MENU_ITEM_END) continue;
    CreateItem(m, arc, names, i, item);
  }
  if (names) QJL_MsgDataFree(names);
}

// ---------------------------------------------------------------- the cursor and its pulse

void PulseCursorTCB(QJL_TCB *, void *work) {
  FieldMenu *m = (FieldMenu *)work;
  // The sine runs from -4096 to 4096, so t runs from 0 to 8192. At angle 0 the colour is halfway,
  // at 90 it reaches the second end and at 270 the first.
  const s32 t = QJL_MathSinDeg((u16)(m->pulseAngle % 360)) + 4096;
  const u16 a = FieldMenu_InterpolateCursorColor(sCursorColorEndpoints[0], sCursorColorEndpoints[1], t);
  const u16 b = FieldMenu_InterpolateCursorColor(sCursorColorEndpoints[2], sCursorColorEndpoints[3], t);
  GXS_LoadOBJPltt(&a, PULSE_OFFSET_A, 2);
  GXS_LoadOBJPltt(&b, PULSE_OFFSET_B, 2);
  // 6 degrees a call make a full pulse in 60 calls.
  m->pulseAngle += PULSE_STEP;
}

// Looks the move up in the table and returns TRUE only if it led somewhere. The caller then marks
// the redraw and plays the sound.
BOOL MoveCursor(FieldMenu *m, u32 direction) {
  const u32 count = CountItems(m->type);
  // There are tables for 4, 5 and 6 items; with any other count the keys move nothing.
  if (count < 4 || count > 6) return FALSE;
  // The bottom row takes positions 6 and 7, according to the column the cursor came from, so the
  // table can send it back up on the same side.
  const u32 p = m->row < FIELD_MENU_BOTTOM_ROW ? m->row * 2u + m->column : 6u + m->column;
  const u32 target = FIELD_MENU_CURSOR_MOVES[count - 4][p][direction];
  if (target == p) return FALSE;
  if (target == MOVE_TO_ROW_2) {
    m->row = 2;
  } else if (target == MOVE_TO_ROW_1) {
    m->row = 1;
  } else if (target == FIELD_MENU_BOTTOM_SLOT) {
    // Only the row changes. The column is kept for the way back up.
    m->row = FIELD_MENU_SLOT_COORDINATES[FIELD_MENU_BOTTOM_SLOT][1];
  } else if (target < FIELD_MENU_SLOTS) {
    m->column = FIELD_MENU_SLOT_COORDINATES[target][0];
    m->row = FIELD_MENU_SLOT_COORDINATES[target][1];
  } else {
    return FALSE;  // past the coordinates: read as no move
  }
  // The values come from loaded tables, so they are held to the two columns and the last row
  // before they are used to pick a slot.
  if (m->column > 1) m->column = 1;
  if (m->row > FIELD_MENU_BOTTOM_ROW) m->row = FIELD_MENU_BOTTOM_ROW;
  return TRUE;
}

// Cancelling goes through a state of its own that waits for the return button's animation; a
// choice goes straight to closing.
void SelectOrCancel(FieldMenu *m, BOOL cancel) {
  if (cancel) {
    m->cancelled = 1;
    m->state = FIELD_MENU_CANCEL;
    if (m->returnButton) ClActor_SetSequence(m->returnButton, RETURN_SEQ_PRESSED);
  } else {
    m->cancelled = 0;
    m->state = FIELD_MENU_CLOSE;
  }
}

void UpdateKeys(FieldMenu *m) {
  const u32 trg = GCTX_HIDGetPressedKeys(), rep = GCTX_HIDGetTypedKeys();
  // After touch use the first key only brings the cursor back and does nothing else, so the player
  // sees where it is before moving it. B and X still cancel at once.
  if (!m->keyMode && (trg | rep)) {
    if (trg & (KEY_B_ | KEY_X_)) {
      SelectOrCancel(m, TRUE);
      return;
    }
    QJL_SndSEPlay(SE_MOVE);
    m->keyMode = 1;
    // Forgetting the current slot makes UpdateCursor treat the next one as new, with no previous
    // icon to reset.
    m->current = nullptr;
    m->redraw = 1;
    if (m->cursor) ClActor_SetVisible(m->cursor, TRUE);
    return;
  }
  static const u32 kDirections[4][2] = {{KEY_UP_, 0}, {KEY_DOWN_, 1}, {KEY_LEFT_, 2}, {KEY_RIGHT_, 3}};
  for (const auto &d : kDirections) {
    // The first direction found decides, in the order up, down, left, right. Even a move that
    // leads nowhere ends the check, so A and B are not read in that call.
    if (!(rep & d[0])) continue;
    if (MoveCursor(m, d[1])) {
      m->redraw = 1;
      QJL_SndSEPlay(SE_MOVE);
    }
    return;
  }
  if (trg & (KEY_B_ | KEY_X_)) {
    SelectOrCancel(m, TRUE);
  } else if ((trg & KEY_A_) && !HoldsEmpty(SlotUnderCursor(m))) {
    SelectOrCancel(m, FALSE);
    // Later screens ask whether touch is in use; FieldMenu_Create shows its cursor when it is not.
    GCTX_HIDSetUsingTouch(FALSE);
  }
}

// A touch both selects and confirms. An empty slot is ignored, as it is for the A key.
void UpdateTouch(FieldMenu *m) {
  const int index = QJL_HIDGetTouchPressedRect(FIELD_MENU_TOUCH_RECTS);
  if (index < 0 || index >= (int)FIELD_MENU_SLOTS || HoldsEmpty(&m->slots[index])) return;
  // Rectangle 3 gives column 1, row 1. The rectangles have to follow the order of the slots for
  // this to hold.
  m->column = (u8)(index % 2);
  m->row = (u8)(index / 2);
  m->keyMode = 0;
  if (m->cursor) ClActor_SetVisible(m->cursor, FALSE);
  // The bottom slot is the way out of the menu, so touching it cancels.
  if (index == (int)FIELD_MENU_BOTTOM_SLOT) {
    SelectOrCancel(m, TRUE);
    return;
  }
  m->redraw = 1;
  SelectOrCancel(m, FALSE);
  GCTX_HIDSetUsingTouch(TRUE);
}

// Runs after keys and touch in the same call, so the close state already finds the slot just
// chosen in current.
void UpdateCursor(FieldMenu *m) {
  if (!m->redraw) return;
  FieldMenuSlot *previous = m->current;
  m->current = SlotUnderCursor(m);
  if (m->cursor) ClActor_SetSequence(m->cursor, 0);
  PlaceCursor(m, m->current);
  // The icon left behind goes back to its resting sequence, but not when the cursor is still on
  // the same slot.
  if (previous && previous != m->current && previous->icon) ClActor_SetSequence(previous->icon, 0);
  if (m->keyMode && m->current->icon) ClActor_SetSequence(m->current->icon, 1);
  m->redraw = 0;
}

// A missing actor counts as ended, as the states waiting on it would otherwise never go on.
BOOL AnimEnded(ClActor *actor) { return !actor || !ClActor_IsAnimActive(actor); }

} // namespace

u16 FieldMenu_InterpolateCursorColor(const s32 *from, const s32 *to, s32 t) {
  s32 c[3];
  // t is in parts of 8192: from 10 to 20 with t at 4096 gives 10 + 4096 * 10 / 8192 = 15.
  for (u32 i = 0; i < 3; i++) c[i] = from[i] + t * (to[i] - from[i]) / 8192;
  // The three values are stored as red, blue, green: the second goes to bits 10 to 14 and the
  // third to bits 5 to 9.
  return (u16)((c[0] & 31) | (c[1] & 31) << 10 | (c[2] & 31) << 5);
}

// ---------------------------------------------------------------- the menu's type

u32 FieldMenu_GetMenuType(GameData *gameData, EventWork *eventWork, u32 zoneId) {
  if (GetZoneIsUnionRoom(zoneId) || IsZone150Or151(zoneId)) return kMenuTypeUnion;
  if (IsZoneRoyalVelmora(zoneId)) return 4;
  if (GameData_IsForceSeasonSync(gameData)) return 5;
  if (!EventWork_FlagGet(eventWork, 2401)) return 3;
  if (!EventWork_FlagGet(eventWork, 2402)) return 2;
  if (IsZoneMorvaneTowerOrLunvaneTreehollow(zoneId)) return 6;
  return 0;
}

// ---------------------------------------------------------------- lifecycle

FieldMenu *FieldMenu_Create(HeapID workHeap, HeapID tempHeap, FieldSubscreen *subscreen, Field *field, BOOL scrollIn) {
  FieldMenu *m = (FieldMenu *)QJL_HeapAlloc(workHeap, sizeof(FieldMenu), TRUE);
  m->workHeap = (u16)workHeap;
  m->tempHeap = (u16)tempHeap;
  m->field = field;
  m->subscreen = subscreen;
  m->state = FIELD_MENU_START;
  GameData *gd = GSYS_GetGameData(Field_GetGameSystem(field));
  m->printer = Field_GetMsgBGSys(field);
  m->eventWork = GameData_GetEventWork(gd);
  m->playerInfo = GetGameDataPlayerInfo(gd);
  m->zoneId = Field_GetPlayerStateZoneID(field);
  m->keyMode = !GCTX_HIDIsUsingTouch();
  m->pulseTask = QJL_VBlankTCBAdd(PulseCursorTCB, m, PULSE_PRIORITY);
  m->printQueue = PrintQueue_CreateDefault(tempHeap);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(FIELD_MENU_ARCHIVE, tempHeap);
  m->type = (u8)FieldMenu_GetMenuType(gd, m->eventWork, m->zoneId);
  // The type indexes the item and screen tables, so one past the end falls back to 0 before either
  // is read.
  if (m->type >= FIELD_MENU_TYPES) m->type = 0;
  LoadResources(m, arc);
  LoadTexts(m, arc);
  if (arc) QJL_ArcToolFree(arc);
  QJL_BGSysSetBGEnabled(BACKDROP_LAYER, TRUE);
  if (scrollIn) {
    m->column = m->row = 0;
    m->current = SlotUnderCursor(m);
    PlaceCursor(m, m->current);
    m->scroll = FIELD_MENU_SCROLL_FULL;
    QJL_BGSysMoveBG(LAYER_BUTTONS, 3, -(s32)FIELD_MENU_SCROLL_FULL);
    QJL_BGSysMoveBG(LAYER_LABELS, 3, -((s32)FIELD_MENU_SCROLL_FULL + (s32)LABEL_OFFSET));
    ScrollActors(m);
  } else {
    FieldMenu_SetCursorItem(m, GameData_GetFieldMenuItem(gd) & 0xFF);
    // The current slot is not set yet on this path; the redraw mark makes the first input state
    // set it.
    m->redraw = 1;
    if (m->cursor) ClActor_SetVisible(m->cursor, m->keyMode);
  }
  WmIcon_SetScreen(FALSE, tempHeap);
  WmIcon_SetPos(240, 0);
  return m;
}

// Accepts null. Actors go before their unit, the unit before its renderer, and the shared
// resources after the actors that use them.
void FieldMenu_Free(FieldMenu *menu) {
  if (!menu) return;
  for (FieldMenuSlot &s : menu->slots) {
    if (s.label) BmpWin_Free(s.label);
    if (s.icon) ClActor_Delete(s.icon);
    if ((s32)s.iconChars >= 0 && s.iconChars != NO_RESOURCE) ClActSys_FreeChars(s.iconChars);
    if ((s32)s.iconCells >= 0 && s.iconCells != NO_RESOURCE) ClActSys_FreeCellAnims(s.iconCells);
  }
  // The field is resumed only after a cancel. After a choice, an application is to follow.
  if (menu->cancelled) FieldSubscreen_ResumeField(menu->subscreen, menu->tempHeap);
  if (menu->pulseTask) QJL_TCBRemove(menu->pulseTask);
  if (menu->cursor) ClActor_Delete(menu->cursor);
  if (menu->returnButton) ClActor_Delete(menu->returnButton);
  if (menu->unit) ClActUnit_Delete(menu->unit);
  if (menu->renderer) ClActRenderer_Delete(menu->renderer);
  if ((s32)menu->cursorPltt >= 0) ClActSys_FreePltt(menu->cursorPltt);
  if ((s32)menu->cursorChars >= 0) ClActSys_FreeChars(menu->cursorChars);
  if ((s32)menu->cursorCells >= 0) ClActSys_FreeCellAnims(menu->cursorCells);
  if ((s32)menu->barPltt >= 0) ClActSys_FreePltt(menu->barPltt);
  if ((s32)menu->barChars >= 0) ClActSys_FreeChars(menu->barChars);
  if ((s32)menu->barCells >= 0) ClActSys_FreeCellAnims(menu->barCells);
  // The label layer's scroll is set back to 0, as LoadResources and the scrolling had moved it.
  QJL_BGSysMoveBG(LAYER_LABELS, 3, 0);
  QJL_BGSysFreeFilledChar(LAYER_LABELS, 1, 0);
  QJL_BGSysReleaseBG(LAYER_FRAME);
  QJL_BGSysReleaseBG(LAYER_BUTTONS);
  QJL_BGSysReleaseBG(LAYER_LABELS);
  if (menu->printQueue) {
    PrintQueue_Clear(menu->printQueue);
    PrintQueue_Free(menu->printQueue);
  }
  QJL_HeapFree(menu);
}

// ---------------------------------------------------------------- per frame

void FieldMenu_Update_game(FieldMenu *m) {
  switch (m->state) {
  case FIELD_MENU_START:
    // The labels have to be printed before their characters are sent, or the windows would show up
    // blank.
    if (!PrintQueue_IsEmpty(m->printQueue)) break;
    FieldSubscreen_LoadBackdrop(m->subscreen, m->tempHeap);
    for (FieldMenuSlot &s : m->slots)
      if (s.label) BmpWin_FlushChar(s.label);
    // Scroll is nonzero here only when the menu was created with scrollIn. Otherwise it shows at
    // once and waits for the screen wipe.
    if (m->scroll != 0) {
      QJL_SndSEPlay(SE_OPEN);
      m->state = FIELD_MENU_SCROLL_IN;
    } else {
      ShowLayers(m);
      m->state = FIELD_MENU_WAIT_WIPE;
    }
    break;
  case FIELD_MENU_SCROLL_IN:
    // Takes whole steps while one fits and then lands on 0, so a distance that is no multiple of
    // the step can't go past it.
    if (m->scroll >= (s16)FIELD_MENU_SCROLL_STEP) {
      m->scroll = (s16)(m->scroll - FIELD_MENU_SCROLL_STEP);
      ScrollActors(m);
    } else {
      m->scroll = 0;
      ShowLayers(m);
      m->state = FIELD_MENU_INPUT;
    }
    m->scrollChanged = 1;
    break;
  case FIELD_MENU_WAIT_WIPE:
    if (!QJL_WipeIsFinished()) break;
    FieldSubscreen_LoadBackdrop(m->subscreen, m->tempHeap);
    m->state = FIELD_MENU_INPUT;
    break;
  case FIELD_MENU_INPUT:
    UpdateKeys(m);
    // If the keys have already confirmed or cancelled, a touch in the same frame must not change
    // that.
    if (m->state == FIELD_MENU_INPUT) UpdateTouch(m);
    UpdateCursor(m);
    break;
  case FIELD_MENU_CANCEL:
    if (!AnimEnded(m->returnButton)) break;
    for (u32 layer : {LAYER_BUTTONS, LAYER_LABELS, LAYER_FRAME, LAYER_BAR}) QJL_BGSysSetBGEnabled(layer, TRUE);
    m->state = FIELD_MENU_CLOSE;
    break;
  case FIELD_MENU_CLOSE:
    // Pressing A on the bottom row also ends here, although nothing was cancelled, and scrolls the
    // menu out like a cancel.
    if (m->cancelled || m->row == FIELD_MENU_BOTTOM_ROW) {
      QJL_SndSEPlay(SE_CLOSE);
      QJL_BGSysSetBGEnabled(LAYER_BAR, FALSE);
      if (m->returnButton) ClActor_SetVisible(m->returnButton, FALSE);
      m->state = FIELD_MENU_SCROLL_OUT;
    } else if (m->current && m->current->icon) {
      if (m->cursor) {
        PlaceCursor(m, m->current);
        ClActor_SetSequence(m->cursor, 1);
        // The cursor is shown even after touch use, since its sequence 1 is the sign of the
        // choice.
        ClActor_SetVisible(m->cursor, TRUE);
      }
      QJL_SndSEPlay(SE_DECIDE);
      m->state = FIELD_MENU_WAIT_CURSOR;
    } else {
      // Without an icon there is nothing to animate, so the choice is reported without a wait.
      m->state = FIELD_MENU_REPORT_CHOSEN;
    }
    break;
  case FIELD_MENU_WAIT_CURSOR:
    if (AnimEnded(m->cursor)) m->state = FIELD_MENU_REPORT_CHOSEN;
    break;
  case FIELD_MENU_REPORT_CANCEL:
    FieldSubscreen_SaveReturnSubscreen(m->subscreen, SUBSCREEN_RETURN_CANCELLED);
    m->state = FIELD_MENU_FINISHED;
    break;
  case FIELD_MENU_REPORT_CHOSEN:
    FieldSubscreen_SaveReturnSubscreen(m->subscreen, SUBSCREEN_RETURN_CHOSEN);
    m->state = FIELD_MENU_FINISHED;
    break;
  case FIELD_MENU_SCROLL_OUT:
    // The counterpart of scrolling in: whole steps, then exactly the full distance, after which
    // the cancel is reported.
    if (m->scroll <= (s16)(FIELD_MENU_SCROLL_FULL - FIELD_MENU_SCROLL_STEP)) {
      m->scroll = (s16)(m->scroll + FIELD_MENU_SCROLL_STEP);
      ScrollActors(m);
    } else {
      m->scroll = FIELD_MENU_SCROLL_FULL;
      m->state = FIELD_MENU_REPORT_CANCEL;
    }
    m->scrollChanged = 1;
    break;
  default: break;
  }
  // Has to run in every state, the start state above all, which waits for this queue to empty.
  PrintQueue_Main(m->printQueue);
}

void FieldMenu_Update(FieldMenu *menu) {
  if (!menu) return;
  FieldMenu_Update_game(menu);
  gZuraRizorMenu.open = menu->state == FIELD_MENU_INPUT;
  // Recorded after the update, so the pilot sees the cursor where this frame's input left it. The
  // stamp tells how recent the record is.
  const FieldMenuSlot *s = SlotUnderCursor(menu);
  gZuraRizorMenu.onSave = s->present && s->item == FIELD_MENU_ITEM_SAVE;
  gZuraRizorMenu.stamp = (s32)OS_GetVBlankCount();
}

// Moves the layers by request, apart from the update that changed the scroll. The mark keeps it
// idle while nothing moves.
void FieldMenu_UpdateScroll(FieldMenu *menu) {
  if (!menu || !menu->scrollChanged) return;
  QJL_BGSysMoveBGReq(LAYER_BUTTONS, 3, -menu->scroll);
  QJL_BGSysMoveBGReq(LAYER_LABELS, 3, -menu->scroll - (s32)LABEL_OFFSET);
  menu->scrollChanged = 0;
}

// Loads the bottom bar without needing a FieldMenu. If the archive or the screen can't be read,
// the rest is skipped.
void FieldMenu_LoadBar(HeapID tempHeap, BOOL scrollIn) {
  QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), tempHeap);
  if (ui) {
    QJL_G2DIOLoadArcVCLRDefault(ui, AppMenuCommon_GetBarBgPaletteFile(), G2DIO_PLTT_SUB_BG, BAR_BG_PLTT_OFFSET,
                                BAR_BG_PLTT_SIZE, tempHeap);
    QJL_BGSysLoadArcVCGRStatic(ui, AppMenuCommon_GetBarBgCharFile(), LAYER_BAR, BAR_CHAR, 0, FALSE, tempHeap);
    void *data = nullptr;
    void *file = QJL_G2DIOReadVSCRArc(ui, AppMenuCommon_GetBarScreenFile(), FALSE, &data, tempHeap);
    if (file) {
      const u8 *d = (const u8 *)data;
      // The size is put together byte by byte, low byte first, so neither alignment nor the host's
      // byte order matters.
      const u32 bytes = (u32)d[G2DIO_SCREEN_SIZE_AT] | (u32)d[G2DIO_SCREEN_SIZE_AT + 1] << 8 |
                        (u32)d[G2DIO_SCREEN_SIZE_AT + 2] << 16 | (u32)d[G2DIO_SCREEN_SIZE_AT + 3] << 24;
      // A full screen is 32 * 24 entries of 2 bytes, 1536 in all. The copy below reads up to its
      // end, so a shorter one is refused.
      if (bytes < SCREEN_ENTRIES * 2) {
        std::fprintf(stderr, "qzport: the bar's screen (UI archive, member %u) is shorter than 32 x 24; not loaded\n",
                     (unsigned)AppMenuCommon_GetBarScreenFile());
      } else {
        const u8 *src = d + G2DIO_SCREEN_ENTRIES_AT;
        u16 rows[BAR_ROWS * 32];
        for (u32 i = 0; i < BAR_ROWS * 32; i++) {
          // The first entry copied lies at 21 * 32 * 2 = 1344 bytes.
          const u32 at = (BAR_FIRST_ROW * 32 + i) * 2;
          const u32 e = (u32)src[at] | (u32)src[at + 1] << 8;
          // The bar's characters are loaded from 128 on, so each entry is shifted by that much:
          // character 5 becomes 133. 0x3000 selects palette 3.
          rows[i] = (u16)((e + BAR_CHAR) | 0x3000);
        }
        QJL_BGSysLoadScrArea(LAYER_BAR, 0, BAR_FIRST_ROW, 32, BAR_ROWS, rows, 0, 0, 32, BAR_ROWS);
        QJL_BGSysQueueScrLoad(LAYER_BAR);
      }
      QJL_HeapFree(file);
    }
    QJL_ArcToolFree(ui);
  }
  // When the menu scrolls in, the bar stays hidden until ShowLayers turns it on at the end.
  if (scrollIn) QJL_BGSysSetBGEnabled(LAYER_BAR, FALSE);
}

// Moves the cursor to the slot holding the item and leaves it alone if none does. The search goes
// on after a match, so of two slots with the same item the later one wins.
void FieldMenu_SetCursorItem(FieldMenu *menu, u32 item) {
  if (!menu) return;
  for (u32 i = 0; i < FIELD_MENU_SLOTS; i++) {
    const FieldMenuSlot &s = menu->slots[i];
    if (!s.present || s.item != item) continue;
    menu->column = (u8)(i & 1);
    menu->row = (u8)(i / 2);
    menu->redraw = 1;
    if (menu->cursor) ClActor_SetPos(menu->cursor, s.cursorX, s.cursorY);
  }
}

// 0 also stands for no menu or no current slot, so a caller can't tell these from an item numbered
// 0.
u32 FieldMenu_GetSelectedItem(FieldMenu *menu) { return menu && menu->current ? menu->current->item : 0; }

} // namespace QZ_NS
