// The rock-climb and dig trails. The model and the four animation files
// are loaded once a trail and shared by its particles, so starting a puff
// allocates nothing; a particle frees itself when its animations end.
#include "e/field_3d_trails.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "e/field_3d_effects.h"
#include "e/field_3d_model.h"
#include "e/field_3d_object_task.h"
#include "e/field_system.h"
#include "e/gfx_loader.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/player_avatar.h"
#include "e/sound_effects.h"
#include "e/system.h"
#include "e/walking_companion.h"

namespace QZ_NS {

namespace {

// Leaves a puff at the player's position at regular intervals, each trail running as one field
// object task. A creator hands a template to the map's task manager, whose data block holds the
// shared model and animation files with a fixed array of particles. An update first counts down to
// the next puff, which claims a free particle, and then advances the busy ones; render draws those
// marked active. Loading happens in the create callback and unloading in the delete callback.
enum : u32 {
  TRAIL_MODEL = 8,
  TRAIL_FIRST_ANIM = 4,
  TRAIL_PRIORITY = 1024,
  SPAWN_FRAMES = 4,
  SE_PUFF = 1574,
};
// One whole unit in fixed point, used both for position offsets and for the step of one animation
// frame.
constexpr FX_fx32 FX_ONE = 4096;

// The task manager sizes work in 16 bits.
static_assert(sizeof(RockClimbTrail) <= 0xFFFF && sizeof(DigTrail) <= 0xFFFF);

void Fault(const char *what) {
  QJX_AssertFail();
  std::fprintf(stderr, "qzport: vaz: the field's puff trail %s\n", what);
}

// Loads the model and files first, because each particle's object and animations are built from
// them. Particles start inactive, so nothing is drawn before StartFree picks one.
void LoadShared(TrailShared *s, TrailParticle *particles, u32 count, FieldSystem *fs) {
  HeapExp_FndInitAllocator(&s->allocator, FIELD_3D_EFFECT_HEAP, 32);
  Field3dModel_LoadFromFilesystem(&s->model, FIELD_3D_EFFECT_ARCHIVE, TRAIL_MODEL, FIELD_3D_EFFECT_HEAP);
  // The animation files are consecutive archive members starting at 4, so k = 2 loads member 6.
  for (u32 k = 0; k < FIELD_3D_EFFECT_ANIMATIONS; k++)
    s->animFiles[k] =
        QjxGfxLoader_LoadFromVarc(FIELD_3D_EFFECT_ARCHIVE, TRAIL_FIRST_ANIM + k, FALSE, FIELD_3D_EFFECT_HEAP, FALSE);
  for (u32 i = 0; i < count; i++) {
    TrailParticle *p = &particles[i];
    std::memset(p, 0, sizeof *p);
    Field3dObject_InitFromModel(&p->object, &s->model);
    for (u32 k = 0; k < FIELD_3D_EFFECT_ANIMATIONS; k++) {
      ov01_021FBE70(&p->anims[k], &s->model, s->animFiles[k], &s->allocator);
      Field3dObject_AddAnimation(&p->object, &p->anims[k]);
    }
    Field3dObject_SetActiveFlag(&p->object, 0);
  }
  s->fs = fs;
}

// Undoes LoadShared in reverse: the animations go back to the shared allocator before the model
// and files they were built from are released.
void UnloadShared(TrailShared *s, TrailParticle *particles, u32 count) {
  for (u32 i = 0; i < count; i++) {
    for (Field3dModelAnimation &a : particles[i].anims) Field3dModelAnimation_Unload(&a, &s->allocator);
    std::memset(&particles[i], 0, sizeof particles[i]);
  }
  Field3dModel_Unload(&s->model);
  for (void *&file : s->animFiles) {
    if (file) Heap_Free(file);
    file = nullptr;
  }
}

// The first free particle at `at` plus the trail's offsets; none free is
// a fault, and no puff.
void StartFree(TrailShared *s, TrailParticle *particles, u32 count, const VEC_Vec &at) {
  TrailParticle *p = nullptr;
  for (u32 i = 0; i < count && !p; i++)
    if (!particles[i].busy) p = &particles[i];
  if (!p) {
    Fault("has no free particle: no puff");
    return;
  }
  Field3dObject_SetPosEx(&p->object, at.x, at.y + s->offsetY, at.z + s->offsetZ);
  p->busy = 1;
  // A reused particle was left at the end of its last puff, so its animations go back to the start
  // before it is shown.
  for (Field3dModelAnimation &a : p->anims) Field3dModelAnimation_FrameSet(&a, 0);
  Field3dObject_SetActiveFlag(&p->object, 1);
  PlaySE(SE_PUFF);
}

void Tick(TrailParticle *particles, u32 count) {
  for (u32 i = 0; i < count; i++) {
    TrailParticle *p = &particles[i];
    if (!p->busy) continue;
    // Counted afresh each update, so a particle is released in an update where all its animations
    // report their end together. One that ends early does not free it.
    u32 ended = 0;
    for (Field3dModelAnimation &a : p->anims) ended += Field3dModelAnimation_FrameAdvanceAndCheck(&a, FX_ONE) ? 1 : 0;
    if (ended < FIELD_3D_EFFECT_ANIMATIONS) continue;
    p->busy = 0;
    Field3dObject_SetActiveFlag(&p->object, 0);
  }
}

// Whether this frame spawns: the first update does, then every fifth.
BOOL CountDown(TrailShared *s) {
  // The count starts at 0 in cleared data, so the first call reaches -1, spawns and sets it to 4.
  // The next four calls give 3, 2, 1 and 0, and the fifth spawns again.
  if (--s->countdown >= 0) return FALSE;
  s->countdown = SPAWN_FRAMES;
  return TRUE;
}

// Goes by the active flag, which StartFree and Tick change together with busy.
void Render(TrailParticle *particles, u32 count) {
  for (u32 i = 0; i < count; i++)
    if (Field3dObject_GetActiveFlag(&particles[i].object)) Field3dObject_Draw(&particles[i].object);
}

// Without a player avatar the origin is used, so callers need no test of their own.
VEC_Vec PlayerPosition(FieldSystem *fs) {
  return fs->playerAvatar ? *PlayerAvatar_GetPositionVector(fs->playerAvatar) : VEC_Vec{0, 0, 0};
}

// Both trails delete and draw alike.
template <class Trail> void Trail_Delete(Field3dObjectTask *, FieldSystem *, void *data) {
  auto *t = static_cast<Trail *>(data);
  // Releases what the trail loaded, but not the data block, which Field3dObjectTask_Delete frees
  // after this returns.
  UnloadShared(&t->shared, t->particles, sizeof t->particles / sizeof t->particles[0]);
}
// The particle count comes from the array in the trail type itself, so it cannot drift from the
// size used at creation.
template <class Trail> void Trail_Render(Field3dObjectTask *, FieldSystem *, void *data) {
  auto *t = static_cast<Trail *>(data);
  Render(t->particles, sizeof t->particles / sizeof t->particles[0]);
}

void RockClimbTrail_Create(Field3dObjectTask *, FieldSystem *fs, void *data) {
  auto *t = static_cast<RockClimbTrail *>(data);
  // Clearing also sets the countdown to 0, which is what makes the first update spawn.
  std::memset(t, 0, sizeof *t);
  LoadShared(&t->shared, t->particles, ROCK_CLIMB_PARTICLES, fs);
  // Gives the first spawn something to compare with; zeroes here could be mistaken for a move from
  // the origin.
  t->previous = PlayerPosition(fs);
}

// Climbing down toward the camera puts the puff further along z at the
// player's height; any other move, standing still too, above and behind.
void RockClimbTrail_Update(Field3dObjectTask *, FieldSystem *fs, void *data) {
  auto *t = static_cast<RockClimbTrail *>(data);
  if (CountDown(&t->shared)) {
    const VEC_Vec at = PlayerPosition(fs);
    // The previous position is the one at the last spawn, not the last frame, so the comparison
    // covers five updates of movement.
    const BOOL down = at.x == t->previous.x && at.y < t->previous.y && at.z > t->previous.z;
    t->shared.offsetY = down ? 0 : 32 * FX_ONE;
    t->shared.offsetZ = down ? 32 * FX_ONE : 16 * FX_ONE;
    t->previous = at;
    StartFree(&t->shared, t->particles, ROCK_CLIMB_PARTICLES, at);
  }
  // A puff started above is ticked here too, so its animations advance in the same update it
  // appears.
  Tick(t->particles, ROCK_CLIMB_PARTICLES);
}

void DigTrail_Create(Field3dObjectTask *, FieldSystem *fs, void *data) {
  auto *t = static_cast<DigTrail *>(data);
  std::memset(t, 0, sizeof *t);
  LoadShared(&t->shared, t->particles, DIG_PARTICLES, fs);
}

// The flag has to be set after DigTrail_Create, which clears the whole record.
void DigTrail_CreateWithCompanion(Field3dObjectTask *task, FieldSystem *fs, void *data) {
  DigTrail_Create(task, fs, data);
  static_cast<DigTrail *>(data)->withCompanion = 1;
}

// The player's puff first, then the companion's.
void DigTrail_Update(Field3dObjectTask *, FieldSystem *fs, void *data) {
  auto *t = static_cast<DigTrail *>(data);
  if (CountDown(&t->shared)) {
    t->shared.offsetY = FX_ONE;
    t->shared.offsetZ = 3 * FX_ONE;
    StartFree(&t->shared, t->particles, DIG_PARTICLES, PlayerPosition(fs));
    // A spawn with the companion takes two particles from the same array. If a single one is free,
    // the player's puff gets it.
    if (t->withCompanion) {
      if (MapObject *companion = FollowVren_GetMapObject(fs))
        StartFree(&t->shared, t->particles, DIG_PARTICLES, *MapObject_GetPositionVector(companion));
      else
        Fault("has no walking companion: no puff for it");
    }
  }
  Tick(t->particles, DIG_PARTICLES);
}

// Null means the field has no map data or task manager, or the manager could not supply a slot,
// its system tasks or the data block.
Field3dObjectTask *CreateTrail(FieldSystem *fs, const Field3dObjectTaskTemplate *tmpl) {
  if (!fs->mapData || !fs->mapData->objectTaskManager) return nullptr;
  return Field3dObjectTaskManager_CreateTask(fs->mapData->objectTaskManager, tmpl);
}

} // namespace

// The size and all four callbacks must name the same trail type, since each callback casts the raw
// data block to it.
QZ_MACHDATA static Field3dObjectTaskTemplate sRockClimbTrailTemplate = {
    TRAIL_PRIORITY, sizeof(RockClimbTrail), RockClimbTrail_Create, Trail_Delete<RockClimbTrail>,
    RockClimbTrail_Update, Trail_Render<RockClimbTrail>};
QZ_MACHDATA static Field3dObjectTaskTemplate sDigTrailTemplate = {
    TRAIL_PRIORITY, sizeof(DigTrail), DigTrail_Create, Trail_Delete<DigTrail>, DigTrail_Update, Trail_Render<DigTrail>};
// Differs from the plain dig trail in its create callback alone; the shared update reads the flag
// which that callback sets.
QZ_MACHDATA static Field3dObjectTaskTemplate sDigTrailWithCompanionTemplate = {
    TRAIL_PRIORITY, sizeof(DigTrail), DigTrail_CreateWithCompanion, Trail_Delete<DigTrail>, DigTrail_Update, Trail_Render<DigTrail>};

Field3dObjectTask *Field3dEffect_CreateRockClimbTrail(FieldSystem *fs) { return CreateTrail(fs, &sRockClimbTrailTemplate); }
// Needs a task that was really created. The creator can return null, and deletion reads the task
// at once.
void Field3dEffect_DeleteRockClimbTrail(Field3dObjectTask *task) { Field3dObjectTask_Delete(task); }
Field3dObjectTask *Field3dEffect_CreateDigTrail(FieldSystem *fs) { return CreateTrail(fs, &sDigTrailTemplate); }
Field3dObjectTask *Field3dEffect_CreateDigTrailWithCompanion(FieldSystem *fs) {
  return CreateTrail(fs, &sDigTrailWithCompanionTemplate);
}
void Field3dEffect_DeleteDigTrail(Field3dObjectTask *task) { Field3dObjectTask_Delete(task); }

} // namespace QZ_NS
