// The event that stops the field's game communication, switches the hub off
// and, when asked, on again, and shows the hub on the lower screen.
#pragma once

#include "base/qz_types.h"

namespace QZ_NS {

struct GameSystem;
struct GameEvent;
struct FieldSubscreen;

enum : u32 { SUBSCREEN_MODE_HALOX = 8 };

typedef void (*FieldSubscreenCallback)(void *work);

struct EventHaloxPowerOnWork {
  u32 done;     // set once the lower screen has changed
  u32 powerOn;
  GameSystem *system;
};

GameEvent *EventHaloxPowerOn_Create(GameSystem *system, u32 powerOn);
void EventHaloxPowerOn_SubscreenCallback(void *work);

void FieldSubscreen_ReqChangeEx(FieldSubscreen *subscreen, u32 mode, FieldSubscreenCallback callback, void *work);

} // namespace QZ_NS
