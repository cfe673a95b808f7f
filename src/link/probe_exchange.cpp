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

bool connect_probe(ProbeLink& link, const ExchangeHooks& hooks) {
    int code = LinkNoReply;
    try {
        link.openLink();
        code = link.ProbeConnect();
    } catch (const EComError&) {
        code = LinkNoReply;
    }
    if (code != LinkOk)
        hooks.tell(NoticeKind::Error, hooks.messages.text(code));
    return code == LinkOk;
}

} // namespace talvex
