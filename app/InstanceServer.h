#pragma once
// The receiving side of the hand-off (HandOff.h): a local server per user
// that takes the paths a second process sends and opens them as event files
// on the main thread, in order. Connections from other users are dropped.
#include <QObject>

#include <functional>
#include <string>

class QLocalServer;
class QLocalSocket;

class InstanceServer : public QObject {
    Q_OBJECT
public:
    // open runs for each received path (t_OpenEventFile unless given).
    explicit InstanceServer(QObject* parent = nullptr, std::function<void(const std::string&)> open = {});
    ~InstanceServer() override;

    // Listens at socket after clearing a stale one; false (and a log line)
    // when another terminal already listens there or it cannot listen.
    bool listen(const std::string& socket);
    bool listening() const;

private:
    void accept();
    void serve(QLocalSocket* connection);

    QLocalServer* server_;
    std::function<void(const std::string&)> open_;
    std::string socket_;
};

// Starts the server of this user's socket; nullptr when it does not listen.
InstanceServer* startInstanceServer(QObject* parent);
