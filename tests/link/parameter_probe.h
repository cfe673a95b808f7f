// A scripted probe that takes its parameters as a real one does, for the tests of the clock,
// the parameter write and the initialisation: it echoes every byte of a frame, answers "SH"
// and each frame, keeps what is written and returns it at the next "RH" (raw bytes as
// decimal text), sets its period ("SP") and clock ("SD", "ST"), sends its 15 "E" marks
// while it erases its memory ("SM") and starts ("SB"). A transcript records every write and
// every read of the link, each read marked as waited for (after the input count reached
// it) or direct.
#pragma once

#include "data/standard_header.h"
#include "link/probe_exchange.h"
#include "link/scripted_probe.h"
#include "support/test_support.h"
#include "probe-sim/parameters.h"

#include <memory>
#include <string>
#include <vector>

namespace talvex::testing {

class TranscriptProbe : public ScriptedProbe {
public:
    using ScriptedProbe::ScriptedProbe;

    // "> bytes" for a write, "<w n: bytes" for a waiting read, "<d n: bytes" for a direct one.
    std::vector<std::string> transcript;

    void WriteStr(std::string_view bytes) override {
        transcript.push_back("> " + std::string(bytes));
        counted_ = 0;
        ScriptedProbe::WriteStr(bytes);
    }
    std::size_t InputCount() override {
        counted_ = ScriptedProbe::InputCount();
        return counted_;
    }
    std::string ReadStr(std::size_t n) override {
        const bool waited = counted_ >= n && counted_ > 0;
        counted_ = 0;
        const std::string got = ScriptedProbe::ReadStr(n);
        transcript.push_back(std::string(waited ? "<w " : "<d ") + std::to_string(n) + ": " + got);
        return got;
    }

    // The transcript from the first write of `bytes` on (its end when there is none).
    std::vector<std::string> from(const std::string& bytes) const {
        for (size_t i = 0; i < transcript.size(); ++i)
            if (transcript[i] == "> " + bytes)
                return {transcript.begin() + static_cast<long>(i), transcript.end()};
        return {};
    }
    // The same, up to the first later write of `next`.
    std::vector<std::string> between(const std::string& bytes, const std::string& next) const {
        std::vector<std::string> t = from(bytes);
        return {t.begin(), std::find(t.begin(), t.end(), "> " + next)};
    }

private:
    std::size_t counted_ = 0;
};

struct ParameterProbe {
    ProbeHeader stored = example_header("24", 2000);
    // Faults: the entry whose value "RH" returns changed (-1: none), a NAK in the header,
    // no echo of frame bytes, no marks after "SM".
    int differingEntry = -1;
    bool corruptHeader = false;
    bool echo = true;
    bool eraseMarks = true;
    Micros markSpacing = milliseconds(60);

    std::vector<std::string> frames; // the frames received, whole
    std::string period;              // digits received after "SP"
    std::string clockDate, clockTime; // digits received after "SD" and "ST"
    bool erased = false, started = false;

    // Takes over the probe's answers; `behaviour` answers the other commands.
    void attachTo(ScriptedProbe& port, ProbeBehaviour& behaviour) {
        attach(port, behaviour);
        auto others = port.onWrite;
        port.onWrite = [this, &port, &behaviour, others](const std::string& bytes) {
            auto send = [&](const std::string& r, Micros delay) {
                port.reply(r, delay, behaviour.byteTime);
            };
            const Micros latency = behaviour.latency;
            if (inFrames_) {
                if (echo)
                    send(bytes, latency);
                frame_ += bytes;
                if (bytes == ";" && ++separators_ == 2)
                    frameDone(send, latency);
                return;
            }
            if (!awaiting_.empty()) {
                const std::string what = awaiting_;
                awaiting_.clear();
                (what == "SP" ? period : what == "SD" ? clockDate : clockTime) = bytes;
                send("\r\n", latency);
                return;
            }
            if (bytes == "SH") {
                send("SH OK\r\n\r\n", latency);
                probesim::erase_parameters(stored);
                inFrames_ = true;
                lastEntry_ = 0;
            } else if (bytes == "SP" || bytes == "SD" || bytes == "ST") {
                send("\r\n", latency);
                awaiting_ = bytes;
            } else if (bytes == "SM") {
                erased = true;
                send("\r\n", latency);
                if (eraseMarks) {
                    for (int k = 0; k < 15; ++k)
                        send("E", markSpacing);
                    send("OK\r\n", markSpacing);
                }
            } else if (bytes == "SB") {
                started = true;
                send("SB\r\n", latency);
            } else {
                if (bytes == "RH") {
                    ProbeHeader returned = stored;
                    if (differingEntry >= 0)
                        returned.setValue(differingEntry, returned.value(differingEntry) + "9");
                    behaviour.rhReply = header_reply(returned);
                    if (corruptHeader)
                        behaviour.rhReply.insert(60, 1, '\x15');
                }
                others(bytes);
            }
        };
    }

private:
    template <typename Send> void frameDone(Send& send, Micros latency) {
        frames.push_back(frame_);
        const std::string key = frame_.substr(0, frame_.find(';'));
        probesim::store_frame(stored, frame_, lastEntry_);
        frame_.clear();
        separators_ = 0;
        send("\r\n", latency);
        if (key == "PROBE_TYPE") {
            send("OK\r\n\r\n", Micros(0));
            inFrames_ = false;
        }
    }

    bool inFrames_ = false;
    std::string frame_, awaiting_;
    int separators_ = 0;
    int lastEntry_ = 0;
};

// A parameter probe on a virtual clock behind a link, with the hooks of an exchange
// recording the messages.
struct ParameterBench {
    VirtualClock clock;
    TranscriptProbe port{clock};
    ProbeBehaviour behaviour;
    ParameterProbe probe;
    ProbeLink link{port, clock};
    ScratchDir dir;
    fs::path headerFile = dir / "header.tmp";
    std::vector<Notice> notices;
    ExchangeHooks hooks;

    ParameterBench() {
        probe.attachTo(port, behaviour);
        hooks.notify = [this](const Notice& n) { notices.push_back(n); };
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> t;
        for (const Notice& n : notices)
            t.push_back(n.text);
        return t;
    }
};

} // namespace talvex::testing
