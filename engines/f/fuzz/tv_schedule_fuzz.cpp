// Fuzz entry of the television's schedule archive (126): the input is the
// archive file. Over a TV block holding own and received catch shows and
// records, the program on the air is asked for its pending type, every
// framing message, each origin's segment and the next segments until none
// is left (each loaded as the broadcast shows it), and a commercial.
// Whatever the archive holds, a segment chosen is one the block lists for
// the program, at most four are shown, and the heaps get their blocks back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/asset.h"
#include "romfix/romfix.h"

#include "f/field_system.h"
#include "f/heap.h"
#include "f/overworld_state.h"
#include "f/rtc.h"
#include "f/save_data.h"
#include "f/string_template.h"
#include "f/tv_broadcast.h"
#include "f/tv_schedule.h"
#include "f/tv_segment.h"
#include "f_fuzz.h"
#include "tv_fuzz.h"

using namespace QZ_NS;

namespace {

enum : u32 { BLOCK_TV = 27, HEAP_TEMP = 3 };

void Stop(const char *what) {
  std::fprintf(stderr, "tv_schedule_fuzz: %s\n", what);
  std::abort();
}

SaveData *sSave;
FieldSystem sField;

// Own segments 1-4 of each stored type and sixteen received catch shows
// from "A", half of them seen.
void FillBlock(TVBroadcast *tv) {
  std::memset(tv, 0, sizeof *tv);
  TVSegment *own[3] = {tv->own1, tv->own2, tv->own3};
  for (TVSegment *list : own)
    for (u8 i = 0; i < TV_OWN_SEGMENTS; i++) list[i].id = (u8)(i + 1);
  for (u32 i = 0; i < 16; i++) {
    TVReceivedSegment &r = tv->received2[i];
    r.name[0] = 0x2B, r.name[1] = 0xFFFF;
    r.segment.id = 1, r.segment.timesShown = (u8)(i % 2);
    r.segment.content[0] = 4, r.segment.content[4] = 2, r.segment.content[6] = 1;
  }
  SaveData_SetChecksum(BLOCK_TV);
}

// Archive n is the file "v<n>"; the ROM's other files are absent, and a
// header says so rather than asking for the ROM.
bool NumberedArchivesWithoutTheRom() {
  return ffuzz::NumberArchives() && romfix::WriteFile("header.bin", romfix::Bytes(16, 0));
}

void Once() {
  static bool done = false;
  if (done) return;
  done = true;
  sSave = ffuzz::StartTVSave("qz_f_tv_schedule_fuzz", NumberedArchivesWithoutTheRom);
  if (!sSave) Stop("no save object");
  sField.saveData = sSave;
  sField.location = FieldOverworldState_GetPlayerLocation(SaveData_GetFieldOverworldState(sSave));
}

bool Listed(u8 id) {
  if (id & TV_INSTANCE_RECEIVED) return (id & 0x7F) >= 1 && (id & 0x7F) <= 16;
  return id >= 1 && id <= 26;  // an own instance 1-4, or a generated segment of its type
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Once();
  if (!romfix::WriteFile("v126", romfix::Bytes(data, data + size))) return 0;
  TVBroadcast *tv = (TVBroadcast *)SaveData_GetTVBroadcast(sSave);
  FillBlock(tv);
  const u32 freeTemp = HeapExp_FndGetTotalFreeSize(HEAP_TEMP);
  const u32 freeMap = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
  StringTemplate *t = StringTemplate_Default(HEAP_FIELD);
  volatile u32 sink = TVBroadcast_GetPendingBroadcastType(&sField);
  for (u32 kind = 0; kind <= 4; kind++) sink = sink + TVBroadcast_GetProgramFramingMessage(&sField, kind);
  for (BOOL own : {FALSE, TRUE})
    for (BOOL seen : {FALSE, TRUE})
      if (!Listed(ov6_022468B0(&sField, own, seen)) && ov6_022468B0(&sField, own, seen) != 0)
        Stop("a segment the block doesn't list");
  for (u32 shown = 0; shown < TV_SHOWN_SEGMENTS; shown++) {
    const u8 id = TVBroadcast_GetNextSegmentID(&sField);
    if (id == 0) break;
    if (!Listed(id)) Stop("a next segment the block doesn't list");
    u16 bank = 0, message = 0;
    TVBroadcast_LoadSegmentMessage(&sField, t, id, &bank, &message);
    sink = sink + bank + message;
  }
  if (TVBroadcast_CountPlayedSegments(tv) > (int)TV_SHOWN_SEGMENTS) Stop("more than four segments shown");
  if (TVBroadcast_GetProgramCommercialMessage(&sField) >= TV_COMMERCIALS) Stop("a commercial past the 35");
  StringTemplate_Free(t);
  (void)sink;
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP) != freeMap) Stop("blocks left in the field map's heap");
  if (HeapExp_FndGetTotalFreeSize(HEAP_TEMP) != freeTemp) Stop("blocks left in the scratch heap");
  return 0;
}
