// NetLink over ENet: one host object with one peer, two channels (0 unreliable and unsequenced,
// 1 reliable). ENet itself keeps the connection alive and reports a peer that stops answering.
#include <enet/enet.h>

#include <cstring>

#include "platform/net_link.h"

namespace vk::platform {

namespace {

// How long ENet keeps a peer that does not acknowledge (ms). Long: the two programs start up
// (open their windows) between the handshake and the first tick without serving the link, and
// the session itself ends one that falls silent during play after 5 s.
constexpr enet_uint32 kTimeoutMinimum = 10000;
constexpr enet_uint32 kTimeoutMaximum = 30000;

bool startEnet() {
  static const bool started = enet_initialize() == 0;
  return started;
}

class EnetLink final : public NetLink {
 public:
  explicit EnetLink(ENetHost* host) : host_(host) {}
  ~EnetLink() override {
    close();
    if (host_ != nullptr) enet_host_destroy(host_);
  }

  void setPeer(ENetPeer* peer) {
    peer_ = peer;
    if (peer_ != nullptr) enet_peer_timeout(peer_, 0, kTimeoutMinimum, kTimeoutMaximum);
  }

  void send(const std::uint8_t* data, std::size_t size, bool reliable) override {
    if (peer_ == nullptr || !connected_) return;
    ENetPacket* packet = enet_packet_create(
        data, size, reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
    if (packet == nullptr) return;
    if (enet_peer_send(peer_, reliable ? 1 : 0, packet) != 0) enet_packet_destroy(packet);
  }

  void flush() override {
    if (host_ != nullptr) enet_host_flush(host_);
  }

  bool poll(NetEvent& out, int waitMs) override {
    if (host_ == nullptr) return false;
    ENetEvent e;
    while (enet_host_service(host_, &e, static_cast<enet_uint32>(waitMs < 0 ? 0 : waitMs)) > 0) {
      switch (e.type) {
        case ENET_EVENT_TYPE_CONNECT:
          if (peer_ != nullptr && e.peer != peer_) {
            enet_peer_disconnect_now(e.peer, 0);  // one peer only
            continue;
          }
          setPeer(e.peer);
          connected_ = true;
          out.type = NetEventType::Connected;
          out.data.clear();
          return true;
        case ENET_EVENT_TYPE_RECEIVE: {
          const bool ours = e.peer == peer_;
          if (ours) {
            out.type = NetEventType::Received;
            out.data.assign(e.packet->data, e.packet->data + e.packet->dataLength);
          }
          enet_packet_destroy(e.packet);
          if (ours) return true;
          continue;
        }
        case ENET_EVENT_TYPE_DISCONNECT:
          if (e.peer != peer_) continue;
          peer_ = nullptr;
          connected_ = false;
          out.type = NetEventType::Disconnected;
          out.data.clear();
          return true;
        default:
          continue;
      }
    }
    return false;
  }

  int roundTripMs() const override { return peer_ != nullptr ? static_cast<int>(peer_->roundTripTime) : 0; }

  void close() override {
    if (peer_ == nullptr || host_ == nullptr) return;
    if (connected_) {
      // After what is queued (a refusal, a Leave): a plain disconnect would drop it unsent.
      enet_peer_disconnect_later(peer_, 0);
      // A moment for the goodbye to reach the peer; whatever else comes is dropped.
      ENetEvent e;
      for (int i = 0; i < 10 && enet_host_service(host_, &e, 20) >= 0; ++i) {
        if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
        if (e.type == ENET_EVENT_TYPE_DISCONNECT) break;
      }
      enet_peer_reset(peer_);
    }
    peer_ = nullptr;
    connected_ = false;
  }

 private:
  ENetHost* host_;
  ENetPeer* peer_ = nullptr;
  bool connected_ = false;
};

}  // namespace

std::unique_ptr<NetLink> openHostLink(std::uint16_t port, std::string& error) {
  if (!startEnet()) {
    error = "The network library could not start.";
    return nullptr;
  }
  ENetAddress address;
  address.host = ENET_HOST_ANY;
  address.port = port;
  ENetHost* host = enet_host_create(&address, 2, 2, 0, 0);
  if (host == nullptr) {
    error = "Port " + std::to_string(port) + " cannot be opened (is another program using it?).";
    return nullptr;
  }
  return std::make_unique<EnetLink>(host);
}

std::unique_ptr<NetLink> openJoinLink(const std::string& name, std::uint16_t port, std::string& error) {
  if (!startEnet()) {
    error = "The network library could not start.";
    return nullptr;
  }
  ENetAddress address;
  if (enet_address_set_host(&address, name.c_str()) != 0) {
    error = "The host name " + name + " cannot be found.";
    return nullptr;
  }
  address.port = port;
  ENetHost* host = enet_host_create(nullptr, 1, 2, 0, 0);
  if (host == nullptr) {
    error = "No network connection can be opened.";
    return nullptr;
  }
  auto link = std::make_unique<EnetLink>(host);
  ENetPeer* peer = enet_host_connect(host, &address, 2, 0);
  if (peer == nullptr) {
    error = "No network connection can be opened.";
    return nullptr;
  }
  link->setPeer(peer);
  return link;
}

}  // namespace vk::platform
