// Engine F's kit sound archive, which the kit's game folder holds and the
// fuzz entries build in their own folders.
#pragma once
#include <cstdint>
#include <vector>

#include "romfix/romfix.h"
#include "romfix/sndfix.h"

namespace fkit {

using romfix::Bytes;

// The sound archive: eight players; the cry sequence (2, player 0) in the
// resident group with the cries' banks of species 1, 25, 441 and 494;
// music 3 and 4 (player 7), field music 5 (player 1, bank 701), fanfare 6
// (player 2) and effect 7 (player 3); field musics 8 (bank 703) and 9 (bank
// 0, of neither field bank); the weathers' effects 1593-1597; species 1's
// cry wave; the surf's music 1151 (player 1) and the field moves' and the
// poison flash's effects.
inline Bytes SoundArchive() {
  romfix::SndArcSpec s;
  s.players.resize(8);
  for (auto &p : s.players) p = {1, 0xFFFF, 0, false};
  s.players[0].seqMax = 2;
  const Bytes notes = {0x81, 0, 0x3C, 127, 0x7F, 0xFF};
  s.files = {romfix::SndSeqFile(notes), romfix::SndBank({}, {0, 0, 0, 0})};
  s.seqs.resize(10);
  s.seqs[0].absent = s.seqs[1].absent = true;
  const uint8_t players[10] = {0, 0, 0, 7, 7, 1, 2, 3, 1, 1};
  const uint16_t banks[10] = {0, 0, 0, 0, 0, 701, 0, 0, 703, 0};
  for (int i = 2; i < 10; i++) s.seqs[size_t(i)] = {0, banks[i], 100, 64, 64, players[i], false};
  // The weathers' effects (player 3): rain's and heavy rain's loops, the
  // two thunderclaps.
  s.seqs.resize(1598);
  for (size_t i = 10; i < s.seqs.size(); i++) s.seqs[i].absent = true;
  for (size_t i : {1593u, 1595u, 1596u, 1597u}) s.seqs[i] = {0, 0, 100, 64, 64, 3, false};
  // The creature index list's choice, shutter and step effects and its
  // search's; the sentence editor's choice, mode switch and empty category;
  // the cry player's click.
  s.seqs.resize(1676, {0, 0, 100, 64, 64, 0, true});
  for (uint32_t effect : {1500u, 1501u, 1508u, 1522u, 1527u, 1535u, 1669u, 1675u})
    s.seqs[effect] = {0, 0, 100, 64, 64, 0, false};
  s.seqs[1151] = {0, 0, 100, 64, 64, 1, false};
  for (uint32_t effect : {1552u, 1575u, 1613u, 1615u, 1616u, 1617u, 1618u, 1624u, 1627u})
    s.seqs[effect] = {0, 0, 100, 64, 64, 3, false};
  // The field warps' spin effects, the fly's swoosh, the healing
  // machine's ball and the elevator's run and chime; the healing fanfare
  // (player 2).
  for (uint32_t effect : {1521u, 1534u, 1539u, 1554u, 1609u, 1614u}) s.seqs[effect] = {0, 0, 100, 64, 64, 3, false};
  s.seqs[1166] = {0, 0, 100, 64, 64, 2, false};
  // The battle's low-HP warning (player 3).
  s.seqs.resize(1797, {0, 0, 100, 64, 64, 0, true});
  s.seqs[1796] = {0, 0, 100, 64, 64, 3, false};
  // The rididirozo riruv's elevator, moving platform, platform appearing
  // and boulder landing.
  for (uint32_t effect : {1481u, 1482u, 1484u, 1571u}) s.seqs[effect] = {0, 0, 100, 64, 64, 3, false};
  // The acting stage's effects (player 3): hearts, voltage, judges, the
  // cheer, the plates, the choice and the announcements.
  s.seqs.resize(2042, {0, 0, 100, 64, 64, 0, true});
  for (uint32_t effect : {1505u, 1759u, 1760u, 1761u, 1762u, 1765u, 1770u, 1774u, 1775u, 1776u, 1782u, 1784u, 1785u,
                          2041u})
    s.seqs[effect] = {0, 0, 100, 64, 64, 3, false};
  // The battle's effects: the faint, the ball, the experience gauge, the
  // menu panel's slide and the trainer intro's two flashes (player 3); the
  // trainer battle's music and its victory music (player 7).
  s.seqs.resize(4034, {0, 0, 100, 64, 64, 0, true});
  for (uint32_t effect : {1795u, 1798u, 1803u, 1806u, 2127u, 2128u}) s.seqs[effect] = {0, 0, 100, 64, 64, 3, false};
  for (uint32_t music : {1128u, 4033u}) s.seqs[music] = {0, 0, 100, 64, 64, 7, false};
  s.banks.resize(704);
  for (auto &b : s.banks) b.absent = true;
  std::vector<romfix::SndArcSpec::GroupItem> resident = {{0, 1, 2}};
  for (uint32_t b : {0u, 1u, 25u, 441u, 494u, 701u, 703u}) {
    s.banks[b] = {1, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, false};
    if (b != 0 && b != 701 && b != 703) resident.push_back({1, 0xFF, b});
  }
  s.groups = {resident};
  // Species 1's cry wave (its wave archive 1): a rising and falling ramp
  // the cry page traces.
  Bytes samples(2048);
  for (size_t i = 0; i < samples.size(); i++) samples[i] = (uint8_t)(i % 64 < 32 ? 4 * (i % 32) : 0x80 + 4 * (i % 32));
  s.files.push_back(romfix::SndWaveArcFile({{romfix::SndWave(0, false, 512, 0, (uint32_t)samples.size() / 4, samples)}}));
  s.waveArcs.resize(2);
  s.waveArcs[0].absent = true;
  s.waveArcs[1] = {(uint32_t)s.files.size() - 1, false, false};
  return romfix::SndArchive(s);
}

}  // namespace fkit
