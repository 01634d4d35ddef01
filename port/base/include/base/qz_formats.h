// Constants that file formats depend on and that the engines' readers and
// the fixture builder's writers share. Files made with other constants can
// be read only when those come with the user's data.
#pragma once
#include "base/qz_types.h"

// Engine M2's data scrambler: an XOR stream from a 32-bit linear
// congruential generator, state = MUL * state + ADD.
constexpr u32 QZ_M2_SCRAMBLE_MUL = 1664525u;
constexpr u32 QZ_M2_SCRAMBLE_ADD = 1013904223u;

// Engine M2's creature records: their data area and party part are XORed
// with the upper halves of state = MUL * state + ADD.
constexpr u32 QZ_M2_VSK_MUL = 22695477u;
constexpr u32 QZ_M2_VSK_ADD = 1u;

// Message files of engines M1 and M2: message i's 16-bit key starts at
// i * MUL + ADD and turns left by ROT bits after each character.
constexpr u16 QZ_MSG_SCRAMBLE_MUL = 0x2FD5u;
constexpr u16 QZ_MSG_SCRAMBLE_ADD = 0x31A7u;
constexpr u32 QZ_MSG_SCRAMBLE_ROT = 3;

// Engine M1's message files: message i's 16-bit key starts at
// (i + ADD) * MUL and turns left by ROT bits after each character.
constexpr u16 QZ_M1_MSG_SCRAMBLE_ADD = 0x1D3Bu;
constexpr u16 QZ_M1_MSG_SCRAMBLE_MUL = 0x7A1Fu;
constexpr u32 QZ_M1_MSG_SCRAMBLE_ROT = 5;

// Engine M1's keystream for stored data: its 16-bit words are XORed with
// the upper halves of state = MUL * state + ADD, started at the caller's seed.
constexpr u32 QZ_M1_STREAM_MUL = 1103515245u;
constexpr u32 QZ_M1_STREAM_ADD = 12345u;

// Engine M2's companion radar record: its masked words are XORed with the
// upper halves of state = MUL * state + ADD, started at the record's key.
constexpr u64 QZ_M2_RADAR_MUL = 6364136223846793005ull;
constexpr u64 QZ_M2_RADAR_ADD = 1442695040888963407ull;

// Engine M2's one-shot gift marks in the trainer card block: slot i holds
// the player's trainer id XOR check i once its gift was obtained.
constexpr u32 QZ_M2_ONE_SHOT_CHECKS[8] = {0x5A3C96E1u, 0x1F2E3D4Cu, 0xC0FFEE17u, 0x2468ACE0u,
                                          0x13579BDFu, 0x7E1D3B59u, 0x9A8B7C6Du, 0x4F6E5D3Cu};

// Engine M1's distribution beacons (types 25, 26, 27 and 50) carry the
// check word of their type; a receiver drops one whose word differs.
constexpr u32 QZ_M1_BEACON_CHECKS[4] = {0x6B2D91F4u, 0x3AC7E508u, 0xD14F6A2Bu, 0x58E3B7C1u};

// Engine M2's name word lists (archive 216): each unpacked member is run
// through the data scrambler above from this seed.
constexpr u32 QZ_M2_PROFWORD_SEED = 0x5EB0C3A1u;

// Engine F's data scrambler, and with it the creature records' blocks and
// party part: the words are XORed with the upper halves of
// state = MUL * state + ADD.
constexpr u32 QZ_F_SCRAMBLE_MUL = 1103515245u;
constexpr u32 QZ_F_SCRAMBLE_ADD = 24691u;

// Engine F's creature records: the position (0-3) of blocks A, B, C and D
// for each of the 24 orders, the permutations in lexicographic order.
constexpr u8 QZ_F_VSK_BLOCK_AT[24][4] = {
    {0, 1, 2, 3}, {0, 1, 3, 2}, {0, 2, 1, 3}, {0, 2, 3, 1}, {0, 3, 1, 2}, {0, 3, 2, 1},
    {1, 0, 2, 3}, {1, 0, 3, 2}, {1, 2, 0, 3}, {1, 2, 3, 0}, {1, 3, 0, 2}, {1, 3, 2, 0},
    {2, 0, 1, 3}, {2, 0, 3, 1}, {2, 1, 0, 3}, {2, 1, 3, 0}, {2, 3, 0, 1}, {2, 3, 1, 0},
    {3, 0, 1, 2}, {3, 0, 2, 1}, {3, 1, 0, 2}, {3, 1, 2, 0}, {3, 2, 0, 1}, {3, 2, 1, 0}};

// Engine F's message banks: entry n's table words are XORed with the low
// 16 bits of key * ENTRY_MUL * (n + 1), repeated in both halves; its text's
// running key starts at (n + 1) * SEED_MUL and grows by STEP per code.
constexpr u16 QZ_F_MSG_ENTRY_MUL = 0x2FD5u;
constexpr u16 QZ_F_MSG_SEED_MUL = 0x91BDu;
constexpr u16 QZ_F_MSG_KEY_STEP = 0x493Du;

// Engine F's creature pictures: the 3200 words are XORed with the low
// halves of state = MUL * state + ADD, the state starting at the first word
// visited (word 0 forwards, word 3199 backwards).
constexpr u32 QZ_F_PIC_SCRAMBLE_MUL = 1566083941u;
constexpr u32 QZ_F_PIC_SCRAMBLE_ADD = 2531011u;
// Engine E's the same with its own step.
constexpr u32 QZ_E_PIC_SCRAMBLE_MUL = 1103515245u;
constexpr u32 QZ_E_PIC_SCRAMBLE_ADD = 24691u;

// Engine E's four-word wallpaper passwords: the 32-bit value is turned
// right by ROTATE bits, and the decoded check byte's high four bits hold
// KIND.
constexpr u32 QZ_E_PASSWORD_ROTATE = 19;
constexpr u32 QZ_E_PASSWORD_KIND = 0x6;

// Engine F's link handshake: the identification word a union-room client
// sends the server, five letters and a zero byte, the same in every game
// that is to link.
constexpr char QZ_F_LINK_HANDSHAKE[6] = {'Q', 'Z', 'L', 'N', 'K', 0};
