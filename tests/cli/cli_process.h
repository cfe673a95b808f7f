// Helpers of the command-line end-to-end tests: the built programs run as child processes
// with bounded waits, and the probe simulator on a pseudo-terminal.
#pragma once

#include "support/test_support.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace talvex::testing {

using namespace std::chrono_literals;

inline const fs::path BinaryDir = TALVEX2_BINARY_DIR;

// What a command run through the shell gave: its status and both outputs.
struct CliOutput {
    int status = -1;
    std::string out, err;
};

// A text in single quotes for the shell.
inline std::string quoted(const std::string& s) { return "'" + s + "'"; }

// Runs "talvex2-cli COMMAND ARGUMENTS" through the shell (ARGUMENTS quoted by the caller),
// with `home` as its installation folder; both outputs go through files in `scratch`.
inline CliOutput run_cli(const std::string& command, const std::string& arguments,
                         const fs::path& home, const fs::path& scratch) {
    const fs::path out = scratch / "stdout.txt";
    const fs::path err = scratch / "stderr.txt";
    const std::string line = "TALVEX2_HOME=" + quoted(home.string()) + " " +
                             quoted((BinaryDir / "talvex2-cli").string()) + " " + command + " " +
                             arguments + " >" + quoted(out.string()) + " 2>" +
                             quoted(err.string());
    const int raw = std::system(line.c_str());
    CliOutput r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = read_bytes(out);
    r.err = read_bytes(err);
    return r;
}

// Whether this talvex2-cli has the report command: a build without the application's
// windows has none.
inline bool cli_has_report() {
    static const bool has = [] {
        ScratchDir scratch;
        return run_cli("--help", "", scratch.path(), scratch.path()).out.find("\n  report ") !=
               std::string::npos;
    }();
    return has;
}
inline constexpr const char* NoReport =
    "talvex2-cli was built without the application's windows: no report";

// The shell's cap on a command's memory, in MB: the address space in a plain build; under
// AddressSanitizer, whose shadow memory alone reserves terabytes of it, the resident size.
inline std::string memory_cap(int megabytes) {
#if defined(__SANITIZE_ADDRESS__)
    return "export ASAN_OPTIONS=\"$ASAN_OPTIONS:hard_rss_limit_mb=" + std::to_string(megabytes) +
           "\";";
#else
    return "ulimit -v " + std::to_string(megabytes * 1000) + ";";
#endif
}

// A child process with its stdout and stderr on pipes.
class Child {
public:
    Child(const fs::path& program, const std::vector<std::string>& args,
          const std::vector<std::string>& env = {}) {
        int out[2], err[2];
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::dup2(err[1], 2);
            for (const std::string& e : env)
                ::putenv(const_cast<char*>(e.c_str()));
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }
    ~Child() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGTERM);
            wait(5s);
            if (!exited_) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, nullptr, 0);
            }
        }
        ::close(out_);
        ::close(err_);
    }

    // The first line of standard output, or "" after `limit`.
    std::string firstLine(std::chrono::milliseconds limit) {
        std::string line;
        const auto end = std::chrono::steady_clock::now() + limit;
        while (line.find('\n') == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left <= 0ms)
                return "";
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
                continue;
            char c;
            if (::read(out_, &c, 1) != 1)
                return "";
            line += c;
        }
        line.pop_back();
        return line;
    }

    // Waits for the exit (collecting stderr); -1 when it did not end within `limit`.
    int wait(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!exited_) {
            pollfd p{err_, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0) {
                char buffer[4096];
                const ssize_t n = ::read(err_, buffer, sizeof buffer);
                if (n > 0)
                    stderr_.append(buffer, static_cast<size_t>(n));
            }
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                char buffer[4096];
                ssize_t n;
                while ((n = ::read(err_, buffer, sizeof buffer)) > 0)
                    stderr_.append(buffer, static_cast<size_t>(n));
                break;
            }
            if (std::chrono::steady_clock::now() > end)
                return -1;
        }
        return status_;
    }
    const std::string& errors() const { return stderr_; }

    // Sends a signal, as Ctrl-C (SIGINT) or a service stop (SIGTERM) would.
    void signal(int sig) { ::kill(pid_, sig); }

private:
    pid_t pid_ = -1;
    int out_ = -1, err_ = -1;
    bool exited_ = false;
    int status_ = -1;
    std::string stderr_;
};

struct Simulated {
    ScratchDir dir;
    std::unique_ptr<Child> sim;
    std::string port;

    explicit Simulated(std::vector<std::string> args) {
        args.insert(args.begin(), {"--state", (dir / "probe.state").string(), "--reset"});
        sim = std::make_unique<Child>(BinaryDir / "probe-sim", args);
        port = sim->firstLine(10s);
    }
    // Runs talvex2-cli read; the exit status, or -1 when it hung.
    int read(std::vector<std::string> args, std::string* errors = nullptr) {
        args.insert(args.begin(), {"read", "--port", port});
        Child cli(BinaryDir / "talvex2-cli", args, {"TALVEX2_HOME=" + (dir / "home").string()});
        const int status = cli.wait(90s);
        if (errors)
            *errors = cli.errors();
        return status;
    }
};

// A day before today as dd/mm/yy, in local time.
inline std::string today(int daysBack = 0) {
    const std::time_t t = std::time(nullptr) - daysBack * 86400;
    std::tm local{};
    localtime_r(&t, &local);
    char text[16];
    std::strftime(text, sizeof text, "%d/%m/%y", &local);
    return text;
}

} // namespace talvex::testing
