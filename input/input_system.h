// The input system: the controller list (the "No control" entry first, then every attached device
// in the order the platform lists them) and the two players' slots, which point into that list
// (or, for a player under --replay or --replay2, at a replay of a recording file).
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "input/controller.h"

namespace vk {

class InputSystem {
 public:
  // Starts the platform's input service, creates the cfg folder, hands the platform the pad
  // layouts of "gamecontrollerdb.txt" in that folder when there is one, and fills the list: "No
  // control", then a controller per device (a device that cannot be opened is skipped). False
  // when the service cannot start or the devices cannot be listed.
  static bool start();
  // Appends a controller for every device attached since the list was made (one whose identity
  // the list does not hold yet); returns how many. Once the main window exists, each new one is
  // given it as bindToWindow() does.
  static int addNewDevices();
  // Destroys every controller (each saves its bindings), stops the service; both slots empty.
  static void stop();

  static std::vector<std::unique_ptr<Controller>>& controllers();
  static Controller* player(int index);  // index 0 or 1
  static void setPlayer(int index, Controller* controller);
  // First controller of the given kind, or nullptr.
  static Controller* firstOfKind(ControllerKind kind);

  // Gives every controller the main window and its cooperative level; a controller that refuses
  // is reported with a warning box and the others go on.
  static void bindToWindow();
  // Per-tick polling: player 1, then player 2; a failed poll re-acquires at once.
  static void pollPlayers();
  // True while the player's device is gone: its last poll failed and re-acquiring it failed too
  // (a pad pulled out). Cleared by the next poll that succeeds.
  static bool playerLost(int index);
  static void acquirePlayers();
  static void unacquirePlayers();

  // Makes player 1 (index 0) or player 2 (index 1) a replay of the given recording (validated,
  // see input/recording.h), started at once: its first record's frame 0 is the next poll. The
  // data is kept until stop().
  static void replayForPlayer(int index, std::vector<std::uint8_t> recording);
  static void replayForPlayer1(std::vector<std::uint8_t> recording) { replayForPlayer(0, std::move(recording)); }
};

}  // namespace vk
