// The setup sequences of a battle on one machine (single, double, triple,
// rotation, multi), the per-client trainer data, the recorded voices and the
// chapter skip of a recorded playback.
#include "m2/btl_main.h"

#include <cstring>

#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/game_data.h"
#include "m2/player_info.h"
#include "m2/snd_mic.h"
#include "m2/strbuf.h"
#include "m2/trainer_data.h"

namespace QZ_NS {

// Builds a battle that runs wholly on one machine, and takes it down again. The setup entries
// describe the field, as a client for each position and a position count for each client, and pass
// that to SetupAlone, which creates parties, containers, trainers, server, clients and view in one
// call. The order matters: the player's client ID is set before set-up slots are looked up, and
// the server starts after its clients are attached. The chapter skip refills the containers and
// makes a new view around the same clients and server.
enum : u32 {
  CLIENT_KIND_PLAYER = 0,
  CLIENT_KIND_OTHER = 1,
  VERSION_MORVANE2 = 23,
  VERSION_LUNVANE2 = 22,
  CLASS_OTHER_EDITION = 182,
  COMM_NAME_CHARS = 32,
};

static BtlMainWork *Work(void *work) { return (BtlMainWork *)work; }
static BOOL Competitor(const BtlSetup *setup) { return setup->battleType == BTL_KIND_COMM; }

// ---------------------------------------------------------------- trainer data

void TrainerData_SetFromSetup(BtlTrainerData *data, const TrainerBattleSetup *record) {
  // A null player info marks the client as a non-player trainer; IsClientNPCTrainer tests just
  // this.
  data->playerInfo = nullptr;
  if (!record) {
    data->trainerId = 0;
    data->trainerClass = 0;
    data->name = nullptr;
    std::memset(data->items, 0, sizeof data->items);
    std::memset(&data->winMsg, 0, sizeof data->winMsg);
    std::memset(&data->loseMsg, 0, sizeof data->loseMsg);
    return;
  }
  data->trainerId = (u16)record->trainerId;
  data->trainerClass = (u16)record->trainerClass;
  data->name = record->name ? QJL_StrBufClone(record->name, BTL_HEAP_SYSTEM) : nullptr;
  data->aiFlags = record->aiFlags;
  for (u32 i = 0; i < 4; i++) data->items[i] = record->items[i];
  std::memcpy(&data->winMsg, record->sentences[0], sizeof data->winMsg);
  std::memcpy(&data->loseMsg, record->sentences[1], sizeof data->loseMsg);
}

// Takes a private copy of the player info, so a later change to it, such as the one HideName
// makes, leaves the caller's info as it was.
void TrainerData_SetFromPlayer(BtlTrainerData *data, HeapID heap, const PlayerInfo *info) {
  data->playerInfo = PlayerInfo_Create(heap);
  PlayerInfo_Copy(info, data->playerInfo);
  data->trainerId = 0;
  const u32 sex = info->sex & 1;
  const u32 version = info->version;
  // Versions 22 and 23 give class 0 or 1 by sex; another version gives 182 + 0 = 182 or 182 + 1 =
  // 183.
  data->trainerClass = (u16)(version == VERSION_MORVANE2 || version == VERSION_LUNVANE2 ? sex : CLASS_OTHER_EDITION + sex);
  data->name = copyTrainerNameToNewStrbuf(info, BTL_HEAP_SYSTEM);
  std::memset(&data->winMsg, 0, sizeof data->winMsg);
  std::memset(&data->loseMsg, 0, sizeof data->loseMsg);
}

// The record was checked on arrival: its name length fits its characters.
void TrainerData_SetFromComm(BtlTrainerData *data, const BtlNetTrainer *record) {
  data->playerInfo = nullptr;
  data->trainerId = (u16)record->trainerId;
  data->trainerClass = (u16)record->trainerClass;
  data->aiFlags = record->aiFlags;
  for (u32 i = 0; i < 4; i++) data->items[i] = record->items[i];
  std::memcpy(&data->winMsg, record->sentences[0], sizeof data->winMsg);
  std::memcpy(&data->loseMsg, record->sentences[1], sizeof data->loseMsg);
  // The name ends at its length or its first terminator; a full 32
  // characters still leave room for the terminator.
  u16 chars[COMM_NAME_CHARS + 1];
  u32 n = record->nameLength;
  if (n > sizeof record->name / sizeof record->name[0]) n = 0;
  std::memcpy(chars, record->name, n * sizeof chars[0]);
  // Setting n to i also ends the loop: with length 5 and a terminator at index 2, n becomes 2 and
  // the next test, 3 < 2, fails.
  for (u32 i = 0; i < n; i++)
    if (chars[i] == QJL_StrBufGetTerminator()) n = i;
  chars[n] = QJL_StrBufGetTerminator();
  data->name = QJL_StrBufCreate(COMM_NAME_CHARS + 1, BTL_HEAP_SYSTEM);
  QJL_StrBufCopyString(data->name, chars, n + 1);
}

void BtlMain_SetupClientTrainer(BtlMainWork *work, u32 client) {
  BtlSetup *setup = work->setup;
  const u32 slot = ClientIDToSetupIndex(work->playerClientId, client);
  const TrainerBattleSetup *record = setup->trainers[slot];
  // A record with a non-zero ID wins over a player info in the same slot; with neither, the null
  // record gives an empty trainer.
  if (record && record->trainerId) TrainerData_SetFromSetup(&work->trainers[client], record);
  else if (setup->playerInfos[slot]) TrainerData_SetFromPlayer(&work->trainers[client], work->heapId, setup->playerInfos[slot]);
  else TrainerData_SetFromSetup(&work->trainers[client], nullptr);
}

void BtlMain_SetupTrainers(BtlMainWork *work, BtlSetup *setup) {
  // In a playback the player may be any of the clients, so each one's slot is looked up. Otherwise
  // the player is client 0 and the indices below are used directly.
  if (setup->recPlay) {
    for (u32 c = 0; c < BTL_CLIENTS; c++)
      if (DoesClientExist(work, c)) BtlMain_SetupClientTrainer(work, c);
    return;
  }
  if (work->playerInfo) TrainerData_SetFromPlayer(&work->trainers[0], work->heapId, work->playerInfo);
  TrainerData_SetFromSetup(&work->trainers[1], setup->trainers[1]);
  if (setup->multiMode) {
    // A multi battle can leave a client out: mode 4 has no client 2 and mode 5 no client 3.
    if (DoesClientExist(work, 2)) TrainerData_SetFromSetup(&work->trainers[2], setup->trainers[2]);
    if (DoesClientExist(work, 3)) TrainerData_SetFromSetup(&work->trainers[3], setup->trainers[3]);
  }
}

// ---------------------------------------------------------------- recorded voices

u32 GetClientChatterEffect(BtlMainWork *work, u32 client) {
  if (client >= BTL_CLIENTS) return 0;
  if (work->setup->recPlay) return work->setup->chatterEffect[client];
  if (work->chatter[client] && doesTislouthExist(work->chatter[client]))
    return TriarVoice_GetChatterEffect(work->chatter[client]);
  return 0;
}

void BtlMain_SetupPlayerAndParties(BtlMainWork *work, BtlSetup *setup) {
  // The mask keeps the ID within 0 to 3, so a net ID of 6 gives client 2. It is set first because
  // the position lookup and the slot conversions below take it.
  work->playerClientId = setup->netId & 3;
  work->playerPos = (u8)GetClientBattlePos(work, work->playerClientId, 0);
  BtlMain_LoadSetupParties(work, setup);
  if (setup->recPlay) {
    u8 was[BTL_CLIENTS];
    // The values go from client order to slot order. Without the copy, a swap of clients 0 and 1
    // would overwrite slot 1 before client 1's value was read.
    std::memcpy(was, setup->chatterEffect, sizeof was);
    for (u32 i = 0; i < BTL_CLIENTS; i++) setup->chatterEffect[ClientIDToSetupIndex(work->playerClientId, i)] = was[i];
    return;
  }
  if (setup->gameData) {
    work->chatter[0] = allocTislouthChatterBlk(work->heapId);
    moveChatter(work->chatter[0], getChatterBlockAddress(GameData_GetSaveControl(setup->gameData)));
  }
  setup->chatterEffect[0] = (u8)GetClientChatterEffect(work, 0);
}

void BtlMain_SetupRecReader(BtlMainWork *work, BtlSetup *setup) {
  // A recording longer than the set-up's buffer is read as empty.
  const u32 length = setup->recLength <= BTL_REC_BUFFER ? setup->recLength : 0;
  BtlRecReader_Init(&work->recReader, setup->recBuffer, length);
  for (u32 c = 0; c < BTL_CLIENTS; c++)
    if (work->clients[c]) BattleClient_SetRecPlayData(work->clients[c], &work->recReader);
}

// A playback is watched from the player's recorded client, another battle from client 0. That
// client has to exist by now; without it no view is made.
void BtlMain_CreateViewCore(BtlMainWork *work, BtlSetup *setup, BOOL comm) {
  const u32 viewClient = setup->recPlay ? work->playerClientId : 0;
  BattleClient *client = work->clients[viewClient];
  if (!client) return;
  work->viewCore = BtlvCore_Create(work, client, &work->clientCon, comm, BTL_HEAP_VIEW);
  BattleClient_SetViewCore(client, work->viewCore);
}

// ---------------------------------------------------------------- the sequences

// One call builds the whole battle: positions, parties, both containers,
// trainers, server, clients, view, and starts the server.
static int SetupAlone(BtlMainWork *work, const u8 *positions, u32 clientCount, const u8 *posCounts) {
  BtlSetup *setup = work->setup;
  BtlMain_SetPositions(work, positions, clientCount);
  BtlMain_SetupPlayerAndParties(work, setup);
  // Client side and server side each get a container of their own, holding a party for every
  // existing client; the last argument, 0 or 1, tells them apart.
  VoskCon_Init(&work->clientCon, work, 0);
  for (u32 c = 0; c < BTL_CLIENTS; c++)
    if (DoesClientExist(work, c)) VoskCon_CreateClientParty(&work->clientCon, work, c);
  VoskCon_Init(&work->serverCon, work, 1);
  for (u32 c = 0; c < BTL_CLIENTS; c++)
    if (DoesClientExist(work, c)) VoskCon_CreateClientParty(&work->serverCon, work, c);
  BtlMain_SetupTrainers(work, setup);
  const BOOL competitor = Competitor(setup);
  work->server = BattleServer_Create(work, &work->randomContext, &work->serverCon, competitor, work->heapId);
  work->serverFlag = 1;
  // Clients missing from the layout are not created, which is why the later loops test the
  // pointer.
  for (u32 c = 0; c < BTL_CLIENTS; c++) {
    if (!DoesClientExist(work, c)) continue;
    work->clients[c] = BattleClient_Create(work, &work->clientCon, 0, setup->netHandle, c, posCounts[c],
                                           c == 0 ? CLIENT_KIND_PLAYER : CLIENT_KIND_OTHER, competitor, setup->recPlay,
                                           &work->randomContext, BTL_HEAP_SYSTEM);
  }
  if (setup->recPlay) BtlMain_SetupRecReader(work, setup);
  BtlMain_CreateViewCore(work, setup, competitor);
  for (u32 c = 0; c < BTL_CLIENTS; c++)
    if (work->clients[c])
      BattleServer_AttachClient(work->server, BattleClient_GetAdapter(work->clients[c]), c, posCounts[c]);
  // The server starts once every created client is attached through its adapter.
  BattleServer_Start(work->server);
  work->mainLoop = BtlMain_MainLoopAlone;
  return 1;
}

static const u8 NONE = BTL_CLIENT_NONE;

int BtlMain_SetupAloneSingle(int *, void *work) {
  // The index is a battle position and the value is the client that holds it: client 0 has
  // position 0, client 1 has position 1. The counts say the same by client ID.
  const u8 pos[BTL_POSITIONS] = {0, 1, NONE, NONE, NONE, NONE}, counts[BTL_CLIENTS] = {1, 1, 0, 0};
  return SetupAlone(Work(work), pos, 2, counts);
}

int BtlMain_SetupAloneDouble(int *, void *work) {
  const u8 pos[BTL_POSITIONS] = {0, 1, 0, 1, NONE, NONE}, counts[BTL_CLIENTS] = {2, 2, 0, 0};
  return SetupAlone(Work(work), pos, 2, counts);
}

int BtlMain_SetupAloneTriple(int *, void *work) {
  const u8 pos[BTL_POSITIONS] = {0, 1, 0, 1, 0, 1}, counts[BTL_CLIENTS] = {3, 3, 0, 0};
  return SetupAlone(Work(work), pos, 2, counts);
}

// Each side has three positions, but a client is attached with one.
int BtlMain_SetupAloneRotation(int *, void *work) {
  const u8 pos[BTL_POSITIONS] = {0, 1, 0, 1, 0, 1}, counts[BTL_CLIENTS] = {1, 1, 0, 0};
  return SetupAlone(Work(work), pos, 2, counts);
}

int BtlMain_SetupAloneMulti(int *, void *workp) {
  BtlMainWork *work = Work(workp);
  const u32 mode = work->setup->multiMode;
  if (mode == 4) {
    // Client 0 holds positions 0 and 2 against clients 1 and 3. Client 2 is absent, so the client
    // count is 3.
    const u8 pos[BTL_POSITIONS] = {0, 1, 0, 3, NONE, NONE}, counts[BTL_CLIENTS] = {2, 1, 0, 1};
    return SetupAlone(work, pos, 3, counts);
  }
  if (mode == 5) {
    // The mirror case: clients 0 and 2 have one position each and client 1 holds positions 1 and
    // 3.
    const u8 pos[BTL_POSITIONS] = {0, 1, 2, 1, NONE, NONE}, counts[BTL_CLIENTS] = {1, 2, 1, 0};
    return SetupAlone(work, pos, 3, counts);
  }
  const u8 pos[BTL_POSITIONS] = {0, 1, 2, 3, NONE, NONE}, counts[BTL_CLIENTS] = {1, 1, 1, 1};
  return SetupAlone(work, pos, 4, counts);
}

int BtlMain_Cleanup(int *, void *workp) {
  BtlMainWork *work = Work(workp);
  // The view goes first, as it was created on a client and the client container. Nulling each
  // pointer lets a second call pass over what is gone.
  if (work->viewCore) BtlvCore_Delete(work->viewCore);
  work->viewCore = nullptr;
  for (u32 c = 0; c < BTL_CLIENTS; c++) {
    if (work->clients[c]) BattleClient_Delete(work->clients[c]);
    work->clients[c] = nullptr;
  }
  VoskCon_Clear(&work->clientCon);
  VoskCon_Clear(&work->serverCon);
  if (work->server) BattleServer_Delete(work->server);
  // A machine that joined a network battle without running its server holds this command-check
  // server instead.
  if (work->cmdCheckServer) BattleServer_Delete(work->cmdCheckServer);
  work->server = work->cmdCheckServer = nullptr;
  return 1;
}

// ---------------------------------------------------------------- chapter skip

void BtlMain_StartRecSkip(BtlMainWork *work, u32 chapter) {
  // The battle starts over: the random context is reset and the parties are loaded again before
  // the containers are refilled.
  BtlCalc_ResetRand(&work->randomContext);
  BtlMain_LoadSetupParties(work, work->setup);
  VoskCon_Clear(&work->serverCon);
  VoskCon_Clear(&work->clientCon);
  for (u32 c = 0; c < BTL_CLIENTS; c++) {
    if (!DoesClientExist(work, c)) continue;
    VoskCon_CreateClientParty(&work->serverCon, work, c);
    VoskCon_CreateClientParty(&work->clientCon, work, c);
    if (work->clients[c]) BattleClient_StartChapterSkip(work->clients[c], chapter);
  }
  if (work->viewCore) BtlvCore_Delete(work->viewCore);
  work->viewCore = nullptr;
  // The old view is gone before the graphics are reset, and the new one is made afterwards on the
  // same heap.
  BtlvCore_ResetGraphics(BTL_HEAP_VIEW);
  BattleClient *client = work->clients[work->playerClientId];
  if (client) {
    work->viewCore = BtlvCore_Create(work, client, &work->clientCon, Competitor(work->setup), BTL_HEAP_VIEW);
    BattleClient_SetViewCore(client, work->viewCore);
  }
  // The server object is kept and only started again, once parties and clients are ready.
  if (work->server) BattleServer_Start(work->server);
}

void BtlMain_EndRecSkip(BtlMainWork *work) {
  for (u32 c = 0; c < BTL_CLIENTS; c++)
    if (work->clients[c] && DoesClientExist(work, c)) BattleClient_EndChapterSkip(work->clients[c]);
}

} // namespace QZ_NS
