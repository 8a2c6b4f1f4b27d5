// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The widgets of the connection window that the controller drives. The
// desktop implements them; tests use fakes.
#include <string>

class ConnectionControls {
public:
    virtual ~ConnectionControls() = default;
    // The open/close button: its title says what it does next.
    virtual void setOpenCloseButtonTitle(const std::string& title) = 0;
    // The one-line field whose text the send action sends.
    virtual std::string sendFieldText() = 0;
    // The received-data view, emptied whenever a port is opened.
    virtual void clearReceivedDataView() = 0;
    // The status line under the port list: what went wrong with the port
    // last, in words for the user; empty when nothing did.
    virtual void setStatusText(const std::string& text) = 0;
};
