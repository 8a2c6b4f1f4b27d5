// SPDX-License-Identifier: GPL-3.0-or-later
#include "auxwindows/Pasteboard.h"

#include "platform/MainThread.h"

void pb_PreparePasteboardTextView() {
    zel::onMain([] {
        zel::Platform& p = zel::platform();
        // The check runs on the main thread with the change; without a text view nothing happens
        // or is logged.
        if (!p.hasTextView(zel::kPasteboardWindow)) return;
        p.setText(zel::kPasteboardWindow, "");
        p.redrawTextView(zel::kPasteboardWindow);
    });
}
