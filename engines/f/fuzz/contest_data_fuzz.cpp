// Fuzz entry of the contest archive: the input is members 0-2 (two u16
// sizes, then the members, the rest member 2), then a mode, a rank, a
// category and a theme. Whatever the members hold, the draws end, every
// opponent drawn is a record of member 0 and every judge one of member 1
// or none, and heap 20 gets every block back.
#include <cstdint>
#include <cstring>

#include "romfix/romfix.h"

#include "f/contest.h"
#include "f/heap.h"
#include "f/image_clips.h"
#include "f_fuzz.h"

using namespace QZ_NS;

namespace {

// Heap 11 is created once and outlives the inputs; heap 20 is carved from it and destroyed again
// on each run.
constexpr u32 kField = 11;

void Stop(const char *what) {
  std::fprintf(stderr, "contest_data_fuzz: %s\n", what);
  std::abort();
}

// Steps by whole records, so bytes that match across two neighbours don't count, a partial record
// at the end is ignored and an empty member holds nothing.
bool Holds(const romfix::Bytes &member, u32 size, const u8 *record) {
  for (u32 at = 0; at + size <= member.size(); at += size)
    if (std::memcmp(member.data() + at, record, size) == 0) return true;
  return false;
}

bool IsZero(const u8 *p, u32 size) {
  for (u32 i = 0; i < size; i++)
    if (p[i]) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool started = false;
  // The heaps and the path table last for the whole process, so only the first input sets them up.
  if (!started) {
    if (!ffuzz::StartWithInputArchive("qz_f_contest_data", CONTEST_ARCHIVE)) Stop("no path table registered");
    if (!romfix::WriteFile("x", romfix::Varc({}))) Stop("no empty archive");
    static HeapParam templates[HEAP_PRIMARY_COUNT] = {{0x80000, 0}, {0x20000, 0}, {0x10000, 0}, {0x100000, 0}};
    Heap_InitSystem(templates, HEAP_PRIMARY_COUNT, HEAP_ID_COUNT, 0);
    if (!Heap_Create(0, kField, 0x20000)) Stop("no heap 11");
    started = true;
  }
  size_t at = 0;
  // Low byte first, with missing bytes read as zero: 34 12 gives 0x1234, a lone 34 gives 0x34.
  const auto take16 = [&] {
    u32 v = 0;
    for (u32 i = 0; i < 2 && at < size; i++) v |= (u32)data[at++] << (8 * i);
    return v;
  };
  const u32 size0 = take16(), size1 = take16();
  // A size larger than what is left is cut to it, so the member may come out short or empty.
  const auto takeMember = [&](size_t n) {
    n = n < size - at ? n : size - at;
    romfix::Bytes m(data + at, data + at + n);
    at += n;
    return m;
  };
  // Member 2 leaves the last four bytes for the parameters. With 20 bytes and sizes 5 and 3, it
  // starts at 12 and takes 4, and 16 to 19 become params. If the first two members reach into
  // those four, member 2 is empty and the missing params stay 0.
  const size_t tail = size >= 4 ? 4 : size;
  const romfix::Bytes m0 = takeMember(size0);
  const romfix::Bytes m1 = takeMember(size1);
  const romfix::Bytes m2 = takeMember(size - at > tail ? size - at - tail : 0);
  u8 params[4] = {};
  for (u32 i = 0; i < 4 && at < size; i++) params[i] = data[at++];
  if (!romfix::WriteFile("input.varc", romfix::Varc({m0, m1, m2}))) Stop("can't write the archive");

  if (!Heap_Create(kField, CONTEST_HEAP, CONTEST_HEAP_SIZE)) Stop("no heap 20");
  // Measured before the record is allocated, so the record must be given back too.
  const u32 free = HeapExp_FndGetTotalFreeSize(CONTEST_HEAP);
  Contest *c = Contest_New();
  if (!c) Stop("no record");
  // The first parameter also carries two flags in bits 4 and 5: 0x35 is 53, so mode 8 with both
  // flags set.
  const u32 mode = params[0] % 9, rank = params[1] % 4, category = params[2] % CONTEST_CATEGORIES;
  c->mode = (u8)mode, c->rank = (u8)rank, c->theme = params[3], c->playerCount = 1;
  Contest_PickOpponents(c, kField, 3, category, rank, mode, params[0] >> 4 & 1, params[0] >> 5 & 1);
  for (u32 id = 0; id < CONTEST_PLAYERS; id++) {
    const u8 *r = c->entryRecords[id];
    // An all-zero record passes as a slot with nothing drawn.
    if (!IsZero(r, CONTEST_ENTRY_RECORD_SIZE) && !Holds(m0, CONTEST_ENTRY_RECORD_SIZE, r))
      Stop("an opponent that is no record of the archive");
  }
  Contest_PickJudges(c, kField, 1, category, rank);
  for (u32 j = 0; j < CONTEST_JUDGES; j++) {
    const u8 *r = c->judgeBlock + j * CONTEST_JUDGE_RECORD_SIZE;
    if (!IsZero(r, CONTEST_JUDGE_RECORD_SIZE) && !Holds(m1, CONTEST_JUDGE_RECORD_SIZE, r))
      Stop("a judge that is no record of the archive");
  }
  for (ContestPhoto *&photo : c->photos) photo = sub_02029C88(CONTEST_HEAP);
  Contest_DressOpponents(c, kField);
  if (Contest_PickTheme(rank, params[3] & 1) >= CONTEST_THEMES) Stop("a theme past the themes");
  // The photo pointers live in the record, so they are freed before it.
  for (ContestPhoto *photo : c->photos)
    if (photo) Heap_Free(photo);
  Contest_InternalFree(c);
  if (HeapExp_FndGetTotalFreeSize(CONTEST_HEAP) != free) Stop("heap 20 lost a block");
  Heap_Destroy(CONTEST_HEAP);
  return 0;
}
