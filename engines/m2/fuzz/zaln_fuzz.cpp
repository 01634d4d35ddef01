// Fuzz entry of the world tournament's data: the input, an archive, stands
// for the trainer table (member 0 of archive 247) and the rental creature
// records (archive 257, one a member); its first 4628 bytes are also a
// downloaded tournament. The table's rows are read, the records drawn from,
// and the download's name, regulation and extra rule taken.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/strbuf.h"
#include "m2/zaln_system.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!m2fuzz::InputAsEveryArchive(data, size, ZALN_ARC_RENTALS + 1)) return 0;
  m2fuzz::GameFrame();
  m2fuzz::UntilStopped([&] {
    ZalnTrainers *t = ZalnTrainers_Load(0);
    ZalnTrainerRow row;
    for (u32 r = 0; r < 260; r++) {
      ZalnTrainers_IsValid(t, r);
      ZalnTrainers_GetObjCode(t, r);
      ZalnTrainers_GetRank(t, r);
      ZalnTrainers_Get(t, r, &row);
    }
    ZalnTrainers_Free(t);
    u16 files[12];
    for (u16 i = 0; i < 12; i++) files[i] = i;
    u16 out[6] = {};
    ZalnPartyFilter *f = ZalnPartyFilter_Create(0, 12);
    ZalnParty_PickFiles(out, f, 0, 12, files, ZALN_ARC_RENTALS, 6, nullptr);
    ZalnPartyFilter_Free(f);
    static ZalnSystem s;
    std::memset(&s, 0, sizeof s);
    std::memcpy(s.download.bytes, data, size < sizeof s.download ? size : sizeof s.download);
    s.tournament = ZALN_TOURNAMENT_DOWNLOAD;
    QJL_StrBuf *name = QJL_StrBufCreate(40, 0);
    ZalnSystem_LoadTournamentName(&s, ZALN_TOURNAMENT_DOWNLOAD, name);
    QJL_StrBufFree(name);
    ZalnSystem_GetRegulation(&s);
    ZalnSystem_GetExtraRule(&s);
  });
  return 0;
}
