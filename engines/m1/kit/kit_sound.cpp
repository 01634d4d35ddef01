// Engine M1's kit: the sound archive and its path.
#include <cstring>

#include "m1kit.h"
#include "romfix/sndfix.h"

namespace m1kit {

// Music 1000, 1001 and 1033 on player 0, each with its own bank and wave
// archive; the effects 1351 (resident, player 1), 1500 (player 3) and the
// ringtone 1634 (player 5) on a square-only bank. Every sequence holds one long note.
Bytes KitSoundArchive() {
  romfix::SndArcSpec s;
  s.seqs.resize(kSndSeqCount);
  for (auto &q : s.seqs) q.absent = true;
  auto seq = [&](uint32_t n, uint32_t file, uint16_t bank, uint8_t player) {
    s.seqs[n] = {file, bank, 100, 64, 64, player, false};
  };
  seq(kSndBgmA, 0, 0, 0);
  seq(kSndBgmB, 3, 1, 0);
  seq(kSndBgmC, 6, 2, 0);
  seq(kSndSeResident, 9, 3, 1);
  seq(kSndSeOwnPlayer, 9, 3, 3);
  seq(kSndRingtone, 9, 3, 5);
  s.banks.resize(4);
  for (uint32_t i = 0; i < 3; i++) s.banks[i] = {3 * i + 1, {uint16_t(i), 0xFFFF, 0xFFFF, 0xFFFF}, false};
  s.banks[3].file = 10;
  s.waveArcs = {{2, false, false}, {5, false, false}, {8, false, false}};
  s.players.resize(7);
  for (auto &pl : s.players) pl = {1, 0xFFFF, 0, false};
  s.players[0].seqMax = 6;
  s.groups = {{{0, 0xFF, kSndSeResident}}};
  for (size_t n : {64, 4096, 256}) {
    s.files.push_back(romfix::SndOneNoteSeqFile(1));
    s.files.push_back(romfix::SndSquarePcmBank(true));
    s.files.push_back(romfix::SndLoopWaveArcFile(n));
  }
  s.files.push_back(romfix::SndOneNoteSeqFile(0));
  s.files.push_back(romfix::SndSquarePcmBank(false));
  return romfix::SndArchive(s);
}

void SoundTables(std::vector<Table> &t) {
  Bytes path(32, 0);
  std::memcpy(path.data(), kSndArcPath, std::strlen(kSndArcPath));
  t.push_back({"snd_sSndArcPath", "u8", path});
  // Ringtone states by event (stop, ring, lid open, lid close): 0 idle, 1
  // ringing, 2 silent with the lid closed, 3 ringing with the lid closed.
  t.push_back({"ringtone_sRingtoneStateTransitions", "u8", Bytes{0, 1, 0, 0, 0, 1, 1, 3, 2, 3, 0, 2, 2, 3, 1, 3}});
}

void SoundFiles(std::vector<romfix::File> &f) { f.push_back({kSndArcPath, KitSoundArchive()}); }

} // namespace m1kit
