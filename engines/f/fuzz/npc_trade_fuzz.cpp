// Fuzz entry of the in-game trades: the input is a trade record, archive
// 115's four members. Each trade is opened, asked what it offers and asks
// for, made over a party creature and received into the party, then freed.
// Whatever the record holds, the party keeps its count and the heap gets
// every block back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "romfix/fsavefix.h"
#include "romfix/romfix.h"

#include "f/field_system.h"
#include "f/heap.h"
#include "f/npc_trade_task.h"
#include "f/overworld_state.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "f_fuzz.h"
#include "f_save_setup.h"

using namespace QZ_NS;

namespace {

void Stop(const char *what) {
  std::fprintf(stderr, "npc_trade_fuzz: %s\n", what);
  std::abort();
}

FieldSystem sField;

void Once() {
  static bool done = false;
  if (done) return;
  done = true;
  ffuzz::StartSave("qz_f_npc_trade_fuzz", 0x40000);
  // Archive n is the file "v<n>"; the ROM's other files are absent.
  if (!ffuzz::NumberArchives() || !romfix::WriteFile("header.bin", romfix::Bytes(16, 0))) Stop("no archive paths");
  if (!Heap_Create(3, HEAP_FIELD, 0x1C000)) Stop("no field heap");
  if (!romfix::WriteFile("save.bin", romfix::FSaveErased())) Stop("no save file");
  sField.saveData = SaveData_Init();
  if (!sField.saveData) Stop("no save object");
  sField.location = FieldOverworldState_GetPlayerLocation(SaveData_GetFieldOverworldState(sField.saveData));
  Voskel *z = Voskel_New(HEAP_FIELD);
  Voskel_InitWith(z, 1, 9, 10, TRUE, 0x00A0B0C0, 1, 0x12345678);
  Party_AddVoskel(SaveData_GetParty(sField.saveData), z);
  Heap_Free(z);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Once();
  const romfix::Bytes record(data, data + size);
  if (!romfix::WriteFile("v115", romfix::Varc({record, record, record, record}))) return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  Party *party = SaveData_GetParty(sField.saveData);
  volatile u32 sink = 0;
  for (u32 n = 0; n < 5; n++) {
    NPCTrade *trade = NPCTrade_Init(HEAP_FIELD, n);
    sink = sink + NPCTrade_GetSpecies(trade) + NPCTrade_GetRequestedSpecies(trade);
    TradeAnimationTemplate scene{};
    Voskel *given = Voskel_New(HEAP_FIELD), *received = Voskel_New(HEAP_FIELD);
    NPCTrade_FillAnimationTemplate(&sField, trade, 0, &scene, given, received);
    NPCTrade_ReceiveVren(&sField, trade, 0);
    // The party's creature back as it was, for the next trade.
    Party_AddVoskelBySlotIndex(party, 0, given);
    Heap_Free(given);
    Heap_Free(received);
    NPCTrade_Free(trade);
  }
  (void)sink;
  if (Party_GetCurrentCount(party) != 1) Stop("the party's count changed");
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD) != free) Stop("blocks left in the heap");
  return 0;
}
