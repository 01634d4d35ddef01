// The lower screen's command driver: a small stack of selections (command,
// move, rotation, target), each an init and a main step run once a frame by
// the caller's poll; the yes/no, rotation and recorder pages; the forced end
// of a selection.
#include <cstdio>
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/btlv_scd.h"
#include "m2/bg_sys.h"
#include "m2/btl_action.h"
#include "m2/btl_calc.h"
#include "m2/btl_client.h"
#include "m2/btl_main.h"
#include "m2/btl_vren.h"
#include "m2/btlv_core.h"
#include "m2/btlv_core_ops.h"
#include "m2/btlv_effect.h"
#include "m2/game_data.h"
#include "m2/print_queue.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// ---------------------------------------------------------------- ROM tables

QZ_MACHDATA u8 sCommandRects[32];
// A page's layout is four parallel tables. Rects, flags and flash rows are joined into one
// BtlvInputButtonSet further down, while the key stops go to the poll as a separate argument.
// Flags and flash rows of a page have the same length, so an index means the same button in both.
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sCommandRects", sCommandRects, "u8")
QZ_MACHDATA u32 sCommandFlags[4];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sCommandFlags", sCommandFlags, "u32")
QZ_MACHDATA s32 sCommandFlashRows[4];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sCommandFlashRows", sCommandFlashRows, "s32")
QZ_MACHDATA BtlvInputKeyRow sCommandStops[4];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sCommandStops", sCommandStops, "s8")
QZ_MACHDATA u8 sCommandResults[16];
// Maps a command button's index to the result code handed to the caller. The elements are one byte
// each, so CommandMain can use sizeof as the element count when it checks the index.
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sCommandResults", sCommandResults, "u8")
QZ_MACHDATA u8 sMoveRects[32];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sMoveRects", sMoveRects, "u8")
QZ_MACHDATA u32 sMoveFlags[5];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sMoveFlags", sMoveFlags, "u32")
QZ_MACHDATA s32 sMoveFlashRows[5];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sMoveFlashRows", sMoveFlashRows, "s32")
QZ_MACHDATA BtlvInputKeyRow sMoveStops[5];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sMoveStops", sMoveStops, "s8")
QZ_MACHDATA u8 sMoveRectsShift[32];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sMoveRectsShift", sMoveRectsShift, "u8")
QZ_MACHDATA u32 sMoveFlagsShift[6];
// Six entries against five on the plain move page: the extra index 5 is MOVE_SHIFT, and indices 0
// to 4 keep their meaning, so MoveMain can read both layouts with the same constants.
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sMoveFlagsShift", sMoveFlagsShift, "u32")
QZ_MACHDATA s32 sMoveFlashRowsShift[6];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sMoveFlashRowsShift", sMoveFlashRowsShift, "s32")
QZ_MACHDATA BtlvInputKeyRow sMoveStopsShift[6];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sMoveStopsShift", sMoveStopsShift, "s8")
QZ_MACHDATA u8 sYesNoRects[12];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sYesNoRects", sYesNoRects, "u8")
QZ_MACHDATA u32 sYesNoFlags[2];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sYesNoFlags", sYesNoFlags, "u32")
QZ_MACHDATA s32 sYesNoFlashRows[2];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sYesNoFlashRows", sYesNoFlashRows, "s32")
QZ_MACHDATA BtlvInputKeyRow sYesNoStops[2];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sYesNoStops", sYesNoStops, "s8")
QZ_MACHDATA u8 sRecorderRects[16];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sRecorderRects", sRecorderRects, "u8")
QZ_MACHDATA u32 sRecorderFlags[3];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sRecorderFlags", sRecorderFlags, "u32")
QZ_MACHDATA s32 sRecorderFlashRows[3];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sRecorderFlashRows", sRecorderFlashRows, "s32")
QZ_MACHDATA BtlvInputKeyRow sRecorderStops[3];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sRecorderStops", sRecorderStops, "s8")
QZ_MACHDATA u8 sTargetButtonViewPos[BTLV_SCD_TARGET_POSITIONS];
// Indexed by target button, giving a view position and not a battle position. TargetPos converts
// it, because the same panel stands for different battle positions depending on whose screen it
// is.
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetButtonViewPos", sTargetButtonViewPos, "u8")
QZ_MACHDATA u8 BTLV_SCD_TARGET_STOP_COUNTS_DOUBLE[2][BTLV_SCD_TARGET_KINDS];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_BTLV_SCD_TARGET_STOP_COUNTS_DOUBLE", BTLV_SCD_TARGET_STOP_COUNTS_DOUBLE, "u8")
QZ_MACHDATA u8 BTLV_SCD_TARGET_STOP_COUNTS_TRIPLE[3][BTLV_SCD_TARGET_KINDS];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_BTLV_SCD_TARGET_STOP_COUNTS_TRIPLE", BTLV_SCD_TARGET_STOP_COUNTS_TRIPLE, "u8")

// A target page's buttons: the panels (four in a double battle, six in a
// triple), then Back; its key stops, eight at most.
QZ_MACHDATA u8 sTargetRectsDoubleSingle[24];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetRectsDoubleSingle", sTargetRectsDoubleSingle, "u8")
QZ_MACHDATA u32 sTargetFlagsDoubleSingle[5];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetFlagsDoubleSingle", sTargetFlagsDoubleSingle, "u32")
QZ_MACHDATA s32 sTargetFlashRowsDoubleSingle[5];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetFlashRowsDoubleSingle", sTargetFlashRowsDoubleSingle, "s32")
QZ_MACHDATA BtlvInputButtonSet sTargetButtonsDoubleSingle = {sTargetRectsDoubleSingle, sTargetFlagsDoubleSingle, sTargetFlashRowsDoubleSingle};
QZ_MACHDATA u8 sTargetRectsDoubleAllAdjacentLeft[24];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetRectsDoubleAllAdjacentLeft", sTargetRectsDoubleAllAdjacentLeft, "u8")
QZ_MACHDATA u32 sTargetFlagsDoubleAllAdjacentLeft[5];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetFlagsDoubleAllAdjacentLeft", sTargetFlagsDoubleAllAdjacentLeft, "u32")
QZ_MACHDATA s32 sTargetFlashRowsDoubleAllAdjacentLeft[5];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetFlashRowsDoubleAllAdjacentLeft", sTargetFlashRowsDoubleAllAdjacentLeft, "s32")
QZ_MACHDATA BtlvInputButtonSet sTargetButtonsDoubleAllAdjacentLeft = {sTargetRectsDoubleAllAdjacentLeft, sTargetFlagsDoubleAllAdjacentLeft, sTargetFlashRowsDoubleAllAdjacentLeft};
QZ_MACHDATA u8 sTargetRectsDoubleAllAdjacentRight[24];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetRectsDoubleAllAdjacentRight", sTargetRectsDoubleAllAdjacentRight, "u8")
QZ_MACHDATA u32 sTargetFlagsDoubleAllAdjacentRight[5];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetFlagsDoubleAllAdjacentRight", sTargetFlagsDoubleAllAdjacentRight, "u32")
QZ_MACHDATA s32 sTargetFlashRowsDoubleAllAdjacentRight[5];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetFlashRowsDoubleAllAdjacentRight", sTargetFlashRowsDoubleAllAdjacentRight, "s32")
QZ_MACHDATA BtlvInputButtonSet sTargetButtonsDoubleAllAdjacentRight = {sTargetRectsDoubleAllAdjacentRight, sTargetFlagsDoubleAllAdjacentRight, sTargetFlashRowsDoubleAllAdjacentRight};
QZ_MACHDATA u8 sTargetRectsDoubleFoes[24];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetRectsDoubleFoes", sTargetRectsDoubleFoes, "u8")
QZ_MACHDATA u32 sTargetFlagsDoubleFoes[5];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetFlagsDoubleFoes", sTargetFlagsDoubleFoes, "u32")
QZ_MACHDATA s32 sTargetFlashRowsDoubleFoes[5];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetFlashRowsDoubleFoes", sTargetFlashRowsDoubleFoes, "s32")
QZ_MACHDATA BtlvInputButtonSet sTargetButtonsDoubleFoes = {sTargetRectsDoubleFoes, sTargetFlagsDoubleFoes, sTargetFlashRowsDoubleFoes};
QZ_MACHDATA u8 sTargetRectsDoubleUserSide[24];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetRectsDoubleUserSide", sTargetRectsDoubleUserSide, "u8")
QZ_MACHDATA u32 sTargetFlagsDoubleUserSide[5];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetFlagsDoubleUserSide", sTargetFlagsDoubleUserSide, "u32")
QZ_MACHDATA s32 sTargetFlashRowsDoubleUserSide[5];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetFlashRowsDoubleUserSide", sTargetFlashRowsDoubleUserSide, "s32")
QZ_MACHDATA BtlvInputButtonSet sTargetButtonsDoubleUserSide = {sTargetRectsDoubleUserSide, sTargetFlagsDoubleUserSide, sTargetFlashRowsDoubleUserSide};
QZ_MACHDATA u8 sTargetRectsDoubleAll[24];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetRectsDoubleAll", sTargetRectsDoubleAll, "u8")
QZ_MACHDATA u32 sTargetFlagsDoubleAll[5];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetFlagsDoubleAll", sTargetFlagsDoubleAll, "u32")
QZ_MACHDATA s32 sTargetFlashRowsDoubleAll[5];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetFlashRowsDoubleAll", sTargetFlashRowsDoubleAll, "s32")
QZ_MACHDATA BtlvInputButtonSet sTargetButtonsDoubleAll = {sTargetRectsDoubleAll, sTargetFlagsDoubleAll, sTargetFlashRowsDoubleAll};
QZ_MACHDATA u8 sTargetRectsTripleSingle[32];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetRectsTripleSingle", sTargetRectsTripleSingle, "u8")
QZ_MACHDATA u32 sTargetFlagsTripleSingle[7];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetFlagsTripleSingle", sTargetFlagsTripleSingle, "u32")
QZ_MACHDATA s32 sTargetFlashRowsTripleSingle[7];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetFlashRowsTripleSingle", sTargetFlashRowsTripleSingle, "s32")
QZ_MACHDATA BtlvInputButtonSet sTargetButtonsTripleSingle = {sTargetRectsTripleSingle, sTargetFlagsTripleSingle, sTargetFlashRowsTripleSingle};
QZ_MACHDATA u8 sTargetRectsTripleAllAdjacentLeft[32];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetRectsTripleAllAdjacentLeft", sTargetRectsTripleAllAdjacentLeft, "u8")
QZ_MACHDATA u32 sTargetFlagsTripleAllAdjacentLeft[7];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetFlagsTripleAllAdjacentLeft", sTargetFlagsTripleAllAdjacentLeft, "u32")
QZ_MACHDATA s32 sTargetFlashRowsTripleAllAdjacentLeft[7];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetFlashRowsTripleAllAdjacentLeft", sTargetFlashRowsTripleAllAdjacentLeft, "s32")
QZ_MACHDATA BtlvInputButtonSet sTargetButtonsTripleAllAdjacentLeft = {sTargetRectsTripleAllAdjacentLeft, sTargetFlagsTripleAllAdjacentLeft, sTargetFlashRowsTripleAllAdjacentLeft};
QZ_MACHDATA u8 sTargetRectsTripleAllAdjacentCenter[32];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetRectsTripleAllAdjacentCenter", sTargetRectsTripleAllAdjacentCenter, "u8")
QZ_MACHDATA u32 sTargetFlagsTripleAllAdjacentCenter[7];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetFlagsTripleAllAdjacentCenter", sTargetFlagsTripleAllAdjacentCenter, "u32")
QZ_MACHDATA s32 sTargetFlashRowsTripleAllAdjacentCenter[7];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetFlashRowsTripleAllAdjacentCenter", sTargetFlashRowsTripleAllAdjacentCenter, "s32")
QZ_MACHDATA BtlvInputButtonSet sTargetButtonsTripleAllAdjacentCenter = {sTargetRectsTripleAllAdjacentCenter, sTargetFlagsTripleAllAdjacentCenter, sTargetFlashRowsTripleAllAdjacentCenter};
QZ_MACHDATA u8 sTargetRectsTripleAllAdjacentRight[32];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetRectsTripleAllAdjacentRight", sTargetRectsTripleAllAdjacentRight, "u8")
QZ_MACHDATA u32 sTargetFlagsTripleAllAdjacentRight[7];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetFlagsTripleAllAdjacentRight", sTargetFlagsTripleAllAdjacentRight, "u32")
QZ_MACHDATA s32 sTargetFlashRowsTripleAllAdjacentRight[7];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetFlashRowsTripleAllAdjacentRight", sTargetFlashRowsTripleAllAdjacentRight, "s32")
QZ_MACHDATA BtlvInputButtonSet sTargetButtonsTripleAllAdjacentRight = {sTargetRectsTripleAllAdjacentRight, sTargetFlagsTripleAllAdjacentRight, sTargetFlashRowsTripleAllAdjacentRight};
QZ_MACHDATA u8 sTargetRectsTripleAdjacentFoesLeft[32];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetRectsTripleAdjacentFoesLeft", sTargetRectsTripleAdjacentFoesLeft, "u8")
QZ_MACHDATA u32 sTargetFlagsTripleAdjacentFoesLeft[7];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetFlagsTripleAdjacentFoesLeft", sTargetFlagsTripleAdjacentFoesLeft, "u32")
QZ_MACHDATA s32 sTargetFlashRowsTripleAdjacentFoesLeft[7];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetFlashRowsTripleAdjacentFoesLeft", sTargetFlashRowsTripleAdjacentFoesLeft, "s32")
QZ_MACHDATA BtlvInputButtonSet sTargetButtonsTripleAdjacentFoesLeft = {sTargetRectsTripleAdjacentFoesLeft, sTargetFlagsTripleAdjacentFoesLeft, sTargetFlashRowsTripleAdjacentFoesLeft};
QZ_MACHDATA u8 sTargetRectsTripleFoes[32];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetRectsTripleFoes", sTargetRectsTripleFoes, "u8")
QZ_MACHDATA u32 sTargetFlagsTripleFoes[7];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetFlagsTripleFoes", sTargetFlagsTripleFoes, "u32")
QZ_MACHDATA s32 sTargetFlashRowsTripleFoes[7];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetFlashRowsTripleFoes", sTargetFlashRowsTripleFoes, "s32")
QZ_MACHDATA BtlvInputButtonSet sTargetButtonsTripleFoes = {sTargetRectsTripleFoes, sTargetFlagsTripleFoes, sTargetFlashRowsTripleFoes};
QZ_MACHDATA u8 sTargetRectsTripleAdjacentFoesRight[32];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetRectsTripleAdjacentFoesRight", sTargetRectsTripleAdjacentFoesRight, "u8")
QZ_MACHDATA u32 sTargetFlagsTripleAdjacentFoesRight[7];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetFlagsTripleAdjacentFoesRight", sTargetFlagsTripleAdjacentFoesRight, "u32")
QZ_MACHDATA s32 sTargetFlashRowsTripleAdjacentFoesRight[7];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetFlashRowsTripleAdjacentFoesRight", sTargetFlashRowsTripleAdjacentFoesRight, "s32")
QZ_MACHDATA BtlvInputButtonSet sTargetButtonsTripleAdjacentFoesRight = {sTargetRectsTripleAdjacentFoesRight, sTargetFlagsTripleAdjacentFoesRight, sTargetFlashRowsTripleAdjacentFoesRight};
QZ_MACHDATA u8 sTargetRectsTripleUserSide[32];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetRectsTripleUserSide", sTargetRectsTripleUserSide, "u8")
QZ_MACHDATA u32 sTargetFlagsTripleUserSide[7];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetFlagsTripleUserSide", sTargetFlagsTripleUserSide, "u32")
QZ_MACHDATA s32 sTargetFlashRowsTripleUserSide[7];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetFlashRowsTripleUserSide", sTargetFlashRowsTripleUserSide, "s32")
QZ_MACHDATA BtlvInputButtonSet sTargetButtonsTripleUserSide = {sTargetRectsTripleUserSide, sTargetFlagsTripleUserSide, sTargetFlashRowsTripleUserSide};
QZ_MACHDATA u8 sTargetRectsTripleAll[32];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetRectsTripleAll", sTargetRectsTripleAll, "u8")
QZ_MACHDATA u32 sTargetFlagsTripleAll[7];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetFlagsTripleAll", sTargetFlagsTripleAll, "u32")
QZ_MACHDATA s32 sTargetFlashRowsTripleAll[7];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetFlashRowsTripleAll", sTargetFlashRowsTripleAll, "s32")
QZ_MACHDATA BtlvInputButtonSet sTargetButtonsTripleAll = {sTargetRectsTripleAll, sTargetFlagsTripleAll, sTargetFlashRowsTripleAll};
QZ_MACHDATA BtlvInputKeyRow sTargetStopsDoubleSelectedLeft[8];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetStopsDoubleSelectedLeft", sTargetStopsDoubleSelectedLeft, "s8")
QZ_MACHDATA BtlvInputKeyRow sTargetStopsDoubleSelectedRight[8];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetStopsDoubleSelectedRight", sTargetStopsDoubleSelectedRight, "s8")
QZ_MACHDATA BtlvInputKeyRow sTargetStopsDoubleUserOrAlly[8];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetStopsDoubleUserOrAlly", sTargetStopsDoubleUserOrAlly, "s8")
QZ_MACHDATA BtlvInputKeyRow sTargetStopsDoubleRight[8];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetStopsDoubleRight", sTargetStopsDoubleRight, "s8")
QZ_MACHDATA BtlvInputKeyRow sTargetStopsDoubleLeft[8];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetStopsDoubleLeft", sTargetStopsDoubleLeft, "s8")
QZ_MACHDATA BtlvInputKeyRow sTargetStopsDoubleFoe[8];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetStopsDoubleFoe", sTargetStopsDoubleFoe, "s8")
QZ_MACHDATA BtlvInputKeyRow sTargetStopsDoubleAllAdjacentLeft[8];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetStopsDoubleAllAdjacentLeft", sTargetStopsDoubleAllAdjacentLeft, "s8")
QZ_MACHDATA BtlvInputKeyRow sTargetStopsDoubleAllAdjacentRight[8];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetStopsDoubleAllAdjacentRight", sTargetStopsDoubleAllAdjacentRight, "s8")
QZ_MACHDATA BtlvInputKeyRow sTargetStopsDoubleFoes[8];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetStopsDoubleFoes", sTargetStopsDoubleFoes, "s8")
QZ_MACHDATA BtlvInputKeyRow sTargetStopsDoubleUserSide[8];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetStopsDoubleUserSide", sTargetStopsDoubleUserSide, "s8")
QZ_MACHDATA BtlvInputKeyRow sTargetStopsDoubleAll[8];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetStopsDoubleAll", sTargetStopsDoubleAll, "s8")
QZ_MACHDATA BtlvInputKeyRow sTargetStopsTripleSelectedLeft[8];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetStopsTripleSelectedLeft", sTargetStopsTripleSelectedLeft, "s8")
QZ_MACHDATA BtlvInputKeyRow sTargetStopsTripleSelectedCenter[8];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetStopsTripleSelectedCenter", sTargetStopsTripleSelectedCenter, "s8")
QZ_MACHDATA BtlvInputKeyRow sTargetStopsTripleSelectedRight[8];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetStopsTripleSelectedRight", sTargetStopsTripleSelectedRight, "s8")
QZ_MACHDATA BtlvInputKeyRow sTargetStopsTripleUserOrAllyLeft[8];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetStopsTripleUserOrAllyLeft", sTargetStopsTripleUserOrAllyLeft, "s8")
QZ_MACHDATA BtlvInputKeyRow sTargetStopsTripleUserOrAllyCenter[8];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetStopsTripleUserOrAllyCenter", sTargetStopsTripleUserOrAllyCenter, "s8")
QZ_MACHDATA BtlvInputKeyRow sTargetStopsTripleUserOrAllyRight[8];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetStopsTripleUserOrAllyRight", sTargetStopsTripleUserOrAllyRight, "s8")
QZ_MACHDATA BtlvInputKeyRow sTargetStopsTripleAllyOuter[8];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetStopsTripleAllyOuter", sTargetStopsTripleAllyOuter, "s8")
QZ_MACHDATA BtlvInputKeyRow sTargetStopsTripleAllyCenter[8];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetStopsTripleAllyCenter", sTargetStopsTripleAllyCenter, "s8")
QZ_MACHDATA BtlvInputKeyRow sTargetStopsTripleFoeLeft[8];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetStopsTripleFoeLeft", sTargetStopsTripleFoeLeft, "s8")
QZ_MACHDATA BtlvInputKeyRow sTargetStopsTripleFoeCenter[8];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetStopsTripleFoeCenter", sTargetStopsTripleFoeCenter, "s8")
QZ_MACHDATA BtlvInputKeyRow sTargetStopsTripleFoeRight[8];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetStopsTripleFoeRight", sTargetStopsTripleFoeRight, "s8")
QZ_MACHDATA BtlvInputKeyRow sTargetStopsTripleAllAdjacentLeft[8];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetStopsTripleAllAdjacentLeft", sTargetStopsTripleAllAdjacentLeft, "s8")
QZ_MACHDATA BtlvInputKeyRow sTargetStopsTripleAllAdjacentCenter[8];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetStopsTripleAllAdjacentCenter", sTargetStopsTripleAllAdjacentCenter, "s8")
QZ_MACHDATA BtlvInputKeyRow sTargetStopsTripleAllAdjacentRight[8];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetStopsTripleAllAdjacentRight", sTargetStopsTripleAllAdjacentRight, "s8")
QZ_MACHDATA BtlvInputKeyRow sTargetStopsTripleAdjacentFoesLeft[8];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetStopsTripleAdjacentFoesLeft", sTargetStopsTripleAdjacentFoesLeft, "s8")
QZ_MACHDATA BtlvInputKeyRow sTargetStopsTripleFoes[8];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetStopsTripleFoes", sTargetStopsTripleFoes, "s8")
QZ_MACHDATA BtlvInputKeyRow sTargetStopsTripleAdjacentFoesRight[8];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetStopsTripleAdjacentFoesRight", sTargetStopsTripleAdjacentFoesRight, "s8")
QZ_MACHDATA BtlvInputKeyRow sTargetStopsTripleUserSide[8];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetStopsTripleUserSide", sTargetStopsTripleUserSide, "s8")
QZ_MACHDATA BtlvInputKeyRow sTargetStopsTripleLeft[8];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetStopsTripleLeft", sTargetStopsTripleLeft, "s8")
QZ_MACHDATA BtlvInputKeyRow sTargetStopsTripleCenter[8];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetStopsTripleCenter", sTargetStopsTripleCenter, "s8")
QZ_MACHDATA BtlvInputKeyRow sTargetStopsTripleRight[8];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetStopsTripleRight", sTargetStopsTripleRight, "s8")
QZ_MACHDATA BtlvInputKeyRow sTargetStopsTripleAll[8];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetStopsTripleAll", sTargetStopsTripleAll, "s8")
QZ_MACHDATA BtlvInputKeyRow sTargetStopsTripleDistantLeft[8];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetStopsTripleDistantLeft", sTargetStopsTripleDistantLeft, "s8")
QZ_MACHDATA BtlvInputKeyRow sTargetStopsTripleDistantRight[8];
QZ_ASSET(QZ_GAME_CODE, "btlv_scd_sTargetStopsTripleDistantRight", sTargetStopsTripleDistantRight, "s8")

// The pointer tables hold values of the program, not of the ROM.
QZ_MACHDATA BtlvInputButtonSet sCommandButtons = {sCommandRects, sCommandFlags, sCommandFlashRows};
// Five-button move page, used outside triple battles and also for the creature at view position 4
// in a triple.
QZ_MACHDATA BtlvInputButtonSet sMoveButtons = {sMoveRects, sMoveFlags, sMoveFlashRows};
// Six-button move page with the shift button. It has to be polled together with sMoveStopsShift,
// since the plain stops have no row for index 5.
QZ_MACHDATA BtlvInputButtonSet sMoveButtonsShift = {sMoveRectsShift, sMoveFlagsShift, sMoveFlashRowsShift};
QZ_MACHDATA BtlvInputButtonSet sYesNoButtons = {sYesNoRects, sYesNoFlags, sYesNoFlashRows};
QZ_MACHDATA BtlvInputButtonSet sRecorderButtons = {sRecorderRects, sRecorderFlags, sRecorderFlashRows};

#define B(name) &sTargetButtons##name
#define S(name) sTargetStops##name
// Indexed by the user's column and then by target kind, as TargetMain computes them. The two rows
// differ at kind 4 alone, where the set of adjacent panels depends on the column the user stands
// in.
QZ_MACHDATA BtlvInputButtonSet *sTargetButtonSetsDouble[2][BTLV_SCD_TARGET_KINDS] = {
    {B(DoubleSingle), B(DoubleSingle), B(DoubleSingle), B(DoubleSingle), B(DoubleAllAdjacentLeft), B(DoubleFoes),
     B(DoubleUserSide), B(DoubleSingle), B(DoubleAll), B(DoubleSingle), B(DoubleAll), B(DoubleFoes),
     B(DoubleUserSide), B(DoubleSingle), B(DoubleSingle)},
    {B(DoubleSingle), B(DoubleSingle), B(DoubleSingle), B(DoubleSingle), B(DoubleAllAdjacentRight), B(DoubleFoes),
     B(DoubleUserSide), B(DoubleSingle), B(DoubleAll), B(DoubleSingle), B(DoubleAll), B(DoubleFoes),
     B(DoubleUserSide), B(DoubleSingle), B(DoubleSingle)},
};
// Must keep the row and column order of the button table above, since TargetMain reads both with
// the same pair of indices. At kind 2 the rows cross over: the left row takes the right stops and
// the right row the left ones, while kinds 7, 9 and 13 stay in the user's own column. The last
// column repeats kind 0.
QZ_MACHDATA BtlvInputKeyRow *BTLV_SCD_TARGET_STOPS_DOUBLE[2][BTLV_SCD_TARGET_KINDS] = {
    {S(DoubleSelectedLeft), S(DoubleUserOrAlly), S(DoubleRight), S(DoubleFoe), S(DoubleAllAdjacentLeft),
     S(DoubleFoes), S(DoubleUserSide), S(DoubleLeft), S(DoubleAll), S(DoubleLeft), S(DoubleAll), S(DoubleFoes),
     S(DoubleUserSide), S(DoubleLeft), S(DoubleSelectedLeft)},
    {S(DoubleSelectedRight), S(DoubleUserOrAlly), S(DoubleLeft), S(DoubleFoe), S(DoubleAllAdjacentRight),
     S(DoubleFoes), S(DoubleUserSide), S(DoubleRight), S(DoubleAll), S(DoubleRight), S(DoubleAll), S(DoubleFoes),
     S(DoubleUserSide), S(DoubleRight), S(DoubleSelectedRight)},
};
// Three rows, for the left, centre and right user. They differ at kinds 4 and 5: at kind 5 an
// outer user gets just the adjacent foes' page and the centre user the full foes page, whereas
// kind 11 shows the full foes page from every column.
QZ_MACHDATA BtlvInputButtonSet *sTargetButtonSetsTriple[3][BTLV_SCD_TARGET_KINDS] = {
    {B(TripleSingle), B(TripleSingle), B(TripleSingle), B(TripleSingle), B(TripleAllAdjacentLeft),
     B(TripleAdjacentFoesLeft), B(TripleUserSide), B(TripleSingle), B(TripleAll), B(TripleSingle), B(TripleAll),
     B(TripleFoes), B(TripleUserSide), B(TripleSingle), B(TripleSingle)},
    {B(TripleSingle), B(TripleSingle), B(TripleSingle), B(TripleSingle), B(TripleAllAdjacentCenter), B(TripleFoes),
     B(TripleUserSide), B(TripleSingle), B(TripleAll), B(TripleSingle), B(TripleAll), B(TripleFoes),
     B(TripleUserSide), B(TripleSingle), B(TripleSingle)},
    {B(TripleSingle), B(TripleSingle), B(TripleSingle), B(TripleSingle), B(TripleAllAdjacentRight),
     B(TripleAdjacentFoesRight), B(TripleUserSide), B(TripleSingle), B(TripleAll), B(TripleSingle), B(TripleAll),
     B(TripleFoes), B(TripleUserSide), B(TripleSingle), B(TripleSingle)},
};
// Parallel to the triple button table. The last column holds the distant stops for the two outer
// rows, but in the centre row it repeats kind 0. At kind 2 both outer rows share one set of stops.
QZ_MACHDATA BtlvInputKeyRow *BTLV_SCD_TARGET_STOPS_TRIPLE[3][BTLV_SCD_TARGET_KINDS] = {
    {S(TripleSelectedLeft), S(TripleUserOrAllyLeft), S(TripleAllyOuter), S(TripleFoeLeft),
     S(TripleAllAdjacentLeft), S(TripleAdjacentFoesLeft), S(TripleUserSide), S(TripleLeft), S(TripleAll),
     S(TripleLeft), S(TripleAll), S(TripleFoes), S(TripleUserSide), S(TripleLeft), S(TripleDistantLeft)},
    {S(TripleSelectedCenter), S(TripleUserOrAllyCenter), S(TripleAllyCenter), S(TripleFoeCenter),
     S(TripleAllAdjacentCenter), S(TripleFoes), S(TripleUserSide), S(TripleCenter), S(TripleAll), S(TripleCenter),
     S(TripleAll), S(TripleFoes), S(TripleUserSide), S(TripleCenter), S(TripleSelectedCenter)},
    {S(TripleSelectedRight), S(TripleUserOrAllyRight), S(TripleAllyOuter), S(TripleFoeRight),
     S(TripleAllAdjacentRight), S(TripleAdjacentFoesRight), S(TripleUserSide), S(TripleRight), S(TripleAll),
     S(TripleRight), S(TripleAll), S(TripleFoes), S(TripleUserSide), S(TripleRight), S(TripleDistantRight)},
};
#undef B
#undef S

namespace {

enum : u32 { STYLE_SINGLE = 0, STYLE_DOUBLE = 1, STYLE_TRIPLE = 2, STYLE_ROTATION = 3 };
// The two types other than TYPE_COMM are the ones for which CommandInit leaves out the opponent's
// row of balls.
enum : u32 { TYPE_WILD = 0, TYPE_COMM = 3, TYPE_NO_FOE_BALLS = 4 };
// NO_ALLY is the client ID that means the player has no partner. GAUGE_STOP_ALL goes to
// BtlvEffect_GaugeAction in the argument that otherwise carries a view position.
enum : u32 { NO_ALLY = 4, GAUGE_STOP_ALL = 8, SUB_PLANE_OBJ = 16, TEXT_CHARS = 128 };
enum : u32 { MOVE_PARAM_TARGET = 27, MOVE_FLAG_FAR = 11, MOVE_CURSE = 174, MOVE_STRUGGLE = 165 };
enum : u32 { PARTY_FORM = 111, PARTY_SEX_SHOWN = 173 };
// Button indices on the move and rotation pages. Indices below these are move slots, so the Back
// and Shift values must not be mistaken for a slot.
enum : u32 { MOVE_BACK = 4, MOVE_SHIFT = 5, ROTATION_BACK = 4, ROTATION_STRUGGLE = 7 };
// Back comes right after the panels: panels 0 to 3 give Back 4 in a double, panels 0 to 5 give
// Back 6 in a triple. This matches the five and seven flag entries of the target pages.
enum : u32 { DOUBLE_BACK = 4, TRIPLE_BACK = 6, TARGET_NONE = BTL_ACTION_POS_NONE };
// Top bit of the forceQuit byte, marking a request in progress. The lower seven bits count the
// steps of the shutdown.
enum : u32 { FORCE_QUIT = 0x80 };

u32 Style(const BtlvScd *scd) { return BtlSetup_GetBattleStyle(scd->main); }
BOOL Triple(const BtlvScd *scd) { return Style(scd) == STYLE_TRIPLE; }
// Works from the creature's ID through the container at each call, so the answer follows the
// creature if it changes place, as after a shift.
u32 BattlePos(const BtlvScd *scd, const BattleVren *v) { return VrenIDToBattlePos(scd->main, scd->container, GetVrenID(v)); }
// View positions are what the pages, gauges and target panels are laid out by. Lists of targets
// and the action itself use battle positions, so the two must not be mixed.
u32 ViewPos(const BtlvScd *scd, const BattleVren *v) { return BattlePosToViewPos(scd->main, BattlePos(scd, v)); }
// Clears the one flag that says the decision was made with L, and nothing else; it is not a 16-bit
// mask. The result is the plain button index. Callers that care about L must test the flag before
// calling this.
u32 LowWord(u32 value) { return value & ~(u32)BTLVIN_DECISION_WITH_L; }

// The input is polled only once it exists; without it no page is shown.
s32 Poll(BtlvScd *scd, const BtlvInputButtonSet *buttons, const BtlvInputKeyRow *stops) {
  // A negative value means no decision yet. With no input object the answer stays -1, so a
  // selection that polls here keeps waiting.
  return scd->input ? BtlvInput_CheckInput(scd->input, buttons, stops) : -1;
}
// Without an input object nothing counts as busy, so steps that wait for an animation to finish go
// straight on.
BOOL InputBusy(const BtlvScd *scd) { return scd->input && BtlvInput_IsBusy(scd->input); }
void SetScreen(BtlvScd *scd, u32 page, const void *param) {
  if (scd->input) BtlvInput_SetScreen(scd->input, (s32)page, param);
}
// Besides blanking the page this also stops the gauge and idle effects that CommandInit set going,
// which a bare change to the standby screen would leave running.
void ToStandby(BtlvScd *scd) {
  SetScreen(scd, BTLVIN_SCREEN_STANDBY, nullptr);
  BtlvEffect_GaugeAction(GAUGE_STOP_ALL);
  BtlvEffect_StopIdleEffect();
}

// ---- the process stack

void PushProc(BtlvScd *scd, ScdStep init, ScdStep main) {
  // A full stack refuses the new selection and leaves the open ones as they are. The caller gets
  // no return value, so the message on stderr is the one sign of it.
  if (scd->procCount >= BTLV_SCD_PROCS) {
    std::fprintf(stderr, "qzport: lower screen: a selection is refused, %u are already open\n",
                 (unsigned)scd->procCount);
    return;
  }
  ScdProc &p = scd->procs[scd->procCount++];
  // The step counter starts at 0, which the init and main functions take as their first step.
  p = {init, main, scd, 0};
}

// Needs at least one open entry: the count is lowered before it is used as an index. RunProcs
// tests for an empty stack first.
void PopProc(BtlvScd *scd) {
  scd->procs[--scd->procCount] = {};
}

// Advances the top entry by one step and returns TRUE once the stack is empty. The finishing step
// itself still returns FALSE. For a command page, the first call runs the init, a later call sees
// the button and pops the entry, and the call after that reports TRUE. An entry below the top
// stands still until those above it are popped.
BOOL RunProcs(BtlvScd *scd) {
  if (scd->procCount == 0) return TRUE;
  ScdProc &p = scd->procs[scd->procCount - 1];
  if (p.init) {
    // An init may take several calls; it is repeated until it returns TRUE. Clearing the pointer
    // is what makes later calls go on to the main step.
    if (p.init(&p.step, scd)) {
      p.init = nullptr;
      // Init and main share one counter, so it is set back before main runs; otherwise CommandMain
      // could start past its polling step.
      p.step = 0;
    }
    return FALSE;
  }
  // An entry with neither function is simply dropped, so it cannot block the ones below it.
  if (!p.main) {
    PopProc(scd);
  } else if (p.main(&p.step, scd)) {
    p.main = nullptr;
    PopProc(scd);
  }
  return FALSE;
}

// Drops the selections without touching the page shown or the stored results. The next RunProcs
// finds the stack empty and returns TRUE.
void ClearProcs(BtlvScd *scd) {
  for (ScdProc &p : scd->procs) p = {};
  scd->procCount = 0;
}

// ---- the command page

u8 BallState(BattleVren *v) {
  // The order decides the state: a fainted creature counts as fainted whatever its status, and a
  // status condition comes before the check for being able to battle. The codes are 2 fainted, 3
  // with a status condition, 1 fit to battle, 0 otherwise.
  if (IsFainted(v)) return 2;
  if (GetBattleVrenStatus(v) != STATUS_NONE) return 3;
  return CanVoskelBattle(v) ? 1 : 0;
}

// One side's balls: two parties take three entries each, one party all six.
void FillBalls(BtlvInputBall *balls, BattleParty *first, BattleParty *second) {
  // Having a second party halves the row, even if the first one is missing.
  const u32 per = second ? 3u : (u32)BTLVIN_BALLS;
  BattleParty *parties[2] = {first, second};
  for (u32 p = 0; p < 2; p++) {
    // A missing party leaves its part of the row as the caller cleared it; the other party keeps
    // its own place.
    if (!parties[p]) continue;
    const u32 count = GetNumVrensInParty(parties[p]);
    // The second party starts at entry 3, so its third member lands at 1 * 3 + 2 = 5, the last
    // ball. The limit of three members keeps the first party out of the second one's half.
    for (u32 i = 0; i < count && i < per; i++)
      if (BattleVren *v = BattleParty_GetVren(parties[p], i)) balls[p * 3 + i].state = BallState(v);
  }
}

// Gathers the page's contents in one go and hands them over, so it finishes in a single call.
// Everything is a snapshot taken now; the page is not refilled while CommandMain waits.
BOOL CommandInit(s32 *, BtlvScd *scd) {
  BtlvInputCommandParams p{};
  BtlMainWork *m = scd->main;
  const u32 style = Style(scd);
  p.viewPos = ViewPos(scd, scd->creature);
  // Starts the gauge effect for the creature being asked. It runs until ToStandby stops it.
  BtlvEffect_GaugeAction(p.viewPos);

  const u32 player = GetPlayerClientID(m), ally = GetAllyClientID(m, player);
  if (style == STYLE_DOUBLE && ally != NO_ALLY) {
    // Orders the partners by client ID, not by who is playing here, so both players see the balls
    // in the same order. With player 2 and ally 0, client 0's party fills entries 0 to 2 and
    // client 2's entries 3 to 5.
    const u32 lo = player < ally ? player : ally, hi = player < ally ? ally : player;
    FillBalls(p.balls[0], GetClientParty(scd->container, lo), GetClientParty(scd->container, hi));
  } else {
    // Everyone else, including a double battle without a partner, shows their own party over the
    // whole row.
    FillBalls(p.balls[0], scd->ownParty, nullptr);
  }

  // Pairs a view position with the icon slot it is drawn in.
  struct Slot {
    u32 view, slot;
  };
  Slot slots[3] = {};
  u32 n = 0;
  if (style == STYLE_SINGLE) {
    slots[n++] = {0, 0};
  } else if (style == STYLE_TRIPLE) {
    // Outside single battles the slot follows from the view position as view / 2 - 1: 2 gives 0, 4
    // gives 1 and 6 gives 2. The order in which the entries are listed has no effect on the slots.
    slots[n++] = {6, 2};
    slots[n++] = {2, 0};
    slots[n++] = {4, 1};
  } else {
    slots[n++] = {2, 0};
    slots[n++] = {4, 1};
  }
  for (u32 i = 0; i < n; i++) {
    BattleVren *v = VoskCon_GetPosVren(scd->container, ViewPosToBattlePos(m, slots[i].view));
    // An empty place or a fainted creature leaves its icon zeroed.
    if (!v || IsFainted(v)) continue;
    BtlvInputPartyIcon &icon = p.partyIcons[slots[i].slot];
    icon.species = GetBattleVrenSpecies(v);
    // The form is read from the party record behind the battle creature, while species and sex
    // come from the battle state.
    icon.form = VoskParty_GetParam(GetSrcData(v), PARTY_FORM, nullptr);
    icon.extra = (u32)GetBattleVrenStat(v, BVAL_SEX);
  }

  const u32 type = BtlSetup_GetBattleType(m);
  // In the two excluded types the second row stays off and its balls stay cleared.
  if (type != TYPE_WILD && type != TYPE_NO_FOE_BALLS) {
    const u32 foe0 = GetPlayerOpponentClientID(m, 0), foe1 = GetPlayerOpponentClientID(m, 1);
    // The row is split when a double battle has two different opponents. If both queries give the
    // same client, one party fills the whole row, instead of its first three members appearing
    // twice.
    BattleParty *second = style == STYLE_DOUBLE && foe0 != foe1 ? GetClientParty(scd->container, foe1) : nullptr;
    FillBalls(p.balls[1], GetClientParty(scd->container, foe0), second);
    p.secondRow = 1;
  }
  p.backMode = scd->backFlag;
  p.shooterEnergy = scd->shooterEnergy;
  // Without a client the weather is sent as 0.
  p.weather = (u8)(scd->client ? BattleClient_GetWeather(scd->client) : 0);
  SetScreen(scd, BTLVIN_SCREEN_COMMAND, &p);
  return TRUE;
}

// Step 0 waits for a button and step 1 waits for the page to close. Choosing to run is the one
// command that reaches step 1; any other ends at once and leaves the page up for whatever
// selection comes next.
BOOL CommandMain(s32 *step, BtlvScd *scd) {
  if (*step == 0) {
    const s32 b = Poll(scd, &sCommandButtons, sCommandStops);
    if (b < 0) return FALSE;
    const u32 index = LowWord((u32)b);
    // An index beyond the table yields BTLV_SCD_NONE instead of reading past its end.
    scd->commandResult = index < sizeof sCommandResults ? (u32)sCommandResults[index] : (u32)BTLV_SCD_NONE;
    if (scd->commandResult != BTLV_SCD_RUN) return TRUE;
    // The escape is written into the action here, since no further page follows to fill it in. For
    // the other commands the caller goes by the result code.
    if (scd->action) BattleAction_SetEscape(scd->action);
    ToStandby(scd);
    *step = 1;
    return FALSE;
  }
  // Holds the selection open until the change to standby has finished, so the caller does not move
  // on in the middle of the animation.
  return !InputBusy(scd);
}

// Main step for both demos. It waits for the scripted finger to finish, then reports Fight
// whatever the page. It writes nothing into the action, and without an input object it is done at
// once.
BOOL FingerDemoMain(s32 *, BtlvScd *scd) {
  if (scd->input && !BtlvInput_FingerDemoMain(scd->input)) return FALSE;
  scd->commandResult = BTLV_SCD_FIGHT;
  return TRUE;
}

// ---- the move page

BOOL MoveInit(s32 *, BtlvScd *scd) {
  BtlvInputMoveParams p{};
  BattleVren *v = scd->creature;
  const u32 count = GetBattleVrenMoveCount(v);
  // Slots past the creature's move count stay zeroed, and the cap keeps the writes inside the
  // page's arrays should the count be larger. PP and maximum PP come back through the two
  // pointers.
  for (u32 s = 0; s < count && s < BTLVIN_MOVE_SLOTS; s++) p.moves[s] = BattleVren_GetMoveInfo(v, s, &p.pp[s], &p.maxPP[s]);
  p.viewPos = ViewPos(scd, v);
  p.transformed = TransformCheck(v) ? 1 : 0;
  SetScreen(scd, BTLVIN_SCREEN_MOVE, &p);
  return TRUE;
}

// Turns a button into an action: Back clears it, a move slot stores the move without a target, and
// shift stores a shift. Any ending returns TRUE, so the caller tells them apart by what the action
// holds.
BOOL MoveMain(s32 *, BtlvScd *scd) {
  // View position 4 is the middle of the player's three places in a triple battle. The shift
  // button is offered to the outer two, at views 2 and 6.
  const BOOL shift = Triple(scd) && ViewPos(scd, scd->creature) != 4;
  const s32 b = shift ? Poll(scd, &sMoveButtonsShift, sMoveStopsShift) : Poll(scd, &sMoveButtons, sMoveStops);
  if (b < 0) return FALSE;
  // Read from the raw value, because LowWord removes the flag on the next line.
  const BOOL withL = (b & BTLVIN_DECISION_WITH_L) != 0;
  const u32 index = LowWord((u32)b);
  u32 *action = scd->action;
  // Back is tested before the move slots, so index 4 can never be taken for a move. The nulled
  // action is how the caller learns that the player went back.
  if (index == MOVE_BACK) {
    if (action) BattleAction_SetNull(action);
    return TRUE;
  }
  // Compared with the creature's real number of moves, so pressing an empty slot falls through to
  // the end and the page keeps waiting.
  if (index < GetBattleVrenMoveCount(scd->creature)) {
    if (action) {
      // The target is still open at this point; the target page later writes the same move again
      // together with a position.
      BattleAction_SetFightParam(action, MoveGetID(scd->creature, index), TARGET_NONE);
      if (withL) BattleAction_SetMoveInfoFlag(action);
    }
    return TRUE;
  }
  if (index == MOVE_SHIFT && Triple(scd)) {
    if (action) BattleAction_SetShift(action);
    return TRUE;
  }
  return FALSE;  // a button that does not apply: keep waiting
}

// ---- the rotation page

void FillRotationPage(BtlvScd *scd, BtlvInputRotationParams *p) {
  *p = {};
  // Without a rotation party the loop does not run and the page stays entirely zeroed.
  for (u32 i = 0; i < BTLVIN_CREATURES && scd->rotation; i++) {
    BattleVren *v = BattleParty_GetVren(scd->rotation, i);
    // The creature is stored before the check for fainting: a fainted one still appears on the
    // wheel, but its moves all stay unusable.
    p->creatures[i] = v;
    if (!v || IsFainted(v)) continue;
    const u32 count = GetBattleVrenMoveCount(v);
    // A move is usable when the slot holds a move and has PP left. For example, a slot with a
    // valid move and 0 PP gives 0.
    for (u32 s = 0; s < count && s < BTLVIN_MOVE_SLOTS; s++) p->usable[i][s] = MoveGetID(v, s) && GetMovePP(v, s) ? 1 : 0;
  }
}

BOOL RotationInit(s32 *, BtlvScd *scd) {
  BtlvInputRotationParams p;
  // The parameters are declared without an initial value; FillRotationPage clears them before
  // filling them in.
  FillRotationPage(scd, &p);
  SetScreen(scd, BTLVIN_SCREEN_ROTATION, &p);
  return TRUE;
}

// The action carries the rotation code in its target field: the client reads
// it back as the turn chosen with the move.
BOOL RotationMain(s32 *, BtlvScd *scd) {
  u32 code = 0, button = 0;
  // This page has its own input routine, which also keeps track of the wheel. It returns false
  // until a button is decided, and then delivers both the rotation code and the button.
  if (!scd->input || !BtlvInput_MoveScreenMain(scd->input, &code, &button)) return FALSE;
  u32 *action = scd->action;
  if (LowWord(button) == ROTATION_BACK) {
    if (action) BattleAction_SetNull(action);
    return TRUE;
  }
  // A code of 0 is read as 1 before it is turned into a party slot or stored, so the action always
  // receives a nonzero code.
  if (code == 0) code = 1;
  BattleVren *v = scd->rotation ? BattleParty_GetVren(scd->rotation, GetRotationInSlot(code)) : nullptr;
  const u32 index = LowWord(button);
  u16 move = MOVE_STRUGGLE;
  // Struggle has its own button and needs no slot. For the other buttons the move comes from the
  // creature the wheel has brought forward, not from scd->creature; a missing creature or an index
  // past the slots gives move 0.
  if (index != ROTATION_STRUGGLE) move = v && index < BTLVIN_MOVE_SLOTS ? MoveGetID(v, index) : 0;
  if (action) {
    BattleAction_SetFightParam(action, move, code);
    if (button & BTLVIN_DECISION_WITH_L) BattleAction_SetMoveInfoFlag(action);
  }
  return TRUE;
}

// ---- the target page

u32 TargetKind(BtlvScd *scd, BattleVren *user, u16 move) {
  // Curse is the one move whose target kind depends on the user, so it is worked out by
  // calculation; every other kind comes from the move data.
  return move == MOVE_CURSE ? BtlCalc_GetCurseTarget(user) : QVL_MoveGetParam(move, MOVE_PARAM_TARGET);
}

// Adds the two places a far-reaching move can hit beyond the adjacent ones. This applies only in a
// triple battle and to an outer user, as the centre position has no distant place to add.
void AddFarTargets(BtlvScd *scd, u32 pos, u16 move) {
  if (!Triple(scd) || !getMoveFlag(move, MOVE_FLAG_FAR) || IsTripleCenterPos(pos)) return;
  BtlvScdTargetList &l = scd->targets;
  u8 far = 0;
  // Both entries must fit or neither is added; a half-extended list would offer the distant
  // opponent without the place facing it.
  if (!GetNonAdjacentOpponentPos(pos, &far) || l.selectable + 2u > BTLV_SCD_TARGET_POSITIONS) return;
  l.positions[l.selectable++] = far;
  // The second entry is the position facing the distant opponent, found by the same lookup used
  // for a triple's layout.
  l.positions[l.selectable++] = (u8)GetFacingPos(STYLE_TRIPLE, far);
}

// Gives 0 when there is no action, so the target page can still be built, for move 0.
u16 ActionMove(const u32 *action) { return action ? BattleAction_GetFightMove(*action) : 0; }

}  // namespace

// Fills scd->targets in one of two ways: positions the player picks from one by one, counted in
// selectable, or a whole group that is just confirmed, counted in groups. At most one of the two
// counts is nonzero, and TargetInit and TargetPos rely on that.
void BtlvScd_BuildTargetList(BtlvScd *scd, BattleVren *user, u16 move) {
  BtlvScdTargetList &l = scd->targets;
  l = {};
  const u32 kind = TargetKind(scd, user, move);
  const u32 pos = BattlePos(scd, user);
  struct Row {
    u8 group, mode, expansion, far;
  };
  // By kind: listed as a group (and its mode) or one by one, the expansion.
  static const Row rows[14] = {{0, 0, 2, 1}, {0, 0, 3, 0}, {0, 0, 4, 0}, {0, 0, 1, 1}, {1, 1, 2, 0},
                               {1, 1, 1, 0}, {1, 2, 7, 0}, {1, 1, 0, 0}, {1, 2, 8, 0}, {1, 1, 0, 0},
                               {1, 2, 8, 0}, {1, 2, 6, 0}, {1, 2, 7, 0}, {1, 1, 0, 0}};
  // A kind past the table leaves the list empty. TargetPos then accepts a panel button without a
  // position.
  if (kind >= 14) return;
  const Row &r = rows[kind];
  u8 out[BTLV_SCD_TARGET_POSITIONS] = {};
  // Packs both inputs in one word, the position in the low byte and the expansion in the high one:
  // position 3 with expansion 2 gives 3 + 512 = 515, or 0x0203.
  u32 n = ExpandPosFlags(scd->main, (u16)(pos + 256 * r.expansion), out);
  if (n > BTLV_SCD_TARGET_POSITIONS) n = BTLV_SCD_TARGET_POSITIONS;
  std::memcpy(l.positions, out, n);
  if (r.group) {
    l.groups = (u8)n;
    l.groupMode = r.mode;
  } else {
    l.selectable = (u8)n;
    if (r.far) AddFarTargets(scd, pos, move);
  }
}

namespace {

// Needs the move to be in the action already, so the move page has to come first. It builds the
// target list, copies it into the panels and records the kind that TargetMain uses to pick its
// tables.
BOOL TargetInit(s32 *, BtlvScd *scd) {
  BattleVren *user = scd->creature;
  const u16 move = ActionMove(scd->action);
  BtlvScd_BuildTargetList(scd, user, move);
  const BtlvScdTargetList &l = scd->targets;
  const u32 userPos = BattlePos(scd, user);
  if (Triple(scd) && scd->action) {
    const u8 *row = GetAdjacentOpponentData(userPos);
    // In a triple battle the action gets a provisional target before the player has pressed
    // anything: the fifth entry of the user's adjacency row if positions can be picked, or no
    // target for a group.
    BattleAction_ChangeFightTargetPos(scd->action, l.selectable && row ? (u32)row[4] : (u32)TARGET_NONE);
  }
  BtlvInputTargetParams p{};
  // One of the two counts is zero, so this takes whichever kind of list was built.
  const u32 listed = l.selectable ? l.selectable : l.groups;
  for (u32 i = 0; i < listed; i++) {
    const u32 view = BattlePosToViewPos(scd->main, l.positions[i]);
    // Panel numbers are view positions less 2, so view 2 is panel 0 and view 5 is panel 3. The
    // first test must come before the subtraction, which would wrap around for views 0 and 1.
    if (view < 2 || view - 2 >= BTLVIN_TARGET_PANELS) continue;
    BtlvInputTargetPanel &panel = p.panels[view - 2];
    BattleVren *v = VoskCon_GetPosVren(scd->container, l.positions[i]);
    // Set before the check for a creature, so an empty place still counts as listed, with no
    // creature in it.
    panel.kind = 4;  // listed
    if (!v) continue;
    if (GetBattleVrenStat(v, BVAL_HP) > 0) {
      panel.creature = v;
      PartyVsk *record = GetSrcData(v);
      // The record can say that the sex is not to be shown; a missing record is treated the same
      // way.
      const u32 shown = record ? VoskParty_GetParam(record, PARTY_SEX_SHOWN, nullptr) : 0;
      // The low two bits carry the sex beside the listed bit: a shown sex of 1 gives 4 | 1 = 5,
      // and a hidden one gives 4 | 2 = 6.
      panel.kind |= (u8)(shown ? (u32)GetBattleVrenStat(v, BVAL_SEX) & 3 : 2);
      // Uses the same numbers as BallState: 1 healthy, 3 with a status condition and, in the other
      // branch, 2 for fainted. An empty place stays 0.
      panel.present = GetBattleVrenStatus(v) != STATUS_NONE ? 3 : 1;
    } else {
      panel.present = 2;
    }
  }
  const u32 kind = TargetKind(scd, user, move);
  // A kind past the tables (from the move data) shows kind 0's page.
  const u32 shown = kind < BTLV_SCD_TARGET_KINDS ? kind : 0;
  const u32 pageKind = shown == 0 && getMoveFlag(move, MOVE_FLAG_FAR) ? (u32)BTLV_SCD_KIND_DISTANT : shown;
  p.viewPos = (u8)ViewPos(scd, user);
  p.variant = (u8)pageKind;
  // Stores the kind before it is limited to the tables, so TargetMain has to apply the same limit
  // again.
  scd->targetKind = (u8)kind;
  // Cleared here so that a choice left from an earlier target page is not reported for this one.
  scd->targetChosen = 0;
  SetScreen(scd, BTLVIN_SCREEN_TARGET, &p);
  return TRUE;
}

// The position a target button stands for, or none when it is not listed.
BOOL TargetPos(BtlvScd *scd, u32 button, u32 *pos) {
  const BtlvScdTargetList &l = scd->targets;
  // With nothing to pick from, as with a group, any button confirms the move and no position is
  // stored. This is why TargetMain has to deal with Back before it calls here.
  if (l.selectable == 0) {
    *pos = TARGET_NONE;
    return TRUE;
  }
  // Keeps the button inside sTargetButtonViewPos.
  if (button >= BTLV_SCD_TARGET_POSITIONS) return FALSE;
  // The button's view position is converted to a battle position, since that is what the list
  // holds.
  const u32 p = ViewPosToBattlePos(scd->main, sTargetButtonViewPos[button]);
  for (u32 i = 0; i < l.selectable; i++)
    if (l.positions[i] == p) {
      *pos = p;
      return TRUE;
    }
  return FALSE;
}

BOOL TargetMain(s32 *, BtlvScd *scd) {
  const u32 view = ViewPos(scd, scd->creature);
  // Turns the user's view position into a table row: 2 gives 0, 4 gives 1 and 6 gives 2. Views
  // below 2 use row 0, which also avoids wrapping the subtraction.
  const u32 side = view >= 2 ? (view - 2) / 2 : 0;
  // A kind past the tables (from the move data) shows kind 0's page.
  u32 kind = scd->targetKind < BTLV_SCD_TARGET_KINDS ? scd->targetKind : 0;
  const BtlvInputButtonSet *buttons;
  const BtlvInputKeyRow *stops;
  u32 back;
  if (Triple(scd)) {
    // Must agree with the page TargetInit chose, or the buttons polled would not match the panels
    // drawn.
    if (kind == 0 && getMoveFlag(ActionMove(scd->action), MOVE_FLAG_FAR)) kind = BTLV_SCD_KIND_DISTANT;
    // Rows outside the table fall back to the left column.
    const u32 s = side < 3 ? side : 0;
    buttons = sTargetButtonSetsTriple[s][kind];
    stops = BTLV_SCD_TARGET_STOPS_TRIPLE[s][kind];
    back = TRIPLE_BACK;
  } else {
    const u32 s = side < 2 ? side : 0;
    buttons = sTargetButtonSetsDouble[s][kind];
    stops = BTLV_SCD_TARGET_STOPS_DOUBLE[s][kind];
    back = DOUBLE_BACK;
  }
  const s32 b = Poll(scd, buttons, stops);
  if (b < 0) return FALSE;
  const u32 index = LowWord((u32)b);
  if (index == back) {
    // Back also ends the selection with TRUE, so this flag is what sets it apart from a choice.
    // The action keeps its move.
    scd->targetChosen = 0;
    return TRUE;
  }
  u32 pos = TARGET_NONE;
  // A panel that is not among the possible targets is ignored and the page stays open.
  if (!TargetPos(scd, index, &pos)) return FALSE;
  // Stores the move read back from the action together with the chosen position, completing what
  // the move page began.
  if (scd->action) BattleAction_SetFightParam(scd->action, ActionMove(scd->action), pos);
  scd->targetChosen = 1;
  return TRUE;
}

}  // namespace

// ---------------------------------------------------------------- creation

BtlvScd *BtlvScd_Create(BtlvCore *core, BtlMainWork *work, VoskCon *container, QJL_Font *font, BattleClient *client,
                        BOOL comm, HeapID heap) {
  BtlvScd *scd = (BtlvScd *)QJL_HeapAlloc(heap, sizeof(BtlvScd), TRUE);
  scd->core = core;
  scd->main = work;
  scd->container = container;
  scd->font = font;
  scd->client = client;
  scd->commFlag = comm ? 1 : 0;
  scd->heap = heap;
  if (client && container) scd->ownParty = GetClientParty(container, client->clientId);
  if (client) {
    scd->audienceSize = (u8)BattleClient_GetAudienceSize(client);
    scd->audienceMask = BattleClient_GetAudienceMask(client);
  }
  if (work) {
    scd->skipDisabled = IsStudioSkipDisabled(work) ? 1 : 0;
    // The key cursor setting is taken from the game data here and written back by BtlvScd_Delete,
    // so it lasts from one battle to the next.
    if (GameData *gd = GetGameData(work)) scd->keyCursorFlag = (u8)GameData_GetBattleKeyCursor(gd);
  }
  scd->text = QJL_StrBufCreate(TEXT_CHARS, heap);
  scd->printQueue = PrintQueue_CreateDefault(heap);
  ClearProcs(scd);
  return scd;
}

// Does nothing if the input exists already, so a repeated call cannot replace it. The audience and
// skip values used here were collected by BtlvScd_Create.
void BtlvScd_CreateInput(BtlvScd *scd) {
  if (scd->input || !scd->main) return;
  BtlMainWork *m = scd->main;
  scd->input = BtlvInput_CreateForBattle(GetGameData(m), (s32)Style(scd), (s32)BtlSetup_GetBattleType(m),
                                         BtlvEffect_GetPaletteFade(), scd->font, &scd->keyCursorFlag, scd->commFlag,
                                         (u8)GetMultiMode(m), (u8)GetStudioMode(m), scd->audienceSize,
                                         scd->audienceMask, scd->skipDisabled, scd->heap);
  QJL_BGSysSetBGEnabledB(SUB_PLANE_OBJ, 1);
}

// Accepts null. The cursor setting is saved first, while the driver's copy still exists, and the
// input, which was given a pointer into the driver, goes before the driver's own memory.
void BtlvScd_Delete(BtlvScd *scd) {
  if (!scd) return;
  if (scd->main)
    if (GameData *gd = GetGameData(scd->main)) GameData_SetBattleKeyCursor(gd, scd->keyCursorFlag);
  PrintQueue_Free(scd->printQueue);
  QJL_StrBufFree(scd->text);
  BtlvInput_Delete(scd->input);
  QJL_HeapFree(scd);
}

// ---------------------------------------------------------------- screen control

void BtlvScd_StartFadeOut(BtlvScd *scd, BOOL mode) {
  if (scd->input) BtlvInput_StartPaletteFade(scd->input, mode);
}
void BtlvScd_StartFadeIn(BtlvScd *scd) {
  if (scd->input) BtlvInput_StartFadeInWithGraphics(scd->input);
}
// Without an input object a fade counts as finished, so a caller waiting for it is not held up.
BOOL BtlvScd_IsFadeDone(BtlvScd *scd) { return !scd->input || !BtlvInput_IsFading(scd->input); }
void BtlvScd_OnFadeOutDone(BtlvScd *) {}
void BtlvScd_OnFadeInStart(BtlvScd *) {}
void BtlvScd_ResetScreen(BtlvScd *scd) { ToStandby(scd); }
void BtlvScd_ResetScreenIfShown(BtlvScd *scd) {
  // Leaves a screen already in standby alone, so the change to standby is not started a second
  // time.
  if (scd->input && BtlvInput_GetScreen(scd->input) != (s32)BTLVIN_SCREEN_STANDBY) ToStandby(scd);
}
// Tells only whether the input is still busy with the page; a selection may be open and waiting
// for the player while this is TRUE.
BOOL BtlvScd_IsIdle(BtlvScd *scd) { return !InputBusy(scd); }
void BtlvScd_CancelProcs(BtlvScd *scd) { ClearProcs(scd); }
u8 *BtlvScd_GetKeyCursorFlag(BtlvScd *scd) { return &scd->keyCursorFlag; }

// ---------------------------------------------------------------- selections

void BtlvScd_StartCommandSelect(BtlvScd *scd, BattleVren *vren, u32 backFlag, u32 shooterEnergy, u32 *action) {
  scd->creature = vren;
  scd->backFlag = backFlag ? 1 : 0;
  scd->shooterEnergy = (u8)shooterEnergy;
  scd->action = action;
  // Cleared so that the result of the previous selection cannot be taken for an answer to this
  // one.
  scd->commandResult = BTLV_SCD_NONE;
  PushProc(scd, CommandInit, CommandMain);
}

void BtlvScd_StartCommandDemo(BtlvScd *scd, BattleVren *vren, u32 backFlag, u32 *action) {
  scd->creature = vren;
  scd->backFlag = backFlag ? 1 : 0;
  scd->action = action;
  scd->commandResult = BTLV_SCD_NONE;
  // Shows the same page as the real command selection, but with the finger demo as its main step
  // in place of the player's input.
  PushProc(scd, CommandInit, FingerDemoMain);
}

void BtlvScd_StartMoveSelect(BtlvScd *scd, BattleVren *vren, u32 *action) {
  scd->creature = vren;
  scd->action = action;
  // Remembers which page's main step to go back to, should the player leave the target page; the
  // rotation selection stores its own.
  scd->resumeMain = MoveMain;
  PushProc(scd, MoveInit, MoveMain);
}

void BtlvScd_StartMoveDemo(BtlvScd *scd, BattleVren *vren, u32 *action) {
  scd->creature = vren;
  scd->action = action;
  scd->commandResult = BTLV_SCD_NONE;
  PushProc(scd, MoveInit, FingerDemoMain);
}

void BtlvScd_StartRotationSelect(BtlvScd *scd, BattleParty *party, u32 *action) {
  scd->rotation = party;
  // The first party slot stands as the creature asked until the wheel is turned. RotationMain
  // looks up the creature in front for itself.
  scd->creature = party ? BattleParty_GetVren(party, 0) : nullptr;
  scd->action = action;
  if (action) BattleAction_SetNull(action);
  scd->resumeMain = RotationMain;
  PushProc(scd, RotationInit, RotationMain);
}

// Reopens the last move or rotation selection without its init, so the first poll goes straight to
// reading buttons. It relies on the creature, action and party that the earlier selection left in
// the driver.
void BtlvScd_ResumeMoveSelect(BtlvScd *scd) { PushProc(scd, nullptr, scd->resumeMain); }

void BtlvScd_StartTargetSelect(BtlvScd *scd, BattleVren *vren, u32 *action) {
  scd->creature = vren;
  scd->action = action;
  PushProc(scd, TargetInit, TargetMain);
}

// Asking for the result is also what drives the selection: each call runs one step. Calling this
// and BtlvScd_IsDone in the same frame would advance it twice. While a selection is open the
// answer is BTLV_SCD_NONE.
u32 BtlvScd_GetCommandResult(BtlvScd *scd) { return RunProcs(scd) ? scd->commandResult : BTLV_SCD_NONE; }
BOOL BtlvScd_IsDone(BtlvScd *scd) { return RunProcs(scd); }
BOOL BtlvScd_IsTargetSelectDone(BtlvScd *scd) { return RunProcs(scd); }
// Meaningful once BtlvScd_IsTargetSelectDone has returned TRUE; FALSE then means that the player
// pressed Back.
BOOL BtlvScd_IsTargetChosen(BtlvScd *scd) { return scd->targetChosen; }

// ---------------------------------------------------------------- other pages

void BtlvScd_ShowYesNo(BtlvScd *scd, BtlvYesNoWork *question) {
  BtlvInputYesNoParams p{question->labels[0], question->labels[1], question->canCancel};
  SetScreen(scd, BTLVIN_SCREEN_YESNO, &p);
  scd->yesNoStep = 0;
}

// Step 0 takes the answer and starts closing the page; step 1 waits for the closing to end before
// reporting. The answer is the button's index, written only on the call that returns TRUE.
BOOL BtlvScd_PollYesNo(BtlvScd *scd, u8 *answer) {
  if (scd->yesNoStep == 0) {
    const s32 b = Poll(scd, &sYesNoButtons, sYesNoStops);
    if (b < 0) return FALSE;
    scd->yesNoResult = LowWord((u32)b);
    // Changes the screen alone and leaves the gauge and idle effects running, unlike ToStandby.
    SetScreen(scd, BTLVIN_SCREEN_STANDBY, nullptr);
    scd->yesNoStep = 1;
    return FALSE;
  }
  if (InputBusy(scd)) return FALSE;
  if (answer) *answer = (u8)scd->yesNoResult;
  return TRUE;
}

// The caller's record holds nothing the page could read: the page shows the
// own party's three rotation slots instead, so the player turns the wheel to
// the creature that goes to the front and confirms it there.
void BtlvScd_ShowRotationScreen(BtlvScd *scd, void *) {
  BtlvInputRotationParams p;
  // Replaces the rotation party of any earlier selection, as FillRotationPage reads it from the
  // driver.
  scd->rotation = scd->ownParty;
  FillRotationPage(scd, &p);
  SetScreen(scd, BTLVIN_SCREEN_ROTATION, &p);
}

// The rotate buttons turn the page in place; any other button confirms the
// creature in front, whose rotation code is the answer. Back has nothing to
// go back to here, so the page keeps waiting.
BOOL BtlvScd_PollRotationInput(BtlvScd *scd, u8 *out) {
  u32 code = 0, button = 0;
  if (!scd->input || !BtlvInput_MoveScreenMain(scd->input, &code, &button)) return FALSE;
  if (LowWord(button) == ROTATION_BACK) return FALSE;
  // The same rule as in RotationMain, so the answer is never 0.
  if (code == 0) code = 1;
  if (out) *out = (u8)code;
  return TRUE;
}

void BtlvScd_HideRotationScreen(BtlvScd *scd) { ToStandby(scd); }

void BtlvScd_ShowRecorderScreen(BtlvScd *scd, BtlvRecorderParam *recorder) {
  BtlvInputRecorderParams p{recorder->chapter, recorder->chapterShown, recorder->chapterCount, recorder->messageKind};
  SetScreen(scd, BTLVIN_SCREEN_RECORDER, &p);
}

// Gives -1 while nothing is pressed, otherwise the button's index with the L flag removed. It
// takes no step of its own, and the page stays up after a button.
s32 BtlvScd_CheckRecorderInput(BtlvScd *scd) {
  const s32 b = Poll(scd, &sRecorderButtons, sRecorderStops);
  return b < 0 ? -1 : (s32)LowWord((u32)b);
}

void BtlvScd_ForceQuitInput(BtlvScd *scd) {
  // Starts the shutdown at step 0. A second request while one is running is ignored, so asking
  // every frame does not set it back.
  if (!(scd->forceQuit & FORCE_QUIT)) scd->forceQuit = FORCE_QUIT;
}

// Has to be called repeatedly until it returns TRUE. The byte goes 0x80, 0x81, 0x82, 0x83 and ends
// at 0x03, so it takes at least four calls. The selection stack is not touched here;
// BtlvScd_CancelProcs empties it.
BOOL BtlvScd_IsForceQuitInputDone(BtlvScd *scd) {
  switch (scd->forceQuit & 0x7F) {
  case 0:
    // Lets a page change already under way finish before the standby screen is requested.
    if (!InputBusy(scd)) scd->forceQuit = (u8)((scd->forceQuit & FORCE_QUIT) | 1);
    return FALSE;
  case 1:
    ToStandby(scd);
    scd->forceQuit = (u8)((scd->forceQuit & FORCE_QUIT) | 2);
    return FALSE;
  case 2:
    // Waits for the standby change itself, so the caller is told only when the screen has come to
    // rest.
    if (!InputBusy(scd)) scd->forceQuit = (u8)((scd->forceQuit & FORCE_QUIT) | 3);
    return FALSE;
  default:
    // Clears the request bit but keeps step 3: further calls go on returning TRUE, and a new
    // request can start again from step 0.
    scd->forceQuit &= (u8)~FORCE_QUIT;
    return TRUE;
  }
}

void BtlvScd_SetTypeIconVisible(BtlvScd *scd, BOOL visible, u32 index, u32 animation) {
  if (scd->input) BtlvInput_SetTypeIconVisible(scd->input, visible, index, animation);
}
void BtlvScd_StartTypeIconAnim(BtlvScd *scd, u32 index) {
  if (scd->input) BtlvInput_StartTypeIconAnim(scd->input, index);
}
// Without an input object there are no type icons to report, so the mask is 0.
u32 BtlvScd_GetTypeMask(BtlvScd *scd) { return scd->input ? BtlvInput_GetTypeMask(scd->input) : 0; }

}  // namespace QZ_NS
