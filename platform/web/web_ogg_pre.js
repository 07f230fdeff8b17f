// Ogg Vorbis decoding for the web build, before main runs: the browser decodes (there is no
// libvorbisfile on the web) and the web OggStream (web_ogg_stream.cpp) reads the PCM kept here.
//
// Once every other run dependency is met (the data package has filled the file system), every
// .ogg file in the file system is decoded with decodeAudioData on an OfflineAudioContext at the
// file's own rate, read from its identification header, so nothing is resampled and lengths and
// positions are in the file's own frames. The PCM is kept as 16-bit integers, rounded like
// libvorbisfile does, under a key made from the file's bytes (its length and FNV-1a hash): the
// stream is handed the bytes, not the path. Files the browser cannot decode are left out, and
// opening them fails. Decoding takes a second or two before the program starts; once it is done,
// the page's root element carries data-music-decoded="<files decoded>" (tests wait for it: headless
// Chromium's virtual time does not wait for decodeAudioData).
var vkOgg = {
  entries: [],      // {channels, rate, frames, pcm: Int16Array interleaved}
  byKey: new Map(), // key of the bytes -> index in entries

  key: function(bytes) {
    var h = 0x811c9dc5;
    for (var i = 0; i < bytes.length; i++) {
      h ^= bytes[i];
      h = Math.imul(h, 0x01000193) >>> 0;
    }
    return bytes.length + ':' + h;
  },

  // Channels and rate from the first page's identification packet, or null.
  identify: function(bytes) {
    if (bytes.length < 28 + 30 || bytes[0] != 0x4f || bytes[1] != 0x67 || bytes[2] != 0x67 ||
        bytes[3] != 0x53) {
      return null;
    }
    var p = 27 + bytes[26];
    if (p + 30 > bytes.length || bytes[p] != 1) return null;
    var rate =
        (bytes[p + 12] | bytes[p + 13] << 8 | bytes[p + 14] << 16 | bytes[p + 15] << 24) >>> 0;
    var channels = bytes[p + 11];
    if (channels < 1 || rate < 3000 || rate > 768000) return null;
    return {channels: channels, rate: rate};
  },

  files: function(dir, out) {
    var names;
    try { names = FS.readdir(dir); } catch (e) { return out; }
    for (var i = 0; i < names.length; i++) {
      var name = names[i];
      if (name == '.' || name == '..') continue;
      var path = (dir == '/' ? '' : dir) + '/' + name;
      if (path == '/dev' || path == '/proc' || path == '/tmp') continue;
      var stat = FS.stat(path);
      if (FS.isDir(stat.mode)) {
        vkOgg.files(path, out);
      } else if (/\.ogg$/i.test(name)) {
        out.push(path);
      }
    }
    return out;
  },

  decodeOne: function(path) {
    var bytes = FS.readFile(path);
    var id = vkOgg.identify(bytes);
    if (id === null || typeof OfflineAudioContext === 'undefined') return Promise.resolve();
    var key = vkOgg.key(bytes);
    if (vkOgg.byKey.has(key)) return Promise.resolve();
    var context = new OfflineAudioContext(id.channels, 1, id.rate);
    // decodeAudioData takes (and detaches) its own copy of the bytes.
    var copy = bytes.slice().buffer;
    return new Promise(function(resolve) {
      context.decodeAudioData(copy, resolve, function() { resolve(null); });
    }).then(function(buffer) {
      if (!buffer || buffer.sampleRate != id.rate) return;
      var channels = Math.min(buffer.numberOfChannels, 2);
      var frames = buffer.length;
      var pcm = new Int16Array(frames * channels);
      for (var c = 0; c < channels; c++) {
        var data = buffer.getChannelData(c);
        for (var i = 0, j = c; i < frames; i++, j += channels) {
          var v = Math.floor(data[i] * 32768 + 0.5);
          pcm[j] = v > 32767 ? 32767 : v < -32768 ? -32768 : v;
        }
      }
      vkOgg.byKey.set(key, vkOgg.entries.length);
      vkOgg.entries.push({channels: channels, rate: id.rate, frames: frames, pcm: pcm});
    }).catch(function(e) {
      err('could not decode ' + path + ': ' + e);
    });
  },

  decodeAll: function() {
    return Promise.all(vkOgg.files('/', []).map(vkOgg.decodeOne));
  },
};

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  // The data package adds its dependency in a preRun of its own, perhaps after this one: only
  // once every preRun has run (the timeout) may "one dependency left" mean that it is this one.
  var armed = false;
  var started = false;
  function check(left) {
    if (!armed || started || left != 1) return;
    started = true;
    if (Module['setStatus']) Module['setStatus']('Decoding music...');
    vkOgg.decodeAll().then(function() {
      if (typeof document !== 'undefined') {
        document.documentElement.dataset.musicDecoded = vkOgg.entries.length;
      }
      removeRunDependency('vk-ogg-decode');
    });
  }
  var previous = Module['monitorRunDependencies'];
  Module['monitorRunDependencies'] = function(left) {
    if (previous) previous(left);
    check(left);
  };
  addRunDependency('vk-ogg-decode');
  setTimeout(function() {
    armed = true;
    check(runDependencies);
  }, 0);
});
