// Starting the browser for the tests: Debian's Chromium (or the one named by
// SKYHOP_CHROMIUM), headless, drawing WebGL 2 in software, with nothing that
// reaches out to the network on its own.
import fs from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';

export function findChromium() {
  const named = process.env.SKYHOP_CHROMIUM;
  if (named) {
    if (!fs.existsSync(named))
      throw new Error(`SKYHOP_CHROMIUM names ${named}, which does not exist`);
    return named;
  }
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome', 'chrome']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  throw new Error('no Chromium on PATH: run scripts/bootstrap.sh web, or set SKYHOP_CHROMIUM');
}

// `extraArgs` switch features off for a test (WebGL, for one). Playwright
// gives the browser a new empty profile folder and adds --no-sandbox itself
// when it runs as root.
const ARGS = [
  '--disable-gpu', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--disable-quic',
  '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

export async function launchBrowser(extraArgs = []) {
  return chromium.launch({ executablePath: findChromium(), headless: true, args: [...ARGS, ...extraArgs] });
}

// A browser with a profile of its own in `userDataDir`, as a player's is: an
// app can be installed only from such a profile, never from a private one.
export async function launchProfile(userDataDir, options = {}) {
  return chromium.launchPersistentContext(userDataDir, {
    executablePath: findChromium(), headless: true, args: ARGS, ...options,
  });
}
