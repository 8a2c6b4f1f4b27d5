#include "runtime/windows/WindowSnapshot.h"

#include "runtime/windows/VideoMemory.h"

t_WindowSnapshot t_SnapshotWindow(uint8_t n) {
    t_WindowSnapshot s;
    if (n > 7 || !MemoryReady.load()) return s;
    RuntimeGuard guard;
    const t_Window& w = WindowTable[n];
    s.Ready = true;
    s.Initialized = w.Initialized;
    s.Visible = w.Visible;
    s.IgnoreEvents = w.IgnoreEvents;
    s.AutoUpdate = w.AutoUpdate;
    s.QuickUpdate = w.QuickUpdate;
    s.ScrollLock = w.ScrollLock;
    s.VerticalBlank = w.VerticalBlank;
    s.UpdateStarted = w.UpdateStarted;
    s.UpdateFinished = w.UpdateFinished;
    s.UpdateDuration = w.UpdateDuration;
    s.RefreshRate = w.RefreshRate;
    s.Window = w.Window;
    s.View = w.View;
    s.TitleHeight = w.TitleHeight;
    s.BorderWidth = w.BorderWidth;
    s.BorderHeight = w.BorderHeight;
    s.RGBColorBorder = w.RGBColorBorder;
    s.BitDepth = w.BitDepth;
    s.Width = w.Width;
    s.Height = w.Height;
    s.HasFont = w.Font.present();
    s.HasText = w.hasText();
    s.TextWidth = w.TextWidth;
    s.TextHeight = w.TextHeight;
    s.TextFirstColumn = w.TextFirstColumn;
    s.TextLastColumn = w.TextLastColumn;
    s.TextFirstLine = w.TextFirstLine;
    s.TextLastLine = w.TextLastLine;
    s.TextHpos = w.TextHpos;
    s.TextVpos = w.TextVpos;
    s.TextColor = w.TextColor;
    return s;
}
