/*
 * Builds synthetic sound data in memory for tests: volume and codec tables, waves, banks,
 * sequences, streams and the archive that holds them. Most builders share one pattern: size a
 * zeroed header, patch its fields by offset through the little-endian helpers, append the payload,
 * and write sizes or offsets once the buffer's length gives them. The pieces nest, so a wave goes
 * into a wave archive and finished files go into the SDAT archive as opaque bytes. No state is
 * kept between calls, and inputs are written as given, without checks that they agree with each
 * other.
 */
#include "romfix/sndfix.h"

#include <cmath>
#include <cstring>

namespace romfix {

namespace {
// Overwrites two bytes in place, low byte first. The buffer is never grown here, so callers must
// size it to at least at + 2 beforehand.
void put16(Bytes &b, size_t at, uint16_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
void put32(Bytes &b, size_t at, uint32_t v) {
  put16(b, at, uint16_t(v));
  put16(b, at + 2, uint16_t(v >> 16));
}
// Writes the 10-byte instrument definition that SndBank uses both on its own and inside each key
// region. The caller must have resized the buffer already.
void putDef(Bytes &b, size_t at, const SndDef &d) {
  put16(b, at, d.wave);
  put16(b, at + 2, d.slot);
  b[at + 4] = d.baseKey;
  b[at + 5] = d.attack;
  b[at + 6] = d.decay;
  b[at + 7] = d.sustain;
  b[at + 8] = d.release;
  b[at + 9] = d.pan;
}
}  // namespace

SndTables SndSyntheticTables() {
  SndTables t{};
  // Entry 0 is set by hand because log10(0) has no finite value; -723 is the floor of the whole
  // scale. The others are tenths of a decibel relative to 127: v = 64 gives -60 and v = 127 gives
  // 0.
  t.decibel[0] = -723;
  for (int v = 1; v < 128; v++)
    t.decibel[v] = int16_t(std::max(-723L, std::lround(200.0 * std::log10(v / 127.0))));
  // Linear volume per attenuation, scaled up where the divider takes over.
  for (int i = 0; i < 724; i++) {
    // Index 0 is the floor and index 723 is no attenuation, so a reader adds 723 to an attenuation
    // to find its entry.
    int a = i - 723;
    // The multipliers 1, 2, 4 and 16 are 1 shifted left by the dividerShift entries below, so
    // volume and divider cancel out. The bounds are strict: a = -60 still uses 1 and stores 64,
    // while a = -61 uses 2 and stores 126. Changing a bound or a shift means changing both sides.
    double mul = a < -240 ? 16 : a < -120 ? 4 : a < -60 ? 2 : 1;
    t.volume[size_t(i)] = uint8_t(std::min(127L, std::lround(127.0 * std::pow(10.0, a / 200.0) * mul)));
  }
  // A quarter wave with both ends included, hence 33 entries: i = 0 gives 0, i = 16 gives 90 and i
  // = 32 gives 127.
  for (int i = 0; i <= 32; i++) t.sine[size_t(i)] = uint8_t(std::lround(127.0 * std::sin(i * M_PI / 64.0)));
  static const uint8_t kAttack[19] = {0, 1, 5, 14, 26, 38, 51, 63, 73, 84, 92, 100, 109, 116, 123, 127, 132, 137, 143};
  memcpy(t.attack.data(), kAttack, sizeof kAttack);
  static const uint8_t kOrder[16] = {4, 5, 6, 7, 2, 0, 3, 1, 8, 9, 10, 11, 14, 12, 15, 13};
  memcpy(t.allocOrder.data(), kOrder, sizeof kOrder);
  static const uint16_t kStep[89] = {
      7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
      31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
      130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
      544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
      2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
      9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
  memcpy(t.adpcmStep.data(), kStep, sizeof kStep);
  static const int8_t kIndex[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
  memcpy(t.adpcmIndex.data(), kIndex, sizeof kIndex);
  t.dividerShift = {0, 1, 2, 4};
  // The same scale with the factor doubled, which squares the volume. Here the floor does take
  // effect: v = 1 would be about -841 and becomes -723, while v = 2 stays at -721.
  t.decibelSquare[0] = -723;
  for (int v = 1; v < 128; v++)
    t.decibelSquare[v] = int16_t(std::max(-723L, std::lround(400.0 * std::log10(v / 127.0))));
  t.randomSeed = 0x12345678;
  return t;
}

// Packs the tables back to back without padding: decibelSquare at 0, volume at 256, sine at 980,
// attack at 1013, allocOrder at 1032 and the seed at 1048, 1,052 bytes in all. The length is a
// literal sum, so a table that changes size needs its term changed too, or the copies run past the
// buffer.
Bytes SndDriverTableBytes(const SndTables &t) {
  Bytes b(2 * 128 + 724 + 33 + 19 + 16 + 4, 0);
  size_t at = 0;
  // The offset moves on inside the argument, and the subtraction hands put16 the position from
  // before the step. After the loop it stands at the volume table.
  for (int16_t v : t.decibelSquare) put16(b, (at += 2) - 2, uint16_t(v));
  for (auto part : {Bytes(t.volume.begin(), t.volume.end()), Bytes(t.sine.begin(), t.sine.end()),
                    Bytes(t.attack.begin(), t.attack.end()), Bytes(t.allocOrder.begin(), t.allocOrder.end())}) {
    memcpy(b.data() + at, part.data(), part.size());
    at += part.size();
  }
  put32(b, at, t.randomSeed);
  return b;
}

// The steps go out as little-endian u16 values, followed directly by the signed index bytes copied
// unchanged.
Bytes SndAdpcmTableBytes(const SndTables &t) {
  Bytes b(2 * t.adpcmStep.size() + t.adpcmIndex.size(), 0);
  for (size_t i = 0; i < t.adpcmStep.size(); i++) put16(b, 2 * i, t.adpcmStep[i]);
  std::memcpy(b.data() + 2 * t.adpcmStep.size(), t.adpcmIndex.data(), t.adpcmIndex.size());
  return b;
}

// Puts a 12-byte header before the samples. The loop start and length are stored as passed, in
// words, and are not derived from the sample bytes, so the caller keeps them consistent.
Bytes SndWave(uint8_t format, bool loop, uint16_t timer, uint16_t loopStartWords, uint32_t lengthWords,
              const Bytes &samples, uint16_t rate) {
  Bytes b(12, 0);
  b[0] = format;
  b[1] = loop ? 1 : 0;
  put16(b, 2, rate);
  put16(b, 4, timer);
  put16(b, 6, loopStartWords);
  put32(b, 8, lengthWords);
  b.insert(b.end(), samples.begin(), samples.end());
  return b;
}

Bytes SndWaveArc(uint32_t address, const std::vector<SndArcWave> &waves) {
  Bytes b(60 + 4 * waves.size(), 0);
  memcpy(b.data(), "SWAR", 4);
  put32(b, 56, uint32_t(waves.size()));
  for (size_t i = 0; i < waves.size(); i++) {
    while (b.size() % 4) b.push_back(0);
    // Taken after the padding, so each wave starts on a multiple of 4. With two 13-byte waves the
    // offset table ends at 68, the first wave starts there, and the second moves from 81 to 84.
    uint32_t off = uint32_t(b.size());
    // An absolute entry holds the wave's place in memory once the archive is loaded at the given
    // address; the others count from the archive's start.
    put32(b, 60 + 4 * i, waves[i].absolute ? address + off : off);
    b.insert(b.end(), waves[i].wave.begin(), waves[i].wave.end());
  }
  return b;
}

Bytes SndBank(const std::vector<SndInst> &insts, std::array<uint32_t, 4> waveArcs) {
  Bytes b(60 + 4 * insts.size(), 0);
  memcpy(b.data(), "SBNK", 4);
  // The four wave archive words stand 8 bytes apart, at 24, 32, 40 and 48; the word after each
  // stays zero.
  for (int s = 0; s < 4; s++) put32(b, 24 + 8 * size_t(s), waveArcs[size_t(s)]);
  put32(b, 56, uint32_t(insts.size()));
  for (size_t i = 0; i < insts.size(); i++) {
    const SndInst &in = insts[i];
    while (b.size() % 4) b.push_back(0);
    uint32_t off = uint32_t(b.size());
    // The kind takes the low byte and the record's offset the upper 24 bits. In a bank of one
    // instrument of kind 1 the record lies at 64, so the word is 0x4001.
    put32(b, 60 + 4 * i, in.kind | off << 8);
    size_t at = b.size();
    if (in.kind >= 1 && in.kind <= 5) {
      b.resize(at + 10);
      putDef(b, at, in.def);
      continue;
    }
    // Kinds outside 1 to 5 carry regions after a head: a low and a high key for kind 16, otherwise
    // eight split keys. Each region is 12 bytes, a u16 and then a 10-byte definition.
    size_t head = in.kind == 16 ? 2 : 8;
    b.resize(at + head + 12 * in.regions.size());
    if (in.kind == 16) {
      b[at] = in.lowKey;
      b[at + 1] = in.highKey;
    } else {
      memcpy(&b[at], in.splitKeys.data(), 8);
    }
    for (size_t r = 0; r < in.regions.size(); r++) {
      put16(b, at + head + 12 * r, in.regions[r].first);
      putDef(b, at + head + 12 * r + 2, in.regions[r].second);
    }
  }
  return b;
}

// Writes 7 bits a byte, highest group first, with bit 7 set on each byte but the last. For 200 the
// result is 0x81 0x48, and 0 still takes one byte. Four bytes are the limit, so bits from 28 up
// are dropped.
Bytes SndVarLen(uint32_t v) {
  Bytes out;
  int n = 1;
  while (n < 4 && (v >> (7 * n))) n++;
  for (int i = n - 1; i >= 0; i--) out.push_back(uint8_t(((v >> (7 * i)) & 0x7F) | (i ? 0x80 : 0)));
  return out;
}

SndSeq &SndSeq::Note(uint8_t key, uint8_t velocity, uint32_t length) {
  b.push_back(key);
  b.push_back(velocity);
  Bytes l = SndVarLen(length);
  b.insert(b.end(), l.begin(), l.end());
  return *this;
}
SndSeq &SndSeq::Rest(uint32_t ticks) {
  b.push_back(0x80);
  Bytes l = SndVarLen(ticks);
  b.insert(b.end(), l.begin(), l.end());
  return *this;
}
SndSeq &SndSeq::Op(std::initializer_list<uint8_t> bytes) {
  b.insert(b.end(), bytes);
  return *this;
}
// The offset is stored as three bytes, lowest first, so it must fit in 24 bits.
SndSeq &SndSeq::Jump(uint8_t op, uint32_t offset) {
  return Op({op, uint8_t(offset), uint8_t(offset >> 8), uint8_t(offset >> 16)});
}
SndSeq &SndSeq::End() { return Op({0xFF}); }

// Masks each byte's address separately, so the window must hold 4 MiB and a block that crosses its
// end goes on at its start: after address 0x023FFFFF, which lands at 0x3FFFFF, comes index 0.
void SndPut(uint8_t *window, uint32_t address, const Bytes &b) {
  for (size_t i = 0; i < b.size(); i++) window[(address + i) & 0x3FFFFF] = b[i];
}

}  // namespace romfix

namespace romfix {

Bytes SndSeqFile(const Bytes &seq) {
  Bytes b(32, 0);
  memcpy(b.data(), "SSEQ", 4);
  put32(b, 24, 32);
  b.insert(b.end(), seq.begin(), seq.end());
  // The file size can only be written after the sequence is appended.
  put32(b, 8, uint32_t(b.size()));
  return b;
}

Bytes SndSeqArcFile(const Bytes &seq, const std::vector<SndSeqArcEntry> &entries) {
  Bytes b(32 + 12 * entries.size(), 0);
  memcpy(b.data(), "SSAR", 4);
  // At this point the buffer holds just the header and the entries, so its size is where the
  // sequence data begins: 56 for two entries. This has to come before the append below.
  put32(b, 24, uint32_t(b.size()));
  put32(b, 28, uint32_t(entries.size()));
  for (size_t i = 0; i < entries.size(); i++) {
    const SndSeqArcEntry &e = entries[i];
    const size_t at = 32 + 12 * i;
    put32(b, at, e.offset);
    put16(b, at + 4, e.bank);
    b[at + 6] = e.volume;
    b[at + 7] = e.channelPrio;
    b[at + 8] = e.playerPrio;
    b[at + 9] = e.player;
  }
  b.insert(b.end(), seq.begin(), seq.end());
  put32(b, 8, uint32_t(b.size()));
  return b;
}

Bytes SndWaveArcFile(const std::vector<SndArcWave> &waves) {
  // With address 0, waves marked absolute get the same offsets as relative ones, which suits a
  // file that isn't loaded anywhere yet.
  Bytes b = SndWaveArc(0, waves);
  put32(b, 8, uint32_t(b.size()));
  return b;
}

Bytes SndStrmFile(const SndStrmSpec &spec) {
  const uint32_t n = uint32_t(spec.channels.size());
  Bytes b(kSndStrmDataOffset, 0);
  memcpy(b.data(), "STRM", 4);
  memcpy(b.data() + 16, "HEAD", 4);
  b[24] = spec.type, b[25] = spec.loop, b[26] = uint8_t(n);
  // An explicit timer wins; otherwise it is derived from the rate in whole numbers, so 16000 gives
  // 523655 / 16000 = 32. A rate of 0 divides by 1 instead. From rate 8 up the quotient fits the
  // 16-bit field.
  const uint16_t timer = spec.timer ? spec.timer : uint16_t(16756991 / 32 / (spec.rate ? spec.rate : 1));
  memcpy(&b[28], &spec.rate, 2);
  memcpy(&b[30], &timer, 2);
  // The block count includes the last block, which may be shorter, so it must be at least 1.
  const uint32_t samples = (spec.blockCount - 1) * spec.samplesPerBlock + spec.lastSamples;
  const uint32_t head[] = {spec.loopStart, samples,       kSndStrmDataOffset, spec.blockCount,
                           spec.blockSize, spec.samplesPerBlock, spec.lastSize,  spec.lastSamples};
  // The memcpy calls in this header use the host's byte order, which matches the little-endian
  // layout on a little-endian host.
  memcpy(&b[32], head, sizeof head);
  for (uint32_t k = 0; k < spec.blockCount; k++) {
    const uint32_t size = k + 1 < spec.blockCount ? spec.blockSize : spec.lastSize;
    // Blocks are interleaved: block k of every channel is written before block k + 1 of the first.
    // A channel that runs out is filled with zeros, which keeps the later blocks in place.
    for (uint32_t c = 0; c < n; c++) {
      const Bytes &d = spec.channels[c];
      const size_t from = size_t(k) * spec.blockSize;
      for (uint32_t i = 0; i < size; i++) b.push_back(from + i < d.size() ? d[from + i] : 0);
    }
  }
  return b;
}

SndStrmSpec SndStrmPcm16(const std::vector<std::vector<int16_t>> &channels, uint32_t samplesPerBlock, uint16_t rate) {
  SndStrmSpec s;
  s.rate = rate;
  const uint32_t total = channels.empty() ? 0 : uint32_t(channels[0].size());
  s.samplesPerBlock = samplesPerBlock;
  s.blockSize = 2 * samplesPerBlock;
  // Rounds up, so 1,000 samples in blocks of 256 make 4 blocks, the last with 232 samples and 464
  // bytes. No samples still make one empty block, as SndStrmFile needs. The first channel sets the
  // total, so a longer one is cut and a shorter one padded when the file is written.
  s.blockCount = total ? (total + samplesPerBlock - 1) / samplesPerBlock : 1;
  s.lastSamples = total - (s.blockCount - 1) * samplesPerBlock;
  s.lastSize = 2 * s.lastSamples;
  for (const std::vector<int16_t> &c : channels) {
    Bytes d(2 * c.size());
    memcpy(d.data(), c.data(), d.size());
    s.channels.push_back(d);
  }
  return s;
}

Bytes SndArchive(const SndArcSpec &spec) {
  // The info block: eight table offsets after its 8-byte header, then each
  // table with its records.
  Bytes info(40, 0);
  memcpy(info.data(), "INFO", 4);
  // Appends one table: its offset goes into the header slot, then come a count, one offset a
  // record, and the records. All these offsets count from the start of the info block. The offset
  // array is reserved first because the records are appended behind it.
  auto table = [&](int slot, size_t count, auto &&record) {
    const size_t at = info.size();
    put32(info, 8 + 4 * size_t(slot), uint32_t(at));
    info.resize(at + 4 + 4 * count, 0);
    put32(info, at, uint32_t(count));
    for (size_t i = 0; i < count; i++) {
      Bytes r;
      // A record callback that returns false leaves its offset at 0 but keeps its place, so the
      // ids after an absent entry don't shift.
      if (!record(i, r)) continue;
      while (info.size() % 4) info.push_back(0);
      put32(info, at + 4 + 4 * i, uint32_t(info.size()));
      info.insert(info.end(), r.begin(), r.end());
    }
  };
  auto w32 = [](Bytes &r, uint32_t v) {
    for (int i = 0; i < 4; i++) r.push_back(uint8_t(v >> (8 * i)));
  };
  auto w16 = [](Bytes &r, uint16_t v) {
    r.push_back(uint8_t(v));
    r.push_back(uint8_t(v >> 8));
  };
  table(0, spec.seqs.size(), [&](size_t i, Bytes &r) {
    const SndArcSpec::Seq &s = spec.seqs[i];
    if (s.absent) return false;
    w32(r, s.file);
    w16(r, s.bank);
    r.insert(r.end(), {s.volume, s.channelPrio, s.playerPrio, s.player, 0, 0});
    return true;
  });
  table(1, spec.seqArcs.size(), [&](size_t i, Bytes &r) {
    w32(r, spec.seqArcs[i]);
    return true;
  });
  table(2, spec.banks.size(), [&](size_t i, Bytes &r) {
    const SndArcSpec::Bank &b = spec.banks[i];
    if (b.absent) return false;
    w32(r, b.file);
    for (uint16_t a : b.waveArcs) w16(r, a);
    return true;
  });
  table(3, spec.waveArcs.size(), [&](size_t i, Bytes &r) {
    const SndArcSpec::WaveArc &a = spec.waveArcs[i];
    if (a.absent) return false;
    // The file id has 24 bits and the single flag is bit 24 of the same word: file 5 with the flag
    // gives 0x01000005.
    w32(r, (a.file & 0xFFFFFF) | (a.single ? 1u << 24 : 0));
    return true;
  });
  table(4, spec.players.size(), [&](size_t i, Bytes &r) {
    const SndArcSpec::Player &p = spec.players[i];
    if (p.absent) return false;
    r.insert(r.end(), {p.seqMax, 0});
    w16(r, p.channels);
    w32(r, p.heapSize);
    return true;
  });
  table(5, spec.groups.size(), [&](size_t i, Bytes &r) {
    w32(r, uint32_t(spec.groups[i].size()));
    for (const SndArcSpec::GroupItem &it : spec.groups[i]) {
      r.insert(r.end(), {it.kind, it.flags, 0, 0});
      w32(r, it.index);
    }
    return true;
  });
  table(6, spec.strmPlayers.size(), [&](size_t i, Bytes &r) {
    r.push_back(uint8_t(spec.strmPlayers[i].size()));
    r.insert(r.end(), spec.strmPlayers[i].begin(), spec.strmPlayers[i].end());
    return true;
  });
  table(7, spec.strms.size(), [&](size_t i, Bytes &r) {
    const SndArcSpec::Strm &t = spec.strms[i];
    w32(r, t.file);
    r.insert(r.end(), {t.volume, t.playerPrio, t.player, t.flags});
    return true;
  });
  while (info.size() % 4) info.push_back(0);
  put32(info, 4, uint32_t(info.size()));

  // Rounds the symbol block up to 4 bytes; the outer remainder keeps an aligned size from gaining
  // 4 more. Ten bytes of symbols put the info block at 60. Without symbols it starts at 48, and
  // the two symbol words in the header stay zero.
  const size_t infoAt = 48 + spec.symbols.size() + (4 - spec.symbols.size() % 4) % 4;
  const size_t fatAt = infoAt + info.size();
  const size_t fatSize = 12 + 16 * spec.files.size();
  Bytes b(fatAt + fatSize, 0);
  memcpy(b.data(), "SDAT", 4);
  if (!spec.symbols.empty()) {
    put32(b, 16, 48);
    put32(b, 20, uint32_t(spec.symbols.size()));
    memcpy(&b[48], spec.symbols.data(), spec.symbols.size());
  }
  put32(b, kSndArcInfoOffset, uint32_t(infoAt));
  put32(b, kSndArcInfoOffset + 4, uint32_t(info.size()));
  put32(b, kSndArcFatOffset, uint32_t(fatAt));
  put32(b, kSndArcFatOffset + 4, uint32_t(fatSize));
  memcpy(&b[infoAt], info.data(), info.size());
  memcpy(&b[fatAt], "FAT ", 4);
  put32(b, fatAt + 4, uint32_t(fatSize));
  put32(b, fatAt + 8, uint32_t(spec.files.size()));
  for (size_t i = 0; i < spec.files.size(); i++) {
    while (b.size() % 32) b.push_back(0);
    // Offsets count from the start of the archive and are taken after padding to 32, so the gap
    // belongs to no file. The size is the unpadded one, and the last 8 bytes of each 16-byte entry
    // stay zero.
    put32(b, fatAt + 12 + 16 * i, uint32_t(b.size()));
    put32(b, fatAt + 16 + 16 * i, uint32_t(spec.files[i].size()));
    b.insert(b.end(), spec.files[i].begin(), spec.files[i].end());
  }
  put32(b, 8, uint32_t(b.size()));
  return b;
}

// The bytes after the instrument number equal Note(0x3C, 127, 127) followed by End(); 0x7F is the
// largest length that fits in one byte.
Bytes SndOneNoteSeqFile(uint8_t inst) { return SndSeqFile({0x81, inst, 0x3C, 127, 0x7F, 0xFF}); }

// The square instrument is always number 0 and the PCM one, when asked for, number 1, so adding it
// doesn't renumber the first.
Bytes SndSquarePcmBank(bool withPcm) {
  SndInst square;
  square.kind = 2;
  square.def.wave = 3;
  if (!withPcm) return SndBank({square}, {0, 0, 0, 0});
  SndInst pcm;
  pcm.kind = 1;
  return SndBank({square, pcm}, {0, 0, 0, 0});
}

Bytes SndLoopWaveArcFile(size_t n) {
  Bytes samples(n);
  for (size_t i = 0; i < n; i++) samples[i] = uint8_t(i * 13);
  // The length is in 4-byte words, so n should be a multiple of 4 for the header to cover every
  // sample. The loop starts at word 0 and thus spans the whole wave.
  return SndWaveArcFile({{SndWave(0, true, 512, 0, uint32_t(n / 4), samples)}});
}

// The field sound's request tables. States by the requests they take (1
// fade in, 2 fade out, 3 push, 4 pop, 5 change, 6 prepare, 7 play): Init the
// pop, change, prepare and play; Playing all; Idle the fade-in and play;
// ChangeOut and ChangeIn a push or a change; ChangeFinish a change; the rest
// none. Any request may follow any other.
Bytes FieldSndStateTable() {
  Bytes b(15 * 8, 0);
  auto allow = [&](int state, std::initializer_list<int> types) {
    // One row of 8 bytes a state, indexed by request number: state 8 taking request 3 sets byte
    // 67. Column 0 stays zero because requests start at 1.
    for (int t : types) b[size_t(state * 8 + t)] = 1;
  };
  allow(0, {4, 5, 6, 7});
  allow(1, {1, 2, 3, 4, 5, 6, 7});
  allow(2, {1, 7});
  allow(8, {3, 5});
  allow(9, {3, 5});
  allow(10, {5});
  return b;
}

Bytes FieldSndSuccessorTable() {
  Bytes b(8 * 8, 0);
  // Both loops start at 1, so row 0 and column 0, which stand for no request, stay zero.
  for (int r = 1; r < 8; r++)
    for (int c = 1; c < 8; c++) b[size_t(r * 8 + c)] = 1;
  return b;
}

}  // namespace romfix
