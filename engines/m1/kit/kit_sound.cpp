// Engine M1's kit: the sound archive and its path.
#include <cstring>

#include "m1kit.h"
#include "romfix/kitfix.h"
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
  // The interactive sound's city, 3D and dungeon music play music A's data.
  for (uint32_t n : {kSndBgmCity, kSndBgm3D, kSndBgmDungeon}) seq(n, 0, 0, 0);
  seq(kSndSeResident, 9, 3, 1);
  seq(kSndSeOwnPlayer, 9, 3, 3);
  seq(kSndRingtone, 9, 3, 5);
  s.banks.resize(4);
  for (uint32_t i = 0; i < 3; i++) s.banks[i] = {3 * i + 1, {uint16_t(i), 0xFFFF, 0xFFFF, 0xFFFF}, false};
  s.banks[3].file = 10;
  // The cries' wave archives by species (1 and 2 the music's): 4 too large
  // for the cry buffer, 5 with a rate of 0, 6 with its first wave past its
  // end, 25 five samples at 8000 per second, 650 (species 492's form 1)
  // four at 16000.
  s.waveArcs.resize(kCryFormWaveArc + 1);
  for (auto &w : s.waveArcs) w.absent = true;
  s.waveArcs[0] = {2, false, false};
  s.waveArcs[1] = {5, false, false};
  s.waveArcs[2] = {8, false, false};
  s.waveArcs[kCryTooLarge] = {11, false, false};
  s.waveArcs[kCryNoRate] = {12, false, false};
  s.waveArcs[kCryPastEnd] = {13, false, false};
  s.waveArcs[kCryFive] = {14, false, false};
  s.waveArcs[kCryFormWaveArc] = {15, false, false};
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
  s.files.push_back(romfix::SndLoopWaveArcFile(30000));
  s.files.push_back(romfix::SndWaveArcFile({{romfix::SndWave(0, false, 1000, 0, 2, {1, 2, 3, 4, 5}, 0)}}));
  Bytes pastEnd = KitCryWaveArc();
  pastEnd[60] = 0xF0;
  s.files.push_back(pastEnd);
  s.files.push_back(KitCryWaveArc());
  s.files.push_back(romfix::SndWaveArcFile({{romfix::SndWave(0, false, 1000, 0, 1, {9, 8, 7, 6}, 16000)}}));
  return romfix::SndArchive(s);
}

Bytes KitCryWaveArc() {
  return romfix::SndWaveArcFile({{romfix::SndWave(0, false, 1000, 0, 2, {1, 2, 3, 4, 5}, 8000)}});
}

void SoundTables(std::vector<Table> &t) {
  Bytes path(32, 0);
  std::memcpy(path.data(), kSndArcPath, std::strlen(kSndArcPath));
  t.push_back({"snd_sSndArcPath", "u8", path});
  t.push_back({"vosk_voice_VOSK_VOICE_CHANNELS", "u16", Bytes{8, 0, 9, 0, 10, 0, 11, 0, 12, 0, 13, 0}});
  // Ringtone states by event (stop, ring, lid open, lid close): 0 idle, 1
  // ringing, 2 silent with the lid closed, 3 ringing with the lid closed.
  t.push_back({"ringtone_sRingtoneStateTransitions", "u8", Bytes{0, 1, 0, 0, 0, 1, 1, 3, 2, 3, 0, 2, 2, 3, 1, 3}});
  auto add16 = [](Bytes &b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  };
  t.push_back({"field_snd_sStatePermits", "u8", romfix::FieldSndStateTable()});
  t.push_back({"field_snd_FIELD_SND_COMMAND_ALLOWS_SUCCESSOR", "u8", romfix::FieldSndSuccessorTable()});
  // Songs that may start while music loads: the resident effect and music A.
  Bytes songs;
  add16(songs, kSndSeResident);
  add16(songs, kSndBgmA);
  songs.resize(38 * 2, 0);
  t.push_back({"field_snd_sSongList", "u16", songs});
  // Zone 1 plays music C while flag kFieldSndOverrideFlag is set; the other rows name no zone.
  Bytes overrides;
  for (int i = 0; i < 8; i++) {
    add16(overrides, i ? 0 : kFieldSndOverrideFlag);
    add16(overrides, i ? 0xFFFF : 1);
    add16(overrides, i ? 0 : kSndBgmC);
    add16(overrides, 0);
  }
  t.push_back({"field_snd_sZoneBGMOverrides", "u16*2,u32", overrides});
  // Trainer classes 3 and 7 have their own music; the list ends at class 105.
  Bytes eyes;
  for (uint16_t v : {3, 1001, 7, 1033, 105, 0, 9, 1000}) add16(eyes, v);
  eyes.resize(106 * 4, 0);
  t.push_back({"field_snd_sTrainerClassBGMs", "u16*2", eyes});
  // The interactive sound's subsystem rows: type i in row i.
  Bytes rows;
  for (uint32_t i = 0; i < 9; i++) add16(rows, i), add16(rows, 0), rows.resize(rows.size() + 8, 0);
  t.push_back({"iss_ISS_SUBSYSTEM_FUNCS", "u8,ptr*2", rows});
  // The city's sound points lie half a unit on.
  const double offset = 0.5;
  Bytes offsetBytes(8);
  std::memcpy(offsetBytes.data(), &offset, 8);
  t.push_back({"iss_city_sOriginOffset", "u32*2", offsetBytes});
  // The new game's preloads: the name entry's music A and B over all 30 rows
  // with a count of 40 that claims more (cut to the rows), the intro's C
  // (past the 30 the two lists may hold together, so left out).
  Bytes namePreload, introPreload;
  add16(namePreload, 40);
  for (uint32_t i = 0; i < 30; i++) add16(namePreload, i % 2 ? kSndBgmB : kSndBgmA);
  for (uint32_t v : {1u, uint32_t(kSndBgmC)}) add16(introPreload, v);
  namePreload.resize(31 * 2, 0);
  introPreload.resize(31 * 2, 0);
  t.push_back({"game_start_sNameEntryPreload", "u16", namePreload});
  t.push_back({"game_start_sIntroPreload", "u16", introPreload});
}

void SoundFiles(std::vector<romfix::File> &f) {
  f.push_back({kSndArcPath, KitSoundArchive()});
  romfix::IssKit iss;
  iss.infoArc = 87, iss.cityArc = 132, iss.zoneArc = 136, iss.dungeonArc = 146, iss.switchArc = 147,
  iss.sound3dArc = 185;
  iss.types = {{kSndBgmA, 2},      {kSndBgmB, 7},   {kSndBgmC, 8},          {kSndBgmA, 5},
               {kSndSeOwnPlayer, 12}, {kSndBgmCity, 3}, {kSndBgm3D, 4}, {kSndBgmDungeon, 5}};
  iss.switchBgmA = kSndBgmB, iss.switchBgmB = kSndRingtone, iss.sound3dBgm = kSndBgm3D;
  for (romfix::File &file : romfix::IssArchives(iss)) f.push_back(file);
  // The cries' volumes, one 4-byte record per species 0-650: byte 2, 20 + species % 100.
  std::vector<Bytes> members;
  for (uint32_t n = 0; n <= kCryFormWaveArc; n++) members.push_back(Bytes{0, 0, uint8_t(20 + n % 100), 0});
  f.push_back({romfix::ArchivePath(kCryParamArchive), romfix::Varc(members)});
}

} // namespace m1kit
