// Application screens as a sequence of scenes, each a row of up to five
// callbacks run across frames; and the three resources of one sprite
// loaded from an archive by a small descriptor, with actors made from them.
#pragma once
#include "base/qz_types.h"
#include "m2/cl_act.h"
#include "m2/heap.h"

namespace QZ_NS {

struct UIScene;

struct UISceneFuncs {
  BOOL (*prepare)(UIScene *scene, void *work);  // optional: true when done
  void (*start)(UIScene *scene, void *work);    // optional
  BOOL (*main)(UIScene *scene, void *work);     // true when the scene ends
  void (*finish)(UIScene *scene, void *work);   // optional
  BOOL (*release)(UIScene *scene, void *work);  // optional: true when done
};

enum : s16 { UISCENE_NONE = -1, UISCENE_END = -2 };
enum : u8 { UISCENE_PREPARE, UISCENE_START, UISCENE_MAIN, UISCENE_RELEASE, UISCENE_SWITCH };

struct UIScene {
  const UISceneFuncs *funcs;
  void *work;
  s16 current;
  s16 next;
  u8 sceneCount;
  u8 phase;
  u8 counter;
};

UIScene *UIScene_Create(HeapID heapId, const UISceneFuncs *funcs, u8 sceneCount, s16 firstScene, void *work);
void UIScene_Free(UIScene *scene);
BOOL UIScene_Main(UIScene *scene);
void UIScene_SetNext(UIScene *scene, s16 row);
u8 UIScene_GetCounter(const UIScene *scene);
void UIScene_IncCounter(UIScene *scene);

enum : u32 { UIOBJRES_WHOLE_PALETTE = 1, UIOBJRES_COMPRESSED_CHARS = 2 };

struct UIObjResDesc {
  u32 screen;  // the cell actors' VRAM type
  u32 flags;
  u32 archive;
  u32 paletteFile;
  u32 charFile;
  u32 cellFile;
  u32 animFile;
  u8 paletteSlot;
  u8 firstPalette;
  u8 paletteCount;
};

struct UIObjRes {
  s32 chars;
  s32 palette;
  s32 cellAnims;
  u32 screen;
};

void UIObjRes_Load(UIObjRes *res, const UIObjResDesc *desc, ClActUnit *unit, HeapID heapId);
void UIObjRes_Free(UIObjRes *res);
ClActor *UIObjRes_CreateActor(const UIObjRes *res, ClActUnit *unit, u8 x, u8 y, u16 sequence, HeapID heapId);

} // namespace QZ_NS
