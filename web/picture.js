// The last picture shown, for download: the program hands over each picture it has shown as the
// PNG file it would write into a folder; the last one stays downloadable, a later run's start
// included, until the next one comes.

// Gives offer(name, png): the picture the button "Сохранить рисунок" saves from now on.
export function SavedPicture() {
  const button = document.getElementById("save");
  let last = null;  // {name, url}
  button.addEventListener("click", () => {
    const link = document.createElement("a");
    link.href = last.url;
    link.download = last.name;
    link.click();
  });
  return {
    offer(name, png) {
      if (last) URL.revokeObjectURL(last.url);
      last = {name, url: URL.createObjectURL(new Blob([png], {type: "image/png"}))};
      button.disabled = false;
    },
  };
}
