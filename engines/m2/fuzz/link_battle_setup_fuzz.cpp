// Fuzz entry of the records another machine sends to a link battle's
// set-up: the input is a run of records, each a kind byte (sync record,
// party, player info, trainer record or voice, the byte's value modulo five),
// a two-byte size and its bytes, cut short where the input ends. Each record
// is handed over in a buffer of exactly its size, goes through its
// exchange's check, and what passes is used as the set-up uses it.
#include <cstdint>
#include <cstring>
#include <memory>

#include "m2_fuzz.h"
#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/heap.h"
#include "m2/player_info.h"
#include "m2/strbuf.h"
#include "m2/trainer_data.h"
#include "m2/vsk.h"

using namespace QZ_NS;

namespace {

enum : u32 { KIND_SYNC, KIND_PARTY, KIND_INFO, KIND_TRAINER, KIND_VOICE, KINDS, MOST_RECORDS = 16 };

struct Link {
  BtlSetup setup;
  BtlMainWork work;
  VoskParty scratch;
  VoskParty src[BTL_CLIENTS];
  VoskParty serverSrc[BTL_CLIENTS];
};

// The party as the exchange takes it: into the client's source parties,
// then the battle creatures made from them.
void UseParty(Link *link, u32 client, const VoskParty *party) {
  BtlMainWork *work = &link->work;
  SetClientSrcParty(work, client, party);
  VoskCon_Init(&work->clientCon, work, 0);
  m2fuzz::UntilStopped([&] { VoskCon_CreateClientParty(&work->clientCon, work, client); });
  VoskCon_Clear(&work->clientCon);
}

// A trainer's name and class as the battle shows them.
void UseTrainer(BtlTrainerData *trainer) {
  TrainerClass_GetSex(trainer->trainerClass);
  GetTrainerClassEyeBGMID(trainer->trainerClass);
  if (trainer->name) QJL_StrBufFree(QJL_StrBufClone(trainer->name, BTL_HEAP_SYSTEM));
  QJL_StrBufFree(trainer->name);
  if (trainer->playerInfo) QJL_HeapFree(trainer->playerInfo);
  *trainer = BtlTrainerData{};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::ScratchArchive();
  m2fuzz::Heaps();
  initTableArea(0);
  QJL_HeapCreateChild(0, BTL_HEAP_SYSTEM, BTL_HEAP_SYSTEM_SIZE);
  static Link link;
  link = Link{};
  BtlMainWork *work = &link.work;
  link.setup.battleType = BTL_KIND_COMM;
  work->setup = &link.setup;
  work->heapId = BTL_HEAP_SYSTEM;
  work->scratchParty = &link.scratch;
  for (u32 c = 0; c < BTL_CLIENTS; c++) {
    work->srcParties[c] = &link.src[c];
    work->serverSrcParties[c] = &link.serverSrc[c];
  }

  size_t at = 0;
  for (u32 n = 0; n < MOST_RECORDS && at < size; n++) {
    const u32 kind = data[at++] % KINDS;
    u32 length = at < size ? data[at++] : 0;
    if (at < size) length |= (u32)data[at++] << 8;
    if (length > size - at) length = (u32)(size - at);
    // A buffer of the record's own size, so that a read past its end is caught.
    std::unique_ptr<u8[]> bytes(new u8[length]);
    if (length) std::memcpy(bytes.get(), data + at, length);
    at += length;
    const BtlNetRecord record = {bytes.get(), length};
    const u32 client = n % BTL_CLIENTS;

    switch (kind) {
    case KIND_SYNC: {
      // The sync record always comes whole.
      u8 sync[sizeof work->syncRecord] = {};
      std::memcpy(sync, bytes.get(), length < sizeof sync ? length : sizeof sync);
      BtlMain_CommApplySyncRecord(work, sync);
      GetTextWait(work);
      break;
    }
    case KIND_PARTY:
      if (const VoskParty *party = BtlMain_CommCheckParty(work, &record)) UseParty(&link, client, party);
      break;
    case KIND_INFO:
      if (const PlayerInfo *info = BtlMain_CommCheckPlayerInfo(&record)) {
        TrainerData_SetFromPlayer(&work->trainers[client], work->heapId, info);
        UseTrainer(&work->trainers[client]);
      }
      break;
    case KIND_TRAINER:
      if (const BtlNetTrainer *trainer = BtlMain_CommCheckTrainer(&record)) {
        TrainerData_SetFromComm(&work->trainers[client], trainer);
        UseTrainer(&work->trainers[client]);
      }
      break;
    case KIND_VOICE:
      BtlMain_CommTakeVoice(work, client, &record);
      GetClientChatterEffect(work, client);
      break;
    }
  }
  for (TislouthChatter *&voice : work->chatter) {
    if (voice) QJL_HeapFree(voice);
    voice = nullptr;
  }
  return 0;
}
