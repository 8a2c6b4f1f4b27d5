#pragma once
// A consistent copy of the plain fields of one window record, taken under the
// runtime lock in one go. Readers outside the text runtime (geometry answers,
// the views, event handling) use it instead of copying fields one at a time
// under a lock of their own, and never hold the lock while they use the copy.
#include "platform/Platform.h"
#include "runtime/windows/Color.h"

#include <cstdint>

struct t_WindowSnapshot {
    // The runtime is ready and n is a program window; every field below is
    // the default record's otherwise.
    bool Ready = false;

    bool Initialized = false;
    bool Visible = false;
    bool IgnoreEvents = false;
    bool AutoUpdate = false;
    bool QuickUpdate = false;
    bool ScrollLock = false;
    bool VerticalBlank = true;
    int64_t UpdateStarted = 0;
    int64_t UpdateFinished = 0;
    int64_t UpdateDuration = 0;
    int64_t RefreshRate = 30;
    zel::WindowRef Window = nullptr;
    zel::ViewRef View = nullptr;
    int64_t TitleHeight = 0;
    int64_t BorderWidth = 0;
    int64_t BorderHeight = 0;
    t_RGBColor RGBColorBorder{255, 0, 0, 0};
    int64_t BitDepth = 0;
    int64_t Width = 0;
    int64_t Height = 0;
    bool HasFont = false;   // the record's Font is present
    bool HasText = false;   // the window has a text block
    int64_t TextWidth = 0;
    int64_t TextHeight = 0;
    int64_t TextFirstColumn = 0;
    int64_t TextLastColumn = 0;
    int64_t TextFirstLine = 0;
    int64_t TextLastLine = 0;
    int64_t TextHpos = 0;
    int64_t TextVpos = 0;
    uint8_t TextColor = 0;

    // Ready and initialised: the window can be drawn and sized.
    bool usable() const { return Ready && Initialized; }
};

// The fields of window n's record as they are at one moment. Callable from
// any thread, also with the runtime lock held (it is recursive); it never
// waits for the main thread. Copies no font data or strings, so views may
// take one per frame.
[[nodiscard]] t_WindowSnapshot t_SnapshotWindow(uint8_t n);
