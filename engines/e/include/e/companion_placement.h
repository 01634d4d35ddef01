// The field's services around the walking companion: its attributes, the
// tiles it covers, putting it beside the player, the check at each field
// map start, and the tasks that send it back into its ball, hop it in and
// make it glow.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct FieldAnimManager;
struct FieldEffectManager;
struct FieldSystem;
struct MapObject;
struct ScriptContext;
struct TaskManager;

enum : u32 {
  COMPANION_BALL_COME_OUT = 0,
  COMPANION_BALL_RETURN = 1,
  COMPANION_BALL_OPEN = 2,
  COMPANION_BALL_SLOW_RETURN = 3,
  COMPANION_CYCLE_COLUMNS = 4,
  COMPANION_BOB_STEPS = 16,
  COMPANION_PULSE_FULL = 16,
};

u32 ov01_02205584(MapObject *object);
u32 ov01_022055B0(MapObject *object);
void ov01_02205664(MapObject *object, s32 *x, s32 *z);
u8 ov01_022056C4(MapObject *object, u32 which);
void ov01_02205720(MapObject *reference, MapObject *target, u32 which, s32 facing);
void ov01_02205784(MapObject *object);
void ov01_02205A34(FieldSystem *fs, FX_fx32 height);
BOOL ov01_02205A60(TaskManager *task);
void ov01_02205AEC(ScriptContext *context);
BOOL ov01_02205D68(FieldSystem *fs);
void ov01_02205EE0(TaskManager *task);
void ov01_0220609C(FieldSystem *fs, s32 facing);
BOOL ov01_022060B8(FieldSystem *fs, u8 step, u8 wait);
BOOL ov01_02206268(FieldSystem *fs);
u32 ov01_022062CC(FieldSystem *fs);
u32 ov01_0220542C(u32 column, u32 code);
s32 ov01_022054E0(MapObject *object);

// The companion's ball, bubble and flash effects; the darkness's light
// circle round a map object and its scale.
FieldAnimManager *ov01_0220329C(MapObject *object, u32 variant);
FieldAnimManager *ov01_02203EA0(MapObject *object);
void ov01_02203F2C(FieldAnimManager *circle, float scale);
// A bubble over a map object (none while one shows), and a field task on
// the running one that shows it and ends when it has gone.
FieldAnimManager *ov01_02203A48(MapObject *object, u32 variant);
void ov01_02203AB4(FieldSystem *fs, MapObject *object, u32 variant);
// The companion's form-change flash at a position, and whether it has
// played out (its owner then deletes it).
FieldAnimManager *ov01_022052C4(FieldEffectManager *manager, const VEC_Vec *position);
BOOL ov01_022052F4(FieldAnimManager *flash);

} // namespace QZ_NS
