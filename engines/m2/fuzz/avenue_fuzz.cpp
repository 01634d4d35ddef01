// Fuzz entry of the avenue's records: the input is an avenue save block, a
// beacon and a newcomer record, all as another machine or a damaged save
// could give them. The newcomer is added as a visitor (also through the
// beacon), a person and an entry, and every record of the block is read,
// checked and reset. What follows the newcomer stands for every member of
// the avenue's archive, and the avenue's system runs over the block with it:
// its views and slot grids, rank, shops, raffles, visits and conversions.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "../kit/kit_lz.h"
#include "host/asset.h"
#include "m2/dide_dovuvi.h"
#include "m2/player_info.h"
#include "m2/resort.h"
#include "m2/resort_sys.h"
#include "m2/random.h"
#include "m2/strbuf.h"

using namespace QZ_NS;

namespace {

constexpr size_t kBeacon = 128;

void ReadAll(DideDovuviPerson *p, QJL_StrBuf *text) {
  for (u32 param = 0; param < 100; param++) {
    if (param == 4 || param == 5 || param == 88 || param == 89) continue;  // default lines need the message data
    joinAveTextHandler(p, param, text);
  }
  DideDovuviPerson_IsValid(p);
  DideDovuviPerson_IsExpired(p, 0);
  DideDovuviPerson_SetParam(p, 28, 1);
}

// The system's kind tables as the save block lays its records out, and its
// conversions; their values come with the ROM, which the fuzz run lacks.
void FillKindTables() {
  static const u32 types[8] = {0, 3, 2, 2, 1, 0, 0, 0}, kinds[8] = {0, 1, 2, 3, 4, 5, 5, 5};
  static const u32 ofScript[4] = {0, 1, 2, 4}, makeKind[4] = {0, 5, 5, 1};
  static const u16 ranges[6][4] = {{0, 8}, {8, 12}, {12, 20}, {20, 28}, {28, 40}, {40, 40}};
  static const s32 makes[16] = {1, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 4, 3, 0};
  const struct {
    const char *name;
    const void *values;
    u32 size;
  } tables[] = {{"resort_data_sTypes", types, sizeof types},       {"resort_data_sKinds", kinds, sizeof kinds},
                {"resort_data_sKindsOfScript", ofScript, sizeof ofScript},
                {"resort_data_sMakeKindOfType", makeKind, sizeof makeKind},
                {"resort_data_sRanges", ranges, sizeof ranges}, {"resort_sys_sMakeKinds", makes, sizeof makes}};
  for (const auto &t : tables) {
    u32 size = 0;
    if (void *to = PORT_AssetTestFind(QZ_GAME_CODE, t.name, &size)) std::memcpy(to, t.values, size < t.size ? size : t.size);
  }
}

// The avenue's system over the block, with the tables as the input gives them.
void AvenueSystem(DideDovuviSave *block, const uint8_t *tables, size_t size) {
  static const char *paths[RESORT_ARCHIVE + 1];
  for (const char *&p : paths) p = "avenue.varc";
  const romfix::Bytes member = m2kit::LzLiterals(romfix::Bytes(tables, tables + size));
  if (!romfix::WriteFile(paths[0], romfix::Varc(std::vector<romfix::Bytes>(13, member)))) return;
  QJL_ArcSysInit(paths, RESORT_ARCHIVE + 1);
  m2fuzz::GameFrame();  // the entries' fresh seeds come from the frame's generator
  static ResortWork work;
  static PlayerInfo player;
  std::memset(&work, 0, sizeof work);
  std::memset(&player, 0, sizeof player);
  ResortSysSetup setup{getAddressOfBeginningOfOccupants(block), DideDovuvi_GetPersonList(block), nullptr,
                       DideDovuvi_GetEntryList(block), DideDovuvi_GetInfo(block)};
  ResortSys *sys = ResortSys_Create(&setup, &work, 0);
  ResortDatas *datas = ResortSys_GetDatas(sys);
  ResortSlots *slots = ResortSys_GetSlots(sys);
  for (u32 row = 0; row < 3; row++) ResortSlots_FindEmpty(slots, row);
  u16 out[3];
  ResortSys_AddPopularity(sys, nullptr, 7, out);
  ResortSys_GetUnlock(sys, nullptr);
  ResortSys_AreAllShopsMaxLevel(sys);
  ResortData *speaker = ResortDatas_Get(datas, 4, 0);
  for (u32 i = 0; i < DIDE_PERSONS && speaker; i++) {
    ResortData *v = ResortDatas_Get(datas, 0, i);
    if (!v) continue;
    ResortSys_AddShopExperience(ResortData_GetPerson(v), sys, 5, out);
    ResortData_RaffleShopItem(v, ResortSys_GetRaffles(sys), ResortSys_GetRanks(sys), ResortSys_GetInfo(sys));
    ResortSys_GetPersonVisit(speaker, ResortData_GetPerson(v), sys, &out[0], &out[1], &out[2]);
    ResortSys_GetVisitScore(sys, v);
    ResortSys_ChooseVisitGroup(sys, v, speaker);
    ResortSys_PickPersonToMeet(sys, v, speaker, out);
    ResortSys_GetRecordRank(ResortSys_GetOccupants(sys), ResortData_GetPerson(v), i);
  }
  for (u32 p = 0; p < RESORT_VIEWS; p++)
    if (ResortData *v = datas->views[p]) {
      ResortSys_MakeData(sys, v, 0);
      ResortSys_MakeData(sys, v, 3);
    }
  for (u32 key = 0; key < 4; key++) {
    ResortSys_AddEntryOrRecord(sys, &player, 1, key, 0);
    ResortSys_AddEntryOrRecord(sys, &player, 3, key, 0);
  }
  static DideDovuviEntry entry;
  ResortSys_MakeShopEntry(sys, nullptr, &entry, 4, 1, 0);
  ResortSys_Free(sys);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::ScratchArchive();
  m2fuzz::Heaps();
  initTableArea(0);
  FillKindTables();
  static DideDovuviSave block;
  static u8 beacon[kBeacon];
  static DideDovuviPerson newcomer;
  std::memset(&block, 0, sizeof block);
  std::memset(beacon, 0, sizeof beacon);
  std::memset(&newcomer, 0, sizeof newcomer);
  size_t n = size < sizeof block ? size : sizeof block;
  if (n) std::memcpy(&block, data, n);
  data += n, size -= n;
  n = size < kBeacon ? size : kBeacon;
  if (n) std::memcpy(beacon, data, n);
  data += n, size -= n;
  n = size < sizeof newcomer ? size : sizeof newcomer;
  if (n) std::memcpy(&newcomer, data, n);
  data += n, size -= n;

  QJL_StrBuf *text = QJL_StrBufCreate(32, 0);
  DideDovuviVisitor visitor;
  DideDovuviVisitor_InitFromBeacon(&visitor, beacon, DIDE_SOURCE_BEACON);
  DideDovuvi_Add(&block, nullptr, &visitor, DIDE_KIND_VISITOR);
  for (u32 kind = 0; kind < 4; kind++) {
    DideDovuviPerson copy = newcomer;
    DideDovuvi_Add(&block, nullptr, &copy, kind);
    copy = newcomer;
    DideDovuvi_ResetAddStep();
    u32 result = 0;
    for (int step = 0; step < 3 && !DideDovuvi_AddStepwise(&block, nullptr, &copy, kind, &result); step++) {
    }
  }
  DideDovuviPersonList *list = DideDovuvi_GetPersonList(&block);
  for (u32 i = 0; i < DideDovuviPersonList_GetCount(list); i++) ReadAll(DideDovuviPersonList_Get(list, i), text);
  DideDovuviEntryList *entries = DideDovuvi_GetEntryList(&block);
  for (u32 i = 0; i < DideDovuviEntryList_GetCount(entries); i++) {
    DideDovuviEntry *e = DideDovuviEntryList_Get(entries, i);
    for (u32 param : {0u, 1u, 6u, 7u, 19u, 26u, 31u, 92u}) DideDovuviEntry_GetParam(e, param, text);
    DideDovuviEntry_IsValid(e);
  }
  DideDovuviOccupants *occupants = getAddressOfBeginningOfOccupants(&block);
  for (u32 i = 0; i < DIDE_PERSONS; i++) ReadAll(DideDovuviOccupants_GetPerson(occupants, i), text);
  ReadAll(DideDovuviOccupants_GetPlayerPerson(occupants), text);
  DideDovuviOccupants_ResetDaily(occupants, FALSE);
  DideDovuviInfo *info = DideDovuvi_GetInfo(&block);
  for (u32 param = 0; param < 30; param++) DideDovuvi_GetParam(info, param, text);
  DideDovuviInfo_HasVisitorId(info, 7);
  DideDovuviInfo_AddVisitorId(info, 7);
  DideDovuviInfo_ResetDaily(info, FALSE);
  QJL_StrBufFree(text);
  // A packed table may claim more than the heap holds: the game stops.
  m2fuzz::UntilStopped([&] { AvenueSystem(&block, data, size < 0x2000 ? size : 0x2000); });
  return 0;
}
