// The start of the page as one file (web/one_file.mjs): its packed parts unpacked, the program's
// script run, then the page's, whose programs are made from the WebAssembly packed beside them (a
// page opened from disk fetches nothing).
(async () => {
  const unpacked = (id) => new Response(new Blob([Uint8Array.from(atob(document.getElementById(id).textContent), (c) => c.charCodeAt(0))])
    .stream().pipeThrough(new DecompressionStream("gzip"))).arrayBuffer();
  const [program, page, wasmBinary] = await Promise.all(["program-script", "page-script", "program"].map(unpacked));
  const run = (script) => document.body.append(Object.assign(document.createElement("script"), {text: new TextDecoder().decode(script)}));
  run(program);
  const create = window.createMinpath;
  window.createMinpath = (options) => create({...options, wasmBinary});
  run(page);
})();
