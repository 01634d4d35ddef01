// The film battle's two lower-screen screens: the scenario (the movie's
// summary, script and cast pages) and the choice of a line. The battle view
// core fills their records and polls the finished flag; each runs as one
// task of the battle effect system's task manager and frees itself.
#pragma once
#include "base/qz_types.h"
#include "m2/btlv_core.h"
#include "m2/bg_sys.h"
#include "m2/heap.h"

namespace QZ_NS {

// The header only handles these types through pointers, so declarations are enough and including
// it doesn't pull in their definitions.
struct BmpWin;
struct ClActUnit;
struct ClActor;
struct PaletteFade;
struct PrintQueue;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_TCB;
struct QJL_TCBExMgr;
struct QJL_WordSet;

enum : u32 {
  // The window array is reused by the pages, whose setup tables have 9, 10 and 13 rows. It has to
  // stay at least as long as the longest of them.
  BSCN_WINDOWS = 14,
  // Six type icons, six creature icons, four cursor corners and five buttons: 6 + 6 + 4 + 5 = 21.
  // The last handle is the marker, 16 + 4 = 20, so adding an actor to a group moves the start of
  // the groups after it and this total.
  BSCN_ACTORS = 21,
  BSCN_PALETTES = 4,
  BSCN_CHARS = 14,
  BSCN_CELLS = 4,
  BSCN_CAST = 6,
  BSCN_POSITIONS = 80,  // 40 points, x then y
  BSCN_SCRIPT_LINES = 20,
  // Three pages with an init, an update and an exit function each, 3 * 3 = 9.
  BSCN_PAGE_FUNCS = 9,
  BSCN_LABELS = 14,
  BSCN_MSG_COMMON = 0,
  BSCN_MSG_SCRIPT = 1,
  BSCN_TASK_PRIORITY = 100,
};

// Actor handles: type icons, creature icons, cursor corners, buttons.
enum : u32 {
  BSCN_ACT_TYPE = 0,
  BSCN_ACT_ICON = 6,
  BSCN_ACT_CURSOR = 12,
  BSCN_ACT_BUTTON = 16,
  // The buttons, from BSCN_ACT_BUTTON.
  BSCN_BTN_LEFT = 0,
  BSCN_BTN_RIGHT = 1,
  BSCN_BTN_BACK = 2,
  BSCN_BTN_PANEL = 3,
  BSCN_BTN_MARKER = 4,
};
// Group numbers, not handles. The groups start at handles 0, 6, 12 and 16 in the same order, so a
// group number must not be used directly as an index into the actors.
enum : u32 { BSCN_GROUP_TYPE = 0, BSCN_GROUP_ICON = 1, BSCN_GROUP_CURSOR = 2, BSCN_GROUP_BUTTON = 3 };
enum : u32 { BSCN_PAGE_SUMMARY = 0, BSCN_PAGE_SCRIPT = 1, BSCN_PAGE_CAST = 2 };
// The numbers rise from build to end and leave gaps. The choice screen uses the same values and
// puts its flash, 110, between input and fade.
enum : u32 { BSCN_STEP_BUILD = 0, BSCN_STEP_WIPE = 10, BSCN_STEP_PAGES = 100, BSCN_STEP_FADE = 200, BSCN_STEP_END = 10000 };

enum : u32 {
  BSCN_SUMMARY_BUILT = 0x1,
  BSCN_DRESS_PENDING = 0x4,
  BSCN_SKIP_INPUT = 0x8,
  BSCN_KEY_MODE = 0x400,
  BSCN_CLOSED_BY_KEY = 0x800,
  // From here on each left flag has its right counterpart one bit higher, in step with
  // BSCN_BTN_LEFT 0 and BSCN_BTN_RIGHT 1: 0x10000 << 1 is 0x20000. Keep the pairs adjacent when
  // adding flags.
  BSCN_LEFT_AT_LIMIT = 0x10000,
  BSCN_RIGHT_AT_LIMIT = 0x20000,
  BSCN_LEFT_REFRESH = 0x40000,
  BSCN_RIGHT_REFRESH = 0x80000,
  BSCN_LEFT_DISABLED = 0x100000,
  BSCN_RIGHT_DISABLED = 0x200000,
};

struct BScenarioWindow {
  BmpWin *win;
  u8 pending;  // its characters wait to go up
};

struct BScenarioCastEntry {
  s32 species, sex, level, item, ability, type1, type2;
  // Parallel to moveTypes: entry k of both arrays describes the same move, so they have to be
  // filled and reordered together.
  s32 moves[4];
  s32 moveTypes[4];
};

struct BScenarioWork {
  // The caller's own record, not a copy. The battle view core polls its finished flag, so it must
  // outlive the task.
  BScenarioParam *param;
  QJL_TCBExMgr *tasks;
  PaletteFade *fade;  // the effect system's, borrowed
  // Released along with the screen, unlike the fade above, which has to be left to the effect
  // system.
  QJL_Font *font;     // the screen's own
  PrintQueue *queue;
  BScenarioWindow windows[BSCN_WINDOWS];
  // Indexed by BSCN_MSG_COMMON and BSCN_MSG_SCRIPT.
  QJL_MsgData *msg[2];
  QJL_WordSet *words;
  ClActUnit *unit;
  ClActor *actors[BSCN_ACTORS];
  s32 palettes[BSCN_PALETTES];
  s32 chars[BSCN_CHARS];
  s32 cells[BSCN_CELLS];
  u32 step;
  u32 pageIndex;
  s32 nextPage;
  u32 flags;
  u32 subStep;
  u32 pageKind;
  u32 flashFlags;
  u32 flashStep;
  u32 flashKind;
  u32 windowMapMask;
  u32 movieNumber;
  // Each page has a cursor word of its own, here and in scriptCursor and castCursor, so moving on
  // one page leaves the others' values alone.
  u32 summaryCursor;
  u32 scriptPage;
  u32 lineCount;
  u32 scriptCursor;
  // Selects an entry of cast, so it has to stay below partyCount, which in turn can't exceed
  // BSCN_CAST. With a party of three the valid values are 0 to 2.
  u32 castIndex;
  u32 partyCount;
  u32 castCursor;
  s16 flashCounter;
  u16 flashSpare;
  s16 *positions;
  BScenarioCastEntry cast[BSCN_CAST];
  QJL_TCB *task;
};

// The page program's functions, in program order.
typedef void (*BScenarioPageFunc)(BScenarioWork *w);

// ---- the screen (its flow, pages and input)
void BScenarioMain_Start(BScenarioParam *param);
// The work arrives untyped. The task has to be created with a BScenarioWork, since nothing checks
// the conversion.
void BScenarioMain_Task(QJL_TCB *task, void *work);
void BScenarioMain_Step(BScenarioWork *w);
BOOL BScenarioMain_Finish(BScenarioWork *w);
void BScenarioMain_Init(BScenarioWork *w);
void BScenarioMain_CountScriptLines(BScenarioWork *w);
void BScenarioMain_InitScriptPage(BScenarioWork *w);
BOOL BScenarioMain_UpdatePage(BScenarioWork *w);
void BScenarioMain_SummaryInit(BScenarioWork *w);
void BScenarioMain_SummaryUpdate(BScenarioWork *w);
void BScenarioMain_SummaryExit(BScenarioWork *w);
void BScenarioMain_ScriptInit(BScenarioWork *w);
void BScenarioMain_ScriptUpdate(BScenarioWork *w);
void BScenarioMain_ScriptExit(BScenarioWork *w);
void BScenarioMain_CastInit(BScenarioWork *w);
void BScenarioMain_CastUpdate(BScenarioWork *w);
void BScenarioMain_CastExit(BScenarioWork *w);
void BScenarioMain_SummaryInput(BScenarioWork *w);
void BScenarioMain_ScriptInput(BScenarioWork *w);
void BScenarioMain_CastInput(BScenarioWork *w);
void BScenarioMain_PrintScript(BScenarioWork *w, BOOL whole);
void BScenarioMain_PrintSummary(BScenarioWork *w);
void BScenarioMain_PrintLabels(BScenarioWork *w, u32 page);
void BScenarioMain_PrintCast(BScenarioWork *w, BOOL whole);
void BScenarioMain_UpdateCastActors(BScenarioWork *w);
void BScenarioMain_ApplyPage(BScenarioWork *w);
void BScenarioMain_InitPalettes(BScenarioWork *w);
u32 BScenarioMain_GetPageCount(const BScenarioWork *w);

// ---- its drawing
void BScenarioMain_InitBG(const QJL_BGSysLCDConfig *display, const QJL_BGSysHeader *headers);
void BScenarioMain_FreeBG(void);
void BScenarioGraphic_LoadBG(BScenarioWork *w);
void BScenarioGraphic_ScrollBG(BScenarioWork *w, u32 page);
void BScenarioGraphic_CreateWindows(BScenarioWork *w, u32 page);
// There is one window array for all pages, so the old page's windows must be freed before the next
// page's are created, or their pointers are overwritten and lost.
void BScenarioGraphic_FreeWindows(BScenarioWork *w);
void BScenarioGraphic_Print(BScenarioWork *w, u32 window, s32 x, s32 y, const QJL_StrBuf *text, u32 align, u16 colour,
                            BOOL ownFont, BOOL keep);
void BScenarioGraphic_ClearWindow(BScenarioWork *w, u32 window);
void BScenarioGraphic_PrintNumber(BScenarioWork *w, u32 window, s32 x, s32 y, s32 value, u32 digits, u32 align,
                                  BOOL ownFont);
void BScenarioGraphic_UpdatePrint(BScenarioWork *w);
s32 BScenarioGraphic_GetTouched(BScenarioWork *w, u32 page);
void BScenarioGraphic_SetTypeIcon(BScenarioWork *w, u32 actor, u32 unused, u32 type);
void BScenarioGraphic_SetIconPalette(BScenarioWork *w, u32 i, u32 species, u32 sex);
void BScenarioGraphic_InitActors(BScenarioWork *w);
// Both tables come as flat pointers without their row width. Only setupCount tells where the
// setups end, so it must match the table passed.
void BScenarioGraphic_CreateActors(BScenarioWork *w, const u8 *setups, u32 setupCount, const s16 *resource);
void BScenarioGraphic_FreeActors(BScenarioWork *w);
// The index counts within the group. Cursor corner 3 is handle 12 + 3 = 15; an index of 4 would
// already land on the first button, 16.
void BScenarioGraphic_SetActorVisible(BScenarioWork *w, u32 group, u32 index, BOOL on);
void BScenarioGraphic_UpdateCursor(BScenarioWork *w, BOOL visible, u32 page, u32 cursor);
void BScenarioGraphic_SetCursor(BScenarioWork *w, BOOL visible, s32 place);
void BScenarioGraphic_SetButtonsVisible(BScenarioWork *w, u32 page);
void BScenarioGraphic_SetButtonAnim(BScenarioWork *w, u32 button, u32 sequence);
BOOL BScenarioGraphic_IsButtonAnimating(BScenarioWork *w, u32 button);
void BScenarioGraphic_StartFlash(BScenarioWork *w, u32 kind);
void BScenarioGraphic_UpdateFlash(BScenarioWork *w);
BOOL BScenarioGraphic_IsFlashing(const BScenarioWork *w);
void BScenarioGraphic_SetPlateVisible(BScenarioWork *w, u32 page);
void BScenarioGraphic_SetMarker(BScenarioWork *w, u32 row, u32 unused, BOOL show);
// Here n counts single values, not points. Point k has its x at 2k and its y at 2k + 1, so point 3
// is read with 6 and 7, and n must stay below BSCN_POSITIONS.
s16 BScenarioGraphic_GetPosition(const BScenarioWork *w, u32 n);

// A touch table read to its end mark or to max entries, whichever is first.
s32 BScenarioGraphic_HitRects(const u8 *rects, u32 max);

// ---- the scenario screen's ROM tables
extern s16 sBScenarioSummaryMessages[4];
extern s16 sBScenarioLabelMessages[16];
// The label tables differ in length, six rows for the summary and cast pages but four for the
// script page, so a loop needs the bound of its own page's table.
extern u16 sBScenarioSummaryLabels[6][4];
extern u16 sBScenarioScriptLabels[4][4];
extern u16 sBScenarioCastLabels[6][4];
extern s16 sBScenarioScriptMessages[2];
extern s16 sBScenarioScriptWindowIndices[5];
extern s16 sBScenarioCastMessages[11];
extern u8 sBScenarioGraphicSeries[41];
extern u8 sBScenarioSeries[42];
extern s16 sBScenarioSeriesPalettes[4];
extern u8 sBScenarioPaletteLoads[5][4];
extern u8 sBScenarioCharLoads[2][4];
extern u8 sBScenarioScreenLoads[2][4];
extern u8 sBScenarioSummaryWindows[9][6];
extern u8 sBScenarioScriptWindows[10][6];
extern u8 sBScenarioCastWindows[13][6];
// Four rows here but five for the other two pages. The max given to BScenarioGraphic_HitRects must
// not exceed the table's rows unless an end mark stops the reading earlier.
extern u8 sBScenarioSummaryTouchRects[4][4];
extern u8 sBScenarioScriptTouchRects[5][4];
extern u8 sBScenarioCastTouchRects[5][4];
extern s16 sBScenarioCursorPlaces[3][4];
extern s16 sBScenarioCursorPositions[5][4];
extern s16 sBScenarioButtonsVisible[3][4];
extern s16 sBScenarioScrolls[3][2];
extern s16 sBScenarioFlashRects[4][4];
extern u16 sBScenarioFlashPalettes[4][2];
extern s16 sBScenarioFlashSteps[4][2];
extern s16 sBScenarioMarkerPositions[2];
extern QJL_BGSysLCDConfig sBScenarioDisplay;
extern QJL_BGSysHeader sBScenarioFrameHeaders[4];

// ---- the choice screen

enum : u32 {
  BCHC_WINDOWS = 14,
  BCHC_CORNERS = 4,
  // The three cursor tables have 2 + 3 + 4 = 9 rows; four corners for each make 36 points, and x
  // and y make 72 values.
  BCHC_POSITIONS = 72,  // 36 points
  // One layout for each of two, three and four choices. Four choices give layout 4 - 2 = 2 and
  // belong to the tables ending in 4. Fewer than two must not get this far, because the unsigned
  // subtraction would wrap to a huge index.
  BCHC_LAYOUTS = 3,
  BCHC_MAX_CHOICES = 4,
};
enum : u32 { BCHC_STEP_BUILD = 0, BCHC_STEP_WIPE = 10, BCHC_STEP_INPUT = 100, BCHC_STEP_FLASH = 110,
             BCHC_STEP_FADE = 200, BCHC_STEP_END = 10000 };
// These bits don't match the scenario screen's: 0x8 is flashing here but BSCN_SKIP_INPUT there, so
// the two sets can't be mixed.
enum : u32 { BCHC_SKIP_INPUT = 0x1, BCHC_KEY_MODE = 0x2, BCHC_PICKED_BY_KEY = 0x4, BCHC_FLASHING = 0x8 };

struct BChoiceWork {
  BChoiceParam *param;
  QJL_TCBExMgr *tasks;
  PaletteFade *fade;  // borrowed
  PrintQueue *queue;
  BScenarioWindow windows[BCHC_WINDOWS];
  u32 built;
  ClActUnit *unit;
  ClActor *corners[BCHC_CORNERS];
  s32 palette, chars, cells;
  u32 step;
  u32 flags;
  u32 layout;  // choice count - 2
  s32 picked;
  u32 cursor;
  u32 flashStep;
  s16 flashCounter;
  u16 flashSpare;
  s16 *positions;
  u16 highlight;
  QJL_TCB *task;
};

void BChoiceMain_Start(BChoiceParam *param);
void BChoiceMain_Task(QJL_TCB *task, void *work);
void BChoiceMain_Step(BChoiceWork *w);
BOOL BChoiceMain_Finish(BChoiceWork *w);
void BChoiceMain_Init(BChoiceWork *w);
BOOL BChoiceMain_ReadInput(BChoiceWork *w);
void BChoiceMain_StartFlash(BChoiceWork *w);
void BChoiceMain_UpdateFlash(BChoiceWork *w);
// The choice runs from 0 to layout + 1; layout 1 has three choices, 0 to 2.
void BChoiceMain_SetChoicePalette(BChoiceWork *w, u32 choice, u32 palette);
void BChoiceMain_UpdatePrint(BChoiceWork *w);
void BChoiceMain_PlaceCursor(BChoiceWork *w);

extern u8 sBChoicePaletteLoads[2][4];
extern u8 sBChoiceCharLoads[3][4];
extern u8 sBChoiceScreenLoads2[3][4];
extern u8 sBChoiceScreenLoads3[3][4];
extern u8 sBChoiceScreenLoads4[3][4];
extern u8 sBChoiceWindowSetups2[5][6];
extern u8 sBChoiceWindowSetups3[5][6];
extern u8 sBChoiceWindowSetups4[5][6];
// The touch tables have five rows whatever the number of choices, so their length doesn't tell how
// many choices there are.
extern u8 sBChoiceTouchRects2[5][4];
extern u8 sBChoiceTouchRects3[5][4];
extern u8 sBChoiceTouchRects4[5][4];
extern s16 sBChoiceCursorPositions2[2][4];
extern s16 sBChoiceCursorPositions3[3][4];
extern s16 sBChoiceCursorPositions4[4][4];
// Unlike the touch tables, these have exactly one row per choice and no room for an end mark, so
// the choice count has to bound the index.
extern s16 sBChoiceChoiceRects2[2][4];
extern s16 sBChoiceChoiceRects3[3][4];
extern s16 sBChoiceChoiceRects4[4][4];
extern u16 sBChoiceChoicePalettes[8];
extern s16 sBChoiceFlashSteps[4][2];
extern u8 sBChoiceActorSetups[5][8];
extern s16 sBChoiceActorResources[5];

} // namespace QZ_NS
