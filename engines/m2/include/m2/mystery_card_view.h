// The gift card view: up to 12 received cards as three pages of four on the
// upper screen, the card under the cursor in full below; cards are moved,
// thrown away, and the gift save written when something changed.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/mystery_album.h"
#include "m2/mystery_widgets.h"

namespace QZ_NS {

// Lets the player browse, move and throw away received gift cards. The view keeps all twelve cards
// and draws them a page at a time into eight places on the upper screen, while albums sharing one
// MysteryCardRes show a card in full. Its own MysterySeq runs the states for the menu, the full
// card, moving, throwing away and leaving, and they share the page, cursor and held card through
// the view. The owner calls Main and Draw until MysteryCardView_IsEnd, then deletes the view.
struct BmpWin;

// Twelve cards on three pages make four a page, and eight places hold two pages, so the old and
// new page can both exist during a scroll. Cursor values 0 to 3 are cards, which makes 4 the exit:
// page 2 with cursor 3 is card 11, the last.
enum : u32 {
  MYSTERY_VIEW_CARDS = 12,
  MYSTERY_VIEW_PLACES = 8,
  MYSTERY_VIEW_PAGES = 3,
  MYSTERY_VIEW_EXIT = 4,
  MYSTERY_VIEW_MODE_MENU = 0,
  MYSTERY_VIEW_MODE_FULL = 1,
};

struct MysteryCardViewSetup {
  u32 mode;
  ClActUnit *unit;
  MysteryGiftSave *giftSave;
  QJL_Font *font;
  PrintQueue *queue;
  QJL_WordSet *words;
  QJL_MsgData *msg;
  GameData *gameData;
};

struct MysteryCardView {
  // A copy of the setup; the objects it points to still belong to the caller and must outlast the
  // view.
  MysteryCardViewSetup setup;
  u16 heap;
  MysteryCard cards[MYSTERY_VIEW_CARDS];
  u32 refresh;
  MysteryAlbum *albums[MYSTERY_VIEW_CARDS];
  MysteryAlbum *touchedAlbum;
  MysteryCardRes *cardRes;
  MysteryTextLine *pageLine;
  MysteryTextWin *albumTexts;
  MysteryMsgWin *msgWin;
  MysteryYesNo *choice;
  MysterySeq *seq;
  s32 page;
  s32 cursor;
  // The place arrays below have four entries for each of two halves, so a card's position on its
  // page alone does not tell its place.
  u32 half;
  // Tells whether the gift save has to be written, so code that moves or removes a card must see
  // that it is set.
  u32 changed;
  u32 scrollCount;
  // Signed, as a scroll can run either way.
  s8 scrollDir;
  u16 heldCard;
  u32 moveMode;
  u32 exitColumn;
  u32 fadeCount;
  ClActor *cursorActor;
  ClActor *heldActor;
  ClActor *arrows[2];
  s32 cursorRes[3];
  // These arrays run in parallel: one index is the date window, icon actor and icon resources of
  // the same place, and they must be loaded and released together.
  BmpWin *dateWins[MYSTERY_VIEW_PLACES];
  ClActor *iconActors[MYSTERY_VIEW_PLACES];
  s32 iconChars[MYSTERY_VIEW_PLACES];
  s32 iconCells[MYSTERY_VIEW_PLACES];
  s32 iconPltts[MYSTERY_VIEW_PLACES];
  s32 creatureIconPltt;
  u16 cursorPhase;
  MysteryPalFade cursorFades[2];
};

MysteryCardView *MysteryCardView_Create(const MysteryCardViewSetup *setup, HeapID heap);
void MysteryCardView_Main(MysteryCardView *view);
void MysteryCardView_Draw(MysteryCardView *view);
BOOL MysteryCardView_IsEnd(const MysteryCardView *view);
void MysteryCardView_Delete(MysteryCardView *view);

u32 MysteryCardView_GetSlot(const MysteryCardView *view);
void MysteryCardView_LoadGraphics(MysteryCardView *view);
void MysteryCardView_DrawPage(MysteryCardView *view, BOOL visible, u32 direction, s32 page, HeapID heap);
void MysteryCardView_DrawCard(MysteryCardView *view, BOOL visible, u32 direction, s32 page, u32 position,
                              HeapID heap);
void MysteryCardView_LoadIcon(MysteryCardView *view, const MysteryCard *card, u32 place, HeapID heap);
void MysteryCardView_ClearCard(MysteryCardView *view, BOOL visible, u32 position);
void MysteryCardView_ClearPage(MysteryCardView *view, BOOL visible);
void MysteryCardView_StartScroll(MysteryCardView *view, BOOL back);
BOOL MysteryCardView_Scroll(MysteryCardView *view);
// Both arguments are card indices from 0 to 11, not positions on a page, so cards on different
// pages can change places.
void MysteryCardView_Swap(MysteryCardView *view, u32 a, u32 b);
void MysteryCardView_ThrowAway(MysteryCardView *view, u32 index);

// The work pointer is untyped, so a sequence using these states must be given the MysteryCardView
// itself.
void MysteryCardView_SeqMain(MysterySeq *seq, u32 *state, void *work);
void MysteryCardView_SeqFull(MysterySeq *seq, u32 *state, void *work);
void MysteryCardView_SeqMenu(MysterySeq *seq, u32 *state, void *work);
void MysteryCardView_SeqMove(MysterySeq *seq, u32 *state, void *work);
void MysteryCardView_SeqThrowAway(MysterySeq *seq, u32 *state, void *work);
void MysteryCardView_SeqExit(MysterySeq *seq, u32 *state, void *work);

} // namespace QZ_NS
