// Table-driven CRCs. The caller owns the 256-entry table (built once with a
// polynomial) and the running context.
#pragma once
#include "base/qz_types.h"

struct MATH_CRC8Table {
  u8 table[256];
};
struct MATH_CRC16Table {
  u16 table[256];
};
struct MATH_CRC32Table {
  u32 table[256];
};
typedef u8 MATH_CRC8Context;
typedef u16 MATH_CRC16Context;
typedef u32 MATH_CRC32Context;

extern "C" {
// Most significant bit first: i in the register's top byte, then 8 shifts
// left, XOR-ing the polynomial for every bit shifted out.
void MATHi_CRC8InitTable(MATH_CRC8Table *table, u8 poly);
void MATHi_CRC16InitTable(MATH_CRC16Table *table, u16 poly);
void MATHi_CRC32InitTable(MATH_CRC32Table *table, u32 poly);
// Reflected: i, then 8 shifts right, XOR-ing for every bit shifted out.
void MATHi_CRC8InitTableRev(MATH_CRC8Table *table, u8 poly);
void MATHi_CRC16InitTableRev(MATH_CRC16Table *table, u16 poly);
void MATHi_CRC32InitTableRev(MATH_CRC32Table *table, u32 poly);

void MATHi_CRC8Update(const MATH_CRC8Table *table, MATH_CRC8Context *context, const void *data, u32 size);
void MATHi_CRC16Update(const MATH_CRC16Table *table, MATH_CRC16Context *context, const void *data, u32 size);
void MATHi_CRC16UpdateRev(const MATH_CRC16Table *table, MATH_CRC16Context *context, const void *data, u32 size);
void MATHi_CRC32Update(const MATH_CRC32Table *table, MATH_CRC32Context *context, const void *data, u32 size);
void MATHi_CRC32UpdateRev(const MATH_CRC32Table *table, MATH_CRC32Context *context, const void *data, u32 size);

// context = start; the hash is the context as it stands.
void MATHi_CRC8Init(MATH_CRC8Context *context, u8 start);
void MATHi_CRC16Init(MATH_CRC16Context *context, u16 start);
void MATHi_CRC32Init(MATH_CRC32Context *context, u32 start);
u8 MATHi_CRC8GetHash(MATH_CRC8Context *context);
u16 MATHi_CRC16GetHash(MATH_CRC16Context *context);
u32 MATHi_CRC32GetHash(MATH_CRC32Context *context);

// CRC-8, no final XOR: start 0.
void MATH_CRC8Init(MATH_CRC8Context *context);
void MATH_CRC8Update(const MATH_CRC8Table *table, MATH_CRC8Context *context, const void *data, u32 size);
u8 MATH_CRC8GetHash(MATH_CRC8Context *context);
u8 MATH_CalcCRC8(const MATH_CRC8Table *table, const void *data, u32 size);

// The one CRC-16 of the system calls, the ROM header and the image builder:
// reflected 0xA001 from `start`, no final XOR (CRC-16/ARC from 0, MODBUS
// from 0xFFFF), over a table built once.
u16 MATHi_CRC16CalcFrom(u16 start, const void *data, u32 size);

// CRC-16/ARC: reflected table of 0xA001, start 0.
void MATH_CRC16Init(MATH_CRC16Context *context);
void MATH_CRC16Update(const MATH_CRC16Table *table, MATH_CRC16Context *context, const void *data, u32 size);
u16 MATH_CRC16GetHash(MATH_CRC16Context *context);
u16 MATH_CalcCRC16(const MATH_CRC16Table *table, const void *data, u32 size);

// CRC-16/IBM-3740 (CCITT-FALSE): table of 0x1021, start 0xFFFF.
void MATH_CRC16CCITTInit(MATH_CRC16Context *context);
void MATH_CRC16CCITTUpdate(const MATH_CRC16Table *table, MATH_CRC16Context *context, const void *data, u32 size);
u16 MATH_CRC16CCITTGetHash(MATH_CRC16Context *context);
u16 MATH_CalcCRC16CCITT(const MATH_CRC16Table *table, const void *data, u32 size);

// CRC-32 as in zlib: reflected table of 0xEDB88320, start and final XOR ~0.
void MATH_CRC32Init(MATH_CRC32Context *context);
void MATH_CRC32Update(const MATH_CRC32Table *table, MATH_CRC32Context *context, const void *data, u32 size);
u32 MATH_CRC32GetHash(MATH_CRC32Context *context);
u32 MATH_CalcCRC32(const MATH_CRC32Table *table, const void *data, u32 size);

// CRC-32/CKSUM without the appended length: table of 0x04C11DB7, start 0,
// final XOR ~0.
void MATH_CRC32POSIXInit(MATH_CRC32Context *context);
void MATH_CRC32POSIXUpdate(const MATH_CRC32Table *table, MATH_CRC32Context *context, const void *data, u32 size);
u32 MATH_CRC32POSIXGetHash(MATH_CRC32Context *context);
u32 MATH_CalcCRC32POSIX(const MATH_CRC32Table *table, const void *data, u32 size);
}

static inline void MATH_CRC16InitTable(MATH_CRC16Table *table) { MATHi_CRC16InitTableRev(table, 0xA001); }
static inline void MATH_CRC32InitTable(MATH_CRC32Table *table) { MATHi_CRC32InitTableRev(table, 0xEDB88320u); }
