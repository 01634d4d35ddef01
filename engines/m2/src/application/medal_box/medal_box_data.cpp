// The medal box's list: the medals the block lets it show, in one of six
// display orders, handed to the screens a column of five at a time.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/medal_box.h"
#include "m2/medal_box_app.h"
#include "m2/save_control.h"

namespace QZ_NS {

// The medal numbers in the order of their names.
QZ_MACHDATA u32 sMedalBoxNameOrder[255] = {};
QZ_ASSET(QZ_GAME_CODE, "medal_box_data_sMedalBoxNameOrder", sMedalBoxNameOrder, "u32")

enum : u32 {
  // A record is 12 bytes with the picture at byte 9. In a single-member archive medal 3 therefore
  // reads byte 3 * 12 + 9 = 45. KNOWN_BIAS is added to the sort key of a medal not yet obtained,
  // which puts it behind the obtained ones.
  RECORD_SIZE = 12,
  RECORD_PICTURE = 9,
  KNOWN_BIAS = 0x0FFFFFFF,
};

static MedalBox *Box(GameData *gameData) { return SaveControl_GetMedalBox(GameData_GetSaveControl(gameData)); }

static void MedalBoxDataSys_ClearOrder(MedalBoxDataSys *data) {
  for (u16 &o : data->order) o = MEDALBOX_NO_PLACE;
}

// The order table maps a place on screen to an index in entries. Column 2, row 3 is place 13, and
// order[13] names the entry. An unfilled place gives null, which callers treat as empty.
static MedalBoxEntry *MedalBoxDataSys_GetEntry(MedalBoxDataSys *data, u32 column, u32 row) {
  const u32 place = column * MEDALBOX_ROWS + row;
  if (place >= 255 || data->order[place] == MEDALBOX_NO_PLACE || data->order[place] >= data->count) return nullptr;
  return &data->entries[data->order[place]];
}

// The factors leave each part its own digits, so comparing keys compares dates. Year 11, month 3,
// day 7, medal 20 gives 11000307020. Key 1 ends in 255 - 20 = 235 instead: under a descending
// sort, medals of one date still run from the lowest number up.
static u64 MedalBoxDataSys_GetDateKey(const MedalBoxEntry *e, u32 key) {
  const u64 date = (u64)e->year * 1000000000ull + (u64)e->month * 100000ull + (u64)e->day * 1000ull;
  return date + (key == 0 ? e->medal : 255u - e->medal);
}

// The picture of each medal: a member per medal, or one member holding all
// the records; a record past the file reads picture 0.
static u8 ReadPicture(QJL_ArcTool *arc, u32 medal) {
  if (!arc) return 0;
  u8 b = 0;
  const u32 members = QJL_ArcToolGetDataMax(arc);
  if (members > 1) {
    if (medal < members && QJL_ArcToolGetDataLength(arc, medal) > RECORD_PICTURE)
      QJL_ArcToolReadRange(arc, medal, RECORD_PICTURE, 1, &b);
  } else if (members == 1 && QJL_ArcToolGetDataLength(arc, 0) >= (medal + 1) * RECORD_SIZE) {
    QJL_ArcToolReadRange(arc, 0, medal * RECORD_SIZE + RECORD_PICTURE, 1, &b);
  }
  return b;
}

void MedalBoxDataSys_Init(MedalBoxDataSys *data, GameData *gameData, HeapID heap) {
  MedalBox *box = Box(gameData);
  data->sortType = 0;
  // This count fixes the size of the allocation, and the loop below stops at it, so entries cannot
  // be overrun even if more medals qualify.
  data->count = (u8)MedalBox_GetObtainedCount(box, 1);
  data->entries = data->count ? (MedalBoxEntry *)QJL_HeapAlloc(heap, data->count * sizeof(MedalBoxEntry), TRUE) : nullptr;
  if (data->entries) std::memset(data->entries, 0, data->count * sizeof(MedalBoxEntry));
  MedalBoxDataSys_ClearOrder(data);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(MEDALBOX_DATA_ARC, heap);
  if (!arc) std::fprintf(stderr, "qzport: the medal data archive does not open; every medal shows picture 0\n");
  u32 n = 0;
  for (u32 m = 0; m < MEDAL_COUNT && n < data->count; m++) {
    u32 status = MedalBox_GetMedalStatus(box, m);
    u32 year, month, day;
    MedalBox_GetMedalDate(box, m, &year, &month, &day);
    // An earned medal that carries a date is listed as known; without a date it is skipped by the
    // next test.
    if (status == MEDAL_EARNED && year + month + day != 0) status = MEDALBOX_KNOWN;
    if (status != MEDALBOX_KNOWN && status != MEDALBOX_OBTAINED) continue;
    MedalBoxEntry &e = data->entries[n];
    e.medal = (u16)m;
    e.status = (u8)status;
    e.isNew = MedalBox_IsMedalSpecial(box, m) ? 1 : 0;
    e.year = (u8)year, e.month = (u8)month, e.day = (u8)day;
    e.picture = ReadPicture(arc, m);
    data->order[n] = (u16)n;
    n++;
  }
  if (arc) QJL_ArcToolFree(arc);
  // Rounds up, so 12 medals take 12 / 5 = 2 columns and one more for the last two. Columns added
  // to reach the minimum simply read as empty.
  data->columnCount = (u8)(data->count / MEDALBOX_ROWS + (data->count % MEDALBOX_ROWS ? 1 : 0));
  if (data->columnCount < MEDALBOX_MIN_COLUMNS) data->columnCount = MEDALBOX_MIN_COLUMNS;
  data->favoriteMedal = (u16)MedalBox_GetLastMedal(box);
}

void MedalBoxDataSys_Free(MedalBoxDataSys *data) {
  if (data->entries) QJL_HeapFree(data->entries);
  data->entries = nullptr;
  data->count = 0;
}

void MedalBoxDataSys_SaveFavorite(MedalBoxDataSys *data, GameData *gameData) {
  if (data && gameData) MedalBox_SetLastMedal(Box(gameData), data->favoriteMedal);
}

// Whether place j's entry comes before place i's under the sort.
static bool Before(MedalBoxDataSys *data, u32 type, u32 j, u32 i) {
  // j and i are places in the order table, not entry indexes; the entries themselves stay put.
  const MedalBoxEntry *a = &data->entries[data->order[j]], *b = &data->entries[data->order[i]];
  switch (type) {
    case 0:
    case 2: return MedalBoxDataSys_GetDateKey(a, 0) < MedalBoxDataSys_GetDateKey(b, 0);
    case 1: return MedalBoxDataSys_GetDateKey(a, 1) > MedalBoxDataSys_GetDateKey(b, 1);
    default: {
      // The bias is far larger than a medal number or name rank, so obtained medals come first and
      // the number or rank decides within each group.
      const u32 ka = (type == 4 ? a->nameRank : a->medal) + (a->status == MEDALBOX_OBTAINED ? 0u : (u32)KNOWN_BIAS);
      const u32 kb = (type == 4 ? b->nameRank : b->medal) + (b->status == MEDALBOX_OBTAINED ? 0u : (u32)KNOWN_BIAS);
      return ka < kb;
    }
  }
}

// Types 0 and 1 sort by date, oldest and newest first. Type 2 keeps the obtained medals, type 3
// the known ones, type 4 goes by name and the rest by medal number. columnCount is left alone, so
// a filtered list can end in empty columns.
void MedalBoxDataSys_Sort(MedalBoxDataSys *data, u32 type) {
  data->sortType = type;
  MedalBoxDataSys_ClearOrder(data);
  u32 filled = 0;
  for (u32 n = 0; n < data->count; n++) {
    const u8 status = data->entries[n].status;
    if ((type == 2 && status != MEDALBOX_OBTAINED) || (type == 3 && status != MEDALBOX_KNOWN)) continue;
    data->order[filled++] = (u16)n;
  }
  // No sorting is needed here: Init filled the entries in rising medal number, and the filter
  // above kept that order.
  if (type == 3) return;
  if (type == 4) {
    // A medal that the name table does not hold keeps the rank it had, which is 0 after Init.
    for (u32 n = 0; n < data->count; n++)
      for (u32 r = 0; r < 255; r++)
        if (sMedalBoxNameOrder[r] == data->entries[n].medal) {
          data->entries[n].nameRank = (u8)r;
          break;
        }
  }
  // The swaps touch just the filled places, so the list stays free of gaps and the rest keeps
  // MEDALBOX_NO_PLACE.
  for (u32 i = 0; i < filled; i++)
    for (u32 j = i + 1; j < filled; j++)
      if (Before(data, type, j, i)) {
        const u16 t = data->order[i];
        data->order[i] = data->order[j];
        data->order[j] = t;
      }
}

void MedalBoxDataSys_GetColumn(MedalBoxDataSys *data, MedalBoxColumn *out, u8 column) {
  out->column = column;
  out->count = 0;
  for (u32 r = 0; r < MEDALBOX_ROWS; r++) {
    out->entries[r] = MedalBoxDataSys_GetEntry(data, column, r);
    if (out->entries[r]) out->count++;
  }
}

// Counts the entries passed before the match. Since Sort fills places from 0 without gaps, the
// result is also the medal's place, which InitColumn divides by the rows to get a column.
u32 MedalBoxDataSys_FindMedal(MedalBoxDataSys *data, u8 medal) {
  u32 n = 0;
  for (u32 c = 0; c < data->columnCount; c++)
    for (u32 r = 0; r < MEDALBOX_ROWS; r++) {
      const MedalBoxEntry *e = MedalBoxDataSys_GetEntry(data, c, r);
      if (!e) continue;
      if (e->medal == medal) return n;
      n++;
    }
  return MEDALBOX_NO_PLACE;
}

} // namespace QZ_NS
