// The pair of animated arrows a scrolling list shows above and below its
// rows while more items lie beyond them.
#pragma once
#include "base/qz_types.h"

#include "f/sprite_resource_manager.h"

namespace QZ_NS {

enum : u32 { SCROLL_PROMPT_UP = 0, SCROLL_PROMPT_DOWN = 1, SCROLL_PROMPT_COUNT = 2 };

struct ScrollPrompts {
  SpriteResourceManager sprites;
  ManagedSprite *arrows[SCROLL_PROMPT_COUNT];
};

ScrollPrompts *ScrollPrompts_New(u32 heapId);
void ScrollPrompts_SetPosition(ScrollPrompts *prompts, s16 x, s16 upY, s16 downY);
// Any arrow but 0 and 1 is ignored.
void ScrollPrompts_SetDrawFlag(ScrollPrompts *prompts, u32 arrow, BOOL shown);
// Once a frame: both arrows' animations and the sprites drawn.
void ScrollPrompts_UpdateAnim(ScrollPrompts *prompts);
void ScrollPrompts_Free(ScrollPrompts *prompts);

}  // namespace QZ_NS
