// Fuzz entry of what the musical's peers send: the input is a presence
// mask and a timing, then four player records as the other machines sent
// them (the rest zero), for the timings; after them a prop table length,
// the role, and a run of commands (command u16, sender, length u16,
// payload) delivered to the link's rows as the layer does, each followed by
// the questions the stage asks of what came in; a child's files and sound
// land in a program record of their own.
#include <cstdint>
#include <cstring>
#include <vector>

#include "m2_fuzz.h"
#include "m2/heap.h"
#include "m2/mus_comm.h"
#include "m2/musical_system.h"
#include "m2/player_info.h"
#include "m2/scrcmd_musical.h"

using namespace QZ_NS;

namespace {

struct TimingInput {
  u8 present;
  u8 pad;
  u16 timing;
  PlayerInfo players[MUSICAL_PARTNERS];
};

void MusLinkFuzz_Timings(const uint8_t *data, size_t size) {
  static TimingInput in;
  std::memset(&in, 0, sizeof in);
  if (size) std::memcpy(&in, data, size < sizeof in ? size : sizeof in);
  PlayerInfo *partners[MUSICAL_PARTNERS];
  for (u32 p = 0; p < MUSICAL_PARTNERS; p++) partners[p] = in.present >> p & 1 ? &in.players[p] : nullptr;
  MusicalComm_PartnersBlockTiming(partners, in.timing);
  MusicalComm_PartnersBlockTiming(partners, MUSICAL_TIMING_NEW_EDITIONS);
}

// An archive whose prop table member is empty: the link's own table length
// comes from the input.
void MusLinkFuzz_Archives() {
  m2fuzz::Heaps();
  m2fuzz::ScratchArchive();
  static bool written = false;
  if (!written) {
    std::vector<romfix::Bytes> members(MUS_ITEM_MEMBER + 1);
    written = romfix::WriteFile("props.varc", romfix::Varc(members));
  }
  static const char *paths[MUS_ITEM_ARC + 1];
  for (const char *&p : paths) p = "props.varc";
  QJL_ArcSysInit(paths, MUS_ITEM_ARC + 1);
}

void MusLinkFuzz_Commands(const uint8_t *data, size_t size, size_t at) {
  if (at + 2 > size) return;
  MusLinkFuzz_Archives();
  QJL_HeapCreateChild(0, MUS_COMM_PROGRAM_HEAP, 0x30000);
  QJL_HeapCreateChild(0, MUS_COMM_FILES_HEAP, 0x30000);
  static MusCommWork w;
  std::memset(&w, 0, sizeof w);
  MusicalProgramData *program = MusicalSystem_InitProgramData(0);
  program->definitionSize = program->messageSize = program->scriptSize = program->musicSize = 0;
  if (!m2fuzz::UntilStopped([&] { MusComm_SetUp(&w, nullptr, nullptr, nullptr, program, 0); })) return;
  w.propCount = data[at];
  w.role = data[at + 1] & 1 ? 1 : 2;
  m2fuzz::ForEachCommand(data, size, at + 2, [&](u32 command, s32 sender, const u8 *payload, u32 length) {
    if (command >= MUS_COMM_CMD_BASE && command < MUS_COMM_CMD_BASE + MUS_COMM_COMMANDS)
      m2fuzz::DeliverCommand(sMusCommCommands[command - MUS_COMM_CMD_BASE], &w, sender, payload, length);
    for (u32 p = 0; p < MUS_COMM_PLAYERS; p++) {
      if (MusicalVoskParam *v = MusComm_GetVoskByPos(&w, p)) {
        volatile u8 b = *(const u8 *)v->vsk;  // must be the copy's own record
        (void)b;
        for (const MusicalEquip &e : v->equips)
          if (e.prop != MUSICAL_NO_PROP && e.prop >= w.propCount) __builtin_trap();
      }
      if (PlayerInfo *info = MusComm_GetPlayerInfo(&w, p)) {
        volatile u16 c = info->name[0];
        (void)c;
      }
      (void)MusComm_GetPlayerEquip(&w, p, 0);
      (void)MusComm_GetEquipUsed(&w, (u8)p);
    }
    (void)MusComm_GetLimelightPos(&w);
    // What arrived lies within the buffers the sizes made.
    if (MusComm_IsSoundReceived(&w) && program->wave) {
      volatile u8 last = ((const u8 *)program->music)[program->musicSize - 1];
      (void)last;
    }
    if (w.programReceived && program->definitionSize) {
      volatile u8 last = ((const u8 *)program->definition)[program->definitionSize - 1];
      (void)last;
    }
  });
  MusComm_Quit(&w);
  MusicalSystem_FreeProgramData(program);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  MusLinkFuzz_Timings(data, size);
  MusLinkFuzz_Commands(data, size, sizeof(TimingInput));
  return 0;
}
