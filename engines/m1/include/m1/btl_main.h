// The battle's main record: what one running battle holds, read by the
// setup, client and position services and by the creature containers.
#pragma once
#include "base/qz_types.h"
#include "m1/btl_setup.h"
#include "m1/qms_data.h"
#include "m1/vosk_con.h"

namespace QZ_NS {

// Ties one running battle together: the setup it came from, up to two servers, and per-client
// arrays of clients, trainers and parties that share the client id as their index. Positions reach
// those arrays through posClient, and the step record holds where the battle's sequence stands.
struct BattleClient;
struct BattleServer;
struct BtlField;
struct BtlvCore;
struct PartyVsk;
struct PlayerInfo;
struct QJL_StrBuf;

enum : u32 {
  // Valid positions are 0 to 5, so BTL_POS_NONE is one past the end of posClient and must be
  // tested for before indexing.
  BTL_POSITIONS = 6,
  BTL_POS_NONE = 6,
  BTL_CLIENT_NONE = 4,
  BTL_RESULT_UNDECIDED = 7,
  BTL_MONEY_MAX = 99999,
};

// The main record's flags.
enum : u32 {
  BTLMAIN_COMM_ERROR = 1u << 0,
  BTLMAIN_STOP = 1u << 1,
  BTLMAIN_SCENE_OFF = 1u << 2,
  BTLMAIN_PRIZE_FIXED = 1u << 3,
  BTLMAIN_LOSS_DONE = 1u << 4,
  BTLMAIN_SKIP_BGM_FADE = 1u << 5,
  BTLMAIN_MONEY_DOUBLED = 1u << 6,
  BTLMAIN_VOLUME_HOOKS = 1u << 7,
};

struct BtlClientTrainer {
  PlayerInfo *profile;
  QJL_StrBuf *name;
  u16 trainerClass;
  u16 trainerId;
  u32 aiFlags;
  u16 items[4];
  QMSData firstMessage;
  QMSData secondMessage;
};

struct BtlMainSeq {
  void *step;
  void *followUp;
  void *userData;
  u32 counter;
};

struct BtlMainModule {
  BtlSetup *setup;
  BtlvCore *view;
  BattleServer *server;
  BattleServer *checkServer;
  BattleClient *clients[BTL_CLIENTS];
  BtlClientTrainer trainers[BTL_CLIENTS];
  PlayerInfo *playerProfile;
  u32 textSpeed;
  VoskCon containers[2];
  VoskParty *workingParties[BTL_CLIENTS];
  VoskParty *referenceParties[BTL_CLIENTS];
  VoskParty *spareParty;
  BtlField *fieldCopy;
  PartyVsk *disguiseCreature;
  void *partyExchange;
  void *chatter[BTL_CLIENTS];
  // Three 64-bit words make 24 bytes, the size of the random context that BtlCalc_ResetRand reads.
  u64 seed[3];
  u32 prizeMoney;
  u32 bonusMoney;
  u32 lossMoney;
  u8 escapeRecord[8];
  u16 gameTimeLimit;
  u16 commandTimeLimit;
  u32 result;
  u8 posClient[BTL_POSITIONS];
  BtlMainSeq sequence;
  void *mainLoop;
  u32 linkStep;
  u8 clientCount;
  u8 playerClientID;
  u8 playerBattlePos;
  u8 serverHost;
  u8 multiExchangeCount;
  u8 multiExchangeIndex;
  // BTLMAIN_ bits combined by OR: a stopped battle with a communication error has 1 | 2 = 3.
  u32 flags;
};

} // namespace QZ_NS
