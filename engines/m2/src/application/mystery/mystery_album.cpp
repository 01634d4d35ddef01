// The card album: a gift card's picture, icon, texts and creature, written
// into the screen's shared card resources at a vertical blank, and the
// creature's open animation (fade in, cry, shake, fade back).
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/friendship.h"
#include "m2/g2d_io.h"
#include "m2/gift_vsk.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/mystery_album.h"
#include "m2/mystery_widgets.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/vosk_voice.h"
#include "m2/voskgra.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Each row is an absolute screen position, x then y, and not an offset from where the creature
// stands. MysteryAlbumShake_Update pairs a row with the entry of the same index in sShakeFrames,
// so the two tables must stay in step.
QZ_MACHDATA s32 sShakePositions[MYSTERY_SHAKE_STEPS][2] = {};
QZ_ASSET(QZ_GAME_CODE, "mystery_album_sShakePositions", sShakePositions, "s32")
QZ_MACHDATA s8 sShakeFrames[MYSTERY_SHAKE_STEPS] = {};
QZ_ASSET(QZ_GAME_CODE, "mystery_album_sShakeFrames", sShakeFrames, "s8")
QZ_MACHDATA u32 sCardBgPalettes[MYSTERY_KIND_MAX + 1] = {};
QZ_ASSET(QZ_GAME_CODE, "mystery_album_sCardBgPalettes", sCardBgPalettes, "u32")
QZ_MACHDATA MysteryTextItem sDetailTextLayouts[MYSTERY_DETAIL_LINES] = {};
QZ_ASSET(QZ_GAME_CODE, "mystery_album_sDetailTextLayouts", sDetailTextLayouts, "u8*4,u32,ptr,u32,s16*2,u16")
QZ_MACHDATA MysteryPrintItem sAlbumPrintItems[MYSTERY_DETAIL_LINES] = {};
QZ_ASSET(QZ_GAME_CODE, "mystery_album_sAlbumPrintItems", sAlbumPrintItems, "u32*2,ptr,u32,s16*2,u16")

namespace {

// Names ending in _AT are byte offsets into the gift record, those ending in _FILE are indexes
// inside one particular archive, and the MSG_ values are message numbers. A file index means
// nothing without the archive it belongs to.
enum : u32 {
  CARD_ITEM_AT = 0,
  CARD_SPECIES_AT = 26,
  CARD_FORM_AT = 28,
  CARD_SEX_AT = 53,
  CARD_EGG_AT = 92,
  ARC_CREATURE_ICONS = 7,
  ARC_ITEM_ICONS = 25,
  MSG_CARD_DATE = 72,
  MSG_DATE = 75,
  MSG_DESCRIPTION = 78,
  MSG_DESCRIPTION_DELIVERED = 334,
  GIFT_PALETTE_FILE = 3,
  GIFT_CELL_FILE = 33,
  GIFT_ANIM_FILE = 36,
  GIFT_CHAR_FILE = 12,
  BG_PALETTE_FILE = 4,
  BG_CHAR_FILE = 13,
  BG_SCREEN_MAIN = 27,
  BG_SCREEN_SUB = 26,
  ICON_X = 216,
  ICON_Y = 22,
  ITEM_ICON_X = 220,
  ITEM_ICON_Y = 30,
  CREATURE_X = 184,
  CREATURE_Y = 112,
  ICON_PALETTE_BYTES = 96,
  ICON_CHAR_BYTES = 512,
  SPRITE_BYTES = 4608,
  TEXT_CHARS = 512,
  FADE_FRAMES = 60,
  FADE_LAST = 61,
  CRY_VOLUME = 64,
  PLACEHOLDER_SPECIES = 1,
  SPRITE_FRONT = 0,
  AFFINE_DOUBLE = 2,
  OBJ_MODE_SEMI = 1,
  REST_ALPHA_1 = 2,
  REST_ALPHA_2 = 12,
  DATE_W = 10,
  DATE_H = 2,
  LINE_TITLE = 1,
  LINE_DESCRIPTION = 2,
  LINE_DATE = 4,
};

// Out-of-range kinds read as "other gifts".
u32 KindRow(u32 kind) { return kind <= MYSTERY_KIND_MAX ? kind : 0; }

// Layers are numbered 0 to 7 over both screens, while plane bits count from 0 on each screen.
// Layer 6 becomes 6 & 3 = 2, which is bit value 4.
u32 Plane(u32 layer) { return 1u << (layer & 3); }

// The date of a card in word slots 0-2 of a message.
QJL_StrBuf *DateText(QJL_WordSet *words, QJL_MsgData *msg, u32 message, u32 date, HeapID heap) {
  // The caller frees the result in every case. Without messages or words it gets the new buffer
  // with nothing formatted into it, not null.
  QJL_StrBuf *out = QJL_StrBufCreate(TEXT_CHARS, heap);
  if (!msg || !words) return out;
  QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(msg, message);
  // The date is packed into one word, with the year in the top 16 bits, then a byte for the month
  // and a byte for the day. 0x07DA0305 fills the slots with 2010, 3 and 5.
  WordSetNumber(words, 0, (s32)(date >> 16), 4, NUMBER_SPACES, TRUE);
  WordSetNumber(words, 1, (s32)(date >> 8 & 0xFF), 2, NUMBER_LEFT, TRUE);
  WordSetNumber(words, 2, (s32)(date & 0xFF), 2, NUMBER_LEFT, TRUE);
  QJL_WordSetFormatStrbuf(words, out, raw);
  QJL_StrBufFree(raw);
  return out;
}

// Blend weights are separate for each screen, so they have to go to the one that shows the card.
void SetAlpha(const MysteryCardRes *r, u32 first, u32 second) {
  if (r->mainScreen) Mystery_SetBlendAlphaMain(first, second);
  else Mystery_SetBlendAlphaSub(first, second);
}

void LoadObjPltt(BOOL sub, const void *colours, u32 offset, u32 size) {
  if (sub) GXS_LoadOBJPltt(colours, offset, size);
  else GX_LoadOBJPltt(colours, offset, size);
}

u32 ObjPaletteDest(const MysteryCardRes *r) {
  return r->mainScreen ? MYSTERY_PAL_DEST_MAIN_OBJ : MYSTERY_PAL_DEST_SUB_OBJ;
}

// The open animation's fade at a phase: towards the creature's colours.
void Fade(MysteryAlbum *a, u32 phase) {
  // creaturePalette must already hold the colours that MysteryAlbum_LoadIcon saved for this card,
  // because the fade mixes them with darkPalette and does not read them back from video memory.
  MysteryCardRes *r = a->res;
  MysteryPal_Blend(ObjPaletteDest(r), r->blendOut, phase, r->creatureSlot, r->creaturePalette, r->darkPalette);
}

ClActor *Actor(const MysteryCardResSetup &s, s32 chars, s32 pltt, s32 cells, s16 x, s16 y, u8 bgPriority,
               HeapID heap) {
  // A negative index means that resource was not loaded. The actor is then not built at all, which
  // is why the users of iconActor and creatureActor test for null.
  if (!s.unit || chars < 0 || pltt < 0 || cells < 0) return nullptr;
  const ClActorSetup a = {x, y, 0, 0, bgPriority};
  return ClActor_Create(s.unit, (u16)chars, (u16)pltt, (u16)cells, &a, s.bgLayer < 4 ? 0 : 1, heap);
}

}  // namespace

// ---------------------------------------------------------------- the card record

u32 MysteryGiftCard_Get8(const MysteryGiftCard *g, u32 at) { return at < MYSTERY_CARD_BYTES ? g->bytes[at] : 0; }
// Bytes are combined low byte first, so 0x34 followed by 0x12 reads as 0x1234. The bounds check is
// made per byte in MysteryGiftCard_Get8, so a read that runs over the end of the record gets zero
// for the missing bytes.
u32 MysteryGiftCard_Get16(const MysteryGiftCard *g, u32 at) {
  return MysteryGiftCard_Get8(g, at) | MysteryGiftCard_Get8(g, at + 1) << 8;
}
u32 MysteryGiftCard_Get32(const MysteryGiftCard *g, u32 at) {
  return MysteryGiftCard_Get16(g, at) | MysteryGiftCard_Get16(g, at + 2) << 16;
}

// The reset drops any bitmap pointer already in c, so a card in use must go through
// MysteryCard_Exit first. A null gift leaves the card unused. Missing texts or a missing font
// still leave a date bitmap, with nothing drawn in it.
void MysteryCard_Init(MysteryCard *c, const MysteryGiftCard *gift, const MysteryCardTexts *t, HeapID heap) {
  *c = MysteryCard{};
  if (!gift) return;
  c->used = 1;
  c->gift = *gift;
  c->dateBitmap = QJL_BitmapCreate(DATE_W, DATE_H, 32, heap);
  if (!t || !t->font) return;
  QJL_StrBuf *s = DateText(t->words, t->msg, MSG_CARD_DATE, MysteryGiftCard_Get32(gift, MYSTERY_CARD_DATE_AT), heap);
  const s32 w = (s32)QJL_FontGetBlockWidth(s, t->font, 0), h = (s32)QJL_FontGetBlockHeight(s, t->font);
  // 40 and 8 are the middle of a bitmap of 10 by 2 tiles of 8 pixels. A date 60 pixels wide and 16
  // high is drawn at 40 - 30 = 10 and 8 - 8 = 0.
  QJL_TextRendererDrawToBitmap(c->dateBitmap, 40 - w / 2, 8 - h / 2, s, t->font);
  QJL_StrBufFree(s);
}

// Clearing the card after the free makes a second call do nothing.
void MysteryCard_Exit(MysteryCard *c) {
  if (c->used && c->dateBitmap) QJL_BitmapFree(c->dateBitmap);
  *c = MysteryCard{};
}

BOOL MysteryCard_IsUsed(const MysteryCard *c) { return c->used; }
// The pointer leads into the card itself, so it is good only until MysteryCard_Exit or the end of
// the card's life.
const MysteryGiftCard *MysteryCard_GetGift(const MysteryCard *c) { return &c->gift; }
u32 MysteryCard_GetKind(const MysteryCard *c) { return MysteryGiftCard_Get8(&c->gift, MYSTERY_CARD_KIND_AT); }
BOOL MysteryCard_IsDelivered(const MysteryCard *c) {
  return (MysteryGiftCard_Get8(&c->gift, MYSTERY_CARD_FLAGS_AT) & MYSTERY_CARD_DELIVERED) != 0;
}
QJL_Bitmap *MysteryCard_GetDateBitmap(const MysteryCard *c) { return c->dateBitmap; }

// The table gives the palette for an undelivered card of each kind, and the delivered look sits
// three palettes later. An entry of 4 would give 4 before delivery and 7 after it. LoadBg turns
// the number into a byte offset.
u32 MysteryCard_GetBgPalette(const MysteryCard *c) {
  return sCardBgPalettes[KindRow(MysteryCard_GetKind(c))] + (MysteryCard_IsDelivered(c) ? 3 : 0);
}

// The kind chosen here decides which archive the icon file indexes refer to. The palette, cell,
// animation and character getters below switch on the same kinds, so a new kind has to be added to
// all of them together. The caller frees the handle.
QJL_ArcTool *MysteryCard_OpenIconArc(const MysteryCard *c, HeapID heap) {
  const u32 kind = MysteryCard_GetKind(c);
  const u32 arc = kind == MYSTERY_KIND_CREATURE ? (u32)ARC_CREATURE_ICONS
                  : kind == MYSTERY_KIND_ITEM   ? (u32)ARC_ITEM_ICONS
                                                : (u32)MYSTERY_GIFT_ARC;
  return QJL_ArcSysCreateFileHandle(arc, heap);
}

static u32 Species(const MysteryCard *c) { return MysteryGiftCard_Get16(&c->gift, CARD_SPECIES_AT); }
static u32 Form(const MysteryCard *c) { return MysteryGiftCard_Get8(&c->gift, CARD_FORM_AT); }
static u32 Sex(const MysteryCard *c) { return MysteryGiftCard_Get8(&c->gift, CARD_SEX_AT); }
// Any nonzero byte counts as an egg and is brought down to 1 before it is passed on.
static u32 Egg(const MysteryCard *c) { return MysteryGiftCard_Get8(&c->gift, CARD_EGG_AT) ? 1 : 0; }
// The field is read as 32 bits, but only the low 16 are kept as the item number.
static u16 Item(const MysteryCard *c) { return (u16)MysteryGiftCard_Get32(&c->gift, CARD_ITEM_AT); }

u32 MysteryCard_GetIconPaletteFile(const MysteryCard *c) {
  switch (MysteryCard_GetKind(c)) {
    case MYSTERY_KIND_CREATURE: return VoskIcon_GetPaletteFile();
    case MYSTERY_KIND_ITEM: return GetItemGraphicsDatID(Item(c), 2);
    default: return GIFT_PALETTE_FILE;
  }
}

u32 MysteryCard_GetIconCellFile(const MysteryCard *c) {
  switch (MysteryCard_GetKind(c)) {
    case MYSTERY_KIND_CREATURE: return VoskIcon_GetCellFile_Main();
    case MYSTERY_KIND_ITEM: return 1;
    default: return GIFT_CELL_FILE;
  }
}

u32 MysteryCard_GetIconAnimFile(const MysteryCard *c) {
  switch (MysteryCard_GetKind(c)) {
    case MYSTERY_KIND_CREATURE: return getOBJTileMapping_MainEng();
    case MYSTERY_KIND_ITEM: return 0;
    default: return GIFT_ANIM_FILE;
  }
}

u32 MysteryCard_GetIconCharFile(const MysteryCard *c) {
  switch (MysteryCard_GetKind(c)) {
    case MYSTERY_KIND_CREATURE: return VoskParty_GetIconIndex(Species(c), Form(c), Sex(c), Egg(c));
    case MYSTERY_KIND_ITEM: return GetItemGraphicsDatID(Item(c), 1);
    default: return GIFT_CHAR_FILE;
  }
}

// This is the palette number given to the icon actor, not a file index. Items and other gifts use
// 0.
u32 MysteryCard_GetVoskIconPalette(const MysteryCard *c) {
  if (MysteryCard_GetKind(c) != MYSTERY_KIND_CREATURE) return 0;
  return VoskIcon_GetPalette(Species(c), Form(c), Sex(c), Egg(c));
}

// ---------------------------------------------------------------- blending

void Mystery_SetBlendAlphaMain(u32 first, u32 second) { G2_ChangeBlendAlpha(first & 31, second & 31); }
// Only the low five bits of each weight are kept, as for the main screen. 16 passes unchanged and
// 32 would become 0.
void Mystery_SetBlendAlphaSub(u32 first, u32 second) { G2S_ChangeBlendAlpha(first & 31, second & 31); }

// ---------------------------------------------------------------- the card resources

MysteryCardRes *MysteryCardRes_Create(const MysteryCardResSetup *setup, HeapID heap) {
  MysteryCardRes *r = (MysteryCardRes *)QJL_HeapAlloc(heap, sizeof(MysteryCardRes), TRUE);
  // The setup struct is copied, but what it points to is not. The words, messages, font and queue
  // are used again by MysteryAlbum_CreateReceived, so they must outlive these resources.
  r->setup = *setup;
  const MysteryCardResSetup &s = r->setup;
  // Layers 0 to 3 belong to the main screen and 4 to 7 to the sub screen. With bgLayer 5 and
  // textLayer 6 the card is on the sub screen, restPriority is 1 and openPriority is 2.
  r->mainScreen = s.bgLayer < 4 ? 1 : 0;
  r->subScreen = !r->mainScreen;
  r->restPriority = s.bgLayer % 4;
  r->openPriority = s.textLayer % 4;
  r->bgLayer = (s16)s.bgLayer;
  r->textLayer = (s16)s.textLayer;
  r->creatureSlot = s.creatureSlot;
  r->textLines = MysteryTextWin_Create(MYSTERY_TEXT_DEFERRED, sDetailTextLayouts, MYSTERY_DETAIL_LINES, s.textLayer,
                                       (u8)s.textPalette, s.queue, s.msg, s.font, heap);
  const u32 vram = r->subScreen ? CLACT_VRAM_SUB : CLACT_VRAM_MAIN;
  // -1 stands for "not loaded". Whatever file is absent below leaves its index at -1, and both
  // Actor and MysteryCardRes_Delete rely on that.
  r->iconPltt = r->iconChars = r->iconCells = -1;
  r->creaturePltt = r->creatureChars = r->creatureCells = -1;
  if (QJL_ArcTool *a = QJL_ArcSysCreateFileHandle(MYSTERY_GIFT_ARC, heap)) {
    // The gift icon is loaded only to claim video memory and build the actor.
    // MysteryAlbum_LoadIcon later writes the icon of each card over it. Three palettes of 32 bytes
    // are taken from iconSlot on, the same 96 bytes that cap the later write.
    if (QJL_ArcToolGetDataLength(a, GIFT_PALETTE_FILE))
      r->iconPltt = ClActSys_LoadPlttRange(a, GIFT_PALETTE_FILE, vram, s.iconSlot * 32, 0, 3, heap);
    if (QJL_ArcToolGetDataLength(a, GIFT_CELL_FILE) && QJL_ArcToolGetDataLength(a, GIFT_ANIM_FILE))
      r->iconCells = ClActSys_LoadCellAnims(a, GIFT_CELL_FILE, GIFT_ANIM_FILE, heap);
    if (QJL_ArcToolGetDataLength(a, GIFT_CHAR_FILE))
      r->iconChars = ClActSys_LoadChars(a, GIFT_CHAR_FILE, FALSE, vram, heap);
    QJL_ArcToolFree(a);
  }
  r->iconActor = Actor(s, r->iconChars, r->iconPltt, r->iconCells, ICON_X, ICON_Y, 0, heap);
  if (r->iconActor) ClActor_SetVisible(r->iconActor, FALSE);
  // The placeholder creature reserves the palette and character space in the same way, so a card
  // can bring in its own picture without rebuilding the actor.
  if (QJL_ArcTool *a = QJL_ArcSysCreateFileHandle(GetVoskelGraphicsARCID(), heap)) {
    r->creaturePltt =
        VoskGra_LoadClActPalette(a, PLACEHOLDER_SPECIES, 0, 0, 0, SPRITE_FRONT, 0, vram, s.creatureSlot * 32, heap);
    r->creatureChars = VoskGra_LoadClActChars(a, PLACEHOLDER_SPECIES, 0, 0, 0, SPRITE_FRONT, 0, 0, vram, heap);
    QJL_ArcToolFree(a);
  }
  r->creatureCells = VoskGra_LoadClActCellAnims(0, heap);
  r->creatureActor = Actor(s, r->creatureChars, r->creaturePltt, r->creatureCells, CREATURE_X, CREATURE_Y,
                           (u8)r->restPriority, heap);
  if (r->creatureActor) {
    // Double size gives a rotated sprite a larger drawing area, so its corners are not cut off.
    ClActor_SetAffineMode(r->creatureActor, AFFINE_DOUBLE);
    // A semi-transparent sprite is blended by the hardware even when the sprite plane is not named
    // as a first target. MysteryAlbum_LoadIcon depends on this when it passes 0 as the first plane
    // mask.
    ClActor_SetObjMode(r->creatureActor, OBJ_MODE_SEMI);
    ClActor_SetVisible(r->creatureActor, FALSE);
  }
  return r;
}

void MysteryCardRes_Delete(MysteryCardRes *r) {
  // Albums keep a plain pointer to r, so it must not be deleted while an album can still run. Each
  // actor goes before the palette, characters and cells it draws with.
  if (!r) return;
  if (r->creatureActor) ClActor_Delete(r->creatureActor);
  if (r->creaturePltt >= 0) ClActSys_FreePltt((u32)r->creaturePltt);
  if (r->creatureChars >= 0) ClActSys_FreeChars((u32)r->creatureChars);
  if (r->creatureCells >= 0) ClActSys_FreeCellAnims((u32)r->creatureCells);
  if (r->iconActor) ClActor_Delete(r->iconActor);
  if (r->iconPltt >= 0) ClActSys_FreePltt((u32)r->iconPltt);
  if (r->iconChars >= 0) ClActSys_FreeChars((u32)r->iconChars);
  if (r->iconCells >= 0) ClActSys_FreeCellAnims((u32)r->iconCells);
  MysteryTextWin_Delete(r->textLines);
  QJL_HeapFree(r);
}

void MysteryCardRes_Update(MysteryCardRes *r) { MysteryTextWin_Update(r->textLines); }

void MysteryCardRes_Clear(MysteryCardRes *r) {
  QJL_BGSysClearScr(4);
  QJL_BGSysLoadScr(4);
  if (r->iconActor) ClActor_SetVisible(r->iconActor, FALSE);
  if (r->creatureActor) {
    // An open animation cut short can leave the creature off its place, and MysteryAlbum_Close
    // does not move it back. The next shake starts from wherever the actor stands, so the position
    // is restored here.
    ClActor_SetSurfacePos(r->creatureActor, CREATURE_X, CREATURE_Y, r->mainScreen ? 0 : 1);
    ClActor_SetVisible(r->creatureActor, FALSE);
  }
  QJL_BGSysSetBGEnabled(6, FALSE);
}

// With whole FALSE only the palette changes, which is enough when the tiles and screen map from an
// earlier card are still loaded. Files absent from the archive are skipped and leave the old
// contents in place.
static void LoadBg(const MysteryCardResSetup *s, const MysteryCard *card, HeapID heap, BOOL whole) {
  QJL_ArcTool *a = QJL_ArcSysCreateFileHandle(MYSTERY_GIFT_ARC, heap);
  if (!a) return;
  const BOOL main = s->bgLayer < 4;
  // A palette of 16 colours takes 32 bytes. Card palette 4 is read from byte 128 of the file, and
  // with bgPalette 2 it lands at byte 64 of the background palettes.
  if (QJL_ArcToolGetDataLength(a, BG_PALETTE_FILE))
    QJL_G2DIOLoadArcVCLR(a, BG_PALETTE_FILE, main ? G2DIO_PLTT_MAIN_BG : G2DIO_PLTT_SUB_BG,
                         MysteryCard_GetBgPalette(card) * 32, s->bgPalette * 32, 32, heap);
  if (whole) {
    if (QJL_ArcToolGetDataLength(a, BG_CHAR_FILE))
      QJL_BGSysLoadArcVCGRStatic(a, BG_CHAR_FILE, s->bgLayer, 0, 0, FALSE, heap);
    const u32 screen = main ? BG_SCREEN_MAIN : BG_SCREEN_SUB;
    if (QJL_ArcToolGetDataLength(a, screen))
      loadBGScrToVramByFileNoReserveNegAlign(a, screen, s->bgLayer, 0, 0, FALSE, heap);
    // The map entries must name the palette slot that was filled above. This has to come before
    // the screen load, which sends the changed map to video memory.
    QJL_BGSysSetScrPaletteNo(s->bgLayer, 0, 0, 34, 24, s->bgPalette);
    QJL_BGSysLoadScr(s->bgLayer);
  }
  QJL_ArcToolFree(a);
}

void MysteryCardRes_LoadBg(const MysteryCardResSetup *s, const MysteryCard *card, HeapID heap) {
  LoadBg(s, card, heap, TRUE);
}

void MysteryCardRes_LoadBgPalette(const MysteryCardResSetup *s, const MysteryCard *card, HeapID heap) {
  LoadBg(s, card, heap, FALSE);
}

// ---------------------------------------------------------------- the album

MysteryAlbum *MysteryAlbum_CreateReceived(const MysteryGiftCard *gift, MysteryCardRes *res, GameData *gameData,
                                          HeapID heap) {
  // The album counts on this block starting out zeroed. vblankTask, loaded, openState and the
  // sprite pointers are all tested before anything else may have set them.
  MysteryAlbum *a = (MysteryAlbum *)QJL_HeapAlloc(heap, sizeof(MysteryAlbum), TRUE);
  a->heap = (s16)heap;
  a->gift = gift;
  a->res = res;
  a->gameData = gameData;
  const MysteryCardTexts texts = {res->setup.words, res->setup.msg, res->setup.font};
  // The card takes its own copy of the gift, while a->gift stays the caller's pointer.
  MysteryCard_Init(&a->card, gift, &texts, heap);
  MysteryPrintItem items[MYSTERY_DETAIL_LINES];
  // The shared table is a template, so it is copied before this card's lines are filled in. The
  // LINE_ constants are rows of it. Title and date are supplied as text, the description as a
  // message number.
  std::memcpy(items, sAlbumPrintItems, sizeof items);
  for (MysteryPrintItem &it : items) it.text = nullptr;
  // The title has room for 36 characters and need not end within them.
  QJL_StrBuf *title = QJL_StrBufCreate(MYSTERY_CARD_TITLE_CHARS + 1, heap);
  u16 chars[MYSTERY_CARD_TITLE_CHARS + 1];
  for (u32 i = 0; i < MYSTERY_CARD_TITLE_CHARS; i++)
    chars[i] = (u16)MysteryGiftCard_Get16(gift, MYSTERY_CARD_TITLE_AT + 2 * i);
  chars[MYSTERY_CARD_TITLE_CHARS] = CHAR_EOM;
  QJL_StrBufLoadFixedString(title, chars, MYSTERY_CARD_TITLE_CHARS + 1);
  items[LINE_TITLE].text = title;
  // The card's text byte selects the description, so 3 gives message 81, or 337 once delivered.
  // The two ranges are exactly 256 apart, so even 255 gives 333 and does not run into the
  // delivered set at 334.
  const u32 text = MysteryGiftCard_Get8(gift, MYSTERY_CARD_TEXT_AT);
  items[LINE_DESCRIPTION].message =
      (MysteryCard_IsDelivered(&a->card) ? MSG_DESCRIPTION_DELIVERED : MSG_DESCRIPTION) + text;
  QJL_StrBuf *date = DateText(res->setup.words, res->setup.msg, MSG_DATE,
                              MysteryGiftCard_Get32(gift, MYSTERY_CARD_DATE_AT), heap);
  items[LINE_DATE].text = date;
  // The lines are printed into a copy owned by the album, and the shared text windows are left
  // alone until MysteryAlbum_VBlank applies it. An album can therefore be prepared while another
  // card is on screen.
  a->texts = MysteryTextWinCopy_Create(res->textLines, heap);
  MysteryTextWinCopy_Print(a->texts, items, res->setup.queue);
  QJL_StrBufFree(title);
  QJL_StrBufFree(date);
  if (MysteryCard_GetKind(&a->card) != MYSTERY_KIND_CREATURE) return a;
  // This creature is built only to find the right palette and picture, and is freed before
  // returning.
  PartyVsk *c = Mystery_CreateGiftVoskel(gift->bytes, heap, gameData);
  a->species = (u16)Species(&a->card);
  a->form = (u16)Form(&a->card);
  // The egg byte does two jobs: it selects the egg palette below and suppresses the cry in
  // MysteryAlbum_Main.
  a->silent = MysteryGiftCard_Get8(gift, CARD_EGG_AT);
  if (!c) return a;
  const u32 arcId = GetVoskelGraphicsARCID();
  const u32 pal = GetVoskelPaletteDataNo(arcId, a->species, a->form, VoskParty_GetSex(c), VoskParty_IsRare(c) ? 1 : 0,
                                         SPRITE_FRONT, a->silent ? 1 : 0);
  if (QJL_ArcSysGetDataLength(arcId, pal)) {
    G2dPaletteData *pd = nullptr;
    // paletteFile is the allocation that MysteryAlbum_Delete frees. paletteView is only the way to
    // read the data in it and must not be freed by itself.
    a->paletteFile = QJL_G2DIOReadVCLR(arcId, pal, &pd, heap);
    a->paletteView = pd;
  }
  G2dCharacterData *cd = nullptr;
  a->spriteImage = LoadSingleCellTorofeGraphicsByBoxData(&cd, VoskParty_GetBoxVsk(c), SPRITE_FRONT, heap);
  a->spriteView = a->spriteImage ? cd : nullptr;
  QJL_HeapFree(c);
  return a;
}

// Nothing is drawn here. The first call adds the vertical blank task, which stays until the album
// is deleted, and later calls only clear loaded so that the same task runs the load once more.
// showMode 0 loads the whole background, any other value just its palette, so the tiles and map
// must already be there.
void MysteryAlbum_SetVisible(MysteryAlbum *a, u32 showMode) {
  a->showMode = showMode;
  if (a->vblankTask) a->loaded = 0;
  else a->vblankTask = QJL_VBlankTCBAdd(MysteryAlbum_VBlank, a, 0);
}

void MysteryAlbum_VBlank(QJL_TCB *, void *work) {
  MysteryAlbum *a = (MysteryAlbum *)work;
  // The task is called at every vertical blank, but does its work once per request.
  if (a->loaded) return;
  a->loaded = 1;
  MysteryCardRes *r = a->res;
  if (a->showMode == 0) MysteryCardRes_LoadBg(&r->setup, &a->card, (HeapID)a->heap);
  else MysteryCardRes_LoadBgPalette(&r->setup, &a->card, (HeapID)a->heap);
  MysteryAlbum_LoadIcon(a, r, (HeapID)a->heap);
  if (a->texts) MysteryTextWinCopy_Apply(a->texts);
  MysteryTextWin_Flush(r->textLines);
  // The layers are switched on last, when the background and text behind them are already written.
  QJL_BGSysSetBGEnabled(r->setup.textLayer, TRUE);
  QJL_BGSysSetBGEnabled(r->setup.bgLayer, TRUE);
}

// Writes this card's icon and creature over the shared resources and leaves the creature dark,
// ready for MysteryAlbum_StartOpen. A missing icon file leaves the previous graphics where they
// are.
void MysteryAlbum_LoadIcon(MysteryAlbum *a, MysteryCardRes *r, HeapID heap) {
  const MysteryCard *c = &a->card;
  if (QJL_ArcTool *arc = MysteryCard_OpenIconArc(c, heap)) {
    const u32 pf = MysteryCard_GetIconPaletteFile(c), cf = MysteryCard_GetIconCharFile(c);
    if (QJL_ArcToolGetDataLength(arc, pf)) {
      G2dPaletteData *pd = nullptr;
      if (void *raw = QJL_G2DIOReadVCLRArc(arc, pf, &pd, heap)) {
        // The size is capped at the three palettes reserved for the icon, so a larger file cannot
        // spill into the slots after them.
        if (pd && pd->pRawData)
          LoadObjPltt(r->subScreen, pd->pRawData, r->setup.iconSlot * 32,
                      pd->szByte < ICON_PALETTE_BYTES ? pd->szByte : ICON_PALETTE_BYTES);
        QJL_HeapFree(raw);
      }
    }
    if (QJL_ArcToolGetDataLength(arc, cf) && r->iconChars >= 0) {
      G2dCharacterData *cd = nullptr;
      // The file is only a staging buffer and is freed once its data is copied. The copy stops at
      // ICON_CHAR_BYTES, so a file of 640 bytes would have 512 written.
      if (void *raw = QJL_G2DIOReadOBJVCGRArc(arc, cf, FALSE, &cd, heap)) {
        if (cd && cd->pRawData)
          ClActSys_WriteCharData((u32)r->iconChars, cd->pRawData,
                                 cd->szByte < ICON_CHAR_BYTES ? cd->szByte : ICON_CHAR_BYTES, 0,
                                 r->subScreen ? CLACT_VRAM_SUB : CLACT_VRAM_MAIN);
        QJL_HeapFree(raw);
      }
    }
    QJL_ArcToolFree(arc);
  }
  const u16 surface = r->mainScreen ? 0 : 1;
  if (r->iconActor) {
    const BOOL item = MysteryCard_GetKind(c) == MYSTERY_KIND_ITEM;
    ClActor_SetSurfacePos(r->iconActor, item ? ITEM_ICON_X : ICON_X, item ? ITEM_ICON_Y : ICON_Y, surface);
    ClActor_SetPalette(r->iconActor, MysteryCard_GetVoskIconPalette(c), 0);
    ClActor_SetVisible(r->iconActor, TRUE);
  }
  if (!r->creatureActor) return;
  // The actor is shared between cards, so a creature left from the previous one has to be hidden.
  if (MysteryCard_GetKind(c) != MYSTERY_KIND_CREATURE) {
    ClActor_SetVisible(r->creatureActor, FALSE);
    return;
  }
  const G2dPaletteData *pd = (const G2dPaletteData *)a->paletteView;
  if (pd && pd->pRawData && r->creaturePltt >= 0) {
    // The real colours are loaded and also saved in creaturePalette, which the fades use as their
    // bright end.
    ClActSys_ReplacePlttData((u32)r->creaturePltt, pd, 1);
    std::memcpy(r->creaturePalette, pd->pRawData, pd->szByte < 32 ? pd->szByte : 32);
  }
  std::memset(r->darkPalette, 0, sizeof r->darkPalette);
  const G2dCharacterData *cd = (const G2dCharacterData *)a->spriteView;
  if (cd && cd->pRawData && r->creatureChars >= 0)
    ClActSys_WriteCharData((u32)r->creatureChars, cd->pRawData, cd->szByte < SPRITE_BYTES ? cd->szByte : SPRITE_BYTES,
                           0, r->subScreen ? CLACT_VRAM_SUB : CLACT_VRAM_MAIN);
  ClActor_SetRotation(r->creatureActor, 0);
  ClActor_SetVisible(r->creatureActor, TRUE);
  // Zeroed colours are black, so the creature first appears as a dark shape. This must follow the
  // palette replacement above, which would otherwise put the real colours back.
  if (r->creaturePltt >= 0)
    LoadObjPltt(r->subScreen, r->darkPalette, ClActSys_GetPlttVramAddr((u32)r->creaturePltt, r->subScreen), 32);
  const u32 second = Plane(r->setup.bgLayer) | Plane(r->setup.textLayer);
  if (r->mainScreen) G2_SetBlendAlpha(0, second, REST_ALPHA_1, REST_ALPHA_2);
  else G2S_SetBlendAlpha(0, second, REST_ALPHA_1, REST_ALPHA_2);
}

// Ignored for gifts without a creature and while an animation is already running, so repeated
// calls cannot restart it. MysteryAlbum_Main then moves it on by one step per call.
void MysteryAlbum_StartOpen(MysteryAlbum *a) {
  if (MysteryCard_GetKind(&a->card) != MYSTERY_KIND_CREATURE || a->openState != 0) return;
  a->openState = 1;
  a->openCounter = 0;
}

// One frame of a 62-frame fade; true after its last frame.
static BOOL FadeStep(MysteryAlbum *a, BOOL in) {
  const s32 n = a->openCounter;
  if (in) {
    // The phase grows in proportion to the counter: 0 at the start, 30 * 32767 / 60 = 16383
    // halfway and 32767 at 60.
    Fade(a, (u32)(n * 32767 / FADE_FRAMES));
    // The first weight rises from its resting 2 to 16. At count 30 it is 30 * 14 / 60 + 2 = 9.
    SetAlpha(a->res, (u32)(n * 14 / FADE_FRAMES + 2), (u32)(n * -12 / FADE_FRAMES + 12));
  } else {
    // The same ramp run backwards, from 32767 at count 0 through 16384 at 30 to 0 at 60.
    Fade(a, (u32)(32767 - n * 32767 / FADE_FRAMES));
    // The second weight climbs from 0 back to its resting 12. At count 30 it is 30 * 12 / 60 = 6.
    SetAlpha(a->res, (u32)(n * -14 / FADE_FRAMES + 16), (u32)(n * 12 / FADE_FRAMES));
  }
  if (n >= (s32)FADE_LAST) {
    // The counter runs from 0 to 61 and is cleared at the end, because the fade back later uses
    // the same field.
    a->openCounter = 0;
    return TRUE;
  }
  a->openCounter++;
  return FALSE;
}

// States run in order from 1 to 8 and then return to 0, the idle state. The creature takes its
// open priority, fades in, cries and shakes, fades back and returns to its rest priority. States 3
// and 7 each just let one call pass. Without an actor the states still advance, so the animation
// ends in any case.
void MysteryAlbum_Main(MysteryAlbum *a) {
  MysteryCardRes *r = a->res;
  ClActor *actor = r->creatureActor;
  const u16 surface = r->mainScreen ? 0 : 1;
  switch (a->openState) {
    case 1:
      if (actor) ClActor_SetBgPriority(actor, r->openPriority);
      a->openState = 2;
      break;
    case 2:
      if (FadeStep(a, TRUE)) a->openState = 3;
      break;
    case 3: a->openState = 4; break;
    case 4: {
      if (!a->silent) a->cry = VoskVoice_Play(a->species, a->form, CRY_VOLUME, FALSE, 0, 0, FALSE, nullptr);
      // These values serve as the shake's origin only when there is no actor to ask.
      s16 x = CREATURE_X, y = CREATURE_Y;
      if (actor) ClActor_GetSurfacePos(actor, &x, &y, surface);
      MysteryAlbumShake_Init(&a->shake, x, y);
      a->openState = 5;
      break;
    }
    case 5: {
      s32 x, y;
      const BOOL done = MysteryAlbumShake_Update(&a->shake, &x, &y);
      if (actor) ClActor_SetSurfacePos(actor, (s16)x, (s16)y, surface);
      // Both the shake and the cry must be over. For an egg no cry was started, so a->cry is not
      // consulted.
      if (done && (a->silent || !VoskVoice_IsPlaying(a->cry))) a->openState = 6;
      break;
    }
    case 6:
      if (FadeStep(a, FALSE)) a->openState = 7;
      break;
    case 7: a->openState = 8; break;
    case 8:
      if (actor) ClActor_SetBgPriority(actor, r->restPriority);
      a->openState = 0;
      break;
    default: break;
  }
}

// True whenever no animation is running, which includes the time before MysteryAlbum_StartOpen and
// every gift that has no creature.
BOOL MysteryAlbum_IsOpened(const MysteryAlbum *a) { return a->openState == 0; }

// Ends the animation at once, without the fade back. Priority, weights and dark colours return to
// what MysteryAlbum_LoadIcon set up, so the album can be opened again. A cry already playing is
// not stopped here.
void MysteryAlbum_Close(MysteryAlbum *a) {
  if (MysteryCard_GetKind(&a->card) != MYSTERY_KIND_CREATURE) return;
  MysteryCardRes *r = a->res;
  a->openState = 0;
  a->openCounter = 0;
  if (r->creatureActor) ClActor_SetBgPriority(r->creatureActor, r->restPriority);
  SetAlpha(r, REST_ALPHA_1, REST_ALPHA_2);
  std::memset(r->darkPalette, 0, sizeof r->darkPalette);
  if (r->creaturePltt >= 0)
    LoadObjPltt(r->subScreen, r->darkPalette, ClActSys_GetPlttVramAddr((u32)r->creaturePltt, r->subScreen), 32);
}

void MysteryAlbum_Delete(MysteryAlbum *a) {
  if (!a) return;
  // The task goes first, since it works on the album and its texts. The shared card resources are
  // not freed and stay with their owner.
  if (a->vblankTask) QJL_TCBRemove(a->vblankTask);
  if (a->paletteFile) QJL_HeapFree(a->paletteFile);
  if (a->spriteImage) QJL_HeapFree(a->spriteImage);
  MysteryTextWinCopy_Delete(a->texts);
  MysteryCard_Exit(&a->card);
  QJL_HeapFree(a);
}

// ---------------------------------------------------------------- shake

void MysteryAlbumShake_Init(MysteryAlbumShake *s, s32 x, s32 y) {
  *s = MysteryAlbumShake{};
  // Start, target and current position all begin at the same point, so the first step moves from
  // there and an update before any movement reports it unchanged.
  s->steps = MYSTERY_SHAKE_STEPS;
  s->startX = s->targetX = s->x = x;
  s->startY = s->targetY = s->y = y;
}

// Moves in a straight line from start to target. From 100 to 90 with counter 1 of 4 the step is 10
// * 1 / 4 = 2, giving 98, and the opposite way 90 gives 92. The test on frames also prevents a
// division by zero.
static s32 Towards(s32 start, s32 target, u32 counter, s32 frames) {
  const s32 d = target - start;
  if (d == 0 || frames <= 0) return start;
  const s32 step = (s32)((s64)(d < 0 ? -d : d) * (s64)counter / frames);
  return start + (d < 0 ? -step : step);
}

// Phase 0 loads a step, phase 1 moves, phase 2 chooses the next step and phase 3 is finished. A
// step of 4 frames takes 7 calls: one to load, four at counters 0 to 3, one to land on the target
// and one to advance.
BOOL MysteryAlbumShake_Update(MysteryAlbumShake *s, s32 *outX, s32 *outY) {
  BOOL done = FALSE;
  switch (s->phase) {
    case 0: {
      const u32 step = s->step < MYSTERY_SHAKE_STEPS ? s->step : MYSTERY_SHAKE_STEPS - 1;
      s->counter = 0;
      // Going through s32 keeps a negative entry negative when phase 1 converts it back. Zero or a
      // negative count then jumps to the target on the first call of that phase.
      s->stepFrames = (u32)(s32)sShakeFrames[step];
      // Each step starts where the previous one was headed, so the path has no gaps between rows.
      s->startX = s->targetX;
      s->startY = s->targetY;
      s->targetX = sShakePositions[step][0];
      s->targetY = sShakePositions[step][1];
      s->phase = 1;
      break;
    }
    case 1: {
      const s32 frames = (s32)s->stepFrames;
      if ((s64)s->counter >= (s64)frames) {
        // The exact target is stored at the end, so the rounding in Towards does not build up over
        // the steps.
        s->x = s->targetX;
        s->y = s->targetY;
        s->phase = 2;
      } else {
        s->x = Towards(s->startX, s->targetX, s->counter, frames);
        s->y = Towards(s->startY, s->targetY, s->counter, frames);
      }
      s->counter++;
      break;
    }
    case 2:
      s->step++;
      // After the last step the phase becomes 3, but this call still returns FALSE. The next call
      // reports TRUE, and so do later ones until the shake is set up again.
      s->phase = s->step < s->steps ? 0 : 3;
      break;
    default: done = TRUE; break;
  }
  *outX = s->x;
  *outY = s->y;
  return done;
}

} // namespace QZ_NS
