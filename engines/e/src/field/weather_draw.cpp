// What the weather kinds draw with: the weather's own sprite renderer and
// resource managers, a weather's sprite and background sets, the pool of
// particle objects that wrap around the screen and drift against the
// camera, the spawner, the fog fader, a linear interpolator, blending and
// the looping weather sound.
#include "e/weather.h"

#include <cstdio>
#include <cstring>

#include "g3d/g3d_glb.h"
#include "gx/gx_g2.h"

#include "e/bg_config.h"
#include "e/camera.h"
#include "e/field_map.h"
#include "e/field_system.h"
#include "e/fog.h"
#include "e/gfx_loader.h"
#include "e/heap.h"
#include "e/math_util.h"
#include "e/sound_effects.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

// The palette offset must stay the slot times the palette's size, 6 * 32 = 192:
// WeatherDraw_LoadBgStep puts the colours at that offset and then points the tilemap at that slot.
enum : u32 {
  RES_OBJECTS = 14,
  DRAW_TASK_PRIORITY = 10,
  WEATHER_LAYER = 2,
  // The background set's 16 colours, at palette 6 of the main screen.
  BG_PALETTE_OFFSET = 192, BG_PALETTE_BYTES = 32, BG_PALETTE_SLOT = 6,
  PLANE_LAYER2 = 4, PLANES_UNDER = 33,  // layer 0 and the backdrop
  SCREEN_MAIN = 1,
};

// The resource lists' members, in resource kind order.
constexpr u32 kListMembers[WEATHER_RES_KINDS] = {57, 58, 55, 56};
// Coordinates are fixed point with 12 fraction bits, so 4096 is both a scale of 1 and one pixel.
constexpr FX_fx32 ONE = 4096;
constexpr FX_fx32 PX = ONE;

void Check(bool ok) {
  if (!ok) QJX_AssertFail();
}

// Runs as a system task with the WeatherDraw as its data, so that structure must stay in place
// until WeatherDraw_Delete destroys the task.
void DrawTask(SysTask *, void *data) {
  WeatherDraw *draw = static_cast<WeatherDraw *>(data);
  if (draw->spriteList) SpriteList_RenderAndAnimateSprites(draw->spriteList);
}

QJX2DGfxResHeader *Header(QJX2DGfxResHeader *headers, u32 kind) {
  return headers ? QJX2DGfxResHeader_GetByIndex(headers, (s32)kind) : nullptr;
}

// A coordinate past `high` pixels or before -64 comes round the other side.
FX_fx32 Wrap(FX_fx32 v, s32 high, s32 span) {
  // The remainder brings back a value any distance past the high edge, while the low side adds a
  // single span. With 319 for both, 320 pixels becomes 1 and -65 becomes 254.
  if (v > high * PX) return v % (span * PX);
  if (v < -64 * PX) return v + span * PX;
  return v;
}

} // namespace

// ---------------------------------------------------------------- set-up

void WeatherDraw_Init(WeatherDraw *draw) {
  // The renderer comes with its depth step of -4096.
  draw->spriteList = G2dRenderer_Init(WEATHER_OBJECTS, &draw->renderer, HEAP_FIELD_MAP);
  // The weather draws on the main screen alone, 255 pixels wide.
  const G2dViewRect rect = {{0, 0}, {0xFF000, 0xC0000}};
  // The height 0xC0000 is 192 pixels at 4096 units each.
  QJX_SetG2dRendererSurface(&draw->renderer.mainSurface, &rect);
  draw->renderer.subSurface.bActive = FALSE;
  for (u32 k = 0; k < WEATHER_RES_KINDS; k++) draw->managers[k] = Create2DGfxResObjMan(RES_OBJECTS, k, HEAP_FIELD_MAP);
  const u32 bytes = QJX2DGfxResHeader_sizeof() * WEATHER_RES_KINDS;
  // One block holds a list header for each resource kind. It is zeroed first, so a list whose file
  // is missing stays blank; if the block itself is refused, Header answers null and later loads
  // give nothing.
  draw->headers = static_cast<QJX2DGfxResHeader *>(Heap_Alloc(HEAP_FIELD_MAP, bytes));
  if (draw->headers) {
    std::memset(draw->headers, 0, bytes);
    for (u32 k = 0; k < WEATHER_RES_KINDS; k++) Weather_Init2DGfxRes(draw->headers, (s32)k, kListMembers[k]);
  }
  draw->drawTask = SysTask_CreateOnMainQueue(DrawTask, draw, DRAW_TASK_PRIORITY);
}

// Undoes WeatherDraw_Init, and copes with parts that were not created. The lists are reset while
// the block that holds them still exists, and the pointers are cleared so a second call finds
// nothing to free.
void WeatherDraw_Delete(WeatherDraw *draw) {
  for (u32 k = 0; k < WEATHER_RES_KINDS; k++) {
    if (draw->headers) QJX2DGfxResHeader_Reset(Header(draw->headers, k));
    if (draw->managers[k]) Destroy2DGfxResObjMan(draw->managers[k]);
    draw->managers[k] = nullptr;
  }
  if (draw->headers) Heap_Free(draw->headers);
  if (draw->spriteList) SpriteList_Delete(draw->spriteList);
  if (draw->drawTask) SysTask_Destroy(draw->drawTask);
  draw->headers = nullptr, draw->spriteList = nullptr, draw->drawTask = nullptr;
}

// The list file is needed just while the header is built from it. It is read to the far end of the
// heap and freed at once.
void Weather_Init2DGfxRes(QJX2DGfxResHeader *headers, s32 index, u32 member) {
  const u32 size = GetVarcMemberSizeByIdPair(WEATHER_ARCHIVE, member);
  void *file = size ? AllocAtEndAndReadWholeVarcMemberByIdPair(WEATHER_ARCHIVE, member, HEAP_FIELD_MAP) : nullptr;
  if (!file) return;  // an empty list: its sets load nothing
  QJX2DGfxResHeader_InitSized(file, size, QJX2DGfxResHeader_GetByIndex(headers, index), HEAP_FIELD_MAP);
  Heap_Free(file);
}

// Adds one graphics file to a manager. The entry picks a line in the kind's list, and that line
// gives the archive member, the compression flag, the resource ID and the extra values. Null means
// nothing was added.
QJX2DGfxResObj *Weather_AddResObjFromOpenVarc(QJX2DGfxResHeader *headers, u32 kind, s32 entry,
                                              SpriteResourceCollection *manager, VARC *archive, BOOL atEnd) {
  QJX2DGfxResHeader *h = kind < WEATHER_RES_KINDS ? Header(headers, kind) : nullptr;
  // A set past its list's entries, or a list that never loaded, names nothing.
  if (!h || !manager || !archive || entry < 0 || entry >= QJX2dGfxResHeader_GetNumObjects(h)) return nullptr;
  const u32 member = (u32)QJX2DGfxResHeader_GetVarcMemberIdByIndex(h, entry);
  // The list and the archive are separate data, so the member number is checked against the
  // archive's file count before it is used.
  if (member >= VARC_GetFileCount(archive)) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": weather graphics member %u missing\n", (unsigned)member);
    return nullptr;
  }
  const BOOL compressed = QJX2DGfxResHeader_GetCompressFlagByIndex(h, entry);
  const s32 extra0 = QJX2DGfxResHeader_GetExDat0ByIndex(h, entry);
  const s32 id = QJX2dGfxResHeader_GetObjIdByIndex(h, entry);
  switch (kind) {
  case WEATHER_RES_CHARS:
    return AddCharResObjFromOpenVarcWithAtEndFlag(manager, archive, member, compressed, id, (u32)extra0,
                                                  HEAP_FIELD_MAP, atEnd);
  case WEATHER_RES_PLTT:
    return AddPlttResObjFromOpenVarcWithAtEndFlag(manager, archive, member, compressed, id, (u32)extra0,
                                                  (u32)QJX2DGfxResHeader_GetExDat1ByIndex(h, entry), HEAP_FIELD_MAP,
                                                  atEnd);
  default:
    // Cells and animations share this path, and atEnd has no effect on them.
    return AddCellOrAnimResObjFromOpenVarc(manager, archive, member, compressed, id, kind, HEAP_FIELD_MAP);
  }
}

// ---------------------------------------------------------------- sprite and background sets

void WeatherDraw_LoadSpriteResource(WeatherSystem *system, WeatherDescriptor *slot, u32 kind) {
  // Loads one kind per call, so a caller can spread the four kinds over several steps. The same
  // spriteSet number is the entry in each kind's list.
  WeatherSpriteResources *set = slot->resources;
  if (!set || slot->spriteSet == WEATHER_NO_SPRITES) return;
  WeatherDraw *d = &system->draw;
  const BOOL atEnd = kind == WEATHER_RES_CHARS || kind == WEATHER_RES_PLTT;
  QJX2DGfxResObj *obj =
      Weather_AddResObjFromOpenVarc(d->headers, kind, slot->spriteSet, d->managers[kind], system->archive, atEnd);
  // A failed load is stored as null too; the header builder and the release function both test for
  // that.
  set->objects[kind] = obj;
  if (!obj) return;
  // Characters and colours go to VRAM and their file data is let go.
  if (kind == WEATHER_RES_CHARS) SpriteTransfer_CreateCharTransferTask_AllocAtEnd(obj);
  if (kind == WEATHER_RES_PLTT) SpriteTransfer_CreatePlttTransferTask(obj);
  // The transfer must come first, since it reads the file data that this call lets go.
  if (kind == WEATHER_RES_CHARS || kind == WEATHER_RES_PLTT) sub_0200A740(obj);
}

// Call this once the four kinds are loaded. A kind that is missing goes into the header as -1.
void WeatherDraw_BuildSpriteHeader(WeatherSystem *system, WeatherSpriteResources *set) {
  WeatherDraw *d = &system->draw;
  s32 ids[WEATHER_RES_KINDS];
  for (u32 k = 0; k < WEATHER_RES_KINDS; k++) ids[k] = set->objects[k] ? QJX2DGfxResObj_GetResID(set->objects[k]) : -1;
  CreateSpriteResourcesHeader(&set->header, ids[0], ids[1], ids[2], ids[3], -1, -1, 0, 1, d->managers[0],
                              d->managers[1], d->managers[2], d->managers[3], nullptr, nullptr);
  AffineSpriteCreateTemplate &t = set->spriteTemplate;
  t = {};
  t.list = d->spriteList;
  // The template keeps a pointer into the set itself, so the set must not move or be freed while
  // sprites are still being made from it.
  t.header = &set->header;
  t.scale = {ONE, ONE, ONE};
  t.vramType = SCREEN_MAIN;
  t.heapId = 0;
}

// Makes a sprite for each object of the pool in advance, all hidden. Spawning a particle later
// just shows a sprite that exists already.
void WeatherDraw_CreateSprites(WeatherWork *work) {
  const WeatherSpriteResources *set = work->resources;
  // A set whose graphics did not load makes no sprites (one failed check).
  if (!set || !set->header.imageProxy || !set->header.cellBank || !set->spriteTemplate.list) {
    QJX_AssertFail();
    return;
  }
  for (WeatherObject &o : work->objects) {
    o.sprite = Sprite_CreateAffine(&set->spriteTemplate);
    Check(o.sprite != nullptr);
    if (o.sprite) Sprite_SetDrawFlag(o.sprite, FALSE);
  }
}

// Clears the sprites but leaves owners and list links alone. Afterwards ov01_021EC1F4 makes no
// particles, as it needs a sprite.
void WeatherDraw_DeleteSprites(WeatherWork *work) {
  for (WeatherObject &o : work->objects) {
    if (o.sprite) Sprite_Delete(o.sprite);
    o.sprite = nullptr;
  }
}

// The transfer tasks are found through the resource objects, so they are deleted before the
// objects are destroyed.
void WeatherDraw_ReleaseSpriteResources(WeatherSystem *system, WeatherSpriteResources *set) {
  if (set->objects[WEATHER_RES_CHARS]) SpriteTransfer_DeleteCharTransferTask(set->objects[WEATHER_RES_CHARS]);
  if (set->objects[WEATHER_RES_PLTT]) SpriteTransfer_DeletePlttTransferTask(set->objects[WEATHER_RES_PLTT]);
  for (u32 k = 0; k < WEATHER_RES_KINDS; k++) {
    if (set->objects[k] && system->draw.managers[k]) DestroySingle2DGfxResObj(system->draw.managers[k], set->objects[k]);
    set->objects[k] = nullptr;
  }
}

// Loads a background set in steps: 0 the palette, 1 the characters, anything else the screen. The
// system's archive must be open, otherwise the call does nothing.
void WeatherDraw_LoadBgStep(WeatherSystem *system, s32 row, u32 step) {
  if (row < 0 || row >= (s32)WEATHER_BG_ROWS || !system->archive) return;
  const WeatherGfxVarcData &set = system->bgTable[row];
  BgConfig *bg = system->fieldSystem ? system->fieldSystem->bgConfig : nullptr;
  const u32 members = VARC_GetFileCount(system->archive);
  const u32 member = step == 0 ? set.palette : step == 1 ? set.characters : set.screen;
  // The layer is switched off before its tilemap changes, so no half-built screen shows. Nothing
  // here switches it on again; that is left to the caller.
  if (step == 2) ToggleBgLayer(WEATHER_LAYER, FALSE);
  if (member >= members) {
    // A set naming a member the archive lacks loads nothing for it.
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": weather background member %u missing\n", (unsigned)member);
    if (step == 2) QJX_AssertFail();
    return;
  }
  if (step == 0) {
    G2dPaletteData *pltt = nullptr;
    void *file = QjxGfxLoader_GetPlttDataFromOpenVarc(system->archive, member, &pltt, HEAP_FIELD_MAP);
    if (file && pltt) BG_LoadPlttData(WEATHER_LAYER, pltt->pRawData, BG_PALETTE_BYTES, BG_PALETTE_OFFSET);
    if (file) Heap_Free(file);
  } else if (step == 1) {
    G2dCharacterData *chars = nullptr;
    void *file = QjxGfxLoader_GetCharDataFromOpenVarc(system->archive, member, FALSE, &chars, HEAP_FIELD_MAP);
    if (file && chars && bg) BG_LoadCharPixelData(bg, WEATHER_LAYER, chars->pRawData, chars->szByte, 0);
    if (file) Heap_Free(file);
  } else {
    void *file = QjxGfxLoader_LoadFromOpenVarc(system->archive, member, FALSE, HEAP_FIELD_MAP, FALSE);
    void *entries = nullptr;
    u32 bytes = 0;
    if (file && bg && QjxGfxLoader_ScreenEntries(file, &entries, &bytes) && GetBgTilemapBuffer(bg, WEATHER_LAYER)) {
      BG_LoadScreenTilemapData(bg, WEATHER_LAYER, entries, bytes);
      // All 32 by 32 tilemap entries are turned to the slot that step 0 filled. This must come
      // before the commit, or VRAM would get the file's own palette numbers.
      BgTilemapRectChangePalette(bg, WEATHER_LAYER, 0, 0, 32, 32, BG_PALETTE_SLOT);
      BgCommitTilemapBufferToVram(bg, WEATHER_LAYER);
    }
    if (file) Heap_Free(file);
  }
}

// ---------------------------------------------------------------- particle objects

void WeatherObject_Delete(WeatherObject *o) {
  // Takes a live particle out of its ring and returns it to the pool. The sprite is hidden but
  // kept for the next use. Clearing owner marks the object free, and clearing data satisfies the
  // check made when it is taken again.
  o->prev->next = o->next;
  o->next->prev = o->prev;
  if (o->sprite) Sprite_SetDrawFlag(o->sprite, FALSE);
  std::memset(o->dataArea, 0, sizeof o->dataArea);
  o->owner = nullptr;
  o->data = nullptr;
  o->next = o->prev = nullptr;
}

void WeatherObject_DeleteAll(WeatherObject *list) {
  // A null next means the ring was not set up yet. An empty ring points at itself, and the loop
  // ends at once.
  if (!list->next) return;
  for (WeatherObject *o = list->next; o != list;) {
    WeatherObject *next = o->next;
    WeatherObject_Delete(o);
    o = next;
  }
}

void WeatherObject_GetSpriteMatrixPtr(VEC_Vec *out, WeatherObject *o) {
  const VEC_Vec *m = Sprite_GetMatrixPtr(o->sprite);
  *out = m ? *m : VEC_Vec{0, 0, 0};
}

// Sets a particle's position after wrapping it: x runs from -64 to 319 pixels and y from -64 to
// 256, so a particle leaving one edge comes in at the other.
void WeatherDraw_SetSpriteMatrix(Sprite *sprite, const VEC_Vec *position) {
  VEC_Vec p = *position;
  p.x = Wrap(p.x, 319, 319);
  p.y = Wrap(p.y, 256, 256);
  Sprite_SetMatrix(sprite, &p);
}

// Takes the first free object of the pool, links it into the work's list and shows its sprite. The
// caller must handle null, which is the ordinary answer when the whole pool is in use.
WeatherObject *ov01_021EC1F4(WeatherWork *work, u32 size) {
  WeatherObject *o = nullptr;
  for (WeatherObject &candidate : work->objects)
    if (!candidate.owner) {
      o = &candidate;
      break;
    }
  // Without its sprite (the set's graphics missing) no particle is made.
  if (!o || !o->sprite) {
    if (o) QJX_AssertFail();
    return nullptr;
  }
  o->owner = work->system;
  WeatherObject *list = &work->list;
  // The object goes in just before the list head, that is at the tail, so the ring runs from
  // oldest to newest.
  o->next = list;
  o->prev = list->prev;
  list->prev->next = o;
  list->prev = o;
  // The size is checked but not stored: each particle has the same fixed data area, and a larger
  // need has to raise WEATHER_OBJECT_DATA.
  Check(size > 0 && size <= WEATHER_OBJECT_DATA);
  Check(o->data == nullptr);
  o->data = o->dataArea;
  Sprite_SetDrawFlag(o->sprite, TRUE);
  return o;
}

void ov01_021EC2E4(WeatherObject *list, WeatherUpdateFunc update) {
  for (WeatherObject *o = list->next; o && o != list;) {
    // The next object is fetched first because update may delete the current one, which clears its
    // links. An update must not delete the object after it.
    WeatherObject *next = o->next;
    update(o);
    o = next;
  }
}

// Shifts the live particles against the camera's movement since the reference point, so they seem
// to hang in the world and not on the screen. World distances are turned into pixels through the
// size of the camera's view.
void ov01_021EC470(WeatherWork *work) {
  const VEC_Vec *target = QVS_G3dGlbGetCameraTarget();
  if (!target) return;
  const FX_fx32 dx = target->x - work->cameraReference.x;
  const FX_fx32 dz = target->z - work->cameraReference.z;
  const FieldSystem *fs = work->system ? work->system->fieldSystem : nullptr;
  const Camera *camera = fs ? static_cast<const Camera *>(fs->camera) : nullptr;
  FX_fx32 w = 0, h = 0;
  if (camera)
    FX_CalcLinearFov(Camera_GetPerspectiveAngle(camera), Camera_GetDistance(camera), FX_Div(0x4000, 0x3000), &w, &h);
  // 0x100000 is 256 in fixed point, so this is the world width of one pixel. Without a camera the
  // width stays 0, and the test below avoids dividing by it.
  const FX_fx32 pixelW = FX_Div(w, 0x100000);
  // The divisor depends on the direction: about 190.50 lines when dz is positive and about 190.55
  // otherwise.
  const FX_fx32 pixelH = FX_Div(h, dz > 0 ? 0xBE811 : 0xBE8D0);
  // A view of no size moves nothing.
  FX_fx32 px = pixelW ? FX_Div(dx < 0 ? -dx : dx, pixelW) : 0;
  // The size is divided without its sign, which is put back afterwards, so both directions round
  // alike.
  FX_fx32 pz = pixelH ? FX_Div(dz < 0 ? -dz : dz, pixelH) : 0;
  if (dx < 0) px = -px;
  if (dz < 0) pz = -pz;
  if (px + pz != 0) work->cameraReference = *target;
  for (WeatherObject *o = work->list.next; o && o != &work->list; o = o->next) {
    VEC_Vec p;
    WeatherObject_GetSpriteMatrixPtr(&p, o);
    p.x -= px;
    // World z becomes screen y. The result passes through the wrap: a shift of 3 pixels takes a
    // particle at x = -63 to -66, which comes back as 253.
    p.y -= pz;
    WeatherDraw_SetSpriteMatrix(o->sprite, &p);
  }
}

// ---------------------------------------------------------------- spawner

void ov01_021EC504(WeatherSpawner *s, WeatherWork *work, s16 count, s16 interval, s16 targetCount,
                   s16 targetInterval, s16 intervalStep, s16 stepsPerChange, s32 countStep, WeatherSpawnFunc spawn) {
  s->work = work;
  s->count = count, s->interval = interval;
  s->targetCount = targetCount, s->targetInterval = targetInterval;
  s->intervalStep = intervalStep, s->stepsPerChange = stepsPerChange, s->countStep = countStep;
  s->spawn = spawn;
  // A countdown of 0 makes the first tick spawn at once, without waiting an interval.
  s->countdown = 0, s->steps = 0;
}

// Gives a running spawner new targets. The current count, interval and countdown are kept, so the
// change starts from wherever the weather stands now.
void ov01_021EC52C(WeatherSpawner *s, s16 targetCount, s16 targetInterval, s16 intervalStep, s32 countStep) {
  s->targetCount = targetCount, s->targetInterval = targetInterval;
  s->intervalStep = intervalStep, s->countStep = countStep;
}

// One tick of the spawner. The answer has bit 0 set when the interval has settled and bit 1 when
// the count has, so 3 means both. A step of 0 counts as settled even if the target differs.
u32 ov01_021EC538(WeatherSpawner *s) {
  u32 settled = 0;
  if (s->intervalStep == 0) {
    settled |= 1;
  } else if ((s->interval >= s->targetInterval && s->intervalStep > 0) ||
             (s->targetInterval >= s->interval && s->intervalStep <= 0)) {
    settled |= 1;
    // A step may overshoot, and this puts it right before the value is used. From 10 to a target
    // of 4 by -4, the interval goes 10, 6, 2 and is then set to 4.
    s->interval = s->targetInterval;
  }
  if (s->countStep == 0) {
    settled |= 2;
  } else if ((s->count >= s->targetCount && s->countStep > 0) || (s->targetCount >= s->count && s->countStep <= 0)) {
    settled |= 2;
    s->count = s->targetCount;
  }
  // An interval of 3 spawns on every third call; 1 or less spawns on each call.
  if (--s->countdown > 0) return settled;
  if (s->spawn) s->spawn(s->work, s->count);
  // The coming wait uses the interval as it was before this step, so a change shows one spawn
  // later.
  s->countdown = s->interval;
  if (!(settled & 1)) s->interval = (s16)(s->interval + s->intervalStep);
  // The count changes once in stepsPerChange spawns, not on every one, and steps advances just
  // while the count is unsettled.
  if (!(settled & 2) && ++s->steps >= s->stepsPerChange) {
    s->steps = 0;
    s->count = (s16)(s->count + s->countStep);
  }
  return settled;
}

// Starts a weather as if it had been running for a while: it spawns the particles at once, then
// gives later ones more updates. With every 5 and add 2, particles 0 to 5 get none, 6 to 10 get
// two and 11 to 15 get four. The walk starts at the oldest particle, so the list should be empty
// beforehand.
void ov01_021EC85C(WeatherWork *work, WeatherSpawnFunc spawn, s32 count, s32 every, s32 add, WeatherUpdateFunc update) {
  spawn(work, count);
  s32 extra = 0;
  s32 i = 0;
  for (WeatherObject *o = work->list.next; o && o != &work->list && i < count; i++) {
    WeatherObject *next = o->next;
    // An update may delete the particle; its owner is then null and the remaining updates are
    // skipped.
    for (s32 n = 0; n < extra && o->owner; n++) update(o);
    if (every > 0 && i >= every && i % every == 0) extra += add;
    o = next;
  }
}

// ---------------------------------------------------------------- fog

void ov01_021EC678(Fog *fog, s32 shift, s32 offset, u16 colour) {
  if (!fog) return;
  Fog_Set(fog, 0xFF, TRUE, 0, shift, offset);
  Fog_SetColor(fog, 0xFF, colour, 31);
}

// The level starts at 127 and counts down in both directions; the direction decides how
// ov01_021EC7AC reads it. The table is not touched, so a fade-out goes on from the fog already
// there.
void ov01_021EC790(WeatherFogFader *f, s16 period, u32 fadeIn) {
  f->level = 127;
  f->counter = 0;
  f->period = period;
  f->direction = fadeIn == 1 ? 1 : -1;
}

// Prepares a fade-in: the fog gets its settings and an all-zero table before the fader starts, so
// the fog does not jump in at full strength. With a flag other than 1 the fader is left untouched.
void ov01_021EC5FC(WeatherFogFader *f, Fog *fog, s32 shift, s32 offset, u16 colour, s16 period, u16 fogFlag) {
  if (fogFlag != 1) return;
  f->fog = fog;
  ov01_021EC678(fog, shift, offset, colour);
  std::memset(f->table, 0, sizeof f->table);
  if (fog) Fog_SetFogTable(fog, f->table);
  ov01_021EC790(f, period, 1);
}

// Moves the fade one level each time period calls have passed, and returns TRUE on the last step
// and on every call after it. A full fade has 127 levels.
BOOL ov01_021EC7AC(WeatherFogFader *f) {
  if (f->direction == 0 || f->level <= 0) return TRUE;
  if (++f->counter < f->period) return FALSE;
  f->counter = 0;
  const s32 a = f->direction < 0 ? 127 - f->level : f->level;
  // Entries above the cut rise by 4 each. In a fade-in at level 64 the cut is 16, so entry 17 gets
  // 4 and entry 31 gets 60; at level 1 the cut is 0 and entry 31 gets 124. A fade-out moves the
  // cut upwards instead.
  const s32 cut = a / 4;
  for (s32 i = 31; i > cut; i--) f->table[i] = (u8)((i - cut) * 4);
  const BOOL done = f->level == 1;
  f->level--;
  if (f->counter == 0 && f->fog) Fog_SetFogTable(f->fog, f->table);
  return done;
}

// The last step of a fade-in, taken at once.
void ov01_021EC7C8(WeatherFogFader *f) {
  // A period of 0 lets the step run on this very call, and level 1 writes the full table. The
  // fader's fog must have been set before, or the table is built but not handed on.
  f->level = 1, f->counter = 0, f->period = 0, f->direction = 1;
  ov01_021EC7AC(f);
}

// Without fog the fade counts as finished, so a caller waiting for TRUE is not held up.
BOOL ov01_021EC650(WeatherFogFader *f, u16 fogFlag) { return fogFlag == 1 ? ov01_021EC7AC(f) : TRUE; }

// ---------------------------------------------------------------- interpolator, blending

void ov01_021EB830(WeatherInterpolator *in, s32 start, s32 end, s32 frames) {
  *in = {start, start, end - start, 0, frames};
}

// Writes the value for the current frame, then advances. From 0 to 10 over 4 frames the calls give
// 0, 2, 5, 7 and 10, and the fifth returns TRUE. The product is taken in 64 bits so a large delta
// cannot overflow it.
BOOL ov01_021EB840(WeatherInterpolator *in) {
  // An interpolator over no frames is at its end at once.
  in->value = in->frames > 0 ? (s32)((s64)in->delta * in->frame / in->frames) + in->start : in->start + in->delta;
  if (in->frame + 1 > in->frames) {
    // The frame stays at the last one, so further calls keep giving the end value and TRUE.
    in->frame = in->frames;
    return TRUE;
  }
  in->frame++;
  return FALSE;
}

void ov01_021EB818(u32 weightA, u32 weightB) { G2_SetBlendAlpha(PLANE_LAYER2, PLANES_UNDER, weightA, weightB); }

// ---------------------------------------------------------------- looping sound

void ov01_021EDAB4(WeatherWork *work, u16 sound) {
  // A work tracks one looping sound at a time. Starting another before ov01_021EDAE0 would
  // overwrite the ID needed to stop the first.
  Check(!work->soundPlaying);
  work->soundPlaying = 1, work->soundId = sound;
  PlaySE(sound);
}

void ov01_021EDAE0(WeatherWork *work) {
  StopSE(work->soundId, 0);
  work->soundPlaying = 0;
}

// Waits out soundDelay, one count per run, so a delay of 3 starts the rain sound on the third run.
// The task then destroys itself and clears its handle, so that nobody destroys it a second time.
void ov01_021EDA7C(SysTask *task, void *data) {
  WeatherWork *work = static_cast<WeatherWork *>(data);
  if (--work->soundDelay > 0) return;
  ov01_021EDAB4(work, WEATHER_SOUND_RAIN);
  SysTask_Destroy(task);
  work->soundDelayTask = nullptr;
}

} // namespace QZ_NS
