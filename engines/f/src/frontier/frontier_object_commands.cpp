// The frontier's object and sprite commands built so far: the player's
// figure, and the managed sprites: their kinds loaded from out-of-line
// lists, sprites made, shown, flipped, animated and waited for. A list is
// read inside the script member: one running past it ends the script.
#include "f/frontier_commands.h"

#include "f/battle_frontier_app.h"
#include "f/frontier_data.h"
#include "f/frontier_graphics.h"
#include "f/frontier_script.h"
#include "f/save_data.h"
#include "f/sprite.h"
#include "f/varc.h"

namespace QZ_NS {

namespace {

// MANAGED_SPRITES is the bound IndexedSprite checks, so the slots it accepts run from 0 to 7.
enum : u32 { SPRITE_ARCHIVE = 151, GRAPHICS_HEAP = 94, MANAGED_SPRITES = 8 };

FrontierGraphics *Graphics(FrontierScriptContext *ctx) { return FrontierScriptManager_GetGraphics(ctx->manager); }

// Moves to the list an offset operand names and answers the position just
// after the operand, where the script goes on; null, the script ending,
// when the list lies outside the member.
const u8 *EnterList(FrontierScriptContext *ctx) {
  // The offset is signed, so a list may lie before or after the command that names it.
  const s32 offset = (s32)FrontierScriptContext_ReadWord(ctx);
  // Taken after the operand is read and before the jump: any earlier, the script would come back
  // to the operand itself; any later, to the list.
  const u8 *back = ctx->position;
  const u8 *list = ctx->overrun ? nullptr : FrontierScriptContext_Offset(ctx, offset);
  if (!list) return nullptr;
  FrontierScriptContext_Jump(ctx, list);
  return back;
}

// Ends what EnterList began. After an overrun the position is left where it is, because the script
// is ending and must not be sent back to run on.
void LeaveList(FrontierScriptContext *ctx, const u8 *back) {
  if (!ctx->overrun) FrontierScriptContext_Jump(ctx, back);
}

// Wait callback set by FrontierScrCmd_33, which leaves the slot number in registers[0]. TRUE ends
// the wait. Missing graphics or an empty slot also ends it, so a script can't hang on a sprite
// that isn't there.
BOOL WaitForSpriteAnimation(FrontierScriptContext *ctx) {
  FrontierGraphics *g = Graphics(ctx);
  const u32 index = ctx->registers[0];
  if (!g || !ov104_0223D3A4(g, index)) return TRUE;
  Sprite *sprite = ov104_0223D370(g, index);
  return !sprite || !Sprite_IsAnimated(sprite);
}

// An index operand and the slot's sprite; none when either is missing.
Sprite *IndexedSprite(FrontierScriptContext *ctx, u16 *index) {
  *index = FrontierScriptContext_GetVar(ctx);
  FrontierGraphics *g = Graphics(ctx);
  // The slot number is tested before the lookup, so an index of 8 or more gives no sprite. The
  // index is still stored for the caller, which may use it without one.
  return g && !ctx->overrun && *index < MANAGED_SPRITES ? ov104_0223D370(g, *index) : nullptr;
}

}  // namespace

BOOL FrontierScrCmd_GetPlayerObjEventGfx(FrontierScriptContext *ctx) {
  u16 *dst = FrontierScriptContext_TryGetVarPointer(ctx);
  FrontierFieldData *data = BattleFrontier_GetFieldData(ctx->manager->owner);
  if (!dst || ctx->overrun || !data || !data->saveData) return FALSE;
  *dst = BattleFrontier_GetPlayerObjEventGfx((const TrainerInfo *)SaveData_GetTrainerInfo(data->saveData));
  return FALSE;
}

// Loads each kind named in a list that FRONTIER_LIST_END closes. One archive is opened for the
// whole list and shared by all its kinds.
BOOL FrontierScrCmd_2A(FrontierScriptContext *ctx) {
  const u8 *back = EnterList(ctx);
  FrontierGraphics *g = Graphics(ctx);
  if (!back) return FALSE;
  VARC *archive = VARC_ctor(SPRITE_ARCHIVE, GRAPHICS_HEAP);
  for (;;) {
    const u16 kind = FrontierScriptContext_GetVar(ctx);
    // The overrun test is what stops the loop when a list has no end mark before the member runs
    // out.
    if (ctx->overrun || kind == FRONTIER_LIST_END) break;
    if (!g) continue;
    ov104_0223D768(g->spriteSystem, g->spriteManager, archive, g->paletteData, kind);
    ov104_0223D29C(g, kind);
  }
  // Both ways out of the loop are breaks, so the archive is closed after an overrun too.
  if (archive) VARC_dtor(archive);
  LeaveList(ctx, back);
  return FALSE;
}

BOOL FrontierScrCmd_2B(FrontierScriptContext *ctx) {
  const u16 kind = FrontierScriptContext_GetVar(ctx);
  FrontierGraphics *g = Graphics(ctx);
  if (ctx->overrun || !g) return FALSE;
  ov104_0223D7EC(g->spriteManager, kind);
  ov104_0223D2CC(g, kind);
  return FALSE;
}

// Each list entry is a kind, x, y and visibility read as variable operands, then two plain bytes:
// the animating flag and the slot. A kind of FRONTIER_LIST_END ends the list.
BOOL FrontierScrCmd_2C(FrontierScriptContext *ctx) {
  const u8 *back = EnterList(ctx);
  FrontierGraphics *g = Graphics(ctx);
  if (!back) return FALSE;
  for (;;) {
    const u16 kind = FrontierScriptContext_GetVar(ctx);
    if (ctx->overrun || kind == FRONTIER_LIST_END) break;
    // The reads must stay in this order, since each one moves the script position on to the next
    // operand.
    const u16 x = FrontierScriptContext_GetVar(ctx), y = FrontierScriptContext_GetVar(ctx);
    const u16 visible = FrontierScriptContext_GetVar(ctx);
    const u8 animating = FrontierScriptContext_ReadByte(ctx), index = FrontierScriptContext_ReadByte(ctx);
    // After an overrun this goes back to the top, where the same flag breaks the loop before a
    // half-read entry is used.
    if (ctx->overrun || !g) continue;
    if (Sprite *sprite = ov104_0223D2FC(g, index, kind)) {
      // Positions are fixed point with 12 fraction bits. The s16 cast keeps coordinates left of or
      // above the origin negative: 0xFFF0 is -16 and becomes -65536, where without the cast it
      // would be 65520 pixels.
      const VEC_Vec position = {(s32)(s16)x << 12, (s32)(s16)y << 12, 0};
      Sprite_SetPosition(sprite, &position);
      Sprite_SetDrawFlag(sprite, (u8)visible);
    }
    ov104_0223D378(g, index, animating);
  }
  LeaveList(ctx, back);
  return FALSE;
}

BOOL FrontierScrCmd_2D(FrontierScriptContext *ctx) {
  const u16 index = FrontierScriptContext_GetVar(ctx);
  if (FrontierGraphics *g = Graphics(ctx); g && !ctx->overrun) ov104_0223D348(g, index);
  return FALSE;
}

// The visibility byte is read even when the slot has no sprite, so that the script goes on at the
// next command. The overrun flag is tested again because that second read can fail after the first
// succeeded.
BOOL FrontierScrCmd_2E(FrontierScriptContext *ctx) {
  u16 index;
  Sprite *sprite = IndexedSprite(ctx, &index);
  const u8 visible = FrontierScriptContext_ReadByte(ctx);
  if (sprite && !ctx->overrun) Sprite_SetDrawFlag(sprite, visible);
  return FALSE;
}

// Sets flip mode 1 outright and doesn't toggle it, so running it twice leaves the sprite as it was
// after the first.
BOOL FrontierScrCmd_2F(FrontierScriptContext *ctx) {
  u16 index;
  if (Sprite *sprite = IndexedSprite(ctx, &index)) Sprite_SetFlipMode(sprite, 1);
  return FALSE;
}

BOOL FrontierScrCmd_30(FrontierScriptContext *ctx) {
  u16 index;
  Sprite *sprite = IndexedSprite(ctx, &index);
  const u16 translucent = FrontierScriptContext_GetVar(ctx);
  if (sprite && !ctx->overrun) Sprite_SetExplicitOAMMode(sprite, translucent ? 1 : 0);
  return FALSE;
}

// Picks an animation and sets the slot's animating flag, which FrontierScrCmd_32 clears. The flag
// is set even when the slot holds no sprite.
BOOL FrontierScrCmd_31(FrontierScriptContext *ctx) {
  u16 index;
  Sprite *sprite = IndexedSprite(ctx, &index);
  const u16 animation = FrontierScriptContext_GetVar(ctx);
  FrontierGraphics *g = Graphics(ctx);
  if (ctx->overrun || !g) return FALSE;
  if (sprite) Sprite_SetAnim(sprite, animation);
  ov104_0223D378(g, index, 1);
  return FALSE;
}

BOOL FrontierScrCmd_32(FrontierScriptContext *ctx) {
  const u16 index = FrontierScriptContext_GetVar(ctx);
  if (FrontierGraphics *g = Graphics(ctx); g && !ctx->overrun) ov104_0223D378(g, index, 0);
  return FALSE;
}

BOOL FrontierScrCmd_33(FrontierScriptContext *ctx) {
  const u16 index = FrontierScriptContext_GetVar(ctx);
  if (ctx->overrun) return FALSE;
  // Stored before the pause because WaitForSpriteAnimation has no operand of its own; whatever the
  // script kept in register 0 is lost.
  ctx->registers[0] = index;
  FrontierScriptContext_Pause(ctx, WaitForSpriteAnimation);
  return TRUE;
}

}  // namespace QZ_NS
