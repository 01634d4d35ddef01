// Fuzz entry of the packets a battle client receives: the input is one
// server command packet, handed to a single battle's player client as the
// server's adapter command, and the client's command loop runs over it until
// it has replied, every command applied to the client's two creatures and its field.
#include <cstdint>
#include <cstring>

#include "host/asset.h"
#include "m2_fuzz.h"
#include "m2/btl_adapter.h"
#include "m2/btl_client.h"
#include "m2/btl_field.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/vsk.h"

using namespace QZ_NS;

namespace {

// The command formats as the kit gives them: the low nibble the argument
// count, the whole byte the encoding, 0 a message.
const u8 kFormats[128] = {
    32, 18, 18, 1, 3, 32, 2, 3, 3, 83, 83, 32, 32, 32, 32, 83,
    1, 18, 4, 32, 32, 83, 32, 18, 38, 2, 2, 2, 32, 32, 18, 32,
    1, 34, 2, 1, 1, 3, 32, 18, 1, 2, 1, 32, 2, 38, 1, 1,
    52, 2, 67, 19, 1, 2, 1, 83, 83, 1, 32, 2, 18, 20, 7, 2,
    1, 1, 1, 2, 3, 34, 32, 32, 2, 32, 84, 32, 17, 18, 67, 2,
    20, 1, 1, 32, 67, 17, 32, 1, 1, 18, 0, 0, 0, 0, 32, 32,
    32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32,
    32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32,
};
// The command of each handler row, in the program's row order.
const u32 kCommands[BTL_CLIENT_SERVER_CMDS] = {
    90, 92, 91, 93, 89, 48, 49, 50, 51, 52, 53, 54, 57, 58, 59, 60, 61, 55, 56, 62, 63, 64, 65, 66,
    87, 88, 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 21,
    23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46,
    47, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86,
};
const u32 kEVParams[6] = {13, 14, 15, 16, 17, 18};

void FillTables() {
  u32 size = 0;
  if (void *t = PORT_AssetTestFind(QZ_GAME_CODE, "btl_server_cmd_sCmdFormats", &size))
    std::memcpy(t, kFormats, size < sizeof kFormats ? size : sizeof kFormats);
  if (u8 *rows = (u8 *)PORT_AssetTestFind(QZ_GAME_CODE, "btl_client_cmd_sServerCmdTable", &size)) {
    const u32 stride = size / BTL_CLIENT_SERVER_CMDS;
    for (u32 i = 0; i < BTL_CLIENT_SERVER_CMDS && stride >= 4; i++) std::memcpy(rows + i * stride, &kCommands[i], 4);
  }
  if (void *t = PORT_AssetTestFind(QZ_GAME_CODE, "btl_client_cmd_sEVParams", &size))
    std::memcpy(t, kEVParams, size < sizeof kEVParams ? size : sizeof kEVParams);
  if (u8 *rows = (u8 *)PORT_AssetTestFind(QZ_GAME_CODE, "btl_client_sCmdProcTable", &size)) {
    const u32 stride = size / BTL_CLIENT_CMD_PROCS, serverCmdRow = 7;
    const u32 command = ACMD_SERVER_CMD;
    if (stride >= 4) std::memcpy(rows + serverCmdRow * stride, &command, 4);
  }
}

struct Battle {
  BtlSetup setup;
  BtlMainWork work;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > BTL_ADAPTER_DATA_MAX) size = BTL_ADAPTER_DATA_MAX;
  m2fuzz::ScratchArchive();
  m2fuzz::Heaps();
  m2fuzz::GameFrame();
  FillTables();
  static Battle battle;
  battle = Battle{};
  BtlMainWork *work = &battle.work;
  work->setup = &battle.setup;
  battle.setup.battleType = BTL_KIND_TRAINER;
  const u8 clients[BTL_POSITIONS] = {0, 1, 4, 4, 4, 4};
  BtlMain_SetPositions(work, clients, 2);
  VoskCon_Init(&work->clientCon, work, 0);
  work->battleField = BtlField_Create(0);
  PartyVsk *sources[2] = {};
  for (u32 c = 0; c < 2; c++) {
    m2fuzz::UntilStopped([&] {
      sources[c] = VoskParty_NewVsk(1, 20, 1, 0, 0, 0);
      BattleVren *v = BattleVren_Create(sources[c], (u8)(c * 6), 0);
      work->clientCon.vrens[c * 6] = v;
      AddBattleVrenToParty(&work->clientCon.parties[c], v);
    });
  }
  BtlAdapter_InitSystem(0);
  const MATHRandContext32 random{1, 2, 3};
  BattleClient *client =
      BattleClient_Create(work, &work->clientCon, 0, nullptr, 0, 1, CLIENT_KIND_PLAYER, FALSE, TRUE, &random, 0);
  BtlAdapter *adapter = BattleClient_GetAdapter(client);
  BtlAdapter_SetCmd(adapter, ACMD_SERVER_CMD, data, (u32)size);
  // Every handler finishes at once without a view: a frame cap stands in for
  // a loop that would never reply.
  for (u32 frame = 0; frame < 4 && !BtlAdapter_WaitCmd(adapter); frame++)
    m2fuzz::UntilStopped([&] { BattleClient_Main(client); });
  BattleClient_Delete(client);
  BtlField_Delete(work->battleField);
  BtlAdapter_QuitSystem();
  return 0;
}
