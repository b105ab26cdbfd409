/*
 * Relays TCP bytes between clients of a loopback port and a service on the same machine, with a
 * gate that holds new connections back. One thread accepts clients and gives each a thread of its
 * own, which waits on the condition variable for the gate, then connects to the service and copies
 * both ways. The gate starts shut, so a test calls Open before it expects an answer.
 */
#pragma once
// A door on loopback in front of a service (the FTP service's control connection, say): each
// connection is taken at once and joined to the service only while the door is open, so what the
// program asks of the service waits for as long as the test keeps the door shut.
#include <QtGlobal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace TestSupport {

class ServiceDoor {
public:
    explicit ServiceDoor(quint16 servicePort) : servicePort_(servicePort)
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        // The port was left 0, so the system picks a free one and getsockname reads it back. On
        // failure Port stays 0 and no thread starts.
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&at), size) != 0 ||
            ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &size) != 0)
            return;
        port_ = ntohs(at.sin_port);
        taker_ = std::thread([this] { Take(); });
    }
    ~ServiceDoor()
    {
        // Set before Open, so that a pump released here sees it and skips the connect.
        stop_ = true;
        Open();
        if (taker_.joinable())
            taker_.join();
        // Safe to walk only after taker_ has ended, as that thread appends to pumps_.
        for (std::thread& t : pumps_)
            t.join();
        if (listener_ >= 0)
            ::close(listener_);
    }
    quint16 Port() const { return port_; }
    void Open()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }
    void Shut()
    {
        // Holds back later connections only: a pump past its wait doesn't look at open_ again.
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = false;
    }
    // Connections waiting at the shut door now.
    int Waiting() const { return waiting_; }

private:
    void Take()
    {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            // The 50 ms limit lets the loop notice stop_ when no client comes.
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client >= 0)
                pumps_.emplace_back([this, client] { Pump(client); });
        }
    }
    void Pump(int client)
    {
        ++waiting_;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            opened_.wait(lock, [this] { return open_; });
        }
        --waiting_;
        const int service = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(servicePort_);
        if (!stop_ && service >= 0 && ::connect(service, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
            char buffer[16384];
            pollfd ends[2] = {{client, POLLIN, 0}, {service, POLLIN, 0}};
            for (bool going = true; going && !stop_;) {
                if (::poll(ends, 2, 50) <= 0)
                    continue;
                for (int i = 0; i < 2 && going; ++i) {
                    if (!(ends[i].revents & (POLLIN | POLLHUP | POLLERR)))
                        continue;
                    const ssize_t n = ::read(ends[i].fd, buffer, sizeof buffer);
                    // What end 0 (client) sends goes to end 1 (service), and the reverse. End of
                    // stream, an error or a short write ends both directions.
                    going = n > 0 && ::write(ends[1 - i].fd, buffer, size_t(n)) == n;
                }
            }
        }
        if (service >= 0)
            ::close(service);
        ::close(client);
    }

    quint16 servicePort_;
    quint16 port_ = 0;
    int listener_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<int> waiting_{0};
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
    std::thread taker_;
    std::vector<std::thread> pumps_;
};

} // namespace TestSupport
