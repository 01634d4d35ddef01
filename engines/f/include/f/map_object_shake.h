// Two effects a script puts on one map object and waits for: a sideways
// shake on a sine wave, and a blink of its hidden flag.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldTask;
struct MapObject;

// Whole-unit amplitudes; the calling task resumes when the shake has run
// its cycles.
void MapObject_Shake(FieldTask *task, MapObject *object, u32 cycles, u32 angleStep, u32 amplitudeX, u32 amplitudeZ);
// Interval + 1 frames a phase; toggles + 1 phases.
void MapObject_Flicker(FieldTask *task, MapObject *object, u32 toggles, u32 interval);

BOOL Task_ShakeMapObject(FieldTask *task);
BOOL Task_FlickerMapObject(FieldTask *task);

}  // namespace QZ_NS
