// Two arrows of their own sprite set: up above a list, down below it,
// each shown while the list can scroll that way.
#include "f/scroll_prompts.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/field_system.h"
#include "f/heap.h"
#include "f/sprite.h"
#include "f/sprite_system.h"
#include "f/varc.h"

namespace QZ_NS {

namespace {

// Builds a pair of arrow sprites in one heap block, together with the resource manager that holds
// their graphics. ScrollPrompts_New loads the resources and makes both sprites; the caller then
// places them, shows or hides each one and calls ScrollPrompts_UpdateAnim to advance them. An
// arrow that could not be made is passed over by these calls, so a partly built pair can still be
// used and freed.
constexpr u32 ARROW_ARCHIVE = 85;
constexpr s32 ARROW_RESOURCE_ID = 13528;
constexpr u32 MAIN_SCREEN_VRAM = 1;

// An arrow whose resources could not be read has no sprite to move.
bool Usable(const ManagedSprite *arrow) { return arrow && arrow->sprite; }

}  // namespace

QZ_MACHDATA static s32 sArrowCapacities[6];
QZ_ASSET(QZ_GAME_CODE, "scroll_prompts_sArrowCapacities", sArrowCapacities, "s32*6")
QZ_MACHDATA static SpriteTemplate sArrowSpriteTemplates[SCROLL_PROMPT_COUNT];
QZ_ASSET(QZ_GAME_CODE, "scroll_prompts_sArrowSpriteTemplates", sArrowSpriteTemplates, "s16*3,u16,s32*11")

ScrollPrompts *ScrollPrompts_New(u32 heapId) {
  ScrollPrompts *p = (ScrollPrompts *)Heap_Alloc(heapId, sizeof(ScrollPrompts));
  if (!p) return nullptr;
  std::memset(p, 0, sizeof *p);
  SpriteResourceManager *m = &p->sprites;
  // Has to come before the loads, which look for the collections and empty list entries it
  // creates.
  SpriteResourceManager_SetCapacities(m, sArrowCapacities, SCROLL_PROMPT_COUNT, HEAP_FIELD);
  VARC *archive = VARC_ctor(ARROW_ARCHIVE, heapId);
  // One id serves all four resources because ids need to be unique only within a kind.
  SpriteResourceManager_LoadPalette(m, archive, 0, FALSE, 2, MAIN_SCREEN_VRAM, ARROW_RESOURCE_ID);
  SpriteResourceManager_LoadCell(m, archive, 2, FALSE, ARROW_RESOURCE_ID);
  SpriteResourceManager_LoadAnimation(m, archive, 3, FALSE, ARROW_RESOURCE_ID);
  SpriteResourceManager_LoadTiles(m, archive, 1, FALSE, MAIN_SCREEN_VRAM, ARROW_RESOURCE_ID);
  for (u32 i = 0; i < SCROLL_PROMPT_COUNT; i++)
    p->arrows[i] = SpriteResourceManager_CreateManagedSprite(m, &sArrowSpriteTemplates[i]);
  VARC_dtor(archive);
  return p;
}

void ScrollPrompts_SetPosition(ScrollPrompts *prompts, s16 x, s16 upY, s16 downY) {
  if (Usable(prompts->arrows[SCROLL_PROMPT_UP])) ManagedSprite_SetPositionXY(prompts->arrows[SCROLL_PROMPT_UP], x, upY);
  if (Usable(prompts->arrows[SCROLL_PROMPT_DOWN]))
    ManagedSprite_SetPositionXY(prompts->arrows[SCROLL_PROMPT_DOWN], x, downY);
}

void ScrollPrompts_SetDrawFlag(ScrollPrompts *prompts, u32 arrow, BOOL shown) {
  if (arrow >= SCROLL_PROMPT_COUNT || !Usable(prompts->arrows[arrow])) return;
  ManagedSprite_SetDrawFlag(prompts->arrows[arrow], shown);
}

void ScrollPrompts_UpdateAnim(ScrollPrompts *prompts) {
  for (ManagedSprite *arrow : prompts->arrows)
    if (Usable(arrow)) ManagedSprite_TickNFrames(arrow, 4096);
  // The list is updated after both arrows have been ticked, so one update takes in both changes.
  if (prompts->sprites.spriteList) SpriteList_Update(prompts->sprites.spriteList);
}

void ScrollPrompts_Free(ScrollPrompts *prompts) {
  // Taken by reference so that the stored pointer itself is cleared. The arrows go before the
  // manager whose list and resources they use, and the block goes last because the manager lies
  // inside it.
  for (ManagedSprite *&arrow : prompts->arrows)
    if (arrow) {
      Sprite_DeleteAndFreeResources(arrow);
      arrow = nullptr;
    }
  SpriteResourceManager_Cleanup(&prompts->sprites);
  Heap_Free(prompts);
}

}  // namespace QZ_NS
