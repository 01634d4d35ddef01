// The link's command tables: commands 0-21 are the program's own, a
// running feature installs its commands from 22 on.
#include <cstring>

#include "base/machine_mem.h"

#include "f/comm_manager.h"
#include "f/comm_system.h"
#include "f/heap.h"
#include "f/room_link_tables.h"

namespace QZ_NS {

// The table reset is a handshake over commands 13, 14 and 15: acknowledgements are gathered under
// 13, the last one sends 14, and a machine that receives 14 drops its feature table and answers
// 15. Both values are row numbers in sBaseCommands.
enum : int { CMD_TABLE_RESET = 14, CMD_TABLE_RESET_DONE = 15 };

// Null until CommCmd_Init and again after CommCmd_Free. Base commands are still dispatched then,
// so the handlers here test it.
QZ_MACHBSS CommCmd *sCommCmdManager;

int CommPacketSizeOf_NetId(void) { return 1; }
int CommPacketSizeOf_Nothing(void) { return 0; }
int CommPacketSizeOf_Variable(void) { return COMM_SIZE_VARIABLE; }
static int CommPacketSizeOf_Two(void) { return 2; }
static int SizePlayerData(void) { return 104; }
static int SizeTempData(void) { return 70; }

static void CommCmd_RecvTableResetAck(int netId, int, void *, void *) {
  // Both ends of the range are valid ids, so resetAck needs COMM_MACHINES_MAX + 1 entries.
  if (!sCommCmdManager || netId < 0 || netId > COMM_MACHINES_MAX) return;
  sCommCmdManager->resetAck[netId] = 1;
  // Machines that are not connected are passed over. With 0, 1 and 2 connected, flags from 0 and 2
  // stop the loop at n = 1; the one from 1 then sends command 14.
  for (int n = 0; n <= COMM_MACHINES_MAX; n++)
    if (CommSys_IsPlayerConnected(n) && !sCommCmdManager->resetAck[n]) return;
  CommSys_SendDataServer(CMD_TABLE_RESET, nullptr, 0);
}

static void CommCmd_RecvTableReset(int, int, void *, void *) {
  if (sCommCmdManager) {
    // The manager itself stays allocated. Without a table, Row refuses commands from 22 on until
    // CommCmd_Init installs another.
    sCommCmdManager->table = nullptr;
    sCommCmdManager->count = 0;
    sCommCmdManager->context = nullptr;
  }
  CommSys_SendDataFixedSize(CMD_TABLE_RESET_DONE, nullptr);
}

static void CommCmd_RecvTableResetDone(int netId, int, void *, void *) {
  // Clearing the flag makes this machine acknowledge again before the next reset can go out.
  if (sCommCmdManager && netId >= 0 && netId <= COMM_MACHINES_MAX) sCommCmdManager->resetAck[netId] = 0;
}

// A row's position is its command number, so rows must not be moved or dropped. CommCmd_Callback
// ignores a command with a null receiver, and a null size function counts as 0 bytes.
QZ_MACHDATA static CommCmdTable sBaseCommands[COMM_BASE_COMMANDS] = {
    {nullptr, CommPacketSizeOf_Nothing, nullptr},
    {nullptr, CommPacketSizeOf_Nothing, nullptr},
    {CommSys_RecvShutdown, CommPacketSizeOf_Nothing, nullptr},
    {CommInfo_RecvPlayerData, SizePlayerData, nullptr},
    {CommInfo_RecvPlayerDataArray, SizePlayerData, nullptr},
    {CommInfo_FinishReading, CommPacketSizeOf_Nothing, nullptr},
    {CommManager_ValidateConfirmationMessage, CommManager_ConfirmationMessage_sizeof, nullptr},
    {CommManager_ValidateConfirmationResponseMessage, CommManager_ConfirmationMessage_sizeof, nullptr},
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr},
    {CommSys_RecvTransitionRequest, CommPacketSizeOf_NetId, nullptr},
    {CommSys_RecvTransitionOrder, CommPacketSizeOf_NetId, nullptr},
    {CommSys_RecvTransitionDone, CommPacketSizeOf_NetId, nullptr},
    {CommCmd_RecvTableResetAck, CommPacketSizeOf_Nothing, nullptr},
    {CommCmd_RecvTableReset, CommPacketSizeOf_Nothing, nullptr},
    {CommCmd_RecvTableResetDone, CommPacketSizeOf_Nothing, nullptr},
    {CommCmd_16, CommPacketSizeOf_NetId, nullptr},
    {CommCmd_17, CommPacketSizeOf_NetId, nullptr},
    {CommCmd_18, CommPacketSizeOf_Two, nullptr},
    {CommList_Recv, CommPacketSizeOf_Two, nullptr},
    {CommTool_RecvTempData, SizeTempData, nullptr},
    {CommManager_DisconnectWifi, CommPacketSizeOf_Nothing, nullptr},
};

void CommCmd_Init(const CommCmdTable *table, int count, void *context) {
  if (!sCommCmdManager) {
    sCommCmdManager = (CommCmd *)Heap_Alloc(HEAP_COMM, sizeof(CommCmd));
    if (!sCommCmdManager) return;
    std::memset(sCommCmdManager, 0, sizeof *sCommCmdManager);
  }
  // A later call replaces the table in the same manager. Only the pointers are kept, so the rows
  // and the context must outlive their use here.
  sCommCmdManager->table = table;
  sCommCmdManager->count = table && count > 0 ? count : 0;
  sCommCmdManager->context = context;
  std::memset(sCommCmdManager->resetAck, 0, sizeof sCommCmdManager->resetAck);
}

void CommCmd_Free(void) {
  if (sCommCmdManager) Heap_Free(sCommCmdManager);
  sCommCmdManager = nullptr;
}

// The row of a command, or null. A feature command past the installed
// table sets the link's error flag; one with no manager asserts as well.
static const CommCmdTable *Row(int command, bool assertPast) {
  if (command < 0) return nullptr;
  if (command < COMM_BASE_COMMANDS) return &sBaseCommands[command];
  // assertPast is true for size lookups and false for dispatch. When true, both failures assert
  // and set the error; when false, a missing manager only asserts and an entry past the table only
  // sets the error.
  if (!sCommCmdManager) {
    ErrorHandling_AssertFail();
    if (assertPast) CommSys_SetError();
    return nullptr;
  }
  // Command 25 becomes entry 3, which needs a count of at least 4.
  const int entry = command - COMM_BASE_COMMANDS;
  if (!sCommCmdManager->table || entry >= sCommCmdManager->count) {
    if (assertPast) ErrorHandling_AssertFail();
    CommSys_SetError();
    return nullptr;
  }
  return &sCommCmdManager->table[entry];
}

void CommCmd_Callback(int netId, int command, int size, void *data) {
  const CommCmdTable *row = Row(command, false);
  if (!row || !row->recv) return;
  row->recv(netId, size, data, sCommCmdManager ? sCommCmdManager->context : nullptr);
}

int CommCmd_PacketSizeOf(int command) {
  const CommCmdTable *row = Row(command, true);
  // A result of 0 can mean an empty packet or a missing row.
  return row && row->size ? row->size() : 0;
}

// The lookup does not go through Row, so asking about an unknown command neither asserts nor sets
// the error flag.
BOOL CommCmd_HasRecvBuffer(int command) {
  if (command < COMM_BASE_COMMANDS) return command >= 0 && sBaseCommands[command].buffer;
  const int entry = command - COMM_BASE_COMMANDS;
  return sCommCmdManager && sCommCmdManager->table && entry < sCommCmdManager->count &&
         sCommCmdManager->table[entry].buffer;
}

void *CommCmd_GetRecvBuffer(int command, int netId, int size) {
  if (!CommCmd_HasRecvBuffer(command)) return nullptr;
  if (command < COMM_BASE_COMMANDS) return sBaseCommands[command].buffer(netId, nullptr, size);
  return sCommCmdManager->table[command - COMM_BASE_COMMANDS].buffer(netId, sCommCmdManager->context, size);
}

}  // namespace QZ_NS
