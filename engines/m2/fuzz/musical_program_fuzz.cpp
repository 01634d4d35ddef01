// Fuzz entry of a stage program and the prop table: the input is a u16
// (little-endian) length n, n bytes of the program's definition (member
// 0), a u16 length m, m bytes of its message file (member 1) and the rest
// the packed prop table (member 101). The program is loaded, its points,
// performers and title read, its performers put on stage wearing props of
// every id, and the props' rules asked for every position and group.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "m2_fuzz.h"
#include "m2/msgdata.h"
#include "m2/musical_program.h"
#include "m2/musical_save.h"
#include "m2/musical_system.h"
#include "m2/random.h"
#include "m2/strbuf.h"

using namespace QZ_NS;

namespace {

romfix::Bytes TakeMember(const uint8_t *&data, size_t &size) {
  uint32_t n = 0;
  if (size >= 2) {
    n = data[0] | data[1] << 8;
    data += 2;
    size -= 2;
  }
  if (n > size) n = (uint32_t)size;
  romfix::Bytes b(data, data + n);
  data += n;
  size -= n;
  return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const romfix::Bytes definition = TakeMember(data, size), message = TakeMember(data, size);
  std::vector<romfix::Bytes> members(102);
  members[0] = definition;
  members[1] = message;
  members[101] = romfix::Bytes(data, data + size);
  const romfix::Bytes archive = romfix::Varc(members);
  if (!m2fuzz::InputAsEveryArchive(archive.data(), archive.size(), 116)) std::abort();
  initTableArea(0);
  QJL_RandomUpdateMT(1);
  m2fuzz::UntilStopped([&] {
    MusicalProgramData *d = MusicalSystem_InitProgramData(0);
    MusicalSystem_LoadProgramData(d, nullptr, nullptr, 0, 0);
    if (MusicalSave_MessageFileFits((const u8 *)d->message, d->messageSize)) {
      QJL_MsgData *msg = QJL_MsgDataCreateFromHandle(d->message, 0);
      QJL_StrBufFree(QJL_MsgDataLoadStrbufNew(msg, 0));
      QJL_MsgDataFree(msg);
    }
    MusicalProgram *p = MusicalProgram_Create(0, d, 0xFFFF);
    MusicalStageParam *stage = MusicalStageParam_Create(0, nullptr);
    for (u32 pos = 0; pos < MUSICAL_POSITIONS; pos++) {
      MusicalProgram_PutNpcOnStage(p, stage, pos, pos, 0);
      for (u32 s = 0; s < MUSICAL_EQUIPS; s++)
        MusicalStageParam_SetEquip(stage, pos, s, (u16)(pos * 97 + s * 31), 0, (u8)s);
    }
    MusicalProgram_CalcPoints(0, p, stage);
    for (u32 n = 0; n < 4; n++) {
      MusicalProgram_GetNpcTrainerClass(p, n);
      MusicalProgram_GetNpcNameMsg(p, n);
    }
    MusicalProgram_GetBaseProgramId(p);
    MusicalProgram_GetPropList(p);
    MusicalProgram_GetTopKind(p);
    MusItemData *items = MusItemData_Init(0);
    for (u32 id = 0; id < 300; id++) {
      const MusItemEntry *e = MusItemData_GetItem(items, (u16)id);
      MusItemOffset o;
      MusItemData_GetOffset(e, &o);
      for (u32 k = 0; k <= MUSICAL_POS_NONE; k++) {
        MusItemData_CanEquipAtPos(e, k);
        MusItemData_CanEquipInGroup(e, k);
        MusItemData_IsCategoryOfGroup(e, k);
      }
      MusItemData_GetKind(items, (u16)id);
    }
    MusItemData_Free(items);
    MusicalStageParam_Free(stage);
    MusicalProgram_Free(p);
    MusicalSystem_FreeProgramData(d);
  });
  return 0;
}
