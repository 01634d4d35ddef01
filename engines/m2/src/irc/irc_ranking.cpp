// The compatibility ranking's rows, built once from the trainer log: ties
// share the rank of the first of them, and the row's colour tells the
// partner's sex, the top three and the entry recorded last.
#include "m2/irc_ranking.h"

#include <cstring>

#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/strbuf.h"
#include "m2/trainer_log.h"

namespace QZ_NS {

namespace {

enum : u32 {
  SCORE_MASK = 0x7F,
  MET_SHIFT = 7,
  MET_MASK = 0x3FF,
  COLOUR_SHIFT = 17,
  COLOUR_MASK = 0xFF,
  RANK_SHIFT = 25,
  FEMALE_COLOURS = 5,
  NEWEST_COLOUR = 5,
  OTHER_COLOUR = 1,
};

u32 Colour(bool newest, u32 rank, bool male) {
  const u32 c = newest ? (u32)NEWEST_COLOUR : rank >= 1 && rank <= 3 ? rank + 1 : (u32)OTHER_COLOUR;
  return male ? c : c + FEMALE_COLOURS;
}

} // namespace

u32 IrcRankingEntry_GetScore(const IrcRankingEntry *e) { return e->packed & SCORE_MASK; }
u32 IrcRankingEntry_GetMetCount(const IrcRankingEntry *e) { return e->packed >> MET_SHIFT & MET_MASK; }
u32 IrcRankingEntry_GetColour(const IrcRankingEntry *e) { return e->packed >> COLOUR_SHIFT & COLOUR_MASK; }
u32 IrcRankingEntry_GetRank(const IrcRankingEntry *e) { return e->packed >> RANK_SHIFT; }

IrcRankingData *IrcRankingData_Create(GameData *gameData, HeapID heap) {
  IrcRankingData *d = (IrcRankingData *)QJL_HeapAlloc(heap, sizeof(IrcRankingData), FALSE);
  std::memset(d, 0, sizeof *d);
  const TrainerLogSave *log = TrainerLogSave_Get(GameData_GetSaveControl(gameData));
  u32 n = TrainerLogSave_CountEntries(log);
  if (n > TRAINER_LOG_ENTRIES) n = TRAINER_LOG_ENTRIES;
  d->count = n;
  if (n) {
    d->entries = (IrcRankingEntry *)QJL_HeapAlloc(heap, n * sizeof(IrcRankingEntry), FALSE);
    std::memset(d->entries, 0, n * sizeof(IrcRankingEntry));
  }
  const u32 last = TrainerLogSave_GetLastSlot(log);
  u32 previousScore = 128, previousRank = 0;
  for (u32 i = 0; i < n; i++) {
    IrcRankingEntry &e = d->entries[i];
    e.name = QJL_StrBufCreate(TRAINER_LOG_NAME_CHARS, heap);
    QJL_StrBufLoadFixedString(e.name, TrainerLogSave_GetEntryName(log, i), TRAINER_LOG_NAME_CHARS);
    const u32 score = TrainerLogSave_GetEntryValue(log, i) & SCORE_MASK;
    const u32 met = TrainerLogSave_GetEntryCount(log, i) & MET_MASK;
    const u32 rank = score < previousScore ? i + 1 : previousRank;
    e.newest = i == last ? 1 : 0;
    const u32 colour = Colour(e.newest, rank, TrainerLogSave_IsEntryMale(log, i));
    e.packed = score | met << MET_SHIFT | colour << COLOUR_SHIFT | rank << RANK_SHIFT;
    TrainerLogSave_GetEntryVoskel(log, i, &e.species, &e.form, &e.sex, &e.egg);
    previousScore = score;
    previousRank = rank;
  }
  return d;
}

u32 IrcRankingData_GetCount(const IrcRankingData *data) { return data->count; }

void IrcRankingData_Free(IrcRankingData *data) {
  for (u32 i = 0; i < data->count; i++)
    if (data->entries[i].name) QJL_StrBufFree(data->entries[i].name);
  if (data->entries) QJL_HeapFree(data->entries);
  QJL_HeapFree(data);
}

} // namespace QZ_NS
