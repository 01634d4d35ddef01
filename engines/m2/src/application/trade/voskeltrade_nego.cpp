// The negotiation's offers: each side's three offer slots and their heap
// copies, sending an own offer one at a time against the partner's
// acknowledgement, the trade station's barred creatures, the four signal
// markers, the status labels, the header with both names and the large
// display of a fresh offer.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/app_menu_common.h"
#include "m2/bg_sys.h"
#include "m2/g2d_io.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/box_save.h"
#include "m2/cl_act.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/net_layer.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/regulation.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/voskgra.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/voskel_trade.h"
#include "m2/voskel_trade_views.h"
#include "m2/voskeltrade_nego.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Creature parameters that bar an offer in the trade station's negotiation.
QZ_MACHDATA static u32 sBlockedFields[VOSKTRADENEGO_BLOCKED_FIELDS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskeltrade_nego_sBlockedFields", sBlockedFields, "u32")
// Tile column of each side's status label.
QZ_MACHDATA static u8 sStatusLabelColumns[VOSKTRADENEGO_SIDES] = {};
QZ_ASSET(QZ_GAME_CODE, "voskeltrade_nego_sStatusLabelColumns", sStatusLabelColumns, "u8")
// Column (in 8-pixel units) of each player's name in the header.
QZ_MACHDATA static u8 sNameColumns[VOSKTRADENEGO_SIDES] = {};
QZ_ASSET(QZ_GAME_CODE, "voskeltrade_nego_sNameColumns", sNameColumns, "u8")

namespace {
enum : u32 {
  ICON_ARCHIVE = 7,
  LAYER_MAIN1 = 1,
  LAYER_MAIN3 = 3,
  LABEL_ROW = 16,
  LABEL_WIDTH = 12,
  LABEL_HEIGHT = 2,
  LABEL_PALETTE = 5,
  MSG_STATUS = 115,
  MSG_NAME_CRITERIA = 118,
  MSG_KIND = 119,
  MSG_LEVEL = 124,
  MSG_NAME = 129,
  MSG_LEVEL_TITLE = 134,
  HEADER_PALETTE = 13,
  HEADER_PALETTE_FILE = 31,
  SE_MARKER = 1354,
  STATUS_DRAWN = 3,
  MARKER_LEFT = 8,
  MARKER_RIGHT = 103,
  MARKER_TOP = 144,
  MARKER_BOTTOM = 167,
  MARKER_WIDTH = 24,
  P_SPECIES = 5,
  P_EXISTS = 169,
  P_IS_EGG = 76,
  P_BAD_EGG = 3,
  ACK_OWN = 0x0F,
  HALF_TILES = 16,
  HALF_ROWS = 24,
};

u32 Raw() { return VoskParty_GetVskRawSize(); }
// The array holds all slots first and then all boxes, each block ordered by side and then by
// offer. Side 1's offer 2 has its slot at index 5 and its box at index 11. The fixed 6 is two
// sides times three offers, so it must follow any change in either count.
s32 &SlotOf(VoskelTradeWork *w, u32 side, u32 i) { return w->offerSlots[side * VOSKELTRADE_OFFERS + i]; }
s32 &BoxOf(VoskelTradeWork *w, u32 side, u32 i) { return w->offerSlots[6 + side * VOSKELTRADE_OFFERS + i]; }
PartyVsk *&CopyOf(VoskelTradeWork *w, u32 side, u32 i) { return w->offerVrens[side * VOSKELTRADE_OFFERS + i]; }

// The heap block is made on first use and then overwritten in place, so a pointer from CopyOf
// stays the same while its contents change. A null creature leaves an existing copy as it was.
void Store(VoskelTradeWork *w, u32 side, u32 i, const PartyVsk *creature) {
  PartyVsk *&copy = CopyOf(w, side, i);
  if (!copy) copy = (PartyVsk *)QJL_HeapAlloc(w->heapId, Raw(), TRUE);
  if (copy && creature) std::memcpy(copy, creature, Raw());
}

u16 Colours(u32 letter, u32 shadow, u32 back) { return QJL_TextRndPackColour(letter, shadow, back); }

// Uses the one strBuf and strBufFmt of the work area as scratch, so each call overwrites the text
// of the last. If formatting is asked for but the word set or second buffer is missing, the raw
// message is printed. Callers must flush the window themselves.
void Print(VoskelTradeWork *w, BmpWin *win, u32 message, s32 x, s32 y, u16 colour, BOOL format) {
  if (!win || !w->msgData || !w->strBuf || !w->font) return;
  QJL_MsgDataLoadStrbuf(w->msgData, message, w->strBuf);
  const QJL_StrBuf *text = w->strBuf;
  if (format && w->wordSet && w->strBufFmt) {
    QJL_WordSetFormatStrbuf(w->wordSet, w->strBufFmt, w->strBuf);
    text = w->strBufFmt;
  }
  QJL_TextRendererDrawToBitmapEx(BmpWin_GetBitmap(win), x, y, text, w->font, colour);
}

// Takes the pointer by reference and nulls it, so a repeated call returns at once and callers can
// test the field for a live window.
void FreeWindow(BmpWin *&win) {
  if (!win) return;
  BmpWin_ClearScreen(win);
  BmpWin_Free(win);
  win = nullptr;
}
} // namespace

// ---------------------------------------------------------------- the offer table

s32 VosktradeNego_FindFreeOfferIndex(VoskelTradeWork *w, u32 side, s32 slot, s32 box) {
  side &= 1;
  // The whole table is searched for the same slot and box before a free entry is considered;
  // otherwise a creature offered in entry 2 could be offered again in a freed entry 0. Returns -1
  // for such a duplicate.
  for (u32 i = 0; i < VOSKELTRADE_OFFERS; i++)
    if (SlotOf(w, side, i) == slot && BoxOf(w, side, i) == box) return -1;
  for (u32 i = 0; i < VOSKELTRADE_OFFERS; i++)
    if (SlotOf(w, side, i) == -1) return (s32)i;
  // With all three entries taken, the newcomer replaces the last one; offers 0 and 1 stay.
  return 2;
}

// Returns the entry used, or -1 with nothing changed when the pair is already offered. The copy is
// stored before the display call because the display is given that stored copy, not the caller's
// creature.
s32 VosktradeNego_AddOffer(VoskelTradeWork *w, u32 side, s32 slot, s32 box, const PartyVsk *creature) {
  side &= 1;
  const s32 i = VosktradeNego_FindFreeOfferIndex(w, side, slot, box);
  if (i < 0) return -1;
  SlotOf(w, side, (u32)i) = slot;
  BoxOf(w, side, (u32)i) = box;
  Store(w, side, (u32)i, creature);
  VosktradeNego_ShowOfferSlotVren(w, side, CopyOf(w, side, (u32)i));
  return i;
}

BOOL VosktradeNego_SendOfferVren(VoskelTradeWork *w, const PartyVsk *creature, u32 command) {
  // One offer may be under way at a time: while any of the low four bits is set, the last one
  // still awaits its acknowledgement.
  if (w->ackFlags & ACK_OWN) return FALSE;
  if (!w->recvVrens[2] || !creature) return FALSE;
  // The record is sent from a buffer owned by the work area, since
  // VosktradeNego_AddSelectedAsOffer frees its own copy right after this call.
  std::memcpy(w->recvVrens[2], creature, Raw());
  if (!QJL_NetSendCommandToMachine(NetHandle_GetOwn(), NET_ALL_MACHINES, command, Raw(), w->recvVrens[2], TRUE, FALSE,
                                   FALSE))
    return FALSE;
  // Set only once the send was accepted, and the upper four bits are kept: 0x20 becomes 0x21, and
  // the next call then returns FALSE until the low bits are cleared.
  w->ackFlags = (u8)((w->ackFlags & ~ACK_OWN) | 1);
  return TRUE;
}

// TRUE means the request is finished, which includes a duplicate or a creature that could not be
// copied. FALSE means nothing was offered and the caller should call again with the same slot and
// box.
BOOL VosktradeNego_AddSelectedAsOffer(VoskelTradeWork *w, s32 slot, s32 box) {
  const s32 free = VosktradeNego_FindFreeOfferIndex(w, 0, slot, box);
  if (free < 0) return TRUE;
  // Retry while the last offer is not acknowledged: nothing may change yet.
  if (VoskelTrade_IsNetwork(w) && (w->ackFlags & ACK_OWN)) return FALSE;
  // Must be read before VosktradeNego_AddOffer fills the entry. FALSE means the table was full and
  // entry 2 is about to be replaced.
  const BOOL fresh = SlotOf(w, 0, (u32)free) == -1;
  PartyVsk *copy = VoskelTrade_CopyPartyVsk(w, box, slot);
  if (!copy) return TRUE;
  // The offer a failed send replaces comes back: the partner still holds it.
  const s32 oldSlot = SlotOf(w, 0, (u32)free), oldBox = BoxOf(w, 0, (u32)free);
  PartyVsk *old = nullptr;
  // Store overwrites the heap block in place, so the replaced creature needs a copy of its own to
  // be restorable.
  if (!fresh && CopyOf(w, 0, (u32)free)) {
    old = (PartyVsk *)QJL_HeapAlloc(w->heapId, Raw(), FALSE);
    std::memcpy(old, CopyOf(w, 0, (u32)free), Raw());
  }
  const s32 i = VosktradeNego_AddOffer(w, 0, slot, box, copy);
  BOOL done = TRUE;
  // The command number carries the entry: offer 2 goes out as VOSKELTRADE_CMD_OFFER0 + 2. The
  // table is filled before sending, so a refused send has to be undone below: a fresh entry is
  // emptied, a replaced one gets its old slot, box and record back.
  if (i >= 0 && VoskelTrade_IsNetwork(w) && !VosktradeNego_SendOfferVren(w, copy, VOSKELTRADE_CMD_OFFER0 + (u32)i)) {
    if (fresh) {
      VosktradeNego_RemoveOffer(w, 0, (u32)i);
    } else {
      SlotOf(w, 0, (u32)i) = oldSlot, BoxOf(w, 0, (u32)i) = oldBox;
      Store(w, 0, (u32)i, old);
    }
    done = FALSE;
  } else if (i >= 0 && fresh) {
    Vosktrade2D_CreateOfferIconActor(w, 0, (u32)i, copy, TRUE, TRUE);
  }
  if (old) QJL_HeapFree(old);
  QJL_HeapFree(copy);
  return done;
}

// A null record is bad, and so is one with both egg parameters set; an ordinary egg with only the
// first passes. A species equal to PERSONAL_NO_SPECIES also passes, as only larger numbers are
// rejected.
BOOL VosktradeNego_IsBadRecord(PartyVsk *c) {
  if (!c) return TRUE;
  if (VoskParty_GetParam(c, P_IS_EGG, nullptr) && VoskParty_GetParam(c, P_BAD_EGG, nullptr)) return TRUE;
  return VoskParty_GetParam(c, P_SPECIES, nullptr) > (u32)PERSONAL_NO_SPECIES;
}

void VosktradeNego_StoreRemoteOffer(VoskelTradeWork *w, u32 index, PartyVsk *creature) {
  if (index >= VOSKELTRADE_OFFERS) return;
  // The entry's own index stands in for the slot and box, which are not passed in. Any value other
  // than -1 marks the entry as taken.
  SlotOf(w, 1, index) = BoxOf(w, 1, index) = (s32)index;
  Store(w, 1, index, creature);
}

// Later entries do not move up. After removing offer 0 of three, offers 1 and 2 keep their indices
// and the next new offer goes into entry 0.
void VosktradeNego_RemoveOffer(VoskelTradeWork *w, u32 side, u32 index) {
  if (index >= VOSKELTRADE_OFFERS) return;
  side &= 1;
  SlotOf(w, side, index) = BoxOf(w, side, index) = -1;
  PartyVsk *&copy = CopyOf(w, side, index);
  if (copy) QJL_HeapFree(copy), copy = nullptr;
}

// The arguments are box then slot, the reverse of VosktradeNego_FindFreeOfferIndex. The test
// against -1 keeps an empty selection from matching an empty entry.
s32 VosktradeNego_FindOfferIndex(VoskelTradeWork *w, s32 box, s32 slot) {
  for (u32 i = 0; i < VOSKELTRADE_OFFERS; i++)
    if (SlotOf(w, 0, i) == slot && BoxOf(w, 0, i) == box && slot != -1) return (s32)i;
  return -1;
}

u32 VosktradeNego_CountOwnOffers(VoskelTradeWork *w) {
  u32 n = 0;
  for (u32 i = 0; i < VOSKELTRADE_OFFERS; i++)
    if (SlotOf(w, 0, i) != -1 && BoxOf(w, 0, i) != -1) n++;
  return n;
}

BOOL VosktradeNego_HasOffer(VoskelTradeWork *w) {
  if (VoskelTrade_IsNegoType(w)) return VosktradeNego_CountOwnOffers(w) != 0;
  // Outside the negotiation types there is no offer table in play, only the single chosen
  // creature.
  return w->chosenSlot != -1 && w->chosenBox != -1;
}

// The number of offers needed depends on how many creatures the player owns in party and boxes
// together. With exactly 2 owned, one offer is enough; with 5 owned, one is refused and two are
// accepted; with fewer than 2 the answer is FALSE.
BOOL VosktradeNego_CanConfirmOffers(VoskelTradeWork *w) {
  u32 n = w->party ? VoskParty_GetVskCount(w->party) : 0;
  if (w->boxAccessor) n += howManyTotalVosksAreInBoxes(w->boxAccessor);
  const u32 offers = VosktradeNego_CountOwnOffers(w);
  return (n == 2 && offers >= 1) || (n > 2 && offers >= 2);
}

// Empties slots and boxes of both sides but only zeroes the heap copies, which stay allocated for
// Store to reuse. VosktradeNego_FreeOfferVrens is what gives the memory back.
void VosktradeNego_ClearOfferSlots(VoskelTradeWork *w) {
  for (s32 &s : w->offerSlots) s = -1;
  for (PartyVsk *copy : w->offerVrens)
    if (copy) std::memset(copy, 0, Raw());
}

void VosktradeNego_FreeOfferVrens(VoskelTradeWork *w) {
  for (PartyVsk *&copy : w->offerVrens)
    if (copy) QJL_HeapFree(copy), copy = nullptr;
}

BOOL VosktradeNego_IsVrenOwnOffer(VoskelTradeWork *w, s32 column, s32 row) {
  const s32 box = VoskelTrade_GetColumnBox(w, column), slot = VoskelTrade_GetColumnSlot(w, column, row);
  // The creature being touched counts as an own offer in every trade type, ahead of the table or
  // the choice.
  if (slot == w->touchSlot && box == w->touchBox) return TRUE;
  if (VoskelTrade_IsNegoType(w)) return VosktradeNego_FindOfferIndex(w, box, slot) != -1;
  // While another creature is touched, the earlier choice is no longer reported, so only one
  // creature matches at a time.
  return slot == w->chosenSlot && box == w->chosenBox && w->touchSlot == -1;
}

// Compares with the same pending pair that VosktradeNego_StepSendOfferRemoval looks up in the own
// offers and then resets to -1.
BOOL VosktradeNego_IsVrenPeerSelected(VoskelTradeWork *w, s32 column, s32 row) {
  return VoskelTrade_GetColumnSlot(w, column, row) == w->pendingSlot &&
         VoskelTrade_GetColumnBox(w, column) == w->pendingBox;
}

void VosktradeNego_StepSendOfferRemoval(VoskelTradeWork *w) {
  // The lookup has to come before the pending pair is reset below. If the send is refused, the
  // step returns with state, selection and table untouched, so it can run again; the own entry
  // goes only after the partner's notice was accepted.
  const s32 index = VosktradeNego_FindOfferIndex(w, w->pendingBox, w->pendingSlot);
  if (VoskelTrade_IsNetwork(w) && !VoskelTrade_SendCommand(w, VOSKELTRADE_CMD_REMOVE_OFFER, sizeof index, &index))
    return;
  w->chosenSlot = w->chosenBox = w->touchSlot = w->touchBox = w->pendingSlot = w->pendingBox = -1;
  if (index != -1) {
    VosktradeNego_RemoveOffer(w, 0, (u32)index);
    Vosktrade2D_DeleteOfferIconActor(w, 0, (u32)index);
  }
  VoskelTrade_SetState(w, VosktradeNego_StepWaitTouchRelease);
}

void VosktradeNego_StepWaitTouchRelease(VoskelTradeWork *w) {
  if (QJL_HIDIsTouchHeld()) return;
  VoskelTrade_StepRebuildBrowseScene(w);
}

// TRUE means the creature is barred, not that it may be traded. Any mode other than
// TRADE_MODE_QXT_NEGO, or a null creature, gives FALSE.
BOOL VoskelTrade_CanTradeVren(VoskelTradeWork *w, BoxVsk *core) {
  if (w->tradeMode != TRADE_MODE_QXT_NEGO || !core) return FALSE;
  const u32 species = QVL_VskGetParam(core, P_SPECIES, nullptr);
  u32 last = 0;
  // The loop stops at the first parameter equal to 1. If none is, last holds the value of the
  // final parameter, and a nonzero value there bars the creature too.
  for (u32 field : sBlockedFields) {
    last = QVL_VskGetParam(core, field, nullptr);
    if (last == 1) break;
  }
  return last != 0 || QVL_VskIsLegendNational(species) || hasVoskelChangedForm(core);
}

// ---------------------------------------------------------------- icon resources and the header

// An entry of spriteRes holds its slot + 1, 0 "not loaded", as the other
// sprite resources keep it: the offer icons read these two so.
static u32 ResId(s32 slot) { return slot >= 0 ? (u32)slot + 1 : 0; }

void VosktradeNego_RegisterIconResources(VoskelTradeWork *w, u32 mode) {
  // Registered again each round: the last round's go first.
  VosktradeNego_ReleaseIconResources(w);
  QJL_ArcTool *a = QJL_ArcSysCreateFileHandle(ICON_ARCHIVE, w->heapId);
  if (!a) return;
  const u32 vram = mode == 1 ? CLACT_VRAM_SUB : CLACT_VRAM_MAIN;
  // A file of length zero is not loaded and its entry stays 0, as the release call above left it.
  // Slot 0 is stored as 1, a negative slot as 0.
  if (QJL_ArcToolGetDataLength(a, VoskIcon_GetPaletteFile()))
    w->spriteRes[5] = ResId(ClActSys_LoadPltt(a, VoskIcon_GetPaletteFile(), vram, mode == 1 ? 96 : 0, w->heapId));
  if (QJL_ArcToolGetDataLength(a, VoskIcon_GetCellFile_Sub()) && QJL_ArcToolGetDataLength(a, getOBJTileMapping_SubEng()))
    w->spriteRes[17] = ResId(ClActSys_LoadCellAnims(a, VoskIcon_GetCellFile_Sub(), getOBJTileMapping_SubEng(), w->heapId));
  QJL_ArcToolFree(a);
}

// Takes the stored 1 off again to get the slot, and clears both entries so that a second call
// frees nothing.
void VosktradeNego_ReleaseIconResources(VoskelTradeWork *w) {
  if (w->spriteRes[5]) ClActSys_FreePltt(w->spriteRes[5] - 1);
  if (w->spriteRes[17]) ClActSys_FreeCellAnims(w->spriteRes[17] - 1);
  w->spriteRes[5] = w->spriteRes[17] = 0;
}

void VosktradeNego_DeleteHeaderWindows(VoskelTradeWork *w) {
  for (BmpWin *&side : w->sideWindows) FreeWindow(side);
  FreeWindow(w->headerTitleWindow);
  FreeWindow(w->headerNamesWindow);
  QJL_BGSysQueueScrLoad(LAYER_MAIN3);
}

void VosktradeNego_DrawPlayerNames(VoskelTradeWork *w) {
  // Each palette takes 32 bytes, 16 colours of 2 bytes, so palette 13 starts at byte 416.
  if (QJL_ArcSysGetDataLength(getUIVarcIdx(), HEADER_PALETTE_FILE))
    QJL_BGSysLoadVCLRDefault(getUIVarcIdx(), HEADER_PALETTE_FILE, G2DIO_PLTT_MAIN_BG, HEADER_PALETTE * 32, 32,
                             w->heapId);
  FreeWindow(w->headerTitleWindow);
  FreeWindow(w->headerNamesWindow);
  const BOOL criteria = w->tradeMode == TRADE_MODE_QXT_NEGO;
  w->headerTitleWindow = BmpWin_CreateDynamic(LAYER_MAIN3, 0, 0, 32, 2, HEADER_PALETTE, FALSE);
  // Entry 2 of negoCriteria is the level condition; entries 0 and 1 are the kinds of the two
  // players. In each, -1 means none was set and must not reach the message sum.
  if (w->headerTitleWindow && criteria && w->negoCriteria[2] != -1) {
    Print(w, w->headerTitleWindow, MSG_LEVEL_TITLE, 8, 2, Colours(14, 15, 0), FALSE);
    // The value is added to the message number: 2 selects message 126. Only 0 to 4 stay in range,
    // as 5 would reach MSG_NAME at 129.
    Print(w, w->headerTitleWindow, MSG_LEVEL + (u32)w->negoCriteria[2], 136, 2, Colours(14, 15, 0), FALSE);
  }
  w->headerNamesWindow = BmpWin_CreateDynamic(LAYER_MAIN3, 0, 3, 32, 8, LABEL_PALETTE, FALSE);
  const PlayerInfo *players[VOSKTRADENEGO_SIDES] = {w->ownStatus, w->peerStatus};
  for (u32 p = 0; p < VOSKTRADENEGO_SIDES && w->headerNamesWindow; p++) {
    if (!players[p]) continue;
    const BOOL kind = criteria && w->negoCriteria[p] != -1;
    const s32 x = 8 * sNameColumns[p];
    if (w->wordSet) {
      QJL_StrBuf *name = copyTrainerNameToNewStrbuf(players[p], w->heapId);
      // Both names use word field 0, so each player's name must be set and printed before the next
      // one is set.
      QJL_WordSetSetStrbuf(w->wordSet, 0, name, 0, TRUE);
      QJL_StrBufFree(name);
    }
    Print(w, w->headerNamesWindow, kind ? MSG_NAME_CRITERIA : MSG_NAME, x, 2, Colours(1, 2, 0), TRUE);
    if (kind) Print(w, w->headerNamesWindow, MSG_KIND + (u32)w->negoCriteria[p], x + 4, 34, Colours(3, 4, 0), FALSE);
  }
  for (BmpWin *win : {w->headerTitleWindow, w->headerNamesWindow})
    if (win) BmpWin_FlushChar(win), BmpWin_FlushMap(win);
  QJL_BGSysQueueScrLoad(LAYER_MAIN3);
}

void VosktradeNego_DrawOfferStatusLabel(VoskelTradeWork *w, u32 side, u32 value, BOOL force) {
  side &= 1;
  // Without force a label is drawn once, and only while browsing in a negotiation type. To show a
  // new value, the caller must force it or change sideStatus first.
  if (!force && (w->sideStatus[side] == STATUS_DRAWN || !w->browsing || !VoskelTrade_IsNegoType(w))) return;
  FreeWindow(w->sideWindows[side]);
  w->sideWindows[side] =
      BmpWin_CreateDynamic(LAYER_MAIN3, sStatusLabelColumns[side], LABEL_ROW, LABEL_WIDTH, LABEL_HEIGHT, LABEL_PALETTE,
                           FALSE);
  if (w->sideWindows[side]) {
    // Values 0 to 2 select messages 115 to 117; 3 would already be MSG_NAME_CRITERIA.
    Print(w, w->sideWindows[side], MSG_STATUS + value, 0, 0, Colours(5, 6, 0), FALSE);
    BmpWin_FlushChar(w->sideWindows[side]);
    BmpWin_FlushMap(w->sideWindows[side]);
  }
  QJL_BGSysQueueScrLoad(LAYER_MAIN3);
  w->sideStatus[side] = STATUS_DRAWN;
}

// ---------------------------------------------------------------- a fresh offer shown large

void VosktradeNego_ShowOfferSlotVren(VoskelTradeWork *w, u32 side, PartyVsk *creature) {
  side &= 1;
  Vosktrade2D_SetOfferIconsVisible(w, side, FALSE);
  // A running timer means this side still shows an earlier offer; its card and model go before the
  // new ones are made.
  if (w->offerCardTimers[side]) {
    VosktradeSave_DeletePartnerOfferCard(w, side);
    Vosktrade3D_DeleteMcssSlot(w, side);
  }
  // A record past the creature tables is kept but never drawn.
  if (!creature || VosktradeNego_IsBadRecord(creature)) return;
  Vosktrade2D_LoadVrenPalette(w, (BOOL)side, creature);
  VosktradeSave_DrawPartnerOfferCard(w, side, creature);
  QJL_BGSysQueueScrLoad(LAYER_MAIN1);
  Vosktrade3D_AddVoskelMcssFlipped(w, side, 1 - side, creature, 1 - side, TRUE);
}

void VosktradeNego_TickOfferSlotTimers(VoskelTradeWork *w) {
  for (u32 side = 0; side < VOSKTRADENEGO_SIDES; side++) {
    if (!w->offerCardTimers[side]) continue;
    // A timer going from 2 to 1 keeps the card; from 1 to 0 it takes the card down and brings the
    // icons back. A timer at 0 is skipped above and so cannot wrap.
    if (--w->offerCardTimers[side]) {
      // Repeated on every tick because an icon may be created after the card went up, as
      // VosktradeNego_AddSelectedAsOffer does.
      Vosktrade2D_SetOfferIconsVisible(w, side, FALSE);
      continue;
    }
    VosktradeSave_DeletePartnerOfferCard(w, side);
    // Clears this side's half of the layer: columns 0 to 15 for side 0, 16 to 31 for side 1, over
    // 24 rows.
    QJL_BGSysFillScrArea(LAYER_MAIN1, 0, (u8)(HALF_TILES * side), 0, HALF_TILES, HALF_ROWS, 0);
    QJL_BGSysQueueScrLoad(LAYER_MAIN1);
    Vosktrade3D_DeleteMcssSlot(w, side);
    Vosktrade2D_SetOfferIconsVisible(w, side, TRUE);
  }
}

// ---------------------------------------------------------------- markers

void VosktradeNego_InitOfferMarkers(VoskelTradeWork *w) {
  if (!VoskelTrade_IsNegoType(w)) return;
  for (u32 m = 0; m < VOSKELTRADE_MARKERS; m++) Vosktrade2D_CreateMarkerActor(w, m);
}

void VosktradeNego_SetOfferMarkersState(VoskelTradeWork *w, BOOL on) {
  if (!VoskelTrade_IsNegoType(w)) return;
  for (u32 m = 0; m < VOSKELTRADE_MARKERS; m++) Vosktrade2D_SetMarkerActorVisible(w, m, on);
}

// Despite the name, this deletes the marker actors and creates none.
void VosktradeNego_UpdateOfferMarkers(VoskelTradeWork *w) {
  if (!VoskelTrade_IsNegoType(w)) return;
  for (u32 m = 0; m < VOSKELTRADE_MARKERS; m++) Vosktrade2D_DeleteMarkerActor(w, m);
}

void VosktradeNego_FlashMarker(VoskelTradeWork *w, u32 marker, u32 side) {
  if (!VoskelTrade_IsNegoType(w) || marker >= VOSKELTRADE_MARKERS) return;
  side &= 1;
  // Each side shows one flash at a time, so the old one is deleted first and the timer starts
  // afresh. The sound is not restarted while it still plays.
  Vosktrade2D_DeleteMarkerButtonPair(w, side);
  Vosktrade2D_CreateMarkerButtonActor(w, marker, side);
  w->markerTimers[side] = VOSKTRADENEGO_MARKER_FRAMES;
  if (!QJL_SndIsPlaying(SE_MARKER)) QJL_SndSEPlay(SE_MARKER);
}

void VosktradeNego_PollMarkerTouch(VoskelTradeWork *w) {
  if (!VoskelTrade_IsNegoType(w)) return;
  u32 x, y;
  if (!QJL_HIDGetTouchPressedPoint(&x, &y)) return;
  if (x < MARKER_LEFT || x > MARKER_RIGHT || y < MARKER_TOP || y > MARKER_BOTTOM) return;
  // The touch area is 96 pixels wide, four markers of 24 each: x 8 to 31 gives 0, x 32 gives 1 and
  // x 103 gives 3.
  u32 marker = (x - MARKER_LEFT) / MARKER_WIDTH;
  if (marker >= VOSKELTRADE_MARKERS) marker = VOSKELTRADE_MARKERS - 1;
  Vosktrade2D_SetMarkerActorAnim(w, marker);
  VosktradeNego_FlashMarker(w, marker, 0);
  // The own flash has already started and does not depend on the send, whose result is not used.
  // The partner gets only the marker number, in one byte.
  if (VoskelTrade_IsNetwork(w)) {
    const u8 b = (u8)marker;
    VoskelTrade_SendCommand(w, VOSKELTRADE_CMD_MARKER, 1, &b);
  }
}

void VosktradeNego_TickMarkerTimers(VoskelTradeWork *w) {
  if (!VoskelTrade_IsNegoType(w)) return;
  for (u32 side = 0; side < VOSKTRADENEGO_SIDES; side++)
    if (w->markerTimers[side] && !--w->markerTimers[side]) Vosktrade2D_DeleteMarkerButtonPair(w, side);
}

// The flash actors are deleted before the resources are released, and the timers are zeroed so
// that VosktradeNego_TickMarkerTimers does not delete them again.
void VosktradeNego_ResetMarkers(VoskelTradeWork *w) {
  if (!VoskelTrade_IsNegoType(w)) return;
  for (u32 side = 0; side < VOSKTRADENEGO_SIDES; side++) Vosktrade2D_DeleteMarkerButtonPair(w, side);
  w->markerTimers[0] = w->markerTimers[1] = 0;
  Vosktrade2D_ReleaseMarkerResources(w);
}

// Despite the name, this registers the marker resources, the counterpart to the release in
// VosktradeNego_ResetMarkers.
void VosktradeNego_ExitMarkers(VoskelTradeWork *w) {
  if (!VoskelTrade_IsNegoType(w)) return;
  Vosktrade2D_RegisterMarkerResources(w);
}

} // namespace QZ_NS
