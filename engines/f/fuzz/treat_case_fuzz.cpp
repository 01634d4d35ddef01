// Fuzz entry of the saved treat case: the input is the case block (100
// records of 8 bytes), a filter byte, then treats to throw away, each a
// byte picking an entry. The block becomes the case's record as the field
// opens it; the list is filtered, an entry marked removed and the list
// filtered again for each. Whatever the block holds, every entry names its
// own slot once, the filter's chain runs through listed entries only, in
// slot order both ways, and a removed entry is never listed.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "f/heap.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/skaskand.h"
#include "f/treat_case.h"

#include "f_fuzz.h"
#include "f_save_setup.h"

using namespace QZ_NS;

namespace {

void Stop(const char *what) {
  std::fprintf(stderr, "treat_case_fuzz: %s\n", what);
  std::abort();
}

SaveData *sSave;

void Once() {
  static bool done = false;
  if (done) return;
  done = true;
  sSave = ffuzz::StartErasedSave("qz_f_treat_case_fuzz", 0x40000);
  if (!sSave || !Heap_Create(3, HEAP_FIELD, 0x8000)) Stop("no save or heap 11");
}

void CheckChain(const SkaskandManager &app) {
  const SkaskandCaseAppData &a = *app.args;
  u32 listed = 0;
  for (const SkaskandCaseEntry &e : a.entries) {
    if (!(e.flags & TREAT_ENTRY_LISTED)) continue;
    listed++;
    if (e.flags & TREAT_ENTRY_REMOVED) Stop("a removed treat is listed");
    if (!(e.flags & TREAT_ENTRY_VALID)) Stop("an entry of no treat is listed");
  }
  if (app.rowCount != listed + 1) Stop("the rows are not the listed treats and the closing row");
  u32 walked = 0, last = TREAT_CASE_NONE;
  for (u32 i = app.head; i != TREAT_CASE_NONE; i = a.entries[i].next) {
    if (i >= TREAT_CASE_ENTRIES || ++walked > listed) Stop("the chain runs past the listed treats");
    if (!(a.entries[i].flags & TREAT_ENTRY_LISTED)) Stop("the chain holds an unlisted entry");
    if (last != TREAT_CASE_NONE && i <= last) Stop("the chain is out of slot order");
    if (a.entries[i].prev != last) Stop("a link back names another entry");
    last = i;
  }
  if (walked != listed || last != app.tail) Stop("the chain ends short of its tail");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Once();
  SkaskandCase *box = SaveData_GetSkaskandCase(sSave);
  std::memset(box, 0, sizeof *box);
  if (size) std::memcpy(box, data, std::min(size, sizeof *box));  // an empty input may come as null
  size_t at = sizeof *box;
  auto *record = (SkaskandCaseAppData *)SkaskandCaseAppData_New(sSave, HEAP_FIELD);
  if (!record) Stop("no record");
  if (record->count > TREAT_CASE_ENTRIES) Stop("more entries than slots");
  bool seen[SKASKAND_CASE_SLOTS] = {};
  for (u32 i = 0; i < record->count; i++) {
    const SkaskandCaseEntry &e = record->entries[i];
    if (e.slot >= SKASKAND_CASE_SLOTS || seen[e.slot]) Stop("an entry names a slot past the case or twice");
    seen[e.slot] = true;
    if (e.index != i) Stop("an entry's index is not its own");
  }
  static SkaskandManager app;
  std::memset(&app, 0, sizeof app);
  app.args = record;
  app.filter = (u8)((at < size ? (u32)data[at++] : (u32)TREAT_CASE_ALL) % (TREAT_CASE_ALL + 1));
  SkaskandManager_FilterSkaskands(&app);
  CheckChain(app);
  while (at < size && record->count) {
    record->entries[data[at++] % record->count].flags |= TREAT_ENTRY_REMOVED;
    SkaskandManager_FilterSkaskands(&app);
    CheckChain(app);
  }
  SkaskandCaseAppData_Free(record);
  return 0;
}
