#include "program/Replay.h"

#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/ProgramWake.h"
#include "platform/Time.h"
#include "program/MainProgram.h"
#include "program/StartOptions.h"
#include "render/ScreenText.h"
#include "serial/controller/SerialReceiveBuffer.h"
#include "serial/controller/ZelTerminalController.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

constexpr int64_t kPollNs = 1'000'000;
// Giving up when the program makes no progress for this long.
constexpr auto kStall = std::chrono::seconds(60);

std::optional<std::vector<uint8_t>> readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// Polls until done() holds; false when progress() stood still for kStall.
template <class Done, class Progress>
bool waitFor(Done done, Progress progress) {
    auto last = progress();
    auto since = std::chrono::steady_clock::now();
    while (!done()) {
        zel::sleepNanoseconds(kPollNs);
        const auto now = progress();
        if (now != last) {
            last = now;
            since = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - since > kStall) {
            return false;
        }
    }
    return true;
}

int64_t unprinted() {
    return static_cast<int64_t>(SerialReceiveBuffer.size()) + 1 - SerialReceiveBuffer.readPosition();
}

t_ReplayResult failed(std::string error) {
    zel::logLine("RunReplay: " + error);
    t_ReplayResult r;
    r.exitStatus = 1;
    r.error = "zelterminal: " + error;
    return r;
}

} // namespace

t_ReplayResult RunReplay(ZelTerminalController& controller, const t_CommandLine& options,
                         const std::function<void(const t_ImageRef&)>& onPicture) {
    const auto bytes = readWhole(options.replayFile);
    if (!bytes) return failed("Datei „" + options.replayFile + "“ kann nicht gelesen werden");
    if (!waitFor(ProgramStarted, [] { return 0; })) return failed("das Programm ist nicht gestartet");

    // A port object that is never opened: only its settings and its name count.
    TamSerialPortPtr port;
    zel::runOnMainAndWait([&] {
        port = TamSerialPort::serialPortWithDevice(
            {"replay:" + options.replayFile, "replay:" + options.replayFile, kReplayPortName, ""});
        ApplyPortOptions(*port, options);
        controller.setSerialPort(port);
        controller.serialPortWasOpened(port);
    });

    for (size_t at = 0; at < bytes->size(); at += kReplayChunk) {
        const std::vector<uint8_t> chunk(bytes->begin() + static_cast<std::ptrdiff_t>(at),
                                         bytes->begin() + static_cast<std::ptrdiff_t>(std::min(at + kReplayChunk, bytes->size())));
        zel::runOnMainAndWait([&] { controller.serialPortDidReceiveData(port, chunk); });
    }

    // Everything taken, then one pass that found nothing: the last print is over.
    const bool taken = waitFor([] { return unprinted() <= 0; }, [] { return SerialReceiveBuffer.readPosition(); });
    const uint64_t idle = ProgramIdlePasses();
    // An idle loop sleeps until there is work: ask it for one more pass.
    zel::ProgramWake().signal();
    const bool printed = taken && waitFor([idle] { return ProgramIdlePasses() > idle; }, [] { return 0; });
    if (!printed) return failed("das Programm hat die Aufzeichnung nicht ausgegeben");

    t_ReplayResult result;
    result.screenText = t_GetScreen(0, "\n");
    if (!options.screenTextFile.empty()) {
        std::ofstream out(options.screenTextFile, std::ios::binary | std::ios::trunc);
        out << result.screenText;
        if (!out) return failed("Datei „" + options.screenTextFile + "“ kann nicht geschrieben werden");
    }
    if (onPicture) onPicture(zel::onMain([] { return t_WindowImage(0); }));
    return result;
}
