// One gift card shown in full: its picture, icon, texts and, for a creature
// gift, the creature that wakes from a dark silhouette when the card opens.
// The card resources are made once per screen; an album per card.
#pragma once
#include "m2/mystery_data.h"
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

// Shows one gift card in full and plays its opening. A MysteryCard wraps the raw card bytes and
// answers which palettes and icon files suit it. MysteryCardRes holds what a screen needs for such
// cards, and a MysteryAlbum joins one card to those resources, so the resources are made first and
// deleted last. Once created and made visible, an album is started with MysteryAlbum_StartOpen and
// driven by MysteryAlbum_Main until MysteryAlbum_IsOpened reports the end; its opening state,
// shake and loaded graphics stay in the album between calls.
struct ClActUnit;
struct QJL_ArcTool;
struct ClActor;
struct QJL_Bitmap;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_WordSet;
struct QJL_TCB;
struct PrintQueue;
struct GameData;
struct MysteryGiftSave;
struct MysteryTextWin;
struct MysteryTextWinCopy;

// The places match those in the 720-byte gift record: title 96, date 172, kind 179, flags 180. The
// record's edition mask begins at 204, just where a card ends. The title's 36 characters of two
// bytes end at 168, before the date.
enum : u32 {
  MYSTERY_CARD_BYTES = 204,
  MYSTERY_CARD_TITLE_AT = 96,
  MYSTERY_CARD_TITLE_CHARS = 36,
  MYSTERY_CARD_DATE_AT = 172,
  MYSTERY_CARD_TEXT_AT = 178,
  MYSTERY_CARD_KIND_AT = 179,
  MYSTERY_CARD_FLAGS_AT = 180,
  MYSTERY_CARD_DELIVERED = 2,
  MYSTERY_KIND_EMPTY = 0,
  MYSTERY_KIND_MAX = 4,
  MYSTERY_GIFT_ARC = 33,
  MYSTERY_DETAIL_LINES = 5,
  MYSTERY_SHAKE_STEPS = 11,
};

// A plain byte array has no padding and no alignment needs, so its layout is the same wherever it
// is embedded. Fields are read by byte offset through the MysteryGiftCard_Get functions.
struct MysteryGiftCard {
  u8 bytes[MYSTERY_CARD_BYTES];
};

// What a card's texts are made with.
struct MysteryCardTexts {
  QJL_WordSet *words;
  QJL_MsgData *msg;
  QJL_Font *font;
};

// The gift is held by value, so a card carries its own 204 bytes. The date bitmap is a pointer, so
// copying the record as it is would leave two cards sharing one bitmap.
struct MysteryCard {
  u32 used;
  MysteryGiftCard gift;
  QJL_Bitmap *dateBitmap;
};

void MysteryCard_Init(MysteryCard *card, const MysteryGiftCard *gift, const MysteryCardTexts *texts, HeapID heap);
void MysteryCard_Exit(MysteryCard *card);
BOOL MysteryCard_IsUsed(const MysteryCard *card);
const MysteryGiftCard *MysteryCard_GetGift(const MysteryCard *card);
u32 MysteryCard_GetKind(const MysteryCard *card);
BOOL MysteryCard_IsDelivered(const MysteryCard *card);
QJL_Bitmap *MysteryCard_GetDateBitmap(const MysteryCard *card);
u32 MysteryCard_GetBgPalette(const MysteryCard *card);
u32 MysteryCard_GetFramePalette(const MysteryCard *card);
// The handle goes to the caller, as MysteryCard has no field to keep it in.
QJL_ArcTool *MysteryCard_OpenIconArc(const MysteryCard *card, HeapID heap);
u32 MysteryCard_GetIconPaletteFile(const MysteryCard *card);
u32 MysteryCard_GetIconCellFile(const MysteryCard *card);
u32 MysteryCard_GetIconAnimFile(const MysteryCard *card);
u32 MysteryCard_GetIconCharFile(const MysteryCard *card);
u32 MysteryCard_GetVoskIconPalette(const MysteryCard *card);
// The card's fields by the gift card's layout.
u32 MysteryGiftCard_Get8(const MysteryGiftCard *gift, u32 at);
u32 MysteryGiftCard_Get16(const MysteryGiftCard *gift, u32 at);
// The offset is in bytes and the whole value must lie inside the card, so the last usable one is
// 200 here, 202 for two bytes and 203 for one.
u32 MysteryGiftCard_Get32(const MysteryGiftCard *gift, u32 at);

struct MysteryCardResSetup {
  u32 bgLayer;
  u32 textLayer;
  u32 bgPalette;
  u32 textPalette;
  u32 iconSlot;
  u32 creatureSlot;
  ClActUnit *unit;
  MysteryGiftSave *giftSave;
  QJL_MsgData *msg;
  QJL_Font *font;
  PrintQueue *queue;
  QJL_WordSet *words;
};

// Keeps its own copy of the setup, but the unit, font, queue and messages in it are still the
// caller's pointers and must outlive this record.
struct MysteryCardRes {
  MysteryTextWin *textLines;
  s32 iconPltt, iconChars, iconCells;
  s32 creaturePltt, creatureChars, creatureCells;
  ClActor *iconActor;
  ClActor *creatureActor;
  // Three separate sets of sixteen colours let the creature fade from darkPalette to
  // creaturePalette: the mix goes to blendOut and both ends stay unchanged for the next step.
  u16 blendOut[16];
  u16 darkPalette[16];
  u16 creaturePalette[16];
  u32 mainScreen;
  u32 creatureSlot;
  u32 restPriority;
  u32 openPriority;
  s16 bgLayer, textLayer;
  u32 subScreen;
  MysteryCardResSetup setup;
};

// Holds the whole state of the movement, so an album can be updated one call at a time. The start
// and target are kept apart from the current x and y.
struct MysteryAlbumShake {
  u8 phase;
  u16 step;
  u16 steps;
  u32 counter;
  u32 stepFrames;
  s32 startX, startY;
  s32 targetX, targetY;
  s32 x, y;
};

// The res pointer is shared with other albums on the same screen, so deleting an album must leave
// it alone. The card is held by value here.
struct MysteryAlbum {
  MysteryCard card;
  u16 openState;
  u16 openCounter;
  u32 silent;
  u16 species;
  u16 form;
  u32 cry;
  MysteryAlbumShake shake;
  s16 heap;
  MysteryCardRes *res;
  const MysteryGiftCard *gift;
  GameData *gameData;
  // Its callback works through a bare work pointer, so the task has to be gone before the memory
  // it uses is freed.
  QJL_TCB *vblankTask;
  u32 loaded;
  u32 showMode;
  void *spriteImage;
  void *spriteView;
  void *paletteFile;
  void *paletteView;
  MysteryTextWinCopy *texts;
};

MysteryCardRes *MysteryCardRes_Create(const MysteryCardResSetup *setup, HeapID heap);
void MysteryCardRes_Delete(MysteryCardRes *res);
void MysteryCardRes_Update(MysteryCardRes *res);
void MysteryCardRes_Clear(MysteryCardRes *res);
// Takes the setup and not a MysteryCardRes, so a background can be loaded for a card without the
// sprite resources.
void MysteryCardRes_LoadBg(const MysteryCardResSetup *setup, const MysteryCard *card, HeapID heap);
void MysteryCardRes_LoadBgPalette(const MysteryCardResSetup *setup, const MysteryCard *card, HeapID heap);

MysteryAlbum *MysteryAlbum_CreateReceived(const MysteryGiftCard *gift, MysteryCardRes *res, GameData *gameData,
                                          HeapID heap);
void MysteryAlbum_SetVisible(MysteryAlbum *album, u32 showMode);
void MysteryAlbum_VBlank(QJL_TCB *task, void *work);
void MysteryAlbum_LoadIcon(MysteryAlbum *album, MysteryCardRes *res, HeapID heap);
void MysteryAlbum_StartOpen(MysteryAlbum *album);
void MysteryAlbum_Main(MysteryAlbum *album);
BOOL MysteryAlbum_IsOpened(const MysteryAlbum *album);
void MysteryAlbum_Close(MysteryAlbum *album);
void MysteryAlbum_Delete(MysteryAlbum *album);

void MysteryAlbumShake_Init(MysteryAlbumShake *shake, s32 x, s32 y);
// The new position comes back through outX and outY, and the return value tells the caller about
// the state of the movement.
BOOL MysteryAlbumShake_Update(MysteryAlbumShake *shake, s32 *outX, s32 *outY);

void Mystery_SetBlendAlphaMain(u32 first, u32 second);
void Mystery_SetBlendAlphaSub(u32 first, u32 second);

} // namespace QZ_NS
