// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the user is told, in German, when a port cannot be opened, fails while
// open or goes away: the connection window's status line shows Text, a
// desktop notification Title and Text.
#include "serial/device/PortHolders.h"

#include <optional>
#include <string>
#include <vector>

struct PortProblem {
    std::string Title;
    std::string Text;
    bool operator==(const PortProblem&) const = default;
};

// What the system knows about a failed open of Path with errno Code.
struct OpenFailureFacts {
    int Code = 0;
    std::string Path;
    std::vector<TamPortHolder> Holders;  // for a busy device: who holds it
    std::string AccessGroup;             // the group that may use the device
};
PortProblem OpenFailure(const OpenFailureFacts& facts);

// An error of an open port, for the status line; nullopt for what needs no
// word there: a device without modem lines is normal, and a device that is
// gone is reported by its removal.
std::optional<std::string> OpenPortErrorText(int code, const std::string& path);

// The open connection ended because the device went away or hung up.
PortProblem ConnectionLost(const std::string& name, const std::string& path);
// The selected port, not connected, went away.
std::string SelectedPortGone(const std::string& name, const std::string& path);
