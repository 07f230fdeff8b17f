#include "input/input_system.h"

#include <filesystem>
#include <system_error>

#include "input/player_files.h"
#include "platform/input_port.h"
#include "platform/platform.h"

namespace vk {

namespace {

struct InputState {
  bool started = false;
  std::vector<std::unique_ptr<Controller>> controllers;
  Controller* players[2] = {nullptr, nullptr};
};

InputState g_input;

std::unique_ptr<Controller> controllerFor(const platform::InputDeviceInfo& info) {
  const ControllerKind kind = info.kind == platform::InputDeviceKind::Keyboard
                                  ? ControllerKind::Keyboard
                                  : ControllerKind::Joystick;
  return std::make_unique<Controller>(kind, info.name, info.instanceGuid);
}

}  // namespace

bool InputSystem::start() {
  platform::InputPort& port = platform::current().input();
  if (!port.start()) return false;
  g_input.started = true;
  std::error_code ignored;  // an existing folder is not an error; a missing one only loses saving
  std::filesystem::create_directory(configFolder(), ignored);
  g_input.controllers.push_back(
      std::make_unique<Controller>(ControllerKind::None, "No control", platform::DeviceGuid{}));
  std::vector<platform::InputDeviceInfo> devices;
  if (!port.enumerate(devices)) return false;
  for (const auto& info : devices) g_input.controllers.push_back(controllerFor(info));
  return true;
}

void InputSystem::stop() {
  for (auto& c : g_input.controllers) c->unacquire();
  g_input.controllers.clear();
  g_input.players[0] = g_input.players[1] = nullptr;
  if (g_input.started) platform::current().input().stop();
  g_input.started = false;
}

std::vector<std::unique_ptr<Controller>>& InputSystem::controllers() { return g_input.controllers; }

Controller* InputSystem::player(int index) {
  return index == 0 || index == 1 ? g_input.players[index] : nullptr;
}

void InputSystem::setPlayer(int index, Controller* controller) {
  if (index == 0 || index == 1) g_input.players[index] = controller;
}

Controller* InputSystem::firstOfKind(ControllerKind kind) {
  for (auto& c : g_input.controllers)
    if (c->kind() == kind) return c.get();
  return nullptr;
}

void InputSystem::bindToWindow() {
  for (auto& c : g_input.controllers) c->setCooperativeLevel();
}

void InputSystem::pollPlayers() {
  for (Controller* c : g_input.players) {
    if (c != nullptr && !c->poll()) c->acquire();
  }
}

void InputSystem::acquirePlayers() {
  for (Controller* c : g_input.players)
    if (c != nullptr) c->acquire();
}

void InputSystem::unacquirePlayers() {
  for (Controller* c : g_input.players)
    if (c != nullptr) c->unacquire();
}

}  // namespace vk
