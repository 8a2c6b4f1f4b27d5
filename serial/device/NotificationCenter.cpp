// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/device/NotificationCenter.h"

#include <algorithm>

namespace zel {

NotificationCenter& NotificationCenter::defaultCenter() {
    // Never destroyed: observers may post or remove themselves during exit.
    static auto* center = new NotificationCenter;
    return *center;
}

NotificationCenter::Token NotificationCenter::addObserver(const std::string& name, const void* sender,
                                                          Observer observer) {
    std::lock_guard lock(mutex_);
    Token token = nextToken_++;
    entries_.push_back({token, name, sender, std::make_shared<Observer>(std::move(observer))});
    return token;
}

void NotificationCenter::removeObserver(Token token) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const Entry& e) { return e.token == token; });
}

void NotificationCenter::post(const Notification& notification) {
    // Called without the lock, so that an observer may add or remove observers.
    std::vector<std::shared_ptr<Observer>> matching;
    {
        std::lock_guard lock(mutex_);
        for (const Entry& e : entries_) {
            if (!e.name.empty() && e.name != notification.name) continue;
            if (e.sender && e.sender != notification.sender) continue;
            matching.push_back(e.observer);
        }
    }
    for (const auto& observer : matching) (*observer)(notification);
}

}  // namespace zel
