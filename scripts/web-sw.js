// The game's service worker (made by scripts/web-site.mjs, which fills in the
// version and its files): it keeps one version's files, so after one visit
// the game starts without the network. A new version is taken whole or not at
// all: its install caches every one of its files (from the browser's own
// cache where the page has just fetched them) (one missing and the install
// fails, the old version stays), and only its activation, once no page runs
// the old version any more, drops the old files.
const VERSION = '__VERSION__';
const FILES = '__FILES__';
// This version's files that its install leaves out (the faces of languages the
// player may never pick): each is kept here once a page has fetched it.
const LAZY_FILES = '__LAZY_FILES__';
const CACHE = `skyhop-${VERSION}`;

self.addEventListener('install', (event) => {
  // Of the files left out, those the page has already fetched (the player's
  // language's faces) are taken from the browser's cache, never the network.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES).then(() => Promise.all(LAZY_FILES.map(
    (file) => fetch(file, { cache: 'only-if-cached', mode: 'same-origin' })
      .then((response) => (response.ok ? cache.put(file, response) : undefined), () => undefined))))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('skyhop-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin)
    return;
  if (request.mode === 'navigate') {
    // The page from the network when there is one (a new version shows at
    // once), else the one kept.
    event.respondWith(fetch(request).catch(() =>
      caches.open(CACHE).then((cache) => cache.match('skyhop.html')).then((kept) => kept || Response.error())));
    return;
  }
  // The game files never change under their names: the kept copy is the file.
  const name = new URL(request.url).pathname.split('/').pop();
  const lazy = LAZY_FILES.includes(name);
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(request, { ignoreSearch: true })
    .then((kept) => kept || fetch(request).then((response) => {
      if (lazy && response.ok)
        cache.put(request, response.clone()).catch(() => {});
      return response;
    }))));
});
