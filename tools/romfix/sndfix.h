// Synthetic sound data for tests: the driver's constant tables (invented
// values of the right shape, the standard IMA ADPCM tables), banks, wave
// archives, waves and sequence bytes as they lie in console memory.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "romfix/romfix.h"

namespace romfix {

struct SndTables {
  std::array<int16_t, 128> decibel;
  std::array<uint8_t, 724> volume;
  std::array<uint8_t, 33> sine;
  std::array<uint8_t, 19> attack;
  std::array<uint8_t, 16> allocOrder;
  std::array<uint16_t, 89> adpcmStep;
  std::array<int8_t, 8> adpcmIndex;
  std::array<uint8_t, 4> dividerShift;
  // The second processor driver's own: attenuation per volume on a power
  // scale, and its random generator's start.
  std::array<int16_t, 128> decibelSquare;
  uint32_t randomSeed;
};
SndTables SndSyntheticTables();
// The driver's tables as they lie in its program, one after the other:
// decibel square, volume, sine, attack, allocation order, random seed.
Bytes SndDriverTableBytes(const SndTables &t);
// The sound unit's ADPCM tables as they lie in the driver's program: the 89
// step sizes (u16), then the 8 index steps (s8).
Bytes SndAdpcmTableBytes(const SndTables &t);

// A wave: the 12-byte header, then the samples.
Bytes SndWave(uint8_t format, bool loop, uint16_t timer, uint16_t loopStartWords, uint32_t lengthWords,
              const Bytes &samples, uint16_t rate = 32728);

// A wave archive at `address`: entries are offsets from the archive, or the
// wave's absolute address (top byte 0x02) when `absolute` is set.
struct SndArcWave {
  Bytes wave;
  bool absolute = false;
};
Bytes SndWaveArc(uint32_t address, const std::vector<SndArcWave> &waves);

// The 10 bytes of an instrument definition.
struct SndDef {
  uint16_t wave = 0;  // wave index, or the duty of a square
  uint16_t slot = 0;  // wave archive slot
  uint8_t baseKey = 60, attack = 127, decay = 127, sustain = 127, release = 127, pan = 64;
};
struct SndInst {
  uint8_t kind = 1;  // 1 PCM, 2 square, 3 noise, 4 direct PCM, 16 key range, 17 key split
  SndDef def;        // kinds 1-4
  uint8_t lowKey = 0, highKey = 0;           // kind 16
  std::array<uint8_t, 8> splitKeys{};        // kind 17
  std::vector<std::pair<uint16_t, SndDef>> regions;  // kinds 16 and 17: sub-kind and definition
};
// A bank naming up to four wave archives by address.
Bytes SndBank(const std::vector<SndInst> &insts, std::array<uint32_t, 4> waveArcs);

// Sequence bytes.
Bytes SndVarLen(uint32_t v);
struct SndSeq {
  Bytes b;
  SndSeq &Note(uint8_t key, uint8_t velocity, uint32_t length);
  SndSeq &Rest(uint32_t ticks);
  SndSeq &Op(std::initializer_list<uint8_t> bytes);
  SndSeq &Jump(uint8_t op, uint32_t offset);  // 0x94 jump, 0x95 call: 24-bit offset from the base
  SndSeq &End();
};

// A sound archive as it lies in the game's file system: the header, the
// info block with its eight tables, the file allocation table and the
// member files. A record marked absent has offset 0 in its table.
struct SndArcSpec {
  struct Seq {
    uint32_t file = 0;
    uint16_t bank = 0;
    uint8_t volume = 127, channelPrio = 64, playerPrio = 64, player = 0;
    bool absent = false;
  };
  struct Bank {
    uint32_t file = 0;
    std::array<uint16_t, 4> waveArcs{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    bool absent = false;
  };
  struct WaveArc {
    uint32_t file = 0;
    bool single = false;  // waves loaded one by one
    bool absent = false;
  };
  struct Player {
    uint8_t seqMax = 1;
    uint16_t channels = 0;
    uint32_t heapSize = 0;
    bool absent = false;
  };
  struct GroupItem {
    uint8_t kind = 0, flags = 0xFF;  // kind: 0 sequence, 1 bank, 2 wave archive, 3 sequence archive
    uint32_t index = 0;
  };
  std::vector<Seq> seqs;
  std::vector<uint32_t> seqArcs;  // file ids
  std::vector<Bank> banks;
  std::vector<WaveArc> waveArcs;
  std::vector<Player> players;
  std::vector<std::vector<GroupItem>> groups;
  std::vector<std::vector<uint8_t>> strmPlayers;  // channel numbers
  struct Strm {
    uint32_t file = 0;
    uint8_t volume = 127, playerPrio = 64, player = 0;
    uint8_t flags = 0;  // bit 0: two channels even for a mono stream
  };
  std::vector<Strm> strms;
  std::vector<Bytes> files;
  Bytes symbols;
};
Bytes SndArchive(const SndArcSpec &spec);
// Where the archive's header says its info block and FAT are.
constexpr size_t kSndArcInfoOffset = 24, kSndArcFatOffset = 32;
// A sequence file around sequence bytes (their offset at byte 24).
Bytes SndSeqFile(const Bytes &seq);
// A sequence archive file: the sequence bytes and one 12-byte record per
// entry (offset 0xFFFFFFFF: none).
struct SndSeqArcEntry {
  uint32_t offset = 0;
  uint16_t bank = 0;
  uint8_t volume = 127, channelPrio = 64, playerPrio = 64, player = 0;
};
Bytes SndSeqArcFile(const Bytes &seq, const std::vector<SndSeqArcEntry> &entries);
// A wave archive file: SndWaveArc's layout with the file's size at byte 8.
Bytes SndWaveArcFile(const std::vector<SndArcWave> &waves);
// A music's parts: its sequence (one long note on instrument `inst`), a
// bank of a square (0) and a PCM instrument (1), and a wave archive of one
// looping wave of `samples` samples.
Bytes SndOneNoteSeqFile(uint8_t inst);
Bytes SndSquarePcmBank(bool withPcm);
Bytes SndLoopWaveArcFile(size_t samples);

// A stream file: the 64-byte header, then each channel's bytes cut into
// blocks, block k of every channel side by side. A timer of 0 is worked out
// from the rate; the sample count from the blocks.
struct SndStrmSpec {
  uint8_t type = 1;  // 0 PCM8, 1 PCM16, 2 IMA ADPCM
  uint8_t loop = 0;
  uint16_t rate = 32728, timer = 0;
  uint32_t loopStart = 0;
  uint32_t blockSize = 0, samplesPerBlock = 0;  // bytes and samples of every block but the last
  uint32_t lastSize = 0, lastSamples = 0;
  uint32_t blockCount = 1;
  std::vector<Bytes> channels;  // each channel's blocks, concatenated
};
constexpr uint32_t kSndStrmDataOffset = 0x68;
Bytes SndStrmFile(const SndStrmSpec &spec);
// A PCM16 stream of the channels' samples in blocks of `samplesPerBlock`.
SndStrmSpec SndStrmPcm16(const std::vector<std::vector<int16_t>> &channels, uint32_t samplesPerBlock,
                         uint16_t rate = 32728);

// The field sound's request tables: which requests each of the 15 states
// takes, and which request may follow which.
Bytes FieldSndStateTable();
Bytes FieldSndSuccessorTable();

// Copies bytes into a 4 MiB window at a console address.
void SndPut(uint8_t *window, uint32_t address, const Bytes &b);

}  // namespace romfix
