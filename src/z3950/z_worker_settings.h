#pragma once
// What one run of the Z39.50 worker is given at its start on the user-interface thread, so that
// it reads no setting while it runs.
#include <string>

// The network timeout of the program's connections, in seconds.
inline constexpr int kZNetworkTimeoutSeconds = 30;

struct ZWorkerSettings {
  // PROXY=: the proxy of every connection; none when empty.
  std::string proxy;
  // GIZMOD= was set: the character map is attached to the scratch database.
  bool attachGizmo = false;
  // Every network step (connect, search, record fetch) gives up after this many seconds.
  int networkTimeoutSeconds = kZNetworkTimeoutSeconds;
  // A wait for a locked request or a busy database gives up after about this long. A stop is
  // seen between tries, so closing the program waits at most about this bound plus one network
  // timeout for the worker.
  int waitBoundMillis = 5000;
  // The pause between two tries of a wait.
  int retryPauseMillis = 20;

  // From the program's settings (PROXY=, GIZMOD=), with the default bounds.
  static ZWorkerSettings FromConfig();
};
