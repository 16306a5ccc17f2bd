// The served site kept for visits without the network by its service worker (web/sw.js), once
// `ready` (the page is in); on a later visit the worker is asked whether the site has changed (the
// browser itself asks only daily). A check that fails (offline, say) leaves the kept site as it
// is: only a failed registration means the page will not open offline. The page as one file
// (web/one_file.mjs) has this module empty: a file keeps no site and has no worker.
export function KeepOffline(ready) {
  ready.then(() => navigator.serviceWorker?.register("sw.js"))
    .then((registration) => registration?.active && registration.update().catch(() => {}),
          (error) => console.warn("minpath: the page will not open offline", error));
}
