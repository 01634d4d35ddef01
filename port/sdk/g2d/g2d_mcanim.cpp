// Multi-cell animations: a controller over multi-cells whose nodes are cell
// animations, each node owning one or sharing one by number.
#include "g2d/g2d_anim.h"

// Plays an animation whose frames pick multi-cells, while the nodes of the picked multi-cell run
// cell animations of their own. The caller's work area holds either a node and a cell animation
// per node, or shared records that nodes name by number. An init call comes first and leaves the
// current multi-cell null, so walks over it do nothing until a sequence is set. A tick then either
// advances the running cell animations or, when the controller reports a change, sets them up
// again from the new multi-cell. The elapsed total kept across changes lets nodes of play mode 1
// continue in time.
u16 QVSi_G2dApplyAnimElement(const G2dAnimController *ctrl, G2dSRTControl *control);

namespace {

G2dNode *Nodes(const G2dMultiCellInstance *in) { return (G2dNode *)in->pCellAnimInstasnces; }
G2dMCCellAnimation *Shared(const G2dMultiCellInstance *in) { return (G2dMCCellAnimation *)in->pCellAnimInstasnces; }

// The shared record a node names, or null when the work area has none of that
// number.
G2dMCCellAnimation *SharedOf(const G2dMultiCellInstance *in, const G2dMultiCellHierarchyData *node) {
  // An attribute of 0x0201 names record 2 and has play mode 1.
  u16 i = QVSi_G2dGetMC2NodeCellAinmIdx(node);
  return i < in->numSharedCellAnim ? &Shared(in)[i] : nullptr;
}

// Every cell animation of the current multi-cell.
template <class F>
void ForEachCellAnim(G2dMultiCellInstance *in, F f) {
  const G2dMultiCellData *mc = in->pCurrentMultiCell;
  if (!mc) return;
  if (in->mcType == G2D_MCTYPE_SHARE_CELLANIM) {
    for (u16 i = 0; i < mc->numCellAnim && i < in->numSharedCellAnim; i++) f(&Shared(in)[i].cellAnim);
  } else {
    // The node count is not checked against the work area here, which must hold the largest
    // multi-cell of the bank.
    for (u16 i = 0; i < mc->numNodes; i++) f(Nodes(in)[i].pCellAnim);
  }
}

// An unknown sequence number leaves the animation as it was. Play mode 1 winds the fresh sequence
// forward by the offset; other modes start it at its beginning.
void SetFromNode(G2dCellAnimation *a, const G2dAnimBank *bank, const G2dMultiCellHierarchyData *node, u16 offset) {
  const G2dAnimSequence *s = QVS_G2dGetAnimSequenceByIdx(bank, node->animSequenceIdx);
  if (!s) return;
  QVS_G2dSetCellAnimationSequence(a, s);
  a->animCtrl.bActive = TRUE;
  if (QVSi_G2dGetMultiCellNodePlayMode(node) != 1) return;
  u32 total = QVS_G2dCalcAnimSequenceTotalVideoFrames(s);
  u32 n;
  // With a total of 30 and an offset of 70, a looping sequence goes to 10 and any other stops at
  // 30.
  if (QVSi_G2dIsAnimCtrlLoopAnim(&a->animCtrl)) n = total ? offset % total : 0;  // a 0-frame loop stays put
  else n = offset < total ? offset : total;
  // The tick takes fixed point with 12 fraction bits, so one video frame is 4096.
  QVS_G2dTickCellAnimation(a, (FX_fx32)(n * 4096));
}

void SetInstance(G2dMultiCellInstance *in, const G2dMultiCellData *mc, u16 offset) {
  in->pCurrentMultiCell = mc;
  if (!mc) return;
  if (in->mcType == G2D_MCTYPE_SHARE_CELLANIM) {
    // The flags are cleared so that the first node naming a record sets it up; later nodes with
    // the same number find it done and share it as it is.
    for (u16 i = 0; i < mc->numCellAnim && i < in->numSharedCellAnim; i++) Shared(in)[i].bInited = FALSE;
    for (u16 i = 0; i < mc->numNodes; i++) {
      const G2dMultiCellHierarchyData *node = &mc->pHierDataArray[i];
      G2dMCCellAnimation *r = SharedOf(in, node);
      if (!r || r->bInited) continue;
      SetFromNode(&r->cellAnim, in->pAnimDataBank, node, offset);
      r->bInited = TRUE;
    }
  } else {
    for (u16 i = 0; i < mc->numNodes; i++) {
      const G2dMultiCellHierarchyData *node = &mc->pHierDataArray[i];
      G2dNode &n = Nodes(in)[i];
      SetFromNode(n.pCellAnim, in->pAnimDataBank, node, offset);
      n.bVisible = TRUE;
      // Only unshared nodes store their position. With shared records the traversal hands the
      // hierarchy entry, which holds it, to the callback.
      n.srtCtrl.srtData.transX = node->posX;
      n.srtCtrl.srtData.transY = node->posY;
      n.srtCtrl.srtData.flag |= G2D_SRTFLAG_TRANS;
    }
  }
}

void ApplyMC(G2dMultiCellAnimation *m) {
  // A frame of duration 0 is not applied: the multi-cell shown before stays.
  if (m->animCtrl.pActiveCurrent->frames == 0) return;
  u16 idx = QVSi_G2dApplyAnimElement(&m->animCtrl, &m->srtCtrl);
  SetInstance(&m->multiCellInstance, QVS_G2dGetMultiCellDataByIdx(m->pMultiCellDataBank, idx), m->totalVideoFrame);
}

void InitCommon(G2dMultiCellAnimation *m, const G2dMultiCellDataBank *mcBank) {
  QVS_G2dInitAnimCtrl(&m->animCtrl);
  m->pMultiCellDataBank = mcBank;
  QVSi_G2dSrtcInitControl(&m->srtCtrl);
  m->totalVideoFrame = 0;
}

}  // namespace

extern "C" {

u16 QVS_G2dGetMCBankNumNodesRequired(const G2dMultiCellDataBank *bank) {
  u16 n = 0;
  for (u16 i = 0; i < bank->numMultiCellData; i++)
    if (bank->pMultiCellDataArray[i].numNodes > n) n = bank->pMultiCellDataArray[i].numNodes;
  return n;
}
u16 GetMCBankNumCellAnimRequired_(const G2dMultiCellDataBank *bank) {
  u16 n = 0;
  for (u16 i = 0; i < bank->numMultiCellData; i++)
    if (bank->pMultiCellDataArray[i].numCellAnim > n) n = bank->pMultiCellDataArray[i].numCellAnim;
  return n;
}
// The size follows the largest multi-cell, since one is current at a time. For node counts of 3, 5
// and 2, the unshared form needs 5 nodes and 5 cell animations.
u32 QVS_G2dGetMCWorkAreaSize(const G2dMultiCellDataBank *bank, u32 type) {
  if (type == G2D_MCTYPE_SHARE_CELLANIM) return GetMCBankNumCellAnimRequired_(bank) * (u32)sizeof(G2dMCCellAnimation);
  return QVS_G2dGetMCBankNumNodesRequired(bank) * (u32)(sizeof(G2dNode) + sizeof(G2dCellAnimation));
}

void QVS_G2dInitMCAnimationInstance(G2dMultiCellAnimation *mcAnim, void *workArea, const G2dAnimBank *animBank,
                                    const G2dCellDataBank *cellBank, const G2dMultiCellDataBank *mcBank, u32 type) {
  if (type == G2D_MCTYPE_SHARE_CELLANIM) {
    G2dMultiCellInstance &in = mcAnim->multiCellInstance;
    in.pCurrentMultiCell = nullptr;
    in.mcType = G2D_MCTYPE_SHARE_CELLANIM;
    in.pAnimDataBank = animBank;
    in.pCellAnimInstasnces = workArea;
    in.numSharedCellAnim = GetMCBankNumCellAnimRequired_(mcBank);
    const G2dAnimSequence *s0 = QVS_G2dGetAnimSequenceByIdx(animBank, 0);
    for (u32 i = 0; i < in.numSharedCellAnim; i++) {
      G2dMCCellAnimation &r = Shared(&in)[i];
      QVS_G2dInitCellAnimation(&r.cellAnim, s0, cellBank);
      // This mark has no lasting effect, as applying a multi-cell clears it for the records in
      // use.
      r.bInited = TRUE;
    }
    InitCommon(mcAnim, mcBank);
  } else {
    u16 n = QVS_G2dGetMCBankNumNodesRequired(mcBank);
    G2dNode *nodes = (G2dNode *)workArea;
    // The cell animations start right behind the n nodes, the layout that the work area size is
    // computed for.
    QVS_G2dInitMCAnimation(mcAnim, nodes, (G2dCellAnimation *)(nodes + n), n, animBank, cellBank, mcBank);
  }
}

// The count is not stored, so both arrays must hold at least the number of nodes the bank
// requires.
void QVS_G2dInitMCAnimation(G2dMultiCellAnimation *mcAnim, G2dNode *nodes, G2dCellAnimation *cellAnims, u16 count,
                            const G2dAnimBank *animBank, const G2dCellDataBank *cellBank,
                            const G2dMultiCellDataBank *mcBank) {
  G2dMultiCellInstance &in = mcAnim->multiCellInstance;
  in.mcType = G2D_MCTYPE_DONOT_SHARE_CELLANIM;
  in.pCurrentMultiCell = nullptr;
  in.pAnimDataBank = animBank;
  in.pCellAnimInstasnces = nodes;
  in.numSharedCellAnim = 0;
  const G2dAnimSequence *s0 = QVS_G2dGetAnimSequenceByIdx(animBank, 0);
  for (u16 i = 0; i < count; i++) {
    QVSi_G2dInitializeNode(&nodes[i], 1);
    // Initializing the node clears this pointer, so it is set afterwards.
    nodes[i].pCellAnim = &cellAnims[i];
    QVS_G2dInitCellAnimation(&cellAnims[i], s0, cellBank);
  }
  InitCommon(mcAnim, mcBank);
}

void QVS_G2dSetAnimSequenceToMCAnimation(G2dMultiCellAnimation *mcAnim, const G2dAnimSequence *sequence) {
  QVS_G2dBindAnimCtrl(&mcAnim->animCtrl, sequence);
  // The total is cleared before applying, so that play mode 1 nodes of the first multi-cell start
  // at 0.
  mcAnim->totalVideoFrame = 0;
  ApplyMC(mcAnim);
}

void QVS_G2dTickMCAnimation(G2dMultiCellAnimation *mcAnim, FX_fx32 frames) {
  // The duration is read before the tick, which can move the controller to another frame.
  u16 before = mcAnim->animCtrl.pCurrent->frames;
  if (!QVS_G2dTickAnimCtrl(&mcAnim->animCtrl, frames)) {
    QVS_G2dTickMCInstance(&mcAnim->multiCellInstance, frames);
  } else {
    // The total is 16 bits wide and wraps. It must be updated before applying, which passes it on
    // as the nodes' offset.
    mcAnim->totalVideoFrame = (u16)(mcAnim->totalVideoFrame + before);
    ApplyMC(mcAnim);
  }
}

void QVS_G2dTickMCInstance(G2dMultiCellInstance *instance, FX_fx32 frames) {
  ForEachCellAnim(instance, [&](G2dCellAnimation *a) { QVS_G2dTickCellAnimation(a, frames); });
}

// The elapsed total is kept, so play mode 1 nodes are still wound forward by it after the jump.
void QVS_G2dSetMCAnimationCurrentFrame(G2dMultiCellAnimation *mcAnim, u16 index) {
  if (QVS_G2dSetAnimCtrlCurrentFrame(&mcAnim->animCtrl, index)) ApplyMC(mcAnim);
}

void QVS_G2dSetMCAnimationSpeed(G2dMultiCellAnimation *mcAnim, FX_fx32 speed) {
  mcAnim->animCtrl.speed = speed;
  // This reaches only the cell animations the current multi-cell uses.
  ForEachCellAnim(&mcAnim->multiCellInstance, [&](G2dCellAnimation *a) { QVS_G2dSetCellAnimationSpeed(a, speed); });
}

void QVS_G2dResetMCCellAnimationAll(G2dMultiCellInstance *instance) {
  ForEachCellAnim(instance, [](G2dCellAnimation *a) { QVS_G2dSetCellAnimationCurrentFrame(a, 0); });
}

void QVS_G2dRestartMCAnimation(G2dMultiCellAnimation *mcAnim) {
  mcAnim->totalVideoFrame = 0;
  QVS_G2dSetAnimSequenceToMCAnimation(mcAnim, mcAnim->animCtrl.pAnimSequence);
  mcAnim->animCtrl.bActive = TRUE;
  // This runs last because setting the sequence can change the current multi-cell, and with it the
  // animations to restart.
  ForEachCellAnim(&mcAnim->multiCellInstance, [](G2dCellAnimation *a) { QVS_G2dRestartCellAnimation(a); });
}

// The callback ends the walk by returning zero. A node whose shared record does not exist is
// skipped, but the index passed on still counts it.
void QVS_G2dTraverseMCNodes(const G2dMultiCellInstance *instance, G2dMCNodeFunc function, uintptr_t param) {
  const G2dMultiCellData *mc = instance->pCurrentMultiCell;
  if (!mc) return;
  for (u16 i = 0; i < mc->numNodes; i++) {
    const G2dMultiCellHierarchyData *node = &mc->pHierDataArray[i];
    G2dCellAnimation *a;
    if (instance->mcType == G2D_MCTYPE_SHARE_CELLANIM) {
      G2dMCCellAnimation *r = SharedOf(instance, node);
      if (!r) continue;
      a = &r->cellAnim;
    } else {
      a = Nodes(instance)[i].pCellAnim;
    }
    if (!function(param, node, a, i)) break;
  }
}

u16 QVSi_G2dGetMultiCellNodePlayMode(const G2dMultiCellHierarchyData *entry) { return entry->nodeAttr & 0xF; }
u16 QVSi_G2dGetMC2NodeCellAinmIdx(const G2dMultiCellHierarchyData *entry) { return (entry->nodeAttr >> 8) & 0xFF; }

void QVSi_G2dInitializeNode(G2dNode *node, u32 type) {
  node->pCellAnim = nullptr;
  node->type = type;
  node->bVisible = TRUE;
  QVSi_G2dSrtcInitControl(&node->srtCtrl);
}

}  // extern "C"
