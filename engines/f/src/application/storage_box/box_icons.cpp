// The storage box's creature icons: the icon archive and banks, the
// normal and shaded icon palettes, one icon's sprite and tiles, its form
// picture, its fading by the marking filter and its animations; and the
// one sprite of the party and close buttons.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"

#include "f/graphics.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/sprite.h"
#include "f/storage_box.h"
#include "f/varc.h"
#include "f/voskel.h"
#include "f/voskel_icon.h"
#include "g2d/g2d_data.h"
#include "g2d/g2d_proxy.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"

namespace QZ_NS {

namespace {

// Creature pictures go from the icon archive into the helper's one read buffer, are unpacked there
// and copied to sprite memory, while the palettes are loaded once by Init. Each read overwrites
// that buffer, so a picture must be uploaded before the next read. Fading, shading and animation
// later touch the sprite alone, but moving an icon or changing its form reads its file again.
// Icons must be deleted before the helper is freed, because their sprites are built on its banks.
// The buttons work alike, with their own banks and one sprite.
enum : u32 {
  MEMBER_BUTTON_TILES = 9,
  MEMBER_BUTTON_CELLS = 10,
  MEMBER_BUTTON_ANIMS = 11,
  MEMBER_ICON_CELLS = 21,
  MEMBER_ICON_ANIMS = 22,
  MEMBER_ITEM_CELLS = 23,
  MEMBER_ITEM_ANIMS = 24,
  NORMAL_PALETTES_BYTE = 64,
  SHADED_PALETTES_BYTE = 192,
  NORMAL_PALETTE_SLOT = 2,
  SHADED_PALETTE_SLOT = 6,
  SHADE_COLOUR = 0x057F,
  SHADE_FRACTION = 8,
  BUTTONS_BYTE = 40192,
  BUTTONS_X = 183,
  BUTTONS_Y = 176,
  BUTTONS_LIST_PRIORITY = 44,
  ICON_BG_PRIORITY_BUTTONS = 2,
  SPECIES_RIKRUKOUTH = 487,
  SPECIES_VABAELO = 492,
  ITEM_FORM_CHANGE = 112,
  ANIM_RELEASE = 1,
  ANIM_RETURN = 2,
};

// The icon's picture from a file read into the helper's buffer: null when
// the file is no picture or its 512 bytes don't lie inside what was read.
G2dCharacterData *UnpackPicture(VrenIconHelper *helper) {
  G2dCharacterData *chars = nullptr;
  if (!QVS_G2dGetUnpackedCharacterData(helper->readBuffer, &chars) || !chars) return nullptr;
  const u8 *raw = (const u8 *)chars->pRawData, *start = helper->readBuffer;
  // The picture's address comes from the file, so both ends are checked; a picture may end exactly
  // where the read bytes end.
  if (raw < start || raw + VREN_ICON_PICTURE_BYTES > start + VREN_ICON_FILE_READ) return nullptr;
  return chars;
}

void ReadIconFile(VrenIconHelper *helper, u32 iconFileId) {
  VrenIconHelper_ReadIconData(helper, helper->readBuffer, iconFileId, VREN_ICON_FILE_READ);
}

// Copies the buffered picture to sprite memory, where unit counts blocks of 32 bytes: unit 40
// starts at byte 1280, and a 512-byte picture fills 16 units. Without a usable picture nothing is
// uploaded and the proxy stays as the caller set it up.
void LoadPicture(VrenIconHelper *helper, VrenIcon *icon, u32 unit) {
  G2dCharacterData *chars = UnpackPicture(helper);
  if (!chars) return;
  // Mapping and size are overridden before the load, so it follows the display's present mode and
  // copies just the 512 bytes checked above.
  chars->mappingType = GX_GetOBJVRamModeChar();
  chars->szByte = VREN_ICON_PICTURE_BYTES;
  QVS_G2dInitImageProxy(&icon->imageProxy);
  QVS_G2dLoadImage1DMapping(chars, unit * 32, G2D_VRAM_TYPE_2DMAIN, &icon->imageProxy);
}

// The icon's record from the creature, its picture already in the buffer.
void MakeIcon(VrenIconHelper *helper, BoxVoskel *creature, u32 species, u32 iconFileId, s32 x, s32 y, u8 bgPriority,
              u32 listPriority, u32 unit, VrenIcon *icon) {
  const BOOL entered = BoxVoskel_EnterDecryptionContext(creature);
  const u32 egg = BoxVoskel_GetValue(creature, VOSKEL_VALUE_IS_EGG, nullptr);
  const u32 form = BoxVoskel_GetValue(creature, VOSKEL_VALUE_FORM, nullptr);
  icon->iconFileId = iconFileId;
  icon->paletteIndex = (u16)(VoskIconPaletteIndex(species, form, egg) & 0xFF);
  icon->heldItem = (u16)BoxVoskel_GetValue(creature, VOSKEL_VALUE_HELD_ITEM, nullptr);
  icon->markings = (u16)BoxVoskel_GetValue(creature, VOSKEL_VALUE_MARKINGS, nullptr);
  // LoadPicture can return without touching the proxy, so it is reset first; the header below
  // reads it either way.
  QVS_G2dInitImageProxy(&icon->imageProxy);
  LoadPicture(helper, icon, unit);
  SpriteResourcesHeader header;
  SpriteResourcesHeader_InitFromProxies(&header, &icon->imageProxy, BoxGraphics_GetImagePaletteProxy(helper->graphics),
                                        helper->iconCellBank, helper->iconAnimBank, bgPriority);
  icon->sprite = BoxGraphics_CreateSprite(helper->spriteList, &header, x, y, listPriority, G2D_VRAM_TYPE_2DMAIN);
  if (!icon->sprite) {
    ErrorHandling_AssertFail();
  } else {
    // Normal palettes start at slot 2, so index 1 draws with slot 3; an index above 3 would reach
    // the shaded set at slot 6.
    Sprite_SetExplicitPalette(icon->sprite, icon->paletteIndex + NORMAL_PALETTE_SLOT);
    VrenIconHelper_UpdateTransparency(helper, icon, BoxApp_GetVrenSpriteTransparencyMask(helper->boxApp));
  }
  BoxVoskel_ExitDecryptionContext(creature, entered);
}

// Loads a second copy of the icon palettes, blended towards one colour. A 16-colour palette takes
// 32 bytes, so byte 192 is slot 6, just as the normal set's byte 64 is slot 2; the byte and slot
// constants must change together.
void LoadShadedPalettes(VrenIconHelper *helper) {
  void *file = LoadMemberFromOpenVARC(helper->iconFileArchive, VoskIconPalettesFileIndex(), FALSE, HEAP_BOX_GRAPHICS,
                                      FALSE);
  if (!file) return;
  G2dPaletteData *palette = nullptr;
  if (QVS_G2dGetUnpackedPaletteData(file, &palette) && palette) {
    u16 *colours = (u16 *)palette->pRawData;
    // The blend writes over its own source, which no one else uses, and must come before the load.
    // A colour is two bytes, hence the halved size.
    BoxGraphics_BlendPltt(colours, colours, palette->szByte / 2, SHADE_COLOUR, SHADE_FRACTION);
    // This proxy is thrown away: icons keep the graphics object's palette proxy and reach the
    // shaded colours by slot number alone.
    G2dPaletteProxy proxy;
    QVS_G2dInitImagePaletteProxy(&proxy);
    G2dPaletteCompressInfo *info = nullptr;
    if (QVS_G2dGetUnpackedPaletteCompressInfo(file, &info) && info)
      QVS_G2dLoadPaletteEx(palette, info, SHADED_PALETTES_BYTE, G2D_VRAM_TYPE_2DMAIN, &proxy);
    else
      QVS_G2dLoadPalette(palette, SHADED_PALETTES_BYTE, G2D_VRAM_TYPE_2DMAIN, &proxy);
  }
  Heap_Free(file);
}

}  // namespace

// Files that did load are recorded even when the result is FALSE, so Free can release a half-built
// helper; the first wipe leaves the rest null.
BOOL VrenIconHelper_Init(VrenIconHelper *helper, BoxGraphics *graphics, BoxAppMan *app, SpriteList *list,
                         VARC *archive) {
  std::memset(helper, 0, sizeof *helper);
  helper->iconFileArchive = VARC_ctor(VOSK_ICON_ARCHIVE, HEAP_BOX_GRAPHICS);
  if (helper->iconFileArchive)
    Graphics_LoadPartialPaletteFromOpenVARC(helper->iconFileArchive, VoskIconPalettesFileIndex(), G2D_VRAM_TYPE_2DMAIN,
                                            NORMAL_PALETTES_BYTE, HEAP_BOX_GRAPHICS,
                                            BoxGraphics_GetImagePaletteProxy(graphics));
  helper->graphics = graphics;
  if (helper->iconFileArchive) LoadShadedPalettes(helper);
  helper->iconCellBankFile =
      Graphics_GetCellBankFromOpenVARC(archive, MEMBER_ICON_CELLS, TRUE, &helper->iconCellBank, HEAP_BOX_GRAPHICS);
  helper->iconAnimBankFile =
      Graphics_GetAnimBankFromOpenVARC(archive, MEMBER_ICON_ANIMS, TRUE, &helper->iconAnimBank, HEAP_BOX_GRAPHICS);
  helper->itemCellBankFile =
      Graphics_GetCellBankFromOpenVARC(archive, MEMBER_ITEM_CELLS, TRUE, &helper->itemCellBank, HEAP_BOX_GRAPHICS);
  helper->itemAnimBankFile =
      Graphics_GetAnimBankFromOpenVARC(archive, MEMBER_ITEM_ANIMS, TRUE, &helper->itemAnimBank, HEAP_BOX_GRAPHICS);
  // Only the icon banks and the archive decide the result, not the item banks. On FALSE the sprite
  // list and app stay unset, so no icon may be created.
  if (!helper->iconCellBankFile || !helper->iconAnimBankFile || !helper->iconFileArchive) return FALSE;
  helper->spriteList = list;
  helper->boxApp = app;
  return TRUE;
}

void VrenIconHelper_Free(VrenIconHelper *helper) {
  for (void *file : {helper->iconAnimBankFile, helper->iconCellBankFile, helper->itemCellBankFile,
                     helper->itemAnimBankFile})
    if (file) Heap_Free(file);
  if (helper->iconFileArchive) VARC_dtor(helper->iconFileArchive);
  helper->iconFileArchive = nullptr;
}

// Clears the records without deleting sprites, so it is meant for records that own none.
void VrenIconHelper_InitIcons(VrenIconHelper *, VrenIcon *icons, u32 count) {
  for (u32 i = 0; i < count; i++) {
    icons[i].sprite = nullptr;
    QVS_G2dInitImageProxy(&icons[i].imageProxy);
  }
}

void VrenIconHelper_DeleteIcons(VrenIconHelper *, VrenIcon *icons, u32 count) {
  for (u32 i = 0; i < count; i++) {
    if (icons[i].sprite) Sprite_Delete(icons[i].sprite);
    icons[i].sprite = nullptr;
  }
}

// The ranges may overlap, as when records shift along one array. The sprite pointer is copied, not
// the sprite, so only one of the two records may then be passed to DeleteIcons.
void VrenIcon_Copy(const VrenIcon *source, VrenIcon *destination, u32 count) {
  std::memmove(destination, source, sizeof(VrenIcon) * count);
}

void VrenIconHelper_CreateIcon(VrenIconHelper *helper, BoxVoskel *creature, s32 x, s32 y, u8 bgPriority,
                               u32 listPriority, u32 unit, VrenIcon *icon) {
  const BOOL entered = BoxVoskel_EnterDecryptionContext(creature);
  const u32 species = BoxVoskel_GetValue(creature, VOSKEL_VALUE_SPECIES, nullptr);
  const u32 iconFileId = BoxVoskel_IconSpriteIndex(creature);
  BoxVoskel_ExitDecryptionContext(creature, entered);
  ReadIconFile(helper, iconFileId);
  MakeIcon(helper, creature, species, iconFileId, x, y, bgPriority, listPriority, unit, icon);
}

// For callers that read the file earlier: iconData must hold VREN_ICON_FILE_READ bytes, since that
// many are copied whatever the file's real size.
void VrenIconHelper_CreateIconFromTiles(VrenIconHelper *helper, BoxVoskel *creature, u32 species, u32 iconFileId,
                                        void *iconData, s32 x, s32 y, u8 bgPriority, u32 listPriority, u32 unit,
                                        VrenIcon *icon) {
  // Unpacking works in place: the caller's bytes stay as they were read.
  std::memcpy(helper->readBuffer, iconData, VREN_ICON_FILE_READ);
  MakeIcon(helper, creature, species, iconFileId, x, y, bgPriority, listPriority, unit, icon);
}

// Fills the whole destination: with size 600 and a member of 500 bytes, the last 100 are zero
// rather than remains of the previous icon. A longer member is cut to size.
void VrenIconHelper_ReadIconData(VrenIconHelper *helper, void *destination, u32 iconFileId, u32 size) {
  std::memset(destination, 0, size);
  const u32 have = VARC_GetMemberSize(helper->iconFileArchive, iconFileId);
  VARC_ReadFromMember(helper->iconFileArchive, iconFileId, 0, have < size ? have : size, destination);
}

// Uploads the picture at another unit, reading it by the stored file number, so a form set by
// UpdateIconForm is kept.
void VrenIconHelper_MoveIconTiles(VrenIconHelper *helper, VrenIcon *icon, u32 unit) {
  if (!icon->sprite) return;
  QVS_G2dInitImageProxy(&icon->imageProxy);
  ReadIconFile(helper, icon->iconFileId);
  LoadPicture(helper, icon, unit);
  Sprite_SetImageProxy(icon->sprite, &icon->imageProxy);
}

// Fades an icon that lacks any one of the chosen traits. Bit 0 of the mask asks for a held item,
// bits 1 to 6 for marking bits 0 to 5: mask 5 leaves an icon solid only if it holds an item and
// has marking bit 1.
void VrenIconHelper_UpdateTransparency(VrenIconHelper *, VrenIcon *icon, u32 mask) {
  if (!icon->sprite) return;
  BOOL faded = FALSE;
  if (mask) {
    if ((mask & 1) && icon->heldItem == 0) faded = TRUE;
    for (u32 i = 0; i < 6; i++)
      if ((mask & (1u << (i + 1))) && !(icon->markings & (1u << i))) faded = TRUE;
  }
  Sprite_SetExplicitOAMMode(icon->sprite, faded ? GX_OAM_MODE_XLU : GX_OAM_MODE_NORMAL);
}

// Recognises the form now shown by its file number. Species 487 changes in either direction with
// item 112, while 492 returns to form 0 only when revert is set. The item is read from the record,
// so SetHeldItem has to come first.
void VrenIconHelper_UpdateIconForm(VrenIconHelper *helper, VrenIcon *icon, BOOL revert) {
  const u32 plain487 = VoskIconSpriteIndex(SPECIES_RIKRUKOUTH, FALSE, 0);
  const u32 other487 = VoskIconSpriteIndex(SPECIES_RIKRUKOUTH, FALSE, 1);
  const u32 sky492 = VoskIconSpriteIndex(SPECIES_VABAELO, FALSE, 1);
  u32 id = icon->iconFileId;
  if (icon->heldItem == ITEM_FORM_CHANGE && id == plain487)
    id = other487;
  else if (icon->heldItem != ITEM_FORM_CHANGE && id == other487)
    id = plain487;
  else if (revert && id == sky492)
    id = VoskIconSpriteIndex(SPECIES_VABAELO, FALSE, 0);
  if (id == icon->iconFileId) return;
  icon->iconFileId = id;
  ReadIconFile(helper, id);
  const G2dCharacterData *chars = UnpackPicture(helper);
  // The new picture overwrites the old one in place, so the proxy and sprite need no change; the
  // palette stays the one chosen at creation.
  if (chars)
    GX_LoadOBJ(chars->pRawData, QVS_G2dGetImageLocation(&icon->imageProxy, G2D_VRAM_TYPE_2DMAIN),
               VREN_ICON_PICTURE_BYTES);
}

void VrenIconHelper_SetMarkings(VrenIconHelper *, VrenIcon *icon, u16 markings) { icon->markings = markings; }
void VrenIconHelper_SetHeldItem(VrenIconHelper *, VrenIcon *icon, u16 item) { icon->heldItem = item; }

// The two affine animations set overwrite mode 1 and every other one sets it back to 0.
void VrenIconHelper_SetIconAnim(VrenIconHelper *, VrenIcon *icon, u32 animation) {
  if (!icon->sprite) return;
  Sprite_SetAffineOverwriteMode(icon->sprite, animation == ANIM_RELEASE || animation == ANIM_RETURN ? 1 : 0);
  Sprite_SetAnim(icon->sprite, animation);
}

// A missing sprite counts as finished, so code waiting on it doesn't wait for ever.
BOOL VrenIconHelper_IsIconAnimDone(VrenIconHelper *, VrenIcon *icon) {
  return !icon->sprite || !Sprite_IsAnimated(icon->sprite);
}

void VrenIconHelper_SetMultiSelectShading(VrenIconHelper *, VrenIcon *icon, BOOL on) {
  if (icon->sprite)
    Sprite_SetExplicitPalette(icon->sprite, icon->paletteIndex + (on ? SHADED_PALETTE_SLOT : NORMAL_PALETTE_SLOT));
}

G2dCellDataBank *VrenIconHelper_GetIconCellBank(VrenIconHelper *helper) { return helper->iconCellBank; }
G2dAnimBank *VrenIconHelper_GetIconAnimBank(VrenIconHelper *helper) { return helper->iconAnimBank; }

BOOL BoxButtonsGraphics_Init(BoxButtonsGraphics *buttons, BoxGraphics *graphics, BoxAppMan *app, SpriteList *list,
                             VARC *archive) {
  std::memset(buttons, 0, sizeof *buttons);
  buttons->spriteList = list;
  buttons->boxApp = app;
  buttons->graphics = graphics;
  buttons->cellBankFile =
      Graphics_GetCellBankFromOpenVARC(archive, MEMBER_BUTTON_CELLS, TRUE, &buttons->cellBank, HEAP_BOX_GRAPHICS);
  buttons->animBankFile =
      Graphics_GetAnimBankFromOpenVARC(archive, MEMBER_BUTTON_ANIMS, TRUE, &buttons->animBank, HEAP_BOX_GRAPHICS);
  return buttons->cellBankFile && buttons->animBankFile;
}

// Needs a successful Init. The tiles start at byte 40192, which is unit 1256 in the icons' 32-byte
// units, so an icon placed below them must start at unit 1240 or lower.
void BoxButtonsGraphics_CreateSprite(BoxButtonsGraphics *buttons, VARC *archive) {
  if (!buttons->cellBankFile || !buttons->animBankFile) return;  // no sprite without its banks
  QVS_G2dInitImageProxy(&buttons->imageProxy);
  Graphics_LoadImageMappingFromOpenVARC(archive, MEMBER_BUTTON_TILES, TRUE, IMAGE_MAPPING_1D, 0, G2D_VRAM_TYPE_2DMAIN, BUTTONS_BYTE,
                                        HEAP_BOX_GRAPHICS, &buttons->imageProxy);
  SpriteResourcesHeader header;
  SpriteResourcesHeader_InitFromProxies(&header, &buttons->imageProxy,
                                        BoxGraphics_GetImagePaletteProxy(buttons->graphics), buttons->cellBank,
                                        buttons->animBank, ICON_BG_PRIORITY_BUTTONS);
  buttons->buttonsSprite =
      BoxGraphics_CreateSprite(buttons->spriteList, &header, BoxGraphics_GetCompareModeXOffset(buttons->graphics) + BUTTONS_X,
                               BUTTONS_Y, BUTTONS_LIST_PRIORITY, G2D_VRAM_TYPE_2DMAIN);
  if (buttons->buttonsSprite) Sprite_SetExplicitPalette(buttons->buttonsSprite, 1);
}

// The sprite isn't deleted here, yet it was built on these banks, so it mustn't be drawn
// afterwards.
void BoxButtonsGraphics_Free(BoxButtonsGraphics *buttons) {
  if (buttons->cellBankFile) Heap_Free(buttons->cellBankFile);
  if (buttons->animBankFile) Heap_Free(buttons->animBankFile);
  buttons->cellBankFile = buttons->animBankFile = nullptr;
}

// The button number is used directly as the animation number, so only 0 to 2 are accepted.
void BoxButtonsGraphics_SetPressedButton(BoxButtonsGraphics *buttons, u32 button) {
  if (button > 2 || !buttons->buttonsSprite) return;
  Sprite_SetAnim(buttons->buttonsSprite, button);
}

}  // namespace QZ_NS
