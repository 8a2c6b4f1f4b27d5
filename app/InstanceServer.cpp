/*
 * Listens on a local socket and turns each accepted connection into a series of opened paths. A
 * new connection is checked for its user, then served: arriving bytes go through a PathReader
 * until it reports the end or an error. All of it is driven by socket signals and a timer, so
 * nothing here blocks waiting for a sender.
 */
#include "app/InstanceServer.h"

#include "app/HandOff.h"
#include "files/EventFiles.h"
#include "platform/Log.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <memory>

#include <unistd.h>

namespace {
// A sender that stalls is dropped after this long.
constexpr int kConnectionTimeoutMs = 5000;
} // namespace

InstanceServer::InstanceServer(QObject* parent, std::function<void(const std::string&)> open)
    : QObject(parent), server_(new QLocalServer(this)), open_(std::move(open)) {
    if (!open_) open_ = [](const std::string& path) { t_OpenEventFile(path); };
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &InstanceServer::accept);
}

InstanceServer::~InstanceServer() {
    // Our socket file goes with us; a successor's is not ours to remove.
    if (server_->isListening()) server_->close();
}

bool InstanceServer::listen(const std::string& socket) {
    // A socket file left behind would make the listen below fail, so it is cleared first.
    if (!zel::handoff::clearStaleSocket(socket)) {
        zel::logLine("InstanceServer: Not listening, " + socket + " is in use.");
        return false;
    }
    if (!server_->listen(QString::fromStdString(socket))) {
        zel::logLine("InstanceServer: Cannot listen at " + socket + ": " + server_->errorString().toStdString());
        return false;
    }
    socket_ = socket;
    return true;
}

bool InstanceServer::listening() const { return server_->isListening(); }

void InstanceServer::accept() {
    // One signal may stand for several waiting connections, so the queue is drained.
    while (QLocalSocket* connection = server_->nextPendingConnection()) {
        connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
        if (!zel::handoff::peerIsSameUser(static_cast<int>(connection->socketDescriptor()))) {
            zel::logLine("InstanceServer: Connection of another user refused.");
            connection->abort();
            connection->deleteLater();
            continue;
        }
        serve(connection);
    }
}

// A path "/a" arrives as 00 00 00 02 2F 61 and then 00 00 00 00. If only seven bytes come first,
// the reader stays at More and the next readyRead completes it.
void InstanceServer::serve(QLocalSocket* connection) {
    // Shared, because the connected slot and the direct call below use separate copies of the
    // lambda but must feed one reader.
    auto reader = std::make_shared<zel::handoff::PathReader>();
    // The time counts from here, not from the last byte. The connection is the timer's context, so
    // a socket deleted earlier cancels it.
    QTimer::singleShot(kConnectionTimeoutMs, connection, [connection] { connection->abort(); });
    auto take = [this, connection, reader] {
        using State = zel::handoff::PathReader::State;
        if (reader->state() != State::More) return;
        const QByteArray bytes = connection->readAll();
        const State state = reader->feed(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
        if (state == State::Bad) {
            zel::logLine("InstanceServer: Malformed hand-off refused.");
            connection->abort();
        } else if (state == State::Done) {
            zel::logLine("InstanceServer: " + std::to_string(reader->paths().size()) + " paths handed over.");
            // Paths are opened before the answer is written, so the sender's wait includes these
            // calls.
            for (const std::string& path : reader->paths()) open_(path);
            connection->write(QByteArray(1, zel::handoff::kHandOffAccepted));
            // Unlike abort, this lets the pending answer byte go out before the socket closes.
            connection->disconnectFromServer();
        }
    };
    connect(connection, &QLocalSocket::readyRead, this, take);
    take();  // bytes may have come with the connection
}

InstanceServer* startInstanceServer(QObject* parent) {
    auto* server = new InstanceServer(parent);
    if (server->listen(zel::handoff::socketPath())) return server;
    delete server;
    return nullptr;
}
