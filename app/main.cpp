// minpath: the minimal path in a weighted directed graph, entered and shown on a text terminal.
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
#include "console/terminal.h"
#include "graph/model.h"
#include "presentation/chooser.h"
#include "presentation/save.h"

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
    "  MINPATH_PICTURE=kitty|sixel|cells\n";

// Answers --help and --version; any other argument is ignored here.
bool AnswerOptions(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--save") == 0) {
      ++i;  // its folder is no option; SaveFolder reads both
      continue;
    }
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(Usage, stdout);
      return true;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::puts("minpath " MINPATH_VERSION);
      return true;
    }
  }
  return false;
}

// The folder shown pictures are kept in: --save's, else MINPATH_SAVE's; empty keeps none.
// Nothing, after a line on standard error, when --save lacks its folder or the folder cannot be
// written into: the program then ends with exit code 2 before the terminal is touched.
std::optional<std::string> SaveFolder(int argc, char** argv) {
  const char* folder = std::getenv("MINPATH_SAVE");
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--save") != 0) continue;
    if (i + 1 == argc) {
      std::fputs("minpath: после --save нужна папка для рисунков\n", stderr);
      return std::nullopt;
    }
    folder = argv[++i];
  }
  if (folder == nullptr || *folder == '\0') return std::string();
  if (const int error = presentation::FolderError(folder)) {
    std::fprintf(stderr, "minpath: рисунки нельзя сохранять в %s: %s\n", folder,
                 presentation::WriteErrorText(error).c_str());
    return std::nullopt;
  }
  return folder;
}

int Run(const std::string& saveFolder) {
  console::Screen screen;
  graph::Model model;
  console::Terminal terminal;
  console::TerminalKeyboard keyboard(terminal, screen);
  console::Console console{screen, keyboard};
  std::unique_ptr<picture::Presenter> pictures;
  try {
    // Asks the terminal before the first screen.
    pictures = presentation::ChoosePresenter(terminal);
    app::SavedPictures saved(*pictures, console, {saveFolder});
    app::RunProgram(console, saved, model,
                    [&saved](int pass, std::string_view name) { saved.Name(pass, name); });
    terminal.Present(screen);
    terminal.LeaveBelow(screen.WindowBottom() + 1);
    return 0;
  } catch (const console::Halt& halt) {
    terminal.HideOverlay();  // a picture shown at Ctrl+C gives way to the text screen
    terminal.Present(screen);
    if (!halt.message.empty()) std::fprintf(stderr, "%s\r\n", halt.message.c_str());
    return halt.exitCode;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (AnswerOptions(argc, argv)) return 0;
  const std::optional<std::string> saveFolder = SaveFolder(argc, argv);
  if (!saveFolder) return 2;
  std::setlocale(LC_CTYPE, "");
  if (!console::Terminal::Usable()) {
    std::fputs("minpath: запустите программу в терминале\n", stderr);
    return 1;
  }
  return Run(*saveFolder);
}
