// The box search: the storage box's sub-application that sets the criteria
// by which the box dims its icons. Its work, shared by the process and
// main menu unit and the lists unit.
#pragma once
#include "base/qz_types.h"
#include "m2/bmp_menu_list.h"
#include "m2/box2.h"
#include "m2/heap.h"
#include "m2/proc.h"
#include "m2/ui_scene.h"

namespace QZ_NS {

// Holds the whole state of the box search in one BoxSearchWork, which the process functions and
// nearly all helpers share. The search runs as numbered steps: a step function takes the work and
// its step number and returns an s32 step. The lists for species, nature, ability, sex, item and
// marking come as open, list and close steps, with species and ability first asking for a letter.
// Choices end up in a BoxSearchCriteria, reached through Criteria and changed by number or by
// mark.
struct BmpWin;
struct ClActUnit;
struct ClActor;
struct CursorMove;
struct FrameList;
struct PrintQueue;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_TCB;
struct QJL_WordSet;
struct TouchBar;
struct VoskZuvSave;

enum : u32 {
  // 0x30000 is 196608 bytes, or 192 KiB, the limit for what the search can allocate from this heap
  // at one time.
  BOX_SEARCH_HEAP = 152,
  BOX_SEARCH_HEAP_SIZE = 0x30000,
  BOX_SEARCH_WINDOWS = 17,
  BOX_SEARCH_STRINGS = 9,
  BOX_SEARCH_ACTORS = 36,
  BOX_SEARCH_GROUPS = 26,  // rows of the group tables
  BOX_SEARCH_CAUGHT_GROUPS = 50,
  BOX_SEARCH_LETTERS = 26,
  BOX_SEARCH_ABILITIES = 164,
  BOX_SEARCH_STEPS = 42,
  // The end step is not the highest number: with 42 steps numbered from 0, steps 40 and 41 come
  // after it, so a test such as "at or past the end" would catch them too.
  BOX_SEARCH_STEP_END = 39,
  BOX_SEARCH_LIST_ROWS = 7,
};

// Criterion numbers of SetCriterion.
enum : u32 {
  // These numbers choose what SetCriterion changes. A single marking goes through SetMark and
  // GetMark instead, which take the mark's own number.
  BOX_SEARCH_SPECIES = 0,
  BOX_SEARCH_ITEM = 1,
  BOX_SEARCH_NATURE = 2,
  BOX_SEARCH_ABILITY = 3,
  BOX_SEARCH_SEX = 4,
  BOX_SEARCH_MARKS = 5,
  BOX_SEARCH_ENABLED = 6,
};

// A text window's record: layer, place and size in characters, palette and
// the packed text colour.
struct BoxSearchWinData {
  u32 bgFrame;
  u8 x, y, width, height;
  u16 palette;
  u16 colour;
};
// A u32, four bytes and two u16 fill 12 bytes with no padding, so tables of these records stay
// tightly packed.
static_assert(sizeof(BoxSearchWinData) == 12, "a window record");

struct BoxSearchGraphic {
  ClActUnit *unit;
  QJL_TCB *vblank;
};

struct BoxSearchWork {
  u16 heapId;
  // Held by value, so changes to it stay in the work and do not reach the struct it was filled
  // from unless they are written back.
  BoxSearchParam param;
  BoxSearchGraphic *graphic;
  TouchBar *touchBar;
  QJL_Font *font;
  VoskZuvSave *indexSave;
  PrintQueue *printQueue;
  QJL_MsgData *msgSearch, *msgSpecies, *msgAbility, *msgAbilityInfo, *msgNature;
  QJL_WordSet *wordSet;
  QJL_StrBuf *expandBuf;
  QJL_StrBuf *strings[BOX_SEARCH_STRINGS];
  BmpWin *windows[BOX_SEARCH_WINDOWS];
  // Has the same length as windows, so one index can serve a window and its print state; change
  // the two lengths together.
  PrintWindow printWindows[BOX_SEARCH_WINDOWS];
  FrameList *list;
  u16 listRows;
  u16 listCount;
  UIObjRes objRes[3];
  ClActor *actors[BOX_SEARCH_ACTORS];
  CursorMove *cursorMove;
  // The letter row and group are signed, while GroupIndex and the group size functions take u32. A
  // negative value passed on unchecked would turn into a huge index.
  s16 letterRow;
  s16 letterGroup;
  u32 valueChosen;
  s32 seq;
  // The animation starters take a following step as `next`, so a step can play a button's
  // animation first and go on to its real successor afterwards.
  s32 nextSeq;
  s32 menuButton;
  s32 animActor;
  s32 waitCount;
  // There are 50 counters but 26 letters, so a letter alone does not identify one;
  // GetCaughtGroupCount asks for the letter and the group.
  u32 caughtCounts[BOX_SEARCH_CAUGHT_GROUPS];
  BOOL cursorShownAtChoice;  // the main menu cursor as the switch was chosen
};

extern PROC_FUNCTIONS BOX_SEARCH_PROC_FUNCTIONS;
// The process functions get seq by pointer, so a state written there lasts from one call to the
// next. param and work are untyped and must be cast to the types the process was created with.
int BoxSearchProc_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int BoxSearchProc_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int BoxSearchProc_Exit(QJL_Proc *proc, int *seq, void *param, void *work);

BoxSearchGraphic *BoxSearchGraphic_Create(u32 displayLayout, HeapID heap);
void BoxSearchGraphic_Update(BoxSearchGraphic *graphic);
// Begin3D and End3D bracket a frame's 3D drawing and belong together in that order.
void BoxSearchGraphic_Begin3D(BoxSearchGraphic *graphic);
void BoxSearchGraphic_End3D(BoxSearchGraphic *graphic);
ClActUnit *BoxSearchGraphic_GetClActUnit(BoxSearchGraphic *graphic);
void BoxSearchGraphic_Delete(BoxSearchGraphic *graphic);

// The helpers both units share, by the names the search gives them.
namespace box_search {

void SetCriterion(BoxSearchCriteria *criteria, u32 number, u32 value);
void SetMark(BoxSearchCriteria *criteria, u32 mark, BOOL on);
BOOL GetMark(const BoxSearchCriteria *criteria, u32 mark);
void ClearAllCriteria(BoxSearchCriteria *criteria);
// Returns a writable pointer, so a change made through it acts directly on the search's criteria.
BoxSearchCriteria *Criteria(BoxSearchWork *w);

void ShowActor(BoxSearchWork *w, u32 actor, BOOL shown);
void SetActorSeq(BoxSearchWork *w, u32 actor, u16 sequence);
void SetActorPos(BoxSearchWork *w, u32 actor, s16 x, s16 y);
BOOL IsActorShown(BoxSearchWork *w, u32 actor);
s16 GetActorY(BoxSearchWork *w, u32 actor);
u16 GetActorSeq(BoxSearchWork *w, u32 actor);

BOOL IsReturnPressed(BoxSearchWork *w);
s32 StartTouchBarAnm(BoxSearchWork *w, s32 actor, u16 sequence, s32 next);
s32 StartButtonAnm(BoxSearchWork *w, s32 actor, u16 sequence, s32 next);
void HideMainMenu(BoxSearchWork *w);
void LoadBg3Screen(BoxSearchWork *w, u32 which);
void PrintInfo(BoxSearchWork *w, u32 step);
void PrintSpeciesInfo(BoxSearchWork *w, u32 species);
void PrintAbilityInfo(BoxSearchWork *w, u32 ability);
void PrintChoice(BoxSearchWork *w, QJL_MsgData *msg, u32 id);
void PrintListTitle(BoxSearchWork *w, u32 kind);
void PrintCentred(BoxSearchWork *w, PrintWindow *pw, PrintQueue *queue, const QJL_StrBuf *text, s32 y, u16 colour);
void ShowMarks(BoxSearchWork *w, u32 first);
void PutMarkActors(BoxSearchWork *w, BOOL listPlace);
u32 GroupIndex(u32 letter, u32 group);
// Start and end take a flat group number rather than a letter with a group; GroupIndex turns the
// pair into one number.
u32 SpeciesGroupStart(u32 group);
u32 SpeciesGroupEnd(u32 group);
// Loads the table onto the given heap and reports its length through count; the caller holds the
// buffer and has to free it.
u16 *LoadSpeciesOrder(HeapID heap, u32 *count);
void CountCaughtSpecies(BoxSearchWork *w);

// The list steps and their helpers.
void ClearListScreens(BoxSearchWork *w);
u32 GetSpeciesGroupSize(u32 letter, u32 group);
u32 GetCaughtGroupCount(BoxSearchWork *w, u32 letter, u32 group);
u32 GetAbilityGroupSize(u32 letter, u32 group);
// The step functions share one signature, so they can stand in a single table indexed by step
// number. A new step has to keep this form.
s32 SeqSpeciesLetterOpen(BoxSearchWork *w, s32 seq);
s32 SeqSpeciesLetterList(BoxSearchWork *w, s32 seq);
s32 SeqSpeciesLetterClose(BoxSearchWork *w, s32 seq);
s32 SeqSpeciesOpen(BoxSearchWork *w, s32 seq);
s32 SeqSpeciesList(BoxSearchWork *w, s32 seq);
s32 SeqSpeciesClose(BoxSearchWork *w, s32 seq);
s32 SeqNatureOpen(BoxSearchWork *w, s32 seq);
s32 SeqNatureList(BoxSearchWork *w, s32 seq);
s32 SeqNatureClose(BoxSearchWork *w, s32 seq);
s32 SeqAbilityLetterOpen(BoxSearchWork *w, s32 seq);
s32 SeqAbilityLetterList(BoxSearchWork *w, s32 seq);
s32 SeqAbilityLetterClose(BoxSearchWork *w, s32 seq);
s32 SeqAbilityOpen(BoxSearchWork *w, s32 seq);
s32 SeqAbilityList(BoxSearchWork *w, s32 seq);
s32 SeqAbilityClose(BoxSearchWork *w, s32 seq);
s32 SeqSexOpen(BoxSearchWork *w, s32 seq);
s32 SeqSexList(BoxSearchWork *w, s32 seq);
s32 SeqSexClose(BoxSearchWork *w, s32 seq);
s32 SeqItemOpen(BoxSearchWork *w, s32 seq);
s32 SeqItemList(BoxSearchWork *w, s32 seq);
s32 SeqItemClose(BoxSearchWork *w, s32 seq);
s32 SeqMarkingOpen(BoxSearchWork *w, s32 seq);
s32 SeqMarkingList(BoxSearchWork *w, s32 seq);
s32 SeqMarkingClose(BoxSearchWork *w, s32 seq);
s32 SeqListWait(BoxSearchWork *w, s32 seq);
s32 SeqListArrowWait(BoxSearchWork *w, s32 seq);

}  // namespace box_search

} // namespace QZ_NS
