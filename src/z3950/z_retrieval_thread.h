#pragma once
// The Z39.50 worker in the program: the thread function the main frame's timer starts, and the
// installation of its starter.
#include "z3950/z_worker_settings.h"

class CMainFrame;

// The worker thread's function: one run (RunZRetrieval) reporting to the main frame, whose
// status text it sets under the frame's status lock and whose handle of the worker it clears as
// its last act. Returns the thread's exit code, 0.
int ZRetrievalThreadProc(CMainFrame& frame, ZWorkerSettings settings);

// Makes the main frame's timer start ZRetrievalThreadProc on a std::thread, with the settings
// read on the user-interface thread at that moment and the given network timeout. Called once
// from main(); tests pass a shorter timeout.
void InstallZ3950Worker(int networkTimeoutSeconds = kZNetworkTimeoutSeconds);
