// The battle match cards and the team list shown over the match screens.
#pragma once
#include "base/qz_types.h"
#include "m2/bmp_menu_list.h"
#include "m2/heap.h"
#include "m2/wifibattlematch_util.h"

namespace QZ_NS {

// The actor slots of a card are split by these indexes: 0 to 6 lie below the badge, 7 is the
// badge, 8 the mark, 9 to 14 run from the first star and 15 to 21 from the first item. Moving one
// start means moving its neighbours and WBM_CARD_ACTORS with it, or two groups will share a slot.
enum : u32 {
  WBM_CARD_WINDOWS = 30,
  WBM_CARD_ACTORS = 22,
  WBM_CARD_STAR_FIRST = 9,
  WBM_CARD_BADGE = 7,
  WBM_CARD_MARK = 8,
  WBM_CARD_ITEM_FIRST = 15,
  WBM_SLIDE_STEPS = 20,
};

// The rank, online and live cards share this record. Resource slots hold
// -1 when nothing is loaded in them.
struct WifiBattleMatchCard {
  // The card kinds share one array of 30 windows, so each card carries its own count. It must not
  // exceed WBM_CARD_WINDOWS, because windows[30] would already lie in the memory of printWindows.
  u32 windowCount;
  BmpWin *windows[WBM_CARD_WINDOWS];
  // Mind the two flushes: WifiBattleMatchPrintWindow_Flush is true while its window still prints,
  // but WifiBattleMatchCard_Flush is 1 when none does. A loop over these entries has to turn the
  // sense round.
  WifiBattleMatchPrintWindow printWindows[WBM_CARD_WINDOWS];
  ClActor *actors[WBM_CARD_ACTORS];
  // Signed because -1 marks an empty slot. Test against -1 before releasing; a test for zero would
  // not recognise an empty slot.
  s32 iconChars[6];
  s32 iconCells, iconPalettes;
  s32 badgePalette, badgeChars, badgeCells;
  s32 itemPalette, itemChars, itemCells;
  // The slide functions do one step a call and return in between, so progress has to be kept in
  // the card.
  u32 slide;
  // Runs parallel to actors, with the same index and the same length, so both arrays must grow
  // together.
  s16 storedX[WBM_CARD_ACTORS];
  u8 textFrame, windowPalette, iconRow, badgeRow, drawType;
  // Given to the live and online cards when they are created; the rank card's create function
  // takes no team.
  const void *team;
  HeapID heap;
  ClActUnit *unit;
};

// Two sizes differ on purpose of the layout: eight partner windows but only seven print windows,
// so window index 7 has no print entry. The team list has 14 actors with items from 7, which
// leaves two groups of seven, 0 to 6 and 7 to 13.
enum : u32 {
  WBM_PARTNER_WINDOWS = 8,
  WBM_PARTNER_PRINT_WINDOWS = 7,
  WBM_PARTNER_STARS = 5,
  WBM_TEAM_ACTORS = 14,
  WBM_TEAM_ITEM_FIRST = 7,
  WBM_TEAM_WINDOWS = 6,
};

struct QMSDraw;

// Not a WifiBattleMatchCard: the layout differs, so the shared slide and flush functions cannot
// take it. It has its own flush and slide-in, and no slide-out is declared for it.
struct WifiBattleMatchPartnerCard {
  u32 showRating;
  BmpWin *windows[WBM_PARTNER_WINDOWS];
  // One entry shorter than windows; a loop over both must stop at WBM_PARTNER_PRINT_WINDOWS.
  WifiBattleMatchPrintWindow printWindows[WBM_PARTNER_PRINT_WINDOWS];
  ClActor *badge;
  ClActor *stars[WBM_PARTNER_STARS];
  QMSDraw *sentence;
  s32 badgePalette, badgeChars, badgeCells;
  u32 slide;
  s16 badgeX;
  // Indexed like stars, one stored position for each.
  s16 starX[WBM_PARTNER_STARS];
  u32 kind;
};

// Holds its own resource slots, windows and slide progress, so it can be on screen independently
// of a card.
struct WifiBattleMatchTeamList {
  s32 iconPalettes;
  s32 iconChars[6];
  s32 iconCells;
  s32 itemPalette, itemChars, itemCells;
  ClActor *actors[WBM_TEAM_ACTORS];
  BmpWin *windows[WBM_TEAM_WINDOWS];
  WifiBattleMatchPrintWindow printWindows[WBM_TEAM_WINDOWS];
  u32 slide;
  s16 storedX[WBM_TEAM_ACTORS];
};

// The stars a record earns by its wins alone: 0 to 5.
u32 WifiBattleMatchView_GetStarCount(u32 battles, u32 wins, u32 losses);

// One step a call; 1 when the card is in place (or out).
BOOL WifiBattleMatchCard_SlideIn(WifiBattleMatchCard *card);
// Call it again until it returns 1. Freeing the card earlier cuts the movement short.
BOOL WifiBattleMatchCard_SlideOut(WifiBattleMatchCard *card);
// 1 when no window is still printing.
BOOL WifiBattleMatchCard_Flush(WifiBattleMatchCard *card, PrintQueue *printQueue);

// The live competition card's data, in order.
struct WifiBattleMatchLiveCardData {
  // 146 bytes do not end on a four-byte boundary, so two bytes of padding follow and firstDate
  // starts at offset 148. Copy the fields by name rather than treating the record as packed.
  u8 cardData[146];
  u32 firstDate;
  u32 lastDate;
  u32 unionView;
  u16 wins, losses, battles, allowed, variant;
};

// The online competition card's data, in order.
struct WifiBattleMatchWifiCardData {
  // Same start as the live data, and with ordinary alignment the same total of 172 bytes, but the
  // records are not interchangeable: offset 160 holds the rating here and wins with losses there.
  u8 cardData[146];
  u32 firstDate;
  u32 lastDate;
  u32 unionView;
  u32 rating;
  u32 battles;
  u16 secondCount;
  u16 colour;
};

struct QJL_MsgData;
struct QJL_WordSet;
struct PlayerInfo;
struct WifiBattleMatchLinkPlayer;
struct BattleBoxSave;

// What the rank card shows.
struct WifiBattleMatchRankData {
  u32 rule;
  u32 rating;
  u32 trainerLook;
  u32 battles;
  u16 wins;
  u16 losses;
};
// Only another name for the shared card, so the compiler will not notice a rank card passed to the
// live or online functions. Free each card with the function that matches its create.
typedef WifiBattleMatchCard WifiBattleMatchRankCard;
WifiBattleMatchRankCard *WifiBattleMatchRankCard_Create(const WifiBattleMatchRankData *rankData, BOOL isRating,
                                                        const PlayerInfo *playerInfo, ClActUnit *unit,
                                                        const WifiBattleMatchRes *res, QJL_Font *font,
                                                        PrintQueue *printQueue, QJL_MsgData *msgData,
                                                        QJL_WordSet *wordSet, HeapID heap);
void WifiBattleMatchRankCard_Free(WifiBattleMatchRankCard *card);
WifiBattleMatchCard *WifiBattleMatchLiveCard_Create(const WifiBattleMatchLiveCardData *cardData,
                                                    const PlayerInfo *playerInfo, ClActUnit *unit,
                                                    WifiBattleMatchRes *res, QJL_Font *font, PrintQueue *printQueue,
                                                    QJL_MsgData *msgData, QJL_WordSet *wordSet, const void *team,
                                                    BOOL isMain, HeapID heap);
// The page's text goes through the print queue, so keep calling WifiBattleMatchCard_Flush
// afterwards until it reports that no window is printing.
void WifiBattleMatchLiveCard_ShowPage(WifiBattleMatchCard *card, u32 page, QJL_MsgData *msgData,
                                      PrintQueue *printQueue, QJL_Font *font);
void WifiBattleMatchLiveCard_Free(WifiBattleMatchCard *card);
WifiBattleMatchCard *WifiBattleMatchWifiCard_Create(const WifiBattleMatchWifiCardData *cardData, BOOL showCounts,
                                                    const PlayerInfo *playerInfo, ClActUnit *unit,
                                                    WifiBattleMatchRes *res, QJL_Font *font, PrintQueue *printQueue,
                                                    QJL_MsgData *msgData, QJL_WordSet *wordSet, const void *team,
                                                    BOOL isMain, HeapID heap);
void WifiBattleMatchWifiCard_ShowPage(WifiBattleMatchCard *card, u32 page, QJL_MsgData *msgData,
                                      PrintQueue *printQueue, QJL_Font *font);
void WifiBattleMatchWifiCard_Free(WifiBattleMatchCard *card);
WifiBattleMatchPartnerCard *WifiBattleMatchPartnerCard_Create(const WifiBattleMatchLinkPlayer *partnerRecord,
                                                              ClActUnit *unit, WifiBattleMatchRes *res,
                                                              QJL_Font *font, PrintQueue *printQueue,
                                                              QJL_MsgData *msgData, QJL_WordSet *wordSet,
                                                              u32 cardKind, BOOL showRating, u32 cardColour,
                                                              HeapID heap);
BOOL WifiBattleMatchPartnerCard_Flush(WifiBattleMatchPartnerCard *card, PrintQueue *printQueue);
BOOL WifiBattleMatchPartnerCard_SlideIn(WifiBattleMatchPartnerCard *card);
void WifiBattleMatchPartnerCard_Free(WifiBattleMatchPartnerCard *card);
WifiBattleMatchTeamList *WifiBattleMatchTeamList_Create(BattleBoxSave *battleBox, ClActUnit *unit,
                                                        WifiBattleMatchRes *res, QJL_Font *font,
                                                        PrintQueue *printQueue, QJL_MsgData *msgData, HeapID heap);
BOOL WifiBattleMatchTeamList_Flush(WifiBattleMatchTeamList *list, PrintQueue *printQueue);
BOOL WifiBattleMatchTeamList_SlideIn(WifiBattleMatchTeamList *list);
BOOL WifiBattleMatchTeamList_SlideOut(WifiBattleMatchTeamList *list);
void WifiBattleMatchTeamList_Free(WifiBattleMatchTeamList *list);

} // namespace QZ_NS
