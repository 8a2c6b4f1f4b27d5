// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// User notifications through the freedesktop notification service on the
// session bus. Without a bus or a service the text is logged and nothing else.
#include <cstdint>
#include <string>

namespace zel::qt {

class Notifier {
public:
    uint32_t notify(const std::string& title, const std::string& text);
    void remove(uint32_t id);
};

}  // namespace zel::qt
