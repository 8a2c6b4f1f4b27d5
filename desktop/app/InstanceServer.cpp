// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/app/InstanceServer.h"

#include "desktop/app/HandOff.h"
#include "events/EventFiles.h"
#include "platform/Log.h"

#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTimer>

#include <memory>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Listens on the user's local socket and runs open_ for each path a later start sends. listen()
// clears a leftover socket, binds, and has a notifier call acceptPending from the event loop; that
// drains the queue and gives each connection to serve. held_ ties these together: accepting raises
// it, a destroyed connection lowers it through released, and at the limit the notifier is off
// until then. retry_ handles the other pause, after a failed accept.
constexpr int kListenBacklog = 64;

// A listening socket at path, only for this user; -1 and errno when not.
int listenAt(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, path.data(), path.size());
    // The listening socket must not block: acceptPending accepts until EAGAIN tells it that the
    // queue is empty, and would otherwise hang the event loop there.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    // bind creates the socket file and chmod narrows it to the owner before listen, so no
    // connection can be made while wider permissions apply.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.c_str(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, kListenBacklog) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

}  // namespace

InstanceServer::InstanceServer(QObject* parent, std::function<void(const std::string&)> open)
        : InstanceServer(parent, std::move(open), Limits{}) {}

InstanceServer::InstanceServer(QObject* parent, std::function<void(const std::string&)> open, Limits limits)
        : QObject(parent), open_(std::move(open)), limits_(limits), retry_(new QTimer(this)) {
    if (!open_) open_ = [](const std::string& path) { zel::events::OpenEventFile(path); };
    retry_->setSingleShot(true);
    // The notifier is switched back on before the new attempt, so that acceptPending can switch it
    // off again if accepting still fails.
    connect(retry_, &QTimer::timeout, this, [this] {
        if (notifier_) notifier_->setEnabled(true);
        acceptPending();
    });
}

// The child sockets are deleted later, by QObject's destructor, when this class's members no
// longer exist; their destroyed signal must not reach released() then.
InstanceServer::~InstanceServer() {
    // Connections still held must not report back to a server that is gone.
    for (QLocalSocket* connection : findChildren<QLocalSocket*>()) connection->disconnect(this);
    // The notifier goes before the descriptor is closed, so it never watches a closed or reused
    // number.
    delete notifier_;
    if (listenFd_ < 0) return;
    ::close(listenFd_);
    // Our socket file goes with us; a successor's is not ours to remove.
    struct stat st {};
    if (::lstat(socket_.c_str(), &st) == 0 && st.st_ino == socketInode_) ::unlink(socket_.c_str());
}

bool InstanceServer::listen(const std::string& socket) {
    if (listening()) return false;
    if (!zel::handoff::clearStaleSocket(socket)) {
        zel::logLine("InstanceServer: Not listening, " + socket + " is in use.");
        return false;
    }
    listenFd_ = listenAt(socket);
    if (listenFd_ < 0) {
        zel::logLine("InstanceServer: Cannot listen at " + socket + ": " + std::strerror(errno));
        return false;
    }
    struct stat st {};
    // The inode identifies the file this server created. The destructor compares it, since another
    // terminal may have put its own socket at the same path meanwhile.
    if (::lstat(socket.c_str(), &st) == 0) socketInode_ = st.st_ino;
    socket_ = socket;
    notifier_ = new QSocketNotifier(listenFd_, QSocketNotifier::Read);
    connect(notifier_, &QSocketNotifier::activated, this, &InstanceServer::acceptPending);
    return true;
}

// With 0 no timer is started, and only released() resumes accepting. A positive time leaves that
// to retry_.
void InstanceServer::pauseAccepting(int forMs) {
    notifier_->setEnabled(false);
    if (forMs > 0) retry_->start(forMs);
}

void InstanceServer::acceptPending() {
    if (!listening()) return;
    for (;;) {
        if (held_ >= limits_.connections) {
            // The rest wait in the kernel's queue until a connection ends.
            if (!capSaid_)
                zel::logLine("InstanceServer: " + std::to_string(held_) + " connections held, later ones wait.");
            capSaid_ = true;
            pauseAccepting(0);
            return;
        }
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            // An interrupted call or a connection its sender already gave up says nothing about
            // the rest of the queue, so the loop goes on.
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) return;
            // Out of descriptors or memory: the connection stays queued and
            // the server stays; try again once some may be free.
            if (!acceptFailing_)
                zel::logLine(std::string("InstanceServer: Cannot accept a connection (") + std::strerror(errno) +
                             "), trying again.");
            acceptFailing_ = true;
            // A queued connection keeps the listening socket readable, so an enabled notifier
            // would fire again and again without pause.
            pauseAccepting(limits_.retryMs);
            return;
        }
        if (acceptFailing_) zel::logLine("InstanceServer: Accepting connections again.");
        acceptFailing_ = false;
        if (!zel::handoff::peerIsSameUser(fd)) {
            zel::logLine("InstanceServer: Connection of another user refused.");
            ::close(fd);
            continue;
        }
        auto* connection = new QLocalSocket(this);
        // Until the socket object has accepted the descriptor it must be closed by hand;
        // afterwards the QLocalSocket closes it.
        if (!connection->setSocketDescriptor(fd)) {
            ::close(fd);
            delete connection;
            continue;
        }
        // Counted only after every refusal above, so each increment is matched by one destroyed
        // signal and one call of released().
        ++held_;
        connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
        connect(connection, &QObject::destroyed, this, &InstanceServer::released);
        serve(connection);
    }
}

void InstanceServer::released() {
    --held_;
    // Lifts only the pause caused by the limit. With a limit of 16, the first connection to end
    // brings held_ to 15 and accepting resumes; while retry_ is active, its timeout does that
    // instead.
    if (held_ >= limits_.connections || !notifier_ || notifier_->isEnabled() || retry_->isActive()) return;
    capSaid_ = false;
    notifier_->setEnabled(true);
    acceptPending();
}

void InstanceServer::serve(QLocalSocket* connection) {
    auto reader = std::make_shared<zel::handoff::PathReader>();
    // Runs from acceptance and is not extended by arriving bytes, so it bounds the whole transfer.
    // With the connection as context, it lapses when the connection is destroyed first.
    QTimer::singleShot(limits_.timeoutMs, connection, [connection] {
        zel::logLine("InstanceServer: A silent connection dropped.");
        connection->abort();
        connection->deleteLater();
    });
    auto take = [this, connection, reader] {
        using State = zel::handoff::PathReader::State;
        // Once a message is complete or refused, further bytes are ignored, so no path is opened
        // twice.
        if (reader->state() != State::More) return;
        const QByteArray bytes = connection->readAll();
        const State state = reader->feed(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
        // No answer is written here, so the sender reports Failed. An incomplete message enters
        // neither branch and waits for the next readyRead.
        if (state == State::Bad) {
            zel::logLine("InstanceServer: Malformed hand-off refused.");
            connection->abort();
            connection->deleteLater();
        } else if (state == State::Done) {
            zel::logLine("InstanceServer: " + std::to_string(reader->paths().size()) + " paths handed over.");
            // Opening comes before the answer, so the accepting byte tells the sender that open_
            // has run for every path. disconnectFromServer still lets that byte go out, which
            // abort would not.
            for (const std::string& path : reader->paths()) open_(path);
            connection->write(QByteArray(1, zel::handoff::kHandOffAccepted));
            connection->disconnectFromServer();
        }
    };
    connect(connection, &QLocalSocket::readyRead, this, take);
    take();  // bytes may have come with the connection
}

InstanceServer* startInstanceServer(QObject* parent) {
    auto* server = new InstanceServer(parent);
    if (server->listen(zel::handoff::socketPath())) return server;
    // The parent would otherwise keep a server that does not listen until its own end.
    delete server;
    return nullptr;
}
