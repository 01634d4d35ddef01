// The dressing room's carousel: fourteen ring nodes on an ellipse about the
// creature showing the sorted props, turned by drags with momentum, by the
// automatic turn after a filter, and swinging with a tilt; the touch
// screen's zones and the props moving to their places.
#include "m2/dup_fitting.h"

#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "host/asset.h"

#include "m2/billboard_actor.h"
#include "m2/key.h"
#include "m2/math.h"
#include "m2/main.h"
#include "m2/musical_draw.h"
#include "m2/musical_program.h"
#include "m2/musical_save.h"
#include "m2/musical_system.h"
#include "m2/snd.h"

namespace QZ_NS {

// Ring angles from the front where the props start to shrink, reach half
// size and vanish.
QZ_MACHDATA static u16 DUP_FITTING_SCALE_ANGLES[3];
QZ_ASSET(QZ_GAME_CODE, "dup_fitting_rule_DUP_FITTING_SCALE_ANGLES", DUP_FITTING_SCALE_ANGLES, "u16*3")

namespace {

// Positions and depths use 4096 to the dot, and angles use 65536 to the turn.
enum : s32 {
  TURN = 0x10000,
  HALF_TURN = 0x8000,
  CENTRE_X = 0x80000,  // 128 dots
  CENTRE_Y = 0x50000,  // 80 dots
  RING_DEPTH = 0x1C000,
  MARKER_DEPTH = 0x600,
  MOVE_DEPTH = 0x46000,
  FULL = 4096,
  SPIN_SOUND_DELTA = 2500,
  SPIN_SOUND_COOLDOWN = 30,
  BLINK_SHOWN = 45,
  AUTO_MIN_STEP = 256,
  AUTO_TILT_UNTIL = 4097,
  AUTO_TILT_STEP = 512,
  TILT_LIMIT = 0x3000,
  COAST_STOP = 128,
  SETTLE_SPEED = 48,
  SETTLE_STOP = 512,
  AUTO_SHOW_FROM = 0x18000,
  SCREEN_H = 0xC0000,
  STAGE_TOP = 40960,
  LAYER_STEP = 1024,
  LAYER_BEHIND = 102,
  LAYER_HANDS = 222,
  LAYER_BODY = 202,
};

// The length of the whole sorted order in ring angle units, one slot for each prop. ringOffset is
// kept from 0 up to this length.
s32 Span(const DupFitting *w) { return (s32)w->count * (s32)DUP_FITTING_SLOT; }

// The remainder of a negative value is negative in C++, so a span is added back: -100 in a span of
// 1000 gives 900. An empty inventory has a span of 0 and gives 0 instead of dividing by it.
s32 Wrap(s32 v, s32 span) {
  if (span <= 0) return 0;
  v %= span;
  return v < 0 ? v + span : v;
}

// Turns an angle into its distance from the front, the same on both sides: 0xF000 becomes 0x1000,
// and the back is 0x8000.
s32 Fold(u32 a) { return a >= (u32)HALF_TURN ? TURN - (s32)a : (s32)a; }

// The first ramp falls to 0x800, half size, at the second angle, and the next falls to 0 at the
// third. The divisors 0x2E00 and 0xAE0 are fixed, so the size only runs on without a jump if the
// gaps between the table's angles match them.
s32 Scale(s32 folded) {
  const s32 a0 = DUP_FITTING_SCALE_ANGLES[0], a1 = DUP_FITTING_SCALE_ANGLES[1], a2 = DUP_FITTING_SCALE_ANGLES[2];
  if (folded < a0) return FULL;
  if (folded < a1) return (a1 - folded) * 2048 / 0x2E00 + 0x800;
  if (folded < a2) return (a2 - folded) * 2048 / 0xAE0;
  return 0;
}

// Inside the ellipse (dx f)^2 + dy^2 < r^2 about (128, 80), f = num / den.
bool InEllipse(s32 x, s32 y, s32 r, s32 num, s32 den) {
  // Scaling dx makes the ellipse a circle of radius r, so its half width is r * den / num. With r
  // 68 and 17 / 23 it reaches 92 dots sideways and 68 up and down.
  const s32 dx = (s16)((x - 128) * num / den), dy = y - 80;
  return dx * dx + dy * dy < r * r;
}

void PlaceDrawing(DupFitting *w, DupFittingItemNode *n, s32 x, s32 y, s32 z) {
  if (!n->draw) return;
  const VEC_Vec p = {x * FULL, y * FULL, z};
  MusItemDraw_SetPosition(w->itemDraw, n->draw, &p);
}

s32 Depth(const DupFittingItemNode *n) {
  VEC_Vec p = {0, 0, 0};
  if (n->draw) MusItemDraw_GetPosition(n->draw, &p);
  return p.z;
}

constexpr s32 kMoveFrames = DUP_FITTING_MOVE_FRAMES;

// Here f is the number of frames left: at kMoveFrames the result is the start and at 0 it is the
// end.
s32 Between(s32 from, s32 to, s32 f) { return from + (to - from) * (kMoveFrames - f) / kMoveFrames; }

} // namespace

// Takes off one span at most, so a position of two spans or more gives an index past the last
// prop. SortEntries reduces its start by the count, so it accepts such an index.
u32 DupFitting_GetRingIndex(const DupFitting *work, s32 position) {
  const s32 span = Span(work);
  return (u32)((position >= span ? position - span : position) / (s32)DUP_FITTING_SLOT);
}

// Places the ring nodes for a rotation and moves the sorted order along by delta. Callers lower
// the rotation by the same amount as they pass in delta; the two changes cancel in the slot sum
// below, so each prop travels with its node instead of sliding from one to the next.
void DupFitting_UpdateCarousel(DupFitting *work, u16 rotation, s32 delta, s32 radiusX, s32 radiusY) {
  const s32 span = Span(work);
  work->ringOffset = Wrap(work->ringOffset + delta, span);
  // The sound needs a change of more than 2500 in one call, either way, and a cooldown that has
  // run out.
  if ((delta > SPIN_SOUND_DELTA || delta < -SPIN_SOUND_DELTA) && work->spinSoundCooldown == 0) {
    work->spinSoundCooldown = SPIN_SOUND_COOLDOWN;
    QJL_SndSEPlay(DUP_FITTING_SE_SPIN);
  }
  // The tilt swings the drawings and markers but not the stored x and y. At tilt 0 the shift is 0
  // across and 8 * 4096 - 28680 = 4088 down, just under a dot.
  const s32 ox = -8 * FX_SinIdx((u16)work->tilt), oy = 8 * FX_CosIdx((u16)work->tilt) - 28680;
  u32 i = 0;
  for (DupFittingItemNode *n = work->ringList ? work->ringList->head : nullptr; n && i < DUP_FITTING_RING_NODES;
       n = n->next, i++) {
    // Nodes stand a fourteenth of a turn apart; node 1 is 4681 units past node 0.
    const u32 a = (i * (u32)TURN / DUP_FITTING_RING_NODES + rotation) % (u32)TURN;
    const s32 folded = Fold(a);
    // Angle 0 has a cosine of one, so the front of the ring is the point lowest on the screen.
    const s32 X = CENTRE_X + FX_SinIdx((s32)a) * radiusX, Y = CENTRE_Y + FX_CosIdx((s32)a) * radiusY;
    n->x = X / FULL;
    n->y = Y / FULL;
    // Depth falls from 0x1C000 at the front to 0x14000 at the back, so the nodes order themselves
    // by angle.
    const s32 z = RING_DEPTH - folded;
    if (n->draw) {
      const VEC_Vec p = {X + ox, Y + oy, z};
      MusItemDraw_SetPosition(work->itemDraw, n->draw, &p);
      MusItemDraw_SetRotation(work->itemDraw, n->draw, (u16)work->tilt);
    }
    if (span > 0) {
      // Half a turn is added so that the order starts at the back of the ring. A node crossing the
      // back therefore jumps to a different part of the order, at the place where the props are
      // smallest.
      const s32 p = Wrap(work->ringOffset + (s32)((a + HALF_TURN) % (u32)TURN), span);
      u32 slot = (u32)((p + DUP_FITTING_SLOT / 2) / DUP_FITTING_SLOT);
      // Rounding to the nearest slot can give the count itself near the end of the span; that is
      // the first prop again.
      if (slot >= work->count) slot -= work->count;
      // The masked value is how far the node has turned since it last passed the back. During an
      // automatic turn a node thus gets its new prop only after passing the back in this turn: at
      // angle 0x7000 it must have turned by more than 0x1000.
      const bool due = !work->autoTurn || work->turned > (s32)((AUTO_SHOW_FROM - (s32)a) & (TURN - 1));
      if (due) {
        DupFittingEntry *next = work->sorted[slot];
        n->nextEntry = next;
        // If the ring node under the finger is about to show another prop, the touch is dropped,
        // so that a pull can't take a prop the player didn't choose.
        if (n == work->heldNode && n->entry && next && n->entry->prop != next->prop) {
          work->heldNode = nullptr;
          work->touchMode = DUP_FITTING_TOUCH_NONE;
        }
      }
    }
    const s32 scale = Scale(folded);
    n->scale = scale;
    if (n->draw) {
      MusItemDraw_SetSize(work->itemDraw, n->draw, (s16)scale, (s16)scale);
      MusItemDraw_SetVisible(work->itemDraw, n->draw, scale > 0 ? 1 : 0);
    }
    // The new marker rides on its node while the blink shows it.
    if (work->scene) {
      // Markers are matched to ring nodes by index, so newMarkers needs one for each node.
      const u16 m = work->newMarkers[i];
      const DupFittingEntry *e = n->nextEntry ? n->nextEntry : n->entry;
      const u32 shown = e && e->isNew && work->blinkCounter < BLINK_SHOWN ? 1 : 0;
      if (shown) {
        // The billboard scene uses 256 to the dot and its y runs the other way, so y is taken from
        // the screen height of 192 dots, after a shift of 8 dots, and divided by 16.
        const VEC_Vec at = {(X + ox) / 16, (SCREEN_H - (Y + oy + 0x8000)) / 16, z + MARKER_DEPTH};
        const FX_fx16 sc = (FX_fx16)scale;
        BillboardActorScene_SetActorPos(work->scene, m, &at);
        BillboardActorScene_SetActorScale(work->scene, m, &sc, &sc);
      }
      BillboardActorScene_SetActorHidden(work->scene, m, &shown);
    }
  }
}

void DupFitting_StartAutoTurn(DupFitting *work) {
  work->autoTurn = 1;
  work->turned = 0;
  // A full turn plus the part of a slot by which the ring is off, so the rotation ends on a whole
  // slot.
  work->turnTarget = work->ringRotation % DUP_FITTING_SLOT + TURN;
}

// Moves a tenth of what is left each call, but at least 256, so the turn slows without creeping:
// 5000 left gives 500, 2000 left gives 256. Under 256 the step is exactly the rest.
void DupFitting_UpdateAutoTurn(DupFitting *work) {
  if (!work->autoTurn) return;
  const s32 remaining = work->turnTarget - work->turned;
  s32 step = remaining / 10;
  if (step < AUTO_MIN_STEP) step = AUTO_MIN_STEP;
  if (remaining < AUTO_MIN_STEP) {
    step = remaining;
    // Cleared before the carousel update below, so in the last step every node takes its entry
    // from the new order.
    work->autoTurn = 0;
  }
  // Leans the ring toward -0x3000 by 512 a call during the long part of the turn, then lets the
  // tilt swing back over the last 4096 units.
  if (remaining >= AUTO_TILT_UNTIL) {
    work->tilt = (s16)(work->tilt - AUTO_TILT_STEP < -TILT_LIMIT ? -TILT_LIMIT : work->tilt - AUTO_TILT_STEP);
  } else {
    DupFitting_SettleTilt(work);
  }
  // turned has to grow before the update, which compares it with each node's way since the back.
  work->turned += step;
  work->ringRotation = (u16)(work->ringRotation - step);
  DupFitting_UpdateCarousel(work, work->ringRotation, step, DUP_FITTING_RING_RADIUS_X, DUP_FITTING_RING_RADIUS_Y);
}

// Runs the ring on after a drag, losing a quarter of the speed each call: 400, 300, 225, 168, 126.
// A speed of 128 or less is used once more and then becomes 0, because the integer division would
// slow too finely at the end.
void DupFitting_Coast(DupFitting *work) {
  const s32 speed = work->spinSpeed;
  if (speed == 0) return;
  work->ringRotation = (u16)(work->ringRotation - speed);
  DupFitting_UpdateCarousel(work, work->ringRotation, speed, DUP_FITTING_RING_RADIUS_X, DUP_FITTING_RING_RADIUS_Y);
  work->spinSpeed = (s16)(speed > COAST_STOP || speed < -COAST_STOP ? speed * 3 / 4 : 0);
}

// A damped swing back to upright, which waits until the ring has almost stopped. The tilt speed is
// pulled toward zero tilt by 128 while the tilt grows and by 42 while it shrinks, so each swing is
// smaller than the last.
void DupFitting_SettleTilt(DupFitting *work) {
  const s32 speed = work->spinSpeed;
  if (speed >= SETTLE_SPEED || speed <= -SETTLE_SPEED) return;
  if (work->tilt == 0 && work->tiltSpeed == 0) return;
  const s32 tilt = work->tilt + work->tiltSpeed;
  s32 ts = work->tiltSpeed;
  if (tilt > 0) ts -= ts > 0 ? 128 : 42;
  else if (tilt < 0) ts += ts < 0 ? 128 : 42;
  work->tilt = (s16)tilt;
  work->tiltSpeed = (s16)ts;
  // Both the tilt and its speed must be small. Testing the tilt alone would stop the swing as it
  // passes upright at full speed.
  if (tilt < SETTLE_STOP && tilt > -SETTLE_STOP && ts < SETTLE_STOP && ts > -SETTLE_STOP) {
    work->tilt = 0;
    work->tiltSpeed = 0;
  }
  DupFitting_UpdateCarousel(work, work->ringRotation, 0, DUP_FITTING_RING_RADIUS_X, DUP_FITTING_RING_RADIUS_Y);
}

u32 DupFitting_GetZone(s32 x, s32 y) {
  // The creature's ellipse, 52 dots by 28 from the centre, lies inside the ring's, so it has to be
  // tested first.
  if (InEllipse(x, y, 28, 7, 13)) return DUP_FITTING_ZONE_CREATURE;
  if (InEllipse(x, y, 68, 17, 23)) return DUP_FITTING_ZONE_RING;
  return DUP_FITTING_ZONE_STAGE;
}

void DupFitting_GetStagePlace(s32 *x, s32 *y) {
  // Draws again until the point is outside an ellipse larger than the ring zone, 84 dots high
  // against 68, so a prop laid there stays clear of the ring. The corners of the range are outside
  // it, so the loop can end.
  do {
    *x = 8 + (s32)QJL_RandomLCAlt(240);
    *y = 32 + (s32)QJL_RandomLCAlt(128);
  } while (InEllipse(*x, *y, 84, 17, 23));
}

void DupFitting_UpdateMoves(DupFitting *work) {
  // Returning props shrink toward the ring node showing them, then go.
  for (DupFittingItemNode *n = work->returnList ? work->returnList->head : nullptr; n;) {
    // Read before the node may be removed and deleted below.
    DupFittingItemNode *next = n->next;
    const s32 f = n->frames > 0 ? --n->frames : 0;
    if (f == 0) {
      DupFittingItemList_Remove(work->returnList, n);
      DupFittingItemNode_Delete(n, work->itemDraw);
    } else {
      // Goes from full size down to baseScale, the size of the ring node it heads for.
      const s32 size = n->baseScale + (FULL - n->baseScale) * f / kMoveFrames;
      if (n->draw) MusItemDraw_SetSize(work->itemDraw, n->draw, (s16)size, (s16)size);
      PlaceDrawing(work, n, Between(n->originX, n->x, f), Between(n->originY, n->y, f), MOVE_DEPTH);
    }
    n = next;
  }
  for (DupFittingItemList *list : {work->stageList, work->wornList}) {
    for (DupFittingItemNode *n = list ? list->head : nullptr; n; n = n->next) {
      // Props at rest are left alone, including their depth.
      if (n->frames == 0) continue;
      const s32 f = --n->frames;
      if (f == 0) {
        // The last frame uses the exact target and makes it the new origin, so no rounding is left
        // over.
        PlaceDrawing(work, n, n->x, n->y, Depth(n));
        n->originX = n->x;
        n->originY = n->y;
      } else {
        PlaceDrawing(work, n, Between(n->originX, n->x, f), Between(n->originY, n->y, f), Depth(n));
      }
    }
  }
}

// ---- the dressing rules

static void Unlink(DupFitting *w, DupFittingItemNode *n) {
  // Remove ignores a node it doesn't find, so the caller needn't know which list holds it. Ring
  // nodes are not covered.
  for (DupFittingItemList *l : {w->stageList, w->wornList, w->returnList})
    if (l) DupFittingItemList_Remove(l, n);
}

static void FullSize(DupFitting *w, DupFittingItemNode *n) {
  n->scale = FULL;
  if (n->draw) MusItemDraw_SetSize(w->itemDraw, n->draw, FULL, FULL);
}

static void SetDepth(DupFitting *w, DupFittingItemNode *n, s32 z) {
  if (!n->draw) return;
  VEC_Vec p;
  MusItemDraw_GetPosition(n->draw, &p);
  p.z = z;
  MusItemDraw_SetPosition(w->itemDraw, n->draw, &p);
}

// The ring node stays where it is, drawn as taken, and a second node for the same entry joins the
// stage list and becomes the held one. Returns null, changing nothing, with no ring prop held or a
// full stage.
DupFittingItemNode *DupFitting_PullOffRing(DupFitting *work, s32 x, s32 y) {
  DupFittingItemNode *ring = work->heldNode;
  if (!ring || !ring->entry || DupFittingItemList_IsFull(work->stageList)) return nullptr;
  const VEC_Vec at = {x * FULL, y * FULL, MOVE_DEPTH};
  DupFittingItemNode *n = DupFittingItemNode_Create(work->heapId, work->itemDraw, ring->entry, &at);
  DupFittingItemList_AddTail(work->stageList, n);
  n->x = x;
  n->y = y;
  // Starts at the ring node's size; HoldProp then grows it to full size.
  n->scale = ring->scale;
  if (n->draw) {
    MusItemDraw_SetSize(work->itemDraw, n->draw, (s16)ring->scale, (s16)ring->scale);
    MusItemDraw_SetUseOffset(work->itemDraw, n->draw, 0);
  }
  work->originKind = DUP_FITTING_ORIGIN_RING;
  work->originX = ring->x;
  work->originY = ring->y;
  work->heldNode = n;
  work->touchMode = DUP_FITTING_TOUCH_HOLD;
  // Must be set before the refresh, which picks the material by it.
  ring->entry->taken = 1;
  DupFitting_RefreshRingMaterials(work);
  QJL_SndSEPlay(DUP_FITTING_SE_PULL);
  return n;
}

// Sends a prop back to the node showing its entry. The target is copied once, so it doesn't follow
// a ring that goes on turning. UpdateMoves deletes the node when the move ends, so nothing should
// hold on to it after that.
void DupFitting_ReturnToRing(DupFitting *work, DupFittingItemNode *node, s32 x, s32 y) {
  Unlink(work, node);
  DupFittingItemList_AddHead(work->returnList, node);
  node->originX = x;
  node->originY = y;
  FullSize(work, node);
  // These stay if no ring node shows the entry: the prop then shrinks to nothing toward the
  // screen's corner.
  node->x = node->y = 0;
  node->baseScale = 0;
  for (DupFittingItemNode *r = work->ringList ? work->ringList->head : nullptr; r; r = r->next) {
    if (r->entry != node->entry) continue;
    node->x = r->x;
    node->y = r->y;
    node->baseScale = r->scale;
    break;
  }
  node->frames = DUP_FITTING_MOVE_FRAMES;
  // The entry is free as soon as the return starts, so its ring node brightens before the prop
  // arrives.
  if (node->entry) node->entry->taken = 0;
  DupFitting_RefreshRingMaterials(work);
  QJL_SndSEPlay(DUP_FITTING_SE_RETURN);
}

// Puts a prop on at a position, first sending any other prop of the same group to the stage. The
// caller sets the node's x and y, since only the list, size, equip position and layers change
// here.
void DupFitting_WearProp(DupFitting *work, DupFittingItemNode *node, u32 position) {
  const u32 group = MusItemData_GetPosGroup(position);
  for (DupFittingItemNode *w = work->wornList->head; w; w = w->next) {
    if (w == node || MusItemData_GetPosGroup((u32)w->equipPos) != group) continue;
    // One prop a group: the older one goes to a stage place.
    DupFittingItemList_Remove(work->wornList, w);
    DupFittingItemList_AddHead(work->stageList, w);
    s32 sx, sy;
    DupFitting_GetStagePlace(&sx, &sy);
    MusItemOffset off = {0, 0};
    if (w->draw) {
      MusItemDraw_GetItemOffset(w->draw, &off);
      MusItemDraw_SetRotation(work->itemDraw, w->draw, 0);
    }
    w->originX = w->x;
    w->originY = w->y;
    // Centre subtracts the offset while the drawing uses it. With the rotation reset to 0, adding
    // it here puts the visible centre on the chosen place.
    w->x = sx + off.x;
    w->y = sy + off.y;
    w->frames = DUP_FITTING_MOVE_FRAMES;
    w->equipPos = DUP_FITTING_EQUIP_NONE;
    DupFitting_LayerStage(work, 0);
    // Leaving is needed as well as enough: w has moved to another list, so its next link no longer
    // leads through the worn props.
    break;
  }
  Unlink(work, node);
  DupFittingItemList_AddHead(work->wornList, node);
  FullSize(work, node);
  // Set before the layering, which reads it.
  node->equipPos = (s32)position;
  DupFitting_LayerWorn(work);
}

// Moves the prop to the head of the stage list, which is both drawn at the top depth and tried
// first by FirstHit.
void DupFitting_RaiseProp(DupFitting *work, DupFittingItemNode *node) {
  Unlink(work, node);
  DupFittingItemList_AddHead(work->stageList, node);
  FullSize(work, node);
  DupFitting_LayerStage(work, STAGE_TOP);
}

// Gives each worn prop a depth by kind, lowered by one step for each prop before it in the list.
// The third prop on the body gets (202 - 2) * 1024 = 204800. The kinds are at least 20 steps
// apart, so a few worn props don't run into each other's range.
void DupFitting_LayerWorn(DupFitting *work) {
  s32 k = 0;
  for (DupFittingItemNode *n = work->wornList->head; n; n = n->next, k++) {
    s32 layer = LAYER_BODY;
    if (n->draw && MusItemDraw_GetItemFlag7(n->draw)) layer = LAYER_BEHIND;
    else if (n->equipPos == 7 || n->equipPos == 8) layer = LAYER_HANDS;
    SetDepth(work, n, layer * LAYER_STEP - LAYER_STEP * k);
  }
}

void DupFitting_LayerStage(DupFitting *work, s32 top) {
  s32 k = 0;
  for (DupFittingItemNode *n = work->stageList->head; n; n = n->next, k++) SetDepth(work, n, top - LAYER_STEP * k);
}

// Must run after any change to taken, since the ring drawings don't follow the flag by themselves.
void DupFitting_RefreshRingMaterials(DupFitting *work) {
  for (DupFittingItemNode *r = work->ringList ? work->ringList->head : nullptr; r; r = r->next) {
    if (!r->entry || !r->draw) continue;
    const u32 material = r->entry->taken ? r->entry->takenMaterial : r->entry->normalMaterial;
    MusItemDraw_ChangeItem(work->itemDraw, r->draw, r->entry->prop, (u16)material);
  }
}

// Lays the saved props loose on the stage; they are not worn. Of each six-byte record this reads
// the position, to skip empty ones, and the prop id, low byte first. Props that aren't in the
// inventory are passed over.
void DupFitting_LaySavedOutfit(DupFitting *work, const u8 *equips) {
  if (!equips) return;
  for (u32 i = 0; i < DUP_FITTING_SAVED_EQUIPS; i++) {
    const u8 *e = equips + i * 6;
    if (e[0] == DUP_FITTING_EQUIP_NONE) continue;
    const u16 prop = (u16)(e[2] | e[3] << 8);
    DupFittingEntry *entry = nullptr;
    for (u32 j = 0; j < work->count && !entry; j++)
      if (work->entries[j].prop == prop) entry = &work->entries[j];
    // A prop saved twice (a damaged outfit) is laid out once.
    if (!entry || entry->taken || DupFittingItemList_IsFull(work->stageList)) continue;
    s32 x, y;
    DupFitting_GetStagePlace(&x, &y);
    // Each prop goes one step below those before it, the same order LayerStage gives to a list
    // filled at its tail.
    const VEC_Vec at = {x * FULL, y * FULL, STAGE_TOP - LAYER_STEP * (s32)DupFittingItemList_GetCount(work->stageList)};
    DupFittingItemNode *n = DupFittingItemNode_Create(work->heapId, work->itemDraw, entry, &at);
    n->x = x;
    n->y = y;
    DupFittingItemList_AddTail(work->stageList, n);
    FullSize(work, n);
    entry->taken = 1;
  }
}

// ---- holding and choosing on the creature

enum : s32 { BODY_X = 128, BODY_Y = 96, SNAP_SQ = 144, CATEGORY_SQ = 256, BEHIND_DEPTH = 0x1A000, GROW = 410 };

// The equip position nearest (x, y) below limit squared, and its point in
// dots; DUP_FITTING_EQUIP_NONE when none. With a node, only positions it
// may be worn at count.
static u32 NearestPos(DupFitting *w, const DupFittingItemNode *node, s32 x, s32 y, s32 limit, s32 *ex, s32 *ey) {
  // Only distances strictly below the limit count, so a limit of 144 reaches just under 12 dots
  // and 256 just under 16. The outputs are left untouched when nothing is found.
  u32 found = DUP_FITTING_EQUIP_NONE;
  s32 best = limit;
  if (!w->vosk) return found;
  for (u32 e = 0; e < MUSICAL_EQUIPS; e++) {
    const MusVoskEquipPos *p = MusVoskDraw_GetEquipPos(w->vosk, e);
    if (!p->valid) continue;
    if (node && (!node->draw || !MusItemDraw_CanEquipPos(node->draw, e))) continue;
    // Position points are relative to the creature's point at (128, 96), which is why that is
    // taken off the touch below.
    const s32 px = (p->pos.x + p->offsetX) / FULL, py = (p->pos.y + p->offsetY) / FULL;
    const s32 dx = x - BODY_X - px, dy = y - BODY_Y - py;
    const s32 d = dx * dx + dy * dy;
    if (d < best) {
      best = d;
      found = e;
      *ex = px;
      *ey = py;
    }
  }
  return found;
}

// The held prop isn't counted while dragged, since ApplyTouch moves it to the stage list when it
// is picked up.
static bool GroupWorn(const DupFitting *w, u32 position) {
  const u32 group = MusItemData_GetPosGroup(position);
  for (const DupFittingItemNode *n = w->wornList->head; n; n = n->next)
    if (MusItemData_GetPosGroup((u32)n->equipPos) == group) return true;
  return false;
}

// Follows the finger, or snaps to a position the prop may be worn at within 12 dots. hoveredPos
// tells LetGo whether to wear the prop on release.
void DupFitting_HoldProp(DupFitting *work, s32 x, s32 y, BOOL picked) {
  DupFittingItemNode *n = work->heldNode;
  if (!n || !n->draw) return;
  s32 ex = 0, ey = 0;
  const u32 before = work->hoveredPos;
  const u32 pos = NearestPos(work, n, x, y, SNAP_SQ, &ex, &ey);
  VEC_Vec at;
  if (pos == DUP_FITTING_EQUIP_NONE) {
    work->hoveredPos = DUP_FITTING_EQUIP_NONE;
    // Away from the body the drawing is upright and without its offset, so it sits centred under
    // the finger.
    MusItemDraw_SetUseOffset(work->itemDraw, n->draw, 0);
    MusItemDraw_SetRotation(work->itemDraw, n->draw, 0);
    at = {x * FULL, y * FULL, MOVE_DEPTH};
  } else {
    x = BODY_X + ex;
    y = BODY_Y + ey;
    MusItemDraw_SetUseOffset(work->itemDraw, n->draw, 1);
    MusItemDraw_SetRotation(work->itemDraw, n->draw, MusVoskDraw_GetEquipPos(work->vosk, pos)->angle);
    at = {x * FULL, y * FULL, MusItemDraw_GetItemFlag7(n->draw) ? (s32)BEHIND_DEPTH : (s32)MOVE_DEPTH};
    // Hovering over a free group makes that position the place to go back to, so a prop then
    // dropped on the creature returns there. If the group is worn already, the earlier origin is
    // kept.
    if (!GroupWorn(work, pos)) {
      work->originKind = DUP_FITTING_ORIGIN_BODY;
      work->originX = x;
      work->originY = y;
    }
    work->hoveredPos = pos;
    // Kept after the prop leaves the position, unlike hoveredPos; ReleaseOnCreature needs it to
    // find the way back.
    n->equipPos = (s32)pos;
    if (pos != before && !picked) QJL_SndSEPlay(DUP_FITTING_SE_SNAP);
  }
  MusItemDraw_SetPosition(work->itemDraw, n->draw, &at);
  n->x = x;
  n->y = y;
  // Grows by 410 a call up to 4096, so a prop pulled at half size is full after five calls.
  const s32 size = n->scale + GROW > FULL ? FULL : n->scale + GROW;
  n->scale = size;
  MusItemDraw_SetSize(work->itemDraw, n->draw, (s16)size, (s16)size);
}

// Handles a drop on the creature with no position in reach: the prop goes back where it came from,
// to the stage, the body or the ring.
void DupFitting_ReleaseOnCreature(DupFitting *work, DupFittingItemNode *node) {
  s32 ex = 0, ey = 0;
  const MusVoskEquipPos *p =
      work->vosk && node->equipPos < (s32)MUSICAL_EQUIPS ? MusVoskDraw_GetEquipPos(work->vosk, (u32)node->equipPos) : nullptr;
  switch (work->originKind) {
  case DUP_FITTING_ORIGIN_STAGE:
    node->originX = node->x;
    node->originY = node->y;
    node->x = work->originX;
    node->y = work->originY;
    node->frames = DUP_FITTING_MOVE_FRAMES;
    // Relinks and layers the prop but leaves the move set up above as it is.
    DupFitting_RaiseProp(work, node);
    return;
  case DUP_FITTING_ORIGIN_BODY:
    if (p && p->valid) {
      ex = (p->pos.x + p->offsetX) / FULL;
      ey = (p->pos.y + p->offsetY) / FULL;
      node->originX = node->x;
      node->originY = node->y;
      node->x = BODY_X + ex;
      node->y = BODY_Y + ey;
      node->frames = DUP_FITTING_MOVE_FRAMES;
      if (node->draw) {
        MusItemDraw_SetUseOffset(work->itemDraw, node->draw, 1);
        MusItemDraw_SetRotation(work->itemDraw, node->draw, p->angle);
      }
      // The prop counts as worn at once, while its drawing still glides to the position.
      DupFitting_WearProp(work, node, (u32)node->equipPos);
      return;
    }
    break;  // nowhere to go back to on the body: to the ring
  default:
    break;
  }
  DupFitting_ReturnToRing(work, node, node->x, node->y);
}

BOOL DupFitting_ChooseCategory(DupFitting *work, s32 x, s32 y) {
  s32 ex, ey;
  // With no node, any valid position counts, whatever could be worn there.
  const u32 pos = NearestPos(work, nullptr, x, y, CATEGORY_SQ, &ex, &ey);
  if (pos == DUP_FITTING_EQUIP_NONE) return FALSE;
  u32 group = MusItemData_GetPosGroup(pos);
  if (group == 7) group = 6;
  const u32 start = DupFitting_GetRingIndex(work, work->ringOffset + 0x19249);
  // Choosing the same group again takes the filter off.
  if (group == work->filterGroup) {
    work->filterGroup = DUP_FITTING_GROUP_ALL;
    DupFitting_SortEntries(work, DUP_FITTING_GROUP_ALL, start);
  } else {
    DupFitting_SortEntries(work, group, start);
    work->filterGroup = (u16)group;
  }
  DupFitting_StartAutoTurn(work);
  // Comes after StartAutoTurn, which sets the target. A ring already within 2 units of a whole
  // slot turns one slot further.
  if (work->ringRotation % DUP_FITTING_SLOT <= 2) work->turnTarget += DUP_FITTING_SLOT;
  // With turned still 0 no node is due, so the old props stay in view until they pass the back.
  DupFitting_UpdateCarousel(work, work->ringRotation, 0, DUP_FITTING_RING_RADIUS_X, DUP_FITTING_RING_RADIUS_Y);
  QJL_SndSEPlay(DUP_FITTING_SE_CATEGORY);
  return TRUE;
}

// ---- the touch while dressing

enum : s32 {
  TOUCH_TOP = 16,
  TOUCH_BOTTOM = 176,
  DRAG_TEST = 1820,
  DRAG_MIN = 228,
  DRAG_MAX = 0x4000,
  PULL_SPEED = 364,
};

static s32 Abs(s32 v) { return v < 0 ? -v : v; }

// The ring under a drag, and the ring prop under the finger.
static void DragRing(DupFitting *w) {
  // Both y values and the centre are stretched by 72 / 48, turning the flattened ring into
  // something near a circle so that the arc angle matches the finger's way round it.
  const s32 a = QJL_MathArcAngle(w->prevX, w->prevY * 72 / 48, w->touchX, w->touchY * 72 / 48, 128, 80 * 72 / 48,
                                 DUP_FITTING_RING_RADIUS_X);
  w->dragAccum = (u16)(w->dragAccum + Abs(a));
  // The prop under the finger is looked up on a press and again after each 1820 units of dragging,
  // about ten degrees, because the ring and finger may have drifted apart.
  if (w->touchPressed || w->dragAccum >= DRAG_TEST) {
    if (w->touchPressed) w->spinSpeed = 0;
    w->dragAccum = 0;
    w->heldNode = nullptr;
    bool hitTaken = false;
    for (DupFittingItemNode *n = w->ringList->head; n; n = n->next) {
      if (!DupFittingItemNode_IsAtPoint(n, w->touchX, w->touchY)) continue;
      if (n->entry && n->entry->taken) {
        // A taken prop can't be pulled again, but the search goes on, as a free one may overlap
        // it.
        hitTaken = true;
        continue;
      }
      w->heldNode = n;
      w->touchMode = DUP_FITTING_TOUCH_RING;
      break;
    }
    if (w->touchPressed && !w->heldNode && hitTaken) {
      w->touchMode = DUP_FITTING_TOUCH_RING;
      QJL_SndSEPlay(DUP_FITTING_SE_TAKEN);
    }
  }
  if (w->dragging) {
    // Smaller moves count as a finger held still and stop the spin; a quarter turn or more in one
    // frame is treated as a jump and not followed.
    if (Abs(a) >= DRAG_MIN && Abs(a) < DRAG_MAX) {
      w->ringRotation = (u16)(w->ringRotation - a);
      DupFitting_UpdateCarousel(w, w->ringRotation, a, DUP_FITTING_RING_RADIUS_X, DUP_FITTING_RING_RADIUS_Y);
      const s32 speed = w->spinSpeed;
      const bool sameSign = (speed > 0 && a > 0) || (speed < 0 && a < 0);
      // Slowing in the same direction is averaged, so speed 1000 with a move of 400 gives 700. A
      // faster move or a change of direction takes over at once.
      w->spinSpeed = (s16)(sameSign && Abs(a) < Abs(speed) ? (speed + a) / 2 : a);
      const s32 v = w->spinSpeed, t = w->tilt;
      // The ring leans against its spin. A lean to the wrong side is cleared first, and a deeper
      // lean needs more speed: from a tilt of -3000 the speed must be above 2000.
      if ((v > 0 && t > 0) || (v < 0 && t < 0)) w->tilt = 0;
      else if (v > 0 && t > -TILT_LIMIT && 15 * v > -10 * t) w->tilt = (s16)(t - 256);
      else if (v < 0 && t < TILT_LIMIT && -15 * v > 10 * t) w->tilt = (s16)(t + 256);
    } else {
      w->spinSpeed = 0;
    }
  }
  w->dragging = 1;
}

// Searches from the head, where the layering puts the topmost prop, so overlapping props are
// picked from the front.
static DupFittingItemNode *FirstHit(DupFittingItemList *l, s32 x, s32 y) {
  for (DupFittingItemNode *n = l->head; n; n = n->next)
    if (DupFittingItemNode_IsAtPoint(n, x, y)) return n;
  return nullptr;
}

// Runs in every frame without a touch and clears the touch state even with nothing held. A snapped
// position outranks the zones.
static void LetGo(DupFitting *w) {
  DupFittingItemNode *n = w->heldNode;
  if (n && w->touchMode == DUP_FITTING_TOUCH_HOLD) {
    const u32 zone = DupFitting_GetZone(w->prevX, w->prevY);
    if (w->hoveredPos != DUP_FITTING_EQUIP_NONE) DupFitting_WearProp(w, n, w->hoveredPos);
    else if (zone == DUP_FITTING_ZONE_RING) DupFitting_ReturnToRing(w, n, w->prevX, w->prevY);
    else if (zone == DUP_FITTING_ZONE_CREATURE) DupFitting_ReleaseOnCreature(w, n);
    else DupFitting_RaiseProp(w, n);
  }
  w->touchMode = DUP_FITTING_TOUCH_NONE;
  w->heldNode = nullptr;
  w->originKind = DUP_FITTING_ORIGIN_NONE;
  w->dragging = 0;
  w->hoveredPos = DUP_FITTING_EQUIP_NONE;
}

// Only reads the touch screen; the rules are in ApplyTouch, which takes plain values.
void DupFitting_UpdateDressing(DupFitting *work) {
  u32 x = 0, y = 0;
  const BOOL held = QJL_HIDGetTouchHeldPoint(&x, &y) ? TRUE : FALSE;
  DupFitting_ApplyTouch(work, held, held && QJL_HIDIsTouchPressed(), (s32)x, (s32)y);
}

void DupFitting_ApplyTouch(DupFitting *work, BOOL held, BOOL pressed, s32 x, s32 y) {
  work->touchHeld = held ? 1 : 0;
  work->touchPressed = held && pressed ? 1 : 0;
  if (work->touchHeld) {
    work->touchX = (s32)x;
    work->touchY = (s32)y < TOUCH_TOP ? TOUCH_TOP : (s32)y > TOUCH_BOTTOM ? TOUCH_BOTTOM : (s32)y;
  }
  if (work->touchPressed) {
    // A new press starts its own path, so the first drag angle isn't measured from the last touch.
    work->prevX = work->touchX;
    work->prevY = work->touchY;
  }
  // Taken before anything changes, so a prop picked up in this frame isn't held twice.
  const bool holding = work->touchMode == DUP_FITTING_TOUCH_HOLD && work->heldNode;
  bool dragged = false;
  if (work->touchHeld) {
    bool picked = false;
    if (holding) {
      DupFitting_HoldProp(work, work->touchX, work->touchY, FALSE);
      picked = true;
    } else if (work->touchPressed) {
      // Worn props are tried before the categories, because both lie on the creature and a press
      // would otherwise set a filter.
      if (DupFittingItemNode *worn = FirstHit(work->wornList, work->touchX, work->touchY)) {
        work->originKind = DUP_FITTING_ORIGIN_BODY;
        work->originX = worn->x;
        work->originY = worn->y;
        QJL_SndSEPlay(DUP_FITTING_SE_PICK);
        work->touchMode = DUP_FITTING_TOUCH_HOLD;
        // While carried, a worn prop lives in the stage list, so its group is free for HoldProp's
        // test.
        DupFittingItemList_Remove(work->wornList, worn);
        DupFittingItemList_AddTail(work->stageList, worn);
        work->heldNode = worn;
        DupFitting_HoldProp(work, work->touchX, work->touchY, TRUE);
        picked = true;
      } else {
        picked = DupFitting_ChooseCategory(work, work->touchX, work->touchY) != FALSE;
      }
    }
    const bool nothingHeld = !work->heldNode || work->touchMode != DUP_FITTING_TOUCH_HOLD;
    if (!picked && ((work->touchPressed && nothingHeld) || work->touchMode == DUP_FITTING_TOUCH_RING)) {
      const u32 zone = DupFitting_GetZone(work->touchX, work->touchY);
      if (zone == DUP_FITTING_ZONE_RING) {
        DragRing(work);
        dragged = true;
      } else {
        // A ring prop comes off when the finger leaves the ring zone, provided the ring turns
        // slower than 364 a frame, about two degrees; a fast spin carries on instead.
        if (work->touchMode == DUP_FITTING_TOUCH_RING && work->heldNode && !DupFittingItemList_IsFull(work->stageList) &&
            Abs(work->spinSpeed) < PULL_SPEED) {
          DupFitting_PullOffRing(work, work->touchX, work->touchY);
        }
        if (work->touchPressed && work->touchMode != DUP_FITTING_TOUCH_HOLD) {
          if (DupFittingItemNode *loose = FirstHit(work->stageList, work->touchX, work->touchY)) {
            work->originKind = DUP_FITTING_ORIGIN_STAGE;
            work->originX = loose->x;
            work->originY = loose->y;
            work->heldNode = loose;
            work->touchMode = DUP_FITTING_TOUCH_HOLD;
          }
        }
      }
    }
    // Only a press that picked up nothing, at the bottom middle of the screen, ends the dressing.
    // The mode is tested again because a loose prop may have been taken just above.
    if (work->touchPressed && nothingHeld && work->touchMode != DUP_FITTING_TOUCH_HOLD && work->touchY > 160 &&
        work->touchX > 96 && work->touchX < 160) {
      work->state = DUP_FITTING_STATE_SLIDE_OUT;
      QJL_SndSEPlay(DUP_FITTING_SE_FINISH);
    }
  } else {
    LetGo(work);
  }
  // Momentum rests while a drag turns the ring itself, or the ring would move twice in a frame.
  if (!dragged) DupFitting_Coast(work);
  work->prevX = work->touchX;
  work->prevY = work->touchY;
}

// ---- turning worn props in the confirmation

void DupFitting_UpdateConfirmTurn(DupFitting *work) {
  work->prevX = work->touchX;
  work->prevY = work->touchY;
  u32 x = 0, y = 0;
  work->touchHeld = QJL_HIDGetTouchHeldPoint(&x, &y) ? 1 : 0;
  work->touchPressed = work->touchHeld && QJL_HIDIsTouchPressed() ? 1 : 0;
  if (!work->touchHeld) {
    work->dragging = 0;
    work->heldNode = nullptr;
    return;
  }
  work->touchX = (s32)x;
  work->touchY = (s32)y;
  if (work->touchPressed) {
    work->heldNode = nullptr;
    work->dragging = 0;
    // The nearest worn prop closer than 16 dots is chosen, on the press only, so the turn stays
    // with it when the finger moves away.
    u32 best = 256;
    for (DupFittingItemNode *n = work->wornList->head; n; n = n->next) {
      const u32 d = DupFittingItemNode_GetDistanceSq(n, work->touchX, work->touchY);
      if (d < best) {
        best = d;
        work->heldNode = n;
      }
    }
  }
  DupFittingItemNode *n = work->heldNode;
  if (!n) return;
  // With the x difference first, the angle is 0 on the downward axis and grows toward the right,
  // so the turn is the previous angle less the new one.
  const u16 g = FX_Atan2Idx((work->touchX - n->x) * FULL, (work->touchY - n->y) * FULL);
  MusicalVoskParam *vosk = work->param ? work->param->vosk : nullptr;
  // On the first frame of a touch dragging is 0, so only the angle is noted and the prop doesn't
  // jump.
  if (work->dragging && vosk && n->equipPos >= 0 && n->equipPos < (s32)MUSICAL_EQUIPS) {
    MusicalEquip &e = vosk->equips[n->equipPos];
    // The 16-bit cast takes the short way round: from 0x0100 to 0xFF00 gives 512, not almost a
    // whole turn.
    s32 angle = e.angle + (s16)(u16)(work->prevAngle - g);
    if (angle > (s32)DUP_FITTING_TURN_LIMIT) angle = DUP_FITTING_TURN_LIMIT;
    if (angle < -(s32)DUP_FITTING_TURN_LIMIT) angle = -(s32)DUP_FITTING_TURN_LIMIT;
    // Adds the change after the limit, so pushing against the limit makes no sound.
    work->turnSoundAccum += angle - e.angle;
    if (Abs(work->turnSoundAccum) > DRAG_TEST) {
      QJL_SndSEPlay(DUP_FITTING_SE_TURN);
      work->turnSoundAccum = 0;
    }
    e.angle = (s16)angle;
    u16 marker = 0;
    if (work->vosk) marker = MusVoskDraw_GetEquipPos(work->vosk, (u32)n->equipPos)->angle;
    // The stored angle is the player's turn alone; the position's own angle is added just for
    // drawing.
    if (n->draw) MusItemDraw_SetRotation(work->itemDraw, n->draw, (u16)(angle + marker));
  }
  work->prevAngle = g;
  work->dragging = 1;
}

// ---- the outfit kept

void DupFitting_SaveOutfit(DupFitting *work, MusicalSave *save) {
  // The outfit goes to the save and to the creature's parameters, and either may be absent.
  MusicalVoskParam *vosk = work->param ? work->param->vosk : nullptr;
  u8 *list = save ? MusicalSave_GetEquips(save) : nullptr;
  // Clears the old records first, so slots past the worn props don't keep an earlier outfit.
  if (save) MusicalSave_ClearEquips(save);
  u32 i = 0;
  // A skipped node still uses up its index, leaving a cleared record, so the order value matches
  // the place in the worn list.
  for (DupFittingItemNode *n = work->wornList->head; n && i < DUP_FITTING_SAVED_EQUIPS; n = n->next, i++) {
    if (n->equipPos < 0 || n->equipPos >= (s32)MUSICAL_EQUIPS || !n->entry) continue;
    const s16 angle = vosk ? vosk->equips[n->equipPos].angle : 0;
    if (list) {
      u8 *e = list + i * 6;
      e[0] = (u8)n->equipPos;
      e[1] = 0;
      e[2] = (u8)n->entry->prop;
      e[3] = (u8)(n->entry->prop >> 8);
      // The angle is split low byte first, like the prop id that LaySavedOutfit reads: -1000 is
      // 0xFC18, stored as 0x18 and 0xFC.
      e[4] = (u8)angle;
      e[5] = (u8)((u16)angle >> 8);
    }
    if (vosk) {
      vosk->equips[n->equipPos].prop = n->entry->prop;
      vosk->equips[n->equipPos].order = (u8)i;
    }
  }
}

} // namespace QZ_NS
