/*
 * Checks a filled search form, turns it into the tagged text of a pending request and adds that to
 * the request store. A refusal carries a message entry and MFN 0, a success entry 0 and the new
 * MFN.
 */
#include "z3950/z_request_compose.h"

#include "db/message_entries.h"
#include "z3950/z_records.h"

std::string ZRequestText(const ZRequestForm& form, const std::string& id, const std::string& composed) {
  std::string text = "<1>" + id + "</1><2>" + composed + "</2><3>" + BuildDisplayText(form.query) + "</3>";
  for (const ZServerRow& server : form.servers)
    text += "<4>^a" + server.host + "^b" + server.port + "^c" + server.database + "^d" + server.name + "</4>";
  return text + "<5>" + ZSafeText(form.limit) + "</5><6>" + BuildPqfQuery(form.query) + "</6><7>" +
         zstatus::kPending + "</7>";
}

ZSubmitOutcome SubmitZRequest(CRecordStore& requests, const ZRequestForm& form) {
  const auto& terms = form.query.terms;
  // A third term without a second is refused, because BuildPqfQuery stops at an empty second term.
  if (terms[0].empty() || (terms[1].empty() && !terms[2].empty())) return {msg::kZTermsMissing, 0};
  if (form.servers.empty()) return {msg::kZNoServerChosen, 0};
  const std::string id = std::to_string(requests.GetLastMfn() + 1);
  const int mfn = requests.AddRecord(ZRequestText(form, id, GetLocalTimeText()), true);
  if (mfn < 1) return {msg::kZRequestNotQueued, 0};
  return {0, mfn};
}
