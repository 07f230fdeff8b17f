// Ogg Vorbis decoding for the web build: the browser decodes (there is no libvorbisfile on the
// web) and the web OggStream (web_ogg_stream.cpp) reads the PCM kept here.
//
// Each file is decoded with decodeAudioData on an OfflineAudioContext at the file's own rate, so
// nothing is resampled and positions are in the file's own frames. The PCM is kept as 16-bit
// integers, rounded like libvorbisfile does, under a key made from the file's bytes (its length and
// FNV-1a hash): a stream is handed the bytes, not the path. Decoding runs in the background: every
// .ogg file in the file system starts decoding as soon as the program has drawn its first frame,
// and a stream opened on bytes not yet decoding starts its own. When the files found at the start
// are all decoded, the page's root element carries data-music-decoded="<files>".
var vkOgg = {
  entries: [],      // {channels, rate, frames, pcm: Int16Array interleaved, or null until decoded}
  byKey: new Map(), // key of the bytes -> index in entries

  key: function(bytes) {
    var h = 0x811c9dc5;
    for (var i = 0; i < bytes.length; i++) {
      h ^= bytes[i];
      h = Math.imul(h, 0x01000193) >>> 0;
    }
    return bytes.length + ':' + h;
  },

  // The entry of these bytes (a copy the page may keep), decoding them if none has them yet.
  want: function(bytes, channels, rate) {
    var key = vkOgg.key(bytes);
    var index = vkOgg.byKey.get(key);
    if (index !== undefined) return index;
    index = vkOgg.entries.length;
    var entry = {channels: channels, rate: rate, frames: 0, pcm: null, done: null};
    vkOgg.entries.push(entry);
    vkOgg.byKey.set(key, index);
    entry.done = vkOgg.decode(entry, bytes);
    return index;
  },

  decode: function(entry, bytes) {
    if (typeof OfflineAudioContext === 'undefined') return Promise.resolve();
    var context = new OfflineAudioContext(entry.channels, 1, entry.rate);
    return new Promise(function(resolve) {
      // decodeAudioData takes (and detaches) the buffer: bytes is the page's own copy.
      context.decodeAudioData(bytes.buffer, resolve, function() { resolve(null); });
    }).then(function(buffer) {
      if (!buffer || buffer.sampleRate != entry.rate) {
        err('the browser could not decode an Ogg Vorbis file: it plays silent');
        return;
      }
      var channels = Math.min(buffer.numberOfChannels, entry.channels);
      var frames = buffer.length;
      var pcm = new Int16Array(frames * entry.channels);
      for (var c = 0; c < channels; c++) {
        var data = buffer.getChannelData(c);
        for (var i = 0, j = c; i < frames; i++, j += entry.channels) {
          var v = Math.floor(data[i] * 32768 + 0.5);
          pcm[j] = v > 32767 ? 32767 : v < -32768 ? -32768 : v;
        }
      }
      entry.frames = frames;
      entry.pcm = pcm;
    });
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
    if (channels < 1 || channels > 2 || rate < 3000 || rate > 768000) return null;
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

  decodeAll: function() {
    var started = vkOgg.files('/', []).map(function(path) {
      var bytes = FS.readFile(path);
      var id = vkOgg.identify(bytes);
      if (id === null) return Promise.resolve();
      return vkOgg.entries[vkOgg.want(bytes, id.channels, id.rate)].done;
    });
    Promise.all(started).then(function() {
      if (typeof document !== 'undefined') {
        document.documentElement.dataset.musicDecoded =
            vkOgg.entries.filter(function(e) { return e.pcm !== null; }).length;
      }
    });
  },
};

// Decoding starts once the program has drawn its first frame (web_host.js calls
// Module.onFirstFrame): reading and hashing the files and converting the first decoded ones take
// the page's thread for a few hundred milliseconds, which would otherwise delay that frame. The
// file system holds the data long before. A program that draws nothing (the headless runners)
// decodes a file when a stream opens it.
(function() {
  var previous = Module['onFirstFrame'];
  Module['onFirstFrame'] = function(ms) {
    if (previous) previous(ms);
    setTimeout(vkOgg.decodeAll, 0);  // after the frame is shown
  };
})();
