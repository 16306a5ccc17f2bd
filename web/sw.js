// The page's service worker: keeps the site's files, so that after one visit the page opens and
// runs with the network gone. The build writes in the site's files and a version drawn from their
// contents; a changed site is a changed worker, which keeps the new files under the new version and
// takes over once no tab of the old one is open.
const Version = "minpath-@MINPATH_SITE_VERSION@";
const Files = "@MINPATH_SITE_FILES@".split(" ");
// The WebGL renderer loads only where the browser has WebGL2: it is kept where the page loaded it.
const WhereUsed = /^addon-webgl\./;

// Each file checked with the server (a "not modified" costs no body: the visit has just loaded it).
async function Keep() {
  const cache = await caches.open(Version);
  const loaded = async (file) => (await fetch(new Request(file, {cache: "only-if-cached", mode: "same-origin"}))).ok;
  const kept = [];
  for (const file of Files)
    if (!WhereUsed.test(file) || await loaded(file).catch(() => false)) kept.push(file);
  await cache.addAll(kept.map((file) => new Request(file, {cache: "no-cache"})));
}

async function DropOldVersions() {
  for (const name of await caches.keys())
    if (name.startsWith("minpath-") && name !== Version) await caches.delete(name);
}

// From the kept files (the page at any query from "./"); anything else from the network, kept too.
async function Answer(request) {
  const cache = await caches.open(Version);
  const kept = await cache.match(request, {ignoreSearch: true, ignoreVary: true}) ??
               (request.mode === "navigate" ? await cache.match("./") : undefined);
  if (kept) return kept;
  const response = await fetch(request);
  if (response.ok) await cache.put(request, response.clone());
  return response;
}

self.addEventListener("install", (event) => event.waitUntil(Keep()));
self.addEventListener("activate", (event) => event.waitUntil(DropOldVersions()));
self.addEventListener("fetch", (event) => {
  const {request} = event;
  if (request.method === "GET" && new URL(request.url).origin === location.origin) event.respondWith(Answer(request));
});
