// The menu's way out: the lower screen goes from the menu to the screen
// the field showed before it.
#include "base/machine_mem.h"

#include "m1/field_menu.h"
#include "m1/field_subscreen.h"
#include "m1/fieldmap.h"
#include "m1/game_system.h"

namespace QZ_NS {

namespace {

struct MenuReturnWork {
  Field *field;
  u32 screen;
};

int MenuReturn(GameEvent *, int *state, void *work) {
  auto *w = (MenuReturnWork *)work;
  FieldSubscreen *lower = Field_GetSubscreen(w->field);
  if (*state == 0) {
    FieldSubscreen_ReqChange(lower, w->screen);
    *state = 1;
    return GAME_EVENT_CONTINUE;
  }
  return FieldSubscreen_IsReady(lower) ? GAME_EVENT_FINISHED : GAME_EVENT_CONTINUE;
}

} // namespace

GameEvent *EventFieldMenuReturn_Create(GSYS *gsys, Field *field, u32 screen) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, MenuReturn, sizeof(MenuReturnWork));
  auto *w = (MenuReturnWork *)GameEvent_GetData(event);
  w->field = field;
  w->screen = screen;
  return event;
}

} // namespace QZ_NS
