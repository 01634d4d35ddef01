// The trade station's second half: the server operations of the Upload
// screen, the creature moves and trade records they make, the demo, the
// status call, and the own-deposit, partner and search screens.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/world_trade.h"

namespace QZ_NS {

struct QJL_WordSet;

// ---- creature moves and trade records

void Upload_UploadVoskelDataDelete(WorldTradeWork *work, u32 store);
void Upload_DownloadVoskelDataAdd(WorldTradeWork *work, PartyVsk *vsk, u32 return_box, u32 traded);
void Upload_ExchangeVoskelDataAdd(WorldTradeWork *work, PartyVsk *vsk);
void Upload_TradeDateUpDate(WorldTradeData *block, u32 which);
// The date as the save block keeps it; 0 when the clock gives none.
u32 Upload_PackTradeDate(u32 year, u32 month, u32 day, u32 week);
void Upload_WifiHistoryDataSet(RuderEdazuSurvey *survey, const XvwTrData *record);
void Upload_MakeTradeExchangeInfo(WorldTradeWork *work, PartyVsk *received, XvwTrData *partner, XvwTrData *own);
void Upload_ReplaceBadName(PartyVsk *vsk, HeapID heap);
// The name a refused name becomes, in a buffer from `heap` (caller frees).
QJL_StrBuf *Upload_LoadReplaceName(HeapID heap);

PartyVsk *WorldTrade_AllocPartyVsk(HeapID heap);
void WorldTrade_CopyPartyVsk(const PartyVsk *src, PartyVsk *dst);
void WorldTrade_BoxVskToPartyVsk(BoxVsk *box_vsk, PartyVsk *dst);
BoxVsk *WorldTrade_GetBoxVsk(PartyVsk *party_vsk);
void WorldTrade_SetBoxVskNickname(QJL_WordSet *word_set, u32 slot, BoxVsk *box_vsk);

// ---- server operations

// Steps of the Upload screen's table, by name.
enum : s32 {
  UPLOAD_SEQ_START = 0,
  UPLOAD_SEQ_MAIN,
  UPLOAD_SEQ_EVIL_CHECK_START,
  UPLOAD_SEQ_EVIL_CHECK_RESULT,
  UPLOAD_SEQ_NAME_CHECK_START,
  UPLOAD_SEQ_NAME_CHECK_WAIT,
  UPLOAD_SEQ_UPLOAD_START,
  UPLOAD_SEQ_UPLOAD_RESULT,
  UPLOAD_SEQ_UPLOAD_FINISH,
  UPLOAD_SEQ_UPLOAD_FINISH_RESULT,
  UPLOAD_SEQ_UPLOAD_SUCCESS_MESSAGE,
  UPLOAD_SEQ_DOWNLOAD_START,
  UPLOAD_SEQ_DOWNLOAD_RESULT,
  UPLOAD_SEQ_DOWNLOAD_FINISH,
  UPLOAD_SEQ_DOWNLOAD_FINISH_RESULT,
  UPLOAD_SEQ_DOWNLOAD_SUCCESS_MESSAGE,
  UPLOAD_SEQ_EXCHANGE_START,
  UPLOAD_SEQ_EXCHANGE_RESULT,
  UPLOAD_SEQ_EXCHANGE_FINISH,
  UPLOAD_SEQ_EXCHANGE_FINISH_RESULT,
  UPLOAD_SEQ_EXCHANGE_SUCCESS_MESSAGE,
  UPLOAD_SEQ_EXCHANGE_FAILED_MESSAGE,
  UPLOAD_SEQ_SERVER_TRADE_CHECK,
  UPLOAD_SEQ_SERVER_TRADE_CHECK_RESULT,
  UPLOAD_SEQ_SERVER_DOWNLOAD,
  UPLOAD_SEQ_SERVER_DOWNLOAD_RESULT,
  UPLOAD_SEQ_SERVER_VOSK_DELETE,
  UPLOAD_SEQ_SERVER_VOSK_DELETE_WAIT,
  UPLOAD_SEQ_SERVER_TRADE_CHECK_END,
  UPLOAD_SEQ_DOWNLOAD_EX_START,
  UPLOAD_SEQ_DOWNLOAD_EX_FINISH,
  UPLOAD_SEQ_DOWNLOAD_EX_FINISH_RESULT,
  UPLOAD_SEQ_NOW_SAVE_MESSAGE,
  UPLOAD_SEQ_SAVE,
  UPLOAD_SEQ_SAVE_RANDOM_WAIT,
  UPLOAD_SEQ_SAVE_WAIT,
  UPLOAD_SEQ_SAVE_LAST,
  UPLOAD_SEQ_TIMEOUT_SAVE,
  UPLOAD_SEQ_TIMEOUT_SAVE_WAIT,
  UPLOAD_SEQ_ERROR_MESSAGE,
  UPLOAD_SEQ_ERROR_END,
  UPLOAD_SEQ_RETURN_TITLE_MESSAGE,
  UPLOAD_SEQ_CANCEL,
  UPLOAD_SEQ_CANCEL_WAIT,
  UPLOAD_SEQ_SERVER_SERVICE_END,
  UPLOAD_SEQ_END,
  UPLOAD_SEQ_MESSAGE_WAIT,
  UPLOAD_SEQ_MESSAGE_WAIT_BUTTON,
  UPLOAD_SEQ_COUNT,
};

// 0 room, 1 the party and every box full, 2 mail with a full party.
u32 Upload_MyVoskelPocketFullCheck(WorldTradeWork *work, XvwTrData *record);
// The error text of an Upload error code.
u32 Upload_ErrorMessageId(s32 error_code);

// ---- the own-deposit screen

u16 MyVosk_SexMarkColor(u32 sex);
void WorldTrade_MyVoskInfoPrint(QJL_MsgData *msg_main, QJL_MsgData *msg_species, QJL_WordSet *word_set, BmpWin **wins,
                                BoxVsk *box_vsk, XvwTrPostSimple *post_simple, WorldTradePrintWork *print);
// The owner's name into wins 0-1 and the creature's first owner into wins2 0-1.
void WorldTrade_VoskInfoPrint2(QJL_MsgData *msg_main, BmpWin **wins, const u16 *trainer_name, BoxVsk *vsk,
                               BmpWin **wins2, WorldTradePrintWork *print);
// The creature's front picture and palette into the information actor's place.
void WorldTrade_TransVoskGraphic(BoxVsk *vsk);
void MyVosk_WantVoskPrintReWrite(WorldTradeWork *work);

// ---- the partner screen

// Restarts the screen on result i unless it is on show, negative or past
// the results.
void Partner_DecidePartner(WorldTradeWork *work, s32 i);
void Partner_WantVoskInfoPrint(BmpWin *win, QJL_MsgData *msg_main, QJL_MsgData *msg_species,
                               const XvwTrWantSimple *want, WorldTradePrintWork *print);

// ---- the search screen

enum : s32 {
  SEARCH_SEQ_START = 0,
  SEARCH_SEQ_MAIN,
  SEARCH_SEQ_END,
  SEARCH_SEQ_END_TO_ENTER,
  SEARCH_SEQ_SPECIES_LIST,
  SEARCH_SEQ_SPECIES_WAIT,
  SEARCH_SEQ_SEX_LIST,
  SEARCH_SEQ_SEX_WAIT,
  SEARCH_SEQ_LEVEL_LIST,
  SEARCH_SEQ_LEVEL_WAIT,
  SEARCH_SEQ_COUNTRY_LIST,
  SEARCH_SEQ_COUNTRY_WAIT,
  SEARCH_SEQ_SEARCH_CHECK,
  SEARCH_SEQ_SERVER_QUERY,
  SEARCH_SEQ_SERVER_RESULT,
  SEARCH_SEQ_RESULT_MESSAGE,
  SEARCH_SEQ_RESULT_MESSAGE_WAIT,
  SEARCH_SEQ_RESULT_TOUCH_MESSAGE,
  SEARCH_SEQ_QUERY_FAILURE,
  SEARCH_SEQ_MESSAGE_WAIT,
  SEARCH_SEQ_MESSAGE_WAIT_KEY,
  SEARCH_SEQ_YES_NO,
  SEARCH_SEQ_YES_NO_SELECT,
  SEARCH_SEQ_DISCONNECT1,
  SEARCH_SEQ_DISCONNECT2,
  SEARCH_SEQ_EXCHANGE_SCREEN1,
  SEARCH_SEQ_RETURN_SCREEN2,
  SEARCH_SEQ_CURSOR_DECIDE_WAIT,
  SEARCH_SEQ_CURSOR_QUIT_WAIT,
  SEARCH_SEQ_CURSOR_VIEW_WAIT,
  SEARCH_SEQ_COUNT,
};

// True when the key and country are those of the last search sent (the
// spare byte is not compared).
BOOL Search_XvwSearchCompare(const XvwTrWantSimple *key, u32 last, s16 last_levels, u32 country, u32 last_country);

// ---- the demo

PlayerInfo *WorldTrade_MakePartnerStatus(const XvwTrData *record);
PartyVsk *Demo_GetTradeVoskel(WorldTradeWork *work, u32 mode);

} // namespace QZ_NS
