// Engine E's sound archive and the table that names it: players 0-7, the
// resident group 0 (one sequence), bank 701 beside it, field music 2
// (player 1, bank 701) and music 3 (player 7).
#include "ekit.h"
#include "romfix/sndfix.h"

namespace ekit {

Bytes SoundArchive() {
  romfix::SndArcSpec s;
  s.players.resize(8);
  for (auto &p : s.players) p = {1, 0xFFFF, 0, false};
  const Bytes notes = {0x81, 0, 0x3C, 127, 0x7F, 0xFF};
  s.files = {romfix::SndSeqFile(notes), romfix::SndBank({}, {0, 0, 0, 0})};
  s.seqs.resize(kSoundSeqs);
  s.seqs[0].absent = true;
  for (uint32_t i = 1; i < kSoundSeqs; i++) s.seqs[i] = {0, 0, kSoundSeqVolume, 64, 64, 3, false};
  s.seqs[kSoundFieldSeq].player = 1;
  s.seqs[kSoundFieldSeq].bank = kSoundResidentBank;
  s.seqs[kSoundMusicSeq].player = 7;
  s.banks.resize(kSoundResidentBank + 1);
  for (auto &b : s.banks) b.absent = true;
  s.banks[0] = s.banks[kSoundResidentBank] = {1, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, false};
  s.groups = {{{0, 1, 1}}};
  return romfix::SndArchive(s);
}

void AddSoundTables(std::vector<Table> *t) {
  Bytes path(kSoundArchivePath, kSoundArchivePath + std::char_traits<char>::length(kSoundArchivePath));
  path.resize(32, 0);
  t->push_back({"sound_init_sSoundArcPath", "u8", path});
}

void AddSoundFiles(std::vector<romfix::File> *f) { f->push_back({kSoundArchivePath, SoundArchive()}); }

} // namespace ekit
