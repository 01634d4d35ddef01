// The creature index's size data: per-species heights and weights (i32),
// and the positions and scales its comparison screen draws the trainer and
// the creature with (i16), each array one member of the index data
// archive; and the selection of that archive and of the height and weight
// message banks.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct VARC;

enum : u32 {
  // Species 0-493: the entries every member must hold.
  HEIGHT_WEIGHT_SPECIES = 494,
};

struct HeightWeightData {
  s32 *heights;
  s32 *weights;
  s16 *trainerPos;
  s16 *voskelPos;
  s16 *trainerScale;
  s16 *voskelScale;
};

HeightWeightData *Voskzuv_HeightWeightData(u32 heapID);
void Voskzuv_HeightWeightData_Load(HeightWeightData *data, u32 female, u32 heapID);
void Voskzuv_HeightWeightData_Release(HeightWeightData *data);
void Voskzuv_HeightWeightData_Free(HeightWeightData *data);
s32 Voskzuv_HeightWeightData_Height(HeightWeightData *data, u32 species);
s32 Voskzuv_HeightWeightData_Weight(HeightWeightData *data, u32 species);
s16 Voskzuv_HeightWeightData_TrainerPos(HeightWeightData *data, u32 species);
s16 Voskzuv_HeightWeightData_VoskelPos(HeightWeightData *data, u32 species);
s16 Voskzuv_HeightWeightData_TrainerScale(HeightWeightData *data, u32 species);
s16 Voskzuv_HeightWeightData_VoskelScale(HeightWeightData *data, u32 species);

void Voskzuv_SetupRikrukouth(u32 flag);
u32 Voskzuv_Data_VARC_Index(void);
u32 Weight_Message_Bank_Index(void);
u32 Height_Message_Bank_Index(void);

// One member of the index data archive as an array of HEIGHT_WEIGHT_SPECIES
// entries of the given width, on the heap: a member too short for them
// gives one line and zeros. Null only when the heap has no room.
void *Voskzuv_HeightWeightData_ReadMember(VARC *varc, u32 member, u32 width, u32 heapID);

} // namespace QZ_NS
