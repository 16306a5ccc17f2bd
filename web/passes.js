// Passes: none lost by accident, saved names that never collide. The passes begun in this tab's
// session, earlier runs and reloads included, are counted: a run numbers its pictures on from them.
// Leaving or reloading the page while a pass is in progress asks first.

const PassesKey = "minpath-passes";
const Counted = () => Number(sessionStorage.getItem(PassesKey) ?? 0);

export function Passes() {
  let before = 0;  // at the start of this run
  let inPass = false;
  window.addEventListener("beforeunload", (event) => {
    if (!inPass) return;
    event.preventDefault();
    event.returnValue = "";
  });
  return {
    runStarts() { before = Counted(); },
    before: () => before,
    // A pass is in progress (`begun`) or not, from the program's step.
    tell(begun) {
      if (begun && !inPass) sessionStorage.setItem(PassesKey, String(Counted() + 1));
      inPass = begun;
    },
    runEnded() { inPass = false; },
    inPass: () => inPass,
  };
}
