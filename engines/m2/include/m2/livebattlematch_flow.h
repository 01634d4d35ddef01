// The live competition inside the championship flow: receiving the
// competition entry over infrared, registering a team from the battle box,
// linking with an opponent, recording the battle's result, quitting and
// withdrawing, showing the last result and replaying the last battle.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/livebattlematch_irc.h"
#include "m2/regulation.h"
#include "m2/wifibattlematch_util.h"
#include "m2/wifibattlematch_view.h"

namespace QZ_NS {

struct GameData;
struct LiveMatchData;
struct QJL_MsgData;
struct QJL_WordSet;
struct VoskParty;
struct WifiBattleMatchLinkPlayer;
struct WifiBattleMatchBattleSummary;

enum : u32 {
  LIVE_FLOW_MODE_ENTRY = 0,
  LIVE_FLOW_MODE_MENU = 1,
  LIVE_FLOW_MODE_RECORD = 2,
  LIVE_FLOW_MODE_QUIT = 3,
};

enum : u32 {
  LIVE_FLOW_RUNNING = 0,
  LIVE_FLOW_RESULT_MENU = 1,
  LIVE_FLOW_RESULT_BATTLE = 2,
  LIVE_FLOW_RESULT_RECORDED = 3,
  LIVE_FLOW_RESULT_REPLAY = 4,
};

// The saved live status (entry field 10).
enum : u32 {
  LIVE_STATUS_NONE = 0,
  LIVE_STATUS_ENTERED = 1,
  LIVE_STATUS_TEAM = 2,
  LIVE_STATUS_FINISHED = 3,
  LIVE_STATUS_WITHDRAWN = 4,
};

enum : u32 {
  LIVE_FLOW_MSG_FILE = 69,
  LIVE_FLOW_CARD_MSG_FILE = 417,
  LIVE_FLOW_SOFT_RESET_BIT = 8,
};

struct LiveBattleMatchFlowParam {
  s32 mode;
  WifiBattleMatchMsgBox *msgBox;
  QJL_Font *font;
  PrintQueue *printQueue;
  WifiBattleMatchRes *res;
  WifiBattleMatchGraphic *graphic;
  GameData *gameData;
  WifiBattleMatchLinkPlayer *own;
  WifiBattleMatchLinkPlayer *partner;
  WifiBattleMatchBattleSummary *summary;
};

struct LiveBattleMatchFlow {
  WifiBattleMatchTask *task;
  WifiBattleMatchMenu *menu;
  u32 menuKind;
  LiveBattleMatchIrc *irc;
  WifiBattleMatchCard *playerCard;
  WifiBattleMatchPartnerCard *partnerCard;
  WifiBattleMatchTeamList *teamList;
  WifiBattleMatchLinkIcon *linkIcon;
  QJL_MsgData *msgLive;
  QJL_MsgData *msgCard;
  QJL_Font *font;
  QJL_WordSet *wordSet;
  VoskParty *party;
  LiveMatchData *liveMatch;
  TournamentEntry *entry;
  u8 received[TOURNAMENT_ENTRY_SIZE];
  s32 result;
  LiveBattleMatchFlowParam param;
  HeapID heap;
  u32 counter;
  BOOL hasRecording;
  s32 ownReady;
  s32 partnerReady;
  u32 failBits;
  u32 failIndex;
};

LiveBattleMatchFlow *LiveBattleMatchFlow_Create(const LiveBattleMatchFlowParam *param, HeapID heap);
void LiveBattleMatchFlow_Main(LiveBattleMatchFlow *flow);
u32 LiveBattleMatchFlow_GetResult(const LiveBattleMatchFlow *flow);
void LiveBattleMatchFlow_Delete(LiveBattleMatchFlow *flow);

// The flow's steps (task functions) and helpers.
void LiveBattleMatchFlow_StepInit(WifiBattleMatchTask *task, u32 *seq, void *work);
void LiveBattleMatchFlow_StepEntry(WifiBattleMatchTask *task, u32 *seq, void *work);
void LiveBattleMatchFlow_StepTeam(WifiBattleMatchTask *task, u32 *seq, void *work);
void LiveBattleMatchFlow_StepMenu(WifiBattleMatchTask *task, u32 *seq, void *work);
void LiveBattleMatchFlow_StepQuit(WifiBattleMatchTask *task, u32 *seq, void *work);
void LiveBattleMatchFlow_StepLink(WifiBattleMatchTask *task, u32 *seq, void *work);
void LiveBattleMatchFlow_StepRecord(WifiBattleMatchTask *task, u32 *seq, void *work);
void LiveBattleMatchFlow_FillPlayerData(LiveBattleMatchFlow *flow);
void LiveBattleMatchFlow_MenuStart(LiveBattleMatchFlow *flow, u32 kind);
// The chosen item, -1 while the menu is open.
s32 LiveBattleMatchFlow_MenuPoll(LiveBattleMatchFlow *flow);
void LiveBattleMatchFlow_PrintResult(LiveBattleMatchFlow *flow);
// The message a failed rule shows (42-50) for the lowest fail bit at or
// after `from`, or 0 when none is left; `*bit` gets the bit.
u32 LiveBattleMatchFlow_NextFailMessage(u32 failBits, u32 from, u32 *bit);

} // namespace QZ_NS
