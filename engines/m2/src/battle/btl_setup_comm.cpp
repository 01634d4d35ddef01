// The setup sequences of a battle between machines: they agree on the
// server, seeds and options, exchange parties, player infos, trainer records
// and recorded voices through the battle network layer, then build the
// server with network clients (or the command-check server) and the view.
// What another machine sent is checked before it is used; a failing record
// abandons the battle as a communication error.
#include "m2/btl_main.h"

#include <cstring>

#include "base/machine_mem.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/edition.h"
#include "m2/game_data.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/snd_mic.h"
#include "m2/strbuf.h"
#include "m2/trainer_data.h"
#include "m2/vsk.h"

namespace QZ_NS {

// Sets up a battle between machines as a sequence of steps that are called again and again until
// each is done. RunSteps walks a table for the battle style: sync data, parties, trainers, voices,
// then server and clients, then the view. Each step keeps its own place in the work's sub-step and
// returns 0 while it waits for the network. The server flag settled in the sync step decides what
// a machine sends and whether it later creates the real server or a command-check server. Once the
// error flag is up, the remaining steps end at once.
enum : u32 {
  STEPS = 6,
  CLIENT_KIND_PLAYER = 0,
  CLIENT_KIND_AI = 1,
  SETUP_OWN_OPTIONS = 0x1000,
  STUDIO_HIDE_NAMES = 0x04,
  DEFAULT_TEXT_SPEED = 2,
  SYNC_TEXT_SPEED_MASK = 0x0F,
  SYNC_FLAGS_MASK = 0x0F,
  SYNC_ANIMATIONS = 0x01,
  MSG_ARC = 2,
  MSG_FIXED_NAME_FILE = 101,
  MSG_FIXED_NAME_MORVANE2 = 25,
  MSG_FIXED_NAME_LUNVANE2 = 24,
  FIXED_NAME_CHARS = 15,
  TIMING_PARTIES = 2,
  TIMING_CHATTER = 3,
  TIMING_TRAINERS = 4,
  TIMING_EXTRA_PARTY = 6,
  TIMING_EXTRA_TRAINER = 8,
  MULTI_NET = 1,
  MULTI_VS_AI = 2,
};

// The sync record, as the server machine sends it.
struct SyncRecord {
  u64 seeds[3];
  u16 setupWord;
  u16 gameTimeLimit;
  u16 commandTimeLimit;
  u8 textSpeed;
  u8 flags;
};
// The seeds take 24 bytes, the three 16-bit fields 6 and the last two bytes 2, which makes 32 with
// no padding between them.
static_assert(sizeof(SyncRecord) == 32, "the sync record");

// A step returns non-zero once it is done and 0 to be called again; its step argument is the
// work's sub-step, not the position in the table.
typedef int (*CommStep)(BtlMainWork *work, int *step);

// Entry 0 stays null because RunSteps handles step 0 itself. The trainers come before the voices,
// since the voice exchange asks which clients are non-player trainers. The four tables differ in
// their create entry.
QZ_MACHDATA static CommStep sCommSingleSetupSteps[STEPS + 1] = {
    nullptr, BtlMain_CommExchangeSyncData, BtlMain_CommExchangeParties, BtlMain_CommExchangeTrainers,
    BtlMain_CommExchangeChatter, BtlMain_CommCreateSingle, BtlMain_CommCreateViewCore};
QZ_MACHDATA static CommStep sCommDoubleSetupSteps[STEPS + 1] = {
    nullptr, BtlMain_CommExchangeSyncData, BtlMain_CommExchangeParties, BtlMain_CommExchangeTrainers,
    BtlMain_CommExchangeChatter, BtlMain_CommCreateDouble, BtlMain_CommCreateViewCore};
QZ_MACHDATA static CommStep sCommTripleSetupSteps[STEPS + 1] = {
    nullptr, BtlMain_CommExchangeSyncData, BtlMain_CommExchangeParties, BtlMain_CommExchangeTrainers,
    BtlMain_CommExchangeChatter, BtlMain_CommCreateTriple, BtlMain_CommCreateViewCore};
QZ_MACHDATA static CommStep sCommRotationSetupSteps[STEPS + 1] = {
    nullptr, BtlMain_CommExchangeSyncData, BtlMain_CommExchangeParties, BtlMain_CommExchangeTrainers,
    BtlMain_CommExchangeChatter, BtlMain_CommCreateRotation, BtlMain_CommCreateViewCore};

static BtlMainWork *Work(void *work) { return (BtlMainWork *)work; }

// A network error, or a record found bad before, ends every step at once.
static bool Failed(BtlMainWork *work) {
  // The flag stays set once raised, so the steps that follow end without asking the network layer
  // again.
  if (work->flags & BTLW_COMM_ERROR) return true;
  if (!BtlNet_CheckError()) return false;
  work->flags |= BTLW_COMM_ERROR;
  return true;
}

// A record another machine sent fails its check: it is dropped and the
// battle abandoned as a communication error.
static int Abandon(BtlMainWork *work) {
  // The return value 1 ends the caller's step, and the flag makes the following ones end at once.
  work->flags |= BTLW_COMM_ERROR;
  work->setup->result = BTL_RES_COMM_ERROR;
  return 1;
}

// ---------------------------------------------------------------- the received records' checks

// A party of at most six whose records all pass their checksum, copied into
// the work's scratch party.
static VoskParty *CheckedParty(BtlMainWork *work, const BtlNetRecord *record) {
  if (!record || !record->data || record->size != sizeof(VoskParty)) return nullptr;
  // There is one scratch party, so a result holds only until the next call.
  VoskParty *party = work->scratchParty;
  std::memcpy(party, record->data, sizeof *party);
  // Count and capacity are bounded before the loop indexes by them: count 4 with capacity 3 is
  // refused, and so is a capacity of 7.
  if (party->count < 0 || party->count > (s32)PARTY_SLOTS || party->capacity < party->count ||
      party->capacity > (s32)PARTY_SLOTS)
    return nullptr;
  for (s32 i = 0; i < party->count; i++) {
    PartyVsk *c = VoskParty_GetVsk(party, (u32)i);
    // Reading a parameter checks the record; a mismatch marks it invalid.
    if (VoskParty_GetParam(c, 3, nullptr)) return nullptr;
  }
  return party;
}

// A player info of its own size whose name ends inside its field.
static const PlayerInfo *CheckedInfo(const BtlNetRecord *record) {
  if (!record->data || record->size != sizeof(PlayerInfo)) return nullptr;
  const PlayerInfo *info = (const PlayerInfo *)record->data;
  // A name with no terminator inside its field is refused. The pointer returned on success still
  // leads into the network layer's record, not to a copy.
  for (u32 i = 0; i < PLAYER_NAME_CHARS; i++)
    if (info->name[i] == QJL_StrBufGetTerminator()) return info;
  return nullptr;
}

// A trainer record whose class lies in the class table and whose name fits.
static const BtlNetTrainer *CheckedTrainer(const BtlNetRecord *record) {
  if (!record || !record->data || record->size != sizeof(BtlNetTrainer)) return nullptr;
  const BtlNetTrainer *t = (const BtlNetTrainer *)record->data;
  if (t->trainerClass >= TRAINER_CLASS_COUNT) return nullptr;
  if (t->nameLength > sizeof t->name / sizeof t->name[0]) return nullptr;
  return t;
}

// ---------------------------------------------------------------- the setup slots

void SetSetupParty(BtlMainWork *work, u32 client, const VoskParty *party) {
  VoskParty *slot = work->setup->parties[ClientIDToSetupIndex(work->playerClientId, client)];
  if (slot) VoskParty_Copy(party, slot);
}

void SetSetupPlayerInfo(BtlMainWork *work, u32 client, const PlayerInfo *info) {
  PlayerInfo *slot = work->setup->playerInfos[ClientIDToSetupIndex(work->playerClientId, client)];
  if (slot && info) PlayerInfo_Copy(info, slot);
}

void SetSetupChatterEffect(BtlMainWork *work, u32 client) {
  work->setup->chatterEffect[ClientIDToSetupIndex(work->playerClientId, client)] =
      (u8)GetClientChatterEffect(work, client);
}

// Gives a useful answer only after the trainer exchange has filled in the player infos; an ID out
// of range gives false.
BOOL IsClientNPCTrainer(const BtlMainWork *work, u32 client) {
  return client < BTL_CLIENTS && work->trainers[client].playerInfo == nullptr;
}

// ---------------------------------------------------------------- the sequences

static int RunSteps(BtlMainWork *work, int *step, const CommStep *steps, const u8 *positions, u32 clients) {
  if (*step == 0) {
    BtlMain_SetPositions(work, positions, clients);
    work->playerClientId = work->setup->netId & 3;
    work->playerPos = (u8)GetClientBattlePos(work, work->playerClientId, 0);
    work->subStep = 0;
    *step = 1;
    return 0;
  }
  if (*step > (int)STEPS) return 1;
  // One call runs one step at most. When a step ends, the sub-step goes back to 0 so that the next
  // begins at its own case 0: trainers ending on sub-step 11 move step 3 to 4 with sub-step 0.
  if (steps[*step](work, &work->subStep)) {
    work->subStep = 0;
    (*step)++;
  }
  return 0;
}

static const u8 NONE = BTL_CLIENT_NONE;

int BtlMain_SetupCommSingle(int *step, void *work) {
  const u8 pos[BTL_POSITIONS] = {0, 1, NONE, NONE, NONE, NONE};
  return RunSteps(Work(work), step, sCommSingleSetupSteps, pos, 2);
}

int BtlMain_SetupCommDouble(int *step, void *workp) {
  BtlMainWork *work = Work(workp);
  const u32 multi = work->setup->multiMode;
  if (multi == MULTI_NET || multi == MULTI_VS_AI) {
    // Two AI trainers take part besides the players, so two further parties and trainer records
    // have to be passed round. It is set on the first call, before the exchanges read it.
    if (*step == 0 && multi == MULTI_VS_AI) work->extraPartyCount = 2;
    const u8 pos[BTL_POSITIONS] = {0, 1, 2, 3, NONE, NONE};
    return RunSteps(work, step, sCommDoubleSetupSteps, pos, 4);
  }
  const u8 pos[BTL_POSITIONS] = {0, 1, 0, 1, NONE, NONE};
  return RunSteps(work, step, sCommDoubleSetupSteps, pos, 2);
}

int BtlMain_SetupCommTriple(int *step, void *work) {
  const u8 pos[BTL_POSITIONS] = {0, 1, 0, 1, 0, 1};
  return RunSteps(Work(work), step, sCommTripleSetupSteps, pos, 2);
}

int BtlMain_SetupCommRotation(int *step, void *work) {
  const u8 pos[BTL_POSITIONS] = {0, 1, 0, 1, 0, 1};
  return RunSteps(Work(work), step, sCommRotationSetupSteps, pos, 2);
}

// ---------------------------------------------------------------- the exchanges

int BtlMain_CommExchangeSyncData(BtlMainWork *work, int *step) {
  if (Failed(work)) return 1;
  BtlSetup *setup = work->setup;
  SyncRecord *sync = (SyncRecord *)(void *)work->syncRecord;
  switch (*step) {
  case 0:
    // A refused send leaves the sub-step as it is and is tried again on the next call; the sends
    // in the other exchanges work the same way.
    if (BtlNet_SendVersion(work->playerClientId)) *step = 1;
    return 0;
  case 1:
    if (!BtlNet_IsServerDecided()) return 0;
    work->serverFlag = BtlNet_IsServer() ? 1 : 0;
    setup->commonVersion = BtlNet_GetCommonVersion();
    *step = work->serverFlag ? 2 : 3;
    return 0;
  case 2:
    // The server's random context is passed to the other machines, so that all of them start from
    // the same random state.
    std::memcpy(sync->seeds, &work->randomContext, sizeof sync->seeds);
    sync->setupWord = setup->syncValue;
    sync->gameTimeLimit = setup->gameTimeLimit;
    sync->commandTimeLimit = setup->commandTimeLimit;
    if (setup->flags & SETUP_OWN_OPTIONS) {
      sync->textSpeed = (u8)work->textSpeed;
      sync->flags = work->flags & BTLW_ANIMATIONS ? (u8)SYNC_ANIMATIONS : (u8)0;
    } else {
      sync->textSpeed = DEFAULT_TEXT_SPEED;
      sync->flags = SYNC_ANIMATIONS;
    }
    // The server goes on to wait for the record too, so both kinds of machine take the values over
    // by the same code.
    if (BtlNet_SendSyncData(sync)) *step = 3;
    return 0;
  default: {
    SyncRecord got;
    if (!BtlNet_GetSyncData(&got)) return 0;
    setup->syncValue = got.setupWord;
    std::memcpy(setup->randomState, got.seeds, sizeof setup->randomState);
    std::memcpy(&work->randomContext, got.seeds, sizeof work->randomContext);
    // Another machine's option bytes are kept to their fields.
    const u8 flags = got.flags & SYNC_FLAGS_MASK;
    if (flags & SYNC_ANIMATIONS) work->flags |= BTLW_ANIMATIONS;
    else work->flags &= (u8)~BTLW_ANIMATIONS;
    work->textSpeed = got.textSpeed & SYNC_TEXT_SPEED_MASK;
    work->gameTimeLimit = got.gameTimeLimit;
    work->commandTimeLimit = got.commandTimeLimit;
    return 1;
  }
  }
}

// Round 0 is for client 1 and round 1 for client 3, the two AI clients of the mixed multi battle.
static u32 ExtraClient(const BtlMainWork *work) { return work->exchangeCounter == 0 ? 1 : 3; }

// Sub-steps 0 to 3 trade the machines' own parties, 4 to 7 repeat for each extra party, which the
// server sends for an AI client, and 10 to 12 check the parties, build both containers and close
// the exchange. A bad party is found before either container is set up.
int BtlMain_CommExchangeParties(BtlMainWork *work, int *step) {
  if (Failed(work)) return 1;
  BtlSetup *setup = work->setup;
  switch (*step) {
  case 0:
    BtlNet_StartTiming(TIMING_PARTIES);
    *step = 1;
    return 0;
  case 1:
    if (BtlNet_CheckTiming(TIMING_PARTIES)) *step = 2;
    return 0;
  case 2:
    if (BtlNet_SendParty(setup->parties[0])) *step = 3;
    return 0;
  case 3:
    if (!BtlNet_ArePartiesReceived()) return 0;
    if (!work->extraPartyCount) {
      *step = 10;
      return 0;
    }
    // Just the server needs the packet; it is reused for each extra party and freed after the
    // last.
    if (work->serverFlag)
      work->partyPacket = BtlNet_CreatePartyPacket(VoskParty_GetSaveDataSize(), (HeapID)(work->heapId | HEAPID_TAIL));
    work->exchangeCounter = 0;
    *step = 4;
    return 0;
  case 4:
    work->packetClientId = (u8)ExtraClient(work);
    if (work->serverFlag) BtlNet_SetPartyPacket(work->partyPacket, setup->parties[work->packetClientId], work->packetClientId);
    // The two rounds use timing numbers 6 and 7, which is why the extra trainers' numbers begin at
    // 8.
    BtlNet_StartTiming(TIMING_EXTRA_PARTY + work->exchangeCounter);
    *step = 5;
    return 0;
  case 5:
    if (BtlNet_CheckTiming(TIMING_EXTRA_PARTY + work->exchangeCounter)) *step = 6;
    return 0;
  case 6:
    if (!work->serverFlag || BtlNet_SendPartyPacket(work->partyPacket)) *step = 7;
    return 0;
  case 7:
    if (!BtlNet_IsClientPartyReceived(work->packetClientId)) return 0;
    // With two extra parties the counter goes to 1, which is below 2 and starts another round,
    // then to 2, which ends the loop.
    if (++work->exchangeCounter < work->extraPartyCount) {
      *step = 4;
      return 0;
    }
    if (work->serverFlag) BtlNet_FreePartyPacket(work->partyPacket);
    work->partyPacket = nullptr;
    *step = 10;
    return 0;
  case 10:
    // Every party is checked before any is used.
    for (u32 c = 0; c < BTL_CLIENTS; c++)
      if (DoesClientExist(work, c) && !CheckedParty(work, BtlNet_GetParty(c))) return Abandon(work);
    VoskCon_Init(&work->clientCon, work, 0);
    for (u32 c = 0; c < BTL_CLIENTS; c++) {
      if (!DoesClientExist(work, c)) continue;
      // Checking again refills the scratch party, which after the first loop holds only the last
      // client's.
      VoskParty *party = CheckedParty(work, BtlNet_GetParty(c));
      SetClientSrcParty(work, c, party);
      SetSetupParty(work, c, party);
      VoskCon_CreateClientParty(&work->clientCon, work, c);
    }
    *step = 11;
    return 0;
  case 11:
    // Each machine fills a server container: one runs the server on it, the others their
    // command-check server.
    VoskCon_Init(&work->serverCon, work, 1);
    for (u32 c = 0; c < BTL_CLIENTS; c++)
      if (DoesClientExist(work, c)) VoskCon_CreateClientParty(&work->serverCon, work, c);
    *step = 12;
    return 0;
  case 12:
    BtlNet_EndPartyExchange();
    *step = 13;
    return 0;
  default: return 1;
  }
}

// The other players' names shown as the fixed text; the player info's name
// field keeps what fits of it.
static void HideName(BtlTrainerData *trainer) {
  QJL_MsgData *msg = QJL_MsgSysLoadData(0, MSG_ARC, MSG_FIXED_NAME_FILE, BTL_HEAP_SYSTEM);
  QJL_StrBuf *text = QJL_MsgDataLoadStrbufNew(msg, kIsMorvane2 ? MSG_FIXED_NAME_MORVANE2 : MSG_FIXED_NAME_LUNVANE2);
  QJL_MsgDataFree(msg);
  u16 chars[FIXED_NAME_CHARS + 1];
  // Terminators are filled in first and one is forced at index 15 afterwards, so the text ends
  // whether it is shorter than 15 characters or not.
  for (u16 &ch : chars) ch = QJL_StrBufGetTerminator();
  QJL_StrBufStoreString(text, chars, FIXED_NAME_CHARS);
  chars[FIXED_NAME_CHARS] = QJL_StrBufGetTerminator();
  QJL_StrBufFree(text);
  u32 n = 0;
  while (n < FIXED_NAME_CHARS && chars[n] != QJL_StrBufGetTerminator()) n++;
  if (trainer->playerInfo) {
    // The last place of the field is kept for a terminator, so a text as long as the field loses
    // its last character.
    for (u32 i = 0; i < PLAYER_NAME_CHARS; i++)
      trainer->playerInfo->name[i] = i < n && i + 1 < PLAYER_NAME_CHARS ? chars[i] : QJL_StrBufGetTerminator();
  }
  if (trainer->name) QJL_StrBufFree(trainer->name);
  trainer->name = QJL_StrBufCreate(FIXED_NAME_CHARS + 1, BTL_HEAP_SYSTEM);
  QJL_StrBufCopyString(trainer->name, chars, n + 1);
}

// Sub-steps 0 to 3 trade the player infos, 5 to 8 repeat for each AI trainer, whose record the
// server sends, and 10 closes the exchange.
int BtlMain_CommExchangeTrainers(BtlMainWork *work, int *step) {
  if (Failed(work)) return 1;
  BtlSetup *setup = work->setup;
  switch (*step) {
  case 0:
    BtlNet_StartTiming(TIMING_TRAINERS);
    *step = 1;
    return 0;
  case 1:
    if (BtlNet_CheckTiming(TIMING_TRAINERS)) *step = 2;
    return 0;
  case 2:
    if (BtlNet_SendPlayerInfo(setup->playerInfos[0])) *step = 3;
    return 0;
  case 3:
    if (!BtlNet_ArePlayerInfosReceived()) return 0;
    for (u32 c = 0; c < work->clientCount && c < BTL_CLIENTS; c++) {
      const BtlNetRecord *got = BtlNet_GetPlayerInfo(c);
      // A client may come without a player info, but one that is there and fails its check ends
      // the battle before any info is used.
      if (got && got->data && !CheckedInfo(got)) return Abandon(work);
    }
    for (u32 c = 0; c < work->clientCount && c < BTL_CLIENTS; c++) {
      const BtlNetRecord *got = BtlNet_GetPlayerInfo(c);
      if (!got || !got->data) continue;
      BtlTrainerData *trainer = &work->trainers[c];
      TrainerData_SetFromPlayer(trainer, work->heapId, CheckedInfo(got));
      // Names are hidden before the set-up gets its copy, so that copy carries the fixed text as
      // well. The player's own name stays.
      if (c != work->playerClientId && (setup->miscBits & STUDIO_HIDE_NAMES)) HideName(trainer);
      SetSetupPlayerInfo(work, c, trainer->playerInfo);
    }
    *step = 4;
    return 0;
  case 4:
    if (!work->extraPartyCount) *step = 10;
    else {
      work->exchangeCounter = 0;
      *step = 5;
    }
    return 0;
  case 5:
    BtlNet_StartTiming(TIMING_EXTRA_TRAINER + work->exchangeCounter);
    *step = 6;
    return 0;
  case 6:
    if (BtlNet_CheckTiming(TIMING_EXTRA_TRAINER + work->exchangeCounter)) *step = 7;
    return 0;
  case 7:
    work->packetClientId = (u8)ExtraClient(work);
    if (work->serverFlag && !BtlNet_SendTrainer(setup->trainers[work->packetClientId])) return 0;
    *step = 8;
    [[fallthrough]];
  case 8: {
    if (!BtlNet_IsTrainerReceived()) return 0;
    const BtlNetTrainer *record = CheckedTrainer(BtlNet_GetTrainer());
    if (!record) {
      BtlNet_FreeTrainer();
      return Abandon(work);
    }
    BtlTrainerData *trainer = &work->trainers[work->packetClientId];
    if (trainer->name) QJL_StrBufFree(trainer->name);
    TrainerData_SetFromComm(trainer, record);
    // The record lies in the network layer's buffer, so it is freed only after its fields and name
    // have been copied out.
    BtlNet_FreeTrainer();
    *step = ++work->exchangeCounter < work->extraPartyCount ? 5 : 10;
    return 0;
  }
  case 10:
    BtlNet_EndTrainerExchange();
    *step = 11;
    return 0;
  default: return 1;
  }
}

int BtlMain_CommExchangeChatter(BtlMainWork *work, int *step) {
  if (Failed(work)) return 1;
  BtlSetup *setup = work->setup;
  switch (*step) {
  case 0:
    BtlNet_BeginChatterExchange();
    BtlNet_StartTiming(TIMING_CHATTER);
    *step = 1;
    return 0;
  case 1:
    if (BtlNet_CheckTiming(TIMING_CHATTER)) *step = 2;
    return 0;
  case 2: {
    const TislouthChatter *own =
        setup->gameData ? getChatterBlockAddress(GameData_GetSaveControl(setup->gameData)) : nullptr;
    if (BtlNet_SendChatter(own)) *step = 3;
    return 0;
  }
  case 3:
    if (!BtlNet_AreChattersReceived()) return 0;
    for (u32 c = 0; c < BTL_CLIENTS; c++) {
      if (!DoesClientExist(work, c) || IsClientNPCTrainer(work, c)) continue;
      const BtlNetRecord *got = BtlNet_GetChatter(c);
      // A voice longer than the block is dropped: that client has none.
      if (!got || !got->data || got->size > TriarVoice_GetSize()) continue;
      if (!work->chatter[c]) work->chatter[c] = allocTislouthChatterBlk(work->heapId);
      // The block is zeroed first, so a voice shorter than the block is not followed by bytes of
      // an earlier one.
      std::memset(work->chatter[c], 0, TriarVoice_GetSize());
      std::memcpy(work->chatter[c], got->data, got->size);
    }
    for (u32 c = 0; c < BTL_CLIENTS; c++) SetSetupChatterEffect(work, c);
    BtlNet_EndChatterExchange();
    *step = 4;
    return 0;
  default: return 1;
  }
}

// ---------------------------------------------------------------- server, clients and view

static BattleClient *CreateClient(BtlMainWork *work, u32 client, u32 positions, u32 kind) {
  BtlSetup *setup = work->setup;
  return work->clients[client] = BattleClient_Create(work, &work->clientCon, setup->commMode, setup->netHandle, client,
                                                     positions, kind, TRUE, FALSE, &work->randomContext, work->heapId);
}

static void AttachLocal(BtlMainWork *work, u32 client, u32 positions) {
  BattleServer_AttachClient(work->server, BattleClient_GetAdapter(work->clients[client]), client, positions);
}

// No BattleClient is created here for a remote client; the server is given the network handle in
// place of an adapter.
static void AttachNet(BtlMainWork *work, u32 client, u32 positions) {
  BattleServer_AttachNetClient(work->server, work->setup->commMode, work->setup->netHandle, client, positions);
}

// The remote clients of the server machine, by style.
enum Remotes : u32 { REMOTE_OTHER_OF_TWO, REMOTE_ALL_BUT_PLAYER, REMOTE_ALLY_WITH_AI };

// The server machine creates the server, its own client and any AI clients, and attaches the
// others by network. Another machine creates its own client and a command-check server that has
// every client attached. Both paths leave the player's client in the work, where the view step
// picks it up.
static int CommCreate(BtlMainWork *work, u32 positions, Remotes remotes, bool single) {
  const u32 player = work->playerClientId;
  if (work->serverFlag) {
    work->server = BattleServer_Create(work, &work->randomContext, &work->serverCon, TRUE, work->heapId);
    CreateClient(work, player, positions, CLIENT_KIND_PLAYER);
    AttachLocal(work, player, positions);
    // The exclusive or swaps the two clients: 0 gives 1 and 1 gives 0.
    if (remotes == REMOTE_OTHER_OF_TWO) AttachNet(work, player ^ 1, positions);
    else if (remotes == REMOTE_ALLY_WITH_AI) {
      // The AI clients have the odd IDs 1 and 3 and run on the server machine, so they are
      // attached locally like the player; the ally is the one client left for the network.
      for (u32 ai = 1; ai < BTL_CLIENTS; ai += 2) {
        CreateClient(work, ai, positions, CLIENT_KIND_AI);
        AttachLocal(work, ai, positions);
      }
      AttachNet(work, GetAllyClientID(work, player), positions);
    } else {
      for (u32 c = 0; c < work->clientCount && c < BTL_CLIENTS; c++)
        if (c != player) AttachNet(work, c, positions);
    }
    return 1;
  }
  BattleClient *own = CreateClient(work, player, positions, CLIENT_KIND_PLAYER);
  work->cmdCheckServer = BattleServer_Create(work, &work->randomContext, &work->serverCon, TRUE, work->heapId);
  for (u32 c = 0; c < BTL_CLIENTS; c++)
    if (DoesClientExist(work, c))
      BattleServer_AttachCmdCheckClient(work->cmdCheckServer, c, single ? 1 : CalcClientBattlerCount(work, c));
  BattleClient_SetCmdCheckServer(own, work->cmdCheckServer);
  return 1;
}

int BtlMain_CommCreateSingle(BtlMainWork *work, int *) {
  if (Failed(work)) return 1;
  return CommCreate(work, 1, REMOTE_OTHER_OF_TWO, true);
}

int BtlMain_CommCreateDouble(BtlMainWork *work, int *) {
  if (Failed(work)) return 1;
  const u32 multi = work->setup->multiMode;
  // A multi battle gives each of its four clients one position, a plain double gives two to each
  // of its two clients. In the plain case the all-but-player loop finds a single remote client.
  return CommCreate(work, multi ? 1 : 2, multi == MULTI_VS_AI ? REMOTE_ALLY_WITH_AI : REMOTE_ALL_BUT_PLAYER, false);
}

int BtlMain_CommCreateTriple(BtlMainWork *work, int *) {
  if (Failed(work)) return 1;
  return CommCreate(work, 3, REMOTE_OTHER_OF_TWO, false);
}

int BtlMain_CommCreateRotation(BtlMainWork *work, int *) {
  if (Failed(work)) return 1;
  // One position is passed, as in the rotation battle on one machine, though the layout gives each
  // client three.
  return CommCreate(work, 1, REMOTE_ALL_BUT_PLAYER, false);
}

// The first call builds the view and returns 0; the next one finds the sub-step at 1 and ends the
// step.
int BtlMain_CommCreateViewCore(BtlMainWork *work, int *step) {
  if (Failed(work)) return 1;
  if (*step) return 1;
  BattleClient *own = work->clients[work->playerClientId];
  work->viewCore = BtlvCore_Create(work, own, &work->clientCon, TRUE, BTL_HEAP_VIEW);
  BattleClient_SetViewCore(own, work->viewCore);
  if (work->serverFlag) {
    work->mainLoop = BtlMain_MainLoopCommServer;
    // The server starts last, when its clients, the view and the main loop are in place.
    BattleServer_Start(work->server);
  } else work->mainLoop = BtlMain_MainLoopCommClient;
  *step = 1;
  return 0;
}

} // namespace QZ_NS
