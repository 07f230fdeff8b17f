#include "platform/web/web_audio.h"

#include <emscripten.h>

#include <algorithm>

namespace vk::platform {

namespace {

// One output at a time: the page's context, its node and whether the mixer paused it. A paused
// node plays silence without mixing, so channels keep their places (the SDL device stops calling
// back the same way). False when the browser has no Web Audio or will not run at this rate.
EM_JS(int, vk_audio_open, (void* mixer, int rate, int frames), {
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return 0;
  var context;
  try {
    context = new Context({sampleRate: rate, latencyHint: 'interactive'});
  } catch (e) {
    return 0;
  }
  if (context.sampleRate != rate) {
    context.close();
    return 0;
  }
  var node = context.createScriptProcessor(frames, 0, 2);
  var audio = {context: context, node: node, paused: false, resume: null};
  node.onaudioprocess = function(event) {
    var left = event.outputBuffer.getChannelData(0);
    var right = event.outputBuffer.getChannelData(1);
    var n = left.length;
    if (audio.paused) {
      left.fill(0);
      right.fill(0);
      return;
    }
    var pcm = _vkWebAudioFill(mixer, n) >> 1;
    // HEAP16 is looked up after the call: memory may have grown meanwhile.
    for (var i = 0; i < n; i++) {
      left[i] = HEAP16[pcm + 2 * i] / 32768;
      right[i] = HEAP16[pcm + 2 * i + 1] / 32768;
    }
  };
  node.connect(context.destination);
  // The autoplay rule: resume on the first user gesture (and after any later suspension).
  audio.resume = function() {
    if (context.state == 'suspended') context.resume();
  };
  ['keydown', 'mousedown', 'pointerdown', 'touchend'].forEach(function(type) {
    window.addEventListener(type, audio.resume, true);
  });
  audio.resume();
  Module['vkAudio'] = audio;
  return 1;
});

EM_JS(void, vk_audio_close, (), {
  var audio = Module['vkAudio'];
  if (!audio) return;
  ['keydown', 'mousedown', 'pointerdown', 'touchend'].forEach(function(type) {
    window.removeEventListener(type, audio.resume, true);
  });
  audio.node.onaudioprocess = null;
  audio.node.disconnect();
  audio.context.close();
  Module['vkAudio'] = null;
});

EM_JS(void, vk_audio_pause, (int paused), {
  var audio = Module['vkAudio'];
  if (audio) audio.paused = paused != 0;
});

}  // namespace

// Called by the node's callback: mixes and returns the buffer's address.
extern "C" EMSCRIPTEN_KEEPALIVE const std::int16_t* vkWebAudioFill(WebAudio* mixer, int frames) {
  mixer->fill(frames);
  return mixer->buffer();
}

void WebAudio::fill(int frames) {
  frames = std::clamp(frames, 0, kBufferFrames);
  mix(buffer_.data(), frames);
}

bool WebAudio::openDevice(int sampleRate) {
  buffer_.assign(static_cast<std::size_t>(kBufferFrames) * 2, 0);
  deviceOpen_ = vk_audio_open(this, sampleRate, kBufferFrames) != 0;
  return deviceOpen_;
}

void WebAudio::closeDevice() {
  if (!deviceOpen_) return;
  // Single-threaded: once the callback is unhooked, mix() is not running and never runs again.
  vk_audio_close();
  deviceOpen_ = false;
}

void WebAudio::pauseDevice(bool paused) {
  if (deviceOpen_) vk_audio_pause(paused ? 1 : 0);
}

}  // namespace vk::platform
