// minpath: the minimal path in a weighted directed graph, entered and shown on a text terminal.
#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "app/main_loop.h"
#include "app/saved_pictures.h"
#include "console/halt.h"
#include "graph/model.h"
#include "presentation/chooser.h"
#include "presentation/save.h"
#include "terminal/charset.h"
#include "terminal/environment.h"
#include "terminal/platform.h"
#include "terminal/terminal.h"
#ifdef __EMSCRIPTEN__
#include "web/page_graph.h"
#include "web/page_picture.h"
#endif

namespace {

constexpr char Usage[] =
    "Использование: minpath [--save ПАПКА] [--help | --version]\n"
    "\n"
    "Поиск минимального пути в нагруженном ориентированном графе (не более 10 вершин).\n"
    "Программа ведёт диалог в терминале не менее 80 × 25: вершины, дуги с длинами,\n"
    "начальная и конечная вершины пути; граф и найденный путь показываются рисунком.\n"
    "Esc в меню завершает работу, Ctrl+C прерывает её.\n"
    "\n"
    "  --help        показать эту справку и выйти\n"
    "  --version     показать версию и выйти\n"
    "  --save ПАПКА  сохранять каждый показанный рисунок в ПАПКУ файлом PNG\n"
    "                (minpath-01-graph.png, minpath-01-path.png, ...; файлы не затираются);\n"
    "                то же задаёт переменная окружения MINPATH_SAVE=ПАПКА\n"
    "\n"
    "Рисунки показываются точками (kitty, sixel), если терминал это умеет, иначе символами.\n"
    "Если терминал определяется неверно, способ задаёт переменная окружения\n"
    "  MINPATH_PICTURE=kitty|sixel|cells\n"
    "В терминале с 24-битным цветом (COLORTERM=truecolor или 24bit) экран и рисунок\n"
    "символами показываются в точных цветах ПК; MINPATH_COLORS=terminal оставляет\n"
    "палитру терминала.\n";

// Prints `text` on standard output; exit code 0, or 1 when it could not be written.
int Print(const char* text) {
  const bool written = std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0;
  return written ? 0 : 1;
}

// What the command line asks for.
struct Options {
  std::optional<int> exitCode;       // end at once with this code: --help, --version, a bad option
  const char* saveFolder = nullptr;  // where the shown pictures go: --save, else MINPATH_SAVE
};

Options ReadOptions(int argc, char** argv) {
  Options options{.exitCode = std::nullopt, .saveFolder = std::getenv("MINPATH_SAVE")};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--save") == 0) {
      if (i + 1 == argc) {
        std::fputs("minpath: после --save нужна папка для рисунков\n", stderr);
        options.exitCode = 2;
        return options;
      }
      options.saveFolder = argv[++i];
      continue;
    }
    if (std::strcmp(argv[i], "--help") == 0) {
      options.exitCode = Print(Usage);
    } else if (std::strcmp(argv[i], "--version") == 0) {
      options.exitCode = Print("minpath " MINPATH_VERSION "\n");
    } else {
      std::fprintf(stderr,
                   "minpath: неизвестный параметр «%s»; список параметров: minpath --help\n",
                   argv[i]);
      options.exitCode = 2;
    }
    return options;
  }
  return options;
}

// Where the shown pictures are kept. A web page is handed each one and offers the last one for
// download; the native program writes them into the save folder when one is named. Nothing,
// after a line on standard error, when the folder cannot be written into: the program then ends
// with exit code 2 before the terminal is touched.
std::optional<app::KeepPicture> PictureKeeper([[maybe_unused]] const char* folder,
                                              [[maybe_unused]] const graph::Model& model) {
#ifdef __EMSCRIPTEN__
  return web::KeepOnPage(model);
#else
  if (folder == nullptr || *folder == '\0') return app::KeepPicture();
  if (const int error = presentation::FolderError(folder)) {
    std::fprintf(stderr, "minpath: рисунки нельзя сохранять в %s: %s\n", folder,
                 presentation::WriteErrorText(error).c_str());
    return std::nullopt;
  }
  return app::KeepInFolder({folder});
#endif
}

int Run(terminal::Platform& platform, const app::KeepPicture& keep, graph::Model& model) {
  console::Screen screen;
  terminal::Terminal terminal(platform);
  terminal::TerminalKeyboard keyboard(terminal, screen);
  console::Console console{screen, keyboard};
  std::unique_ptr<picture::Presenter> pictures;
  try {
    // Asks the terminal before the first screen, and never waits for its answers here.
    pictures = presentation::ChoosePresenter(terminal);
    app::SavedPictures saved(*pictures, console, keep);
    app::RunProgram(console, saved, model, [&](int pass, std::string_view step) {
      if (step == "graph" || step == "path") saved.Name(pass, step);
#ifdef __EMSCRIPTEN__
      // The page's link to the graph follows the pass, and it asks before a pass in progress is
      // left.
      web::TellPage(pass, step, model);
#endif
    });
    terminal.Leave(screen, false);
    return 0;
  } catch (const console::Halt& halt) {
    terminal.Leave(screen, true);
    if (!halt.message.empty()) std::fprintf(stderr, "%s\r\n", halt.message.c_str());
    if (halt.signal != 0) platform.EndBySignal(halt.signal);
    return halt.exitCode;
  }
}

// True when the program can show its screen here; else a line on standard error says why.
bool CanRunHere(terminal::Platform& platform) {
  if (!platform.IsTerminal()) {
    std::fputs("minpath: запустите программу в терминале\n", stderr);
    return false;
  }
  if (!platform.TermCanAddress()) {
    std::fputs(
        "minpath: этот терминал не может показать экран программы (TERM не задан или dumb);\n"
        "запустите её в терминале, который понимает управляющие последовательности\n",
        stderr);
    return false;
  }
  if (!terminal::HasCyrillic(terminal::LocaleCharset())) {
    // In ASCII, which every character set shows.
    std::fprintf(stderr,
                 "minpath: the locale's character set %s has no Cyrillic letters; set %s to a "
                 "UTF-8 or Cyrillic locale (C.UTF-8, ru_RU.UTF-8, ru_RU.KOI8-R ...)\n",
                 nl_langinfo(CODESET), terminal::LocaleVariable(std::getenv));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ReadOptions(argc, argv);
  if (options.exitCode) return *options.exitCode;
  graph::Model model;
  const std::optional<app::KeepPicture> keep = PictureKeeper(options.saveFolder, model);
  if (!keep) return 2;
  std::setlocale(LC_CTYPE, "");
  terminal::Platform& platform = terminal::SystemPlatform();
  if (!CanRunHere(platform)) return 1;
  return Run(platform, *keep, model);
}
