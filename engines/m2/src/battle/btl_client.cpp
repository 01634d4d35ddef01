// The battle client's core: creation, the main step that takes each adapter
// command, runs its procedure and hands the reply back, and the client's
// queries. Every command gets at least the dummy reply, so the server never
// waits on a client that has nothing to say.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/btl_adapter.h"
#include "m2/btl_client.h"
#include "m2/btl_field.h"
#include "m2/btl_server.h"
#include "m2/btl_services.h"
#include "m2/btlv_core_ops.h"
#include "m2/btlv_effect.h"
#include "m2/btlv_timer.h"
#include "m2/snd.h"
#include "m2/tr_ai.h"
#include "m2/vosk_voice.h"

namespace QZ_NS {

namespace {
// These are the values of mainStep. A usual command goes from idle through run to reply and back
// to idle; quit commands, playback skips and a refused lock take the other steps.
enum : u8 {
  MAIN_IDLE = 0,
  MAIN_RUN = 1,
  MAIN_REPLY = 2,
  MAIN_QUIT_REPLY = 3,
  MAIN_PLAYBACK_QUIT = 4,
  MAIN_SKIP_RESTART = 5,
  MAIN_WAIT_QUIT = 6,
};
enum : u32 { PLAYBACK_MUTED_PLAYERS = 62 };
} // namespace

// The adapter commands: the id and lock flag from the ROM, the procedure of
// each client kind from the program.
struct CmdProcRow {
  u32 command;
  u32 lock;
  // Indexed by client kind. A null entry means that kind has nothing to do for the command and
  // answers with the dummy reply.
  BtlClientCmdProc procs[CLIENT_KINDS];
};

// The zero ids and locks are placeholders for the ROM values, so the rows must stay in the asset's
// order or procedures end up under the wrong commands.
QZ_MACHDATA static CmdProcRow sCmdProcTable[BTL_CLIENT_CMD_PROCS] = {
    {0, 0, {BattleClient_SetupView, nullptr, BattleClient_RecPlaySetupView}},
    {0, 0, {BattleClient_PlayerSelectRotation, BattleClient_AISelectRotation, BattleClient_RecPlaySelectRotation}},
    {0, 0, {BattleClient_PlayerSelectAction, AISelectAction, RecPlaySelectAction}},
    {0, 0, {BattleClient_PlayerConfirmUseNextVosk, nullptr, nullptr}},
    {0, 0, {BattleClient_PlayerSelectChangeVoskFainted, AISelectChangeVosk, BattleClient_RecPlaySelectChangeVosk}},
    {0, 0, {BattleClient_PlayerSelectChangeVoskMidTurn, AISelectChangeVosk, BattleClient_RecPlaySelectChangeVosk}},
    {0, 0, {BattleClient_PlayerConfirmShiftSwitch, nullptr, BattleClient_RecPlaySelectChangeVosk}},
    {0, 0, {BattleClient_ServerCmdLoop, nullptr, BattleClient_RecPlayServerCmdLoop}},
    {0, 0, {BattleClient_StoreRecordData, nullptr, nullptr}},
    {0, 0, {BattleClient_ExitTrainerBattle, nullptr, BattleClient_RecPlayExitTrainerBattle}},
    {0, 0, {BattleClient_ExitFacilityBattle, nullptr, BattleClient_RecPlayExitFacilityBattle}},
    {0, 0, {BattleClient_ExitWildBattleWin, nullptr, nullptr}},
    {0, 0, {BattleClient_ExitWildBattleLose, nullptr, nullptr}},
    {0, 0, {BattleClient_ExitCommBattle, nullptr, BattleClient_RecPlayExitCommBattle}},
    {0, 0, {BattleClient_ShowTimeUpMsg, nullptr, nullptr}},
};
// The layout string describes one row, two words and three pointers, and has to change together
// with CmdProcRow.
QZ_ASSET(QZ_GAME_CODE, "btl_client_sCmdProcTable", sCmdProcTable, "u32*2,ptr*3")

QZ_MACHBSS static BtlClientRecvHook sRecvHook;  // a test's view of what client 0 receives

void BattleClient_SetRecvHook(BtlClientRecvHook hook) { sRecvHook = hook; }

// Builds a client from settings brought into range, then attaches the AI machine or the recorder
// that its kind needs. The view core is not set here; BattleClient_SetViewCore supplies it later.
BattleClient *BattleClient_Create(BtlMainWork *mainModule, VoskCon *container, u32 commMode, void *, u32 client,
                                  u32 positions, u32 kind, BOOL bagMode, BOOL aiOff,
                                  const MATHRandContext32 *random, HeapID heap) {
  BattleClient *c = (BattleClient *)QJL_HeapAlloc(heap, sizeof(BattleClient), TRUE);
  c->packet = (BtlServerCmdQueue *)QJL_HeapAlloc(heap, sizeof(BtlServerCmdQueue), TRUE);
  const u32 id = client < BTL_CLIENTS ? client : 0;
  // Just a player client in a communication battle talks over the network; AI and playback clients
  // always use the local adapter.
  c->adapter = BtlAdapter_Create(c, id, commMode && kind == CLIENT_KIND_PLAYER ? BTL_ADAPTER_NETWORK : BTL_ADAPTER_LOCAL,
                                 heap);
  c->mainModule = mainModule;
  c->container = container;
  c->party = GetPartyData(container, id);
  c->clientId = (u8)id;
  // Held between 1 and BTL_CLIENT_ACTIONS, so a count of 0 becomes 1.
  c->positions = (u8)(positions == 0 ? 1 : positions < BTL_CLIENT_ACTIONS ? positions : BTL_CLIENT_ACTIONS);
  // An unknown kind becomes an AI client, which keeps the kind usable as an index into the
  // procedure table.
  c->kind = (u8)(kind < CLIENT_KINDS ? kind : (u32)CLIENT_KIND_AI);
  c->bagMode = bagMode ? 1 : 0;
  c->heapId = (u16)heap;
  c->promptIndex = 255;
  BattleClient_SetMainProc(c, BattleClient_MainProcNormal);
  c->field = GetBtlField(mainModule);
  BtlClientIDList_Init(&c->clientIds);
  RecPlayer_Init(&c->recPlayer);
  c->studio.scene = -1;
  c->studio.pendingField = -1;
  // This reads mainModule and clientId from the client, so it has to come after both are stored.
  BattleClient_LoadAIItems(c);
  if (random) c->aiRandom = *random;
  std::memset(c->aiReserved, 255, sizeof c->aiReserved);
  if (c->kind == CLIENT_KIND_AI && !aiOff)
    c->aiMachine = TrAI_CreateVM(mainModule, GetServerFlow(mainModule), container, GetClientAIFlags(mainModule, id), heap);
  if (c->kind == CLIENT_KIND_PLAYER && IsRecordingEnabled(mainModule))
    c->recorder = BtlRecorder_Create(heap, GetStudioMode(mainModule));
  return c;
}

// Frees what creation made, with the client's own block last because the others are reached
// through it. The party, field, container and view core are merely referenced and are not freed
// here.
void BattleClient_Delete(BattleClient *client) {
  if (!client) return;
  Studio_FreeChoiceStrBufs(&client->studio);
  if (client->recorder) BtlRecorder_Delete(client->recorder);
  if (client->aiMachine) TrAI_DeleteVM(client->aiMachine);
  QJL_HeapFree(client->packet);
  BtlAdapter_Delete(client->adapter);
  QJL_HeapFree(client);
}

// TRUE means the client has finished for good; FALSE asks for another call next frame.
BOOL BattleClient_Main(BattleClient *client) { return client->mainProc(client); }

void BattleClient_SetMainProc(BattleClient *client, BtlClientMainProc proc) {
  client->mainProc = proc;
  // A new procedure starts from idle, so it can't pick up a step left by the one before.
  client->mainStep = MAIN_IDLE;
}

void BattleClient_SetDummyReturnData(BattleClient *client) {
  client->dummyReply = 0;
  // The reply points into the client itself, so it stays valid while the adapter is being offered
  // it.
  client->replyData = &client->dummyReply;
  client->replyLength = sizeof client->dummyReply;
}

void BattleClient_SetReturnData(BattleClient *client, const void *data, u32 length) {
  // Just the pointer is kept, and the reply may be offered over several frames, so the data must
  // outlive the procedure that set it.
  client->replyData = data;
  client->replyLength = length;
}

BtlClientCmdProc BattleClient_GetCmdProc(const BattleClient *client, u32 command, BOOL *lock) {
  *lock = FALSE;
  for (const CmdProcRow &row : sCmdProcTable) {
    // The lock comes from the matching row even if this kind has no procedure. A command not in
    // the table gives a null procedure and no lock.
    if (row.command != command) continue;
    *lock = row.lock != 0;
    return client->kind < CLIENT_KINDS ? row.procs[client->kind] : nullptr;
  }
  return nullptr;
}

namespace {

BOOL ForceQuit(const BattleClient *client) { return (client->flags & CLIENTFLAG_FORCE_QUIT) != 0; }

BOOL Finish(BattleClient *client) {
  client->mainStep = BTL_CLIENT_MAIN_DONE;
  return TRUE;
}

// FALSE means the reply was not taken; the caller stays in its step and offers the same data
// again.
BOOL Offer(BattleClient *client) {
  return PortSweep_Send(client, client->adapter, client->replyData, client->replyLength);
}

// Step 0: the received command decides the next step.
void TakeCommand(BattleClient *client) {
  const u32 command = BtlAdapter_GetRecvCmd(client->adapter);
  // A playback that timed out or was canceled, with no command waiting, returns here before the
  // force-quit flag is looked at.
  if (client->kind == CLIENT_KIND_RECPLAY && command == ACMD_NOTHING &&
      (client->flags & (CLIENTFLAG_REC_TIME_UP | CLIENTFLAG_REC_CANCELED)))
    return;
  // Set before any procedure runs, so one that never calls BattleClient_SetReturnData still has a
  // reply to send.
  BattleClient_SetDummyReturnData(client);
  if (command == ACMD_NOTHING) {
    // While idle, a forced quit takes effect only when no command is waiting.
    if (ForceQuit(client)) Finish(client);
    return;
  }
  const void *data = nullptr;
  const u32 length = BtlAdapter_GetRecvData(client->adapter, &data);
  // The hook sees each received command, quit included, before the client acts on it.
  if (sRecvHook) sRecvHook(client->clientId, command, data, length);
  if (command == ACMD_QUIT) {
    // Only the bytes that came: a short block leaves the rest of the list as it was.
    const u32 n = length < sizeof client->clientIds ? length : (u32)sizeof client->clientIds;
    if (data && n) std::memcpy(&client->clientIds, data, n);
    client->procStep = 0;
    client->mainStep = MAIN_QUIT_REPLY;
    return;
  }
  BOOL lock = FALSE;
  client->proc = BattleClient_GetCmdProc(client, command, &lock);
  // A command without the lock flag releases the playback lock, and one with it must obtain the
  // lock first. If that fails, the procedure is not started and the client waits for the
  // playback's quit to complete.
  if (!lock) RecPlayer_Unlock(&client->recPlayer);
  else if (!RecPlayer_TryLock(&client->recPlayer)) {
    client->mainStep = MAIN_WAIT_QUIT;
    return;
  }
  // Procedures count their progress from 0 in procStep, so it is reset for each command.
  client->procStep = 0;
  client->mainStep = client->proc ? MAIN_RUN : MAIN_REPLY;
}

} // namespace

BOOL BattleClient_MainProcNormal(BattleClient *client) {
  // Runs once per call, ahead of the steps, so they see the playback's current quit state.
  RecPlayer_Update(client, &client->recPlayer);
  // Steps that finish go on to the next in the same call, so a command whose
  // procedure is done at once is answered in the frame it came.
  for (u32 guard = 0; guard < 8; guard++) {
    const u8 before = client->mainStep;
    switch (client->mainStep) {
    case MAIN_IDLE: TakeCommand(client); break;
    case MAIN_RUN:
      // An unfinished procedure leaves mainStep unchanged, which ends the loop; the next call
      // resumes it at the saved procStep.
      if (!client->proc(client, &client->procStep)) break;
      // A forced quit after the procedure ends the client without sending its reply.
      if (ForceQuit(client)) return Finish(client);
      client->mainStep = RecPlayer_IsQuitDone(&client->recPlayer) ? MAIN_PLAYBACK_QUIT : MAIN_REPLY;
      break;
    case MAIN_REPLY:
      if (Offer(client)) {
        // Returns right after the reply instead of looping, so the next command is read in a later
        // call.
        client->mainStep = MAIN_IDLE;
        Studio_UpdateAudience(client);
        return FALSE;
      }
      if (ForceQuit(client)) return Finish(client);
      break;
    case MAIN_QUIT_REPLY:
      // The client is done only once the quit reply has been taken; until then it is offered again
      // on each call.
      if (Offer(client)) return Finish(client);
      break;
    case MAIN_PLAYBACK_QUIT:
      // A playback that was really quit ends here. Other results go on to restart the battle and
      // skip to the requested target.
      if (RecPlayer_GetResult(&client->recPlayer) == RECPLAY_RESULT_QUIT) return Finish(client);
      if (client->viewCore) {
        QJL_SndPlayerSetMuteStateEx(0, PLAYBACK_MUTED_PLAYERS);
        VoskVoice_ResetMasterVolume();
      }
      client->mainStep = MAIN_SKIP_RESTART;
      break;
    case MAIN_SKIP_RESTART:
      // The restart waits for the music fade to end, checked once per call.
      if (QJL_SndBGMIsFading()) return FALSE;
      QJL_SndPlayerSetMuteStateEx(1, PLAYBACK_MUTED_PLAYERS);
      // The restart puts this client, with every other, into skip mode.
      BtlMain_StartRecSkip(client->mainModule, RecPlayer_GetSkipTarget(&client->recPlayer));
      VoskVoice_SetMasterVolume(0);
      return FALSE;
    case MAIN_WAIT_QUIT:
      if (RecPlayer_IsQuitDone(&client->recPlayer)) client->mainStep = MAIN_PLAYBACK_QUIT;
      break;
    case BTL_CLIENT_MAIN_DONE: return TRUE;
    default: client->mainStep = MAIN_IDLE; break;
    }
    // An unchanged step means the client is waiting for something, so looping again would only
    // spin.
    if (client->mainStep == before || client->mainStep == BTL_CLIENT_MAIN_DONE) break;
  }
  if (client->mainStep == BTL_CLIENT_MAIN_DONE) return TRUE;
  Studio_UpdateAudience(client);
  return FALSE;
}

// ---------------------------------------------------------------- settings and queries

BtlAdapter *BattleClient_GetAdapter(BattleClient *client) { return client->adapter; }
void BattleClient_SetViewCore(BattleClient *client, BtlvCore *core) { client->viewCore = core; }
void BattleClient_SetCmdCheckServer(BattleClient *client, BattleServer *server) {
  client->cmdCheckServer = server;
  if (server) client->flags |= CLIENTFLAG_CMD_CHECK;
}
void BattleClient_SetForceQuit(BattleClient *client) { client->flags |= CLIENTFLAG_FORCE_QUIT; }
u32 BattleClient_GetClientId(const BattleClient *client) { return client->clientId; }
BattleParty *BattleClient_GetParty(BattleClient *client) { return client->party; }
void BattleClient_GetClientIDList(BattleClient *client, BtlClientIDList *out) { *out = client->clientIds; }
u32 BattleClient_GetWeather(const BattleClient *client) {
  return client->field ? BtlField_GetWeather(client->field) : 0;
}
const u8 *BattleClient_GetRecordData(BattleClient *client, u32 *length) {
  *length = 0;
  if (!client->recorder) return nullptr;
  return (const u8 *)BtlRecorder_GetData(client->recorder, length);
}
// The move id sits in 16 bits starting at bit 7 of the first action, so move 33 is stored there as
// 33 << 7 = 4224.
u16 BattleClient_GetFirstActionMove(const BattleClient *client) { return (u16)(client->actions[0] >> 7 & 0xFFFF); }
u8 BattleClient_GetShooterEnergy(const BattleClient *client) { return client->shooterEnergy; }
void BattleClient_AddShooterEnergy(BattleClient *client, u32 amount) {
  // Summed in 32 bits so the cap sees the true total: 250 plus 10 is 260 here, where a byte would
  // wrap to 4.
  const u32 sum = client->shooterEnergy + amount;
  client->shooterEnergy = (u8)(sum > BTL_CLIENT_SHOOTER_MAX ? BTL_CLIENT_SHOOTER_MAX : sum);
}
BOOL BattleClient_IsGameTimeUp(BattleClient *client) {
  // A playback follows the time-up flag on the client instead of a running timer. Live clients ask
  // the timer just when there is a game limit, since BattleClient_SetupView may not have created
  // one otherwise.
  if (client->kind == CLIENT_KIND_RECPLAY) return (client->flags & CLIENTFLAG_REC_TIME_UP) != 0;
  return client->gameTimeLimit && BtlvEffect_IsTimeUp(BTLV_TIMER_GAME);
}
BOOL BattleClient_IsRecPlayCanceled(const BattleClient *client) {
  return (client->flags & CLIENTFLAG_REC_CANCELED) != 0;
}
u32 BattleClient_GetAudienceSize(const BattleClient *client) { return client->audience.size; }
u32 BattleClient_GetAudienceMask(const BattleClient *client) { return client->audience.mask; }

// The single-battle opponent's front creature's hp, for the recall message.
void BattleClient_SaveFrontVrenHp(BattleClient *client) {
  const u32 foe = GetOpponentClientID(client->mainModule, client->clientId, 0);
  // An opponent id outside the client range gives no creature, and the saved value becomes 0.
  const BattleVren *v = foe < BTL_CLIENTS ? BattleParty_GetVren(GetPartyData(client->container, foe), 0) : nullptr;
  client->frontSavedHp = v ? (u16)GetBattleVrenStat(v, BVS_HP) : 0;
}

void BattleClient_LoadAIItems(BattleClient *client) {
  for (u32 n = 0; n < 4; n++) client->aiItems[n] = GetClientTrainerItem(client->mainModule, client->clientId, n);
}

// ---------------------------------------------------------------- procedures

BOOL BattleClient_SetupView(BattleClient *client, u32 *step) {
  // The step lives in the client's procStep, so the start command is issued once and later calls
  // go straight to waiting for it.
  switch (*step) {
  case 0:
    BtlvCore_StartCommand(client->viewCore,
                          BtlSetup_GetBattleType(client->mainModule) == 4 ? VC_CAPTURE_DEMO : VC_BATTLE_START);
    *step = 1;
    [[fallthrough]];
  case 1:
    if (!BtlvCore_WaitCommand(client->viewCore)) return FALSE;
    client->commandTimeLimit = GetCommandTimeLimit(client->mainModule);
    client->gameTimeLimit = GetGameTimeLimit(client->mainModule);
    // One timer serves both limits, so either is enough to create it; the game timer is made
    // visible only if a game limit exists.
    if (client->commandTimeLimit || client->gameTimeLimit)
      BtlvEffect_CreateTimer((s32)client->gameTimeLimit, (s32)client->commandTimeLimit);
    if (client->gameTimeLimit) BtlvEffect_SetTimerVisible(BTLV_TIMER_GAME, TRUE, FALSE);
    BattleClient_SaveFrontVrenHp(client);
    Studio_InitClientAudience(client);
    Studio_AddFamePoints(client, &client->studio, client->party);
    *step = 2;
    return TRUE;
  default: return TRUE;
  }
}

// Without a view (a recorded battle skipped forward) only the turn chunk is passed.
BOOL BattleClient_RecPlaySetupView(BattleClient *client, u32 *step) {
  // The turn chunk may be skipped just once, so it waits until the view setup has finished;
  // earlier calls return here.
  if (client->viewCore && !BattleClient_SetupView(client, step)) return FALSE;
  if (client->recData && BtlRecReader_SkipTurnChunk(client->recData, client->clientId))
    RecPlayer_ReachChapter(&client->recPlayer);
  return TRUE;
}

BOOL BattleClient_StoreRecordData(BattleClient *client, u32 *) {
  const void *data = nullptr;
  const u32 length = BtlAdapter_GetRecvData(client->adapter, &data);
  // An empty block counts as handled, so the server still gets its reply.
  if (!data || !length) return TRUE;
  if (client->recorder) BtlRecorder_AddData(client->recorder, data, length);
  if (client->cmdCheckServer) {
    // With a check server attached, the same recorded actions also go to it, and the request read
    // from the data is kept on the client for the check.
    BattleServer_ReadRecActions(client->cmdCheckServer, (const u8 *)data, length);
    client->cmdCheckRequest = BtlRec_GetCmdCheckReq(data);
  }
  return TRUE;
}

} // namespace QZ_NS
