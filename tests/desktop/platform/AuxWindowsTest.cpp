// SPDX-License-Identifier: GPL-3.0-or-later
// The pasteboard, printer and console windows and the menu bar on Qt.
#include "support/qt/QtFixture.h"

#include "auxwindows/Printer.h"
#include "runtime/windows/Geometry.h"
#include "runtime/windows/VideoMemory.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>

namespace {

TEST_F(DesktopTest, PasteboardWindowShowsTheClipboardTextWhenShown) {
    launch();
    // The text is set while the window is not yet shown, so it can only get into the view when the
    // window is made visible.
    QApplication::clipboard()->setText(QStringLiteral("Grüße\nzweite Zeile"));
    t_WindowVisible(8, true);
    EXPECT_TRUE(delegate->PasteboardWindow->isVisible());
    EXPECT_EQ(delegate->PasteboardTextView->toPlainText(), QStringLiteral("Grüße\nzweite Zeile"));

    // A snapshot: a later change shows only when the window is shown again.
    QApplication::clipboard()->setText(QStringLiteral("neu"));
    EXPECT_EQ(delegate->PasteboardTextView->toPlainText(), QStringLiteral("Grüße\nzweite Zeile"));
    // The window is visible already. Asking for it again must still read the clipboard anew.
    t_WindowVisible(8, true);
    EXPECT_EQ(delegate->PasteboardTextView->toPlainText(), QStringLiteral("neu"));

    // An image takes the place of the text on the clipboard. The view must then be empty and not
    // keep the old text.
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QApplication::clipboard()->setImage(image);
    t_WindowVisible(8, true);
    EXPECT_EQ(delegate->PasteboardTextView->toPlainText(), QString());
}

TEST_F(DesktopTest, PlatformPasteboardWritesTextAndImages) {
    launch();
    zel::Platform& p = delegate->desktop();
    p.setPasteboardString("Text");
    EXPECT_EQ(p.pasteboardString(), std::optional<std::string>("Text"));
    // Two rows of three pixels, row by row, as 0xAARRGGBB. Pixel (1, 0) is therefore entry 1, and
    // pixel (0, 1) is entry 0 + 1 * 3 = 3.
    const uint32_t pixels[6] = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0, 0xFFD0E0F0, 0xFF000000};
    p.setPasteboardImage(3, 2, pixels);
    const QImage image = QApplication::clipboard()->image().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.pixel(1, 0), 0xFF405060u);
    EXPECT_EQ(image.pixel(0, 1), 0xFFA0B0C0u);
    // With an image on the clipboard there is no string at all, which is not the same as an empty
    // one.
    EXPECT_EQ(p.pasteboardString(), std::nullopt);
}

TEST_F(DesktopTest, TextViewsAppendAtTheEndWithoutBreakingLines) {
    launch();
    zel::Platform& p = delegate->desktop();
    p.setText(9, "erste Zei");
    // The pieces are cut in the middle of a word and of a line. Appending each piece as a
    // paragraph of its own, as appendPlainText() does, would give "erste Zei" a line to itself.
    p.appendText(9, "le\nzweite");
    p.appendText(9, " Zeile");
    EXPECT_EQ(delegate->VirtualPrinterTextView->toPlainText(), QStringLiteral("erste Zeile\nzweite Zeile"));
}

TEST_F(DesktopTest, PrinterInitialisationShowsTheRuler) {
    launch([] { p_InitPrinter(); });
    // The ruler is compared with the text for 160 columns, and the paper below it starts empty.
    EXPECT_EQ(delegate->VirtualPrinterRuler->text().toStdString(), zel::auxwindows::RulerText(160));
    EXPECT_TRUE(delegate->VirtualPrinterTextView->toPlainText().isEmpty());
}

TEST_F(DesktopTest, EveryWindowShowsTheMenuBarAndItsItemsReachTheRuntime) {
    // The runtime has to be up, because the menu item triggered below takes effect through it.
    launch([] { zel::windows::WaitForRuntime(); });
    for (int n = 0; n <= 12; ++n) {
        QMenuBar* bar = windowOf(n)->menuBar();
        ASSERT_NE(bar, nullptr) << n;
        QStringList titles;
        for (QAction* menu : bar->actions()) titles << menu->text();
        EXPECT_EQ(titles, (QStringList{"ZelTerminal", "Ablage", "Bearbeiten", "Fenster"})) << n;
    }
    // "Zwischenablage zeigen" (action 211) from the menu of window 0.
    QAction* show = nullptr;
    // Found by its action number, which does not depend on the text shown.
    for (QAction* a : windowOf(0)->menuBar()->findChildren<QAction*>()) {
        if (a->property("zelTag").toLongLong() == 211) show = a;
    }
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    show->trigger();
    // The choice takes effect in a later turn of the loop, so the window is awaited and not
    // expected at once.
    EXPECT_TRUE(pumpUntil([&] { return delegate->PasteboardWindow->isVisible(); }));
}

}  // namespace
