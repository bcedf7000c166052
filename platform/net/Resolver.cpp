/*
 * Looks up a host through the function that was set, or through getaddrinfo when there is none.
 */
#include "platform/net/Resolver.h"

#include <arpa/inet.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace platform::net {

namespace {

std::mutex gResolverLock;
Resolver gResolver;

bool SystemResolve(const std::string& host, uint32_t& address)
{
    addrinfo hints{};
    // Asking for IPv4 only is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr)
        return false;
    address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return true;
}

} // namespace

bool ParseDottedAddress(const std::string& text, uint32_t& address)
{
    in_addr parsed{};
    if (inet_pton(AF_INET, text.c_str(), &parsed) != 1)
        return false;
    address = parsed.s_addr;
    return true;
}

void SetResolver(Resolver resolver)
{
    std::lock_guard<std::mutex> lock(gResolverLock);
    gResolver = std::move(resolver);
}

bool ResolveHost(const std::string& host, uint32_t& address)
{
    Resolver resolver;
    {
        std::lock_guard<std::mutex> lock(gResolverLock);
        // Copied under the lock but called outside it, so a slow look-up does not hold up other
        // threads and a resolver may itself call SetResolver.
        resolver = gResolver;
    }
    return resolver ? resolver(host, address) : SystemResolve(host, address);
}

} // namespace platform::net
