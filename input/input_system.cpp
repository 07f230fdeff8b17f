/*
 * Keeps the whole input state in the file-local g_input. That state is the controller list, two
 * player slots pointing into the list or at replay controllers it owns, a lost flag per player,
 * and whether the main window has been given out. start has to run first, since addNewDevices does
 * nothing until it sets started, and stop resets every field. controllerFor builds one controller
 * per opened device from the platform's kind: a keyboard becomes a DebugKeyboardController, a
 * joystick a JoystickController, and anything else a Generic Controller. stop empties the player
 * slots before destroying the list, so no slot points at a destroyed controller.
 */
#include "input/input_system.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "input/config_files.h"
#include "input/joystick_controller.h"
#include "input/keyboard_controller.h"
#include "input/replay_controller.h"
#include "platform/platform.h"
#include "platform/system.h"

namespace vk {

namespace {

struct InputState {
  bool started = false;
  std::vector<std::unique_ptr<Controller>> controllers;
  // These pointers do not own their controllers: each points into controllers or at replay[i].
  Controller* players[2] = {nullptr, nullptr};
  // pollPlayers rewrites both flags on every tick.
  bool lost[2] = {false, false};
  bool boundToWindow = false;
  // replayData[i] holds the bytes whose pointer and size replay[i] was built from, and stop clears
  // both.
  std::vector<std::uint8_t> replayData[2];
  std::unique_ptr<ReplayController> replay[2];
};

InputState g_input;

std::unique_ptr<Controller> controllerFor(platform::InputPort& port,
                                          const platform::InputDeviceInfo& info) {
  std::unique_ptr<platform::InputDevice> device = port.open(info);
  // A device that cannot be opened gives nullptr, which both callers skip.
  if (device == nullptr) return nullptr;  // skipped; the listing goes on
  switch (info.kind) {
    case platform::InputDeviceKind::Keyboard:
      // Every keyboard device becomes a DebugKeyboardController.
      return std::make_unique<DebugKeyboardController>(std::move(device), info.name,
                                                       info.instanceGuid);
    case platform::InputDeviceKind::Joystick:
      return std::make_unique<JoystickController>(std::move(device), info.name, info.instanceGuid);
    case platform::InputDeviceKind::Other:
      break;
  }
  // Devices of kind Other reach this point and become Generic controllers.
  return std::make_unique<Controller>(ControllerKind::Generic, std::move(device), info.name,
                                      info.instanceGuid);
}

// Pad layouts the player adds beside the settings, in the format of SDL's game controller database.
constexpr const char* kPadMappingFile = "gamecontrollerdb.txt";

void loadPadMappings(platform::InputPort& port) {
  std::ifstream in(configFolder() / kPadMappingFile, std::ios::binary);
  // Without the file, the port is given no extra layouts.
  if (!in) return;
  std::ostringstream text;
  // The whole file is read in binary mode, so its bytes reach the port unchanged.
  text << in.rdbuf();
  port.addPadMappings(text.str());
}

void warnCooperativeLevel(const Controller& c) {
  char text[512];
  // snprintf cuts off an overlong name to fit the 512-byte buffer.
  std::snprintf(text, sizeof(text),
                "The game controller \"%s\" failed to set its cooperative level. The game\r\n"
                "controller will not work.",
                c.displayName().c_str());
  platform::MessageBoxRequest box;
  box.caption = "DirectInput 8 Error!";
  box.text = text;
  box.icon = platform::BoxIcon::Warning;
  platform::current().system().showMessageBox(box);
}

}  // namespace

bool InputSystem::start() {
  platform::InputPort& port = platform::current().input();
  if (!port.start()) return false;
  g_input.started = true;
  std::error_code ignored;  // an existing folder is not an error; a missing one only loses saving
  std::filesystem::create_directories(configFolder(), ignored);
  loadPadMappings(port);
  // "No control" goes in before enumeration, so it is always first, even when enumerate fails.
  g_input.controllers.push_back(std::make_unique<NullController>());
  std::vector<platform::InputDeviceInfo> devices;
  // When enumerate fails, started stays true and the list still holds "No control", so stop will
  // still stop the port.
  if (!port.enumerate(devices)) return false;
  for (const auto& info : devices) {
    std::unique_ptr<Controller> c = controllerFor(port, info);
    if (c != nullptr) g_input.controllers.push_back(std::move(c));
  }
  return true;
}

int InputSystem::addNewDevices() {
  if (!g_input.started) return 0;
  platform::InputPort& port = platform::current().input();
  std::vector<platform::InputDeviceInfo> devices;
  if (!port.enumerate(devices)) return 0;
  int added = 0;
  for (const auto& info : devices) {
    bool listed = false;
    // Devices are matched by instance GUID, so a device that is already listed is neither opened
    // again nor duplicated.
    for (const auto& c : g_input.controllers) listed = listed || c->instanceGuid() == info.instanceGuid;
    if (listed) continue;
    std::unique_ptr<Controller> c = controllerFor(port, info);
    if (c == nullptr) continue;
    // Before bindToWindow has run, new controllers are left without a window and get it in that
    // call's loop.
    if (g_input.boundToWindow) {
      c->setWindow(platform::InputWindow::Main);
      if (!c->setCooperativeLevel()) warnCooperativeLevel(*c);
    }
    g_input.controllers.push_back(std::move(c));
    ++added;
  }
  return added;
}

void InputSystem::stop() {
  g_input.players[0] = g_input.players[1] = nullptr;
  g_input.lost[0] = g_input.lost[1] = false;
  g_input.boundToWindow = false;
  g_input.controllers.clear();  // destructors save each device's bindings
  for (int i = 0; i < 2; ++i) {
    g_input.replay[i].reset();
    g_input.replayData[i].clear();
  }
  // The port is stopped only when start got past port.start().
  if (g_input.started) platform::current().input().stop();
  g_input.started = false;
}

std::vector<std::unique_ptr<Controller>>& InputSystem::controllers() { return g_input.controllers; }

Controller* InputSystem::player(int index) {
  // Any other index gives nullptr, and setPlayer ignores such an index.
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
  g_input.boundToWindow = true;
  for (auto& c : g_input.controllers) {
    c->setWindow(platform::InputWindow::Main);
    if (!c->setCooperativeLevel()) warnCooperativeLevel(*c);
  }
}

void InputSystem::pollPlayers() {
  for (int p = 0; p < 2; ++p) {
    Controller* c = g_input.players[p];
    // acquire runs only after a failed poll, and a slot is lost only when both fail. An empty slot
    // is never lost.
    g_input.lost[p] = c != nullptr && !c->poll() && !c->acquire();
  }
}

bool InputSystem::playerLost(int index) {
  return (index == 0 || index == 1) && g_input.lost[index];
}

void InputSystem::acquirePlayers() {
  for (Controller* c : g_input.players)
    if (c != nullptr) c->acquire();
}

void InputSystem::unacquirePlayers() {
  for (Controller* c : g_input.players)
    if (c != nullptr) c->unacquire();
}

void InputSystem::replayForPlayer(int index, std::vector<std::uint8_t> recording) {
  // Any index other than 1 is taken as player 1's slot.
  const std::size_t i = index == 1 ? 1 : 0;
  g_input.replayData[i] = std::move(recording);
  g_input.replay[i] =
      std::make_unique<ReplayController>(g_input.replayData[i].data(), g_input.replayData[i].size());
  g_input.replay[i]->startRecording();
  // The slot's previous controller is no longer pointed at here but stays in the list.
  g_input.players[i] = g_input.replay[i].get();
}

}  // namespace vk
