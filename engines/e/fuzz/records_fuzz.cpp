// Fuzz entry of the records other players send: the input is a stored
// Kiblet list (2176 bytes; a short input is padded with empty entries), a
// count byte and the received entries. Whatever they hold, the merge keeps
// 16 entries, puts the received entries whose names end within their field
// first and in order (at most five), keeps no stored twin of them, and
// gives its work list back to the heap. The same input read as up to five
// received dress-up photos merged into a fresh photo history: the player's
// own photo stays, and every photo kept has its names ended within their
// fields and its accessories and backdrop within their lists. And read as
// up to eight received drink recipes merged into a fresh fruit box: the
// recipes kept are in use, first, one per owner, with names ended. And read
// as up to five rankings mixing records (the first the player's own) merged
// twice into a new game's rankings: every board's entries in use are best
// first, with names ended. And read as a stored friend roster whose first
// two bytes name the slots of a duplicate merged (past the roster too):
// the counters merged stay within 9,999 and packing keeps every friend,
// in the first slots.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "card/card.h"
#include "e/heap.h"
#include "e/math_util.h"
#include "e/friend_groups.h"
#include "e/friend_roster.h"
#include "e/fashion_data.h"
#include "e/fruit_drinks.h"
#include "e/kiblet.h"
#include "e/save_blocks.h"
#include "testsupport/temp_folder.h"
#include "e_fuzz.h"
#include "e_fuzz_save.h"

using namespace QZ_NS;

namespace {

enum : u32 { HEAP = 0 };

SaveData *sSave;

// A new game's save in a folder of the process's own (no save.bin there).
void Once() {
  static bool done = false;
  if (done) return;
  done = true;
  std::filesystem::current_path(NewScratchDir("qz_e_records_fuzz"));
  OS_InitArena();
  PortArena_Init();
  CARD_Init();
  efuzz::FillSaveBlockTable();
  static HeapTemplate templates[4] = {{0x2000, 0}, {0x12000, 0}, {0x1000, 0}, {0x24000, 0}};
  Heap_InitSystem(templates, 4, HEAP_IDS, 0);
  QJX_CRC16Init(0);
  sSave = SaveData_New();
  if (!sSave) efuzz::Stop("records_fuzz", "no save object");
}

bool NameEnds(const KibletEntry &e) {
  for (u16 c : e.name)
    if (c == 0xFFFF) return true;
  return false;
}

bool Ends(const u16 *name, u32 units) {
  for (u32 i = 0; i < units; i++)
    if (name[i] == 0xFFFF) return true;
  return false;
}

void MergePhotos(const uint8_t *data, size_t size) {
  static FashionData block;
  Save_FashionData_Init(&block);
  std::vector<FashionPhoto> received(5);
  std::memset(received.data(), 0, received.size() * sizeof(FashionPhoto));
  if (size) std::memcpy(received.data(), data, size < received.size() * sizeof(FashionPhoto) ? size : received.size() * sizeof(FashionPhoto));
  const FashionPhoto *list[5];
  for (u32 i = 0; i < 5; i++) list[i] = &received[i];
  sub_0202BF80(5, 5, &block, list);
  if (block.photos[0].marker != FASHION_PHOTO_EMPTY) efuzz::Stop("records_fuzz", "the player's own photo changed");
  for (const FashionPhoto &p : block.photos) {
    if (p.marker != FASHION_PHOTO_HELD) continue;
    if (!Ends(p.vren.name, 8) || !Ends(p.vren.nickname, 11) || p.backdrop >= FASHION_BACKDROPS || p.placed >> FASHION_SLOTS)
      efuzz::Stop("records_fuzz", "a received photo kept that fails its check");
  }
}

void MergeRecipes(const uint8_t *data, size_t size) {
  static SkabrubelBox box;
  InitSkabrubelBox(&box);
  std::vector<SkabrubelRecipe> received(8);
  std::memset(received.data(), 0, received.size() * sizeof(SkabrubelRecipe));
  const size_t room = received.size() * sizeof(SkabrubelRecipe);
  if (size) std::memcpy(received.data(), data, size < room ? size : room);
  sub_020321A0(&box, received.data(), 8, 8);
  bool free = false;
  for (u32 k = 0; k < SKABRUBEL_RECIPES; k++) {
    const SkabrubelRecipe &r = box.recipes[k];
    if (!sub_02031D6C(&r.drink)) {
      free = true;
      continue;
    }
    if (free) efuzz::Stop("records_fuzz", "a recipe kept after a free slot");
    if (!Ends(r.name, 8)) efuzz::Stop("records_fuzz", "a recipe kept whose name runs past its field");
    for (u32 j = 0; j < k; j++)
      if (sub_02032158(&box.recipes[j], &r)) efuzz::Stop("records_fuzz", "two recipes of one owner");
  }
}

void MergeRankings(const uint8_t *data, size_t size) {
  SaveRankings *block = Save_Rankings_Get(sSave);
  for (auto &board : block->boards)
    for (SaveRankingsEntry &e : board) SaveRankingsEntry_Init(&e);
  std::vector<RankingsMixing> received(RANKING_MIXED_MAX);
  const size_t room = received.size() * sizeof(RankingsMixing);
  std::memset(received.data(), 0, room);
  if (size) std::memcpy(received.data(), data, size < room ? size : room);
  RankingsMixing *list[RANKING_MIXED_MAX];
  for (u32 i = 0; i < RANKING_MIXED_MAX; i++) list[i] = &received[i];
  for (int round = 0; round < 2; round++) Save_UpdateRankingsFromMixing(sSave, 0, RANKING_MIXED_MAX, list, HEAP);
  for (const auto &board : block->boards) {
    const SaveRankingsEntry *before = nullptr;
    for (const SaveRankingsEntry &e : board) {
      if (!SaveRankingsEntry_IsInit(&e)) continue;
      if (!Ends(e.name, FRIEND_GROUP_NAME_LENGTH)) efuzz::Stop("records_fuzz", "a ranking kept whose name runs past its field");
      if (before && before->value < e.value) efuzz::Stop("records_fuzz", "a board not best first");
      before = &e;
    }
  }
}

s32 SlotOf(u8 byte) { return (s32)(byte % (ROSTER_SLOTS + 2)) - 1; }

void MergeRoster(const uint8_t *data, size_t size) {
  static FriendRoster roster;
  std::memset(&roster, 0, sizeof roster);
  if (size) std::memcpy(&roster, data, size < sizeof roster ? size : sizeof roster);
  const s32 from = SlotOf(size > 0 ? data[0] : 0), into = SlotOf(size > 1 ? data[1] : 0);
  sub_0202C5E4(&roster, from, into);
  if (from != into && from >= 0 && into >= 0 && from < (s32)ROSTER_SLOTS && into < (s32)ROSTER_SLOTS) {
    const RosterFriend &b = roster.friends[into];
    if (b.won > ROSTER_COUNTER_MAX || b.lost > ROSTER_COUNTER_MAX || b.trades > ROSTER_COUNTER_MAX ||
        b.records > ROSTER_COUNTER_MAX)
      efuzz::Stop("records_fuzz", "a merged counter past 9,999");
  }
  u32 used = 0;
  for (s32 i = 0; i < (s32)ROSTER_SLOTS; i++) used += sub_0202C2DC(&roster, i) ? 1 : 0;
  sub_0202C46C(&roster);
  for (s32 i = 0; i < (s32)ROSTER_SLOTS; i++)
    if ((bool)sub_0202C2DC(&roster, i) != (i < (s32)used)) efuzz::Stop("records_fuzz", "the packed roster lost or left a gap");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Once();
  MergePhotos(data, size);
  MergeRecipes(data, size);
  MergeRankings(data, size);
  MergeRoster(data, size);
  Kiblet list;
  std::memset(&list, 0, sizeof list);
  for (KibletEntry &e : list.entries) e.name[0] = 0xFFFF;
  const size_t stored = size < sizeof list ? size : sizeof list;
  if (stored) std::memcpy(&list, data, stored);
  data += stored, size -= stored;
  u32 count = size ? data[0] : 0;
  if (size) data++, size--;
  std::vector<KibletEntry> received(size / sizeof(KibletEntry) + 1);
  if (size) std::memcpy(received.data(), data, size);
  if (count > received.size()) count = (u32)received.size();

  const u32 before = HeapExp_FndGetTotalFreeSize(HEAP);
  SaveKiblet_Merge(&list, received.data(), count, HEAP);
  if (HeapExp_FndGetTotalFreeSize(HEAP) != before) efuzz::Stop("records_fuzz", "the merge kept heap");
  u32 front = 0;
  for (u32 r = 0; r < count && r < KIBLET_MERGE_MAX; r++) {
    if (!NameEnds(received[r])) continue;
    if (std::memcmp(&list.entries[front++], &received[r], sizeof(KibletEntry)) != 0)
      efuzz::Stop("records_fuzz", "a received entry not in its place in front");
  }
  return 0;
}
