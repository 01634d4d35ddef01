// The movie book: the list of unlocked movies on the touch screen with the
// selected movie's poster and texts above, the question that picks a movie
// or opens its cast, and the cast pages of the co-star and each creature.
#pragma once
#include "base/qz_types.h"
#include "m2/bmp_menu_list.h"
#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

// Runs a touch-screen browser of movies as a process with an init, main and exit step, all sharing
// one VskwBookWork. Three pages (list, cast and single creature) each have an enter, a run and a
// leave function, and they communicate through the step, page and flag fields of the work.
// Choosing a movie loads its cast into a party, which is read into plain number records for the
// drawing calls. Windows, actors, palettes and the list have their own create and free calls, and
// the graphic object wraps the actor unit and a vertical-blank task.
struct AppTaskMenu;
struct AppTaskMenuRes;
struct BmpOam;
struct BmpOamActor;
struct ClActUnit;
struct ClActor;
struct FrameList;
struct FrameListSetup;
struct FrameListTouch;
struct PrintQueue;
struct QJL_Bitmap;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_TCB;
struct QJL_WordSet;
struct VoskParty;
struct ZuridovuBookParam;

enum : u32 {
  VSKW_BOOK_HEAP = 159,
  // Equals 224 * 1024 bytes.
  VSKW_BOOK_HEAP_SIZE = 229376,
  VSKW_BOOK_OVERLAY = 139,
  VSKW_BOOK_ARCHIVE = 100,
  VSKW_BOOK_MOVIES = 40,
  // One more than VSKW_BOOK_MOVIES, so the series table has an entry beyond the 40 that movieList
  // can hold.
  VSKW_BOOK_TABLE_MOVIES = 41,
  VSKW_BOOK_CAST = 6,
  VSKW_BOOK_CAST_FIELDS = 15,
  // Three pages times an enter, a run and a leave function.
  VSKW_BOOK_PAGE_FUNCS = 9,
  VSKW_BOOK_RESOURCES = 27,
  // The sum of the five actor lists: 3 bar, 7 icon, 6 type, 1 trainer and 11 mark actors make 28.
  // Adding an actor to a list means raising this and moving the start of the lists after it.
  VSKW_BOOK_ACTORS = 28,
  VSKW_BOOK_WINDOWS = 16,  // per set
  VSKW_BOOK_TEXT_SPRITES = 3,
  VSKW_BOOK_POSITIONS = 68,
  VSKW_BOOK_POSTERS = 14,
  VSKW_BOOK_DONE = 10000,
  VSKW_BOOK_NO_MOVIE = 0xFFFF,  // reported when the book closes without a choice
  VSKW_BOOK_LIST_ROWS = 7,
};

enum : u32 {
  VSKW_BOOK_FLAG_WIPED_IN = 1u << 0,
  VSKW_BOOK_FLAG_LIST_ENTERED = 1u << 1,
  VSKW_BOOK_FLAG_SCROLL_WAITS = 1u << 2,
  VSKW_BOOK_FLAG_CAST_LOADED = 1u << 3,
  VSKW_BOOK_FLAG_MOVE_LEFT = 1u << 4,
  VSKW_BOOK_FLAG_MOVE_RIGHT = 1u << 5,
  VSKW_BOOK_FLAG_SETTLED = 1u << 6,
  VSKW_BOOK_FLAG_LIST_DRAWN = 1u << 12,
  VSKW_BOOK_FLAG_CURSOR_SHOWN = 1u << 13,
  VSKW_BOOK_FLAG_TOP_AFTER_QUESTION = 1u << 16,
};

// Movie list entries: the movie, its series colour group, not yet filmed.
enum : u16 { VSKW_BOOK_ENTRY_NEW = 0x8000, VSKW_BOOK_ENTRY_NONE = 255 };

// Cast record fields.
enum : u32 {
  VSKW_BOOK_CAST_SPECIES = 0,
  VSKW_BOOK_CAST_GENDER,
  VSKW_BOOK_CAST_LEVEL,
  VSKW_BOOK_CAST_ITEM,
  VSKW_BOOK_CAST_ABILITY,
  VSKW_BOOK_CAST_TYPE1,
  VSKW_BOOK_CAST_TYPE2,
  VSKW_BOOK_CAST_MOVE1,
  // Four moves take fields 7 to 10, which puts their types at 11 to 14 and gives the 15 fields of
  // VSKW_BOOK_CAST_FIELDS. Move i pairs with field 11 + i.
  VSKW_BOOK_CAST_MOVE_TYPE1 = VSKW_BOOK_CAST_MOVE1 + 4,
};

// Actor lists and where each starts among the actor slots.
enum : u32 {
  VSKW_BOOK_LIST_BAR = 0,     // 0 return, 1 left arrow, 2 right arrow
  VSKW_BOOK_LIST_ICONS = 1,   // 0-5 the co-star's team, 6 the creature page's
  VSKW_BOOK_LIST_TYPES = 2,   // 0, 1 the creature's types, 2-5 its moves'
  VSKW_BOOK_LIST_TRAINER = 3,
  // The new marks number nine, two more than the seven rows of VSKW_BOOK_LIST_ROWS.
  VSKW_BOOK_LIST_MARKS = 4,   // 0 page backing, 1 scroll knob, 2-10 new marks
  VSKW_BOOK_LISTS = 5,
};

struct VskwBookGraphic {
  ClActUnit *unit;
  QJL_TCB *vblankTask;
};

struct VskwBookWork;
// Returns nothing, so a page function can report progress or ask for another page only through the
// work it is given.
typedef void (*VskwBookPageFunc)(VskwBookWork *w);

struct VskwBookWork {
  u16 heapId;
  ZuridovuBookParam *param;
  u32 sequenceStep;
  u32 pageStep;
  u32 pageSubStep;
  s32 page;
  s32 nextPage;
  u32 flags;
  s32 listPosition;
  s32 movieCount;
  s32 cursorRow, listScroll;
  s32 castPage;
  s32 chosenMovie;
  s32 trainerType;
  s32 castSize;
  s32 creatureIndex;
  VoskParty *cast;
  // One row per cast member, indexed by the VSKW_BOOK_CAST_ fields. The elements are plain
  // numbers, so they hold no pointer into the cast party.
  s32 castRecords[VSKW_BOOK_CAST][VSKW_BOOK_CAST_FIELDS];
  // Each entry packs more than the movie number: VSKW_BOOK_ENTRY_NEW is the top bit, so a raw
  // entry must not be used as an index. VskwBook_GetMovie takes a list position and spares callers
  // the unpacking.
  u16 movieList[VSKW_BOOK_MOVIES];
  u32 touchUsed;  // the closing input was a touch
  u32 mainStep;

  // The screens.
  u32 resources[VSKW_BOOK_RESOURCES];
  u8 resourceKinds[VSKW_BOOK_RESOURCES];
  ClActor *actors[VSKW_BOOK_ACTORS];
  VskwBookGraphic *graphic;
  QJL_Font *fonts[2];
  PrintQueue *queue;
  // Window n of a set lies at set * 16 + n, so window 3 of the main set is element 19. An n of 16
  // or more in the sub set would land in the main set.
  PrintWindow windows[2 * VSKW_BOOK_WINDOWS];  // sub set 0-15, main set 16-31
  QJL_MsgData *messages[4];
  QJL_WordSet *words;
  QJL_Bitmap *textBitmaps[VSKW_BOOK_TEXT_SPRITES];
  BmpOamActor *textSprites[VSKW_BOOK_TEXT_SPRITES];
  BmpOam *bmpOam;
  FrameList *list;
  AppTaskMenu *menu;
  AppTaskMenuRes *menuRes;
  // One mask for each window set; 32 bits leave ample room for the 16 windows of a set.
  u32 printedMasks[2];
  s32 newMarkBits;
  s32 lastMarkScroll;
  // Carries no length of its own; positionCount is the bound for indexing it.
  s16 *positions;
  u32 positionCount;
  QJL_StrBuf *roleNames[VSKW_BOOK_MOVIES];
  void *seriesPalettes[4][2];
  void *seriesData[4][2];
  s32 blend[2];
};

extern PROC_FUNCTIONS VSKW_BOOK_PROC_FUNCTIONS;

// ---- pages and input
int VskwBook_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int VskwBook_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int VskwBook_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
s32 VskwBook_GetMovie(const VskwBookWork *w, s32 position);
void VskwBook_ListMovies(VskwBookWork *w);
void VskwBook_LoadCast(VskwBookWork *w, s32 movie);
// Takes no movie number, so it depends on the party VskwBook_LoadCast has left in the work and
// must come after it and before VskwBook_FreeCast.
void VskwBook_ReadCast(VskwBookWork *w);
void VskwBook_FreeCast(VskwBookWork *w);
void VskwBook_LoadTrainerClass(VskwBookWork *w, s32 movie);
void VskwBook_TurnCastPage(VskwBookWork *w, BOOL backwards);
u32 VskwBook_HandleListResult(VskwBookWork *w, s32 code);
void VskwBook_ListInput(VskwBookWork *w);
void VskwBook_CastInput(VskwBookWork *w);
void VskwBook_VoskelInput(VskwBookWork *w);
void VskwBook_SaveListPos(VskwBookWork *w);
void VskwBook_ChangePage(VskwBookWork *w);
void VskwBook_ClearList(VskwBookWork *w);
void VskwBook_UpdateMenu(VskwBookWork *w);
void VskwBook_FreeMenu(VskwBookWork *w);
void VskwBook_RunSequence(VskwBookWork *w);
void VskwBook_EnterList(VskwBookWork *w);
void VskwBook_RunList(VskwBookWork *w);
void VskwBook_LeaveList(VskwBookWork *w);
void VskwBook_EnterCast(VskwBookWork *w);
void VskwBook_RunCast(VskwBookWork *w);
void VskwBook_LeaveCast(VskwBookWork *w);
void VskwBook_EnterVoskel(VskwBookWork *w);
void VskwBook_RunVoskel(VskwBookWork *w);
void VskwBook_LeaveVoskel(VskwBookWork *w);

// ---- screens, resources and drawing
void VskwBook_InitScreen(VskwBookWork *w);
void VskwBook_FreeScreen(VskwBookWork *w);
void VskwBook_LoadGraphics(VskwBookWork *w);
void VskwBook_LoadTouchBarBG(VskwBookWork *w, u32 layer, u32 palette);
void VskwBook_LoadRoleNames(VskwBookWork *w);
void VskwBook_CreateWindows(VskwBookWork *w, u32 set, s32 page);
void VskwBook_FreeWindows(VskwBookWork *w, u32 set);
void VskwBook_FillWindow(VskwBookWork *w, u32 set, u32 window, u8 colour);
void VskwBook_PrintText(VskwBookWork *w, u32 set, u32 window, s32 x, s32 y, const QJL_StrBuf *text, u32 alignment,
                        u16 colour, BOOL keep);
void VskwBook_PrintLabels(VskwBookWork *w, u32 set, s32 page);
void VskwBook_PrintMovie(VskwBookWork *w, BOOL keepLabels);
void VskwBook_PrintCast(VskwBookWork *w);
void VskwBook_PrintVoskel(VskwBookWork *w);
void VskwBook_PrintQuestion(VskwBookWork *w);
void VskwBook_ClearQuestion(VskwBookWork *w);
void VskwBook_CreateMenu(VskwBookWork *w);
void VskwBook_UpdateText(VskwBookWork *w);
void VskwBook_UpdateScroll(VskwBookWork *w);
void VskwBook_ScrollBG(VskwBookWork *w, s32 page);
void VskwBook_LoadPoster(VskwBookWork *w, u32 poster, BOOL transfer);
// Needs only the movie, not the work. There are 14 posters for up to 40 listed movies, so a movie
// number cannot serve as a poster number.
u32 VskwBook_GetPosterGraphicIdx(s32 movie);
void VskwBook_LoadSeriesPalettes(VskwBookWork *w);
void VskwBook_TransferSeriesPalette(VskwBookWork *w, u32 group);
void VskwBook_InitActors(VskwBookWork *w);
void VskwBook_CreateActors(VskwBookWork *w);
void VskwBook_CreateTextActors(VskwBookWork *w);
void VskwBook_FreeActors(VskwBookWork *w);
void VskwBook_SetActorVisible(VskwBookWork *w, u32 list, u32 index, BOOL shown);
void VskwBook_PlayAnim(VskwBookWork *w, u32 list, u32 index, u16 sequence);
BOOL VskwBook_IsActorAnimating(VskwBookWork *w, u32 list, u32 index);
void VskwBook_HideActors(VskwBookWork *w, BOOL keepTextSprites);
void VskwBook_SetTextActorVisible(VskwBookWork *w, BOOL shown);
void VskwBook_ShowCast(VskwBookWork *w);
void VskwBook_ShowVoskel(VskwBookWork *w);
// Slots follow VSKW_BOOK_LIST_ICONS: 0 to 5 are the team on the cast page and 6 is the creature
// page's own icon.
void VskwBook_SetVoskIcon(VskwBookWork *w, u32 slot, u32 species, u32 gender);
// Slots 0 and 1 take the creature's types and 2 to 5 its moves' types, so the type of move i,
// field 11 + i of the cast record, belongs in slot 2 + i.
void VskwBook_SetTypeIcon(VskwBookWork *w, u32 slot, u32 type);
void VskwBook_SetTrainer(VskwBookWork *w, u32 type);
void VskwBook_PrintPageNumber(VskwBookWork *w);
void VskwBook_PrintTextActor(VskwBookWork *w, u32 sprite, const QJL_StrBuf *text, s32 dx, s32 dy);
void VskwBook_PlaceArrows(VskwBookWork *w, u32 kind);
void VskwBook_SetArrows(VskwBookWork *w, s32 lowest, s32 highest, s32 position);
void VskwBook_ShowScrollBar(VskwBookWork *w);
void VskwBook_UpdateScrollBar(VskwBookWork *w);
void VskwBook_UpdateNewMarks(VskwBookWork *w, BOOL reset);
void VskwBook_ScrollNewMarks(VskwBookWork *w, s32 dy);
void VskwBook_ShowMovie(VskwBookWork *w, BOOL show);
void VskwBook_CreateList(VskwBookWork *w);
void VskwBook_RecreateList(VskwBookWork *w);
void VskwBook_FreeList(VskwBookWork *w);
s32 VskwBook_UpdateList(VskwBookWork *w);
s32 VskwBook_ReadTouch(VskwBookWork *w, s32 page);
// This and the two callbacks below receive the work as an untyped pointer, so the list must be set
// up with the VskwBookWork itself or the cast back will be wrong.
void VskwBookList_Print(void *work, u32 item, PrintWindow *window, s32 y, u32 mainLayer);
void VskwBookList_Select(void *work, u32 index, u32 flag);
// The step is an s8, so one call can report a movement of at most 127 down to -128.
void VskwBookList_Scroll(void *work, s8 dy);

VskwBookGraphic *VskwBookGraphic_Create(u32 layout, HeapID heap);
void VskwBookGraphic_Free(VskwBookGraphic *g);
void VskwBookGraphic_Update(VskwBookGraphic *g);
ClActUnit *VskwBookGraphic_GetClActUnit(VskwBookGraphic *g);
// Pair with VskwBookGraphic_End3D on the same object, with the 3D drawing between them.
void VskwBookGraphic_Begin3D(VskwBookGraphic *g);
void VskwBookGraphic_End3D(VskwBookGraphic *g);

// The page program and the series colour table (shared by both units).
extern VskwBookPageFunc sVskwBookPageFuncs[VSKW_BOOK_PAGE_FUNCS];
// Indexed by movie, with 41 entries of one byte each.
extern u8 sVskwBookSeries[VSKW_BOOK_TABLE_MOVIES];

}  // namespace QZ_NS
