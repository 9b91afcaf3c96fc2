#include "z3950/z_servers.h"

#include <vector>

#include "app/config.h"
#include "z3950/z_records.h"

std::string ZServerListPath() { return Config().SERVERZ + "server.mst"; }

namespace {

std::string ServerField(CTyxoDatabase& servers, int tag) {
  std::vector<char> buffer(ZServerRecord::kReadLimit + 1, '\0');
  if (servers.GetField(tag, 0, 1, buffer.data(), ZServerRecord::kReadLimit) <= 0) return "";
  return ZSafeText(buffer.data());
}

}  // namespace

std::vector<ZServerRow> ReadZServers(CTyxoDatabase& servers) {
  std::vector<ZServerRow> rows;
  const int last = servers.GetLastMfn();
  for (int mfn = 1; mfn <= last; ++mfn) {
    if (servers.Read(mfn, false) != 0) continue;
    rows.push_back({mfn, ServerField(servers, ZServerRecord::kName), ServerField(servers, ZServerRecord::kDatabase),
                    ServerField(servers, ZServerRecord::kHost), ServerField(servers, ZServerRecord::kPort)});
  }
  return rows;
}
