// The input system: the list of controllers (the "No control" entry first, then every attached
// device) and the two players' slots, which point into that list.
#pragma once

#include <memory>
#include <vector>

#include "input/controller.h"

namespace vk {

class InputSystem {
 public:
  // Starts the platform's input service, creates the cfg folder and fills the list. False when the
  // service cannot start or the devices cannot be listed.
  static bool start();
  // Releases every device and empties the list; both player slots become empty.
  static void stop();

  static std::vector<std::unique_ptr<Controller>>& controllers();
  static Controller* player(int index);  // index 0 or 1
  static void setPlayer(int index, Controller* controller);
  // First controller of the given kind, or nullptr.
  static Controller* firstOfKind(ControllerKind kind);

  // Gives every device the main window (cooperative level); warnings are shown per device.
  static void bindToWindow();
  // Per-tick polling: player 1, then player 2; a failed poll asks for the device again.
  static void pollPlayers();
  static void acquirePlayers();
  static void unacquirePlayers();
};

}  // namespace vk
