// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The receiving side of the hand-off (HandOff.h): a local server per user
// that takes the paths a second process sends and opens them as event files
// on the main thread, in order. Connections from other users are dropped.
// It holds a bounded number of connections and drops one that stays silent;
// when accepting fails (no descriptors left) it goes on listening and tries
// again a little later, so a later start still finds it.
#include <QObject>

#include <sys/types.h>

#include <functional>
#include <string>

class QLocalSocket;
class QSocketNotifier;
class QTimer;

class InstanceServer : public QObject {
    Q_OBJECT
public:
    struct Limits {
        int connections = 16;  // held at once; more wait in the kernel's queue
        int timeoutMs = 5000;  // a sender that has not finished by then is dropped
        int retryMs = 250;     // after a failed accept
    };
    // open runs for each received path (OpenEventFile unless given).
    explicit InstanceServer(QObject* parent = nullptr, std::function<void(const std::string&)> open = {});
    InstanceServer(QObject* parent, std::function<void(const std::string&)> open, Limits limits);
    ~InstanceServer() override;

    // Listens at socket after clearing a stale one; false (and a log line)
    // when another terminal already listens there or it cannot listen.
    bool listen(const std::string& socket);
    bool listening() const { return listenFd_ >= 0; }
    // Connections held now.
    int connections() const { return held_; }

private:
    void acceptPending();
    void pauseAccepting(int forMs);
    void serve(QLocalSocket* connection);
    void released();

    std::function<void(const std::string&)> open_;
    Limits limits_;
    std::string socket_;
    int listenFd_ = -1;
    ino_t socketInode_ = 0;
    QSocketNotifier* notifier_ = nullptr;
    QTimer* retry_ = nullptr;
    int held_ = 0;
    bool acceptFailing_ = false;
    bool capSaid_ = false;
};

// Starts the server of this user's socket; nullptr when it does not listen.
InstanceServer* startInstanceServer(QObject* parent);
