#include "gx/g3_dl.h"

#include <cstdint>

void G3_BeginMakeDL(GXDLInfo *info, void *buffer, u32 length) {
  info->curr_cmd = (u8 *)buffer;
  info->curr_param = (u32 *)buffer + 1;
  info->bottom = (u32 *)buffer;
  info->length = length;
  info->param0_cmd_flg = FALSE;
}

// Closes a partly used command word: its other opcode bytes become no-ops,
// an owed zero parameter is written, and the current command moves past the
// parameters. Tells whether there was such a word.
static bool CloseCommandWord(GXDLInfo *info) {
  if (!((uintptr_t)info->curr_cmd & 3)) return false;
  while ((uintptr_t)info->curr_cmd & 3) *info->curr_cmd++ = 0;
  if (info->param0_cmd_flg) {
    *info->curr_param++ = 0;
    info->param0_cmd_flg = FALSE;
  }
  info->curr_cmd = (u8 *)info->curr_param;
  return true;
}

u32 G3_EndMakeDL(GXDLInfo *info) {
  if (info->curr_cmd == (u8 *)info->bottom) return 0;
  CloseCommandWord(info);
  return (u32)(info->curr_cmd - (u8 *)info->bottom);
}

static void PackedTexMtx(GXDLInfo *info, const MTX_Mtx44 *m, u32 shiftedFrom, u32 shiftedTo) {
  if (CloseCommandWord(info)) info->curr_param = (u32 *)info->curr_cmd + 1;
  info->curr_cmd[0] = 0x10;
  info->curr_cmd[1] = 0x16;
  info->curr_param[0] = 3;
  G3i_DLTexMtx(info->curr_param + 1, m, shiftedFrom, shiftedTo);
}

void G3CS_LoadTexMtxTexCoord(GXDLInfo *info, const MTX_Mtx44 *m) { PackedTexMtx(info, m, 8, 16); }
void G3CS_LoadTexMtxEnv(GXDLInfo *info, const MTX_Mtx44 *m) { PackedTexMtx(info, m, 0, 12); }

void G3C_LoadTexMtxTexCoord(GXDLInfo *info, const MTX_Mtx44 *m) {
  G3CS_LoadTexMtxTexCoord(info, m);
  info->curr_cmd += 2;
  info->curr_param += 17;
}

void G3C_LoadTexMtxEnv(GXDLInfo *info, const MTX_Mtx44 *m) {
  G3CS_LoadTexMtxEnv(info, m);
  info->curr_cmd += 2;
  info->curr_param += 17;
}
