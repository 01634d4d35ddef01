// The battle server beyond what the battle process asks of it: its
// attachments, the adapters it talks through, the recorded chunks a
// checking server reads, the command check, and the beacons it sends. Its
// recording chunks are the recorder's (m2/btl_rec.h).
#pragma once
#include "base/qz_types.h"
#include "m2/btl_rec.h"
#include "m2/heap.h"

namespace QZ_NS {

struct BattleServer;
struct BattleVren;
struct BtlAdapter;
struct BtlClientActions;
struct QJL_StrBuf;

enum : u32 {
  BTL_REPLY_MAX = 64,
};

// Server commands sent to the clients.
enum : u32 {
  SVCMD_START = 1,
  SVCMD_SELECT_ACTION = 3,
  SVCMD_SWITCH_PROMPT = 4,
  SVCMD_CHANGE_END_TURN = 5,
  SVCMD_CHANGE_MID_TURN = 6,
  SVCMD_ASK_ESCAPE = 7,
  SVCMD_SERVER_QUEUE = 8,
  SVCMD_QUIT = 9,
  SVCMD_RECORD = 10,
  SVCMD_END_TRAINER = 11,
  SVCMD_END_FACILITY = 12,
  SVCMD_END_COMM = 13,
  SVCMD_END_WILD_WIN = 14,
  SVCMD_END_WILD_LOSE = 15,
  SVCMD_TIME_UP = 16,
};

// ---- the server
void BattleServer_AttachNetClient(BattleServer *server, u32 mode, void *netHandle, u32 client, u32 positions);
void BattleServer_AttachCmdCheckClient(BattleServer *server, u32 client, u32 positions);
BOOL BattleServer_ReadRecActions(BattleServer *server, const u8 *data, u32 length);
BOOL BattleServer_CheckCmdMismatch(BattleServer *server, u32 chapter, const u8 *data, u32 length);
const BtlClientActions *BattleServer_GetActions(const BattleServer *server);

// ---- beacons
void GameBeaconSys_SendCapture(u16 species, BOOL optionA, BOOL optionB);
void GameBeaconSys_SendNickname(const QJL_StrBuf *name);

} // namespace QZ_NS
