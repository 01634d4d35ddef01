// The battle match system: the process that runs every match against another
// player as a chain of child processes (championship menu, link, team list,
// battle, login, exchange, save question, logout, replay), the records that
// outlive the single steps, and the battle step.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/player_info.h"
#include "m2/proc.h"
#include "m2/qms_data.h"
#include "m2/vsk.h"

namespace QZ_NS {

struct GameData;
struct BtlSetup;
struct Regulation;
struct BattlePlayers;

enum : u32 {
  WBM_SYS_HEAP = 86,
  WBM_SYS_HEAP_SIZE = 0x8000,
  WBM_BATTLE_HEAP = 88,
  WBM_BATTLE_HEAP_SIZE = 336,
  WBM_STEPS = 9,
  // Lies outside the step numbers 0 to 8 and still fits the u8 step fields of the chain, so it can
  // stand there for "no further step".
  WBM_STEP_END = 255,
  WBM_SERVICE_SIZE = 372,
  WBM_REPORT_SIZE = 80,
  // Equals the size of WifiBattleMatchNetCupEntry: 6 slots of 4 bytes plus a 1332-byte team make
  // 1356. A change to either count has to be made in both places.
  WBM_SERVER_RECORD_SIZE = 1356,
  WBM_RATING_RECORD_SIZE = 96,
  WBM_MATCH_RECORD_SIZE = 232,
  WBM_LINK_PLAYER_HEAD = 212,
  // The head of 212 bytes plus the party image. The full record is 1544 bytes, so the party takes
  // 1332. The receive buffer in WifiBattleMatchNet is also 1544 bytes and leaves no room for a
  // larger record.
  WBM_LINK_PLAYER_SIZE = WBM_LINK_PLAYER_HEAD + PARTY_SIZE,
  WBM_RECORDING_VERSION = 100,
  WBM_MUSIC_MENU = 1159,
  WBM_MUSIC_RANDOM = 1164,
  WBM_MUSIC_CUP = 1131,
  WBM_MUSIC_CUP_SPECIAL = 1163,
  WBM_MUSIC_WIN = 1149,
  WBM_MUSIC_WIN_SPECIAL = 1152,
  WBM_BATTLE_OVERLAY = 167,
  WBM_DEMO_OVERLAY = 305,
  WBM_TIMING_GROUP = 36,
  // These numbers share timing group 36 with the network layer, whose own numbers there are 15 and
  // 24. A new number must differ from both sets, or two different waits could be taken for one
  // another.
  WBM_TIMING_BEFORE = 200,
  WBM_TIMING_AFTER = 210,
  WBM_TIMING_AFTER2 = 211,
  WBM_IRC_SYNC_LIMIT = 600,
  WBM_BROKEN_LINK_WAIT = 1800,
  WBM_REGULATION_RANDOM = 15,
};

// The steps of the chain.
enum : u8 {
  WBM_STEP_CHAMPIONSHIP,
  WBM_STEP_LINK,
  WBM_STEP_LIST,
  WBM_STEP_BATTLE,
  WBM_STEP_LOGIN,
  WBM_STEP_EXCHANGE,
  WBM_STEP_RESULT,
  WBM_STEP_LOGOUT,
  WBM_STEP_REPLAY,
};

// The modes of a run: the two competitions, then the two random matches.
enum : u32 {
  // Same values as the WBM_NET_MODE_ constants, so both sets have to change together. They are not
  // the link parameter's kinds, which number the rating match 0 and the free match 1.
  WBM_MODE_CUP = 0,
  WBM_MODE_LIVE = 1,
  WBM_MODE_RATING = 2,
  WBM_MODE_FREE = 3,
};

// The battle step's result codes.
enum : u32 {
  WBM_BATTLE_OK = 0,
  WBM_BATTLE_IRC_ERROR = 1,
  WBM_BATTLE_ERROR = 2,
  WBM_BATTLE_PEER_LEFT = 3,
};

struct WifiBattleMatchSysParam {
  GameData *gameData;
  u32 rule;
  u32 origin;  // 0 the start menu, 1 the field
  u32 partySource;  // 0 the party, 1 the battle box
  u32 freeAtExit;
};
// The pointer takes 8 bytes and the four u32 fields 16, which gives 24, with freeAtExit at 8 + 12
// = 20. With 4-byte pointers the size would be 20 and the build would stop here.
static_assert(sizeof(WifiBattleMatchSysParam) == 24 && offsetof(WifiBattleMatchSysParam, freeAtExit) == 20,
              "the callers' start record");

// The 1544-byte record the two players exchange.
struct WifiBattleMatchLinkPlayer {
  PlayerInfo info;
  u8 zero0[8];
  u32 wins;
  u32 losses;
  u32 zero1;
  u32 rate;
  QMSData greeting;
  u32 cupNo;
  u32 recVersion;
  u32 profileId;
  u32 serverRecordId;
  u32 entryCrc;
  // As long as the signature in WifiBattleMatchNetCheck. WifiBattleMatchLink_CheckSignature tests
  // it against the party in the same record, so the two belong together and a party changed later
  // no longer matches.
  u8 signature[128];
  // A raw image, not a VoskParty object. It starts at byte 212, which divides by 4 but not by 8,
  // so the offset alone gives no 8-byte alignment to a cast pointer.
  u8 party[PARTY_SIZE];
};
// Both machines must agree on these offsets because the record is exchanged as it lies in memory.
// From recVersion at 68, four u32 fields reach 84, and the 128 signature bytes end at 212, where
// the party begins.
static_assert(sizeof(WifiBattleMatchLinkPlayer) == WBM_LINK_PLAYER_SIZE &&
                  offsetof(WifiBattleMatchLinkPlayer, recVersion) == 68 &&
                  offsetof(WifiBattleMatchLinkPlayer, party) == WBM_LINK_PLAYER_HEAD,
              "the match player record");

struct WifiBattleMatchBattleSummary {
  u32 outcome;
  u32 style;
  // The opponent's count comes before the own one here, while WifiBattleMatchSys_CountAlive takes
  // the own pointer first. Both are u8, so swapped arguments would compile unnoticed.
  u8 opponentLeft;
  u8 opponentHp;
  u8 ownLeft;
  u8 spare;
  u32 returnedToMenu;
  u32 ownCheckError;
  u32 partnerCheckError;
};

struct WifiBattleMatchReport {
  u8 bytes[WBM_REPORT_SIZE];
};

struct WifiBattleMatchSysChain;

// Holds what must survive from one step to the next, since each step's parameter block serves that
// step alone. Several link parameter fields are pointers with the names and types of fields here,
// such as serverWait, report and reportValue.
struct WifiBattleMatchSysWork {
  u32 createdGameData;
  WifiBattleMatchSysParam param;
  WifiBattleMatchSysChain *chain;
  u32 mode;
  u32 startType;
  u32 endAfterLogout;
  WifiBattleMatchLinkPlayer *own;
  WifiBattleMatchLinkPlayer *partner;
  VoskParty *ownBattleParty;
  VoskParty *partnerBattleParty;
  VoskParty *ownFullParty;
  VoskParty *partnerFullParty;
  u8 service[WBM_SERVICE_SIZE];
  WifiBattleMatchBattleSummary summary;
  u32 serverWait;
  WifiBattleMatchReport report;
  u32 relogin;
  // Raw bytes; the link step's WBM_ACCOUNT_AT_EXISTS picks out byte 6. The byte arrays from here
  // to matchRecord have sizes that divide by 4, which keeps each of them on a 4-byte boundary.
  u8 account[8];
  u8 serverRecord[WBM_SERVER_RECORD_SIZE];
  // Read by byte offset, not by index: the link header places disconnects at 32, losses at 36,
  // wins at 40 and the report value at 84, all inside the 96 bytes.
  u8 ratingRecord[WBM_RATING_RECORD_SIZE];
  u8 matchRecord[WBM_MATCH_RECORD_SIZE];
  u32 reportValue;
  u32 nameCheck;
};

// The parameter block passes between create and finish as void *, so the compiler cannot check
// that the two functions of a step mean the same struct. Change both when a step's parameter type
// changes.
typedef void *(*WifiBattleMatchSysCreate)(WifiBattleMatchSysChain *chain, HeapID heap, WifiBattleMatchSysWork *work);
typedef BOOL (*WifiBattleMatchSysFinish)(WifiBattleMatchSysChain *chain, void *param, WifiBattleMatchSysWork *work);

struct WifiBattleMatchSysStep {
  s32 overlay;
  PROC_FUNCTIONS *funcs;
  WifiBattleMatchSysCreate create;
  WifiBattleMatchSysFinish finish;
};

struct WifiBattleMatchSysChain {
  QJL_ProcMgr *mgr;
  void *param;
  u16 heap;
  WifiBattleMatchSysWork *work;
  // Held by pointer, so the step table has to live as long as the chain.
  const WifiBattleMatchSysStep *steps;
  u8 count;
  u8 previous;
  u8 next;
  u8 current;
  u8 seq;
  u32 lastResult;
};

// ---- step parameters
struct WifiBattleMatchChampionshipParam {
  GameData *gameData;
  u32 entryMode;
  u32 choice;
  WifiBattleMatchLinkPlayer *own;
  WifiBattleMatchLinkPlayer *partner;
  WifiBattleMatchBattleSummary *summary;
};

struct WifiBattleMatchLinkParam {
  // Takes a WBM_LINK_KIND_ value, not a run mode: a rating match is mode 2 but kind 0, and a free
  // match is mode 3 but kind 1. Mode 3 passed on unchanged would read as WBM_LINK_KIND_QUIT.
  u32 kind;
  // One of the WBM_LINK_RESULT_ values. Logout is 0, so a zeroed block that the step never writes
  // to reads as a logout.
  u32 result;
  WifiBattleMatchSysParam *param;
  u32 startType;
  // Its rows hold free matches by rule and rating matches by rule + 5, so rule 2 is row 2 for a
  // free match and row 7 for a rating match.
  void *rndMatch;
  WifiBattleMatchLinkPlayer *own;
  WifiBattleMatchLinkPlayer *partner;
  void *service;
  u32 *serverWait;
  WifiBattleMatchReport *report;
  u32 *reportValue;
  WifiBattleMatchBattleSummary *summary;
  void *account;
  void *serverRecord;
  void *ratingRecord;
  void *matchRecord;
  u32 *nameCheck;
};

struct WifiBattleMatchListParam {
  Regulation *regulation;
  VoskParty *ownParty;
  u16 *partnerName;
  u8 partnerGender;
  VoskParty *partnerParty;
  GameData *gameData;
  VoskParty *ownBattleParty;
  // WifiBattleMatchListWork holds this struct by value, so a result written only to that copy does
  // not reach the block the step was started with.
  u32 result;
  u32 loadedRegulation;
};

struct WifiBattleMatchExchangeParam {
  WifiBattleMatchSysParam *param;
  u32 live;
  u32 result;
  VoskParty *ownBattleParty;
  VoskParty *partnerBattleParty;
  void *matchRecord;
  u32 *reportValue;
};

struct WifiBattleMatchBattleParam {
  GameData *gameData;
  BtlSetup *setup;
  BattlePlayers *demo;
  // A WBM_BATTLE_ code. Zero means success, so an error has to be written explicitly.
  u32 result;
};

struct WifiBattleMatchResultParam {
  GameData *gameData;
  u32 recordingAllowed;
  u32 zero0;
  u32 show;
  u32 battleKind;
  u32 zero1;
};

// ---- the system process
int WifiBattleMatchSys_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int WifiBattleMatchSys_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int WifiBattleMatchSys_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
extern PROC_FUNCTIONS WIFIBATTLEMATCH_PROC_FUNCTIONS;

// ---- the chain
WifiBattleMatchSysChain *WifiBattleMatchSys_ChainCreate(const WifiBattleMatchSysStep *steps, u32 count,
                                                         WifiBattleMatchSysWork *work, HeapID heap);
// Pass a WBM_STEP_ value: the chain's next field is a u8, in which 256 would become 0, the
// championship step.
void WifiBattleMatchSys_ChainSetNext(WifiBattleMatchSysChain *chain, u32 step);
void WifiBattleMatchSys_ChainEnd(WifiBattleMatchSysChain *chain);
u32 WifiBattleMatchSys_ChainGetPrevious(const WifiBattleMatchSysChain *chain);
BOOL WifiBattleMatchSys_ChainUpdate(WifiBattleMatchSysChain *chain, int *seq, void *param, void *work);
u32 WifiBattleMatchSys_ChainGetResult(const WifiBattleMatchSysChain *chain);
void WifiBattleMatchSys_ChainFree(WifiBattleMatchSysChain *chain);

void WifiBattleMatchSys_AllocPlayers(WifiBattleMatchSysWork *work, HeapID heap);
void WifiBattleMatchSys_FreePlayers(WifiBattleMatchSysWork *work);
void WifiBattleMatchSys_MemClear(void *block, u32 size);
// Serves code that sees only the forward declaration, as in the network header, where sizeof
// cannot be used on the record.
u32 WifiBattleMatchLinkPlayer_GetSize(void);
// The number the demo and the save question are told the battle by.
u32 WifiBattleMatchSys_BattleKindNumber(const WifiBattleMatchSysWork *work);
// The regulation of a competition's tournament entry (mode 0 or 1).
Regulation *WifiBattleMatchSys_CupRegulation(WifiBattleMatchSysWork *work, u32 entry);

// ---- the step functions
void *WifiBattleMatchSys_CreateChampionshipParam(WifiBattleMatchSysChain *chain, HeapID heap, WifiBattleMatchSysWork *work);
// The nine create and finish pairs follow the order of the WBM_STEP_ values, with the Net pair in
// the place of the link step. A new step needs a value, a pair and a higher WBM_STEPS.
BOOL WifiBattleMatchSys_FinishChampionship(WifiBattleMatchSysChain *chain, void *param, WifiBattleMatchSysWork *work);
void *WifiBattleMatchSys_CreateNetParam(WifiBattleMatchSysChain *chain, HeapID heap, WifiBattleMatchSysWork *work);
BOOL WifiBattleMatchSys_FinishNet(WifiBattleMatchSysChain *chain, void *param, WifiBattleMatchSysWork *work);
void *WifiBattleMatchSys_CreateListParam(WifiBattleMatchSysChain *chain, HeapID heap, WifiBattleMatchSysWork *work);
BOOL WifiBattleMatchSys_FinishList(WifiBattleMatchSysChain *chain, void *param, WifiBattleMatchSysWork *work);
void *WifiBattleMatchSys_CreateBattleParam(WifiBattleMatchSysChain *chain, HeapID heap, WifiBattleMatchSysWork *work);
BOOL WifiBattleMatchSys_FinishBattle(WifiBattleMatchSysChain *chain, void *param, WifiBattleMatchSysWork *work);
void *WifiBattleMatchSys_CreateLoginParam(WifiBattleMatchSysChain *chain, HeapID heap, WifiBattleMatchSysWork *work);
BOOL WifiBattleMatchSys_FinishLogin(WifiBattleMatchSysChain *chain, void *param, WifiBattleMatchSysWork *work);
void *WifiBattleMatchSys_CreateExchangeParam(WifiBattleMatchSysChain *chain, HeapID heap, WifiBattleMatchSysWork *work);
BOOL WifiBattleMatchSys_FinishExchange(WifiBattleMatchSysChain *chain, void *param, WifiBattleMatchSysWork *work);
void *WifiBattleMatchSys_CreateResultParam(WifiBattleMatchSysChain *chain, HeapID heap, WifiBattleMatchSysWork *work);
BOOL WifiBattleMatchSys_FinishResult(WifiBattleMatchSysChain *chain, void *param, WifiBattleMatchSysWork *work);
void *WifiBattleMatchSys_CreateLogoutParam(WifiBattleMatchSysChain *chain, HeapID heap, WifiBattleMatchSysWork *work);
BOOL WifiBattleMatchSys_FinishLogout(WifiBattleMatchSysChain *chain, void *param, WifiBattleMatchSysWork *work);
void *WifiBattleMatchSys_CreateReplayParam(WifiBattleMatchSysChain *chain, HeapID heap, WifiBattleMatchSysWork *work);
BOOL WifiBattleMatchSys_FinishReplay(WifiBattleMatchSysChain *chain, void *param, WifiBattleMatchSysWork *work);

// ---- the team exchange
int WifiBattleMatchExchange_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int WifiBattleMatchExchange_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int WifiBattleMatchExchange_Exit(QJL_Proc *proc, int *seq, void *param, void *work);

// ---- the battle step
int WifiBattleMatchSys_BattleProcInit(QJL_Proc *proc, int *seq, void *param, void *work);
int WifiBattleMatchSys_BattleProcMain(QJL_Proc *proc, int *seq, void *param, void *work);
int WifiBattleMatchSys_BattleProcExit(QJL_Proc *proc, int *seq, void *param, void *work);
extern PROC_FUNCTIONS WIFIBATTLEMATCH_BATTLE_PROC_FUNCTIONS;
void WifiBattleMatchSys_CountAlive(const BtlSetup *setup, u8 *own, u8 *opponent);
void WifiBattleMatchSys_GetHpPercents(const BtlSetup *setup, u8 *own, u8 *opponent);
// Reads the battle's setup and summary, so the summary must be filled first and the setup must
// still exist. The 80-byte result has the size of the network layer's battle data,
// WBM_NET_BATTLE_DATA_SIZE.
void WifiBattleMatchSys_BuildReport(WifiBattleMatchReport *report, VoskParty *ownParty, VoskParty *partnerParty,
                                    const WifiBattleMatchLinkPlayer *partner, Regulation *regulation, u32 cupNo,
                                    const BtlSetup *setup, const WifiBattleMatchBattleSummary *summary, u32 mode);

// ---- the steps of other units the chain runs
extern PROC_FUNCTIONS BATTLE_CHAMPIONSHIP_FLOW_PROC_FUNCTIONS;
// Not const, because the funcs field of a step is a pointer to non-const PROC_FUNCTIONS.
extern PROC_FUNCTIONS WIFIBATTLEMATCH_LINK_PROC_FUNCTIONS;
extern PROC_FUNCTIONS WIFIBATTLEMATCH_LIST_PROC_FUNCTIONS;
extern PROC_FUNCTIONS WIFIBATTLEMATCH_EXCHANGE_PROC_FUNCTIONS;

} // namespace QZ_NS
