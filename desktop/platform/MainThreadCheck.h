// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Debug builds stop at once when a widget-touching method runs off the GUI thread.
#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <cstdlib>

#ifndef NDEBUG
// Compares the calling thread with the one that owns the application object and aborts on a
// mismatch, after printing the caller's name from __func__. Before an application object exists
// the test is skipped. The do/while wrapper makes the macro a single statement that takes its own
// semicolon.
#define ZEL_ASSERT_MAIN_THREAD()                                                                                       \
    do {                                                                                                               \
        if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread()) {      \
            std::fprintf(stderr, "%s: called off the main thread\n", static_cast<const char*>(__func__));              \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (0)
#else
// With NDEBUG defined nothing is tested, but the macro stays one statement, so code around it
// parses the same in both builds.
#define ZEL_ASSERT_MAIN_THREAD()                                                                                       \
    do {                                                                                                               \
    } while (0)
#endif
