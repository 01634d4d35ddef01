// The party status screen: the health bars as windows on layer 6 inside
// tile borders, the item marks and the creature icons as sprites (flat
// when the creature can't fight), and the hop of a tapped icon.
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_load.h"
#include "host/asset.h"
#include "host/divzero.h"
#include "os/os_init.h"

#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/party_status.h"
#include "f/varc.h"
#include "f/voskel_icon.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

namespace {

// The draw task sets up the layer, palettes, bars and sprites once and then starts the hop task,
// which keeps running beside these one-shot tasks until PartyStatusGraphics_Free ends it. The
// redraw task throws away the sprites and bars and builds them again from info, which the app has
// refilled by then. The free task gives up just the tilemap buffer. The hop task takes its input
// from info.touch and moves icons through g->sprites, so it must not outlive g.
void Task_DrawAppScreen(SysTask *, void *param);
void Task_FreeBackground(SysTask *, void *param);
void Task_RedrawAppScreen(SysTask *, void *param);

struct VrenPosition {
  u16 x, y;
};
struct HpBarCorner {
  s16 x, y;
};

}  // namespace

// Ids, places and the layer come from the ROM.
QZ_MACHDATA static VosktchTaskTemplate sPartyStatusTasks[4] = {{VOSKTCH_TASK_END, Task_DrawAppScreen, 0},
                                                               {VOSKTCH_TASK_END, Task_FreeBackground, 0},
                                                               {VOSKTCH_TASK_END, Task_RedrawAppScreen, 0},
                                                               {VOSKTCH_TASK_END, nullptr, 0}};
QZ_ASSET(QZ_GAME_CODE, "party_status_graphics_sPartyStatusTasks", sPartyStatusTasks, "u32,ptr,u32")
QZ_MACHDATA static VrenPosition sVrenPosition[PARTY_STATUS_SLOTS];
QZ_ASSET(QZ_GAME_CODE, "party_status_graphics_sVrenPosition", sVrenPosition, "u16*2")
QZ_MACHDATA static HpBarCorner hpBarCorners[PARTY_STATUS_SLOTS];
QZ_ASSET(QZ_GAME_CODE, "party_status_graphics_hpBarCorners", hpBarCorners, "s16*2")
QZ_MACHDATA static BgTemplate bgTemplate;
QZ_ASSET(QZ_GAME_CODE, "party_status_graphics_Task_DrawAppScreen.bgTemplate", bgTemplate, "s32*2,u32*2,u8*8,u32")

namespace {

enum : u32 {
  MEMBER_ICON_CELLS = 5,
  MEMBER_ICON_ANIMS = 6,
  MEMBER_TILES = 106,
  MEMBER_ITEM_CELLS = 107,
  MEMBER_ITEM_ANIMS = 108,
  MEMBER_ITEM_TILES = 109,
  GRAPHICS_TASK_PRIORITY = 2,
  HOP_TASK_PRIORITY = 1,
  LAYERS_SHOWN = 0x04 | 0x10,  // background 2 and sprites
  TILE_BYTES = 32,
  BLANK_TILE = 5,
  CORNER_TILE = 1,
  EDGE_TILE = 2,
  SIDE_TILE = 6,
  HFLIP = 0x400,
  // The border has one corner, one edge and one side tile; the two flip bits make the other
  // positions from them.
  VFLIP = 0x800,
  BAR_TILES = 8,
  BAR_EMPTY_COLOUR = 4,
  BAR_FULL_COLOUR = 15,
  SILHOUETTE_PALETTE = 1,
  ICON_PALETTES = 2,
  // The icons' characters start 256 bytes in and take 512 bytes for each slot. The two character
  // numbers below are the same places counted in 32-byte tiles, 256 / 32 = 8 and 512 / 32 = 16, so
  // the pairs have to change together.
  ICON_CHAR_BYTE = 256,
  ICON_CHAR_BYTES = 512,
  ICON_CHAR_OFFSET = 8,
  ICON_CHAR_STEP = 16,
  ICON_SEQUENCE = 4,
  ITEM_DX = 28,
  ITEM_DY = 21,
  MAIL_SEQUENCE = 1,
  SE_REDRAW = 1641,
  HOP_OFFSET = 2,
};

VosktchActiveTaskList *ActiveTasks(PartyStatusGraphics *g) { return (VosktchActiveTaskList *)g->activeTasks; }
PartyStatusGraphics *Owner(void *param) { return VosktchAppGraphics_Owner<PartyStatusGraphics>(param); }
void EndTask(void *param) { VosktchAppGraphics_EndTask<PartyStatusGraphics>(param); }
u32 Shown(const PartyStatusInfo *info) { return info->count < PARTY_STATUS_SLOTS ? info->count : PARTY_STATUS_SLOTS; }
// A fainted creature and one with a status problem both get the flat palette, though the second
// can still hop.
bool Silhouette(const PartyStatusVren &v) { return v.currentHP == 0 || v.hasStatus; }

// Whole pixels come in and are shifted to fixed point with 12 fraction bits. Fields not set here
// stay zero.
VosktchAnimatedSprite *AddSprite(PartyStatusGraphics *g, const VosktchSpriteData *data, u32 x, u32 y, u16 sequence,
                                 u8 sortPriority, u8 affine) {
  VosktchAnimationAnimData t = {};
  t.x = (FX_fx32)(x << 12), t.y = (FX_fx32)(y << 12);
  t.sequence = sequence;
  t.oamPriority = 2, t.sortPriority = sortPriority, t.affine = affine;
  return VosktchAnimation_SetupNewAnimatedSprite(g->animationManager, &t, data);
}

// Unsigned 32-bit steps, as the bar has always been measured; a damaged
// creature never shows empty or full.
u32 GetHealthbarFillAmount(u32 hp, u32 maxHP) {
  // Tested before the full case, so a creature with 0 of 0 shows an empty bar and the division is
  // not reached.
  if (hp == 0) return 0;
  if (hp == maxHP) return PARTY_STATUS_BAR_PIXELS;
  // The share is scaled to 32 steps of two pixels. For 50 of 100, (50 << 12) / 100 = 2048, and
  // (2048 << 5) >> 12 = 16, which gives 32 pixels. For 1 of 400 the result is 0 and is raised to
  // 1, so 2 pixels remain; 399 of 400 gives 31, so 62.
  u32 q = ((u32)_u32_div_f(hp << 12, maxHP) << 5) >> 12;
  if (q == 0) q = 1;
  // Past the maximum (a damaged save) reads as one step short of full.
  if (q >= 32) q = 31;
  return 2 * q;
}

void PutBorderTile(PartyStatusGraphics *g, s32 x, s32 y, u16 value) {
  // The corners are signed and the border lies one tile outside the bar, so a bar at column 0 asks
  // for column -1. Cast to a byte that would become 255; here the tile is left out.
  if (x < 0 || y < 0 || x > 255 || y > 255) return;
  Bg_FillTilemapRect(g->bgConfig, PARTY_STATUS_LAYER, value, (u8)x, (u8)y, 1, 1, BG_TILEMAP_FILL_VALUE);
}

// Draws a frame 10 tiles wide and 3 high around the 8 x 1 bar, whose own tiles are not touched.
void DrawHealthbarBorders(PartyStatusGraphics *g, u32 slot) {
  const s32 x = hpBarCorners[slot].x, y = hpBarCorners[slot].y, right = x + BAR_TILES;
  PutBorderTile(g, x - 1, y - 1, CORNER_TILE);
  PutBorderTile(g, right, y - 1, CORNER_TILE | HFLIP);
  PutBorderTile(g, x - 1, y + 1, CORNER_TILE | VFLIP);
  PutBorderTile(g, right, y + 1, CORNER_TILE | HFLIP | VFLIP);
  for (s32 i = 0; i < (s32)BAR_TILES; i++) {
    PutBorderTile(g, x + i, y - 1, EDGE_TILE);
    PutBorderTile(g, x + i, y + 1, EDGE_TILE | VFLIP);
  }
  PutBorderTile(g, x - 1, y, SIDE_TILE);
  PutBorderTile(g, right, y, SIDE_TILE | HFLIP);
}

void FillHealthbars(PartyStatusGraphics *g, u32 slot) {
  const PartyStatusVren &v = g->info->vren[slot];
  Window *w = &g->bars[slot];
  // The whole bar is emptied first and the filled part laid over it from the left.
  Window_FillRectWithColor(w, BAR_EMPTY_COLOUR, 0, 0, PARTY_STATUS_BAR_PIXELS, 8);
  const u32 fill = GetHealthbarFillAmount(v.currentHP, v.maxHP);
  if (fill) Window_FillRectWithColor(w, BAR_FULL_COLOUR, 0, 0, (u16)fill, 8);
  Window_LoadTiles(w);
}

void DrawHealthbars(PartyStatusGraphics *g) {
  const u32 count = Shown(g->info);
  for (u32 slot = 0; slot < count; slot++) {
    // A corner off the map leaves the bar out.
    if (hpBarCorners[slot].x < 0 || hpBarCorners[slot].y < 0) continue;
    // The bars' tiles follow the layer's own, eight for each slot: slot 2 starts at layerTiles +
    // 16. That is why layerTiles has to be set before this runs.
    Window_Add(g->bgConfig, &g->bars[slot], PARTY_STATUS_LAYER, (u8)hpBarCorners[slot].x, (u8)hpBarCorners[slot].y,
               BAR_TILES, 1, 0, (u16)(g->layerTiles + BAR_TILES * slot));
    Window_PutToTilemap(&g->bars[slot]);
    DrawHealthbarBorders(g, slot);
    FillHealthbars(g, slot);
  }
  // Counts the slots gone through, including those left out above, so the removal must still test
  // whether a window is in use.
  g->barWindows = count;
}

void SetupItemSprites(PartyStatusGraphics *g) {
  Graphics_LoadObjectTiles(VOSKTCH_ARCHIVE, MEMBER_ITEM_TILES, DS_SCREEN_SUB, 0, 0, TRUE, VOSKTCH_APP_HEAP);
  const u32 count = Shown(g->info);
  for (u32 slot = 0; slot < count; slot++) {
    const u16 item = g->info->vren[slot].heldItem;
    if (!item) continue;
    // Item marks take the second half of g->sprites, after the icons, at the creature's own slot
    // number. A slot without an item stays null.
    g->sprites[PARTY_STATUS_SLOTS + slot] =
        AddSprite(g, &g->itemData, sVrenPosition[slot].x + ITEM_DX, sVrenPosition[slot].y + ITEM_DY,
                  Item_IsMail(item) ? (u16)MAIL_SEQUENCE : (u16)0, 0, 0);
  }
}

// Only the character bytes that lie inside the read part of the file load.
void LoadIconChars(PartyStatusGraphics *g, VARC *varc, u32 slot) {
  // The buffer is shared by all the icons. Clearing it keeps a short file from being followed by
  // bytes of the icon before it.
  std::memset(g->iconBuffer, 0, sizeof g->iconBuffer);
  const u32 size = VARC_GetMemberSize(varc, g->info->vren[slot].iconIndex);
  VARC_ReadFromMember(varc, g->info->vren[slot].iconIndex, 0, size < sizeof g->iconBuffer ? size : sizeof g->iconBuffer,
                      g->iconBuffer);
  G2dCharacterData *chars = nullptr;
  // The unpacked header and its data lie inside iconBuffer, so the buffer must stay unchanged
  // until the characters are loaded. When the file can't be unpacked, the slot's characters are
  // left as they were.
  if (!QVS_G2dGetUnpackedCharacterData(g->iconBuffer, &chars) || !chars || !chars->pRawData) return;
  const u8 *raw = (const u8 *)chars->pRawData, *end = g->iconBuffer + sizeof g->iconBuffer;
  if (raw < g->iconBuffer || raw >= end) return;
  u32 bytes = ICON_CHAR_BYTES < chars->szByte ? ICON_CHAR_BYTES : chars->szByte;
  // The size in the file may be larger than what was read, so the end of the buffer also limits
  // it.
  if (bytes > (u32)(end - raw)) bytes = (u32)(end - raw);
  // Written back from the cache first, so that the transfer to video memory finds the bytes just
  // read.
  DC_FlushRange(raw, bytes);
  GXS_LoadOBJ(raw, ICON_CHAR_BYTE + ICON_CHAR_BYTES * slot, bytes);
}

void SetupVrenIconSprites(PartyStatusGraphics *g) {
  VARC *varc = VARC_ctor(VOSK_ICON_ARCHIVE, VOSKTCH_APP_HEAP);
  // Without the archive there are no icons, but the bars and item marks still work.
  if (!varc) return;
  const u32 count = Shown(g->info);
  for (u32 slot = 0; slot < count; slot++) {
    const PartyStatusVren &v = g->info->vren[slot];
    LoadIconChars(g, varc, slot);
    VosktchAnimatedSprite *s =
        AddSprite(g, &g->iconData, sVrenPosition[slot].x, sVrenPosition[slot].y, ICON_SEQUENCE, 1, 1);
    g->sprites[slot] = s;
    if (!s) continue;
    // Points the sprite at the characters LoadIconChars put in for this slot: slot 2 uses 8 + 16 *
    // 2 = 40, which is byte 1280.
    VosktchAnimation_SetSpriteCharNo(s, ICON_CHAR_OFFSET + ICON_CHAR_STEP * slot);
    VosktchAnimation_SetCParam(
        s, Silhouette(v) ? (u32)SILHOUETTE_PALETTE : VoskIconPaletteIndex(v.species, v.form, v.isEgg) + ICON_PALETTES);
  }
  VARC_dtor(varc);
}

// Clears the pointers and the bar count as it goes, so it can run for a redraw and again when the
// screen is freed.
void RemoveSpritesAndBars(PartyStatusGraphics *g) {
  for (auto &s : g->sprites)
    if (s) VosktchAnimation_RemoveAnimatedSprite(g->animationManager, s), s = nullptr;
  for (u32 i = 0; i < g->barWindows && i < PARTY_STATUS_SLOTS; i++)
    if (Window_IsInUse(&g->bars[i])) Window_Remove(&g->bars[i]);
  g->barWindows = 0;
}

// The place is worked out from the table and not from where the icon is now, so hops can't add up
// to a drift. The sprite may be null after a failed creation or a redraw with fewer creatures.
void PlaceIcon(PartyStatusHop *h, s32 dy) {
  VosktchAnimatedSprite *s = h->graphics->sprites[h->slot];
  if (s)
    VosktchAnimation_SetSpritePosition(s, (FX_fx32)(sVrenPosition[h->slot].x << 12),
                                       (FX_fx32)((sVrenPosition[h->slot].y + dy) << 12));
}

void Task_HandleVrenIconBounce(SysTask *, void *param) {
  auto *h = (PartyStatusHop *)param;
  const PartyStatusTouch &t = h->info->touch;
  const u32 count = Shown(h->info);
  // A new tap is looked at just while idle, so a tap during a hop neither restarts it nor plays a
  // second cry.
  if (h->state == PARTY_STATUS_HOP_IDLE) {
    if (!t.tapped) return;
    const u32 slot = VosktchPartyStatusGraphics_CheckTouchingVren(t.x, t.y, count);
    if (slot >= count) return;
    const PartyStatusVren &v = h->info->vren[slot];
    // A fainted creature and an egg don't answer a tap.
    if (v.currentHP == 0 || v.isEgg) return;
    h->delay = 0, h->hopCount = 0, h->slot = (u8)slot, h->offset = HOP_OFFSET;
    // The delay is counted down between moves, so a period of 1 moves the icon on every second
    // call and 2 on every third. A creature with a status problem hops more slowly and makes 4
    // moves where a healthy one makes 8.
    h->period = v.hasStatus ? 2 : 1;
    h->limit = v.hasStatus ? 4 : 8;
    h->state = PARTY_STATUS_HOP_HOPPING;
    VosktchSystem_PlayCry(v.species, v.form);
    return;
  }
  // Past the limit the icon goes on hopping for as long as the pen stays on it. It stops when the
  // pen lifts or leaves the creature, and is put back exactly on its place.
  if (h->hopCount == h->limit && (!t.held || VosktchPartyStatusGraphics_CheckTouchingVren(t.x, t.y, count) != h->slot)) {
    PlaceIcon(h, 0);
    h->state = PARTY_STATUS_HOP_IDLE;
    return;
  }
  if (h->delay > 0) {
    h->delay--;
    return;
  }
  // The offset changes sign after each move, so the icon goes 2 pixels down, then 2 pixels up from
  // its place, and so on.
  PlaceIcon(h, h->offset);
  if (h->hopCount < h->limit) h->hopCount++;
  h->offset = -h->offset;
  h->delay = h->period;
}

void Task_DrawAppScreen(SysTask *, void *param) {
  PartyStatusGraphics *g = Owner(param);
  Bg_InitFromTemplate(g->bgConfig, PARTY_STATUS_LAYER, &bgTemplate, BG_KIND_TEXT);
  g->layerTiles = Graphics_LoadTilesToBgLayer(VOSKTCH_ARCHIVE, MEMBER_TILES, g->bgConfig, PARTY_STATUS_LAYER, 0, 0,
                                              TRUE, VOSKTCH_APP_HEAP) /
                  TILE_BYTES;
  // The blank tile is laid over the layer first, since the bars and borders write into the same
  // tilemap.
  Bg_FillTilemap(g->bgConfig, PARTY_STATUS_LAYER, BLANK_TILE);
  VosktchGraphics_LoadActivePalette(0, 0);
  DrawHealthbars(g);
  Bg_CopyTilemapBufferToVRAM(g->bgConfig, PARTY_STATUS_LAYER);
  // The flat palette is taken from the active palette, so this follows the loading of that
  // palette. It and the icon palettes must be ready before the icons choose between them.
  VosktchTask_FillPaletteFromActivePaletteSlot(BAR_FULL_COLOUR, SILHOUETTE_PALETTE);
  VosktchTask_LoadVoskelIconLuminancePalette(ICON_PALETTES);
  SetupItemSprites(g);
  SetupVrenIconSprites(g);
  // The hop's data is filled in before its task starts, and after the icons it moves have been
  // made.
  g->hop = {g, g->info, PARTY_STATUS_HOP_IDLE, 0, 0, 0, 0, 0, 0};
  g->hopTask = SysTask_Start(Task_HandleVrenIconBounce, &g->hop, HOP_TASK_PRIORITY);
  GXLayers_EngineBToggleLayers(LAYERS_SHOWN, TRUE);
  EndTask(param);
}

void Task_FreeBackground(SysTask *, void *param) {
  Bg_FreeTilemapBuffer(Owner(param)->bgConfig, PARTY_STATUS_LAYER);
  EndTask(param);
}

void Task_RedrawAppScreen(SysTask *, void *param) {
  PartyStatusGraphics *g = Owner(param);
  // The old sprites and windows must go first, or setting up new ones would overwrite the pointers
  // to them. The layer, palettes and layerTiles from the first drawing are used again.
  RemoveSpritesAndBars(g);
  // Wipes the old borders too, which matters when the party has become smaller.
  Bg_FillTilemap(g->bgConfig, PARTY_STATUS_LAYER, BLANK_TILE);
  SetupItemSprites(g);
  SetupVrenIconSprites(g);
  DrawHealthbars(g);
  Bg_CopyTilemapBufferToVRAM(g->bgConfig, PARTY_STATUS_LAYER);
  VosktchSystem_PlaySoundEffect(SE_REDRAW);
  EndTask(param);
}

}  // namespace

u32 VosktchPartyStatusGraphics_CheckTouchingVren(u32 x, u32 y, u32 count) {
  // Signed, because the left edge of an area can be negative: a creature at x 10 is touched from
  // -6 to 25.
  const s32 sx = (s32)x, sy = (s32)y;
  for (u32 slot = 0; slot < count && slot < PARTY_STATUS_SLOTS; slot++) {
    const s32 px = sVrenPosition[slot].x, py = sVrenPosition[slot].y;
    // The area is 32 x 32 but reaches lower than it does high: a creature at (64, 60) takes x 48
    // to 79 and y 52 to 83. Where two areas overlap, the lower slot wins.
    if (px - 16 <= sx && sx < px + 16 && py - 8 <= sy && sy < py + 24) return slot;
  }
  return count;
}

BOOL PartyStatusGraphics_New(PartyStatusGraphics **slot, const PartyStatusInfo *info) {
  auto *g = VosktchAppGraphics_Alloc<PartyStatusGraphics>(8);
  if (!g) return FALSE;
  g->info = info;
  // The bars are put in a known state here, because the removal code asks whether they are in use
  // even if nothing was drawn.
  for (auto &w : g->bars) Window_Init(&w);
  if (!VosktchAnimation_LoadSpriteFromVARC(&g->iconData, VOSKTCH_ARCHIVE, MEMBER_ICON_CELLS, MEMBER_ICON_ANIMS,
                                           VOSKTCH_APP_HEAP) ||
      !VosktchAnimation_LoadSpriteFromVARC(&g->itemData, VOSKTCH_ARCHIVE, MEMBER_ITEM_CELLS, MEMBER_ITEM_ANIMS,
                                           VOSKTCH_APP_HEAP)) {
    VosktchAnimation_FreeSpriteData(&g->iconData);
    Heap_Free(g);
    return FALSE;
  }
  *slot = g;
  return TRUE;
}

void PartyStatusGraphics_Free(PartyStatusGraphics *g) {
  if (!g) return;
  RemoveSpritesAndBars(g);
  VosktchAnimation_FreeSpriteData(&g->iconData);
  VosktchAnimation_FreeSpriteData(&g->itemData);
  // The hop task's data is part of g, so it has to end before g is freed. The pointer is null when
  // the draw task never ran.
  if (g->hopTask) SysTask_Done(g->hopTask);
  Heap_Free(g);
}

void PartyStatusGraphics_StartTask(PartyStatusGraphics *g, u32 id) {
  VosktchTask_Start(sPartyStatusTasks, id, g, g->info, ActiveTasks(g), GRAPHICS_TASK_PRIORITY, VOSKTCH_APP_HEAP);
}
BOOL PartyStatusGraphics_TaskIsNotActive(PartyStatusGraphics *g, u32 id) {
  return VosktchTask_TaskIsNotActive(ActiveTasks(g), id);
}
BOOL PartyStatusGraphics_NoActiveTasks(PartyStatusGraphics *g) { return VosktchTask_NoActiveTasks(ActiveTasks(g)); }

}  // namespace QZ_NS
