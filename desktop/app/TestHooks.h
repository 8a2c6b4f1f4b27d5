// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hooks for the end-to-end tests, inert unless their environment variable
// is set. ZEL_TEST_PLUG_DEVICES="/dev/a:/dev/b" replaces the machine's device
// list by one in which these devices are plugged in once the terminal runs,
// so that a test sees the announcements without real hardware.

// Installs the test device list when asked for (before the port manager
// exists); plugTestDevices then plugs its devices in (main thread).
void installTestDevices();
void plugTestDevices();
