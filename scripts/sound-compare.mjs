// How far a sound decoded back from its web encoding is from the sound it was
// made from, in the figures a listener's ear goes by: the loudness, the level
// of each third of an octave across the whole piece (the timbre), how high the
// sound still reaches, and the noise the coding adds (its segmental
// signal-to-noise ratio, which a perceptual coder keeps low where it cannot
// be heard, so only comparable between two encodings of one sound).
//
//   node scripts/sound-compare.mjs ORIGINAL.wav DECODED.wav [...]
//
// Both are 16-bit PCM WAV at one rate and channel count, the decoded one
// without the coder's delay (oggdec and opusdec remove it).
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

// A 16-bit PCM WAV's rate, channels and samples.
export function readWav(file) {
  const b = fs.readFileSync(file);
  if (b.toString('ascii', 0, 4) !== 'RIFF' || b.toString('ascii', 8, 12) !== 'WAVE')
    throw new Error(`${file} is not a WAV file`);
  let at = 12, fmt = null;
  while (at + 8 <= b.length) {
    const id = b.toString('ascii', at, at + 4);
    const size = b.readUInt32LE(at + 4);
    const body = b.subarray(at + 8, Math.min(b.length, at + 8 + size));
    if (id === 'fmt ')
      fmt = body;
    if (id === 'data') {
      if (!fmt || fmt.readUInt16LE(14) !== 16)
        throw new Error(`${file} is not 16-bit PCM`);
      const samples = new Int16Array(body.buffer.slice(body.byteOffset, body.byteOffset + (body.length & ~1)));
      return { rate: fmt.readUInt32LE(4), channels: fmt.readUInt16LE(2), samples };
    }
    at += 8 + size + (size & 1);
  }
  throw new Error(`${file} has no sound`);
}

// The rate, the encoder's delay and the number of samples of an Ogg Vorbis or
// Opus file, from its first packet and the granule position of its last page.
export function oggLength(b) {
  const packet = 27 + b[26];
  const opus = b.toString('ascii', packet, packet + 8) === 'OpusHead';
  const rate = opus ? 48000 : b.readUInt32LE(packet + 12);
  const preSkip = opus ? b.readUInt16LE(packet + 10) : 0;
  for (let at = b.length - 27; at >= 0; at--) {
    if (b.toString('ascii', at, at + 4) !== 'OggS')
      continue;
    const granule = b.readBigUInt64LE(at + 6);
    if (granule !== 0xffffffffffffffffn)
      return { rate, preSkip, samples: Number(granule) - preSkip };
  }
  throw new Error('an Ogg file without an end');
}

const FFT = 4096;

function fft(re, im) {
  const n = re.length;
  for (let i = 1, j = 0; i < n; i++) {
    let bit = n >> 1;
    for (; j & bit; bit >>= 1)
      j ^= bit;
    j ^= bit;
    if (i < j) {
      [re[i], re[j]] = [re[j], re[i]];
      [im[i], im[j]] = [im[j], im[i]];
    }
  }
  for (let len = 2; len <= n; len <<= 1) {
    const a = (-2 * Math.PI) / len;
    for (let i = 0; i < n; i += len) {
      for (let k = 0; k < len / 2; k++) {
        const wr = Math.cos(a * k), wi = Math.sin(a * k);
        const xr = re[i + k + len / 2] * wr - im[i + k + len / 2] * wi;
        const xi = re[i + k + len / 2] * wi + im[i + k + len / 2] * wr;
        re[i + k + len / 2] = re[i + k] - xr;
        im[i + k + len / 2] = im[i + k] - xi;
        re[i + k] += xr;
        im[i + k] += xi;
      }
    }
  }
}

// Third-octave bands from 100 Hz (below, a phone plays nothing and a band
// holds too few frequencies to measure) up to the rate's half.
function bands(rate) {
  const out = [];
  for (let k = -10; ; k++) {
    const mid = 1000 * 2 ** (k / 3);
    if (mid * 2 ** (1 / 6) > rate / 2)
      return out;
    out.push({ mid, lo: mid * 2 ** (-1 / 6), hi: mid * 2 ** (1 / 6) });
  }
}

// The mean power of each band over the whole sound, every channel summed.
function bandPower(wav, frames) {
  const list = bands(wav.rate);
  const power = new Float64Array(list.length);
  const win = Float64Array.from({ length: FFT }, (_, i) => 0.5 - 0.5 * Math.cos((2 * Math.PI * i) / FFT));
  const re = new Float64Array(FFT), im = new Float64Array(FFT);
  const binOf = (f) => Math.round((f * FFT) / wav.rate);
  for (let c = 0; c < wav.channels; c++) {
    for (let start = 0; start + FFT <= frames; start += FFT) {
      for (let i = 0; i < FFT; i++) {
        re[i] = (wav.samples[(start + i) * wav.channels + c] / 32768) * win[i];
        im[i] = 0;
      }
      fft(re, im);
      list.forEach((b, n) => {
        for (let k = Math.max(1, binOf(b.lo)); k < Math.min(FFT / 2, binOf(b.hi)); k++)
          power[n] += re[k] * re[k] + im[k] * im[k];
      });
    }
  }
  return { list, power };
}

const dB = (x) => 10 * Math.log10(Math.max(x, 1e-30));

// The figures of `decoded` against `original` (see the top of the file).
export function compareSounds(original, decoded) {
  if (original.rate !== decoded.rate || original.channels !== decoded.channels)
    throw new Error(`the two sounds differ in rate or channels (${original.rate}/${original.channels} and ` +
                    `${decoded.rate}/${decoded.channels})`);
  const ch = original.channels;
  const frames = Math.min(original.samples.length, decoded.samples.length) / ch;
  let po = 0, pd = 0;
  for (let i = 0; i < frames * ch; i++) {
    po += original.samples[i] ** 2;
    pd += decoded.samples[i] ** 2;
  }
  // Segmental SNR over 20 ms pieces, each held to -10..+40 dB, silent pieces left out.
  const piece = Math.round(original.rate / 50);
  let snrSum = 0, snrCount = 0;
  for (let s = 0; s + piece <= frames; s += piece) {
    let sig = 0, noise = 0;
    for (let i = s * ch; i < (s + piece) * ch; i++) {
      sig += original.samples[i] ** 2;
      noise += (original.samples[i] - decoded.samples[i]) ** 2;
    }
    if (sig / (piece * ch) < 100)
      continue;  // quieter than -50 dB of full scale
    snrSum += Math.min(40, Math.max(-10, dB(sig / Math.max(noise, 1))));
    snrCount++;
  }
  const a = bandPower(original, frames), b = bandPower(decoded, frames);
  const loudest = Math.max(...a.power);
  let worstBand = 0, worstAt = 0, reach = 0;
  a.list.forEach((band, n) => {
    // Bands 40 dB under the loudest carry nothing an ear hears over the rest.
    if (a.power[n] < loudest * 1e-4)
      return;
    const diff = dB(b.power[n]) - dB(a.power[n]);
    if (diff > -3)
      reach = Math.max(reach, band.mid);
    if (band.mid <= 12500 && Math.abs(diff) > Math.abs(worstBand)) {
      worstBand = diff;
      worstAt = band.mid;
    }
  });
  return {
    loudnessDb: dB(pd) - dB(po),
    worstBandDb: worstBand,
    worstBandHz: Math.round(worstAt),
    reachHz: Math.round(reach),
    segmentalSnrDb: snrCount ? snrSum / snrCount : Infinity,
  };
}

export function describe(r) {
  return `loudness ${r.loudnessDb >= 0 ? '+' : ''}${r.loudnessDb.toFixed(2)} dB, ` +
         `worst third-octave up to 12.5 kHz ${r.worstBandDb >= 0 ? '+' : ''}${r.worstBandDb.toFixed(2)} dB ` +
         `(${r.worstBandHz} Hz), within 3 dB up to ${r.reachHz} Hz, segmental SNR ${r.segmentalSnrDb.toFixed(1)} dB`;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [original, ...decoded] = process.argv.slice(2);
  if (!original || !decoded.length) {
    console.error('usage: node scripts/sound-compare.mjs ORIGINAL.wav DECODED.wav [...]');
    process.exit(2);
  }
  const o = readWav(original);
  for (const d of decoded)
    console.log(`${path.basename(d)}: ${describe(compareSounds(o, readWav(d)))}`);
}
