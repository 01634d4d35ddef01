// The scene runner and the sprite resources of application screens. A
// sequence whose scene names no successor, or one past the table, ends
// instead of running a row that is not there.
#include "m2/ui_scene.h"

#include "m2/arc.h"

namespace QZ_NS {

// Steps through a table of scenes, one phase at a time, and loads the shared sprite resources that
// application screens draw with. UIScene_Main calls the current row's callbacks in the order
// prepare, start, main, finish, release, then moves to the row given by UIScene_SetNext and
// returns TRUE once there is none. The sprite half is separate: UIObjRes_Load fills three handles,
// UIObjRes_CreateActor builds actors from them, and a negative handle stands for a failed or freed
// one.
enum : u32 { PLTT_BYTES = 32 };

// The callback table and work pointer are kept, not copied, so both must outlive the scene;
// UIScene_Free releases neither.
UIScene *UIScene_Create(HeapID heapId, const UISceneFuncs *funcs, u8 sceneCount, s16 firstScene, void *work) {
  UIScene *s = (UIScene *)QJL_HeapAlloc(heapId, sizeof(UIScene), TRUE);
  s->funcs = funcs;
  s->work = work;
  s->current = firstScene;
  s->next = UISCENE_NONE;
  s->sceneCount = sceneCount;
  s->phase = UISCENE_PREPARE;
  s->counter = 0;
  return s;
}

void UIScene_Free(UIScene *scene) { QJL_HeapFree(scene); }

static void Phase(UIScene *s, u8 phase) {
  s->phase = phase;
  s->counter = 0;
}

BOOL UIScene_Main(UIScene *s) {
  // Once the sequence has ended, current stays outside the table, so further calls keep returning
  // TRUE without running a callback.
  if (s->current < 0 || s->current >= s->sceneCount) return TRUE;
  const UISceneFuncs &f = s->funcs[s->current];
  switch (s->phase) {
  case UISCENE_PREPARE:
    if (f.prepare) {
      // A finished prepare still returns, so start runs on the next call. Without a prepare
      // callback, start and the first main run in this same call.
      if (f.prepare(s, s->work)) Phase(s, UISCENE_START);
      return FALSE;
    }
    [[fallthrough]];
  case UISCENE_START:
    if (f.start) f.start(s, s->work);
    // The phase is set directly, not through Phase, so a counter value left by start carries over
    // into main.
    s->phase = UISCENE_MAIN;
    [[fallthrough]];
  case UISCENE_MAIN:
    // main is the one callback called without a null test, so every row needs it.
    if (f.main(s, s->work)) {
      // Cleared before finish runs, so what finish counts is still there for release.
      s->counter = 0;
      if (f.finish) f.finish(s, s->work);
      s->phase = UISCENE_RELEASE;
    }
    return FALSE;
  case UISCENE_RELEASE:
    if (f.release) {
      if (f.release(s, s->work)) Phase(s, UISCENE_SWITCH);
      return FALSE;
    }
    [[fallthrough]];
  default:
    s->current = s->next;
    // The successor is used up here; a scene that doesn't call UIScene_SetNext itself ends the
    // sequence.
    s->next = UISCENE_NONE;
    if (s->current < 0 || s->current >= s->sceneCount) return TRUE;
    Phase(s, UISCENE_PREPARE);
    return FALSE;
  }
}

void UIScene_SetNext(UIScene *scene, s16 row) { scene->next = row; }
u8 UIScene_GetCounter(const UIScene *scene) { return scene->counter; }
void UIScene_IncCounter(UIScene *scene) { scene->counter++; }

void UIObjRes_Load(UIObjRes *res, const UIObjResDesc *d, ClActUnit *, HeapID heapId) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(d->archive, heapId);
  const u32 at = d->paletteSlot * PLTT_BYTES;
  res->palette = (d->flags & UIOBJRES_WHOLE_PALETTE)
                     ? ClActSys_LoadPlttEx(arc, d->paletteFile, d->screen, at, heapId)
                     : ClActSys_LoadPlttRange(arc, d->paletteFile, d->screen, at, d->firstPalette, d->paletteCount,
                                              heapId);
  res->chars = ClActSys_LoadChars(arc, d->charFile, (d->flags & UIOBJRES_COMPRESSED_CHARS) != 0, d->screen, heapId);
  res->cellAnims = ClActSys_LoadCellAnims(arc, d->cellFile, d->animFile, heapId);
  res->screen = d->screen;
  QJL_ArcToolFree(arc);
}

// Setting the handles to -1 makes a second call harmless. Handle 0 counts as loaded, so a
// structure that never went through UIObjRes_Load must not be passed in.
void UIObjRes_Free(UIObjRes *res) {
  if (res->chars >= 0) ClActSys_FreeChars((u32)res->chars);
  if (res->palette >= 0) ClActSys_FreePltt((u32)res->palette);
  if (res->cellAnims >= 0) ClActSys_FreeCellAnims((u32)res->cellAnims);
  res->chars = res->palette = res->cellAnims = -1;
}

ClActor *UIObjRes_CreateActor(const UIObjRes *res, ClActUnit *unit, u8 x, u8 y, u16 sequence, HeapID heapId) {
  if (res->chars < 0 || res->palette < 0 || res->cellAnims < 0) return nullptr;
  const ClActorSetup setup = {x, y, sequence, 0, 0};
  const u16 surface = res->screen == CLACT_VRAM_SUB ? 1 : 0;
  ClActor *a = ClActor_Create(unit, (u16)res->chars, (u16)res->palette, (u16)res->cellAnims, &setup, surface, heapId);
  if (a) ClActor_SetSequence(a, sequence);
  return a;
}

} // namespace QZ_NS
