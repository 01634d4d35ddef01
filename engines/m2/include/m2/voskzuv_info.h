// The creature entry display: one creature's index entry on one screen
// (picture, number and name, category, height, weight, entry text, types
// and footprint) over a background and two label pictures, for the
// registration screen and the detail's info page; with its type icons and
// footprints, both double-buffered like the picture.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

// Shows one creature's entry through a VoskzuvInfo object that the caller creates, updates and
// frees. The presentation advances through numbered states, with Start, SetReady and RequestCry as
// the caller's signals and IsSlidingIn and IsDone as its view of the progress. Another creature or
// language is set on the same object. The picture, type icons and footprint each have two slots
// and an index of the current one, so a new set can be prepared while the old one stays visible;
// the HideOther calls then finish the exchange.
struct BmpWin;
struct ClActor;
struct ClActUnit;
struct PartyVsk;
struct PersonalData;
struct PrintQueue;
struct QJL_ArcTool;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_TCB;

enum : u32 {
  VOSKZUV_INFO_KIND_REGIST = 0,
  VOSKZUV_INFO_KIND_PICTURE = 1,
  VOSKZUV_INFO_KIND_DETAIL = 2,
  VOSKZUV_INFO_SCREEN_MAIN = 0,
  VOSKZUV_INFO_SCREEN_SUB = 1,
  VOSKZUV_INFO_LANGUAGES = 6,
  // One past the six selectable languages 0 to 5, so it must not be used as an index into a table
  // of VOSKZUV_INFO_LANGUAGES entries.
  VOSKZUV_INFO_GAME_LANGUAGE = 6,
  VOSKZUV_INFO_LAST_LANGUAGE_SPECIES = 493,
  VOSKZUV_INFO_ARCHIVES = 7,
  VOSKZUV_INFO_BANKS = 35,
  VOSKZUV_INFO_LABELS = 16,
  VOSKZUV_INFO_WINDOWS = 4,
  VOSKZUV_INFO_GLOW_COLOURS = 5,
  VOSKZUV_TYPE_COUNT = 17,
  // Equal to the count: real types are 0 to 16, and 17 marks an absent type. Test for it before
  // indexing allIconChars or allTypeActors, which both end at 16.
  VOSKZUV_TYPE_NONE = 17,
  VOSKZUV_FOOTPRINT_ARC = 165,
  VOSKZUV_FOOTPRINT_FORM_ARC = 229,
};

// Presentation states.
enum : u32 {
  VOSKZUV_INFO_STATE_WAIT_START = 0,
  VOSKZUV_INFO_STATE_WAIT = 1,
  VOSKZUV_INFO_STATE_REVEAL = 2,
  VOSKZUV_INFO_STATE_WAIT_READY = 3,
  VOSKZUV_INFO_STATE_SLIDE = 4,
  VOSKZUV_INFO_STATE_WAIT_CRY = 5,
  VOSKZUV_INFO_STATE_DONE = 6,
  // Numbered after DONE although it is a separate state, so a test such as state >= DONE would
  // also match it.
  VOSKZUV_INFO_STATE_DETAIL = 7,
};

struct VoskzuvInfo {
  s16 heapId;
  u32 nationalNumbering;
  u32 caught;
  // Narrower than the u32 species and form that the create and set calls accept; values must fit
  // in 16 bits.
  u16 species;
  u16 form;
  u16 sex, colour;
  u32 personality;
  u32 kind;
  u32 screen;
  u8 bgPriority;
  ClActUnit *actorUnit;
  QJL_Font *font;
  PrintQueue *printQueue;
  u32 labelChars, backChars;
  u8 vblankScroll;
  u32 extraChars, extraLoaded;
  u32 hidden;
  u32 paletteType;
  u8 textFrame, labelFrame, backFrame;
  QJL_TCB *vblankTask;
  u32 state;
  u32 ready;
  u32 cryRequested;
  s32 waitCount;
  s32 scrollCount;
  s32 revealBottom;
  BmpWin *windows[VOSKZUV_INFO_WINDOWS];
  // Runs parallel to windows: entry n is the flag of window n.
  u32 windowFlushed[VOSKZUV_INFO_WINDOWS];
  BmpWin *labelCaught, *labelSeen;
  // One characters, palette and cells number per slot, matching sprites[2]; a slot's three
  // resources and its actor belong together.
  s32 spriteChars[2], spritePalettes[2], spriteCells[2];
  ClActor *sprites[2];
  // The current slot, 0 or 1; the other one is 1 minus this.
  u32 spriteSlot;
  // type icons
  s32 typeIconChars[2][2];
  // Single palette and cell resources serve both sets of icons, so releasing one set must leave
  // them in place for the other.
  s32 typePalette, typeCells;
  ClActor *typeActors[2][2];
  u32 typeSet;
  u32 typesPreloaded;
  // Room for one entry per type, so with all icons loaded ahead a change of creature need not load
  // any; typesPreloaded tells whether this is in use.
  s32 allIconChars[VOSKZUV_TYPE_COUNT];
  ClActor *allTypeActors[VOSKZUV_TYPE_COUNT];
  // Holds 0 to 16, or 17 for none, which a zero fill would not give: 0 is a real type.
  u8 shownType1, shownType2;
  // footprints
  s32 footprintChars[2];
  s32 footprintPalette;
  s32 footprintCellsA, footprintCellsB;
  ClActor *footprints[2];
  u32 footprintSlot;
  u16 glowAngle;
  // Five colours between the matching entries of glowFrom and glowTo; index n means the same
  // palette colour in the three arrays.
  u16 glowColours[VOSKZUV_INFO_GLOW_COLOURS];
  u16 glowFrom[VOSKZUV_INFO_GLOW_COLOURS], glowTo[VOSKZUV_INFO_GLOW_COLOURS];
  s32 yOffset;
  QJL_MsgData *msgCategory, *msgHeight, *msgWeight;
  QJL_ArcTool *archives[VOSKZUV_INFO_ARCHIVES];
  QJL_MsgData *banks[VOSKZUV_INFO_BANKS];
  PersonalData *personal;
  QJL_StrBuf *labels[VOSKZUV_INFO_LABELS];
  // Signed 16-bit links; an index must be checked against formChainCount before it is followed.
  s16 *formChain;
  u32 formChainCount;  // entries the member holds: a link past them reads as the chain's end
};

// ---- the display
VoskzuvInfo *VoskzuvInfo_Create(HeapID heapId, u32 species, u32 form, u32 sex, u32 colour, u32 personality,
                                u32 nationalNumbering, u32 caught, u32 kind, u32 screen, u32 bgPriority,
                                ClActUnit *actorUnit, QJL_Font *font, PrintQueue *printQueue, QJL_MsgData *msgCategory,
                                QJL_MsgData *msgHeight, QJL_MsgData *msgWeight);
// Takes a PartyVsk in place of the five values species, form, sex, colour and personality; the
// remaining arguments keep the order of VoskzuvInfo_Create.
VoskzuvInfo *VoskzuvInfo_CreateForPartyVsk(HeapID heapId, PartyVsk *partyVsk, u32 nationalNumbering, u32 caught,
                                           u32 kind, u32 screen, u32 bgPriority, ClActUnit *actorUnit, QJL_Font *font,
                                           PrintQueue *printQueue, QJL_MsgData *msgCategory, QJL_MsgData *msgHeight,
                                           QJL_MsgData *msgWeight);
void VoskzuvInfo_Update(VoskzuvInfo *info);
void VoskzuvInfo_Start(VoskzuvInfo *info);
void VoskzuvInfo_SetReady(VoskzuvInfo *info);
void VoskzuvInfo_RequestCry(VoskzuvInfo *info);
BOOL VoskzuvInfo_IsSlidingIn(const VoskzuvInfo *info);
BOOL VoskzuvInfo_IsDone(const VoskzuvInfo *info);
void VoskzuvInfo_FreeEntry(VoskzuvInfo *info);
// Six u32 values in a row, so the compiler cannot notice a swap; caught comes after personality.
void VoskzuvInfo_SetVoskel(VoskzuvInfo *info, u32 species, u32 form, u32 sex, u32 colour, u32 personality, u32 caught);
void VoskzuvInfo_SetVoskelInLanguage(VoskzuvInfo *info, u32 species, u32 form, u32 sex, u32 colour, u32 personality,
                                     u32 caught, u32 language);
void VoskzuvInfo_SetLanguage(VoskzuvInfo *info, u32 language);
void VoskzuvInfo_Hide(VoskzuvInfo *info);
void VoskzuvInfo_Show(VoskzuvInfo *info);
void VoskzuvInfo_Free(VoskzuvInfo *info);

// ---- type icons
void VoskzuvInfo_InitTypeIcons(VoskzuvInfo *info);
void VoskzuvInfo_FreeTypeIcons(VoskzuvInfo *info);
void VoskzuvInfo_FreeTypeActors(VoskzuvInfo *info, u32 set);
void VoskzuvInfo_ShowTypes(VoskzuvInfo *info, u32 language, u32 set);
void VoskzuvInfo_ShowTypesInGameLanguage(VoskzuvInfo *info, u32 type1, u32 type2, u32 set);
// Language stands before set, as in VoskzuvInfo_ShowTypes, and both are plain u32.
void VoskzuvInfo_ShowTypesInLanguage(VoskzuvInfo *info, u32 type1, u32 type2, u32 language, u32 set);
// Has no set argument, so the set to keep has to come from the object; typeSet must be current
// before the call.
void VoskzuvInfo_HideOtherTypes(VoskzuvInfo *info);

// ---- footprints
void VoskzuvInfo_InitFootprints(VoskzuvInfo *info);
void VoskzuvInfo_FreeFootprints(VoskzuvInfo *info);
void VoskzuvInfo_LoadFootprint(VoskzuvInfo *info, u32 species, u32 form, u32 slot);
// Works on the slot it is given, not on the creature, so the caller must know which of slots 0 and
// 1 is no longer shown.
void VoskzuvInfo_UnloadFootprint(VoskzuvInfo *info, u32 slot);
void VoskzuvInfo_HideOtherFootprints(VoskzuvInfo *info);
void VoskzuvInfo_SetFootprintsVisible(VoskzuvInfo *info, BOOL visible);
void VoskzuvInfo_UpdateFootprintGlow(VoskzuvInfo *info);
u32 VoskzuvInfo_GetFootprintArcId(void);
u32 VoskzuvInfo_GetFootprintFormArcId(void);
u32 VoskzuvInfo_GetFootprintPaletteFile(void);
u32 VoskzuvInfo_GetFootprintCellFile(u32 species);
u32 VoskzuvInfo_GetFootprintAnimFile(u32 species);
u32 VoskzuvInfo_GetFootprintFile(u32 species);
// The member of the form footprint archive, or -1 when the form has none.
s32 VoskzuvInfo_GetFootprintFormFile(u32 species, u32 form);

} // namespace QZ_NS
