/*
 * Ties one engine space to an object's lifetime, skipping the release when the handle is not
 * positive.
 */
#include "editor/engine_space.h"

#include "engine/tyxo.h"

EngineSpace::EngineSpace() : space_(TyxoNewSpace(TyxoNewApplication())) {}

EngineSpace::~EngineSpace() {
  if (space_ <= 0) return;
  TyxoSetInvertedFile(space_, "");
  TyxoSetMasterFile(space_, "");
  TyxoDeleteSpace(space_);
}
