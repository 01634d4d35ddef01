// The town map application: its places built from the place table, the
// touch capsules and pull radii of the cursor, and the cursor's steps.
#include "m2/town_map.h"

#include "fx/fx_vec.h"
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/cl_act.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/math.h"
#include "m2/ruder_edazu_floor.h"
#include "m2/snd.h"
#include "m2/town_map_data.h"

namespace QZ_NS {

// The zoom's centre point, x and y.
QZ_MACHDATA s32 sTownMapCenter[2];
QZ_ASSET(QZ_GAME_CODE, "town_map_sTownMapCenter", sTownMapCenter, "s32*2")

namespace {

// The cursor limits are screen pixels and leave a strip free at the top and bottom. Zoomed offsets
// are measured from the screen's middle, 128, 96.
enum : s32 {
  ONE = 4096,  // 1 in 4096ths: a scale, a pixel of a fixed-point step
  CURSOR_MIN_X = 0,
  CURSOR_MAX_X = 248,
  CURSOR_MIN_Y = 8,
  CURSOR_MAX_Y = 168,
  CURSOR_STEP = 3,
  MAP_HALF_W = 128,
  MAP_HALF_H = 96,
  MAP_ZOOM_MAX_Y = 72,
};

// TOWN_MAP_SEQ_NONE in either field means that no marker is drawn in that state.
struct MarkerSeqs {
  u8 deselected, selected;
};

// Deselected and selected sequences by marker type; type 5's deselected one
// depends on the visit. Types past 5 draw no marker.
MarkerSeqs SeqsOf(u16 type, BOOL visited) {
  switch (type) {
  case 0: return {1, 2};
  case 1: return {TOWN_MAP_SEQ_NONE, TOWN_MAP_SEQ_NONE};
  // This type is blank until it is selected. PlaceInit also treats it as visited, so that the
  // selected marker can show.
  case 2: return {TOWN_MAP_SEQ_NONE, 3};
  case 3: return {13, 3};
  case 4: return {14, 15};
  case 5: return {(u8)(visited ? 17 : 16), 18};
  default: return {TOWN_MAP_SEQ_NONE, TOWN_MAP_SEQ_NONE};
  }
}

// A place without a condition counts as not fulfilled. PlaceInit reads its hide flag differently:
// there, no flag means that the place is not hidden.
BOOL ConditionHolds(GameData *gd, u16 condition) {
  return condition != TOWN_MAP_DATA_NONE && TownMap_CheckFlag(gd, condition);
}

// Fills a slot from one table row at scale 1. The marker actor is not made here; ProcInit adds it
// later.
void PlaceInit(TownMapPlace *p, const TownMapData *data, u16 entry, GameData *gd) {
  p->data = data;
  p->entry = entry;
  p->type = TownMapData_GetParam(data, entry, TOWN_MAP_PARAM_MARKER_TYPE);
  p->visited = ConditionHolds(gd, TownMapData_GetParam(data, entry, TOWN_MAP_PARAM_VISITED_FLAG));
  // Has to stand before the destination and the sequences are worked out, since both depend on the
  // visit.
  if (p->type == 2) p->visited = TRUE;
  p->scale = ONE;
  // The position entries follow one another in the table from MARKER_X in the order of p->pos, so
  // the two enumerations must stay in step.
  for (u32 i = 0; i < TOWN_MAP_POS_COUNT; i++)
    p->pos[i] = TownMapData_GetParam(data, entry, (u16)(TOWN_MAP_PARAM_MARKER_X + i));
  p->destination = p->visited && TownMapData_GetParam(data, entry, TOWN_MAP_PARAM_DESTINATION) != 0;
  const u16 hide = TownMapData_GetParam(data, entry, TOWN_MAP_PARAM_HIDE_FLAG);
  // The hide flag works in reverse: the place stays hidden until the flag is set.
  p->hidden = hide != TOWN_MAP_DATA_NONE && !TownMap_CheckFlag(gd, hide);
  const MarkerSeqs s = SeqsOf(p->type, p->visited);
  p->seqDeselected = s.deselected;
  p->seqSelected = s.selected;
  p->seqCurrent = s.deselected;
  p->selected = FALSE;
}

u16 Zone(const TownMapPlace *p) { return TownMapData_GetParam(p->data, p->entry, TOWN_MAP_PARAM_ZONE); }

// The sequence is set just for a marker that is shown, which keeps TOWN_MAP_SEQ_NONE from reaching
// the actor.
void ShowMarker(TownMapPlace *p) {
  if (!p->marker) return;
  const BOOL shown = TownMapPlace_IsMarkerShown(p);
  ClActor_SetVisible(p->marker, shown);
  if (shown) ClActor_SetSequence(p->marker, p->seqCurrent);
}

s32 Clamp(s32 v, s32 lo, s32 hi) { return v < lo ? lo : v > hi ? hi : v; }

} // namespace

void TownMapPlaces_Init(TownMapPlaces *places, const TownMapData *data, GameData *gd, u16 playerZone, HeapID heap) {
  *places = TownMapPlaces{};
  places->gameData = gd;
  places->place = (TownMapPlace *)QJL_HeapAlloc(heap, sizeof(TownMapPlace) * TOWN_MAP_PLACES, TRUE);
  const BOOL otherCity = GameData_GetMyCity(gd) == 1;
  // The table is the user's: whatever it holds, no more places than the
  // slots are built.
  for (u32 e = 0; e < data->entries && places->count < TOWN_MAP_PLACES; e++) {
    // The city takes two rows, of which one becomes a place. With rows 4 (city) and 5 (other
    // city), my city 1 makes row 4 build its place from row 5; otherwise from row 4. Row 5 is then
    // skipped on its own turn, so the second row must directly follow the first.
    const u16 zone = TownMapData_GetParam(data, (u16)e, TOWN_MAP_PARAM_ZONE);
    if (zone == TOWN_MAP_ZONE_CITY_OTHER) continue;
    const u16 entry = (u16)(zone == TOWN_MAP_ZONE_CITY && otherCity && e + 1 < data->entries ? e + 1 : e);
    PlaceInit(&places->place[places->count++], data, entry, gd);
  }
  // The first place with the matching zone becomes the player's. If none matches, player.place
  // stays null: no player sprite is made and the cursor starts at its default point.
  const u16 mapZone = (u16)TownMap_GetMapZone(gd, playerZone);
  for (u32 i = 0; i < places->count; i++)
    if (Zone(&places->place[i]) == mapZone) {
      places->player.place = &places->place[i];
      break;
    }
}

// Deletes the actors, so it must run while the sprite unit still exists: ProcExit calls it before
// GraphicsDelete.
void TownMapPlaces_Exit(TownMapPlaces *places) {
  if (places->player.actor) ClActor_Delete(places->player.actor);
  for (u32 i = 0; i < places->count; i++)
    if (places->place[i].marker) ClActor_Delete(places->place[i].marker);
  QJL_HeapFree(places->place);
  *places = TownMapPlaces{};
}

void TownMapPlace_SetScale(TownMapPlace *p, s32 scale) {
  p->scale = scale;
  // Works from the table's raw positions, not from the last scaled ones, so rounding doesn't build
  // up over a zoom. With a centre of 128 and double scale, raw 100 becomes 128 - 28 * 2 = 72. The
  // scroll is not included; users add it.
  for (u32 i = 0; i < TOWN_MAP_POS_HIT_RADIUS; i++) {
    const s32 raw = TownMapData_GetParam(p->data, p->entry, (u16)(TOWN_MAP_PARAM_MARKER_X + i));
    // Even entries are x and odd ones y, so the positions before the radius must stay in pairs.
    const s32 c = sTownMapCenter[i & 1];
    p->pos[i] = c + ((raw - c) * scale >> 12);
  }
  // The radius is a length, so it is scaled without the centre.
  p->pos[TOWN_MAP_POS_HIT_RADIUS] = (s32)TownMapData_GetParam(p->data, p->entry, TOWN_MAP_PARAM_HIT_RADIUS) * scale >> 12;
  if (p->marker) ClActor_SetScale(p->marker, scale, scale);
}

// Types 4 and 5 show before a visit too, the others after it. Hiding, or a state without a
// sequence, overrides both.
BOOL TownMapPlace_IsMarkerShown(const TownMapPlace *p) {
  if (p->hidden || p->seqCurrent == TOWN_MAP_SEQ_NONE) return FALSE;
  return p->visited || p->type == 4 || p->type == 5;
}

// Returns the first place in table order whose touch area holds the point, so an earlier place
// wins where two overlap. Null means that the point is on none.
const TownMapPlace *TownMapPlaces_GetHit(const TownMapPlaces *places, s16 x, s16 y) {
  for (u32 i = 0; i < places->count; i++) {
    const TownMapPlace *p = &places->place[i];
    if (p->hidden) continue;
    const s32 sx = p->pos[TOWN_MAP_POS_HIT_START_X] + places->scrollX, sy = p->pos[TOWN_MAP_POS_HIT_START_Y] + places->scrollY;
    const s32 ex = p->pos[TOWN_MAP_POS_HIT_END_X] + places->scrollX, ey = p->pos[TOWN_MAP_POS_HIT_END_Y] + places->scrollY;
    const s32 r = p->pos[TOWN_MAP_POS_HIT_RADIUS];
    if (sx == ex && sy == ey) {
      // A capsule without length has no direction to project on: a circle
      // of its radius.
      const s32 dx = x - ex, dy = y - ey;
      // Squared lengths are compared and the edge counts as a hit: with radius 5, the offset 3, 4
      // gives 25 <= 25.
      if (dx * dx + dy * dy <= r * r) return p;
      continue;
    }
    // Outside the capsule's box grown by its radius nothing can hit: the
    // fixed-point test (a division and a root) runs only near the place.
    if (x < (sx < ex ? sx : ex) - r || x > (sx > ex ? sx : ex) + r || y < (sy < ey ? sy : ey) - r ||
        y > (sy > ey ? sy : ey) + r)
      continue;
    CalcCapsule capsule;
    CalcSphere sphere;
    const VEC_Vec start = {sx * ONE, sy * ONE, 0}, end = {ex * ONE, ey * ONE, 0};
    const VEC_Vec at = {x * ONE, y * ONE, 0};
    CalcCapsule_Set(&capsule, &start, &end, r * ONE);
    // A sphere of radius 0 is the touched point itself, so the capsule's radius alone decides.
    CalcSphere_Set(&sphere, &at, 0);
    if (CalcCapsule_HitSphere(&capsule, &sphere, nullptr)) return p;
  }
  return nullptr;
}

// Measures to the place's cursor point, not to its touch area. A place can therefore pull the
// cursor before the cursor is on it.
const TownMapPlace *TownMapPlaces_GetNearest(const TownMapPlaces *places, s16 x, s16 y) {
  const TownMapPlace *best = nullptr;
  u32 bestD = 0;
  for (u32 i = 0; i < places->count; i++) {
    const TownMapPlace *p = &places->place[i];
    if (p->hidden) continue;
    const s32 dx = p->pos[TOWN_MAP_POS_CURSOR_X] + places->scrollX - x;
    const s32 dy = p->pos[TOWN_MAP_POS_CURSOR_Y] + places->scrollY - y;
    const u32 d = (u32)(dx * dx) + (u32)(dy * dy);
    const u32 r = TownMapData_GetParam(p->data, p->entry, TOWN_MAP_PARAM_PULL_RADIUS);
    // Both sides are squared, so no root is needed. The comparison is strict: a pull radius of 0
    // attracts nothing, and at equal distance the earlier place stays.
    if (d < ((r * r * (u32)p->scale) >> 12) && (!best || d < bestD)) {
      best = p;
      bestD = d;
    }
  }
  return best;
}

// Selection goes by address, so chosen must point into this same array. Null deselects the whole
// map.
void TownMapPlaces_Select(TownMapPlaces *places, const TownMapPlace *chosen) {
  for (u32 i = 0; i < places->count; i++) {
    TownMapPlace *p = &places->place[i];
    p->selected = p == chosen;
    p->seqCurrent = p->selected ? p->seqSelected : p->seqDeselected;
    ShowMarker(p);
  }
}

// Clears the whole struct, actors included. A caller that already has actors must keep them aside,
// as ProcInit does.
void TownMapCursor_Init(TownMapCursor *cursor, const TownMapPlaces *places) {
  *cursor = TownMapCursor{};
  const TownMapPlace *p = places->player.place;
  cursor->x = (s16)(p ? p->pos[TOWN_MAP_POS_CURSOR_X] : (s32)TOWN_MAP_CURSOR_START_X);
  cursor->y = (s16)(p ? p->pos[TOWN_MAP_POS_CURSOR_Y] : (s32)TOWN_MAP_CURSOR_START_Y);
  cursor->pull = TRUE;
}

// Moves the cursor by the keys and the pull of a near place, then lets a touch override the
// result. touchMode is shared with the caller: a direction key or A clears it and a touch sets it.
void TownMapCursor_Step(TownMapCursor *c, const TownMapPlaces *places, u32 held, u32 pressed, BOOL touched, u32 touchX,
                        u32 touchY, BOOL *touchMode) {
  c->decided = FALSE;
  VEC_Vec dir = {0, 0, 0}, pull = {0, 0, 0};
  BOOL moved = FALSE;
  const struct {
    u32 key;
    s32 dx, dy;
  } keys[] = {{KEY_UP, 0, -1}, {KEY_DOWN, 0, 1}, {KEY_LEFT, -1, 0}, {KEY_RIGHT, 1, 0}};
  for (const auto &k : keys)
    if (held & k.key) {
      *touchMode = FALSE;
      // Opposite keys cancel out: up and down together leave dir at zero although moved is set.
      dir.x += k.dx * ONE;
      dir.y += k.dy * ONE;
      moved = TRUE;
    }
  // The pull draws the cursor onto a place's point in key mode. In touch mode the cursor stays
  // where it was touched.
  if (c->pull && !*touchMode)
    if (const TownMapPlace *p = TownMapPlaces_GetNearest(places, c->x, c->y)) {
      pull.x = (p->pos[TOWN_MAP_POS_CURSOR_X] + places->scrollX - c->x) * ONE;
      pull.y = (p->pos[TOWN_MAP_POS_CURSOR_Y] + places->scrollY - c->y) * ONE;
      // A pull longer than a pixel is cut to one pixel of length, weaker than the three pixels of
      // a key, so the player can steer away from a place.
      if (VEC_Mag(&pull) > ONE) VEC_Normalize(&pull, &pull);
      moved = TRUE;
    }
  if (moved) {
    // Guards the normalising against a zero vector, which cancelled keys or a pull alone would
    // give.
    if (dir.x || dir.y) VEC_Normalize(&dir, &dir);
    // A straight key moves 3 * 4096 >> 12 = 3 pixels. Held diagonally right and down, the parts
    // are about 2896 each, and 3 * 2896 >> 12 gives 2 pixels on both axes.
    s32 step[2] = {pull.x + CURSOR_STEP * dir.x, pull.y + CURSOR_STEP * dir.y};
    for (s32 &s : step) {
      // A part under one pixel is raised to a whole one, or the shift would drop it. A pull of 3,
      // 1 pixels becomes about 3886, 1295 when normalised; both would shift to 0 and the cursor
      // would stop short of its place.
      if (s > 0 && s < ONE) s = ONE;
      if (s < 0 && s > -ONE) s = -ONE;
    }
    c->x = (s16)Clamp(c->x + (step[0] >> 12), CURSOR_MIN_X, CURSOR_MAX_X);
    c->y = (s16)Clamp(c->y + (step[1] >> 12), CURSOR_MIN_Y, CURSOR_MAX_Y);
    if (c->actor) ClActor_SetPos(c->actor, c->x, c->y);
  }
  // A decides at the place the cursor has just reached, after the move above.
  if (pressed & KEY_A) {
    *touchMode = FALSE;
    c->decided = TRUE;
  }
  if (touched) {
    *touchMode = TRUE;
    // A touch outside this area, such as on the bar, still switches to touch mode but neither
    // moves the cursor nor decides. touchX is unsigned and the minimum is 0, so x needs just the
    // upper test.
    if (touchX <= (u32)CURSOR_MAX_X && touchY >= (u32)CURSOR_MIN_Y && touchY <= (u32)CURSOR_MAX_Y) {
      c->x = (s16)touchX;
      c->y = (s16)touchY;
      if (c->actor) ClActor_SetPos(c->actor, c->x, c->y);
      c->decided = TRUE;
    }
  }
  // In touch mode the pointer is hidden; the ring then marks the chosen place.
  if (c->actor) ClActor_SetVisible(c->actor, !*touchMode);
}

void TownMapPlaces_SetScale(TownMapPlaces *places, s32 scale, s32 offsetX, s32 offsetY) {
  // At scale 1 the map fills the screen exactly, so nothing may scroll. Otherwise the limits
  // mirror those of the map: its y runs from -96 to 72, and the places scroll the other way, from
  // -72 to 96.
  if (scale == ONE) {
    places->minX = places->maxX = places->minY = places->maxY = 0;
  } else {
    places->minX = -MAP_HALF_W, places->maxX = MAP_HALF_W;
    places->minY = -MAP_ZOOM_MAX_Y, places->maxY = MAP_HALF_H;
  }
  // The places move against the map: an offset of 40 to the right shifts the markers 40 to the
  // left.
  places->scrollX = Clamp(-offsetX, places->minX, places->maxX);
  places->scrollY = Clamp(-offsetY, places->minY, places->maxY);
  for (u32 i = 0; i < places->count; i++) {
    TownMapPlace *p = &places->place[i];
    TownMapPlace_SetScale(p, scale);
    if (p->marker)
      ClActor_SetPos(p->marker, (s16)(p->pos[TOWN_MAP_POS_MARKER_X] + places->scrollX),
                     (s16)(p->pos[TOWN_MAP_POS_MARKER_Y] + places->scrollY));
  }
  // The player's sprite isn't one of the markers, so it has to be scaled and moved here
  // separately.
  if (const TownMapPlace *p = places->player.place; p && places->player.actor) {
    ClActor_SetScale(places->player.actor, scale, scale);
    ClActor_SetPos(places->player.actor, (s16)(p->pos[TOWN_MAP_POS_MARKER_X] + places->scrollX),
                   (s16)(p->pos[TOWN_MAP_POS_MARKER_Y] + places->scrollY));
  }
}

void TownMapMap_Init(TownMapMap *map) {
  *map = TownMapMap{};
  map->scale = map->targetScale = map->startScale = ONE;
}

// The points come in screen pixels and are kept as offsets from the middle, so 128, 96 becomes 0,
// 0. The zoom starts from the current scale.
void TownMapMap_StartZoom(TownMapMap *map, s32 targetScale, s32 fromX, s32 fromY, s32 toX, s32 toY) {
  map->moving = TRUE;
  map->targetScale = targetScale;
  map->startScale = map->scale;
  map->startX = fromX - MAP_HALF_W, map->startY = fromY - MAP_HALF_H;
  map->targetX = toX - MAP_HALF_W, map->targetY = toY - MAP_HALF_H;
  map->step = 0;
}

// Makes one step of a running zoom and does nothing else when the map is at rest. n runs from 0 to
// TOWN_MAP_ZOOM_STEPS, both included, so a zoom takes one call more than it has steps.
void TownMapMap_Main(TownMapMap *map, TownMapPlaces *places) {
  // finished lasts for one call. SeqMain uses it to put the last position on the layers after
  // moving has been cleared.
  map->finished = FALSE;
  if (!map->moving) return;
  const s32 n = map->step;
  const BOOL in = map->targetScale > map->startScale;
  // The division comes before the multiplication, so a remainder may be lost on the way. The last
  // step therefore stores the target itself.
  map->scale = map->startScale + (map->targetScale - map->startScale) / (s32)TOWN_MAP_ZOOM_STEPS * n;
  map->x = map->startX + ((map->targetX - map->startX) * ONE * n / (s32)TOWN_MAP_ZOOM_STEPS >> 12);
  map->y = map->startY + ((map->targetY - map->startY) * ONE * n / (s32)TOWN_MAP_ZOOM_STEPS >> 12);
  // The limits widen with the scale so that no edge of the map comes into view. At n = 5 going in,
  // x is held to -60..60 and y to -45..35; going out, it is -68..68 and -51..37.
  if (in) {
    map->minX = (s16)(-12 * n), map->maxX = (s16)(12 * n);
    map->minY = (s16)(-9 * n), map->maxY = (s16)(7 * n);
  } else {
    map->minX = (s16)(12 * n - MAP_HALF_W), map->maxX = (s16)(MAP_HALF_W - 12 * n);
    map->minY = (s16)(9 * n - MAP_HALF_H), map->maxY = (s16)(MAP_ZOOM_MAX_Y - 7 * n);
  }
  map->step++;
  if (n == (s32)TOWN_MAP_ZOOM_STEPS) {
    map->step = 0;
    map->moving = FALSE;
    map->scale = map->targetScale;
    map->x = map->targetX, map->y = map->targetY;
    if (in) {
      map->minX = -MAP_HALF_W, map->maxX = MAP_HALF_W, map->minY = -MAP_HALF_H, map->maxY = MAP_ZOOM_MAX_Y;
    } else {
      map->minX = map->maxX = map->minY = map->maxY = 0;
    }
    map->finished = TRUE;
  }
  // Clamped after the limits of this step are set. A zoom towards a corner is bent back so that
  // the picture stays filled.
  map->x = Clamp(map->x, map->minX, map->maxX);
  map->y = Clamp(map->y, map->minY, map->maxY);
  TownMapPlaces_SetScale(places, map->scale, map->x, map->y);
}

// Clears the markers, the ring and the current place together. Leaving ringPlace behind would let
// the next press choose a place that no longer looks selected.
void TownMapState_DropCurrent(TownMapState *s) {
  TownMapPlaces_Select(s->places, nullptr);
  s->cursor->ringPlace = nullptr;
  if (s->cursor->ring) ClActor_SetVisible(s->cursor->ring, FALSE);
  s->current = nullptr;
}

// Returns TRUE when a destination has been chosen and the map should close; a change of selection
// returns FALSE.
BOOL TownMapState_Select(TownMapState *s) {
  TownMapCursor *c = s->cursor;
  const TownMapPlace *under = TownMapPlaces_GetHit(s->places, c->x, c->y);
  // A choice takes two stages: the place must already carry the ring before the decision. A first
  // touch sets the ring and a second one on the same place chooses it; with the keys, moving onto
  // it sets the ring and A chooses.
  if (s->param->mode == TOWN_MAP_MODE_CHOOSE && under && c->ringPlace == under && c->decided && under->destination) {
    s->param->result = TOWN_MAP_RESULT_CHOSEN;
    s->param->zone = TownMapPlace_ResultZone(under);
    s->param->destination1 = TownMapData_GetParam(under->data, under->entry, TOWN_MAP_PARAM_WARP_1);
    s->param->destination2 = TownMapData_GetParam(under->data, under->entry, TOWN_MAP_PARAM_WARP_2);
    QJL_SndSEPlay(TOWN_MAP_SE_DECIDE);
    return TRUE;
  }
  // In touch mode the cursor stays at the old touch point, so without a new touch the selection is
  // left as it is.
  if (s->touchMode && !c->decided) return FALSE;
  // Acts on a change alone, so resting on a place doesn't repeat the sound.
  if (under && under != s->current) {
    QJL_SndSEPlay(TOWN_MAP_SE_CURSOR);
    TownMapPlaces_Select(s->places, under);
    s->current = under;
    c->ringPlace = under;
    if (c->ring) {
      ClActor_SetPos(c->ring, (s16)(under->pos[TOWN_MAP_POS_CURSOR_X] + s->places->scrollX),
                     (s16)(under->pos[TOWN_MAP_POS_CURSOR_Y] + s->places->scrollY));
      ClActor_SetVisible(c->ring, TRUE);
    }
  } else if (!under && s->current) {
    TownMapState_DropCurrent(s);
  }
  return FALSE;
}

void TownMapState_Zoom(TownMapState *s) {
  if (s->map->moving) return;
  if (!s->zoomed) {
    // Zooming in goes from the map's centre to the cursor, which brings the pointed place towards
    // the middle of the screen.
    TownMapMap_StartZoom(s->map, TOWN_MAP_SCALE_ZOOMED, sTownMapCenter[0], sTownMapCenter[1], s->cursor->x, s->cursor->y);
    QJL_SndSEPlay(TOWN_MAP_SE_ZOOM_IN);
  } else {
    // The half sizes are added because TownMapMap_StartZoom takes screen points and subtracts them
    // again, so the zoom out starts from the present offset.
    TownMapMap_StartZoom(s->map, TOWN_MAP_SCALE_ONE, s->map->x + MAP_HALF_W, s->map->y + MAP_HALF_H, sTownMapCenter[0],
                         sTownMapCenter[1]);
    QJL_SndSEPlay(TOWN_MAP_SE_ZOOM_OUT);
  }
  // The ring isn't moved during a zoom, so the selection is dropped before the places shift under
  // it.
  TownMapState_DropCurrent(s);
  // Switched when the zoom begins, not when it ends. Code that needs the map at rest has to test
  // moving as well.
  s->zoomed = !s->zoomed;
}

u16 TownMapPlace_ResultZone(const TownMapPlace *p) {
  const u16 zone = Zone(p);
  return zone == TOWN_MAP_ZONE_AVENUE ? (u16)TOWN_MAP_ZONE_AVENUE_RESULT : zone;
}

} // namespace QZ_NS

// ================================================================ the process

#include <initializer_list>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/dide_dovuvi.h"
#include "m2/fade.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/print_queue.h"
#include "m2/proc.h"
#include "m2/record.h"
#include "m2/save_control.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/touch_bar.h"
#include "m2/wordset.h"
#include "m2/zone_data.h"
#include "m2/game_system.h"
#include "m2/field_proc_link.h"

namespace QZ_NS {

// A layer set-up: its frame, header and mode.
struct TownMapBGSetup {
  u32 frame;
  QJL_BGSysHeader header;
  u32 mode;
};
// A row is 4 + 32 + 4 bytes. The asset's field list describes the same layout, so padding or a new
// member would put the later fields in the wrong place.
static_assert(sizeof(TownMapBGSetup) == 40, "the town map's layer set-up");

QZ_MACHDATA QJL_BGSysVRAMBanks sTownMapVRAMConfig;
QZ_ASSET(QZ_GAME_CODE, "town_map_sTownMapVRAMConfig", sTownMapVRAMConfig, "s32*12")
QZ_MACHDATA TownMapBGSetup sTownMapBGSetups[7];
QZ_ASSET(QZ_GAME_CODE, "town_map_sTownMapBGSetups", sTownMapBGSetups, "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32")
QZ_MACHDATA QJL_BGSysLCDConfig sTownMapLCDConfig;
QZ_ASSET(QZ_GAME_CODE, "town_map_sTownMapLCDConfig", sTownMapLCDConfig, "s32*4")
QZ_MACHBSS static void *sTownMapWorkPtr;
QZ_MACHDATA ClActSysSetup sTownMapClActSetup;
QZ_ASSET(QZ_GAME_CODE, "town_map_sTownMapClActSetup", sTownMapClActSetup, "s16*4,u8*4,u32,u16*6")

namespace {

// The SET_ values are rows of sTownMapBGSetups, not layer numbers; the layer is that row's frame.
// BUTTON_ZOOM shares its range with the bar's icons in AppBarDecided, so it must differ from them.
enum : u32 {
  OVERLAY = 139,
  HEAP = 68,
  HEAP_SIZE = 393216,
  ARC_GRAPHICS = 84,
  ARC_FONT = 23,
  ARC_MESSAGES = 2,
  MSG_PLACE_NAMES = 109,
  MSG_TOWN_MAP = 377,
  FONT_PALETTE = 5,
  TEXT_PALETTE = 14,
  SET_BAR = 0,
  SET_TEXT = 1,
  SET_MAP_NEAR = 2,
  SET_MAP_FAR = 3,
  SET_INFO = 5,
  ICON_CLOSE = 0,
  ICON_RETURN = 1,
  BUTTON_ZOOM = 7,
  BUTTON_SIZE = 24,
  SEQ_BANNER = 0,
  SEQ_CURSOR = 4,
  SEQ_RING = 5,
  SEQ_SPARE = 6,
  SEQ_PLAYER = 6,
  SEQ_ZOOM_IN = 7,
  SEQ_ZOOM_OUT = 8,
  SEQ_ZOOM_IN_PRESSED = 9,
  SEQ_ZOOM_OUT_PRESSED = 10,
  EDGE_SCROLL = 4,
  STEP_FADE_IN = 0,
  STEP_MAIN = 1,
  STEP_FADE_OUT = 2,
  STEP_ENDED = 3,
  INFO_BUFFER = 255,
  // Three packed fields of five bits, here 15, 1 and 0; TEXT_COLOUR is built in the same way.
  GUIDE_COLOUR = 15 * 1024 + 1 * 32 + 0,
  TEXT_COLOUR = 1 * 1024 + 2 * 32 + 0,
  RECORD_AVENUE_A = 127,
  RECORD_AVENUE_B = 128,
};

// animating covers the time of the pressed picture and blocks a second press. decided holds
// BUTTON_ZOOM for the one call in which the press was taken, else -1.
struct AppBar {
  TouchBar *bar;
  ClActor *button;
  s32 pltt, chars, cells;
  BOOL animating;
  s32 decided;
};

// fresh asks NameMain to start the banner, and pending means that the text still waits for the
// banner's animation to end.
struct PlaceName {
  BmpWin *window;
  ClActor *banner;
  const TownMapPlace *place;
  BOOL fresh, pending;
};

// Positions and distances are in 4096ths of a pixel. restart tells TouchMain that the last
// distance has been used by a scroll.
struct TouchDrag {
  s32 startX, startY, x, y;
  BOOL dragged, restart;
  s32 vx, vy;
};

// Holds the whole application. The places, cursor, map and state are embedded and refer to one
// another by address, so the block must not be moved after ProcInit.
struct Work {
  HeapID heap;
  TownMapParam *param;
  GameData *gameData;
  TownMapData *data;
  QJL_Font *font;
  QJL_MsgData *placeNames, *texts;
  PrintQueue *queue;
  ClActUnit *unit;
  s32 pltt, chars, cells;
  ClActor *spare;
  QJL_TCB *vblank;
  TownMapPlaces places;
  TownMapCursor cursor;
  TownMapMap map;
  TownMapState state;
  TouchDrag drag;
  AppBar appBar;
  BmpWin *guide;
  PlaceName name;
  BmpWin *info;
  QJL_WordSet *words;
  QJL_StrBuf *text, *line;
  // sub is 0 until the fade of the present step has been started.
  u32 step, sub;
};

void VBlank(QJL_TCB *, void *) {
  ClActSys_VBlank();
  QJL_BGSysUpdate();
}

// A window's characters and screen uploaded; the layer's screen loads at the
// next vertical blank.
void Transfer(BmpWin *window) {
  if (!window) return;
  BmpWin_FlushChar(window);
  BmpWin_FlushMap(window);
  QJL_BGSysQueueScrLoad(BmpWin_GetBGIndex(window));
}

// Gives null when one of the three resources failed to load, so callers test the result and the
// map runs without its sprites.
ClActor *Actor(Work *w, s16 x, s16 y, u16 seq, u8 priority, u8 bgPriority) {
  if (w->pltt < 0 || w->chars < 0 || w->cells < 0) return nullptr;
  const ClActorSetup s = {x, y, seq, priority, bgPriority};
  return ClActor_Create(w->unit, (u16)w->chars, (u16)w->pltt, (u16)w->cells, &s, 0, w->heap);
}

void GraphicsCreate(Work *w) {
  G2_BlendNone();
  G2S_BlendNone();
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
  QJL_BGSysSetVRAMBanks(&sTownMapVRAMConfig);
  QJL_BGSysSetDisplayLayout(0);
  QJL_BGSysEnableEngines();
  QJL_BGSysDisableBGsA();
  QJL_TextRndInitColorIndexLUT();
  QJL_BGSysCreate(w->heap);
  QJL_BGSysSetLCDConfig(&sTownMapLCDConfig);
  // The table decides which layers exist, and GraphicsDelete walks it again to release the same
  // ones.
  for (const TownMapBGSetup &s : sTownMapBGSetups) {
    QJL_BGSysCreateBG(s.frame, &s.header, s.mode);
    QJL_BGSysClearScr(s.frame);
    QJL_BGSysSetBGEnabled(s.frame, TRUE);
  }
  BmpWin_InitAllocator(w->heap);
  // The files go to frames by number (0-3 the main screen's, 4-7 the sub
  // screen's); the parts reach their layers through the set-ups.
  const u32 text = sTownMapBGSetups[SET_TEXT].frame;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_GRAPHICS, w->heap);
  // One palette file is loaded twice: an extended palette slot is 8192 bytes, so 0x6000 is slot 3
  // and 0x4000 is slot 2. Frames 2 and 3, the two map pictures loaded below, thus each find their
  // colours.
  QJL_G2DIOLoadArcVCLR(arc, 0, G2DIO_PLTT_MAIN_BG_EXT, 0, 0x6000, 8192, w->heap);
  QJL_G2DIOLoadArcVCLR(arc, 0, G2DIO_PLTT_MAIN_BG_EXT, 0, 0x4000, 8192, w->heap);
  QJL_BGSysLoadArcVCGRStatic(arc, 5, 2, 0, 65536, FALSE, w->heap);
  QJL_G2DIOLoadVSCRSync(arc, 17, 2, 0, 0, 2048, FALSE, w->heap);
  QJL_BGSysLoadArcVCGRStatic(arc, 7, 3, 0, 65536, FALSE, w->heap);
  QJL_G2DIOLoadVSCRSync(arc, 16, 3, 0, 0, 2048, FALSE, w->heap);
  QJL_G2DIOLoadArcVCLRDefault(arc, 1, G2DIO_PLTT_SUB_BG, 0, 0, w->heap);
  QJL_BGSysLoadArcVCGRStatic(arc, 6, 5, 0, 0, FALSE, w->heap);
  QJL_G2DIOLoadVSCRSync(arc, 15, 5, 0, 0, 0, FALSE, w->heap);
  // A palette row is 16 colours of 2 bytes. Row 14 starts at byte 448, and 32 bytes fill just that
  // row, leaving the picture's colours alone. Both screens get it because both show text.
  QJL_BGSysLoadVCLRDefault(ARC_FONT, FONT_PALETTE, G2DIO_PLTT_MAIN_BG, TEXT_PALETTE * 32, 32, w->heap);
  QJL_BGSysLoadVCLRDefault(ARC_FONT, FONT_PALETTE, G2DIO_PLTT_SUB_BG, TEXT_PALETTE * 32, 32, w->heap);
  QJL_BGSysFillChar(text, 0, 1, 0);
  ClActSys_Create(&sTownMapClActSetup, &sTownMapVRAMConfig, w->heap);
  w->unit = ClActUnit_Create(128, 0, w->heap);
  ClActUnit_UseSystemRenderer(w->unit);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  w->pltt = ClActSys_LoadPltt(arc, 2, CLACT_VRAM_MAIN, 0, w->heap);
  w->chars = ClActSys_LoadChars(arc, 8, FALSE, CLACT_VRAM_MAIN, w->heap);
  w->cells = ClActSys_LoadCellAnims(arc, 12, 19, w->heap);
  QJL_ArcToolFree(arc);
  w->name.banner = Actor(w, 0, 0, SEQ_BANNER, 0, 0);
  w->cursor.actor = Actor(w, 0, 0, SEQ_CURSOR, 0, 0);
  w->cursor.ring = Actor(w, 0, 0, SEQ_RING, 0, 0);
  w->spare = Actor(w, 0, 0, SEQ_SPARE, 0, 0);
  // Hidden until they are placed, or they would appear at 0, 0 when the fade opens.
  for (ClActor *a : {w->name.banner, w->cursor.actor, w->cursor.ring, w->spare})
    if (a) ClActor_SetVisible(a, FALSE);
  // Registered last, because the task uses the sprite and background systems set up above.
  // GraphicsDelete removes it first for the same reason.
  w->vblank = QJL_VBlankTCBAdd(VBlank, w, 1);
}

void GraphicsDelete(Work *w) {
  if (w->vblank) QJL_TCBRemove(w->vblank);
  // The actors go before their palettes, characters and cells, and these before the unit and the
  // system.
  for (ClActor *a : {w->name.banner, w->cursor.actor, w->cursor.ring, w->spare})
    if (a) ClActor_Delete(a);
  if (w->pltt >= 0) ClActSys_FreePltt((u32)w->pltt);
  if (w->chars >= 0) ClActSys_FreeChars((u32)w->chars);
  if (w->cells >= 0) ClActSys_FreeCellAnims((u32)w->cells);
  ClActUnit_Delete(w->unit);
  ClActSys_Delete();
  for (const TownMapBGSetup &s : sTownMapBGSetups) {
    QJL_BGSysSetBGEnabled(s.frame, FALSE);
    QJL_BGSysReleaseBG(s.frame);
  }
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
}

// ---------------------------------------------------------------- texts

BOOL IsAvenue(const TownMapPlace *p) { return IsZoneDideDovuvi(Zone(p)); }

DideDovuviInfo *AvenueInfo(Work *w) {
  return DideDovuvi_GetInfo(SaveControl_GetDideDovuvi(GameData_GetSaveControl(w->gameData)));
}

// The place's name: the avenue's own, else the zone's place name.
void PlaceNameText(Work *w, const TownMapPlace *p, QJL_StrBuf *out) {
  // The avenue's name is held in the save, not in the message file, so it is written to out by
  // parameter 0.
  if (IsAvenue(p)) DideDovuvi_GetParam(AvenueInfo(w), 0, out);
  else QJL_MsgDataLoadStrbuf(w->placeNames, ZoneData_GetPlaceNameID(Zone(p)), out);
}

// Uses w->text as scratch space, so a string kept there by the caller is lost.
void Line(Work *w, u16 message, s32 x, s32 y) {
  if (message == TOWN_MAP_DATA_NONE) return;
  QJL_MsgDataLoadStrbuf(w->texts, message, w->text);
  PrintQueue_PrintColor(w->queue, BmpWin_GetBitmap(w->info), x, y, w->text, w->font, TEXT_COLOUR);
}

void NumberLine(Work *w, u16 message, s32 value, u32 digits, s32 y) {
  if (message == TOWN_MAP_DATA_NONE) return;
  // The pattern goes to w->line and the finished text to w->text, so that the formatting doesn't
  // read and write one buffer.
  QJL_MsgDataLoadStrbuf(w->texts, message, w->line);
  WordSetNumber(w->words, 0, value, digits, 0, TRUE);
  QJL_WordSetFormatStrbuf(w->words, w->text, w->line);
  // The number ends 30 pixels short of the window's right edge. With 32 columns that is 256 - 30 =
  // 226, so a text 40 pixels wide starts at 186.
  const s32 right = BmpWin_GetSizeX(w->info) * 8 - 30;
  PrintQueue_PrintColor(w->queue, BmpWin_GetBitmap(w->info), right - (s32)QJL_FontGetBlockWidth(w->text, w->font, 0), y,
                        w->text, w->font, TEXT_COLOUR);
}

// Redraws the whole information window. Null leaves it empty, which is how a dropped selection
// clears it.
void InfoDraw(Work *w, const TownMapPlace *p) {
  QJL_BitmapFill(BmpWin_GetBitmap(w->info), 0);
  if (p) {
    PlaceNameText(w, p, w->text);
    // Centred on the 256 pixel screen: a name 60 pixels wide starts at 128 - 30 = 98.
    PrintQueue_PrintColor(w->queue, BmpWin_GetBitmap(w->info), 128 - (s32)QJL_FontGetBlockWidth(w->text, w->font, 0) / 2,
                          48, w->text, w->font, TEXT_COLOUR);
    auto field = [&](u16 f) { return TownMapData_GetParam(p->data, p->entry, f); };
    Line(w, field(TOWN_MAP_PARAM_DESCRIPTION), 28, 80);
    const BOOL avenue = IsAvenue(p);
    // The guide lines need a visit, except at places that have no visit flag at all. The name and
    // description above appear either way.
    const BOOL described = field(TOWN_MAP_PARAM_VISITED_FLAG) == TOWN_MAP_DATA_NONE || (p->visited && !p->hidden);
    // For the avenue, parameter 7 must also be 0 before the guide and the figures are shown.
    if (described && (!avenue || DideDovuvi_GetParam(AvenueInfo(w), 7, nullptr) == 0)) {
      // The left column holds labels at y 128, 144 and 160. The avenue puts numbers beside them,
      // other places a second column of messages.
      for (u16 i = 0; i < 3; i++) Line(w, field((u16)(TOWN_MAP_PARAM_GUIDE_LEFT + i)), 16, 128 + 16 * i);
      if (avenue) {
        DideDovuviInfo *info = AvenueInfo(w);
        DideDovuviSave *save = SaveControl_GetDideDovuvi(GameData_GetSaveControl(w->gameData));
        RecordBlock *records = (RecordBlock *)GameData_GetRecords(w->gameData);
        // People are counted from the two lists in the save, plus a further list when the game
        // data has one at the moment. Both the slot and what it points to may be null.
        u32 people = DideDovuviPersonList_CountUsed(DideDovuvi_GetPersonList(save)) +
                     DideDovuviEntryList_CountUsed(DideDovuvi_GetEntryList(save));
        if (void **extra = GameData_GetDideDovuviPersonListPtr(w->gameData); extra && *extra)
          people += DideDovuviPersonList_CountUsed((const DideDovuviPersonList *)*extra);
        NumberLine(w, field(TOWN_MAP_PARAM_GUIDE_RIGHT), (s32)DideDovuvi_GetParam(info, 2, nullptr), 3, 128);
        // Two records are added up to make this single figure.
        NumberLine(w, field(TOWN_MAP_PARAM_GUIDE_RIGHT + 1),
                   (s32)(RecordGet(records, RECORD_AVENUE_A) + RecordGet(records, RECORD_AVENUE_B)), 7, 144);
        NumberLine(w, field(TOWN_MAP_PARAM_GUIDE_RIGHT + 2), (s32)people, 2, 160);
      } else {
        for (u16 i = 0; i < 3; i++) Line(w, field((u16)(TOWN_MAP_PARAM_GUIDE_RIGHT + i)), 136, 128 + 16 * i);
      }
    }
  }
  Transfer(w->info);
}

// Also drops a name that still waits for its banner, which would otherwise be printed after the
// banner had gone.
void NameHide(Work *w) {
  if (w->name.banner) ClActor_SetVisible(w->name.banner, FALSE);
  w->name.fresh = w->name.pending = FALSE;
  QJL_BitmapFill(BmpWin_GetBitmap(w->name.window), 0);
  Transfer(w->name.window);
}

void NameSet(Work *w, const TownMapPlace *p) {
  w->name.place = p;
  w->name.fresh = TRUE;
}

// Works over several calls: the first starts the banner and clears the old name, and a later one
// prints the new name when the animation has ended. Without a banner the name is printed at once.
void NameMain(Work *w) {
  PlaceName &n = w->name;
  if (n.fresh) {
    n.fresh = FALSE;
    if (n.banner) {
      ClActor_SetSequence(n.banner, SEQ_BANNER);
      ClActor_StartAnim(n.banner);
      ClActor_SetVisible(n.banner, TRUE);
    }
    QJL_BitmapFill(BmpWin_GetBitmap(n.window), 0);
    n.pending = TRUE;
  }
  if (n.pending && n.place && (!n.banner || !ClActor_IsAnimActive(n.banner))) {
    PlaceNameText(w, n.place, w->text);
    PrintQueue_PrintColor(w->queue, BmpWin_GetBitmap(n.window), 16, 2, w->text, w->font, TEXT_COLOUR);
    // Stopped after the text is printed, so the banner rests while the name stands on it.
    if (n.banner) ClActor_StopAnim(n.banner);
    n.pending = FALSE;
  }
}

// ---------------------------------------------------------------- the app bar

void AppBarInit(Work *w) {
  static const TouchBarItem items[2] = {{ICON_RETURN, 232, 168, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                        {ICON_CLOSE, 200, 168, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
  const TouchBarSetup s = {items, 2, w->unit, sTownMapBGSetups[SET_BAR].frame, 15, 12, 2, FALSE};
  AppBar &b = w->appBar;
  b.bar = TouchBar_Create(&s, w->heap);
  TouchBar_SetPriority(b.bar, 10);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_GRAPHICS, w->heap);
  b.pltt = ClActSys_LoadPlttRange(arc, 2, CLACT_VRAM_MAIN, 0, 0, 4, w->heap);
  b.chars = ClActSys_LoadChars(arc, 8, FALSE, CLACT_VRAM_MAIN, w->heap);
  b.cells = ClActSys_LoadCellAnims(arc, 12, 19, w->heap);
  QJL_ArcToolFree(arc);
  if (b.pltt >= 0 && b.chars >= 0 && b.cells >= 0) {
    const ClActorSetup a = {168, 168, SEQ_ZOOM_IN, 0, 0};
    b.button = ClActor_Create(w->unit, (u16)b.chars, (u16)b.pltt, (u16)b.cells, &a, 0, w->heap);
    if (b.button) {
      // The button gets its automatic animation and is stopped at once. It stands still until
      // AppBarMain starts the pressed sequence.
      ClActor_SetAutoAnim(b.button, TRUE);
      ClActor_StopAnim(b.button);
    }
  }
  b.decided = -1;
}

void AppBarExit(Work *w) {
  AppBar &b = w->appBar;
  TouchBar_Free(b.bar);
  if (b.button) ClActor_Delete(b.button);
  if (b.pltt >= 0) ClActSys_FreePltt((u32)b.pltt);
  if (b.chars >= 0) ClActSys_FreeChars((u32)b.chars);
  if (b.cells >= 0) ClActSys_FreeCellAnims((u32)b.cells);
}

void AppBarMain(Work *w) {
  AppBar &b = w->appBar;
  TouchBar_Main(b.bar);
  // Cleared at each call, so that a press is reported once and not for as long as the button
  // animates.
  b.decided = -1;
  if (!b.button) return;
  if (!b.animating) {
    BOOL press = FALSE;
    u32 tx, ty;
    // The area runs from 168 to 192 on both axes, edges included: 24 pixels from the button's
    // position.
    if (QJL_HIDGetTouchPressedPoint(&tx, &ty) && (s32)tx - 168 >= 0 && (s32)tx - 168 <= (s32)BUTTON_SIZE &&
        (s32)ty - 168 >= 0 && (s32)ty - 168 <= (s32)BUTTON_SIZE) {
      GCTX_HIDSetUsingTouch(TRUE);
      w->state.touchMode = TRUE;
      press = TRUE;
    } else if (GCTX_HIDGetPressedKeys() & KEY_SELECT) {
      GCTX_HIDSetUsingTouch(FALSE);
      w->state.touchMode = FALSE;
      press = TRUE;
    }
    // A press during a zoom is dropped, not kept for later. The input mode has already been
    // switched by then.
    if (press && !ClActor_IsAnimActive(b.button) && !w->map.moving) {
      ClActor_SetSequence(b.button, ClActor_GetSequence(b.button) == SEQ_ZOOM_IN ? SEQ_ZOOM_IN_PRESSED : SEQ_ZOOM_OUT_PRESSED);
      ClActor_StartAnim(b.button);
      b.decided = BUTTON_ZOOM;
      b.animating = TRUE;
    }
  } else if (!ClActor_IsAnimActive(b.button)) {
    // When the pressed picture ends, the button shows the opposite action: ZOOM_IN_PRESSED leads
    // to ZOOM_OUT, and otherwise back to ZOOM_IN. The sequence itself records which one is due.
    ClActor_SetSequence(b.button, ClActor_GetSequence(b.button) == SEQ_ZOOM_IN_PRESSED ? SEQ_ZOOM_OUT : SEQ_ZOOM_IN);
    ClActor_StopAnim(b.button);
    b.animating = FALSE;
  }
}

// The bar's own icons come before the zoom button if both report in the same call.
s32 AppBarDecided(Work *w) {
  const s32 icon = TouchBar_GetDecided(w->appBar.bar);
  return icon != TOUCHBAR_NONE ? icon : w->appBar.decided;
}

// ---------------------------------------------------------------- main step

void TouchMain(Work *w) {
  TouchDrag &d = w->drag;
  d.dragged = FALSE;
  u32 x, y;
  if (QJL_HIDGetTouchPressedPoint(&x, &y)) {
    // Touches below the map, on the bar, don't begin a drag.
    if (y <= (u32)CURSOR_MAX_Y) d.startX = d.x = (s32)x * ONE, d.startY = d.y = (s32)y * ONE;
  } else if (QJL_HIDGetTouchHeldPoint(&x, &y) && y <= (u32)CURSOR_MAX_Y) {
    // After a scroll the start moves up to the last point, so the distance covers the newest
    // movement alone. From x 100 to 104 gives 4 pixels; at 106 it then gives 2. Without the
    // restart it would be 6, and the first 4 would be scrolled twice.
    if (d.restart) {
      d.startX = d.x, d.startY = d.y;
      d.restart = FALSE;
    }
    d.x = (s32)x * ONE, d.y = (s32)y * ONE;
    d.vx = d.x - d.startX, d.vy = d.y - d.startY;
    VEC_Vec v = {d.vx, d.vy, 0};
    // Movement of less than a pixel isn't a drag, so a resting finger doesn't scroll.
    d.dragged = VEC_Mag(&v) >= ONE;
  }
}

// Clamps the offset, then sends the same position and scale to both map layers, so they stay on
// top of each other. The origin 128, 96 makes them scale about the middle of the screen.
void MapSetPos(TownMapMap *m) {
  m->x = Clamp(m->x, m->minX, m->maxX);
  m->y = Clamp(m->y, m->minY, m->maxY);
  for (u32 set : {SET_MAP_NEAR, SET_MAP_FAR}) {
    const u32 layer = sTownMapBGSetups[set].frame;
    QJL_BGSysMoveBGReq(layer, 0, m->x);
    QJL_BGSysMoveBGReq(layer, 3, m->y);
    QJL_BGSysAdjustBGOriginReq(layer, 9, MAP_HALF_W);
    QJL_BGSysAdjustBGOriginReq(layer, 12, MAP_HALF_H);
    QJL_BGSysScaleBGReq(layer, 0, m->scale);
    QJL_BGSysScaleBGReq(layer, 3, m->scale);
  }
}

// TRUE means that a scroll was asked for, even if the map already stood at its limit. SeqMain then
// skips the selection for that call.
BOOL Scroll(Work *w, s32 dx, s32 dy) {
  if (!dx && !dy) return FALSE;
  w->map.x += dx, w->map.y += dy;
  MapSetPos(&w->map);
  TownMapPlaces *p = &w->places;
  p->scrollX = Clamp(p->scrollX - dx, p->minX, p->maxX);
  p->scrollY = Clamp(p->scrollY - dy, p->minY, p->maxY);
  // Takes the offset after MapSetPos has clamped it, so the markers stop at the border together
  // with the map.
  TownMapPlaces_SetScale(p, w->map.scale, w->map.x, w->map.y);
  // The ring belongs to the cursor and is left out by TownMapPlaces_SetScale, so it is moved to
  // its place here.
  if (const TownMapPlace *r = w->cursor.ringPlace; r && w->cursor.ring)
    ClActor_SetPos(w->cursor.ring, (s16)(r->pos[TOWN_MAP_POS_CURSOR_X] + p->scrollX),
                   (s16)(r->pos[TOWN_MAP_POS_CURSOR_Y] + p->scrollY));
  return TRUE;
}

void FadeOut(Work *w) {
  w->step = STEP_FADE_OUT;
  // Back to 0, or the fade out step would take its fade as already started.
  w->sub = 0;
}

// One frame of the open map, in a fixed order: scroll or selection, buttons, cursor, zoom, name,
// drag, and last what a button decided. The selection thus sees the cursor, and the scroll the
// drag, as the previous call left them.
void SeqMain(Work *w) {
  BOOL scrolled = FALSE;
  if (!TouchBar_IsTouching(w->appBar.bar)) {
    if (w->state.zoomed && !w->map.moving) {
      const u32 held = GCTX_HIDGetHeldKeys();
      const s16 cx = w->cursor.x, cy = w->cursor.y;
      s32 dx = 0, dy = 0;
      // With the keys the zoomed map scrolls when the cursor is near the edge it is being pushed
      // to, 4 pixels in each call.
      if ((held & KEY_UP) && cy < 16) dy = -EDGE_SCROLL;
      if ((held & KEY_DOWN) && cy > 136 && cy <= CURSOR_MAX_Y) dy = EDGE_SCROLL;
      if ((held & KEY_LEFT) && cx < 16) dx = -EDGE_SCROLL;
      if ((held & KEY_RIGHT) && cx > 240) dx = EDGE_SCROLL;
      if (w->drag.dragged) {
        // The map follows the finger: moving it 4 pixels to the right takes 4 off the offset.
        // restart marks that distance as used.
        dx -= w->drag.vx >> 12, dy -= w->drag.vy >> 12;
        w->drag.restart = TRUE;
      }
      scrolled = Scroll(w, dx, dy);
    }
    // Selection waits while the map moves, since places sliding past under the cursor would be
    // picked one after another.
    if (!scrolled && !w->map.moving) {
      const TownMapPlace *before = w->state.current;
      // Leaves at once, so that a button pressed in the same call can't replace the chosen result.
      if (TownMapState_Select(&w->state)) {
        FadeOut(w);
        return;
      }
      // The window is redrawn when the place has changed, not in each frame.
      if (w->state.current != before) {
        if (w->state.current) {
          InfoDraw(w, w->state.current);
          if (!w->state.zoomed) NameSet(w, w->state.current);
        } else {
          InfoDraw(w, nullptr);
          NameHide(w);
        }
      }
    }
    if (w->state.zoomed) NameHide(w);
    // While scrolling, the pull is off. Otherwise a place near the border could draw the cursor
    // out of the edge zone and stop the scroll.
    w->cursor.pull = !scrolled;
  }
  AppBarMain(w);
  // The cursor stands still during a zoom, because the places it would be drawn to are moving.
  if (!w->map.moving) {
    u32 tx = 0, ty = 0;
    const BOOL touched = QJL_HIDGetTouchPressedPoint(&tx, &ty);
    TownMapCursor_Step(&w->cursor, &w->places, GCTX_HIDGetHeldKeys(), GCTX_HIDGetPressedKeys(), touched, tx, ty,
                       &w->state.touchMode);
    GCTX_HIDSetUsingTouch(w->state.touchMode);
  }
  TownMapMap_Main(&w->map, &w->places);
  // finished is tested as well, since moving is already FALSE in the call that sets the final
  // position.
  if (w->map.moving || w->map.finished) MapSetPos(&w->map);
  NameMain(w);
  TouchMain(w);
  switch (AppBarDecided(w)) {
  case ICON_RETURN:
    w->param->result = TOWN_MAP_RESULT_RETURN;
    FadeOut(w);
    break;
  case ICON_CLOSE:
    w->param->result = TOWN_MAP_RESULT_CLOSE;
    FadeOut(w);
    break;
  case BUTTON_ZOOM:
    if (!w->map.moving) {
      TownMapState_Zoom(&w->state);
      // Cleared by hand: TownMapState_Zoom has already dropped the current place, so the
      // comparison above would find no change in the next call and leave the old text standing.
      InfoDraw(w, nullptr);
      NameHide(w);
    }
    break;
  default: break;
  }
}

int ProcInit(QJL_Proc *, int *, void *param, void *) {
  QJL_OvlLoad(OVERLAY);
  QJL_HeapCreateChild(1, HEAP, HEAP_SIZE);
  Work *w = (Work *)QJL_HeapAlloc(HEAP, sizeof(Work), TRUE);
  // ProcMain and ProcExit find the work through this pointer, not through their arguments, so one
  // map can be open at a time.
  sTownMapWorkPtr = w;
  w->heap = HEAP;
  w->param = (TownMapParam *)param;
  w->gameData = GSYS_GetGameData(w->param->gameSystem);
  w->state.touchMode = GCTX_HIDIsUsingTouch();
  w->font = QJL_FontCreate(ARC_FONT, 0, FONT_STREAMED, FALSE, w->heap);
  w->placeNames = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, ARC_MESSAGES, MSG_PLACE_NAMES, w->heap);
  w->texts = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, ARC_MESSAGES, MSG_TOWN_MAP, w->heap);
  w->queue = PrintQueue_Create(1024, w->heap);
  w->text = QJL_StrBufCreate(INFO_BUFFER, w->heap);
  w->line = QJL_StrBufCreate(INFO_BUFFER, w->heap);
  w->words = QJL_WordSetSystemCreateDefault(w->heap);
  GraphicsCreate(w);
  w->data = TownMapData_Load(w->heap);
  w->step = STEP_FADE_IN;
  const u32 text = sTownMapBGSetups[SET_TEXT].frame;
  // The guide text appears just in the mode where a destination is chosen.
  if (w->param->mode == TOWN_MAP_MODE_CHOOSE) {
    w->guide = BmpWin_CreateDynamic(text, 0, 21, 24, 3, TEXT_PALETTE, 0);
    QJL_MsgDataLoadStrbuf(w->texts, 0, w->text);
    PrintQueue_PrintColor(w->queue, BmpWin_GetBitmap(w->guide), 16, 0, w->text, w->font, GUIDE_COLOUR);
    Transfer(w->guide);
  }
  AppBarInit(w);
  w->name.window = BmpWin_CreateDynamic(text, 0, 0, 24, 3, TEXT_PALETTE, 0);
  if (w->name.banner) {
    ClActor_SetPos(w->name.banner, 128, 96);
    ClActor_SetBgPriority(w->name.banner, 1);
    ClActor_SetPriority(w->name.banner, 1);
    ClActor_SetVisible(w->name.banner, TRUE);
    ClActor_StopAnim(w->name.banner);
  }
  QJL_BGSysMoveBG(text, 3, -4);
  TownMapPlaces_Init(&w->places, w->data, w->gameData, w->param->zone, w->heap);
  for (u32 i = 0; i < w->places.count; i++) {
    TownMapPlace *p = &w->places.place[i];
    // Types 1 and above 5 have no sequence in SeqsOf, so no actor is spent on them.
    if (p->type == 1 || p->type > 5) continue;
    p->marker = Actor(w, (s16)p->pos[TOWN_MAP_POS_MARKER_X], (s16)p->pos[TOWN_MAP_POS_MARKER_Y], 0, 4, 2);
    if (p->marker) ClActor_SetAffineMode(p->marker, 2);
  }
  // Gives the new markers their first sequence and visibility; they were all created with sequence
  // 0.
  TownMapPlaces_Select(&w->places, nullptr);
  if (const TownMapPlace *me = w->places.player.place) {
    w->places.player.actor = Actor(w, (s16)me->pos[TOWN_MAP_POS_MARKER_X], (s16)me->pos[TOWN_MAP_POS_MARKER_Y], SEQ_PLAYER, 2, 2);
    if (w->places.player.actor) ClActor_SetAutoAnim(w->places.player.actor, TRUE);
  }
  TownMapCursor *c = &w->cursor;
  // TownMapCursor_Init clears the struct, so the two actors made in GraphicsCreate are kept aside
  // and put back. It must follow TownMapPlaces_Init, which finds the player's place to start from.
  ClActor *cursorActor = c->actor, *ring = c->ring;
  TownMapCursor_Init(c, &w->places);
  c->actor = cursorActor, c->ring = ring;
  if (c->actor) ClActor_SetPos(c->actor, c->x, c->y);
  TownMapMap_Init(&w->map);
  // Follows TownMapMap_Init, which sets the scale to 1; the layers would otherwise be given a
  // scale of 0.
  MapSetPos(&w->map);
  w->info = BmpWin_CreateDynamic(sTownMapBGSetups[SET_INFO].frame, 0, 0, 32, 24, TEXT_PALETTE, 0);
  // Fills the whole state. The touch mode read at the start is passed through, so the map opens
  // with the input last used.
  w->state = {w->param, &w->places, &w->cursor, &w->map, nullptr, FALSE, w->state.touchMode};
  // The place under the cursor is selected directly instead of through TownMapState_Select. The
  // map thus opens with its name and ring, and the first frame finds no change and plays no cursor
  // sound.
  if (const TownMapPlace *p = TownMapPlaces_GetHit(&w->places, c->x, c->y)) {
    NameSet(w, p);
    InfoDraw(w, p);
    TownMapPlaces_Select(&w->places, p);
    w->state.current = p;
    c->ringPlace = p;
    if (c->ring) {
      // No scroll is added, because the map opens at scale 1, where the scroll is zero.
      ClActor_SetPos(c->ring, (s16)p->pos[TOWN_MAP_POS_CURSOR_X], (s16)p->pos[TOWN_MAP_POS_CURSOR_Y]);
      ClActor_SetVisible(c->ring, TRUE);
    }
  }
  return 1;
}

// Returns 1 when the fade out has ended. Printing and sprites are served in each step, so text and
// animations go on during the fades.
int ProcMain(QJL_Proc *, int *, void *, void *) {
  Work *w = (Work *)sTownMapWorkPtr;
  PrintQueue_Main(w->queue);
  switch (w->step) {
  case STEP_FADE_IN:
    // sub separates starting the fade from waiting for it. Without it the fade would be set again
    // in each call and not come to an end.
    if (w->sub == 0) {
      QJL_FadeSet(3, 16, 0, 0);
      w->sub = 1;
    } else if (!QJL_FadeIsRunning()) {
      w->step = STEP_MAIN;
      w->sub = 0;
    }
    break;
  case STEP_MAIN: SeqMain(w); break;
  case STEP_FADE_OUT:
    if (w->sub == 0) {
      QJL_FadeSet(3, 0, 16, 0);
      w->sub = 1;
    } else if (!QJL_FadeIsRunning()) {
      w->step = STEP_ENDED;
    }
    break;
  default: break;
  }
  ClActSys_Draw();
  return w->step == STEP_ENDED ? 1 : 0;
}

// Gives things back before what they rest on: windows before the allocator, markers and bar before
// the sprite unit, the places before the table they point into.
int ProcExit(QJL_Proc *, int *, void *, void *) {
  Work *w = (Work *)sTownMapWorkPtr;
  if (w->info) BmpWin_Free(w->info);
  TownMapPlaces_Exit(&w->places);
  if (w->name.window) BmpWin_Free(w->name.window);
  if (w->guide) BmpWin_Free(w->guide);
  AppBarExit(w);
  TownMapData_Free(w->data);
  PrintQueue_Clear(w->queue);
  PrintQueue_Free(w->queue);
  GraphicsDelete(w);
  QJL_WordSetSystemFree(w->words);
  QJL_StrBufFree(w->line);
  QJL_StrBufFree(w->text);
  QJL_MsgDataFree(w->texts);
  QJL_MsgDataFree(w->placeNames);
  QJL_FontFree(w->font);
  QJL_HeapFree(w);
  sTownMapWorkPtr = nullptr;
  // The heap goes after its contents and after the work itself. The pointer is cleared first, as
  // its target no longer exists.
  QJL_HeapDelete(HEAP);
  QJL_OvlUnload(OVERLAY);
  return 1;
}

} // namespace

QZ_MACHDATA PROC_FUNCTIONS TOWNMAP_PROC_FUNCTIONS = {ProcInit, ProcMain, ProcExit};

} // namespace QZ_NS
