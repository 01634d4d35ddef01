// The trade screens' creature cards: a card per side on the upper screen, the
// short card of a fresh offer, the list of offers, and the summary page on
// the upper screen or, for the partner's creature, in two pages on the lower
// screen; with their ball, type and mark sprites.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/app_menu_common.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/main.h"
#include "m2/mcss.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/touch_bar.h"
#include "m2/ui_scene.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/voskel_trade.h"
#include "m2/voskel_trade_views.h"
#include "m2/wordset.h"

namespace QZ_NS {

namespace {
// The P_ values are parameter numbers for VoskParty_GetParam and the M_ values are message numbers
// in the trade file. Some are the base of a run: P_MOVE1 + 0 to 3, M_STAT_LABELS + 0 to 5,
// M_GENDER + 0 or 1. BALL_SUMMARY, TYPE_FIRST and the UI_ values index uiIcons: 0 is the summary
// ball, 1 and 2 the side balls, 3 to 6 the types, 7 to 9 the marks.
enum : u32 {
  ICON_BACK = 1,
  P_SPECIES = 5,
  P_HELD_ITEM = 6,
  P_ABILITY = 10,
  P_MOVE1 = 54,
  P_EGG = 76,
  P_GENDER = 110,
  P_BALL = 152,
  P_LEVEL = 158,
  P_HP = 160,
  P_MAX_HP = 161,
  P_SPECIES_OR_EGG = 171,
  P_SHOW_GENDER = 173,
  P_TYPE1 = 174,
  P_TYPE2 = 175,
  GENDER_NONE = 2,
  SPECIES_NAMED_GENDER_A = 29,
  SPECIES_NAMED_GENDER_B = 32,
  ZUV_UNLISTED = 999,
  REGIONAL_SPECIES = 650,
  TRADE_MSG_ARC = 2,
  NATURE_FILE = 27,
  ARC_FONT = 23,
  WINDOW_PALETTE_MEMBER = 5,
  MAIN_CARDS = 3,
  MAIN_OFFERS = 1,
  SUB_PAGE = 6,
  CARD_PALETTE = 14,
  OFFER_PALETTE = 5,
  PAGE_PALETTE = 11,
  STATS = 5,
  ROW = 16,
  BALL_SUMMARY = 0,
  TYPE_FIRST = 3,
  UI_HELD = 7,
  UI_VIRUS = 8,
  UI_CURED = 9,
  OFFER_CARD_FRAMES = 120,
  TEXT_CHARS = 128,
  M_LEVEL = 18,
  M_SPECIES = 28,
  M_NICKNAME = 29,
  M_STAT_LABELS = 30,
  M_LABEL_NATURE = 36,
  M_LABEL_ABILITY = 37,
  M_HP = 39,
  M_STAT = 40,
  M_ABILITY = 42,
  M_ITEM = 43,
  M_MOVES_LABEL = 44,
  M_MOVE = 45,
  M_GENDER = 46,
  M_EGG = 106,
  M_TRAINER = 129,
  M_ZUV = 27,
  M_ZUV_UNLISTED = 163,
};
// Packed like sTextColours. 5312 is 5 x 1024 + 6 x 32 + 0, so letter 5, shadow 6, background 0;
// 14816 is 14 x 1024 + 15 x 32, so letter 14, shadow 15.
constexpr u16 kGenderColours[2][2] = {{5312, 3200}, {14816, 12704}};  // plain / coloured: male, female
} // namespace

// Tile column of each side's card on the upper screen, and of each side's
// page of the lower-screen summary.
QZ_MACHDATA static u8 sCardColumns[2] = {};
QZ_ASSET(QZ_GAME_CODE, "vosktrade_save_cards_sCardColumns", sCardColumns, "u8")
QZ_MACHDATA static u8 sPageColumns[2] = {};
QZ_ASSET(QZ_GAME_CODE, "vosktrade_save_cards_sPageColumns", sPageColumns, "u8")
// Fill colour of each side's fresh-offer card.
QZ_MACHDATA static u8 sOfferCardColours[2] = {};
QZ_ASSET(QZ_GAME_CODE, "vosktrade_save_cards_sOfferCardColours", sOfferCardColours, "u8")
// Per type icon set: the two records it draws into and the two it hides.
QZ_MACHDATA static u8 sTypeIconSets[2][4] = {};
QZ_ASSET(QZ_GAME_CODE, "vosktrade_save_cards_sTypeIconSets", sTypeIconSets, "u8")
// The five stats' creature parameters.
QZ_MACHDATA static u32 sStatParams[STATS] = {};
QZ_ASSET(QZ_GAME_CODE, "vosktrade_save_cards_sStatParams", sStatParams, "u32")
// The text colours now in use, letter x 1024 + shadow x 32 + background.
QZ_MACHBSS static u16 sTextColours;

// ---------------------------------------------------------------- printing

static u32 Param(PartyVsk *c, u32 p) { return VoskParty_GetParam(c, p, nullptr); }

// Sets the renderer's colours and remembers them, so that a printer that changes colour for one
// message can go back. Colours(15, 2, 0) stores 15 x 1024 + 2 x 32 = 15424.
static void Colours(u32 letter, u32 shadow, u32 back) {
  sTextColours = (u16)(letter << 10 | shadow << 5 | back);
  QJL_TextRndUpdateColorIndexLUT((u8)letter, (u8)shadow, (u8)back);
}

// Applies a packed word, five bits a colour, without storing it. sTextColours therefore still
// holds the caller's colours afterwards.
static void ColourWord(u16 c) { QJL_TextRndUpdateColorIndexLUT((u8)(c >> 10 & 31), (u8)(c >> 5 & 31), (u8)(c & 31)); }

// A card can be written on: a bitmap and the screen's message resources. A
// partner's offer may arrive while the screen is without them (its windows
// or message resources not made, or given back at the end), and is then
// kept but not written.
static bool CanPrint(const VoskelTradeWork *w, const QJL_Bitmap *bmp) {
  // The null test on the bitmap also covers a window that could not be created: callers pass null
  // on and the printers do nothing.
  return bmp && w->msgData && w->wordSet && w->strBuf && w->strBufFmt && w->font;
}

// Message n of the trade file, formatted with the words set, at (x, y).
static void Print(VoskelTradeWork *w, QJL_Bitmap *bmp, u32 message, s32 x, s32 y) {
  if (!CanPrint(w, bmp)) return;
  // The raw message goes into strBufFmt and its expanded form into strBuf, so both buffers are
  // overwritten by each call. The word slots the message uses must be filled before this point.
  QJL_MsgDataLoadStrbuf(w->msgData, message, w->strBufFmt);
  QJL_WordSetFormatStrbuf(w->wordSet, w->strBuf, w->strBufFmt);
  QJL_TextRendererDrawToBitmap(bmp, x, y, w->strBuf, w->font);
}

static bool IsEgg(PartyVsk *c) { return Param(c, P_EGG) != 0; }

static bool NamedGender(u32 species) { return species == SPECIES_NAMED_GENDER_A || species == SPECIES_NAMED_GENDER_B; }

static void VosktradeSave_PrintNickname(VoskelTradeWork *w, QJL_Bitmap *bmp, PartyVsk *c, s32 x, s32 y, bool rule) {
  // Print makes the same check, but too late here: the word set is written to before Print is
  // reached. The other printers that set words check first for the same reason.
  if (!CanPrint(w, bmp)) return;
  // An egg is tested first, so it shows the egg message whatever the mode and neither its species
  // nor its nickname is written.
  if (IsEgg(c)) return Print(w, bmp, M_EGG, x, y);
  // With the rule on, wifi mode shows the species name in place of the nickname. The cards and the
  // offer list pass true; the summary pages pass false and show the nickname.
  if (rule && VoskelTrade_IsWifiMode(w)) {
    WordSet_LoadSpeciesName(w->wordSet, 0, Param(c, P_SPECIES));
    return Print(w, bmp, M_SPECIES, x, y);
  }
  loadVoskelNicknameToStrbuf(w->wordSet, 0, c);
  Print(w, bmp, M_NICKNAME, x, y);
}

static void VosktradeSave_PrintGender(VoskelTradeWork *w, QJL_Bitmap *bmp, PartyVsk *c, s32 x, s32 y, bool coloured,
                                      bool rule) {
  const u32 gender = Param(c, P_GENDER);
  // Values from 2 up have no mark. The test also keeps gender within the two columns of
  // kGenderColours.
  if (gender >= GENDER_NONE || !Param(c, P_SHOW_GENDER)) return;
  // Goes with the nickname rule: where the species name stands in for the nickname, these two
  // species get no separate mark.
  if (rule && VoskelTrade_IsWifiMode(w) && NamedGender(Param(c, P_SPECIES))) return;
  ColourWord(kGenderColours[coloured ? 1 : 0][gender]);
  Print(w, bmp, M_GENDER + gender, x, y);
  // ColourWord left sTextColours alone, so this brings back the colours of the last Colours call
  // for the text that follows.
  ColourWord(sTextColours);
}

static void VosktradeSave_PrintLevel(VoskelTradeWork *w, QJL_Bitmap *bmp, PartyVsk *c, s32 x, s32 y) {
  if (!CanPrint(w, bmp)) return;
  WordSetNumber(w->wordSet, 0, (s32)Param(c, P_LEVEL), 3, NUMBER_LEFT, TRUE);
  Print(w, bmp, M_LEVEL, x, y);
}

static void VosktradeSave_PrintHeldItem(VoskelTradeWork *w, QJL_Bitmap *bmp, PartyVsk *c, s32 x, s32 y) {
  if (!CanPrint(w, bmp)) return;
  const u32 item = Param(c, P_HELD_ITEM);
  // Item 0 means nothing is held, and the place stays blank.
  if (!item) return;
  loadItemNameToStrbuf(w->wordSet, 0, item);
  Print(w, bmp, M_ITEM, x, y);
}

static void VosktradeSave_PrintStatLabels(VoskelTradeWork *w, QJL_Bitmap *bmp, s32 x, s32 y) {
  // Six labels from consecutive messages, 30 to 35, 16 pixels apart. The first is for the HP row,
  // so callers print the HP values at the same y and the other five stats one row, 16 pixels,
  // lower.
  for (u32 i = 0; i < 6; i++) Print(w, bmp, M_STAT_LABELS + i, x, y + (s32)(ROW * i));
}

static void VosktradeSave_PrintHpValues(VoskelTradeWork *w, QJL_Bitmap *bmp, PartyVsk *c, s32 x, s32 y) {
  if (!CanPrint(w, bmp)) return;
  WordSetNumber(w->wordSet, 0, (s32)Param(c, P_HP), 3, NUMBER_LEFT, TRUE);
  // The HP message takes two words: slot 0 is the current value and slot 1 the maximum.
  WordSetNumber(w->wordSet, 1, (s32)Param(c, P_MAX_HP), 3, NUMBER_LEFT, TRUE);
  Print(w, bmp, M_HP, x, y);
}

static void VosktradeSave_PrintStatValues(VoskelTradeWork *w, QJL_Bitmap *bmp, PartyVsk *c, s32 x, s32 y) {
  if (!CanPrint(w, bmp)) return;
  for (u32 i = 0; i < STATS; i++) {
    // The order of sStatParams decides which value lands on which row, so it must agree with the
    // order of label messages 31 to 35. Slot 0 is reused, which works because Print formats and
    // draws before the next turn.
    WordSetNumber(w->wordSet, 0, (s32)Param(c, sStatParams[i]), 3, NUMBER_LEFT, TRUE);
    Print(w, bmp, M_STAT, x, y + (s32)(ROW * i));
  }
}

static void VosktradeSave_PrintAbilityLabel(VoskelTradeWork *w, QJL_Bitmap *bmp, s32 x, s32 y) {
  Print(w, bmp, M_MOVES_LABEL, x, y);
}

// Each move on its own row; an empty slot leaves its row empty.
static void VosktradeSave_PrintMoveNames(VoskelTradeWork *w, QJL_Bitmap *bmp, PartyVsk *c, s32 x, s32 y) {
  if (!CanPrint(w, bmp)) return;
  for (u32 i = 0; i < 4; i++) {
    const u32 move = Param(c, P_MOVE1 + i);
    // The row comes from i and not from a count of moves, so with slots 0 and 2 filled the names
    // stand at y and y + 32.
    if (!move) continue;
    loadMoveNameToStrbuf(w->wordSet, 0, move);
    Print(w, bmp, M_MOVE, x, y + (s32)(ROW * i));
  }
}

static void VosktradeSave_PrintNatureName(VoskelTradeWork *w, QJL_Bitmap *bmp, PartyVsk *c, s32 x, s32 y) {
  // Nature names come from a message file of their own, opened for this one call. The name needs
  // no formatting, so the word set and the shared buffers are not used, and only the bitmap and
  // font are checked.
  QJL_MsgData *natures = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, TRADE_MSG_ARC, NATURE_FILE, w->heapId);
  if (!natures) return;
  QJL_StrBuf *name = QJL_StrBufCreate(TEXT_CHARS, w->heapId);
  QJL_MsgDataLoadStrbuf(natures, VoskParty_GetNature(c), name);
  if (bmp && w->font) QJL_TextRendererDrawToBitmap(bmp, x, y, name, w->font);
  // Both the buffer and the message data belong to this call and are freed whether or not anything
  // was drawn.
  QJL_StrBufFree(name);
  QJL_MsgDataFree(natures);
}

static void VosktradeSave_PrintExperience(VoskelTradeWork *w, QJL_Bitmap *bmp, PartyVsk *c, s32 x, s32 y) {
  if (!CanPrint(w, bmp)) return;
  loadAbilityNameToStrbuf(w->wordSet, 0, Param(c, P_ABILITY));
  Print(w, bmp, M_ABILITY, x, y);
}

static void VosktradeSave_PrintZuvNumber(VoskelTradeWork *w, QJL_Bitmap *bmp, PartyVsk *c, s32 x, s32 y) {
  if (!CanPrint(w, bmp)) return;
  if (IsEgg(c)) return;
  u32 number = Param(c, P_SPECIES_OR_EGG);
  if (!w->nationalZuv) {
    u16 *regional = QVL_PersonalLoadRegionalZuvTable(w->heapId, nullptr);
    // The regional table is indexed by species number, so valid indexes are 0 to 649. A higher
    // number, or a table that did not load, becomes 999 and takes the unlisted message below.
    number = regional && number < REGIONAL_SPECIES ? regional[number] : (u32)ZUV_UNLISTED;
    QJL_HeapFree(regional);
  }
  if (number == ZUV_UNLISTED) return Print(w, bmp, M_ZUV_UNLISTED, x, y);
  // This message reads its number from slot 1, not slot 0 as most others here. Number 25 is
  // written as 025.
  WordSetNumber(w->wordSet, 1, (s32)number, 3, NUMBER_ZEROS, TRUE);
  Print(w, bmp, M_ZUV, x, y);
}

static void VosktradeSave_PrintSpeciesName(VoskelTradeWork *w, QJL_Bitmap *bmp, PartyVsk *c, s32 x, s32 y) {
  if (!CanPrint(w, bmp)) return;
  if (IsEgg(c)) return;
  WordSet_LoadSpeciesName(w->wordSet, 0, Param(c, P_SPECIES));
  Print(w, bmp, M_SPECIES, x, y);
}

// ---------------------------------------------------------------- sprites

static void FreeIcon(VoskelTradeUiIcon &u) {
  // The actor goes before the resources it was made from. Pointer and flag are cleared, so freeing
  // an empty record again does nothing.
  if (u.actor) ClActor_Delete(u.actor), u.actor = nullptr;
  if (u.loaded) UIObjRes_Free(&u.res);
  u.loaded = 0;
}

static void VosktradeSave_DeleteStatusIconActor(VoskelTradeUiIcon &u) { FreeIcon(u); }
static void VosktradeSave_DeleteTypeIconActor(VoskelTradeUiIcon &u) { FreeIcon(u); }

static void VosktradeSave_CreateStatusIconActor(VoskelTradeUiIcon &u, PartyVsk *c, ClActUnit *unit, s32 x, s32 y,
                                                u32 screen, HeapID heap, u32 paletteSlot) {
  // The old icon goes first, even when there is no unit to make a new one with; the record is then
  // left empty.
  FreeIcon(u);
  if (!unit) return;
  const u32 ball = Param(c, P_BALL);
  const UIObjResDesc d = {screen, 0, getUIVarcIdx(), AppMenuCommon_GetBallPaletteFile(ball),
                          AppMenuCommon_GetBallCharFile(ball), AppMenuCommon_GetBallCellFile(ball, 2),
                          AppMenuCommon_GetBallAnimFile(ball, 2), (u8)paletteSlot, 0, 1};
  UIObjRes_Load(&u.res, &d, unit, heap);
  // Set apart from the actor: if no actor comes back, FreeIcon still releases the resources.
  u.loaded = 1;
  u.actor = UIObjRes_CreateActor(&u.res, unit, (u8)x, (u8)y, 0, heap);
}

static void VosktradeSave_CreateTypeIconActor(VoskelTradeUiIcon &u, PartyVsk *c, u32 which, ClActUnit *unit, s32 x,
                                              s32 y, u32 screen, HeapID heap) {
  FreeIcon(u);
  if (!unit) return;
  // which is 0 for the first type and anything else for the second.
  const u32 type = Param(c, which ? P_TYPE2 : P_TYPE1);
  const UIObjResDesc d = {screen, 0, getUIVarcIdx(), AppMenuCommon_GetTypeIconPaletteFile(),
                          AppMenuCommon_GetTypeIconCharFile(type), AppMenuCommon_GetTypeIconCellFile(2),
                          AppMenuCommon_GetTypeIconAnimFile(2), 8, 0, 3};
  UIObjRes_Load(&u.res, &d, unit, heap);
  u.loaded = 1;
  u.actor = UIObjRes_CreateActor(&u.res, unit, (u8)x, (u8)y, 0, heap);
  // The palette file is the same for every type, so the actor is pointed at the entry that suits
  // this one.
  if (u.actor) ClActor_SetPalette(u.actor, AppMenuCommon_GetTypeIconPaletteIndex(type), 0);
}

void VosktradeSave_DeleteOfferStatusIcons(VoskelTradeWork *w) {
  // Records 0 to 2 are the summary ball and the balls of both side cards, so one call removes all
  // three, not just one side's.
  for (u32 i = 0; i < 3; i++) VosktradeSave_DeleteStatusIconActor(w->uiIcons[i]);
}

static void VosktradeSave_DeleteTypeIcons(VoskelTradeWork *w) {
  // Covers both sets of type icons, the showing one and the hidden one.
  for (u32 i = TYPE_FIRST; i < TYPE_FIRST + 4; i++) VosktradeSave_DeleteTypeIconActor(w->uiIcons[i]);
}

// An index past the ten records falls back to record 0 rather than reading beyond the array. The
// type indexes come from a data table.
static VoskelTradeUiIcon &Icon(VoskelTradeWork *w, u32 index) { return w->uiIcons[index < 10 ? index : 0]; }

// Indices a and b get the creature's types (one icon when both are the
// same); c and d are hidden.
static void VosktradeSave_CreateTypeIcons(VoskelTradeWork *w, PartyVsk *c, u32 a, u32 b, u32 hideC, u32 hideD) {
  // Both records are emptied before drawing, because a creature with a single type fills only a; b
  // would otherwise keep the icon of an earlier creature.
  VosktradeSave_DeleteTypeIconActor(Icon(w, a));
  VosktradeSave_DeleteTypeIconActor(Icon(w, b));
  VosktradeSave_CreateTypeIconActor(Icon(w, a), c, 0, w->clactUnit, 176, 95, CLACT_VRAM_MAIN, w->heapId);
  if (Param(c, P_TYPE2) != Param(c, P_TYPE1))
    VosktradeSave_CreateTypeIconActor(Icon(w, b), c, 1, w->clactUnit, 210, 95, CLACT_VRAM_MAIN, w->heapId);
  // The other set is only hidden. It stays loaded until the next toggle draws over it or
  // VosktradeSave_DeleteTypeIcons removes it.
  for (u32 h : {hideC, hideD})
    if (ClActor *actor = Icon(w, h).actor) ClActor_SetVisible(actor, FALSE);
}

// New icons are drawn into the set not showing before the old ones hide.
static void VosktradeSave_ToggleTypeIconSet(VoskelTradeWork *w, PartyVsk *c) {
  // typeIconSet names the row now showing. At 0, row 1 is drawn and row 0's records hide, then the
  // field becomes 1; the next call goes the other way.
  const u8 *set = sTypeIconSets[w->typeIconSet ? 0 : 1];
  VosktradeSave_CreateTypeIcons(w, c, set[0], set[1], set[2], set[3]);
  w->typeIconSet = (u16)(w->typeIconSet ? 0 : 1);
}

// ---------------------------------------------------------------- side cards

static void FreeWindow(BmpWin *&win, u32 layer, bool clear) {
  if (!win) return;
  // Blanking works through the window, so it has to come before the free. The caller's pointer is
  // taken by reference and nulled below.
  if (clear) {
    QJL_BitmapFill(BmpWin_GetBitmap(win), 0);
    BmpWin_ClearScreen(win);
    QJL_BGSysQueueScrLoad(layer);
  }
  BmpWin_Free(win);
  win = nullptr;
}

// Sends a drawn window's pixels and map on. Callers do this after all printing and then queue the
// layer's screen.
static void Transfer(BmpWin *win) {
  if (!win) return;
  BmpWin_FlushChar(win);
  BmpWin_FlushMap(win);
}

void VosktradeSave_DrawOfferCardWindow(VoskelTradeWork *w, u32 side, PartyVsk *c) {
  side &= 1;
  if (!c) return;
  // A 16-colour palette is 32 bytes, so palette 14 starts at byte 14 x 32 = 448.
  QJL_G2DIOLoadVCLR(ARC_FONT, WINDOW_PALETTE_MEMBER, G2DIO_PLTT_MAIN_BG, 0, CARD_PALETTE * 32, 32, w->heapId);
  BmpWin *&win = w->sideWindows[side];
  if (win) BmpWin_Free(win);
  win = BmpWin_CreateDynamic(MAIN_CARDS, sCardColumns[side], 1, 14, 20, CARD_PALETTE, 0);
  if (!win) return;
  QJL_Bitmap *bmp = BmpWin_GetBitmap(win);
  QJL_BitmapFill(bmp, 0);
  Colours(15, 2, 0);
  VosktradeSave_PrintNickname(w, bmp, c, 16, 0, true);
  // An egg shows its name alone. The ball is deleted because an earlier creature on this side may
  // have left one.
  if (IsEgg(c)) {
    VosktradeSave_DeleteStatusIconActor(w->uiIcons[1 + side]);
  } else {
    VosktradeSave_PrintGender(w, bmp, c, 80, 0, false, true);
    VosktradeSave_PrintLevel(w, bmp, c, 16, 19);
    VosktradeSave_PrintHeldItem(w, bmp, c, 16, 128);
    // Window columns are 8 pixels wide, so the ball stands 16 pixels in from the card's left edge.
    // Palette slots 10 and 11 serve the two sides, 12 the summary ball and 13 the lower-screen
    // page, so the balls do not overwrite each other's colours.
    VosktradeSave_CreateStatusIconActor(w->uiIcons[1 + side], c, w->clactUnit, 8 * sCardColumns[side] + 16, 16,
                                        CLACT_VRAM_MAIN, w->heapId, 10 + side);
    if (ClActor *ball = w->uiIcons[1 + side].actor) ClActor_SetBgPriority(ball, 1);
  }
  Transfer(win);
  QJL_BGSysQueueScrLoad(MAIN_CARDS);
}

void VosktradeSave_DeleteOfferCardWindow(VoskelTradeWork *w, u32 side) {
  side &= 1;
  FreeWindow(w->sideWindows[side], MAIN_CARDS, true);
  VosktradeSave_DeleteStatusIconActor(w->uiIcons[1 + side]);
}

void VosktradeSave_DrawPartnerOfferCard(VoskelTradeWork *w, u32 side, PartyVsk *c) {
  side &= 1;
  if (!c) return;
  // Both windows are released and nulled before the new ones are made, so drawing a second offer
  // over the first does not leak.
  for (BmpWin **win : {&w->offerCardWindows[side], &w->offerItemWindows[side]})
    if (*win) BmpWin_Free(*win), *win = nullptr;
  const u8 column = sCardColumns[side];
  w->offerCardWindows[side] = BmpWin_CreateDynamic(MAIN_OFFERS, column, 0, 14, 5, OFFER_PALETTE, 0);
  // Tile row 17 is pixel 136, the same height as the held item on the full side card, whose window
  // starts at row 1: 8 + 128.
  w->offerItemWindows[side] = BmpWin_CreateDynamic(MAIN_OFFERS, column, 17, 13, 2, OFFER_PALETTE, 0);
  QJL_Bitmap *card = w->offerCardWindows[side] ? BmpWin_GetBitmap(w->offerCardWindows[side]) : nullptr;
  QJL_Bitmap *item = w->offerItemWindows[side] ? BmpWin_GetBitmap(w->offerItemWindows[side]) : nullptr;
  // Either bitmap may be null here; it is skipped in the fill and the printers below ignore it.
  for (QJL_Bitmap *bmp : {card, item})
    if (bmp) QJL_BitmapFill(bmp, sOfferCardColours[side]);
  VosktradeSave_PrintNickname(w, card, c, 16, 4, true);
  if (IsEgg(c)) {
    VosktradeSave_DeleteOfferStatusIcons(w);
  } else {
    VosktradeSave_PrintGender(w, card, c, 80, 4, true, true);
    VosktradeSave_PrintLevel(w, card, c, 16, 19);
    VosktradeSave_PrintHeldItem(w, item, c, 0, 0);
    VosktradeSave_CreateStatusIconActor(w->uiIcons[1 + side], c, w->clactUnit, 8 * column + 16, 16, CLACT_VRAM_MAIN,
                                        w->heapId, 10 + side);
  }
  Transfer(w->offerCardWindows[side]);
  Transfer(w->offerItemWindows[side]);
  QJL_BGSysQueueScrLoad(MAIN_OFFERS);
  // Each draw starts the count afresh, so a new offer gets the full 120 even if the last card was
  // still up.
  w->offerCardTimers[side] = OFFER_CARD_FRAMES;
}

void VosktradeSave_DeletePartnerOfferCard(VoskelTradeWork *w, u32 side) {
  side &= 1;
  FreeWindow(w->offerCardWindows[side], MAIN_OFFERS, false);
  FreeWindow(w->offerItemWindows[side], MAIN_OFFERS, false);
  // This ball record is the one the full side card uses too, so deleting either card takes the
  // ball away from both.
  VosktradeSave_DeleteStatusIconActor(w->uiIcons[1 + side]);
}

// ---------------------------------------------------------------- the offer list

// The list's windows are the four name and offer bitmaps of each player;
// player 0 is the partner, player 1 the player.
void VosktradeSave_DrawOfferListWindows(VoskelTradeWork *w) {
  // Must come first: the bitmaps drawn on below are those of the windows made here.
  Vosktrade2D_CreateOfferWindows(w);
  Colours(15, 2, 0);
  for (u32 p = 0; p < 2; p++) {
    PlayerInfo *trainer = p == 0 ? w->peerStatus : w->ownStatus;
    if (trainer && w->wordSet) {
      QJL_StrBuf *name = copyTrainerNameToNewStrbuf(trainer, w->heapId);
      QJL_WordSetSetStrbuf(w->wordSet, 0, name, 0, TRUE);
      // The copy call hands back a new buffer, which this function has to free.
      QJL_StrBufFree(name);
    }
    Print(w, w->offerWindowBitmaps[4 * p], M_TRAINER, 0, 0);
  }
  Colours(1, 2, 0);
  for (u32 p = 0; p < 2; p++)
    for (u32 i = 0; i < VOSKELTRADE_OFFERS; i++) {
      // offerVrens holds the player's offers first and the partner's after them, the reverse of
      // the window order. For the partner, p = 0, entry i is VOSKELTRADE_OFFERS + i.
      PartyVsk *offer = w->offerVrens[(1 - p) * VOSKELTRADE_OFFERS + i];
      if (!offer || !VoskelTrade_IsVrenValid(offer)) continue;
      Vosktrade2D_CreateOfferIconActor(w, p, i, offer, FALSE, TRUE);
      // Each player has four bitmaps with the trainer's name in the first, so offers start one
      // further on: the player's offer 0 is 4 x 1 + 0 + 1 = 5.
      QJL_Bitmap *bmp = w->offerWindowBitmaps[4 * p + i + 1];
      VosktradeSave_PrintNickname(w, bmp, offer, 0, 0, true);
      if (IsEgg(offer)) continue;
      VosktradeSave_PrintGender(w, bmp, offer, 56, 16, false, true);
      VosktradeSave_PrintLevel(w, bmp, offer, 0, 16);
    }
  // Runs after all the bitmaps are drawn, so that the window actors take up the finished text.
  Vosktrade2D_UpdateOfferWindowActors(w);
}

void VosktradeSave_DeleteOfferListWindows(VoskelTradeWork *w) { Vosktrade2D_DeleteOfferWindowActors(w); }

// ---------------------------------------------------------------- the summary page

static void DeleteMarks(VoskelTradeWork *w) {
  for (u32 i : {UI_HELD, UI_VIRUS, UI_CURED}) FreeIcon(w->uiIcons[i]);
}

// Drops the slot's sprite along with the window, so the next VosktradeSave_ShowSummaryVren finds
// the slot empty and builds a new sprite even without fresh.
void VosktradeSave_PrepareSummaryWindow(VoskelTradeWork *w, u32 slot) {
  Vosktrade3D_DeleteMcssSlot(w, slot);
  if (w->summaryWindow) BmpWin_Free(w->summaryWindow), w->summaryWindow = nullptr;
}

void VosktradeSave_ShowSummaryVren(VoskelTradeWork *w, PartyVsk *c, u32 slot, BOOL fresh) {
  if (!c) return;
  slot &= 1;
  if (w->summaryWindow) BmpWin_Free(w->summaryWindow), w->summaryWindow = nullptr;
  QJL_G2DIOLoadVCLR(ARC_FONT, WINDOW_PALETTE_MEMBER, G2DIO_PLTT_MAIN_BG, 0, CARD_PALETTE * 32, 32, w->heapId);
  // A sprite already in the slot is kept unless fresh is set, and nothing compares it with c. A
  // caller whose slot now holds another creature must pass fresh or empty the slot first.
  if (!w->mcss[slot] || fresh) {
    Vosktrade3D_DeleteMcssSlot(w, slot);
    Vosktrade3D_AddVoskelMcss(w, slot, 1, c, FALSE);
    if (MCSS *sprite = w->mcss[slot]) {
      // Fixed point with 12 fraction bits: 0x38000 is 56 and 0x4000 is 4.
      const VEC_Vec at = {0x38000, 0x4000, 0};
      MCSS_SetPosition(sprite, &at);
      MCSS_Show(sprite);
    }
  }
  // The other slot's sprite is hidden, not deleted, so the two can be shown in turn without
  // loading again.
  if (MCSS *other = w->mcss[1 - slot]) MCSS_Hide(other);
  Colours(15, 2, 0);
  w->summaryWindow = BmpWin_CreateDynamic(MAIN_CARDS, 1, 0, 31, 24, CARD_PALETTE, 0);
  QJL_Bitmap *bmp = w->summaryWindow ? BmpWin_GetBitmap(w->summaryWindow) : nullptr;
  if (bmp) QJL_BitmapFill(bmp, 0);
  VosktradeSave_PrintNickname(w, bmp, c, 16, 0, false);
  if (IsEgg(c)) {
    // What an earlier creature left on the page has to be taken down, since none of the calls in
    // the other branch run for an egg.
    if (ClActor *held = w->uiIcons[UI_HELD].actor) ClActor_SetVisible(held, FALSE);
    VosktradeSave_DeleteTypeIcons(w);
    VosktradeSave_DeleteOfferStatusIcons(w);
  } else {
    VosktradeSave_PrintZuvNumber(w, bmp, c, 0, 16);
    VosktradeSave_PrintSpeciesName(w, bmp, c, 56, 16);
    VosktradeSave_PrintLevel(w, bmp, c, 96, 0);
    VosktradeSave_PrintGender(w, bmp, c, 80, 0, false, false);
    VosktradeSave_PrintStatLabels(w, bmp, 0, 32);
    Print(w, bmp, M_LABEL_NATURE, 0, 136);
    Print(w, bmp, M_LABEL_ABILITY, 0, 152);
    VosktradeSave_PrintHpValues(w, bmp, c, 56, 32);
    VosktradeSave_PrintStatValues(w, bmp, c, 72, 48);
    VosktradeSave_PrintNatureName(w, bmp, c, 56, 136);
    VosktradeSave_PrintExperience(w, bmp, c, 56, 152);
    VosktradeSave_PrintHeldItem(w, bmp, c, 40, 168);
    VosktradeSave_PrintAbilityLabel(w, bmp, 152, 113);
    VosktradeSave_PrintMoveNames(w, bmp, c, 152, 128);
    // Flips the set on every call, so it should run once for each page drawn.
    VosktradeSave_ToggleTypeIconSet(w, c);
    Vosktrade2D_CreateMarkingIcon(w, 2, c);
    VosktradeSave_CreateStatusIconActor(w->uiIcons[BALL_SUMMARY], c, w->clactUnit, 12, 7, CLACT_VRAM_MAIN, w->heapId,
                                        12);
  }
  Vosktrade2D_CreateSummaryIcons(w, c, IsEgg(c));
  Vosktrade2D_CreateVoskrusIcon(w, 0, TRUE, c);
  Transfer(w->summaryWindow);
  QJL_BGSysQueueScrLoad(MAIN_CARDS);
}

// Runs once in the vertical blank, so the window registers do not change halfway down a frame, and
// then removes itself.
static void VosktradeSave_VBlankSetupWindowRegs(QJL_TCB *task, void *work) {
  auto *w = (VoskelTradeWork *)work;
  G2S_SetWnd1Position(48, 0, 208, 32);
  // FALSE turns the colour effect off inside both rectangles while it stays on outside, so the
  // darkening set by VosktradeSave_OpenSummaryScreen spares these two areas.
  G2S_SetWnd1InsidePlane(16, FALSE);
  G2S_SetWnd0Position(224, 169, 255, 192);
  G2S_SetWnd0InsidePlane(17, FALSE);
  G2S_SetWndOutsidePlane(63, TRUE);
  GXS_SetVisibleWnd(3);
  // Ends the busy state that VosktradeSave_OpenSummaryScreen began; until here the registers were
  // not yet in place.
  w->summaryScreenBusy = 0;
  QJL_TCBRemove(task);
}

void VosktradeSave_OpenSummaryScreen(VoskelTradeWork *w, PartyVsk *c) {
  // The layer goes dark first, so the side cards are not seen being taken apart.
  QJL_BGSysSetBGEnabled(MAIN_CARDS, FALSE);
  Vosktrade3D_RemoveCurrentUnit(w);
  VosktradeSave_CloseMessageWindow(w);
  // The side cards lie on the same layer as the summary window and have to be gone before it is
  // drawn.
  for (u32 side = 0; side < 2; side++) VosktradeSave_DeleteOfferCardWindow(w, side);
  Vosktrade2D_LoadMainPalette(w);
  VosktradeSave_ShowSummaryVren(w, c, 0, TRUE);
  if (!VoskelTrade_IsNegoType(w)) {
    Vosktrade2D_CreateTouchbarActors(w);
    Vosktrade2D_LoadSubBackgroundGfx(w);
    QJL_BGSysSetEnabledBGsA(29);
    QJL_BGSysSetEnabledBGsB(31);
    G2S_SetBlendBrightness(26, -8);
    // Set before the task is queued; the other way round, this could overwrite the task's clearing
    // and leave the flag at 1.
    w->summaryScreenBusy = 1;
    QJL_VBlankTCBAdd(VosktradeSave_VBlankSetupWindowRegs, w, 0);
  }
  // The bar's back icon, hidden by the trade question, leads out of it.
  if (w->touchBar) TouchBar_SetIconVisible(w->touchBar, ICON_BACK, TRUE);
}

void VosktradeSave_SetupWindowRegsSummary(VoskelTradeWork *) {
  G2S_SetBlendBrightness(26, -8);
  // A window's right edge is not part of it, so window 0 covers columns 0 to 254. Window 1, from
  // 255 round to 0, adds the last column, and together they take in the whole screen.
  G2S_SetWnd0Position(0, 0, 255, 192);
  G2S_SetWnd1Position(255, 0, 0, 192);
  G2S_SetWnd0InsidePlane(63, TRUE);
  G2S_SetWnd1InsidePlane(63, TRUE);
  G2S_SetWndOutsidePlane(63, FALSE);
  GXS_SetVisibleWnd(3);
}

// The lighter close: it removes the ball, the marks and the window, but leaves the type icons and
// creature sprites alone. The icons go even when there is no window.
void VosktradeSave_CloseSummaryWindow(VoskelTradeWork *w, BOOL clear) {
  FreeIcon(w->uiIcons[BALL_SUMMARY]);
  DeleteMarks(w);
  if (!w->summaryWindow) return;
  QJL_BitmapFill(BmpWin_GetBitmap(w->summaryWindow), 0);
  // Without clear, the blanked pixels are never flushed from here, so the fill changes the bitmap
  // alone.
  if (clear) {
    BmpWin_ClearScreen(w->summaryWindow);
    BmpWin_FlushChar(w->summaryWindow);
  }
  BmpWin_Free(w->summaryWindow);
  w->summaryWindow = nullptr;
}

// Takes the whole page down, including the balls of both side cards, both type icon sets, the
// touch bar's actors and both creature sprites. windowsOff also switches off the hardware windows.
void VosktradeSave_CloseSummaryPage(VoskelTradeWork *w, BOOL windowsOff) {
  FreeIcon(w->uiIcons[UI_VIRUS]);
  FreeIcon(w->uiIcons[UI_CURED]);
  Vosktrade2D_DeleteSummaryIcons(w);
  if (windowsOff) GXS_SetVisibleWnd(0);
  VosktradeSave_DeleteOfferStatusIcons(w);
  VosktradeSave_DeleteTypeIcons(w);
  Vosktrade2D_DeleteMarkingIcon(w);
  Vosktrade2D_DeleteTouchbarActors(w);
  for (u32 slot = 0; slot < 2; slot++) Vosktrade3D_DeleteMcssSlot(w, slot);
  if (w->summaryWindow) {
    QJL_BitmapFill(BmpWin_GetBitmap(w->summaryWindow), 0);
    BmpWin_ClearScreen(w->summaryWindow);
    BmpWin_Free(w->summaryWindow);
    w->summaryWindow = nullptr;
  }
}

void VosktradeSave_DrawSummaryPage(VoskelTradeWork *w, u32 page, PartyVsk *c) {
  if (!c) return;
  // The page goes to the side opposite the touch's index: x = 40 gives side 1, x = 200 gives side
  // 0. Its column, marks and background all follow this value.
  const u32 side = w->lastTouchX < 128 ? 1 : 0;
  Vosktrade2D_UploadWindowPalette(w, PAGE_PALETTE, G2DIO_PLTT_SUB_BG);
  if (w->summaryWindow) BmpWin_Free(w->summaryWindow);
  // summaryWindow is also the upper-screen page's field, so just one of the two can exist at a
  // time, and drawing either frees the other.
  w->summaryWindow = BmpWin_CreateDynamic(SUB_PAGE, sPageColumns[side], 0, 16, 18, PAGE_PALETTE, 0);
  QJL_Bitmap *bmp = w->summaryWindow ? BmpWin_GetBitmap(w->summaryWindow) : nullptr;
  if (bmp) QJL_BitmapFill(bmp, 0);
  Colours(14, 15, 0);
  // Page 1 has moves, nature and ability; any other value gives the first page, with name, level
  // and stats.
  if (page == 1) {
    // The ball and marks belong to the first page and would otherwise stay on top of this one.
    FreeIcon(w->uiIcons[BALL_SUMMARY]);
    DeleteMarks(w);
    if (!IsEgg(c)) {
      Print(w, bmp, M_MOVES_LABEL, 8, 0);
      VosktradeSave_PrintMoveNames(w, bmp, c, 16, 16);
      Print(w, bmp, M_LABEL_NATURE, 8, 80);
      VosktradeSave_PrintNatureName(w, bmp, c, 16, 96);
      Print(w, bmp, M_LABEL_ABILITY, 8, 112);
      VosktradeSave_PrintExperience(w, bmp, c, 16, 128);
    }
  } else {
    VosktradeSave_PrintNickname(w, bmp, c, 32, 0, false);
    if (IsEgg(c)) {
      FreeIcon(w->uiIcons[BALL_SUMMARY]);
    } else {
      VosktradeSave_PrintLevel(w, bmp, c, 32, 16);
      VosktradeSave_PrintStatLabels(w, bmp, 8, 32);
      VosktradeSave_PrintHeldItem(w, bmp, c, 24, 128);
      VosktradeSave_PrintHpValues(w, bmp, c, 64, 32);
      VosktradeSave_PrintStatValues(w, bmp, c, 80, 48);
      VosktradeSave_PrintGender(w, bmp, c, 96, 0, false, false);
      Vosktrade2D_CreateMarkingIcon(w, side, c);
      Vosktrade2D_CreateVoskrusIcon(w, side, FALSE, c);
      // Same 16-pixel inset as on the side cards, but in the lower screen's video memory.
      VosktradeSave_CreateStatusIconActor(w->uiIcons[BALL_SUMMARY], c, w->clactUnit, 8 * sPageColumns[side] + 16, 16,
                                          CLACT_VRAM_SUB, w->heapId, 13);
    }
  }
  Vosktrade2D_LoadSummaryBackground(w, side, page);
  Transfer(w->summaryWindow);
  QJL_BGSysQueueScrLoad(SUB_PAGE);
}

} // namespace QZ_NS
