// Makes the browser build's site: every file a server must serve, and nothing
// else, in OUT (build-web/site).
//
//   node scripts/web-site.mjs ASSETS WEB_BUILD OUT [WORK]
//
// ASSETS is the desktop's built resource folder, WEB_BUILD the folder with the
// linked skyhop.html/.js/.wasm, WORK where the converted resources are kept
// between builds (default WEB_BUILD/web-assets).
//
// - Atlases go as WebP or AVIF, which the browser decodes itself off the page's
//   thread: lossy where it cannot be seen (SSIM against the PNG at least
//   SSIM_CHOICE), else lossless; the ".tex" copies and the PNGs stay behind.
//   Every shipped picture is decoded again and checked against its PNG; one under
//   SSIM_FLOOR fails the build.
// - The text faces go as one cut per language (FONT_LANGUAGES), each with only
//   the characters of that language's texts, in a package of its own that the
//   page fetches when the game asks for it (the player's language); every cut
//   is checked against its language's texts, and one that lacks a character
//   fails the build.
// - Effects go as Ogg Vorbis instead of WAV; the music and the sea as Ogg
//   Opus, each checked against the desktop's for its length and its sound.
// - The resources are split into packages (PACKAGES): the boot's, then the
//   others, fetched in the background while the logo and the story play.
// - The game files get their content's hash in their names, so a server can
//   let browsers keep them for good, and each has gzip and brotli copies
//   beside it where they are smaller.
import { execFileSync, execFile } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { promisify } from 'node:util';
import { fileURLToPath } from 'node:url';
import { decodePng } from '../tests/web/frames.mjs';
import { compareSounds, describe, oggLength, readWav } from './sound-compare.mjs';

const run = promisify(execFile);
const here = path.dirname(fileURLToPath(import.meta.url));

// Lossy is chosen only at or above SSIM_CHOICE; the check after the build
// holds every shipped atlas to SSIM_FLOOR.
export const SSIM_FLOOR = 0.98;
const SSIM_CHOICE = 0.985;
// The lossy encoder's settings tried: its quality, and a preset or the
// strength of its spatial noise shaping and loop filter where they help the
// large painted pictures (the gallery, the sea).
const LOSSY = [
  ['q82', ['-q', '82']],
  ['q90', ['-q', '90']],
  ['q90 picture', ['-preset', 'picture', '-q', '90']],
  ['q85 sns0 f0', ['-q', '85', '-sns', '0', '-f', '0']],
];
// The palettes tried: the atlas cut down to so many colours (pngquant) and
// then coded losslessly. Flat colours and outlines keep under a palette of a
// few dozen colours without dithering (which would cost the lossless encoder
// more than it hides); a gradient (a sky) would come out in bands that SSIM
// scarcely sees, so an atlas with gradients (more than PALETTE_GRADIENTS of
// its neighbouring opaque pixels, one above the other, a level or two apart)
// gets only the full palette, lightly dithered, which leaves no band. A
// palette must keep PALETTE_SSIM, and only the fewest colours that do are
// encoded.
const PALETTE_COLOURS = [64, 80, 96, 128, 256];
const GRADIENT_PALETTE = ['256', '--floyd=0.5'];
const PALETTE_SSIM = 0.995;
const PALETTE_GRADIENTS = 0.02;

// The share of vertically neighbouring opaque pixels whose colours differ by
// one or two levels: high where the picture holds a gradient.
export function gradientShare(img) {
  const { width, height, rgba } = img;
  let pairs = 0, gentle = 0;
  for (let y = 0; y + 1 < height; y++) {
    for (let x = 0; x < width; x++) {
      const i = (y * width + x) * 4, j = i + width * 4;
      if (rgba[i + 3] < 255 || rgba[j + 3] < 255)
        continue;
      pairs++;
      const d = Math.max(Math.abs(rgba[i] - rgba[j]), Math.abs(rgba[i + 1] - rgba[j + 1]),
                         Math.abs(rgba[i + 2] - rgba[j + 2]));
      if (d >= 1 && d <= 2)
        gentle++;
    }
  }
  return pairs ? gentle / pairs : 0;
}
// AVIF's quantizers tried, for the colour and for the alpha plane (0 is
// lossless, 63 the coarsest), always with full colour (4:4:4: WebP's lossy
// form halves the colour planes, which blurs the pictures' thin coloured
// outlines past SSIM_CHOICE at any quality). Painted pictures come out a
// quarter of their near-lossless WebP or less; SSIM_CHOICE still decides.
const AVIF_QUANTIZERS = [[20, 0], [26, 8], [32, 8], [32, 16], [38, 16]];
// cwebp's near-lossless level: the lower, the more it may move a pixel's
// value (0 the most, 100 none).
const NEAR_LOSSLESS = [0, 20, 40, 60];
// The lossless encoder's effort: 9 tries every way of coding the picture,
// which for the large atlases of flat colours is a fifth smaller than 6.
const LOSSLESS_EFFORT = '9';
// Vorbis quality of the effects: short sounds, transparent at 4.
const EFFECT_QUALITY = '4';
// The music and the sea go as Ogg Opus, in stereo as made (each track has
// its instruments placed left and right), at a bitrate held near its mark
// (constrained VBR: free VBR spends up to half again on these clean, tonal
// synthesiser tracks). At 32 kbit/s the music keeps every third-octave's
// level from 100 Hz to 12.5 kHz within half a decibel or so of the desktop's,
// reaches 16 kHz, and is two thirds of the Vorbis it replaces; the sea is
// noise, which Opus rebuilds from its band energies, and needs less.
const MUSIC_OPUS_KBITS = '32';
const SEA_OPUS_KBITS = '24';
// What an Opus copy decoded back may differ from its original at most before
// the build fails: its loudness, and any third-octave's level from 100 Hz to
// 12.5 kHz (what a phone's speaker plays). Beyond them it sounds broken, not
// merely coded.
const SOUND_LOUDNESS_FLOOR_DB = 2;
const SOUND_BAND_FLOOR_DB = 4;

// What goes in which package, by the resource's path; the first match wins,
// and whatever matches none is the boot's. The boot needs the logo, the
// tables and every atlas's description; the others
// come one after another in this order while the logo and the story play, and
// a scene waits for its package and those before it (the story draws the
// play's boxes, units and sea and is the first to write words; the main screen
// adds its own; the gallery its pictures). The music and the sea come last:
// the game plays without them, and each starts where it should be playing when
// it arrives (SoundMgr).
// The languages, named as the game names them (its folder of each one's cut
// of the faces, and the package "font-<language>").
export const FONT_LANGUAGES = ['Korean', 'Japanese', 'English', 'China_S', 'China_T'];
// The game asks for a package `onDemand` when it wants it; the others come by
// themselves.
export const PACKAGES = [
  { name: 'story', match: [/^Atlas\/(Story Atlas|Atlas_Box|Unit Atlas|Effect Atlas|Background Atlas)/,
                           /^Sound\/(?!BGM_|Main_Wave)/] },
  { name: 'main', match: [/^Atlas\/(Main Atlas|Atlas_Main|Atlas_Popup|Atlas_Font)/] },
  { name: 'play', match: [/^Atlas\/InGame Atlas/] },
  { name: 'gallery', match: [/^Atlas\/(Atlas_Gallery|Atlas_Picture)/] },
  { name: 'music', match: [/^Sound\/(BGM_|Main_Wave)/] },
  ...FONT_LANGUAGES.map((language) => ({ name: `font-${language}`, onDemand: true,
                                         match: [new RegExp(`^Font/${language}/`)] })),
];
// Only pictures, fonts and sounds are split off (the logo writes no word and
// plays no sound; a sound the game asks for before it is there stays silent).
function packageOf(rel) {
  if (!isPicture(rel) && !rel.startsWith('Sound/') && !rel.startsWith('Font/'))
    return 'boot';
  for (const p of PACKAGES)
    if (p.match.some((m) => m.test(rel)))
      return p.name;
  return 'boot';
}
// The first bytes of a picture: the boot writes them in place of each picture
// still to come, since loading an atlas reads only its pictures' headers.
const PICTURE_HEAD_BYTES = 30;
const isPicture = (rel) => /\.(webp|avif)$/.test(rel);

// A picture's header, all a load reads of it: WebP's first bytes, or AVIF's
// boxes up to the end of its "meta" box (its size and alpha plane are there).
function pictureHead(rel, bytes) {
  if (!rel.endsWith('.avif'))
    return bytes.subarray(0, PICTURE_HEAD_BYTES);
  for (let at = 0; at + 8 <= bytes.length;) {
    const size = bytes.readUInt32BE(at);
    const type = bytes.toString('ascii', at + 4, at + 8);
    if (size < 8)
      break;
    if (type === 'meta')
      return bytes.subarray(0, at + size);
    at += size;
  }
  throw new Error(`${rel}: an AVIF picture without its "meta" box`);
}

const BUILD_FILES = /^(CMakeFiles|Makefile|cmake_install\.cmake|CTestTestfile\.cmake)$/;

// The resource folder's files, relative, without the pipeline's own build folders.
function listResources(root) {
  const out = [];
  const walk = (dir, rel) => {
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
      if (BUILD_FILES.test(e.name))
        continue;
      const full = path.join(dir, e.name);
      const r = rel ? `${rel}/${e.name}` : e.name;
      if (e.isDirectory()) {
        if (!fs.existsSync(path.join(full, 'cmake_install.cmake')))
          walk(full, r);
      } else if (e.isFile()) {
        out.push(r);
      }
    }
  };
  walk(root, '');
  return out.sort();
}

function newer(out, src) {
  try {
    return fs.statSync(out).mtimeMs >= fs.statSync(src).mtimeMs;
  } catch {
    return false;
  }
}

// RGBA of a WebP file, through Debian's dwebp (PAM: a small header, then RGBA rows).
export function decodeWebP(file) {
  const pam = execFileSync('dwebp', ['-quiet', '-pam', file, '-o', '-'], { maxBuffer: 1 << 30 });
  const end = pam.indexOf('ENDHDR\n');
  const head = pam.toString('ascii', 0, end);
  const width = Number(/WIDTH (\d+)/.exec(head)[1]);
  const height = Number(/HEIGHT (\d+)/.exec(head)[1]);
  const depth = Number(/DEPTH (\d+)/.exec(head)[1]);
  const data = pam.subarray(end + 7);
  if (depth === 4)
    return { width, height, rgba: data };
  const rgba = Buffer.alloc(width * height * 4, 255);
  for (let i = 0; i < width * height; i++)
    data.copy(rgba, i * 4, i * 3, i * 3 + 3);
  return { width, height, rgba };
}

function pngRgba(file) {
  const img = decodePng(fs.readFileSync(file));
  if (img.rgba.length === img.width * img.height * 4)
    return img;
  const rgba = Buffer.alloc(img.width * img.height * 4, 255);
  for (let i = 0; i < img.width * img.height; i++)
    img.rgba.copy(rgba, i * 4, i * 3, i * 3 + 3);
  return { width: img.width, height: img.height, rgba };
}

// The structural similarity of two RGBA pictures of one size, as the game
// shows them: each colour channel premultiplied by its alpha (what blending
// puts on screen), and the alpha itself, over 8 × 8 windows; the lowest
// channel's mean. 1 is the same picture.
export function ssim(a, b) {
  if (a.width !== b.width || a.height !== b.height)
    return 0;
  const { width, height } = a;
  const C1 = (0.01 * 255) ** 2, C2 = (0.03 * 255) ** 2;
  const value = (img, i, c) => (c === 3 ? img.rgba[i + 3] : (img.rgba[i + c] * img.rgba[i + 3]) / 255);
  let worst = 1;
  for (let c = 0; c < 4; c++) {
    let sum = 0, windows = 0;
    for (let y0 = 0; y0 + 8 <= height; y0 += 8) {
      for (let x0 = 0; x0 + 8 <= width; x0 += 8) {
        let sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
        for (let y = y0; y < y0 + 8; y++) {
          for (let x = x0; x < x0 + 8; x++) {
            const i = (y * width + x) * 4;
            const va = value(a, i, c), vb = value(b, i, c);
            sa += va; sb += vb; saa += va * va; sbb += vb * vb; sab += va * vb;
          }
        }
        const n = 64;
        const ma = sa / n, mb = sb / n;
        const va = saa / n - ma * ma, vb = sbb / n - mb * mb, cov = sab / n - ma * mb;
        sum += ((2 * ma * mb + C1) * (2 * cov + C2)) / ((ma * ma + mb * mb + C1) * (va + vb + C2));
        windows++;
      }
    }
    if (windows)
      worst = Math.min(worst, sum / windows);
  }
  return worst;
}

// The smallest WebP of a PNG that keeps it: lossless, or near-lossless or
// lossy where that is smaller and within SSIM_CHOICE. Its choice is kept
// beside it, so an unchanged PNG is not encoded again.
// Its choice is kept only while the candidates are the same.
async function convertAtlas(src, out) {
  const note = `${out}.json`;
  const candidates = [
    ['lossless', ['-lossless', '-z', LOSSLESS_EFFORT, '-exact']],
    ...NEAR_LOSSLESS.map((n) => [`near-lossless ${n}`, ['-lossless', '-z', LOSSLESS_EFFORT, '-near_lossless', String(n)]]),
    ...LOSSY.map(([name, args]) => [`lossy ${name}`, [...args, '-m', '6', '-alpha_q', '100', '-sharp_yuv']]),
  ];
  const tried = JSON.stringify({ candidates, palettes: PALETTE_COLOURS, gradientPalette: GRADIENT_PALETTE,
                                 paletteSsim: PALETTE_SSIM, paletteGradients: PALETTE_GRADIENTS,
                                 avif: AVIF_QUANTIZERS });
  if (fs.existsSync(note)) {
    const kept = JSON.parse(fs.readFileSync(note, 'utf8'));
    const made = withExt(out, kept.ext || '.webp');
    if (kept.ext && newer(made, src) && newer(note, made) && kept.bytes === fs.statSync(made).size &&
        kept.tried === tried)
      return kept;
  }
  const original = pngRgba(src);
  // The palette: the fewest colours that keep PALETTE_SSIM, judged on the cut
  // picture's quickest lossless WebP (any lossless one holds exactly its pixels).
  const paletted = `${out}.palette.png`;
  const quick = `${out}.palette.webp`;
  const flat = gradientShare(original) <= PALETTE_GRADIENTS;
  const palettes = flat ? PALETTE_COLOURS.map((n) => [String(n), '--nofs']) : [GRADIENT_PALETTE];
  for (const [colours, dither] of palettes) {
    await run('pngquant', ['--force', '--speed', '1', dither, colours, '--output', paletted, src]);
    await run('cwebp', ['-quiet', '-lossless', '-z', '0', paletted, '-o', quick]);
    const kept = ssim(original, decodeWebP(quick));
    fs.rmSync(quick);
    if (kept >= PALETTE_SSIM) {
      candidates.push([`palette ${colours}${flat ? '' : ' dithered'}`, ['-lossless', '-z', LOSSLESS_EFFORT], paletted]);
      break;
    }
  }
  let best = null;
  const consider = (file, mode, ext, score) => {
    const bytes = fs.statSync(file).size;
    if ((mode === 'lossless' || score >= SSIM_CHOICE) && (!best || bytes < best.bytes)) {
      if (best)
        fs.rmSync(best.file);
      best = { file, mode, ext, ssim: score, bytes };
    } else {
      fs.rmSync(file);
    }
  };
  for (const [mode, args, from] of candidates) {
    const file = `${out}.${mode.replace(/\W+/g, '-')}`;
    await run('cwebp', ['-quiet', ...args, from || src, '-o', file]);
    consider(file, mode, '.webp', ssim(original, decodeWebP(file)));
  }
  for (const [q, qa] of AVIF_QUANTIZERS) {
    const file = `${out}.avif-q${q}-a${qa}.avif`;
    const back = `${file}.png`;
    await run('avifenc', ['-y', '444', '--min', String(q), '--max', String(q), '--minalpha', String(qa),
                          '--maxalpha', String(qa), '-s', '4', '-j', '2', src, file]);
    await run('avifdec', [file, back]);
    const score = ssim(original, pngRgba(back));
    fs.rmSync(back);
    consider(file, `avif q${q} alpha q${qa}`, '.avif', score);
  }
  fs.rmSync(paletted, { force: true });
  const target = withExt(out, best.ext);
  for (const ext of ['.webp', '.avif'])
    fs.rmSync(withExt(out, ext), { force: true });
  fs.renameSync(best.file, target);
  const chosen = { mode: best.mode, ext: best.ext, ssim: best.ssim, bytes: best.bytes,
                   pngBytes: fs.statSync(src).size };
  fs.writeFileSync(note, JSON.stringify({ ...chosen, tried }));
  return chosen;
}

// The same path with another extension.
function withExt(file, ext) {
  return file.slice(0, file.length - path.extname(file).length) + ext;
}

// The text faces' cuts: for each language the characters of its texts
// (tools/fontsubset/collect_chars.py --language) out of the desktop's face,
// without the layout tables (the game draws glyph by glyph and never shapes)
// and with the outlines' subroutines written out (brotli packs them better);
// every glyph keeps its outline and hints, so the words look as on the desktop.
// Each cut is checked against its language's texts before it ships.
const PYTHON = '/usr/bin/python3';
const FONT_TOOLS = path.join(here, '..', 'tools', 'fontsubset');
const FONT_SUBSET_ARGS = ['--layout-features=', '--desubroutinize', '--notdef-outline'];

function textSources(assets) {
  const data = path.join(assets, 'Data');
  const tables = fs.readdirSync(data).filter((n) => n.endsWith('.csv')).sort().map((n) => path.join(data, n));
  return [...tables, path.join(assets, 'settings.json')].filter((f) => fs.existsSync(f));
}

async function cutFont(src, language, sources, out) {
  const note = `${out}.json`;
  const inputs = [src, ...sources];
  const made = JSON.stringify({ language, args: FONT_SUBSET_ARGS });
  if (inputs.every((f) => newer(out, f)) && newer(note, out) && fs.readFileSync(note, 'utf8') === made)
    return;
  const chars = `${out}.chars`;
  try {
    await run(PYTHON, [path.join(FONT_TOOLS, 'collect_chars.py'), '--language', language, '--out', chars, ...sources]);
    await run(PYTHON, ['-m', 'fontTools.subset', src, `--unicodes-file=${chars}`, ...FONT_SUBSET_ARGS,
                       `--output-file=${out}`]);
    try {
      await run(PYTHON, [path.join(FONT_TOOLS, 'check_coverage.py'), '--language', language, out, '--', ...sources]);
    } catch (e) {
      fs.rmSync(out, { force: true });
      throw new Error(`the ${language} cut of ${path.basename(src)} lacks characters of its texts:\n${e.stderr || e.message}`);
    }
    fs.writeFileSync(note, made);
  } finally {
    fs.rmSync(chars, { force: true });
  }
}

async function convertEffect(src, out) {
  if (!newer(out, src))
    await run('oggenc', ['--quiet', '-q', EFFECT_QUALITY, src, '-o', out]);
}

// The music again as Ogg Opus (kept under its ".ogg" name, which the game
// resolves), through its PCM: opusenc reads no Ogg. Its length stays that of
// the desktop's file to within one sample at either output rate, so a loop
// closes where the desktop's does; and the file decoded back is held to the
// desktop's sound (loudness, third-octave levels) so that nothing broken
// ships. Its settings and figures are noted beside it, so a change of them
// encodes it again.
function reportMusic(src, kept) {
  console.log(`web-site: Sound/${path.basename(src)}: ${kept.settings}, ${kept.bytes} bytes ` +
              `(desktop ${kept.sourceBytes}), ${describe(kept.figures)}`);
}

async function convertMusic(src, out) {
  const kbits = path.basename(src).startsWith('Main_Wave') ? SEA_OPUS_KBITS : MUSIC_OPUS_KBITS;
  const settings = `opus ${kbits} kbit/s cvbr`;
  const note = `${out}.encoding`;
  if (newer(out, src) && newer(note, out)) {
    const kept = JSON.parse(fs.readFileSync(note, 'utf8'));
    if (kept.settings === settings && kept.bytes === fs.statSync(out).size) {
      reportMusic(src, kept);
      return;
    }
  }
  const pcm = `${out}.wav`, made = `${out}.opus`, back = `${out}.back.wav`;
  try {
    await run('oggdec', ['--quiet', src, '-o', pcm]);
    await run('opusenc', ['--quiet', '--discard-comments', '--bitrate', kbits, '--cvbr', '--comp', '10', pcm, made]);
    const before = oggLength(fs.readFileSync(src)), after = oggLength(fs.readFileSync(made));
    const drift = Math.abs(after.samples / after.rate - before.samples / before.rate) * 48000;
    if (!(drift < 1))
      throw new Error(`${src}: the Opus copy lasts ${after.samples} samples at ${after.rate} Hz against ` +
                      `${before.samples} at ${before.rate} Hz: its loop would not close where the desktop's does`);
    await run('opusdec', ['--quiet', '--rate', String(before.rate), made, back]);
    const figures = compareSounds(readWav(pcm), readWav(back));
    if (!(Math.abs(figures.loudnessDb) <= SOUND_LOUDNESS_FLOOR_DB && Math.abs(figures.worstBandDb) <= SOUND_BAND_FLOOR_DB))
      throw new Error(`${src}: the Opus copy sounds unlike the original: ${describe(figures)}`);
    fs.renameSync(made, out);
    const kept = { settings, bytes: fs.statSync(out).size, sourceBytes: fs.statSync(src).size, drift, figures };
    fs.writeFileSync(note, JSON.stringify(kept));
    reportMusic(src, kept);
  } finally {
    for (const f of [pcm, made, back])
      fs.rmSync(f, { force: true });
  }
}

// At most `limit` of the jobs at once.
async function pool(jobs, limit) {
  const results = new Array(jobs.length);
  let next = 0;
  await Promise.all(Array.from({ length: Math.min(limit, jobs.length) }, async () => {
    while (next < jobs.length) {
      const i = next++;
      results[i] = await jobs[i]();
    }
  }));
  return results;
}

// The web form of every resource in WORK; the relative paths of what ships.
async function convertResources(assets, work) {
  const shipped = [];
  const jobs = [];
  const atlases = [];
  for (const rel of listResources(assets)) {
    const src = path.join(assets, rel);
    if (rel.startsWith('Atlas/') && rel.endsWith('.tex'))
      continue;  // the desktop's ready-to-draw copy
    if (/^Font\/[^/]+\.(otf|ttf)$/.test(rel)) {
      // The whole face stays on the desktop; the page gets a cut per language.
      const sources = textSources(assets);
      for (const language of FONT_LANGUAGES) {
        const cutRel = `Font/${language}/${path.basename(rel)}`;
        const out = path.join(work, cutRel);
        fs.mkdirSync(path.dirname(out), { recursive: true });
        jobs.push(() => cutFont(src, language, sources, out));
        shipped.push(cutRel);
      }
      continue;
    }
    let outRel = rel;
    if (rel.endsWith('.png')) {
      // WebP or AVIF, whichever keeps the picture in fewer bytes.
      const out = path.join(work, rel.replace(/\.png$/, '.webp'));
      fs.mkdirSync(path.dirname(out), { recursive: true });
      jobs.push(async () => {
        const chosen = await convertAtlas(src, out);
        const made = rel.replace(/\.png$/, chosen.ext);
        atlases.push({ rel: made, src, out, ...chosen });
        shipped.push(made);
      });
      continue;
    } else if (rel.startsWith('Sound/') && rel.endsWith('.wav')) {
      outRel = rel.replace(/\.wav$/, '.ogg');
      const out = path.join(work, outRel);
      fs.mkdirSync(path.dirname(out), { recursive: true });
      jobs.push(() => convertEffect(src, out));
    } else if (rel.startsWith('Sound/') && rel.endsWith('.ogg')) {
      const out = path.join(work, rel);
      fs.mkdirSync(path.dirname(out), { recursive: true });
      jobs.push(() => convertMusic(src, out));
    } else {
      const out = path.join(work, rel);
      fs.mkdirSync(path.dirname(out), { recursive: true });
      if (!newer(out, src))
        fs.copyFileSync(src, out);
    }
    shipped.push(outRel);
  }
  await pool(jobs, Math.max(1, Math.min(8, os.cpus().length - 1)));
  // The check of what ships: each WebP's score, measured on the very file
  // (decoded again from it, against its PNG) when it was made.
  const failed = [];
  for (const a of atlases.sort((x, y) => x.rel.localeCompare(y.rel))) {
    const score = a.ssim;
    console.log(`web-site: ${a.rel}: ${a.mode}, ${a.bytes} bytes (PNG ${a.pngBytes}), SSIM ${score.toFixed(4)}`);
    if (!(score >= SSIM_FLOOR))
      failed.push(`${a.rel} (SSIM ${score.toFixed(4)})`);
  }
  if (failed.length)
    throw new Error(`these atlases differ visibly from their PNGs (SSIM under ${SSIM_FLOOR}): ${failed.join(', ')}`);
  return shipped.sort();
}

function hashed(name, bytes) {
  const h = crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 12);
  const ext = path.extname(name);
  return `${name.slice(0, name.length - ext.length)}.${h}${ext}`;
}

// The gzip and brotli copies, where they save something.
function precompress(file) {
  const bytes = fs.readFileSync(file);
  const gz = zlib.gzipSync(bytes, { level: 9 });
  const br = zlib.brotliCompressSync(bytes, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  });
  const sizes = { raw: bytes.length };
  if (gz.length < bytes.length * 0.95) {
    fs.writeFileSync(`${file}.gz`, gz);
    sizes.gzip = gz.length;
  }
  if (br.length < bytes.length * 0.95) {
    fs.writeFileSync(`${file}.br`, br);
    sizes.br = br.length;
  }
  return sizes;
}

const THEME_COLOUR = '#000000';
const BACKGROUND_COLOUR = '#000000';
const ICON_SIZES = [192, 512];

// The app's icons at 192 and 512 px, for any use and maskable (the emblem
// inside the safe circle a launcher may cut out), drawn by librsvg from the
// logo atlas's emblem over its sky, both by their places in the atlas.
function renderIcons(atlasPng, atlasJson) {
  const atlas = JSON.parse(fs.readFileSync(atlasJson, 'utf8'));
  const sprite = (name) => {
    const found = atlas.sprites.find((sp) => sp.name === name);
    if (!found)
      throw new Error(`${atlasJson} has no sprite ${name} for the icons`);
    return found;
  };
  const emblem = sprite('logo_emblem');
  const sky = sprite('begin_sky');
  const image = `data:image/png;base64,${fs.readFileSync(atlasPng).toString('base64')}`;
  const piece = (sp, x, y, w, h, fit) =>
    `<svg x="${x}" y="${y}" width="${w}" height="${h}" viewBox="${sp.x} ${sp.y} ${sp.w} ${sp.h}" ` +
    `preserveAspectRatio="${fit}"><image href="${image}" width="${atlas.width}" height="${atlas.height}"/></svg>`;
  const icons = [];
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'skyhop-icons-'));
  try {
    for (const size of ICON_SIZES) {
      for (const purpose of ['any', 'maskable']) {
        // A maskable icon keeps its picture inside the middle 80 %.
        const inset = Math.round(size * (purpose === 'maskable' ? 0.2 : 0.06));
        const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="${size}" height="${size}">` +
          piece(sky, 0, 0, size, size, 'none') +
          piece(emblem, inset, inset, size - 2 * inset, size - 2 * inset, 'xMidYMid meet') + '</svg>';
        const svgFile = path.join(work, `icon-${purpose}-${size}.svg`);
        fs.writeFileSync(svgFile, svg);
        const bytes = execFileSync('rsvg-convert', ['-w', String(size), '-h', String(size), svgFile]);
        icons.push({ name: `icon-${purpose}-${size}.png`, size, purpose, bytes });
      }
    }
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
  return icons;
}

export async function buildSite(assets, webBuild, out, work) {
  const shipped = await convertResources(assets, work);
  fs.rmSync(out, { recursive: true, force: true });
  fs.mkdirSync(out, { recursive: true });
  const files = {};
  const put = (name, bytes) => {
    const file = hashed(name, bytes);
    fs.writeFileSync(path.join(out, file), bytes);
    files[name] = file;
    return file;
  };
  // The packages: the files one after another, and where each lies.
  const packages = [];
  for (const name of ['boot', ...PACKAGES.map((p) => p.name)]) {
    const members = shipped.filter((rel) => packageOf(rel) === name);
    const parts = [];
    const list = [];
    let at = 0;
    for (const rel of members) {
      const bytes = fs.readFileSync(path.join(work, rel));
      const entry = [`/assets/${rel}`, at, at + bytes.length];
      if (name !== 'boot' && isPicture(rel))
        entry.push(pictureHead(rel, bytes).toString('base64'));
      list.push(entry);
      parts.push(bytes);
      at += bytes.length;
    }
    if (!list.length)
      continue;
    const data = Buffer.concat(parts);
    const onDemand = PACKAGES.find((p) => p.name === name)?.onDemand;
    packages.push({ name, url: put(`${name}.data`, data), size: data.length, files: list,
                    ...(onDemand ? { onDemand: true } : {}) });
  }
  for (const name of ['skyhop.js', 'skyhop.wasm'])
    put(name, fs.readFileSync(path.join(webBuild, name)));
  // The icons, from the logo's emblem on the logo's sky.
  const icons = renderIcons(path.join(assets, 'Atlas', 'Atlas_Begin.png'), path.join(assets, 'Atlas', 'Atlas_Begin.json'));
  const iconFiles = icons.map((icon) => ({ ...icon, file: put(icon.name, icon.bytes) }));
  const manifest = {
    name: 'Skyhop',
    short_name: 'Skyhop',
    description: 'Hop from box to box up into the sky, one finger, one tap at a time.',
    start_url: './skyhop.html',
    scope: './',
    display: 'standalone',
    orientation: 'portrait',
    theme_color: THEME_COLOUR,
    background_color: BACKGROUND_COLOUR,
    icons: iconFiles.map((icon) => ({ src: icon.file, sizes: `${icon.size}x${icon.size}`, type: 'image/png',
                                      purpose: icon.purpose })),
  };
  fs.writeFileSync(path.join(out, 'manifest.webmanifest'), JSON.stringify(manifest, null, 2));
  const site = { files, packages };
  let html = fs.readFileSync(path.join(webBuild, 'skyhop.html'), 'utf8');
  const tag = '<script async type="text/javascript" src="skyhop.js"></script>';
  if (!html.includes(tag))
    throw new Error(`${webBuild}/skyhop.html does not load skyhop.js as expected`);
  html = html.replace(tag, `<script>var skyhopSite = ${JSON.stringify(site)};</script>\n` +
                           `<script async src="${files['skyhop.js']}"></script>`);
  const appleIcon = iconFiles.find((icon) => icon.purpose === 'any' && icon.size === 192).file;
  // The code and the boot's package are asked for with the page itself, not
  // once the script that fetches them has come and run: a round trip sooner.
  const boot = packages.find((p) => p.name === 'boot');
  const preloads = [files['skyhop.wasm'], ...(boot ? [boot.url] : [])]
    .map((file) => `<link rel="preload" href="${file}" as="fetch" crossorigin>\n`).join('');
  html = html.replace('</head>', `<link rel="manifest" href="manifest.webmanifest">\n` +
                                 `<link rel="apple-touch-icon" href="${appleIcon}">\n${preloads}</head>`);
  fs.writeFileSync(path.join(out, 'skyhop.html'), html);
  // The service worker keeps this version's files; its text changes with
  // them, which is what makes a browser install the next version.
  // A package fetched on demand (another language's faces) is kept once the
  // page has fetched it, not with the install: a player never downloads the
  // faces of languages they do not choose.
  const all = ['skyhop.html', 'manifest.webmanifest', ...Object.values(files)].sort();
  const lazy = packages.filter((p) => p.onDemand).map((p) => p.url).sort();
  const kept = all.filter((f) => !lazy.includes(f));
  const version = crypto.createHash('sha256').update(all.join('\n') + html).digest('hex').slice(0, 12);
  const worker = fs.readFileSync(path.join(here, 'web-sw.js'), 'utf8')
    .replace('__VERSION__', version)
    .replace("'__FILES__'", JSON.stringify(kept))
    .replace("'__LAZY_FILES__'", JSON.stringify(lazy));
  fs.writeFileSync(path.join(out, 'sw.js'), worker);
  const sizes = {};
  for (const name of fs.readdirSync(out))
    sizes[name] = precompress(path.join(out, name));
  return { site, sizes };
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [assets, webBuild, out, workArg] = process.argv.slice(2);
  if (!assets || !webBuild || !out) {
    console.error('usage: node scripts/web-site.mjs ASSETS WEB_BUILD OUT [WORK]');
    process.exit(2);
  }
  try {
    const { sizes } = await buildSite(assets, webBuild, out, workArg || path.join(webBuild, 'web-assets'));
    let raw = 0, br = 0;
    for (const [name, s] of Object.entries(sizes)) {
      raw += s.raw;
      br += s.br ?? s.gzip ?? s.raw;
      console.log(`web-site: ${name}: ${s.raw} bytes${s.br ? `, brotli ${s.br}` : ''}${s.gzip ? `, gzip ${s.gzip}` : ''}`);
    }
    console.log(`web-site: ${out}: ${raw} bytes, ${br} as served compressed`);
  } catch (e) {
    console.error(`web-site: ${e.message}`);
    process.exit(1);
  }
}
