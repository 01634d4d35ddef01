// Met data: where and when a creature was met or received as an egg, its
// owner, level met and game of origin; met-place names and the event
// creatures passed on once to a special feature.
#include "base/machine_mem.h"

#include <cstdint>

#include "m1/vm.h"
#include "m1/player_info.h"
#include "m1/rtc_cache.h"
#include "m1/strbuf.h"
#include "m1/vsk.h"
#include "m1/zone_data.h"

namespace QZ_NS {

// Keeps the record of where, when and by whom a creature was obtained, in two sets of place and
// date fields, one for meeting and one for the egg. QVL_UtilSetupMetData chooses by kind which of
// the smaller setters run, and in what order. The special transfer functions later read the same
// fields to decide whether an event creature still qualifies, and mark it used by changing its met
// place.
enum : u32 {
  PLACE_RECEIVED = 30002,
  PLACE_HIDDEN_FOREST = 30014,
};
// Passed as `which`; a value other than 1 selects the egg fields, and the callers here use 0 for
// that.
constexpr u32 WHICH_MET = 1;

static u32 Get(BoxVsk *r, u32 id) { return QVL_VskGetParam(r, id, nullptr); }
// The value is 64 bits wide because field 141 is given a pointer.
static void Set(BoxVsk *r, u32 id, u64 v) { QVL_VskSetParam(r, id, v); }

// Met fields: place 150, date 146-148; egg fields: place 149, date 143-145.
static u32 PlaceId(u32 which) { return which == WHICH_MET ? 150 : 149; }
static u32 DateId(u32 which) { return which == WHICH_MET ? 146 : 143; }

void QVL_VskSetMetParamsEx(BoxVsk *r, u32 place, u32 year, u32 month, u32 day, u32 which) {
  const BOOL token = QVL_VskDecrypt(r);
  Set(r, PlaceId(which), place);
  // Year, month and day sit in consecutive fields, so the date is written from one starting id.
  Set(r, DateId(which), year);
  Set(r, DateId(which) + 1, month);
  Set(r, DateId(which) + 2, day);
  QVL_VskReEncrypt(r, token);
}

void QVL_VskClearMetParams(BoxVsk *r, u32 which) { QVL_VskSetMetParamsEx(r, 0, 0, 0, 0, which); }

void QVL_VskSetMetParams(BoxVsk *r, u32 place, u32 which) {
  RTC_Date today;
  RTC_GetCachedDate(&today);
  // Places accepted by IsMetLocationTessari are stored as 30014 in place of their own number.
  QVL_VskSetMetParamsEx(r, IsMetLocationTessari(place) ? PLACE_HIDDEN_FOREST : place, today.year, today.month,
                        today.day, which);
}

void QVL_VskSetOT(BoxVsk *r, PlayerInfo *trainer, HeapID heap) {
  QJL_StrBuf *name = copyTrainerNameToNewStrbuf(trainer, heap);
  const BOOL token = QVL_VskDecrypt(r);
  // The name is passed as the address of a temporary buffer, so the buffer may be freed only after
  // this write.
  Set(r, 141, (u64)(uintptr_t)name);
  Set(r, 154, getTrainerGender(trainer));
  Set(r, 7, getTrainerID(trainer));
  QVL_VskReEncrypt(r, token);
  QJL_StrBufFree(name);
}

void QVL_VskSyncMetLevel(BoxVsk *r) { Set(r, 153, QVL_VskGetLevel(r)); }

void QVL_VskSyncOriginGame(BoxVsk *r) { Set(r, 119, getGameVersion()); }

void QVL_UtilSyncHatchAndMetParams(BoxVsk *r, u32 which) {
  const BOOL token = QVL_VskDecrypt(r);
  // `which` names the source: WHICH_MET copies the met fields over the egg fields, and other
  // values copy the other way.
  const u32 from = which == WHICH_MET ? WHICH_MET : 0, to = which == WHICH_MET ? 0 : WHICH_MET;
  Set(r, PlaceId(to), Get(r, PlaceId(from)));
  for (u32 i = 0; i < 3; i++) Set(r, DateId(to) + i, Get(r, DateId(from) + i));
  QVL_VskReEncrypt(r, token);
}

// Changes the met date alone; the met place keeps its value.
void setMetCurrentDateTime(BoxVsk *r) {
  RTC_Date today;
  RTC_GetCachedDate(&today);
  const BOOL token = QVL_VskDecrypt(r);
  Set(r, 146, today.year);
  Set(r, 147, today.month);
  Set(r, 148, today.day);
  QVL_VskReEncrypt(r, token);
}

void setFatefulEncounterVskData(BoxVsk *r, u32 place, u32 year, u32 month, u32 day) {
  const BOOL token = QVL_VskDecrypt(r);
  // An egg (field 76 set) gets the place and date in its egg fields, a hatched creature in its met
  // fields.
  QVL_VskSetMetParamsEx(r, place, year, month, day, Get(r, 76) ? 0 : WHICH_MET);
  QVL_VskSyncMetLevel(r);
  // special_transfers requires this field to be set for each of its kinds.
  Set(r, 109, 1);
  QVL_VskReEncrypt(r, token);
}

void QVL_UtilSetupMetData(BoxVsk *r, u32 kind, PlayerInfo *trainer, u32 place, HeapID heap) {
  const BOOL token = QVL_VskDecrypt(r);
  switch (kind) {
  case 0:
    // Clearing the egg fields marks the creature as not hatched from an egg.
    QVL_VskClearMetParams(r, 0);
    QVL_VskSetMetParams(r, place, WHICH_MET);
    QVL_VskSetOT(r, trainer, heap);
    QVL_VskSyncMetLevel(r);
    QVL_VskSyncOriginGame(r);
    break;
  case 1:
    // This kind ignores the place argument and keeps the present owner; the place becomes 30002.
    QVL_VskSetMetParams(r, PLACE_RECEIVED, WHICH_MET);
    QVL_VskSyncMetLevel(r);
    QVL_VskSyncOriginGame(r);
    break;
  case 2:
    // Must run before the met fields are overwritten on the next line, as it saves the old ones
    // into the egg fields. A creature with a foreign owner skips the copy.
    if (!QVL_UtilCheckForeignOT(r, trainer)) QVL_UtilSyncHatchAndMetParams(r, WHICH_MET);
    QVL_VskSetMetParams(r, place, WHICH_MET);
    QVL_VskSetOT(r, trainer, heap);
    QVL_VskSyncOriginGame(r);
    break;
  case 5:
    // Fills the egg fields and leaves the met fields and met level as they are.
    QVL_VskSetMetParams(r, place, 0);
    QVL_VskSetOT(r, trainer, heap);
    QVL_VskSyncOriginGame(r);
    break;
  case 6: QVL_VskSetMetParams(r, place, WHICH_MET); break;
  default: break;
  }
  QVL_VskReEncrypt(r, token);
}

void VoskParty_SetupMetData(PartyVsk *r, u32 kind, PlayerInfo *trainer, u32 place, HeapID heap) {
  QVL_UtilSetupMetData(&r->box, kind, trainer, place, heap);
}

// Ranges must match those of MetLocation_GetNameIndex, since a name is found by file and index
// together. Numbers in the gaps, such as 40110, give file 89 with index 2.
u32 MetLocation_GetNameFile(u32 place) {
  if (place <= 30000) return 89;
  if (place <= 30014) return 92;
  if (place >= 40001 && place <= 40109) return 90;
  if (place >= 60001 && place <= 65535) return 91;
  return 89;
}

u32 MetLocation_GetNameIndex(u32 place) {
  // Numbers from 117 to 30000 share the fallback name at index 2.
  if (place <= 30000) return place < 117 ? place : 2;
  // 30001 gives index 0 and 30014 gives 13.
  if (place <= 30014) return place - 30001;
  if (place >= 40001 && place <= 40109) return place - 40001;
  // 60001 to 60003 give 0 to 2; the rest of this range falls back to 0.
  if (place >= 60001 && place <= 65535) return place <= 60003 ? place - 60001 : 0;
  return 2;
}

BOOL special_transfers(BoxVsk *r, u32 kind) {
  const BOOL token = QVL_VskDecrypt(r);
  const u32 species = Get(r, 5), place = Get(r, 150);
  // Field 109 must be set and the egg date and place must be empty, so a hatched creature does not
  // qualify.
  const BOOL clean = Get(r, 109) && Get(r, 143) == 0 && Get(r, 144) == 0 && Get(r, 145) == 0 && Get(r, 149) == 0;
  const BOOL rare = QVL_VskIsRare(r);
  const BOOL beasts = species >= 243 && species <= 245;
  BOOL holds = FALSE;
  switch (kind) {
  case 0: holds = species == 251 && place == 30010 && clean && !rare; break;
  case 1: holds = species == 251 && place == 30011 && clean && !rare; break;
  case 2: holds = beasts && place == 30012 && clean && rare; break;
  case 3: holds = beasts && place == 30013 && clean && rare; break;
  case 4: holds = species == 647 && clean; break;
  case 5: holds = species == 648 && clean; break;
  case 6: holds = species == 649 && clean; break;
  case 7: holds = species == 492 && clean; break;
  default: break;
  }
  QVL_VskReEncrypt(r, token);
  return holds;
}

BOOL VoskParty_IsSpecialTransfer(PartyVsk *r, u32 kind) { return special_transfers(&r->box, kind); }

void QVL_VskSetSpecialTransferUsed(BoxVsk *r, u32 kind) {
  if (!special_transfers(r, kind)) return;
  // Moving the place from 30010 to 30011 makes kind 0 fail and kind 1 hold from now on. Kind 2
  // passes to kind 3 the same way, and other kinds write nothing.
  if (kind == 0) Set(r, 150, 30011);
  else if (kind == 2) Set(r, 150, 30013);
}

void VoskParty_SetSpecialTransferUsed(PartyVsk *r, u32 kind) { QVL_VskSetSpecialTransferUsed(&r->box, kind); }

} // namespace QZ_NS
