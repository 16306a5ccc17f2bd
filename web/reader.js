// The screen reader: the widget's screen reader mode, by its button or from the start (?reader=1),
// and the last picture in words in a live region, read out as it is shown.

export function ScreenReader(terminal) {
  const button = document.getElementById("reader");
  const show = () => button.setAttribute("aria-pressed", String(terminal.options.screenReaderMode));
  button.addEventListener("click", () => {
    terminal.options.screenReaderMode = !terminal.options.screenReaderMode;
    show();
  });
  show();
}

export function TellPicture(words) {
  document.getElementById("picture-words").textContent = words;
}
