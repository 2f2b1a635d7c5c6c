// The offline worker: it keeps the page and its files on the first visit, so the game starts and
// plays without a network afterwards. Each build has its own cache, named by its version; a new
// build fills its cache, takes over and drops the old one. The build writes the version and the
// list of files in below. The files the game fetches only when a game needs them (assets/, the
// pictures' larger copies) are not fetched here: each is kept when it first comes, in a cache of
// their own that a new build keeps as long as they stay the same.
"use strict";
const VERSION = "@VERSION@";
const FILES = ["@FILES@"];
const CACHE = "tessera-" + VERSION;
const SERVED = "tessera-assets-" + "@SERVED@";
const PAGE = "index.html";

self.addEventListener("install", (event) => {
  // Fresh copies from the server, never an older build's left in the browser's HTTP cache.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: "no-cache" }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("tessera-") && n !== CACHE && n !== SERVED)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// Shown instead of the browser's own error page when neither the cache nor the network has the page.
function offlinePage() {
  return new Response("<!doctype html><meta charset=utf-8><meta name=viewport content='width=device-width'>" +
    "<title>Tessera</title><link rel=icon href='data:,'><body style='background:#0e1a30;color:#fff;font:16px sans-serif;padding:2em'>" +
    "<h1>Tessera</h1><p>The game's files are not kept on this device any more and there is no " +
    "network. Connect once and reload: the game is kept for offline play again.</p>",
    { headers: { "Content-Type": "text/html; charset=utf-8" } });
}

// A file fetched when a game needs it: from its cache, else from the network and kept. Without
// either the request fails, and the game goes on without the file.
async function servedFile(request) {
  const cache = await caches.open(SERVED).catch(() => null);
  const kept = cache && await cache.match(request, { ignoreSearch: true }).catch(() => null);
  if (kept) return kept;
  const fresh = await fetch(request);
  if (cache && fresh.ok) await cache.put(request, fresh.clone()).catch(() => {});
  return fresh;
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  const navigation = request.mode === "navigate";
  if (new URL(request.url).pathname.includes("/assets/")) {
    event.respondWith(servedFile(request));
    return;
  }
  event.respondWith((async () => {
    const cache = await caches.open(CACHE).catch(() => null);
    // The page's address carries options (?seed=..., a scenario): it is the same page.
    const key = navigation ? PAGE : request;
    const kept = cache && await cache.match(key, { ignoreSearch: true }).catch(() => null);
    if (kept) return kept;
    try {
      const fresh = await fetch(request);
      // A file of this build that the cache lost (cleared, or full when it was filled) is kept
      // again when it comes.
      const name = new URL(request.url).pathname.split("/").pop() || PAGE;
      if (cache && fresh.ok && (FILES.includes(name) || navigation)) {
        cache.put(navigation ? PAGE : request, fresh.clone()).catch(() => {});
        // The page itself was lost: so were the others, which come back all together.
        if (navigation) {
          event.waitUntil(cache.addAll(FILES.filter((f) => f !== PAGE)
            .map((f) => new Request(f, { cache: "no-cache" }))).catch(() => {}));
        }
      }
      return fresh;
    } catch (err) {
      if (navigation) return offlinePage();
      throw err;
    }
  })());
});
