// The keys: the focus kept on the terminal (and F2, which takes it to the buttons and back), copy
// and paste, and the key row of touch screens (the keys phone keyboards lack).

// What the keys the dialogue takes beyond the printable ones type: for a key pressed while the
// focus is elsewhere on the page (after a click on its margin, say), which the terminal did not
// see, and for the key row.
export const KeyBytes = {Enter: "\r", Backspace: "\x7f", Escape: "\x1b", Tab: "\t"};

function TypedBy(event) {
  if (event.ctrlKey || event.altKey || event.metaKey) return null;
  if (event.key.length === 1) return event.key;
  return KeyBytes[event.key] ?? null;
}

// The key that takes the focus from the terminal to the buttons under it and back (Tab is the
// program's), named on the page.
const FocusKey = "F2";

// The first button under the terminal a key can reach.
const FirstButton = () => [...document.querySelectorAll("#below button")].find((button) => !button.disabled &&
                                                                                       button.offsetParent !== null);

// A press of the mouse anywhere but in the terminal or a text field leaves the focus where it is
// (on the terminal) and a button's click gives it back in any case; a key pressed while the focus
// is elsewhere goes to the terminal, but on a button or field reached by FocusKey, where Tab, Enter
// and Space do as they do on any page.
export function KeepFocus(terminal) {
  document.getElementById("focus-key").textContent = `${FocusKey} — к кнопкам и обратно`;
  const keyboardControl = () => document.activeElement.closest("button, input") !== null;
  document.addEventListener("mousedown", (event) => {
    if (event.target.closest("#terminal, input")) return;
    event.preventDefault();
    terminal.focus();
  });
  // A tap on the terminal opens the phone's keyboard; the key row leaves it as it is, for those who
  // answer by the row alone.
  document.addEventListener("click", (event) => {
    if (event.target.closest("button, #terminal") && !event.target.closest("#keys") &&
        document.activeElement.closest("input") === null) terminal.focus();
  });
  document.addEventListener("keydown", (event) => {
    if (event.key !== FocusKey || event.ctrlKey || event.altKey || event.metaKey || event.shiftKey) return;
    event.preventDefault();
    event.stopPropagation();
    if (document.activeElement === terminal.textarea) FirstButton()?.focus();
    else terminal.focus();
  }, true);
  document.addEventListener("keydown", (event) => {
    if (document.activeElement === terminal.textarea || keyboardControl()) return;
    terminal.focus();
    const typed = TypedBy(event);
    if (typed === null) return;
    event.preventDefault();
    terminal.input(typed, true);
  });
}

// With a selection, Ctrl+C, Ctrl+Shift+C and Ctrl+Insert copy it to the clipboard and are not
// sent; without one, Ctrl+C is Ctrl+C. Ctrl+V, Ctrl+Shift+V and Shift+Insert are not sent either
// but left to the browser, whose paste the widget types as keys. The pasted text goes to the
// widget alone, never into its hidden text field too, where a long text would hold the page up
// for seconds.
export function CopyAndPaste(terminal) {
  document.addEventListener("paste", (event) => {
    if (event.target !== terminal.textarea) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    terminal.paste(event.clipboardData.getData("text/plain"));
  }, true);
  terminal.attachCustomKeyEventHandler((event) => {
    const key = event.key.toLowerCase();
    const copy = (event.ctrlKey && key === "c") || (event.ctrlKey && event.key === "Insert");
    const paste = (event.ctrlKey && key === "v") || (event.shiftKey && event.key === "Insert");
    if (copy && terminal.hasSelection()) {
      if (event.type === "keydown") navigator.clipboard?.writeText(terminal.getSelection()).catch(() => {});
      return false;
    }
    return !paste;
  });
}

// The key row: `press(key)` with the key's name (its data-key: "1", "Enter", "Escape", ...).
export function KeyRow(press) {
  for (const button of document.querySelectorAll("#keys button"))
    button.addEventListener("click", () => press(button.dataset.key));
}
