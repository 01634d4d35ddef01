// Fuzz entry of the field's data files: the input is member 0 of every
// archive (a grove file, the field creature table, the object-code records, a light
// table, also run as the time-of-day light, a material preset, an evolution file) and the raw area data file; then the input as
// both members of the calendar, its zone table and its weather bytes; and
// the input as the lens flare's zone transit table.
#include <cstdint>
#include <vector>

#include "m2_fuzz.h"
#include "m2/area_data.h"
#include "m2/calendar.h"
#include "m2/evolution.h"
#include "m2/billboard_actor.h"
#include "m2/field_lens_flare.h"
#include "m2/field_light.h"
#include "m2/fld_act_mat_color.h"
#include "m2/game_data.h"
#include "m2/hidden_grove.h"
#include "m2/tvosk_data.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!m2fuzz::LoadInput(data, size)) return 0;
  static const char *paths[HOLLOW_ARCHIVE + 1];
  for (const char *&p : paths) p = m2fuzz::ScratchArchive();
  QJL_ArcSysInit(paths, HOLLOW_ARCHIVE + 1);

  // The grove file in every slot, group and selector.
  u8 grove[HOLLOW_FILE_SIZE];
  DazozaDodeve_LoadFile(0, grove);
  for (u32 slot = 0; slot < 16; slot++)
    for (u32 group = 0; group < 8; group++) {
      DazozaDodeve_LevelSpan(grove, slot, group);
      for (u32 selector = 0; selector < 8; selector++) DazozaDodeve_FileValue(grove, slot, group, 100, selector);
    }

  TVoskData *t = LoadTVoskData(0);
  for (u32 s : {0u, 25u, 0xFFFFu})
    for (u32 sex : {0u, 1u, 2u}) {
      GetVoskelFieldOBJCODE(t, s, sex, 0);
      IsFieldVoskelSpriteHugeBillboard(nullptr, t, s, sex, 0);
    }
  FreeTVoskData(t);

  u32 count = 0;
  FieldLightEntry *e = FieldLightStatus_LoadData(ARC_LIGHT_AREA, 0, &count, 0);
  FieldLightStatus out;
  for (s32 seconds : {0, 3600 * 12, 86399, 200000}) FieldLightStatus_GetColors(e, count, seconds, 1, &out);
  QJL_HeapFree(e);
  // The time-of-day light over the same file: sets by the clock, blends and a flash.
  FieldLight *light = FieldLight_Create(0, 3600 * 20, 1, nullptr, nullptr, 0);
  FieldLight_StartFlash(light, 0x7FFF, 2, 3);
  for (u32 seconds : {0u, 3600u * 6, 3600u * 20, 86399u, 200000u})
    for (u32 f = 0; f < 8; f++) FieldLight_Update(light, seconds);
  FieldLight_ChangeData(light, ARC_LIGHT_AREA, 0, 1);
  FieldLight_Update(light, 0);
  FieldLight_Free(light);

  // The actor scene's material preset.
  FldActMatColorPreset *preset = FldActMatColorPreset_Create(0);
  FldActMatColorPreset_Load(preset, 0);
  BillboardActorScene scene{};
  FldActMatColorPreset_Apply(preset, &scene);
  FldActMatColorPreset_Free(preset);

  u8 file[EVOLUTION_FILE_SIZE];
  getEvolutionInfoFile(0, file);
  QJL_ArcTool *h = loadEvolutionFile(0);
  for (u32 entry = 0; entry < EVOLUTION_ENTRIES + 1; entry++) getEvolutionInfoParam(h, 0, entry, entry % 3);
  QJL_ArcToolFree(h);

  for (u32 area : {0u, 1u, 408u, size > 0 ? (u32)data[0] : 0u}) AreaData_Free(AreaData_Create(0, area, 0));

  const romfix::Bytes input(data, data + size);
  if (!romfix::WriteFile(paths[0], romfix::Varc({input, input}))) return 0;
  static const char *calendarPaths[ARC_CALENDAR + 1];
  for (const char *&p : calendarPaths) p = paths[0];
  QJL_ArcSysInit(calendarPaths, ARC_CALENDAR + 1);
  Calendar *c = Calendar_Create(nullptr, 0);
  for (const CalendarZone &z : c->zones)
    for (u32 month : {0u, 1u, 12u, 13u, 255u})
      for (u32 day : {0u, 1u, 31u, 200u}) Calendar_ReadWeatherValue(c, z.zone, month, day);
  Calendar_Free(c);

  // The input as the lens flare's zone transit table.
  FieldLensFlareData flares{(u32)size, const_cast<u8 *>(data)};
  const u32 entries = FieldLensFlareData_BytesToEntryCount(flares.length);
  FieldLensFlareData_GetIdxForZoneTransit(&flares, 128, 0);
  for (u32 entry : {0u, entries ? entries - 1 : 0u, entries})
    for (u32 season : {0u, 3u, 4u})
      for (u32 part : {0u, 2u, 3u}) {
        const u32 set = FieldLensFlare_GetEffectSetID(&flares, entry, season, part);
        const u32 n = FieldLensFlareData_GetEffectSetSize(&flares, set);
        const u32 id = FieldLensFlareData_GetLensFlareID(&flares, set, n ? n - 1 : 0);
        for (u32 r = 0; r < 6; r++) FieldLensFlareData_GetResDatID(&flares, id, r);
      }
  return 0;
}
