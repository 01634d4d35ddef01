// The mystery gift application: its top menu, the three receive roads, the
// received scene, the album and the help pages, run as one process that
// makes its own game data and ends with a system reset.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/mystery_data.h"
#include "m2/mystery_effect.h"

namespace QZ_NS {

// Runs the whole mystery gift application as one process. MysteryWork is the state shared by all
// its scenes, and a MysterySeq moves between them: the top menu leads to the receive methods, the
// album or the help, and a received record passes through the work's gift buffer to the received
// scene. The effect, scroll, message and actor records live inside the work, while lists, windows
// and views are pointers made and deleted as scenes need them.
struct ClActor;
struct GameData;
struct MysteryAlbum;
struct MysteryCardRes;
struct MysteryCardView;
struct MysteryGiftSave;
struct MysteryGraphic;
struct MysteryList;
struct MysteryMsgWin;
struct MysteryNet;
struct MysterySeq;
struct MysteryTextWin;
struct MysteryYesNo;
struct PrintQueue;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_Proc;
struct QJL_WordSet;
struct WifiLoginParam;

enum : u32 {
  // The heap is 0xA0000 bytes, or 640 KB, and has to hold what the scenes have open at the same
  // time.
  MYSTERY_GIFT_HEAP = 29,
  MYSTERY_GIFT_HEAP_SIZE = 0xA0000,
  MYSTERY_GIFT_PROC_OVERLAY = 189,
  MYSTERY_ACTOR_CURSOR = 0,
  // This sizes the remembered array in MysteryWork, so a new list kind needs a higher count here
  // as well.
  MYSTERY_LIST_KINDS = 4,
  MYSTERY_LIST_TOP = 0,
  MYSTERY_LIST_METHOD = 1,
  MYSTERY_LIST_GIFT = 2,
  MYSTERY_LIST_HELP = 3,
  MYSTERY_METHOD_BEACON = 0,
  MYSTERY_METHOD_DOWNLOAD = 1,
  MYSTERY_METHOD_IRC = 2,
};

// The effect points to the scroll embedded beside it, so the work must stay at one address for the
// life of the process.
struct MysteryWork {
  MysteryAlbum *album;
  MysteryCardRes *cardRes;
  MysteryCardView *cardView;
  MysteryEffect effect;
  MysteryBgScroll scroll;
  MysteryYesNo *yesNo;
  MysteryOamMsg oamMsg;
  MysteryList *list;
  MysteryMsgWin *msgWin;
  MysteryTextWin *cardWin;
  MysterySeq *seq;
  MysteryActors actors;
  // Indexed by list kind, so a list made again can start from its own value without disturbing the
  // others.
  s32 remembered[MYSTERY_LIST_KINDS];
  MysteryGraphic *graphic;
  QJL_Font *font;
  PrintQueue *queue;
  QJL_MsgData *sysMsg;
  QJL_MsgData *msg;
  QJL_WordSet *words;
  s32 method;
  MysteryNet *net;
  void *param;
  GameData *gameData;
  MysteryGiftSave *giftSave;
  WifiLoginParam *login;
  u32 frames;
  s32 backToReceive;
  // Room for the whole 720-byte record, with its checksum in the last two bytes at 718. A card
  // takes just the first 204.
  u8 gift[MYSTERY_RECORD_SIZE];
  u8 *storeCopy;  // the gift store before the new card, while it is saved
};

int MysteryProc_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int MysteryProc_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int MysteryProc_Exit(QJL_Proc *proc, int *seq, void *param, void *work);

// The work has a single list pointer, so the current list must be deleted before another kind is
// created.
void Mystery_CreateList(MysteryWork *w, u32 kind, HeapID heap);
s32 Mystery_UpdateList(MysteryWork *w);
void Mystery_DeleteList(MysteryWork *w);
// Called back by the list with an untyped pointer, which has to be the MysteryWork.
void Mystery_OnListMove(void *work, u32 cursor);
// As with the list, there is one yesNo pointer, so a question is deleted before the next one is
// made.
void Mystery_CreateYesNo(MysteryWork *w, u32 kind, HeapID heap);
void Mystery_DeleteYesNo(MysteryWork *w);
void Mystery_CreateCardWin(MysteryWork *w, HeapID heap);
void Mystery_DeleteCardWin(MysteryWork *w);

void MysteryBg_Init(MysteryBg *bg, HeapID heap);
void MysteryActors_Init(MysteryActors *set, ClActUnit *unit, HeapID heap);
void MysteryActors_Update(MysteryActors *set);
void MysteryActors_LoadPalette(MysteryActors *set);
void MysteryActors_Exit(MysteryActors *set);

// The scenes below share this signature, so the sequence can call whichever is current. The step
// within a scene is kept behind state, not in a local, because a scene returns between frames.
void MysterySeq_Start(MysterySeq *seq, u32 *state, void *work);
void MysterySeq_FadeIn(MysterySeq *seq, u32 *state, void *work);
void MysterySeq_FadeOut(MysterySeq *seq, u32 *state, void *work);
void MysterySeq_Exit(MysterySeq *seq, u32 *state, void *work);
void MysterySeq_Top(MysterySeq *seq, u32 *state, void *work);
void MysterySeq_WirelessOff(MysterySeq *seq, u32 *state, void *work);
void MysterySeq_Album(MysterySeq *seq, u32 *state, void *work);
void MysterySeq_AlbumFull(MysterySeq *seq, u32 *state, void *work);
void MysterySeq_About(MysterySeq *seq, u32 *state, void *work);
void MysterySeq_WifiLogin(MysterySeq *seq, u32 *state, void *work);
void MysterySeq_Receive(MysterySeq *seq, u32 *state, void *work);
void MysterySeq_Received(MysterySeq *seq, u32 *state, void *work);

} // namespace QZ_NS
