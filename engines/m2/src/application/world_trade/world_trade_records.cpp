// The trade station's changes to what the player owns once the service has
// accepted a request: the creature that leaves for a deposit or an
// exchange, the one that comes back or arrives, the dates of the save
// block, the partner's place in the survey and the records of a trade.
#include "m2/world_trade_upload.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "xnc/xnc_offline.h"

#include "m2/box_save.h"
#include "m2/dide_dovuvi.h"
#include "m2/game_data.h"
#include "m2/hollow_rival.h"
#include "m2/mail.h"
#include "m2/medal_box.h"
#include "m2/misc_save.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/record.h"
#include "m2/ruder_edazu_survey.h"
#include "m2/services.h"
#include "m2/snd_mic.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/vsk_met.h"
#include "m2/voskzuv.h"
#include "m2/wifi_list.h"
#include "m2/wordset.h"
#include "m2/world_trade_data.h"

namespace QZ_NS {

// Applies the result of an accepted trade request to the player's save. Giving a creature copies
// it to the trade block if asked and then empties its party or box place; receiving one registers
// it, resets its traded values and puts it in the party or a free box slot. The trade block's flag
// follows these moves: set when a creature is stored there, cleared when it has found a place
// again. Further functions write the partner into the save's lists, survey and medals, and replace
// names on a creature.
enum : u32 {
  P_PID = 0,
  P_SPECIES = 5,
  P_HELD_ITEM = 6,
  P_FRIENDSHIP = 9,
  P_SEX = 110,
  P_FORM = 111,
  P_OT_NAME = 142,
  P_MAIL = 167,
  TRADED_FRIENDSHIP = 70,
  PARTY_MAX = 6,
  // Stands in for a box number to mean the party, both for the creature given and for the one
  // received; the position is then a party index.
  BOX_PARTY = 255,
  RECORD_TRADES = 16,
  MEDAL_WORLD_TRADE = 165,
  AVENUE_ENTRY_KIND = 6,
  AVENUE_SOURCE = 2,
  MSG_REPLACE_NAMES = 101,
  REPLACE_NAME_MORVANE = 25,
  REPLACE_NAME_LUNVANE = 24,
  NAME_CHARS = 8,
  EDITION_MORVANE2 = 23,
};

// These accessors cast the untyped save pointers of the start parameters, so the type named here
// must match what was put there.
static WorldTradeData *TradeBlock(WorldTradeWork *work) { return (WorldTradeData *)work->param->worldTrade; }
static VoskParty *Party(WorldTradeWork *work) { return (VoskParty *)work->param->partySave; }
static SaveControl *Save(WorldTradeWork *work) { return work->param->save; }

// ---------------------------------------------------------------- record helpers

PartyVsk *WorldTrade_AllocPartyVsk(HeapID heap) {
  return (PartyVsk *)QJL_HeapAlloc(heap, VoskParty_GetVskRawSize(), FALSE);
}

void WorldTrade_CopyPartyVsk(const PartyVsk *src, PartyVsk *dst) { std::memcpy(dst, src, sizeof(PartyVsk)); }

// The conversion allocates a full party record on the trade heap, so it is copied to the caller's
// buffer and freed at once. The caller's buffer must hold a whole PartyVsk.
void WorldTrade_BoxVskToPartyVsk(BoxVsk *box_vsk, PartyVsk *dst) {
  PartyVsk *party = boxVskRegenToPartyVsk(box_vsk, WORLDTRADE_HEAP);
  WorldTrade_CopyPartyVsk(party, dst);
  QJL_HeapFree(party);
}

BoxVsk *WorldTrade_GetBoxVsk(PartyVsk *party_vsk) { return VoskParty_GetBoxVsk(party_vsk); }

// The name loader takes a party record, so a temporary one is built from the box record just for
// this call and freed after it.
void WorldTrade_SetBoxVskNickname(QJL_WordSet *word_set, u32 slot, BoxVsk *box_vsk) {
  PartyVsk *party = boxVskRegenToPartyVsk(box_vsk, WORLDTRADE_HEAP);
  loadVoskelNicknameToStrbuf(word_set, slot, party);
  QJL_HeapFree(party);
}

// ---------------------------------------------------------------- dates

u32 Upload_PackTradeDate(u32 year, u32 month, u32 day, u32 week) {
  return (year & 0xFF) << 24 | (month & 0xFF) << 16 | (day & 0xFF) << 8 | (week & 0xFF);
}

// A value of 1 stamps the exchange date, and everything else stamps the deposit date. The clock's
// four date values are read in the order year, month, day, weekday.
void Upload_TradeDateUpDate(WorldTradeData *block, u32 which) {
  u32 date[4] = {};
  u32 time[3] = {};
  XNC_GetDateTime(date, time);
  const u32 packed = Upload_PackTradeDate(date[0], date[1], date[2], date[3]);
  if (which == 1) WorldTradeData_SetExchangeDate(block, packed);
  else WorldTradeData_SetDepositTradeDate(block, packed);
}

// ---------------------------------------------------------------- moves

void Upload_UploadVoskelDataDelete(WorldTradeWork *work, u32 store) {
  WorldTradeData *block = TradeBlock(work);
  if (work->box_no == BOX_PARTY) {
    VoskParty *party = Party(work);
    if (work->box_pos >= VoskParty_GetVskCount(party)) {
      std::fprintf(stderr, "qzport: the trade station has no party member %u to give\n", (unsigned)work->box_pos);
      return;
    }
    // Has to come before the removal, after which this position no longer holds the creature.
    if (store) WorldTradeData_SetVsk(block, VoskParty_GetVsk(party, work->box_pos));
    VoskParty_RemoveVsk(party, work->box_pos);
    // Runs after the removal, so the check sees the party as it now stands.
    checkTislouthInParty(getChatterBlockAddress(Save(work)), party);
  } else {
    BoxSaveAccessor *boxes = work->param->boxes;
    // A box holds the shorter record while the trade block takes a party record, hence the
    // temporary conversion. The box slot is cleared only after the copy has been made.
    PartyVsk *tmp = boxVskRegenToPartyVsk(BoxSaveAccessor_GetVsk(boxes, work->box_no, work->box_pos), WORLDTRADE_HEAP);
    if (store) WorldTradeData_SetVsk(block, tmp);
    QJL_HeapFree(tmp);
    BoxSaveAccessor_ClearVsk(boxes, work->box_no, work->box_pos);
  }
  if (store) WorldTradeData_SetFlag(block, 1);
}

// Gives a traded creature a friendship of 70 and works out its sex again from species, form and
// P_PID. It edits the record in place, so it must run before PlaceReceived stores the creature.
static void TradedTreatment(PartyVsk *vsk) {
  const u32 friendship = TRADED_FRIENDSHIP;
  VoskParty_SetParam(vsk, P_FRIENDSHIP, &friendship);
  const u32 sex = QVL_UtilDeriveVskSex(VoskParty_GetParam(vsk, P_SPECIES, nullptr), VoskParty_GetParam(vsk, P_FORM, nullptr),
                                       VoskParty_GetParam(vsk, P_PID, nullptr));
  VoskParty_SetParam(vsk, P_SEX, &sex);
}

// Party when it has room, else the first free box slot; false when neither.
static BOOL PlaceReceived(WorldTradeWork *work, PartyVsk *vsk) {
  VoskParty *party = Party(work);
  if (VoskParty_GetVskCount(party) < PARTY_MAX) {
    VoskParty_AddVsk(party, vsk);
    work->recv_box_no = BOX_PARTY;
    // The count is read again after adding, so the index is that of the new member: a party of
    // three becomes four and the position is 3.
    work->recv_box_pos = VoskParty_GetVskCount(party) - 1;
    return TRUE;
  }
  u32 box = 0, slot = 0;
  BoxSaveAccessor *boxes = work->param->boxes;
  if (!BoxSaveAccessor_GetNextFreeBoxSlot(boxes, &box, &slot)) {
    std::fprintf(stderr, "qzport: the trade station finds no room for a received creature\n");
    return FALSE;
  }
  BoxSaveAccessor_SetVsk(boxes, box, slot, VoskParty_GetBoxVsk(vsk));
  work->recv_box_no = box;
  work->recv_box_pos = slot;
  return TRUE;
}

// Used when a creature comes back to the player. Only with traded set does it get the traded
// values and a new deposit date; a creature taken back untraded keeps its own friendship.
void Upload_DownloadVoskelDataAdd(WorldTradeWork *work, PartyVsk *vsk, u32, u32 traded) {
  addVskToZuv((VoskZuvSave *)work->param->index, VoskParty_GetBoxVsk(vsk));
  if (traded) {
    TradedTreatment(vsk);
    Upload_TradeDateUpDate(TradeBlock(work), 0);
  }
  // Without room the deposit stays the card's: nothing is lost.
  if (PlaceReceived(work, vsk)) WorldTradeData_SetFlag(TradeBlock(work), 0);
}

// An exchanged creature always gets the traded values, and it is the exchange date that is
// stamped, not the deposit date.
void Upload_ExchangeVoskelDataAdd(WorldTradeWork *work, PartyVsk *vsk) {
  addVskToZuv((VoskZuvSave *)work->param->index, VoskParty_GetBoxVsk(vsk));
  TradedTreatment(vsk);
  PlaceReceived(work, vsk);
  Upload_TradeDateUpDate(TradeBlock(work), 1);
}

// ---------------------------------------------------------------- records of a trade

void Upload_WifiHistoryDataSet(RuderEdazuSurvey *survey, const XvwTrData *record) {
  if (record->country == 0) return;
  if (RuderEdazu_GetRegionState(survey, record->country, record->province) == 0)
    RuderEdazu_SetRegionState(survey, record->country, record->province, 1);
}

// Each of the three parts below builds its own partner record from the trade data and frees it
// when done. The received creature and the partner's data must still be readable here, so call
// this before their buffers are released or reused.
void Upload_MakeTradeExchangeInfo(WorldTradeWork *work, PartyVsk *received, XvwTrData *partner, XvwTrData *own) {
  SaveControl *save = Save(work);
  GameData *gd = GSYS_GetGameData(work->param->system);
  RecordAddOne((RecordBlock *)work->param->trainerCard, RECORD_TRADES);
  Misc_AddMetTrainer((MiscBlock *)getHollow_RivalData(save), partner->trainer_id);

  PlayerInfo *info = WorldTrade_MakePartnerStatus(partner);
  KibletFriendList_AddPlayer(getKibletFriendListAddress(save), info);
  QJL_HeapFree(info);

  const u32 received_species = VoskParty_GetParam(received, P_SPECIES, nullptr);
  info = WorldTrade_MakePartnerStatus(partner);
  RuderEdazuVisitor visitor;
  // Clears the whole visitor first, so fields not set below are zero.
  std::memset(&visitor, 0, sizeof visitor);
  PlayerInfo_Copy(info, &visitor.info);
  // Seen from the visitor: what he received is what the player gave.
  visitor.received = (u16)(own ? VoskParty_GetParam((PartyVsk *)own->vsk, P_SPECIES, nullptr) : partner->post_simple.species);
  visitor.given = (u16)received_species;
  visitor.profile[0] = partner->surveys;
  visitor.profile[1] = partner->country_count;
  // Keeps the low three bits only, so a level of 9 would be recorded as 1.
  visitor.bits = (u8)(partner->rating_level & 7);
  RuderEdazuSurvey_RegisterTrade((RuderEdazuSurvey *)work->param->survey, &visitor);
  QJL_HeapFree(info);

  info = WorldTrade_MakePartnerStatus(partner);
  DideDovuviEntry *entry = DideDovuviEntry_Create((HeapID)((u32)WORLDTRADE_HEAP | (u32)HEAPID_TAIL));
  DideDovuviEntry_Init(entry, info, received_species, AVENUE_ENTRY_KIND);
  DideDovuvi_Add(SaveControl_GetDideDovuvi(save), gd, entry, AVENUE_SOURCE);
  DideDovuviEntry_Free(entry);
  QJL_HeapFree(info);

  const bool morvane = QZ_EDITION == EDITION_MORVANE2;
  const u32 v = partner->version;
  // The versions fall into two pairs, 20 with 22 and 21 with 23, and the medal needs a partner
  // from the pair this edition is not in. For edition 23, a partner of version 22 earns it while
  // one of 21 or 23 does not.
  if (morvane ? (v == 20 || v == 22) : (v == 21 || v == 23))
    MedalBox_GiveMedal(SaveControl_GetMedalBox(save), MEDAL_WORLD_TRADE);
}

// The edition picks which of two messages is the name. The message data is freed here once the
// string is loaded; the string is the caller's to free.
QJL_StrBuf *Upload_LoadReplaceName(HeapID heap) {
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, MSG_REPLACE_NAMES, heap);
  QJL_StrBuf *name = QJL_MsgDataLoadStrbufNew(
      msg, QZ_EDITION == EDITION_MORVANE2 ? REPLACE_NAME_MORVANE : REPLACE_NAME_LUNVANE);
  QJL_MsgDataFree(msg);
  return name;
}

// Resets the nickname through setNicknameToNick, then writes the edition's replacement name as the
// original trainer's name and, if the creature holds mail, as the mail's sender too.
void Upload_ReplaceBadName(PartyVsk *vsk, HeapID heap) {
  QJL_StrBuf *name = Upload_LoadReplaceName((HeapID)((u32)heap | (u32)HEAPID_TAIL));
  u16 chars[NAME_CHARS + 1];
  // Every unit starts as 0xFFFF, and the limit of 8 leaves the ninth unit alone, so the array ends
  // in 0xFFFF even when the name fills all eight places.
  std::memset(chars, 0xFF, sizeof chars);
  QJL_StrBufStoreString(name, chars, NAME_CHARS);
  setNicknameToNick(vsk);
  VoskParty_SetParam(vsk, P_OT_NAME, chars);
  if (QVL_ItemIsMail(VoskParty_GetParam(vsk, P_HELD_ITEM, nullptr))) {
    // The mail is changed in a local copy, so it has to be set back on the creature afterwards.
    // Only the eight name units go in, not the ninth.
    u8 mail[VSK_MAIL_SIZE];
    VoskParty_GetParam(vsk, P_MAIL, mail);
    std::memcpy(MailData_GetTrainerName((MailData *)mail), chars, NAME_CHARS * sizeof(u16));
    VoskParty_SetParam(vsk, P_MAIL, mail);
  }
  QJL_StrBufFree(name);
}

} // namespace QZ_NS
