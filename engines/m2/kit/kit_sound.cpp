// Engine M2's kit: the sound archive and the sound's ROM tables.
#include <cstring>
#include <utility>

#include "m2_kit.h"
#include "romfix/kitfix.h"
#include "romfix/sndfix.h"

namespace m2kit {
namespace {

// Zone 5 plays music 2 while flag 100 is set; the other rows name no zone.
Bytes ZoneWorkBGM() {
  Bytes b;
  for (int i = 0; i < 14; i++) {
    Add16(b, i ? 0 : 100);
    Add16(b, i ? 0xFFFF : 5);
    Add32(b, i ? 0 : 2);
  }
  return b;
}

Bytes SoundArchivePath() {
  Bytes b(32, 0);
  std::memcpy(b.data(), kSndArcPath, std::strlen(kSndArcPath));
  return b;
}

} // namespace

// The sound archive: music 1 and 2 (and 1227, 1's twin, and the fanfare 1301, 2's) on player 0,
// each with its own bank and wave archive (2's wave archive the larger); effects on a square-only
// bank: 1349, 2415 and the ringtone 1634 name player 5, 1350 player 3, 2414 player 4, the menu
// sounds 1351-1362, the cue 1387 and 1605 player 1. Every sequence holds one long note. Group 0
// (the resident sounds) holds effect 1351.
Bytes SoundArchive() {
  romfix::SndArcSpec s;
  const uint32_t count = 2416;
  s.seqs.resize(count);
  for (auto &q : s.seqs) q.absent = true;
  auto seq = [&](uint32_t n, uint32_t file, uint16_t bank, uint8_t player) {
    s.seqs[n] = {file, bank, 100, 64, 64, player, false};
  };
  seq(1, 0, 0, 0);
  seq(2, 3, 1, 0);
  seq(1349, 6, 2, 5);
  seq(1350, 6, 2, 3);
  seq(2414, 6, 2, 4);
  seq(2415, 6, 2, 5);
  for (uint32_t n : {1351u, 1352u, 1356u, 1357u, 1361u, 1362u, 1605u}) seq(n, 6, 2, 1);
  seq(1634, 6, 2, 5);  // the ringtone
  seq(1227, 0, 0, 0);  // the festival's music, as music 1
  seq(1301, 3, 1, 0);  // the fanfare over pushed music, as music 2
  seq(1387, 6, 2, 1);
  romfix::SndArcSpec::Bank b0, b1, b2;
  b0.file = 1;
  b0.waveArcs = {0, 0xFFFF, 0xFFFF, 0xFFFF};
  b1.file = 4;
  b1.waveArcs = {1, 0xFFFF, 0xFFFF, 0xFFFF};
  b2.file = 7;
  s.banks = {b0, b1, b2};
  // The cries' wave archives, by species: 1 the music's, 2 too large for
  // the cry buffer, 4 and 25 five samples at 8000 per second, 652 its own;
  // 5 and 6 played at 1000 samples a second (rate 1000, timer 16757): 5
  // lasts 10.5 seconds, 6 forty samples of 127 but for 8, 33 and 34-39,
  // which are -128.
  s.waveArcs.resize(685);
  for (auto &w : s.waveArcs) w.absent = true;
  s.waveArcs[0] = {2, false, false};
  s.waveArcs[1] = {5, false, false};
  s.waveArcs[2] = {8, false, false};
  s.waveArcs[4] = {9, false, false};
  s.waveArcs[25] = {9, false, false};
  s.waveArcs[652] = {10, false, false};
  s.waveArcs[5] = {11, false, false};
  s.waveArcs[6] = {12, false, false};
  s.players.resize(7);
  for (auto &pl : s.players) pl = {1, 0xFFFF, 0, false};
  s.players[0].seqMax = 6;
  s.groups = {{{0, 0xFF, 1351}}};
  Bytes shortCry(40, 127);
  for (size_t i : {8, 33, 34, 35, 36, 37, 38, 39}) shortCry[i] = 0x80;
  s.files = {romfix::SndOneNoteSeqFile(1), romfix::SndSquarePcmBank(true), romfix::SndLoopWaveArcFile(64),
             romfix::SndOneNoteSeqFile(1), romfix::SndSquarePcmBank(true), romfix::SndLoopWaveArcFile(4096),
             romfix::SndOneNoteSeqFile(0), romfix::SndSquarePcmBank(false),
             romfix::SndLoopWaveArcFile(30000),
             romfix::SndWaveArcFile({{romfix::SndWave(0, false, 1000, 0, 2, {1, 2, 3, 4, 5}, 8000)}}),
             romfix::SndWaveArcFile({{romfix::SndWave(0, false, 1000, 0, 1, {9, 8, 7, 6}, 16000)}}),
             romfix::SndWaveArcFile({{romfix::SndWave(0, false, 16757, 0, 10500 / 4, Bytes(10500, 64), 1000)}}),
             romfix::SndWaveArcFile({{romfix::SndWave(0, false, 16757, 0, 10, shortCry, 1000)}})};
  return romfix::SndArchive(s);
}

// The cries' parameters, one 4-byte member per species 0-684: byte 2 the
// volume, 20 + species % 100.
Bytes CryParamArchive() {
  std::vector<Bytes> members;
  for (uint32_t n = 0; n <= 684; n++) members.push_back(Bytes{0, 0, uint8_t(20 + n % 100), 0});
  return romfix::Varc(members);
}

// The interactive sound parts' table: part numbers equal to the rows, the
// operations the program's.
Bytes IssSubsystemRows() {
  Bytes b;
  for (uint32_t i = 0; i < 9; i++) Add32(b, i), Add32(b, 0), Add32(b, 0);
  return b;
}

// The interactive sound archives. Music 1001 and 1009 use the road part,
// 1002 the city, 1003 the 3D sources, 1004 the dungeon, 1005 and 1007 the
// switch sets, 1006 the zone part.
std::vector<romfix::File> IssArchives() {
  romfix::IssKit k;
  k.infoArc = 86, k.cityArc = 133, k.zoneArc = 136, k.dungeonArc = 146, k.switchArc = 147, k.sound3dArc = 182;
  k.types = {{1001, 2}, {1002, 3}, {1003, 4}, {1004, 5}, {1005, 7}, {1006, 8}, {1007, 7}, {1009, 2}};
  k.switchBgmA = 1005, k.switchBgmB = 1007, k.sound3dBgm = 1003;
  return romfix::IssArchives(k);
}

// The sound's tables: the archive's path, the field sound's requests and
// songs, cries, the microphone and the ringtone.
void SoundTables(std::vector<Table> &t) {
  t.push_back({"snd_sSndArcPath", "u8", SoundArchivePath()});
  t.push_back({"field_snd_FIELD_SND_STATE_ALLOWS_COMMAND", "u8", romfix::FieldSndStateTable()});
  t.push_back({"field_snd_FIELD_SND_COMMAND_ALLOWS_SUCCESSOR", "u8", romfix::FieldSndSuccessorTable()});
  Bytes songs = U16s({1351, 1352, 1356, 1357, 1361, 1362, 1605, 2});
  songs.resize(37 * 2, 0);
  t.push_back({"field_snd_song_list", "u16", songs});
  t.push_back({"field_snd_ZONE_WK_BGM_MAP", "u16*2,u32", ZoneWorkBGM()});
  t.push_back({"field_snd_sRotadaBGMExcludedParentZones", "u16", U16s({40, 41})});
  t.push_back({"field_snd_sRotadaBGMExcludedZones", "u16", U16s({50, 51, 52, 53, 54, 55})});
  t.push_back({"vosk_voice_VOSK_VOICE_DEFAULT_CHANNEL_LIST", "u16", U16s({8, 9, 10, 11, 12, 13})});
  // {species, form, wave archive}: 652's row never applies (652 on have
  // their own), 25 form 1 cries with archive 1, 30 with 25's.
  t.push_back({"vosk_voice_VOSK_VOICE_EXTRA_ENTRIES", "u16",
               U16s({652, 0, 25, 25, 1, 1, 30, 0, 25, 0, 0, 0, 0, 0, 0, 0, 0, 0})});
  t.push_back({"snd_mic_sMicFilter", "u8", Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}});
  // Ringtone states by event (stop, ring, lid open, lid close): 0 idle, 1
  // ringing, 2 silent with the lid closed, 3 ringing with the lid closed.
  t.push_back({"ringtone_sRingtoneStateTransitions", "u8",
               Bytes{0, 1, 0, 0, 0, 1, 1, 3, 2, 3, 0, 2, 2, 3, 1, 3}});
}

} // namespace m2kit
