// Links that open a graph: a page address whose fragment is "#g=" and a graph in the form of
// `minpath --graph` (graph/link_form.h) runs the program with that graph, which types it in for
// the student; the button "Ссылка на граф" copies such a link for the graph of the pass on screen;
// the line under the terminal tells what the program found wrong with a malformed one.

export const Texts = {
  copied: "Скопировано",          // on the button for a while
  copyByHand: "Ссылка на граф:",  // before the link shown selected, where the page may not copy
};
const CopiedMs = 2000;
const NoteCharacters = 200;  // of a note, at most: a link of any length leaves one line

// The graph's form in the fragment `hash` ("#g=..."), or null when it holds no graph. A fragment
// the browser escaped is read unescaped; one that does not unescape goes as it is, for the
// program to say what is wrong with it.
export function GraphForm(hash) {
  let text = hash.replace(/^#/, "");
  try {
    text = decodeURIComponent(text);
  } catch {
    // as it is
  }
  return text.startsWith("g=") ? text.slice(2) : null;
}

// The address of the page with only the graph `form` in it: no query (its choices are the
// browser's own), the form as the fragment.
export function GraphAddress(href, form) {
  const url = new URL(href);
  url.search = "";
  url.hash = "g=" + form;
  return url.href;
}

// `line` cut to its first line and to NoteCharacters.
export function OneLine(line) {
  const first = line.split("\n")[0];
  return first.length > NoteCharacters ? first.slice(0, NoteCharacters - 1) + "…" : first;
}

// The link button `button` and the line `note`: gives shown(form) (the graph of the pass on
// screen: a form, "" for none yet, null when unchanged) and refused(message) (what the program
// said of a link's graph).
export function Links(button, note) {
  let shown = "";
  const label = button.textContent;
  // Where the page may not copy (the clipboard is for secure origins): the link in a field of the
  // line under the terminal, selected, for the teacher to copy.
  const showSelected = (address) => {
    const field = Object.assign(document.createElement("input"), {type: "text", readOnly: true, value: address});
    field.size = Math.min(address.length, 60);
    field.setAttribute("aria-label", Texts.copyByHand);
    note.replaceChildren(Texts.copyByHand + " ", field);
    field.focus();
    field.select();
  };
  button.addEventListener("click", async () => {
    const address = GraphAddress(location.href, shown);
    if (!navigator.clipboard?.writeText) return showSelected(address);
    try {
      await navigator.clipboard.writeText(address);
      button.style.minWidth = `${button.offsetWidth}px`;  // the buttons stay where they are
      button.textContent = Texts.copied;
      setTimeout(() => { button.textContent = label; }, CopiedMs);
    } catch {
      showSelected(address);
    }
  });
  return {
    shown(form) {
      if (form === null) return;
      shown = form;
      button.disabled = form === "";
    },
    refused(message) { note.textContent = OneLine(message); },
    clear() { note.textContent = ""; },
  };
}
