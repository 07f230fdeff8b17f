// NetLink: a connection to one other program over the network, for online play. Datagrams go
// either way, each on its own (unreliable: one may be lost or overtaken) or reliably (in order,
// resent until it arrives); the link notices a peer that closes or stops answering. Native builds
// open it over ENet (platform/enet/); the browser build has none (openHostLink and openJoinLink
// refuse with a reason).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vk::platform {

inline constexpr std::uint16_t DEFAULT_ONLINE_PORT = 7730;

enum class NetEventType { Connected, Received, Disconnected };

struct NetEvent {
  NetEventType type = NetEventType::Received;
  std::vector<std::uint8_t> data;  // Received
};

class NetLink {
 public:
  virtual ~NetLink() = default;
  // Queues one datagram (sent at the next poll or flush).
  virtual void send(const std::uint8_t* data, std::size_t size, bool reliable) = 0;
  // Sends what is queued now.
  virtual void flush() = 0;
  // Sends what is queued and takes the next event, waiting up to waitMs for one. False: none.
  virtual bool poll(NetEvent& event, int waitMs) = 0;
  // The link's own round-trip estimate in milliseconds (0 before it has one).
  virtual int roundTripMs() const = 0;
  // Says goodbye to the peer (briefly waiting for it to hear) and closes.
  virtual void close() = 0;
};

// Listens on the port for one peer (a second one is turned away by the link). Null, with a
// reason, when the port cannot be opened.
std::unique_ptr<NetLink> openHostLink(std::uint16_t port, std::string& error);
// Starts connecting to host:port; the Connected event (or a Disconnected one) follows through
// poll. Null, with a reason, when the name cannot be resolved.
std::unique_ptr<NetLink> openJoinLink(const std::string& host, std::uint16_t port, std::string& error);

}  // namespace vk::platform
