/*
 * Bridges the link and the user: ExchangeHooks forwards notices, progress and status to optional
 * callbacks, and open_and_identify opens the link and identifies the probe, retrying only while
 * the probe stays silent.
 */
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

// Only headerProgress is set; every other view member stays empty.
DownloadView ExchangeHooks::headerView() const {
    DownloadView view;
    view.headerProgress = progress;
    return view;
}

std::optional<Notice> open_and_identify(ProbeLink& link, const LinkMessages& messages) {
    // Opening failures return at once. Only LinkNoReply is retried, up to retries.attempts() tries
    // in all, so a count of 1 or less gives a single try.
    const int attempts = link.retries.attempts();
    for (int attempt = 1;; ++attempt) {
        try {
            link.openLink();
        } catch (const NoCallError&) {
            return Notice{NoticeKind::Error, NoCallMessage, {}};
        } catch (const EComError& error) {
            return Notice{NoticeKind::Error, PortOpenFailedMessage, error.what()};
        }
        int code = LinkNoReply;
        try {
            code = link.ProbeConnect();
        } catch (const EComError&) {
            code = LinkNoReply;
        }
        if (code == LinkOk)
            return std::nullopt;
        if (code != LinkNoReply || attempt >= attempts)
            return Notice{NoticeKind::Error, messages.text(code), {}};
        // Silence: the probe may be busy measuring, or the line was not yet ready. The link
        // is closed for the pause, as between two commands.
        link.closeLink();
        if (link.retries.announce)
            link.retries.announce(attempt + 1, attempts);
        link.Delay(link.retries.pauseMilliseconds());
    }
}

bool connect_probe(ProbeLink& link, const ExchangeHooks& hooks) {
    const std::optional<Notice> failure = open_and_identify(link, hooks.messages);
    if (failure)
        hooks.tell(failure->kind, failure->text, failure->detail);
    return !failure;
}

} // namespace talvex
