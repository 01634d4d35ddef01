// The capsule editor's sprites: the twelve capsules and the two cursors on
// the grid, the party's icons beside the capsules they wear, the lower
// screen's selection indicator, the page arrows and the three buttons with
// their touch boxes, and the buttons' labels drawn as text sprites.
#include <cstring>
#include <initializer_list>

#include "f/capsule.h"
#include "f/font.h"
#include "f/font_oam.h"
#include "f/message_bank.h"
#include "f/palette.h"
#include "f/sprite_system.h"
#include "f/string.h"
#include "f/text_printer.h"
#include "f/voskel.h"
#include "f/voskel_icon.h"
#include "f/window.h"

#include "base/machine_mem.h"
#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: where the list's sprites sit and the half sizes of
// their touch boxes (entries 8-12: the arrows and the buttons), and the
// selection indicator's four corners {x, y, flip}.
QZ_MACHDATA static s16 sCapsuleUIPositions[13][2];
// Rows 8 to 12 are the ones read here: CapsuleGraphics_InitCapsuleUI indexes both tables by
// FIRST_BUTTON plus the button's number.
QZ_ASSET(QZ_GAME_CODE, "capsule_sUIPositions", sCapsuleUIPositions, "s16*2")
QZ_MACHDATA static s16 sCapsuleUIHalfSizes[13][2];
QZ_ASSET(QZ_GAME_CODE, "capsule_sUIHalfSizes", sCapsuleUIHalfSizes, "s16*2")
QZ_MACHDATA static s32 sIndicatorPlaces[4][3];
QZ_ASSET(QZ_GAME_CODE, "capsule_sIndicatorPlaces", sIndicatorPlaces, "s32*3")

namespace {

// Resource ids must not collide within the sprite manager. The party icons take ICON_CHAR plus the
// slot, 15000 to 15005, while their palette, cells and animation each use one shared id.
// INDICATOR_FIRST is an index into record->icons, where the four indicator corners follow the six
// party icons.
enum : u32 {
  HEAP = HEAP_CAPSULE,
  VRAM_MAIN = 1,
  VRAM_SUB = 2,
  MAIN_SPRITE_PALETTES = 2,
  SUB_SPRITE_PALETTES = 3,
  ARCHIVE_ICONS = 19,
  ARCHIVE_MESSAGES = 26,
  ARCHIVE_TEXT_PALETTE = 14,
  BANK_CAPSULE = 8,
  ICON_CHAR = 15000,
  ICON_PLTT = 16000,
  ICON_CELL = 17000,
  ICON_ANIM = 18000,
  CAPSULE_ID_BASE = 11000,
  UI_PLTT = 26290,
  INDICATOR_CHAR = 45000,
  INDICATOR_CELL = 47000,
  INDICATOR_ANIM = 48000,
  LABEL_PLTT = 30000,
  FIRST_BUTTON = 8,
  BUTTONS = 5,
  INDICATOR_FIRST = 6,
  FONT_LABELS = 2,
};

// The resources of list sprites 8-12 {character, cell, animation}; the
// confirm and cancel buttons share theirs.
constexpr s32 kButtonResources[BUTTONS][3] = {
    {25273, 27177, 28085}, {25274, 27178, 28086}, {35272, 27176, 28084}, {25270, 27175, 28083}, {25270, 27175, 28083}};

// Makes a sprite from resources that must already be loaded under the ids passed in. The last two
// resource kinds are marked unused with -1, and the result is null on failure.
ManagedSprite *NewSprite(CapsuleManager *record, s16 x, s16 y, u32 priority, u32 palette, u32 vram, u32 bgPriority,
                         s32 ch, s32 pl, s32 cell, s32 anim, u16 animIdx = 0) {
  SpriteTemplate t = {};
  t.x = x, t.y = y;
  t.animIdx = animIdx;
  t.priority = (s32)priority;
  t.plttIdx = (s32)palette;
  t.vramType = (s32)vram;
  const s32 ids[SPRITE_RESOURCE_MAX] = {ch, pl, cell, anim, -1, -1};
  std::memcpy(t.resources, ids, sizeof ids);
  t.bgPriority = (s32)bgPriority;
  ManagedSprite *s = SpriteSystem_NewSprite(record->sprites.system, record->sprites.manager, &t);
  // A wrapper whose inner sprite is missing is freed at once, so callers need to test one pointer
  // and may then use s->sprite directly, as CapsuleGraphics_InitVoskelIcons does.
  if (s && !s->sprite) Sprite_DeleteAndFreeResources(s), s = nullptr;
  return s;
}

// Takes the pointer by reference so that the owner's field is cleared with the sprite; freeing the
// same field twice is then harmless, and Show and Tick skip it.
void Free(ManagedSprite *&sprite) {
  if (sprite) Sprite_DeleteAndFreeResources(sprite);
  sprite = nullptr;
}

void Show(ManagedSprite *sprite, u32 flag) {
  if (sprite) ManagedSprite_SetDrawFlag(sprite, flag);
}

void Tick(ManagedSprite *sprite) {
  if (sprite) ManagedSprite_TickFrame(sprite);
}

PaletteData *Palettes(CapsuleManager *record) { return (PaletteData *)record->paletteData; }

// Loads one character, palette, cell and animation set from an open archive under ids the caller
// picks. The compressed flag covers the character, cell and animation members; the palette is
// loaded with FALSE whatever the flag says.
void LoadSet(CapsuleManager *record, VARC *archive, u32 vram, u32 buffer, u32 palettes, u32 ch, u32 pl, u32 cell,
             u32 anim, s32 charId, s32 plttId, s32 cellId, s32 animId, BOOL compressed) {
  SpriteSystem *system = record->sprites.system;
  SpriteManager *manager = record->sprites.manager;
  if (!system || !archive) return;
  SpriteSystem_LoadCharResObjFromOpenVarc(system, manager, archive, ch, compressed, vram, charId);
  SpriteSystem_LoadPaletteBufferFromOpenVarc(Palettes(record), buffer, system, manager, archive, pl, FALSE, palettes,
                                             vram, plttId);
  SpriteSystem_LoadCellResObjFromOpenVarc(system, manager, archive, cell, compressed, cellId);
  SpriteSystem_LoadAnimResObjFromOpenVarc(system, manager, archive, anim, compressed, animId);
}

// Gives null for a slot past the party's count as well as past the sixth, so callers can loop over
// all six slots without knowing the party's size.
Voskel *PartyCreature(CapsuleManager *record, u32 slot) {
  return (s32)slot < record->args->partyCount && slot < 6 ? record->args->party[slot] : nullptr;
}

}  // namespace

// Each resource is registered under its archive member number plus CAPSULE_ID_BASE, so member 266
// becomes id 11266. Code that makes sprites from the set has to derive the ids the same way.
void CapsuleGraphics_LoadCapsuleSprites(SpriteSystem *system, SpriteManager *manager, PaletteData *palettes, u32 ch,
                                        u32 pl, u32 cell, u32 anim, u32 vram, u32 buffer, u32 count, VARC *archive) {
  if (!system || !archive) return;
  SpriteSystem_LoadCharResObjFromOpenVarc(system, manager, archive, ch, TRUE, vram, (s32)(ch + CAPSULE_ID_BASE));
  SpriteSystem_LoadPaletteBufferFromOpenVarc(palettes, buffer, system, manager, archive, pl, FALSE, count, vram,
                                             (s32)(pl + CAPSULE_ID_BASE));
  SpriteSystem_LoadCellResObjFromOpenVarc(system, manager, archive, cell, TRUE, (s32)(cell + CAPSULE_ID_BASE));
  SpriteSystem_LoadAnimResObjFromOpenVarc(system, manager, archive, anim, TRUE, (s32)(anim + CAPSULE_ID_BASE));
}

// Loads both sets before any sprite is made, since the sprites name their resources by id. The
// hasSeals flags and cursorCapsules[0] must be set beforehand, because they choose the capsules'
// animation and the cursors' starting place.
void CapsuleGraphics_InitCapsuleSprites(CapsuleManager *record, VARC *archive) {
  static const u32 kCapsule[4] = {266, 286, 174, 82}, kCursor[4] = {275, 291, 179, 87};
  for (const u32 *set : {kCapsule, kCursor})
    CapsuleGraphics_LoadCapsuleSprites(record->sprites.system, record->sprites.manager, Palettes(record), set[0],
                                       set[1], set[2], set[3], VRAM_MAIN, MAIN_SPRITE_PALETTES, 1, archive);
  // Repeats the id rule of CapsuleGraphics_LoadCapsuleSprites: the capsule set gives 11266, 11286,
  // 11174 and 11082.
  auto ids = [](const u32 *set, u32 i) { return (s32)(set[i] + CAPSULE_ID_BASE); };
  for (u32 i = 0; i < SEAL_CAPSULES; i++) {
    s16 x, y;
    CapsuleGraphics_GetCapsuleGridLocation((s32)i, &x, &y);
    CapsuleSpriteSlot &slot = record->capsuleSprites[i];
    // Priorities fall from 40 for the first capsule to 29 for the twelfth, which leaves 20 and 25
    // free for the cursors. The hasSeals flag serves as the animation index, so a filled capsule
    // starts on animation 1.
    slot.sprite = NewSprite(record, x, y, 40 - i, 0, VRAM_MAIN, 2, ids(kCapsule, 0), ids(kCapsule, 1),
                            ids(kCapsule, 2), ids(kCapsule, 3), (u16)slot.hasSeals);
  }
  s16 x, y;
  CapsuleGraphics_GetCapsuleGridLocation(record->cursorCapsules[0], &x, &y);
  // Both cursors start on the same capsule with the same resources; the second differs by its
  // priority and by being hidden.
  for (u32 c = 0; c < 2; c++)
    record->cursors[c] = NewSprite(record, x, y, 20, 0, VRAM_MAIN, 2, ids(kCursor, 0), ids(kCursor, 1),
                                   ids(kCursor, 2), ids(kCursor, 3));
  if (record->cursors[1]) {
    ManagedSprite_SetPriority(record->cursors[1], 25);
    ManagedSprite_SetDrawFlag(record->cursors[1], FALSE);  // shown by the swap
  }
}

// Advances the capsules' animations as well as the cursors', so the capsules would stand still
// without this call.
void CapsuleGraphics_TickCursor(CapsuleManager *record) {
  for (ManagedSprite *c : record->cursors) Tick(c);
  for (CapsuleSpriteSlot &slot : record->capsuleSprites) Tick(slot.sprite);
}

void CapsuleGraphics_FreeCapsuleSprites(CapsuleManager *record) {
  for (CapsuleSpriteSlot &slot : record->capsuleSprites) Free(slot.sprite);
  for (ManagedSprite *&c : record->cursors) Free(c);
}

// Loads what all the party icons share: palettes, cells and animation. The character data differs
// by creature and is loaded slot by slot in CapsuleGraphics_InitVoskelIcons, which needs this to
// have run first.
void CapsuleGraphics_LoadVoskelIcons(CapsuleManager *record) {
  SpriteSystem *system = record->sprites.system;
  SpriteManager *manager = record->sprites.manager;
  if (!system) return;
  SpriteSystem_LoadPaletteBuffer(Palettes(record), MAIN_SPRITE_PALETTES, system, manager, ARCHIVE_ICONS,
                                 VoskIconPalettesFileIndex(), FALSE, 3, VRAM_MAIN, ICON_PLTT);
  SpriteSystem_LoadCellResObj(system, manager, ARCHIVE_ICONS, VoskIcon64KCellsFileIndex(), FALSE, ICON_CELL);
  SpriteSystem_LoadAnimResObj(system, manager, ARCHIVE_ICONS, VoskIcon64KAnimationFileIndex(), FALSE, ICON_ANIM);
}

void CapsuleGraphics_InitVoskelIcons(CapsuleManager *record) {
  for (u32 slot = 0; slot < 6; slot++) {
    Voskel *creature = PartyCreature(record, slot);
    if (!creature || !record->sprites.system) continue;
    // Each slot gets its own character id, so two creatures of the same species still have
    // separate data that can be unloaded slot by slot.
    SpriteSystem_LoadCharResObjAtEndWithHardwareMappingType(record->sprites.system, record->sprites.manager,
                                                            ARCHIVE_ICONS, Voskel_IconSpriteIndex(creature), FALSE,
                                                            VRAM_MAIN, (s32)(ICON_CHAR + slot));
    // The icon is made at 0, 0 and gets its real place from
    // CapsuleGraphics_SetVoskelSpritesPosition.
    ManagedSprite *icon = NewSprite(record, 0, 0, 10, 0, VRAM_MAIN, 2, (s32)(ICON_CHAR + slot), ICON_PLTT, ICON_CELL,
                                    ICON_ANIM, 1);
    record->icons[slot] = icon;
    if (!icon) continue;
    // The icons share one palette resource, so the palette that suits the species, form and egg
    // state is picked as an offset on the sprite.
    const u32 palette = VoskIconPaletteIndex(Voskel_GetValue(creature, VOSKEL_VALUE_SPECIES, nullptr),
                                             Voskel_GetValue(creature, VOSKEL_VALUE_FORM, nullptr),
                                             Voskel_GetValue(creature, VOSKEL_VALUE_IS_EGG, nullptr));
    Sprite_SetExplicitPaletteOffsetAutoAdjust(icon->sprite, palette);
  }
}

// Hides all six icons first and then shows those that a capsule row names, so an icon whose
// capsule was taken off disappears without separate handling. Call it again whenever a row's
// partySlot changes.
void CapsuleGraphics_SetVoskelSpritesPosition(CapsuleManager *record) {
  for (u32 slot = 0; slot < 6; slot++) Show(record->icons[slot], FALSE);
  for (u32 i = 0; i < SEAL_CAPSULES; i++) {
    const s32 slot = record->rows[i].partySlot;
    // A partySlot outside 0 to 5 means that no party member wears the capsule; a null icon is
    // skipped as well.
    if (slot < 0 || slot >= 6 || !record->icons[slot]) continue;
    s16 x, y;
    CapsuleGraphics_GetCapsuleGridLocation((s32)i, &x, &y);
    // The icon sits below and to the left of its capsule: a capsule at 100, 50 puts it at 84, 62.
    ManagedSprite_SetPositionXY(record->icons[slot], (s16)(x - 16), (s16)(y + 12));
    Show(record->icons[slot], TRUE);
  }
}

void CapsuleGraphics_TickVoskelSprites(CapsuleManager *record) {
  for (u32 slot = 0; slot < 6; slot++) Tick(record->icons[slot]);
}

// Stops at slot 5 because the later entries of record->icons belong to the selection indicator,
// which has its own free function. The character data is unloaded here too, as it was loaded per
// slot.
void CapsuleGraphics_FreeVoskelSprites(CapsuleManager *record) {
  for (u32 slot = 0; slot < 6; slot++) {
    Free(record->icons[slot]);
    if (record->sprites.manager) SpriteManager_UnloadCharObjById(record->sprites.manager, (s32)(ICON_CHAR + slot));
  }
}

// Member 290 supplies three palettes under UI_PLTT, the id that the arrows and buttons also use;
// the indicator picks the third of them.
void CapsuleGraphics_LoadSelectionResources(CapsuleManager *record, VARC *archive) {
  LoadSet(record, archive, VRAM_SUB, SUB_SPRITE_PALETTES, 3, 265, 290, 173, 81, INDICATOR_CHAR, UI_PLTT,
          INDICATOR_CELL, INDICATOR_ANIM, FALSE);
}

// Builds the frame from one corner image used four times, each with its own position and flip mode
// from sIndicatorPlaces.
void CapsuleGraphics_InitSelectionIndicator(CapsuleManager *record) {
  for (u32 i = 0; i < 4; i++) {
    ManagedSprite *s = NewSprite(record, (s16)sIndicatorPlaces[i][0], (s16)sIndicatorPlaces[i][1], 40, 2, VRAM_SUB, 1,
                                 INDICATOR_CHAR, UI_PLTT, INDICATOR_CELL, INDICATOR_ANIM);
    if (s) ManagedSprite_SetFlipMode(s, (u8)sIndicatorPlaces[i][2]);
    record->icons[INDICATOR_FIRST + i] = s;
  }
}

void CapsuleGraphics_TickSelectionIndicator(CapsuleManager *record) {
  // With input off the corners keep their current frame.
  if (!record->inputEnabled) return;
  for (u32 i = 0; i < 4; i++) Tick(record->icons[INDICATOR_FIRST + i]);
}

void CapsuleGraphics_SetSelectionIndicatorDrawFlags(CapsuleManager *record, u32 flag) {
  for (u32 i = 0; i < 4; i++) Show(record->icons[INDICATOR_FIRST + i], flag);
}

void CapsuleGraphics_FreeSelectionIndicator(CapsuleManager *record) {
  for (u32 i = 0; i < 4; i++) Free(record->icons[INDICATOR_FIRST + i]);
}

// Loads four sets for five buttons, because the last two rows of kButtonResources are equal. Row b
// of kMembers must match row b of kButtonResources: member 270 is registered as 25270, which
// buttons 3 and 4 both use.
void CapsuleGraphics_LoadCapsuleUI(CapsuleManager *record, VARC *archive) {
  static const u32 kMembers[4][3] = {{273, 177, 85}, {274, 178, 86}, {272, 176, 84}, {270, 175, 83}};
  for (u32 b = 0; b < 4; b++)
    LoadSet(record, archive, VRAM_SUB, SUB_SPRITE_PALETTES, 3, kMembers[b][0], 290, kMembers[b][1], kMembers[b][2],
            kButtonResources[b][0], UI_PLTT, kButtonResources[b][1], kButtonResources[b][2], FALSE);
}

void CapsuleGraphics_InitCapsuleUI(CapsuleManager *record) {
  for (u32 b = 0; b < BUTTONS; b++) {
    const u32 i = FIRST_BUTTON + b;
    const s16 x = sCapsuleUIPositions[i][0], y = sCapsuleUIPositions[i][1];
    // The arrows and the first button use palette 1, the confirm and cancel buttons palette 0.
    ManagedSprite *s = NewSprite(record, x, y, 60, b < 3 ? 1 : 0, VRAM_SUB, 1, kButtonResources[b][0], UI_PLTT,
                                 kButtonResources[b][1], kButtonResources[b][2]);
    record->listSprites[i] = s;
    if (s) {
      ManagedSprite_TickFrame(s);
      ManagedSprite_SetAnimationFrame(s, 0);
    }
    // The box goes around the button.
    const s16 hw = sCapsuleUIHalfSizes[i][0], hh = sCapsuleUIHalfSizes[i][1];
    // The order is top, bottom, left, right, as the touch table expects. A button at x 128, y 100
    // with half sizes 20 and 8 gets 92, 108, 108, 148. Edges must fit in a byte.
    // CapsuleManager_InitTouchRects also writes these rows, so whichever of the two runs later
    // decides the boxes.
    u8 *box = record->touchBoxes[i];
    box[0] = (u8)(y - hh), box[1] = (u8)(y + hh), box[2] = (u8)(x - hw), box[3] = (u8)(x + hw);
  }
}

// Covers the whole list array, so the page's seals and the arrows and buttons are shown or hidden
// together.
void CapsuleGraphics_SetPageSpritesDrawFlag(CapsuleManager *record, u32 flag) {
  for (ManagedSprite *s : record->listSprites) Show(s, flag);
}

// Frees entries 8 to 12; the seals in entries 0 to 7 belong to CapsuleGraphics_FreePageSprites.
void CapsuleGraphics_FreeUISprites(CapsuleManager *record) {
  for (u32 b = 0; b < BUTTONS; b++) Free(record->listSprites[FIRST_BUTTON + b]);
}

void CapsuleGraphics_LoadPaletteBuffer(CapsuleManager *record) {
  if (!record->sprites.system) return;
  SpriteSystem_LoadPaletteBuffer(Palettes(record), SUB_SPRITE_PALETTES, record->sprites.system,
                                 record->sprites.manager, ARCHIVE_TEXT_PALETTE, 7, FALSE, 1, VRAM_SUB, LABEL_PLTT);
}

// The palette has to be loaded first, because each label looks it up by LABEL_PLTT when it is
// made. Label 0 goes with the confirm button and label 1 with the cancel button.
void CapsuleGraphics_InitButtonLabels(CapsuleManager *record) {
  CapsuleGraphics_LoadPaletteBuffer(record);
  CapsuleGraphics_AddButtonLabel(record, 0, 104, 165, 0);
  CapsuleGraphics_AddButtonLabel(record, 1, 192, 165, 0);
}

// Prints the message into a temporary window and makes a text sprite from it. A failure along the
// way leaves the label unset, and the functions that use labels allow for that.
void CapsuleGraphics_AddButtonLabel(CapsuleManager *record, u32 i, s32 cx, s32 y, u32 offset) {
  if (!record->textSpriteManager || !record->sprites.manager) return;
  MessageLoader *loader = MessageLoader_Init(MESSAGE_LOADER_BANK_HANDLE, ARCHIVE_MESSAGES, BANK_CAPSULE, HEAP);
  if (!loader) return;
  String *text = MessageLoader_GetNewString(loader, 5 + i);
  Window window;
  // Initialised before the window is added, since window.pixels is what later tells whether there
  // is a buffer to print into and to remove.
  Window_Init(&window);
  Window_AddToTopLeftCorner(record->bgConfig, &window, 10, 2, 0, 0);
  if (text && window.pixels) {
    Text_AddPrinterWithParamsColorAndSpacing(&window, FONT_LABELS, text, 0, 0, TEXT_SPEED_NO_TRANSFER, 0x0F0D02, 0, 0,
                                             nullptr);
    const u32 size = FontOAM_CalcCharSize(&window, VRAM_SUB, HEAP);
    if (CharTransfer_AllocRange(size, TRUE, VRAM_SUB, &record->labelRanges[i])) {
      // Half the text's width is taken off cx to centre it: a 40 pixel wide text around 104 starts
      // at 84. The y passed in counts from the top of the lower screen, so 165 is handed over as
      // 357.
      const FontOAMTemplate t = {(FontOAMManager *)record->textSpriteManager,
                                 &window,
                                 SpriteManager_GetSpriteList(record->sprites.manager),
                                 SpriteManager_FindPlttResourceProxy(record->sprites.manager, LABEL_PLTT),
                                 nullptr,
                                 record->labelRanges[i].offset,
                                 cx - (s32)Font_CalcStringWidth(FONT_LABELS, text, 0) / 2,
                                 y + 192,
                                 1,
                                 40,
                                 VRAM_SUB,
                                 HEAP};
      FontOAM *label = FontOAM_New(&t);
      record->buttonLabels[i] = label;
      if (label) {
        FontOAM_SetExplicitPaletteOffsetAutoAdjust(label, offset);
        // Labels start hidden and appear through CapsuleGraphics_SetFontOAMDrawFlag.
        FontOAM_SetDrawFlag(label, FALSE);
      } else {
        // Without a label nothing would own the reserved character range, so it is given back and
        // its record cleared.
        CharTransfer_ClearRange(&record->labelRanges[i]);
        record->labelRanges[i] = {};
      }
    }
  }
  // The text, the loader and the window are released on success and failure alike; they are needed
  // just while the label is being made.
  if (text) String_Free(text);
  MessageLoader_Free(loader);
  if (window.pixels) Window_Remove(&window);
}

void CapsuleGraphics_SetFontOAMDrawFlag(CapsuleManager *record, u32 flag) {
  for (void *label : record->buttonLabels)
    if (label) FontOAM_SetDrawFlag((FontOAM *)label, (u8)flag);
}

void CapsuleGraphics_Dummy(CapsuleManager *) {}

}  // namespace QZ_NS
