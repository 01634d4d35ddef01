// The creature index's size data and the selection of its data archive and
// message banks. The members come from the user's ROM: each is checked
// against the species it must cover before it is used, and species past
// them read 0.
#include "f/voskzuv_data.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "f/heap.h"
#include "f/services.h"
#include "f/varc.h"

namespace QZ_NS {

namespace {
constexpr u32 MEMBER_HEIGHTS = 0, MEMBER_WEIGHTS = 1;
// Trainer and creature scales, then positions: female player, male player.
constexpr u32 MEMBER_SCALES[2][2] = {{5, 6}, {3, 4}}, MEMBER_POSITIONS[2][2] = {{9, 10}, {7, 8}};
// Archive and both banks come in pairs, one for each value of the set-up flag.
constexpr u32 ARCHIVE_SHADOW_DRAGON = 75, ARCHIVE_PLAIN = 194, WEIGHT_BANK_SHADOW_DRAGON = 707,
              WEIGHT_BANK_PLAIN = 708, HEIGHT_BANK_SHADOW_DRAGON = 709, HEIGHT_BANK_PLAIN = 710;
} // namespace

// 0 until the first set-up.
QZ_MACHBSS static u32 sDataArchive;
QZ_MACHBSS static u32 sWeightBank;
QZ_MACHBSS static u32 sHeightBank;

// Raises the assertion but hands the result back, so callers can leave early instead of going on
// with a bad pointer.
static BOOL Check(bool ok) {
  if (!ok) ErrorHandling_AssertFail();
  return ok ? TRUE : FALSE;
}

// Returns an array of one entry per species, width bytes each, which the caller must free. It is
// null only when the allocation fails.
void *Voskzuv_HeightWeightData_ReadMember(VARC *varc, u32 member, u32 width, u32 heapID) {
  const u32 bytes = HEIGHT_WEIGHT_SPECIES * width;
  void *array = Heap_Alloc(heapID, bytes);
  if (!array) return nullptr;
  // Cleared first so that a member that turns out too short still yields a valid array of zeros.
  std::memset(array, 0, bytes);
  const u32 size = VARC_GetMemberSize(varc, member);
  // A short member is not read even in part. A longer one passes, and only its first bytes are
  // taken.
  if (size < bytes) {
    std::fprintf(stderr,
                 "qzport: " QZ_NS_STR ": member %u of the index data archive %u holds %u bytes, not the %u of %u "
                 "species; read as 0\n",
                 member, sDataArchive, size, bytes, HEIGHT_WEIGHT_SPECIES);
    return array;
  }
  VARC_ReadFromMember(varc, member, 0, bytes, array);
  return array;
}

// The cleared holder matters: Load refuses one whose heights or weights are already set.
HeightWeightData *Voskzuv_HeightWeightData(u32 heapID) {
  HeightWeightData *data = (HeightWeightData *)Heap_Alloc(heapID, sizeof(HeightWeightData));
  if (data) std::memset(data, 0, sizeof *data);
  return data;
}

// Opens the archive chosen by Voskzuv_SetupRikrukouth, so that must have run before. Loading twice
// without a Release would lose the first arrays, hence the check for null pointers.
void Voskzuv_HeightWeightData_Load(HeightWeightData *data, u32 female, u32 heapID) {
  if (!Check(data != nullptr) || !Check(data->heights == nullptr && data->weights == nullptr)) return;
  VARC *varc = VARC_ctor(Voskzuv_Data_VARC_Index(), heapID);
  if (!varc) return;
  const u32 g = female ? 1 : 0;
  data->heights = (s32 *)Voskzuv_HeightWeightData_ReadMember(varc, MEMBER_HEIGHTS, sizeof(s32), heapID);
  data->weights = (s32 *)Voskzuv_HeightWeightData_ReadMember(varc, MEMBER_WEIGHTS, sizeof(s32), heapID);
  // Positions and scales are 16-bit, unlike the 32-bit heights and weights; the width passed must
  // match the field's type.
  data->trainerPos = (s16 *)Voskzuv_HeightWeightData_ReadMember(varc, MEMBER_POSITIONS[g][0], sizeof(s16), heapID);
  data->voskelPos = (s16 *)Voskzuv_HeightWeightData_ReadMember(varc, MEMBER_POSITIONS[g][1], sizeof(s16), heapID);
  data->trainerScale = (s16 *)Voskzuv_HeightWeightData_ReadMember(varc, MEMBER_SCALES[g][0], sizeof(s16), heapID);
  data->voskelScale = (s16 *)Voskzuv_HeightWeightData_ReadMember(varc, MEMBER_SCALES[g][1], sizeof(s16), heapID);
  // The arrays are copies on the heap, so the archive can be closed at once.
  VARC_dtor(varc);
}

// Frees what was loaded: a holder loaded with heights and weights only has
// no comparison arrays.
void Voskzuv_HeightWeightData_Release(HeightWeightData *data) {
  // A holder that was never loaded, or was already released, raises the assertion and is left as
  // it is.
  if (!Check(data != nullptr) || !Check(data->heights != nullptr && data->weights != nullptr)) return;
  void *arrays[] = {data->heights,   data->weights,      data->trainerPos,
                    data->voskelPos, data->trainerScale, data->voskelScale};
  for (void *a : arrays)
    if (a) Heap_Free(a);
  // Nulls the pointers so the holder can be loaded again. The holder itself stays allocated until
  // Voskzuv_HeightWeightData_Free.
  std::memset(data, 0, sizeof *data);
}

// Frees the holder alone, so Release has to come first while arrays are loaded.
void Voskzuv_HeightWeightData_Free(HeightWeightData *data) {
  if (Check(data != nullptr)) Heap_Free(data);
}

// Shared by the height and weight getters, which pass the array as a pointer to member. An array
// that is not loaded raises the assertion; a species out of range quietly reads 0.
static s32 Entry32(HeightWeightData *data, s32 *HeightWeightData::*array, u32 species) {
  if (!Check(data != nullptr && data->*array != nullptr)) return 0;
  return species < HEIGHT_WEIGHT_SPECIES ? (data->*array)[species] : 0;
}
// The 16-bit twin of Entry32, with the same rules.
static s16 Entry16(HeightWeightData *data, s16 *HeightWeightData::*array, u32 species) {
  if (!Check(data != nullptr && data->*array != nullptr)) return 0;
  return species < HEIGHT_WEIGHT_SPECIES ? (data->*array)[species] : (s16)0;
}

s32 Voskzuv_HeightWeightData_Height(HeightWeightData *data, u32 species) {
  return Entry32(data, &HeightWeightData::heights, species);
}
s32 Voskzuv_HeightWeightData_Weight(HeightWeightData *data, u32 species) {
  return Entry32(data, &HeightWeightData::weights, species);
}
// This and the three getters below need the comparison arrays, so they assert on a holder that has
// only heights and weights.
s16 Voskzuv_HeightWeightData_TrainerPos(HeightWeightData *data, u32 species) {
  return Entry16(data, &HeightWeightData::trainerPos, species);
}
s16 Voskzuv_HeightWeightData_VoskelPos(HeightWeightData *data, u32 species) {
  return Entry16(data, &HeightWeightData::voskelPos, species);
}
s16 Voskzuv_HeightWeightData_TrainerScale(HeightWeightData *data, u32 species) {
  return Entry16(data, &HeightWeightData::trainerScale, species);
}
s16 Voskzuv_HeightWeightData_VoskelScale(HeightWeightData *data, u32 species) {
  return Entry16(data, &HeightWeightData::voskelScale, species);
}

// Sets the archive and both banks together so they always agree. Arrays loaded earlier are copies
// and keep their old data until they are released and loaded again.
void Voskzuv_SetupRikrukouth(u32 flag) {
  sDataArchive = flag ? ARCHIVE_SHADOW_DRAGON : ARCHIVE_PLAIN;
  sWeightBank = flag ? WEIGHT_BANK_SHADOW_DRAGON : WEIGHT_BANK_PLAIN;
  sHeightBank = flag ? HEIGHT_BANK_SHADOW_DRAGON : HEIGHT_BANK_PLAIN;
}
u32 Voskzuv_Data_VARC_Index(void) { return sDataArchive; }
// The bank numbers, like the archive, mean something only after the set-up.
u32 Weight_Message_Bank_Index(void) { return sWeightBank; }
u32 Height_Message_Bank_Index(void) { return sHeightBank; }

} // namespace QZ_NS
