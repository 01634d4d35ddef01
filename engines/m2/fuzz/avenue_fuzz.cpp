// Fuzz entry of the avenue's records: the input is an avenue save block, a
// beacon and a newcomer record, all as another machine or a damaged save
// could give them. The newcomer is added as a visitor (also through the
// beacon), a person and an entry, and every record of the block is read,
// checked and reset.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/dide_dovuvi.h"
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::ScratchArchive();
  m2fuzz::Heaps();
  initTableArea(0);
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
  if (size) std::memcpy(&newcomer, data, size < sizeof newcomer ? size : sizeof newcomer);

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
  return 0;
}
