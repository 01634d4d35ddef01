// The storage box's hand cursor: its shadow and the two box-change arrows,
// its moves between the cursor's places (wrapping over the screen's edges),
// and its animations: picking up, placing down, swapping, releasing,
// pressing a button and carrying an item. It carries the held creatures'
// icons, taken from the box view or the party panel and given back.
#include <cstring>

#include "base/machine_mem.h"

#include "f/graphics.h"
#include "f/heap.h"
#include "f/math_util.h"
#include "f/sprite.h"
#include "f/storage_box.h"
#include "f/sys_task.h"
#include "f/voskel.h"
#include "g2d/g2d_proxy.h"

namespace QZ_NS {

namespace {

// Motions are begun by a Start function, advanced by a task where one is needed and polled through
// an Is...Done function, which for placing down, shifting and releasing also completes the
// outcome. framesLeft, animStep, animating, stepY and targetY are shared between the motions, so
// one must be over before the next begins. The hand's own steps pass through SetPosition, which
// takes the held icons, the item and the shadow along. x, y and the targets are whole pixels;
// posX, posY and the steps are 20.12. The app holds the new cursor place, while location, boxCol,
// boxRow and partyPos keep the last one reached.
constexpr s32 FX_ONE = 4096;

// The icon units must not overlap while both are in use. A group takes 16 units an icon from
// GROUP_UNIT, so a full 6 by 5 box ends at 1520 + 30 * 16 = 2000. SCRATCH_UNIT is the second slot
// of that same range (1520 + 16), which a shift can borrow because it handles a single held icon.
enum : u32 {
  MEMBER_CURSOR_TILES = 12,
  MEMBER_CURSOR_CELLS = 13,
  MEMBER_CURSOR_ANIMS = 14,
  ANIM_REST = 0,
  ANIM_REACH = 1,
  ANIM_HOLD = 2,
  ANIM_PRESS_UP = 3,
  ANIM_PRESS_DOWN = 4,
  ANIM_SHADOW = 5,
  ANIM_LEFT_ARROW = 6,
  ANIM_RIGHT_ARROW = 7,
  ANIM_HEADER_LEFT_ARROW = 8,
  ANIM_HEADER_RIGHT_ARROW = 9,
  HAND_LIST_PRIORITY = 1,
  HELD_LIST_PRIORITY = 2,
  SHADOW_LIST_PRIORITY = 42,
  ARROW_LIST_PRIORITY = 43,
  SHADOW_DROP = 24,
  HELD_UNIT = 1240,
  GROUP_UNIT = 1520,
  SCRATCH_UNIT = 1536,
  ANIM_FINISHED = 255,
  ARC_FRAMES = 12,
  ARC_PRIORITY_FRAME = 6,
  ARC_AMPLITUDE = 12,
};

// The band a wrapped move leaves and re-enters through.
constexpr s32 WRAP_LEFT = 70, WRAP_RIGHT = 272, WRAP_WIDTH = WRAP_RIGHT - WRAP_LEFT;
// The band is 202 pixels wide and 232 high. StartMove shortens a wrapped distance by the same
// amount that MoveTask jumps, so both must go on using these constants or the hand would miss its
// target.
constexpr s32 WRAP_TOP = -24, WRAP_BOTTOM = 208, WRAP_HEIGHT = WRAP_BOTTOM - WRAP_TOP;

// Sprites stay null when Load finds no banks, so this and the next two helpers test for that and
// the animations can run their course without a picture.
void SetAnim(Sprite *sprite, u32 animation) {
  if (sprite) Sprite_SetAnim(sprite, animation);
}

void Show(Sprite *sprite, BOOL shown) {
  if (sprite) Sprite_SetDrawFlag(sprite, shown ? 1 : 0);
}

// Takes 20.12 coordinates; a caller with pixels has to multiply by FX_ONE first.
void Place(Sprite *sprite, s32 x, s32 y) {
  if (!sprite) return;
  const VEC_Vec v = {x, y, 0};
  Sprite_SetPosition(sprite, &v);
}

// The pointing poses of a button press apply to an empty hand; a laden one keeps its holding pose.
BOOL CarriesNothing(const BoxCursorGraphics *c) { return !c->carriesVren && !c->carriesItem; }

// Works in whole pixels from the app's present cursor place, not from c->location, so during
// StartMove it yields the destination while c->x and c->y are still the origin.
void GetTargetPosition(BoxCursorGraphics *c, s32 *x, s32 *y) {
  BoxAppMan *app = c->boxApp;
  const s32 xOffset = BoxGraphics_GetCompareModeXOffset(c->graphics);
  switch (BoxApp_GetCursorLocation(app)) {
    // Slots are 24 pixels apart: with no compare offset, column 5 of row 4 gives x = 112 + 120 =
    // 232 and y = 24 + 96 = 120.
    case CURSOR_IN_BOX:
      *x = xOffset + 112 + 24 * (s32)BoxApp_GetCursorBoxCol(app);
      *y = 24 + 24 * (s32)BoxApp_GetCursorBoxRow(app);
      return;
    case CURSOR_IN_PARTY:
      // The party panel writes the slot's own position into x and y; the hand then stands 16
      // pixels above it.
      BoxPartyGraphics_GetCursorSlotPosition(c->partyGraphics, BoxApp_GetCursorPartyPosition(app), x, y);
      *y -= 16;
      return;
    case CURSOR_ON_HEADER:
      *x = xOffset + 168, *y = 8;
      return;
    case CURSOR_ON_PARTY_BUTTON:
      *x = xOffset + 159, *y = 160;
      return;
    // The close button ends up here, and so does a location without a case of its own, so x and y
    // are set on every path.
    default:
      *x = xOffset + 235, *y = 160;
      return;
  }
}

// The hand at (x, y) in 20.12, and with it whatever follows it.
void SetPosition(BoxCursorGraphics *c, s32 x, s32 y) {
  // posX and posY are kept even without a sprite, since the tasks add their steps to them and
  // GetPosition falls back on them.
  c->posX = x, c->posY = y;
  Place(c->cursorSprite, x, y);
  // dy counts upwards while screen y grows downwards, hence the minus: the usual dy of -4 pixels
  // puts an icon 4 pixels below the hand.
  if (c->carriesVren)
    for (u32 j = 0; j < c->heldIconCount; j++)
      Place(c->heldIcons[j].sprite, x + c->heldIconOffsets[j].dx, y - c->heldIconOffsets[j].dy);
  if (c->carriesItem) {
    const VEC_Vec v = {x, y, 0};
    BoxItemIconGraphics_SetHeldIconPosition(c->itemIconGraphics, &v);
  }
  // HopTask clears shadowFollows so that the shadow stays on the ground while the hand dips
  // towards it.
  if (c->shadowFollows) Place(c->shadowSprite, x, y + SHADOW_DROP * FX_ONE);
}

void SetArrows(BoxCursorGraphics *c, u32 location) {
  const BOOL header = location == CURSOR_ON_HEADER;
  SetAnim(c->leftArrowSprite, header ? ANIM_HEADER_LEFT_ARROW : ANIM_LEFT_ARROW);
  SetAnim(c->rightArrowSprite, header ? ANIM_HEADER_RIGHT_ARROW : ANIM_RIGHT_ARROW);
}

void DeleteSprite(Sprite **sprite) {
  if (*sprite) Sprite_Delete(*sprite);
  *sprite = nullptr;
}

void SetOffset(BoxCursorGraphics *c, u32 j, s32 dxPixels, s32 dyPixels) {
  c->heldIconOffsets[j].dx = dxPixels * FX_ONE;
  c->heldIconOffsets[j].dy = dyPixels * FX_ONE;
}

// For creatures that leave the hand for good: their icons are deleted here, whereas
// RestorePlacedVrenIcons passes the sprites on. The count is cleared last because the deletion
// needs it.
void DropHeldIcons(BoxCursorGraphics *c) {
  VrenIconHelper_DeleteIcons(c->iconHelper, c->heldIcons, c->heldIconCount);
  c->carriesVren = 0;
  c->heldIconCount = 0;
}

// Builds an icon for a creature already in hand, with no slot to take one from. It needs c->x,
// c->y and the hand's sprite to be set, and it copies the hand's explicit priority so that both
// lie at the same depth against the backgrounds.
void ShowHeldVrenIcon(BoxCursorGraphics *c) {
  VrenIconHelper_InitIcons(c->iconHelper, c->heldIcons, 1);
  BoxVoskel *creature = (BoxVoskel *)BoxApp_GetPreviewedBoxVren(c->boxApp);
  if (creature && c->cursorSprite)
    VrenIconHelper_CreateIcon(c->iconHelper, creature, c->x, c->y + 4, Sprite_GetExplicitPriority(c->cursorSprite),
                              HELD_LIST_PRIORITY, HELD_UNIT, &c->heldIcons[0]);
  // Agrees with the y + 4 used at creation, so the first SetPosition does not make the icon jump.
  SetOffset(c, 0, 0, -4);
  c->heldIconCount = 1;
  c->carriesVren = 1;
}

BOOL InParty(BoxCursorGraphics *c) { return BoxApp_GetCursorLocation(c->boxApp) == CURSOR_IN_PARTY; }

// Fills heldIcons and their offsets from the party slot, the single box slot or the selected
// rectangle. It leaves carriesVren alone: HopTask sets that at the lowest point, and setting it
// here would make the icons dip along with the hand.
void LoadHeldVrenIcons(BoxCursorGraphics *c) {
  BoxAppMan *app = c->boxApp;
  if (InParty(c)) {
    BoxPartyGraphics_PickUpIcon(c->partyGraphics, BoxApp_GetCursorPartyPosition(app), HELD_UNIT, &c->heldIcons[0]);
    SetOffset(c, 0, 0, -4);
    c->heldIconCount = 1;
    return;
  }
  if (BoxApp_IsMultiSelectSingleSelect(app)) {
    BoxView_PickUpIcon(c->boxView, BoxApp_GetCursorBoxPosition(app), HELD_UNIT, &c->heldIcons[0]);
    SetOffset(c, 0, 0, -4);
    c->heldIconCount = 1;
    return;
  }
  u32 left, right, top, bottom;
  // The corners are inclusive, as the loops below run up to and including bottom and right, and
  // the extra limits keep positions within the 6 by 5 box.
  BoxApp_GetMultiSelectBoundingBox(app, &left, &right, &top, &bottom);
  const s32 handCol = (s32)BoxApp_GetCursorBoxCol(app), handRow = (s32)BoxApp_GetCursorBoxRow(app);
  u32 j = 0;
  for (u32 row = top; row <= bottom && row < 5; row++)
    for (u32 col = left; col <= right && col < 6; col++) {
      // The slot number counts along the rows, so row 2, column 3 is 15. The tile unit follows j
      // and not the slot, which packs the icons without gaps.
      BoxView_PickUpIcon(c->boxView, 6 * row + col, GROUP_UNIT + 16 * j, &c->heldIcons[j]);
      // A slot that yields no sprite does not advance j, so the next one reuses the entry and its
      // tile unit.
      if (!c->heldIcons[j].sprite) continue;
      // Offsets are relative to the hand's slot. With the hand at column 2, row 1, a creature at
      // column 4, row 3 gets dx = 48 and dy = -4 - 48 = -52, that is 52 pixels below the hand.
      SetOffset(c, j, ((s32)col - handCol) * 24, -4 - ((s32)row - handRow) * 24);
      j++;
    }
  c->heldIconCount = j;
}

// Gives the sprites to whichever owner is under the cursor, so the app's cursor and selection must
// still describe the place where the icons were set down.
void RestorePlacedVrenIcons(BoxCursorGraphics *c) {
  BoxAppMan *app = c->boxApp;
  if (InParty(c)) {
    BoxPartyGraphics_PlaceDownIcon(c->partyGraphics, BoxApp_GetCursorPartyPosition(app), c->heldIcons);
  } else if (BoxApp_IsMultiSelectSingleSelect(app)) {
    BoxView_PlaceDownIcon(c->boxView, BoxApp_GetCursorBoxPosition(app), &c->heldIcons[0]);
  } else {
    // Entry i is paired with the app's i-th creature of the selection, so both must count in the
    // same order; LoadHeldVrenIcons filled the entries row by row, leaving out empty slots.
    for (u32 i = 0; i < c->heldIconCount; i++)
      BoxView_PlaceDownIcon(c->boxView,
                            (u32)((s32)BoxApp_GetMultiSelectTopLeftPos(app) + BoxApp_GetRelativeVrenPosInMultiSelection(app, i)),
                            &c->heldIcons[i]);
  }
  // Their sprites now belong to the box or the party.
  VrenIconHelper_InitIcons(c->iconHelper, c->heldIcons, c->heldIconCount);
  c->heldIconCount = 0;
}

// Snaps the hand to the target, which removes what the divided steps lost to rounding, and then
// records the new place. The next StartMove compares against boxCol and location to recognise a
// wrap, so skipping this would make it judge from an outdated origin.
void FinishMove(BoxCursorGraphics *c) {
  SetPosition(c, c->targetX * FX_ONE, c->targetY * FX_ONE);
  c->x = c->targetX, c->y = c->targetY;
  c->location = c->targetLocation;
  c->boxCol = (s8)BoxApp_GetCursorBoxCol(c->boxApp);
  c->boxRow = (u8)BoxApp_GetCursorBoxRow(c->boxApp);
  c->partyPos = (u8)BoxApp_GetCursorPartyPosition(c->boxApp);
  // StartMove hid the shadow if the target was outside the box; it comes back here, on arrival,
  // and not while the hand is still travelling.
  if (c->location == CURSOR_IN_BOX) Show(c->shadowSprite, TRUE);
  SetArrows(c, c->location);
}

void MoveTask(SysTask *task, void *param) {
  BoxCursorGraphics *c = (BoxCursorGraphics *)param;
  s32 x = c->posX + c->stepX, y = c->posY + c->stepY;
  // Going right from column 5 (x = 232) to column 0 (x = 112), StartMove's distance is -120 + 202
  // = 82. The sixth of twelve frames reaches about 273, past 272, and re-enters at about 71; the
  // rest of the way ends at 112. Testing the step's sign keeps a hand moving back inwards from
  // being thrown across.
  if (c->stepX > 0 && x > WRAP_RIGHT * FX_ONE) x -= WRAP_WIDTH * FX_ONE;
  if (c->stepX < 0 && x < WRAP_LEFT * FX_ONE) x += WRAP_WIDTH * FX_ONE;
  if (c->stepY > 0 && y > WRAP_BOTTOM * FX_ONE) y -= WRAP_HEIGHT * FX_ONE;
  if (c->stepY < 0 && y < WRAP_TOP * FX_ONE) y += WRAP_HEIGHT * FX_ONE;
  SetPosition(c, x, y);
  // The last frame lands exactly, so the move is over when it reports done.
  if (--c->framesLeft == 0) {
    // framesLeft has just reached 0, which is the value IsMoveDone waits for, so the landing must
    // be made in this same call.
    FinishMove(c);
    SysTask_Done(task);
  }
}

// Six frames down by stepY and six back up; at the lowest point the held
// icons join the hand (pick-up) or stay where they are (place-down).
void HopTask(SysTask *task, BoxCursorGraphics *c, BOOL pickUp) {
  if (c->animStep == 0) {
    // From here until the hop is over SetPosition leaves the shadow behind.
    c->shadowFollows = 0;
    if (c->framesLeft > 0) {
      SetPosition(c, c->posX, c->posY + c->stepY);
      c->framesLeft--;
      return;
    }
    SetPosition(c, c->posX, c->targetY * FX_ONE);
    if (pickUp) {
      SetAnim(c->cursorSprite, ANIM_HOLD);
      // The icons still have the list priority of the box or party; they take that of held icons
      // before they start to rise.
      for (u32 j = 0; j < c->heldIconCount; j++)
        if (c->heldIcons[j].sprite) BoxGraphics_SetSpritePriority(c->heldIcons[j].sprite, HELD_LIST_PRIORITY);
      // Set after the hand has reached the bottom, so the icons are first moved by the upward
      // steps.
      c->carriesVren = 1;
    } else {
      SetAnim(c->cursorSprite, ANIM_REACH);
      // With the flag off, the upward steps no longer move the icons and they remain at the bottom
      // of the hop, ready for RestorePlacedVrenIcons.
      c->carriesVren = 0;
    }
    // There is no return here: the first upward step follows in the same call. A hop thus takes 13
    // calls: six down, six up and one to land.
    c->framesLeft = 6;
    c->animStep = 1;
  }
  if (c->framesLeft > 0) {
    SetPosition(c, c->posX, c->posY - c->stepY);
    c->framesLeft--;
    return;
  }
  SetPosition(c, c->posX, c->y * FX_ONE);
  // After a pick-up the holding pose from the lowest point stays.
  if (!pickUp) SetAnim(c->cursorSprite, ANIM_REST);
  // Both hops report through this value, which the pollers compare with animStep; the steps
  // themselves use 0 and 1.
  c->animStep = ANIM_FINISHED;
  c->shadowFollows = 1;
  SysTask_Done(task);
}

void PickUpAnimationTask(SysTask *task, void *param) { HopTask(task, (BoxCursorGraphics *)param, TRUE); }
void PlaceDownAnimationTask(SysTask *task, void *param) { HopTask(task, (BoxCursorGraphics *)param, FALSE); }

// Starts from the resting place x, y and not from posY. Six frames of 2 pixels make the 12 by
// which targetY lies lower, so the three numbers have to change together.
void StartHop(BoxCursorGraphics *c, SysTaskFunc task) {
  c->posX = c->x * FX_ONE, c->posY = c->y * FX_ONE;
  c->stepY = 2 * FX_ONE;
  c->targetY = c->y + 12;
  c->framesLeft = 6;
  c->animStep = 0;
  // Without its task the hop ends where it began, its outcome applied.
  if (!BoxGraphics_StartVBlankTask(task, c, 0)) {
    // Sets the flag HopTask would have set at the lowest point, so the pollers and SetPosition see
    // the same state as after a full hop.
    c->carriesVren = task == PickUpAnimationTask;
    c->animStep = ANIM_FINISHED;
  }
}

// Has the callback form that BoxGraphics_DeferFree takes; the owner arrives as a plain pointer.
void ClearAnimating(void *owner) { ((BoxCursorGraphics *)owner)->animating = 0; }

// Moves a sprite vertically in even steps while a half sine wave swings it sideways and back:
// twelve steps of 15 degrees make 180, where the sine is 0 again.
void SpriteArcMove_Task(SysTask *task, void *param) {
  SpriteArcMove *m = (SpriteArcMove *)param;
  if (m->framesLeft > 0) {
    m->framesLeft--;
    // The counter reads 6 on the sixth step, the one that brings the angle to 90 degrees. The two
    // icons of a shift are then furthest apart, so their change of drawing order shows least.
    if (m->framesLeft == m->priorityFrame) BoxGraphics_SetSpritePriority(m->sprite, (u32)m->newPriority);
    m->arcY += m->arcStepY;
    m->angle += m->angleStep;
    // The sine is 20.12 and the amplitude whole pixels, so the product is 20.12 as well: at 90
    // degrees it is 12 * 4096, or 12 pixels.
    Place(m->sprite, m->baseX + m->amplitude * CalcSineDegrees((u16)(m->angle / FX_ONE)), m->arcY);
    return;
  }
  // arcStepY was rounded by its division, so the last call sets the exact end position.
  Place(m->sprite, m->baseX, m->arcTargetY);
  // The record is given up here and must not be touched afterwards. animating is left to the
  // callback, so the shift's poll does not go on before it has run.
  BoxGraphics_DeferFree(m, ClearAnimating, m->owner);
  SysTask_Done(task);
}

// targetY is 20.12, as read from a sprite. direction is 1 or -1 and picks the side of the swing;
// opposite signs let two icons pass round each other.
void SpriteArcMove_Start(BoxCursorGraphics *owner, Sprite *sprite, s32 targetY, s32 newPriority, s32 direction) {
  if (!sprite) return;
  SpriteArcMove *m = (SpriteArcMove *)Heap_Alloc(HEAP_BOX_GRAPHICS, sizeof(SpriteArcMove));
  if (!m) return;
  const VEC_Vec *at = Sprite_GetPosition(sprite);
  m->sprite = sprite;
  m->framesLeft = ARC_FRAMES;
  m->priorityFrame = ARC_PRIORITY_FRAME;
  m->newPriority = newPriority;
  m->arcY = at->y;
  m->arcTargetY = targetY;
  m->baseX = at->x;
  m->angle = 0;
  m->arcStepY = (targetY - at->y) / (s32)ARC_FRAMES;
  m->angleStep = 15 * FX_ONE;
  m->amplitude = (s32)ARC_AMPLITUDE * direction;
  m->owner = owner;
  // Once started, the task owns m and gives it up at its end; if it does not start, m is freed
  // here and animating is left as it was.
  if (BoxGraphics_StartVBlankTask(SpriteArcMove_Task, m, 0))
    owner->animating = 1;
  else
    Heap_Free(m);
}

// Whatever is not the box counts as the party, so the cursor must be on a slot of one or the
// other. The result points at the owner's own entry, not at a copy, which lets the shift alter it
// in place.
VrenIcon *UnderIcon(BoxCursorGraphics *c) {
  if (BoxApp_GetCursorLocation(c->boxApp) != CURSOR_IN_BOX)
    return BoxPartyGraphics_GetIcon(c->partyGraphics, BoxApp_GetCursorPartyPosition(c->boxApp));
  return BoxView_GetIcon(c->boxView, BoxApp_GetCursorBoxPosition(c->boxApp));
}

// stepY a V-blank while frames are left, then exactly at targetY.
void SlideToTargetY(SysTask *task, BoxCursorGraphics *c) {
  // The call after the last counted frame does the landing, so four frames need five calls.
  if (c->framesLeft > 0) {
    SetPosition(c, c->posX, c->posY + c->stepY);
    c->framesLeft--;
    return;
  }
  SetPosition(c, c->posX, c->targetY * FX_ONE);
  c->animating = 0;
  SysTask_Done(task);
}

// Step 0 holds the raised hand by counting framesLeft up: three calls return and the fourth
// prepares the push. The same field then counts down the two frames of 3 pixels that make up the 6
// to targetY.
void ButtonPressAnimationTask(SysTask *task, void *param) {
  BoxCursorGraphics *c = (BoxCursorGraphics *)param;
  if (c->animStep == 0) {
    if (++c->framesLeft < 4) return;
    c->targetY = c->posY / FX_ONE + 6;
    c->stepY = 3 * FX_ONE;
    c->framesLeft = 2;
    if (CarriesNothing(c)) SetAnim(c->cursorSprite, ANIM_PRESS_DOWN);
    c->animStep = 1;
    return;
  }
  SlideToTargetY(task, c);
}

void ReturnToRestAnimationTask(SysTask *task, void *param) { SlideToTargetY(task, (BoxCursorGraphics *)param); }

// The item animations: start the item icon's movement, wait for it, then
// the hand's pose.
enum ItemMove : u8 { ITEM_TAKE, ITEM_GIVE, ITEM_SWITCH };

// One routine serves three item moves. The kind selects which movement to start and which poll
// belongs to it; the two must match or the task would wait on the wrong one.
void ItemAnimationStep(SysTask *task, BoxCursorGraphics *c, ItemMove kind) {
  BoxItemIconGraphics *icons = c->itemIconGraphics;
  if (c->animStep == 0) {
    SetAnim(c->cursorSprite, ANIM_REACH);
    if (kind == ITEM_TAKE) BoxItemIconGraphics_StartTakeItem(icons);
    if (kind == ITEM_GIVE) BoxItemIconGraphics_StartGiveItem(icons);
    if (kind == ITEM_SWITCH) BoxItemIconGraphics_StartSwapItems(icons);
    c->animStep = 1;
    return;
  }
  const BOOL done = kind == ITEM_TAKE   ? BoxItemIconGraphics_IsTakeItemDone(icons)
                    : kind == ITEM_GIVE ? BoxItemIconGraphics_IsTakeItemDone2(icons)
                                        : BoxItemIconGraphics_IsTakeItemDone3(icons);
  if (!done) return;
  // Giving leaves the hand empty, so it relaxes; after a take or a switch it still holds an item.
  SetAnim(c->cursorSprite, kind == ITEM_GIVE ? ANIM_REST : ANIM_HOLD);
  c->animating = 0;
  SysTask_Done(task);
}

void TakeItemTask(SysTask *task, void *param) { ItemAnimationStep(task, (BoxCursorGraphics *)param, ITEM_TAKE); }
void GiveItemTask(SysTask *task, void *param) { ItemAnimationStep(task, (BoxCursorGraphics *)param, ITEM_GIVE); }
void SwitchItemTask(SysTask *task, void *param) { ItemAnimationStep(task, (BoxCursorGraphics *)param, ITEM_SWITCH); }

// The result tells the caller whether to change carriesItem; if the task does not start, neither
// that flag nor animating is touched.
BOOL StartItemAnimation(BoxCursorGraphics *c, SysTaskFunc task) {
  c->animStep = 0;
  if (!SysTask_Start(task, c, 0)) return FALSE;
  c->animating = 1;
  return TRUE;
}

void SetHeldBgPriority(BoxCursorGraphics *c, u8 priority) {
  if (c->cursorSprite) Sprite_SetExplicitPriority(c->cursorSprite, priority);
  // Of the creatures, heldIcons[0] alone follows the hand's priority.
  if (c->carriesVren && c->heldIcons[0].sprite) Sprite_SetExplicitPriority(c->heldIcons[0].sprite, priority);
  if (c->carriesItem) BoxItemIconGraphics_SetHeldIconBgPriority(c->itemIconGraphics, priority);
}

}  // namespace

// The first of two stages: it stores the links and reads the banks, and Load later makes the
// sprites. The memset leaves the sprites null and framesLeft at 0, so a new cursor already reports
// its move as done. FALSE means that a bank is missing.
BOOL BoxCursorGraphics_Init(BoxCursorGraphics *cursor, BoxGraphics *graphics, BoxAppMan *app, SpriteList *list,
                            VARC *archive) {
  std::memset(cursor, 0, sizeof *cursor);
  cursor->spriteList = list;
  cursor->graphics = graphics;
  cursor->boxApp = app;
  cursor->iconHelper = BoxGraphics_GetVrenIconHelper(graphics);
  cursor->boxView = BoxGraphics_GetBoxView(graphics);
  cursor->partyGraphics = BoxGraphics_GetPartyGraphics(graphics);
  cursor->location = (u8)BoxApp_GetCursorLocation(app);
  cursor->boxCol = (s8)BoxApp_GetCursorBoxCol(app);
  cursor->boxRow = (u8)BoxApp_GetCursorBoxRow(app);
  cursor->partyPos = (u8)BoxApp_GetCursorPartyPosition(app);
  cursor->shadowFollows = 1;
  VrenIconHelper_InitIcons(cursor->iconHelper, cursor->heldIcons, BOX_SLOTS);
  cursor->cellBankFile =
      Graphics_GetCellBankFromOpenVARC(archive, MEMBER_CURSOR_CELLS, TRUE, &cursor->cellBank, HEAP_BOX_GRAPHICS);
  cursor->animBankFile =
      Graphics_GetAnimBankFromOpenVARC(archive, MEMBER_CURSOR_ANIMS, TRUE, &cursor->animBank, HEAP_BOX_GRAPHICS);
  return cursor->cellBankFile && cursor->animBankFile;
}

void BoxCursorGraphics_Load(BoxCursorGraphics *cursor, VARC *archive) {
  BoxCursorGraphics *c = cursor;
  BoxAppMan *app = c->boxApp;
  // Fetched in this stage, unlike the other links, and before the early return, so it is set even
  // when no sprites are made.
  c->itemIconGraphics = BoxGraphics_GetItemIconGraphics(c->graphics);
  if (!c->cellBankFile || !c->animBankFile) return;  // no sprites without their banks
  QVS_G2dInitImageProxy(&c->imageProxy);
  Graphics_LoadImageMappingFromOpenVARC(archive, MEMBER_CURSOR_TILES, TRUE, IMAGE_MAPPING_1D, 0, G2D_VRAM_TYPE_2DMAIN,
                                        0, HEAP_BOX_GRAPHICS, &c->imageProxy);
  G2dPaletteProxy *palette = BoxGraphics_GetImagePaletteProxy(c->graphics);
  SpriteResourcesHeader hand, others;
  // The header's background priority is 1 when the hand starts in the party and 2 elsewhere; the
  // arrows' header has 2 in both cases.
  SpriteResourcesHeader_InitFromProxies(&hand, &c->imageProxy, palette, c->cellBank, c->animBank,
                                        c->location == CURSOR_IN_PARTY ? 1 : 2);
  SpriteResourcesHeader_InitFromProxies(&others, &c->imageProxy, palette, c->cellBank, c->animBank, 2);
  GetTargetPosition(c, &c->x, &c->y);
  c->posX = c->x * FX_ONE, c->posY = c->y * FX_ONE;
  c->cursorSprite = BoxGraphics_CreateSprite(c->spriteList, &hand, c->x, c->y, HAND_LIST_PRIORITY, G2D_VRAM_TYPE_2DMAIN);
  c->shadowSprite =
      BoxGraphics_CreateSprite(c->spriteList, &hand, c->x, c->y + SHADOW_DROP, SHADOW_LIST_PRIORITY, G2D_VRAM_TYPE_2DMAIN);
  const BOOL compare = BoxApp_GetBoxMode(app) == BOX_MODE_COMPARE;
  // The pair stays 128 pixels apart in both modes (64 to 192, 108 to 236); compare mode moves it
  // 44 pixels to the left.
  c->leftArrowSprite = BoxGraphics_CreateSprite(c->spriteList, &others, compare ? 64 : 108, 20, ARROW_LIST_PRIORITY,
                                                G2D_VRAM_TYPE_2DMAIN);
  c->rightArrowSprite = BoxGraphics_CreateSprite(c->spriteList, &others, compare ? 192 : 236, 20, ARROW_LIST_PRIORITY,
                                                 G2D_VRAM_TYPE_2DMAIN);
  SetAnim(c->shadowSprite, ANIM_SHADOW);
  // The shadow was made from the hand's header, which may carry priority 1, so it is put back to 2
  // explicitly.
  if (c->shadowSprite) Sprite_SetExplicitPriority(c->shadowSprite, 2);
  Show(c->shadowSprite, BoxApp_GetCursorLocation(app) == CURSOR_IN_BOX);
  SetArrows(c, BoxApp_GetCursorLocation(app));
  c->carriesItem = 0;
  if (BoxApp_GetBoxMode(app) == BOX_MODE_ITEMS) {
    // The box can open with an item already on the cursor; the hand then starts in its holding
    // pose.
    c->carriesItem = BoxApp_GetCursorItem(app) != 0;
    SetAnim(c->cursorSprite, c->carriesItem ? ANIM_HOLD : ANIM_REST);
    VrenIconHelper_InitIcons(c->iconHelper, c->heldIcons, BOX_SLOTS);
    c->heldIconCount = 0;
    c->carriesVren = 0;
  } else if (BoxApp_GetPreviewVrenSource(app) == PREVIEW_SLOT) {
    SetAnim(c->cursorSprite, ANIM_REST);
    c->heldIconCount = 0;
    c->carriesVren = 0;
  } else {
    SetAnim(c->cursorSprite, ANIM_HOLD);
    // Has to come after the hand's sprite exists, because the icon takes its priority from it.
    ShowHeldVrenIcon(c);
  }
  BoxCursorGraphics_UpdateFastModePalette(c);
}

// Tests and clears what it releases, so it also suits a cursor whose Init found one bank or whose
// Load made no sprites.
void BoxCursorGraphics_Free(BoxCursorGraphics *cursor) {
  if (cursor->cellBankFile) Heap_Free(cursor->cellBankFile);
  if (cursor->animBankFile) Heap_Free(cursor->animBankFile);
  cursor->cellBankFile = cursor->animBankFile = nullptr;
  DeleteSprite(&cursor->cursorSprite);
  DeleteSprite(&cursor->shadowSprite);
  DeleteSprite(&cursor->leftArrowSprite);
  DeleteSprite(&cursor->rightArrowSprite);
}

// Call it after the app's cursor has moved: the app supplies the destination and c still remembers
// the origin. Both are needed to tell a wrap from an ordinary step.
void BoxCursorGraphics_StartMove(BoxCursorGraphics *cursor) {
  BoxCursorGraphics *c = cursor;
  BoxAppMan *app = c->boxApp;
  c->targetLocation = (u8)BoxApp_GetCursorLocation(app);
  GetTargetPosition(c, &c->targetX, &c->targetY);
  const s32 newCol = (s32)BoxApp_GetCursorBoxCol(app);
  // A change between columns 0 and 5 inside the box counts as a step over the edge, whichever row
  // it ends in.
  const BOOL wrapX = c->location == CURSOR_IN_BOX && c->targetLocation == CURSOR_IN_BOX &&
                     ((c->boxCol == 0 && newCol == 5) || (c->boxCol == 5 && newCol == 0));
  const auto button = [](u32 l) { return l == CURSOR_ON_PARTY_BUTTON || l == CURSOR_ON_CLOSE; };
  // Vertically, the wrap is between the header at the top and either button at the bottom.
  const BOOL wrapY = (c->location == CURSOR_ON_HEADER && button(c->targetLocation)) ||
                     (button(c->location) && c->targetLocation == CURSOR_ON_HEADER);
  if (c->targetLocation != CURSOR_IN_BOX) Show(c->shadowSprite, FALSE);
  c->posX = c->x * FX_ONE, c->posY = c->y * FX_ONE;
  s32 dx = c->targetX - c->x, dy = c->targetY - c->y;
  if (wrapX) dx += c->targetX > c->x ? -WRAP_WIDTH : WRAP_WIDTH;
  // From the header (y = 8) to a button (y = 160) the direct way is 152 down; less 232 it is 80
  // up. The hand leaves through the top and MoveTask adds the 232 back, ending at 160.
  if (wrapY) dy += c->targetY > c->y ? -WRAP_HEIGHT : WRAP_HEIGHT;
  const s32 frames = wrapX || wrapY ? 12 : 6;
  // One column to the right is 24 * 4096 / 6 = 16384, or 4 pixels a frame. Other distances may be
  // rounded, which FinishMove makes good.
  c->stepX = dx * FX_ONE / frames;
  c->stepY = dy * FX_ONE / frames;
  c->framesLeft = (u8)frames;
  if (!BoxGraphics_StartVBlankTask(MoveTask, c, 0)) {
    // No task to walk it there: the hand arrives at once.
    c->framesLeft = 0;
    FinishMove(c);
  }
}

// framesLeft also counts for hops and button presses, so the answer concerns a move only while
// none of those is running.
BOOL BoxCursorGraphics_IsMoveDone(BoxCursorGraphics *cursor) { return cursor->framesLeft == 0; }

void BoxCursorGraphics_StartPickUpAnimation(BoxCursorGraphics *cursor) {
  SetAnim(cursor->cursorSprite, ANIM_REACH);
  // The icons must be in heldIcons before the hop starts, since HopTask raises their priority and
  // attaches them at its lowest point.
  LoadHeldVrenIcons(cursor);
  StartHop(cursor, PickUpAnimationTask);
}

BOOL BoxCursorGraphics_IsPickUpAnimationDone(BoxCursorGraphics *cursor) {
  return cursor->animStep == ANIM_FINISHED;
}

void BoxCursorGraphics_StartPlaceDownAnimation(BoxCursorGraphics *cursor) { StartHop(cursor, PlaceDownAnimationTask); }

// The call that returns TRUE also gives the icons to their new owner. animStep stays at its
// finished value, so stop polling then; a further call would start the hand-over again.
BOOL BoxCursorGraphics_IsPlaceDownAnimationDone(BoxCursorGraphics *cursor) {
  if (cursor->animStep != ANIM_FINISHED) return FALSE;
  RestorePlacedVrenIcons(cursor);
  return TRUE;
}

void BoxCursorGraphics_StartShiftAnimation(BoxCursorGraphics *cursor) {
  BoxCursorGraphics *c = cursor;
  SetAnim(c->cursorSprite, ANIM_REACH);
  // Cleared before the arcs start: if an icon is missing no arc runs, and the poll can go straight
  // on to the exchange.
  c->animating = 0;
  Sprite *held = c->heldIcons[0].sprite, *under = UnderIcon(c)->sprite;
  if (held && under) {
    // Both heights and priorities are read before either arc starts, since each icon travels to
    // the other's place and takes its priority.
    const s32 heldY = Sprite_GetPosition(held)->y, underY = Sprite_GetPosition(under)->y;
    const s32 heldPriority = (s32)Sprite_GetPriority(held), underPriority = (s32)Sprite_GetPriority(under);
    SpriteArcMove_Start(c, held, underY, underPriority, 1);
    SpriteArcMove_Start(c, under, heldY, heldPriority, -1);
  }
  c->animStep = 0;
}

// Goes through three stages: waiting for the arcs, moving the tiles aside, and exchanging the
// icons on a later call. Stop at the first TRUE, as animStep remains 1 and another call would
// exchange them again.
BOOL BoxCursorGraphics_IsShiftAnimationDone(BoxCursorGraphics *cursor) {
  BoxCursorGraphics *c = cursor;
  if (c->animating) return FALSE;
  BoxAppMan *app = c->boxApp;
  const BOOL inBox = BoxApp_GetCursorLocation(app) == CURSOR_IN_BOX;
  if (c->animStep == 0) {
    SetAnim(c->cursorSprite, ANIM_HOLD);
    // Both sprites point at scratch tiles first, so neither old area is
    // overwritten while the other still shows from it.
    VrenIconHelper_MoveIconTiles(c->iconHelper, &c->heldIcons[0], GROUP_UNIT);
    VrenIconHelper_MoveIconTiles(c->iconHelper, UnderIcon(c), SCRATCH_UNIT);
    c->animStep = 1;
    return FALSE;  // the next poll comes after a V-blank
  }
  if (inBox) {
    const u32 position = BoxApp_GetCursorBoxPosition(app);
    // The slot's icon is taken out into the spare entry 1 before the held one goes in; the other
    // order would overwrite the entry still to be picked up.
    BoxView_PickUpIcon(c->boxView, position, HELD_UNIT, &c->heldIcons[1]);
    BoxView_PlaceDownIcon(c->boxView, position, &c->heldIcons[0]);
  } else {
    const u32 slot = BoxApp_GetCursorPartyPosition(app);
    BoxPartyGraphics_PickUpIcon(c->partyGraphics, slot, HELD_UNIT, &c->heldIcons[1]);
    BoxPartyGraphics_PlaceDownIconAtSlot(c->partyGraphics, slot, &c->heldIcons[0]);
  }
  VrenIcon_Copy(&c->heldIcons[1], &c->heldIcons[0], 1);
  // Entry 0 now refers to the sprite, so entry 1 is reset to keep two entries from referring to
  // the same one.
  VrenIconHelper_InitIcons(c->iconHelper, &c->heldIcons[1], 1);
  c->heldIconCount = 1;
  // The hand does not move; this puts the newly held icon at its offset below it.
  SetPosition(c, c->posX, c->posY);
  return TRUE;
}

// Lifts the hand 2 pixels, and the task then pushes it 6 down: from 160 to 158 to 164. That leaves
// it 4 below its rest, which StartReturnToRestAnimation takes back.
void BoxCursorGraphics_StartButtonPressAnimation(BoxCursorGraphics *cursor) {
  BoxCursorGraphics *c = cursor;
  if (CarriesNothing(c)) SetAnim(c->cursorSprite, ANIM_PRESS_UP);
  SetPosition(c, c->posX, c->posY - 2 * FX_ONE);
  c->animStep = 0;
  c->framesLeft = 0;
  if (BoxGraphics_StartVBlankTask(ButtonPressAnimationTask, c, 0)) c->animating = 1;
}

BOOL BoxCursorGraphics_IsAnimationDone2(BoxCursorGraphics *cursor) { return !cursor->animating; }

void BoxCursorGraphics_StartReturnToRestAnimation(BoxCursorGraphics *cursor) {
  BoxCursorGraphics *c = cursor;
  // Relies on the press having ended 4 pixels low: four frames of one pixel bring 164 back to 160.
  c->targetY = c->posY / FX_ONE - 4;
  c->stepY = -FX_ONE;
  c->framesLeft = 4;
  c->animStep = 0;
  if (BoxGraphics_StartVBlankTask(ReturnToRestAnimationTask, c, 0)) c->animating = 1;
}

BOOL BoxCursorGraphics_IsReturnToRestAnimationDone(BoxCursorGraphics *cursor) {
  if (cursor->animating) return FALSE;
  // The pose is set only if another is active, so repeated polls do not set it again.
  if (CarriesNothing(cursor) && cursor->cursorSprite && Sprite_GetActiveAnim(cursor->cursorSprite) != ANIM_REST)
    SetAnim(cursor->cursorSprite, ANIM_REST);
  return TRUE;
}

void BoxCursorGraphics_StartReleaseAnimation(BoxCursorGraphics *cursor) {
  SetAnim(cursor->cursorSprite, ANIM_REACH);
  VrenIconHelper_SetIconAnim(cursor->iconHelper, &cursor->heldIcons[0], 1);
  cursor->animStep = 0;
}

// Waits for the icon's first animation, then for the app's verdict. If release is allowed the icon
// is deleted; if not, animation 2 plays and the hand closes again. Both ends return TRUE, so the
// result says that it is over, not which way it went.
BOOL BoxCursorGraphics_IsReleaseAnimationDone(BoxCursorGraphics *cursor) {
  BoxCursorGraphics *c = cursor;
  VrenIcon *icon = &c->heldIcons[0];
  switch (c->animStep) {
    case 0:
      if (VrenIconHelper_IsIconAnimDone(c->iconHelper, icon)) c->animStep = 1;
      return FALSE;
    case 1:
      if (!BoxAppMan_HasCheckedCanReleaseVren(c->boxApp)) return FALSE;
      if (BoxAppMan_CanReleaseVren(c->boxApp)) {
        SetAnim(c->cursorSprite, ANIM_REST);
        DropHeldIcons(c);
        return TRUE;
      }
      VrenIconHelper_SetIconAnim(c->iconHelper, icon, 2);
      c->animStep = 2;
      return FALSE;
    default:
      if (!VrenIconHelper_IsIconAnimDone(c->iconHelper, icon)) return FALSE;
      SetAnim(c->cursorSprite, ANIM_HOLD);
      return TRUE;
  }
}

void BoxCursorGraphics_OnVrenStoredFromCursor(BoxCursorGraphics *cursor) {
  BoxAppMan *app = cursor->boxApp;
  // The box view needs a new icon only when the creature went into the box on show. The held icon
  // is not reused for it and is deleted next.
  if (app->lastStoreBox == BoxApp_GetCurrentBox(app)) BoxView_CreateMissingIcons(cursor->boxView);
  DropHeldIcons(cursor);
  SetAnim(cursor->cursorSprite, ANIM_REST);
}

void BoxCursorGraphics_StartTakeItemAnimation(BoxCursorGraphics *cursor) {
  // The flag changes as soon as the task has started, not when the icon arrives, so carriesItem
  // already describes the outcome while the animation runs.
  if (StartItemAnimation(cursor, TakeItemTask)) cursor->carriesItem = 1;
}
BOOL BoxCursorGraphics_IsAnimationDone3(BoxCursorGraphics *cursor) { return !cursor->animating; }
void BoxCursorGraphics_StartGiveItemAnimation(BoxCursorGraphics *cursor) {
  if (StartItemAnimation(cursor, GiveItemTask)) cursor->carriesItem = 0;
}
BOOL BoxCursorGraphics_IsAnimationDone4(BoxCursorGraphics *cursor) { return !cursor->animating; }
// carriesItem is left alone, because the hand holds an item both before and after.
void BoxCursorGraphics_StartSwitchItemAnimation(BoxCursorGraphics *cursor) { StartItemAnimation(cursor, SwitchItemTask); }
BOOL BoxCursorGraphics_IsAnimationDone5(BoxCursorGraphics *cursor) { return !cursor->animating; }

void BoxCursorGraphics_ShowReachingPose(BoxCursorGraphics *cursor) {
  if (cursor->carriesItem) SetAnim(cursor->cursorSprite, ANIM_REACH);
}

void BoxCursorGraphics_ClearHeldItem(BoxCursorGraphics *cursor) {
  if (!cursor->carriesItem) return;
  SetAnim(cursor->cursorSprite, ANIM_REST);
  cursor->carriesItem = 0;
}

void BoxGraphics_OpenMultiSelectCursor(BoxGraphics *graphics) {
  SetAnim(BoxGraphics_GetCursorGraphics(graphics)->cursorSprite, ANIM_REACH);
}

// A lower number is drawn further in front, so 1 lifts the hand and its load above things at 2.
void BoxCursorGraphics_RaisePriority(BoxCursorGraphics *cursor) { SetHeldBgPriority(cursor, 1); }
void BoxCursorGraphics_RestorePriority(BoxCursorGraphics *cursor) { SetHeldBgPriority(cursor, 2); }

void BoxCursorGraphics_UpdateMarkingsIcon(BoxCursorGraphics *cursor) {
  if (cursor->carriesVren)
    VrenIconHelper_SetMarkings(cursor->iconHelper, &cursor->heldIcons[0],
                               (u16)BoxApp_GetPreviewedVrenMarkings(cursor->boxApp));
}

void BoxCursorGraphics_UpdateHeldVrenTransparency(BoxCursorGraphics *cursor) {
  if (cursor->heldIcons[0].sprite)
    VrenIconHelper_UpdateTransparency(cursor->iconHelper, &cursor->heldIcons[0],
                                      BoxApp_GetVrenSpriteTransparencyMask(cursor->boxApp));
}

// Sets the item first and then refreshes the transparency and the form for the same icon.
void BoxCursorGraphics_UpdateHeldItemIcon(BoxCursorGraphics *cursor, u16 item) {
  VrenIcon *icon = &cursor->heldIcons[0];
  if (!icon->sprite) return;
  VrenIconHelper_SetHeldItem(cursor->iconHelper, icon, item);
  VrenIconHelper_UpdateTransparency(cursor->iconHelper, icon, BoxApp_GetVrenSpriteTransparencyMask(cursor->boxApp));
  VrenIconHelper_UpdateIconForm(cursor->iconHelper, icon, FALSE);
}

void BoxCursorGraphics_UpdateFastModePalette(BoxCursorGraphics *cursor) {
  if (cursor->cursorSprite)
    Sprite_SetExplicitPalette(cursor->cursorSprite, BoxApp_IsCursorFastMode(cursor->boxApp) ? 1 : 0);
}

void BoxCursorGraphics_GetPosition(BoxCursorGraphics *cursor, VEC_Vec *position) {
  // Both branches yield 20.12 coordinates, so callers need not know whether a sprite exists.
  if (cursor->cursorSprite)
    *position = *Sprite_GetPosition(cursor->cursorSprite);
  else
    *position = {cursor->posX, cursor->posY, 0};
}

}  // namespace QZ_NS
