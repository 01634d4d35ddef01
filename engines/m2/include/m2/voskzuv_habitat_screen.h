// The creature index's habitat screen: one place at a time, its creatures
// in a grid of icons with seen and caught marks, three type tabs, season
// and place arrows, the region map above, and the stamps it awards.
#pragma once
#include "base/qz_types.h"
#include "m2/bg_sys.h"
#include "m2/bmp_menu_list.h"
#include "m2/heap.h"
#include "m2/key_cursor.h"
#include "m2/proc.h"
#include "m2/voskzuv_app.h"

namespace QZ_NS {

// Runs the place-by-place view as a numbered state machine on top of a separate drawing module.
// VoskzuvHabitatWork holds the logic's state and embeds VoskzuvHabitatGraphic, which holds the
// sprites, windows, palettes and outstanding drawing requests. A sequence hands over through
// VoskzuvHabitat_SetSequence, which carries a request for the next one to read. Icons, prints and
// palette changes are asked for first and polled afterwards, so a sequence that depends on them
// has to wait until the matching query reports them finished.
struct BlinkPalAnm;
struct BmpWin;
struct ClActUnit;
struct ClActor;
struct GameData;
struct PaletteFade;
struct PrintQueue;
struct PrintStream;
struct QJL_ArcTool;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_TCB;
struct QJL_TCBExMgr;
struct QJL_WordSet;
struct TownMapData;
struct VoskZuvSave;
struct VoskzuvHabitatSave;

enum : u32 {
  VOSKZUV_HABITAT_HEAP = 165,
  // 0x60000 is 393216 bytes, or 384 KiB.
  VOSKZUV_HABITAT_HEAP_SIZE = 0x60000,
  VOSKZUV_HABITAT_GRID = 30,
  // 30 cells in 5 columns make 6 rows.
  VOSKZUV_HABITAT_COLUMNS = 5,
  // Covers the fixed roles 0 to 17 and then one mark for each grid cell: 18 + 30 = 48. A larger
  // grid or a new role before the marks changes this sum.
  VOSKZUV_HABITAT_ACTORS = 48,
  VOSKZUV_HABITAT_UNIT_ACTORS = 94,
  VOSKZUV_HABITAT_TOWN_PLACES = 85,
  VOSKZUV_HABITAT_SEQUENCES = 13,
  VOSKZUV_HABITAT_WINDOWS = 3,
  VOSKZUV_HABITAT_LIST_RECTS = 30,
  VOSKZUV_HABITAT_CURSOR_RECTS = 22,
  VOSKZUV_HABITAT_CLASSES = 7,
};

// Sequences in table order.
enum : u32 {
  // These values index the sequence table, so the enum and the table must change together. INIT at
  // 0 to ALL_COMPLETE at 12 gives the 13 of VOSKZUV_HABITAT_SEQUENCES.
  VOSKZUV_HABITAT_SEQ_INIT = 0,
  VOSKZUV_HABITAT_SEQ_FADE_IN,
  VOSKZUV_HABITAT_SEQ_FADE_OUT,
  VOSKZUV_HABITAT_SEQ_LIST,
  VOSKZUV_HABITAT_SEQ_LEAVE_CURSOR,
  VOSKZUV_HABITAT_SEQ_CHANGE_SEASON,
  VOSKZUV_HABITAT_SEQ_CHANGE_AREA,
  VOSKZUV_HABITAT_SEQ_CHANGE_TYPE,
  VOSKZUV_HABITAT_SEQ_CURSOR,
  VOSKZUV_HABITAT_SEQ_MOVE_CURSOR,
  VOSKZUV_HABITAT_SEQ_AWARD,
  VOSKZUV_HABITAT_SEQ_BUTTON,
  VOSKZUV_HABITAT_SEQ_ALL_COMPLETE,
};

// Requests handed over with a sequence change.
enum : s32 {
  VOSKZUV_HABITAT_REQ_LEFT = 0,
  VOSKZUV_HABITAT_REQ_RIGHT = 1,
  VOSKZUV_HABITAT_REQ_UP = 2,
  VOSKZUV_HABITAT_REQ_DOWN = 3,
  VOSKZUV_HABITAT_REQ_KEY_A = 4,
  VOSKZUV_HABITAT_REQ_BACK = 5,
  VOSKZUV_HABITAT_REQ_CLOSE = 6,
  VOSKZUV_HABITAT_REQ_TOUCH_CURSOR = 7,
  VOSKZUV_HABITAT_REQ_TOUCH_LIST = 8,
  VOSKZUV_HABITAT_REQ_CHOOSE = 9,
  // No request is 10, not 0: a zero-filled request would read as LEFT, so the field has to be set
  // explicitly.
  VOSKZUV_HABITAT_REQ_NONE = 10,
  VOSKZUV_HABITAT_REQ_TAB = 11,
};

// Awards being presented.
enum : u32 {
  VOSKZUV_HABITAT_AWARD_NONE = 0,
  VOSKZUV_HABITAT_AWARD_SEEN = 1,
  VOSKZUV_HABITAT_AWARD_CAUGHT = 2,
  VOSKZUV_HABITAT_AWARD_PLACE = 3,
};

// The actor table's roles.
enum : u32 {
  VOSKZUV_HABITAT_ACT_SEASON_LEFT = 0,
  VOSKZUV_HABITAT_ACT_SEASON_RIGHT = 1,
  VOSKZUV_HABITAT_ACT_STAMP = 2,
  VOSKZUV_HABITAT_ACT_PLAYER = 3,
  VOSKZUV_HABITAT_ACT_HIGHLIGHT = 4,
  VOSKZUV_HABITAT_ACT_CHOOSE = 5,
  // The next role starts at 9, which leaves the three slots 6, 7 and 8 for the new marks.
  VOSKZUV_HABITAT_ACT_NEW_MARK = 6,
  // First of the three type tabs, in slots 9 to 11; tab 2 is slot 9 + 2 = 11.
  VOSKZUV_HABITAT_ACT_TAB = 9,
  VOSKZUV_HABITAT_ACT_PLACE_UP = 12,
  VOSKZUV_HABITAT_ACT_PLACE_DOWN = 13,
  VOSKZUV_HABITAT_ACT_SHORTCUT = 14,
  VOSKZUV_HABITAT_ACT_CLOSE = 15,
  VOSKZUV_HABITAT_ACT_BACK = 16,
  VOSKZUV_HABITAT_ACT_ORNAMENT = 17,
  // First of the 30 grid marks: cell n uses slot 18 + n, so cell 29 uses slot 47, the last one in
  // the table.
  VOSKZUV_HABITAT_ACT_MARK = 18,
};

// Cell palettes and marks.
enum : u32 { VOSKZUV_HABITAT_CELL_CURSOR = 0, VOSKZUV_HABITAT_CELL_NORMAL = 1, VOSKZUV_HABITAT_CELL_EMPTY = 2 };
// Zero means caught, so a cell without a mark must be given HIDDEN; clearing the value does not
// hide it.
enum : u32 { VOSKZUV_HABITAT_MARK_CAUGHT = 0, VOSKZUV_HABITAT_MARK_SEEN = 1, VOSKZUV_HABITAT_MARK_HIDDEN = 2 };
// Message printer states.
enum : u32 { VOSKZUV_HABITAT_MSG_PRINTING = 0, VOSKZUV_HABITAT_MSG_WAITING = 1, VOSKZUV_HABITAT_MSG_DONE = 2 };
// Town-map places on the upper map.
enum : u32 { VOSKZUV_HABITAT_PLACE_NONE = 0, VOSKZUV_HABITAT_PLACE_UNREVEALED = 1, VOSKZUV_HABITAT_PLACE_SHOWN = 2 };

// The VRAM banks, the display mode and the eight layers' headers.
struct VoskzuvHabitatVRAMConfig {
  QJL_BGSysVRAMBanks banks;
  QJL_BGSysLCDConfig lcd;
  QJL_BGSysHeader frames[8];
};

// One row of `sVoskzuvHabitatAreas`.
struct VoskzuvHabitatAreaRow {
  // Signed, unlike zone, so a row can hold a negative value here.
  s16 flag;
  u16 zone;
  u8 member;
  // Fills the fifth-byte gap explicitly: 2 + 2 + 1 + 1 = 6, the stride the assert below checks.
  u8 pad;
};
static_assert(sizeof(VoskzuvHabitatAreaRow) == 6, "a habitat area row");

struct VoskzuvHabitatResSet {
  // Three resource numbers, not pointers, that together describe what a sprite is built from.
  s32 chars, pltt, cells;
};

struct VoskzuvHabitatIconRequest {
  // One request slot exists per grid cell, so a cell can have only a single icon outstanding at a
  // time.
  u32 pending, species, form, sex;
};

struct VoskzuvHabitatPrintWindow {
  BmpWin *window;
  u32 pending;
};

struct VoskzuvHabitatPlace {
  // Uses the NONE, UNREVEALED and SHOWN values; a zero-filled entry therefore counts as NONE.
  u32 state;
  ClActor *actor;
};

struct VoskzuvHabitatGraphic {
  GameData *gameData;
  PaletteFade *paletteFade;
  u32 blinkStopped;
  BlinkPalAnm *cellBlink, *spriteBlink;
  ClActUnit *actorUnit;
  // Characters are kept per cell, while the palette and cell resources below are single and serve
  // the whole grid. Replacing one creature's icon thus concerns only that cell's characters.
  s32 iconChars[VOSKZUV_HABITAT_GRID];
  s32 iconPltt, iconCells;
  ClActor *icons[VOSKZUV_HABITAT_GRID];
  QJL_ArcTool *iconArchive;
  VoskzuvHabitatIconRequest iconRequests[VOSKZUV_HABITAT_GRID];
  VoskzuvHabitatResSet buttons;
  ClActor *actors[VOSKZUV_HABITAT_ACTORS];
  VoskzuvHabitatResSet markers, touchBar, highlight;
  VoskzuvHabitatPrintWindow printWindows[VOSKZUV_HABITAT_WINDOWS];
  QJL_Font *font;
  PrintQueue *printQueue;
  AppPrintsysCommon messageInput;
  QJL_TCBExMgr *taskManager;
  PrintStream *printer;
  QJL_StrBuf *messageText;
  s32 backgroundCounter;
  TownMapData *townMap;
  s32 glowLevel;
  // Being u16, the angle wraps from 65535 to 0 by itself, so it can be advanced forever without a
  // range check.
  u16 glowAngle;
  KeyCursor *keyCursor;
  u32 cursorWanted;
  u32 paletteRequest, paletteType;
  u32 printed;
  // Indexed by town-map place, 0 to 84, which is a different numbering from the 70 places of the
  // habitat record.
  VoskzuvHabitatPlace places[VOSKZUV_HABITAT_TOWN_PLACES];
};

struct VoskzuvHabitatWork {
  u32 end;
  u32 sequence;
  // Progress inside the current sequence, which lets one sequence function spread its work over
  // several calls.
  u32 step;
  VoskzuvHabitatParam *param;
  // Embedded by value, so the drawing state lives and dies with this structure and needs no
  // allocation of its own.
  VoskzuvHabitatGraphic graphics;
  QJL_MsgData *messages;
  QJL_TCB *vblankTask;
  s32 cursorShown;
  s32 cursor;
  s32 touched;
  s32 areaCount;
  s32 shownCount;
  s32 area;
  // Signed 32-bit here but u8 in the habitat record, as is type below; a value such as -1 would
  // come back from the record as 255.
  s32 season;
  s32 type;
  QJL_WordSet *wordSet;
  u32 award;
  u32 typeAvailable[VOSKZUV_HABITAT_TYPES];
  // Parallel to the graphics' icons and marks: the same cell number 0 to 29 selects the entry in
  // each.
  u32 gridSpecies[VOSKZUV_HABITAT_GRID];
  s32 request;
  VoskZuvSave *index;
  VoskzuvHabitatSave *habitatSave;
  s32 lowerOffset, upperOffset;
  u32 chosenType;
  s32 awardFrames;
  u32 nothingHere;
};

// Returns nothing, so a sequence reports its successor through VoskzuvHabitat_SetSequence.
typedef void (*VoskzuvHabitatSeqFunc)(VoskzuvHabitatWork *work);

int VoskzuvHabitat_ProcInit(QJL_Proc *proc, int *seq, void *param, void *work);
int VoskzuvHabitat_ProcMain(QJL_Proc *proc, int *seq, void *param, void *work);
int VoskzuvHabitat_ProcEnd(QJL_Proc *proc, int *seq, void *param, void *work);
void VoskzuvHabitat_SetSequence(VoskzuvHabitatWork *work, u32 sequence, s32 request);
// Turns a zone number into a habitat index; the record's place functions need an index below 70,
// not the zone itself.
u32 VoskzuvHabitat_GetHabitatIndex(u32 zone);
u32 VoskzuvHabitat_GetAward(VoskzuvHabitatWork *work);

// The drawing module.
void VoskzuvHabitatGraphic_Init(VoskzuvHabitatGraphic *g, GameData *gameData);
void VoskzuvHabitatGraphic_Main(VoskzuvHabitatGraphic *g);
void VoskzuvHabitatGraphic_VBlank(VoskzuvHabitatGraphic *g);
void VoskzuvHabitatGraphic_Exit(VoskzuvHabitatGraphic *g);
void VoskzuvHabitatGraphic_StartFade(VoskzuvHabitatGraphic *g, u8 from, u8 to);
u32 VoskzuvHabitatGraphic_IsFading(VoskzuvHabitatGraphic *g);
u32 VoskzuvHabitatGraphic_IsPrinted(VoskzuvHabitatGraphic *g);
void VoskzuvHabitatGraphic_Print(VoskzuvHabitatGraphic *g, u32 window, const QJL_StrBuf *text, s32 x, s32 y, u32 w,
                                 u32 h, u16 colour);
void VoskzuvHabitatGraphic_ClearArea(VoskzuvHabitatGraphic *g, u32 window, s32 x, s32 y, u32 w, u32 h);
void VoskzuvHabitatGraphic_FillWindow(VoskzuvHabitatGraphic *g, u32 window, u8 colour);
// The index is a slot of the 48-entry actor table, such as ACT_TAB + 1 = 10; the grid icons are in
// a separate array and cannot be reached this way.
ClActor *VoskzuvHabitatGraphic_GetActor(VoskzuvHabitatGraphic *g, u32 index);
void VoskzuvHabitatGraphic_SetTab(VoskzuvHabitatGraphic *g, u32 tab, u32 state);
// The cell number comes last here, whereas the other icon calls take it right after g. All four
// values are u32, so a swapped order still compiles.
void VoskzuvHabitatGraphic_RequestIcon(VoskzuvHabitatGraphic *g, u32 species, u32 form, u32 sex, u32 n);
u32 VoskzuvHabitatGraphic_AreIconsLoaded(VoskzuvHabitatGraphic *g);
void VoskzuvHabitatGraphic_AnimateIcon(VoskzuvHabitatGraphic *g, u32 n, BOOL on);
void VoskzuvHabitatGraphic_SetIconVisible(VoskzuvHabitatGraphic *g, u32 n, BOOL visible);
void VoskzuvHabitatGraphic_SetCellPalette(VoskzuvHabitatGraphic *g, u32 n, u32 kind);
void VoskzuvHabitatGraphic_SetMark(VoskzuvHabitatGraphic *g, u32 n, u32 kind);
void VoskzuvHabitatGraphic_SetArea(VoskzuvHabitatGraphic *g, u32 zone);
void VoskzuvHabitatGraphic_UpdatePlayerMarker(VoskzuvHabitatGraphic *g);
void VoskzuvHabitatGraphic_StartActorAnim(VoskzuvHabitatGraphic *g, u32 index, u32 animation);
void VoskzuvHabitatGraphic_Scroll(VoskzuvHabitatGraphic *g, s32 delta, u32 which);
void VoskzuvHabitatGraphic_RequestPalette(VoskzuvHabitatGraphic *g, u32 type);
u32 VoskzuvHabitatGraphic_IsPaletteRequested(VoskzuvHabitatGraphic *g);
void VoskzuvHabitatGraphic_SetBlinkStopped(VoskzuvHabitatGraphic *g, u32 stopped);
void VoskzuvHabitatGraphic_SetNewMarksVisible(VoskzuvHabitatGraphic *g, BOOL visible);
void VoskzuvHabitatGraphic_CreateMessageWindow(VoskzuvHabitatGraphic *g, u32 row, u32 height);
void VoskzuvHabitatGraphic_StartMessage(VoskzuvHabitatGraphic *g, const QJL_StrBuf *text);
// PRINTING is 0 and both WAITING and DONE are nonzero, so compare with DONE; a plain truth test
// would also accept a message that waits for the player.
u32 VoskzuvHabitatGraphic_GetMessageState(VoskzuvHabitatGraphic *g);
void VoskzuvHabitatGraphic_WaitMessage(VoskzuvHabitatGraphic *g);
void VoskzuvHabitatGraphic_CloseMessage(VoskzuvHabitatGraphic *g);
// Takes no graphics object: the position is worked out from the cell number, 0 to 29, and handed
// back through the two pointers.
void VoskzuvHabitatGraphic_GetCellPos(u32 n, s16 *x, s16 *y);
BOOL VoskzuvHabitatGraphic_IsActorAnimating(VoskzuvHabitatGraphic *g, u32 index);

} // namespace QZ_NS
