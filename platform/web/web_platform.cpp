/*
 * Builds the web backend's platform object. WebPlatform keeps the system, input, display and
 * dialog services together behind one pointer, and holds only references to the graphics and audio
 * ports it is given. BrowserPlatform owns a WebGraphics and a WebAudio, and hands references to
 * them to the base. On teardown its destructor closes both ports first, then the base stops input
 * and destroys the window.
 */
#include "platform/web/web_platform.h"

#include "platform/web/web_audio.h"
#include "platform/web/web_dialogs.h"
#include "platform/web/web_display.h"
#include "platform/web/web_graphics.h"
#include "platform/web/web_input.h"
#include "platform/web/web_system.h"

namespace vk::platform {

struct WebPlatform::Services {
  WebSystem system;
  WebInput input;
  // Members are built in declaration order, so system and input already exist when display
  // receives them.
  WebDisplay display{system, input};
  WebDialogs dialogs;
};

WebPlatform::WebPlatform(GraphicsPort& graphics, AudioPort& audio)
    : services_(std::make_unique<Services>()), graphics_(graphics), audio_(audio) {}

// The ports handed in belong to the caller, which closes them.
WebPlatform::~WebPlatform() {
  services_->input.stop();
  services_->display.destroyWindow();
}

System& WebPlatform::system() { return services_->system; }
Display& WebPlatform::display() { return services_->display; }
InputPort& WebPlatform::input() { return services_->input; }
DialogPort& WebPlatform::dialogs() { return services_->dialogs; }

namespace {

// The page's ports: WebGL 2 on the display's canvas and Web Audio.
class BrowserPlatform final : public WebPlatform {
 public:
  BrowserPlatform() : WebPlatform(graphicsPort_, audioPort_) {}
  // Runs before the base destructor, so sound and the graphics device are shut down while the
  // window still exists.
  ~BrowserPlatform() override {
    audioPort_.close();
    graphicsPort_.releaseDevice();
  }

 private:
  WebGraphics graphicsPort_{WebDisplay::kCanvas};
  WebAudio audioPort_;
};

}  // namespace

std::unique_ptr<Platform> createWebPlatform() { return std::make_unique<BrowserPlatform>(); }

}  // namespace vk::platform
