// Which archive members hold a creature's picture and its height, in the
// engine's own set, an earlier edition pair's and a home console's; the
// per-species picture record; and the trainers' pictures.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Turns a creature's identity into the archive and member numbers of its picture, and looks up how
// tall that picture is. The lookups differ in what they start from: loose species, gender and form
// values, a boxed creature, or a full one. A filled VoskpicTemplate holds numbers and no image
// data, so the pixels are loaded in a later step. Details kept per species are read from an
// archive that the caller passes in.
struct BoxVren;
struct Vren;
struct VARC;
struct VoskpicTemplate;

enum : u32 {
  VOSKPIC_ARCHIVE = 4,
  VOSKPIC_FORMS_ARCHIVE = 114,
  VOSKPIC_QK_ARCHIVE = 194,
  VOSKPIC_QK_FORMS_ARCHIVE = 195,
  VOSKPIC_HEIGHT_ARCHIVE = 5,
  VOSKPIC_HEIGHT_FORMS_ARCHIVE = 117,
  VOSKPIC_VBR_HEIGHT_ARCHIVE = 196,
  VOSKPIC_VBR_HEIGHT_FORMS_ARCHIVE = 197,
  VOSKPIC_RECORD_BYTES = 89,
  VOSKPIC_ANIM_SCRIPT_BYTES = 40,
  TRAINER_FRONT_PIC_ARCHIVE = 58,
  TRAINER_BACK_PIC_ARCHIVE = 6,
  // A view is a number, not a yes or no: the front is 2 and the back 0. The record readers take a
  // BOOL front instead, so compare with VOSKPIC_VIEW_FRONT rather than passing the view itself,
  // which would not equal TRUE.
  VOSKPIC_VIEW_FRONT = 2,
  VOSKPIC_VIEW_BACK = 0,
};

// A trainer picture's archive and its five files.
struct TrainerPicIds {
  u32 archive;
  u32 files[5];
};

u32 ClampVoskpicForm(u32 species, u32 form);
void GetVrenSpriteCharAndPlttVarcIdsEx(VoskpicTemplate *out, u16 species, u8 gender, u8 view, u8 shiny, u8 form,
                                       u32 personality);
void QK_GetVrenSpriteCharAndPlttVarcIdsEx(VoskpicTemplate *out, u16 species, u8 gender, u8 view, u8 shiny, u8 form,
                                          u32 personality);
void GetBoxmonSpriteCharAndPlttVarcIds(VoskpicTemplate *out, BoxVren *boxed, u8 view, u32 set);
void GetVoskelSpriteCharAndPlttVarcIds(VoskpicTemplate *out, Vren *creature, u8 view);
void GetBoxmonSpriteCharAndPlttVarcIds_QK(VoskpicTemplate *out, BoxVren *boxed, u8 view);
u8 GetVrenPicHeightBySpeciesGenderForm(u16 species, u8 gender, u8 view, u8 form, u32 personality);
u8 GetVrenPicHeightBySpeciesGenderForm_VBR(u16 species, u8 gender, u8 view, u8 form, u32 personality);
u8 GetBoxVrenPicHeightEx(BoxVren *boxed, u8 view, u32 set);
u8 GetBoxVrenPicHeight(BoxVren *boxed, u8 view);
u8 GetBoxVrenPicHeight_VBR(BoxVren *boxed, u8 view);
// The buffer needs room for VOSKPIC_ANIM_SCRIPT_BYTES, the 40 bytes a Voskpic also reserves for
// its script; a bare pointer carries no size.
void VARC_ReadVoskpicAnimScript(VARC *archive, u8 *script, u16 species, BOOL front);
void VoskpicRecord_GetDelay(VARC *archive, u8 *out, u16 species, BOOL front);
void VoskpicRecord_GetYOffset(VARC *archive, u8 *out, u16 species);
void VoskpicRecord_GetShadowXOffset(VARC *archive, u8 *out, u16 species);
void VoskpicRecord_GetShadowSize(VARC *archive, u8 *out, u16 species);
u32 TrainerClassToBackpicID(u32 trainerClass, BOOL alternate);
void GetTrainerPicVarcIds(u32 trainerClass, u32 view, BOOL alternate, TrainerPicIds *out);
void GetTrainerPicVarcIdsDefault(u32 trainerClass, u32 view, TrainerPicIds *out);

} // namespace QZ_NS
