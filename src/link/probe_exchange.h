// What the clock and parameter commands need around their exchanges with a probe: where
// they report (messages, the editor's progress bar and status line), and opening the link
// with the probe identified.
#pragma once

#include "link/probe_download.h"

#include <functional>
#include <optional>
#include <string>

namespace talvex {

struct ExchangeHooks {
    NoticeSink notify;
    // The parameter editor's progress bar (0 to 100) and status line; may be left empty.
    std::function<void(int percent)> progress;
    std::function<void(const std::string& text)> status;
    LinkMessages messages;
    DownloadLimits limits;

    void tell(NoticeKind kind, const std::string& text, const std::string& detail = {}) const;
    void showProgress(int percent) const;
    void showStatus(const std::string& text) const;
    // The header download reports to the same progress bar.
    DownloadView headerView() const;
};

// Opens the link (over the cable the port; over the modem the idle timer stops) and
// identifies the probe. Nothing when the probe is there; otherwise what to tell the user:
// over the modem without a call NoCallMessage; a port that cannot be opened with the
// system's reason (a missing device, a file that is no port, no permission: "no reply"
// would send the user to check a probe never reached); or the LinkMessages text of a probe
// that does not answer or answers wrongly (a serial error while connecting counts as no
// reply). The link stays open either way: the caller closes it.
std::optional<Notice> open_and_identify(ProbeLink& link, const LinkMessages& messages);

// open_and_identify, telling its failure. False when the probe is not connected.
bool connect_probe(ProbeLink& link, const ExchangeHooks& hooks);

} // namespace talvex
