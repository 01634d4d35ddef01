// The creature index's shared graphics: layers, window, sprite list and
// collections, text sprites, creature sprites, the species label, the touch
// cursor's pulse and glide, stepped blends and the archive's readers.
#include "f/voskzuv_graphics.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "gfd/gfd_vram.h"
#include "gx/gx_g2.h"

#include "f/bg_config.h"
#include "f/font.h"
#include "f/font_oam.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/screen_data.h"
#include "f/services.h"
#include "f/software_sprite.h"
#include "f/sprite.h"
#include "f/sprite_transfer.h"
#include "f/sys_task.h"
#include "f/varc.h"
#include "f/voskel_traits.h"
#include "f/voskel_sprite.h"
#include "f/voskel_sprite_data.h"
#include "f/voskzuv_text.h"

namespace QZ_NS {

// Main layers 1, 2, 3 and sub layers 5, 6, 7 (the last affine).
QZ_MACHDATA static BgTemplate sVoskzuvLayers[6];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_graphics_sVoskzuvLayers", sVoskzuvLayers, "s32*2,u32*2,u8*8,u32")

namespace {

// Ids share the four resource collections, so the label's 3000 and the cursor's 12000 must differ
// from the ids other pages load. OBJ_PLANE and BACKDROP are bits of the display hardware's plane
// mask.
enum : u32 {
  SPRITES = 128,
  COLLECTION_ENTRIES = 32,
  TEXT_SPRITES = 16,
  TEXT_FONT = FONT_SUBSCREEN,
  CREATURE_CHARS = 0x8000,
  CREATURE_PALETTES = 128,
  LABEL_ID = 3000,
  CURSOR_ID = 12000,
  GLIDE_STEPS = 3,
  BACKDROP = 0x20,
  OBJ_PLANE = 0x10,
};

// Positions handed to sprites use 12 fraction bits, so a pixel count is multiplied by 4096 first.
constexpr FX_fx32 FX32_ONE = 4096;
// Touch-screen rows start below the upper screen's.
constexpr s32 TOUCH_Y = 192, PULSE_CYCLE = 64;

// One set of archive members behind a sprite. A single id serves all four because each kind of
// resource is kept in its own collection.
struct Members {
  u32 chars, palette, cells, anims, id, vramType;
};
constexpr Members kLabel = {78, 3, 76, 77, LABEL_ID, G2D_VRAM_TYPE_2DMAIN};
constexpr Members kCursor = {119, 21, 120, 118, CURSOR_ID, G2D_VRAM_TYPE_2DSUB};

// value = start + delta x step / steps, in 12-bit fixed point, rounded down.
s32 Along(s32 start, s32 delta, s32 step, s32 steps) {
  // Zero steps means there is nothing to blend, so the end value comes back at once and the
  // division below is never reached with zero.
  if (steps == 0) return start + delta;
  // The product is widened to 64 bits because delta times 4096 times step can pass the 32-bit
  // range.
  const s64 scaled = (s64)delta * FX32_ONE * step / steps;
  // Integer division rounds toward zero, so a negative value with a remainder is lowered by one.
  // With delta -10 over 3 steps, step 1 scales to -13653, which divides to -3 and becomes -4; step
  // 2 gives -7, and step 3 is exact at -10.
  const s64 floored = scaled >= 0 || scaled % FX32_ONE == 0 ? scaled / FX32_ONE : scaled / FX32_ONE - 1;
  return start + (s32)floored;
}

// The four members of a label or the cursor under one id.
void LoadResources(SpriteResource **r, SpriteResourceCollection *const *collections, VARC *varc, const Members &m,
                   u32 heapId) {
  // The order here is the order of the collections and of the resource array: characters, palette,
  // cells, animations.
  const u32 members[4] = {m.chars, m.palette, m.cells, m.anims}, ids[4] = {m.id, m.id, m.id, m.id};
  VoskzuvGraphics_LoadSpriteResources(r, collections, varc, members, ids, 1, m.vramType, heapId);
}

// Builds a label or cursor sprite. The caller's priority goes into the header as the background
// priority while the sprite's own priority stays 0; AddSprite further down does the opposite.
Sprite *NewSprite(SpriteList *list, SpriteResourceCollection *const *c, const Members &m, s32 x, s32 y, u32 screen,
                  u32 bgPriority, u32 heapId) {
  SpriteResourcesHeader header;
  // The resources are looked up by id in the collections, so LoadResources must have run for the
  // same members first. The two remaining resource kinds are not used and get -1 and null.
  SpriteResourcesHeader_Init(&header, (s32)m.id, (s32)m.id, (s32)m.id, (s32)m.id, -1, -1, FALSE, (s32)bgPriority,
                             c[0], c[1], c[2], c[3], nullptr, nullptr);
  const SpriteSetup setup = {list, &header, {x * FX32_ONE, y * FX32_ONE, 0}, 0, screen, (s32)heapId};
  Sprite *s = SpriteList_Add(&setup);
  // The null is still returned after the assertion, which is why callers test the sprite before
  // using it.
  if (!s) ErrorHandling_AssertFail();
  return s;
}

// Places the four corner sprites around a rectangle given in touch-screen pixels. It doesn't
// change the cursor's stored position or size, so PulseTask can draw a larger frame without the
// growth adding up.
void SetCursorSpritePos(VoskzuvCursor *c, s32 x, s32 y, s32 width, s32 height) {
  for (u32 i = 0; i < 4; i++) {
    if (!c->corners[i]) continue;
    s32 cx, cy;
    VoskzuvPanel_GetCursorCornerPos(i, x, y, width, height, &cx, &cy);
    // Both screens share one sprite coordinate space, so a corner at touch row 20 is placed at row
    // 212.
    const VEC_Vec at = {cx * FX32_ONE, (cy + TOUCH_Y) * FX32_ONE, 0};
    Sprite_SetPosition(c->corners[i], &at);
  }
}

// Redraws the cursor from its stored rectangle on each run. MoveTask only changes that rectangle,
// so a glide becomes visible through this task.
void PulseTask(SysTask *, void *param) {
  VoskzuvCursor *c = (VoskzuvCursor *)param;
  // With a fixed size the counter stands still and the frame is drawn at exactly the stored size.
  if (c->fixedSize) {
    SetCursorSpritePos(c, c->x, c->y, c->width, c->height);
    return;
  }
  c->pulseCounter = (c->pulseCounter + 1) % PULSE_CYCLE;
  // Folds the counter into a rise and fall: 0 to 31 climbs, then 32 gives 31 again and 63 gives 0,
  // so the wrap to 0 causes no jump.
  const s32 t = c->pulseCounter >= PULSE_CYCLE / 2 ? PULSE_CYCLE - 1 - c->pulseCounter : c->pulseCounter;
  // The growth runs from 0 to 3 pixels. At counter 40 the folded value is 23, which adds 2 pixels
  // to width and height.
  const s32 grow = t / 8;
  SetCursorSpritePos(c, c->x, c->y, c->width + grow, c->height + grow);
}

// Advances a glide started by VoskzuvGraphics_TransformCursor and does nothing while none is
// active.
void MoveTask(SysTask *, void *param) {
  VoskzuvCursorMove *m = (VoskzuvCursorMove *)param;
  if (!m->active) return;
  // Position and size are set up with the same number of steps, so they end together and the
  // result of the first is enough.
  const BOOL done = VoskzuvGraphics_TakeTransformStep(&m->position);
  VoskzuvGraphics_TakeTransformStep(&m->size);
  m->cursor->x = m->position.currentA, m->cursor->y = m->position.currentB;
  m->cursor->width = m->size.currentA, m->cursor->height = m->size.currentB;
  // Cleared only after the last values were copied, so the cursor rests exactly on its goal.
  if (done) m->active = 0;
}

void InitLayer(BgConfig *config, u8 layer, const BgTemplate *tmpl, u8 kind, u32 clearBytes, u32 heapId) {
  Bg_InitFromTemplate(config, layer, tmpl, kind);
  // Clears the start of the layer's tile memory by the size of one tile: 32 bytes for a 16-colour
  // tile, 64 for a 256-colour one.
  Bg_ClearTilesRange(layer, clearBytes, 0, heapId);
  Bg_ClearTilemap(config, layer);
}

}  // namespace

// ---------------------------------------------------------------- lifetime

void VoskzuvGraphics_Init(VoskzuvGraphicData *g, u32 heapId) {
  // The null pointers and zero counters set here are what the later checks rely on, such as the
  // creature slots, the glide's active flag and the tests in VoskzuvGraphics_Free.
  std::memset(g, 0, sizeof *g);
  g->archive = VARC_ctor(VOSKZUV_GRAPHICS_ARCHIVE, heapId);
  g->bgConfig = BgConfig_New(heapId);
  const GraphicsModes modes = {1, 0, 1, 1};
  SetAllGraphicsModes(&modes);
  InitLayer(g->bgConfig, 1, &sVoskzuvLayers[0], BG_KIND_TEXT, 32, heapId);
  InitLayer(g->bgConfig, 2, &sVoskzuvLayers[1], BG_KIND_TEXT, 32, heapId);
  // Layer 0 has no template, so its priority and visibility are set by hand. On the main screen
  // this is the layer that can carry the 3D picture, and the creature sprites below take their
  // memory from textures.
  Bg_SetPriority(0, 2);
  Bg_ToggleLayer(0, 1);
  InitLayer(g->bgConfig, 3, &sVoskzuvLayers[2], BG_KIND_TEXT, 32, heapId);
  InitLayer(g->bgConfig, 5, &sVoskzuvLayers[3], BG_KIND_TEXT, 32, heapId);
  InitLayer(g->bgConfig, 6, &sVoskzuvLayers[4], BG_KIND_TEXT, 32, heapId);
  // Affine layers use 256-colour tiles, hence 64 bytes for the one cleared tile instead of 32.
  InitLayer(g->bgConfig, 7, &sVoskzuvLayers[5], BG_KIND_AFFINE, 64, heapId);
  Window_Init(&g->window);
  // A single window covers the full 32 by 32 tile map of layer 1, and pages print their
  // upper-screen text into it.
  Window_Add(g->bgConfig, &g->window, 1, 0, 0, 32, 32, 0, 0);
  Window_FillTilemap(&g->window, 0);
  Window_CopyToVRAM(&g->window);

  g->spriteList = SpriteList_InitRendering(SPRITES, &g->renderer, heapId);
  // The index doubles as the resource kind: 0 characters, 1 palettes, 2 cells, 3 animations. Code
  // that passes these collections on relies on that order.
  for (u32 kind = 0; kind < 4; kind++) g->resources[kind] = SpriteResourceCollection_New(COLLECTION_ENTRIES, kind, heapId);
  GXLayers_EngineAToggleLayers(OBJ_PLANE, 1);
  GXLayers_EngineBToggleLayers(OBJ_PLANE, 1);
  // The text manager is built on the sprite list and the layer configuration, so both must exist
  // by now.
  g->textManager = VoskzuvTextManager_New(g->spriteList, g->bgConfig, TEXT_SPRITES, heapId);
  Font_InitManager(TEXT_FONT, heapId);

  g->spriteManager = VoskelSpriteManager_New(heapId);
  if (g->spriteManager) {
    // One block of texture memory and one of palette memory are reserved for all creature sprites,
    // and the manager is told where they lie before a sprite is created.
    const GfdTexKey tex = QVS_GfdAllocTexVram(CREATURE_CHARS, FALSE, 0);
    const GfdPlttKey pltt = QVS_GfdAllocPlttVram(CREATURE_PALETTES, FALSE, 0);
    VoskelSpriteManager_SetCharBaseAddrAndSize(g->spriteManager, QVS_GfdGetTexKeyAddr(tex), QVS_GfdGetTexKeySize(tex));
    VoskelSpriteManager_SetPlttBaseAddrAndSize(g->spriteManager, QVS_GfdGetPlttKeyAddr(pltt), CREATURE_PALETTES);
  }
  const SoftwareSpriteManagerTemplate software = {4, 4, 4, heapId};
  g->softwareSprites = SoftwareSpriteManager_New(&software);

  // The label's resources have to be in the collections before its sprites are made, because the
  // sprites find them by id. The cursor below follows the same order.
  VoskzuvGraphics_InitSpeciesLabelGraphics(&g->label, g->resources, heapId, g->archive);
  VoskzuvGraphics_NewSpeciesLabel(&g->label, g->spriteList, g->resources, heapId, 0);

  LoadResources(g->cursor.resources, g->resources, g->archive, kCursor, heapId);
  for (u32 i = 0; i < 4; i++) {
    // The position is only a starting value; PulseTask moves the corners to the cursor's
    // rectangle.
    g->cursor.corners[i] = NewSprite(g->spriteList, g->resources, kCursor, 100, 100 + TOUCH_Y, G2D_VRAM_TYPE_2DSUB,
                                     0, heapId);
    if (g->cursor.corners[i]) {
      // The animation number picks the picture for this corner and matches the corner index passed
      // to VoskzuvPanel_GetCursorCornerPos.
      Sprite_SetAnim(g->cursor.corners[i], i);
      // The corners stay hidden until VoskzuvGraphics_SetDrawCursor shows them.
      Sprite_SetDrawFlag(g->cursor.corners[i], FALSE);
    }
  }
  // MoveTask writes through this pointer, so it is set before the task starts.
  g->cursorMove.cursor = &g->cursor;
  g->pulseTask = SysTask_Start(PulseTask, &g->cursor, 1);
  g->moveTask = SysTask_Start(MoveTask, &g->cursorMove, 0);
}

// Tears down users before what they use: sprites before their resources, resources before the
// collections, and tilemap buffers before the layer configuration that holds them.
void VoskzuvGraphics_Free(VoskzuvGraphicData *g) {
  VoskzuvGraphics_FreeSpeciesLabel(&g->label);
  VoskzuvGraphics_FreeSpeciesLabelGraphics(&g->label, g->resources);
  // Both tasks touch the cursor, so they are stopped before its corner sprites are deleted.
  if (g->pulseTask) SysTask_Done(g->pulseTask);
  if (g->moveTask) SysTask_Done(g->moveTask);
  for (Sprite *&corner : g->cursor.corners)
    if (corner) Sprite_Delete(corner), corner = nullptr;
  // Safe in this order only because the corners that draw with these resources are already gone.
  VoskzuvGraphics_FreeSpriteResources(g->cursor.resources, g->resources);
  Window_Remove(&g->window);
  if (g->bgConfig) {
    for (u8 layer : {1, 2, 3, 5, 7, 6}) Bg_FreeTilemapBuffer(g->bgConfig, layer);
    Heap_Free(g->bgConfig);
  }
  if (g->spriteList) SpriteList_Delete(g->spriteList);
  for (SpriteResourceCollection *c : g->resources)
    if (c) SpriteResourceCollection_Delete(c);
  VoskzuvTextManager_Free(g->textManager);
  Font_Free(TEXT_FONT);
  for (VoskelSprite *s : g->creatureSprites)
    if (s) VoskelSprite_Delete(s);
  if (g->spriteManager) VoskelSpriteManager_Free(g->spriteManager);
  if (g->softwareSprites) SoftwareSpriteManager_Free(g->softwareSprites);
  if (g->archive) VARC_dtor(g->archive);
  // Leaves no stale pointers, so later calls that test for null, such as the two update functions
  // below, skip the freed managers.
  std::memset(g, 0, sizeof *g);
}

// Draws the current state of the three sprite systems. Each is skipped when its manager is null,
// which also covers the time after VoskzuvGraphics_Free.
void VoskelGraphics_UpdateSprites(VoskzuvGraphicData *g) {
  if (g->spriteList) SpriteList_Update(g->spriteList);
  if (g->spriteManager) VoskelSpriteManager_DrawSprites(g->spriteManager);
  if (g->softwareSprites) SoftwareSpriteManager_DrawVisible(g->softwareSprites);
}

// Carries out the layer copies that pages have only scheduled, such as the height page's tilemap
// transfer, and the creature sprites' pending character and palette updates. Without this call
// they do not reach video memory.
void VoskelGraphics_UpdateCharAndPltt(VoskzuvGraphicData *g) {
  if (g->bgConfig) Bg_RunScheduledUpdates(g->bgConfig);
  if (g->spriteManager) VoskelSpriteManager_UpdateCharAndPltt(g->spriteManager);
}

// ---------------------------------------------------------------- creature sprites

void VoskzuvGraphics_LoadVoskelSprite(VoskzuvGraphicData *g, u32 species, s32 gender, u32 facing, u32 shiny, u32 form,
                                      u32 personality, s32 x, s32 y, u32 slot) {
  // A slot outside the array would write past it, so it is refused before anything is touched.
  if (slot >= VOSKZUV_CREATURE_SPRITES || !g->spriteManager) {
    ErrorHandling_AssertFail();
    return;
  }
  // The slot's old sprite is deleted first, which lets the manager reuse its place and keeps the
  // pointer from being lost.
  if (g->creatureSprites[slot]) VoskelSprite_Delete(g->creatureSprites[slot]), g->creatureSprites[slot] = nullptr;
  // A gender of -1 means the caller has none, and one is derived from the species with personality
  // 0, not with the personality passed in.
  const u8 sex = gender == -1 ? (u8)Voskel_GetGenderOf((u16)species, 0) : (u8)gender;
  VoskelSpriteTemplate t;
  BuildVoskelSpriteTemplate(&t, (u16)species, sex, (u8)facing, (u8)shiny, (u8)form, personality);
  // Only facing 0 is shifted by the species' own vertical offset; for other facings y is used as
  // given.
  if (facing == 0) y += LoadVoskelSpriteYOffset((u16)species, sex, (u8)facing, (u8)form, personality);
  g->creatureSprites[slot] = VoskelSpriteManager_CreateSprite(g->spriteManager, &t, x, y, 0, 0, nullptr, nullptr);
}

// Null means either an empty slot or one out of range, so callers need just one test.
VoskelSprite *VoskzuvGraphics_GetVoskelSprite(VoskzuvGraphicData *g, u32 slot) {
  return slot < VOSKZUV_CREATURE_SPRITES ? g->creatureSprites[slot] : nullptr;
}

void VoskzuvGraphics_SetVoskelSpriteHide(VoskzuvGraphicData *g, s32 flag, u32 slot) {
  VoskelSprite *s = VoskzuvGraphics_GetVoskelSprite(g, slot);
  // The flag says whether to show, while the attribute says whether to hide, so the value is
  // turned round. Only exactly 1 shows the sprite; 0, 2 or any other value hides it.
  if (s) VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_HIDE, flag == 1 ? 0 : 1);
}

void VoskzuvGraphics_SetVoskelCharHide(VoskzuvGraphicData *g, s32 flag) { VoskzuvGraphics_SetVoskelSpriteHide(g, flag, 0); }

// Sets the position as given. The vertical offset that VoskzuvGraphics_LoadVoskelSprite adds for
// facing 0 is not applied again, so a caller that wants it must include it.
void VoskelGraphics_SetSpriteCenterXY(VoskzuvGraphicData *g, s32 x, s32 y, u32 slot) {
  VoskelSprite *s = VoskzuvGraphics_GetVoskelSprite(g, slot);
  if (!s) return;
  VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_X, x);
  VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_Y, y);
}

void VoskelGraphics_SetCharCenterXY(VoskzuvGraphicData *g, s32 x, s32 y) { VoskelGraphics_SetSpriteCenterXY(g, x, y, 0); }

// ---------------------------------------------------------------- species label

void VoskzuvGraphics_InitSpeciesLabelGraphics(VoskzuvSpeciesLabel *label, SpriteResourceCollection *const *collections,
                                              u32 heapId, VARC *archive) {
  LoadResources(label->resources, collections, archive, kLabel, heapId);
}

// Creates the two label sprites hidden at the origin; callers fetch them with the getters below to
// place them. The label's resources must be loaded already.
void VoskzuvGraphics_NewSpeciesLabel(VoskzuvSpeciesLabel *label, SpriteList *list,
                                     SpriteResourceCollection *const *collections, u32 heapId, u32 priority) {
  label->nameTag = NewSprite(list, collections, kLabel, 0, 0, G2D_VRAM_TYPE_2DMAIN, priority, heapId);
  label->caughtIcon = NewSprite(list, collections, kLabel, 0, 0, G2D_VRAM_TYPE_2DMAIN, priority, heapId);
  // An explicit priority of 1 is given to the name tag alone, and the icon keeps the default it
  // was created with.
  if (label->nameTag) Sprite_SetExplicitPriority(label->nameTag, 1), Sprite_SetDrawFlag(label->nameTag, FALSE);
  if (label->caughtIcon) Sprite_SetAnim(label->caughtIcon, 1), Sprite_SetDrawFlag(label->caughtIcon, FALSE);
  // The old text pointer is dropped without being freed, so a label that still owns text has to go
  // through VoskzuvGraphics_FreeSpeciesLabel first.
  label->text = nullptr;
  label->lastSpecies = label->lastNumbering = 0;
}

// Keeps the label's text for as long as species and numbering stay the same, so repeated calls
// don't build the text again.
void VoskzuvGraphics_UpdateSpeciesLabel(VoskzuvSpeciesLabel *label, const VoskzuvTextSetup *setup, u32 charSize,
                                        s32 species, s32 numbering) {
  // Setup and character size are not compared. To get new text for the same species after changing
  // only those, the old text must be freed first.
  if (label->text && species == label->lastSpecies && numbering == label->lastNumbering) {
    // The kept text may have been hidden by VoskzuvGraphics_SetSpeciesLabelDraw, so it is shown
    // again.
    FontOAM_SetDrawFlag(label->text->fontOAM, TRUE);
    return;
  }
  label->lastSpecies = species, label->lastNumbering = numbering;
  // Freed before the new text is made, so the two never hold sprite memory at the same time.
  if (label->text) VoskzuvTextManager_FreeTextData(label->text), label->text = nullptr;
  // A character size of 0 leaves the size to the text manager; any other value is passed on as the
  // size to use.
  label->text = charSize ? VoskzuvTextManager_NextTextDataNew(setup, charSize) : VoskzuvTextManager_NextTextData(setup);
}

void VoskzuvGraphics_SetSpeciesLabelDraw(VoskzuvSpeciesLabel *label, u32 flag) {
  if (label->nameTag) Sprite_SetDrawFlag(label->nameTag, (u8)flag);
  if (label->caughtIcon) Sprite_SetDrawFlag(label->caughtIcon, (u8)flag);
  if (label->text) FontOAM_SetDrawFlag(label->text->fontOAM, (u8)flag);
}

// Frees the text and both sprites and clears the pointers, so a second call does nothing. It must
// come before VoskzuvGraphics_FreeSpeciesLabelGraphics, whose resources these sprites draw with.
void VoskzuvGraphics_FreeSpeciesLabel(VoskzuvSpeciesLabel *label) {
  if (label->text) VoskzuvTextManager_FreeTextData(label->text), label->text = nullptr;
  if (label->nameTag) Sprite_Delete(label->nameTag), label->nameTag = nullptr;
  if (label->caughtIcon) Sprite_Delete(label->caughtIcon), label->caughtIcon = nullptr;
}

void VoskzuvGraphics_FreeSpeciesLabelGraphics(VoskzuvSpeciesLabel *label, SpriteResourceCollection *const *collections) {
  VoskzuvGraphics_FreeSpriteResources(label->resources, collections);
}

// Asserts when the sprite is missing but still returns the null pointer.
Sprite *VoskzuvGraphics_GetNameTag(VoskzuvGraphicData *g) {
  if (!g->label.nameTag) ErrorHandling_AssertFail();
  return g->label.nameTag;
}

Sprite *VoskzuvGraphics_GetCaughtIcon(VoskzuvGraphicData *g) {
  if (!g->label.caughtIcon) ErrorHandling_AssertFail();
  return g->label.caughtIcon;
}

// The index follows the loading order: 0 characters, 1 palette, 2 cells, 3 animations.
SpriteResource *VoskzuvGraphics_GetSpeciesLabelSpriteResource(VoskzuvGraphicData *g, u32 index) {
  if (index > 3) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  return g->label.resources[index];
}

void VoskzuvGraphics_UpdateVoskzuvSpeciesLabel(VoskzuvGraphicData *g, const VoskzuvTextSetup *setup, u32 charSize,
                                               s32 species, s32 numbering) {
  VoskzuvGraphics_UpdateSpeciesLabel(&g->label, setup, charSize, species, numbering);
}

void VoskzuvGraphics_SetVoskzuvSpeciesLabelDraw(VoskzuvGraphicData *g, u32 flag) {
  VoskzuvGraphics_SetSpeciesLabelDraw(&g->label, flag);
}

// Applies one object mode to every part of the label, so that sprites and text blend alike, for
// example when a page makes them translucent for a fade.
void VoskzuvGraphics_SetSpeciesLabelGXOamMode(VoskzuvGraphicData *g, u32 mode) {
  VoskzuvSpeciesLabel *label = &g->label;
  if (label->nameTag) Sprite_SetExplicitOAMMode(label->nameTag, mode);
  if (label->caughtIcon) Sprite_SetExplicitOAMMode(label->caughtIcon, mode);
  if (label->text && label->text->fontOAM) FontOAM_SetExplicitOAMMode(label->text->fontOAM, mode);
}

void VoskzuvGraphics_SetSpeciesLabelPriority(VoskzuvGraphicData *g, u32 priority) {
  VoskzuvSpeciesLabel *label = &g->label;
  if (label->nameTag) Sprite_SetExplicitPriority(label->nameTag, (u8)priority);
  if (label->caughtIcon) Sprite_SetExplicitPriority(label->caughtIcon, (u8)priority);
  if (label->text && label->text->fontOAM) FontOAM_SetExplicitPriority(label->text->fontOAM, (u8)priority);
}

// ---------------------------------------------------------------- cursor

void VoskzuvGraphics_SetCursorPosAndSize(VoskzuvGraphicData *g, s32 x, s32 y, s32 width, s32 height) {
  // Jumps without a glide. The new rectangle is also recorded as the last goal, so a following
  // VoskzuvGraphics_TransformCursor to the same place returns at once.
  g->cursor.x = x, g->cursor.y = y, g->cursor.width = width, g->cursor.height = height;
  g->cursorMove.lastX = x, g->cursorMove.lastY = y, g->cursorMove.lastWidth = width, g->cursorMove.lastHeight = height;
  // Stops a glide under way, which would otherwise overwrite the new position on the next run of
  // MoveTask.
  g->cursorMove.active = 0;
  SetCursorSpritePos(&g->cursor, x, y, width, height);
}

// Starts a glide to a new rectangle, which MoveTask then carries out over four runs. From x 10 to
// 40 they give 10, 20, 30 and 40, the first repeating the start.
void VoskzuvGraphics_TransformCursor(VoskzuvGraphicData *g, s32 x, s32 y, s32 width, s32 height) {
  VoskzuvCursorMove *m = &g->cursorMove;
  // Compares with the last goal, not with the current position, so calling this again during a
  // glide doesn't restart it.
  if (x == m->lastX && y == m->lastY && width == m->lastWidth && height == m->lastHeight) return;
  // Starts from where the cursor is now, so a new goal in mid-glide continues from that point
  // without a jump.
  VoskzuvGraphics_InitTransformation(&m->position, g->cursor.x, x, g->cursor.y, y, GLIDE_STEPS);
  VoskzuvGraphics_InitTransformation(&m->size, g->cursor.width, width, g->cursor.height, height, GLIDE_STEPS);
  m->lastX = x, m->lastY = y, m->lastWidth = width, m->lastHeight = height;
  m->active = 1;
}

void VoskzuvGraphics_GoToCurrentButton(const VoskzuvPanel *panel, VoskzuvGraphicData *g) {
  s32 x, y, w, h;
  VoskzuvPanel_GetCurrentButtonXY(panel, &x, &y);
  VoskzuvPanel_GetCurrentButtonWidthHeight(panel, &w, &h);
  VoskzuvGraphics_SetCursorPosAndSize(g, x, y, w, h);
}

void VoskzuvGraphics_CurrentButtonTransformation(const VoskzuvPanel *panel, VoskzuvGraphicData *g) {
  s32 x, y, w, h;
  VoskzuvPanel_GetCurrentButtonXY(panel, &x, &y);
  VoskzuvPanel_GetCurrentButtonWidthHeight(panel, &w, &h);
  VoskzuvGraphics_TransformCursor(g, x, y, w, h);
}

void VoskzuvGraphics_SetDrawCursor(VoskzuvCursor *cursor, u32 flag) {
  for (Sprite *corner : cursor->corners)
    if (corner) Sprite_SetDrawFlag(corner, (u8)flag);
}

// The first corner answers for all four, since VoskzuvGraphics_SetDrawCursor gives them the same
// flag.
BOOL VoskzuvGraphics_GetDrawCursor(const VoskzuvCursor *cursor) {
  return cursor->corners[0] ? Sprite_GetDrawFlag(cursor->corners[0]) : FALSE;
}

void VoskzuvGraphics_SetStaticCursorSize(VoskzuvCursor *cursor, s32 flag) {
  cursor->fixedSize = flag;
  // Releasing the fixed size restarts the pulse at its smallest, so the frame grows from the size
  // it had.
  if (!flag) cursor->pulseCounter = 0;
}

// Stores the start values and the differences, so each step is worked out from the start and
// rounding errors don't add up.
void VoskzuvGraphics_InitTransformation(VoskzuvTransformation *t, s32 startA, s32 endA, s32 startB, s32 endB,
                                        s32 steps) {
  *t = {startA, startB, startA, startB, endA - startA, endB - startB, 0, steps};
}

// Computes the values for the current step, then advances, and returns TRUE on the call that
// reaches the end. That takes steps + 1 calls, or one call when steps is 0.
BOOL VoskzuvGraphics_TakeTransformStep(VoskzuvTransformation *t) {
  t->currentA = Along(t->startA, t->deltaA, t->step, t->steps);
  t->currentB = Along(t->startB, t->deltaB, t->step, t->steps);
  if (++t->step > t->steps) {
    // Holding the counter at the last step makes further calls repeat the end values and return
    // TRUE again.
    t->step = t->steps;
    return TRUE;
  }
  return FALSE;
}

// ---------------------------------------------------------------- blends

void VoskzuvGraphics_InitBlendTransition(VoskzuvBlendTransition *b, s32 steps, s32 brightnessStart, s32 brightnessEnd,
                                         s32 blendStart, s32 blendEnd, u32 firstPlanes, u32 secondPlanes, u32 screen) {
  *b = {(s32)screen,    (s32)firstPlanes, (s32)(secondPlanes | BACKDROP), brightnessStart, brightnessEnd - brightnessStart,
        blendStart,     blendEnd - blendStart, steps % 256, 0};
}

// The step counts past the last one, so a new transition is never complete, even with 0 steps,
// until at least one step has been taken.
BOOL VoskzuvGraphics_BlendTransitionComplete(const VoskzuvBlendTransition *b) { return b->step > b->steps; }

// Writes one step to the blend registers and reports whether it was the last. With steps 1 the
// first call shows the start values and returns FALSE, and the second shows the end values and
// returns TRUE.
BOOL VoskzuvGraphics_TakeBlendTransitionStep(VoskzuvBlendTransition *b) {
  // A finished transition leaves the registers alone, so other code may set them afterwards.
  if (VoskzuvGraphics_BlendTransitionComplete(b)) return TRUE;
  const s32 blend = Along(b->blendStart, b->blendDelta, b->step, b->steps);
  const s32 brightness = Along(b->brightnessStart, b->brightnessDelta, b->step, b->steps);
  if (b->screen == 0)
    G2_SetBlendBrightnessExt((u32)b->firstPlanes, (u32)b->secondPlanes, (u32)blend, 0, brightness);
  else
    G2S_SetBlendBrightnessExt((u32)b->firstPlanes, (u32)b->secondPlanes, (u32)blend, 0, brightness);
  b->step++;
  return VoskzuvGraphics_BlendTransitionComplete(b);
}

// Gives the brightness for the stored step, which is the next to be applied, held at the end value
// once complete. From -16 to 0 in 4 steps, after one step call this returns -12 while the screen
// still shows -16.
s32 VoskzuvGraphics_BlendScreen(const VoskzuvBlendTransition *b) {
  const s32 step = b->step > b->steps ? b->steps : b->step;
  return Along(b->brightnessStart, b->brightnessDelta, step, b->steps);
}

// The same reading for the blend weight.
s32 VoskzuvGraphics_BlendSprites(const VoskzuvBlendTransition *b) {
  const s32 step = b->step > b->steps ? b->steps : b->step;
  return Along(b->blendStart, b->blendDelta, step, b->steps);
}

// ---------------------------------------------------------------- sprite members

void VoskzuvGraphics_LoadSpriteResources(SpriteResource **r, SpriteResourceCollection *const *collections,
                                         VARC *varc, const u32 *members, const u32 *ids, u32 paletteLines,
                                         u32 vramType, u32 heapId) {
  // A member number with all bits set means that kind is absent. Its entry becomes null, and
  // VoskzuvGraphics_FreeSpriteResources skips it.
  constexpr u32 NONE = ~0u;
  r[0] = members[0] == NONE ? nullptr
                            : SpriteResourceCollection_AddTilesFrom(collections[0], varc, members[0], TRUE, ids[0],
                                                                    vramType, heapId);
  r[1] = members[1] == NONE ? nullptr
                            : SpriteResourceCollection_AddPaletteFrom(collections[1], varc, members[1], FALSE, ids[1],
                                                                      vramType, paletteLines, heapId);
  r[2] = members[2] == NONE ? nullptr
                            : SpriteResourceCollection_AddFrom(collections[2], varc, members[2], TRUE, ids[2],
                                                               SPRITE_RESOURCE_CELL, heapId);
  r[3] = members[3] == NONE ? nullptr
                            : SpriteResourceCollection_AddFrom(collections[3], varc, members[3], TRUE, ids[3],
                                                               SPRITE_RESOURCE_ANIM, heapId);
  // Once the transfer to video memory is requested the loaded data can be let go, so the request
  // has to come first. Cells and animations are not released here.
  if (r[0]) SpriteTransfer_RequestCharAtEnd(r[0]), SpriteResource_ReleaseData(r[0]);
  if (r[1]) SpriteTransfer_RequestPlttFreeSpace(r[1]), SpriteResource_ReleaseData(r[1]);
}

namespace {

// Unlike NewSprite, takes a separate id for each kind, and returns null without an assertion when
// the list cannot add the sprite.
Sprite *AddSprite(VoskzuvGraphicData *graphics, const u32 *ids, s32 x, s32 y, u32 anim, u32 priority, u32 vramType,
                  u32 heapId) {
  SpriteResourcesHeader header;
  SpriteResourcesHeader_Init(&header, (s32)ids[0], (s32)ids[1], (s32)ids[2], (s32)ids[3], -1, -1, FALSE, 0,
                             graphics->resources[0], graphics->resources[1], graphics->resources[2],
                             graphics->resources[3], nullptr, nullptr);
  const SpriteSetup setup = {graphics->spriteList, &header, {x * FX32_ONE, y * FX32_ONE, 0}, priority, vramType,
                             (s32)heapId};
  Sprite *s = SpriteList_Add(&setup);
  if (s) Sprite_SetAnim(s, anim);
  return s;
}

}  // namespace

Sprite *VoskzuvGraphics_AddMainSprite(VoskzuvGraphicData *graphics, const u32 *ids, s32 x, s32 y, u32 anim,
                                      u32 priority, u32 heapId) {
  return AddSprite(graphics, ids, x, y, anim, priority, G2D_VRAM_TYPE_2DMAIN, heapId);
}

// Takes y in the touch screen's own rows and adds the offset of that screen, so callers must not
// add it themselves.
Sprite *VoskzuvGraphics_AddTouchSprite(VoskzuvGraphicData *graphics, const u32 *ids, s32 x, s32 y, u32 anim,
                                       u32 priority, u32 heapId) {
  return AddSprite(graphics, ids, x, y + VOSKZUV_TOUCH_Y, anim, priority, G2D_VRAM_TYPE_2DSUB, heapId);
}

void VoskzuvGraphics_FreeSpriteResources(SpriteResource **r, SpriteResourceCollection *const *collections) {
  // The transfers are reset while the resources still exist, since the collections remove them in
  // the loop below.
  if (r[0]) SpriteTransfer_ResetCharTransfer(r[0]);
  if (r[1]) SpriteTransfer_ResetPlttTransfer(r[1]);
  for (u32 i = 0; i < 4; i++) {
    if (r[i] && collections[i]) SpriteResourceCollection_Remove(collections[i], r[i]);
    // Cleared so that a second call on the same array finds nothing to free.
    r[i] = nullptr;
  }
}

// ---------------------------------------------------------------- archive readers

VARC *VoskzuvGraphics_GetVARC(VoskzuvGraphicData *g) { return g->archive; }

u32 VoskzuvGraphics_LoadGraphicVarcCharacterData(VoskzuvGraphicData *g, u32 member, BgConfig *config, u32 layer,
                                                 u32 firstTile, u32 size, BOOL compressed, u32 heapId) {
  // Without an archive nothing is loaded and the requested size is handed back.
  if (!g->archive) return size;
  return Graphics_LoadTilesToBgLayerFromOpenVARC(g->archive, member, config, layer, firstTile, size, compressed,
                                                 heapId);
}

void VoskzuvGraphics_LoadTilemapAt(VoskzuvGraphicData *g, u32 member, u8 layer, u8 x, u8 y, BOOL compressed,
                                   u32 heapId) {
  VoskzuvGraphics_LoadTilemapFromVARC(g->archive, g->bgConfig, member, layer, x, y, compressed, heapId);
}

// Copies a screen file's map entries into a layer's tilemap buffer at tile x, y. The change
// becomes visible only after a transfer, such as Bg_ScheduleTilemapTransfer.
void VoskzuvGraphics_LoadTilemapFromVARC(VARC *archive, BgConfig *config, u32 member, u8 layer, u8 x, u8 y,
                                         BOOL compressed, u32 heapId) {
  if (!archive) return;
  void *screen = nullptr;
  // The screen pointer leads into the returned file buffer, so that buffer is freed only after the
  // entries have been copied.
  void *file = Graphics_GetScrnDataFromOpenVARC(archive, member, compressed, &screen, heapId);
  if (!file) return;
  u32 bytes;
  const u16 *entries = ScreenData_Entries(screen, &bytes);
  if (entries) {
    u16 w, h;
    // The data begins with width and height in pixels, copied bytewise so that no alignment is
    // assumed.
    std::memcpy(&w, screen, 2);
    std::memcpy(&h, (const u8 *)screen + 2, 2);
    const u32 width = w / 8u > 32 ? 32 : w / 8u;
    // Pixels become tiles of 8, at most 32 each way. A 256 by 192 screen gives 32 by 24 entries,
    // or 1536 bytes; if the file held only 1000, the height would drop to 1000 / 64 = 15 rows.
    u32 height = h / 8u > 32 ? 32 : h / 8u;
    // A file shorter than its size says shows the rows it holds.
    if (width && width * height * 2 > bytes) height = bytes / (2 * width);
    // An empty rectangle is skipped, and with the limit of 32 both sizes fit the narrow
    // parameters.
    if (width && height) Bg_LoadToTilemapRect(config, layer, entries, x, y, (u8)width, (u8)height);
  }
  Heap_Free(file);
}

void VoskzuvGraphics_LoadGraphicVarcPaletteData(VoskzuvGraphicData *g, u32 member, u32 area, u32 offset, u32 size,
                                                u32 heapId) {
  // An area outside the known palette locations is ignored rather than passed on.
  if (!g->archive || area >= PAL_LOAD_LOCATIONS) return;
  Graphics_LoadPaletteFromOpenVARC(g->archive, member, area, offset, size, heapId);
}

}  // namespace QZ_NS
