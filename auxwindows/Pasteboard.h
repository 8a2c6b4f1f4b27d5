// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pasteboard window (window 8) shows the pasteboard's plain text each
// time it is shown (t_WindowVisible), an empty text when it holds none.

// Empties the window's text view at start-up (any thread; the work runs on
// the main thread). The view's font and its lack of automatic substitutions
// are the desktop's to set when it builds the view.
void pb_PreparePasteboardTextView();
