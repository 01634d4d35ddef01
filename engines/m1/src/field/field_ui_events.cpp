// Hidden items and the common field events. A found item keeps its event
// flag; the repeatable ones may lie there again once a day has passed.
#include "m1/field_ui_events.h"

#include "base/machine_mem.h"

#include "host/asset.h"

#include "m1/event_data.h"
#include "m1/event_mapchange.h"
#include "m1/event_work.h"
#include "m1/field_player.h"
#include "m1/field_subscreen.h"
#include "m1/fieldmap.h"
#include "m1/game_system.h"
#include "m1/main.h"
#include "m1/respawn.h"

namespace QZ_NS {

// Turns hidden item scripts into event flag numbers and builds the common field events. A script
// id becomes a row of the table, and the row's offset added to a base gives the flag; the respawn
// pass walks the same rows to reset flags. Common events are picked by index from a function
// table, and the two toggles run as callbacks on work blocks that their create functions fill
// first.
QZ_MACHDATA static HiddenItem field_ui_events_HIDDEN_ITEMS[HIDDEN_ITEM_COUNT];
QZ_ASSET(QZ_GAME_CODE, "field_ui_events_HIDDEN_ITEMS", field_ui_events_HIDDEN_ITEMS, "u16,u8*2,u16*3")

namespace {

enum : u32 { RESPAWN_CHANCE = 20, CYCLING_COMM_WAIT = 30, DOWSING_SCREEN = 6, FIELD_SCREEN = 0 };

// Rows are found by position: index 0 toggles cycling and index 5 toggles dowsing, so moving a row
// changes which event an index starts.
struct CommonEventRow {
  FieldCommonEventFunc create;
  u32 unused;
};

// Code addresses, not data from the image: the program fills them.
QZ_MACHDATA CommonEventRow FIELD_COMMON_EVENTS[FIELD_COMMON_EVENT_COUNT] = {
    {EventFieldToggleCycling_Create, 0}, {EventTessariWarpIn_CreateDefault, 0}, {EventMapChangeEscapeRope_Create, 0},
    {EventSweetScent_Create, 0},         {EventFieldFishing_Create, 0},         {EventFieldToggleDowsing_Create, 0},
};

struct ToggleCyclingWork {
  GSYS *gsys;
  s32 frames;
};

int EventFieldToggleCycling_Callback(GameEvent *, int *seq, void *work) {
  ToggleCyclingWork *w = (ToggleCyclingWork *)work;
  Field *field = (Field *)GSYS_GetField(w->gsys);
  FieldPlayer *player = Field_GetPlayer(field);
  switch (*seq) {
    case 0:
      // A cross-game session still closing gets a short grace, never more.
      w->frames++;
      // The count rises before the test, so calls 1 to 29 may wait and the 30th toggles even if
      // the session is still closing.
      if (Intrude_IsSessionEndPending(GSYS_GetGameCommSystem(w->gsys)) && w->frames < (s32)CYCLING_COMM_WAIT)
        return GAME_EVENT_CONTINUE;
      // Toggles once, because the step number moves on in the same call; falling through polls the
      // form change without waiting for another call.
      Field_ToggleCycling(field);
      *seq = 1;
      [[fallthrough]];
    case 1:
      if (!FieldPlayer_StepFormChange(player)) return GAME_EVENT_CONTINUE;
      *seq = 2;
      return GAME_EVENT_CONTINUE;
    default:
      return FieldPlayer_WaitModelReady(player) ? GAME_EVENT_FINISHED : GAME_EVENT_CONTINUE;
  }
}

struct ToggleDowsingWork {
  GSYS *gsys;
  Field *field;
};

int EventFieldToggleDowsing_Callback(GameEvent *, int *, void *work) {
  ToggleDowsingWork *w = (ToggleDowsingWork *)work;
  FieldSubscreen *screen = Field_GetSubscreen(w->field);
  // With no subscreen there is nothing to switch, and the event still finishes on its first call.
  if (screen)
    FieldSubscreen_ReqChange(screen,
                             FieldSubscreen_GetScreenID(screen) == DOWSING_SCREEN ? FIELD_SCREEN : DOWSING_SCREEN);
  return GAME_EVENT_FINISHED;
}

}  // namespace

u16 GetHiddenItemNoBySCRID(u32 script) {
  // An id out of range gives 0, which is also the first id's index, so the result alone can't tell
  // them apart.
  if (script < HIDDEN_ITEM_SCRID_FIRST || script > HIDDEN_ITEM_SCRID_LAST) return 0;
  return (u16)(script - HIDDEN_ITEM_SCRID_FIRST);
}

// Ids past the table's end (8177 to 8799) name no row: they read the first.
u32 GetHiddenItemEventFlagNoBySCRID(u32 script) {
  u32 index = GetHiddenItemNoBySCRID(script);
  if (index >= HIDDEN_ITEM_COUNT) index = 0;
  return HIDDEN_ITEM_FLAG_BASE + field_ui_events_HIDDEN_ITEMS[index].flagOffset;
}

const HiddenItem *GetHiddenItems(u32 *count) {
  if (count) *count = HIDDEN_ITEM_COUNT;
  return field_ui_events_HIDDEN_ITEMS;
}

BOOL TryClearRepeatableHiddenItemFlags(EventWork *work) {
  // TRUE means that the rows were drawn for, even if no flag was reset.
  if (!EventWork_GetHiddenItemRespawnFlag(work)) return FALSE;
  for (const HiddenItem &item : field_ui_events_HIDDEN_ITEMS) {
    if (!item.respawnFlag) continue;
    // Every repeatable row makes its own draw, whether or not its item was found.
    if (QJL_RandomLC(100) < RESPAWN_CHANCE) EventWork_FlagReset(work, HIDDEN_ITEM_FLAG_BASE + item.flagOffset);
  }
  return TRUE;
}

GameEvent *CallFieldCommonEventFunc(u32 index, GSYS *gsys, Field *field) {
  if (index >= FIELD_COMMON_EVENT_COUNT) return nullptr;
  return FIELD_COMMON_EVENTS[index].create(field, gsys);
}

GameEvent *EventFieldToggleCycling_Create(Field *, GSYS *gsys) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, EventFieldToggleCycling_Callback, sizeof(ToggleCyclingWork));
  ToggleCyclingWork *w = (ToggleCyclingWork *)GameEvent_GetData(event);
  w->gsys = gsys;
  w->frames = 0;
  return event;
}

GameEvent *EventFieldToggleDowsing_Create(Field *field, GSYS *gsys) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, EventFieldToggleDowsing_Callback, sizeof(ToggleDowsingWork));
  ToggleDowsingWork *w = (ToggleDowsingWork *)GameEvent_GetData(event);
  w->gsys = gsys;
  w->field = field;
  return event;
}

GameEvent *EventTessariWarpIn_CreateDefault(Field *, GSYS *gsys) {
  // Fixed point with 12 fraction bits: x is 512.0, z is 488.0 and y is 1/128.
  const VEC_Vec pos = {0x200000, 0x20, 0x1E8000};
  return EventTessariWarpIn_Create(gsys, FOREST_HUB_ZONE, &pos, 0);
}

}  // namespace QZ_NS
