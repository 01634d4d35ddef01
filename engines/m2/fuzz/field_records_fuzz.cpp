// Fuzz entry of the field's fixed records: the input is an archive file that
// stands for every archive, so its members are at once the entrance camera
// records, the in-game trades (with their names' texts), the encounter
// tables of the zones it lists, the 3D cut-ins' kind headers, scene
// templates and picture conversions, and the shipped movie, whose
// creatures are unpacked.
#include <cstdint>
#include <cstdlib>

#include "m2_fuzz.h"
#include "m2/encount.h"
#include "m2/entrance_camera.h"
#include "m2/event_data.h"
#include "m2/field_effect_cutin.h"
#include "m2/field_trade.h"
#include "m2/scrcmd_voskel_misc.h"
#include "m2/vsk.h"
#include "m2/zuridovu_save.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 0x10000) return 0;
  if (!m2fuzz::InputAsEveryArchive(data, size, 310)) std::abort();
  m2fuzz::GameFrame();
  m2fuzz::UntilStopped([] {
    for (s32 kind = 0; kind < 12; kind++) {
      EntranceCameraRecord r;
      EntranceCamera_ReadFile(&r, kind);
    }
    for (u32 trade = 0; trade < 3; trade++) {
      FieldTradeInput *t = FieldTradeInput_Create(0, trade);
      FieldTradeInput_GetRecord(t);
      FieldTradeInput_Free(t);
    }
    QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(0, 0);
    static u8 table[ENC_DATA_SIZE];
    for (u32 zone = 0; zone < 3; zone++)
      for (u32 season = 0; season < 5; season++) EncData_Load(table, arc, zone, season);
    QJL_ArcToolFree(arc);
    for (u32 kind = 0; kind < 4; kind++) {
      Fld3DCi_ReadKindHeader((u8)kind);
      Fld3DCiSceneTemplate scene;
      Fld3DCi_LoadG3DSceneTemplate(&scene, (u8)kind, 0);
      Fld3DCi_FreeSceneTemplate(&scene);
      Fld3DCiConvEntry *entries = nullptr;
      Fld3DCi_ReadConversions((u8)kind, &entries, 0);
      if (entries) QJL_HeapFree(entries);
    }
    loadZuridovuAndCheck(nullptr);
    Zuridovu_IsLoadedMovieValid();
    PartyVsk c;
    for (u32 field = 0; field < 14; field++) Zuridovu_GetLoadedMovieField(field, &c);
  });
  return 0;
}
