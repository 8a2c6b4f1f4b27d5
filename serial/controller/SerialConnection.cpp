#include "serial/controller/SerialConnection.h"

t_SerialConnection SerialConnection;

TamSerialPortPtr t_SerialConnection::Port() const {
    std::lock_guard lock(mutex_);
    return port_;
}

void t_SerialConnection::setPort(TamSerialPortPtr port) {
    std::lock_guard lock(mutex_);
    port_ = std::move(port);
}

std::string t_SerialConnection::PortPath() const {
    std::lock_guard lock(mutex_);
    return portPath_;
}

std::string t_SerialConnection::PortName() const {
    std::lock_guard lock(mutex_);
    return portName_;
}

void t_SerialConnection::setPortPathAndName(std::string path, std::string name) {
    std::lock_guard lock(mutex_);
    portPath_ = std::move(path);
    portName_ = std::move(name);
}
