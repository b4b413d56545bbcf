#pragma once
// The few BSD socket calls the loopback fixtures use, on POSIX and on Winsock.
#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace sockets {
#ifdef _WIN32
using Handle = SOCKET;
using Size = int;
constexpr int noSignal = 0;

// Winsock needs starting once per process; the fixtures never stop it.
inline void start() {
    static const bool started = [] {
        WSADATA data{};
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    (void)started;
}
inline int closeHandle(Handle socket) {
    return closesocket(socket);
}
inline int pollOne(Handle socket, short events, int milliseconds) {
    WSAPOLLFD entry{socket, events, 0};
    return WSAPoll(&entry, 1, milliseconds);
}
#else
using Handle = int;
using Size = ssize_t;
constexpr int noSignal = MSG_NOSIGNAL;

inline void start() {}
inline int closeHandle(Handle socket) {
    return close(socket);
}
inline int pollOne(Handle socket, short events, int milliseconds) {
    pollfd entry{socket, events, 0};
    return poll(&entry, 1, milliseconds);
}
#endif
} // namespace sockets
