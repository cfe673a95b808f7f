// Any bytes as a modem's replies during a call: the input is cut at each 0xFF into the
// replies to the program's successive writes (the detection, the initialisation string,
// the dialling), each coming shortly after its command. Whatever the modem says, the call
// ends with one of the known results, the port open only when the call is up, and no wait
// lasts for ever; the hang-up that follows always closes the port. The modem is the tests'
// scripted port on a virtual clock.
#include "fuzz_support.h"
#include "link/gsm_modem.h"
#include "link/scripted_probe.h"

#include <string>
#include <vector>

using namespace talvex;
using namespace talvex::testing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> replies(1);
    for (char c : fuzzing::text(data, size)) {
        if (static_cast<unsigned char>(c) == 0xFF)
            replies.emplace_back();
        else
            replies.back() += c;
    }
    VirtualClock clock;
    ScriptedProbe port(clock);
    size_t next = 0;
    port.onWrite = [&](const std::string&) {
        if (next < replies.size())
            port.reply(replies[next++], milliseconds(20), milliseconds(1));
    };
    port.setName("/dev/ttyFUZZ");
    ProbeLink link(port, clock);
    GsmModem modem(link);
    std::string initString = "AT&FE0";
    const Micros start = clock.time;
    const int result = modem.ConnexionModem(initString, "0123456789");
    if (result < ModemConnected || result > ModemCancelled)
        __builtin_trap();
    if (port.open != (result == ModemConnected))
        __builtin_trap();
    if (result == ModemConnected) {
        modem.DeconnexionModem();
        if (port.open)
            __builtin_trap();
    }
    // Every wait of a call is bounded: a few minutes of virtual time at the very most.
    if (clock.time - start > std::chrono::minutes(10))
        __builtin_trap();
    return 0;
}
