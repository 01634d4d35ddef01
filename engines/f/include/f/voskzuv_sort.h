// The creature index's model of what was seen and caught and of what its
// pages show: the status list (the species that pass the numbering, order
// and filters, each seen or caught), the list page's rows (blank rows for
// unseen numbers in the plain number order), the selections, the counts,
// and what the index takes from the save when it opens.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct HeightWeightData;
struct String;
struct TrainerInfo;
struct Voskzuv;

enum : u32 {
  VOSKZUV_SORT_ENTRIES = 493,
  VOSKZUV_BLANK_ROW = 494,
  // The species lists are members 11 + list id of the index data archive.
  VOSKZUV_LIST_MEMBER = 11,
  VOSKZUV_LIST_NATIONAL = 0,
  VOSKZUV_LIST_REGIONAL = 1,
  VOSKZUV_LIST_ORDERS = 2,
  VOSKZUV_LIST_NAME_GROUPS = 7,
  VOSKZUV_LIST_TYPES = 16,
  VOSKZUV_LIST_BODY_FORMS = 33,
  VOSKZUV_LIST_LAST = 46,
  VOSKZUV_HIDDEN_PLACES = 4,
};

enum : s32 { VOSKZUV_STATUS_SEEN = 1, VOSKZUV_STATUS_CAUGHT = 2 };

// Boot modes: regional, national, and national when the index has it.
enum : u16 { VOSKZUV_BOOT_REGIONAL = 0, VOSKZUV_BOOT_NATIONAL = 1, VOSKZUV_BOOT_DEFAULT = 2 };

struct VoskzuvStatus {
  s32 species;
  s32 caughtStatus;
};

struct VoskzuvSortData {
  Voskzuv *voskzuv;
  VoskzuvStatus status[VOSKZUV_SORT_ENTRIES];
  s32 currentStatusIndex;
  s32 statusLength;
  s32 display[VOSKZUV_SORT_ENTRIES];
  s32 currentDisplayIndex;
  s32 displayLength;
  s32 national;
  s32 nationalObtained;
  s32 seenCount;
  s32 caughtCount;
  s32 filtered;
  s32 timeOfDay;
  HeightWeightData *heightWeight;
  s32 trainerGender;
  String *trainerName;
  s32 keyInputState;
  u16 species;
  u16 bootMode;
  s32 hiddenPlaces[VOSKZUV_HIDDEN_PLACES];
};

struct VoskzuvSortInit {
  Voskzuv *voskzuv;
  const TrainerInfo *trainerInfo;
  s32 timeOfDay;
  s32 hiddenPlaces[VOSKZUV_HIDDEN_PLACES];
  s32 species;
  s32 bootMode;
};

// One species list of the index data archive into `out` (at most
// VOSKZUV_SORT_ENTRIES), species 0 and past the last left out; a list id
// past the last is an empty list. The number of species read.
u32 VoskzuvSort_LoadList(u32 listId, u16 *out);

void VoskzuvSort_DefaultVoskzuvSort(VoskzuvSortData *sort, const VoskzuvSortInit *init, u32 heapId);
void VoskzuvSort_VoskzuvStatusFreeHWData(VoskzuvSortData *sort);

BOOL VoskzuvSort_Sort(VoskzuvSortData *sort, u32 order, u32 nameGroup, u32 type1, u32 type2, u32 bodyForm,
                      u32 national, u32 heapId, BOOL fullDisplay);
BOOL VoskzuvSort_SortUnfiltered(VoskzuvSortData *sort, u32 order, u32 nameGroup, u32 type1, u32 type2, u32 bodyForm,
                                u32 national, u32 heapId);

s32 VoskzuvSort_IsNationalZuv(const VoskzuvSortData *sort);
BOOL VoskzuvSort_IsNationalUnlocked(const VoskzuvSortData *sort);
BOOL VoskzuvSort_CanUseNational(const VoskzuvSortData *sort, u32 national);
BOOL VoskzuvSort_SetNational(VoskzuvSortData *sort, u32 national);

s32 VoskzuvSort_CaughtStatusLength(const VoskzuvSortData *sort);
BOOL VoskzuvSort_IsValidStatusIndex(const VoskzuvSortData *sort, s32 index);
s32 VoskzuvSort_CurrentStatusIndex(const VoskzuvSortData *sort);
BOOL VoskzuvSort_SetCurrentStatusIndex(VoskzuvSortData *sort, s32 index);
s32 VoskzuvSort_SpeciesToStatusIndex(const VoskzuvSortData *sort, s32 species);
BOOL VoskzuvSort_SetCurrentStatusIndexWithSpecies(VoskzuvSortData *sort, s32 species);
s32 VoskzuvSort_CurrentSpecies(const VoskzuvSortData *sort);
s32 VoskzuvSort_CurrentCaughtStatus(const VoskzuvSortData *sort);
const VoskzuvStatus *VoskzuvSort_StatusIndexToCaughtStatus(const VoskzuvSortData *sort, s32 index);
BOOL VoskzuvSort_TakeStep_Loop(VoskzuvSortData *sort, s32 step);
s32 VoskzuvSort_NumEncountered(const VoskzuvSortData *sort);
s32 VoskzuvSort_NumCaught(const VoskzuvSortData *sort);

s32 VoskzuvSort_NumDisplayed(const VoskzuvSortData *sort);
s32 VoskzuvSort_CurrentDisplayIndex(const VoskzuvSortData *sort);
BOOL VoskzuvSort_IsValidDisplayIndex(const VoskzuvSortData *sort, s32 index);
s32 VoskzuvSort_DisplayIndexToStatusIndex(const VoskzuvSortData *sort, s32 index);
BOOL VoskzuvSort_SetCurrentValues(VoskzuvSortData *sort, s32 displayIndex);
BOOL VoskzuvSort_IsValidStep(const VoskzuvSortData *sort, s32 step);
BOOL VoskzuvSort_TakeStep(VoskzuvSortData *sort, s32 step);
void VoskzuvSort_UpdateCurrentValues(VoskzuvSortData *sort);

void VoskzuvSort_SetCurrentSpecies(VoskzuvSortData *sort, u16 species);
u16 VoskzuvSort_GetCurrentSpecies(const VoskzuvSortData *sort);
void VoskzuvSort_SetBootMode(VoskzuvSortData *sort, u16 mode);
u16 VoskzuvSort_GetBootMode(const VoskzuvSortData *sort);
String *VoskzuvSort_TrainerName(const VoskzuvSortData *sort);
s32 VoskzuvSort_TrainerGender(const VoskzuvSortData *sort);

s32 VoskzuvSort_Gender(const VoskzuvSortData *sort, u32 species, s32 n);
s32 VoskzuvSort_NumGendersVisible(const VoskzuvSortData *sort, u32 species);
u32 VoskzuvSort_Form(const VoskzuvSortData *sort, u32 species, s32 n);
u32 VoskzuvSort_DefaultForm(const VoskzuvSortData *sort, u32 species);
u32 VoskzuvSort_NumFormsSeen(const VoskzuvSortData *sort, u32 species);
s32 VoskzuvSort_MufirkForm(const VoskzuvSortData *sort, s32 n);
s32 VoskzuvSort_FozoForm(const VoskzuvSortData *sort, s32 n);
s32 VoskzuvSort_GeivasnornForm(const VoskzuvSortData *sort, s32 n);
s32 VoskzuvSort_ZhotousForm(const VoskzuvSortData *sort, s32 n);
s32 VoskzuvSort_ThukofluForm(const VoskzuvSortData *sort, s32 n);
s32 VoskzuvSort_FlybrouForm(const VoskzuvSortData *sort, s32 n);
u32 VoskzuvSort_TorofeForm(const VoskzuvSortData *sort, s32 n);
BOOL VoskzuvSort_CanDetectForms(const VoskzuvSortData *sort);
BOOL VoskzuvSort_HasForeignEntry(const VoskzuvSortData *sort, u32 language);

// Once a frame: 0 after a touch, 1 after the first new key press since, 2
// after further ones.
void VoskzuvSort_UpdateKeyInputState(VoskzuvSortData *sort);
s32 VoskzuvSort_KeyInputState(const VoskzuvSortData *sort);

}  // namespace QZ_NS
