#include "z3950/z_retrieval_thread.h"

#include <thread>

#include "app/main_frame.h"
#include "z3950/z_worker.h"

namespace {

class FrameHost final : public ZWorkerHost {
 public:
  explicit FrameHost(CMainFrame& frame) : frame_(frame) {}
  void SetStatusText(const std::string& text) override { frame_.SetStatusText(text); }
  void WorkerFinished() override { frame_.WorkerFinished(); }

 private:
  CMainFrame& frame_;
};

}  // namespace

int ZRetrievalThreadProc(CMainFrame& frame, ZWorkerSettings settings) {
  FrameHost host(frame);
  RunZRetrieval(host, settings);
  return 0;
}

void InstallZ3950Worker(int networkTimeoutSeconds) {
  CMainFrame::SetWorkerStarter([networkTimeoutSeconds](CMainFrame& frame) {
    ZWorkerSettings settings = ZWorkerSettings::FromConfig();
    settings.networkTimeoutSeconds = networkTimeoutSeconds;
    return std::thread([&frame, settings] { ZRetrievalThreadProc(frame, settings); });
  });
}
