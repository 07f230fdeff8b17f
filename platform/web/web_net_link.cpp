// The browser build plays on one machine only: no network link opens.
#include "platform/net_link.h"

namespace vk::platform {

std::unique_ptr<NetLink> openHostLink(std::uint16_t, std::string& error) {
  error = "Online play is not available in the browser.";
  return nullptr;
}

std::unique_ptr<NetLink> openJoinLink(const std::string&, std::uint16_t, std::string& error) {
  error = "Online play is not available in the browser.";
  return nullptr;
}

}  // namespace vk::platform
