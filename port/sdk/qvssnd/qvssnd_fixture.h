// For tests and the fuzz target: small sound archives built with the
// fixture builder, in the form the library reads from the game folder.
#pragma once
#include "romfix/sndfix.h"

namespace qvssndtest {

// One sequence (0) on player 0 with bank 0, whose program 0 is a square
// and program 1 a looping 8-bit wave of wave archive 0; files: 0 the
// sequence, 1 the bank, 2 the wave archive. `single` loads the waves one
// by one.
inline romfix::SndArcSpec SmallSpec(const romfix::Bytes &notes, bool single = false) {
  romfix::SndArcSpec s;
  s.seqs = {{0, 0, 100, 64, 64, 0}};
  romfix::SndArcSpec::Bank b;
  b.file = 1;
  b.waveArcs = {0, 0xFFFF, 0xFFFF, 0xFFFF};
  s.banks = {b};
  s.waveArcs = {{2, single}};
  s.players = {{1, 0, 0}};
  romfix::SndInst square;
  square.kind = 2;
  square.def.wave = 3;  // the duty
  romfix::SndInst pcm;
  pcm.kind = 1;
  romfix::Bytes samples(32);
  for (int i = 0; i < 32; i++) samples[size_t(i)] = uint8_t(i < 16 ? 0x60 : 0xA0);
  s.files = {romfix::SndSeqFile(notes), romfix::SndBank({square, pcm}, {0, 0, 0, 0}),
             romfix::SndWaveArcFile({{romfix::SndWave(0, true, 512, 0, 8, samples)}})};
  return s;
}

// The sequence bytes of a note on program `program`: key 60 for `ticks`.
inline romfix::Bytes Notes(uint8_t program, uint8_t ticks) {
  return {0x81, program, 0x3C, 127, ticks, 0xFF};
}

}  // namespace qvssndtest
