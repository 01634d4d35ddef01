// Runs of identical initialisers for tables laid out in runs of rows:
// QZ_RUN_n(ROW, x) expands to n copies of ROW(x), comma-separated.
#pragma once

#define QZ_RUN_1(ROW, x) ROW(x)
#define QZ_RUN_2(ROW, x) QZ_RUN_1(ROW, x), QZ_RUN_1(ROW, x)
#define QZ_RUN_4(ROW, x) QZ_RUN_2(ROW, x), QZ_RUN_2(ROW, x)
#define QZ_RUN_8(ROW, x) QZ_RUN_4(ROW, x), QZ_RUN_4(ROW, x)
#define QZ_RUN_16(ROW, x) QZ_RUN_8(ROW, x), QZ_RUN_8(ROW, x)
#define QZ_RUN_32(ROW, x) QZ_RUN_16(ROW, x), QZ_RUN_16(ROW, x)
#define QZ_RUN_64(ROW, x) QZ_RUN_32(ROW, x), QZ_RUN_32(ROW, x)
#define QZ_RUN_128(ROW, x) QZ_RUN_64(ROW, x), QZ_RUN_64(ROW, x)
