// Pieces the sprite system and the field's sprite resource manager build
// their sprites and resource groups with: the managed sprite's record, the
// affine sprite made from a template, and resource files read whole.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"

#include "f/sprite.h"
#include "f/sprite_resource.h"
#include "f/sprite_system.h"

namespace QZ_NS {

// A managed sprite's record with its one-header list, no sprite yet; null
// (nothing left allocated) when the heap is short.
ManagedSprite *SpriteBuild_NewManagedRecord(u32 heapID);

// A header the list can build a sprite from: both proxies and a cell bank.
bool SpriteBuild_Buildable(const SpriteResourcesHeader *header);

// Whole-pixel x, y, z as a sprite position; a sub-screen sprite (vramType 2)
// sits below the main screen.
VEC_Vec SpriteBuild_Position(s16 x, s16 y, s16 z, s32 vramType);

Sprite *SpriteBuild_AddAffine(SpriteList *list, SpriteResourcesHeader *header, const VEC_Vec &position,
                              const VEC_Vec &scale, s32 priority, s32 vramType, u32 heapID);

// The managed sprite's sprite from its header at unit scale, its template's
// animation and palette step set; false when the list can't make one.
bool SpriteBuild_AddManagedSprite(ManagedSprite *ms, SpriteList *list, const SpriteTemplate *tmpl, u32 heapID);

// A whole file with its length; null when it can't be read, with a line
// (and one for a file that can't be opened, when asked).
void *SpriteBuild_ReadWholeFile(u32 heapID, const char *path, u32 *size, bool reportUnopened);

// Fills the table of one kind from its resource table file, if it reads.
void SpriteBuild_LoadTable(SpriteResourceTable *table, u32 type, const char *path, u32 heapID, bool reportUnopened);

// The header list of a resource data file over the kinds' collections; null
// when the file can't be read.
SpriteResourcesHeaderList *SpriteBuild_LoadHeaderList(const char *path, u32 heapID,
                                                      SpriteResourceCollection *const *collections,
                                                      bool reportUnopened);

// Cancels the transfers the kinds' lists asked for, then deletes and clears
// the first count lists and collections.
void SpriteBuild_FreeKinds(SpriteResourceList **lists, SpriteResourceCollection **collections, s32 count);

} // namespace QZ_NS
