// The creature index's search: the engine that turns the criteria into a
// species list a few entries a frame, and the search screen that edits the
// criteria on its pages and runs the engine behind a loading bar.
#pragma once
#include "base/qz_types.h"
#include "m2/bg_sys.h"
#include "m2/bmp_menu_list.h"
#include "m2/heap.h"
#include "m2/proc.h"
#include "m2/voskzuv_app.h"

namespace QZ_NS {

// Turns search criteria into a species list and gives the player a screen to edit them. The engine
// half is created from a save and a criteria record, advanced by repeated Step calls that keep
// their place in its fields, and then freed. The screen half is a chain of steps over one
// VoskzuvSearchWork: the pages change the criteria, and the window, actor, cursor and list
// functions draw from that same record. The two halves meet in the work's engine pointer, which
// lets one search stretch over many frames while the loading bar moves.
struct BGWinFrame;
struct BlinkPalAnm;
struct ClActUnit;
struct ClActor;
struct CursorMove;
struct FrameList;
struct PaletteFade;
struct PersonalData;
struct PrintQueue;
struct QJL_ArcTool;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_TCB;
struct QJL_WordSet;
struct VoskZuvSave;

enum : u32 {
  VOSKZUV_SEARCH_ORDERS = 6,
  VOSKZUV_SEARCH_FORM_CHAIN = 0,
  VOSKZUV_SEARCH_INITIALS = 1,
  VOSKZUV_SEARCH_SHAPES = 2,
  // Limits the work of one step so that the screen keeps running during a search. A pass over 650
  // entries takes 93 steps: 92 of seven entries and a last one of six.
  VOSKZUV_SEARCH_PER_STEP = 7,
  // 255 still fits a u8, so a byte field can hold this mark, but no real value kept there may then
  // be 255.
  VOSKZUV_SEARCH_NOT_SET = 255,
};

// The engine's states.
enum : u32 {
  // Opening has to come first, because the order list and the tables are read through the archive
  // handle.
  VOSKZUV_SEARCH_ENGINE_OPEN = 0,
  VOSKZUV_SEARCH_ENGINE_ORDER,
  VOSKZUV_SEARCH_ENGINE_TABLES,
  // Testing and collecting are separate states, so whatever the test decides has to stay in the
  // engine's fields until the collecting state reads it.
  VOSKZUV_SEARCH_ENGINE_TEST,
  VOSKZUV_SEARCH_ENGINE_COLLECT,
  VOSKZUV_SEARCH_ENGINE_DONE,
};

// A search is spread over many calls, so its progress lives here and not in locals. Most arrays
// have a u16 count beside them; replace a pointer and its count together, and check an index
// against the count before reading.
struct VoskzuvSearchEngine {
  VoskZuvSave *voskzuv;
  // This is a pointer, so the record behind it has to stay alive and unedited while the search
  // runs. Otherwise entries tested in different steps would be judged by different criteria.
  const VoskzuvSearchCriteria *criteria;
  u32 state;
  QJL_ArcTool *archive;
  // The position at which the following step resumes; without it a search split over frames would
  // start over each time.
  u16 next;
  u16 orderCount;
  // Mask with 0x3FF for the species and shift right by 10 for the form: 0x0419 gives species 25,
  // form 1. The packing limits species to 1023 and forms to 63.
  u16 *order;  // species in bits 0-9, form in bits 10-15
  u8 *excluded;
  u16 regionalCount;
  u16 *regionalNumbers;
  u16 initialCount;
  u8 *initials;
  u16 shapeCount;
  u8 *shapes;
  u16 formChainCount;
  u16 *formChain;
  PersonalData *personal;
  u16 resultCount;
  u16 *result;
};

VoskzuvSearchEngine *VoskzuvSearchEngine_Create(VoskZuvSave *voskzuv, const VoskzuvSearchCriteria *criteria,
                                                HeapID heap);
// The engine has no heap field, so each call names one. Arrays loaded in one step are read in
// later ones, so that heap must outlive the engine. The count and the list come back through the
// last two pointers.
BOOL VoskzuvSearchEngine_Step(VoskzuvSearchEngine *engine, HeapID heap, u16 *count, u16 **list);
void VoskzuvSearchEngine_Free(VoskzuvSearchEngine *engine);
// Needs no engine, only an open archive. The array comes back through `list` and its length as the
// result, so keep the two together.
u16 VoskzuvSearchEngine_LoadOrder(QJL_ArcTool *archive, u32 scope, u32 order, HeapID heap, u16 **list);
// Returns nothing: the tables and their counts are left in the engine's fields.
void VoskzuvSearchEngine_LoadTables(VoskzuvSearchEngine *engine, HeapID heap);
// The shape and chain tables are read within their counts: an entry past
// the shape table reads 0.
u8 VoskzuvSearchEngine_GetShape(const u8 *shapes, u16 shapeCount, const u16 *formChain, u16 formChainCount,
                                u32 species, u32 form);

// ---------------------------------------------------------------- the screen

enum : u32 {
  VOSKZUV_SEARCH_HEAP = 123,
  VOSKZUV_SEARCH_HEAP_SIZE = 0x60000,
  VOSKZUV_SEARCH_ACTORS = 57,
  VOSKZUV_SEARCH_RESOURCES = 16,
  VOSKZUV_SEARCH_WINDOWS = 16,
  VOSKZUV_SEARCH_ITEMS = 50,
  // Equal to the actor count and so one past the last valid index, 56. Test for it before indexing
  // `actors`, or the access lands in `resources`, which follows.
  VOSKZUV_SEARCH_NO_ACTOR = 57,
  VOSKZUV_SEARCH_BAR_FRAMES = 121,
  VOSKZUV_SEARCH_SHORTCUT = 19,
  VOSKZUV_SEARCH_TYPES = 17,
  VOSKZUV_SEARCH_SHAPE_ROWS = 14,
};

// The VRAM banks, the display mode and the eight frames' headers.
struct VoskzuvSearchVRAMConfig {
  // The members are whole records and not pointers, so one constant table of this type can carry
  // everything the display set-up reads.
  QJL_BGSysVRAMBanks banks;
  QJL_BGSysLCDConfig lcd;
  QJL_BGSysHeader frames[8];
};

// Steps of the sequence; the last one ends the process.
enum : u32 {
  VOSKZUV_SEARCH_SEQ_INIT = 0,
  VOSKZUV_SEARCH_SEQ_EXIT,
  VOSKZUV_SEARCH_SEQ_WAIT_FADE,
  VOSKZUV_SEARCH_SEQ_MAIN_INIT,
  VOSKZUV_SEARCH_SEQ_MAIN,
  VOSKZUV_SEARCH_SEQ_PAGE_END,
  VOSKZUV_SEARCH_SEQ_RESET,
  VOSKZUV_SEARCH_SEQ_SEARCH,
  VOSKZUV_SEARCH_SEQ_RESULT,
  // From here each list page takes three steps in a row: set-up, running and clean-up. The set-up
  // step is therefore ORDER_INIT + 3 * page; the shape page, 4, gives 9 + 12 = 21, which is
  // SHAPE_INIT. A step inserted among them breaks this spacing.
  VOSKZUV_SEARCH_SEQ_ORDER_INIT,
  VOSKZUV_SEARCH_SEQ_ORDER,
  VOSKZUV_SEARCH_SEQ_ORDER_EXIT,
  VOSKZUV_SEARCH_SEQ_INITIAL_INIT,
  VOSKZUV_SEARCH_SEQ_INITIAL,
  VOSKZUV_SEARCH_SEQ_INITIAL_EXIT,
  VOSKZUV_SEARCH_SEQ_TYPE_INIT,
  VOSKZUV_SEARCH_SEQ_TYPE,
  VOSKZUV_SEARCH_SEQ_TYPE_EXIT,
  VOSKZUV_SEARCH_SEQ_COLOR_INIT,
  VOSKZUV_SEARCH_SEQ_COLOR,
  VOSKZUV_SEARCH_SEQ_COLOR_EXIT,
  VOSKZUV_SEARCH_SEQ_SHAPE_INIT,
  VOSKZUV_SEARCH_SEQ_SHAPE,
  VOSKZUV_SEARCH_SEQ_SHAPE_EXIT,
  VOSKZUV_SEARCH_SEQ_LIST_SCROLL,
  VOSKZUV_SEARCH_SEQ_BUTTON_ANM,
  VOSKZUV_SEARCH_SEQ_FINISH,
  VOSKZUV_SEARCH_SEQ_END,
};

// The list pages.
enum : u8 {
  VOSKZUV_SEARCH_PAGE_ORDER = 0,
  VOSKZUV_SEARCH_PAGE_INITIAL,
  VOSKZUV_SEARCH_PAGE_TYPE,
  VOSKZUV_SEARCH_PAGE_COLOR,
  VOSKZUV_SEARCH_PAGE_SHAPE,
  // Lies outside the pages 0 to 4 but still fits the work's u8 `page`, so rule it out before using
  // the page as an index.
  VOSKZUV_SEARCH_PAGE_NONE = 255,
};

// The list and cursor callbacks receive this record as a void pointer and must cast it back to
// exactly this type.
struct VoskzuvSearchWork {
  VoskzuvSearchParam *param;
  QJL_TCB *vblankTask;
  QJL_TCB *hblankTask;
  PaletteFade *fade;
  s32 seq;
  s32 scrollState;
  u32 nextSeq;
  // The button animation step serves several pages, so the step to run after it is kept here; the
  // `next` argument of SetButtonAnm names it.
  u32 afterAnmSeq;
  BGWinFrame *barFrame;
  ClActUnit *actorUnit;
  ClActor *actors[VOSKZUV_SEARCH_ACTORS];
  s32 resources[VOSKZUV_SEARCH_RESOURCES];
  PrintWindow windows[VOSKZUV_SEARCH_WINDOWS];
  QJL_Font *font;
  QJL_MsgData *msg;
  QJL_WordSet *wordSet;
  QJL_StrBuf *strBuf;
  PrintQueue *printQueue;
  FrameList *list;
  // Fifty slots bound the length of a page's list; a fifty-first string would overwrite
  // `shownRows`.
  QJL_StrBuf *itemStrings[VOSKZUV_SEARCH_ITEMS];
  u32 shownRows;
  CursorMove *cursor;
  BlinkPalAnm *blink;
  s8 bgRequest;
  u8 page;
  u8 initCount;
  u8 frameCount;
  // Six rows of 32 screen entries, 192 entries or 384 bytes, stored inside the record itself.
  u16 loadingScreen[32 * 6];
  // SetButtonAnm takes its kind and target as u32, but these two fields hold only 0 to 255.
  u8 anmKind;
  u8 anmTarget;
  u8 blinkStep, blinkWait;
  u32 bgScroll;
  u16 frameMoveLeft;
  // Signed, so one routine can move the frames either way. `frameMoveLeft` is unsigned: test it
  // for zero before subtracting, since 0 - 1 stored there becomes 65535.
  s16 frameMoveSpeed;
  VoskzuvSearchEngine *engine;
  u32 engineDone;
};

// The steps share one signature so that they can be called through a pointer. A table of them
// indexed by step has to follow the order of the sequence enum.
typedef u32 (*VoskzuvSearchSeqFunc)(VoskzuvSearchWork *work);

// The three process functions have the process system's signature, so `param` and `work` arrive
// untyped, and the compiler can't catch a cast to the wrong record.
int VoskzuvSearch_ProcInit(QJL_Proc *proc, int *seq, void *param, void *work);
int VoskzuvSearch_ProcMain(QJL_Proc *proc, int *seq, void *param, void *work);
int VoskzuvSearch_ProcEnd(QJL_Proc *proc, int *seq, void *param, void *work);
// Runs from the work's own `seq`, which is separate from the `seq` pointer the process functions
// receive.
BOOL VoskzuvSearchSeq_Main(VoskzuvSearchWork *work);

// Criterion edits of the list pages.
void VoskzuvSearchSeq_SetOrder(VoskzuvSearchWork *work, u32 row);
void VoskzuvSearchSeq_ResetOrder(VoskzuvSearchWork *work);
void VoskzuvSearchSeq_SetInitial(VoskzuvSearchWork *work, u32 row);
void VoskzuvSearchSeq_ResetInitial(VoskzuvSearchWork *work);
// `row` is a position in the list and not a type number; ListPosToType translates between them.
// Two types can be marked at once, as PutTypeMarks shows with its two arguments.
void VoskzuvSearchSeq_SetType(VoskzuvSearchWork *work, u32 row);
void VoskzuvSearchSeq_ResetType(VoskzuvSearchWork *work);
void VoskzuvSearchSeq_SetColor(VoskzuvSearchWork *work, u32 row);
void VoskzuvSearchSeq_ResetColor(VoskzuvSearchWork *work);
void VoskzuvSearchSeq_SetShape(VoskzuvSearchWork *work, u32 row);
void VoskzuvSearchSeq_ResetShape(VoskzuvSearchWork *work);
void VoskzuvSearchSeq_ToggleShortcut(VoskzuvSearchWork *work);
// The result has the same type as a step's, so a step can end by returning this call directly.
u32 VoskzuvSearchSeq_SetButtonAnm(VoskzuvSearchWork *work, u32 kind, u32 target, u32 next);
u32 VoskzuvSearchSeq_SetPageEnd(VoskzuvSearchWork *work, u32 page);

// The display set-up and control.
void VoskzuvSearchMain_InitVBlank(VoskzuvSearchWork *work);
// The task works on this record, so remove it before freeing anything it reads.
void VoskzuvSearchMain_ExitVBlank(VoskzuvSearchWork *work);
void VoskzuvSearchMain_InitHBlank(VoskzuvSearchWork *work);
void VoskzuvSearchMain_ExitHBlank(VoskzuvSearchWork *work);
// Assign the banks before setting up the backgrounds or loading graphics, because data written to
// unmapped VRAM is lost.
void VoskzuvSearchMain_InitVRAM(void);
void VoskzuvSearchMain_InitBG(void);
void VoskzuvSearchMain_LoadGraphics(void);
void VoskzuvSearchMain_InitMsg(VoskzuvSearchWork *work);
void VoskzuvSearchMain_InitBlinkAnm(VoskzuvSearchWork *work);
void VoskzuvSearchMain_InitBGWinFrame(VoskzuvSearchWork *work);
void VoskzuvSearchMain_InitFramePos(VoskzuvSearchWork *work);
void VoskzuvSearchMain_InitPaletteFade(VoskzuvSearchWork *work);
void VoskzuvSearchMain_LoadLoadingScreen(VoskzuvSearchWork *work);
void VoskzuvSearchMain_InitWindow(void);
void VoskzuvSearchMain_ExitWindow(void);
void VoskzuvSearchMain_FreeLoadingScreen(VoskzuvSearchWork *work);
void VoskzuvSearchMain_ExitBGWinFrame(VoskzuvSearchWork *work);
void VoskzuvSearchMain_ExitPaletteFade(VoskzuvSearchWork *work);
void VoskzuvSearchMain_ExitBlinkAnm(VoskzuvSearchWork *work);
void VoskzuvSearchMain_ExitMsg(VoskzuvSearchWork *work);
void VoskzuvSearchMain_ExitBG(void);
void VoskzuvSearchMain_StartFade(VoskzuvSearchWork *work, u8 from, u8 to);
void VoskzuvSearchMain_SetBlend(u32 on);
void VoskzuvSearchMain_SetMainBGPriority(void);
void VoskzuvSearchMain_SetListBGPriority(void);
void VoskzuvSearchMain_LoadMainScreen(void);
void VoskzuvSearchMain_LoadOrderScreen(void);
void VoskzuvSearchMain_LoadInitialScreen(void);
void VoskzuvSearchMain_LoadTypeScreen(void);
void VoskzuvSearchMain_LoadColorScreen(void);
void VoskzuvSearchMain_LoadShapeScreen(void);
void VoskzuvSearchMain_ShowLoading(VoskzuvSearchWork *work);
void VoskzuvSearchMain_HideLoading(VoskzuvSearchWork *work);
void VoskzuvSearchMain_RequestBGOn(VoskzuvSearchWork *work);
void VoskzuvSearchMain_ClearPage(VoskzuvSearchWork *work);
void VoskzuvSearchMain_StartFrameMove(VoskzuvSearchWork *work, s16 speed);
BOOL VoskzuvSearchMain_UpdateFrameMove(VoskzuvSearchWork *work);
const VoskzuvSearchVRAMConfig *VoskzuvSearchMain_GetVRAMConfig(void);
// The list shows types in an order of its own, so use this function and TypeToListPos for the two
// directions. They have to stay inverses: a listed type turned into a position and back must give
// the same type.
u32 VoskzuvSearchMain_ListPosToType(VoskzuvSearchWork *work, u32 pos);
u32 VoskzuvSearchMain_TypeToListPos(VoskzuvSearchWork *work, u32 type);
u32 VoskzuvSearchMain_GetListPosTypeMsg(VoskzuvSearchWork *work, u32 pos);
u32 VoskzuvSearchMain_GetTypeMsg(VoskzuvSearchWork *work, u32 type);
// Unlike the type pair, this and ListPosToShape return nothing, so their results travel through
// the record and the order of calls matters.
void VoskzuvSearchMain_ShapeToListPos(VoskzuvSearchWork *work);
void VoskzuvSearchMain_ListPosToShape(VoskzuvSearchWork *work);

// Text windows, actors, cursor and criterion lists.
void VoskzuvSearchBmp_Init(VoskzuvSearchWork *work);
void VoskzuvSearchBmp_Exit(VoskzuvSearchWork *work);
void VoskzuvSearchBmp_Update(VoskzuvSearchWork *work);
void VoskzuvSearchBmp_PutMain(VoskzuvSearchWork *work);
void VoskzuvSearchBmp_PutInfo(VoskzuvSearchWork *work);
void VoskzuvSearchBmp_ClearInfo(VoskzuvSearchWork *work);
void VoskzuvSearchBmp_PutOrder(VoskzuvSearchWork *work);
void VoskzuvSearchBmp_PutOrderValue(VoskzuvSearchWork *work);
void VoskzuvSearchBmp_PutInitial(VoskzuvSearchWork *work);
void VoskzuvSearchBmp_PutInitialValue(VoskzuvSearchWork *work);
void VoskzuvSearchBmp_PutType(VoskzuvSearchWork *work);
void VoskzuvSearchBmp_PutTypeValue(VoskzuvSearchWork *work);
void VoskzuvSearchBmp_PutColor(VoskzuvSearchWork *work);
void VoskzuvSearchBmp_PutColorValue(VoskzuvSearchWork *work);
void VoskzuvSearchBmp_PutShape(VoskzuvSearchWork *work);
void VoskzuvSearchBmp_PutSearching(VoskzuvSearchWork *work);
void VoskzuvSearchBmp_PutFound(VoskzuvSearchWork *work);
void VoskzuvSearchBmp_PutNotFound(VoskzuvSearchWork *work);
void VoskzuvSearchBmp_PutStart(VoskzuvSearchWork *work);
void VoskzuvSearchBmp_PrintItem(VoskzuvSearchWork *work, PrintWindow *window, const QJL_StrBuf *text);
void VoskzuvSearchBmp_FlushItem(VoskzuvSearchWork *work, PrintWindow *window);
void VoskzuvSearchObj_Init(VoskzuvSearchWork *work);
void VoskzuvSearchObj_Exit(VoskzuvSearchWork *work);
void VoskzuvSearchObj_Update(VoskzuvSearchWork *work);
void VoskzuvSearchObj_SetAnmSeq(VoskzuvSearchWork *work, u32 actor, u32 seq);
void VoskzuvSearchObj_SetAnm(VoskzuvSearchWork *work, u32 actor, u32 seq);
BOOL VoskzuvSearchObj_IsAnmPlaying(VoskzuvSearchWork *work, u32 actor);
void VoskzuvSearchObj_SetVisible(VoskzuvSearchWork *work, u32 actor, BOOL on);
u32 VoskzuvSearchObj_GetAnm(VoskzuvSearchWork *work, u32 actor);
BOOL VoskzuvSearchObj_IsVisible(VoskzuvSearchWork *work, u32 actor);
void VoskzuvSearchObj_SetBlend(VoskzuvSearchWork *work, u32 actor, BOOL on);
void VoskzuvSearchObj_SetPos(VoskzuvSearchWork *work, u32 actor, s16 x, s16 y, u16 surface);
// The position depends on `surface`; use the same one for reading and for writing back, or the
// actor shifts by the difference between the two origins.
void VoskzuvSearchObj_GetPos(VoskzuvSearchWork *work, u32 actor, s16 *x, s16 *y, u16 surface);
void VoskzuvSearchObj_SetBGPriority(VoskzuvSearchWork *work, u32 actor, u32 priority);
void VoskzuvSearchObj_PutShapeIcon(VoskzuvSearchWork *work, u32 shape, s32 y, BOOL onMain);
void VoskzuvSearchObj_PutMark(VoskzuvSearchWork *work, u32 mark, s32 y, BOOL onMain);
void VoskzuvSearchObj_PutShapeMark(VoskzuvSearchWork *work, s32 y, BOOL onMain);
void VoskzuvSearchObj_ScrollMarks(VoskzuvSearchWork *work, s32 dy);
void VoskzuvSearchObj_ScrollShapeIcons(VoskzuvSearchWork *work, s32 dy);
void VoskzuvSearchObj_HideList(VoskzuvSearchWork *work);
void VoskzuvSearchObj_SetMain(VoskzuvSearchWork *work);
void VoskzuvSearchObj_SetOrder(VoskzuvSearchWork *work);
void VoskzuvSearchObj_SetInitial(VoskzuvSearchWork *work);
void VoskzuvSearchObj_SetType(VoskzuvSearchWork *work);
void VoskzuvSearchObj_SetColor(VoskzuvSearchWork *work);
void VoskzuvSearchObj_SetShape(VoskzuvSearchWork *work);
void VoskzuvSearchObj_PutShape(VoskzuvSearchWork *work);
void VoskzuvSearchObj_PutShapeIcons(VoskzuvSearchWork *work);
void VoskzuvSearchObj_UpdateScrollBar(VoskzuvSearchWork *work);
void VoskzuvSearchObj_SetPageButtons(VoskzuvSearchWork *work, BOOL fromScroll);
void VoskzuvSearchObj_HideMarks(VoskzuvSearchWork *work);
void VoskzuvSearchObj_PutRowMark(VoskzuvSearchWork *work, u32 row, BOOL show);
void VoskzuvSearchObj_PutTypeMarks(VoskzuvSearchWork *work, u32 type1, u32 type2);
void VoskzuvSearchObj_PutShapeRowMark(VoskzuvSearchWork *work, u32 row, BOOL show);
void VoskzuvSearchObj_PutItemMark(VoskzuvSearchWork *work, u32 mark, u32 item);
void VoskzuvSearchObj_PutShapeItemMark(VoskzuvSearchWork *work);
void VoskzuvSearchObj_MoveLoadingBar(VoskzuvSearchWork *work, u32 n);
void VoskzuvSearchUI_InitCursor(VoskzuvSearchWork *work, u32 pos);
void VoskzuvSearchUI_SetCursorPalette(VoskzuvSearchWork *work, u32 pos, u32 palette);
void VoskzuvSearchUI_ExitCursor(VoskzuvSearchWork *work);
// The four cursor callbacks share one signature so that they fit a single callback table; `pos` is
// the new position and `old` the one before it.
void VoskzuvSearchUI_CursorOn(void *work, u32 pos, u32 old);
void VoskzuvSearchUI_CursorOff(void *work, u32 pos, u32 old);
void VoskzuvSearchUI_CursorMove(void *work, u32 pos, u32 old);
void VoskzuvSearchUI_CursorTouch(void *work, u32 pos, u32 old);
s32 VoskzuvSearchUI_Main(VoskzuvSearchWork *work);
BOOL VoskzuvSearchUI_WaitResult(VoskzuvSearchWork *work);
s32 VoskzuvSearchUI_ListMain(VoskzuvSearchWork *work);
s32 VoskzuvSearchUI_ShapeListMain(VoskzuvSearchWork *work);
void VoskzuvSearchList_InitOrder(VoskzuvSearchWork *work);
void VoskzuvSearchList_InitInitial(VoskzuvSearchWork *work);
void VoskzuvSearchList_InitType(VoskzuvSearchWork *work);
void VoskzuvSearchList_InitColor(VoskzuvSearchWork *work);
void VoskzuvSearchList_InitShape(VoskzuvSearchWork *work);
void VoskzuvSearchList_Exit(VoskzuvSearchWork *work);
// The lists' callbacks: print a row, select (nothing), scroll by a step.
void VoskzuvSearchList_OrderPrint(void *work, u32 item, PrintWindow *window, s32 y, u32 onMain);
void VoskzuvSearchList_OrderSelect(void *work, u32 item, u32 flag);
void VoskzuvSearchList_OrderScroll(void *work, s8 step);
void VoskzuvSearchList_InitialPrint(void *work, u32 item, PrintWindow *window, s32 y, u32 onMain);
void VoskzuvSearchList_InitialSelect(void *work, u32 item, u32 flag);
void VoskzuvSearchList_InitialScroll(void *work, s8 step);
void VoskzuvSearchList_TypePrint(void *work, u32 item, PrintWindow *window, s32 y, u32 onMain);
void VoskzuvSearchList_TypeSelect(void *work, u32 item, u32 flag);
void VoskzuvSearchList_TypeScroll(void *work, s8 step);
void VoskzuvSearchList_ColorPrint(void *work, u32 item, PrintWindow *window, s32 y, u32 onMain);
void VoskzuvSearchList_ColorSelect(void *work, u32 item, u32 flag);
void VoskzuvSearchList_ColorScroll(void *work, s8 step);
// `y` and `onMain` match the arguments of PutShapeIcon, so a row's icon can be placed level with
// its text.
void VoskzuvSearchList_ShapePrint(void *work, u32 item, PrintWindow *window, s32 y, u32 onMain);
void VoskzuvSearchList_ShapeSelect(void *work, u32 item, u32 flag);
// The icons are actors and not part of the text window, so they need ScrollShapeIcons to move with
// the rows. The sign of `step` gives the direction.
void VoskzuvSearchList_ShapeScroll(void *work, s8 step);

} // namespace QZ_NS
