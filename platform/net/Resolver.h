#pragma once
// Turning a host text into an IPv4 address. The system's resolver serves by default; tests put
// their own in its place so that no test asks the network for a name.
#include <cstdint>
#include <functional>
#include <string>

namespace platform::net {

// The address of a dotted-decimal text ("127.0.0.1"), in network byte order; false for anything
// else.
bool ParseDottedAddress(const std::string& text, uint32_t& address);

// Answers the first IPv4 address of a name, in network byte order; false when there is none.
using Resolver = std::function<bool(const std::string& host, uint32_t& address)>;

// The resolver in use; an empty function restores the system's.
void SetResolver(Resolver resolver);
bool ResolveHost(const std::string& host, uint32_t& address);

} // namespace platform::net
