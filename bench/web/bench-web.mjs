// The browser build's loading, measured in headless Chromium as a 390 × 844
// phone behind a throttled network (CDP network emulation): bytes and times
// to the first logo frame, the story's first frame and the first playable
// run, every byte of the game, and what a second visit fetches again.
//
//   node bench/web/bench-web.mjs [SITE]     (default build-web/site; `make bench-web`)
//
// SITE may also be an older build folder whose skyhop.html loads everything
// in one skyhop.data before the start: then the run is playable at the first
// frame. Bytes are what crossed the network, compressed, headers included.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from '../../tests/web/serve.mjs';
import { launchProfile } from '../../tests/web/browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] || path.join(here, '../../build-web/site'));
const NETWORKS = [
  { name: '20 Mbit/s + 60 ms', down: 20e6, latency: 60 },
  { name: '5 Mbit/s + 60 ms', down: 5e6, latency: 60 },
];
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const TIMEOUT = 300000;

if (!fs.existsSync(path.join(site, 'skyhop.html'))) {
  console.error(`bench-web: ${site}/skyhop.html is missing; run make web first`);
  process.exit(2);
}

// In the page: the moment of each scene's first frame, and of each package's arrival.
function watch() {
  window.skyhopMoments = {};
  const mark = (name) => {
    if (!(name in window.skyhopMoments))
      window.skyhopMoments[name] = performance.now();
  };
  const step = () => {
    const M = window.Module;
    if (M) {
      if (M.skyhopFirstFrameAt !== undefined && !('first' in window.skyhopMoments))
        window.skyhopMoments.first = M.skyhopFirstFrameAt;
      if (M.skyhopScene)
        mark(`scene:${M.skyhopScene}`);
      if (M.skyhopPackages) {
        for (const [name, p] of Object.entries(M.skyhopPackages))
          if (p.ready)
            mark(`package:${name}`);
        // Every package that comes by itself, and those the game asked for
        // (the faces of its language; the others are fetched only when chosen).
        if (Object.values(M.skyhopPackages).every((p) => p.ready || (p.info.onDemand && !p.requested)))
          mark('all');
      } else if (M.skyhopFirstFrameAt !== undefined) {
        mark('all');  // one package, in before the start
      }
    }
    requestAnimationFrame(step);
  };
  requestAnimationFrame(step);
}

// Bytes of every response finished by `t` (ms since the page's start).
function bytesBy(entries, t) {
  return entries.filter((e) => e.end <= t).reduce((sum, e) => sum + e.bytes, 0);
}

// `also`: moments to wait for besides the first frame and the last package
// (the story's first frame, which a first visit's whole game may come before).
async function visit(context, base, network, also = []) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: network.latency, downloadThroughput: network.down / 8, uploadThroughput: network.down / 8,
  });
  // Each response's bytes on the wire and when it ended, on the page's clock.
  const started = new Map();
  const entries = [];
  let origin = null;
  cdp.on('Network.requestWillBeSent', (e) => {
    if (origin === null && e.type === 'Document')
      origin = e.timestamp;
    started.set(e.requestId, e.request.url);
  });
  cdp.on('Network.loadingFinished', (e) => {
    entries.push({ url: started.get(e.requestId), bytes: e.encodedDataLength, at: e.timestamp });
  });
  await page.addInitScript(watch);
  await page.goto(`${base}/skyhop.html`);
  await page.waitForFunction((more) => window.skyhopMoments && ['all', 'first', ...more].every((k) => k in window.skyhopMoments),
                             also, { timeout: TIMEOUT, polling: 250 });
  const moments = await page.evaluate(() => window.skyhopMoments);
  // CDP's clock is in seconds, from the document's request on, as the page's
  // is in ms from its navigation (which starts with that request).
  const list = entries.map((e) => ({ ...e, end: (e.at - origin) * 1000 }));
  await page.waitForTimeout(500);
  return { page, moments, entries: list };
}

const fmtMB = (b) => `${(b / 1e6).toFixed(2)} MB`;
const fmtS = (ms) => (ms === undefined ? 'n/a' : `${(ms / 1000).toFixed(2)} s`);

// Every file of the site as a browser gets it (its brotli copy where there is
// one): the whole game, every language's faces too, which one visit never
// fetches all of.
function siteBytes(dir) {
  let sum = 0;
  for (const name of fs.readdirSync(dir)) {
    if (/\.(br|gz)$/.test(name))
      continue;
    const served = [`${name}.br`, `${name}.gz`, name].find((n) => fs.existsSync(path.join(dir, n)));
    sum += fs.statSync(path.join(dir, served)).size;
  }
  return sum;
}

const server = await startServer(site);
const base = `http://127.0.0.1:${server.address().port}`;
const rows = [];
try {
  for (const network of NETWORKS) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'skyhop-bench-'));
    const context = await launchProfile(profile, PHONE);
    try {
      const first = await visit(context, base, network, ['scene:Story']);
      const m = first.moments;
      const playable = m['package:play'] ?? m.first;
      const row = {
        network: network.name,
        logoS: m.first, storyS: m['scene:Story'], playableS: playable,
        logoBytes: bytesBy(first.entries, m.first), playableBytes: bytesBy(first.entries, playable),
        allBytes: bytesBy(first.entries, Infinity), siteBytes: siteBytes(site),
      };
      // The second visit, once the first has left its service worker behind (where it has one).
      await first.page.evaluate(async () => {
        if (!navigator.serviceWorker || !window.skyhopSite)
          return;
        const deadline = Date.now() + 60000;
        while (Date.now() < deadline && !(await navigator.serviceWorker.getRegistration())?.active)
          await new Promise((r) => setTimeout(r, 200));
      });
      await first.page.close();
      const second = await visit(context, base, network);
      const hashedFile = (u) => /\.[0-9a-f]{12}\.[a-z0-9]+$/.test(new URL(u).pathname) || /skyhop\.(js|wasm|data)$/.test(u);
      row.secondGameBytes = second.entries.filter((e) => e.url && hashedFile(e.url)).reduce((s, e) => s + e.bytes, 0);
      row.secondAllBytes = bytesBy(second.entries, Infinity);
      row.secondLogoS = second.moments.first;
      await second.page.close();
      rows.push(row);
      console.log(`${network.name}: first logo frame ${fmtS(row.logoS)} after ${fmtMB(row.logoBytes)}; ` +
                  `story ${fmtS(row.storyS)}; first run playable ${fmtS(row.playableS)} after ${fmtMB(row.playableBytes)}; ` +
                  `first visit in all ${fmtMB(row.allBytes)}; whole game (every language) ${fmtMB(row.siteBytes)}; second visit: game files ${fmtMB(row.secondGameBytes)}, ` +
                  `everything ${fmtMB(row.secondAllBytes)}, logo ${fmtS(row.secondLogoS)}`);
    } finally {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    }
  }
} finally {
  server.close();
}
console.log(JSON.stringify(rows));
