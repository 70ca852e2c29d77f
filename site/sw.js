"use strict";
// The folder's own caches end with its address: another copy of the page on the same site, in a
// folder of its own, keeps its caches.
const FOLDER = " " + self.registration.scope;
const CACHE = "randomwalk-0d8292c36b417cef" + FOLDER;
const FILES = ["./", "manifest.webmanifest", "icon-192.png", "icon-512.png"];
// The page, under each name it is served by; the cache keeps it as the first of FILES.
const PAGES = ["./", "index.html", "randomwalk.html"].map((name) => new URL(name, location).href);
const PATIENCE_MS = 3000;
self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(CACHE)
        .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: "reload" }))))
        .then(() => self.skipWaiting()));
});
self.addEventListener("activate", (event) => {
    event.waitUntil(caches.keys()
        .then((keys) => Promise.all(keys.filter((key) => key.endsWith(FOLDER) && key !== CACHE)
            .map((key) => caches.delete(key))))
        .then(() => self.clients.claim()));
});
function kept(request) {
    return caches.open(CACHE).then((cache) => cache.match(request, { ignoreSearch: true }));
}
function page(request) {
    const own = kept(FILES[0]);
    // A request of the worker's own, made from the address alone: Chromium answers the navigation's
    // request, and any made from it whatever its cache mode, with the one it starts itself while a
    // stopped worker starts, which the HTTP cache answers with the old page as fresh.
    const fresh = fetch(request.url, { cache: "no-cache", redirect: "manual" })
        .then((response) => response.ok || response.type === "opaqueredirect" ? response
            : own.then((hit) => hit || response));
    const late = new Promise((resolve) => setTimeout(resolve, PATIENCE_MS)).then(() => own);
    return Promise.race([
        fresh.catch(() => own.then((hit) => hit || Response.error())),
        late.then((hit) => hit || fresh),
    ]);
}
self.addEventListener("fetch", (event) => {
    if (event.request.method !== "GET")
        return;
    const url = new URL(event.request.url);
    if (PAGES.includes(url.origin + url.pathname))
        event.respondWith(page(event.request));
    else
        event.respondWith(kept(event.request).then((hit) => hit || fetch(event.request)));
});
