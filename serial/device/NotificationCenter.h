// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The process's notification centre: named notifications with a sender and
// optional user info, delivered synchronously on the posting thread to every
// matching observer in the order they registered.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zel {

struct Notification {
    std::string name;
    const void* sender = nullptr;
    std::optional<std::map<std::string, std::any>> userInfo;
};

class NotificationCenter {
public:
    using Observer = std::function<void(const Notification&)>;
    using Token = uint64_t;

    static NotificationCenter& defaultCenter();

    // An empty name matches every name; a null sender matches every sender.
    Token addObserver(const std::string& name, const void* sender, Observer observer);
    void removeObserver(Token token);
    void post(const Notification& notification);

private:
    struct Entry {
        Token token;
        std::string name;
        const void* sender;
        std::shared_ptr<Observer> observer;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    Token nextToken_ = 1;
};

}  // namespace zel
