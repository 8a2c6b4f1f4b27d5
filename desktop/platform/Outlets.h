// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The interface objects the rest of the system reaches by name. The
// application delegate holds them; the interface builder fills them in.
class QWidget;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class View00;
class View01;
class View02;
class View03;
class View04;
class View05;
class View06;
class View07;

namespace zel::qt {
class DesktopWindow;

struct Outlets {
    View00* t_View00 = nullptr;
    View01* t_View01 = nullptr;
    View02* t_View02 = nullptr;
    View03* t_View03 = nullptr;
    View04* t_View04 = nullptr;
    View05* t_View05 = nullptr;
    View06* t_View06 = nullptr;
    View07* t_View07 = nullptr;
    DesktopWindow* VirtualPrinterWindow = nullptr;
    QFrame* VirtualPrinterScrollView = nullptr;
    QPlainTextEdit* VirtualPrinterTextView = nullptr;
    QLineEdit* VirtualPrinterRuler = nullptr;
    DesktopWindow* SystemConsoleWindow = nullptr;
    QFrame* SystemConsoleScrollView = nullptr;
    QPlainTextEdit* SystemConsoleTextView = nullptr;
    QLineEdit* SystemConsoleRuler = nullptr;
    DesktopWindow* PasteboardWindow = nullptr;
    QFrame* PasteboardScrollView = nullptr;
    QPlainTextEdit* PasteboardTextView = nullptr;
    DesktopWindow* MainWindow = nullptr;
    DesktopWindow* PreferencesWindow = nullptr;
};

}  // namespace zel::qt
