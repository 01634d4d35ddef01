// What each lower-screen menu draws over its screens: labels as text
// sprites (so that they move with a pressed button), creature and move-type
// icons, the cached move-button texts, greyed or cleared buttons, the
// lines joining a group move's targets and the stop button's message.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "f/app_util.h"
#include "f/battle_sprites.h"
#include "f/battle_subscreen.h"
#include "f/battle_system.h"
#include "f/battler_data.h"
#include "f/bg_config.h"
#include "f/font.h"
#include "f/font_oam.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/message_bank.h"
#include "f/move_table.h"
#include "f/palette.h"
#include "f/services.h"
#include "f/sprite_system.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/sys_task.h"
#include "f/text_printer.h"
#include "f/type_icon.h"
#include "f/voskel.h"
#include "f/voskel_icon.h"
#include "f/window_frame.h"
#include "g2d/g2d_proxy.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"

namespace QZ_NS {

namespace {

// Turns the record in s->menuData into what a lower-screen menu shows: a draw function picks
// message ids, and one routine makes each text a sprite label in s->fontOAMs. Move texts take a
// longer path, rendered ahead into windows cached by battler type, so
// BattleSubscreen_UpdateMoveDisplay has to run before the move menu has any texts to show. The
// functions that open a menu draw it first and then slide the panel in. Labels and icons live in
// fixed slots of the subscreen, and filling a taken slot asserts, so
// BattleSubscreen_FreeAllSprites belongs between two menus. Without a sprite manager the
// backgrounds are still drawn, but no labels or icons.
constexpr u32 kVramSub = 2, kGraphicsArchive = 7, kIconArchive = 19;
constexpr u32 kBtSafari = 0x20, kBtVidAroz = 0x200;
// Label positions are given in screen pixels and kTextY is added when the sprite is placed.
// kSpriteScreenY is taken off again when an icon is set beside a label.
constexpr s32 kTextY = 264, kSpriteScreenY = 272;
constexpr u16 kLineTile = 676;
constexpr u8 kBlankPalette = 17, kGreyPalette = 14;
constexpr u32 kIconTaskPriority = 1300;

// One x, y pair per move slot, in the same screen pixels as the other label positions.
QZ_MACHDATA s16 sMoveSlotPPCountPositions[4][2];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_draw_sMoveSlotPPCountPositions", sMoveSlotPPCountPositions, "s16")
QZ_MACHDATA s16 sMoveSlotPPLabelPositions[4][2];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_draw_sMoveSlotPPLabelPositions", sMoveSlotPPLabelPositions, "s16")
QZ_MACHDATA SpriteTemplate sMoveTypeIconTemplate;
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_draw_sMoveTypeIconTemplate", sMoveTypeIconTemplate, "s16*3,u16,s32*11")
QZ_MACHDATA s16 sMoveTypeIconPositions[4][2];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_draw_sMoveTypeIconPositions", sMoveTypeIconPositions, "s16")
QZ_MACHDATA s16 sEmptyMoveSlotTileOffsets[4];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_draw_sEmptyMoveSlotTileOffsets", sEmptyMoveSlotTileOffsets, "s16")
QZ_MACHDATA u8 sEmptyMoveSlotTilemapRects[4][4];
// Each rectangle reads top row, bottom row, left column, right column, with both ends included.
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_draw_sEmptyMoveSlotTilemapRects", sEmptyMoveSlotTilemapRects, "u8")
// Slots 0-3 and the back label, then a palette number per slot.
struct TargetNamePositions {
  s16 xy[5][2];
  u8 palettes[4];
};
QZ_MACHDATA TargetNamePositions sTargetSelectNamePositions;
// The type string has to follow the struct field by field: five pairs make the ten s16, then come
// the four u8.
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_draw_sTargetSelectNamePositions", sTargetSelectNamePositions, "s16*10,u8*4")
QZ_MACHDATA s16 sTargetSelectIconPositions[4][2];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_draw_sTargetSelectIconPositions", sTargetSelectIconPositions, "s16")
QZ_MACHDATA s16 sClearMenuSlotTileOffsets[4];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_draw_sClearMenuSlotTileOffsets", sClearMenuSlotTileOffsets, "s16")
QZ_MACHDATA u8 sClearMenuSlotTilemapRects[4][4];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_draw_sClearMenuSlotTilemapRects", sClearMenuSlotTilemapRects, "u8")
QZ_MACHDATA SpriteTemplate sVoskIconTemplate;
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_draw_sVoskIconTemplate", sVoskIconTemplate, "s16*3,u16,s32*11")
// The stop message's two lines by reason.
QZ_MACHDATA u16 sStopRecordingMessages[3][2];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_draw_sStopRecordingMessages", sStopRecordingMessages, "u16")

BattleSystem *Sys(BattleSubscreen *s) { return s->battleSys; }
u32 Type(BattleSubscreen *s) { return BattleSystem_GetBattleType(s->battleSys); }
SpriteSystem *Sprites(BattleSubscreen *s) { return (SpriteSystem *)BattleSystem_GetSpriteSystem(s->battleSys); }
SpriteManager *Manager(BattleSubscreen *s) { return (SpriteManager *)BattleSystem_GetSpriteManager(s->battleSys); }

// The caller owns the string and frees it. The result is null when the battle has no message
// loader, so callers test it first.
String *Message(BattleSubscreen *s, u32 id) {
  return Sys(s)->battleMessages ? MessageLoader_GetNewString(Sys(s)->battleMessages, id) : nullptr;
}

// A message with the battle's template filled in.
String *Expanded(BattleSubscreen *s, u32 id) {
  String *raw = Message(s, id);
  // With no template the raw text itself is returned, so the caller has exactly one string to free
  // on either path.
  if (!raw || !Sys(s)->strTemplate) return raw;
  String *out = String_Init(100, HEAP_BATTLE);
  StringTemplate_Format(Sys(s)->strTemplate, out, raw);
  String_Free(raw);
  return out;
}

// Rounds the width up to whole tiles: 50 pixels give 6 and a remainder, so 7 tiles, while 48 give
// exactly 6.
void CalcStringDimensions(const String *text, u32 font, int *widthPixels, int *widthTiles) {
  *widthPixels = (int)Font_CalcStringWidth(font, text, 0);
  *widthTiles = *widthPixels / 8 + (*widthPixels % 8 ? 1 : 0);
}

// The label in `entry`, from the text (or the prepared record); none while
// the battle has no sprites to show it with.
void BattleSubscreen_NewFontOAM(BattleSubscreen *s, u32 entry, const String *text, u32 font, u32 colour,
                                u32 paletteOffset, s32 x, s32 y, int centred, const MoveDisplayText *prepared) {
  BattleSubscreenFontOAM &e = s->fontOAMs[entry];
  // A taken entry keeps its old label; overwriting it would lose the sprite and its character
  // range.
  if (e.fontOAM) {
    ErrorHandling_AssertFail();
    return;
  }
  SpriteManager *man = Manager(s);
  BgConfig *bg = BattleSubscreen_BgConfig(s);
  if (!man || !bg || !s->fontOAMManager || (!text && !prepared)) return;
  int width = 0, tiles = 0;
  // A prepared record brings its measurements along, so font and text go unused, and so does the
  // colour, which is already in the window's pixels.
  if (prepared) width = prepared->widthPixels, tiles = prepared->widthTiles;
  else CalcStringDimensions(text, font, &width, &tiles);
  Window own;
  const Window *window = prepared ? &prepared->window : &own;
  if (!prepared) {
    Window_Init(&own);
    // The temporary window is two tiles high and only supplies pixels for the sprite.
    Window_AddToTopLeftCorner(bg, &own, (u8)tiles, 2, 0, 0);
    Text_AddPrinterWithParamsColorAndSpacing(&own, font, text, 0, 0, TEXT_SPEED_NO_TRANSFER, colour, 0, 0, nullptr);
  }
  const u32 size = FontOAM_CalcCharSize(window, kVramSub, HEAP_BATTLE);
  // When no character range can be had the label is left out, and the entry stays empty for a
  // later try.
  if (CharTransfer_AllocRange(size, TRUE, kVramSub, &e.charRange)) {
    // Centring moves x to the left edge: a 50-pixel text centred on 128 starts at 103. The stored
    // sprite position is therefore a left edge for centred labels too.
    if (centred == 1) x -= width / 2;
    const FontOAMTemplate t = {s->fontOAMManager,
                               window,
                               SpriteManager_GetSpriteList(man),
                               SpriteManager_FindPlttResourceProxy(man, SUBSCREEN_PLTT_SPRITES),
                               nullptr,
                               e.charRange.offset,
                               x,
                               y + kTextY,
                               0,
                               100,
                               (s32)kVramSub,
                               HEAP_BATTLE};
    e.fontOAM = FontOAM_New(&t);
    if (e.fontOAM) {
      FontOAM_SetExplicitPaletteOffsetAutoAdjust(e.fontOAM, paletteOffset);
      FontOAM_SetXY(e.fontOAM, x, y + kTextY);
      // Kept so that the action menu can place an icon just past the end of the text.
      e.width = width;
    } else {
      // The range is given back and the record zeroed, so a failed label leaves nothing allocated
      // behind an entry that reads as empty.
      CharTransfer_ClearRange(&e.charRange);
      e.charRange = {};
    }
  }
  // Only the window made here is removed. A prepared one belongs to the move cache and is used
  // again the next time the menu is drawn.
  if (!prepared) Window_Remove(&own);
}

void NewLabel(BattleSubscreen *s, u32 entry, u32 message, u32 colour, u32 paletteOffset, s32 x, s32 y) {
  String *text = Message(s, message);
  BattleSubscreen_NewFontOAM(s, entry, text, 2, colour, paletteOffset, x, y, 1, nullptr);
  if (text) String_Free(text);
}

// The label is hidden but not freed, so its entry stays taken until BattleSubscreen_FreeFontOAMs
// runs.
void HideLabel(BattleSubscreen *s, u32 entry) {
  if (s->fontOAMs[entry].fontOAM) FontOAM_SetDrawFlag(s->fontOAMs[entry].fontOAM, FALSE);
}

void BattleSubscreen_FreeFontOAMs(BattleSubscreen *s) {
  for (BattleSubscreenFontOAM &e : s->fontOAMs) {
    if (!e.fontOAM) continue;
    // The sprite goes before its character range, so the range is not released while the sprite
    // still uses it. Zeroing the record then lets the entry be filled again.
    FontOAM_Delete(e.fontOAM);
    CharTransfer_ClearRange(&e.charRange);
    e = {};
  }
}

// The parameter is the sprite itself, so the task must not outlive it.
void SysTask_TickVoskIcon(SysTask *, void *param) { ManagedSprite_TickFrame((ManagedSprite *)param); }

// Loads what the icons share: the palettes under 20022, and cells and animation under 20021. Each
// icon's own image is loaded in BattleSubscreen_NewVoskIconSprite.
void BattleSubscreen_LoadVoskIconResources(BattleSubscreen *s) {
  SpriteSystem *sys = Sprites(s);
  SpriteManager *man = Manager(s);
  if (!sys || !man) return;
  SpriteSystem_LoadPaletteBuffer(BattleSubscreen_PaletteData(s), PLTTBUF_SUB_OBJ, sys, man, kIconArchive,
                                 VoskIconPalettesFileIndex(), FALSE, 3, kVramSub, 20022);
  SpriteSystem_LoadCellResObj(sys, man, kIconArchive, VoskIcon32KCellsFileIndex(), FALSE, 20021);
  SpriteSystem_LoadAnimResObj(sys, man, kIconArchive, VoskIcon32KAnimationFileIndex(), FALSE, 20021);
}

void BattleSubscreen_FreeVoskIconResources(BattleSubscreen *s) {
  SpriteManager *man = Manager(s);
  if (!man) return;
  // The three image ids are the ones BattleSubscreen_NewVoskIconSprite picks by battler type.
  for (s32 id = 20036; id <= 20038; id++) SpriteManager_UnloadCharObjById(man, id);
  SpriteManager_UnloadCellObjById(man, 20021);
  SpriteManager_UnloadAnimObjById(man, 20021);
  SpriteManager_UnloadPlttObjById(man, 20022);
}

void BattleSubscreen_FreeVoskIconSprites(BattleSubscreen *s) {
  for (u32 i = 0; i < 4; i++) {
    // Sprite and task are ended in the same call, so the task gets no tick on a deleted sprite in
    // between. Clearing both pointers makes the slot usable again.
    if (s->creatureIconSprites[i]) Sprite_DeleteAndFreeResources(s->creatureIconSprites[i]);
    if (s->creatureIconTasks[i]) SysTask_Done(s->creatureIconTasks[i]);
    s->creatureIconSprites[i] = nullptr;
    s->creatureIconTasks[i] = nullptr;
  }
}

// The animation of a creature icon by HP and status: fainted or asleep
// 0, frozen 5, else by the colour of a 48-pixel bar.
u32 IconAnim(s32 curHP, u32 maxHP, u32 status) {
  // Fainting is tested before freezing, so a frozen creature with no HP shows animation 0 and not
  // 5. It also keeps zero and negative HP away from the unsigned cast below.
  if (curHP <= 0 || status == 2) return 0;
  if (status == 3) return 5;
  switch (HealthBar_Color((u16)curHP, (u16)maxHP, 48)) {
    case HEALTH_BAR_FULL: return 1;
    case HEALTH_BAR_GREEN: return 2;
    case HEALTH_BAR_YELLOW: return 3;
    default: return 4;
  }
}

ManagedSprite *BattleSubscreen_NewVoskIconSprite(BattleSubscreen *s, Voskel *creature, u32 battlerType, s32 curHP,
                                                 u32 maxHP, u32 status) {
  // Types 2 to 5 map to slots 0 to 3, and types 0 and 1 keep their number. Types 0 and 2 thus
  // share slot 0 and cannot both have an icon at once.
  const u32 slot = battlerType >= 2 ? battlerType - 2 : battlerType;
  if (slot >= 4 || s->creatureIconSprites[slot] || s->creatureIconTasks[slot]) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  s32 charId;
  // The image id follows the battler type, so the two icons of the target menu, types 3 and 5, get
  // separate images. Type 1 has no id and asserts.
  switch (battlerType) {
    case 0:
    case 2:
    case 4: charId = 20036; break;
    case 3: charId = 20037; break;
    case 5: charId = 20038; break;
    default: ErrorHandling_AssertFail(); return nullptr;
  }
  SpriteSystem *sys = Sprites(s);
  SpriteManager *man = Manager(s);
  if (!sys || !man || !creature) return nullptr;
  SpriteSystem_LoadCharResObj(sys, man, kIconArchive, Voskel_IconSpriteIndex(creature), FALSE, kVramSub, charId);
  SpriteTemplate t = sVoskIconTemplate;
  // The template is copied first, so the image id and position set here do not change the shared
  // table.
  t.resources[0] = charId;
  t.x = sTargetSelectIconPositions[slot][0], t.y = sTargetSelectIconPositions[slot][1];
  // An icon whose graphics never loaded has no sprite to animate.
  ManagedSprite *icon = KeepMadeSprite(SpriteSystem_NewSprite(sys, man, &t));
  if (!icon) return nullptr;
  ManagedSprite_SetExplicitPaletteOffset(icon, Voskel_IconPaletteIndex(creature));
  ManagedSprite_SetAnim(icon, IconAnim(curHP, maxHP, status));
  ManagedSprite_TickFrame(icon);
  s->creatureIconSprites[slot] = icon;
  // The task is started only once the sprite exists, and is stored beside it so that both can be
  // freed together.
  s->creatureIconTasks[slot] = SysTask_Start(SysTask_TickVoskIcon, icon, kIconTaskPriority);
  return icon;
}

void FreeMoveTypeIcons(BattleSubscreen *s) {
  for (ManagedSprite *&icon : s->typeIconSprites) {
    if (icon) Sprite_DeleteAndFreeResources(icon);
    icon = nullptr;
  }
}

void FreeCategoryIcons(BattleSubscreen *s) {
  SpriteManager *man = Manager(s);
  for (u32 i = 0; i < 4; i++) {
    if (!s->categoryIconSprites[i]) continue;
    Sprite_DeleteAndFreeResources(s->categoryIconSprites[i]);
    s->categoryIconSprites[i] = nullptr;
    // Image ids run from 20029 by slot, and each is unloaded only after the sprite using it is
    // gone.
    if (man) SpriteManager_UnloadCharObjById(man, 20029 + (s32)i);
  }
}

MoveDisplayData *GetMoveDisplayData(BattleSubscreen *s, u32 battlerType) {
  // Types 0 and 2 share record 0, types 1 and 3 share record 1, and types 4 and 5 have records 2
  // and 3. A type out of range falls back to record 0.
  static constexpr u8 kEntry[6] = {0, 1, 0, 1, 2, 3};
  return &s->moveDisplay[kEntry[battlerType < 6 ? battlerType : 0]];
}

// A text rendered once into a cache record, kept for the menu's labels;
// nothing is kept while the battle has no sprites to show it with.
void PrepareTextWindow(BattleSubscreen *s, const String *text, u32 font, MoveDisplayText *record, u32 colour) {
  BgConfig *bg = BattleSubscreen_BgConfig(s);
  if (!text || !bg || !Manager(s)) return;
  int width = 0, tiles = 0;
  CalcStringDimensions(text, font, &width, &tiles);
  record->widthPixels = (u16)width, record->widthTiles = (u16)tiles;
  // A record that is rendered again must give up its old window first, since Window_Init would
  // wipe the only handle to it. On the first use hasWindow is clear and there is nothing to
  // remove.
  if (record->hasWindow) Window_Remove(&record->window);
  Window_Init(&record->window);
  Window_AddToTopLeftCorner(bg, &record->window, (u8)tiles, 2, 0, 0);
  Text_AddPrinterWithParamsColorAndSpacing(&record->window, font, text, 0, 0, TEXT_SPEED_NO_TRANSFER, colour, 0, 0,
                                           nullptr);
  record->hasWindow = 1;
}

void DrawMoveTypeIcons(BattleSubscreen *s) {
  SpriteSystem *sys = Sprites(s);
  SpriteManager *man = Manager(s);
  const u16 *moves = (const u16 *)s->menuData;
  // The cache record is chosen by s->battlerType, so the menu has to set that field before calling
  // this.
  const MoveDisplayData *cache = GetMoveDisplayData(s, s->battlerType);
  for (u32 i = 0; i < 4; i++) {
    if (!moves[i]) continue;
    if (s->typeIconSprites[i]) {
      ErrorHandling_AssertFail();
      continue;
    }
    if (!sys || !man) continue;
    SpriteTemplate t = sMoveTypeIconTemplate;
    // Each slot has an image id of its own, 20025 to 20028, because the slot's move type is copied
    // over that image below; a shared one would show the same type on all the buttons.
    t.resources[0] = 20025 + (s32)i;
    t.x = sMoveTypeIconPositions[i][0], t.y = sMoveTypeIconPositions[i][1];
    s->typeIconSprites[i] = KeepMadeSprite(SpriteSystem_NewSprite(sys, man, &t));
    if (!s->typeIconSprites[i] || !cache->typeIconImages[i]) continue;
    // The sprite's own image address in the lower screen's video memory is the target, so the
    // cached icon replaces whatever the template's resource held.
    const G2dImageProxy *proxy = Sprite_GetImageProxy(s->typeIconSprites[i]->sprite);
    if (proxy)
      GXS_LoadOBJ(cache->typeIconImages[i], proxy->vramLocation.baseAddrOfVram[G2D_VRAM_TYPE_2DSUB], sub_0208C098(6));
  }
}

// Layer 4's tiles of `rect` from cached tilemap `tilemap` shifted by `offset`.
void CopySlotTiles(BattleSubscreen *s, const u8 *rect, u32 tilemap, s16 offset) {
  BgConfig *bg = BattleSubscreen_BgConfig(s);
  auto *layer = bg ? (u16 *)Bg_GetTilemapBuffer(bg, SUBSCREEN_FIRST_LAYER) : nullptr;
  if (!layer) return;
  // Rows and columns both include their last value and stop at 32, the size of the layer. The
  // offset is added to the whole entry, so it moves the tile number and leaves the palette bits
  // alone only while the sum does not carry into them.
  for (u32 row = rect[0]; row <= rect[1] && row < 32; row++)
    for (u32 col = rect[2]; col <= rect[3] && col < 32; col++)
      layer[row * 32 + col] = (u16)(s->tilemaps[tilemap][row * 32 + col] + offset);
  Bg_ScheduleTilemapTransfer(bg, SUBSCREEN_FIRST_LAYER);
}

// Palette `palette` of the lower screen's backgrounds from the saved grey one.
void GreyPalette(BattleSubscreen *s, u32 palette) {
  PaletteData *pd = BattleSubscreen_PaletteData(s);
  // Numbers from 16 up are dropped, since the background buffer is addressed here as palettes 0 to
  // 15.
  if (!pd || palette >= 16) return;
  // Positions count colours, 16 to a palette, while the length is in bytes. For palette 9 the copy
  // starts at colour 144 and covers 32 bytes, which is one palette.
  PaletteData_LoadBuffer(pd, s->savedBgPalette + kGreyPalette * 16, PLTTBUF_SUB_BG, palette * 16, 32);
}

// Works from the first empty slot to the last, so it relies on the moves being packed at the
// front: a move after a gap would have its button greyed too.
void LoadEmptyMoveSlotBg(BattleSubscreen *s, u32 firstSlot) {
  for (u32 slot = firstSlot; slot < 4; slot++) {
    CopySlotTiles(s, sEmptyMoveSlotTilemapRects[slot], 3, sEmptyMoveSlotTileOffsets[slot]);
    GreyPalette(s, 8 + slot);
  }
}

void ClearMenuSlotBg(BattleSubscreen *s, u32 slot) {
  const u8 *r = sClearMenuSlotTilemapRects[slot];
  CopySlotTiles(s, r, 4, sClearMenuSlotTileOffsets[slot]);
  // The palette comes from the position table because target slots, unlike move slots, do not use
  // consecutive numbers worked out from the slot.
  GreyPalette(s, sTargetSelectNamePositions.palettes[slot]);
  if (BgConfig *bg = BattleSubscreen_BgConfig(s)) {
    // The test keeps a reversed rectangle from giving a width or height that wraps in the u8
    // casts. For columns 3 to 12 the width is 10.
    if (r[1] >= r[0] && r[3] >= r[2])
      Bg_FillTilemapRect(bg, SUBSCREEN_FIRST_LAYER + 1, SUBSCREEN_BLANK_TILE, r[2], r[0], (u8)(r[3] - r[2] + 1),
                         (u8)(r[1] - r[0] + 1), kBlankPalette);
    Bg_ScheduleTilemapTransfer(bg, SUBSCREEN_FIRST_LAYER + 1);
  }
}

// Fills a block with the line tile, ends included and without bounds checks, so callers must stay
// inside the 32-column layer.
void Line(u16 *layer, u32 top, u32 bottom, u32 left, u32 right) {
  for (u32 row = top; row <= bottom; row++)
    for (u32 col = left; col <= right; col++) layer[row * 32 + col] = kLineTile;
}

// The lines joining the targets a group move strikes together.
void BattleSubscreen_DrawTargetSelectBg(BattleSubscreen *s) {
  BgConfig *bg = BattleSubscreen_BgConfig(s);
  auto *layer = bg ? (u16 *)Bg_GetTilemapBuffer(bg, SUBSCREEN_FIRST_LAYER + 1) : nullptr;
  if (!layer) return;
  u8 chosen[4], pressed[4];
  GetTargetSlotFlags(s, chosen, 0);
  // Lines are drawn from slots 0 and 1 only, so a joined pair gets one line and not one from each
  // end. Slot 0 reaches slot 2 by a block in columns 15 and 16 and slot 3 by a run along row 10.
  if (chosen[0]) {
    GetBattlerTargetFlags(s, 1, pressed, 0);
    if (pressed[2]) Line(layer, 12, 16, 15, 16);
    if (pressed[3]) Line(layer, 10, 10, 2, 12);
  }
  if (chosen[1]) {
    GetBattlerTargetFlags(s, 2, pressed, 0);
    if (pressed[2]) Line(layer, 10, 10, 19, 29);
    if (pressed[3]) Line(layer, 3, 7, 15, 16);
  }
}

void YesNoLabels(BattleSubscreen *s, u32 yes, u32 no, bool withMove) {
  if (withMove && Sys(s)->strTemplate) {
    u16 move;
    // The move number is copied out as bytes because menuData is a byte buffer. The name has to be
    // in the template before the messages are expanded below.
    std::memcpy(&move, s->menuData, 2);
    StringTemplate_SetMoveName(Sys(s)->strTemplate, 0, move);
  }
  const u32 ids[2] = {yes, no};
  const s32 ys[2] = {68, 140};
  const u32 colours[2] = {0x010203, 0x0A0B0C};
  for (u32 i = 0; i < 2; i++) {
    // Menus without a move take the message as it is, so nothing left in the template can show up
    // in them.
    String *text = withMove ? Expanded(s, ids[i]) : Message(s, ids[i]);
    BattleSubscreen_NewFontOAM(s, i, text, 2, colours[i], 2, 128, ys[i], 1, nullptr);
    if (text) String_Free(text);
  }
}

}  // namespace

void BattleSubscreen_FreeAllSprites(BattleSubscreen *s) {
  FreeMoveTypeIcons(s);
  FreeCategoryIcons(s);
  BattleSubscreen_FreeFontOAMs(s);
  BattleSubscreen_FreeVoskIconResources(s);
  BattleSubscreen_FreeVoskIconSprites(s);
}

// Picks the text colour by how much PP is left. Zero is tested before full, so a slot with 0 of 0
// counts as empty.
u32 GetPPTextColor(u32 cur, u32 max) {
  constexpr u32 kEmpty = 0x070800, kFull = 0x010200, kLow = 0x050600, kHalf = 0x030400;
  if (cur == 0) return kEmpty;
  if (cur == max) return kFull;
  // Small maximums get fixed steps because the quarters below round down too far: with a maximum
  // of 3, a quarter is 0 and 1 PP would not count as low. With a maximum of 5, 1 is low, 2 is
  // half, and 3 and up use the full colour.
  if (max <= 2) return cur == 1 ? kLow : kFull;
  if (max <= 7) return cur == 1 ? kLow : cur == 2 ? kHalf : kFull;
  // With a maximum of 20, 1 to 5 is low, 6 to 10 is half, and 11 up to 20 uses the full colour.
  if (cur <= max / 4) return kLow;
  if (cur <= max / 2) return kHalf;
  return kFull;
}

void BattleSubscreen_UpdateMoveDisplay(BattleSubscreen *s, u32 battlerType, const u16 *info) {
  MoveDisplayData *cache = GetMoveDisplayData(s, battlerType);
  // The record is twelve halfwords: four moves, then four current PP, then four maximum PP.
  const u16 *moves = info, *cur = info + 4, *max = info + 8;
  for (u32 i = 0; i < 4; i++) {
    // An emptied slot does not count as new, so its old icon and name stay in the cache; the move
    // menu skips the icon and hides the labels of empty slots.
    const bool newMove = moves[i] != cache->moves[i] && moves[i] != 0;
    if (newMove) {
      const u32 type = MoveTable_LoadParam(moves[i], MOVEATTRIBUTE_TYPE);
      G2dCharacterData *chars = nullptr;
      void *file = Graphics_GetCharData(TypeIcon_GetVARC(), TypeIcon_GetChar(type), TRUE, &chars, HEAP_BATTLE);
      if (file) {
        // The image is copied out and the file freed at once. The copy is capped at the size
        // DrawMoveTypeIcons later sends to video memory, so a larger file cannot overrun the
        // cache.
        if (chars && chars->pRawData)
          std::memcpy(cache->typeIconImages[i], chars->pRawData,
                      chars->szByte < sub_0208C098(6) ? chars->szByte : sub_0208C098(6));
        Heap_Free(file);
      }
    }
    if (!cache->names[i].hasWindow || newMove) {
      String *name = MessageUtil_MoveName(moves[i], HEAP_BATTLE);
      PrepareTextWindow(s, name, 2, &cache->names[i], 0x070809);
      if (name) String_Free(name);
    }
    // A change of PP alone redraws the count and the label, because their colour depends on it,
    // while the name and type icon are kept.
    const bool changed = moves[i] != cache->moves[i] || cur[i] != cache->curPP[i];
    if (!cache->ppCounts[i].hasWindow || changed) {
      if (Sys(s)->strTemplate) {
        // Number slots 0 and 1 must be set before message 937 is expanded, as the text is
        // formatted from the template straight away.
        StringTemplate_SetNumber(Sys(s)->strTemplate, 0, cur[i], 2, PADDING_SPACES, 1);
        StringTemplate_SetNumber(Sys(s)->strTemplate, 1, max[i], 2, PADDING_SPACES, 1);
      }
      String *count = Expanded(s, 937);
      PrepareTextWindow(s, count, 0, &cache->ppCounts[i], GetPPTextColor(cur[i], max[i]));
      if (count) String_Free(count);
    }
    if (!cache->ppLabels[i].hasWindow || changed) {
      String *label = Message(s, 938);
      PrepareTextWindow(s, label, 0, &cache->ppLabels[i], GetPPTextColor(cur[i], max[i]));
      if (label) String_Free(label);
    }
    // Stored last, because the tests above compare the new values with the ones from the previous
    // call.
    cache->moves[i] = moves[i], cache->curPP[i] = cur[i], cache->maxPP[i] = max[i];
  }
}

// ---------------------------------------------------------------- the menus

void BattleSubscreen_DrawActionMenu(BattleSubscreen *s, int, int) {
  const u8 *rec = s->menuData;
  s->battlerType = rec[0];
  s->waitingForPartner = rec[8];
  const u32 type = Type(s);
  u32 ids[3] = {924, 925, 926};
  // The battle type changes the texts of the upper and side buttons. If both flags are set the
  // first one wins.
  if (type & kBtSafari) ids[0] = 931, ids[1] = 932, ids[2] = 933;
  else if (type & kBtVidAroz) ids[0] = 1223, ids[1] = 932, ids[2] = 933;
  // The same flag decides whether the bottom button is labelled with message 928 or 927.
  s->bottomButtonCancels = s->waitingForPartner == 1;
  NewLabel(s, 0, ids[0], 0x010203, 2, 128, 84);
  NewLabel(s, 1, ids[1], 0x040506, 2, 40, 170);
  NewLabel(s, 2, ids[2], 0x070809, 2, 216, 170);
  NewLabel(s, 3, s->bottomButtonCancels ? 928 : 927, 0x0A0B0C, 2, 128, 178);
  // Battles with either flag stop here and load no icon resources.
  if (type & (kBtSafari | kBtVidAroz)) return;
  BattleSubscreen_LoadVoskIconResources(s);
  s16 curHP;
  u16 maxHP;
  // HP is copied as bytes out of the record: current HP at 4 and maximum at 6, with the status at
  // 3 and the battler and party slot at 1 and 2.
  std::memcpy(&curHP, rec + 4, 2);
  std::memcpy(&maxHP, rec + 6, 2);
  Voskel *z = BattleSystem_GetPartyVoskel(Sys(s), rec[1], rec[2]);
  ManagedSprite *icon = BattleSubscreen_NewVoskIconSprite(s, z, s->battlerType, curHP, maxHP, rec[3]);
  if (!icon || !s->fontOAMs[0].fontOAM) return;
  s32 x = 0, y = 0;
  FontOAM_GetXY(s->fontOAMs[0].fontOAM, &x, &y);
  // The label's x is its left edge, so the icon goes 16 pixels before it, or for type 4 the same
  // distance past its end. A 60-pixel label centred on 128 starts at 98, which puts the icon at 82
  // or 174.
  x = s->battlerType == 4 ? x + s->fontOAMs[0].width + 16 : x - 16;
  // The label was placed with kTextY added, so its y of 84 became 348; taking off 272 puts the
  // icon at 76, eight pixels above the label's y.
  ManagedSprite_SetPositionXYWithSubscreenOffset(icon, (s16)x, (s16)(y - kSpriteScreenY), SUBSCREEN_OBJ_OFFSET);
}

void BattleSubscreen_OpenActionMenu(BattleSubscreen *s, int menuId, int forceRedraw) {
  s->battlerType = s->menuData[0];
  BattleSubscreen_DrawActionMenu(s, menuId, forceRedraw);
  BattleSubscreen_SlideInPanel(s, s->battlerType);
}

namespace {

// Layer 4's rectangle columns [left, right] of rows 16-23 blanked.
void BlankBottom(BattleSubscreen *s, u8 left, u8 right) {
  // Both columns are included, so 22 to 31 makes a width of 10.
  if (BgConfig *bg = BattleSubscreen_BgConfig(s))
    Bg_FillTilemapRect(bg, SUBSCREEN_FIRST_LAYER, SUBSCREEN_BLANK_TILE, left, 16, (u8)(right - left + 1), 8,
                       kBlankPalette);
}

void ScheduleLabels(BattleSubscreen *s) {
  if (BgConfig *bg = BattleSubscreen_BgConfig(s)) Bg_ScheduleTilemapTransfer(bg, SUBSCREEN_FIRST_LAYER + 1);
}

}  // namespace

void BattleSubscreen_DrawFirstBattleMenu(BattleSubscreen *s, int menuId, int forceRedraw) {
  BattleSubscreen_DrawActionMenu(s, menuId, forceRedraw);
  BlankBottom(s, 0, 31);
  ScheduleLabels(s);
  // Only the top button's label is left showing. The others were made by the action menu and keep
  // their entries until all labels are freed.
  for (u32 label : {1u, 2u, 3u}) HideLabel(s, label);
}

void BattleSubscreen_OpenFirstBattleMenu(BattleSubscreen *s, int menuId, int forceRedraw) {
  s->battlerType = s->menuData[0];
  BattleSubscreen_DrawFirstBattleMenu(s, menuId, forceRedraw);
  BattleSubscreen_SlideInPanel(s, s->battlerType);
}

void BattleSubscreen_DrawVidArozMenu(BattleSubscreen *s, int menuId, int forceRedraw) {
  BattleSubscreen_DrawActionMenu(s, menuId, forceRedraw);
  // Columns 10 to 21 are left alone, which is pixels 80 to 175, so the bottom button with its
  // label centred on 128 stays in place.
  BlankBottom(s, 0, 9);
  BlankBottom(s, 22, 31);
  ScheduleLabels(s);
  for (u32 label : {1u, 2u}) HideLabel(s, label);
}

void BattleSubscreen_OpenVidArozMenu(BattleSubscreen *s, int menuId, int forceRedraw) {
  s->battlerType = s->menuData[0];
  BattleSubscreen_DrawVidArozMenu(s, menuId, forceRedraw);
  BattleSubscreen_SlideInPanel(s, s->battlerType);
}

void BattleSubscreen_DrawMoveSelectMenu(BattleSubscreen *s, int, int) {
  const u8 *rec = s->menuData;
  // Must come before the cache lookup and DrawMoveTypeIcons, which both choose their record by it.
  s->battlerType = rec[16];
  u16 moves[4];
  std::memcpy(moves, rec, sizeof moves);
  MoveDisplayData *cache = GetMoveDisplayData(s, s->battlerType);
  DrawMoveTypeIcons(s);
  static constexpr s16 kNames[4][2] = {{64, 46}, {192, 46}, {64, 110}, {192, 110}};
  for (u32 i = 0; i < 4; i++) {
    // Names take entries 0 to 3, the bottom button 4, PP labels 5 to 8 and counts 9 to 12. A text
    // that was never cached is skipped, so its entry stays empty.
    if (cache->names[i].hasWindow)
      BattleSubscreen_NewFontOAM(s, i, nullptr, 2, 0, 3, kNames[i][0], kNames[i][1], 1, &cache->names[i]);
    if (cache->ppCounts[i].hasWindow)
      BattleSubscreen_NewFontOAM(s, 9 + i, nullptr, 0, 0, 4, sMoveSlotPPCountPositions[i][0],
                                 sMoveSlotPPCountPositions[i][1], 0, &cache->ppCounts[i]);
    if (cache->ppLabels[i].hasWindow)
      BattleSubscreen_NewFontOAM(s, 5 + i, nullptr, 0, 0, 4, sMoveSlotPPLabelPositions[i][0],
                                 sMoveSlotPPLabelPositions[i][1], 0, &cache->ppLabels[i]);
  }
  NewLabel(s, 4, 929, 0x0A0B0C, 2, 128, 178);
  for (u32 i = 0; i < 4; i++) {
    // The first empty slot greys itself and all the slots after it, so the loop ends there. Slots
    // before it get the palette of their move's type, in palettes 8 to 11.
    if (!moves[i]) {
      LoadEmptyMoveSlotBg(s, i);
      break;
    }
    if (PaletteData *pd = BattleSubscreen_PaletteData(s))
      LoadMoveSelectPltt(pd, MoveTable_LoadParam(moves[i], MOVEATTRIBUTE_TYPE), HEAP_BATTLE, PLTTBUF_SUB_BG, 8 + i);
  }
  // Labels were made for each cached text, including those of a move since removed, so the entries
  // of empty slots are hidden at the end.
  for (u32 i = 0; i < 4; i++)
    if (!moves[i])
      for (u32 label : {i, 5 + i, 9 + i}) HideLabel(s, label);
}

void BattleSubscreen_DrawTargetSelectMenu(BattleSubscreen *s, int, int) {
  const u8 *rec = s->menuData;
  // The layout and battler type are stored before the slot flags are asked for, since that call is
  // given only the subscreen to work from. A layout of 12 or more becomes 0.
  s->targetLayout = rec[33] < 12 ? rec[33] : 0;
  s->battlerType = rec[32];
  u8 chosen[4];
  GetTargetSlotFlags(s, chosen, 0);
  BattleSubscreen_LoadVoskIconResources(s);
  BattleSubscreen_DrawTargetSelectBg(s);
  u8 byType[6];
  BattleSystem_SetBattlersByType(Sys(s), byType);
  for (u32 slot = 0; slot < 4; slot++) {
    // Screen slots 0 to 3 stand for battler types 2 to 5. A type with no battler gives a number
    // outside the range and so no entry.
    const u8 b = byType[slot + 2];
    // The record holds eight bytes per battler, so battler 3 starts at byte 24, and the battler
    // type and layout follow at 32 and 33.
    const u8 *entry = b < BATTLERS_MAX ? rec + 8 * b : nullptr;
    if (!chosen[slot]) {
      ClearMenuSlotBg(s, slot);
      continue;
    }
    // Bit 2 marks a battler that is to be shown; the two bits below it pick the name message. A
    // slot that can be chosen but lacks the bit keeps its button without a name.
    if (!entry || !(entry[1] & 4)) continue;
    Voskel *z = BattleSystem_GetPartyVoskel(Sys(s), b, entry[0]);
    if (z && Sys(s)->strTemplate) StringTemplate_SetNickname(Sys(s)->strTemplate, 0, Voskel_GetBoxVoskel(z));
    const u32 gender = entry[1] & 3;
    String *name = Expanded(s, gender == 0 ? 962 : gender == 1 ? 963 : 964);
    BattleSubscreen_NewFontOAM(s, slot, name, 2, slot & 1 ? 0x010203 : 0x040506, 6,
                               sTargetSelectNamePositions.xy[slot][0], sTargetSelectNamePositions.xy[slot][1], 1,
                               nullptr);
    if (name) String_Free(name);
    // Slots 1 and 3 are the only ones with an icon. Passing types 3 and 5 leads back to icon slots
    // 1 and 3, so position and image match the button.
    if (slot == 1 || slot == 3) {
      s16 curHP;
      u16 maxHP;
      std::memcpy(&curHP, entry + 4, 2);
      std::memcpy(&maxHP, entry + 6, 2);
      BattleSubscreen_NewVoskIconSprite(s, z, slot == 1 ? 3 : 5, curHP, maxHP, entry[2]);
    }
  }
  NewLabel(s, 4, 930, 0x0A0B0C, 2, sTargetSelectNamePositions.xy[4][0], sTargetSelectNamePositions.xy[4][1]);
}

// The plain version leaves the template and menuData alone.
void BattleSubscreen_DrawYesNoMenu(BattleSubscreen *s, int, int) { YesNoLabels(s, 940, 941, false); }
void BattleSubscreen_DrawForgetMoveMenu(BattleSubscreen *s, int, int) { YesNoLabels(s, 1181, 1182, false); }
void BattleSubscreen_DrawGiveUpMoveMenu(BattleSubscreen *s, int, int) { YesNoLabels(s, 1186, 1187, true); }
void BattleSubscreen_DrawUseNextVrenMenu(BattleSubscreen *s, int, int) { YesNoLabels(s, 1217, 1218, true); }
void BattleSubscreen_DrawSwitchVrenMenu(BattleSubscreen *s, int, int) { YesNoLabels(s, 1215, 1216, true); }

void BattleSubscreen_DrawStopMenu(BattleSubscreen *s, int, int) {
  G2S_SetBlendAlpha(2, 15, 31, 0);
  BgConfig *bg = BattleSubscreen_BgConfig(s);
  void *screen = nullptr;
  if (void *file = Graphics_GetScrnData(kGraphicsArchive, 46, TRUE, &screen, HEAP_BATTLE)) {
    u8 w = 0, h = 0;
    const u16 *entries = screen ? Graphics_GetScreenEntries(screen, &w, &h) : nullptr;
    u32 bytes = (u32)w * h * 2;
    // The size comes from the file's own width and height, so it is cut to the cached tilemap: 32
    // by 24 entries take 1536 bytes. With no entries both stay 0 and nothing is copied.
    if (bytes > SUBSCREEN_TILEMAP_BYTES) bytes = SUBSCREEN_TILEMAP_BYTES;
    if (entries) std::memcpy(s->tilemaps[6], entries, bytes);
    Heap_Free(file);
  }
  std::memset(s->tilemaps[4], 0, SUBSCREEN_TILEMAP_BYTES);
  if (bg) {
    // Both layers are loaded from cached tilemaps, so if the screen file cannot be read, layer 4
    // shows what tilemap 6 already held.
    Bg_LoadTilemapBuffer(bg, SUBSCREEN_FIRST_LAYER, s->tilemaps[6], SUBSCREEN_TILEMAP_BYTES);
    Bg_LoadTilemapBuffer(bg, SUBSCREEN_FIRST_LAYER + 1, s->tilemaps[4], SUBSCREEN_TILEMAP_BYTES);
    Bg_ScheduleTilemapTransfer(bg, SUBSCREEN_FIRST_LAYER);
    Bg_ScheduleTilemapTransfer(bg, SUBSCREEN_FIRST_LAYER + 1);
  }
  NewLabel(s, 0, 1260, 0x010203, 2, 128, 178);
}

void BattleSubscreen_ShowStopRecordingMessage(BattleSubscreen *s, u32 reason) {
  if (!s) return;
  if (s->currentMenu != BATTLE_MENU_STOP) ErrorHandling_AssertFail();
  if (reason > 2) reason = 0;
  BgConfig *bg = BattleSubscreen_BgConfig(s);
  if (bg) {
    // The frame's tiles start at 32 and its colours go to palette 1, which the entries built below
    // rely on.
    LoadStandardWindowGraphics(bg, SUBSCREEN_FIRST_LAYER + 1, 32, 1, 0, HEAP_BATTLE);
    // The frame's colours are read back into the palette buffer, so a later transfer of that
    // buffer does not replace them with old ones. Colour 16 is the start of palette 1.
    if (PaletteData *pd = BattleSubscreen_PaletteData(s)) PaletteData_LoadBufferFromHardware(pd, PLTTBUF_SUB_BG, 16, 32);
    auto *layer = (u16 *)Bg_GetTilemapBuffer(bg, SUBSCREEN_FIRST_LAYER + 1);
    for (u32 row = 6; layer && row < 12; row++)
      for (u32 col = 1; col < 31; col++) {
        // The frame is three by three tiles, with the middle ones repeated. Row 11, column 30
        // gives v 7 and h 2, so tile 32 + 6 + 2 = 40, and palette 1 in the top bits makes the
        // entry 0x1028.
        const u32 v = row == 6 ? 1 : row == 11 ? 7 : 4, h = col == 1 ? 0 : col == 30 ? 2 : 1;
        layer[row * 32 + col] = (u16)(1u << 12 | (32 + (v - 1) + h));
      }
    Bg_ScheduleTilemapTransfer(bg, SUBSCREEN_FIRST_LAYER + 1);
  }
  for (u32 line = 0; line < 2; line++) {
    // Entry 0 holds the stop button's label, so the lines use 1 and 2. A second message asserts
    // and leaves the first one standing.
    if (s->fontOAMs[1 + line].fontOAM) {
      ErrorHandling_AssertFail();
      continue;
    }
    String *text = Message(s, sStopRecordingMessages[reason][line]);
    // The lines sit at y 64 and 80 with x at 16, inside a frame that covers pixel rows 48 to 95
    // and starts at column 1.
    BattleSubscreen_NewFontOAM(s, 1 + line, text, 0, 0x010200, 4, 16, (s32)(64 + 16 * line), 0, nullptr);
    if (text) String_Free(text);
  }
}

}  // namespace QZ_NS
