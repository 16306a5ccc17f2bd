// How a run ended: the line under the terminal (its exit code kept for the tests), and a new run
// by Enter or the button "Начать заново".

// `startAgain()` starts a new run; gives show(code), hide() and shown().
export function Ending(startAgain) {
  const line = document.getElementById("ending");
  let endedAt = -1;  // when the line was shown; only a later Enter starts a new run
  document.addEventListener("keydown", (event) => {
    if (endedAt < 0 || event.key !== "Enter" || event.repeat || event.timeStamp <= endedAt) return;
    event.preventDefault();
    event.stopPropagation();
    startAgain();
  }, true);
  document.getElementById("again").addEventListener("click", () => {
    if (endedAt >= 0) startAgain();
  });
  return {
    show(code) {
      line.dataset.code = String(code);
      line.hidden = false;
      endedAt = performance.now();
    },
    hide() {
      line.hidden = true;
      endedAt = -1;
    },
    shown: () => endedAt >= 0,
    text: () => (line.hidden ? "" : document.getElementById("ending-text").textContent),
    code: () => (line.hidden ? null : Number(line.dataset.code)),
  };
}
