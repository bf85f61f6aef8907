// Frames as the render tests judge them: a picture at all, and the same as its
// reference within the render tests' noise margins (a channel may differ by
// 24, and no more than 1 % of the pixels beyond that).
import assert from 'node:assert/strict';
import zlib from 'node:zlib';

export const CHANNEL_TOLERANCE = 24;
export const MAX_DIFFERING_SHARE = 0.01;

// 8-bit RGB or RGBA PNGs, not interlaced: what Chromium's screenshots and
// the game's own references are. Returns { width, height, rgba }.
export function decodePng(buf) {
  const sig = [137, 80, 78, 71, 13, 10, 26, 10];
  assert.ok(sig.every((b, i) => buf[i] === b), 'not a PNG');
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const idat = [];
  while (at < buf.length) {
    const len = buf.readUInt32BE(at);
    const type = buf.toString('ascii', at + 4, at + 8);
    const data = buf.subarray(at + 8, at + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      const depth = data[8], colour = data[9], interlace = data[12];
      assert.ok(depth === 8 && (colour === 2 || colour === 6) && interlace === 0,
                `unsupported PNG (depth ${depth}, colour type ${colour}, interlace ${interlace})`);
      channels = colour === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      idat.push(data);
    } else if (type === 'IEND') {
      break;
    }
    at += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = v & 255;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; i++) {
    for (let k = 0; k < 3; k++)
      rgba[i * 4 + k] = pixels[i * channels + k];
    rgba[i * 4 + 3] = channels === 4 ? pixels[i * channels + 3] : 255;
  }
  return { width, height, rgba };
}

// Fails on a flat frame, one mostly of one colour, or one with hardly any
// colours. A few dozen is a picture: the logo's first frame is its sky's
// gradient with the logo only starting to grow.
export function expectAPicture(f) {
  const counts = new Map();
  for (let i = 0; i < f.rgba.length; i += 4) {
    const c = (f.rgba[i] << 16) | (f.rgba[i + 1] << 8) | f.rgba[i + 2];
    counts.set(c, (counts.get(c) || 0) + 1);
  }
  const most = Math.max(...counts.values());
  assert.ok(counts.size > 64, `the frame has almost no colours (${counts.size})`);
  assert.ok(most < (f.width * f.height) / 3, 'one colour covers a third of the frame: blank or broken');
}

export function compareFrames(actual, expected) {
  if (actual.width !== expected.width || actual.height !== expected.height)
    return { ok: false, why: `size ${actual.width}x${actual.height}, expected ${expected.width}x${expected.height}` };
  let differing = 0;
  for (let i = 0; i < actual.rgba.length; i += 4) {
    for (let k = 0; k < 3; k++) {
      if (Math.abs(actual.rgba[i + k] - expected.rgba[i + k]) > CHANNEL_TOLERANCE) {
        differing++;
        break;
      }
    }
  }
  const share = differing / (actual.width * actual.height);
  return { ok: share <= MAX_DIFFERING_SHARE, share, why: `${(share * 100).toFixed(2)} % of the pixels differ` };
}
