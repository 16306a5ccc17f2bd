// minpath: the minimal path in a weighted directed graph, entered and shown on a text terminal.
#include <langinfo.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/main_loop.h"
#include "app/saved_pictures.h"
#include "app/typed_graph.h"
#include "console/halt.h"
#include "console/keys.h"
#include "graph/link_form.h"
#include "graph/model.h"
#include "presentation/chooser.h"
#include "presentation/save.h"
#include "terminal/charset.h"
#include "terminal/environment.h"
#include "terminal/platform.h"
#include "terminal/terminal.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <array>

#include "web/page_graph.h"
#include "web/page_picture.h"
#endif

namespace {

constexpr char Usage[] =
    "Использование: minpath [--save ПАПКА] [--graph ГРАФ] [--help | --version]\n"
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
    "  --graph ГРАФ  ввести за ученика граф первого прохода, как ссылка страницы #g=:\n"
    "                число вершин N; перечни дуг вершин 1..N парами «вершина:длина»\n"
    "                через запятую; если нужно, концы пути «начало-конец»; всё через\n"
    "                точку с запятой. 4;2:5,3:2;4:3;2:1,4:9;;1-4 — дуги 1→2 (5),\n"
    "                1→3 (2), 2→4 (3), 3→2 (1), 3→4 (9), у вершины 4 дуг нет, путь\n"
    "                из 1 в 4\n"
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
  std::optional<graph::LinkedGraph> graph;  // typed for the student: --graph
};

// Ends the program at once, after `line` on standard error.
Options Refused(const std::string& line) {
  std::fprintf(stderr, "minpath: %s\n", line.c_str());
  return {.exitCode = 2, .saveFolder = nullptr, .graph = std::nullopt};
}

Options ReadOptions(int argc, char** argv) {
  Options options{
      .exitCode = std::nullopt, .saveFolder = std::getenv("MINPATH_SAVE"), .graph = std::nullopt};
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--save" || option == "--graph") {
      if (i + 1 == argc)
        return Refused(option == "--save" ? "после --save нужна папка для рисунков"
                                          : "после --graph нужен граф; пример: minpath --help");
      const char* value = argv[++i];
      if (option == "--save") {
        options.saveFolder = value;
        continue;
      }
      graph::LinkRead read = graph::ReadLinkForm(value);
      if (!read.graph) return Refused("граф не введён: " + read.fault);
      options.graph = std::move(read.graph);
      continue;
    }
    if (option == "--help") {
      options.exitCode = Print(Usage);
    } else if (option == "--version") {
      options.exitCode = Print("minpath " MINPATH_VERSION "\n");
    } else {
      return Refused("неизвестный параметр «" + std::string(option) +
                     "»; список параметров: minpath --help");
    }
    return options;
  }
  return options;
}

// Where the shown pictures are kept. A web page is handed each one and offers the last one for
// download; the native program writes them into the save folder when one is named. Nothing,
// after a line on standard error, when the folder cannot be written into: the program then ends
// with exit code 2 before the terminal is touched.
std::optional<presentation::KeepPicture> PictureKeeper([[maybe_unused]] const char* folder,
                                                       [[maybe_unused]] const graph::Model& model) {
#ifdef __EMSCRIPTEN__
  return web::KeepOnPage(model);
#else
  if (folder == nullptr || *folder == '\0') return presentation::KeepPicture();
  if (const int error = presentation::FolderError(folder)) {
    std::fprintf(stderr, "minpath: рисунки нельзя сохранять в %s: %s\n", folder,
                 presentation::WriteErrorText(error).c_str());
    return std::nullopt;
  }
  return presentation::KeepInFolder({folder});
#endif
}

// Before a line typed for the student: the screen shown, then `ms` on the terminal's events. The
// student's keys are dropped meanwhile, but Ctrl+C.
std::optional<console::Key> Pause(terminal::Terminal& terminal, terminal::Platform& platform,
                                  console::Screen& screen, int ms) {
  terminal.Present(screen);
  const int64_t until = platform.NowMs() + ms;
  terminal::TerminalEvent event;
  for (int64_t left = ms; left > 0; left = until - platform.NowMs()) {
    if (terminal.NextEvent(event, static_cast<int>(left)) &&
        event.kind == terminal::TerminalEvent::Kind::Key && event.key.code == console::CtrlC)
      return event.key;
  }
  return std::nullopt;
}

int Run(terminal::Platform& platform, const presentation::KeepPicture& keep, graph::Model& model,
        const std::optional<graph::LinkedGraph>& linked) {
  console::Screen screen;
  terminal::Terminal terminal(platform);
  terminal::TerminalKeyboard keyboard(terminal, screen);
  std::optional<app::GraphTyping> typing;
  if (linked) {
    typing.emplace(
        keyboard, [&](int ms) { return Pause(terminal, platform, screen, ms); }, *linked);
  }
  console::Console console{screen, typing ? static_cast<console::Keyboard&>(*typing) : keyboard};
  std::unique_ptr<picture::Presenter> pictures;
  try {
    // Asks the terminal before the first screen, and never waits for its answers here.
    pictures = presentation::ChoosePresenter(terminal);
    app::SavedPictures saved(*pictures, console, keep);
    app::RunProgram(console, saved, model, [&](int pass, graph::PassStep step) {
      if (step == graph::PassStep::Graph || step == graph::PassStep::Path) saved.Name(pass, step);
      if (typing) typing->Step(pass, step);
#ifdef __EMSCRIPTEN__
      // The page's link to the graph follows the pass, and it asks before a pass in progress is
      // left.
      web::TellPage(step, model);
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

// The program: the options read, the terminal checked, then the run.
int Main(int argc, char** argv) {
  const Options options = ReadOptions(argc, argv);
  if (options.exitCode) return *options.exitCode;
  graph::Model model;
  const std::optional<presentation::KeepPicture> keep = PictureKeeper(options.saveFolder, model);
  if (!keep) return 2;
  std::setlocale(LC_CTYPE, "");
  terminal::Platform& platform = terminal::SystemPlatform();
  if (!CanRunHere(platform)) return 1;
  return Run(platform, *keep, model, options.graph);
}

}  // namespace

int main(int argc, char** argv) { return Main(argc, argv); }

#ifdef __EMSCRIPTEN__
// The web page's way in for a link's graph: the program as `minpath --graph FORM`.
extern "C" EMSCRIPTEN_KEEPALIVE int minpath_main_graph(const char* form) {
  std::array<char*, 4> argv{const_cast<char*>("minpath"), const_cast<char*>("--graph"),
                            const_cast<char*>(form), nullptr};
  return Main(3, argv.data());
}
#endif
