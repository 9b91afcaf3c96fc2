#pragma once
// Internal to src/engine: the steps of a record write, in order, and a hook called after each one.
// The hook is for fault-injection tests (a process that kills itself at a chosen step); it is null
// otherwise.
namespace tyxo {

enum class WriteStep {
  kMfnHandedOut,     // the next MFN was raised in the header of B.mst
  kVersionAppended,  // the new version is in B.mst
  kMasterFlushed,    // B.mst was flushed (or left for the end of the batch)
  kEntryWritten,     // the cross-reference entry points at the new version
  kDone,             // B.xrf was flushed; the write is about to return
};

using WriteStepHook = void (*)(WriteStep step);
void SetWriteStepHook(WriteStepHook hook);

}  // namespace tyxo
