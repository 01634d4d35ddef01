// The map object renderers. Each kind keeps its state in the object's
// 32-byte work area: eight bytes of its own, then the billboard and its
// saved state (the plain kinds start with the billboard, the model kinds
// hold an effect object instead).
#include "f/map_object_renderer.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/berry_patch_manager.h"
#include "f/billboard.h"
#include "f/field_effect_manager.h"
#include "f/map_object.h"
#include "f/map_object_draw.h"
#include "f/map_object_gfx_resources.h"
#include "f/map_object_models.h"
#include "f/map_object_walk_anims.h"
#include "f/math_util.h"
#include "f/overworld_anim_manager.h"
#include "f/services.h"
#include "f/table_runs.h"
#include "g3d/g3d_mdl.h"

namespace QZ_NS {

// The bob kind's offsets, each held two frames.
QZ_MACHDATA static FX_fx32 sBobOffsets[MAP_OBJ_BOB_OFFSETS];
QZ_ASSET(QZ_GAME_CODE, "map_object_renderer_sBobOffsets", sBobOffsets, "s32")

namespace {

// Fixed-point 1.0, which as an animation advance means one frame.
constexpr FX_fx32 ONE = 4096;
// Matches no facing direction, so the first draw sees the facing as changed and picks an
// animation.
constexpr u8 NO_FACING = 255;

enum Kind : u32 {
  WALK, WALK_RUN, WALK_TURN, WALK_RUN_TURN, SWING, STILL, LOOP, TWO_SIDED, IDLE_PAUSE, FIRST_ANIM_LOOP,
  MOVE_STILL_ANIM, FACING_FRAME, FACING_LOOP, TWO_STATE, FADE_IN, BOB, PLAIN, RAISED_PLAIN, MODEL_OBJECT,
  ANIMATED_MODEL,
};

// Layouts 1-5.
struct Work {
  // The bytes differ by layout. In 1 and 4, byte 2 is the facing and 3 the code, with layout 1
  // keeping a 16-bit step in 0-1. In 2 they are facing, run counter, pause, code. In 3 they are
  // facing, step, code, flags. Layout 5 holds a 32-bit counter and a 32-bit last offset.
  u8 head[8];
  Billboard *billboard;
  MapObjectBillboardState saved;
  u32 fade;  // layout 4 only
};
// Layout 6.
struct PlainWork {
  Billboard *billboard;
  MapObjectBillboardState saved;
};
// Layout 7.
struct ModelWork {
  OverworldAnimManager *effect;
};
// SizeOf hands out these same sizes as plain numbers, so a change to one of the structs has to be
// carried over there.
static_assert(sizeof(Work) <= MAP_OBJ_RENDERER_WORK_AREA && sizeof(PlainWork) == 16 && sizeof(ModelWork) == 8);

// Kinds not listed fall to layout 3, so a new kind gets that byte order unless it is added here.
// The layout also decides the work size and whether Delete clears the jump offset.
u32 LayoutOf(Kind k) {
  switch (k) {
  case WALK: case WALK_RUN: case STILL: case LOOP: case TWO_SIDED: return 1;
  case IDLE_PAUSE: return 2;
  case FADE_IN: return 4;
  case BOB: return 5;
  case PLAIN: case RAISED_PLAIN: return 6;
  case MODEL_OBJECT: case ANIMATED_MODEL: return 7;
  default: return 3;
  }
}
// Layout 4 asks for 32 bytes because it also carries the fade value. The other kinds that use Work
// get 24 and must not touch fade.
u32 SizeOf(u32 layout) { return layout == 4 ? 32 : layout == 6 ? 16 : layout == 7 ? 8 : 24; }
// Picks the walk table for the five kinds that reach StepKind. The other kinds have a rule of
// their own, and their 0 is not used.
u32 TableOf(Kind k) {
  switch (k) {
  case WALK: return 1;
  case WALK_RUN: return 2;
  case WALK_TURN: return 3;
  case WALK_RUN_TURN: return 4;
  case SWING: return 5;
  default: return 0;
  }
}

Work *W(MapObject *o) { return (Work *)MapObject_GetRendererData(o); }
// In layout 6 the billboard comes first, where the other layouts keep their head bytes, so reading
// it through Work would fetch the wrong field.
Billboard **Slot(MapObject *o, u32 layout) {
  return layout == 6 ? &((PlainWork *)MapObject_GetRendererData(o))->billboard : &W(o)->billboard;
}
MapObjectBillboardState *Saved(MapObject *o, u32 layout) {
  return layout == 6 ? &((PlainWork *)MapObject_GetRendererData(o))->saved : &W(o)->saved;
}

// The last facing and code bytes of layouts 1-4.
u8 *LastFacing(Work *w, u32 layout) { return layout == 1 || layout == 4 ? &w->head[2] : &w->head[0]; }
u8 *LastCode(Work *w, u32 layout) {
  return layout == 1 || layout == 4 ? &w->head[3] : layout == 2 ? &w->head[3] : &w->head[2];
}
// Layouts above 4 have no such bytes. Writing them would damage the bob counter in layout 5 or the
// billboard pointer in layout 6.
void Record(MapObject *o, u32 layout, s32 facing, u32 code) {
  if (layout > 4) return;
  *LastFacing(W(o), layout) = (u8)facing;
  *LastCode(W(o), layout) = (u8)code;
}

BOOL Frozen(MapObject *o) { return ov5_021ECD38(o); }
// An advance of 0 applies the current frame without moving on.
void Refresh(Billboard *b) { Billboard_AdvanceAnim(b, 0); }

// Leaves a running animation alone when it is already the wanted one, so calling this on each draw
// does not hold it at frame 0.
void SetAnimAtZero(Billboard *b, u32 anim) {
  if (Billboard_GetAnimNum(b) != anim) MapObjectWalk_SetAnim(b, anim, 0);
}

// The callback's data is the map object, whose work area supplies the current fade of 0 to 31 as
// the model's alpha. It may only be attached to FADE_IN objects, since the other layouts have no
// fade field.
void FadeCallback(Billboard *billboard, void *data) {
  auto *o = (MapObject *)data;
  G3dModel *model = Billboard_GetModel(billboard);
  if (!model) return;
  QVS_G3dMdlUseMdlAlpha(model);
  QVS_G3dMdlSetMdlAlphaAll(model, (int)W(o)->fade);
}

// Unpacks the kind's head bytes into a common state, lets the table's handler work on it and packs
// the result again. Layout 1 keeps the step in 16 bits; layout 3 keeps it in 8 and adds a flags
// byte.
void StepKind(MapObject *o, Billboard *b, Kind k) {
  const u32 layout = LayoutOf(k), table = TableOf(k);
  Work *w = W(o);
  const s32 facing = MapObject_GetFacingDir(o);
  const u32 code = MapObject_GetDrawAnimCode(o);
  MapObjectWalkState s;
  s.lastFacing = *LastFacing(w, layout);
  s.lastCode = *LastCode(w, layout);
  s.step = layout == 1 ? *(s16 *)&w->head[0] : w->head[1];
  s.flags = layout == 3 ? w->head[3] : 0;
  // A code past the table runs no handler.
  if (code > MapObjectWalk_MaxCode(table))
    ErrorHandling_AssertFail();
  else
    MapObjectWalk_Step(table, o, b, &s, facing, code);
  if (layout == 1)
    *(s16 *)&w->head[0] = (s16)s.step;
  else
    w->head[1] = (u8)s.step, w->head[3] = (u8)s.flags;
  // Recorded last, because the handler compares the current facing and code with those of the
  // previous draw.
  Record(o, layout, facing, code);
}

// Each simple kind's rule. Returns TRUE when the rule placed the billboard
// and set its visibility itself.
BOOL Rule(MapObject *o, Billboard *b, Kind k) {
  const u32 layout = LayoutOf(k);
  Work *w = W(o);
  const s32 facing = MapObject_GetFacingDir(o);
  const u32 code = MapObject_GetDrawAnimCode(o);
  switch (k) {
  case STILL: Record(o, layout, facing, code); return FALSE;
  case LOOP:
    if (!Frozen(o)) Billboard_AdvanceAnim(b, ONE);
    Record(o, layout, facing, code);
    return FALSE;
  case TWO_SIDED: {
    // Facings 2 and 3 share animation 1 and the other facings share animation 0.
    const u32 wanted = facing == 2 || facing == 3 ? 1 : 0;
    if (code != 0) {
      SetAnimAtZero(b, wanted);
      Billboard_AdvanceAnim(b, ONE);
    } else {
      // The first draw after moving keeps the frame it stopped on. With codes 1, 0, 0 the second 0
      // finds the last code already 0 and goes back to frame 0. A wrong animation is changed at
      // once.
      if (Billboard_GetAnimNum(b) != wanted || *LastCode(w, layout) == 0) {
        MapObjectWalk_SetAnim(b, wanted, 0);
        Refresh(b);
      }
      Refresh(b);
    }
    Record(o, layout, facing, code);
    return FALSE;
  }
  case IDLE_PAUSE:
    // Byte 2 counts a pause down, holding the frame. Otherwise byte 1 counts 32 advances, after
    // which a random pause of 0 to 15 draws is chosen; a 0 starts the next run at once.
    if (w->head[2] != 0) {
      w->head[2]--;
      Refresh(b);
    } else {
      Billboard_AdvanceAnim(b, ONE);
      if (++w->head[1] >= 32) w->head[1] = 0, w->head[2] = (u8)(LCRNG_Next() % 16);
    }
    Record(o, layout, facing, code);
    return FALSE;
  case FIRST_ANIM_LOOP:
    Record(o, layout, facing, code);
    SetAnimAtZero(b, 0);
    Billboard_AdvanceAnim(b, ONE);
    return FALSE;
  case MOVE_STILL_ANIM:
    // Animation 0 plays while the object has a code and animation 1 while it has none.
    SetAnimAtZero(b, code != 0 ? 0 : 1);
    Billboard_AdvanceAnim(b, ONE);
    Record(o, layout, facing, code);
    return FALSE;
  case FACING_FRAME:
    Record(o, layout, facing, code);
    // The animation is set back to frame 0 on every draw, so only the facing's first frame is ever
    // shown.
    MapObjectWalk_SetAnim(b, ov5_021EDF18(facing), 0);
    Refresh(b);
    return FALSE;
  case FACING_LOOP:
    // The animation restarts only when the facing differs from the recorded one, so the new facing
    // must be recorded after this test. NO_FACING from Init forces the first start.
    if (facing != *LastFacing(w, layout)) MapObjectWalk_SetAnim(b, ov5_021EDF18(facing), 0);
    Billboard_AdvanceAnim(b, ONE);
    ov5_021EDEB4(o, b);
    ov5_021EDED8(o, b);
    Record(o, layout, facing, code);
    return TRUE;
  case TWO_STATE:
    // The codes themselves are compared, so going from one nonzero code to another also restarts
    // animation 1.
    if (code != *LastCode(w, layout)) MapObjectWalk_SetAnim(b, code != 0 ? 1 : 0, 0);
    Billboard_AdvanceAnim(b, ONE);
    Record(o, layout, facing, code);
    return FALSE;
  case FADE_IN:
    // Rises by one a draw and stops at 31. It goes on while the object is frozen, when only the
    // animation is held.
    if (w->fade < 31) w->fade++;
    if (!Frozen(o)) Billboard_AdvanceAnim(b, ONE);
    Record(o, layout, facing, code);
    return FALSE;
  case BOB: {
    if (!Frozen(o)) Billboard_AdvanceAnim(b, ONE);
    u32 *counter = (u32 *)&w->head[0];
    s32 *last = (s32 *)&w->head[4];
    VEC_Vec jump;
    MapObject_GetSpriteJumpOffset(o, &jump);
    // The bob writes only while the jump height is still the one it wrote last. If another
    // movement changes it, the bob and its counter wait until the heights match again. Halving the
    // counter holds each offset for two draws: 4 and 5 both give 2.
    if (jump.y == *last) {
      jump.y = sBobOffsets[(*counter / 2) % MAP_OBJ_BOB_OFFSETS];
      *counter = (*counter + 1) % 32;
      *last = jump.y;
      MapObject_SetSpriteJumpOffset(o, &jump);
    }
    return FALSE;
  }
  case PLAIN:
  case RAISED_PLAIN:
    ov5_021EDEB4(o, b);
    Billboard_AdvanceAnim(b, ONE);
    ov5_021EDED8(o, b);
    // PLAIN gets a second advance and so runs at two frames a draw, against one for RAISED_PLAIN.
    if (k == PLAIN) Billboard_AdvanceAnim(b, ONE);
    return TRUE;
  default: StepKind(o, b, k); return FALSE;
  }
}

// Nothing moves while there is no billboard or ov5_021EDD94 holds the object back, so counters and
// fades wait as well. A rule that returns FALSE leaves the placing and visibility to the two calls
// here.
template <Kind K> void Draw(MapObject *o) {
  const u32 layout = LayoutOf(K);
  Billboard *b = *Slot(o, layout);
  if (ov5_021EDD94(o) || !b) return;
  if (!Rule(o, b, K)) {
    ov5_021EDEB4(o, b);
    ov5_021EDED8(o, b);
  }
}

template <Kind K> void Init(MapObject *o) {
  const u32 layout = LayoutOf(K);
  MapObject_InitRendererData(o, SizeOf(layout));
  // Limited to layouts 1-4, as the same byte belongs to the counter or the billboard pointer in
  // the later layouts.
  if (layout <= 4) *LastFacing(W(o), layout) = NO_FACING;
  if (K == IDLE_PAUSE) W(o)->head[2] = (u8)(LCRNG_Next() % 16);
  if (K == PLAIN || K == RAISED_PLAIN) {
    // RAISED_PLAIN sits 0x18000 higher, which is 24 units or one and a half tiles. PLAIN writes a
    // zero offset, clearing any earlier one.
    const VEC_Vec offset = {0, K == RAISED_PLAIN ? 0x18000 : 0, 0};
    MapObject_SetSpritePosOffset(o, &offset);
  }
  Billboard **slot = Slot(o, layout);
  ov5_021ECF04(o, slot);
  if (!*slot) return;
  // The callback belongs to the billboard and not to the object, so it has to be attached again
  // whenever a billboard is made, as Pop does.
  if (K == FADE_IN) Billboard_SetCallback(*slot, FadeCallback, o);
  MapObject_UpdateGraphics(o);
}

// Layout 3 kinds also reset the sprite's jump offset, so that it does not carry over to the
// object's next renderer.
template <Kind K> void Delete(MapObject *o) {
  ov5_021ECFA4(o, Slot(o, LayoutOf(K)));
  if (LayoutOf(K) == 3) {
    const VEC_Vec zero = {0, 0, 0};
    MapObject_SetSpriteJumpOffset(o, &zero);
  }
}

// The state has to be saved before the billboard is deleted. The work area itself stays, and Pop
// reads the saved state from it.
template <Kind K> void Push(MapObject *o) {
  const u32 layout = LayoutOf(K);
  Billboard **slot = Slot(o, layout);
  if (*slot) ov5_021ED01C(*slot, Saved(o, layout));
  ov5_021ECFA4(o, slot);
  MapObject_SetStatusFlagOn(o, MAP_OBJ_STATUS_GRAPHICS_PAUSED);
}

// Rebuilds the billboard if the slot is empty and puts the saved state and position back. If the
// object is held back or no billboard can be made, it returns early and the paused flag stays on.
template <Kind K> void Pop(MapObject *o) {
  const u32 layout = LayoutOf(K);
  if (ov5_021EDD94(o)) return;
  Billboard **slot = Slot(o, layout);
  if (!*slot) ov5_021ECF04(o, slot);
  if (!*slot) return;
  if (K == FADE_IN) Billboard_SetCallback(*slot, FadeCallback, o);
  ov5_021ED03C(*slot, Saved(o, layout));
  ov5_021EDEB4(o, *slot);
  MapObject_SetStatusFlagOff(o, MAP_OBJ_STATUS_GRAPHICS_PAUSED);
}

// The model kinds hold an effect object.
ModelWork *M(MapObject *o) { return (ModelWork *)MapObject_GetRendererData(o); }
// A model rides its object by its graphics id's offset; an id without a
// row is a failed check, and the model then rides with none.
OverworldAnimManager *StartModel(MapObject *o, Kind k) {
  // The animated model follows its object by itself and takes no offset.
  if (k == ANIMATED_MODEL) return ov5_021F2438(o);
  const VEC_Vec *offset = MapObjectModels_OffsetOf(MapObject_GetEffectiveGraphicsID(o));
  const VEC_Vec none = {0, 0, 0};
  return ov5_021F121C(o, offset ? offset : &none);
}
template <Kind K> void ModelInit(MapObject *o) {
  MapObject_InitRendererData(o, sizeof(ModelWork));
  M(o)->effect = StartModel(o, K);
}
// The effect object is ticked and rendered through its own manager, so the renderer has nothing to
// do per draw.
void ModelDraw(MapObject *) {}
// Serves as both delete and push, since a model keeps no state to save. Clearing the pointer makes
// a second call harmless.
void ModelFinish(MapObject *o) {
  if (M(o)->effect) FieldEffectManager_FinishAnimManager(M(o)->effect);
  M(o)->effect = nullptr;
}
template <Kind K> void ModelPop(MapObject *o) {
  // The push should have emptied the slot. For the animated model a leftover effect fails the
  // check, because the next line overwrites the pointer.
  if (K == ANIMATED_MODEL && M(o)->effect) ErrorHandling_AssertFail();
  M(o)->effect = StartModel(o, K);
}

void Nothing(MapObject *) {}

}  // namespace

// The functions are listed by position as init, draw, delete, push and pop, and each is built for
// one kind, so the kind is fixed at compile time.
#define QZ_BILLBOARD_RENDERER(name, kind) \
  QZ_MACHDATA static MapObjectRendererFuncs name = {Init<kind>, Draw<kind>, Delete<kind>, Push<kind>, Pop<kind>};
QZ_BILLBOARD_RENDERER(WalkRenderer, WALK)
QZ_BILLBOARD_RENDERER(WalkRunRenderer, WALK_RUN)
QZ_BILLBOARD_RENDERER(WalkTurnRenderer, WALK_TURN)
QZ_BILLBOARD_RENDERER(WalkRunTurnRenderer, WALK_RUN_TURN)
QZ_BILLBOARD_RENDERER(SwingRenderer, SWING)
QZ_BILLBOARD_RENDERER(StillRenderer, STILL)
QZ_BILLBOARD_RENDERER(LoopRenderer, LOOP)
QZ_BILLBOARD_RENDERER(TwoSidedRenderer, TWO_SIDED)
QZ_BILLBOARD_RENDERER(IdlePauseRenderer, IDLE_PAUSE)
QZ_BILLBOARD_RENDERER(FirstAnimLoopRenderer, FIRST_ANIM_LOOP)
QZ_BILLBOARD_RENDERER(MoveStillAnimRenderer, MOVE_STILL_ANIM)
QZ_BILLBOARD_RENDERER(FacingFrameRenderer, FACING_FRAME)
QZ_BILLBOARD_RENDERER(FacingLoopRenderer, FACING_LOOP)
QZ_BILLBOARD_RENDERER(TwoStateRenderer, TWO_STATE)
QZ_BILLBOARD_RENDERER(FadeInRenderer, FADE_IN)
QZ_BILLBOARD_RENDERER(BobRenderer, BOB)
QZ_BILLBOARD_RENDERER(PlainRenderer, PLAIN)
QZ_BILLBOARD_RENDERER(RaisedPlainRenderer, RAISED_PLAIN)
#undef QZ_BILLBOARD_RENDERER
QZ_MACHDATA static MapObjectRendererFuncs ModelObjectRenderer = {ModelInit<MODEL_OBJECT>, ModelDraw, ModelFinish,
                                                                 ModelFinish, ModelPop<MODEL_OBJECT>};
QZ_MACHDATA static MapObjectRendererFuncs AnimatedModelRenderer = {ModelInit<ANIMATED_MODEL>, ModelDraw, ModelFinish,
                                                                   ModelFinish, ModelPop<ANIMATED_MODEL>};
QZ_MACHDATA MapObjectRendererFuncs gObjEventGfxDataDummy = {Nothing, Nothing, Nothing, Nothing, Nothing};

// Rows are written with an id of 0 and only the renderer filled in. The runs have to add up to
// MAP_OBJ_RENDERER_ROWS with the empty row last; WalkRenderer alone takes 128 + 32 + 8 + 4 + 2 =
// 174.
#define QZ_RENDERER_ROW(r) {0, &r}
QZ_MACHDATA MapObjectRendererTableRow gObjectEventGfxRenderersTable[MAP_OBJ_RENDERER_ROWS] = {
    QZ_RUN_128(QZ_RENDERER_ROW, WalkRenderer), QZ_RUN_32(QZ_RENDERER_ROW, WalkRenderer),
    QZ_RUN_8(QZ_RENDERER_ROW, WalkRenderer), QZ_RUN_4(QZ_RENDERER_ROW, WalkRenderer),
    QZ_RUN_2(QZ_RENDERER_ROW, WalkRenderer),
    QZ_RUN_8(QZ_RENDERER_ROW, StillRenderer), QZ_RUN_4(QZ_RENDERER_ROW, StillRenderer),
    QZ_RUN_1(QZ_RENDERER_ROW, StillRenderer),
    QZ_RUN_8(QZ_RENDERER_ROW, WalkTurnRenderer), QZ_RUN_4(QZ_RENDERER_ROW, WalkTurnRenderer),
    QZ_RUN_8(QZ_RENDERER_ROW, FirstAnimLoopRenderer), QZ_RUN_4(QZ_RENDERER_ROW, FirstAnimLoopRenderer),
    QZ_RUN_8(QZ_RENDERER_ROW, ModelObjectRenderer), QZ_RUN_1(QZ_RENDERER_ROW, ModelObjectRenderer),
    QZ_RUN_4(QZ_RENDERER_ROW, LoopRenderer), QZ_RUN_2(QZ_RENDERER_ROW, LoopRenderer),
    QZ_RUN_4(QZ_RENDERER_ROW, FacingLoopRenderer), QZ_RUN_2(QZ_RENDERER_ROW, FacingLoopRenderer),
    QZ_RUN_4(QZ_RENDERER_ROW, FacingFrameRenderer),
    QZ_RUN_2(QZ_RENDERER_ROW, BobRenderer), QZ_RUN_1(QZ_RENDERER_ROW, BobRenderer),
    QZ_RUN_2(QZ_RENDERER_ROW, RaisedPlainRenderer), QZ_RUN_1(QZ_RENDERER_ROW, RaisedPlainRenderer),
    QZ_RUN_2(QZ_RENDERER_ROW, WalkRunTurnRenderer), QZ_RUN_2(QZ_RENDERER_ROW, SwingRenderer),
    QZ_RUN_2(QZ_RENDERER_ROW, MoveStillAnimRenderer), QZ_RUN_2(QZ_RENDERER_ROW, TwoStateRenderer),
    QZ_RUN_2(QZ_RENDERER_ROW, PlainRenderer),
    QZ_RUN_1(QZ_RENDERER_ROW, WalkRunRenderer), QZ_RUN_1(QZ_RENDERER_ROW, TwoSidedRenderer),
    QZ_RUN_1(QZ_RENDERER_ROW, IdlePauseRenderer), QZ_RUN_1(QZ_RENDERER_ROW, FadeInRenderer),
    QZ_RUN_1(QZ_RENDERER_ROW, AnimatedModelRenderer), QZ_RUN_1(QZ_RENDERER_ROW, sBerryPatchRenderer),
    {MAP_OBJ_GFX_EMPTY, nullptr},
};
#undef QZ_RENDERER_ROW
QZ_ASSET(QZ_GAME_CODE, "map_object_renderer_gObjectEventGfxRenderersTable", gObjectEventGfxRenderersTable, "u32,ptr")

Billboard *ov5_021EB1A0(MapObject *o) {
  // The billboard is found from the graphics id, because the work area does not say which layout
  // it has. A wrong choice here would read other data as a pointer, so these ids must agree with
  // the renderer each one is given.
  const u32 id = MapObject_GetGraphicsID(o);
  const u32 direct[] = {0, 21, 97, 98, 263, 264};
  BOOL layout1 = FALSE;
  for (u32 d : direct) layout1 |= id == d;
  layout1 |= (id >= 176 && id <= 181) || (id >= 186 && id <= 189) || (id >= 195 && id <= 201) ||
             (id >= 210 && id <= 212) || (id >= 268 && id <= 275);
  if (layout1) return W(o)->billboard;
  // Id 100 has no billboard to offer. Ids 151 to 153 use the plain layout, with the billboard
  // first.
  if (id == 100) return nullptr;
  if (id >= 151 && id <= 153) return ((PlainWork *)MapObject_GetRendererData(o))->billboard;
  const ObjectEventGfxRenderDetails *details = ov5_021ECD04(o);
  // The low four bits of the details give the draw kind. Ids without details or with another draw
  // kind return null, so callers must test the result.
  return details && (details->details & 15) == MAP_OBJ_DRAW_KIND_BILLBOARD ? W(o)->billboard : nullptr;
}

// For objects of the animated model kind only, as the effect's work is taken to be an
// AnimatedModel. Dropping the pointer here keeps a later ModelFinish from cutting the closing
// animation short.
void ov5_021EC7F0(MapObject *o) {
  if (M(o)->effect) ov5_021F247C(M(o)->effect);
  M(o)->effect = nullptr;
}

void ov5_021EDEB4(MapObject *o, Billboard *b) {
  VEC_Vec pos;
  ov5_021ECDA0(o, &pos);
  // Moves the sprite 6 units along z from the object's position. It is applied to a local copy, so
  // it does not add up between draws.
  pos.z += 0x6000;
  Billboard_SetPos(b, &pos);
}

void ov5_021EDED8(MapObject *o, Billboard *b) {
  // Hidden wins over everything. An object still waiting for its height is also left undrawn,
  // unless its flags allow drawing without one.
  const BOOL drawn = !MapObject_CheckStatusFlag(o, MAP_OBJ_STATUS_HIDDEN) &&
                     (!MapObject_CheckStatusFlag(o, MAP_OBJ_STATUS_HEIGHT_PENDING) ||
                      MapObject_CheckStatusFlag(o, MAP_OBJ_STATUS_DRAW_WITHOUT_HEIGHT));
  Billboard_SetDrawFlag(b, drawn ? 1 : 0);
}

}  // namespace QZ_NS
