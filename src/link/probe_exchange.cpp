#include "link/probe_exchange.h"

namespace talvex {

void ExchangeHooks::tell(NoticeKind kind, const std::string& text, const std::string& detail) const {
    if (notify)
        notify({kind, text, detail});
}

void ExchangeHooks::showProgress(int percent) const {
    if (progress)
        progress(percent);
}

void ExchangeHooks::showStatus(const std::string& text) const {
    if (status)
        status(text);
}

DownloadView ExchangeHooks::headerView() const {
    DownloadView view;
    view.headerProgress = progress;
    return view;
}

int open_and_connect(ProbeLink& link) {
    try {
        link.openLink();
        return link.ProbeConnect();
    } catch (const EComError&) {
        return LinkNoReply;
    }
}

} // namespace talvex
