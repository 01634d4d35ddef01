// The medal box application: the process the field starts, and the work its
// sequences, data and drawing share.
#pragma once
#include "base/qz_types.h"
#include "m2/proc.h"

namespace QZ_NS {

struct BlinkPalAnm;
struct BmpWin;
struct GameData;
struct MedalBox;
struct PrintQueue;
struct QJL_TCB;

enum : u32 {
  MEDALBOX_HEAP = 151,
  MEDALBOX_HEAP_SIZE = 393216,
  MEDALBOX_OVERLAY = 139,
  MEDALBOX_GFX_ARC = 236,
  MEDALBOX_BLINK_PALETTE = 2,  // member of the archive
  MEDALBOX_BLINK_FIRST = 96,   // palette colour
  MEDALBOX_BLINK_COLOURS = 16,
  MEDALBOX_SEQUENCES = 11,
};

// The sequences; any other number ends the process.
enum : s32 {
  MEDALBOX_SEQ_START,
  MEDALBOX_SEQ_MAIN,
  MEDALBOX_SEQ_SCROLL,
  MEDALBOX_SEQ_SLIDER,
  MEDALBOX_SEQ_MENU,
  MEDALBOX_SEQ_SORT,
  MEDALBOX_SEQ_CHANGE_VIEW,
  MEDALBOX_SEQ_RETURN,
  MEDALBOX_SEQ_EXIT,
  MEDALBOX_SEQ_FAVORITE,
  MEDALBOX_SEQ_MANUAL,
};

// The field's parameter: the sequences set the close flag, the field reads it.
struct MedalBoxParam {
  GameData *gameData;
  s32 close;
  s32 pad[3];
};
static_assert(sizeof(MedalBoxParam) == 24, "the medal box's parameter");

// The fields beyond the process's own use belong to the application's units.
struct MedalBoxAppWork {
  HeapID heapId;
  MedalBoxParam *param;
  QJL_TCB *vblank;
  void *actors;
  BmpWin *windows[2];
  void *printStates[2];
  MedalBox *save;
  void *font;
  void *msgs[4];
  void *dataSys;  // the sorted medal list and the favourites
  s32 seq;
  s32 view;
  BlinkPalAnm *blink;
  void *printTasks;
  PrintQueue *queue;
  void *keyCursor;
  void *msgAdvance;
  BOOL printing;
};

// Whether the medal box holds a medal to show: obtained, new, or hinted with
// a date.
BOOL MedalBoxApp_HasMedals(GameData *gameData);

int MedalBoxApp_ProcInit(QJL_Proc *proc, int *seq, void *param, void *work);
int MedalBoxApp_ProcMain(QJL_Proc *proc, int *seq, void *param, void *work);
int MedalBoxApp_ProcExit(QJL_Proc *proc, int *seq, void *param, void *work);
extern PROC_FUNCTIONS MEDALBOX_PROC_FUNCTIONS;

// The application's own steps.
void MedalBoxApp_InitData(MedalBoxAppWork *w);
void MedalBoxApp_InitGraphics(MedalBoxAppWork *w);
void MedalBoxApp_InitPrint(MedalBoxAppWork *w);
void MedalBoxApp_InitActors(MedalBoxAppWork *w);
void MedalBoxApp_InitWindows(MedalBoxAppWork *w);
void MedalBoxApp_InitColumn(MedalBoxAppWork *w);
void MedalBoxApp_DrawInfo(MedalBoxAppWork *w, u32 medal, u32 mode);
void MedalBoxApp_UpdateBGScroll(MedalBoxAppWork *w);
void MedalBoxApp_UpdatePrint(MedalBoxAppWork *w);
void MedalBoxApp_FreeWindows(MedalBoxAppWork *w);
void MedalBoxApp_FreeObj(MedalBoxAppWork *w);
void MedalBoxApp_FreeBG(MedalBoxAppWork *w);
void MedalBoxApp_FreeGraphics(MedalBoxAppWork *w);
void MedalBoxApp_FreePrint(MedalBoxAppWork *w);
void MedalBoxApp_FreeData(MedalBoxAppWork *w);
s32 MedalBoxApp_SeqStart(MedalBoxAppWork *w);
s32 MedalBoxApp_SeqMain(MedalBoxAppWork *w);
s32 MedalBoxApp_SeqScroll(MedalBoxAppWork *w);
s32 MedalBoxApp_SeqSlider(MedalBoxAppWork *w);
s32 MedalBoxApp_SeqMenu(MedalBoxAppWork *w);
s32 MedalBoxApp_SeqSort(MedalBoxAppWork *w);
s32 MedalBoxApp_SeqChangeView(MedalBoxAppWork *w);
s32 MedalBoxApp_SeqReturn(MedalBoxAppWork *w);
s32 MedalBoxApp_SeqExit(MedalBoxAppWork *w);
s32 MedalBoxApp_SeqFavorite(MedalBoxAppWork *w);
s32 MedalBoxApp_SeqManual(MedalBoxAppWork *w);
void MedalBoxDataSys_SaveFavorite(void *dataSys, GameData *gameData);

} // namespace QZ_NS
