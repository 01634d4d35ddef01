// The research radar: the surveys the player's game carries and the
// results other players passed on the way gave, over three screens (top,
// list, graph) that share one common state, with the palette pulses, step
// queues and text labels the screens are built from.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

// Lays out the state and calls of an application whose screens are step machines.
// ResearchRadarWork is the root: it holds the common state, a pointer for each of the top, list
// and graph screens, and the list's recovery, which has to outlive the list it describes. A screen
// is created from the common state, run through its Main once a frame, asked through IsEnd whether
// it is over and through GetNext where to go, then deleted. Palette animations, labels, circle
// graphs, arrows and percentages are separate objects with their own Create and Delete calls, held
// by pointer.
struct GameSystem;
struct GameData;
struct ClActUnit;
struct ClActor;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_StrBuf;
struct BmpWin;

// ---------------------------------------------------------------- palette animation

enum : u32 {
  // The ids run from 0 without a gap and PALETTE_ANIME_TYPES is their count, so a new type goes in
  // before it and raises it by one. The numbers also stand in the screens' tables, so reordering
  // them would change which animation a table entry starts.
  PALETTE_ANIME_PULSE60 = 0,
  PALETTE_ANIME_PULSE30 = 1,
  PALETTE_ANIME_PULSE90 = 2,
  PALETTE_ANIME_FLASH20 = 3,
  PALETTE_ANIME_FLASH10 = 4,
  PALETTE_ANIME_FLASH30 = 5,
  PALETTE_ANIME_FLASH_STRONG20 = 6,
  PALETTE_ANIME_FADE_IN = 7,
  PALETTE_ANIME_FADE_OUT = 8,
  PALETTE_ANIME_HOLD = 9,
  PALETTE_ANIME_TYPES = 10,
};

// target is the palette being animated and saved the colours kept beside it, so that
// PaletteAnime_Restore has something to go back to. count is a u8, which limits one animation to
// 255 colours. type and frame are the two inputs of PaletteAnime_Level, so the weight can be
// worked out afresh from them on each frame.
struct PaletteAnime {
  u16 heapId;
  u32 setUp;
  u16 *target;
  u16 *saved;
  u8 count;
  u16 blend;
  u32 active;
  u32 type;
  u32 frame;
};

// A palette animation entry of the screens' tables; the colours it runs on
// are fixed by each screen.
struct ResearchPaletteAnimeEntry {
  u8 count;
  // Spells out the gap that aligns type to offset 4. blend then lies at 8 and unused2 at 10, which
  // brings the row to the 12 bytes asserted below.
  u8 unused[3];
  u32 type;
  u16 blend;
  u16 unused2;
};
static_assert(sizeof(ResearchPaletteAnimeEntry) == 12, "a palette animation entry");

PaletteAnime *PaletteAnime_Create(HeapID heap);
// Has to come before PaletteAnime_Start, because Start takes only the type and the blend colour
// and relies on the colours and the count given here.
void PaletteAnime_Setup(PaletteAnime *anime, u16 *target, const u16 *source, u8 count);
void PaletteAnime_Start(PaletteAnime *anime, u32 type, u16 blend);
void PaletteAnime_Stop(PaletteAnime *anime);
void PaletteAnime_Restore(PaletteAnime *anime);
BOOL PaletteAnime_IsActive(const PaletteAnime *anime);
void PaletteAnime_Update(PaletteAnime *anime);
void PaletteAnime_Delete(PaletteAnime *anime);
// The blend weight out of 16 of a type at frame f.
u32 PaletteAnime_Level(u32 type, u32 f);

// ---------------------------------------------------------------- step queue and text labels

struct Queue {
  // A ring of s32 values. No element count is stored, so read and write alone have to tell an
  // empty queue from a full one; keep that in mind when choosing a capacity for a known number of
  // steps.
  s32 *buffer;
  s32 capacity;
  s32 read;
  s32 write;
};

Queue *Queue_Create(s32 capacity, HeapID heap);
void Queue_Delete(Queue *queue);
void Queue_Push(Queue *queue, s32 value);
// The return value is the queued number itself, with no separate sign for an empty queue, so ask
// Queue_IsEmpty first wherever the queue may have run out.
s32 Queue_Pop(Queue *queue);
BOOL Queue_IsEmpty(const Queue *queue);
void Queue_Clear(Queue *queue);

// Eleven byte fields and one unused byte put centred at offset 12, for 16 bytes in total. The
// order of the first eleven matters: ResearchFontEntry carries the same bytes as a plain array, so
// moving a field here would misread the label tables.
struct BGFontSetup {
  u8 layer;
  u8 x, y;
  u8 width, height;
  u8 textX, textY;
  u8 palette;
  u8 letter, shadow, background;
  u8 unused;
  u32 centred;
};
static_assert(sizeof(BGFontSetup) == 16, "a label's setup");

// The set-up is held by value, so a label can change its own palette through BGFont_SetPalette
// without touching the table it came from. The font and message data are only pointed to and must
// stay loaded while the label prints.
struct BGFont {
  BGFontSetup setup;
  QJL_Font *font;
  QJL_MsgData *msg;
  BmpWin *win;
  u32 shown;
};

BGFont *BGFont_Create(const BGFontSetup *setup, QJL_Font *font, QJL_MsgData *msg, HeapID heap);
void BGFont_Delete(BGFont *label);
void BGFont_PrintMsg(BGFont *label, u32 message);
void BGFont_PrintStr(BGFont *label, const QJL_StrBuf *str);
void BGFont_SetVisible(BGFont *label, BOOL shown);
void BGFont_SetPalette(BGFont *label, u8 palette);
s32 BGFont_GetCenteredX(const BGFont *label, const QJL_StrBuf *str);

// A label entry of the screens' tables: the setup's first 11 bytes, then
// the message file index, the message and the centring flag.
struct ResearchFontEntry {
  // Follows the field order of BGFontSetup: setup[0] is the layer, setup[7] the palette, setup[10]
  // the background. An entry can't be cast to a BGFontSetup, though, because offset 12 holds file
  // here and centred there; centred sits at offset 20 in an entry.
  u8 setup[11];
  u8 unused;
  u32 file;
  u32 message;
  u32 centred;
};
static_assert(sizeof(ResearchFontEntry) == 24, "a label entry");

// A label made from an entry, with its message printed.
BGFont *ResearchFont_Create(const ResearchFontEntry *entry, QJL_Font *font, QJL_MsgData *const *msg, HeapID heap);

// ---------------------------------------------------------------- circle graph

enum : u32 {
  // One step stands for one whole percent of the circle, and 300 vertices leave three for each of
  // the 100 steps, enough for a triangle a step. Changing the step count means changing the vertex
  // count with it.
  CIRCLE_GRAPH_ITEMS = 20,
  CIRCLE_GRAPH_STEPS = 100,
  CIRCLE_GRAPH_VERTICES = 300,
  CIRCLE_GRAPH_NONE = 0,
  CIRCLE_GRAPH_GROW_SLOW = 1,
  CIRCLE_GRAPH_GROW_FAST = 2,
  CIRCLE_GRAPH_SHRINK = 3,
  CIRCLE_GRAPH_FULL = 4,
  CIRCLE_GRAPH_GROW = 5,
};

struct CircleGraphVec16 {
  s16 x, y, z;
};

// The caller's side of an item: an id of its choice, the raw value and the two colours. Percents
// and steps are absent because they depend on the other items and are worked out in
// CircleGraphItem.
struct CircleGraphItemData {
  u8 id;
  u32 value;
  u8 outerR, outerG, outerB;
  u8 centreR, centreG, centreB;
};

// Percents double as step counts. Items of 60, 30 and 10 percent take 60, 30 and 10 of the 100
// steps, which is why a u8 is wide enough for firstStep and lastStep.
struct CircleGraphItem {
  u8 id;
  u32 value;
  u8 percent;
  u8 firstStep, lastStep;
  u8 outer[3];
  u8 centre[3];
};

struct CircleGraphVertex {
  CircleGraphVec16 pos;
  u16 colour;
  u8 item;
};

// The items, ring and vertices are stored inside the struct, so one graph is a single large block:
// the vertices alone take 300 x 10 = 3000 bytes and the ring 100 x 6 = 600. ResearchGraph has room
// for four graphs, which matters when sizing its heap.
struct CircleGraph {
  u16 heapId;
  u32 visible;
  u32 state;
  Queue *requests;
  u32 frame;
  u32 waiting;
  u32 wait;
  CircleGraphItem items[CIRCLE_GRAPH_ITEMS];
  u8 count;
  s32 radius;
  CircleGraphVec16 centre;
  CircleGraphVec16 ring[CIRCLE_GRAPH_STEPS];
  CircleGraphVertex vertices[CIRCLE_GRAPH_VERTICES];
};

CircleGraph *CircleGraph_Create(HeapID heap);
void CircleGraph_Delete(CircleGraph *graph);
// False (and nothing changed) for a count outside 1-20.
BOOL CircleGraph_SetData(CircleGraph *graph, const CircleGraphItemData *items, u32 count);
void CircleGraph_Main(CircleGraph *graph);
void CircleGraph_Draw(CircleGraph *graph);
// The four request calls return nothing and the graph keeps its own request queue, so a caller
// that must wait for the movement polls CircleGraph_IsMoving while CircleGraph_Main keeps running.
void CircleGraph_RequestGrowSlow(CircleGraph *graph);
void CircleGraph_RequestGrowFast(CircleGraph *graph);
void CircleGraph_RequestShrink(CircleGraph *graph);
void CircleGraph_RequestGrow(CircleGraph *graph);
void CircleGraph_SetVisible(CircleGraph *graph, BOOL visible);
void CircleGraph_SetWait(CircleGraph *graph, u32 frames);
void CircleGraph_SetDepth(CircleGraph *graph, s16 z);
// Ids and indices are different keys. The percent rule sorts by descending value, so if id 7 is
// given first with value 10 and id 9 second with value 30, id 9 ends up ahead of id 7. Look the
// index up again after new data is set.
u8 CircleGraph_GetItemIndex(const CircleGraph *graph, u8 id);
u8 CircleGraph_GetItemId(const CircleGraph *graph, u8 index);
u8 CircleGraph_GetPercent(const CircleGraph *graph, u8 index);
u8 CircleGraph_GetPercentById(const CircleGraph *graph, u8 id);
BOOL CircleGraph_IsMoving(const CircleGraph *graph);
s32 CircleGraph_GetLabelScreenPos(const CircleGraph *graph, u8 index, s32 *x, s32 *y);
s32 CircleGraph_GetLabelScreenPosById(const CircleGraph *graph, u8 id, s32 *x, s32 *y);
// The steps a frame shows: the last n of the 100.
u32 CircleGraph_VisibleSteps(const CircleGraph *graph);
// The percent rule alone: descending order, whole percents adding up to 100.
void CircleGraph_SortItems(CircleGraphItem *items, u32 count);
// Rounding down alone would not reach 100: three equal values give 33 each, 99 together, so the
// missing percent has to go to one of the items. Without it the circle would keep an open step.
void CircleGraph_CalcPercents(CircleGraphItem *items, u32 count);

// ---------------------------------------------------------------- guide arrow and percentage labels

enum : u32 { ARROW_PIECES = 26, ARROW_WAITING = 0, ARROW_RUNNING = 1, ARROW_DONE = 2 };
// These values are also the order of ArrowResources::sequences, so a piece's kind can pick its
// sequence directly. Reorder both together.
enum : u32 { ARROW_HORIZONTAL = 0, ARROW_VERTICAL = 1, ARROW_CORNER = 2, ARROW_HEAD = 3 };

struct ArrowResources {
  u32 chars, palette, cells;
  u16 target;
  u16 sequences[4];  // horizontal, vertical, corner, head
};

// x and y are u8, so a piece's position is limited to 0-255 although Arrow_SetPath takes s32
// coordinates. appear and stopFrame belong to the piece, which lets the pieces of one path show up
// one after another while sharing the arrow's single frame counter.
struct ArrowPiece {
  u32 shown;
  u16 appear;
  u32 stop;
  u16 stopFrame;
  u8 x, y;
  u32 kind;
  ClActor *actor;
};

// pieces is a fixed array and count says how many of its entries the current path uses, so a path
// must not need more than ARROW_PIECES.
struct Arrow {
  u16 heapId;
  ClActUnit *unit;
  ArrowResources res;
  u32 state;
  u32 frame;
  ArrowPiece pieces[ARROW_PIECES];
  u8 count;
};

struct PercentageResources {
  u32 chars, palette, cells;
  u16 target;
  u16 digitSequence, signSequence;
};

// The actor order is fixed: for a value of 100 the digits 1, 0 and 0 belong to actors 1, 2 and 3,
// and for 45 the 4 and the 5 belong to actors 2 and 3. Actor 0 is the sign in both cases.
struct Percentage {
  u16 heapId;
  u8 value;
  s32 x, y;
  ClActUnit *unit;
  ClActor *actors[4];  // sign, hundreds, tens, ones
  PercentageResources res;
};

Arrow *Arrow_Create(HeapID heap, const ArrowResources *res);
void Arrow_Delete(Arrow *arrow);
void Arrow_SetPath(Arrow *arrow, s32 x0, s32 y0, s32 x1, s32 y1);
void Arrow_Start(Arrow *arrow);
void Arrow_Hide(Arrow *arrow);
void Arrow_Update(Arrow *arrow);
Percentage *Percentage_Create(HeapID heap, const PercentageResources *res, ClActUnit *unit);
void Percentage_Delete(Percentage *label);
void Percentage_SetValue(Percentage *label, u8 value);
void Percentage_SetPos(Percentage *label, s32 x, s32 y);
void Percentage_SetVisible(Percentage *label, BOOL visible);

// ---------------------------------------------------------------- common state

enum : u32 { RESEARCH_SEQ_NONE = 0, RESEARCH_SEQ_TOP = 1, RESEARCH_SEQ_LIST = 2, RESEARCH_SEQ_GRAPH = 3 };

// The one actor entry layout the screens' actor tables share.
struct ResearchActorEntry {
  s16 x, y;
  u16 sequence;
  u8 priority, bgPriority;
  u32 unit, chars, palette, cells, target;
};
// Two s16, one u16 and two u8 make 8 bytes, and the five u32 add 20, so the 28 bytes have no
// hidden padding.
static_assert(sizeof(ResearchActorEntry) == 28, "an actor entry");

// Created once and handed to each screen, so what one screen must tell the next goes through here:
// seq and prevSeq, the touch mode and the forced exit. A screen keeps a pointer to it, so it has
// to be deleted after the screens.
struct ResearchCommon {
  u16 heapId;
  GameSystem *system;
  GameData *gameData;
  u8 touchRects[2][4];  // top, bottom, left, right
  s32 chars, palette, cells;
  ClActUnit *unit;
  ClActor *back;
  PaletteAnime *anime;
  u32 prevSeq;
  u32 seq;
  u32 touchMode;
  u32 forceExit;
};

ResearchCommon *ResearchCommon_Create(HeapID heap, GameSystem *system);
void ResearchCommon_Delete(ResearchCommon *common);
HeapID ResearchCommon_GetHeapID(const ResearchCommon *common);
GameSystem *ResearchCommon_GetGameSystem(const ResearchCommon *common);
GameData *ResearchCommon_GetGameData(const ResearchCommon *common);
// Flattens the two rectangles into one byte pointer. Rectangle r starts at byte 4 * r, so the
// second one has its top at 4, bottom at 5, left at 6 and right at 7.
const u8 *ResearchCommon_GetTouchRects(const ResearchCommon *common);
void ResearchCommon_SetSeq(ResearchCommon *common, u32 screen);
u32 ResearchCommon_GetPrevSeq(const ResearchCommon *common);
void ResearchCommon_SetTouchMode(ResearchCommon *common, u32 mode);
u32 ResearchCommon_GetTouchMode(const ResearchCommon *common);
void ResearchCommon_UpdatePaletteAnime(ResearchCommon *common);
void ResearchCommon_StartPaletteAnime(ResearchCommon *common, u32 index);
void ResearchCommon_StopPaletteAnime(ResearchCommon *common);
void ResearchCommon_RestorePalette(ResearchCommon *common);
void ResearchCommon_SetForceExit(ResearchCommon *common);
BOOL ResearchCommon_IsForceExit(const ResearchCommon *common);

// ---------------------------------------------------------------- the application

enum : u32 { RESEARCH_TOP_LABELS = 4, RESEARCH_TOP_ANIMES = 5 };

// queue, step, subState and stepFrames drive the step machine, while finished and next are the
// screen's answer to its owner through ResearchTop_IsEnd and ResearchTop_GetNext. The list and
// graph screens are built on the same pattern.
struct ResearchTop {
  ResearchCommon *common;
  u16 heapId;
  QJL_Font *font;
  QJL_MsgData *msg[2];
  Queue *queue;
  u32 step;
  u32 subState;
  u32 stepFrames;
  u32 wait;
  u32 cursor;
  u8 buttonRects[3][4];  // top, bottom, left, right
  PaletteAnime *animes[RESEARCH_TOP_ANIMES];
  BGFont *labels[RESEARCH_TOP_LABELS];
  s32 res[6];  // lower characters, palette, cells; upper characters, palette, cells
  ClActUnit *units[2];
  ClActor *icon;
  u32 stepEnded;
  u32 iconShown;
  u32 finished;
  u32 next;
  u32 surveyCount;  // 1 to 10
};
struct ResearchGraph;
struct PaletteFade;
struct QJL_Bitmap;
struct QJL_TCB;

// Where the list was left: restored when it opens again.
struct ResearchListRecovery {
  // Lives outside ResearchList because the list's own view is lost when the screen is deleted. The
  // accessors call the focus ScrollY: ResearchListRecovery_SetScrollY takes this value, not
  // bgScroll.
  u8 cursor;
  s32 focus;
  s32 bgScroll;
};

// The list view: a list y kept visible, the animated scroll, the drag's
// speed and the keys' repeat count.
struct ResearchListView {
  // The scroll fields describe one animated move, from scrollStart to scrollEnd over scrollFrames,
  // with scrollCount as its progress. dragSpeed and dragDecel belong to the pen's drag instead, so
  // the two kinds of movement keep separate state.
  s32 focus, prevFocus;
  s32 scrollStart, scrollEnd, scrollFrames, scrollCount;
  s32 dragSpeed, dragDecel;
  s32 keyRepeat;
};

enum : u32 {
  // The view is 168 - 24 = 144 pixels high, which is six rows of 24. Ten surveys need 240 pixels,
  // so a full list can't be shown at once and has to scroll.
  RESEARCH_SURVEYS = 10,
  RESEARCH_QUESTIONS = 30,
  RESEARCH_LIST_LABELS = 7,
  RESEARCH_LIST_ANIMES = 6,
  RESEARCH_LIST_ROW = 24,
  RESEARCH_LIST_VIEW_TOP = 24,
  RESEARCH_LIST_VIEW_BOTTOM = 168,
};

struct ResearchList {
  ResearchCommon *common;
  ResearchListRecovery *recovery;
  u16 heapId;
  QJL_Font *font;
  QJL_MsgData *msg[2];
  Queue *queue;
  u32 step;
  u32 subState;
  u32 stepFrames;
  s32 wait;
  u32 buttonCursor;
  u8 surveyCount;
  u8 selected;
  u8 cursor;
  u8 cursorTarget;
  ResearchListView view;
  u8 buttonRects[3][4];  // each top, bottom, left, right
  // Has one row more than itemLabels, so a loop over the rectangles and a loop over the labels
  // need different bounds.
  u8 itemRects[RESEARCH_SURVEYS + 1][4];
  u8 scrollRects[2][4];
  PaletteFade *fade;
  PaletteAnime *animes[RESEARCH_LIST_ANIMES];
  BGFont *itemLabels[RESEARCH_SURVEYS];
  BGFont *labels[RESEARCH_LIST_LABELS];
  s32 res[7];
  ClActUnit *units[3];
  ClActor *actors[3];  // scroll-bar knob, centre picture, current-survey mark
  // Held as void pointers, since BmpOam and BmpOamActor are declared only further down; using them
  // as those types takes a cast.
  void *bmpOam;
  void *bmpActors[4];
  QJL_Bitmap *bitmaps[4];
  QJL_TCB *vblank;
  u32 stepEnded;
  u32 darkened;
  u32 cursorShown;
  u32 finished;
  u32 next;
};

// The list's view: geometry, highlight, indent, scroll bar, display window,
// the animated scrolls, the drag and the recovery of the view.
s32 ResearchList_GetBGScroll(void);
s32 ResearchList_MaxScroll(const ResearchList *w);
BOOL ResearchList_CanScroll(const ResearchList *w);
s32 ResearchList_ViewTop(void);
s32 ResearchList_ViewBottom(void);
s32 ResearchList_RowScreenX(const ResearchList *w, u32 row);
s32 ResearchList_BarPosition(const ResearchList *w);
s32 ResearchList_BarToFocus(const ResearchList *w, s32 y);
// The rectangles are u8, so a row's screen position has to be brought into 0-255 before it is
// stored. A row scrolled to y = -8 would otherwise wrap to 248 and answer touches at the wrong
// place.
void ResearchList_UpdateListRects(ResearchList *w);
void ResearchList_ShowCursor(ResearchList *w);
void ResearchList_HideCursor(ResearchList *w);
void ResearchList_MoveCursorTo(ResearchList *w, u8 row);
void ResearchList_IndentItem(ResearchList *w, u32 row);
void ResearchList_UnindentItem(ResearchList *w, u32 row);
void ResearchList_UpdateCurrentIcon(ResearchList *w);
void ResearchList_UpdateScrollBar(ResearchList *w);
void ResearchList_UpdateWindow(ResearchList *w);
// step is signed so that the cursor can go both ways, while cursorTarget is a u8: one step up from
// row 0 must be caught before it is stored, or it becomes 255.
void ResearchList_SetCursorTarget(ResearchList *w, s32 step);
void ResearchList_StartScroll(ResearchList *w, s32 start, s32 end, s32 frames);
void ResearchList_StartCursorScroll(ResearchList *w);
void ResearchList_StartScrollToCursor(ResearchList *w);
void ResearchList_StartScrollBack(ResearchList *w);
void ResearchList_UpdateScroll(ResearchList *w);
void ResearchList_ScrollToView(ResearchList *w);
BOOL ResearchList_IsScrollEnd(const ResearchList *w);
BOOL ResearchList_ScrollFrame(ResearchList *w);
void ResearchList_FollowScroll(ResearchList *w);
void ResearchList_LoadRecovery(ResearchList *w);
// Has to run before ResearchList_Delete, while the cursor and view still exist;
// ResearchList_LoadRecovery is its counterpart when the list opens again.
void ResearchList_SaveRecovery(ResearchList *w);
void ResearchList_SeqCursorScroll(ResearchList *w);
void ResearchList_SeqDrag(ResearchList *w);
void ResearchList_CountKeyRepeat(ResearchList *w, u32 held);

// The surveys: the one the save carries and the printout of one.
u8 ResearchList_GetCurrentSurvey(const ResearchList *w);
void ResearchList_PrintSurvey(ResearchList *w, u32 survey);
void ResearchList_StartPaletteAnime(ResearchList *w, u32 index);

enum : u32 { RESEARCH_RADAR_HEAP = 1 };
// An int enum because the proc functions receive their state through an int pointer. Values 1 to 3
// match RESEARCH_SEQ_TOP, LIST and GRAPH, so renumbering one set breaks the match with the other.
enum : int { RESEARCH_STATE_INIT = 0, RESEARCH_STATE_TOP = 1, RESEARCH_STATE_LIST = 2, RESEARCH_STATE_GRAPH = 3,
             RESEARCH_STATE_END = 4 };

struct ResearchRadarParam {
  GameSystem *system;
};

struct ResearchRadarWork {
  u16 heapId;
  GameSystem *system;
  u32 frame;
  ResearchCommon *common;
  ResearchTop *top;
  ResearchList *list;
  ResearchGraph *graph;
  ResearchListRecovery *recovery;
};

extern PROC_FUNCTIONS RESEARCH_RADAR_PROC_FUNCTIONS;
int ResearchRadar_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int ResearchRadar_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int ResearchRadar_Exit(QJL_Proc *proc, int *seq, void *param, void *work);

// The screens, each a step machine run one frame at a time.
ResearchTop *ResearchTop_Create(ResearchCommon *common);
void ResearchTop_Main(ResearchTop *top);
BOOL ResearchTop_IsEnd(const ResearchTop *top);
// Read it after ResearchTop_IsEnd has turned true and before ResearchTop_Delete, because the
// answer is stored in the screen itself.
u32 ResearchTop_GetNext(const ResearchTop *top);
void ResearchTop_Delete(ResearchTop *top);
ResearchList *ResearchList_Create(ResearchCommon *common, ResearchListRecovery *recovery);
void ResearchList_Main(ResearchList *list);
BOOL ResearchList_IsEnd(const ResearchList *list);
u32 ResearchList_GetNext(const ResearchList *list);
void ResearchList_Delete(ResearchList *list);
ResearchGraph *ResearchGraph_Create(ResearchCommon *common);
void ResearchGraph_Main(ResearchGraph *graph);
BOOL ResearchGraph_IsEnd(const ResearchGraph *graph);
u32 ResearchGraph_GetNext(const ResearchGraph *graph);
void ResearchGraph_Delete(ResearchGraph *graph);

// ---------------------------------------------------------------- the graph screen

enum : u32 {
  // The 17 answers of a question stay below CIRCLE_GRAPH_ITEMS, 20, so a question can be handed to
  // one circle graph whole. Raising the answers above 20 would make CircleGraph_SetData refuse the
  // data.
  RESEARCH_ANSWERS = 17,
  RESEARCH_ANSWER_COLOURS = 148,
  RESEARCH_GRAPH_LABELS = 9,
  RESEARCH_GRAPH_ANIMES = 8,
  RESEARCH_GRAPH_PERCENTAGES = 10,
  RESEARCH_GRAPH_CURSORS = 5,
};

struct ResearchAnswer {
  u16 id;
  u8 red, green, blue;
  u16 today;
  u32 total;
};

struct ResearchQuestion {
  u8 id;
  u8 count;
  u16 today;
  u32 total;
  ResearchAnswer answers[RESEARCH_ANSWERS];
};

// An answer takes 12 bytes, a question 8 + 17 x 12 = 212 and the whole struct 4 + 3 x 212 = 640.
// ResearchGraph holds it by value, so it needs no freeing of its own.
struct ResearchData {
  u8 survey;
  ResearchQuestion questions[3];
};

u16 ResearchData_GetAnswerID(const ResearchData *data, u8 question, u8 answer);
u8 ResearchData_GetAnswerRed(const ResearchData *data, u8 question, u8 answer);
u8 ResearchData_GetAnswerGreen(const ResearchData *data, u8 question, u8 answer);
u8 ResearchData_GetAnswerBlue(const ResearchData *data, u8 question, u8 answer);
// Takes ids where the other getters take positions: questionId is ResearchQuestion::id and not a
// place from 0 to 2. The result is the position the other getters expect as their answer argument.
u8 ResearchData_GetAnswerIndex(const ResearchData *data, u8 questionId, u16 answerId);

struct BmpOam;
struct BmpOamActor;
struct QJL_WordSet;
struct QJL_TCBMgr;

struct ResearchGraph {
  ResearchCommon *common;
  u16 heapId;
  QJL_Font *font;
  QJL_MsgData *msg[3];
  QJL_WordSet *words;
  Queue *queue;
  u32 step;
  s32 subState;
  u32 stepFrames;
  u32 wait;
  u32 sinceUpdate;
  s32 cursor;
  ResearchData data;
  u8 question;
  u8 answer;
  CircleGraph *graphs[4];
  u32 mode;
  Arrow *arrow;
  Percentage *percentages[RESEARCH_GRAPH_PERCENTAGES];
  u8 labelCount;
  u8 labelsShown;
  u8 touchRects[9][4];  // top, bottom, left, right
  PaletteAnime *animes[RESEARCH_GRAPH_ANIMES];
  BGFont *labels[RESEARCH_GRAPH_LABELS];
  s32 res[7];  // lower chars, palettes, cells; button palettes; upper chars, palettes, cells
  ClActUnit *units[4];
  ClActor *actors[4];  // left arrow, right arrow, legend, own-answer marker
  BmpOam *bmpOam;
  BmpOamActor *bmpActors[2];  // message, results button
  QJL_Bitmap *bitmaps[2];
  PaletteFade *fade;
  QJL_TCBMgr *tasks;
  QJL_TCB *vblank;
  u32 drawing;
  u32 open;
  u32 byTouch;
  u32 updating;
  u32 updateAllowed;
  u32 newResults;
  u32 stepEnded;
  u32 end;
  // Signed here, while ResearchGraph_GetNext returns a u32, so a negative value would reach the
  // caller as a very large number.
  s32 next;
};

// The graph screen's graphics, run by its steps.
void ResearchGraph_Init3D(ResearchGraph *w);
void ResearchGraph_InitBG(ResearchGraph *w);
void ResearchGraph_InitLabels(ResearchGraph *w);
void ResearchGraph_InitSprites(ResearchGraph *w);
void ResearchGraph_InitFades(ResearchGraph *w);
void ResearchGraph_FreeGraphics(ResearchGraph *w);
// The shown question's totals of the current mode.
u32 ResearchGraph_QuestionTotal(const ResearchGraph *w);
u32 ResearchGraph_AnswerTotal(const ResearchGraph *w);
u8 ResearchGraph_GetPlayerAnswer(const ResearchGraph *w);
CircleGraph *ResearchGraph_CurrentGraph(const ResearchGraph *w);
void ResearchGraph_PrintSurvey(ResearchGraph *w);
void ResearchGraph_PrintQuestion(ResearchGraph *w);
void ResearchGraph_PrintQuestionTitle(ResearchGraph *w);
void ResearchGraph_PrintAnswer(ResearchGraph *w);
void ResearchGraph_PrintPlayerAnswer(ResearchGraph *w);
void ResearchGraph_PrintTotal(ResearchGraph *w);
void ResearchGraph_ShowNoAnswers(ResearchGraph *w);
void ResearchGraph_ShowUpdating(ResearchGraph *w);
void ResearchGraph_LoadGraphBG(ResearchGraph *w);
void ResearchGraph_UpdateLegend(ResearchGraph *w);
void ResearchGraph_UpdateArrows(ResearchGraph *w);
void ResearchGraph_UpdateMarker(ResearchGraph *w);
void ResearchGraph_HighlightCursor(ResearchGraph *w);
void ResearchGraph_UnhighlightCursor(ResearchGraph *w);
void ResearchGraph_UpdateButton(ResearchGraph *w);
void ResearchGraph_PressButton(ResearchGraph *w);
void ResearchGraph_HighlightButton(ResearchGraph *w);
void ResearchGraph_UnhighlightButton(ResearchGraph *w);
void ResearchGraph_MoveToButton(ResearchGraph *w);
void ResearchGraph_ShowButton(ResearchGraph *w);
void ResearchGraph_ShowMessage(ResearchGraph *w);
void ResearchGraph_HideMessage(ResearchGraph *w);
void ResearchGraph_FadeButtons(ResearchGraph *w, BOOL flag);
void ResearchGraph_FlashIn(ResearchGraph *w);
void ResearchGraph_FlashOut(ResearchGraph *w);
BOOL ResearchGraph_IsPaletteFadeDone(const ResearchGraph *w);
void ResearchGraph_SetArrowsVisible(ResearchGraph *w, BOOL flag);
// index selects one of the RESEARCH_GRAPH_ANIMES animations and must be below 8. Each has its own
// PaletteAnime, so several can run side by side and are stopped one at a time.
void ResearchGraph_StartPaletteAnime(ResearchGraph *w, u32 index);
void ResearchGraph_StopPaletteAnime(ResearchGraph *w, u32 index);
BOOL ResearchGraph_IsPaletteAnimeActive(const ResearchGraph *w, u32 index);
void ResearchGraph_DrawAnswerColor(ResearchGraph *w);
void ResearchGraph_FadeIn(ResearchGraph *w);
void ResearchGraph_FadeOut(ResearchGraph *w);
// The arrow pair of cursor row c in pixels: left then right.
void ResearchGraph_GetArrowPos(u32 cursor, s32 *lx, s32 *ly, s32 *rx, s32 *ry);

ResearchListRecovery *ResearchListRecovery_Create(HeapID heap);
void ResearchListRecovery_Init(ResearchListRecovery *recovery);
void ResearchListRecovery_Delete(ResearchListRecovery *recovery);
u8 ResearchListRecovery_GetCursor(const ResearchListRecovery *recovery);
s32 ResearchListRecovery_GetScrollY(const ResearchListRecovery *recovery);
s32 ResearchListRecovery_GetBGScroll(const ResearchListRecovery *recovery);
void ResearchListRecovery_SetCursor(ResearchListRecovery *recovery, u8 cursor);
void ResearchListRecovery_SetScrollY(ResearchListRecovery *recovery, s32 focus);
void ResearchListRecovery_SetBGScroll(ResearchListRecovery *recovery, s32 scroll);

} // namespace QZ_NS
