// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/Replay.h"
#include "platform/Translate.h"

#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Platform.h"
#include "platform/ProgramWake.h"
#include "platform/Time.h"
#include "program/CaptureReader.h"
#include "program/MainProgram.h"
#include "program/StartOptions.h"
#include "render/ScreenText.h"
#include "runtime/windows/VideoMemory.h"
#include "serial/controller/SerialReceiveBuffer.h"
#include "serial/controller/ZelTerminalController.h"
#include "serial/device/ReceiveBacklog.h"

#include <algorithm>
#include <chrono>
#include <fstream>

using zel::program::ReplayResult;

namespace {

constexpr int64_t kPollNs = 1'000'000;
// Giving up when the program makes no progress for this long.
constexpr auto kStall = std::chrono::seconds(60);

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

// Window 0 has its text memory, which needs its font.
bool terminalWindowReady() {
    RuntimeGuard guard;
    return WindowTable[0].Initialized && WindowTable[0].hasText();
}

ReplayResult failed(std::string error) {
    zel::logLine("RunReplay: " + error);
    ReplayResult r;
    r.exitStatus = 1;
    r.error = "zelterminal: " + error;
    return r;
}

}  // namespace

ReplayResult RunReplay(ZelTerminalController& controller, const zel::program::CommandLine& options,
                       const std::function<void(const zel::render::ImageRef&)>& onPicture) {
    CaptureReader capture(options.replayFile);
    if (!capture.error().empty()) return failed(capture.error());
    if (!waitFor(ProgramStarted, [] { return 0; }))
        return failed(zel::translate("Replay", "das Programm ist nicht gestartet"));
    if (!terminalWindowReady()) {
        const std::string folder = zel::onMain([] { return zel::platform().resourceFolder(); });
        return failed(zel::fillIn(
            zel::translate("Replay", "das Terminalfenster kann nicht eingerichtet werden (keine Schrift in „%1“)"),
            {folder}));
    }

    // A port object that is never opened: only its settings and its name count.
    TamSerialPortPtr port;
    zel::runOnMainAndWait([&] {
        port = TamSerialPort::serialPortWithDevice(
            {"replay:" + options.replayFile, "replay:" + options.replayFile, kReplayPortName, ""});
        ApplyPortOptions(*port, options);
        controller.setSerialPort(port);
        controller.serialPortWasOpened(port);
    });

    // Fed as the line would: a chunk at a time, handed to the main thread
    // without waiting for it, and held back by the same backlog that holds a
    // port reader back, so a long capture costs what a flood on the line does.
    zel::serial::ReceiveBacklog& backlog = zel::serial::receiveBacklog();
    for (std::vector<uint8_t> chunk = capture.next(kReplayChunk); !chunk.empty(); chunk = capture.next(kReplayChunk)) {
        if (backlog.paused() &&
            !waitFor([&backlog] { return !backlog.paused(); }, [] { return SerialReceiveBuffer.readPosition(); })) {
            zel::runOnMainAndWait([] {});  // no chunk outlives the replay
            return failed(zel::translate("Replay", "das Programm hat die Aufzeichnung nicht ausgegeben"));
        }
        // Counted until decoded, as a port's bytes are.
        backlog.addInFlight(chunk.size());
        zel::runOnMain([&controller, port, chunk = std::move(chunk)] {
            controller.serialPortDidReceiveData(port, chunk);
            zel::serial::receiveBacklog().removeInFlight(chunk.size());
        });
    }
    // The main thread takes its work in order: after this every chunk is decoded.
    zel::runOnMainAndWait([] {});
    if (!capture.error().empty()) return failed(capture.error());

    // Everything taken, then one pass that found nothing: the last print is over.
    const bool taken = waitFor([] { return unprinted() <= 0; }, [] { return SerialReceiveBuffer.readPosition(); });
    const uint64_t idle = ProgramIdlePasses();
    // An idle loop sleeps until there is work: ask it for one more pass.
    zel::ProgramWake().signal();
    const bool printed = taken && waitFor([idle] { return ProgramIdlePasses() > idle; }, [] { return 0; });
    if (!printed) return failed(zel::translate("Replay", "das Programm hat die Aufzeichnung nicht ausgegeben"));

    ReplayResult result;
    result.screenText = zel::render::GetScreenAsShown(0, "\n");
    if (!options.screenTextFile.empty()) {
        std::ofstream out(options.screenTextFile, std::ios::binary | std::ios::trunc);
        out << result.screenText;
        if (!out)
            return failed(zel::fillIn(zel::translate("Replay", "Datei „%1“ kann nicht geschrieben werden"),
                                      {options.screenTextFile}));
    }
    if (onPicture) onPicture(zel::onMain([] { return t_WindowImage(0); }));
    return result;
}
