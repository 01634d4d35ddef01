// The film studio's events: acting a film (a scripted battle against its
// cast), watching the studio's own or a received film, the film book, the
// studio menu, the cast selection and the record monitor; and the rules that
// unlock further films.
#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/event_work.h"
#include "m2/game_data.h"
#include "m2/services.h"
#include "m2/zuridovu.h"
#include "m2/zuridovu_save.h"

namespace QZ_NS {

enum : u32 {
  FILM_NUMBERS = 44,  // films with a slot value
  STUDIO_LEVELS = 5,
  FLAG_UNLOCKED = 0,
  FLAG_COMPLETE = 2,
  FLAG_FIRST_SHOWN = 5,
  EVENT_FLAG_STUDIO_OPEN = 2400,
  AUDIENCE_UNLOCK = 5000,
};

struct MovieUnlock {
  u8 rule;
  u8 value;
};

struct GradeTicks {
  u32 base;
  u32 range;
};

// Values from the ROM image.
QZ_MACHDATA static MovieUnlock sMovieUnlocks[ZURIDOVU_FILMS];
QZ_MACHDATA static u8 sSlotInfo[FILM_NUMBERS];
QZ_MACHDATA static GradeTicks sGradeTicks[STUDIO_LEVELS];
QZ_ASSET(QZ_GAME_CODE, "event_cinevra_sMovieUnlocks", sMovieUnlocks, "u8*2")
QZ_ASSET(QZ_GAME_CODE, "event_cinevra_sSlotInfo", sSlotInfo, "u8")
QZ_ASSET(QZ_GAME_CODE, "event_cinevra_sGradeTicks", sGradeTicks, "u32*2")

u32 EventCinevra_GetUnlockKind(u32 film) { return film < ZURIDOVU_FILMS ? sMovieUnlocks[film].rule : 0; }

static BOOL RuleMet(const MovieUnlock &u, ZuridovuSave *save, GameData *gd, u32 film, u32 outcome, s32 audience) {
  const BOOL open = EventWork_FlagGet(GameData_GetEventWork(gd), EVENT_FLAG_STUDIO_OPEN);
  switch (u.rule) {
    case 1:
      return film == u.value && outcome == 1;
    case 2:
      return open;
    case 3:
      return ZuridovuSave_GetLevelOfPoints((s32)ZuridovuSave_GetLevelPoints(save)) >= u.value;
    case 4:
      return audience >= (s32)AUDIENCE_UNLOCK;
    case 5:
      for (u32 n = 0; n < ZURIDOVU_FILMS - 1; n++)
        if (!ZuridovuSave_CheckFlag(save, FLAG_COMPLETE, n)) return FALSE;
      return TRUE;
    case 6:
      return ZuridovuSave_CheckFlag(save, FLAG_FIRST_SHOWN, 0);
    case 7:
      return ZuridovuSave_CheckFlag(save, FLAG_COMPLETE, u.value) && open;
    default:
      return FALSE;
  }
}

void EventCinevra_UnlockMovies(ZuridovuSave *save, GameData *gd, u32 film, u32 outcome, s32 audience) {
  for (u32 n = 0; n < ZURIDOVU_FILMS; n++) {
    if (ZuridovuSave_CheckFlag(save, FLAG_UNLOCKED, n)) continue;
    if (RuleMet(sMovieUnlocks[n], save, gd, film, outcome, audience)) ZuridovuSave_SetFlag(save, FLAG_UNLOCKED, n);
  }
}

}  // namespace QZ_NS
