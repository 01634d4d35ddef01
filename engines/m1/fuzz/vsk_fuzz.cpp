// Fuzz entry of the creature records: the input's first 220 bytes are a
// party record as a save or a peer hands it over, read by every parameter
// of both parts, then written by every parameter with values from the rest
// of the input and read again; the next 1,332 bytes are a party block,
// asked every party question, healed and run through the virus steps. The
// kit's species, growth, learnset and move archives and species names lie
// in the folder; the block order table is the kit's.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kit_folder.h"
#include "m1kit.h"
#include "m1/personal.h"
#include "m1/std.h"
#include "m1/strbuf.h"
#include "m1/vsk.h"

using namespace QZ_NS;

namespace {

constexpr u32 kLastParam = 180;

struct Input {
  const u8 *data;
  size_t size, at;
  u32 Next() {
    u32 v = 0;
    for (int i = 0; i < 4; i++, at++) v |= (u32)(at < size ? data[at] : 0) << (8 * i);
    return v;
  }
};

void ReadAll(PartyVsk *r) {
  u16 chars[16];
  u8 mail[VSK_MAIL_SIZE];
  QJL_StrBuf *buf = QJL_StrBufCreate(16, 0);
  for (u32 id = 0; id <= kLastParam; id++) {
    void *out = id == 115 || id == 141 ? (void *)buf : id == 167 ? (void *)mail : (void *)chars;
    VoskParty_GetParam(r, id, out);
    if (id != 167) QVL_VskGetParam(&r->box, id, id == 115 || id == 141 ? (void *)buf : (void *)chars);
  }
  QJL_StrBufFree(buf);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m1fuzz::KitCreatureStartUp();
  PartyVsk r;
  std::memset(&r, 0, sizeof r);
  if (size) std::memcpy(&r, data, size < sizeof r ? size : sizeof r);  // an empty input may come as null
  ReadAll(&r);
  VoskParty_CheckAnyRibbon(&r);
  Input in{data, size, sizeof r + PARTY_SIZE};
  u16 chars[16];
  u8 mail[VSK_MAIL_SIZE];
  QJL_StrBuf *buf = QJL_StrBufCreate(16, 0);
  for (u32 id = 0; id <= kLastParam; id++) {
    const u32 v = in.Next();
    for (u32 i = 0; i < 16; i++) chars[i] = (u16)(v >> i);
    chars[15] = 0xFFFF;
    std::memset(mail, (int)v, sizeof mail);
    QJL_StrBufLoadString(buf, chars);
    const BOOL text = id == 115 || id == 141 || id == 176;
    const BOOL raw = id == 116 || id == 142 || id == 177;
    const u64 value = text ? (u64)(uintptr_t)buf : raw ? (u64)(uintptr_t)chars : id == 167 ? (u64)(uintptr_t)mail : v;
    VoskParty_SetParam(&r, id, value);
  }
  QJL_StrBufFree(buf);
  ReadAll(&r);
  VoskParty_Recover(&r);
  VoskParty_RecalcStats(&r);
  // The party block.
  VoskParty party;
  VoskParty_Init(&party);
  if (size > sizeof r) std::memcpy(&party, data + sizeof r, size - sizeof r < (size_t)PARTY_SIZE ? size - sizeof r : (size_t)PARTY_SIZE);
  howManyPartyVosksAreNotEggs(&party);
  howManyVosksAreAbleToFight(&party);
  countActiveVsks(&party);
  countAllEggsInParty(&party);
  countSanityEggsInParty(&party);
  CheckSpeciesInParty(&party, 1);
  VoskParty_GetFirstBattleReady(&party);
  isEggInParty(&party);
  for (s32 slot = -1; slot <= 7; slot++) {
    VoskParty_IsBattleReadyAt(&party, slot);
    VoskParty_GetSlotExists(&party, slot);
  }
  VoskParty_SwapVsks(&party, 0, 5, 0);
  VoskParty_RecoverAll(&party);
  voskrusSpread(&party);
  voskrusDecay(&party, (s32)(in.Next() % 8));
  voskrusBitmaskForPartyVSK(&party);
  VoskParty_RemoveVsk(&party, 0);
  VoskParty_AddVsk(&party, &r);
  return 0;
}
