// Fuzz entry of the spin trade's readers of other consoles: the input's
// first byte is the union application's joined set, the second the game's
// player count; the rest is a run of commands (command u16, sender, length
// u16, payload) delivered to the spin trade's rows as the layer does, each
// followed by one frame of the game's steps that read what came in.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/net_command.h"
#include "m2/spin_trade.h"
#include "m2/union_app.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2) return 0;
  static SpinTradeProcWork work;
  static SpinTradeComm comm;
  static SpinTradeMainWork game;
  static SpinTradeReceiptWork receipt;
  static SpinTradeParam param;
  static UnionApp app;
  static u8 recv[SPIN_TRADE_BLOCK_SIZE * SPIN_TRADE_MACHINES];
  static u8 parties[SPIN_TRADE_BLOCK_SIZE * SPIN_TRADE_MACHINES];
  static VoskParty own;
  std::memset(&work, 0, sizeof work);
  std::memset(&comm, 0, sizeof comm);
  std::memset(&game, 0, sizeof game);
  std::memset(&receipt, 0, sizeof receipt);
  std::memset(&param, 0, sizeof param);
  std::memset(&app, 0, sizeof app);
  std::memset(parties, 0, sizeof parties);
  std::memset(&own, 0, sizeof own);
  own.capacity = PARTY_SLOTS;
  app.status.maxMembers = UNION_MEMBERS;
  app.status.joined = data[0];
  app.turnHolder = app.turnSend = UNION_APP_NONE;
  param.app = &app;
  work.param = &param;
  work.comm = &comm;
  work.game = &game;
  work.receipt = &receipt;
  comm.work = &work;
  comm.expected = 2;
  comm.recv = recv;
  comm.parties = parties;
  game.work = &work;
  game.comm = &comm;
  game.party = &own;
  game.players = data[1] % 6;
  receipt.work = &work;
  receipt.comm = &comm;
  receipt.step = 3;
  m2fuzz::ForEachCommand(data, size, 2, [&](u32 command, s32 sender, const u8 *payload, u32 length) {
    if (command >= SPIN_TRADE_COMMAND_BASE && command < SPIN_TRADE_COMMAND_BASE + SPIN_TRADE_COMMANDS)
      m2fuzz::DeliverCommand(sSpinTradeCommands[command - SPIN_TRADE_COMMAND_BASE], &comm, sender, payload, length);
    // What the game makes of it: the disc and eggs from the state, the
    // front egg, the checks of the blocks and the exchange.
    SpinTradeMain_UpdateDisc(&game);
    SpinTradeMain_UpdateObjects(&game);
    game.frontEgg = SpinTradeMain_FindFrontEgg(&game);
    SpinTradeMain_AnyPartyHasBadEgg(&game);
    SpinTradeMain_TradeEgg(&game, game.eggs[game.frontEgg].owner);
    SpinTradeMain_RunTasks(&game);
  });
  return 0;
}
